/*
 * Runs the wizard that collects the details of a new or reimported project and then has the
 * project made from them. One record, held by the current wizard and reached through Data(), is
 * shared by the pages: each fills its controls from it in TransferDataToWindow and writes them
 * back in TransferDataFromWindow. The route is not fixed, since GetNext and GetPrev choose a page
 * from the record each time. The locations page decides most of it, because it reads the chosen
 * document before the next page is asked for. The functions at the end seed the record, run the
 * dialog and pass the result on.
 */
#include "import/qbNewProjectWizard.h"

#include "foundation/PathUtils.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "import/qbNewProjectImportOptionsDialog.h"
#include "project/cdDesignThumbnailDialog.h"
#include "project/wxKeywordProvider.h"
#include "foundation/wxImageBlock.h"
#include "import/qbTemplateBrowserDialog.h"
#include "project/ProjectAppServices.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "richtextutils/wxEncodingEnumeratorModule.h"
#include "richtextutils/wxRichTextPageSizeDialog.h"
#include "richtextutils/wxRichTextPageSizeManager.h"

#include "ui/wxGenericVariantValidator.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/cmdproc.h>
#include <wx/choice.h>
#include <wx/busyinfo.h>
#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/log.h>
#include <wx/stattext.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/textctrl.h>

namespace {

// Ids above wxID_HIGHEST cannot clash with the stock wxWidgets ids. The three must differ from one
// another, and the cover page binds its Browse handler by id instead of by button.
const int kBrowseSourceId = wxID_HIGHEST + 1;
const int kBrowseCoverId = wxID_HIGHEST + 2;
const int kBrowseTemplateId = wxID_HIGHEST + 3;

// The record belongs to the wizard that is open now, and the pointer is followed without a test.
// Call this only while a wizard exists, which holds for the pages because they are its children.
// The reference must not be kept beyond the wizard's life.
qbNewProjectWizardData& Data()
{
    return qbNewProjectWizard::GetCurrent()->GetWizardData();
}

wxTextCtrl* AddLabelledText(wxWindow* page, wxSizer* sizer, const wxString& label, long style = 0)
{
    sizer->Add(new wxStaticText(page, wxID_ANY, label), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    auto* text = new wxTextCtrl(page, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, style);
    // A multi-line box gets proportion 1 and so takes the spare height of the page, while a single
    // line gets 0 and keeps its own height. The test works without brackets because & binds
    // tighter than the conditional operator.
    sizer->Add(text, style & wxTE_MULTILINE ? 1 : 0, wxEXPAND | wxALL, 5);
    return text;
}

// The sizer returned is already the page's own, so a caller goes on adding rows to it and must
// neither set it again nor delete it. The explanation is wrapped at 420 pixels, since an unwrapped
// label would ask for the width of its whole text and stretch the wizard.
wxBoxSizer* StartPage(wxWizardPage* page, const wxString& heading, const wxString& explanation)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticText(page, wxID_ANY, heading);
    title->SetFont(title->GetFont().Bold());
    sizer->Add(title, 0, wxALL, 5);
    auto* text = new wxStaticText(page, wxID_ANY, explanation);
    text->Wrap(420);
    sizer->Add(text, 0, wxALL, 5);
    page->SetSizer(sizer);
    return sizer;
}

bool ImportsDocument()
{
    return Data().m_startChoice == qbNewProjectWizardData::FromDocument;
}

} // namespace

// Pages find their wizard through this pointer, so there can be one wizard at a time. Init sets
// it, and Destroy or the destructor clears it, whichever comes first.
qbNewProjectWizard* qbNewProjectWizard::sm_current = nullptr;

wxIMPLEMENT_DYNAMIC_CLASS(qbNewProjectWizard, wxScrollingWizard);

qbNewProjectWizard::qbNewProjectWizard()
{
    Init();
}

qbNewProjectWizard::qbNewProjectWizard(wxWindow* parent, int id, const wxString& title, const wxPoint& pos)
{
    Init();
    Create(parent, id, title, pos);
}

qbNewProjectWizard::~qbNewProjectWizard()
{
    // Compared with this before clearing, so that an old wizard deleted late does not wipe the
    // pointer of a newer one that has opened since.
    if (sm_current == this)
        sm_current = nullptr;
}

// A top-level window is normally deleted some time after Destroy returns. Giving up the
// current-wizard pointer here, without waiting for the destructor, lets another wizard be opened
// straight away; otherwise RunNewProjectWizard could still find the old one and refuse.
bool qbNewProjectWizard::Destroy()
{
    if (sm_current == this)
        sm_current = nullptr;
    return wxScrollingWizard::Destroy();
}

// Both constructors come through here, so the wizard is the current one before Create makes any
// page. The record can therefore be seeded and the pages can reach it from the start.
void qbNewProjectWizard::Init()
{
    wxASSERT_MSG(!sm_current, "one New Project wizard at a time");
    SetSideBitmapBackground(*wxWHITE);
    SetSideBitmapPlacement(wxWIZARD_VALIGN_BOTTOM | wxWIZARD_HALIGN_CENTRE);
    sm_current = this;
}

bool qbNewProjectWizard::Create(wxWindow* parent, int id, const wxString& title, const wxPoint& pos)
{
    // The extra styles have to be in place before the base Create, which builds the button row:
    // the Help button is made there only if wxWIZARD_EX_HELPBUTTON is already set. The existing
    // extra bits are kept by combining them.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS | wxWIZARD_EX_HELPBUTTON);
    const wxBitmap picture = qbProjectAppServices::Get().LoadResourceBitmap("Resources/newprojwizard.png", 1.25);
    if (!wxScrollingWizard::Create(parent, id, title, picture, pos,
                                   wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER))
        return false;
    Bind(wxEVT_WIZARD_HELP, &qbNewProjectWizard::OnHelp, this, qbID_NEW_PROJECT_WIZARD);
    // Pages are child windows of the wizard, so they can be made only once the base Create has
    // succeeded. If it fails, the function has returned already and the page pointers are not
    // filled in.
    CreatePages();
    return true;
}

// Matches the page by address against a table and gives its help number, for example 1114 for the
// content page. A null page, or one that is not in the table, gives 0. A page added to the wizard
// needs a row here to have a topic of its own.
int qbNewProjectWizard::GetHelpTopic(wxWizardPage* page) const
{
    const std::pair<wxWizardPage*, int> topics[] = {
        {m_initialPage, 1110}, {m_locationsPage, 1111}, {m_layoutPage, 1112},
        {m_importPage, 1113},  {m_contentPage, 1114},   {m_errorLogPage, 1115},
        {m_singleFilePage, 1116}, {m_textFilePage, 1117}, {m_coverPage, 1118}};
    for (const auto& topic : topics)
        if (page && topic.first == page)
            return topic.second;
    return 0;
}

void qbNewProjectWizard::OnHelp(wxWizardEvent& event)
{
    // The event may carry no page, in which case the page now showing is used. Without a user
    // interface customization there is nobody to show help, and the click does nothing.
    const int topic = GetHelpTopic(event.GetPage() ? event.GetPage() : GetCurrentPage());
    if (wxUICustomization* customization = wxMessageDialogEx::GetUICustomization())
        customization->ShowHelp(topic, this);
}

// The list of templates is worked out once, here, and the locations page offers it each time it is
// shown. The two folders are kept as well, because the cover page looks in them for designs and
// the template browser starts from the user's.
void qbNewProjectWizard::SetTemplateFolders(const wxString& programTemplates, const wxString& userTemplates)
{
    m_templates = ListProjectTemplates(programTemplates, userTemplates);
    m_userTemplatesFolder = userTemplates;
    m_programTemplatesFolder = programTemplates;
}

// These are pointers to the caller's own list and text, not copies. The locations page writes
// through them, so both must outlive the wizard, and the changes stay even if the wizard is
// cancelled later.
void qbNewProjectWizard::SetRecentTemplates(wxArrayString* templates, wxString* lastTemplate)
{
    m_recentTemplates = templates;
    m_lastTemplate = lastTemplate;
}

// All the pages are made at once, although a single run shows just some of them. GetNext and
// GetPrev can then hand out a page at any moment, and each page keeps its controls while the user
// moves back and forth.
void qbNewProjectWizard::CreatePages()
{
    m_initialPage = new qbInitialWizardPage(this);
    m_locationsPage = new qbLocationsWizardPage(this);
    m_layoutPage = new qbLayoutChoiceWizardPage(this);
    m_errorLogPage = new qbErrorLogPage(this);
    m_coverPage = new qbCoverWizardPage(this);
    m_importPage = new qbImportWizardPage(this);
    m_contentPage = new qbContentWizardPage(this);
    m_singleFilePage = new qbODTImportPage(this);
    m_textFilePage = new qbSingleTextFileImportPage(this);
    // Each page is added to the page area so that the wizard is sized for the largest. Following
    // the chain from the first page would not reach them all, since which page comes next depends
    // on the record. The list type is spelled out because the pages are of different classes.
    for (wxWizardPage* page : std::initializer_list<wxWizardPage*>{m_initialPage, m_locationsPage, m_layoutPage,
                                                                   m_errorLogPage, m_coverPage, m_importPage,
                                                                   m_contentPage, m_singleFilePage, m_textFilePage})
        GetPageAreaSizer()->Add(page);
}

// True means that the user reached the end and pressed Finish, false that the wizard was
// cancelled. No project has been made yet in either case; FinishWizard does that.
bool qbNewProjectWizard::Run()
{
    return RunWizard(m_initialPage);
}

// ---------------------------------------------------------------------------------------------

qbInitialWizardPage::qbInitialWizardPage(wxWizard* parent) : wxWizardPage(parent)
{
    // Lets validation and data transfer reach controls nested inside other windows of the page,
    // not just its direct children.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    const auto help = MakeHelpTextSetter(wxMessageDialogEx::GetUICustomization());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* heading = new wxStaticText(this, wxID_ANY, _("Create a new Quobe project"));
    heading->SetFont(heading->GetFont().Bold());
    sizer->Add(heading, 0, wxALL, 5);
    auto* intro = new wxStaticText(this, wxID_ANY,
                                   _("This wizard will help you fill in the details for your new book. First, please "
                                     "enter some basic information. The fields marked with an asterisk are "
                                     "mandatory."));
    intro->Wrap(ConvertDialogToPixels(wxSize(253, 0)).x);
    sizer->Add(intro, 0, wxALL, 5);
    auto* metadata = new wxStaticText(this, wxID_ANY, _("Metadata"));
    metadata->SetFont(metadata->GetFont().Bold());
    sizer->Add(metadata, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->AddGrowableCol(1);
    // Width and height are in dialog units, which follow the size of the font, and are turned into
    // pixels here. A value of 0 or less becomes -1, the default size: the publisher's field passes
    // -1 and gets its width from the growing column.
    const auto field = [&](int width, const wxString& tip, long style = 0, int height = -1) {
        const wxSize size(width > 0 ? ConvertDialogToPixels(wxSize(width, 0)).x : -1,
                          height > 0 ? ConvertDialogToPixels(wxSize(0, height)).y : -1);
        auto* text = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, size, style);
        help(text, tip);
        return text;
    };
    const auto label = [&](const wxString& text) {
        auto* shown = new wxStaticText(this, wxID_ANY, text);
        return shown;
    };
    // A row of the grid whose field is followed by a second label and field.
    const auto pair = [&](wxStaticText* first, wxTextCtrl* firstField, const wxString& second, wxTextCtrl** secondField,
                          int secondWidth, const wxString& secondTip) {
        // One grid cell holds the first field, the second label and the second field, so the grid
        // keeps its two columns. The first field stretches and the second keeps its width. The
        // second is created here, after its label, which keeps the Tab order from left to right.
        grid->Add(first, 0, wxALIGN_CENTER_VERTICAL);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(firstField, 1, wxALIGN_CENTER_VERTICAL);
        row->Add(label(second), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 8);
        *secondField = field(secondWidth, secondTip);
        row->Add(*secondField, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(row, 0, wxEXPAND);
    };
    grid->Add(label(_("* &Book title:")), 0, wxALIGN_CENTER_VERTICAL);
    m_title = field(120, _("The book's title."));
    grid->Add(m_title, 0, wxEXPAND);
    m_identifierLabel = label(_("* &Identifier:"));
    m_identifier = field(107, _("A unique identifier for the book, such as an ISBN."));
    pair(m_identifierLabel, m_identifier, _("&Language:"), &m_language, 60,
         _("The book's language, such as 'en' for English."));
    auto* authorLabel = label(_("* &Author:"));
    m_author = field(107, _("The book's author."));
    pair(authorLabel, m_author, _("&Date:"), &m_date, 60, _("The date of publication, for example 2008-12-28."));
    const auto row = [&](const wxString& text, wxTextCtrl* control, int proportion = 0) {
        grid->Add(label(text), 0, proportion ? wxALIGN_TOP | wxTOP : wxALIGN_CENTER_VERTICAL, proportion ? 4 : 0);
        grid->Add(control, proportion, wxEXPAND);
    };
    m_publisher = field(-1, _("The book's publisher."));
    row(_("&Publisher:"), m_publisher);
    m_contributors = field(-1, _("Contributor(s), if any."));
    row(_("C&ontributor(s):"), m_contributors);
    m_subject = field(-1, _("The book's subject."));
    row(_("&Subject:"), m_subject);
    m_site = field(-1, _("The publisher's web site."));
    row(_("Publisher &site:"), m_site);
    m_description = field(133, _("A description of the book."), wxTE_MULTILINE, 31);
    row(_("D&escription:"), m_description, 1);
    // Rows are counted from 0: title, identifier, author, publisher, contributors, subject, site
    // and then the description as row 7. Spare height goes to the description alone. Adding or
    // removing a row above it means changing this number.
    grid->AddGrowableRow(7);
    sizer->Add(grid, 1, wxEXPAND | wxALL, 5);
    SetSizer(sizer);

    m_title->Bind(wxEVT_TEXT, &qbInitialWizardPage::OnTitleChanged, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &qbInitialWizardPage::OnPageChanging, this);
}

wxWizardPage* qbInitialWizardPage::GetNext() const
{
    return qbNewProjectWizard::GetCurrent()->GetLocationsPage();
}

// Ties each box to the address of a variant inside the record's metadata, so the base class can
// move the values both ways by itself. It is run before each transfer, because an address taken
// earlier would be wrong if the metadata had been replaced in between.
void qbInitialWizardPage::SetValidators()
{
    ebBasicInfo& info = Data().m_settings.m_data.m_basicInfo;
    const std::pair<wxTextCtrl*, ebMetaDataElement*> fields[] = {
        {m_title, &info.m_title},         {m_identifier, &info.m_identifier},     {m_language, &info.m_language},
        {m_author, &info.m_author},       {m_date, &info.m_date},                 {m_publisher, &info.m_publisher},
        {m_contributors, &info.m_contributors}, {m_subject, &info.m_subject},     {m_site, &info.m_url},
        {m_description, &info.m_description}};
    for (const auto& each : fields) {
        // A value that was never given is an empty text, so that every field is bound.
        wxVariant& value = each.second->GetValueVariant();
        // A null variant or one of another type is replaced by an empty string variant of the same
        // name. The name has to survive because the value stays part of the metadata element.
        if (value.IsNull() || value.GetType() != "string")
            value = wxVariant(wxString(), value.GetName());
        each.first->SetValidator(wxGenericVariantValidator(&value));
    }
    // Drops the asterisk that the label was created with. Leaving the page requires a title and an
    // author, not an identifier.
    m_identifierLabel->SetLabel(_("&Identifier:"));
}

// Filling the title box can raise a text event, and OnTitleChanged would answer it by copying the
// title over the identifier. m_transferring holds that back, so an identifier stored in the record
// survives when the page is shown again.
bool qbInitialWizardPage::TransferDataToWindow()
{
    // The record's metadata may be another since the page was last shown.
    SetValidators();
    m_title->SetFocus();
    m_transferring = true;
    const bool done = wxWizardPage::TransferDataToWindow();
    m_transferring = false;
    return done;
}

// Validators first copy the boxes into the record, then gaps are filled from what was entered. The
// order matters, since both the language and the file name are judged by the values just stored.
// If the base transfer fails, nothing is filled in.
bool qbInitialWizardPage::TransferDataFromWindow()
{
    SetValidators();
    if (!wxWizardPage::TransferDataFromWindow())
        return false;
    qbNewProjectWizardData& data = Data();
    ebBasicInfo& info = data.m_settings.m_data.m_basicInfo;
    // A book always has a language.
    if (info.m_language.GetFirstValue().Strip(wxString::both).empty())
        info.SetLanguage("en");
    // The title names the project file until the user names it otherwise: spaces kept, the
    // characters no file name should have taken out, and no periods.
    if (data.m_settings.m_projectFileName.empty() && !info.m_title.GetFirstValue().empty()) {
        // Periods are taken out because CheckLocation refuses a project name that has one: "Dr.
        // Who" gives "Dr Who". This happens only while the file name is empty, so changing the
        // title later does not rename a project that has a name already.
        wxString name = MakeSafeFilename(info.m_title.JoinValues(" or"), true, true);
        name.Replace(".", wxString());
        data.m_settings.m_projectFileName = name.Strip(wxString::both);
    }
    return true;
}

// The identifier follows the title as it is typed, replacing whatever the identifier box held.
// ChangeValue raises no text event of its own. Skip lets other handlers of the title's event run
// too.
void qbInitialWizardPage::OnTitleChanged(wxCommandEvent& event)
{
    event.Skip();
    if (!m_transferring)
        m_identifier->ChangeValue(m_title->GetValue());
}

// Refuses to leave the page while the title or the author is empty. It reads the boxes and not the
// record, so it does not depend on the transfer having been done. Veto keeps the page where it is.
void qbInitialWizardPage::OnPageChanging(wxWizardEvent& event)
{
    if (m_title->GetValue().empty() || m_author->GetValue().empty()) {
        tsProjectManager::Prompt(_("Please fill in mandatory fields."), _("New Project Wizard"),
                                 wxOK | wxICON_INFORMATION, wxGetTopLevelParent(this));
        event.Veto();
    }
}

// ---------------------------------------------------------------------------------------------

qbLocationsWizardPage::qbLocationsWizardPage(wxWizard* parent) : wxWizardPage(parent)
{
    const auto help = MakeHelpTextSetter(wxMessageDialogEx::GetUICustomization());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* heading = new wxStaticText(this, wxID_ANY, _("Project Location"));
    heading->SetFont(heading->GetFont().Bold());
    sizer->Add(heading, 0, wxALL, 5);
    auto* intro = new wxStaticText(
        this, wxID_ANY, _("Now enter the desired name for your Quobe project, and the project location."));
    intro->Wrap(ConvertDialogToPixels(wxSize(253, 0)).x);
    sizer->Add(intro, 0, wxALL, 5);

    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->AddGrowableCol(1);
    const int fieldWidth = ConvertDialogToPixels(wxSize(133, 0)).x;
    // Alt+N is the wizard's Next.
    grid->Add(new wxStaticText(this, wxID_ANY, _("Project na&me:")), 0, wxALIGN_CENTER_VERTICAL);
    m_name = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(fieldWidth, -1));
    help(m_name, _("The name of the file, for example MyBook."));
    grid->Add(m_name, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);

    grid->Add(new wxStaticText(this, wxID_ANY, _("Project &folder:")), 0, wxALIGN_CENTER_VERTICAL);
    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    m_folder = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(fieldWidth, -1), 0, nullptr,
                              wxCB_DROPDOWN);
    help(m_folder, _("A folder that will contain the project's files."));
    folderRow->Add(m_folder, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_chooseFolder = new wxButton(this, wxID_ANY, wxS("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    help(m_chooseFolder, _("Click to choose a folder for project files."));
    folderRow->Add(m_chooseFolder, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(folderRow, 1, wxEXPAND);

    m_useTemplate = new wxCheckBox(this, wxID_ANY, _("&Template:"));
    help(m_useTemplate, _("Check to use a template."));
    grid->Add(m_useTemplate, 0, wxALIGN_CENTER_VERTICAL);
    auto* templateRow = new wxBoxSizer(wxHORIZONTAL);
    m_template = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxCB_DROPDOWN);
    help(m_template, _("Available templates."));
    templateRow->Add(m_template, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_templateBrowse = new wxButton(this, kBrowseTemplateId, wxS("..."), wxDefaultPosition, wxDefaultSize,
                                    wxBU_EXACTFIT);
    help(m_templateBrowse, _("Click to choose a template."));
    templateRow->Add(m_templateBrowse, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(templateRow, 1, wxEXPAND);

    m_import = new wxCheckBox(this, wxID_ANY, _("&Import:"));
    help(m_import, _("Check to import from an existing document."));
    grid->Add(m_import, 0, wxALIGN_CENTER_VERTICAL);
    auto* importRow = new wxBoxSizer(wxHORIZONTAL);
    m_source = new wxTextCtrl(this, wxID_ANY);
    help(m_source, _("An ebook to import from."));
    importRow->Add(m_source, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_chooseFile = new wxButton(this, kBrowseSourceId, _("File"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    help(m_chooseFile, _("Click to browse for an existing document."));
    importRow->Add(m_chooseFile, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_chooseImportFolder = new wxButton(this, wxID_ANY, _("Folder"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    help(m_chooseImportFolder, _("Click to browse for a folder of text or HTML files."));
    importRow->Add(m_chooseImportFolder, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(importRow, 1, wxEXPAND);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 5);

    auto* options = new wxButton(this, wxID_ANY, _("Advanced &Options"));
    help(options, _("Click for advanced import options."));
    sizer->Add(options, 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizer(sizer);

    // The dialog opens on the folder already typed. Cancelling leaves the box as it was.
    m_chooseFolder->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxDirDialog dialog(this, _("Choose a directory"), m_folder->GetValue(), wxDD_DEFAULT_STYLE | wxRESIZE_BORDER);
        if (dialog.ShowModal() == wxID_OK) {
            m_folder->SetValue(dialog.GetPath());
            m_folder->SetInsertionPointEnd();
        }
    });
    options->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // What the page shows is what the dialog starts from.
        TransferDataFromWindow();
        qbNewProjectImportOptionsDialog dialog;
        dialog.SetWizard(qbNewProjectWizard::GetCurrent());
        if (dialog.Create(this))
            dialog.ShowModal();
    });
    // Each tick box governs the controls of its own row. Ticking changes nothing in the record
    // until TransferDataFromWindow runs.
    m_useTemplate->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateControls(); });
    m_import->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateControls(); });
    m_chooseFile->Bind(wxEVT_BUTTON, &qbLocationsWizardPage::OnBrowseFile, this);
    m_chooseImportFolder->Bind(wxEVT_BUTTON, &qbLocationsWizardPage::OnBrowseFolder, this);
    m_templateBrowse->Bind(wxEVT_BUTTON, &qbLocationsWizardPage::OnBrowseTemplate, this);
    // Before the wizard asks for the next page: which page follows depends on the document read.
    Bind(wxEVT_SCROLLING_WIZARD_BEFORE_CHANGE, &qbLocationsWizardPage::OnPageChanging, this);
}

// Greys the template and import rows unless their boxes are ticked. Greyed controls keep their
// text, so unticking and ticking again brings back the same path. Setting a check box from code
// raises no event, so code that does so calls this itself.
void qbLocationsWizardPage::UpdateControls()
{
    m_template->Enable(m_useTemplate->GetValue());
    m_templateBrowse->Enable(m_useTemplate->GetValue());
    m_source->Enable(m_import->GetValue());
    m_chooseFile->Enable(m_import->GetValue());
    m_chooseImportFolder->Enable(m_import->GetValue());
}

wxWizardPage* qbLocationsWizardPage::GetPrev() const
{
    return qbNewProjectWizard::GetCurrent()->GetInitialPage();
}

// Picks the next page from the record, and the order of the tests matters. It relies on
// OnPageChanging having run first, since that is what fills the import log and settles the start
// choice. The cover page's GetPrev walks the same routes backwards, so a change here needs one
// there.
wxWizardPage* qbLocationsWizardPage::GetNext() const
{
    qbNewProjectWizard* wizard = qbNewProjectWizard::GetCurrent();
    const qbNewProjectWizardData& data = wizard->GetWizardData();
    // A plain text file comes first because it has not been read yet: its own page reads it, so
    // there can be no import log to show.
    if (UsesTextFilePage(data))
        return wizard->GetTextFilePage();
    // Problems are shown before the page that splits the document. The log page then sends the
    // user on to the split page or the cover, so no page is lost by the detour.
    if (data.m_startChoice == qbNewProjectWizardData::FromDocument && !data.m_settings.m_data.m_importLog.empty())
        return wizard->GetErrorLogPage();
    if (UsesSingleFilePage(data))
        return wizard->GetSingleFilePage();
    if (data.m_startChoice == qbNewProjectWizardData::FromFolder)
        return wizard->GetImportPage();
    // A project template skips the layout page. A style sheet does not, because it leaves
    // m_projectTemplate empty: an empty project with just a style sheet still asks for its layout.
    if (data.m_startChoice == qbNewProjectWizardData::FromNothing && data.m_projectTemplate.empty())
        return wizard->GetLayoutPage();
    return wizard->GetCoverPage();
}

// Fills the drop-down in three layers: the recent templates, the last one used, then the program's
// and the user's own. The first two also go into m_templateList, which later becomes the recent
// list. The third goes into the control alone, so templates that were merely offered are not
// remembered as recent.
void qbLocationsWizardPage::PopulateTemplateChoices()
{
    qbNewProjectWizard* wizard = qbNewProjectWizard::GetCurrent();
    m_template->Clear();
    m_templateList = wizard->GetRecentTemplates();
    for (const wxString& path : m_templateList)
        m_template->Append(path);
    if (!m_templateList.empty())
        m_template->SetSelection(0);
    const wxString& last = wizard->GetLastTemplate();
    // The last template goes to the front unless the list has it already, compared without regard
    // to case. It is inserted at the same place in the list and in the control, which keeps their
    // order alike.
    if (!last.empty() && m_template->FindString(last, false) == wxNOT_FOUND) {
        m_templateList.Insert(last, 0);
        m_template->Insert(last, 0);
    }
    // The program's and the user's own templates follow, so that a first project can start from one.
    for (const wxString& path : wizard->GetTemplates())
        if (m_template->FindString(path, true) == wxNOT_FOUND)
            m_template->Append(path);
    if (!last.empty()) {
        m_template->SetValue(last);
        m_template->SetInsertionPointEnd();
    } else if (m_template->GetValue().empty() && m_template->GetCount() > 0) {
        // Ticking the box then takes the template shown.
        m_template->SetSelection(0);
    }
}

// Shows the record each time the page appears, including on the way back. ChangeValue is used for
// the text boxes so that filling them raises no events. The enabled state is worked out at the
// end, once the tick boxes have their values.
bool qbLocationsWizardPage::TransferDataToWindow()
{
    qbNewProjectWizard* wizard = qbNewProjectWizard::GetCurrent();
    qbNewProjectWizardData& data = wizard->GetWizardData();
    m_name->ChangeValue(data.m_settings.m_projectFileName);
    m_folder->Clear();
    if (const wxArrayString* recent = wizard->GetRecentFolders())
        for (const wxString& folder : *recent)
            m_folder->Append(folder);
    // Set after the recent folders are added, because Clear empties the text along with the list.
    m_folder->ChangeValue(data.m_settings.m_projectFolder);
    m_folder->SetInsertionPointEnd();
    PopulateTemplateChoices();
    // A project template, else a style-sheet template.
    const wxString& styleSheet = data.m_settings.m_data.m_importSettings.m_styleSheetTemplate;
    const wxString shown = data.m_projectTemplate.empty() ? styleSheet : data.m_projectTemplate;
    m_useTemplate->SetValue(!shown.empty());
    if (!shown.empty()) {
        // A template from the record may be missing from the recent ones, for instance one carried
        // in by a reimport. It is put first in both the list and the control, and so counts as
        // recent from now on.
        if (m_templateList.Index(shown, true) == wxNOT_FOUND) {
            m_templateList.Insert(shown, 0);
            m_template->Insert(shown, 0);
        }
        m_template->SetValue(shown);
        m_template->SetInsertionPointEnd();
    }
    const bool imports = data.m_startChoice == qbNewProjectWizardData::FromFolder ||
                         data.m_startChoice == qbNewProjectWizardData::FromDocument;
    m_import->SetValue(imports);
    // One box serves both kinds of import: the scanned folder or the single document, whichever
    // the start choice names. It is left empty when nothing is imported.
    m_source->ChangeValue(!imports                                                    ? wxString()
                          : data.m_startChoice == qbNewProjectWizardData::FromFolder ? data.m_importFolder
                                                                                      : data.m_importDocument);
    m_source->SetInsertionPointEnd();
    // A reimport fills the open project: its file stays where it is.
    m_name->SetEditable(!wizard->IsReimport());
    m_folder->SetEditable(!wizard->IsReimport());
    m_chooseFolder->Enable(!wizard->IsReimport());
    UpdateControls();
    if (wizard->IsReimport())
        m_useTemplate->SetFocus();
    else
        m_name->SetFocus();
    return true;
}

// Stores what the page shows without judging it, and so returns true whatever was typed. The
// judging is left to CheckLocation, CheckImport and CheckTemplate, which read the record filled in
// here. The options button calls it as well, before opening its dialog.
bool qbLocationsWizardPage::TransferDataFromWindow()
{
    qbNewProjectWizard* wizard = qbNewProjectWizard::GetCurrent();
    qbNewProjectWizardData& data = wizard->GetWizardData();
    // Trailing spaces go first, so that the extension is found at the very end: "MyBook.quobe "
    // becomes "MyBook.quobe" and then, six characters shorter, "MyBook". "MyBook.QUOBE" stays
    // whole and is later refused for its period.
    wxString name = m_name->GetValue().Strip(wxString::trailing);
    // The program's own extension may be typed; in capitals it is a name with a period.
    if (name.EndsWith(".quobe"))
        name = name.Left(name.length() - 6);
    data.m_settings.m_projectFileName = name;
    data.m_settings.m_projectFolder = m_folder->GetValue().Strip(wxString::both);
    wxString& styleSheet = data.m_settings.m_data.m_importSettings.m_styleSheetTemplate;
    if (m_useTemplate->GetValue()) {
        // A style sheet starts the project with its styles alone; a project template with what the
        // components take. Anything else leaves the templates as they were.
        const wxString chosen = m_template->GetValue().Strip(wxString::both);
        // The extension decides what kind of template it is, in capitals or not. Setting one kind
        // clears the other, so a project never starts from both.
        const wxString extension = wxFileName(chosen).GetExt().Lower();
        if (extension == "quobe") {
            data.m_projectTemplate = chosen;
            styleSheet.clear();
        } else if (extension == "stylesheet") {
            styleSheet = chosen;
            data.m_projectTemplate.clear();
        }
    } else {
        data.m_projectTemplate.clear();
        styleSheet.clear();
    }
    wxArrayString& recent = wizard->GetRecentTemplates();
    // The recent list is replaced by the page's own, which has new entries at the front. Cutting
    // from the end until twenty remain drops those that have been there longest.
    recent = m_templateList;
    while (recent.size() > 20)
        recent.RemoveAt(recent.size() - 1);
    if (m_useTemplate->GetValue())
        wizard->GetLastTemplate() = m_template->GetValue().Strip(wxString::both);
    // What is on disk decides between a folder scan and a single document. A path that is neither
    // leaves the start choice and the stored paths as they were, and CheckImport then refuses it
    // by looking at the box itself.
    const wxString source = m_source->GetValue().Strip(wxString::both);
    if (!m_import->GetValue()) {
        data.m_startChoice = qbNewProjectWizardData::FromNothing;
    } else if (!source.empty() && wxDir::Exists(source)) {
        data.m_startChoice = qbNewProjectWizardData::FromFolder;
        data.m_importFolder = source;
    } else if (!source.empty() && wxFileName::FileExists(source)) {
        data.m_startChoice = qbNewProjectWizardData::FromDocument;
        data.m_importDocument = source;
    }
    return true;
}

// Does in one go what picking a template by hand would do: lists it, shows it, ticks the box and
// keeps the parts to be taken from it. The path goes into m_templateList as well as the control,
// so it is saved among the recent ones.
void qbLocationsWizardPage::ChooseTemplate(const wxString& path, const qbProjectImportOptions& components)
{
    if (m_templateList.Index(path, true) == wxNOT_FOUND) {
        m_templateList.Insert(path, 0);
        m_template->Insert(path, 0);
    }
    m_template->SetValue(path);
    m_template->SetInsertionPointEnd();
    m_useTemplate->SetValue(true);
    Data().m_templateComponents = components;
    UpdateControls();
}

// Takes a folder as well as a file, since the record is not touched here: TransferDataFromWindow
// tells them apart later. Controls are updated by hand because ticking the box from code raises no
// event.
void qbLocationsWizardPage::ChooseImport(const wxString& path)
{
    m_import->SetValue(true);
    m_source->ChangeValue(path);
    m_source->SetInsertionPointEnd();
    UpdateControls();
}

void qbLocationsWizardPage::OnBrowseTemplate(wxCommandEvent&)
{
    qbNewProjectWizard* wizard = qbNewProjectWizard::GetCurrent();
    const wxString current = m_template->GetValue().Strip(wxString::both);
    // Browsing starts beside the template already named, or in the user's templates folder if none
    // is.
    const wxString startFolder = current.empty() ? wizard->GetUserTemplatesFolder() : wxFileName(current).GetPath();
    wxString chosen;
    // An advanced setting chooses between the plain file dialog and the template browser; the
    // browser is the default. Only the browser lets the user choose which parts of the template to
    // take, so after the file dialog the earlier choice of parts stands.
    if (!qbProjectAppServices::Get().GetAdvancedSettingBool("Use project template browser", true)) {
        wxFileDialog dialog(this, _("Choose a project template"), startFolder, wxFileName(current).GetFullName(),
                            _("Quobe Projects (*.quobe)|*.quobe") + "|" +
                                _("Quobe Stylesheets (*.stylesheet)|*.stylesheet"),
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK)
            return;
        chosen = dialog.GetPath();
    } else {
        qbProjectBrowserDialog browser;
        browser.SetShowImportOptions(true);
        browser.SetShowReadOnly(false);
        browser.SetCurrentFolder(startFolder);
        if (!current.empty())
            browser.SetSelectedFile(current);
        browser.SetImportComponents(Data().m_templateComponents);
        browser.SetIncludeStyleSheets(true);
        browser.CreateForBrowsing(wxGetTopLevelParent(this), wxID_ANY, wizard->GetRecentFolders());
        // The wizard was given its own templates folder.
        browser.SetTemplatesFolder(wizard->GetUserTemplatesFolder());
        if (browser.ShowModal() != wxID_OK)
            return;
        // Folders visited in the browser are handed back to the caller's list, but only after OK.
        // Cancelling leaves the list, the parts and the template as they were.
        if (wizard->GetRecentFolders())
            *wizard->GetRecentFolders() = browser.GetRecentFolders();
        Data().m_templateComponents = browser.GetImportComponents();
        chosen = browser.GetSelectedFile();
    }
    // The check is repeated for both ways of browsing: an empty or vanished path changes nothing.
    if (!chosen.empty() && wxFileName::FileExists(chosen))
        ChooseTemplate(chosen, Data().m_templateComponents);
}

// Checks the name before the folder, and asks about creating the folder last, so nothing is made
// on disk for a name that is going to be refused. False keeps the user on the page, and the reason
// has been shown by then, except where the user answered a question with No.
bool qbLocationsWizardPage::CheckLocation()
{
    qbNewProjectWizard* wizard = qbNewProjectWizard::GetCurrent();
    qbNewProjectWizardData& data = wizard->GetWizardData();
    // A reimport keeps the project's own file, whatever its name.
    if (wizard->IsReimport())
        return true;
    wxWindow* parent = wxGetTopLevelParent(this);
    // Shows the message and gives back false, so a failed check can be reported and returned in
    // one statement. The parent is captured by value and is the wizard window, not the page.
    const auto refuse = [parent](const wxString& message) {
        tsProjectManager::Prompt(message, _("New Project Wizard"), wxOK | wxICON_INFORMATION, parent);
        return false;
    };
    const wxString& name = data.m_settings.m_projectFileName;
    if (name.empty())
        return refuse(_("Please specify a file name for your e-book."));
    if (name.Contains("."))
        return refuse(_("The project name cannot contain periods."));
    const wxString& folder = data.m_settings.m_projectFolder;
    if (folder.empty())
        return refuse(_("Please specify a project folder."));
    if (!wxDir::Exists(folder)) {
        // The folder is made at once, when the page is left, and not at Finish. Missing parent
        // folders are made with it, so a path several levels deep works.
        if (tsProjectManager::Prompt(wxString::Format(_("Folder %s does not exist. Should Quobe create it?"), folder),
                                     _("New Project Wizard"), wxYES_NO | wxICON_QUESTION, parent) != wxYES)
            return false;
        if (!wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
            return refuse(_("Sorry, could not create this folder."));
    }
    // A folder that a service copies about while the project is open is asked about first.
    auto* module = wxDynamicCast(tsModule::FindModule(wxCLASSINFO(qbModule)), qbModule);
    // The check is given the full path the project file would have, not the folder alone. Without
    // the module it is skipped.
    if (module && !module->CheckSynchronisingFolder(NewProjectPath(data.m_settings), parent))
        return false;
    // The folder is offered first next time; twenty are kept.
    if (wxArrayString* recent = wizard->GetRecentFolders(); recent && recent->Index(folder, true) == wxNOT_FOUND) {
        recent->Insert(folder, 0);
        while (recent->size() > 20)
            recent->RemoveAt(recent->size() - 1);
    }
    return true;
}

// Looks at the box first and at the record after it. The box is tested because a path that does
// not exist leaves the record holding an earlier choice, which might pass. Once the path is known
// to exist, the start choice matches it and says which of the two further checks applies.
bool qbLocationsWizardPage::CheckImport()
{
    qbNewProjectWizardData& data = Data();
    wxWindow* parent = wxGetTopLevelParent(this);
    const auto refuse = [parent](const wxString& message) {
        tsProjectManager::Prompt(message, wxTheApp->GetAppDisplayName(), wxOK | wxICON_EXCLAMATION, parent);
        return false;
    };
    if (!m_import->GetValue())
        return true;
    const wxString source = m_source->GetValue().Strip(wxString::both);
    if (source.empty() || (!wxFileName::FileExists(source) && !wxDir::Exists(source)))
        return refuse(_("Please enter a valid import document path."));
    if (data.m_startChoice == qbNewProjectWizardData::FromDocument) {
        const wxString problem = CheckWizardDocumentExtension(data.m_importDocument);
        // An empty text means no problem and ends the test there. Otherwise the message is shown
        // and the result is false.
        return problem.empty() || refuse(problem);
    }
    const wxString problem = CheckWizardImportFolder(data.m_importFolder);
    return problem.empty() || refuse(problem);
}

// At most one of the two templates is set, so whichever is not empty is tested. Typing "notes.txt"
// with no template chosen before leaves both empty, and the page is refused; so is a template that
// has been deleted since it was listed.
bool qbLocationsWizardPage::CheckTemplate()
{
    const qbNewProjectWizardData& data = Data();
    if (!m_useTemplate->GetValue())
        return true;
    const wxString& chosen =
        data.m_projectTemplate.empty() ? data.m_settings.m_data.m_importSettings.m_styleSheetTemplate
                                       : data.m_projectTemplate;
    if (!chosen.empty() && wxFileName::FileExists(chosen))
        return true;
    tsProjectManager::Prompt(_("Please specify a valid project template file."), _("New Project Wizard"),
                             wxOK | wxICON_INFORMATION, wxGetTopLevelParent(this));
    return false;
}

// This is where the page does its work, in a fixed order: store the controls, check them, clear
// what an earlier pass left, then read the document. GetNext is asked afterwards and depends on
// the result. Going back skips all of it, so a half-filled page does not hold the user.
void qbLocationsWizardPage::OnPageChanging(wxWizardEvent& event)
{
    if (!event.GetDirection())
        return;
    qbNewProjectWizardData& data = Data();
    TransferDataFromWindow();
    // The checks stop at the first one that fails, so the user sees one message at a time.
    if (!CheckLocation() || !CheckImport() || !CheckTemplate()) {
        event.Veto();
        return;
    }
    const wxString problem = CheckNewProjectWizardData(data);
    if (!problem.empty()) {
        tsProjectManager::Prompt(problem, _("New Project"), wxOK | wxICON_EXCLAMATION, this);
        event.Veto();
        return;
    }
    // The template's answers, and whatever an earlier pass read, give way to this pass's.
    if (!data.m_projectTemplate.empty())
        qbNewProjectWizard::GetCurrent()->GetLastTemplate() = data.m_projectTemplate;
    // Cleared on each pass forwards, otherwise the log of a document chosen earlier would send the
    // user to the problems page for a new one. The content source is reset for the same reason:
    // the problems page uses it to tell whether this document was read.
    data.m_settings.m_data.m_importLog.clear();
    data.m_settings.m_contentSource = qbNewProjectSettings::NoContent;
    // A text file is read, and read again, by its own page, in the encoding chosen there.
    if (data.m_startChoice == qbNewProjectWizardData::FromDocument && !UsesTextFilePage(data)) {
        wxBusyCursor busy;
        qbNewProjectWizard* wizard = qbNewProjectWizard::GetCurrent();
        // Cover designs are prepared only after a successful read. A failed read does not veto the
        // page change: if it left something in the log, GetNext leads to the problems page, and
        // that page will not let the user go further.
        if (ReadWizardDocument(data))
            PrepareWizardCoverDesigns(data, wizard->GetProgramTemplatesFolder(), wizard->GetUserTemplatesFolder(),
                                      wizard->IsReimport());
    }
}

void qbLocationsWizardPage::OnBrowseFile(wxCommandEvent&)
{
    const wxFileName current(m_source->GetValue().Strip(wxString::both));
    // A bare name such as "draft.docx" has no folder part, so browsing then starts in the project
    // folder. With a full path it starts beside the file.
    const wxString folder = current.GetPath().empty() ? Data().m_settings.m_projectFolder : current.GetPath();
    wxFileDialog dialog(this, _("Import File"), folder, current.GetFullName(),
                        MakeWizardImportFileTypes().GetWildcard(_("Import Files"), wxWildcardHelper::kAllTypesFirst),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK) {
        m_source->ChangeValue(dialog.GetPath());
        m_source->SetInsertionPointEnd();
    }
}

void qbLocationsWizardPage::OnBrowseFolder(wxCommandEvent&)
{
    wxDirDialog dialog(this, _("Choose a folder to scan"), m_source->GetValue().Strip(wxString::both),
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    // The box alone is changed. The start choice becomes a folder import when the page is stored.
    if (dialog.ShowModal() == wxID_OK) {
        m_source->ChangeValue(dialog.GetPath());
        m_source->SetInsertionPointEnd();
    }
}

// ---------------------------------------------------------------------------------------------

qbImportWizardPage::qbImportWizardPage(wxWizard* parent) : wxWizardPage(parent)
{
    wxBoxSizer* sizer = StartPage(this, _("File Conversion Options"),
                                  _("Choose whether to find text or HTML files in the location you previously "
                                    "specified. You can import individual files later.\n\nPlease note that not all "
                                    "styling in HTML files will be preserved."));
    // Gives a tick box its label and uses one text as both its help and its tooltip, then adds it
    // below the last one. The boxes appear in the order of the calls.
    const auto add = [&](const wxString& label, const wxString& help) {
        auto* box = new wxCheckBox(this, wxID_ANY, label);
        box->SetHelpText(help);
        box->SetToolTip(help);
        sizer->Add(box, 0, wxALL, 5);
        return box;
    };
    m_textFiles = add(_("Add any plain text &files found (.txt extension only)"),
                      _("Check to find and convert text files to HTML."));
    m_firstLineTitle = new wxCheckBox(this, wxID_ANY, _("Take &title from first line of each file"));
    m_firstLineTitle->SetHelpText(_("Check to use the first line as the title."));
    m_firstLineTitle->SetToolTip(m_firstLineTitle->GetHelpText());
    // Under the text files' box: it is about them.
    auto* indented = new wxBoxSizer(wxHORIZONTAL);
    indented->AddSpacer(20);
    indented->Add(m_firstLineTitle, 0);
    sizer->Add(indented, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    m_htmlFiles = add(_("Add any &HTML files found (.html, .htm, .xhtml)"), _("Check to import existing HTML files."));
    m_markdownFiles = add(_("Add any &Markdown files found (.md, .markdown, .mdown, .text)"),
                          _("Check to import any Markdown files."));
    m_subfolders = add(_("Also find files in folders &under the scanned folder, recursively"),
                       _("Check for a recursive search."));
    auto* titles = new wxBoxSizer(wxHORIZONTAL);
    titles->Add(new wxStaticText(this, wxID_ANY, _("If no title found:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    // wxRB_GROUP starts a group and the next radio button joins it, so choosing one clears the
    // other.
    m_fileNameTitles = new wxRadioButton(this, wxID_ANY, _("Use fil&e names"), wxDefaultPosition, wxDefaultSize,
                                         wxRB_GROUP);
    m_fileNameTitles->SetHelpText(_("Take titles from file names."));
    m_fileNameTitles->SetToolTip(m_fileNameTitles->GetHelpText());
    titles->Add(m_fileNameTitles, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    m_numberedTitles = new wxRadioButton(this, wxID_ANY, _("Use numbered chapter&s"));
    m_numberedTitles->SetHelpText(_("Generate numbered chapter titles."));
    m_numberedTitles->SetToolTip(m_numberedTitles->GetHelpText());
    titles->Add(m_numberedTitles, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(titles, 0, wxALL, 5);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &qbImportWizardPage::OnPageChanging, this);
}

wxWizardPage* qbImportWizardPage::GetPrev() const
{
    return qbNewProjectWizard::GetCurrent()->GetLocationsPage();
}

wxWizardPage* qbImportWizardPage::GetNext() const
{
    return qbNewProjectWizard::GetCurrent()->GetContentPage();
}

// The two title buttons show a single flag, one of them reversed, so exactly one is set whatever
// the record holds.
bool qbImportWizardPage::TransferDataToWindow()
{
    const qbNewProjectWizardData& data = Data();
    m_textFiles->SetValue(data.m_addTextFiles);
    m_firstLineTitle->SetValue(data.m_takeTitleFromFirstLine);
    m_htmlFiles->SetValue(data.m_addHTMLFiles);
    m_markdownFiles->SetValue(data.m_addMarkdownFiles);
    m_subfolders->SetValue(data.m_searchSubfolders);
    m_fileNameTitles->SetValue(data.m_titlesFromFileNames);
    m_numberedTitles->SetValue(!data.m_titlesFromFileNames);
    m_textFiles->SetFocus();
    return true;
}

bool qbImportWizardPage::TransferDataFromWindow()
{
    qbNewProjectWizardData& data = Data();
    data.m_addTextFiles = m_textFiles->GetValue();
    data.m_takeTitleFromFirstLine = m_firstLineTitle->GetValue();
    data.m_addHTMLFiles = m_htmlFiles->GetValue();
    data.m_addMarkdownFiles = m_markdownFiles->GetValue();
    data.m_searchSubfolders = m_subfolders->GetValue();
    data.m_titlesFromFileNames = m_fileNameTitles->GetValue();
    return true;
}

// ScanWizardFolder needs the options of this page in the record, so they have to be stored before
// the change of page is announced. The scan fills the list that the content page shows.
void qbImportWizardPage::OnPageChanging(wxWizardEvent& event)
{
    // Every pass forwards looks at the folder afresh; going back keeps what was found.
    if (event.GetDirection())
        ScanWizardFolder(Data());
}

// ---------------------------------------------------------------------------------------------

qbContentWizardPage::qbContentWizardPage(wxWizard* parent) : wxWizardPage(parent)
{
    wxBoxSizer* sizer = StartPage(this, _("Content"),
                                  _("The following files have been found in your project folder, and will be used "
                                    "when generating your ebook.\n\nYou can add, remove and reorder content files "
                                    "later."));
    sizer->Add(new wxStaticText(this, wxID_ANY, _("Content files:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The list is made without a sorting style on purpose of order: item i must stay the i-th
    // entry of the record's folder content, because the ticks are matched to the files by
    // position.
    m_files = new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, wxSize(260, 150), 0, nullptr, wxLB_SINGLE);
    m_files->SetHelpText(_("The HTML files imported or converted from text files."));
    m_files->SetToolTip(m_files->GetHelpText());
    row->Add(m_files, 1, wxEXPAND | wxRIGHT, 5);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* all = new wxButton(this, wxID_ANY, _("Check &All"));
    all->SetToolTip(_("Click to check all selections."));
    auto* none = new wxButton(this, wxID_ANY, _("Clea&r All"));
    none->SetToolTip(_("Click to clear all selections."));
    buttons->Add(all, 0, wxEXPAND | wxBOTTOM, 5);
    buttons->Add(none, 0, wxEXPAND);
    row->Add(buttons, 0);
    sizer->Add(row, 1, wxEXPAND | wxALL, 5);
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CheckAll(true); });
    none->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CheckAll(false); });
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &qbContentWizardPage::OnPageChanging, this);
}

wxWizardPage* qbContentWizardPage::GetPrev() const
{
    return qbNewProjectWizard::GetCurrent()->GetImportPage();
}

wxWizardPage* qbContentWizardPage::GetNext() const
{
    return qbNewProjectWizard::GetCurrent()->GetCoverPage();
}

// Works on the controls alone. The record changes when the page is left.
void qbContentWizardPage::CheckAll(bool check)
{
    for (unsigned i = 0; i < m_files->GetCount(); ++i)
        m_files->Check(i, check);
}

// The list is rebuilt from the record with each file ticked, since those that were unticked before
// have been dropped from it. Names are shown without their folders, so two files of the same name
// in different folders look alike but remain separate entries.
bool qbContentWizardPage::TransferDataToWindow()
{
    m_files->Clear();
    for (const qbNewProjectWizardData::FolderFile& file : Data().m_folderContent) {
        const int item = m_files->Append(wxFileName(file.path).GetFullName());
        m_files->Check(item, true);
    }
    m_files->SetFocus();
    return true;
}

// Keeps the ticked files in their order and drops the rest from the record. The new list is built
// aside and swapped in, so positions stay valid during the loop.
bool qbContentWizardPage::TransferDataFromWindow()
{
    std::vector<qbNewProjectWizardData::FolderFile>& content = Data().m_folderContent;
    // Makes a second call harmless. With A, B and C and B unticked, the first call leaves A and C.
    // The control still has three items, and a second pass would look for C at position 2 of a
    // list of two. Unequal counts mean the work is done already.
    if (m_files->GetCount() != content.size())
        return true;
    std::vector<qbNewProjectWizardData::FolderFile> kept;
    for (unsigned i = 0; i < m_files->GetCount(); ++i)
        if (m_files->IsChecked(i))
            kept.push_back(content[i]);
    content.swap(kept);
    return true;
}

void qbContentWizardPage::OnPageChanging(wxWizardEvent&)
{
    // Back as well as Next: unticked files are gone until the folder is scanned again.
    TransferDataFromWindow();
}

// ---------------------------------------------------------------------------------------------

qbODTImportPage::qbODTImportPage(wxWizard* parent) : wxWizardPage(parent)
{
    wxBoxSizer* sizer = StartPage(this, _("Single File Import"),
                                  _("Choose a style from the original document that divides book sections. If you "
                                    "choose (none), the book will be imported in one section."));
    const auto help = MakeHelpTextSetter(wxMessageDialogEx::GetUICustomization());
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);
    // Three radio buttons form this group: by style, by pattern and at page breaks. Only this one
    // carries wxRB_GROUP, so another button with that style in between would break the group.
    m_byStyle = new wxRadioButton(this, wxID_ANY, _("Split by &style:"), wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP);
    help(m_byStyle, _("Search for a style for dividing sections."));
    grid->Add(m_byStyle, 0, wxALIGN_CENTER_VERTICAL);
    // wxTE_PROCESS_ENTER makes Enter in the box refresh the preview; without it the key would be
    // left to the dialog and could press its default button.
    m_style = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(220, -1), 0, nullptr,
                             wxTE_PROCESS_ENTER);
    help(m_style, _("Available styles. Use * to match multiple letters."));
    grid->Add(m_style, 1, wxEXPAND);
    m_byPattern = new wxRadioButton(this, wxID_ANY, _("Split by &pattern:"));
    help(m_byPattern, _("Search for a pattern for dividing sections."));
    grid->Add(m_byPattern, 0, wxALIGN_CENTER_VERTICAL);
    auto* patternRow = new wxBoxSizer(wxHORIZONTAL);
    const wxString patterns[] = {"Chapter*", "Part*", "Section*", "(none)"};
    m_pattern = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(160, -1), 4, patterns,
                               wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    help(m_pattern, _("Use * to match multiple letters and separate alternatives with |."));
    patternRow->Add(m_pattern, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_apply = new wxButton(this, wxID_ANY, _("&Apply"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    help(m_apply, _("Apply pattern changes."));
    patternRow->Add(m_apply, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(patternRow, 1, wxEXPAND);
    m_atPageBreaks = new wxRadioButton(this, wxID_ANY, _("Split at page &breaks"));
    help(m_atPageBreaks, _("Split the document at existing page breaks."));
    grid->Add(m_atPageBreaks, 0, wxALIGN_CENTER_VERTICAL);
    grid->AddSpacer(0);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 5);

    auto* previewRow = new wxBoxSizer(wxHORIZONTAL);
    auto* labels = new wxBoxSizer(wxVERTICAL);
    m_count = new wxStaticText(this, wxID_ANY, _("Number of matches:"));
    labels->Add(m_count, 0, wxBOTTOM, 5);
    labels->Add(new wxStaticText(this, wxID_ANY, _("Preview:")), 0);
    previewRow->Add(labels, 0, wxRIGHT, 10);
    m_preview = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(200, 90),
                               wxTE_MULTILINE | wxTE_READONLY);
    help(m_preview, _("Shows some of the matching headings."));
    previewRow->Add(m_preview, 1, wxEXPAND);
    sizer->Add(previewRow, 1, wxEXPAND | wxALL, 5);

    // Each box made here refreshes the preview when clicked, which also stores the new value,
    // because UpdatePreview begins by writing the controls to the record.
    const auto box = [&](const wxString& label, const wxString& text) {
        auto* check = new wxCheckBox(this, wxID_ANY, label);
        help(check, text);
        sizer->Add(check, 0, wxLEFT | wxRIGHT | wxTOP, 5);
        check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdatePreview(); });
        return check;
    };
    m_override = box(_("&Imported styles override default Quobe styles"),
                     _("Check to preserve formatting when style names clash with Quobe defaults."));
    m_discardStyles = box(_("&Discard imported styles, and apply Quobe styles"),
                          _("Useful for poorly converted style sheets."));
    m_discardEmpty = box(_("Discard &empty paragraphs"),
                         _("Throw away empty paragraphs, for example those used for spacing."));
    m_hierarchy = box(_("Create &hierarchical project"),
                      _("Check to create a hierarchy in the organizer based on heading styles used for splitting, "
                        "and their outline level."));

    for (wxRadioButton* button : {m_byStyle, m_byPattern, m_atPageBreaks})
        button->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdatePreview(); });
    // Typing alone does not start a search: it waits for Enter, a choice from the list or the
    // Apply button. The whole document is searched each time, and half a pattern would give a
    // meaningless count.
    m_style->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { UpdatePreview(); });
    m_style->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { UpdatePreview(); });
    m_pattern->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { UpdatePreview(); });
    m_pattern->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { UpdatePreview(); });
    m_apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { UpdatePreview(); });
}

wxWizardPage* qbODTImportPage::GetPrev() const
{
    qbNewProjectWizard* wizard = qbNewProjectWizard::GetCurrent();
    // The problems page was on the way here only if the log has text. The cast is needed because
    // the two branches are pointers to different page classes.
    return wizard->GetWizardData().m_settings.m_data.m_importLog.empty()
               ? static_cast<wxWizardPage*>(wizard->GetLocationsPage())
               : wizard->GetErrorLogPage();
}

wxWizardPage* qbODTImportPage::GetNext() const
{
    return qbNewProjectWizard::GetCurrent()->GetCoverPage();
}

// Shows the split settings, after adjusting them to what the document offers. A document without
// paragraph styles cannot be split by style, so that choice becomes a split by text before the
// buttons are set, and the two boxes about imported styles are greyed.
bool qbODTImportPage::TransferDataToWindow()
{
    // While this is set UpdatePreview returns at once. Otherwise an event raised during the
    // filling would write controls that are not yet filled over the settings still to be shown. It
    // is cleared just before the one deliberate refresh.
    m_updating = true;
    qbNewProjectWizardData& data = Data();
    qbImportSettings& import = data.m_settings.m_data.m_importSettings;
    const wxRichTextStyleSheet* sheet = data.m_settings.m_data.m_buffer.GetStyleSheet();
    // Without styles of its own the document can only be cut by its text.
    if (!sheet || sheet->GetParagraphStyleCount() == 0) {
        import.m_discardOriginalStyles = true;
        if (import.m_splitMethod == qbImportSettings::SplitByStyle)
            import.m_splitMethod = qbImportSettings::SplitByText;
    }
    wxArrayString styles;
    // The null test on the sheet is part of the loop condition, so a document without a sheet
    // gives an empty list, and the box then offers "(none)" alone.
    for (size_t i = 0; sheet && i < sheet->GetParagraphStyleCount(); ++i)
        styles.Add(sheet->GetParagraphStyle(i)->GetName());
    styles.Sort();
    m_style->Clear();
    m_style->Append("(none)");
    m_style->Append(styles);
    // The record's marker for no style is shown as "(none)", and TransferDataFromWindow turns it
    // back, so the text shown need not be the one stored.
    m_style->SetValue(qbImportSettings::IsNoStyle(import.m_splitStyle) ? wxString("(none)") : import.m_splitStyle);
    m_pattern->SetValue(import.m_splitText);
    m_byStyle->SetValue(import.m_splitMethod == qbImportSettings::SplitByStyle);
    m_byPattern->SetValue(import.m_splitMethod == qbImportSettings::SplitByText);
    m_atPageBreaks->SetValue(import.m_splitMethod == qbImportSettings::SplitAtPageBreaks);
    m_override->SetValue(import.m_overrideDefaultStyles);
    m_discardStyles->SetValue(import.m_discardOriginalStyles);
    m_discardEmpty->SetValue(import.m_discardEmptyParagraphs);
    m_hierarchy->SetValue(import.m_preserveDocumentHierarchy);
    const bool hasStyles = sheet && sheet->GetParagraphStyleCount() > 0;
    m_override->Enable(hasStyles);
    m_discardStyles->Enable(hasStyles);
    m_updating = false;
    UpdatePreview();
    (m_byStyle->GetValue() ? m_byStyle : m_byPattern->GetValue() ? m_byPattern : m_atPageBreaks)->SetFocus();
    return true;
}

// A hierarchy is stored only together with a split by style, since it is built from the heading
// styles. With the box ticked and the split by pattern chosen, the record gets false although the
// greyed box still shows its tick.
bool qbODTImportPage::TransferDataFromWindow()
{
    qbImportSettings& import = Data().m_settings.m_data.m_importSettings;
    import.m_splitMethod = m_byStyle->GetValue()     ? qbImportSettings::SplitByStyle
                           : m_byPattern->GetValue() ? qbImportSettings::SplitByText
                                                     : qbImportSettings::SplitAtPageBreaks;
    const wxString style = m_style->GetValue().Strip(wxString::both);
    import.m_splitStyle = qbImportSettings::IsNoStyle(style) ? qbImportSettings::NoStyleName() : style;
    import.m_splitText = m_pattern->GetValue();
    import.m_overrideDefaultStyles = m_override->GetValue();
    import.m_discardOriginalStyles = m_discardStyles->GetValue();
    import.m_discardEmptyParagraphs = m_discardEmpty->GetValue();
    import.m_preserveDocumentHierarchy = m_hierarchy->GetValue() && m_byStyle->GetValue();
    return true;
}

// Each input is open only while its radio button is chosen. Splitting at page breaks needs neither
// a style nor a pattern, so it greys them all, along with the hierarchy box.
void qbODTImportPage::UpdateControls()
{
    m_style->Enable(m_byStyle->GetValue());
    m_pattern->Enable(m_byPattern->GetValue());
    m_apply->Enable(m_byPattern->GetValue());
    m_hierarchy->Enable(m_byStyle->GetValue());
}

// Stores the controls, then searches the document with them, so the preview shows what the import
// would use. The transfer must come first because the search takes its settings from the record.
void qbODTImportPage::UpdatePreview()
{
    if (m_updating)
        return;
    TransferDataFromWindow();
    UpdateControls();
    wxArrayString texts;
    const int count = FindSplitParagraphs(Data(), &texts);
    m_count->SetLabel(wxString::Format(_("Number of matches: %d"), count));
    wxString shown;
    // At most fifty headings are listed, while the label gives the full count: 120 matches show
    // "120" above fifty lines.
    for (size_t i = 0; i < texts.size() && i < 50; ++i)
        shown << texts[i] << "\n";
    m_preview->ChangeValue(shown);
    // The label may have grown with the number in it, so the page is laid out again.
    Layout();
}

// ---------------------------------------------------------------------------------------------

qbSingleTextFileImportPage::qbSingleTextFileImportPage(wxWizard* parent)
    : wxWizardPage(parent), m_sheet(new wxRichTextStyleSheet)
{
    // The style sheet made in the initializer list belongs to this page. The preview just refers
    // to it, which is why the destructor has to part them before deleting it.
    wxBoxSizer* sizer = StartPage(this, _("Single Text File Import"),
                                  _("Choose a pattern that will identify divisions between chapters. Use wildcards "
                                    "* and ? to match any number of characters or one character."));
    auto* patternRow = new wxBoxSizer(wxHORIZONTAL);
    patternRow->Add(new wxStaticText(this, wxID_ANY, _("Chapter &identification pattern:")), 0,
                    wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    const wxString patterns[] = {"Chapter*", "Part*", "Section*", "====*", "(none)"};
    m_pattern = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(180, -1), 5, patterns,
                               wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    m_pattern->SetToolTip(_("Use * to match multiple letters and separate alternatives with |."));
    patternRow->Add(m_pattern, 1, wxALIGN_CENTER_VERTICAL);
    sizer->Add(patternRow, 0, wxEXPAND | wxALL, 5);
    // Alt+N and Alt+I belong to the wizard's Next button and to the pattern: the next-line choice and
    // the encoding take other letters.
    m_matchedLine = new wxRadioButton(this, wxID_ANY, _("The &matched line is the chapter heading"),
                                      wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_nextLine = new wxRadioButton(this, wxID_ANY, _("The ne&xt line is the chapter heading"));
    m_noHeading = new wxRadioButton(this, wxID_ANY, _("There is n&o chapter heading"));
    for (wxRadioButton* button : {m_matchedLine, m_nextLine, m_noHeading})
        sizer->Add(button, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    m_remove = new wxCheckBox(this, wxID_ANY, _("&Remove lines matching pattern"));
    m_remove->SetToolTip(_("Check to remove each line matching the pattern."));
    sizer->Add(m_remove, 0, wxALL, 5);
    auto* encodingRow = new wxBoxSizer(wxHORIZONTAL);
    encodingRow->Add(new wxStaticText(this, wxID_ANY, _("Import &encoding:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                     5);
    // The choices are descriptions and the record holds an encoding name. The two are matched by
    // position through the enumerator, so this list must keep the enumerator's order.
    m_encoding = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(220, -1),
                              wxEncodingEnumeratorModule::GetEncodingDescriptions());
    m_encoding->SetToolTip(_("The encoding used when importing the text file."));
    encodingRow->Add(m_encoding, 1, wxALIGN_CENTER_VERTICAL);
    sizer->Add(encodingRow, 0, wxEXPAND | wxALL, 5);
    m_result = new wxStaticText(this, wxID_ANY, " ");
    m_result->SetFont(m_result->GetFont().Bold());
    sizer->Add(m_result, 0, wxEXPAND | wxALL, 5);
    sizer->Add(new wxStaticText(this, wxID_ANY, _("&Preview:")), 0, wxLEFT | wxRIGHT, 5);
    auto* previewRow = new wxBoxSizer(wxHORIZONTAL);
    m_preview = new wxRichTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(260, 110),
                                   wxRE_MULTILINE | wxRE_READONLY);
    m_preview->SetToolTip(_("Shows part of the converted file."));
    previewRow->Add(m_preview, 1, wxEXPAND | wxRIGHT, 5);
    auto* update = new wxButton(this, wxID_ANY, _("&Update Preview"));
    update->SetToolTip(_("Click to import using the current settings."));
    previewRow->Add(update, 0);
    sizer->Add(previewRow, 1, wxEXPAND | wxALL, 5);

    for (wxRadioButton* button : {m_matchedLine, m_nextLine, m_noHeading})
        button->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnChanged(); });
    m_remove->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnChanged(); });
    m_pattern->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnChanged(); });
    m_pattern->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
        TransferDataFromWindow();
        ConvertText();
    });
    update->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        TransferDataFromWindow();
        ConvertText();
    });
    // A new encoding is the one change that needs the file again, since the lines held were
    // decoded with the old one. It has to be stored before ReadFile, which takes it from the
    // record.
    m_encoding->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        if (m_updating)
            return;
        TransferDataFromWindow();
        ReadFile();
        ConvertText();
    });
}

qbSingleTextFileImportPage::~qbSingleTextFileImportPage()
{
    // The preview is a child window, so it is destroyed after this body, by the base class. It and
    // its buffer must let go of the sheet first, or they would be left pointing at deleted memory.
    m_preview->SetStyleSheet(nullptr);
    m_preview->GetBuffer().SetStyleSheet(nullptr);
    delete m_sheet;
}

wxWizardPage* qbSingleTextFileImportPage::GetPrev() const
{
    return qbNewProjectWizard::GetCurrent()->GetLocationsPage();
}

wxWizardPage* qbSingleTextFileImportPage::GetNext() const
{
    return qbNewProjectWizard::GetCurrent()->GetCoverPage();
}

// The lines are kept in m_lines, so a change of pattern or heading converts them again without
// touching the disk.
void qbSingleTextFileImportPage::OnChanged()
{
    if (m_updating)
        return;
    TransferDataFromWindow();
    ConvertText();
}

// The file is read again each time the page is shown, because another document may have been
// chosen meanwhile. m_updating keeps the controls' own handlers from converting while they are
// being filled; the one conversion wanted is called here directly.
bool qbSingleTextFileImportPage::TransferDataToWindow()
{
    m_updating = true;
    const qbNewProjectWizardData& data = Data();
    m_pattern->SetValue(data.m_textSplitPattern);
    m_matchedLine->SetValue(data.m_textHeading == qbNewProjectWizardData::MatchedLineHeading);
    m_nextLine->SetValue(data.m_textHeading == qbNewProjectWizardData::NextLineHeading);
    m_noHeading->SetValue(data.m_textHeading == qbNewProjectWizardData::NoHeading);
    m_remove->SetValue(data.m_removeMatchedLines);
    m_encoding->SetSelection(wxEncodingEnumeratorModule::GetEncodingIndex(data.m_importEncoding));
    ReadFile();
    ConvertText();
    m_updating = false;
    m_pattern->SetFocus();
    return true;
}

bool qbSingleTextFileImportPage::TransferDataFromWindow()
{
    qbNewProjectWizardData& data = Data();
    data.m_textSplitPattern = m_pattern->GetValue();
    data.m_textHeading = m_matchedLine->GetValue() ? qbNewProjectWizardData::MatchedLineHeading
                         : m_nextLine->GetValue()  ? qbNewProjectWizardData::NextLineHeading
                                                   : qbNewProjectWizardData::NoHeading;
    data.m_removeMatchedLines = m_remove->GetValue();
    // With no encoding selected, as when the record's name is not among the choices, the record
    // keeps the encoding it has.
    if (m_encoding->GetSelection() != wxNOT_FOUND)
        data.m_importEncoding = wxEncodingEnumeratorModule::GetEncodingNameByIndex(m_encoding->GetSelection());
    return true;
}

// Fills m_lines from the document in the encoding the record names, and tells the user itself if
// that fails. The busy notice stays up until the function returns.
bool qbSingleTextFileImportPage::ReadFile()
{
    const qbNewProjectWizardData& data = Data();
    wxString error;
    wxBusyInfo wait(_("Please wait, reading file..."), this);
    if (ReadWizardTextFile(data.m_importDocument, data.m_importEncoding, m_lines, error))
        return true;
    tsProjectManager::Prompt(error, _("Import Ebook"), wxOK | wxICON_WARNING, wxGetTopLevelParent(this));
    return false;
}

// Starts from a fresh default sheet and an empty buffer each time, so nothing of an earlier
// pattern remains in the preview. ConvertWizardText does the work and also gives the text of the
// result line. Freeze and Thaw must stay paired around it, or the preview would remain blank.
bool qbSingleTextFileImportPage::ConvertText()
{
    qbNewProjectWizardData& data = Data();
    m_sheet->DeleteStyles();
    qbProject::CreateDefaultStyleSheet(m_sheet, 12);
    m_preview->Freeze();
    m_preview->Clear();
    m_preview->SetStyleSheet(m_sheet);
    wxRichTextBuffer& shown = m_preview->GetBuffer();
    // Clearing the control leaves one empty paragraph in its buffer, which would show above the
    // converted text. It is removed here, and put back below if the conversion adds nothing, since
    // the control needs a paragraph to lay out and hold its caret.
    shown.DeleteChildren();
    shown.SetStyleSheet(m_sheet);
    const qbTextConversion found = ConvertWizardText(data, m_lines, &shown);
    if (shown.GetChildCount() == 0)
        shown.AddParagraph(wxString());
    m_result->SetLabel(found.result);
    // The new text is wrapped again each time, because setting a label undoes the earlier
    // wrapping.
    m_result->Wrap(420);
    m_preview->ApplyStyleSheet(m_sheet);
    m_preview->Invalidate();
    m_preview->LayoutContent();
    m_preview->Thaw();
    m_preview->Refresh();
    Layout();
    return true;
}

qbLayoutChoiceWizardPage::qbLayoutChoiceWizardPage(wxWizard* parent) : wxWizardPage(parent)
{
    const auto help = MakeHelpTextSetter(wxMessageDialogEx::GetUICustomization());
    wxBoxSizer* sizer = StartPage(this, _("Layout Choice"),
                                  _("Choose whether to create a normal, reflowable book (such as a novel or self-help "
                                    "book), or a fixed-layout book (such as a children's picture book)."));
    m_reflowable = new wxRadioButton(this, wxID_ANY, _("Normal &reflowable book"), wxDefaultPosition, wxDefaultSize,
                                     wxRB_GROUP);
    help(m_reflowable, _("Click to create a normal book for all ereaders."));
    sizer->Add(m_reflowable, 0, wxALL, 5);
    m_fixed = new wxRadioButton(this, wxID_ANY, _("&Fixed layout book"));
    help(m_fixed, _("Click to create a fixed layout book for some ereaders."));
    sizer->Add(m_fixed, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->AddGrowableCol(1);
    const auto label = [&](const wxString& text) {
        grid->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
    };
    const int fieldWidth = ConvertDialogToPixels(wxSize(40, 0)).x;
    // A size in pixels: the field and its unit.
    const auto size = [&](const wxString& text, const wxString& tip) {
        label(text);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* field = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(fieldWidth, -1));
        help(field, tip);
        row->Add(field, 0, wxALIGN_CENTER_VERTICAL);
        row->Add(new wxStaticText(this, wxID_ANY, wxS("px")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
        grid->Add(row, 0);
        return field;
    };
    label(_("&Book style:"));
    // The position of an entry is what the record stores as the page type, so the order must not
    // change: choosing "Landscape only, two pages per spread" stores 2.
    const wxString styles[] = {_("Portrait and landscape"), _("Portrait only"),
                               _("Landscape only, two pages per spread"), _("Landscape only, double-page spread")};
    m_bookStyle = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 4, styles);
    help(m_bookStyle, _("Choose a book style. It can be changed later in Project Properties."));
    grid->Add(m_bookStyle, 0);
    m_width = size(_("Page &width:"), _("The page width."));
    // The button follows the width's unit: made after the field, so Tab reaches it after it.
    m_pageTemplates = new wxButton(this, wxID_ANY, _("&Page Templates"));
    help(m_pageTemplates, _("Choose from alternative page sizes."));
    // The last item in the grid at this moment is the row that the call for the width has just
    // added. Moving this after the height's call would put the button in the wrong row.
    if (wxSizer* widthRow = grid->GetItem(grid->GetItemCount() - 1)->GetSizer())
        widthRow->Add(m_pageTemplates, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    m_height = size(_("Page &height:"), _("The page height."));
    m_margin = size(_("Page &margin:"), _("The page margin."));
    m_useBackground = new wxCheckBox(this, wxID_ANY, _("Backgr&ound:"));
    help(m_useBackground, _("Check to specify a background image."));
    grid->Add(m_useBackground, 0, wxALIGN_TOP);
    m_swatch = new wxPageSizeColourSwatch(this, wxID_ANY, ConvertDialogToPixels(wxSize(67, 37)));
    help(m_swatch, _("Specify a background image."));
    grid->Add(m_swatch, 0);
    label(_("Initial page c&ount:"));
    // The control itself holds the count between 1 and 1000, so no further check is made when it
    // is stored.
    m_pageCount = new wxSpinCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                 wxSP_ARROW_KEYS, 1, 1000, 1);
    help(m_pageCount, _("The initial number of pages in your book."));
    grid->Add(m_pageCount, 0);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 5);

    m_reflowable->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateControls(); });
    m_fixed->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateControls(); });
    m_useBackground->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateControls(); });
    m_pageTemplates->Bind(wxEVT_BUTTON, &qbLayoutChoiceWizardPage::OnPageTemplates, this);
}

// The fixed-layout controls are greyed for a reflowable book but keep their values. The background
// picture needs both a fixed layout and its own box ticked.
void qbLayoutChoiceWizardPage::UpdateControls()
{
    const bool fixed = m_fixed->GetValue();
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_bookStyle, m_width, m_height, m_margin,
                                                              m_pageTemplates, m_useBackground, m_pageCount})
        control->Enable(fixed);
    m_swatch->Enable(fixed && m_useBackground->GetValue());
}

wxWizardPage* qbLayoutChoiceWizardPage::GetPrev() const
{
    return qbNewProjectWizard::GetCurrent()->GetLocationsPage();
}

wxWizardPage* qbLayoutChoiceWizardPage::GetNext() const
{
    return qbNewProjectWizard::GetCurrent()->GetCoverPage();
}

bool qbLayoutChoiceWizardPage::TransferDataToWindow()
{
    const qbFixedLayoutSettings& layout = Data().m_settings.m_data.m_fixedLayoutSettings;
    m_fixed->SetValue(layout.m_fixedLayout);
    m_reflowable->SetValue(!layout.m_fixedLayout);
    (layout.m_fixedLayout ? m_fixed : m_reflowable)->SetFocus();
    // A page type outside the list, say -1 or 4, falls back to the first entry, because selecting
    // a position that does not exist is an error in wxWidgets.
    m_bookStyle->SetSelection(layout.m_pageType >= 0 && layout.m_pageType < int(m_bookStyle->GetCount())
                                  ? layout.m_pageType
                                  : 0);
    m_width->ChangeValue(layout.m_pageWidth);
    m_height->ChangeValue(layout.m_pageHeight);
    m_margin->ChangeValue(layout.m_pageMargin);
    m_useBackground->SetValue(layout.m_useBackgroundImage);
    m_swatch->SetImageBlock(layout.m_backgroundImage);
    m_pageCount->SetValue(layout.m_initialPageCount);
    UpdateControls();
    return true;
}

bool qbLayoutChoiceWizardPage::TransferDataFromWindow()
{
    // The fixed-layout values are kept whichever kind of book is chosen.
    qbFixedLayoutSettings& layout = Data().m_settings.m_data.m_fixedLayoutSettings;
    layout.m_fixedLayout = m_fixed->GetValue();
    // No selection is stored as 0, so the record is not given the control's own marker for nothing
    // chosen.
    layout.m_pageType = m_bookStyle->GetSelection() == wxNOT_FOUND ? 0 : m_bookStyle->GetSelection();
    layout.m_pageWidth = m_width->GetValue();
    layout.m_pageHeight = m_height->GetValue();
    layout.m_pageMargin = m_margin->GetValue();
    layout.m_useBackgroundImage = m_useBackground->GetValue();
    layout.m_backgroundImage = m_swatch->GetImageBlock();
    layout.m_initialPageCount = m_pageCount->GetValue();
    return true;
}

// Copies a ready-made size into the controls, not into the record, so the user can still adjust
// it. The check box is set from code and raises no event, hence the call to UpdateControls.
void qbLayoutChoiceWizardPage::TakePageSize(const wxRichTextPageSizeDefinition& definition)
{
    m_width->ChangeValue(definition.m_width);
    m_height->ChangeValue(definition.m_height);
    m_margin->ChangeValue(definition.m_margin);
    m_useBackground->SetValue(definition.m_useBackgroundImage);
    // A size without a background leaves none from an earlier choice.
    m_swatch->SetImageBlock(definition.m_useBackgroundImage ? definition.m_backgroundImage : wxImageBlock());
    m_swatch->Refresh();
    UpdateControls();
}

void qbLayoutChoiceWizardPage::OnPageTemplates(wxCommandEvent&)
{
    qbProjectAppServices& services = qbProjectAppServices::Get();
    wxRichTextPageSizeManager* sizes = services.GetPageSizeManager();
    // Without a page size manager there is nothing to choose from, and the button does nothing.
    if (!sizes)
        return;
    wxRichTextPageSizeDialog dialog(sizes, wxGetTopLevelParent(this), wxRichTextPageSizeDialog::ID_PAGE_SIZES,
                                    _("Page Sizes"));
    const bool chosen = dialog.ShowModal() == wxID_OK;
    if (chosen)
        if (const wxRichTextPageSizeDefinition* definition = dialog.GetSelectedDefinition())
            TakePageSize(*definition);
    // Saved even when the dialog was cancelled: sizes added or edited in it belong to the
    // program's collection and not to this project. Cancelling just means that no size is taken
    // for the book.
    if (sizes->IsModified())
        services.SavePageSizes();
}

// ---------------------------------------------------------------------------------------------

qbErrorLogPage::qbErrorLogPage(wxWizard* parent) : wxWizardPage(parent)
{
    wxBoxSizer* sizer = StartPage(this, _("Import Problems"),
                                  _("These problems were found while importing the document."));
    m_log = AddLabelledText(this, sizer, _("&Problems:"), wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    // Room for several lines. Long ones are not wrapped, so each problem stays on one line and can
    // be scrolled sideways.
    m_log->SetMinSize(wxSize(420, 180));
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &qbErrorLogPage::OnPageChanging, this);
}

wxWizardPage* qbErrorLogPage::GetPrev() const
{
    return qbNewProjectWizard::GetCurrent()->GetLocationsPage();
}

wxWizardPage* qbErrorLogPage::GetNext() const
{
    qbNewProjectWizard* wizard = qbNewProjectWizard::GetCurrent();
    // Continues the route that the locations page would have taken had there been no problems.
    return UsesSingleFilePage(wizard->GetWizardData()) ? static_cast<wxWizardPage*>(wizard->GetSingleFilePage())
                                                       : wizard->GetCoverPage();
}

bool qbErrorLogPage::TransferDataToWindow()
{
    m_log->ChangeValue(Data().m_settings.m_data.m_importLog);
    m_log->SetFocus();
    return true;
}

// A log may hold mere warnings. What counts is whether a document was read, which the content
// source tells: with OneDocument the user may go on, otherwise the page is held. Going back is
// open in both cases, so another document can be chosen.
void qbErrorLogPage::OnPageChanging(wxWizardEvent& event)
{
    if (!event.GetDirection() || Data().m_settings.m_contentSource == qbNewProjectSettings::OneDocument)
        return;
    tsProjectManager::Prompt(_("Sorry, the document could not be imported. Go back and choose another."),
                             _("New Project"), wxOK | wxICON_EXCLAMATION, this);
    event.Veto();
}

// ---------------------------------------------------------------------------------------------

qbCoverWizardPage::qbCoverWizardPage(wxWizard* parent) : wxWizardPage(parent)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    auto* heading = new wxStaticText(this, wxID_ANY, _("Cover Design"));
    heading->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
    sizer->Add(heading, 0, wxALL, 5);
    auto* intro = new wxStaticText(this, wxID_ANY,
                                   _("Choose whether to use an existing file, or create a new design for your e-book "
                                     "cover. You can edit your design further at any time."));
    intro->Wrap(ConvertDialogToPixels(wxSize(253, 0)).x);
    sizer->Add(intro, 0, wxALL, 5);

    wxUICustomization* customization = wxMessageDialogEx::GetUICustomization();
    // Tooltips can be turned off by the customization, and without one they are shown. The help
    // text is set either way.
    const bool tips = customization ? customization->ShowToolTips() : true;
    const auto help = [tips](wxWindow* window, const wxString& text) {
        window->SetHelpText(text);
        if (tips)
            window->SetToolTip(text);
    };

    // Begins the first of two separate groups on this page: an existing file or a new design. The
    // second group, further down, chooses between the new and the original design, and is
    // independent of this one.
    m_useFile = new wxRadioButton(this, wxID_ANY, _("&Use an existing file"), wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP);
    m_useFile->SetValue(true);
    sizer->Add(m_useFile, 0, wxALL, 5);
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(fileRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    fileRow->AddSpacer(20);
    m_image = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition,
                             wxSize(ConvertDialogToPixels(wxSize(133, 0)).x, -1), 0, nullptr, wxCB_DROPDOWN);
    help(m_image, _("The cover image to use."));
    fileRow->Add(m_image, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_browse = new wxButton(this, kBrowseCoverId, _("&Browse"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    help(m_browse, _("Shows a file selector dialog."));
    fileRow->Add(m_browse, 0, wxALIGN_CENTER_VERTICAL);

    m_newDesign = new wxRadioButton(this, wxID_ANY, _("Create a &new design"));
    sizer->Add(m_newDesign, 0, wxALL, 5);
    auto* designRow = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(designRow, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    designRow->AddSpacer(20);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    designRow->Add(buttons, 0, wxRIGHT, 10);
    const int wrap = ConvertDialogToPixels(wxSize(120, 0)).x;
    // The button is passed as a reference to the member pointer, so the call fills the member. One
    // text serves as help, as tooltip and as the note below the button.
    const auto addDesignButton = [&](wxButton*& button, const wxString& label, const wxString& text) {
        button = new wxButton(this, wxID_ANY, label);
        help(button, text);
        buttons->Add(button, 0, wxTOP, 5);
        auto* note = new wxStaticText(this, wxID_ANY, text);
        note->Wrap(wrap);
        buttons->Add(note, 0, wxTOP | wxBOTTOM, 3);
    };
    addDesignButton(m_templates, _("Templates"), _("Choose from existing templates. Text will be added automatically."));
    addDesignButton(m_design, _("Design"), _("Edit your design in more detail, adding text and images."));
    auto* choiceRow = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(choiceRow, 0, wxTOP, 5);
    m_useNewDesign = new wxRadioButton(this, wxID_ANY, _("Use the &new design"), wxDefaultPosition, wxDefaultSize,
                                       wxRB_GROUP);
    help(m_useNewDesign, _("Click to use a newly-found cover design."));
    choiceRow->Add(m_useNewDesign, 0, wxRIGHT, 10);
    m_useOriginalDesign = new wxRadioButton(this, wxID_ANY, _("Use the &original design"));
    help(m_useOriginalDesign, _("Click to use the original cover design in your project."));
    choiceRow->Add(m_useOriginalDesign, 0);
    m_previewPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, ConvertDialogToPixels(wxSize(120, 62)),
                                 wxBORDER_NONE);
    m_previewPanel->SetMinSize(ConvertDialogToPixels(wxSize(120, 62)));
    designRow->Add(m_previewPanel, 1, wxEXPAND);
    auto* previewSizer = new wxBoxSizer(wxVERTICAL);
    m_previewPanel->SetSizer(previewSizer);
    m_preview = new wxStaticBitmap(m_previewPanel, wxID_ANY, wxNullBitmap);
    previewSizer->Add(m_preview, 1, wxALIGN_CENTER);

    auto* finish = new wxStaticText(this, wxID_ANY,
                                    _("Now press Finish to create the project, and press Compile to make the book."));
    finish->Wrap(ConvertDialogToPixels(wxSize(253, 0)).x);
    sizer->Add(finish, 0, wxALL, 5);

    // The picture is fitted again whenever the panel's room changes, so that it is as large as
    // the page allows once the wizard has its size.
    m_previewPanel->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        // Deferred with CallAfter because ShowPicture lays the page out, which may size the panel
        // again from inside its own size handler. Comparing with the room last fitted ends the
        // cycle: once the size settles, no further call is made. The kept full-size bitmap is
        // used, not the reduced one on show.
        if (m_previewBitmap.IsOk() && m_previewPanel->GetClientSize() != m_fittedRoom)
            CallAfter([this] { ShowPicture(m_previewBitmap); });
    });
    m_useFile->Bind(wxEVT_RADIOBUTTON, &qbCoverWizardPage::OnUseFile, this);
    m_newDesign->Bind(wxEVT_RADIOBUTTON, &qbCoverWizardPage::OnNewDesign, this);
    m_useNewDesign->Bind(wxEVT_RADIOBUTTON, &qbCoverWizardPage::OnChooseDesign, this);
    m_useOriginalDesign->Bind(wxEVT_RADIOBUTTON, &qbCoverWizardPage::OnChooseDesign, this);
    Bind(wxEVT_BUTTON, &qbCoverWizardPage::OnBrowse, this, kBrowseCoverId);
    m_templates->Bind(wxEVT_BUTTON, &qbCoverWizardPage::OnTemplates, this);
}

// Finds the way back by the same facts that led here, but with the nearest page tested first. For
// a document with problems that is also split, the route was log, split page, cover, so the split
// page is tested before the log. In the locations page's GetNext these two tests stand the other
// way round.
wxWizardPage* qbCoverWizardPage::GetPrev() const
{
    qbNewProjectWizard* wizard = qbNewProjectWizard::GetCurrent();
    const qbNewProjectWizardData& data = wizard->GetWizardData();
    if (UsesTextFilePage(data))
        return wizard->GetTextFilePage();
    if (UsesSingleFilePage(data))
        return wizard->GetSingleFilePage();
    if (ImportsDocument() && !data.m_settings.m_data.m_importLog.empty())
        return wizard->GetErrorLogPage();
    if (data.m_startChoice == qbNewProjectWizardData::FromFolder)
        return wizard->GetContentPage();
    if (data.m_startChoice == qbNewProjectWizardData::FromNothing && data.m_projectTemplate.empty())
        return wizard->GetLayoutPage();
    return wizard->GetLocationsPage();
}

// The file controls and the design controls are open in turn, as the first radio group says. The
// choice between new and original design is shown only for a reimport, since a new project has no
// earlier cover.
void qbCoverWizardPage::UpdateControls()
{
    const bool design = m_newDesign->GetValue();
    m_image->Enable(!design);
    m_browse->Enable(!design);
    m_templates->Enable(design);
    // The cover designer is not part of this version: its button stays, greyed, saying so.
    m_design->Enable(false);
    m_design->SetToolTip(_("The cover designer is not in this version of Quobe yet."));
    const bool reimport = qbNewProjectWizard::GetCurrent()->IsReimport();
    m_useNewDesign->Show(reimport);
    m_useOriginalDesign->Show(reimport);
    m_useNewDesign->Enable(design);
    m_useOriginalDesign->Enable(design);
}

// Decides what the page opens with. If the import found pictures, the file choice is set and the
// remembered picture selected; if not, a design is prepared and shown. The radio handlers are held
// back by m_transferring while this is done.
bool qbCoverWizardPage::TransferDataToWindow()
{
    qbNewProjectWizard* wizard = qbNewProjectWizard::GetCurrent();
    qbNewProjectWizardData& data = Data();
    m_transferring = true;
    // A reimport whose document brought no design of its own (a text file, say) still has the
    // project's: it is the original, and the one in use while nothing replaced it.
    if (wizard->IsReimport() && data.m_originalCoverDesign.GetObjectCount() == 0 &&
        data.m_coverDesign.GetObjectCount() > 0) {
        data.m_originalCoverDesign.Copy(data.m_coverDesign);
        data.m_useOriginalDesign = true;
    }
    m_useOriginalDesign->SetValue(data.m_useOriginalDesign);
    m_useNewDesign->SetValue(!data.m_useOriginalDesign);
    m_image->Clear();
    m_image->ChangeValue(wxString());
    for (const wxString& picture : data.m_coverImages)
        m_image->Append(picture);
    if (m_image->GetCount() > 0) {
        // The remembered picture is looked up with its exact case. If it is no longer among those
        // found, the first one is taken.
        int index = m_image->FindString(data.m_coverImage, true);
        m_image->SetSelection(index == wxNOT_FOUND ? 0 : index);
        m_useFile->SetValue(true);
        UseImageFile();
    } else {
        data.m_coverFromImageFile = false;
        m_newDesign->SetValue(true);
        PrepareWizardCoverDesign(data, wizard->GetProgramTemplatesFolder(), wizard->GetUserTemplatesFolder());
        ShowDesignPreview();
    }
    UpdateControls();
    Layout();
    (m_useFile->GetValue() ? m_useFile : m_newDesign)->SetFocus();
    m_transferring = false;
    return true;
}

// A picture that is named but missing stops the transfer with a message, and the record keeps its
// earlier picture. An empty box passes, so a book can be made without a cover picture. With a
// design chosen the path is stored unchecked.
bool qbCoverWizardPage::TransferDataFromWindow()
{
    qbNewProjectWizardData& data = Data();
    data.m_coverFromImageFile = m_useFile->GetValue();
    data.m_useOriginalDesign = m_useOriginalDesign->GetValue();
    const wxString path = m_image->GetValue().Strip(wxString::both);
    if (data.m_coverFromImageFile && !path.empty() && !wxFileName::FileExists(path)) {
        tsProjectManager::Prompt(wxString::Format(_("Sorry, the picture %s could not be found."), path),
                                 _("New Project"), wxOK | wxICON_EXCLAMATION, this);
        return false;
    }
    data.m_coverImage = path;
    return true;
}

// Tries the picture selected in the list. The file choice is recorded first, whatever follows. If
// there is no selection, or the file is missing, of the wrong type or cannot be loaded, false is
// returned and both the preview and the stored cover file stay as they are.
bool qbCoverWizardPage::UseImageFile()
{
    qbNewProjectWizardData& data = Data();
    data.m_coverFromImageFile = true;
    const int selection = m_image->GetSelection();
    if (selection == wxNOT_FOUND)
        return false;
    wxString path = m_image->GetString(selection);
    // A relative name is taken from the scanned folder: "cover.jpg" with the folder "/books/one"
    // gives "/books/one/cover.jpg".
    if (!wxFileName(path).IsAbsolute())
        path = wxFileName(data.m_importFolder, path).GetFullPath();
    if (path.empty() || !wxFileName::FileExists(path) || CheckImageFileType(path, 50) <= 0)
        return false;
    wxImage image;
    {
        // wxWidgets would report a damaged picture in a window of its own. Logging is silenced for
        // the loading alone, which is why the block is this small.
        wxLogNull quiet;
        if (!image.LoadFile(path) || !image.IsOk())
            return false;
    }
    data.m_settings.m_data.m_importSettings.m_coverImageFile = path;
    ShowPicture(wxBitmap(image));
    return true;
}

// Draws the current design with the book's metadata in place of its keywords and makes the design
// the chosen cover. Outlines are an aid for editing, so they are switched off for the drawing and
// put back to what they were at the end. A design without objects clears the preview.
void qbCoverWizardPage::ShowDesignPreview()
{
    qbNewProjectWizardData& data = Data();
    cdCoverDesign& design = data.m_coverDesign;
    const bool outlines = design.GetShowOutlines();
    design.SetShowOutlines(false);
    if (design.GetObjectCount() > 0) {
        const ebEpubKeywordProvider keywords(&data.m_settings.m_data.m_basicInfo);
        wxLogNull quiet;
        // Drawn at its own size, but never beyond what a preview could show: a design that claims
        // an enormous size would otherwise take its whole size in memory.
        constexpr int kLargestPreviewSide = 1600;
        const wxSize size = design.GetDesignSize();
        // A design of 1200 by 1600 is drawn at its own size, as neither side is above 1600. One of
        // 1200 by 1700 is drawn with 1600 given as the size for both sides.
        const bool large = size.x > kLargestPreviewSide || size.y > kLargestPreviewSide;
        const wxBitmap bitmap = design.RenderToBitmap(&keywords, large ? kLargestPreviewSide : -1,
                                                      large ? kLargestPreviewSide : -1, false, false);
        if (bitmap.IsOk())
            ShowPicture(bitmap);
    } else {
        ShowPicture(wxNullBitmap);
    }
    data.m_coverFromImageFile = false;
    design.SetShowOutlines(outlines);
}

// Keeps the bitmap as given and shows a copy fitted to the panel. Keeping the full size lets a
// later change of room scale from the original, not from an already reduced picture. Pictures that
// fit are not enlarged, and an invalid bitmap empties the preview.
void qbCoverWizardPage::ShowPicture(const wxBitmap& bitmap)
{
    m_previewBitmap = bitmap;
    wxBitmap shown = bitmap;
    const wxSize room = m_previewPanel->GetClientSize();
    m_fittedRoom = room;
    if (shown.IsOk() && room.x > 0 && room.y > 0 && (shown.GetWidth() > room.x || shown.GetHeight() > room.y)) {
        // The smaller of the two ratios keeps the proportions and fits both sides. A picture of
        // 1200 by 1600 in a room of 300 by 200 has ratios 0.25 and 0.125, so it is shown at 150 by
        // 200.
        const double ratio = std::min(static_cast<double>(room.x) / shown.GetWidth(),
                                      static_cast<double>(room.y) / shown.GetHeight());
        wxImage image = shown.ConvertToImage();
        // A very flat or narrow picture could round down to nothing: 3 pixels at a ratio of 0.05
        // give 0. Rescale needs at least 1 on each side.
        image.Rescale(std::max(1, static_cast<int>(image.GetWidth() * ratio)),
                      std::max(1, static_cast<int>(image.GetHeight() * ratio)), wxIMAGE_QUALITY_HIGH);
        shown = wxBitmap(image);
    }
    m_preview->SetBitmap(shown.IsOk() ? shown : wxBitmap());
    if (shown.IsOk())
        m_preview->SetSize(shown.GetSize());
    m_previewPanel->Layout();
    Layout();
    Refresh();
}

// The template is loaded into a design of its own and copied into the record only when that has
// worked, so a damaged file leaves the present cover untouched. It returns false after telling the
// user.
bool qbCoverWizardPage::ApplyDesignTemplate(const wxString& path)
{
    cdCoverDesign design;
    bool loaded = false;
    if (!path.empty() && wxFileName::FileExists(path)) {
        wxLogNull quiet;
        loaded = design.LoadTemplate(path);
    }
    if (!loaded) {
        tsProjectManager::Prompt(_("Sorry, there was a problem reading this file."), _("Open Design Template"),
                                 wxOK | wxICON_EXCLAMATION, GetParent());
        return false;
    }
    design.SetName("Default Cover");
    Data().m_coverDesign.Copy(design);
    ShowDesignPreview();
    return true;
}

// Both radio handlers act at once, so the preview and the record follow the click. Neither does
// anything while the page is being filled.
void qbCoverWizardPage::OnUseFile(wxCommandEvent&)
{
    if (m_transferring)
        return;
    UseImageFile();
    UpdateControls();
}

void qbCoverWizardPage::OnNewDesign(wxCommandEvent&)
{
    if (m_transferring)
        return;
    ShowDesignPreview();
    UpdateControls();
}

void qbCoverWizardPage::OnChooseDesign(wxCommandEvent& event)
{
    if (m_transferring)
        return;
    wxBusyCursor busy;
    qbNewProjectWizardData& data = Data();
    // The chosen design is copied over the one in use, and the two sources stay as they are. The
    // user can therefore switch between new and original as often as wanted.
    data.m_coverDesign.Copy(event.GetEventObject() == m_useOriginalDesign ? data.m_originalCoverDesign
                                                                          : data.m_newCoverDesign);
    ShowDesignPreview();
}

void qbCoverWizardPage::OnBrowse(wxCommandEvent&)
{
    const wxFileName current(m_image->GetValue().Strip(wxString::both));
    wxFileDialog dialog(GetParent(), _("Choose a cover image"), current.GetPath(), current.GetFullName(),
                        _("Image files") + "|*.jpeg;*.jpg;*.tif*;*.png;*.gif;*.pcx;*.bmp;*.xpm|" + _("All files") +
                            "|*.*",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK) {
        m_image->ChangeValue(dialog.GetPath());
        // The cover file is stored here directly, before the page is left. The path in the box is
        // stored separately when the page is.
        Data().m_settings.m_data.m_importSettings.m_coverImageFile = dialog.GetPath();
    }
}

void qbCoverWizardPage::OnTemplates(wxCommandEvent&)
{
    qbNewProjectWizard* wizard = qbNewProjectWizard::GetCurrent();
    qbNewProjectWizardData& data = Data();
    // Declared before the dialog so that it outlives it: the dialog keeps a pointer to it for
    // drawing the thumbnails with the book's own title and author.
    const ebEpubKeywordProvider keywords(&data.m_settings.m_data.m_basicInfo);
    cdDesignThumbnailDialog dialog(GetParent(), 16500, _("Design Templates"), wxDefaultPosition, wxSize(267, 185),
                                   wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER);
    dialog.m_keywordProvider = &keywords;
    // The user's templates folder; while it holds none, the ones the program ships.
    wxString folder = wizard->GetUserTemplatesFolder();
    wxArrayString found;
    // Falls back to the program's folder if the user's is unnamed, missing or has no design
    // templates directly in it; subfolders are not searched. If the program's folder does not
    // exist either, the user's path is kept.
    if (folder.empty() || !wxDir::Exists(folder) || wxDir::GetAllFiles(folder, &found, "*.dtempl", wxDIR_FILES) == 0)
        if (!wizard->GetProgramTemplatesFolder().empty() && wxDir::Exists(wizard->GetProgramTemplatesFolder()))
            folder = wizard->GetProgramTemplatesFolder();
    dialog.ShowFolder(folder);
    // The first template is selected in advance, if there is one, so that OK gives a result
    // without a click.
    if (dialog.GetThumbnailCtrl()->GetCount() > 0)
        dialog.SelectTemplate(0);
    dialog.GetThumbnailCtrl()->SetFocus();
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString path = dialog.GetSelectedFilename();
    if (!path.empty())
        ApplyDesignTemplate(path);
}

// ---------------------------------------------------------------------------------------------

namespace {

// What the wizard's end leaves to the caller: an error that stopped the project, and the details
// the next wizard starts from.
bool FinishWizard(qbNewProjectWizard* wizard, bool finished, qbProject* existing, wxWindow* parent,
                  const qbRememberWizardDetails& remember)
{
    // The record lives inside the wizard, so the project has to be made, the errors shown and the
    // details handed on before Destroy is called. Nothing may use this reference afterwards.
    qbNewProjectWizardData& data = wizard->GetWizardData();
    bool made = false;
    // For a reimport the existing project is passed and filled again; for a new one the pointer is
    // null. A cancelled wizard skips this and makes nothing.
    if (finished)
        made = CreateProjectFromWizardData(data, existing) != nullptr;
    // The log is shown here only if no project came of it. Problems of a document that was read
    // all the same have had their own page in the wizard.
    if (finished && !made && !data.m_settings.m_data.m_importLog.empty())
        tsProjectManager::Prompt(data.m_settings.m_data.m_importLog, wizard->GetTitle(), wxOK | wxICON_EXCLAMATION,
                                 parent);
    // The details are kept after a cancel too, since the test does not look at finished. A
    // reimport does not offer them, as they belong to the project being filled.
    if (remember && !existing && qbProjectAppServices::Get().GetAdvancedSettingBool("Auto-fill metadata", true))
        remember(data.m_settings.m_data.m_basicInfo);
    // The wizard was made with new and its constructor registered it as the current one. Destroy
    // both frees it and lets the next wizard open.
    wizard->Destroy();
    return made;
}

} // namespace

bool RunNewProjectWizard(wxWindow* parent, const wxString& programTemplates, const wxString& userTemplates,
                         const wxString& userName, wxArrayString* recentFolders,
                         const qbRememberWizardDetails& remember)
{
    tsProjectManager* manager = tsProjectManager::Get();
    // A second wizard is refused while one is open, because the pages find their record through
    // the single current wizard.
    if (!manager || qbNewProjectWizard::GetCurrent())
        return false;
    auto* wizard = new qbNewProjectWizard;
    // The record is filled before Create and Run, so the first page has its values when it
    // appears. The template and recent lists are set before Run for the same reason: the locations
    // page reads them when it is shown.
    SeedNewProjectWizardData(wizard->GetWizardData(), manager->GetProjectFolder(), userName);
    wizard->SetTemplateFolders(programTemplates, userTemplates);
    wizard->SetRecentFolders(recentFolders);
    wizard->SetRecentTemplates(qbProjectAppServices::Get().GetRecentProjectTemplates(),
                               qbProjectAppServices::Get().GetLastProjectTemplate());
    wizard->Create(parent, qbID_NEW_PROJECT_WIZARD, _("New Project"));
    const bool finished = wizard->Run();
    return FinishWizard(wizard, finished, nullptr, parent, remember);
}

bool RunReimportProjectWizard(wxWindow* parent, qbProject& project, const wxString& programTemplates,
                              const wxString& userTemplates, wxArrayString* recentFolders)
{
    tsProjectManager* manager = tsProjectManager::Get();
    // A project that is read-only cannot be filled again, so the wizard is not even offered.
    if (!manager || qbNewProjectWizard::GetCurrent() || project.IsReadOnly())
        return false;
    // Asked before anything is set up. Any answer but Yes returns with the project untouched.
    if (tsProjectManager::Prompt(_("Reimporting will delete the documents from this project. Continue?"),
                                 _("Reimport Project"), wxYES_NO | wxICON_QUESTION, parent) != wxYES)
        return false;
    auto* wizard = new qbNewProjectWizard;
    // Set before the wizard runs, because the pages ask IsReimport to lock the name and folder, to
    // skip the location checks and to show the original cover design.
    wizard->SetReimportProject(&project);
    SeedReimportWizardData(wizard->GetWizardData(), project);
    wizard->SetTemplateFolders(programTemplates, userTemplates);
    wizard->SetRecentFolders(recentFolders);
    wizard->SetRecentTemplates(qbProjectAppServices::Get().GetRecentProjectTemplates(),
                               qbProjectAppServices::Get().GetLastProjectTemplate());
    wizard->Create(parent, qbID_NEW_PROJECT_WIZARD, _("Reimport Project"));
    const bool finished = wizard->Run();
    // The project passed here is filled in place of a new one being made. The empty callback means
    // that no details are remembered.
    const bool made = FinishWizard(wizard, finished, &project, parent, qbRememberWizardDetails());
    // Without advanced undo the history would name the documents that went.
    if (finished && !qbProjectAppServices::Get().GetAdvancedSettingBool("Advanced undo", true))
        if (wxCommandProcessor* history = project.GetCommandProcessor())
            history->ClearCommands();
    return made;
}
