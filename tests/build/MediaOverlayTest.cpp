// Media overlays of sections written as SMIL: without timings every spoken paragraph, with
// timings only labelled clips; the Epub 3 and the DAISY dialect, byte for byte.

#include "project/InMemoryProject.h"
#include "build/qbBookBuilder.h"

#include "build/EpubText.h"
#include "build/ebEpubGenerator.h"
#include "documents/qbTextSectionScrap.h"
#include "project/qbBuildConfiguration.h"
#include "project/wxSMILFile.h"
#include "support/TestSupport.h"

#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>

#include <gtest/gtest.h>

using namespace quobe::test;

namespace {

// Builds a section's text in memory, writes its overlay into a temporary folder and compares the
// file's text. Overlay generation also writes into the buffer, storing ids and references on
// paragraphs, so the tests check those as well.
class MediaOverlayTest : public InMemoryProjectTest
{
protected:
    // Turns all formats off before enabling "epub", so tests start in the Epub 3 dialect and reach
    // the DAISY one by adding "dtb". The output file name and the language set here reappear in
    // the expected files, and the buffer is emptied so that the first paragraph a test adds is the
    // first one spoken.
    MediaOverlayTest() : m_configuration("Book", wxString())
    {
        m_project.EnsureRootFolders();
        m_section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Chapter 1");
        m_section->SetOutputFileName("text.xhtml");
        m_project.GetProjectData().m_basicInfo.SetLanguage("en");
        m_configuration.DefineOptions();
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("epub", true);
        m_generator.GetFileLocations().m_workingFolder = m_dir.Path();
        m_buffer.DeleteChildren();
    }

    // AddParagraph does not return the paragraph, so it is fetched as the buffer's last child.
    // Without an id the property stays unset, which leaves it to the generator to make one.
    wxRichTextParagraph* Paragraph(const wxString& text, const wxString& id = wxString())
    {
        m_buffer.AddParagraph(text);
        auto* paragraph = wxDynamicCast(m_buffer.GetChildren().GetLast()->GetData(), wxRichTextParagraph);
        if (!id.empty())
            paragraph->GetProperties().SetProperty("Id", id);
        return paragraph;
    }

    // An opening marker goes in front of the paragraph's first child, so that paragraph must
    // already have one; a closing marker goes to the end. The tag is "section" unless the caller
    // changes it on the returned field.
    wxRichTextField* Marker(wxRichTextParagraph* paragraph, bool opening, const wxString& epubType)
    {
        auto* field = new wxRichTextField("element", paragraph);
        field->GetProperties().SetProperty("ActualTag", wxString("section"));
        field->GetProperties().SetProperty("StartTag", wxString(opening ? "yes" : "no"));
        field->GetProperties().SetProperty("Epub type", epubType);
        if (opening)
            paragraph->InsertChild(field, paragraph->GetChildren().GetFirst()->GetData());
        else
            paragraph->AppendChild(field);
        return field;
    }

    // Starts with a new file object and a counter of 1 on each call, then reads the result back
    // from the OPS folder under the working folder. Ids stored in the buffer by an earlier call
    // remain.
    std::string Generate(bool useTimings = false, const qbBuildConfiguration* configuration = nullptr)
    {
        unsigned counter = 1;
        wxSMILFile smil;
        EXPECT_TRUE(qbBookBuilder(m_project).GenerateMediaOverlay(
            "text_overlay.smil", smil, "", m_buffer, *m_section, m_section->GetProperties(),
            configuration ? configuration : &m_configuration, m_generator, useTimings, counter));
        const auto bytes = ReadBytes(m_dir.File("OPS/text_overlay.smil"));
        return std::string(bytes.begin(), bytes.end());
    }

    TempDir m_dir;
    qbBuildConfiguration m_configuration;
    qbTextSectionScrap* m_section;
    ebEpubGenerator m_generator;
    wxRichTextBuffer m_buffer;
};

const char* const kHead =
    "<smil xmlns=\"http://www.w3.org/ns/SMIL\" xmlns:epub=\"http://www.idpf.org/2007/ops\" "
    "version=\"3.0\">\n  <body>\n";
const char* const kTail = "  </body>\n</smil>\n";

// The empty paragraph gets no entry. Element ids start at id2 because the root has taken id1.
TEST_F(MediaOverlayTest, EverySpokenParagraphWithoutTimings)
{
    wxRichTextParagraph* first = Paragraph("A");
    Paragraph("");
    wxRichTextParagraph* second = Paragraph("B");
    Paragraph("C", "p7");
    Paragraph("D");
    // An id the section already uses is never made again.
    Paragraph("E", "smil_id_3");

    // Text ids are numbered apart from element ids: A and B get 1 and 2, C keeps p7 without using
    // up a number, and D skips 3, which E already owns, and gets 4.
    const std::string expected =
        std::string(kHead) +
        "    <par id=\"id2\">\n      <text src=\"text.xhtml#smil_id_1\"/>\n    </par>\n"
        "    <par id=\"id3\">\n      <text src=\"text.xhtml#smil_id_2\"/>\n    </par>\n"
        "    <par id=\"id4\">\n      <text src=\"text.xhtml#p7\"/>\n    </par>\n"
        "    <par id=\"id5\">\n      <text src=\"text.xhtml#smil_id_4\"/>\n    </par>\n"
        "    <par id=\"id6\">\n      <text src=\"text.xhtml#smil_id_3\"/>\n    </par>\n" +
        kTail;
    EXPECT_EQ(expected, Generate());
    // The made ids are stored on the paragraphs, since the page must carry the same ids the
    // overlay points to.
    EXPECT_EQ("smil_id_1", first->GetProperties().GetPropertyString("Id"));
    EXPECT_EQ("smil_id_2", second->GetProperties().GetPropertyString("Id"));
    // References back into the overlay belong to the DAISY dialect.
    EXPECT_FALSE(first->GetProperties().HasProperty("SMILRef"));

    const ebHtmlFileArray& files = m_generator.GetFileLocations().m_htmlFiles;
    ASSERT_EQ(1u, files.GetCount());
    // The overlay is registered among the generator's files with its media type but kept out of
    // the reading order.
    EXPECT_EQ("text_overlay.smil", files[0].m_filename);
    EXPECT_EQ("application/smil+xml", files[0].m_mediaType);
    EXPECT_FALSE(files[0].m_includeInSpine);
}

// Asides, tables and boxes are spoken too, in reading order: each is a sequence of its own (a table one
// per row and cell) around the paragraphs inside it. An Epub 3 sequence that names no element of the
// page gives its paragraphs to the sequence around it; the DAISY dialect keeps every sequence and
// stamps each element with its node.
TEST_F(MediaOverlayTest, AsidesTablesAndBoxesGetSequencesOfTheirOwn)
{
    Paragraph("Before");
    wxRichTextField* aside = Marker(Paragraph("Aside"), true, "sidebar");
    aside->GetProperties().SetProperty("ActualTag", wxString("aside"));
    // The closing marker sits in an empty paragraph, which is not spoken and so takes no id.
    Marker(Paragraph(""), false, "")->GetProperties().SetProperty("ActualTag", wxString("aside"));
    wxRichTextParagraph* holder = Paragraph("");
    auto* table = new wxRichTextTable(holder);
    table->CreateTable(1, 2);
    holder->AppendChild(table);
    for (int column = 0; column < 2; ++column) {
        // Clears what the cell holds from its creation, so that the added paragraph is its sole
        // content.
        table->GetCell(0, column)->DeleteChildren();
        table->GetCell(0, column)->AddParagraph(column == 0 ? "Cell one" : "Cell two");
    }
    wxRichTextParagraph* boxHolder = Paragraph("");
    auto* box = new wxRichTextBox(boxHolder);
    boxHolder->AppendChild(box);
    box->DeleteChildren();
    box->AddParagraph("Boxed");
    Paragraph("After");
    m_buffer.UpdateRanges();

    // Builds one expected entry from its indentation, element id and text id: par(4, 2, 1) is id2
    // pointing to smil_id_1, indented by four blanks.
    auto par = [](int indent, int id, int text) {
        const std::string blanks(static_cast<size_t>(indent), ' ');
        return blanks + "<par id=\"id" + std::to_string(id) + "\">\n" + blanks + "  <text src=\"text.xhtml#smil_id_" +
               std::to_string(text) + "\"/>\n" + blanks + "</par>\n";
    };
    // Sequence ids are taken all the same: id3 the aside, id5 to id9 the table, id11 the box.
    EXPECT_EQ(std::string(kHead) + par(4, 2, 1) + par(4, 4, 2) + par(4, 8, 3) + par(4, 10, 4) + par(4, 12, 5) +
                  par(4, 13, 6) + kTail,
              Generate());

    // "epub" stays enabled; adding "dtb" is enough to change the dialect.
    m_configuration.SetFormatEnabled("dtb", true);
    // Runs over the same buffer, so the paragraphs already have smil_id_1 to smil_id_6 from the
    // first run and keep them.
    const std::string daisy = Generate();
    // The table is id5, its row id6 and its cells id7 and id9, with the paragraphs id8 and id10
    // inside the cells. The search starts at the outer sequence, so the file's head is not
    // compared here.
    EXPECT_NE(std::string::npos,
              daisy.find("    <seq id=\"id1\">\n" + par(6, 2, 1) + "      <seq id=\"id3\">\n" + par(8, 4, 2) +
                         "      </seq>\n      <seq id=\"id5\">\n        <seq id=\"id6\">\n          <seq id=\"id7\">\n" +
                         par(12, 8, 3) + "          </seq>\n          <seq id=\"id9\">\n" + par(12, 10, 4) +
                         "          </seq>\n        </seq>\n      </seq>\n      <seq id=\"id11\">\n" + par(8, 12, 5) +
                         "      </seq>\n" + par(6, 13, 6) + "    </seq>\n" + kTail))
        << daisy;
    EXPECT_EQ("text_overlay.smil#id3", aside->GetProperties().GetPropertyString("SMILRef"));
    EXPECT_EQ("text_overlay.smil#id5", table->GetProperties().GetPropertyString("SMILRef"));
    EXPECT_EQ("text_overlay.smil#id9", table->GetCell(0, 1)->GetProperties().GetPropertyString("SMILRef"));
    EXPECT_EQ("text_overlay.smil#id11", box->GetProperties().GetPropertyString("SMILRef"));
}

// The chapter's element has no id of its own to read, so its sequence gives its clips to the body.
TEST_F(MediaOverlayTest, OneChapterSectionBecomesTheRoot)
{
    // The chapter's sequence still uses up id2 although it is not written, so the first entry is
    // id3.
    Marker(Paragraph("A"), true, "chapter");
    Paragraph("B");
    Marker(Paragraph(""), false, "");
    const std::string expected =
        std::string(kHead) +
        "    <par id=\"id3\">\n      <text src=\"text.xhtml#smil_id_1\"/>\n    </par>\n"
        "    <par id=\"id4\">\n      <text src=\"text.xhtml#smil_id_2\"/>\n    </par>\n" +
        kTail;
    EXPECT_EQ(expected, Generate());
}

// Unlike in Epub 3, the root sequence is written, as id1, and the project's language appears on
// the smil element.
TEST_F(MediaOverlayTest, DaisyDialectStampsItsReferences)
{
    wxRichTextParagraph* paragraph = Paragraph("A", "p1");
    m_configuration.SetFormatEnabled("dtb", true);
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE smil PUBLIC \"-//NISO//DTD dtbsmil 2005-2//EN\" "
        "\"http://www.daisy.org/z3986/2005/dtbsmil-2005-2.dtd\">\n"
        "<smil xmlns=\"http://www.w3.org/2001/SMIL20/\" xml:lang=\"en\">\n  <body>\n"
        "    <seq id=\"id1\">\n"
        "      <par id=\"id2\">\n        <text src=\"text.xhtml#p1\"/>\n      </par>\n"
        "    </seq>\n" +
        std::string(kTail);
    EXPECT_EQ(expected, Generate());
    // The reference names the overlay file and the element's id in it, so the page can point back
    // to its entry.
    EXPECT_EQ("text_overlay.smil#id2", paragraph->GetProperties().GetPropertyString("SMILRef"));
}

TEST_F(MediaOverlayTest, LabelledClipsWithTimings)
{
    wxSMILFileBundle bundle;
    wxSMILFile set;
    set.m_mediaFileName = "media.mp3";
    // The same node is added twice under different targets. The first keeps "label" in the output,
    // so the tree holds copies.
    wxSMILNode clip;
    clip.m_type = wxSMILNode::Parallel;
    clip.m_targetId = "label";
    clip.m_clipStart = 1.5;
    clip.m_clipEnd = 3.0;
    set.m_root.AddChild(clip);
    clip.m_targetId = "absent";
    set.m_root.AddChild(clip);
    bundle.m_files.Add(set);
    wxMemoryOutputStream out;
    wxDataOutputStream data(out, wxConvUTF8);
    bundle.Save(out, data);
    // The bundle is saved as binary data that may contain zero bytes, so the string is sized by
    // the stream's length and filled in place.
    std::string records(out.GetLength(), '\0');
    out.CopyTo(&records[0], records.size());
    m_section->GetProperties().m_timings = records;

    Paragraph("Spoken", "label");
    Paragraph("Silent");
    // With timings the clips decide what is written: "Silent" has no clip and is left out. The
    // times 1.5 and 3.0 come out as clock values with three decimals.
    const std::string expected =
        std::string(kHead) +
        "    <par id=\"id2\">\n      <text src=\"text.xhtml#label\"/>\n"
        "      <audio src=\"media.mp3\" clipBegin=\"0:00:01.500\" clipEnd=\"0:00:03.000\"/>\n"
        "    </par>\n" +
        kTail;
    EXPECT_EQ(expected, Generate(true));
    // A clip whose label is not in the text gives a warning and no entry, while generation itself
    // still succeeds.
    const ebEpubErrors& messages = m_project.GetAllBuildMessages();
    ASSERT_EQ(1u, messages.GetCount());
    EXPECT_EQ("WARNING (Quobe): label 'absent' in the timing set was not found in document Chapter 1.",
              messages.Item(0).GetText());
}

// The second call tries 2, finds it used and takes 3, leaving the counter at 4, one past the last
// id. A made id is added to the used list, so it cannot be given out twice.
TEST(SMILWriterTest, UniqueIdsAndClockValues)
{
    wxSortedArrayString used;
    used.Add("smil_id_2");
    unsigned counter = 1;
    EXPECT_EQ("smil_id_1", qbBookBuilder::MakeUniqueId("smil_id_%ld", counter, used));
    EXPECT_EQ("smil_id_3", qbBookBuilder::MakeUniqueId("smil_id_%ld", counter, used));
    EXPECT_EQ(4u, counter);
    EXPECT_NE(wxNOT_FOUND, used.Index("smil_id_3"));
    // 3725.5 seconds are 1 hour (3600), 2 minutes (120) and 5.5 seconds. Hours are not padded,
    // while minutes and seconds have two digits.
    EXPECT_EQ("1:02:05.500", FormatClockValue(3725.5));
    EXPECT_EQ("0:00:12.250", FormatClockValue(12.25));
}

} // namespace
