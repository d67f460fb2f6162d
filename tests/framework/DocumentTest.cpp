/*
 * Exercises the base behaviour of tsDocument through a small concrete subclass: tree links,
 * titles, flags, tags, metadata records, attribute copying, file import and HTML export. The
 * documents here run without a project, so several tests pin down what an operation answers when
 * there is none. Metadata tests pass through two helpers, one turning a document's saved
 * properties into bytes and the other feeding bytes back record by record. Tree tests mix stack
 * and heap documents, so who deletes a child matters: destroying a parent only unlinks its
 * children, and heap children must be deleted explicitly.
 */
#include "framework/tsDocument.h"

#include "foundation/RecordBytes.h"
#include "foundation/wxVariantStream.h"
#include "framework/FrameworkFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/mstream.h>

using namespace quobe::test;

namespace {

// The smallest document that can be instantiated, with switches that let a test choose tag
// support, make cloning fail and count unload calls.
class TestDocument : public tsDocument
{
public:
    explicit TestDocument(const wxString& title = wxString(), bool tags = false)
        : tsDocument(title), m_supportsTags(tags)
    {
    }

    // Writes one fixed line, so the export test can tell the body apart from the header and footer
    // wrapped around it.
    bool WriteHtmlBody(wxTextOutputStream& stream, wxObject*, int) override
    {
        stream << wxT("<p>body</p>\n");
        return true;
    }
    // The title is left empty because CopyAttributes fills it in, while tag support has to go
    // through the constructor as it is a field of this subclass. The copy starts with a zero
    // unload count and does not inherit the refusal switch. The caller owns the result, which is
    // null when cloning is refused.
    tsDocument* Clone(tsProject*) override
    {
        if (m_refuseClone)
            return nullptr;
        auto* copy = new TestDocument(wxString(), m_supportsTags);
        copy->CopyAttributes(*this);
        return copy;
    }
    bool SupportsTags() const override { return m_supportsTags; }
    // Only counts the call and reports success; it does not touch the loaded state, so a test has
    // to set that itself.
    bool UnloadContent() override
    {
        ++m_unloads;
        return true;
    }

    bool m_supportsTags;
    bool m_refuseClone = false;
    int m_unloads = 0;
};

// Joins the child titles with commas in list order, so one string comparison checks both
// membership and order: children a, b and c give "a,b,c".
wxString Titles(const tsDocument& parent)
{
    wxString titles;
    for (const tsDocument* child : parent.GetChildren())
        titles += (titles.empty() ? wxT("") : wxT(",")) + child->GetTitle();
    return titles;
}

// Produces the complete compact form of a document's metadata: its properties in the order
// SaveProperties lists them, then the end record that tells a reader to stop.
Bytes WriteMetadata(tsDocument& document)
{
    wxVariantArray properties;
    EXPECT_TRUE(document.SaveProperties(properties));
    return Written([&](wxOutputStream&, wxDataOutputStream& data) {
        for (size_t i = 0; i < properties.GetCount(); ++i)
            EXPECT_TRUE(WriteCompactVariantRecord(properties[i], data));
        WriteCompactVariantRecordEnd(data);
    });
}

// Applies every record as the project index reader does; answers whether it ended cleanly.
bool ReadMetadata(const Bytes& bytes, tsDocument& document, wxArrayString* unknown = nullptr)
{
    // The stream reads straight from the caller's buffer without copying it, so bytes has to stay
    // alive and unchanged until the loop is done.
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxDataInputStream data(stream);
    wxVariant record;
    bool valid = true;
    // The loop stops both at the end record and at a damaged one; only the valid flag tells the
    // two apart. Records applied before the damage stay applied.
    while (ReadCompactRecordChecked(record, data, true, valid)) {
        // A refused record does not stop the read. Its name is collected if the caller asked for
        // it, and the next record is tried.
        if (!document.LoadProperty(record) && unknown)
            unknown->Add(record.GetName());
    }
    return valid;
}

// Kept as a string of its own and joined with +, because a hex escape inside a literal would
// swallow following hex digits: "\x1DB" is one character, not the separator followed by B.
const wxString kSeparator(wxUniChar(0x1D));

} // namespace

TEST(DocumentDefaults, NewDocumentState)
{
    // The separator sits inside the title to show that the constructor already strips it, leaving
    // "AB".
    TestDocument document(wxT("A") + kSeparator + wxT("B"));
    EXPECT_EQ(wxT("AB"), document.GetTitle());
    EXPECT_FALSE(document.IsModified());
    EXPECT_FALSE(document.IsLoaded());
    EXPECT_TRUE(document.OwnsFile());
    EXPECT_TRUE(document.HasOwnView());
    EXPECT_FALSE(document.GetCreated().IsValid());
    EXPECT_EQ(0, document.GetId());
    EXPECT_EQ(wxRect(-1, -1, -1, -1), document.GetUndockedRect());
    EXPECT_EQ(tsUNDOCKED_UNKNOWN, document.GetUndockedWindowState());
    EXPECT_EQ(3, document.GetSavePromptMode());
    EXPECT_TRUE(document.WantsSavePrompt());
    EXPECT_TRUE(document.UsesUniqueTab());
    EXPECT_FALSE(document.IsKeptOutOfTabs());
    EXPECT_EQ(0, document.GetChildDropMode());
    EXPECT_TRUE(document.GetDocumentTemplate() == nullptr);
}

TEST(DocumentTree, AddInsertRemoveAndSiblings)
{
    TestDocument root(wxT("root"));
    auto* a = new TestDocument(wxT("a"));
    auto* c = new TestDocument(wxT("c"));
    auto* b = new TestDocument(wxT("b"));
    root.AddChild(a, nullptr);
    root.AddChild(c, nullptr);
    // The second argument is the sibling to insert before, and null appends. With a and c present,
    // inserting b before c gives a, b, c.
    root.AddChild(b, c);
    EXPECT_EQ(wxT("a,b,c"), Titles(root));
    EXPECT_EQ(&root, b->GetParent());
    EXPECT_EQ(a, b->GetPreviousSibling());
    EXPECT_EQ(c, b->GetNextSibling());
    EXPECT_EQ(nullptr, a->GetPreviousSibling());
    EXPECT_EQ(nullptr, c->GetNextSibling());
    EXPECT_EQ(nullptr, root.GetNextSibling());

    // Removal hands the child back to the test, which must delete it. A second removal answers
    // false because there is no parent left to leave.
    EXPECT_TRUE(b->RemoveFromParent());
    EXPECT_EQ(nullptr, b->GetParent());
    EXPECT_FALSE(b->RemoveFromParent());
    EXPECT_EQ(wxT("a,c"), Titles(root));
    delete b;

    // A destroyed child leaves its parent's list.
    delete a;
    EXPECT_EQ(wxT("c"), Titles(root));
    // Deletes c as well as unlinking it, so the pointer must not be used afterwards.
    EXPECT_TRUE(c->DeleteDocument(0));
    EXPECT_TRUE(root.GetChildren().empty());
}

TEST(DocumentTree, DestroyedParentLeavesNoDanglingParentPointer)
{
    auto* parent = new TestDocument(wxT("p"));
    // The child lives on the stack, so this test also relies on the parent's destructor not
    // deleting its children; it may only clear their parent pointers.
    TestDocument child(wxT("c"));
    parent->AddChild(&child, nullptr);
    // Removing and adding again checks that the link made the second time is the one cleared when
    // the parent goes.
    parent->RemoveChild(&child);
    parent->AddChild(&child, nullptr);
    delete parent;
    EXPECT_EQ(nullptr, child.GetParent());
}

TEST(DocumentTree, DeleteDocumentDeletesTheSubtree)
{
    TestDocument root(wxT("root"));
    auto* folder = new TestDocument(wxT("folder"));
    root.AddChild(folder, nullptr);
    folder->AddChild(new TestDocument(wxT("x")), nullptr);
    folder->AddChild(new TestDocument(wxT("y")), nullptr);
    // Index 1 is y, so z sits three levels below root and the deletion has to recurse rather than
    // handle direct children only.
    folder->GetChildren()[1]->AddChild(new TestDocument(wxT("z")), nullptr);
    EXPECT_TRUE(folder->DeleteDocument(tsDELETE_MARK_STORAGE));
    EXPECT_TRUE(root.GetChildren().empty());
}

TEST(DocumentTree, AncestryAndViewableAncestor)
{
    TestDocument root(wxT("root"));
    auto* folder = new TestDocument(wxT("folder"));
    auto* leaf = new TestDocument(wxT("leaf"));
    root.AddChild(folder, nullptr);
    folder->AddChild(leaf, nullptr);
    EXPECT_TRUE(leaf->IsSelfOrDescendantOf(leaf));
    EXPECT_TRUE(leaf->IsSelfOrDescendantOf(&root));
    EXPECT_FALSE(root.IsSelfOrDescendantOf(leaf));

    // With the views of leaf and folder switched off, the search has to climb two levels to reach
    // root. Once root loses its view too, there is nothing to find and the answer is null.
    leaf->SetHasOwnView(false);
    folder->SetHasOwnView(false);
    EXPECT_EQ(&root, leaf->FindViewableAncestor());
    EXPECT_EQ(&root, leaf->FindViewableAncestorForOpen());
    root.SetHasOwnView(false);
    EXPECT_EQ(nullptr, leaf->FindViewableAncestor());

    // The path names the ancestors from the top down and leaves out the document itself, so leaf
    // yields "root/folder" and root, having no ancestors, yields an empty string.
    EXPECT_EQ(wxT("root/folder"), leaf->GetPath());
    EXPECT_EQ(wxT(""), root.GetPath());
    // The children are on the heap and the root's destructor would merely detach them, so they are
    // deleted here.
    root.DeleteChildren(0);
}

TEST(DocumentTree, SortChildrenIsStableAndCaseSensitive)
{
    TestDocument root(wxT("root"));
    for (const wxChar* title : {wxT("b"), wxT("a"), wxT("B"), wxT("a")})
        root.AddChild(new TestDocument(title), nullptr);
    // Remembers the earlier of the two equal titles. The order b, a, B, a sorts to B, a, a, b,
    // since capitals come before small letters, and stability requires this same object to be at
    // index 1, ahead of the other a.
    const tsDocument* firstA = root.GetChildren()[1];
    EXPECT_TRUE(root.SortChildren());
    EXPECT_EQ(wxT("B,a,a,b"), Titles(root));
    EXPECT_EQ(firstA, root.GetChildren()[1]);
    root.DeleteChildren(0);
}

TEST(DocumentTree, AttachAndAttachToProjectWithoutAProject)
{
    TestDocument root(wxT("root"));
    auto* first = new TestDocument(wxT("first"));
    root.AddChild(first, nullptr);
    auto* moved = new TestDocument(wxT("moved"));
    moved->SetId(44);
    // Attaches in front of first with a null project. The id of 44 set beforehand must survive, as
    // the check below shows.
    EXPECT_TRUE(moved->Attach(&root, first, nullptr, 0));
    EXPECT_EQ(wxT("moved,first"), Titles(root));
    EXPECT_EQ(44, moved->GetId());
    // Detaching leaves the object alive and owned by the test, hence the delete that follows.
    EXPECT_TRUE(moved->Detach(0));
    EXPECT_EQ(wxT("first"), Titles(root));
    delete moved;
    root.DeleteChildren(0);
}

TEST(DocumentTree, CloneTreeCopiesInOrderAndFailsWhole)
{
    TestDocument root(wxT("root"));
    root.SetId(3);
    root.AddChild(new TestDocument(wxT("x")), nullptr);
    root.AddChild(new TestDocument(wxT("y")), nullptr);
    tsDocument* copy = root.CloneTree(nullptr);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(wxT("root"), copy->GetTitle());
    // The original has id 3, but a copy starts at 0 so that two documents do not share an
    // identity.
    EXPECT_EQ(0, copy->GetId());
    EXPECT_EQ(wxT("x,y"), Titles(*copy));
    EXPECT_EQ(copy, copy->GetChildren()[0]->GetParent());
    copy->DeleteDocument(0);

    // The refusal comes from y, below a root that clones without trouble. The whole call must
    // still yield null instead of a tree that lacks a child.
    static_cast<TestDocument*>(root.GetChildren()[1])->m_refuseClone = true;
    EXPECT_EQ(nullptr, root.CloneTree(nullptr));
    EXPECT_EQ(nullptr, root.CloneTreeForPaste(nullptr));
    root.DeleteChildren(0);
}

// Runs the separator through three ways of setting a title: the setter, a loaded title record and
// a rename. It is placed at the start, in the middle and at the end.
TEST(DocumentTitles, SeparatorCharacterNeverStays)
{
    TestDocument document;
    document.SetTitle(kSeparator + wxT("Intro") + kSeparator + kSeparator);
    EXPECT_EQ(wxT("Intro"), document.GetTitle());

    EXPECT_TRUE(document.LoadProperty(wxVariant(wxT("Next") + kSeparator, wxT("title"))));
    EXPECT_EQ(wxT("Next"), document.GetTitle());

    document.SetFilename(wxT("folder/file.txt"));
    EXPECT_EQ(wxT("folder/file.txt"), document.GetFilename());
    EXPECT_EQ(wxT("Next"), document.GetTitle()) << "the title follows the file name only by template";

    EXPECT_TRUE(document.Rename(wxT("Re") + kSeparator + wxT("named")));
    EXPECT_EQ(wxT("Renamed"), document.GetTitle());
    EXPECT_EQ(wxT("Renamed"), document.GetDisplayTitle());
}

TEST(DocumentFlags, ModifiedStateAndTimeStamp)
{
    TestDocument document;
    document.SetModified(true);
    EXPECT_TRUE(document.IsModified());
    EXPECT_GT(document.GetModificationTime(), 0);
    document.SetModified(false);
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(0, document.GetModificationTime());
    // The quiet variant raises the flag without stamping a time, so the modification time stays at
    // the 0 left by the previous reset.
    document.SetModifiedQuietly(true);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(0, document.GetModificationTime());

    // The counter holds the last number handed out and is raised before it is returned, so
    // numbering starts at 1 and reading the counter does not consume a number.
    EXPECT_EQ(1, document.NextObjectNumber());
    EXPECT_EQ(2, document.NextObjectNumber());
    EXPECT_EQ(2, document.GetObjectCounter());
}

// Saving without a project counts as success although nothing is written, so callers can't take
// true as proof that the changes are stored; the modified flag stays set to show that they are
// not. Setting up a new document does fail in the same situation.
TEST(DocumentSave, WithoutAProjectNothingIsSavedAndTheFlagStays)
{
    TestDocument document;
    EXPECT_TRUE(document.Save(0));
    document.SetModified(true);
    EXPECT_TRUE(document.Save(0));
    EXPECT_TRUE(document.SaveQuietly());
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(document.LoadContent());
    EXPECT_FALSE(document.InitialiseNew(0, nullptr));
    EXPECT_FALSE(document.OnNewDocument(nullptr, 4, nullptr));
    EXPECT_TRUE(document.SaveTree(0));
}

TEST(DocumentTags, MatchTagsAnyAllAndUnsupported)
{
    wxArrayString none;
    wxArrayString todo;
    todo.Add(wxT("Todo"));
    wxArrayString todoLater = todo;
    todoLater.Add(wxT("Later"));

    TestDocument untagged(wxT("u"), false);
    // A document type without tag support passes whatever filter is given, so filtering by tags
    // does not hide it.
    EXPECT_TRUE(untagged.MatchTags(todo, 0));
    EXPECT_TRUE(untagged.MatchTags(none, tsTAGS_MATCH_ALL));

    TestDocument tagged(wxT("t"), true);
    tagged.SetTags(todo);
    EXPECT_TRUE(tagged.IsModified());
    EXPECT_TRUE(tagged.MatchTags(none, tsTAGS_MATCH_ALL));
    EXPECT_FALSE(tagged.MatchTags(none, 0));
    EXPECT_TRUE(tagged.MatchTags(todoLater, 0));
    EXPECT_FALSE(tagged.MatchTags(todoLater, tsTAGS_MATCH_ALL));
    EXPECT_TRUE(tagged.MatchTags(todo, tsTAGS_MATCH_ALL));

    // Content loaded only for the test is unloaded again when the answer is no.
    const int unloads = tagged.m_unloads;
    wxArrayString lower;
    lower.Add(wxT("todo"));
    EXPECT_FALSE(tagged.MatchTags(lower, 0));
    EXPECT_EQ(unloads + 1, tagged.m_unloads);
    // Content that was already loaded belongs to someone else's use, so a failed match must leave
    // it loaded and the count stays as it was.
    tagged.SetLoaded(true);
    EXPECT_FALSE(tagged.MatchTags(lower, 0));
    EXPECT_EQ(unloads + 1, tagged.m_unloads);
}

TEST(DocumentTags, TagsAreKeptSorted)
{
    TestDocument document(wxT("d"), true);
    wxArrayString tags;
    tags.Add(wxT("b"));
    tags.Add(wxT("A"));
    tags.Add(wxT("a"));
    document.SetTags(tags);
    wxArrayString out;
    document.GetTags(out);
    ASSERT_EQ(3u, out.GetCount());
    EXPECT_EQ(wxT("A"), out[0]);
    EXPECT_EQ(wxT("a"), out[1]);
    EXPECT_EQ(wxT("b"), out[2]);
}

// Ties reading and writing together: after the fields are checked one by one, writing must
// reproduce the file, including record order, value types and which optional records are present.
TEST(DocumentMetadata, FixtureReadsAndWritesBackByteExact)
{
    const Bytes fixture = ReadBytes(DataPath(wxT("documents/metadata.bin")));
    ASSERT_FALSE(fixture.empty());

    TestDocument parent(wxT("Part"));
    // The fixture records parent id 5, so the document is placed under a parent with that id
    // before it is written back.
    parent.SetId(5);
    auto* document = new TestDocument;
    parent.AddChild(document, nullptr);
    EXPECT_TRUE(ReadMetadata(fixture, *document));

    EXPECT_EQ(wxT("Chapter 1"), document->GetTitle());
    EXPECT_EQ(12, document->GetId());
    EXPECT_EQ(wxT("text-section-document"), document->GetTypeName());
    EXPECT_EQ(wxT("doc-12.rtf"), document->GetFilename());
    EXPECT_EQ(wxT("page"), document->GetIconName());
    EXPECT_EQ(wxT("flag"), document->GetStatusIconName());
    EXPECT_TRUE(document->OwnsFile());
    EXPECT_EQ(2, document->GetTitleMode());
    EXPECT_EQ(5, document->GetParentId());
    EXPECT_FALSE(document->IsLocked());
    EXPECT_EQ(wxDateTime(5, wxDateTime::Mar, 2021, 0, 0, 0), document->GetCreated());

    EXPECT_EQ(fixture, WriteMetadata(*document));
    parent.DeleteChildren(0);
}

TEST(DocumentMetadata, OptionalValuesAndParentOfARoot)
{
    TestDocument document(wxT("Root"));
    document.SetId(1);
    document.SetLocked(true);
    document.SetOwnsFile(false);
    // A record is its name, a number for the value type and the value; here 3 goes with strings
    // and 1 with integers, booleans being written as 0 or 1. The type, filename and icon name are
    // written even when empty, while the unset status icon and creation date are left out. A root
    // writes 0 as its parent.
    const Bytes expected = Str("title") + U32(3) + Str("Root") + Str("id") + U32(1) + U32(1) + Str("type") +
                           U32(3) + Str("") + Str("filename") + U32(3) + Str("") + Str("icon-name") + U32(3) +
                           Str("") + Str("owns-file") + U32(1) + U32(0) + Str("title-mode") + U32(1) + U32(0) +
                           Str("parent") + U32(1) + U32(0) + Str("locked") + U32(1) + U32(1) + Str("END") +
                           U32(3) + Str("END");
    EXPECT_EQ(expected, WriteMetadata(document));
}

// The result of LoadProperty says whether the name is known, not whether the value was used. An
// empty icon or type is therefore accepted, yet leaves the current one in place.
TEST(DocumentMetadata, EmptyValuesKeepWhatIsThereAndUnknownNamesAreRefused)
{
    TestDocument document;
    document.SetIconName(wxT("folder"));
    document.SetStatusIconName(wxT("lock"));
    document.SetTypeName(wxT("kind"));
    EXPECT_TRUE(document.LoadProperty(wxVariant(wxString(), wxT("icon-name"))));
    EXPECT_TRUE(document.LoadProperty(wxVariant(wxString(), wxT("status-icon-name"))));
    EXPECT_TRUE(document.LoadProperty(wxVariant(wxString(), wxT("type"))));
    EXPECT_EQ(wxT("folder"), document.GetIconName());
    EXPECT_EQ(wxT("lock"), document.GetStatusIconName());
    EXPECT_EQ(wxT("kind"), document.GetTypeName());

    EXPECT_FALSE(document.LoadProperty(wxVariant(7L, wxT("zoom"))));
    // A default variant has an empty name, which is refused like any other unknown one.
    EXPECT_FALSE(document.LoadProperty(wxVariant()));
    // A value of the wrong type is taken by name but changes nothing it can't convert.
    document.SetId(9);
    EXPECT_TRUE(document.LoadProperty(wxVariant(wxT("abc"), wxT("id"))));
    EXPECT_EQ(9, document.GetId());
    // Text that holds a number is converted, so "17" replaces the id, whereas "abc" above left it
    // at 9.
    EXPECT_TRUE(document.LoadProperty(wxVariant(wxT("17"), wxT("id"))));
    EXPECT_EQ(17, document.GetId());
}

// Dates are day/month/year with exactly three numeric parts that form a real day. The table covers
// a leap day in 2024 against 2023, zero and out-of-range parts, too few or too many parts, and a
// year too large to hold. A bad date is still accepted by name but leaves the creation date
// invalid.
TEST(DocumentMetadata, CreatedDates)
{
    const struct
    {
        const wxChar* text;
        bool valid;
        int day, month, year;
    } cases[] = {
        {wxT("5/3/2021"), true, 5, 3, 2021},     {wxT("31/12/1999"), true, 31, 12, 1999},
        {wxT("29/2/2024"), true, 29, 2, 2024},   {wxT("29/2/2023"), false, 0, 0, 0},
        {wxT("0/1/2020"), false, 0, 0, 0},       {wxT("1/13/2020"), false, 0, 0, 0},
        {wxT("1/1"), false, 0, 0, 0},            {wxT("a/b/c"), false, 0, 0, 0},
        {wxT("1/1/2020/4"), false, 0, 0, 0},     {wxT(""), false, 0, 0, 0},
        {wxT("1/1/99999999999"), false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TestDocument document;
        EXPECT_TRUE(document.LoadProperty(wxVariant(wxString(c.text), wxT("created"))));
        EXPECT_EQ(c.valid, document.GetCreated().IsValid()) << c.text;
        if (!c.valid)
            continue;
        // wxDateTime counts months from zero, so the 3 in "5/3/2021" becomes 2, which is March.
        const wxDateTime expected(static_cast<wxDateTime::wxDateTime_t>(c.day),
                                  static_cast<wxDateTime::Month>(c.month - 1), c.year);
        EXPECT_EQ(expected, document.GetCreated()) << c.text;
        wxVariantArray properties;
        document.SaveProperties(properties);
        // A valid creation date is the last property saved, which is why it is looked up from the
        // end. It is written without padding, so the text must equal the input.
        EXPECT_EQ(c.text, properties[properties.GetCount() - 1].GetString());
    }
}

TEST(DocumentMetadata, DamagedRecordStopsTheReadAsInvalid)
{
    Bytes bytes = ReadBytes(DataPath(wxT("documents/metadata.bin")));
    // Makes sure that the resize below really cuts the data; on a shorter file it would append
    // zero bytes instead.
    ASSERT_GT(bytes.size(), 40u);
    bytes.resize(40);
    TestDocument document;
    EXPECT_FALSE(ReadMetadata(bytes, document));
    // The first 40 bytes still contain the whole title record, and a failed read does not undo
    // what was already applied.
    EXPECT_EQ(wxT("Chapter 1"), document.GetTitle());
}

TEST(DocumentCopy, CopyAttributesSharesLooksButNoIdentity)
{
    TestDocument original(wxT("Original"), true);
    original.SetId(8);
    original.SetParentId(2);
    original.SetFilename(wxT("doc-8.dat"));
    original.SetTypeName(wxT("kind"));
    original.SetIconName(wxT("page"));
    original.SetStatusIconName(wxT("flag"));
    original.SetExtraString(0, wxT("x"));
    original.SetExtraString(1, wxT("y"));
    original.SetLocked(true);
    original.SetTitleMode(4);
    original.SetDataFileExtension(wxT("png"));
    original.SetCreated(wxDateTime(1, wxDateTime::Jan, 2020));
    original.SetUndockedRect(wxRect(1, 2, 3, 4));
    original.SetPendingSourcePath(wxT("/elsewhere/source.png"));
    wxArrayString tags;
    tags.Add(wxT("Todo"));
    original.SetTags(tags);

    // Built without tag support and given a file name of its own, to show that the tags are copied
    // regardless and that the old file name is cleared rather than kept.
    TestDocument copy;
    copy.SetFilename(wxT("stale"));
    copy.CopyAttributes(original);
    EXPECT_EQ(wxT("Original"), copy.GetTitle());
    EXPECT_EQ(wxT("kind"), copy.GetTypeName());
    EXPECT_EQ(wxT("flag"), copy.GetStatusIconName());
    EXPECT_EQ(wxT("y"), copy.GetExtraString(1));
    EXPECT_TRUE(copy.IsLocked());
    EXPECT_EQ(4, copy.GetTitleMode());
    EXPECT_EQ(wxT("png"), copy.GetDataFileExtension());
    EXPECT_EQ(original.GetCreated(), copy.GetCreated());
    EXPECT_EQ(wxRect(1, 2, 3, 4), copy.GetUndockedRect());
    EXPECT_EQ(1u, copy.GetTagArray().GetCount());
    EXPECT_EQ(0, copy.GetId());
    EXPECT_EQ(0, copy.GetParentId());
    // Copying tags must not mark the copy as changed, although SetTags does so on a document.
    EXPECT_FALSE(copy.IsModified());
    EXPECT_TRUE(copy.GetFilename().empty());
    // The pending source path is carried over, unlike the file name, so the copy can still import
    // the same source into a file of its own.
    EXPECT_EQ(wxT("/elsewhere/source.png"), copy.GetPendingSourcePath());
}

// The conditions are added one at a time: first no source, then a source without a file name, then
// both but no project to supply a target. Afterwards the pending path is empty, and the source
// file itself is untouched.
TEST(DocumentFiles, ImportSourceFileNeedsAProjectForItsTarget)
{
    TempDir dir;
    const wxString source = dir.File(wxT("source.txt"));
    ASSERT_TRUE(WriteBytes(source, Ascii("data")));
    TestDocument document;
    EXPECT_FALSE(document.ImportSourceFile());
    document.SetPendingSourcePath(source);
    EXPECT_FALSE(document.ImportSourceFile()) << "no file name";
    document.SetFilename(wxT("doc-1.dat"));
    EXPECT_FALSE(document.ImportSourceFile()) << "no project to put the file in";
    EXPECT_TRUE(document.GetPendingSourcePath().empty());
    EXPECT_TRUE(wxFileExists(source));
}

TEST(DocumentHtml, ExportWritesHeaderBodyAndFooter)
{
    TempDir dir;
    TestDocument document(wxT("Notes & <more>"));
    const wxString path = dir.File(wxT("page.htm"));
    ASSERT_TRUE(document.ExportHtmlFile(path, nullptr));
    const Bytes bytes = ReadBytes(path);
    const std::string html(bytes.begin(), bytes.end());
    // The comparison covers the whole file, line ends included. The title's & and angle brackets
    // must appear as entities, while the body's markup goes through unescaped.
    EXPECT_EQ("<html><head>\n"
              "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
              "<title>Notes &amp; &lt;more&gt;</title></head>\n"
              "<body>\n"
              "<font face=\"Arial, Lucida Sans, Helvetica\">\n"
              "<p>body</p>\n"
              "</font></body></html>\n",
              html);

    // The export does not create the missing directory; the file can't be opened, and that is
    // reported as false.
    EXPECT_FALSE(document.ExportHtmlFile(dir.File(wxT("missing/page.htm")), nullptr));
}

TEST(DocumentHtml, ReadOnlyTargetIsNotOverwritten)
{
    TempDir dir;
    const wxString path = dir.File(wxT("page.htm"));
    ASSERT_TRUE(WriteBytes(path, Ascii("keep")));
    ASSERT_EQ(0, chmod(path.fn_str(), 0444));
    // An account such as root can write despite mode 0444, in which case the refusal can't be
    // provoked and the test is skipped.
    if (wxFileName::IsFileWritable(path))
        GTEST_SKIP() << "running with rights that ignore file permissions";
    TestDocument document(wxT("t"));
    EXPECT_FALSE(document.ExportHtmlFile(path, nullptr));
    EXPECT_EQ(Ascii("keep"), ReadBytes(path));
}

TEST(DocumentHtml, HeadingIsEscapedText)
{
    TestDocument document(wxT("a<b"));
    wxMemoryOutputStream out;
    // The fixed Unix line ending keeps the expected bytes the same on every platform.
    wxTextOutputStream stream(out, wxEOL_UNIX);
    EXPECT_TRUE(document.WriteHtmlHeading(stream));
    stream.Flush();
    // The buffer must have its full size before CopyTo, which fills existing space and copies no
    // more than the length given.
    Bytes bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    EXPECT_EQ(Ascii("<h3>a&lt;b</h3>\n"), bytes);
}
