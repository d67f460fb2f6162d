#pragma once

// What the inspector's checking views list, gathered from one rich-text container of one document:
// the places where chosen formatting is used, misspelt words, the writer's custom-check matches,
// citations and pictures. Each item carries its document, a snippet of its place and the range the
// editor selects when the item is chosen. Nothing here needs a window.

#include "richtextutils/wxRichTextInspectorItems.h"

#include <wx/hashmap.h>
#include <wx/richtext/richtextbuffer.h>

#include <unordered_map>
#include <vector>

class qbCustomChecking;
class qbProject;
class tsDocument;
class wxSpellCheckEngineInterface;

// The document being gathered and how its items are labelled.
struct qbInspectorScope
{
    qbProject* project = nullptr;
    // The project's file name, asked once for all the items of a gathering; asked of the project
    // for each item when empty.
    wxString projectFile;
    tsDocument* document = nullptr;
    int documentId = -1;
    int unit = 0;
    // Each item also shows its document's title.
    bool showDocumentTitles = false;
};

// One line of the formatting view's option list.
struct qbInspectorFormattingOption
{
    enum Kind
    {
        ParagraphStyleName = 1,
        CharacterStyleName = 2,
        ListStyleName = 3,
        BoxStyleName = 4,
        ParagraphFormatting = 5,
        CharacterFormatting = 6,
        DirectCharacterFormatting = 7,
        DirectParagraphFormatting = 8,
        RedundantCharacterFormatting = 9
    };

    wxString name;
    wxString label;
    // For the four style-name kinds: "|"-separated wildcard patterns, case counting.
    wxString styleNames;
    // For the two attribute kinds: what a paragraph or run must carry.
    wxRichTextAttr attributes;
    int kind = 0;
    bool enabled = false;

    // What the option's line in the check list says after its label.
    wxString DescribeValue() const;
};

// The nine options in the order the view lists them, none ticked.
std::vector<qbInspectorFormattingOption> MakeInspectorFormattingOptions();

// The snippet of a found place: the context before (its last contextLength characters), the match in
// bold and the context after (its first contextLength), escaped for HTML.
wxString FormatFindContext(const wxString& before, const wxString& match, const wxString& after,
                           size_t contextLength);

void AddFormattingItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                        const std::vector<qbInspectorFormattingOption>& options,
                        wxRichTextInspectorPaletteList& items);
// What the engine said of each word asked about, kept for one refresh of the list: a book asks
// about the same few thousand words a million times.
using qbSpellingAnswers = std::unordered_map<wxString, bool, wxStringHash, wxStringEqual>;

// ignoredStyles: the ","-separated paragraph style patterns whose words are not checked.
void AddSpellingItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                      wxSpellCheckEngineInterface& engine, const wxString& ignoredStyles,
                      wxRichTextInspectorPaletteList& items, qbSpellingAnswers* answers = nullptr);
void AddCustomCheckItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                         qbCustomChecking& checking, wxRichTextInspectorPaletteList& items);
// format: the "Inspector citation format" with "%FIELD NAME%" and "%VALUE%"; empty for the citation
// text as it stands.
void AddCitationItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                      const wxString& format, wxRichTextInspectorPaletteList& items);
void AddImageItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                   wxRichTextInspectorPaletteList& items);
// The headings: the levels of the project's outline styles when it has any that match, else the
// paragraphs' own outline levels. A heading without text is no item.
void AddOutlineItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                     wxRichTextInspectorPaletteList& items);
void AddFootnoteItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                      wxRichTextInspectorPaletteList& items);
// Every run carrying a link target; a target in the project ("doc:") shows its document's title.
void AddLinkItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                  wxRichTextInspectorPaletteList& items);
void AddTableItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                   wxRichTextInspectorPaletteList& items);
// Text boxes (not tables or cells), index entries, the opening tags of comments and of conditional
// content, print page objects, and runs of paragraphs of one list style.
void AddBoxItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                 wxRichTextInspectorPaletteList& items);
void AddIndexItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                   wxRichTextInspectorPaletteList& items);
void AddCommentItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                     wxRichTextInspectorPaletteList& items);
void AddConditionItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                       wxRichTextInspectorPaletteList& items);
void AddPageItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                  wxRichTextInspectorPaletteList& items);
void AddListItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                  wxRichTextInspectorPaletteList& items);
// Named bookmarks and objects with an "Id", computed fields by their kind's name and HTML element tags
// (not end tags) with their described attributes, notes' contents included.
void AddBookmarkItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                      wxRichTextInspectorPaletteList& items);
void AddFieldItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                   wxRichTextInspectorPaletteList& items);
void AddElementItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                     wxRichTextInspectorPaletteList& items);
