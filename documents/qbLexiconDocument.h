#pragma once

// A pronunciation lexicon kept as a document of the project tree. The document's own record holds
// the lexicon's header, tags and entry count, read with the project; the entries are stored apart
// as an object of the document and read only when somebody needs them.

#include "framework/tsCustomObject.h"
#include "framework/tsFileDocument.h"
#include "speech/wxTTSLexicon.h"

#include <wx/cmdproc.h>

#include <memory>
#include <vector>

class qbLexiconDocumentProperties : public tsFileDocumentProperties
{
public:
    qbLexiconDocumentProperties() = default;
    qbLexiconDocumentProperties(const qbLexiconDocumentProperties& other) : tsFileDocumentProperties(other)
    {
        CopyLexicon(other);
    }
    qbLexiconDocumentProperties& operator=(const qbLexiconDocumentProperties& other)
    {
        CopyLexicon(other);
        return *this;
    }

    // The lexicon's own fields only; the file-document fields stay.
    void CopyLexicon(const qbLexiconDocumentProperties& other);
    bool operator==(const qbLexiconDocumentProperties& other) const;
    bool operator!=(const qbLexiconDocumentProperties& other) const { return !(*this == other); }

    wxTTSLexiconInfo m_info;
    // A build takes the lexicon only when its tag filter accepts these.
    wxString m_tags;
    int m_entryCount = 0;
    bool m_embedFile = true;
};

class qbLexiconDocument : public tsFileDocument
{
public:
    explicit qbLexiconDocument(const wxString& title = wxString(), const wxString& description = wxString());
    ~qbLexiconDocument() override;

    bool InitialiseNew(int flags, wxObject* data) override;
    // Nothing is written for a project open read-only.
    bool WriteContent(wxOutputStream& stream) override;
    bool ReadContent(wxInputStream& stream) override;
    // The entries first when they changed, then the document.
    bool Save(int flags) override;
    tsDocument* Clone(tsProject* project) override;
    wxCommandProcessor* GetCommandProcessor() const override { return m_commandProcessor.get(); }
    bool HasPropertiesDialog() const override { return true; }
    wxString GetIconFileName() const { return wxT("Resources/media.png"); }

    qbLexiconDocumentProperties& GetProperties() override { return m_lexiconProperties; }
    const qbLexiconDocumentProperties& GetProperties() const { return m_lexiconProperties; }

    // Reads the stored entries when they are not in memory yet, sorted, and counts them; false when
    // nothing is stored or the stored entries are damaged (what was read stays).
    bool LoadLexicon();
    bool EnsureLexiconLoaded() { return m_lexicon ? true : LoadLexicon(); }
    // Stores the entries when they changed; true when there was nothing to do.
    bool SaveLexiconData();
    wxTTSLexicon* GetLexicon() const { return m_lexicon.get(); }

    bool IsDataChanged() const { return m_dataChanged; }
    // Every change of the entries in memory: the data changed, the document modified, the count kept.
    void MarkLexiconChanged();

    // Undoable edits of the entries, each one step of the document's own history.
    bool AddEntry(const wxTTSLexiconEntry& entry);
    bool ReplaceEntry(size_t index, const wxTTSLexiconEntry& entry);
    bool DeleteEntry(size_t index);
    // Every entry at once, as one step of that name.
    bool ReplaceEntries(const std::vector<wxTTSLexiconEntry>& entries, const wxString& commandName);

private:
    qbLexiconDocumentProperties m_lexiconProperties;
    std::unique_ptr<wxTTSLexicon> m_lexicon;
    bool m_dataChanged = false;
    std::unique_ptr<wxCommandProcessor> m_commandProcessor;

    wxDECLARE_DYNAMIC_CLASS(qbLexiconDocument);
};

// Carries a document's entries to and from the project's object table, under its file data id.
class qbLexiconCustomObject : public tsCustomObject
{
public:
    qbLexiconCustomObject(qbLexiconDocument* document, wxTTSLexicon* lexicon)
        : tsCustomObject(document), m_lexicon(lexicon)
    {
    }

    bool WriteData(wxOutputStream& stream) override;
    bool ReadData(wxInputStream& stream) override;
    wxString GetObjectId() const override;
    wxString GetDataType() const override { return wxT("File object"); }
    wxString GetTitle() const override;
    void SetModified(bool modified) override { m_modified = modified; }
    bool IsModified() const override { return m_modified; }
    void SetLoaded(bool loaded) override { m_loaded = loaded; }
    bool IsLoaded() const override { return m_loaded; }

private:
    wxTTSLexicon* m_lexicon;
    bool m_modified = false;
    bool m_loaded = false;
};

class qbSpeechProfiles;
class tsDocument;
class wxProfileDocument;
class wxRichTextSSMLHandler;

// The lexicon documents under the root whose tags a profile's "Lexicon tags" accept (all of them
// when it names none), in tree order, each with its entries loaded.
std::vector<qbLexiconDocument*> FindSpeechLexicons(tsDocument* root, const wxString& profileTags);
// With the profile's "Inline pronunciations" on, the writer speaks the words of those lexicons by
// their phonemes in the profile's "Lexicon alphabets"; off, it is told of no lexicon.
void ApplySpeechLexicons(wxRichTextSSMLHandler& writer, tsDocument* root, const qbSpeechProfiles& profiles,
                         const wxProfileDocument& profile);

void InstallLexiconDocumentType();
