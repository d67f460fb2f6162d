#pragma once

// Toolbars whose content the user chooses. A registry (wxToolBarCustomisationInfo) lists the tools,
// separators and controls one named toolbar may show, which of them are shown, and whether the bar
// and its labels are shown; the window that owns the toolbar fills it from the registry in one build
// pass. The manager keeps the registries of one owner and stores the user's choices as Boolean
// configuration values. The toolbar windows know their registry's name and offer "Customise...".

#include "foundation/ArtBitmapSet.h"

#include <wx/aui/auibar.h>
#include <wx/module.h>
#include <wx/toolbar.h>

#include <vector>

class wxConfigBase;
class wxMenu;

// The command a toolbar's "Customise..." sends up the window chain; its string is the registry name.
enum
{
    wxID_CUSTOMISE_TOOLBAR_REQUEST = 815,
    wxID_CUSTOMISE_TOOLBARS = 4831
};

class wxToolBarCustomisationInfoItem : public wxObject
{
public:
    enum
    {
        TypeTool = 1,
        TypeSeparator = 2,
        TypeControl = 3
    };

    wxToolBarCustomisationInfoItem() = default;
    wxToolBarCustomisationInfoItem(const wxToolBarCustomisationInfoItem& item) : wxObject() { Copy(item); }
    wxToolBarCustomisationInfoItem& operator=(const wxToolBarCustomisationInfoItem& item)
    {
        Copy(item);
        return *this;
    }
    void Copy(const wxToolBarCustomisationInfoItem& item);

    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    bool GetEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    ArtBitmapSet& GetBitmaps() { return m_bitmaps; }
    void SetBitmaps(const ArtBitmapSet& bitmaps) { m_bitmaps = bitmaps; }
    const wxBitmap& GetDisabledBitmap() const { return m_disabledBitmap; }
    void SetDisabledBitmap(const wxBitmap& bitmap) { m_disabledBitmap = bitmap; }
    const wxString& GetLabel() const { return m_label; }
    void SetLabel(const wxString& label) { m_label = label; }
    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxString& GetShortHelp() const { return m_shortHelp; }
    void SetShortHelp(const wxString& help) { m_shortHelp = help; }
    const wxString& GetLongHelp() const { return m_longHelp; }
    void SetLongHelp(const wxString& help) { m_longHelp = help; }

private:
    int m_type = TypeTool;
    int m_id = 0;
    int m_kind = 0;
    bool m_enabled = true;
    ArtBitmapSet m_bitmaps;
    wxBitmap m_disabledBitmap;
    wxString m_label;
    wxString m_name;
    wxString m_shortHelp;
    wxString m_longHelp;
};

class wxToolBarCustomisationInfo : public wxObject
{
public:
    explicit wxToolBarCustomisationInfo(const wxString& name = wxString());
    // A copy has the build-pass fields and insertion point of a new registry.
    wxToolBarCustomisationInfo(const wxToolBarCustomisationInfo& info);
    wxToolBarCustomisationInfo& operator=(const wxToolBarCustomisationInfo& info);
    ~wxToolBarCustomisationInfo() override;

    void Init();
    void Copy(const wxToolBarCustomisationInfo& info);

    // Registration; each returns the new item, owned by the registry. An empty short help becomes the
    // translated name.
    wxToolBarCustomisationInfoItem* AddItem(int id, const wxString& name, const wxString& label,
                                            const ArtBitmapSet& bitmaps, const wxBitmap& disabledBitmap,
                                            int kind, const wxString& shortHelp, const wxString& longHelp,
                                            int type);
    wxToolBarCustomisationInfoItem* AddTool(int id, const wxString& name, const wxString& label,
                                            const ArtBitmapSet& bitmaps,
                                            const wxString& shortHelp = wxString(),
                                            const wxString& longHelp = wxString());
    wxToolBarCustomisationInfoItem* AddCheckTool(int id, const wxString& name, const wxString& label,
                                                 const ArtBitmapSet& bitmaps,
                                                 const wxString& shortHelp = wxString(),
                                                 const wxString& longHelp = wxString());
    wxToolBarCustomisationInfoItem* AddRadioTool(int id, const wxString& name, const wxString& label,
                                                 const ArtBitmapSet& bitmaps,
                                                 const wxString& shortHelp = wxString(),
                                                 const wxString& longHelp = wxString());
    wxToolBarCustomisationInfoItem* AddControl(int id, const wxString& name,
                                               const wxString& shortHelp = wxString(),
                                               const wxString& longHelp = wxString());
    wxToolBarCustomisationInfoItem* AddSeparator();
    void Clear();

    // -1 appends; an index inserts the following run of additions after that item, in order.
    int GetInsertionPoint() const { return m_insertionPoint; }
    void SetInsertionPoint(int point) { m_insertionPoint = point; }

    size_t GetCount() const { return m_items.size(); }
    wxToolBarCustomisationInfoItem* GetItem(size_t index) const { return m_items[index]; }
    wxToolBarCustomisationInfoItem* FindItem(const wxString& name) const;
    wxToolBarCustomisationInfoItem* FindItemById(int id) const;
    int FindItemIndexById(int id) const;
    int GetEnabledCount() const;

    const wxString& GetName() const { return m_name; }
    bool GetEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool GetLabelsAllowed() const { return m_labelsAllowed; }
    void SetLabelsAllowed(bool allowed) { m_labelsAllowed = allowed; }
    bool GetUsingLabels() const { return m_usingLabels; }
    void SetUsingLabels(bool use) { m_usingLabels = use; }

    // One build pass: SetToolBar, then while Next: add the current tool, or make the current control's
    // window and add it. Hidden items are skipped; separators collapse so that the bar never begins
    // or ends with one and never shows two in a row.
    bool SetToolBar(wxToolBar* toolBar);
    bool Next();
    wxToolBarCustomisationInfoItem* GetCurrentItem() const;
    bool IsCurrentTool() const;
    bool IsCurrentControl() const;
    // False without a toolbar, or when the item has no bitmap for the toolbar's size (the tool is then
    // missing, a pending separator already added).
    bool AddCurrentToolToToolBar();
    bool AddControlToToolBar(wxControl* control);
    // The bitmap size for a toolbar asked to show icons of the requested size.
    wxSize GetBestBitmapSize(const wxSize& size, wxWindow* window = nullptr);

    bool SaveConfig(const wxString& path, wxConfigBase& config) const;
    bool LoadConfig(const wxString& path, wxConfigBase& config);

private:
    // Adds a pending separator when something was added before, and counts the addition.
    void AddPendingSeparator();
    wxToolBarCustomisationInfoItem* Insert(wxToolBarCustomisationInfoItem* item);

    wxString m_name;
    std::vector<wxToolBarCustomisationInfoItem*> m_items;
    bool m_enabled = true;
    bool m_labelsAllowed = false;
    bool m_usingLabels = false;
    int m_insertionPoint = -1;
    int m_currentIndex = -1;
    bool m_separatorPending = false;
    int m_addedCount = 0;
    wxToolBar* m_toolBar = nullptr;
    wxAuiToolBar* m_auiToolBar = nullptr;
};

class wxToolBarCustomisationManager : public wxObject
{
public:
    wxToolBarCustomisationManager() = default;
    wxToolBarCustomisationManager(const wxToolBarCustomisationManager&) = delete;
    wxToolBarCustomisationManager& operator=(const wxToolBarCustomisationManager&) = delete;
    ~wxToolBarCustomisationManager() override;

    // Takes ownership.
    void AddInfo(wxToolBarCustomisationInfo* info);
    wxToolBarCustomisationInfo* FindInfo(const wxString& name) const;
    int FindInfoIndex(const wxString& name) const;
    wxToolBarCustomisationInfo* GetInfo(size_t index) const { return m_infos[index]; }
    size_t GetCount() const { return m_infos.size(); }
    void Clear();

    // Each registry under path + "/" + its name.
    bool SaveConfig(const wxString& path, wxConfigBase& config) const;
    bool LoadConfig(const wxString& path, wxConfigBase& config);

private:
    std::vector<wxToolBarCustomisationInfo*> m_infos;
};

class wxCustomisableToolBar : public wxToolBar
{
public:
    wxCustomisableToolBar(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = wxTB_HORIZONTAL | wxNO_BORDER);
    ~wxCustomisableToolBar() override;

    void Init();
    void SetCustomisationName(const wxString& name) { m_customisationName = name; }
    const wxString& GetCustomisationName() const { return m_customisationName; }
    // Every width set explicitly becomes the parent's client width.
    void SetFitToParentWidth(bool fit) { m_fitToParentWidth = fit; }
    bool GetFitToParentWidth() const { return m_fitToParentWidth; }

    bool Realize() override;
    // What every tool needs, laid out in one row.
    virtual wxSize GetFullSize();

    static void DeleteSharedMenu();
    static int GetContextMenuId();

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags = wxSIZE_AUTO) override;
    void OnRightDown(wxMouseEvent& event);
    // GTK gives a right click on a tool to the tool, not to the bar.
    void OnToolRightClick(wxCommandEvent& event);
    void OnCustomise(wxCommandEvent& event);

private:
    wxString m_customisationName;
    bool m_fitToParentWidth = false;

    wxDECLARE_CLASS(wxCustomisableToolBar);
    wxDECLARE_EVENT_TABLE();
};

class wxCustomisableAuiToolBar : public wxAuiToolBar
{
public:
    wxCustomisableAuiToolBar(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize, long style = wxAUI_TB_DEFAULT_STYLE);
    ~wxCustomisableAuiToolBar() override;

    void Init();
    void SetCustomisationName(const wxString& name) { m_customisationName = name; }
    const wxString& GetCustomisationName() const { return m_customisationName; }
    virtual wxSize GetFullSize();

    static void DeleteSharedMenu();
    static int GetContextMenuId();

protected:
    void OnRightClick(wxAuiToolBarEvent& event);
    void OnCustomise(wxCommandEvent& event);

private:
    wxString m_customisationName;

    wxDECLARE_CLASS(wxCustomisableAuiToolBar);
    wxDECLARE_EVENT_TABLE();
};

// Frees the toolbars' shared context menus when the toolkit shuts down.
class wxCustomisableToolBarModule : public wxModule
{
public:
    bool OnInit() override { return true; }
    void OnExit() override;

private:
    wxDECLARE_DYNAMIC_CLASS(wxCustomisableToolBarModule);
};
