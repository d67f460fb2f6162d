/*
 * Tests helpers for settings, compact records, string lists and the replacing of files by finished
 * temporary ones. Record tests build raw bytes and read them until the reader says stop, then look
 * at how it stopped. The file tests put their own function in place of the message box of
 * tsProjectManager: Answer notes each question in a static list and replies with No unless the
 * test has set s_onQuestion. Since these statics outlive a test, TearDown must reset them.
 */
#include "framework/FrameworkFiles.h"

#include "foundation/RecordBytes.h"
#include "foundation/StreamTestSupport.h"
#include "foundation/wxVariantStream.h"
#include "framework/tsProjectManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/mstream.h>

using namespace quobe::test;

namespace {

// A record is a length-prefixed name, a type code and a value; code 1 stands for a 32-bit integer.
// The cast keeps the bit pattern of negative values.
Bytes CompactLong(const std::string& name, wxInt32 value)
{
    return Str(name) + U32(1) + U32(static_cast<wxUint32>(value));
}

// Type code 3 is a string, stored with a length in front like the name.
Bytes CompactString(const std::string& name, const std::string& value)
{
    return Str(name) + U32(3) + Str(value);
}

// Keeps the outcome of one read. A false result with valid set means the end record was met; a
// false result without it means damaged data.
struct CheckedRead
{
    bool result;
    bool valid;
    wxVariant variant;
};

// Reads on until the first false result and keeps that one too, so the last element tells how
// reading ended and the list is not empty.
std::vector<CheckedRead> ReadAllChecked(const Bytes& bytes)
{
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxDataInputStream data(stream);
    std::vector<CheckedRead> reads;
    for (;;) {
        // The valid flag starts as false, so a true one must have been set by the reader.
        CheckedRead read{false, false, wxVariant()};
        read.result = ReadCompactRecordChecked(read.variant, data, true, read.valid);
        reads.push_back(read);
        if (!read.result)
            return reads;
    }
}

} // namespace

TEST(ConfigDefaults, WrittenOnlyWhereNeitherEntryNorGroupExists)
{
    TempDir dir;
    // Only the local file in the temporary folder is used, so settings of the user running the
    // tests have no influence.
    wxFileConfig config(wxT("quobe-test"), wxEmptyString, dir.File(wxT("settings.ini")), wxEmptyString,
                        wxCONFIG_USE_LOCAL_FILE);
    config.Write(wxT("General/Existing"), false);
    // Writing the inner entry also creates the group "General/Group", whose name the second
    // default below then collides with.
    config.Write(wxT("General/Group/Inner"), 1L);

    WriteConfigDefaultBool(&config, wxT("General/Existing"), true);
    WriteConfigDefaultBool(&config, wxT("General/Group"), true);
    WriteConfigDefaultBool(&config, wxT("General/New"), true);
    WriteConfigDefaultLong(&config, wxT("General/Long"), 70000L);
    WriteConfigDefaultInt(&config, wxT("General/Int"), -3);
    WriteConfigDefaultString(&config, wxT("General/Text"), wxT("value"));
    // The default written a line earlier already counts as an existing entry, so "second" is not
    // stored.
    WriteConfigDefaultString(&config, wxT("General/Text"), wxT("second"));
    // A null configuration must be tolerated; there is nothing to check afterwards except that the
    // call returns.
    WriteConfigDefaultLong(nullptr, wxT("General/Null"), 1L);

    // The fallback passed to each read differs from the expected value, so a missing entry cannot
    // pass for a correct one.
    EXPECT_FALSE(config.ReadBool(wxT("General/Existing"), true));
    EXPECT_FALSE(config.HasEntry(wxT("General/Group")));
    EXPECT_TRUE(config.ReadBool(wxT("General/New"), false));
    EXPECT_EQ(70000L, config.ReadLong(wxT("General/Long"), 0));
    EXPECT_EQ(-3L, config.ReadLong(wxT("General/Int"), 0));
    EXPECT_EQ(wxT("value"), config.Read(wxT("General/Text"), wxString()));
}

TEST(ReadCompactRecordChecked, CleanEndIsValid)
{
    const auto reads = ReadAllChecked(CompactLong("id", 7) + CompactString("END", "END"));
    ASSERT_EQ(2u, reads.size());
    EXPECT_TRUE(reads[0].result);
    EXPECT_TRUE(reads[0].valid);
    EXPECT_EQ(wxT("id"), reads[0].variant.GetName());
    EXPECT_EQ(7, reads[0].variant.GetLong());
    // The end record gives a false result but is valid, and its name is still put in the variant.
    EXPECT_FALSE(reads[1].result);
    EXPECT_TRUE(reads[1].valid);
    EXPECT_EQ(wxT("END"), reads[1].variant.GetName());
}

TEST(ReadCompactRecordChecked, DamagedRecordsAreInvalid)
{
    // In turn: type code 9, which the reader does not know; 2 of the 4 bytes of an integer; a name
    // of 10 bytes with 3 present; a good record with nothing behind it; and a string that claims
    // 0x7fffffff bytes and has 2. In the fourth case the first read succeeds, which is why the
    // loop looks at the last read.
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"unknown type code", Str("x") + U32(9) + U32(0)},
        {"truncated value", Str("x") + U32(1) + Bytes{1, 0}},
        {"truncated name", U32(10) + Ascii("abc")},
        {"no end record", CompactLong("a", 1)},
        {"string longer than the data", Str("x") + U32(3) + U32(0x7fffffff) + Ascii("ab")},
    };
    for (const auto& c : cases) {
        const auto reads = ReadAllChecked(c.bytes);
        ASSERT_FALSE(reads.empty());
        EXPECT_FALSE(reads.back().result) << c.what;
        EXPECT_FALSE(reads.back().valid) << c.what;
    }
}

TEST(ReadCompactRecordChecked, FailedReadLeavesTheVariantAlone)
{
    // The name is complete and only the type code is bad. The variant keeps its old name, so
    // nothing is assigned until the record has proved good.
    const Bytes bytes = Str("x") + U32(9);
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxDataInputStream data(stream);
    wxVariant variant(5L, wxT("before"));
    // Starts as true so that the check below shows the reader clearing it.
    bool valid = true;
    EXPECT_FALSE(ReadCompactRecordChecked(variant, data, true, valid));
    EXPECT_FALSE(valid);
    EXPECT_EQ(wxT("before"), variant.GetName());
}

TEST(ReadCompactRecordUtf8, ReadsUtf8Strings)
{
    // The last letter is given as its two UTF-8 bytes. Taken byte by byte the string would have
    // five characters instead of four.
    const Bytes bytes = CompactString("title", "caf\xC3\xA9");
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxDataInputStream data(stream);
    wxVariant variant;
    EXPECT_TRUE(ReadCompactRecordUtf8(variant, data));
    EXPECT_EQ(wxString::FromUTF8("caf\xC3\xA9"), variant.GetString());
}

TEST(MatchStringList, AnyOrAll)
{
    const auto strings = [](std::initializer_list<const wxChar*> items) {
        wxArrayString array;
        for (const wxChar* item : items)
            array.Add(item);
        return array;
    };
    // With tsMATCH_ALL each item of the list must be among the wanted ones, not the other way
    // round: {a, b} fails against {a} but passes against {b, a, c}. Without it one common item is
    // enough. An empty list therefore matches under tsMATCH_ALL and fails otherwise. Case counts.
    const struct
    {
        wxArrayString list;
        wxArrayString wanted;
        int flags;
        bool match;
    } cases[] = {
        {strings({wxT("a"), wxT("b")}), strings({wxT("a")}), tsMATCH_ALL, false},
        {strings({wxT("a"), wxT("b")}), strings({wxT("a")}), 0, true},
        {strings({wxT("a"), wxT("b")}), strings({wxT("b"), wxT("a"), wxT("c")}), tsMATCH_ALL, true},
        {strings({}), strings({wxT("a")}), tsMATCH_ALL, true},
        {strings({}), strings({wxT("a")}), 0, false},
        {strings({wxT("Todo")}), strings({wxT("todo")}), 0, false},
    };
    for (size_t i = 0; i < WXSIZEOF(cases); ++i)
        EXPECT_EQ(cases[i].match, MatchStringList(cases[i].list, cases[i].wanted, cases[i].flags)) << i;
}

TEST(AskModulesToMakeWritable, NoModuleMakesAFileWritable)
{
    EXPECT_FALSE(AskModulesToMakeWritable(nullptr, wxT("/tmp/anything")));
}

// Answers the questions of MoveTempFileIntoPlace without a window and gives the tests small files
// to move around.
class MoveTempFileTest : public testing::Test
{
protected:
    void SetUp() override { tsProjectManager::SetMessageFunction(&MoveTempFileTest::Answer); }
    void TearDown() override
    {
        tsProjectManager::SetMessageFunction(nullptr);
        s_questions.clear();
        s_onQuestion = nullptr;
    }

    static int Answer(const wxString& message, const wxString& caption, long style, wxWindow*)
    {
        s_questions.push_back(caption + wxT("|") + message);
        EXPECT_EQ(wxYES_NO | wxICON_QUESTION, style);
        // No is the default because Yes means another try: for a target that stays unwritable, a
        // constant Yes would ask again without end.
        return s_onQuestion ? s_onQuestion() : wxNO;
    }

    wxString Make(const wxString& name, const std::string& content)
    {
        const wxString path = m_dir.File(name);
        EXPECT_TRUE(WriteBytes(path, Ascii(content)));
        return path;
    }
    std::string Content(const wxString& path)
    {
        const Bytes bytes = ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    }

    static std::vector<wxString> s_questions;
    // Lets a test act at the moment of the question, for instance to mend the problem, and choose
    // the reply.
    static std::function<int()> s_onQuestion;
    TempDir m_dir;
};

std::vector<wxString> MoveTempFileTest::s_questions;
std::function<int()> MoveTempFileTest::s_onQuestion;

TEST_F(MoveTempFileTest, ReplacesTheTargetAndKeepsTheBackup)
{
    const wxString temp = Make(wxT("new.tmp"), "new");
    const wxString target = Make(wxT("doc.txt"), "old");
    const wxString backup = Make(wxT("doc.bak"), "older");
    // The three contents shift by one place: "new" becomes the target, "old" becomes the backup,
    // and "older" is gone.
    EXPECT_TRUE(MoveTempFileIntoPlace(temp, target, backup, true, nullptr));
    EXPECT_EQ("new", Content(target));
    EXPECT_EQ("old", Content(backup));
    EXPECT_FALSE(wxFileExists(temp));
    EXPECT_TRUE(s_questions.empty());
}

TEST_F(MoveTempFileTest, WithoutKeepingTheBackupTheOldOneIsStillRemoved)
{
    const wxString temp = Make(wxT("new.tmp"), "new");
    const wxString target = Make(wxT("doc.txt"), "old");
    const wxString backup = Make(wxT("doc.bak"), "older");
    // With the flag false neither "old" nor "older" remains; the backup path is empty afterwards.
    EXPECT_TRUE(MoveTempFileIntoPlace(temp, target, backup, false, nullptr));
    EXPECT_EQ("new", Content(target));
    EXPECT_FALSE(wxFileExists(backup));
    EXPECT_FALSE(wxFileExists(temp));
}

TEST_F(MoveTempFileTest, NewTargetNeedsNoBackup)
{
    const wxString temp = Make(wxT("new.tmp"), "new");
    const wxString target = m_dir.File(wxT("doc.txt"));
    // With no earlier target there is nothing to back up, so an empty backup path is accepted even
    // though keeping is asked for.
    EXPECT_TRUE(MoveTempFileIntoPlace(temp, target, wxString(), true, nullptr));
    EXPECT_EQ("new", Content(target));
}

TEST_F(MoveTempFileTest, UnwritableTargetAsksAndNoKeepsTheTempFile)
{
    const wxString temp = Make(wxT("new.tmp"), "new");
    // The folder "missing" does not exist, which makes the move fail on every platform without
    // changing permissions.
    const wxString target = m_dir.File(wxT("missing/doc.txt"));
    CapturedLog log;
    EXPECT_FALSE(MoveTempFileIntoPlace(temp, target, wxString(), false, nullptr));
    ASSERT_EQ(1u, s_questions.size());
    EXPECT_EQ(wxT("File Saving|Sorry, could not write to ") + target + wxT(".\nTry again?"), s_questions[0]);
    // After No the temporary file is still there with its content, so the new data is not lost.
    EXPECT_EQ("new", Content(temp));
}

TEST_F(MoveTempFileTest, RetryAfterTheProblemIsMendedSucceeds)
{
    const wxString temp = Make(wxT("new.tmp"), "new");
    const wxString folder = m_dir.File(wxT("later"));
    const wxString target = folder + wxT("/doc.txt");
    // The folder is captured by value because the function is kept in a static that outlives the
    // local variable. It creates the folder before it says Yes, so the second try can succeed.
    s_onQuestion = [folder] {
        wxMkdir(folder);
        return wxYES;
    };
    CapturedLog log;
    EXPECT_TRUE(MoveTempFileIntoPlace(temp, target, wxString(), false, nullptr));
    // One question means that the first try failed and the second one worked.
    EXPECT_EQ(1u, s_questions.size());
    EXPECT_EQ("new", Content(target));
    EXPECT_FALSE(wxFileExists(temp));
}
