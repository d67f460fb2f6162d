#pragma once

// The Format Code dialog: program source code typed, pasted or edited in a highlighting code
// editor, then written into a rich-text control as a block of paragraphs in the code styles, with
// tabs and spaces treated as the settings say and, optionally, the editor's highlighting kept as
// character formatting. The whole block is one undo step.

#include "project/qbQuobeProjectData.h"
#include "ui/wxCodeEditorCtrl.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxRichTextCtrl;
class wxRichTextStyleSheet;
class wxSpinCtrl;
class wxUICustomization;

// What travels into the dialog and back out of it.
struct qbCodeFormatterData
{
    bool operator==(const qbCodeFormatterData& other) const
    {
        return m_names == other.m_names && m_code == other.m_code && m_settings == other.m_settings;
    }

    // The paragraph style names the style lists offer, sorted by the caller.
    wxArrayString m_names;
    wxString m_code;
    qbCodeFormatterSettings m_settings;
};

// The dialog's code editor: it shows the application's code-editor settings, which the
// application hands over at start-up.
class qbCodeFormatterCodeEditorCtrl : public wxCodeEditorCtrl
{
public:
    using wxCodeEditorCtrl::wxCodeEditorCtrl;

    wxCodeEditorSettings* GetEditorSettings() override { return sm_settings; }
    static void SetEditorSettings(wxCodeEditorSettings* settings) { sm_settings = settings; }

private:
    static wxCodeEditorSettings* sm_settings;
};

class qbCodeFormatterDialog : public wxDialog
{
public:
    enum
    {
        ID_DIALOG = 10000,
        ID_CODE_EDITOR = 10001,
        ID_REPLACE_INDENTATION = 10002,
        ID_REPLACE_TABS = 10003,
        ID_SPACES_PER_TAB = 10004,
        ID_APPLY_HIGHLIGHTING = 10005,
        ID_FIRST_LINE_STYLE = 10006,
        ID_LAST_LINE_STYLE = 10007,
        ID_OTHER_LINES_STYLE = 10008,
        ID_LANGUAGE = 10009,
        ID_SINGLE_LINE_STYLE = 10010,
        ID_REPLACE_SPACES = 10011
    };

    qbCodeFormatterDialog() { Init(); }
    qbCodeFormatterDialog(wxWindow* parent, wxWindowID id = ID_DIALOG, const wxString& caption = _("Format Code"),
                          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(347, 295),
                          long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = ID_DIALOG, const wxString& caption = _("Format Code"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(347, 295),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    void SetData(const qbCodeFormatterData& data) { m_data = data; }
    const qbCodeFormatterData& GetData() const { return m_data; }
    void SetRichTextCtrl(wxRichTextCtrl* ctrl) { m_target = ctrl; }
    wxRichTextCtrl* GetRichTextCtrl() const { return m_target; }
    qbCodeFormatterCodeEditorCtrl* GetCodeEditor() const { return m_codeEditor; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // The code editor goes before the dialog closes, whichever way it closes.
    void EndModal(int returnCode) override;

    // The text of the paragraphs the control's selection touches, one line each; empty without a
    // selection.
    virtual wxString GetSelectedCode(wxRichTextCtrl* ctrl);
    // The code editor's text into the control at the caret, over the selection: one undo step
    // "Format Code". Always true.
    virtual bool FormatCode(wxRichTextCtrl* ctrl);

    // Whether a wanted code style (a name neither empty nor "(none)") is missing from the sheet.
    static bool StylesMissing(const wxRichTextStyleSheet* sheet, const qbCodeFormatterSettings& settings);
    // The missing wanted code styles, made with their defaults; true when any was made.
    static bool AddDefaultStyles(wxRichTextStyleSheet* sheet, const qbCodeFormatterSettings& settings);

    // What OK does before the dialog ends: the controls into the data and the code into the target.
    void Confirm();

    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }

private:
    void Init();
    void CreateControls();
    void SetUpCodeEditor();
    void ApplyLanguage();

    void OnLanguageSelected(wxCommandEvent& event);
    void OnSpacesPerTabUpdate(wxUpdateUIEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);

    qbCodeFormatterData m_data;
    wxRichTextCtrl* m_target = nullptr;
    wxChoice* m_languageChoice = nullptr;
    qbCodeFormatterCodeEditorCtrl* m_codeEditor = nullptr;
    wxComboBox* m_firstLineStyle = nullptr;
    wxComboBox* m_lastLineStyle = nullptr;
    wxComboBox* m_singleLineStyle = nullptr;
    wxComboBox* m_otherLinesStyle = nullptr;
    wxCheckBox* m_replaceTabs = nullptr;
    wxSpinCtrl* m_spacesPerTab = nullptr;

    static wxUICustomization* sm_uiCustomization;

    wxDECLARE_DYNAMIC_CLASS(qbCodeFormatterDialog);
    wxDECLARE_EVENT_TABLE();
};
