/*
 * Builds a two-page notebook for editing auto-replace items and custom quote marks, and keeps its
 * controls in step with a database held by pointer. Build creates the controls inside an owner
 * window, binds their events on that owner and then fills them, so it has to run before the other
 * methods. Edits to an item go into the database as they happen, while typed quote marks wait in
 * their fields until TransferQuotesFromWindow is called. The item list shows the database's items
 * in the same order, so a line's index is also the item's index. The m_updating flag stops the
 * handlers from reacting to changes the code itself makes to the item controls. A free function at
 * the end makes the matching Close and Help row.
 */
#include "richtextutils/AutoReplaceEditorControls.h"

#include "richtextutils/wxRichTextAutoReplace.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextsymboldlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

namespace {

// The handlers are bound on the owner by these ids, so another child of the owner that sends the
// same kind of event under one of these numbers would reach them too.
enum
{
    ID_LIST = 10001,
    ID_ENABLE = 10002,
    ID_ADD = 10003,
    ID_DELETE = 10004,
    ID_NOTEBOOK = 10005,
    ID_REPLACE_PAGE = 10006,
    ID_TARGET = 10007,
    ID_REPLACEMENT = 10008,
    ID_SINGLE_START_SYMBOL = 10009,
    ID_QUOTES_PAGE = 10010,
    ID_SINGLE_END_SYMBOL = 10011,
    ID_RESET_SINGLE = 10012,
    ID_SINGLE_ENABLE = 10013,
    ID_DOUBLE_ENABLE = 10014,
    ID_DOUBLE_START_SYMBOL = 10015,
    ID_DOUBLE_END_SYMBOL = 10016,
    ID_RESET_DOUBLE = 10017,
    ID_REPLACEMENT_SYMBOL = 10018,
    ID_SINGLE_START = 10019,
    ID_SINGLE_END = 10020,
    ID_DOUBLE_START = 10021,
    ID_DOUBLE_END = 10022
};

// The position here is the quote index used throughout: 0 and 1 are the single start and end, 2
// and 3 the double ones. QuoteString, m_quoteFields and the fields table in Build follow the same
// order, so a change to one has to be made in all four.
const int kSymbolButtons[] = {ID_SINGLE_START_SYMBOL, ID_SINGLE_END_SYMBOL, ID_DOUBLE_START_SYMBOL,
                              ID_DOUBLE_END_SYMBOL};

// The help text needs a wxHelpProvider to be seen, while the tooltip appears on hover without one.
void SetHelp(wxWindow* window, const wxString& help)
{
    window->SetHelpText(help);
    window->SetToolTip(help);
}

// Only the local copy of the parent's font is made bold, so the parent and its other children keep
// their normal weight.
wxStaticText* Heading(wxWindow* parent, const wxString& text)
{
    auto* heading = new wxStaticText(parent, wxID_STATIC, text);
    wxFont bold = parent->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    heading->SetFont(bold);
    return heading;
}

// Maps a quote index from 0 to 3 to the matching string. The index is not checked, and the pointer
// leads into the given properties, so it is good only as long as they are.
wxString* QuoteString(wxRichTextAutoReplaceProperties& properties, int index)
{
    wxString* strings[] = {&properties.m_singleQuoteStart, &properties.m_singleQuoteEnd,
                           &properties.m_doubleQuoteStart, &properties.m_doubleQuoteEnd};
    return strings[index];
}

// The symbol the writer picks, or empty when the picker was closed without one.
wxString PickSymbol(wxWindow* parent, const wxString& current)
{
    // The picker opens on the first character of the current text: with "(c)" in the field it
    // starts at "(". Empty text gives it no starting symbol.
    wxSymbolPickerDialog picker(current.empty() ? wxString() : wxString(current[0]), wxString(), wxString(),
                                wxGetTopLevelParent(parent), wxID_ANY, _("Symbols"), wxDefaultPosition,
                                wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    if (picker.ShowModal() != wxID_OK || !picker.HasSelection())
        return wxString();
    return picker.GetSymbol();
}

} // namespace

// Without a database the controls are still created and bound but stay empty. The owner's font
// should be set beforehand, since the sizes are worked out from it in dialog units.
void wxRichTextAutoReplaceEditorControls::Build(wxWindow* owner, wxSizer* sizer)
{
    m_owner = owner;
    const int border = owner->ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* notebook = new wxNotebook(owner, ID_NOTEBOOK);
    sizer->Add(notebook, 1, wxEXPAND | wxALL, border);

    auto* replacePage = new wxPanel(notebook, ID_REPLACE_PAGE);
    notebook->AddPage(replacePage, _("Replace"));
    auto* column = new wxBoxSizer(wxVERTICAL);
    replacePage->SetSizer(column);
    column->Add(Heading(replacePage, _("Auto-replace replaces text as you type.")), 0, wxALL, border);
    column->Add(new wxStaticLine(replacePage), 0, wxEXPAND | wxLEFT | wxRIGHT, border);
    auto* enable = new wxCheckBox(replacePage, ID_ENABLE, _("Ena&ble auto-replace"));
    SetHelp(enable, _("Enables or disables automatic replacements as you type."));
    column->Add(enable, 0, wxALL, border);
    column->Add(new wxStaticText(replacePage, wxID_STATIC, _("&Auto-replace items:")), 0,
                wxLEFT | wxRIGHT | wxTOP, border);
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(listRow, 1, wxEXPAND);
    m_itemList = new wxCheckListBox(replacePage, ID_LIST, wxDefaultPosition,
                                    owner->ConvertDialogToPixels(wxSize(150, 80)), 0, nullptr, wxLB_SINGLE);
    SetHelp(m_itemList, _("The replacements currently defined."));
    listRow->Add(m_itemList, 1, wxEXPAND | wxALL, border);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    listRow->Add(buttons, 0, wxEXPAND);
    auto* add = new wxButton(replacePage, ID_ADD, _("&Add"));
    SetHelp(add, _("Adds an auto-replace item."));
    buttons->Add(add, 0, wxEXPAND | wxALL, border);
    auto* remove = new wxButton(replacePage, ID_DELETE, _("&Delete"));
    SetHelp(remove, _("Deletes the selected replacement definition."));
    buttons->Add(remove, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, border);

    column->Add(new wxStaticText(replacePage, wxID_STATIC, _("&Replace:")), 0, wxLEFT | wxRIGHT | wxTOP,
                border);
    m_targetField = new wxTextCtrl(replacePage, ID_TARGET);
    SetHelp(m_targetField, _("The string to be replaced."));
    column->Add(m_targetField, 0, wxEXPAND | wxALL, border);
    column->Add(new wxStaticText(replacePage, wxID_STATIC, _("&With:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    auto* withRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(withRow, 0, wxEXPAND);
    m_replacementField = new wxTextCtrl(replacePage, ID_REPLACEMENT);
    SetHelp(m_replacementField, _("The replacement string."));
    withRow->Add(m_replacementField, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* symbol = new wxButton(replacePage, ID_REPLACEMENT_SYMBOL, wxS("..."), wxDefaultPosition,
                                wxDefaultSize, wxBU_EXACTFIT);
    SetHelp(symbol, _("Click to insert a symbol."));
    withRow->Add(symbol, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    auto* quotesPage = new wxPanel(notebook, ID_QUOTES_PAGE);
    notebook->AddPage(quotesPage, _("Custom Quotes"));
    auto* quotes = new wxBoxSizer(wxVERTICAL);
    quotesPage->SetSizer(quotes);
    quotes->Add(Heading(quotesPage, _("Specify how quotation marks will be replaced as you type.")), 0, wxALL,
                border);
    quotes->Add(new wxStaticLine(quotesPage), 0, wxEXPAND | wxLEFT | wxRIGHT, border);
    // One entry for each kind of quote, single first. The loop below uses the entry's index to
    // find its two rows in the fields table.
    const struct
    {
        int check;
        wxString checkLabel;
        wxString checkHelp;
        int reset;
        wxString resetLabel;
    } kinds[] = {
        {ID_SINGLE_ENABLE, _("&Replace single quotation marks"),
         _("Enables or disables single quote replacement."), ID_RESET_SINGLE, _("Re&set")},
        {ID_DOUBLE_ENABLE, _("Replace &double quotation marks"),
         _("Enables or disables double quote replacement."), ID_RESET_DOUBLE, _("Rese&t")},
    };
    const struct
    {
        int field;
        wxString label;
        wxString help;
    } fields[] = {
        {ID_SINGLE_START, _("&Start single quote:"), _("Specify the single quote start replacement.")},
        {ID_SINGLE_END, _("&End single quote:"), _("Specify the single quote end replacement.")},
        {ID_DOUBLE_START, _("St&art double quote:"), _("Specify the double quote start replacement.")},
        {ID_DOUBLE_END, _("E&nd double quote:"), _("Specify the double quote end replacement.")},
    };
    wxCheckBox* checks[2] = {};
    for (int kind = 0; kind < 2; ++kind) {
        checks[kind] = new wxCheckBox(quotesPage, kinds[kind].check, kinds[kind].checkLabel);
        SetHelp(checks[kind], kinds[kind].checkHelp);
        quotes->Add(checks[kind], 0, wxALL, border);
        auto* grid = new wxFlexGridSizer(3, 0, 0);
        quotes->Add(grid, 0, wxLEFT, 4 * border);
        // Each kind owns two neighbouring quote indexes: kind 0 covers 0 and 1, kind 1 covers 2
        // and 3. Each pass adds a label, a field and a picker button, which fills one row of the
        // three-column grid.
        for (int i = kind * 2; i < kind * 2 + 2; ++i) {
            grid->Add(new wxStaticText(quotesPage, wxID_STATIC, fields[i].label), 0,
                      wxALIGN_CENTER_VERTICAL | wxALL, border);
            m_quoteFields[i] = new wxTextCtrl(quotesPage, fields[i].field, wxString(), wxDefaultPosition,
                                              wxSize(owner->ConvertDialogToPixels(wxSize(13, 0)).x + 20, -1));
            SetHelp(m_quoteFields[i], fields[i].help);
            grid->Add(m_quoteFields[i], 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
            auto* pick = new wxButton(quotesPage, kSymbolButtons[i], wxS("..."), wxDefaultPosition,
                                      wxSize(owner->ConvertDialogToPixels(wxSize(18, 0)).x, -1));
            SetHelp(pick, fields[i].help);
            grid->Add(pick, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        }
        auto* reset = new wxButton(quotesPage, kinds[kind].reset, kinds[kind].resetLabel);
        SetHelp(reset, _("Resets to the default settings."));
        quotes->Add(reset, 0, wxLEFT | wxBOTTOM, 4 * border);
    }

    // Bound even when there is no database, because the handlers that write to it test the pointer
    // themselves.
    BindHandlers();
    if (!m_database)
        return;
    wxRichTextAutoReplaceProperties& properties = m_database->GetProperties();
    // The validators keep pointers into the database's properties, so the database has to outlive
    // these check boxes. The boxes take and return their values when the window's data is
    // transferred, not at this point.
    enable->SetValidator(wxGenericValidator(&properties.m_enabled));
    checks[0]->SetValidator(wxGenericValidator(&properties.m_singleQuoteReplacementEnabled));
    checks[1]->SetValidator(wxGenericValidator(&properties.m_doubleQuoteReplacementEnabled));
    UpdateItemList();
    if (m_itemList->GetCount() > 0) {
        // Setting a selection from code sends no event, so OnSelect will not run and the fields
        // have to be filled by a direct call.
        m_itemList->SetSelection(0);
        ShowItem(0);
    }
    for (int i = 0; i < 4; ++i)
        m_quoteFields[i]->ChangeValue(*QuoteString(properties, i));
}

// Copies the four quote fields into the database, including text typed by hand, which no handler
// stores. The owner has to call this before it relies on the properties. An emptied field is
// stored as an empty string.
void wxRichTextAutoReplaceEditorControls::TransferQuotesFromWindow()
{
    if (m_database) {
        for (int i = 0; i < 4; ++i)
            *QuoteString(m_database->GetProperties(), i) = m_quoteFields[i]->GetValue();
    }
}

// Gives the list text for one item, for example "teh becomes the" in the untranslated form. The
// caller must make sure that there is a database and that the index is in range.
wxString wxRichTextAutoReplaceEditorControls::ItemLine(size_t index) const
{
    const wxRichTextAutoReplaceItem& item = m_database->GetItems()[index];
    return wxString::Format(_("%s becomes %s"), item.m_target, item.m_replacement);
}

// Rebuilds the whole list in database order, which keeps line and item indexes equal. Clearing the
// list also drops the selection, so a caller that wants one has to set it again.
void wxRichTextAutoReplaceEditorControls::UpdateItemList()
{
    m_itemList->Clear();
    if (!m_database)
        return;
    for (size_t i = 0; i < m_database->GetItems().GetCount(); ++i) {
        m_itemList->Append(ItemLine(i));
        m_itemList->Check(static_cast<unsigned>(i), m_database->GetItems()[i].m_enabled);
    }
}

// Loads an item into the two edit fields. An index outside the items, such as the -1 of
// wxNOT_FOUND, blanks both fields instead.
void wxRichTextAutoReplaceEditorControls::ShowItem(int index)
{
    m_updating = true;
    const bool valid =
        m_database && index >= 0 && static_cast<size_t>(index) < m_database->GetItems().GetCount();
    // ChangeValue, unlike SetValue, sends no text event, so loading an item does not write it back
    // through the change handlers.
    m_targetField->ChangeValue(valid ? m_database->GetItems()[static_cast<size_t>(index)].m_target
                                     : wxString());
    m_replacementField->ChangeValue(valid ? m_database->GetItems()[static_cast<size_t>(index)].m_replacement
                                          : wxString());
    // Cleared outright rather than put back to its former value, so a caller that had set the flag
    // has lost its protection once this returns.
    m_updating = false;
}

// Needs a database and a selected line. Both callers check this first, since wxNOT_FOUND cast to
// an unsigned index would be far out of range.
void wxRichTextAutoReplaceEditorControls::RewriteSelectedLine()
{
    const int selection = m_itemList->GetSelection();
    // The check mark is read before the text is replaced and set again afterwards, so the line
    // keeps its state whatever SetString does to it.
    const bool checked = m_itemList->IsChecked(static_cast<unsigned>(selection));
    // While the flag is set, a selection or check event caused by the rewrite is ignored.
    // Otherwise OnSelect could reload the field the user is typing in.
    m_updating = true;
    m_itemList->SetString(static_cast<unsigned>(selection), ItemLine(static_cast<size_t>(selection)));
    m_itemList->Check(static_cast<unsigned>(selection), checked);
    m_updating = false;
}

void wxRichTextAutoReplaceEditorControls::OnAdd()
{
    if (!m_database)
        return;
    m_database->AddItem(wxRichTextAutoReplaceItem());
    UpdateItemList();
    // Takes the last line to be the new item, which relies on AddItem putting it at the end.
    const int last = static_cast<int>(m_itemList->GetCount()) - 1;
    m_itemList->SetSelection(last);
    ShowItem(last);
    m_targetField->SetFocus();
}

// Removes the selected item from the database and the list at the same index, then selects a
// neighbour so that deleting can go on.
void wxRichTextAutoReplaceEditorControls::OnDelete()
{
    int selection = m_itemList->GetSelection();
    if (!m_database || selection == wxNOT_FOUND)
        return;
    m_updating = true;
    m_database->DeleteItem(static_cast<size_t>(selection));
    m_itemList->Delete(static_cast<unsigned>(selection));
    // The index normally stays and now means the following item. It steps back only when the last
    // line went: deleting index 2 of three leaves a count of 2, so the selection becomes 1.
    // Deleting the sole item leaves no line, and the fields are blanked.
    if (selection >= static_cast<int>(m_itemList->GetCount()))
        --selection;
    if (m_itemList->GetCount() > 0) {
        m_itemList->SetSelection(selection);
        // ShowItem clears m_updating, so it has to remain the last step that touches the controls
        // here.
        ShowItem(selection);
    } else {
        ShowItem(-1);
    }
    m_updating = false;
}

void wxRichTextAutoReplaceEditorControls::OnSelect()
{
    if (!m_updating)
        ShowItem(m_itemList->GetSelection());
}

// The event carries the index of the line whose box was clicked, which need not be the selected
// line, so the selection is not used here.
void wxRichTextAutoReplaceEditorControls::OnToggle(wxCommandEvent& event)
{
    const int index = event.GetInt();
    if (m_updating || !m_database || index < 0 ||
        static_cast<size_t>(index) >= m_database->GetItems().GetCount())
        return;
    m_database->GetItems()[static_cast<size_t>(index)].m_enabled =
        m_itemList->IsChecked(static_cast<unsigned>(index));
}

// Runs on each change of the text, so the item in the database and its list line follow the typing
// without a separate apply step. With no line selected the text is not stored anywhere.
void wxRichTextAutoReplaceEditorControls::OnTargetChanged()
{
    const int selection = m_itemList ? m_itemList->GetSelection() : wxNOT_FOUND;
    if (m_updating || !m_database || selection == wxNOT_FOUND)
        return;
    m_database->GetItems()[static_cast<size_t>(selection)].m_target = m_targetField->GetValue();
    RewriteSelectedLine();
}

void wxRichTextAutoReplaceEditorControls::OnReplacementChanged()
{
    const int selection = m_itemList ? m_itemList->GetSelection() : wxNOT_FOUND;
    if (m_updating || !m_database || selection == wxNOT_FOUND)
        return;
    m_database->GetItems()[static_cast<size_t>(selection)].m_replacement = m_replacementField->GetValue();
    RewriteSelectedLine();
}

// Inserts the symbol at the insertion point and keeps the rest of the text. WriteText raises a
// text event, and through it OnReplacementChanged stores the result, so nothing is saved here
// directly.
void wxRichTextAutoReplaceEditorControls::OnReplacementSymbol()
{
    const wxString symbol = PickSymbol(m_owner, m_replacementField->GetValue());
    if (!symbol.empty())
        m_replacementField->WriteText(symbol);
}

// Serves all four quote buttons and finds the field by the button's position in kSymbolButtons.
// The symbol replaces the field's whole content, unlike in OnReplacementSymbol.
void wxRichTextAutoReplaceEditorControls::OnQuoteSymbol(wxCommandEvent& event)
{
    for (int i = 0; i < 4; ++i) {
        if (event.GetId() != kSymbolButtons[i])
            continue;
        const wxString symbol = PickSymbol(m_owner, m_quoteFields[i]->GetValue());
        // An empty result means that the picker was cancelled, so the old quote mark stays.
        if (symbol.empty() || !m_database)
            return;
        m_quoteFields[i]->SetValue(symbol);
        *QuoteString(m_database->GetProperties(), i) = symbol;
    }
}

// Puts back the curly single quotes, U+2018 to open and U+2019 to close. Field and database are
// both written, because no handler listens to the quote fields. The check box for this kind is
// left as it is.
void wxRichTextAutoReplaceEditorControls::OnResetSingle()
{
    m_quoteFields[0]->SetValue(wxString(wxUniChar(0x2018)));
    m_quoteFields[1]->SetValue(wxString(wxUniChar(0x2019)));
    if (m_database) {
        m_database->GetProperties().m_singleQuoteStart = wxString(wxUniChar(0x2018));
        m_database->GetProperties().m_singleQuoteEnd = wxString(wxUniChar(0x2019));
    }
}

// The same for the double quotes, with U+201C to open and U+201D to close.
void wxRichTextAutoReplaceEditorControls::OnResetDouble()
{
    m_quoteFields[2]->SetValue(wxString(wxUniChar(0x201C)));
    m_quoteFields[3]->SetValue(wxString(wxUniChar(0x201D)));
    if (m_database) {
        m_database->GetProperties().m_doubleQuoteStart = wxString(wxUniChar(0x201C));
        m_database->GetProperties().m_doubleQuoteEnd = wxString(wxUniChar(0x201D));
    }
}

// Greys out the controls that act on an item while no line is selected, for instance after the
// last item is deleted, so text cannot be typed where it would be dropped.
void wxRichTextAutoReplaceEditorControls::OnUpdateNeedsSelection(wxUpdateUIEvent& event)
{
    event.Enable(m_itemList && m_itemList->GetSelection() != wxNOT_FOUND);
}

// Command events travel up from a control through its parents, so binding on the owner catches
// them from both notebook pages. The lambdas hold this object's pointer, so it has to live as long
// as the owner can still deliver events.
void wxRichTextAutoReplaceEditorControls::BindHandlers()
{
    wxWindow* owner = m_owner;
    // The inner lambda copies the object and handler pointers because it is kept after this helper
    // returns, while the outer one runs only within this method and may capture by reference.
    const auto button = [&](int id, void (wxRichTextAutoReplaceEditorControls::*handler)()) {
        owner->Bind(
            wxEVT_BUTTON, [this, handler](wxCommandEvent&) { (this->*handler)(); }, id);
    };
    button(ID_ADD, &wxRichTextAutoReplaceEditorControls::OnAdd);
    button(ID_DELETE, &wxRichTextAutoReplaceEditorControls::OnDelete);
    button(ID_REPLACEMENT_SYMBOL, &wxRichTextAutoReplaceEditorControls::OnReplacementSymbol);
    button(ID_RESET_SINGLE, &wxRichTextAutoReplaceEditorControls::OnResetSingle);
    button(ID_RESET_DOUBLE, &wxRichTextAutoReplaceEditorControls::OnResetDouble);
    owner->Bind(
        wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelect(); }, ID_LIST);
    owner->Bind(
        wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) { OnToggle(event); }, ID_LIST);
    owner->Bind(
        wxEVT_TEXT, [this](wxCommandEvent&) { OnTargetChanged(); }, ID_TARGET);
    owner->Bind(
        wxEVT_TEXT, [this](wxCommandEvent&) { OnReplacementChanged(); }, ID_REPLACEMENT);
    for (int id : kSymbolButtons)
        owner->Bind(
            wxEVT_BUTTON, [this](wxCommandEvent& event) { OnQuoteSymbol(event); }, id);
    for (int id : {ID_DELETE, ID_TARGET, ID_REPLACEMENT, ID_REPLACEMENT_SYMBOL})
        owner->Bind(
            wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { OnUpdateNeedsSelection(event); }, id);
}

// Returns a sizer that the caller has to add to the dialog's layout. Without a customization
// object tooltips are shown. With one, ShowToolTips decides, while the help text is set either
// way.
wxSizer* MakeAutoReplaceCloseHelpRow(wxWindow* dialog, wxUICustomization* customization)
{
    const bool tips = !customization || customization->ShowToolTips();
    const auto help = [tips](wxWindow* window, const wxString& text) {
        window->SetHelpText(text);
        if (tips)
            window->SetToolTip(text);
    };
    auto* buttons = new wxStdDialogButtonSizerEx;
    // Labelled Close but carrying wxID_OK, so a wxDialog handles it as OK by default: it
    // validates, transfers data from the window and then closes. That transfer is what brings back
    // values held by validators.
    auto* close = new wxButton(dialog, wxID_OK, _("Close"));
    close->SetDefault();
    help(close, _("Closes this dialog."));
    buttons->AddButton(close);
    auto* helpButton = new wxButton(dialog, wxID_HELP, _("&Help"));
    help(helpButton, _("Shows help on this dialog."));
    buttons->AddButton(helpButton);
    // Comes after both AddButton calls, because Realize lays out the buttons that have been added
    // by then.
    buttons->Realize();
    return buttons;
}
