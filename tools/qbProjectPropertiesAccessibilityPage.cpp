/*
 * Edits a book's accessibility settings on two tabs, one for extra markup and style mappings, one
 * for overlays and lexicons. Check boxes and text fields are tied by validators to m_settings, the
 * page's own copy, and change it when data is transferred. The two lists have no validators: their
 * commands change the vectors in m_settings at once and then rebuild the list from them, so a row
 * number is also a vector index. Button handlers pass the selected row to methods that test it and
 * the read-only state. TransferDataFromWindow hands the result to the open project properties
 * dialog.
 */
#include "tools/qbProjectPropertiesAccessibilityPage.h"

#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "tools/ebElementEditorDialog.h"
#include "framework/ProjectFileRoutines.h"
#include "project/qbProject.h"
#include "tools/qbLexiconItemDialog.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbSectionMappingItemDialog.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include <utility>

wxIMPLEMENT_DYNAMIC_CLASS(qbProjectPropertiesAccessibilityPage, wxPanel);

namespace {

// The validator keeps the pointer, not the value, so value must outlive the box; callers pass
// members of m_settings. The indent is added to the border of 5, and the border applies left,
// right and top: an indent of 15 gives 20 on those sides.
wxCheckBox* AddCheck(wxWindow* parent, wxSizer* sizer, wxWindowID id, const wxString& label,
                     const wxString& help, bool* value, int indent = 0)
{
    auto* box =
        new wxCheckBox(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, wxGenericValidator(value));
    ebSetControlHelp(box, help);
    sizer->Add(box, 0, wxLEFT | wxRIGHT | wxTOP, 5 + indent);
    return box;
}

wxBitmapButton* ArrowButton(wxWindow* parent, wxWindowID id, const wxArtID& art, const wxString& help)
{
    const wxBitmap bitmap = wxArtProvider::GetBitmap(art, wxART_BUTTON, wxSize(16, 16));
    auto* button = new wxBitmapButton(parent, id, bitmap);
    ebSetControlHelp(button, help);
    return button;
}

// The list with its buttons in a column to the right.
wxListCtrl* AddList(wxWindow* parent, wxSizer* sizer, wxWindowID id, const wxString& label,
                    const wxString& help, wxSizer* buttons)
{
    sizer->Add(new wxStaticText(parent, wxID_STATIC, label), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Proportion 1 gives this row the spare height of the tab, and the list inside it the spare
    // width, while the button column keeps its own size.
    sizer->Add(row, 1, wxEXPAND | wxALL, 5);
    auto* list = new wxListCtrl(parent, id, wxDefaultPosition, parent->FromDIP(wxSize(360, 110)),
                                wxLC_REPORT | wxLC_SINGLE_SEL);
    ebSetControlHelp(list, help);
    row->Add(list, 1, wxEXPAND | wxRIGHT, 5);
    // The row owns the button sizer from here on, so a caller must not delete it or add it
    // elsewhere.
    row->Add(buttons, 0);
    return list;
}

wxButton* AddButton(wxWindow* parent, wxSizer* column, wxWindowID id, const wxString& label,
                    const wxString& help)
{
    auto* button = new wxButton(parent, id, label);
    ebSetControlHelp(button, help);
    column->Add(button, 0, wxEXPAND | wxBOTTOM, 3);
    return button;
}

// A table name counts as unset when it is empty or is the placeholder, either in plain English or
// in the current language. EditLexiconInDialog offers the English form, so that one has to be
// known whatever the language.
bool IsNoTable(const wxString& name)
{
    return name.empty() || name == "(none)" || name == _("(none)");
}

// Fails without touching the list when either position is outside it. With three items, row 0 and
// step -1 gives -1, and row 2 and step 1 gives 3; both are refused. Row -1, which SelectedRow
// returns for no selection, is refused as well. The lists hold owning pointers, so a swap moves
// the pointers and leaves the items where they are in memory.
template <typename List> bool SwapWithNeighbour(List& list, long row, int step)
{
    const long other = row + step;
    if (row < 0 || other < 0 || static_cast<size_t>(row) >= list.size() ||
        static_cast<size_t>(other) >= list.size())
        return false;
    std::swap(list[static_cast<size_t>(row)], list[static_cast<size_t>(other)]);
    return true;
}

} // namespace

qbProjectPropertiesAccessibilityPage::qbProjectPropertiesAccessibilityPage(wxWindow* parent, wxWindowID id,
                                                                           const wxPoint& pos,
                                                                           const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

bool qbProjectPropertiesAccessibilityPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                  const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

// Builds the Markup tab, then the Speech tab, and binds the events last. The handlers are bound on
// the page and not on the buttons, which works because command and update events travel up from a
// control through its tab and the notebook.
void qbProjectPropertiesAccessibilityPage::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_notebook = new wxNotebook(this, ID_NOTEBOOK);
    top->Add(m_notebook, 1, wxEXPAND);

    auto* markup = new wxPanel(m_notebook, ID_MARKUP_PANEL);
    markup->SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    auto* markupSizer = new wxBoxSizer(wxVERTICAL);
    markup->SetSizer(markupSizer);
    qbAddPropertiesHeading(
        markup, markupSizer, _("Markup"),
        _("These options control how extra markup is added to make your Epub 3 books more accessible."));
    AddCheck(markup, markupSizer, ID_USE_CAPTIONS, _("Add &figure and caption tags"),
             _("Check to add figure and caption tags for images and tables."), &m_settings.m_useCaptions);
    auto* patterns = new wxFlexGridSizer(2, 3, 5);
    // Column 1 holds the text fields, so they and not the labels take the extra width.
    patterns->AddGrowableCol(1);
    const std::pair<int, wxString> patternRows[] = {
        {ID_CAPTION_STYLES_BEFORE, _("Styles for captions ab&ove:")},
        {ID_CAPTION_STYLES_AFTER, _("&Styles for captions below:")}};
    for (const auto& [id, label] : patternRows) {
        patterns->Add(new wxStaticText(markup, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL);
        // Any id other than the first is tied to the styles for captions below, so a further row
        // in patternRows would need its own case here.
        wxString* value = id == ID_CAPTION_STYLES_BEFORE ? &m_settings.m_captionStylesBefore
                                                         : &m_settings.m_captionStylesAfter;
        auto* text = new wxTextCtrl(markup, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                    wxGenericValidator(value));
        ebSetControlHelp(text, _("Pipe-separated patterns to match against caption styles."));
        patterns->Add(text, 1, wxEXPAND);
        // Ties the field to the figure and caption box: it is greyed while that box is unticked.
        Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesAccessibilityPage::OnUpdateCaptionOption, this, id);
    }
    markupSizer->Add(patterns, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    markupSizer->Layout();
    // This box and the next are indented because they depend on the figure and caption box;
    // OnUpdateCaptionOption enables them along with the two pattern fields.
    AddCheck(markup, markupSizer, ID_DESCRIPTION_AS_DETAILS,
             _("Add image and &table descriptions as caption details"),
             _("Check to add accessibility descriptions as clickable details."),
             &m_settings.m_useDescriptionAsCaptionDetails, 15);
    AddCheck(markup, markupSizer, ID_AVOID_PAGE_BREAKS, _("Avoid page &breaks within figures"),
             _("Check to avoid splitting a figure and its caption across page boundaries."),
             &m_settings.m_captionAvoidPageBreaks, 15);
    AddCheck(markup, markupSizer, ID_GENERATE_SECTIONS,
             _("Add section tags based on matching &heading styles"),
             _("Check to insert section tags automatically."), &m_settings.m_generateSections);
    AddCheck(markup, markupSizer, ID_GENERATE_PHRASES,
             _("Add &phrase tags based on matching character styles"),
             _("Check to insert phrase tags automatically."), &m_settings.m_generatePhraseTags);
    auto* mappingButtons = new wxBoxSizer(wxVERTICAL);
    AddButton(markup, mappingButtons, ID_ADD_MAPPING, _("&Add"), _("Adds a new mapping item."));
    AddButton(markup, mappingButtons, ID_EDIT_MAPPING, _("&Edit"), _("Edits the selected item."));
    AddButton(markup, mappingButtons, ID_DELETE_MAPPING, _("&Delete"), _("Deletes the selected item."));
    AddButton(markup, mappingButtons, ID_RESET_MAPPINGS, _("De&faults"),
              _("Restores the original Quobe mapping defaults."));
    auto* mappingArrows = new wxBoxSizer(wxHORIZONTAL);
    mappingArrows->Add(ArrowButton(markup, ID_MAPPING_UP, wxART_GO_UP, _("Moves the selected item up.")), 0,
                       wxRIGHT, 3);
    mappingArrows->Add(
        ArrowButton(markup, ID_MAPPING_DOWN, wxART_GO_DOWN, _("Moves the selected item down.")));
    mappingButtons->Add(mappingArrows);
    m_mappingList = AddList(markup, markupSizer, ID_MAPPINGS, _("&Mappings:"),
                            _("User-defined mappings from styles to tags."), mappingButtons);
    // The order of the columns is fixed by UpdateMappingList, which fills them by number: 0 level,
    // 1 style, 2 tag, 3 Epub type. A column put in between means renumbering there.
    m_mappingList->AppendColumn(_("Level"), wxLIST_FORMAT_RIGHT, FromDIP(40));
    m_mappingList->AppendColumn(_("Style"), wxLIST_FORMAT_LEFT, FromDIP(115));
    m_mappingList->AppendColumn(_("Tag"), wxLIST_FORMAT_LEFT, FromDIP(66));
    m_mappingList->AppendColumn(_("Epub type"), wxLIST_FORMAT_LEFT, FromDIP(95));
    markup->Fit();
    m_notebook->AddPage(markup, _("Markup"));

    auto* speech = new wxPanel(m_notebook, ID_SPEECH_PANEL);
    speech->SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    auto* speechSizer = new wxBoxSizer(wxVERTICAL);
    speech->SetSizer(speechSizer);
    qbAddPropertiesHeading(
        speech, speechSizer, _("Overlays"),
        _("Quobe can generate SMIL media overlay files with or without audio files and timings. Overlays "
          "with no timings will help text-to-speech systems navigate the book."));
    AddCheck(speech, speechSizer, ID_GENERATE_OVERLAYS, _("&Generate overlays for TTS"),
             _("Check to generate overlays with no timing information."), &m_settings.m_generateSmilForTts);
    auto* narration = new wxBoxSizer(wxHORIZONTAL);
    narration->Add(new wxStaticText(speech, wxID_STATIC, _("Character style for &narration highlighting:")),
                   0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    // Without the read-only style the box accepts typed text, so a style name that is not in the
    // sheet can be entered. It starts with no choices; TransferDataToWindow fills them in.
    m_narrationStyle = new wxComboBox(speech, ID_NARRATION_STYLE, wxEmptyString, wxDefaultPosition,
                                      FromDIP(wxSize(180, -1)), 0, nullptr, wxCB_DROPDOWN,
                                      wxGenericValidator(&m_settings.m_narrationHighlightCharacterStyle));
    ebSetControlHelp(m_narrationStyle,
                     _("The optional style to use for highlighting text as the book is narrated."));
    narration->Add(m_narrationStyle, 0);
    speechSizer->Add(narration, 0, wxALL, 5);
    qbAddPropertiesHeading(
        speech, speechSizer, _("Lexicons"),
        _("Lexicons help text-to-speech systems pronounce words and phrases correctly. You can specify PLS "
          "lexicon files or string tables."));
    auto* lexiconButtons = new wxBoxSizer(wxVERTICAL);
    AddButton(speech, lexiconButtons, ID_ADD_LEXICON, _("&Add"), _("Adds a new lexicon."));
    AddButton(speech, lexiconButtons, ID_EDIT_LEXICON, _("&Edit"), _("Edits the selected item."));
    AddButton(speech, lexiconButtons, ID_DELETE_LEXICON, _("&Delete"), _("Deletes the selected item."));
    auto* lexiconArrows = new wxBoxSizer(wxHORIZONTAL);
    lexiconArrows->Add(ArrowButton(speech, ID_LEXICON_UP, wxART_GO_UP, _("Moves the selected item up.")), 0,
                       wxRIGHT, 3);
    lexiconArrows->Add(
        ArrowButton(speech, ID_LEXICON_DOWN, wxART_GO_DOWN, _("Moves the selected item down.")));
    lexiconButtons->Add(lexiconArrows);
    m_lexiconList =
        AddList(speech, speechSizer, ID_LEXICONS, _("&Lexicons:"), _("Available lexicons."), lexiconButtons);
    // UpdateLexiconList fills these by number too: 0 source, 1 alphabet, 2 language.
    m_lexiconList->AppendColumn(_("Source"), wxLIST_FORMAT_LEFT, FromDIP(180));
    m_lexiconList->AppendColumn(_("Alphabet"), wxLIST_FORMAT_LEFT, FromDIP(80));
    m_lexiconList->AppendColumn(_("Language"), wxLIST_FORMAT_LEFT, FromDIP(80));
    speech->Fit();
    m_notebook->AddPage(speech, _("Speech"));

    Bind(wxEVT_BUTTON, &qbProjectPropertiesAccessibilityPage::OnAddMapping, this, ID_ADD_MAPPING);
    Bind(wxEVT_BUTTON, &qbProjectPropertiesAccessibilityPage::OnEditMapping, this, ID_EDIT_MAPPING);
    Bind(wxEVT_BUTTON, &qbProjectPropertiesAccessibilityPage::OnDeleteMapping, this, ID_DELETE_MAPPING);
    Bind(wxEVT_BUTTON, &qbProjectPropertiesAccessibilityPage::OnResetMappings, this, ID_RESET_MAPPINGS);
    // Up and Down share one handler, which tells them apart by the id in the event.
    Bind(wxEVT_BUTTON, &qbProjectPropertiesAccessibilityPage::OnMoveMapping, this, ID_MAPPING_UP);
    Bind(wxEVT_BUTTON, &qbProjectPropertiesAccessibilityPage::OnMoveMapping, this, ID_MAPPING_DOWN);
    Bind(wxEVT_BUTTON, &qbProjectPropertiesAccessibilityPage::OnAddLexicon, this, ID_ADD_LEXICON);
    Bind(wxEVT_BUTTON, &qbProjectPropertiesAccessibilityPage::OnEditLexicon, this, ID_EDIT_LEXICON);
    // Activating a row, by double click or Enter, edits that row. The index comes from the event,
    // so the selection is not consulted.
    Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) { EditLexicon(event.GetIndex()); }, ID_LEXICONS);
    Bind(wxEVT_BUTTON, &qbProjectPropertiesAccessibilityPage::OnDeleteLexicon, this, ID_DELETE_LEXICON);
    Bind(wxEVT_BUTTON, &qbProjectPropertiesAccessibilityPage::OnMoveLexicon, this, ID_LEXICON_UP);
    Bind(wxEVT_BUTTON, &qbProjectPropertiesAccessibilityPage::OnMoveLexicon, this, ID_LEXICON_DOWN);
    // These controls depend on the read-only state alone. The two groups below add a condition,
    // the caption box or a selected row, and an id should be in one group only, or two handlers
    // would compete for it.
    for (const int id : {ID_USE_CAPTIONS, ID_GENERATE_SECTIONS, ID_GENERATE_PHRASES, ID_ADD_MAPPING, ID_RESET_MAPPINGS,
                         ID_GENERATE_OVERLAYS, ID_NARRATION_STYLE, ID_ADD_LEXICON})
        Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesAccessibilityPage::OnUpdateWritable, this, id);
    for (const int id : {ID_DESCRIPTION_AS_DETAILS, ID_AVOID_PAGE_BREAKS})
        Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesAccessibilityPage::OnUpdateCaptionOption, this, id);
    for (const int id : {ID_EDIT_MAPPING, ID_DELETE_MAPPING, ID_MAPPING_UP, ID_MAPPING_DOWN, ID_EDIT_LEXICON,
                         ID_DELETE_LEXICON, ID_LEXICON_UP, ID_LEXICON_DOWN})
        Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesAccessibilityPage::OnUpdateRowButton, this, id);
}

// With no project properties dialog open the page counts as writable.
bool qbProjectPropertiesAccessibilityPage::IsReadOnly() const
{
    const qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    return dialog && dialog->IsReadOnly();
}

// Starting from -1 searches from the top. The lists allow a single selection, so the first hit is
// the selected row; -1 comes back when there is none, and the methods taking a row refuse that
// value.
long qbProjectPropertiesAccessibilityPage::SelectedRow(wxListCtrl* list)
{
    return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

// Shows m_settings as they stand and does not fetch them from the dialog, so they must hold the
// right values beforehand. Without a style sheet the narration choices are left as they were.
bool qbProjectPropertiesAccessibilityPage::TransferDataToWindow()
{
    if (wxRichTextStyleSheet* sheet = qbProjectPropertiesDialog::GetCurrentStyleSheet()) {
        wxArrayString names;
        for (int i = 0; i < sheet->GetCharacterStyleCount(); ++i)
            names.Add(sheet->GetCharacterStyle(static_cast<size_t>(i))->GetName());
        names.Sort();
        m_narrationStyle->Freeze();
        // The choices must go in before the validators run below: Set replaces the items and can
        // clear the text, which would lose the style name the validator had just shown.
        m_narrationStyle->Set(names);
        m_narrationStyle->Thaw();
    }
    // The base class call runs the validators of the child controls; the lists have none and are
    // filled by hand afterwards.
    wxPanel::TransferDataToWindow();
    UpdateMappingList();
    UpdateLexiconList();
    return true;
}

// The validators have to run first, as they bring the typed and ticked values into m_settings;
// list edits are there already. The dialog's data is assigned only when it differs, and with no
// dialog open the values simply stay in m_settings.
bool qbProjectPropertiesAccessibilityPage::TransferDataFromWindow()
{
    wxPanel::TransferDataFromWindow();
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    if (dialog && m_settings != dialog->GetProjectData().m_accessibilitySettings)
        dialog->GetProjectData().m_accessibilitySettings = m_settings;
    return true;
}

// Rebuilds every row, which drops the selection, so a caller that wants a row selected must set it
// after this call. Rows go in by vector order, and the list must stay unsorted because commands
// use the row number as an index into the vector.
void qbProjectPropertiesAccessibilityPage::UpdateMappingList()
{
    m_mappingList->DeleteAllItems();
    for (size_t i = 0; i < m_settings.m_styleMappings.size(); ++i) {
        const wxRichTextHTMLStyleMappingItem& mapping = *m_settings.m_styleMappings[i];
        // Character mappings have no heading level and show a fixed text in the first column; the
        // others show their number, so level 2 appears as "2".
        const long row = m_mappingList->InsertItem(
            static_cast<long>(i), mapping.m_kind == wxRichTextHTMLStyleMappingItem::CharacterMapping
                                      ? _("N/A")
                                      : wxString::Format("%d", mapping.m_level));
        m_mappingList->SetItem(row, 1, mapping.m_styleName);
        m_mappingList->SetItem(row, 2, mapping.m_tag);
        m_mappingList->SetItem(row, 3, mapping.m_epubType);
        m_mappingList->SetItemData(row, static_cast<long>(i));
    }
}

// Type 0 is shown by its file name, any other type by its tables, global before project. Tables
// "Names" and "Places" give "Names, Places"; "(none)" and "Places" give "Places" with no comma;
// two unset tables give an empty text.
wxString qbProjectPropertiesAccessibilityPage::LexiconSource(const qbEpubLexicon& lexicon)
{
    if (lexicon.m_type == 0)
        return lexicon.m_fileName;
    wxString source;
    if (!IsNoTable(lexicon.m_globalStringTable))
        source = lexicon.m_globalStringTable;
    if (!IsNoTable(lexicon.m_projectStringTable))
        source << (source.empty() ? "" : ", ") << lexicon.m_projectStringTable;
    return source;
}

// Like the mapping list, this is rebuilt whole in vector order and loses its selection.
void qbProjectPropertiesAccessibilityPage::UpdateLexiconList()
{
    m_lexiconList->DeleteAllItems();
    for (size_t i = 0; i < m_settings.m_lexicons.size(); ++i) {
        const qbEpubLexicon& lexicon = *m_settings.m_lexicons[i];
        const long row = m_lexiconList->InsertItem(static_cast<long>(i), LexiconSource(lexicon));
        m_lexiconList->SetItem(row, 1, lexicon.m_alphabet);
        m_lexiconList->SetItem(row, 2, lexicon.m_language);
    }
}

// The new mapping joins the settings only after the editor is accepted; on cancel it is destroyed
// with the local pointer. Returns true only when something was added.
bool qbProjectPropertiesAccessibilityPage::AddMapping()
{
    if (IsReadOnly())
        return false;
    auto mapping = std::make_unique<wxRichTextHTMLStyleMappingItem>();
    mapping->m_level = 1;
    if (!qbEditSectionMapping(wxGetTopLevelParent(this), qbProjectPropertiesDialog::GetCurrentStyleSheet(),
                              *mapping))
        return false;
    m_settings.m_styleMappings.push_back(std::move(mapping));
    UpdateMappingList();
    // The new item is at the end, so with three mappings before, it is row 3 of four. It is
    // selected after the rebuild, since the rebuild would have cleared it.
    const long last = m_mappingList->GetItemCount() - 1;
    m_mappingList->SetItemState(last, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    m_mappingList->EnsureVisible(last);
    return true;
}

// The editor works on a copy, so cancelling leaves the stored mapping as it was. On acceptance the
// values are copied into the existing object, which keeps its place in the vector.
bool qbProjectPropertiesAccessibilityPage::EditMapping(long row)
{
    if (IsReadOnly() || row < 0 || static_cast<size_t>(row) >= m_settings.m_styleMappings.size())
        return false;
    wxRichTextHTMLStyleMappingItem copy(*m_settings.m_styleMappings[static_cast<size_t>(row)]);
    if (!qbEditSectionMapping(wxGetTopLevelParent(this), qbProjectPropertiesDialog::GetCurrentStyleSheet(), copy))
        return false;
    m_settings.m_styleMappings[static_cast<size_t>(row)]->Copy(copy);
    UpdateMappingList();
    return true;
}

// The range test has to come before the erase, where a bad iterator would be undefined behaviour.
// Erasing destroys the mapping and moves later ones up by one. Nothing is selected afterwards, so
// the row buttons go grey until a row is chosen.
bool qbProjectPropertiesAccessibilityPage::DeleteMapping(long row)
{
    if (IsReadOnly() || row < 0 || static_cast<size_t>(row) >= m_settings.m_styleMappings.size())
        return false;
    m_settings.m_styleMappings.erase(m_settings.m_styleMappings.begin() + row);
    UpdateMappingList();
    return true;
}

// The read-only test comes first because SwapWithNeighbour already changes the order when it
// succeeds.
bool qbProjectPropertiesAccessibilityPage::MoveMapping(long row, int step)
{
    if (IsReadOnly() || !SwapWithNeighbour(m_settings.m_styleMappings, row, step))
        return false;
    UpdateMappingList();
    // The selection follows the moved item, so repeated clicks carry it on: from row 2, Up selects
    // row 1, then row 0, where Up is disabled.
    m_mappingList->SetItemState(row + step, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    return true;
}

// Asks nothing and does not test the read-only state; OnResetMappings does both before calling,
// and any other caller has to do the same.
void qbProjectPropertiesAccessibilityPage::ResetMappings()
{
    m_settings.ResetStyleMappings();
    UpdateMappingList();
}

// Same order as DeleteMapping: test the row, erase, which also destroys the lexicon, then rebuild.
bool qbProjectPropertiesAccessibilityPage::DeleteLexicon(long row)
{
    if (IsReadOnly() || row < 0 || static_cast<size_t>(row) >= m_settings.m_lexicons.size())
        return false;
    m_settings.m_lexicons.erase(m_settings.m_lexicons.begin() + row);
    UpdateLexiconList();
    return true;
}

// Works as MoveMapping does, on the lexicon vector. The order changes in m_settings first and the
// list is then redrawn from it.
bool qbProjectPropertiesAccessibilityPage::MoveLexicon(long row, int step)
{
    if (IsReadOnly() || !SwapWithNeighbour(m_settings.m_lexicons, row, step))
        return false;
    UpdateLexiconList();
    m_lexiconList->SetItemState(row + step, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    return true;
}

void qbProjectPropertiesAccessibilityPage::OnAddMapping(wxCommandEvent&)
{
    AddMapping();
}

// Collects the choices for the lexicon dialog, runs it and writes to lexicon only on OK, so the
// caller's object is unchanged on cancel. It does not store anything in m_settings; AddLexicon and
// EditLexicon do that.
bool qbProjectPropertiesAccessibilityPage::EditLexiconInDialog(qbEpubLexicon& lexicon)
{
    wxArrayString globalTables, projectTables, resources;
    // Both table lists start with this entry so that a lexicon can leave either table unset. It is
    // deliberately not translated here, and IsNoTable recognises it when the source is shown.
    globalTables.Add("(none)");
    projectTables.Add("(none)");
    qbProjectPropertiesDialog* properties = qbProjectPropertiesDialog::GetCurrentDialog();
    // With no properties dialog the table lists hold just "(none)" and the resource list is empty.
    if (properties) {
        for (const wxString& name : properties->GetProjectData().m_globalStringTableNames)
            globalTables.Add(name);
        // The names come from the dialog's project data, which is what the other pages edit, and
        // not from the project itself.
        for (const wxString& name : properties->GetProjectData().m_stringTables.GetTableNames())
            projectTables.Add(name);
        if (qbProject* project = properties->GetProject())
            if (tsDocument* folder = project->GetResourcesFolder()) {
                tsDocumentList documents;
                CollectDocuments(folder, wxArrayString(), documents, resources);
                // Whatever the call put into resources is dropped; the loop below fills it from
                // the collected documents instead.
                resources.Clear();
                for (tsDocument* document : documents)
                    if (document != folder && !document->GetFilename().empty())
                        resources.Add(wxFileName(document->GetFilename()).GetFullName());
                resources.Sort();
            }
    }
    qbLexiconItemDialog dialog(wxGetTopLevelParent(this), qbLexiconItemDialog::ID_LEXICON_ITEM_DIALOG, _("Lexicon"));
    dialog.SetLexicon(lexicon);
    dialog.SetGlobalTableNames(globalTables);
    dialog.SetProjectTableNames(projectTables);
    dialog.SetResourceNames(resources);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    lexicon = dialog.GetLexicon();
    return true;
}

// The book's language and an alphabet are filled in before the dialog opens, so the user sees them
// as defaults and can change them. With no properties dialog open the language stays as the
// lexicon's constructor left it.
bool qbProjectPropertiesAccessibilityPage::AddLexicon()
{
    if (IsReadOnly())
        return false;
    qbEpubLexicon lexicon;
    if (qbProjectPropertiesDialog* properties = qbProjectPropertiesDialog::GetCurrentDialog())
        lexicon.m_language = properties->GetProjectData().m_basicInfo.GetLanguage();
    lexicon.m_alphabet = "x-sampa";
    if (!EditLexiconInDialog(lexicon))
        return false;
    // The vector owns a heap copy; the local lexicon ends with this method.
    m_settings.m_lexicons.push_back(std::make_unique<qbEpubLexicon>(lexicon));
    UpdateLexiconList();
    const long last = m_lexiconList->GetItemCount() - 1;
    m_lexiconList->SetItemState(last, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    m_lexiconList->EnsureVisible(last);
    return true;
}

// Reached from the Edit button and from activating a row. The list is not greyed when the project
// is read-only, so the test here is what stops an activated row from opening the dialog.
bool qbProjectPropertiesAccessibilityPage::EditLexicon(long row)
{
    if (IsReadOnly() || row < 0 || static_cast<size_t>(row) >= m_settings.m_lexicons.size())
        return false;
    // A copy is edited and assigned back only on OK.
    qbEpubLexicon lexicon(*m_settings.m_lexicons[static_cast<size_t>(row)]);
    if (!EditLexiconInDialog(lexicon))
        return false;
    *m_settings.m_lexicons[static_cast<size_t>(row)] = lexicon;
    UpdateLexiconList();
    // The rebuild cleared the selection; the edited item kept its row, so the same number selects
    // it again.
    m_lexiconList->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    return true;
}

void qbProjectPropertiesAccessibilityPage::OnAddLexicon(wxCommandEvent&)
{
    AddLexicon();
}

void qbProjectPropertiesAccessibilityPage::OnEditLexicon(wxCommandEvent&)
{
    EditLexicon(SelectedRow(m_lexiconList));
}

void qbProjectPropertiesAccessibilityPage::OnEditMapping(wxCommandEvent&)
{
    EditMapping(SelectedRow(m_mappingList));
}

void qbProjectPropertiesAccessibilityPage::OnDeleteMapping(wxCommandEvent&)
{
    DeleteMapping(SelectedRow(m_mappingList));
}

// The read-only test comes before the question, so the user is not asked about something that
// cannot be done. Any answer but Yes leaves the mappings alone.
void qbProjectPropertiesAccessibilityPage::OnResetMappings(wxCommandEvent&)
{
    if (IsReadOnly())
        return;
    if (tsProjectManager::Prompt(_("Reset style mapping to the original defaults?"),
                                 tsProjectManager::AppDisplayName(), wxYES_NO | wxICON_QUESTION,
                                 this) == wxYES)
        ResetMappings();
}

// Up moves by -1 and any other sender by 1, so this should be bound to the two mapping arrows
// only. With nothing selected the row is -1 and MoveMapping refuses it.
void qbProjectPropertiesAccessibilityPage::OnMoveMapping(wxCommandEvent& event)
{
    MoveMapping(SelectedRow(m_mappingList), event.GetId() == ID_MAPPING_UP ? -1 : 1);
}

void qbProjectPropertiesAccessibilityPage::OnDeleteLexicon(wxCommandEvent&)
{
    DeleteLexicon(SelectedRow(m_lexiconList));
}

// The lexicon counterpart, with the same rule: an id other than ID_LEXICON_UP means down.
void qbProjectPropertiesAccessibilityPage::OnMoveLexicon(wxCommandEvent& event)
{
    MoveLexicon(SelectedRow(m_lexiconList), event.GetId() == ID_LEXICON_UP ? -1 : 1);
}

void qbProjectPropertiesAccessibilityPage::OnUpdateWritable(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly());
}

// Reads the check box itself and not m_settings, which changes only when data is transferred; the
// dependent controls therefore follow a click at once. If the box is not found they are disabled.
void qbProjectPropertiesAccessibilityPage::OnUpdateCaptionOption(wxUpdateUIEvent& event)
{
    auto* captions = wxDynamicCast(FindWindow(ID_USE_CAPTIONS), wxCheckBox);
    event.Enable(!IsReadOnly() && captions && captions->GetValue());
}

// Decides for all eight row buttons, picking the list by id. An id not named as a mapping button
// is taken for a lexicon one, so a new mapping button has to be added to this test.
void qbProjectPropertiesAccessibilityPage::OnUpdateRowButton(wxUpdateUIEvent& event)
{
    const int id = event.GetId();
    const bool mappings = id == ID_EDIT_MAPPING || id == ID_DELETE_MAPPING || id == ID_MAPPING_UP || id == ID_MAPPING_DOWN;
    wxListCtrl* list = mappings ? m_mappingList : m_lexiconList;
    const long count = list->GetItemCount();
    const long row = SelectedRow(list);
    // No selection gives row -1 and disables everything, which also covers an empty list. Up needs
    // a row above and Down a row below: with three rows, row 0 disables Up, and row 2 disables
    // Down because 2 is not less than 2.
    bool enable = !IsReadOnly() && row >= 0;
    if (id == ID_MAPPING_UP || id == ID_LEXICON_UP)
        enable = enable && row > 0;
    else if (id == ID_MAPPING_DOWN || id == ID_LEXICON_DOWN)
        enable = enable && row < count - 1;
    event.Enable(enable);
}
