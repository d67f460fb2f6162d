#pragma once

// The "Drop Caps" page of the program's formatting dialog: a paragraph's or paragraph style's
// decorated first letters (dropped capitals or small capitals), edited in the dialog's drop-capitals
// record. The letters are drawn only in generated books, never in the editor.

#include "richtextutils/wxRichTextDropCapsValues.h"

#include <wx/arrstr.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextdialogpage.h>

class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxSpinCtrl;
class wxTextCtrl;

class wxRichTextDropCapsPage : public wxRichTextDialogPage
{
public:
    enum
    {
        ID_DISPLAY = 10800,
        ID_MODE,
        ID_LINES,
        ID_CHARACTERS,
        ID_WORDS_CHECK,
        ID_WORDS,
        ID_SPACE,
        ID_CHARACTER_STYLE,
        ID_INSERT_DEFAULTS,
        ID_CSS
    };

    wxRichTextDropCapsPage() { m_values.Init(); }
    wxRichTextDropCapsPage(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    bool TransferDataToWindow() override;
    // False, with the reason shown, for custom CSS that holds a selector or braces.
    bool TransferDataFromWindow() override;

    const wxRichTextDropCapsValues& GetValues() const { return m_values; }
    bool IsLocked() const { return m_locked; }

    // The character styles offered, set by whoever opens a dialog with this page.
    static void SetCharacterStyleNames(const wxArrayString& names) { sm_characterStyleNames = names; }
    static const wxArrayString& GetCharacterStyleNames() { return sm_characterStyleNames; }

    // The toolkit's help of rich-text dialog pages: a topic and the program's customisation.
    DECLARE_HELP_PROVISION()

private:
    bool Displayed() const;
    void OnWordsCheck(wxCommandEvent& event);
    void OnInsertDefaults(wxCommandEvent& event);
    void OnUpdate(wxUpdateUIEvent& event);

    wxCheckBox* m_displayCtrl = nullptr;
    wxChoice* m_modeCtrl = nullptr;
    wxSpinCtrl* m_linesCtrl = nullptr;
    wxSpinCtrl* m_charactersCtrl = nullptr;
    wxCheckBox* m_wordsCheckCtrl = nullptr;
    wxSpinCtrl* m_wordsCtrl = nullptr;
    wxTextCtrl* m_spaceCtrl = nullptr;
    wxComboBox* m_characterStyleCtrl = nullptr;
    wxTextCtrl* m_cssCtrl = nullptr;
    wxRichTextDropCapsValues m_values;
    bool m_locked = false;

    static wxArrayString sm_characterStyleNames;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextDropCapsPage);
};

// Shared with the stand-alone drop capitals dialog, which shows the same controls: the character
// style box filled with "(none)" and the names sorted; the word count the word box and its number
// give; the number following the word box when it is ticked or cleared.
void FillDropCapsCharacterStyles(wxComboBox* box, const wxArrayString& names);
int DropCapsWordCount(bool wordsChecked, int wordsValue);
void FollowDropCapsWordsBox(wxCheckBox* wordsCheck, wxSpinCtrl* words);
