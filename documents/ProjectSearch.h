#pragma once

// Find and replace beyond one paragraph: every match of the criteria in a section's text, its table
// cells, text boxes and notes, in chosen documents or in the whole project, each with its place;
// the next match from the caret across the project; and Replace All in an editor as one undo step.

#include <wx/arrstr.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

#include <functional>
#include <utility>
#include <vector>

class qbRichTextScrap;
class tsDocument;
class wxRichTextAdvancedFindPreset;
class wxRichTextCtrl;

// One match and where it is. Boxes are the text unit's text boxes in document order: the unit's
// main text is 0, then each text box and table cell as met. A match inside the content of a note
// (or another object with content) has the note's index among the unit's content objects and its
// position in the note's own text.
struct qbFindMatch
{
    int documentId = -1;
    wxString documentTitle;
    int unit = 0;
    int object = -1;
    int box = 0;
    long start = 0;
    long length = 0;
    wxString text;
    // The paragraph's text around the match, for a list of results.
    wxString snippet;
    // The sub-matches of an expression, the whole match first; what "$1" and the like take.
    wxArrayString captures;

    qbFindMatch() = default;
    qbFindMatch(const qbFindMatch&) = default;
    qbFindMatch& operator=(const qbFindMatch&) = default;
    // The toolkit's strings and arrays have no moves of their own: without these a list of many
    // matches would copy every string each time it grows.
    qbFindMatch(qbFindMatch&& other) noexcept { Swap(other); }
    qbFindMatch& operator=(qbFindMatch&& other) noexcept
    {
        if (this != &other) {
            qbFindMatch taken;
            taken.Swap(other);
            Swap(taken);
        }
        return *this;
    }

    bool InNote() const { return object != -1; }

private:
    void Swap(qbFindMatch& other) noexcept
    {
        std::swap(documentId, other.documentId);
        documentTitle.swap(other.documentTitle);
        std::swap(unit, other.unit);
        std::swap(object, other.object);
        std::swap(box, other.box);
        std::swap(start, other.start);
        std::swap(length, other.length);
        text.swap(other.text);
        snippet.swap(other.snippet);
        captures.swap(other.captures);
    }
};

// Answers true when an exception keeps the match (the paragraph's matcher text and the matched text)
// from being reported or replaced.
using qbFindExceptionTest = std::function<bool(const wxString& paragraphText, const wxString& found)>;

// The criteria must have been prepared (UpdateFlags). With a range, only the container's own matches
// inside it count (the selection), boxes and notes aside. Without `withNotes` the notes are not read:
// their text is stored apart and read only to be searched.
void CollectMatches(wxRichTextParagraphLayoutBox* container, wxRichTextAdvancedFindPreset& preset,
                    std::vector<qbFindMatch>& matches, const wxRichTextRange* within = nullptr,
                    const qbFindExceptionTest& skip = {}, bool withNotes = true);

// The text box of the given index (see qbFindMatch), or null.
wxRichTextParagraphLayoutBox* TextBoxAt(wxRichTextParagraphLayoutBox* container, int box);

// The rich-text documents among the roots and below them, in tree order, each once.
std::vector<qbRichTextScrap*> RichTextDocumentsUnder(const std::vector<tsDocument*>& roots);

// Called with the documents searched so far and their number; false stops the search.
using qbFindProgress = std::function<bool(size_t done, size_t total)>;

// Every match in every text unit of the documents (their live text while an editor shows them).
// False when the progress stopped it; the matches found until then are kept.
bool FindAllInDocuments(const std::vector<qbRichTextScrap*>& documents, wxRichTextAdvancedFindPreset& preset,
                        std::vector<qbFindMatch>& matches, const qbFindProgress& progress = {},
                        const qbFindExceptionTest& skip = {});

// The first match after the position in the document's main text, its boxes in order, then
// (wrapping) from the document's start up to the position. False when there is none.
bool FindNextInContainer(wxRichTextParagraphLayoutBox* container, wxRichTextAdvancedFindPreset& preset,
                         int fromBox, long fromPosition, qbFindMatch& match, bool wrap,
                         const qbFindExceptionTest& skip = {});

// Replaces every match in the editor's text (inside the range only, when given), its text boxes and
// table cells, and (without a range) in the text of its notes, as one undo step. Answers the number
// of matches replaced; -1 when the editor is not one of the program's text editors.
int ReplaceAllInControl(qbRichTextScrap* document, wxRichTextCtrl* ctrl, wxRichTextAdvancedFindPreset& preset,
                        const wxRichTextRange* within = nullptr, const qbFindExceptionTest& skip = {});
