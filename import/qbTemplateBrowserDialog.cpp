/*
 * Runs a dialog that lists the matching files of one folder, previews the selected one and leaves
 * the choice in members for the caller to read. The current folder and the selected file are the
 * shared state: folder changes refill the list, the list decides the selection, and the selection
 * drives first the preview and then the cover. The base class does this work and asks a derived
 * browser for patterns and page content. The project browser answers by opening a private copy of
 * the file and building an HTML page, keeping a rendered cover as a by-product for the cover step
 * that follows.
 */
#include "import/qbTemplateBrowserDialog.h"

#include "framework/FrameworkText.h"
#include "import/qbProjectImportOptionsDialog.h"
#include "import/qbSourceProject.h"
#include "framework/tsProjectManager.h"
#include "project/ProjectAppServices.h"
#include "project/cdCoverDesign.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include <algorithm>

namespace {

constexpr int kBrowserHelpTopic = 1249;

// These run from 11490 to 11493, below the recent file ids that start at 11500, so the menu
// handlers cannot take each other's items.
enum
{
    ID_CHOOSE_FOLDER = 11490,
    ID_CHOOSE_FILE,
    ID_TEMPLATE_FOLDER,
    ID_LOCATION_MENU
};

// A menu label shows "&" as written.
wxString MenuLabel(const wxString& text)
{
    wxString label = text;
    // A single "&" would mark the next letter as the shortcut key: "R&D.quobe" has to be passed as
    // "R&&D.quobe" to read correctly.
    label.Replace("&", "&&");
    return label;
}

} // namespace

wxIMPLEMENT_ABSTRACT_CLASS(qbTemplateBrowserDialog, wxDialog);

qbTemplateBrowserDialog::~qbTemplateBrowserDialog() = default;

bool qbTemplateBrowserDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                     const wxSize&, long style)
{
    // Keeps command events of the dialog's controls from travelling on to the parent window, whose
    // handlers might use the same ids.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, pos, wxDefaultSize, style))
        return false;
    CreateControls();
    // At most the screen: a display of 1024 by 768 shows the whole dialog with its buttons.
    wxSize size = FromDIP(wxSize(800, 600));
    // DecTo lowers width and height separately and only where they are too large. With a usable
    // area of 1024 by 768 the limits are 1004 and 728: 800 by 600 stays as it is, while 1200 by
    // 900 at 150% scaling becomes 1004 by 728. An empty display rectangle is ignored, since it
    // would give negative limits.
    if (const wxRect screen = wxGetClientDisplayRect(); screen.width > 0)
        size.DecTo(wxSize(screen.width - 20, screen.height - 40));
    SetSize(size);
    Centre();
    return true;
}

void qbTemplateBrowserDialog::ShowHelp()
{
    // Without a customization object there is no help to show and the button does nothing.
    if (wxUICustomization* customization = wxMessageDialogEx::GetUICustomization())
        customization->ShowHelp(kBrowserHelpTopic, this);
}

void qbTemplateBrowserDialog::AddHelp(wxWindow* window, const wxString& help)
{
    MakeHelpTextSetter(wxMessageDialogEx::GetUICustomization())(window, help);
}

// Every control is made whatever the show flags say, and unwanted ones are hidden at the end. The
// other methods can therefore use the control pointers without a null test once Create has
// succeeded.
void qbTemplateBrowserDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* upper = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* chooserRow = new wxBoxSizer(wxHORIZONTAL);
    m_folderChooser = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                     wxCB_READONLY);
    AddHelp(m_folderChooser, _("The current location."));
    chooserRow->Add(m_folderChooser, 1, wxALIGN_CENTER_VERTICAL);
    auto* menuButton = new wxButton(this, ID_LOCATION_MENU, wxS("..."), wxDefaultPosition, wxDefaultSize,
                                    wxBU_EXACTFIT);
    AddHelp(menuButton, _("Shows a menu for changing the current location."));
    chooserRow->Add(menuButton, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
    left->Add(chooserRow, 0, wxEXPAND | wxBOTTOM, 5);
    m_fileList = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(-1, ConvertDialogToPixels(wxSize(0, 71)).y),
                               0, nullptr, wxLB_SINGLE);
    AddHelp(m_fileList, _("Projects in the current location."));
    left->Add(m_fileList, 1, wxEXPAND);
    upper->Add(left, 1, wxEXPAND);
    m_cover = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
    // This minimum width is more than layout: DescribeFile of the project browser reads it back to
    // decide how wide to render the cover. The height of -1 leaves that direction to the sizer.
    m_cover->SetMinSize(wxSize(ConvertDialogToPixels(wxSize(87, 0)).x, -1));
    AddHelp(m_cover, _("The current project cover."));
    upper->Add(m_cover, 0, wxEXPAND | wxLEFT, 10);
    top->Add(upper, 0, wxEXPAND | wxALL, 10);

    m_preview = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, ConvertDialogToPixels(wxSize(333, 246)),
                                 wxHW_SCROLLBAR_AUTO | wxBORDER_THEME);
    AddHelp(m_preview, _("Shows project details."));
    top->Add(m_preview, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    m_importOptionsButton = new wxButton(this, wxID_ANY, _("Import Optio&ns"));
    AddHelp(m_importOptionsButton, _("Click to choose what aspects of the file should be imported."));
    bottom->Add(m_importOptionsButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    m_readOnlyCtrl = new wxCheckBox(this, wxID_ANY, _("Open &Read-Only"));
    AddHelp(m_readOnlyCtrl, _("Check to open the project file read-only."));
    bottom->Add(m_readOnlyCtrl, 0, wxALIGN_CENTER_VERTICAL);
    bottom->AddStretchSpacer();
    // The sizer makes the buttons as children of the dialog, so they are found again by id to get
    // their help texts.
    wxStdDialogButtonSizer* buttons = CreateStdDialogButtonSizer(wxOK | wxCANCEL | wxHELP);
    if (wxWindow* ok = FindWindow(wxID_OK))
        AddHelp(ok, _("Confirms your choices."));
    if (wxWindow* cancel = FindWindow(wxID_CANCEL))
        AddHelp(cancel, _("Cancels this operation."));
    if (wxWindow* help = FindWindow(wxID_HELP)) {
        AddHelp(help, _("Shows help on this dialog."));
        help->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowHelp(); });
    }
    bottom->Add(buttons, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(bottom, 0, wxEXPAND | wxALL, 10);

    // Hiding recursively takes the chooser, the list and the cover together, and hidden items take
    // no room, so the preview gets the space. This has to come after the controls were added to
    // the sizers.
    if (!m_showLocations)
        top->Hide(upper, true);
    if (!m_showCover)
        m_cover->Hide();
    if (!m_showImportOptions)
        m_importOptionsButton->Hide();
    if (!m_showReadOnly)
        m_readOnlyCtrl->Hide();
    SetSizer(top);

    m_folderChooser->Bind(wxEVT_COMBOBOX, &qbTemplateBrowserDialog::OnFolderChosen, this);
    m_fileList->Bind(wxEVT_LISTBOX, &qbTemplateBrowserDialog::OnFileClicked, this);
    m_fileList->Bind(wxEVT_LISTBOX_DCLICK, &qbTemplateBrowserDialog::OnFileDoubleClicked, this);
    menuButton->Bind(wxEVT_BUTTON, &qbTemplateBrowserDialog::OnLocationMenuButton, this);
    m_importOptionsButton->Bind(wxEVT_BUTTON, &qbTemplateBrowserDialog::OnImportOptions, this);
    Bind(wxEVT_MENU, &qbTemplateBrowserDialog::OnMenuChooseFolder, this, ID_CHOOSE_FOLDER);
    Bind(wxEVT_MENU, &qbTemplateBrowserDialog::OnMenuChooseFile, this, ID_CHOOSE_FILE);
    Bind(wxEVT_MENU, &qbTemplateBrowserDialog::OnMenuTemplateFolder, this, ID_TEMPLATE_FOLDER);
    // Both ends of the range are included: 11500 to 11550 for 51 entries. CreateLocationMenu stops
    // at the same count, so each id it hands out is handled here.
    Bind(wxEVT_MENU, &qbTemplateBrowserDialog::OnMenuRecentFile, this, FirstRecentFileId,
         FirstRecentFileId + RecentFileIdCount - 1);
}

void qbTemplateBrowserDialog::SetRecentFiles(const wxFileHistory& history)
{
    // The paths are copied in history order; a later change of the history does not shift the
    // indexes the menu ids are based on.
    m_recentFiles.clear();
    for (size_t i = 0; i < history.GetCount(); ++i)
        m_recentFiles.Add(history.GetHistoryFile(i));
}

wxString qbTemplateBrowserDialog::JoinFolder(const wxString& name) const
{
    // The list box holds bare file names, so a full path depends on the list having been filled
    // from this same folder. Whoever changes the current folder must refill the list before a name
    // is joined again.
    return m_currentFolder + wxString(wxFILE_SEP_PATH) + name;
}

void qbTemplateBrowserDialog::PopulateLocations()
{
    m_folderChooser->Freeze();
    m_folderChooser->Clear();
    // The folder is added to the recent folders themselves, so the caller sees it in
    // GetRecentFolders afterwards. With A and B kept and C current, the list becomes C, A, B; with
    // B current it stays A, B.
    if (!m_currentFolder.empty() && m_recentFolders.Index(m_currentFolder, true) == wxNOT_FOUND)
        m_recentFolders.Insert(m_currentFolder, 0);
    for (const wxString& folder : m_recentFolders)
        m_folderChooser->Append(folder);
    m_folderChooser->Thaw();
    // The chooser is filled in array order and does not sort, so an index in the array is also the
    // index of the item.
    if (!m_currentFolder.empty())
        m_folderChooser->SetSelection(m_recentFolders.Index(m_currentFolder, true));
}

void qbTemplateBrowserDialog::PopulateFiles()
{
    m_fileList->Clear();
    // A missing folder leaves the list empty, which SelectCurrentFile then turns into no selection
    // and an empty preview.
    if (m_currentFolder.empty() || !wxDir::Exists(m_currentFolder))
        return;
    wxArrayString paths;
    {
        // An unreadable folder is an empty list, not a message.
        wxLogNull quiet;
        wxDir folder(m_currentFolder);
        if (!folder.IsOpened())
            return;
        // The null escape character switches off wxSplit's escaping, so a backslash in a pattern
        // is an ordinary character.
        wxArrayString patterns = wxSplit(GetFileSpec(), ';', '\0');
        for (wxString pattern : patterns) {
            // Works on a copy of the pattern, so blanks around the separators, as in "*.quobe;
            // *.stylesheet", do no harm.
            pattern.Trim(true).Trim(false);
            if (pattern.empty())
                continue;
            wxString name;
            // The flag asks for plain files only: subfolders and hidden files are not listed.
            for (bool more = folder.GetFirst(&name, pattern, wxDIR_FILES); more; more = folder.GetNext(&name)) {
                const wxString path = JoinFolder(name);
                // A file that matches two of the patterns is found twice but listed once.
                if (paths.Index(path, true) == wxNOT_FOUND)
                    paths.Add(path);
            }
        }
    }
    // The comparison is case-sensitive, so "Zebra.quobe" comes before "apple.quobe". All paths
    // share one folder, so the names alone decide the order.
    std::sort(paths.begin(), paths.end());
    for (const wxString& path : paths)
        m_fileList->Append(wxFileName(path).GetFullName());
}

// Expects the list to be filled for the current folder. Afterwards the selected file is either an
// entry of that list or empty, whatever it was before.
void qbTemplateBrowserDialog::SelectCurrentFile()
{
    if (m_fileList->IsEmpty()) {
        ShowPreview(wxString());
        m_selectedFile.clear();
    } else {
        int item = 0;
        const wxFileName selected(m_selectedFile);
        // The folders are compared as exact text; when they differ, item 0 stands.
        if (!m_selectedFile.empty() && selected.GetPath() == m_currentFolder) {
            const int found = m_fileList->FindString(selected.GetFullName(), false);
            if (found != wxNOT_FOUND)
                item = found;
        }
        // Setting the selection from code sends no list event, so the preview has to be refreshed
        // here and not by OnFileClicked.
        m_fileList->SetSelection(item);
        // Takes the name as the folder spells it: a selected "novel.QUOBE" becomes "Novel.quobe"
        // when that is the listed entry.
        m_selectedFile = JoinFolder(m_fileList->GetString(item));
        // The file may have gone since the folder was read, and DescribeFile may only be called
        // for a file that exists.
        ShowPreview(wxFileName::FileExists(m_selectedFile) ? m_selectedFile : wxString());
    }
    // Must follow ShowPreview, because describing a file is what prepares its cover.
    UpdateCover();
}

void qbTemplateBrowserDialog::ShowPreview(const wxString& path)
{
    // For an empty path DescribeFile is not called, so whatever a derived class kept from the file
    // before is still there. UpdateCover has to look at the previewed path to notice this.
    m_previewedFile = path;
    m_preview->SetPage(path.empty() ? wxString("<html><body></body></html>") : DescribeFile(path));
}

void qbTemplateBrowserDialog::SetCoverBitmap(const wxBitmap& bitmap)
{
    m_cover->SetBitmap(bitmap.IsOk() ? bitmap : wxNullBitmap);
    // A new picture can change the size the control wants, so the sizers are run again.
    Layout();
}

bool qbTemplateBrowserDialog::TransferDataToWindow()
{
    // While this flag is set the list and chooser handlers return at once, so filling the controls
    // cannot start a second refill.
    m_updating = true;
    m_readOnlyCtrl->SetValue(m_openReadOnly);
    if (m_showLocations) {
        PopulateLocations();
        PopulateFiles();
        SelectCurrentFile();
        // Up and Down go through the files at once; Enter takes the one shown.
        m_fileList->SetFocus();
    }
    m_updating = false;
    return true;
}

bool qbTemplateBrowserDialog::TransferDataFromWindow()
{
    // Only the check box needs reading: the folder and the selected file are kept up to date by
    // the handlers as the user moves about.
    m_openReadOnly = m_readOnlyCtrl->GetValue();
    return true;
}

// The order matters: the files depend on the current folder and the selection on the files. The
// flag is cleared at the end, not restored, so this must not be called from within another guarded
// stretch.
void qbTemplateBrowserDialog::RefillAll()
{
    m_updating = true;
    PopulateLocations();
    PopulateFiles();
    SelectCurrentFile();
    m_updating = false;
}

wxMenu* qbTemplateBrowserDialog::CreateLocationMenu() const
{
    auto* menu = new wxMenu;
    menu->Append(ID_CHOOSE_FOLDER, _("Choose Folder"));
    menu->Append(ID_CHOOSE_FILE, _("Choose File"));
    menu->Append(ID_TEMPLATE_FOLDER, _("Go to Template Folder"));
    if (!m_recentFiles.empty()) {
        menu->AppendSeparator();
        // The position in the array is coded in the id: the third file gets 11502, and
        // OnMenuRecentFile subtracts 11500 to get index 2 back.
        for (size_t i = 0; i < m_recentFiles.size() && i < size_t(RecentFileIdCount); ++i)
            menu->Append(FirstRecentFileId + int(i), MenuLabel(wxFileName(m_recentFiles[i]).GetFullName()));
    }
    return menu;
}

void qbTemplateBrowserDialog::GoToTemplateFolder()
{
    if (m_templatesFolder.empty())
        return;
    // With no selected file, SelectCurrentFile takes the first file of the template folder.
    m_selectedFile.clear();
    m_currentFolder = m_templatesFolder;
    RefillAll();
}

void qbTemplateBrowserDialog::ChooseRecentFile(int index)
{
    // A recent file that has been moved or deleted is passed over, and the dialog stays where it
    // was.
    if (index < 0 || size_t(index) >= m_recentFiles.size() || !wxFileName::FileExists(m_recentFiles[index]))
        return;
    ChooseFile(m_recentFiles[index]);
}

void qbTemplateBrowserDialog::ChooseFile(const wxString& path)
{
    // The path stays selected only if the refilled list contains it, so it has to match the file
    // spec; otherwise the first listed file takes its place.
    m_selectedFile = path;
    m_currentFolder = wxFileName(path).GetPath();
    RefillAll();
}

void qbTemplateBrowserDialog::ChooseFolder(const wxString& folder)
{
    // The selected file is left alone here: it stays selected if it lies in the new folder, else
    // SelectCurrentFile replaces it.
    m_currentFolder = folder;
    RefillAll();
}

void qbTemplateBrowserDialog::OnFolderChosen(wxCommandEvent&)
{
    if (m_updating)
        return;
    // The folder comes from the chooser's own items, so the chooser needs no refill and only the
    // files and the selection are renewed.
    m_currentFolder = m_folderChooser->GetValue();
    m_updating = true;
    PopulateFiles();
    SelectCurrentFile();
    m_updating = false;
}

void qbTemplateBrowserDialog::OnFileClicked(wxCommandEvent& event)
{
    if (m_updating || event.GetSelection() < 0)
        return;
    m_selectedFile = JoinFolder(m_fileList->GetString(event.GetSelection()));
    // Clicking the file already shown does not describe it again, which for a project would mean
    // copying and opening it once more.
    if (m_selectedFile != m_previewedFile) {
        ShowPreview(wxFileName::FileExists(m_selectedFile) ? m_selectedFile : wxString());
        UpdateCover();
    }
}

void qbTemplateBrowserDialog::OnFileDoubleClicked(wxCommandEvent& event)
{
    if (m_updating)
        return;
    const int item = event.GetSelection();
    if (item < 0 || unsigned(item) >= m_fileList->GetCount())
        return;
    m_selectedFile = JoinFolder(m_fileList->GetString(item));
    // EndModal does not validate or transfer by itself, so the steps of the OK button are done
    // here first.
    if (Validate() && TransferDataFromWindow())
        EndModal(wxID_OK);
}

void qbTemplateBrowserDialog::OnLocationMenuButton(wxCommandEvent&)
{
    // PopupMenu returns once the menu is closed and its command handled, so the menu can be
    // deleted at the end of this method.
    std::unique_ptr<wxMenu> menu(CreateLocationMenu());
    PopupMenu(menu.get());
}

void qbTemplateBrowserDialog::OnMenuChooseFolder(wxCommandEvent&)
{
    wxDirDialog dialog(this, _("Choose a directory"), m_currentFolder, wxDD_DEFAULT_STYLE | wxRESIZE_BORDER);
    if (dialog.ShowModal() != wxID_OK)
        return;
    ChooseFolder(dialog.GetPath());
}

void qbTemplateBrowserDialog::OnMenuChooseFile(wxCommandEvent&)
{
    wxFileDialog dialog(this, _("Choose a file"), m_currentFolder, wxFileName(m_selectedFile).GetFullName(),
                        GetWildcard(), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        ChooseFile(dialog.GetPath());
}

void qbTemplateBrowserDialog::OnMenuTemplateFolder(wxCommandEvent&)
{
    GoToTemplateFolder();
}

void qbTemplateBrowserDialog::OnMenuRecentFile(wxCommandEvent& event)
{
    ChooseRecentFile(event.GetId() - FirstRecentFileId);
}

void qbTemplateBrowserDialog::OnImportOptions(wxCommandEvent&)
{
    ShowImportOptions();
}

// ---------------------------------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(qbProjectBrowserDialog, qbTemplateBrowserDialog);

wxString qbProjectBrowserDialog::GetFileSpec() const
{
    return m_includeStyleSheets ? wxString("*.quobe;*.stylesheet") : wxString("*.quobe");
}

wxString qbProjectBrowserDialog::GetWildcard() const
{
    // The file dialog expects pairs of description and pattern joined by "|", so a further type
    // adds one "|" and its own pair.
    wxString wildcard = _("Quobe Files (*.quobe)|*.quobe");
    if (m_includeStyleSheets)
        wildcard << "|" << _("Quobe Stylesheets (*.stylesheet)|*.stylesheet");
    return wildcard;
}

// Besides returning the page this leaves the cover in m_coverBitmap, where UpdateCover picks it
// up.
wxString qbProjectBrowserDialog::DescribeFile(const wxString& path)
{
    // Cleared first, so that the early returns for a style sheet or an unreadable project do not
    // leave the previous project's cover behind.
    m_coverBitmap = wxNullBitmap;
    const wxString name = EscapeHTML(wxFileName(path).GetFullName());
    wxString html = "<html><body>";
    if (wxFileName(path).GetExt().Lower() != "quobe")
        return html + "<h3>" + name + "</h3><p>" + EscapeHTML(_("A style sheet file.")) + "</p></body></html>";
    // Read from a private copy and let go at once: nothing holds the user's file.
    qbSourceProject source(nullptr);
    if (!source.Open(path))
        return html + "<p>" + EscapeHTML(source.GetError()) + "</p></body></html>";
    // The project and the references taken from it belong to the local source and end with this
    // method; only the HTML text and the bitmap outlive it.
    qbProject& project = *source.GetSource();
    const qbQuobeProjectData& data = project.GetProjectData();
    const ebBasicInfo& info = data.m_basicInfo;
    // The file name was escaped above and must not be escaped again, or its escapes would show as
    // text.
    const wxString title = info.GetTitle().empty() ? name : EscapeHTML(info.GetTitle());
    html << "<h3>" << title << "</h3><table>";
    // Escapes both parts itself, so callers pass plain text. An empty value gives no row at all.
    const auto row = [&html](const wxString& label, const wxString& value) {
        if (!value.empty())
            html << "<tr><td valign=\"top\"><b>" << EscapeHTML(label) << "</b></td><td>" << EscapeHTML(value)
                 << "</td></tr>";
    };
    row(_("Author:"), info.GetAuthor());
    row(_("Language:"), info.GetLanguage());
    row(_("Description:"), info.GetDescription());
    wxString configurations;
    // The separator goes before each name but the first: "Print" and "Web" give "Print, Web".
    for (const wxString& configuration : data.m_configurations.GetNames())
        configurations << (configurations.empty() ? "" : ", ") << configuration;
    row(_("Configurations:"), configurations);
    row(_("File:"), path);
    html << "</table>";
    project.EnsureRootFolders();
    tsDocumentList sections;
    std::vector<int> depths;
    project.GetBookSections(sections, depths);
    if (!sections.empty()) {
        html << "<p><b>" << EscapeHTML(_("Sections:")) << "</b></p><ul>";
        for (tsDocument* section : sections)
            html << "<li>" << EscapeHTML(section->GetTitle()) << "</li>";
        html << "</ul>";
    }
    html << "</body></html>";
    if (data.m_coverDesigns.GetCount() > 0) {
        // Uses the minimum width set in CreateControls, so the controls must exist by now. A width
        // below 40, including the -1 of an unset minimum, is raised to 40.
        const int width = std::max(GetCoverCtrl()->GetMinSize().x, 40);
        m_coverBitmap = data.m_coverDesigns.GetItem(0)->RenderToBitmap(nullptr, width, -1, true, true);
    }
    return html;
}

bool qbProjectBrowserDialog::CreateForBrowsing(wxWindow* parent, wxWindowID id, const wxArrayString* savedFolders)
{
    SetTemplatesFolder(qbProjectAppServices::Get().GetUserTemplatesFolder());
    // With a null pointer, folders set earlier stay in place.
    if (savedFolders)
        SetRecentFolders(*savedFolders);
    if (tsProjectManager* manager = tsProjectManager::Get())
        SetRecentFiles(manager->GetFileHistory());
    return Create(parent, id, _("Browse"), wxDefaultPosition, wxSize(453, 394),
                  wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
}

bool qbProjectBrowserDialog::UpdateCover()
{
    // With nothing previewed the kept bitmap may still belong to the project shown before, so an
    // empty picture is shown instead.
    SetCoverBitmap(GetPreviewedFile().empty() ? wxNullBitmap : m_coverBitmap);
    return true;
}

bool qbProjectBrowserDialog::ShowImportOptions()
{
    // The dialog starts from the present components, and they are replaced only on OK; cancelling
    // keeps the earlier choice. The result is true in both cases.
    qbProjectImportOptionsDialog dialog(this, wxString(), m_components, _("Import from Project"), false);
    if (dialog.ShowModal() == wxID_OK)
        m_components = dialog.GetOptions();
    return true;
}
