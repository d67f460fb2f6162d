/*
 * Creates a dialog window around controls supplied by a callback, and builds its OK, Cancel and
 * Help row. The callback runs after the window exists and before it is sized, and must leave the
 * dialog with a sizer.
 */
#include "documents/TimingDialogParts.h"

#include "project/qbModule.h"
#include "ui/ControlHelp.h"

#include <wx/button.h>
#include <wx/sizer.h>

bool CreateTimingDialog(wxDialog* dialog, wxWindow* parent, wxWindowID id, const wxString& title,
                        const wxPoint& pos, const wxSize& size, long style,
                        const std::function<void()>& createControls)
{
    // The context-help style has to be set before the window is created to take effect.
    dialog->SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    // The qualified call skips any Create override, so a derived dialog's own Create can call this
    // function without recursing.
    if (!dialog->wxDialog::Create(parent, id, title, pos, size, style, "dialog"))
        return false;
    createControls();
    dialog->GetSizer()->SetSizeHints(dialog);
    dialog->Centre();
    return true;
}

wxStdDialogButtonSizer* MakeTimingDialogButtons(wxDialog* dialog, int helpTopic)
{
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(dialog, wxID_OK, _("OK"));
    SetControlHelpAndTip(ok, _("Confirms your choices."));
    ok->SetDefault();
    buttons->AddButton(ok);
    auto* cancel = new wxButton(dialog, wxID_CANCEL, _("Cancel"));
    SetControlHelpAndTip(cancel, _("Cancels this operation."));
    buttons->AddButton(cancel);
    auto* help = new wxButton(dialog, wxID_HELP, _("&Help"));
    SetControlHelpAndTip(help, _("Shows help on this dialog."));
    buttons->AddButton(help);
    buttons->Realize();
    // Bound to the dialog itself, so the handler lasts no longer than the pointer it captures.
    dialog->Bind(
        wxEVT_BUTTON,
        [dialog, helpTopic](wxCommandEvent&) { qbModule::ShowHelpTopic(wxString::Format("%d", helpTopic), dialog); },
        wxID_HELP);
    return buttons;
}
