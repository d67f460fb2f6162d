/*
 * Declares a resizable dialog around one preferences panel, created in one step by the long
 * constructor or in two by the default constructor and Create. The table data and the style sheet
 * are passed straight on to the panel, and the dialog keeps no pointer to either. It does keep the
 * read-only choice, which has to be settled before the panel is built.
 */
#pragma once

// The settings of one table of contents in a dialog of their own. The caller hands over a copy
// and keeps it only when the dialog ends with OK.

#include <wx/dialog.h>

class qbTableOfContentsPreferencesPanel;
class wxRichTextStyleSheet;
class wxTOCInfo;

class qbTableOfContentsPreferencesDialog : public wxDialog
{
public:
    enum
    {
        ID_DIALOG = 27050,
        ID_PANEL = 27051
    };

    qbTableOfContentsPreferencesDialog() = default;
    qbTableOfContentsPreferencesDialog(wxTOCInfo* info, wxRichTextStyleSheet* sheet, wxWindow* parent,
                                       wxWindowID id = ID_DIALOG,
                                       const wxString& caption = _("Table of Contents Properties"),
                                       const wxPoint& pos = wxDefaultPosition,
                                       const wxSize& size = wxSize(267, 185),
                                       long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
                                       bool readOnly = false);
    bool Create(wxTOCInfo* info, wxRichTextStyleSheet* sheet, wxWindow* parent, wxWindowID id = ID_DIALOG,
                const wxString& caption = _("Table of Contents Properties"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    // Before Create.
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    qbTableOfContentsPreferencesPanel* GetPanel() const { return m_panel; }

private:
    void CreateControls();
    void OnHelp(wxCommandEvent& event);

    // Null until Create has made the window. It is a child window, so wxWidgets destroys it
    // together with the dialog.
    qbTableOfContentsPreferencesPanel* m_panel = nullptr;
    bool m_readOnly = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbTableOfContentsPreferencesDialog);
};
