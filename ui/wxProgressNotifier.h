#pragma once

// Progress of long operations reported through one abstract reporter. An
// operation is divided into named tasks, each with its own number of steps;
// every task occupies a fixed share of one overall gauge, fixed when the
// display starts. Each report answers false once the user has cancelled.
// Operations take a wxProgressNotifier* and report nothing when it is null.

#include <wx/event.h>
#include <wx/longlong.h>
#include <wx/progdlg.h>
#include <wx/weakref.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxProgressDialog;
class wxProgressPanel;
class wxWindow;

enum
{
    wxPN_CAN_ABORT = 0x01,
    wxPN_CAN_SKIP = 0x02,
    wxPN_ELAPSED_TIME = 0x04,
    wxPN_ESTIMATED_TIME = 0x08,
    wxPN_REMAINING_TIME = 0x10
};

// The toolkit's progress styles for a combination of the flags above.
int ProgressStyleFromNotifierFlags(int flags);

class wxProgressNotifierTask : public wxObject
{
public:
    wxProgressNotifierTask(const wxString& name = wxEmptyString, int range = -1,
                           const wxString& message = wxEmptyString);
    wxProgressNotifierTask(const wxProgressNotifierTask& task);
    wxProgressNotifierTask& operator=(const wxProgressNotifierTask& task);

    void Init();

    const wxString& GetName() const { return m_name; }
    // Shown while the task runs; empty shows the name.
    const wxString& GetMessage() const { return m_message; }
    void SetMessage(const wxString& message) { m_message = message; }
    int GetRange() const { return m_range; }
    void SetRange(int range) { m_range = range; }
    int GetShare() const { return m_share; }
    void SetShare(int share) { m_share = share; }

    // Step v of this task in units of its share of the gauge. A task shows
    // complete only at its last step.
    int GetScaledValue(int value) const;

private:
    wxString m_name;
    wxString m_message;
    int m_range = -1;
    int m_share = -1;

    wxDECLARE_CLASS(wxProgressNotifierTask);
};

class wxProgressNotifier : public wxEvtHandler
{
public:
    wxProgressNotifier() = default;
    wxProgressNotifier(const wxString& message, const wxString& title, int flags, wxWindow* parent);
    ~wxProgressNotifier() override;

    wxProgressNotifier(const wxProgressNotifier&) = delete;
    wxProgressNotifier& operator=(const wxProgressNotifier&) = delete;

    // The task of that name, made (range and share -1) when there is none yet.
    wxProgressNotifierTask* AddTask(const wxString& name);
    // Appends a copy; answers its index.
    int AddTask(const wxProgressNotifierTask& task);
    wxProgressNotifierTask* FindTask(const wxString& name) const;

    // The sum of the ranges above 0.
    int GetTotalRange() const;
    // Task i at step v plus the full scaled values of the tasks before it.
    int GetOverallValue(int taskIndex, int value) const;

    virtual bool NextTask();
    // With the default parent, or the application's top window when none is set.
    virtual bool Start(int taskIndex = 0);
    virtual bool Start(wxWindow* parent, int taskIndex);
    virtual bool DoStart(wxWindow* parent, int taskIndex) = 0;
    virtual bool End() = 0;
    virtual bool StartTask(const wxString& name);
    // Only the listed object itself, not a copy of it.
    virtual bool StartTask(wxProgressNotifierTask* task);
    virtual bool StartTask(int taskIndex);
    virtual bool DoStartTask(int taskIndex) = 0;
    virtual bool Update(int value, const wxString& message, bool* skip) = 0;
    virtual bool Pulse(const wxString& message, bool* skip) = 0;
    // A sub-step of the current task, shown after its message; the gauge stays.
    virtual bool UpdateDetail(const wxString& detail, bool* skip) = 0;
    // Forgets the tasks, the flags and the default parent; the display stays.
    virtual void Reset();

    // What the reports need of a display; the dialog and the panel each have one.
    class Display
    {
    public:
        virtual ~Display() = default;
        virtual bool Exists() const = 0;
        virtual void Focus() = 0;
        virtual bool Update(int value, const wxString& text, bool* skip) = 0;
        virtual bool Pulse(const wxString& text, bool* skip) = 0;
    };

    const std::vector<std::unique_ptr<wxProgressNotifierTask>>& GetTasks() const { return m_tasks; }
    size_t GetTaskCount() const { return m_tasks.size(); }
    wxProgressNotifierTask* GetTask(int index) const;
    int GetCurrentTaskIndex() const { return m_currentTaskIndex; }
    int GetCurrentTaskValue() const { return m_currentTaskValue; }
    const wxString& GetCurrentMessage() const { return m_currentMessage; }
    int GetFlags() const { return m_flags; }
    const wxString& GetTitle() const { return m_title; }
    const wxString& GetMessage() const { return m_message; }
    wxWindow* GetDefaultParent() const { return m_defaultParent; }
    void SetDefaultParent(wxWindow* parent) { m_defaultParent = parent; }
    bool IsStarted() const { return m_started; }
    // Updates that come sooner than this after the last one shown are taken without drawing or
    // yielding (and so without seeing a cancel until the next one shown); a task's start and its
    // last step are always shown. 0, the default, shows every update.
    void SetMinimumInterval(int milliseconds) { m_minimumInterval = milliseconds; }

protected:
    // Fixes every task's share at its current range.
    void FixShares();
    // The reports, shared by both displays; total is the display's maximum.
    bool StartTaskOn(Display& display, int taskIndex, int total);
    bool UpdateOn(Display& display, int total, int value, const wxString& message, bool* skip);
    bool PulseOn(Display& display, const wxString& message, bool* skip);
    bool UpdateDetailOn(Display& display, int total, const wxString& detail, bool* skip);

    std::vector<std::unique_ptr<wxProgressNotifierTask>> m_tasks;
    int m_currentTaskIndex = 0;
    int m_currentTaskValue = 0;
    wxString m_currentMessage;
    int m_flags = 0;
    wxString m_title;
    wxString m_message;
    wxWindow* m_defaultParent = nullptr;
    bool m_started = false;

private:
    // Whether an update of the current task to the value can go without being shown.
    bool TooSoonToShow(int value) const;
    void Shown();

    int m_minimumInterval = 0;
    // When an update was last shown; -1 before the first.
    wxLongLong m_lastShown = -1;

    wxDECLARE_ABSTRACT_CLASS(wxProgressNotifier);
};

// Reports into the toolkit's progress dialog, made at the first start.
class wxStandardProgressNotifier : public wxProgressNotifier
{
public:
    // A message shorter than 80 characters is padded with spaces to 80, which
    // keeps the dialog wide enough for the task texts that follow.
    wxStandardProgressNotifier(const wxString& message, const wxString& title, int flags, wxWindow* parent);
    ~wxStandardProgressNotifier() override;

    bool DoStart(wxWindow* parent, int taskIndex) override;
    bool End() override;
    bool DoStartTask(int taskIndex) override;
    bool Update(int value, const wxString& message, bool* skip) override;
    bool Pulse(const wxString& message, bool* skip) override;
    bool UpdateDetail(const wxString& detail, bool* skip) override;

    wxProgressDialog* GetDialog() const { return m_dialog; }
    int GetTotal() const { return m_total; }

private:
    // Follows the dialog's life: a dialog that went with its parent window is gone, not dangling.
    wxWeakRef<wxProgressDialog> m_dialog;
    int m_total = 0;

    wxDECLARE_CLASS(wxStandardProgressNotifier);
};

// Reports into a progress panel that belongs to another window.
class wxPanelProgressNotifier : public wxProgressNotifier
{
public:
    wxPanelProgressNotifier() = default;
    wxPanelProgressNotifier(wxProgressPanel* panel, const wxString& message, const wxString& title, int flags,
                            wxWindow* parent);

    bool DoStart(wxWindow* parent, int taskIndex) override;
    bool End() override;
    bool DoStartTask(int taskIndex) override;
    bool Update(int value, const wxString& message, bool* skip) override;
    bool Pulse(const wxString& message, bool* skip) override;
    bool UpdateDetail(const wxString& detail, bool* skip) override;
    void Reset() override;

    wxProgressPanel* GetPanel() const { return m_panel; }
    void SetPanel(wxProgressPanel* panel) { m_panel = panel; }
    int GetTotal() const { return m_total; }

private:
    wxProgressPanel* m_panel = nullptr;
    int m_total = 0;

    wxDECLARE_CLASS(wxPanelProgressNotifier);
};
