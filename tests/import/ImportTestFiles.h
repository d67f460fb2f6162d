#pragma once

// Files the import tests write as a writer's disk would hold them.

#include <gtest/gtest.h>
#include <wx/ffile.h>

#include <string>

namespace quobe::test {

inline void WriteText(const wxString& path, const std::string& bytes)
{
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened());
    file.Write(bytes.data(), bytes.size());
}

} // namespace quobe::test
