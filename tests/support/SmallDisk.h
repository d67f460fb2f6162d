#pragma once

// A small file system of its own for tests of a full disk: a tmpfs of the given size mounted on a
// fresh folder, unmounted again at the end. Mounting needs the rights to do so (CI runs as root);
// where it is refused, IsMounted() answers false and the test injects the failure another way.

#include "support/TestSupport.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <string>
#include <vector>

#include <sys/mount.h>

namespace quobe::test {

class SmallDisk
{
public:
    explicit SmallDisk(size_t bytes)
    {
        m_path = m_dir.File(wxT("disk"));
        wxMkdir(m_path);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        m_mounted = ::mount("tmpfs", m_path.fn_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk()
    {
        Free();
        if (m_mounted)
            ::umount2(m_path.fn_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool IsMounted() const { return m_mounted; }
    wxString File(const wxString& name) const { return m_path + wxT("/") + name; }

    // Writes a filler file until the disk takes no more.
    void Fill()
    {
        const wxString filler = File(wxT(".filler"));
        wxFFile file(filler, wxT("ab"));
        const std::vector<char> block(4096, 'f');
        while (file.IsOpened() && file.Write(block.data(), block.size()) == block.size() && file.Flush()) {
        }
        file.Close();
    }
    // Gives the filled space back.
    void Free()
    {
        const wxString filler = File(wxT(".filler"));
        if (wxFileExists(filler))
            wxRemoveFile(filler);
    }

private:
    TempDir m_dir;
    wxString m_path;
    bool m_mounted = false;
};

} // namespace quobe::test
