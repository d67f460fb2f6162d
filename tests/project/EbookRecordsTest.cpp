// The e-book records the project keeps: attribute lists, metadata, Epub options and the
// navigation map, their operations and their keyed streams.

#include "ProjectFileSupport.h"

#include "project/ebBasicInfo.h"
#include "project/ebEpubOptions.h"
#include "project/ebNavMap.h"

#include "foundation/wxVariantStream.h"
#include "support/TestSupport.h"
#include "ui/wxStringTable.h"

#include <wx/mstream.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

using namespace quobe::test;

namespace {

// Accepts any callable that takes an output stream, because the records name their methods
// differently (SaveToStream, Write). What the callable returns is ignored, so a failed save shows
// only in the bytes.
template <typename Save> std::vector<unsigned char> SavedBytes(Save save)
{
    wxMemoryOutputStream out;
    save(out);
    std::vector<unsigned char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// The stream reads from the vector without copying it, so the vector must live as long as the
// stream. Passing a temporary would leave it reading freed memory.
wxMemoryInputStream Input(const std::vector<unsigned char>& bytes)
{
    // wxWidgets streams cannot be copied. This works because the returned object is constructed
    // directly in the caller's variable.
    return wxMemoryInputStream(bytes.data(), bytes.size());
}

// Compares with a checked-in record; QUOBE_UPDATE_EPUB_FIXTURES=1 rewrites it.
void ExpectFixture(const wxString& name, const std::vector<unsigned char>& bytes)
{
    const wxString path = DataPath("ebook/" + name);
    wxString update;
    if (wxGetEnv("QUOBE_UPDATE_EPUB_FIXTURES", &update) && update == "1") {
        // A failed assertion leaves only this helper and the calling test goes on. After a
        // successful rewrite the comparison below still runs, now against the new file.
        ASSERT_TRUE(WriteBytes(path, bytes));
    }
    EXPECT_EQ(ReadBytes(path), bytes) << name;
}

// Made with new and handed straight to AddProperty; the tests do not delete it themselves.
EpProperty* Entry(const char* name, const char* value)
{
    return new EpProperty(name, value);
}

wxArrayString Strings(std::initializer_list<const char*> items)
{
    wxArrayString result;
    for (const char* item : items)
        result.Add(item);
    return result;
}

// A record with every fixed element set, several instances, extra attributes and custom elements.
ebBasicInfo FullMetadata()
{
    ebBasicInfo info;
    // Numbered values make mixed-up elements visible: element 0 gets "value 0" and element 17 gets
    // "value 17".
    for (size_t i = 0; i < ebBasicInfo::kFixedElementCount; ++i)
        info.GetElement(i).SetFirstValue(wxString::Format("value %d", static_cast<int>(i)));
    // A new record already has one author instance, so the added one has index 1.
    info.m_author.AddInstance();
    info.m_author.m_instances[1].SetValue("Value", "Bo Chen");
    info.m_author.m_instances[1].SetValue("opf:role", "ill");
    info.m_author.m_instances[1].SetValue("opf:file-as", "Chen, Bo");
    info.m_identifier.m_instances[0].SetValue("opf:scheme", "ISBN");
    info.m_title.m_instances[0].SetValue("xml:lang", "fr");
    // Switched off although it has a value, so the flag and the value must both come back.
    info.m_rights.m_enabled = false;
    ebMetaDataElement custom("dc:audience", "Audience");
    custom.AddInstance();
    // The ampersand and the angle brackets must come back as they are: the stream stores plain
    // text without escaping.
    custom.SetFirstValue("Gardeners & <friends>");
    custom.m_instances[0].SetValue("id", "aud");
    info.m_customMetaData.Add(custom);
    ebMetaDataElement meta("meta", "Custom meta");
    meta.AddInstance();
    // This instance gets an attribute but no value, so the attribute has to be stored on its own
    // account.
    meta.m_instances[0].SetValue("property", "schema:accessMode");
    info.m_customMetaData.Add(meta);
    return info;
}

} // namespace

TEST(EpPropertiesTest, AddingANameThatExistsKeepsTheOldValueAndMovesTheEntry)
{
    EpProperties list;
    list.AddProperty(Entry("a", "1"));
    list.AddProperty(Entry("b", "2"));
    list.AddProperty(Entry("c", "3"));
    // The new entry goes to the end but takes over the value already stored: a, b, c becomes b, c,
    // a, where a still has "1" and "new" is dropped.
    EpProperty* added = list.AddProperty(Entry("a", "new"));
    ASSERT_EQ(3u, list.GetCount());
    EXPECT_EQ(added, list.GetNth(2));
    EXPECT_EQ("1", added->GetText());

    // After a named entry; with its own name as the place it goes to the end, the old one being gone.
    list.AddProperty(Entry("d", "4"), "b");
    // The order is now b, d, c, a. The next call first takes out the old c, which leaves b, d, a,
    // so the entry lands at index 3 and keeps the value "3".
    EXPECT_EQ("d", list.GetNth(1)->GetName());
    list.AddProperty(Entry("c", "x"), "c");
    EXPECT_EQ("c", list.GetNth(3)->GetName());
    EXPECT_EQ("3", list.GetNth(3)->GetText());
}

TEST(EpPropertiesTest, LookUpsOfWhatIsNotThere)
{
    EpProperties list;
    list.SetValue("Value", "text");
    // The list has one entry at index 0, so 1 is the first index past the end. It gives a null
    // pointer, and so does a negative index.
    EXPECT_EQ(nullptr, list.GetNth(1));
    EXPECT_EQ(nullptr, list.GetNth(-1));
    EXPECT_TRUE(list.GetValue("none").IsNull());
    EXPECT_EQ("", list.GetString("none"));
    // Unlike GetValue, which returns a null variant, this returns a string variant without a name.
    // A caller who needs to know whether the entry exists cannot use IsNull on it.
    const wxVariant missing = list.FindPropertyValue("none");
    EXPECT_EQ("string", missing.GetType());
    EXPECT_EQ("", missing.GetName());
    EXPECT_FALSE(list.GetPropertyBool("none"));
    EXPECT_EQ(0, list.GetPropertyLong("none"));
    EXPECT_EQ(0.0, list.GetPropertyDouble("none"));
    EXPECT_FALSE(list.RemoveProperty(wxString("none")));
}

TEST(EpPropertiesTest, SetValueKeepsPlaceAndChoicesUnlessChoicesAreGiven)
{
    EpProperties instance;
    instance.SetValue("Value", "Ann");
    instance.SetValue("opf:role", "aut", Strings({"aut", "ill"}));
    instance.SetValue("opf:file-as", "Lee, Ann");
    // Called without choices: the value changes, while the entry stays at index 1 and keeps the
    // two choices given before.
    instance.SetValue("opf:role", "ill");
    EXPECT_EQ("opf:role", instance.GetNth(1)->GetName());
    EXPECT_EQ("ill", instance.GetString("opf:role"));
    EXPECT_EQ(Strings({"aut", "ill"}), instance.GetNth(1)->GetChoices());
    // Choices that are passed replace the old ones and are not merged with them: "aut" and "ill"
    // become just "aut".
    instance.SetValue("opf:role", "aut", Strings({"aut"}));
    EXPECT_EQ(Strings({"aut"}), instance.GetNth(1)->GetChoices());
}

TEST(EpPropertiesTest, EqualityComparesValuesInOrderAndIsEqualNamesToo)
{
    EpProperties a, b;
    a.SetValue("Value", "x");
    a.SetValue("id", "same");
    b.SetValue("Value", "x");
    b.SetValue("opf:scheme", "same");
    // The operator goes through the values by position and ignores the names, so "id" and
    // "opf:scheme" count as equal when both hold "same". Where names matter, IsEqual is needed.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.IsEqual(b));
    // The same names and values as in a, but the other way round: the values at each position
    // differ, so the lists are not equal.
    EpProperties c;
    c.SetValue("id", "same");
    c.SetValue("Value", "x");
    EXPECT_FALSE(a == c);
}

TEST(EpPropertiesTest, CopyIntoAListWithTheSameNameKeepsItsValue)
{
    EpProperties target, source;
    target.SetValue("a", "kept");
    // AddProperty returns the entry that is now in the list, so the label can be set on it
    // directly.
    source.AddProperty(Entry("a", "copied"))->SetLabel("Label");
    source.SetValue("b", "new");
    target.Copy(source);
    ASSERT_EQ(2u, target.GetCount());
    // The same rule as in AddProperty: where the name exists, the old value wins. The label still
    // comes from the source, so the entry ends up as a mixture of both.
    EXPECT_EQ("kept", target.GetString("a"));
    EXPECT_EQ("Label", target.FindProperty("a")->GetLabel());
    EXPECT_EQ("new", target.GetString("b"));
}

TEST(EpPropertiesTest, StyleFlagsAndNamesOfACategory)
{
    EpProperties list;
    EpProperty* bold = list.AddProperty(Entry("bold", ""));
    // Entry makes text values, so the text is replaced by a true or false one, which is what
    // switches a style on or off.
    bold->SetValue(wxVariant(true, "bold"));
    bold->SetCategory("window-style");
    bold->SetStyleFlag(4);
    EpProperty* italic = list.AddProperty(Entry("italic", ""));
    italic->SetValue(wxVariant(false, "italic"));
    italic->SetCategory("window-style");
    italic->SetStyleFlag(8);
    // Only entries whose value is true count: bold adds its flag 4, while italic is false and its
    // 8 stays out.
    EXPECT_EQ(4, list.GetStyleValue("window-style"));
    EXPECT_EQ("bold", list.GetStyleNames("window-style"));
    // The text of this entry is appended to the names although no category was set for it. The
    // separator appears only if a name stands in front, as the check after bold is switched off
    // shows.
    list.SetValue("Custom styles", "wxWANTS_CHARS");
    EXPECT_EQ("bold|wxWANTS_CHARS", list.GetStyleNames("window-style"));
    bold->SetValue(wxVariant(false, "bold"));
    EXPECT_EQ("wxWANTS_CHARS", list.GetStyleNames("window-style"));
    italic->SetKeep(false);
    list.RemoveUnkeptProperties();
    EXPECT_EQ(nullptr, list.FindProperty("italic"));
}

TEST(MetaDataElementTest, JoiningValues)
{
    struct Case
    {
        const char* separator;
        const char* expected;
    };
    // JoinValues puts a space behind the separator unless it is a line break, so "," gives "A, B"
    // while the last case has no space before the B.
    const Case cases[] = {{" or", "A or B"}, {",", "A, B"}, {"\n", "A\nB"}};
    ebMetaDataElement element("dc:title", "Title");
    // The empty value in the middle must be skipped, or two separators would follow each other.
    for (const char* value : {"A", "", "B"}) {
        element.AddInstance();
        element.m_instances.Last().SetValue("Value", value);
    }
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, element.JoinValues(c.separator)) << c.separator;

    // An instance without a value gives an empty string in both getters, the same as if there were
    // nothing to join.
    ebMetaDataElement empty("dc:title", "Title");
    empty.AddInstance();
    EXPECT_EQ("", empty.JoinValues(","));
    EXPECT_EQ("", empty.GetFirstValue());
}

TEST(MetaDataElementTest, InstancesAndAttributes)
{
    ebMetaDataElement element("dc:creator", "Author");
    // Makes sure there is a first instance but, unlike AddInstance further down, does not switch
    // the element on. A second call finds the instance and adds nothing.
    element.EnsureInstance();
    EXPECT_FALSE(element.m_enabled);
    ASSERT_EQ(1u, element.m_instances.GetCount());
    element.EnsureInstance();
    EXPECT_EQ(1u, element.m_instances.GetCount());
    element.AddInstance();
    EXPECT_TRUE(element.m_enabled);
    element.m_instances[1].SetValue("opf:role", "ill");
    // Fills the attribute in only where it is absent: instance 0 gets "aut", instance 1 keeps its
    // "ill".
    element.EnsureAttribute("opf:role", "aut");
    EXPECT_EQ("aut", element.m_instances[0].GetString("opf:role"));
    EXPECT_EQ("ill", element.m_instances[1].GetString("opf:role"));
    EXPECT_EQ("aut", element.GetFirstAttribute("opf:role"));
    element.RenameAttribute("opf:role", "role");
    EXPECT_EQ("ill", element.m_instances[1].GetString("role"));
    // Two entries in all, the renamed attribute and one other. If the old name had stayed beside
    // the new one there would be three.
    EXPECT_EQ(1u, element.m_instances[1].GetCount() - 1);
    element.RemoveAttribute("role");
    EXPECT_EQ("", element.GetFirstAttribute("role"));
    element.m_instances[1].SetValue("id", "two");
    ebMetaDataElementPtrArray search;
    // The array holds pointers, so the search returns the element's own instance, not a copy. The
    // name of the element is an optional extra result, left out in the last call.
    search.push_back(&element);
    wxString name;
    EXPECT_EQ(&element.m_instances[1], search.FindInstance("id", "two", &name));
    EXPECT_EQ("dc:creator", name);
    EXPECT_EQ(nullptr, search.FindInstance("id", "three"));
}

TEST(BasicInfoTest, DefaultsAndGetters)
{
    ebBasicInfo info;
    EXPECT_EQ("BookId", info.m_identifier.GetFirstAttribute("id"));
    EXPECT_EQ("aut", info.m_author.GetFirstAttribute("opf:role"));
    // The fixed elements can be reached by index as well as by member, so this pins the position
    // of one of them.
    EXPECT_EQ("dc:series-index", info.GetElement(17).m_elementName);
    EXPECT_EQ("", info.m_url.m_elementName);
    info.SetTitle("A");
    info.m_title.AddInstance();
    info.m_title.m_instances[1].SetValue("Value", "B");
    // GetTitle joins the instances with " or", the separator tried in the JoinValues test.
    EXPECT_EQ("A or B", info.GetTitle());

    wxStringTable table;
    table.SetString("YEAR", "2012");
    info.SetDate("%YEAR%");
    EXPECT_EQ("%YEAR%", info.GetDate());
    // From here on the getter replaces %YEAR% with "2012". The stored value is not touched, so the
    // placeholder stays in the record and follows a later change of the table.
    info.SetStringTable(&table);
    EXPECT_EQ("2012", info.GetDate());
    EXPECT_EQ("%YEAR%", info.m_date.GetFirstValue());
    ebBasicInfo other(info);
    // The copy now has no string table while the original has one. They are still equal, since the
    // table is not part of the comparison.
    other.SetStringTable(nullptr);
    EXPECT_TRUE(other == info);
}

TEST(BasicInfoTest, AFreshRecordSavesSixteenElementsAndReadsBackEqual)
{
    ebBasicInfo info;
    const auto bytes = SavedBytes([&info](wxOutputStream& out) { info.SaveToStream(out); });
    ExpectFixture("basic-info-default.bin", bytes);
    // Each saved element opens with a record named like "book-title-element". The fields inside,
    // such as "element-name", have no hyphen in front of the word and are not counted.
    size_t markers = 0;
    const std::string text(bytes.begin(), bytes.end());
    for (size_t at = text.find("-element"); at != std::string::npos; at = text.find("-element", at + 1))
        ++markers;
    // Fewer than there are fixed elements, since GetElement(17) exists and makes at least 18: a
    // fresh record does not save them all.
    EXPECT_EQ(16u, markers);
    ebBasicInfo read;
    auto in = Input(bytes);
    EXPECT_TRUE(read.LoadFromStream(in));
    EXPECT_TRUE(read == info);
}

TEST(BasicInfoTest, EveryElementInstanceAndAttributeComesBack)
{
    const ebBasicInfo info = FullMetadata();
    // The const record is saved through a temporary copy, so the comparison below also covers the
    // copy constructor.
    const auto bytes = SavedBytes([&info](wxOutputStream& out) { ebBasicInfo(info).SaveToStream(out); });
    ebBasicInfo read;
    // Loading into a record that is in use must replace its title, not add to it.
    read.SetTitle("to be replaced");
    auto in = Input(bytes);
    ASSERT_TRUE(read.LoadFromStream(in));
    EXPECT_TRUE(read == info);
    EXPECT_EQ("Chen, Bo", read.m_author.m_instances[1].GetString("opf:file-as"));
    ASSERT_EQ(2u, read.m_customMetaData.GetCount());
    EXPECT_EQ("Gardeners & <friends>", read.m_customMetaData[0].GetFirstValue());
    // The loader attaches the choice lists of the standard attributes.
    EXPECT_EQ(Strings({"aut", "ill"}), read.m_author.m_instances[0].FindProperty("opf:role")->GetChoices());
}

TEST(BasicInfoTest, OlderSingleValueRecordsAndUnknownElementsRead)
{
    wxMemoryOutputStream out;
    {
        wxDataOutputStream data(out, wxConvUTF8);
        // The older form stores the value directly in a record such as "book-title", where the
        // newer one has "book-title-element" with a group of fields behind it.
        WriteNamedString("Old Title", "book-title", out, data);
        WriteNamedString("Old Author", "book-author", out, data);
        ebMetaDataElement unknown("dc:unknown", "Unknown");
        unknown.AddInstance();
        // Stands between known records on purpose: unless the reader skips the whole group, the
        // publisher behind it is lost.
        ebBasicInfo::WriteElement(out, data, "book-future", unknown);
        WriteNamedString("Later Publisher", "book-publisher", out, data);
        WriteVariantRecordEnd(out, data);
    }
    std::vector<unsigned char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    ebBasicInfo read;
    auto in = Input(bytes);
    ASSERT_TRUE(read.LoadFromStream(in));
    EXPECT_EQ("Old Title", read.GetTitle());
    // The older author form resets the element to its two default instances first.
    ASSERT_EQ(2u, read.m_author.m_instances.GetCount());
    EXPECT_EQ("Old Author", read.m_author.GetFirstValue());
    EXPECT_EQ("ill", read.m_author.m_instances[1].GetString("opf:role"));
    EXPECT_EQ("Later Publisher", read.GetPublisher());
}

TEST(BasicInfoTest, DamagedAndOverstatedStreamsEndQuietly)
{
    const ebBasicInfo info = FullMetadata();
    const auto bytes = SavedBytes([&info](wxOutputStream& out) { ebBasicInfo(info).SaveToStream(out); });
    // Cuts to nothing, after three bytes, at a third, at half and one byte before the end.
    // LoadFromStream returns true each time, so its result does not tell a cut record from a
    // complete one.
    for (size_t cut : {size_t(0), size_t(3), bytes.size() / 3, bytes.size() / 2, bytes.size() - 1}) {
        std::vector<unsigned char> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        ebBasicInfo read;
        auto in = Input(part);
        EXPECT_TRUE(read.LoadFromStream(in)) << cut;
    }
    // A count of a billion instances backed by no data costs nothing.
    wxMemoryOutputStream out;
    {
        wxDataOutputStream data(out, wxConvUTF8);
        WriteNamedString("", "book-title-element", out, data);
        WriteNamedString("dc:title", "element-name", out, data);
        // The end marker follows directly, so none of the announced instances has data. The reader
        // must create instances as their data arrives and not reserve them by this count, which
        // leaves 0 at the end.
        WriteNamedLong(1000000000L, "element-instance-count", out, data);
        WriteVariantRecordEnd(out, data);
    }
    std::vector<unsigned char> huge(out.GetSize());
    out.CopyTo(huge.data(), huge.size());
    ebBasicInfo read;
    auto in = Input(huge);
    EXPECT_TRUE(read.LoadFromStream(in));
    EXPECT_EQ(0u, read.m_title.m_instances.GetCount());
}

TEST(BasicInfoTest, ThousandsOfAuthorsRoundTrip)
{
    ebBasicInfo info;
    for (int i = 0; i < 3000; ++i) {
        info.m_author.AddInstance();
        info.m_author.m_instances.Last().SetValue("Value", wxString::Format("Author %d", i));
    }
    const auto bytes = SavedBytes([&info](wxOutputStream& out) { info.SaveToStream(out); });
    ebBasicInfo read;
    auto in = Input(bytes);
    ASSERT_TRUE(read.LoadFromStream(in));
    // The 3000 added ones and the instance that a new record starts with.
    EXPECT_EQ(3001u, read.m_author.m_instances.GetCount());
    EXPECT_TRUE(read == info);
}

TEST(EpubOptionsTest, DefaultsRoundTripAndMatchTheCheckedInRecord)
{
    ebEpubOptions options;
    // The Adobe page map is an extension outside the package schema; a book asks for it.
    EXPECT_FALSE(options.m_generateAdobePageMap);
    const auto bytes = SavedBytes([&options](wxOutputStream& out) { options.Write(out); });
    ExpectFixture("epub-options-default.bin", bytes);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(std::string::npos, text.find("epub-options-extra-metadata-comment"));
    EXPECT_EQ(std::string::npos, text.find("epub-options-font-obfuscation"));
    ebEpubOptions read;
    // Changed before the read, so that the value in the stream has to put it right again.
    read.m_generateTOC = false;
    auto in = Input(bytes);
    ASSERT_TRUE(read.Read(in));
    EXPECT_TRUE(read == options);
}

TEST(EpubOptionsTest, ChangedFieldsComeBackAndUnstoredOnesStay)
{
    ebEpubOptions options;
    options.m_coverBackgroundColour = "ff0000";
    options.m_kindleFormat = true;
    options.m_viewportContent = "width=600,height=800";
    options.m_emMMScaleFactor = 0.25;
    options.m_tocHeadingLevel = -1;
    options.m_epubVersion = "3";
    options.m_extraMetadataComment = "Created by Quobe";
    options.m_fontObfuscation = "IDPF";
    const auto bytes = SavedBytes([&options](wxOutputStream& out) { options.Write(out); });
    ebEpubOptions read;
    // This field and the next two are not in the stream, so the reader must leave them alone.
    // Reading into a record that is already in use therefore carries their old values over.
    read.m_zipCompressionLevel = 9;
    read.m_dtbVersion = "3";
    read.m_packagePrefix = "prefix";
    auto in = Input(bytes);
    ASSERT_TRUE(read.Read(in));
    EXPECT_EQ("ff0000", read.m_coverBackgroundColour);
    EXPECT_TRUE(read.m_kindleFormat);
    // 0.25 has an exact binary form, so it can be compared without a tolerance.
    EXPECT_EQ(0.25, read.m_emMMScaleFactor);
    EXPECT_EQ(-1, read.m_tocHeadingLevel);
    EXPECT_EQ("IDPF", read.m_fontObfuscation);
    EXPECT_EQ(9, read.m_zipCompressionLevel);
    EXPECT_EQ("3", read.m_dtbVersion);
    EXPECT_EQ("prefix", read.m_packagePrefix);

    // "(none)" is not stored, so a read keeps what the record had.
    options.m_fontObfuscation = "(none)";
    const auto none = SavedBytes([&options](wxOutputStream& out) { options.Write(out); });
    auto noneIn = Input(none);
    ASSERT_TRUE(read.Read(noneIn));
    EXPECT_EQ("IDPF", read.m_fontObfuscation);
}

TEST(EpubOptionsTest, CopyAndEqualityLeaveTheEncodingAlone)
{
    ebEpubOptions a, b;
    b.m_encoding = "ISO-8859-1";
    EXPECT_TRUE(a == b);
    b.m_rtl = true;
    // Takes over m_rtl but leaves the target's encoding at "UTF-8". Code that needs the encoding
    // too has to copy it separately.
    a.Copy(b);
    EXPECT_TRUE(a.m_rtl);
    EXPECT_EQ("UTF-8", a.m_encoding);
    // The closest double above 12.0, so against a factor of 12.0 only an exact comparison finds a
    // difference.
    b.m_emPointScaleFactor = std::nextafter(12.0, 13.0);
    EXPECT_FALSE(a == b);
}

TEST(EpubOptionsTest, VersionNumbers)
{
    // An empty text, a number below 2 and text that is no number all fall back to 2, while "3.0"
    // counts as 3.
    const std::pair<const char*, int> cases[] = {{"", 2}, {"1", 2}, {"2", 2}, {"3", 3}, {"3.0", 3}, {"x", 2}};
    for (const auto& c : cases) {
        ebEpubOptions options;
        options.m_epubVersion = c.first;
        EXPECT_EQ(c.second, options.GetEpubVersionNumber()) << c.first;
    }
}

TEST(NavMapTest, OneItemRoundTripsAndMatchesTheCheckedInRecord)
{
    ebNavMap map;
    map.m_type = "toc";
    map.AddItem(ebNavMapItem(1, "Arrival", "chapter1.xhtml#start", "n1"));
    const auto bytes = SavedBytes([&map](wxOutputStream& out) { map.SaveToStream(out); });
    ExpectFixture("navmap-one-item.bin", bytes);
    const std::string text(bytes.begin(), bytes.end());
    // The map has no id, and an empty one is not written.
    EXPECT_EQ(std::string::npos, text.find("navmap-id"));
    ebNavMap read;
    // With no id in the stream the reader keeps this one, so it has to be cleared below before the
    // two maps can be equal.
    read.m_id = "kept";
    auto in = Input(bytes);
    ASSERT_TRUE(read.LoadFromStream(in));
    EXPECT_EQ("kept", read.m_id);
    read.m_id.clear();
    EXPECT_TRUE(read == map);
}

TEST(NavMapTest, MissingItemRecordsKeepTheirDefaults)
{
    wxMemoryOutputStream out;
    {
        wxDataOutputStream data(out, wxConvUTF8);
        // The header group announces two items. Each item then follows as a group with an end
        // marker of its own.
        WriteNamedLong(2, "navmap-item-count", out, data);
        WriteVariantRecordEnd(out, data);
        WriteNamedString("Only a title", "navmap-item-title", out, data);
        WriteVariantRecordEnd(out, data);
        // The second group is cut short: it is not kept.
        WriteNamedString("Cut", "navmap-item-title", out, data);
    }
    std::vector<unsigned char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    ebNavMap map;
    auto in = Input(bytes);
    ASSERT_TRUE(map.LoadFromStream(in));
    // One item and not the announced two: a group counts only when its end marker has been read.
    ASSERT_EQ(1u, map.GetCount());
    // The group held nothing but a title, so the level 0 and the two flags are those of a new
    // item.
    EXPECT_EQ(0, map.GetItem(0).m_level);
    EXPECT_TRUE(map.GetItem(0).m_showInToc);
    EXPECT_TRUE(map.GetItem(0).m_showInNavMap);
}

TEST(NavMapTest, FindingAndSortingAndCopying)
{
    ebNavMap map;
    map.AddItem(ebNavMapItem(1,
                             "\xe2\x80\x9c"
                             "Zebra",
                             "z.xhtml"));
    map.AddItem(ebNavMapItem(1, wxString::FromUTF8("\xc3\x89t\xc3\xa9"), "R&amp;D.xhtml#x"));
    map.AddItem(ebNavMapItem(1, "apple", "a.xhtml"));
    // The stored source has an escaped ampersand and the fragment "#x". The search resolves the
    // one and ignores the other, so "R&D.xhtml" finds item 1.
    EXPECT_EQ(1, map.FindItemBySource("R&D.xhtml"));
    EXPECT_EQ(-1, map.FindItemBySource("b.xhtml"));
    // Set again through FromUTF8, because wxString converts a plain char literal with the current
    // locale, which need not be UTF-8.
    map.GetItem(0).m_title = wxString::FromUTF8("\xe2\x80\x9cZebra");
    // Sorting moves whole items, so each source stays with its title: "apple" brings "a.xhtml" to
    // index 0 and "z.xhtml" ends up last.
    map.SortByTitle();
    EXPECT_EQ("apple", map.GetItem(0).m_title);
    EXPECT_EQ("a.xhtml", map.GetItem(0).m_source);
    EXPECT_EQ("z.xhtml", map.GetItem(2).m_source);

    ebNavMap copy(map);
    EXPECT_TRUE(copy == map);
    // The copy has items of its own, so changing a level in it leaves the original map as it was.
    EXPECT_NE(&copy.GetItem(0), &map.GetItem(0));
    copy.GetItem(0).m_level = 2;
    EXPECT_FALSE(copy == map);

    ebPageMap pages;
    pages.AddPage("1", "a.xhtml#p1");
    ebPageMap pagesCopy;
    pagesCopy.Copy(pages);
    EXPECT_TRUE(pagesCopy == pages);
    EXPECT_EQ("a.xhtml#p1", pagesCopy.GetHref(0));
}

TEST(ProjectEbookRecordsTest, MetadataAndOptionsSurviveTheProjectsPropertiesStream)
{
    qbProject source;
    qbQuobeProjectData& data = source.GetProjectData();
    data.m_basicInfo = FullMetadata();
    data.m_epubOptions.m_epubVersion = "3";
    data.m_epubOptions.m_coverBackgroundColour = "336699";
    data.m_epubOptions.m_fontObfuscation = "IDPF";
    // The same settings go through the plain and the compressed form of the record, and both must
    // give back equal metadata and options.
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        data.m_compressProject = compressed;
        const quobe::test::Bytes bytes =
            WrittenBy([&source](wxOutputStream& out) { return source.WriteProperties(out); });
        qbProject reopened;
        EXPECT_TRUE(ReadBy(bytes, [&reopened](wxInputStream& in) { return reopened.ReadProperties(in); }));
        EXPECT_TRUE(reopened.GetProjectData().m_basicInfo == data.m_basicInfo);
        EXPECT_TRUE(reopened.GetProjectData().m_epubOptions == data.m_epubOptions);
    }
}

TEST(ProjectEbookRecordsTest, NavigationMapFollowsTheContentsSettingsInTheProjectsPropertiesStream)
{
    qbProject source;
    qbQuobeProjectData& data = source.GetProjectData();
    data.m_compressProject = false;
    // A new project already has one table of contents, so item 0 exists. The reference points into
    // the source project, so the title and items set through it are part of what is saved.
    wxTableOfContents& contents = data.m_tablesOfContents.GetItem(0);
    contents.GetTOCInfo().SetTitle("Contents");
    contents.GetNavMap().AddItem(ebNavMapItem(1, "One", "one.xhtml"));
    // Differs from the first item in level, fragment and id, and its title has characters that are
    // special in XML but must be stored unchanged.
    contents.GetNavMap().AddItem(ebNavMapItem(2, "Two & <more>", "one.xhtml#two", "n2"));
    const quobe::test::Bytes bytes =
        WrittenBy([&source](wxOutputStream& out) { return source.WriteProperties(out); });
    // Block 8 directly after block 7, byte for byte as the records write themselves.
    const quobe::test::Bytes pair =
        WrittenBy([&contents](wxOutputStream& out) { return contents.Write(out); });
    // The pair is searched for as one piece, so a record that came between the contents settings
    // and the map would make this fail.
    EXPECT_NE(quobe::test::Bytes::npos, bytes.find(pair));

    qbProject reopened;
    EXPECT_TRUE(ReadBy(bytes, [&reopened](wxInputStream& in) { return reopened.ReadProperties(in); }));
    EXPECT_TRUE(reopened.GetProjectData().m_tablesOfContents == data.m_tablesOfContents);
    // Reading adds the default style sheets the source lacked; from then on a save and a reopen
    // give the same bytes.
    const quobe::test::Bytes again =
        WrittenBy([&reopened](wxOutputStream& out) { return reopened.WriteProperties(out); });
    qbProject third;
    EXPECT_TRUE(ReadBy(again, [&third](wxInputStream& in) { return third.ReadProperties(in); }));
    EXPECT_EQ(again, WrittenBy([&third](wxOutputStream& out) { return third.WriteProperties(out); }));
}
