// The project's HTML assets: their stored form byte for byte, read back equal, damaged and
// hostile lists refused, and the block in the project properties record.
#include "project/qbHtmlAssetFragments.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoScope.h"

#include "ProjectFileSupport.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>

namespace {

using namespace quobe::test;

// Gives the exact bytes the list writes, for comparison with hand-built records and for searching
// inside a whole properties record.
Bytes Block(const qbHtmlAssetFragments& list)
{
    return WrittenBy([&list](wxOutputStream& out) { return list.Write(out); });
}

bool ReadList(qbHtmlAssetFragments& list, const Bytes& bytes)
{
    // The memory stream reads straight from the caller's buffer without copying it, so bytes has
    // to outlive the stream. The result of Read is handed on unchecked because some callers expect
    // a refusal.
    wxMemoryInputStream in(bytes.data(), bytes.size());
    return list.Read(in);
}

// Builds the list most tests share. The first asset has each field set, with a line break and a
// two-byte UTF-8 character in its text and its flag off. The second has only a name, so its
// records show the defaults. Because the two differ, swapping them must also count as a change.
qbHtmlAssetFragments TwoAssets()
{
    qbHtmlAssetFragments list;
    list.SetEnabled(true);
    qbHtmlAssetFragment css;
    css.m_name = "Print";
    css.m_type = "CSS";
    css.m_text = wxString::FromUTF8("p { margin: 0 }\n\xC3\xA9");
    css.m_tags = "poem|verse";
    css.m_configs = "Epub, Kindle";
    css.m_keyword = "HEAD";
    css.m_enabled = false;
    list.GetFragments().push_back(css);
    qbHtmlAssetFragment plain;
    plain.m_name = "Empty";
    list.GetFragments().push_back(plain);
    return list;
}

TEST(HtmlAssetFragmentsTest, NewListsAndTheDefaultTemplate)
{
    qbHtmlAssetFragments list;
    EXPECT_FALSE(list.GetEnabled());
    EXPECT_EQ(0u, list.GetCount());
    EXPECT_TRUE(list.AddDefaultTemplate());
    EXPECT_FALSE(list.AddDefaultTemplate()) << "only an empty list gains the template";
    ASSERT_EQ(1u, list.GetCount());
    const qbHtmlAssetFragment& page = list.GetFragments()[0];
    EXPECT_EQ("HTML Template", page.m_name);
    EXPECT_EQ("XHTML", page.m_type);
    EXPECT_EQ("TEMPLATE", page.m_keyword);
    EXPECT_TRUE(page.m_enabled);
    // Splitting text that ends in a line break leaves an empty last piece, so nineteen ended lines
    // give twenty pieces and the count is reduced by one.
    EXPECT_EQ(19u, wxSplit(page.m_text, '\n').size() - 1) << "nineteen lines, each ended";
    EXPECT_TRUE(page.m_text.StartsWith("!{{{ PROLOG\n<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"));
    EXPECT_TRUE(page.m_text.EndsWith("<body>\n!{{{ BODY\n!}}} BODY\n</body>\n</html>\n"));

    // A project starts with it, switched off, and writes it as its hand-written form says.
    EXPECT_EQ(list, qbQuobeProjectData().m_htmlAssets);
    // DefaultAssetsBlock is built independently of the writer, so a change to the template or to
    // the record format shows up here even when writing and reading still agree with each other.
    EXPECT_EQ(DefaultAssetsBlock(), Block(qbQuobeProjectData().m_htmlAssets));
}

TEST(HtmlAssetFragmentsTest, StoredFormByteForByteAndBack)
{
    const qbHtmlAssetFragments list = TwoAssets();
    // The flag and the count come first, then one group of records for each asset. The two end
    // records at the close have different jobs: the first ends the group of the asset named Empty,
    // the second ends the list. Empty strings are written as well, so each group has the same
    // seven records in the same order.
    const Bytes expected =
        BoolRecord("assets-enabled", true) + LongRecord("assets-count", 2) + StringRecord("asset-name", "Print") +
        StringRecord("asset-type", "CSS") + StringRecord("asset-text", "p { margin: 0 }\n\xC3\xA9") +
        StringRecord("asset-tags", "poem|verse") + StringRecord("asset-configs", "Epub, Kindle") +
        StringRecord("asset-keyword", "HEAD") + BoolRecord("asset-enabled", false) + kEnd +
        StringRecord("asset-name", "Empty") + StringRecord("asset-type", "") + StringRecord("asset-text", "") +
        StringRecord("asset-tags", "") + StringRecord("asset-configs", "") + StringRecord("asset-keyword", "") +
        BoolRecord("asset-enabled", true) + kEnd + kEnd;
    EXPECT_EQ(expected, Block(list));

    qbHtmlAssetFragments read;
    // The target starts with the template in it. If reading appended to the list, it would hold
    // three assets and the comparison would fail.
    read.AddDefaultTemplate();
    ASSERT_TRUE(ReadList(read, expected));
    EXPECT_EQ(list, read) << "the stored list replaces what was there";
    EXPECT_EQ(expected, Block(read));

    // An empty list keeps its flag.
    qbHtmlAssetFragments none;
    none.SetEnabled(true);
    qbHtmlAssetFragments back;
    ASSERT_TRUE(ReadList(back, Block(none)));
    EXPECT_EQ(0u, back.GetCount());
    EXPECT_TRUE(back.GetEnabled());
}

TEST(HtmlAssetFragmentsTest, EqualityTellsEveryField)
{
    const qbHtmlAssetFragments base = TwoAssets();
    // Each entry pairs a label with a function that makes one change. The lambdas capture nothing,
    // which is what lets them convert to plain function pointers. A new field in the asset or the
    // list needs an entry here, or a comparison that forgets it goes unnoticed.
    const std::pair<const char*, void (*)(qbHtmlAssetFragments&)> changes[] = {
        {"flag", [](qbHtmlAssetFragments& l) { l.SetEnabled(false); }},
        {"name case", [](qbHtmlAssetFragments& l) { l.GetFragments()[0].m_name = "print"; }},
        {"type", [](qbHtmlAssetFragments& l) { l.GetFragments()[0].m_type = "XML"; }},
        {"text", [](qbHtmlAssetFragments& l) { l.GetFragments()[0].m_text += " "; }},
        {"tags", [](qbHtmlAssetFragments& l) { l.GetFragments()[0].m_tags.clear(); }},
        {"configs", [](qbHtmlAssetFragments& l) { l.GetFragments()[0].m_configs = "Epub"; }},
        {"keyword", [](qbHtmlAssetFragments& l) { l.GetFragments()[0].m_keyword = "BODY"; }},
        {"asset flag", [](qbHtmlAssetFragments& l) { l.GetFragments()[0].m_enabled = true; }},
        {"order", [](qbHtmlAssetFragments& l) { std::swap(l.GetFragments()[0], l.GetFragments()[1]); }},
        {"one fewer", [](qbHtmlAssetFragments& l) { l.GetFragments().pop_back(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Starts again from an untouched copy, so that exactly one difference is tested at a time.
        // The equality check before the change proves that the copy itself adds none.
        qbHtmlAssetFragments changed = base;
        EXPECT_EQ(base, changed);
        change(changed);
        EXPECT_NE(base, changed);
        qbQuobeProjectData first;
        qbQuobeProjectData second;
        first.m_htmlAssets = base;
        second.m_htmlAssets = changed;
        EXPECT_NE(first, second);
        // The difference has to be reported under the assets group and not under another one.
        // Bullets serve as the counterexample, since both data objects have the same bullets.
        EXPECT_TRUE(ProjectAspectDiffers(qbPROJECT_CHANGE_ASSETS, first, second));
        EXPECT_FALSE(ProjectAspectDiffers(qbPROJECT_CHANGE_BULLETS, first, second));
        qbProjectChangeFlags flags;
        // Only the assets group is set, so CopyFrom has to bring the list over on the strength of
        // that one flag.
        flags.Set(qbPROJECT_CHANGE_ASSETS);
        first.CopyFrom(second, flags);
        EXPECT_EQ(changed, first.m_htmlAssets) << "undo puts the assets back by their group";
    }
}

TEST(HtmlAssetFragmentsTest, DamagedAndHostileListsAreRefusedOrReadSafely)
{
    const Bytes good = Block(TwoAssets());
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool read;
        // Compared only when the read succeeds; for a refused list the number of assets left
        // behind is not checked.
        size_t count;
    };
    // Missing bytes are an error, while odd but complete records are not. Dropping just the last
    // end record refuses a list whose two assets are whole. A count of -5 or a count stored as a
    // string gives no assets, and the read still succeeds. Unknown records are skipped both in the
    // list and inside an asset. The last row announces a string of 2,147,483,647 bytes with three
    // present, and it must fail.
    const Case cases[] = {
        {"empty stream", Bytes(), false, 0},
        {"cut inside the first asset", good.substr(0, 90), false, 0},
        {"cut before the end record", good.substr(0, good.size() - kEnd.size()), false, 0},
        // A count far beyond the data ends at the first missing group, not in memory.
        {"count of two thousand million", BoolRecord("assets-enabled", true) + LongRecord("assets-count", 2000000000) +
                                              StringRecord("asset-name", "a") + kEnd,
         false, 0},
        {"negative count", LongRecord("assets-count", -5) + kEnd, true, 0},
        {"count of the wrong type", StringRecord("assets-count", "3") + kEnd, true, 0},
        {"flag of the wrong type", StringRecord("assets-enabled", "yes") + LongRecord("assets-count", 0) + kEnd, true,
         0},
        {"unknown records stepped over",
         StringRecord("from-later", "x") + LongRecord("assets-count", 1) + StringRecord("asset-name", "A") +
             LongRecord("asset-size", 4) + kEnd + kEnd,
         true, 1},
        {"a name record holding a number", LongRecord("assets-count", 1) + LongRecord("asset-name", 7) + kEnd + kEnd,
         true, 1},
        {"a string longer than the stream",
         LongRecord("assets-count", 1) + Text("string") + Text("asset-text") + U32(0x7FFFFFFF) + "abc", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbHtmlAssetFragments list;
        EXPECT_EQ(c.read, ReadList(list, c.bytes));
        if (c.read)
            EXPECT_EQ(c.count, list.GetCount());
    }
    qbHtmlAssetFragments odd;
    ASSERT_TRUE(ReadList(odd, LongRecord("assets-count", 1) + LongRecord("asset-name", 7) + kEnd + kEnd));
    EXPECT_EQ("", odd.GetFragments()[0].m_name) << "a value of another type reads as empty";
    // The group has no asset-enabled record, so the flag keeps the value of a new asset, which is
    // on.
    EXPECT_TRUE(odd.GetFragments()[0].m_enabled);
}

// The project properties record: the block sits behind the bullets, comes back equal, and a
// damaged one leaves the project's other settings readable and saved back unchanged.
TEST(HtmlAssetFragmentsTest, TheProjectKeepsItsAssetsInItsPropertiesRecord)
{
    qbProject source;
    // Compression is switched off because the checks below look for whole blocks in the written
    // bytes.
    source.GetProjectData().m_compressProject = false;
    source.GetProjectData().m_htmlAssets = TwoAssets();
    wxMemoryOutputStream out;
    ASSERT_TRUE(source.WriteProperties(out));
    Bytes written(out.GetLength(), '\0');
    out.CopyTo(written.data(), written.size());
    EXPECT_NE(Bytes::npos, written.find(BoolRecord("use-assets", true)));
    const size_t at = written.find(Block(TwoAssets()));
    // Has to stop the test on failure, since the order check that follows compares against this
    // position.
    ASSERT_NE(Bytes::npos, at);
    EXPECT_LT(written.find(StringRecord("symbol-name", "standard/triangle")), at) << "behind the bullets";

    // Read back, the assets are equal; saved and read again, the record keeps its bytes.
    const auto reread = [](const Bytes& bytes, qbProject& project) {
        // Reads a record into the given project, demands that no warning is logged, and returns
        // what the project then writes. The project is passed in so that the caller can look at
        // its data afterwards.
        wxMemoryInputStream in(bytes.data(), bytes.size());
        LogCapture log;
        EXPECT_TRUE(project.ReadProperties(in));
        EXPECT_TRUE(log.m_warnings.empty());
        wxMemoryOutputStream again;
        EXPECT_TRUE(project.WriteProperties(again));
        Bytes rewritten(again.GetLength(), '\0');
        again.CopyTo(rewritten.data(), rewritten.size());
        return rewritten;
    };
    qbProject again;
    // The first rewrite only has to contain the same assets block. Byte equality is asked of the
    // next round, where the output of one rewrite is read and written once more.
    const Bytes second = reread(written, again);
    EXPECT_EQ(TwoAssets(), again.GetProjectData().m_htmlAssets);
    EXPECT_NE(Bytes::npos, second.find(Block(TwoAssets())));
    qbProject third;
    EXPECT_EQ(second, reread(second, third));

    // A file of an older version has no block: the project has the default template.
    qbProject old;
    // Starts with two assets, so the test fails if reading a record without the block leaves the
    // earlier list in place.
    old.GetProjectData().m_htmlAssets = TwoAssets();
    {
        // There is no use-assets record, so the accessibility block follows the end record
        // directly and must not be taken for assets.
        const Bytes bytes = BoolRecord("use-accessibility", true) + kEnd + DefaultAccessibilityBlock();
        wxMemoryInputStream in(bytes.data(), bytes.size());
        ASSERT_TRUE(old.ReadProperties(in));
    }
    EXPECT_EQ(qbQuobeProjectData().m_htmlAssets, old.GetProjectData().m_htmlAssets);

    // Damaged: one warning, the settings before it taken, the block and the rest kept whole.
    qbAccessibilitySettings accessibility;
    accessibility.m_useCaptions = true;
    // A well-formed accessibility block that stands after the damaged one. It is expected back as
    // raw bytes together with the damage, although it could be read on its own.
    const Bytes behind = WrittenBy([&accessibility](wxOutputStream& o) { return accessibility.Write(o); });
    // The count promises a million assets, but only one group follows before the bytes of the
    // accessibility block begin.
    const Bytes damaged = LongRecord("assets-count", 1000000) + StringRecord("asset-name", "a") + kEnd;
    // Both flags announce their blocks, and the grid size of 12 stands before the end record,
    // ahead of the damage. It is the setting that must survive.
    const Bytes record = BoolRecord("use-assets", true) + BoolRecord("use-accessibility", true) +
                         LongRecord("properties-grid-size", 12) + kEnd + damaged + behind;
    qbProject hurt;
    hurt.GetProjectData().m_compressProject = false;
    {
        wxMemoryInputStream in(record.data(), record.size());
        LogCapture log;
        // Damage in a block does not fail the whole read; it is reported by a single warning that
        // names the HTML assets.
        ASSERT_TRUE(hurt.ReadProperties(in));
        ASSERT_EQ(1u, log.m_warnings.size());
        EXPECT_NE(wxNOT_FOUND, log.m_warnings[0].Find("HTML assets"));
    }
    EXPECT_EQ(12, hurt.GetProjectData().m_gridSize);
    // The one asset that could be read is not kept: the project falls back to the default
    // template, as if there had been no block.
    EXPECT_EQ(qbQuobeProjectData().m_htmlAssets, hurt.GetProjectData().m_htmlAssets);
    EXPECT_EQ(15, hurt.GetKeptSettingsBlocks().tailStart);
    // The kept tail runs from the start of the damaged block to the end of the record, so writing
    // it back restores both blocks byte for byte.
    EXPECT_EQ(damaged + behind, hurt.GetKeptSettingsBlocks().tail);
    wxMemoryOutputStream kept;
    ASSERT_TRUE(hurt.WriteProperties(kept));
    Bytes keptBytes(kept.GetLength(), '\0');
    kept.CopyTo(keptBytes.data(), keptBytes.size());
    EXPECT_NE(Bytes::npos, keptBytes.find(damaged + behind)) << "what could not be read goes back as it came";
    EXPECT_EQ(Bytes::npos, keptBytes.find(Block(qbQuobeProjectData().m_htmlAssets)))
        << "the default list is not written in front of the kept one";
}

} // namespace
