#pragma once

// Links and bookmarks on a run of text: the URL attribute holds a link text (target, then "bookmark:",
// "epubtype:", "linkstyle:" and "charstyle:" parts), and the link's look comes from a character style.
// Ranges are in selection form: the end is one past the last position.

#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

class wxRichTextCtrl;
class wxRichTextStyleSheet;

// The style a link dialog starts with for text of these attributes: the link's own "charstyle:", the
// text's named character style, a style whose formatting the text has exactly, else (with offerDefault)
// "URL", "Internet link" or "Link"; "(none)" when nothing fits. With alwaysUse the remembered choice
// wins, "(none)" when that style is gone.
wxString ChooseLinkStyleName(const wxRichTextAttr& attributes, const wxString& rememberedName,
                             wxRichTextStyleSheet* sheet, bool alwaysUse, bool offerDefault);
// Sets the link, with its style, on the range as one undo step. "(none)" clears the range's character
// formatting; "(existing)" keeps it.
bool ApplyLinkToRange(wxRichTextCtrl* ctrl, const wxRichTextRange& range, const wxString& url,
                      const wxString& styleName);
// Takes the link and the link style's formatting off the range as one undo step, keeping a bookmark.
bool RemoveLinkFromRange(wxRichTextCtrl* ctrl, const wxRichTextRange& range);

// Link targets of copied text made usable in an HTML page of their own: spaces escaped, "www." given
// "http://", a doubled "http://" dropped, and a link into a document of the project made a link to the
// bookmark it names ("#" and the bookmark as an HTML identifier). Text boxes and tables included.
void PrepareLinksForHTML(wxRichTextParagraphLayoutBox* container);

// The name a new bookmark over the selected text is offered: lower case, "_" before a name that does not
// start with a letter, made a safe identifier.
wxString SuggestBookmarkName(const wxString& selectedText);
// Letters, digits, "-" and "_" only, and not empty; otherwise the message names the first other character.
bool IsValidBookmarkName(const wxString& name, wxString& message);

// Where the link dialog's last choices are kept: the application installs its settings' fields at
// start-up (null puts back values kept for the session only).
void SetLinkStyleSettings(wxString* currentStyleName, bool* alwaysUseStyle);
wxString& CurrentLinkStyleName();
bool& AlwaysUseLinkStyle();

// The bookmark selector's settings, installed by the application like the link style's: the match
// strength (0 high, 1 medium, 2 low), whether bookmarks show their context, the page shown last, and
// whether a new link's selected text is searched for.
void SetLinkDialogSettings(int* matchStrength, bool* showContext, int* page, bool* searchForSelection);
int& LinkDialogMatchStrength();
bool& LinkDialogShowContext();
int& LinkDialogPage();
bool& LinkDialogSearchForSelection();
// The advanced setting "Suggest new bookmark names": the new bookmark dialog offers a name made from the
// selected text. On until the settings say otherwise.
void SetSuggestNewBookmarkNames(bool suggest);
bool GetSuggestNewBookmarkNames();
