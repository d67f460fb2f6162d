/*
 * Lets the user edit a project's bibliography settings on three tabs: options, source databases
 * and formatting templates. The settings live in the project data of the current properties
 * dialog, so that dialog has to exist before the controls are created. Validators carry the plain
 * fields between the controls and the settings, while the list buttons change the settings at
 * once, without waiting for the transfer. Button handlers ask for a name, a path or a
 * confirmation; the methods that take a path then do the file work. After a change to the
 * databases or templates, one refresh method refills both the list and the matching combo box.
 */
#include "tools/qbProjectPropertiesBibliographyPage.h"

#include "build/prepare/SpecialSections.h"
#include "project/qbProject.h"
#include "richtextutils/bibliography/wxRichTextBibInfo.h"
#include "tools/ebElementEditorDialog.h"
#include "tools/qbProjectPropertiesDialog.h"

#include "richtextutils/bibliography/WordSourceLists.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/button.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/textdlg.h>
#include <wx/wfstream.h>
#include <wx/ffile.h>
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

#include <tuple>
#include <utility>

// Registers the class with wxWidgets' run-time type information, so it can be created by name;
// this needs a default constructor.
wxIMPLEMENT_DYNAMIC_CLASS(qbProjectPropertiesBibliographyPage, wxPanel);

namespace {

// Picks which of the style sheet's separate style collections the names are read from.
enum class StyleKind
{
    Paragraph,
    Character,
    List
};

// Copies the names out and sorts the copy, so the sheet keeps its own order. The default sort of
// wxArrayString is case-sensitive: "Zed" comes before "alpha".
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
    // Clear() also empties the text field of a combo box, so the text is saved first and put back
    // after the refill.
    const wxString text = box->GetValue();
    wxWindowUpdateLocker noUpdates(box);
    box->Clear();
    // This entry is a literal, not a translated string, and it goes in ahead of the sorted names
    // so that it stays at the top. When picked, it is the text the validator copies into the
    // setting.
    if (noneFirst)
        box->Append("(none)");
    box->Append(SortedStyleNames(*sheet, kind));
    // ChangeValue() sends no text event, and in an editable box it accepts text that is not among
    // the choices, so a style name missing from this sheet survives the refill.
    box->ChangeValue(text);
}

// Offers a few ready-made strings in the given order while keeping the current text. The choices
// are only suggestions, as the boxes filled this way are editable. Spaces inside a choice count: "
// and " is stored with both its blanks.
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
    // Has to be read before Clear(), because the search below looks for this text among the new
    // names.
    const wxString text = box->GetValue();
    wxWindowUpdateLocker noUpdates(box);
    box->Clear();
    box->Append(names);
    int found = wxNOT_FOUND;
    // An empty text is not searched for, so it falls through to the first name. Otherwise the loop
    // stops at the first match; with the names "Books" and "Papers", the text "papers" gives row 1
    // and the box then shows "Papers" in the list's spelling.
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

// Puts the page in its state before creation. The pointers are filled in by CreateControls() and
// point to windows that their parents destroy, so nothing here or later deletes them.
void qbProjectPropertiesBibliographyPage::Init()
{
    // Becomes true only when TransferDataToWindow() had to add a database itself;
    // TransferDataFromWindow() uses it to decide whether that database may be taken out again.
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
    // The controls need the panel as their parent, so they are made only once the window exists.
    // If creating the window failed, none are made and the page's pointers are not touched.
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    return true;
}

// Returns the dialog's data itself, not a copy, so a change through the reference takes effect at
// once. The method can be const because the data belongs to the dialog. It needs a current dialog:
// unlike IsReadOnly(), it does not test for one.
wxRichTextBibInfo& qbProjectPropertiesBibliographyPage::Settings() const
{
    return qbProjectPropertiesDialog::GetCurrentDialog()->GetProjectData().m_bibInfo;
}

// With no current dialog the answer is false, that is, editable. Methods that change the settings
// ask this themselves and do not rely on their button being disabled.
bool qbProjectPropertiesBibliographyPage::IsReadOnly() const
{
    const qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    return dialog && dialog->IsReadOnly();
}

void qbProjectPropertiesBibliographyPage::CreateControls()
{
    // The validators created below keep pointers to fields of this object. It must therefore stay
    // at the same address while the page exists; replace its contents by assignment, never the
    // object.
    wxRichTextBibInfo& settings = Settings();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_notebook = new wxNotebook(this, wxID_ANY);
    top->Add(m_notebook, 1, wxEXPAND | wxALL, 2);

    // Adds a notebook tab and returns its panel with the panel's column sizer. Controls on the tab
    // must take that panel as their parent, not the page, or they would not be laid out and hidden
    // with the tab.
    const auto tab = [this](const wxString& title, const wxString& heading) {
        auto* panel = new wxPanel(m_notebook, wxID_ANY);
        auto* column = new wxBoxSizer(wxVERTICAL);
        panel->SetSizer(column);
        qbAddPropertiesHeading(panel, column, heading);
        m_notebook->AddPage(panel, title);
        return std::make_pair(panel, column);
    };
    // Makes rows of two cells, label then control, where only the second column takes up extra
    // width. Items fill the cells from left to right, so each row must receive exactly two items,
    // or the later rows shift.
    const auto grid = [](wxSizer* column) {
        auto* rows = new wxFlexGridSizer(2, 5, 5);
        rows->AddGrowableCol(1);
        column->Add(rows, 0, wxEXPAND | wxALL, 5);
        return rows;
    };
    const auto label = [](wxWindow* parent, const wxString& text) {
        return new wxStaticText(parent, wxID_STATIC, text);
    };
    // The width is in dialog units, which follow the font, and a height of -1 leaves the height to
    // the control. The validator ties the box to the setting behind the pointer; no value is
    // copied until the data is transferred.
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
    // The check box takes the label cell of this row, as it both names the field beside it and
    // switches it on through OnUpdateSortFields().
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
    // An empty item fills the label cell, so the check box lands in the second column, in line
    // with the other controls.
    rows->AddSpacer(0);
    m_showCitations = check(options, ID_SHOW_CITATIONS, _("&Show citations"), &settings.m_showCitations,
                            _("Check to show citations in the text."));
    rows->Add(m_showCitations);
    rows->Add(label(options, _("Citation f&ormat:")), 0, wxALIGN_CENTER_VERTICAL);
    // The prefix, format and suffix share one cell of the grid, so they are put in a sizer of
    // their own; added one by one they would spread over several cells.
    auto* format = new wxBoxSizer(wxHORIZONTAL);
    m_citationPrefix = combo(options, ID_CITATION_PREFIX, 40, &settings.m_citationPrefix,
                             _("A prefix for the citation, such as an opening bracket."));
    format->Add(m_citationPrefix, 0, wxRIGHT, 3);
    m_citationFormat = combo(options, ID_CITATION_FORMAT, 120, &settings.m_citationFormat,
                             _("A formatting string with any extra text such as square brackets, containing the "
                               "keyword %SHORTNAME% or %NUMBER%."));
    // The bar separates the choices because a comma occurs inside one of them. The split gives
    // three entries, and the last one, "%AUTHOR.SURNAME%, %YEAR%", stays whole. Each entry is
    // taken by value since Trim() changes the string in place.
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
    // Fills the second cell beside the check box, so that the last row of the grid is complete.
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
    // The list is created without a sorting style, so rows keep the order in which they are
    // appended. The handlers depend on this, since they use the row number as the index of the
    // database.
    m_databaseList = new wxListBox(entries, ID_DATABASES, wxDefaultPosition, FromDIP(wxSize(300, 120)), 0, nullptr,
                                   wxLB_SINGLE);
    // Lays out a list with a column of buttons to its right. The strings arrive untranslated:
    // wxTRANSLATE only marks them for extraction, and wxGetTranslation() looks them up here, when
    // the button is made.
    const auto listWithButtons = [](wxWindow* parent, wxSizer* column, wxWindow* list,
                                    std::initializer_list<std::tuple<int, const char*, const char*>> buttons) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        column->Add(row, 1, wxEXPAND | wxALL, 5);
        row->Add(list, 1, wxEXPAND | wxRIGHT, 5);
        auto* stack = new wxBoxSizer(wxVERTICAL);
        row->Add(stack, 0);
        for (const auto& [id, label, help] : buttons) {
            auto* button = new wxButton(parent, id, wxGetTranslation(label));
            ebSetControlHelp(button, wxGetTranslation(help));
            stack->Add(button, 0, wxEXPAND | wxBOTTOM, 3);
        }
    };
    listWithButtons(entries, entriesColumn, m_databaseList,
                    {{ID_ADD_DATABASE, wxTRANSLATE("&Add"), wxTRANSLATE("Adds a new item.")},
                     {ID_CLONE_DATABASE, wxTRANSLATE("C&lone"), wxTRANSLATE("Creates a copy of the selected item.")},
                     {ID_DELETE_DATABASE, wxTRANSLATE("&Delete"), wxTRANSLATE("Deletes the selected item.")},
                     {ID_IMPORT_DATABASE, wxTRANSLATE("&Import"), wxTRANSLATE("Adds a database from a file.")},
                     {ID_REIMPORT_DATABASE, wxTRANSLATE("&Reimport"),
                      wxTRANSLATE("Imports from a file into the selected database.")},
                     {ID_EXPORT_DATABASE, wxTRANSLATE("E&xport"),
                      wxTRANSLATE("Exports the selected database to a file.")},
                     {ID_IMPORT_FROM_WORD, wxTRANSLATE("&From Word"),
                      wxTRANSLATE("Imports citations from Word's global Bibliography.xml file.")}});

    // Formatting templates.
    auto [templates, templatesColumn] = tab(_("Formatting Templates"), _("Bibliography formatting templates"));
    rows = grid(templatesColumn);
    rows->Add(label(templates, _("Current &formatting template:")), 0, wxALIGN_CENTER_VERTICAL);
    // The read-only style limits the box to the names in its list, so the list has to be filled
    // before the validator can select the stored name.
    m_currentTemplate = combo(templates, ID_CURRENT_TEMPLATE, 133, &settings.m_currentFormattingTemplate,
                              _("The XML template to use for formatting the bibliography."), wxCB_READONLY);
    rows->Add(m_currentTemplate);
    templatesColumn->Add(label(templates, _("Available formatting templates in the pr&oject:")), 0,
                         wxLEFT | wxRIGHT, 5);
    // Unsorted like the database list, because a row number serves as the index into the
    // formatting templates.
    m_templateList = new wxListBox(templates, ID_TEMPLATES, wxDefaultPosition,
                                   ConvertDialogToPixels(wxSize(133, 62)), 0, nullptr, wxLB_SINGLE);
    listWithButtons(templates, templatesColumn, m_templateList,
                    {{ID_ADD_TEMPLATE, wxTRANSLATE("&Add"), wxTRANSLATE("Adds a new item.")},
                     {ID_CLONE_TEMPLATE, wxTRANSLATE("C&lone"),
                      wxTRANSLATE("Creates a duplicate of the selected template.")},
                     {ID_DELETE_TEMPLATE, wxTRANSLATE("&Delete"), wxTRANSLATE("Deletes the selected item.")},
                     {ID_IMPORT_TEMPLATE, wxTRANSLATE("&Import"), wxTRANSLATE("Imports a template from an XML file.")},
                     {ID_EXPORT_TEMPLATE, wxTRANSLATE("E&xport"),
                      wxTRANSLATE("Exports the selected template to an XML file.")}});

    // Walks a range of ids, so it depends on the order of the enumerators in the header. An id
    // placed between these two ends gets the plain editable rule unless it is skipped or given its
    // own branch here.
    for (int id = ID_TITLE; id <= ID_CURRENT_TEMPLATE; ++id) {
        if (id == ID_SHOW_CITATIONS || id == ID_DATABASES)
            continue;
        // These two fields also depend on the check box beside them, so they get handlers of their
        // own in place of the general one.
        if (id == ID_SORT_FIELDS)
            Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesBibliographyPage::OnUpdateSortFields, this, id);
        else if (id == ID_LIST_STYLE)
            Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesBibliographyPage::OnUpdateListStyle, this, id);
        else
            Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesBibliographyPage::OnUpdateIfEditable, this, id);
    }
    Bind(wxEVT_BUTTON, &qbProjectPropertiesBibliographyPage::OnGenerateBibliography, this, ID_GENERATE);
    // Pairs each button with its handler so that one loop can bind them all. A new list button
    // needs an entry here and an id inside the matching range below, or it would lack its click
    // handler or its enabling rule.
    const std::pair<int, void (qbProjectPropertiesBibliographyPage::*)(wxCommandEvent&)> handlers[] = {
        {ID_ADD_DATABASE, &qbProjectPropertiesBibliographyPage::OnAddDatabase},
        {ID_CLONE_DATABASE, &qbProjectPropertiesBibliographyPage::OnCloneDatabase},
        {ID_DELETE_DATABASE, &qbProjectPropertiesBibliographyPage::OnDeleteDatabase},
        {ID_IMPORT_DATABASE, &qbProjectPropertiesBibliographyPage::OnImportDatabase},
        {ID_REIMPORT_DATABASE, &qbProjectPropertiesBibliographyPage::OnReimportDatabase},
        {ID_EXPORT_DATABASE, &qbProjectPropertiesBibliographyPage::OnExportDatabase},
        {ID_IMPORT_FROM_WORD, &qbProjectPropertiesBibliographyPage::OnImportFromWord},
        {ID_ADD_TEMPLATE, &qbProjectPropertiesBibliographyPage::OnAddTemplate},
        {ID_CLONE_TEMPLATE, &qbProjectPropertiesBibliographyPage::OnCloneTemplate},
        {ID_DELETE_TEMPLATE, &qbProjectPropertiesBibliographyPage::OnDeleteTemplate},
        {ID_IMPORT_TEMPLATE, &qbProjectPropertiesBibliographyPage::OnImportTemplate},
        {ID_EXPORT_TEMPLATE, &qbProjectPropertiesBibliographyPage::OnExportTemplate},
    };
    for (const auto& [id, handler] : handlers)
        Bind(wxEVT_BUTTON, handler, this, id);
    // Covers the database buttons by id range, so their ids must stay together, with Add first and
    // the Word import last. The same holds for the template buttons in the next loop, from Add to
    // Export.
    for (int id = ID_ADD_DATABASE; id <= ID_IMPORT_FROM_WORD; ++id)
        Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesBibliographyPage::OnUpdateDatabaseButton, this, id);
    for (int id = ID_ADD_TEMPLATE; id <= ID_EXPORT_TEMPLATE; ++id)
        Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesBibliographyPage::OnUpdateTemplateButton, this, id);
}

// Fills the choices first and lets the validators write the stored values last. In the other
// order, the read-only template box would have no entry to select, and refilling the boxes would
// work on values already shown.
bool qbProjectPropertiesBibliographyPage::TransferDataToWindow()
{
    // The flag is only ever raised here. When the page is shown again the database already exists
    // and nothing is added, yet the page must still remember that it was the one to add it.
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
    // Kept so that TransferDataFromWindow() can put the name back if the template box ends up with
    // no selection.
    m_storedTemplate = Settings().m_currentFormattingTemplate;
    return wxPanel::TransferDataToWindow();
}

// The validators run first, because the checks after them compare the settings as the controls
// left them. Their result is returned at the end, whatever the later steps do.
bool qbProjectPropertiesBibliographyPage::TransferDataFromWindow()
{
    const bool transferred = wxPanel::TransferDataFromWindow();
    const qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    wxRichTextBibInfo& settings = Settings();
    // A stored name the box does not list came back empty; it was not the writer's choice.
    if (m_currentTemplate->GetSelection() == wxNOT_FOUND)
        settings.m_currentFormattingTemplate = m_storedTemplate;
    // The page may have added an empty database just to have one to show. It is considered for
    // removal only if it is still the sole database and holds no entries; one entry is enough to
    // keep it.
    if (m_addedInternalDatabase && dialog && dialog->GetProject() && settings.GetDatabaseCount() == 1 &&
        settings.GetDatabase(0)->GetCount() == 0) {
        const wxRichTextBibInfo& stored = dialog->GetProject()->GetProjectData().m_bibInfo;
        // The test works on a copy, so the settings are untouched if the comparison fails. The
        // source names are taken from the project first, so a difference in that field alone does
        // not count. When all else matches, the copy is assigned back and the project's settings
        // come out unchanged by a mere visit to the page.
        wxRichTextBibInfo without = settings;
        without.RemoveDatabase(0);
        without.m_currentDatabases = stored.m_currentDatabases;
        if (without == stored)
            settings = without;
    }
    return transferred;
}

// Rebuilds the rows so that row i stands for database i. The selection is restored by row number,
// not by name: after row 1 of three is deleted, row 1 is selected again and now shows the former
// row 2. After the last row is deleted, nothing is selected.
void qbProjectPropertiesBibliographyPage::UpdateDatabaseList()
{
    const wxRichTextBibInfo& settings = Settings();
    const int selected = m_databaseList->GetSelection();
    wxWindowUpdateLocker noUpdates(m_databaseList);
    m_databaseList->Clear();
    for (size_t i = 0; i < settings.GetDatabaseCount(); ++i) {
        const wxRichTextBibRefDB* database = settings.GetDatabase(i);
        // A database "Books" with 12 entries is shown as "Books (12 items)". The label is
        // therefore not the name; code that needs the name must fetch the database by its row. The
        // cast matches the count to %d.
        m_databaseList->Append(database->GetName() +
                               wxString::Format(_(" (%d %s)"), static_cast<int>(database->GetCount()), _("items")));
    }
    if (selected != wxNOT_FOUND && selected < static_cast<int>(m_databaseList->GetCount()))
        m_databaseList->SetSelection(selected);
}

// Offers the bare names without the counts of the list, because the text of this box is itself
// stored as the setting.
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

// Keeps the selected row number when it still exists. Unlike the database list, it falls back to
// the first row, so a list that is not empty always has a selection afterwards.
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

// Leaves out "(none)", so the title and entry style boxes list only the sheet's paragraph styles.
void qbProjectPropertiesBibliographyPage::UpdateParagraphStyleChoices(wxComboBox* box)
{
    FillStyleChoices(box, StyleKind::Paragraph, false);
}

// Puts "(none)" first, so the writer can choose to have no character style.
void qbProjectPropertiesBibliographyPage::UpdateCharacterStyleChoices(wxComboBox* box)
{
    FillStyleChoices(box, StyleKind::Character, true);
}

void qbProjectPropertiesBibliographyPage::UpdateListStyleChoices()
{
    FillStyleChoices(m_listStyle, StyleKind::List, true);
}

// Runs the bibliography build straight from the dialog, using its unsaved settings. Without a
// project, or in a read-only one, it does nothing.
void qbProjectPropertiesBibliographyPage::OnGenerateBibliography(wxCommandEvent&)
{
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    if (!dialog || !dialog->GetProject() || IsReadOnly())
        return;
    // Copies the controls into the settings first, so the build sees what is on the screen. The
    // base class version is called on purpose: the page's own override could also remove the
    // database it added, while the page is still in use.
    wxPanel::TransferDataFromWindow();
    RebuildBibliographyPage(*dialog->GetProject(), wxGetTopLevelParent(this), true, nullptr,
                            &dialog->GetProjectData());
    // The row labels contain entry counts, so they are read again after the build.
    UpdateDatabaseList();
}

void qbProjectPropertiesBibliographyPage::OnUpdateIfEditable(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly());
}

// The field matters only when sorting is on. Update events arrive repeatedly, so ticking the box
// enables the field without an event handler for the check box.
void qbProjectPropertiesBibliographyPage::OnUpdateSortFields(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly() && m_sortCheck->GetValue());
}

void qbProjectPropertiesBibliographyPage::OnUpdateListStyle(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly() && m_useList->GetValue());
}

namespace {

// A database or template file far larger than any bibliography is refused before it is read.
const wxULongLong_t kMaxBibliographyFileSize = 64 * 1024 * 1024;

// wxInvalidSize means that the size could not be determined, and such a file is refused too. A
// file of exactly 67,108,864 bytes still passes; one byte more does not.
bool IsReadableBibliographyFile(const wxString& path)
{
    const wxULongLong size = wxFileName::GetSize(path);
    return size != wxInvalidSize && size.GetValue() <= kMaxBibliographyFileSize;
}

// Returns an empty string when the user cancels, which the callers take as nothing to do. Saving
// asks before it replaces a file, and opening accepts only a file that exists.
wxString ChooseFile(wxWindow* parent, const wxString& wildcard, bool save)
{
    wxFileDialog dialog(parent, _("Choose a file"), wxEmptyString, wxEmptyString, wildcard,
                        save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

// wxFileDialog expects pairs of description and pattern, all separated by bars; the bar in the
// middle joins the two pairs.
wxString DatabaseWildcard()
{
    return _("Bibliography Files (*.quobebib)|*.quobebib") + "|" + _("All Files (*)|*");
}

wxString TemplateWildcard()
{
    // Here the joining bar is part of the second translatable string, so a translation has to keep
    // it.
    return _("XML Files (*.xml)|*.xml") + _("|All Files (*)|*");
}

} // namespace

// Only shows the message; the caller still has to stop and return by itself. The cast is needed
// because wxGetTopLevelParent() takes a non-const window, although the page is not changed.
void qbProjectPropertiesBibliographyPage::Refuse(const wxString& message) const
{
    wxMessageBoxEx(message, wxTheApp ? wxTheApp->GetAppName() : wxString("Quobe"), wxOK | wxICON_INFORMATION,
                   wxGetTopLevelParent(const_cast<qbProjectPropertiesBibliographyPage*>(this)));
}

// Returns the base itself when it is free, otherwise the base with the lowest free number. If
// "Books" and "Books 1" are taken, the result is "Books 2"; the number is added to the base each
// time, never to the previous attempt.
wxString qbProjectPropertiesBibliographyPage::MakeUniqueDatabaseName(const wxString& base) const
{
    wxString name = base;
    for (int n = 1; Settings().FindDatabase(name) != -1; ++n)
        name = wxString::Format("%s %d", base, n);
    return name;
}

// Numbers names in the same way as for databases, but checks only the formatting templates, so a
// template and a database may share a name.
wxString qbProjectPropertiesBibliographyPage::MakeUniqueTemplateName(const wxString& base) const
{
    wxString name = base;
    for (int n = 1; Settings().GetFormattingTemplates().FindTemplate(name) != -1; ++n)
        name = wxString::Format("%s %d", base, n);
    return name;
}

// Must follow every change to the set of databases, so that the row numbers match the indexes
// again. The argument is a row to select, -2 for the last row, where additions appear, or -1 to
// keep what UpdateDatabaseList() restored.
void qbProjectPropertiesBibliographyPage::DatabasesChanged(int select)
{
    UpdateDatabaseList();
    UpdateSourceChoices();
    // With an empty list this gives -1, which the range check below rejects, so nothing is
    // selected.
    if (select == -2)
        select = static_cast<int>(m_databaseList->GetCount()) - 1;
    if (select >= 0 && select < static_cast<int>(m_databaseList->GetCount()))
        m_databaseList->SetSelection(select);
}

// The counterpart for templates, with the same meaning of -2 and -1. With -1 the choice made by
// UpdateTemplateList() stands, which may be the first row.
void qbProjectPropertiesBibliographyPage::TemplatesChanged(int select)
{
    UpdateTemplateList();
    UpdateTemplateChoices();
    if (select == -2)
        select = static_cast<int>(m_templateList->GetCount()) - 1;
    if (select >= 0 && select < static_cast<int>(m_templateList->GetCount()))
        m_templateList->SetSelection(select);
}

// Reads the file into a database of its own and hands it over only on success, so the caller's
// object is unchanged whenever the result is false.
bool qbProjectPropertiesBibliographyPage::LoadDatabaseFromPath(const wxString& path, wxRichTextBibRefDB& database)
{
    const wxString refused = _("Sorry, could not load this bibliography database.") + "\n\n" + path;
    // The extension is compared in lower case, so "REFS.QUOBEBIB" passes. With any other extension
    // the method ends here without a message.
    if (wxFileName(path).GetExt().Lower() != "quobebib")
        return false;
    if (!wxFileName::FileExists(path) || !IsReadableBibliographyFile(path)) {
        Refuse(refused);
        return false;
    }
    wxFFileInputStream in(path);
    if (!in.IsOk()) {
        Refuse(refused);
        return false;
    }
    wxRichTextBibRefDB read;
    read.Read(in);
    // The reader takes what it can: a file that gave neither a name nor an entry was none of ours.
    if (read.GetName().empty() && read.GetCount() == 0) {
        Refuse(refused);
        return false;
    }
    // Either a name or a single entry is enough to get here, so the name may be empty;
    // ImportDatabaseFrom() allows for that.
    database = read;
    return true;
}

bool qbProjectPropertiesBibliographyPage::ImportDatabaseFrom(const wxString& path)
{
    wxRichTextBibRefDB database;
    if (IsReadOnly() || !LoadDatabaseFromPath(path, database))
        return false;
    // A database without a name takes that of its file: "refs.quobebib" becomes "refs". The name
    // is then made unique, since databases are looked up by name.
    database.SetName(MakeUniqueDatabaseName(database.GetName().empty() ? wxFileName(path).GetName()
                                                                       : database.GetName()));
    Settings().AddDatabase(database);
    DatabasesChanged(-2);
    return true;
}

// Replaces the contents of the selected database in place, so it keeps its position in the list.
// If the file cannot be loaded, the old contents stay.
bool qbProjectPropertiesBibliographyPage::ReimportDatabaseFrom(const wxString& path)
{
    const int selected = m_databaseList->GetSelection();
    wxRichTextBibRefDB* target = selected >= 0 ? Settings().GetDatabase(static_cast<size_t>(selected)) : nullptr;
    wxRichTextBibRefDB database;
    if (IsReadOnly() || !target || !LoadDatabaseFromPath(path, database))
        return false;
    // The name in the file is overwritten before the copy, so the target keeps its own name and
    // source settings that refer to it still match.
    database.SetName(target->GetName());
    target->Copy(database);
    DatabasesChanged(selected);
    return true;
}

bool qbProjectPropertiesBibliographyPage::ExportDatabaseTo(const wxString& path)
{
    const int selected = m_databaseList->GetSelection();
    const wxRichTextBibRefDB* database =
        selected >= 0 ? Settings().GetDatabase(static_cast<size_t>(selected)) : nullptr;
    if (IsReadOnly() || !database || path.empty())
        return false;
    // Opening the stream creates or empties the file, so the selection and the path are checked
    // before this point.
    wxFFileOutputStream out(path);
    // The tests run from left to right: nothing is written if opening failed. Close() is tested as
    // well, because buffered data may reach the disk only then and a full disk would show up
    // there.
    if (!out.IsOk() || !database->Write(out) || !out.Close()) {
        Refuse(_("Sorry, could not save this bibliography database.") + "\n\n" + path);
        return false;
    }
    return true;
}

// Takes the whole text of the file as the template's program and names the template after the
// file. The file must be UTF-8 text within the size limit.
bool qbProjectPropertiesBibliographyPage::ImportTemplateFrom(const wxString& path)
{
    if (IsReadOnly() || path.empty())
        return false;
    wxString text;
    wxFFile file;
    // Binary mode leaves the line ends as they are in the file on every platform; they are made
    // uniform below.
    if (!wxFileName::FileExists(path) || !IsReadableBibliographyFile(path) || !file.Open(path, "rb") ||
        !file.ReadAll(&text, wxConvUTF8)) {
        Refuse(_("Sorry, could not load this formatting template.") + "\n\n" + path);
        return false;
    }
    // Lines joined, each ending in a line feed, whatever the file's own line ends.
    text.Replace("\r\n", "\n");
    // Must come after the replacement of the pairs; done first, it would turn each "\r\n" into two
    // line feeds. For example, "a\r\nb\rc" becomes "a\nb\nc", and the next step adds the final
    // line feed.
    text.Replace("\r", "\n");
    if (!text.empty() && !text.EndsWith("\n"))
        text += "\n";
    wxRichTextBibFormattingTemplate formatting;
    formatting.SetName(MakeUniqueTemplateName(wxFileName(path).GetName()));
    formatting.SetProgram(text);
    Settings().GetFormattingTemplates().Append(formatting);
    TemplatesChanged(-2);
    return true;
}

// Does not ask whether the project is read-only, since writing a template to a file leaves the
// settings alone. The update handler enables the Export button by the same rule.
bool qbProjectPropertiesBibliographyPage::ExportTemplateTo(const wxString& path)
{
    const int selected = m_templateList->GetSelection();
    const wxRichTextBibFormattingTemplate* formatting =
        selected >= 0 ? Settings().GetFormattingTemplates().GetItem(static_cast<size_t>(selected)) : nullptr;
    if (!formatting || path.empty())
        return false;
    wxFFile file;
    // The buffer is held in a variable so that its bytes stay valid during the write. The length
    // is in bytes, not characters, which is what Write() counts; a shorter result is a failure.
    const wxScopedCharBuffer bytes = formatting->GetProgram().utf8_str();
    if (!file.Open(path, "wb") || file.Write(bytes.data(), bytes.length()) != bytes.length() || !file.Close()) {
        Refuse(_("Sorry, could not save this formatting template.") + "\n\n" + path);
        return false;
    }
    return true;
}

// Takes the path as an argument, so that the choice of the file stays with the caller. A missing
// file gets its own message that includes the path.
bool qbProjectPropertiesBibliographyPage::ImportFromWordList(const wxString& path)
{
    if (IsReadOnly())
        return false;
    if (!wxFileName::FileExists(path)) {
        Refuse(_("Sorry, could not find the Microsoft Word bibliography in:\n") + path);
        return false;
    }
    wxString error;
    wxString messages;
    if (!ImportWordMasterSourceList(Settings(), path, error, messages)) {
        // The importer's explanation goes on a line of its own, and only when there is one.
        Refuse(_("Sorry, could not load from this file.") + (error.empty() ? wxString() : "\n" + error));
        return false;
    }
    DatabasesChanged(-2);
    return true;
}

void qbProjectPropertiesBibliographyPage::OnAddDatabase(wxCommandEvent&)
{
    if (IsReadOnly())
        return;
    const wxString name = wxGetTextFromUser(_("New database name:"), _("Bibliography"), wxEmptyString,
                                            wxGetTopLevelParent(this));
    // wxGetTextFromUser() returns an empty string both for Cancel and for an empty entry, so both
    // end here.
    if (name.empty())
        return;
    // A typed name that is taken is refused, not numbered as for clones and imports, so the user
    // never gets a name other than the one entered.
    if (Settings().FindDatabase(name) != -1) {
        Refuse(_("Sorry, that name is taken. Please choose another."));
        return;
    }
    wxRichTextBibRefDB database;
    database.SetName(name);
    database.GetTemplate().SetDefaults();
    Settings().AddDatabase(database);
    DatabasesChanged(-2);
}

void qbProjectPropertiesBibliographyPage::OnCloneDatabase(wxCommandEvent&)
{
    const int selected = m_databaseList->GetSelection();
    const wxRichTextBibRefDB* original =
        selected >= 0 ? Settings().GetDatabase(static_cast<size_t>(selected)) : nullptr;
    if (IsReadOnly() || !original)
        return;
    // The copy is complete before it is added, so the pointer to the original is not needed once
    // the settings change. A clone of "Books" is called "Books 1", or gets the next free number.
    wxRichTextBibRefDB copy(*original);
    copy.SetName(MakeUniqueDatabaseName(original->GetName()));
    Settings().AddDatabase(copy);
    DatabasesChanged(-2);
}

void qbProjectPropertiesBibliographyPage::OnDeleteDatabase(wxCommandEvent&)
{
    const int selected = m_databaseList->GetSelection();
    // The first database is the project's own.
    if (IsReadOnly() || selected <= 0 || selected >= static_cast<int>(Settings().GetDatabaseCount()))
        return;
    // The name is fetched from the settings, because the row label also contains the entry count.
    // It is copied here, before the database is removed.
    const wxString name = Settings().GetDatabase(static_cast<size_t>(selected))->GetName();
    if (wxMessageBoxEx(wxString::Format(_("Delete %s?"), name), wxTheApp ? wxTheApp->GetAppName() : wxString(),
                       wxYES_NO | wxICON_QUESTION, wxGetTopLevelParent(this)) != wxYES)
        return;
    Settings().RemoveDatabase(static_cast<size_t>(selected));
    // No row is asked for, so the selection falls on the database that moved up into the deleted
    // row, if there is one.
    DatabasesChanged(-1);
}

void qbProjectPropertiesBibliographyPage::OnImportDatabase(wxCommandEvent&)
{
    if (IsReadOnly())
        return;
    const wxString path = ChooseFile(wxGetTopLevelParent(this), DatabaseWildcard(), false);
    if (!path.empty())
        ImportDatabaseFrom(path);
}

void qbProjectPropertiesBibliographyPage::OnReimportDatabase(wxCommandEvent&)
{
    // Checked before the file dialog opens, so the user is not asked for a file when there is no
    // database to receive it.
    if (IsReadOnly() || m_databaseList->GetSelection() == wxNOT_FOUND)
        return;
    const wxString path = ChooseFile(wxGetTopLevelParent(this), DatabaseWildcard(), false);
    if (!path.empty())
        ReimportDatabaseFrom(path);
}

void qbProjectPropertiesBibliographyPage::OnExportDatabase(wxCommandEvent&)
{
    if (IsReadOnly() || m_databaseList->GetSelection() == wxNOT_FOUND)
        return;
    const wxString path = ChooseFile(wxGetTopLevelParent(this), DatabaseWildcard(), true);
    if (!path.empty())
        ExportDatabaseTo(path);
}

// Needs no file dialog, as the path comes from the Word support code. The read-only check and the
// messages are in ImportFromWordList().
void qbProjectPropertiesBibliographyPage::OnImportFromWord(wxCommandEvent&)
{
    ImportFromWordList(GetWordMasterSourceListPath());
}

void qbProjectPropertiesBibliographyPage::OnAddTemplate(wxCommandEvent&)
{
    if (IsReadOnly())
        return;
    const wxString name = wxGetTextFromUser(_("New template name:"), _("Bibliography"), wxEmptyString,
                                            wxGetTopLevelParent(this));
    if (name.empty())
        return;
    if (Settings().GetFormattingTemplates().FindTemplate(name) != -1) {
        Refuse(_("Sorry, that name is taken. Please choose another."));
        return;
    }
    // Only the name is set here, and the new template goes to the end of the list, where it is
    // then selected.
    wxRichTextBibFormattingTemplate formatting;
    formatting.SetName(name);
    Settings().GetFormattingTemplates().Append(formatting);
    TemplatesChanged(-2);
}

void qbProjectPropertiesBibliographyPage::OnCloneTemplate(wxCommandEvent&)
{
    const int selected = m_templateList->GetSelection();
    const wxRichTextBibFormattingTemplate* original =
        selected >= 0 ? Settings().GetFormattingTemplates().GetItem(static_cast<size_t>(selected)) : nullptr;
    if (IsReadOnly() || !original)
        return;
    wxRichTextBibFormattingTemplate copy(*original);
    copy.SetName(MakeUniqueTemplateName(original->GetName()));
    Settings().GetFormattingTemplates().Append(copy);
    TemplatesChanged(-2);
}

// Unlike the first database, the template on row 0 can be deleted too, so the check rejects only a
// missing or outdated row.
void qbProjectPropertiesBibliographyPage::OnDeleteTemplate(wxCommandEvent&)
{
    const int selected = m_templateList->GetSelection();
    wxRichTextBibFormattingTemplates& templates = Settings().GetFormattingTemplates();
    if (IsReadOnly() || selected < 0 || selected >= static_cast<int>(templates.GetCount()))
        return;
    if (wxMessageBoxEx(wxString::Format(_("Delete %s?"), templates.GetItem(static_cast<size_t>(selected))->GetName()),
                       wxTheApp ? wxTheApp->GetAppName() : wxString(), wxYES_NO | wxICON_QUESTION,
                       wxGetTopLevelParent(this)) != wxYES)
        return;
    templates.RemoveAt(static_cast<size_t>(selected));
    TemplatesChanged(-1);
}

void qbProjectPropertiesBibliographyPage::OnImportTemplate(wxCommandEvent&)
{
    if (IsReadOnly())
        return;
    const wxString path = ChooseFile(wxGetTopLevelParent(this), TemplateWildcard(), false);
    if (!path.empty())
        ImportTemplateFrom(path);
}

void qbProjectPropertiesBibliographyPage::OnExportTemplate(wxCommandEvent&)
{
    // Needs a selected row but no writable project, in line with ExportTemplateTo().
    if (m_templateList->GetSelection() == wxNOT_FOUND)
        return;
    const wxString path = ChooseFile(wxGetTopLevelParent(this), TemplateWildcard(), true);
    if (!path.empty())
        ExportTemplateTo(path);
}

// Serves all the database buttons and tells them apart by the event's id. The buttons not named
// here, which add or import a database, need only a writable project.
void qbProjectPropertiesBibliographyPage::OnUpdateDatabaseButton(wxUpdateUIEvent& event)
{
    const int selected = m_databaseList->GetSelection();
    bool enable = !IsReadOnly();
    switch (event.GetId()) {
    case ID_CLONE_DATABASE:
    case ID_REIMPORT_DATABASE:
    case ID_EXPORT_DATABASE:
        enable = enable && selected != wxNOT_FOUND;
        break;
    case ID_DELETE_DATABASE:
        // Row 0 is excluded, as in OnDeleteDatabase(), and the comparison also rules out
        // wxNOT_FOUND, which is -1.
        enable = enable && selected > 0;
        break;
    default:
        break;
    }
    event.Enable(enable);
}

// Export depends on the selection alone and so stays available in a read-only project. Clone and
// Delete need both a selection and a writable project, while Add and Import need only the latter.
void qbProjectPropertiesBibliographyPage::OnUpdateTemplateButton(wxUpdateUIEvent& event)
{
    const bool selected = m_templateList->GetSelection() != wxNOT_FOUND;
    switch (event.GetId()) {
    case ID_EXPORT_TEMPLATE:
        event.Enable(selected);
        break;
    case ID_CLONE_TEMPLATE:
    case ID_DELETE_TEMPLATE:
        event.Enable(!IsReadOnly() && selected);
        break;
    default:
        event.Enable(!IsReadOnly());
        break;
    }
}
