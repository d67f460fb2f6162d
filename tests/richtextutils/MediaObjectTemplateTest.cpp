/*
 * Checks media objects from their stored text to the HTML written for them. The first tests cover
 * the track list's text form and the media record, which travels between its fields, a special
 * object's properties and a field's properties. The MediaOutput fixture registers a template and
 * makes one special object from it; its tests change that object's properties step by step and
 * compare the markup, which also depends on the Epub version, the HTML level and a static switch
 * shared by all templates.
 */
#include "richtextutils/templates/wxRichTextMediaObjectTemplate.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>

#include <memory>

namespace {

std::vector<wxString> Pieces(const wxString& text)
{
    return SplitMediaPieces(text, '|');
}

TEST(MediaTracks, TextFormBothWays)
{
    EXPECT_EQ(std::vector<wxString>{}, Pieces(""));
    // Empty pieces at the end are dropped, but text that is not empty gives at least one piece.
    // Empty pieces at the start or in the middle stay, so that positions in parallel lists still
    // correspond.
    EXPECT_EQ(std::vector<wxString>{""}, Pieces("|||"));
    EXPECT_EQ((std::vector<wxString>{"a"}), Pieces("a||"));
    EXPECT_EQ((std::vector<wxString>{"", "a", "", "b"}), Pieces("|a||b|"));

    wxRichTextMediaTrackArray tracks;
    EXPECT_EQ("", tracks.ToString());
    wxRichTextMediaTrack captions;
    captions.m_fileName = "captions.vtt";
    captions.m_kind = "captions";
    captions.m_default = true;
    tracks.Add(captions);
    wxRichTextMediaTrack bare;
    // Clears the values a new track starts with, to show how empty fields are written: an empty
    // kind becomes "subtitles", while an empty file name, language or label becomes "(none)".
    bare.m_kind.clear();
    bare.m_language.clear();
    bare.m_label = "Deutsch";
    tracks.Add(bare);
    EXPECT_EQ("captions.vtt;captions;en;(none);1|(none);subtitles;(none);Deutsch;0", tracks.ToString());

    wxRichTextMediaTrackArray read;
    read.FromString(tracks.ToString());
    ASSERT_EQ(2u, read.GetCount());
    EXPECT_EQ("captions.vtt", read.Item(0).m_fileName);
    EXPECT_TRUE(read.Item(0).m_default);
    // The marker "(none)" is turned back into an empty string, so it never shows up as a file name
    // or language.
    EXPECT_EQ("", read.Item(1).m_fileName);
    EXPECT_EQ("", read.Item(1).m_language);
    EXPECT_EQ("Deutsch", read.Item(1).m_label);

    struct Row
    {
        const char* text;
        size_t count;
        const char* file;
        const char* kind;
        const char* language;
        bool isDefault;
    };
    // Missing fields take the defaults "subtitles" and "en". An empty kind between semicolons
    // stays empty, yet an empty language still becomes "en"; only "(none)" clears it. The default
    // flag is set by "1" and not by "true". A lone bar counts as one track without a file.
    const Row rows[] = {
        {"", 0, "", "", "", false},
        {"movie.vtt", 1, "movie.vtt", "subtitles", "en", false},
        {"a.vtt;chapters;;;", 1, "a.vtt", "chapters", "en", false},
        {"a.vtt;;fr;;1", 1, "a.vtt", "", "fr", true},
        {"a.vtt;captions;de;;true", 1, "a.vtt", "captions", "de", false},
        {"a.vtt||", 1, "a.vtt", "subtitles", "en", false},
        {"|", 1, "", "subtitles", "en", false},
        {"a.vtt|b.vtt", 2, "a.vtt", "subtitles", "en", false},
    };
    for (const Row& row : rows) {
        wxRichTextMediaTrackArray parsed;
        // A track already present shows that parsing replaces the array's contents instead of
        // adding to them.
        parsed.Add(wxRichTextMediaTrack());
        parsed.FromString(row.text);
        ASSERT_EQ(row.count, parsed.GetCount()) << row.text;
        if (row.count == 0)
            continue;
        EXPECT_EQ(row.file, parsed.Item(0).m_fileName) << row.text;
        EXPECT_EQ(row.kind, parsed.Item(0).m_kind) << row.text;
        EXPECT_EQ(row.language, parsed.Item(0).m_language) << row.text;
        EXPECT_EQ("", parsed.Item(0).m_label) << row.text;
        EXPECT_EQ(row.isDefault, parsed.Item(0).m_default) << row.text;
    }
}

TEST(MediaRecord, StoredFormRoundTrips)
{
    wxRichTextMediaInfo defaults;
    wxRichTextSpecialObject written;
    defaults.WriteToObject(written);
    EXPECT_EQ("Video", written.GetProperty("MediaKind"));
    EXPECT_EQ("yes", written.GetProperty("ShowControls"));
    EXPECT_EQ("", written.GetProperty("FileName"));
    EXPECT_EQ("", written.GetProperty("Tracks"));
    EXPECT_EQ("", written.GetProperty("Attributes"));

    wxRichTextMediaInfo info;
    info.m_fileName = "clips/a.mp4|clips/a.webm";
    info.m_mediaKind = "Audio";
    info.m_mediaTitle = "Birdsong";
    info.m_showControls = false;
    info.m_alt = "No audio here.";
    info.m_attributes.GetTextBoxAttr().GetWidth().SetValue(300, wxTEXT_ATTR_UNITS_PIXELS);
    wxRichTextSpecialObject special;
    info.WriteToObject(special);
    EXPECT_EQ("Birdsong", special.GetProperty("Title")) << "the media title is what is stored";
    EXPECT_EQ("no", special.GetProperty("ShowControls"));
    const wxRichTextMediaInfo back(special);
    EXPECT_FALSE(back.Equals(info)) << "reading fills the picture's title too";
    // The stored title is read into both title fields, so the original needs the same value in
    // both before the two records can be equal.
    info.m_title = info.m_mediaTitle;
    EXPECT_TRUE(back.Equals(info));
    EXPECT_EQ("Birdsong", back.m_title);
    EXPECT_EQ(300, back.m_attributes.GetTextBoxAttr().GetWidth().GetValue());

    // Only "yes" shows controls.
    for (const char* text : {"Yes", "true", ""}) {
        wxRichTextSpecialObject other;
        other.SetProperty("ShowControls", text);
        EXPECT_FALSE(wxRichTextMediaInfo(other).m_showControls) << text;
    }
    // Older objects kept their size as text: it becomes attributes when none are stored.
    wxRichTextSpecialObject older;
    // The text "320px" becomes a width of 320 pixels and the alignment "left" a float mode. The
    // old fields are empty afterwards, so the size is held in one place only.
    older.SetProperty("Width", "320px");
    older.SetProperty("Alignment", "left");
    const wxRichTextMediaInfo converted(older);
    EXPECT_FALSE(converted.HasLegacySizeFields());
    EXPECT_EQ(wxTextAttrDimension(320, wxTEXT_ATTR_UNITS_PIXELS),
              converted.m_attributes.GetTextBoxAttr().GetWidth());
    EXPECT_EQ(wxTEXT_BOX_ATTR_FLOAT_LEFT, converted.m_attributes.GetTextBoxAttr().GetFloatMode());

    // On a field: the display properties too.
    wxRichTextProperties properties;
    info.WriteToProperties(properties);
    EXPECT_EQ("audio", properties.GetPropertyString("FieldObjectNameOverride"));
    // The label shows the last file of the list without its folder: "clips/a.mp4|clips/a.webm"
    // gives "a.webm". The kind above it is written in lower case.
    EXPECT_EQ("a.webm", properties.GetPropertyString("FieldValueLabel"));
    wxRichTextMediaInfo fromField;
    fromField.ReadFromProperties(properties);
    EXPECT_EQ(info.m_fileName, fromField.m_fileName);
    EXPECT_EQ(info.m_attributes, fromField.m_attributes);
    EXPECT_FALSE(fromField.m_showControls);
}

class MediaOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registry.Add(media = new wxRichTextMediaObjectTemplate);
        registry.BuildIndex();
        // The object is made from the template and so starts with its default properties, such as
        // the kind "Video". This has to follow the creation of the template.
        special = wxRichTextSpecialObject(media);
    }
    // The switch is static and would stay off for later tests after the one that turns it off, so
    // it is turned on again after each test.
    void TearDown() override { wxRichTextMediaObjectTemplate::SetGenerateMediaObjects(true); }

    // Joins the start and end markup for the current properties. The defaults stand for Epub 3
    // with HTML level 4, where tracks and source lines are already allowed because of the Epub
    // version alone.
    wxString Write(int epubVersion = 300, int htmlLevel = 4)
    {
        writer.m_epubVersion = epubVersion;
        writer.SetHTMLLevel(htmlLevel);
        return media->GetHTMLStart(special, nullptr, 1, nullptr, &writer) +
               media->GetHTMLEnd(special, nullptr, 1);
    }

    wxRichTextSpecialObjectTemplates registry;
    wxRichTextMediaObjectTemplate* media = nullptr;
    wxRichTextSpecialObject special;
    wxRichTextHTMLAdvHandler writer;
};

TEST_F(MediaOutput, IdentityAndAnswers)
{
    EXPECT_EQ(media, registry.FindTemplate("media-object"));
    EXPECT_EQ("Media object", media->GetDisplayName());
    EXPECT_EQ("A media object - audio, video or image.", media->GetDescription());
    EXPECT_EQ("Media Object", media->GetMenuLabel());
    EXPECT_EQ(wxColour(225, 252, 255), media->GetBackgroundColour());
    EXPECT_TRUE(wxRichTextBuffer::FindFieldType("media-object"));
    EXPECT_EQ(wxSize(16, 16), media->GetBitmap().GetSize());
    EXPECT_EQ(12u, media->GetDefaultProperties().GetCount());
    EXPECT_EQ("Video", special.GetProperty("MediaKind"));
    EXPECT_EQ("yes", special.GetProperty("ShowControls"));
    for (int formats : {0, 1, 4, 17})
        EXPECT_EQ(0x09, media->GetExportFlags(special, nullptr, formats));
    EXPECT_TRUE(media->CanExportHTML(special, nullptr));
    EXPECT_TRUE(media->CanExportODT(special, nullptr));
    EXPECT_FALSE(media->CanExportText(special, nullptr));
    EXPECT_EQ("", media->GetODTStart(special, nullptr, 0, nullptr, nullptr));
    EXPECT_FALSE(media->UsesLinkCursor(nullptr));
    EXPECT_TRUE(media->GetMediaFileNames().IsEmpty());

    special.SetProperty("MediaKind", "Audio");
    special.SetProperty("FileName", "sounds/birds.ogg");
    // The two display properties are worked out from the kind and the file name when this is
    // called.
    media->UpdateLabel(special);
    EXPECT_EQ("audio", special.GetProperty("FieldObjectNameOverride"));
    EXPECT_EQ("birds.ogg", special.GetProperty("FieldValueLabel"));

    // The clone belongs to the caller, so the smart pointer deletes it.
    std::unique_ptr<wxRichTextSpecialObjectTemplate> copy(media->Clone());
    EXPECT_TRUE(wxDynamicCast(copy.get(), wxRichTextMediaObjectTemplate));
    EXPECT_EQ("media-object", copy->GetName());
    wxRichTextSpecialObject invalid;
    // An object marked as not valid makes the editor give up with false, which lets the test run
    // without a window or a buffer.
    invalid.SetValid(false);
    EXPECT_FALSE(media->EditProperties(nullptr, invalid, wxRichTextRange(0, 0), nullptr));
}

TEST_F(MediaOutput, ElementsForEachKindAndTarget)
{
    special.SetProperty("FileName", "movie.mp4");
    special.SetProperty("Title", "A \"short\" film");
    special.SetProperty("PosterFileName", "poster.jpg");
    special.SetProperty("Alt", "Your reader cannot play <b>video</b>.");
    // The blank is not allowed in an id and comes out as an underscore.
    special.SetProperty("Id", "film one");
    special.SetProperty("Class", "wide");
    // The second track has no language, no label and a 0 as its last field, so its element carries
    // just the kind and the source.
    special.SetProperty("Tracks", "en.vtt;captions;en;English;1|de.vtt;subtitles;(none);;0");
    // Quotes in the title are escaped because it is an attribute. The alternative text goes
    // between the tags as it stands, with its markup intact.
    EXPECT_EQ(
        "<video src=\"movie.mp4\" controls=\"controls\" title=\"A &quot;short&quot; film\" "
        "poster=\"poster.jpg\" id=\"film_one\" class=\"wide\">\n"
        "  <track kind=\"captions\" src=\"en.vtt\" srclang=\"en\" label=\"English\" default=\"default\"/>\n"
        "  <track kind=\"subtitles\" src=\"de.vtt\"/>\n"
        "Your reader cannot play <b>video</b>.</video>",
        Write());
    // Epub 2 below HTML 5: no tracks.
    EXPECT_EQ(
        "<video src=\"movie.mp4\" controls=\"controls\" title=\"A &quot;short&quot; film\" "
        "poster=\"poster.jpg\" id=\"film_one\" class=\"wide\">Your reader cannot play <b>video</b>.</video>",
        Write(200, 4));

    // Two files: no src, a source line each with its type (HTML 5 or Epub 3 only).
    special.SetProperty("FileName", "a.mp4 | a.webm");
    // The types are paired with the files by position. The second type is empty, so the second
    // source line has no type attribute. The blanks around the bar between the file names are
    // trimmed.
    special.SetProperty("MediaType", "video/mp4|");
    // Properties stay set from one step to the next, so those of the previous step are cleared to
    // leave only the sources in the result.
    special.SetProperty("Tracks", "");
    special.SetProperty("ShowControls", "no");
    special.SetProperty("PosterFileName", "");
    special.SetProperty("Title", "");
    special.SetProperty("Id", "");
    special.SetProperty("Class", "");
    special.SetProperty("Alt", "");
    EXPECT_EQ("<video>\n<source src=\"a.mp4\" type=\"video/mp4\"/>\n<source src=\"a.webm\"/></video>",
              Write(200, 5));
    // Below HTML 5 and Epub 3 there are no source lines, and two files give no src attribute
    // either, so the element is empty.
    EXPECT_EQ("<video></video>", Write(200, 4));

    // Audio: never a poster or tracks; a width in pixels gives an attribute and a style.
    special.SetProperty("MediaKind", "AUDIO");
    special.SetProperty("FileName", "birds.ogg");
    special.SetProperty("ShowControls", "yes");
    special.SetProperty("PosterFileName", "poster.jpg");
    special.SetProperty("Tracks", "en.vtt");
    special.SetProperty("Width", "200px");
    EXPECT_EQ("<audio src=\"birds.ogg\" width=\"200\" controls=\"controls\" style=\"width: 200px;\"></audio>",
              Write());

    // An image: an img element with alt, never controls, title or poster.
    special.SetProperty("MediaKind", "Image");
    special.SetProperty("Width", "");
    special.SetProperty("FileName", "map&key.png");
    special.SetProperty("Title", "Map");
    special.SetProperty("Alt", "A map");
    EXPECT_EQ("<img src=\"map&amp;key.png\" alt=\"A map\"/>", Write());

    // A kind that is none of the known three gives no markup at all, neither a start nor an end.
    special.SetProperty("MediaKind", "Slideshow");
    EXPECT_EQ("", Write());
    // Back to a kind that wrote an element a moment ago, so that the empty result below can come
    // only from the switch.
    special.SetProperty("MediaKind", "Image");
    wxRichTextMediaObjectTemplate::SetGenerateMediaObjects(false);
    EXPECT_EQ("", Write());
}

} // namespace
