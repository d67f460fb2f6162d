/*
 * Shows a folder tree above a drop-down of visited folders and acts on the file selected in the
 * tree. Opening, adding, deleting or selecting a file records its folder through AddFolder, while
 * favourites go to the organizer and opening goes to the frame host. m_visited and the drop-down's
 * entries run in parallel, so an index means the same folder in both. Picking a folder moves the
 * tree at once but leaves the field's text to the next idle event.
 */
#include "mainframe/qbDocumentExplorer.h"

#include "foundation/HelpTip.h"
#include "framework/tsProjectManager.h"
#include "mainframe/FrameHost.h"
#include "mainframe/qbDocumentOrganizer.h"
#include "mainframe/qbMainFrame.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

namespace {

const wxString kGroup = wxS("DocumentExplorerFolders");

} // namespace

// Static because the tree is created inside the constructor, before a caller could set anything on
// the object.
bool qbDirCtrl::sm_suppressRootExpansion = false;

qbDirCtrl::qbDirCtrl(wxWindow* parent, wxWindowID id, const wxString& dir, const wxPoint& pos, const wxSize& size,
                     long style, const wxString& filter, int defaultFilter, const wxString& name)
{
    // Made here rather than by the base's constructor, so that its creation calls our ExpandRoot.
    Create(parent, id, dir, pos, size, style, filter, defaultFilter, name);
    // The base gives the tree what the filter list leaves; in a pane squeezed below the list's
    // height that would be a negative height, which the toolkit refuses.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // With a filter list 25 pixels high, a client height of 25 or less stops the event here
        // and the base's layout does not run; from 26 on, Skip passes it along.
        const int filterHeight = GetFilterListCtrl() ? GetFilterListCtrl()->GetSize().y : 0;
        if (GetClientSize().y > filterHeight)
            event.Skip();
    });
}

void qbDirCtrl::ExpandRoot()
{
    if (!sm_suppressRootExpansion)
        wxGenericDirCtrl::ExpandRoot();
}

wxIMPLEMENT_DYNAMIC_CLASS(qbDocumentExplorer, wxPanel);

qbDocumentExplorer::qbDocumentExplorer(qbDocumentOrganizer* organizer, wxWindow* parent, wxWindowID id,
                                       const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(organizer, parent, id, pos, size, style);
}

// The members set here have no initializers in the class, so this must run before Create. A null
// m_tree or m_folders marks a page without its controls.
void qbDocumentExplorer::Init()
{
    m_tree = nullptr;
    m_folders = nullptr;
    m_organizer = nullptr;
    m_busy = false;
    m_config = nullptr;
}

bool qbDocumentExplorer::Create(qbDocumentOrganizer* organizer, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                const wxSize& size, long style)
{
    m_organizer = organizer;
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void qbDocumentExplorer::CreateControls()
{
    // Held through the tree's creation and the filter changes below. An early return added in
    // between would leave it set for later trees too.
    qbDirCtrl::SuppressRootExpansion(true);
    const auto help = MakeHelpTextSetter(wxMessageDialogEx::GetUICustomization());
    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxEXPAND | wxALL, ConvertDialogToPixels(wxSize(1, 0)).x);
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;

    m_tree = new qbDirCtrl(this, qbID_EXPLORER_TREE, wxString(), wxDefaultPosition,
                           ConvertDialogToPixels(wxSize(67, 62)),
                           wxDIRCTRL_SHOW_FILTERS | wxDIRCTRL_3D_INTERNAL | wxBORDER_NONE, _("All files (*.*)|*.*"), 0,
                           "treeCtrl");
    help(m_tree, _("A file browser."));
    inner->Add(m_tree, 1, wxEXPAND | wxALL, border);
    inner->Add(ConvertDialogToPixels(wxSize(3, 3)).x, ConvertDialogToPixels(wxSize(3, 3)).y, 0,
               wxALIGN_CENTER_HORIZONTAL);
    inner->Add(new wxStaticText(this, wxID_STATIC, _("Recently visited folders:"), wxDefaultPosition, wxDefaultSize, 0,
                                "staticText"),
               0, wxLEFT | wxRIGHT | wxTOP, border);
    m_folders = new wxComboBox(this, qbID_EXPLORER_FOLDERS, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                               wxCB_DROPDOWN | wxTE_PROCESS_ENTER, wxDefaultValidator, "comboBox");
    help(m_folders, _("A list of visited folders."));
    inner->Add(m_folders, 0, wxEXPAND | wxALL, border);

    auto* row = MakeOrganizerButtonRow(this, border,
                                       {{qbID_EXPLORER_OPEN, _("Open"), _("Open the selected file.")},
                                        {qbID_EXPLORER_ADD, _("Add"), _("Add the selected file to your Favourites.")},
                                        {qbID_EXPLORER_DELETE, _("Delete"), _("Permanently deletes the selected file.")}});
    inner->Add(row, 0, wxEXPAND);
    SetSizer(outer);

    // The program's own files, chosen in the tree's filter list.
    m_tree->SetFilter(GetQuobeFileFilter());
    // Entry 0 is the program's own file types. The tree was created with the all-files filter, so
    // its list control is refilled to match.
    m_tree->SetFilterIndex(0);
    if (m_tree->GetFilterListCtrl())
        m_tree->GetFilterListCtrl()->FillFilterList(GetQuobeFileFilter(), 0);

    HelpTip tip(_("Explorer"));
    tip.m_text = _("Browse documents on your computer here.");
    tip.AddTopic(1090);
    SetHelpText(tip.ToHtml());
    qbDirCtrl::SuppressRootExpansion(false);

    // The tree control sits inside m_tree and has its own id; its events travel up to this panel,
    // so they are bound here with that id rather than qbID_EXPLORER_TREE.
    Bind(wxEVT_TREE_SEL_CHANGED, &qbDocumentExplorer::OnTreeSelChanged, this, m_tree->GetTreeCtrl()->GetId());
    Bind(wxEVT_TREE_ITEM_ACTIVATED, &qbDocumentExplorer::OnTreeItemActivated, this, m_tree->GetTreeCtrl()->GetId());
    m_folders->Bind(wxEVT_COMBOBOX, &qbDocumentExplorer::OnFolderSelected, this);
    m_folders->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { GoToTypedFolder(); });
    Bind(wxEVT_IDLE, &qbDocumentExplorer::OnIdle, this);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenSelectedFile(); }, qbID_EXPLORER_OPEN);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            const wxString path = GetSelectedFile();
            if (path.empty() || !wxFileName::FileExists(path))
                return;
            AddFolder(wxFileName(path).GetPath());
            if (m_organizer)
                m_organizer->AddFile(path, true);
        },
        qbID_EXPLORER_ADD);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteSelectedFile(); }, qbID_EXPLORER_DELETE);
    // The frame's command updates would grey the filter list, whose id no command owns.
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, wxID_FILTERLISTCTRL);
    for (int buttonId : {qbID_EXPLORER_OPEN, qbID_EXPLORER_ADD, qbID_EXPLORER_DELETE})
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!GetSelectedFile().empty()); },
             buttonId);
}

wxString qbDocumentExplorer::MakeFolderLabel(const wxString& path)
{
    // DirName takes the last part as a folder, not a file name: /home/ann/Books/Novel ends in the
    // part Novel, which goes in front of its parent. A root such as / has no parts and is its own
    // label.
    const wxFileName name = wxFileName::DirName(path);
    const wxArrayString& parts = name.GetDirs();
    if (parts.empty())
        return path;
    wxFileName parent = name;
    parent.RemoveLastDir();
    return parts.Last() + " (" + parent.GetPath() + ")";
}

wxString qbDocumentExplorer::GetSelectedFile() const
{
    return m_tree ? m_tree->GetFilePath() : wxString();
}

void qbDocumentExplorer::AddFolder(const wxString& path)
{
    // The comparison respects case, so Books and books are two entries. A folder visited again
    // keeps its old place in the list and nothing is stored.
    if (path.empty() || m_visited.Index(path, true) != wxNOT_FOUND)
        return;
    m_visited.Add(path);
    m_busy = true;
    if (m_folders)
        m_folders->Append(MakeFolderLabel(path));
    m_busy = false;
    Store();
}

void qbDocumentExplorer::ShowCurrentFolder()
{
    if (!m_tree || m_currentFolder.empty() || !wxFileName::DirExists(m_currentFolder))
        return;
    // An empty path means nothing is selected yet. CreateControls has lifted the suppression by
    // now, so this call does expand the root.
    if (m_tree->GetPath().empty())
        m_tree->ExpandRoot();
    m_tree->SetPath(m_currentFolder);
}

void qbDocumentExplorer::ClearFolders()
{
    m_visited.clear();
    if (m_folders)
        m_folders->Clear();
    Store();
}

bool qbDocumentExplorer::LoadSettings(wxConfigBase& config)
{
    m_visited.clear();
    // Entries are numbered from 1 and reading stops at the first missing or empty one: with
    // Folder1, Folder2 and Folder4 present, Folder4 is not read. Repeats are dropped by the same
    // case-sensitive test as in AddFolder.
    for (int n = 1;; ++n) {
        wxString folder;
        if (!config.Read(wxString::Format("/%s/Folder%d", kGroup, n), &folder) || folder.empty())
            break;
        if (m_visited.Index(folder, true) == wxNOT_FOUND)
            m_visited.Add(folder);
    }
    m_currentFolder = config.Read("/" + kGroup + "/CurrentFolder", wxString());
    // Without a stored folder the project folder is used, if there is a project manager to ask.
    if (m_currentFolder.empty())
        if (tsProjectManager* manager = tsProjectManager::Get())
            m_currentFolder = manager->GetProjectFolder();
    if (m_folders) {
        m_folders->Clear();
        m_busy = true;
        for (const wxString& folder : m_visited)
            m_folders->Append(MakeFolderLabel(folder));
        m_busy = false;
    }
    return true;
}

bool qbDocumentExplorer::SaveSettings(wxConfigBase& config)
{
    config.SetPath("/");
    // The old group goes first: a list that shrank from five to two would otherwise leave Folder3
    // to Folder5 behind, and LoadSettings would read them back.
    if (config.HasGroup(kGroup))
        config.DeleteGroup(kGroup);
    for (size_t i = 0; i < m_visited.size(); ++i)
        config.Write(wxString::Format("/%s/Folder%d", kGroup, int(i + 1)), m_visited[i]);
    const wxString selected = m_tree ? m_tree->GetPath() : wxString();
    // For a selected file its folder is taken: /home/ann/a.txt stores /home/ann. With nothing
    // selected, as when the tree was never filled, the folder from LoadSettings is kept and
    // written again.
    if (!selected.empty())
        m_currentFolder = wxFileName::DirExists(selected) ? selected : wxFileName(selected).GetPath();
    config.Write("/" + kGroup + "/CurrentFolder", m_currentFolder);
    config.SetPath("/");
    return true;
}

void qbDocumentExplorer::Store()
{
    if (!m_config)
        return;
    SaveSettings(*m_config);
    m_config->Flush();
}

void qbDocumentExplorer::OpenSelectedFile()
{
    const wxString path = GetSelectedFile();
    if (path.empty())
        return;
    AddFolder(wxFileName(path).GetPath());
    // The organizer takes the file only if the user's setting asks for it; the file is opened
    // either way.
    if (m_organizer)
        m_organizer->AddFileAutomatically(path, true);
    qbFrameHost::Get().OpenProjectFile(path, false);
}

void qbDocumentExplorer::DeleteSelectedFile()
{
    const wxString path = GetSelectedFile();
    if (path.empty())
        return;
    if (tsProjectManager::Prompt(wxString::Format(_("Delete %s from the disk and favourites?"), path),
                                 _("Delete File"), wxYES_NO | wxICON_QUESTION, wxGetTopLevelParent(this)) != wxYES)
        return;
    AddFolder(wxFileName(path).GetPath());
    if (m_organizer)
        m_organizer->RemoveFile(path);
    {
        // A file that cannot be deleted is left as it is, without a word.
        wxLogNull quiet;
        wxRemoveFile(path);
    }
    // Builds the tree from the disk again, so a file that could not be deleted still shows.
    m_tree->ReCreateTree();
}

void qbDocumentExplorer::GoToTypedFolder()
{
    wxString text = m_folders->GetValue();
    // One trailing separator is dropped, so that /home/ann/ and /home/ann do not become two
    // entries in AddFolder's exact comparison.
    if (!text.empty() && (text.Last() == '\\' || text.Last() == '/'))
        text.RemoveLast();
    if (text.empty() || !wxFileName::DirExists(text))
        return;
    AddFolder(text);
    m_tree->SetPath(text);
}

void qbDocumentExplorer::OnTreeSelChanged(wxTreeEvent& event)
{
    if (!m_tree) {
        event.Skip();
        return;
    }
    // Empty for a folder, so walking through folders adds nothing to the list; selecting a file
    // adds the folder it is in.
    const wxString path = GetSelectedFile();
    if (path.empty())
        return;
    AddFolder(wxFileName(path).GetPath());
    event.Skip();
}

void qbDocumentExplorer::OnTreeItemActivated(wxTreeEvent&)
{
    if (GetSelectedFile().empty())
        return;
    wxWindow* focused = wxWindow::FindFocus();
    OpenSelectedFile();
    // The tree's own handling of the double click would keep the keyboard from what was opened.
    if (auto* frame = wxDynamicCast(wxGetTopLevelParent(this), qbMainFrame))
        frame->SetFocusOnIdle(focused);
}

void qbDocumentExplorer::OnFolderSelected(wxCommandEvent&)
{
    if (m_busy)
        return;
    // No selection gives -1. The index leads into m_visited because the list itself holds labels,
    // not paths.
    const int index = m_folders->GetSelection();
    if (index < 0 || size_t(index) >= m_visited.size())
        return;
    const wxString path = m_visited[index];
    if (!wxFileName::DirExists(path))
        return;
    m_busy = true;
    // The list shows the item's label until the next idle time gives it the whole path.
    m_pendingText = path;
    m_tree->SetPath(path);
    m_busy = false;
}

void qbDocumentExplorer::OnIdle(wxIdleEvent& event)
{
    // Skipped before the early return so that other idle handlers still run.
    event.Skip();
    if (m_pendingText.empty())
        return;
    m_busy = true;
    // ChangeValue sends no text event. With the whole path in the field Enter works on it, where
    // the label Novel (/home/ann/Books) would name no folder. Clearing the pending text keeps
    // later idle events from overwriting what the user types.
    m_folders->ChangeValue(m_pendingText);
    m_pendingText.clear();
    m_busy = false;
}
