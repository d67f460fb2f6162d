/*
 * Builds a settings page and moves its values between the controls and their stores.
 * CreateControls ties most controls to a configuration key, or to a field of the settings, through
 * m_bindings, and the base class transfers handle these. Two groups are moved by hand in the
 * overrides here: the tab controls, which share one number, and the split controls, where one text
 * field serves two methods. m_currentSplitMethod records whose text that field holds, so a change
 * of method has to store, switch and load in that order.
 */
#include "app/settings/qbImportSettingsPage.h"

#include "app/settings/qbSettings.h"
#include "project/qbAdvancedFindPresetCollectionSource.h"
#include "richtextutils/wxEncodingEnumeratorModule.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/sysopt.h>
#include <wx/textctrl.h>

namespace {

const int Border = 5;

// Styles and patterns have a key each, because the one text field shows either, and neither may
// overwrite the other.
const char* const SplitMethodKey = "Misc/QuickConvertSplitMethod";
const char* const SplitStylesKey = "Misc/QuickConvertSplitStyles";
const char* const SplitPatternKey = "Misc/QuickConvertSplitPattern";
const char* const TabsKey = "Misc/QuickConvertTabsToSpaces";

// The whole number the text starts with; 0 when it starts with none.
long LeadingNumber(const wxString& text)
{
    // "150%" gives 150, " -20 x" gives -20 and "abc" gives 0. At most ten characters are taken, a
    // sign included, so "12345678901" is read as 1234567890.
    wxString digits;
    wxString rest = text;
    rest.Trim(false);
    size_t i = 0;
    if (i < rest.size() && (rest[i] == '-' || rest[i] == '+'))
        digits += rest[i++];
    for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && digits.size() < 10; ++i)
        digits += rest[i];
    long value = 0;
    return digits.ToLong(&value) ? value : 0;
}

} // namespace

qbImportSettingsPage::qbImportSettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config)
    : qbSettingsPageBase(parent, settings, config)
{
    CreateControls();
    GetSizer()->SetSizeHints(this);
}

// The order of creation is also the tab order. The tab and split controls get no binding;
// TransferDataToWindow and TransferDataFromWindow look after them.
void qbImportSettingsPage::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    const int flags = wxLEFT | wxRIGHT | wxTOP;

    AddHeading(top, _("Images"));
    auto* images = new wxFlexGridSizer(2, 0, 10);
    // wxTRANSLATE only marks a text for the message catalogue and leaves it a plain literal, which
    // a table like this can hold; _() would translate it on the spot.
    AddChecks(images,
              {
                  {wxTRANSLATE("&Import images"), wxTRANSLATE("Check to import any images."), nullptr,
                   "Misc/ImportImages", true},
                  {wxTRANSLATE("Import WMF/SVG images as &drawing objects"),
                   wxTRANSLATE("Check to create drawing (vector) objects instead of images where relevant. "
                               "Otherwise only bitmap images will be created."),
                   nullptr, "Misc/ImportSVG", true},
                  {wxTRANSLATE("Import &relative positions"),
                   wxTRANSLATE("Check to import relative positions for floating objects. Relative positions "
                               "are not supported on Kindle."),
                   nullptr, "Misc/ImportRelativePositions", false},
                  {wxTRANSLATE("R&espect specified image size"),
                   wxTRANSLATE("Clear to ignore original size and use full or max resolution."), nullptr,
                   "Misc/UseSpecifiedImageSize", true},
              });
    wxCheckBox* resize = AddCheck(this, _("&Resize images to max"),
                                  _("Check to limit the image size when imported, inserted or pasted."));
    m_bindings.ConfigCheck(resize, m_config, wxS("Misc/ResizeImportedImages"), false);
    images->Add(resize, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    auto* widthRow = new wxBoxSizer(wxHORIZONTAL);
    auto* width = new wxSpinCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                 wxSP_ARROW_KEYS, -1, 10000, 800);
    SetHelp(width, _("The maximum imported, inserted or pasted image width."));
    m_bindings.ConfigNumber(width, m_config, wxS("Misc/MaxImportedImageWidth"), 800);
    widthRow->Add(width, 0, wxALIGN_CENTER_VERTICAL);
    widthRow->Add(new wxStaticText(this, wxID_ANY, _("pixels wide")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, Border);
    images->Add(widthRow, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);

    images->Add(new wxStaticText(this, wxID_ANY, _("&Scale factor for vector images:")), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, Border);
    auto* scaleRow = new wxBoxSizer(wxHORIZONTAL);
    auto* scale = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(FromDIP(70), -1));
    SetHelp(scale,
            _("Use a factor greater than 100 to increase the resolution of imported vector images."));
    wxConfigBase* config = m_config;
    // A binding of its own, because the field is free text and the key holds a number. "150 %" is
    // stored as 150 and text that starts with no number as 0; a missing key shows 100. ChangeValue
    // sets the text without sending a change event.
    m_bindings.Add(
        [scale, config] {
            long stored = 100;
            if (config)
                config->Read(wxS("Misc/VectorImageImportScale"), &stored, 100L);
            scale->ChangeValue(wxString::Format(wxS("%ld"), stored));
        },
        [scale, config] {
            if (config)
                config->Write(wxS("Misc/VectorImageImportScale"), LeadingNumber(scale->GetValue()));
        });
    scaleRow->Add(scale, 0, wxALIGN_CENTER_VERTICAL);
    scaleRow->Add(new wxStaticText(this, wxID_ANY, wxS("%")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, Border);
    images->Add(scaleRow, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);

    images->Add(new wxStaticText(this, wxID_ANY, _("CBZ image &sorting:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                Border);
    const wxString sorts[] = {_("None"), _("Alphabetical"), _("Prefix"), _("Suffix"), _("Smart")};
    auto* sort = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, WXSIZEOF(sorts), sorts);
    SetHelp(sort, _("How to sort images in a CBZ file."));
    // The 4 is the position of "Smart" in the list above. New entries belong at the end: one put
    // in the middle would shift the meaning of the numbers after it.
    m_bindings.ConfigSelection(sort, m_config, wxS("Misc/CBZImportSort"), 4);
    images->Add(sort, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    top->Add(images, 0, wxEXPAND | flags, Border);

    AddHeading(top, _("Formatting"));
    auto* breaks = new wxBoxSizer(wxHORIZONTAL);
    AddChecks(breaks, {
                          {wxTRANSLATE("Remove page &breaks"), wxTRANSLATE("Remove page breaks."), nullptr,
                           "Misc/ImportRemovePageBreaks", true},
                          {wxTRANSLATE("Discard &empty paragraphs"),
                           wxTRANSLATE("Throw away empty paragraphs, for example those used for spacing."),
                           nullptr, "Misc/ImportDiscardEmptyParagraphs", false},
                      });
    top->Add(breaks, 0, flags, Border);

    auto* tabsRow = new wxBoxSizer(wxHORIZONTAL);
    // One key stands behind this box and the number beside it: 0 means off, and anything above 0
    // is the number of spaces.
    m_convertTabs =
        AddCheck(this, _("Convert &tabs to hard spaces"), _("Check to convert tabs to non-breaking spaces."));
    m_convertTabs->Bind(wxEVT_CHECKBOX, &qbImportSettingsPage::OnTabsClicked, this);
    tabsRow->Add(m_convertTabs, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    m_tabSpaces = new wxSpinCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                 wxSP_ARROW_KEYS, 0, 10, 0);
    SetHelp(m_tabSpaces, _("Choose the number of spaces to use."));
    // The event comes round repeatedly while the program is idle, so the field follows the box
    // however that was changed, by a click or by loading.
    m_tabSpaces->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_convertTabs->GetValue()); });
    tabsRow->Add(m_tabSpaces, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    top->Add(tabsRow, 0, flags, Border);

    auto* formatting = new wxBoxSizer(wxVERTICAL);
    AddChecks(formatting,
              {
                  {wxTRANSLATE("I&mport cross-references"),
                   wxTRANSLATE("Check to import reference marks and cross-references."), nullptr,
                   "Misc/ImportCrossReferences", true},
                  {wxTRANSLATE("Remove &direct character formatting from paragraph styles"),
                   wxTRANSLATE("Check to standardise direct character formatting when importing from ODT."),
                   nullptr, "Misc/StandardiseDirectCharacterFormatting", true},
                  {wxTRANSLATE("Apply document defaults to &paragraph styles"),
                   wxTRANSLATE("Check to apply document defaults to individual paragraph styles, instead of "
                               "leaving them in the style sheet's defaults."),
                   nullptr, "Misc/ApplyDefaultsToParagraphStyles", false},
                  {wxTRANSLATE("Import Asian &fonts"),
                   wxTRANSLATE("Clear this to never import Asian fonts from DOCX files."), nullptr,
                   "Misc/ImportAsianFonts", false},
              });
    top->Add(formatting, 0, flags, Border);

    auto* formatGrid = new wxFlexGridSizer(2, 0, 0);
    formatGrid->AddGrowableCol(1);
    formatGrid->Add(new wxStaticText(this, wxID_ANY, _("Substitute &fonts:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                    Border);
    const wxString substitutions[] = {_("Never"), _("Always"), _("If font not found"), _("Minimal"),
                                      _("Compatibility")};
    auto* substitute = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, WXSIZEOF(substitutions),
                                    substitutions);
    SetHelp(substitute, _("Whether to use the font substitution table from the Strings page."));
    // The 2 is the position of "If font not found".
    m_bindings.ConfigSelection(substitute, m_config, wxS("Misc/ImportFontSubstitutionMethod"), 2);
    formatGrid->Add(substitute, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);

    formatGrid->Add(new wxStaticText(this, wxID_ANY, _("&Import encoding for text:")), 0,
                    wxALIGN_CENTER_VERTICAL | wxALL, Border);
    m_encoding = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(FromDIP(260), -1),
                              wxEncodingEnumeratorModule::GetEncodingDescriptions());
    SetHelp(m_encoding, _("The encoding used when importing text files, and as a fallback when not specified "
                          "in HTML."));
    // The encoding lives in the settings object and not in the configuration, and the lambdas keep
    // a reference to it, so the settings must outlive the bindings.
    wxString& encoding = m_settings.m_textEncoding;
    wxChoice* encodingChoice = m_encoding;
    m_bindings.Add(
        [encodingChoice, &encoding] {
            // A name without a place in the list leaves the choice as it is. With nothing
            // selected, the second lambda then keeps the stored name, so it is not replaced unless
            // the user picks another.
            const int index = wxEncodingEnumeratorModule::GetEncodingIndex(encoding);
            if (index >= 0 && static_cast<unsigned>(index) < encodingChoice->GetCount())
                encodingChoice->SetSelection(index);
        },
        [encodingChoice, &encoding] {
            if (encodingChoice->GetSelection() != wxNOT_FOUND)
                encoding = wxEncodingEnumeratorModule::GetEncodingNameByIndex(encodingChoice->GetSelection());
        });
    formatGrid->Add(m_encoding, 1, wxEXPAND | wxALL, Border);

    formatGrid->Add(new wxStaticText(this, wxID_ANY, _("Apply &presets:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                    Border);
    wxArrayString presets;
    // Not translated, because this text is itself the default value bound to the key below and has
    // to be the same in every language.
    presets.Add(wxS("(none)"));
    qbAdvancedFindPresetCollectionSource globalPresets(nullptr, qbAdvancedFindPresetCollectionSource::GlobalOnly);
    for (const wxString& path : globalPresets.GetLibraryPaths())
        presets.Add(path);
    auto* applyPresets = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(FromDIP(260), -1),
                                        presets);
    SetHelp(applyPresets, _("Choose a Find and Replace preset library to apply after import."));
    m_bindings.ConfigText(applyPresets, m_config, wxS("Misc/ApplyPresetsAfterImport"), wxS("(none)"));
    formatGrid->Add(applyPresets, 1, wxEXPAND | wxALL, Border);
    top->Add(formatGrid, 0, wxEXPAND | flags, Border);

    AddHeading(top, _("Splitting"));
    auto* splitGrid = new wxFlexGridSizer(2, 0, 0);
    splitGrid->AddGrowableCol(1);
    splitGrid->Add(new wxStaticText(this, wxID_ANY, _("&Split method:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                   Border);
    // The order has to match SplitAuto to SplitPageBreak, 0 to 3: the selection is compared with
    // those values and stored as a number.
    const wxString methods[] = {_("(auto)"), _("Styles"), _("Pattern"), _("Page Break")};
    m_splitMethod = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, WXSIZEOF(methods), methods);
    SetHelp(m_splitMethod, _("Allows specification of the split method in Quick Convert."));
    m_splitMethod->Bind(wxEVT_CHOICE, &qbImportSettingsPage::OnSplitMethodChanged, this);
    splitGrid->Add(m_splitMethod, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    splitGrid->Add(new wxStaticText(this, wxID_ANY, _("Styles or &patterns:")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, Border);
    m_splitText = new wxTextCtrl(this, wxID_ANY);
    SetHelp(m_splitText, _("Styles or patterns separated by '|'."));
    // "(auto)" and "Page Break" take no text, so the field is greyed for them and open for
    // "Styles" and "Pattern".
    m_splitText->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        const int method = m_splitMethod->GetSelection();
        event.Enable(method == SplitStyles || method == SplitPattern);
    });
    splitGrid->Add(m_splitText, 1, wxEXPAND | wxALL, Border);
    top->Add(splitGrid, 0, wxEXPAND | flags, Border);
    wxCheckBox* hierarchy =
        AddCheck(this, _("Create &hierarchical project"),
                 _("Check to create a hierarchy in the organizer based on heading styles used for splitting, and "
                   "their outline level."));
    m_bindings.ConfigCheck(hierarchy, m_config, wxS("Misc/QuickConvertCreateHierarchy"), false);
    top->Add(hierarchy, 0, flags | wxBOTTOM, Border * 2);
}

// The base class fills the bound controls; tabs and splitting follow by hand. A stored 4 ticks the
// box and shows 4 spaces, while 0, a negative number or a missing key clears the box and shows 0.
bool qbImportSettingsPage::TransferDataToWindow()
{
    qbSettingsPageBase::TransferDataToWindow();
    long tabs = 0;
    if (m_config)
        m_config->Read(TabsKey, &tabs, 0L);
    m_tabSpaces->SetValue(tabs > 0 && tabs <= m_tabSpaces->GetMax() ? static_cast<int>(tabs) : 0);
    m_convertTabs->SetValue(tabs > 0);
    LoadSplitSettings(true);
    return true;
}

// The base class has to go first: its bindings write the configuration, and the option set below
// is read back from there. That option has the opposite sense of the key, so a ticked box gives 0
// and a clear one 1.
bool qbImportSettingsPage::TransferDataFromWindow()
{
    qbSettingsPageBase::TransferDataFromWindow();
    if (!m_config)
        return true;
    // The document readers take this from the process-wide options, as at start-up.
    wxSystemOptions::SetOption(wxS("odt.import.usestylesheetdefaults"),
                               m_config->ReadBool(wxS("Misc/ApplyDefaultsToParagraphStyles"), false) ? 0 : 1);
    StoreSplitSettings();
    // Clearing the box stores 0 and so forgets the number: after 6 spaces and a cleared box, the
    // page next opens with 0, and ticking the box brings 4.
    m_config->Write(TabsKey, m_convertTabs->GetValue() ? static_cast<long>(m_tabSpaces->GetValue()) : 0L);
    return true;
}

// The two parts can concern different methods. While a change is handled, the choice already shows
// the new method but the text still belongs to m_currentSplitMethod: going from Styles to Pattern
// writes 2 as the method and the text under the styles key.
void qbImportSettingsPage::StoreSplitSettings()
{
    if (!m_config)
        return;
    if (m_splitMethod->GetSelection() != wxNOT_FOUND)
        m_config->Write(SplitMethodKey, static_cast<long>(m_splitMethod->GetSelection()));
    if (m_currentSplitMethod == SplitStyles)
        m_config->Write(SplitStylesKey, m_splitText->GetValue());
    else if (m_currentSplitMethod == SplitPattern)
        m_config->Write(SplitPatternKey, m_splitText->GetValue());
}

// selectMethod is true when the page is filled: the stored method is then chosen and becomes the
// current one. With false only the text is loaded, for the method the caller has put in
// m_currentSplitMethod.
void qbImportSettingsPage::LoadSplitSettings(bool selectMethod)
{
    long method = SplitAuto;
    wxString styles, pattern;
    if (m_config) {
        m_config->Read(SplitMethodKey, &method, static_cast<long>(SplitAuto));
        m_config->Read(SplitStylesKey, &styles);
        m_config->Read(SplitPatternKey, &pattern);
    }
    if (selectMethod) {
        // With four entries, 0 to 3 are valid. A stored 7 gives no selection and an empty text, as
        // for SplitAuto, and StoreSplitSettings leaves the 7 alone until a method is chosen.
        const bool valid = method >= 0 && static_cast<unsigned long>(method) < m_splitMethod->GetCount();
        m_splitMethod->SetSelection(valid ? static_cast<int>(method) : wxNOT_FOUND);
        m_currentSplitMethod = valid ? static_cast<int>(method) : SplitAuto;
    }
    if (m_currentSplitMethod == SplitStyles)
        m_splitText->ChangeValue(styles);
    else if (m_currentSplitMethod == SplitPattern)
        m_splitText->ChangeValue(pattern);
    else
        m_splitText->ChangeValue(wxString());
}

// Offers 4 spaces when the box is ticked with 0 in the field, because 0 would be stored as off. A
// number already there is kept.
void qbImportSettingsPage::OnTabsClicked(wxCommandEvent&)
{
    if (m_convertTabs->GetValue() && m_tabSpaces->GetValue() == 0)
        m_tabSpaces->SetValue(4);
}

// The method and its text go to the configuration at once, so that each method keeps its own text
// while the user moves between them.
void qbImportSettingsPage::OnSplitMethodChanged(wxCommandEvent&)
{
    // The order matters: storing after m_currentSplitMethod has changed would put the old method's
    // text under the new method's key. Loading comes last and replaces it with the new method's
    // own text.
    StoreSplitSettings();
    m_currentSplitMethod = m_splitMethod->GetSelection();
    LoadSplitSettings(false);
}
