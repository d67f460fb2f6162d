#pragma once

// Pictures, pages, word lists and other data files by name: first from the
// resource archive (a zip next to the resource folder), then from a loose file
// of that name in the folder, so that an installation can override or add
// resources with plain files. Loaded items can be registered in the in-memory
// file system under their name for HTML pages to refer to.

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/object.h>
#include <wx/string.h>

#include <vector>

class wxFileSystem;

class wxAppResources : public wxObject
{
public:
    wxAppResources() = default;
    ~wxAppResources() override;

    // Always true: a missing archive behaves as an archive without entries.
    bool Init(const wxString& folder, const wxString& archive);
    bool Open(const wxString& folder, const wxString& archive) { return Init(folder, archive); }

    const wxString& GetResourceFolder() const { return m_resourceFolder; }
    // The loose file for a name: folder and name joined by one separator.
    wxString GetFullPath(const wxString& name) const;
    wxString GetArchivePath() const;
    wxString GetArchiveURL() const;
    // What the file system opens for an entry, and what failure messages show.
    wxString GetZipLocation(const wxString& name) const;

    virtual bool LoadBitmap(wxBitmap& bitmap, const wxString& name, wxBitmapType type,
                            bool registerInMemory = false);
    // Scales the archive's picture up for the display when the display scale
    // factor exceeds the threshold; a bitmap that is already valid is kept.
    virtual bool LoadScaledBitmap(wxBitmap& bitmap, const wxString& name, wxBitmapType type, double threshold,
                                  bool registerInMemory = false);
    virtual bool LoadIcon(wxIcon& icon, const wxString& name, wxBitmapType type,
                          bool registerInMemory = false);
    virtual bool LoadImage(wxImage& image, const wxString& name, wxBitmapType type,
                           bool registerInMemory = false);
    // UTF-8, or ISO 8859-1 when the bytes are not UTF-8. The text is left
    // unchanged on failure.
    virtual bool LoadText(wxString& text, const wxString& name, bool registerInMemory = false);
    // From the archive only.
    virtual bool ExtractFile(const wxString& name, const wxString& destination);
    // Resources are never required to come from the archive: loose files may
    // stand in for any entry.
    virtual bool IsArchiveRequired() const { return false; }
    // The non-empty lines of an archive entry, in order.
    virtual bool ReadLines(const wxString& name, wxArrayString& lines);
    bool ReadTextLines(const wxString& name, wxArrayString& lines) { return ReadLines(name, lines); }

    // Entries larger than this are refused rather than read into memory.
    static const size_t kMaxResourceBytes;

private:
    // The archive's picture, scaled when a threshold is given, else the loose file's.
    void FillBitmap(wxBitmap& bitmap, const wxString& name, wxBitmapType type,
                    const double* scaleThreshold) const;
    bool ReadArchiveEntry(const wxString& name, std::vector<char>& bytes) const;
    // Empty when the name climbs out of the resource folder.
    wxString LooseFilePath(const wxString& name) const;
    bool ReadLooseFile(const wxString& name, std::vector<char>& bytes) const;

    wxString m_resourceFolder;
    wxString m_archive;
    wxFileSystem* m_fileSystem = nullptr;

    wxDECLARE_CLASS(wxAppResources);
    wxDECLARE_NO_COPY_CLASS(wxAppResources);
};
