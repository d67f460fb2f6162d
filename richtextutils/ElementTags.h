#pragma once

// Operations on the tag pairs placed in text (element start and end objects, and the "marker" spans of
// the speech front end) that the importers, the editor and the book generators share.

#include <wx/string.h>

class wxRichTextCtrl;
class wxRichTextObject;
class wxRichTextParagraph;
class wxRichTextParagraphLayoutBox;

// A child of the paragraph is an element object of the tag that starts (start set) or ends it.
bool ParagraphHasElementTag(wxRichTextParagraph* paragraph, const wxString& tag, bool start);
// The same over the container's inline objects, text boxes and tables not looked into.
bool ContainerHasElementTag(wxRichTextParagraphLayoutBox* container, const wxString& tag, bool start);
// Appends what lies strictly between the two objects to the destination as paragraphs, blank ones left
// out. False, changing nothing, when the objects do not sit in paragraphs of one container.
bool CopyElementContent(wxRichTextObject* from, wxRichTextObject* to, wxRichTextParagraphLayoutBox* destination);
// Deletes both objects and everything between them (not undoably); paragraphs left empty go, and with
// removeBlank those left blank too. False, changing nothing, on the same conditions.
bool DeleteElementWithContent(wxRichTextObject* from, wxRichTextObject* to, bool removeBlank);
// Copies the control's selection (without one, the text from the caret on) into the destination, leaving
// out end tags whose start was not copied and starts of tags that need an end whose end was not. The
// control is not changed.
bool CopySelectionWithBalancedTags(wxRichTextCtrl* control, wxRichTextParagraphLayoutBox* destination);
// Wraps every sentence of the control's buffer, text boxes and cells included, in a marker span whose "Id"
// is the prefix and a number counted from 1; each box that got spans is one undo step. The caret and
// selection stay on their text. False without the element kind.
bool AddMarkerSpans(wxRichTextCtrl* control, const wxString& prefix);
// Takes every marker object out of the container (not undoably) and answers how many went. With a control,
// its caret and selection stay on the same text.
int RemoveMarkers(wxRichTextParagraphLayoutBox* container, wxRichTextCtrl* control);
