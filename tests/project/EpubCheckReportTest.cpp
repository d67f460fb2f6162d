// Reading the Epub validator's report and the Kindle converter's lines into build messages, and
// the built-in advice table. The report fixtures are what EpubCheck 4.2.6 wrote for the small
// broken books that EpubCheckRealRun below builds and checks again.

#include "foundation/OutsidePrograms.h"
#include "project/ebEpubError.h"
#include "support/TestSupport.h"

#include <wx/filename.h>
#include <wx/textfile.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <gtest/gtest.h>

#include <map>

using namespace quobe::test;

namespace {

// An empty file means the finding concerns the book as a whole. The position is the line without
// the column, so (3,48) gives 3, and -1 stands for a finding without a line.
struct ExpectedMessage
{
    int severity;
    const char* file;
    int position;
    // The whole text, or its start when it ends in "...".
    const char* text;
};

// The name serves twice: it is the base name of the .err and .out fixtures and the key of the book
// that the last test builds. The summary holds fatals, errors and warnings, in that order.
struct ReportCase
{
    const char* name;
    ebEpubCheckCounts summary;
    std::vector<ExpectedMessage> messages;
};

// Fatal findings have no severity of their own here; they are expected as errors, and only the
// counts keep the two apart.
const int kError = ebEpubError::Error;
const int kWarning = ebEpubError::Warning;

// What 4.2.6 found in each fixture book.
const std::vector<ReportCase>& ReportCases()
{
    // The counts add up to the number of messages in each case. The "fatal" book has 1 fatal and 3
    // errors, hence four messages, all of error severity. The messages stand in the order in which
    // the report gives them, because the comparison goes index by index.
    static const std::vector<ReportCase> cases = {
        {"errors",
         {0, 2, 0},
         {{kError, "OPS/c1.xhtml", 3,
           "ERROR (EpubCheck): OPS/c1.xhtml(3,48): RSC-005: Error while parsing file: element \"foo\" not "
           "allowed here; expected the element end-tag..."},
          {kError, "OPS/c1.xhtml", 3,
           "ERROR (EpubCheck): OPS/c1.xhtml(3,37): RSC-007: Referenced resource \"OPS/missing.xhtml\" could "
           "not be found in the EPUB."}}},
        {"fatal",
         {1, 3, 0},
         {{kError, "OPS/c1.xhtml", 1,
           "ERROR (EpubCheck): OPS/c1.xhtml(1,7): RSC-005: Error while parsing file: element \"html\" not "
           "allowed here..."},
          {kError, "OPS/c1.xhtml", 1,
           "ERROR (EpubCheck): OPS/c1.xhtml(1,24): RSC-016: Fatal Error while parsing file: XML document "
           "structures must start and end within the same entity."},
          {kError, "OPS/c1.xhtml", -1,
           "ERROR (EpubCheck): OPS/c1.xhtml: RSC-005: Error while parsing file: XML document structures must "
           "start and end within the same entity."},
          {kError, "OPS/c1.xhtml", 1,
           "ERROR (EpubCheck): OPS/c1.xhtml(1,7): HTM-049: Html element does not have an xmlns set to "
           "\"http://www.w3.org/1999/xhtml\"."}}},
        {"nomimetype",
         {0, 1, 0},
         {{kError, "", -1,
           "ERROR (EpubCheck): PKG-006: Mimetype file entry is missing or is not the first file in the "
           "archive."}}},
        {"warnings",
         {0, 1, 2},
         {{kWarning, "OPS/content.opf", 3,
           "WARNING (EpubCheck): OPS/content.opf(3,219): OPF-053: Date value \"yesterday\" does not follow "
           "recommended syntax..."},
          {kError, "OPS/c 1.xhtml", 3,
           "ERROR (EpubCheck): OPS/c 1.xhtml(3,29): RSC-012: Fragment identifier is not defined."},
          {kWarning, "OPS/c 1.xhtml", -1,
           "WARNING (EpubCheck): OPS/c 1.xhtml: PKG-010: Filename contains spaces, therefore URI escaping is "
           "necessary. Consider removing spaces from filename."}}},
        {"clean", {0, 0, 0}, {}},
    };
    return cases;
}

// A file that cannot be opened gives an empty array rather than a failure, so the caller has to
// check that something was read.
wxArrayString ReadLines(const wxString& path)
{
    wxArrayString lines;
    wxTextFile file;
    if (file.Open(path, wxConvUTF8)) {
        for (size_t i = 0; i < file.GetLineCount(); ++i)
            lines.Add(file.GetLine(i));
    }
    return lines;
}

// The count is asserted before the loop so that Item(i) stays in range. An assert in a helper
// leaves only the helper: the calling test goes on with its next checks after a mismatch. The case
// name in each output tells which book failed.
void ExpectMessages(const ReportCase& c, const ebEpubErrors& list)
{
    ASSERT_EQ(c.messages.size(), list.GetCount()) << c.name;
    for (size_t i = 0; i < c.messages.size(); ++i) {
        const ExpectedMessage& expected = c.messages[i];
        const ebEpubError& message = list.Item(i);
        wxString text = wxString::FromUTF8(expected.text);
        // EndsWith writes the remainder into text only when the suffix is there. So text becomes
        // the bare start for a prefix comparison, or stays whole for an exact one.
        if (text.EndsWith("...", &text))
            EXPECT_TRUE(message.GetText().StartsWith(text)) << c.name << ": " << message.GetText();
        else
            EXPECT_EQ(text, message.GetText()) << c.name;
        EXPECT_EQ(expected.severity, message.GetSeverity()) << c.name << " " << i;
        EXPECT_EQ(wxString(expected.file), message.GetFile()) << c.name << " " << i;
        EXPECT_EQ(expected.position, message.GetPosition()) << c.name << " " << i;
        EXPECT_EQ(ebEpubError::SourceEpubCheck, message.GetSource());
        // Findings read from a report carry their text once, in the shown form, and leave the
        // untranslated field empty.
        EXPECT_TRUE(message.GetUntranslatedText().empty());
    }
}

TEST(EpubCheckReportTest, RealReportsGiveTheirFindingsWithCodePlaceAndLine)
{
    for (const ReportCase& c : ReportCases()) {
        // The same base name leads to both captured streams, one with .err and one with .out
        // added.
        const wxString base = DataPath(wxString("epubcheck/") + c.name);
        // Standard error first, then standard output, as the checker run collects them.
        wxArrayString lines = ReadLines(base + ".err");
        for (const wxString& line : ReadLines(base + ".out"))
            lines.Add(line);
        // The "clean" book expects no messages, so without this check it would get past the
        // message comparison even if its fixture files were missing.
        ASSERT_FALSE(lines.empty()) << c.name;
        ebEpubErrors list;
        // This entry has to disappear, because the third argument of AddEpubCheckMessages below
        // asks for the list to be cleared. If it stayed, the count in ExpectMessages would be one
        // too high.
        list.Add(ebEpubError(kWarning, "kept unless cleared"));
        ebEpubCheckCounts counts;
        // The folder name holds ".epub" as well, so a reader that cut the path at the first
        // ".epub" would take part of the folder for the book and report wrong inner file names.
        const wxString book = wxString("/tmp/quobe-epubcheck/x.epub.d/") + c.name + ".epub";
        // The return value is the number of messages added. The call also stores the book path as
        // the list's source text, which the next line checks and which ParseEpubCheckLine uses to
        // find where the inner path begins.
        EXPECT_EQ(c.messages.size(), list.AddEpubCheckMessages(lines, book, true, &counts)) << c.name;
        EXPECT_EQ(book, list.GetSourceText());
        ExpectMessages(c, list);
        ebEpubCheckCounts summary;
        // The summary line is also read on its own, so the counts handed back with the messages
        // and the counts read directly must both agree with the expected ones.
        ASSERT_TRUE(ReadEpubCheckSummary(lines, summary)) << c.name;
        EXPECT_EQ(c.summary, summary) << c.name;
        EXPECT_EQ(c.summary, counts) << c.name;
    }
}

// The text is put together anew as severity, tool, place, code and message. With the book
// /books/x.epub.d/x.epub, the line "ERROR(RSC-007): /books/x.epub.d/x.epub/OPS/c1.xhtml(4,47):
// Referenced" becomes "ERROR (EpubCheck): OPS/c1.xhtml(4,47): RSC-007: Referenced", with file
// OPS/c1.xhtml and position 4. A line without a code simply has no code part.
TEST(EpubCheckReportTest, LinesOfBothFormsGiveTheirPlace)
{
    const struct
    {
        // When this is empty, the parser has only the line itself to tell the book from the file
        // inside it. When it is set, the line may still show another folder before the book's
        // name, as the shortened "./d/" path does.
        const char* book;
        const char* line;
        // False for lines that must be passed over: the summary, the closing remark, info lines,
        // an empty line, a line that does not name the book, one without a colon after the code,
        // and one with nothing after the book.
        bool isMessage;
        int severity;
        // Normally the path inside the book. If the line names only the book but says "could not
        // parse OPS/b.xhtml", the file is taken from the message and also put in front of it. A
        // line that already names its file keeps that one and is not given a second.
        const char* file;
        // Three cases differ: (12,5) gives 12; (-1,-1) means no place, so the brackets vanish from
        // the text and the position is -1; an unreadable number as in (x,5) gives 0 while the text
        // keeps the brackets as they were.
        int position;
        const char* text;
    } cases[] = {
        // The older form.
        {"", "ERROR: C:\\Books\\book.epub/OPS/chapter1.xhtml(12,5): element \"foo\" not allowed here", true,
         kError, "OPS/chapter1.xhtml", 12,
         "ERROR (EpubCheck): OPS/chapter1.xhtml(12,5): element \"foo\" not allowed here"},
        {"C:\\Books\\book.epub", "WARNING: C:\\Books\\book.epub: file has no content", true, kWarning, "", -1,
         "WARNING (EpubCheck): file has no content"},
        {"", "ERROR: /b/book.epub/OPS/a.xhtml(x,5): odd numbers", true, kError, "OPS/a.xhtml", 0,
         "ERROR (EpubCheck): OPS/a.xhtml(x,5): odd numbers"},
        {"", "ERROR: /b/book.epub/OPS/a.xhtml: could not parse OPS/a.xhtml: broken", true, kError,
         "OPS/a.xhtml", -1, "ERROR (EpubCheck): OPS/a.xhtml: could not parse OPS/a.xhtml: broken"},
        {"", "ERROR: /b/book.epub: could not parse OPS/b.xhtml: broken", true, kError, "OPS/b.xhtml", -1,
         "ERROR (EpubCheck): OPS/b.xhtml: could not parse OPS/b.xhtml: broken"},
        // The form with a code; a folder whose name holds ".epub" is no book.
        {"/books/x.epub.d/x.epub", "ERROR(RSC-007): /books/x.epub.d/x.epub/OPS/c1.xhtml(4,47): Referenced",
         true, kError, "OPS/c1.xhtml", 4, "ERROR (EpubCheck): OPS/c1.xhtml(4,47): RSC-007: Referenced"},
        {"", "ERROR(RSC-007): /books/x.epub.d/x.epub/OPS/c1.xhtml(4,47): Referenced", true, kError,
         "OPS/c1.xhtml", 4, "ERROR (EpubCheck): OPS/c1.xhtml(4,47): RSC-007: Referenced"},
        // A folder named like the book itself.
        {"/books/b.epub/b.epub", "WARNING(PKG-010): /books/b.epub/b.epub/OPS/a b.xhtml(-1,-1): spaces", true,
         kWarning, "OPS/a b.xhtml", -1, "WARNING (EpubCheck): OPS/a b.xhtml: PKG-010: spaces"},
        // The validator shortens a path inside its working folder; only the book's name is left.
        {"/elsewhere/it's $x.epub", "ERROR(RSC-012): ./d/it's $x.epub/OPS/c (1).xhtml(3,29): Fragment", true,
         kError, "OPS/c (1).xhtml", 3, "ERROR (EpubCheck): OPS/c (1).xhtml(3,29): RSC-012: Fragment"},
        {"/b/book.epub", "FATAL(PKG-008): /b/book.epub(-1,-1): Unable to read file", true, kError, "", -1,
         "ERROR (EpubCheck): PKG-008: Unable to read file"},
        // Not findings.
        {"/b/book.epub", "Messages: 1 fatal / 3 errors / 0 warnings / 0 infos", false, 0, "", 0, ""},
        {"/b/book.epub", "Check finished with errors", false, 0, "", 0, ""},
        {"/b/book.epub", "ERROR: no book named here", false, 0, "", 0, ""},
        {"/b/book.epub", "ERROR(RSC-007) /b/book.epub/a.xhtml(1,1): no colon after the code", false, 0, "", 0,
         ""},
        {"/b/book.epub", "INFO(CSS-007): /b/book.epub/OPS/s.css(1,1): info only", false, 0, "", 0, ""},
        {"/b/book.epub", "ERROR: /b/book.epub", false, 0, "", 0, ""},
        {"/b/book.epub", "", false, 0, "", 0, ""},
    };
    for (const auto& c : cases) {
        ebEpubErrors list;
        // This has to come before the parsing, because ParseEpubCheckLine takes no book argument
        // and gets it from the list.
        list.SetSourceText(wxString::FromUTF8(c.book));
        const wxArrayString lines(1, wxString::FromUTF8(c.line));
        ebEpubError message;
        ASSERT_EQ(c.isMessage, list.ParseEpubCheckLine(message, lines, 0)) << c.line;
        // For a line that is no finding only the return value is fixed; what the message then
        // holds is left open.
        if (!c.isMessage)
            continue;
        EXPECT_EQ(wxString::FromUTF8(c.text), message.GetText()) << c.line;
        EXPECT_EQ(c.severity, message.GetSeverity()) << c.line;
        EXPECT_EQ(wxString::FromUTF8(c.file), message.GetFile()) << c.line;
        EXPECT_EQ(c.position, message.GetPosition()) << c.line;
    }
    ebEpubErrors list;
    ebEpubError message;
    // Index 0 lies outside an empty array. The parser must answer false instead of reading the
    // line.
    EXPECT_FALSE(list.ParseEpubCheckLine(message, wxArrayString(), 0));
}

// Singular and plural words are both accepted, as in "1 fatal / 3 errors", and spaces around the
// line do no harm. If several summary lines occur, the last one counts, so the third row gives 0,
// 0, 5. All four parts must be there with the right words and numbers that are not negative,
// although the infos are not kept.
TEST(EpubCheckReportTest, TheSummaryIsReadInBothNumbers)
{
    const struct
    {
        std::vector<const char*> lines;
        bool found;
        // Compared only when a summary is found; the empty braces in the other rows merely fill
        // the field.
        ebEpubCheckCounts counts;
    } cases[] = {
        {{"Validating using EPUB version 3.2 rules.", "Messages: 1 fatal / 3 errors / 0 warnings / 0 infos"},
         true,
         {1, 3, 0}},
        {{"Messages: 0 fatals / 1 error / 1 warning / 2 infos"}, true, {0, 1, 1}},
        {{"Messages: 0 fatals / 1 error / 1 warning / 0 infos",
          "  Messages: 0 fatals / 0 errors / 5 warnings / 0 infos  "},
         true,
         {0, 0, 5}},
        {{"No errors or warnings detected.", "EPUBCheck completed"}, false, {}},
        {{"Messages: many"}, false, {}},
        {{"Messages: 0 fatals / x errors / 0 warnings / 0 infos"}, false, {}},
        {{"Messages: 0 fatals / 1 error / 0 warnings"}, false, {}},
        {{"Messages: 0 apples / 1 error / 0 warnings / 0 infos"}, false, {}},
        {{"Messages: -1 fatals / 1 error / 0 warnings / 0 infos"}, false, {}},
    };
    for (const auto& c : cases) {
        wxArrayString lines;
        for (const char* line : c.lines)
            lines.Add(line);
        // Starting from nines shows that zeros are really written. With a start of zero, a reader
        // that skipped the fatals would still pass the row that expects 0, 1, 1.
        ebEpubCheckCounts counts{9, 9, 9};
        EXPECT_EQ(c.found, ReadEpubCheckSummary(lines, counts)) << c.lines.back();
        if (c.found) {
            EXPECT_EQ(c.counts, counts) << c.lines.back();
        }
    }
}

// "Warning(prcgen):W14016: ..." becomes "WARNING (Kindlegen): W14016: ...", while info lines give
// no message. The leading word is matched with its case, so "warning(prcgen)" is not a finding.
TEST(EpubCheckReportTest, KindleGenLinesGiveWarningsAndErrors)
{
    const struct
    {
        // The first line is the one parsed; a second one is what follows it in the output. The
        // "Could not find file :" error takes its path from there: C:\work\OPS\images\x.jpg is cut
        // down to OPS/images/x.jpg, and /work/images/x.jpg, which has no OPS folder, stays whole.
        // If the next line is no path, or there is none, the message ends at the colon.
        std::vector<const char*> lines;
        bool isMessage;
        int severity;
        const char* text;
    } cases[] = {
        {{"Warning(prcgen):W14016: Cover not specified"},
         true,
         kWarning,
         "WARNING (Kindlegen): W14016: Cover not specified"},
        {{"Error(prcgen):E24001: The table of content could not be built."},
         true,
         kError,
         "ERROR (Kindlegen): E24001: The table of content could not be built."},
        {{"Info(prcgen):I1047: Added metadata dc:Title"}, false, 0, ""},
        {{"Error(prcgen):E23006: Could not find file :", "C:\\work\\OPS\\images\\x.jpg"},
         true,
         kError,
         "ERROR (Kindlegen): E23006: Could not find file : OPS/images/x.jpg"},
        {{"Error(prcgen):E23006: Could not find file :", "/work/images/x.jpg"},
         true,
         kError,
         "ERROR (Kindlegen): E23006: Could not find file : /work/images/x.jpg"},
        {{"Error(prcgen):E23006: Could not find file :", "no path here"},
         true,
         kError,
         "ERROR (Kindlegen): E23006: Could not find file :"},
        {{"Error(prcgen):E23006: Could not find file :"},
         true,
         kError,
         "ERROR (Kindlegen): E23006: Could not find file :"},
        {{"warning(prcgen):lower case"}, false, 0, ""},
    };
    for (const auto& c : cases) {
        wxArrayString lines;
        for (const char* line : c.lines)
            lines.Add(line);
        ebEpubError message;
        // Called on the class, without a list: unlike the validator's lines, these need no book
        // path to be understood.
        ASSERT_EQ(c.isMessage, ebEpubErrors::ParseKindleGenLine(message, lines, 0)) << c.lines[0];
        if (!c.isMessage)
            continue;
        EXPECT_EQ(wxString(c.text), message.GetText());
        EXPECT_EQ(c.severity, message.GetSeverity());
    }
    // Three lines of which one is an info line, so two messages are expected from each reading.
    wxArrayString output;
    for (const char* line : {"Info(prcgen):I1047: Added metadata dc:Title",
                             "Warning(prcgen):W14016: Cover not specified", "Error(prcgen):E1: Broken"})
        output.Add(line);
    ebEpubErrors list;
    list.Add(ebEpubError(kWarning, "old"));
    // With clearing on, the entry "old" goes and the list holds 2, not 3.
    EXPECT_EQ(2u, list.AddKindleGenMessages(output, "", true));
    ASSERT_EQ(2u, list.GetCount());
    EXPECT_EQ(ebEpubError::SourceKindleGen, list.Item(0).GetSource());
    // Without clearing, the same output is added once more. The return value is still 2, the
    // number added, while the list grows to 4; equal messages are not merged.
    EXPECT_EQ(2u, list.AddKindleGenMessages(output, "", false));
    EXPECT_EQ(4u, list.GetCount());
}

// Order matters because the first fitting row answers. The message about an "a" element not
// allowed here has its own advice in row 41, ahead of the message for any other element in row 45.
// Likewise the catch-all has to stay last, or the rows after it would never be reached.
TEST(EpubCheckReportTest, TheHintTableHoldsItsRowsInOrder)
{
    const int E = ebEpubError::SourceEpubCheck;
    const int K = ebEpubError::SourceKindleGen;
    // Each pattern, with a message it must answer and the row's source.
    const struct
    {
        // The leading "x" gives a wildcard at the start of a pattern something to match, and short
        // values such as "q" or 1 fill the gaps within it.
        const char* message;
        // The source belongs to the row and does not follow from the wording: several rows that
        // speak of Kindle readers are validator rows.
        int source;
    } rows[] = {
        {"x required attributes missing", E},
        {"x required elements missing", E},
        {"x bad value for attribute \"id\"", E},
        {"x attribute \"y\" not allowed at this point", E},
        {"x text not allowed here", E},
        {"x unknown element \"q\" from namespace \"n\"", E},
        {"x element \"a\" from namespace \"n\" not allowed in this context", E},
        {"x element \"b\" from namespace \"n\" not allowed in this context", E},
        {"x element type \"p\" must be terminated by matching end-tag", E},
        {"x unfinished element", E},
        {"x mimetype entry missing or not the first in archive", E},
        {"x mimetype contains wrong type", E},
        {"x empty media-type attribute", E},
        {"x invalid content for media-type attribute", E},
        {"x is not a permissible spine media-type", E},
        {"x use of non-registered URI scheme type in href", E},
        {"OPS/content.opf The \"id\" attribute does not have a unique value", E},
        {"x The \"id\" attribute does not have a unique value", E},
        {"x different playOrder values 1 that refer to same target", E},
        {"x no implementation available for schema language with namespace", E},
        {"x duplicate resource", E},
        {"x fragment identifier is not defined", E},
        {"x Fragment identifier is not defined", E},
        {"x referenced resource missing", E},
        {"x resource could not be found", E},
        {"x An invalid XML character", E},
        {"x Element type \"p\" must be followed by", E},
        {"x Use of non-registered URI schema", E},
        {"x Open quote is expected for attribute", E},
        {"x non-standard image resource", E},
        {"x could not parse", E},
        {"x date value 1 is not valid", E},
        {"x element \"body\" incomplete", E},
        {"x element \"metadata\" incomplete", E},
        {"x value of attribute \"href\" is invalid; must be a URI", E},
        {"x value of attribute \"xml:lang\" is invalid", E},
        {"x file is over 300KB", E},
        {"x file has no content", E},
        {"x OPS/XHTML file a is missing", E},
        {"x iTunesMetadata.plist exists in the zip", E},
        {"x element \"a\" not allowed here", E},
        {"x element \"audio\" not allowed anywhere", E},
        {"x element \"video\" not allowed anywhere", E},
        {"x element \"hr\" not allowed here", E},
        {"x element \"q\" not allowed here", E},
        {"x hyperlink to resource outside spine", E},
        {"x hyperlink to non-standard resource", E},
        {"x Filename contains spaces", E},
        {"x File name contains non-ascii characters", E},
        {"x must be an integer", E},
        {"x attribute \"page-map\" not allowed here", E},
        {"x CSS selector specifies absolute position", E},
        {"x attribute \"value\" not allowed here", E},
        {"x attribute \"q\" not allowed here", E},
        {"x not allowed anywhere", E},
        {"This file should not declare in the OPF the property: scripted", E},
        {"This file should declare in the OPF the properties: svg", E},
        {"This file should declare in the OPF the property: scripted", E},
        {"meta@dtb:uid content 1 should conform to unique-identifier in content.opf", E},
        {"x spine contains multiple references to the manifest item", E},
        {"x element \"spine\" missing required attribute \"toc\"", E},
        {"x Undefined property: q", E},
        {"x Date value 1 is not valid", E},
        {"x Remote resource reference not allowed; resource must be placed in the OCF.", E},
        {"x Re-declaration of reserved prefix", E},
        {"x XHTML Content Document file name a should have the extension '.xhtml'", E},
        {"x Font-face reference 1 refers to non-standard font type", E},
        {"x is not a valid URI", E},
        {"x Error while parsing file", E},
        {"x The property q should be declared in the OPF file", E},
        {"", E},
        {"x MathML should either have an alt text attribute or annotation-xml child element.", E},
        {"x nav must be in reading order", E},
        {"x Hyperlink not resolved", K},
        {"x The table of contents could not be built.", K},
        {"x TOC section scope is not included in the parent chapter", K},
        {"x Language not recognized in metadata.", K},
        {"x The maximum book size we support is 650 MB.", K},
        {"x Could not access file.", K},
        {"x Cannot concatenate strings. Incoherent encodings.", K},
        {"x Some hyperlinks could not be resolved.", K},
        {"x Cover not specified", K},
        {"x Cover is too small", K},
        {"x media file not found", K},
        {"x Guide title is empty.", K},
        {"x Failed to add the guide item", K},
        {"x Removing the CSS property: 'max-width'", K},
        {"x CSS style specified in content is not supported", K},
        {"x Unrecognized language code in dc:Language", K},
        {"x Invalid or missing XML tag name", K},
        {"x String conversion was inexact.", K},
        {"x W30001: An overlapping subsequent nav point found for the nav point", K},
        {"x Fixed layout books must obey the image size guidelines", K},
        {"x embedded font included in your source may not render clearly on all Kindle readers", E},
        {"x usage of property: 'position: relative'", E},
        {"x Value specified for CSS property in content is not supported by Kindle readers.", E},
        {"x CFF/Type1 (Postscript) embedded font included in your source may not render clearly", E},
        {"x But none of them is refined with \"title-type\"", K},
        {"x E27012: Item or process id already used", E},
        {"anything else", E},
    };
    // The fixed 100 in the loop below and the row numbers in the two maps depend on this size. A
    // row added in the middle shifts the numbers after it, so these have to be adjusted as well.
    ASSERT_EQ(100u, sizeof(rows) / sizeof(rows[0]));
    ebEpubErrors list;
    // InitHints must drop what was there before. If this "*" row survived in front, it would
    // answer every message with "replaced", and the count would be 101.
    list.AddHint("*", "replaced", 1);
    list.InitHints();
    const ebEpubHints& hints = list.GetHints();
    ASSERT_EQ(100u, hints.GetCount());

    // Each row's message reaches that row first: its advice differs from the catch-all, and with
    // the row's source given the same advice comes back. Row 71 repeats row 70 and has no message
    // of its own.
    const wxString catchAll = hints.FindHint("anything else", "", E);
    // The exact text is checked first, since the comparisons below use it as the sign that no row
    // of its own was found.
    EXPECT_EQ(
        "Hm, this error is a new one for us. Please contact support to let us know about it. Thank you!",
        catchAll);
    // The bound leaves out row 100, which is the catch-all itself and would fail the check that
    // its advice differs from the catch-all.
    for (size_t i = 0; i + 1 < 100; ++i) {
        if (!*rows[i].message)
            continue;
        const wxString hint = hints.FindHint(rows[i].message, "", rows[i].source);
        EXPECT_FALSE(hint.empty()) << "row " << i + 1;
        EXPECT_NE(catchAll, hint) << "row " << i + 1;
        // Source 0 searches the rows of both tools. Getting the same advice shows that no earlier
        // row of the other tool catches this message with different advice.
        EXPECT_EQ(hint, hints.FindHint(rows[i].message, "", 0)) << "row " << i + 1;
    }
    // The advice texts the table fixes word for word.
    const wxString internalFault = "Something went wrong in preparing the Epub file. Please contact support.";
    // The keys are row numbers counted from 1, as in the failure messages, so the array is read at
    // row - 1.
    const std::map<int, wxString> fixed = {
        {11, internalFault},
        {12, internalFault},
        {24,
         "The link was badly formed, or refers to a file that doesn't exist within the compiled book. Check "
         "if you have images with similar names that differ only by capitalisation. If so, make the names "
         "more unique. Or, you can clear the Name field in the properties for each image."},
        {41,
         "Your book is optimized for Mobipocket, placing \"a\" tags outside the paragraph in order to reduce "
         "formatting glitches when navigating through the book. EpubCheck doesn't like this; please ignore "
         "it."},
        {69, "EpubCheck got confused. There may be a duplicate identifier. See also KB0174."},
        {78, "The maximum supported book size is 650 MB. Please reduce the size of the book (for example by "
             "reducing JPEG quality) and recompile."},
    };
    for (const auto& [row, advice] : fixed)
        EXPECT_EQ(advice, hints.FindHint(rows[row - 1].message, "", rows[row - 1].source)) << "row " << row;
    // The article number must close the advice, full stop included: row 73 has to end in "See also
    // KB0401." The map is a temporary that lives until the loop ends, so the references into it
    // stay valid.
    for (const auto& [row, article] :
         std::map<int, const char*>{{73, " KB0401."}, {74, " KB0218."}, {97, " KB0223."}})
        EXPECT_TRUE(hints.FindHint(rows[row - 1].message, "", rows[row - 1].source)
                        .EndsWith(wxString("See also") + article))
            << "row " << row;

    // A converter message asked for as a validator message skips the converter's rows.
    EXPECT_EQ(catchAll, hints.FindHint("x Hyperlink not resolved", "", E));
    // The untranslated text finds the advice when the shown text does not.
    EXPECT_EQ(hints.FindHint("x Cover not specified", "", K),
              hints.FindHint("übersetzt", "x Cover not specified", K));
    // Row 72 has no wildcard at its end.
    EXPECT_EQ(
        catchAll,
        hints.FindHint("x MathML should either have an alt text attribute or annotation-xml child element. y",
                       "", E));
    // Validator messages as the report reading writes them reach their rows.
    ebEpubError message;
    // Here the pattern has to match behind a long beginning with severity, tool, place and code.
    message.SetText("ERROR (EpubCheck): OPS/c 1.xhtml(3,29): RSC-012: Fragment identifier is not defined.");
    // Index 22 is row 23, the spelling with the capital F; row 22 is the one in lower case. The
    // list's own FindHint takes the message object and must lead to the same advice as the bare
    // text does.
    EXPECT_EQ(hints.FindHint(rows[22].message, "", E), list.FindHint(message, E));
}

// The fixture books, built again and checked by the validator installed here.
TEST(EpubCheckReportTest, TheInstalledValidatorStillWritesTheFixtureReports)
{
    const wxString jar = "/usr/share/java/epubcheck.jar";
    // Both parts are needed, the jar and a Java that starts. Without them no report can be
    // produced, so the test is skipped rather than failed.
    if (!wxFileName::FileExists(jar) || !CanStartProgram(SplitCommandLine("java")))
        GTEST_SKIP()
            << "EpubCheck or Java is not installed (Debian packages epubcheck, default-jre-headless)";

    // It names OPS/content.opf as the package file, so the zip entry written below must keep that
    // name.
    const std::string container =
        "<?xml version=\"1.0\"?><container version=\"1.0\" "
        "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles><rootfile "
        "full-path=\"OPS/content.opf\" "
        "media-type=\"application/oebps-package+xml\"/></rootfiles></container>";
    auto opf = [](const std::string& extraMetadata, const std::string& href) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<package xmlns=\"http://www.idpf.org/2007/opf\" "
               "version=\"3.0\" unique-identifier=\"uid\">\n<metadata "
               "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:identifier "
               "id=\"uid\">urn:uuid:12345678-1234-1234-1234-123456789abc</dc:identifier><dc:title>T</"
               "dc:title><dc:language>en</dc:language>" +
               extraMetadata +
               "<meta property=\"dcterms:modified\">2026-01-01T00:00:00Z</meta></metadata>\n<manifest><item "
               "id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/><item "
               "id=\"c1\" href=\"" +
               href +
               "\" media-type=\"application/xhtml+xml\"/></manifest>\n<spine><itemref "
               "idref=\"c1\"/></spine></package>";
    };
    // The link target must be the same escaped href as in the package file; otherwise the
    // validator would find an unresolved link that the case does not expect.
    auto nav = [](const std::string& href) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
               "xmlns:epub=\"http://www.idpf.org/2007/ops\"><head><title>n</title></head><body><nav "
               "epub:type=\"toc\"><ol><li><a href=\"" +
               href + "\">c</a></li></ol></nav></body></html>";
    };
    auto page = [](const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html "
               "xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>c</title></head>\n<body>" +
               body + "</body></html>";
    };
    struct Book
    {
        std::string opf;
        std::string nav;
        // The plain name of the zip entry. The hrefs carry the escaped form, so "c 1.xhtml" here
        // goes with "c%201.xhtml" there.
        std::string pageName;
        // The complete text of the page. The "fatal" book gives it directly instead of through
        // page(), because it needs unclosed tags and no namespace.
        std::string page;
        // The default lets most books leave it out; false drops the mimetype entry, which is what
        // brings up PKG-006.
        bool mimetype = true;
    };
    // The keys must be the names in ReportCases, because at() below throws for a name that is not
    // here.
    const std::map<std::string, Book> books = {
        {"errors",
         {opf("", "c1.xhtml"), nav("c1.xhtml"), "c1.xhtml",
          page("<p>Hi <a href=\"missing.xhtml\">x</a> <foo>bad</foo></p>")}},
        {"fatal", {opf("", "c1.xhtml"), nav("c1.xhtml"), "c1.xhtml", "<html><body><p>unclosed"}},
        {"nomimetype", {opf("", "c1.xhtml"), nav("c1.xhtml"), "c1.xhtml", page("<p>Hi</p>"), false}},
        {"warnings",
         {opf("<dc:date>yesterday</dc:date>", "c%201.xhtml"), nav("c%201.xhtml"), "c 1.xhtml",
          page("<p><a href=\"#nowhere\">x</a></p>")}},
        {"clean", {opf("", "c1.xhtml"), nav("c1.xhtml"), "c1.xhtml", page("<p>Hi</p>")}},
    };

    TempDir dir;
    // The folder is named like the one in the fixture test, so the live run also meets a path with
    // ".epub" in a folder name.
    ASSERT_TRUE(wxFileName::Mkdir(dir.Path() + "/x.epub.d"));
    for (const ReportCase& c : ReportCases()) {
        const Book& book = books.at(c.name);
        const wxString path = dir.Path() + "/x.epub.d/" + c.name + ".epub";
        {
            // The inner block ends before the validator starts, so both streams are closed and the
            // book is completely on disk by then. The zip stream is declared second and is
            // therefore destroyed first, while the file stream it writes to still exists.
            wxFFileOutputStream file(path);
            wxZipOutputStream zip(file);
            auto entry = [&](const std::string& name, const std::string& text, bool stored) {
                // PutNextEntry takes over the entry, so there is no delete here.
                auto* zipEntry = new wxZipEntry(wxString::FromUTF8(name));
                // The Epub container format wants the mimetype entry uncompressed; the other
                // entries can keep the default method.
                if (stored)
                    zipEntry->SetMethod(wxZIP_METHOD_STORE);
                zip.PutNextEntry(zipEntry);
                zip.Write(text.data(), text.size());
            };
            // This has to be the first entry of the archive, so nothing may be written ahead of
            // it.
            if (book.mimetype)
                entry("mimetype", "application/epub+zip", true);
            entry("META-INF/container.xml", container, false);
            entry("OPS/content.opf", book.opf, false);
            entry("OPS/nav.xhtml", book.nav, false);
            entry("OPS/" + book.pageName, book.page, false);
            // Close writes the zip's directory. Without it the archive could not be read, so a
            // failure ends the test before the validator runs.
            ASSERT_TRUE(zip.Close());
        }
        wxString report;
        wxArrayString lines;
        // A value that is neither 0 nor 1, so a status that was never filled in cannot pass the
        // last check.
        int status = -1;
        // The quotes hold the book path together as one argument even if the temporary folder's
        // name has spaces.
        ASSERT_TRUE(RunCommandCaptured("java -Xss1024k -jar " + jar + " \"" + path + "\"", "", report, &lines,
                                       &status));
        ebEpubErrors list;
        ebEpubCheckCounts counts;
        // The returned number is not needed, because ExpectMessages compares the list's size with
        // the expected messages.
        list.AddEpubCheckMessages(lines, path, true, &counts);
        ExpectMessages(c, list);
        ebEpubCheckCounts summary;
        // The whole output is printed on failure, since a validator that did not run properly
        // shows itself first by a missing summary line.
        EXPECT_TRUE(ReadEpubCheckSummary(lines, summary)) << report;
        EXPECT_EQ(c.summary, summary) << c.name;
        EXPECT_EQ(c.summary, counts) << c.name;
        // The validator ends with 1 when it finds an error or a fatal, and warnings alone would
        // leave 0. The "warnings" book also has one error, so 1 is expected there, and 0 only for
        // "clean".
        EXPECT_EQ(c.summary.errors + c.summary.fatals > 0 ? 1 : 0, status) << c.name;
    }
}

} // namespace
