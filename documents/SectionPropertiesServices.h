#pragma once

// What the book section properties dialog asks of the libraries above this one: another project
// file opened read-only, to choose the section a section includes, and a preview of one section
// built alone. The import library installs them at start-up; until then (and in tests that install
// nothing) no other project can be opened and nothing is previewed.

#include "foundation/InstalledServices.h"

#include <wx/string.h>

#include <memory>

class qbBuildConfiguration;
class qbProject;
class tsDocument;
class wxWindow;

class qbSectionPropertiesServices : public qbInstalledServices<qbSectionPropertiesServices>
{
public:
    virtual ~qbSectionPropertiesServices() = default;

    // The project of that file, read-only and never one of the user's open projects; it is closed
    // when the last handle goes. None when the file cannot be read as a project.
    virtual std::shared_ptr<qbProject> OpenProjectReadOnly(const wxString&) { return nullptr; }
    // Builds the document alone as HTML with the configuration and shows the page; false when
    // nothing was shown.
    virtual bool PreviewDocument(qbProject&, tsDocument*, qbBuildConfiguration*, wxWindow*) { return false; }
};
