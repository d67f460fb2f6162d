#pragma once

// The generators of book formats and what a build asks of the application around it. Each
// generator registers under its format id when the build is installed, and the format dispatcher
// (qbBookBuilder::GenerateBook) calls them in the fixed order of the formats.

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include <memory>

class qbBuildConfiguration;
class qbExportFormat;
class qbProject;
class wxBatchTextToMP3Encoder;
class wxProgressNotifier;
class wxTTSSpeechSettings;
class wxWindow;

// Another project file held open, read-only, for the text of one of its sections; closed again
// when the handle goes.
class qbIncludedProject
{
public:
    virtual ~qbIncludedProject() = default;
    virtual qbProject* GetProject() const = 0;
};

// The book path was given by the caller and every format is written to it as it is.
const int qbBUILD_GIVEN_PATH = 4;

// What one generator is given. The book path may be changed by the generator; the dispatcher
// hands it on to the later formats.
struct qbBookGenerationRequest
{
    qbProject* project = nullptr;
    wxArrayInt selection;
    qbBuildConfiguration* configuration = nullptr;
    wxProgressNotifier* progress = nullptr;
    wxString bookPath;
    // Only the Epub/Kindle build: the Kindle book's path and its size report.
    wxString kindlePath;
    wxString* sizeSummary = nullptr;
    wxWindow* parent = nullptr;
    int flags = 0;
    const qbExportFormat* exportFormat = nullptr;
    // The Epub/Kindle build: "mobi" or "epub". Help books: 2 for HTB, 3 for CHM.
    wxString primaryFormat;
    int kind = 0;
    // The OpenDocument generator: the selection is a choice of scraps, written as one document.
    bool scraps = false;
};

class qbBookGenerator
{
public:
    virtual ~qbBookGenerator() = default;
    // False when the book could not be made; the generator reports its reasons itself.
    virtual bool Generate(qbBookGenerationRequest& request) = 0;
};

// Generator ids: "epub" (Epub and Kindle), "help" (HTB and CHM), "odt", "txt", "mp3", "html",
// "dtb", "cbz". A null generator removes the registration.
void RegisterBookGenerator(const wxString& id, std::unique_ptr<qbBookGenerator> generator);
qbBookGenerator* FindBookGenerator(const wxString& id);

// What a build needs of the application: its settings, the log window and the user. Installed by
// the application at start-up; until then the answers are those of a fresh installation and
// messages go to the toolkit's log.
class qbBuildHost
{
public:
    virtual ~qbBuildHost() = default;

    // "Misc/KindleGenerationMode": 0 not decided, 1 outside converter, 2 Kindle-optimised Epub.
    virtual int GetKindleGenerationMode() const { return 0; }
    virtual void SetKindleGenerationMode(int) {}
    virtual bool UseCalibreForKindle() const { return false; }
    // "Files/MobiGenCommand".
    virtual wxString GetKindleConverterPath() const { return wxString(); }
    virtual void SetKindleConverterPath(const wxString&) {}
    // "Files/SVGConversionMethod": "ImageMagick", "Inkscape" or "Custom".
    virtual wxString GetSVGConversionMethod() const { return "ImageMagick"; }
    // The method's setting: the program of "Files/ImageMagickCommand" or "Files/InkscapeCommand",
    // the template of "Files/CustomSVGConversionCommand"; empty when it is not set.
    virtual wxString GetSVGConversionCommand(const wxString&) const { return wxString(); }
    // The project file named by an including section, opened read-only without being shown;
    // none when it cannot be opened as a project (or where there is no application to open it).
    virtual std::unique_ptr<qbIncludedProject> OpenIncludedProject(const wxString&) const { return nullptr; }
    // The help compiler the settings name ("Files/HtmlHelpAppCommand"); empty when none is set.
    virtual wxString GetHelpCompilerPath() const { return wxString(); }
    // The Windows character set of a compiled help book's contents and index ("Misc/
    // ChmContentsEncoding"); 0, the UTF-8 row of the character-set table, where no settings are kept.
    virtual int GetChmContentsCharset() const { return 0; }
    virtual bool GetAdvancedSettingBool(const wxString& name) const;
    // A whole-number advanced setting; the fallback where no settings are kept.
    virtual long GetAdvancedSettingLong(const wxString&, long fallback) const { return fallback; }
    // Empty when the setting is unknown.
    virtual wxString GetAdvancedSettingString(const wxString&) const { return wxString(); }
    virtual double GetAdvancedSettingDouble(const wxString&, double fallback) const { return fallback; }
    // Whether compiles run custom checking at all (the libraries come from the project's
    // GetCustomCheckingSelection).
    virtual bool IsCustomCheckingInCompile() const { return true; }
    // A script or a batch run is in progress: nothing may ask the user.
    virtual bool IsBatchRun() const { return false; }
    // The command line's quiet switch: no progress window and no questions.
    virtual bool IsQuietRun() const { return false; }
    // "Misc/Verbosity": 0 errors, 1 also warnings, 2 everything.
    virtual int GetVerbosity() const { return 1; }
    virtual void SetVerbosity(int) {}
    // "Misc/UseCount": how often the program has been started.
    virtual long GetUseCount() const { return 0; }
    // The user's "ask me again" choice of a named question.
    virtual bool ShouldPrompt(const wxString&) const { return true; }
    virtual void SetPrompt(const wxString&, bool) {}
    // A Yes/No question with a "Display next time" box, through the project manager's prompt
    // path; true for Yes. The box's state comes back in displayNextTime.
    virtual bool AskWithDisplayNextTime(const wxString& message, bool& displayNextTime);
    // The book message window: shows the project's messages for the book file, with the note
    // after its summary; notValidated marks a book not yet validated. An empty book file resets
    // it for a new build.
    virtual void ShowBuildMessages(qbProject*, const wxString&, const wxString&, bool) {}
    // The message window takes the new reporting level and refills its list.
    virtual void RefilterBuildMessages(qbProject*) {}
    // "Files/EpubCheckCommand" with the program folder put in; empty when no checker is set.
    virtual wxString GetEpubCheckCommand() const;
    // The converter suite's folder ("Files/CalibreDir", filled from the system when it names no
    // folder); empty when none was found.
    virtual wxString FindCalibreFolder();
    // A Yes/No question through the project manager's prompt path; true for Yes.
    virtual bool AskYesNo(const wxString& message);
    // Opens the preferences at the page with that tab label, where the user sets what a build
    // missed; nothing where there are no preferences.
    virtual void ShowPreferences(const wxString&, wxWindow*) {}
    // Opens a topic of the help in the main window's help pane.
    virtual void ShowHelpTopic(const wxString&) {}
    // A line in the log window; raise brings the log pane to the front.
    virtual void LogMessage(const wxString& text, bool raise);
    // An information message to the user, through the project manager's prompt path.
    virtual void ShowInformation(const wxString& message);
    // The application's background speech encoder; none where speech is not set up.
    virtual wxBatchTextToMP3Encoder* GetSpeechEncoder() { return nullptr; }
    // "MP3/LamePath" with the program folder put in (empty when not set) and "MP3/BitRate".
    virtual wxString GetLamePath() const { return wxString(); }
    virtual int GetMP3BitRate() const { return 128; }
    // The speech preferences a speech profile is laid over; none leaves the engine as it is.
    virtual const wxTTSSpeechSettings* GetSpeechSettings() const { return nullptr; }
    // The sections to speak, ticked among the titles; false when the user cancelled. Without a
    // user to ask every section is taken.
    virtual bool ChooseAudioSections(const wxArrayString& titles, wxArrayInt& ticked);
    // The encoder has its jobs and has started: the application polls it until the batch ends.
    virtual void AudioEncodingStarted(const wxArrayString& /*sourceFiles*/, bool /*deleteSources*/) {}
    // What the end of the batch about to start does besides its report: the file to open with the
    // file-type tool of its kind (empty: none) and the intermediate folder to remove when the
    // settings clean up intermediate files (empty: none).
    virtual void SetAudioBatchEnd(const wxString& /*fileToOpen*/, const wxString& /*intermediateFolder*/) {}
    // Shows a written text file to the user, its kind ("XML files", "HTML files", "Text files")
    // as the label.
    // After a build wrote its book files: the lists that show them are made anew.
    virtual void BookFilesWritten(qbProject*) {}
    virtual void ShowTextFile(const wxString& /*path*/, const wxString& /*label*/) {}
    // Book files offered to the file-type tool's viewers, each under its file-type label; with
    // two or more viewers in all a menu on the anchor window lets the user choose. False when
    // nothing was started.
    virtual bool OpenFilesWith(wxWindow* /*anchor*/, const wxArrayString& /*paths*/, const wxArrayString& /*labels*/)
    {
        return false;
    }
    // Runs the file-type tool's viewer of that title for the type on the file. Without such a
    // type or viewer, found is false and nothing runs.
    virtual bool RunFileTypeViewer(const wxString& /*fileType*/, const wxString& /*title*/, const wxString& /*path*/,
                                   bool& found)
    {
        found = false;
        return false;
    }
    // A web page in the browser: the file-type tool's HTML viewer where there is one, else the
    // desktop's default program.
    virtual bool OpenHtmlFile(const wxString& path, wxWindow* parent);
    // A short note in the main window's status bar.
    virtual void ShowStatusText(const wxString& /*text*/) {}

    static void Set(qbBuildHost* host);
    static qbBuildHost& Get();
};

// A message through the project manager's prompt path, which answers by itself in batch mode;
// the plain message box when there is no manager.
int ShowBuildPrompt(const wxString& message, long style, wxWindow* parent = nullptr);

// The time stamp of the dispatcher's log lines: the local date and time.
wxString BuildTimeStamp();

// The project as a help book (HTB) at the path, for the book reader to read aloud: the
// configuration and its string table are in force for the build, and its pages are written as
// "htm" while the configuration names another extension, which it keeps afterwards. False, with
// no book, when the build failed; the build reports why.
bool GenerateReadingBook(qbProject& project, qbBuildConfiguration& configuration, wxProgressNotifier* progress,
                         const wxString& path, wxWindow* parent);
