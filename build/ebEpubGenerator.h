#pragma once

// The Epub writer: one generator per build turns a prepared book folder (XHTML pages, pictures,
// fonts, a style sheet) with its metadata, options and navigation map into an Epub 2 or Epub 3
// book. Each writer registers its file in the two parallel archive lists; the zip step packs
// exactly those entries in that order, "mimetype" first.

#include "project/ebBasicInfo.h"
#include "project/ebEpubOptions.h"
#include "project/ebNavMap.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/module.h>
#include <wx/object.h>
#include <wx/string.h>

#include <map>
#include <set>
#include <vector>

class wxMBConv;
class wxProgressDialog;
class wxStringTable;
class ebFileLocations;

// One file of the book: a content page, picture, font, style sheet or media file.
class ebHtmlFile : public wxObject
{
public:
    ebHtmlFile() = default;
    explicit ebHtmlFile(const wxString& filename) : m_filename(filename) {}
    ebHtmlFile(const ebHtmlFile& other) = default;
    ebHtmlFile& operator=(const ebHtmlFile& other) = default;

    void Copy(const ebHtmlFile& other) { *this = other; }
    bool IsEqual(const ebHtmlFile& other) const;

    bool IsHtml() const;
    bool IsText() const;
    bool IsImage() const;
    bool IsPageTemplate() const;

    // The path on disk: the file name, joined to the project folder when relative.
    wxString GetFullPath(const ebFileLocations& locations) const;
    // Relative to the project folder, with "/" separators.
    wxString GetRelativePath(const ebFileLocations& locations) const;
    // The file to copy into the book; a text file is taken under the HTML name it is converted to.
    wxString GetSourcePath(const ebFileLocations& locations, const ebEpubOptions& options) const;
    // The name inside the content folder.
    wxString GetTargetName(const ebFileLocations& locations, const ebEpubOptions& options) const;

    wxString m_filename;
    // "(none)", "<none>" and empty mean no guide entry.
    wxString m_guideType = "(none)";
    wxString m_properties;
    wxString m_title;
    wxString m_extra;
    // Empty: derived from the extension.
    wxString m_mediaType;
    wxString m_spineProperties;
    wxString m_mediaOverlayFilename;
    // Empty: made from the file name.
    wxString m_id;
    double m_duration = 0.0;
    bool m_showInToc = true;
    bool m_showInNavMap = true;
    bool m_includeInSpine = true;
    bool m_scripted = false;
    bool m_usesSvg = false;
    bool m_usesMathML = false;
    bool m_usesRemoteResources = false;
    bool m_fixedLayoutPage = false;
    bool m_treatAsResource = false;
    int m_level = 1;
    bool m_obfuscateFont = false;

private:
    wxDECLARE_DYNAMIC_CLASS(ebHtmlFile);
};

using ebHtmlFileArray = OwningArray<ebHtmlFile>;

// Where a build's folders and files are. Paths are joined with "/"; a path starting with "/" is
// absolute.
class ebFileLocations : public wxObject
{
public:
    ebFileLocations() = default;
    ebFileLocations(const ebFileLocations& other) : wxObject() { Copy(other, false); }
    ebFileLocations& operator=(const ebFileLocations& other)
    {
        if (this != &other)
            Copy(other, false);
        return *this;
    }

    void Copy(const ebFileLocations& other, bool pathsOnly = false);
    void ClearHtmlFiles()
    {
        m_htmlFiles.Clear();
        ForgetNameIndexes();
    }
    bool IsEqual(const ebFileLocations& other) const;

    // Empty and absolute paths unchanged; others joined to the project folder.
    wxString MakeAbsolute(const wxString& path) const;
    // The first record whose name (exact: as recorded; else relative to the project folder, with "/")
    // or target name is the one asked for; -1 when none matches.
    int FindHtmlFile(const wxString& name, bool exact) const;
    int FindHtmlFileByTarget(const wxString& name, const ebEpubOptions& options) const;
    // The first record of exactly that guide type, or null.
    ebHtmlFile* FindHtmlFileByGuideType(const wxString& type) const;

    void AddHtmlFile(const ebHtmlFile& file) { m_htmlFiles.Add(file); }

    wxString m_projectFolder;
    wxString m_workingFolder;
    wxString m_contentFolderName = "OPS";
    wxString m_epubFilename;
    wxString m_cssFilename;
    wxString m_coverImageFilename;
    wxString m_opfFilename = "content.opf";
    ebHtmlFileArray m_htmlFiles;

private:
    // The records by one kind of name, so that a book of thousands of pages is not searched from
    // the start for every manifest, spine and navigation entry. The list is public and edited in
    // place, so an index is made again when the list's length or the names' context changed, and
    // a found record is checked against the name before it is answered.
    struct NameIndex
    {
        std::map<wxString, int> records;
        size_t count = 0;
        wxString folder;
        wxString extension;
        bool made = false;
    };
    enum NameKind { ExactName, RelativeName, TargetName, NameKinds };

    wxString NameOf(const ebHtmlFile& file, NameKind kind, const ebEpubOptions* options) const;
    int FindByName(const wxString& wanted, NameKind kind, const ebEpubOptions* options) const;
    void ForgetNameIndexes() const;

    mutable NameIndex m_nameIndexes[NameKinds];

    wxDECLARE_DYNAMIC_CLASS(ebFileLocations);
};

// The names and titles of the pages the writer generates.
class ebGeneratedContentInfo : public wxObject
{
public:
    ebGeneratedContentInfo() = default;
    explicit ebGeneratedContentInfo(const ebEpubOptions& options) { Init(options); }

    void Init(const ebEpubOptions& options);
    void Copy(const ebGeneratedContentInfo& other) { *this = other; }

    wxString m_tocFileName;
    wxString m_tocTitle;
    wxString m_coverFileName;
    wxString m_coverTitle;
    wxString m_titlePageFileName;
    wxString m_titlePageTitle;
    wxString m_pageMapFileName;
};

// The deliverable sizes the Kindle converter reports.
class ebKindleInfo : public wxObject
{
public:
    // Takes the sizes from KindleGen's size lines; a later line replaces an earlier one. True.
    bool ParseSizes(const wxArrayString& lines);
    // "| KF7 size: 377KB | KF8 size: 512KB" for the build's summary; empty unless both are known.
    wxString GetSizeSummary() const;

    wxString m_kf7Size;
    wxString m_kf8Size;
};

// A link written from one page of the book to a named place on another. Whether the place exists
// is known only once every page is written.
struct ebCrossPageLink
{
    wxString sourcePage;
    wxString targetPage;
    wxString bookmark;
    wxString sourceTitle;
    int sourceId = -1;
    // The document the bookmark is looked for in.
    int targetId = -1;
};

class ebEpubGenerator : public wxObject
{
public:
    ebEpubGenerator() = default;
    ebEpubGenerator(const ebBasicInfo& basicInfo, const ebFileLocations& locations,
                    const ebEpubOptions& options);

    // The whole build; false when a step stopped it (its messages are in GetMessages).
    bool Generate();

    bool CheckFolders();
    // Converts every text file of the book to the XHTML page it is packed as; true when all were.
    bool ConvertTextFiles(int flags, const wxMBConv& converter);
    bool CopyContentFiles(bool skipCopy = false);

    // Container and packaging.
    bool WriteMimetype();
    bool WriteContainer();
    bool WriteDisplayOptions();
    bool WriteEncryption();
    bool CreateArchive();
    bool WriteZipFile(const wxString& archivePath, const wxArrayString& files, const wxArrayString& names,
                      int compressionLevel);
    wxString GetKindleTempEpubPath() const;

    // Generated pages and the default style sheet.
    bool WriteCoverPage();
    bool WriteContentsPage();
    bool WriteTitlePage();
    bool WriteStyleSheet();

    // Reads a book into this fresh generator: its files are unpacked and copied below the import
    // folder (m_fileLocations.m_projectFolder), its package, NCX and navigation document fill the
    // metadata, options, file list and navigation maps. False with the reasons in messages, each
    // beginning "Sorry," and naming the file.
    bool ImportEbook(const wxString& path, const wxString& utilityFolder, wxArrayString& messages);
    bool ImportComicArchive(const wxString& path, const wxString& utilityFolder, wxArrayString& messages);
    bool ImportTextPack(const wxString& path, const wxString& utilityFolder, wxArrayString& messages);

    bool WritePackageDocument();
    // The ComicInfo record of a comic-book archive: the book's writer, summary and publisher and
    // its pictures as pages, in book-file order. False when the file cannot be written.
    bool WriteComicInfo(const wxString& path);
    bool WriteNCX();
    bool WriteNavigationDocument();
    bool WriteNavList(const ebNavMap& map, int& idCounter, wxString& out, bool landmarks);
    int CountLandmarks(const ebNavMap& map) const;
    bool WritePageMap();

    void AddMessage(const wxString& text, int level);
    void AddConverterOutput(const wxString& line) { m_converterOutput << line << "\n"; }
    void ResetOutputs();
    void ClearMessages() { m_messages.clear(); }
    void ClearConverterOutput() { m_converterOutput.clear(); }
    wxString GetLocalizedString(const wxString& text) const;
    void Copy(const ebEpubGenerator& other);

    // Folder, "/" and path; nothing doubled, and either side may be empty.
    static wxString JoinPath(const wxString& folder, const wxString& path);
    wxString GetContentFolder() const;
    wxString GetDefaultCoverPageFilename() const;
    bool HasCoverPageFile() const;
    unsigned CountTextFiles() const;

    // The time this build is stamped with: SOURCE_DATE_EPOCH when that is set to a number of
    // seconds (so two builds of one folder give identical books), else the moment Generate
    // started. Taken once per build.
    wxDateTime GetBuildTime() const { return m_buildTime; }
    void SetBuildTime(const wxDateTime& time) { m_buildTime = time; }
    static wxDateTime TakeBuildTime();

    // Accessors.
    ebBasicInfo& GetBasicInfo() { return m_basicInfo; }
    void SetBasicInfo(const ebBasicInfo& info) { m_basicInfo = info; }
    ebEpubOptions& GetOptions() { return m_options; }
    ebFileLocations& GetFileLocations() { return m_fileLocations; }
    ebNavMap& GetNavMap() { return m_navMap; }
    void SetNavMap(const ebNavMap& map) { m_navMap.Copy(map); }
    ebPageMap& GetPageMap() { return m_pageMap; }
    void SetPageMap(const ebPageMap& map) { m_pageMap.Copy(map); }
    const wxString& GetMessages() const { return m_messages; }
    const wxString& GetConverterOutput() const { return m_converterOutput; }
    void SetMessageLevel(int level) { m_messageLevel = level; }
    int GetConversionStatus() const { return m_conversionStatus; }
    const wxArrayString& GetArchiveNames() const { return m_archiveNames; }
    const wxArrayString& GetArchiveFiles() const { return m_archiveFiles; }
    const wxString& GetKindleGenPath() const { return m_kindleGenCommand; }
    void SetKindleGenPath(const wxString& path) { m_kindleGenCommand = path; }
    void SetCalibrePath(const wxString& path) { m_calibreCommand = path; }
    void SetStringTable(wxStringTable* table) { m_stringTable = table; }
    void SetProgressDialog(wxProgressDialog* dialog) { m_progressDialog = dialog; }

    ebFileLocations m_fileLocations;
    ebBasicInfo m_basicInfo;
    ebEpubOptions m_options;
    ebNavMap m_navMap;
    ebNavMapArray m_navMaps;
    ebPageMap m_pageMap;
    wxString m_messages;
    wxString m_converterOutput;
    int m_messageLevel = 2;
    int m_conversionStatus = 0;
    wxArrayString m_archiveNames;
    wxArrayString m_archiveFiles;
    wxString m_kindleGenCommand;
    wxString m_calibreCommand;
    wxStringTable* m_stringTable = nullptr;
    wxProgressDialog* m_progressDialog = nullptr;
    int m_progressValue = 0;
    // The pages of this build go only into the book, which is synced once it is complete: they are
    // written without a sync of their own.
    bool m_pagesPackedOnly = false;
    // Whether the project is a fixed-layout one, once asked: asking walks the whole project, and
    // every page asks. -1 until then.
    int m_fixedLayoutProject = -1;
    ebKindleInfo m_kindleInfo;
    // The links between pages written so far, for the check once all pages are written.
    std::vector<ebCrossPageLink> m_crossPageLinks;

private:
    // The archive names, for asking whether one is listed without searching the list.
    std::set<wxString> m_registeredNames;

    // Registers an archive entry unless its name is listed already.
    void RegisterUnique(const wxString& name, const wxString& path);
    void Register(const wxString& name, const wxString& path);
    bool IsRegistered(const wxString& name) const { return m_registeredNames.count(name) > 0; }
    // The archive name of a file in the content folder.
    wxString ContentEntryName(const wxString& name) const;
    bool UpdateProgress(const wxString& message);
    // Finds the book files whose source is missing, reports each by name and remembers their
    // target names, so that no navigation file, manifest or spine names a file the book lacks.
    void CheckBookFiles();
    bool IsMissingTarget(const wxString& target) const;
    bool IsMissingFile(const ebHtmlFile& file) const;
    // The book files in the order the NCX and navigation document list them when there is no
    // navigation map: link, title and level of each.
    struct FileEntry
    {
        wxString link;
        wxString title;
        int level = 1;
    };
    std::vector<FileEntry> ListNavigationFiles(const wxArrayString& preEntryLinks) const;
    // The target name a book file is linked by: its own, or for a record without a file name
    // that of the next record with one; empty for a missing file.
    wxString FileLink(size_t index) const;
    // Writes a generated page in UTF-8 and registers it when it is there.
    void WriteGeneratedPage(const wxString& entry, const wxString& path, const wxString& text);
    bool ConvertToKindle();
    // The escaped title of a navigation entry; an empty one gives the file name and a message.
    wxString NavigationLabel(const wxString& title, const wxString& link);

    wxDateTime m_buildTime;
    std::set<wxString> m_missingTargets;
    std::set<wxString> m_untitledReported;

    wxDECLARE_DYNAMIC_CLASS(ebEpubGenerator);
};

// Start-up and shut-down of the writer's process-wide vocabulary lists.
class ebEpubModule : public wxModule
{
public:
    bool OnInit() override;
    void OnExit() override;

private:
    wxDECLARE_DYNAMIC_CLASS(ebEpubModule);
};

// Copies unless source and target are the same path, creating the target's folders.
bool CopyFileIfDifferent(const wxString& source, const wxString& target);
// Appends the files of the folder whose lower-case extension, between semicolons, is in the
// list (";jpg;png;"); hidden files and folders are left out.
void CollectFilesByExtension(wxArrayString& result, const wxString& folder, const wxString& excludedFolder,
                             const wxString& extensions, bool recursive);
wxString JoinWithoutWhitespace(const wxArrayString& list);
// The media type a book file of that lower-case extension is listed with; empty when unknown.
wxString MediaTypeFromExtension(const wxString& extension);

// The time a zip entry of a build is stamped with: the build time, as its UTC wall-clock reading
// when SOURCE_DATE_EPOCH fixes it, so that the bytes do not depend on the time zone.
wxDateTime ZipEntryTime(const wxDateTime& buildTime);
