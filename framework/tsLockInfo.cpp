#include "framework/tsLockInfo.h"

#include "foundation/TextConversions.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

namespace {

// A lock file holds six short values. Anything much larger is not one, and
// a deeply nested document would exhaust the stack when the toolkit frees it.
const wxULongLong kMaxLockFileSize = 64 * 1024;

} // namespace

void tsLockInfo::Clear()
{
    *this = tsLockInfo();
}

bool tsLockInfo::Write(const wxString& fileName) const
{
    if (wxFileExists(fileName))
        wxRemoveFile(fileName);

    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "lock");
    root->AddAttribute("sessionid", m_sessionId);
    if (!m_userName.empty())
        root->AddAttribute("username", m_userName);
    if (!m_systemUserName.empty())
        root->AddAttribute("systemusername", m_systemUserName);
    root->AddAttribute("hostname", m_hostName);
    root->AddAttribute("os", m_os);
    root->AddAttribute("time", m_time);

    wxXmlDocument document;
    document.SetRoot(root);
    return document.Save(fileName, 1);
}

bool tsLockInfo::Read(const wxString& fileName)
{
    wxFileName file(fileName);
    if (!file.FileExists())
        return false;
    const wxULongLong size = file.GetSize();
    if (size == wxInvalidSize || size > kMaxLockFileSize)
        return false;

    wxXmlDocument document;
    {
        // A damaged lock file is the caller's to report, in its own words.
        wxLogNull noParserMessages;
        if (!document.Load(fileName, "UTF-8"))
            return false;
    }
    const wxXmlNode* root = document.GetRoot();
    if (!root || root->GetName() != "lock")
        return false;

    m_sessionId = root->GetAttribute("sessionid");
    m_userName = root->GetAttribute("username");
    m_systemUserName = root->GetAttribute("systemusername");
    m_hostName = root->GetAttribute("hostname");
    m_os = root->GetAttribute("os");
    m_time = root->GetAttribute("time");
    return true;
}

wxString tsLockInfo::GetLockFilePath(const wxString& path, const wxString& extension)
{
    return path + "." + extension;
}

bool tsLockInfo::WriteLockFile(const wxString& path, const wxString& extension) const
{
    return Write(GetLockFilePath(path, extension));
}

bool tsLockInfo::WriteNewLockFile(const wxString& path, const wxString& extension)
{
    m_sessionId = NewSessionId();
    return WriteLockFile(path, extension);
}

bool tsLockInfo::ReadLockFile(const wxString& path, const wxString& extension)
{
    return Read(GetLockFilePath(path, extension));
}

bool tsLockInfo::LockFileExists(const wxString& path, const wxString& extension)
{
    return wxFileName::FileExists(GetLockFilePath(path, extension));
}

bool tsLockInfo::RemoveLockFile(const wxString& path, const wxString& extension)
{
    const wxString lockFile = GetLockFilePath(path, extension);
    return wxFileName::FileExists(lockFile) && wxRemoveFile(lockFile);
}

wxString tsLockInfo::NewSessionId()
{
    return GenerateUUID();
}

bool tsLockInfo::operator==(const tsLockInfo& other) const
{
    return m_sessionId == other.m_sessionId && m_userName == other.m_userName &&
           m_systemUserName == other.m_systemUserName && m_hostName == other.m_hostName &&
           m_os == other.m_os && m_time == other.m_time;
}
