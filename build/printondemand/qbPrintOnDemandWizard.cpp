/*
 * Leads the user through seven chained pages that prepare a project for print and compile the
 * book. The pages share one settings object, reached through the wizard, and the wxWidgets
 * transfer methods carry values between it and the controls. Choosing or creating a configuration
 * touches the project at once; page styles, section layouts, page size and options wait in the
 * settings until the page styles page is left, and are then written together. The last page builds
 * the book from the project, so it depends on that step. One undo helper spans the whole run.
 */
#include "build/printondemand/qbPrintOnDemandWizard.h"

#include "build/qbBookBuilder.h"
#include "foundation/OutsidePrograms.h"
#include "project/PageStyleFiles.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoHelper.h"
#include "richtextutils/wxRichTextPageLayoutDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

// Init points this at the wizard being built and the destructor clears it again.
qbPrintOnDemandWizard* qbPrintOnDemandWizard::sm_wizard = nullptr;

wxIMPLEMENT_CLASS(qbPrintOnDemandWizard, wxScrollingWizard);

namespace {

const int kTenthsSet = wxTEXT_ATTR_VALUE_VALID | wxTEXT_ATTR_UNITS_TENTHS_MM;

// The title of the message boxes. The fixed name serves when there is no application object to
// ask.
wxString AppName()
{
    return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Quobe");
}

wxString ShowDimension(const wxTextAttrDimension& dimension, const wxString& units)
{
    wxString text;
    DimensionToString(dimension, units, text);
    return text;
}

} // namespace

// Sizes in inches, width before height. The trim size choice lists them in this order below
// "(custom)", so entry i stands in row i + 1; a size added here appears there without other
// changes.
const std::vector<qbTrimSize>& GetTrimSizes()
{
    // Built on the first call and kept, so references to its entries stay good.
    static const std::vector<qbTrimSize> sizes = {
        {"5 x 8 in", 5.0, 8.0},       {"5.25 x 8 in", 5.25, 8.0},   {"5.5 x 8.5 in", 5.5, 8.5},
        {"6 x 9 in", 6.0, 9.0},       {"6.14 x 9.21 in", 6.14, 9.21}, {"7 x 10 in", 7.0, 10.0},
        {"8.5 x 11 in", 8.5, 11.0},
    };
    return sizes;
}

bool ConvertBookToPDF(const wxString& odtPath, wxString& pdfPath, wxString& message)
{
    const wxString soffice = FindProgramInPath("soffice");
    if (soffice.empty()) {
        message = _("To make a PDF of the book, install LibreOffice (the program soffice, Debian package "
                    "libreoffice-writer-nogui) and compile again, or open the OpenDocument file in a word "
                    "processor and export it as PDF.");
        return false;
    }
    const wxFileName odt(odtPath);
    pdfPath = wxFileName(odt.GetPath(), odt.GetName(), "pdf").GetFullPath();
    wxArrayString arguments;
    for (const wxString& argument :
         {soffice, wxString("--headless"), wxString("--norestore"), wxString("--convert-to"), wxString("pdf"),
          wxString("--outdir"), odt.GetPath(), odtPath})
        arguments.Add(argument);
    wxArrayString output, errors;
    const int status = RunArgumentsCaptured(arguments, output, errors);
    if (status != 0 || !wxFileExists(pdfPath)) {
        message = wxString::Format(_("Sorry, LibreOffice could not make a PDF of %s."), odtPath);
        return false;
    }
    return true;
}

// Sets up what the pages have in common: an outer sizer that gives the margin, and inside it
// m_sizer, to which the derived constructors add their controls.
qbPrintOnDemandPage::qbPrintOnDemandPage(wxWizard* parent)
{
    // Lets validation and data transfer reach controls nested inside child windows too.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    // No neighbours yet: CreateControls chains the pages once all of them exist.
    wxWizardPageSimple::Create(parent, nullptr, nullptr, wxNullBitmap);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    m_sizer = new wxBoxSizer(wxVERTICAL);
    outer->Add(m_sizer, 1, wxGROW | wxALL, ConvertDialogToPixels(wxSize(3, 0)).x);
}

wxStaticText* qbPrintOnDemandPage::AddHeading(const wxString& text)
{
    auto* heading = new wxStaticText(this, wxID_STATIC, text);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    heading->SetFont(font);
    m_sizer->Add(heading, 0, wxALL, ConvertDialogToPixels(wxSize(3, 0)).x);
    return heading;
}

// Wraps at 220 dialog units, a width that grows with the font. Wrapping puts line breaks into the
// label, so a text set later has to be wrapped again, as CompileBook does.
wxStaticText* qbPrintOnDemandPage::AddText(const wxString& text)
{
    auto* label = new wxStaticText(this, wxID_STATIC, text);
    label->Wrap(ConvertDialogToPixels(wxSize(220, 0)).x);
    m_sizer->Add(label, 0, wxALL, ConvertDialogToPixels(wxSize(3, 0)).x);
    return label;
}

// Fetches the settings from the wizard at each call, so no page holds a copy that could fall
// behind. It needs a live wizard.
qbPrintOnDemandSettings& qbPrintOnDemandPage::Settings() const
{
    return qbPrintOnDemandWizard::GetWizard()->GetSettings();
}

// Can be null, as a wizard may be made without a project; callers test it before use.
qbProject* qbPrintOnDemandPage::Project() const
{
    return qbPrintOnDemandWizard::GetWizard()->GetProject();
}

// Introduction.

qbPrintOnDemandInitialPage::qbPrintOnDemandInitialPage(wxWizard* parent) : qbPrintOnDemandPage(parent)
{
    AddHeading(_("Welcome to the Print on Demand wizard"));
    AddText(_("This wizard prepares your book for printing: it chooses an OpenDocument configuration, sets "
              "the page size and margins, sets up page styles with headers and footers, and compiles a book "
              "ready for print."));
    AddText(_("Check that your book has a table of contents page if it needs one, and that chapter headings "
              "use a heading style with outline level 1, so that headers can show the chapter title."));
    AddText(_("Click Next to continue."));
}

// Loads once in the life of the page. It is shown again when the user goes back to it, and a
// second load would throw away what was edited on later pages.
bool qbPrintOnDemandInitialPage::TransferDataToWindow()
{
    if (!m_loaded && Project()) {
        Settings().LoadFromProject(*Project());
        m_loaded = true;
    }
    return true;
}

// Configuration.

qbPrintOnDemandConfigurationPage::qbPrintOnDemandConfigurationPage(wxWizard* parent) : qbPrintOnDemandPage(parent)
{
    AddHeading(_("Configuration"));
    AddText(_("Choose the OpenDocument configuration that will hold the page size and make the print book, or "
              "click New to create one."));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_sizer->Add(row, 0, wxGROW | wxALL, 0);
    m_configurationCtrl = new wxChoice(this, ID_CONFIGURATION);
    row->Add(m_configurationCtrl, 1, wxALL, ConvertDialogToPixels(wxSize(3, 0)).x);
    auto* add = new wxButton(this, ID_NEW_CONFIGURATION, _("Ne&w..."));
    row->Add(add, 0, wxALL, ConvertDialogToPixels(wxSize(3, 0)).x);
    m_coverCtrl = new wxCheckBox(this, wxID_ANY, _("Include the co&ver page"));
    m_sizer->Add(m_coverCtrl, 0, wxALL, ConvertDialogToPixels(wxSize(3, 0)).x);
    Bind(wxEVT_BUTTON, &qbPrintOnDemandConfigurationPage::OnNew, this, ID_NEW_CONFIGURATION);
}

// Fills the list anew at each showing, as New may have added a name. With no OpenDocument
// configuration nothing is selected, and TransferDataFromWindow then holds the user here.
bool qbPrintOnDemandConfigurationPage::TransferDataToWindow()
{
    if (!Project())
        return true;
    wxArrayString names;
    wxString chosen = Settings().CollectOdtConfigurations(*Project(), names);
    // A choice made on an earlier visit goes before the proposed one, as long as it is still in
    // the list.
    if (!Settings().m_configurationName.empty() && names.Index(Settings().m_configurationName) != wxNOT_FOUND)
        chosen = Settings().m_configurationName;
    m_configurationCtrl->Set(names);
    if (!chosen.empty())
        m_configurationCtrl->SetStringSelection(chosen);
    m_coverCtrl->SetValue(Settings().m_includeCover);
    return true;
}

// Returning false keeps the wizard on this page. The cover choice is taken from the box, while the
// page size and the other options come from the configuration.
bool qbPrintOnDemandConfigurationPage::TransferDataFromWindow()
{
    if (!Project())
        return true;
    const wxString name = m_configurationCtrl->GetStringSelection();
    if (name.empty()) {
        wxMessageBox(_("Please choose an OpenDocument configuration, or click New to create one."), AppName(),
                     wxOK | wxICON_INFORMATION, this);
        return false;
    }
    qbPrintOnDemandSettings& settings = Settings();
    settings.m_includeCover = m_coverCtrl->GetValue();
    // The page size and options are read when the name changes and not at each visit, so returning
    // here with the same configuration keeps what was entered further on. SetDefaults leaves the
    // name empty, so the first choice counts as a change.
    if (name != settings.m_configurationName) {
        settings.m_configurationName = name;
        if (const qbBuildConfiguration* configuration =
                Project()->GetProjectData().m_configurations.FindConfiguration(name)) {
            settings.m_pageSize.ReadFromConfiguration(*configuration);
            settings.m_useWord = configuration->GetBool("Add blank paragraphs for Word");
            settings.m_generateURLs = configuration->GetBool("Generate URLs");
        }
    }
    // Done at once, without waiting for the page styles page, so the project's current
    // configuration follows the choice made here.
    Project()->SetCurrentConfiguration(name);
    return true;
}

// An empty name or one in use is refused before anything changes. Otherwise the configuration goes
// straight into the project, which is marked as modified here and not later with the page styles.
bool qbPrintOnDemandConfigurationPage::AddConfiguration(const wxString& name)
{
    qbBuildConfigurations& configurations = Project()->GetProjectData().m_configurations;
    if (name.empty() || configurations.FindConfiguration(name))
        return false;
    qbBuildConfiguration configuration(name, _("Print book (OpenDocument)."));
    if (const qbBuildConfiguration* current = Project()->GetCurrentConfiguration()) {
        // Starts from the current configuration so that its other options carry over. Name and
        // description follow the assignment, which would otherwise overwrite them.
        configuration = *current;
        configuration.SetName(name);
        configuration.SetDescription(_("Print book (OpenDocument)."));
    }
    // First everything off, then odt on: a copy of a configuration that made other formats as well
    // ends up making OpenDocument alone. It is also what brings the new one into the list on this
    // page.
    configuration.SetAllFormatsEnabled(false);
    configuration.SetFormatEnabled("odt", true);
    configurations.AddConfiguration(configuration);
    Project()->SetModified(true);
    return true;
}

void qbPrintOnDemandConfigurationPage::OnNew(wxCommandEvent&)
{
    // Cancel and an empty entry both come back as an empty string, and both end here without a
    // message.
    const wxString name = wxGetTextFromUser(_("Name:"), _("New Configuration"), _("Print on Demand"), this);
    if (name.empty())
        return;
    if (!AddConfiguration(name)) {
        wxMessageBox(_("Sorry, this name has already been used."), AppName(), wxOK | wxICON_INFORMATION, this);
        return;
    }
    // The list is refilled first so that it holds the new name. The refill selects the earlier or
    // proposed choice, so the new name has to be selected after it.
    TransferDataToWindow();
    m_configurationCtrl->SetStringSelection(name);
}

// Page size.

qbPrintOnDemandPageSizePage::qbPrintOnDemandPageSizePage(wxWizard* parent) : qbPrintOnDemandPage(parent)
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    AddHeading(_("Page size"));
    AddText(_("Choose the trim size your printer offers, or enter your own, and the margins. Mirrored margins "
              "put the inside margin next to the spine on both left and right pages."));
    // Four columns hold two pairs of label and control. The eight pairs below make four rows, and
    // the order of the calls is the order on the page.
    auto* grid = new wxFlexGridSizer(0, 4, 0, 0);
    m_sizer->Add(grid, 0, wxALL, 0);
    auto label = [&](const wxString& text) {
        grid->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    };
    // Label and control take neighbouring cells, so the label has to be added first.
    auto field = [&](const wxString& text) {
        label(text);
        auto* control = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition,
                                       wxSize(ConvertDialogToPixels(wxSize(40, 0)).x, -1));
        grid->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        return control;
    };
    wxArrayString trims;
    // Row 0 stands for a size that is not in the table.
    trims.Add(_("(custom)"));
    for (const qbTrimSize& size : GetTrimSizes())
        trims.Add(size.name);
    label(_("&Trim size:"));
    m_trimSizeCtrl = new wxChoice(this, ID_TRIM_SIZE, wxDefaultPosition, wxDefaultSize, trims);
    grid->Add(m_trimSizeCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    label(_("&Units:"));
    const wxString units[] = {"in", "cm"};
    m_unitsCtrl = new wxChoice(this, ID_UNITS, wxDefaultPosition, wxDefaultSize, 2, units);
    m_unitsCtrl->SetSelection(0);
    // Names the units the fields are written in, and has to agree with the selection above from
    // the start, because OnUnits reads the fields by it.
    m_shownUnits = "in";
    grid->Add(m_unitsCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_widthCtrl = field(_("&Width:"));
    m_heightCtrl = field(_("&Height:"));
    m_insideCtrl = field(_("&Inside margin (cm):"));
    m_outsideCtrl = field(_("&Outside margin (cm):"));
    m_topCtrl = field(_("To&p margin (cm):"));
    m_bottomCtrl = field(_("Botto&m margin (cm):"));
    m_mirrorCtrl = new wxCheckBox(this, wxID_ANY, _("Mi&rror margins"));
    m_sizer->Add(m_mirrorCtrl, 0, wxALL, border);
    auto* import = new wxButton(this, ID_IMPORT, _("Import Page St&yles..."));
    m_sizer->Add(import, 0, wxALL, border);
    Bind(wxEVT_CHOICE, &qbPrintOnDemandPageSizePage::OnTrimSize, this, ID_TRIM_SIZE);
    Bind(wxEVT_CHOICE, &qbPrintOnDemandPageSizePage::OnUnits, this, ID_UNITS);
    Bind(wxEVT_BUTTON, &qbPrintOnDemandPageSizePage::OnImport, this, ID_IMPORT);
}

// Width and height are shown in the chosen units, the margins in centimetres as their labels say.
// Left and right margins of the settings appear as inside and outside.
bool qbPrintOnDemandPageSizePage::TransferDataToWindow()
{
    const qbPageSizeSettings& size = Settings().m_pageSize;
    m_shownUnits = m_unitsCtrl->GetStringSelection();
    m_widthCtrl->ChangeValue(ShowDimension(size.m_width, m_shownUnits));
    m_heightCtrl->ChangeValue(ShowDimension(size.m_height, m_shownUnits));
    m_insideCtrl->ChangeValue(ShowDimension(size.m_leftMargin, "cm"));
    m_outsideCtrl->ChangeValue(ShowDimension(size.m_rightMargin, "cm"));
    m_topCtrl->ChangeValue(ShowDimension(size.m_topMargin, "cm"));
    m_bottomCtrl->ChangeValue(ShowDimension(size.m_bottomMargin, "cm"));
    m_mirrorCtrl->SetValue(size.m_mirrorMargins);
    // Stays 0, "(custom)", unless a table entry matches both sides. Entries go through the same
    // conversion as typed text, so stored values are compared and not fractions of an inch. A 6 x
    // 9 in page matches entry 3 and selects row 4.
    int trim = 0;
    for (size_t i = 0; i < GetTrimSizes().size(); ++i) {
        wxTextAttrDimension width, height;
        StringToDimension(wxString::Format("%g", GetTrimSizes()[i].width), "in", width);
        StringToDimension(wxString::Format("%g", GetTrimSizes()[i].height), "in", height);
        if (width.GetValue() == size.m_width.GetValue() && height.GetValue() == size.m_height.GetValue())
            trim = static_cast<int>(i) + 1;
    }
    m_trimSizeCtrl->SetSelection(trim);
    return true;
}

// Width and height are required and must be above zero, or the user stays on the page. The margins
// are taken as they are read, without such a test.
bool qbPrintOnDemandPageSizePage::TransferDataFromWindow()
{
    qbPageSizeSettings& size = Settings().m_pageSize;
    const wxString units = m_unitsCtrl->GetStringSelection();
    StringToDimension(m_widthCtrl->GetValue(), units, size.m_width);
    StringToDimension(m_heightCtrl->GetValue(), units, size.m_height);
    if (!size.m_width.IsValid() || !size.m_height.IsValid() || size.m_width.GetValue() <= 0 ||
        size.m_height.GetValue() <= 0) {
        wxMessageBox(_("Please enter the page width and height."), AppName(), wxOK | wxICON_INFORMATION, this);
        return false;
    }
    StringToDimension(m_insideCtrl->GetValue(), "cm", size.m_leftMargin);
    StringToDimension(m_outsideCtrl->GetValue(), "cm", size.m_rightMargin);
    StringToDimension(m_topCtrl->GetValue(), "cm", size.m_topMargin);
    StringToDimension(m_bottomCtrl->GetValue(), "cm", size.m_bottomMargin);
    size.m_mirrorMargins = m_mirrorCtrl->GetValue();
    // A trim size is the printer's custom size: no office paper name goes with it.
    size.m_paperName = "(custom)";
    // Leaving the page counts as choosing a size, even when nothing on it was changed.
    size.m_enabled = true;
    return true;
}

// Changes the two fields alone; the settings follow when the page is left. Row 0 gives index -1
// and leaves a typed size standing. Row 4 gives 6 x 9 in, or 15.24 x 22.86 when centimetres are
// chosen.
void qbPrintOnDemandPageSizePage::OnTrimSize(wxCommandEvent& event)
{
    const int index = event.GetSelection() - 1;
    if (index < 0 || index >= static_cast<int>(GetTrimSizes().size()))
        return;
    const qbTrimSize& trim = GetTrimSizes()[index];
    wxTextAttrDimension width, height;
    // The table's numbers become text first, because the conversion reads strings; %g writes 5.25
    // as it is and 6.0 as 6.
    StringToDimension(wxString::Format("%g", trim.width), "in", width);
    StringToDimension(wxString::Format("%g", trim.height), "in", height);
    m_widthCtrl->ChangeValue(ShowDimension(width, m_unitsCtrl->GetStringSelection()));
    m_heightCtrl->ChangeValue(ShowDimension(height, m_unitsCtrl->GetStringSelection()));
}

// The choice already shows the new units when this runs, so the fields are read by m_shownUnits,
// which still names the old ones. Going from in to cm, 6 becomes 15.24. The margins stay in
// centimetres.
void qbPrintOnDemandPageSizePage::OnUnits(wxCommandEvent&)
{
    const wxString units = m_unitsCtrl->GetStringSelection();
    for (wxTextCtrl* field : {m_widthCtrl, m_heightCtrl}) {
        wxTextAttrDimension dimension;
        StringToDimension(field->GetValue(), m_shownUnits, dimension);
        field->ChangeValue(ShowDimension(dimension, units));
    }
    // Changed after the loop, since both fields need the old units to be read.
    m_shownUnits = units;
}

// Reads into local variables first, so a file that cannot be read or is damaged leaves the
// settings as they were.
bool qbPrintOnDemandPageSizePage::ImportPageStyles(const wxString& path)
{
    wxRichTextMasterPageStyleList styles;
    qbPageSizeSettings size;
    bool damaged = false;
    if (!ReadPageStylesFile(styles, size, path, &damaged) || damaged) {
        wxMessageBox(wxString::Format(_("Sorry, could not read the page styles in %s."), path), AppName(),
                     wxOK | wxICON_EXCLAMATION, this);
        return false;
    }
    // A file without an enabled page size keeps the present one. Otherwise the fields are refilled
    // straight away: leaving the page reads the size back from them, and old text would undo the
    // import.
    if (size.m_enabled) {
        Settings().m_pageSize = size;
        TransferDataToWindow();
    }
    // Kept apart from the working list until the layout choice page is left with the imported
    // styles picked. The flag below makes that page offer them first, and an import that held no
    // styles clears it.
    Settings().m_importedPageStyles = styles;
    Settings().m_useImportedStyles = !styles.empty();
    return true;
}

void qbPrintOnDemandPageSizePage::OnImport(wxCommandEvent&)
{
    wxFileDialog dialog(this, _("Import Page Styles"), wxString(), wxString(), kPageStyleFileWildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        ImportPageStyles(dialog.GetPath());
}

// Page layout choice.

qbPrintOnDemandLayoutChoicePage::qbPrintOnDemandLayoutChoicePage(wxWizard* parent) : qbPrintOnDemandPage(parent)
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    AddHeading(_("Page layout"));
    AddText(_("Page styles give the title page, the contents and the chapters their headers, footers and page "
              "numbers. Chapters start on a right-hand page."));
    // wxRB_GROUP on this button opens the group and the two made after it join it, so one of the
    // three is set at a time. Another radio button put between them would join as well.
    m_existingCtrl = new wxRadioButton(this, 10027, _("Use &existing page styles"), wxDefaultPosition,
                                       wxDefaultSize, wxRB_GROUP);
    m_importedCtrl = new wxRadioButton(this, 10028, _("Use &imported page styles"));
    m_guessCtrl = new wxRadioButton(this, 10029, _("Create page &styles and assign them to sections"));
    for (wxWindow* radio : {static_cast<wxWindow*>(m_existingCtrl), static_cast<wxWindow*>(m_importedCtrl),
                            static_cast<wxWindow*>(m_guessCtrl)})
        m_sizer->Add(radio, 0, wxALL, border);
}

// A set without styles cannot be picked. The preselection tries the imported styles, then the
// existing ones, then creating new ones.
bool qbPrintOnDemandLayoutChoicePage::TransferDataToWindow()
{
    const qbPrintOnDemandSettings& settings = Settings();
    // Having styles is not enough: LoadFromProject must also have found a section that uses one. A
    // project whose styles no section uses starts out with creating and assigning.
    const bool haveExisting = settings.m_useExistingStyles && !settings.m_pageStyles.empty();
    m_existingCtrl->Enable(!settings.m_pageStyles.empty());
    m_importedCtrl->Enable(!settings.m_importedPageStyles.empty());
    if (settings.m_useImportedStyles && !settings.m_importedPageStyles.empty())
        m_importedCtrl->SetValue(true);
    else if (haveExisting)
        m_existingCtrl->SetValue(true);
    else
        m_guessCtrl->SetValue(true);
    return true;
}

// Keeping the existing styles leaves both styles and sections alone. The other two choices change
// the working list first and assign sections afterwards, because the assignment skips styles the
// list lacks.
bool qbPrintOnDemandLayoutChoicePage::TransferDataFromWindow()
{
    qbPrintOnDemandSettings& settings = Settings();
    if (m_existingCtrl->GetValue() && !settings.m_pageStyles.empty())
        return true;
    // Importing replaces the whole working list, while creating adds the standard styles that are
    // missing and keeps the rest.
    if (m_importedCtrl->GetValue() && !settings.m_importedPageStyles.empty())
        settings.m_pageStyles = settings.m_importedPageStyles;
    else
        settings.AddDefaultPageStyles(false);
    // This clears the section layouts set so far. Imported styles are assigned where they bear the
    // names that GuessSectionPageStyles asks for.
    if (Project())
        settings.GuessSectionPageStyles(*Project());
    // Coming back and leaving again changes nothing more.
    settings.m_useExistingStyles = true;
    settings.m_useImportedStyles = false;
    return true;
}

// Page styles.

qbPrintOnDemandPageStylesPage::qbPrintOnDemandPageStylesPage(wxWizard* parent) : qbPrintOnDemandPage(parent)
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    AddHeading(_("Page styles"));
    AddText(_("Edit a page style to change its size, margins, header or footer. The styles are saved in the "
              "project when you click Next."));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_sizer->Add(row, 1, wxGROW);
    m_stylesCtrl = new wxListBox(this, ID_STYLES, wxDefaultPosition, ConvertDialogToPixels(wxSize(140, 50)));
    row->Add(m_stylesCtrl, 1, wxGROW | wxALL, border);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    row->Add(buttons, 0, wxALL, 0);
    buttons->Add(new wxButton(this, ID_EDIT, _("&Edit...")), 0, wxGROW | wxALL, border);
    buttons->Add(new wxButton(this, ID_ADD, _("&Add...")), 0, wxGROW | wxALL, border);
    buttons->Add(new wxButton(this, ID_DELETE, _("&Delete")), 0, wxGROW | wxALL, border);
    // One line that keeps its size: the page is laid out before the sections are known.
    m_sectionsText = new wxStaticText(this, wxID_STATIC, wxString(), wxDefaultPosition, wxDefaultSize,
                                      wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE);
    m_sizer->Add(m_sectionsText, 0, wxGROW | wxALL, border);

    // Each section's own page style: the list, and the chosen section's settings beside it.
    m_sizer->Add(new wxStaticText(this, wxID_STATIC, _("&Sections:")), 0, wxLEFT | wxRIGHT, border);
    auto* sectionRow = new wxBoxSizer(wxHORIZONTAL);
    m_sizer->Add(sectionRow, 1, wxGROW);
    m_sectionsCtrl = new wxListBox(this, ID_SECTIONS, wxDefaultPosition, ConvertDialogToPixels(wxSize(100, 50)));
    m_sectionsCtrl->SetHelpText(_("The sections in your project."));
    sectionRow->Add(m_sectionsCtrl, 1, wxGROW | wxALL, border);
    auto* sectionSettings = new wxBoxSizer(wxVERTICAL);
    sectionRow->Add(sectionSettings, 1, wxGROW | wxALL, border);
    m_sectionEnabledCtrl = new wxCheckBox(this, ID_SECTION_ENABLED, _("Enable page st&yle for this section"));
    m_sectionEnabledCtrl->SetHelpText(_("Check to assign a page style to this section."));
    sectionSettings->Add(m_sectionEnabledCtrl, 0, wxBOTTOM, border);
    auto* firstRow = new wxBoxSizer(wxHORIZONTAL);
    firstRow->Add(new wxStaticText(this, wxID_STATIC, _("&First page:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, border);
    m_firstPageCtrl = new wxChoice(this, ID_FIRST_PAGE);
    m_firstPageCtrl->SetHelpText(_("The style for first or all pages."));
    firstRow->Add(m_firstPageCtrl, 1, wxALIGN_CENTER_VERTICAL);
    sectionSettings->Add(firstRow, 0, wxGROW | wxBOTTOM, border);
    auto* numberRow = new wxBoxSizer(wxHORIZONTAL);
    m_startNumberCheck = new wxCheckBox(this, ID_START_NUMBER_CHECK, _("S&tart number:"));
    m_startNumberCheck->SetHelpText(_("Check to specify a start number for this section."));
    numberRow->Add(m_startNumberCheck, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, border);
    // The toolkit's own width: a squeezed spin control makes it complain.
    m_startNumberCtrl =
        new wxSpinCtrl(this, ID_START_NUMBER, "1", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 10000, 1);
    m_startNumberCtrl->SetHelpText(_("The optional page start number."));
    numberRow->Add(m_startNumberCtrl, 0, wxALIGN_CENTER_VERTICAL);
    sectionSettings->Add(numberRow, 0, wxBOTTOM, border);
    m_repeatCtrl = new wxCheckBox(this, ID_REPEAT, _("&Repeat style for following sections"));
    m_repeatCtrl->SetHelpText(_("Check to repeat the style until the next style is set."));
    sectionSettings->Add(m_repeatCtrl, 0);
    // The tooltips are taken from the help texts, so those have to be set before this loop.
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_sectionsCtrl, m_sectionEnabledCtrl, m_firstPageCtrl,
                                                              m_startNumberCheck, m_startNumberCtrl, m_repeatCtrl})
        control->SetToolTip(control->GetHelpText());
    // Goes through ShowSection, which also saves the section shown until now.
    Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) { ShowSection(event.GetSelection()); }, ID_SECTIONS);
    Bind(wxEVT_UPDATE_UI, &qbPrintOnDemandPageStylesPage::OnUpdateSectionControl, this, ID_SECTION_ENABLED);
    Bind(wxEVT_UPDATE_UI, &qbPrintOnDemandPageStylesPage::OnUpdateSectionControl, this, ID_FIRST_PAGE);
    // This binds a range of ids, from the check box to the spin control, so the two have to keep
    // this order with no other control's id in between.
    Bind(wxEVT_UPDATE_UI, &qbPrintOnDemandPageStylesPage::OnUpdateSectionControl, this, ID_START_NUMBER_CHECK,
         ID_START_NUMBER);
    Bind(wxEVT_UPDATE_UI, &qbPrintOnDemandPageStylesPage::OnUpdateSectionControl, this, ID_REPEAT);

    Bind(wxEVT_BUTTON, &qbPrintOnDemandPageStylesPage::OnEdit, this, ID_EDIT);
    Bind(wxEVT_LISTBOX_DCLICK, &qbPrintOnDemandPageStylesPage::OnEdit, this, ID_STYLES);
    Bind(wxEVT_BUTTON, &qbPrintOnDemandPageStylesPage::OnAdd, this, ID_ADD);
    Bind(wxEVT_BUTTON, &qbPrintOnDemandPageStylesPage::OnDelete, this, ID_DELETE);
}

// Rebuilds the list box and the line of section assignments from the settings. To be called after
// each change to the working styles.
void qbPrintOnDemandPageStylesPage::ShowStyles()
{
    // Read before Clear, which drops the selection.
    const int selection = m_stylesCtrl->GetSelection();
    m_stylesCtrl->Clear();
    for (const auto& style : Settings().m_pageStyles)
        m_stylesCtrl->Append(style->m_name);
    if (m_stylesCtrl->GetCount() > 0)
        m_stylesCtrl->SetSelection(selection >= 0 && selection < static_cast<int>(m_stylesCtrl->GetCount())
                                       ? selection
                                       : 0);
    wxString sections;
    const qbPrintOnDemandSettings& settings = Settings();
    // Titles and layouts share their index. The line reads like "Title: Title Page; One: Chapter
    // First Page" and leaves out sections without an enabled layout.
    for (size_t i = 0; i < settings.m_currentLayouts.size(); ++i)
        if (settings.m_currentLayouts[i].m_enabled)
            sections << (sections.empty() ? "" : "; ") << settings.m_sectionTitles[i] << ": "
                     << settings.m_currentLayouts[i].m_pageStyleName;
    m_sectionsText->SetLabel(sections.empty() ? wxString(_("No section starts a page style.")) : sections);
}

// Runs each time the page is shown, as the layout choice page may have changed both the styles and
// the section layouts since.
bool qbPrintOnDemandPageStylesPage::TransferDataToWindow()
{
    ShowStyles();
    m_sectionsCtrl->Set(Settings().m_sectionTitles);
    // ShowSection begins by storing the controls into the section last shown. They still hold
    // values from an earlier visit here, which would overwrite freshly guessed layouts, so no
    // section may count as shown.
    m_currentSection = -1;
    ShowSection(Settings().m_sectionTitles.IsEmpty() ? -1 : 0);
    return true;
}

// Edits to the section on show live in the controls alone, so they have to be stored before the
// settings are written to the project.
bool qbPrintOnDemandPageStylesPage::TransferDataFromWindow()
{
    StoreSection();
    ApplyToProject();
    return true;
}

// Copies the controls into the layout of the section on show and does nothing when there is none.
// Because it runs before each switch of section and on leaving the page, edits need no button to
// confirm them.
void qbPrintOnDemandPageStylesPage::StoreSection()
{
    std::vector<qbSectionPageLayout>& layouts = Settings().m_currentLayouts;
    if (m_currentSection < 0 || m_currentSection >= static_cast<int>(layouts.size()))
        return;
    qbSectionPageLayout& layout = layouts[static_cast<size_t>(m_currentSection)];
    layout.m_enabled = m_sectionEnabledCtrl->GetValue();
    // A style the list does not show (none chosen) leaves the section's name as it was.
    if (m_firstPageCtrl->GetSelection() != wxNOT_FOUND)
        layout.m_pageStyleName = m_firstPageCtrl->GetStringSelection();
    layout.m_usePageStartNumber = m_startNumberCheck->GetValue();
    layout.m_pageStartNumber = m_startNumberCtrl->GetValue();
    layout.m_repeatPageStyle = m_repeatCtrl->GetValue();
}

// Saves the section shown so far, then fills the controls for the given one. An index outside the
// layouts, such as -1, shows none. OnAdd and OnDelete call it with the current index to bring the
// list of styles for the first page up to date.
void qbPrintOnDemandPageStylesPage::ShowSection(int index)
{
    StoreSection();
    const std::vector<qbSectionPageLayout>& layouts = Settings().m_currentLayouts;
    m_currentSection = index >= 0 && index < static_cast<int>(layouts.size()) ? index : -1;
    // Emptied after StoreSection has read the selection from it; the other way round the user's
    // choice would be lost.
    m_firstPageCtrl->Clear();
    for (const auto& style : Settings().m_pageStyles)
        m_firstPageCtrl->Append(style->m_name);
    // Without a section the controls get neutral values, and OnUpdateSectionControl greys them
    // out.
    if (m_currentSection < 0) {
        m_sectionEnabledCtrl->SetValue(false);
        m_startNumberCheck->SetValue(false);
        m_startNumberCtrl->SetValue(1);
        m_repeatCtrl->SetValue(false);
        return;
    }
    // Selecting from code sends no list box event, so this does not lead back into ShowSection.
    m_sectionsCtrl->SetSelection(m_currentSection);
    const qbSectionPageLayout& layout = layouts[static_cast<size_t>(m_currentSection)];
    m_sectionEnabledCtrl->SetValue(layout.m_enabled);
    // The search minds upper and lower case. A name the list does not hold gives wxNOT_FOUND and a
    // blank choice, and StoreSection then leaves the section's name alone.
    m_firstPageCtrl->SetSelection(m_firstPageCtrl->FindString(layout.m_pageStyleName, true));
    m_startNumberCheck->SetValue(layout.m_usePageStartNumber);
    m_startNumberCtrl->SetValue(layout.m_pageStartNumber);
    m_repeatCtrl->SetValue(layout.m_repeatPageStyle);
}

// wxWidgets asks for this again and again, so no handler has to switch controls by hand. The
// enable box needs a section, the start number needs that box and its own check box ticked, and
// the rest need the enable box.
void qbPrintOnDemandPageStylesPage::OnUpdateSectionControl(wxUpdateUIEvent& event)
{
    const bool section = m_currentSection >= 0;
    const bool enabled = section && m_sectionEnabledCtrl->GetValue();
    if (event.GetId() == ID_SECTION_ENABLED)
        event.Enable(section);
    else if (event.GetId() == ID_START_NUMBER)
        event.Enable(enabled && m_startNumberCheck->GetValue());
    else
        event.Enable(enabled);
}

// Writes everything the earlier pages gathered and marks the project once at the end, when styles,
// configuration or layout mode changed. Without a project it does nothing.
void qbPrintOnDemandPageStylesPage::ApplyToProject()
{
    qbProject* project = Project();
    if (!project)
        return;
    qbPrintOnDemandSettings& settings = Settings();
    // Compared before the next call copies the styles over and wipes out the difference.
    bool changed = settings.PageStylesDiffer(*project);
    settings.ApplyPageStyles(*project);
    settings.ApplySectionLayouts(*project);
    // The call stands to the left of the "or" on purpose: on the right it would be skipped
    // whenever the styles had already changed, and the configuration would not be written.
    changed = settings.ApplyToConfiguration(*project) || changed;
    // Sections choose their page styles themselves.
    if (project->GetProjectData().m_pageLayoutSettings.m_layoutMode != 1) {
        project->GetProjectData().m_pageLayoutSettings.m_layoutMode = 1;
        changed = true;
    }
    if (changed)
        project->SetModified(true);
}

// The dialog works on a copy, so Cancel leaves the settings alone. OK puts the copy back in the
// same place in the list; the project gets it when the page is left.
void qbPrintOnDemandPageStylesPage::OnEdit(wxCommandEvent&)
{
    const int selection = m_stylesCtrl->GetSelection();
    wxRichTextMasterPageStyleList& styles = Settings().m_pageStyles;
    if (selection < 0 || selection >= static_cast<int>(styles.size()))
        return;
    wxRichTextPageLayoutDialog dialog;
    dialog.m_pageStyle = *styles[selection];
    dialog.m_readOnly = Project() && Project()->IsReadOnly();
    dialog.Create(this);
    if (Project())
        dialog.SetStyleSheet(Project()->GetCurrentStyleSheet());
    if (dialog.ShowModal() == wxID_OK) {
        *styles[selection] = dialog.m_pageStyle;
        ShowStyles();
    }
}

// Sections and follow-on styles refer to a style by its name, so a name already in the list is
// refused. The new style has just a name and otherwise the defaults; Edit fills it in.
void qbPrintOnDemandPageStylesPage::OnAdd(wxCommandEvent&)
{
    const wxString name = wxGetTextFromUser(_("Name:"), _("Add Page Style"), wxString(), this);
    if (name.empty())
        return;
    if (Settings().m_pageStyles.Find(name)) {
        wxMessageBox(_("Sorry, this name has already been used."), AppName(), wxOK | wxICON_INFORMATION, this);
        return;
    }
    wxRichTextMasterPageStyle style;
    style.m_name = name;
    Settings().m_pageStyles.Add(style);
    ShowStyles();
    // ShowStyles keeps the old selection, so the new style in the last row is selected after it.
    m_stylesCtrl->SetSelection(static_cast<int>(m_stylesCtrl->GetCount()) - 1);
    // Puts the new style on offer for the section on show, whose edits are stored on the way.
    ShowSection(m_currentSection);
}

// Removes the style from the working list; the project's own list follows when the page is left.
void qbPrintOnDemandPageStylesPage::OnDelete(wxCommandEvent&)
{
    const int selection = m_stylesCtrl->GetSelection();
    wxRichTextMasterPageStyleList& styles = Settings().m_pageStyles;
    if (selection < 0 || selection >= static_cast<int>(styles.size()))
        return;
    if (wxMessageBox(wxString::Format(_("Are you sure you want to delete %s?"), styles[selection]->m_name),
                     AppName(), wxYES_NO | wxICON_QUESTION, this) == wxNO)
        return;
    styles.erase(styles.begin() + selection);
    ShowStyles();
    // Stores the shown section while the choice still lists the deleted style, then refills the
    // choice without it. If the section used that style, the choice comes up blank.
    ShowSection(m_currentSection);
}

// Outline.

qbPrintOnDemandOutlinePage::qbPrintOnDemandOutlinePage(wxWizard* parent) : qbPrintOnDemandPage(parent)
{
    // This page has text alone and changes no settings. Its advice matches the chapter field that
    // SetHeaderFooterContent puts into headers, which asks for outline level 1.
    AddHeading(_("Document outline"));
    AddText(_("Running headers show the title of the chapter, taken from the nearest heading with outline "
              "level 1. Give your chapter heading style outline level 1 in the style editor if headers "
              "show no title."));
}

// Compile.

qbPrintOnDemandCompilePage::qbPrintOnDemandCompilePage(wxWizard* parent) : qbPrintOnDemandPage(parent)
{
    AddHeading(_("Compile"));
    AddText(_("Click Compile to make the OpenDocument book beside your project and, when LibreOffice is "
              "installed, its PDF for the printer."));
    m_sizer->Add(new wxButton(this, ID_COMPILE, _("Co&mpile")), 0, wxALL, ConvertDialogToPixels(wxSize(3, 0)).x);
    // Empty until CompileBook reports its outcome here.
    m_statusText = AddText(wxString());
    Bind(wxEVT_BUTTON, &qbPrintOnDemandCompilePage::OnCompile, this, ID_COMPILE);
}

// Builds the book with the configuration named in the settings, then tries for a PDF beside it.
// The answer speaks for the book: it is true even when no PDF could be made, and the reason is
// then shown below the book's path.
bool qbPrintOnDemandCompilePage::CompileBook()
{
    qbProject* project = Project();
    if (!project)
        return false;
    qbBuildConfiguration* configuration =
        project->GetProjectData().m_configurations.FindConfiguration(Settings().m_configurationName);
    if (!configuration) {
        m_statusText->SetLabel(_("Please choose a configuration first."));
        return false;
    }
    if (!qbBookBuilder(*project).Compile(wxArrayInt(), configuration, nullptr, wxString(), false, this, nullptr)) {
        m_statusText->SetLabel(_("Sorry, the book could not be compiled."));
        return false;
    }
    // The project gives the path for this configuration and format, and the PDF step reads the
    // file from there.
    m_bookPath = project->GetBookFilePath(configuration, "odt");
    wxString message;
    wxString status = wxString::Format(_("The book was written to %s."), m_bookPath);
    if (ConvertBookToPDF(m_bookPath, m_pdfPath, message))
        status << "\n" << wxString::Format(_("The PDF was written to %s."), m_pdfPath);
    else
        status << "\n" << message;
    m_statusText->SetLabel(status);
    // The new label has no line breaks yet, so it is wrapped again, and Layout then gives it the
    // height it needs.
    m_statusText->Wrap(ConvertDialogToPixels(wxSize(220, 0)).x);
    Layout();
    return true;
}

void qbPrintOnDemandCompilePage::OnCompile(wxCommandEvent&)
{
    // The answer is not needed, as the status text already tells the user how it went.
    CompileBook();
}

// The wizard.

qbPrintOnDemandWizard::qbPrintOnDemandWizard(wxWindow* parent, qbProject* project, wxWindowID id,
                                             const wxPoint& pos)
{
    // Init comes before the project is stored, since it sets that pointer to null. Create comes
    // last, because it builds the pages, which look for the wizard.
    Init();
    m_project = project;
    Create(parent, id, pos);
}

qbPrintOnDemandWizard::~qbPrintOnDemandWizard()
{
    // Cleared just when it still points here, so a wizard made later keeps its place.
    if (sm_wizard == this)
        sm_wizard = nullptr;
}

// Gives the pointers a known state, so that Run can tell whether the pages were made.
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
    // Set before CreateControls makes the pages, which reach the settings and the project this
    // way.
    sm_wizard = this;
}

bool qbPrintOnDemandWizard::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos)
{
    // Set before the window is created, as the context help button requires. This call replaces
    // the extra styles a dialog has by default, so the one that keeps events from passing to the
    // parent window is named again.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxScrollingWizard::Create(parent, id, _("Print on Demand"), wxNullBitmap, pos,
                              wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    CreateControls();
    return true;
}

// The wizard is the parent of the pages, so wxWidgets deletes them with it and nothing here has to
// free them.
void qbPrintOnDemandWizard::CreateControls()
{
    m_initialPage = new qbPrintOnDemandInitialPage(this);
    m_configurationPage = new qbPrintOnDemandConfigurationPage(this);
    m_pageSizePage = new qbPrintOnDemandPageSizePage(this);
    m_layoutChoicePage = new qbPrintOnDemandLayoutChoicePage(this);
    m_pageStylesPage = new qbPrintOnDemandPageStylesPage(this);
    m_outlinePage = new qbPrintOnDemandOutlinePage(this);
    m_compilePage = new qbPrintOnDemandCompilePage(this);
    // The order here is the order in which the user meets the pages. The page styles page has to
    // stay before the compile page, as it writes what the build reads.
    wxWizardPageSimple* pages[] = {m_initialPage,    m_configurationPage, m_pageSizePage, m_layoutChoicePage,
                                   m_pageStylesPage, m_outlinePage,       m_compilePage};
    // With each page in this sizer, the wizard can make itself large enough for the biggest of
    // them.
    for (wxWizardPageSimple* page : pages)
        GetPageAreaSizer()->Add(page);
    // Chain sets the next page and the previous one together, so Back works too. Seven pages give
    // six links, and the loop stops one short of the end.
    for (size_t i = 0; i + 1 < WXSIZEOF(pages); ++i)
        wxWizardPageSimple::Chain(pages[i], pages[i + 1]);
}

// True when the user finished the wizard, false after Cancel or when there are no pages.
bool qbPrintOnDemandWizard::Run()
{
    return m_initialPage && RunWizard(m_initialPage);
}

// A read-only project is turned away before any window is made. Otherwise the answer is true even
// after Cancel, so it tells that the wizard ran and not that it was finished.
bool RunPrintOnDemandWizard(qbProject& project, wxWindow* parent)
{
    if (project.IsReadOnly())
        return false;
    // Declared before the wizard and so destroyed after it: its scope takes in the configurations
    // added and chosen on the way as well as what the page styles page writes.
    qbProjectUndoHelper undo(&project);
    undo.SetCommandName(_("Edit Project Properties"));
    qbPrintOnDemandWizard wizard(parent, &project);
    wizard.Run();
    return true;
}
