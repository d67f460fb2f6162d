#include "framework/tsRootDocument.h"

#include "framework/DocumentSnapshots.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <memory>

using namespace quobe::test;

TEST(RootDocuments, IdentityOfEachKind)
{
    tsRootDocument root;
    EXPECT_EQ(wxT("Projects"), root.GetTitle());
    EXPECT_EQ(wxT("thumbnail-folder-document"), root.GetTypeName());
    EXPECT_EQ(wxT("toplevel"), root.GetIconName());
    EXPECT_TRUE(root.AcceptsChildren());
    EXPECT_FALSE(root.HasStoredContent());
    EXPECT_FALSE(root.IsLocked());

    tsProjectRootNode node;
    EXPECT_EQ(wxT("Projects"), node.GetTitle());
    EXPECT_EQ(wxT("root-document"), node.GetTypeName());
    EXPECT_EQ(wxT("project"), node.GetIconName());
    EXPECT_TRUE(node.IsLocked());
    EXPECT_EQ(wxT("Projects"), node.GetDisplayTitle()) << "without a project the stored title shows";

    tsDataDocument data;
    EXPECT_TRUE(data.GetTitle().empty());
    EXPECT_EQ(wxT("data-document"), data.GetTypeName());
    EXPECT_FALSE(data.AcceptsChildren());

    tsThumbnailFolderDocument folder(wxT("Pictures"));
    EXPECT_EQ(wxT("folder"), folder.GetIconName());
    EXPECT_EQ(wxT("thumbnail-folder-document"), folder.GetTypeName());
}

TEST(RootDocuments, MadeByClassName)
{
    struct Case
    {
        const wxChar* className;
        const wxChar* typeName;
    };
    for (const Case& c : {Case{wxT("tsRootDocument"), wxT("thumbnail-folder-document")},
                          Case{wxT("tsProjectRootNode"), wxT("root-document")},
                          Case{wxT("tsDataDocument"), wxT("data-document")},
                          Case{wxT("tsTextFolderDocument"), wxT("text-folder-document")}}) {
        SCOPED_TRACE(c.className);
        std::unique_ptr<tsDocument> document(wxDynamicCast(wxCreateDynamicObject(c.className), tsDocument));
        ASSERT_TRUE(document);
        EXPECT_EQ(wxString(c.typeName), document->GetTypeName());
    }
    std::unique_ptr<wxObject> view(wxCreateDynamicObject(wxT("tsRootView")));
    EXPECT_TRUE(wxDynamicCast(view.get(), tsThumbnailFolderView));
}

TEST(RootDocuments, ViewsAndHtmlBodies)
{
    tsRootDocument root;
    tsProjectRootNode node;
    tsDataDocument data(wxT("d"));
    for (tsDocument* document : {static_cast<tsDocument*>(&root), static_cast<tsDocument*>(&node)}) {
        std::unique_ptr<tsView> view(document->CreateView());
        EXPECT_TRUE(wxDynamicCast(view.get(), tsRootView));
        EXPECT_TRUE(view->ResetContent());
    }
    EXPECT_EQ(nullptr, data.CreateView());

    wxMemoryOutputStream out;
    wxTextOutputStream text(out);
    EXPECT_TRUE(root.WriteHtmlBody(text, nullptr, 0));
    EXPECT_TRUE(node.WriteHtmlBody(text, nullptr, 0));
    EXPECT_FALSE(data.WriteHtmlBody(text, nullptr, 0));
    EXPECT_EQ(0, out.GetSize());
}

TEST(RootDocuments, CopiesKeepAttributesButNoPlace)
{
    tsProjectRootNode node;
    node.SetTitle(wxT("Novel"));
    node.SetId(1);
    node.SetCreated(wxDateTime(1, wxDateTime::Feb, 2020));
    std::unique_ptr<tsProjectRootNode> nodeCopy(node.Copy());
    EXPECT_EQ(wxT("Novel"), nodeCopy->GetTitle());
    EXPECT_EQ(wxT("root-document"), nodeCopy->GetTypeName());
    EXPECT_TRUE(nodeCopy->IsLocked());
    EXPECT_EQ(node.GetCreated(), nodeCopy->GetCreated());
    EXPECT_EQ(0, nodeCopy->GetId());
    EXPECT_EQ(nullptr, nodeCopy->GetProject());

    tsDataDocument data(wxT("Lexicon data"));
    data.SetId(9);
    data.SetOwnsFile(false);
    std::unique_ptr<tsDataDocument> dataCopy(data.Copy());
    EXPECT_EQ(wxT("Lexicon data"), dataCopy->GetTitle());
    EXPECT_EQ(wxT("data-document"), dataCopy->GetTypeName());
    EXPECT_FALSE(dataCopy->OwnsFile());
    EXPECT_EQ(0, dataCopy->GetId());

    tsRootDocument root;
    std::unique_ptr<tsDocument> rootCopy(root.Clone(nullptr));
    ASSERT_TRUE(rootCopy);
    EXPECT_EQ(wxT("toplevel"), rootCopy->GetIconName());
    EXPECT_EQ(wxT("Projects"), rootCopy->GetTitle());
}

TEST(TextFolderDocument, PropertiesAndContent)
{
    tsTextFolderDocument folder(wxT("Notes"));
    EXPECT_EQ(wxT("fol"), folder.GetDataFileExtension());
    EXPECT_TRUE(folder.AcceptsChildren());
    EXPECT_TRUE(folder.HasStoredContent());
    folder.SetText(wxT("line one\nline two \u00e9"));

    wxVariantArray properties;
    folder.SaveProperties(properties);
    tsTextFolderDocument copy;
    for (size_t i = 0; i < properties.GetCount(); ++i)
        copy.LoadProperty(properties[i]);
    EXPECT_EQ(wxT("Arial"), copy.GetFaceName());
    EXPECT_EQ(10, copy.GetPointSize());
    EXPECT_EQ(static_cast<int>(wxFONTFAMILY_SWISS), copy.GetFamily());
    EXPECT_FALSE(copy.LoadProperty(wxVariant(wxT("x"), wxT("unknown"))));

    wxMemoryOutputStream out;
    ASSERT_TRUE(folder.WriteContent(out));
    const std::string expected = "line one\nline two \xc3\xa9";
    ASSERT_EQ(expected.size(), out.GetSize());
    std::string written(out.GetSize(), '\0');
    out.CopyTo(written.data(), written.size());
    EXPECT_EQ(expected, written);

    wxMemoryInputStream in(written.data(), written.size());
    ASSERT_TRUE(copy.ReadContent(in));
    EXPECT_EQ(folder.GetText(), copy.GetText());
}
