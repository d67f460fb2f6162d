/*
 * Runs one compile from saving the project to showing its final messages, and a smaller export
 * that writes a choice of scraps as an OpenDocument file. Compile leaves the making of the formats
 * to GenerateBook and surrounds it with the user's commands, the configuration checks, the reports
 * and the Epub check. Guard objects hand back the manager's current project and end the message
 * scope on every return. The project's message list is shared by all these steps, and its error
 * count takes part in the result. Both entry points clear the bookmark registry and the link
 * context before they build.
 */
#include "foundation/OutsidePrograms.h"
#include "build/qbBookBuilder.h"
#include "build/BuildSummaryChecks.h"
#include "build/ConfigurationChecks.h"
#include "build/DecodedSectionTexts.h"
#include "build/MissingBookmarks.h"
#include "framework/tsProjectManager.h"
#include "project/MessageLinks.h"
#include "build/qbBookGeneration.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbExportFormats.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoHelper.h"
#include "project/qbProjectUndoScope.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "ui/wxProgressNotifier.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Progress dialog flags: cancel button, hidden at the end, elapsed and estimated time.
const int kProgressFlags = 29;
const int kProgressIntervalMs = 100;

// A compile decodes every section of the book at once and lets it all go at the end; the C
// library keeps pages freed between live blocks for the process, so without this the program
// would hold the largest book it ever built for the rest of the session.
void GiveFreedMemoryBack()
{
#if defined(__GLIBC__)
    // The argument 0 asks for no spare room to be kept at the top of the heap. The macro tested
    // above comes from the C library's own headers, so the test has to stay behind the includes.
    malloc_trim(0);
#endif
}

// Looks at severity alone, so a build that adds three warnings and no error leaves the count as it
// was. Compile relies on this when it compares the counts from before and after.
size_t CountErrors(const ebEpubErrors& messages)
{
    size_t errors = 0;
    for (size_t i = 0; i < messages.GetCount(); ++i) {
        if (messages.Item(i).GetSeverity() == ebEpubError::Error)
            ++errors;
    }
    return errors;
}

// Makes this project the manager's current one for the span of a compile, so that nested
// compiles give the outer project back.
class CurrentProjectOverride
{
public:
    explicit CurrentProjectOverride(tsProject* project)
        : m_manager(tsProjectManager::Get()),
          m_previous(m_manager ? m_manager->GetCurrentProjectField() : nullptr)
    {
        if (m_manager)
            m_manager->SetCurrentProject(project);
    }
    // Puts back whatever was current before, which may be null. Nested overrides unwind in
    // reverse: with A current, a compile of B that compiles C returns from C to B and then to A.
    ~CurrentProjectOverride()
    {
        if (m_manager)
            m_manager->SetCurrentProject(m_previous);
    }
    // A copy would restore the previous project a second time, perhaps over one that was set in
    // between.
    CurrentProjectOverride(const CurrentProjectOverride&) = delete;
    CurrentProjectOverride& operator=(const CurrentProjectOverride&) = delete;

private:
    // Has to stay declared before m_previous: members are initialised in the order of declaration,
    // and m_previous is read through this pointer.
    tsProjectManager* m_manager;
    tsProject* m_previous;
};

// The scope of one compile's messages; closes it on every way out.
class BuildMessageScope
{
public:
    explicit BuildMessageScope(qbProject& project) : m_project(project) { m_project.BeginBuildMessages(); }
    ~BuildMessageScope() { Close(); }
    // Lets Compile and ExportScraps end the scope before they filter and show the messages. The
    // m_open flag then keeps the destructor from ending it again, so each begin has exactly one
    // end.
    void Close()
    {
        if (m_open)
            m_project.EndBuildMessages();
        m_open = false;
    }
    BuildMessageScope(const BuildMessageScope&) = delete;
    BuildMessageScope& operator=(const BuildMessageScope&) = delete;

private:
    qbProject& m_project;
    bool m_open = true;
};

// Without a project manager there are no settings to read, and the caller's default is the answer.
bool ConfigBool(const wxString& key, bool defaultValue)
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->ReadConfigBool(key, defaultValue) : defaultValue;
}

} // namespace

// Finds the one path that stands for the book in the pre- and post-compile commands, before
// anything is built. A given path wins when a format or the given-path flag comes with it.
// Otherwise the first requested format decides, in the order of the tests below: with htb and txt
// both enabled, the commands get the htb path.
wxString qbBookBuilder::GetCommandBookPath(const qbBuildConfiguration* configuration, const wxString& outputPath,
                                       const qbExportFormat* format, int flags) const
{
    if (!outputPath.empty() && (format || (flags & qbBUILD_GIVEN_PATH)))
        return outputPath;
    if (!configuration)
        return outputPath;
    const int kindleMode = qbBuildHost::Get().GetKindleGenerationMode();
    // With a chosen format only its id counts, compared without regard to case. Otherwise the
    // configuration decides, and "epub" then also stands for a Kindle build through the converter.
    auto asked = [&](const wxString& id) {
        if (format)
            return format->GetId().IsSameAs(id, false);
        if (id == "epub")
            return configuration->ProducesEpubFile(kindleMode) || configuration->UsesKindleGen(kindleMode);
        return configuration->IsFormatEnabled(id);
    };
    // "mobi" is asked for only with a chosen format, because without one the "epub" answer already
    // covers Kindle books.
    if (asked("epub") || (format && asked("mobi")))
        return m_project.GetBookFilePath(configuration, configuration->ProducesEpubFile(kindleMode) ? "epub" : "mobi");
    for (const char* id : {"htb", "chm", "odt", "txt", "mp3"}) {
        if (asked(id))
            return m_project.GetBookFilePath(configuration, id);
    }
    // The extension of HTML books is a setting, so this format cannot join the list of fixed ids
    // above.
    if (asked("html"))
        return m_project.GetBookFilePath(configuration, m_project.GetHTMLFileExtension(configuration));
    return outputPath;
}

// True only when the book was built and the error count is the same at the end as at the start, so
// a run that writes its files but reports an error still returns false. A null configuration
// returns before anything is saved or logged.
bool qbBookBuilder::Compile(const wxArrayInt& files, qbBuildConfiguration* configuration,
                        const qbExportFormat* format, const wxString& outputPath, bool checkAfterBuild,
                        wxWindow* parent, wxProgressNotifier* notifier)
{
    if (!configuration)
        return false;
    qbBuildHost& host = qbBuildHost::Get();
    // Declared ahead of the message scope and the undo helper, so it is destroyed after them and
    // both finish while this project is still current.
    CurrentProjectOverride currentProject(&m_project);
    // A run without a display has a console application, which has no windows to ask for.
    if (!parent && wxTheApp && wxTheApp->IsGUI())
        parent = wxTheApp->GetTopWindow();

    if (!m_project.IsReadOnly())
        m_project.Save(0);
    BuildMessageScope messageScope(m_project);

    // Style sheets, index and note settings that the build changes become one undoable edit.
    qbProjectUndoScope undoScope;
    undoScope.SetFlag(qbPROJECT_CHANGE_STYLES);
    undoScope.SetFlag(qbPROJECT_CHANGE_INDEX);
    undoScope.SetFlag(qbPROJECT_CHANGE_FOOTNOTES);
    // Lives until the function returns, so changes made by the build and by the reports after it
    // fall into the same edit.
    qbProjectUndoHelper undo(&m_project, undoScope);

    // The baseline for the result: with 2 errors in the list here, 2 at the end mean success and 3
    // mean failure. It is taken after the scope is opened, so whatever opening does to the list is
    // already counted.
    const size_t startErrors = CountErrors(m_project.GetBuildMessages());
    host.ShowBuildMessages(&m_project, wxString(), wxString(), true);
    // Entries left by an earlier build would mix with this one's, and the missing-bookmark report
    // reads the registry after the build.
    m_project.GetBookmarkRegistry().Clear();
    m_project.GetLinkResolutionContext().Clear();

    const int flags = outputPath.empty() ? 0 : qbBUILD_GIVEN_PATH;
    const wxString suffix =
        format ? wxString::Format(_(" (using specified %s export)"), wxGetTranslation(format->GetName()))
               : wxString();
    host.LogMessage(
        wxString::Format(_("--------------------- Processing configuration %s%s ---------------------"),
                         configuration->GetName(), suffix),
        false);

    // Worked out once, before the build, and used for both commands. The path that GenerateBook
    // rewrites on its way is a separate variable.
    const wxString commandBookPath = GetCommandBookPath(configuration, outputPath, format, flags);
    auto runCommand = [&](const char* option, const wxString& logLine) {
        // Keywords are expanded at each call, not when the lambda is made. A command that expands
        // to nothing is neither logged nor run.
        const wxString command =
            configuration->ExpandFileKeywords(configuration->GetString(option), commandBookPath, &m_project);
        if (command.empty())
            return;
        host.LogMessage(wxString::Format(logLine, command), false);
        // A failing command is the user's affair: it stops nothing.
        RunCommandOrScript(command);
    };
    runCommand("Pre-compile command", _("Executing pre-compile command %s"));

    // Only a build from the configuration is checked, not one of a single chosen format. After
    // that, either the setting or the caller's request is enough.
    const bool autoCheck = !format && configuration->GetGenerateEpub() &&
                           (ConfigBool("General/AutoCheckEpub", false) || checkAfterBuild);

    // Holds the dialog only when it is created here; a notifier from the caller is borrowed and
    // not deleted. In a quiet run progress stays null even if the caller passed one.
    std::unique_ptr<wxProgressNotifier> ownNotifier;
    wxProgressNotifier* progress = nullptr;
    if (!host.IsQuietRun()) {
        if (notifier) {
            progress = notifier;
        } else if (wxTheApp && wxTheApp->IsGUI()) {
            ownNotifier = std::make_unique<wxStandardProgressNotifier>(
                wxString::Format(_("Creating Ebook for %s..."), m_project.GetTitle()), _("Creating Ebook"),
                kProgressFlags, parent);
            // Ten updates a second look smooth; one per page of a long book costs more than the pages.
            ownNotifier->SetMinimumInterval(kProgressIntervalMs);
            progress = ownNotifier.get();
        }
    }
    if (progress) {
        // GenerateBook restarts this task by name, so both strings must stay equal and
        // untranslated.
        wxProgressNotifierTask* task = progress->AddTask("Create Ebook");
        task->SetRange(30);
        task->SetMessage(wxString::Format(_("Creating Ebook for %s..."), m_project.GetTitle()));
    }

    const bool anyFormat = ReportConfigurationChecksBeforeGeneration(m_project, configuration);

    wxString note;
    // A copy, because GenerateBook changes the path it is given, while the message window below
    // still needs the caller's own.
    wxString bookPath = outputPath;
    // The update and every page pass read each note's content, and each section's: once per
    // compile is enough.
    std::unique_ptr<wxRichTextContentReadScope> notesRead = std::make_unique<wxRichTextContentReadScope>();
    auto sectionsRead = std::make_unique<qbDecodedSectionTexts>(&m_project);
    const bool built = GenerateBook(files, configuration, progress, bookPath, note, parent, flags, format);
    // Both scopes are dropped before the trim, since only memory already freed can go back to the
    // system. This is why they sit in pointers and do not wait for the end of the function.
    sectionsRead.reset();
    notesRead.reset();
    GiveFreedMemoryBack();
    // A build that stopped half way has not met the sections holding most bookmarks yet.
    const bool fixedLayout = configuration->GetBool("Enable fixed layout") || m_project.IsFixedLayoutProject();
    if (built) {
        qbBuildHost::Get().BookFilesWritten(&m_project);
        ReportConfigurationChecksAfterGeneration(m_project, configuration, fixedLayout);
        if (anyFormat)
            ReportMissingBookmarks(m_project.GetBookmarkRegistry(), m_project, configuration);
        ReportFormattingStatistics(m_project, *configuration, fixedLayout);
        ReportEmbeddedFonts(m_project, *configuration);
        runCommand("Post-compile command", _("Executing post-compile command %s"));
    }
    // A book the checker gave no verdict on is no success: its error makes the result false.
    if (built && autoCheck)
        RunEpubCheck(configuration, progress, false);
    if (built && fixedLayout)
        ReportFixedLayoutSettings(m_project, *configuration);

    // Ended by hand so that filtering, display and the final count take place after the scope is
    // closed and not while it is still open.
    messageScope.Close();
    m_project.FilterBuildMessages();
    host.ShowBuildMessages(
        &m_project, m_project.GetMainBookFilePath(configuration, format ? format->GetId() : wxString(), outputPath), note,
        false);
    const size_t endErrors = CountErrors(m_project.GetBuildMessages());

    const size_t shown = m_project.GetBuildMessages().GetCount();
    const size_t all = m_project.GetAllBuildMessages().GetCount();
    if (host.GetVerbosity() <= 1 && m_project.GetBuildMessageDepth() == 0 && !host.IsBatchRun() && !host.IsQuietRun() &&
        host.GetUseCount() > 20 && host.ShouldPrompt("VerbositySuggestion") && all > shown) {
        // Cannot wrap below zero, because the condition above requires all to be greater than
        // shown. With 12 of 15 messages shown, hidden is 3 and the plural text is used.
        const size_t hidden = all - shown;
        const wxString first = hidden == 1
                                   ? wxString(_("There is 1 hidden message."))
                                   : wxString::Format(_("There are %d hidden messages."), int(hidden));
        const wxString message = first + "\n\n" +
                                 _("If you set the reporting level to High, you can see these and other "
                                   "useful suggestions that will help "
                                   "improve your book's formatting.\nDo you wish to do this?\n\nThis option "
                                   "is in Preferences/General and "
                                   "also under the list of errors. You can change the setting later.");
        bool displayNextTime = true;
        if (host.AskWithDisplayNextTime(message, displayNextTime)) {
            host.SetVerbosity(2);
            host.RefilterBuildMessages(&m_project);
        }
        // Stored after a No as well, so clearing the box is remembered whichever answer was given.
        host.SetPrompt("VerbositySuggestion", displayNextTime);
    }
    m_project.GetLinkResolutionContext().Clear();
    return built && endErrors == startErrors;
}

// Calls the "odt" generator directly and not through GenerateBook, so it sets and clears the build
// configuration itself and updates no special sections first. The result is the generator's own
// answer; errors in the message list do not change it.
bool qbBookBuilder::ExportScraps(qbBuildConfiguration* configuration, const wxString& path,
                                 const wxArrayInt& selection, wxWindow* parent)
{
    if (!configuration)
        return false;
    qbBuildHost& host = qbBuildHost::Get();
    wxBusyCursor busy;
    CurrentProjectOverride currentProject(&m_project);
    if (!m_project.IsReadOnly())
        m_project.Save(0);

    // Paired with the null call further down. A return added between the two would leave the
    // configuration set on the project after the export.
    m_project.SetBuildConfiguration(configuration);
    BuildMessageScope messageScope(m_project);
    m_project.GetBookmarkRegistry().Clear();
    m_project.GetLinkResolutionContext().Clear();
    host.ShowBuildMessages(&m_project, wxString(), wxString(), true);

    bool made = false;
    // The generator is found at run time by its id. With none registered the export logs that and
    // ends as a failure, after the same clearing up.
    if (qbBookGenerator* generator = FindBookGenerator("odt")) {
        qbBookGenerationRequest request;
        request.project = &m_project;
        request.selection = selection;
        request.configuration = configuration;
        request.bookPath = path;
        request.parent = parent;
        request.flags = qbBUILD_GIVEN_PATH;
        request.scraps = true;
        made = generator->Generate(request);
    } else {
        host.LogMessage(_("Sorry, this program cannot make books of this format yet."), true);
    }

    messageScope.Close();
    m_project.GetBookmarkRegistry().Clear();
    m_project.GetLinkResolutionContext().Clear();
    m_project.SetBuildConfiguration(nullptr);
    m_project.FilterBuildMessages();
    host.ShowBuildMessages(&m_project, path, wxString(), false);
    if (!made)
        host.LogMessage(_("Sorry, these scraps were not successfully saved."), true);
    return made;
}
