// The Kindle step of the Epub build: the converter's command line, its lines as messages, the
// result put beside the .epub, and the previous Kindle book kept until a new one exists. A fake
// KindleGen (a shell script) stands for the converter that does not exist here; the converter
// suite's ebook-convert is run for real when it is installed.

#include "EpubTestBook.h"

#include "foundation/OutsidePrograms.h"
#include "project/ebEpubError.h"
#include "support/TestSupport.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

using namespace quobe::test;

namespace {

// Builds a test Epub with the Kindle step turned on and checks the resulting .mobi, the messages
// and the converter's kept output. The fixture prepares the book and the path of the Kindle file
// beside the .epub; a test then picks a converter, usually a shell script written on the spot, and
// calls Generate. These bytes stand for a Kindle book from an earlier build: after a success they
// must be gone, and after a failure they must be back unchanged, with no .bak file in either case.
const std::vector<unsigned char> kPreviousBook = {'o', 'l', 'd', ' ', 'm', 'o', 'b', 'i'};

// Runs chmod synchronously, so the script can be executed as soon as this returns. The path is
// quoted because one of the scripts has a space in its name.
wxString WriteScript(const wxString& path, const wxString& body)
{
    wxFFile script(path, "w");
    script.Write("#!/bin/sh\n" + body + "\n");
    // Closed before it is run: the text has to be on disk, and Linux refuses to execute a file
    // that is still open for writing.
    script.Close();
    wxExecute(wxString("chmod 700 \"") + path + "\"", wxEXEC_SYNC);
    return path;
}

// The last line break is cut off so that it does not yield an empty last line. The '\0' turns off
// wxSplit's backslash escaping, as the output contains Windows paths.
wxArrayString Lines(const wxString& text)
{
    return wxSplit(text.BeforeLast('\n'), '\n', '\0');
}

class KindleConversionTest : public testing::Test
{
protected:
    KindleConversionTest()
    {
        ScopedBuildEpoch epoch;
        PrepareTestBook(m_dir.Path(), 3, m_generator);
        m_generator.m_options.m_generateMobipocket = true;
        m_kindle = m_dir.Path() + "/book.mobi";
    }

    // A KindleGen that notes its arguments, prints what the real one prints and writes its book
    // beside the package document unless told to fail.
    wxString FakeKindleGen(bool writeBook)
    {
        // The space in the file name tests the quoting of the command. The empty loop over the
        // arguments leaves the last one in opf, and cutting its extension turns content.opf into
        // content.mobi. Seven lines go to standard output in either case; a failing run adds one
        // on standard error and writes no book.
        return WriteScript(
            m_dir.Path() + "/kindle gen",
            "for a in \"$@\"; do printf '[%s]' \"$a\" >> \"" + m_dir.Path() +
                "/arguments.txt\"; done\n"
                "for opf; do :; done\n"
                "echo 'Info(prcgen):I1047: Added metadata dc:Title'\n"
                "echo 'Warning(prcgen):W14016: Cover not specified'\n"
                "echo 'Error(prcgen):E23006: Could not find file :'\n"
                "printf '%s\\n' 'C:\\work\\OPS\\images\\x.jpg'\n"
                "printf 'Info(prcgen):I1050: Caf\\303\\251 au lait\\n'\n"
                "echo 'Info(prcgen):I1036: Approximate Standard Mobi Deliverable file size :   0000377KB'\n"
                "echo 'Info(prcgen):I1037: Approximate KF8 Deliverable file size :   0000512KB'\n" +
                (writeBook ? "echo 'new mobi' > \"${opf%.*}.mobi\"\n"
                           : "echo 'Error(prcgen):E1: Failed' >&2\n"));
    }

    // Each argument stands in brackets of its own, so a path split at a space would show. The text
    // is empty if the script never ran.
    wxString Arguments() const
    {
        wxString text;
        wxFFile file(m_dir.Path() + "/arguments.txt", "r");
        if (file.IsOpened())
            file.ReadAll(&text);
        return text;
    }

    TempDir m_dir;
    ebEpubGenerator m_generator;
    wxString m_kindle;
};

TEST_F(KindleConversionTest, KindleGenLinesBecomeMessagesAndItsBookReplacesTheOldOne)
{
    ASSERT_TRUE(WriteBytes(m_kindle, kPreviousBook));
    // The setting is given in quotes because the path contains a space.
    m_generator.SetKindleGenPath("\"" + FakeKindleGen(true) + "\"");
    m_generator.m_options.m_kindlegenLocale = "de";
    ASSERT_TRUE(m_generator.Generate()) << m_generator.GetMessages();

    const wxString opf = m_dir.Path() + "/build/OPS/content.opf";
    EXPECT_EQ("[-locale][de][" + opf + "]", Arguments());
    EXPECT_EQ(Ascii("new mobi\n"), ReadBytes(m_kindle));
    EXPECT_FALSE(wxFileName::FileExists(m_kindle + ".bak"));
    // The converter writes beside the package document; the result is moved from there, not
    // copied.
    EXPECT_FALSE(wxFileName::FileExists(m_dir.Path() + "/build/OPS/content.mobi"));

    // Every line is kept as the converter's output, the UTF-8 one read again; the information
    // lines reach the messages only at the highest level.
    const wxArrayString output = Lines(m_generator.GetConverterOutput());
    // Seven is the number of lines the script prints, which makes entry 4 the one with the
    // accented letter.
    ASSERT_EQ(7u, output.size());
    EXPECT_EQ(wxString::FromUTF8("Info(prcgen):I1050: Café au lait"), output[4]);
    const wxString messages = m_generator.GetMessages();
    EXPECT_TRUE(messages.Contains("Info(prcgen):I1047: Added metadata dc:Title\n"));
    EXPECT_TRUE(messages.Contains("\nCreated " + m_kindle + ".\n")) << messages;

    ebEpubErrors list;
    // Of the converter's lines just the warning and the error become entries. The error's file
    // name stands on a line of its own and is joined to it, with C:\work\OPS\images\x.jpg
    // shortened to OPS/images/x.jpg.
    EXPECT_EQ(2u, list.AddKindleGenMessages(Lines(messages), "", true));
    EXPECT_EQ("WARNING (Kindlegen): W14016: Cover not specified", list.Item(0).GetText());
    EXPECT_EQ("ERROR (Kindlegen): E23006: Could not find file : OPS/images/x.jpg", list.Item(1).GetText());

    ebKindleInfo sizes;
    EXPECT_TRUE(sizes.ParseSizes(output));
    // The leading zeros of 0000377KB are dropped.
    EXPECT_EQ("377KB", sizes.m_kf7Size);
    EXPECT_EQ("512KB", sizes.m_kf8Size);
    EXPECT_EQ("| KF7 size: 377KB | KF8 size: 512KB", sizes.GetSizeSummary());
}

TEST_F(KindleConversionTest, TheMessageLevelLimitsMessagesButNotTheConvertersOutput)
{
    // No earlier Kindle book is put in place here, so this also covers a first conversion.
    m_generator.SetKindleGenPath("\"" + FakeKindleGen(true) + "\"");
    m_generator.SetMessageLevel(0);
    ASSERT_TRUE(m_generator.Generate());
    const wxString messages = m_generator.GetMessages();
    // At level 0 the warnings and the command line are left out, while errors still come through.
    EXPECT_FALSE(messages.Contains("Warning(prcgen)"));
    EXPECT_FALSE(messages.Contains("Running "));
    EXPECT_TRUE(messages.Contains("Error(prcgen):E23006"));
    EXPECT_EQ(7u, Lines(m_generator.GetConverterOutput()).size());
}

TEST_F(KindleConversionTest, AFailedConversionRestoresThePreviousBook)
{
    const struct
    {
        // The program texts "FAKE" and "CALIBRE FAIL" are replaced by script paths in the loop, as
        // those are known only at run time; the other texts are used as they stand.
        const char* name;
        bool calibre;
        wxString program;
        std::vector<const char*> messages;
    } cases[] = {
        {"KindleGen writes nothing",
         false,
         "FAKE",
         {"There may be a problem with your destination file name", "Sorry, could not create Kindle file."}},
        {"KindleGen missing",
         false,
         "/no/such/kindlegen",
         {"Could not run /no/such/kindlegen. Please check your Kindlegen settings."}},
        {"converter fails after writing part of a book",
         true,
         "CALIBRE FAIL",
         {"Sorry, could not create Kindle file."}},
        {"converter missing",
         true,
         "/no/such/ebook-convert",
         {"Could not run /no/such/ebook-convert.", "Debian package calibre"}},
        {"no converter found",
         true,
         "",
         {"The Calibre ebook-convert command was empty.", "Debian package calibre"}},
    };
    // Takes its last argument as the output file and leaves a partial book there before failing,
    // so restoring the old book has to replace a file and not just fill a gap.
    const wxString failing =
        WriteScript(m_dir.Path() + "/failing convert",
                    "for out; do :; done\necho 'partial' > \"$out\"\necho 'Conversion error' "
                    ">&2\nexit 1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so that no case depends on the one before having restored
        // it.
        ASSERT_TRUE(WriteBytes(m_kindle, kPreviousBook));
        m_generator.m_options.m_useCalibreConvert = c.calibre;
        wxString program = c.program;
        if (program == "FAKE")
            program = "\"" + FakeKindleGen(false) + "\"";
        else if (program == "CALIBRE FAIL")
            program = failing;
        if (c.calibre)
            m_generator.SetCalibrePath(program);
        else
            m_generator.SetKindleGenPath(program);
        // A failed Kindle step makes the whole call fail, even though the .epub is finished and
        // kept.
        EXPECT_FALSE(m_generator.Generate());
        EXPECT_EQ(kPreviousBook, ReadBytes(m_kindle));
        EXPECT_FALSE(wxFileName::FileExists(m_kindle + ".bak"));
        for (const char* part : c.messages)
            EXPECT_TRUE(m_generator.GetMessages().Contains(part)) << m_generator.GetMessages();
        EXPECT_FALSE(m_generator.GetMessages().Contains("Kindle compilation successful"));
        // The .epub itself was made.
        EXPECT_TRUE(wxFileName::FileExists(m_dir.Path() + "/book.epub"));
    }
}

TEST_F(KindleConversionTest, TheConverterSuiteMakesTheKindleBookFromTheEpub)
{
    const wxString converter = FindProgramInPath("ebook-convert");
    if (converter.empty())
        GTEST_SKIP() << "ebook-convert is not installed (Debian package calibre)";
    ASSERT_TRUE(WriteBytes(m_kindle, kPreviousBook));
    m_generator.m_options.m_useCalibreConvert = true;
    m_generator.SetCalibrePath(converter);
    m_generator.GetBasicInfo().SetTitle("Meadow Tales");
    m_generator.GetBasicInfo().SetAuthor("Ann Lee");
    m_generator.GetBasicInfo().m_author.AddInstance();
    // SetAuthor fills instance 0, so the added one is number 1. The two names are then joined with
    // "&" in a single --authors argument.
    m_generator.GetBasicInfo().m_author.m_instances[1].SetValue("Value", "Bo Tan");
    ASSERT_TRUE(m_generator.Generate()) << m_generator.GetMessages();
    // The converter is told the book's title and every author, whatever it would read itself.
    EXPECT_TRUE(m_generator.GetMessages().Contains("\"--title=Meadow Tales\" \"--authors=Ann Lee&Bo Tan\""))
        << m_generator.GetMessages();
    const std::vector<unsigned char> book = ReadBytes(m_kindle);
    // Makes sure that the bytes 60 to 67 compared below exist.
    ASSERT_GT(book.size(), 78u);
    // A Mobipocket book is a Palm database of type "BOOK", creator "MOBI".
    EXPECT_EQ(Ascii("BOOKMOBI"), std::vector<unsigned char>(book.begin() + 60, book.begin() + 68));
    EXPECT_FALSE(wxFileName::FileExists(m_kindle + ".bak"));
    EXPECT_TRUE(m_generator.GetMessages().Contains("Running " + converter)) << m_generator.GetMessages();
    EXPECT_FALSE(m_generator.GetConverterOutput().empty());
}

} // namespace
