/*
 * Lets a document hold pieces of raw HTML that are edited as source and written out on export.
 * wxRichTextHTMLInfo decodes the source from the object's properties and encodes it again after
 * editing, while the template supplies the dialog, the icon and the export methods. HTML and SSML
 * export share one path: GetHTMLStart decodes the object and returns its code if the current
 * configuration allows it. For OpenDocument the start and end texts are empty. The current
 * configuration is a single value shared by all objects, so it has to be set before an export
 * begins.
 */
#include "richtextutils/templates/wxRichTextHTMLObjectTemplate.h"

#include "foundation/StringHelpers.h"
#include "richtextutils/templates/TemplateHelpers.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "richtextutils/wxRichTextHTMLPropertiesDialog.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/image.h>
#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>

#include <cstdlib>

wxIMPLEMENT_CLASS(wxRichTextHTMLInfo, wxObject);
wxIMPLEMENT_CLASS(wxRichTextHTMLObjectTemplate, wxRichTextSpecialObjectTemplate);

namespace {

const char* const kHTMLObjectTemplate = "html-object";

// Empty means that no configuration is chosen, and then no object is filtered out.
wxString g_currentConfiguration;

} // namespace

// The source can be stored in three ways. Text that starts with "<" is taken literally; anything
// else is decoded as hex, in the 8-bit form for version 0 or below and the 16-bit form above that.
// Source put into the property as plain text must therefore begin with "<".
wxRichTextHTMLInfo::wxRichTextHTMLInfo(const wxRichTextSpecialObject& special)
{
    Init();
    // A missing or non-numeric version gives 0 and so selects the older 8-bit form.
    m_version = std::atoi(special.GetProperty("Version").utf8_str());
    const wxString code = special.GetProperty("Code");
    if (code.empty() || code[0] == '<')
        m_code = code;
    else
        m_code = m_version <= 0 ? Hex8ToText(code) : Hex16ToText(code);
    m_configurations = special.GetProperty("Configurations");
    // Only the exact lower-case "yes" turns this on; a missing value or "Yes" reads as false.
    m_forceParagraphTag = special.GetProperty("ForceParagraphTag") == "yes";
}

// Resets the flag and the version only; the source and the configuration names keep what they
// held.
void wxRichTextHTMLInfo::Init()
{
    m_forceParagraphTag = false;
    m_version = 0;
}

void wxRichTextHTMLInfo::Copy(const wxRichTextHTMLInfo& other)
{
    m_code = other.m_code;
    m_configurations = other.m_configurations;
    m_forceParagraphTag = other.m_forceParagraphTag;
    m_version = other.m_version;
}

// Version and encoding are written as a pair: "1" makes the constructor choose Hex16ToText, which
// matches TextToHex16 here. An object read in an older form is thus converted when it is saved,
// whatever m_version says.
void wxRichTextHTMLInfo::WriteToObject(wxRichTextSpecialObject& special) const
{
    tlProperties& properties = special.GetProperties();
    properties.SetString("Version", "1");
    properties.SetString("Code", TextToHex16(m_code));
    properties.SetString("Configurations", m_configurations);
    properties.SetString("ForceParagraphTag", m_forceParagraphTag ? "yes" : "no");
}

// An object without names belongs to every configuration. Otherwise the match is exact and
// case-sensitive: with "Print,Web" stored, "Web" applies and "web" does not.
bool wxRichTextHTMLInfo::AppliesToCurrentConfiguration() const
{
    const wxArrayString names = TokenizeTrimmed(m_configurations, ",");
    if (names.empty() || g_currentConfiguration.empty())
        return true;
    return names.Index(g_currentConfiguration, true) != wxNOT_FOUND;
}

const wxString& wxRichTextHTMLObjectTemplate::GetCurrentConfiguration()
{
    return g_currentConfiguration;
}

// Objects look at the name each time they are exported, so a change in the middle of an export
// affects the objects still to come.
void wxRichTextHTMLObjectTemplate::SetCurrentConfiguration(const wxString& name)
{
    g_currentConfiguration = name;
}

wxRichTextHTMLObjectTemplate::wxRichTextHTMLObjectTemplate()
{
    Init();
}

// The bitmap is set before the field type is registered, because the registration passes it on.
// The default version "0" does no harm to a new object, since empty code is never decoded.
void wxRichTextHTMLObjectTemplate::Init()
{
    SetBitmap(MakeIcon());
    AddProperty("Code", wxString(), _("The HTML source code."));
    AddProperty("Configurations", wxString(), _("Optional comma-separated configuration names."));
    AddProperty("ForceParagraphTag", "no",
                _("Whether to force a paragraph tag even if alone in a separate paragraph."));
    AddProperty("Version", "0", _("The object version."));
    SetName(kHTMLObjectTemplate);
    SetDisplayName("HTML object");
    SetDescription(_("An HTML source code object."));
    RegisterSpecialObjectFieldType(this, kHTMLObjectTemplate, _("html"), GetBitmap());
}

wxBitmap wxRichTextHTMLObjectTemplate::MakeIcon()
{
    // Angle brackets round a slash: "</>".
    static const char* const rows[17] = {
        "..................", "..................", "..................", "..................",
        ".....#......#.....", "....#......#......", "...#.......#..#...", "..#.......#....#..",
        ".#........#.....#.", "..#......#.....#..", "...#.....#....#...", "....#...#.....#...",
        ".....#..#.........", "........#.........", "..................", "..................",
        "..................",
    };
    // The loops read 18 characters from each of the 17 strings, so a changed drawing must keep
    // that size; a shorter row would be read past its end. Every pixel gets the same colour, and
    // only the alpha value shows or hides it.
    wxImage image(18, 17);
    image.InitAlpha();
    for (int y = 0; y < 17; ++y) {
        for (int x = 0; x < 18; ++x) {
            image.SetRGB(x, y, 0x30, 0x30, 0x90);
            image.SetAlpha(x, y, rows[y][x] == '#' ? 255 : 0);
        }
    }
    return wxBitmap(image);
}

// Works on a decoded record and a copy of the object, so cancelling leaves everything as it was. A
// new object is inserted into the control, while an existing one has its properties replaced as
// one undoable step.
bool wxRichTextHTMLObjectTemplate::EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                                                  const wxRichTextRange& range, wxRichTextObject*)
{
    if (!special.IsValid())
        return false;
    const wxRichTextHTMLInfo info(special);
    wxRichTextHTMLPropertiesDialog dialog;
    if (control)
        dialog.m_readOnly = !control->IsEditable();
    dialog.Create(control ? wxGetTopLevelParent(control) : nullptr,
                  wxRichTextHTMLPropertiesDialog::ID_HTML_DIALOG, _("HTML Object Properties"),
                  wxDefaultPosition, wxSize(267, 185),
                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    // The record has to be in place before ShowModal, which fills the dialog's controls as it
    // opens.
    dialog.m_htmlInfo.Copy(info);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // Starting from a full copy keeps the state and properties that WriteToObject does not set,
    // including whether the object is new, which decides between inserting and updating below.
    wxRichTextSpecialObject edited;
    edited.Copy(special);
    dialog.m_htmlInfo.WriteToObject(edited);
    if (!control)
        return true;
    if (edited.IsNew())
        return InsertIntoControl(control, range, edited);
    wxRichTextProperties properties;
    edited.WriteToProperties(properties);
    // The control takes the end one past the object, as for every single-position object.
    control->SetProperties(wxRichTextRange(range.GetStart(), range.GetEnd() + 1), properties,
                           wxRICHTEXT_SETPROPERTIES_WITH_UNDO | wxRICHTEXT_SETPROPERTIES_CHARACTERS_ONLY);
    return true;
}

bool wxRichTextHTMLObjectTemplate::UsesLinkCursor(wxRichTextObject*) const
{
    return false;
}

int wxRichTextHTMLObjectTemplate::GetExportFlags(const wxRichTextSpecialObject&, wxRichTextObject*, int) const
{
    return 0x09;
}

bool wxRichTextHTMLObjectTemplate::CanExportHTML(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return true;
}

bool wxRichTextHTMLObjectTemplate::CanExportODT(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return true;
}

bool wxRichTextHTMLObjectTemplate::CanExportText(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return false;
}

bool wxRichTextHTMLObjectTemplate::CanExportSSML(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return true;
}

// The source is decoded afresh on each call and returned unescaped, since it is already markup. An
// object meant for another configuration gives an empty string.
wxString wxRichTextHTMLObjectTemplate::GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject*,
                                                    int, wxRichTextParagraphLayoutBox*,
                                                    wxRichTextHTMLAdvHandler*)
{
    const wxRichTextHTMLInfo info(special);
    return info.AppliesToCurrentConfiguration() ? info.m_code : wxString();
}

// The whole source goes out at the start, so there is nothing left to close.
wxString wxRichTextHTMLObjectTemplate::GetHTMLEnd(const wxRichTextSpecialObject&, wxRichTextObject*, int)
{
    return wxString();
}

wxString wxRichTextHTMLObjectTemplate::GetODTStart(const wxRichTextSpecialObject&, wxRichTextObject*, int,
                                                   wxRichTextParagraphLayoutBox*, wxRichTextODTHandler*)
{
    return wxString();
}

wxString wxRichTextHTMLObjectTemplate::GetODTEnd(const wxRichTextSpecialObject&, wxRichTextObject*, int)
{
    return wxString();
}

// Passing no writer is fine because this class's GetHTMLStart uses none. The same configuration
// filter applies, and the stored source reaches the SSML output without conversion.
wxString wxRichTextHTMLObjectTemplate::GetSSMLStart(const wxRichTextSpecialObject& special,
                                                    wxRichTextObject* object, int context,
                                                    wxRichTextParagraphLayoutBox* container,
                                                    wxRichTextSSMLHandler*)
{
    return GetHTMLStart(special, object, context, container, nullptr);
}

wxString wxRichTextHTMLObjectTemplate::GetMenuLabel() const
{
    return _("HTML Object");
}

wxColour wxRichTextHTMLObjectTemplate::GetBackgroundColour() const
{
    return wxColour(213, 213, 255);
}
