#pragma once

// What one load of HTML into rich text keeps while it runs: the context shared by every container of
// the load, and the state of one container being filled (the buffer, a box, a table cell, a caption).

#include "formats/wxSimpleHtmlParser.h"
#include "richtextutils/wxAutomaticStylesHelper.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/html/htmlpars.h>
#include <wx/richtext/richtextbuffer.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

class wxRichTextHTMLImportContext
{
public:
    wxRichTextHTMLImportContext() : m_automaticStyles(static_cast<wxRichTextParagraphLayoutBox*>(nullptr)) {}

    wxAutomaticStylesHelper m_automaticStyles;
    // What the buffer's sheet held before the read: set aside while the document's styles are read
    // into the emptied sheet, and merged back after.
    const wxRichTextStyleSheet* m_earlierStyles = nullptr;
    wxString m_firstParagraphStyle;
    wxString m_normalParagraphStyle;
    // The style every plain paragraph gets: the normal style, "Normal" without one, "p" when styles
    // come from the document's CSS.
    wxString m_paragraphStyle;
    // Named entities whose text replaces the character the entity parser gives.
    wxArrayString m_entityNames;
    wxArrayString m_entityValues;
    wxHtmlEntitiesParser m_entityParser;
    wxSimpleHtmlParser m_document;
    // The closing tag of every opening tag that has one, by their pairing numbers, found once for the
    // whole document: the table and note readers ask it of tokens again and again.
    std::map<wxSimpleHtmlTag*, wxSimpleHtmlTag*> m_closingTags;
    wxSimpleHtmlTag* ClosingTag(wxSimpleHtmlTag* open) const
    {
        const auto found = m_closingTags.find(open);
        return found == m_closingTags.end() ? nullptr : found->second;
    }
    // Element markers made so far; past the limit elements are read without them.
    size_t m_elementMarkers = 0;
    // Closing tags of elements read without markers.
    std::set<wxSimpleHtmlTag*> m_unmarkedElements;
    // Boxes and table cells being filled, one inside the other: past a limit the next one's content
    // joins the container it is in, so that no input nests the reader's calls without end.
    int m_containerDepth = 0;
    // What element style resolution gave for each combination of what it reads (see
    // ResolveElementStyle): most elements of a document repeat one of a few, and resolving walks
    // rules and style sheets.
    struct ResolvedStyle
    {
        bool resolved = false;
        wxString styleName;
        wxRichTextProperties properties;
    };
    std::map<wxString, ResolvedStyle> m_resolvedStyles;
    // The automatic character style found for each set of attributes (in their stored form): the
    // finder walks the whole sheet every time, and inline elements ask it at every level.
    std::map<wxString, wxString> m_automaticCharacterStyles;
    // The notes found in the document, by the ids that references point at (see HTMLImportNotes.h).
    std::map<wxString, size_t> m_noteIds;
    std::vector<std::unique_ptr<wxRichTextParagraphLayoutBox>> m_notes;
    // Beside each note, where its aside asked it to stand (the footnote's note mode).
    std::vector<int> m_noteModes;
    std::vector<wxSimpleHtmlTag*> m_noteStarts;
    // Tokens that open a part of the document consumed elsewhere (a note's body), with where it ends.
    std::map<wxSimpleHtmlTag*, wxSimpleHtmlTag*> m_skipRanges;
};

class wxRichTextHTMLImportState
{
public:
    wxRichTextHTMLImportState() = default;
    wxRichTextHTMLImportState(const wxRichTextHTMLImportState&) = delete;
    wxRichTextHTMLImportState& operator=(const wxRichTextHTMLImportState&) = delete;
    // Not the pending paragraph: whoever ends a container flushes or deletes it.
    ~wxRichTextHTMLImportState() = default;

    int m_listLevel = -1;
    wxArrayInt m_itemCounts;
    wxArrayInt m_paragraphCounts;
    wxArrayString m_listTags;
    wxArrayString m_listStyles;
    wxString m_text;
    wxRichTextParagraph* m_pendingParagraph = nullptr;
    wxArrayString m_pendingBookmarks;
    int m_depth = 0;
    // The character-style stack, top first.
    std::vector<wxRichTextAttr> m_characterAttributes;
    wxArrayString m_characterStyleNames;
    // Levels pushed past the stack's limit, popped again before anything real is.
    int m_ignoredCharacterLevels = 0;
    wxArrayString m_elementStack;
    bool m_ignoreText = false;
};
