// Each page is drawn as a PNG picture in a build folder of this process's own, named from the
// configuration's section file name template, and the pictures and their ComicInfo record are
// packed flat into the archive, which replaces the previous one only once it is complete.

#include "build/ComicBookArchive.h"

#include "build/BookSections.h"
#include "build/ebEpubGenerator.h"
#include "build/qbBookBuilder.h"
#include "build/qbBookGeneration.h"
#include "documents/FixedLayoutPageRendering.h"
#include "documents/qbFixedLayoutDocument.h"
#include "foundation/AppFolders.h"
#include "foundation/PathUtils.h"
#include "foundation/StagingFiles.h"
#include "foundation/qbTagFilter.h"
#include "framework/tsDocumentLoadGuard.h"
#include "project/MessageLinks.h"
#include "project/ebEpubError.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbFixedLayoutDocumentData.h"
#include "project/qbProject.h"
#include "ui/wxProgressNotifier.h"
#include "ui/wxStringTable.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/utils.h>

#include <vector>

namespace {

// Links follow the order of the option names given, with the help topic last. An empty array still
// yields the help topic link.
wxArrayString FixedLayoutHelpLinks(const wxArrayString& options)
{
    wxArrayString links;
    for (const wxString& option : options)
        links.Add(MakeConfigurationOptionLink(option));
    links.Add(MakeHelpTopicLink(_("Creating fixed layout ebooks"), 1045));
    return links;
}

// The text is the finished message in the user's language, with names filled in. The untranslated
// argument is the English pattern with its %s left open, so two messages about different pages
// carry the same pattern.
void AddMessage(qbProject& project, int severity, const wxString& text, const wxString& untranslated,
                const wxString& tip, const wxArrayString& links)
{
    ebEpubError message(severity, wxString());
    message.SetSource(ebEpubError::SourceProgram);
    message.SetText(text, untranslated);
    message.FormatPrefix("Quobe");
    message.SetTip(tip);
    for (const wxString& link : links)
        message.AddLink(link);
    project.AddBuildMessage(message);
}

// Keeps the order GetContentDocuments gives, which becomes the order of the pictures in the
// archive. The pointers are borrowed from the project. A failed listing and a project without
// matching pages both come back as an empty vector, and the caller reports both in the same way.
std::vector<qbFixedLayoutDocument*> ComicPages(qbProject& project, const qbBuildConfiguration& configuration)
{
    std::vector<qbFixedLayoutDocument*> pages;
    tsDocumentList documents;
    std::vector<int> depths;
    if (!GetContentDocuments(project, documents, depths))
        return pages;
    qbTagFilter filter;
    filter.AddIncludeTags(configuration.GetString("Include sections matching tags"));
    filter.AddExcludeTags(configuration.GetString("Exclude sections matching tags"));
    for (tsDocument* document : documents) {
        auto* page = wxDynamicCast(document, qbFixedLayoutDocument);
        if (!page)
            continue;
        // The guard covers one pass of the loop, long enough to read the section properties. The
        // returned list holds bare pointers, so IsType takes a guard of its own later.
        tsDocumentLoadGuard load(page);
        qbSectionProperties* properties = page->GetSectionProperties();
        // A page without section properties skips both the format test and the tag test and goes
        // into the book.
        if (properties) {
            if (!properties->IncludesFormat("CBZ"))
                continue;
            filter.AddItemTags(properties->m_sectionTags);
            if (!filter.Matches())
                continue;
        }
        pages.push_back(page);
    }
    return pages;
}

// The picture's file name from the template: safe for any file system, without folders, and not
// one an earlier picture of this archive took.
wxString PictureName(const qbBuildConfiguration& configuration, qbFixedLayoutDocument& page, int& counter,
                     const wxString& archiveName, const wxString& bookTitle, const wxArrayString& used)
{
    // With the default template, a counter of 0 gives "section-0000" and, at the end,
    // "section-0000.png". The markers are replaced one after another in the same string, so a
    // project marker inside a page title is expanded by the later replacements.
    wxString name = configuration.GetString("Section file name");
    if (name.empty())
        name = "section-%SECTIONNUMBER%";
    name.Replace("%SECTIONNUMBER%", wxString::Format("%04d", counter));
    // Counts calls, not saved pictures: it moves on even when the template has no number in it.
    // The caller's variable is changed, so the two halves of a split spread get different numbers.
    ++counter;
    wxString stored = page.GetSectionProperties() ? page.GetSectionProperties()->m_fileName : wxString();
    RemoveFileExtension(stored);
    name.Replace("%SECTIONFILENAME%", stored.empty() ? wxString("image") : stored);
    name.Replace("%SECTIONNAME%", page.GetTitle());
    name.Replace("%PROJECTFILENAME%", archiveName);
    name.Replace("%PROJECTTITLE%", bookTitle);
    // Runs after the markers are filled in, because titles and stored names can bring in
    // characters that a file name may not hold.
    name = MakeSafeFilename(name, true, true);
    // The search runs from the right, so the cut is at the last dot: "page-0003.xhtml" becomes
    // "page-0003". The picture's own extension is added further down.
    const int dot = name.Find('.', true);
    if (dot != wxNOT_FOUND)
        name = name.Left(static_cast<size_t>(dot));
    name.Trim().Trim(false);
    // A leading dot would hide the picture, and a title of dots alone names nothing.
    while (name.StartsWith(".") || name.EndsWith(".")) {
        // One dot goes per pass: "..a." becomes ".a.", then "a.", then "a". The loop ends on an
        // empty string too, since that neither starts nor ends with a dot.
        if (name.StartsWith("."))
            name.Remove(0, 1);
        else
            name.RemoveLast();
    }
    if (name.empty())
        name = "image";
    wxString candidate = name + ".png";
    // The comparison ignores case, so "Page.png" and "page.png" count as the same name and cannot
    // overwrite each other where the file system ignores case. Three pages that all come out as
    // "image" give image.png, image_1.png and image_2.png. The used names must include the
    // extension for this to match.
    for (int suffix = 1; used.Index(candidate, false) != wxNOT_FOUND; ++suffix)
        candidate = name + wxString::Format("_%d", suffix) + ".png";
    return candidate;
}

// A null page matches no type. The page is loaded for the time of the test because the guard in
// ComicPages has ended by now.
bool IsType(qbFixedLayoutDocument* page, std::initializer_list<int> types)
{
    if (!page)
        return false;
    tsDocumentLoadGuard load(page);
    for (int type : types)
        if (page->GetPageType() == type)
            return true;
    return false;
}

// Collects the pages, draws them into a private folder, then packs the folder's files. The request
// must carry a project; without a configuration it returns false with no message, and progress may
// be null. The book path is put into the request before anything is drawn, so it is set even when
// a later step fails.
bool GenerateComicBook(qbBookGenerationRequest& request)
{
    qbProject& project = *request.project;
    if (!request.configuration)
        return false;
    qbBuildConfiguration& configuration = *request.configuration;
    project.ResetBuildLinkState();

    // Done before any folder is made, so a project without usable pages leaves nothing on disk.
    const std::vector<qbFixedLayoutDocument*> pages = ComicPages(project, configuration);
    if (pages.empty()) {
        AddMessage(project, ebEpubError::Error, _("no fixed layout documents were found in the project."),
                   "no fixed layout documents were found in the project.",
                   _("This export format is applicable to fixed layout projects only. Please create a fixed "
                     "layout project, or use a different export format."),
                   FixedLayoutHelpLinks(wxArrayString()));
        return false;
    }
    qbBookBuilder builder(project);
    if (request.progress) {
        // The page count is the upper limit of the steps. A left and right page drawn together
        // take one step, so the count may not be reached.
        builder.BeginBuildProgress(request.progress, static_cast<int>(pages.size()));
        request.progress->StartTask("Create Ebook");
    }
    // A value of blanks counts as missing. This is a warning and the build goes on.
    if (configuration.GetString("Page width").Strip(wxString::both).empty() ||
        configuration.GetString("Page height").Strip(wxString::both).empty()) {
        wxArrayString options;
        options.Add("Page width");
        options.Add("Page height");
        AddMessage(project, ebEpubError::Warning,
                   _("for fixed layout books, page width and height must be specified in the configuration."),
                   "for fixed layout books, page width and height must be specified in the configuration.",
                   wxString(), FixedLayoutHelpLinks(options));
    }

    request.bookPath = project.GetBookFilePath(&configuration, "cbz");
    wxString folder, archiveName;
    SplitFilePath(request.bookPath, &folder, &archiveName, nullptr);
    if (!folder.empty() && !wxFileName::DirExists(folder))
        CreateDirectories(folder);
    wxString safeName = MakeSafeFilename(archiveName, true, true);
    safeName.Trim();
    // The process id keeps two running programs that build the same book out of each other's
    // folder, as in "Build-Novel-4321" for process 4321.
    const wxString buildFolder =
        GetTemporaryFolder() + "/Build-" + safeName + wxString::Format("-%lu", wxGetProcessId());
    {
        // What an interrupted earlier build left goes first.
        wxLogNull quiet;
        // The prefix stops before the process id, so folders from other runs are looked at as
        // well. A folder with this process's own id, left by an earlier build in the same run, is
        // deleted separately below.
        RemoveAbandonedStagingEntries(GetTemporaryFolder(), "Build-" + safeName + "-");
        if (wxFileName::DirExists(buildFolder))
            DeleteDirectoryTree(buildFolder);
    }
    if (!CreateDirectories(buildFolder)) {
        AddMessage(project, ebEpubError::Error,
                   wxString::Format(_("could not create the working folder %s."), buildFolder),
                   "could not create the working folder %s.", wxString(), wxArrayString());
        return false;
    }
    // Removes the build folder on every way out from here on: success, cancelling, a page that
    // cannot be drawn or a failed archive. It is declared once the folder exists and has to
    // outlive the call to WriteZipFile, which packs the pictures from there.
    struct FolderGone
    {
        wxString path;
        ~FolderGone()
        {
            wxLogNull quiet;
            DeleteDirectoryTree(path);
        }
    } folderGone{buildFolder};

    // Drawing gets a copy of the project's current sheet, or an empty sheet when the project has
    // none.
    wxRichTextStyleSheet sheet;
    if (wxRichTextStyleSheet* current = project.GetCurrentStyleSheet())
        sheet = *current;
    ebEpubGenerator generator;
    // Must come before the title is read below and before WriteComicInfo, which takes author,
    // description and publisher from this information.
    generator.SetBasicInfo(project.GetProjectData().m_basicInfo);
    generator.SetBuildTime(ebEpubGenerator::TakeBuildTime());
    wxString bookTitle = generator.GetBasicInfo().GetTitle();
    if (const wxStringTable* table = project.GetStringTableInForce())
        bookTitle = qbProject::ExpandStringTableKeys(table, bookTitle, false);

    const wxString perSpread = configuration.GetString("Pages per spread");
    wxArrayString files, names;
    int counter = 0;
    int progressValue = 0;
    // The index moves by two when a pair is drawn together. For left, right, left with "One"
    // picture per spread, the first pass takes pages 0 and 1 and the second takes page 2 alone.
    for (size_t i = 0; i < pages.size(); ++i) {
        qbFixedLayoutDocument& page = *pages[i];
        qbFixedLayoutDocument* partner = nullptr;
        bool split = false;
        // A left page is joined only with a right page directly after it; the size test keeps the
        // last page from looking past the end. "Two" works the other way and splits a double page
        // into two pictures. Other values draw the page as it is.
        if (perSpread == "One" && i + 1 < pages.size() &&
            IsType(&page,
                   {qbFixedLayoutDocumentData::SingleLeftPage, qbFixedLayoutDocumentData::SpreadLeftPage}) &&
            IsType(pages[i + 1],
                   {qbFixedLayoutDocumentData::SingleRightPage, qbFixedLayoutDocumentData::SpreadRightPage}))
            partner = pages[i + 1];
        else if (perSpread == "Two" && IsType(&page, {qbFixedLayoutDocumentData::DoublePageSpread}))
            split = true;
        // A false result means the user cancelled. The archive has not been touched yet, so the
        // previous book stays as it was.
        if (request.progress &&
            !request.progress->Update(progressValue++,
                                      wxString::Format(_("Generating %s..."), page.GetTitle()), nullptr)) {
            qbBuildHost::Get().LogMessage(_("*** Cancelled by the user."), false);
            return false;
        }
        // The slot that the drawing does not fill stays invalid and is skipped in the loop below.
        wxImage pictures[2];
        if (!RenderFixedLayoutPages(page, pictures[0], pictures[1], partner, split, configuration, &sheet)) {
            AddMessage(project, ebEpubError::Error,
                       wxString::Format(_("the page %s could not be drawn as a picture."), page.GetTitle()),
                       "the page %s could not be drawn as a picture.", wxString(),
                       FixedLayoutHelpLinks(wxArrayString()));
            return false;
        }
        // The partner is already in the picture, so the loop must pass over it. The page reference
        // still names the left page, which gives the name, title and guide type below.
        if (partner)
            ++i;
        for (int half = 0; half < 2; ++half) {
            if (!pictures[half].IsOk())
                continue;
            const wxString name = PictureName(configuration, page, counter, archiveName, bookTitle, names);
            const wxString path = buildFolder + "/" + name;
            bool saved = false;
            {
                wxLogNull quiet;
                saved = pictures[half].SaveFile(path, wxBITMAP_TYPE_PNG);
            }
            // A picture that was not saved is left out of the files, the names and the records
            // alike, so the three stay in step.
            if (!saved)
                continue;
            files.Add(path);
            names.Add(name);
            // The record holds a picture name in place of an HTML file. WriteComicInfo recognises
            // it by its extension and numbers the pages in the order they are added here.
            ebHtmlFile record(name);
            record.m_title = page.GetTitle();
            // The guide type goes to the first half alone, so a cover split in two is marked as
            // front cover once.
            if (half == 0 && page.GetSectionProperties())
                record.m_guideType = page.GetSectionProperties()->m_guideType;
            generator.GetFileLocations().AddHtmlFile(record);
        }
    }
    const wxString comicInfo = buildFolder + "/ComicInfo.xml";
    // Runs after the loop because it reads the records added there. If it fails, the archive is
    // still made, without the record.
    if (generator.WriteComicInfo(comicInfo)) {
        files.Add(comicInfo);
        names.Add("ComicInfo.xml");
    }
    // The two arrays run in parallel: a full path to read and the bare name it gets in the
    // archive.
    if (!generator.WriteZipFile(request.bookPath, files, names,
                                generator.GetOptions().m_zipCompressionLevel)) {
        AddMessage(project, ebEpubError::Error,
                   wxString::Format(_("could not write the comic book archive %s."), request.bookPath),
                   "could not write the comic book archive %s.", wxString(), wxArrayString());
        return false;
    }
    return true;
}

// Holds no state, so one registered object can serve any number of builds.
class ComicBookGenerator : public qbBookGenerator
{
public:
    bool Generate(qbBookGenerationRequest& request) override { return GenerateComicBook(request); }
};

} // namespace

void InstallComicBookGenerator()
{
    // The registry takes ownership of the generator. The key must be the same one that
    // RemoveComicBookGenerator uses.
    RegisterBookGenerator("cbz", std::make_unique<ComicBookGenerator>());
}

void RemoveComicBookGenerator()
{
    RegisterBookGenerator("cbz", nullptr);
}
