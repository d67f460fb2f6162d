/*
 * Wraps a set of editing controls in a panel and hands them the database to edit. The database
 * comes first, then the window, then the controls, which need an existing parent and sizer. Data
 * transfer goes to the child windows and then to the quote fields.
 */
#include "richtextutils/wxRichTextAutoReplaceEditorPanel.h"

#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextAutoReplaceEditorPanel, wxPanel);

wxRichTextAutoReplaceEditorPanel::wxRichTextAutoReplaceEditorPanel(wxRichTextAutoReplaceDatabase* database,
                                                                   wxWindow* parent, wxWindowID id,
                                                                   const wxPoint& pos, const wxSize& size,
                                                                   long style)
{
    Create(database, parent, id, pos, size, style);
}

bool wxRichTextAutoReplaceEditorPanel::Create(wxRichTextAutoReplaceDatabase* database, wxWindow* parent,
                                              wxWindowID id, const wxPoint& pos, const wxSize& size,
                                              long style)
{
    m_controls.SetDatabase(database);
    // Lets validation and data transfer reach controls nested below the direct children.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    if (!wxPanel::Create(parent, id, pos, size, style, wxS("panel")))
        return false;
    CreateControls();
    // Fit needs the sizer that CreateControls has just set.
    GetSizer()->Fit(this);
    Centre();
    return true;
}

void wxRichTextAutoReplaceEditorPanel::CreateControls()
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    m_controls.Build(this, outer);
}

bool wxRichTextAutoReplaceEditorPanel::TransferDataFromWindow()
{
    wxPanel::TransferDataFromWindow();
    m_controls.TransferQuotesFromWindow();
    return true;
}
