/*
 * Puts links on rich text and takes them off, chooses the character style a link starts with,
 * rewrites link targets for HTML, and suggests and checks bookmark names. A link shows in two
 * places: the URL attribute, whose text can name a character style, and the formatting of the text
 * itself. ApplyLinkToRange writes both; ChooseLinkStyleName looks for a name in the URL first and
 * turns to the formatting when there is none. The dialog choices sit in one shared object, which
 * uses the application's variables where installed and its own session values otherwise.
 */
#include "documents/RichTextLinks.h"

#include "foundation/StringHelpers.h"
#include "project/ebNavMap.h"
#include "richtextutils/MarkupNames.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextObjectIterator.h"

#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>

namespace {

// These stand where a style name is expected and are compared as exact text, so a style really
// called one of them could not be applied.
const wxChar* const kNone = wxS("(none)");
const wxChar* const kExisting = wxS("(existing)");

// The character formatting a link style can be recognised by; the style name and URL are not part of it.
const long kCharacterLook =
    wxTEXT_ATTR_FONT_FACE | wxTEXT_ATTR_FONT_SIZE | wxTEXT_ATTR_FONT_WEIGHT | wxTEXT_ATTR_FONT_ITALIC |
    wxTEXT_ATTR_FONT_UNDERLINE | wxTEXT_ATTR_FONT_STRIKETHROUGH | wxTEXT_ATTR_FONT_ENCODING |
    wxTEXT_ATTR_FONT_FAMILY | wxTEXT_ATTR_TEXT_COLOUR | wxTEXT_ATTR_BACKGROUND_COLOUR | wxTEXT_ATTR_EFFECTS;

// The second test takes "T1" and "T12" but not "Title" or a lone "T"; its length check makes sure
// name[1] exists.
bool IsWeakStyleName(const wxString& name)
{
    return IsAutomaticStyleName(name) || (name.length() > 1 && name[0] == wxT('T') && wxIsdigit(name[1]));
}

// The text's own style name wins unless it is empty or automatic. Otherwise a style must have
// exactly the text's formatting: text that is only bold and blue matches a style setting weight
// and colour, not one that also sets underline. Empty when nothing fits.
wxString FoundStyleName(const wxRichTextAttr& attributes, wxRichTextStyleSheet* sheet)
{
    if (attributes.HasCharacterStyleName() && !attributes.GetCharacterStyleName().empty() &&
        !IsAutomaticStyleName(attributes.GetCharacterStyleName()))
        return attributes.GetCharacterStyleName();
    const long look = attributes.GetFlags() & kCharacterLook;
    if (!sheet || look == 0)
        return wxString();
    wxString strong;
    wxString weak;
    for (size_t i = 0; i < sheet->GetCharacterStyleCount(); ++i) {
        wxRichTextCharacterStyleDefinition* style = sheet->GetCharacterStyle(i);
        wxRichTextAttr own = style->GetStyle();
        // The name is not formatting; left in the flags, it would make them differ from the look,
        // which has no such bit.
        own.SetFlags(own.GetFlags() & ~wxTEXT_ATTR_CHARACTER_STYLE_NAME);
        if (own.GetFlags() != look)
            continue;
        // Equal flags only mean that the same attributes are set, so the values are compared too,
        // both ways, so that neither side has something the other lacks.
        wxRichTextAttr masked(attributes);
        masked.SetFlags(look);
        if (!own.EqPartial(masked, false) || !masked.EqPartial(own, false))
            continue;
        (IsWeakStyleName(style->GetName()) ? weak : strong) = style->GetName();
    }
    // In each group the last match in the sheet counts, and a weak name is used only when no other
    // matched.
    return strong.empty() ? weak : strong;
}

// The style returned may have another name than the one asked for, because "URL" and "Internet
// link" are tried after it. Null without a sheet or when it has none of them.
wxRichTextCharacterStyleDefinition* FindLinkStyle(wxRichTextStyleSheet* sheet, const wxString& name)
{
    if (!sheet)
        return nullptr;
    for (const wxString& candidate : {name, wxString(wxS("URL")), wxString(wxS("Internet link"))}) {
        if (candidate.empty())
            continue;
        if (wxRichTextCharacterStyleDefinition* style = sheet->FindCharacterStyle(candidate))
            return style;
    }
    return nullptr;
}

// Both ends belong to the range: 0 to 4 and 4 to 9 overlap, 0 to 4 and 5 to 9 do not.
bool Overlaps(const wxRichTextRange& a, const wxRichTextRange& b)
{
    return a.GetEnd() >= b.GetStart() && a.GetStart() <= b.GetEnd();
}

// The range's (internal form) character attributes when every inline object in it has the same ones;
// paragraph ends are not objects of their own.
bool GetUniformAttributes(wxRichTextParagraphLayoutBox* container, const wxRichTextRange& range,
                          wxRichTextAttr& attr)
{
    // Still true at the end when no object touches the range, and the result is then false. On
    // false, attr may hold the first object's attributes and is not to be relied on.
    bool first = true;
    for (auto node = container->GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph || !Overlaps(paragraph->GetRange(), range))
            continue;
        for (auto child = paragraph->GetChildren().GetFirst(); child; child = child->GetNext()) {
            wxRichTextObject* object = child->GetData();
            if (!Overlaps(object->GetRange(), range))
                continue;
            if (first) {
                attr = object->GetAttributes();
                first = false;
            } else if (!(attr == object->GetAttributes())) {
                return false;
            }
        }
    }
    return !first;
}

} // namespace

wxString ChooseLinkStyleName(const wxRichTextAttr& attributes, const wxString& rememberedName,
                             wxRichTextStyleSheet* sheet, bool alwaysUse, bool offerDefault)
{
    // A link that names its style keeps it even with alwaysUse, since this returns before the
    // remembered name is looked at.
    if (attributes.HasURL()) {
        wxRichTextLinkSpec link;
        if (link.Parse(attributes.GetURL()) && !link.GetCharacterStyle().empty())
            return link.GetCharacterStyle();
    }
    const wxString found = FoundStyleName(attributes, sheet);
    wxString defaultName;
    if (sheet) {
        for (const wxChar* name : {wxS("URL"), wxS("Internet link"), wxS("Link")}) {
            if (sheet->FindCharacterStyle(name, true)) {
                defaultName = name;
                break;
            }
        }
    }
    // A remembered style the sheet does not have is dropped, and without a sheet so is any real
    // name. The two reserved words stay, as they name no style.
    wxString remembered = rememberedName;
    if (!remembered.empty() && remembered != kNone && remembered != kExisting &&
        !(sheet && sheet->FindCharacterStyle(remembered, true)))
        remembered.clear();
    if (alwaysUse)
        return remembered.empty() ? wxString(kNone) : remembered;
    if (!found.empty())
        return found;
    if (!defaultName.empty() && offerDefault)
        return defaultName;
    return kNone;
}

bool ApplyLinkToRange(wxRichTextCtrl* ctrl, const wxRichTextRange& range, const wxString& url,
                      const wxString& styleName)
{
    if (!ctrl)
        return false;
    // The end moves from one past the last position onto it: 3 to 8 becomes 3 to 7.
    const wxRichTextRange internal = range.ToInternal();
    wxRichTextStyleSheet* sheet =
        ctrl->GetStyleSheet() ? ctrl->GetStyleSheet() : ctrl->GetBuffer().GetStyleSheet();
    wxRichTextAttr attributes;
    // Stays as given for "(existing)", and when neither the wanted style nor a fallback is found.
    wxString linkText = url;
    wxRichTextCharacterStyleDefinition* style = nullptr;
    if (sheet && !styleName.empty() && styleName != kExisting && styleName != kNone)
        style = FindLinkStyle(sheet, styleName);
    if (style) {
        wxRichTextAttr current;
        wxRichTextParagraphLayoutBox* container = ctrl->GetFocusObject();
        const bool uniform = container && GetUniformAttributes(container, internal, current);
        // Only the style's name is set when the whole range shares one set of attributes, without
        // an automatic style or text box attributes. Otherwise the formatting of the style and its
        // bases is written out directly and the name left off. Without a focus object the range
        // counts as not uniform.
        if (!uniform ||
            (current.HasCharacterStyleName() && IsAutomaticStyleName(current.GetCharacterStyleName())) ||
            !current.GetTextBoxAttr().IsDefault()) {
            attributes = style->GetStyleMergedWithBase(sheet);
            attributes.SetFlags(attributes.GetFlags() & ~wxTEXT_ATTR_CHARACTER_STYLE_NAME);
        } else {
            attributes.SetCharacterStyleName(style->GetName());
        }
        // Records the style really found: asking for a missing "Glossary" in a sheet with "URL"
        // stores "URL". ChooseLinkStyleName can then read it back even where only direct
        // formatting was applied.
        wxRichTextLinkSpec link(url);
        link.SetCharacterStyle(style->GetName());
        linkText = link.Format();
    } else if (styleName.empty() || styleName == kNone) {
        wxRichTextLinkSpec link(url);
        // Drops a style name the given link text may have brought along.
        link.SetCharacterStyle(wxString());
        linkText = link.Format();
    }
    attributes.SetURL(linkText);
    // Only the exact "(none)" adds the reset; an empty style name also clears the link's style
    // part but does not ask for the text's formatting to be reset.
    int flags = wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY;
    if (styleName == kNone)
        flags |= wxRICHTEXT_SETSTYLE_RESET;
    wxAutomaticStylesHelper helper(ctrl);
    helper.ApplyStyleToRange(internal, attributes, flags);
    return true;
}

bool RemoveLinkFromRange(wxRichTextCtrl* ctrl, const wxRichTextRange& range)
{
    if (!ctrl)
        return false;
    wxRichTextStyleSheet* sheet =
        ctrl->GetStyleSheet() ? ctrl->GetStyleSheet() : ctrl->GetBuffer().GetStyleSheet();
    wxRichTextAttr attributes;
    if (sheet) {
        wxRichTextCharacterStyleDefinition* style = sheet->FindCharacterStyle(wxS("URL"));
        if (!style)
            style = sheet->FindCharacterStyle(wxS("Internet link"));
        // The link's look may have been written out as direct formatting, so the style's
        // attributes are listed for removal as well as its name.
        if (style)
            attributes = style->GetStyleMergedWithBase(sheet);
    }
    // With the remove flag, the attributes set here say what to take off. Setting the name and the
    // URL, even to empty strings, puts them on that list.
    attributes.SetCharacterStyleName(wxString());
    attributes.SetURL(wxString());
    wxAutomaticStylesHelper helper(ctrl);
    helper.ApplyStyleToRange(range.ToInternal(), attributes,
                             wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY |
                                 wxRICHTEXT_SETSTYLE_RESET | wxRICHTEXT_SETSTYLE_REMOVE |
                                 wxRICHTEXT_SETSTYLE_KEEP_BOOKMARK);
    return true;
}

namespace {

// True when a rule changed the target.
bool MakeHTMLTarget(wxString& target)
{
    bool changed = false;
    // Text with "href=" in it holds more than a plain address, so its spaces stay; "my page.htm"
    // becomes "my%20page.htm".
    if (!target.Contains(wxS("href=")) && target.Contains(wxS(" "))) {
        target.Replace(wxS(" "), wxS("%20"));
        changed = true;
    }
    if (target.StartsWith(wxS("www."))) {
        target.Prepend(wxS("http://"));
        changed = true;
    }
    if (target.StartsWith(wxS("http://http://"))) {
        target.Remove(0, 7);
        changed = true;
    }
    // The document number is dropped and only the bookmark kept, as "#" and its safe name. Without
    // a bookmark the target becomes empty, and the caller decides whether the link is replaced.
    if (target.StartsWith(wxS("doc:"))) {
        long documentId = 0;
        wxString bookmark;
        ParseDocumentLinkTarget(target.AfterFirst(wxT(':')), documentId, bookmark);
        if (!bookmark.empty())
            MakeXMLSafeName(bookmark);
        target = bookmark.empty() ? wxString() : wxS("#") + bookmark;
        changed = true;
    }
    return changed;
}

} // namespace

void PrepareLinksForHTML(wxRichTextParagraphLayoutBox* container)
{
    wxRichTextObjectIterator it;
    if (!it.Init(container, wxRichTextObjectIterator::Descend | wxRichTextObjectIterator::AllObjects))
        return;
    for (bool more = it.FirstObject(); more; more = it.NextObject()) {
        wxRichTextObject* object = it.GetObject();
        const wxString url = GetObjectURL(object);
        if (url.empty())
            continue;
        wxRichTextLinkSpec link(url);
        wxString target = link.GetTarget();
        // Objects whose target needs no change are not written to.
        if (!MakeHTMLTarget(target))
            continue;
        link.SetTarget(target);
        const wxString formatted = link.Format();
        // A link to a whole document has no place in a page of its own; it keeps what it had.
        if (!formatted.empty())
            SetObjectURL(object, formatted);
    }
}

wxString SuggestBookmarkName(const wxString& selectedText)
{
    wxString name = selectedText.Lower();
    name.Trim(true).Trim(false);
    // "2nd Part" is "_2nd part" after this step. The length test also keeps name[0] from being
    // read on empty text.
    if (name.length() > 1 && !wxIsalpha(name[0]))
        name.Prepend(wxS("_"));
    name.Trim(true).Trim(false);
    RemoveGroupSeparators(name);
    MakeXMLSafeName(name);
    return name;
}

bool IsValidBookmarkName(const wxString& name, wxString& message)
{
    if (name.empty()) {
        // The empty message lets a caller tell a missing name from one with a wrong character.
        message.clear();
        return false;
    }
    return CheckXMLSafeName(name, message);
}

namespace {

// Each pointer is paired with a session value that serves while the pointer is null. The pointers
// are not owned. The bookmark name suggestion has no pointer and is held by value.
struct LinkSettings
{
    wxString sessionStyleName = wxS("URL");
    bool sessionAlwaysUse = false;
    wxString* styleName = nullptr;
    bool* alwaysUse = nullptr;
    bool suggestBookmarkNames = true;
    int sessionMatchStrength = 1;
    bool sessionShowContext = true;
    int sessionPage = 0;
    bool sessionSearchForSelection = true;
    int* matchStrength = nullptr;
    bool* showContext = nullptr;
    int* page = nullptr;
    bool* searchForSelection = nullptr;
};

// Created on first use, so it is ready however early in start-up a setter is called.
LinkSettings& Settings()
{
    static LinkSettings settings;
    return settings;
}

} // namespace

// The addresses are kept, not the values, so the variables must outlive their use here or be
// replaced with null first. Each may be null on its own.
void SetLinkStyleSettings(wxString* currentStyleName, bool* alwaysUseStyle)
{
    Settings().styleName = currentStyleName;
    Settings().alwaysUse = alwaysUseStyle;
}

// Assigning through the reference changes the application's variable or the session value
// directly. A reference held across SetLinkStyleSettings still points to the old place.
wxString& CurrentLinkStyleName()
{
    return Settings().styleName ? *Settings().styleName : Settings().sessionStyleName;
}

bool& AlwaysUseLinkStyle()
{
    return Settings().alwaysUse ? *Settings().alwaysUse : Settings().sessionAlwaysUse;
}

void SetSuggestNewBookmarkNames(bool suggest)
{
    Settings().suggestBookmarkNames = suggest;
}

bool GetSuggestNewBookmarkNames()
{
    return Settings().suggestBookmarkNames;
}

// All four pointers are replaced at once, so a null argument sends that setting back to its
// session value.
void SetLinkDialogSettings(int* matchStrength, bool* showContext, int* page, bool* searchForSelection)
{
    Settings().matchStrength = matchStrength;
    Settings().showContext = showContext;
    Settings().page = page;
    Settings().searchForSelection = searchForSelection;
}

int& LinkDialogMatchStrength()
{
    return Settings().matchStrength ? *Settings().matchStrength : Settings().sessionMatchStrength;
}

bool& LinkDialogShowContext()
{
    return Settings().showContext ? *Settings().showContext : Settings().sessionShowContext;
}

int& LinkDialogPage()
{
    return Settings().page ? *Settings().page : Settings().sessionPage;
}

bool& LinkDialogSearchForSelection()
{
    return Settings().searchForSelection ? *Settings().searchForSelection : Settings().sessionSearchForSelection;
}
