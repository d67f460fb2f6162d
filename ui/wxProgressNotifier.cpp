/*
 * Turns the steps reported for separate tasks into positions on one gauge, shown in a progress
 * dialog or a panel. Tasks get their ranges first; Start fixes the shares and the gauge's maximum,
 * StartTask or NextTask selects the current task, and Update, Pulse and UpdateDetail report on it.
 * Both concrete notifiers wrap their display in a small adapter and hand it to shared methods,
 * which do the scaling, yielding and throttling. These share the current index, value and message,
 * so that a detail can extend the last report.
 */
#include "ui/wxProgressNotifier.h"

#include "ui/wxProgressPanel.h"

#include <wx/app.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

const size_t kPaddedMessageLength = 80;

// A 30-character message gains 50 spaces. The length test comes first because the subtraction is
// unsigned and would wrap to a huge count for a message over 80.
wxString PadMessage(const wxString& message)
{
    if (message.length() >= kPaddedMessageLength)
        return message;
    return message + wxString(' ', kPaddedMessageLength - message.length());
}

} // namespace

int ProgressStyleFromNotifierFlags(int flags)
{
    int style = 0;
    if (flags & wxPN_CAN_ABORT)
        style |= wxPD_CAN_ABORT;
    if (flags & wxPN_CAN_SKIP)
        style |= wxPD_CAN_SKIP;
    if (flags & wxPN_ELAPSED_TIME)
        style |= wxPD_ELAPSED_TIME;
    if (flags & wxPN_ESTIMATED_TIME)
        style |= wxPD_ESTIMATED_TIME;
    if (flags & wxPN_REMAINING_TIME)
        style |= wxPD_REMAINING_TIME;
    return style;
}

wxIMPLEMENT_CLASS(wxProgressNotifierTask, wxObject);

wxProgressNotifierTask::wxProgressNotifierTask(const wxString& name, int range, const wxString& message)
    : m_name(name), m_message(message), m_range(range), m_share(-1)
{
}

wxProgressNotifierTask::wxProgressNotifierTask(const wxProgressNotifierTask& task)
    : wxObject(), m_name(task.m_name), m_message(task.m_message), m_range(task.m_range), m_share(task.m_share)
{
}

wxProgressNotifierTask& wxProgressNotifierTask::operator=(const wxProgressNotifierTask& task)
{
    m_name = task.m_name;
    m_message = task.m_message;
    m_range = task.m_range;
    m_share = task.m_share;
    return *this;
}

void wxProgressNotifierTask::Init()
{
    m_range = -1;
    m_share = -1;
}

// Converts steps to gauge units by the ratio of share to range, which differ when the range was
// changed after FixShares. With range 40 and share 10, step 3 gives 0.75 + 0.5, cut to 1.
int wxProgressNotifierTask::GetScaledValue(int value) const
{
    if (m_share > 0 && m_range > 0 && m_share != m_range) {
        int scaled = static_cast<int>(static_cast<double>(value) * m_share / m_range + 0.5);
        if (scaled > m_share)
            scaled = m_share;
        // Rounding can reach the full share early: step 39 of 40 with share 10 gives 10.25, cut to
        // 10. It is held at 9 so that only step 40 fills the share.
        if (scaled == m_share && value < m_range)
            scaled = m_share - 1;
        return scaled;
    }
    // No share was fixed, as for a new task added after the start, so steps count one to one up to
    // the range.
    if (m_range > 0 && m_share == -1)
        return std::min(value, m_range);
    if (m_share > 0)
        return std::min(value, m_share);
    return value;
}

wxIMPLEMENT_ABSTRACT_CLASS(wxProgressNotifier, wxEvtHandler);

wxProgressNotifier::wxProgressNotifier(const wxString& message, const wxString& title, int flags,
                                       wxWindow* parent)
    : m_flags(flags), m_title(title), m_message(PadMessage(message)), m_defaultParent(parent)
{
}

wxProgressNotifier::~wxProgressNotifier() = default;

wxProgressNotifierTask* wxProgressNotifier::AddTask(const wxString& name)
{
    if (wxProgressNotifierTask* task = FindTask(name))
        return task;
    // Each task has its own allocation, so pointers handed out earlier stay valid when the vector
    // grows; they end at Reset.
    m_tasks.push_back(std::make_unique<wxProgressNotifierTask>(name));
    return m_tasks.back().get();
}

// Names are not compared here, so duplicates are possible, and FindTask then answers the earliest
// one.
int wxProgressNotifier::AddTask(const wxProgressNotifierTask& task)
{
    m_tasks.push_back(std::make_unique<wxProgressNotifierTask>(task));
    return static_cast<int>(m_tasks.size()) - 1;
}

wxProgressNotifierTask* wxProgressNotifier::FindTask(const wxString& name) const
{
    for (const auto& task : m_tasks) {
        if (task->GetName() == name)
            return task.get();
    }
    return nullptr;
}

wxProgressNotifierTask* wxProgressNotifier::GetTask(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_tasks.size()))
        return nullptr;
    return m_tasks[index].get();
}

int wxProgressNotifier::GetTotalRange() const
{
    int total = 0;
    for (const auto& task : m_tasks) {
        // Unset ranges are -1 and must not be summed: ranges 10, -1 and 5 give 15, not 14.
        if (task->GetRange() > 0)
            total += task->GetRange();
    }
    return total;
}

// Earlier tasks count as complete whether or not they ran to their end, so skipping ahead makes
// the gauge jump. With ranges 10, -1 and 5 fixed at the start, step 3 of task 2 gives 3 + 10 = 13.
int wxProgressNotifier::GetOverallValue(int taskIndex, int value) const
{
    const wxProgressNotifierTask* current = GetTask(taskIndex);
    if (!current)
        return 0;
    int overall = current->GetScaledValue(value);
    for (int j = 0; j < taskIndex; ++j) {
        const wxProgressNotifierTask& earlier = *m_tasks[j];
        if (earlier.GetRange() > 0)
            overall += earlier.GetScaledValue(earlier.GetRange());
    }
    return overall;
}

// Moves on from the current index, which starts at 0, so the first task is begun by Start or
// StartTask(0). Answers false at the last task and when the list is empty.
bool wxProgressNotifier::NextTask()
{
    if (m_currentTaskIndex < static_cast<int>(m_tasks.size()) - 1)
        return StartTask(m_currentTaskIndex + 1);
    return false;
}

bool wxProgressNotifier::Start(int taskIndex)
{
    m_started = true;
    wxWindow* parent = m_defaultParent ? m_defaultParent : (wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    return DoStart(parent, taskIndex);
}

bool wxProgressNotifier::Start(wxWindow* parent, int taskIndex)
{
    m_started = true;
    return DoStart(parent, taskIndex);
}

bool wxProgressNotifier::StartTask(const wxString& name)
{
    wxProgressNotifierTask* task = FindTask(name);
    return task ? StartTask(task) : false;
}

bool wxProgressNotifier::StartTask(wxProgressNotifierTask* task)
{
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        if (m_tasks[i].get() == task)
            return StartTask(static_cast<int>(i));
    }
    return false;
}

bool wxProgressNotifier::StartTask(int taskIndex)
{
    m_started = true;
    m_currentTaskIndex = taskIndex;
    return DoStartTask(taskIndex);
}

// The title, the message, the started mark and the minimum interval survive. Clearing m_lastShown
// lets the next update through without waiting out the interval.
void wxProgressNotifier::Reset()
{
    m_tasks.clear();
    m_currentTaskIndex = 0;
    m_currentTaskValue = 0;
    m_flags = 0;
    m_defaultParent = nullptr;
    m_lastShown = -1;
}

// Reserves each task's part of the gauge at its present range. If a range of 10 later becomes 40,
// GetScaledValue fits the 40 steps into the same 10 units and the gauge's maximum can stay.
void wxProgressNotifier::FixShares()
{
    for (const auto& task : m_tasks)
        task->SetShare(task->GetRange());
}

bool wxProgressNotifier::TooSoonToShow(int value) const
{
    if (m_minimumInterval <= 0 || m_lastShown < 0)
        return false;
    const wxProgressNotifierTask* task = GetTask(m_currentTaskIndex);
    // The last step passes whatever the interval; otherwise a task ending soon after a shown
    // update would not appear complete.
    if (task && task->GetRange() > 0 && value >= task->GetRange())
        return false;
    const wxLongLong elapsed = wxGetLocalTimeMillis() - m_lastShown;
    // A clock set back makes the difference negative, which counts as not too soon, so reports do
    // not stall. With an interval of 100, a report after 60 ms is dropped and one after 100 ms is
    // shown.
    return elapsed >= 0 && elapsed < m_minimumInterval;
}

void wxProgressNotifier::Shown()
{
    if (m_minimumInterval > 0)
        m_lastShown = wxGetLocalTimeMillis();
}

bool wxProgressNotifier::StartTaskOn(Display& display, int taskIndex, int total)
{
    // The -1 brings the display up without starting a task, which would come back into this
    // method. The adapter refers to the notifier's own member, so a dialog made here is seen by
    // the Exists test below.
    if (!display.Exists() && m_defaultParent)
        Start(m_defaultParent, -1);
    const wxProgressNotifierTask* task = GetTask(taskIndex);
    if (!task || !display.Exists())
        return false;
    m_currentTaskValue = 0;
    // A task added after the start has no share of its own and can push the
    // sum past the gauge's end, which the gauge does not accept.
    const int value = std::min(GetOverallValue(taskIndex, 0), total);
    m_currentMessage = task->GetMessage().empty() ? task->GetName() : task->GetMessage();
    Shown();
    wxSafeYield();
    return display.Update(value, m_currentMessage, nullptr);
}

bool wxProgressNotifier::UpdateOn(Display& display, int total, int value, const wxString& message, bool* skip)
{
    // Stored before any early return, so that UpdateDetailOn continues from the true position even
    // when this update was not drawn.
    m_currentTaskValue = value;
    m_currentMessage = message;
    // A single one-step task has nothing to count: the gauge just moves.
    if (!m_tasks.empty() && GetTotalRange() == 1)
        return Pulse(message, skip);
    // The panel raises the flag only if it finds it false, so a true left from an earlier report
    // would hide a new skip.
    if (skip)
        *skip = false;
    if (!display.Exists())
        return false;
    // Each yield redraws the windows: a book of many short pages would spend its time drawing.
    if (TooSoonToShow(value))
        return true;
    Shown();
    const int overall = std::min(GetOverallValue(m_currentTaskIndex, value), total);
    display.Focus();
    wxSafeYield();
    return display.Update(overall, message, skip);
}

bool wxProgressNotifier::PulseOn(Display& display, const wxString& message, bool* skip)
{
    if (skip)
        *skip = false;
    m_currentMessage = message;
    if (!display.Exists())
        return false;
    display.Focus();
    wxSafeYield();
    return display.Pulse(message, skip);
}

// Rebuilds the line from the stored message and does not store the result, so details replace one
// another: "Page 3" with "links" shows "Page 3 links", and the next detail starts from "Page 3"
// again. The minimum interval is not applied here.
bool wxProgressNotifier::UpdateDetailOn(Display& display, int total, const wxString& detail, bool* skip)
{
    if (skip)
        *skip = false;
    if (!display.Exists())
        return false;
    const int value = std::min(GetOverallValue(m_currentTaskIndex, m_currentTaskValue), total);
    wxString text = m_currentMessage;
    if (text.empty()) {
        if (const wxProgressNotifierTask* task = GetTask(m_currentTaskIndex))
            text = task->GetMessage();
    }
    if (!detail.empty()) {
        if (!text.empty())
            text += wxS(" ");
        text += detail;
    }
    display.Focus();
    wxSafeYield();
    if (GetTotalRange() == 1)
        return display.Pulse(text, skip);
    return display.Update(value, text, skip);
}

namespace {

// Refers to the notifier's weak reference instead of copying the dialog pointer, so Exists also
// notices a dialog created or destroyed after the adapter was built. The other calls dereference
// it unchecked and need Exists to be true.
class DialogDisplay : public wxProgressNotifier::Display
{
public:
    explicit DialogDisplay(wxWeakRef<wxProgressDialog>& dialog) : m_dialog(dialog) {}
    bool Exists() const override { return m_dialog != nullptr; }
    void Focus() override { m_dialog->SetFocus(); }
    bool Update(int value, const wxString& text, bool* skip) override
    {
        return m_dialog->Update(value, text, skip);
    }
    bool Pulse(const wxString& text, bool* skip) override { return m_dialog->Pulse(text, skip); }

private:
    wxWeakRef<wxProgressDialog>& m_dialog;
};

class PanelDisplay : public wxProgressNotifier::Display
{
public:
    explicit PanelDisplay(wxProgressPanel*& panel) : m_panel(panel) {}
    bool Exists() const override { return m_panel != nullptr; }
    void Focus() override { m_panel->SetFocus(); }
    bool Update(int value, const wxString& text, bool* skip) override
    {
        return m_panel->Update(value, text, skip);
    }
    bool Pulse(const wxString& text, bool* skip) override { return m_panel->Pulse(text, skip); }

private:
    wxProgressPanel*& m_panel;
};

} // namespace

wxIMPLEMENT_CLASS(wxStandardProgressNotifier, wxProgressNotifier);

wxStandardProgressNotifier::wxStandardProgressNotifier(const wxString& message, const wxString& title,
                                                       int flags, wxWindow* parent)
    : wxProgressNotifier(message, title, flags, parent)
{
}

// The dialog goes at once. Left to the toolkit's later deletion, it stays among the top-level
// windows, and shown when it is the only one: the next progress dialog, made before the next idle
// time, takes it as its parent and is deleted with it while still in use.
wxStandardProgressNotifier::~wxStandardProgressNotifier()
{
    wxProgressDialog* dialog = m_dialog;
    m_dialog = nullptr;
    delete dialog;
}

bool wxStandardProgressNotifier::DoStart(wxWindow* parent, int taskIndex)
{
    // A later start only shows the existing dialog again: its total and the shares stay as they
    // were at creation, even if tasks have changed since.
    if (m_dialog) {
        m_dialog->Show();
    } else {
        FixShares();
        m_total = GetTotalRange();
        m_dialog =
            new wxProgressDialog(m_title, m_message, m_total, parent,
                                 ProgressStyleFromNotifierFlags(m_flags) | wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    }
    m_dialog->SetFocus();
    m_dialog->Refresh();
    m_dialog->Update();
    if (taskIndex != -1)
        StartTask(taskIndex);
    return true;
}

// Only hides the dialog, so that the next start can show it again; the destructor deletes it.
bool wxStandardProgressNotifier::End()
{
    m_started = false;
    if (m_dialog)
        m_dialog->Hide();
    return true;
}

bool wxStandardProgressNotifier::DoStartTask(int taskIndex)
{
    DialogDisplay display(m_dialog);
    return StartTaskOn(display, taskIndex, m_total);
}

bool wxStandardProgressNotifier::Update(int value, const wxString& message, bool* skip)
{
    DialogDisplay display(m_dialog);
    return UpdateOn(display, m_total, value, message, skip);
}

bool wxStandardProgressNotifier::Pulse(const wxString& message, bool* skip)
{
    DialogDisplay display(m_dialog);
    return PulseOn(display, message, skip);
}

bool wxStandardProgressNotifier::UpdateDetail(const wxString& detail, bool* skip)
{
    DialogDisplay display(m_dialog);
    return UpdateDetailOn(display, m_total, detail, skip);
}

wxIMPLEMENT_CLASS(wxPanelProgressNotifier, wxProgressNotifier);

wxPanelProgressNotifier::wxPanelProgressNotifier(wxProgressPanel* panel, const wxString& message,
                                                 const wxString& title, int flags, wxWindow* parent)
    : wxProgressNotifier(message, title, flags, parent), m_panel(panel)
{
}

// The parent is not used, since no window is made here. Unlike the dialog, a panel gets its shares
// and range fixed anew at each start, and without a panel the start still answers true.
bool wxPanelProgressNotifier::DoStart(wxWindow*, int taskIndex)
{
    if (m_panel) {
        FixShares();
        m_total = GetTotalRange();
        m_panel->UpdateMessage(m_message);
        m_panel->SetRange(m_total);
        m_panel->SetFocus();
        m_panel->Refresh();
        m_panel->Update();
    }
    if (taskIndex != -1)
        StartTask(taskIndex);
    return true;
}

bool wxPanelProgressNotifier::End()
{
    m_started = false;
    if (m_panel)
        m_panel->Hide();
    return true;
}

bool wxPanelProgressNotifier::DoStartTask(int taskIndex)
{
    PanelDisplay display(m_panel);
    return StartTaskOn(display, taskIndex, m_total);
}

bool wxPanelProgressNotifier::Update(int value, const wxString& message, bool* skip)
{
    PanelDisplay display(m_panel);
    return UpdateOn(display, m_total, value, message, skip);
}

bool wxPanelProgressNotifier::Pulse(const wxString& message, bool* skip)
{
    PanelDisplay display(m_panel);
    return PulseOn(display, message, skip);
}

bool wxPanelProgressNotifier::UpdateDetail(const wxString& detail, bool* skip)
{
    PanelDisplay display(m_panel);
    return UpdateDetailOn(display, m_total, detail, skip);
}

void wxPanelProgressNotifier::Reset()
{
    wxProgressNotifier::Reset();
    if (m_panel)
        m_panel->ResetDisplay();
}
