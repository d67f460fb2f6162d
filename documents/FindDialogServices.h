#pragma once

// What the text documents ask of the main window's advanced find dialog, which lies above this
// library: a match inside a content object (a text box, a table cell, a note) is shown in the
// dialog's object editor rather than in the document's own editor. The main window installs its
// implementation while the dialog exists; until then (and in tests that install nothing) there is
// no dialog: nothing is shown in it, and content meant for its object editor goes into the control
// given.

#include "foundation/InstalledServices.h"

class qbRichTextScrap;
class wxRichTextBuffer;
class wxRichTextCtrl;
class wxRichTextStyleSheet;

class qbFindDialogServices : public qbInstalledServices<qbFindDialogServices>
{
public:
    virtual ~qbFindDialogServices() = default;

    // The dialog exists and is shown.
    virtual bool IsFindDialogShown() { return false; }
    // Shows the content object of the document in the object editor (loading it through
    // qbRichTextScrap::LoadContentObject) and selects the object in the document's editor; true when
    // it is shown.
    virtual bool ShowContentObject(qbRichTextScrap*, int) { return false; }
    // The dialog's object editor; none without a dialog.
    virtual wxRichTextCtrl* GetObjectEditor() { return nullptr; }
    // Puts a copy of the content, styled by the sheet (which stays its owner's), into the object
    // editor, which is the control given.
    virtual void SetObjectEditorContent(wxRichTextCtrl* editor, const wxRichTextBuffer& content,
                                        wxRichTextStyleSheet* styleSheet);
};
