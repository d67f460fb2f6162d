/*
 * Builds the find and replace criteria menus and carries out the chosen command on a
 * wxRichTextAdvancedFindPreset record. A menu id goes through DoCommand, which either appends text
 * to an entry field or changes the record, directly or after a prompt, by looking the id up in the
 * tables below. Changes to the record end in UpdateCriteriaDescriptions, so the visible summaries
 * follow it. Derived helpers supply the record, the fields and the window, which lets the find
 * dialog and the preset dialog share the same menus. The extra symbols, the clipboard switch and
 * the scripted answers are static and so shared by all helpers.
 */
#include "richtextutils/wxRichTextAdvancedFindDialogHelper.h"

#include "richtextutils/wxRichTextAdvancedFindDialog.h"
#include "richtextutils/wxRichTextFormattingDialogEx.h"

#include "richtextutils/SymbolPickerServices.h"

#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

// Labels and values are matched by position: the label at index n is shown in the More submenu,
// and the value at index n is what gets appended to the text.
AdvancedFindExtraSymbols wxRichTextAdvancedFindDialogHelperBase::sm_extraSymbols;
// Governs only whether the replace menu offers the clipboard entry; DoCommand carries out
// ID_REPLACE_CLIPBOARD whatever this says.
bool wxRichTextAdvancedFindDialogHelperBase::sm_clipboardReplacement = false;
// When set, its callbacks answer in place of the style, formatting, name and font prompts. Each
// callback is tested separately, so an unset one still opens the real dialog. The symbol pickers
// and the clipboard message do not consult it.
const wxRichTextAdvancedFindDialogHelperBase::Answers* wxRichTextAdvancedFindDialogHelperBase::sm_answers = nullptr;

using Preset = wxRichTextAdvancedFindPreset;

namespace {

// Turns a bit number from the tables into a flag mask: Bit(21) is 0x200000. The shift is done on
// an unsigned 32-bit value, so n must stay within 0 to 31.
constexpr wxUint32 Bit(int n) { return wxUint32(1) << n; }

// Ties a style menu command to the flag that switches its criterion on. DoCommand uses the table
// to recognise the id, and ChooseStyle to find the rest.
struct StyleRow
{
    int id;
    // Whether "(none)" heads the list of choices. It is false for the two paragraph style rows.
    bool offersNone;
    // A bit number, not a mask; it has to pass through Bit() before it is combined with the
    // criteria flags.
    int bit;
};

// The same kind of style has neighbouring bits for its two sides, such as 4 for finding a
// character style and 5 for replacing it. A new row also needs its own case in both switches of
// ChooseStyle, whose default branches mean the replacement box style.
const StyleRow styleRows[] = {
    {wxRichTextAdvancedFindDialogHelperBase::ID_FIND_CHARACTER_STYLE, true, 4},
    {wxRichTextAdvancedFindDialogHelperBase::ID_FIND_PARAGRAPH_STYLE, false, 2},
    {wxRichTextAdvancedFindDialogHelperBase::ID_FIND_LIST_STYLE, true, 18},
    {wxRichTextAdvancedFindDialogHelperBase::ID_FIND_BOX_STYLE, true, 28},
    {wxRichTextAdvancedFindDialogHelperBase::ID_REPLACE_CHARACTER_STYLE, true, 5},
    {wxRichTextAdvancedFindDialogHelperBase::ID_REPLACE_PARAGRAPH_STYLE, false, 3},
    {wxRichTextAdvancedFindDialogHelperBase::ID_REPLACE_LIST_STYLE, true, 19},
    {wxRichTextAdvancedFindDialogHelperBase::ID_REPLACE_BOX_STYLE, true, 29},
};

// A command that needs no prompt: DoCommand sets FindObjects and adds the kind to the object
// flags.
struct ObjectRow
{
    int id;
    wxUint32 kind;
};

// Comments and conditions are absent here because they ask for a name first; they are in
// namedRows.
const ObjectRow objectRows[] = {
    {wxRichTextAdvancedFindDialogHelperBase::ID_FIND_IMAGE, Preset::ObjectImage},
    {wxRichTextAdvancedFindDialogHelperBase::ID_FIND_FOOTNOTE, Preset::ObjectFootnote},
    {wxRichTextAdvancedFindDialogHelperBase::ID_FIND_INDEX_ENTRY, Preset::ObjectIndexEntry},
    {wxRichTextAdvancedFindDialogHelperBase::ID_FIND_MEDIA, Preset::ObjectMedia},
    {wxRichTextAdvancedFindDialogHelperBase::ID_FIND_RULE, Preset::ObjectRule},
    {wxRichTextAdvancedFindDialogHelperBase::ID_FIND_BOX, Preset::ObjectBox},
    {wxRichTextAdvancedFindDialogHelperBase::ID_FIND_TABLE, Preset::ObjectTable},
};

// Ties a formatting command to its flag and to the kind of attributes being edited.
struct FormattingRow
{
    int id;
    // Chooses the pages of the formatting dialog and is also passed to the scripted answer.
    bool paragraph;
    int bit;
};

// The plain and the "Present" find commands edit the same attribute record and differ only in the
// bit they set, 20 against 26 for characters and 21 against 27 for paragraphs.
const FormattingRow formattingRows[] = {
    {wxRichTextAdvancedFindDialogHelperBase::ID_FIND_CHARACTER_FORMATTING, false, 20},
    {wxRichTextAdvancedFindDialogHelperBase::ID_FIND_PARAGRAPH_FORMATTING, true, 21},
    {wxRichTextAdvancedFindDialogHelperBase::ID_FIND_CHARACTER_FORMATTING_PRESENT, false, 26},
    {wxRichTextAdvancedFindDialogHelperBase::ID_FIND_PARAGRAPH_FORMATTING_PRESENT, true, 27},
    {wxRichTextAdvancedFindDialogHelperBase::ID_REPLACE_CHARACTER_FORMATTING, false, 22},
    {wxRichTextAdvancedFindDialogHelperBase::ID_REPLACE_PARAGRAPH_FORMATTING, true, 23},
    {wxRichTextAdvancedFindDialogHelperBase::ID_REMOVE_CHARACTER_FORMATTING, false, 24},
    {wxRichTextAdvancedFindDialogHelperBase::ID_REMOVE_PARAGRAPH_FORMATTING, true, 25},
};

// A find command that asks for a name and stores it as a property of the criteria.
struct NamedRow
{
    int id;
    // Already a mask, unlike the bit numbers of the other tables, so it is combined without Bit().
    wxUint32 flags;
    // Added to the object flags. Zero, as for bookmarks and URLs, leaves them unchanged.
    wxUint32 kind;
    // Kept untranslated in the table and translated when the prompt is made, so it follows the
    // language in use at that moment.
    const char* word;
    // ClearFindSideCriteria lists these property names again; a name added here has to be added
    // there too, or clearing would leave the old value behind.
    const char* property;
};

// Condition and Comment share bit 17, so only the object kind and the property tell them apart.
const NamedRow namedRows[] = {
    {wxRichTextAdvancedFindDialogHelperBase::ID_FIND_BOOKMARK, Bit(13), 0, "Bookmark", "bookmark-name"},
    {wxRichTextAdvancedFindDialogHelperBase::ID_FIND_URL, Bit(15), 0, "URL", "url-name"},
    {wxRichTextAdvancedFindDialogHelperBase::ID_FIND_CONDITION, Bit(17), Preset::ObjectCondition, "Condition",
     "condition-tag"},
    {wxRichTextAdvancedFindDialogHelperBase::ID_FIND_COMMENT, Bit(17), Preset::ObjectComment, "Tag", "comment-tag"},
};

// Numbers the entries upwards from firstId, and DoCommand subtracts the same base to get the index
// back: the third label has id firstId + 2 and stands for m_values[2]. The find ids must not grow
// into those starting at ID_REPLACE_EXTRA_SYMBOL, where an entry would count as a replacement. The
// menu is handed to AppendSubMenu, whose parent menu then owns it.
wxMenu* MoreMenu(const AdvancedFindExtraSymbols& symbols, int firstId)
{
    auto* more = new wxMenu;
    for (size_t n = 0; n < symbols.m_labels.size(); ++n)
        more->Append(firstId + int(n), symbols.m_labels[n]);
    return more;
}

} // namespace

// Takes a sorted copy of the style names for the choice lists, so styles added to the sheet later
// appear only after another call. A null sheet keeps the names already held.
void wxRichTextAdvancedFindDialogHelperBase::SetStyleSheet(wxRichTextStyleSheet* sheet)
{
    if (!sheet)
        return;
    // Emptied first, because the loops below append and a second call would otherwise list the
    // styles twice.
    m_paragraphStyleNames.clear();
    m_characterStyleNames.clear();
    m_listStyleNames.clear();
    m_boxStyleNames.clear();
    for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i)
        m_paragraphStyleNames.Add(sheet->GetParagraphStyle(i)->GetName());
    for (size_t i = 0; i < sheet->GetCharacterStyleCount(); ++i)
        m_characterStyleNames.Add(sheet->GetCharacterStyle(i)->GetName());
    for (size_t i = 0; i < sheet->GetListStyleCount(); ++i)
        m_listStyleNames.Add(sheet->GetListStyle(i)->GetName());
    for (size_t i = 0; i < sheet->GetBoxStyleCount(); ++i)
        m_boxStyleNames.Add(sheet->GetBoxStyle(i)->GetName());
    m_paragraphStyleNames.Sort();
    m_characterStyleNames.Sort();
    m_listStyleNames.Sort();
    m_boxStyleNames.Sort();
}

// Rewrites both summaries from the record. Without a record nothing changes, and a null field is
// skipped, so a helper may have just one of them. ChangeValue sends no text event, so handlers for
// the user's typing are not set off.
void wxRichTextAdvancedFindDialogHelperBase::UpdateCriteriaDescriptions()
{
    const Preset* criteria = GetCriteria();
    if (!criteria)
        return;
    if (wxTextCtrl* field = GetFindDescriptionCtrl())
        field->ChangeValue(criteria->GetCriteriaDescription(true));
    if (wxTextCtrl* field = GetReplaceDescriptionCtrl())
        field->ChangeValue(criteria->GetCriteriaDescription(false));
}

// The caller owns the menu. Each id appended here must be one that DoCommand knows, either through
// a table or in its switch, or choosing the entry does nothing.
wxMenu* wxRichTextAdvancedFindDialogHelperBase::MakeFindCriteriaMenu() const
{
    auto* menu = new wxMenu;
    menu->Append(ID_FIND_CHARACTER_STYLE, _("Character Style"));
    menu->Append(ID_FIND_PARAGRAPH_STYLE, _("Paragraph Style"));
    menu->Append(ID_FIND_LIST_STYLE, _("List Style"));
    menu->Append(ID_FIND_BOX_STYLE, _("Box Style"));
    menu->AppendSeparator();
    menu->Append(ID_FIND_CHARACTER_FORMATTING, _("Character Formatting"));
    menu->Append(ID_FIND_PARAGRAPH_FORMATTING, _("Paragraph Formatting"));
    menu->AppendSeparator();
    menu->Append(ID_FIND_CHARACTER_FORMATTING_PRESENT, _("Character Formatting Present"));
    menu->Append(ID_FIND_PARAGRAPH_FORMATTING_PRESENT, _("Paragraph Formatting Present"));
    menu->AppendSeparator();
    menu->Append(ID_FIND_LINE_BREAK, _("Line Break"));
    menu->Append(ID_FIND_PAGE_BREAK, _("Page Break"));
    menu->Append(ID_FIND_TAB, "Tab");
    menu->Append(ID_FIND_SYMBOL, _("Symbol"));
    menu->AppendSeparator();
    menu->Append(ID_FIND_BOOKMARK, _("Bookmark"));
    menu->Append(ID_FIND_URL, _("URL"));
    menu->Append(ID_FIND_IMAGE, _("Image"));
    menu->Append(ID_FIND_FOOTNOTE, _("Footnote"));
    menu->Append(ID_FIND_INDEX_ENTRY, _("Index Entry"));
    menu->Append(ID_FIND_COMMENT, _("Comment"));
    menu->Append(ID_FIND_CONDITION, _("Condition"));
    menu->Append(ID_FIND_MEDIA, _("Media Object"));
    menu->Append(ID_FIND_RULE, _("Rule"));
    menu->Append(ID_FIND_BOX, _("Box"));
    menu->Append(ID_FIND_TABLE, _("Table"));
    const AdvancedFindExtraSymbols& symbols = GetExtraSymbols();
    // Without extra symbols both the separator and the submenu are left out, so the menu does not
    // end in an empty section.
    if (!symbols.m_labels.empty()) {
        menu->AppendSeparator();
        menu->AppendSubMenu(MoreMenu(symbols, ID_FIND_EXTRA_SYMBOL), _("More"));
    }
    return menu;
}

// The counterpart for the replacement side, with the same ownership. It is built anew for each
// pop-up, so a change of the clipboard switch or the extra symbols shows the next time.
wxMenu* wxRichTextAdvancedFindDialogHelperBase::MakeReplaceCriteriaMenu() const
{
    auto* menu = new wxMenu;
    menu->Append(ID_REPLACE_CHARACTER_STYLE, _("Character Style"));
    menu->Append(ID_REPLACE_PARAGRAPH_STYLE, _("Paragraph Style"));
    menu->Append(ID_REPLACE_LIST_STYLE, _("List Style"));
    menu->Append(ID_REPLACE_BOX_STYLE, _("Box Style"));
    menu->AppendSeparator();
    menu->Append(ID_REPLACE_CHARACTER_FORMATTING, _("Character Formatting"));
    menu->Append(ID_REPLACE_PARAGRAPH_FORMATTING, _("Paragraph Formatting"));
    menu->AppendSeparator();
    menu->Append(ID_REMOVE_CHARACTER_FORMATTING, _("Remove Character Formatting"));
    menu->Append(ID_REMOVE_PARAGRAPH_FORMATTING, _("Remove Paragraph Formatting"));
    menu->AppendSeparator();
    menu->Append(ID_REPLACE_PAGE_BREAK, _("Page Break"));
    menu->Append(ID_REPLACE_NO_PAGE_BREAK, _("No Page Break"));
    menu->Append(ID_REPLACE_SYMBOL, _("Symbol"));
    menu->Append(ID_REPLACE_EMPTY, _("Empty String"));
    if (sm_clipboardReplacement) {
        menu->AppendSeparator();
        menu->Append(ID_REPLACE_CLIPBOARD, _("Clipboard Contents"));
    }
    const AdvancedFindExtraSymbols& symbols = GetExtraSymbols();
    if (!symbols.m_labels.empty()) {
        menu->AppendSeparator();
        menu->AppendSubMenu(MoreMenu(symbols, ID_REPLACE_EXTRA_SYMBOL), _("More"));
    }
    return menu;
}

// The command is carried out after the pop-up returns, so that it works for a dialog whose event
// chain does not hold this helper.
void wxRichTextAdvancedFindDialogHelperBase::ShowFindCriteriaMenu()
{
    if (!m_window)
        return;
    std::unique_ptr<wxMenu> menu(MakeFindCriteriaMenu());
    const int id = m_window->GetPopupMenuSelectionFromUser(*menu);
    // The menu is destroyed before the command runs, since the command may open a modal dialog.
    menu.reset();
    // wxID_NONE means that the menu was dismissed without a choice.
    if (id != wxID_NONE)
        DoCommand(id);
}

void wxRichTextAdvancedFindDialogHelperBase::ShowReplaceCriteriaMenu()
{
    if (!m_window)
        return;
    std::unique_ptr<wxMenu> menu(MakeReplaceCriteriaMenu());
    const int id = m_window->GetPopupMenuSelectionFromUser(*menu);
    menu.reset();
    if (id != wxID_NONE)
        DoCommand(id);
}

// Resets what the find menu can set, along with the values behind the flags, so that switching a
// criterion on again does not bring back an old style or attribute. The replacement side keeps its
// state.
void ClearFindSideCriteria(wxRichTextAdvancedFindPreset& criteria)
{
    using Preset = wxRichTextAdvancedFindPreset;
    // The find-text bit follows the typed text, which stays.
    const wxUint32 searchBits = Preset::FindCriteriaMask & ~static_cast<wxUint32>(Preset::FindText);
    // Only the find bits are masked out; replacement bits share the same word and must survive.
    criteria.SetFlags(criteria.GetFlags() & ~searchBits);
    criteria.SetObjectFlags(0);
    criteria.SetSearchCharacterStyle(wxString());
    criteria.SetSearchParagraphStyle(wxString());
    criteria.SetSearchListStyle(wxString());
    criteria.SetSearchBoxStyle(wxString());
    criteria.GetSearchCharacterAttributes() = wxRichTextAttr();
    criteria.GetSearchParagraphAttributes() = wxRichTextAttr();
    criteria.GetSearchParagraphAdvancedAttributes() = RichTextAttributeRecord();
    for (const char* name : {"bookmark-name", "url-name", "comment-tag", "condition-tag"}) {
        // Looked up afresh for each name, because RemoveAt shifts the properties behind the
        // removed one. A name that was never set is skipped.
        const int index = criteria.GetProperties().Find(name);
        if (index != wxNOT_FOUND)
            criteria.GetProperties().GetProperties().RemoveAt(index);
    }
}

// Resets both the formatting to apply and the formatting to remove. The typed replacement text is
// not touched.
void ClearReplaceSideCriteria(wxRichTextAdvancedFindPreset& criteria)
{
    criteria.SetFlags(criteria.GetFlags() & ~static_cast<wxUint32>(wxRichTextAdvancedFindPreset::ReplaceFormattingMask));
    // Also drops ReplaceWithContent, which TakeClipboard sets, so the pasted content is no longer
    // marked for use.
    criteria.SetAdvancedFlags(0);
    criteria.SetReplaceCharacterStyle(wxString());
    criteria.SetReplaceParagraphStyle(wxString());
    criteria.SetReplaceListStyle(wxString());
    criteria.SetReplaceBoxStyle(wxString());
    criteria.GetReplaceCharacterAttributes() = wxRichTextAttr();
    criteria.GetRemoveCharacterAttributes() = wxRichTextAttr();
    criteria.GetReplaceParagraphAttributes() = wxRichTextAttr();
    criteria.GetRemoveParagraphAttributes() = wxRichTextAttr();
    criteria.GetReplaceParagraphAdvancedAttributes() = RichTextAttributeRecord();
    criteria.GetRemoveParagraphAdvancedAttributes() = RichTextAttributeRecord();
}

// Clears the record first and refreshes second, so the summary shows the emptied state; without a
// record it does nothing.
void wxRichTextAdvancedFindDialogHelperBase::ClearFindCriteria()
{
    if (Preset* criteria = GetCriteria()) {
        ClearFindSideCriteria(*criteria);
        UpdateCriteriaDescriptions();
    }
}

void wxRichTextAdvancedFindDialogHelperBase::ClearReplaceCriteria()
{
    if (Preset* criteria = GetCriteria()) {
        ClearReplaceSideCriteria(*criteria);
        UpdateCriteriaDescriptions();
    }
}

// Adds at the end of the field, wherever the caret is, and ignores a null entry. SetValue, unlike
// ChangeValue, reports a text change, so the dialog's handlers hear of it.
void wxRichTextAdvancedFindDialogHelperBase::AppendText(wxTextEntry* entry, const wxString& text)
{
    if (entry)
        entry->SetValue(entry->GetValue() + text);
}

// Returns true when the id is one of the criteria commands, even if the user then cancelled its
// prompt, and false for an unknown id or when there is no record. The record is checked here once;
// ChooseStyle, EditFormatting and AskObjectName use it unchecked and also rely on their id having
// been found in its table.
bool wxRichTextAdvancedFindDialogHelperBase::DoCommand(int id)
{
    Preset* criteria = GetCriteria();
    if (!criteria)
        return false;
    const AdvancedFindExtraSymbols& symbols = GetExtraSymbols();
    // One test covers both runs of extra symbols, the find ids first and then up to 100
    // replacement ids. An id inside it never reaches the tables below.
    if (id >= ID_FIND_EXTRA_SYMBOL && id < ID_REPLACE_EXTRA_SYMBOL + 100) {
        const bool replaceSide = id >= ID_REPLACE_EXTRA_SYMBOL;
        const size_t n = size_t(id - (replaceSide ? ID_REPLACE_EXTRA_SYMBOL : ID_FIND_EXTRA_SYMBOL));
        // An index beyond the values appends nothing, yet the id still counts as handled.
        if (n < symbols.m_values.size())
            AppendText(replaceSide ? GetReplaceTextCtrl() : GetFindTextCtrl(), symbols.m_values[n]);
        return true;
    }
    for (const StyleRow& row : styleRows)
        if (row.id == id) {
            ChooseStyle(id);
            return true;
        }
    for (const ObjectRow& row : objectRows)
        if (row.id == id) {
            // Kinds add up: choosing Image and then Table leaves both in the object flags. Only
            // clearing the find criteria takes them out again.
            criteria->SetFlags(criteria->GetFlags() | Preset::FindObjects);
            criteria->SetObjectFlags(criteria->GetObjectFlags() | row.kind);
            UpdateCriteriaDescriptions();
            return true;
        }
    for (const FormattingRow& row : formattingRows)
        if (row.id == id) {
            EditFormatting(id);
            return true;
        }
    for (const NamedRow& row : namedRows)
        if (row.id == id) {
            AskObjectName(id);
            return true;
        }
    switch (id) {
    case ID_FIND_LINE_BREAK:
        AppendText(GetFindTextCtrl(), "~{linebreak}");
        return true;
    case ID_FIND_TAB:
        AppendText(GetFindTextCtrl(), "~{tab}");
        return true;
    case ID_REPLACE_EMPTY:
        // Replaces the whole field instead of appending, so "abc" becomes "~{empty}" and the
        // marker stands alone.
        if (wxTextEntry* entry = GetReplaceTextCtrl())
            entry->SetValue("~{empty}");
        return true;
    case ID_REPLACE_PAGE_BREAK:
        // Bits 8 and 9 exclude each other, so setting one clears the other. With only bit 9 set,
        // 0x200 becomes 0x300 and then 0x100; the No Page Break case does the reverse.
        criteria->SetFlags((criteria->GetFlags() | Bit(8)) & ~Bit(9));
        UpdateCriteriaDescriptions();
        return true;
    case ID_REPLACE_NO_PAGE_BREAK:
        criteria->SetFlags((criteria->GetFlags() | Bit(9)) & ~Bit(8));
        UpdateCriteriaDescriptions();
        return true;
    case ID_FIND_PAGE_BREAK: {
        // A page break is searched for as paragraph formatting: the attribute flag is added to
        // whatever is already in the search record, and bit 21 is the one that Paragraph
        // Formatting sets too.
        wxRichTextAttr& attr = criteria->GetSearchParagraphAttributes();
        attr.SetFlags(attr.GetFlags() | wxTEXT_ATTR_PAGE_BREAK);
        criteria->SetFlags(criteria->GetFlags() | Bit(21));
        UpdateCriteriaDescriptions();
        return true;
    }
    case ID_FIND_SYMBOL:
    case ID_REPLACE_SYMBOL:
        ChooseSymbol(id == ID_REPLACE_SYMBOL);
        return true;
    case ID_REPLACE_CLIPBOARD:
        TakeClipboard();
        return true;
    default:
        return false;
    }
}

// Offers the style names of the kind that belongs to the command and stores the chosen one.
// Finding a list style, for example, reads m_listStyleNames, calls SetSearchListStyle and sets bit
// 18, which is 0x40000.
void wxRichTextAdvancedFindDialogHelperBase::ChooseStyle(int id)
{
    Preset* criteria = GetCriteria();
    const StyleRow* row = nullptr;
    for (const StyleRow& candidate : styleRows)
        if (candidate.id == id)
            row = &candidate;
    // The first switch only reads: it picks the name to preselect and the list to offer. The
    // record is written after the user has chosen.
    wxString current;
    const wxArrayString* names = nullptr;
    switch (id) {
    case ID_FIND_CHARACTER_STYLE:
        current = criteria->GetSearchCharacterStyle();
        names = &m_characterStyleNames;
        break;
    case ID_FIND_PARAGRAPH_STYLE:
        current = criteria->GetSearchParagraphStyle();
        names = &m_paragraphStyleNames;
        break;
    case ID_FIND_LIST_STYLE:
        current = criteria->GetSearchListStyle();
        names = &m_listStyleNames;
        break;
    case ID_FIND_BOX_STYLE:
        current = criteria->GetSearchBoxStyle();
        names = &m_boxStyleNames;
        break;
    case ID_REPLACE_CHARACTER_STYLE:
        current = criteria->GetReplaceCharacterStyle();
        names = &m_characterStyleNames;
        break;
    case ID_REPLACE_PARAGRAPH_STYLE:
        current = criteria->GetReplaceParagraphStyle();
        names = &m_paragraphStyleNames;
        break;
    case ID_REPLACE_LIST_STYLE:
        current = criteria->GetReplaceListStyle();
        names = &m_listStyleNames;
        break;
    default:
        current = criteria->GetReplaceBoxStyle();
        names = &m_boxStyleNames;
        break;
    }
    wxArrayString choices;
    // Added ahead of the sorted names. If chosen, it is stored as the style name like any other
    // entry.
    if (row->offersNone)
        choices.Add("(none)");
    for (const wxString& name : *names)
        choices.Add(name);

    wxString chosen;
    if (sm_answers && sm_answers->chooseStyle) {
        chosen = sm_answers->chooseStyle(choices, current);
    } else {
        wxSingleChoiceDialog dialog(m_window, _("Styles"), _("Styles"), choices, nullptr,
                                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
        const int index = choices.Index(current);
        // An empty name, or one that is no longer in the sheet, is not found and so is not
        // preselected.
        if (index != wxNOT_FOUND)
            dialog.SetSelection(index);
        // With nothing to offer the dialog is not opened. That can happen only for paragraph
        // styles, since the other lists hold at least "(none)".
        if (!choices.empty() && dialog.ShowModal() == wxID_OK)
            chosen = dialog.GetStringSelection();
    }
    // An empty result stands for a cancelled choice and leaves both the earlier style and its flag
    // as they were.
    if (!chosen.empty()) {
        switch (id) {
        case ID_FIND_CHARACTER_STYLE: criteria->SetSearchCharacterStyle(chosen); break;
        case ID_FIND_PARAGRAPH_STYLE: criteria->SetSearchParagraphStyle(chosen); break;
        case ID_FIND_LIST_STYLE: criteria->SetSearchListStyle(chosen); break;
        case ID_FIND_BOX_STYLE: criteria->SetSearchBoxStyle(chosen); break;
        case ID_REPLACE_CHARACTER_STYLE: criteria->SetReplaceCharacterStyle(chosen); break;
        case ID_REPLACE_PARAGRAPH_STYLE: criteria->SetReplaceParagraphStyle(chosen); break;
        case ID_REPLACE_LIST_STYLE: criteria->SetReplaceListStyle(chosen); break;
        default: criteria->SetReplaceBoxStyle(chosen); break;
        }
        criteria->SetFlags(criteria->GetFlags() | Bit(row->bit));
        UpdateCriteriaDescriptions();
    }
    BringToFront();
}

// Lets the user edit a copy of one attribute record and writes it back only when accepted, so
// cancelling loses nothing. Each command maps to one of six records; the default branch is the
// paragraph formatting to remove.
void wxRichTextAdvancedFindDialogHelperBase::EditFormatting(int id)
{
    Preset* criteria = GetCriteria();
    const FormattingRow* row = nullptr;
    for (const FormattingRow& candidate : formattingRows)
        if (candidate.id == id)
            row = &candidate;
    wxRichTextAttr* target = nullptr;
    switch (id) {
    case ID_FIND_CHARACTER_FORMATTING:
    case ID_FIND_CHARACTER_FORMATTING_PRESENT: target = &criteria->GetSearchCharacterAttributes(); break;
    case ID_FIND_PARAGRAPH_FORMATTING:
    case ID_FIND_PARAGRAPH_FORMATTING_PRESENT: target = &criteria->GetSearchParagraphAttributes(); break;
    case ID_REPLACE_CHARACTER_FORMATTING: target = &criteria->GetReplaceCharacterAttributes(); break;
    case ID_REPLACE_PARAGRAPH_FORMATTING: target = &criteria->GetReplaceParagraphAttributes(); break;
    case ID_REMOVE_CHARACTER_FORMATTING: target = &criteria->GetRemoveCharacterAttributes(); break;
    default: target = &criteria->GetRemoveParagraphAttributes(); break;
    }
    wxRichTextAttr edited(*target);
    bool accepted = false;
    if (sm_answers && sm_answers->editFormatting) {
        accepted = sm_answers->editFormatting(edited, row->paragraph);
    } else {
        // Paragraph commands get the font page too, besides tabs, bullets and indents; character
        // commands get the font page alone.
        const long pages = row->paragraph ? (wxRICHTEXT_FORMAT_FONT | wxRICHTEXT_FORMAT_TABS |
                                             wxRICHTEXT_FORMAT_BULLETS | wxRICHTEXT_FORMAT_INDENTS_SPACING)
                                          : wxRICHTEXT_FORMAT_FONT;
        wxRichTextFormattingDialogEx dialog(pages, m_window, _("Formatting"));
        dialog.SetAttributes(edited);
        if (dialog.ShowModal() == wxID_OK) {
            edited = dialog.GetAttributes();
            accepted = true;
        }
    }
    // Closing with OK without choosing anything leaves the record as it was.
    if (accepted && (edited.GetFlags() != 0 || !edited.GetTextBoxAttr().IsDefault())) {
        *target = edited;
        // The flag is set only along with a stored record, so a criterion does not become active
        // through an edit that was cancelled or left empty.
        criteria->SetFlags(criteria->GetFlags() | Bit(row->bit));
        UpdateCriteriaDescriptions();
    }
    BringToFront();
}

// The bits are set before the prompt: a cancelled prompt stores an empty name, which matches every
// object of the kind.
void wxRichTextAdvancedFindDialogHelperBase::AskObjectName(int id)
{
    Preset* criteria = GetCriteria();
    const NamedRow* row = nullptr;
    for (const NamedRow& candidate : namedRows)
        if (candidate.id == id)
            row = &candidate;
    // The flags are added to those already set, so a bookmark and a URL can both be among the
    // criteria.
    criteria->SetFlags(criteria->GetFlags() | row->flags);
    criteria->SetObjectFlags(criteria->GetObjectFlags() | row->kind);
    const wxString word = wxGetTranslation(row->word);
    wxString name;
    if (sm_answers && sm_answers->askName)
        name = sm_answers->askName(word);
    else
        name = wxGetTextFromUser(word + ": (" + _("Leave empty to find all objects") + ")",
                                 wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxEmptyString, m_window);
    // Each kind has one property, so asking again for the same kind overwrites the earlier name,
    // while a comment tag and a condition tag are kept side by side.
    criteria->GetProperties().SetProperty(row->property, name);
    UpdateCriteriaDescriptions();
}

// Appends a symbol to the text of one side and, if the user agrees, adds the symbol's font to the
// character criteria of that side. Giving up at any prompt leaves both text and criteria
// unchanged, because nothing is written before the last question is answered.
void wxRichTextAdvancedFindDialogHelperBase::ChooseSymbol(bool replaceSide)
{
    // Initial symbol for the program's picker, which returns the chosen one in the same string.
    wxString symbol = wxS("*");
    wxString fontName;
    wxRichTextAdvancedFindDialogCustomizations* customizations = wxRichTextAdvancedFindDialog::GetCustomizations();
    bool keepFont = false;
    if (customizations && customizations->HasSymbolPicker()) {
        if (!customizations->ShowSymbolPicker(m_window, symbol, fontName, wxString())) {
            BringToFront();
            return;
        }
        // A symbol from a font of its own is found (or looks right) only in that font.
        if (!fontName.empty()) {
            const wxString question =
                wxString::Format(replaceSide ? _("Also apply font '%s'?") : _("Also search for font '%s'?"), fontName);
            const int answer = sm_answers && sm_answers->askFont
                                   ? sm_answers->askFont(question)
                                   : wxMessageBox(question, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                                                  wxYES_NO | wxCANCEL | wxICON_QUESTION, m_window);
            // Cancel drops the symbol as well; No keeps the symbol without its font; Yes keeps
            // both.
            if (answer == wxCANCEL) {
                BringToFront();
                return;
            }
            keepFont = answer == wxYES;
        }
    } else {
        // The toolkit's picker, whatever picker the program installed for its editor; its font is
        // not taken over.
        qbSymbolPickerServices toolkitPicker;
        if (!toolkitPicker.ChooseSymbol(m_window, wxS("*"), wxString(), wxString(), symbol, fontName)) {
            BringToFront();
            return;
        }
    }
    AppendText(replaceSide ? GetReplaceTextCtrl() : GetFindTextCtrl(), symbol);
    if (keepFont) {
        Preset* criteria = GetCriteria();
        // The face name is put into the existing record of that side, so other character
        // formatting chosen earlier stays in force.
        wxRichTextAttr& attr =
            replaceSide ? criteria->GetReplaceCharacterAttributes() : criteria->GetSearchCharacterAttributes();
        attr.SetFontFaceName(fontName);
        criteria->SetFlags(criteria->GetFlags() |
                           (replaceSide ? Preset::ReplaceCharacterAttributes : Preset::FindAllCharacterAttributes));
        UpdateCriteriaDescriptions();
    }
    BringToFront();
}

// Makes the clipboard's content the replacement. It is pasted into a local buffer first, so an
// empty or unsuitable clipboard ends in a message and leaves the earlier replacement content
// intact.
void wxRichTextAdvancedFindDialogHelperBase::TakeClipboard()
{
    Preset* criteria = GetCriteria();
    wxRichTextBuffer pasted;
    // Stands in as the style sheet during the paste. It is declared after the buffer and therefore
    // destroyed before it.
    wxRichTextStyleSheet sheet;
    pasted.SetStyleSheet(&sheet);
    bool taken = false;
    if (pasted.CanPasteFromClipboard()) {
        pasted.PasteFromClipboard(0);
        taken = !pasted.IsEmpty();
    }
    // Detached here so that the buffer does not point at the local sheet when that is destroyed,
    // and so that the copy below does not start from it.
    pasted.SetStyleSheet(nullptr);
    if (taken) {
        wxRichTextBuffer& buffer = criteria->MakeReplaceBuffer();
        *criteria->GetReplaceStyleSheet() = sheet;
        buffer.Copy(pasted);
        // Set after the copy, so that the stored buffer ends up with the sheet held by the
        // criteria, which outlives this method, whatever Copy did with the pointer.
        buffer.SetStyleSheet(criteria->GetReplaceStyleSheet());
        criteria->SetAdvancedFlags(criteria->GetAdvancedFlags() | Preset::ReplaceWithContent);
        UpdateCriteriaDescriptions();
    } else {
        wxMessageBox(_("Please copy data to the clipboard."), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                     wxOK | wxICON_INFORMATION, m_window);
    }
    BringToFront();
}

// Called after the prompts for styles, formatting, symbols and the clipboard, whether accepted or
// cancelled, since another window may be in front once a modal dialog has closed.
void wxRichTextAdvancedFindDialogHelperBase::BringToFront()
{
    if (m_window)
        m_window->Raise();
}

namespace {

// The preset dialog's fields seen through the criteria helper, for one pop-up.
class PresetDialogHelper : public wxRichTextAdvancedFindDialogHelperBase
{
public:
    // Keeps only a reference, so the preset helper must outlive this object. The dialog becomes
    // the parent for menus and prompts; if it is null, no menu is shown.
    explicit PresetDialogHelper(wxRichTextAdvancedFindPresetDialogHelper& presetHelper) : m_presetHelper(presetHelper)
    {
        SetWindow(presetHelper.GetDialog());
        SetStyleSheet(presetHelper.GetStyleSheet());
    }

    wxRichTextAdvancedFindPreset* GetCriteria() override { return m_presetHelper.GetCriteria(); }
    // Replaces the base refresh, so each command that changes the record updates the preset dialog
    // through its own helper.
    void UpdateCriteriaDescriptions() override { m_presetHelper.UpdateSummaries(); }
    wxTextEntry* GetFindTextCtrl() override { return m_presetHelper.GetFindCtrl(); }
    wxTextEntry* GetReplaceTextCtrl() override { return m_presetHelper.GetReplaceCtrl(); }
    wxTextCtrl* GetFindDescriptionCtrl() override { return m_presetHelper.GetSearchCriteriaCtrl(); }
    wxTextCtrl* GetReplaceDescriptionCtrl() override { return m_presetHelper.GetReplaceOptionsCtrl(); }

private:
    wxRichTextAdvancedFindPresetDialogHelper& m_presetHelper;
};

} // namespace

void wxRichTextAdvancedFindPresetCriteriaMenus::ShowSearchCriteriaMenu(wxRichTextAdvancedFindPresetDialogHelper& helper)
{
    // The temporary lives until the end of this statement, which is long enough: the pop-up and
    // the command chosen from it are both finished when the call returns.
    PresetDialogHelper(helper).ShowFindCriteriaMenu();
}

void wxRichTextAdvancedFindPresetCriteriaMenus::ShowReplaceOptionsMenu(wxRichTextAdvancedFindPresetDialogHelper& helper)
{
    PresetDialogHelper(helper).ShowReplaceCriteriaMenu();
}

// True selects the find side of the description and false the replacement side, the same texts
// that the find dialog puts in its own summary fields.
wxString wxRichTextAdvancedFindPresetCriteriaMenus::GetSearchCriteriaSummary(
    const wxRichTextAdvancedFindPreset& criteria) const
{
    return criteria.GetCriteriaDescription(true);
}

wxString wxRichTextAdvancedFindPresetCriteriaMenus::GetReplaceOptionsSummary(
    const wxRichTextAdvancedFindPreset& criteria) const
{
    return criteria.GetCriteriaDescription(false);
}
