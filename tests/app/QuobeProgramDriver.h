// The real program driven as its user drives it: started as a process with the window probe inside,
// keys and clicks through xdotool, the window tree and stored project read back. Shared by the
// program test files: a new file includes this header and uses `QuobeProgram` or `QuobeUserPath`
// (or a fixture of its own derived from them).
#pragma once

// Runs the real quobe program on the test display, each run with its own home,
// configuration and runtime folders so that runs never meet other instances.
#include "documents/TextDocumentTypes.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsModule.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectSQLStorage.h"
#include "framework/tsRootDocument.h"
#include "project/ProjectDocumentTypes.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "support/ChildProcess.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"
#include "support/ZipFiles.h"

#include <gtest/gtest.h>
// The wrapper must come before the plain library, whose names it would otherwise clash with.
#include <wx/wxsqlite3.h>

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sstream.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Xlib's type macros would rename members of ours.
#undef Status
#undef Bool

// One namespace for every program test file, so that a fixture used by two files is one class.
namespace quobe::test::program {

using quobe::test::ChildOptions;
using quobe::test::ChildProcess;
using quobe::test::TempDir;

inline std::string Utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// The entries of a zip file (a compiled book) by name, with their bytes; empty when it cannot be
// read.
inline std::map<std::string, std::string> ZipEntries(const wxString& path)
{
    std::map<std::string, std::string> entries;
    for (ZipMember& member : ReadZipMembers(path))
        entries[Utf8(member.name)] = std::move(member.bytes);
    return entries;
}

inline std::string ReadText(const std::string& path)
{
    return quobe::test::ReadFileText(wxString::FromUTF8(path));
}

inline bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A top-level window of a program as the display knows it.
struct ShownWindow
{
    std::string title;
    bool dialog = false;
    Window id = 0;
    int width = 0;
    int height = 0;
};

inline std::string TextProperty(Display* display, Window window, Atom property, Atom type)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (actual == type && format == 8)
            text.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return text;
}

inline long PidOfWindow(Display* display, Window window, Atom pidAtom)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &actual, &format, &count,
                           &after, &data) == Success &&
        data) {
        if (actual == XA_CARDINAL && format == 32 && count == 1)
            pid = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return pid;
}

// The mapped windows of the process under the window, down to the depth: a window manager puts
// each top-level window into a frame of its own.
inline void CollectWindowsOf(Display* display, Window window, pid_t pid, Atom pidAtom, int depth,
                             std::vector<ShownWindow>& windows)
{
    const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        if (PidOfWindow(display, children[i], pidAtom) != pid) {
            if (depth > 1)
                CollectWindowsOf(display, children[i], pid, pidAtom, depth - 1, windows);
            continue;
        }
        ShownWindow shown;
        shown.id = children[i];
        shown.width = attributes.width;
        shown.height = attributes.height;
        shown.title = TextProperty(display, children[i], nameAtom, utf8);
        Window owner = 0;
        // A window the window manager never sees (a tooltip, a menu, a pop-up notice) is no dialog,
        // whatever it is transient for.
        shown.dialog = !attributes.override_redirect && XGetTransientForHint(display, children[i], &owner) &&
                       owner != 0;
        windows.push_back(shown);
    }
    if (children)
        XFree(children);
}

// The mapped top-level windows the process shows on the test display, read from the display
// itself rather than from anything the program reports.
inline std::vector<ShownWindow> WindowsOf(pid_t pid)
{
    std::vector<ShownWindow> windows;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return windows;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    CollectWindowsOf(display, DefaultRootWindow(display), pid, pidAtom, 3, windows);
    XCloseDisplay(display);
    return windows;
}

// Whether the display's keyboard focus lies in the top-level window: keys pressed through the
// display go there, whatever the program itself thinks has the focus.
inline bool DisplayFocusInside(Window target)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display || !target) {
        if (display)
            XCloseDisplay(display);
        return false;
    }
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    bool inside = false;
    // The focus may be on a child of the window (the toolkit's focus proxy).
    for (Window at = focus; at > PointerRoot && !inside;) {
        if (at == target) {
            inside = true;
            break;
        }
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, at, &root, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        if (parent == root)
            break;
        at = parent;
    }
    XCloseDisplay(display);
    return inside;
}

// Whether the display's keyboard focus lies in the process's main (not transient) window.
inline bool DisplayFocusInMainWindow(pid_t pid)
{
    for (const ShownWindow& window : WindowsOf(pid)) {
        if (!window.dialog)
            return DisplayFocusInside(window.id);
    }
    return false;
}

// Whether the display's keyboard focus lies in a window of the process with the part in its title.
inline bool DisplayFocusInWindowTitled(pid_t pid, const std::string& part)
{
    for (const ShownWindow& window : WindowsOf(pid)) {
        if (Contains(window.title, part) && DisplayFocusInside(window.id))
            return true;
    }
    return false;
}

// The title of the process's main (not transient) window once it shows one, else empty.
inline std::string MainWindowTitle(pid_t pid)
{
    for (const ShownWindow& window : WindowsOf(pid)) {
        if (!window.dialog)
            return window.title;
    }
    return std::string();
}

// Waits until the process's main window carries the title; answers the last title seen.
inline std::string WaitForTitle(ChildProcess& process, const std::string& title, int seconds = 30)
{
    std::string seen;
    for (int i = 0; i < seconds * 20 && process.IsRunning(); ++i) {
        seen = MainWindowTitle(process.Pid());
        if (seen == title)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return seen;
}

inline bool WaitForDialog(ChildProcess& process, int seconds = 30)
{
    for (int i = 0; i < seconds * 20 && process.IsRunning(); ++i) {
        for (const ShownWindow& window : WindowsOf(process.Pid())) {
            if (window.dialog)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// An empty project created and saved by the real project manager and storage, as the
// program makes a new one.
inline bool MakeProjectFile(const wxString& path)
{
    tsProjectManager manager;
    manager.SetBatchMode(true);
    if (!RegisterProjectDocumentTypes(&manager))
        return false;
    tsProject::AddStorageHandler(new tsProjectSQLStorageHandler(wxT("quobe")));
    tsProject* project = manager.CreateNewProject(path, false);
    const bool saved = project && project->Save(0);
    if (project)
        project->Close(true);
    tsProjectStorageHandler::CleanUpHandlers();
    return saved && wxFileName::FileExists(path);
}

inline tsDocument* FindTitled(tsDocument* document, const wxString& title)
{
    if (!document || document->GetTitle() == title)
        return document;
    for (tsDocument* child : document->GetChildren()) {
        if (tsDocument* found = FindTitled(child, title))
            return found;
    }
    return nullptr;
}

// Gives the titled section a heading and a paragraph of text.
inline void StoreHeadingAndText(qbProject& project, const wxString& title, const wxString& text)
{
    auto* section = wxDynamicCast(FindTitled(project.GetProjectRoot(), title), qbTextSectionScrap);
    if (!section)
        return;
    wxRichTextBuffer buffer;
    buffer.AddParagraph(title);
    buffer.AddParagraph(text);
    buffer.UpdateRanges();
    section->SetLoaded(true);
    section->StoreFromBuffer(buffer);
    section->SetModified(true);
}

// A project with empty book sections of these titles in its content folder, made by the project
// classes with the program's project module, which writes the root folders' ids as the program does
// (without them the program makes a second Content folder for the first section it adds).
inline bool MakeProjectWithSections(const wxString& path, const std::vector<wxString>& titles,
                                    const std::function<void(qbProject&)>& prepare = nullptr)
{
    std::unique_ptr<tsModule> module;
    if (!tsModule::FindModule(wxCLASSINFO(qbModule))) {
        module = std::make_unique<qbModule>();
        tsModule::AddModule(module.get());
    }
    struct Unlist
    {
        tsModule* module;
        ~Unlist()
        {
            if (module)
                tsModule::RemoveModule(module);
        }
    } unlist{module.get()};
    tsProjectManager manager;
    manager.SetBatchMode(true);
    if (!RegisterProjectDocumentTypes(&manager) || !RegisterTextDocumentTypes(&manager))
        return false;
    tsProject::AddStorageHandler(new tsProjectSQLStorageHandler(wxT("quobe")));
    auto* project = wxDynamicCast(manager.CreateNewProject(path, false), qbProject);
    bool saved = project && project->EnsureRootFolders() && project->GetContentFolder();
    for (const wxString& title : titles) {
        tsDocument* section = saved ? project->CreateDocumentOfType(wxT("text-section-document")) : nullptr;
        saved = section != nullptr;
        if (!saved)
            break;
        section->SetTitle(title);
        section->SetProject(project);
        project->GetContentFolder()->AddChild(section, nullptr);
        saved = project->GetStorage()->InitialiseNewDocument(nullptr, project, section, 0, nullptr);
    }
    if (saved && prepare)
        prepare(*project);
    saved = saved && project->Save(0);
    if (project)
        project->Close(true);
    tsProjectStorageHandler::CleanUpHandlers();
    return saved;
}

// The project data of the project file, read with the project classes; false when it cannot be
// opened.
inline bool StoredProjectData(const wxString& path, qbQuobeProjectData& data)
{
    tsProjectManager manager;
    manager.SetBatchMode(true);
    RegisterProjectDocumentTypes(&manager);
    RegisterTextDocumentTypes(&manager);
    tsProject::AddStorageHandler(new tsProjectSQLStorageHandler(wxT("quobe")));
    auto* project = wxDynamicCast(manager.OpenProject(path, false, true), qbProject);
    if (project) {
        data.Copy(project->GetProjectData());
        project->Close(true);
    }
    tsProjectStorageHandler::CleanUpHandlers();
    return project != nullptr;
}

// A project with one empty book section in its content folder, made by the project classes.
inline bool MakeProjectWithSection(const wxString& path, const wxString& title)
{
    return MakeProjectWithSections(path, {title});
}

// The stored text of the titled book section, read back with the project classes; a marker
// text when the project or the section cannot be read.
inline wxString StoredSectionText(const wxString& path, const wxString& title)
{
    tsProjectManager manager;
    manager.SetBatchMode(true);
    RegisterProjectDocumentTypes(&manager);
    RegisterTextDocumentTypes(&manager);
    tsProject::AddStorageHandler(new tsProjectSQLStorageHandler(wxT("quobe")));
    wxString text = wxT("(project not opened)");
    if (auto* project = wxDynamicCast(manager.OpenProject(path, false, true), qbProject)) {
        auto* section = wxDynamicCast(FindTitled(project->GetProjectRoot(), title), qbTextSectionScrap);
        text = wxT("(section not found)");
        if (section && section->LoadContent()) {
            wxRichTextBuffer buffer;
            section->LoadIntoBuffer(buffer, nullptr);
            text = buffer.GetText();
        }
        project->Close(true);
    }
    tsProjectStorageHandler::CleanUpHandlers();
    return text;
}

// The stored text of the titled section once it is the text, else the last one read: the running
// program's save may still be writing.
inline wxString WaitForStoredText(const wxString& path, const wxString& title, const wxString& text)
{
    wxString stored = StoredSectionText(path, title);
    for (int i = 0; i < 100 && stored != text; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = StoredSectionText(path, title);
    }
    return stored;
}

// Opens the stored project with the project classes, as the program stores it, and hands it to
// use; use's answer, or false when the project cannot be opened.
inline bool WithStoredProject(const wxString& path, const std::function<bool(qbProject&)>& use)
{
    tsProjectManager manager;
    manager.SetBatchMode(true);
    RegisterProjectDocumentTypes(&manager);
    RegisterTextDocumentTypes(&manager);
    tsProject::AddStorageHandler(new tsProjectSQLStorageHandler(wxT("quobe")));
    bool used = false;
    if (auto* project = wxDynamicCast(manager.OpenProject(path, false, true), qbProject)) {
        used = use(*project);
        project->Close(true);
    }
    tsProjectStorageHandler::CleanUpHandlers();
    return used;
}

// Reads the titled book section back with the project classes and hands its buffer to the check;
// false when the project or the section cannot be read.
inline bool WithStoredSection(const wxString& path, const wxString& title,
                              const std::function<void(wxRichTextBuffer&, qbTextSectionScrap&)>& check)
{
    return WithStoredProject(path, [&](qbProject& project) {
        auto* section = wxDynamicCast(FindTitled(project.GetProjectRoot(), title), qbTextSectionScrap);
        if (!section || !section->LoadContent())
            return false;
        wxRichTextBuffer buffer;
        section->LoadIntoBuffer(buffer, nullptr);
        check(buffer, *section);
        buffer.SetStyleSheet(nullptr);
        return true;
    });
}

// Stores paragraphs, each a paragraph style and a text, as the titled section's content (in a
// project being made by MakeProjectWithSections), marked for saving.
inline void StoreStyledParagraphs(qbProject& project, const wxString& title,
                                  const std::vector<std::pair<wxString, wxString>>& paragraphs)
{
    auto* section = wxDynamicCast(FindTitled(project.GetProjectRoot(), title), qbTextSectionScrap);
    wxRichTextStyleSheet* sheet = project.FindStyleSheet(wxString());
    if (!section || !sheet)
        return;
    wxRichTextBuffer buffer;
    buffer.SetStyleSheet(sheet);
    for (const auto& [style, text] : paragraphs) {
        auto* paragraph = new wxRichTextParagraph(text, &buffer);
        paragraph->GetAttributes().SetParagraphStyleName(style);
        buffer.AppendChild(paragraph);
    }
    buffer.UpdateRanges();
    section->SetLoaded(true);
    section->StoreFromBuffer(buffer);
    section->SetModified(true);
    buffer.SetStyleSheet(nullptr);
}

// Whether a window manager runs on the display.
inline bool WindowManagerRuns()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    bool found = false;
    if (check != None) {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &actual,
                               &format, &count, &after, &data) == Success &&
            data) {
            found = count == 1;
            XFree(data);
        }
    }
    XCloseDisplay(display);
    return found;
}

// Keys pressed through the display, as a user's keyboard presses them, into the focused window.
inline bool PressKeys(const std::vector<std::string>& arguments)
{
    wxArrayString command;
    command.Add(wxT("xdotool"));
    for (const std::string& argument : arguments)
        command.Add(wxString::FromUTF8(argument));
    std::vector<const wxChar*> argv;
    for (const wxString& each : command)
        argv.push_back(each.wc_str());
    argv.push_back(nullptr);
    return wxExecute(const_cast<wxChar**>(argv.data()), wxEXEC_SYNC | wxEXEC_NODISABLE, nullptr) == 0;
}

// Whether one of the process's top-level windows has the part in its title.
inline bool HasWindowTitled(pid_t pid, const std::string& part)
{
    for (const ShownWindow& window : WindowsOf(pid)) {
        if (Contains(window.title, part))
            return true;
    }
    return false;
}

// A file the running program is to write (a book after F7); false when the program ended or the time
// ran out first.
inline bool WaitForFile(ChildProcess& program, const wxString& path, int seconds)
{
    for (int i = 0; i < seconds * 4 && program.IsRunning(); ++i) {
        if (wxFileName::FileExists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return wxFileName::FileExists(path);
}

// The section's own window after Document > Undock. The main window may carry the section's name in
// its title too, and only until the undocking has gone through: a second window must be there.
inline bool WaitForUndockedWindow(pid_t pid, const std::string& part)
{
    for (int i = 0; i < 100; ++i) {
        int windows = 0;
        bool titled = false;
        for (const ShownWindow& window : WindowsOf(pid)) {
            windows += window.dialog ? 0 : 1;
            titled = titled || Contains(window.title, part);
        }
        if (windows >= 2 && titled)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}
inline std::string LineStarting(const std::string& tree, const std::string& prefix);
inline std::pair<std::string, std::string> ClickPoint(const std::string& line);
inline void Xdo(const std::vector<std::string>& arguments);
inline std::vector<std::string> KeysToChoose(const std::string& tree, const std::string& rowPath);
inline int Field(const std::string& line, const std::string& key);
inline std::map<std::string, std::string> MenuItems(const std::string& tree);
inline std::map<std::string, std::string>::const_iterator
FindMenuItem(const std::map<std::string, std::string>& items, const std::string& path);

class QuobeProgram : public testing::Test
{
protected:
    QuobeProgram()
    {
        for (const char* name : {"home", "config", "runtime", "work"})
            mkdir(Utf8(folder.File(name)).c_str(), 0700);
    }

    // The toolkit's criticals and warnings mean a window was built, sized or drawn wrongly, whatever
    // the test saw on screen, and a crash (which the probe reports) is one even after the test's
    // last look: every run of the program must be free of them.
    void TearDown() override
    {
        for (int run = 1; run <= m_runs; ++run) {
            const std::string output = ReadText(Utf8(folder.File(wxString::Format("output%d.txt", run))));
            size_t first = std::string::npos;
            for (const std::string& kind : ToolkitComplaints())
                first = std::min(first, output.find(kind));
            EXPECT_EQ(std::string::npos, first)
                << "run " << run << ": "
                << output.substr(first == std::string::npos ? 0 : LineStart(output, first), 2000);
        }
    }

    // What the toolkit and its drawing libraries write when a window is built or drawn wrongly.
    static std::vector<std::string> ToolkitComplaints()
    {
        return {"-CRITICAL **", "-WARNING **", "Gtk-WARNING", "Gtk-CRITICAL", "*** BUG ***",
                "*** the program crashed"};
    }

    static size_t LineStart(const std::string& text, size_t at)
    {
        const size_t newline = text.rfind('\n', at);
        return newline == std::string::npos ? 0 : newline + 1;
    }

    std::map<std::string, std::string> Environment() const
    {
        return {{"HOME", Utf8(folder.File("home"))},
                {"XDG_CONFIG_HOME", Utf8(folder.File("config"))},
                {"XDG_RUNTIME_DIR", Utf8(folder.File("runtime"))},
                // The file dialogs keep their own settings through the desktop's settings service,
                // which needs a session bus the test display does not have.
                {"GSETTINGS_BACKEND", "memory"}};
    }

    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& arguments,
                                        std::map<std::string, std::string> extra = {})
    {
        if (m_setupRan && !m_runningToEnd) {
            const auto home = extra.find("XDG_CONFIG_HOME");
            RecordSetupRan(home == extra.end() ? UserConfig() : home->second + "/" + kUserConfigName);
        }
        auto environment = Environment();
        for (const auto& [key, value] : extra)
            environment[key] = value;
        const std::string output = Utf8(folder.File(wxString::Format("output%d.txt", ++m_runs)));
        ChildOptions options;
        options.environment = environment;
        options.removed = {"QUOBEDIR"};
        options.folder = m_startFolder.empty() ? Work() : m_startFolder;
        options.output = output;
        options.noInput = true;
        options.programName = m_programName;
        return std::make_unique<ChildProcess>(quobe::test::BuiltProgramPath("app", "quobe"), arguments,
                                              options);
    }

    // Runs to the end; fails the test when the program does not end.
    std::string Run(const std::vector<std::string>& arguments, int* status = nullptr,
                    std::map<std::string, std::string> extra = {})
    {
        // A run that ends by itself shows no setup wizard, and some check it writes no settings.
        m_runningToEnd = true;
        auto process = Start(arguments, extra);
        m_runningToEnd = false;
        EXPECT_TRUE(process->WaitForExit(30)) << "still running";
        if (status)
            *status = process->Status();
        return process->Output();
    }

    // Started with the window probe inside, which answers WindowTree and AnswerMessage.
    std::unique_ptr<ChildProcess> StartProbed(const std::vector<std::string>& arguments,
                                              std::map<std::string, std::string> extra = {})
    {
        const wxString probe = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() +
                               wxT("/libquobe_window_probe.so");
        extra["LD_PRELOAD"] = Utf8(probe);
        extra["QUOBE_PROBE_OUT"] = ProbeFile();
        return Start(arguments, extra);
    }

    // The probe file of the program the test talks to; a test that runs two programs at once gives
    // the second its own with UseProbe before starting it, and switches between them the same way.
    std::string ProbeFile() const { return Utf8(folder.File(m_probe)); }
    void UseProbe(const wxString& name) { m_probe = name; }

    // A window manager on the display for the test's length, unless one runs already.
    std::unique_ptr<ChildProcess> StartWindowManager()
    {
        if (WindowManagerRuns())
            return nullptr;
        ChildOptions options;
        options.noInput = true;
        options.output = Utf8(folder.File("openbox.txt"));
        auto manager = std::make_unique<ChildProcess>("/usr/bin/openbox",
                                                      std::vector<std::string>{"--sm-disable"}, options);
        for (int i = 0; i < 100 && !WindowManagerRuns(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return manager;
    }

    // The program's windows as its toolkit holds them, one line each; empty when the program
    // did not answer.
    std::string WindowTree(ChildProcess& process)
    {
        const std::string request = ProbeFile() + ".request";
        std::remove(ProbeFile().c_str());
        std::ofstream(request) << "\n";
        for (int i = 0; i < 300 && process.IsRunning(); ++i) {
            if (!wxFileName::Exists(wxString::FromUTF8(request)) &&
                wxFileName::Exists(wxString::FromUTF8(ProbeFile())))
                return ReadText(ProbeFile());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::string();
    }

    // Chooses the menu item by keys, as a user without a mouse does: the menu's mnemonic, then in
    // each menu Down (or Up) to the item wanted and Right into its submenu or Return on it. The
    // keys follow the item the open menu shows highlighted rather than a count made from a tree
    // read before: a command's rule can answer otherwise once its menu is open (the editor taking
    // its focus back after a dialog, say), and keys pressed before a menu is up go elsewhere; one
    // key gone astray would choose a neighbour. The highlighted item is taken once two looks agree,
    // as keys just sent may not all have arrived. A walk that goes astray is closed with Escape and
    // begun again. Answers false when the item is not in the menus or the menus stop answering.
    bool ChooseMenuItem(ChildProcess& process, const std::string& rowPath, int delay = 60)
    {
        const auto press = [delay](std::vector<std::string> keys) {
            keys.insert(keys.begin(), {"key", "--delay", std::to_string(delay)});
            Xdo(keys);
        };
        const auto highlightedIn = [](const std::string& tree) {
            const std::string line = LineStarting(tree, "highlighted \"");
            const size_t open = line.find('"');
            const size_t close = line.rfind('"');
            return open == std::string::npos || close <= open ? std::string()
                                                              : line.substr(open + 1, close - open - 1);
        };
        // The tree once the highlighted item has stayed put between two looks.
        const auto settled = [&](std::string& at) {
            std::string tree = WindowTree(process);
            at = highlightedIn(tree);
            for (int i = 0; i < 10 && process.IsRunning(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(120));
                std::string again = WindowTree(process);
                const std::string atAgain = highlightedIn(again);
                tree.swap(again);
                if (atAgain == at)
                    break;
                at = atAgain;
            }
            return tree;
        };
        const auto isChild = [](const std::string& path, const std::string& parent) {
            return path.rfind(parent + " > ", 0) == 0 && path.find(" > ", parent.size() + 3) == std::string::npos;
        };
        const std::string tree = WindowTree(process);
        const auto items = MenuItems(tree);
        const auto item = FindMenuItem(items, rowPath);
        const std::vector<std::string> keys = KeysToChoose(tree, rowPath);
        if (item == items.end() || keys.empty())
            return false;
        const std::string path = item->first;
        for (int attempt = 0; attempt < 3 && process.IsRunning(); ++attempt) {
            if (attempt > 0) {
                press({"Escape", "Escape", "Escape"});
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
            press({keys.front()});
            bool astray = false;
            for (size_t from = path.find(" > "); from != std::string::npos && !astray;) {
                const size_t next = path.find(" > ", from + 3);
                const std::string parent = path.substr(0, from);
                const std::string wanted = path.substr(0, next);
                bool chosen = false;
                for (int batch = 0, idle = 0; batch < 10 && idle < 40 && process.IsRunning();) {
                    std::string at;
                    const std::string now = settled(at);
                    if (at == wanted) {
                        press({next == std::string::npos ? "Return" : "Right"});
                        chosen = true;
                        break;
                    }
                    if (!isChild(at, parent)) {
                        // The menu is not up yet, or is up with nothing highlighted in it, or
                        // the submenu's item still is; anything else is off the way.
                        if (!at.empty() && at != parent)
                            break;
                        if (++idle % 8 == 0)
                            press({at == parent ? "Right" : "Home"});
                        continue;
                    }
                    const auto nowItems = MenuItems(now);
                    const auto atItem = nowItems.find(at);
                    const auto wantedItem = nowItems.find(wanted);
                    if (atItem == nowItems.end() || wantedItem == nowItems.end())
                        return false;
                    const int current = Field(atItem->second, "position");
                    const int to = Field(wantedItem->second, "position");
                    int steps = 0;
                    for (const auto& [siblingPath, line] : nowItems) {
                        if (!isChild(siblingPath, parent) || Field(line, "enabled") != 1)
                            continue;
                        const int position = Field(line, "position");
                        if ((current < position && position <= to) || (to <= position && position < current))
                            ++steps;
                    }
                    press(std::vector<std::string>(std::max(steps, 1), current < to ? "Down" : "Up"));
                    ++batch;
                }
                astray = !chosen;
                from = next;
            }
            if (!astray)
                return true;
        }
        return false;
    }

    // Waits for a window tree in which the line appears; answers the last tree read.
    std::string WaitForTreeLine(ChildProcess& process, const std::string& line, int seconds = 30)
    {
        std::string tree;
        for (int i = 0; i < seconds * 4 && process.IsRunning(); ++i) {
            tree = WindowTree(process);
            if (Contains(tree, line))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return tree;
    }

    // The window tree once the compile has finished: the book's progress window and the check that
    // follows the writing have gone (two and a half minutes at most).
    std::string WaitForCompileToEnd(ChildProcess& process)
    {
        std::string tree;
        for (int i = 0; i < 600 && process.IsRunning(); ++i) {
            tree = WindowTree(process);
            if (!Contains(tree, "wxProgressDialog") && !Contains(tree, "Checking Ebook"))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return tree;
    }

    // Clicks the line of the window tree that starts with the text once it stays put, the pointer
    // resting on it: a busy program may still be scrolling a list after the wheel was turned, or
    // scroll it when the pointer comes near its edge. False when the line never shows.
    bool ClickWhenSteady(ChildProcess& program, const std::string& start)
    {
        std::pair<std::string, std::string> point;
        for (int i = 0; i < 20; ++i) {
            const auto seen = ClickPoint(LineStarting(WaitForTreeLine(program, start + " at="), start));
            if (!seen.first.empty() && seen == point) {
                Xdo({"click", "1"});
                return true;
            }
            point = seen;
            if (!point.first.empty())
                Xdo({"mousemove", "--sync", point.first, point.second});
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        return false;
    }

    // True once the main window is active again and the display's keyboard focus is in it, so that
    // the next key reaches the main window: under load the window manager hands the focus back
    // later than the program takes it.
    bool BackInMainWindow(ChildProcess& program)
    {
        if (!WaitForActiveMainWindow(program))
            return false;
        for (int i = 0; i < 120 && program.IsRunning(); ++i) {
            if (DisplayFocusInMainWindow(program.Pid()))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return false;
    }

    // True once the main window has the keyboard again and no other window of the program is shown.
    // Keys pressed through the display go to the active window, and a command's progress window
    // keeps the main window disabled until the command ends: a key pressed before then is lost.
    bool WaitForActiveMainWindow(ChildProcess& process, int seconds = 30)
    {
        for (int i = 0; i < seconds * 4 && process.IsRunning(); ++i) {
            std::istringstream in(WindowTree(process));
            std::string line;
            bool mainActive = false;
            bool otherShown = false;
            while (std::getline(in, line)) {
                if (line.rfind("top ", 0) != 0)
                    continue;
                if (line.rfind("top qbMainFrame ", 0) == 0)
                    mainActive = Contains(line, " active=1");
                else if (Contains(line, " shown=1"))
                    otherShown = true;
            }
            if (mainActive && !otherShown)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return false;
    }

    // Asks the probe to act inside the program; false when it did not take the request in time.
    bool ProbeRequest(ChildProcess& process, const std::string& kind, const std::string& text)
    {
        const std::string request = ProbeFile() + "." + kind;
        std::ofstream(request) << text << "\n";
        for (int i = 0; i < 300 && process.IsRunning(); ++i) {
            if (!wxFileName::Exists(wxString::FromUTF8(request)))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // A program with nothing to save can end before its probe has cleared the request.
        return kind == "close" && !process.IsRunning() && process.Status() == 0;
    }

    // Types the lines into the program's shown editor and waits until every key was sent.
    bool TypeInProgram(ChildProcess& process, const std::string& lines)
    {
        const std::string typed = ProbeFile() + ".typed";
        std::remove(typed.c_str());
        if (!ProbeRequest(process, "type", lines))
            return false;
        for (int i = 0; i < 300 && process.IsRunning(); ++i) {
            if (wxFileName::Exists(wxString::FromUTF8(typed)))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Presses the default button of every message box the program shows, or the one named ("yes",
    // "no").
    void AnswerMessages(const std::string& button = std::string())
    {
        std::ofstream(ProbeFile() + ".answer") << button << "\n";
    }

    // Answers message boxes until the window tree holds the line and no message; answers the tree
    // and appends the messages seen to the list.
    std::string AnswerUntil(ChildProcess& process, const std::string& line, const std::string& button,
                            std::string& messages, int seconds = 30)
    {
        std::string tree;
        for (int i = 0; i < seconds * 4 && process.IsRunning(); ++i) {
            tree = WindowTree(process);
            if (Contains(tree, "message title=")) {
                messages += tree.substr(0, tree.find("top "));
                AnswerMessages(button);
                ProbeRequestDone(process, "answer");
                continue;
            }
            if (Contains(tree, line))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return tree;
    }

    // The text of the message box the program shows once it shows one, else empty; the box is
    // closed with its default button.
    std::string WaitForMessage(ChildProcess& program, int seconds = 10)
    {
        for (int i = 0; i < seconds * 4 && program.IsRunning(); ++i) {
            const std::string line = LineStarting(WindowTree(program), "message title=");
            if (!line.empty()) {
                AnswerMessages();
                ProbeRequestDone(program, "answer");
                return line;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return std::string();
    }

    // Waits until the probe took the request of that kind.
    void ProbeRequestDone(ChildProcess& process, const std::string& kind)
    {
        const std::string request = ProbeFile() + "." + kind;
        for (int i = 0; i < 300 && process.IsRunning() && wxFileName::Exists(wxString::FromUTF8(request));
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    // The writer's usual start: a project of the sections (made through the program's project module,
    // then prepared), the program started on it, and the named section opened in the main window's
    // editor. Null, with the step that failed recorded, when the program did not get there.
    std::unique_ptr<ChildProcess> StartOnSection(const wxString& path, const std::vector<wxString>& titles,
                                                 const wxString& open,
                                                 const std::function<void(qbProject&)>& prepare = nullptr,
                                                 std::map<std::string, std::string> extra = {})
    {
        if (!MakeProjectWithSections(path, titles, prepare)) {
            ADD_FAILURE() << "the project could not be made";
            return nullptr;
        }
        auto program = StartProbed({Utf8(path)}, std::move(extra));
        const std::string title = Utf8(wxFileName(path).GetName()) + " - Quobe";
        const std::string item = "item \"" + Utf8(open) + "\"";
        const char* failed = nullptr;
        if (WaitForTitle(*program, title) != title)
            failed = "no main window with the project's title";
        else if (!Contains(WaitForTreeLine(*program, item), item))
            failed = "the section is not in the navigator";
        else if (!ProbeRequest(*program, "select", Utf8(open)))
            failed = "the section could not be selected";
        else if (!Contains(WaitForTreeLine(*program, "window qbRichTextEditorCtrl"),
                           "window qbRichTextEditorCtrl"))
            failed = "no editor was shown for the section";
        if (failed) {
            ADD_FAILURE() << failed << "\n" << program->Output();
            return nullptr;
        }
        return program;
    }

    // Writes settings the program reads at its start.
    void WriteUserConfig(const std::string& text)
    {
        const std::string vendor = Utf8(folder.File("config/Vantelle Software"));
        wxFileName::Mkdir(wxString::FromUTF8(vendor), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        std::ofstream(UserConfig()) << text;
    }

    // The program shows its setup wizard at the first start of a user; a test that is not about
    // the wizard starts as a user who has been through it, unless it clears m_setupRan.
    void RecordSetupRan(const std::string& file)
    {
        std::string text = ReadText(file);
        // Such a user has also chosen whether a tip of the day greets them: off, unless the test
        // is about tips (a batch run before stores the default, on).
        const std::string tips = std::string("ShowTipOnStartUp=") + (m_tipsAtStartup ? "1" : "0") + "\n";
        for (const char* stored : {"\nShowTipOnStartUp=1\n", "\nShowTipOnStartUp=0\n"}) {
            if (const size_t at = text.find(stored); at != std::string::npos)
                text.replace(at + 1, tips.size(), tips);
        }
        const std::string key =
            "SetupWizardRunLastVersion=313\n" + (Contains(text, "ShowTipOnStartUp=") ? std::string() : tips);
        const auto write = [&file](const std::string& content) {
            wxFileName::Mkdir(wxFileName(wxString::FromUTF8(file)).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            std::ofstream(file) << content;
        };
        // A batch run before stores the default, 0, which would show the wizard.
        const std::string unset = "\nSetupWizardRunLastVersion=0\n";
        if (const size_t at = text.find(unset); at != std::string::npos) {
            write(text.replace(at + 1, unset.size() - 1, key));
            return;
        }
        if (Contains(text, "SetupWizardRunLastVersion")) {
            write(text);
            return;
        }
        // A group may be named once only: the key joins a group the test wrote itself.
        const std::string group = "[General]\n";
        const size_t at = text.compare(0, group.size(), group) == 0 ? 0 : text.find("\n" + group);
        if (at == std::string::npos)
            text += (text.empty() || text.back() == '\n' ? "" : "\n") + group + key;
        else
            text.insert(at + (at == 0 ? 0 : 1) + group.size(), key);
        write(text);
    }

    std::string Work() const { return Utf8(folder.File("work")); }
    // The folder the programs start in, which a file chooser with no folder of its own shows
    // first: the work folder unless a test names another.
    void StartIn(const wxString& start) { m_startFolder = Utf8(start); }
    static constexpr const char* kUserConfigName = "Vantelle Software/Quobe3.conf";
    std::string UserConfig() const { return Utf8(folder.File("config")) + "/" + kUserConfigName; }

    TempDir folder;
    // Whether the user of the test keeps the tip of the day at start-up.
    bool m_tipsAtStartup = false;
    wxString m_probe = wxT("probe.txt");
    int m_runs = 0;
    std::string m_programName;
    std::string m_startFolder;
    bool m_setupRan = true;
    bool m_runningToEnd = false;
};

// Lines of the window tree that follow the line starting with the prefix and are indented deeper.
inline std::vector<std::string> LinesBelow(const std::string& tree, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(tree);
    std::string line;
    size_t depth = std::string::npos;
    while (std::getline(in, line)) {
        const size_t indent = line.find_first_not_of(' ');
        if (depth == std::string::npos) {
            if (indent != std::string::npos && line.compare(indent, prefix.size(), prefix) == 0)
                depth = indent;
            continue;
        }
        if (indent == std::string::npos || indent <= depth)
            break;
        lines.push_back(line.substr(indent));
    }
    return lines;
}

// A window manager on the test display for the rest of this test program, as a user has one:
// focus, stacking and window sizes differ without it. One already running is used as it is.
inline bool EnsureWindowManager()
{
    static std::unique_ptr<ChildProcess> manager;
    if (WindowManagerRuns())
        return true;
    ChildOptions options;
    options.noInput = true;
    options.output = "/dev/null";
    manager =
        std::make_unique<ChildProcess>("/usr/bin/openbox", std::vector<std::string>{"--sm-disable"}, options);
    for (int i = 0; i < 200 && manager->IsRunning(); ++i) {
        if (WindowManagerRuns())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Keys, text and clicks as the display's user would give them, to the focused window.
inline void Xdo(const std::vector<std::string>& arguments)
{
    ChildOptions options;
    options.noInput = true;
    options.output = "/dev/null";
    ChildProcess xdotool("/usr/bin/xdotool", arguments, options);
    xdotool.WaitForExit(30);
}

// The line of the tree that starts, after its indent, with the prefix; empty when there is none.
inline std::string LineStarting(const std::string& tree, const std::string& prefix)
{
    std::istringstream in(tree);
    std::string line;
    while (std::getline(in, line)) {
        const size_t indent = line.find_first_not_of(' ');
        if (indent != std::string::npos && line.compare(indent, prefix.size(), prefix) == 0)
            return line.substr(indent);
    }
    return std::string();
}

// The line of the shown OK button, whatever mnemonic the toolkit gives its label.
inline std::string OKButtonLine(const std::string& tree)
{
    std::istringstream in(tree);
    std::string line;
    while (std::getline(in, line)) {
        if (Contains(line, "window wxButton") && Contains(line, " at=") &&
            (Contains(line, "label=\"OK\"") || Contains(line, "label=\"&OK\"") ||
             Contains(line, "label=\"_OK\"")))
            return line;
    }
    return std::string();
}

// The part of the tree from the first line that starts with the prefix on; empty without one.
inline std::string TreeFrom(const std::string& tree, const std::string& prefix)
{
    const size_t at = tree.find(prefix);
    return at == std::string::npos ? std::string() : tree.substr(at);
}

// The width and height of the first window of the tree, from its "geometry" field; 0 and 0
// without one.
inline std::pair<int, int> WindowSize(const std::string& tree)
{
    const size_t at = tree.find("geometry ");
    int width = 0;
    int height = 0;
    if (at != std::string::npos) {
        std::istringstream geometry(tree.substr(at + 9));
        char by = 0;
        geometry >> width >> by >> height;
    }
    return {width, height};
}

// A click at the place the tree line gives for its window.
inline void ClickAt(const std::string& line)
{
    const auto [x, y] = ClickPoint(line);
    ASSERT_FALSE(x.empty()) << line;
    Xdo({"mousemove", "--sync", x, y});
    Xdo({"click", "1"});
}

// The first line of the tree that holds every part; empty when none does.
inline std::string LineWithAll(const std::string& tree, std::initializer_list<std::string> parts)
{
    std::istringstream in(tree);
    std::string line;
    while (std::getline(in, line)) {
        bool all = true;
        for (const std::string& part : parts)
            all = all && Contains(line, part);
        if (all)
            return line;
    }
    return std::string();
}

// The number after "key=" in the line, -1 without one.
inline int Field(const std::string& line, const std::string& key)
{
    const size_t at = line.find(" " + key + "=");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size() + 2);
}

// The menu item lines of the tree, keyed by their label path.
inline std::map<std::string, std::string> MenuItems(const std::string& tree)
{
    std::map<std::string, std::string> items;
    std::istringstream in(tree);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find("menuitem \"");
        if (at == std::string::npos)
            continue;
        const size_t start = at + 10;
        items[line.substr(start, line.find('"', start) - start)] = line.substr(at);
    }
    return items;
}

// The item line of the row's path; a path ending in "*" names the first item of its menu whose
// label starts so (labels that change with the state, as Undo's does).
inline std::map<std::string, std::string>::const_iterator
FindMenuItem(const std::map<std::string, std::string>& items, const std::string& path)
{
    if (path.empty() || path.back() != '*')
        return items.find(path);
    const std::string start = path.substr(0, path.size() - 1);
    auto best = items.end();
    for (auto each = items.begin(); each != items.end(); ++each) {
        if (each->first.compare(0, start.size(), start) == 0 &&
            each->first.find(" > ", start.size()) == std::string::npos &&
            (best == items.end() || Field(each->second, "position") < Field(best->second, "position")))
            best = each;
    }
    return best;
}

// The keys that open the menus down to the item and choose it, as a user does without a mouse:
// the menu's mnemonic, then at each level the first item and Down past the enabled items before the
// one wanted (greyed ones are passed over by the menus themselves); Right opens a submenu.
inline std::vector<std::string> KeysToChoose(const std::string& tree, const std::string& rowPath)
{
    const auto items = MenuItems(tree);
    const auto item = FindMenuItem(items, rowPath);
    if (item == items.end())
        return {};
    const std::string path = item->first;
    std::vector<std::string> keys;
    const std::string top = path.substr(0, path.find(" > "));
    std::istringstream in(tree);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find("menu \"");
        if (at == std::string::npos || line.compare(0, at, std::string(at, ' ')) != 0)
            continue;
        const std::string label = line.substr(at + 6, line.find('"', at + 6) - at - 6);
        std::string plain;
        std::string mnemonic;
        for (size_t i = 0; i < label.size(); ++i) {
            if (label[i] == '&' && i + 1 < label.size())
                mnemonic = std::string(1, static_cast<char>(std::tolower(label[i + 1])));
            else
                plain += label[i];
        }
        if (plain == top)
            keys.push_back("alt+" + mnemonic);
    }
    if (keys.empty())
        return keys;
    size_t from = path.find(" > ");
    while (from != std::string::npos) {
        const size_t next = path.find(" > ", from + 3);
        const std::string parent = path.substr(0, from);
        const std::string here = path.substr(0, next);
        const auto found = items.find(here);
        if (found == items.end())
            return {};
        const int position = Field(found->second, "position");
        int before = 0;
        for (const auto& [itemPath, itemLine] : items) {
            if (itemPath.compare(0, parent.size() + 3, parent + " > ") != 0 ||
                itemPath.find(" > ", parent.size() + 3) != std::string::npos)
                continue;
            if (Field(itemLine, "position") < position && Field(itemLine, "enabled") == 1)
                ++before;
        }
        keys.push_back("Home");
        for (int i = 0; i < before; ++i)
            keys.push_back("Down");
        keys.push_back(next == std::string::npos ? "Return" : "Right");
        from = next;
    }
    return keys;
}

inline std::pair<int, int> Size(const std::string& line)
{
    const size_t at = line.find(" size=");
    if (at == std::string::npos)
        return {-1, -1};
    int width = -1;
    int height = -1;
    std::sscanf(line.c_str() + at, " size=%dx%d", &width, &height);
    return {width, height};
}

// The text of the page window on screen ("|"-joined lines), empty when none is shown.
inline std::string ShownPage(const std::string& tree)
{
    std::istringstream in(tree);
    std::string line;
    while (std::getline(in, line)) {
        const size_t page = line.find(" page=\"");
        if (Contains(line, "window wxHtmlWindow") && Contains(line, "onscreen=1") &&
            page != std::string::npos)
            return line.substr(page + 7, line.rfind('"') - page - 7);
    }
    return std::string();
}

inline std::string ItemPosition(const std::string& tree, const std::string& title)
{
    const std::string line = LineStarting(tree, "item \"" + title + "\"");
    const size_t at = line.find(" at=");
    return at == std::string::npos ? std::string() : line.substr(at + 4);
}

// The whole screen, for a person to look at, in the screenshots folder beside the test binary.
inline void Screenshot(const std::string& name)
{
    const wxString shots =
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + wxT("/screenshots");
    wxFileName::Mkdir(shots, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ChildOptions options;
    options.noInput = true;
    options.output = "/dev/null";
    ChildProcess import("/usr/bin/import", {"-window", "root", Utf8(shots) + "/" + name}, options);
    EXPECT_TRUE(import.WaitForExit(30));
}

class QuobeUserPath : public QuobeProgram
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureWindowManager()) << "openbox did not start"; }
    void TearDown() override { QuobeProgram::TearDown(); }

    // Waits until the program shows a window with the title; the toolkit's own file dialog is not
    // one of the program's windows to the probe, only to the display.
    bool WaitForWindowTitled(ChildProcess& program, const std::string& title)
    {
        for (int i = 0; i < 120 && program.IsRunning(); ++i) {
            if (HasWindowTitled(program.Pid(), title))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return false;
    }

    // True once the window titled so has the display's keyboard focus. The window manager may take
    // its time to hand a new window the focus, and a key pressed before then goes to the window under
    // it (an Alt key to the main window opens one of its menus).
    bool WaitForFocusedWindowTitled(ChildProcess& program, const std::string& title, int seconds = 30)
    {
        for (int i = 0; i < seconds * 4 && program.IsRunning(); ++i) {
            if (DisplayFocusInWindowTitled(program.Pid(), title))
                return true;
            // On a loaded machine openbox now and then leaves a new dialog without the focus for
            // good; a writer would click it, so after a few seconds the window is activated once.
            if (i == 20) {
                for (const ShownWindow& window : WindowsOf(program.Pid()))
                    if (Contains(window.title, title))
                        Xdo({"windowactivate", std::to_string(window.id)});
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return false;
    }

    // Presses Enter on the New Project wizard's page, activated first: a page change may hand
    // the activation back to the main window under openbox.
    static void PressInWizard(const char* key, const std::string& title = "New Project")
    {
        Xdo({"search", "--name", "^" + title + "$", "windowactivate", "--sync"});
        Xdo({"key", key});
    }

    // From the wizard's first page, the title and author typed, to Finish with Enter on every page
    // of an empty book: each page is on the screen before its key, and looked at in a screenshot
    // named after the prefix.
    void FinishNewProjectWizard(ChildProcess& program, const std::string& shots)
    {
        Screenshot(shots + "-details.png");
        for (const char* heading : {"Project Location", "Layout Choice", "Cover Design"}) {
            PressInWizard("Return");
            const std::string shown = std::string("label=\"") + heading + "\" shown=1 onscreen=1";
            ASSERT_TRUE(Contains(WaitForTreeLine(program, shown), shown)) << WindowTree(program);
            Screenshot(shots + "-" + heading + ".png");
        }
        PressInWizard("Return");
    }

    // Types the path into the shown file dialog's location field and accepts it.
    void ChooseFile(ChildProcess& program, const std::string& title, const std::string& path)
    {
        ASSERT_TRUE(WaitForWindowTitled(program, title)) << WindowTree(program);
        Xdo({"search", "--name", "^" + title + "$", "windowactivate", "--sync"});
        Xdo({"key", "--clearmodifiers", "ctrl+l"});
        Xdo({"type", "--delay", "20", path});
        for (int i = 0; i < 5 && HasWindowTitled(program.Pid(), title); ++i) {
            Screenshot("file-dialog-" + std::to_string(i) + ".png");
            Xdo({"key", "Return"});
            for (int j = 0; j < 8 && HasWindowTitled(program.Pid(), title); ++j)
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        ASSERT_FALSE(HasWindowTitled(program.Pid(), title)) << "the file dialog stayed open";
    }

    // The shown editor's line once it is on screen with the focus and the text, else the last
    // tree read.
    std::string WaitForEditor(ChildProcess& program, const std::string& text = std::string(), int looks = 120)
    {
        std::string tree;
        for (int i = 0; i < looks && program.IsRunning(); ++i) {
            tree = WindowTree(program);
            std::istringstream in(tree);
            std::string line;
            while (std::getline(in, line)) {
                if (Contains(line, "window qbRichTextEditorCtrl") && Contains(line, "onscreen=1") &&
                    Contains(line, "focus=1") && Contains(line, "text=\"" + text))
                    return line;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return tree;
    }

    // Double-clicks the navigator's item once it is on screen.
    bool DoubleClickItem(ChildProcess& program, const std::string& title)
    {
        std::string at;
        for (int i = 0; i < 120 && at.empty() && program.IsRunning(); ++i) {
            at = ItemPosition(WindowTree(program), title);
            if (at.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        if (at.empty())
            return false;
        const std::string x = at.substr(0, at.find(','));
        const std::string y = at.substr(at.find(',') + 1);
        Xdo({"mousemove", "--sync", x, y});
        Xdo({"click", "--repeat", "2", "--delay", "80", "1"});
        // Two answers of the probe after the clicks mean the program has handled them: a busy one
        // would otherwise still show the keyboard where it was before them.
        WindowTree(program);
        WindowTree(program);
        return true;
    }

    // Adds a book section with the key of the Document menu's New > Book Section and names it.
    void AddSection(ChildProcess& program, const std::string& title)
    {
        Xdo({"key", "ctrl+alt+b"});
        const std::string dialog = WaitForTreeLine(program, "top wxTextEntryDialog");
        if (!Contains(dialog, "top wxTextEntryDialog"))
            Screenshot("add-section-" + title + ".png");
        ASSERT_TRUE(Contains(dialog, "top wxTextEntryDialog")) << dialog;
        Xdo({"type", "--delay", "20", title});
        Xdo({"key", "Return"});
        ASSERT_TRUE(Contains(WaitForTreeLine(program, "item \"" + title + "\""), "item \"" + title + "\""));
    }

    // The Update Special Book Sections dialog's check box of that label, as the tree shows it.
    std::string UpdateChoiceLine(ChildProcess& program, const std::string& label)
    {
        return LineWithAll(TreeFrom(WindowTree(program), "top qbUpdateDocumentDialog"),
                           {"window wxCheckBox", "label=\"" + label + "\""});
    }

    // In the shown Update Special Book Sections dialog: ticks the boxes of those labels (a first run
    // starts with the contents and the endnotes cleared), then presses Update.
    void UpdateBookSectionsWith(ChildProcess& program, std::initializer_list<std::string> labels)
    {
        const std::string shown = WaitForTreeLine(program, "label=\"&Update\" shown=1 onscreen=1");
        ASSERT_TRUE(Contains(shown, "label=\"&Update\" shown=1 onscreen=1")) << shown;
        for (const std::string& label : labels) {
            std::string line = UpdateChoiceLine(program, label);
            ASSERT_FALSE(line.empty()) << WindowTree(program);
            if (!Contains(line, "checked=1"))
                ClickAt(line);
            for (int i = 0; i < 40 && !Contains(line, "checked=1") && program.IsRunning(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
                line = UpdateChoiceLine(program, label);
            }
            ASSERT_TRUE(Contains(line, "checked=1")) << line;
        }
        ClickAt(LineWithAll(TreeFrom(WindowTree(program), "top qbUpdateDocumentDialog"),
                            {"window wxButton", "label=\"&Update\""}));
    }

    // The lines below the top-level window's line, one a line.
    static std::string LinesOfDialog(const std::string& tree, const std::string& top)
    {
        std::string text;
        for (const std::string& line : LinesBelow(tree, top))
            text += line + "\n";
        return text;
    }

    // The dialog's lines once one of them holds every part, else as they last were.
    std::string WaitForDialogLine(ChildProcess& program, const std::string& top,
                                  std::initializer_list<std::string> parts)
    {
        std::string dialog;
        for (int i = 0; i < 120 && program.IsRunning(); ++i) {
            dialog = LinesOfDialog(WindowTree(program), top);
            if (!LineWithAll(dialog, parts).empty())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return dialog;
    }

    // F4, then a click on the page's item in the Project Properties dialog: the window tree once a
    // line of the dialog holds every part of shown, else the tree as it last was.
    std::string OpenProjectPropertiesPage(ChildProcess& program, const std::string& page,
                                          std::initializer_list<std::string> shown)
    {
        const std::string top = "top qbProjectPropertiesDialog";
        Xdo({"key", "F4"});
        std::string tree = WaitForTreeLine(program, top);
        if (!WaitForFocusedWindowTitled(program, "Project Properties"))
            return tree;
        tree = WindowTree(program);
        const std::string item = LineWithAll(LinesOfDialog(tree, top), {"item \"" + page + "\"", " at="});
        if (item.empty())
            return tree;
        ClickAt(item);
        for (int i = 0; i < 120 && program.IsRunning(); ++i) {
            tree = WindowTree(program);
            if (!LineWithAll(LinesOfDialog(tree, top), shown).empty())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return tree;
    }

    // Presses the dialog's OK, then Ctrl+S once the main window has the keyboard again: the project
    // data as stored once saved says so, or as last read.
    qbQuobeProjectData ConfirmAndSave(ChildProcess& program, const std::string& top, const wxString& path,
                                      const std::function<bool(const qbQuobeProjectData&)>& saved)
    {
        ClickAt(OKButtonLine(TreeFrom(WindowTree(program), top)));
        EXPECT_TRUE(WaitForActiveMainWindow(program)) << WindowTree(program);
        for (int i = 0; i < 120 && program.IsRunning() && !DisplayFocusInMainWindow(program.Pid()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        Xdo({"key", "--clearmodifiers", "ctrl+s"});
        qbQuobeProjectData data;
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            data = qbQuobeProjectData();
            if (StoredProjectData(path, data) && saved(data))
                break;
        }
        return data;
    }
};

// The screen position a probe line gives after " at=", as xdotool's two arguments.
inline std::pair<std::string, std::string> ClickPoint(const std::string& line)
{
    const size_t at = line.find(" at=");
    if (at == std::string::npos)
        return {};
    const std::string point = line.substr(at + 4, line.find_first_of(" \n", at + 4) - at - 4);
    return {point.substr(0, point.find(',')), point.substr(point.find(',') + 1)};
}
// The validator's report on the book, and whether it could be run at all.
inline bool ValidateBook(const wxString& book, int& status, std::string& report)
{
    const char* jar = "/usr/share/java/epubcheck.jar";
    if (!wxFileName::FileExists(jar) || !wxFileName::FileExists("/usr/bin/java"))
        return false;
    ChildOptions options;
    options.output = Utf8(book) + ".epubcheck.txt";
    options.noInput = true;
    ChildProcess check("/usr/bin/java", {"-jar", jar, Utf8(book)}, options);
    if (!check.WaitForExit(600))
        return false;
    status = check.Status();
    report = check.Output();
    return true;
}

// LibreOffice run in the work folder, with its profile there.
inline ChildOptions OfficeOptions(const wxString& work)
{
    ChildOptions options;
    options.folder = Utf8(work);
    options.noInput = true;
    options.environment["HOME"] = Utf8(work);
    return options;
}

// The book as LibreOffice prints it, as text with a form feed between pages; the work folder holds
// LibreOffice's profile and the PDF.
inline void PrintWithLibreOffice(const wxString& soffice, const wxString& pdftotext, const wxString& odt,
                                 const wxString& work, wxString& pdf, std::string& printed)
{
    const ChildOptions options = OfficeOptions(work);
    ChildProcess office(Utf8(soffice),
                        {"-env:UserInstallation=file://" + Utf8(work + "/office-profile"), "--headless",
                         "--norestore", "--convert-to", "pdf", "--outdir", Utf8(work + "/pdf"), Utf8(odt)},
                        options);
    pdf = work + "/pdf/" + wxFileName(odt).GetName() + ".pdf";
    ASSERT_TRUE(office.WaitForExit(120) && office.Status() == 0 && wxFileName::FileExists(pdf)) << office.Output();
    ChildProcess text(Utf8(pdftotext), {Utf8(pdf), Utf8(work + "/pdf/book.txt")}, options);
    ASSERT_TRUE(text.WaitForExit(60) && text.Status() == 0) << text.Output();
    printed = ReadText(Utf8(work + "/pdf/book.txt"));
}

} // namespace quobe::test::program
