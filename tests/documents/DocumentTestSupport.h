#pragma once

// Typed records by hand, documents written to bytes and read back, and a real project file whose
// rich-text documents are stored through the project file storage.

#include "documents/qbRichTextScrap.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsFrame.h"
#include "framework/tsProjectManager.h"
#include "project/ProjectFileSupport.h"

#include <wx/mstream.h>
#include <wx/zstream.h>

#include <memory>
#include <string>

namespace quobe::test {

inline Bytes WrittenBytes(tsDocument& document)
{
    wxMemoryOutputStream out;
    EXPECT_TRUE(document.WriteContent(out));
    Bytes bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

inline bool ReadBytes(tsDocument& document, const Bytes& bytes)
{
    wxMemoryInputStream in(bytes.data(), bytes.size());
    return document.ReadContent(in);
}

inline Bytes Inflate(const Bytes& compressed)
{
    wxMemoryInputStream in(compressed.data(), compressed.size());
    wxZlibInputStream zlib(in, wxZLIB_ZLIB);
    Bytes out;
    char chunk[4096];
    while (zlib.Read(chunk, sizeof chunk).LastRead() > 0)
        out.append(chunk, zlib.LastRead());
    return out;
}

inline Bytes Deflate(const Bytes& plain)
{
    wxMemoryOutputStream out;
    {
        wxZlibOutputStream zlib(out, 1, wxZLIB_ZLIB);
        zlib.Write(plain.data(), plain.size());
        zlib.Close();
    }
    Bytes bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// A real project file with its root folders; documents are made by type name through templates.
class DocumentProjectTest : public ProjectFileTest
{
protected:
    DocumentProjectTest();

    std::unique_ptr<qbProject> Create(const wxString& path);
    std::unique_ptr<qbProject> Open(const wxString& path);
    // A new document of the type under the parent, stored once as the program does.
    tsDocument* Add(qbProject& project, tsDocument* parent, const wxString& type, const wxString& title);
    // The first document of the tree with that title.
    static tsDocument* Find(tsDocument* root, const wxString& title);
};

// The same with the project manager's main frame shown, in batch mode, for views opened in it; the
// frame, its views and the project go at the end.
class FrameDocumentTest : public DocumentProjectTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<tsProjectManager> m_manager;
    tsFrame* m_frame = nullptr;
    std::unique_ptr<qbProject> m_project;
};

} // namespace quobe::test
