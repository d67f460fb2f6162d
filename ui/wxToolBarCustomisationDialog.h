#pragma once

// The dialog in which the user picks one customisable toolbar, shows or hides it, switches its
// labels where the toolbar allows them and ticks which of its tools appear. Every click changes the
// live registry at once; the dialog records which registries changed and how, so that the opener
// rebuilds, shows or hides exactly the toolbars concerned after it closes.

#include <wx/dialog.h>
#include <wx/htmllbox.h>

#include <vector>

class wxCheckBox;
class wxChoice;
class wxToolBarCustomisationInfo;
class wxToolBarCustomisationManager;

enum
{
    wxID_TOOLBAR_CUSTOMISATION_DIALOG = 10011,
    wxID_TOOLBAR_CUSTOMISATION_SHOW_TOOLBAR = 10000,
    wxID_TOOLBAR_CUSTOMISATION_SHOW_LABELS = 10001,
    wxID_TOOLBAR_CUSTOMISATION_CHOICE = 10012,
    wxID_TOOLBAR_CUSTOMISATION_TOOLS = 10013
};

// One registry's items as rows: a tick box, the tool's icon and its translated name. A click in the
// tick column turns the tool on or off in the registry.
class wxToolCheckListBox : public wxHtmlListBox
{
public:
    wxToolCheckListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0);
    ~wxToolCheckListBox() override;

    void SetInfo(wxToolBarCustomisationInfo* info);
    wxToolBarCustomisationInfo* GetInfo() const { return m_info; }
    void RefreshItems();
    wxSize GetIconCellSize() const { return wxSize(m_iconWidth, m_iconHeight); }
    // The in-memory file name of an item's picture: its name with spaces as underscores.
    static wxString GetImageName(const wxString& itemName);
    // Turns the item in that row on or off, as a click in its tick box does; false for a
    // separator, a row outside the list or no registry.
    bool ToggleRow(int row);

protected:
    wxString OnGetItem(size_t n) const override;
    wxColour GetSelectedTextBgColour(const wxColour& colour) const override;
    void OnLeftDown(wxMouseEvent& event);

private:
    void CreateToolImages();
    void RemoveToolImages();

    wxToolBarCustomisationInfo* m_info = nullptr;
    wxArrayString m_imageNames;
    int m_iconWidth = 0;
    int m_iconHeight = 0;

    wxDECLARE_CLASS(wxToolCheckListBox);
};

class wxToolBarCustomisationDialog : public wxDialog
{
public:
    wxToolBarCustomisationDialog() { Init(); }
    wxToolBarCustomisationDialog(wxToolBarCustomisationManager* manager, wxWindow* parent,
                                 wxWindowID id = wxID_TOOLBAR_CUSTOMISATION_DIALOG,
                                 const wxString& caption = _("Customise Toolbars"),
                                 const wxPoint& pos = wxDefaultPosition,
                                 const wxSize& size = wxSize(400, 300),
                                 long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                                              wxTAB_TRAVERSAL);

    void Init();
    bool Create(wxToolBarCustomisationManager* manager, wxWindow* parent,
                wxWindowID id = wxID_TOOLBAR_CUSTOMISATION_DIALOG,
                const wxString& caption = _("Customise Toolbars"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    void CreateControls();

    // The registry selected when the dialog opens; set before Create.
    void SetInitialToolBarName(const wxString& name) { m_initialName = name; }
    void SelectToolBar(int index);

    wxArrayString GetChangedToolBars() const;
    bool IsToolBarChanged(const wxString& name) const;
    bool ToolBarShownChanged(const wxString& name) const;
    bool ToolBarLabelsChanged(const wxString& name) const;
    bool ToolBarToolsChanged(const wxString& name) const;
    bool IsToolBarChanged(int index) const;
    bool ToolBarShownChanged(int index) const;
    bool ToolBarLabelsChanged(int index) const;
    bool ToolBarToolsChanged(int index) const;

    wxChoice* GetToolBarChoice() const { return m_toolBarChoice; }
    wxCheckBox* GetShowToolBarBox() const { return m_showToolBar; }
    wxCheckBox* GetShowLabelsBox() const { return m_showLabels; }
    wxToolCheckListBox* GetToolList() const { return m_toolList; }

protected:
    void OnToolToggled(wxCommandEvent& event);
    void OnToolBarSelected(wxCommandEvent& event);
    void OnShowToolBar(wxCommandEvent& event);
    void OnShowLabels(wxCommandEvent& event);
    void OnUpdateShowLabels(wxUpdateUIEvent& event);

private:
    wxToolBarCustomisationInfo* GetSelectedInfo(int* index = nullptr) const;
    int IndexOf(const wxString& name) const;
    static void AddIndex(std::vector<int>& list, int index);

    wxToolBarCustomisationManager* m_manager = nullptr;
    wxString m_initialName;
    wxChoice* m_toolBarChoice = nullptr;
    wxCheckBox* m_showToolBar = nullptr;
    wxCheckBox* m_showLabels = nullptr;
    wxToolCheckListBox* m_toolList = nullptr;
    std::vector<int> m_changed;
    std::vector<int> m_shownChanged;
    std::vector<int> m_labelsChanged;
    std::vector<int> m_toolsChanged;

    wxDECLARE_DYNAMIC_CLASS(wxToolBarCustomisationDialog);
    wxDECLARE_EVENT_TABLE();
};
