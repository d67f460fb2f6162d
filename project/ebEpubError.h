#pragma once

// One build message and the lists a build collects them in. Messages come from the program's own
// checks, the Epub validator, the Kindle converter and the user's custom checks; each may point to
// a place in a project document, or to a file and line inside the built book.

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/object.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class ebEpubError : public wxObject
{
public:
    // Severities.
    enum
    {
        Error = 1,
        Warning = 2,
        Tip = 3,
        Custom = 4
    };
    // Sources.
    enum
    {
        SourceEpubCheck = 1,
        SourceKindleGen = 2,
        SourceProgram = 3,
        SourceCustom = 4
    };

    ebEpubError() = default;
    ebEpubError(int severity, const wxString& text) : m_text(text), m_severity(severity) {}
    ebEpubError(const ebEpubError& other) : wxObject() { Copy(other); }
    ebEpubError& operator=(const ebEpubError& other)
    {
        Copy(other);
        return *this;
    }

    // Every field, the links one by one.
    void Copy(const ebEpubError& other);

    int GetSeverity() const { return m_severity; }
    void SetSeverity(int severity) { m_severity = severity; }
    int GetSource() const { return m_source; }
    void SetSource(int source) { m_source = source; }
    // The message as shown, with its prefix once FormatPrefix has run.
    const wxString& GetText() const { return m_text; }
    void SetText(const wxString& text) { m_text = text; }
    // The shown text and the same in the program's source language, when they differ.
    void SetText(const wxString& text, const wxString& untranslated)
    {
        m_text = text;
        m_untranslatedText = untranslated;
    }
    const wxString& GetUntranslatedText() const { return m_untranslatedText; }
    // The producer's own advice; empty when the hint tables are to supply it.
    const wxString& GetTip() const { return m_tip; }
    void SetTip(const wxString& tip) { m_tip = tip; }
    // Action links shown with the message, each an HTML link.
    const wxArrayString& GetLinks() const { return m_links; }
    void AddLink(const wxString& link) { m_links.Add(link); }
    // For validator messages, the file inside the book.
    const wxString& GetFile() const { return m_file; }
    void SetFile(const wxString& file) { m_file = file; }
    const wxString& GetExtraText() const { return m_extraText; }
    void SetExtraText(const wxString& text) { m_extraText = text; }
    // Texts of custom-check messages: the target text is what was found at the message's place.
    const wxString& GetCustomText1() const { return m_customText1; }
    void SetCustomText1(const wxString& text) { m_customText1 = text; }
    const wxString& GetTargetText() const { return m_targetText; }
    void SetTargetText(const wxString& text) { m_targetText = text; }
    const wxString& GetCustomText2() const { return m_customText2; }
    void SetCustomText2(const wxString& text) { m_customText2 = text; }
    // The text at the message's place no longer equals the target text.
    bool IsOutOfDate() const { return m_outOfDate; }
    void SetOutOfDate(bool outOfDate) { m_outOfDate = outOfDate; }
    // Validator messages: the line in the file (-1: none); program messages: the paragraph index.
    int GetPosition() const { return m_position; }
    void SetPosition(int position) { m_position = position; }
    // The character range within the paragraph; -1 when it is the whole paragraph. The end is
    // the last character's offset.
    long GetStart() const { return m_start; }
    long GetEnd() const { return m_start < 0 || m_length < 0 ? -1 : m_start + m_length - 1; }
    int GetLength() const { return m_length; }
    void SetRange(long start, long end)
    {
        m_start = static_cast<int>(start);
        m_length = start < 0 || end < start ? -1 : static_cast<int>(end - start + 1);
    }
    void SetStartAndLength(int start, int length)
    {
        m_start = start;
        m_length = length;
    }
    const wxString& GetObjectName() const { return m_objectName; }
    void SetObjectName(const wxString& name) { m_objectName = name; }
    // The project document the message points to; -1 for none.
    int GetDocumentId() const { return m_documentId; }
    void SetDocumentId(int id) { m_documentId = id; }
    // Program messages about a buffer joined from several documents: the document that holds the
    // paragraph; -1 for none.
    int GetSourceDocumentId() const { return m_sourceDocumentId; }
    void SetSourceDocumentId(int id) { m_sourceDocumentId = id; }
    // The child indexes, joined by ".", from the paragraph down to an object nested in boxes or
    // tables; empty for an object of the paragraph itself.
    const wxString& GetLocation() const { return m_location; }
    void SetLocation(const wxString& location) { m_location = location; }
    // Passed to the document's view when it is opened; -1 for none.
    int GetViewIndex() const { return m_viewIndex; }
    void SetViewIndex(int index) { m_viewIndex = index; }

    // Puts "ERROR", "WARNING", "TIP" or the custom label (else "CUSTOM") and the source in front of
    // the text, translated, and in front of the untranslated text, untranslated. An empty source
    // name means the message's source: "EpubCheck", "Kindlegen" or the program's name.
    void FormatPrefix(const wxString& sourceName = wxEmptyString,
                      const wxString& customLabel = wxEmptyString);

    bool operator==(const ebEpubError& other) const;
    bool operator!=(const ebEpubError& other) const { return !(*this == other); }

private:
    wxString m_text;
    wxString m_untranslatedText;
    wxString m_tip;
    wxArrayString m_links;
    wxString m_file;
    wxString m_extraText;
    wxString m_customText1;
    wxString m_targetText;
    wxString m_customText2;
    bool m_outOfDate = false;
    int m_position = 0;
    int m_start = -1;
    int m_length = -1;
    wxString m_objectName;
    int m_severity = Error;
    int m_source = SourceEpubCheck;
    int m_documentId = -1;
    int m_viewIndex = -1;
    int m_sourceDocumentId = -1;
    wxString m_location;

    wxDECLARE_CLASS(ebEpubError);
};

// Advice for messages: rows of a whole-string wildcard pattern, the advice and the source the row
// is meant for.
class ebEpubHints : public wxObject
{
public:
    void AddHint(const wxString& pattern, const wxString& hint, int source);
    void Clear();
    size_t GetCount() const { return m_patterns.size(); }
    // The first row that matches the untranslated text or the text (case-sensitive), skipping
    // rows of another source unless source is 0; empty without a match.
    wxString FindHint(const wxString& text, const wxString& untranslatedText, int source) const;

private:
    wxArrayString m_patterns;
    wxArrayString m_hintTexts;
    wxArrayInt m_sources;

    wxDECLARE_CLASS(ebEpubHints);
};

// How many findings of each kind a validator report holds.
struct ebEpubCheckCounts
{
    int fatals = 0;
    int errors = 0;
    int warnings = 0;

    bool operator==(const ebEpubCheckCounts& other) const
    {
        return fatals == other.fatals && errors == other.errors && warnings == other.warnings;
    }
    bool operator!=(const ebEpubCheckCounts& other) const { return !(*this == other); }
};

// Owns copies of the messages added, in insertion order.
class ebEpubErrors : public wxObject
{
public:
    ebEpubErrors() = default;
    ebEpubErrors(const ebEpubErrors& other) : wxObject() { Copy(other); }
    ebEpubErrors& operator=(const ebEpubErrors& other)
    {
        Copy(other);
        return *this;
    }

    void Add(const ebEpubError& error, size_t copies = 1);
    // At or past the end appends.
    void Insert(const ebEpubError& error, size_t index, size_t copies = 1);
    // An index outside the list does nothing; a count past the end stops there.
    void RemoveAt(size_t index, size_t count = 1);
    void Clear() { m_items.clear(); }
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    const ebEpubError& Item(size_t index) const { return *m_items[index]; }
    ebEpubError& Item(size_t index) { return *m_items[index]; }

    // Copies of the other's messages at the end.
    void AppendErrors(const ebEpubErrors& other);
    // By text, ignoring case; messages of equal text keep their order.
    void SortByText();
    // The source text, copies of the other's messages and its hints.
    void Copy(const ebEpubErrors& other);

    // What the messages are about, such as the validated book's path.
    const wxString& GetSourceText() const { return m_sourceText; }
    void SetSourceText(const wxString& text) { m_sourceText = text; }

    ebEpubHints& GetHints() { return m_hints; }
    const ebEpubHints& GetHints() const { return m_hints; }
    void AddHint(const wxString& pattern, const wxString& hint, int source)
    {
        m_hints.AddHint(pattern, hint, source);
    }
    wxString FindHint(const ebEpubError& error, int source) const
    {
        return m_hints.FindHint(error.GetText(), error.GetUntranslatedText(), source);
    }

    // Reading the Epub validator's report: every finding of the lines becomes a message of source
    // EpubCheck, after the list's messages are deleted when clear is set. The source text is the
    // checked book's path; the place inside the book is read after it. The number added; counts,
    // when given, gets how many of the added messages were fatal, errors and warnings.
    unsigned AddEpubCheckMessages(const wxArrayString& lines, const wxString& sourceText, bool clear,
                                  ebEpubCheckCounts* counts = nullptr);
    // One report line, in the older form ("ERROR: book.epub/OPS/a.xhtml(12,5): text") or in the
    // form with a message code ("ERROR(RSC-007): book.epub/OPS/a.xhtml(4,47): text", "WARNING(...)",
    // "FATAL(...)", a fatal finding being an error). False for lines that are no finding.
    bool ParseEpubCheckLine(ebEpubError& message, const wxArrayString& lines, size_t index) const;
    // The same for the lines of the Kindle converter: its "Error(...):" and "Warning(...):" lines.
    unsigned AddKindleGenMessages(const wxArrayString& lines, const wxString& sourceText, bool clear);
    static bool ParseKindleGenLine(ebEpubError& message, const wxArrayString& lines, size_t index);
    // Replaces the hint table by the built-in advice for validator and converter messages.
    void InitHints();

private:
    wxString m_sourceText;
    std::vector<std::unique_ptr<ebEpubError>> m_items;
    ebEpubHints m_hints;

    wxDECLARE_CLASS(ebEpubErrors);
};

// The counts of the validator's closing summary ("Messages: 1 fatal / 3 errors / 0 warnings /
// 0 infos"), the last one when there are several; false when the lines hold none.
bool ReadEpubCheckSummary(const wxArrayString& lines, ebEpubCheckCounts& counts);
