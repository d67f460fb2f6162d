#pragma once

// Real file-system failures for tests of code that must survive them: a full
// disk, a folder that cannot be written, a file-size limit. Each trap is
// undone when the object goes.

#include "foundation/SafeSave.h"
#include "support/TestSupport.h"

#include <wx/log.h>
#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

namespace quobe::test {

bool RunningAsRoot();

// A small tmpfs mounted on a fresh folder. Mounting needs root; Mounted()
// tells whether it worked, and tests that need it skip otherwise.
class SmallMount
{
public:
    explicit SmallMount(const wxString& folder, int kilobytes = 64);
    ~SmallMount();
    SmallMount(const SmallMount&) = delete;
    SmallMount& operator=(const SmallMount&) = delete;

    bool Mounted() const { return m_mounted; }
    bool MakeReadOnly();
    // Fills the free space so that the next write fails with ENOSPC.
    bool Fill();

private:
    wxString m_folder;
    bool m_mounted = false;
};

// A folder that cannot be written: the permission bits for an ordinary user,
// a read-only mount for root (whom permission bits do not stop). Put files in
// it before Lock(); with lockFiles they cannot be written either (a read-only
// mount always locks them).
class LockedFolder
{
public:
    explicit LockedFolder(const wxString& folder);
    ~LockedFolder();
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    bool Available() const { return m_available; }
    const wxString& Path() const { return m_folder; }
    bool Lock(bool lockFiles);

private:
    wxString m_folder;
    bool m_available = false;
    bool m_locked = false;
    SmallMount* m_mount = nullptr;
};

// Every write past the given size fails with EFBIG while the object lives,
// as a full disk would make it fail.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long m_oldSoft;
    unsigned long long m_oldHard;
    void (*m_oldHandler)(int);
};

// Sets an environment variable (or removes it, given nullptr) until the
// object goes.
class EnvOverride
{
public:
    EnvOverride(const wxString& name, const wxChar* value);
    ~EnvOverride();
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    wxString m_name;
    wxString m_old;
    bool m_hadValue;
};

// Collects what is logged while it lives.
class LogCapture : public wxLog
{
public:
    LogCapture();
    ~LogCapture() override;

    bool Contains(const wxString& text) const;
    const std::vector<wxString>& Messages() const { return m_messages; }

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& msg) override;

private:
    wxLog* m_previous;
    std::vector<wxString> m_messages;
};

// Answers the retry question from a script (the last answer repeats) and
// records every question asked.
class ScriptedPrompt
{
public:
    struct Question
    {
        wxString message;
        wxString caption;
    };

    explicit ScriptedPrompt(std::vector<bool> answers, std::function<void()> onAsk = {});
    ~ScriptedPrompt();
    ScriptedPrompt(const ScriptedPrompt&) = delete;
    ScriptedPrompt& operator=(const ScriptedPrompt&) = delete;

    const std::vector<Question>& Questions() const { return m_questions; }

private:
    std::vector<bool> m_answers;
    std::function<void()> m_onAsk;
    std::vector<Question> m_questions;
    quobe::RetryPrompt m_previous;
};

// The names in a folder (not recursive), sorted.
std::vector<wxString> FolderEntries(const wxString& folder);
// The permission bits of a file.
int FileMode(const wxString& path);

} // namespace quobe::test
