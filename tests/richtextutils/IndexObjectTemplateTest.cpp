/*
 * Checks the template for index entries: its identity, its declared properties and what it writes
 * for HTML, OpenDocument and plain text. A special object carries named string values, which the
 * template turns into markup, while the writer passed along remembers names already used so that
 * each is written once. A static switch on the template class selects the OpenDocument form, so it
 * has to be put back after each test. The last test places entries in a buffer, edits and deletes
 * some, and takes the buffer through the binary form.
 */
#include "richtextutils/templates/wxRichTextIndexObjectTemplate.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "formats/wxRichTextODTHandler.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

class IndexObjectTemplateTest : public ::testing::Test
{
protected:
    // The switch is static and outlives the fixture. A test that turned it off would otherwise
    // change the OpenDocument output of tests that run later, and this runs even when an assertion
    // has ended the test early.
    void TearDown() override { wxRichTextIndexObjectTemplate::SetSpecialIndexFormatting(true); }

    // Sets only the properties named in the map, so a test shows exactly which values its output
    // depends on.
    wxRichTextSpecialObject Entry(const std::map<wxString, wxString>& values)
    {
        wxRichTextSpecialObject special(&m_kind);
        for (const auto& value : values)
            special.SetProperty(value.first, value.second);
        return special;
    }

    wxRichTextIndexObjectTemplate m_kind;
};

TEST_F(IndexObjectTemplateTest, IdentityAndDeclaredProperties)
{
    EXPECT_EQ("index-entry", m_kind.GetName());
    EXPECT_EQ("Index entry", m_kind.GetDisplayName());
    EXPECT_EQ("An index entry that is included in a generated alphabetical index.", m_kind.GetDescription());
    EXPECT_EQ("Index Entry", m_kind.GetMenuLabel());
    EXPECT_EQ(wxColour(255, 215, 235), m_kind.GetBackgroundColour());
    ASSERT_TRUE(m_kind.GetBitmap().IsOk());
    EXPECT_EQ(wxSize(16, 16), m_kind.GetBitmap().GetSize());
    ASSERT_NE(nullptr, m_kind.GetFieldType());
    EXPECT_EQ("index-entry", m_kind.GetFieldType()->GetName());
    EXPECT_EQ("index", m_kind.GetFieldType()->GetLabel());

    const char* const names[] = {"Entry", "Key1", "Key2", "Key3", "Bookmark", "URL", "Type", "See"};
    const tlProperties& defaults = m_kind.GetDefaultProperties();
    // This must hold before the loop, which reads the properties at positions 0 to 7. The order of
    // the declared properties is part of the check, not only their names.
    ASSERT_EQ(8u, defaults.GetCount());
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(names[i], defaults.GetNth(i)->GetName());
        EXPECT_EQ("", defaults.GetNth(i)->GetValue().GetString()) << names[i];
    }
    EXPECT_EQ("See or see also reference.", defaults.FindProperty("See")->GetHelp());

    // The caller owns the clone. The class check shows that it is a full index template and not
    // just an object of the base class.
    std::unique_ptr<wxRichTextSpecialObjectTemplate> clone(m_kind.Clone());
    EXPECT_TRUE(clone->IsKindOf(wxCLASSINFO(wxRichTextIndexObjectTemplate)));
    EXPECT_EQ("index-entry", clone->GetName());

    wxRichTextSpecialObject special = Entry({{"Entry", "black cat"}});
    m_kind.UpdateLabel(special);
    // The label is stored in a property of its own, beyond the eight declared ones, and takes its
    // text from the "Entry" value.
    EXPECT_EQ("black cat", special.GetProperty("FieldValueLabel"));
}

TEST_F(IndexObjectTemplateTest, ExportFlagsAndPlainTextOutput)
{
    const wxRichTextSpecialObject special = Entry({{"Entry", "cat"}, {"URL", "bookmark:b1"}});
    // The flags are the same for each value tried, so the formats argument does not filter them.
    for (int formats : {0, 1, 2, 4, 8, 17})
        EXPECT_EQ(9, m_kind.GetExportFlags(special, nullptr, formats)) << formats;
    EXPECT_TRUE(m_kind.CanExportHTML(special, nullptr));
    EXPECT_TRUE(m_kind.CanExportODT(special, nullptr));
    EXPECT_FALSE(m_kind.CanExportText(special, nullptr));
    EXPECT_FALSE(m_kind.CanExportSSML(special, nullptr));
    // The start text is already a complete element, so there is nothing left to close at the end.
    EXPECT_EQ("", m_kind.GetHTMLEnd(special, nullptr, 1));
    EXPECT_EQ("", m_kind.GetODTEnd(special, nullptr, 4));
    EXPECT_EQ("", m_kind.GetTextStart(special, nullptr, 2));
}

TEST_F(IndexObjectTemplateTest, HTMLAnchors)
{
    struct Case
    {
        const char* url;
        int context;
        const char* html;
    };
    // For one and the same URL, context 1 gives an id attribute and 0 a name attribute. With 8 in
    // the context nothing is written, even when 1 is set as well, as in 9. The anchor name is what
    // follows "bookmark:", also when that part comes later in the URL.
    const Case cases[] = {
        {"bookmark:ref_indexbookmark3", 1, "<a id=\"ref_indexbookmark3\"></a>"},
        {"bookmark:ref_indexbookmark3", 0, "<a name=\"ref_indexbookmark3\"></a>"},
        {"bookmark:ref_indexbookmark3", 9, ""},
        {"bookmark:ref_indexbookmark3", 8, ""},
        {"http://example.com/", 1, ""},
        {"", 1, ""},
        // The name is written as it stands.
        {"page.html;bookmark:a&b", 1, "<a id=\"a&b\"></a>"},
    };
    for (const Case& c : cases) {
        // Each case needs its own writer. With a shared one, the second case would come out empty,
        // because its bookmark name was already written by the first.
        wxRichTextHTMLAdvHandler writer;
        EXPECT_EQ(c.html, m_kind.GetHTMLStart(Entry({{"URL", c.url}}), nullptr, c.context, nullptr, &writer))
            << c.url << " " << c.context;
    }

    // The same bookmark twice in one document gives one anchor; case tells names apart.
    wxRichTextHTMLAdvHandler writer;
    const wxRichTextSpecialObject first = Entry({{"URL", "bookmark:b1"}});
    EXPECT_EQ("<a id=\"b1\"></a>", m_kind.GetHTMLStart(first, nullptr, 1, nullptr, &writer));
    EXPECT_EQ("", m_kind.GetHTMLStart(first, nullptr, 1, nullptr, &writer));
    EXPECT_EQ("<a id=\"B1\"></a>",
              m_kind.GetHTMLStart(Entry({{"URL", "bookmark:B1"}}), nullptr, 1, nullptr, &writer));
    EXPECT_TRUE(writer.HasWrittenId("b1"));
    // Clearing the state begins a new document for the writer, so the same name may be written
    // again.
    writer.ClearDocumentState();
    EXPECT_EQ("<a id=\"b1\"></a>", m_kind.GetHTMLStart(first, nullptr, 1, nullptr, &writer));
}

TEST_F(IndexObjectTemplateTest, OpenDocumentMarksAndBookmarks)
{
    struct Case
    {
        bool special;
        std::map<wxString, wxString> values;
        const char* odt;
    };
    // With the switch on, a normal entry gives an index mark that names only the keys having a
    // value: "Key1" and "Key3" give key1 and key3, without renumbering. Types 1 and 2 give
    // nothing. With the switch off, the URL alone decides, so an entry of type 1 still gets its
    // bookmark, and a "Bookmark" value without a URL gives none.
    const std::vector<Case> cases = {
        {true,
         {{"Entry", "Fish & Chips"}},
         "<text:alphabetical-index-mark text:string-value=\"Fish &amp; Chips\"/>"},
        {true,
         {{"Entry", "tabby"}, {"Key1", "cats"}, {"Key3", "<\"x\">"}},
         "<text:alphabetical-index-mark text:string-value=\"tabby\" text:key1=\"cats\" "
         "text:key3=\"&lt;&quot;x&quot;&gt;\"/>"},
        {true,
         {{"Entry", "e"}, {"Key1", "a"}, {"Key2", "b"}, {"Key3", "c"}, {"Type", "0"}},
         "<text:alphabetical-index-mark text:string-value=\"e\" text:key1=\"a\" text:key2=\"b\" "
         "text:key3=\"c\"/>"},
        {true, {{"Entry", ""}}, "<text:alphabetical-index-mark text:string-value=\"\"/>"},
        {true, {{"Entry", "cat"}, {"Type", "1"}, {"See", "feline"}, {"URL", "bookmark:b"}}, ""},
        {true, {{"Entry", "cat"}, {"Type", "2"}}, ""},
        // Without leading digits the type reads as normal.
        {true,
         {{"Entry", "cat"}, {"Type", "see"}},
         "<text:alphabetical-index-mark text:string-value=\"cat\"/>"},
        {false,
         {{"Entry", "cat"}, {"Type", "1"}, {"URL", "bookmark:ref_indexbookmark2"}},
         "<text:bookmark text:name=\"ref_indexbookmark2\"/>"},
        {false, {{"Entry", "cat"}, {"URL", "bookmark:a&b"}}, "<text:bookmark text:name=\"a&amp;b\"/>"},
        {false, {{"Entry", "cat"}, {"Bookmark", "b"}}, ""},
    };
    for (const Case& c : cases) {
        wxRichTextIndexObjectTemplate::SetSpecialIndexFormatting(c.special);
        // No writer is passed, so no names are remembered from one case to the next.
        EXPECT_EQ(c.odt, m_kind.GetODTStart(Entry(c.values), nullptr, 0, nullptr, nullptr)) << c.odt;
    }

    // OpenDocument wants each bookmark name once in the content, whoever wrote it first.
    wxRichTextIndexObjectTemplate::SetSpecialIndexFormatting(false);
    wxRichTextODTHandler writer;
    const wxRichTextSpecialObject entry = Entry({{"Entry", "cat"}, {"URL", "bookmark:cats"}});
    EXPECT_EQ("<text:bookmark text:name=\"cats\"/>", m_kind.GetODTStart(entry, nullptr, 0, nullptr, &writer));
    EXPECT_EQ("", m_kind.GetODTStart(entry, nullptr, 0, nullptr, &writer));
    // The name is refused because GetODTStart has registered it with the writer. "dogs" is then
    // registered from outside the template, and the entry using it must write nothing.
    ASSERT_FALSE(writer.AddBookmarkName("cats"));
    ASSERT_TRUE(writer.AddBookmarkName("dogs"));
    EXPECT_EQ("", m_kind.GetODTStart(Entry({{"Entry", "dog"}, {"URL", "bookmark:dogs"}}), nullptr, 0, nullptr,
                                     &writer));
}

TEST_F(IndexObjectTemplateTest, BookmarksComeFromTheBookmarkProperty)
{
    wxArrayString bookmarks;
    // A URL with a bookmark in it is not enough here, although the anchors above are made from the
    // URL. The call returns false and the list stays empty.
    EXPECT_FALSE(m_kind.GetBookmarks(Entry({{"URL", "bookmark:x"}}), bookmarks));
    EXPECT_TRUE(bookmarks.IsEmpty());
    EXPECT_TRUE(m_kind.GetBookmarks(Entry({{"Bookmark", "ref_indexbookmark1"}}), bookmarks));
    EXPECT_EQ(wxArrayString(1, wxString("ref_indexbookmark1")), bookmarks);
}

// The returned pointers still belong to the container, so the list must be fetched again after an
// entry has been removed.
std::vector<wxRichTextObject*> FindEntries(wxRichTextParagraphLayoutBox& container)
{
    std::vector<wxRichTextObject*> found;
    wxRichTextObjectIterator it;
    // Descending takes the walk into the paragraphs, where the entries lie among the text.
    it.Init(&container, wxRichTextObjectIterator::Descend);
    for (it.FirstObject(); it.IsInlineObject(); it.NextObject()) {
        if (IsSpecialObject(it.GetObject(), "index-entry"))
            found.push_back(it.GetObject());
    }
    return found;
}

// The values of every index entry of a buffer, in document order.
std::vector<std::map<wxString, wxString>> EntryValues(wxRichTextParagraphLayoutBox& container)
{
    std::vector<std::map<wxString, wxString>> values;
    for (wxRichTextObject* object : FindEntries(container)) {
        // Created without a template, so all values compared later come from the stored object
        // itself.
        wxRichTextSpecialObject special;
        EXPECT_TRUE(special.ReadFromObject(object));
        std::map<wxString, wxString> entry;
        // The values go into a map by name, so two entries compare equal whatever the order of
        // their properties, and each value is compared as text.
        const tlProperties& properties = special.GetProperties();
        for (size_t i = 0; i < properties.GetCount(); ++i)
            entry[properties.GetNth(static_cast<int>(i))->GetName()] =
                properties.GetNth(static_cast<int>(i))->GetValue().MakeString();
        values.push_back(entry);
    }
    return values;
}

// Entries placed in a document, found, edited and deleted there, are saved with it in the binary form and
// read back the same.
TEST_F(IndexObjectTemplateTest, EntriesTravelWithTheirDocumentThroughTheBinaryForm)
{
    wxRichTextBuffer buffer;
    buffer.AddParagraph("First paragraph ");
    buffer.AddParagraph("Second paragraph ");
    const struct
    {
        size_t paragraph;
        const char* entry;
        const char* key1;
        const char* type;
        const char* see;
    } placed[] = {
        {0, "tabby", "cats", "0", ""},
        {0, "\xC3\x89mile", "", "0", ""},
        {1, "cat", "", "1", "feline"},
        {1, "to delete", "", "0", ""},
    };
    for (const auto& p : placed) {
        wxRichTextSpecialObject special(&m_kind);
        special.SetProperty("Entry", wxString::FromUTF8(p.entry));
        special.SetProperty("Key1", p.key1);
        special.SetProperty("Type", p.type);
        special.SetProperty("See", p.see);
        auto* paragraph = wxDynamicCast(buffer.GetChild(p.paragraph), wxRichTextParagraph);
        ASSERT_NE(nullptr, m_kind.AppendObject(paragraph, special, wxRichTextAttr()));
    }
    // The entries were added to the paragraphs directly, so the text positions have to be worked
    // out anew.
    buffer.UpdateRanges();
    ASSERT_EQ(4u, FindEntries(buffer).size());

    // Edit the third: it becomes a "see also" entry with a bookmark.
    wxRichTextObject* third = FindEntries(buffer)[2];
    wxRichTextSpecialObject edited;
    ASSERT_TRUE(edited.ReadFromObject(third));
    edited.SetProperty("Type", "2");
    edited.SetProperty("Bookmark", "ref_indexbookmark7");
    edited.SetProperty("URL", "bookmark:ref_indexbookmark7");
    // The edit was made on a separate special object; only this call puts the new values into the
    // object in the buffer.
    ASSERT_TRUE(edited.StoreInObject(third, true));
    // Delete the fourth.
    wxRichTextObject* fourth = FindEntries(buffer)[3];
    // The second argument also deletes the object, so the pointer must not be used after this.
    wxDynamicCast(fourth->GetParent(), wxRichTextCompositeObject)->RemoveChild(fourth, true);
    buffer.UpdateRanges();

    const auto before = EntryValues(buffer);
    ASSERT_EQ(3u, before.size());
    EXPECT_EQ("2", before[2].at("Type"));
    EXPECT_EQ(wxString::FromUTF8("\xC3\x89mile"), before[1].at("Entry"));
    // The test never sets this property. It is there once the entry has been placed, with the text
    // of "Entry".
    EXPECT_EQ("tabby", before[0].at("FieldValueLabel"));

    wxRichTextBinaryStorage storage;
    ASSERT_TRUE(storage.Store(&buffer, false));
    // Restoring into a second buffer makes sure that the entries found there come from the storage
    // and not from the buffer that was saved.
    wxRichTextBuffer restored;
    ASSERT_TRUE(storage.Restore(&restored, false));
    EXPECT_EQ(before, EntryValues(restored));
    EXPECT_EQ(buffer.GetText(), restored.GetText());
    // Equal values are not enough: each restored object must also be a field that still names its
    // type, or it would no longer be treated as an index entry.
    for (wxRichTextObject* object : FindEntries(restored))
        EXPECT_EQ("index-entry", wxDynamicCast(object, wxRichTextField)->GetFieldType());
}

} // namespace
