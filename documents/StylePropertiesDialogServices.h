#pragma once

// The style properties dialog, in which a new style is named, belongs to the project properties
// dialog above this library. The application installs it at start-up; until then (and in tests that
// install nothing) there is no dialog, and nothing is asked or made.

#include "foundation/InstalledServices.h"

#include <wx/string.h>

class qbStylePropertiesData;
class wxWindow;

class qbStylePropertiesDialogServices : public qbInstalledServices<qbStylePropertiesDialogServices>
{
public:
    virtual ~qbStylePropertiesDialogServices() = default;

    // Shows the dialog modally over a copy of the record, titled, over the parent's top-level
    // window. True after OK, when the record holds the user's values (the copy-from choice
    // included); false otherwise, with the record unchanged.
    virtual bool AskStyleProperties(qbStylePropertiesData&, const wxString&, wxWindow*) { return false; }
};
