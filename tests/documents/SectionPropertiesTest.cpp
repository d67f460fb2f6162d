/*
 * Checks how a section's properties are written as a stream of named records, read back, compared,
 * copied, merged and applied to a document. Written turns a properties object into bytes and
 * ReadAll feeds such bytes, record by record, into another object, so a test can compare either
 * the bytes or the objects. DefaultRecords and Everything stand for an untouched object and one
 * moved away from its defaults. Later tests follow the same values through an undoable command and
 * a direct apply, which also change the document's title, and through a merge.
 */
#include "DocumentTestSupport.h"

#include "documents/qbSectionProperties.h"
#include "foundation/wxVariantStream.h"

#include <wx/filename.h>

#include <cmath>
#include <memory>
#include <limits>

using namespace quobe::test;

namespace {

Bytes Written(qbSectionProperties& properties)
{
    return WrittenBy([&](wxOutputStream& out) {
        wxDataOutputStream data(out, wxConvUTF8);
        return properties.WriteProperties(out, data);
    });
}

// Offers every record up to the end record or the first damaged one; answers how many were taken.
int ReadAll(qbSectionProperties& properties, const Bytes& bytes)
{
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxDataInputStream data(in, wxConvUTF8);
    wxVariantStream records(&in, &data);
    int taken = 0;
    wxVariant record;
    while (records.ReadVariant(record)) {
        // A record that is refused has still been consumed, so reading goes on with the next one.
        // The count tells how many names were recognised, not how many records there were.
        if (properties.ReadProperty(record))
            ++taken;
        record.MakeNull();
    }
    return taken;
}

Bytes DoubleRecord(const std::string& name, double value)
{
    return WrittenBy([&](wxOutputStream& out) {
        wxDataOutputStream data(out, wxConvUTF8);
        return WriteNamedDouble(value, name, out, data);
    });
}

// The exact bytes an untouched object has to produce: 24 records in a fixed order. Tests compare
// the whole string, so a record renamed or moved in the writer has to change here too, and an
// added one also changes the count in the first test. The title has no record.
Bytes DefaultRecords()
{
    return StringRecord("properties-notes", "") + StringRecord("properties-guide-type", "(none)") +
           BoolRecord("properties-show-in-toc", true) + BoolRecord("properties-show-in-navmap", true) +
           BoolRecord("properties-include-in-spine", true) + BoolRecord("properties-scripted", false) +
           BoolRecord("properties-uses-svg", false) + BoolRecord("properties-uses-mathml", false) +
           BoolRecord("properties-uses-remote-resources", false) + StringRecord("properties-filename", "") +
           StringRecord("properties-section-styles", "") +
           StringRecord("properties-section-css-filename", "") +
           StringRecord("properties-section-javascript", "") +
           StringRecord("properties-section-javascript-filename", "") +
           BoolRecord("properties-javascript-at-bottom", false) +
           StringRecord("properties-exclude-formats", "") + StringRecord("properties-section-tags", "") +
           StringRecord("properties-overlay-filename", "") +
           DoubleRecord("properties-overlay-duration", 0.0) +
           BoolRecord("properties-page-layout-enabled", false) +
           BoolRecord("properties-page-use-page-start-number", false) +
           LongRecord("properties-page-start-number", 1) + StringRecord("properties-page-style-name", "") +
           BoolRecord("properties-repeat-page-style", false);
}

// Gives fields values other than the defaults, so that a lost record shows up as an inequality.
// The flags are the opposite of those in DefaultRecords: scripted goes from false to true, show in
// contents from true to false.
qbSectionProperties Everything()
{
    qbSectionProperties p("Chapter 1");
    p.m_notes = "draft";
    p.m_guideType = "text";
    p.m_fileName = "ch1.xhtml";
    p.m_sectionStyles = "p { margin: 0 }";
    p.m_sectionCSSFileName = "ch1.css";
    p.m_sectionJavaScript = "go();";
    p.m_javaScriptFileName = "ch1.js";
    p.m_javaScriptAtBottom = true;
    p.m_showInContents = false;
    p.m_showInNavigationMap = false;
    p.m_includeInSpine = false;
    p.m_scripted = true;
    p.m_usesMathML = true;
    p.m_usesSVG = true;
    p.m_usesRemoteResources = true;
    p.m_overlayFileName = "ch1.smil";
    p.m_overlayDuration = 12.25;
    p.m_advancedProperties.SetProperty("epub-type", wxString("chapter"));
    p.m_excludedFormats.Add("Kindle");
    p.m_excludedFormats.Add("ODT");
    p.m_sectionTags = "main, early";
    p.m_pageLayout.m_enabled = true;
    p.m_pageLayout.m_usePageStartNumber = true;
    p.m_pageLayout.m_pageStartNumber = 5;
    p.m_pageLayout.m_pageStyleName = "Right Page";
    p.m_pageLayout.m_repeatPageStyle = true;
    p.m_defaultLinkStyle = "Link";
    p.m_includeFileName = "/nowhere/part.html";
    p.m_includeFileNameRelative = "parts/part.html";
    p.m_includeSectionId = 0;
    p.m_includeSectionTitle = "Part";
    return p;
}

// A rich-text document that carries section properties, as book sections do.
class PropertiesDocument : public qbRichTextScrap
{
public:
    qbSectionProperties* GetSectionProperties() override { return &m_properties; }
    qbSectionProperties m_properties;
};

} // namespace

TEST(SectionPropertiesTest, DefaultsAreWrittenInOrderWithoutTheOptionalRecords)
{
    qbSectionProperties properties;
    EXPECT_EQ(DefaultRecords(), Written(properties));

    qbSectionProperties read;
    EXPECT_EQ(24, ReadAll(read, Written(properties)));
    EXPECT_TRUE(read.IsEqual(qbSectionProperties()));
    EXPECT_TRUE(read.m_established);
}

TEST(SectionPropertiesTest, OptionalRecordsJoinAtTheirPlaces)
{
    qbSectionProperties properties;
    properties.m_defaultLinkStyle = "Link";
    // Zero counts as a set id and is written. An unset id must therefore hold some other value,
    // since the default object writes no such record.
    properties.m_includeSectionId = 0;
    properties.m_advancedProperties.SetProperty("kept", wxString("yes"));
    // A property with an empty value leaves no record, so this name is absent from the expected
    // bytes.
    properties.m_advancedProperties.SetProperty("blank", wxString());
    const Bytes defaults = DefaultRecords();
    const Bytes beforeLinkStyle = StringRecord("properties-section-css-filename", "");
    // The link style record belongs directly after the CSS file name, in the middle of the
    // defaults, so the expected string is cut there. The include id and the advanced properties
    // follow after the last default.
    const size_t cut = defaults.find(beforeLinkStyle) + beforeLinkStyle.size();
    EXPECT_EQ(defaults.substr(0, cut) + StringRecord("properties-default-link-style", "Link") +
                  defaults.substr(cut) + LongRecord("properties-include-section-id", 0) +
                  StringRecord("properties-advanced-kept", "yes"),
              Written(properties));
}

TEST(SectionPropertiesTest, EveryStoredFieldSurvivesARoundTrip)
{
    qbSectionProperties written = Everything();
    // The title is not among the records, so the reader has to start with the same one; objects
    // with different titles are unequal.
    qbSectionProperties read("Chapter 1");
    ReadAll(read, Written(written));
    EXPECT_TRUE(read.IsEqual(written));
    ASSERT_EQ(2u, read.m_excludedFormats.size());
    EXPECT_EQ("Kindle", read.m_excludedFormats[0]);
    EXPECT_EQ("ODT", read.m_excludedFormats[1]);
    EXPECT_EQ(12.25, read.m_overlayDuration);
    EXPECT_EQ("chapter", read.m_advancedProperties.GetPropertyString("epub-type"));
}

// Names must match from their beginning: properties-advanced-id is taken and stored under id,
// while other-properties-advanced-id, which merely contains that prefix, is refused. The right
// prefix without a known field, as in properties-word-count, is refused as well.
TEST(SectionPropertiesTest, ReadPropertyTakesOnlyItsOwnNames)
{
    struct Case
    {
        const char* name;
        wxVariant value;
        bool taken;
    };
    const Case cases[] = {
        {"properties-exclude-formats", wxVariant(" EPUB | Kindle ", "properties-exclude-formats"), true},
        {"properties-advanced-id", wxVariant("x1", "properties-advanced-id"), true},
        {"other-properties-advanced-id", wxVariant("x2", "other-properties-advanced-id"), false},
        {"properties-word-count", wxVariant(12L, "properties-word-count"), false},
        {"unknown", wxVariant(true, "unknown"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbSectionProperties properties;
        EXPECT_EQ(c.taken, properties.ReadProperty(c.value));
        // The flag is true after refused records too, so it says nothing about whether the record
        // was taken.
        EXPECT_TRUE(properties.m_established);
    }
    qbSectionProperties properties;
    properties.ReadProperty(wxVariant(" EPUB | Kindle ", "properties-exclude-formats"));
    properties.ReadProperty(wxVariant("x1", "properties-advanced-id"));
    properties.ReadProperty(wxVariant("x3", "properties-advanced-id"));
    ASSERT_EQ(2u, properties.m_excludedFormats.size());
    EXPECT_EQ("EPUB", properties.m_excludedFormats[0]);
    EXPECT_EQ("Kindle", properties.m_excludedFormats[1]);
    EXPECT_EQ(1u, properties.m_advancedProperties.GetCount());
    EXPECT_EQ("x3", properties.m_advancedProperties.GetPropertyString("id"));
}

TEST(SectionPropertiesTest, DamagedRecordsKeepDefaultsAndNeverCrash)
{
    const Bytes good = StringRecord("properties-notes", "kept") + BoolRecord("properties-scripted", true);
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    // A record is laid out as type, name, value. The first case announces 1000 bytes of value and
    // supplies 3, the second announces a name of almost 4 GB and supplies 1 byte, and the third
    // has a type name that is not known. The last is well formed but carries a number where the
    // guide type expects text. The two good records before the damage must keep their effect.
    const Case cases[] = {
        {"truncated value", good + Text("string") + Text("properties-filename") + U32(1000) + "abc"},
        {"huge name length", good + Text("string") + U32(0xFFFFFFF0u) + "x"},
        {"unknown type", good + Text("mystery") + Text("properties-filename") + "zzzz"},
        {"wrong value type",
         good + LongRecord("properties-guide-type", 3) + LongRecord("properties-page-start-number", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbSectionProperties properties;
        ReadAll(properties, c.bytes);
        EXPECT_EQ("kept", properties.m_notes);
        EXPECT_TRUE(properties.m_scripted);
        EXPECT_EQ("", properties.m_fileName);
    }
    qbSectionProperties properties;
    // A number for a text property is not refused but taken as its text, so 3 arrives as "3".
    ReadAll(properties, good + LongRecord("properties-guide-type", 3));
    EXPECT_EQ("3", properties.m_guideType);
}

TEST(SectionPropertiesTest, EqualityAndCopy)
{
    const qbSectionProperties base = Everything();
    qbSectionProperties established = base;
    // The flag is flipped rather than set, so the two objects differ in it whatever its default
    // is. They still count as equal, so it is no part of the comparison.
    established.m_established = !base.m_established;
    EXPECT_TRUE(established.IsEqual(base));

    qbSectionProperties retitled = base;
    retitled.m_title = "Chapter 2";
    EXPECT_FALSE(retitled.IsEqual(base));

    qbSectionProperties layout = base;
    layout.m_pageLayout.m_repeatPageStyle = false;
    EXPECT_FALSE(layout.IsEqual(base));

    qbSectionProperties notANumber = base;
    // NaN is unequal to itself, so an object holding it does not even equal itself; IsEqual takes
    // no shortcut for comparing an object with itself.
    notANumber.m_overlayDuration = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(notANumber.IsEqual(notANumber));

    qbSectionProperties copy;
    copy.Copy(base);
    EXPECT_TRUE(copy.IsEqual(base));
    std::unique_ptr<qbSectionProperties> clone(base.Clone());
    EXPECT_TRUE(clone->IsEqual(base));
}

TEST(SectionPropertiesTest, IncludeFileFallsBackToTheNameRelativeToTheProject)
{
    TempDir dir;
    qbProject project;
    project.SetFilename(dir.File("Book.quobe"));
    qbSectionProperties properties;
    properties.m_includeFileName = "/nowhere/part.html";
    // The .. is folded away when the path is built, which leaves extra/part.html below the
    // project's folder. The absolute name is passed over because no such file exists.
    properties.m_includeFileNameRelative = "parts/../extra/part.html";
    EXPECT_EQ(wxFileName(dir.File("extra/part.html")).GetFullPath(), properties.GetIncludeFilePath(&project));
    // With no project there is no folder to resolve against, so the stored absolute name comes
    // back although nothing exists there.
    EXPECT_EQ("/nowhere/part.html", properties.GetIncludeFilePath(nullptr));

    const wxString existing = dir.File("here.html");
    WriteBytes(existing, std::vector<unsigned char>{'x'});
    properties.m_includeFileName = existing;
    EXPECT_EQ(existing, properties.GetIncludeFilePath(&project));
}

TEST(SectionPropertiesTest, CommandExchangesPropertiesAndTitleBothWays)
{
    PropertiesDocument document;
    document.SetTitle("Old title");
    document.m_properties.m_title = "Old title";
    document.m_properties.m_notes = "old notes";

    qbSectionProperties changed = document.m_properties;
    changed.m_title = "New title";
    changed.m_notes = "new notes";
    // On Do the command exchanges its values with the document's, and Undo exchanges them back, so
    // the second Do still has the new values to set. The 0 is the kind it acts on, and the false
    // lets the first Do take effect.
    qbTextSectionPropertiesCommand command("Document Properties", 0, &document, changed, false);

    EXPECT_TRUE(command.Do());
    EXPECT_EQ("New title", document.GetTitle());
    EXPECT_EQ("new notes", document.m_properties.m_notes);
    EXPECT_TRUE(document.IsModified());

    EXPECT_TRUE(command.Undo());
    EXPECT_EQ("Old title", document.GetTitle());
    EXPECT_EQ("old notes", document.m_properties.m_notes);

    EXPECT_TRUE(command.Do());
    EXPECT_EQ("New title", document.GetTitle());

    // Skipping the first time, and kinds other than 0, leave everything as it is.
    qbTextSectionPropertiesCommand skipped("Document Properties", 0, &document, qbSectionProperties(), true);
    EXPECT_TRUE(skipped.Do());
    EXPECT_EQ("new notes", document.m_properties.m_notes);
    qbTextSectionPropertiesCommand otherKind("Document Properties", 1, &document, qbSectionProperties(),
                                             false);
    EXPECT_TRUE(otherKind.Do());
    EXPECT_EQ("new notes", document.m_properties.m_notes);
}

TEST(SectionPropertiesTest, ApplyingWithoutAnEditorCopiesAndRetitles)
{
    PropertiesDocument document;
    document.SetTitle("Old");
    document.m_properties.m_title = "Old";
    // Applying the document's own properties finds no difference, so the answer is false and the
    // document is not marked as modified. False is the answer for a null document too.
    EXPECT_FALSE(ApplySectionProperties(&document, document.m_properties));
    EXPECT_FALSE(document.IsModified());

    qbSectionProperties changed = document.m_properties;
    changed.m_title = "New";
    changed.m_guideType = "toc";
    EXPECT_TRUE(ApplySectionProperties(&document, changed));
    EXPECT_EQ("New", document.GetTitle());
    EXPECT_EQ("toc", document.m_properties.m_guideType);
    EXPECT_TRUE(document.IsModified());
    EXPECT_FALSE(ApplySectionProperties(nullptr, changed));
}

namespace {

// A card's own properties laid over a copied set: only what the card sets overrides it.
TEST(SectionPropertiesMergeTest, WhatTheOtherRecordSetsOverridesTheRest)
{
    qbSectionProperties base("Base title");
    base.m_guideType = "text";
    base.m_notes = "Kept notes";
    base.m_sectionTags = "draft";
    base.m_showInContents = true;
    base.m_includeInSpine = true;
    base.m_pageLayout.m_enabled = true;
    base.m_pageLayout.m_pageStyleName = "Chapter";
    base.m_includeFileName = "/books/base.txt";
    base.m_includeSectionId = 12;
    base.m_advancedProperties.SetProperty("kept", wxString("1"));
    base.m_advancedProperties.SetProperty("replaced", wxString("old"));
    base.m_established = true;

    // Creates the object by class name through the wxWidgets class registry, so the class must be
    // registered there and constructible without arguments. The caller owns the result. An unknown
    // name gives null, and the assertion below then stops the test.
    std::unique_ptr<qbSectionProperties> card(wxDynamicCast(wxCreateDynamicObject("qbSectionProperties"),
                                                            qbSectionProperties));
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->m_title.empty());
    card->m_guideType = "(none)";
    card->m_sectionTags = "card";
    card->m_showInContents = false;
    card->m_includeInSpine = false;
    card->m_pageLayout.m_pageStyleName = "Ignored while not enabled";
    card->m_advancedProperties.SetProperty("replaced", wxString("new"));
    card->m_advancedProperties.SetProperty("empty", wxString());
    card->m_advancedProperties.SetProperty("added", wxString("yes"));
    card->m_established = false;

    // Each kind of value has its own rule: text that is empty or (none) leaves base alone, tags
    // are appended after a comma, flags overwrite even with false, and an unset include file or
    // section id leaves the old one. Thus draft and card give draft,card, and the include id stays
    // at 12.
    ASSERT_TRUE(base.Merge(*card));
    EXPECT_EQ("Base title", base.m_title) << "an empty title is not taken";
    EXPECT_EQ("text", base.m_guideType) << "(none) is not taken";
    EXPECT_EQ("Kept notes", base.m_notes);
    EXPECT_EQ("draft,card", base.m_sectionTags);
    EXPECT_FALSE(base.m_showInContents) << "flags always follow";
    EXPECT_FALSE(base.m_includeInSpine);
    EXPECT_EQ("Chapter", base.m_pageLayout.m_pageStyleName);
    EXPECT_EQ("/books/base.txt", base.m_includeFileName);
    EXPECT_EQ(12, base.m_includeSectionId);
    EXPECT_EQ("1", base.m_advancedProperties.GetPropertyString("kept"));
    EXPECT_EQ("new", base.m_advancedProperties.GetPropertyString("replaced"));
    EXPECT_EQ("yes", base.m_advancedProperties.GetPropertyString("added"));
    EXPECT_FALSE(base.m_advancedProperties.HasProperty("empty"));
    EXPECT_TRUE(base.m_established);

    card->m_pageLayout.m_enabled = true;
    card->m_includeFileName = "/books/card.txt";
    card->m_includeSectionId = 40;
    // The second merge brings what was held back before: the layout is now enabled, so its style
    // name is taken, and the include id goes from 12 to 40.
    base.Merge(*card);
    EXPECT_EQ("Ignored while not enabled", base.m_pageLayout.m_pageStyleName);
    EXPECT_EQ("/books/card.txt", base.m_includeFileName);
    EXPECT_EQ(40, base.m_includeSectionId);

    qbSectionProperties untagged;
    untagged.Merge(*card);
    EXPECT_EQ("card", untagged.m_sectionTags) << "no comma before the first tags";
}

} // namespace
