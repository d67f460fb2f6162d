#pragma once

// Edits a profile list in place: the profiles in a list box with commands to add, rename, delete,
// reorder, load and save them, and the selected profile's properties in a property editor. What
// the profiles mean is left to the list's hooks and to a derived panel.

#include <wx/panel.h>

#include <functional>

class wxNewProfileData;
class wxButton;
class wxListBox;
class wxMenu;
class wxPropertyEditorCtrl;
class wxPropertyEditorCtrlEvent;
class wxProfileDocument;
class wxProfileDocuments;
class wxTextCtrl;

// The spacer line between the button row and the property editor is left out.
#define wxPROFILE_EDITOR_NO_SPACER 0x0001
// One "more" button with a menu of every command in place of the command buttons.
#define wxPROFILE_EDITOR_COMPACT 0x0002

class wxProfileEditorPanel : public wxPanel
{
public:
    enum
    {
        ID_PROFILE_LIST = 10001,
        ID_MORE = 10002,
        ID_ADD = 10003,
        ID_DELETE = 10004,
        ID_EDIT = 10005,
        ID_LOAD = 10006,
        ID_SAVE = 10007,
        ID_MOVE_UP = 10008,
        ID_MOVE_DOWN = 10009,
        ID_PROPERTY_EDITOR = 10010,
        ID_DESCRIPTION = 10011
    };

    wxProfileEditorPanel() { Init(); }
    wxProfileEditorPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL)
    {
        Init();
        Create(parent, id, pos, size, style);
    }
    ~wxProfileEditorPanel() override;

    void Init();
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // Attaches a list (or none), selecting the given profile, else the first, and the property
    // with that label.
    virtual void SetProfiles(wxProfileDocuments* profiles, wxProfileDocument* select = nullptr,
                             const wxString& propertyLabel = wxEmptyString);
    virtual bool SelectProfile(int row, bool focus);
    virtual bool ShowProfile(wxProfileDocument* profile, bool focus, bool readOnly);
    virtual void RefreshProfileList(wxProfileDocument* select);
    virtual wxString GetProfileLabel(int row) const;
    // Before every change the panel makes to the list.
    virtual void OnBeforeChange() {}
    // After the panel's own commands went into the command menu.
    virtual void AddMenuItems(wxMenu*) {}

    bool TransferDataFromWindow() override;

    void SetListHeight(int pixels);
    void SetUseBitmapMoreButton(bool on) { m_useBitmapMoreButton = on; }

    wxProfileDocuments* GetProfiles() const { return m_profileList; }
    wxProfileDocument* GetCurrentProfile() const { return m_currentProfile; }
    wxListBox* GetProfileListBox() const { return m_listBox; }
    wxPropertyEditorCtrl* GetPropertyEditor() const { return m_propertyEditor; }
    wxTextCtrl* GetDescriptionCtrl() const { return m_description; }
    wxMenu* CreateCommandMenu();

    // Asks for a profile's name and description; false when the user cancelled. Tests put their
    // own answers here; null restores the dialog.
    using NamePrompt = std::function<bool(wxWindow* parent, const wxString& caption, wxString& name,
                                          wxString& description)>;
    static void SetNamePrompt(NamePrompt prompt);
    // Asks how a new profile starts (the new-profile dialog); false when the user cancelled. Tests
    // put their own answers here; null restores the dialog.
    using NewProfilePrompt = std::function<bool(wxWindow* parent, wxNewProfileData& data)>;
    static void SetNewProfilePrompt(NewProfilePrompt prompt);
    // Tells the user why a command was refused; null restores the message box.
    using Message = std::function<void(wxWindow* parent, const wxString& message)>;
    static void SetMessage(Message message);

    // The commands, as the buttons and the menu run them.
    void AddProfile();
    void RenameProfile();
    void DeleteProfile();
    void MoveProfile(int step);
    void LoadProfiles(const wxString& path);
    bool SaveProfiles(const wxString& path);

protected:
    void CreateControls();
    int GetSelectedRow() const;
    bool IsNameUsed(const wxString& name, const wxProfileDocument* except) const;

    void OnIdle(wxIdleEvent& event);
    void OnProfileSelected(wxCommandEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnMore(wxCommandEvent& event);
    void OnPropertySelected(wxPropertyEditorCtrlEvent& event);
    void OnPropertyChanged(wxPropertyEditorCtrlEvent& event);

    wxProfileDocuments* m_profileList;
    wxProfileDocument* m_currentProfile;
    int m_listHeight;
    bool m_useBitmapMoreButton;
    wxListBox* m_listBox;
    wxButton* m_moreButton;
    wxPropertyEditorCtrl* m_propertyEditor;
    wxTextCtrl* m_description;

    wxDECLARE_DYNAMIC_CLASS(wxProfileEditorPanel);
    wxDECLARE_EVENT_TABLE();
};
