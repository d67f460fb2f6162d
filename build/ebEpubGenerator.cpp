/*
 * Builds an e-book from the project's list of files: it checks the folders, writes the book's own
 * parts, copies the content and then runs the archive and Kindle steps. Generate runs these in a
 * fixed order and stops at the first step that reports failure. Each listed file has a source path
 * on disk and a target name in the content folder, and the later steps find files by these.
 * CheckBookFiles records the targets that have no file, so links to them can be left out. Name
 * lookups go through indexes that are made on demand and checked against the list.
 */
#include "build/ebEpubGenerator.h"

#include "build/EpubText.h"
#include "foundation/PathUtils.h"
#include "foundation/ReproducibleTime.h"
#include "foundation/XmlEntities.h"
#include "ui/wxStringTable.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/progdlg.h>

#include <cstdlib>

wxIMPLEMENT_DYNAMIC_CLASS(ebHtmlFile, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(ebFileLocations, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(ebEpubGenerator, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(ebEpubModule, wxModule);

namespace {

wxString LowerExtension(const wxString& path)
{
    return GetFileExtension(path).Lower();
}

// Names are compared as text, so both separators have to become the same one first.
wxString Slashed(wxString path)
{
    path.Replace(wxS("\\"), wxS("/"));
    return path;
}

// A dot counts only after the last separator: "ch.1.txt" becomes "ch.1.html", while "a.b/notes"
// has no extension to replace and becomes "a.b/notes.html".
wxString ReplaceExtension(const wxString& path, const wxString& extension)
{
    wxString result = path;
    const size_t slash = result.find_last_of("/\\");
    const size_t dot = result.rfind('.');
    if (dot != wxString::npos && (slash == wxString::npos || dot > slash))
        result.Truncate(dot);
    return result + "." + extension;
}

wxString BareName(const wxString& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == wxString::npos ? path : path.Mid(slash + 1);
}

} // namespace

// ebHtmlFile

bool ebHtmlFile::IsEqual(const ebHtmlFile& other) const
{
    // ebFileLocations::IsEqual relies on this comparison, so a field added to the record must be
    // added here too, or a change in it goes unnoticed.
    return m_filename == other.m_filename && m_guideType == other.m_guideType &&
           m_properties == other.m_properties && m_title == other.m_title && m_extra == other.m_extra &&
           m_mediaType == other.m_mediaType && m_spineProperties == other.m_spineProperties &&
           m_mediaOverlayFilename == other.m_mediaOverlayFilename && m_id == other.m_id &&
           m_duration == other.m_duration && m_showInToc == other.m_showInToc &&
           m_showInNavMap == other.m_showInNavMap && m_includeInSpine == other.m_includeInSpine &&
           m_scripted == other.m_scripted && m_usesSvg == other.m_usesSvg &&
           m_usesMathML == other.m_usesMathML && m_usesRemoteResources == other.m_usesRemoteResources &&
           m_fixedLayoutPage == other.m_fixedLayoutPage && m_treatAsResource == other.m_treatAsResource &&
           m_level == other.m_level && m_obfuscateFont == other.m_obfuscateFont;
}

// The resource flag wins over the extension: an XHTML file marked as a resource is neither HTML
// nor text here, and is then copied like an image.
bool ebHtmlFile::IsHtml() const
{
    if (m_treatAsResource)
        return false;
    const wxString extension = LowerExtension(m_filename);
    return extension == wxS("html") || extension == wxS("htm") || extension == wxS("xml") || extension == wxS("xhtml");
}

bool ebHtmlFile::IsText() const
{
    return !m_treatAsResource && LowerExtension(m_filename) == "txt";
}

bool ebHtmlFile::IsImage() const
{
    // The semicolons at both ends make the search match whole extensions: "jp" is looked for as
    // ";jp;" and is not found in ";jpg;".
    static const wxString kImageTypes = ";jpg;jpeg;gif;bmp;png;xpm;pcx;tif;tiff;ico;";
    const wxString extension = LowerExtension(m_filename);
    return !extension.empty() && kImageTypes.Contains(";" + extension + ";");
}

bool ebHtmlFile::IsPageTemplate() const
{
    return LowerExtension(m_filename) == "xpgt";
}

wxString ebHtmlFile::GetFullPath(const ebFileLocations& locations) const
{
    return IsAbsolutePath(m_filename) ? m_filename
                                      : ebEpubGenerator::JoinPath(locations.m_projectFolder, m_filename);
}

// The result has forward slashes on every platform, and an absolute name is first expressed
// relative to the project folder.
wxString ebHtmlFile::GetRelativePath(const ebFileLocations& locations) const
{
    wxString path = m_filename;
    if (IsAbsolutePath(path))
        path = MakeRelativeFilePath(path, locations.m_projectFolder);
    return Slashed(path);
}

// For a text file this is not the listed file but the HTML that ConvertTextFiles writes beside it.
// With the extension "xhtml", "notes.txt" in "/book" gives "/book/notes.xhtml".
wxString ebHtmlFile::GetSourcePath(const ebFileLocations& locations, const ebEpubOptions& options) const
{
    wxString path = m_filename;
    if (!IsHtml())
        path = ReplaceExtension(path, options.GetHtmlFileExtension());
    return IsAbsolutePath(path) ? path : ebEpubGenerator::JoinPath(locations.m_projectFolder, path);
}

wxString ebHtmlFile::GetTargetName(const ebFileLocations& locations, const ebEpubOptions& options) const
{
    wxString name = GetRelativePath(locations);
    const wxString extension = options.m_htmlFileExtension.Lower();
    if (!IsHtml() && (extension.empty() || extension == "txt"))
        name = ReplaceExtension(name, "html");
    return name;
}

// ebFileLocations

void ebFileLocations::Copy(const ebFileLocations& other, bool pathsOnly)
{
    m_projectFolder = other.m_projectFolder;
    m_workingFolder = other.m_workingFolder;
    m_contentFolderName = other.m_contentFolderName;
    m_epubFilename = other.m_epubFilename;
    m_cssFilename = other.m_cssFilename;
    m_coverImageFilename = other.m_coverImageFilename;
    m_opfFilename = other.m_opfFilename;
    // With pathsOnly this object keeps its own list of files and takes over just the folders and
    // file names.
    if (!pathsOnly)
        m_htmlFiles = other.m_htmlFiles;
    // The indexes describe the records and folder from before the copy; the next lookup makes them
    // again.
    ForgetNameIndexes();
}

bool ebFileLocations::IsEqual(const ebFileLocations& other) const
{
    if (m_projectFolder != other.m_projectFolder || m_workingFolder != other.m_workingFolder ||
        m_contentFolderName != other.m_contentFolderName || m_epubFilename != other.m_epubFilename ||
        m_cssFilename != other.m_cssFilename || m_opfFilename != other.m_opfFilename ||
        m_coverImageFilename != other.m_coverImageFilename ||
        m_htmlFiles.GetCount() != other.m_htmlFiles.GetCount())
        return false;
    // The order counts: the same files listed in another order make the locations differ.
    for (size_t i = 0; i < m_htmlFiles.GetCount(); ++i)
        if (!m_htmlFiles[i].IsEqual(other.m_htmlFiles[i]))
            return false;
    return true;
}

wxString ebFileLocations::MakeAbsolute(const wxString& path) const
{
    // An empty path stays empty, so callers can still tell that nothing was set instead of getting
    // the project folder.
    if (path.empty() || IsAbsolutePath(path))
        return path;
    return ebEpubGenerator::JoinPath(m_projectFolder, path);
}

// The options are used for target names alone, so the other two kinds may pass null.
wxString ebFileLocations::NameOf(const ebHtmlFile& file, NameKind kind, const ebEpubOptions* options) const
{
    switch (kind) {
    case ExactName:
        return file.m_filename;
    case RelativeName:
        return Slashed(file.GetRelativePath(*this));
    default:
        return Slashed(file.GetTargetName(*this, *options));
    }
}

// Allowed on a const object because the indexes are a cache and no part of what IsEqual compares.
void ebFileLocations::ForgetNameIndexes() const
{
    for (NameIndex& index : m_nameIndexes) {
        index.records.clear();
        index.made = false;
    }
}

// Returns the position of the file in the list, or -1. There is one index for each kind of name;
// it is made at the first lookup and serves only as a shortcut, since the records can be edited
// from outside without notice.
int ebFileLocations::FindByName(const wxString& wanted, NameKind kind, const ebEpubOptions* options) const
{
    NameIndex& index = m_nameIndexes[kind];
    const size_t count = m_htmlFiles.GetCount();
    const wxString extension = options ? options->m_htmlFileExtension.Lower() : wxString();
    auto make = [&] {
        index.records.clear();
        for (size_t i = 0; i < count; ++i)
            index.records.emplace(NameOf(m_htmlFiles[i], kind, options), static_cast<int>(i));
        index.count = count;
        index.folder = m_projectFolder;
        index.extension = extension;
        index.made = true;
    };
    // Relative names depend on the project folder and target names also on the HTML extension, so
    // a change in either makes the stored names stale, as does a different number of files.
    if (!index.made || index.count != count || index.folder != m_projectFolder || index.extension != extension)
        make();
    auto found = index.records.find(wanted);
    // A hit is checked against the record as it is now. If file 2 was renamed from "a.html" to
    // "b.html", the index still leads "a.html" to 2, the comparison fails and the scan below
    // decides. The position itself is in range because the count was compared above.
    if (found != index.records.end() && NameOf(m_htmlFiles[static_cast<size_t>(found->second)], kind, options) == wanted)
        return found->second;
    // A record renamed in place since the index was made: the list itself answers, as it always has.
    for (size_t i = 0; i < count; ++i)
        if (NameOf(m_htmlFiles[i], kind, options) == wanted) {
            make();
            return static_cast<int>(i);
        }
    // A name that is not in the list costs a full scan at each call, because the index alone
    // cannot prove that it is absent.
    return -1;
}

// An exact search compares with the name as stored. The loose one first brings both sides to a
// project-relative form with forward slashes, so "text\a.html" finds a record "text/a.html" that
// the exact search would miss.
int ebFileLocations::FindHtmlFile(const wxString& name, bool exact) const
{
    if (exact)
        return FindByName(name, ExactName, nullptr);
    wxString wanted = name;
    if (IsAbsolutePath(wanted))
        wanted = MakeRelativeFilePath(wanted, m_projectFolder);
    return FindByName(Slashed(wanted), RelativeName, nullptr);
}

// Works like the loose search of FindHtmlFile, but against GetTargetName. The options are required
// because the target name can depend on the HTML extension.
int ebFileLocations::FindHtmlFileByTarget(const wxString& name, const ebEpubOptions& options) const
{
    wxString wanted = name;
    if (IsAbsolutePath(wanted))
        wanted = MakeRelativeFilePath(wanted, m_projectFolder);
    return FindByName(Slashed(wanted), TargetName, &options);
}

// Returns the first match, and the pointer leads into the list, so it must not be kept once that
// record is removed. An empty type finds the first file that has no guide type.
ebHtmlFile* ebFileLocations::FindHtmlFileByGuideType(const wxString& type) const
{
    for (size_t i = 0; i < m_htmlFiles.GetCount(); ++i)
        if (m_htmlFiles[i].m_guideType == type)
            return &m_htmlFiles[i];
    return nullptr;
}

// ebGeneratedContentInfo

void ebGeneratedContentInfo::Init(const ebEpubOptions& options)
{
    // The generated pages follow the HTML extension of the options, so "xhtml" gives
    // "TableOfContents.xhtml"; the page map keeps its fixed name. Call this again after the
    // extension changes.
    const wxString extension = options.GetHtmlFileExtension();
    m_tocFileName = "TableOfContents." + extension;
    m_tocTitle = "Table of Contents";
    m_coverFileName = "CoverPage." + extension;
    m_coverTitle = "Cover Page";
    m_titlePageFileName = "TitlePage." + extension;
    m_titlePageTitle = wxEmptyString;
    m_pageMapFileName = "pageMap.xml";
}

// ebEpubGenerator

ebEpubGenerator::ebEpubGenerator(const ebBasicInfo& basicInfo, const ebFileLocations& locations,
                                 const ebEpubOptions& options)
    : m_fileLocations(locations), m_basicInfo(basicInfo)
{
    // The generator works on its own locations, so the paths that CheckFolders rewrites do not
    // change the caller's object.
    m_options.Copy(options);
}

// Takes over the settings, the messages and the archive lists. The string table, the progress
// dialog, the build time and the record of missing files stay as they are in this object.
void ebEpubGenerator::Copy(const ebEpubGenerator& other)
{
    m_fileLocations.Copy(other.m_fileLocations);
    m_basicInfo.Copy(other.m_basicInfo);
    m_options.Copy(other.m_options);
    m_navMap.Copy(other.m_navMap);
    m_navMaps = other.m_navMaps;
    m_pageMap.Copy(other.m_pageMap);
    m_messages = other.m_messages;
    m_messageLevel = other.m_messageLevel;
    m_archiveNames = other.m_archiveNames;
    m_registeredNames = other.m_registeredNames;
    m_archiveFiles = other.m_archiveFiles;
    m_kindleGenCommand = other.m_kindleGenCommand;
    m_calibreCommand = other.m_calibreCommand;
}

// A message is kept when its level is not above the generator's: at level 1, messages of level 0
// and 1 are kept and those of level 2 dropped. Failures use level 0.
void ebEpubGenerator::AddMessage(const wxString& text, int level)
{
    if (m_messageLevel >= level)
        m_messages << text << "\n";
}

// The archive names, their lookup set and the paths describe the same entries and have to be
// emptied together.
void ebEpubGenerator::ResetOutputs()
{
    m_messages.clear();
    m_converterOutput.clear();
    m_archiveNames.clear();
    m_registeredNames.clear();
    m_archiveFiles.clear();
}

wxString ebEpubGenerator::GetLocalizedString(const wxString& text) const
{
    return m_stringTable ? m_stringTable->GetString(text, true) : text;
}

// One separator on either side is enough: "book" and "book/" joined with "a.html" both give
// "book/a.html". If one part is empty the other comes back unchanged, without a stray slash.
wxString ebEpubGenerator::JoinPath(const wxString& folder, const wxString& path)
{
    if (folder.empty())
        return path;
    if (path.empty())
        return folder;
    const wxUniChar last = folder.Last();
    const wxUniChar first = path[0];
    if (last == '/' || last == '\\' || first == '/' || first == '\\')
        return folder + path;
    return folder + "/" + path;
}

wxString ebEpubGenerator::GetContentFolder() const
{
    if (m_fileLocations.m_contentFolderName.empty())
        return m_fileLocations.m_workingFolder;
    return JoinPath(m_fileLocations.m_workingFolder, m_fileLocations.m_contentFolderName);
}

wxString ebEpubGenerator::GetDefaultCoverPageFilename() const
{
    return ebGeneratedContentInfo(m_options).m_coverFileName;
}

// Ask after CheckFolders, which makes the cover path absolute; a relative one would be looked for
// in the current directory.
bool ebEpubGenerator::HasCoverPageFile() const
{
    return m_options.m_generateCoverPage && !m_fileLocations.m_coverImageFilename.empty() &&
           wxFileName::FileExists(m_fileLocations.m_coverImageFilename);
}

// Uses the same test as ConvertTextFiles, so the result is the number of progress steps a full
// conversion takes.
unsigned ebEpubGenerator::CountTextFiles() const
{
    unsigned count = 0;
    for (size_t i = 0; i < m_fileLocations.m_htmlFiles.GetCount(); ++i) {
        const ebHtmlFile& file = m_fileLocations.m_htmlFiles[i];
        if (!file.m_filename.empty() && file.IsText())
            ++count;
    }
    return count;
}

wxDateTime ebEpubGenerator::TakeBuildTime()
{
    return ReproducibleNow();
}

void ebEpubGenerator::RegisterUnique(const wxString& name, const wxString& path)
{
    if (!IsRegistered(name))
        Register(name, path);
}

// The name and its path must land at the same position of the two arrays. Duplicates are not
// checked here; RegisterUnique and CopyContentFiles ask IsRegistered first.
void ebEpubGenerator::Register(const wxString& name, const wxString& path)
{
    m_archiveNames.Add(name);
    m_registeredNames.insert(name);
    m_archiveFiles.Add(path);
}

// The separator is a forward slash on every platform, as names inside a ZIP archive require.
wxString ebEpubGenerator::ContentEntryName(const wxString& name) const
{
    const wxString& folder = m_fileLocations.m_contentFolderName;
    return folder.empty() ? name : folder + "/" + name;
}

// Returns false when the user cancelled, which callers treat as a reason to stop. Without a dialog
// the work simply goes on. The value grows by one for each accepted step, so the dialog's range
// has to cover the number of steps.
bool ebEpubGenerator::UpdateProgress(const wxString& message)
{
    if (!m_progressDialog)
        return true;
    if (!m_progressDialog->Update(m_progressValue, message))
        return false;
    ++m_progressValue;
    return true;
}

bool ebEpubGenerator::Generate()
{
    const wxString name = BareName(m_fileLocations.m_epubFilename);
    // Only the last extension is exchanged: "my.book.epub" becomes "my.book.mobi".
    wxString kindleName = name;
    if (kindleName.Contains("."))
        kindleName = kindleName.BeforeLast('.');
    kindleName += ".mobi";

    // Set ahead of the first early return, so that a run stopped there does not show the status of
    // the run before it.
    m_conversionStatus = 1;
    if (!UpdateProgress(wxString(_("Creating content for")) + " " + name + "..."))
        return false;
    ResetOutputs();
    // The time is taken once and kept, so the steps share one value, and a time that was already
    // valid before the run is used as it is.
    if (!m_buildTime.IsValid())
        m_buildTime = TakeBuildTime();
    m_missingTargets.clear();
    m_untitledReported.clear();

    const int version = m_options.GetEpubVersionNumber();
    if (!CheckFolders())
        return false;
    // Must come after CheckFolders, which makes the working folder absolute, and before anything
    // that calls IsMissingTarget, IsMissingFile or FileLink, because these read what it records.
    CheckBookFiles();
    // The EPUB container format wants the mimetype as the first entry of the archive, so this step
    // stays ahead of the others.
    if (!WriteMimetype() || !WriteContainer())
        return false;
    if (m_options.m_generateNCX && !WriteNCX())
        return false;
    if (version >= 3 && !WriteNavigationDocument())
        return false;
    // The page map is for books below version 3 and is skipped when there are no pages to list.
    if (m_options.m_generateAdobePageMap && version < 3 && m_pageMap.GetCount() > 0 && !WritePageMap())
        return false;
    if (!WriteDisplayOptions())
        return false;
    if (!WriteCoverPage() || !WriteTitlePage() || !WriteContentsPage() || !WriteStyleSheet())
        return false;
    // Runs after the generated pages, so a name they have registered is not entered a second time.
    if (!CopyContentFiles(false))
        return false;
    if (!WritePackageDocument())
        return false;
    WriteEncryption();

    // Only the progress step depends on these options; CreateArchive is called in either case.
    if ((m_options.m_generateEpub || m_options.m_generateEpubForMobipocket) &&
        !UpdateProgress(wxString(_("Creating ")) + name + "..."))
        return false;
    if (!CreateArchive())
        return false;
    if (m_options.m_generateMobipocket && !UpdateProgress(wxString(_("Creating ")) + kindleName + "..."))
        return false;
    return ConvertToKindle();
}

// Besides checking, this rewrites m_fileLocations: on success the working folder is absolute and
// exists, and the book, style sheet and cover paths are absolute unless empty. Later steps build
// their paths on that.
bool ebEpubGenerator::CheckFolders()
{
    ebFileLocations& locations = m_fileLocations;
    if (locations.m_projectFolder.empty() || !wxFileName::DirExists(locations.m_projectFolder)) {
        AddMessage(_("Missing project folder."), 0);
        return false;
    }
    if (!IsAbsolutePath(locations.m_projectFolder)) {
        AddMessage(_("Project folder must be an absolute path."), 0);
        return false;
    }
    if (locations.m_workingFolder.empty()) {
        AddMessage(_("Missing working folder."), 0);
        return false;
    }
    // A relative working folder belongs to the project: "build" in the project "/book" becomes
    // "/book/build".
    if (!IsAbsolutePath(locations.m_workingFolder))
        locations.m_workingFolder = JoinPath(locations.m_projectFolder, locations.m_workingFolder);
    if (!wxFileName::DirExists(locations.m_workingFolder)) {
        // The library's own error is silenced because the second existence test reports the
        // failure. Mkdir makes a single level here, so a missing parent folder also ends in that
        // message.
        wxLogNull quiet;
        wxFileName::Mkdir(locations.m_workingFolder);
    }
    if (!wxFileName::DirExists(locations.m_workingFolder)) {
        AddMessage(_("Could not create working folder."), 0);
        return false;
    }
    locations.m_epubFilename = locations.MakeAbsolute(locations.m_epubFilename);
    locations.m_cssFilename = locations.MakeAbsolute(locations.m_cssFilename);
    // Has to be asked after the working folder became absolute. Without a content folder name it
    // is the working folder itself.
    const wxString contentFolder = GetContentFolder();
    if (!wxFileName::DirExists(contentFolder)) {
        wxLogNull quiet;
        wxFileName::Mkdir(contentFolder);
    }
    if (!wxFileName::DirExists(contentFolder)) {
        AddMessage(_("Could not create content folder."), 0);
        return false;
    }
    if (m_options.m_generateCoverPage && locations.m_coverImageFilename.empty())
        locations.m_coverImageFilename = GetDefaultCoverPageFilename();
    locations.m_coverImageFilename = locations.MakeAbsolute(locations.m_coverImageFilename);
    if (locations.m_htmlFiles.IsEmpty()) {
        AddMessage(_("There are no content XHTML files."), 0);
        return false;
    }
    return true;
}

namespace {

// Where CopyContentFiles takes a file from and the name it gets in the content folder.
void SourceAndTarget(const ebHtmlFile& file, const ebFileLocations& locations, const ebEpubOptions& options,
                     wxString& source, wxString& target)
{
    // HTML and text files keep their place below the project folder, and a text file is
    // represented by its converted HTML. Other files keep their relative path too, except those
    // listed with an absolute path, which land directly in the content folder: "/pics/logo.png"
    // becomes "logo.png", while "images/logo.png" stays as it is.
    if (file.IsHtml() || file.IsText()) {
        source = file.GetSourcePath(locations, options);
        target = file.GetTargetName(locations, options);
    } else {
        source = file.GetFullPath(locations);
        target =
            IsAbsolutePath(file.m_filename) ? BareName(file.m_filename) : file.GetRelativePath(locations);
    }
}

} // namespace

// Missing files are reported but do not stop the run. For a text file the converted HTML is what
// counts, so ConvertTextFiles has to run beforehand.
void ebEpubGenerator::CheckBookFiles()
{
    for (size_t i = 0; i < m_fileLocations.m_htmlFiles.GetCount(); ++i) {
        const ebHtmlFile& file = m_fileLocations.m_htmlFiles[i];
        if (file.m_filename.empty())
            continue;
        wxString source, target;
        SourceAndTarget(file, m_fileLocations, m_options, source, target);
        const wxString targetPath = JoinPath(m_fileLocations.m_workingFolder, ContentEntryName(target));
        // A file that is already in the content folder is good enough, even when its source is
        // gone.
        if (wxFileName::FileExists(source) || wxFileName::FileExists(targetPath))
            continue;
        // The insertion succeeds once for each target, so two records with the same target give
        // one message.
        if (m_missingTargets.insert(Slashed(target)).second)
            AddMessage(
                wxString::Format(_("The book file %s is missing; it is left out of the book."), source), 0);
    }
}

bool ebEpubGenerator::IsMissingTarget(const wxString& target) const
{
    // A link may point inside a file: "text/a.html#s2" is looked up as "text/a.html".
    return m_missingTargets.count(Slashed(target).BeforeFirst('#')) > 0;
}

bool ebEpubGenerator::IsMissingFile(const ebHtmlFile& file) const
{
    // A record without a file name has nothing that could be missing; FileLink gives it the link
    // of a later file.
    if (file.m_filename.empty())
        return false;
    wxString source, target;
    SourceAndTarget(file, m_fileLocations, m_options, source, target);
    return m_missingTargets.count(Slashed(target)) > 0;
}

// With skipCopy nothing is copied and only files already in the content folder are registered.
bool ebEpubGenerator::CopyContentFiles(bool skipCopy)
{
    for (size_t i = 0; i < m_fileLocations.m_htmlFiles.GetCount(); ++i) {
        const ebHtmlFile& file = m_fileLocations.m_htmlFiles[i];
        if (file.m_filename.empty())
            continue;
        wxString source, target;
        SourceAndTarget(file, m_fileLocations, m_options, source, target);
        const wxString archiveName = ContentEntryName(target);
        const wxString targetPath = JoinPath(m_fileLocations.m_workingFolder, archiveName);
        // A source that does not exist is no failure here, since CheckBookFiles has already dealt
        // with it. A copy that was tried and failed does end the run.
        if (!skipCopy && source != targetPath && wxFileName::FileExists(source) &&
            !CopyFileIfDifferent(source, targetPath)) {
            AddMessage(wxString::Format(_("Could not copy %s to %s."), source, targetPath), 0);
            return false;
        }
        // Only files that really exist enter the archive lists, which keeps missing ones out of
        // the book.
        if (!IsRegistered(archiveName) && wxFileName::FileExists(targetPath))
            Register(archiveName, targetPath);
    }
    return true;
}

// Gives the entries in the order of the list. Records without a file name are kept as long as
// FileLink finds a later file for them; images and other resources are left out.
std::vector<ebEpubGenerator::FileEntry>
ebEpubGenerator::ListNavigationFiles(const wxArrayString& preEntryLinks) const
{
    std::vector<FileEntry> entries;
    const ebHtmlFileArray& files = m_fileLocations.m_htmlFiles;
    for (size_t i = 0; i < files.GetCount(); ++i) {
        const ebHtmlFile& file = files[i];
        const wxString link = FileLink(i);
        if (link.empty() || !file.m_showInNavMap)
            continue;
        if (!file.m_filename.empty() && !file.IsHtml() && !file.IsText())
            continue;
        // The links to skip are compared with the name as listed, case included, and not with the
        // target name.
        if (!file.m_filename.empty() && preEntryLinks.Index(file.m_filename, true) != wxNOT_FOUND)
            continue;
        entries.push_back({Slashed(link), file.m_title, file.m_level});
    }
    return entries;
}

wxString ebEpubGenerator::FileLink(size_t index) const
{
    const ebHtmlFileArray& files = m_fileLocations.m_htmlFiles;
    if (!files[index].m_filename.empty())
        return IsMissingFile(files[index]) ? wxString()
                                           : files[index].GetTargetName(m_fileLocations, m_options);
    // A record without a file borrows the link of the next file that is present. With a nameless
    // record, a missing "a.html" and then "b.html", the first one leads to "b.html". A named file
    // that is missing gets no such substitute.
    for (size_t j = index + 1; j < files.GetCount(); ++j)
        if (!files[j].m_filename.empty() && !IsMissingFile(files[j]))
            return files[j].GetTargetName(m_fileLocations, m_options);
    return wxString();
}

// Call this before Generate, which looks for the converted files. False means either that the user
// cancelled, which stops at once, or that at least one file failed while the others were still
// converted.
bool ebEpubGenerator::ConvertTextFiles(int flags, const wxMBConv& converter)
{
    const wxString styleSheet = m_fileLocations.MakeAbsolute(m_fileLocations.m_cssFilename);
    bool result = true;
    for (size_t i = 0; i < m_fileLocations.m_htmlFiles.GetCount(); ++i) {
        const ebHtmlFile file(m_fileLocations.m_htmlFiles[i]);
        if (file.m_filename.empty() || file.m_treatAsResource || LowerExtension(file.m_filename) != "txt")
            continue;
        const wxString source = file.GetFullPath(m_fileLocations);
        // The HTML is written to the very path from which CopyContentFiles later takes it.
        const wxString target = file.GetSourcePath(m_fileLocations, m_options);
        // The link to the style sheet is relative to the folder of the new HTML file, so a page in
        // a subfolder gets a path that leads back up.
        const wxString sheet =
            styleSheet.empty() ? wxString() : MakeRelativeFilePath(styleSheet, wxFileName(target).GetPath());
        if (!UpdateProgress(wxString(_("Converting")) + " " + file.GetRelativePath(m_fileLocations) + "..."))
            return false;
        // The title goes into XHTML, where a bare "&" or "<" would break the page.
        wxString title = EscapeXMLEntitiesCopy(file.m_title);
        if (!ConvertTextFileToXHTML(source, target, title, sheet, m_options,
                                    flags | (m_options.m_rtl ? ebTEXT_RTL : 0), converter)) {
            AddMessage(wxString::Format(
                           _("Could not convert %s to HTML. This is probably an encoding problem."), source),
                       0);
            result = false;
        }
    }
    return result;
}

// Utilities

bool CopyFileIfDifferent(const wxString& source, const wxString& target)
{
    // It is the two paths that are compared, not the contents: an existing target is overwritten,
    // and only copying a file onto itself is avoided.
    if (Slashed(source) == Slashed(target))
        return true;
    const wxString folder = wxFileName(target).GetPath();
    // Targets such as "images/logo.png" need their subfolder, so the whole chain of folders is
    // made. If that fails, the copy below fails and reports it.
    if (!folder.empty() && !wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    if (!wxCopyFile(source, target, true)) {
        wxLogError("Failed to copy the file '%s' to '%s'", source, target);
        return false;
    }
    return true;
}

// Adds to the result without emptying it. The extensions have to be in lower case with a semicolon
// on both ends, as in ";jpg;png;". A folder that cannot be opened adds nothing.
void CollectFilesByExtension(wxArrayString& result, const wxString& folder, const wxString& excludedFolder,
                             const wxString& extensions, bool recursive)
{
    wxDir dir(folder);
    if (!dir.IsOpened())
        return;
    // A relative excluded folder is meant below the starting folder, and the recursion hands on
    // the joined path. From "/book" with "build" excluded, "/book/build" is skipped but
    // "/book/text/build" is still searched.
    const wxString excluded = excludedFolder.empty() || IsAbsolutePath(excludedFolder)
                                  ? excludedFolder
                                  : ebEpubGenerator::JoinPath(folder, excludedFolder);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&name)) {
        const wxString extension = LowerExtension(name);
        if (!extension.empty() && extensions.Contains(";" + extension + ";"))
            result.Add(ebEpubGenerator::JoinPath(folder, name));
    }
    if (!recursive)
        return;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS); more; more = dir.GetNext(&name)) {
        const wxString sub = ebEpubGenerator::JoinPath(folder, name);
        // This is a plain text comparison, so the excluded folder must be given without a closing
        // slash.
        if (sub != excluded)
            CollectFilesByExtension(result, sub, excludedFolder.empty() ? wxString() : excluded, extensions,
                                    true);
    }
}

wxString JoinWithoutWhitespace(const wxArrayString& list)
{
    wxString result;
    for (size_t i = 0; i < list.size(); ++i) {
        // The space goes before each item but the first, so the result has none at its ends from
        // joining, and an empty list gives an empty string.
        if (i > 0)
            result += " ";
        result += StripIdentifierWhitespace(list[i]);
    }
    return result;
}

bool ebEpubModule::OnInit()
{
    // wxWidgets runs its modules' OnInit during start-up, so the tables are filled before the
    // application's own code needs them, and OnExit empties them at shutdown.
    InitSemanticTypeTables();
    return true;
}

void ebEpubModule::OnExit()
{
    ClearSemanticTypeTables();
}
