#pragma once

#include <wx/arrstr.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <vector>

// Bringing the styles of one sheet (the source) into another (the target). Names compare exactly; a name
// with "+" is an automatic style's.

// Copies the source styles the target lacks (paragraph, list, box, then character styles); with overwrite,
// existing target styles take the source's definition. With replaceNamed the target's named styles are
// removed first, so only its automatic styles survive beside the source's. False when a sheet is null.
bool MergeStyleSheets(const wxRichTextStyleSheet* source, wxRichTextStyleSheet* target, bool overwrite,
                      bool automaticOnly, bool replaceNamed);
// The target ends up with all of the source's styles plus its own automatic styles the source lacks.
bool ReplaceStyleSheet(const wxRichTextStyleSheet* source, wxRichTextStyleSheet* target);
bool MergeStyleSheetsFiltered(const wxRichTextStyleSheet* source, wxRichTextStyleSheet* target,
                              bool overwrite, bool takeAutomatic, bool takeNamed);

// The renaming merge: a source style never overwrites a different target style of its name. An equal
// target style serves instead; otherwise the style is added under a numbered name (Heading_1, Heading_2...)
// or, with reuseNumbered, an equal numbered target style is used. Every rename is appended to the pair of
// lists of its kind (old name at the same index as the new one) so that content can follow. Automatic mode
// takes only automatic styles, named mode only named ones; in named mode styles added by the merge have
// their base and next style names moved to the renamed styles. Both sheets must be valid.
bool MergeStyleSheetsWithRenaming(wxRichTextStyleSheet* target, const wxRichTextStyleSheet* source,
                                  wxArrayString& paragraphOldNames, wxArrayString& paragraphNewNames,
                                  wxArrayString& characterOldNames, wxArrayString& characterNewNames,
                                  wxArrayString& boxOldNames, wxArrayString& boxNewNames,
                                  wxArrayString& listOldNames, wxArrayString& listNewNames,
                                  bool automaticMode, bool reuseNumbered);
// The renaming merge followed by renaming the references of the content written against the source.
bool MergeStyleSheetIntoBuffer(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* target,
                               const wxRichTextStyleSheet* source, bool automaticMode, bool reuseNumbered);
bool MergeStyleSheetIntoBuffers(const std::vector<wxRichTextParagraphLayoutBox*>& containers,
                                wxRichTextStyleSheet* target, const wxRichTextStyleSheet* source,
                                bool automaticMode, bool reuseNumbered);

// Makes the target definition a copy of the source one: name, base style, attributes, description,
// properties, and the next style or the ten list levels where the classes have them.
void CopyStyleDefinition(wxRichTextStyleDefinition* target, const wxRichTextStyleDefinition* source);
