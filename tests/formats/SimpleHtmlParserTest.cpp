/*
 * Short HTML and CSS texts go through the parser and the style sheet, and the results are compared
 * with written-out expectations. A parse leaves opening tags, closing tags and texts side by side
 * as siblings under one top-level tag, so the tests walk a flat list with GetFirstChild and
 * GetNext instead of descending a tree. Nesting levels are read after the tag counter has numbered
 * that list. Style rules and their declarations are walked the same way, and their order counts.
 */
#include "formats/wxSimpleHtmlParser.h"
#include "formats/wxSimpleHtmlStyleSheet.h"

#include <gmock/gmock.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include <string>

using testing::ElementsAre;

namespace {

// The records of a parse as "kind:name" with "[text]" for text and "(n=v ...)" for attributes.
std::vector<std::string> Records(const wxString& text)
{
    wxSimpleHtmlParser parser;
    parser.ParseString(text);
    std::vector<std::string> records;
    for (wxSimpleHtmlTag* tag = parser.GetTopLevelTag()->GetFirstChild(); tag; tag = tag->GetNext()) {
        std::string record = std::to_string(tag->GetType()) + ":" + tag->GetName().ToStdString();
        // The brackets are written even when the text is empty, so an empty text entry shows up as
        // 0:TEXT[] in the cases.
        if (tag->GetType() == wxSimpleHtmlTag_Text)
            record += "[" + tag->GetText().ToStdString() + "]";
        if (tag->GetFirstAttribute()) {
            record += "(";
            for (wxSimpleHtmlAttribute* attribute = tag->GetFirstAttribute(); attribute; attribute = attribute->GetNext())
                record += attribute->GetName().ToStdString() + "=" + attribute->GetValue().ToStdString() +
                          (attribute->GetNext() ? " " : "");
            record += ")";
        }
        records.push_back(record);
    }
    return records;
}

TEST(SimpleHtmlParserTest, Tokens)
{
    struct Case
    {
        const char* html;
        std::vector<std::string> records;
    };
    // The leading numbers are tag types: 0 text, 2 opening, 3 closing, 4 declaration, 5 entity.
    // Outside pre a line break becomes a space, while two typed spaces inside a text stay. A
    // self-closed br yields 2 and then 3, but a slash directly after an unquoted value belongs to
    // the value. In AT&T the space that ends the entity is used up, whereas a lone ampersand
    // becomes amp and the space after it stays.
    const Case cases[] = {
        {"a  b", {"0:TEXT[a  b]"}},
        {"</p>\n  <p>", {"3:p", "0:TEXT[ ]", "2:p"}},
        {"</p>\t<p>", {"3:p", "0:TEXT[]", "2:p"}},
        {"a\n\nb", {"0:TEXT[a  b]"}},
        {"<pre>a\n\tb</pre>", {"2:pre", "0:TEXT[a\n\tb]", "3:pre"}},
        {"</pre>a\nb", {"3:pre", "0:TEXT[a b]"}},
        {"<br/><br /><br>", {"2:br", "3:br", "2:br", "3:br", "2:br"}},
        {"<a href=x/>", {"2:a(href=x/)"}},
        {"<?xml version=\"1.0\"?>", {"2:xml(version=1.0)", "3:xml"}},
        {"<td nowrap 'q' size=3>", {"2:td(nowrap= q= size=3)"}},
        {"AT&T text", {"0:TEXT[AT]", "5:T", "0:TEXT[text]"}},
        {"a & b", {"0:TEXT[a ]", "5:amp", "0:TEXT[ b]"}},
        {"</p stray>x", {"3:p", "0:TEXT[tray>x]"}},
        {"<!-- gone -->  <p>", {"2:p"}},
        {"<style><!-- p {} --></style>", {"2:style", "0:TEXT[ p {} ]", "3:style"}},
        {"<style/><!-- kept --></style>", {"2:style", "3:style", "0:TEXT[ kept ]", "3:style"}},
        {"\xEF\xBB\xBF<p>", {"2:p"}},
        {"<!DOCTYPE html>", {"4:DOCTYPE(html=)"}},
        {"<Text>", {"2:Text"}},
        {"<script>a<b && '</p>'</script>c", {"2:script", "0:TEXT[a<b && '</p>']", "3:script", "0:TEXT[c]"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Records(wxString::FromUTF8(c.html)), c.records) << c.html;
}

TEST(SimpleHtmlParserTest, PairingNumbersAndLookups)
{
    wxSimpleHtmlParser parser;
    parser.ParseString("<div><div>x</div></div><DIV></DIV><p id=\"a\">y</p>");
    wxSimpleHtmlTagCounter counter;
    counter.NumberTags(parser);
    std::vector<int> levels;
    for (wxSimpleHtmlTag* tag = parser.GetTopLevelTag()->GetFirstChild(); tag; tag = tag->GetNext())
        if (tag->GetType() != wxSimpleHtmlTag_Text)
            levels.push_back(tag->GetLevel());
    // The entries are two opening div tags, their two closings, the DIV pair and the p pair; the
    // texts x and y are left out. An opening tag and its closing tag share a level, so only the
    // inner pair has 2.
    EXPECT_THAT(levels, ElementsAre(1, 2, 2, 1, 1, 1, 1, 1));
    wxSimpleHtmlTag* first = parser.GetTopLevelTag()->GetFirstChild();
    // The search starts behind the tag it is called on; otherwise first would find itself.
    EXPECT_EQ(first->FindTag("div"), first->GetNext());
    EXPECT_EQ(wxSimpleHtmlTag::FindPreviousSibling(first, parser.GetTopLevelTag()), nullptr);
    wxSimpleHtmlTag* skip = first;
    // The call moves the pointer it is given. The inner pair must be passed before the outer one
    // is matched, and the capital spelling checked next shows that both lower-case pairs are
    // behind.
    EXPECT_TRUE(wxSimpleHtmlTag::SkipToMatchingCloseTag(skip, "div", 0));
    EXPECT_EQ(skip->GetName(), "DIV");
    wxSimpleHtmlTag* paragraph = first->FindTag("p", "id");
    ASSERT_TRUE(paragraph);
    EXPECT_TRUE(paragraph->HasAttribute("ID", "A"));
    wxString text;
    wxSimpleHtmlTag::CollectTextUntilClose(paragraph, text, "P");
    EXPECT_EQ(text, "y");
    // A copy keeps the attributes but not the place in the list: the original is followed by the
    // text y, the copy by nothing.
    wxSimpleHtmlTag copy(*paragraph);
    EXPECT_EQ(copy.GetAttributeValue("id"), "a");
    EXPECT_EQ(copy.GetNext(), nullptr);
}

TEST(SimpleHtmlParserTest, TrimmingAfterATag)
{
    wxSimpleHtmlParser parser;
    parser.ParseString("<pre><b></b>");
    wxSimpleHtmlTag* pre = parser.GetTopLevelTag()->GetFirstChild();
    // What follows pre is a tag and not a text, so there is no newline to remove; the call only
    // has to cope with that.
    pre->RemoveFollowingNewline();
    parser.ParseString("<p>   <b>");
    wxSimpleHtmlTag* p = parser.GetTopLevelTag()->GetFirstChild();
    p->TrimFollowingWhitespace();
    EXPECT_EQ(p->GetNext()->GetText(), "");
}

TEST(SimpleHtmlParserTest, StreamsAreDecodedAndWrittenBack)
{
    const std::string bytes = "<p class=\"x\">caf\xC3\xA9\r\nend</p>";
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxSimpleHtmlParser parser;
    // With an empty character set name the bytes are still taken as UTF-8.
    ASSERT_TRUE(parser.ParseStream(stream, wxString()));
    wxStringOutputStream out;
    parser.Write(out);
    EXPECT_EQ(out.GetString(), wxString::FromUTF8("<p class=\"x\">\ncaf\xC3\xA9 end</p>\n "));
    parser.SetMaxTags(2);
    parser.ParseString("<a><b><c>");
    EXPECT_TRUE(parser.IsTruncated());
    EXPECT_EQ(parser.GetTagCount(), 2u);
}

TEST(SimpleHtmlStyleSheetTest, RulesMergeOnlyForSimpleSelectors)
{
    wxSimpleHtmlStyleSheet sheet;
    sheet.ParseStyleSheet("@charset \"utf-8\"; @import url(x.css); h1, h2 { color: red } /* c */ h1 { color: blue; }"
                          "div > p { a: 1 } div > p { a: 2 } a:hover { b: 1 } .note { c: 3 } p.note { d: 4 }"
                          "@font-face { font-family: A } @font-face { font-family: B }");
    std::vector<std::string> rules;
    for (wxSimpleHtmlStyleRule* rule = sheet.GetFirstRule(); rule; rule = wxSimpleHtmlStyleSheet::GetNextRule(rule)) {
        std::string text = rule->GetName().ToStdString() + "{";
        for (wxSimpleHtmlAttribute* declaration = rule->GetFirstAttribute(); declaration; declaration = declaration->GetNext())
            text += declaration->GetName().ToStdString() + ":" + declaration->GetValue().ToStdString() + ";";
        rules.push_back(text + "}");
    }
    // The second h1 adds its declaration to the existing rule, so blue stands after red and both
    // remain. Selectors with a combinator and @font-face blocks stay apart even when their names
    // are equal; merging would make one font of A and B.
    EXPECT_THAT(rules, ElementsAre("h2{color:red;}", "h1{color:red;color:blue;}", "div > p{a:1;}", "div > p{a:2;}",
                                   "a:hover{b:1;}", ".note{c:3;}", "p.note{d:4;}", "@font-face{font-family:A;}",
                                   "@font-face{font-family:B;}"));
    EXPECT_EQ(sheet.FindRule("note"), sheet.FindRule(".note"));
    EXPECT_EQ(sheet.FindRule("p.note")->GetName(), "p.note");
    // The whole selector has to match: p.note and div > p exist, but neither answers for p.
    EXPECT_EQ(sheet.FindRule("p"), nullptr);
    wxSimpleHtmlStyleRule* combined = sheet.CreateRuleForClasses("note  extra", "note_extra");
    EXPECT_EQ(combined->GetAttributeValue("c"), "3");
}

TEST(SimpleHtmlStyleSheetTest, DeclarationsAndSelectors)
{
    wxSimpleHtmlStyleRule rule("", "color: red; font-weight : bold; font family: x");
    EXPECT_EQ(rule.GetAttributeValue("color"), "red");
    EXPECT_EQ(rule.GetAttributeValue("font-weight"), "bold");
    // The name ends at the first space, and as no colon follows it, the rest becomes the value.
    EXPECT_EQ(rule.GetAttributeValue("font"), "family: x");
    struct Case
    {
        const char* selector;
        bool parses;
        const char* element;
        const char* space;
        const char* pseudo;
        const char* attribute;
        const char* value;
    };
    // The pipe splits off the namespace, the colon the pseudo-class and the brackets the
    // attribute. A class selector gives its name, without the dot, as the element. The combinator
    // in the last case makes Parse return false, and the parts then read as empty.
    for (const Case& c : {Case{"svg|rect:hover", true, "rect", "svg", "hover", "", ""},
                          Case{"a[href=x]", true, "a", "", "", "href", "x"}, Case{"a[href]", true, "a", "", "", "href", ""},
                          Case{".note", true, "note", "", "", "", ""}, Case{"p > a", false, "", "", "", "", ""}}) {
        wxSimpleHtmlSelector selector(c.selector);
        EXPECT_EQ(selector.Parse(0), c.parses) << c.selector;
        EXPECT_EQ(selector.GetElement(), c.element) << c.selector;
        EXPECT_EQ(selector.GetNamespace(), c.space);
        EXPECT_EQ(selector.GetPseudoClass(), c.pseudo);
        EXPECT_EQ(selector.GetAttributeName(), c.attribute);
        EXPECT_EQ(selector.GetAttributeValue(), c.value);
    }
    std::unique_ptr<wxSimpleHtmlStyleSheet> defaults(wxSimpleHtmlStyleSheet::CreateDefaultStyleSheet());
    EXPECT_EQ(defaults->GetChildCount(), 13u);
}

} // namespace
