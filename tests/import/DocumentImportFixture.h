#pragma once

// A new project on disk with its content folder, for tests that import files into it, and a folder
// beside it ("in") for the files to import.

#include "DocumentTestSupport.h"
#include "HTMLReaderFixture.h"
#include "ProducerRun.h"

#include "build/BookSections.h"
#include "foundation/PathUtils.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "support/TestSupport.h"
#include "ImportTestFiles.h"
#include "import/DocumentImport.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <memory>
#include <string>

namespace quobe::test {

class DocumentImportFixture : public DocumentProjectTest
{
protected:
    DocumentImportFixture() : m_project(Create(m_folder.File("book.quobe")))
    {
        m_content = FindContentFolder(*m_project);
        wxFileName::Mkdir(m_folder.File("in"));
    }

    wxString In(const wxString& name) { return m_folder.File("in/" + name); }

    // LibreOffice turns "in/<name>.fodt" into the Word document "in/<name>.docx"; false, with what it
    // said, when it made none.
    bool ConvertToWord(const std::string& name, std::string& said) { return ConvertTo(name, "docx", said); }
    // The same into "in/<name>.<extension>" ("docx" or "odt").
    bool ConvertTo(const std::string& name, const std::string& extension, std::string& said)
    {
        const std::string filter = extension == "docx" ? "docx:MS Word 2007 XML" : extension;
        return Produce(FindFileInPath("soffice").ToStdString(),
                       {"-env:UserInstallation=file://" + m_folder.File("profile").ToStdString(), "--headless",
                        "--norestore", "--convert-to", filter, "--outdir", "in", "in/" + name + ".fodt"},
                       m_folder.Path(), In(name + "." + extension), said);
    }

    // Half of "in/<name>.<extension>", and a file of that extension that is no package at all: each
    // refused with one reason naming it, and no section made.
    void ExpectDamagedCopiesRefused(const std::string& name, const std::string& extension)
    {
        const size_t made = m_content->GetChildren().size();
        wxFFile whole(In(name + "." + extension), "rb");
        std::string bytes(size_t(whole.Length()), '\0');
        whole.Read(&bytes[0], bytes.size());
        const std::string cut = "cut." + extension;
        const std::string plain = "plain." + extension;
        WriteText(In(cut), bytes.substr(0, bytes.size() / 2));
        WriteText(In(plain), "just some text");
        for (const std::string& damaged : {cut, plain}) {
            m_messages.clear();
            EXPECT_EQ(nullptr,
                      ImportWordDocument(In(damaged), m_content, m_data, nullptr, nullptr, false, m_messages));
            EXPECT_TRUE(m_messages.StartsWith("Sorry,")) << m_messages;
            EXPECT_TRUE(m_messages.Contains(damaged)) << m_messages;
            EXPECT_EQ(1, m_messages.Freq('\n')) << m_messages;
        }
        EXPECT_EQ(made, m_content->GetChildren().size());
    }

    ReaderTemplates m_templates;
    TempDir m_folder;
    std::unique_ptr<qbProject> m_project;
    tsDocument* m_content = nullptr;
    qbQuobeProjectData m_data;
    wxString m_messages;
};

} // namespace quobe::test
