/*
 * Edits the items of a wxMimeTypeDB in place through a list box and two fields. List row n stands
 * for table item n, so additions and deletions are made in both. m_selection names the item whose
 * values the fields hold, and it changes only in SelectExtension, which first stores the fields
 * through TransferDataFromWindow and then loads the next item. Typed text thus reaches the table
 * when the selection moves or the dialog closes. The dialog does not own the table, which must
 * outlive its use here.
 */
#include "ui/wxMimeTypeDbEditorDialog.h"

#include "foundation/wxMimeTypeDB.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxMimeTypeDbEditorDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxMimeTypeDbEditorDialog, wxDialog)
    EVT_LISTBOX(ID_EXTENSIONS, wxMimeTypeDbEditorDialog::OnSelectExtension)
    EVT_BUTTON(ID_ADD, wxMimeTypeDbEditorDialog::OnAdd)
    EVT_BUTTON(ID_DELETE, wxMimeTypeDbEditorDialog::OnDelete)
    EVT_UPDATE_UI(ID_DELETE, wxMimeTypeDbEditorDialog::OnUpdateNeedsSelection)
    EVT_UPDATE_UI(ID_MIME_TYPE, wxMimeTypeDbEditorDialog::OnUpdateNeedsSelection)
    EVT_UPDATE_UI(ID_CATEGORY, wxMimeTypeDbEditorDialog::OnUpdateNeedsSelection)
    EVT_BUTTON(wxID_CANCEL, wxMimeTypeDbEditorDialog::OnClose)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// Gives a control one text for both its tooltip and its context help; the latter goes with the
// wxDIALOG_EX_CONTEXTHELP style set in Create.
void Describe(wxWindow* window, const wxString& text)
{
    window->SetToolTip(text);
    window->SetHelpText(text);
}

} // namespace

wxMimeTypeDbEditorDialog::wxMimeTypeDbEditorDialog(wxMimeTypeDB* table, wxWindow* parent, wxWindowID id,
                                                   const wxString& caption, const wxPoint& pos,
                                                   const wxSize& size, long style)
{
    Create(table, parent, id, caption, pos, size, style);
}

bool wxMimeTypeDbEditorDialog::Create(wxMimeTypeDB* table, wxWindow* parent, wxWindowID id,
                                      const wxString& caption, const wxPoint& pos, const wxSize& size,
                                      long style)
{
    // Must be set before CreateControls, which fills the list from the table.
    m_table = table;
    // Extra styles go in before the window is created, because the context help button is part of
    // the title bar made at creation.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, pos, size, style, "dialog");
    CreateControls();
    // Fit takes the size from the finished controls, so it replaces the size argument;
    // SetSizeHints then makes that the smallest size the user can drag to.
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void wxMimeTypeDbEditorDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    top->Add(new wxStaticText(this, wxID_STATIC, _("&Extensions:")), 0, wxALIGN_LEFT | wxALL, 3);
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(listRow, 1, wxGROW | wxALL, 3);
    // Dialog units scale with the font, so the window must exist by now. With characters averaging
    // 8 by 16 pixels, 133 by 74 units give 133*8/4 = 266 by 74*16/8 = 148 pixels.
    m_extensions = new wxListBox(this, ID_EXTENSIONS, wxDefaultPosition, ConvertDialogToPixels(wxSize(133, 74)),
                                 0, nullptr, wxLB_SINGLE);
    Describe(m_extensions, _("The list of extensions."));
    listRow->Add(m_extensions, 1, wxGROW | wxALL, 3);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    listRow->Add(buttons, 0, wxALIGN_TOP | wxALL, 3);
    auto* add = new wxButton(this, ID_ADD, _("&Add"));
    Describe(add, _("Adds a new media type."));
    buttons->Add(add, 0, wxGROW | wxALL, 3);
    auto* remove = new wxButton(this, ID_DELETE, _("&Delete"));
    Describe(remove, _("Deletes a media type."));
    buttons->Add(remove, 0, wxGROW | wxALL, 3);

    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    top->Add(grid, 0, wxGROW | wxALL, 3);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Media type:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    m_mimeType = new wxTextCtrl(this, ID_MIME_TYPE);
    Describe(m_mimeType, _("The media (MIME) type."));
    grid->Add(m_mimeType, 1, wxGROW | wxALL, 3);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("C&ategory:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    const wxString categories[] = {_("Image"), _("Video"), _("Book"), _("Font"), _("Other")};
    // Without wxCB_READONLY the user may type a category outside the five offered, and a stored
    // category that is not among them can still be shown.
    m_category = new wxComboBox(this, ID_CATEGORY, wxString(), wxDefaultPosition, wxDefaultSize,
                                WXSIZEOF(categories), categories, wxCB_DROPDOWN);
    Describe(m_category, _("The media type."));
    grid->Add(m_category, 1, wxGROW | wxALL, 3);

    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, 3);
    auto* row = new wxStdDialogButtonSizerEx;
    auto* close = new wxButton(this, wxID_CANCEL, _("Close"));
    Describe(close, _("Closes the dialog."));
    close->SetDefault();
    row->AddButton(close);
    row->Realize();
    top->Add(row, 0, wxGROW | wxALL, 3);

    // Without a table the dialog still gets its full set of controls, with an empty list and
    // m_selection at -1.
    if (!m_table)
        return;
    m_extensions->Freeze();
    for (size_t i = 0; i < m_table->GetCount(); ++i)
        m_extensions->Append(m_table->GetItem(i).GetExtension());
    m_extensions->Thaw();
    if (m_table->GetCount() > 0) {
        m_extensions->SetSelection(0);
        // Setting the list selection from code sends no event, so the fields have to be loaded
        // explicitly. m_selection is still -1 here, so the store step inside writes nothing.
        SelectExtension(0);
    }
}

bool wxMimeTypeDbEditorDialog::TransferDataFromWindow()
{
    // The sign test has to precede the cast: -1 as size_t would be the largest possible value. The
    // text is stored as typed, with no check of its form, and the result is true in every case.
    if (m_table && m_selection >= 0 && size_t(m_selection) < m_table->GetCount()) {
        wxMimeTypeItem& item = m_table->GetItem(size_t(m_selection));
        item.SetMimeType(m_mimeType->GetValue());
        item.SetCategory(m_category->GetValue());
    }
    return true;
}

void wxMimeTypeDbEditorDialog::SelectExtension(int index)
{
    // Must run while m_selection still names the old item. Going from item 0 to item 2, the fields
    // are written to item 0 here; after m_selection became 2 they would overwrite item 2.
    TransferDataFromWindow();
    // Makes OnSelectExtension ignore list events raised while the controls are being changed here,
    // which would otherwise re-enter this method.
    m_updating = true;
    // An index past the end is treated like -1: blank fields, no highlighted row, no selection.
    if (index < 0 || !m_table || size_t(index) >= m_table->GetCount()) {
        m_mimeType->ChangeValue(wxString());
        m_category->SetValue(wxString());
        m_extensions->SetSelection(wxNOT_FOUND);
        m_selection = -1;
    } else {
        const wxMimeTypeItem& item = m_table->GetItem(size_t(index));
        m_mimeType->ChangeValue(item.GetMimeType());
        m_category->SetValue(item.GetCategory());
        m_selection = index;
    }
    m_updating = false;
}

void wxMimeTypeDbEditorDialog::AddExtension(const wxString& extension)
{
    if (extension.empty() || !m_table)
        return;
    // The table grows before the selection moves, since SelectExtension checks the index against
    // the table's count. With three items, the new one gets index 3, which passes only once the
    // count is 4.
    m_table->AddItem(wxMimeTypeItem(extension, wxString(), wxString()));
    m_extensions->Append(extension);
    const int last = int(m_extensions->GetCount()) - 1;
    m_updating = true;
    m_extensions->SetSelection(last);
    m_updating = false;
    // Stores the fields of the item shown before, then shows the new one, whose type and category
    // start empty.
    SelectExtension(last);
}

void wxMimeTypeDbEditorDialog::DeleteSelected()
{
    // Kept in a local because SelectExtension(-1) resets m_selection.
    const int index = m_selection;
    if (index < 0 || !m_table)
        return;
    // Drops the selection before anything is removed. If item 1 of three were deleted with
    // m_selection still 1, the next SelectExtension would write the deleted item's fields into the
    // item that had moved up to index 1.
    SelectExtension(-1);
    m_table->Delete(size_t(index));
    m_extensions->Delete(unsigned(index));
    // After a deletion the first item is shown, whichever was removed. When the table is now
    // empty, the fields stay blank and m_selection stays -1.
    if (m_table->GetCount() > 0) {
        m_extensions->SetSelection(0);
        SelectExtension(0);
    }
}

void wxMimeTypeDbEditorDialog::OnSelectExtension(wxCommandEvent& event)
{
    if (!m_updating)
        SelectExtension(event.GetSelection());
}

void wxMimeTypeDbEditorDialog::OnAdd(wxCommandEvent&)
{
    // Cancelling the prompt yields an empty string, which AddExtension ignores.
    AddExtension(wxGetTextFromUser(_("Extension:"), _("New Extension"), wxString(), this));
}

void wxMimeTypeDbEditorDialog::OnDelete(wxCommandEvent&)
{
    if (m_selection < 0 || !m_table)
        return;
    const wxString question =
        wxString::Format(_("Delete extension %s?"), m_table->GetItem(size_t(m_selection)).GetExtension());
    if (wxMessageBox(question, _("Delete Extension"), wxYES_NO | wxICON_QUESTION, this) == wxYES)
        DeleteSelected();
}

void wxMimeTypeDbEditorDialog::OnUpdateNeedsSelection(wxUpdateUIEvent& event)
{
    // Called by the toolkit's periodic UI updates, so the Delete button and both fields follow
    // m_selection without being switched by the methods that change it.
    event.Enable(m_selection >= 0);
}

void wxMimeTypeDbEditorDialog::OnClose(wxCommandEvent&)
{
    // The item on show may hold edits not yet stored, so they go into the table before it is
    // saved.
    TransferDataFromWindow();
    if (m_table && !m_table->GetFileName().empty())
        m_table->Save(m_table->GetFileName());
    // EndModal is valid only for a dialog run with ShowModal. A modeless one is just hidden, not
    // destroyed, and remains its creator's to show again or destroy.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}
