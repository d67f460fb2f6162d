/*
 * Checks plain folders, which consist of a title and children, and text folders, which also carry
 * a text. A tree snapshot puts many documents in one stream, so a text folder announces its length
 * in a "content-length" property; ReadContent uses it to stop in time, and reads to the end of the
 * stream when there was none. The property therefore has to be loaded before the content.
 * FolderKindsProject makes the documents while a snapshot is read, and DeleteTree frees the trees,
 * which belong to no project.
 */
#include "framework/DocumentSnapshots.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsProject.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <memory>

using namespace quobe::test;

namespace {

// Renders the body or the heading of a document into memory and returns it as a string. Unix line
// ends are fixed so that the expected texts hold on every platform.
wxString Html(tsDocument& document, bool body)
{
    wxMemoryOutputStream out;
    {
        // The inner block destroys the text stream, which flushes it, before the buffer is read.
        wxTextOutputStream text(out, wxEOL_UNIX);
        EXPECT_TRUE(body ? document.WriteHtmlBody(text, nullptr, 0) : document.WriteHtmlHeading(text));
    }
    const wxStreamBuffer* buffer = out.GetOutputStreamBuffer();
    // The buffer has no terminating zero, so the length must be passed along.
    return wxString::FromUTF8(static_cast<const char*>(buffer->GetBufferStart()), out.GetSize());
}

// Frees a tree from the leaves up. Each child is detached before it is deleted, so its parent is
// not left with a pointer to it. Null is accepted.
void DeleteTree(tsDocument* document)
{
    if (!document)
        return;
    // Copied, since RemoveChild alters the document's own list during the loop.
    const tsDocumentList children = document->GetChildren();
    for (tsDocument* child : children) {
        document->RemoveChild(child);
        DeleteTree(child);
    }
    delete document;
}

} // namespace

TEST(FolderDocument, MadeByClassName)
{
    // The object is created from its class name alone through wxWidgets' class table; an unknown
    // name or another type ends up as null and stops the test at the check below.
    std::unique_ptr<tsDocument> folder(
        wxDynamicCast(wxCreateDynamicObject(wxT("tsFolderDocument")), tsDocument));
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->GetTitle().empty());
    EXPECT_EQ(wxT("folder-document"), folder->GetTypeName());
    EXPECT_EQ(wxT("folder"), folder->GetIconName());
    EXPECT_TRUE(folder->AcceptsChildren());
    EXPECT_EQ(2, folder->GetChildDropMode());
    EXPECT_FALSE(folder->HasStoredContent());
}

TEST(FolderDocument, HtmlIsTheTitleAsALevelTwoHeading)
{
    // A tab becomes eight hard spaces, markup characters are escaped, one line break becomes <BR>
    // and a blank line becomes <P>, each followed by a real line break. An empty title still gives
    // the pair of tags.
    const struct
    {
        const wxChar* title;
        const wxChar* html;
    } cases[] = {
        {wxT("Chapters"), wxT("<H2>Chapters</H2>\n")},
        {wxT("A\tB"), wxT("<H2>A&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;B</H2>\n")},
        {wxT("Fish & <Chips>"), wxT("<H2>Fish &amp; &lt;Chips&gt;</H2>\n")},
        {wxT("one\ntwo\n\nthree"), wxT("<H2>one<BR>\ntwo<P>\nthree</H2>\n")},
        {wxT(""), wxT("<H2></H2>\n")},
    };
    for (const auto& c : cases) {
        tsFolderDocument folder(c.title);
        EXPECT_EQ(wxString(c.html), Html(folder, false)) << c.title;
        // The body of a plain folder is the same text as its heading.
        EXPECT_EQ(wxString(c.html), Html(folder, true)) << c.title;
    }
}

TEST(FolderDocument, SavingOnlyClearsTheModifiedState)
{
    // A project without storage or file is enough, as a folder has no stored content to write.
    tsProject project;
    tsFolderDocument folder(wxT("F"));
    folder.SetProject(&project);
    folder.SetModified(true);
    EXPECT_TRUE(folder.Save(tsSAVE_NO_PROMPT));
    EXPECT_FALSE(folder.IsModified());
    folder.SetProject(nullptr);
}

// Makes the folder kinds by type name while a tree snapshot is read back.
class FolderKindsProject : public tsProject
{
public:
    // Covers just the two kinds that the trees below are built from; another type name gives null.
    // The caller receives a new object and has to free it, here by DeleteTree.
    tsDocument* CreateDocumentOfType(const wxString& typeName) override
    {
        if (typeName == wxT("text-folder-document"))
            return new tsTextFolderDocument;
        if (typeName == wxT("folder-document"))
            return new tsFolderDocument;
        return nullptr;
    }
};

// Provides the project that makes documents during loading, and a folder for the snapshot files.
class TextFolderSnapshotTest : public ::testing::Test
{
protected:
    FolderKindsProject m_kinds;

    static tsTextFolderDocument* MakeText(const wxString& title, int id, const wxString& text)
    {
        auto* folder = new tsTextFolderDocument(title);
        folder->SetId(id);
        folder->SetText(text);
        folder->SetLoaded(true);
        return folder;
    }

    TempDir m_dir;
};

// A text folder's content runs to the end of its stream; in a tree snapshot the documents after
// it must still come back.
TEST_F(TextFolderSnapshotTest, TextFoldersInTheMiddleOfATreeComeBackWhole)
{
    // The third text has 17 characters but 21 bytes in UTF-8, so a length counted in characters
    // would stop 4 bytes early and shift everything behind it. The empty text tests a length of 0,
    // which must not be taken for a missing one.
    const wxString texts[] = {wxT("first\nsecond"), wxString(), wxT("caf\u00e9 \u2014 \u00fcber\n\n\tend"),
                              wxString(wxT('x'), 10000)};
    for (const wxString& text : texts) {
        auto* root = new tsFolderDocument(wxT("Root"));
        root->SetId(1);
        // The text under test has a child and two siblings behind it. If reading took too much or
        // too little, they would be lost or garbled.
        tsTextFolderDocument* middle = MakeText(wxT("Middle"), 2, text);
        tsTextFolderDocument* inner = MakeText(wxT("Inner"), 3, wxT("inner text"));
        auto* after = new tsFolderDocument(wxT("After"));
        after->SetId(4);
        tsTextFolderDocument* last = MakeText(wxT("Last"), 5, wxT("last text"));
        root->AddChild(middle, nullptr);
        middle->AddChild(inner, nullptr);
        root->AddChild(after, nullptr);
        root->AddChild(last, nullptr);

        // Every round writes to the same path, so each snapshot must fully replace the one before,
        // including the short one that follows a longer one.
        const wxString path = m_dir.File(wxT("tree.snapshot"));
        ASSERT_TRUE(SaveDocumentTree(nullptr, root, path));
        tsDocument* loaded = LoadDocumentTree(&m_kinds, path);
        ASSERT_TRUE(loaded);
        ASSERT_EQ(3u, loaded->GetChildren().size());
        // The children come back in the order they were added: Middle, After, Last.
        auto* middleBack = wxDynamicCast(loaded->GetChildren()[0], tsTextFolderDocument);
        ASSERT_TRUE(middleBack);
        EXPECT_EQ(text, middleBack->GetText());
        ASSERT_EQ(1u, middleBack->GetChildren().size());
        EXPECT_EQ(wxT("inner text"),
                  wxDynamicCast(middleBack->GetChildren()[0], tsTextFolderDocument)->GetText());
        EXPECT_EQ(wxT("After"), loaded->GetChildren()[1]->GetTitle());
        auto* lastBack = wxDynamicCast(loaded->GetChildren()[2], tsTextFolderDocument);
        ASSERT_TRUE(lastBack);
        EXPECT_EQ(wxT("last text"), lastBack->GetText());
        // Both trees are freed by hand because neither was put into a project.
        DeleteTree(loaded);
        DeleteTree(root);
    }
}

TEST_F(TextFolderSnapshotTest, OnlySnapshotsAnnounceTheLengthAndStoredContentIsTheTextAlone)
{
    tsTextFolderDocument folder(wxT("T"));
    folder.SetText(wxT("abc\u00e9"));
    folder.SetLoaded(true);
    wxVariantArray properties;
    folder.SaveProperties(properties);
    // The length must not turn up among the ordinary properties; it belongs to snapshots only.
    for (size_t i = 0; i < properties.GetCount(); ++i)
        EXPECT_NE(wxT("content-length"), properties[i].GetName());

    wxMemoryOutputStream out;
    EXPECT_TRUE(folder.WriteContent(out));
    // Three ASCII letters take one byte each and the accented one takes two, which makes 5.
    EXPECT_EQ(5u, out.GetSize()) << "UTF-8 bytes with no count or end";

    // Stored content (no announcement) is read to the end of the stream.
    const char stored[] = "all of\nthis";
    // The size minus one leaves out the terminating zero, which would otherwise become part of the
    // text.
    wxMemoryInputStream in(stored, sizeof stored - 1);
    tsTextFolderDocument reader;
    EXPECT_TRUE(reader.ReadContent(in));
    EXPECT_EQ(wxT("all of\nthis"), reader.GetText());
}

TEST_F(TextFolderSnapshotTest, AnnouncedLengthBeyondTheDataFails)
{
    const char bytes[] = "short";
    // The data has 5 bytes. 6 is the smallest length that is too long, and 0x7FFFFFFF is one that
    // should not be allocated before the data is checked.
    const long announced[] = {6, 0x7FFFFFFF};
    for (long length : announced) {
        tsTextFolderDocument folder;
        folder.SetText(wxT("kept"));
        ASSERT_TRUE(folder.LoadProperty(wxVariant(length, wxT("content-length"))));
        wxMemoryInputStream in(bytes, sizeof bytes - 1);
        EXPECT_FALSE(folder.ReadContent(in)) << length;
        // A failed read keeps the earlier text and does not put a partial one in its place.
        EXPECT_EQ(wxT("kept"), folder.GetText());
    }
    tsTextFolderDocument exact;
    // Of the 5 bytes only 3 are announced. The other two stay in the stream, where a snapshot
    // would have its next document.
    exact.LoadProperty(wxVariant(3L, wxT("content-length")));
    wxMemoryInputStream in(bytes, sizeof bytes - 1);
    EXPECT_TRUE(exact.ReadContent(in));
    EXPECT_EQ(wxT("sho"), exact.GetText());
    EXPECT_EQ(3, in.TellI()) << "reading stops at the announced end";
}
