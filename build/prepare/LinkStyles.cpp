/*
 * Gives each link a character style that carries its CSS, and prepares the link's attributes for
 * the output. ProcessLink first has AssignLinkStyle pick the style, then takes away formatting
 * that matches the removal attributes, and last strips the target when URLs are not to be
 * generated. Cross-reference fields take the same way through AssignLinkStyle with the style of
 * their category. New styles go into the shared style sheet, whose fast index must be refreshed
 * after each addition; the bool results report such an addition, not success.
 */
#include "project/qbBuildConfiguration.h"
#include "build/qbBookBuilder.h"
#include "project/qbProject.h"
#include "richtextutils/MatchingAttributes.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextLinkSpec.h"

#include <wx/richtext/richtextstyles.h>

namespace {

const char* const kLinkCharStyleStem = "Link Char Style";

bool IsExternalTarget(const wxString& target)
{
    // A target with none of these schemes in it, such as a plain file name, counts as internal.
    for (const char* scheme : {"http://", "https://", "ftp://", "mailto:"})
        if (target.Contains(scheme))
            return true;
    return false;
}

// A non-automatic character style with empty base, these attributes and these properties; new
// ones are named from the stem.
wxRichTextCharacterStyleDefinition* FindOrAddLinkCharStyle(wxRichTextStyleSheet* sheet,
                                                           const wxRichTextAttr& attributes,
                                                           const wxRichTextProperties& properties,
                                                           bool& added)
{
    wxAutomaticStylesHelper helper(static_cast<wxRichTextBuffer*>(nullptr));
    return helper.FindOrCreateNamedCharacterStyle(sheet, attributes, wxRichTextStyleApplyInfo(), wxString(),
                                                  added, kLinkCharStyleStem, false, &properties);
}

// False for a link that has only its URL and a character style name, since it then has no direct
// formatting to take away.
bool SetsMoreThanLink(const wxRichTextAttr& attributes)
{
    return (attributes.GetFlags() & ~(wxTEXT_ATTR_URL | wxTEXT_ATTR_CHARACTER_STYLE_NAME)) != 0;
}

void DropURL(wxRichTextAttr& attributes)
{
    // Setting the URL also sets its flag, even for an empty string, so the flag must be removed
    // afterwards.
    attributes.SetURL(wxString());
    attributes.RemoveFlag(wxTEXT_ATTR_URL);
}

void DropCharacterStyleName(wxRichTextAttr& attributes)
{
    // As with the URL, the setter raises the flag, so the order matters.
    attributes.SetCharacterStyleName(wxString());
    attributes.RemoveFlag(wxTEXT_ATTR_CHARACTER_STYLE_NAME);
}

} // namespace

// The chosen style is left in the object's "LinkCharacterStyleName" property. Candidates in order
// are the style named by the link, the style of its category, the character style in use and, if
// configured, the exact formatting. True means only that a style was added to the sheet; false
// covers both a reused style and no style.
bool qbBookBuilder::AssignLinkStyle(const wxRichTextLinkSpec& link, wxRichTextObject* object,
                                wxRichTextStyleSheet* styleSheet, const qbBuildConfiguration* configuration,
                                wxRichTextHTMLAdvHandler* outputHandler)
{
    if (!outputHandler || !object || !styleSheet)
        return false;
    const wxRichTextLinkStyles& linkStyles = m_project.GetProjectData().m_linkStyles;
    if (linkStyles.GetCount() > 0) {
        wxString name = link.GetLinkStyle();
        if (name.empty())
            name = linkStyles.GetCategoryLinkStyle(IsExternalTarget(link.GetTarget()) ? "External link"
                                                                                      : "Internal link");
        if (!name.empty()) {
            const int index = linkStyles.FindEnabledLinkStyle(name);
            // A named style that is not enabled ends the search; the character style and the exact
            // formatting are not tried.
            if (index == -1)
                return false;
            wxRichTextProperties properties;
            properties.SetProperty("LinkStyleName", name);
            // The CSS is part of what is searched for, so links with the same style name and CSS
            // share one character style.
            properties.SetProperty("ExtraCSS",
                                   GetLinkStyleCSS(linkStyles.GetLinkStyle(index), *outputHandler));
            bool added = false;
            wxRichTextCharacterStyleDefinition* style =
                FindOrAddLinkCharStyle(styleSheet, wxRichTextAttr(), properties, added);
            if (!style)
                return false;
            object->GetProperties().SetProperty("LinkCharacterStyleName", style->GetName());
            return added;
        }
        wxString characterStyle = link.GetCharacterStyle();
        if (characterStyle.empty())
            characterStyle = object->GetAttributes().GetCharacterStyleName();
        // An existing style that is tied to a link style is used as it is. Nothing is added, hence
        // the false below.
        if (!characterStyle.empty() && !IsAutomaticStyleName(characterStyle) &&
            linkStyles.FindLinkStyleForCharacterStyle(characterStyle)) {
            object->GetProperties().SetProperty("LinkCharacterStyleName", characterStyle);
            return false;
        }
    }
    // Also reached when the project has no link styles at all.
    if (!configuration || !configuration->GetBool("Preserve exact link formatting"))
        return false;

    wxRichTextAttr attributes;
    const wxString own = object->GetAttributes().GetCharacterStyleName();
    // Without a known character style the attributes stay empty, and the style is built from no
    // formatting.
    if (wxRichTextCharacterStyleDefinition* def =
            own.empty() ? nullptr : styleSheet->FindCharacterStyle(own)) {
        // Merged with its base styles so that inherited formatting counts too. The name is dropped
        // because only the formatting is to be compared.
        attributes = def->GetStyleMergedWithBase(styleSheet);
        DropCharacterStyleName(attributes);
    }
    wxRichTextLinkStyle linkStyle;
    linkStyle.SetSelectorsFromAttributes(attributes);
    wxString description;
    DescribeAttributes(description, attributes, wxString(), wxString());
    wxRichTextProperties properties;
    // The name is built from the formatting, so equally formatted links get equal names and share
    // a style.
    properties.SetProperty("LinkStyleName", "AutoLinkStyle" + description);
    properties.SetProperty("ExtraCSS", GetLinkStyleCSS(linkStyle, *outputHandler));
    bool added = false;
    wxRichTextCharacterStyleDefinition* style =
        FindOrAddLinkCharStyle(styleSheet, attributes, properties, added);
    if (!style)
        return false;
    object->GetProperties().SetProperty("LinkCharacterStyleName", style->GetName());
    return added;
}

// Returns the number of changes: one for removed formatting and one for a stripped target, so 0 to
// 2. Assigning a link style is not counted.
int qbBookBuilder::ProcessLink(const qbBuildConfiguration& configuration, wxRichTextObject* object,
                           wxRichTextFastStyleSheet& styleSheet, const wxRichTextAttr& removalAttributes,
                           wxRichTextHTMLAdvHandler* outputHandler)
{
    if (!object || !object->GetAttributes().HasURL() || object->GetAttributes().GetURL().empty())
        return 0;
    const wxString url = object->GetAttributes().GetURL();
    wxRichTextLinkSpec link(url);
    // Without a target it is only a bookmark, which other links may need, so it stays as it is.
    if (link.GetTarget().empty())
        return 0;

    // Must come before the removal below, which may replace the character style name that
    // AssignLinkStyle reads.
    if (AssignLinkStyle(link, object, styleSheet.GetStyleSheet(), &configuration, outputHandler))
        styleSheet.RefreshIndex();

    bool formattingChanged = false;
    if (removalAttributes.GetFlags() != 0 && SetsMoreThanLink(object->GetAttributes())) {
        wxRichTextAttr copy = object->GetAttributes();
        // The URL and the style name are taken out so that only real formatting is compared and
        // later put into an automatic style.
        DropURL(copy);
        DropCharacterStyleName(copy);
        if (RemoveMatchingAttributes(copy, removalAttributes)) {
            formattingChanged = true;
            // If the link was blue and italic and blue is removed, italic is left and gets an
            // automatic style. With nothing left, no style is needed.
            if (copy.GetFlags() != 0) {
                wxAutomaticStylesHelper helper(static_cast<wxRichTextBuffer*>(nullptr));
                bool added = false;
                wxRichTextCharacterStyleDefinition* automatic =
                    helper.FindOrCreateCharacterStyle(styleSheet.GetStyleSheet(), copy, wxString(), added);
                if (added)
                    styleSheet.RefreshIndex();
                if (automatic)
                    copy.SetCharacterStyleName(automatic->GetName());
            }
            // DropURL took the address out of the copy, so it is restored from the saved string
            // before the copy replaces the attributes.
            copy.SetURL(url);
            object->SetAttributes(copy);
        }
    }

    if (configuration.GetBool("Generate URLs"))
        return formattingChanged ? 1 : 0;
    // Read again, because the step above may have replaced the attributes.
    wxRichTextAttr attributes = object->GetAttributes();
    wxRichTextLinkSpec kept(attributes.GetURL());
    kept.SetTarget(wxString());
    // Without a bookmark nothing of the URL is left and the link becomes plain text. With one, the
    // bookmark is kept so that links to this place still work.
    if (kept.GetBookmark().empty())
        DropURL(attributes);
    else
        attributes.SetURL(kept.Format());
    object->SetAttributes(attributes);
    return formattingChanged ? 2 : 1;
}

// Does not refresh the fast index itself; on true the caller has to, as ProcessLink does.
bool qbBookBuilder::AssignCrossReferenceLinkStyle(wxRichTextObject* field, wxRichTextStyleSheet* styleSheet,
                                                  const qbBuildConfiguration* configuration,
                                                  wxRichTextHTMLAdvHandler* outputHandler)
{
    if (!field)
        return false;
    const wxRichTextLinkStyles& linkStyles = m_project.GetProjectData().m_linkStyles;
    const wxString name = linkStyles.GetCategoryLinkStyle("Cross-reference");
    // Stops here when the category has no usable style, so such a field does not fall back to the
    // exact formatting.
    if (name.empty() || name == "(none)" || linkStyles.FindEnabledLinkStyle(name) == -1)
        return false;
    wxRichTextLinkSpec link(field->GetProperties().GetPropertyString("Field-Link"));
    // Set as the link's own style, it takes precedence over the external or internal category.
    // Only the local link changes, not the field's property.
    link.SetLinkStyle(name);
    return AssignLinkStyle(link, field, styleSheet, configuration, outputHandler);
}
