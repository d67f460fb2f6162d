#pragma once

// Editing and deleting single styles of a style sheet, as the style pages and palettes offer them.
// Kinds are numbered as FindStyleDefinition numbers them: 1 character, 2 paragraph, 3 list, 4 box.

#include <wx/string.h>

class qbProject;
class tsProject;
class wxClassInfo;
class wxRichTextAttr;
class wxRichTextStyleDefinition;
class wxVListBox;
class wxRichTextStyleSheet;
class wxWindow;

// The kind of a definition class (a paragraph style's class for a list style counts as list); 0 for
// none.
int StyleKindOfClass(const wxClassInfo* styleClass);

// Shows the formatting dialog for the style of that name and class in the sheet (or a sheet chained
// after it) with the pages of its kind. True when the user confirmed and the project is not
// read-only; the definition is then changed in place, its name included.
bool EditStyleDefinition(const wxString& name, const wxClassInfo* styleClass, wxRichTextStyleSheet* sheet,
                         tsProject* project, wxWindow* parent, bool showHtmlPage, bool pageValue = true);
// The same, with the HTML page's value following whether it is shown.
bool EditStyleDefinitionByName(const wxString& name, const wxClassInfo* styleClass, wxRichTextStyleSheet* sheet,
                               tsProject* project, wxWindow* parent, bool showHtmlPage);

// Asks for the name, description and starting point of a new style of the kind (1 character,
// 2 paragraph, 3 list, 4 box), then for its formatting, and adds it to the sheet. Every "+" of the
// name becomes "And"; a name that a style of the kind already has is refused. The initial attributes
// (may be null) are the formatting of a character or paragraph style that copies no other. The new
// definition, now the sheet's; null when cancelled or refused, and at once for a read-only project.
wxRichTextStyleDefinition* CreateNewStyle(int kind, wxRichTextStyleSheet* sheet, wxWindow* parent,
                                          bool showHtmlPage, const wxRichTextAttr* initialAttributes = nullptr,
                                          tsProject* project = nullptr);

// Asks "Delete style %s?" and, on Yes, removes the style from the sheet and deletes it; the list box
// (may be null) is emptied first, since its rows point at the sheet's styles. False on No or when
// the sheet has no such style.
bool ConfirmAndDeleteStyle(const wxString& name, const wxClassInfo* styleClass, wxRichTextStyleSheet* sheet,
                           wxWindow* parent, wxVListBox* listBox);

// Styles of the same kind as the style in the sheet that are based on the old name, or go on to it
// after Return, name the new one instead; the number changed.
int RenameStyleReferences(wxRichTextStyleSheet* sheet, const wxRichTextStyleDefinition* style,
                          const wxString& oldName, const wxString& newName);

// A style already renamed in the sheet, followed everywhere: the sheet's references, the project's
// shortcut for it and the text of every book section (not in a read-only project). The number of
// references and uses changed.
int RenameStyleThroughBook(wxRichTextStyleSheet* sheet, qbProject* project, const wxRichTextStyleDefinition* style,
                           const wxString& oldName, const wxString& newName);
