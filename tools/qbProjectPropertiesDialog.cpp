/*
 * Builds the project properties dialog as a tree of pages and runs it modally on a working copy of
 * the caller's project data. qbShowProjectPropertiesDialog fills that copy, sets the read-only
 * flag and the initial configuration, then calls Create, because the pages are built there and
 * several are handed pointers into the copy. On OK the pages transfer their values and the copy is
 * written back to the caller; on Cancel the caller's record stays as it was. While a dialog
 * exists, a static pointer to it lets code without a reference ask for the configuration and style
 * sheet being edited. The last page shown is kept in a static as well, so the next dialog can open
 * on it.
 */
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/ebOptionsPage.h"

#include "framework/tsProjectManager.h"
#include "project/ProjectAppServices.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "tools/qbAssetEditorPanel.h"
#include "tools/qbConfigurationPanel.h"
#include "tools/qbProjectPropertiesAccessibilityPage.h"
#include "tools/qbProjectPropertiesDocumentPage.h"
#include "tools/qbProjectPropertiesFieldsPage.h"
#include "tools/qbProjectPropertiesHTMLHelpPage.h"
#include "tools/qbProjectPropertiesKindleRegionsPage.h"
#include "tools/qbMultipleStringTablePanel.h"
#include "tools/qbProjectPropertiesFindPresetsPage.h"
#include "tools/qbProjectPropertiesPageLayoutPage.h"
#include "tools/qbProjectPropertiesFootnotesPage.h"
#include "tools/qbProjectPropertiesStringTablesPage.h"
#include "tools/qbPropertiesDialogContentsPage.h"
#include "tools/qbProjectPropertiesStylesPage.h"
#include "tools/qbPropertiesDialogCoverPage.h"
#include "tools/qbPropertiesDialogMetaDataPage2.h"

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/treebook.h>
#include <wx/utils.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbProjectPropertiesDialog, wxScrollingPropertySheetDialog);

wxBEGIN_EVENT_TABLE(qbProjectPropertiesDialog, wxScrollingPropertySheetDialog)
    EVT_BUTTON(wxID_OK, qbProjectPropertiesDialog::OnOK)
        EVT_BUTTON(wxID_CANCEL, qbProjectPropertiesDialog::OnCancel)
            EVT_BUTTON(wxID_HELP, qbProjectPropertiesDialog::OnHelp)
                EVT_MENU(qbProjectPropertiesDialog::ID_FIND, qbProjectPropertiesDialog::OnFind)
                    wxEND_EVENT_TABLE()

                        qbProjectPropertiesDialog* qbProjectPropertiesDialog::sm_currentDialog = nullptr;
// Index of the page shown when the last dialog closed. It outlives the dialog, and -1 means that
// there is no page to return to.
int qbProjectPropertiesDialog::sm_rememberedPage = -1;

namespace {

// The pages that exist, in the order shown, with the help topic of each.
struct PageInfo
{
    // wxTRANSLATE only marks the text for the message catalogue and leaves it in English, so each
    // use has to pass it through wxGetTranslation.
    const char* title;
    // Must not be 0, since GetSelectedPageHelpTopic returns 0 for "no topic".
    int helpTopic;
};
const PageInfo kMetadataPage = {wxTRANSLATE("Metadata"), 1124};
// The metadata page's Project tab has a topic of its own.
const int kMetadataProjectTabHelpTopic = 1125;
const PageInfo kCoverPage = {wxTRANSLATE("Cover"), 1126};
const PageInfo kStylesPage = {wxTRANSLATE("Styles"), 1127};
const PageInfo kIndexesPage = {wxTRANSLATE("Indexes"), 1128};
const PageInfo kConfigurationsPage = {wxTRANSLATE("Configurations"), 1135};
const PageInfo kAssetsPage = {wxTRANSLATE("Assets"), 1134};
const PageInfo kPageLayoutPage = {wxTRANSLATE("Page Layout"), 1141};
const PageInfo kFieldsPage = {wxTRANSLATE("Fields & Numbering"), 1144};
const PageInfo kHTMLHelpPage = {wxTRANSLATE("HTML Help"), 1145};
const PageInfo kAccessibilityPage = {wxTRANSLATE("Accessibility"), 1147};
const PageInfo kStringsPage = {wxTRANSLATE("Strings"), 1137};
const PageInfo kOptionsPage = {wxTRANSLATE("Options"), 1138};
const PageInfo kFixedLayoutPage = {wxTRANSLATE("Fixed Layout"), 1140};
const PageInfo kFindPresetsPage = {wxTRANSLATE("Find & Replace"), 1146};
const PageInfo kDocumentPage = {wxTRANSLATE("Document"), 1150};
// HasPage searches this table. A new page needs an entry here, an AddPage at the same place in
// CreateControls and a branch in GetSelectedPageHelpTopic, or its name, position and help will
// disagree.
const PageInfo* const kPages[] = {&kMetadataPage,       &kCoverPage,      &kStylesPage,      &kIndexesPage,
                                  &kConfigurationsPage, &kAssetsPage, &kStringsPage,    &kOptionsPage,     &kFixedLayoutPage, &kPageLayoutPage,
                                  &kFieldsPage,         &kHTMLHelpPage,   &kFindPresetsPage, &kAccessibilityPage,
                                  &kDocumentPage};

} // namespace

// The working data and the change summary are allocated here, before any window exists, so a
// caller can fill them between construction and Create.
qbProjectPropertiesDialog::qbProjectPropertiesDialog()
    : m_projectData(std::make_unique<qbQuobeProjectData>()),
      m_changeSummary(std::make_unique<qbProjectUndoScope>())
{
    Init();
}

// Creates the window at once, so the pages are built from the working data as the default
// constructor leaves it. A caller with data, a read-only flag or an initial configuration to pass
// uses the default constructor, sets them and then calls Create.
qbProjectPropertiesDialog::qbProjectPropertiesDialog(qbProject* project, wxWindow* parent, wxWindowID id,
                                                     const wxString& caption, const wxPoint& pos,
                                                     const wxSize& size, long style)
    : qbProjectPropertiesDialog()
{
    Create(project, parent, id, caption, pos, size, style);
}

qbProjectPropertiesDialog::~qbProjectPropertiesDialog()
{
    // Another dialog constructed later may have taken over the pointer; it is cleared only while
    // it still refers to this one.
    if (sm_currentDialog == this)
        sm_currentDialog = nullptr;
}

void qbProjectPropertiesDialog::Init()
{
    // Registered before the pages are built, so that GetCurrentConfiguration and
    // GetCurrentStyleSheet can already answer while CreateControls runs. The page pointers are
    // still null then, which is why users of them test first.
    sm_currentDialog = this;
    m_configurationsPage = nullptr;
    m_metadataPage = nullptr;
    m_coverPage = nullptr;
    m_stylesPage = nullptr;
    m_accessibilityPage = nullptr;
    m_contentsPage = nullptr;
    m_stringTablesPage = nullptr;
    m_assetsPage = nullptr;
    m_findPresetsPage = nullptr;
    m_documentPage = nullptr;
    m_initialConfiguration = nullptr;
    m_readOnly = false;
    m_modified = false;
}

bool qbProjectPropertiesDialog::Create(qbProject* project, wxWindow* parent, wxWindowID id,
                                       const wxString& caption, const wxPoint& pos, const wxSize& size,
                                       long style)
{
    // Stored before CreateControls, which passes the project to the configuration and string table
    // panels and looks up its current document.
    m_project = project;
    // The extra styles are set ahead of the window's creation because the context help button has
    // to be requested by then. Blocking events keeps the dialog's command events from travelling
    // on to the parent window.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    // The base Create makes the book control from this style, so it has to come first.
    // OnPageChanged is bound to the treebook's event and would not be called for another kind of
    // book.
    SetSheetStyle(wxPROPSHEET_TREEBOOK);
    if (!wxScrollingPropertySheetDialog::Create(parent, id, caption, pos, size, style, "dialog"))
        return false;
    // The buttons are made before CreateControls, which finds them by id to set their help texts.
    CreateButtons(wxOK | wxCANCEL | wxHELP);
    CreateControls();
    LayoutDialog();
    Centre(wxBOTH);
    return true;
}

void qbProjectPropertiesDialog::CreateControls()
{
    wxBookCtrlBase* book = GetBookCtrl();
    book->SetSize(wxSize(500, 200));

    // The page is given addresses inside m_projectData. That object must therefore stay in place
    // while the page lives: new contents are assigned into it, and the object itself is not
    // replaced.
    m_metadataPage =
        new qbPropertiesDialogMetaDataPage2(&m_projectData->m_basicInfo, &m_projectData->m_metadataProperties,
                                            &m_projectData->m_customMetadataProperties, book);
    // Asks for validation and data transfer to descend into nested panels as well. The flag is
    // combined with the existing extra style so that whatever the page set for itself is kept.
    m_metadataPage->SetExtraStyle(m_metadataPage->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    book->AddPage(m_metadataPage, wxGetTranslation(kMetadataPage.title), false);

    m_coverPage = new qbPropertiesDialogCoverPage(book, wxID_ANY);
    book->AddPage(m_coverPage, wxGetTranslation(kCoverPage.title), false);
    m_stylesPage = new qbProjectPropertiesStylesPage(book, wxID_ANY);
    book->AddPage(m_stylesPage, wxGetTranslation(kStylesPage.title), false);
    m_contentsPage = new qbPropertiesDialogContentsPage(book, wxID_ANY);
    book->AddPage(m_contentsPage, wxGetTranslation(kIndexesPage.title), false);
    LayoutDialog();

    m_configurationsPage = new qbConfigurationPanel(book, wxID_ANY, wxDefaultPosition, wxSize(400, 200));
    m_configurationsPage->SetExtraStyle(m_configurationsPage->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    book->AddPage(m_configurationsPage, wxGetTranslation(kConfigurationsPage.title), false);
    // The panel receives the working list by address, along with the configuration and option to
    // open on. Both initial values are read here, so setting them after Create has no effect on
    // the panel.
    m_configurationsPage->SetConfigurations(m_project, &m_projectData->m_configurations,
                                            m_initialConfiguration, m_initialOptionName);
    LayoutDialog();

    m_assetsPage = new qbAssetEditorPanel(false, book, wxID_ANY, wxDefaultPosition, wxSize(500, 400));
    book->AddPage(m_assetsPage, wxGetTranslation(kAssetsPage.title), false);

    // The pages stand in the order of the page table, those not built here left out.
    m_stringTablesPage = new qbProjectPropertiesStringTablesPage(book, wxID_ANY);
    book->AddPage(m_stringTablesPage, wxGetTranslation(kStringsPage.title), false);
    if (qbMultipleStringTablePanel* strings = m_stringTablesPage->GetStringTablePanel()) {
        // The name was stored by RememberChoices when an earlier dialog was closed with OK or
        // Cancel.
        strings->SetInitialTableName(qbProjectPropertiesStringTablesPage::GetRememberedTableName());
        strings->SetStringTables(&m_projectData->m_stringTables);
        strings->SetProject(m_project);
    }

    // No member points to this page; GetSelectedPageHelpTopic recognises it by its class. The same
    // holds for the fixed layout, page layout, fields and HTML help pages.
    auto* options = new ebOptionsPage(book);
    options->SetExtraStyle(options->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    book->AddPage(options, wxGetTranslation(kOptionsPage.title), false);

    auto* fixedLayout = new qbProjectPropertiesKindleRegionsPage(book);
    fixedLayout->SetExtraStyle(fixedLayout->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    book->AddPage(fixedLayout, wxGetTranslation(kFixedLayoutPage.title), false);

    book->AddPage(new qbProjectPropertiesPageLayoutPage(book, wxID_ANY), wxGetTranslation(kPageLayoutPage.title),
                  false);

    auto* fields = new qbProjectPropertiesFieldsPage(book, wxID_ANY);
    fields->SetExtraStyle(fields->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    book->AddPage(fields, wxGetTranslation(kFieldsPage.title), false);

    auto* htmlHelp = new qbProjectPropertiesHTMLHelpPage(book, wxID_ANY);
    htmlHelp->SetExtraStyle(htmlHelp->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    book->AddPage(htmlHelp, wxGetTranslation(kHTMLHelpPage.title), false);

    m_findPresetsPage = new qbProjectPropertiesFindPresetsPage(book, wxID_ANY);
    book->AddPage(m_findPresetsPage, wxGetTranslation(kFindPresetsPage.title), false);

    m_accessibilityPage =
        new qbProjectPropertiesAccessibilityPage(book, wxID_ANY, wxDefaultPosition, wxSize(400, 200));
    m_accessibilityPage->SetExtraStyle(m_accessibilityPage->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    m_accessibilityPage->SetSettings(m_projectData->m_accessibilitySettings);
    book->AddPage(m_accessibilityPage, wxGetTranslation(kAccessibilityPage.title), false);

    tsProjectManager* manager = tsProjectManager::Get();
    // Null without a project manager, and possibly without an open document. IsShownFor has to
    // refuse null, because the title is read from the document straight after.
    tsDocument* document = manager ? manager->GetCurrentDocument(m_project) : nullptr;
    if (qbProjectPropertiesDocumentPage::IsShownFor(document)) {
        m_documentPage = new qbProjectPropertiesDocumentPage(book, wxID_ANY);
        m_documentPage->SetDocumentName(document->GetTitle());
        book->AddPage(m_documentPage, wxGetTranslation(kDocumentPage.title), false);
    }
    LayoutDialog();

    // The flag is read once, here, so SetReadOnly must be called before Create.
    m_assetsPage->SetReadOnly(m_readOnly);
    m_assetsPage->SetFragments(&m_projectData->m_htmlAssets);
    m_assetsPage->RefreshPanel(false);

    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->SetHelpText(_("Confirms your changes."));
    if (wxWindow* cancel = FindWindow(wxID_CANCEL))
        cancel->SetHelpText(_("Cancels this operation."));
    if (wxWindow* help = FindWindow(wxID_HELP))
        help->SetHelpText(_("Shows help on this dialog."));

    // Bound after the last AddPage, so selection changes caused by adding pages do not reach
    // OnPageChanged while the dialog is half built.
    book->Bind(wxEVT_TREEBOOK_PAGE_CHANGED, &qbProjectPropertiesDialog::OnPageChanged, this);
    // F1 is the Help button: the page of the dialog's current page, not a note on one control
    // (Describe Window gives those).
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // F1 with Shift, Ctrl or Alt falls through to Skip and keeps its usual meaning. For plain
        // F1 the handler returns without Skip, so the focused control does not see the key.
        if (event.GetKeyCode() == WXK_F1 && event.GetModifiers() == wxMOD_NONE) {
            wxCommandEvent help(wxEVT_BUTTON, wxID_HELP);
            OnHelp(help);
            return;
        }
        event.Skip();
    });

    // Ctrl+F arrives as a menu command with ID_FIND, which the event table sends to OnFind.
    wxAcceleratorEntry entries[1];
    entries[0].Set(wxACCEL_CTRL, 'F', ID_FIND);
    SetAcceleratorTable(wxAcceleratorTable(1, entries));
}

// Finds the configuration in the working copy, not in the project, so unsaved edits are seen. The
// project's current configuration is matched by name first, then comes the row selected in the
// panel, then the first entry. With "A" and "B" in the list, "B" current and "A" selected, the
// result is "B"; if "B" has been renamed in the dialog, the name no longer matches and the
// selected "A" is returned.
qbBuildConfiguration* qbProjectPropertiesDialog::GetCurrentConfiguration()
{
    qbProjectPropertiesDialog* dialog = sm_currentDialog;
    if (!dialog)
        return nullptr;
    qbBuildConfigurations& list = dialog->GetProjectData().m_configurations;
    // Before the configurations page exists this is -1, which fails the range test below.
    const int selected = dialog->m_configurationsPage ? dialog->m_configurationsPage->GetSelectedIndex() : -1;
    if (dialog->m_project) {
        if (qbBuildConfiguration* current = dialog->m_project->GetCurrentConfiguration()) {
            if (qbBuildConfiguration* same = list.FindConfiguration(current->GetName()))
                return same;
        }
    }
    if (selected >= 0 && selected < list.GetCount())
        return list.GetItem(selected);
    return list.GetItem(0);
}

// Looks up the sheet named by the current configuration among the working sheets. An unknown name
// falls back to the first sheet, and the result is null when there are no sheets or no dialog.
wxRichTextStyleSheet* qbProjectPropertiesDialog::GetCurrentStyleSheet()
{
    qbProjectPropertiesDialog* dialog = sm_currentDialog;
    if (!dialog)
        return nullptr;
    wxStyleSheetDatabase& sheets = dialog->GetProjectData().m_styleSheets;
    if (const qbBuildConfiguration* configuration = GetCurrentConfiguration())
        if (wxRichTextStyleSheet* sheet = sheets.FindSheet(configuration->GetString("Style sheet")))
            return sheet;
    return sheets.GetCount() > 0 ? sheets.GetSheet(0) : nullptr;
}

// Adds a bold title followed by a line that takes the rest of the width, then the description
// beneath it. An empty text adds the title row alone.
void qbAddPropertiesHeading(wxWindow* parent, wxSizer* sizer, const wxString& title, const wxString& text)
{
    auto* heading = new wxStaticText(parent, wxID_STATIC, title);
    heading->SetFont(heading->GetFont().Bold());
    // The size taken at creation was the plain font's: the bold title was cut short.
    heading->SetMinSize(heading->GetTextExtent(heading->GetLabel()));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(heading, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    row->Add(new wxStaticLine(parent, wxID_STATIC), 1, wxALIGN_CENTER_VERTICAL);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    if (text.empty())
        return;
    auto* description = new wxStaticText(parent, wxID_STATIC, text);
    // The wrap width scales with the display: where sizes are in physical pixels, 500 becomes 750
    // at 150%.
    description->Wrap(parent->FromDIP(500));
    sizer->Add(description, 0, wxALL, 5);
}

// Records each name once however often the sheet is edited. The comparison is case-sensitive, so
// "Book" and "book" are two entries. After OK the names are added to the caller's undo scope.
void qbProjectPropertiesDialog::NoteStyleSheetChanged(const wxString& name)
{
    if (m_changedStyleSheets.Index(name, true) == wxNOT_FOUND)
        m_changedStyleSheets.Add(name);
}

// Kept in a list separate from NoteStyleSheetChanged, so one name can stand in both.
void qbProjectPropertiesDialog::NoteConfigurationStyleSheetChanged(const wxString& name)
{
    if (m_changedConfigurationSheets.Index(name, true) == wxNOT_FOUND)
        m_changedConfigurationSheets.Add(name);
}

// Compares with the titles as displayed, so the caller passes a translated one. Gives -1 when the
// page is not in this dialog, as for "Document" when the current document does not qualify.
int qbProjectPropertiesDialog::FindPageByTitle(const wxString& title) const
{
    wxBookCtrlBase* book = GetBookCtrl();
    for (size_t i = 0; i < book->GetPageCount(); ++i) {
        if (book->GetPageText(i) == title)
            return static_cast<int>(i);
    }
    return -1;
}

// Accepts the English or the translated title. It answers from the table and needs no built page,
// so "Document" is reported even when a dialog opened now would leave it out.
bool qbProjectPropertiesDialog::HasPage(const wxString& name)
{
    for (const PageInfo* page : kPages) {
        if (name == page->title || name == wxGetTranslation(page->title))
            return true;
    }
    return false;
}

int qbProjectPropertiesDialog::GetSelectedPageHelpTopic() const
{
    wxWindow* page = GetBookCtrl()->GetCurrentPage();
    if (!page)
        return 0;
    // The second tab, index 1, gives 1125; any other tab gives 1124.
    if (page == m_metadataPage)
        return m_metadataPage->GetNotebook()->GetSelection() == 1 ? kMetadataProjectTabHelpTopic
                                                                  : kMetadataPage.helpTopic;
    if (page == m_coverPage)
        return kCoverPage.helpTopic;
    if (page == m_stylesPage)
        return kStylesPage.helpTopic;
    if (page == m_configurationsPage)
        return kConfigurationsPage.helpTopic;
    if (page == m_accessibilityPage)
        return kAccessibilityPage.helpTopic;
    if (page == m_contentsPage)
        return kIndexesPage.helpTopic;
    if (wxDynamicCast(page, ebOptionsPage))
        return kOptionsPage.helpTopic;
    if (wxDynamicCast(page, qbProjectPropertiesKindleRegionsPage))
        return kFixedLayoutPage.helpTopic;
    if (wxDynamicCast(page, qbProjectPropertiesPageLayoutPage))
        return kPageLayoutPage.helpTopic;
    if (wxDynamicCast(page, qbProjectPropertiesFieldsPage))
        return kFieldsPage.helpTopic;
    if (wxDynamicCast(page, qbProjectPropertiesHTMLHelpPage))
        return kHTMLHelpPage.helpTopic;
    if (page == m_stringTablesPage)
        return kStringsPage.helpTopic;
    if (page == m_assetsPage)
        return kAssetsPage.helpTopic;
    if (page == m_findPresetsPage)
        return kFindPresetsPage.helpTopic;
    if (page == m_documentPage)
        return kDocumentPage.helpTopic;
    return 0;
}

void qbProjectPropertiesDialog::OnPageChanged(wxBookCtrlEvent& event)
{
    // Passes the event on, so other handlers of the page change still run.
    event.Skip();
    // The metadata the cover shows may have changed on another page.
    if (m_coverPage && event.GetSelection() != wxNOT_FOUND &&
        GetBookCtrl()->GetPage(static_cast<size_t>(event.GetSelection())) == m_coverPage) {
        // Moves what was typed on the metadata page into the working data before the cover is
        // redrawn from the same design. The result is ignored because the page change has already
        // happened.
        if (m_metadataPage)
            m_metadataPage->TransferDataFromWindow();
        m_coverPage->ShowDesign(m_coverPage->GetSelectedDesign());
    }
}

bool qbProjectPropertiesDialog::TransferDataToWindow()
{
    return wxScrollingPropertySheetDialog::TransferDataToWindow();
}

bool qbProjectPropertiesDialog::TransferDataFromWindow()
{
    return wxScrollingPropertySheetDialog::TransferDataFromWindow();
}

void qbProjectPropertiesDialog::OnOK(wxCommandEvent&)
{
    // When a page refuses its values the dialog stays open, and nothing is remembered or closed.
    if (!TransferDataFromWindow())
        return;
    RememberChoices();
    EndModal(wxID_OK);
}

// Skip hands the event to the base dialog, which does the closing; without it the Cancel button
// would leave the dialog open.
void qbProjectPropertiesDialog::OnCancel(wxCommandEvent& event)
{
    RememberChoices();
    event.Skip();
}

// Runs for Cancel as well as OK: where the user was looking is kept even when the edits are
// dropped.
void qbProjectPropertiesDialog::RememberChoices()
{
    sm_rememberedPage = GetBookCtrl()->GetSelection();
    if (m_stringTablesPage && m_stringTablesPage->GetStringTablePanel())
        qbProjectPropertiesStringTablesPage::SetRememberedTableName(
            m_stringTablesPage->GetStringTablePanel()->GetSelectedTableName());
}

void qbProjectPropertiesDialog::OnHelp(wxCommandEvent&)
{
    const int topic = GetSelectedPageHelpTopic();
    // Topic 1127 is passed as the text "1127", and a page without a topic gives an empty string.
    qbModule::ShowHelpTopic(topic != 0 ? wxString::Format("%d", topic) : wxString(), this);
}

void qbProjectPropertiesDialog::OnFind(wxCommandEvent&)
{
    // On the other pages Ctrl+F does nothing.
    if (m_configurationsPage && GetBookCtrl()->GetCurrentPage() == m_configurationsPage)
        m_configurationsPage->GetSearchCtrl()->SetFocus();
}

// Shows the dialog and returns true only when it was closed with OK. In any other case, including
// a missing project or data, the caller's record is left unchanged.
bool qbShowProjectPropertiesDialog(qbProjectPropertiesEdit& edit)
{
    if (!edit.project || !edit.data)
        return false;
    qbProjectPropertiesDialog dialog;
    dialog.GetProjectData().SetDefaults();
    // Assigned into the dialog's existing object before Create, because the pages take their
    // pointers to it there.
    dialog.GetProjectData() = *edit.data;
    dialog.SetReadOnly(edit.readOnly);
    if (edit.configuration) {
        // The name is left with the page class because the styles page itself is not built until
        // Create. An empty name and "(none)" both mean that there is no sheet to select.
        const wxString sheet = edit.configuration->GetString("Style sheet");
        if (!sheet.empty() && sheet != "(none)")
            qbProjectPropertiesStylesPage::SetPendingStyleSheet(sheet);
        dialog.SetInitialConfiguration(edit.configuration);
        dialog.SetInitialOptionName(edit.option);
    }
    {
        // The block ends the busy cursor once the pages are built, before the dialog waits for the
        // user.
        wxBusyCursor busy;
        // The size is given in dialog units of the parent, so it follows the parent's font;
        // without a parent the default size is used.
        dialog.Create(edit.project, edit.parent, qbProjectPropertiesDialog::ID_DIALOG,
                      _("Project Properties"), wxDefaultPosition,
                      edit.parent ? edit.parent->ConvertDialogToPixels(wxSize(267, 185)) : wxDefaultSize,
                      wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    }
    wxBookCtrlBase* book = dialog.GetBookCtrl();
    // A requested page takes precedence, and the remembered index is not tried when that title is
    // missing. The range test matters because page counts differ: with the Document page last
    // time, index 14 may be remembered, but without it the pages run from 0 to 13 and 14 is
    // rejected.
    int first = -1;
    if (!edit.page.empty())
        first = dialog.FindPageByTitle(wxGetTranslation(edit.page));
    else if (qbProjectPropertiesDialog::GetRememberedPage() >= 0 &&
             qbProjectPropertiesDialog::GetRememberedPage() < static_cast<int>(book->GetPageCount()))
        first = qbProjectPropertiesDialog::GetRememberedPage();
    // With no usable index the book keeps the selection it already has, and page 0 is chosen only
    // when there is none.
    if (first >= 0)
        book->SetSelection(static_cast<size_t>(first));
    else if (book->GetSelection() == wxNOT_FOUND && book->GetPageCount() > 0)
        book->SetSelection(0);
    // The cover page opens on the design that the configuration gives the book.
    const qbBuildConfiguration* coverConfiguration =
        edit.configuration ? edit.configuration : edit.project->GetCurrentConfiguration();
    if (qbPropertiesDialogCoverPage* cover = dialog.GetCoverPage()) {
        const int design = coverConfiguration ? dialog.GetProjectData().m_coverDesigns.FindDesignIndex(
                                                    coverConfiguration->GetString("Cover design"))
                                              : -1;
        // Selecting the design that is already selected would change nothing, so in that case it
        // is drawn directly. The same branch serves a name that was not found, where the index is
        // -1.
        if (design >= 0 && design != cover->GetDesignList()->GetSelection())
            cover->SelectDesign(design);
        else
            cover->ShowDesign(cover->GetSelectedDesign());
    }

    if (dialog.ShowModal() != wxID_OK)
        return false;

    qbQuobeProjectData& working = dialog.GetProjectData();
    // Called while the dialog still exists, since the lookup goes through the static pointer. It
    // prefers the project's current configuration, so the row selected in the panel is checked
    // next and replaces it: with the first one current and row 2 selected, row 2 is chosen.
    const qbBuildConfiguration* chosen = qbProjectPropertiesDialog::GetCurrentConfiguration();
    if (qbConfigurationPanel* panel = dialog.GetConfigurationsPage()) {
        const int selected = panel->GetSelectedIndex();
        if (selected >= 0 && selected < working.m_configurations.GetCount())
            chosen = working.m_configurations.GetItem(selected);
    }
    // Handed back by name, because the configuration object belongs to the dialog's data and goes
    // with it on return.
    edit.chosenConfiguration = chosen ? chosen->GetName() : wxString();
    // The summary is assigned before the sheet names are added; the other way round the assignment
    // would overwrite them. A caller without a scope still gets the edited data.
    if (edit.scope) {
        *edit.scope = dialog.GetChangeSummary();
        for (const wxString& name : dialog.GetChangedStyleSheets())
            edit.scope->AddChangedStyleSheet(name);
    }
    *edit.data = working;
    return true;
}
