/*
 * Lays out the comment dialog: initials and tags in one row, the comment text below, then the
 * shared buttons. Both ways of creating it end in Create, which hands CreateControls to the shared
 * helper as a callback. Validators tie the three fields to m_noteInfo, so values move in and out
 * without code here; its author and date have no control and keep what the caller set.
 */
#include "richtextutils/wxRichTextNoteDialog.h"

#include "richtextutils/TaggedObjectDialogParts.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextNoteDialog, wxDialog);

wxRichTextNoteDialog::wxRichTextNoteDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                           const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool wxRichTextNoteDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                  const wxPoint& pos, const wxSize& size, long style)
{
    // CreateControls is private, so the helper gets it wrapped in a lambda that captures this
    // dialog.
    return CreateTaggedObjectDialog(this, parent, id, caption, pos, size, style,
                                    [this] { CreateControls(); });
}

void wxRichTextNoteDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxGROW | wxALL, border);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(row, 0, wxGROW | wxALL, 0);
    row->Add(new wxStaticText(this, wxID_STATIC, _("&Initials:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
             border);
    m_initialsCtrl = new wxTextCtrl(this, ID_NOTE_INITIALS, wxString(), wxDefaultPosition,
                                    wxSize(ConvertDialogToPixels(wxSize(53, 0)).x, -1));
    SetTaggedObjectHelp(m_initialsCtrl, _("The author of this comment."));
    row->Add(m_initialsCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    row->Add(new wxStaticText(this, wxID_STATIC, _("&Tags:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_tagsCtrl = new wxTextCtrl(this, ID_NOTE_TAGS, wxString(), wxDefaultPosition,
                                wxSize(ConvertDialogToPixels(wxSize(80, 0)).x, -1));
    SetTaggedObjectHelp(m_tagsCtrl, _("Comma-separated tags."));
    // Of this row only the tags field has proportion 1, so it takes the extra width when the
    // dialog is widened; extra height goes to the text field below.
    row->Add(m_tagsCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);

    m_textCtrl = new wxTextCtrl(this, ID_NOTE_TEXT, wxString(), wxDefaultPosition,
                                ConvertDialogToPixels(wxSize(233, 111)), wxTE_MULTILINE);
    inner->Add(m_textCtrl, 1, wxGROW | wxALL, border);

    AddTaggedObjectButtons(this, inner, border, 1233);

    // SetValidator keeps a copy of each validator, but the copy still points at the string in
    // m_noteInfo, so these members have to stay in place while values are transferred.
    m_initialsCtrl->SetValidator(wxGenericValidator(&m_noteInfo.initials));
    m_tagsCtrl->SetValidator(wxGenericValidator(&m_noteInfo.tags));
    m_textCtrl->SetValidator(wxGenericValidator(&m_noteInfo.text));
    m_textCtrl->SetFocus();
}
