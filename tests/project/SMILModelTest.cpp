// Media-overlay trees: copies, pruning, collapsing, lookups and their keyed records.

#include "foundation/wxVariantStream.h"
#include "project/wxSMILFile.h"
#include "support/TestSupport.h"

#include <wx/mstream.h>

#include <gtest/gtest.h>

namespace {

// Empty defaults let the tests build a node with no target and no type, the case that pruning and
// collapsing depend on.
wxSMILNode Node(int type, const wxString& targetId = wxString(), const wxString& epubType = wxString())
{
    wxSMILNode node;
    node.m_type = type;
    node.m_targetId = targetId;
    node.m_epubType = epubType;
    return node;
}

// The label becomes the node's target id, which FindNode looks up. Clips share the same audio and
// text file names, so they differ only by label and times.
wxSMILNode Clip(const wxString& label, double start, double end)
{
    wxSMILNode node = Node(wxSMILNode::Parallel, label);
    node.m_clipStart = start;
    node.m_clipEnd = end;
    node.m_mediaFileName = "audio/ch1.mp3";
    node.m_targetFileName = "ch1.xhtml";
    return node;
}

// Saves a record to memory and loads it back from the same bytes. Each wxData stream wraps the raw
// stream passed beside it, so both work at one shared position.
template <typename Record> void RoundTrip(const Record& saved, Record& loaded)
{
    wxMemoryOutputStream out;
    wxDataOutputStream outData(out, wxConvUTF8);
    EXPECT_TRUE(saved.Save(out, outData));
    wxMemoryInputStream in(out);
    wxDataInputStream inData(in, wxConvUTF8);
    EXPECT_TRUE(loaded.Load(in, inData));
}

TEST(SMILModelTest, FileTreeSurvivesItsRecords)
{
    wxSMILFile file;
    file.m_mediaFileName = "audio/ch1.mp3";
    file.m_labelFileName = "labels/ch1.txt";
    file.m_name = "Narration";
    file.m_language = "en-GB";
    file.m_duration = 93.25;
    file.m_root.m_id = "root";
    file.m_root.m_epubType = "bodymatter";
    // Builds three sequences of two half-second clips. For i = 2 the clips run from 2 to 2.5 and
    // from 2.5 to 3, which is where the 2.5 checked at the end comes from. These values are exact
    // in binary, so they can be compared with ==.
    for (int i = 0; i < 3; ++i) {
        // AddChild returns the node stored in the tree, so clips added through this reference
        // become part of the file.
        wxSMILNode& group =
            file.m_root.AddChild(Node(wxSMILNode::Sequence, wxString::Format("s%d", i), "chapter"));
        group.AddChild(Clip(wxString::Format("c%d_1", i), i, i + 0.5));
        group.AddChild(Clip(wxString::Format("c%d_2", i), i + 0.5, i + 1.0));
    }

    wxSMILFile loaded;
    // Loading has to replace existing children. If this one stayed, the comparison below would
    // fail.
    loaded.m_root.AddChild(Node(wxSMILNode::Sequence, "stale"));
    RoundTrip(file, loaded);
    // The root has no record of its own.
    EXPECT_EQ("", loaded.m_root.m_id);
    EXPECT_EQ("", loaded.m_root.m_epubType);
    // Puts back the two root values that were not saved, so the rest of the file can be compared
    // as a whole.
    loaded.m_root.m_id = "root";
    loaded.m_root.m_epubType = "bodymatter";
    EXPECT_TRUE(loaded == file);
    EXPECT_EQ(wxSMILNode::Parallel, loaded.m_root.m_children[2].m_children[1].m_type);
    EXPECT_EQ(2.5, loaded.m_root.m_children[2].m_children[1].m_clipStart);
}

TEST(SMILModelTest, BundleKeepsItsSetsInOrder)
{
    wxSMILFileBundle bundle;
    bundle.m_id = "b1";
    bundle.m_name = "Takes";
    bundle.m_smilFileName = "ch1_overlay.smil";
    for (const char* name : {"First", "Second"}) {
        wxSMILFile set;
        set.m_name = name;
        set.m_mediaFileName = wxString(name) + ".mp3";
        set.m_duration = 12.5;
        set.m_language = "fr";
        // Both sets hold an "intro" node, so the lookup below also shows that the first set wins.
        set.m_root.AddChild(Clip("intro", 0, 1));
        bundle.m_files.Add(set);
    }
    wxSMILFileBundle loaded;
    RoundTrip(bundle, loaded);
    EXPECT_TRUE(loaded == bundle);
    ASSERT_EQ(2u, loaded.m_files.GetCount());
    EXPECT_EQ("Second", loaded.m_files[1].m_name);
    EXPECT_EQ("ch1_overlay.smil", loaded.m_smilFileName);

    wxSMILFile* holder = nullptr;
    EXPECT_EQ(&loaded.m_files[0].m_root.m_children[0], loaded.FindNode("intro", &holder));
    EXPECT_EQ(&loaded.m_files[0], holder);
    // The holder still points at the first set from the previous lookup, so this shows that a
    // failed search resets it to null.
    EXPECT_EQ(nullptr, loaded.FindNode("outro", &holder));
    EXPECT_EQ(nullptr, holder);
}

TEST(SMILModelTest, RecordsWithoutCountsAndDamagedRecords)
{
    // A node record without "child-count", and a type of 1.
    wxMemoryOutputStream out;
    wxDataOutputStream data(out, wxConvUTF8);
    WriteNamedLong(1, "type", out, data);
    WriteNamedString("p1", "target-id", out, data);
    // A key the node does not know must be skipped without making the load fail.
    WriteNamedString("x", "unknown-key", out, data);
    WriteVariantRecordEnd(out, data);
    // A node that claims more children than the data holds.
    WriteNamedLong(2000000000, "child-count", out, data);
    WriteVariantRecordEnd(out, data);
    WriteNamedString("only", "target-id", out, data);
    WriteVariantRecordEnd(out, data);

    // Both node records sit in one stream. The first Load has to stop right after its own end
    // marker, or the second would start in the wrong place.
    wxMemoryInputStream in(out);
    wxDataInputStream inData(in, wxConvUTF8);
    wxSMILNode node;
    // With no child count in the record, loading must still drop this earlier child.
    node.AddChild(Node(wxSMILNode::Sequence));
    EXPECT_TRUE(node.Load(in, inData));
    EXPECT_EQ(wxSMILNode::Parallel, node.m_type);
    EXPECT_EQ("p1", node.m_targetId);
    EXPECT_TRUE(node.m_children.IsEmpty());

    wxSMILNode greedy;
    // Running out of data ends the child list without failing the load. The limit of 2 leaves room
    // for one node beyond the single record that is really there.
    EXPECT_TRUE(greedy.Load(in, inData));
    ASSERT_LE(greedy.m_children.GetCount(), 2u);
    EXPECT_EQ("only", greedy.m_children[0].m_targetId);
}

TEST(SMILModelTest, PruneAndCollapse)
{
    wxSMILNode root;
    root.AddChild(Node(wxSMILNode::Sequence));
    root.AddChild(Node(wxSMILNode::Parallel, "kept"));
    // The outer sequence has a child until the inner one is removed, so both go only if pruning
    // works from the leaves upwards.
    root.AddChild(Node(wxSMILNode::Sequence)).AddChild(Node(wxSMILNode::Sequence));
    root.Prune();
    ASSERT_EQ(1u, root.m_children.GetCount());
    EXPECT_EQ("kept", root.m_children[0].m_targetId);

    wxSMILFile file;
    wxSMILNode& chapter = file.m_root.AddChild(Node(wxSMILNode::Sequence, "", "chapter"));
    chapter.m_id = "seq1";
    chapter.m_targetFileName = "ch1.xhtml";
    chapter.AddChild(Clip("a", 0, 1));
    // Collapsing replaces the root's content, and chapter refers to a node inside that tree, so
    // the expected result is copied first.
    const wxSMILNode before(chapter);
    wxSMILFile other(file);
    wxSMILFile parallel;
    parallel.m_root.AddChild(Node(wxSMILNode::Parallel, "", "chapter"));

    EXPECT_TRUE(file.CollapseRoot());
    // The root has taken over the whole of its only child: id "seq1", type "chapter", file name
    // and clip "a".
    EXPECT_TRUE(file.m_root == before);
    // A root with a type of its own would lose it by collapsing, so the call refuses. A single
    // Parallel child is refused as well.
    other.m_root.m_epubType = "bodymatter";
    EXPECT_FALSE(other.CollapseRoot());
    EXPECT_FALSE(parallel.CollapseRoot());
}

TEST(SMILModelTest, LookupsAndIndependentCopies)
{
    wxSMILFile file;
    // The chained call puts "deep" under "Intro", not beside it, so lookups must miss it with or
    // without an index.
    file.m_root.AddChild(Clip("Intro", 0, 1)).AddChild(Clip("deep", 0, 1));
    file.m_root.AddChild(Clip("next", 1, 2));
    EXPECT_EQ(&file.m_root.m_children[0], file.FindNode("Intro"));
    // Target ids are matched with case.
    EXPECT_EQ(nullptr, file.FindNode("intro"));
    EXPECT_EQ(nullptr, file.FindNode("deep"));
    file.BuildIndex();
    EXPECT_EQ(&file.m_root.m_children[1], file.FindNode("next"));
    EXPECT_EQ(nullptr, file.FindNode("deep"));
    file.ClearIndex();
    EXPECT_EQ(&file.m_root.m_children[1], file.FindNode("next"));

    wxSMILNode parent;
    wxSMILNode child = Clip("x", 0, 1);
    parent.AddChild(child);
    // Adding the same node twice must store two separate copies, independent of each other and of
    // the source variable.
    parent.AddChild(child);
    child.m_targetId = "changed";
    EXPECT_EQ("x", parent.m_children[0].m_targetId);
    parent.m_children[0].m_targetId = "first";
    EXPECT_EQ("x", parent.m_children[1].m_targetId);
}

TEST(LabelFileTest, ReadWriteAndOddLines)
{
    quobe::test::TempDir dir;
    const wxString labels = dir.File("labels.txt");
    // The second line mixes leading blanks, a decimal comma, a doubled tab, trailing blanks and a
    // CRLF ending, and still reads as 3.25, 6 and "p2". The third has no label and the last is
    // empty, so two nodes remain.
    const std::string text = "1.5\t3\tintro\n  3,250\t\t6.0\tp2  \r\n7.0\t8.0\n\n";
    ASSERT_TRUE(quobe::test::WriteBytes(labels, std::vector<unsigned char>(text.begin(), text.end())));
    wxSMILFile set;
    set.m_mediaFileName = "kept.mp3";
    set.m_root.AddChild(Clip("old", 0, 1));
    ASSERT_TRUE(set.LoadLabelFile(labels));
    ASSERT_EQ(2u, set.m_root.m_children.GetCount());
    EXPECT_EQ("intro", set.m_root.m_children[0].m_targetId);
    EXPECT_EQ(1.5, set.m_root.m_children[0].m_clipStart);
    EXPECT_EQ(3.0, set.m_root.m_children[0].m_clipEnd);
    EXPECT_EQ("p2", set.m_root.m_children[1].m_targetId);
    EXPECT_EQ(3.25, set.m_root.m_children[1].m_clipStart);
    EXPECT_EQ(6.0, set.m_root.m_children[1].m_clipEnd);
    // Labels load as Sequence nodes, unlike the Parallel ones that Clip makes.
    EXPECT_EQ(wxSMILNode::Sequence, set.m_root.m_children[1].m_type);
    EXPECT_EQ("kept.mp3", set.m_mediaFileName);

    const wxString saved = dir.File("saved.txt");
    ASSERT_TRUE(set.SaveLabelFile(saved));
    const auto bytes = quobe::test::ReadBytes(saved);
    // Times are written with a decimal point and three digits, and lines end in a bare LF.
    // Comparing bytes makes a changed line ending show up.
    EXPECT_EQ("1.500\t3.000\tintro\n3.250\t6.000\tp2\n", std::string(bytes.begin(), bytes.end()));
    wxSMILFile again;
    ASSERT_TRUE(again.LoadLabelFile(saved));
    EXPECT_TRUE(again.m_root == set.m_root);

    EXPECT_FALSE(again.LoadLabelFile(dir.File("missing.txt")));
    // A file that cannot be opened leaves the earlier labels in place, whereas an empty file loads
    // successfully and clears them.
    EXPECT_EQ(2u, again.m_root.m_children.GetCount());
    ASSERT_TRUE(quobe::test::WriteBytes(dir.File("empty.txt"), {}));
    EXPECT_TRUE(again.LoadLabelFile(dir.File("empty.txt")));
    EXPECT_TRUE(again.m_root.m_children.IsEmpty());
    // Saving does not create missing folders; it reports failure.
    EXPECT_FALSE(set.SaveLabelFile(dir.File("no/such/folder/x.txt")));
}

} // namespace
