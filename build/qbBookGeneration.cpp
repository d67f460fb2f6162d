/*
 * Hands a build to the generators registered for its formats, and gives the build host's default
 * answers for when no application has installed its own. GenerateBook puts the configuration in
 * force, updates the special sections and fills one request, which goes first to the Epub and
 * Kindle generator and then to each requested later format, until one fails. The book path travels
 * in that request and is read back after each call. The generators sit in one map and the host
 * behind one pointer, both shared by the whole process, so they must be set before a build that
 * needs them. GenerateReadingBook bypasses the dispatcher and makes a help book under the same
 * guard.
 */
#include "build/qbBookGeneration.h"
#include "build/qbBookBuilder.h"
#include "build/qbBookLauncher.h"

#include "foundation/OutsidePrograms.h"
#include "foundation/PathUtils.h"
#include "foundation/TextConversions.h"
#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbExportFormats.h"
#include "project/qbProject.h"
#include "ui/wxProgressNotifier.h"
#include "ui/wxStringTable.h"

#include <wx/filename.h>
#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <map>

namespace {

// A static inside a function is made at its first use, so registering works even while other
// static objects are still being set up. The map owns the generators.
std::map<wxString, std::unique_ptr<qbBookGenerator>>& Generators()
{
    static std::map<wxString, std::unique_ptr<qbBookGenerator>> generators;
    return generators;
}

// Returns a reference to the pointer itself, so that Set can write the same slot that Get reads.
qbBuildHost*& InstalledHost()
{
    static qbBuildHost* host = nullptr;
    return host;
}

// Sets the configuration and its string table for the span of one dispatch, and clears both on
// every way out.
class BuildInForce
{
public:
    BuildInForce(qbProject& project, qbBuildConfiguration* configuration) : m_project(project)
    {
        m_project.SetBuildConfiguration(configuration);
        // Starts at the guard's own table, so that one comes into force unless the call below puts
        // another pointer here.
        const wxStringTable* table = &m_table;
        m_project.GetConfigurationStringTable(m_table, table, configuration, false);
        m_project.SetStringTableInForce(const_cast<wxStringTable*>(table));
    }
    // Sets null and does not bring back earlier values, so two guards on one project must not
    // overlap: the end of the inner one would leave the outer build without its configuration.
    ~BuildInForce()
    {
        m_project.SetBuildConfiguration(nullptr);
        m_project.SetStringTableInForce(nullptr);
    }
    // The end of a copy would clear both settings while the original is still in use.
    BuildInForce(const BuildInForce&) = delete;
    BuildInForce& operator=(const BuildInForce&) = delete;

private:
    qbProject& m_project;
    // The project may hold a pointer to this member, so the guard must outlive the build. The
    // destructor's body clears that pointer before the member is destroyed.
    wxStringTable m_table;
};

void LogStamped(const wxString& text, bool raise = false)
{
    qbBuildHost::Get().LogMessage(BuildTimeStamp() + " " + text, raise);
}

// The formats after the Epub and Kindle build, in the order they are made.
struct LaterFormat
{
    const char* id;
    // The id in the generator registry. It can differ from the format's own: htb and chm share
    // "help" and are told apart by kind.
    const char* generator;
    int kind;
    const char* building;
    // Null where the dispatcher sets no progress text of its own; the task is then not restarted
    // either.
    const char* progress;
};

// The order here is the order of building, and a failure stops everything behind it: with htb, odt
// and txt enabled, a failing odt comes after the htb book and txt is not tried. The texts are only
// marked for translation, because the table is set up before a language is chosen; the lookup
// happens when they are used.
const LaterFormat kLaterFormats[] = {
    {"htb", "help", 2, wxTRANSLATE("Building HTB file at %s..."),
     wxTRANSLATE("Building HTB file, please wait...")},
    {"chm", "help", 3, wxTRANSLATE("Building CHM file at %s..."),
     wxTRANSLATE("Building CHM file, please wait...")},
    {"odt", "odt", 0, wxTRANSLATE("Building ODT file at %s..."),
     wxTRANSLATE("Building ODT file, please wait...")},
    {"txt", "txt", 0, wxTRANSLATE("Building text file at %s..."), wxTRANSLATE("Building text file...")},
    {"mp3", "mp3", 0, wxTRANSLATE("Building MP3 file(s) at %s..."), nullptr},
    {"html", "html", 0, wxTRANSLATE("Building HTML files at %s..."), nullptr},
    {"dtb", "dtb", 0, wxTRANSLATE("Building DTB file at %s..."), nullptr},
    {"cbz", "cbz", 0, wxTRANSLATE("Building CBZ file at %s..."), nullptr},
};

// A format without a generator counts as a failed build, so GenerateBook stops there as it does
// when a generator returns false.
bool RunGenerator(const wxString& id, qbBookGenerationRequest& request)
{
    qbBookGenerator* generator = FindBookGenerator(id);
    if (!generator) {
        qbBuildHost::Get().LogMessage(_("Sorry, this program cannot make books of this format yet."), true);
        return false;
    }
    return generator->Generate(request);
}

// Before a Kindle build whose converter is not decided yet: a machine without KindleGen makes its
// Kindle books with calibre's ebook-convert from the first compile on, and one with neither makes
// Kindle-optimised Epub; either way this compile goes ahead with the choice, and the log says so.
void ChooseKindleConverter(bool kindleOn)
{
    qbBuildHost& host = qbBuildHost::Get();
    // Mode 0 means undecided. Any other mode, or a preference for calibre, is left alone and
    // nothing is searched for.
    if (!kindleOn || host.GetKindleGenerationMode() != 0 || host.UseCalibreForKindle())
        return;
    // The setting is split as a command line, so it may carry arguments after the program. When
    // the program can start, the mode stays 0 and the test is made again at the next Kindle build.
    if (CanStartProgram(SplitCommandLine(host.GetKindleConverterPath())))
        return;
    if (CanStartProgram(wxArrayString(1, wxString("ebook-convert")))) {
        host.SetKindleGenerationMode(1);
        host.LogMessage(_("KindleGen was not found: Quobe has configured calibre's ebook-convert to make Kindle "
                          "books."),
                        false);
        return;
    }
    host.SetKindleGenerationMode(2);
    host.LogMessage(_("Quobe did not find KindleGen or calibre's ebook-convert (Debian package calibre); "
                      "generating Kindle-optimized Epub instead."),
                    true);
}

} // namespace

bool qbBuildHost::ChooseAudioSections(const wxArrayString& titles, wxArrayInt& ticked)
{
    // One flag for each title, 1 for taken: three titles give 1, 1, 1, whatever the array held
    // before.
    ticked.assign(titles.size(), 1);
    return true;
}

void RegisterBookGenerator(const wxString& id, std::unique_ptr<qbBookGenerator> generator)
{
    // Registering an id again destroys the generator it had, so a pointer from FindBookGenerator
    // must not be kept across a registration.
    if (generator)
        Generators()[id] = std::move(generator);
    else
        Generators().erase(id);
}

// The map keeps ownership of what is returned. The lookup uses find, since indexing would add an
// empty entry for an unknown id, and it distinguishes upper and lower case.
qbBookGenerator* FindBookGenerator(const wxString& id)
{
    auto found = Generators().find(id);
    return found == Generators().end() ? nullptr : found->second.get();
}

// This default also turns speech off: GenerateBook asks for "Text to speech" before an mp3 build
// and stops on false.
bool qbBuildHost::GetAdvancedSettingBool(const wxString&) const
{
    return false;
}

void qbBuildHost::LogMessage(const wxString& text, bool)
{
    WriteToLogWindow(text);
}

int ShowBuildPrompt(const wxString& message, long style, wxWindow* parent)
{
    const wxString caption = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Quobe");
    if (tsProjectManager* manager = tsProjectManager::Get())
        return manager->ShowMessage(message, caption, style, parent);
    return tsProjectManager::ShowMessageBox(message, caption, style, parent);
}

void qbBuildHost::ShowInformation(const wxString& message)
{
    ShowBuildPrompt(message, wxOK | wxICON_INFORMATION);
}

bool qbBuildHost::OpenHtmlFile(const wxString& path, wxWindow*)
{
    // The desktop's launcher, given the page as its one argument.
    return qbBookLauncher::StartCommandOnFile("xdg-open", path);
}

bool qbBuildHost::AskWithDisplayNextTime(const wxString& message, bool& displayNextTime)
{
    // Without the application's dialog the question is asked plainly and asked again next time.
    displayNextTime = true;
    return tsProjectManager::ShowMessageBox(message,
                                            wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Quobe"),
                                            wxYES_NO | wxICON_QUESTION, nullptr) == wxYES;
}

wxString qbBuildHost::GetEpubCheckCommand() const
{
    return DefaultEpubCheckCommand();
}

// The search path comes before the fixed folder. A converter found as /usr/bin/ebook-convert gives
// /usr/bin.
wxString qbBuildHost::FindCalibreFolder()
{
    const wxString converter = FindProgramInPath("ebook-convert");
    if (!converter.empty())
        return wxFileName(converter).GetPath();
    return wxFileName::DirExists("/opt/calibre") ? wxString("/opt/calibre") : wxString();
}

bool qbBuildHost::AskYesNo(const wxString& message)
{
    return ShowBuildPrompt(message, wxYES_NO | wxICON_QUESTION) == wxYES;
}

// Takes no ownership: the host must live until another is set. Null brings the fallback back.
void qbBuildHost::Set(qbBuildHost* host)
{
    InstalledHost() = host;
}

qbBuildHost& qbBuildHost::Get()
{
    // Lets callers use the result without a null test, even before an application has installed
    // its host.
    static qbBuildHost fallback;
    return InstalledHost() ? *InstalledHost() : fallback;
}

wxString BuildTimeStamp()
{
    // The same in every locale, so that logs compare across machines.
    return FormatISODateTime(wxDateTime::Now());
}

// A read-only project is not updated and counts as ready with the special sections it has. For
// others a failed update stops the build.
bool qbBookBuilder::PrepareGeneratedContent(wxWindow* parent, wxProgressNotifier* progress)
{
    return m_project.IsReadOnly() || UpdateSpecialSections(parent, nullptr, progress, false);
}

// On return bookPath names the last book made, not the first. The first failure ends the run, and
// nothing here removes the books finished before it.
bool qbBookBuilder::GenerateBook(const wxArrayInt& selection, qbBuildConfiguration* configuration,
                             wxProgressNotifier* progress, wxString& bookPath, wxString& sizeSummary,
                             wxWindow* parent, int flags, const qbExportFormat* exportFormat)
{
    if (!configuration)
        return false;
    qbBuildHost& host = qbBuildHost::Get();
    // Comes before the special sections are updated, so that they are made under this
    // configuration, and is undone by each early return below.
    BuildInForce inForce(m_project, configuration);
    if (!PrepareGeneratedContent(parent, progress))
        return false;

    const bool givenPath = (flags & qbBUILD_GIVEN_PATH) != 0;
    // In a plain configuration build every format gets its own path, so after an Epub the odt turn
    // replaces the .epub path. With a given path or a chosen format, a path that is not empty is
    // kept.
    auto recompute = [&] { return bookPath.empty() || (!exportFormat && !givenPath); };
    auto asked = [&](const wxString& id) {
        return exportFormat ? exportFormat->GetId().IsSameAs(id, false) : configuration->IsFormatEnabled(id);
    };

    qbBookGenerationRequest request;
    request.project = &m_project;
    request.selection = selection;
    request.configuration = configuration;
    request.progress = progress;
    request.sizeSummary = &sizeSummary;
    request.parent = parent;
    request.flags = flags;
    request.exportFormat = exportFormat;

    const bool epubOn = asked("epub");
    const bool kindleOn = asked("mobi");
    // Has to run before the mode is read below: with neither converter present it asks for mode 2,
    // which turns usesKindleGen off.
    ChooseKindleConverter(kindleOn);
    if (epubOn || kindleOn) {
        // Made on the heap because a console run must do without it, and deleted as soon as the
        // generator returns, before any failure is logged.
        wxBusyCursor* busy = wxTheApp && wxTheApp->IsGUI() ? new wxBusyCursor : nullptr;
        const bool usesKindleGen = kindleOn && host.GetKindleGenerationMode() != 2;
        request.kindlePath.clear();
        if (recompute()) {
            bookPath = m_project.GetBookFilePath(configuration, "epub");
            request.kindlePath = m_project.GetBookFilePath(configuration, "mobi");
        }
        LogStamped(wxString::Format(_("Building Epub/Mobi file at %s..."), bookPath));
        // "mobi" only when Kindle alone is asked for and a converter is in use. With both formats,
        // or with Kindle alone in mode 2, it is "epub".
        request.primaryFormat = usesKindleGen && !epubOn ? "mobi" : "epub";
        request.bookPath = bookPath;
        const bool made = RunGenerator("epub", request);
        bookPath = request.bookPath;
        delete busy;
        if (!made) {
            host.LogMessage(_("*** Build failed."), true);
            return false;
        }
        if (epubOn)
            LogStamped(wxString::Format(_("Finished building %s at %s."), bookPath, BuildTimeStamp()));
        if (usesKindleGen)
            LogStamped(
                wxString::Format(_("Finished building %s at %s."), request.kindlePath, BuildTimeStamp()));
    }

    for (const LaterFormat& format : kLaterFormats) {
        if (!asked(format.id))
            continue;
        const wxString id = format.id;
        if (recompute())
            bookPath =
                m_project.GetBookFilePath(configuration, id == "html" ? m_project.GetHTMLFileExtension(configuration) : id);
        // Tested before the generator is called, and it ends the whole build: html, dtb and cbz,
        // which follow in the table, are not made.
        if (id == "mp3" && !host.GetAdvancedSettingBool("Text to speech")) {
            host.LogMessage(_("Speech output is disabled."), true);
            return false;
        }
        LogStamped(wxString::Format(wxGetTranslation(format.building), bookPath));
        if (progress && format.progress) {
            progress->StartTask("Create Ebook");
            progress->Update(0, wxGetTranslation(format.progress), nullptr);
        }
        request.bookPath = bookPath;
        // Set for every format, also when it is 0, because the request is shared: otherwise the 3
        // of a chm build would reach the odt generator.
        request.kind = format.kind;
        request.primaryFormat.clear();
        const bool made = RunGenerator(format.generator, request);
        bookPath = request.bookPath;
        if (!made) {
            host.LogMessage(_("*** Build failed."), true);
            return false;
        }
        // The conversion goes on after the generator has returned, so no finished line is written
        // for it.
        if (id == "mp3") {
            host.LogMessage(
                _("Started to convert the MP3 files in the background - see the status bar for progress."),
                false);
            continue;
        }
        // Shortens the path in the log line and the one handed back to the caller: book.cbz
        // becomes book. HTML written as a single page keeps its extension.
        if ((id == "html" && !configuration->GetBool("Single HTML page")) || id == "dtb" || id == "cbz")
            RemoveFileExtension(bookPath);
        LogStamped(wxString::Format(_("Finished building %s at %s."), bookPath, BuildTimeStamp()));
    }
    return true;
}

bool GenerateReadingBook(qbProject& project, qbBuildConfiguration& configuration, wxProgressNotifier* progress,
                         const wxString& path, wxWindow* parent)
{
    const wxString extension = configuration.GetString("HTML file extension");
    // The comparison is exact, so "xhtml", "HTML" and an empty setting are all replaced for the
    // build.
    const bool changed = extension != "html" && extension != "htm";
    if (changed)
        configuration.SetString("HTML file extension", "htm");
    bool made = false;
    {
        // The inner block ends the guard before the extension is put back, so the configuration is
        // no longer in force when it changes again.
        BuildInForce inForce(project, &configuration);
        qbBookBuilder builder(project);
        // A copy, so the last test looks for the file where the caller asked for it, even if the
        // build changes its own path.
        wxString bookPath = path;
        // The help book is not started when the special sections could not be updated.
        made = builder.PrepareGeneratedContent(parent, progress) &&
               builder.GenerateHelpBook(wxArrayInt(), &configuration, progress, bookPath, parent, qbBUILD_GIVEN_PATH);
    }
    // Reached after a failed build too, since failure only leaves made false and does not return
    // early.
    if (changed)
        configuration.SetString("HTML file extension", extension);
    return made && wxFileName::FileExists(path);
}
