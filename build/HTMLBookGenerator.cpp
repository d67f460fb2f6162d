/*
 * Turns a project into a single web page, a folder of web pages, or a help book in HTB or CHM
 * form. Each route runs HTMLPagesBuild, which lets the builder write its pages into a temporary
 * folder, and then takes the files that BookFiles lists; the folder goes with that object, so the
 * output must be finished while it lives. Web output is written beside its target and swapped in.
 * Help output is gathered in a working folder next to the project, then compiled or zipped. The
 * generator classes pass dispatched requests on to these routes once InstallHTMLBookGenerators has
 * registered them.
 */
#include "build/HTMLBookGenerator.h"
#include "build/qbBookBuilder.h"

#include "build/EpubBookChecks.h"
#include "build/ebEpubGenerator.h"
#include "build/qbBookGeneration.h"
#include "build/qbHTMLPageContext.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/AppFolders.h"
#include "foundation/OutsidePrograms.h"
#include "foundation/PathUtils.h"
#include "foundation/PlatformFiles.h"
#include "foundation/StagingFiles.h"
#include "foundation/XmlEntities.h"
#include "framework/tsProjectManager.h"
#include "project/MessageLinks.h"
#include "project/ebEpubError.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/MarkupNames.h"
#include "richtextutils/wxEncodingEnumeratorModule.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/base64.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/strconv.h>
#include <wx/wfstream.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <set>
#include <unistd.h>

namespace {

wxString LowerExtensionOf(const wxString& name)
{
    // Cutting at the last slash first keeps a dot in a folder name from counting:
    // "images/Cover.PNG" gives "png", but "v1.2/readme" gives an empty string.
    const wxString bare = name.AfterLast('/');
    return bare.Contains(".") ? bare.AfterLast('.').Lower() : wxString();
}

bool IsPageName(const wxString& name)
{
    const wxString extension = LowerExtensionOf(name);
    return extension == "html" || extension == "htm" || extension == "xhtml";
}

// What a web or help book carries of the build's content folder: its pages, pictures, style
// sheets and scripts, never the Epub package's own files.
bool IsBookFileName(const wxString& name)
{
    static const std::set<wxString> kinds = {"html", "htm", "xhtml", "css", "js", "png", "jpg", "jpeg",
                                             "gif", "svg", "webp", "bmp"};
    // The navigation page has a page's extension, so it can only be kept out by its name.
    return name != "navtoc.xhtml" && kinds.count(LowerExtensionOf(name)) > 0;
}

void ReportError(qbProject& project, const wxString& text, const wxString& untranslated)
{
    // The first text is translated and has its values filled in; the untranslated one keeps its %s
    // where it has one.
    AddProgramBuildMessage(project, ebEpubError::Error, text, untranslated, wxString(), wxArrayString());
}

// A folder beside the target for writing its new content into, hidden, named after the target and
// ending in this process's id so that what a killed build left is removed by the next one.
wxString MakeStagingFolder(const wxString& target)
{
    // For the target "/books/Guide" and process id 1234 the folder is
    // "/books/.Guide.staging-1234". Lying in the same parent folder keeps it on the target's file
    // system, which the renames in ReplaceFolder need.
    const wxFileName name(target);
    const wxString prefix = "." + name.GetFullName() + ".staging";
    RemoveAbandonedStagingEntries(name.GetPath(), prefix);
    const wxString folder = name.GetPathWithSep() + prefix + wxString::Format("-%ld", static_cast<long>(::getpid()));
    wxLogNull quiet;
    // A folder with this very name can remain from an earlier attempt of this process or from a
    // dead one whose id was reused, and Mkdir would fail on it.
    if (wxFileName::DirExists(folder))
        DeleteDirectoryTree(folder);
    // Only the owner can enter the folder while it is being filled; ReplaceFolder gives it the
    // usual permissions once it is in place. An empty result means that it could not be made.
    return wxFileName::Mkdir(folder, 0700, 0) ? folder : wxString();
}

// Puts the finished staging folder where the target folder is. The old folder is moved aside first
// and removed only once the new one is in place, so a failure leaves it as it was.
bool ReplaceFolder(const wxString& staging, const wxString& target)
{
    const wxString aside = staging + "-old";
    const bool hadTarget = wxFileName::DirExists(target);
    // A rename cannot replace a folder that still has files in it, so the old one has to leave its
    // place first.
    if (hadTarget && ::rename(target.fn_str(), aside.fn_str()) != 0)
        return false;
    if (::rename(staging.fn_str(), target.fn_str()) != 0) {
        // The old book goes back to its place. The staging folder is left where it is, for the
        // caller to delete.
        if (hadTarget)
            ::rename(aside.fn_str(), target.fn_str());
        return false;
    }
    ::chmod(target.fn_str(), 0777 & ~::umask(::umask(0)));
    wxLogNull quiet;
    // The new book is already in place here, so the result stays true even if some of the old one
    // cannot be deleted.
    if (hadTarget)
        DeleteDirectoryTree(aside);
    return true;
}

// Whether the folder can be replaced by a new web book without losing anything: it is not the
// project's own folder nor one holding it, and what it holds is what a web book writes.
bool CanReplaceBookFolder(const wxString& folder, const wxString& projectPath)
{
    // Refuses a path without a last name, such as one ending in a slash, and a path where a plain
    // file already stands.
    if (wxFileName(folder).GetFullName().empty() || wxFileName::FileExists(folder))
        return false;
    wxFileName project(projectPath);
    project.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    wxFileName book = wxFileName::DirName(folder);
    book.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    // The full path of a DirName ends in a separator, so only whole folder names match. With the
    // book folder "/home/Book", a project in "/home/Book/" or deeper is refused, while one in
    // "/home/Book2/" is not.
    if (project.GetFullPath().StartsWith(book.GetFullPath()))
        return false;
    if (!wxFileName::DirExists(folder))
        return true;
    wxArrayString files;
    {
        wxLogNull quiet;
        // wxDIR_DIRS makes the search go down into subfolders, and hidden files are included so
        // that one of those also stops the replacement.
        wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    }
    // One foreign file anywhere below the folder is enough to refuse it, since ReplaceFolder
    // deletes the old folder whole.
    for (const wxString& file : files)
        if (!IsBookFileName(file.AfterLast('/')))
            return false;
    return true;
}

// Sets a configuration value for the span of a build and restores it on every way out.
class ScopedConfigurationValue
{
public:
    // The old value is read in the initialiser list, before the body overwrites it. Only a
    // reference is held, so the configuration must outlive this object.
    ScopedConfigurationValue(qbBuildConfiguration& configuration, const wxString& name, const wxString& value)
        : m_configuration(configuration), m_name(name), m_saved(configuration.GetString(name))
    {
        m_configuration.SetString(m_name, value);
    }
    ~ScopedConfigurationValue() { m_configuration.SetString(m_name, m_saved); }
    // Not copyable, because a copy would write the saved value back a second time, at some later
    // moment.
    ScopedConfigurationValue(const ScopedConfigurationValue&) = delete;
    ScopedConfigurationValue& operator=(const ScopedConfigurationValue&) = delete;

private:
    qbBuildConfiguration& m_configuration;
    wxString m_name;
    wxString m_saved;
};

// One run of the builder in its HTML mode: the pages, pictures and style sheet of the book in the
// content folder of a temporary build folder, which goes again with this object.
class HTMLPagesBuild
{
public:
    // Both folder names start out empty; Run passes them to the builder, and the destructor
    // deletes whatever they name by then.
    explicit HTMLPagesBuild(qbProject& project)
        : generator(project.GetProjectData().m_basicInfo, ebFileLocations(), project.GetProjectData().m_epubOptions)
    {
    }
    ~HTMLPagesBuild()
    {
        wxLogNull quiet;
        // This also runs after a failed or missing Run, when a name may still be empty.
        if (!sourceFolder.empty() && wxFileName::DirExists(sourceFolder))
            DeleteDirectoryTree(sourceFolder);
        tsProjectManager* manager = tsProjectManager::Get();
        // Only the build folder is subject to this setting; the source folder goes in any case.
        // Without a project manager the answer is to clean up.
        const bool cleanUp = !manager || manager->ReadConfigBool("General/CleanUpIntermediateFiles", true);
        if (cleanUp && !buildFolder.empty() && wxFileName::DirExists(buildFolder))
            DeleteDirectoryTree(buildFolder);
    }
    HTMLPagesBuild(const HTMLPagesBuild&) = delete;
    HTMLPagesBuild& operator=(const HTMLPagesBuild&) = delete;

    bool Run(qbBookBuilder& builder, const wxArrayInt& selection, qbBuildConfiguration* configuration,
             wxProgressNotifier* progress, const wxString& bookPath, wxWindow* parent, int flags, bool cover)
    {
        // Lives only as long as the call below, and takes its decorations from the configuration
        // when there is one.
        qbHTMLPageContext pageContext;
        if (configuration)
            pageContext.TakeDecorations(*configuration);
        // The builder's book path only names its working folders: nothing is packed in HTML mode.
        wxString name;
        SplitFilePath(bookPath, nullptr, &name, nullptr);
        // A book path of "/out/guide.html" leads to "TempEpub_guide.epub" in the temporary folder.
        // The given-path flag is added to the call because this path, not the book's, is the one
        // handed over.
        wxString epubPath = GetTemporaryFolder() + "/TempEpub_" + MakeSafeFilename(name, true) + ".epub";
        wxString summary;
        return builder.GenerateEbook(selection, generator, configuration, pageContext, progress, epubPath, summary,
                                     parent, flags | qbBUILD_GIVEN_PATH, nullptr, sourceFolder, buildFolder, cover,
                                     "HTML", nullptr, "html");
    }

    wxString ContentFolder() const { return generator.GetContentFolder(); }

    // The book's files by their names in the content folder, in the order the builder wrote them.
    wxArrayString BookFiles() const
    {
        wxArrayString files;
        const wxString prefix = generator.m_fileLocations.m_contentFolderName + "/";
        const wxArrayString& names = generator.GetArchiveNames();
        for (const wxString& entry : names) {
            wxString name = entry;
            // StartsWith also cuts the prefix off: with the content folder "OEBPS",
            // "OEBPS/images/a.png" becomes "images/a.png", and an entry outside that folder is
            // skipped. With no content folder name the prefix is just "/" and names are taken as
            // they are.
            if (!prefix.empty() && prefix != "/" && !name.StartsWith(prefix, &name))
                continue;
            // The archive list alone is not enough: a file must be of a kind that a book carries
            // and must really be on disk, or the later copy would fail on it.
            if (IsBookFileName(name) && wxFileName::FileExists(ebEpubGenerator::JoinPath(ContentFolder(), name)))
                files.Add(name);
        }
        return files;
    }

    // Still used after Run: the help book reads its navigation map and file locations and writes
    // its zip file through it.
    ebEpubGenerator generator;
    wxString sourceFolder;
    wxString buildFolder;
};

// Copies the named files of the content folder below the destination, each at its own relative
// place; a name leading outside the content folder fails the copy.
bool CopyBookFiles(const wxString& contentFolder, const wxArrayString& names, const wxString& destination)
{
    wxArrayString paths;
    // The copy takes full paths and works out each file's place from the content folder, so the
    // names are joined to it first.
    for (const wxString& name : names)
        paths.Add(ebEpubGenerator::JoinPath(contentFolder, name));
    wxLogNull quiet;
    return CopyFilesRelative(contentFolder, paths, destination);
}

wxString EncodingOf(const qbBuildConfiguration* configuration)
{
    // A missing configuration and an empty setting both mean UTF-8.
    const wxString encoding = configuration ? configuration->GetString("Content encoding") : wxString();
    return encoding.empty() ? wxString("UTF-8") : encoding;
}

bool ReadText(const wxString& path, const wxMBConv& conversion, wxString& text)
{
    wxFFile file(path, "rb");
    return file.IsOpened() && file.ReadAll(&text, conversion);
}

// The id the start of a page gets in the single page.
wxString PageStartId(const wxString& page)
{
    // "chapter1.xhtml" gives "page-chapter1", then made fit for an XML id. The page's div and the
    // links to it must both get their id here, or they would no longer meet.
    wxString id = "page-" + page.BeforeLast('.');
    MakeXMLSafeName(id);
    return id;
}

// The page's text between its body tags, with links to the book's pages turned into links to
// places in the single page and pictures put in as data.
wxString MergedBody(const wxString& page, const wxString& folder, const wxArrayString& pages,
                    const wxArrayString& pictures)
{
    const int open = page.Find("<body");
    const int close = page.Find("</body>");
    // A page without a complete body element adds nothing; its div in the single page is still
    // written and can be linked to.
    if (open == wxNOT_FOUND || close == wxNOT_FOUND || close < open)
        return wxString();
    // The opening tag may carry attributes, so the text starts after its closing bracket, not
    // right after the tag name.
    const size_t start = page.find('>', static_cast<size_t>(open));
    if (start == wxString::npos || start > static_cast<size_t>(close))
        return wxString();
    wxString body = page.Mid(start + 1, static_cast<size_t>(close) - start - 1);
    wxString result;
    // Marks how much of the body is already in the result; text that is not replaced is carried
    // over in one piece with the next replacement or at the end.
    size_t copied = 0;
    // Stops at each place where a quoted attribute value begins.
    for (size_t at = body.find("=\""); at != wxString::npos; at = body.find("=\"", at + 2)) {
        // Only the letters just before the equals sign are compared, so xlink:href counts as href
        // too.
        const bool href = at >= 4 && body.Mid(at - 4, 4) == "href";
        const bool src = at >= 3 && body.Mid(at - 3, 3) == "src";
        const size_t end = body.find('"', at + 2);
        if ((!href && !src) || end == wxString::npos)
            continue;
        const wxString value = body.Mid(at + 2, end - at - 2);
        const wxString file = value.BeforeFirst('#');
        wxString replacement;
        // "ch2.html#s1" becomes "#s1", and "ch2.html" becomes "#page-ch2". As the page name is
        // dropped, place ids have to be unique over the whole book. A link to another site or
        // within the page is not in the list and stays as it is.
        if (href && pages.Index(file) != wxNOT_FOUND)
            replacement = value.Contains("#") ? "#" + value.AfterFirst('#') : "#" + PageStartId(file);
        else if (src && pictures.Index(value) != wxNOT_FOUND) {
            wxMemoryBuffer bytes;
            wxFFile picture(ebEpubGenerator::JoinPath(folder, value), "rb");
            // A picture that cannot be opened, is empty or is not read in full gets no
            // replacement, so its src keeps the file name.
            const wxFileOffset length = picture.IsOpened() ? picture.Length() : -1;
            if (length > 0 && picture.Read(bytes.GetWriteBuf(static_cast<size_t>(length)), static_cast<size_t>(length)) ==
                                  static_cast<size_t>(length)) {
                // Tells the buffer how many bytes were put into it; until then it counts as empty
                // and would encode to nothing.
                bytes.UngetWriteBuf(static_cast<size_t>(length));
                replacement = "data:" + MediaTypeFromExtension(LowerExtensionOf(value)) + ";base64," +
                              wxBase64Encode(bytes);
            }
        }
        if (replacement.empty())
            continue;
        // Copies up to and including the opening quote and resumes at the closing one. In an img
        // tag with src="a.png" where the equals sign is at 8 and the closing quote at 15,
        // characters 0 to 9 are copied, the data follows, and copying goes on from 15.
        result << body.Mid(copied, at + 2 - copied) << replacement;
        copied = end;
    }
    result << body.Mid(copied);
    return result;
}

// Every page of the build in reading order in one page at the path, with the style sheet inside
// it and the pictures as data, written beside the path and put in place when complete.
bool WriteSingleHTMLPage(const HTMLPagesBuild& build, const wxString& path, const wxString& title,
                         const qbBuildConfiguration* configuration)
{
    const wxString encoding = EncodingOf(configuration);
    wxCSConv named(encoding);
    // An encoding name that wxCSConv does not know makes the text be read and written as UTF-8.
    // This is a reference, so the converter above must stay alive for the whole function.
    const wxMBConv& conversion = named.IsOk() ? static_cast<const wxMBConv&>(named) : wxConvUTF8;
    const wxString folder = build.ContentFolder();
    const wxArrayString files = build.BookFiles();
    wxArrayString pages;
    wxArrayString pictures;
    wxString css;
    // Sorts the files by kind while keeping their order, which becomes the reading order of the
    // pages and the cascade order of the style sheets. Scripts are left out.
    for (const wxString& name : files) {
        if (IsPageName(name))
            pages.Add(name);
        else if (LowerExtensionOf(name) == "css") {
            wxString sheet;
            if (ReadText(ebEpubGenerator::JoinPath(folder, name), conversion, sheet))
                css << sheet;
        } else if (LowerExtensionOf(name) != "js")
            pictures.Add(name);
    }
    // A style sheet is text inside the page: only what XML cannot carry as it is may change.
    css.Replace("&", "&amp;");
    // This has to come after the ampersands: the other way round, the ampersand of each entity put
    // in here would itself be escaped.
    css.Replace("<", "&lt;");
    wxString prolog;
    wxString body;
    for (const wxString& name : pages) {
        wxString page;
        // One unreadable page fails the whole book, whereas an unreadable style sheet is merely
        // passed over above.
        if (!ReadText(ebEpubGenerator::JoinPath(folder, name), conversion, page))
            return false;
        // What stands before the head of the first page that has one, such as the doctype and the
        // opening html tag, is taken over unchanged; the head itself is written anew below.
        if (prolog.empty() && page.Find("<head") != wxNOT_FOUND)
            prolog = page.Left(static_cast<size_t>(page.Find("<head")));
        // The div carries the id that MergedBody puts into links to this page as a whole.
        body << "<div id=\"" << PageStartId(name) << "\">" << MergedBody(page, folder, pages, pictures) << "</div>\n";
    }
    // Each page adds at least its div, so an empty body means that there were no pages.
    if (body.empty() || prolog.empty())
        return false;
    wxString text = prolog;
    text << "<head>\n";
    if (configuration && configuration->GetEpubVersionNumber() >= 3)
        text << "<meta charset=\"" << encoding << "\" />\n";
    else
        text << "<meta http-equiv=\"Content-Type\" content=\"application/xhtml+xml; charset=" << encoding << "\" />\n";
    // The title is plain text and is escaped here, while the style sheet has been escaped above
    // and the body is markup already.
    text << "<title>" << EscapeXMLEntitiesCopy(title) << "</title>\n<style type=\"text/css\">\n"
         << css << "</style>\n</head>\n<body>\n" << body << "</body>\n</html>\n";

    // A bare file name has no folder part, and then there is nothing to create.
    const wxString pageFolder = wxFileName(path).GetPath();
    if (!pageFolder.empty() && !wxFileName::DirExists(pageFolder))
        CreateDirectories(pageFolder);
    const wxString staging = CreateStagingFile(path);
    if (staging.empty())
        return false;
    bool written = false;
    {
        // The block closes the stream before the file is moved into place. Close is part of the
        // test, so that an error that shows up only on closing counts as well.
        wxFileOutputStream file(staging);
        written = file.IsOk() && WriteTextToStream(file, text, conversion) && file.Close();
    }
    // Until this succeeds the page already at the path is untouched; on failure only the staging
    // file goes.
    if (!written || !quobe::platform::ReplaceFile(staging, path)) {
        wxRemoveFile(staging);
        return false;
    }
    return true;
}

bool WriteTextFile(const wxString& path, const wxString& text, const wxString& encoding, bool latinFallback,
                   qbProject& project)
{
    wxFileOutputStream file(path);
    if (!file.IsOk()) {
        ReportError(project, wxString::Format(_("Sorry, could not open %s"), path), "Sorry, could not open %s");
        return false;
    }
    wxCSConv conversion(encoding);
    // Fails when the encoding is unknown or cannot carry some character of the text; the flag
    // decides whether that ends the attempt.
    if (conversion.IsOk() && WriteTextToStream(file, text, conversion))
        return file.Close();
    if (!latinFallback)
        return false;
    // Opening the path again empties it, so nothing of the first attempt is left in front of the
    // UTF-8 text.
    wxFileOutputStream again(path);
    return again.IsOk() && WriteTextToStream(again, text, wxConvUTF8) && again.Close();
}

// The help topics: one for each book section with an "Id" property, numbered from the project's
// first topic number.
struct HelpTopic
{
    // The section's "Id" property after MakeSafeName; it joins the alias file to the number file.
    wxString name;
    wxString file;
    // Taken from a counter that runs over the whole project, so no two topics share one.
    int number = 0;
};

// Visits a document before its children, so numbers follow the order of the tree. The counter is
// shared through all the recursion: starting from 1000, the first section with an id gets 1000 and
// the next 1001, while sections without one use up no number.
void CollectHelpTopicIds(tsDocument* document, std::vector<HelpTopic>& topics, int& counter)
{
    if (!document)
        return;
    if (auto* section = wxDynamicCast(document, qbTextSectionScrap)) {
        qbSectionProperties* properties = section->GetSectionProperties();
        wxString id = properties ? properties->m_advancedProperties.GetPropertyString("Id") : wxString();
        if (!id.empty()) {
            // The id becomes a macro name in a #define, where not every character is allowed.
            MakeSafeName(id);
            topics.push_back({id, section->GetSafeFileName(), counter++});
        }
    }
    for (tsDocument* child : document->GetChildren())
        CollectHelpTopicIds(child, topics, counter);
}

bool WriteHelpMapFiles(qbProject& project, const wxString& aliasPath, const wxString& idsPath,
                       const std::vector<HelpTopic>& topics)
{
    wxString aliases;
    wxString ids;
    // The topic "intro" on "intro.html" with number 1000 gives "intro=intro.html" in one file and
    // "#define intro 1000" in the other. WriteHelpProject includes them in its [ALIAS] and [MAP]
    // parts.
    for (const HelpTopic& topic : topics) {
        aliases << topic.name << "=" << topic.file << "\n";
        ids << "#define " << topic.name << " " << topic.number << "\n";
    }
    return WriteTextFile(aliasPath, aliases, "ISO-8859-1", true, project) &&
           WriteTextFile(idsPath, ids, "ISO-8859-1", true, project);
}

// One entry of the contents: the page (and place) it leads to, its label and its depth.
struct ContentsEntry
{
    wxString target;
    wxString label;
    int level = 1;
};

wxString WriteHelpContents(const std::vector<ContentsEntry>& entries, const std::vector<HelpTopic>& topics,
                           bool chm, const wxString& encoding, int fontCharset)
{
    wxString text = "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<HTML>\n<HEAD>\n";
    if (chm)
        text << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" << encoding << "\">\n";
    text << "<meta name=\"GENERATOR\" content=\"Quobe\">\n<!-- Sitemap 1.0 -->\n</HEAD><BODY>\n"
            "<OBJECT type=\"text/site properties\">\n";
    if (chm)
        text << "<param name=\"Font\" value=\"MS Sans Serif,8," << fontCharset << "\">\n";
    text << "</OBJECT>\n";
    // The levels of the lists that are still open, outermost first. Levels 1, 2, 2, 1 open two
    // lists, close the inner one before the last entry and the outer one at the end.
    std::vector<int> open;
    std::set<wxString> listed;
    int previous = -1;
    for (const ContentsEntry& entry : entries) {
        // A jump of several levels, such as 1 to 3, opens only one list.
        if (entry.level > previous) {
            open.push_back(entry.level);
            text << "<UL>\n";
        } else if (entry.level < previous) {
            while (!open.empty() && open.back() > entry.level) {
                text << "</UL>\n";
                open.pop_back();
            }
        }
        // Takes the level of the list that the entry lands in, not the entry's own. After levels 1
        // and 3, an entry of level 2 closes the inner list and stands in the level 1 list, so this
        // becomes 1.
        previous = open.empty() ? -1 : open.back();
        // Reached when an entry is shallower than the first one: levels 2 then 1 close every list,
        // and the entry needs a new one to stand in.
        if (open.empty()) {
            open.push_back(entry.level);
            text << "<UL>\n";
            previous = entry.level;
        }
        wxString target = entry.target;
        const wxString page = target.BeforeFirst('#');
        // The insertion reports whether the page was new, so this is true once for each page,
        // whatever place the entry names.
        const bool first = listed.insert(page).second;
        // The first entry of a page leads to the page itself; later ones keep their places.
        if (first)
            target = page;
        text << "<LI><OBJECT type=\"text/sitemap\">\n<param name=\"Local\" value=\"" << EscapeXmlAttribute(target)
             << "\">\n<param name=\"Name\" value=\"" << EscapeXmlAttribute(entry.label) << "\">\n";
        // Only the HTB form has topic numbers in its contents, once for each page and from the
        // first topic that matches; the compiled form gets them from the alias and map files.
        if (!chm && first)
            for (const HelpTopic& topic : topics)
                if (topic.file == page) {
                    text << "<param name=\"ID\" value=" << topic.number << ">\n";
                    break;
                }
        text << "</OBJECT>\n";
    }
    // Closes the lists that the last entry left open, at least one if there were any entries.
    for (size_t i = 0; i < open.size(); ++i)
        text << "</UL>\n";
    text << "</BODY></HTML>";
    return text;
}

struct IndexKeyword
{
    wxString keyword;
    wxString target;
};

wxString WriteHelpIndex(const std::vector<IndexKeyword>& keywords, bool chm, const wxString& encoding)
{
    wxString text = "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<HTML>\n<HEAD>\n";
    if (chm)
        text << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" << encoding << "\">\n";
    text << "<meta name=\"GENERATOR\" content=\"Quobe\">\n<!-- Sitemap 1.0 -->\n</HEAD><BODY>\n<UL>\n";
    for (const IndexKeyword& keyword : keywords) {
        // A keyword that leads nowhere is left out; the others are written as one flat list in the
        // order given.
        if (keyword.target.empty())
            continue;
        text << "<LI><OBJECT type=\"text/sitemap\">\n<param name=\"Name\" value=\"" << EscapeXmlAttribute(keyword.keyword)
             << "\">\n<param name=\"Local\" value=\"" << EscapeXmlAttribute(keyword.target) << "\">\n</OBJECT>\n";
    }
    text << "</UL>\n</BODY></HTML>";
    return text;
}

// The page of a document of the project and, when given, the place in it; empty when the document
// is not a book page.
wxString DocumentTarget(qbProject& project, long id, const wxString& anchor)
{
    auto* document = wxDynamicCast(project.FindDocumentById(static_cast<int>(id)), qbRichTextScrap);
    // The cast also gives null when no document has this id, so an unknown id and a document that
    // is not a page end here alike.
    if (!document || document->GetSafeFileName().empty())
        return wxString();
    wxString target = document->GetSafeFileName();
    // An anchor "s1" on "intro.html" gives "intro.html#s1"; the place is made XML-safe because it
    // has to be an element's id.
    if (!anchor.empty()) {
        wxString place = anchor;
        MakeXMLSafeName(place);
        target << "#" << place;
    }
    return target;
}

std::vector<IndexKeyword> CollectIndexKeywords(qbProject& project, const qbHtmlHelpSettings& settings,
                                               const wxArrayString& pages)
{
    // Headings come first, then index entries. Either kind is kept only if its page is among those
    // given, so no keyword leads to a page that the book lacks.
    std::vector<IndexKeyword> keywords;
    if (settings.m_addHeadingsToIndex) {
        tsDocumentList sections;
        std::vector<int> depths;
        project.GetBookSections(sections, depths, false, 9999, false, false);
        for (tsDocument* section : sections)
            if (auto* page = wxDynamicCast(section, qbRichTextScrap))
                if (pages.Index(page->GetSafeFileName()) != wxNOT_FOUND)
                    keywords.push_back({page->GetTitle(), page->GetSafeFileName()});
    }
    if (settings.m_addIndexEntriesToIndex) {
        const wxRichTextIndexEntryArray& entries = project.GetProjectData().m_indexEntries.GetEntries();
        for (size_t i = 0; i < entries.GetCount(); ++i) {
            const wxRichTextIndexEntry& entry = entries[i];
            wxString keyword;
            // Joins the parts that are not empty: "Fonts", "bold" and an empty text give "Fonts,
            // bold".
            for (const wxString& part : {entry.m_key1, entry.m_key2, entry.m_text})
                if (!part.empty())
                    keyword << (keyword.empty() ? "" : ", ") << part;
            wxString link;
            // Only links into the project count. "doc:42,s1" leaves "42,s1", that is document 42
            // and the place "s1", while "doc:42" means the whole page.
            if (keyword.empty() || !entry.m_bookmark.StartsWith("doc:", &link))
                continue;
            long id = 0;
            if (!link.BeforeFirst(',').ToLong(&id))
                continue;
            if (!wxDynamicCast(project.FindDocumentById(static_cast<int>(id)), qbTextSectionScrap))
                continue;
            const wxString target = DocumentTarget(project, id, link.Contains(",") ? link.AfterFirst(',') : "");
            // DocumentTarget's empty answer is not in the page list either, so this test drops it
            // too.
            if (pages.Index(target.BeforeFirst('#')) != wxNOT_FOUND)
                keywords.push_back({keyword, target});
        }
    }
    return keywords;
}

// The help compiler reads the identifier; the name after it is for people reading the project file.
wxString LanguageName(int language)
{
    // The lookup below reads these tables, so they have to be set up first.
    wxEncodingEnumeratorModule::InitEncodingTables();
    return wxEncodingEnumeratorModule::GetLanguageName(wxEncodingEnumeratorModule::GetLanguageIndexById(language));
}

// Each file named in this text is formed from the base name, so GenerateHelpBook has to write the
// contents, index and map files under exactly those names in the same folder.
wxString WriteHelpProject(const wxString& base, const wxString& title, const wxString& defaultTopic,
                          bool withIndex, bool chm, int language, int fontEncoding, const wxString& encoding,
                          const wxArrayString& pages)
{
    wxString text;
    text << "[OPTIONS]\nCompatibility=1.1\nFull-text search=Yes\nContents file=" << base << ".hhc\n";
    if (withIndex)
        text << "Index file=" << base << ".hhk\n";
    text << "Compiled file=" << base << ".chm\nDefault Window=" << base << "Help\nDefault topic=" << defaultTopic
         << "\n";
    // The compiled form names a language, for example 1033 as "Language=0x409" with its name after
    // it, where the HTB form names the character set of its files.
    if (chm)
        text << wxString::Format("Language=0x%x ", language) << LanguageName(language)
             << "\nDefault Font=MS Sans Serif,8," << fontEncoding
             << "\n";
    else
        text << "Charset=" << encoding << "\n";
    text << "Title=" << title << "\n\n[WINDOWS]\n"
         << base << "Help=,\"" << base << ".hhc\",";
    // Fields in the window line are told apart by their position, so without an index the field
    // stays empty but its comma, written next, remains.
    if (withIndex)
        text << "\"" << base << ".hhk\"";
    text << ",\"" << defaultTopic << "\",,,,,,0x2420,,0x380e,,,,,0,,,\n\n[FILES]\n";
    for (const wxString& page : pages)
        text << page << "\n";
    text << "\n[ALIAS]\n#include \"" << base << "_alias.h\"\n\n[MAP]\n#include \"" << base << "_ids.h\"\n";
    return text;
}

// The contents of the help book: the navigation map the builder made, or the pages in book order.
std::vector<ContentsEntry> HelpContentsEntries(const ebEpubGenerator& generator, const wxArrayString& pages)
{
    std::vector<ContentsEntry> entries;
    const ebNavMap& map = generator.m_navMap;
    for (size_t i = 0; i < map.GetCount(); ++i) {
        const ebNavMapItem& item = map.GetItem(i);
        // The map can hold entries for pages that the book does not carry; listing those would
        // give dead links.
        if (pages.Index(item.m_source.BeforeFirst('#')) != wxNOT_FOUND)
            entries.push_back({item.m_source, item.m_title, item.m_level});
    }
    // The file list is used only when nothing usable came out of the map.
    if (!entries.empty())
        return entries;
    const ebHtmlFileArray& files = generator.m_fileLocations.m_htmlFiles;
    for (size_t i = 0; i < files.GetCount(); ++i) {
        const ebHtmlFile& file = files[i];
        const wxString name = file.GetTargetName(generator.m_fileLocations, generator.m_options);
        // Levels below 1 are raised to 1, the outermost depth.
        if (file.m_showInNavMap && pages.Index(name) != wxNOT_FOUND)
            entries.push_back({name, file.m_title, std::max(1, file.m_level)});
    }
    return entries;
}

// The help compiler: the one the settings name, else chmcmd on PATH.
wxString FindHelpCompiler()
{
    const wxString configured = qbBuildHost::Get().GetHelpCompilerPath();
    // A configured path that does not exist is passed over instead of failing, and PATH is
    // searched. An empty result tells the caller that there is no compiler.
    if (!configured.empty() && wxFileName::FileExists(configured))
        return configured;
    return FindProgramInPath("chmcmd");
}

// The dispatcher has chosen the book path already, from the configuration or the caller.
int DispatchedFlags(const qbBookGenerationRequest& request)
{
    // Without a path in the request the flag is not added, and the builder method then works out
    // the path itself.
    return request.flags | (request.bookPath.empty() ? 0 : qbBUILD_GIVEN_PATH);
}

class HTMLBookGenerator : public qbBookGenerator
{
public:
    bool Generate(qbBookGenerationRequest& request) override
    {
        // The book path goes in by reference, so a path chosen during the build is back in the
        // request afterwards.
        return qbBookBuilder(*request.project)
            .GenerateHTMLBook(request.selection, request.configuration, request.progress, request.bookPath,
                              request.parent, DispatchedFlags(request));
    }
};

class HelpBookGenerator : public qbBookGenerator
{
public:
    bool Generate(qbBookGenerationRequest& request) override
    {
        // Kind 3 sets the lowest bit, which GenerateHelpBook reads as a wish for the compiled
        // form; without it the HTB form is made.
        return qbBookBuilder(*request.project)
            .GenerateHelpBook(request.selection, request.configuration, request.progress, request.bookPath,
                              request.parent, DispatchedFlags(request) | (request.kind == 3 ? 1 : 0));
    }
};

} // namespace

wxString HelpWorkingFolder(const wxString& projectPath, const wxString& form)
{
    // "/p/Guide.ext" with the form "chm" gives "/p/Guide_chm", so the two help forms never share a
    // working folder.
    wxString base = projectPath;
    RemoveFileExtension(base);
    return base + "_" + form;
}

bool qbBookBuilder::GenerateHTMLBook(const wxArrayInt& selection, qbBuildConfiguration* configuration,
                                     wxProgressNotifier* progress, wxString& bookPath, wxWindow* parent, int flags)
{
    m_project.ResetBuildLinkState();
    // The path is both input and output: it is replaced by the configured one unless the caller
    // gave a path and marked it as given.
    if (!(flags & qbBUILD_GIVEN_PATH) || bookPath.empty())
        bookPath = m_project.GetBookFilePath(configuration, m_project.GetHTMLFileExtension(configuration));
    if (configuration && configuration->GetBool("Single HTML page")) {
        HTMLPagesBuild build(m_project);
        if (!build.Run(*this, selection, configuration, progress, bookPath, parent, flags, true))
            return false;
        wxString title = m_project.GetProjectData().m_basicInfo.GetTitle();
        // A title may hold string table keys; they are expanded here because the page writer takes
        // it as finished text.
        if (m_project.GetStringTableInForce())
            title = qbProject::ExpandStringTableKeys(m_project.GetStringTableInForce(), title, false);
        if (!WriteSingleHTMLPage(build, bookPath, title, configuration)) {
            ReportError(m_project, wxString::Format(_("Sorry, could not write the web page %s."), bookPath),
                        "Sorry, could not write the web page %s.");
            return false;
        }
        return true;
    }

    qbBuildHost::Get().LogMessage(_("Generating HTML files..."), false);
    // The book path without its extension names the folder, so "/out/guide.html" gives the folder
    // "/out/guide".
    wxString bookFolder = bookPath;
    RemoveFileExtension(bookFolder);
    // Checked before the build starts, so a refused folder costs no build time and nothing on disk
    // has changed yet.
    if (!CanReplaceBookFolder(bookFolder, m_project.GetFilename())) {
        ReportError(m_project,
                    wxString::Format(_("Sorry, the web book cannot be written to %s: the folder holds the project "
                                       "or files that are not part of a web book. Please choose another book "
                                       "file name in the configuration."),
                                     bookFolder),
                    "Sorry, the web book cannot be written to %s: the folder holds the project or files that are "
                    "not part of a web book. Please choose another book file name in the configuration.");
        return false;
    }
    HTMLPagesBuild build(m_project);
    if (!build.Run(*this, selection, configuration, progress, bookPath, parent, flags, true))
        return false;
    {
        wxLogNull quiet;
        // The staging folder is made inside the parent folder, so that has to exist first.
        const wxString parentFolder = wxFileName(bookFolder).GetPath();
        if (!parentFolder.empty() && !wxFileName::DirExists(parentFolder))
            CreateDirectories(parentFolder);
    }
    const wxString staging = MakeStagingFolder(bookFolder);
    // The steps run strictly in this order, each only if the one before succeeded; the old book is
    // touched only by the last.
    if (staging.empty() || !CopyBookFiles(build.ContentFolder(), build.BookFiles(), staging) ||
        !ReplaceFolder(staging, bookFolder)) {
        wxLogNull quiet;
        // A failed copy or swap leaves the staging folder behind, and no later step would remove
        // it in this run.
        if (!staging.empty() && wxFileName::DirExists(staging))
            DeleteDirectoryTree(staging);
        ReportError(m_project, wxString::Format(_("Sorry, could not write the web book %s."), bookFolder),
                    "Sorry, could not write the web book %s.");
        return false;
    }
    return true;
}

bool qbBookBuilder::GenerateHelpBook(const wxArrayInt& selection, qbBuildConfiguration* configuration,
                                     wxProgressNotifier* progress, wxString& bookPath, wxWindow* parent, int flags)
{
    m_project.ResetBuildLinkState();
    // The lowest bit of the flags chooses the compiled form.
    const bool chm = (flags & 1) != 0;
    const wxString form = chm ? "chm" : "htb";
    if (!(flags & qbBUILD_GIVEN_PATH) || bookPath.empty())
        bookPath = m_project.GetBookFilePath(configuration, form);
    wxString compiler;
    if (chm) {
        // Looked up before any page is built, so a missing compiler is known at once.
        compiler = FindHelpCompiler();
        if (compiler.empty()) {
            // The machine still gets the help book, in the form that needs no compiler.
            wxString htbPath = bookPath;
            RemoveFileExtension(htbPath);
            htbPath << ".htb";
            // The lowest bit is cleared, so the inner call cannot come back to this branch. It
            // gets a path variable of its own, which leaves the caller's path alone, and this call
            // still returns false because the compiled book asked for was not made.
            GenerateHelpBook(selection, configuration, progress, htbPath, parent,
                             (flags & ~1) | qbBUILD_GIVEN_PATH);
            const wxString message = _("Sorry, could not find the help compiler chmcmd, which comes with the "
                                       "Debian package fp-utils; the HTB help book was written instead.");
            ReportError(m_project, message, "Sorry, could not find the help compiler chmcmd, which comes with "
                                            "the Debian package fp-utils; the HTB help book was written instead.");
            qbBuildHost::Get().LogMessage(message, true);
            return false;
        }
    }
    const qbHtmlHelpSettings& settings = m_project.GetProjectData().m_htmlHelpSettings;
    wxString title = m_project.GetProjectData().m_basicInfo.GetTitle();
    if (m_project.GetStringTableInForce())
        title = qbProject::ExpandStringTableKeys(m_project.GetStringTableInForce(), title, false);
    const wxString working = HelpWorkingFolder(m_project.GetFilename(), form);
    {
        wxLogNull quiet;
        const wxString bookFolder = wxFileName(bookPath).GetPath();
        if (!bookFolder.empty() && !wxFileName::DirExists(bookFolder))
            CreateDirectories(bookFolder);
    }
    wxString base;
    SplitFilePath(bookPath, nullptr, &base, nullptr);
    // Used for the files inside the working folder; the finished book still goes to the book path
    // as given.
    base = MakeSafeFilename(base, true);
    {
        wxLogNull quiet;
        // Emptied first, so that pages left from an earlier build cannot get into this one.
        if (wxFileName::DirExists(working))
            DeleteDirectoryTree(working);
        CreateDirectories(working);
    }
    if (!wxFileName::DirExists(working)) {
        ReportError(m_project, wxString::Format(_("could not create the working folder %s."), working),
                    "could not create the working folder %s.");
        return false;
    }
    // Deletes the working folder on every way out below this point, if the settings ask for it.
    // Nothing may need that folder after the function returns.
    struct RemoveWorking
    {
        wxString folder;
        bool remove;
        ~RemoveWorking()
        {
            wxLogNull quiet;
            if (remove && wxFileName::DirExists(folder))
                DeleteDirectoryTree(folder);
        }
    } removeWorking{working, settings.m_removeWorkingFolder};

    wxArrayString files;
    wxArrayString pages;
    // Declared outside the block below because its content folder and generator are needed until
    // the book is packed.
    HTMLPagesBuild build(m_project);
    {
        // A pointer, because without a configuration there is nothing to set. The end of the block
        // puts the configuration's own value back before the rest of the function reads it.
        std::unique_ptr<ScopedConfigurationValue> simple;
        if (configuration)
            simple = std::make_unique<ScopedConfigurationValue>(*configuration, "HTML version", "Simple");
        const bool cover = configuration && configuration->GetGenerateCoverPage();
        if (!build.Run(*this, selection, configuration, progress, bookPath, parent, flags, cover))
            return false;
    }
    files = build.BookFiles();
    // Pages in simple HTML carry their formatting themselves and never link the style sheet.
    const int sheet = files.Index(wxFileName(build.generator.m_fileLocations.m_cssFilename).GetFullName());
    if (sheet != wxNOT_FOUND && (!configuration || configuration->GetEffectiveHTMLVersion() == "Simple"))
        files.RemoveAt(static_cast<size_t>(sheet));
    if (!CopyBookFiles(build.ContentFolder(), files, working)) {
        ReportError(m_project, wxString::Format(_("Sorry, could not copy the pages into %s."), working),
                    "Sorry, could not copy the pages into %s.");
        return false;
    }
    // Keeps the order of the files, which makes the first page of the book the default topic
    // below.
    for (const wxString& name : files)
        if (IsPageName(name))
            pages.Add(name);

    std::vector<HelpTopic> topics;
    // A copy, so counting does not move the start number in the settings.
    int counter = settings.m_topicIdStart;
    CollectHelpTopicIds(m_project.GetContentFolder(), topics, counter);
    const wxString aliasPath = working + "/" + base + "_alias.h";
    const wxString idsPath = working + "/" + base + "_ids.h";
    WriteHelpMapFiles(m_project, aliasPath, idsPath, topics);

    const wxString encoding = EncodingOf(configuration);
    // A compiled book's contents and index are read in the character set the writer chose for
    // them; the pages keep the configuration's encoding.
    const int contentsCharset = qbBuildHost::Get().GetChmContentsCharset();
    wxEncodingEnumeratorModule::InitEncodingTables();
    wxString contentsEncoding = chm ? wxEncodingEnumeratorModule::GetCharsetEncodingName(contentsCharset) : wxString();
    // Covers the HTB form as well as a character set without a known encoding name; both then use
    // the configuration's encoding.
    if (contentsEncoding.empty())
        contentsEncoding = encoding;
    // Decides both whether the project file names an index and whether that file is written, so
    // the two always agree.
    const bool withIndex =
        settings.m_addEditableKeywordsToIndex || settings.m_addHeadingsToIndex || settings.m_addIndexEntriesToIndex;
    const wxString defaultTopic = pages.empty() ? wxString() : pages[0];
    const wxString projectPath = working + "/" + base + ".hhp";
    const wxString contentsPath = working + "/" + base + ".hhc";
    const wxString indexPath = working + "/" + base + ".hhk";
    bool written = WriteTextFile(projectPath,
                                 WriteHelpProject(base, title, defaultTopic, withIndex, chm, settings.m_contentsLanguage,
                                                  settings.m_contentsEncoding, encoding, pages),
                                 chm ? wxString("ISO-8859-1") : encoding, chm, m_project);
    // The earlier result is tested after the call, so this file is attempted even if the project
    // file failed.
    written = WriteTextFile(contentsPath,
                            WriteHelpContents(HelpContentsEntries(build.generator, pages), topics, chm,
                                              contentsEncoding, contentsCharset),
                            contentsEncoding, false, m_project) &&
              written;
    if (withIndex)
        written = WriteTextFile(indexPath, WriteHelpIndex(CollectIndexKeywords(m_project, settings, pages), chm,
                                                              contentsEncoding),
                                contentsEncoding, false, m_project) &&
                  written;
    if (!written)
        return false;

    bool made = false;
    if (chm) {
        const wxString produced = working + "/" + base + ".chm";
        wxArrayString arguments;
        arguments.Add(compiler);
        // A bare name is enough, since the compiler runs inside the working folder.
        arguments.Add(base + ".hhp");
        wxArrayString output;
        wxArrayString errors;
        // Stays at -1 when the working folder cannot be entered, which then counts as a failed
        // run.
        int status = -1;
        {
            // The compiler finds the pages relative to where it runs.
            const wxString previous = wxGetCwd();
            if (wxSetWorkingDirectory(working)) {
                // The current directory belongs to the whole process, so it is put back straight
                // after the run, before any result is looked at.
                status = RunArgumentsCaptured(arguments, output, errors);
                wxSetWorkingDirectory(previous);
            }
        }
        // A zero exit status alone is not trusted: the file must exist too, and only then does it
        // take the place of the book at the target path.
        made = status == 0 && wxFileName::FileExists(produced) &&
               quobe::platform::ReplaceFile(produced, bookPath);
        if (!made) {
            wxString details = wxJoin(errors, '\n', 0);
            // The compiler's ordinary output is shown only when it wrote nothing as errors.
            if (details.empty())
                details = wxJoin(output, '\n', 0);
            ReportError(m_project,
                        wxString::Format(_("Sorry, could not create the help file %s. %s"), bookPath, details),
                        "Sorry, could not create the help file %s. %s");
        }
    } else {
        wxArrayString paths;
        wxArrayString names;
        // These go in front of the pages and under bare names, so they lie at the top of the zip
        // file. One that was not written, such as the index, is skipped.
        for (const wxString& name : {base + ".hhk", base + ".hhc", base + ".hhp", base + "_alias.h", base + "_ids.h"})
            if (wxFileName::FileExists(working + "/" + name)) {
                paths.Add(working + "/" + name);
                names.Add(name);
            }
        // The pages keep their relative names inside the zip file, so links between them still
        // work.
        for (const wxString& name : files) {
            paths.Add(working + "/" + name);
            names.Add(name);
        }
        made = build.generator.WriteZipFile(bookPath, paths, names, 9);
        if (!made)
            ReportError(m_project, wxString::Format(_("Sorry, could not create the HTB file %s."), bookPath),
                        "Sorry, could not create the HTB file %s.");
    }
    // The copies are made while the working folder still exists; it goes only on return. They land
    // beside the project file, and a failed copy does not change the result.
    if (made && settings.m_copyHeaderFiles) {
        const wxString projectFolder = wxFileName(m_project.GetFilename()).GetPath();
        wxLogNull quiet;
        for (const wxString& path : {aliasPath, idsPath})
            if (wxFileName::FileExists(path))
                quobe::platform::CopyFileAtomically(path, projectFolder + "/" + wxFileName(path).GetFullName(), false);
    }
    return made;
}

void InstallHTMLBookGenerators()
{
    // The registry takes over the generator object; the name is what a removal has to use again.
    RegisterBookGenerator("html", std::make_unique<HTMLBookGenerator>());
    RegisterBookGenerator("help", std::make_unique<HelpBookGenerator>());
}

void RemoveHTMLBookGenerators()
{
    // Passes null under the same names that InstallHTMLBookGenerators uses, so a name changed
    // there has to change here too.
    RegisterBookGenerator("html", nullptr);
    RegisterBookGenerator("help", nullptr);
}
