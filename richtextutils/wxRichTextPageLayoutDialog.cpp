/*
 * Edits the page style in m_pageStyle: page size, margins and numbering on a general tab, and a
 * header and a footer tab built by one shared method. TransferDataToWindow fills the controls from
 * the style and TransferDataFromWindow writes them back. Choosing a paper, editing header or
 * footer content and changing box properties write into m_pageStyle at once, before OK. The paper
 * and numbering choices work by position in parallel arrays, and one update handler decides which
 * controls are enabled. OK closes the dialog after the name and the first-page settings pass their
 * checks.
 */
#include "richtextutils/wxRichTextPageLayoutDialog.h"

#include "foundation/TextConversions.h"
#include "richtextutils/PaperTypes.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "richtextutils/wxRichTextEditorDialog.h"
#include "richtextutils/wxRichTextEditorDialogCustomisation.h"
#include "ui/wxCustomisableToolBar.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/app.h>
#include <wx/caret.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/cmndata.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/paper.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextsizepage.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

// -1 stands for no help topic and keeps the Help button disabled.
int wxRichTextPageLayoutDialog::sm_helpId = -1;
wxUICustomization* wxRichTextPageLayoutDialog::sm_uiCustomization = nullptr;

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextPageLayoutDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxRichTextPageLayoutDialog, wxDialog)
    EVT_CHECKBOX(ID_PAGE_SIZE_CHECK, wxRichTextPageLayoutDialog::OnPageSizeCheck)
    EVT_CHOICE(ID_PAPER_SIZE, wxRichTextPageLayoutDialog::OnPaperSize)
    EVT_CHOICE(ID_HEADER_CONTENT, wxRichTextPageLayoutDialog::OnHeaderContent)
    EVT_CHOICE(ID_FOOTER_CONTENT, wxRichTextPageLayoutDialog::OnFooterContent)
    EVT_BUTTON(ID_EDIT_HEADER, wxRichTextPageLayoutDialog::OnEditHeader)
    EVT_BUTTON(ID_EDIT_FOOTER, wxRichTextPageLayoutDialog::OnEditFooter)
    EVT_BUTTON(ID_HEADER_PROPERTIES, wxRichTextPageLayoutDialog::OnHeaderProperties)
    EVT_BUTTON(ID_FOOTER_PROPERTIES, wxRichTextPageLayoutDialog::OnFooterProperties)
    EVT_BUTTON(wxID_OK, wxRichTextPageLayoutDialog::OnOK)
    EVT_BUTTON(wxID_HELP, wxRichTextPageLayoutDialog::OnHelp)
    EVT_UPDATE_UI(wxID_ANY, wxRichTextPageLayoutDialog::OnUpdateUI)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// Marks a dimension as present and measured in tenths of a millimetre. A zero with these flags is
// a real size of nothing; a zero without them means that no size is given.
const int kTenthsSet = wxTEXT_ATTR_VALUE_VALID | wxTEXT_ATTR_UNITS_TENTHS_MM;

// The title of the message boxes; empty when there is no application object.
wxString AppName()
{
    return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
}

void MakeBold(wxWindow* window)
{
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    window->SetFont(font);
}

// The page's width, height and margins all sit in this one box. It is returned by reference, so
// setting a value through it changes the style itself.
wxTextBoxAttr& Box(wxRichTextMasterPageStyle& style)
{
    return style.m_pageLayout.m_sizeAttributes.GetTextBoxAttr();
}

// Works on a copy of the attributes and stores it back. The flag is removed after the encoding is
// set because SetFontEncoding turns that flag on; the other way round the content would still
// claim an encoding of its own.
void RemoveFontEncoding(wxRichTextBuffer& content)
{
    wxRichTextAttr attributes = content.GetAttributes();
    attributes.SetFontEncoding(wxFONTENCODING_DEFAULT);
    attributes.RemoveFlag(wxTEXT_ATTR_FONT_ENCODING);
    content.SetAttributes(attributes);
}

} // namespace

// Gives the message to show, or an empty string when there is nothing to object to. The two
// settings are compared just when both parts are enabled: with the footer off, a header that is
// the same on the first page and a footer that is not give no message.
wxString CheckHeaderFooterFirstPage(const wxRichTextPageLayoutStyle& layout)
{
    if (layout.m_header.m_enabled && layout.m_footer.m_enabled &&
        layout.m_header.m_sameOnFirstPage != layout.m_footer.m_sameOnFirstPage)
        return _("If both header and footer are enabled, 'Same content on first page' must be the same value in "
                 "the Header and Footer tabs.");
    return wxString();
}

wxRichTextPageLayoutDialog::wxRichTextPageLayoutDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                       const wxPoint& pos, const wxSize& size, long style)
{
    // Has to come before Create, which fills these pointers; afterwards it would wipe them out.
    Init();
    Create(parent, id, caption, pos, size, style);
}

wxRichTextPageLayoutDialog::~wxRichTextPageLayoutDialog() = default;

// Takes ownership: the object passed in belongs to this dialog from here on, and the one held
// before is deleted.
void wxRichTextPageLayoutDialog::SetCustomisation(wxRichTextEditorDialogCustomisation* customisation)
{
    m_customisation.reset(customisation);
}

// A sheet supplied by the customisation wins over m_styleSheet. The result can still be null,
// which ShowContentPreview allows for.
wxRichTextStyleSheet* wxRichTextPageLayoutDialog::GetPreviewStyleSheet() const
{
    if (m_customisation)
        if (wxRichTextStyleSheet* sheet = m_customisation->GetPreviewStyleSheet())
            return sheet;
    return m_styleSheet;
}

// Null pointers let the code that tests them, such as OnUpdateUI and GetChosenContent, run before
// the controls exist.
void wxRichTextPageLayoutDialog::Init()
{
    m_readOnly = false;
    m_styleSheet = nullptr;
    m_notebook = nullptr;
    m_nameCtrl = m_nextStyleCtrl = nullptr;
    m_pageSizeCheck = nullptr;
    m_paperSizeCtrl = m_layoutCtrl = nullptr;
    m_widthCtrl = m_heightCtrl = m_leftMarginCtrl = m_rightMarginCtrl = m_topMarginCtrl = m_bottomMarginCtrl =
        nullptr;
    m_registerTrueCheck = nullptr;
    m_referenceStyleCtrl = nullptr;
    m_numberingCtrl = nullptr;
    m_startNumberCheck = nullptr;
    m_startNumberCtrl = nullptr;
    m_headerCheck = m_headerAutoFitCheck = m_headerSameFirstCheck = m_headerSameLeftRightCheck = nullptr;
    m_footerCheck = m_footerAutoFitCheck = m_footerSameFirstCheck = m_footerSameLeftRightCheck = nullptr;
    m_headerContentCtrl = m_footerContentCtrl = nullptr;
    m_headerPreview = m_footerPreview = nullptr;
}

bool wxRichTextPageLayoutDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                        const wxPoint& pos, const wxSize& size, long style)
{
    // The recursive flag makes validation and data transfer reach the controls inside the
    // notebook's pages, which are not direct children of the dialog. The flags are set before the
    // window is created because the context help button depends on it.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    // Needs the finished controls: it fits the dialog to them and makes that the smallest size.
    // Centring follows, once the size is settled.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

bool wxRichTextPageLayoutDialog::ShowToolTips()
{
    return !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
}

// Builds the general tab in place and the two others through CreateHeaderFooterPage, then fills
// the paper and numbering choices. The values of the style itself arrive later, in
// TransferDataToWindow.
void wxRichTextPageLayoutDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto units = [this](int x) { return ConvertDialogToPixels(wxSize(x, 0)).x; };
    const auto help = MakeHelpTextSetter(ShowToolTips());

    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    m_notebook = new wxNotebook(this, ID_NOTEBOOK);
    outer->Add(m_notebook, 1, wxGROW | wxALL, border);

    auto* general = new wxPanel(m_notebook, ID_GENERAL_PAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* page = new wxBoxSizer(wxVERTICAL);
    general->SetSizer(page);
    // Adds a section title followed by a line that takes the remaining width. The title may be a
    // check box that switches the section.
    auto heading = [&](wxWindow* title) {
        // A bold font on a GTK check box leaves its label less room than it needs: only the
        // plain headings are bold.
        if (!wxDynamicCast(title, wxCheckBox))
            MakeBold(title);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        page->Add(row, 0, wxGROW | wxALL, border);
        row->Add(title, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        row->Add(new wxStaticLine(general, wxID_STATIC), 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    };
    auto label = [&](wxSizer* sizer, const wxString& text) {
        sizer->Add(new wxStaticText(general, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    };

    heading(new wxStaticText(general, wxID_STATIC, _("Style name")));
    auto* names = new wxFlexGridSizer(0, 2, 0, 0);
    page->Add(names, 0, wxGROW | wxLEFT, border * 4);
    label(names, _("&Name:"));
    m_nameCtrl = new wxTextCtrl(general, ID_NAME, wxString(), wxDefaultPosition, wxSize(units(133), -1));
    help(m_nameCtrl, _("The page style name."));
    names->Add(m_nameCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    label(names, _("Next s&tyle:"));
    m_nextStyleCtrl = new wxTextCtrl(general, ID_NEXT_STYLE, wxString(), wxDefaultPosition, wxSize(units(133), -1));
    help(m_nextStyleCtrl, _("The next page style name, used when a new page is created."));
    names->Add(m_nextStyleCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    m_pageSizeCheck = new wxCheckBox(general, ID_PAGE_SIZE_CHECK, _("&Page size and margins"));
    help(m_pageSizeCheck, _("Check to specify page size, clear to use configuration properties."));
    heading(m_pageSizeCheck);
    auto* paperRow = new wxBoxSizer(wxHORIZONTAL);
    page->Add(paperRow, 0, wxGROW | wxLEFT, border * 4);
    m_paperSizeCtrl = new wxChoice(general, ID_PAPER_SIZE);
    help(m_paperSizeCtrl, _("The paper size."));
    paperRow->Add(m_paperSizeCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    label(paperRow, _("&Layout:"));
    // The position in this list is what the style stores as m_layoutMode, so "Mirrored" is mode 1.
    // Reordering the texts would change the meaning of stored styles.
    const wxString layouts[] = {_("Right and left"), _("Mirrored"), _("Right only"), _("Left only")};
    m_layoutCtrl = new wxChoice(general, ID_LAYOUT, wxDefaultPosition, wxDefaultSize, WXSIZEOF(layouts), layouts);
    m_layoutCtrl->SetSelection(0);
    help(m_layoutCtrl, _("The page layout mode."));
    paperRow->Add(m_layoutCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    // Six columns hold two dimensions side by side, each made of a label, a field and its unit.
    auto* sizes = new wxFlexGridSizer(0, 6, 0, 0);
    page->Add(sizes, 0, wxLEFT, border * 4);
    // Creates the three cells of one dimension and returns the field, so that the caller can keep
    // it in its member.
    auto dimension = [&](const wxString& text, int id, const wxString& tip) {
        label(sizes, text);
        auto* field = new wxTextCtrl(general, id, wxString(), wxDefaultPosition, wxSize(units(33), -1));
        help(field, tip);
        sizes->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        label(sizes, _("cm"));
        return field;
    };
    m_widthCtrl = dimension(_("Custom &width:"), ID_CUSTOM_WIDTH, _("An optional custom page width."));
    m_heightCtrl = dimension(_("Custom &height:"), ID_CUSTOM_HEIGHT, _("An optional custom page height."));
    m_leftMarginCtrl = dimension(_("&Left margin:"), ID_LEFT_MARGIN, _("The left margin."));
    m_rightMarginCtrl = dimension(_("&Right margin:"), ID_RIGHT_MARGIN, _("The right margin."));
    m_topMarginCtrl = dimension(_("&Top margin:"), ID_TOP_MARGIN, _("The top margin."));
    m_bottomMarginCtrl = dimension(_("&Bottom margin:"), ID_BOTTOM_MARGIN, _("The bottom margin."));

    m_registerTrueCheck = new wxCheckBox(general, ID_REGISTER_TRUE, _("&Register-true text alignment"));
    help(m_registerTrueCheck, _("Aligns text to reduce shadows from the page reverse."));
    heading(m_registerTrueCheck);
    auto* reference = new wxBoxSizer(wxHORIZONTAL);
    page->Add(reference, 0, wxLEFT, border * 4);
    label(reference, _("R&eference style:"));
    // Starts without entries; TransferDataToWindow fills in the paragraph style names.
    m_referenceStyleCtrl = new wxComboBox(general, ID_REFERENCE_STYLE, wxString(), wxDefaultPosition,
                                          wxSize(units(147), -1), 0, nullptr, wxCB_DROPDOWN);
    help(m_referenceStyleCtrl, _("Paragraphs with this paragraph style, and styles based on it, will be aligned."));
    reference->Add(m_referenceStyleCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    heading(new wxStaticText(general, wxID_STATIC, _("Numbering")));
    auto* numbering = new wxFlexGridSizer(0, 4, 0, 0);
    page->Add(numbering, 0, wxLEFT, border * 4);
    label(numbering, _("N&umbering style:"));
    m_numberingCtrl = new wxChoice(general, ID_NUMBERING);
    help(m_numberingCtrl, _("The page numbering style."));
    numbering->Add(m_numberingCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_startNumberCheck = new wxCheckBox(general, ID_START_NUMBER_CHECK, _("&Start number:"));
    help(m_startNumberCheck, _("Check to specify a start number for this section."));
    numbering->Add(m_startNumberCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_startNumberCtrl = new wxTextCtrl(general, ID_START_NUMBER, wxString(), wxDefaultPosition, wxSize(units(33), -1));
    help(m_startNumberCtrl, _("The optional page start number."));
    numbering->Add(m_startNumberCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    m_notebook->AddPage(general, _("General"));
    m_notebook->AddPage(CreateHeaderFooterPage(m_notebook, true), _("Header"));
    m_notebook->AddPage(CreateHeaderFooterPage(m_notebook, false), _("Footer"));

    wxStdDialogButtonSizerEx* buttons = wxMakeOkCancelHelpRow(this, _("Cancels any changes."), help);
    // The OK and Help buttons are looked up by their standard ids, so their help texts can be set
    // only after this row exists.
    if (wxWindow* ok = FindWindow(wxID_OK))
        help(ok, _("Applies any changes."));
    if (wxWindow* helpButton = FindWindow(wxID_HELP))
        help(helpButton, _("Shows help for this dialog."));
    outer->Add(buttons, 0, wxGROW | wxALL, border);

    // Only the application's own trim sizes: the standard list is for office printers, not books.
    m_paperNames.Add("(custom)");
    // m_paperNames and m_paperIds run in parallel, and a position in the choice is an index into
    // both. Position 0 is the custom size with id 0; other methods test for selection 0 to
    // recognise it.
    m_paperIds.Add(0);
    GetPaperSizeNames(m_paperNames, m_paperIds, false);
    // Has to happen before the choice is filled: entries removed later would shift the arrays
    // against the positions shown.
    RemoveEnvelopeAndPostcardSizes(m_paperNames, m_paperIds);
    m_paperSizeCtrl->Append(m_paperNames);
    // These names and the values added below are parallel too: "I,II,III" is at 3, as is
    // wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER. The style stores the value, not the position.
    m_numberingNames = wxStringTokenize("(none)|1,2,3|i,ii,iii|I,II,III|a,b,c|A,B,C", "|");
    for (int value : std::initializer_list<int>{0, wxTEXT_ATTR_BULLET_STYLE_ARABIC, wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER,
                      wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER, wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER,
                      wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER})
        m_numberingValues.Add(value);
    m_numberingCtrl->Append(m_numberingNames);
    // The previews are for looking at, so they show no caret. A control may have none, hence the
    // test.
    for (wxRichTextCtrl* preview : {m_headerPreview, m_footerPreview})
        if (preview->GetCaret())
            preview->GetCaret()->Hide();
    m_nameCtrl->SetFocus();
}

// Builds the header or the footer tab. The flag picks the ids, the texts and, at the end, the
// members that receive the controls; the layout is the same for both. The caller adds the returned
// panel to the notebook.
wxWindow* wxRichTextPageLayoutDialog::CreateHeaderFooterPage(wxWindow* parent, bool header)
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const auto help = MakeHelpTextSetter(ShowToolTips());
    auto* panel = new wxPanel(parent, header ? ID_HEADER_PAGE : ID_FOOTER_PAGE, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL);
    auto* page = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(page);

    auto* check = new wxCheckBox(panel, header ? ID_HEADER_CHECK : ID_FOOTER_CHECK, header ? _("Header") : _("Footer"));
    help(check, header ? _("Check to specify a header.") : _("Check to specify a footer."));
    auto* headingRow = new wxBoxSizer(wxHORIZONTAL);
    page->Add(headingRow, 0, wxGROW | wxALL, border);
    headingRow->Add(check, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    headingRow->Add(new wxStaticLine(panel, wxID_STATIC), 1, wxALIGN_CENTER_VERTICAL | wxALL, border);

    auto* flagsRow = new wxBoxSizer(wxHORIZONTAL);
    page->Add(flagsRow, 0, wxGROW | wxLEFT, border * 4);
    auto* flags = new wxBoxSizer(wxVERTICAL);
    flagsRow->Add(flags, 1, wxGROW);
    auto* autoFit = new wxCheckBox(panel, header ? ID_HEADER_AUTO_FIT : ID_FOOTER_AUTO_FIT, _("&Auto-fit height"));
    help(autoFit, _("Check to choose a suitable height based on content."));
    flags->Add(autoFit, 0, wxALL, border);
    auto* sameFirst =
        new wxCheckBox(panel, header ? ID_HEADER_SAME_FIRST : ID_FOOTER_SAME_FIRST, _("&Same content on first page"));
    help(sameFirst, _("Clear to use different content for first and subsequent pages."));
    flags->Add(sameFirst, 0, wxALL, border);
    auto* sameLeftRight = new wxCheckBox(panel, header ? ID_HEADER_SAME_LEFT_RIGHT : ID_FOOTER_SAME_LEFT_RIGHT,
                                         _("Same content on left and &right pages"));
    help(sameLeftRight, _("Clear to use different content for left and right pages."));
    flags->Add(sameLeftRight, 0, wxALL, border);
    auto* properties =
        new wxButton(panel, header ? ID_HEADER_PROPERTIES : ID_FOOTER_PROPERTIES, _("&More Properties"));
    help(properties, _("Click to edit margins and more."));
    flagsRow->Add(properties, 0, wxALIGN_TOP | wxALL, border);

    // GetChosenContent relies on this order: 0 is the general content, 1 the first page, 2 the
    // left page.
    const wxString kinds[] = {header ? _("Header") : _("Footer"),
                              header ? _("First page header") : _("First page footer"),
                              header ? _("Left page header") : _("Left page footer")};
    auto* content = new wxChoice(panel, header ? ID_HEADER_CONTENT : ID_FOOTER_CONTENT, wxDefaultPosition,
                                 wxDefaultSize, WXSIZEOF(kinds), kinds);
    content->SetSelection(0);
    help(content, header ? _("Choose the kind of header to edit.") : _("Choose the kind of footer to edit."));
    page->Add(content, 0, wxLEFT | wxALL, border);
    auto* preview = new wxRichTextCtrl(panel, header ? ID_HEADER_PREVIEW : ID_FOOTER_PREVIEW, wxString(),
                                       wxDefaultPosition, ConvertDialogToPixels(wxSize(67, 49)), wxRE_READONLY);
    page->Add(preview, 1, wxGROW | wxALL, border);
    auto* edit = new wxButton(panel, header ? ID_EDIT_HEADER : ID_EDIT_FOOTER,
                              header ? _("&Edit Header") : _("&Edit Footer"));
    help(edit, header ? _("Click to edit the header.") : _("Click to edit the footer."));
    page->Add(edit, 0, wxALL, border);

    // The rest of the class reaches the controls through these members, so a control added to the
    // tab needs one for the header and one for the footer if it is to be read back.
    if (header) {
        m_headerCheck = check;
        m_headerAutoFitCheck = autoFit;
        m_headerSameFirstCheck = sameFirst;
        m_headerSameLeftRightCheck = sameLeftRight;
        m_headerContentCtrl = content;
        m_headerPreview = preview;
    } else {
        m_footerCheck = check;
        m_footerAutoFitCheck = autoFit;
        m_footerSameFirstCheck = sameFirst;
        m_footerSameLeftRightCheck = sameLeftRight;
        m_footerContentCtrl = content;
        m_footerPreview = preview;
    }
    return panel;
}

// Shows a length in centimetres. A dimension that is unset or in another unit leaves the field as
// it was, so the old text is not cleared.
void wxRichTextPageLayoutDialog::SetDimensionText(const wxTextAttrDimension& dimension, wxTextCtrl* field)
{
    if (!field || !dimension.IsValid() || dimension.GetUnits() != wxTEXT_ATTR_UNITS_TENTHS_MM)
        return;
    // A hundred tenths of a millimetre make a centimetre, so 2159 becomes "21.59". Formatting may
    // follow the locale and write a comma; the field gets a point in any case.
    wxString text = wxString::Format("%.2f", static_cast<float>(dimension.GetValue() / 100.0f));
    text.Replace(",", ".");
    // Unlike SetValue, this sends no text event.
    field->ChangeValue(text);
}

// The inverse of SetDimensionText: centimetres are read and stored in tenths of a millimetre.
void wxRichTextPageLayoutDialog::GetDimensionFromText(wxTextAttrDimension& dimension, const wxTextCtrl* field)
{
    if (!field)
        return;
    const wxString text = field->GetValue();
    // An empty field means no size at all, which differs from a typed 0: the flags are cleared, so
    // the dimension is no longer valid.
    if (text.empty()) {
        dimension.SetValue(0, 0);
        return;
    }
    // The added half rounds to the nearest whole unit. For "21.59" the product may come out a hair
    // under 2159, and the cast alone would then cut it to 2158.
    dimension.SetValue(static_cast<int>(StringToDouble(text) * 100.0 + 0.5), kTenthsSet);
}

// Copies the size of the chosen paper into the page. The id is tried first and the name just when
// the id finds nothing, which lets a paper be known by name alone. When neither is found, the
// result is false and the width and height stay as they are.
bool wxRichTextPageLayoutDialog::TakePaperSize()
{
    wxRichTextPageLayoutStyle& layout = m_pageStyle.m_pageLayout;
    const wxPrintPaperType* paper = FindPaperTypeById(layout.m_paperSize);
    if (!paper && !layout.m_paperSizeName.empty())
        paper = LookupNamedEntry(layout.m_paperSizeName);
    if (!paper)
        return false;
    // Paper types give their sizes in tenths of a millimetre already, so nothing is converted; A4
    // is 2100 by 2970.
    Box(m_pageStyle).GetWidth().SetValue(paper->GetWidth(), kTenthsSet);
    Box(m_pageStyle).GetHeight().SetValue(paper->GetHeight(), kTenthsSet);
    return true;
}

void wxRichTextPageLayoutDialog::ShowDimensions()
{
    wxTextBoxAttr& box = Box(m_pageStyle);
    SetDimensionText(box.GetWidth(), m_widthCtrl);
    SetDimensionText(box.GetHeight(), m_heightCtrl);
    SetDimensionText(box.GetMargins().GetLeft(), m_leftMarginCtrl);
    SetDimensionText(box.GetMargins().GetRight(), m_rightMarginCtrl);
    SetDimensionText(box.GetMargins().GetTop(), m_topMarginCtrl);
    SetDimensionText(box.GetMargins().GetBottom(), m_bottomMarginCtrl);
}

// Refills the controls from m_pageStyle, so anything typed but not yet stored is lost.
// OnPageSizeCheck calls TransferDataFromWindow first for that reason.
bool wxRichTextPageLayoutDialog::TransferDataToWindow()
{
    wxDialog::TransferDataToWindow();
    const wxRichTextPageLayoutStyle& layout = m_pageStyle.m_pageLayout;
    m_nameCtrl->ChangeValue(m_pageStyle.m_name);
    m_nextStyleCtrl->ChangeValue(m_pageStyle.m_nextStyleName);
    m_pageSizeCheck->SetValue(m_pageStyle.m_specifyPageSize);
    // The stored mode is the position in the list; a value outside it leaves the selection alone.
    if (layout.m_layoutMode >= 0 && layout.m_layoutMode < static_cast<int>(m_layoutCtrl->GetCount()))
        m_layoutCtrl->SetSelection(layout.m_layoutMode);
    m_registerTrueCheck->SetValue(layout.m_registerTrue);
    m_startNumberCheck->SetValue(layout.m_specifyStartNumber);
    m_startNumberCtrl->ChangeValue(wxString::Format("%d", layout.m_startNumber));
    m_headerCheck->SetValue(layout.m_header.m_enabled);
    m_headerAutoFitCheck->SetValue(layout.m_header.m_autoFitHeight);
    m_headerSameFirstCheck->SetValue(layout.m_header.m_sameOnFirstPage);
    m_headerSameLeftRightCheck->SetValue(layout.m_header.m_sameOnLeftAndRight);
    m_footerCheck->SetValue(layout.m_footer.m_enabled);
    m_footerAutoFitCheck->SetValue(layout.m_footer.m_autoFitHeight);
    m_footerSameFirstCheck->SetValue(layout.m_footer.m_sameOnFirstPage);
    m_footerSameLeftRightCheck->SetValue(layout.m_footer.m_sameOnLeftAndRight);

    // Freezing avoids flicker while the list is replaced. Clear also empties the text part, so the
    // stored style name is set after the list is filled.
    m_referenceStyleCtrl->Freeze();
    m_referenceStyleCtrl->Clear();
    m_referenceStyleCtrl->Append(m_paragraphStyleNames);
    m_referenceStyleCtrl->Thaw();
    m_referenceStyleCtrl->SetValue(layout.m_registerTrueParagraphStyle);

    int selection = 0;
    // Id 0 is not looked up: it would match the custom entry at position 0 and hide a paper that
    // is known by its name alone.
    const int byId = layout.m_paperSize != 0 ? m_paperIds.Index(layout.m_paperSize) : wxNOT_FOUND;
    if (byId != wxNOT_FOUND) {
        selection = byId;
    } else if (!layout.m_paperSizeName.empty()) {
        selection = m_paperNames.Index(layout.m_paperSizeName);
        // A named paper that is not in the list is appended to both arrays and to the choice,
        // which keeps the three in step. With 12 entries before, it lands at position 12. Its id
        // is 0, so the name alone identifies it later.
        if (selection == wxNOT_FOUND) {
            m_paperNames.Add(layout.m_paperSizeName);
            m_paperIds.Add(0);
            m_paperSizeCtrl->Append(layout.m_paperSizeName);
            selection = static_cast<int>(m_paperNames.GetCount()) - 1;
        }
    }
    m_paperSizeCtrl->SetSelection(selection);
    // A known paper overrides the width and height stored in the style, so this runs before the
    // fields are filled. For a custom size nothing is found and the stored numbers are shown.
    TakePaperSize();
    ShowDimensions();

    const int numbering = m_numberingValues.Index(layout.m_numberingStyle);
    if (numbering != wxNOT_FOUND)
        m_numberingCtrl->SetSelection(numbering);
    // The previews follow the kind of content selected on each tab, which this method does not
    // change.
    UpdateHeaderPreview();
    UpdateFooterPreview();
    return true;
}

// Stores the controls in m_pageStyle without judging them and returns true; the checks that can
// refuse the input are in OnOK.
bool wxRichTextPageLayoutDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    wxRichTextPageLayoutStyle& layout = m_pageStyle.m_pageLayout;
    m_pageStyle.m_name = m_nameCtrl->GetValue();
    m_pageStyle.m_nextStyleName = m_nextStyleCtrl->GetValue();
    m_pageStyle.m_specifyPageSize = m_pageSizeCheck->GetValue();
    if (m_layoutCtrl->GetSelection() != wxNOT_FOUND)
        layout.m_layoutMode = m_layoutCtrl->GetSelection();
    layout.m_registerTrue = m_registerTrueCheck->GetValue();
    layout.m_registerTrueParagraphStyle = m_referenceStyleCtrl->GetValue();
    layout.m_specifyStartNumber = m_startNumberCheck->GetValue();
    // Text that is not a whole number, such as "12a" or an empty field, fails to convert and the
    // start number keeps its old value.
    long start = 0;
    if (m_startNumberCtrl->GetValue().ToLong(&start))
        layout.m_startNumber = static_cast<int>(start);
    layout.m_header.m_enabled = m_headerCheck->GetValue();
    layout.m_header.m_autoFitHeight = m_headerAutoFitCheck->GetValue();
    layout.m_header.m_sameOnFirstPage = m_headerSameFirstCheck->GetValue();
    layout.m_header.m_sameOnLeftAndRight = m_headerSameLeftRightCheck->GetValue();
    layout.m_footer.m_enabled = m_footerCheck->GetValue();
    layout.m_footer.m_autoFitHeight = m_footerAutoFitCheck->GetValue();
    layout.m_footer.m_sameOnFirstPage = m_footerSameFirstCheck->GetValue();
    layout.m_footer.m_sameOnLeftAndRight = m_footerSameLeftRightCheck->GetValue();

    const int paper = m_paperSizeCtrl->GetSelection();
    // A custom size has neither id nor name; the width and height read from the fields below
    // describe it.
    if (paper == 0) {
        layout.m_paperSize = 0;
        layout.m_paperSizeName.clear();
    } else if (paper != wxNOT_FOUND) {
        // Both are stored because the id may be 0 for a paper that was added to the list by name.
        layout.m_paperSize = m_paperIds[paper];
        layout.m_paperSizeName = m_paperNames[paper];
    }
    // The fields are read for a listed paper as well. Choosing one has put its size into them, so
    // the same numbers come back.
    wxTextBoxAttr& box = Box(m_pageStyle);
    GetDimensionFromText(box.GetWidth(), m_widthCtrl);
    GetDimensionFromText(box.GetHeight(), m_heightCtrl);
    GetDimensionFromText(box.GetMargins().GetLeft(), m_leftMarginCtrl);
    GetDimensionFromText(box.GetMargins().GetRight(), m_rightMarginCtrl);
    GetDimensionFromText(box.GetMargins().GetTop(), m_topMarginCtrl);
    GetDimensionFromText(box.GetMargins().GetBottom(), m_bottomMarginCtrl);
    const int numbering = m_numberingCtrl->GetSelection();
    if (numbering != wxNOT_FOUND)
        layout.m_numberingStyle = m_numberingValues[numbering];
    return true;
}

// Puts the chosen paper's size into the style and the two size fields right away, without waiting
// for OK.
void wxRichTextPageLayoutDialog::OnPaperSize(wxCommandEvent& event)
{
    const int selection = event.GetSelection();
    if (m_paperNames.IsEmpty() || selection < 0)
        return;
    wxRichTextPageLayoutStyle& layout = m_pageStyle.m_pageLayout;
    // The zeros carry the valid flag so that SetDimensionText shows "0.00", ready to be overtyped;
    // without the flag the old paper's size would stay in the fields. The stored id and name are
    // cleared later, by TransferDataFromWindow.
    if (selection == 0) {
        Box(m_pageStyle).GetWidth().SetValue(0, kTenthsSet);
        Box(m_pageStyle).GetHeight().SetValue(0, kTenthsSet);
    } else {
        // TakePaperSize looks the paper up by these two members, so they are set before it is
        // called.
        layout.m_paperSize = m_paperIds[selection];
        layout.m_paperSizeName = m_paperNames[selection];
        TakePaperSize();
    }
    // Just the width and height are refreshed. ShowDimensions would also reset the margins and
    // discard what the user has typed there.
    SetDimensionText(Box(m_pageStyle).GetWidth(), m_widthCtrl);
    SetDimensionText(Box(m_pageStyle).GetHeight(), m_heightCtrl);
}

void wxRichTextPageLayoutDialog::OnPageSizeCheck(wxCommandEvent& event)
{
    // Clearing the box changes nothing else: the sizes stay in the style and in their disabled
    // fields.
    if (!event.IsChecked())
        return;
    // Stores what was typed on the other controls first, because the TransferDataToWindow at the
    // end refills them from the style. It must also come before the defaults are copied in, or the
    // old size fields would overwrite them.
    TransferDataFromWindow();
    // The print configuration's paper, as the page style tools last set it.
    const wxRichTextPageLayoutStyle& defaults = wxRichTextMasterPageStyle::GetDefaultMasterPageStyle().m_pageLayout;
    // These attributes include the margins, so they are replaced along with the width and height.
    m_pageStyle.m_pageLayout.m_sizeAttributes = defaults.m_sizeAttributes;
    m_pageStyle.m_pageLayout.m_paperSize = defaults.m_paperSize;
    m_pageStyle.m_pageLayout.m_paperSizeName = defaults.m_paperSizeName;
    m_pageStyle.m_pageLayout.m_layoutMode = defaults.m_layoutMode;
    TransferDataToWindow();
}

// Each failed check returns without passing the event on, which keeps the dialog open. The name is
// checked before anything is stored; the first-page check needs the stored layout and so comes
// after the transfer.
void wxRichTextPageLayoutDialog::OnOK(wxCommandEvent& event)
{
    if (m_nameCtrl->GetValue().empty()) {
        wxMessageBox(_("Please enter a name."), AppName(), wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    TransferDataFromWindow();
    const wxString problem = CheckHeaderFooterFirstPage(m_pageStyle.m_pageLayout);
    if (!problem.empty()) {
        wxMessageBox(problem, AppName(), wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    // Hands the event to the standard OK handling of wxDialog, which closes the dialog. That
    // handling transfers the data once more, which stores the same values again.
    event.Skip();
}

void wxRichTextPageLayoutDialog::OnHelp(wxCommandEvent&)
{
    if (sm_uiCustomization)
        sm_uiCustomization->ShowHelp(sm_helpId, this);
}

// Receives the update events of the dialog's controls and decides by id. The check boxes are read
// directly instead of m_pageStyle, so a click takes effect before anything is stored.
void wxRichTextPageLayoutDialog::OnUpdateUI(wxUpdateUIEvent& event)
{
    const bool editable = !m_readOnly;
    const bool pageSize = m_pageSizeCheck && m_pageSizeCheck->GetValue();
    const bool header = m_headerCheck && m_headerCheck->GetValue();
    const bool footer = m_footerCheck && m_footerCheck->GetValue();
    switch (event.GetId()) {
    case ID_NAME:
    case ID_NEXT_STYLE:
    case ID_PAGE_SIZE_CHECK:
    case ID_NUMBERING:
    case ID_START_NUMBER_CHECK:
    case ID_HEADER_CHECK:
    case ID_FOOTER_CHECK:
        event.Enable(editable);
        break;
    // The paper, layout and margins count just when the style specifies its own page size.
    case ID_PAPER_SIZE:
    case ID_LAYOUT:
    case ID_LEFT_MARGIN:
    case ID_RIGHT_MARGIN:
    case ID_TOP_MARGIN:
    case ID_BOTTOM_MARGIN:
        event.Enable(editable && pageSize);
        break;
    // With a listed paper the size comes from that paper, so the fields can be typed in for the
    // custom entry alone.
    case ID_CUSTOM_WIDTH:
    case ID_CUSTOM_HEIGHT:
        event.Enable(editable && pageSize && m_paperSizeCtrl->GetSelection() == 0);
        break;
    case ID_START_NUMBER:
        event.Enable(editable && m_startNumberCheck->GetValue());
        break;
    case ID_REFERENCE_STYLE:
        event.Enable(m_registerTrueCheck->GetValue());
        break;
    // The controls of the header tab follow its check box; the footer's group below works the same
    // way.
    case ID_HEADER_AUTO_FIT:
    case ID_HEADER_SAME_FIRST:
    case ID_HEADER_SAME_LEFT_RIGHT:
    case ID_HEADER_PROPERTIES:
    case ID_HEADER_CONTENT:
    case ID_HEADER_PREVIEW:
    case ID_EDIT_HEADER:
        event.Enable(editable && header);
        break;
    case ID_FOOTER_AUTO_FIT:
    case ID_FOOTER_SAME_FIRST:
    case ID_FOOTER_SAME_LEFT_RIGHT:
    case ID_FOOTER_PROPERTIES:
    case ID_FOOTER_CONTENT:
    case ID_FOOTER_PREVIEW:
    case ID_EDIT_FOOTER:
        event.Enable(editable && footer);
        break;
    case wxID_HELP:
        event.Enable(sm_helpId != -1);
        break;
    default:
        // Ids without a rule here are passed on, and this handler leaves their state alone.
        event.Skip();
        break;
    }
}

// Points at the buffer inside m_pageStyle that the tab's choice selects, so a change made through
// it changes the style. Null when the list does not exist or nothing is selected; the callers test
// for that.
wxRichTextBuffer* wxRichTextPageLayoutDialog::GetChosenContent(bool header)
{
    wxChoice* list = header ? m_headerContentCtrl : m_footerContentCtrl;
    switch (list ? list->GetSelection() : -1) {
    case 0:
        return header ? &m_pageStyle.m_header : &m_pageStyle.m_footer;
    case 1:
        return header ? &m_pageStyle.m_headerFirstPage : &m_pageStyle.m_footerFirstPage;
    case 2:
        return header ? &m_pageStyle.m_headerLeftPage : &m_pageStyle.m_footerLeftPage;
    default:
        return nullptr;
    }
}

void wxRichTextPageLayoutDialog::ShowContentPreview(wxRichTextBuffer& content, wxRichTextStyleSheet* styleSheet,
                                                    wxRichTextCtrl* preview)
{
    if (!preview)
        return;
    // Clearing comes first so that a content without paragraphs gives an empty preview instead of
    // the one shown before.
    preview->Clear();
    if (content.GetChildCount() > 0) {
        preview->GetBuffer().Copy(content);
        // The sheet is set after the copy because copying a buffer also takes over the style sheet
        // of its source. Without a sheet to set, the copied one stays.
        if (styleSheet)
            preview->GetBuffer().SetStyleSheet(styleSheet);
    }
    // The copied content has to be laid out anew for the preview's width before it is drawn.
    preview->GetBuffer().Invalidate(wxRICHTEXT_ALL);
    preview->LayoutContent();
    preview->Refresh();
}

// Repeats the choice of content and sheet each time, so it can be called after any change. With
// nothing selected, the preview stays as it is.
void wxRichTextPageLayoutDialog::UpdateHeaderPreview()
{
    if (wxRichTextBuffer* content = GetChosenContent(true))
        ShowContentPreview(*content, GetPreviewStyleSheet(), m_headerPreview);
}

void wxRichTextPageLayoutDialog::UpdateFooterPreview()
{
    if (wxRichTextBuffer* content = GetChosenContent(false))
        ShowContentPreview(*content, GetPreviewStyleSheet(), m_footerPreview);
}

void wxRichTextPageLayoutDialog::OnHeaderContent(wxCommandEvent&)
{
    UpdateHeaderPreview();
}

void wxRichTextPageLayoutDialog::OnFooterContent(wxCommandEvent&)
{
    UpdateFooterPreview();
}

// Lets the user edit one header or footer content in a separate dialog. The editor works on what
// SetBuffer gives it, and the result is taken back after OK. True means that the content was
// replaced; Cancel and read-only mode give false.
bool wxRichTextPageLayoutDialog::EditContent(wxRichTextBuffer& content, const wxString& caption, bool header)
{
    wxRichTextEditorDialog editor;
    // The editor gets a clone, so this dialog keeps its own customisation for the next edit and
    // for the preview sheet.
    if (m_customisation)
        editor.SetCustomisation(m_customisation->Clone());
    editor.SetLabelText(_("Content:"));
    editor.Create(this, wxID_ANY, caption);
    wxRichTextEditorContainerWindow* window = editor.GetEditorWindow();
    if (window) {
        // Read-only mode still opens the editor, for viewing; the format bar and the text control
        // are locked as well.
        window->EnableEditing(!m_readOnly);
        if (wxCustomisableToolBar* bar = window->GetFormatBar())
            bar->Enable(!m_readOnly);
    }
    if (editor.GetEditorCtrl())
        editor.GetEditorCtrl()->SetEditable(!m_readOnly);
    // Done before the content is handed over, so the editor starts without a fixed font encoding.
    // It changes the stored content itself, even if the user then cancels.
    RemoveFontEncoding(content);
    editor.SetBuffer(content, GetPreviewStyleSheet());
    const int answer = editor.ShowModal();
    // Stored before the answer is looked at, so the window's geometry is remembered after Cancel
    // too.
    wxRichTextEditorDialog::StoreLastGeometry(&editor);
    if (answer != wxID_OK || m_readOnly)
        return false;
    wxRichTextBuffer edited;
    editor.GetBuffer(edited);
    content.Copy(edited);
    // Needed a second time because the copy has replaced the attributes cleaned before the edit.
    RemoveFontEncoding(content);
    // The layout data of the old text no longer fits the new one, so it is marked for
    // recalculation.
    content.Invalidate(wxRICHTEXT_ALL);
    ShowContentPreview(content, GetPreviewStyleSheet(), header ? m_headerPreview : m_footerPreview);
    return true;
}

void wxRichTextPageLayoutDialog::OnEditHeader(wxCommandEvent&)
{
    // The result of EditContent is not needed here: it refreshes the preview itself when the
    // content has changed.
    if (wxRichTextBuffer* content = GetChosenContent(true))
        EditContent(*content, _("Edit Header"), true);
}

void wxRichTextPageLayoutDialog::OnEditFooter(wxCommandEvent&)
{
    if (wxRichTextBuffer* content = GetChosenContent(false))
        EditContent(*content, _("Edit Footer"), false);
}

// Opens the toolkit's formatting dialog on the header's or footer's box for margins, size, borders
// and background.
void wxRichTextPageLayoutDialog::EditBoxProperties(bool header)
{
    // The header and footer boxes neither float nor move: the size page shows only their size.
    const auto showSizeControls = [](bool show) {
        wxRichTextSizePage::ShowFloatingAndAlignmentControls(show);
        wxRichTextSizePage::ShowPositionControls(show);
        wxRichTextSizePage::ShowPositionModeControls(show);
        wxRichTextSizePage::ShowRightBottomPositionControls(show);
        wxRichTextSizePage::ShowMoveObjectControls(show);
        wxRichTextSizePage::ShowMinMaxSizeControls(show);
    };
    // These switches are static and apply to the size pages of the whole program. They are set
    // before the formatting dialog is built, since its page is created with it, and turned on
    // again at the end; a return added in between would leave other dialogs without those
    // controls.
    showSizeControls(false);
    {
        wxRichTextFormattingDialog formatting(wxRICHTEXT_FORMAT_MARGINS | wxRICHTEXT_FORMAT_SIZE |
                                                  wxRICHTEXT_FORMAT_BORDERS | wxRICHTEXT_FORMAT_BACKGROUND,
                                              this, _("Formatting"));
        // A reference into the page style, so the assignment after OK changes the style directly.
        // In read-only mode the dialog can be looked at, but its result is dropped.
        wxRichTextAttr& attributes =
            header ? m_pageStyle.m_pageLayout.m_header.m_attributes : m_pageStyle.m_pageLayout.m_footer.m_attributes;
        formatting.SetAttributes(attributes);
        if (formatting.ShowModal() == wxID_OK && !m_readOnly)
            attributes = formatting.GetAttributes();
    }
    // Comes after the inner block, so the formatting dialog is already destroyed. The controls are
    // turned on whatever their state was before.
    showSizeControls(true);
}

void wxRichTextPageLayoutDialog::OnHeaderProperties(wxCommandEvent&)
{
    EditBoxProperties(true);
}

void wxRichTextPageLayoutDialog::OnFooterProperties(wxCommandEvent&)
{
    EditBoxProperties(false);
}
