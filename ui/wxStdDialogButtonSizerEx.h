#pragma once

// The bottom button row of the application's dialogs: the toolkit's standard
// button sizer, laid out in our own order (affirmative, No, Cancel, Apply,
// Help, all pushed to the right) rather than the platform's.

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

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
