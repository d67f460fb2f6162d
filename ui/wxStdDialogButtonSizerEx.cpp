/*
 * Lays out dialog buttons in one fixed order and builds two ready-made rows. The factory functions
 * create buttons with standard ids and pass them to AddButton, which files them by id into the
 * base class's slots. Realize then walks those slots and fills the sizer, so the order of creation
 * does not decide a button's place.
 */
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/intl.h>

wxIMPLEMENT_CLASS(wxStdDialogButtonSizerEx, wxStdDialogButtonSizer);

namespace {

// Horizontal dialog units around every button of the row.
int s_buttonSpacing = 3;

// Horizontal dialog units in pixels of the window's own font. The toolkit's
// ConvertDialogToPixels measures with the top-level window's font whatever the
// control uses, which would give a button with a larger font the same gap.
int HorizontalDialogUnitsForOwnFont(wxWindow* window, int units)
{
    wxCoord width = 0;
    wxCoord height = 0;
    // With 52 letters, width / 26 is twice the average letter width, so adding 1 and halving
    // rounds it. A width of 390 gives 15, then a base of 8, and 3 units become 3 * 8 / 4 = 6
    // pixels.
    window->GetTextExtent(wxT("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), &width, &height);
    // The average letter width, rounded, as the toolkit computes its dialog unit base.
    const int base = (width / 26 + 1) / 2;
    return wxMulDivInt32(units, base, 4);
}

} // namespace

void wxStdDialogButtonSizerEx::Realize()
{
    // The one item with a proportion above 0 takes up the spare width.
    Add(0, 0, 1, wxEXPAND, 0);

    wxButton* const slots[] = {m_buttonAffirmative, m_buttonNegative, m_buttonCancel, m_buttonApply,
                               m_buttonHelp};
    wxButton* previous = nullptr;
    for (wxButton* button : slots) {
        if (!button)
            continue;
        const int border = HorizontalDialogUnitsForOwnFont(button, s_buttonSpacing);
        Add(button, 0, wxALIGN_CENTRE | wxALL, border);
        // Tab order would otherwise follow creation order, which can differ from the row: the
        // function below creates Cancel before No.
        if (previous)
            button->MoveAfterInTabOrder(previous);
        previous = button;
    }
}

wxStdDialogButtonSizerEx* wxCreateStdDialogButtonSizerEx(wxDialog* dialog, int flags)
{
    auto* row = new wxStdDialogButtonSizerEx;

    auto makeButton = [&](wxWindowID id, const wxString& label) {
        auto* button = new wxButton(dialog, id, label, wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, wxT("button"));
        row->AddButton(button);
        return button;
    };

    wxButton* ok = (flags & wxOK) ? makeButton(wxID_OK, wxEmptyString) : nullptr;
    if (flags & wxCANCEL)
        makeButton(wxID_CANCEL, _("&Cancel"));
    wxButton* yes = (flags & wxYES) ? makeButton(wxID_YES, wxEmptyString) : nullptr;
    wxButton* no = (flags & wxNO) ? makeButton(wxID_NO, wxEmptyString) : nullptr;
    if (flags & wxHELP)
        makeButton(wxID_HELP, wxEmptyString);

    // Stays null when wxNO_DEFAULT comes without wxNO, and then neither default nor focus is set.
    wxButton* defaultButton = nullptr;
    if (flags & wxNO_DEFAULT)
        defaultButton = no;
    else
        defaultButton = ok ? ok : yes;
    if (defaultButton) {
        defaultButton->SetDefault();
        defaultButton->SetFocus();
    }

    // The affirmative button validates and transfers the dialog's data before closing it. A dialog
    // assumes wxID_OK, so Yes has to be named.
    if (flags & wxOK)
        dialog->SetAffirmativeId(wxID_OK);
    else if (flags & wxYES)
        dialog->SetAffirmativeId(wxID_YES);

    row->Realize();
    return row;
}

wxStdDialogButtonSizerEx*
wxMakeOkCancelHelpRow(wxWindow* parent, const wxString& cancelHelp,
                      const std::function<void(wxWindow*, const wxString&)>& describe)
{
    auto* row = new wxStdDialogButtonSizerEx;
    auto* ok = new wxButton(parent, wxID_OK, _("OK"));
    ok->SetDefault();
    describe(ok, _("Confirms your changes."));
    row->AddButton(ok);
    auto* cancel = new wxButton(parent, wxID_CANCEL, _("Cancel"));
    describe(cancel, cancelHelp);
    row->AddButton(cancel);
    auto* helpButton = new wxButton(parent, wxID_HELP, _("&Help"));
    describe(helpButton, _("Shows help on this dialog."));
    row->AddButton(helpButton);
    row->Realize();
    return row;
}
