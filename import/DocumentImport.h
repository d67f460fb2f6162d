#pragma once

// One outside file becomes one new book section of the project: an HTML, XHTML or Markdown file
// through the HTML reader, a Word document through its own reader, a plain-text file a paragraph a
// line. A file that cannot be read makes no document at all: the project stays as it was and the
// reason is in the messages.

#include "framework/tsDocument.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class qbLinkResolutionContext;
class qbQuobeProjectData;
class qbTextSectionScrap;
class wxProgressNotifier;
class wxRichTextBuffer;
class wxRichTextFootnote;
class wxRichTextParagraph;

// The notes one import run finds, for the note conversion, and the targets that note references
// name ("file.xhtml#id"), each once.
class qbImportedNotes
{
public:
    qbImportedNotes();
    ~qbImportedNotes();
    qbImportedNotes(const qbImportedNotes&) = delete;
    qbImportedNotes& operator=(const qbImportedNotes&) = delete;

    void AddReferencedTarget(const wxString& target);
    const wxArrayString& GetReferencedTargets() const { return m_referencedTargets; }
    // Takes ownership.
    void AddNote(wxRichTextFootnote* note);
    size_t GetNoteCount() const { return m_notes.size(); }
    void Clear();

private:
    std::vector<std::unique_ptr<wxRichTextFootnote>> m_notes;
    wxArrayString m_referencedTargets;
};

// Where the new document goes: before the given sibling when asked (last without one); otherwise
// after the selected document when it is a child of the parent, else last.
tsDocument* ChooseImportPosition(tsDocument* parent, tsDocument* before, bool useGivenPosition);

// Reads the file first; only a file that was read becomes a document, saved and unloaded. Messages
// of the read (pictures and references left out, refusals) are appended to `messages`, one a line.
// References stay inside the file's folder, or inside referenceRoot when one is given (the unpacked
// book the file is a page of). A non-empty id string becomes the section's "Id" property.
qbTextSectionScrap* ImportHTMLDocument(const wxString& path, tsDocument* parent, const qbQuobeProjectData& importData,
                                       qbImportedNotes* notes, qbLinkResolutionContext* context,
                                       wxProgressNotifier* notifier, tsDocument* before, bool useGivenPosition,
                                       wxString& messages, const wxString& referenceRoot = wxString(),
                                       const wxString& idString = wxString());

// A Word document (DOCX) becomes one section with its styles, lists and formatting. A package that is
// damaged or hostile makes no section; the reason, beginning "Sorry,", is in `messages`.
qbTextSectionScrap* ImportWordDocument(const wxString& path, tsDocument* parent, const qbQuobeProjectData& importData,
                                       wxProgressNotifier* notifier, tsDocument* before, bool useGivenPosition,
                                       wxString& messages);

// Lines become paragraphs with the import settings' styles; bytes that are no text of the project's
// import encoding read as replacement characters.
qbTextSectionScrap* ImportTextDocument(const wxString& path, tsDocument* parent, const qbQuobeProjectData& importData,
                                       wxString& messages);

// One outside document read whole into the buffer, for a new project to cut into sections: HTML,
// XHTML and Markdown through the HTML reader, a Word document through its own, plain text a
// paragraph a line. The buffer's style sheet receives the document's styles. Paragraphs that a page
// break preceded lose the break and are listed in `pageBreaks`, in order, for the splitter. The
// title is the document's own, else the file's name (text: its first line when the settings take
// it from there). False, with the reason beginning "Sorry," in messages, when the file cannot be
// read or is of no kind read here. A Word or OpenDocument text's heading numbering and caption
// sequences go into the record's outline styles and sequence definitions, for the new project.
bool ReadDocumentForNewProject(const wxString& path, qbQuobeProjectData& importData, wxRichTextBuffer& buffer,
                               std::vector<wxRichTextParagraph*>& pageBreaks, wxString& title, wxString& messages);

// The files an import reads at most.
constexpr size_t kMaxImportedTextBytes = 64 * 1024 * 1024;

// A text file's lines as every import of plain text reads them: its bytes (refused above the import
// limit) in the encoding, a byte order mark deciding over it and dropped, bytes that make no sense
// there as U+FFFD; each line without its carriage return. After a final line break comes one more,
// empty, line. False, with the reason beginning "Sorry," in messages, when the file cannot be read.
bool ReadTextFileLines(const wxString& path, const wxString& encoding, wxArrayString& lines, wxString& messages);
