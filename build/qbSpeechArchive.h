#pragma once

// A speech archive (".sparch"): a zip of the speech source files a build made for a book, one per
// section, with an index "speecharchive.idx" that describes the book and lists the files, so that
// the book can be turned into audio on another computer.

#include "build/ebEpubGenerator.h"
#include "project/ebBasicInfo.h"

#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

class qbSpeechArchive : public wxObject
{
public:
    qbSpeechArchive() = default;

    // Title, author, description, date, publisher, language, identifier and rights are kept.
    ebBasicInfo& GetMetadata() { return m_metadata; }
    const ebBasicInfo& GetMetadata() const { return m_metadata; }
    // The folder every file path is relative to.
    const wxString& GetFolder() const { return m_folder; }
    void SetFolder(const wxString& folder) { m_folder = folder; }
    // The archive the folder was unpacked from.
    const wxString& GetArchivePath() const { return m_archivePath; }
    ebHtmlFileArray& GetFiles() { return m_files; }
    const ebHtmlFileArray& GetFiles() const { return m_files; }

    // "HTML", "Text", "SSML", "SAPI", "Apple" or "Portable".
    const wxString& GetSourceFormat() const { return m_sourceFormat; }
    void SetSourceFormat(const wxString& format) { m_sourceFormat = format; }
    const wxString& GetPreferredSpeechEngine() const { return m_preferredEngine; }
    void SetPreferredSpeechEngine(const wxString& engine) { m_preferredEngine = engine; }
    const wxString& GetPreferredVoice() const { return m_preferredVoice; }
    void SetPreferredVoice(const wxString& voice) { m_preferredVoice = voice; }

    bool WriteIndex(wxOutputStream& stream) const;
    // Replaces the file list and the three texts; false when the index is not well-formed XML.
    bool ReadIndex(wxInputStream& stream);
    // Writes the index into the folder, then packs the listed files that exist and the index.
    bool Save(const wxString& archivePath);
    // Unpacks the archive into the folder through the checked zip reader and reads its index; false,
    // with one message naming the file, for an archive that is refused, lacks its index or has a
    // damaged one.
    bool Open(const wxString& archivePath, const wxString& folder);
    // The source of the first entry of guide type "cover"; empty for none.
    wxString GetCoverFile() const;

    static const char* IndexName() { return "speecharchive.idx"; }

private:
    ebBasicInfo m_metadata;
    wxString m_folder;
    wxString m_archivePath;
    ebHtmlFileArray m_files;
    wxString m_sourceFormat;
    wxString m_preferredEngine;
    wxString m_preferredVoice;
};
