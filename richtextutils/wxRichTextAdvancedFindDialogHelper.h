#pragma once

// The criteria menus of the find dialogs: the pop-up menus of the "Add" buttons, which add styles,
// formatting, page breaks, objects, symbols and text tokens to a criteria record, and the clearing
// of one side. A dialog gives the helper its criteria and its fields; the helper changes the record
// and then rewrites the two descriptions.

#include "richtextutils/wxRichTextAdvancedFindPreset.h"

#include <wx/arrstr.h>
#include <wx/event.h>

#include <functional>

class wxMenu;
class wxRichTextStyleSheet;
class wxTextCtrl;
class wxTextEntry;
class wxWindow;

// Named texts the "More" submenus insert; the labels and the values belong together by index. The
// settings fill them from "Extra find and replace symbols".
struct AdvancedFindExtraSymbols
{
    wxArrayString m_labels;
    wxArrayString m_values;
};

// What the find side's and the replace side's Clear buttons take away, the typed texts aside.
void ClearFindSideCriteria(wxRichTextAdvancedFindPreset& criteria);
void ClearReplaceSideCriteria(wxRichTextAdvancedFindPreset& criteria);

class wxRichTextAdvancedFindDialogHelperBase : public wxEvtHandler
{
public:
    enum
    {
        ID_FIND_CHARACTER_STYLE = 10200,
        ID_FIND_PARAGRAPH_STYLE = 10201,
        ID_REPLACE_CHARACTER_STYLE = 10202,
        ID_REPLACE_PARAGRAPH_STYLE = 10203,
        ID_FIND_CHARACTER_FORMATTING = 10204,
        ID_FIND_PARAGRAPH_FORMATTING = 10205,
        ID_REPLACE_CHARACTER_FORMATTING = 10206,
        ID_REPLACE_PARAGRAPH_FORMATTING = 10207,
        ID_FIND_PAGE_BREAK = 10208,
        ID_REPLACE_PAGE_BREAK = 10210,
        ID_REPLACE_NO_PAGE_BREAK = 10211,
        ID_FIND_LINE_BREAK = 10212,
        ID_FIND_BOOKMARK = 10215,
        ID_FIND_URL = 10217,
        ID_FIND_IMAGE = 10219,
        ID_FIND_FOOTNOTE = 10220,
        ID_FIND_INDEX_ENTRY = 10221,
        ID_FIND_SYMBOL = 10222,
        ID_REPLACE_SYMBOL = 10223,
        ID_FIND_TAB = 10224,
        ID_REPLACE_EMPTY = 10225,
        ID_REMOVE_CHARACTER_FORMATTING = 10226,
        ID_REMOVE_PARAGRAPH_FORMATTING = 10227,
        ID_FIND_CHARACTER_FORMATTING_PRESENT = 10228,
        ID_FIND_PARAGRAPH_FORMATTING_PRESENT = 10229,
        ID_FIND_COMMENT = 10230,
        ID_FIND_TABLE = 10231,
        ID_FIND_BOX = 10232,
        ID_FIND_CONDITION = 10233,
        ID_FIND_MEDIA = 10234,
        ID_FIND_RULE = 10235,
        ID_FIND_LIST_STYLE = 10240,
        ID_FIND_BOX_STYLE = 10241,
        ID_REPLACE_LIST_STYLE = 10242,
        ID_REPLACE_BOX_STYLE = 10243,
        ID_REPLACE_CLIPBOARD = 10244,
        ID_FIND_EXTRA_SYMBOL = 10500,
        ID_REPLACE_EXTRA_SYMBOL = 10600
    };

    // Fills the four name lists, each sorted; nothing happens without a sheet.
    virtual void SetStyleSheet(wxRichTextStyleSheet* sheet);
    virtual wxRichTextAdvancedFindPreset* GetCriteria() = 0;
    virtual const AdvancedFindExtraSymbols& GetExtraSymbols() const { return sm_extraSymbols; }
    virtual void UpdateCriteriaDescriptions();
    virtual wxTextEntry* GetFindTextCtrl() = 0;
    virtual wxTextEntry* GetReplaceTextCtrl() = 0;
    virtual wxTextCtrl* GetFindDescriptionCtrl() = 0;
    virtual wxTextCtrl* GetReplaceDescriptionCtrl() = 0;

    void ShowFindCriteriaMenu();
    void ClearFindCriteria();
    void ShowReplaceCriteriaMenu();
    void ClearReplaceCriteria();

    // The menus as the Add buttons pop them up; the caller owns them.
    wxMenu* MakeFindCriteriaMenu() const;
    wxMenu* MakeReplaceCriteriaMenu() const;
    // Carries out one menu command; false for an id that is not one of the menus'.
    bool DoCommand(int id);

    void SetWindow(wxWindow* window) { m_window = window; }
    wxWindow* GetWindow() const { return m_window; }

    const wxArrayString& GetParagraphStyleNames() const { return m_paragraphStyleNames; }
    const wxArrayString& GetCharacterStyleNames() const { return m_characterStyleNames; }
    const wxArrayString& GetListStyleNames() const { return m_listStyleNames; }
    const wxArrayString& GetBoxStyleNames() const { return m_boxStyleNames; }

    static AdvancedFindExtraSymbols& GetClassExtraSymbols() { return sm_extraSymbols; }
    static void SetClipboardReplacement(bool on) { sm_clipboardReplacement = on; }
    static bool GetClipboardReplacement() { return sm_clipboardReplacement; }

    // Answers in place of the modal dialogs and prompts, for tests: the chosen style name (empty
    // for cancel), the object name asked for, and the formatting chosen (false for cancel).
    struct Answers
    {
        std::function<wxString(const wxArrayString& choices, const wxString& current)> chooseStyle;
        std::function<wxString(const wxString& promptWord)> askName;
        std::function<bool(wxRichTextAttr& attributes, bool paragraph)> editFormatting;
        // The question whether a picked symbol's font is searched for (applied): wxYES, wxNO or
        // wxCANCEL.
        std::function<int(const wxString& question)> askFont;
    };
    static void SetAnswers(const Answers* answers) { sm_answers = answers; }

private:
    void AppendText(wxTextEntry* entry, const wxString& text);
    void ChooseStyle(int id);
    void EditFormatting(int id);
    void AskObjectName(int id);
    void ChooseSymbol(bool replaceSide);
    void TakeClipboard();
    void BringToFront();

    wxArrayString m_paragraphStyleNames;
    wxArrayString m_characterStyleNames;
    wxArrayString m_listStyleNames;
    wxArrayString m_boxStyleNames;
    wxWindow* m_window = nullptr;

    static AdvancedFindExtraSymbols sm_extraSymbols;
    static bool sm_clipboardReplacement;
    static const Answers* sm_answers;
};

// The same menus for the preset dialog, which reaches them through its own small interface.
#include "richtextutils/wxRichTextAdvancedFindPresetDialog.h"

class wxRichTextAdvancedFindPresetCriteriaMenus : public wxRichTextAdvancedFindCriteriaMenus
{
public:
    void ShowSearchCriteriaMenu(wxRichTextAdvancedFindPresetDialogHelper& helper) override;
    void ShowReplaceOptionsMenu(wxRichTextAdvancedFindPresetDialogHelper& helper) override;
    wxString GetSearchCriteriaSummary(const wxRichTextAdvancedFindPreset& criteria) const override;
    wxString GetReplaceOptionsSummary(const wxRichTextAdvancedFindPreset& criteria) const override;
};
