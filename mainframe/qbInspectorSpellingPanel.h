#pragma once

// Below the inspector's list of misspellings: the chosen word and what can be done with it. The
// panel only hands the action back to the inspector that holds it, which checks that the item still
// lists the word before acting.

#include <wx/panel.h>

class wxButton;
class wxStaticText;

class qbInspectorSpellingPanel : public wxPanel
{
public:
    enum
    {
        ID_IGNORE = 20001,
        ID_ADD = 20002,
        ID_REPLACE = 20003,
        ID_PREVIOUS = 20004,
        ID_NEXT = 20005
    };

    qbInspectorSpellingPanel() = default;
    qbInspectorSpellingPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxSize(100, 100), long style = wxTAB_TRAVERSAL | wxNO_BORDER);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(100, 100), long style = wxTAB_TRAVERSAL | wxNO_BORDER);

    // The inspector's chosen item; index -1 when none is chosen, which greys the actions.
    void SetItem(int index, const wxString& word);

    wxStaticText* GetWordLabel() const { return m_wordLabel; }
    wxButton* GetIgnoreButton() const { return m_ignore; }
    wxButton* GetAddButton() const { return m_add; }
    wxButton* GetReplaceButton() const { return m_replace; }

    int m_itemIndex = -1;
    wxString m_word;

private:
    void CreateControls();
    void Apply(const wxString& action);

    wxStaticText* m_wordLabel = nullptr;
    wxButton* m_ignore = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_replace = nullptr;
    wxButton* m_previous = nullptr;
    wxButton* m_next = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbInspectorSpellingPanel);
};
