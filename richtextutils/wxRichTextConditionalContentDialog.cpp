/*
 * Builds the dialog's two text controls and ties them to the members of m_info through validators,
 * which carry the text in and out.
 */
#include "richtextutils/wxRichTextConditionalContentDialog.h"

#include "richtextutils/TaggedObjectDialogParts.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextConditionalContentDialog, wxDialog);

wxRichTextConditionalContentDialog::wxRichTextConditionalContentDialog(wxWindow* parent, wxWindowID id,
                                                                       const wxString& caption,
                                                                       const wxPoint& pos, const wxSize& size,
                                                                       long style)
{
    Create(parent, id, caption, pos, size, style);
}

// The creation of the controls is handed over as a callback, so the shared helper decides at which
// point of the set-up it runs.
bool wxRichTextConditionalContentDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                const wxPoint& pos, const wxSize& size, long style)
{
    return CreateTaggedObjectDialog(this, parent, id, caption, pos, size, style,
                                    [this] { CreateControls(); });
}

void wxRichTextConditionalContentDialog::CreateControls()
{
    // Three dialog units turned into pixels, so the spacing grows with the dialog's font.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxGROW | wxALL, border);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(row, 0, wxGROW | wxALL, 0);
    row->Add(new wxStaticText(this, wxID_STATIC, _("&Tags:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_tagsCtrl = new wxTextCtrl(this, ID_CONDITION_TAGS, wxString(), wxDefaultPosition,
                                wxSize(ConvertDialogToPixels(wxSize(80, 0)).x, -1));
    SetTaggedObjectHelp(m_tagsCtrl, _("Comma-separated tags."));
    row->Add(m_tagsCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);

    inner->Add(new wxStaticText(this, wxID_STATIC, _("Notes:")), 0, wxALIGN_LEFT | wxALL, border);
    m_notesCtrl = new wxTextCtrl(this, ID_CONDITION_NOTES, wxString(), wxDefaultPosition,
                                 ConvertDialogToPixels(wxSize(233, 111)), wxTE_MULTILINE);
    inner->Add(m_notesCtrl, 1, wxGROW | wxALL, border);

    AddTaggedObjectButtons(this, inner, border, 1234);

    // The validators keep pointers into m_info. SetInfo may therefore still be called after
    // creation, but only until the values are transferred to the window, which the toolkit does
    // when the dialog is initialised. Accepting the dialog writes the edited text back into the
    // same members, where GetInfo reads it.
    m_tagsCtrl->SetValidator(wxGenericValidator(&m_info.Tags));
    m_notesCtrl->SetValidator(wxGenericValidator(&m_info.Notes));
    m_tagsCtrl->SetFocus();
}
