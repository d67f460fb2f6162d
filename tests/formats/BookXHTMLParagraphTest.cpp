// Paragraphs, headings, inline formatting and links as the book XHTML writer gives them, in the three
// modes the builds use; every fragment must also parse in its page frame.

#include "BookXHTMLFixture.h"

#include <gtest/gtest.h>

namespace quobe::test {
namespace {

// Drives the page writer from tables, where a row has a name, a function that fills a buffer, the
// expected fragment and, at times, a function that sets up the handler. The first text is followed
// by one for Epub 3 and one for plain HTML, null where the row gives that mode no text of its own.
// The second table runs the same kind of rows with the Kindle anchor flag on, so bookmarks land
// elsewhere. Builders may add styles to the sheet or set properties on paragraphs and runs after
// adding them, since writing comes later.
const FragmentCase kCases[] = {
    {"PlainParagraph", [](BookBuffer& b) { b.Add("Hello"); }, "<p>Hello</p>\n", nullptr, nullptr},
    {"StyledParagraphAndHeadings",
     [](BookBuffer& b) {
         // The style name decides both element and class: "Heading 1" gives h1 with class
         // P_Heading_1, while "Body Text" stays a p with class P_Body_Text. Spaces turn into
         // underscores.
         b.Add("Title", ParagraphStyle("Heading 1"));
         b.Add("Part", ParagraphStyle("Heading 2"));
         b.Add("Text", ParagraphStyle("Body Text"));
     },
     "<h1 class=\"P_Heading_1\">Title</h1>\n<h2 class=\"P_Heading_2\">Part</h2>\n<p "
     "class=\"P_Body_Text\">Text</p>\n",
     nullptr, nullptr},
    {"ParagraphIdAndLanguage",
     [](BookBuffer& b) {
         wxRichTextParagraph* p = b.Add("Bonjour", ParagraphStyle("Body Text"));
         // The space in the id becomes an underscore, giving intro_1. The language is written
         // twice, as xml:lang for XML readers and as lang for HTML ones.
         p->GetProperties().SetProperty("Id", wxString("intro 1"));
         p->GetProperties().SetProperty("Language", wxString("fr"));
     },
     "<p id=\"intro_1\" xml:lang=\"fr\" lang=\"fr\" class=\"P_Body_Text\">Bonjour</p>\n", nullptr, nullptr},
    {"BoldItalicAsInlineElements",
     [](BookBuffer& b) {
         // Plain bold and italic need no style attribute. When a run has both, b is the outer
         // element and i the inner one.
         b.Add(wxRichTextAttr(), {{"a ", wxRichTextAttr()},
                                  {"b", Bold()},
                                  {" ", wxRichTextAttr()},
                                  {"i", Italic()},
                                  {" ", wxRichTextAttr()},
                                  {"bi", BoldItalic()}});
     },
     "<p>a <b>b</b> <i>i</i> <b><i>bi</i></b></p>\n", nullptr, nullptr},
    // A stored document reads weights back in their classic form (92 bold, 91 light): the same
    // output as the editor's weights.
    {"StoredWeightsAsTheEditorsWeights",
     [](BookBuffer& b) {
         wxRichTextAttr bold, boldRed, light;
         bold.SetFontWeight(static_cast<wxFontWeight>(92));
         boldRed.SetFontWeight(static_cast<wxFontWeight>(92));
         boldRed.SetTextColour(wxColour(255, 0, 0));
         light.SetFontWeight(static_cast<wxFontWeight>(91));
         wxRichTextAttr editorBoldRed = boldRed;
         editorBoldRed.SetFontWeight(wxFONTWEIGHT_BOLD);
         // Bold alone becomes a b element, but bold with a colour moves into one span that carries
         // both. Light has no element of its own, so it needs a span even when alone.
         b.Add(wxRichTextAttr(), {{"b", bold},
                                  {" ", wxRichTextAttr()},
                                  {"br", boldRed},
                                  {" ", wxRichTextAttr()},
                                  {"ebr", editorBoldRed},
                                  {" ", wxRichTextAttr()},
                                  {"l", light}});
     },
     "<p><b>b</b> <span style=\"font-weight: bold; color: #FF0000;\">br</span> <span style=\"font-weight: "
     "bold; color: #FF0000;\">ebr</span> <span style=\"font-weight: light;\">l</span></p>\n",
     nullptr, nullptr},
    {"CharacterStyleAsClassedSpan",
     [](BookBuffer& b) {
         // Both character styles give a class with the prefix C_, but "Code Sample" is written as
         // a code element instead of a span.
         b.Add(wxRichTextAttr(), {{"see ", wxRichTextAttr()},
                                  {"this", CharacterStyle("Emphasis")},
                                  {" and ", wxRichTextAttr()},
                                  {"x()", CharacterStyle("Code Sample")}});
     },
     "<p>see <span class=\"C_Emphasis\">this</span> and <code class=\"C_Code_Sample\">x()</code></p>\n",
     nullptr, nullptr},
    {"DirectColourAsInlineStyle",
     [](BookBuffer& b) {
         wxRichTextAttr red;
         red.SetTextColour(wxColour(255, 0, 0));
         b.Add(wxRichTextAttr(), {{"red", red}});
     },
     "<p><span style=\"color: #FF0000;\">red</span></p>\n", nullptr, nullptr},
    // Small capitals are written as such, or, emulated for readers that ignore font-variant, as
    // capitals a size smaller.
    {"SmallCapitals",
     [](BookBuffer& b) {
         wxRichTextAttr small;
         small.SetTextEffects(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
         // The effect value says what is on and the flags say which effects the attribute
         // specifies, so both calls are needed for the effect to count.
         small.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
         b.Add(wxRichTextAttr(), {{"Quiet ", wxRichTextAttr()}, {"Small words", small}});
     },
     "<p>Quiet <span style=\"font-variant: small-caps;\">Small words</span></p>\n", nullptr, nullptr},
    {"SmallCapitalsEmulated",
     [](BookBuffer& b) {
         wxRichTextAttr small;
         small.SetTextEffects(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
         small.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
         // Here the letters themselves change: "Small words" is written as "SMALL WORDS" at 80%
         // size, and font-variant does not appear.
         b.Add(wxRichTextAttr(), {{"Quiet ", wxRichTextAttr()}, {"Small words", small}});
     },
     "<p>Quiet <span style=\"font-size: 80%;\">SMALL WORDS</span></p>\n", nullptr, nullptr, [](wxRichTextHTMLAdvHandler& h) { h.m_emulateSmallCaps = true; }},
    {"MarkupCharactersEscaped", [](BookBuffer& b) { b.Add("a < b & c > d \"q\""); },
     "<p>a &lt; b &amp; c &gt; d \"q\"</p>\n", nullptr, nullptr},
    {"DashesAndSoftHyphens",
     [](BookBuffer& b) {
         // The literal is cut after each byte sequence because a hex escape takes in every hex
         // digit that follows; \x93 directly before b would be read as \x93b. In Epub 3 the soft
         // hyphen and thin space are numeric, since XML without a DTD knows no names such as
         // &shy;.
         b.Add(wxString::FromUTF8("a\xE2\x80\x93"
                                  "b\xE2\x80\x94"
                                  "c\xC2\xAD"
                                  "d\xE2\x80\x89"
                                  "e"));
     },
     "<p>a&#8211;b&#8212;c&shy;d&thinsp;e</p>\n", "<p>a&#8211;b&#8212;c&#173;d&#8201;e</p>\n",
     "<p>a&#8211;b&#8212;c&shy;d&thinsp;e</p>\n"},
    {"EmptyParagraphIsFilled", [](BookBuffer& b) { b.Add(wxString()); }, "<p>&#160;</p>\n", nullptr, nullptr},
    {"WebLink",
     [](BookBuffer& b) {
         // The ampersand in the query is escaped inside href, as the attribute would otherwise not
         // be well-formed XML.
         b.Add(wxRichTextAttr(),
               {{"go ", wxRichTextAttr()}, {"there", Link("https://example.com/a?b=1&c=2")}});
     },
     "<p>go <a href=\"https://example.com/a?b=1&amp;c=2\">there</a></p>\n", nullptr, nullptr},
    {"LinkToBookmarkInSectionAndToOtherSection",
     [](BookBuffer& b) {
         // A target after # gets the same change as a bookmark id, so "my mark" becomes my_mark
         // and the link meets its anchor. The file name before # is kept.
         b.Add(wxRichTextAttr(), {{"see ", wxRichTextAttr()},
                                  {"here", Link("#my mark")},
                                  {" or ", wxRichTextAttr()},
                                  {"there", Link("chapter2.xhtml#Other place")}});
     },
     "<p>see <a href=\"#my_mark\">here</a> or <a href=\"chapter2.xhtml#Other_place\">there</a></p>\n",
     nullptr, nullptr},
    {"BookmarkOnly",
     [](BookBuffer& b) {
         // The link is not the first child, so its bookmark becomes an empty anchor right before
         // "here". The second paragraph repeats the name and gets no id, which keeps ids unique.
         b.Add(wxRichTextAttr(), {{"Start", wxRichTextAttr()}, {"here", Link("bookmark:Mark 1")}});
         b.Add(wxRichTextAttr(), {{"again", Link("bookmark:Mark 1")}});
     },
     "<p>Start<a id=\"Mark_1\"></a>here</p>\n<p>again</p>\n", nullptr, nullptr},
    {"FirstChildBookmarkBecomesParagraphId",
     [](BookBuffer& b) {
         // With nothing before the link, the paragraph itself can carry the id and no anchor is
         // needed.
         b.Add(wxRichTextAttr(), {{"Top", Link("bookmark:top")}});
     },
     "<p id=\"top\">Top</p>\n", nullptr, nullptr},
    {"NoteReferenceMarkedOnlyInEpub3",
     [](BookBuffer& b) {
         wxRichTextParagraph* p =
             b.Add(wxRichTextAttr(), {{"Text", wxRichTextAttr()}, {"1", Link("#note 1")}});
         // The property belongs on the run that holds the link, which is the last child because
         // the paragraph was built with that run at its end.
         p->GetChildren().GetLast()->GetData()->GetProperties().SetProperty("noteref", true);
     },
     "<p>Text<a href=\"#note_1\">1</a></p>\n", "<p>Text<a epub:type=\"noteref\" href=\"#note_1\">1</a></p>\n",
     nullptr},
    {"LinkEpubTypeOnlyInEpub3",
     [](BookBuffer& b) {
         // The part from ";epubtype:" on is an instruction to the writer. It is taken off the
         // address in either form, and only Epub 3 turns it into an epub:type attribute.
         b.Add(wxRichTextAttr(), {{"Glossary", Link("back.xhtml;epubtype:glossref")}});
     },
     "<p><a href=\"back.xhtml\">Glossary</a></p>\n",
     "<p><a epub:type=\"glossref\" href=\"back.xhtml\">Glossary</a></p>\n", nullptr},
    {"ThinSpacesAroundPunctuation",
     [](BookBuffer& b) { b.Add(wxString::FromUTF8("Oui ! \xC2\xAB Non \xC2\xBB 12:30")); },
     "<p>Oui<span style=\"white-space:nowrap;\">&thinsp;</span>! \xC2\xAB<span "
     "style=\"white-space:nowrap;\">&thinsp;"
     "</span>Non<span style=\"white-space:nowrap;\">&thinsp;</span>\xC2\xBB 12:30</p>\n",
     "<p>Oui<span style=\"white-space:nowrap;\">&#8201;</span>! \xC2\xAB<span "
     "style=\"white-space:nowrap;\">&#8201;"
     "</span>Non<span style=\"white-space:nowrap;\">&#8201;</span>\xC2\xBB 12:30</p>\n",
     nullptr, [](wxRichTextHTMLAdvHandler& h) { h.SetAddThinSpaces(true); }},
    {"HeadingLevelsCappedAndPrefixRule",
     [](BookBuffer& b) {
         // HTML has no heading below h6, so level 9 is written as h6 while its class keeps the 9.
         // "Heading x" has the prefix but no number and stays an ordinary paragraph.
         b.Sheet().AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Heading 9"));
         b.Sheet().AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Heading x"));
         b.Add("Deep", ParagraphStyle("Heading 9"));
         b.Add("Not", ParagraphStyle("Heading x"));
     },
     "<h6 class=\"P_Heading_9\">Deep</h6>\n<p class=\"P_Heading_x\">Not</p>\n", nullptr, nullptr},
    {"PageBreakBeforeParagraph",
     [](BookBuffer& b) {
         b.Add("One");
         wxRichTextAttr broken;
         // The break is an attribute of the second paragraph, yet it is written as a div of its
         // own before that paragraph, whose element stays unstyled.
         broken.SetPageBreak();
         b.Add("Two", broken);
     },
     "<p>One</p>\n<div style=\"page-break-after: always;\"></div>\n<p>Two</p>\n", nullptr, nullptr},
    {"BlockquoteAndPreformattedRuns",
     [](BookBuffer& b) {
         // Neighbouring paragraphs of one kind share a wrapper: both quotes sit in one blockquote,
         // and both code lines in one pre that carries the class once. Markup characters are
         // escaped inside pre too, and the next ordinary paragraph closes the block.
         b.Sheet().AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Code Preformatted"));
         b.Add("q1", ParagraphStyle("Quote"));
         b.Add("q2", ParagraphStyle("Quote"));
         b.Add("x < 1", ParagraphStyle("Code Preformatted"));
         b.Add("y", ParagraphStyle("Code Preformatted"));
         b.Add("after");
     },
     "<blockquote style=\"margin: 0;\">\n<p class=\"P_Quote\">q1</p>\n<p class=\"P_Quote\">q2</p>\n"
     "</blockquote>\n<pre class=\"P_Code_Preformatted\">\nx &lt; 1\ny\n</pre>\n<p>after</p>\n",
     nullptr, nullptr, [](wxRichTextHTMLAdvHandler& h) { h.SetBlockquoteParagraphStyles("Quote"); }},
    // Soft hyphens where the dictionary puts them, the word's own capitals kept; "--" a real hyphen;
    // an empty form and one-letter words are left alone.
    {"HyphenationDictionary",
     [](BookBuffer& b) { b.Add("Extraordinary BOOKKEEPING, well-known x quiet bookkeeping's"); },
     "<p>Ex&shy;tra&shy;or&shy;di&shy;nary BOOK&shy;KEEP&shy;ING, well-known x quiet "
     "book&shy;keep&shy;ing's</p>\n",
     "<p>Ex&#173;tra&#173;or&#173;di&#173;nary BOOK&#173;KEEP&#173;ING, well-known x quiet "
     "book&#173;keep&#173;ing's</p>\n",
     nullptr,
     [](wxRichTextHTMLAdvHandler& h) {
         // The handler keeps only a pointer and the page is written after this function returns,
         // so the dictionary must be static. The inner function fills it once.
         static const wxStringToStringHashMap dictionary = [] {
             wxStringToStringHashMap words;
             // Keys are in lower case, yet "Extraordinary" matches; each single hyphen marks a
             // break, giving Ex, tra, or, di, nary with the E of the text kept.
             words["extraordinary"] = "ex-tra-or-di-nary";
             // This entry also serves "bookkeeping's": the breaks go into the word and the ending
             // follows unchanged.
             words["bookkeeping"] = "book-keep-ing";
             words["well-known"] = "well--known";
             words["quiet"] = "";
             words["x"] = "x-x";
             return words;
         }();
         h.m_hyphenationDictionary = &dictionary;
     }},
};

QUOBE_FRAGMENT_TABLE(BookParagraphOutput, kCases);

// Kindle anchor mode: a link leaves its unlocked bookmark to its paragraph, which carries it as its id,
// or as an anchor of its own when the paragraph already has an id; a link to elsewhere keeps its own.
void KindleAnchors(wxRichTextHTMLAdvHandler& handler)
{
    // The flag is added to those the mode has already set, because SetFlags replaces the whole
    // set.
    handler.SetFlags(handler.GetFlags() | wxRICHTEXT_HANDLER_HTML_KINDLE_ANCHORS);
}

// The first row has the same input as BookmarkOnly above, so the two show the difference: the
// anchor before "here" is gone and the paragraph carries Mark_1 although the link is its second
// run.
const FragmentCase kKindleAnchorCases[] = {
    {"BookmarkBecomesTheParagraphsId",
     [](BookBuffer& b) {
         b.Add(wxRichTextAttr(), {{"Start", wxRichTextAttr()}, {"here", Link("bookmark:Mark 1")}});
         b.Add(wxRichTextAttr(), {{"again", Link("bookmark:Mark 1")}});
     },
     "<p id=\"Mark_1\">Starthere</p>\n<p>again</p>\n", nullptr, nullptr, KindleAnchors},
    {"ParagraphWithItsOwnIdGetsAnAnchorBeforeIt",
     [](BookBuffer& b) {
         wxRichTextParagraph* p =
             b.Add(wxRichTextAttr(), {{"Text", Link("bookmark:One")}, {" more", Link("bookmark:Two")}});
         // With the id already taken by "Own", neither bookmark can become the paragraph's id.
         // Both go before the paragraph as anchors, in the order of their runs.
         p->GetProperties().SetProperty("Id", wxString("Own"));
     },
     "<a id=\"One\"></a><a id=\"Two\"></a><p id=\"Own\">Text more</p>\n", nullptr, nullptr, KindleAnchors},
    {"SecondBookmarkOfAParagraphGetsItsOwnAnchor",
     [](BookBuffer& b) {
         // The first bookmark takes the free id, so the second needs an anchor, which goes before
         // the paragraph and not between the runs.
         b.Add(wxRichTextAttr(), {{"One", Link("bookmark:A")}, {"Two", Link("bookmark:B")}});
     },
     "<a id=\"B\"></a><p id=\"A\">OneTwo</p>\n", nullptr, nullptr, KindleAnchors},
    {"ALockedBookmarkStaysAtItsLink",
     [](BookBuffer& b) {
         wxRichTextParagraph* p =
             b.Add(wxRichTextAttr(), {{"Start ", wxRichTextAttr()}, {"here", Link("bookmark:Kept")}});
         // The lock is set on the linked run, the last child, and holds the anchor at "here" while
         // the paragraph stays without an id.
         p->GetChildren().GetLast()->GetData()->GetProperties().SetProperty("LockBookmark", true);
     },
     "<p>Start <a id=\"Kept\"></a>here</p>\n", nullptr, nullptr, KindleAnchors},
};

QUOBE_FRAGMENT_TABLE(BookKindleAnchors, kKindleAnchorCases);

} // namespace
} // namespace quobe::test
