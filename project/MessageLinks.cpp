/*
 * Composes anchors from message wording and a "command:argument" href, and takes such an href
 * apart again. Nearly every public maker ends in MakeHtmlLink, most of them by way of Led, which
 * puts a lead-in before the anchor, or NamedOrPlain, which copes with a missing name. The shown
 * text may be translated, while the href keeps the raw name or number. SplitMessageLink is the
 * reverse step, so a change to the command word or separators of a maker must be matched where the
 * argument is read.
 */
#include "project/MessageLinks.h"

#include "foundation/TextConversions.h"
#include "framework/tsDocument.h"
#include "project/qbProject.h"
#include "richtextutils/wxAutomaticStylesHelper.h"

#include <wx/intl.h>
#include <wx/richtext/richtextbuffer.h>

namespace {

// Takes the text by value because EscapeXml changes its argument in place; the caller's string
// stays as it was.
wxString Escaped(wxString text)
{
    EscapeXml(text);
    return text;
}

// Text must arrive unescaped, since MakeHtmlLink escapes it; escaping it earlier would show the
// entities to the user. The lead-in goes in as it is.
wxString Led(const wxString& leadIn, const wxString& text, const wxString& href)
{
    return leadIn + " " + MakeHtmlLink(text, href);
}

// A lead-in and a link, or the lead-in alone as the link when there is no name.
wxString NamedOrPlain(const wxString& leadIn, const wxString& plainText, const wxString& name,
                      const wxString& command)
{
    if (name.empty())
        return MakeHtmlLink(plainText, command + ":");
    return Led(leadIn, wxGetTranslation(name), command + ":" + name);
}

// Sets the flags on an otherwise blank attribute object, because DescribeAttributeKinds works from
// such an object, then strips the "Current + " wording from its answer.
wxString AttributesDescription(long flags)
{
    wxRichTextAttr attributes;
    attributes.SetFlags(flags);
    wxString text;
    DescribeAttributeKinds(text, attributes);
    text.Replace("Current + ", "");
    return text;
}

} // namespace

wxString MakeHtmlLink(const wxString& text, const wxString& href)
{
    return "<a href=\"" + href + "\">" + Escaped(text) + "</a>";
}

wxString MakeConfigurationOptionLink(const wxString& option)
{
    return Led(_("Edit configuration option"), wxGetTranslation(option),
               "edit-configuration-option:" + option);
}

wxString MakeSetConfigurationOptionLink(const wxString& configuration, const wxString& option,
                                        const wxString& value, const wxString& note)
{
    // A double quote would end the href attribute early, so the href gets a rewritten copy: a"b
    // becomes a$QUOTE$b. The visible text below still shows the value as given.
    wxString quotedValue = value;
    quotedValue.Replace("\"", "$QUOTE$");
    wxString snippet =
        wxString::Format(_("For configuration %s"), configuration) + ", " +
        MakeHtmlLink(wxString::Format(_("set '%s' to '%s'"), option, value),
                     "set-configuration-option:" + configuration + "|" + option + "|" + quotedValue);
    if (!note.empty())
        snippet += ". " + Escaped(note);
    return snippet;
}

wxString MakePreferencesLink(const wxString& page)
{
    return NamedOrPlain(_("Edit preferences"), _("Edit preferences"), page, "show-preferences");
}

wxString MakeAdvancedSettingLink(const wxString& setting)
{
    return NamedOrPlain(_("Edit advanced setting"), _("Edit advanced settings"), setting,
                        "show-advanced-preferences");
}

wxString MakeProjectPropertiesLink(const wxString& page)
{
    return NamedOrPlain(_("Edit project properties"), _("Edit project properties"), page,
                        "show-project-properties");
}

wxString MakeDocumentPropertiesLink(qbProject* project, int documentId, const wxString& page)
{
    // A null project is treated like an unknown id, and both give an empty string instead of a
    // link.
    tsDocument* document = project ? project->FindDocumentById(documentId) : nullptr;
    if (!document)
        return wxString();
    // The page is optional and follows a comma: document 12 gives "show-document-properties:12",
    // or "show-document-properties:12,Page" when a page is named.
    wxString href = wxString::Format("show-document-properties:%d", documentId);
    if (!page.empty())
        href += "," + page;
    return Led(_("Edit properties for"), document->GetTitle(), href);
}

wxString MakeShowDocumentLink(qbProject* project, int documentId)
{
    tsDocument* document = project ? project->FindDocumentById(documentId) : nullptr;
    if (!document)
        return wxString();
    // The cast makes the argument match %ld; passing the int directly would not fit the format.
    return Led(_("Show document"), document->GetTitle(),
               wxString::Format("show-document:%ld", long(documentId)));
}

wxString MakeEditStyleLink(const wxString& styleName, const wxString& kind)
{
    // Without a kind the "|" is left out too, so "edit-style:Body" and "edit-style:Body|P" are
    // both valid forms.
    wxString href = "edit-style:" + styleName;
    if (!kind.empty())
        href += "|" + kind;
    return Led(_("Edit style"), styleName, href);
}

wxString MakeCommandLink(int commandId, const wxString& name)
{
    if (name.empty())
        return wxString();
    return Led(_("Perform command"), name, wxString::Format("cmd:%d", commandId));
}

wxString MakeHelpSearchLink(const wxString& text)
{
    return Led(_("View help topic"), text, "help-search:" + text);
}

wxString MakeHelpTopicLink(const wxString& text, int topicId)
{
    return Led(_("View help topic"), text, wxString::Format("help-topic:%d", topicId));
}

wxString MakeInspectorLink(const wxString& viewName, const wxString& title)
{
    if (viewName.empty())
        return MakeHtmlLink(_("Show the Inspector"), "show-inspector:");
    // The title is for display only; the href carries the view name even when a title is shown.
    // The parentheses around the choice are needed because + binds tighter than ?:.
    return MakeHtmlLink(_("Show the Inspector") + " (" + (title.empty() ? viewName : title) + ")",
                        "show-inspector:" + viewName);
}

wxString MakeFindParagraphAttributesLink(long flags)
{
    // The user sees the attributes in words, while the href holds the same flags as a decimal
    // number.
    return Escaped(_("Find paragraphs with") + " ") +
           MakeHtmlLink(AttributesDescription(flags),
                        wxString::Format("find-paragraph-attributes-present:%ld", flags));
}

wxString MakeFindParagraphStyleLink(const wxString& name)
{
    return Escaped(_("Find paragraph styles containing") + " ") +
           MakeHtmlLink(name, "find-paragraph-style:" + name);
}

wxString MakeFindCharacterStyleLink(const wxString& name)
{
    return Escaped(_("Find character styles containing") + " ") +
           MakeHtmlLink(name, "find-character-style:" + name);
}

wxString MakePresetEditLinks(const wxString& collection, const wxString& library, const wxString& preset)
{
    // The first href is built as collection/library|preset. The second has no colon or argument,
    // which SplitMessageLink accepts as a bare command.
    return Led(_("Edit"), _("preset"),
               "edit-find-and-replace-preset:" + collection + "/" + library + "|" + preset) +
           " / " + MakeHtmlLink(_("preset libraries"), "edit-find-and-replace-presets");
}

wxString MakePresetExceptionLinks(const wxString& collection, const wxString& library, const wxString& preset)
{
    // The exception link names the preset, but the bulk link stops at the library and uses the
    // same href as MakeBulkExceptionsLink.
    return Led(_("Add"), _("exception"),
               "add-preset-exception:" + collection + "/" + library + "|" + preset) +
           " / " +
           MakeHtmlLink(_("bulk exceptions"), "add-bulk-preset-exceptions:" + collection + "/" + library);
}

wxString MakeBulkExceptionsLink(const wxString& collection, const wxString& library)
{
    return MakeHtmlLink(_("Add bulk exceptions"), "add-bulk-preset-exceptions:" + collection + "/" + library);
}

void SplitMessageLink(const wxString& href, wxString& command, wxString& argument)
{
    // Only the first colon separates, so an argument may hold more: "help-search:a:b" gives
    // "help-search" and "a:b". Command must not be the same string as href, as it is assigned
    // before the argument is cut out.
    const int colon = href.Find(':');
    if (colon == wxNOT_FOUND) {
        command = href;
        argument.clear();
        return;
    }
    command = href.Left(static_cast<size_t>(colon));
    argument = href.Mid(static_cast<size_t>(colon) + 1);
}
