#include "richtextutils/wxIndexEntryDialog.h"

#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/valtext.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxIndexEntryDialog, wxDialog);

wxIndexEntryDialog::wxIndexEntryDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                       const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool wxIndexEntryDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void wxIndexEntryDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);
    top->Add(grid, 1, wxEXPAND | wxALL, 5);

    auto addText = [this, grid](const wxString& label, int id, wxString* value) {
        grid->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* text = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxSize(200, -1), 0,
                                    wxTextValidator(wxFILTER_NONE, value));
        grid->Add(text, 1, wxEXPAND);
        return text;
    };
    m_entryCtrl = addText(_("&Entry:"), ID_INDEX_ENTRY_TEXT, &m_entry);
    addText(_("Key &1:"), ID_INDEX_ENTRY_KEY1, &m_key1);
    addText(_("Key &2:"), ID_INDEX_ENTRY_KEY2, &m_key2);
    addText(_("Key &3:"), ID_INDEX_ENTRY_KEY3, &m_key3);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Type:")), 0, wxALIGN_CENTER_VERTICAL);
    wxArrayString types;
    types.Add(_("Normal"));
    types.Add(_("See"));
    types.Add(_("See also"));
    m_typeCtrl = new wxChoice(this, ID_INDEX_ENTRY_TYPE, wxDefaultPosition, wxDefaultSize, types, 0,
                              wxGenericValidator(&m_type));
    grid->Add(m_typeCtrl, 0, wxEXPAND);
    addText(_("&See:"), ID_INDEX_ENTRY_SEE, &m_see);

    top->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
}
