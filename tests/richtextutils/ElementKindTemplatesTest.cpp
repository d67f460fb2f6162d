/*
 * Checks the templates for comments, conditions, reference marks and markers: their fixed answers
 * to queries, export flags, labels, tooltips, HTML and OpenDocument output, and the attributes
 * they give to content. The fixture creates one template of each kind, adds them to a registry and
 * indexes it before each test. Tests then build field objects with MakeKindObject, pair them with
 * a template through SpecialOf where a writer needs that, and mostly compare whole strings, so a
 * change in spacing or escaping shows up too.
 */
#include "richtextutils/templates/wxRichTextConditionalContentTemplate.h"
#include "richtextutils/templates/wxRichTextMarkerTemplate.h"
#include "richtextutils/templates/wxRichTextNoteTemplate.h"
#include "richtextutils/templates/wxRichTextRefTemplate.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "richtextutils/wxRichTextHTMLTagDescription.h"
#include "richtextutils/wxRichTextNoteInfo.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A start ("<") or end ("</") object of the kind, or one with neither marker, with extra properties.
wxRichTextField* MakeKindObject(const wxString& kind, const wxString& spec,
                                std::initializer_list<std::pair<const char*, wxString>> properties = {})
{
    // The field is returned without an owner: a test either holds it in a unique_ptr or appends it
    // to a paragraph, never both, or it would be deleted twice.
    auto* field = new wxRichTextField(kind);
    wxRichTextProperties& own = field->GetProperties();
    own.SetProperty("object-name", kind);
    own.SetProperty("FieldType", kind);
    own.SetProperty("Tag", kind);
    own.SetProperty("ActualTag", kind);
    if (spec == "<")
        own.SetProperty("StartTag", wxString("yes"));
    else if (spec == "</")
        own.SetProperty("EndTag", wxString("yes"));
    // Set last, so an extra property with one of the names above replaces the value given there.
    for (const auto& [name, value] : properties)
        own.SetProperty(name, value);
    return field;
}

// The object need not be of the template's kind: ExportPlacement pairs comment objects with the
// other templates.
wxRichTextSpecialObject SpecialOf(wxRichTextSpecialObjectTemplate* objectTemplate, wxRichTextObject* object)
{
    return wxRichTextSpecialObject(objectTemplate, object);
}

// Holds the registry and, beside it, typed pointers to the same four templates, so a test can go
// through FindTemplate or call a kind's own methods directly.
class ElementKindTemplates : public testing::Test
{
protected:
    void SetUp() override
    {
        note = new wxRichTextNoteTemplate;
        condition = new wxRichTextConditionalContentTemplate;
        ref = new wxRichTextRefTemplate;
        marker = new wxRichTextMarkerTemplate;
        // The list type is spelled out because the four pointers have different types, and a bare
        // braced list could not be deduced from them.
        for (wxRichTextSpecialObjectTemplate* objectTemplate :
             std::initializer_list<wxRichTextSpecialObjectTemplate*>{note, condition, ref, marker})
            registry.Add(objectTemplate);
        // Has to follow the last Add, so that the index covers all four kinds.
        registry.BuildIndex();
    }

    wxRichTextSpecialObjectTemplates registry;
    wxRichTextNoteTemplate* note = nullptr;
    wxRichTextConditionalContentTemplate* condition = nullptr;
    wxRichTextRefTemplate* ref = nullptr;
    wxRichTextMarkerTemplate* marker = nullptr;
};

// Each kind's identity, look and answers to the editor and the writers, and a clone answers the same.
TEST_F(ElementKindTemplates, IdentityAndAnswers)
{
    // One row holds what a kind must answer. The first four flags belong to the CanExport queries
    // and the last four to the editor queries, in the order in which the loop checks them.
    struct Case
    {
        wxRichTextSpecialObjectTemplate* objectTemplate;
        const char* name;
        const char* displayName;
        const char* shownLabel;
        wxColour colour;
        const char* menuLabel;
        bool html, odt, text, ssml;
        bool canEdit, editOnInsert, visible, highlights;
    };
    // The marker row differs most: of the export queries only SSML is answered with true, its
    // properties cannot be edited although EditOnInsert is true, and it is not visible but
    // highlights its content. No kind exports to plain text.
    const Case cases[] = {
        {note, "comment", "Comment", "!", wxColour(253, 251, 204), "&Comment", true, true, false, true, true,
         true, true, false},
        {condition, "condition", "Conditional content", "?", wxColour(255, 125, 125), "&Condition", true,
         true, false, true, true, true, true, true},
        {ref, "ref", "Reference mark", "", wxColour(255, 255, 168), "&Reference Mark", true, true, false,
         true, true, true, true, false},
        {marker, "marker", "Marker", "", wxColour(253, 251, 204), "&Tag", false, false, false, true, false,
         true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxRichTextSpecialObjectTemplate* found = registry.FindTemplate(c.name);
        // Compares pointers, so the lookup must return the very template that was added and not a
        // copy. It is an ASSERT because the checks below dereference the result.
        ASSERT_EQ(c.objectTemplate, found);
        EXPECT_EQ(c.displayName, found->GetDisplayName());
        // Field types are kept in a static list of wxRichTextBuffer, so the lookup needs no
        // buffer. The type found there must be the same object that the template returns.
        auto* fieldType =
            wxDynamicCast(wxRichTextBuffer::FindFieldType(c.name), wxRichTextFieldTypeSpecialObject);
        ASSERT_NE(nullptr, fieldType);
        EXPECT_EQ(fieldType, found->GetFieldType());
        // The label remains the kind's name, while the text to show comes from the override: "!"
        // for a comment, nothing for a reference mark or a marker.
        EXPECT_EQ(c.name, fieldType->GetLabel());
        EXPECT_EQ(c.shownLabel, fieldType->GetLabelOverride());
        EXPECT_EQ(c.colour, found->GetBackgroundColour());
        EXPECT_EQ(c.colour, found->GetDefaultAttributes().GetBackgroundColour());
        EXPECT_EQ(c.menuLabel, found->GetMenuLabel());
        // Built from the template alone, with no object behind it. The null arguments in the
        // queries below mean that the answers may not depend on them.
        wxRichTextSpecialObject special(found);
        EXPECT_EQ(c.html, found->CanExportHTML(special, nullptr));
        EXPECT_EQ(c.odt, found->CanExportODT(special, nullptr));
        EXPECT_EQ(c.text, found->CanExportText(special, nullptr));
        EXPECT_EQ(c.ssml, found->CanExportSSML(special, nullptr));
        EXPECT_EQ(c.canEdit, found->CanEditProperties(nullptr));
        EXPECT_EQ(c.editOnInsert, found->EditOnInsert(nullptr));
        EXPECT_EQ(c.visible, found->IsVisible(nullptr));
        EXPECT_EQ(c.highlights, found->HighlightsContent(nullptr));

        // Clone hands over a new object, which the unique_ptr deletes.
        std::unique_ptr<wxRichTextSpecialObjectTemplate> copy(found->Clone());
        // wxWidgets keeps one class info per class, so equal pointers show that the copy has the
        // same concrete class and not just the base class.
        EXPECT_EQ(found->GetClassInfo(), copy->GetClassInfo());
        EXPECT_EQ(c.name, copy->GetName());
        EXPECT_EQ(c.menuLabel, copy->GetMenuLabel());
        // Only the number of default properties is compared, not their names or values.
        EXPECT_EQ(found->GetDefaultProperties().GetCount(), copy->GetDefaultProperties().GetCount());
    }
    // New objects take the kinds' own properties.
    wxRichTextSpecialObject comment(note);
    // FindProperty asks whether the property is there, not whether it has a value, so an empty
    // default passes.
    for (const char* name : {"NoteAuthor", "NoteInitials", "NoteText", "NoteTags", "NoteDate"})
        EXPECT_TRUE(comment.GetProperties().FindProperty(name)) << name;
    wxRichTextSpecialObject span(marker);
    for (const char* name : {"MarkerName", "MarkerType", "MarkerAttr"})
        EXPECT_TRUE(span.GetProperties().FindProperty(name)) << name;
    // The content colour, 255,164,164 in decimal, is a lighter red than the 255,125,125 of the
    // condition object itself. The tag description takes the object's colour, not the content's.
    EXPECT_EQ(wxColour("#FFA4A4"), condition->GetDefaultContentAttributes().GetBackgroundColour());
    EXPECT_EQ(wxColour(255, 125, 125),
              wxRichTextConditionalContentTemplate::GetTagDescriptionAttributes().GetBackgroundColour());
    EXPECT_EQ(wxColour(255, 255, 168),
              wxRichTextRefTemplate::GetTagDescriptionAttributes().GetBackgroundColour());
}

// Inline unless the tag is described as block-level: then before the paragraph for a start, after it
// for an end. Markers are placed the same way whatever they are.
TEST_F(ElementKindTemplates, ExportPlacement)
{
    // These two comment objects serve for every template below, so what varies between the calls
    // is the marker, the described tag and the template.
    std::unique_ptr<wxRichTextField> start(MakeKindObject("comment", "<"));
    std::unique_ptr<wxRichTextField> end(MakeKindObject("comment", "</"));
    for (wxRichTextSpecialObjectTemplate* objectTemplate :
         std::initializer_list<wxRichTextSpecialObjectTemplate*>{note, condition, ref}) {
        SCOPED_TRACE(objectTemplate->GetName());
        // 0x19 is the base that the other expected values build on. With no description in force,
        // a start gets just that.
        EXPECT_EQ(0x19,
                  objectTemplate->GetExportFlags(SpecialOf(objectTemplate, start.get()), start.get(), 1));
    }
    {
        // The registry is passed to no call, yet it changes the flags, so the templates find it by
        // themselves while it exists. The inner block ends its life before the marker checks.
        wxRichTextHTMLTagDescriptionRegistry tags;
        // Only the tag "comment" is described, and still the condition and reference mark
        // templates must answer as block-level. The description is thus found by the tag of the
        // object, not by the kind of the template.
        wxRichTextHTMLTagDescription block("Comment", "comment", "A comment");
        block.SetBlockFlags(wxRichTextHTMLTagDescription::BlockLevel);
        tags.AddTag(block);
        for (wxRichTextSpecialObjectTemplate* objectTemplate :
             std::initializer_list<wxRichTextSpecialObjectTemplate*>{note, condition, ref}) {
            SCOPED_TRACE(objectTemplate->GetName());
            // 153 is 0x99, the base 0x19 plus 0x80 for a block-level start.
            EXPECT_EQ(153,
                      objectTemplate->GetExportFlags(SpecialOf(objectTemplate, start.get()), start.get(), 1));
            // 537 is 0x219, the base 0x19 plus 0x200 for a block-level end.
            EXPECT_EQ(537,
                      objectTemplate->GetExportFlags(SpecialOf(objectTemplate, end.get()), end.get(), 4));
        }
    }
    // 0x119 is the base 0x19 plus 0x100, and it has to stay the same for each of these format
    // values, 0 and 0xff included.
    for (int formats : {0, 1, 4, 8, 0xff})
        EXPECT_EQ(0x119, marker->GetExportFlags(SpecialOf(marker, start.get()), start.get(), formats));
}

TEST_F(ElementKindTemplates, CommentLabels)
{
    // Fifty characters, ten more than a label keeps. The first part is a wxString, so each "+"
    // joins strings; two bare literals could not be added.
    const wxString fifty = wxString(wxT("abcdefghij")) + "abcdefghij" + "abcdefghij" + "abcdefghij" + "abcdefghij";
    struct Case
    {
        const char* author;
        const char* initials;
        wxString text;
        wxString label;
    };
    // The prefix is the initials, or the author when there are none, and ": " appears only if both
    // prefix and text exist. In the first row the fifty characters are cut to 40 and "..." is
    // added, which makes a label of 4 + 40 + 3 = 47 characters.
    const Case cases[] = {
        {"Ann Lee", "AL", fifty, "AL: " + fifty.Left(40) + "..."},
        {"", "", "short", "short"},
        {"Ann Lee", "", "short", "Ann Lee: short"},
        {"Ann Lee", "AL", "", "AL"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        wxRichTextSpecialObject special(note);
        special.SetProperty("NoteAuthor", c.author);
        special.SetProperty("NoteInitials", c.initials);
        special.SetProperty("NoteText", c.text);
        // Has to come after the properties are set: it derives the label from them and stores it
        // in the object's own FieldValueLabel.
        note->UpdateLabel(special);
        EXPECT_EQ(c.label, special.GetProperty("FieldValueLabel")) << c.author << "/" << c.initials;
    }
}

TEST_F(ElementKindTemplates, CommentTooltipAndWriters)
{
    // Each value holds a character that HTML reserves, so a part that is not escaped shows in the
    // result.
    std::unique_ptr<wxRichTextField> start(MakeKindObject(
        "comment", "<", {{"NoteAuthor", "Ann <Lee>"}, {"NoteTags", "a&b"}, {"NoteText", "x < y"}}));
    std::unique_ptr<wxRichTextField> end(MakeKindObject("comment", "</"));
    // The page start is taken from the template with the same two colours that the tooltip calls
    // use, which leaves only the body to spell out.
    const wxString head = note->GetHTMLPageStart(*wxWHITE, *wxBLACK);
    EXPECT_TRUE(note->HasTooltip(start.get()));
    EXPECT_FALSE(note->HasTooltip(end.get()));
    // Author and tags are escaped one by one and joined with " | " in bold, and the note text
    // follows after a space.
    EXPECT_EQ(head + "<b>Ann &lt;Lee&gt; | a&amp;b</b> x &lt; y</body></html>",
              note->GetTooltipHTML(start.get(), *wxWHITE, *wxBLACK));
    // An empty value counts as a missing one. Without the author the " | " goes too, and once the
    // tags are emptied as well, the bold part and the space after it disappear.
    start->GetProperties().SetProperty("NoteAuthor", wxString());
    EXPECT_EQ(head + "<b>a&amp;b</b> x &lt; y</body></html>",
              note->GetTooltipHTML(start.get(), *wxWHITE, *wxBLACK));
    start->GetProperties().SetProperty("NoteTags", wxString());
    EXPECT_EQ(head + "x &lt; y</body></html>", note->GetTooltipHTML(start.get(), *wxWHITE, *wxBLACK));

    // Nothing in HTML, start or end.
    EXPECT_EQ("", note->GetHTMLStart(SpecialOf(note, start.get()), start.get(), 0, nullptr, nullptr));
    EXPECT_EQ("", note->GetHTMLEnd(SpecialOf(note, start.get()), start.get(), 0));

    // OpenDocument: an annotation for the start object only.
    std::unique_ptr<wxRichTextField> anonymous(
        MakeKindObject("comment", "<",
                       {{"TagId", "12AB-34"},
                        {"NoteText", "first \"line\"\n  second\x13part "},
                        {"NoteDate", "2021-03-04T17:05:09"}}));
    // The "-" in the TagId becomes "0", giving "12AB034". The text is split at the line break into
    // two list items, blanks at the ends of a line are dropped, quotes are escaped, and the
    // control character \x13 turns into a space. With neither author nor initials the creator is
    // "Unknown author" and no initials element is written.
    EXPECT_EQ(
        "<office:annotation office:name=\"12AB034\"><dc:creator>Unknown author</dc:creator>"
        "<dc:date>2021-03-04T17:05:09</dc:date>"
        "<text:list text:continue-numbering=\"true\" text:style-name=\"\">"
        "<text:list-item><text:p><text:span text:style-name=\"\">first &quot;line&quot;</text:span></text:p>"
        "</text:list-item>"
        "<text:list-item><text:p><text:span text:style-name=\"\">second part</text:span></text:p>"
        "</text:list-item></text:list></office:annotation>",
        note->GetODTStart(SpecialOf(note, anonymous.get()), anonymous.get(), 0, nullptr, nullptr));
    // Initials stand in for the missing author and are also written as their own element, escaped
    // in both places. Without a TagId the name is "00Fieldmark01", and without a date the date
    // element is still written, but empty.
    std::unique_ptr<wxRichTextField> initialsOnly(MakeKindObject("comment", "<", {{"NoteInitials", "A&L"}}));
    const wxString withInitials =
        note->GetODTStart(SpecialOf(note, initialsOnly.get()), initialsOnly.get(), 0, nullptr, nullptr);
    // Only the beginning is compared; the whole string is printed if it differs.
    EXPECT_TRUE(withInitials.StartsWith(
        "<office:annotation office:name=\"00Fieldmark01\"><dc:creator>A&amp;L</dc:creator>"
        "<meta:creator-initials>A&amp;L</meta:creator-initials><dc:date></dc:date>"))
        << withInitials;
    EXPECT_EQ("", note->GetODTStart(SpecialOf(note, end.get()), end.get(), 0, nullptr, nullptr));
    // The switch is static, so it outlives this fixture. It must be turned on again below, or
    // later tests in the same process would get no annotations.
    wxRichTextNoteTemplate::SetSpecialCommentFormatting(false);
    EXPECT_EQ("", note->GetODTStart(SpecialOf(note, anonymous.get()), anonymous.get(), 0, nullptr, nullptr));
    wxRichTextNoteTemplate::SetSpecialCommentFormatting(true);

    // A comment's own bookmark is listed.
    wxArrayString bookmarks;
    // The array is shared by both calls, so its final size of one also shows that the first call,
    // without a bookmark, added nothing.
    wxRichTextSpecialObject marked(note);
    EXPECT_FALSE(note->GetBookmarks(marked, bookmarks));
    marked.SetProperty("Bookmark", "here");
    EXPECT_TRUE(note->GetBookmarks(marked, bookmarks));
    EXPECT_EQ(1u, bookmarks.size());
}

TEST_F(ElementKindTemplates, CommentDatesAndRecords)
{
    // Today() is midnight, so adding a time span of 9 hours and 5 minutes gives exactly 09:05 of
    // this day.
    const wxDateTime today = wxDateTime::Today();
    EXPECT_EQ("Today, 09:05", FormatCommentDate(today + wxTimeSpan(9, 5)));
    // A date span steps back one calendar day, which is not the same as 24 hours when the clocks
    // change.
    EXPECT_EQ("Yesterday, 17:30", FormatCommentDate(today - wxDateSpan::Day() + wxTimeSpan(17, 30)));
    const wxDateTime older = today - wxDateSpan::Days(3) + wxTimeSpan(8, 0);
    // From older days on, the date is written in the locale's own form. The expected text uses the
    // same "%x", so the test does not depend on the locale.
    EXPECT_EQ(older.Format("%x") + ", 08:00", FormatCommentDate(older));
    // A default-constructed wxDateTime is invalid and has to give an empty string instead of being
    // formatted.
    EXPECT_EQ("", FormatCommentDate(wxDateTime()));

    // Each field gets a different value, so a field read back from another one's property is
    // noticed.
    wxRichTextNoteInfo info{"text", "author", "in", "a, b", "2021-03-04T17:05:09"};
    wxRichTextProperties properties;
    info.WriteToProperties(properties);
    wxRichTextNoteInfo back;
    back.ReadFromProperties(properties);
    EXPECT_EQ(info.text, back.text);
    EXPECT_EQ(info.author, back.author);
    EXPECT_EQ(info.initials, back.initials);
    EXPECT_EQ(info.tags, back.tags);
    EXPECT_EQ(info.date, back.date);
}

TEST_F(ElementKindTemplates, ConditionTagsTooltipAndWriters)
{
    wxRichTextConditionalContentInfo info;
    info.Tags = "print, web";
    struct Case
    {
        const char* patterns;
        bool matches;
    };
    // Patterns are separated by commas, may use "*" and "?", respect case, and one match is
    // enough: in "x, p?int" the "x" fails and "p?int" matches "print". A blank does not separate,
    // so "print web" is a single pattern that matches neither tag.
    for (const Case& c : {Case{"web", true}, Case{"pr*", true}, Case{"Web", false}, Case{"", false},
                          Case{"x, p?int", true}, Case{"print web", false}})
        EXPECT_EQ(c.matches, info.MatchesTags(c.patterns)) << c.patterns;
    // Without tags there is nothing to match, so even "*" fails.
    EXPECT_FALSE(wxRichTextConditionalContentInfo().MatchesTags("*"));

    wxRichTextProperties properties;
    // The blanks at both ends have to survive the round trip, so notes may not be trimmed on
    // writing or reading.
    info.Notes = " kept as typed ";
    info.WriteToProperties(properties);
    wxRichTextConditionalContentInfo back;
    back.ReadFromProperties(properties);
    EXPECT_EQ(info, back);

    std::unique_ptr<wxRichTextField> start(
        MakeKindObject("condition", "<", {{"CondTags", "a<b, c&d"}, {"CondNotes", "n > m"}}));
    std::unique_ptr<wxRichTextField> bare(MakeKindObject("condition", "<"));
    std::unique_ptr<wxRichTextField> end(MakeKindObject("condition", "</"));
    const wxString head = condition->GetHTMLPageStart(*wxWHITE, *wxBLACK);
    EXPECT_EQ(head + "<b>a&lt;b, c&amp;d</b> n &gt; m</body></html>",
              condition->GetTooltipHTML(start.get(), *wxWHITE, *wxBLACK));
    // Missing tags are replaced by a fixed text, and the space after the bold part stays even
    // though no notes follow it.
    EXPECT_EQ(head + "<b>(no tags)</b> </body></html>",
              condition->GetTooltipHTML(bare.get(), *wxWHITE, *wxBLACK));
    EXPECT_TRUE(condition->HasTooltip(start.get()));
    EXPECT_FALSE(condition->HasTooltip(end.get()));
    // Although the condition template answers true to CanExportHTML and CanExportODT, its four
    // writers give nothing for a start or an end.
    for (wxRichTextField* object : {start.get(), end.get()}) {
        const wxRichTextSpecialObject special = SpecialOf(condition, object);
        EXPECT_EQ("", condition->GetHTMLStart(special, object, 0, nullptr, nullptr));
        EXPECT_EQ("", condition->GetHTMLEnd(special, object, 0));
        EXPECT_EQ("", condition->GetODTStart(special, object, 0, nullptr, nullptr));
        EXPECT_EQ("", condition->GetODTEnd(special, object, 0));
    }
}

TEST_F(ElementKindTemplates, ReferenceMarkWriters)
{
    // The marks need a real paragraph here, because an end has to find its start among the other
    // objects. The paragraph owns them, hence the plain pointers.
    wxRichTextBuffer buffer;
    auto* paragraph = new wxRichTextParagraph(&buffer);
    buffer.AppendChild(paragraph);
    // Start and end belong together through the TagId "A1". The end with "B2" has no start, and
    // the start with "C3" has no Id to be named by.
    wxRichTextField* start = MakeKindObject("ref", "<", {{"Id", "2nd-mark"}, {"TagId", "A1"}});
    wxRichTextField* end = MakeKindObject("ref", "</", {{"TagId", "A1"}});
    wxRichTextField* lonelyEnd = MakeKindObject("ref", "</", {{"TagId", "B2"}});
    wxRichTextField* unnamed = MakeKindObject("ref", "<", {{"TagId", "C3"}});
    for (wxRichTextObject* child : std::initializer_list<wxRichTextObject*>{
             start, new wxRichTextPlainText("text", paragraph), end, lonelyEnd, unnamed})
        paragraph->AppendChild(child);
    buffer.UpdateRanges();

    auto odt = [&](wxRichTextField* object) {
        return ref->GetODTStart(SpecialOf(ref, object), object, 0, nullptr, nullptr);
    };
    // An XML name may not begin with a digit, so "2nd-mark" is written with "a_" in front.
    EXPECT_EQ("<a id=\"a_2nd-mark\"></a>",
              ref->GetHTMLStart(SpecialOf(ref, start), start, 0, nullptr, nullptr));
    EXPECT_EQ("", ref->GetHTMLStart(SpecialOf(ref, end), end, 0, nullptr, nullptr));
    EXPECT_EQ("<text:reference-mark-start text:name=\"a_2nd-mark\"/>", odt(start));
    // The end has no Id of its own; the name comes from the start with the same TagId.
    EXPECT_EQ("<text:reference-mark-end text:name=\"a_2nd-mark\"/>", odt(end));
    // With no matching start the name attribute is left out, whereas a start without an Id is
    // written as "unknown".
    EXPECT_EQ("<text:reference-mark-end/>", odt(lonelyEnd));
    EXPECT_EQ("<text:reference-mark-start text:name=\"unknown\"/>", odt(unnamed));
    // The "a_" belongs to the output only; writing must leave the stored Id as it was.
    EXPECT_EQ("2nd-mark", start->GetProperties().GetPropertyString("Id"));

    wxArrayString bookmarks;
    // The Id of a reference mark is not reported as a bookmark, so nothing is added to the array.
    EXPECT_FALSE(ref->GetBookmarks(SpecialOf(ref, start), bookmarks));
    EXPECT_TRUE(bookmarks.empty());
    EXPECT_FALSE(ref->HasTooltip(start));

    tlProperties properties;
    // True is returned even when there is no Id, and the label is then empty. With an Id the label
    // is that text as stored, without "a_".
    EXPECT_TRUE(ref->UpdateValue(properties));
    EXPECT_EQ("", properties.GetString("FieldValueLabel"));
    properties.SetString("Id", "target");
    EXPECT_TRUE(ref->UpdateValue(properties));
    EXPECT_EQ("target", properties.GetString("FieldValueLabel"));
    wxRichTextSpecialObject special = SpecialOf(ref, start);
    ref->UpdateLabel(special);
    EXPECT_EQ("2nd-mark", special.GetProperty("FieldValueLabel"));
}

// A marker's look comes from the nearest marker start before it in the same paragraph.
TEST_F(ElementKindTemplates, MarkerAttributesComeFromTheNearestStart)
{
    wxRichTextBuffer buffer;
    auto paragraphOf = [&buffer](std::initializer_list<wxRichTextObject*> children) {
        auto* paragraph = new wxRichTextParagraph(&buffer);
        for (wxRichTextObject* child : children)
            paragraph->AppendChild(child);
        buffer.AppendChild(paragraph);
        return paragraph;
    };
    // Returns the field it was given, so that creating and colouring fit in one expression.
    auto coloured = [](wxRichTextField* field, const wxColour& colour) {
        wxRichTextAttr attributes;
        attributes.SetTextColour(colour);
        field->SetAttributes(attributes);
        return field;
    };
    // Stands alone in the first paragraph. Green must not turn up below, as that would mean the
    // search had crossed into another paragraph.
    wxRichTextField* earlier = coloured(MakeKindObject("marker", "<"), *wxGREEN);
    paragraphOf({earlier});
    wxRichTextField* first = coloured(MakeKindObject("marker", "<"), *wxRED);
    wxRichTextField* second = coloured(MakeKindObject("marker", "<"), *wxBLUE);
    wxRichTextField* notAMarker = coloured(MakeKindObject("comment", "<"), *wxCYAN);
    auto* text = new wxRichTextPlainText("x");
    wxRichTextField* closing = MakeKindObject("marker", "</");
    // Searching back from the text, the cyan comment is passed over because it is no marker, and
    // the blue start is met before the red one.
    paragraphOf({first, second, notAMarker, text, closing});
    auto* lonely = new wxRichTextPlainText("y");
    paragraphOf({lonely});

    EXPECT_EQ(*wxBLUE, marker->GetContentAttributes(text).GetTextColour());
    // An end marker is treated like content and takes the look of the start before it.
    EXPECT_EQ(*wxBLUE, marker->GetContentAttributes(closing).GetTextColour());
    // The search begins before the object itself, so the second start gets red and not its own
    // blue. The first one has nothing before it and gets no colour.
    EXPECT_EQ(*wxRED, marker->GetContentAttributes(second).GetTextColour());
    EXPECT_FALSE(marker->GetContentAttributes(first).HasTextColour());
    EXPECT_FALSE(marker->GetContentAttributes(lonely).HasTextColour());
    EXPECT_FALSE(marker->GetContentAttributes(nullptr).HasTextColour());
    // Has no parent, so there is no paragraph to search; like the null object above, it must give
    // empty attributes.
    wxRichTextPlainText unattached("z");
    EXPECT_FALSE(marker->GetContentAttributes(&unattached).HasTextColour());
    wxRichTextSpecialObject special(marker);
    // Has to answer false without making use of the null arguments, in line with
    // CanEditProperties.
    EXPECT_FALSE(marker->EditProperties(nullptr, special, wxRichTextRange(0, 0), nullptr));
}

} // namespace
