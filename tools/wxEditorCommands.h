#pragma once

// Outside programs chosen per file type and role: a file type has viewer commands (to look at a
// file) and editor commands (to change it). A command is the program the desktop registers for the
// file, an action inside the application, or a program given by its command line. The manager
// keeps the table of file types, stores it in "commands.dat" and runs commands on files.

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/object.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxDataInputStream;
class wxDataOutputStream;
class wxInputStream;
class wxMenu;
class wxOutputStream;
class wxWindow;

enum
{
    wxEDITOR_COMMAND_TYPE_DEFAULT = 0,
    wxEDITOR_COMMAND_TYPE_INTERNAL = 1,
    wxEDITOR_COMMAND_TYPE_PROGRAM = 2
};

enum
{
    wxEDITOR_MEDIA_UNKNOWN = 0,
    wxEDITOR_MEDIA_EBOOK = 1,
    wxEDITOR_MEDIA_AUDIO = 2,
    wxEDITOR_MEDIA_VIDEO = 3,
    wxEDITOR_MEDIA_IMAGE = 4,
    wxEDITOR_MEDIA_DOCUMENT = 5
};

// How FindFileType reads its key.
enum
{
    wxEDITOR_FIND_BY_NAME = 1,
    wxEDITOR_FIND_BY_EXTENSION = 2
};

// What ChooseCommand made of the user's choice.
enum
{
    wxEDITOR_CHOICE_NONE = 0,
    wxEDITOR_CHOICE_CANCELLED = 1,
    wxEDITOR_CHOICE_MADE = 2
};

class wxEditorCommand : public wxObject
{
public:
    wxEditorCommand() = default;
    wxEditorCommand(const wxString& title, const wxString& commandLine, bool enabled, int type)
        : m_title(title), m_command(commandLine), m_enabled(enabled), m_type(type)
    {
    }
    wxEditorCommand(const wxEditorCommand& other) : wxObject() { Copy(other); }
    wxEditorCommand& operator=(const wxEditorCommand& other)
    {
        Copy(other);
        return *this;
    }
    void Copy(const wxEditorCommand& other);
    bool operator==(const wxEditorCommand& other) const;

    const wxString& GetTitle() const { return m_title; }
    void SetTitle(const wxString& title) { m_title = title; }
    const wxString& GetCommand() const { return m_command; }
    void SetCommand(const wxString& command) { m_command = command; }
    bool GetEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }

    bool Write(wxDataOutputStream& stream) const;
    // False when the data ended or broke before the end record.
    bool Read(wxDataInputStream& stream);

private:
    wxString m_title;
    wxString m_command;
    bool m_enabled = true;
    int m_type = wxEDITOR_COMMAND_TYPE_PROGRAM;
};

using wxEditorCommandArray = std::vector<std::unique_ptr<wxEditorCommand>>;

// A deep copy: the list owns its commands.
void wxCopyEditorCommandArray(wxEditorCommandArray& to, const wxEditorCommandArray& from);

// One file type with its extensions and its viewer and editor lists.
class wxEditorCommands : public wxObject
{
public:
    wxEditorCommands() = default;
    wxEditorCommands(const wxString& name, const wxString& description, const wxString& extensions,
                     int mediaType);
    wxEditorCommands(const wxEditorCommands& other) : wxObject() { Copy(other); }
    wxEditorCommands& operator=(const wxEditorCommands& other)
    {
        Copy(other);
        return *this;
    }
    void Copy(const wxEditorCommands& other);
    bool operator==(const wxEditorCommands& other) const;

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& description) { m_description = description; }
    const wxString& GetExtensions() const { return m_extensions; }
    void SetExtensions(const wxString& extensions) { m_extensions = extensions; }
    const wxString& GetExtensionForDefaultViewing() const { return m_viewingExtension; }
    void SetExtensionForDefaultViewing(const wxString& extension) { m_viewingExtension = extension; }
    const wxString& GetExtensionForDefaultEditing() const { return m_editingExtension; }
    void SetExtensionForDefaultEditing(const wxString& extension) { m_editingExtension = extension; }
    const wxString& GetFallbackEditorExtensions() const { return m_fallbackEditorExtensions; }
    void SetFallbackEditorExtensions(const wxString& extensions) { m_fallbackEditorExtensions = extensions; }
    const wxString& GetFallbackViewerExtensions() const { return m_fallbackViewerExtensions; }
    void SetFallbackViewerExtensions(const wxString& extensions) { m_fallbackViewerExtensions = extensions; }
    const wxString& GetDefaultViewerName() const { return m_defaultViewerName; }
    void SetDefaultViewerName(const wxString& name) { m_defaultViewerName = name; }
    const wxString& GetDefaultEditorName() const { return m_defaultEditorName; }
    void SetDefaultEditorName(const wxString& name) { m_defaultEditorName = name; }
    int GetMediaType() const { return m_mediaType; }
    void SetMediaType(int type) { m_mediaType = type; }

    wxEditorCommandArray& GetViewers() { return m_viewers; }
    const wxEditorCommandArray& GetViewers() const { return m_viewers; }
    wxEditorCommandArray& GetEditors() { return m_editors; }
    const wxEditorCommandArray& GetEditors() const { return m_editors; }
    // Null outside the list.
    wxEditorCommand* GetViewer(size_t index) const;
    wxEditorCommand* GetEditor(size_t index) const;
    void AddViewer(const wxEditorCommand& command);
    void AddEditor(const wxEditorCommand& command);

    // Each list becomes "Default" (and, when asked, a disabled "Internal"); both default names
    // "Default".
    void ResetCommands(const wxString& viewingExtension, const wxString& editingExtension, bool addInternal);
    // Exact titles; null when absent.
    wxEditorCommand* FindViewer(const wxString& title) const;
    wxEditorCommand* FindEditor(const wxString& title) const;
    wxEditorCommand* GetDefaultViewer() const { return FindViewer(m_defaultViewerName); }
    wxEditorCommand* GetDefaultEditor() const { return FindEditor(m_defaultEditorName); }
    wxArrayString GetViewerNames(bool enabledOnly) const;
    wxArrayString GetEditorNames(bool enabledOnly) const;

    bool Write(wxDataOutputStream& stream) const;
    // False when the data ended or broke before the end record; what was read stays. Counts are
    // checked against the data left in the raw stream.
    bool Read(wxInputStream& raw, wxDataInputStream& stream);

private:
    wxString m_name;
    wxString m_description;
    wxString m_extensions;
    wxString m_viewingExtension;
    wxString m_editingExtension;
    wxString m_fallbackEditorExtensions;
    wxString m_fallbackViewerExtensions;
    wxEditorCommandArray m_viewers;
    wxEditorCommandArray m_editors;
    wxString m_defaultViewerName = "Default";
    wxString m_defaultEditorName = "Default";
    int m_mediaType = wxEDITOR_MEDIA_UNKNOWN;
};

using wxEditorCommandsArray = std::vector<std::unique_ptr<wxEditorCommands>>;

// What ChooseCommand picked; the pointers lead into the manager's table.
struct wxEditorCommandSelection
{
    wxEditorCommand* m_command = nullptr;
    wxEditorCommands* m_fileType = nullptr;
    bool m_editing = false;
    wxString m_file;
    wxString m_commandTitle;
    wxString m_fileTypeName;
};

class wxEditorCommandManager : public wxObject
{
public:
    wxEditorCommandManager();
    ~wxEditorCommandManager() override;
    wxEditorCommandManager(const wxEditorCommandManager&) = delete;
    wxEditorCommandManager& operator=(const wxEditorCommandManager&) = delete;

    // The first manager made; the application's.
    static wxEditorCommandManager* Get();

    // Mode wxEDITOR_FIND_BY_EXTENSION matches one of the type's extensions, any other mode its
    // name; both ignore case. Null for an empty or unknown key.
    virtual wxEditorCommands* FindFileType(const wxString& key, int mode = wxEDITOR_FIND_BY_NAME) const;
    virtual wxEditorCommand* GetDefaultViewer(const wxString& key, int mode = wxEDITOR_FIND_BY_NAME) const;
    virtual wxEditorCommand* GetDefaultEditor(const wxString& key, int mode = wxEDITOR_FIND_BY_NAME) const;
    // The named command, else the default one, else the first enabled one.
    virtual bool ViewFile(const wxString& file, const wxString& typeKey,
                          const wxString& title = wxEmptyString, int mode = wxEDITOR_FIND_BY_NAME);
    virtual bool EditFile(const wxString& file, const wxString& typeKey,
                          const wxString& title = wxEmptyString, int mode = wxEDITOR_FIND_BY_NAME);
    virtual bool ChooseAndRunCommand(wxWindow* parent, const wxString& file, const wxString& typeKey,
                                     bool editing, int mode = wxEDITOR_FIND_BY_NAME);
    virtual bool ChooseAndRunCommand(wxWindow* parent, const wxArrayString& files,
                                     const wxArrayString& typeKeys, bool editing,
                                     int mode = wxEDITOR_FIND_BY_NAME);
    virtual bool RunSelection(const wxEditorCommandSelection& selection);
    virtual bool RunCommand(const wxString& file, const wxEditorCommand& command, bool editing,
                            const wxString& extension);
    virtual bool DoRunCommand(const wxString& file, const wxEditorCommand& command, bool editing,
                              const wxString& extension);
    virtual bool RunInternalCommand(const wxString& file, const wxEditorCommand& command, bool editing);
    virtual int ChooseCommand(wxWindow* parent, const wxString& file, const wxString& typeKey, bool editing,
                              wxEditorCommandSelection& selection, int mode = wxEDITOR_FIND_BY_NAME);
    // With two or more candidates, a pop-up menu on the window lets the user pick one.
    virtual int ChooseCommand(wxWindow* parent, const wxArrayString& files, const wxArrayString& typeKeys,
                              bool editing, wxEditorCommandSelection& selection,
                              int mode = wxEDITOR_FIND_BY_NAME);
    virtual bool OnCommandMenu(wxCommandEvent& event);
    virtual void AddFileType(const wxEditorCommands& fileType);
    // Exact name.
    virtual bool RemoveFileType(const wxString& name);
    virtual bool RemoveFileType(size_t index);
    virtual bool SaveFile(const wxString& path) const;
    virtual bool Write(wxOutputStream& stream, wxDataOutputStream& data) const;
    virtual bool LoadFile(const wxString& path);
    // Replaces the table. False when the data ended or broke early; what was read stays.
    virtual bool Read(wxInputStream& stream, wxDataInputStream& data);
    virtual void Clear();
    // A Default command found no program for the file.
    virtual bool ShowNoCommandMessage(const wxString& file) = 0;
    // Asked before a program starts; false stops it without a message.
    virtual bool CanRunCommand(const wxEditorCommand& command, const wxArrayString& arguments,
                               const wxString& file);

    const wxEditorCommandsArray& GetFileTypes() const { return m_fileTypes; }
    size_t GetCount() const { return m_fileTypes.size(); }
    wxEditorCommands* GetFileType(size_t index) const
    {
        return index < m_fileTypes.size() ? m_fileTypes[index].get() : nullptr;
    }
    // By translated name, code unit by code unit.
    void SortFileTypes();
    // The other's file types; the menu state stays.
    void Copy(const wxEditorCommandManager& other);
    void SetMenuIdRange(int first, int last)
    {
        m_firstMenuId = first;
        m_lastMenuId = last;
    }
    int GetFirstMenuId() const { return m_firstMenuId; }
    int GetLastMenuId() const { return m_lastMenuId; }
    wxMenu* GetCommandMenu() const { return m_commandMenu.get(); }

    // The argument list a program command runs: its command line split by the toolkit's quoting
    // rules, then the file as one argument (a file name beginning with "-" made absolute, so that
    // it cannot pass for an option). No shell ever reads it.
    static wxArrayString MakeProgramArguments(const wxString& commandLine, const wxString& file);

protected:
    // Starts the program without waiting; false when it could not be started.
    virtual bool StartProgram(const wxArrayString& arguments);
    // Shows the menu and returns when it closes; tests replace it.
    virtual void PopupCommandMenu(wxWindow* parent, wxMenu* menu);
    void SetChosenEntry(int entry) { m_chosenEntry = entry; }

private:
    bool RunFromList(const wxString& file, const wxString& typeKey, const wxString& title, int mode,
                     bool editing);

    wxEditorCommandsArray m_fileTypes;
    bool m_menuForEditing = false;
    wxArrayString m_menuTypeNames;
    wxArrayString m_menuFiles;
    wxArrayString m_menuTitles;
    std::unique_ptr<wxMenu> m_commandMenu;
    int m_firstMenuId = -1;
    int m_lastMenuId = -1;
    int m_chosenEntry = -1;
};
