#include "DocumentTestSupport.h"

#include "documents/qbFixedLayoutDocument.h"
#include "documents/qbRichTextScrapView.h"
#include "documents/qbTextSectionScrapView.h"

namespace quobe::test {

namespace {

tsDocument* FindIn(tsDocument* document, const wxString& title)
{
    if (document->GetTitle() == title)
        return document;
    for (tsDocument* child : document->GetChildren()) {
        if (tsDocument* found = FindIn(child, title))
            return found;
    }
    return nullptr;
}

} // namespace

DocumentProjectTest::DocumentProjectTest()
{
    m_template.AddDocumentTemplate(new qbRichTextScrapTemplate);
    m_template.AddDocumentTemplate(new qbTextSectionScrapTemplate(CLASSINFO(qbTextSectionScrapView)));
    m_template.AddDocumentTemplate(new qbFixedLayoutDocumentTemplate);
}

std::unique_ptr<qbProject> DocumentProjectTest::Create(const wxString& path)
{
    std::unique_ptr<qbProject> project = MakeProject();
    EXPECT_TRUE(project->GetStorage()->CreateProjectFile(nullptr, project.get(), path, 0));
    project->SetFilename(path);
    project->SetTitle("A Book");
    project->EnsureRootFolders();
    return project;
}

std::unique_ptr<qbProject> DocumentProjectTest::Open(const wxString& path)
{
    int result = 0;
    std::unique_ptr<qbProject> project = ProjectFileTest::Open(path, result);
    EXPECT_NE(nullptr, project) << result;
    return project;
}

tsDocument* DocumentProjectTest::Add(qbProject& project, tsDocument* parent, const wxString& type,
                                     const wxString& title)
{
    tsDocument* document = project.CreateDocumentOfType(type);
    EXPECT_NE(nullptr, document);
    if (!document)
        return nullptr;
    document->SetTitle(title);
    document->SetProject(&project);
    parent->AddChild(document, nullptr);
    EXPECT_TRUE(project.GetStorage()->InitialiseNewDocument(nullptr, &project, document, 0, nullptr));
    return document;
}

tsDocument* DocumentProjectTest::Find(tsDocument* root, const wxString& title)
{
    return root ? FindIn(root, title) : nullptr;
}

} // namespace quobe::test
