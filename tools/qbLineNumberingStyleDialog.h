#pragma once

// How the line numbers of OpenDocument output look and count: their character and numbering
// style, margin and distance, interval, separator, which lines count and which paragraph styles
// are left out or start the count again. The dialog edits its own copy; the opener takes it back
// after OK. Whether numbering is on at all is a configuration's choice, not this dialog's.

#include "richtextutils/wxRichTextLineNumberingSettings.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/dynarray.h>

class wxChoice;
class wxComboBox;
class wxRichTextStyleSheet;
class wxTextCtrl;

class qbLineNumberingStyleDialog : public wxDialog
{
public:
    enum
    {
        ID_CHARACTER_STYLE = 10001,
        ID_NUMBERING_STYLE = 10002,
        ID_POSITION = 10003,
        ID_SPACING = 10004,
        ID_INTERVAL = 10005,
        ID_SEPARATOR = 10006,
        ID_SEPARATOR_INTERVAL = 10007,
        ID_COUNT_BLANK_LINES = 10008,
        ID_COUNT_TEXT_BOXES = 10009,
        ID_RESTART_EVERY_PAGE = 10010,
        ID_STYLES_TO_EXCLUDE = 10011,
        ID_RESTART_STYLES = 10012
    };

    qbLineNumberingStyleDialog() { Init(); }
    qbLineNumberingStyleDialog(wxWindow* parent, wxWindowID id = wxID_ANY,
                               const wxString& caption = _("Line Numbering"), const wxPoint& pos = wxDefaultPosition,
                               const wxSize& size = wxDefaultSize,
                               long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);

    void Init();
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = _("Line Numbering"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    void CreateControls();

    // Both before Create: the lists are filled as the controls are made.
    void SetSettings(const wxRichTextLineNumberingSettings& settings) { m_settings = settings; }
    const wxRichTextLineNumberingSettings& GetSettings() const { return m_settings; }
    void SetStyleSheet(wxRichTextStyleSheet* styleSheet) { m_styleSheet = styleSheet; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The numbering styles as shown, and the bullet-style numbers stored for them, in one order.
    const wxArrayString& GetNumberingNames() const { return m_numberingNames; }
    const wxArrayInt& GetNumberingValues() const { return m_numberingValues; }

private:
    void OnHelp(wxCommandEvent& event);

    wxRichTextLineNumberingSettings m_settings;
    wxRichTextStyleSheet* m_styleSheet;
    wxArrayString m_numberingNames;
    wxArrayInt m_numberingValues;
    wxComboBox* m_characterStyleCtrl;
    wxChoice* m_numberingStyleCtrl;
    wxTextCtrl* m_separatorCtrl;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbLineNumberingStyleDialog);
};
