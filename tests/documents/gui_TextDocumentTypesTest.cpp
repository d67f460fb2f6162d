/*
 * Checks that registering the text document kinds is refused while there is no project type,
 * succeeds once there is one, and adds nothing when it is repeated. It then makes a document
 * through each registered template and compares its class and type name.
 */
#include "documents/TextDocumentTypes.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectTemplate.h"
#include "project/ProjectDocumentTypes.h"

#include <gtest/gtest.h>

#include <memory>

// The project type must know the text kinds, or a project's sections are skipped when it loads.
TEST(TextDocumentTypes, RegisterBothKindsOnceInTheProjectType)
{
    tsProjectManager manager;
    manager.SetBatchMode(true);
    EXPECT_FALSE(RegisterTextDocumentTypes(&manager)); // no project type yet
    EXPECT_FALSE(RegisterTextDocumentTypes(nullptr));

    ASSERT_TRUE(RegisterProjectDocumentTypes(&manager));
    ASSERT_TRUE(RegisterTextDocumentTypes(&manager));
    tsProjectTemplate* project = manager.FindProjectTemplateByName(wxT("quobe-project"));
    ASSERT_NE(nullptr, project);
    const size_t count = project->GetDocumentTemplates().GetCount();
    // A repeated call still reports success, while the template count taken before it shows that
    // no duplicate was added.
    EXPECT_TRUE(RegisterTextDocumentTypes(&manager));
    EXPECT_EQ(count, project->GetDocumentTemplates().GetCount());

    struct Kind
    {
        const wxChar* typeName;
        wxClassInfo* documentClass;
    };
    for (const Kind& kind : {Kind{wxT("text-document"), wxCLASSINFO(qbRichTextScrap)},
                             Kind{wxT("text-section-document"), wxCLASSINFO(qbTextSectionScrap)}}) {
        tsDocumentTemplate* docTemplate = project->FindDocumentTemplateByType(kind.typeName);
        ASSERT_NE(nullptr, docTemplate) << kind.typeName;
        // CreateDocument hands back a raw pointer that nothing else here takes over, so the
        // unique_ptr deletes the document at the end of each round.
        std::unique_ptr<tsDocument> document(docTemplate->CreateDocument());
        ASSERT_NE(nullptr, document) << kind.typeName;
        EXPECT_TRUE(document->IsKindOf(kind.documentClass)) << kind.typeName;
        EXPECT_EQ(wxString(kind.typeName), document->GetTypeName());
    }
}
