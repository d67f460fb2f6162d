#pragma once

// How the editor's Insert Symbol command and the find dialog ask the writer for one character. The
// application installs its picker, which also offers the favourite symbols of its shortcut table;
// without it the toolkit's picker answers.

#include "foundation/InstalledServices.h"

#include <wx/string.h>

class wxWindow;

class qbSymbolPickerServices : public qbInstalledServices<qbSymbolPickerServices>
{
public:
    virtual ~qbSymbolPickerServices() = default;

    // Opens the picker on the initial symbol and face (empty: the normal text, drawn in
    // `normalTextFont`). True, with the chosen symbol and the face it came from, when the user
    // chose one; false, and both untouched, otherwise.
    virtual bool ChooseSymbol(wxWindow* parent, const wxString& initial, const wxString& fontName,
                              const wxString& normalTextFont, wxString& symbol, wxString& chosenFont);
};
