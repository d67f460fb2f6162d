/*
 * Lets the user choose a toolbar, show or hide it and its labels, and tick the tools it holds. The
 * list draws each tool as a row of HTML whose pictures come from wxWidgets' memory file system,
 * and writes ticks straight into the toolbar's info. The dialog writes the two check boxes the
 * same way and notes the index of each toolbar touched, by kind of change. Callers then ask by
 * index or name what changed. Positions in the choice control equal indexes in the manager, and
 * the dialog relies on this throughout.
 */
#include "ui/wxToolBarCustomisationDialog.h"

#include "foundation/ArtBitmapSet.h"
#include "foundation/DisplayScaling.h"
#include "ui/TickBoxPictures.h"
#include "ui/wxCustomisableToolBar.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/log.h>
#include <wx/rawbmp.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

// OnGetItem and the destructor spell these names out again, so a change here must be made there
// too.
const wxChar* const CheckedName = wxT("checked.png");
const wxChar* const UncheckedName = wxT("unchecked.png");
// Clicks left of this belong to the tick box.
const int TickColumnWidth = 25;

} // namespace

wxIMPLEMENT_CLASS(wxToolCheckListBox, wxHtmlListBox);

wxToolCheckListBox::wxToolCheckListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                       const wxSize& size, long style)
{
    if ((style & wxBORDER_MASK) == 0)
        style |= wxBORDER_THEME;
    wxHtmlListBox::Create(parent, id, pos, size, style, wxT("htmlListBox"));
    // The pictures are added to the memory file system below, so it has to be set up first.
    EnsureMemoryFileSystem();
    wxBitmap checked;
    wxBitmap unchecked;
    GetTickBoxPictures(checked, unchecked);
    // The memory file system refuses a name it already holds, so an earlier entry must go before
    // AddFile.
    RemoveMemoryFileQuietly(CheckedName);
    RemoveMemoryFileQuietly(UncheckedName);
    wxMemoryFSHandler::AddFile(CheckedName, checked, wxBITMAP_TYPE_PNG);
    wxMemoryFSHandler::AddFile(UncheckedName, unchecked, wxBITMAP_TYPE_PNG);
    SetSelectionBackground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    Bind(wxEVT_LEFT_DOWN, &wxToolCheckListBox::OnLeftDown, this);
}

wxToolCheckListBox::~wxToolCheckListBox()
{
    // Memory files belong to the whole program and outlive the window unless they are removed by
    // name.
    for (const wxChar* name :
         {wxT("checked.png"), wxT("unchecked.png"), wxT("checked@2x.png"), wxT("unchecked@2x.png")})
        RemoveMemoryFileQuietly(name);
    RemoveToolImages();
}

// Makes the key under which a tool's picture is stored and later looked up: "Align Left" becomes
// "Align_Left.png". CreateToolImages and OnGetItem must both pass the untranslated name, or the
// picture is not found.
wxString wxToolCheckListBox::GetImageName(const wxString& itemName)
{
    wxString name(itemName);
    name.Replace(wxT(" "), wxT("_"));
    return name + wxT(".png");
}

void wxToolCheckListBox::SetInfo(wxToolBarCustomisationInfo* info)
{
    // The old pictures go before the new info is taken on, so that pictures of the previous
    // toolbar do not linger. A null info leaves an empty list.
    RemoveToolImages();
    m_info = info;
    if (m_info)
        CreateToolImages();
    RefreshItems();
}

void wxToolCheckListBox::RefreshItems()
{
    SetItemCount(m_info ? m_info->GetCount() : 0);
    // The count may stay the same while the rows differ, so all of them are drawn anew.
    RefreshAll();
}

// Only names recorded by CreateToolImages are removed; the tick pictures stay.
void wxToolCheckListBox::RemoveToolImages()
{
    for (const wxString& name : m_imageNames)
        RemoveMemoryFileQuietly(name);
    m_imageNames.Clear();
}

// Requires m_info to be set. Stores a picture for each tool that has one and finds the size of the
// icon column.
void wxToolCheckListBox::CreateToolImages()
{
    // Start again from the least size, so that large icons of the previous toolbar do not widen
    // this one. A bitmap 48 wide raises the column to 48 for all rows.
    m_iconWidth = 32;
    m_iconHeight = 32;
    for (size_t i = 0; i < m_info->GetCount(); ++i) {
        wxToolBarCustomisationInfoItem* item = m_info->GetItem(i);
        if (item->GetBitmaps().IsEmpty())
            continue;
        const wxBitmap bitmap = item->GetBitmaps().GetBitmap(ScaleSizeForDPI(wxSize(16, 16)));
        if (!bitmap.IsOk())
            continue;
        const wxString name = GetImageName(item->GetName());
        // Two tools with the same name share one entry: the later picture replaces the earlier,
        // and the test below records the name once.
        RemoveMemoryFileQuietly(name);
        wxMemoryFSHandler::AddFile(name, bitmap, wxBITMAP_TYPE_PNG);
        if (m_imageNames.Index(name) == wxNOT_FOUND)
            m_imageNames.Add(name);
        m_iconWidth = std::max(m_iconWidth, bitmap.GetWidth());
        m_iconHeight = std::max(m_iconHeight, bitmap.GetHeight());
    }
}

// Builds a row's HTML from the current state of the item, so a changed tick appears once the row
// is asked for again.
wxString wxToolCheckListBox::OnGetItem(size_t n) const
{
    wxString html = wxT("<html><head><meta charset=\"UTF-8\"></head><body><p>");
    html +=
        wxString::Format(wxT("<font color=\"%s\">"),
                         wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT).GetAsString(wxC2S_HTML_SYNTAX));
    if (!m_info) {
        html += wxString::Format(wxT("<b>Item %d</b>"), static_cast<int>(n));
    } else if (n < m_info->GetCount()) {
        wxToolBarCustomisationInfoItem* item = m_info->GetItem(n);
        if (item->GetType() == wxToolBarCustomisationInfoItem::TypeSeparator) {
            html += wxT("<hr>");
        } else {
            // Only the text shown is translated; the picture's name is made from the original name
            // below.
            const wxString text = wxGetTranslation(item->GetName());
            const wxString tick = item->GetEnabled() ? wxT("<img src=\"memory:checked.png\">")
                                                     : wxT("<img src=\"memory:unchecked.png\">");
            const wxString imageName = GetImageName(item->GetName());
            wxString icon;
            // A tool without a stored picture gets an empty cell instead of a link to nothing. The
            // cell keeps its width, so the texts still line up.
            if (m_imageNames.Index(imageName) != wxNOT_FOUND)
                icon = wxString::Format(wxT("<img src=\"memory:%s\">"), imageName);
            html += wxString::Format(wxT("<table border=0><tr><td valign=center width=%d height=%d>%s</td>"
                                         "<td valign=center width=%d height=%d>%s</td>"
                                         "<td valign=center>%s</td></tr></table>"),
                                     ScaleForDPI(16), ScaleForDPI(32), tick, m_iconWidth, m_iconHeight, icon,
                                     text);
        }
    }
    html += wxT("</font></p></body></html>");
    return html;
}

// The text's own background is ignored so that it blends with the selection bar.
wxColour wxToolCheckListBox::GetSelectedTextBgColour(const wxColour&) const
{
    return GetSelectionBackground();
}

// Returns false and changes nothing for a row out of range, a separator, or a list without info.
bool wxToolCheckListBox::ToggleRow(int row)
{
    if (!m_info || row < 0 || row >= static_cast<int>(m_info->GetCount()))
        return false;
    wxToolBarCustomisationInfoItem* item = m_info->GetItem(row);
    if (item->GetType() == wxToolBarCustomisationInfoItem::TypeSeparator)
        return false;
    // The item changes before the event is sent, so a handler already sees the new state. The
    // event's integer is the row.
    item->SetEnabled(!item->GetEnabled());
    RefreshAll();
    wxCommandEvent toggled(wxEVT_CHECKLISTBOX, GetId());
    toggled.SetEventObject(this);
    toggled.SetInt(row);
    GetEventHandler()->ProcessEvent(toggled);
    return true;
}

void wxToolCheckListBox::OnLeftDown(wxMouseEvent& event)
{
    const int row = VirtualHitTest(event.GetPosition().y);
    // A click at x 10 flips the tick, while one at x 40 only selects the row. Below the last row
    // there is no hit.
    if (row != wxNOT_FOUND && event.GetPosition().x < TickColumnWidth)
        ToggleRow(row);
    // The list box itself still needs the click to move the selection.
    event.Skip();
}

wxIMPLEMENT_DYNAMIC_CLASS(wxToolBarCustomisationDialog, wxDialog);

// EVT_CHECKLISTBOX takes events from any id; they are sent by ToggleRow and reach the dialog as
// its parent.
wxBEGIN_EVENT_TABLE(wxToolBarCustomisationDialog,
                    wxDialog) EVT_CHECKLISTBOX(wxID_ANY, wxToolBarCustomisationDialog::OnToolToggled)
    EVT_CHOICE(wxID_TOOLBAR_CUSTOMISATION_CHOICE, wxToolBarCustomisationDialog::OnToolBarSelected)
        EVT_CHECKBOX(wxID_TOOLBAR_CUSTOMISATION_SHOW_TOOLBAR, wxToolBarCustomisationDialog::OnShowToolBar)
            EVT_CHECKBOX(wxID_TOOLBAR_CUSTOMISATION_SHOW_LABELS, wxToolBarCustomisationDialog::OnShowLabels)
                EVT_UPDATE_UI(wxID_TOOLBAR_CUSTOMISATION_SHOW_LABELS,
                              wxToolBarCustomisationDialog::OnUpdateShowLabels) wxEND_EVENT_TABLE()

                    wxToolBarCustomisationDialog::wxToolBarCustomisationDialog(
                        wxToolBarCustomisationManager* manager, wxWindow* parent, wxWindowID id,
                        const wxString& caption, const wxPoint& pos, const wxSize& size, long style)
{
    // The pointers must be null before Create, since GetSelectedInfo tests them to tell whether
    // the controls exist.
    Init();
    Create(manager, parent, id, caption, pos, size, style);
}

void wxToolBarCustomisationDialog::Init()
{
    m_manager = nullptr;
    m_toolBarChoice = nullptr;
    m_showToolBar = nullptr;
    m_showLabels = nullptr;
    m_toolList = nullptr;
}

bool wxToolBarCustomisationDialog::Create(wxToolBarCustomisationManager* manager, wxWindow* parent,
                                          wxWindowID id, const wxString& caption, const wxPoint& pos,
                                          const wxSize& size, long style)
{
    // Set before CreateControls, which fills the choice from the manager.
    m_manager = manager;
    // The context help style takes effect only if it is set before the window is created.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxT("dialog")))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void wxToolBarCustomisationDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;

    auto* choiceRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(choiceRow, 0, wxEXPAND | wxALL, border);
    choiceRow->Add(new wxStaticText(this, wxID_STATIC, _("&Toolbar:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                   border);
    m_toolBarChoice = new wxChoice(this, wxID_TOOLBAR_CUSTOMISATION_CHOICE, wxDefaultPosition,
                                   ConvertDialogToPixels(wxSize(200, -1)));
    choiceRow->Add(m_toolBarChoice, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    top->AddSpacer(border);

    auto* boxRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(boxRow, 0, wxEXPAND | wxALL, border);
    m_showToolBar = new wxCheckBox(this, wxID_TOOLBAR_CUSTOMISATION_SHOW_TOOLBAR, _("&Show this toolbar"));
    m_showToolBar->SetValue(false);
    boxRow->Add(m_showToolBar, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_showLabels = new wxCheckBox(this, wxID_TOOLBAR_CUSTOMISATION_SHOW_LABELS, _("Show &labels"));
    m_showLabels->SetValue(false);
    boxRow->Add(m_showLabels, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    top->AddSpacer(border);

    top->Add(new wxStaticText(this, wxID_STATIC, _("T&ools:")), 0, wxALL, border);
    m_toolList = new wxToolCheckListBox(this, wxID_TOOLBAR_CUSTOMISATION_TOOLS, wxDefaultPosition,
                                        ConvertDialogToPixels(wxSize(67, 135)));
    top->Add(m_toolList, 1, wxEXPAND | wxALL, border);
    top->AddSpacer(border);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttonRow, 0, wxEXPAND | wxALL, border);
    buttonRow->AddStretchSpacer();
    // The button has the OK id, so the standard dialog handling closes the dialog. There is no
    // button to cancel, as changes are written to the info when they are made.
    auto* close = new wxButton(this, wxID_OK, _("Close"));
    close->SetDefault();
    buttonRow->Add(close, 0, wxALL, border);

    // Without a manager the controls exist but stay empty, and the handlers find no selected info.
    if (!m_manager)
        return;
    // Appended in the manager's order and not sorted, so that a position in the choice can be used
    // as a manager index.
    for (size_t i = 0; i < m_manager->GetCount(); ++i)
        m_toolBarChoice->Append(wxGetTranslation(m_manager->GetInfo(i)->GetName()));
    if (m_toolBarChoice->IsEmpty())
        return;
    // An empty or unknown initial name falls back to the first toolbar. The name is read during
    // Create, so it must be set before then to count.
    int index = 0;
    if (!m_initialName.empty()) {
        const int found = m_manager->FindInfoIndex(m_initialName);
        if (found != wxNOT_FOUND)
            index = found;
    }
    m_toolBarChoice->SetSelection(index);
    // SetSelection sends no event, so the rest of the dialog is filled by hand.
    SelectToolBar(index);
}

void wxToolBarCustomisationDialog::SelectToolBar(int index)
{
    if (!m_manager || index < 0 || index >= static_cast<int>(m_manager->GetCount()))
        return;
    wxToolBarCustomisationInfo* info = m_manager->GetInfo(index);
    m_toolList->SetInfo(info);
    m_showToolBar->SetValue(info->GetEnabled());
    // Toolbars that do not allow labels show the box unticked, whatever their stored setting.
    // Setting a check box from code sends no event, so switching toolbars records no change.
    m_showLabels->SetValue(info->GetLabelsAllowed() && info->GetUsingLabels());
}

// Returns null when there is no manager, no controls or no selection, and then leaves the caller's
// index untouched. The index pointer may be null.
wxToolBarCustomisationInfo* wxToolBarCustomisationDialog::GetSelectedInfo(int* index) const
{
    const int selection = m_toolBarChoice ? m_toolBarChoice->GetSelection() : wxNOT_FOUND;
    if (!m_manager || selection == wxNOT_FOUND || selection >= static_cast<int>(m_manager->GetCount()))
        return nullptr;
    if (index)
        *index = selection;
    return m_manager->GetInfo(selection);
}

// Keeps the indexes unique, in the order of first change. They are not taken out again, so a tool
// ticked and then unticked still counts as changed.
void wxToolBarCustomisationDialog::AddIndex(std::vector<int>& list, int index)
{
    if (std::find(list.begin(), list.end(), index) == list.end())
        list.push_back(index);
}

// ToggleRow has already altered the item; only the record of the change is left to do.
void wxToolBarCustomisationDialog::OnToolToggled(wxCommandEvent&)
{
    int index = 0;
    if (!GetSelectedInfo(&index))
        return;
    AddIndex(m_changed, index);
    AddIndex(m_toolsChanged, index);
}

void wxToolBarCustomisationDialog::OnToolBarSelected(wxCommandEvent&)
{
    int index = 0;
    if (GetSelectedInfo(&index))
        SelectToolBar(index);
}

void wxToolBarCustomisationDialog::OnShowToolBar(wxCommandEvent&)
{
    int index = 0;
    wxToolBarCustomisationInfo* info = GetSelectedInfo(&index);
    if (!info)
        return;
    info->SetEnabled(m_showToolBar->GetValue());
    AddIndex(m_changed, index);
    AddIndex(m_shownChanged, index);
}

void wxToolBarCustomisationDialog::OnShowLabels(wxCommandEvent&)
{
    int index = 0;
    wxToolBarCustomisationInfo* info = GetSelectedInfo(&index);
    // The info is left alone if its toolbar does not allow labels, even should the event arrive.
    if (!info || !info->GetLabelsAllowed())
        return;
    info->SetUsingLabels(m_showLabels->GetValue());
    AddIndex(m_changed, index);
    AddIndex(m_labelsChanged, index);
}

// wxWidgets asks this repeatedly, so the box follows the selected toolbar without being set
// elsewhere.
void wxToolBarCustomisationDialog::OnUpdateShowLabels(wxUpdateUIEvent& event)
{
    wxToolBarCustomisationInfo* info = GetSelectedInfo();
    event.Enable(info && info->GetLabelsAllowed());
}

int wxToolBarCustomisationDialog::IndexOf(const wxString& name) const
{
    return m_manager ? m_manager->FindInfoIndex(name) : wxNOT_FOUND;
}

// m_changed gains entries only after GetSelectedInfo has found a manager, so with no manager the
// loop does not run. The indexes hold only while the manager's toolbars keep their order. The
// names returned are untranslated.
wxArrayString wxToolBarCustomisationDialog::GetChangedToolBars() const
{
    wxArrayString names;
    for (int index : m_changed)
        names.Add(m_manager->GetInfo(index)->GetName());
    return names;
}

namespace {

// IndexOf gives wxNOT_FOUND for an unknown name or a missing manager, and that counts as
// unchanged.
bool Contains(const std::vector<int>& list, int index)
{
    return index != wxNOT_FOUND && std::find(list.begin(), list.end(), index) != list.end();
}

} // namespace

// True after a change of any kind: tools, visibility or labels. The three queries that follow each
// cover one kind.
bool wxToolBarCustomisationDialog::IsToolBarChanged(int index) const
{
    return Contains(m_changed, index);
}
bool wxToolBarCustomisationDialog::ToolBarShownChanged(int index) const
{
    return Contains(m_shownChanged, index);
}
bool wxToolBarCustomisationDialog::ToolBarLabelsChanged(int index) const
{
    return Contains(m_labelsChanged, index);
}
bool wxToolBarCustomisationDialog::ToolBarToolsChanged(int index) const
{
    return Contains(m_toolsChanged, index);
}
// The name must be the manager's own, not the translated one shown in the choice.
bool wxToolBarCustomisationDialog::IsToolBarChanged(const wxString& name) const
{
    return IsToolBarChanged(IndexOf(name));
}
bool wxToolBarCustomisationDialog::ToolBarShownChanged(const wxString& name) const
{
    return ToolBarShownChanged(IndexOf(name));
}
bool wxToolBarCustomisationDialog::ToolBarLabelsChanged(const wxString& name) const
{
    return ToolBarLabelsChanged(IndexOf(name));
}
bool wxToolBarCustomisationDialog::ToolBarToolsChanged(const wxString& name) const
{
    return ToolBarToolsChanged(IndexOf(name));
}
