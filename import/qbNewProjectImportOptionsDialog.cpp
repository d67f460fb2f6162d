/*
 * Lets the user set import options and initial ebook formats for a project still being set up in
 * the wizard. The values have two homes: some are program settings, reached through validators or
 * read and written directly, and the others sit in the wizard's data. Create builds the controls,
 * TransferDataToWindow fills them, and TransferDataFromWindow writes both homes back when the
 * dialog is accepted. Both transfers fail without a wizard, while a missing settings object only
 * leaves the program settings out.
 */
#include "import/qbNewProjectImportOptionsDialog.h"

#include "framework/tsProjectManager.h"
#include "import/qbNewProjectWizard.h"
#include "project/qbExportFormats.h"
#include "project/qbProject.h"
#include "richtextutils/wxEncodingEnumeratorModule.h"
#include "richtextutils/wxStyleSheetDatabase.h"
#include "ui/wxConfigValidator.h"

#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/confbase.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <map>

wxIMPLEMENT_CLASS(qbNewProjectImportOptionsDialog, wxDialog);

namespace {

// The check boxes bound to the program's import settings, in the order shown.
struct KeyBox
{
    // Serves as settings key, as window name and as the key of the map from which the rows are
    // laid out, so all three change together.
    const char* key;
    // Handed to the validator as "1" or "0", next to the key.
    bool value;
    // Kept as plain text here and translated only when the box is made, because the table is built
    // before a language need be loaded.
    const char* label;
    const char* help;
};
const KeyBox kKeyBoxes[] = {
    {"Misc/ImportImages", true, "&Import images", "Check to import any images."},
    {"Misc/ImportSVG", true, "Import WMF/SVG images as &drawing objects",
     "Check to create drawing (vector) objects instead of images where relevant. Otherwise only bitmap images will "
     "be created."},
    {"Misc/UseSpecifiedImageSize", true, "R&espect specified image size",
     "Clear to ignore original size and use full or max resolution."},
    {"Misc/ResizeImportedImages", false, "&Resize images to max", "Check to restrict the image size when importing."},
    {"Misc/ImportRemovePageBreaks", true, "Remove any page &breaks", "Remove page breaks."},
    {"Misc/ImportDiscardEmptyParagraphs", false, "Discard &empty paragraphs",
     "Throw away empty paragraphs, for example those used for spacing."},
    {"Misc/ImportCrossReferences", true, "I&mport cross-references",
     "Check to import reference marks and cross-references."},
    {"Misc/StandardiseDirectCharacterFormatting", true, "Remove &direct character formatting from paragraph styles",
     "Check to standardise direct character formatting when importing from ODT."},
    {"Misc/ApplyDefaultsToParagraphStyles", false, "Apply document defaults to &paragraph styles",
     "Check to apply document defaults to individual paragraph styles, instead of leaving them in the style "
     "sheet's defaults."},
};

// The help text, and the tooltip while the user's tooltip setting is on.
void Help(wxWindow* window, const wxString& text)
{
    MakeHelpTextSetter(wxMessageDialogEx::GetUICustomization())(window, text);
}

// The search ignores case, so "body text" selects a listed "Body Text" in the list's own spelling.
// A name that is not listed is put in as typed text, so a style the sheet lacks is still shown and
// is written back unchanged on OK.
void ShowStyle(wxComboBox* box, const wxString& name)
{
    const int found = box->FindString(name, false);
    if (found != wxNOT_FOUND)
        box->SetSelection(found);
    else
        box->SetValue(name);
}

} // namespace

bool qbNewProjectImportOptionsDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title)
{
    // The controls sit on a panel inside a notebook, not directly in the dialog. Recursive
    // validation makes the transfer reach the validators there; without it the boxes bound to
    // settings could be left unread and unsaved.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, wxDefaultPosition, wxDefaultSize,
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER))
        return false;
    CreateControls();
    // Relies on CreateControls having set the sizer; the fitted size also becomes the smallest the
    // user can drag to.
    GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

// A settings object held by the dialog comes before the program's own. The result can be null, so
// callers test it before reading or writing.
wxConfigBase* qbNewProjectImportOptionsDialog::Config() const
{
    if (m_config)
        return m_config;
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetConfig() : nullptr;
}

// The search goes down through the notebook and its pages. A key without a box, or a window of
// another class, gives null.
wxCheckBox* qbNewProjectImportOptionsDialog::GetKeyCtrl(const wxString& key) const
{
    return wxDynamicCast(FindWindow(key), wxCheckBox);
}

void qbNewProjectImportOptionsDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* notebook = new wxNotebook(this, wxID_ANY);
    auto* page = new wxPanel(notebook);
    notebook->AddPage(page, _("Options"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const auto heading = [&](const wxString& text) {
        auto* label = new wxStaticText(page, wxID_ANY, text);
        label->SetFont(label->GetFont().Bold());
        sizer->Add(label, 0, wxALL, 5);
    };
    heading(_("General"));
    wxConfigBase* config = Config();
    // The rows below look boxes up by key. A key missing from the table would silently add a null
    // pointer here and pass it to a sizer, so the spellings must agree exactly.
    std::map<wxString, wxCheckBox*> boxes;
    for (const KeyBox& item : kKeyBoxes) {
        // The name finds the box again, for the rows and for tests.
        auto* box = new wxCheckBox(page, wxID_ANY, wxGetTranslation(item.label), wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, item.key);
        Help(box, wxGetTranslation(item.help));
        // Without settings the box gets no validator: it starts clear and its state is stored
        // nowhere by this route.
        if (config)
            box->SetValidator(wxConfigValidator(config, item.key, item.value ? "1" : "0"));
        boxes[item.key] = box;
    }
    for (const char* key : {"Misc/ImportImages", "Misc/ImportSVG", "Misc/UseSpecifiedImageSize"})
        sizer->Add(boxes[key], 0, wxLEFT | wxRIGHT | wxTOP, 5);
    auto* resizeRow = new wxBoxSizer(wxHORIZONTAL);
    resizeRow->Add(boxes["Misc/ResizeImportedImages"], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    // The range runs from -1 to 10000, and 800 is both the starting value here and the fallback
    // when the setting is read.
    m_imageWidth = new wxSpinCtrl(page, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                  wxSP_ARROW_KEYS, -1, 10000, 800);
    Help(m_imageWidth, _("The maximum imported image width."));
    resizeRow->Add(m_imageWidth, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    resizeRow->Add(new wxStaticText(page, wxID_ANY, _("pixels wide")), 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(resizeRow, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    auto* breaksRow = new wxBoxSizer(wxHORIZONTAL);
    breaksRow->Add(boxes["Misc/ImportRemovePageBreaks"], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    // Kept in a member because this box has a second source: the wizard's import settings, besides
    // its settings key.
    m_discardEmpty = boxes["Misc/ImportDiscardEmptyParagraphs"];
    breaksRow->Add(m_discardEmpty, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(breaksRow, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    auto* tabsRow = new wxBoxSizer(wxHORIZONTAL);
    m_tabs = new wxCheckBox(page, wxID_ANY, _("Convert &tabs to hard spaces"));
    Help(m_tabs, _("Check to convert tabs to non-breaking spaces."));
    tabsRow->Add(m_tabs, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_tabSpaces = new wxSpinCtrl(page, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                                 10, 0);
    Help(m_tabSpaces, _("Choose the number of spaces to use."));
    tabsRow->Add(m_tabSpaces, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(tabsRow, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    for (const char* key : {"Misc/ImportCrossReferences", "Misc/StandardiseDirectCharacterFormatting",
                            "Misc/ApplyDefaultsToParagraphStyles"})
        sizer->Add(boxes[key], 0, wxLEFT | wxRIGHT | wxTOP, 5);

    auto* choices = new wxFlexGridSizer(2, 5, 5);
    choices->Add(new wxStaticText(page, wxID_ANY, _("Import en&coding:")), 0, wxALIGN_CENTER_VERTICAL);
    // The lines follow the encoding module's own order, so a selection is turned into an encoding
    // name, and back, by that module's index functions.
    m_encoding = new wxChoice(page, wxID_ANY, wxDefaultPosition, wxSize(260, -1),
                              wxEncodingEnumeratorModule::GetEncodingDescriptions());
    Help(m_encoding, _("The encoding used when importing text files, and as a fallback when not specified in HTML."));
    choices->Add(m_encoding, 0);
    choices->Add(new wxStaticText(page, wxID_ANY, _("Substitute &fonts:")), 0, wxALIGN_CENTER_VERTICAL);
    // The position in this list is the number stored in the settings: 0 is "Never" and 4 is
    // "Compatibility". New methods belong at the end, or stored choices would change meaning, and
    // the count of 5 here and in the range check has to grow with them.
    const wxString methods[] = {_("Never"), _("Always"), _("If font not found"), _("Minimal"), _("Compatibility")};
    m_fontSubstitution = new wxChoice(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, 5, methods);
    Help(m_fontSubstitution, _("Whether to use the font substitution table from the Strings page."));
    choices->Add(m_fontSubstitution, 0);
    sizer->Add(choices, 0, wxALL, 5);

    heading(_("Style"));
    m_basicCSS = new wxCheckBox(page, wxID_ANY, _("Import basic CSS from &HTML/Epub"));
    Help(m_basicCSS, _("Clear to simplify the document styles."));
    sizer->Add(m_basicCSS, 0, wxLEFT | wxRIGHT, 5);
    sizer->Add(new wxStaticText(page, wxID_ANY, _("Styles to assign (text, Markdown and HTML import only)")), 0,
               wxALL, 5);
    auto* styles = new wxFlexGridSizer(2, 5, 5);
    // Adds a label and an editable box to the two-column grid and returns the box, which is filled
    // with style names further down.
    const auto styleRow = [&](const wxString& label, const wxString& help) {
        styles->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* box = new wxComboBox(page, wxID_ANY, wxString(), wxDefaultPosition, wxSize(220, -1));
        Help(box, help);
        styles->Add(box, 0);
        return box;
    };
    m_firstStyle = styleRow(_("Fir&st paragraphs:"), _("This will be applied to the first paragraph after a heading."));
    m_subsequentStyle = styleRow(_("S&ubsequent paragraphs:"), _("This will be applied to subsequent paragraphs."));
    m_headingStyle = styleRow(_("Section headin&gs:"), _("This will be applied to section headings."));
    sizer->Add(styles, 0, wxALL, 5);
    page->SetSizer(sizer);
    CreateFormatsPage(notebook);

    top->Add(notebook, 1, wxEXPAND | wxALL, 5);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
    SetSizer(top);

    // The styles the new project will have: the style-sheet template's first sheet, else the
    // default styles of a new project.
    wxRichTextStyleSheet sheet;
    wxStyleSheetDatabase templates;
    const wxString path =
        m_wizard ? m_wizard->GetWizardData().m_settings.m_data.m_importSettings.m_styleSheetTemplate : wxString();
    // The tests run from left to right, so the file is loaded only if its extension fits and it
    // exists. An empty path, a failed load or a file without sheets falls through to the default
    // styles.
    if (wxFileName(path).GetExt().Lower() == "stylesheet" && wxFileName::FileExists(path) &&
        templates.LoadFile(path, nullptr) && templates.GetCount() > 0)
        sheet = *templates.GetSheet(0);
    else
        qbProject::CreateDefaultStyleSheet(&sheet, 12);
    // All three boxes offer the same names, with "(none)" first. The list is a set of suggestions,
    // since other text can be typed. Freezing avoids a repaint for each added name.
    for (wxComboBox* box : {m_firstStyle, m_subsequentStyle, m_headingStyle}) {
        box->Freeze();
        box->Append("(none)");
        for (size_t i = 0; i < sheet.GetParagraphStyleCount(); ++i)
            box->Append(sheet.GetParagraphStyle(i)->GetName());
        box->Thaw();
    }
    // Ticking the box while the count is 0 suggests 4 spaces, because a count of 0 is stored as no
    // conversion; a count already chosen is kept. Setting the box from code sends no such event,
    // so TransferDataToWindow enables the count itself.
    m_tabs->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        if (m_tabs->GetValue() && m_tabSpaces->GetValue() == 0)
            m_tabSpaces->SetValue(4);
        m_tabSpaces->Enable(m_tabs->GetValue());
    });
}

// Builds the page with an empty format list; the names and ticks arrive in TransferDataToWindow.
void qbNewProjectImportOptionsDialog::CreateFormatsPage(wxNotebook* notebook)
{
    auto* page = new wxPanel(notebook);
    notebook->AddPage(page, _("Formats"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Bold by markup: a bold font set on the label leaves it sized, and wrapped, for the plain one.
    wxString title = _("Ebook Formats");
    // The ampersand has to be replaced first. In the other order "<" would become "&lt;" and then
    // "&amp;lt;", and the label would show the entity instead of the sign.
    title.Replace("&", "&amp;");
    title.Replace("<", "&lt;");
    auto* heading = new wxStaticText(page, wxID_ANY, wxString());
    heading->SetLabelMarkup("<b>" + title + "</b>");
    sizer->Add(heading, 0, wxALL, 5);
    auto* text = new wxStaticText(
        page, wxID_ANY,
        _("Quobe will configure your project for an initial choice of ebook formats, creating one configuration per "
          "format, but you can add more later.\n\nPlease note that Kindle creation requires you to download the "
          "third-party Kindlegen command-line tool.\n\nIf in doubt, simply leave the selections as they are."));
    // The width is given in dialog units, so the wrapping point follows the font size instead of a
    // fixed number of pixels.
    text->Wrap(page->ConvertDialogToPixels(wxSize(253, -1)).x);
    sizer->Add(text, 0, wxALL, 5);
    sizer->Add(new wxStaticText(page, wxID_ANY, _("&Initial formats:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_formats = new wxCheckListBox(page, wxID_ANY, wxDefaultPosition, wxSize(-1, 150));
    Help(m_formats, _("Check the formats you'd like to use initially."));
    row->Add(m_formats, 1, wxEXPAND | wxRIGHT, 5);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* all = new wxButton(page, wxID_ANY, _("C&heck All"));
    Help(all, _("Click to support all formats."));
    auto* none = new wxButton(page, wxID_ANY, _("C&lear All"));
    Help(none, _("Click to clear all types."));
    buttons->Add(all, 0, wxEXPAND | wxBOTTOM, 5);
    buttons->Add(none, 0, wxEXPAND);
    row->Add(buttons, 0);
    sizer->Add(row, 1, wxEXPAND | wxALL, 5);
    page->SetSizer(sizer);
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TickAllFormats(true); });
    none->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TickAllFormats(false); });
}

// Changes the ticks alone; the wizard's format list is untouched until the dialog is accepted.
void qbNewProjectImportOptionsDialog::TickAllFormats(bool tick)
{
    for (unsigned i = 0; i < m_formats->GetCount(); ++i)
        m_formats->Check(i, tick);
}

bool qbNewProjectImportOptionsDialog::TransferDataToWindow()
{
    // The base class runs first, so the validators have filled their boxes before the wizard's
    // values are laid over them.
    if (!wxDialog::TransferDataToWindow() || !m_wizard)
        return false;
    const qbNewProjectWizardData& data = m_wizard->GetWizardData();
    const qbImportSettings& import = data.m_settings.m_data.m_importSettings;
    if (wxConfigBase* config = Config()) {
        m_imageWidth->SetValue(config->ReadLong("Misc/MaxImportedImageWidth", 800));
        const long method = config->ReadLong("Misc/ImportFontSubstitutionMethod", 2);
        // A stored number outside 0 to 4 falls back to 2, "If font not found"; for example, 7
        // would select no line of the list.
        m_fontSubstitution->SetSelection(method >= 0 && method < 5 ? int(method) : 2);
    }
    m_encoding->SetSelection(wxEncodingEnumeratorModule::GetEncodingIndex(data.m_importEncoding));
    // One number holds both controls: 4 shows a ticked box with 4 spaces, while 0 or less shows a
    // clear box and a disabled count of 0.
    m_tabSpaces->SetValue(import.m_tabsToSpaces > 0 ? import.m_tabsToSpaces : 0);
    m_tabs->SetValue(import.m_tabsToSpaces > 0);
    m_tabSpaces->Enable(m_tabs->GetValue());
    // Replaces what the validator has just loaded from the program settings, so the wizard's value
    // is the one shown. On OK the box goes to both places.
    m_discardEmpty->SetValue(import.m_discardEmptyParagraphs);
    m_basicCSS->SetValue(import.m_parseCSS);
    ShowStyle(m_firstStyle, import.m_firstParagraphStyle);
    ShowStyle(m_subsequentStyle, import.m_subsequentParagraphStyle);
    ShowStyle(m_headingStyle, import.m_chapterHeadingStyle);
    // Emptied first, so that a repeated transfer does not list each format twice.
    m_formats->Clear();
    for (const wxString& name : qbExportFormats::Get().GetNamesWithPresets()) {
        const int line = m_formats->Append(name);
        // The comparison is case-sensitive, so a format is ticked only when the wizard's list
        // spells it exactly as the export formats do.
        m_formats->Check(unsigned(line), data.m_settings.m_initialFormats.Index(name, true) != wxNOT_FOUND);
    }
    return true;
}

bool qbNewProjectImportOptionsDialog::TransferDataFromWindow()
{
    // The validators write the bound boxes to the program settings in the base call. Without a
    // wizard false is returned after that, and the wizard's part is not written.
    if (!wxDialog::TransferDataFromWindow() || !m_wizard)
        return false;
    qbNewProjectWizardData& data = m_wizard->GetWizardData();
    qbImportSettings& import = data.m_settings.m_data.m_importSettings;
    if (wxConfigBase* config = Config()) {
        config->Write("Misc/MaxImportedImageWidth", long(m_imageWidth->GetValue()));
        config->Write("Misc/ImportFontSubstitutionMethod", long(m_fontSubstitution->GetSelection()));
    }
    // With no line selected the encoding already in the wizard's data stays.
    if (m_encoding->GetSelection() != wxNOT_FOUND)
        data.m_importEncoding = wxEncodingEnumeratorModule::GetEncodingNameByIndex(m_encoding->GetSelection());
    import.m_tabsToSpaces = m_tabs->GetValue() ? m_tabSpaces->GetValue() : 0;
    import.m_discardEmptyParagraphs = m_discardEmpty->GetValue();
    import.m_parseCSS = m_basicCSS->GetValue();
    import.m_firstParagraphStyle = m_firstStyle->GetValue();
    import.m_subsequentParagraphStyle = m_subsequentStyle->GetValue();
    import.m_chapterHeadingStyle = m_headingStyle->GetValue();
    // The ticked formats in the list's order; a name the list does not show goes.
    wxArrayString& formats = data.m_settings.m_initialFormats;
    // The list is rebuilt from nothing, so clearing every tick leaves the project with no initial
    // formats.
    formats.clear();
    for (unsigned i = 0; i < m_formats->GetCount(); ++i)
        if (m_formats->IsChecked(i))
            formats.Add(m_formats->GetString(i));
    return true;
}
