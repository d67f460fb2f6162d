/*
 * Runs a four-page wizard that fills one table of contents record, made of settings and a
 * navigation map, and writes the contents page from it. qbRunTableOfContentsWizard picks the
 * record and style sheet, keeps copies of both halves of the record, and puts them back if the
 * wizard is cancelled, because the pages edit the record in place. The pages find the wizard
 * through a static pointer and get the project and record from it. Most of the work happens on the
 * way forward: the start page finds or creates the contents section, the preferences page scans
 * for entries, and the entries page checks levels and writes the section. Finishing then applies
 * the choices to the build configurations.
 */
#include "tools/qbTableOfContentsWizard.h"

#include "build/BookSections.h"
#include "build/prepare/SpecialSections.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/PromptSettings.h"
#include "framework/tsProjectManager.h"
#include "project/ProjectStandardStyles.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "project/wxTableOfContents.h"
#include "tools/ebElementEditorDialog.h"
#include "tools/qbTableOfContentsEntriesPanel.h"
#include "tools/qbTableOfContentsPreferencesPanel.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/busyinfo.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

#include <functional>
#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(qbTableOfContentsWizard, wxScrollingWizard);
wxIMPLEMENT_DYNAMIC_CLASS(qbTableOfContentsWizardStartPage, wxWizardPageSimple);
wxIMPLEMENT_DYNAMIC_CLASS(qbTableOfContentsWizardPreferencesPage, wxWizardPageSimple);
wxIMPLEMENT_DYNAMIC_CLASS(qbTableOfContentsWizardEntriesPage, wxWizardPageSimple);
wxIMPLEMENT_DYNAMIC_CLASS(qbTableOfContentsWizardFinishPage, wxWizardPageSimple);

// The wizard the pages look up while they are built and used. Init sets it and the destructor
// clears it, so it serves one wizard at a time.
qbTableOfContentsWizard* qbTableOfContentsWizard::sm_wizard = nullptr;

namespace {

// Keys under which the prompt settings remember a silenced question. If a key changes, an answer
// saved under the old one is no longer found.
const char* const kSecondStylePrompt = "TableOfContents2ndHeadingStyleWarning";
const char* const kFixedLayoutPrompt = "WarnBuildTOCIfFixedLayout";

qbTableOfContentsWizard* Wizard()
{
    return qbTableOfContentsWizard::GetWizard();
}

// The box is owned by the top-level window around the parent, or by none if the parent is null.
// Callers compare the result with wxYES and wxCANCEL, not with the wxID_ values.
int Ask(const wxString& message, const wxString& caption, long style, wxWindow* parent)
{
    return tsProjectManager::Prompt(message, caption, style, parent ? wxGetTopLevelParent(parent) : nullptr);
}

// The application's store of answers, where every other silenced question keeps its own.
PromptSettings& Prompts()
{
    return qbModule::GetPromptSettings();
}

// Asks a question that can be switched off; answers Yes without asking when it is.
int AskOptionally(const char* prompt, const wxString& message, long style, wxWindow* parent)
{
    PromptSettings& prompts = Prompts();
    // The silent answer is wxID_YES, which is why callers of this function test for that value as
    // well as wxYES.
    if (!prompts.ShouldPrompt(prompt))
        return wxID_YES;
    wxMessageDialogEx dialog(parent ? wxGetTopLevelParent(parent) : nullptr, message,
                             tsProjectManager::AppDisplayName(), style);
    dialog.SetDisplayNextTime(true);
    const int answer = dialog.ShowModal();
    // Saved whichever button closed the box. What is stored is whether to ask again, not the
    // answer given.
    prompts.SetPrompt(prompt, dialog.GetDisplayNextTime());
    return answer;
}

wxStaticText* AddTitle(wxWindow* page, wxSizer* sizer, const wxString& text)
{
    auto* title = new wxStaticText(page, wxID_STATIC, text);
    title->SetFont(title->GetFont().Bold());
    // Measured after the font turns bold, since bold text is usually wider; measuring first could
    // leave the title too little room.
    title->SetMinSize(title->GetTextExtent(title->GetLabel()));
    sizer->Add(title, 0, wxALL, 5);
    return title;
}

wxStaticText* AddText(wxWindow* page, wxSizer* sizer, const wxString& text, int indent = 0)
{
    auto* control = new wxStaticText(page, wxID_STATIC, text);
    // The width is given in dialog units and converted, so the wrapping follows the page's font.
    // Indented text wraps at 245 units instead of 250 to make up for part of its larger border.
    control->Wrap(page->ConvertDialogToPixels(wxSize(indent ? 245 : 250, -1)).x);
    // The indent is added to the border on all four sides: an indent of 15 gives a border of 20,
    // above and below the text as well.
    sizer->Add(control, 0, wxALL, 5 + indent);
    return control;
}

// The index of the first entry that names one of the section's later siblings, the nearest
// first; -1 when none does.
int FindNavMapInsertionIndex(tsDocument* section, const ebNavMap& map)
{
    // A null section, or one without a parent, has no siblings to look at and gives -1.
    tsDocument* parent = section ? section->GetParent() : nullptr;
    if (!parent)
        return -1;
    const tsDocumentList& siblings = parent->GetChildren();
    // Turns true once the loop has passed the section itself, so earlier siblings are ignored.
    // With children A, S, B, C and S as the section, B is tried first; if B has no entry but C is
    // at index 4, the result is 4.
    bool after = false;
    for (tsDocument* sibling : siblings) {
        if (sibling == section) {
            after = true;
            continue;
        }
        if (!after)
            continue;
        const int found = map.FindItemForDocument(sibling->GetId());
        if (found >= 0)
            return found;
    }
    return -1;
}

// Creates the page, makes data transfer reach the panels it hosts, builds its controls and fits it.
bool MakePage(wxWizardPageSimple& page, wxWizard* parent, const std::function<void()>& controls)
{
    if (!page.wxWizardPageSimple::Create(parent))
        return false;
    // Without this flag the transfer and validation calls can stop at the page's direct children,
    // and the controls inside a hosted panel would be missed.
    page.SetExtraStyle(page.GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    // Runs after Create because child controls need an existing parent window, and before the fit
    // because this call installs the sizer.
    controls();
    if (page.GetSizer())
        page.GetSizer()->Fit(&page);
    return true;
}

} // namespace

qbTableOfContentsWizard::qbTableOfContentsWizard(qbProject* project, qbQuobeProjectData* data,
                                                 wxTableOfContents* record, wxRichTextStyleSheet* sheet,
                                                 wxWindow* parent, wxWindowID id, const wxPoint& pos)
{
    // Init has to come first: it clears the members and registers this wizard, which the pages
    // look up while Create is building them.
    Init();
    Create(project, data, record, sheet, parent, id, pos);
}

qbTableOfContentsWizard::~qbTableOfContentsWizard()
{
    // Clears the pointer only if it still names this wizard, so destroying an older wizard does
    // not unregister a newer one.
    if (sm_wizard == this)
        sm_wizard = nullptr;
}

void qbTableOfContentsWizard::Init()
{
    m_project = nullptr;
    m_projectData = nullptr;
    m_record = nullptr;
    m_styleSheet = nullptr;
    // Stays true when Create is given no data or no record, since the test there needs both.
    m_mainContents = true;
    m_startPage = nullptr;
    m_preferencesPage = nullptr;
    m_entriesPage = nullptr;
    m_finishPage = nullptr;
    sm_wizard = this;
}

bool qbTableOfContentsWizard::Create(qbProject* project, qbQuobeProjectData* data, wxTableOfContents* record,
                                     wxRichTextStyleSheet* sheet, wxWindow* parent, wxWindowID id,
                                     const wxPoint& pos)
{
    // Stored before the pages are created, because the start and finish pages read the record
    // while building their controls.
    m_project = project;
    m_projectData = data;
    m_record = record;
    m_styleSheet = sheet;
    // The main contents is the first table in the list and has the guide type "toc". The test
    // compares addresses, so an equal copy of the first table does not count, and neither does a
    // second table of type "toc".
    if (data && record)
        m_mainContents = data->m_tablesOfContents.GetCount() > 0 &&
                         &data->m_tablesOfContents.GetItem(0) == record &&
                         record->GetTOCInfo().GetGuideType() == "toc";
    // Set before the base Create call, which is where wxWizard reads the flag and makes the Help
    // button.
    SetExtraStyle(GetExtraStyle() | wxWIZARD_EX_HELPBUTTON);
    if (!wxScrollingWizard::Create(parent, id, _("Table of Contents Wizard"), wxNullBitmap, pos,
                                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER))
        return false;
    CreatePages();
    Bind(wxEVT_WIZARD_FINISHED, &qbTableOfContentsWizard::OnFinished, this, id);
    Bind(wxEVT_WIZARD_HELP, &qbTableOfContentsWizard::OnHelp, this, id);
    return true;
}

void qbTableOfContentsWizard::CreatePages()
{
    m_startPage = new qbTableOfContentsWizardStartPage(this);
    m_preferencesPage = new qbTableOfContentsWizardPreferencesPage(this);
    m_entriesPage = new qbTableOfContentsWizardEntriesPage(this);
    m_finishPage = new qbTableOfContentsWizardFinishPage(this);
    // The plain order of the pages. It serves as the default; the start page overrides GetNext,
    // and the entries and finish pages override GetPrev, to skip pages that do not apply.
    wxWizardPageSimple::Chain(m_startPage, m_preferencesPage);
    wxWizardPageSimple::Chain(m_preferencesPage, m_entriesPage);
    wxWizardPageSimple::Chain(m_entriesPage, m_finishPage);
    // wxWizard takes its size from the pages in this sizer, so adding all four leaves room for the
    // largest, whichever path the user takes.
    for (wxWizardPage* page :
         {static_cast<wxWizardPage*>(m_startPage), static_cast<wxWizardPage*>(m_preferencesPage),
          static_cast<wxWizardPage*>(m_entriesPage), static_cast<wxWizardPage*>(m_finishPage)})
        GetPageAreaSizer()->Add(page);

    // The panels receive pointers into the record, not copies, so edits land in it at once. This
    // is why the caller needs saved copies to undo a cancelled run.
    m_entriesPage->GetPanel()->SetProject(m_project);
    m_entriesPage->GetPanel()->SetNavMap(m_record ? &m_record->GetNavMap() : nullptr);
    m_preferencesPage->SetProject(m_project);
    m_preferencesPage->GetPanel()->SetStyleSheet(m_styleSheet);
    m_preferencesPage->GetPanel()->SetTOCInfo(m_record ? &m_record->GetTOCInfo() : nullptr);
}

bool qbTableOfContentsWizard::IsProjectsOwnData() const
{
    // Compares addresses: a caller may pass project data that is separate from the project's own,
    // and changes to that must not mark the project as modified.
    return m_project && m_projectData == &m_project->GetProjectData();
}

void qbTableOfContentsWizard::NoteProjectChanged()
{
    if (IsProjectsOwnData())
        m_project->SetModified(true);
}

bool qbTableOfContentsWizard::Run()
{
    // There is no start page if Create failed, and then the wizard cannot run.
    if (!m_startPage)
        return false;
    const bool finished = RunWizard(m_startPage);
    // Copies the contents page choice to every configuration, for the main contents only.
    // ApplyFinish has already set the configuration in use, during the finished event that comes
    // before RunWizard returns, and that one is passed over here because it no longer differs.
    if (finished && m_mainContents && m_projectData) {
        bool changed = false;
        qbBuildConfigurations& configurations = m_projectData->m_configurations;
        for (int i = 0; i < configurations.GetCount(); ++i) {
            qbBuildConfiguration* configuration = configurations.GetItem(i);
            if (configuration && configuration->GetGenerateTableOfContents() != m_startPage->m_contentsPage) {
                configuration->SetGenerateTableOfContents(m_startPage->m_contentsPage);
                changed = true;
            }
        }
        // Only a real difference marks the project, so finishing with the same choice leaves its
        // state alone.
        if (changed)
            NoteProjectChanged();
    }
    return finished;
}

void qbTableOfContentsWizard::ApplyFinish()
{
    // A table other than the main one has no say in the configuration flag or the automatic build,
    // so nothing is applied for it.
    if (!m_mainContents || !m_record)
        return;
    // Simple mode keeps no entries of its own. The empty map is also what makes the start page
    // preselect simple mode the next time the wizard opens.
    if (m_startPage->m_simpleMode)
        m_record->GetNavMap().m_items.Clear();
    if (m_projectData) {
        // Fetches the configuration through the wizard's data, which need not be the project's
        // own; a null result leaves the flag untouched.
        if (qbBuildConfiguration* configuration = m_projectData->GetConfigurationFor(m_project, -1)) {
            if (configuration->GetGenerateTableOfContents() != m_startPage->m_contentsPage) {
                configuration->SetGenerateTableOfContents(m_startPage->m_contentsPage);
                NoteProjectChanged();
            }
        }
    }
    wxTOCInfo& info = m_record->GetTOCInfo();
    // An automatic build has to be able to replace the text of an earlier one, so having it on
    // forces overwriting on. With automatic building off, the user's overwrite setting is kept.
    if (info.m_autoGenerateTable && !info.m_overwriteExistingText)
        info.m_overwriteExistingText = true;
}

void qbTableOfContentsWizard::OnFinished(wxWizardEvent& event)
{
    // Lets other handlers see the event as well.
    event.Skip();
    ApplyFinish();
}

void qbTableOfContentsWizard::OnHelp(wxWizardEvent& event)
{
    // Pages are told apart by address; the last branch covers an event that carries no page or one
    // that is not among the four.
    wxWizardPage* page = event.GetPage();
    if (page == m_startPage)
        qbModule::ShowHelpTopic("1176", this);
    else if (page == m_preferencesPage)
        qbModule::ShowHelpTopic("1177", this);
    else if (page == m_entriesPage)
        qbModule::ShowHelpTopic("1178", this);
    else if (page == m_finishPage)
        qbModule::ShowHelpTopic("1179", this);
    else
        qbModule::ShowHelpTopic("1175", this);
}

// The start page.

qbTableOfContentsWizardStartPage::qbTableOfContentsWizardStartPage(wxWizard* parent)
{
    Create(parent);
}

bool qbTableOfContentsWizardStartPage::Create(wxWizard* parent)
{
    if (!MakePage(*this, parent, [this] { CreateControls(); }))
        return false;
    // wxWizard sends the changing event to the page being left, so each page can bind its own
    // handler and decide whether the user may go on.
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &qbTableOfContentsWizardStartPage::OnPageChanging, this);
    Bind(wxEVT_UPDATE_UI, &qbTableOfContentsWizardStartPage::OnRecreateUpdate, this, ID_RECREATE);
    return true;
}

void qbTableOfContentsWizardStartPage::CreateControls()
{
    qbTableOfContentsWizard* wizard = Wizard();
    const bool main = wizard && wizard->IsMainContents();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    AddTitle(this, top, _("Table of Contents Wizard"));
    wxStaticText* introduction =
        AddText(this, top,
                _("Quobe can help you create a table of contents page for your book. The same information "
                  "can be used to "
                  "create the mandatory NavMap in your Epub or Kindle book, which is the list of sections "
                  "that a typical "
                  "ebook reader uses to help you navigate the book.\n\nYou can leave all of this to Quobe "
                  "(the default) or "
                  "you can use this wizard for advanced control of the contents page and NavMap, in "
                  "particular taking "
                  "entries from headings in the content and not just the section titles."));
    // The validator holds a pointer to m_simpleMode and moves the value at each data transfer.
    // wxRB_GROUP starts a new radio group, which the advanced button joins by not having that
    // flag.
    m_simpleRadio = new wxRadioButton(this, ID_SIMPLE, _("&Leave it to Quobe"), wxDefaultPosition,
                                      wxDefaultSize, wxRB_GROUP, wxGenericValidator(&m_simpleMode));
    ebSetControlHelp(m_simpleRadio, _("Click for simple contents mode."));
    top->Add(m_simpleRadio, 0, wxALL, 5);
    wxStaticText* simpleNote = AddText(this, top,
                                       _("Quobe will create NavMap entries from section titles, and a "
                                         "contents page if you have enabled this "
                                         "setting. In this mode, the Table of Contents will not appear in "
                                         "your project, only in the generated "
                                         "book."),
                                       15);
    m_advancedRadio =
        new wxRadioButton(this, ID_ADVANCED, _("Create contents &with Quobe's help"), wxDefaultPosition,
                          wxDefaultSize, 0, wxGenericValidator(&m_advancedMode));
    ebSetControlHelp(m_advancedRadio, _("Click for advanced contents mode."));
    top->Add(m_advancedRadio, 0, wxALL, 5);
    AddText(this, top,
            _("Quobe will create the contents by scanning your document headings. Clear the checkbox below "
              "to use "
              "the current entries instead."),
            15);
    m_recreateCheck = new wxCheckBox(this, ID_RECREATE, _("&Recreate contents by scanning documents"),
                                     wxDefaultPosition, wxDefaultSize, 0, wxGenericValidator(&m_rescan));
    ebSetControlHelp(m_recreateCheck, _("Check to scan headings for entries."));
    top->Add(m_recreateCheck, 0, wxLEFT | wxRIGHT | wxBOTTOM, 20);
    m_createPageCheck = new wxCheckBox(this, ID_CREATE_PAGE, _("Create a contents &page"), wxDefaultPosition,
                                       wxDefaultSize, 0, wxGenericValidator(&m_contentsPage));
    ebSetControlHelp(m_createPageCheck, _("Check to create a Table of Contents."));
    top->Add(m_createPageCheck, 0, wxALL, 5);
    wxStaticText* pageNote = AddText(
        this, top,
        _("Create a contents page in your book, automatically or in advanced mode according to the above "
          "settings."),
        15);

    // An existing map means the advanced mode was used before, so 12 entries preselect the
    // advanced button and none preselects the simple one. The members can be set after the
    // controls are made, because the validators read them later, at transfer.
    if (main && wizard->GetRecord()) {
        const bool hasEntries = wizard->GetRecord()->GetNavMap().GetCount() > 0;
        m_simpleMode = !hasEntries;
        m_advancedMode = hasEntries;
        (hasEntries ? m_advancedRadio : m_simpleRadio)->SetFocus();
        // Shows the flag of the configuration in use; without data or a configuration, the member
        // keeps the value it already had.
        if (wizard->GetProjectData())
            if (const qbBuildConfiguration* configuration =
                    wizard->GetProjectData()->GetConfigurationFor(wizard->GetProject(), -1))
                m_contentsPage = configuration->GetGenerateTableOfContents();
    } else if (!main) {
        // Only the main contents has a simple mode. A further table is always advanced and always
        // has a page, so the controls for those choices are hidden.
        m_simpleMode = false;
        m_advancedMode = true;
        m_contentsPage = true;
        for (wxWindow* window : {static_cast<wxWindow*>(introduction), static_cast<wxWindow*>(m_simpleRadio),
                                 static_cast<wxWindow*>(simpleNote), static_cast<wxWindow*>(m_advancedRadio),
                                 static_cast<wxWindow*>(m_createPageCheck), static_cast<wxWindow*>(pageNote)})
            window->Hide();
        // Takes the hidden controls out of the data transfer, so their state cannot overwrite the
        // three values fixed above.
        m_simpleRadio->SetValidator(wxDefaultValidator);
        m_advancedRadio->SetValidator(wxDefaultValidator);
        m_createPageCheck->SetValidator(wxDefaultValidator);
    }
}

wxWizardPage* qbTableOfContentsWizardStartPage::GetNext() const
{
    qbTableOfContentsWizard* wizard = Wizard();
    if (!wizard)
        return wxWizardPageSimple::GetNext();
    // While the wizard measures its pages, the answer follows the full chain whatever is selected,
    // so that no page is left out.
    if (wizard->IsMeasuringPages())
        return wizard->GetPreferencesPage();
    // Reads the controls, not the members behind them, so the answer is right as soon as the user
    // clicks and before any transfer. Simple mode needs neither preferences nor entries and goes
    // straight to the end.
    if (wizard->IsMainContents() && m_simpleRadio->GetValue())
        return wizard->GetFinishPage();
    // The scan runs on leaving the preferences page, so keeping the current entries means going
    // around that page.
    if (!m_recreateCheck->GetValue())
        return wizard->GetEntriesPage();
    return wizard->GetPreferencesPage();
}

// Makes sure that a contents section exists if the choices call for one. True lets the wizard move
// on; false keeps the user on this page.
bool qbTableOfContentsWizardStartPage::LeaveForward()
{
    qbTableOfContentsWizard* wizard = Wizard();
    if (!wizard || !wizard->GetProject() || !wizard->GetRecord())
        return true;
    qbProject& project = *wizard->GetProject();
    wxTOCInfo& info = wizard->GetRecord()->GetTOCInfo();
    const bool main = wizard->IsMainContents();
    const bool advanced = m_advancedRadio->GetValue();
    const bool page = m_createPageCheck->GetValue();
    const wxString caption = _("Build Contents Page");
    // In simple mode the section is made during the book build, so the automatic rebuild of the
    // advanced mode is switched off, and a section already in the project would be a second one.
    if (main && !advanced) {
        info.m_autoGenerateTable = false;
        project.SetModified(true);
        if (page) {
            if (qbRichTextScrap* existing = FindTableOfContentsDocument(project, &info, true)) {
                if (Ask(_("Quobe will create a contents section when compiling the book, so the existing one "
                          "is "
                          "redundant.\nDelete this section (recommended)?"),
                        caption, wxYES_NO | wxICON_QUESTION, this) == wxYES) {
                    // Takes effect at once. Cancelling the wizard later restores the settings and
                    // the map, not documents.
                    if (tsProjectManager* manager = tsProjectManager::Get())
                        manager->DeleteDocument(existing);
                }
            }
        }
        return true;
    }
    // Advanced mode without a page only fills the map, so no section is looked for or created.
    if (main && !page)
        return true;
    // A section that is already there is reused, and its id is stored if the settings named
    // another.
    if (qbRichTextScrap* existing = FindTableOfContentsDocument(project, &info, true)) {
        if (info.m_contentsPageId != existing->GetId())
            info.m_contentsPageId = existing->GetId();
        return true;
    }
    // Three outcomes: Cancel stays on this page, No goes on without a section, and Yes creates
    // one. After No, the entries page writes nothing if it still finds no section.
    const int answer =
        Ask(_("Quobe could not find a suitable table of contents section.\nInsert a new table of "
              "contents document?"),
            caption, wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
    if (answer == wxCANCEL)
        return false;
    if (answer != wxYES)
        return true;
    qbTextSectionScrap* created = CreateContentsSection(project, ContentsTitle(info), &info, false);
    // A failed creation is reported and keeps the user here, where the choices can be changed.
    if (!created) {
        Ask(_("Sorry, could not create contents page."), caption, wxOK | wxICON_INFORMATION, this);
        return false;
    }
    // The id goes into the same settings that the later pages pass when they look for the section.
    info.m_contentsPageId = created->GetId();
    project.SetModified(true);
    return true;
}

void qbTableOfContentsWizardStartPage::OnPageChanging(wxWizardEvent& event)
{
    // The direction is true for Next. Going back does no work and is never refused.
    if (event.GetDirection() && !LeaveForward())
        event.Veto();
}

void qbTableOfContentsWizardStartPage::OnRecreateUpdate(wxUpdateUIEvent& event)
{
    // Rescanning is a choice within the advanced mode, so the check box follows that button at
    // each interface update and needs no click handler.
    event.Enable(m_advancedRadio->GetValue());
}

// The preferences page.

qbTableOfContentsWizardPreferencesPage::qbTableOfContentsWizardPreferencesPage(wxWizard* parent)
{
    Create(parent);
}

bool qbTableOfContentsWizardPreferencesPage::Create(wxWizard* parent)
{
    if (!MakePage(*this, parent, [this] { CreateControls(); }))
        return false;
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &qbTableOfContentsWizardPreferencesPage::OnPageChanging, this);
    return true;
}

void qbTableOfContentsWizardPreferencesPage::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    AddTitle(this, top, _("Table of Contents Generation Preferences"));
    AddText(
        this, top,
        _("Choose how the table of contents will be generated from your book content. Specify the heading "
          "styles that will be used to find the headings. For example, you might want to find all paragraphs "
          "with \"Heading 1\" style for the first level in your table of contents."));
    m_panel = new qbTableOfContentsPreferencesPanel(this, ID_PANEL, wxDefaultPosition, wxDefaultSize,
                                                    wxTAB_TRAVERSAL | wxNO_BORDER);
    // A proportion of 1 gives the panel the spare height when the wizard is resized; the texts
    // above keep theirs.
    top->Add(m_panel, 1, wxEXPAND);
}

// Scans the book for entries and puts them in the record's map. The page's transfer has already
// stored the panel's values by the time this runs, so the scan uses the settings as edited.
bool qbTableOfContentsWizardPreferencesPage::LeaveForward()
{
    qbTableOfContentsWizard* wizard = Wizard();
    if (!wizard || !wizard->GetProject() || !wizard->GetRecord())
        return true;
    qbProject& project = *wizard->GetProject();
    wxTOCInfo& info = wizard->GetRecord()->GetTOCInfo();
    ebNavMap& map = wizard->GetRecord()->GetNavMap();

    // One level with a secondary style is enough to ask, and the question comes once however many
    // levels have one.
    bool secondStyle = false;
    for (size_t i = 0; i < info.GetLevelCount(); ++i)
        secondStyle = secondStyle || !info.GetLevel(i).m_secondaryMatchStyle.empty();
    if (secondStyle) {
        const int answer = AskOptionally(
            kSecondStylePrompt,
            _("Are you sure you meant to use the '2nd' field? This is only for combining a heading that is "
              "split "
              "across two paragraphs, for example 'Chapter 1: The Beginning'. To search for separate level 2 "
              "headings, change 'Editing level' and use 'Style for formatting this level'.") +
                "\n" + _("Please click Help for more information."),
            wxYES_NO | wxCANCEL, this);
        // Anything but a Yes stays on the page. Both forms of Yes count, because a silenced
        // question returns wxID_YES.
        if (answer != wxID_YES && answer != wxYES)
            return false;
    }

    int entries = 0;
    int matched = 0;
    {
        // The block limits the life of the busy window, so it is gone before any of the messages
        // below appears. Without a GUI none is made.
        std::unique_ptr<wxBusyInfo> busy;
        if (wxTheApp && wxTheApp->IsGUI())
            busy = std::make_unique<wxBusyInfo>(_("Finding table of contents entries, please wait..."),
                                                wxGetTopLevelParent(this));
        tsDocumentList sections;
        std::vector<int> depths;
        project.GetBookSections(sections, depths, false, 9999, true, false);
        // Has to come before the collection, so that sections outside the chosen range give no
        // entries. The depths go along with the sections through both calls.
        RestrictSectionsToRange(info, sections, depths);
        entries = CollectContentsEntries(project, sections, depths, map, info, &matched);
    }

    const wxString advice =
        _("Check that you are specifying heading styles that match styles used in your document.");
    // With nothing found the user stays here to correct the styles, since the entries page would
    // have nothing to show.
    if (entries == 0 || map.GetCount() == 0) {
        wxString message = _("No bookmarks were found.") + "\n" + advice;
        const qbBuildConfiguration* configuration =
            wizard->GetProjectData() ? wizard->GetProjectData()->GetConfigurationFor(&project, -1) : nullptr;
        // Tag filters can empty the list of sections even when the styles are right, so the hint
        // is added when either filter is set.
        if (configuration && (!configuration->GetString("Exclude sections matching tags").empty() ||
                              !configuration->GetString("Include sections matching tags").empty()))
            message << "\n"
                    << _("Also, your current configuration is using tags and this may have eliminated all "
                         "sections "
                         "from the table of contents.");
        Ask(message, _("Table of Contents"), wxOK | wxICON_INFORMATION, this);
        return false;
    }
    // Entries without a single matched heading come from section titles: 12 entries and 0 matches
    // give this warning, and the wizard still goes on. It is not shown when the settings use
    // section depth.
    if (matched == 0 && !info.m_useSectionDepth)
        Ask(_("Warning: no headings matched.\n") + advice + "\n" +
                _("Meanwhile, Quobe has used section titles, instead of heading text, to create TOC "
                  "entries."),
            _("Table of Contents"), wxOK | wxICON_INFORMATION, this);

    if (wizard->IsMainContents()) {
        qbRichTextScrap* contents = FindTableOfContentsDocument(project, &info, true);
        // Adds the contents page itself to the map of the main contents. The search comes first,
        // so a page that is already listed is not entered twice.
        if (contents && map.FindItemForDocument(contents->GetId()) < 0) {
            wxArrayString names;
            wxArrayString labels;
            contents->GetBookmarks(names, labels);
            // A level 1 entry whose target is the section id, followed by its first bookmark if
            // there is one: id 57 with bookmark "start" gives "57,start", and without bookmarks
            // "57".
            ebNavMapItem item(1, ContentsTitle(info),
                              names.IsEmpty()
                                  ? wxString::Format("%ld", long(contents->GetId()))
                                  : wxString::Format("%ld,%s", long(contents->GetId()), names[0]));
            // Places the entry before that of the nearest later sibling, so the map follows the
            // order of the project. An index of 4 inserts before entry 4; -1 puts it at the front.
            const int at = FindNavMapInsertionIndex(contents, map);
            map.m_items.Insert(item, at < 0 ? 0 : static_cast<size_t>(at));
        }
    }
    return true;
}

void qbTableOfContentsWizardPreferencesPage::OnPageChanging(wxWizardEvent& event)
{
    if (event.GetDirection() && !LeaveForward())
        event.Veto();
}

// The entries page.

qbTableOfContentsWizardEntriesPage::qbTableOfContentsWizardEntriesPage(wxWizard* parent)
{
    Create(parent);
}

bool qbTableOfContentsWizardEntriesPage::Create(wxWizard* parent)
{
    if (!MakePage(*this, parent, [this] { CreateControls(); }))
        return false;
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &qbTableOfContentsWizardEntriesPage::OnPageChanging, this);
    return true;
}

void qbTableOfContentsWizardEntriesPage::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    AddTitle(this, top, _("Table of Contents Entries"));
    AddText(
        this, top,
        _("Remove, edit or delete entries that will be shown in the Table of Contents and in the NavMap.\n\n"
          "Quobe may add a Table of Contents entry to this list; it won't be shown in the contents page, but "
          "it will be included in the NavMap.\n\nWhen you press Next, the Table of Contents will be rebuilt "
          "(if specified)."));
    m_panel = new qbTableOfContentsEntriesPanel(this, ID_PANEL);
    // Takes the spare height, so a longer part of the list shows in a larger window.
    top->Add(m_panel, 1, wxEXPAND);
}

wxWizardPage* qbTableOfContentsWizardEntriesPage::GetPrev() const
{
    qbTableOfContentsWizard* wizard = Wizard();
    if (!wizard || !wizard->GetStartPage())
        return wxWizardPageSimple::GetPrev();
    // Mirrors the start page's GetNext, so Back does not open a preferences page that was skipped.
    // The member is up to date here, because leaving the start page transferred it.
    if (wizard->GetStartPage()->m_rescan)
        return wizard->GetPreferencesPage();
    return wizard->GetStartPage();
}

// Checks the levels of the edited entries and then writes the contents section. Refusing to
// continue is the one case that keeps the user on this page.
bool qbTableOfContentsWizardEntriesPage::LeaveForward()
{
    qbTableOfContentsWizard* wizard = Wizard();
    if (!wizard || !wizard->GetProject() || !wizard->GetRecord())
        return true;
    qbProject& project = *wizard->GetProject();
    wxTOCInfo& info = wizard->GetRecord()->GetTOCInfo();
    ebNavMap& map = wizard->GetRecord()->GetNavMap();
    wxString message;
    wxString untranslated;
    // The check supplies the text of the problem. The user may go on regardless, and the entries
    // are then left as they are.
    if (!map.CheckLevels(message, untranslated)) {
        const wxString question = message + "\n\n" +
                                  _("Please delete or edit entries so that no entry is more than one level "
                                    "deeper than the previous.\n") +
                                  _("Otherwise these items will be ignored in your book's NavMap.\n\n") +
                                  _("Continue anyway? Press No to review and edit the entries.");
        if (Ask(question, _("Table of Contents"), wxYES_NO | wxICON_QUESTION, this) != wxYES)
            return false;
    }
    const qbTableOfContentsWizardStartPage* start = wizard->GetStartPage();
    // A further table always gets its page written. The main one does so only in advanced mode
    // with a page wanted; otherwise its entries serve the map alone.
    if (!wizard->IsMainContents() || (start->m_advancedMode && start->m_contentsPage)) {
        // The cast gives null both when no section is found and when the one found is of another
        // class; in either case the wizard moves on without writing.
        auto* section = wxDynamicCast(FindTableOfContentsDocument(project, &info, true), qbTextSectionScrap);
        if (section) {
            // Lives to the end of the inner block, so the busy window stays up while the page is
            // written.
            std::unique_ptr<wxBusyInfo> busy;
            if (wxTheApp && wxTheApp->IsGUI())
                busy = std::make_unique<wxBusyInfo>(_("Creating Table of Contents page, please wait..."),
                                                    wxGetTopLevelParent(this));
            WriteContentsPage(project, info, section, map);
        }
    }
    return true;
}

void qbTableOfContentsWizardEntriesPage::OnPageChanging(wxWizardEvent& event)
{
    if (event.GetDirection() && !LeaveForward())
        event.Veto();
}

// The finish page.

qbTableOfContentsWizardFinishPage::qbTableOfContentsWizardFinishPage(wxWizard* parent)
{
    Create(parent);
}

bool qbTableOfContentsWizardFinishPage::Create(wxWizard* parent)
{
    if (!MakePage(*this, parent, [this] { CreateControls(); }))
        return false;
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &qbTableOfContentsWizardFinishPage::OnPageChanging, this);
    return true;
}

void qbTableOfContentsWizardFinishPage::CreateControls()
{
    qbTableOfContentsWizard* wizard = Wizard();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    AddTitle(this, top, _("Finished"));
    m_resultTextValue = _("Your table of contents has been generated.\n\nYou can now edit the page if you "
                          "wish to. Note that if you "
                          "edit your book in a way that may change the table of contents, you must run this "
                          "wizard again to update "
                          "the table of contents page and NavMap, or check the Automatically Build Table of "
                          "Contents option below. "
                          "Note that you must ensure that building the table of contents works correctly "
                          "without editing before "
                          "enabling this.");
    // Line breaks become spaces, so the wrapping alone decides where lines end.
    m_resultTextValue.Replace("\n", " ");
    m_resultText = new wxStaticText(this, wxID_STATIC, m_resultTextValue);
    m_resultText->Wrap(FromDIP(420));
    top->Add(m_resultText, 0, wxALL, 5);
    // A sizer of its own, so that the check box and its note can be shown or hidden together.
    m_autoBuildRow = new wxBoxSizer(wxVERTICAL);
    top->Add(m_autoBuildRow, 0, wxEXPAND);
    // The check box is tied directly to the setting in the record. Without a record it gets no
    // validator and its state goes nowhere.
    bool* autoBuild =
        wizard && wizard->GetRecord() ? &wizard->GetRecord()->GetTOCInfo().m_autoGenerateTable : nullptr;
    m_autoBuildCheck =
        new wxCheckBox(this, ID_AUTO_BUILD, _("&Automatically Build Advanced Table of Contents"));
    if (autoBuild)
        m_autoBuildCheck->SetValidator(wxGenericValidator(autoBuild));
    ebSetControlHelp(m_autoBuildCheck, _("Check to rebuild contents automatically."));
    m_autoBuildRow->Add(m_autoBuildCheck, 0, wxALL, 5);
    AddText(
        this, m_autoBuildRow,
        _("If this option is checked, the table of contents and NavMap will be rebuilt on Epub/Moibpocket "
          "generation as if you had used the wizard."),
        15);
}

wxWizardPage* qbTableOfContentsWizardFinishPage::GetPrev() const
{
    qbTableOfContentsWizard* wizard = Wizard();
    if (!wizard || !wizard->GetStartPage())
        return wxWizardPageSimple::GetPrev();
    // Simple mode came here straight from the start page, so Back returns there. This undoes the
    // same jump that the start page's GetNext makes.
    if (wizard->IsMainContents() && wizard->GetStartPage()->m_simpleMode)
        return wizard->GetStartPage();
    return wizard->GetEntriesPage();
}

// Chooses the text each time data is sent to the page. It cannot be settled in CreateControls,
// which runs before the user has picked a mode.
bool qbTableOfContentsWizardFinishPage::TransferDataToWindow()
{
    qbTableOfContentsWizard* wizard = Wizard();
    const bool simple = wizard && wizard->IsMainContents() && wizard->GetStartPage()->m_simpleMode;
    // Starts from the stored text and not from the label, since Wrap puts line breaks into the
    // label itself. That is also why the wrapping is done again below.
    m_resultText->SetLabel(simple ? _("Quobe will manage contents page creation.") : m_resultTextValue);
    m_autoBuildRow->ShowItems(!simple);
    m_resultText->Wrap(FromDIP(420));
    // The new text and the hidden row change the heights, so the page is laid out again before the
    // base class fills the controls.
    Layout();
    return wxWizardPageSimple::TransferDataToWindow();
}

void qbTableOfContentsWizardFinishPage::OnPageChanging(wxWizardEvent& event)
{
    // Nothing to do or refuse on leaving this page; the closing work is done in ApplyFinish.
    event.Skip();
}

// Returns true if the wizard was finished, and false if it was cancelled or the user turned back
// at the first question. Without a record the first table is edited, and without data the
// project's own is used.
bool qbRunTableOfContentsWizard(qbProject& project, wxWindow* parent, wxTableOfContents* record,
                                qbQuobeProjectData* data)
{
    const qbBuildConfiguration* current = project.GetCurrentConfiguration();
    // Fixed layout projects get a question before anything is touched, so answering No leaves the
    // project as it was.
    if (current && current->GetBool("Enable fixed layout")) {
        const int answer = AskOptionally(kFixedLayoutPrompt,
                                         _("Sorry, automatic TOC creation is not supported for fixed layout "
                                           "projects.\n\nPlease create it manually.\n\nContinue anyway?"),
                                         wxYES_NO, parent);
        if (answer != wxID_YES && answer != wxYES)
            return false;
    }
    qbQuobeProjectData& projectData = data ? *data : project.GetProjectData();
    // Adds a table if the list is empty, so that taking item 0 on the next line is valid.
    projectData.m_tablesOfContents.EnsureOne();
    wxTableOfContents& table = record ? *record : projectData.m_tablesOfContents.GetItem(0);

    wxRichTextStyleSheet* sheet = nullptr;
    // Looks for the sheet named by the configuration, then falls back to the first sheet in the
    // list. With neither, the pointer stays null and the wizard runs without a sheet.
    if (qbBuildConfiguration* configuration = projectData.GetConfigurationFor(&project, -1))
        sheet = projectData.m_styleSheets.FindSheet(configuration->GetString("Style sheet"));
    if (!sheet && projectData.m_styleSheets.GetCount() > 0)
        sheet = projectData.m_styleSheets.GetSheet(0);
    // Changes the sheet itself before the wizard opens, so the new styles can be chosen there. The
    // result is kept because cancelling does not take the styles out again.
    const bool stylesAdded = sheet && AddTableOfContentsStyles(sheet);

    // Full copies, taken before the wizard exists, because its pages write into the table
    // directly.
    const wxTOCInfo savedInfo(table.GetTOCInfo());
    const ebNavMap savedMap(table.GetNavMap());
    bool finished = false;
    {
        // The inner block destroys the wizard before the record is compared or restored, so no
        // panel is left holding pointers into it meanwhile.
        qbTableOfContentsWizard wizard(&project, &projectData, &table, sheet,
                                       parent ? wxGetTopLevelParent(parent) : nullptr,
                                       qbTableOfContentsWizard::ID_WIZARD);
        finished = wizard.Run();
    }
    const bool ownData = &projectData == &project.GetProjectData();
    if (finished) {
        // Compares contents with the saved copies, so a finished run that changed nothing in the
        // record does not mark the project here.
        if (ownData && (!table.GetTOCInfo().IsEqual(savedInfo) || table.GetNavMap() != savedMap))
            project.SetModified(true);
        return true;
    }
    // Assigns into the existing objects instead of replacing them, so pointers and references to
    // the table stay valid.
    table.GetTOCInfo() = savedInfo;
    table.GetNavMap() = savedMap;
    // Added styles remain after a cancel, so the project still has something to save if the data
    // is its own.
    if (stylesAdded && ownData)
        project.SetModified(true);
    return false;
}
