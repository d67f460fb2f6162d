#pragma once

// Replaces one named style by another of the same kind through the project-wide Find and Replace
// dialog: this dialog only asks which style, by which, and from where, then sets the find dialog's
// criteria to exactly that and opens it, where the writer finds and replaces as usual.

#include <wx/dialog.h>

class wxComboBox;
class wxRadioButton;
class wxRichTextStyleSheet;
class wxUpdateUIEvent;

class qbReplaceStyleDialog : public wxDialog
{
public:
    enum
    {
        ID_REPLACE_STYLE_DIALOG = 10000,
        ID_FIND_STYLE = 10001,
        ID_REPLACE_WITH_STYLE = 10002,
        ID_WHOLE_PROJECT = 10003,
        ID_FROM_THIS_POINT = 10004
    };
    // The kinds of style the dialog replaces.
    enum
    {
        ParagraphStyle = 1,
        CharacterStyle = 2,
        ListStyle = 3,
        BoxStyle = 4
    };

    qbReplaceStyleDialog() = default;
    qbReplaceStyleDialog(wxWindow* parent, wxWindowID id = ID_REPLACE_STYLE_DIALOG,
                         const wxString& caption = _("Replace Style"), const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxSize(267, 185),
                         long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id = ID_REPLACE_STYLE_DIALOG,
                const wxString& caption = _("Replace Style"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    // Set before Create: the sheet whose names are offered (not owned), the style to find and its kind.
    void SetStyleSheet(wxRichTextStyleSheet* sheet) { m_styleSheet = sheet; }
    void SetStyleName(const wxString& name) { m_styleName = name; }
    void SetStyleKind(int kind) { m_styleKind = kind; }

    wxComboBox* GetFindCtrl() const { return m_find; }
    wxComboBox* GetReplaceCtrl() const { return m_replace; }
    wxRadioButton* GetWholeProjectCtrl() const { return m_wholeProject; }
    wxRadioButton* GetFromThisPointCtrl() const { return m_fromThisPoint; }

    // What OK does once the dialog has closed: the find dialog opened with the style criteria. False
    // when a name is missing or no document is open to search from.
    static bool StartReplacing(const wxString& find, const wxString& replace, int kind, bool wholeProject);

    // Kept for the rest of the program run, as the writer left them.
    static bool GetRememberedWholeProject();
    static const wxString& GetRememberedReplacement();
    static void ForgetForTesting();

private:
    void CreateControls();
    void OnOK(wxCommandEvent& event);
    void OnUpdateOK(wxUpdateUIEvent& event);
    void OnHelp(wxCommandEvent& event);

    wxComboBox* m_find = nullptr;
    wxComboBox* m_replace = nullptr;
    wxRadioButton* m_wholeProject = nullptr;
    wxRadioButton* m_fromThisPoint = nullptr;
    wxRichTextStyleSheet* m_styleSheet = nullptr;
    wxString m_styleName;
    int m_styleKind = ParagraphStyle;

    wxDECLARE_DYNAMIC_CLASS(qbReplaceStyleDialog);
};
