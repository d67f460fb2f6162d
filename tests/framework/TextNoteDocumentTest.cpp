#include "framework/tsTextNoteDocument.h"

#include <wx/mstream.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Stored(tsTextNoteDocument& note)
{
    wxMemoryOutputStream stream;
    EXPECT_TRUE(note.WriteContent(stream));
    std::string bytes(stream.GetLength(), '\0');
    if (!bytes.empty())
        stream.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

TEST(TextNoteDocumentTest, ContentIsUtf8WithCarriageReturns)
{
    struct Case
    {
        wxString text;
        std::string bytes;
    } cases[] = {
        {"a\nb", "a\r\nb"},
        {"", ""},
        {wxString::FromUTF8("caf\xC3\xA9"), "caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        tsTextNoteDocument note("Note");
        note.SetText(c.text);
        const std::string bytes = Stored(note);
        EXPECT_EQ(c.bytes, bytes);

        tsTextNoteDocument loaded("Note");
        loaded.SetText("previous");
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        EXPECT_TRUE(loaded.ReadContent(stream));
        // Line ends come back as stored.
        wxString expected = c.text;
        expected.Replace("\n", "\r\n");
        EXPECT_EQ(expected, loaded.GetText());
    }
}

TEST(TextNoteDocumentTest, PropertiesFollowTheBaseOnes)
{
    tsTextNoteDocument note("Note");
    EXPECT_EQ("text-document", note.GetTypeName());
    EXPECT_EQ("text", note.GetIconName());
    EXPECT_EQ("Arial", note.GetFaceName());
    EXPECT_EQ(10, note.GetPointSize());
    EXPECT_EQ(wxFONTFAMILY_SWISS, note.GetFontFamily());

    note.SetFaceName("Courier");
    note.SetPointSize(12);
    note.SetFontFamily(wxFONTFAMILY_MODERN);
    wxVariantArray properties;
    ASSERT_TRUE(note.SaveProperties(properties));
    ASSERT_GE(properties.GetCount(), 3u);
    const size_t last = properties.GetCount() - 1;
    EXPECT_EQ("facename", properties[last - 2].GetName());
    EXPECT_EQ("pointsize", properties[last - 1].GetName());
    EXPECT_EQ("family", properties[last].GetName());

    tsTextNoteDocument loaded;
    for (size_t i = 0; i < properties.GetCount(); ++i)
        EXPECT_TRUE(loaded.LoadProperty(properties[i])) << properties[i].GetName();
    EXPECT_EQ("Courier", loaded.GetFaceName());
    EXPECT_EQ(12, loaded.GetPointSize());
    EXPECT_EQ(wxFONTFAMILY_MODERN, loaded.GetFontFamily());
    EXPECT_FALSE(loaded.LoadProperty(wxVariant(1L, "unknown")));
}

TEST(TextNoteDocumentTest, UnloadingEmptiesTheText)
{
    tsTextNoteDocument note("Note");
    note.SetText("words");
    note.SetLoaded(true);
    EXPECT_TRUE(note.UnloadContent());
    EXPECT_TRUE(note.GetText().empty());
    EXPECT_FALSE(note.IsLoaded());
}

} // namespace
