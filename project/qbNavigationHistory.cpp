/*
 * Keeps a browser-like trail of jumps for each project, found through a map keyed by the project's
 * address. AddStep records a jump and makes it current; Back shows the current step's start and
 * lowers m_current, while Forward shows the next known destination and moves m_current onto it.
 * With A to B and C to D recorded, Back shows C, then A, leaving m_current at -1, and Forward then
 * shows B. The label methods read the same position without moving it.
 */
#include "project/qbNavigationHistory.h"

#include "framework/tsDocument.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"

#include <wx/intl.h>

#include <map>

namespace {

// Kept beside the projects rather than inside them: the project's constructor and destructor
// make and delete the entry, so the history lives exactly as long as its project.
std::map<const tsProject*, std::unique_ptr<qbNavigationHistory>>& Histories()
{
    static std::map<const tsProject*, std::unique_ptr<qbNavigationHistory>> histories;
    return histories;
}

} // namespace

qbNavigationHistory* qbNavigationHistory::Of(const tsProject* project)
{
    // find adds nothing, where operator[] would leave a null history behind for an unknown
    // project.
    const auto found = Histories().find(project);
    return found == Histories().end() ? nullptr : found->second.get();
}

void qbNavigationHistory::MakeFor(const tsProject* project)
{
    Histories()[project] = std::make_unique<qbNavigationHistory>();
}

// Pointers obtained from Of dangle after this, as the map owns the history.
void qbNavigationHistory::DeleteFor(const tsProject* project)
{
    Histories().erase(project);
}

void qbNavigationHistory::AddStep(const qbNavigationStep& step)
{
    // With three steps and m_current at 0, two are dropped; at -1 all of them go.
    while (static_cast<int>(m_steps.size()) > m_current + 1)
        m_steps.pop_back();
    auto copy = std::make_unique<qbNavigationStep>();
    copy->from.Copy(step.from);
    copy->to.Copy(step.to);
    m_steps.push_back(std::move(copy));
    m_current = static_cast<int>(m_steps.size()) - 1;
}

bool qbNavigationHistory::ShowLocation(tsProject* project, tsDocumentLocation& location)
{
    tsDocument* document = project ? project->FindDocumentById(location.m_documentId) : nullptr;
    if (!document)
        return false;
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->OpenDocument(document, true);
    // The view is asked for after the open; without one the document still counts as shown.
    if (tsView* view = document->GetView())
        view->GoToLocation(&location, location.m_partIndex);
    return true;
}

bool qbNavigationHistory::GoBack(tsProject* project, const tsDocumentLocation& current)
{
    if (m_current < 0)
        return false;
    if (m_current >= static_cast<int>(m_steps.size()))
        return true;
    qbNavigationStep& step = *m_steps[m_current];
    // Recorded before leaving, since GoForward skips steps whose destination is empty.
    if (!current.IsEmpty() && step.to.IsEmpty())
        step.to.Copy(current);
    if (step.from.IsEmpty())
        return true;
    // True although nothing moved: false is kept for having no step to go back to.
    if (!ShowLocation(project, step.from))
        return true;
    --m_current;
    return true;
}

bool qbNavigationHistory::GoForward(tsProject* project)
{
    if (m_current >= static_cast<int>(m_steps.size()) - 1)
        return false;
    int next = m_current + 1;
    while (next < static_cast<int>(m_steps.size()) && m_steps[next]->to.IsEmpty())
        ++next;
    if (next >= static_cast<int>(m_steps.size()))
        return false;
    if (!ShowLocation(project, m_steps[next]->to))
        return true;
    m_current = next;
    return true;
}

wxString qbNavigationHistory::MenuTitle(const wxString& title)
{
    // Cut before doubling, so the limit counts the title's own characters and no doubled pair is
    // split.
    wxString shown = title.length() > 50 ? title.Left(50) + wxT("...") : title;
    shown.Replace(wxT("&"), wxT("&&"));
    return shown;
}

namespace {

wxString Label(const wxString& destination, const wxString& withDestination, const wxString& plain,
               const wxString& defaultKey, const wxString* keyText)
{
    const wxString key = keyText ? *keyText : defaultKey;
    wxString label = destination.empty() ? plain : withDestination + wxT(" ") + destination;
    // wxWidgets takes what follows the tab as the shortcut; an empty key text therefore adds no
    // tab.
    if (!key.empty())
        label << wxT("\t") << key;
    return label;
}

} // namespace

wxString qbNavigationHistory::GetBackMenuLabel(const wxString* keyText) const
{
    wxString destination;
    if (m_current >= 0 && m_current < static_cast<int>(m_steps.size()))
        destination = MenuTitle(m_steps[m_current]->from.m_documentTitle);
    return Label(destination, _("&Back to"), _("&Back"), _("Shift+Alt+Left"), keyText);
}

wxString qbNavigationHistory::GetForwardMenuLabel(const wxString* keyText) const
{
    wxString destination;
    const int next = m_current + 1;
    if (next >= 0 && next < static_cast<int>(m_steps.size()) && !m_steps[next]->to.IsEmpty()) {
        const tsDocumentLocation& to = m_steps[next]->to;
        wxString title =
            to.m_documentTitle.length() > 50 ? to.m_documentTitle.Left(50) + wxT("...") : to.m_documentTitle;
        // Added after the cut, so a long title cannot push the label out; the doubling comes last
        // to cover both.
        if (!to.m_label.empty())
            title << wxT("#") << to.m_label;
        title.Replace(wxT("&"), wxT("&&"));
        destination = title;
    }
    return Label(destination, _("&Forward to"), _("&Forward"), _("Shift+Alt+Right"), keyText);
}
