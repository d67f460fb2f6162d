/*
 * Checks that a book section can be written to bytes and read back without loss, in its current
 * form, compressed or not, and in an older one. The helpers build the expected records by hand,
 * and the tests compare them with what a section writes or feed them to a new section. The asset
 * and timing blocks come last in the stored form, assets first, and several tests rely on that to
 * cut them off the end. Further tests cover damaged input, cloning and copying, and the last two
 * send sections through a saved and reopened project file.
 */
#include "DocumentTestSupport.h"

#include "foundation/wxVariantStream.h"
#include "richtextutils/StyleSheetRecords.h"
#include "richtextutils/templates/wxRichTextDrawingInfo.h"
#include "richtextutils/templates/wxRichTextImageField.h"

#include <wx/image.h>
#include <wx/log.h>

using namespace quobe::test;

namespace {

// The records of a sheet with the single character style "Emphasis". The flag selects the typed or
// untyped record form; the older section form uses the untyped one.
Bytes SheetBlock(bool typed)
{
    wxRichTextStyleSheet sheet;
    // The sheet takes ownership of the definition.
    sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Emphasis"));
    return WrittenBy([&](wxOutputStream& out) {
        wxDataOutputStream data(out, wxConvUTF8);
        return SaveStyleSheetRecords(sheet, out, data, typed);
    });
}

// Lets the properties write themselves, so the expected bytes follow their own format. No end
// record is added here, because in a section more records follow before the end.
Bytes PropertyRecords(qbSectionProperties& properties)
{
    return WrittenBy([&](wxOutputStream& out) {
        wxDataOutputStream data(out, wxConvUTF8);
        return properties.WriteProperties(out, data);
    });
}

// What a section without fragments or timings writes: the blocks are still there, with counts of
// 0.
const Bytes kEmptyAssets = BoolRecord("assets-enabled", false) + LongRecord("assets-count", 0) + kEnd;
const Bytes kEmptyTimings = StringRecord("id", "") + StringRecord("name", "") +
                            StringRecord("smil-filename", "") + LongRecord("child-count", 0) + kEnd;

// A fragment list of two fragments, and a bundle of one file with a node that has a child.
Bytes AssetsBlock()
{
    auto fragment = [](const std::string& name) {
        return StringRecord("asset-name", name) + StringRecord("asset-type", "CSS") +
               StringRecord("asset-text", "p {}") + StringRecord("asset-tags", "") +
               StringRecord("asset-configs", "") + StringRecord("asset-keyword", "HEAD") +
               BoolRecord("asset-enabled", true) + kEnd;
    };
    // The end record of the list comes after its fragments, and each fragment has one of its own.
    // In the timings below, by contrast, a parent is closed before its children begin.
    return BoolRecord("assets-enabled", true) + LongRecord("assets-count", 2) + fragment("One") +
           fragment("Two") + kEnd;
}

Bytes TimingsBlock()
{
    // A node's records do not contain its children; the count says how many entries follow. The
    // order is parent first: the bundle, its one file, that file's node n1, then n1's child n2,
    // whose count of 0 ends the tree.
    const Bytes node = StringRecord("id", "n1") + LongRecord("child-count", 1);
    const Bytes leaf = StringRecord("id", "n2") + LongRecord("child-count", 0);
    const Bytes file = StringRecord("media-filename", "ch1.mp3") + LongRecord("child-count", 1);
    return StringRecord("id", "b") + StringRecord("name", "Timings") +
           StringRecord("smil-filename", "ch1.smil") + LongRecord("child-count", 1) + kEnd + file + kEnd +
           node + kEnd + leaf + kEnd;
}

// The records that a section adds to those of rich text. Both flags are true even when the blocks
// that follow are empty, as in the test of a new section.
Bytes SectionRecords(int words, int characters, int caret)
{
    return LongRecord("properties-word-count", words) + LongRecord("properties-character-count", characters) +
           LongRecord("properties-insertion-point", caret) + BoolRecord("properties-have-assets", true) +
           BoolRecord("properties-have-timings", true);
}

} // namespace

TEST(TextSectionScrapTest, NewSectionIsABookSection)
{
    qbTextSectionScrap section;
    EXPECT_EQ("text-section-document", section.GetTypeName());
    EXPECT_EQ("textsection", section.GetIconName());
    EXPECT_TRUE(section.IsBookSection());
    ASSERT_NE(nullptr, section.GetSectionProperties());
    EXPECT_EQ("", section.GetSectionProperties()->m_title);
    // Creation by class name works only while the class stays registered with wxWidgets' run-time
    // type information under this name.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("qbTextSectionScrap"));
    EXPECT_NE(nullptr, wxDynamicCast(made.get(), qbTextSectionScrap));
}

TEST(TextSectionScrapTest, StoredFormIsTheRichTextFormWithTheSectionsRecordsAndBlocks)
{
    qbTextSectionScrap section;
    qbSectionProperties defaults;
    const wxRichTextStyleSheet empty;
    const Bytes sheet = WrittenBy([&](wxOutputStream& out) {
        wxDataOutputStream data(out, wxConvUTF8);
        return SaveStyleSheetRecords(empty, out, data, true);
    });
    // The bytes are compared exactly, so a change in the order of the records, a default or a
    // record name fails here. The word and character counts of -1 mean not yet counted, and the
    // two blocks stand after the end record of the section itself.
    EXPECT_EQ(Text("ADVANCED") + PropertyRecords(defaults) + LongRecord("properties-file-format", 2) +
                  LongRecord("properties-buffer-version", 2) + StringRecord("properties-stylesheet", "") +
                  sheet + SectionRecords(-1, -1, 0) + kEnd + kEmptyAssets + kEmptyTimings,
              WrittenBytes(section));
}

TEST(TextSectionScrapTest, EverythingSurvivesARoundTripPlainAndCompressed)
{
    qbProject project;
    qbTextSectionScrap section("Chapter");
    section.SetProject(&project);
    wxRichTextBuffer buffer;
    buffer.AddParagraphs("It was a dark and stormy night.");
    section.StoreFromBuffer(buffer);
    section.SetCachedCounts(7, 31);
    section.SetCaretPosition(12);
    qbSectionProperties& properties = section.GetProperties();
    properties.m_fileName = "chapter.xhtml";
    properties.m_advancedProperties.SetProperty("epub-type", wxString("chapter"));
    // Timings and asset fragments are handed over as ready-made bytes, which must come back
    // unchanged.
    properties.m_timings = TimingsBlock();
    section.SetAssetFragmentRecords(AssetsBlock());

    // The project's setting is consulted at each write, so the same section gives both forms.
    project.GetProjectData().m_compressProject = false;
    const Bytes plain = WrittenBytes(section);
    EXPECT_EQ(AssetsBlock() + TimingsBlock(),
              plain.substr(plain.size() - AssetsBlock().size() - TimingsBlock().size()));
    project.GetProjectData().m_compressProject = true;
    const Bytes compressed = WrittenBytes(section);
    // The first 12 bytes of the plain form are not part of the compressed data: what follows byte
    // 23 of the compressed form inflates to the rest of the plain one.
    EXPECT_EQ(plain.substr(12), Inflate(compressed.substr(23)));

    for (const Bytes& bytes : {plain, compressed}) {
        qbTextSectionScrap read;
        // A property left from before must be gone after reading the current form; otherwise the
        // IsEqual check below fails.
        read.GetProperties().m_advancedProperties.SetProperty("stale", wxString("x"));
        ASSERT_TRUE(ReadBytes(read, bytes));
        EXPECT_EQ(7, read.GetCachedWordCount());
        EXPECT_EQ(31, read.GetCachedCharacterCount());
        EXPECT_EQ(12, read.GetCaretPosition());
        EXPECT_EQ(2, read.GetContentVersion());
        EXPECT_TRUE(read.GetProperties().m_established);
        // The title is made equal first, so the comparison covers the other properties without
        // asking for the title to come back from the bytes.
        read.GetProperties().m_title = properties.m_title;
        EXPECT_TRUE(read.GetProperties().IsEqual(properties));
        EXPECT_EQ(AssetsBlock(), read.GetAssetFragmentRecords());
        // This section has no project, so it writes the plain form even after it was read from
        // compressed bytes.
        EXPECT_EQ(plain, WrittenBytes(read));
    }
    section.SetProject(nullptr);
}

TEST(TextSectionScrapTest, OlderFormReadsTextStyleSheetRecordsAndBlocks)
{
    qbSectionProperties properties;
    properties.m_notes = "old notes";
    // The older form opens with the XML text itself instead of "ADVANCED", and the style sheet
    // comes before the properties. The end record and the two blocks close it as in the current
    // form.
    const Bytes bytes = Text("<?xml version=\"1.0\"?><richtext/>") + SheetBlock(false) +
                        PropertyRecords(properties) + SectionRecords(3, 14, 2) +
                        LongRecord("properties-buffer-version", 2) + kEnd + AssetsBlock() + TimingsBlock();
    qbTextSectionScrap section;
    // Unlike the current form, the older one leaves advanced properties that are already there in
    // place.
    section.GetProperties().m_advancedProperties.SetProperty("kept", wxString("yes"));
    ASSERT_TRUE(ReadBytes(section, bytes));
    EXPECT_EQ("<?xml version=\"1.0\"?><richtext/>", section.GetText());
    EXPECT_NE(nullptr, section.GetStyleSheet()->FindCharacterStyle("Emphasis"));
    // The version follows from the form that was read: it is 1 although the bytes carry a buffer
    // version record of 2.
    EXPECT_EQ(1, section.GetContentVersion());
    EXPECT_EQ("old notes", section.GetProperties().m_notes);
    EXPECT_TRUE(section.GetProperties().m_established);
    EXPECT_EQ("yes", section.GetProperties().m_advancedProperties.GetPropertyString("kept"));
    EXPECT_EQ(3, section.GetCachedWordCount());
    EXPECT_EQ(14, section.GetCachedCharacterCount());
    EXPECT_EQ(2, section.GetCaretPosition());
    EXPECT_EQ(AssetsBlock(), section.GetAssetFragmentRecords());
    EXPECT_EQ(TimingsBlock(), section.GetProperties().m_timings);
}

TEST(TextSectionScrapTest, ReadOnlyProjectsRecountInsteadOfTakingStoredCounts)
{
    qbTextSectionScrap written;
    written.SetCachedCounts(7, 31);
    const Bytes bytes = WrittenBytes(written);
    qbProject project;
    project.SetReadOnly(true);
    qbTextSectionScrap read;
    // The project must be set before reading, because its read-only state decides whether the
    // stored counts are taken.
    read.SetProject(&project);
    ASSERT_TRUE(ReadBytes(read, bytes));
    // The bytes hold 7 and 31, but the section stays at -1, the value for not counted.
    EXPECT_EQ(-1, read.GetCachedWordCount());
    EXPECT_EQ(-1, read.GetCachedCharacterCount());
    read.SetProject(nullptr);
}

TEST(TextSectionScrapTest, EveryTruncationOrDamageReadsWithoutHarm)
{
    qbTextSectionScrap section;
    section.GetProperties().m_notes = "notes";
    section.GetProperties().m_timings = TimingsBlock();
    section.SetAssetFragmentRecords(AssetsBlock());
    section.SetCachedCounts(4, 20);
    const Bytes whole = WrittenBytes(section);
    // Keeps wxWidgets' log messages silent until the test ends, since the cut input is expected to
    // cause some.
    wxLogNull quiet;
    // Tries a cut at each byte, starting with no input at all. Reading must report success each
    // time, and the two blocks must come back whole or empty.
    for (size_t length = 0; length < whole.size(); ++length) {
        qbTextSectionScrap read;
        EXPECT_TRUE(ReadBytes(read, whole.substr(0, length))) << length;
        // What is kept of a cut block is nothing, never a part that would be written back broken.
        const Bytes& assets = read.GetAssetFragmentRecords();
        EXPECT_TRUE(assets.empty() || assets == AssetsBlock()) << length;
        const Bytes& timings = read.GetProperties().m_timings;
        EXPECT_TRUE(timings.empty() || timings == TimingsBlock()) << length;
    }
    // A timing tree claiming more children than it holds, and one nested without end.
    Bytes deep;
    // 200 levels that each announce one child; the last child never comes.
    for (int i = 0; i < 200; ++i)
        deep += LongRecord("child-count", 1) + kEnd;
    // The two blocks are the last part of the bytes, so taking off their lengths leaves the
    // section's own records, to which a damaged block can be attached.
    const Bytes head = whole.substr(0, whole.size() - AssetsBlock().size() - TimingsBlock().size());
    // The first block announces 0x7fffffff children, the largest signed 32-bit number, and
    // supplies none.
    for (const Bytes& timings : {Bytes(LongRecord("child-count", 0x7fffffff) + kEnd), deep}) {
        qbTextSectionScrap read;
        EXPECT_TRUE(ReadBytes(read, head + AssetsBlock() + timings));
        // Only the timings are dropped: the notes and the assets, which come before them, are
        // kept.
        EXPECT_EQ("notes", read.GetProperties().m_notes);
        EXPECT_TRUE(read.GetProperties().m_timings.empty());
        EXPECT_EQ(AssetsBlock(), read.GetAssetFragmentRecords());
    }
}

TEST(TextSectionScrapTest, CloneAndContentCopy)
{
    qbProject project;
    qbTextSectionScrap section("Part");
    section.SetProject(&project);
    section.SetLoaded(true);
    section.SetCachedCounts(5, 25);
    section.SetCaretPosition(3);
    section.GetProperties().m_guideType = "toc";
    section.SetAssetFragmentRecords(AssetsBlock());
    // The caller owns the clone, and unique_ptr deletes it through its base class.
    std::unique_ptr<tsDocument> copy(section.Clone(&project));
    auto* clone = wxDynamicCast(copy.get(), qbTextSectionScrap);
    ASSERT_NE(nullptr, clone);
    EXPECT_TRUE(clone->IsModified());
    EXPECT_EQ(5, clone->GetCachedWordCount());
    EXPECT_TRUE(clone->GetProperties().IsEqual(section.GetProperties()));
    // Both sections leave the project before their bytes are compared, so they are written under
    // the same conditions.
    clone->SetProject(nullptr);
    section.SetProject(nullptr);
    EXPECT_EQ(WrittenBytes(section), WrittenBytes(*clone));

    qbTextSectionScrap target;
    target.CopyContentFrom(section, false);
    // With false the properties stay as they were, here at the default "(none)", while the asset
    // fragments and the counts are copied all the same.
    EXPECT_EQ("(none)", target.GetProperties().m_guideType);
    EXPECT_EQ(AssetsBlock(), target.GetAssetFragmentRecords());
    EXPECT_EQ(25, target.GetCachedCharacterCount());
    target.CopyContentFrom(section, true);
    EXPECT_EQ("toc", target.GetProperties().m_guideType);
}

// A drawing (its properties, picture, SVG and MathML sources) in a book section comes back from the
// project file exactly as it was saved.
TEST_F(DocumentProjectTest, ADrawingInABookSectionSurvivesSaveAndReopen)
{
    const wxString path = m_dir.File("Drawing.quobe");
    std::unique_ptr<qbProject> project = Create(path);
    auto* section = wxDynamicCast(Add(*project, project->GetContentFolder(), "text-section-document", "Figures"),
                                  qbTextSectionScrap);
    ASSERT_NE(nullptr, section);

    wxRichTextBuffer buffer;
    buffer.AddParagraph("See the figure:");
    auto* paragraph = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    auto* field = new wxRichTextImageField("drawing-object");
    wxRichTextDrawingInfo drawing;
    drawing.m_alt = "A red square";
    drawing.m_tag = "math";
    drawing.m_showImage = true;
    drawing.m_svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    drawing.m_mathML = "<math><mi>x</mi></math>";
    drawing.m_svgMode = 2;
    // A picture of 12 by 7 pixels, filled with one colour and stored as PNG, a lossless format.
    wxImage picture(12, 7);
    picture.SetRGB(wxRect(0, 0, 12, 7), 220, 0, 0);
    drawing.m_imageBlock.MakeImageBlock(picture, wxBITMAP_TYPE_PNG, 80);
    drawing.StoreInField(field);
    paragraph->AppendChild(field);
    buffer.UpdateRanges();
    // The reference is read back from the field rather than taken from the drawing, so the final
    // comparison judges only what saving and reopening does, not what storing in the field may
    // alter.
    wxRichTextDrawingInfo saved;
    saved.ReadFromField(field);

    section->StoreFromBuffer(buffer);
    section->SetLoaded(true);
    section->SetModified(true);
    project->SetModified(true);
    ASSERT_TRUE(project->Save(0));
    // The first project is closed before the same file is opened again, so what is read can only
    // come from the file.
    Close(project);

    std::unique_ptr<qbProject> reopened = Open(path);
    auto* read = wxDynamicCast(Find(reopened->GetProjectRoot(), "Figures"), qbTextSectionScrap);
    ASSERT_NE(nullptr, read);
    // The content must be loaded from the project before it can be put into a buffer.
    ASSERT_TRUE(read->LoadContent());
    wxRichTextBuffer loaded;
    read->LoadIntoBuffer(loaded, nullptr);
    auto* readParagraph = wxDynamicCast(loaded.GetChild(0), wxRichTextParagraph);
    ASSERT_NE(nullptr, readParagraph);
    wxRichTextImageField* readField = nullptr;
    // The paragraph also holds the text "See the figure:", so the field is looked for by its class
    // and not by its place.
    for (wxRichTextObjectList::compatibility_iterator node = readParagraph->GetChildren().GetFirst(); node;
         node = node->GetNext())
        if (auto* found = wxDynamicCast(node->GetData(), wxRichTextImageField))
            readField = found;
    ASSERT_NE(nullptr, readField);
    wxRichTextDrawingInfo reread;
    reread.ReadFromField(readField);
    EXPECT_TRUE(reread == saved);
    EXPECT_TRUE(readField->ShowsImage());
    Close(reopened);
}

TEST_F(DocumentProjectTest, BookSectionsAreStoredAndReopenedWithPropertiesCaretAndCounts)
{
    for (bool compress : {false, true}) {
        // Names the pass in failure messages, as both run the same checks.
        SCOPED_TRACE(compress);
        const wxString path = m_dir.File(compress ? "Sections-z.quobe" : "Sections.quobe");
        std::unique_ptr<qbProject> project = Create(path);
        // Must be set before saving, since it decides the form in which the section is stored.
        project->GetProjectData().m_compressProject = compress;
        auto* section =
            wxDynamicCast(Add(*project, project->GetContentFolder(), "text-section-document", "Chapter One"),
                          qbTextSectionScrap);
        ASSERT_NE(nullptr, section);
        wxRichTextBuffer buffer;
        buffer.AddParagraphs("Call me Ishmael. Some years ago.");
        section->StoreFromBuffer(buffer);
        section->SetLoaded(true);
        int characters = 0;
        // Counts the words and, through the pointer, the characters. The number of characters is
        // not fixed here but kept for comparison after reopening.
        const int words = section->GetWordCount(wxString(), &characters, false, true, false);
        EXPECT_EQ(6, words);
        section->SetCaretPosition(9);
        section->GetProperties().m_fileName = "one.xhtml";
        section->GetProperties().m_excludedFormats.Add("Kindle");
        section->GetProperties().m_pageLayout.m_pageStartNumber = 3;
        section->SetModified(true);
        project->SetModified(true);
        ASSERT_TRUE(project->Save(0));
        Close(project);

        std::unique_ptr<qbProject> reopened = Open(path);
        auto* read = wxDynamicCast(Find(reopened->GetProjectRoot(), "Chapter One"), qbTextSectionScrap);
        ASSERT_NE(nullptr, read);
        ASSERT_TRUE(read->LoadContent());
        // SetCachedCounts is not called in this test, so the stored 6 comes from the section's own
        // counting of "Call me Ishmael. Some years ago."
        EXPECT_EQ(6, read->GetCachedWordCount());
        EXPECT_EQ(characters, read->GetCachedCharacterCount());
        EXPECT_EQ(9, read->GetCaretPosition());
        EXPECT_EQ("one.xhtml", read->GetProperties().m_fileName);
        ASSERT_EQ(1u, read->GetProperties().m_excludedFormats.size());
        EXPECT_EQ(3, read->GetProperties().m_pageLayout.m_pageStartNumber);
        wxRichTextBuffer loaded;
        read->LoadIntoBuffer(loaded, nullptr);
        EXPECT_EQ("Call me Ishmael. Some years ago.", loaded.GetText());
        Close(reopened);
    }
}
