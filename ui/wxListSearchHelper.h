#pragma once

// A search field that steps through the items of a list-like window that match its text. The
// derived class knows the window: it finds the matches and shows one of them; the base keeps the
// matches and which one is shown, and answers the previous and next buttons.

#include <wx/arrstr.h>

class wxTextEntry;
class wxUpdateUIEvent;
class wxWindow;

class wxListSearchHelper
{
public:
    wxListSearchHelper() = default;
    virtual ~wxListSearchHelper() = default;

    // Computes the matches of the text in the target and hands them to SetMatches.
    virtual void FindMatches(wxWindow* target, const wxString& text) = 0;
    // Selects and reveals one match.
    virtual void ShowMatch(wxWindow* target, const wxString& item) = 0;

    void SetTarget(wxWindow* target) { m_target = target; }
    wxWindow* GetTarget() const { return m_target; }
    void SetSearchCtrl(wxTextEntry* control) { m_searchCtrl = control; }
    wxTextEntry* GetSearchCtrl() const { return m_searchCtrl; }
    int GetCurrent() const { return m_current; }
    const wxArrayString& GetMatches() const { return m_matches; }
    // No match shown and none found.
    void Reset();

    // With a target and a search field: the matches of the field's text.
    void Search();
    // With matches the first becomes current and, when asked, is shown; without, none is current.
    void SetMatches(const wxArrayString& matches, bool showFirst);
    // Step without wrapping.
    void Previous();
    void Next();
    // From the last match back to the first.
    void NextWrapping();

    bool CanGoBack() const;
    bool CanGoForward() const;
    bool IsAtLast() const;
    void UpdatePreviousUI(wxUpdateUIEvent& event) const;
    void UpdateNextUI(wxUpdateUIEvent& event) const;

private:
    void ShowCurrent();

    int m_current = -1;
    wxArrayString m_matches;
    wxWindow* m_target = nullptr;
    wxTextEntry* m_searchCtrl = nullptr;
};
