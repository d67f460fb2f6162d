#include "richtextutils/tables/wxRichTextTableGalleryDialog.h"

#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextsizepage.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextTableGalleryDialog, wxDialog);

namespace {

const int kBorder = 5;

enum
{
    ID_COMMANDS = 11501,
    ID_TEMPLATES = 11502,
    ID_CUSTOMISE = 11503,
    ID_FILTER = 11504,
    ID_PREVIEW = 11505,
    ID_REGIONS = 11507,
    ID_REGION_BOX = 11508,
    ID_REGION_PARAGRAPH = 11509,
    ID_TABLE_BOX = 11510
};

void Describe(wxWindow* window, const wxString& text)
{
    window->SetHelpText(text);
}

} // namespace

bool wxRichTextCheckListBox::Create(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                    const wxSize& size, const wxArrayString& choices, long style)
{
    if (!wxCheckListBox::Create(parent, id, position, size, choices, style, wxDefaultValidator,
                                wxS("listBox")))
        return false;
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    return true;
}

bool* wxRichTextTableGalleryDialog::FilterSwitch(wxRichTextTableTemplateOptions& options, unsigned int item)
{
    bool* switches[] = {&options.m_applyBorders, &options.m_applyMargins, &options.m_applyCellColour,
                        &options.m_applySize, &options.m_applyParagraphStyle};
    return item < 5 ? switches[item] : nullptr;
}

bool wxRichTextTableGalleryDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                          const wxPoint& position, const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, position, size, style, wxS("dialog")))
        return false;
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void wxRichTextTableGalleryDialog::SetCustomTemplate(const wxRichTextTableTemplate& custom)
{
    m_custom = custom;
    m_hasCustom = true;
}

void wxRichTextTableGalleryDialog::CreateControls()
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(nameRow, 0, wxGROW | wxALL, kBorder);
    nameRow->Add(new wxStaticText(this, wxID_STATIC, _("Gallery:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                 kBorder);
    m_galleryName = new wxStaticText(this, wxID_STATIC, wxS("FILENAME"), wxDefaultPosition, wxDefaultSize,
                                     wxST_NO_AUTORESIZE);
    nameRow->Add(m_galleryName, 1, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    auto* commands =
        new wxButton(this, ID_COMMANDS, wxS("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    Describe(commands, _("Shows further template commands."));
    nameRow->Add(commands, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(columns, 1, wxGROW | wxALL, 0);
    auto* left = new wxBoxSizer(wxVERTICAL);
    columns->Add(left, 0, wxGROW | wxALL, 0);
    left->Add(new wxStaticText(this, wxID_STATIC, _("&Table templates:")), 0, wxLEFT | wxRIGHT | wxTOP,
              kBorder);
    m_templateList = new wxListBox(this, ID_TEMPLATES, wxDefaultPosition,
                                   ConvertDialogToPixels(wxSize(120, 111)), 0, nullptr, wxLB_SINGLE);
    Describe(m_templateList, _("Available table templates."));
    left->Add(m_templateList, 1, wxGROW | wxALL, kBorder);
    auto* customise = new wxButton(this, ID_CUSTOMISE, _("C&ustomise"));
    Describe(customise, _("Customises the selected template."));
    left->Add(customise, 0, wxALIGN_RIGHT | wxALL, kBorder);
    left->Add(new wxStaticText(this, wxID_STATIC, _("&Filter:")), 0, wxLEFT | wxRIGHT | wxTOP, kBorder);
    m_filter = new wxRichTextCheckListBox(this, ID_FILTER, wxDefaultPosition,
                                          wxSize(-1, ConvertDialogToPixels(wxSize(-1, 55)).y),
                                          wxArrayString(), wxLB_SINGLE);
    Describe(m_filter, _("The templates elements to include or exclude."));
    left->Add(m_filter, 0, wxGROW | wxALL, kBorder);

    auto* right = new wxBoxSizer(wxVERTICAL);
    columns->Add(right, 1, wxGROW | wxALL, 0);
    right->Add(new wxStaticText(this, wxID_STATIC, _("&Preview:")), 0, wxLEFT | wxRIGHT | wxTOP, kBorder);
    m_preview = new wxRichTextCtrl(this, ID_PREVIEW, wxString(), wxDefaultPosition,
                                   ConvertDialogToPixels(wxSize(253, 123)), wxRE_READONLY | wxRE_MULTILINE);
    m_preview->SetExtraStyle(wxRICHTEXT_EX_NO_GUIDELINES);
    Describe(m_preview, _("Shows a preview of the selected template."));
    right->Add(m_preview, 1, wxGROW | wxALL, kBorder);
    m_customisation = new wxBoxSizer(wxVERTICAL);
    right->Add(m_customisation, 0, wxGROW);
    m_customisation->Add(new wxStaticText(this, wxID_STATIC, _("&Regions to customise:")), 0,
                         wxLEFT | wxRIGHT | wxTOP, kBorder);
    auto* regionRow = new wxBoxSizer(wxHORIZONTAL);
    m_customisation->Add(regionRow, 0, wxGROW);
    m_regionList =
        new wxListBox(this, ID_REGIONS, wxDefaultPosition,
                      wxSize(-1, ConvertDialogToPixels(wxSize(-1, 43)).y), 0, nullptr, wxLB_SINGLE);
    Describe(m_regionList, _("The template regions to edit."));
    regionRow->Add(m_regionList, 1, wxGROW | wxALL, kBorder);
    auto* regionButtons = new wxBoxSizer(wxVERTICAL);
    regionRow->Add(regionButtons, 0, wxGROW);
    const struct
    {
        int id;
        const wxString label;
        const wxString help;
    } buttons[] = {{ID_REGION_BOX, _("Region &Box Formatting"), _("Changes the region box attributes.")},
                   {ID_REGION_PARAGRAPH, _("Region &Paragraph Formatting"),
                    _("Changes the paragraph region attributes.")},
                   {ID_TABLE_BOX, _("T&able Box Formatting"), _("Changes the table box attributes.")}};
    for (const auto& b : buttons) {
        auto* button = new wxButton(this, b.id, b.label);
        Describe(button, b.help);
        regionButtons->Add(button, 0, wxGROW | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
    }

    outer->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, kBorder);
    wxStdDialogButtonSizerEx* row = wxCreateStdDialogButtonSizerEx(this, wxOK | wxCANCEL);
    if (wxButton* ok = row->GetAffirmativeButton())
        Describe(ok, _("Chooses the selected template."));
    if (wxButton* cancel = row->GetCancelButton())
        Describe(cancel, _("Cancels this operation."));
    outer->Add(row, 0, wxGROW | wxALL, kBorder);

    m_updating = true;
    for (const wxString& item :
         {_("Borders"), _("Margins"), _("Cell colour"), _("Size"), _("Paragraph style")})
        m_filter->Append(item);
    // All five items show without scrolling; GTK's rows are taller than a line of text.
    m_filter->SetInitialSize(
        wxSize(50, std::max(5 * (m_filter->GetCharHeight() + 2) + 6, m_filter->GetBestSize().y)));
    for (unsigned int i = 0; i < 5; ++i)
        m_filter->Check(i, *FilterSwitch(m_options, i));
    m_updating = false;

    wxString name = _("Default");
    if (m_manager)
        name = m_manager->GetFilename().empty() ? wxString() : wxFileName(m_manager->GetFilename()).GetName();
    m_galleryName->SetLabel(name);
    ShowCustomisation(false);
    int initial = wxNOT_FOUND;
    if (m_manager && !m_initialName.empty())
        initial = m_manager->GetTemplates().Find(m_initialName);
    if (m_hasCustom)
        initial = CustomIndex();
    RefreshTemplateList(initial);
    m_templateList->SetFocus();

    // The gallery's own commands (adding, cloning, opening and saving galleries) come with their menu.
    commands->Enable(false);
    m_templateList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
        if (!m_updating)
            SelectTemplate(event.GetSelection(), true);
    });
    m_filter->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent&) {
        if (!m_updating && GetSelection() != wxNOT_FOUND)
            SelectTemplate(GetSelection(), true);
    });
    customise->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (wxRichTextTableTemplate* chosen = GetSelectedGalleryTemplate()) {
            m_custom = *chosen;
            m_updating = true;
            m_templateList->SetSelection(CustomIndex());
            m_updating = false;
            SelectTemplate(CustomIndex(), true);
        }
    });
    customise->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        event.Enable(GetSelectedGalleryTemplate() != nullptr);
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EditRegion(false); }, ID_REGION_BOX);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EditRegion(true); }, ID_REGION_PARAGRAPH);
    for (int id : {ID_REGION_BOX, ID_REGION_PARAGRAPH})
        Bind(
            wxEVT_UPDATE_UI,
            [this](wxUpdateUIEvent& event) {
                event.Enable(IsCustomTemplateSelected() && m_regionList->GetSelection() != wxNOT_FOUND);
            },
            id);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (IsCustomTemplateSelected() && EditFormatting(m_custom.m_tableFormatting, false))
                SelectTemplate(GetSelection(), false);
        },
        ID_TABLE_BOX);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& event) {
            ReadFilter();
            event.Skip();
        },
        wxID_OK);
}

int wxRichTextTableGalleryDialog::CustomIndex() const
{
    return m_manager ? static_cast<int>(m_manager->GetTemplates().GetCount()) : 0;
}

void wxRichTextTableGalleryDialog::ReadFilter()
{
    for (unsigned int i = 0; i < 5 && i < m_filter->GetCount(); ++i)
        *FilterSwitch(m_options, i) = m_filter->IsChecked(i);
}

void wxRichTextTableGalleryDialog::ShowCustomisation(bool show)
{
    if (!m_customisation || m_customisationShown == show)
        return;
    m_customisationShown = show;
    GetSizer()->Show(m_customisation, show, true);
    Layout();
}

void wxRichTextTableGalleryDialog::RefreshTemplateList(int selection)
{
    if (!m_manager)
        return;
    m_updating = true;
    m_templateList->Clear();
    for (const wxString& name : m_manager->GetTemplates().GetNames())
        m_templateList->Append(name);
    m_templateList->Append(_("(custom)"));
    if (selection == wxNOT_FOUND)
        selection = 0;
    m_templateList->SetSelection(selection);
    SelectTemplate(selection, true);
    m_updating = false;
}

bool wxRichTextTableGalleryDialog::SelectTemplate(int index, bool refreshRegions)
{
    if (!m_manager)
        return false;
    if (wxRichTextTableTemplate* chosen = GetSelectedGalleryTemplate()) {
        ShowPreview(*chosen);
        ShowCustomisation(false);
    } else if (index == CustomIndex()) {
        ShowPreview(m_custom);
        if (refreshRegions) {
            RefreshRegionList();
            ShowCustomisation(true);
        }
    }
    return true;
}

void wxRichTextTableGalleryDialog::RefreshRegionList()
{
    if (!IsCustomTemplateSelected())
        return;
    m_regionList->Clear();
    for (size_t i = 0; i < m_custom.GetCommandCount(); ++i)
        m_regionList->Append(m_custom.GetCommand(i).m_name);
    if (m_regionList->GetCount() > 0)
        m_regionList->SetSelection(0);
}

void wxRichTextTableGalleryDialog::ShowPreview(const wxRichTextTableTemplate& shown)
{
    ReadFilter();
    m_preview->SetFocusObject(&m_preview->GetBuffer());
    m_preview->Clear();
    m_preview->Freeze();
    const int rows = shown.m_sampleRows < 1 ? 2 : shown.m_sampleRows;
    const int columns = shown.m_sampleColumns < 1 ? 2 : shown.m_sampleColumns;
    wxRichTextAttr cellAttributes;
    cellAttributes.GetTextBoxAttr().GetWidth().SetValue(100, wxTEXT_ATTR_UNITS_PIXELS);
    cellAttributes.GetTextBoxAttr().GetHeight().SetValue(40, wxTEXT_ATTR_UNITS_PIXELS);
    m_preview->BeginSuppressUndo();
    if (wxRichTextTable* table = m_preview->WriteTable(rows, columns, wxRichTextAttr(), cellAttributes)) {
        size_t item = 0;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns && item < shown.m_sampleText.GetCount(); ++column, ++item) {
                wxRichTextCell* cell = table->GetCell(row, column);
                if (auto* paragraph = wxDynamicCast(cell->GetChild(0), wxRichTextParagraph))
                    paragraph->AppendChild(new wxRichTextPlainText(shown.m_sampleText[item], paragraph));
                cell->UpdateRanges();
            }
        table->UpdateRanges();
        wxRichTextTableTemplateOptions options;
        options.m_applyBorders = m_options.m_applyBorders;
        options.m_applyMargins = m_options.m_applyMargins;
        options.m_applyCellColour = m_options.m_applyCellColour;
        options.m_applySize = m_options.m_applySize;
        options.m_applyParagraphStyle = m_options.m_applyParagraphStyle;
        options.m_keepExistingFormatting = m_options.m_keepExistingFormatting;
        options.m_commandIndex = m_options.m_commandIndex;
        options.m_styleSheet = m_styleSheet;
        shown.Apply(table, options);
        m_preview->GetBuffer().UpdateRanges();
    }
    m_preview->SetFocusObject(&m_preview->GetBuffer());
    wxRichTextAttr centred;
    centred.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    m_preview->SetStyle(wxRichTextRange(0, m_preview->GetLastPosition() + 1), centred);
    if (!shown.m_description.empty()) {
        m_preview->SetInsertionPointEnd();
        m_preview->BeginFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        m_preview->LineBreak();
        m_preview->WriteText(shown.m_description);
        m_preview->EndFont();
    }
    m_preview->EndSuppressUndo();
    m_preview->GetBuffer().Invalidate(wxRICHTEXT_ALL);
    m_preview->Thaw();
}

bool wxRichTextTableGalleryDialog::EditFormatting(wxRichTextAttr& attributes, bool paragraph)
{
    wxRichTextSizePage::ShowFloatingControls(false);
    wxRichTextSizePage::ShowMinMaxSizeControls(false);
    wxRichTextSizePage::ShowPositionControls(false);
    wxRichTextSizePage::ShowPositionModeControls(false);
    wxRichTextSizePage::ShowRightBottomPositionControls(false);
    wxRichTextSizePage::ShowAlignmentControls(true);
    bool changed = false;
    {
        wxRichTextFormattingDialog dialog(paragraph ? 0x1A : 0x3C0, this, _("Formatting"));
        dialog.SetAttributes(attributes);
        if (dialog.ShowModal() == wxID_OK) {
            attributes = dialog.GetAttributes();
            changed = true;
        }
    }
    wxRichTextSizePage::ShowFloatingControls(true);
    wxRichTextSizePage::ShowMinMaxSizeControls(true);
    wxRichTextSizePage::ShowPositionControls(true);
    wxRichTextSizePage::ShowPositionModeControls(true);
    wxRichTextSizePage::ShowRightBottomPositionControls(true);
    return changed;
}

void wxRichTextTableGalleryDialog::EditRegion(bool paragraph)
{
    const int region = m_regionList->GetSelection();
    if (!IsCustomTemplateSelected() || region == wxNOT_FOUND ||
        static_cast<size_t>(region) >= m_custom.GetCommandCount())
        return;
    wxRichTextTableTemplateCommand& command = m_custom.GetCommand(static_cast<size_t>(region));
    if (EditFormatting(paragraph ? command.m_paragraphFormatting : command.m_cellFormatting, paragraph))
        SelectTemplate(GetSelection(), false);
}

int wxRichTextTableGalleryDialog::GetSelection() const
{
    if (!m_templateList || m_templateList->GetCount() == 0)
        return wxNOT_FOUND;
    return m_templateList->GetSelection();
}

bool wxRichTextTableGalleryDialog::IsCustomTemplateSelected() const
{
    return m_manager && GetSelection() == CustomIndex();
}

wxRichTextTableTemplate* wxRichTextTableGalleryDialog::GetSelectedGalleryTemplate() const
{
    const int selection = GetSelection();
    if (!m_manager || selection == wxNOT_FOUND || selection >= CustomIndex())
        return nullptr;
    return m_manager->GetTemplates().GetItem(static_cast<size_t>(selection));
}

wxRichTextTableTemplate wxRichTextTableGalleryDialog::GetSelectedTemplate() const
{
    if (IsCustomTemplateSelected())
        return m_custom;
    if (wxRichTextTableTemplate* chosen = GetSelectedGalleryTemplate())
        return *chosen;
    return wxRichTextTableTemplate();
}
