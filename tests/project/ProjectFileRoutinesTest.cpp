/*
 * Checks how paths are sorted into file kinds and how documents are gathered from a project tree.
 * The first test works on path strings alone, while the second builds a small tree in memory and
 * runs CollectDocuments over it with three different class filters. These runs share one document
 * list, which is therefore emptied before each further run.
 */
#include "InMemoryProject.h"

#include "documents/qbTextSectionScrap.h"
#include "framework/ProjectFileRoutines.h"

#include <gtest/gtest.h>

namespace {

TEST(FileKindTest, TheExtensionDecidesInAnyCase)
{
    // Only the last extension counts: "x.quobe.bak" ends in .bak and so is no project.
    const struct
    {
        const char* path;
        int kind;
    } cases[] = {
        {"A.QUOBE", qbFILE_KIND_PROJECT},
        {"/b/a.quobescript", qbFILE_KIND_PROJECT},
        {"notes.sparch", qbFILE_KIND_SPEECH_ARCHIVE},
        {"README", qbFILE_KIND_OTHER},
        {"a.docx", qbFILE_KIND_OTHER},
        {"x.quobe.bak", qbFILE_KIND_OTHER},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.kind, GetFileKind(c.path)) << c.path;
}

using CollectDocumentsTest = quobe::test::InMemoryProjectTest;

TEST_F(CollectDocumentsTest, DocumentsAreCollectedInTreeOrderByExactClass)
{
    m_project.EnsureRootFolders();
    tsDocument* content = m_project.GetContentFolder();
    tsDocument* part = Add<tsThumbnailFolderDocument>(content, "Part");
    Add<qbTextSectionScrap>(part, "One");
    Add<qbTextSectionScrap>(content, "Two");

    tsDocumentList documents;
    wxArrayString titles;
    // An empty filter takes every class, and a parent comes before its children: Content, Part,
    // One, then Two.
    EXPECT_TRUE(CollectDocuments(content, wxArrayString(), documents, titles));
    EXPECT_EQ((std::vector<wxString>{"Content", "Part", "One", "Two"}),
              std::vector<wxString>(titles.begin(), titles.end()));

    documents.clear();
    titles.clear();
    wxArrayString sections;
    sections.Add("qbTextSectionScrap");
    EXPECT_TRUE(CollectDocuments(content, sections, documents, titles));
    EXPECT_EQ((std::vector<wxString>{"One", "Two"}), std::vector<wxString>(titles.begin(), titles.end()));

    wxArrayString unknown;
    unknown.Add("qbNoSuchDocument");
    documents.clear();
    // A filter naming no known class fails the call and leaves the list empty.
    EXPECT_FALSE(CollectDocuments(content, unknown, documents, titles));
    EXPECT_TRUE(documents.empty());
}

} // namespace
