#pragma once

// The project-wide style data that the editor's Edit Styles commands change: the outline style,
// the caption sequences and the page styles. Each works on a copy handed to a dialog (or, in
// tests, to any asker); the project changes only after OK, only when the copy differs, and then as
// one undoable step of the project's settings.

#include "foundation/InstalledServices.h"

#include <wx/arrstr.h>

#include <functional>

class qbProject;
class tsDocument;
class wxRichTextLinkStyles;
class wxRichTextOutlineStyle;
class wxRichTextOutlineStyleList;
class wxRichTextSequenceDefinitionList;
class wxRichTextStyleSheet;
class wxWindow;

// Shows the copy; true after OK, with the copy as the user left it. The sheet may be null.
using qbOutlineStyleAsker =
    std::function<bool(wxRichTextOutlineStyle&, const wxRichTextStyleSheet*, bool readOnly)>;
using qbSequencesAsker =
    std::function<bool(wxRichTextSequenceDefinitionList&, const wxArrayString& paragraphStyles,
                       const wxArrayString& boxStyles, bool readOnly)>;

// The link styles dialog's copy, with the title of the book section it was opened for and that
// section's default link style (in and out); without a section the title is empty and the
// section's link style is not offered.
using qbLinkStylesAsker =
    std::function<bool(wxRichTextLinkStyles&, const wxRichTextStyleSheet*, const wxString& sectionTitle,
                       wxString& sectionLinkStyle, bool readOnly)>;

// The project's outline style is the first of its list; a project without one gets it only when
// the user changed the default one offered. True when the project changed.
bool EditProjectOutlineStyle(qbProject& project, const qbOutlineStyleAsker& ask);
// The same on any outline style list (a working copy of the project's settings): its first style,
// or a new "Outline" with the default levels, shown; true when OK changed the list.
bool EditOutlineStyleList(wxRichTextOutlineStyleList& styles, const wxRichTextStyleSheet* sheet, bool readOnly,
                          const qbOutlineStyleAsker& ask);
bool EditProjectSequences(qbProject& project, const qbSequencesAsker& ask);
// A document with section properties (a book section; may be null) takes the default link style
// chosen for it, in the same undo step.
bool EditProjectLinkStyles(qbProject& project, tsDocument* document, const qbLinkStylesAsker& ask);

// The dialogs themselves, over the parent.
qbOutlineStyleAsker OutlineStyleDialogAsker(wxWindow* parent);
// With a sequence name, the dialog shows that definition first and, after OK, gives the one shown.
qbSequencesAsker SequencesDialogAsker(wxWindow* parent, wxString* sequenceName = nullptr);
qbLinkStylesAsker LinkStylesDialogAsker(wxWindow* parent);

// The page style management dialog belongs to the print layout code above this library, which
// installs it at start-up; until then there is nothing to show.
class qbPageStyleEditingServices : public qbInstalledServices<qbPageStyleEditingServices>
{
public:
    virtual ~qbPageStyleEditingServices() = default;

    virtual bool IsAvailable() const { return false; }

    // The project's page styles and its configurations' page sizes in the dialog; true when OK
    // changed them (one undo step).
    virtual bool EditPageStyles(qbProject&, wxWindow*) { return false; }
};
