/*
 * Builds a dialog around a separate editor panel, and offers one function that runs it modally and
 * then saves the database. Create stores the database pointer first, since CreateControls passes
 * it on to the panel. The dialog has no transfer code of its own: wxWidgets' recursive data
 * transfer reaches the panel as a child window. The Help handlers are connected through the event
 * table.
 */
#include "richtextutils/wxRichTextAutoReplaceEditorDialog2.h"

#include "richtextutils/wxRichTextAutoReplace.h"
#include "richtextutils/wxRichTextAutoReplaceEditorPanel.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

wxUICustomization* wxRichTextAutoReplaceEditorDialog2::sm_uiCustomization = nullptr;
int wxRichTextAutoReplaceEditorDialog2::sm_helpId = -1;

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextAutoReplaceEditorDialog2, wxDialog);

wxBEGIN_EVENT_TABLE(wxRichTextAutoReplaceEditorDialog2, wxDialog)
    EVT_BUTTON(wxID_HELP, wxRichTextAutoReplaceEditorDialog2::OnHelp)
        EVT_UPDATE_UI(wxID_HELP, wxRichTextAutoReplaceEditorDialog2::OnHelpUpdate) wxEND_EVENT_TABLE()

            wxRichTextAutoReplaceEditorDialog2::wxRichTextAutoReplaceEditorDialog2(
                wxRichTextAutoReplaceDatabase* database, wxWindow* parent, wxWindowID id,
                const wxString& caption, const wxPoint& pos, const wxSize& size, long style)
{
    Create(database, parent, id, caption, pos, size, style);
}

bool wxRichTextAutoReplaceEditorDialog2::Create(wxRichTextAutoReplaceDatabase* database, wxWindow* parent,
                                                wxWindowID id, const wxString& caption, const wxPoint& pos,
                                                const wxSize& size, long style)
{
    m_database = database;
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    // On failure m_panel stays null, so GetPanel has nothing to return.
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog")))
        return false;
    CreateControls();
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void wxRichTextAutoReplaceEditorDialog2::CreateControls()
{
    // Three horizontal dialog units are three quarters of the average character width: at 8 pixels
    // a character, the border is 3 * 8 / 4 = 6 pixels.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    // The dialog is the panel's parent and deletes it with its other children, so m_panel is never
    // deleted here.
    m_panel = new wxRichTextAutoReplaceEditorPanel(m_database, this, 10000, wxDefaultPosition,
                                                   wxSize(267, 185), wxTAB_TRAVERSAL);
    // Its initial size would otherwise be its minimum too, and squeeze its controls to nothing.
    m_panel->SetMinSize(wxDefaultSize);
    // Proportion 1 gives the panel all extra height when the dialog is resized; the button row, at
    // 0, keeps its own.
    main->Add(m_panel, 1, wxGROW | wxALL, border);

    main->Add(MakeAutoReplaceCloseHelpRow(this, sm_uiCustomization), 0, wxGROW | wxALL, border);
}

void wxRichTextAutoReplaceEditorDialog2::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    if (sm_uiCustomization && sm_helpId != -1)
        sm_uiCustomization->ShowHelp(sm_helpId, this);
}

void wxRichTextAutoReplaceEditorDialog2::OnHelpUpdate(wxUpdateUIEvent& event)
{
    event.Enable(sm_uiCustomization && sm_helpId != -1);
}

bool RunAutoReplaceEditor(wxWindow* parent, wxRichTextAutoReplaceDatabase* database, const wxString& fileName)
{
    // A null database also gives false, with no dialog shown and nothing written.
    if (!database)
        return false;
    {
        // The inner block destroys the dialog and its panel before the save below starts.
        wxRichTextAutoReplaceEditorDialog2 dialog(
            database, parent, 11000, _("Auto-Replace Preferences"), wxDefaultPosition, wxSize(267, 185),
            wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
        dialog.ShowModal();
    }
    return database->Save(fileName);
}
