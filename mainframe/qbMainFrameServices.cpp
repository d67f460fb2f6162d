// Services of the frame for the rest of the program: the word counts in the status bar and the
// checks on remembered pane sizes.
#include "mainframe/qbMainFrame.h"

#include "documents/qbRichTextScrapView.h"
#include "framework/tsDocument.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "richtextutils/CharacterClasses.h"
#include "richtextutils/tsRichTextDocument.h"
#include "richtextutils/tsRichTextDocumentView.h"

#include <wx/richtext/richtextctrl.h>
#include <wx/statusbr.h>

namespace {

// The largest pane extent taken from the settings: more than any screen shows.
const int MaxStoredPaneExtent = 10000;

// At most this often the idle recount looks at the texts again.
const long RecountIntervalMs = 1000;
// Counts still unread in the records of a project opened from an older index are read a few at a
// time, this long at most in one go and this often, so that the window stays responsive meanwhile.
const long StoredCountsBudgetMs = 20;
const int StoredCountsIntervalMs = 100;

// The words of the rich-text documents under the document whose counts are known, which loads no
// document. Counts that still lie unread in a record are read while time is left before the
// deadline; more is set when some are left unread.
int CountKnownWords(tsDocument* document, wxLongLong deadline, bool& more)
{
    if (!document)
        return 0;
    int words = 0;
    if (auto* text = wxDynamicCast(document, tsRichTextDocument)) {
        if (text->HasUnreadStoredCounts()) {
            if (wxGetLocalTimeMillis() < deadline)
                text->ReadStoredCounts();
            else
                more = true;
        }
        const int count = text->GetWordCount(text->GetWordCountExcludedStyles(), nullptr, true, false, false);
        if (count > 0)
            words += count;
    }
    for (tsDocument* child : document->GetChildren())
        words += CountKnownWords(child, deadline, more);
    return words;
}

} // namespace

int qbMainFrame::ClampedPaneExtent(int value, int defaultValue)
{
    if (value == -1)
        return value;
    return value < 1 || value > MaxStoredPaneExtent ? defaultValue : value;
}

void qbMainFrame::RefreshProjectStatistics(bool force)
{
    if (!force) {
        if (!m_countWatch.IsPending())
            return;
        const wxLongLong now = wxGetLocalTimeMillis();
        const wxLongLong elapsed = now - m_lastStatisticsRefresh;
        if (elapsed >= 0 && elapsed < RecountIntervalMs) {
            if (!m_recountTimer.IsRunning())
                m_recountTimer.StartOnce(static_cast<int>(RecountIntervalMs - elapsed.GetValue()));
            return;
        }
        m_lastStatisticsRefresh = now;
    }
    // Cleared first: a change made while counting is counted next time.
    m_countWatch.Clear();
    tsProjectManager* manager = tsProjectManager::Get();
    UpdateStatusCounts(manager ? manager->GetCurrentDocument() : nullptr);
}

void qbMainFrame::UpdateStatusCounts(tsDocument* document)
{
    wxStatusBar* statusBar = GetStatusBar();
    if (!statusBar || !statusBar->IsShown())
        return;
    tsProjectManager* manager = tsProjectManager::Get();
    tsProject* project = manager ? manager->GetCurrentProject() : nullptr;
    if (!project) {
        if (!GetStatusBarHelper().GetIdleText().empty())
            GetStatusBarHelper().SetIdleText(wxString());
        return;
    }
    int documentWords = -1;
    int selectedWords = -1;
    auto* text = wxDynamicCast(document, tsRichTextDocument);
    if (text && text->GetProject() == project) {
        auto* view = wxDynamicCast(text->GetView(), qbRichTextScrapView);
        wxRichTextCtrl* editor = view ? view->GetEditorCtrl() : nullptr;
        // The stored count is the one taken when the text was last saved: an editor's text is counted
        // afresh once, which also refreshes the stored count the project total reads below. After
        // that every change clears the counts, so an idle window does not count a long text again.
        const bool fresh = editor && m_countedEditor.get() != editor;
        if (fresh)
            m_countedEditor = editor;
        documentWords = text->GetWordCount(text->GetWordCountExcludedStyles(), nullptr, false, fresh, false);
        if (editor && editor->HasSelection()) {
            long characters = 0;
            selectedWords = CountWords(editor->GetStringSelection(), characters);
        }
    }
    // After the document's own count, which the editor's changes make it take afresh.
    bool more = false;
    const int projectWords =
        CountKnownWords(project->GetProjectRoot(), wxGetLocalTimeMillis() + StoredCountsBudgetMs, more);
    if (more && !m_recountTimer.IsRunning())
        m_recountTimer.StartOnce(StoredCountsIntervalMs);
    wxString status = wxString::Format(_("%d words"), projectWords);
    if (documentWords >= 0) {
        status << wxT(" (") << wxString::Format(_("%d in the document"), documentWords);
        if (selectedWords >= 0)
            status << wxT(", ") << wxString::Format(_("%d selected"), selectedWords);
        status << wxT(")");
    }
    if (status != GetStatusBarHelper().GetIdleText() || status != statusBar->GetStatusText(0))
        GetStatusBarHelper().SetIdleText(status);
}
