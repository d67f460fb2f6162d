/*
 * Supplies the shared frame of several dialogs: creation, help texts and the button row. One
 * global customization pointer steers tool tips and Help, and it must outlive its use here because
 * the button handlers read it when they run.
 */
#include "richtextutils/TaggedObjectDialogParts.h"

#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/intl.h>
#include <wx/sizer.h>

namespace {

wxUICustomization* g_customization = nullptr;

} // namespace

void SetTaggedObjectDialogCustomization(wxUICustomization* customization)
{
    g_customization = customization;
}

void SetTaggedObjectHelp(wxWindow* window, const wxString& text)
{
    window->SetHelpText(text);
    // Tool tips are decided once, when the control is set up, so a later change of customization
    // does not alter existing ones.
    if (!g_customization || g_customization->ShowToolTips())
        window->SetToolTip(text);
}

bool CreateTaggedObjectDialog(wxDialog* dialog, wxWindow* parent, wxWindowID id, const wxString& caption,
                              const wxPoint& pos, const wxSize& size, long style,
                              const std::function<void()>& createControls)
{
    // Extra styles go in before Create, as the context help button depends on them at that moment.
    dialog->SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!dialog->Create(parent, id, caption, pos, size, style, "dialog"))
        return false;
    // The callback must give the dialog a sizer, because the next line uses it without a test.
    createControls();
    dialog->GetSizer()->SetSizeHints(dialog);
    dialog->Centre(wxBOTH);
    return true;
}

void AddTaggedObjectButtons(wxDialog* dialog, wxSizer* sizer, int border, int helpTopic)
{
    auto* buttons = new wxStdDialogButtonSizerEx;
    sizer->Add(buttons, 0, wxGROW | wxALL, border);

    auto* remove = new wxButton(dialog, wxID_NO, _("&Delete"));
    SetTaggedObjectHelp(remove, _("Deletes the comment."));
    buttons->AddButton(remove);
    // Ends at once: nothing typed is taken over into the record.
    remove->Bind(wxEVT_BUTTON, [dialog](wxCommandEvent&) { dialog->EndModal(wxID_NO); });

    auto* ok = new wxButton(dialog, wxID_OK, _("OK"));
    // OK and Cancel need no handlers: wxDialog itself ends on these two identifiers.
    ok->SetDefault();
    SetTaggedObjectHelp(ok, _("Confirms your choices."));
    buttons->AddButton(ok);

    auto* cancel = new wxButton(dialog, wxID_CANCEL, _("Cancel"));
    SetTaggedObjectHelp(cancel, _("Cancels this operation."));
    buttons->AddButton(cancel);

    auto* help = new wxButton(dialog, wxID_HELP, _("&Help"));
    SetTaggedObjectHelp(help, _("Shows help on this dialog."));
    buttons->AddButton(help);
    help->Bind(wxEVT_BUTTON, [dialog, helpTopic](wxCommandEvent&) {
        if (g_customization)
            g_customization->ShowHelp(helpTopic, dialog);
    });
    // Evaluated on each update event, so the button follows a customization installed or removed
    // while the dialog is open.
    help->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(g_customization != nullptr); });
    // Realize arranges the buttons, so it comes after the last AddButton.
    buttons->Realize();
}
