/*
 * Keeps the page of favourite files: m_favourites holds the paths, the list control shows them,
 * and each row carries its path's index as item data. Sorting moves rows together with their data,
 * but a change to the favourites has to be followed by RefreshList, or rows could point at other
 * files. Adding, removing and clearing write the favourites to the config at once, if one has been
 * set. Buttons, menu items and a double click work on the selected row, while dropped files go
 * straight to AddFile. The button row and the file filter made here also serve the Explorer page.
 */
#include "mainframe/qbDocumentOrganizer.h"

#include "foundation/AccentFolding.h"
#include "foundation/DesktopLaunchers.h"
#include "foundation/DisplayScaling.h"
#include "foundation/HelpTip.h"
#include "framework/ProjectFileRoutines.h"
#include "framework/tsProjectManager.h"
#include "import/MarkdownFiles.h"
#include "mainframe/FrameHost.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/stdpaths.h>
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/sizer.h>

namespace {

// Builds one entry of a file dialog's filter, the text shown and the patterns parted by a bar:
// Text with txt and htm gives Text (*.txt;*.htm)|*.txt;*.htm. Callers join several entries with
// another bar.
wxString WildcardOf(const wxString& description, const wxArrayString& extensions)
{
    wxString patterns;
    for (const wxString& extension : extensions) {
        if (!patterns.empty())
            patterns << ";";
        patterns << "*." << extension;
    }
    return description + " (" + patterns + ")|" + patterns;
}

// A missing file, or one whose time cannot be read, has none.
wxDateTime ModificationTime(const wxString& path)
{
    if (!wxFileName::FileExists(path))
        return wxDateTime();
    // The file may vanish after the test above; the log is silenced so that listing it raises no
    // message.
    wxLogNull quiet;
    return wxFileName(path).GetModificationTime();
}

} // namespace

// The buttons are children of the page, but the row is returned without an owner until the caller
// adds it to a sizer.
wxBoxSizer* MakeOrganizerButtonRow(wxWindow* page, int border, const qbOrganizerButton (&buttons)[3])
{
    const auto help = MakeHelpTextSetter(wxMessageDialogEx::GetUICustomization());
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (size_t i = 0; i < 3; ++i) {
        auto* made = new wxButton(page, buttons[i].id, buttons[i].label, wxDefaultPosition, wxDefaultSize,
                                  wxBU_EXACTFIT, wxDefaultValidator, "button");
        help(made, buttons[i].help);
        // The first stands apart on the left; the second sits against the third.
        row->Add(made, 0, wxALIGN_CENTER_VERTICAL | (i == 1 ? wxTOP | wxBOTTOM | wxLEFT : wxALL), border);
        if (i == 0)
            row->AddStretchSpacer();
    }
    return row;
}

wxString GetQuobeFileFilter()
{
    // These patterns must stay the first entry, as the Explorer page selects entry 0.
    const wxString quobe = "*.quobe;*.quobescript;*.sparch";
    wxString filter = _("All Quobe Files") + " (" + quobe + ")|" + quobe;
    filter << "|" << WildcardOf(_("Document Files"), wxSplit("docx,odt,epub,txt,htm,html,xhtml,shtml,hhp", ','));
    wxArrayString markdown = GetMarkdownExtensions();
    markdown.Add("textpack");
    filter << "|" << WildcardOf(_("Markdown Files"), markdown);
    filter << "|" << _("All Files (*)|*");
    return filter;
}

qbDocumentOrganizer* qbDocumentOrganizer::sm_organizer = nullptr;

wxIMPLEMENT_DYNAMIC_CLASS(qbDocumentOrganizer, wxPanel);

qbDocumentOrganizer::qbDocumentOrganizer(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                         long style)
{
    Init();
    Create(parent, id, pos, size, style);
}

qbDocumentOrganizer::~qbDocumentOrganizer()
{
    // PopupMenu does not take over the menu, so it is deleted here; it is null if More was never
    // used.
    delete m_popupMenu;
    // Another organizer may have taken the pointer since; only the one it still names may clear
    // it.
    if (sm_organizer == this)
        sm_organizer = nullptr;
}

void qbDocumentOrganizer::Init()
{
    m_list = nullptr;
    m_category = nullptr;
    m_sortColumn = 0;
    m_popupMenu = nullptr;
    m_config = nullptr;
}

bool qbDocumentOrganizer::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    sm_organizer = this;
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    Centre();
    return true;
}

void qbDocumentOrganizer::CreateControls()
{
    const auto help = MakeHelpTextSetter(wxMessageDialogEx::GetUICustomization());
    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxEXPAND | wxALL, ConvertDialogToPixels(wxSize(1, 0)).x);
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;

    m_list = new wxListCtrl(this, qbID_ORGANIZER_LIST, wxDefaultPosition, ConvertDialogToPixels(wxSize(67, 62)),
                            wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, "listCtrl");
    help(m_list, _("A list of favourite project files."));
    inner->Add(m_list, 1, wxEXPAND | wxALL, border);

    const wxString categories[] = {_("Quobe Projects")};
    m_category = new wxComboBox(this, qbID_ORGANIZER_CATEGORY, categories[0], wxDefaultPosition, wxDefaultSize, 1,
                                categories, wxCB_READONLY, wxDefaultValidator, "comboBox");
    m_category->SetSelection(0);
    help(m_category, _("Choose a file category to show."));
    inner->Add(m_category, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, border);

    auto* row = MakeOrganizerButtonRow(this, border,
                                       {{qbID_ORGANIZER_OPEN, _("Open"), _("Opens the selected file.")},
                                        {qbID_ORGANIZER_ADD, _("Add"), _("Browses for a file to add to your Favourites.")},
                                        {qbID_ORGANIZER_MORE, _("More"), _("Removes the selected file from your Favourites.")}});
    inner->Add(row, 0, wxEXPAND);
    SetSizer(outer);

    const wxSize iconSize = GetNearestIconSize(ScaleSizeForDPI(wxSize(16, 16)));
    auto* images = new wxImageList(iconSize.x, iconSize.y, true, 1);
    images->Add(wxArtProvider::GetBitmap(wxART_HELP_BOOK, wxART_OTHER, iconSize));
    // The list takes over the image list and deletes it. Its one picture has index 0, the number
    // RefreshList gives to each row.
    m_list->AssignImageList(images, wxIMAGE_LIST_SMALL);
    m_list->InsertColumn(0, _("File"), wxLIST_FORMAT_LEFT, 120);
    m_list->InsertColumn(1, _("Modified"), wxLIST_FORMAT_LEFT, 100);
    m_list->InsertColumn(2, _("Folder"), wxLIST_FORMAT_LEFT, 200);

    HelpTip tip(_("Favourites"));
    tip.m_text = _("Organize your favourite project files here.");
    tip.AddTopic(1089);
    SetHelpText(tip.ToHtml());

    // A window owns its drop target and deletes it, so the list and the panel around it each need
    // an object of their own.
    m_list->SetDropTarget(new qbOrganizerDropTarget(this));
    SetDropTarget(new qbOrganizerDropTarget(this));

    m_category->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { RefreshList(); });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &qbDocumentOrganizer::OnItemActivated, this);
    m_list->Bind(wxEVT_LIST_COL_CLICK, &qbDocumentOrganizer::OnColumnClick, this);
    Bind(wxEVT_BUTTON, &qbDocumentOrganizer::OnOpen, this, qbID_ORGANIZER_OPEN);
    Bind(wxEVT_BUTTON, &qbDocumentOrganizer::OnAdd, this, qbID_ORGANIZER_ADD);
    Bind(wxEVT_BUTTON, &qbDocumentOrganizer::OnMore, this, qbID_ORGANIZER_MORE);
    Bind(wxEVT_MENU, &qbDocumentOrganizer::OnRemoveFavourite, this, qbID_ORGANIZER_REMOVE_FAVOURITE);
    Bind(wxEVT_MENU, &qbDocumentOrganizer::OnCreateDesktopShortcut, this, qbID_ORGANIZER_CREATE_DESKTOP_SHORTCUT);
    // One rule serves the buttons and menu items that act on the selected row; Add works without
    // one and is left out.
    for (int id : {qbID_ORGANIZER_OPEN, qbID_ORGANIZER_MORE, qbID_ORGANIZER_REMOVE_FAVOURITE,
                   qbID_ORGANIZER_CREATE_DESKTOP_SHORTCUT})
        Bind(wxEVT_UPDATE_UI, &qbDocumentOrganizer::OnUpdateNeedsSelection, this, id);
}

// Rebuilds the rows from the favourites, so the selection is lost and the dates are read from the
// disk anew. Rows go in by the order of the favourites and are then sorted by the current column.
void qbDocumentOrganizer::RefreshList()
{
    if (!m_list)
        return;
    m_list->DeleteAllItems();
    const wxArrayString& files = m_favourites.GetFiles();
    for (size_t i = 0; i < files.size(); ++i) {
        const wxFileName name(files[i]);
        const long row = m_list->InsertItem(long(i), name.GetFullName(), 0);
        m_list->SetItemData(row, long(i));
        const wxDateTime modified = ModificationTime(files[i]);
        // A missing file keeps its row, with an empty date.
        m_list->SetItem(row, 1, modified.IsValid() ? modified.FormatISODate() : wxString());
        m_list->SetItem(row, 2, name.GetPath());
    }
    m_list->SortItems(&qbDocumentOrganizer::CompareRows, wxIntPtr(this));
    // Without a current row the list takes no arrow keys: the keyboard starts on the first.
    if (m_list->GetItemCount() > 0)
        m_list->SetItemState(0, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
}

// Called by SortItems with the item data of two rows, not their positions, and with the
// organizer's address as data. A negative result puts the first row above the second. An index
// outside the favourites counts as equal rather than being read.
int wxCALLBACK qbDocumentOrganizer::CompareRows(wxIntPtr first, wxIntPtr second, wxIntPtr data)
{
    const auto* organizer = reinterpret_cast<const qbDocumentOrganizer*>(data);
    const wxArrayString& files = organizer->m_favourites.GetFiles();
    if (first < 0 || second < 0 || size_t(first) >= files.size() || size_t(second) >= files.size())
        return 0;
    const wxString& a = files[first];
    const wxString& b = files[second];
    if (organizer->m_sortColumn == 1) {
        const wxDateTime one = ModificationTime(a);
        const wxDateTime other = ModificationTime(b);
        if (!one.IsValid() || !other.IsValid())
            return 0;
        return one < other ? -1 : one > other ? 1 : 0;
    }
    // Column 0 compares file names and column 2 folders; another number gives empty keys, so the
    // rows count as equal.
    const auto key = [column = organizer->m_sortColumn](const wxString& path) {
        return column == 0 ? wxFileName(path).GetFullName() : column == 2 ? wxFileName(path).GetPath() : wxString();
    };
    const wxString one = key(a);
    const wxString other = key(b);
    // Accents and case are left out at first, so Émile sorts under E, before Zoe, and not behind
    // it by the code of É. Émile and emile give 0 here but differ as text, so the last comparison
    // decides.
    const int folded = StripAccents(one).CmpNoCase(StripAccents(other));
    if (folded != 0 || one == other)
        return folded;
    // Names that fold alike still keep one order: the unaccented first.
    return one.CmpNoCase(other);
}

void qbDocumentOrganizer::SortByColumn(int column)
{
    // Kept so that RefreshList sorts by the same column later. No direction is kept: a second
    // click on a header gives the same order.
    m_sortColumn = column;
    if (m_list)
        m_list->SortItems(&qbDocumentOrganizer::CompareRows, wxIntPtr(this));
}

// Returns true only if the favourites added the path. A refusal is explained to the user and ends
// here; any other result still refreshes the list if asked. A caller passing false for refresh
// must see to RefreshList itself before the rows are used.
bool qbDocumentOrganizer::AddFile(const wxString& path, bool refresh)
{
    const qbOrganizerFavourites::AddResult result = m_favourites.Add(path);
    if (result == qbOrganizerFavourites::Refused) {
        tsProjectManager::Prompt(qbOrganizerFavourites::RefusalMessage(path), _("Quobe"), wxOK | wxICON_INFORMATION,
                                 wxGetTopLevelParent(this));
        return false;
    }
    if (result == qbOrganizerFavourites::Added)
        Store();
    if (refresh)
        RefreshList();
    return result == qbOrganizerFavourites::Added;
}

bool qbDocumentOrganizer::AddFileAutomatically(const wxString& path, bool refresh)
{
    // Does nothing unless the setting is on, so a path the favourites would refuse then brings up
    // no message either.
    tsProjectManager* manager = tsProjectManager::Get();
    if (!manager || !manager->ReadConfigBool(wxT("General/AlwaysAddFileToFavourites"), false))
        return false;
    return AddFile(path, refresh);
}

void qbDocumentOrganizer::RemoveFile(const wxString& path)
{
    if (GetFileKind(path) != qbFILE_KIND_PROJECT)
        return;
    if (m_favourites.Remove(path))
        Store();
    RefreshList();
}

bool qbDocumentOrganizer::ClearFavourites()
{
    m_favourites.Clear();
    Store();
    RefreshList();
    return true;
}

// Gives -1 without a list or a selection. The list allows a single selected row, so the first one
// found is the only one.
long qbDocumentOrganizer::GetSelectedIndex() const
{
    wxLogNull quiet;
    return m_list ? m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) : -1;
}

// Goes from row to item data to path: after sorting, row 0 may carry 4, and then files[4] is
// returned. An index beyond the favourites gives an empty path, as no selection does.
wxString qbDocumentOrganizer::GetSelectedFilePath() const
{
    const long row = GetSelectedIndex();
    if (row < 0)
        return wxString();
    // The row's data is its place in the favourites, whatever the sort did to the rows.
    const long index = long(m_list->GetItemData(row));
    const wxArrayString& files = m_favourites.GetFiles();
    return index >= 0 && size_t(index) < files.size() ? files[index] : wxString();
}

wxString qbDocumentOrganizer::GetFileFilter()
{
    return GetQuobeFileFilter();
}

bool qbDocumentOrganizer::LoadSettings(wxConfigBase& config)
{
    // Read into a separate object first, so that m_favourites receives just the paths that still
    // exist.
    qbOrganizerFavourites stored;
    stored.Load(config);
    // Favourites whose files have gone since are dropped now, without a word.
    m_favourites.Clear();
    const wxArrayString& files = stored.GetFiles();
    // The index is tested before it is lowered, which lets an unsigned count run down: three files
    // give 2, 1, 0, and an empty list skips the loop.
    for (size_t i = files.size(); i-- > 0;)
        if (wxFileName::FileExists(files[i]))
            m_favourites.Add(files[i]);
    RefreshList();
    return true;
}

bool qbDocumentOrganizer::SaveSettings(wxConfigBase& config) const
{
    return m_favourites.Save(config);
}

void qbDocumentOrganizer::Store()
{
    if (!m_config)
        return;
    SaveSettings(*m_config);
    m_config->Flush();
}

void qbDocumentOrganizer::RemoveSelectedFavourite()
{
    // A copy taken before RemoveFile rebuilds the list, after which the selection is gone.
    const wxString path = GetSelectedFilePath();
    const int kind = GetFileKind(path);
    if (path.empty() || kind == qbFILE_KIND_OTHER)
        return;
    // Yes deletes the file from the disk and goes on to RemoveFile, No goes to RemoveFile alone,
    // and any other answer changes nothing.
    const int answer = tsProjectManager::Prompt(
        wxString::Format(_("Delete %s from disk as well as from Favourites?"), wxFileName(path).GetFullName()),
        _("Delete File"), wxYES_NO | wxCANCEL | wxICON_QUESTION, wxGetTopLevelParent(this));
    if (answer != wxYES && answer != wxNO)
        return;
    if (answer == wxYES) {
        // A file that cannot be deleted still leaves the favourites.
        wxLogNull quiet;
        wxRemoveFile(path);
    }
    RemoveFile(path);
}

void qbDocumentOrganizer::OnItemActivated(wxListEvent&)
{
    // Activating a row goes the way of the Open button; OnOpen does not look at its event, so a
    // bare one will do.
    wxCommandEvent open(wxEVT_BUTTON, qbID_ORGANIZER_OPEN);
    OnOpen(open);
}

void qbDocumentOrganizer::OnColumnClick(wxListEvent& event)
{
    SortByColumn(event.GetColumn());
}

void qbDocumentOrganizer::OnOpen(wxCommandEvent&)
{
    const wxString path = GetSelectedFilePath();
    if (!path.empty())
        qbFrameHost::Get().OpenProjectFile(path, false);
}

void qbDocumentOrganizer::OnAdd(wxCommandEvent&)
{
    wxFileDialog dialog(wxGetTopLevelParent(this), _("Add File"), wxString(), wxString(), GetFileFilter(),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() == wxID_OK)
        AddFile(dialog.GetPath(), true);
}

void qbDocumentOrganizer::OnMore(wxCommandEvent&)
{
    // Made at first use and kept for the next; the destructor deletes it.
    if (!m_popupMenu) {
        m_popupMenu = new wxMenu;
        m_popupMenu->Append(qbID_ORGANIZER_REMOVE_FAVOURITE, _("&Remove Favourite"));
        m_popupMenu->Append(qbID_ORGANIZER_CREATE_DESKTOP_SHORTCUT, _("&Create Desktop Shortcut"));
    }
    PopupMenu(m_popupMenu);
}

void qbDocumentOrganizer::OnRemoveFavourite(wxCommandEvent&)
{
    RemoveSelectedFavourite();
}

// The first try does not replace a launcher; if one exists the user is asked, and Yes leads to a
// second try that may. True means a launcher was made. No selection or a declined replacement
// returns false without an error message.
bool qbDocumentOrganizer::CreateDesktopShortcut(const wxString& desktopFolder)
{
    using namespace quobe::platform;
    const wxString target = GetSelectedFilePath();
    if (target.empty())
        return false;
    const wxString program = wxStandardPaths::Get().GetExecutablePath();
    wxWindow* parent = wxGetTopLevelParent(this);
    wxString path;
    DesktopLauncherResult result = WriteDesktopLauncher(desktopFolder, program, target, false, path);
    if (result == DesktopLauncherResult::Exists) {
        if (tsProjectManager::Prompt(
                wxString::Format(_("There is already a desktop shortcut called %s. Replace it?"),
                                 wxFileName(path).GetFullName()),
                _("Create Desktop Shortcut"), wxYES_NO | wxICON_QUESTION, parent) != wxYES)
            return false;
        result = WriteDesktopLauncher(desktopFolder, program, target, true, path);
    }
    if (result != DesktopLauncherResult::Made) {
        tsProjectManager::Prompt(wxString::Format(_("Sorry, could not create the desktop shortcut %s."), path),
                                 _("Create Desktop Shortcut"), wxOK | wxICON_EXCLAMATION, parent);
        return false;
    }
    return true;
}

void qbDocumentOrganizer::OnCreateDesktopShortcut(wxCommandEvent&)
{
    CreateDesktopShortcut(quobe::platform::GetUserDesktopFolder());
}

void qbDocumentOrganizer::OnUpdateNeedsSelection(wxUpdateUIEvent& event)
{
    event.Enable(GetSelectedIndex() >= 0);
}

// Returns true whatever became of the file, since AddFile itself tells the user of a refusal.
bool qbOrganizerDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files)
{
    // Only the first of several dropped files is taken.
    if (!files.empty() && m_organizer)
        m_organizer->AddFile(files[0], true);
    return true;
}
