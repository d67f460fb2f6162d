#pragma once

#include <wx/string.h>

// Who holds a project open. Kept as a small XML file beside the locked file:
// the file's path, a full stop and an extension ("lock" for projects), with
// the root element "lock" carrying the six values as attributes.
class tsLockInfo
{
public:
    void Clear();

    // Replaces the file; answers whether the document was written.
    bool Write(const wxString& fileName) const;
    // Writes the file only when there is none yet, in one step: of two programs creating the
    // same lock at the same moment exactly one succeeds, and nobody ever reads a half-written
    // lock. False when the file exists (existed is then set) or cannot be written.
    bool Create(const wxString& fileName, bool* existed = nullptr) const;
    // False, leaving the record unchanged, when the file is missing, is not
    // XML or has another root element; a missing attribute reads as empty.
    bool Read(const wxString& fileName);

    static wxString GetLockFilePath(const wxString& path, const wxString& extension);
    bool WriteLockFile(const wxString& path, const wxString& extension) const;
    bool CreateLockFile(const wxString& path, const wxString& extension, bool* existed = nullptr) const;
    // Takes a new session identifier first.
    bool WriteNewLockFile(const wxString& path, const wxString& extension);
    bool ReadLockFile(const wxString& path, const wxString& extension);
    // A folder with the lock file's name does not count.
    static bool LockFileExists(const wxString& path, const wxString& extension);
    static bool RemoveLockFile(const wxString& path, const wxString& extension);

    // A new random UUID, lower case, without braces.
    static wxString NewSessionId();

    // Whether the lock was left by a program of this user on this machine that no longer runs:
    // nobody else can hold it, so it may be taken over without asking.
    bool IsAbandoned() const;
    // Removes the lock file when it still is the abandoned one read before; a lock that another
    // program has taken meanwhile is left in place. True when the abandoned file was removed.
    static bool RemoveAbandonedLockFile(const wxString& path, const wxString& extension,
                                        const tsLockInfo& abandoned);

    const wxString& GetHostName() const { return m_hostName; }
    const wxString& GetOS() const { return m_os; }

    bool operator==(const tsLockInfo& other) const;
    bool operator!=(const tsLockInfo& other) const { return !(*this == other); }

    wxString m_sessionId;
    wxString m_userName;       // may be empty: then not written
    wxString m_systemUserName; // may be empty: then not written
    wxString m_hostName;
    wxString m_os;
    wxString m_time;
    // The id of the process that wrote the lock; 0 when the file names none.
    long m_processId = 0;
};

// Whether a process with this id runs on this machine (one we may not signal counts as running).
bool tsIsProcessRunning(long pid);

// The project classes know the same record by this name.
using tsLockRecord = tsLockInfo;
