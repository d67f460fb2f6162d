#pragma once

// Prepares text for a speech engine: the user's custom pronunciations, line rules, and plain text
// wrapped in speech markup. Every document text that reaches markup is escaped here, so that
// nothing a writer types can become markup of its own.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <unordered_map>

class wxTextToSpeech;
class wxTextOutputStream;

// "&", "<", ">" and both quotes as entity references.
wxString wxTTSEscapeSSML(const wxString& text);

// The XML declaration and the speak start tag every speech markup document opens with.
wxString wxTTSGetSSMLHeader();

class wxTTSTransformer
{
public:
    wxTTSTransformer() = default;
    virtual ~wxTTSTransformer() = default;

    void AddPronunciation(const wxString& word, const wxString& replacement);
    void InsertPronunciation(const wxString& word, const wxString& replacement, size_t index);
    void RemovePronunciation(const wxString& word);
    void RemovePronunciation(size_t index);
    virtual void Clear();
    wxString GetPronunciation(const wxString& word) const;
    bool HasPronunciation(const wxString& word) const;
    bool FindPhrase(const wxString& text, wxString& phrase, wxString& replacement) const;
    const wxArrayString& GetWords() const { return m_words; }
    const wxArrayString& GetReplacements() const { return m_replacements; }
    virtual void UpdateIndex();
    // The replacement at the index, as typed; the index is made again before the next use.
    void SetReplacement(size_t index, const wxString& replacement);
    void SetIndexNeedsUpdate(bool flag) { m_indexNeedsUpdate = flag; }
    bool IsModified() const { return m_modified; }
    // A note the pronunciation dialog shows above its buttons; empty (and not shown) unless set.
    const wxString& GetHelpHtml() const { return m_helpHtml; }
    void SetHelpHtml(const wxString& html) { m_helpHtml = html; }

    virtual bool ApplyPronunciations(wxTextToSpeech* facade, const wxString& text, wxString& result) const;
    virtual bool TransformFile(wxTextToSpeech* facade, const wxString& inputFileName, const wxString& outputFileName,
                               int options);
    virtual bool SavePronunciations(const wxString& fileName);
    virtual bool LoadPronunciations(const wxString& fileName);
    // Writes the converted input through the stream; false when the options ask for no conversion.
    virtual bool ConvertFile(const wxString& inputFileName, wxTextOutputStream& textStream, int options);
    virtual bool WrapText(const wxString& inputFileName, wxTextOutputStream& textStream, int options);

private:
    int FindWord(const wxString& lowerWord) const;

    wxArrayString m_words;
    wxArrayString m_replacements;
    std::unordered_map<wxString, size_t> m_index;
    bool m_indexNeedsUpdate = true;
    bool m_modified = false;
    wxString m_helpHtml;
};

// Lines of a text file, with a byte-order mark detected and UTF-8 otherwise; false when the file
// cannot be read or is beyond what a speech input can sensibly be.
bool wxTTSReadLines(const wxString& fileName, wxArrayString& lines);
