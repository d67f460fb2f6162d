/*
 * Edits a set of named link styles, each with formatting for several visual states, plus the names
 * of the default style for the document and for each link category. The controls on the first page
 * mirror one state of one style, picked by m_currentStyle and m_currentState. StoreControls writes
 * them into the record and UpdateControls reads them back, so a store has to come before either
 * index moves. Changes reach the record that m_linkStyles points at as the user moves about, not
 * just at OK. While code fills controls it raises m_ignoreChanges, which the change handlers test
 * so that they don't take program updates for user input.
 */
#include "documents/wxRichTextLinkStyleDialog.h"

#include "framework/tsProjectManager.h"
#include "richtextutils/SortedStyleNames.h"
#include "richtextutils/wxRichTextStyleSelectionDialog.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

// Shared by all instances of the dialog. Null is a valid state: tooltips are then on and the Help
// button is disabled.
wxUICustomization* wxRichTextLinkStyleDialog::sm_uiCustomization = nullptr;
// -1 means that no help topic is set, which OnUpdateHelp turns into a disabled Help button.
int wxRichTextLinkStyleDialog::sm_helpId = -1;

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextLinkStyleDialog, wxDialog);

namespace {

using Dialog = wxRichTextLinkStyleDialog;

// Row 0 of each default-style combo box. It is display text only: the combo handlers turn it back
// into an empty string before storing, and FillLinkStyleChoice turns an empty string into this
// row.
const char* const kNone = "(none)";

// A colour as the record keeps it: "#" and six upper-case digits.
wxString ColourText(const wxColour& colour)
{
    // Two padded digits per channel keep the length fixed, so (128, 128, 255) gives "#8080FF" and
    // a channel of 10 gives "0A". Alpha is not written.
    return wxString::Format(wxS("#%02X%02X%02X"), colour.Red(), colour.Green(), colour.Blue());
}

// Accepts what wxColour::Set does, such as "#8080FF" or a colour name. Empty or unparsable text
// gives an invalid colour instead of an error, so callers test IsOk before using the result.
wxColour ParseColour(const wxString& text)
{
    wxColour colour;
    if (!text.empty())
        colour.Set(text);
    return colour;
}

} // namespace

// The link style record, the document name and the flag for showing document defaults have to be
// in place before this runs, because CreateControls reads them to decide which category rows to
// build and whether to fill the document label. Values are not loaded here; wxWidgets calls
// TransferDataToWindow when the dialog is initialised for showing.
bool wxRichTextLinkStyleDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                       const wxPoint& pos, const wxSize& size, long style)
{
    // Set ahead of the base Create because the context help flag has to be known when the window
    // is made. Blocking events keeps command events that the handlers here skip from climbing on
    // to the parent window.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    // Makes the size that the sizer needs both the initial fit and the minimum, so the controls
    // can't be squeezed out of view by resizing.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

// Tooltips are on unless a customization object is installed and turns them off.
bool wxRichTextLinkStyleDialog::ShowToolTips()
{
    return !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
}

// Builds both notebook pages and then binds the events. The controls start out blank or on their
// first item; TransferDataToWindow gives them their real values.
void wxRichTextLinkStyleDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const auto help = MakeHelpTextSetter(ShowToolTips());

    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* notebook = new wxNotebook(this, ID_NOTEBOOK);
    outer->Add(notebook, 1, wxGROW | wxALL, border);

    // The styles and the shown state of one of them.
    auto* styles = new wxPanel(notebook, ID_STYLES_PAGE);
    notebook->AddPage(styles, _("Styles"));
    auto* stylesRow = new wxBoxSizer(wxHORIZONTAL);
    styles->SetSizer(stylesRow);
    auto* left = new wxBoxSizer(wxVERTICAL);
    stylesRow->Add(left, 0, wxGROW | wxALL, border);
    left->Add(new wxStaticText(styles, wxID_STATIC, _("&Link styles:")), 0, wxALIGN_LEFT | wxALL, border);
    // The list is created without a sort style on purpose: row n has to be style n of the record,
    // since selection, ticks, renames and deletions all use the row number as the record's index.
    m_listCtrl = new wxCheckListBox(styles, ID_LINK_STYLES, wxDefaultPosition,
                                    ConvertDialogToPixels(wxSize(100, 90)), 0, nullptr, wxLB_SINGLE);
    left->Add(m_listCtrl, 1, wxGROW | wxALL, border);
    auto* listButtons = new wxGridSizer(2, 0, 0);
    left->Add(listButtons, 0, wxGROW | wxALL, 0);
    const struct
    {
        int id;
        wxString label;
        wxString help;
    } buttons[] = {{ID_ADD, _("&Add"), _("Adds a new item.")},
                   {ID_DELETE, _("&Delete"), _("Deletes the selected item.")},
                   {ID_RENAME, _("&Rename"), _("Renames the selected item.")},
                   {ID_STANDARD, _("&Standard"), _("Creates some standard link styles.")}};
    for (const auto& button : buttons) {
        auto* control = new wxButton(styles, button.id, button.label);
        help(control, button.help);
        listButtons->Add(control, 0, wxGROW | wxALL, border);
    }

    auto* right = new wxBoxSizer(wxVERTICAL);
    stylesRow->Add(right, 1, wxGROW | wxALL, border);
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->AddGrowableCol(1);
    right->Add(grid, 0, wxGROW | wxALL, 0);
    auto label = [&](const wxString& text) {
        grid->Add(new wxStaticText(styles, wxID_STATIC, text), 0,
                  wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border);
    };
    // Makes a combo box that starts on its first item. For the mode boxes the row number itself is
    // stored in the record and compared with constants such as ModeNone and ModeSpecified, so the
    // order of the labels must follow those values. Reordering or inserting a label would change
    // the meaning of stored styles.
    auto readOnlyCombo = [&](int id, const wxArrayString& items, const wxString& text) {
        auto* combo =
            new wxComboBox(styles, id, items[0], wxDefaultPosition, wxDefaultSize, items, wxCB_READONLY);
        if (!text.empty())
            help(combo, text);
        return combo;
    };

    label(_("Preview:"));
    m_previewCtrl = new wxPanel(styles, ID_PREVIEW, wxDefaultPosition, ConvertDialogToPixels(wxSize(100, 20)),
                                wxBORDER_SIMPLE);
    m_previewCtrl->SetBackgroundColour(*wxWHITE);
    auto* previewSizer = new wxBoxSizer(wxVERTICAL);
    m_previewCtrl->SetSizer(previewSizer);
    // Without auto-resize the label keeps the width that the sizer gives it, so the centred text
    // stays centred when UpdateSample changes the label or the font. The stretch spacers around it
    // centre it vertically.
    m_previewText = new wxStaticText(m_previewCtrl, wxID_STATIC, wxString(), wxDefaultPosition, wxDefaultSize,
                                     wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    previewSizer->AddStretchSpacer();
    previewSizer->Add(m_previewText, 0, wxGROW | wxALL, border);
    previewSizer->AddStretchSpacer();
    grid->Add(m_previewCtrl, 0, wxGROW | wxALL, border);

    label(_("&State:"));
    auto* stateRow = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(stateRow, 0, wxGROW | wxALL, 0);
    // The row number is used directly as the selector index in m_currentState, so these names must
    // stay in the order of the style's selectors.
    m_stateCtrl = readOnlyCombo(ID_STATE, wxSplit(wxS("Normal,Visited,Hover,Active"), wxS(',')),
                                _("Selects one of four visual states for the current link style."));
    stateRow->Add(m_stateCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_allStatesCtrl = new wxCheckBox(styles, ID_ALL_STATES, _("&Apply changes to all states"));
    help(m_allStatesCtrl, _("Check to edit all states simultaneously."));
    stateRow->Add(m_allStatesCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    label(_("&Underlining:"));
    m_underliningCtrl = readOnlyCombo(ID_UNDERLINING, wxSplit(wxS("Default,None,Underlined"), wxS(',')),
                                      _("Underlining mode."));
    grid->Add(m_underliningCtrl, 0, wxALIGN_LEFT | wxALL, border);

    const wxArrayString modes = wxSplit(wxS("Default,None,Specified"), wxS(','));
    // Builds one mode, text and swatch row. The last three parameters are references to the member
    // pointers, so each call fills in the members for its own row, and the handlers later tell the
    // two rows apart by control id.
    auto colourRow = [&](const wxString& text, int modeId, int textId, int swatchId, wxComboBox*& mode,
                         wxTextCtrl*& colour, wxColourPickerCtrl*& swatch) {
        label(text);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        grid->Add(row, 0, wxGROW | wxALL, 0);
        mode = readOnlyCombo(modeId, modes, _("Colour mode."));
        row->Add(mode, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        colour = new wxTextCtrl(styles, textId, wxString(), wxDefaultPosition,
                                wxSize(ConvertDialogToPixels(wxSize(50, 0)).x, -1));
        help(colour, _("A 6-digit hex number prefixed by #, or colour name."));
        row->Add(colour, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        swatch = new wxColourPickerCtrl(styles, swatchId, *wxWHITE);
        help(swatch, _("Click to choose a colour."));
        row->Add(swatch, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    };
    colourRow(_("&Text colour:"), ID_TEXT_COLOUR_MODE, ID_TEXT_COLOUR, ID_TEXT_COLOUR_SWATCH,
              m_textColourModeCtrl, m_textColourCtrl, m_textColourSwatch);
    colourRow(_("&Background colour:"), ID_BACKGROUND_MODE, ID_BACKGROUND_COLOUR, ID_BACKGROUND_SWATCH,
              m_backgroundModeCtrl, m_backgroundColourCtrl, m_backgroundSwatch);

    // Fills the label column of the two-column grid, so that the font row lands in the second
    // column beneath the other controls.
    grid->AddSpacer(border);
    auto* fontRow = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(fontRow, 0, wxGROW | wxALL, 0);
    m_boldCtrl = new wxCheckBox(styles, ID_BOLD, _("&Bold"));
    help(m_boldCtrl, _("Bold formatting."));
    fontRow->Add(m_boldCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_italicCtrl = new wxCheckBox(styles, ID_ITALIC, _("&Italic"));
    help(m_italicCtrl, _("Italic formatting."));
    fontRow->Add(m_italicCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* more = new wxButton(styles, ID_MORE, _("&More"));
    help(more, _("Specifies additional formatting."));
    fontRow->Add(more, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    right->Add(new wxStaticText(styles, wxID_STATIC, _("Additional CSS &properties:")), 0,
               wxALIGN_LEFT | wxALL, border);
    m_cssCtrl = new wxTextCtrl(styles, ID_CSS);
    help(m_cssCtrl, _("Further properties for this style and selector."));
    right->Add(m_cssCtrl, 0, wxGROW | wxALL, border);
    right->Add(new wxStaticText(styles, wxID_STATIC, _("&Associated character and paragraph styles:")), 0,
               wxALIGN_LEFT | wxALL, border);
    auto* associatedRow = new wxBoxSizer(wxHORIZONTAL);
    right->Add(associatedRow, 0, wxGROW | wxALL, 0);
    m_associatedStylesCtrl = new wxTextCtrl(styles, ID_ASSOCIATED_STYLES);
    help(m_associatedStylesCtrl, _("Style names this link style should be applied to."));
    associatedRow->Add(m_associatedStylesCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* addCharacter = new wxButton(styles, ID_ADD_CHARACTER_STYLE, wxS("+C"), wxDefaultPosition,
                                      wxDefaultSize, wxBU_EXACTFIT);
    help(addCharacter, _("Add a character style."));
    associatedRow->Add(addCharacter, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* addParagraph = new wxButton(styles, ID_ADD_PARAGRAPH_STYLE, wxS("+P"), wxDefaultPosition,
                                      wxDefaultSize, wxBU_EXACTFIT);
    help(addParagraph, _("Add a paragraph style."));
    associatedRow->Add(addParagraph, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    // The categories' link styles and the document's.
    auto* defaults = new wxPanel(notebook, ID_DEFAULTS_PAGE);
    notebook->AddPage(defaults, _("Defaults"));
    auto* defaultsSizer = new wxBoxSizer(wxVERTICAL);
    defaults->SetSizer(defaultsSizer);
    auto* explanation = new wxStaticText(defaults, wxID_STATIC,
                                         _("Set the link styles for these categories. Categories that are "
                                           "unspecified will show formatting from more general categories."));
    explanation->Wrap(ConvertDialogToPixels(wxSize(280, 0)).x);
    defaultsSizer->Add(explanation, 0, wxALIGN_LEFT | wxALL, border);
    auto* categories = new wxFlexGridSizer(0, 2, 0, 0);
    categories->AddGrowableCol(1);
    defaultsSizer->Add(categories, 0, wxGROW | wxALL, border);
    categories->Add(new wxStaticText(defaults, wxID_STATIC, _("The current document:")), 0,
                    wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_documentStyleCtrl = new wxComboBox(defaults, ID_DOCUMENT_STYLE, wxString(), wxDefaultPosition,
                                         wxDefaultSize, 0, nullptr, wxCB_DROPDOWN);
    help(m_documentStyleCtrl, _("The default link style for the current document."));
    categories->Add(m_documentStyleCtrl, 1, wxGROW | wxALL, border);
    // Category rows are made just once, from the record present at this moment. With no record the
    // page holds the document's combo box alone.
    if (m_linkStyles)
        for (const wxString& category : m_linkStyles->GetCategoryNames()) {
            categories->Add(new wxStaticText(defaults, wxID_STATIC, wxGetTranslation(category) + wxS(":")), 0,
                            wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border);
            // The untranslated category name becomes the window name. FindCategoryCtrl finds the
            // box by it and the combo handlers read the category back from it, so only the visible
            // label may be translated.
            auto* combo = new wxComboBox(defaults, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                         nullptr, wxCB_DROPDOWN, wxDefaultValidator, category);
            categories->Add(combo, 1, wxGROW | wxALL, border);
            // Bound on the box itself because its id is generated, which leaves no fixed id or
            // range to bind on the dialog.
            combo->Bind(wxEVT_UPDATE_UI, &Dialog::OnUpdateCategory, this);
        }
    m_documentLabel = new wxStaticText(defaults, wxID_STATIC, wxString());
    defaultsSizer->Add(m_documentLabel, 0, wxALIGN_LEFT | wxALL, border);

    outer->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, border);
    outer->Add(wxMakeOkCancelHelpRow(this, _("Cancels this operation."), help), 0, wxGROW | wxALL, border);

    if (m_showDocumentDefaults && !m_documentName.empty()) {
        wxString shown = m_documentName;
        // A static text treats a single "&" as a mnemonic marker, so it is doubled: a document
        // named "R&D" is set as "R&&D" and shows as "R&D".
        shown.Replace(wxS("&"), wxS("&&"));
        m_documentLabel->SetLabel(_("Document:") + wxS(" ") + shown);
        m_documentLabel->Wrap(FromDIP(420));
    }

    // Binding on the dialog works because command events travel up from the controls through the
    // page and the notebook.
    Bind(wxEVT_LISTBOX, &Dialog::OnLinkStyleSelected, this, ID_LINK_STYLES);
    Bind(wxEVT_CHECKLISTBOX, &Dialog::OnLinkStyleToggled, this, ID_LINK_STYLES);
    Bind(wxEVT_BUTTON, &Dialog::OnAdd, this, ID_ADD);
    Bind(wxEVT_BUTTON, &Dialog::OnDelete, this, ID_DELETE);
    Bind(wxEVT_BUTTON, &Dialog::OnRename, this, ID_RENAME);
    Bind(wxEVT_BUTTON, &Dialog::OnStandard, this, ID_STANDARD);
    Bind(wxEVT_COMBOBOX, &Dialog::OnStateSelected, this, ID_STATE);
    Bind(wxEVT_COMBOBOX, &Dialog::OnSampleChanged, this, ID_UNDERLINING);
    Bind(wxEVT_CHECKBOX, &Dialog::OnSampleChanged, this, ID_BOLD);
    Bind(wxEVT_CHECKBOX, &Dialog::OnSampleChanged, this, ID_ITALIC);
    Bind(wxEVT_COMBOBOX, &Dialog::OnColourModeSelected, this, ID_TEXT_COLOUR_MODE);
    Bind(wxEVT_COMBOBOX, &Dialog::OnColourModeSelected, this, ID_BACKGROUND_MODE);
    Bind(wxEVT_TEXT, &Dialog::OnColourTyped, this, ID_TEXT_COLOUR);
    Bind(wxEVT_TEXT, &Dialog::OnColourTyped, this, ID_BACKGROUND_COLOUR);
    Bind(wxEVT_COLOURPICKER_CHANGED, &Dialog::OnSwatchChanged, this, ID_TEXT_COLOUR_SWATCH);
    Bind(wxEVT_COLOURPICKER_CHANGED, &Dialog::OnSwatchChanged, this, ID_BACKGROUND_SWATCH);
    Bind(wxEVT_BUTTON, &Dialog::OnMore, this, ID_MORE);
    Bind(wxEVT_BUTTON, &Dialog::OnAddStyleName, this, ID_ADD_CHARACTER_STYLE);
    Bind(wxEVT_BUTTON, &Dialog::OnAddStyleName, this, ID_ADD_PARAGRAPH_STYLE);
    // The second page's combo boxes, the document's and each category's.
    Bind(wxEVT_COMBOBOX, &Dialog::OnComboSelected, this);
    // This binding and the one before it name no id, so they also get events from the first page's
    // combo boxes and text fields. wxWidgets tries the latest dynamic binding first, so they run
    // ahead of the id-specific handlers above and must skip whatever isn't theirs, or
    // OnStateSelected, OnColourTyped and the others would never be reached.
    Bind(wxEVT_TEXT, &Dialog::OnComboText, this);
    Bind(wxEVT_BUTTON, &Dialog::OnHelp, this, wxID_HELP);
    Bind(wxEVT_UPDATE_UI, &Dialog::OnUpdateHelp, this, wxID_HELP);
    Bind(wxEVT_UPDATE_UI, &Dialog::OnUpdateEditable, this, ID_ADD);
    Bind(wxEVT_UPDATE_UI, &Dialog::OnUpdateEditable, this, ID_STANDARD);
    Bind(wxEVT_UPDATE_UI, &Dialog::OnUpdateShown, this, ID_DELETE);
    Bind(wxEVT_UPDATE_UI, &Dialog::OnUpdateShown, this, ID_RENAME);
    // Covers a whole id range, so each control numbered from ID_STATE to ID_MORE is enabled and
    // disabled together. A new id placed inside that range falls under this rule as well.
    Bind(wxEVT_UPDATE_UI, &Dialog::OnUpdateShown, this, ID_STATE, ID_MORE);
    // The paragraph id is the start of the range and the character id its end, so the paragraph id
    // has to be the lower of the two.
    Bind(wxEVT_UPDATE_UI, &Dialog::OnUpdateAddStyleName, this, ID_ADD_PARAGRAPH_STYLE,
         ID_ADD_CHARACTER_STYLE);
    Bind(wxEVT_UPDATE_UI, &Dialog::OnUpdateDocumentStyle, this, ID_DOCUMENT_STYLE);
}

// The guard for anything that indexes the record with m_currentStyle: it is false without a
// record, at -1 for no selection, and when the index is past the end.
bool wxRichTextLinkStyleDialog::IsStyleShown() const
{
    return m_linkStyles && m_currentStyle >= 0 && m_currentStyle < static_cast<int>(m_linkStyles->GetCount());
}

// Returns a pointer into the record, not a copy, so writing through it changes the style at once.
// It is null when no style is shown or the state index is out of range, and callers take that as
// nothing to edit.
wxRichTextLinkStyleSelector* wxRichTextLinkStyleDialog::ShownState()
{
    if (!IsStyleShown() || m_currentState < 0 ||
        m_currentState >= static_cast<int>(wxRichTextLinkStyle::kSelectorCount))
        return nullptr;
    return &m_linkStyles->GetLinkStyle(m_currentStyle).GetSelector(m_currentState);
}

// Reloads everything from the record and goes back to the first style, or to -1 when there is
// none. Values still in the controls are overwritten, so a caller that reloads an open dialog has
// to call StoreControls first, as AddStandardLinkStyles does.
bool wxRichTextLinkStyleDialog::TransferDataToWindow()
{
    m_currentStyle = m_linkStyles && m_linkStyles->GetCount() > 0 ? 0 : -1;
    m_ignoreChanges = true;
    PopulateLinkStyleList();
    m_ignoreChanges = false;
    UpdateControls();
    // UpdateControls puts the flag back as it found it, which is false here, so it is raised again
    // for the check box and for PopulateDefaults(false), which relies on its caller having set it.
    m_ignoreChanges = true;
    m_allStatesCtrl->SetValue(AllStatesEqual(m_currentStyle));
    PopulateDefaults(false);
    m_ignoreChanges = false;
    return wxDialog::TransferDataToWindow();
}

// Only the state on screen still needs storing. Earlier ones were stored when the user moved away
// from them, and the second page's combo boxes write their values as they change.
bool wxRichTextLinkStyleDialog::TransferDataFromWindow()
{
    StoreControls();
    return wxDialog::TransferDataFromWindow();
}

// Rebuilds the rows in record order and then selects m_currentStyle again, since clearing the list
// drops its selection. An index of -1 or beyond the last row leaves nothing selected.
void wxRichTextLinkStyleDialog::PopulateLinkStyleList()
{
    const int current = m_currentStyle;
    m_listCtrl->Freeze();
    m_listCtrl->Clear();
    if (m_linkStyles)
        for (size_t i = 0; i < m_linkStyles->GetCount(); ++i) {
            m_listCtrl->Append(m_linkStyles->GetLinkStyle(i).m_name);
            m_listCtrl->Check(static_cast<unsigned>(i), m_linkStyles->GetLinkStyle(i).m_enabled);
        }
    m_listCtrl->Thaw();
    if (current != -1 && current < static_cast<int>(m_listCtrl->GetCount()))
        m_listCtrl->SetSelection(current);
    else
        m_listCtrl->SetSelection(wxNOT_FOUND);
}

// Copies the controls into the shown state and does nothing when there is none. It must run while
// m_currentStyle and m_currentState still name the state on screen; after a change of index it
// would write the old values into the new target.
void wxRichTextLinkStyleDialog::StoreControls()
{
    wxRichTextLinkStyleSelector* state = ShownState();
    if (!state)
        return;
    wxRichTextLinkStyle& style = m_linkStyles->GetLinkStyle(m_currentStyle);
    state->m_underliningMode = m_underliningCtrl->GetSelection();
    state->m_textColourMode = m_textColourModeCtrl->GetSelection();
    state->m_backgroundColourMode = m_backgroundModeCtrl->GetSelection();
    state->m_textColour = m_textColourCtrl->GetValue();
    state->m_backgroundColour = m_backgroundColourCtrl->GetValue();
    state->m_bold = m_boldCtrl->GetValue();
    state->m_italic = m_italicCtrl->GetValue();
    state->m_additionalProperties = m_cssCtrl->GetValue();
    // The associated style names belong to the link style as a whole, so they go to the style and
    // not to the single state.
    style.m_applyToStyles = m_associatedStylesCtrl->GetValue();
    // Brings the state's attributes into line with the fields just set. It comes before the copy
    // below so that the other states receive the updated attributes too.
    state->ApplyToAttributes();
    if (m_allStatesCtrl->GetValue()) {
        // Gives every other state the same content as the shown one. With m_currentState at 2,
        // selector 2 is left alone while 0, 1 and any above 2 are reset and overwritten, so their
        // individual formatting is lost.
        const wxRichTextLinkStyleSelector shown = *state;
        for (size_t i = 0; i < wxRichTextLinkStyle::kSelectorCount; ++i)
            if (static_cast<int>(i) != m_currentState) {
                style.GetSelector(i).Reset();
                style.GetSelector(i) = shown;
            }
    }
}

// Loads the shown state into the controls, or blanks them when there is none. The previous value
// of m_ignoreChanges is restored at the end, so callers that already hold the flag don't lose it.
// Text fields are set with ChangeValue, which sends no text event.
void wxRichTextLinkStyleDialog::UpdateControls()
{
    const bool wasIgnoring = m_ignoreChanges;
    m_ignoreChanges = true;
    const wxRichTextLinkStyleSelector* state = ShownState();
    bool backgroundSet = false;
    if (!state) {
        m_underliningCtrl->SetSelection(0);
        m_textColourModeCtrl->SetSelection(0);
        m_backgroundModeCtrl->SetSelection(0);
        m_textColourCtrl->ChangeValue(wxString());
        m_backgroundColourCtrl->ChangeValue(wxString());
        m_cssCtrl->ChangeValue(wxString());
        m_associatedStylesCtrl->ChangeValue(wxString());
        m_boldCtrl->SetValue(false);
        m_italicCtrl->SetValue(false);
        m_textColourSwatch->SetColour(*wxWHITE);
    } else {
        m_underliningCtrl->SetSelection(state->m_underliningMode);
        m_textColourModeCtrl->SetSelection(state->m_textColourMode);
        m_backgroundModeCtrl->SetSelection(state->m_backgroundColourMode);
        m_boldCtrl->SetValue(state->m_bold);
        m_italicCtrl->SetValue(state->m_italic);
        m_cssCtrl->ChangeValue(state->m_additionalProperties);
        m_associatedStylesCtrl->ChangeValue(m_linkStyles->GetLinkStyle(m_currentStyle).m_applyToStyles);
        // The colour text is shown only in the Specified mode. In any other mode the field is
        // blank, and the next StoreControls writes that blank back over whatever colour text the
        // record held.
        if (state->m_textColourMode == wxRichTextLinkStyleSelector::ModeSpecified) {
            m_textColourCtrl->ChangeValue(state->m_textColour);
            const wxColour colour = ParseColour(state->m_textColour);
            m_textColourSwatch->SetColour(colour.IsOk() ? colour : *wxWHITE);
        } else {
            m_textColourCtrl->ChangeValue(wxString());
            m_textColourSwatch->SetColour(*wxWHITE);
        }
        if (state->m_backgroundColourMode == wxRichTextLinkStyleSelector::ModeSpecified) {
            m_backgroundColourCtrl->ChangeValue(state->m_backgroundColour);
            const wxColour colour = ParseColour(state->m_backgroundColour);
            // Text that isn't a valid colour stays visible in the field so the user can correct
            // it, while the swatch falls back to white below.
            if (colour.IsOk()) {
                m_backgroundSwatch->SetColour(colour);
                backgroundSet = true;
            }
        } else {
            m_backgroundColourCtrl->ChangeValue(wxString());
        }
    }
    if (!backgroundSet)
        m_backgroundSwatch->SetColour(*wxWHITE);
    UpdateSample();
    m_ignoreChanges = wasIgnoring;
}

// Draws the sample from the controls rather than the record, so edits that haven't been stored yet
// show at once. With no style shown the sample is empty on white.
void wxRichTextLinkStyleDialog::UpdateSample()
{
    wxFont font = *wxNORMAL_FONT;
    // This light blue stands for the Default mode, and it also remains when a specified colour
    // can't be parsed. The None mode gives black instead.
    wxColour text(128, 128, 255);
    wxColour background;
    wxString sample;
    if (const wxRichTextLinkStyleSelector* state = ShownState()) {
        sample = _("Sample Link");
        const wxRichTextAttr& attributes = state->m_attributes;
        // Capitals have no control on this page, so they are read from the stored attributes.
        // Small capitals are approximated with full upper case.
        if (attributes.HasTextEffects() &&
            (attributes.GetTextEffects() & (wxTEXT_ATTR_EFFECT_CAPITALS | wxTEXT_ATTR_EFFECT_SMALL_CAPITALS)))
            sample.MakeUpper();
        // Anything but None is underlined, so the Default mode previews with an underline.
        font.SetUnderlined(m_underliningCtrl->GetSelection() != wxRichTextLinkStyleSelector::ModeNone);
        if (m_textColourModeCtrl->GetSelection() == wxRichTextLinkStyleSelector::ModeSpecified) {
            const wxColour parsed = ParseColour(m_textColourCtrl->GetValue());
            if (parsed.IsOk())
                text = parsed;
        } else if (m_textColourModeCtrl->GetSelection() == wxRichTextLinkStyleSelector::ModeNone) {
            text = *wxBLACK;
        }
        if (m_backgroundModeCtrl->GetSelection() == wxRichTextLinkStyleSelector::ModeSpecified)
            background = ParseColour(m_backgroundColourCtrl->GetValue());
        if (m_boldCtrl->GetValue())
            font.SetWeight(wxFONTWEIGHT_BOLD);
        if (m_italicCtrl->GetValue())
            font.SetStyle(wxFONTSTYLE_ITALIC);
    }
    m_previewText->SetFont(font);
    m_previewText->SetForegroundColour(text);
    m_previewText->SetBackgroundColour(background.IsOk() ? background : *wxWHITE);
    m_previewText->SetLabel(sample);
    // A bold or italic font can change the height of the text, and the label doesn't resize
    // itself, so the sizer has to place it again.
    m_previewCtrl->Layout();
    m_previewCtrl->Refresh();
}

// Refills a combo box with "(none)" and the record's style names, then shows the given value.
// Changing the box can raise the same events as a user's choice, so m_ignoreChanges must be set by
// the caller, or the handlers would write half-filled values into the record.
void wxRichTextLinkStyleDialog::FillLinkStyleChoice(wxComboBox* combo, const wxString& value)
{
    combo->Freeze();
    combo->Clear();
    combo->Append(kNone);
    wxArrayString names;
    if (m_linkStyles)
        m_linkStyles->GetLinkStyleNames(names);
    for (const wxString& name : names)
        combo->Append(name);
    combo->Thaw();
    if (value.empty() || value == kNone) {
        combo->SetSelection(0);
        return;
    }
    // The search ignores case, so a stored "web link" selects a row named "Web Link". A name that
    // isn't listed is put in as plain text instead of being dropped, which keeps it visible to the
    // user.
    const int found = combo->FindString(value, false);
    if (found != wxNOT_FOUND)
        combo->SetSelection(found);
    else
        combo->SetValue(value);
}

// Refills the second page's boxes, which is needed after each change to the set of style names
// because they list those names. True raises m_ignoreChanges for the duration; false leaves it as
// it is, for a caller that has already set it.
void wxRichTextLinkStyleDialog::PopulateDefaults(bool ignoreChanges)
{
    const bool wasIgnoring = m_ignoreChanges;
    if (ignoreChanges)
        m_ignoreChanges = true;
    if (m_showDocumentDefaults)
        FillLinkStyleChoice(m_documentStyleCtrl, m_documentLinkStyle);
    if (m_linkStyles)
        for (const wxString& category : m_linkStyles->GetCategoryNames())
            if (wxComboBox* combo = FindCategoryCtrl(category))
                FillLinkStyleChoice(combo, m_linkStyles->GetCategoryLinkStyle(category));
    m_ignoreChanges = wasIgnoring;
}

// The name is checked against the record's categories first, because a window search by name could
// otherwise hit an unrelated window. The cast gives null for anything but a combo box, and
// PopulateDefaults skips a category without one.
wxComboBox* wxRichTextLinkStyleDialog::FindCategoryCtrl(const wxString& category) const
{
    if (!m_linkStyles || m_linkStyles->GetCategoryNames().Index(category) == wxNOT_FOUND)
        return nullptr;
    return wxDynamicCast(FindWindowByName(category, const_cast<wxRichTextLinkStyleDialog*>(this)),
                         wxComboBox);
}

// Compares each state with selector 0, which is enough to show that they are all alike. The result
// sets the check box for applying changes to all states, so a style whose states match starts with
// shared editing on. An invalid index such as -1 gives false, leaving the box clear.
bool wxRichTextLinkStyleDialog::AllStatesEqual(int index) const
{
    if (!m_linkStyles || index < 0 || index >= static_cast<int>(m_linkStyles->GetCount()))
        return false;
    const wxRichTextLinkStyle& style = m_linkStyles->GetLinkStyle(index);
    for (size_t i = 1; i < wxRichTextLinkStyle::kSelectorCount; ++i)
        if (style.GetSelector(i) != style.GetSelector(0))
            return false;
    return true;
}

// Stores the old style before the index moves, then loads the new one. An index of -1 is allowed
// and blanks the controls. The flag is cleared at the end whatever it was before, so this isn't
// meant to be called while a caller holds it.
void wxRichTextLinkStyleDialog::SelectLinkStyle(int index)
{
    StoreControls();
    m_currentStyle = index;
    m_ignoreChanges = true;
    if (index >= 0 && index < static_cast<int>(m_listCtrl->GetCount()) && m_listCtrl->GetSelection() != index)
        m_listCtrl->SetSelection(index);
    UpdateControls();
    m_allStatesCtrl->SetValue(AllStatesEqual(m_currentStyle));
    m_ignoreChanges = false;
}

// Follows the same store, move, load order as SelectLinkStyle. The check box for all states is
// left alone, because it concerns the style and that stays the same; if it is ticked, the store
// has just made the states alike, so the controls show the same values for the new state.
void wxRichTextLinkStyleDialog::SelectState(int state)
{
    StoreControls();
    m_currentState = state;
    m_ignoreChanges = true;
    if (m_stateCtrl->GetSelection() != state)
        m_stateCtrl->SetSelection(state);
    UpdateControls();
    m_ignoreChanges = false;
}

// Returns a message for the user, or an empty string when there is nothing to report. An empty
// string therefore covers success as well as an empty name or no record, neither of which adds
// anything.
wxString wxRichTextLinkStyleDialog::AddLinkStyle(const wxString& name)
{
    if (name.empty() || !m_linkStyles)
        return wxString();
    if (m_linkStyles->FindEnabledLinkStyle(name) != -1)
        return _("Sorry, that name is taken. Please choose another.");
    // Saves the style on screen while the index still points at it. The lines below move the index
    // to the new one.
    StoreControls();
    wxRichTextLinkStyle style;
    style.m_name = name;
    m_linkStyles->AddLinkStyle(style);
    m_listCtrl->Append(name);
    m_ignoreChanges = true;
    // Relies on the new style being last in both the record and the list: with three styles
    // before, the count is now 4 and both the row and the index are 3.
    m_currentStyle = static_cast<int>(m_linkStyles->GetCount()) - 1;
    m_listCtrl->SetSelection(m_currentStyle);
    m_listCtrl->Check(static_cast<unsigned>(m_currentStyle), true);
    UpdateControls();
    m_allStatesCtrl->SetValue(AllStatesEqual(m_currentStyle));
    m_ignoreChanges = false;
    PopulateDefaults(true);
    return wxString();
}

// The document and the categories refer to styles by name, so a rename has to be carried over to
// them. An empty new name clears the references, which is how a deletion uses it. The record must
// not be null; the callers make sure by checking IsStyleShown first.
void wxRichTextLinkStyleDialog::RenameReferences(const wxString& oldName, const wxString& newName)
{
    if (m_documentLinkStyle == oldName)
        m_documentLinkStyle = newName;
    for (const wxString& category : m_linkStyles->GetCategoryNames())
        if (m_linkStyles->GetCategoryLinkStyle(category) == oldName)
            m_linkStyles->SetCategoryLinkStyle(category, newName);
    PopulateDefaults(true);
}

// Returns a message or an empty string, as AddLinkStyle does. Entering the present name again
// counts as no change and is caught before the search, which could otherwise find the style itself
// and report its name as taken.
wxString wxRichTextLinkStyleDialog::RenameShownLinkStyle(const wxString& name)
{
    if (!IsStyleShown())
        return wxString();
    wxRichTextLinkStyle& style = m_linkStyles->GetLinkStyle(m_currentStyle);
    const wxString oldName = style.m_name;
    if (name.empty() || name == oldName)
        return wxString();
    if (m_linkStyles->FindEnabledLinkStyle(name) != -1)
        return _("Sorry, that name is taken. Please choose another.");
    m_ignoreChanges = true;
    m_listCtrl->SetString(static_cast<unsigned>(m_currentStyle), name);
    // Replacing a row's text can reset its tick on some platforms, so the tick is set again from
    // the record.
    m_listCtrl->Check(static_cast<unsigned>(m_currentStyle), style.m_enabled);
    m_ignoreChanges = false;
    // The record gets the new name before the references are updated, because that step refills
    // the combo boxes from the names in the record.
    style.m_name = name;
    RenameReferences(oldName, name);
    return wxString();
}

// Removes the shown style without storing the controls, since their values go with it. Returns
// false when no style is shown. Asking the user is left to OnDelete.
bool wxRichTextLinkStyleDialog::DeleteShownLinkStyle()
{
    if (!IsStyleShown())
        return false;
    const int index = m_currentStyle;
    // Copied now because the style no longer exists when its references are cleared at the end.
    const wxString name = m_linkStyles->GetLinkStyle(index).m_name;
    m_ignoreChanges = true;
    // The row and the record entry are removed as a pair under the flag, so that no selection
    // event is handled while the two are out of step.
    m_listCtrl->Delete(static_cast<unsigned>(index));
    m_linkStyles->RemoveLinkStyle(static_cast<size_t>(index));
    const int count = static_cast<int>(m_linkStyles->GetCount());
    if (count == 0)
        m_currentStyle = -1;
    else if (index < count - 1)
        m_currentStyle = index;
    else if (index > 0)
        m_currentStyle = index - 1;
    else
        m_currentStyle = -1;
    if (m_currentStyle != -1)
        m_listCtrl->SetSelection(m_currentStyle);
    else
        m_listCtrl->SetSelection(wxNOT_FOUND);
    UpdateControls();
    m_allStatesCtrl->SetValue(AllStatesEqual(m_currentStyle));
    m_ignoreChanges = false;
    RenameReferences(name, wxString());
    return true;
}

// The current edits are stored first because the reload at the end replaces the controls from the
// record. That reload also moves the selection to the first style and refills the default boxes
// with the new names.
void wxRichTextLinkStyleDialog::AddStandardLinkStyles()
{
    if (!m_linkStyles)
        return;
    StoreControls();
    m_linkStyles->CreateStandardLinkStyles();
    TransferDataToWindow();
}

// Adds a name to the comma-separated list: "Body" plus "Heading" becomes "Body,Heading", and an
// empty field takes the name without a comma. Only the field changes here; the record gets it at
// the next StoreControls.
void wxRichTextLinkStyleDialog::AppendAssociatedStyle(const wxString& name)
{
    if (name.empty())
        return;
    wxString styles = m_associatedStylesCtrl->GetValue();
    if (!styles.empty())
        styles += wxS(",");
    m_associatedStylesCtrl->SetValue(styles + name);
}

void wxRichTextLinkStyleDialog::OnLinkStyleSelected(wxCommandEvent& WXUNUSED(event))
{
    if (m_ignoreChanges)
        return;
    SelectLinkStyle(m_listCtrl->GetSelection());
}

void wxRichTextLinkStyleDialog::OnLinkStyleToggled(wxCommandEvent& event)
{
    if (m_ignoreChanges || !m_linkStyles)
        return;
    // The row comes from the event, because the ticked row need not be the selected one.
    const int row = event.GetInt();
    if (row < 0 || row >= static_cast<int>(m_linkStyles->GetCount()))
        return;
    wxRichTextLinkStyle& style = m_linkStyles->GetLinkStyle(row);
    // The control has already flipped the tick by the time this runs, so in read-only mode it is
    // put back from the record.
    if (m_readOnly) {
        m_ignoreChanges = true;
        m_listCtrl->Check(static_cast<unsigned>(row), style.m_enabled);
        m_ignoreChanges = false;
    } else {
        style.m_enabled = m_listCtrl->IsChecked(static_cast<unsigned>(row));
    }
}

void wxRichTextLinkStyleDialog::OnAdd(wxCommandEvent& WXUNUSED(event))
{
    const wxString name = wxGetTextFromUser(_("Style") + wxS(":"), _("Style"), wxString(), this);
    // Cancelling the prompt gives an empty name, for which AddLinkStyle does nothing and returns
    // no message. OnRename depends on the same behaviour in RenameShownLinkStyle.
    const wxString problem = AddLinkStyle(name);
    if (!problem.empty())
        tsProjectManager::Prompt(problem, tsProjectManager::AppDisplayName(), wxOK | wxICON_INFORMATION,
                                 this);
}

void wxRichTextLinkStyleDialog::OnRename(wxCommandEvent& WXUNUSED(event))
{
    if (!IsStyleShown())
        return;
    const wxString name = wxGetTextFromUser(_("Style") + wxS(":"), _("Style"),
                                            m_linkStyles->GetLinkStyle(m_currentStyle).m_name, this);
    const wxString problem = RenameShownLinkStyle(name);
    if (!problem.empty())
        tsProjectManager::Prompt(problem, tsProjectManager::AppDisplayName(), wxOK | wxICON_INFORMATION,
                                 this);
}

void wxRichTextLinkStyleDialog::OnDelete(wxCommandEvent& WXUNUSED(event))
{
    if (!IsStyleShown())
        return;
    const wxString question =
        wxString::Format(_("Delete %s?"), m_linkStyles->GetLinkStyle(m_currentStyle).m_name);
    // No, Cancel and closing the prompt all keep the style; just an explicit Yes goes on to delete
    // it.
    if (tsProjectManager::Prompt(question, tsProjectManager::AppDisplayName(),
                                 wxYES_NO | wxCANCEL | wxICON_QUESTION, this) != wxYES)
        return;
    DeleteShownLinkStyle();
}

void wxRichTextLinkStyleDialog::OnStandard(wxCommandEvent& WXUNUSED(event))
{
    if (tsProjectManager::Prompt(_("Would you like Quobe to create standard link styles for you?"),
                                 tsProjectManager::AppDisplayName(), wxYES_NO | wxICON_QUESTION,
                                 this) != wxYES)
        return;
    AddStandardLinkStyles();
}

void wxRichTextLinkStyleDialog::OnStateSelected(wxCommandEvent& WXUNUSED(event))
{
    if (m_ignoreChanges)
        return;
    SelectState(m_stateCtrl->GetSelection());
}

// Refreshes the preview alone. The record takes the new value when StoreControls next runs, on a
// change of style or state or on OK.
void wxRichTextLinkStyleDialog::OnSampleChanged(wxCommandEvent& WXUNUSED(event))
{
    if (m_ignoreChanges)
        return;
    UpdateSample();
}

// Leaving the Specified mode clears that row's text and turns its swatch white, so the row never
// shows a colour that its mode ignores. Choosing Specified leaves both as they are for the user to
// fill in.
void wxRichTextLinkStyleDialog::OnColourModeSelected(wxCommandEvent& event)
{
    if (m_ignoreChanges)
        return;
    const bool text = event.GetId() == ID_TEXT_COLOUR_MODE;
    wxComboBox* mode = text ? m_textColourModeCtrl : m_backgroundModeCtrl;
    if (mode->GetSelection() != wxRichTextLinkStyleSelector::ModeSpecified) {
        m_ignoreChanges = true;
        (text ? m_textColourCtrl : m_backgroundColourCtrl)->ChangeValue(wxString());
        (text ? m_textColourSwatch : m_backgroundSwatch)->SetColour(*wxWHITE);
        m_ignoreChanges = false;
    }
    UpdateSample();
}

// Carries a typed colour over to the swatch and switches the mode to Specified, since otherwise
// the colour would have no effect. Text that isn't a colour yet changes nothing: while "blue" is
// being typed, "blu" leaves the swatch, the mode and the sample as they were.
void wxRichTextLinkStyleDialog::OnColourTyped(wxCommandEvent& event)
{
    if (m_ignoreChanges)
        return;
    const bool text = event.GetId() == ID_TEXT_COLOUR;
    const wxColour colour = ParseColour((text ? m_textColourCtrl : m_backgroundColourCtrl)->GetValue());
    if (!colour.IsOk())
        return;
    m_ignoreChanges = true;
    (text ? m_textColourSwatch : m_backgroundSwatch)->SetColour(colour);
    wxComboBox* mode = text ? m_textColourModeCtrl : m_backgroundModeCtrl;
    if (mode->GetSelection() != wxRichTextLinkStyleSelector::ModeSpecified)
        mode->SetSelection(wxRichTextLinkStyleSelector::ModeSpecified);
    UpdateSample();
    m_ignoreChanges = false;
}

// The reverse of OnColourTyped: a picked red of (255, 0, 0) is written to the field as "#FF0000"
// and the mode becomes Specified. ChangeValue sends no text event, so the two handlers don't
// trigger each other. The event is skipped in every case so that other handlers still see it.
void wxRichTextLinkStyleDialog::OnSwatchChanged(wxColourPickerEvent& event)
{
    if (!m_ignoreChanges) {
        const bool text = event.GetId() == ID_TEXT_COLOUR_SWATCH;
        const wxColour colour = (text ? m_textColourSwatch : m_backgroundSwatch)->GetColour();
        if (colour.IsOk()) {
            m_ignoreChanges = true;
            (text ? m_textColourCtrl : m_backgroundColourCtrl)->ChangeValue(ColourText(colour));
            wxComboBox* mode = text ? m_textColourModeCtrl : m_backgroundModeCtrl;
            if (mode->GetSelection() != wxRichTextLinkStyleSelector::ModeSpecified)
                mode->SetSelection(wxRichTextLinkStyleSelector::ModeSpecified);
            UpdateSample();
            m_ignoreChanges = false;
        }
    }
    event.Skip();
}

void wxRichTextLinkStyleDialog::OnMore(wxCommandEvent& WXUNUSED(event))
{
    if (!ShownState())
        return;
    // Brings the stored attributes up to date with the controls, so that the formatting dialog
    // opens on what the user sees. This store stands even if that dialog is cancelled.
    StoreControls();
    wxRichTextLinkStyleSelector* state = ShownState();
    const wxRichTextAttr before = state->m_attributes;
    wxRichTextFormattingDialog formatting(wxRICHTEXT_FORMAT_FONT, this, _("Formatting"));
    formatting.SetAttributes(before);
    if (formatting.ShowModal() != wxID_OK)
        return;
    const wxRichTextAttr& after = formatting.GetAttributes();
    // Unchanged attributes leave the state alone. The comparison needs the copy taken before the
    // dialog opened.
    if (after == before)
        return;
    // Only the shown state is changed here. If changes apply to all states, the others follow at
    // the next StoreControls, which copies the shown state over them.
    state->SetFromAttributes(after, true);
    UpdateControls();
}

// Serves both the "+C" and "+P" buttons; the event's id decides which kind of style names is
// offered. A style sheet is needed as the source of those names, and nothing happens without one.
void wxRichTextLinkStyleDialog::OnAddStyleName(wxCommandEvent& event)
{
    if (!m_styleSheet || !IsStyleShown() || m_readOnly)
        return;
    wxRichTextStyleSelectionDialog selection(
        this, wxRichTextStyleSelectionDialog::ID_STYLE_SELECTION_DIALOG, _("Styles"), wxDefaultPosition,
        wxSize(267, 185), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    selection.SetStyleNames(SortedStyleNames(m_styleSheet, event.GetId() == ID_ADD_PARAGRAPH_STYLE
                                                               ? qbSheetStyleKind::Paragraph
                                                               : qbSheetStyleKind::Character));
    if (selection.ShowModal() == wxID_OK)
        AppendAssociatedStyle(selection.GetStyleName());
}

// Stores a choice from the second page straight away, for the document's box or for the category
// given by the box's name. Row 0 is stored as an empty string and not as "(none)". Other combo
// boxes, such as the state box, are skipped so that their own handlers run.
void wxRichTextLinkStyleDialog::OnComboSelected(wxCommandEvent& event)
{
    if (m_ignoreChanges) {
        event.Skip();
        return;
    }
    auto* combo = wxDynamicCast(event.GetEventObject(), wxComboBox);
    if (combo && combo == m_documentStyleCtrl) {
        const wxString text = combo->GetValue();
        m_documentLinkStyle =
            combo->GetSelection() == 0 || text == kNone ? wxString() : combo->GetStringSelection();
        return;
    }
    if (combo && m_linkStyles && m_linkStyles->GetCategoryNames().Index(combo->GetName()) != wxNOT_FOUND) {
        const wxString text = combo->GetValue();
        m_linkStyles->SetCategoryLinkStyle(combo->GetName(),
                                           combo->GetSelection() == 0 || text == kNone ? wxString() : text);
        return;
    }
    event.Skip();
}

// Takes typed names, which need not match a listed style, and stores them at each change of the
// text. Text fields on the first page also end up here; the cast gives null for them, so the event
// is skipped and goes on to handlers such as OnColourTyped.
void wxRichTextLinkStyleDialog::OnComboText(wxCommandEvent& event)
{
    if (m_ignoreChanges) {
        event.Skip();
        return;
    }
    auto* combo = wxDynamicCast(event.GetEventObject(), wxComboBox);
    if (combo && combo == m_documentStyleCtrl) {
        const wxString text = combo->GetValue();
        m_documentLinkStyle = text == kNone ? wxString() : text;
        return;
    }
    if (combo && m_linkStyles && m_linkStyles->GetCategoryNames().Index(combo->GetName()) != wxNOT_FOUND) {
        const wxString text = combo->GetValue();
        m_linkStyles->SetCategoryLinkStyle(combo->GetName(), text == kNone ? wxString() : text);
        return;
    }
    event.Skip();
}

void wxRichTextLinkStyleDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    if (sm_uiCustomization)
        sm_uiCustomization->ShowHelp(sm_helpId, this);
}

// Both parts are needed: an object that can show help, and a topic other than -1 to pass to it.
void wxRichTextLinkStyleDialog::OnUpdateHelp(wxUpdateUIEvent& event)
{
    event.Enable(sm_uiCustomization && sm_helpId != -1);
}

void wxRichTextLinkStyleDialog::OnUpdateEditable(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly);
}

// Used for what acts on an existing style. Adding a style or creating the standard ones works with
// an empty list too, so those buttons use OnUpdateEditable instead.
void wxRichTextLinkStyleDialog::OnUpdateShown(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly && IsStyleShown());
}

void wxRichTextLinkStyleDialog::OnUpdateAddStyleName(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly && IsStyleShown() && m_styleSheet);
}

// When document defaults aren't shown, PopulateDefaults never fills this box, so it stays disabled
// as well as empty.
void wxRichTextLinkStyleDialog::OnUpdateDocumentStyle(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly && m_showDocumentDefaults);
}

void wxRichTextLinkStyleDialog::OnUpdateCategory(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly);
}
