/*
 * Adds a standard button row to a dialog and gives OK and Cancel a tooltip and help text. The row
 * must exist first, since the buttons are found by id; an absent one is skipped.
 */
#include "framework/DialogButtons.h"

#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/intl.h>

void AddDialogButtonRow(wxDialog* dialog, wxSizer* sizer, int buttons, int proportion, int sizerFlags)
{
    sizer->Add(wxCreateStdDialogButtonSizerEx(dialog, buttons), proportion, sizerFlags);
    const struct
    {
        int id;
        wxString help;
    } texts[] = {{wxID_OK, _("Confirms your selections.")}, {wxID_CANCEL, _("Cancels this operation.")}};
    for (const auto& each : texts) {
        if (wxWindow* button = dialog->FindWindow(each.id)) {
            button->SetToolTip(each.help);
            button->SetHelpText(each.help);
        }
    }
}
