#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <vector>

namespace quobe::test {

// The shown modal dialog of that class, or null.
template <typename T> T* FindModalDialog()
{
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<T*>(window);
        if (dialog && dialog->IsModal())
            return dialog;
    }
    return nullptr;
}

// Presses a button of a dialog as a click would, after the current event has been handled, so that a
// modal loop the click opens does not run inside the driver.
//
// The toolkit runs such calls when it is idle, and a timer can fire first on a busy machine: the
// driver takes no next step while a click is still waiting to start, so that the step never looks
// at the dialog before the click has acted. A click that opens a modal dialog has started, and the
// steps that answer that dialog run.
inline int& ClicksWaitingToStart()
{
    static int waiting = 0;
    return waiting;
}

// Counts one click as waiting until it starts, or until the toolkit drops it with its window.
class WaitingClick
{
public:
    WaitingClick() { ++ClicksWaitingToStart(); }
    ~WaitingClick() { Started(); }
    WaitingClick(const WaitingClick&) = delete;
    WaitingClick& operator=(const WaitingClick&) = delete;
    void Started()
    {
        if (m_waiting)
            --ClicksWaitingToStart();
        m_waiting = false;
    }

private:
    bool m_waiting = true;
};

inline void ClickLater(wxWindow* dialog, int id)
{
    auto waiting = std::make_shared<WaitingClick>();
    dialog->CallAfter([dialog, id, waiting] {
        waiting->Started();
        wxWindow* button = dialog->FindWindow(id);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        (button ? button : dialog)->GetEventHandler()->ProcessEvent(event);
    });
}

// Runs steps one after the other while modal dialogs are shown; a step answers false to be tried again
// later (its dialog is not up yet). When time runs out every modal dialog is cancelled, so a fault cannot
// hang the tests.
class ModalDriver : public wxTimer
{
public:
    using Step = std::function<bool()>;

    explicit ModalDriver(std::vector<Step> steps, int timeoutMs = 5000)
        : m_steps(std::move(steps)), m_ticksLeft(timeoutMs / 20)
    {
        Start(20);
    }
    ~ModalDriver() override { Stop(); }

    bool Finished() const { return m_next == m_steps.size(); }

    void Notify() override
    {
        if (Finished()) {
            Stop();
            return;
        }
        if (--m_ticksLeft <= 0) {
            Stop();
            while (auto* dialog = FindModalDialog<wxDialog>())
                dialog->EndModal(wxID_CANCEL);
            return;
        }
        if (ClicksWaitingToStart() > 0)
            return;
        if (m_steps[m_next]())
            ++m_next;
    }

private:
    std::vector<Step> m_steps;
    size_t m_next = 0;
    int m_ticksLeft;
};

// The modal dialog shown now, whatever it is: the toolkit's native colour and file dialogs are not
// among the top-level windows, but every modal dialog passes this hook as it opens.
class ModalDialogWatch : public wxModalDialogHook
{
public:
    ModalDialogWatch() { Register(); }
    ~ModalDialogWatch() override { Unregister(); }
    template <typename T> T* Get() const { return dynamic_cast<T*>(m_dialog); }

protected:
    int Enter(wxDialog* dialog) override
    {
        m_dialog = dialog;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { m_dialog = nullptr; }

private:
    wxDialog* m_dialog = nullptr;
};

} // namespace quobe::test
