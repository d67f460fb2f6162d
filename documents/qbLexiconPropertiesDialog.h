#pragma once

// Edits a lexicon document's properties on a copy: the header written into PLS files and the
// document's tags. The caller copies the properties in before and reads them back after OK.

#include "documents/qbLexiconDocument.h"

#include <wx/dialog.h>

class qbLexiconPropertiesDialog : public wxDialog
{
public:
    qbLexiconPropertiesDialog() = default;
    qbLexiconPropertiesDialog(wxWindow* parent, wxWindowID id = wxID_ANY,
                              const wxString& caption = _("Lexicon Properties"),
                              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                              long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = _("Lexicon Properties"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    void CreateControls();

    qbLexiconDocumentProperties& GetProperties() { return m_properties; }
    void SetProperties(const qbLexiconDocumentProperties& properties) { m_properties = properties; }
    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // The first empty required field's message, or empty when name, file name and alphabet are
    // all given.
    wxString CheckFields() const;

private:
    void OnOK(wxCommandEvent& event);
    void OnUpdateEditable(wxUpdateUIEvent& event);

    qbLexiconDocumentProperties m_properties;
    bool m_readOnly = false;
    wxWindow* m_nameCtrl = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbLexiconPropertiesDialog);
    wxDECLARE_EVENT_TABLE();
};
