#pragma once

// The bottom button row of the application's dialogs: the toolkit's standard
// button sizer, laid out in our own order (affirmative, No, Cancel, Apply,
// Help, all pushed to the right) rather than the platform's.

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

#include <functional>

class wxStdDialogButtonSizerEx : public wxStdDialogButtonSizer
{
public:
    wxStdDialogButtonSizerEx() = default;
    ~wxStdDialogButtonSizerEx() override = default;

    // Hides the base's platform layout on purpose: callers call it through a
    // wxStdDialogButtonSizerEx pointer, once, after the last AddButton.
    void Realize();

private:
    wxDECLARE_CLASS(wxStdDialogButtonSizerEx);
    wxDECLARE_NO_COPY_CLASS(wxStdDialogButtonSizerEx);
};

// A realized row whose buttons are children of the dialog, made from the
// message-box style bits wxOK, wxCANCEL, wxYES, wxNO, wxHELP and wxNO_DEFAULT.
// The caller adds the row to the dialog's layout.
wxStdDialogButtonSizerEx* wxCreateStdDialogButtonSizerEx(wxDialog* dialog, int flags);

// The OK, Cancel and Help row that closes most property dialogs, OK the default. Each button is
// handed to describe with its help text, so the dialog gives it help and a tip its own way; only
// what Cancel does differs between dialogs. The caller adds the row to the dialog's layout.
wxStdDialogButtonSizerEx*
wxMakeOkCancelHelpRow(wxWindow* parent, const wxString& cancelHelp,
                      const std::function<void(wxWindow*, const wxString&)>& describe);
