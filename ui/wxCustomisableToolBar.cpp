/*
 * Keeps a list of tools, controls and separators for each toolbar, fills a wxToolBar or
 * wxAuiToolBar with the enabled ones, and stores the choices in a configuration object. A fill
 * starts with the toolbar being set; then Next() moves to each enabled item and the caller adds it
 * as a tool or supplies the control for it. The manager owns the lists and gives each one its own
 * configuration path. The two toolbar windows offer a shared context menu on a right click and
 * turn its command into a request event carrying the toolbar's customisation name. The module
 * deletes the menus at shut-down.
 */
#include "ui/wxCustomisableToolBar.h"

#include "foundation/DisplayScaling.h"

#include <wx/config.h>
#include <wx/intl.h>
#include <wx/menu.h>

namespace {

const int kContextMenuId = 30501;

// Each toolbar class pops up one menu of its own, made on first use and kept until shut-down.
struct SharedMenu
{
    wxMenu* menu = nullptr;
    int id = -1;

    // Gives the id without needing the menu: each toolbar binds its handler when it is created,
    // while the menu is made only at the first right click.
    int Id()
    {
        if (id == -1)
            id = kContextMenuId;
        return id;
    }
    void Popup(wxWindow* toolBar)
    {
        if (!menu) {
            menu = new wxMenu;
            menu->Append(Id(), _("Customise..."), wxString(), wxITEM_NORMAL);
        }
        // PopupMenu() expects client coordinates, while the mouse position is in screen
        // coordinates. It does not take over the menu, which therefore stays valid for the next
        // toolbar.
        toolBar->PopupMenu(menu, toolBar->ScreenToClient(wxGetMousePosition()));
    }
    // The menu may have last been shown by a toolbar that is going away.
    void Forget(wxWindow* toolBar)
    {
        // Only a link to this very toolbar is cut; the menu may by now belong to another toolbar
        // that is still alive.
        if (menu && menu->GetInvokingWindow() == toolBar)
            menu->SetInvokingWindow(nullptr);
    }
    void Delete()
    {
        delete menu;
        // With the pointer null a second call deletes nothing, and a later Popup() builds the menu
        // again.
        menu = nullptr;
    }
};

SharedMenu s_toolBarMenu;
SharedMenu s_auiToolBarMenu;

// An empty path returns the key alone. A leading slash would make wxConfig take it as an absolute
// path and ignore the current group.
wxString KeyPath(const wxString& path, const wxString& key)
{
    return path.empty() ? key : path + wxT("/") + key;
}

// Handled before this returns. As a command event it climbs from the toolbar to its parents until
// one handles it, so a frame can catch the requests of its toolbars and tell them apart by the
// string.
void SendCustomisationRequest(wxWindow* toolBar, const wxString& name)
{
    wxCommandEvent request(wxEVT_MENU, wxID_CUSTOMISE_TOOLBAR_REQUEST);
    request.SetString(name);
    request.SetEventObject(toolBar);
    toolBar->GetEventHandler()->ProcessEvent(request);
}

} // namespace

// ---- Items.

void wxToolBarCustomisationInfoItem::Copy(const wxToolBarCustomisationInfoItem& item)
{
    if (&item == this)
        return;
    m_type = item.m_type;
    m_id = item.m_id;
    m_kind = item.m_kind;
    m_enabled = item.m_enabled;
    m_bitmaps = item.m_bitmaps;
    m_disabledBitmap = item.m_disabledBitmap;
    m_label = item.m_label;
    m_name = item.m_name;
    m_shortHelp = item.m_shortHelp;
    m_longHelp = item.m_longHelp;
}

// ---- Registries.

wxToolBarCustomisationInfo::wxToolBarCustomisationInfo(const wxString& name) : m_name(name) {}

wxToolBarCustomisationInfo::wxToolBarCustomisationInfo(const wxToolBarCustomisationInfo& info) : wxObject()
{
    // Copy() makes new items, so the two objects never share or delete the same ones.
    Copy(info);
}

wxToolBarCustomisationInfo& wxToolBarCustomisationInfo::operator=(const wxToolBarCustomisationInfo& info)
{
    Copy(info);
    return *this;
}

wxToolBarCustomisationInfo::~wxToolBarCustomisationInfo()
{
    Clear();
}

// Resets the state of a fill, the insertion point and the label and enabled flags. The name and
// the items stay.
void wxToolBarCustomisationInfo::Init()
{
    m_currentIndex = -1;
    m_separatorPending = false;
    m_addedCount = 0;
    m_toolBar = nullptr;
    m_auiToolBar = nullptr;
    m_usingLabels = false;
    m_insertionPoint = -1;
    m_enabled = true;
}

void wxToolBarCustomisationInfo::Copy(const wxToolBarCustomisationInfo& info)
{
    // Without this test Clear() would delete the very items that are about to be copied.
    if (&info == this)
        return;
    // Pointers to the old items are invalid from here on. The toolbars, the fill position and the
    // insertion point are not copied, so a new fill has to begin with setting the toolbar.
    Clear();
    m_name = info.m_name;
    m_enabled = info.m_enabled;
    m_labelsAllowed = info.m_labelsAllowed;
    m_usingLabels = info.m_usingLabels;
    for (const wxToolBarCustomisationInfoItem* item : info.m_items)
        m_items.push_back(new wxToolBarCustomisationInfoItem(*item));
}

// Takes ownership of the item, which Clear() deletes later. An insertion point of -1 appends;
// otherwise it is the index of the item after which the new one goes.
wxToolBarCustomisationInfoItem* wxToolBarCustomisationInfo::Insert(wxToolBarCustomisationInfoItem* item)
{
    const int count = static_cast<int>(m_items.size());
    if (m_insertionPoint == -1) {
        m_items.push_back(item);
        return item;
    }
    if (m_insertionPoint < count - 1)
        m_items.insert(m_items.begin() + m_insertionPoint + 1, item);
    else
        m_items.push_back(item);
    // Moves along with the new item, so that a series of additions keeps its order. With five
    // items and a point of 1, the first goes to index 2 and the next to index 3.
    ++m_insertionPoint;
    return item;
}

wxToolBarCustomisationInfoItem*
wxToolBarCustomisationInfo::AddItem(int id, const wxString& name, const wxString& label,
                                    const ArtBitmapSet& bitmaps, const wxBitmap& disabledBitmap, int kind,
                                    const wxString& shortHelp, const wxString& longHelp, int type)
{
    auto* item = new wxToolBarCustomisationInfoItem;
    item->SetId(id);
    item->SetName(name);
    item->SetLabel(label);
    item->SetBitmaps(bitmaps);
    item->SetDisabledBitmap(disabledBitmap);
    item->SetKind(kind);
    // Without a short help the translated name serves as the tooltip. The name itself is stored
    // untranslated, because lookups and configuration keys depend on it.
    item->SetShortHelp(shortHelp.empty() && !name.empty() ? wxGetTranslation(name) : shortHelp);
    item->SetLongHelp(longHelp);
    item->SetType(type);
    return Insert(item);
}

wxToolBarCustomisationInfoItem* wxToolBarCustomisationInfo::AddTool(int id, const wxString& name,
                                                                    const wxString& label,
                                                                    const ArtBitmapSet& bitmaps,
                                                                    const wxString& shortHelp,
                                                                    const wxString& longHelp)
{
    return AddItem(id, name, label, bitmaps, wxNullBitmap, wxITEM_NORMAL, shortHelp, longHelp,
                   wxToolBarCustomisationInfoItem::TypeTool);
}

wxToolBarCustomisationInfoItem* wxToolBarCustomisationInfo::AddCheckTool(int id, const wxString& name,
                                                                         const wxString& label,
                                                                         const ArtBitmapSet& bitmaps,
                                                                         const wxString& shortHelp,
                                                                         const wxString& longHelp)
{
    return AddItem(id, name, label, bitmaps, wxNullBitmap, wxITEM_CHECK, shortHelp, longHelp,
                   wxToolBarCustomisationInfoItem::TypeTool);
}

wxToolBarCustomisationInfoItem* wxToolBarCustomisationInfo::AddRadioTool(int id, const wxString& name,
                                                                         const wxString& label,
                                                                         const ArtBitmapSet& bitmaps,
                                                                         const wxString& shortHelp,
                                                                         const wxString& longHelp)
{
    return AddItem(id, name, label, bitmaps, wxNullBitmap, wxITEM_RADIO, shortHelp, longHelp,
                   wxToolBarCustomisationInfoItem::TypeTool);
}

wxToolBarCustomisationInfoItem* wxToolBarCustomisationInfo::AddControl(int id, const wxString& name,
                                                                       const wxString& shortHelp,
                                                                       const wxString& longHelp)
{
    // Only the place and the name of the control are recorded. The window itself is handed to
    // AddControlToToolBar() during the fill.
    return AddItem(id, name, wxString(), ArtBitmapSet(), wxNullBitmap, wxITEM_NORMAL, shortHelp, longHelp,
                   wxToolBarCustomisationInfoItem::TypeControl);
}

wxToolBarCustomisationInfoItem* wxToolBarCustomisationInfo::AddSeparator()
{
    auto* item = new wxToolBarCustomisationInfoItem;
    // Separators share this id, so a search for it finds only the first of them.
    item->SetId(-2);
    item->SetType(wxToolBarCustomisationInfoItem::TypeSeparator);
    return Insert(item);
}

// Deletes the items as well as the list, so pointers returned by the Add and Find methods must not
// be used afterwards.
void wxToolBarCustomisationInfo::Clear()
{
    for (wxToolBarCustomisationInfoItem* item : m_items)
        delete item;
    m_items.clear();
}

// Compares the exact name, including case. Of several items with the same name the first one is
// returned.
wxToolBarCustomisationInfoItem* wxToolBarCustomisationInfo::FindItem(const wxString& name) const
{
    for (wxToolBarCustomisationInfoItem* item : m_items)
        if (item->GetName() == name)
            return item;
    return nullptr;
}

wxToolBarCustomisationInfoItem* wxToolBarCustomisationInfo::FindItemById(int id) const
{
    const int index = FindItemIndexById(id);
    return index == -1 ? nullptr : m_items[index];
}

int wxToolBarCustomisationInfo::FindItemIndexById(int id) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->GetId() == id)
            return static_cast<int>(i);
    return -1;
}

// Counts list entries of every type, so a separator whose enabled flag is set is included.
int wxToolBarCustomisationInfo::GetEnabledCount() const
{
    int count = 0;
    for (const wxToolBarCustomisationInfoItem* item : m_items)
        if (item->GetEnabled())
            ++count;
    return count;
}

// Begins a fill. The index stands before the first item, so Next() must be called before the first
// item is added. The wxAuiToolBar pointer is left alone; if both are set, the wxToolBar is used,
// since the adding methods test it first.
bool wxToolBarCustomisationInfo::SetToolBar(wxToolBar* toolBar)
{
    m_currentIndex = -1;
    m_separatorPending = false;
    m_addedCount = 0;
    m_toolBar = toolBar;
    return true;
}

// Moves to the next enabled tool or control and returns false at the end. Separators passed on the
// way are only remembered. Take A (off), separator, separator, B (on), separator, C (off): the
// first call stops at B with a separator pending, the second runs past C and returns false. B gets
// no separator as it is the first item added, and the last one is never drawn because nothing
// follows it.
bool wxToolBarCustomisationInfo::Next()
{
    ++m_currentIndex;
    const int count = static_cast<int>(m_items.size());
    while (m_currentIndex < count) {
        const wxToolBarCustomisationInfoItem* item = m_items[m_currentIndex];
        if (item->GetType() == wxToolBarCustomisationInfoItem::TypeSeparator)
            m_separatorPending = true;
        else if (item->GetEnabled())
            break;
        ++m_currentIndex;
    }
    return m_currentIndex < count;
}

wxToolBarCustomisationInfoItem* wxToolBarCustomisationInfo::GetCurrentItem() const
{
    // Covers the time before the first Next() and after the last one, when the index lies outside
    // the list.
    if (m_currentIndex < 0 || m_currentIndex >= static_cast<int>(m_items.size()))
        return nullptr;
    return m_items[m_currentIndex];
}

bool wxToolBarCustomisationInfo::IsCurrentTool() const
{
    const wxToolBarCustomisationInfoItem* item = GetCurrentItem();
    return item && item->GetType() == wxToolBarCustomisationInfoItem::TypeTool;
}

bool wxToolBarCustomisationInfo::IsCurrentControl() const
{
    const wxToolBarCustomisationInfoItem* item = GetCurrentItem();
    return item && item->GetType() == wxToolBarCustomisationInfoItem::TypeControl;
}

// Draws at most one separator between two added items, however many were passed, and none before
// the first. Callers must have checked that a toolbar is set, since the second branch uses the
// wxAuiToolBar without a test.
void wxToolBarCustomisationInfo::AddPendingSeparator()
{
    if (m_separatorPending && m_addedCount > 0) {
        if (m_toolBar)
            m_toolBar->AddSeparator();
        else
            m_auiToolBar->AddSeparator();
    }
    // Cleared even when nothing was drawn, so a separator ahead of the first item is dropped and
    // does not turn up after it.
    m_separatorPending = false;
    ++m_addedCount;
}

// Adds the item Next() stopped at. The toolbar is not realised here; the caller does that once
// after the whole fill.
bool wxToolBarCustomisationInfo::AddCurrentToolToToolBar()
{
    wxToolBarCustomisationInfoItem* item = GetCurrentItem();
    if ((!m_toolBar && !m_auiToolBar) || !item)
        return false;
    AddPendingSeparator();
    const wxSize size = m_toolBar ? m_toolBar->GetToolBitmapSize() : m_auiToolBar->GetToolBitmapSize();
    ArtBitmapSet& bitmaps = item->GetBitmaps();
    wxBitmap bitmap;
    // A negative width means that the toolbar has no bitmap size set, so the first bitmap decides.
    // Otherwise the set must offer one for the toolbar's size, or the tool is not added.
    if (size.x < 0) {
        if (bitmaps.IsEmpty())
            return false;
        bitmap = bitmaps.GetFirstBitmap();
    } else {
        const int index = bitmaps.IndexForSize(size);
        if (index == -1)
            return false;
        bitmap = bitmaps.GetBitmapAt(static_cast<size_t>(index));
    }
    const auto kind = static_cast<wxItemKind>(item->GetKind());
    // A wxToolBar reports failure with a null tool, which becomes false here; for a wxAuiToolBar
    // the result is not examined.
    if (m_toolBar)
        return m_toolBar->AddTool(item->GetId(), item->GetLabel(), bitmap, item->GetDisabledBitmap(), kind,
                                  item->GetShortHelp(), item->GetLongHelp()) != nullptr;
    m_auiToolBar->AddTool(item->GetId(), item->GetLabel(), bitmap, item->GetDisabledBitmap(), kind,
                          item->GetShortHelp(), item->GetLongHelp(), nullptr);
    return true;
}

// Adds the control given by the caller at the present place in the fill. The current item is not
// consulted, so the caller has to match the two, for instance by the item's id.
bool wxToolBarCustomisationInfo::AddControlToToolBar(wxControl* control)
{
    if (!m_toolBar && !m_auiToolBar)
        return false;
    AddPendingSeparator();
    if (m_toolBar)
        return m_toolBar->AddControl(control) != nullptr;
    m_auiToolBar->AddControl(control, wxString());
    return true;
}

// Scales the wanted size for the display, then lets the first item decide for the whole toolbar.
// The result is the real size of its best bitmap, which may differ from the scaled size. If that
// item yields no valid bitmap, the nearest icon size is used.
wxSize wxToolBarCustomisationInfo::GetBestBitmapSize(const wxSize& size, wxWindow* WXUNUSED(window))
{
    const wxSize scaled = ScaleSizeForDPI(size);
    if (!m_items.empty()) {
        ArtBitmapSet& bitmaps = m_items.front()->GetBitmaps();
        const int index = bitmaps.FindBestIndex(scaled);
        if (index != -1) {
            const wxBitmap bitmap = bitmaps.GetBitmapAt(static_cast<size_t>(index));
            if (bitmap.IsOk())
                return wxSize(bitmap.GetWidth(), bitmap.GetHeight());
        }
    }
    return GetNearestIconSize(scaled);
}

// Each tool or control is stored under its name followed by " Enabled": with the path "Main", a
// tool "Bold" uses the key "Main/Bold Enabled". Names must therefore differ within a toolbar, and
// renaming a tool loses its stored choice.
bool wxToolBarCustomisationInfo::SaveConfig(const wxString& path, wxConfigBase& config) const
{
    config.Write(KeyPath(path, wxT("Enabled")), m_enabled);
    config.Write(KeyPath(path, wxT("UsingLabels")), m_usingLabels);
    for (const wxToolBarCustomisationInfoItem* item : m_items)
        if (item->GetType() != wxToolBarCustomisationInfoItem::TypeSeparator)
            config.Write(KeyPath(path, item->GetName() + wxT(" Enabled")), item->GetEnabled());
    return true;
}

// A missing key leaves the present value, so the items must be registered with their default state
// before this is called. Tools unknown to an older configuration keep that default.
bool wxToolBarCustomisationInfo::LoadConfig(const wxString& path, wxConfigBase& config)
{
    config.Read(KeyPath(path, wxT("Enabled")), &m_enabled);
    config.Read(KeyPath(path, wxT("UsingLabels")), &m_usingLabels);
    for (wxToolBarCustomisationInfoItem* item : m_items) {
        if (item->GetType() == wxToolBarCustomisationInfoItem::TypeSeparator)
            continue;
        bool enabled = item->GetEnabled();
        if (config.Read(KeyPath(path, item->GetName() + wxT(" Enabled")), &enabled))
            item->SetEnabled(enabled);
    }
    return true;
}

// ---- Manager.

wxToolBarCustomisationManager::~wxToolBarCustomisationManager()
{
    Clear();
}

// Takes ownership: the object must come from new, as Clear() deletes it. Names are not compared,
// and of two equal ones the Find methods see only the first.
void wxToolBarCustomisationManager::AddInfo(wxToolBarCustomisationInfo* info)
{
    m_infos.push_back(info);
}

wxToolBarCustomisationInfo* wxToolBarCustomisationManager::FindInfo(const wxString& name) const
{
    const int index = FindInfoIndex(name);
    return index == -1 ? nullptr : m_infos[index];
}

int wxToolBarCustomisationManager::FindInfoIndex(const wxString& name) const
{
    for (size_t i = 0; i < m_infos.size(); ++i)
        if (m_infos[i]->GetName() == name)
            return static_cast<int>(i);
    return -1;
}

// Pointers from FindInfo() are invalid after this, including those used for a fill.
void wxToolBarCustomisationManager::Clear()
{
    for (wxToolBarCustomisationInfo* info : m_infos)
        delete info;
    m_infos.clear();
}

bool wxToolBarCustomisationManager::SaveConfig(const wxString& path, wxConfigBase& config) const
{
    // The toolbar's name becomes a group below the path: "Bars", toolbar "Main" and tool "Bold"
    // give "Bars/Main/Bold Enabled". LoadConfig() builds the same keys, so the two have to change
    // together.
    for (const wxToolBarCustomisationInfo* info : m_infos)
        info->SaveConfig(KeyPath(path, info->GetName()), config);
    return true;
}

bool wxToolBarCustomisationManager::LoadConfig(const wxString& path, wxConfigBase& config)
{
    for (wxToolBarCustomisationInfo* info : m_infos)
        info->LoadConfig(KeyPath(path, info->GetName()), config);
    return true;
}

// ---- Toolbar windows.

wxIMPLEMENT_CLASS(wxCustomisableToolBar, wxToolBar);

// A right click on a tool arrives as a tool event and one on the empty area as a mouse event,
// hence the two entries.
wxBEGIN_EVENT_TABLE(wxCustomisableToolBar, wxToolBar) EVT_RIGHT_DOWN(wxCustomisableToolBar::OnRightDown)
    EVT_TOOL_RCLICKED(wxID_ANY, wxCustomisableToolBar::OnToolRightClick) wxEND_EVENT_TABLE()

        wxCustomisableToolBar::wxCustomisableToolBar(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                     const wxSize& size, long style)
{
    // Must come before Create(): setting the size during creation may already call DoSetSize(),
    // which reads m_fitToParentWidth.
    Init();
    Create(parent, id, pos, size, style, wxToolBarNameStr);
}

wxCustomisableToolBar::~wxCustomisableToolBar()
{
    // The shared menu outlives this window and must not keep a pointer to it.
    s_toolBarMenu.Forget(this);
    // The arguments have to match those of Bind() in Init(), or the handler is not found.
    Unbind(wxEVT_MENU, &wxCustomisableToolBar::OnCustomise, this, s_toolBarMenu.Id());
}

void wxCustomisableToolBar::Init()
{
    m_customisationName.clear();
    m_fitToParentWidth = false;
    Bind(wxEVT_MENU, &wxCustomisableToolBar::OnCustomise, this, s_toolBarMenu.Id());
}

bool wxCustomisableToolBar::Realize()
{
    wxToolBar::Realize();
    // The tools may have changed, so the cached best size is dropped and the next layout measures
    // again.
    InvalidateBestSize();
    return true;
}

// Estimates the width that shows all tools in one row; the height is simply the present one. Three
// tools with 24-pixel bitmaps and one separator give 4 + 3 * 31 + 8 = 105.
wxSize wxCustomisableToolBar::GetFullSize()
{
    int width = 4;
    for (size_t i = 0; i < GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = GetToolByPos(static_cast<int>(i));
        if (tool->IsSeparator())
            width += 8;
        else if (tool->IsControl())
            width += tool->GetControl()->GetSize().x + 2;
        else
            width += GetToolBitmapSize().x + 7;
    }
    return wxSize(width, GetSize().y);
}

void wxCustomisableToolBar::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    // Any given width is replaced by the parent's client width: 300 asked for in a parent 800 wide
    // becomes 800. A width of -1 means "not specified" and is passed on as it is.
    if (m_fitToParentWidth && width != -1 && GetParent())
        width = GetParent()->GetClientSize().x;
    wxToolBar::DoSetSize(x, y, width, height, sizeFlags);
}

void wxCustomisableToolBar::OnRightDown(wxMouseEvent& WXUNUSED(event))
{
    // A toolbar without a customisation name offers no menu, since the request could not say which
    // toolbar is meant.
    if (m_customisationName.empty())
        return;
    s_toolBarMenu.Popup(this);
}

void wxCustomisableToolBar::OnToolRightClick(wxCommandEvent& event)
{
    if (m_customisationName.empty()) {
        // Lets the event travel on, so that a parent can still handle right clicks on the tools of
        // such a toolbar.
        event.Skip();
        return;
    }
    s_toolBarMenu.Popup(this);
}

// Runs on the toolbar that showed the menu, so the name sent is the right one although the menu is
// shared.
void wxCustomisableToolBar::OnCustomise(wxCommandEvent& WXUNUSED(event))
{
    SendCustomisationRequest(this, m_customisationName);
}

void wxCustomisableToolBar::DeleteSharedMenu()
{
    s_toolBarMenu.Delete();
}

int wxCustomisableToolBar::GetContextMenuId()
{
    return s_toolBarMenu.Id();
}

wxIMPLEMENT_CLASS(wxCustomisableAuiToolBar, wxAuiToolBar);

wxBEGIN_EVENT_TABLE(wxCustomisableAuiToolBar, wxAuiToolBar)
    EVT_AUITOOLBAR_RIGHT_CLICK(wxID_ANY, wxCustomisableAuiToolBar::OnRightClick) wxEND_EVENT_TABLE()

        wxCustomisableAuiToolBar::wxCustomisableAuiToolBar(wxWindow* parent, wxWindowID id,
                                                           const wxPoint& pos, const wxSize& size, long style)
    : wxAuiToolBar(parent, id, pos, size, style)
{
    // The base constructor has already created the window by now, so unlike in
    // wxCustomisableToolBar this can only follow it.
    Init();
}

wxCustomisableAuiToolBar::~wxCustomisableAuiToolBar()
{
    // As with the other toolbar class, the menu lives on and must forget this window.
    s_auiToolBarMenu.Forget(this);
    Unbind(wxEVT_MENU, &wxCustomisableAuiToolBar::OnCustomise, this, s_auiToolBarMenu.Id());
}

void wxCustomisableAuiToolBar::Init()
{
    m_customisationName.clear();
    Bind(wxEVT_MENU, &wxCustomisableAuiToolBar::OnCustomise, this, s_auiToolBarMenu.Id());
}

wxSize wxCustomisableAuiToolBar::GetFullSize()
{
    // The tools are not added up here: the answer is the minimum size held at the time of the
    // call.
    return GetMinSize();
}

void wxCustomisableAuiToolBar::OnRightClick(wxAuiToolBarEvent& WXUNUSED(event))
{
    if (m_customisationName.empty())
        return;
    s_auiToolBarMenu.Popup(this);
}

void wxCustomisableAuiToolBar::OnCustomise(wxCommandEvent& WXUNUSED(event))
{
    SendCustomisationRequest(this, m_customisationName);
}

void wxCustomisableAuiToolBar::DeleteSharedMenu()
{
    s_auiToolBarMenu.Delete();
}

int wxCustomisableAuiToolBar::GetContextMenuId()
{
    return s_auiToolBarMenu.Id();
}

wxIMPLEMENT_DYNAMIC_CLASS(wxCustomisableToolBarModule, wxModule);

// wxWidgets calls this for each module at shut-down. The static menu holders have no destructor,
// so the menus are deleted here, while the library is still initialised.
void wxCustomisableToolBarModule::OnExit()
{
    wxCustomisableToolBar::DeleteSharedMenu();
    wxCustomisableAuiToolBar::DeleteSharedMenu();
}
