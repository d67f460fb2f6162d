/*
 * Keeps the answers in plain fields rather than in the controls, so the getters don't depend on
 * the window's contents. The expected order is to construct the dialog, set the mode, file name
 * and encoding, show it, and read the getters after OK. A file name or encoding set while it is
 * showing doesn't reach the control, and the getters return the earlier values until OK.
 */
#pragma once

// Asks where one string table is read from or written to, and in which form: the program's own
// table file, or text with a separator between each name and value, in an encoding.

#include <wx/dialog.h>

class wxChoice;
class wxComboBox;
class wxRadioButton;
class wxTextCtrl;
class wxUpdateUIEvent;

class qbStringTableImportExportDialog : public wxDialog
{
public:
    enum
    {
        ID_IMPORT_DIALOG = 10134,
        ID_TABLE_FORMAT = 10135,
        ID_TEXT_FORMAT = 10136,
        ID_SEPARATOR = 10137,
        ID_FILE_NAME = 10138,
        ID_BROWSE = 10139,
        ID_ENCODING = 10000
    };

    qbStringTableImportExportDialog() { Init(); }
    qbStringTableImportExportDialog(wxWindow* parent, wxWindowID id = wxID_ANY,
                                    const wxString& caption = _("String Table"),
                                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                    long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    {
        // Init comes first because it nulls the control pointers that Create goes on to fill.
        Init();
        Create(parent, id, caption, pos, size, style);
    }

    void Init();
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = _("String Table"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    void CreateControls();

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // Before showing.
    void SetImportMode(bool importMode) { m_importMode = importMode; }
    void SetFileName(const wxString& fileName) { m_fileName = fileName; }
    // Takes a name, not a row number; TransferDataToWindow looks up the row.
    void SetEncoding(const wxString& encoding) { m_encoding = encoding; }

    // After OK.
    bool IsStringTableFormat() const { return m_stringTableFormat; }
    const wxString& GetFileName() const { return m_fileName; }
    // As typed: "(newline)" and "(tab)" still stand for the characters.
    const wxString& GetSeparator() const { return m_separator; }
    const wxString& GetEncoding() const { return m_encoding; }

    static bool ShowToolTips();

private:
    void OnBrowse(wxCommandEvent& event);
    void OnUpdateTextOptions(wxUpdateUIEvent& event);

    // The controls are child windows that the dialog destroys, so these pointers own nothing.
    wxTextCtrl* m_fileNameCtrl = nullptr;
    wxRadioButton* m_stringTableFormatCtrl = nullptr;
    wxComboBox* m_separatorCtrl = nullptr;
    wxChoice* m_encodingCtrl = nullptr;
    bool m_stringTableFormat = true;
    // The opposite of m_stringTableFormat, kept so that the second radio button has a bool of its
    // own.
    bool m_textFormat = false;
    wxString m_fileName;
    wxString m_separator;
    wxString m_encoding;
    bool m_importMode = true;
    // The row of m_encoding in the encoding list, -1 for none; worked out anew at each transfer to
    // the window.
    int m_encodingIndex = -1;

    wxDECLARE_DYNAMIC_CLASS(qbStringTableImportExportDialog);
    wxDECLARE_NO_COPY_CLASS(qbStringTableImportExportDialog);
    wxDECLARE_EVENT_TABLE();
};
