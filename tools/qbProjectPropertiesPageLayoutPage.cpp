/*
 * Runs the page that sets how exported OpenDocument files are paginated: the layout mode, where
 * numbering starts, and the automatic header and footer. Radio buttons and lists are bound to
 * members of the page, not to the dialog's data. TransferDataToWindow therefore loads the members
 * before the base class fills the controls, and TransferDataFromWindow works in the opposite
 * order. The first numbered section is held as a document id beside a display-only text. Page
 * styles and line numbering have dialogs of their own, whose accepted results go into the working
 * copy at once.
 */
#include "tools/qbProjectPropertiesPageLayoutPage.h"

#include "build/printondemand/qbPageStyleManagementDialog.h"
#include "documents/qbRichTextScrap.h"
#include "framework/tsDocumentSelectorDialog.h"
#include "framework/tsRootDocument.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "tools/ebElementEditorDialog.h"
#include "tools/qbConfigurationPanel.h"
#include "tools/qbLineNumberingStyleDialog.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbProjectPropertiesPageLayoutPage, wxPanel);

namespace {

qbProjectPropertiesDialog* PropertiesDialog()
{
    return qbProjectPropertiesDialog::GetCurrentDialog();
}

// Gives the dialog's own data, not a copy, so writing through the pointer changes the working
// copy. It is null when no properties dialog is open, which callers must check.
qbQuobeProjectData* WorkingData()
{
    qbProjectPropertiesDialog* dialog = PropertiesDialog();
    return dialog ? &dialog->GetProjectData() : nullptr;
}

// The width is given in device-independent pixels and converted for the parent's display, so lines
// break at a similar place on high-density screens.
wxStaticText* WrappedText(wxWindow* parent, const wxString& text)
{
    auto* label = new wxStaticText(parent, wxID_STATIC, text);
    label->Wrap(parent->FromDIP(450));
    return label;
}

} // namespace

// Init has to come first: it resets the control pointers and the members behind the validators,
// both of which Create goes on to use.
qbProjectPropertiesPageLayoutPage::qbProjectPropertiesPageLayoutPage(wxWindow* parent, wxWindowID id,
                                                                     const wxPoint& pos, const wxSize& size,
                                                                     long style)
{
    Init();
    Create(parent, id, pos, size, style);
}

// These defaults show when no dialog supplies settings: automatic layout, numbering after the
// contents, no section (-1), an empty header (row 0) and a page number in the footer (row 1).
void qbProjectPropertiesPageLayoutPage::Init()
{
    m_basic = false;
    m_manual = false;
    m_automatic = true;
    m_numberAfterContents = true;
    m_numberAtSection = false;
    m_sectionId = -1;
    m_headerContent = 0;
    m_footerContent = 1;
    m_unknownMode = false;
    m_layoutChosen = false;
    m_automaticCtrl = nullptr;
    m_numberAtSectionCtrl = nullptr;
    m_sectionCtrl = nullptr;
}

bool qbProjectPropertiesPageLayoutPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                               const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

void qbProjectPropertiesPageLayoutPage::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    qbAddPropertiesHeading(this, top, _("Page layout"),
                           _("These settings determine page layout in exported OpenDocument files."));

    // Each validator is given the address of a bool member, and the transfers keep that bool equal
    // to the button's state. wxRB_GROUP starts a new group and later buttons join it, so the
    // creation order decides which buttons exclude each other: three layout modes first, then two
    // numbering choices.
    const auto radio = [this](wxSizer* sizer, int id, const wxString& label, bool* value, long style,
                              const wxString& help) {
        auto* button = new wxRadioButton(this, id, label, wxDefaultPosition, wxDefaultSize, style,
                                         wxGenericValidator(value));
        ebSetControlHelp(button, help);
        sizer->Add(button, 0, wxLEFT | wxRIGHT | wxTOP, 5);
        return button;
    };
    radio(top, ID_BASIC, _("&Basic page layout"), &m_basic, wxRB_GROUP,
          _("Basic page size information will be used for the whole document."));
    radio(top, ID_MANUAL, _("&Manual page layout using per-section settings"), &m_manual, 0,
          _("The most flexible option for setting page styles."));
    m_automaticCtrl =
        radio(top, ID_AUTOMATIC, _("&Automatic page layout"), &m_automatic, 0, _("Quobe will choose page styles."));

    auto* automatic = new wxBoxSizer(wxVERTICAL);
    top->Add(automatic, 0, wxLEFT, FromDIP(20));
    radio(automatic, ID_NUMBER_AFTER_CONTENTS, _("Start &numbering after TOC or at 'text' guide type"),
          &m_numberAfterContents, wxRB_GROUP, _("Automatically choose the first numbered section."));
    m_numberAtSectionCtrl = radio(automatic, ID_NUMBER_AT_SECTION, _("Start numbering at &section:"),
                                  &m_numberAtSection, 0, _("Choose the first numbered section."));
    auto* sectionRow = new wxBoxSizer(wxHORIZONTAL);
    automatic->Add(sectionRow, 0, wxLEFT | wxTOP, 5);
    // It has no validator, as its text is only a description of m_sectionId. Code that changes the
    // id must refresh the text itself.
    m_sectionCtrl = new wxTextCtrl(this, ID_SECTION, wxString(), wxDefaultPosition,
                                   wxSize(ConvertDialogToPixels(wxSize(133, 0)).x, -1), wxTE_READONLY);
    ebSetControlHelp(m_sectionCtrl, _("The title of the first numbered section."));
    sectionRow->Add(m_sectionCtrl, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(15));
    auto* set = new wxButton(this, ID_SET_SECTION, _("Se&t"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    ebSetControlHelp(set, _("Prompts for a document."));
    sectionRow->Add(set, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);

    auto* grid = new wxFlexGridSizer(2, 5, 5);
    automatic->Add(grid, 0, wxALL, 5);
    // The row index is the value kept in the header and footer settings, 0 for none and 1 for a
    // page number, so new entries belong at the end.
    const wxString contents[] = {_("(none)"), _("Page number")};
    const auto choice = [&](int id, const wxString& label, int* value, const wxString& help) {
        grid->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* list = new wxChoice(this, id, wxDefaultPosition, wxDefaultSize, WXSIZEOF(contents), contents, 0,
                                  wxGenericValidator(value));
        ebSetControlHelp(list, help);
        grid->Add(list, 0, wxALIGN_CENTER_VERTICAL);
        return list;
    };
    // These rows match the defaults set in Init; the first transfer to the window replaces them
    // with the members' values.
    choice(ID_HEADER, _("&Header text:"), &m_headerContent, _("What to put in the header."))->SetSelection(0);
    choice(ID_FOOTER, _("&Footer text:"), &m_footerContent, _("What to put in the footer."))->SetSelection(1);
    automatic->Add(WrappedText(this, _("To add formatting, edit the 'Headers' and 'Footers' paragraph styles.")), 0,
                   wxALL, 5);

    top->Add(WrappedText(this, _("Default page size and margins are specified in your OpenDocument configurations, "
                                 "and can be overridden by individual section properties.")),
             0, wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALL, 5);
    // Each row becomes one button. The action itself is bound by id further down, so a new row
    // also needs its own Bind call.
    const struct
    {
        int id;
        wxString label;
        wxString help;
    } actions[] = {
        {ID_GO_TO_CONFIGURATION, _("&Go to Configuration Settings"), _("Shows the relevant configuration settings.")},
        {ID_MANAGE_PAGE_STYLES, _("Manage &Page Styles"), _("Shows the Page Style Management dialog.")},
        {ID_LINE_NUMBERING, _("Line &Numbering"),
         _("Shows the line numbering style properties (ODT only). Enable line numbering in your configurations.")}};
    for (const auto& action : actions) {
        auto* button = new wxButton(this, action.id, action.label);
        ebSetControlHelp(button, action.help);
        buttons->Add(button, 0, wxRIGHT, 5);
    }

    // Records that the user picked a layout mode. Setting a radio button from code sends no such
    // event, so filling the page does not count as a choice. The binding covers the whole id
    // range, so the manual button's id must lie between the other two.
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& event) {
        m_layoutChosen = true;
        event.Skip();
    }, ID_BASIC, ID_AUTOMATIC);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseFirstNumberedSection(); }, ID_SET_SECTION);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { GoToConfigurationSettings(); }, ID_GO_TO_CONFIGURATION);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ManagePageStyles(); }, ID_MANAGE_PAGE_STYLES);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditLineNumbering(); }, ID_LINE_NUMBERING);
    // Update handlers are bound by id range as well, so ids added inside a range get the same
    // enabling rule. The configuration and page style buttons have none and stay usable in a
    // read-only project.
    Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesPageLayoutPage::OnUpdateLayoutChoice, this, ID_BASIC, ID_AUTOMATIC);
    Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesPageLayoutPage::OnUpdateAutomaticOption, this, ID_NUMBER_AFTER_CONTENTS,
         ID_NUMBER_AT_SECTION);
    Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesPageLayoutPage::OnUpdateAutomaticOption, this, ID_HEADER, ID_FOOTER);
    Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesPageLayoutPage::OnUpdateSection, this, ID_SECTION, ID_SET_SECTION);
    Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesPageLayoutPage::OnUpdateLineNumbering, this, ID_LINE_NUMBERING);
}

// Without a current dialog the page counts as writable.
bool qbProjectPropertiesPageLayoutPage::IsReadOnly() const
{
    qbProjectPropertiesDialog* dialog = PropertiesDialog();
    return dialog && dialog->IsReadOnly();
}

// Id 42 with the title Preface gives "[42] Preface". The text is empty when no section is set,
// when there is no project, or when the document is no longer found; in that last case m_sectionId
// still keeps the id.
wxString qbProjectPropertiesPageLayoutPage::GetFirstNumberedSectionDescription() const
{
    qbProjectPropertiesDialog* dialog = PropertiesDialog();
    qbProject* project = dialog ? dialog->GetProject() : nullptr;
    if (m_sectionId == -1 || !project)
        return wxString();
    tsDocument* document = project->FindDocumentById(static_cast<int>(m_sectionId));
    return document ? wxString::Format("[%ld] ", m_sectionId) + document->GetTitle() : wxString();
}

// The members must be set before the base call, because the validators copy them into the controls
// there. Without a dialog the members keep what they had.
bool qbProjectPropertiesPageLayoutPage::TransferDataToWindow()
{
    if (const qbQuobeProjectData* data = WorkingData()) {
        const qbPageLayoutSettings& settings = data->m_pageLayoutSettings;
        // A mode this version does not know is kept unless the user chooses one.
        m_unknownMode = settings.m_layoutMode < 0 || settings.m_layoutMode > 2;
        // Clears a choice made before this refill. A stored mode of 5, for example, sets
        // m_unknownMode and leaves all three layout flags false.
        m_layoutChosen = false;
        m_basic = settings.m_layoutMode == 0;
        m_manual = settings.m_layoutMode == 1;
        m_automatic = settings.m_layoutMode == 2;
        m_numberAfterContents = settings.m_numberingStartMode == 0;
        m_numberAtSection = settings.m_numberingStartMode == 1;
        m_sectionId = settings.m_numberingStartId;
        m_headerContent = settings.m_autoHeaderStyle;
        m_footerContent = settings.m_autoFooterStyle;
    }
    if (m_sectionCtrl)
        m_sectionCtrl->ChangeValue(GetFirstNumberedSectionDescription());
    return wxPanel::TransferDataToWindow();
}

bool qbProjectPropertiesPageLayoutPage::TransferDataFromWindow()
{
    // Must run first: it brings the controls' state into the members that are read below.
    wxPanel::TransferDataFromWindow();
    qbQuobeProjectData* data = WorkingData();
    if (!data)
        return true;
    qbPageLayoutSettings& settings = data->m_pageLayoutSettings;
    // The toolkit always shows one button of a group on: an unknown mode shows Basic without the
    // user choosing it.
    if (!m_unknownMode || m_layoutChosen) {
        // A stored mode of 5 gets here only after the user clicked a layout button: choosing
        // Manual then stores 1, while without a click 5 remains.
        if (m_basic)
            settings.m_layoutMode = 0;
        else if (m_manual)
            settings.m_layoutMode = 1;
        else if (m_automatic)
            settings.m_layoutMode = 2;
    }
    if (m_numberAfterContents)
        settings.m_numberingStartMode = 0;
    else if (m_numberAtSection)
        settings.m_numberingStartMode = 1;
    // Saved whichever layout and numbering option is on, so the chosen section is still there when
    // the user returns to that option.
    settings.m_numberingStartId = m_sectionId;
    settings.m_autoHeaderStyle = m_headerContent;
    settings.m_autoFooterStyle = m_footerContent;
    return true;
}

// Changes only m_sectionId and its description; the working copy gets the id in
// TransferDataFromWindow. Cancelling, or picking an unsuitable document, keeps the former section.
void qbProjectPropertiesPageLayoutPage::ChooseFirstNumberedSection()
{
    qbProjectPropertiesDialog* properties = PropertiesDialog();
    qbProject* project = properties ? properties->GetProject() : nullptr;
    if (!project)
        return;
    tsDocumentSelectorDialog dialog(project->GetProjectRoot(), wxGetTopLevelParent(this), 12000,
                                    _("Document Selection"), wxDefaultPosition, wxSize(267, 185),
                                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    if (m_sectionId != -1)
        if (tsDocument* current = project->FindDocumentById(static_cast<int>(m_sectionId)))
            dialog.SetSelection(current);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The selector can return other kinds of document. The cast gives null for those, and also
    // when nothing is selected, so both cases end in the message.
    auto* section = wxDynamicCast(dialog.GetSelectedDocument(), qbRichTextScrap);
    if (!section) {
        wxMessageBoxEx(_("Sorry, you need to select a book section document."),
                       wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Quobe"), wxOK | wxICON_INFORMATION,
                       wxGetTopLevelParent(this));
        return;
    }
    m_sectionId = section->GetId();
    m_sectionCtrl->ChangeValue(GetFirstNumberedSectionDescription());
}

// The option is selected before its tab is brought forward. If the panel is not a direct page of
// the book, FindPage gives wxNOT_FOUND and the current tab stays.
void qbProjectPropertiesPageLayoutPage::GoToConfigurationSettings()
{
    qbProjectPropertiesDialog* dialog = PropertiesDialog();
    qbConfigurationPanel* configurations = dialog ? dialog->GetConfigurationsPage() : nullptr;
    if (!configurations)
        return;
    configurations->SelectOption(_("Paper size"), false);
    wxBookCtrlBase* book = dialog->GetBookCtrl();
    const int page = book->FindPage(configurations);
    if (page != wxNOT_FOUND)
        book->SetSelection(static_cast<size_t>(page));
}

// The dialog is created in two steps: the read-only flag and project are set before Create, the
// styles and page sizes after it. It works on its own list of styles, so cancelling leaves the
// list in the working copy as it was.
void qbProjectPropertiesPageLayoutPage::ManagePageStyles()
{
    qbProjectPropertiesDialog* properties = PropertiesDialog();
    if (!properties)
        return;
    qbQuobeProjectData& data = properties->GetProjectData();
    // Page styles are shown on the paper the print configuration uses.
    data.UpdateDefaultPageStyle();
    qbPageStyleManagementDialog dialog;
    dialog.m_readOnly = properties->IsReadOnly();
    dialog.SetProject(properties->GetProject());
    dialog.Create(this, 10000, _("Page Style Management"));
    dialog.m_styles = data.m_pageStyles;
    dialog.LoadPageSizes(data.m_configurations);
    // Selects the first style, or passes -1 when the list is empty and there is no index 0.
    dialog.ShowStyles(dialog.m_styles.empty() ? -1 : 0);
    if (dialog.ShowModal() != wxID_OK)
        return;
    if (dialog.m_styles != data.m_pageStyles)
        data.m_pageStyles = dialog.m_styles;
    // Page sizes belong to the configurations, not to the styles. The configurations page may be
    // showing them, so it is refreshed when the dialog reports that it stored some.
    if (dialog.StorePageSizes(data.m_configurations))
        if (qbConfigurationPanel* configurations = properties->GetConfigurationsPage())
            configurations->RefreshConfiguration();
}

// Settings and style sheet are handed over before Create builds the dialog. On OK the result goes
// directly into the working copy, without waiting for this page's transfer.
void qbProjectPropertiesPageLayoutPage::EditLineNumbering()
{
    qbQuobeProjectData* data = WorkingData();
    if (!data)
        return;
    qbLineNumberingStyleDialog dialog;
    dialog.SetSettings(data->m_lineNumberingSettings);
    dialog.SetStyleSheet(qbProjectPropertiesDialog::GetCurrentStyleSheet());
    dialog.Create(wxGetTopLevelParent(this), 10000, _("Line Numbering"));
    if (dialog.ShowModal() == wxID_OK)
        data->m_lineNumberingSettings = dialog.GetSettings();
}

void qbProjectPropertiesPageLayoutPage::OnUpdateLayoutChoice(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly());
}

// Turning automatic layout off greys its options but leaves their values, which are still stored
// by the transfer.
void qbProjectPropertiesPageLayoutPage::OnUpdateAutomaticOption(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly() && m_automaticCtrl && m_automaticCtrl->GetValue());
}

// The section field and its button need three things together: a writable project, automatic
// layout, and numbering set to start at a section. With Manual chosen they are disabled even if
// the section option is still marked.
void qbProjectPropertiesPageLayoutPage::OnUpdateSection(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly() && m_automaticCtrl && m_automaticCtrl->GetValue() && m_numberAtSectionCtrl &&
                 m_numberAtSectionCtrl->GetValue());
}

// This button is disabled in a read-only project because EditLineNumbering passes no read-only
// flag to its dialog.
void qbProjectPropertiesPageLayoutPage::OnUpdateLineNumbering(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly());
}
