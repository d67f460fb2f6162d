/*
 * Leads the user through a chain of pages that choose a configuration, page size and page styles,
 * and then compile and launch an ODT book. The pages share one qbPrintOnDemandSettings object,
 * reached through the wizard that sm_wizard registers, so a page needs a live wizard. The
 * TransferData methods move values between controls and settings, while the page-changing handlers
 * check them, write to the project or veto the move. The project is therefore changed along the
 * way, not at Finish, and RunPrintOnDemandWizard holds one undo helper around the whole run.
 */
#include "tools/printondemand/qbPrintOnDemandWizard.h"

#include "build/BookSections.h"
#include "build/printondemand/qbPageStyleManagementDialog.h"
#include "build/qbBookBuilder.h"
#include "documents/ProjectStyleEditing.h"
#include "documents/qbTextSectionPropertiesDialog.h"
#include "project/PageStyleFiles.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbExportFormats.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoHelper.h"
#include "richtextutils/PaperTypes.h"
#include "tools/wxCommandEditorDialog.h"
#include "tools/wxEditorCommands.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/htmllbox.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/paper.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/utils.h>
#include <wx/valgen.h>

// Set by Init and cleared by the destructor; the pages find their settings and project through it.
qbPrintOnDemandWizard* qbPrintOnDemandWizard::sm_wizard = nullptr;

wxIMPLEMENT_CLASS(qbPrintOnDemandWizard, wxScrollingWizard);

namespace {

// Flags for dimensions taken from wxPrintPaperType, whose sizes are in tenths of a millimetre: the
// 2100 of A4 is 210 mm. Without the valid bit the dimension would count as not set.
const int kTenthsSet = wxTEXT_ATTR_VALUE_VALID | wxTEXT_ATTR_UNITS_TENTHS_MM;

wxString AppName()
{
    // The fixed name serves only when no application object exists.
    return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Quobe");
}

// Tool tips are shown unless a customization object exists and turns them off.
bool ShowToolTips()
{
    wxUICustomization* customization = wxMessageDialogEx::GetUICustomization();
    return !customization || customization->ShowToolTips();
}

int Border(wxWindow* window)
{
    // The 3 dialog units follow the window's font, so the spacing grows with the text. Only the
    // horizontal part is used.
    return window->ConvertDialogToPixels(wxSize(3, 0)).x;
}

wxString EscapeHtml(const wxString& text)
{
    // Each source character is looked at once, so the ampersands of the entities written here are
    // not escaped again.
    wxString escaped;
    for (const wxUniChar c : text) {
        if (c == '&')
            escaped << "&amp;";
        else if (c == '<')
            escaped << "&lt;";
        else if (c == '>')
            escaped << "&gt;";
        else
            escaped << c;
    }
    return escaped;
}

void SayNameNeeded()
{
    wxMessageBoxEx(_("Please supply a name."), _("Message"), wxOK | wxCENTRE);
}

void SayNameInUse(wxWindow* parent)
{
    wxMessageBoxEx(_("This style name is in use; please enter another."), AppName(), wxOK | wxICON_EXCLAMATION,
                 parent);
}

// The source name followed by the first number that no style of the list has.
wxString FreeCloneName(const wxRichTextMasterPageStyleList& styles, const wxString& source)
{
    // Cloning "Body" gives "Body1", or "Body2" when "Body1" exists; cloning "Body1" starts with
    // "Body11". The list is finite, so a free number is always reached.
    for (int i = 1;; ++i) {
        const wxString name = source + wxString::Format("%d", i);
        if (!styles.Find(name))
            return name;
    }
}

} // namespace

qbPrintOnDemandPage::qbPrintOnDemandPage(wxWizard* parent)
{
    // Lets the transfer and validation of data reach controls nested in child windows too.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    wxWizardPageSimple::Create(parent, nullptr, nullptr, wxNullBitmap);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    // The outer sizer only supplies the margin; the derived pages add their controls to m_sizer.
    m_sizer = new wxBoxSizer(wxVERTICAL);
    outer->Add(m_sizer, 1, wxGROW | wxALL, Border(this));
}

// A null sizer stands for the page's own m_sizer. Passing another one lets the heading be shown
// and hidden together with a group, as the introduction does with its warning.
wxStaticText* qbPrintOnDemandPage::AddHeading(const wxString& text, wxSizer* sizer)
{
    auto* heading = new wxStaticText(this, wxID_STATIC, text);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    heading->SetFont(font);
    (sizer ? sizer : m_sizer)->Add(heading, 0, wxALL, Border(this));
    return heading;
}

wxStaticText* qbPrintOnDemandPage::AddText(const wxString& text, int wrap, wxSizer* sizer)
{
    auto* label = new wxStaticText(this, wxID_STATIC, text);
    // The wrap width comes in dialog units. Wrap puts line breaks into the present label only, so
    // a label set later has to be wrapped again, as CompileBook does.
    label->Wrap(ConvertDialogToPixels(wxSize(wrap, 0)).x);
    (sizer ? sizer : m_sizer)->Add(label, 0, wxALL, Border(this));
    return label;
}

void qbPrintOnDemandPage::Help(wxWindow* window, const wxString& text)
{
    // The help text is set in any case, for the context help; only the tool tip depends on the
    // user interface customization.
    window->SetHelpText(text);
    if (ShowToolTips())
        window->SetToolTip(text);
}

// The reference leads to the wizard's own object, so a change made through it is seen by the other
// pages at once. The wizard is not tested for null here.
qbPrintOnDemandSettings& qbPrintOnDemandPage::Settings() const
{
    return qbPrintOnDemandWizard::GetWizard()->GetSettings();
}

qbProject* qbPrintOnDemandPage::Project() const
{
    return qbPrintOnDemandWizard::GetWizard()->GetProject();
}

void qbPrintOnDemandPage::Say(const wxString& message, long icon) const
{
    // The cast is needed because wxGetTopLevelParent takes a pointer to a window that is not
    // const; the page is not changed.
    wxMessageBoxEx(message, AppName(), wxOK | icon, wxGetTopLevelParent(const_cast<qbPrintOnDemandPage*>(this)));
}

// Introduction.

qbPrintOnDemandWizardInitialPage::qbPrintOnDemandWizardInitialPage(wxWizard* parent) : qbPrintOnDemandPage(parent)
{
    AddHeading(_("Introduction"));
    AddText(_("This wizard will help you set up your page size and page styles so that you can create an ODT "
              "file suitable for making a PDF, for submission to print on demand services or other purposes."));
    m_sizer->AddSpacer(ConvertDialogToPixels(wxSize(0, 5)).y);
    // Heading, text and button of the warning share this sizer so that one Show call can hide or
    // reveal them together.
    m_warningSizer = new wxBoxSizer(wxVERTICAL);
    m_sizer->Add(m_warningSizer, 0, wxGROW);
    AddHeading(_("There is an issue with your table of contents"), m_warningSizer);
    AddText(_("Your project does not currently have an advanced table of contents. Without this, the table of "
              "contents in your ODT file will not have page numbers, and you will not be able to assign custom "
              "headers and footers to it. To create an advanced table of contents by searching for headings in "
              "your project, click on Build Table of Contents below, or cancel this dialog and use the menu "
              "command Book | Build Table of Contents."),
            273, m_warningSizer);
    m_buildButton = new wxButton(this, ID_BUILD_TABLE_OF_CONTENTS, _("&Build Table of Contents"));
    Help(m_buildButton, _("Click to rebuild the contents."));
    m_warningSizer->Add(m_buildButton, 0, wxALL, Border(this));
    Bind(wxEVT_WIZARD_PAGE_CHANGED, &qbPrintOnDemandWizardInitialPage::OnPageChanged, this);
    Bind(wxEVT_BUTTON, &qbPrintOnDemandWizardInitialPage::OnBuildTableOfContentsClick, this,
         ID_BUILD_TABLE_OF_CONTENTS);
}

void qbPrintOnDemandWizardInitialPage::ShowContentsWarning()
{
    // Only an advanced table of contents, one of guide type "toc", numbers its entries' pages.
    const bool missing = !Project() || !FindTableOfContentsDocument(*Project(), nullptr, false);
    // The last argument makes Show recursive, reaching the controls inside the nested sizer.
    // Layout is then needed to give back or claim the space.
    m_sizer->Show(m_warningSizer, missing, true);
    Layout();
}

bool qbPrintOnDemandWizardInitialPage::IsContentsWarningShown() const
{
    // The button is shown and hidden with the rest of the warning, so its state answers for the
    // whole group.
    return m_buildButton->IsShown();
}

// Fills the shared settings from the project, replacing what they held. It runs on entering the
// page forwards and after the contents were rebuilt, and does nothing without a project.
void qbPrintOnDemandWizardInitialPage::LoadSettings()
{
    if (Project()) {
        wxBusyCursor busy;
        Settings().LoadFromProject(*Project());
    }
}

void qbPrintOnDemandWizardInitialPage::OnPageChanged(wxWizardEvent& event)
{
    event.Skip();
    ShowContentsWarning();
    // Coming back to this page updates only the warning. Loading again would throw away the
    // choices already made on the later pages.
    if (!event.GetDirection() || !Project())
        return;
    LoadSettings();
    qbPrintOnDemandSettings& settings = Settings();
    // The call fills the list of names and returns the one to preselect.
    settings.m_configurationName = settings.CollectOdtConfigurations(*Project(), settings.m_configurationNames);
    // Must stay at index 0: the configuration page takes any selection below 1 as no choice.
    settings.m_configurationNames.Insert("(none)", 0);
}

void qbPrintOnDemandWizardInitialPage::OnBuildTableOfContentsClick(wxCommandEvent&)
{
    if (!Project())
        return;
    Project()->RunTableOfContentsWizard(wxGetTopLevelParent(this));
    // The contents wizard may have changed the project's sections, so the settings read before it
    // ran are out of date.
    LoadSettings();
    // If there is still no advanced table of contents, the warning is already on the screen and
    // stays as it is.
    if (FindTableOfContentsDocument(*Project(), nullptr, false))
        ShowContentsWarning();
}

// Configuration.

qbPrintOnDemandWizardConfigurationPage::qbPrintOnDemandWizardConfigurationPage(wxWizard* parent)
    : qbPrintOnDemandPage(parent)
{
    const int border = Border(this);
    AddHeading(_("Configuration"));
    AddText(_("An OpenDocument configuration stores default page sizes and margins for your print book. If you "
              "don't have one, or want to use a different one, create one now."));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_sizer->Add(row, 0, wxGROW);
    row->Add(new wxStaticText(this, wxID_STATIC, _("C&onfiguration:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
             border);
    // Read-only, so the selection can only be one of the listed names and its index can be tested.
    m_configurationCtrl = new wxComboBox(this, ID_CONFIGURATION, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                         nullptr, wxCB_READONLY);
    Help(m_configurationCtrl, _("Available OpenDocument configurations."));
    row->Add(m_configurationCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* add = new wxButton(this, ID_NEW, _("Ne&w"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    Help(add, _("Add a configuration."));
    row->Add(add, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    // One row per check box. The last member points at the page's own field, which the loop fills
    // with the control it makes; a row without a help text uses its note as the help.
    const struct
    {
        int id;
        wxString label;
        wxString help;
        wxString note;
        wxCheckBox** control;
    } options[] = {
        {ID_INCLUDE_COVER, _("Include c&over design in the book"),
         _("Check to include a cover in the generated ODT file."),
         _("Normally you will send your cover design separately, so including the cover is not necessary."),
         &m_coverCtrl},
        {ID_USE_WORD, _("Use Microsoft &Word"), wxString(),
         _("We recommend that you use LibreOffice to create your PDF files; check this option if you will use "
           "Microsoft Word instead."),
         &m_wordCtrl},
        {ID_GENERATE_URLS, _("Generate &URLs"), wxString(),
         _("We recommend that you disable URL generation so that URL formatting does not appear in the print "
           "book. If you are creating a PDF that will only be read on screens, keep this option checked."),
         &m_urlsCtrl},
    };
    for (const auto& option : options) {
        *option.control = new wxCheckBox(this, option.id, option.label);
        Help(*option.control, option.help.empty() ? option.note : option.help);
        m_sizer->Add(*option.control, 0, wxLEFT | wxRIGHT | wxTOP, border);
        AddText(option.note, 240);
    }
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &qbPrintOnDemandWizardConfigurationPage::OnPageChanging, this);
    Bind(wxEVT_COMBOBOX, &qbPrintOnDemandWizardConfigurationPage::OnConfigurationSelected, this, ID_CONFIGURATION);
    Bind(wxEVT_BUTTON, &qbPrintOnDemandWizardConfigurationPage::OnNewClick, this, ID_NEW);
}

// With a configuration, its values replace the three settings; with null the settings stay. Either
// way the check boxes are then set from the settings, so a tick made by hand is lost when another
// configuration is selected.
void qbPrintOnDemandWizardConfigurationPage::UpdateOptions(const qbBuildConfiguration* configuration)
{
    qbPrintOnDemandSettings& settings = Settings();
    if (configuration) {
        // A cover counts only if the configuration asks for one and also names a design. "(none)"
        // is compared in English and in the current language because either form may be stored.
        const wxString design = configuration->GetString("Cover design");
        settings.m_includeCover = configuration->GetGenerateCoverPage() && !design.empty() && design != "(none)" &&
                                  design != _("(none)");
        settings.m_useWord = configuration->GetBool("Add blank paragraphs for Word");
        settings.m_generateURLs = configuration->GetBool("Generate URLs");
    }
    m_coverCtrl->SetValue(settings.m_includeCover);
    m_wordCtrl->SetValue(settings.m_useWord);
    m_urlsCtrl->SetValue(settings.m_generateURLs);
}

bool qbPrintOnDemandWizardConfigurationPage::TransferDataToWindow()
{
    wxWizardPageSimple::TransferDataToWindow();
    const qbPrintOnDemandSettings& settings = Settings();
    m_configurationCtrl->Freeze();
    m_configurationCtrl->Set(settings.m_configurationNames);
    m_configurationCtrl->Thaw();
    // An empty name is not looked up, so both it and an unknown name end at wxNOT_FOUND.
    const int index = settings.m_configurationName.empty()
                          ? wxNOT_FOUND
                          : settings.m_configurationNames.Index(settings.m_configurationName, true);
    // Falls back to the first entry, "(none)", so that Next asks for a choice instead of taking a
    // configuration the user did not pick.
    if (m_configurationCtrl->GetCount() > 0)
        m_configurationCtrl->SetSelection(index == wxNOT_FOUND ? 0 : index);
    const qbBuildConfiguration* configuration =
        Project() && !settings.m_configurationName.empty()
            ? Project()->GetProjectData().m_configurations.FindConfiguration(settings.m_configurationName)
            : nullptr;
    // A null configuration is allowed here and shows the settings as they stand.
    UpdateOptions(configuration);
    return true;
}

// Stores only the three options. The configuration's name is left to OnPageChanging, which can
// refuse a missing choice.
bool qbPrintOnDemandWizardConfigurationPage::TransferDataFromWindow()
{
    wxWizardPageSimple::TransferDataFromWindow();
    qbPrintOnDemandSettings& settings = Settings();
    settings.m_includeCover = m_coverCtrl->GetValue();
    settings.m_useWord = m_wordCtrl->GetValue();
    settings.m_generateURLs = m_urlsCtrl->GetValue();
    return true;
}

// Looks the selected name up in the project and shows that configuration's options; the name in
// the settings changes only when the page is left forwards.
void qbPrintOnDemandWizardConfigurationPage::OnConfigurationSelected(wxCommandEvent&)
{
    UpdateOptions(Project() ? Project()->GetProjectData().m_configurations.FindConfiguration(
                                  m_configurationCtrl->GetStringSelection())
                            : nullptr);
}

void qbPrintOnDemandWizardConfigurationPage::OnPageChanging(wxWizardEvent& event)
{
    // Going back needs no valid choice, and without a project there is nothing to check or apply.
    if (!event.GetDirection() || !Project()) {
        event.Skip();
        return;
    }
    // Covers both "(none)" at index 0 and wxNOT_FOUND, which is -1.
    if (m_configurationCtrl->GetSelection() < 1) {
        wxMessageBoxEx(_("Please select an OpenDocument configuration."), AppName(), wxOK | wxICON_EXCLAMATION,
                     GetParent());
        event.Veto();
        return;
    }
    qbPrintOnDemandSettings& settings = Settings();
    settings.m_configurationName = m_configurationCtrl->GetStringSelection();
    qbProject& project = *Project();
    const qbBuildConfiguration* current = project.GetCurrentConfiguration();
    // The project is touched only if another configuration becomes the current one.
    if (current && current->GetName() != settings.m_configurationName) {
        project.SetCurrentConfiguration(settings.m_configurationName);
        // Passes the present state back as the new one, so choosing a configuration does not by
        // itself mark an unchanged project as modified.
        project.SetModified(project.IsModified(), true);
    }
    if (const qbBuildConfiguration* configuration =
            project.GetProjectData().m_configurations.FindConfiguration(settings.m_configurationName)) {
        // Loaded on each forward move, so the page size page starts from the chosen
        // configuration's dimensions.
        settings.m_pageSize.ReadFromConfiguration(*configuration);
        // New page styles are shown on this paper.
        settings.m_pageSize.ApplyToPageStyle(wxRichTextMasterPageStyle::GetDefaultMasterPageStyle());
    }
    event.Skip();
}

// Creates a configuration that builds OpenDocument alone, adds it to the project, and selects it
// in the control and the settings. False, with nothing changed, for an empty or used name or when
// the format is unknown; only a used name brings a message.
bool qbPrintOnDemandWizardConfigurationPage::AddConfiguration(const wxString& name)
{
    if (!Project() || name.empty())
        return false;
    qbBuildConfigurations& configurations = Project()->GetProjectData().m_configurations;
    if (configurations.FindConfiguration(name)) {
        wxMessageBoxEx(_("Sorry, this name has already been used."), _("New Configuration"), wxOK | wxICON_EXCLAMATION,
                     GetParent());
        return false;
    }
    const qbExportFormat* format = qbExportFormats::Get().FindFormatByName("OpenDocument");
    if (!format)
        return false;
    qbBuildConfiguration configuration(name, wxString());
    // All formats go off first, so that the next line leaves exactly one enabled whatever a new
    // configuration starts with.
    configuration.SetAllFormatsEnabled(false);
    configuration.SetFormatEnabled(format->GetId(), true);
    configuration.SetBool("Add blank paragraphs for Word", false);
    configuration.SetBool("Generate cover page", false);
    configuration.SetBool("Generate URLs", false);
    configuration.SetString("Book file name", "%FILENAME%_Print");
    configuration.SetString("Exclude sections matching tags", "no-print");
    configuration.SetString("Exclude content matching tags", "no-print");
    // What is tagged for print stays out of the e-books.
    for (int i = 0; i < configurations.GetCount(); ++i) {
        qbBuildConfiguration* other = configurations.GetItem(i);
        // Configurations that make none of these formats, such as another one for OpenDocument
        // alone, keep their tags.
        if (!(other->GetGenerateHTML() || other->GetGenerateCHM() || other->GetGenerateHTB() ||
              other->GetGenerateKindle() || other->GetGenerateEpub() || other->GetGenerateText() ||
              other->GetGenerateMP3()))
            continue;
        // Only an empty option is filled, so tags the user has set are kept. With "print" excluded
        // there and "no-print" excluded here, content can be meant for one kind of book alone.
        for (const char* option : {"Exclude sections matching tags", "Exclude content matching tags"})
            if (other->GetString(option).empty())
                other->SetString(option, "print");
    }
    configurations.AddConfiguration(configuration);
    qbPrintOnDemandSettings& settings = Settings();
    // The list in the settings and the control must grow together, because TransferDataToWindow
    // uses an index from the first to select in the second.
    settings.m_configurationNames.Add(name);
    settings.m_configurationName = name;
    m_configurationCtrl->Append(name);
    // The name was appended last, so the last index selects it.
    m_configurationCtrl->SetSelection(static_cast<int>(m_configurationCtrl->GetCount()) - 1);
    Project()->SetModified(true, true);
    // Looks the configuration up by name so that the options shown are those of the project's
    // entry.
    UpdateOptions(configurations.FindConfiguration(name));
    return true;
}

void qbPrintOnDemandWizardConfigurationPage::OnNewClick(wxCommandEvent&)
{
    const wxString name = wxGetTextFromUser(_("Enter a configuration name:"), _("New Configuration"), wxString(), this);
    // wxGetTextFromUser returns an empty string for Cancel as well as for an empty entry, and both
    // are ignored without a message.
    if (!name.empty())
        AddConfiguration(name);
}

// Page size.

qbPrintOnDemandWizardPageSizePage::qbPrintOnDemandWizardPageSizePage(wxWizard* parent) : qbPrintOnDemandPage(parent)
{
    const int border = Border(this);
    AddHeading(_("Page Size and Margins"));
    AddText(_("Choose a page size and margins directly, or import these dimensions from a word processor "
              "template. Choose (custom) to enter the width and height directly."));

    // The custom entry comes first; the other methods of the page rely on index 0 meaning a size
    // entered by hand.
    m_paperNames.Add(_("(custom)"));
    wxArrayInt ids;
    GetPaperSizeNames(m_paperNames, ids, false);
    // The custom entry has no paper behind it, so it gets the id 0 to keep names and ids in step
    // while envelopes and postcards are removed from both.
    ids.Insert(0, 0);
    RemoveEnvelopeAndPostcardSizes(m_paperNames, ids);

    auto* paperRow = new wxBoxSizer(wxHORIZONTAL);
    m_sizer->Add(paperRow, 0, wxGROW);
    paperRow->Add(new wxStaticText(this, wxID_STATIC, _("Standard paper &sizes:")), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, border);
    // A choice is the toolkit's read-only combo: its keys move through the papers.
    m_paperCtrl = new wxChoice(this, ID_PAPER, wxDefaultPosition,
                               wxSize(ConvertDialogToPixels(wxSize(173, 0)).x, -1), m_paperNames);
    Help(m_paperCtrl, _("Available standard paper sizes."));
    paperRow->Add(m_paperCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    const wxString units[] = {_("cm"), _("inches")};
    m_unitsCtrl = new wxChoice(this, ID_UNITS, wxDefaultPosition, wxDefaultSize, 2, units);
    m_unitsCtrl->SetSelection(0);
    Help(m_unitsCtrl, _("Choose units to display the width and height."));
    paperRow->Add(m_unitsCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    // The wizard's own buttons hold &Back, &Next, &Help and &Cancel: the fields' keys keep clear of them.
    auto* grid = new wxFlexGridSizer(0, 6, 0, 0);
    m_sizer->Add(grid, 0, wxALL, 0);
    // Adds a label, a field and a unit, three of the grid's six columns, so two fields share a
    // row: width with height, left with right, top with bottom. The unit label is handed out only
    // for width and height, whose unit can change.
    auto field = [&](int id, const wxString& label, const wxString& help, wxStaticText** unitsLabel) {
        grid->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        auto* control = new wxTextCtrl(this, id, wxString(), wxDefaultPosition,
                                       wxSize(ConvertDialogToPixels(wxSize(40, 0)).x, -1));
        Help(control, help);
        grid->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        auto* unit = new wxStaticText(this, wxID_STATIC, "cm");
        grid->Add(unit, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, border * 3);
        if (unitsLabel)
            *unitsLabel = unit;
        return control;
    };
    m_widthCtrl = field(ID_WIDTH, _("&Width:"), _("An optional custom page width."), &m_widthUnits);
    m_heightCtrl = field(ID_HEIGHT, _("H&eight:"), _("An optional custom page height."), &m_heightUnits);
    m_leftCtrl = field(ID_LEFT, _("&Left margin:"), _("The left margin."), nullptr);
    m_rightCtrl = field(ID_RIGHT, _("&Right margin:"), _("The right margin."), nullptr);
    m_topCtrl = field(ID_TOP, _("&Top margin:"), _("The top margin."), nullptr);
    m_bottomCtrl = field(ID_BOTTOM, _("B&ottom margin:"), _("The bottom margin."), nullptr);
    m_mirrorCtrl = new wxCheckBox(this, ID_MIRROR, _("&Mirror margins"));
    Help(m_mirrorCtrl, _("Check to mirror margins on alternate pages."));
    m_sizer->Add(m_mirrorCtrl, 0, wxALL, border);
    auto* import = new wxButton(this, ID_IMPORT, _("Import &From Template"));
    Help(import, _("Click to import page dimensions from a file."));
    m_sizer->Add(import, 0, wxALL, border);
    m_importedLabel = new wxStaticText(this, wxID_STATIC, _("&Page styles found in the imported file:"));
    m_sizer->Add(m_importedLabel, 0, wxLEFT | wxRIGHT | wxTOP, border);
    m_importedCtrl = new wxListBox(this, ID_IMPORTED_STYLES, wxDefaultPosition,
                                   wxSize(-1, ConvertDialogToPixels(wxSize(0, 43)).y), 0, nullptr, wxLB_SINGLE);
    m_sizer->Add(m_importedCtrl, 0, wxGROW | wxALL, border);
    // Both stay hidden until UpdatePageStyleSection finds imported styles to list.
    m_importedLabel->Hide();
    m_importedCtrl->Hide();

    Bind(wxEVT_CHOICE, &qbPrintOnDemandWizardPageSizePage::OnPaperSizeSelected, this, ID_PAPER);
    Bind(wxEVT_CHOICE, &qbPrintOnDemandWizardPageSizePage::OnUnitsSelected, this, ID_UNITS);
    Bind(wxEVT_BUTTON, &qbPrintOnDemandWizardPageSizePage::OnImportFromTemplateClick, this, ID_IMPORT);
    // This binds a range of ids, so it covers the width and height fields only as long as their
    // ids are neighbours with the width first.
    Bind(wxEVT_UPDATE_UI, &qbPrintOnDemandWizardPageSizePage::OnUpdateSize, this, ID_WIDTH, ID_HEIGHT);
}

bool qbPrintOnDemandWizardPageSizePage::TransferDataToWindow()
{
    // While this is set, the handlers for paper and units ignore selections, so filling the
    // controls cannot start a second transfer.
    m_updating = true;
    wxWizardPageSimple::TransferDataToWindow();
    qbPageSizeSettings& size = Settings().m_pageSize;
    // Index 0 is "(custom)", which remains selected when no name is stored or no paper fits it.
    int selection = 0;
    wxPrintPaperType* paper = nullptr;
    if (!size.m_paperName.empty() && size.m_paperName != "(custom)" &&
        FindPaperType(size.m_paperName, size.m_width.GetValue(), size.m_height.GetValue(), paper)) {
        // The paper's exact size replaces the stored one, so small rounding differences from an
        // earlier transfer do not build up.
        size.m_width.SetValue(paper->GetWidth(), kTenthsSet);
        size.m_height.SetValue(paper->GetHeight(), kTenthsSet);
        const wxString name = paper->GetName();
        selection = m_paperNames.Index(name, true);
        // A paper that can be found but is not in the list, because envelopes and postcards were
        // taken out for example, is added at the end of both lists so that it can be selected.
        if (selection == wxNOT_FOUND) {
            m_paperNames.Add(name);
            m_paperCtrl->Append(name);
            selection = static_cast<int>(m_paperNames.size()) - 1;
        }
    }
    m_paperCtrl->SetSelection(selection);
    m_unitsCtrl->SetSelection(m_inches ? 1 : 0);
    m_widthUnits->SetLabel(Units());
    m_heightUnits->SetLabel(Units());
    DimensionToText(size.m_width, m_widthCtrl, Units());
    DimensionToText(size.m_height, m_heightCtrl, Units());
    // Margins are always shown and read in centimetres; the choice of units concerns width and
    // height alone.
    DimensionToText(size.m_leftMargin, m_leftCtrl, "cm");
    DimensionToText(size.m_rightMargin, m_rightCtrl, "cm");
    DimensionToText(size.m_topMargin, m_topCtrl, "cm");
    DimensionToText(size.m_bottomMargin, m_bottomCtrl, "cm");
    m_mirrorCtrl->SetValue(size.m_mirrorMargins);
    m_updating = false;
    return true;
}

bool qbPrintOnDemandWizardPageSizePage::TransferDataFromWindow()
{
    wxWizardPageSimple::TransferDataFromWindow();
    qbPageSizeSettings& size = Settings().m_pageSize;
    const int selection = m_paperCtrl->GetSelection();
    // Stores the untranslated text, which TransferDataToWindow compares with; the entry in the
    // control is translated.
    if (selection == 0)
        size.m_paperName = "(custom)";
    else if (selection != wxNOT_FOUND && !m_paperCtrl->GetString(static_cast<unsigned>(selection)).empty())
        size.m_paperName = m_paperCtrl->GetString(static_cast<unsigned>(selection));
    // Has to use the unit the fields were last written in, which is why OnUnitsSelected calls this
    // method before it changes m_inches.
    TextToDimension(size.m_width, m_widthCtrl, Units());
    TextToDimension(size.m_height, m_heightCtrl, Units());
    TextToDimension(size.m_leftMargin, m_leftCtrl, "cm");
    TextToDimension(size.m_rightMargin, m_rightCtrl, "cm");
    TextToDimension(size.m_topMargin, m_topCtrl, "cm");
    TextToDimension(size.m_bottomMargin, m_bottomCtrl, "cm");
    size.m_mirrorMargins = m_mirrorCtrl->GetValue();
    return true;
}

void qbPrintOnDemandWizardPageSizePage::OnUpdateSize(wxUpdateUIEvent& event)
{
    // Width and height can be edited only for the custom entry; for a named paper they are shown
    // but fixed.
    event.Enable(m_paperCtrl->GetSelection() == 0);
}

void qbPrintOnDemandWizardPageSizePage::OnPaperSizeSelected(wxCommandEvent&)
{
    const int selection = m_paperCtrl->GetSelection();
    // Choosing "(custom)" keeps the present numbers as a starting point for editing.
    if (m_updating || selection <= 0)
        return;
    // Changes only the text of the two fields; the settings follow at the next
    // TransferDataFromWindow.
    if (const wxPrintPaperType* paper = LookupNamedEntry(m_paperCtrl->GetString(static_cast<unsigned>(selection)))) {
        wxTextAttrDimension width, height;
        width.SetValue(paper->GetWidth(), kTenthsSet);
        height.SetValue(paper->GetHeight(), kTenthsSet);
        DimensionToText(width, m_widthCtrl, Units());
        DimensionToText(height, m_heightCtrl, Units());
    }
}

void qbPrintOnDemandWizardPageSizePage::OnUnitsSelected(wxCommandEvent&)
{
    if (m_updating)
        return;
    // The order matters: the fields are read while m_inches still tells the unit they were typed
    // in, and are written again after it has changed. A width of 21 cm thus turns into about 8.27
    // inches and not into 21.
    TransferDataFromWindow();
    m_inches = m_unitsCtrl->GetSelection() == 1;
    TransferDataToWindow();
}

void qbPrintOnDemandWizardPageSizePage::UpdatePageStyleSection()
{
    // The old count is kept to see whether the list has changed in length; refilling it with as
    // many styles needs no new layout.
    const unsigned before = m_importedCtrl->GetCount();
    m_importedCtrl->Clear();
    for (const auto& style : Settings().m_importedPageStyles)
        m_importedCtrl->Append(style->m_name);
    const bool any = m_importedCtrl->GetCount() > 0;
    m_importedLabel->Show(any);
    m_importedCtrl->Show(any);
    if (before != m_importedCtrl->GetCount())
        Layout();
}

// Takes page styles, and where given the page size, from a file chosen by its extension in any
// case. True when the styles were taken; a failure shows a message and leaves the page size
// settings as they were.
bool qbPrintOnDemandWizardPageSizePage::ImportFromTemplate(const wxString& path)
{
    const wxString extension = wxFileName(path).GetExt().Lower();
    qbPrintOnDemandSettings& settings = Settings();
    if (extension == "docx" || extension == "odt") {
        wxRichTextMasterPageStyleList styles;
        wxString messages;
        bool read = false;
        {
            // The inner block ends the busy cursor before a message can appear.
            wxBusyCursor busy;
            read = ReadTemplatePageStyles(path, styles, messages);
        }
        if (!read) {
            Say(_("Sorry, could not read this file."));
            return false;
        }
        if (styles.empty()) {
            Say(_("Sorry, could not find any page styles in this file."));
            return false;
        }
        // The first style alone supplies size and margins; all of them are kept as imported
        // styles.
        const wxRichTextPageLayoutStyle& layout = styles[0]->m_pageLayout;
        qbPageSizeSettings& size = settings.m_pageSize;
        const wxTextAttrSize& box = layout.m_sizeAttributes.GetTextBoxAttr().GetSize();
        // A size given outright wins over the paper id, which is looked at only when width or
        // height is missing.
        if (box.GetWidth().IsValid() && box.GetHeight().IsValid()) {
            if (const wxPrintPaperType* paper = FindPaperTypeBySize(box.GetWidth().GetValue(), box.GetHeight().GetValue())) {
                // A size that matches a known paper takes over that paper's name and exact
                // dimensions, so the page shows it as a standard paper.
                size.m_paperName = paper->GetName();
                size.m_width.SetValue(paper->GetWidth(), kTenthsSet);
                size.m_height.SetValue(paper->GetHeight(), kTenthsSet);
            } else {
                // Without a name, TransferDataToWindow selects "(custom)" and shows the width and
                // height taken from the style.
                size.m_paperName.clear();
                size.m_width = box.GetWidth();
                size.m_height = box.GetHeight();
            }
        } else if (layout.m_paperSize == 0) {
            // The style tells neither size nor paper, so the width and height already set are kept
            // as a custom size.
            size.m_paperName.clear();
        } else if (const wxPrintPaperType* paper = FindPaperTypeById(layout.m_paperSize)) {
            size.m_paperName = paper->GetName();
            size.m_width.SetValue(paper->GetWidth(), kTenthsSet);
            size.m_height.SetValue(paper->GetHeight(), kTenthsSet);
        }
        const wxTextAttrDimensions& margins = layout.m_sizeAttributes.GetTextBoxAttr().GetMargins();
        // Margins are taken all together or not at all, so that no mixture of the template's and
        // the earlier margins arises.
        if (margins.GetLeft().IsValid() && margins.GetTop().IsValid() && margins.GetRight().IsValid() &&
            margins.GetBottom().IsValid()) {
            size.m_leftMargin = margins.GetLeft();
            size.m_topMargin = margins.GetTop();
            size.m_rightMargin = margins.GetRight();
            size.m_bottomMargin = margins.GetBottom();
        }
        size.m_mirrorMargins = layout.m_layoutMode == wxRichTextPageLayoutStyle::LayoutMirrored;
        settings.m_importedPageStyles = styles;
        // The list of styles is refilled first; the transfer after it shows the new size and
        // margins in the fields.
        UpdatePageStyleSection();
        TransferDataToWindow();
        return true;
    }
    if (extension == "quobepagestyles") {
        // Read into a local object, so the settings' page size is replaced only when the file
        // could be read and its size is enabled.
        qbPageSizeSettings size;
        if (!ReadPageStylesFile(settings.m_importedPageStyles, size, path)) {
            Say(_("Failed to load the page styles file."));
            return false;
        }
        UpdatePageStyleSection();
        if (size.m_enabled) {
            settings.m_pageSize = size;
            TransferDataToWindow();
        }
        return true;
    }
    Say(_("Please select a DOCX, ODT or QUOBEPAGESTYLES file."));
    return false;
}

void qbPrintOnDemandWizardPageSizePage::OnImportFromTemplateClick(wxCommandEvent&)
{
    wxString caption = _("Import &From Template");
    // The text is shared with the button, whose ampersand marks a key; a dialog title would show
    // it as a character.
    caption.Replace("&", wxString());
    const wxString wildcard = _("Word Files (*.docx)|*.docx") + "|" + _("ODT Files (*.odt)|*.odt") + "|" +
                              _("Quobe Page Style Files (*.quobepagestyles)|*.quobepagestyles") + "|" +
                              _("All Files (*.*)|*.*");
    wxFileDialog dialog(wxGetTopLevelParent(this), caption, wxString(), wxString(), wildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        ImportFromTemplate(dialog.GetPath());
}

// Page layout choice.

qbPrintOnDemandWizardPageLayoutChoice::qbPrintOnDemandWizardPageLayoutChoice(wxWizard* parent)
    : qbPrintOnDemandPage(parent)
{
    const int border = Border(this);
    AddHeading(_("About Page Styles"));
    AddText(_("Each book section can have a page style, determining headers, footers and other page "
              "properties.\n\nBy default, page size information is defined in configurations, not individual "
              "page styles. You can override page size in your page styles if required.\n\nTo put different "
              "headers and footers on the first page of a section, specify the first-page style; but also define "
              "another style and set it as the 'Next page style' in your first-page style.\n\nSections without "
              "page styles will use the previous section's page style.\n\nYou can edit and assign page styles in "
              "the next wizard page. First, choose what page styles to use."));
    // wxRB_GROUP starts the group, and the two buttons made later without it belong to the same
    // one, so exactly one choice holds.
    m_existingCtrl = new wxRadioButton(this, ID_EXISTING, _("Use &existing page styles"), wxDefaultPosition,
                                       wxDefaultSize, wxRB_GROUP);
    Help(m_existingCtrl, _("Check to use existing page styles."));
    m_sizer->Add(m_existingCtrl, 0, wxLEFT | wxRIGHT | wxTOP, border);
    AddText(_("Quobe will use the existing project styles."), 247);
    m_guessCtrl = new wxRadioButton(this, ID_GUESS, _("&Guess initial styles"));
    Help(m_guessCtrl, _("Check to create default page styles."));
    m_sizer->Add(m_guessCtrl, 0, wxLEFT | wxRIGHT | wxTOP, border);
    AddText(_("Quobe will add a default set of page styles, and guess the sections to which they should be "
              "applied."),
            247);
    m_importedCtrl = new wxRadioButton(this, ID_IMPORTED, _("Use &imported page styles"));
    Help(m_importedCtrl, _("Check to use styles imported from a template."));
    m_sizer->Add(m_importedCtrl, 0, wxLEFT | wxRIGHT | wxTOP, border);
    AddText(_("Quobe will use the styles imported earlier."), 247);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &qbPrintOnDemandWizardPageLayoutChoice::OnPageChanging, this);
    // The imported choice is available only once the page size page has read some styles; the test
    // runs on each update event, so a later import enables it without further code.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!Settings().m_importedPageStyles.empty()); },
        ID_IMPORTED);
}

bool qbPrintOnDemandWizardPageLayoutChoice::TransferDataToWindow()
{
    wxWizardPageSimple::TransferDataToWindow();
    const qbPrintOnDemandSettings& settings = Settings();
    // The flag for existing styles is looked at first. With both flags off, guessing is the
    // choice.
    wxRadioButton* chosen = settings.m_useExistingStyles     ? m_existingCtrl
                            : !settings.m_useImportedStyles ? m_guessCtrl
                                                            : m_importedCtrl;
    chosen->SetValue(true);
    chosen->SetFocus();
    return true;
}

bool qbPrintOnDemandWizardPageLayoutChoice::TransferDataFromWindow()
{
    wxWizardPageSimple::TransferDataFromWindow();
    qbPrintOnDemandSettings& settings = Settings();
    // Two flags describe three choices: guessing is stored as neither existing nor imported.
    settings.m_useExistingStyles = m_existingCtrl->GetValue();
    settings.m_useImportedStyles = m_importedCtrl->GetValue();
    return true;
}

void qbPrintOnDemandWizardPageLayoutChoice::OnPageChanging(wxWizardEvent& event)
{
    qbPrintOnDemandSettings& settings = Settings();
    // wxWizard transfers the page's data before it sends this event, so the flags already hold the
    // chosen button. Existing styles need no work here.
    if (settings.m_useExistingStyles) {
        event.Skip();
        return;
    }
    // Stays true when there are no styles, in which case no question is asked.
    bool deleteExisting = true;
    if (!settings.m_pageStyles.empty()) {
        const int answer = wxMessageBoxEx(_("Delete existing page styles?"), AppName(),
                                        wxYES_NO | wxCANCEL | wxICON_QUESTION, GetParent());
        // Cancel keeps the user on this page before anything has been changed.
        if (answer == wxCANCEL) {
            event.Veto();
            return;
        }
        deleteExisting = answer == wxYES;
    }
    // Imported styles replace the list whatever the answer: they were made to go together.
    if (settings.m_useImportedStyles)
        settings.m_pageStyles = settings.m_importedPageStyles;
    else
        settings.AddDefaultPageStyles(deleteExisting);
    // Comes after the list was filled, because sections are matched with the styles it now holds.
    if (Project())
        settings.GuessSectionPageStyles(*Project());
    // Coming back and leaving again changes nothing more: the list now holds the styles to use.
    m_existingCtrl->SetValue(true);
    m_existingCtrl->SetFocus();
    // The flags are set along with the button, since the page's data has already been transferred
    // and will not be read again for this move.
    settings.m_useExistingStyles = true;
    settings.m_useImportedStyles = false;
    event.Skip();
}

// Page styles.

qbPrintOnDemandWizardPageStylesPage::qbPrintOnDemandWizardPageStylesPage(wxWizard* parent)
    : qbPrintOnDemandPage(parent)
{
    const int border = Border(this);
    AddHeading(_("Page Styles"));
    AddText(_("Assign page styles to sections, optionally creating new styles."));
    m_sizer->Add(new wxStaticText(this, wxID_STATIC, _("&Sections:")), 0, wxLEFT | wxRIGHT, border);
    m_sectionsCtrl = new wxSimpleHtmlListBox(this, ID_SECTIONS, wxDefaultPosition,
                                             ConvertDialogToPixels(wxSize(200, 60)));
    Help(m_sectionsCtrl, _("The sections in your project."));
    m_sizer->Add(m_sectionsCtrl, 1, wxGROW | wxALL, border);

    // The validators of this page hold pointers to the fields of m_working, so a section is loaded
    // by assigning to m_working and never by replacing the object.
    m_sectionEnabledCtrl = new wxCheckBox(this, ID_SECTION_ENABLED, _("&Enable page style for this section"),
                                          wxDefaultPosition, wxDefaultSize, 0,
                                          wxGenericValidator(&m_working.m_enabled));
    Help(m_sectionEnabledCtrl, _("Check to assign a page style to this section."));
    m_sizer->Add(m_sectionEnabledCtrl, 0, wxALL, border);

    auto* grid = new wxFlexGridSizer(0, 4, 0, 0);
    grid->AddGrowableCol(1);
    m_sizer->Add(grid, 0, wxGROW | wxLEFT, border * 4);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("&First page:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_firstPageCtrl = new wxChoice(this, ID_FIRST_PAGE, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                   wxGenericValidator(&m_working.m_pageStyleName));
    Help(m_firstPageCtrl, _("The style for first or all pages."));
    grid->Add(m_firstPageCtrl, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* editFirst = new wxButton(this, ID_EDIT_FIRST, _("Edit"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    Help(editFirst, _("Edits the page style."));
    grid->Add(editFirst, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* more = new wxButton(this, ID_MORE, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    Help(more, _("More options."));
    grid->Add(more, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Ne&xt pages:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_nextPagesCtrl = new wxTextCtrl(this, ID_NEXT_PAGES, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    Help(m_nextPagesCtrl, _("The style for subsequent pages, if any."));
    grid->Add(m_nextPagesCtrl, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* editNext = new wxButton(this, ID_EDIT_NEXT, _("Edit"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    Help(editNext, _("Edits the page style."));
    grid->Add(editNext, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    // Fills the fourth cell of the second row, where the first row has its button for more
    // options.
    grid->AddSpacer(0);

    auto* numberRow = new wxBoxSizer(wxHORIZONTAL);
    m_sizer->Add(numberRow, 0, wxLEFT, border * 4);
    m_startNumberCheck = new wxCheckBox(this, ID_START_NUMBER_CHECK, _("S&tart number:"), wxDefaultPosition,
                                        wxDefaultSize, 0, wxGenericValidator(&m_working.m_usePageStartNumber));
    Help(m_startNumberCheck, _("Check to specify a start number for this section."));
    numberRow->Add(m_startNumberCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    // The toolkit's own width: a squeezed spin control makes it complain.
    m_startNumberCtrl =
        new wxSpinCtrl(this, ID_START_NUMBER, "1", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 10000, 1);
    m_startNumberCtrl->SetValidator(wxGenericValidator(&m_working.m_pageStartNumber));
    Help(m_startNumberCtrl, _("The optional page start number."));
    numberRow->Add(m_startNumberCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_repeatCtrl = new wxCheckBox(this, ID_REPEAT, _("&Repeat style for following sections"), wxDefaultPosition,
                                  wxDefaultSize, 0, wxGenericValidator(&m_working.m_repeatPageStyle));
    Help(m_repeatCtrl, _("Check to repeat the style until the next style is set."));
    m_sizer->Add(m_repeatCtrl, 0, wxLEFT | wxBOTTOM, border * 4);

    Bind(wxEVT_LISTBOX, &qbPrintOnDemandWizardPageStylesPage::OnSectionSelected, this, ID_SECTIONS);
    Bind(wxEVT_CHOICE, &qbPrintOnDemandWizardPageStylesPage::OnFirstPageSelected, this, ID_FIRST_PAGE);
    for (int id : {int(ID_SECTION_ENABLED), int(ID_START_NUMBER_CHECK), int(ID_REPEAT)})
        Bind(wxEVT_CHECKBOX, &qbPrintOnDemandWizardPageStylesPage::OnControlChanged, this, id);
    // The arrows and typing in the field send different events, so both are bound to keep either
    // kind of change from being missed.
    Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { MarkChanged(); }, ID_START_NUMBER);
    Bind(wxEVT_TEXT, &qbPrintOnDemandWizardPageStylesPage::OnControlChanged, this, ID_START_NUMBER);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditStyle(false); }, ID_EDIT_FIRST);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditStyle(true); }, ID_EDIT_NEXT);
    Bind(wxEVT_BUTTON, &qbPrintOnDemandWizardPageStylesPage::OnMoreClick, this, ID_MORE);
    // The menu commands are bound on the page because OnMoreClick pops the menu up from it, which
    // makes the page receive them.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { AddStyle(); }, ID_MENU_ADD);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { CloneStyle(); }, ID_MENU_CLONE);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { DeleteStyle(); }, ID_MENU_DELETE);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ManageStyles(); }, ID_MENU_MANAGE);
    // A timer made without an owner sends its events to itself, so the handler is bound on the
    // timer and not on the page.
    m_storeTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { StorePendingChange(); });
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &qbPrintOnDemandWizardPageStylesPage::OnPageChanging, this);
    // Covers the ids from the first-page choice to the repeat box, so their order in the
    // enumeration matters. The two controls bound separately below need no place in that range.
    Bind(wxEVT_UPDATE_UI, &qbPrintOnDemandWizardPageStylesPage::OnUpdateControl, this, ID_FIRST_PAGE, ID_REPEAT);
    Bind(wxEVT_UPDATE_UI, &qbPrintOnDemandWizardPageStylesPage::OnUpdateControl, this, ID_SECTION_ENABLED);
    Bind(wxEVT_UPDATE_UI, &qbPrintOnDemandWizardPageStylesPage::OnUpdateControl, this, ID_MORE);
}

// For the style "Body" with start number 1 and repetition the English text is "Page style: Body.
// Start number: 1. Repeat this style." A section that is not enabled, or has none of the three,
// gives an empty summary.
wxString qbPrintOnDemandWizardPageStylesPage::MakeSummary(const qbSectionPageLayout& layout)
{
    if (!layout.m_enabled)
        return wxString();
    wxArrayString parts;
    if (!layout.m_pageStyleName.empty())
        parts.Add(wxString(_("Page style")) + ": " + layout.m_pageStyleName);
    if (layout.m_usePageStartNumber)
        parts.Add(wxString(_("Start number")) + ": " + wxString::Format("%d", layout.m_pageStartNumber));
    if (layout.m_repeatPageStyle)
        parts.Add(_("Repeat this style"));
    wxString summary;
    for (size_t i = 0; i < parts.size(); ++i)
        summary << (i ? ". " : "") << parts[i];
    if (!summary.empty())
        summary << ".";
    return summary;
}

// The title in bold and, indented below it, the summary of the section's page style.
wxString qbPrintOnDemandWizardPageStylesPage::SectionItem(const wxString& title, const qbSectionPageLayout& layout)
{
    // Title and style name are both escaped, since the list box reads its items as HTML and an
    // angle bracket in a title would otherwise be taken for a tag.
    const wxString summary = MakeSummary(layout);
    return "<b>" + EscapeHtml(title) + "</b>" +
           (summary.empty() ? wxString() : "<br>&nbsp;&nbsp;&nbsp;&nbsp;" + EscapeHtml(summary));
}

void qbPrintOnDemandWizardPageStylesPage::RefreshSectionList()
{
    const qbPrintOnDemandSettings& settings = Settings();
    wxArrayString items;
    // Ends with the shorter of the two lists. An item's index is the section's index, which the
    // other methods rely on.
    for (size_t i = 0; i < settings.m_sectionTitles.size() && i < settings.m_currentLayouts.size(); ++i) {
        items.Add(SectionItem(settings.m_sectionTitles[i], settings.m_currentLayouts[i]));
    }
    m_sectionsCtrl->Set(items);
}

void qbPrintOnDemandWizardPageStylesPage::RefreshStyleChoices(const wxString& extraName)
{
    // The selection is kept by position, not by name. A caller that needs a particular style
    // selects it by name afterwards, as TakeStyle and ShowSection do.
    const int selection = m_firstPageCtrl->GetSelection();
    m_firstPageCtrl->Clear();
    for (const auto& style : Settings().m_pageStyles)
        m_firstPageCtrl->Append(style->m_name);
    // Adds a name the list of styles does not have, so that it can be selected; the comparison
    // respects case.
    if (!extraName.empty() && m_firstPageCtrl->FindString(extraName, true) == wxNOT_FOUND)
        m_firstPageCtrl->Append(extraName);
    if (selection != wxNOT_FOUND && selection < static_cast<int>(m_firstPageCtrl->GetCount()))
        m_firstPageCtrl->SetSelection(selection);
}

void qbPrintOnDemandWizardPageStylesPage::RefreshNextStyle()
{
    if (m_currentSection < 0)
        return;
    const wxRichTextMasterPageStyle* style =
        m_firstPageCtrl->GetCount() > 0 ? Settings().m_pageStyles.Find(m_firstPageCtrl->GetStringSelection())
                                        : nullptr;
    // ChangeValue sends no text event. An unknown style or one without a successor empties the
    // field, which also disables its Edit button in OnUpdateControl.
    m_nextPagesCtrl->ChangeValue(style ? style->m_nextStyleName : wxString());
}

bool qbPrintOnDemandWizardPageStylesPage::TransferDataToWindow()
{
    // Filling the controls may send change events; MarkChanged ignores them while this is set.
    m_updating = true;
    RefreshSectionList();
    RefreshStyleChoices();
    if (!Settings().m_currentLayouts.empty()) {
        m_currentSection = 0;
        m_sectionsCtrl->SetSelection(0);
        // ShowSection shows m_working and does not load it, so the section has to be copied in
        // first.
        m_working = Settings().m_currentLayouts[0];
        ShowSection(0);
    } else {
        // -1 means no section: storing and marking changes then do nothing, and OnUpdateControl
        // disables the controls.
        m_currentSection = -1;
    }
    wxWizardPageSimple::TransferDataToWindow();
    m_updating = false;
    return true;
}

bool qbPrintOnDemandWizardPageStylesPage::TransferDataFromWindow()
{
    wxWizardPageSimple::TransferDataFromWindow();
    // StoreSection also stops the timer, so a change still waiting for its second is saved before
    // the page is left.
    StoreSection(m_currentSection);
    return true;
}

// Shows m_working, which the caller has loaded with the section of this index, and forgets any
// pending change, since controls and data now agree.
void qbPrintOnDemandWizardPageStylesPage::ShowSection(int index)
{
    if (index >= 0 && index < static_cast<int>(Settings().m_currentLayouts.size())) {
        // The former value is put back at the end because TransferDataToWindow calls this with the
        // flag already set and still needs it afterwards.
        const bool wasUpdating = m_updating;
        m_updating = true;
        if (!m_working.m_enabled)
            m_working.m_pageStyleName.clear();
        // A section may name a style that is not in the list; it is added to the choice so that
        // storing the section again does not lose the name.
        if (!m_working.m_pageStyleName.empty() &&
            m_firstPageCtrl->FindString(m_working.m_pageStyleName, true) == wxNOT_FOUND)
            m_firstPageCtrl->Append(m_working.m_pageStyleName);
        // For a name not in the list, such as the empty one of a disabled section, FindString
        // gives wxNOT_FOUND, which clears the selection left by the section shown before.
        m_firstPageCtrl->SetSelection(m_firstPageCtrl->FindString(m_working.m_pageStyleName, true));
        for (wxWindow* control : std::initializer_list<wxWindow*>{m_sectionEnabledCtrl, m_firstPageCtrl,
                                                                  m_startNumberCheck, m_startNumberCtrl, m_repeatCtrl})
            control->GetValidator()->TransferToWindow();
        RefreshNextStyle();
        m_updating = wasUpdating;
    }
    m_changed = false;
    m_pendingSection = -1;
}

// Copies the controls through m_working into the layout of the given section and redraws its
// entry. The controls must still show that section, so callers store before they switch.
void qbPrintOnDemandWizardPageStylesPage::StoreSection(int index)
{
    // The timer and the pending marks are cleared even for an index out of range, because any
    // waiting change is settled by this call.
    m_storeTimer.Stop();
    m_changed = false;
    m_pendingSection = -1;
    std::vector<qbSectionPageLayout>& layouts = Settings().m_currentLayouts;
    if (index < 0 || index >= static_cast<int>(layouts.size()))
        return;
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_sectionEnabledCtrl, m_firstPageCtrl,
                                                              m_startNumberCheck, m_startNumberCtrl, m_repeatCtrl})
        control->GetValidator()->TransferFromWindow();
    qbSectionPageLayout& stored = layouts[static_cast<size_t>(index)];
    // Without a difference the list entry is left alone, which spares a redraw on each change of
    // section.
    if (m_working == stored)
        return;
    stored = m_working;
    // Only this entry is set anew, since refilling the whole list would lose its selection.
    m_sectionsCtrl->SetString(static_cast<unsigned>(index),
                              SectionItem(Settings().m_sectionTitles[static_cast<size_t>(index)], stored));
}

void qbPrintOnDemandWizardPageStylesPage::MarkChanged()
{
    // Ignores events caused by filling the controls and those that arrive while no section is
    // shown.
    if (m_updating || m_currentSection < 0)
        return;
    m_changed = true;
    m_pendingSection = m_currentSection;
    // Each change starts the second again: typing stores once, after the last key.
    m_storeTimer.StartOnce(1000);
}

void qbPrintOnDemandWizardPageStylesPage::OnControlChanged(wxCommandEvent& event)
{
    // Skip lets the control's own handling of the event continue.
    event.Skip();
    MarkChanged();
}

void qbPrintOnDemandWizardPageStylesPage::OnFirstPageSelected(wxCommandEvent&)
{
    // The next-pages field follows the selected style at once; storing the section waits for the
    // timer.
    RefreshNextStyle();
    MarkChanged();
}

void qbPrintOnDemandWizardPageStylesPage::StorePendingChange()
{
    if (m_changed) {
        // Kept in a local variable because StoreSection resets m_pendingSection.
        const int pending = m_pendingSection;
        m_changed = false;
        if (pending >= 0 && pending < static_cast<int>(m_sectionsCtrl->GetCount()))
            StoreSection(pending);
    }
}

void qbPrintOnDemandWizardPageStylesPage::OnSectionSelected(wxCommandEvent& event)
{
    // Comes before m_currentSection changes, as the controls still show the old section and would
    // otherwise be written into the new one.
    StoreSection(m_currentSection);
    const int index = event.GetSelection();
    if (index < 0 || index >= static_cast<int>(Settings().m_currentLayouts.size()))
        return;
    m_currentSection = index;
    // StoreSection left the former section's values in m_working, so the new section is loaded
    // before it is shown.
    m_working = Settings().m_currentLayouts[static_cast<size_t>(index)];
    ShowSection(index);
}

// Decides from the present controls whether each one makes sense: the enable box needs a section,
// the others need an enabled section as well, and the cases below add conditions of their own.
void qbPrintOnDemandWizardPageStylesPage::OnUpdateControl(wxUpdateUIEvent& event)
{
    const bool section = m_currentSection >= 0;
    const bool enabled = section && m_sectionEnabledCtrl->GetValue();
    switch (event.GetId()) {
    case ID_SECTION_ENABLED:
        event.Enable(section);
        break;
    case ID_EDIT_FIRST:
        event.Enable(enabled && !m_firstPageCtrl->GetStringSelection().empty());
        break;
    case ID_EDIT_NEXT:
        event.Enable(enabled && !m_nextPagesCtrl->GetValue().empty());
        break;
    case ID_START_NUMBER:
        event.Enable(enabled && m_startNumberCheck->GetValue());
        break;
    default:
        event.Enable(enabled);
        break;
    }
}

void qbPrintOnDemandWizardPageStylesPage::OnMoreClick(wxCommandEvent&)
{
    wxWindow* button = FindWindow(ID_MORE);
    wxMenu menu;
    menu.Append(ID_MENU_ADD, _("Add"));
    menu.Append(ID_MENU_CLONE, _("Clone"));
    menu.Append(ID_MENU_DELETE, _("Delete"));
    menu.AppendSeparator();
    menu.Append(ID_MENU_MANAGE, _("Manage"));
    // The button's rectangle is relative to this page, and so are the coordinates PopupMenu takes;
    // one pixel below the bottom edge puts the menu right under the button.
    const wxRect rect = button->GetRect();
    PopupMenu(&menu, rect.GetLeft(), rect.GetBottom() + 1);
}

bool qbPrintOnDemandWizardPageStylesPage::CheckName(const wxString& name, const wxString& oldName) const
{
    if (name.empty()) {
        SayNameNeeded();
        return false;
    }
    // An unchanged name is found in the list as the style itself, so it must not count as taken.
    // Callers with a new style pass an empty old name, and then every name in use is refused.
    if (name != oldName && Settings().m_pageStyles.Find(name)) {
        SayNameInUse(wxGetTopLevelParent(const_cast<qbPrintOnDemandWizardPageStylesPage*>(this)));
        return false;
    }
    return true;
}

// Gives the current section the style of this name and stores it at once. New styles are added to
// the list before the call, so that the choice and the next-pages field can find them.
void qbPrintOnDemandWizardPageStylesPage::TakeStyle(const wxString& name)
{
    m_working.m_pageStyleName = name;
    RefreshStyleChoices(name);
    // Has to come before StoreSection, which reads the name back from this control into m_working.
    m_firstPageCtrl->SetStringSelection(name);
    RefreshNextStyle();
    StoreSection(m_currentSection);
}

// Edits the style selected for the first page or the one named as its successor. True when the
// list was changed; false without a style or project, on Cancel, or for a name that CheckName
// refuses.
bool qbPrintOnDemandWizardPageStylesPage::EditStyle(bool nextPages)
{
    const wxString name = nextPages ? m_nextPagesCtrl->GetValue() : m_firstPageCtrl->GetStringSelection();
    wxRichTextMasterPageStyleList& styles = Settings().m_pageStyles;
    wxRichTextMasterPageStyle* existing = name.empty() ? nullptr : styles.Find(name);
    if (!existing || !Project())
        return false;
    // The dialog works on a copy, so cancelling it or entering a refused name leaves the list
    // untouched.
    wxRichTextMasterPageStyle edited(*existing);
    if (!qbEditPageStyle(edited, *Project(), wxGetTopLevelParent(this)))
        return false;
    if (edited.m_name.empty()) {
        SayNameNeeded();
        return false;
    }
    // The next-pages style is named by the first-page style: it keeps its name.
    if (nextPages)
        edited.m_name = name;
    if (!CheckName(edited.m_name, name))
        return false;
    // Found again by its old name, so that no pointer from before the modal dialog is written
    // through.
    existing = styles.Find(name);
    if (!existing)
        return false;
    *existing = edited;
    if (!nextPages) {
        if (m_firstPageCtrl->GetSelection() != wxNOT_FOUND)
            m_working.m_pageStyleName = edited.m_name;
        // After a renaming the choice still lists the old name, so it is refilled and the new name
        // selected before StoreSection reads the control.
        if (edited.m_name != name) {
            RefreshStyleChoices(edited.m_name);
            m_firstPageCtrl->SetStringSelection(edited.m_name);
        }
    }
    RefreshNextStyle();
    StoreSection(m_currentSection);
    return true;
}

bool qbPrintOnDemandWizardPageStylesPage::AddStyle()
{
    if (!Project())
        return false;
    wxRichTextMasterPageStyle style;
    style.ResetFlags();
    const qbPageSizeSettings& size = Settings().m_pageSize;
    // A new style starts with the page size chosen in the wizard.
    size.ApplyToPageStyle(style);
    // Set again here because the size may have been changed on the page size page since the
    // configuration page last applied it.
    size.ApplyToPageStyle(wxRichTextMasterPageStyle::GetDefaultMasterPageStyle());
    if (!qbEditPageStyle(style, *Project(), wxGetTopLevelParent(this)) || !CheckName(style.m_name, wxString()))
        return false;
    Settings().m_pageStyles.Add(style);
    // Follows the Add, so the refilled choice already contains the style.
    TakeStyle(style.m_name);
    return true;
}

bool qbPrintOnDemandWizardPageStylesPage::CloneStyle()
{
    const wxString source = m_firstPageCtrl->GetStringSelection();
    wxRichTextMasterPageStyleList& styles = Settings().m_pageStyles;
    const wxRichTextMasterPageStyle* original = source.empty() ? nullptr : styles.Find(source);
    if (!original || !Project())
        return false;
    wxRichTextMasterPageStyle clone(*original);
    // Only a suggestion: the name can be changed in the dialog, which is why the result goes
    // through CheckName.
    clone.m_name = FreeCloneName(styles, source);
    if (!qbEditPageStyle(clone, *Project(), wxGetTopLevelParent(this)) || !CheckName(clone.m_name, wxString()))
        return false;
    styles.Add(clone);
    TakeStyle(clone.m_name);
    return true;
}

// Deletes the style selected for the first page and stores the current section. False when nothing
// is selected or the user says no; with ask off the question is left out.
bool qbPrintOnDemandWizardPageStylesPage::DeleteStyle(bool ask)
{
    const wxString name = m_firstPageCtrl->GetStringSelection();
    if (m_firstPageCtrl->GetSelection() == wxNOT_FOUND || name.empty())
        return false;
    if (ask && wxMessageBoxEx(_("Delete this style?"), AppName(), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return false;
    wxRichTextMasterPageStyleList& styles = Settings().m_pageStyles;
    for (auto it = styles.begin(); it != styles.end(); ++it)
        if ((*it)->m_name == name) {
            // Erasing invalidates the iterator, so the loop has to end right here.
            styles.erase(it);
            break;
        }
    m_working.m_pageStyleName.clear();
    m_firstPageCtrl->SetSelection(0);
    RefreshStyleChoices();
    RefreshNextStyle();
    StoreSection(m_currentSection);
    return true;
}

bool qbPrintOnDemandWizardPageStylesPage::ManageStyles()
{
    // Saves the controls first, because the current section is loaded again from the stored
    // layouts at the end.
    StoreSection(m_currentSection);
    qbProject* project = Project();
    if (!project)
        return false;
    qbPageStyleManagementDialog dialog;
    dialog.m_readOnly = project->IsReadOnly();
    dialog.m_pageStylesOnly = true;
    dialog.Create(this, 10000, _("Page Style Management"));
    // The dialog gets its own copy of the styles, so nothing changes here until it is closed with
    // OK and the copies differ.
    dialog.m_styles = Settings().m_pageStyles;
    // An empty list has nothing to select, which is passed as -1.
    dialog.ShowStyles(dialog.m_styles.empty() ? -1 : 0);
    if (dialog.ShowModal() != wxID_OK || project->IsReadOnly() || dialog.m_styles == Settings().m_pageStyles)
        return false;
    Settings().m_pageStyles = dialog.m_styles;
    RefreshStyleChoices();
    RefreshSectionList();
    if (m_currentSection >= 0) {
        // Refilling the list has cleared its selection, so the current section is selected again
        // and reloaded, with its style looked up among the new choices.
        m_sectionsCtrl->SetSelection(m_currentSection);
        m_working = Settings().m_currentLayouts[static_cast<size_t>(m_currentSection)];
        ShowSection(m_currentSection);
    }
    return true;
}

// Writes the wizard's styles, sections and page size to the project. False means only that the
// user declined, and the caller then stays on the page; without a project there is nothing to do
// and the result is true.
bool qbPrintOnDemandWizardPageStylesPage::ApplyToProject(bool ask)
{
    qbProject* project = Project();
    if (!project)
        return true;
    qbPrintOnDemandSettings& settings = Settings();
    // Both comparisons are made before anything is written, since applying the changes would
    // remove the differences they look for.
    const bool stylesDiffer = settings.PageStylesDiffer(*project);
    const bool sectionsChanged = settings.SectionLayoutsChanged();
    if ((stylesDiffer || sectionsChanged) && ask &&
        wxMessageBoxEx(_("Apply style changes to your project?"), AppName(), wxYES_NO | wxICON_QUESTION, GetParent()) !=
            wxYES)
        return false;
    if (stylesDiffer || sectionsChanged) {
        wxBusyCursor busy;
        if (stylesDiffer)
            settings.ApplyPageStyles(*project);
        if (sectionsChanged)
            settings.ApplySectionLayouts(*project);
    }
    // Runs without a question and even when styles and sections are unchanged; the question above
    // concerns the styles alone.
    const bool configurationChanged = settings.ApplyToConfiguration(*project);
    // A reference into the project's data, so the assignment below changes the project itself.
    int& mode = project->GetProjectData().m_pageLayoutSettings.m_layoutMode;
    if (mode != 1) {
        // Sections choose their page styles themselves.
        mode = 1;
        project->SetModified(true, true);
    } else if (stylesDiffer || configurationChanged) {
        project->SetModified(true, true);
    }
    return true;
}

void qbPrintOnDemandWizardPageStylesPage::OnPageChanging(wxWizardEvent& event)
{
    // Going back neither asks nor applies anything; the edits stay in the wizard's settings until
    // the next forward move.
    if (event.GetDirection() && !ApplyToProject()) {
        event.Veto();
        return;
    }
    event.Skip();
}

// Outline.

qbPrintOnDemandOutlinePage::qbPrintOnDemandOutlinePage(wxWizard* parent) : qbPrintOnDemandPage(parent)
{
    AddHeading(_("Document Outline Style"));
    AddText(_("If you used the 'chapter' field in your headers or footers, you will need to define some outline "
              "properties, in the first outline level at least.\n\nTypically you will make sure the heading style "
              "is set to the style used for chapter headings. This determines where the 'chapter' field will get "
              "its text. Only set the numbering style if you wish chapter headings to have additional "
              "numbers.\n\nIf you don't want additional numbers, and you are using Heading 1 for chapters, you "
              "don't need to edit the outline."));
    auto* edit = new wxButton(this, ID_EDIT_OUTLINE, _("Edit Document &Outline Style"));
    Help(edit, _("Shows the document outline editor."));
    m_sizer->Add(edit, 0, wxALL, Border(this));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditOutlineStyle(); }, ID_EDIT_OUTLINE);
}

// Opens the outline editor on the project's own outline styles and marks the project as modified
// when the editor reports a change. False without a project or without a change.
bool qbPrintOnDemandOutlinePage::EditOutlineStyle()
{
    qbProject* project = Project();
    if (!project)
        return false;
    // The wizard's own undo step covers the change.
    if (!EditOutlineStyleList(project->GetProjectData().m_outlineStyles, project->GetCurrentStyleSheet(),
                              project->IsReadOnly(), OutlineStyleDialogAsker(this)))
        return false;
    project->SetModified(true, true);
    return true;
}

// Compile.

qbPrintOnDemandWizardCompilePage::qbPrintOnDemandWizardCompilePage(wxWizard* parent) : qbPrintOnDemandPage(parent)
{
    const int border = Border(this);
    AddHeading(_("Compile"));
    AddText(_("Now compile and launch your book. You can go back and change your page styles, then compile and "
              "launch again.\n\nIn LibreOffice/OpenOffice, use Tools | Update All to update the table of contents "
              "field, and use File | Export As PDF to create a PDF file.\n\nClick Finish when you're happy with "
              "the result."));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_sizer->Add(row, 0, wxALL, 0);
    auto* compile = new wxButton(this, ID_COMPILE, _("C&ompile"));
    Help(compile, _("Compiles the ODT book."));
    row->Add(compile, 0, wxALL, border);
    auto* launch = new wxButton(this, ID_LAUNCH, _("&Launch"));
    Help(launch, _("Launches the compiled book."));
    row->Add(launch, 0, wxALL, border);
    // Empty at first; CompileBook fills it with the result.
    m_statusText = AddText(wxString());
    AddText(_("If clicking Launch doesn't show the application you want for the ODT extension, or you want to "
              "choose between alternative applications, click Configure and add further commands."));
    auto* configure = new wxButton(this, ID_CONFIGURE, _("Config&ure"));
    Help(configure, _("Configures ODT helper applications."));
    m_sizer->Add(configure, 0, wxALL, border);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CompileBook(); }, ID_COMPILE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { LaunchBook(); }, ID_LAUNCH);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            wxEditorCommandManager* manager = wxEditorCommandManager::Get();
            wxEditorCommands* type = manager ? manager->FindFileType("OpenDocument text files") : nullptr;
            // Without a command manager or this file type there is nothing to configure, and the
            // button does nothing.
            if (!type)
                return;
            wxCommandEditorDialog dialog(type->GetViewers(),
                                         wxString::Format(_("Viewers for %s:"), wxGetTranslation(type->GetName())),
                                         this, 21500, _("Command Editor"), wxDefaultPosition, wxSize(267, 185),
                                         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
            // The edited commands are copied back only on OK.
            if (dialog.ShowModal() == wxID_OK)
                wxCopyEditorCommandArray(type->GetViewers(), dialog.GetCommands());
        },
        ID_CONFIGURE);
}

// Looked up by name on each call and not kept, so no pointer goes stale when the project's
// configurations change. Null without a project or a match.
qbBuildConfiguration* qbPrintOnDemandWizardCompilePage::Configuration() const
{
    return Project() ? Project()->GetProjectData().m_configurations.FindConfiguration(Settings().m_configurationName)
                     : nullptr;
}

// Builds the book with the chosen configuration, tries to make a PDF of it and reports both in the
// status text. The result is about the ODT file alone: a failed PDF adds its message, but the
// method still returns true.
bool qbPrintOnDemandWizardCompilePage::CompileBook()
{
    qbBuildConfiguration* configuration = Configuration();
    if (!configuration)
        return false;
    qbProject& project = *Project();
    const bool odt = configuration->IsFormatEnabled("odt");
    // Stays empty when the configuration does not build ODT, which also skips the removal of an
    // old book below.
    m_bookPath = odt ? project.GetBookFilePath(configuration, "odt") : wxString();
    // A word processor holding the book open would keep the old one in place.
    if (!m_bookPath.empty() && wxFileExists(m_bookPath) && !wxRemoveFile(m_bookPath)) {
        wxMessageBoxEx(_("Please close the file in your word processor before compiling."), AppName(),
                     wxOK | wxICON_INFORMATION, GetParent());
        return false;
    }
    {
        wxBusyCursor busy;
        qbBookBuilder(project).Compile(wxArrayInt(), configuration, nullptr, wxString(), false, this, nullptr);
    }
    // The former file was removed before compiling, so a file at this path now proves that the
    // book was written.
    if (!odt || !wxFileExists(m_bookPath)) {
        m_statusText->SetLabel(odt ? _("Sorry, the book could not be compiled.") : wxString());
        Layout();
        return false;
    }
    wxString message;
    wxString status = wxString::Format(_("The book was written to %s."), m_bookPath);
    {
        wxBusyCursor busy;
        if (ConvertBookToPDF(m_bookPath, m_pdfPath, message))
            status << "\n" << wxString::Format(_("The PDF was written to %s."), m_pdfPath);
        else
            status << "\n" << message;
    }
    m_statusText->SetLabel(status);
    // Setting the label has replaced the earlier line breaks, so the text is wrapped anew; Layout
    // then makes room for its lines.
    m_statusText->Wrap(ConvertDialogToPixels(wxSize(273, 0)).x);
    Layout();
    return true;
}

bool qbPrintOnDemandWizardCompilePage::LaunchBook()
{
    qbBuildConfiguration* configuration = Configuration();
    if (!configuration)
        return false;
    // The path is worked out again and not taken from m_bookPath, so a book compiled before this
    // run of the wizard can be launched too.
    const wxString book = Project()->GetBookFilePath(configuration, "odt");
    if (book.empty() || !wxFileExists(book)) {
        Say(_("Please generate the ebook first."));
        return false;
    }
    wxEditorCommandManager* manager = wxEditorCommandManager::Get();
    return manager && manager->ViewFile(book, "OpenDocument text files");
}

// The wizard.

qbPrintOnDemandWizard::qbPrintOnDemandWizard(wxWindow* parent, qbProject* project, wxWindowID id,
                                             const wxPoint& pos)
{
    // Init clears all fields, so the project can be set only after it; Create comes last and
    // builds the pages.
    Init();
    m_project = project;
    Create(parent, id, pos);
}

qbPrintOnDemandWizard::~qbPrintOnDemandWizard()
{
    // Another wizard may have registered itself since; its registration must not be removed.
    if (sm_wizard == this)
        sm_wizard = nullptr;
}

void qbPrintOnDemandWizard::Init()
{
    m_project = nullptr;
    m_initialPage = nullptr;
    m_configurationPage = nullptr;
    m_pageSizePage = nullptr;
    m_layoutChoicePage = nullptr;
    m_pageStylesPage = nullptr;
    m_outlinePage = nullptr;
    m_compilePage = nullptr;
    // Registered before the pages exist, because their methods and update handlers reach the
    // settings through it.
    sm_wizard = this;
}

bool qbPrintOnDemandWizard::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos)
{
    // The extra styles must be set before the window is created, or the Help button would be
    // missing. This is why the wizard is created in two steps.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxWIZARD_EX_HELPBUTTON | wxDIALOG_EX_CONTEXTHELP);
    wxScrollingWizard::Create(parent, id, _("Print on Demand"), wxNullBitmap, pos,
                              wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    CreateControls();
    Bind(wxEVT_WIZARD_HELP, &qbPrintOnDemandWizard::OnHelp, this, id);
    return true;
}

void qbPrintOnDemandWizard::CreateControls()
{
    m_initialPage = new qbPrintOnDemandWizardInitialPage(this);
    m_configurationPage = new qbPrintOnDemandWizardConfigurationPage(this);
    m_pageSizePage = new qbPrintOnDemandWizardPageSizePage(this);
    m_layoutChoicePage = new qbPrintOnDemandWizardPageLayoutChoice(this);
    m_pageStylesPage = new qbPrintOnDemandWizardPageStylesPage(this);
    m_outlinePage = new qbPrintOnDemandOutlinePage(this);
    m_compilePage = new qbPrintOnDemandWizardCompilePage(this);
    wxWizardPageSimple* pages[] = {m_initialPage,    m_configurationPage, m_pageSizePage, m_layoutChoicePage,
                                   m_pageStylesPage, m_outlinePage,       m_compilePage};
    // Every page joins the page area's sizer, so the area is large enough for the biggest of them.
    for (wxWizardPageSimple* page : pages)
        GetPageAreaSizer()->Add(page);
    // Seven pages need six links; the condition i + 1 stops before the last page, which has no
    // successor.
    for (size_t i = 0; i + 1 < WXSIZEOF(pages); ++i)
        wxWizardPageSimple::Chain(pages[i], pages[i + 1]);
}

int qbPrintOnDemandWizard::GetHelpTopic(const wxWizardPage* page) const
{
    // Compares page pointers, so a page added to the wizard needs its own pair here. Null or a
    // page not listed gives 0.
    const std::pair<const wxWizardPage*, int> topics[] = {
        {m_initialPage, 1241},      {m_configurationPage, 1242}, {m_pageSizePage, 1243}, {m_layoutChoicePage, 1244},
        {m_pageStylesPage, 1245}, {m_outlinePage, 1247},       {m_compilePage, 1248}};
    for (const auto& [shown, topic] : topics)
        if (page && page == shown)
            return topic;
    return 0;
}

void qbPrintOnDemandWizard::OnHelp(wxWizardEvent&)
{
    qbModule::ShowHelpTopic(wxString::Format("%d", GetHelpTopic(GetCurrentPage())), this);
}

bool qbPrintOnDemandWizard::Run()
{
    // RunWizard blocks until the wizard is closed and is true only for Finish.
    return m_initialPage && RunWizard(m_initialPage);
}

// Runs the wizard on the project. False only for a read-only project, which is not opened in it at
// all; true says that the wizard ran, not that it was finished.
bool RunPrintOnDemandWizard(qbProject& project, wxWindow* parent)
{
    if (project.IsReadOnly())
        return false;
    // Made before the wizard and so destroyed after it, which lets the helper span all changes the
    // pages make.
    qbProjectUndoHelper undo(&project);
    undo.SetCommandName(_("Edit Project Properties"));
    qbPrintOnDemandWizard wizard(parent, &project);
    // The result is not used: the pages write to the project as they are left, so a cancelled run
    // may have changed it as well.
    wizard.Run();
    return true;
}
