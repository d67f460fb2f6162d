#pragma once

// The list of the clean-up dialog: one row per operation of the option table, a tick box in front
// of its title and, for a switched-on operation, a grey line with its options. A press in the tick
// column switches the operation itself, so the table always holds what the list shows.

#include "build/cleanup/CleanupOptions.h"

#include <wx/htmllbox.h>

class qbDocumentCleanupListBox : public wxHtmlListBox
{
public:
    qbDocumentCleanupListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize, long style = 0);
    ~qbDocumentCleanupListBox() override;

    // Until a table is attached the list shows nothing and ignores presses.
    void SetOptionTable(qbDocumentCleanupOptionTable* table) { m_table = table; }
    qbDocumentCleanupOptionTable* GetOptionTable() const { return m_table; }
    // One row per operation of the table, all drawn again.
    void RefreshOptions();
    // Null without a table or for a row past its end.
    qbDocumentCleanupOptionDefinition* GetOption(size_t index) const;

    // The rows' shared tick pictures in the in-memory file system.
    static const wxChar* const CheckedPicture;
    static const wxChar* const UncheckedPicture;

protected:
    wxString OnGetItem(size_t n) const override;
    wxColour GetSelectedTextBgColour(const wxColour& colour) const override;

private:
    void OnLeftDown(wxMouseEvent& event);

    qbDocumentCleanupOptionTable* m_table = nullptr;

    wxDECLARE_CLASS(qbDocumentCleanupListBox);
};
