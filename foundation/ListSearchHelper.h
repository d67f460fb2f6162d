#pragma once

// Steps through the items of a list that match the text of a search field. A derived class knows the
// list: it finds the matches (and hands them to SetMatches) and shows one of them.

#include <wx/arrstr.h>

class wxWindow;
class wxTextEntry;
class wxUpdateUIEvent;

class wxListSearchHelper
{
public:
    virtual ~wxListSearchHelper() = default;

    // Computes the matches of the text in the target and calls SetMatches.
    virtual void FindMatches(wxWindow* target, const wxString& text) = 0;
    // Selects and reveals one match, given as its list key.
    virtual void ShowMatch(wxWindow* target, const wxString& item) = 0;

    void Search();
    void SetMatches(const wxArrayString& matches, bool showFirst);
    void ShowFirst();
    void Previous();
    void Next();
    void NextWrapping();
    bool CanGoBack() const;
    bool CanGoForward() const;
    bool IsAtLast() const;
    void UpdatePreviousUI(wxUpdateUIEvent& event) const;
    void UpdateNextUI(wxUpdateUIEvent& event) const;

    void SetTarget(wxWindow* target) { m_target = target; }
    wxWindow* GetTarget() const { return m_target; }
    void SetSearchControl(wxTextEntry* control) { m_searchControl = control; }
    wxTextEntry* GetSearchControl() const { return m_searchControl; }
    const wxArrayString& GetMatches() const { return m_matches; }
    int GetCurrent() const { return m_current; }

private:
    void ShowCurrent();

    int m_current = -1;
    wxArrayString m_matches;
    wxWindow* m_target = nullptr;
    wxTextEntry* m_searchControl = nullptr;
};
