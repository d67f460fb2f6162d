/*
 * Lets the user edit the properties of a horizontal rule through a modal dialog that works on its
 * own record. CreateControls builds the controls and ties most of them to fields of that record
 * with validators; the two colours have none and are moved by hand in the transfer methods, since
 * each needs both a check box and a swatch. Inside the dialog a colour is bare hexadecimal digits,
 * and on OK it becomes "#" and digits, or empty when its box is not ticked. EditHRuleInDialog
 * wraps the whole exchange for callers.
 */
#include "richtextutils/wxRichTextHRuleDialog.h"

#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

// Shared by all dialogs of this class. Null and -1 are working defaults: tooltips are shown, and
// the Help button stays disabled until both a customization and a help id are set.
wxUICustomization* wxRichTextHRuleDialog::sm_uiCustomization = nullptr;
int wxRichTextHRuleDialog::sm_helpId = -1;

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextHRuleDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxRichTextHRuleDialog, wxDialog)
    EVT_BUTTON(wxID_HELP, wxRichTextHRuleDialog::OnHelp)
    EVT_UPDATE_UI(wxID_HELP, wxRichTextHRuleDialog::OnUpdateHelp)
    EVT_COLOURPICKER_CHANGED(wxRichTextHRuleDialog::ID_HRULE_COLOUR, wxRichTextHRuleDialog::OnColourChanged)
    EVT_COLOURPICKER_CHANGED(wxRichTextHRuleDialog::ID_HRULE_BACKGROUND,
                             wxRichTextHRuleDialog::OnBackgroundColourChanged)
wxEND_EVENT_TABLE()
    // clang-format on

    namespace
{

    // Six hexadecimal digits, without "#", as the record keeps a colour in the dialog.
    wxString Digits(const wxColour& colour)
    {
        // Two digits for each part, padded with zeros, so the length is six whatever the colour:
        // 255, 128, 0 gives "FF8000".
        return wxString::Format(wxS("%02X%02X%02X"), colour.Red(), colour.Green(), colour.Blue());
    }

    // The reverse of Digits: "FF8000" is read as one number and cut into 255, 128 and 0 by the
    // shifts. On false the colour passed in is left untouched, which lets the caller keep what it
    // shows.
    bool ColourFromDigits(const wxString& digits, wxColour& colour)
    {
        if (digits.length() != 6)
            return false;
        unsigned long value = 0;
        if (!digits.ToULong(&value, 16))
            return false;
        colour.Set((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
        return true;
    }

    // Takes off one leading "#" and leaves other text as it is, so it may run again on a colour
    // already stripped.
    void StripHash(wxString & colour)
    {
        if (!colour.empty() && colour[0] == wxS('#'))
            colour.Remove(0, 1);
    }

    // An empty string is how the record says that no colour is wanted, so an unused colour is
    // cleared whatever the swatch shows. A used "FF8000" becomes "#FF8000"; one that already has
    // its "#" does not get a second.
    void AddHash(wxString & colour, bool used)
    {
        if (!used)
            colour.clear();
        else if (!colour.empty() && colour[0] != wxS('#'))
            colour.Prepend(wxS("#"));
    }

} // namespace

wxRichTextHRuleDialog::wxRichTextHRuleDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                             const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool wxRichTextHRuleDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                   const wxPoint& pos, const wxSize& size, long style)
{
    // The context help style only works if it is set before the window is created. SetExtraStyle
    // replaces the whole set of extra styles, so the one that keeps command events from travelling
    // on to the parent window is named here too.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    // Fits the window to its controls and makes that the smallest size; centring comes after, when
    // the size is final.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

bool wxRichTextHRuleDialog::ShowToolTips()
{
    return !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
}

void wxRichTextHRuleDialog::CreateControls()
{
    // Sizes are given in dialog units, so that the layout follows the size of the dialog's font.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto dialogUnits = [this](int x, int y) { return ConvertDialogToPixels(wxSize(x, y)); };
    const auto help = MakeHelpTextSetter(ShowToolTips());

    auto* inner = MakeDialogColumn(this, border);

    auto* note =
        new wxStaticText(this, wxID_STATIC,
                         _("Support for horizontal rule properties is dependent on export format and "
                           "properties will not show in the editor."));
    // Wrapped before the layout is worked out; otherwise the long sentence on one line would set
    // the width of the whole dialog.
    note->Wrap(dialogUnits(233, 0).x);
    inner->Add(note, 0, wxALIGN_LEFT | wxALL, border);
    inner->Add(3, 3, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);

    // A row of text and a line; the line has proportion 1 and so fills the width the text leaves.
    auto heading = [&](const wxString& label) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        inner->Add(row, 0, wxGROW | wxALL, border);
        row->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        row->Add(new wxStaticLine(this, wxID_STATIC), 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    };
    // Call this just before creating the control it names: the label's "&" key moves the focus to
    // the next control in tab order, which follows the order of creation.
    auto label = [&](wxSizer* sizer, const wxString& text) {
        sizer->Add(new wxStaticText(this, wxID_STATIC, text), 0,
                   wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border);
    };

    heading(_("Basic properties"));
    // The grid fills its two columns in the order of the Add calls, so each label or check box
    // must be followed at once by its control. The second column takes the spare width.
    auto* basic = new wxFlexGridSizer(0, 2, 0, 0);
    basic->AddGrowableCol(1);
    inner->Add(basic, 0, wxGROW | wxALL, border);

    // The order matters, since the position chosen is what the record stores: "Default" is at 2,
    // and StyleDefault is used below as such a position. Translating the words changes nothing in
    // the record.
    const wxString styles[] = {_("Solid"),  _("Shaded"), _("Default"), _("No Border"),
                               _("Dotted"), _("Dashed"), _("Double"),  _("Groove"),
                               _("Ridge"),  _("Inset"),  _("Outset")};
    label(basic, _("&Style:"));
    m_styleCtrl = new wxChoice(this, ID_HRULE_STYLE, wxDefaultPosition, wxSize(dialogUnits(53, 0).x, -1),
                               WXSIZEOF(styles), styles);
    m_styleCtrl->SetSelection(wxRichTextHRuleInfo::StyleDefault);
    help(m_styleCtrl, _("The style of rule."));
    basic->Add(m_styleCtrl, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border);

    // Stored by position as well: 0 left, 1 centre, 2 right.
    const wxString alignments[] = {_("Left"), _("Centre"), _("Right")};
    label(basic, _("&Alignment:"));
    m_alignmentCtrl = new wxChoice(this, ID_HRULE_ALIGNMENT, wxDefaultPosition,
                                   wxSize(dialogUnits(53, 0).x, -1), WXSIZEOF(alignments), alignments);
    m_alignmentCtrl->SetSelection(0);
    help(m_alignmentCtrl, _("The rule alignment."));
    basic->Add(m_alignmentCtrl, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border);

    label(basic, _("&Width:"));
    // Width, height and the height's label share one cell of the grid through this inner sizer;
    // the stretch spacer pushes the height to the right edge.
    auto* sizes = new wxBoxSizer(wxHORIZONTAL);
    basic->Add(sizes, 0, wxGROW | wxALL, 0);
    m_widthCtrl =
        new wxTextCtrl(this, ID_HRULE_WIDTH, wxString(), wxDefaultPosition, wxSize(dialogUnits(47, 0).x, -1));
    help(m_widthCtrl, _("Line width in percentage, cm, in, or px."));
    sizes->Add(m_widthCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    sizes->AddStretchSpacer();
    label(sizes, _("&Height:"));
    m_heightCtrl = new wxTextCtrl(this, ID_HRULE_HEIGHT, wxString(), wxDefaultPosition,
                                  wxSize(dialogUnits(47, 0).x, -1));
    help(m_heightCtrl, _("Line height in cm, in or px."));
    sizes->Add(m_heightCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    // The check box stands in the label column and says whether the colour counts. It is needed
    // because a swatch shows some colour even when the rule has none.
    m_colourCheckCtrl = new wxCheckBox(this, ID_HRULE_COLOUR_CHECK, _("C&olour:"));
    m_colourCheckCtrl->SetValue(false);
    help(m_colourCheckCtrl, _("Check to include a rule border colour."));
    basic->Add(m_colourCheckCtrl, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_colourCtrl = new wxColourPickerCtrl(this, ID_HRULE_COLOUR, *wxBLACK, wxDefaultPosition,
                                          wxSize(-1, dialogUnits(0, 12).y));
    help(m_colourCtrl, _("The rule border colour."));
    basic->Add(m_colourCtrl, 0, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, border);

    heading(_("Advanced properties"));
    auto* advanced = new wxFlexGridSizer(0, 2, 0, 0);
    advanced->AddGrowableCol(1);
    inner->Add(advanced, 0, wxGROW | wxALL, border);

    label(advanced, _("B&ox height:"));
    m_boxHeightCtrl = new wxTextCtrl(this, ID_HRULE_BOX_HEIGHT, wxString(), wxDefaultPosition,
                                     wxSize(dialogUnits(47, 0).x, -1));
    help(m_boxHeightCtrl, _("The height of the rule box. Leave blank for simple rules."));
    advanced->Add(m_boxHeightCtrl, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border);

    // Works as the colour pair above does, with white as the swatch's starting colour.
    m_backgroundColourCheckCtrl = new wxCheckBox(this, ID_HRULE_BACKGROUND_CHECK, _("&Background colour:"));
    m_backgroundColourCheckCtrl->SetValue(false);
    help(m_backgroundColourCheckCtrl, _("Check to include a background colour."));
    advanced->Add(m_backgroundColourCheckCtrl, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_backgroundColourCtrl = new wxColourPickerCtrl(this, ID_HRULE_BACKGROUND, *wxWHITE, wxDefaultPosition,
                                                    wxSize(-1, dialogUnits(0, 12).y));
    help(m_backgroundColourCtrl, _("The rule background colour. Only used if the box height is specified."));
    advanced->Add(m_backgroundColourCtrl, 0, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, border);

    label(advanced, _("Cl&ass:"));
    m_classCtrl = new wxTextCtrl(this, ID_HRULE_CLASS, wxString(), wxDefaultPosition,
                                 wxSize(dialogUnits(133, 0).x, -1));
    help(m_classCtrl, _("Optional CSS class."));
    advanced->Add(m_classCtrl, 0, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, border);

    label(advanced, _("C&ustom CSS:"));
    m_customCSSCtrl = new wxTextCtrl(this, ID_HRULE_CUSTOM_CSS, wxString(), wxDefaultPosition,
                                     dialogUnits(133, 37), wxTE_MULTILINE);
    help(m_customCSSCtrl,
         _("For HTML formats, CSS entered here will be used in place of specified properties."));
    advanced->Add(m_customCSSCtrl, 0, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, border);

    inner->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, border);
    auto* buttons = wxMakeOkCancelHelpRow(this, _("Cancels your changes."), help);
    inner->Add(buttons, 0, wxGROW | wxALL, border);

    // The validators keep pointers into m_ruleInfo, so its fields are read when the dialog opens
    // and written when it is accepted. A new field with a simple control needs only a line here;
    // the colours are left to the transfer methods.
    m_styleCtrl->SetValidator(wxGenericValidator(&m_ruleInfo.m_style));
    m_alignmentCtrl->SetValidator(wxGenericValidator(&m_ruleInfo.m_alignment));
    m_widthCtrl->SetValidator(wxGenericValidator(&m_ruleInfo.m_width));
    m_heightCtrl->SetValidator(wxGenericValidator(&m_ruleInfo.m_height));
    m_boxHeightCtrl->SetValidator(wxGenericValidator(&m_ruleInfo.m_boxHeight));
    m_classCtrl->SetValidator(wxGenericValidator(&m_ruleInfo.m_class));
    m_customCSSCtrl->SetValidator(wxGenericValidator(&m_ruleInfo.m_customCSS));
    m_styleCtrl->SetFocus();
}

bool wxRichTextHRuleDialog::TransferDataToWindow()
{
    // The "#" has to go first, because ColourFromDigits accepts exactly six characters. "#336699"
    // becomes "336699", ticks its box and sets the swatch to 51, 102, 153; an empty colour leaves
    // the box clear.
    StripHash(m_ruleInfo.m_colour);
    StripHash(m_ruleInfo.m_backgroundColour);
    m_colourCheckCtrl->SetValue(!m_ruleInfo.m_colour.empty());
    m_backgroundColourCheckCtrl->SetValue(!m_ruleInfo.m_backgroundColour.empty());
    const bool result = wxDialog::TransferDataToWindow();
    // The swatches keep the colour they have when the text is empty or unreadable.
    wxColour colour;
    if (ColourFromDigits(m_ruleInfo.m_colour, colour))
        m_colourCtrl->SetColour(colour);
    if (ColourFromDigits(m_ruleInfo.m_backgroundColour, colour))
        m_backgroundColourCtrl->SetColour(colour);
    return result;
}

bool wxRichTextHRuleDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    // The swatches are read whether or not they are ticked, and AddHash then decides: a black
    // swatch gives "000000", which becomes "#000000" with the box ticked and an empty string
    // without.
    m_ruleInfo.m_colour = Digits(m_colourCtrl->GetColour());
    m_ruleInfo.m_backgroundColour = Digits(m_backgroundColourCtrl->GetColour());
    AddHash(m_ruleInfo.m_colour, m_colourCheckCtrl->GetValue());
    AddHash(m_ruleInfo.m_backgroundColour, m_backgroundColourCheckCtrl->GetValue());
    return true;
}

void wxRichTextHRuleDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    // Without a customization there is nobody to show the help, so the click does nothing.
    if (sm_uiCustomization)
        sm_uiCustomization->ShowHelp(sm_helpId, this);
}

void wxRichTextHRuleDialog::OnUpdateHelp(wxUpdateUIEvent& event)
{
    // Asked again whenever the toolkit updates the user interface, so the button follows later
    // changes of the two shared settings. An id of -1 means that there is no topic to show.
    event.Enable(sm_uiCustomization && sm_helpId != -1);
}

void wxRichTextHRuleDialog::OnColourChanged(wxColourPickerEvent& event)
{
    // Choosing a colour ticks the box for the user, as the choice would otherwise be dropped on
    // OK. Setting the swatch from code sends no such event, so loading a rule without a colour
    // leaves the box clear.
    if (!m_colourCheckCtrl->GetValue() && m_colourCtrl->GetColour().IsOk())
        m_colourCheckCtrl->SetValue(true);
    event.Skip();
}

void wxRichTextHRuleDialog::OnBackgroundColourChanged(wxColourPickerEvent& event)
{
    // The same for the background: a picked colour counts without a second click on its box.
    if (!m_backgroundColourCheckCtrl->GetValue() && m_backgroundColourCtrl->GetColour().IsOk())
        m_backgroundColourCheckCtrl->SetValue(true);
    event.Skip();
}

bool EditHRuleInDialog(wxWindow* parent, wxRichTextHRuleInfo& rule)
{
    // The dialog edits its own record, so a cancelled dialog leaves the caller's rule as it was.
    // The rule must be set before ShowModal, which loads the controls as it opens; on OK the
    // controls are written back before it returns, so the record is complete when it is fetched. A
    // colour given without "#" comes back with one.
    wxRichTextHRuleDialog dialog(parent);
    dialog.SetRuleInfo(rule);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    rule = dialog.GetRuleInfo();
    return true;
}
