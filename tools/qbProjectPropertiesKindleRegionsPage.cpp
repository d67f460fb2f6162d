/*
 * Builds the page for fixed layout defaults and binds its controls, through validators, straight
 * to the settings held by the current properties dialog. That dialog must exist before Create
 * runs; without one the controls are built unbound and count as read-only. The base class transfer
 * then moves values both ways, once TransferDataToWindow has brought the book style into range. A
 * page template fills the controls and reaches the settings with the next transfer back, while the
 * two magnification regions bypass the controls and are edited in place through a separate dialog.
 */
#include "tools/qbProjectPropertiesKindleRegionsPage.h"

#include "project/ProjectAppServices.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/wxRichTextPageSizeDialog.h"
#include "richtextutils/wxRichTextPageSizeManager.h"
#include "tools/ebElementEditorDialog.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbRegionPropertiesDialog.h"
#include "ui/qbColourSwatch.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

// Lets wx create the page by class name through the default constructor, which runs only Init, so
// Create must follow. In the table below the two region buttons have no update handler: they stay
// enabled in a read-only project, so the regions can still be viewed.
wxIMPLEMENT_DYNAMIC_CLASS(qbProjectPropertiesKindleRegionsPage, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(qbProjectPropertiesKindleRegionsPage, wxPanel)
    EVT_BUTTON(ID_EDIT_TEXT_REGION, qbProjectPropertiesKindleRegionsPage::OnEditTextRegion)
    EVT_BUTTON(ID_EDIT_IMAGE_REGION, qbProjectPropertiesKindleRegionsPage::OnEditImageRegion)
    EVT_BUTTON(ID_PAGE_TEMPLATES, qbProjectPropertiesKindleRegionsPage::OnPageTemplates)
    EVT_UPDATE_UI(ID_BOOK_STYLE, qbProjectPropertiesKindleRegionsPage::OnUpdateWritable)
    EVT_UPDATE_UI(ID_WIDTH, qbProjectPropertiesKindleRegionsPage::OnUpdateWritable)
    EVT_UPDATE_UI(ID_PAGE_TEMPLATES, qbProjectPropertiesKindleRegionsPage::OnUpdateWritable)
    EVT_UPDATE_UI(ID_HEIGHT, qbProjectPropertiesKindleRegionsPage::OnUpdateWritable)
    EVT_UPDATE_UI(ID_MARGIN, qbProjectPropertiesKindleRegionsPage::OnUpdateWritable)
    EVT_UPDATE_UI(ID_USE_BACKGROUND, qbProjectPropertiesKindleRegionsPage::OnUpdateWritable)
    EVT_UPDATE_UI(ID_BACKGROUND, qbProjectPropertiesKindleRegionsPage::OnUpdateBackground)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// No current dialog counts as read-only, because there is then no working copy to edit. The update
// handlers and EditRegion both rely on this answer.
bool IsReadOnly()
{
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    return !dialog || dialog->IsReadOnly();
}

} // namespace

// Runs before Create in both constructors. Calling it later would lose the control pointers that
// CreateControls sets.
void qbProjectPropertiesKindleRegionsPage::Init()
{
    m_bookStyleCtrl = nullptr;
    m_widthCtrl = m_heightCtrl = m_marginCtrl = nullptr;
    m_useBackgroundCtrl = nullptr;
    m_backgroundCtrl = nullptr;
}

bool qbProjectPropertiesKindleRegionsPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                  const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

bool qbProjectPropertiesKindleRegionsPage::TransferDataToWindow()
{
    // A stored book style that no row stands for (a damaged or newer file) shows as the first.
    if (qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog()) {
        // A reference, so the correction changes the working copy itself, and it must come before
        // the base call, where the validator reads the same int. With the four rows built in
        // CreateControls, 0 to 3 are kept, while -1 or 7 becomes 0.
        int& type = dialog->GetProjectData().m_fixedLayoutSettings.m_pageType;
        if (type < 0 || type >= static_cast<int>(m_bookStyleCtrl->GetCount()))
            type = 0;
    }
    return wxPanel::TransferDataToWindow();
}

void qbProjectPropertiesKindleRegionsPage::CreateControls()
{
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    // The validators below keep addresses inside these settings, so the dialog's data must stay at
    // the same place for as long as the page transfers values.
    qbFixedLayoutSettings* settings = dialog ? &dialog->GetProjectData().m_fixedLayoutSettings : nullptr;
    const int border = 5;
    // Dialog units follow the font, so the wrapped texts keep their proportion to the controls at
    // other font sizes.
    const int wrap = ConvertDialogToPixels(wxSize(290, 0)).x;

    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    qbAddPropertiesHeading(this, top, _("Fixed layout defaults"), wxString());
    auto* about = new wxStaticText(
        this, wxID_STATIC,
        _("These settings are used as defaults when creating new fixed layout pages or configurations."));
    about->Wrap(wrap);
    top->Add(about, 0, wxALL, border);

    // Two columns filled in the order of the Add calls: each label must be followed at once by its
    // control, or every later row shifts by one cell.
    auto* grid = new wxFlexGridSizer(2, border, border);
    grid->AddGrowableCol(1);
    top->Add(grid, 0, wxGROW | wxALL, border);
    const auto label = [this, grid](const wxString& text) {
        grid->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL);
    };
    // Makes a text field for a size. A null value, passed when there is no dialog, leaves the
    // field without a validator, so transfers skip it.
    const auto sizeField = [this](int id, wxString* value, const wxString& help) {
        auto* text = new wxTextCtrl(this, id, wxString(), wxDefaultPosition,
                                    wxSize(ConvertDialogToPixels(wxSize(35, 0)).x, -1));
        if (value)
            text->SetValidator(wxGenericValidator(value));
        ebSetControlHelp(text, help);
        return text;
    };
    // Puts the unit after a control and returns the row, so that the width row can be extended
    // with the templates button.
    const auto unitRow = [this, border](wxWindow* control) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(control, 0, wxALIGN_CENTER_VERTICAL);
        row->Add(new wxStaticText(this, wxID_STATIC, _("px")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, border);
        return row;
    };

    label(_("&Book style:"));
    const wxString styles[] = {_("Portrait and landscape"), _("Portrait only"),
                               _("Landscape only, two pages per spread"), _("Landscape only, double-page spread")};
    m_bookStyleCtrl = new wxChoice(this, ID_BOOK_STYLE, wxDefaultPosition, wxDefaultSize, WXSIZEOF(styles), styles);
    // Needed when no validator is attached: a new wxChoice has no row selected.
    m_bookStyleCtrl->SetSelection(0);
    ebSetControlHelp(m_bookStyleCtrl, _("Choose the book style."));
    grid->Add(m_bookStyleCtrl, 0, wxALIGN_CENTER_VERTICAL);

    label(_("Page &width:"));
    m_widthCtrl = sizeField(ID_WIDTH, settings ? &settings->m_pageWidth : nullptr, _("The page width."));
    wxBoxSizer* widthRow = unitRow(m_widthCtrl);
    widthRow->AddStretchSpacer();
    auto* templates = new wxButton(this, ID_PAGE_TEMPLATES, _("&Page Templates"));
    ebSetControlHelp(templates, _("Choose from alternative page sizes."));
    widthRow->Add(templates, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, border);
    grid->Add(widthRow, 0, wxGROW);

    label(_("Page &height:"));
    m_heightCtrl = sizeField(ID_HEIGHT, settings ? &settings->m_pageHeight : nullptr, _("The page height."));
    grid->Add(unitRow(m_heightCtrl), 0);
    label(_("Page &margin:"));
    m_marginCtrl = sizeField(ID_MARGIN, settings ? &settings->m_pageMargin : nullptr, _("The page margin."));
    grid->Add(unitRow(m_marginCtrl), 0);

    // The check box takes the label cell of its row and serves as the label of the swatch beside
    // it.
    m_useBackgroundCtrl = new wxCheckBox(this, ID_USE_BACKGROUND, _("Backgr&ound:"));
    ebSetControlHelp(m_useBackgroundCtrl, _("Check to specify a background image."));
    grid->Add(m_useBackgroundCtrl, 0, wxALIGN_TOP);
    m_backgroundCtrl = new qbColourSwatch(this, ID_BACKGROUND, wxNullColour, wxDefaultPosition,
                                          ConvertDialogToPixels(wxSize(67, 37)), wxCOLOURSWATCH_KEEP_IMAGE_DATA);
    m_backgroundCtrl->SetSwatchType(wxColourSwatch::BitmapType);
    // SetValidator stores a clone, so temporaries are fine here; the clone still points at the
    // same settings. The book style is saved as the row index, which makes the order of the styles
    // array part of the stored data.
    if (settings) {
        m_bookStyleCtrl->SetValidator(wxGenericValidator(&settings->m_pageType));
        m_useBackgroundCtrl->SetValidator(wxGenericValidator(&settings->m_useBackgroundImage));
        m_backgroundCtrl->SetValidator(wxColourSwatchValidator(nullptr, &settings->m_backgroundImage));
    }
    ebSetControlHelp(m_backgroundCtrl, _("Specify a background image."));
    grid->Add(m_backgroundCtrl, 0);

    qbAddPropertiesHeading(this, top, _("Kindle magnification regions"), wxString());
    auto* regions = new wxStaticText(
        this, wxID_STATIC,
        _("For fixed layout books, you can customise the way that Kindle presents magnified text and image "
          "regions. As well as these project-wide properties, you can also set region properties per page, "
          "and per object. Switch auto magnification on and off in your configuration."));
    regions->Wrap(wrap);
    top->Add(regions, 0, wxALL, border);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    top->Add(buttons, 0, wxALL, border);
    buttons->Add(new wxButton(this, ID_EDIT_TEXT_REGION, _("Edit Magnification Region Properties for &Text Objects")),
                 0, wxGROW | wxBOTTOM, border);
    buttons->Add(
        new wxButton(this, ID_EDIT_IMAGE_REGION, _("Edit Magnification Region Properties for &Image Objects")), 0,
        wxGROW);
}

// The region is a reference into the working copy, so it takes no part in this page's transfers.
// The read-only flag is passed on because the buttons leading here are never disabled.
void qbProjectPropertiesKindleRegionsPage::EditRegion(qbFixedLayoutRegionProperties& region, const wxString& caption)
{
    qbEditRegionProperties(this, region, caption, IsReadOnly());
}

void qbProjectPropertiesKindleRegionsPage::OnEditTextRegion(wxCommandEvent&)
{
    if (qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog())
        EditRegion(dialog->GetProjectData().m_regionSettings.GetTextRegion(), _("Text Region Properties"));
}

void qbProjectPropertiesKindleRegionsPage::OnEditImageRegion(wxCommandEvent&)
{
    if (qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog())
        EditRegion(dialog->GetProjectData().m_regionSettings.GetImageRegion(), _("Image Region Properties"));
}

// The selected definition is obtained from the dialog, so it is used inside the inner block, while
// the dialog still exists. Cancel leaves the controls alone, but a changed list of sizes is saved
// after either result.
void qbProjectPropertiesKindleRegionsPage::OnPageTemplates(wxCommandEvent&)
{
    qbProjectAppServices& services = qbProjectAppServices::Get();
    wxRichTextPageSizeManager* sizes = services.GetPageSizeManager();
    if (!sizes)
        return;
    {
        wxRichTextPageSizeDialog dialog(sizes, wxGetTopLevelParent(this), wxRichTextPageSizeDialog::ID_PAGE_SIZES,
                                        _("Page Sizes"));
        if (dialog.ShowModal() == wxID_OK)
            if (const wxRichTextPageSizeDefinition* definition = dialog.GetSelectedDefinition())
                ShowPageSize(*definition);
    }
    // The list is the user's for every project: kept however the dialog closed.
    if (sizes->IsModified())
        services.SavePageSizes();
}

// Overwrites all the page size controls at once, including the background check box, so nothing of
// the previous size is mixed with the new one.
void qbProjectPropertiesKindleRegionsPage::ShowPageSize(const wxRichTextPageSizeDefinition& definition)
{
    m_widthCtrl->SetValue(definition.m_width);
    m_heightCtrl->SetValue(definition.m_height);
    m_marginCtrl->SetValue(definition.m_margin);
    m_useBackgroundCtrl->SetValue(definition.m_useBackgroundImage);
    if (definition.m_useBackgroundImage) {
        m_backgroundCtrl->SetSwatchType(wxColourSwatch::BitmapType);
        // The image data is copied first because the bitmap is rebuilt from it. If that fails, the
        // bitmap is emptied but the file name stays.
        m_backgroundCtrl->GetImageBlock().Copy(definition.m_backgroundImage);
        if (!m_backgroundCtrl->RestoreImageFromBlock())
            m_backgroundCtrl->SetBitmap(m_backgroundCtrl->GetFilename(), wxNullBitmap);
    } else {
        // Data, file name and bitmap are all emptied, so the former picture does not linger behind
        // the unticked box.
        m_backgroundCtrl->GetImageBlock().Clear();
        m_backgroundCtrl->SetBitmap(wxString(), wxNullBitmap);
    }
    m_backgroundCtrl->Refresh();
}

void qbProjectPropertiesKindleRegionsPage::OnUpdateWritable(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly());
}

// The swatch follows the check box without a click handler, since wx repeats update events: after
// a template without a background unticks the box, the next update disables the swatch.
void qbProjectPropertiesKindleRegionsPage::OnUpdateBackground(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly() && m_useBackgroundCtrl->GetValue());
}
