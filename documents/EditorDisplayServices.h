#pragma once

// How the editors show special objects, which the program's settings decide: the field display
// mode ("Misc/FieldDisplayMode") and the editor highlighting switch ("Misc/ShowEditorHighlighting").
// The settings live above this library; the application installs its implementation at start-up.
// Until it does (and in tests that install nothing) the display's own state stands for the
// settings and a change reaches only the open editors.

#include "foundation/InstalledServices.h"

class qbEditorDisplayServices : public qbInstalledServices<qbEditorDisplayServices>
{
public:
    virtual ~qbEditorDisplayServices() = default;

    // 1 and 3 show objects with their properties (verbose), 2 shows only their names (compact).
    virtual int GetFieldDisplayMode() const;
    // The setting changed and put in force: the display mode of the fields, the symbol highlighting
    // applied again to the object templates, every editor drawn anew.
    virtual void SetFieldDisplayMode(int mode);
    virtual bool GetShowEditorHighlighting() const;
};

// Objects are drawn with the current look: every open editor lays out and draws again.
void qbRedrawAllEditors();
