#pragma once

// The full-text index of one help book in one language: built once per book, language and program
// version from the book's pages into a small SQLite file beside the user's data, then searched
// word by word without reading the pages again. Each indexed word keeps the pages it occurs on and
// its token positions there, which the help palette uses to rank pages by closeness of the words.

#include <wx/arrstr.h>
#include <wx/datstrm.h>
#include <wx/dynarray.h>
#include <wx/hashmap.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

class wxHtmlHelpLanguageManager;
class wxSQLite3Database;

struct wxHtmlHelpWordOccurrences
{
    int m_page = 0;
    std::vector<int> m_positions;
};

struct wxHtmlHelpIndexWord
{
    wxString m_word;
    // New records go to the front.
    std::list<wxHtmlHelpWordOccurrences> m_occurrences;

    void Write(wxDataOutputStream& stream) const;
    // False when the block ends early; what was read is kept.
    bool Read(wxInputStream& input, wxDataInputStream& stream);
};

struct wxHtmlHelpPageHit
{
    wxString m_word;
    wxHtmlHelpWordOccurrences m_occurrences;
};

class wxHtmlHelpIndexPage : public wxObject
{
public:
    wxHtmlHelpIndexPage() = default;
    wxHtmlHelpIndexPage(const wxString& location, const wxString& title, int id)
        : m_location(location), m_title(title), m_id(id)
    {
    }
    // Hits are never copied.
    wxHtmlHelpIndexPage(const wxHtmlHelpIndexPage& other)
        : wxObject(), m_location(other.m_location), m_title(other.m_title), m_id(other.m_id)
    {
    }

    bool Write(wxOutputStream& stream, wxDataOutputStream& data) const;
    bool Read(wxInputStream& stream, wxDataInputStream& data);
    void AddHit(const wxHtmlHelpIndexWord& word, const wxHtmlHelpWordOccurrences& occurrences);

    wxString m_location;
    wxString m_title;
    int m_id = 0;
    std::vector<wxHtmlHelpPageHit> m_hits;
};

class wxHtmlHelpSearchTerm : public wxObject
{
public:
    explicit wxHtmlHelpSearchTerm(const wxString& query) : m_query(query) {}

    const wxString& GetQuery() const { return m_query; }
    wxArrayString& GetQueryWords() { return m_queryWords; }
    const std::vector<std::unique_ptr<wxHtmlHelpIndexWord>>& GetFoundWords() const { return m_foundWords; }
    void AddFoundWord(std::unique_ptr<wxHtmlHelpIndexWord> word) { m_foundWords.push_back(std::move(word)); }

private:
    wxString m_query;
    wxArrayString m_queryWords;
    std::vector<std::unique_ptr<wxHtmlHelpIndexWord>> m_foundWords;
};

class wxHtmlHelpIndex : public wxObject
{
public:
    wxHtmlHelpIndex() = default;
    ~wxHtmlHelpIndex() override;
    // Pages without hits; the copy has no words and is not usable.
    wxHtmlHelpIndex(const wxHtmlHelpIndex& other);
    wxHtmlHelpIndex& operator=(const wxHtmlHelpIndex&) = delete;

    // Makes sure the index file for the book and language exists and was built for the version;
    // rebuilds it when not, or when forced. A build that failed is not tried again while its file
    // exists. False only when a rebuild failed.
    bool EnsureIndex(const wxString& folder, const wxString& language, int version, bool force,
                     bool showProgress = true);
    bool BuildIndex(const wxString& bookPath, bool showProgress);
    // The pages of the book's contents file; true, with no pages, for a book without one.
    bool ReadContents(const wxString& bookPath);
    bool IndexPage(wxInputStream& stream, const wxString& memberName);
    void IndexText(int& position, const wxString& text, int page,
                   std::unordered_map<wxString, wxHtmlHelpWordOccurrences*, wxStringHash, wxStringEqual>& pageWords);
    // Lower-cases and normalises in place; false for a word not to be indexed or searched.
    bool FilterWord(wxString& word);
    int FindPage(const wxString& memberName) const;
    bool WriteToDB(const wxString& path, bool showProgress);
    bool ReadFromDB(const wxString& path);
    bool Search(wxHtmlHelpSearchTerm& term);
    void AssignHits(wxHtmlHelpSearchTerm& term);
    void ClearPageHits();
    void ClearWords();
    void SetLanguageOfManager(const wxString& name);

    // The header block: the book, the versions and every page record.
    bool WriteHeader(wxOutputStream& stream, wxDataOutputStream& data) const;
    bool ReadHeader(wxInputStream& stream, wxDataInputStream& data);

    const wxString& GetTitle() const { return m_title; }
    void SetTitle(const wxString& title) { m_title = title; }
    const wxString& GetHelpFilePath() const { return m_helpFilePath; }
    void SetHelpFilePath(const wxString& path) { m_helpFilePath = path; }
    const wxString& GetIndexFilePath() const { return m_indexFilePath; }
    void SetIndexFilePath(const wxString& path) { m_indexFilePath = path; }
    const wxString& GetLanguage() const { return m_language; }
    void SetLanguage(const wxString& language) { m_language = language; }
    std::vector<wxHtmlHelpIndexPage>& GetPages() { return m_pages; }
    const std::vector<wxHtmlHelpIndexPage>& GetPages() const { return m_pages; }
    size_t GetWordCount() const { return m_words.size(); }
    const wxHtmlHelpIndexWord* FindWord(const wxString& word) const;
    int GetAppVersion() const { return m_appVersion; }
    void SetAppVersion(int version) { m_appVersion = version; }
    int GetFileVersion() const { return m_fileVersion; }
    void SetFileVersion(int version) { m_fileVersion = version; }
    bool IsUsable() const { return m_usable; }
    void SetUsable(bool usable) { m_usable = usable; }
    const wxArrayInt& GetDemotedIds() const { return m_demotedIds; }
    void SetDemotedIds(const wxArrayInt& ids) { m_demotedIds = ids; }
    wxHtmlHelpLanguageManager* GetLanguageManager() const { return m_languageManager; }
    void SetLanguageManager(wxHtmlHelpLanguageManager* manager) { m_languageManager = manager; }

    // The index file's name for a book and language: "<book name>-<language>.index".
    static wxString MakeIndexFileName(const wxString& bookPath, const wxString& language);

private:
    std::unique_ptr<wxHtmlHelpIndexWord> ReadWord(const wxString& word, wxSQLite3Database& database);

    wxString m_title;
    wxString m_helpFilePath;
    wxString m_indexFilePath;
    wxString m_language;
    std::unordered_map<wxString, std::unique_ptr<wxHtmlHelpIndexWord>, wxStringHash, wxStringEqual> m_words{100};
    std::vector<wxHtmlHelpIndexPage> m_pages;
    int m_appVersion = 0;
    int m_fileVersion = 0;
    bool m_usable = false;
    wxArrayInt m_demotedIds;
    wxHtmlHelpLanguageManager* m_languageManager = nullptr;
};
