/*
 * Checks the messages a build reports, from the single record up to the list that holds them and
 * the hints matched against their text. A fully filled message proves that copying and equality
 * cover its fields. The list tests then show that lists own their messages by value and carry a
 * source text and a hint table along when copied. Hints are looked up by wildcard, source and
 * table order, and the first match wins.
 */
#include "project/ebEpubError.h"

#include <gtest/gtest.h>

namespace {

// Gives the fields values that differ from the defaults. A field lost in copying would fall back
// to its default and make the copies unequal; one left at its default here would hide such a loss.
ebEpubError FullMessage()
{
    ebEpubError message(ebEpubError::Warning, "shown");
    message.SetText("shown", "source");
    message.SetTip("tip");
    message.AddLink("<a href=\"prefs:paths\">Paths</a>");
    message.AddLink("<a href=\"kb:1\">KB</a>");
    message.SetFile("OPS/a.xhtml");
    message.SetExtraText("extra");
    message.SetCustomText1("one");
    message.SetTargetText("target");
    message.SetCustomText2("two");
    message.SetOutOfDate(true);
    message.SetPosition(7);
    message.SetStartAndLength(3, 4);
    message.SetObjectName("image1");
    message.SetSource(ebEpubError::SourceCustom);
    message.SetDocumentId(42);
    message.SetViewIndex(2);
    return message;
}

TEST(BuildMessageTest, CopiesCarryEveryField)
{
    const ebEpubError message = FullMessage();
    ebEpubError copy(message);
    EXPECT_EQ(message, copy);
    EXPECT_EQ(2u, copy.GetLinks().size());
    // The end is the last offset inside the range, not one past it: start 3 and length 4 give 3 +
    // 4 - 1 = 6.
    EXPECT_EQ(6, copy.GetEnd());
    ebEpubError assigned;
    assigned = message;
    EXPECT_EQ(message, assigned);
    // Each field takes part in equality.
    const std::function<void(ebEpubError&)> changes[] = {
        [](ebEpubError& m) { m.SetText("other"); },
        [](ebEpubError& m) { m.SetTip("other"); },
        [](ebEpubError& m) { m.AddLink("x"); },
        [](ebEpubError& m) { m.SetFile("other"); },
        [](ebEpubError& m) { m.SetExtraText("other"); },
        [](ebEpubError& m) { m.SetCustomText1("x"); },
        [](ebEpubError& m) { m.SetTargetText("x"); },
        [](ebEpubError& m) { m.SetCustomText2("x"); },
        [](ebEpubError& m) { m.SetOutOfDate(false); },
        [](ebEpubError& m) { m.SetPosition(8); },
        [](ebEpubError& m) { m.SetStartAndLength(3, 5); },
        [](ebEpubError& m) { m.SetObjectName("x"); },
        [](ebEpubError& m) { m.SetSeverity(1); },
        [](ebEpubError& m) { m.SetSource(3); },
        [](ebEpubError& m) { m.SetDocumentId(1); },
        [](ebEpubError& m) { m.SetViewIndex(0); },
    };
    // Starts from a fresh copy each time, so one change alone has to make the messages differ. A
    // new field needs a line in the table above and a value in FullMessage.
    for (const auto& change : changes) {
        ebEpubError changed(message);
        change(changed);
        EXPECT_NE(message, changed);
    }
    ebEpubError defaults;
    EXPECT_EQ(ebEpubError::Error, defaults.GetSeverity());
    EXPECT_EQ(ebEpubError::SourceEpubCheck, defaults.GetSource());
    EXPECT_EQ(0, defaults.GetPosition());
    // Offsets count from 0, so -1 stands for "not set".
    EXPECT_EQ(-1, defaults.GetStart());
    EXPECT_EQ(-1, defaults.GetLength());
    EXPECT_EQ(-1, defaults.GetDocumentId());
    EXPECT_EQ(-1, defaults.GetViewIndex());
    EXPECT_FALSE(defaults.IsOutOfDate());
    // Ranges are given by first and last offset.
    defaults.SetRange(0, 5);
    // Both ends count: 5 - 0 + 1 = 6.
    EXPECT_EQ(6, defaults.GetLength());
    EXPECT_EQ(5, defaults.GetEnd());
    defaults.SetRange(-1, -1);
    EXPECT_EQ(-1, defaults.GetEnd());
}

TEST(BuildMessageTest, ThePrefixNamesTheSeverityAndTheSource)
{
    const struct
    {
        int severity;
        int source;
        // A name given here replaces the built-in one, as "X" does for the program in the last
        // row.
        const char* sourceName;
        // Takes the place of the word CUSTOM when not empty.
        const char* customLabel;
        // Gets the same prefix as the shown text, but stays empty when it was empty.
        const char* untranslated;
        // The unknown severity 9 has no label, so its text begins with the space before the
        // bracket.
        const char* text;
        const char* source_text;
    } cases[] = {
        {ebEpubError::Error, ebEpubError::SourceEpubCheck, "", "", "", "ERROR (EpubCheck): m", ""},
        {ebEpubError::Warning, ebEpubError::SourceKindleGen, "", "", "", "WARNING (Kindlegen): m", ""},
        {ebEpubError::Tip, ebEpubError::SourceProgram, "", "", "u", "TIP (Quobe): m", "TIP (Quobe): u"},
        {ebEpubError::Custom, ebEpubError::SourceCustom, "Checks", "", "", "CUSTOM (Checks): m", ""},
        {ebEpubError::Custom, ebEpubError::SourceCustom, "Checks", "STYLE", "u", "STYLE (Checks): m",
         "STYLE (Checks): u"},
        {9, ebEpubError::SourceProgram, "X", "", "", " (X): m", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ebEpubError message(c.severity, "m");
        message.SetText("m", c.untranslated);
        message.SetSource(c.source);
        message.FormatPrefix(c.sourceName, c.customLabel);
        EXPECT_EQ(c.text, message.GetText());
        EXPECT_EQ(c.source_text, message.GetUntranslatedText());
    }
}

// Puts the list into one string, so a single comparison checks both content and order.
wxString Texts(const ebEpubErrors& list)
{
    wxString texts;
    for (size_t i = 0; i < list.GetCount(); ++i)
        texts += (i ? "," : "") + list.Item(i).GetText();
    return texts;
}

TEST(BuildMessageTest, ListsAddInsertRemoveAppendSortAndCopy)
{
    ebEpubErrors list;
    // The second argument is a count: two equal messages are added.
    list.Add(ebEpubError(1, "b"), 2);
    list.Insert(ebEpubError(1, "a"), 0);
    // An index past the end appends.
    list.Insert(ebEpubError(1, "z"), 99);
    EXPECT_EQ("a,b,b,z", Texts(list));
    list.RemoveAt(1, 2);
    EXPECT_EQ("a,z", Texts(list));
    // An index past the end removes nothing, and a count that is too large stops at the end: from
    // "a,z" only "z" goes.
    list.RemoveAt(5);
    list.RemoveAt(1, 10);
    EXPECT_EQ("a", Texts(list));
    list.Add(ebEpubError(1, "C"));
    list.Add(ebEpubError(2, "b"));
    list.Add(ebEpubError(3, "B"));
    // Appending a list to itself must stop at the original four items, giving eight.
    list.AppendErrors(list);
    EXPECT_EQ("a,C,b,B,a,C,b,B", Texts(list));
    list.SortByText();
    EXPECT_EQ("a,a,b,B,b,B,C,C", Texts(list));
    // The sort ignores case and keeps equal texts in their old order, so the "b" of severity 2
    // still comes before the "B" of severity 3.
    EXPECT_EQ(2, list.Item(2).GetSeverity());

    list.SetSourceText("/books/a.epub");
    list.AddHint("*not allowed*", "Remove it.", ebEpubError::SourceEpubCheck);
    ebEpubErrors copy(list);
    EXPECT_EQ("/books/a.epub", copy.GetSourceText());
    EXPECT_EQ(Texts(list), Texts(copy));
    EXPECT_EQ(1u, copy.GetHints().GetCount());
    // The copy has its own messages: neither this change nor the Clear below reaches the first
    // list.
    copy.Item(0).SetText("changed");
    EXPECT_EQ("a", list.Item(0).GetText());
    copy.Clear();
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(8u, list.GetCount());
}

TEST(BuildMessageTest, HintsMatchTheWholeTextBySourceInTableOrder)
{
    ebEpubHints hints;
    // A pattern has to cover the whole text, hence the stars at both ends. This narrow hint must
    // stand before the general one, which would match the same texts.
    hints.AddHint("*element \"a\" not allowed*", "anchor", 1);
    hints.AddHint("*not allowed*", "general", 1);
    hints.AddHint("*Warning(prcgen)*", "kindle", 2);
    // Matches any text of source 1, so a hint for that source placed after it would not be
    // reached.
    hints.AddHint("*", "catch-all", 1);
    const struct
    {
        const char* text;
        const char* untranslated;
        // Source 0 accepts hints of every source. Otherwise the numbers must agree, so the empty
        // text of source 2 misses the catch-all and gets no hint.
        int source;
        const char* hint;
    } cases[] = {
        {"x element \"a\" not allowed here", "", 1, "anchor"},
        {"x element \"b\" not allowed here", "", 0, "general"},
        {"X NOT ALLOWED", "", 1, "catch-all"},
        {"Warning(prcgen): x", "", 2, "kindle"},
        {"Warning(prcgen): x", "", 0, "kindle"},
        {"übersetzt", "y not allowed", 1, "general"},
        {"", "", 2, ""},
    };
    // Matching is case-sensitive, which sends "X NOT ALLOWED" to the catch-all. The untranslated
    // text counts too: "y not allowed" finds "general" although the shown text is in another
    // language.
    for (const auto& c : cases)
        EXPECT_EQ(c.hint, hints.FindHint(wxString::FromUTF8(c.text), c.untranslated, c.source)) << c.text;
}

} // namespace
