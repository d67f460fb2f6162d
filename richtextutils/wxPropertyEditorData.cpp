#include "richtextutils/wxPropertyEditorData.h"

#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/textdlg.h>

void wxPropertyEditorData::OnValueChanged(tlProperty*) {}

bool wxPropertyEditorData::IsEditable(tlProperty* property) const
{
    return property != nullptr;
}

bool wxPropertyEditorData::HasEditButton(tlProperty* property) const
{
    return property && property->GetEditorKind() != "choice" && property->GetEditorKind() != "editablechoice";
}

bool wxPropertyEditorData::EditPropertyValue(wxWindow* parent, tlProperty* property, const wxVariant& value,
                                             wxVariant& newValue)
{
    if (!property)
        return false;
    const wxString kind = property->GetEditorKind();
    const wxString name = property->GetName();
    const wxString text = value.IsNull() ? wxString() : value.MakeString();
    const wxString caption = property->GetDisplayName();

    if (kind == "filename") {
        const wxString path = wxFileSelector(caption, wxEmptyString, text, wxEmptyString,
                                             wxFileSelectorDefaultWildcardStr, wxFD_OPEN, parent);
        if (path.empty())
            return false;
        newValue = wxVariant(path, name);
        return true;
    }
    if (kind == "path") {
        const wxString path = wxDirSelector(caption, text, wxDD_DEFAULT_STYLE, wxDefaultPosition, parent);
        if (path.empty())
            return false;
        newValue = wxVariant(path, name);
        return true;
    }
    if (kind == "colour") {
        const wxColour colour = wxGetColourFromUser(parent, wxColour(text), caption);
        if (!colour.IsOk())
            return false;
        newValue = wxVariant(colour.GetAsString(wxC2S_HTML_SYNTAX), name);
        return true;
    }

    const bool multiline = kind == "multiline" || kind == "stringlist";
    wxTextEntryDialog dialog(parent, property->GetHelp(), caption, text,
                             wxTextEntryDialogStyle | (multiline ? wxTE_MULTILINE : 0));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    newValue = wxVariant(dialog.GetValue(), name);
    return true;
}

wxString wxPropertyEditorData::GetHelpText(tlProperty* property) const
{
    return property ? property->GetHelp() : wxString();
}

void wxPropertyEditorData::OnPropertiesChanged() {}
