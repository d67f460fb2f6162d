#pragma once

#include "richtextutils/RichTextAttributeRecord.h"

#include <wx/arrstr.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

// Automatic styles carry direct formatting on top of a named base style; their names contain "+". These
// passes keep them right while content moves between documents and sheets.

// Finding or making the automatic style for a set of attributes on a base style, by the automatic styles
// helper's rules (wxAutomaticStylesHelper): an equal automatic style of the sheet is reused, else one named
// by describing its differences from the base is added. `created` tells whether a style was added. Null
// without a sheet.
wxRichTextParagraphStyleDefinition*
FindOrCreateAutomaticParagraphStyle(wxRichTextStyleSheet* sheet, const wxRichTextAttr& attributes,
                                    const RichTextAttributeRecord& advanced, const wxString& baseStyle,
                                    bool& created);
wxRichTextParagraphStyleDefinition* FindOrCreateAutomaticParagraphStyle(wxRichTextStyleSheet* sheet,
                                                                        const wxRichTextAttr& attributes,
                                                                        const wxString& baseStyle,
                                                                        bool& created);
wxRichTextCharacterStyleDefinition* FindOrCreateAutomaticCharacterStyle(wxRichTextStyleSheet* sheet,
                                                                        const wxRichTextAttr& attributes,
                                                                        const wxString& baseStyle,
                                                                        bool& created);
wxRichTextBoxStyleDefinition* FindOrCreateAutomaticBoxStyle(wxRichTextStyleSheet* sheet,
                                                            const wxRichTextAttr& attributes,
                                                            const wxString& baseStyle, bool& created);

// Pasting and inserting: the styles the content uses are carried from its own sheet into the target, its
// automatic styles re-found or re-created in the automatic-style sheet (which may be the target itself)
// and the content pointed at them. True when anything was copied, created or renamed.
bool CopyStyleSheetWithAutomaticStyles(const wxRichTextStyleSheet* source,
                                       wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* target,
                                       wxRichTextStyleSheet* automaticSheet);
// The copying half: answers how many styles were copied or created and fills the rename lists.
int CopyUsedStyles(const wxRichTextStyleSheet* source, wxRichTextParagraphLayoutBox* container,
                   wxRichTextStyleSheet* target, wxRichTextStyleSheet* automaticSheet,
                   wxArrayString& paragraphOldNames, wxArrayString& paragraphNewNames,
                   wxArrayString& characterOldNames, wxArrayString& characterNewNames,
                   wxArrayString& boxOldNames, wxArrayString& boxNewNames, wxArrayString& listOldNames,
                   wxArrayString& listNewNames);
// The renaming half: automatic references only; answers how many were renamed.
int ApplyStyleRenames(const wxRichTextStyleSheet* source, wxRichTextParagraphLayoutBox* container,
                      wxRichTextStyleSheet* target, wxRichTextStyleSheet* automaticSheet,
                      const wxArrayString& paragraphOldNames, const wxArrayString& paragraphNewNames,
                      const wxArrayString& characterOldNames, const wxArrayString& characterNewNames,
                      const wxArrayString& boxOldNames, const wxArrayString& boxNewNames,
                      const wxArrayString& listOldNames, const wxArrayString& listNewNames);

// Pasted content: every paragraph and object formatted directly is given a style in the content's sheet,
// on the destination's "Normal" (or "Default") where that exists. False without a content sheet.
bool PrepareContentStyles(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* contentSheet,
                          const wxRichTextStyleSheet* destinationSheet);

// Keeps the named styles the content uses (with their bases) the same in both sheets: missing ones are
// copied into the target; existing ones are overwritten in the target when the source wins, else in the
// source. Answers how many styles were copied.
int SynchroniseUsedNamedStyles(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* source,
                               wxRichTextStyleSheet* target, bool sourceWins);

// Imported automatic paragraph styles whose names begin with "Current" are made again on the base style
// (by default "Normal", else "Standard"); answers how many styles were created.
int RebaseAutomaticParagraphStyles(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* sheet,
                                   const wxString& baseStyle = wxString());

// Removes (and deletes) the paragraph, character and box styles whose names are not among the used ones,
// with automaticOnly only automatic styles; styles of the same names go from the other sheet too. List
// styles are never removed. Answers how many styles left the sheet.
int RemoveUnusedStyles(wxRichTextStyleSheet* sheet, wxRichTextStyleSheet* otherSheet,
                       const wxArrayString& usedParagraphNames, const wxArrayString& usedCharacterNames,
                       const wxArrayString& usedBoxNames, bool automaticOnly);
int RemoveUnusedAutomaticStyles(wxRichTextStyleSheet* sheet, wxRichTextStyleSheet* otherSheet,
                                const wxArrayString& usedParagraphNames,
                                const wxArrayString& usedCharacterNames, const wxArrayString& usedBoxNames);
int RemoveUnusedStylesForContent(wxRichTextStyleSheet* sheet, wxRichTextStyleSheet* otherSheet,
                                 wxRichTextParagraphLayoutBox* container, bool automaticOnly);

// Pushes the character formatting of a paragraph's automatic style down into its text: the paragraph keeps
// only the paragraph formatting (on the style's named base) and its runs take automatic character styles.
// With an attribute mask of -1 or one sharing a bit with the moved formatting, formatting set on the text
// itself wins over what came from the paragraph style. The fast sheet indexes the sheet holding the
// paragraph's styles and is refreshed after styles are made. False when the paragraph's style is not
// automatic, has no named base or holds no character formatting.
class wxRichTextFastStyleSheet;
bool MoveCharacterFormattingToText(wxRichTextParagraph* paragraph, wxRichTextFastStyleSheet& fastSheet,
                                   wxRichTextParagraphLayoutBox* container,
                                   wxRichTextParagraphLayoutBox* layoutBox, long attributeMask);

// False as soon as a paragraph, nested ones included, has no paragraph style name.
bool AllParagraphsHaveStyles(wxRichTextParagraphLayoutBox* container);
