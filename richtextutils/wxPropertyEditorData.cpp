/*
 * Answers a property grid's questions about its rows from one property list, and edits single
 * values in modal dialogs chosen by editor kind. Values travel as text: the current variant
 * becomes a string, a dialog changes it, and the outcome is a new variant under the old name. A
 * table of custom editors, shared by all models, is consulted before the built-in dialogs.
 * EditPropertyValue does not write to the property; the caller gets the new value and has to store
 * it.
 */
#include "richtextutils/wxPropertyEditorData.h"

#include <map>

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/fontdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxString EscapeNewlines(const wxString& text)
{
    wxString escaped(text);
    // A line feed survives the round trip through UnescapeNewlines: "a", line feed, "b" becomes
    // the four characters a\nb and then three again.
    escaped.Replace(wxS("\n"), wxS("\\n"));
    escaped.Replace(wxS("\r"), wxS("\\n"));
    return escaped;
}

wxString UnescapeNewlines(const wxString& text)
{
    wxString plain(text);
    plain.Replace(wxS("\\n"), wxS("\n"));
    return plain;
}

bool wxPropertyEditorData::PropertyChanging(tlProperty*, const wxVariant&, const wxVariant&)
{
    return true;
}

tlProperty* wxPropertyEditorData::GetProperty(int index) const
{
    return m_properties.GetNth(index);
}

bool wxPropertyEditorData::IsPropertyEnabled(tlProperty*)
{
    return true;
}

// Kinds are compared as whole names, so "editablechoicefilename" still gets a button although
// "editablechoice" does not. A kind that EditPropertyValue does not know also answers true;
// without a custom editor, editing it simply returns false.
bool wxPropertyEditorData::HasValueEditor(tlProperty* property)
{
    return property && property->GetEditorKind() != "choice" && property->GetEditorKind() != "editablechoice";
}

namespace {

// Six hexadecimal digits, red first; anything else gives no colour.
wxColour ColourFromHexText(const wxString& text)
{
    unsigned long value = 0;
    // The length is tested because ToULong alone would also accept "FFF" or "FF800000"; both give
    // an invalid colour here.
    if (text.length() != 6 || !text.ToULong(&value, 16))
        return wxColour();
    // "FF8000" is split by shifting: the top byte gives red 255, the middle one green 128 and the
    // lowest blue 0.
    return wxColour((value >> 16) & 255, (value >> 8) & 255, value & 255);
}

} // namespace

namespace {

// Keeping the table inside a function builds it on first use, so an editor can be registered even
// while other static objects are still being initialised.
std::map<wxString, wxPropertyEditorData::CustomValueEditor>& CustomValueEditors()
{
    static std::map<wxString, wxPropertyEditorData::CustomValueEditor> editors;
    return editors;
}

} // namespace

// A second editor for the same kind replaces the first. Removing a kind that was never registered
// does nothing.
void wxPropertyEditorData::SetCustomValueEditor(const wxString& kind, CustomValueEditor editor)
{
    if (editor)
        CustomValueEditors()[kind] = std::move(editor);
    else
        CustomValueEditors().erase(kind);
}

// On false, result is left untouched: the property is null, the user cancelled, the dialog gave
// nothing usable, or no editor fits the kind.
bool wxPropertyEditorData::EditPropertyValue(wxWindow* parent, tlProperty* property, const wxVariant& current,
                                             wxVariant& result)
{
    if (!property)
        return false;
    wxWindow* top = parent ? wxGetTopLevelParent(parent) : nullptr;
    const wxString& kind = property->GetEditorKind();
    const wxString text = current.IsNull() ? wxString() : current.MakeString();
    const wxString name = current.GetName();

    // Custom editors come first, so one registered for "colour" takes the place of the built-in
    // colour dialog. It writes to a local string, which keeps an abandoned edit out of result.
    const auto custom = CustomValueEditors().find(kind);
    if (custom != CustomValueEditors().end()) {
        wxString edited;
        if (!custom->second(top, GetEditedObject(), text, edited))
            return false;
        result = wxVariant(edited, name);
        return true;
    }

    if (kind == "multiline" || kind == "multilinechoice" || kind == "stringlist") {
        // The value is stored in its one-line form, so it is unescaped for the text box and
        // escaped again on the way out.
        wxMultiLineTextEditor editor(top, wxID_ANY, _("Edit Text Property"),
                                     wxString::Format(_("Edit %s:"), property->GetDisplayName()),
                                     UnescapeNewlines(text));
        if (editor.ShowModal() != wxID_OK)
            return false;
        result = wxVariant(EscapeNewlines(editor.GetText()), name);
        return true;
    }
    if (kind == "filename" || kind == "editablechoicefilename") {
        // Only the name part is offered: "docs/a.txt" opens the dialog with "a.txt" and no preset
        // folder. What comes back is the full path.
        wxFileDialog dialog(top, _("Choose a filename"), wxEmptyString, wxFileName(text).GetFullName(), "*.*",
                            wxFD_OPEN, wxDefaultPosition, wxDefaultSize, "filedlg");
        if (dialog.ShowModal() != wxID_OK)
            return false;
        result = wxVariant(dialog.GetPath(), name);
        return true;
    }
    if (kind == "path") {
        wxDirDialog dialog(top, _("Choose a path"), text, wxDD_DEFAULT_STYLE | wxRESIZE_BORDER,
                           wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
        if (dialog.ShowModal() != wxID_OK)
            return false;
        result = wxVariant(dialog.GetPath(), name);
        return true;
    }
    if (kind == "colour") {
        wxColourData data;
        data.SetChooseFull(true);
        // Text that is not a colour does not stop the edit; the dialog just opens without a
        // preset.
        const wxColour initial = ColourFromHexText(text);
        if (initial.IsOk())
            data.SetColour(initial);
        wxColourDialog dialog(top, &data);
        dialog.SetTitle(_("Please choose a colour"));
        if (dialog.ShowModal() != wxID_OK)
            return false;
        const wxColour chosen = dialog.GetColourData().GetColour();
        if (!chosen.IsOk())
            return false;
        // Two digits for each channel keep the length at the six that ColourFromHexText demands:
        // 255, 128, 5 gives "FF8005", not "FF805".
        result =
            wxVariant(wxString::Format("%02X%02X%02X", chosen.Red(), chosen.Green(), chosen.Blue()), name);
        return true;
    }
    if (kind == "font") {
        // The toolkit's own readable description stands for the font text.
        wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        // The description is parsed into a separate object, so unreadable text leaves the default
        // GUI font as the starting point.
        wxFont read;
        if (!text.empty() && read.SetNativeFontInfoUserDesc(text) && read.IsOk())
            font = read;
        wxFontData data;
        data.SetInitialFont(font);
        wxFontDialog dialog(top, data);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        const wxFont chosen = dialog.GetFontData().GetChosenFont();
        const wxString description = chosen.IsOk() ? chosen.GetNativeFontInfoUserDesc() : wxString();
        // A font without a description counts as a cancelled edit; otherwise the stored value
        // would be replaced by empty text.
        if (description.empty())
            return false;
        result = wxVariant(description, name);
        return true;
    }
    return false;
}

wxString wxPropertyEditorData::GetPropertyToSelect()
{
    return wxString();
}

int wxPropertyEditorData::GetPropertyCount() const
{
    return static_cast<int>(m_properties.GetCount());
}

bool wxPropertyEditorData::GetImageChoices(wxArrayString&)
{
    return false;
}

void wxPropertyEditorData::DataChanged() {}

tlProperty* wxPropertyEditorData::FindProperty(const wxString& name) const
{
    return m_properties.FindProperty(name);
}

tlProperty* wxPropertyEditorData::FindPropertyByDisplayName(const wxString& displayName) const
{
    return m_properties.FindByDisplayName(displayName);
}

wxColour wxPropertyEditorData::GetPropertyColour(const wxString&)
{
    // This colour is valid, so rows of the base model do not alternate.
    return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
}

wxArrayString wxPropertyEditorData::GetChoices(tlProperty* property)
{
    return property ? property->GetChoices() : wxArrayString();
}

// Compares addresses, not names: a copy of a listed property is not found.
int wxPropertyEditorData::GetPropertyIndex(tlProperty* property) const
{
    for (size_t i = 0; i < m_properties.GetCount(); ++i)
        if (m_properties.GetNth(static_cast<int>(i)) == property)
            return static_cast<int>(i);
    return -1;
}

wxMultiLineTextEditor::wxMultiLineTextEditor(wxWindow* parent, wxWindowID id, const wxString& title,
                                             const wxString& prompt, const wxString& text, const wxPoint& pos,
                                             const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog"), m_text(text)
{
    // The controls come before centring because CreateControls fits the dialog to its contents,
    // and centring needs the final size.
    CreateControls(prompt);
    Centre(wxBOTH);
}

void wxMultiLineTextEditor::CreateControls(const wxString& prompt)
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxEXPAND | wxALL, 5);

    inner->Add(new wxStaticText(this, wxID_STATIC, prompt), 0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_LEFT, 5);
    // The validator keeps the address of m_text: it fills the box when the dialog is shown and
    // copies the text back on OK. Cancel skips that copy, so GetText then still returns the
    // original text.
    auto* textBox = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(330, 180),
                                   wxTE_MULTILINE | wxTE_RICH2, wxGenericValidator(&m_text));
    inner->Add(textBox, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(buttons, 0, wxEXPAND | wxALL, 5);
    // The stretching spacer takes up the spare width and pushes both buttons to the right.
    buttons->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    SetAutoLayout(true);
    SetSizer(outer);
    outer->Fit(this);
    textBox->SetFocus();
}
