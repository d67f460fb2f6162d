#pragma once

// The places the writer jumped between inside a project's documents (links, bookmarks, search
// hits, marks), as steps from one location to another, with Back and Forward through them. Each
// book project has its own history, made when the project is made and deleted with it; there is
// no limit on the number of steps.

#include "framework/tsDocumentLocation.h"

#include <memory>
#include <vector>

class tsProject;

struct qbNavigationStep
{
    // Where the jump started.
    tsDocumentLocation from;
    // Where it led; empty until known (Back fills it, so that Forward can come back).
    tsDocumentLocation to;
};

class qbNavigationHistory
{
public:
    // Drops the steps ahead of the current one; the new step becomes current.
    void AddStep(const qbNavigationStep& step);
    // False when there is nothing to go back to. A step whose document is gone keeps the position.
    bool GoBack(tsProject* project, const tsDocumentLocation& current);
    bool GoForward(tsProject* project);
    bool CanGoBack() const { return m_current >= 0; }
    bool CanGoForward() const { return m_current < static_cast<int>(m_steps.size()) - 1; }

    // "&Back to <title>" and the key, "&Back" without a destination. With a key text given (the
    // shortcut in use, possibly empty) it replaces the built-in key.
    wxString GetBackMenuLabel(const wxString* keyText = nullptr) const;
    wxString GetForwardMenuLabel(const wxString* keyText = nullptr) const;

    int GetCurrentIndex() const { return m_current; }
    int GetCount() const { return static_cast<int>(m_steps.size()); }
    const qbNavigationStep& GetStep(int index) const { return *m_steps[index]; }

    // The history of the project; null for a project that keeps none.
    static qbNavigationHistory* Of(const tsProject* project);
    // Called by the project's constructor and destructor.
    static void MakeFor(const tsProject* project);
    static void DeleteFor(const tsProject* project);

    // A title as a menu shows it: cut to 50 characters with "...", ampersands doubled.
    static wxString MenuTitle(const wxString& title);
    // Opens the location's document (its view brought forward) and lets the view go there.
    static bool ShowLocation(tsProject* project, tsDocumentLocation& location);

private:
    std::vector<std::unique_ptr<qbNavigationStep>> m_steps;
    int m_current = -1;
};
