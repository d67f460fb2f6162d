// Find-and-replace presets on disk: a preset's and an exception's record blocks, libraries and
// collections, the preset file, and the project's own collection in the project settings record.
#include "ProjectFileSupport.h"

#include "foundation/wxVariantStream.h"
#include "project/qbAdvancedFindPresetCollectionSource.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoScope.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"

#include "support/StreamFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/datstrm.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/mstream.h>

#include <functional>

using namespace quobe::test;

namespace {

using Preset = wxRichTextAdvancedFindPreset;
using Exception = wxRichTextAdvancedFindException;
using Library = wxRichTextAdvancedFindPresetLibrary;

// Runs the item's own Write on a memory stream, so the result holds that item's block alone,
// without a file's magic text or a collection's count. Presets and exceptions both go through
// here, which is why it is a template.
template <typename Item> Bytes BlockOf(const Item& item)
{
    return WrittenBy([&item](wxOutputStream& out) {
        // Text is written as UTF-8. The reading helpers pass the same conversion; a different one
        // on either side would change text outside ASCII on the way back.
        wxDataOutputStream data(out, wxConvUTF8);
        wxVariantStream stream(&out, &data);
        return item.Write(stream);
    });
}

// Reads into an item the caller supplies, so a field with no record in the bytes stays as the
// caller left it. Tests of defaults therefore pass a freshly made item.
template <typename Item> void ReadBlock(Item& item, const Bytes& bytes)
{
    ReadBy(bytes, [&item](wxInputStream& in) {
        wxDataInputStream data(in, wxConvUTF8);
        wxVariantStream stream(&in, &data);
        return item.Read(stream);
    });
}

// These bytes appear in two places: after the magic text in a preset file, and inside a project's
// settings. Tests use them both to build files and to find the block within a written project.
Bytes CollectionBlock(const AdvancedFindPresetLibraryArray& collection)
{
    return WrittenBy([&collection](wxOutputStream& out) {
        wxDataOutputStream data(out, wxConvUTF8);
        wxVariantStream stream(&out, &data);
        return WriteFindPresetCollection(collection, stream);
    });
}

// Returns whatever the reader had put in the collection, including when the bytes stop early. The
// tests of cut data depend on that.
AdvancedFindPresetLibraryArray CollectionFrom(const Bytes& bytes)
{
    AdvancedFindPresetLibraryArray collection;
    ReadBy(bytes, [&collection](wxInputStream& in) {
        wxDataInputStream data(in, wxConvUTF8);
        wxVariantStream stream(&in, &data);
        return ReadFindPresetCollection(collection, stream);
    });
    return collection;
}

// The records every preset block carries, in their order, around the optional ones.
Bytes PresetBlock(const std::string& name, const Bytes& optionalTexts, bool enabled, long errorLevel,
                  wxInt64 flags, const std::string& search, const std::string& replace, const Bytes& rest)
{
    // The order here is the order on disk, since callers compare whole byte strings. Optional
    // texts go between the name and "enabled", and other optional records between "replace-text"
    // and the end mark. The remaining values are fixed: a preset compared with this block must
    // have whole-word matching switched on and be left at its defaults for the other switches.
    return StringRecord("name", name) + optionalTexts + BoolRecord("enabled", enabled) +
           LongRecord("error-level", errorLevel) + LongRecord("flags", flags) +
           LongRecord("advanced-flags", 0) + LongRecord("object-flags", 0) + BoolRecord("match-case", false) +
           BoolRecord("match-whole-word", true) + BoolRecord("match-regex", false) +
           BoolRecord("match-accents", true) + BoolRecord("prompt-next-doc", true) +
           BoolRecord("take-find-text-from-selection", true) + StringRecord("search-text", search) +
           StringRecord("replace-text", replace) + rest + kEnd;
}

// A library with exceptions and no presets, so its header has a preset count of 0 and an exception
// count of 2. The two exceptions differ in text and in match-case.
Library SpellingLibrary()
{
    Library library("Spelling");
    library.GetExceptions().Add(Exception("spelling", "Quobe", true, false));
    library.GetExceptions().Add(Exception("spelling", "Ardwen", false, false));
    return library;
}

// The counterpart with a preset as well as an exception. The exception refers to its preset by
// name, so both say "Double spaces", and its text "Keep  this" contains the two spaces the preset
// searches for.
Library CleanupLibrary()
{
    Library library("Clean-up");
    Preset preset;
    preset.SetName("Double spaces");
    preset.SetSearchText("  ");
    preset.SetReplaceText(" ");
    preset.SetMatchWholeWord(true);
    preset.SetFlags(Preset::FindText | Preset::ReplaceText);
    library.GetPresets().Add(preset);
    library.GetExceptions().Add(Exception("Double spaces", "Keep  this", true, true));
    return library;
}

} // namespace

TEST(FindPresetStreamTest, APresetBlockHasItsRecordsInFileOrderAndLeavesOutEmptyOptionalOnes)
{
    Preset preset;
    preset.SetName("Double spaces");
    preset.SetSearchText("  ");
    preset.SetReplaceText(" ");
    preset.SetMatchWholeWord(true);
    // The two text bits together make 3, the value given as flags in both expected blocks below.
    preset.SetFlags(Preset::FindText | Preset::ReplaceText);
    EXPECT_EQ(PresetBlock("Double spaces", Bytes(), true, 3, 3, "  ", " ", Bytes()), BlockOf(preset));

    // Description and message now gain records ahead of "enabled". Details stay empty and so still
    // have no record.
    preset.SetDescription("Two spaces become one");
    preset.SetMessage("Double space");
    preset.SetEnabled(false);
    preset.SetErrorLevel(1);
    preset.SetSearchParagraphStyle("Normal|Body*");
    // The property is stored under its own name with "property-" in front, so "bookmark-name"
    // becomes the record "property-bookmark-name".
    preset.GetProperties().SetProperty(wxVariant(wxString("Chapter*"), "bookmark-name"));
    EXPECT_EQ(PresetBlock("Double spaces",
                          StringRecord("description", "Two spaces become one") +
                              StringRecord("message", "Double space"),
                          false, 1, 3, "  ", " ",
                          StringRecord("search-para-style", "Normal|Body*") +
                              StringRecord("property-bookmark-name", "Chapter*")),
              BlockOf(preset));
}

TEST(FindPresetStreamTest, PresetsComeBackEqualWhateverTheyHold)
{
    // Each case changes a default preset through its function, so a failure points to one group of
    // fields.
    struct Case
    {
        const char* what;
        std::function<void(Preset&)> set;
    };
    const Case cases[] = {
        {"defaults", [](Preset&) {}},
        {"texts and switches",
         [](Preset& p) {
             // The five switches below are set to the opposite of their defaults. A record lost in
             // writing or ignored in reading would bring the default back and make the comparison
             // fail.
             p.SetName("Quotes");
             p.SetDetails("Straight to curly");
             // The token is stored as typed. Expanding it is a separate step, done by
             // ExpandTokens.
             p.SetSearchText("\"~{tab}");
             p.SetReplaceText("\u201C");
             p.SetMatchCase(true);
             p.SetMatchRegEx(true);
             p.SetMatchAccents(false);
             p.SetPromptNextDocument(false);
             p.SetTakeFindTextFromSelection(false);
         }},
        {"unassigned flag bits",
         [](Preset& p) {
             // 0x80000000 is one more than the largest signed 32-bit number. The case fails if a
             // value is clamped on its way through the signed records, or if bits without a named
             // flag are masked off.
             p.SetFlags(0xC0000001u);
             p.SetAdvancedFlags(0x80000000u);
             p.SetObjectFlags(0x1FF);
         }},
        {"style names",
         [](Preset& p) {
             p.SetSearchCharacterStyle("Emphasis");
             p.SetSearchListStyle("Bullet*");
             p.SetSearchBoxStyle("(none)");
             p.SetReplaceParagraphStyle("Normal");
             p.SetReplaceListStyle("Numbered");
             p.SetReplaceCharacterStyle("Strong");
             p.SetReplaceBoxStyle("Aside");
         }},
        {"attribute sets",
         [](Preset& p) {
             p.GetSearchCharacterAttributes().SetFontUnderlined(true);
             p.GetSearchParagraphAttributes().SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
             p.GetReplaceCharacterAttributes().SetTextColour(*wxRED);
             p.GetRemoveParagraphAttributes().SetLeftIndent(100);
             p.GetSearchParagraphAdvancedAttributes().m_flags = RichTextAttributeRecord::kDropCaps;
             p.GetSearchParagraphAdvancedAttributes().m_dropCapsLineCount = 3;
         }},
        {"replacement content",
         [](Preset& p) {
             // The buffer is returned by reference, so the paragraph added here becomes part of
             // the preset that is then written.
             wxRichTextBuffer& buffer = p.MakeReplaceBuffer();
             buffer.AddParagraph("Formatted replacement");
         }},
        {"properties with a prefix of their own",
         [](Preset& p) {
             // Reading must take off "property-" and nothing more: "property-url-name" has to come
             // back as "url-name", not "name". The second property checks that a number survives
             // as well as text.
             p.GetProperties().SetProperty(wxVariant(wxString("x"), "url-name"));
             p.GetProperties().SetProperty(wxVariant(42L, "count"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Preset preset;
        c.set(preset);
        // A fresh preset makes sure that matching values came from the block.
        Preset read;
        ReadBlock(read, BlockOf(preset));
        EXPECT_TRUE(read == preset);
        // The record is whole: written again it is the same.
        EXPECT_EQ(BlockOf(preset), BlockOf(read));
    }
}

TEST(FindPresetStreamTest, UnknownRecordsAreSkippedAndAbsentOnesKeepTheirDefaults)
{
    Preset read;
    // Records are recognised by name, not by position: "match-case" stands before "flags" here,
    // the reverse of the order in which they are written.
    ReadBlock(read, StringRecord("name", "Old") + StringRecord("from-a-later-version", "x") +
                        BoolRecord("match-case", true) + LongRecord("flags", 1) + kEnd);
    EXPECT_EQ("Old", read.GetName());
    EXPECT_TRUE(read.GetMatchCase());
    EXPECT_EQ(1u, read.GetFlags());
    // The block says nothing of these three, so they show the defaults: enabled, error level 3 and
    // accents matched.
    EXPECT_TRUE(read.GetEnabled());
    EXPECT_EQ(3, read.GetErrorLevel());
    EXPECT_TRUE(read.GetMatchAccents());

    // A property written under "property-property-x" loses every prefix on the way back.
    Preset prefixed;
    // Since writing adds one prefix and reading removes them all, a property keeps its name over a
    // round trip only if that name does not itself begin with "property-".
    ReadBlock(prefixed, StringRecord("property-property-x", "v") + kEnd);
    EXPECT_EQ("v", prefixed.GetPropertyText("x"));
}

TEST(FindPresetStreamTest, ExceptionsLibrariesAndCollectionsHaveTheirBlocksByteForByte)
{
    // The arguments are the preset's name, the text, match-case and whole-paragraph, the same
    // order as the records below.
    const Exception exception("spelling", "Quobe", true, false);
    EXPECT_EQ(StringRecord("preset-name", "spelling") + StringRecord("text", "Quobe") +
                  BoolRecord("match-case", true) + BoolRecord("whole-paragraph", false) + kEnd,
              BlockOf(exception));

    AdvancedFindPresetLibraryArray collection;
    collection.Add(Library("Empty"));
    collection.Add(SpellingLibrary());
    // The collection's count has an end mark of its own. Each library then gives its two counts
    // and its name, an end mark, and after that the blocks of its items. "Empty" has no items, so
    // the header of "Spelling" follows it directly. The item blocks have no record stating their
    // kind, which is why the counts must come before them.
    const Bytes expected = LongRecord("collection-count", 2) + kEnd + LongRecord("preset-count", 0) +
                           LongRecord("exception-count", 0) + StringRecord("name", "Empty") + kEnd +
                           LongRecord("preset-count", 0) + LongRecord("exception-count", 2) +
                           StringRecord("name", "Spelling") + kEnd +
                           BlockOf(*SpellingLibrary().GetExceptions()[0]) +
                           BlockOf(*SpellingLibrary().GetExceptions()[1]);
    EXPECT_EQ(expected, CollectionBlock(collection));

    // Adds a library that has a preset, so the round trip covers both kinds of item along with a
    // library that has neither.
    collection.Add(CleanupLibrary());
    const AdvancedFindPresetLibraryArray read = CollectionFrom(CollectionBlock(collection));
    EXPECT_TRUE(FindPresetCollectionsEqual(collection, read));
    EXPECT_EQ("Empty", read[0]->GetName());
}

TEST(FindPresetStreamTest, CutCollectionsKeepWhatArrivedAndLibraryOrderMatters)
{
    AdvancedFindPresetLibraryArray collection;
    collection.Add(SpellingLibrary());
    collection.Add(CleanupLibrary());
    const Bytes whole = CollectionBlock(collection);
    // Cut inside the second library's preset.
    const Bytes cut = whole.substr(0, whole.size() - 60);
    const AdvancedFindPresetLibraryArray read = CollectionFrom(cut);
    // The collection count and the second library's header lie before the cut, so both libraries
    // exist even though the second lacks some of its content. The check is an ASSERT because the
    // next lines index into the array.
    ASSERT_EQ(2u, read.GetCount());
    EXPECT_TRUE(*read[0] == *collection[0]);
    EXPECT_EQ("Clean-up", read[1]->GetName());
    // A count far beyond the data makes no more than the data holds.
    const AdvancedFindPresetLibraryArray huge =
        CollectionFrom(LongRecord("collection-count", 2000000000) + kEnd);
    // One library is allowed for, because a reader may add it before finding that its header is
    // not there.
    EXPECT_LE(huge.GetCount(), 1u);

    // Builds two libraries with the same name, presets and exceptions. One holds "Double spaces"
    // then "Second", the other the reverse, so the order of the presets is the one thing that can
    // make them unequal.
    Library reordered = CleanupLibrary();
    Preset second;
    second.SetName("Second");
    reordered.GetPresets().Add(second);
    Library swapped("Clean-up");
    swapped.GetPresets().Add(second);
    swapped.GetPresets().Add(*reordered.GetPresets()[0]);
    swapped.GetExceptions() = reordered.GetExceptions();
    EXPECT_FALSE(reordered == swapped);
}

TEST(FindPresetStreamTest, PresetFilesStartWithTheirMagicTextAndOtherFilesAreRefused)
{
    TempDir folder;
    const wxString path = folder.File("presets.qfpresets");
    AdvancedFindPresetLibraryArray collection;
    ASSERT_TRUE(WritePresetFile(collection, path));
    Bytes file;
    {
        // Binary mode keeps line-end bytes unchanged on Windows. The inner scope closes the file
        // before it is written again below.
        wxFFile in(path, "rb");
        ASSERT_TRUE(in.IsOpened());
        file.resize(static_cast<size_t>(in.Length()));
        in.Read(file.data(), file.size());
    }
    EXPECT_EQ(Text("QUOBEPRESETSFILE") + LongRecord("collection-count", 0) + kEnd, file);

    collection.Add(SpellingLibrary());
    collection.Add(CleanupLibrary());
    ASSERT_TRUE(WritePresetFile(collection, path));
    AdvancedFindPresetLibraryArray loaded;
    // A successful read must replace what the array held. If it appended instead, the comparison
    // would find three libraries rather than two.
    loaded.Add(Library("Left over"));
    ASSERT_TRUE(ReadPresetFile(loaded, path));
    EXPECT_TRUE(FindPresetCollectionsEqual(collection, loaded));

    // The file object closes when the lambda returns, so the bytes are on disk before the next
    // read opens the same path.
    const auto writeFile = [&path](const Bytes& bytes) {
        wxFFile out(path, "wb");
        out.Write(bytes.data(), bytes.size());
    };
    // The magic text may sit inside a longer one.
    writeFile(Text("v3 QUOBEPRESETSFILE v3") + CollectionBlock(collection));
    ASSERT_TRUE(ReadPresetFile(loaded, path));
    EXPECT_EQ(2u, loaded.GetCount());

    LogCapture log;
    writeFile(Text("SOMETHINGELSE") + CollectionBlock(collection));
    EXPECT_FALSE(ReadPresetFile(loaded, path));
    // The array held two libraries from the read before. A file that is refused empties it rather
    // than leaving old contents that could be taken for the file's.
    EXPECT_EQ(0u, loaded.GetCount());
    // A length no magic text could have is not trusted.
    writeFile(U32(0xFFFFFFF0u) + "QUOBE");
    EXPECT_FALSE(ReadPresetFile(loaded, path));

    loaded.Add(Library("Kept"));
    // A file that cannot be opened is treated differently from one with the wrong contents: the
    // array keeps what it had.
    EXPECT_FALSE(ReadPresetFile(loaded, folder.File("missing.qfpresets")));
    EXPECT_EQ(1u, loaded.GetCount());
}

namespace {

// A file of every kind of field: two libraries, presets with and without their optional texts,
// exceptions of both kinds, and text outside ASCII.
AdvancedFindPresetLibraryArray StoredPresetFileCollection()
{
    // This collection must stay equal to the stored find-presets.qfpresets. A change to a value,
    // or to the order of the libraries or their items, needs the stored file changed with it.
    AdvancedFindPresetLibraryArray collection;
    collection.Add(SpellingLibrary());
    Library cleanup = CleanupLibrary();
    Preset quotes;
    quotes.SetName("Straight quotes");
    quotes.SetDescription("Curly quotes in the text");
    quotes.SetDetails("Typewriter quotes look out of place in a book.");
    quotes.SetMessage("Straight quotation mark");
    quotes.SetErrorLevel(2);
    quotes.SetEnabled(false);
    // The group captures the text between two straight quotes and \1 puts it back between curly
    // ones, so "ok" in straight quotes becomes the same word between U+201C and U+201D. The UTF-8
    // bytes are spelled out so that the result does not depend on the encoding of the source.
    quotes.SetSearchText(wxString::FromUTF8("\"([^\"]*)\""));
    quotes.SetReplaceText(wxString::FromUTF8("\xE2\x80\x9C\\1\xE2\x80\x9D"));
    quotes.SetMatchRegEx(true);
    quotes.SetFlags(Preset::FindText | Preset::ReplaceText);
    cleanup.GetPresets().Add(quotes);
    cleanup.GetExceptions().Add(Exception("Straight quotes", wxString::FromUTF8("na\xC3\xAFve \"ok\""), false, false));
    collection.Add(cleanup);
    collection.Add(Library(wxString::FromUTF8("Empty caf\xC3\xA9")));
    return collection;
}

} // namespace

TEST(FindPresetStreamTest, AStoredPresetFileIsReadAndWrittenBackByteForByte)
{
    const wxString fixture = DataPath("streams/find-presets.qfpresets");
    TempDir folder;
    const wxString written = folder.File("written.qfpresets");
    const AdvancedFindPresetLibraryArray expected = StoredPresetFileCollection();
    // The writer is checked first, from a collection built in code, and then the reader on the
    // stored file. A failure so shows which side changed, and the last comparison joins the two.
    ASSERT_TRUE(WritePresetFile(expected, written));
    ExpectMatchesStreamFixture(ReadBytes(written), "find-presets.qfpresets");

    AdvancedFindPresetLibraryArray read;
    ASSERT_TRUE(ReadPresetFile(read, fixture));
    EXPECT_TRUE(FindPresetCollectionsEqual(expected, read));
    const wxString again = folder.File("again.qfpresets");
    ASSERT_TRUE(WritePresetFile(read, again));
    EXPECT_EQ(ReadBytes(fixture), ReadBytes(again));
}

TEST(FindPresetStreamTest, APresetFileCutShortAnywhereIsRefusedWholeWithOneMessage)
{
    const std::vector<unsigned char> whole = ReadBytes(DataPath("streams/find-presets.qfpresets"));
    // With a missing or nearly empty fixture the loop below would run few times or not at all and
    // still pass.
    ASSERT_GT(whole.size(), 100u);
    TempDir folder;
    const wxString path = folder.File("cut.qfpresets");
    // Runs from an empty file to one that lacks just its last byte. The file reader is stricter
    // than the collection reader used by CollectionFrom: a library that arrived whole before the
    // cut is dropped too.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        ASSERT_TRUE(WriteBytes(path, std::vector<unsigned char>(whole.begin(), whole.begin() + long(length))));
        AdvancedFindPresetLibraryArray read;
        read.Add(Library("Left over"));
        // Made anew for each length, so the count of one message applies to a single read.
        LogCapture log;
        EXPECT_FALSE(ReadPresetFile(read, path));
        EXPECT_EQ(0u, read.GetCount());
        ASSERT_EQ(1u, log.m_messages.size());
        EXPECT_NE(wxNOT_FOUND, log.m_messages[0].Find("Sorry, ")) << log.m_messages[0];
    }
}

TEST(FindPresetStreamTest, TheProjectCollectionIsStoredWithTheProjectOnlyWhenItHoldsALibrary)
{
    qbProject project;
    const Bytes without = WrittenBy([&project](wxOutputStream& out) { return project.WriteProperties(out); });
    EXPECT_EQ(Bytes::npos, without.find(Text("use-find-presets")));

    // The searches below look for the block as plain bytes in the output, so the project must not
    // be compressed.
    project.GetProjectData().m_compressProject = false;
    project.GetProjectData().m_findPresetCollection.Add(SpellingLibrary());
    project.GetProjectData().m_findPresetCollection.Add(CleanupLibrary());
    const Bytes written = WrittenBy([&project](wxOutputStream& out) { return project.WriteProperties(out); });
    // The first end mark closes the settings record. The switch has to lie before it, so that a
    // reader knows of the presets block before reaching it. A missing switch fails the check as
    // well, because find then gives npos, the largest size_t.
    const size_t recordsEnd = written.find(kEnd) + kEnd.size();
    EXPECT_LT(written.find(BoolRecord("use-find-presets", true)), recordsEnd);
    const Bytes block = CollectionBlock(project.GetProjectData().m_findPresetCollection);
    // The block sits after the fixed-layout settings and before anything later.
    const size_t at = written.find(block);
    ASSERT_NE(Bytes::npos, at);
    // Equality requires the block to start at the very next byte after the fixed-layout settings,
    // with nothing in between.
    EXPECT_EQ(at, written.find(DefaultFixedLayoutGroup()) + DefaultFixedLayoutGroup().size());

    qbProject read;
    ReadBy(written, [&read](wxInputStream& in) { return read.ReadProperties(in); });
    EXPECT_TRUE(FindPresetCollectionsEqual(project.GetProjectData().m_findPresetCollection,
                                           read.GetProjectData().m_findPresetCollection));

    // A project written before it had presets reads with none, and a second read starts afresh.
    ReadBy(without, [&read](wxInputStream& in) { return read.ReadProperties(in); });
    EXPECT_EQ(0u, read.GetProjectData().m_findPresetCollection.GetCount());
}

TEST(FindPresetStreamTest, ACutPresetsBlockIsReportedAndLeavesNoHalfCollection)
{
    qbProject project;
    project.GetProjectData().m_compressProject = false;
    project.GetProjectData().m_findPresetCollection.Add(CleanupLibrary());
    const Bytes written = WrittenBy([&project](wxOutputStream& out) { return project.WriteProperties(out); });
    const Bytes block = CollectionBlock(project.GetProjectData().m_findPresetCollection);
    const size_t at = written.find(block);
    ASSERT_NE(Bytes::npos, at);
    qbProject read;
    LogCapture log;
    // Everything before the block is whole and the block lacks its last 20 bytes, so the failure
    // arises in the presets and not in an earlier setting.
    ReadBy(written.substr(0, at + block.size() - 20),
           [&read](wxInputStream& in) { return read.ReadProperties(in); });
    // A project takes the block whole or not at all, whereas CollectionFrom returns the part that
    // arrived.
    EXPECT_EQ(0u, read.GetProjectData().m_findPresetCollection.GetCount());
    ASSERT_FALSE(log.m_warnings.empty());
    EXPECT_NE(wxNOT_FOUND, log.m_warnings.back().Find("find and replace presets"));
}

TEST(FindPresetStreamTest, CopiesComparisonsAndUndoSeeTheProjectCollection)
{
    qbQuobeProjectData data;
    data.m_findPresetCollection.Add(SpellingLibrary());
    qbQuobeProjectData copy(data);
    EXPECT_TRUE(copy == data);
    // Changes an exception through the copy. If the copy shared its libraries with the original,
    // the text would change in both and they would still compare equal.
    copy.m_findPresetCollection[0]->GetExceptions()[0]->m_text = "Changed";
    EXPECT_FALSE(copy == data);
    EXPECT_TRUE(ProjectAspectDiffers(qbPROJECT_CHANGE_FIND_PRESETS, data, copy));
    EXPECT_FALSE(ProjectAspectDiffers(qbPROJECT_CHANGE_STYLES, data, copy));

    qbProjectChangeFlags flags;
    // With the styles flag alone, CopyFrom must leave the presets as they were, so the text is
    // still "Quobe". Once the presets flag is added, the same call brings over "Changed".
    flags.Set(qbPROJECT_CHANGE_STYLES);
    qbQuobeProjectData target(data);
    target.CopyFrom(copy, flags);
    EXPECT_EQ("Quobe", target.m_findPresetCollection[0]->GetExceptions()[0]->m_text);
    flags.Set(qbPROJECT_CHANGE_FIND_PRESETS);
    target.CopyFrom(copy, flags);
    EXPECT_EQ("Changed", target.m_findPresetCollection[0]->GetExceptions()[0]->m_text);
}

TEST(FindPresetStreamTest, TheGlobalCollectionGetsItsDefaultLibraryWhenEmpty)
{
    TempDir folder;
    AdvancedFindPresetLibraryArray global;
    // The file does not exist, which counts as having no libraries yet, so the default one is
    // added.
    qbAdvancedFindPresetCollectionSource::LoadGlobalCollection(global, folder.File("none.qfpresets"));
    ASSERT_EQ(1u, global.GetCount());
    EXPECT_EQ("Default Presets", global[0]->GetName());

    // Deleting its last library leaves the file empty; the next start adds the default again.
    const wxString file = folder.File("globalfindpresets.qfpresets");
    global.Add(CleanupLibrary());
    // The address of a local array is registered here, along with the file that SaveAll writes to.
    // The registration has to be taken back at the end of the test, before the array goes out of
    // scope.
    qbAdvancedFindPresetCollectionSource::SetGlobalCollection(&global, file);
    qbAdvancedFindPresetCollectionSource source(nullptr, qbAdvancedFindPresetCollectionSource::GlobalOnly);
    const wxArrayString names = source.GetCollectionNames();
    ASSERT_EQ(1u, names.size());
    EXPECT_EQ("Global", names[0]);
    global.Clear();
    EXPECT_TRUE(source.SaveAll());
    AdvancedFindPresetLibraryArray next;
    // Reads the file directly first, to show that the empty collection was really saved.
    // LoadGlobalCollection adds the default library, not the file reader.
    EXPECT_TRUE(ReadPresetFile(next, file));
    EXPECT_EQ(0u, next.GetCount());
    qbAdvancedFindPresetCollectionSource::LoadGlobalCollection(next, file);
    EXPECT_EQ("Default Presets", next[0]->GetName());
    qbAdvancedFindPresetCollectionSource::SetGlobalCollection(nullptr, wxString());
}

TEST(FindPresetPreparationTest, TokensExpandAndAccentsFoldOnTheSearchSideOnly)
{
    // The same typed text is expanded twice, once for each side, and each side has its own
    // expected result.
    struct Case
    {
        const char* typed;
        bool matchAccents;
        const wchar_t* search;
        const wchar_t* replace;
    };
    // A number in a token is a character code, so ~{65} gives "A". An unknown name expands to
    // nothing, a doubled tilde leaves the token as typed, and a token without its closing brace
    // runs to the end of the text. The line-break literals are split because "b" is a hexadecimal
    // digit and would otherwise be read as part of the \x1D escape.
    const Case cases[] = {
        {"a~{tab}b", true, L"a\tb", L"a\tb"},
        {"~{65}", true, L"A", L"A"},
        {"x~{empty}y~{unknown}z", true, L"xyz", L"xyz"},
        {"~~{tab}", true, L"~~{tab}", L"~~{tab}"},
        {"end~", true, L"end~", L"end~"},
        {"~{tab", true, L"\t", L"\t"},
        {"a~{linebreak}b", true,
         L"a\x1D"
         L"b",
         L"a\x1D"
         L"b"},
        {"caf\xC3\xA9", false, L"cafe", L"caf\xE9"},
        {"caf\xC3\xA9", true, L"caf\xE9", L"caf\xE9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Preset preset;
        preset.SetMatchAccents(c.matchAccents);
        const wxString typed = wxString::FromUTF8(c.typed);
        // The second argument chooses the search side. With accent matching off, "café" is folded
        // to "cafe" there, while the replacement keeps its accent so that it is inserted as typed.
        EXPECT_EQ(wxString(c.search), preset.ExpandTokens(typed, true));
        EXPECT_EQ(wxString(c.replace), preset.ExpandTokens(typed, false));
    }
}

TEST(FindPresetPreparationTest, UpdateFlagsSetsTheTextBitsAndRefusesABrokenExpression)
{
    struct Case
    {
        const char* what;
        std::function<void(Preset&)> set;
        bool valid;
        // The complete flags expected after the call, so a bit wrongly kept or wrongly added fails
        // the case.
        wxUint32 flags;
    };
    // The text bits are worked out afresh from the preset's contents. An empty replacement sets
    // ReplaceText when there is nothing else to do, meaning deletion, but not when a style is to
    // be applied. Replacing with content leaves the bit out even though a text is present. The
    // empty expression starts with FindText set and loses it, because there is no text to find.
    const Case cases[] = {
        {"search and replacement",
         [](Preset& p) {
             p.SetSearchText("a");
             p.SetReplaceText("b");
         },
         true, Preset::FindText | Preset::ReplaceText},
        {"an empty replacement with nothing else deletes", [](Preset& p) { p.SetSearchText("a"); }, true,
         Preset::FindText | Preset::ReplaceText},
        {"an empty replacement that restyles does not",
         [](Preset& p) {
             p.SetSearchText("a");
             p.SetFlags(Preset::ReplaceCharacterStyle);
         },
         true, Preset::FindText | Preset::ReplaceCharacterStyle},
        {"content instead of text",
         [](Preset& p) {
             p.SetSearchText("a");
             p.SetReplaceText("b");
             p.SetAdvancedFlags(Preset::ReplaceWithContent);
         },
         true, Preset::FindText},
        {"an empty expression is valid",
         [](Preset& p) {
             p.SetMatchRegEx(true);
             p.SetFlags(Preset::FindText);
         },
         true, Preset::ReplaceText},
        {"a broken expression leaves the flags",
         [](Preset& p) {
             p.SetMatchRegEx(true);
             p.SetSearchText("(");
             // An otherwise unused bit serves as a marker: had the flags been worked out before
             // the expression was refused, FindText would have been added to it.
             p.SetFlags(0x40000000u);
         },
         false, 0x40000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Preset preset;
        c.set(preset);
        LogCapture log;
        EXPECT_EQ(c.valid, preset.UpdateFlags(true));
        EXPECT_EQ(c.flags, preset.GetFlags());
        if (!c.valid) {
            ASSERT_EQ(1u, log.m_warnings.size());
            EXPECT_NE(wxNOT_FOUND, log.m_warnings[0].Find("Sorry, this was an invalid regular expression."));
        }
    }
}

TEST(FindPresetPreparationTest, HistoriesKeepFiftyNewestFirstWithOneCaseOfEachText)
{
    Preset preset;
    EXPECT_FALSE(preset.AddToSearchHistory(""));
    EXPECT_TRUE(preset.AddToSearchHistory("cat"));
    EXPECT_TRUE(preset.AddToSearchHistory("dog"));
    // A text already in the history is refused and does not move to the front, so "dog" stays
    // first.
    EXPECT_FALSE(preset.AddToSearchHistory("cat"));
    EXPECT_EQ("dog", preset.GetSearchHistory()[0]);
    EXPECT_TRUE(preset.AddToSearchHistory("Cat"));
    // "Cat" differs from "cat" in case alone, so it takes that entry's place and goes to the
    // front, giving two entries and not three. The outer parentheses keep the macro from splitting
    // its argument at the comma inside the braces.
    EXPECT_EQ((std::vector<wxString>{"Cat", "dog"}),
              std::vector<wxString>(preset.GetSearchHistory().begin(), preset.GetSearchHistory().end()));
    for (int i = 0; i < 60; ++i)
        preset.AddToReplaceHistory(wxString::Format("r%d", i));
    // Sixty texts go in, r0 to r59. The newest fifty stay, so r59 is first, r10 is last, and r0 to
    // r9 have dropped off the end.
    ASSERT_EQ(50u, preset.GetReplaceHistory().size());
    EXPECT_EQ("r59", preset.GetReplaceHistory()[0]);
    EXPECT_EQ("r10", preset.GetReplaceHistory()[49]);

    // Clearing the criteria keeps the histories and the prompting switches.
    preset.SetPromptNextDocument(false);
    // The prompting switch was just set to false, the opposite of its default, so a reset by
    // ClearCriteria would show.
    preset.SetSearchText("x");
    preset.ClearCriteria();
    EXPECT_TRUE(preset.GetSearchText().empty());
    EXPECT_FALSE(preset.GetPromptNextDocument());
    EXPECT_EQ(2u, preset.GetSearchHistory().size());
}

namespace {

TEST(FindPresetStreamTest, ADamagedGlobalFileGivesAWarningTheStandardPresetsAndIsKeptAside)
{
    TempDir folder;
    const wxString path = folder.File("globalfindpresets.qfpresets");
    AdvancedFindPresetLibraryArray saved;
    saved.Add(SpellingLibrary());
    saved.Add(CleanupLibrary());
    ASSERT_TRUE(WritePresetFile(saved, path));
    Bytes whole;
    {
        wxFFile in(path, "rb");
        whole.resize(static_cast<size_t>(in.Length()));
        in.Read(whole.data(), whole.size());
    }
    const auto writeFile = [&path](const Bytes& bytes) {
        wxFFile out(path, "wb");
        out.Write(bytes.data(), bytes.size());
    };
    const auto readFile = [](const wxString& file) {
        Bytes bytes;
        wxFFile in(file, "rb");
        if (in.IsOpened()) {
            bytes.resize(static_cast<size_t>(in.Length()));
            in.Read(bytes.data(), bytes.size());
        }
        return bytes;
    };

    // A sound file comes back whole, with no warning and nothing set aside.
    {
        LogCapture log;
        AdvancedFindPresetLibraryArray global;
        qbAdvancedFindPresetCollectionSource::LoadGlobalCollection(global, path);
        EXPECT_TRUE(FindPresetCollectionsEqual(saved, global));
        EXPECT_TRUE(log.m_warnings.empty());
        EXPECT_FALSE(wxFileName::FileExists(path + ".damaged"));
    }

    // The damage ranges from a nearly complete file to an empty one. The last case changes the
    // magic text alone and leaves a sound collection behind it, so that file can be refused for
    // nothing but its start.
    const struct
    {
        const char* what;
        Bytes bytes;
    } damaged[] = {
        {"cut in the last preset", whole.substr(0, whole.size() - 20)},
        {"cut after the first library's header", whole.substr(0, whole.size() / 3)},
        {"cut inside the magic text", whole.substr(0, 10)},
        {"empty", Bytes()},
        {"another kind of file", Text("SOMETHINGELSE") + whole.substr(Text("QUOBEPRESETSFILE").size())},
    };
    for (const auto& entry : damaged) {
        SCOPED_TRACE(entry.what);
        // Removes the copy left by the previous case, so that the one compared below belongs to
        // this case.
        wxRemoveFile(path + ".damaged");
        writeFile(entry.bytes);
        LogCapture log;
        AdvancedFindPresetLibraryArray global;
        // Must be gone afterwards: a failed load ends with the default library alone, not with it
        // added to what the array held.
        global.Add(Library("Left over"));
        qbAdvancedFindPresetCollectionSource::LoadGlobalCollection(global, path);
        ASSERT_EQ(1u, global.GetCount());
        EXPECT_EQ("Default Presets", global[0]->GetName());
        EXPECT_TRUE(global[0]->GetPresets().IsEmpty());
        ASSERT_EQ(1u, log.m_warnings.size());
        EXPECT_NE(wxNOT_FOUND, log.m_warnings[0].Find("Sorry, the find and replace presets file"));
        EXPECT_NE(wxNOT_FOUND, log.m_warnings[0].Find(path));
        // Loading must not write the default library over the damaged file. The original keeps its
        // bytes, and the copy beside it must match them exactly, so the contents outlast a later
        // save to the same path.
        EXPECT_EQ(entry.bytes, readFile(path));
        EXPECT_EQ(entry.bytes, readFile(path + ".damaged"));
    }
}

} // namespace
