#include "tools/qbProjectPropertiesBibliographyPage.h"

#include "build/prepare/SpecialSections.h"
#include "project/qbProject.h"
#include "richtextutils/bibliography/wxRichTextBibInfo.h"
#include "tools/ebElementEditorDialog.h"
#include "tools/qbProjectPropertiesDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/wupdlock.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbProjectPropertiesBibliographyPage, wxPanel);

namespace {

enum class StyleKind
{
    Paragraph,
    Character,
    List
};

wxArrayString SortedStyleNames(const wxRichTextStyleSheet& sheet, StyleKind kind)
{
    wxArrayString names;
    switch (kind) {
    case StyleKind::Paragraph:
        for (size_t i = 0; i < sheet.GetParagraphStyleCount(); ++i)
            names.Add(sheet.GetParagraphStyle(i)->GetName());
        break;
    case StyleKind::Character:
        for (size_t i = 0; i < sheet.GetCharacterStyleCount(); ++i)
            names.Add(sheet.GetCharacterStyle(i)->GetName());
        break;
    case StyleKind::List:
        for (size_t i = 0; i < sheet.GetListStyleCount(); ++i)
            names.Add(sheet.GetListStyle(i)->GetName());
        break;
    }
    names.Sort();
    return names;
}

// Fills the box with the style names of the sheet the dialog's configuration uses; without a sheet
// the box keeps what it had, and its text still shows the stored name.
void FillStyleChoices(wxComboBox* box, StyleKind kind, bool noneFirst)
{
    const wxRichTextStyleSheet* sheet = qbProjectPropertiesDialog::GetCurrentStyleSheet();
    if (!box || !sheet)
        return;
    const wxString text = box->GetValue();
    wxWindowUpdateLocker noUpdates(box);
    box->Clear();
    if (noneFirst)
        box->Append("(none)");
    box->Append(SortedStyleNames(*sheet, kind));
    box->ChangeValue(text);
}

void FillFixedChoices(wxComboBox* box, std::initializer_list<const char*> choices)
{
    const wxString text = box->GetValue();
    box->Clear();
    for (const char* choice : choices)
        box->Append(choice);
    box->ChangeValue(text);
}

// The choices are the names; the text kept when it names one (case aside), else the first name.
void FillNameChoices(wxComboBox* box, const wxArrayString& names)
{
    const wxString text = box->GetValue();
    wxWindowUpdateLocker noUpdates(box);
    box->Clear();
    box->Append(names);
    int found = wxNOT_FOUND;
    if (!text.empty())
        for (size_t i = 0; i < names.size() && found == wxNOT_FOUND; ++i)
            if (names[i].IsSameAs(text, false))
                found = static_cast<int>(i);
    if (found != wxNOT_FOUND)
        box->SetSelection(found);
    else if (!names.empty())
        box->SetSelection(0);
}

} // namespace

void qbProjectPropertiesBibliographyPage::Init()
{
    m_addedInternalDatabase = false;
    m_notebook = nullptr;
    m_titleText = nullptr;
    m_titleStyle = nullptr;
    m_sortCheck = nullptr;
    m_sortFields = nullptr;
    m_autoBuild = nullptr;
    m_includeAll = nullptr;
    m_entryStyle = nullptr;
    m_useList = nullptr;
    m_listStyle = nullptr;
    m_citationStyle = nullptr;
    m_showCitations = nullptr;
    m_citationPrefix = nullptr;
    m_citationFormat = nullptr;
    m_citationPostfix = nullptr;
    m_personSeparator = nullptr;
    m_merge = nullptr;
    m_mergeSeparator = nullptr;
    m_customCitations = nullptr;
    m_sources = nullptr;
    m_databaseList = nullptr;
    m_currentTemplate = nullptr;
    m_templateList = nullptr;
}

bool qbProjectPropertiesBibliographyPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                 const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    return true;
}

wxRichTextBibInfo& qbProjectPropertiesBibliographyPage::Settings() const
{
    return qbProjectPropertiesDialog::GetCurrentDialog()->GetProjectData().m_bibInfo;
}

bool qbProjectPropertiesBibliographyPage::IsReadOnly() const
{
    const qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    return dialog && dialog->IsReadOnly();
}

void qbProjectPropertiesBibliographyPage::CreateControls()
{
    wxRichTextBibInfo& settings = Settings();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_notebook = new wxNotebook(this, wxID_ANY);
    top->Add(m_notebook, 1, wxEXPAND | wxALL, 2);

    const auto tab = [this](const wxString& title, const wxString& heading) {
        auto* panel = new wxPanel(m_notebook, wxID_ANY);
        auto* column = new wxBoxSizer(wxVERTICAL);
        panel->SetSizer(column);
        qbAddPropertiesHeading(panel, column, heading);
        m_notebook->AddPage(panel, title);
        return std::make_pair(panel, column);
    };
    const auto grid = [](wxSizer* column) {
        auto* rows = new wxFlexGridSizer(2, 5, 5);
        rows->AddGrowableCol(1);
        column->Add(rows, 0, wxEXPAND | wxALL, 5);
        return rows;
    };
    const auto label = [](wxWindow* parent, const wxString& text) {
        return new wxStaticText(parent, wxID_STATIC, text);
    };
    const auto combo = [](wxWindow* parent, wxWindowID id, int width, wxString* value, const wxString& help,
                          long style = wxCB_DROPDOWN) {
        auto* box = new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition,
                                   wxSize(parent->ConvertDialogToPixels(wxSize(width, -1)).x, -1), 0, nullptr,
                                   style, wxGenericValidator(value));
        ebSetControlHelp(box, help);
        return box;
    };
    const auto check = [](wxWindow* parent, wxWindowID id, const wxString& text, bool* value,
                          const wxString& help) {
        auto* box = new wxCheckBox(parent, id, text, wxDefaultPosition, wxDefaultSize, 0, wxGenericValidator(value));
        ebSetControlHelp(box, help);
        return box;
    };

    // Options.
    auto [options, optionsColumn] = tab(_("Options"), _("Bibliography"));
    wxFlexGridSizer* rows = grid(optionsColumn);
    rows->Add(label(options, _("Section &title:")), 0, wxALIGN_CENTER_VERTICAL);
    m_titleText = new wxTextCtrl(options, ID_TITLE, wxEmptyString, wxDefaultPosition,
                                 wxSize(ConvertDialogToPixels(wxSize(107, -1)).x, -1), 0,
                                 wxGenericValidator(&settings.m_title));
    ebSetControlHelp(m_titleText, _("The bibliography section title."));
    rows->Add(m_titleText);
    rows->Add(label(options, _("T&itle style:")), 0, wxALIGN_CENTER_VERTICAL);
    m_titleStyle = combo(options, ID_TITLE_STYLE, 107, &settings.m_titleStyle, _("The bibliography title style."));
    rows->Add(m_titleStyle);
    m_sortCheck = check(options, ID_SORT, _("&Sort by:"), &settings.m_sortItems,
                        _("Check to sort the bibliography alphabetically, clear for citation order."));
    rows->Add(m_sortCheck, 0, wxALIGN_CENTER_VERTICAL);
    m_sortFields = new wxTextCtrl(options, ID_SORT_FIELDS, wxEmptyString, wxDefaultPosition,
                                  wxSize(ConvertDialogToPixels(wxSize(107, -1)).x, -1), 0,
                                  wxGenericValidator(&settings.m_sortFields));
    ebSetControlHelp(m_sortFields, _("Comma-separated fields that will be used to sort the database. Use the pipe "
                                     "character for alternative fields to use, for example Author|Corporate author."));
    rows->Add(m_sortFields, 1, wxEXPAND);
    m_autoBuild = check(options, ID_AUTO_BUILD, _("&Automatically build bibliography"), &settings.m_autoBuild,
                        _("Check to build the bibliography when the book is compiled."));
    optionsColumn->Add(m_autoBuild, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    m_includeAll = check(options, ID_INCLUDE_ALL, _("A&dd all entries in sources"), &settings.m_includeAllItems,
                         _("Check to add all entries from any specified database sources."));
    optionsColumn->Add(m_includeAll, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    auto* generate = new wxButton(options, ID_GENERATE, _("Generate Bibliography &Now"));
    ebSetControlHelp(generate, _("Click to generate the bibliography now."));
    optionsColumn->Add(generate, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    qbAddPropertiesHeading(options, optionsColumn, _("Bibliography entry options"));
    rows = grid(optionsColumn);
    rows->Add(label(options, _("Entry paragraph &style:")), 0, wxALIGN_CENTER_VERTICAL);
    m_entryStyle = combo(options, ID_ENTRY_STYLE, 120, &settings.m_entryStyle, _("The paragraph style for each entry."));
    rows->Add(m_entryStyle);
    m_useList = check(options, ID_USE_LIST, _("&List style:"), &settings.m_useList,
                      _("Check to format the bibliography as a list."));
    rows->Add(m_useList, 0, wxALIGN_CENTER_VERTICAL);
    m_listStyle = combo(options, ID_LIST_STYLE, 120, &settings.m_entryListStyle, _("The bibliography list style."));
    rows->Add(m_listStyle);

    qbAddPropertiesHeading(options, optionsColumn, _("Citation options"));
    rows = grid(optionsColumn);
    rows->Add(label(options, _("Ci&tation style:")), 0, wxALIGN_CENTER_VERTICAL);
    m_citationStyle = combo(options, ID_CITATION_STYLE, 105, &settings.m_citationStyle,
                            _("The character style applied to the linked citation."));
    rows->Add(m_citationStyle);
    rows->AddSpacer(0);
    m_showCitations = check(options, ID_SHOW_CITATIONS, _("&Show citations"), &settings.m_showCitations,
                            _("Check to show citations in the text."));
    rows->Add(m_showCitations);
    rows->Add(label(options, _("Citation f&ormat:")), 0, wxALIGN_CENTER_VERTICAL);
    auto* format = new wxBoxSizer(wxHORIZONTAL);
    m_citationPrefix = combo(options, ID_CITATION_PREFIX, 40, &settings.m_citationPrefix,
                             _("A prefix for the citation, such as an opening bracket."));
    format->Add(m_citationPrefix, 0, wxRIGHT, 3);
    m_citationFormat = combo(options, ID_CITATION_FORMAT, 120, &settings.m_citationFormat,
                             _("A formatting string with any extra text such as square brackets, containing the "
                               "keyword %SHORTNAME% or %NUMBER%."));
    for (wxString choice : wxSplit("%SHORT NAME%|%NUMBER%|%AUTHOR.SURNAME%, %YEAR%", '|'))
        m_citationFormat->Append(choice.Trim(true).Trim(false));
    format->Add(m_citationFormat, 0, wxRIGHT, 3);
    m_citationPostfix = combo(options, ID_CITATION_POSTFIX, 40, &settings.m_citationPostfix,
                              _("A suffix for the citation, such as a closing bracket."));
    format->Add(m_citationPostfix);
    rows->Add(format);
    rows->Add(label(options, _("&Person separator:")), 0, wxALIGN_CENTER_VERTICAL);
    m_personSeparator = combo(options, ID_PERSON_SEPARATOR, 40, &settings.m_citationPersonSeparator,
                              _("A separator between names in a citation, such as 'and'. Include any necessary "
                                "space before and after."));
    rows->Add(m_personSeparator);
    m_merge = check(options, ID_MERGE, _("&Merge adjacent citations using separator"), &settings.m_mergeCitations,
                    _("Check to merge adjacent citations."));
    rows->Add(m_merge, 0, wxALIGN_CENTER_VERTICAL);
    m_mergeSeparator = combo(options, ID_MERGE_SEPARATOR, 40, &settings.m_citationSeparator,
                             _("The text to separate merged citations, such as ' and '. It should include any "
                               "required spaces."));
    rows->Add(m_mergeSeparator);
    m_customCitations =
        check(options, ID_CUSTOM_CITATIONS, _("&Use custom citation text where present"),
              &settings.m_useCustomCitations,
              _("Check to use the value of 'Custom citation' where specified, for example after importing."));
    rows->Add(m_customCitations, 0, wxALIGN_CENTER_VERTICAL);
    rows->AddSpacer(0);

    // Entries.
    auto [entries, entriesColumn] = tab(_("Entries"), _("Bibliographic entries"));
    rows = grid(entriesColumn);
    rows->Add(label(entries, _("&Source for entries:")), 0, wxALIGN_CENTER_VERTICAL);
    m_sources = combo(entries, ID_SOURCES, 133, &settings.m_currentDatabases,
                      _("One or more comma-separated database names to use as definitive sources for citations, "
                        "or to include even if not cited."));
    rows->Add(m_sources);
    entriesColumn->Add(label(entries, _("Avai&lable databases:")), 0, wxLEFT | wxRIGHT, 5);
    m_databaseList = new wxListBox(entries, ID_DATABASES, wxDefaultPosition, FromDIP(wxSize(300, 120)), 0, nullptr,
                                   wxLB_SINGLE);
    entriesColumn->Add(m_databaseList, 1, wxEXPAND | wxALL, 5);

    // Formatting templates.
    auto [templates, templatesColumn] = tab(_("Formatting Templates"), _("Bibliography formatting templates"));
    rows = grid(templatesColumn);
    rows->Add(label(templates, _("Current &formatting template:")), 0, wxALIGN_CENTER_VERTICAL);
    m_currentTemplate = combo(templates, ID_CURRENT_TEMPLATE, 133, &settings.m_currentFormattingTemplate,
                              _("The XML template to use for formatting the bibliography."), wxCB_READONLY);
    rows->Add(m_currentTemplate);
    templatesColumn->Add(label(templates, _("Available formatting templates in the pr&oject:")), 0,
                         wxLEFT | wxRIGHT, 5);
    m_templateList = new wxListBox(templates, ID_TEMPLATES, wxDefaultPosition,
                                   ConvertDialogToPixels(wxSize(133, 62)), 0, nullptr, wxLB_SINGLE);
    templatesColumn->Add(m_templateList, 1, wxEXPAND | wxALL, 5);

    for (int id = ID_TITLE; id <= ID_CURRENT_TEMPLATE; ++id) {
        if (id == ID_SHOW_CITATIONS || id == ID_DATABASES)
            continue;
        if (id == ID_SORT_FIELDS)
            Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesBibliographyPage::OnUpdateSortFields, this, id);
        else if (id == ID_LIST_STYLE)
            Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesBibliographyPage::OnUpdateListStyle, this, id);
        else
            Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesBibliographyPage::OnUpdateIfEditable, this, id);
    }
    Bind(wxEVT_BUTTON, &qbProjectPropertiesBibliographyPage::OnGenerateBibliography, this, ID_GENERATE);
}

bool qbProjectPropertiesBibliographyPage::TransferDataToWindow()
{
    if (Settings().EnsureInternalDatabase())
        m_addedInternalDatabase = true;
    UpdateDatabaseList();
    UpdateSourceChoices();
    UpdateParagraphStyleChoices(m_titleStyle);
    UpdateParagraphStyleChoices(m_entryStyle);
    UpdateCharacterStyleChoices(m_citationStyle);
    UpdateListStyleChoices();
    FillFixedChoices(m_citationPrefix, {"(", "["});
    FillFixedChoices(m_citationPostfix, {")", "]"});
    FillFixedChoices(m_mergeSeparator, {"; ", ", "});
    FillFixedChoices(m_personSeparator, {" and ", "; ", ", "});
    UpdateTemplateList();
    UpdateTemplateChoices();
    m_storedTemplate = Settings().m_currentFormattingTemplate;
    return wxPanel::TransferDataToWindow();
}

bool qbProjectPropertiesBibliographyPage::TransferDataFromWindow()
{
    const bool transferred = wxPanel::TransferDataFromWindow();
    const qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    wxRichTextBibInfo& settings = Settings();
    // A stored name the box does not list came back empty; it was not the writer's choice.
    if (m_currentTemplate->GetSelection() == wxNOT_FOUND)
        settings.m_currentFormattingTemplate = m_storedTemplate;
    if (m_addedInternalDatabase && dialog && dialog->GetProject() && settings.GetDatabaseCount() == 1 &&
        settings.GetDatabase(0)->GetCount() == 0) {
        const wxRichTextBibInfo& stored = dialog->GetProject()->GetProjectData().m_bibInfo;
        wxRichTextBibInfo without = settings;
        without.RemoveDatabase(0);
        without.m_currentDatabases = stored.m_currentDatabases;
        if (without == stored)
            settings = without;
    }
    return transferred;
}

void qbProjectPropertiesBibliographyPage::UpdateDatabaseList()
{
    const wxRichTextBibInfo& settings = Settings();
    const int selected = m_databaseList->GetSelection();
    wxWindowUpdateLocker noUpdates(m_databaseList);
    m_databaseList->Clear();
    for (size_t i = 0; i < settings.GetDatabaseCount(); ++i) {
        const wxRichTextBibRefDB* database = settings.GetDatabase(i);
        m_databaseList->Append(database->GetName() +
                               wxString::Format(_(" (%d %s)"), static_cast<int>(database->GetCount()), _("items")));
    }
    if (selected != wxNOT_FOUND && selected < static_cast<int>(m_databaseList->GetCount()))
        m_databaseList->SetSelection(selected);
}

void qbProjectPropertiesBibliographyPage::UpdateSourceChoices()
{
    const wxRichTextBibInfo& settings = Settings();
    wxArrayString names;
    for (size_t i = 0; i < settings.GetDatabaseCount(); ++i)
        names.Add(settings.GetDatabase(i)->GetName());
    FillNameChoices(m_sources, names);
}

void qbProjectPropertiesBibliographyPage::UpdateTemplateChoices()
{
    FillNameChoices(m_currentTemplate, Settings().GetFormattingTemplates().GetNames());
}

void qbProjectPropertiesBibliographyPage::UpdateTemplateList()
{
    const int selected = m_templateList->GetSelection();
    wxWindowUpdateLocker noUpdates(m_templateList);
    m_templateList->Clear();
    m_templateList->Append(Settings().GetFormattingTemplates().GetNames());
    if (selected != wxNOT_FOUND && selected < static_cast<int>(m_templateList->GetCount()))
        m_templateList->SetSelection(selected);
    else if (m_templateList->GetCount() > 0)
        m_templateList->SetSelection(0);
}

void qbProjectPropertiesBibliographyPage::UpdateParagraphStyleChoices(wxComboBox* box)
{
    FillStyleChoices(box, StyleKind::Paragraph, false);
}

void qbProjectPropertiesBibliographyPage::UpdateCharacterStyleChoices(wxComboBox* box)
{
    FillStyleChoices(box, StyleKind::Character, true);
}

void qbProjectPropertiesBibliographyPage::UpdateListStyleChoices()
{
    FillStyleChoices(m_listStyle, StyleKind::List, true);
}

void qbProjectPropertiesBibliographyPage::OnGenerateBibliography(wxCommandEvent&)
{
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    if (!dialog || !dialog->GetProject() || IsReadOnly())
        return;
    wxPanel::TransferDataFromWindow();
    RebuildBibliographyPage(*dialog->GetProject(), wxGetTopLevelParent(this), true, nullptr,
                            &dialog->GetProjectData());
    UpdateDatabaseList();
}

void qbProjectPropertiesBibliographyPage::OnUpdateIfEditable(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly());
}

void qbProjectPropertiesBibliographyPage::OnUpdateSortFields(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly() && m_sortCheck->GetValue());
}

void qbProjectPropertiesBibliographyPage::OnUpdateListStyle(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly() && m_useList->GetValue());
}
