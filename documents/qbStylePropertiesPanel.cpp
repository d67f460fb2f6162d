/*
 * Shows and collects the description, extra HTML properties, custom CSS and editor highlight
 * colours of a style, as one page of the rich text formatting dialog. TransferDataToWindow loads
 * the style definition into members and then lets the validators fill the controls;
 * TransferDataFromWindow goes the other way and stores the description together with any custom
 * CSS. The highlight colours are only gathered into members there, and WriteHighlightProperties
 * puts them into the properties its caller passes, so it belongs after a successful transfer. The
 * highlighting page is removed for styles other than character styles, and a null
 * m_highlightingPage records that.
 */
#include "documents/qbStylePropertiesPanel.h"

#include "framework/tsProjectManager.h"
#include "project/qbProject.h"
#include "richtextutils/wxPropertyEditorCtrl.h"

#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbStylePropertiesPanel, wxRichTextDialogPage);
IMPLEMENT_HELP_PROVISION(qbStylePropertiesPanel)

namespace {

// The keys the colours are stored under in a style's properties. Loading and
// WriteHighlightProperties share them; with a changed string, colours stored under the old key
// would no longer be found.
const char* const kTextHighlightProperty = "Text highlight colour";
const char* const kBackgroundHighlightProperty = "Background highlight colour";

// The help text is set in either case, but the tooltip depends on the formatting dialog's setting
// at the moment the control is created.
void SetHelp(wxWindow* window, const wxString& help)
{
    window->SetHelpText(help);
    if (wxRichTextFormattingDialog::ShowToolTips())
        window->SetToolTip(help);
}

// Null without a project manager, without a current project, or when that project is of another
// class. The transfers then neither load the description and CSS from the style nor write them
// back.
qbProject* CurrentQuobeProject()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
}

// Looks up from the page to the formatting dialog that holds it; null when there is none or when
// the dialog is not editing a style.
wxRichTextStyleDefinition* EditedDefinition(wxWindow* page)
{
    wxRichTextFormattingDialog* dialog = wxRichTextFormattingDialog::GetDialog(page);
    return dialog ? dialog->GetStyleDefinition() : nullptr;
}

// A stored colour that does not parse leaves the colour as it was.
void ReadColour(const wxRichTextProperties& properties, const char* key, wxColour& colour, bool& used)
{
    // An absent key reads as an empty string and changes nothing. A value such as "#FF0000" sets
    // the colour to red and turns the flag on; the flag is never turned off here, so its earlier
    // state stands when nothing usable is stored.
    const wxString value = properties.GetPropertyString(key);
    if (value.empty())
        return;
    wxColour parsed(value);
    if (!parsed.IsOk())
        return;
    colour = parsed;
    used = true;
}

} // namespace

qbStylePropertiesPanel::qbStylePropertiesPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                               const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

bool qbStylePropertiesPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                    long style)
{
    if (!wxRichTextDialogPage::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    // Has to follow CreateControls, because it uses the notebook, its first page and the sizer of
    // each page.
    LayOutNotebookPages();
    Centre();
    return true;
}

void qbStylePropertiesPanel::LayOutNotebookPages()
{
    // Until GTK has placed the notebook, its pages have no size of their own, and laid out at that
    // size (the formatting dialog lays out every page before it shows) their controls would get less
    // than they need: each page starts at least as large as the largest page needs.
    wxSize area = m_notebook->GetPage(0)->GetSize();
    // IncTo grows width and height separately, so the result can be larger than any single page
    // needs. Starting from 20x20, minimum sizes of 300x200 and 250x260 give 300x260.
    for (size_t i = 0; i < m_notebook->GetPageCount(); ++i)
        area.IncTo(m_notebook->GetPage(i)->GetSizer()->GetMinSize());
    // A second pass, since the common size is known only after all the pages have been measured.
    for (size_t i = 0; i < m_notebook->GetPageCount(); ++i) {
        wxWindow* page = m_notebook->GetPage(i);
        // The size comes first because Layout arranges the controls within the page's current
        // size.
        page->SetSize(area);
        page->Layout();
    }
}

void qbStylePropertiesPanel::CreateControls()
{
    // Dialog units follow the font: a horizontal unit is a quarter of the average character width.
    // With characters 8 pixels wide, the border of 3 units is 6 pixels and the wrap width of 300
    // units is 600.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const int wrap = ConvertDialogToPixels(wxSize(300, 0)).x;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    top->Add(new wxStaticText(this, wxID_STATIC, _("&Description:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    // The control keeps its own clone of the validator, but the clone still points at this member.
    // m_stylePropertiesData must therefore stay at the same address for as long as the control
    // exists.
    m_descriptionCtrl = new wxTextCtrl(this, ID_DESCRIPTION, wxEmptyString, wxDefaultPosition,
                                       ConvertDialogToPixels(wxSize(107, 37)), wxTE_MULTILINE | wxTE_RICH2,
                                       wxGenericValidator(&m_stylePropertiesData.m_description));
    SetHelp(m_descriptionCtrl, _("About this style."));
    top->Add(m_descriptionCtrl, 0, wxEXPAND | wxALL, border);

    m_notebook = new wxNotebook(this, ID_NOTEBOOK);
    top->Add(m_notebook, 1, wxEXPAND | wxALL, border);

    auto* morePage = new wxPanel(m_notebook, wxID_ANY);
    auto* moreSizer = new wxBoxSizer(wxVERTICAL);
    morePage->SetSizer(moreSizer);
    // The grid has no validator: TransferDataToWindow hands it the data, and
    // TransferDataFromWindow commits the cell still being edited.
    m_propertyEditor =
        new wxPropertyEditorCtrl(morePage, ID_PROPERTY_EDITOR, wxDefaultPosition,
                                 morePage->ConvertDialogToPixels(wxSize(67, 86)),
                                 wxBORDER_THEME | wxTAB_TRAVERSAL | wxPROPERTY_EDITOR_CATEGORISED |
                                     wxPROPERTY_EDITOR_COMPACT);
    moreSizer->Add(m_propertyEditor, 1, wxEXPAND | wxALL, border);
    m_propertyHelp = new wxTextCtrl(morePage, ID_PROPERTY_HELP, wxEmptyString, wxDefaultPosition,
                                    wxSize(-1, morePage->ConvertDialogToPixels(wxSize(0, 31)).y),
                                    wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2);
    moreSizer->Add(m_propertyHelp, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, border);
    m_notebook->AddPage(morePage, _("More properties"));
    m_propertyEditor->Bind(wxEVT_COMMAND_PROPERTY_EDITOR_SELECTED, &qbStylePropertiesPanel::OnPropertySelected,
                           this);

    auto* cssPage = new wxPanel(m_notebook, wxID_ANY);
    auto* cssSizer = new wxBoxSizer(wxVERTICAL);
    cssPage->SetSizer(cssSizer);
    m_useCustomCssCtrl = new wxCheckBox(cssPage, ID_USE_CUSTOM_CSS, _("Use c&ustom CSS:"), wxDefaultPosition,
                                        wxDefaultSize, 0, wxGenericValidator(&m_stylePropertiesData.m_useCustomCss));
    SetHelp(m_useCustomCssCtrl, _("Check to use a custom style definition."));
    cssSizer->Add(m_useCustomCssCtrl, 0, wxALL, border);
    m_customCssCtrl = new wxTextCtrl(cssPage, ID_CUSTOM_CSS, wxEmptyString, wxDefaultPosition,
                                     cssPage->ConvertDialogToPixels(wxSize(107, 62)), wxTE_MULTILINE,
                                     wxGenericValidator(&m_stylePropertiesData.m_customCss));
    SetHelp(m_customCssCtrl, _("A custom style definition."));
    cssSizer->Add(m_customCssCtrl, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, border);
    auto* cssNote = new wxStaticText(cssPage, wxID_STATIC,
                                     _("You can supply a CSS style definition above that will be used in "
                                       "XHTML-based formats such as epub, overriding the usual settings."));
    cssNote->Wrap(wrap);
    cssSizer->Add(cssNote, 0, wxALL, border);
    m_notebook->AddPage(cssPage, _("Custom CSS"));
    // The box follows the tick as it changes, not only when the page is filled.
    m_customCssCtrl->Bind(wxEVT_UPDATE_UI,
                          [this](wxUpdateUIEvent& event) { event.Enable(m_useCustomCssCtrl->GetValue()); });

    // Kept in a member because TransferDataToWindow may delete this page again once it knows the
    // kind of style.
    m_highlightingPage = new wxPanel(m_notebook, wxID_ANY);
    auto* highlightSizer = new wxBoxSizer(wxVERTICAL);
    m_highlightingPage->SetSizer(highlightSizer);
    auto* highlightNote = new wxStaticText(m_highlightingPage, wxID_STATIC,
                                           _("Specify colours to show in the editor when highlighting is "
                                             "switched on. These will not show in the exported ebook."));
    highlightNote->Wrap(wrap);
    highlightSizer->Add(highlightNote, 0, wxALL, border);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    highlightSizer->Add(grid, 0, wxEXPAND | wxALL, border);
    const wxSize swatchSize = m_highlightingPage->ConvertDialogToPixels(wxSize(167, 15));
    // Builds one tick box with its colour picker. The two control pointers are reference
    // parameters, so the new controls end up directly in the members named by the caller.
    const auto addRow = [&](int checkId, const wxString& label, const wxString& checkHelp, bool* flag,
                            int colourId, wxCheckBox*& check, wxColourPickerCtrl*& picker) {
        check = new wxCheckBox(m_highlightingPage, checkId, label, wxDefaultPosition, wxDefaultSize, 0,
                               wxGenericValidator(flag));
        SetHelp(check, checkHelp);
        grid->Add(check, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        // Black is only a starting value; TransferDataToWindow replaces it when a valid colour is
        // held. The tick box, not the picker, decides whether a colour counts as used.
        picker = new wxColourPickerCtrl(m_highlightingPage, colourId, *wxBLACK, wxDefaultPosition,
                                        wxSize(swatchSize.x, -1));
        SetHelp(picker, _("Click to choose a colour."));
        grid->Add(picker, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, border);
        // The handler runs long after this call has returned, so it captures a copy of the
        // pointer. Box and picker have the same parent page and go away together.
        wxCheckBox* owner = check;
        picker->Bind(wxEVT_UPDATE_UI, [owner](wxUpdateUIEvent& event) { event.Enable(owner->GetValue()); });
    };
    addRow(ID_USE_TEXT_HIGHLIGHT, _("&Text colour:"),
           _("Enable or disable the text highlight colour for this style."), &m_useTextHighlight,
           ID_TEXT_HIGHLIGHT, m_useTextHighlightCtrl, m_textHighlightCtrl);
    addRow(ID_USE_BACKGROUND_HIGHLIGHT, _("&Background colour:"),
           _("Enable or disable the background highlight colour for this style."), &m_useBackgroundHighlight,
           ID_BACKGROUND_HIGHLIGHT, m_useBackgroundHighlightCtrl, m_backgroundHighlightCtrl);
    m_notebook->AddPage(m_highlightingPage, _("Highlighting"));
}

// Members are brought up to date first and the base class is called last, because its validators
// copy whatever the members hold at that moment into the controls.
bool qbStylePropertiesPanel::TransferDataToWindow()
{
    wxRichTextStyleDefinition* definition = EditedDefinition(this);
    if (definition && wxDynamicCast(definition, wxRichTextCharacterStyleDefinition)) {
        ReadColour(definition->GetProperties(), kTextHighlightProperty, m_textHighlightColour, m_useTextHighlight);
        ReadColour(definition->GetProperties(), kBackgroundHighlightProperty, m_backgroundHighlightColour,
                   m_useBackgroundHighlight);
    }
    // Deleting the page destroys its controls, so the pointers to them are cleared and later code
    // tests them before use. Without a definition the page stays. A second call skips this block
    // because the page pointer is already null.
    if (definition && !wxDynamicCast(definition, wxRichTextCharacterStyleDefinition) && m_highlightingPage) {
        const int index = m_notebook->FindPage(m_highlightingPage);
        if (index != wxNOT_FOUND)
            m_notebook->DeletePage(static_cast<size_t>(index));
        m_highlightingPage = nullptr;
        m_useTextHighlightCtrl = m_useBackgroundHighlightCtrl = nullptr;
        m_textHighlightCtrl = m_backgroundHighlightCtrl = nullptr;
    }
    if (definition && CurrentQuobeProject() && m_styleSheet) {
        qbStylePropertiesData loaded;
        // A stored "Warning|color: red" gives the description "Warning", the CSS "color: red" and
        // a ticked box. A plain "Warning" leaves the box unticked and shows the generated rule
        // where there is one.
        loaded.LoadFromStyle(*definition, m_styleSheet);
        // Assigned into the existing object rather than swapped for another, which keeps the
        // validators' pointers to its fields valid.
        m_stylePropertiesData = loaded;
    }
    m_propertyEditor->SetData(&m_htmlPropertyData);
    if (m_textHighlightCtrl && m_textHighlightColour.IsOk())
        m_textHighlightCtrl->SetColour(m_textHighlightColour);
    if (m_backgroundHighlightCtrl && m_backgroundHighlightColour.IsOk())
        m_backgroundHighlightCtrl->SetColour(m_backgroundHighlightColour);
    return wxRichTextDialogPage::TransferDataToWindow();
}

bool qbStylePropertiesPanel::TransferDataFromWindow()
{
    wxRichTextStyleDefinition* definition = EditedDefinition(this);
    // Runs the validators, so the members read below hold the user's input. On failure nothing is
    // written to the style.
    if (!wxRichTextDialogPage::TransferDataFromWindow())
        return false;
    // The pickers have no validators and are read by hand; the pointers are null when the page was
    // removed.
    if (m_textHighlightCtrl)
        m_textHighlightColour = m_textHighlightCtrl->GetColour();
    if (m_backgroundHighlightCtrl)
        m_backgroundHighlightColour = m_backgroundHighlightCtrl->GetColour();
    qbProject* project = CurrentQuobeProject();
    // In a read-only project, or without one, the style's description stays as it was.
    if (definition && project && !project->IsReadOnly()) {
        wxString description = m_stylePropertiesData.m_description;
        // The reverse of the split made on loading: "Warning" with the box ticked and "color: red"
        // is stored as "Warning|color: red". With the box unticked only the description is stored,
        // and the CSS text is left out.
        if (m_stylePropertiesData.m_useCustomCss)
            description << "|" << m_stylePropertiesData.m_customCss;
        definition->SetDescription(description);
    }
    // A value still being typed in the grid would otherwise be missing from m_htmlPropertyData.
    m_propertyEditor->CommitPendingEdit();
    return true;
}

// Works from the members, not the controls, so it sees what the last TransferDataFromWindow
// collected. False means the style has no highlighting page, and the properties are left
// untouched.
bool qbStylePropertiesPanel::WriteHighlightProperties(wxRichTextProperties& properties) const
{
    if (!m_highlightingPage)
        return false;
    // Red in use becomes "#FF0000", a form ReadColour can parse again. An unticked or invalid
    // colour becomes an empty string, which ReadColour treats as no colour.
    const auto htmlColour = [](bool used, const wxColour& colour) {
        return used && colour.IsOk() ? colour.GetAsString(wxC2S_HTML_SYNTAX) : wxString();
    };
    // Written even when empty, so that unticking a box overwrites the colour stored before.
    properties.SetProperty(kTextHighlightProperty, htmlColour(m_useTextHighlight, m_textHighlightColour));
    properties.SetProperty(kBackgroundHighlightProperty,
                           htmlColour(m_useBackgroundHighlight, m_backgroundHighlightColour));
    return true;
}

void qbStylePropertiesPanel::OnPropertySelected(wxPropertyEditorCtrlEvent& event)
{
    // The event supplies a name, which is looked up in the same data the grid was given. When no
    // property matches, or it has no help, the box is cleared so that the previous text does not
    // linger.
    const tlProperty* property = m_htmlPropertyData.GetProperties().FindByDisplayName(event.GetPropertyName());
    if (property && !property->GetHelp().empty())
        m_propertyHelp->SetValue(wxGetTranslation(property->GetHelp()));
    else
        m_propertyHelp->Clear();
}
