// The media type table: lookups on the built-in list, and the stored file, which keeps one group
// per extension and so overrides and extends the list without ever taking an entry out of it.

#include "foundation/wxMimeTypeDB.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <algorithm>
#include <vector>

namespace {

using quobe::test::TempDir;

wxString FileText(const wxString& path)
{
    wxString text;
    wxFFile(path).ReadAll(&text);
    return text;
}

TEST(MimeTypeTable, LookupsIgnoreCaseAndTheFirstEntryOfAnExtensionWins)
{
    wxMimeTypeDB table;
    table.SetDefaults();
    EXPECT_EQ(55u, table.GetCount());
    struct Case
    {
        wxString extension;
        wxString mimeType; // empty: not found
    };
    const std::vector<Case> cases = {
        {"JPG", "image/jpeg"},  {"jpeg", "image/jpg"}, {"ttf", "application/vnd.ms-opentype"},
        {"mp4", "audio/mp4"},   {"Md", "text/markdown"}, {"woff2", "application/font-woff2"},
        {"", ""},               {"docx", ""},          {".png", ""},
    };
    for (const Case& c : cases) {
        const wxMimeTypeItem* item = table.FindByExtension(c.extension);
        EXPECT_EQ(c.mimeType, item ? item->GetMimeType() : wxString()) << c.extension;
    }
    const wxMimeTypeItem* byType = table.FindByMimeType("TEXT/PLAIN");
    ASSERT_NE(nullptr, byType);
    EXPECT_EQ("txt", byType->GetExtension());
    EXPECT_EQ("Book", byType->GetCategory());
    EXPECT_EQ(nullptr, table.FindByMimeType(""));

    wxArrayString types;
    types.Add("image/png");
    table.GetMimeTypes(types);
    EXPECT_EQ("image/png", types[0]);
    EXPECT_EQ("audio/mpeg", types[1]);
    EXPECT_EQ(1, std::count(types.begin(), types.end(), "text/markdown"));
    EXPECT_EQ(1, std::count(types.begin(), types.end(), "image/png"));

    wxSortedArrayString sorted;
    table.GetMimeTypes(sorted);
    EXPECT_EQ("application/font-woff", sorted[0]);
    EXPECT_EQ("video/x-msvideo", sorted.Last());
}

TEST(MimeTypeTable, TheStoredFileOverridesAndExtendsTheBuiltInListButNeverShortensIt)
{
    TempDir dir;
    const wxString path = dir.File("mimetypes.dat");
    wxMimeTypeDB table;
    EXPECT_FALSE(table.Load(path));
    EXPECT_EQ(0u, table.GetCount());

    table.SetDefaults();
    table.FindByExtension("png")->SetCategory("Picture");
    table.Delete(0); // mp3
    table.Delete(999);
    table.Add("EPUB", "application/epub+zip", "Book");
    table.Add("../up", "x/escape", "Other");
    ASSERT_TRUE(table.Save(path));
    const wxString text = FileText(path);
    EXPECT_EQ(0, text.Find("[wma]\nMimeType=audio/x-ms-wma\nCategory=Audio\n")) << text;
    EXPECT_EQ(wxNOT_FOUND, text.Find("[mp3]"));
    EXPECT_EQ(wxNOT_FOUND, text.Find("escape"));
    // One group for the two ttf entries, holding the later one's values.
    EXPECT_EQ(text.Find("[ttf]"), text.rfind("[ttf]"));
    EXPECT_NE(wxNOT_FOUND, text.Find("[ttf]\nMimeType=font/ttf\n"));

    wxMimeTypeDB loaded;
    ASSERT_TRUE(loaded.Load(path));
    struct Case
    {
        wxString extension;
        wxString mimeType;
        wxString category;
    };
    const std::vector<Case> cases = {
        {"mp3", "audio/mpeg", "Audio"},    // deleted, but back with the built-in list
        {"png", "image/png", "Picture"},   // changed, and the change kept
        {"ttf", "font/ttf", "Font"},       // the first entry takes the stored group
        {"mp4", "video/mp4", "Video"},
        {"epub", "application/epub+zip", "Book"}, // added as typed, found in lower case
    };
    for (const Case& c : cases) {
        const wxMimeTypeItem* item = loaded.FindByExtension(c.extension);
        ASSERT_NE(nullptr, item) << c.extension;
        EXPECT_EQ(c.mimeType, item->GetMimeType()) << c.extension;
        EXPECT_EQ(c.category, item->GetCategory()) << c.extension;
    }
    EXPECT_EQ("EPUB", loaded.FindByExtension("epub")->GetExtension());
    EXPECT_EQ(56u, loaded.GetCount());

    // A table that goes away is no longer the current one.
    {
        wxMimeTypeDB current;
        current.Copy(loaded);
        wxMimeTypeDB::Set(&current);
        EXPECT_EQ(&current, wxMimeTypeDB::Get());
        EXPECT_EQ(56u, current.GetCount());
    }
    EXPECT_EQ(nullptr, wxMimeTypeDB::Get());
}

} // namespace
