/*
 * Answers a request for a symbol with the modal wxWidgets picker, as the default body of a virtual
 * method.
 */
#include "richtextutils/SymbolPickerServices.h"

#include <wx/intl.h>
#include <wx/richtext/richtextsymboldlg.h>

bool qbSymbolPickerServices::ChooseSymbol(wxWindow* parent, const wxString& initial, const wxString& fontName,
                                          const wxString& normalTextFont, wxString& symbol,
                                          wxString& chosenFont)
{
    wxSymbolPickerDialog dialog(initial, fontName, normalTextFont, parent, wxID_ANY, _("Symbols"),
                                wxDefaultPosition, wxSize(400, 300),
                                wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    // OK alone is not enough, as the dialog may hold no selection; the outputs are assigned only
    // past this test.
    if (dialog.ShowModal() != wxID_OK || !dialog.HasSelection())
        return false;
    symbol = dialog.GetSymbol();
    chosenFont = dialog.GetFontName();
    return true;
}
