/*
 * Checks how files are saved, moved, copied, compared and streamed, above all what is left on disk
 * when a step fails. A typical test prepares files in a private work folder, runs one operation
 * and then compares contents, modes and folder listings. TMPDIR points to a second private folder,
 * so a temporary file that was not cleaned up appears in its listing. Failures are provoked with
 * size limits, full mounts, locked folders and missing parent folders, and tests whose mount or
 * lock is unavailable are skipped. Questions to the user are answered by a scripted prompt, which
 * also records their texts.
 */
#include "foundation/SafeSave.h"
#include "foundation/PathUtils.h"

#include "FileTestTraps.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace quobe::test;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Every test writes its temporary files into a folder of its own, so that it
// can see whether any were left behind.
class SafeSaveTest : public testing::Test
{
protected:
    TempDir m_work;
    TempDir m_temp;
    // Must be declared after m_temp, whose path it needs at construction. Members are destroyed in
    // reverse order, so the override goes before the folder it names.
    EnvOverride m_tmpdir{wxT("TMPDIR"), m_temp.Path().wc_str()};

    wxString Work(const wxString& name) const { return m_work.File(name); }
    // A fresh folder outside the temporary folder, for mounts and locks.
    wxString NewFolder(const wxString& name) const
    {
        // The folder is created inside the work folder and therefore appears in a listing of
        // m_work.
        wxMkdir(Work(name));
        return Work(name);
    }
};

wxString FromUtf8(const char* text)
{
    // Decodes as UTF-8 whatever the locale, which building a wxString straight from the bytes
    // would not ensure. Invalid UTF-8 would give an empty string, so text with a lone surrogate
    // has to be built another way.
    return wxString::FromUTF8(text);
}

} // namespace

// Kind 0 leaves the text alone, 1 and 3 give CR LF, 2 and 7 give LF. The input mixes CR LF, LF and
// a final lone CR; the converting kinds drop that last CR instead of turning it into a line end.
TEST(LineEndings, ConvertsEachKind)
{
    struct Case
    {
        int kind;
        const char* expected;
    } cases[] = {
        {0, "one\r\ntwo\nthree\r"}, {1, "one\r\ntwo\r\nthree"}, {3, "one\r\ntwo\r\nthree"},
        {2, "one\ntwo\nthree"},     {7, "one\ntwo\nthree"},
    };
    for (const Case& c : cases) {
        wxString text = wxT("one\r\ntwo\nthree\r");
        ConvertLineEndings(text, c.kind);
        EXPECT_EQ(text, wxString(c.expected)) << "kind " << c.kind;
    }
    // Kind 1 resolves to 3, which agrees with the table, where both give the same text; 0 and 2
    // resolve to themselves.
    EXPECT_EQ(ResolveLineEndKind(1), 3);
    EXPECT_EQ(ResolveLineEndKind(0), 0);
    EXPECT_EQ(ResolveLineEndKind(2), 2);
}

TEST_F(SafeSaveTest, WritesEncodingsAndByteOrderMarkExactly)
{
    struct Case
    {
        // Both the empty name and "<System>" are expected to give UTF-8 bytes here.
        const char* encoding;
        // With 1 the UTF-8 rows begin with the mark EF BB BF. The iso-8859-1 row also passes 1 and
        // gets no mark, because the flag matters to UTF-8 output alone.
        int flags;
        int lineEnds;
        const char* text; // UTF-8
        // Exact bytes, not text: é is C3 A9 in UTF-8 but E9 in iso-8859-1, and the euro sign is 80
        // in windows-1252. The mark is a separate literal because the letters of "caf" are hex
        // digits and would be taken into the escape \xBF.
        std::string expected;
    } cases[] = {
        {"", 0, 0, "caf\xC3\xA9", "caf\xC3\xA9"},
        {"<System>", 1, 0, "caf\xC3\xA9",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9"},
        {"utf-8", 1, 0, "x",
         "\xEF\xBB\xBF"
         "x"},
        {"UTF-8", 1, 0, "x",
         "\xEF\xBB\xBF"
         "x"},
        // Two-, three- and four-byte characters and the last scalar value, under each name of
        // UTF-8, with and without changed line ends.
        {"utf-8", 0, 0, "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF",
         "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"},
        {"utf8", 0, 1, "\xC3\xA9\n\xF0\x9F\x98\x80", "\xC3\xA9\r\n\xF0\x9F\x98\x80"},
        {"UTF-8", 0, 2, "a\r\n\xE2\x82\xAC", "a\n\xE2\x82\xAC"},
        {"iso-8859-1", 1, 0, "caf\xC3\xA9", "caf\xE9"},
        {"windows-1252", 0, 0, "\xE2\x82\xAC", "\x80"},
        {"", 0, 1, "a\nb\r\nc\r", "a\r\nb\r\nc"},
        {"", 0, 2, "a\r\nb", "a\nb"},
        {"", 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        // The same path serves all rows, so each save after the first replaces an existing file,
        // down to the last row, which leaves it empty.
        wxString path = Work(wxT("out.txt"));
        ASSERT_TRUE(SaveTextFile(path, FromUtf8(c.text), c.encoding, c.lineEnds, c.flags)) << c.encoding;
        EXPECT_EQ(ReadFileText(path), c.expected) << "encoding '" << c.encoding << "' flags " << c.flags;
    }
    // One look after the loop is enough, since anything left behind by a single save would still
    // be there.
    EXPECT_THAT(FolderEntries(m_temp.Path()), IsEmpty());
    EXPECT_THAT(FolderEntries(m_work.Path()), ElementsAre(wxT("out.txt")));
}

// A file put together from pieces in the bytes SaveTextFile writes for them, and bytes already in
// UTF-8, is the file SaveTextFile writes for the whole text; where those bytes are not the UTF-8
// form (another encoding, or text UTF-8 cannot hold) nothing is appended and the answer is false.
TEST_F(SafeSaveTest, PiecesAppendedAsSavedMakeTheFileTheWholeTextMakes)
{
    // The surrogate is added as a code unit because a UTF-8 literal cannot express it.
    wxString broken = wxT("b");
    broken += wxUniChar(0xD800);
    const struct
    {
        const char* encoding;
        int flags;
        wxString piece;
        // The encoding's name decides, not only the text: "plain" has the same bytes in
        // windows-1252 and UTF-8, and is still refused.
        bool appended;
    } cases[] = {
        {"", 0, FromUtf8("caf\xC3\xA9"), true},
        {"<System>", SAVE_TEXT_UTF8_BOM, FromUtf8("\xF0\x9F\x98\x80"), true},
        {"utf-8", SAVE_TEXT_UTF8_BOM | SAVE_TEXT_NO_SYNC, FromUtf8("\xE2\x82\xAC"), true},
        {"UTF8", 0, FromUtf8("\xF4\x8F\xBF\xBF"), true},
        {"iso-8859-1", 0, FromUtf8("caf\xC3\xA9"), false},
        {"windows-1252", 0, wxT("plain"), false},
        {"utf-8", 0, broken, false},
    };
    const std::string bodyUtf8 = "<p>\xC3\xA9t\xC3\xA9</p>\n";
    for (const auto& each : cases) {
        SCOPED_TRACE(each.encoding);
        // The prefix proves two things: a successful call adds to what is there, and a refused one
        // leaves the buffer untouched.
        std::string bytes = "kept";
        ASSERT_EQ(each.appended, AppendTextAsSaved(each.piece, each.encoding, bytes));
        if (!each.appended) {
            EXPECT_EQ("kept", bytes);
            continue;
        }
        // Drops the four bytes of "kept", leaving the piece alone at the start of the file to be
        // built.
        bytes.erase(0, 4);
        bytes += bodyUtf8;
        ASSERT_TRUE(AppendTextAsSaved(wxT("</html>"), each.encoding, bytes));
        // AppendTextAsSaved is given no flags, so the byte order mark has to come from here.
        // Without the same flags on both saves the rows with SAVE_TEXT_UTF8_BOM would differ by
        // three bytes.
        ASSERT_TRUE(SaveBytesFile(Work(wxT("pieces.txt")), bytes, each.flags));
        ASSERT_TRUE(SaveTextFile(Work(wxT("whole.txt")), each.piece + FromUtf8(bodyUtf8.c_str()) + wxT("</html>"),
                                 each.encoding, 0, each.flags));
        EXPECT_EQ(ReadFileText(Work(wxT("whole.txt"))), ReadFileText(Work(wxT("pieces.txt"))));
    }
    EXPECT_THAT(FolderEntries(m_temp.Path()), IsEmpty());
}

// Falling back counts as success: the call returns true, logs the change and writes UTF-8. When
// UTF-8 itself cannot hold the text there is nothing to fall back to, and the save fails.
TEST_F(SafeSaveTest, UnrepresentableTextFallsBackToUtf8ExceptForUtf8Itself)
{
    wxString path = Work(wxT("out.txt"));
    {
        LogCapture log;
        ASSERT_TRUE(SaveTextFile(path, FromUtf8("a\xE4\xB8\xAD"), wxT("windows-1252")));
        EXPECT_TRUE(log.Contains(wxT("Using UTF-8 instead.")));
    }
    EXPECT_EQ(ReadFileText(path), "a\xE4\xB8\xAD");

    // A lone surrogate has no UTF-8 form: the file keeps its earlier content.
    wxString broken = wxT("b");
    broken += wxUniChar(0xD800);
    LogCapture log;
    EXPECT_FALSE(SaveTextFile(path, broken, wxT("utf-8")));
    EXPECT_TRUE(log.Contains(wxT("There was a problem converting to encoding utf-8")));
    // Still the content of the first save, so the conversion has to fail before the target is
    // touched.
    EXPECT_EQ(ReadFileText(path), "a\xE4\xB8\xAD");
    EXPECT_THAT(FolderEntries(m_temp.Path()), IsEmpty());
}

TEST_F(SafeSaveTest, LeavesNoBackupBehindAndRemovesAStaleOne)
{
    wxString path = Work(wxT("book.html"));
    ASSERT_TRUE(SaveTextFile(path, wxT("first")));
    // Stands for a backup left by an earlier run. A successful save removes it, as the listing
    // below shows; a failed save keeps it, which FailedWriteLeavesTheOriginalAndNoTemporaryFile
    // checks.
    WriteFileText(path + wxT(".bak"), "stale");
    ASSERT_TRUE(SaveTextFile(path, wxT("second")));
    EXPECT_EQ(ReadFileText(path), "second");
    EXPECT_THAT(FolderEntries(m_work.Path()), ElementsAre(wxT("book.html")));
    EXPECT_THAT(FolderEntries(m_temp.Path()), IsEmpty());
    // An empty path is answered with false.
    EXPECT_FALSE(SaveTextFile(wxEmptyString, wxT("x")));
}

TEST_F(SafeSaveTest, KeepsTheModeOfTheFileItReplaces)
{
    wxString existing = Work(wxT("shared.txt"));
    WriteFileText(existing, "old");
    ::chmod(existing.fn_str(), 0640);
    ASSERT_TRUE(SaveTextFile(existing, wxT("new")));
    EXPECT_EQ(FileMode(existing), 0640);

    // A new file has no earlier mode to keep, so its mode follows the umask: 0666 without the bits
    // of 022 is 0644. The mask belongs to the whole process, so the previous value is held for
    // putting back.
    mode_t mask = ::umask(022);
    wxString fresh = Work(wxT("fresh.txt"));
    ASSERT_TRUE(SaveTextFile(fresh, wxT("new")));
    ::umask(mask);
    EXPECT_EQ(FileMode(fresh), 0644);
}

TEST_F(SafeSaveTest, SavesThroughASymbolicLink)
{
    wxString real = Work(wxT("real.txt"));
    wxString link = Work(wxT("link.txt"));
    WriteFileText(real, "old");
    ASSERT_EQ(::symlink(real.fn_str(), link.fn_str()), 0);
    ASSERT_TRUE(SaveTextFile(link, wxT("new")));
    EXPECT_EQ(ReadFileText(real), "new");
    struct stat info;
    // lstat looks at the link itself; stat would follow it to the real file. This shows that the
    // save wrote through the link and did not put a plain file in its place.
    ASSERT_EQ(::lstat(link.fn_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST_F(SafeSaveTest, FailedWriteLeavesTheOriginalAndNoTemporaryFile)
{
    wxString path = Work(wxT("chapter.html"));
    WriteFileText(path, "original content");
    WriteFileText(path + wxT(".bak"), "earlier backup");
    std::vector<unsigned char> before = ReadBytes(path);
    {
        LogCapture log;
        // Set after the original and its backup are written, and ended with the block before the
        // checks. 5000 characters are far beyond 100, so the write breaks off.
        FileSizeLimit full(100);
        EXPECT_FALSE(SaveTextFile(path, wxString(wxT('x'), 5000)));
        EXPECT_TRUE(log.Contains(wxT("Could not write to ") + path));
    }
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(ReadFileText(path + wxT(".bak")), "earlier backup");
    EXPECT_THAT(FolderEntries(m_temp.Path()), IsEmpty());
    EXPECT_THAT(FolderEntries(m_work.Path()), ElementsAre(wxT("chapter.html"), wxT("chapter.html.bak")));
}

TEST_F(SafeSaveTest, FullDiskAtTheTargetLeavesTheOriginalAndNoTemporaryFile)
{
    wxString disk = NewFolder(wxT("disk"));
    SmallMount mount(disk, 64);
    if (!mount.Mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    wxString path = disk + wxT("/chapter.html");
    // The original has to be written before Fill takes the remaining room.
    WriteFileText(path, "original content");
    ASSERT_TRUE(mount.Fill());
    // The temporary file lies on another file system, so the new version has
    // to be copied onto the full one.
    EXPECT_FALSE(SaveTextFile(path, wxString(wxT('x'), 20000)));
    EXPECT_EQ(ReadFileText(path), "original content");
    EXPECT_THAT(FolderEntries(m_temp.Path()), IsEmpty());
    // "filler" is there because of Fill; a third name would be a partial copy left on the full
    // disk.
    EXPECT_THAT(FolderEntries(disk), ElementsAre(wxT("chapter.html"), wxT("filler")));
}

TEST_F(SafeSaveTest, UnwritableFolderLeavesTheOriginalAndNoTemporaryFile)
{
    // Root passes over ordinary permission bits, so the lock may be unavailable; the test is then
    // skipped, not failed.
    LockedFolder locked(NewFolder(wxT("locked")));
    if (!locked.Available())
        GTEST_SKIP() << "no way to make a folder read-only for root";
    wxString existing = locked.Path() + wxT("/") + wxT("old.txt");
    WriteFileText(existing, "original");
    // Locked after the original is written, since nothing can be created in the folder from here
    // on. Both ways of saving are then tried: replacing a file and creating one.
    ASSERT_TRUE(locked.Lock(false));

    EXPECT_FALSE(SaveTextFile(existing, wxT("replacement")));
    EXPECT_FALSE(SaveTextFile(locked.Path() + wxT("/") + wxT("new.txt"), wxT("new")));
    EXPECT_EQ(ReadFileText(existing), "original");
    EXPECT_THAT(FolderEntries(locked.Path()), ElementsAre(wxT("old.txt")));
    EXPECT_THAT(FolderEntries(m_temp.Path()), IsEmpty());
}

TEST_F(SafeSaveTest, ReadOnlyFileFailsAtOnceWithoutATemporaryFile)
{
    LockedFolder locked(NewFolder(wxT("locked")));
    if (!locked.Available())
        GTEST_SKIP() << "no way to make a file read-only for root";
    wxString path = locked.Path() + wxT("/") + wxT("fixed.txt");
    WriteFileText(path, "fixed");
    // True makes the file itself read-only, where the tests about unwritable folders pass false.
    ASSERT_TRUE(locked.Lock(true));

    LogCapture log;
    EXPECT_FALSE(SaveTextFile(path, wxT("other")));
    // This message, with the empty temporary folder checked next, shows that the target is tested
    // before work on a new version begins.
    EXPECT_TRUE(log.Contains(path + wxT(" is not writeable; not writing to this file.")));
    EXPECT_THAT(FolderEntries(m_temp.Path()), IsEmpty());
    EXPECT_EQ(ReadFileText(path), "fixed");
}

TEST_F(SafeSaveTest, RetryAsksUntilTheAnswerIsNo)
{
    wxString path = Work(wxT("missing/out.txt"));
    {
        // The answer No ends the attempts after a single question. The block ends this prompt
        // before the next one is set up.
        ScriptedPrompt prompt({false});
        EXPECT_FALSE(SaveTextFileWithRetry(path, wxT("x")));
        ASSERT_EQ(prompt.Questions().size(), 1u);
        EXPECT_EQ(prompt.Questions()[0].message, wxT("Could not save ") + path + wxT(".\nTry again?"));
        EXPECT_EQ(prompt.Questions()[0].caption, wxT("File Save Problem"));
    }
    // The user makes room and says Yes: the second attempt writes the file.
    ScriptedPrompt prompt({true}, [this]() { wxMkdir(Work(wxT("missing"))); });
    EXPECT_TRUE(SaveTextFileWithRetry(path, wxT("x")));
    // One question for two attempts: the second succeeds and has nothing to ask.
    EXPECT_EQ(prompt.Questions().size(), 1u);
    EXPECT_EQ(ReadFileText(path), "x");
}

TEST_F(SafeSaveTest, DefaultPromptWithoutUserInterfaceAnswersNo)
{
    // An empty prompt selects the default, which answers No. That also ends SaveTextFileWithRetry,
    // which would otherwise go on asking where nobody can answer. The previous prompt is put back
    // at the end because the setting outlives the test.
    quobe::RetryPrompt previous = quobe::SetRetryPrompt({});
    EXPECT_FALSE(quobe::AskRetry(nullptr, wxT("question"), wxT("caption")));
    EXPECT_FALSE(SaveTextFileWithRetry(Work(wxT("missing/x.txt")), wxT("x")));
    quobe::SetRetryPrompt(previous);
}

TEST_F(SafeSaveTest, MoveIntoPlaceKeepsTheOldVersionAsBackupWhenAsked)
{
    wxString target = Work(wxT("book.epub"));
    wxString backup = Work(wxT("book.epub.old"));
    wxString fresh = m_temp.File(wxT("built.epub"));
    WriteFileText(target, "old");
    WriteFileText(backup, "older");
    WriteFileText(fresh, "new");
    // With true the old target takes the place of the earlier backup, so "older" is lost and "old"
    // is kept. The new file is moved, not copied, and its source is gone afterwards.
    ASSERT_TRUE(MoveFileIntoPlace(fresh, target, backup, true));
    EXPECT_EQ(ReadFileText(target), "new");
    EXPECT_EQ(ReadFileText(backup), "old");
    EXPECT_FALSE(wxFileExists(fresh));

    WriteFileText(fresh, "newer");
    // With false no backup remains, not even the one from the first move.
    ASSERT_TRUE(MoveFileIntoPlace(fresh, target, backup, false));
    EXPECT_EQ(ReadFileText(target), "newer");
    EXPECT_FALSE(wxFileExists(backup));
    EXPECT_FALSE(wxFileExists(fresh));
}

TEST_F(SafeSaveTest, MoveIntoPlaceThatCannotWriteLeavesTheTarget)
{
    LockedFolder locked(NewFolder(wxT("locked")));
    if (!locked.Available())
        GTEST_SKIP() << "no way to make a folder read-only for root";
    wxString target = locked.Path() + wxT("/") + wxT("book.epub");
    WriteFileText(target, "old");
    ASSERT_TRUE(locked.Lock(false));
    wxString fresh = m_temp.File(wxT("built.epub"));
    WriteFileText(fresh, "new");

    // Yes and then No makes two attempts, and each failure asks once, hence two questions.
    ScriptedPrompt prompt({true, false});
    EXPECT_FALSE(MoveFileIntoPlace(fresh, target, locked.Path() + wxT("/") + wxT("book.bak"), true));
    ASSERT_EQ(prompt.Questions().size(), 2u);
    EXPECT_EQ(prompt.Questions()[0].message,
              wxT("Sorry, could not write to ") + target + wxT(".\nTry again?"));
    EXPECT_EQ(prompt.Questions()[0].caption, wxT("File Saving"));
    EXPECT_EQ(ReadFileText(target), "old");
    // The new version survives the refusal, so the caller can still put it elsewhere.
    EXPECT_EQ(ReadFileText(fresh), "new");
    EXPECT_THAT(FolderEntries(locked.Path()), ElementsAre(wxT("book.epub")));
}

namespace {

// The three open-with-retry operations behind one signature.
struct Opener
{
    const char* name;
    // Gives true when the file was opened and "ok" was written to it. An empty message or caption
    // selects the default text.
    std::function<bool(const wxString& path, const wxString& message, const wxString& caption)> open;
};

// Opens through the given function, which hands over a new object by reference, and writes to it.
// Ownership passes to the caller on success, and after a failure the pointer has to be null.
template <typename T>
bool OpenAndWrite(bool (*open)(T*&, const wxString&, wxWindow*, const wxString&, const wxString&),
                  const wxString& path, const wxString& message, const wxString& caption,
                  const std::function<bool(T&)>& write)
{
    T* object = nullptr;
    bool ok = open(object, path, nullptr, message, caption);
    // Deletes the object on return, which closes the file and flushes its bytes. The tests read
    // the path straight afterwards and would miss buffered data without this.
    std::unique_ptr<T> owned(object);
    if (!ok) {
        EXPECT_EQ(object, nullptr);
        return false;
    }
    return write(*object);
}

std::vector<Opener> Openers()
{
    return {
        {"stream",
         [](const wxString& path, const wxString& message, const wxString& caption) {
             // The type is named explicitly because it cannot be deduced from a lambda passed as a
             // std::function. Write of a stream returns the stream, so success is asked of it; the
             // two file classes return the number of bytes, compared with 2.
             return OpenAndWrite<wxFileOutputStream>(
                 OpenFileOutputStreamWithRetry, path, message, caption,
                 [](wxFileOutputStream& s) { return s.Write("ok", 2).IsOk(); });
         }},
        {"raw",
         [](const wxString& path, const wxString& message, const wxString& caption) {
             return OpenAndWrite<wxFile>(OpenRawFileWithRetry, path, message, caption,
                                         [](wxFile& f) { return f.Write("ok", 2) == 2; });
         }},
        {"buffered",
         [](const wxString& path, const wxString& message, const wxString& caption) {
             return OpenAndWrite<wxFFile>(OpenBufferedFileWithRetry, path, message, caption,
                                          [](wxFFile& f) { return f.Write("ok", 2) == 2; });
         }},
    };
}

} // namespace

TEST_F(SafeSaveTest, OpenWithRetryHandsOutAnOpenFile)
{
    for (const Opener& opener : Openers()) {
        wxString path = Work(wxString(opener.name) + wxT(".bin"));
        // Longer than the "ok" that follows, so the check also shows that opening cuts off the old
        // content.
        WriteFileText(path, "previous content");
        // Nothing should be asked here; the prompt is in place to record a question if one comes.
        ScriptedPrompt prompt({false});
        EXPECT_TRUE(opener.open(path, wxEmptyString, wxEmptyString)) << opener.name;
        EXPECT_EQ(ReadFileText(path), "ok") << opener.name;
        EXPECT_THAT(prompt.Questions(), IsEmpty()) << opener.name;
    }
}

TEST_F(SafeSaveTest, OpenWithRetryAsksWithDefaultOrGivenTexts)
{
    for (const Opener& opener : Openers()) {
        wxString path = Work(wxT("no folder/") + wxString(opener.name));
        {
            ScriptedPrompt prompt({false});
            EXPECT_FALSE(opener.open(path, wxEmptyString, wxEmptyString)) << opener.name;
            ASSERT_EQ(prompt.Questions().size(), 1u) << opener.name;
            EXPECT_EQ(prompt.Questions()[0].message,
                      wxT("Sorry, could not write to ") + path + wxT(".\nTry again?"));
            EXPECT_EQ(prompt.Questions()[0].caption, wxT("File Saving Problem"));
        }
        {
            // A message of the caller's own is not a format: "%d" stays text.
            ScriptedPrompt prompt({false});
            EXPECT_FALSE(opener.open(path, wxT("%d items; 100%% of %s lost"), wxT("Mine"))) << opener.name;
            ASSERT_EQ(prompt.Questions().size(), 1u);
            // "%s" becomes the path and "%%" a single percent sign, while "%d" is left as it is.
            EXPECT_EQ(prompt.Questions()[0].message, wxT("%d items; 100% of ") + path + wxT(" lost"));
            EXPECT_EQ(prompt.Questions()[0].caption, wxT("Mine"));
        }
        {
            // The user makes the folder and says Yes: the second attempt opens.
            ScriptedPrompt prompt({true}, [this]() { wxMkdir(Work(wxT("no folder"))); });
            EXPECT_TRUE(opener.open(path, wxEmptyString, wxEmptyString)) << opener.name;
            EXPECT_EQ(prompt.Questions().size(), 1u);
            EXPECT_EQ(ReadFileText(path), "ok");
        }
        // The next opener needs the folder to be missing again. The file goes first, because a
        // folder that is not empty cannot be removed this way.
        wxRemoveFile(path);
        wxRmdir(Work(wxT("no folder")));
    }
}

TEST_F(SafeSaveTest, CopyFileCheckedHonoursOverwrite)
{
    wxString source = Work(wxT("a.txt"));
    wxString target = Work(wxT("b.txt"));
    WriteFileText(source, "source");
    ::chmod(source.fn_str(), 0750);
    WriteFileText(target, "target");
    {
        LogCapture log;
        EXPECT_FALSE(CopyFileChecked(source, target, false));
        EXPECT_TRUE(
            log.Contains(wxT("Failed to copy the file '") + source + wxT("' to '") + target + wxT("'")));
        EXPECT_EQ(ReadFileText(target), "target");
    }
    EXPECT_TRUE(CopyFileChecked(source, target, true));
    EXPECT_EQ(ReadFileText(target), "source");
    // A copy takes the mode of its source, 0750, unlike a save or MoveFileReplacing, which keep
    // that of the file they replace.
    EXPECT_EQ(FileMode(target), 0750);
    // A copy onto itself must not truncate it first.
    EXPECT_TRUE(CopyFileChecked(source, source, true));
    EXPECT_EQ(ReadFileText(source), "source");
    LogCapture log;
    // A missing source is refused even with overwriting allowed, and the listing shows that the
    // target is still there and nothing was added.
    EXPECT_FALSE(CopyFileChecked(Work(wxT("missing")), target, true));
    EXPECT_THAT(FolderEntries(m_work.Path()), ElementsAre(wxT("a.txt"), wxT("b.txt")));
}

TEST_F(SafeSaveTest, MoveFileReplacingReplacesOrLeavesBothAsTheyWere)
{
    wxString source = Work(wxT("new.dat"));
    wxString target = Work(wxT("old.dat"));
    WriteFileText(source, "new");
    WriteFileText(target, "old");
    ASSERT_TRUE(MoveFileReplacing(source, target));
    EXPECT_EQ(ReadFileText(target), "new");
    EXPECT_FALSE(wxFileExists(source));

    WriteFileText(source, "newer");
    {
        LogCapture log;
        EXPECT_FALSE(MoveFileReplacing(source, Work(wxT("no folder/old.dat"))));
        EXPECT_TRUE(log.Contains(wxT("Could not rename ") + source));
    }
    // The source is given up only once the move has succeeded; until then it holds the sole copy
    // of the new content.
    EXPECT_EQ(ReadFileText(source), "newer");
}

TEST_F(SafeSaveTest, MoveFileReplacingAcrossFileSystems)
{
    if (!wxDirExists(wxT("/dev/shm")) || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second file system to move from";
    // A rename cannot cross file systems, so moving from /dev/shm to a work folder on another disk
    // means copying the bytes and removing the source.
    wxString source = MakeTempFileName(wxT("/dev/shm/qbt"));
    ASSERT_FALSE(source.empty());
    WriteFileText(source, "from another disk");
    wxString target = Work(wxT("target.dat"));
    WriteFileText(target, "old");
    ::chmod(target.fn_str(), 0604);
    ASSERT_TRUE(MoveFileReplacing(source, target));
    EXPECT_EQ(ReadFileText(target), "from another disk");
    // 0604 is an unlikely result of a umask or of a temporary file's own mode, so finding it shows
    // that the target's mode was carried over.
    EXPECT_EQ(FileMode(target), 0604);
    EXPECT_FALSE(wxFileExists(source));
    EXPECT_THAT(FolderEntries(m_work.Path()), ElementsAre(wxT("target.dat")));
}

TEST_F(SafeSaveTest, MoveFileReplacingOntoAFullDiskLeavesTheTarget)
{
    wxString disk = NewFolder(wxT("disk"));
    SmallMount mount(disk, 64);
    if (!mount.Mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    wxString target = disk + wxT("/image.png");
    WriteFileText(target, "old image");
    ASSERT_TRUE(mount.Fill());
    wxString source = m_temp.File(wxT("image.tmp"));
    // 20000 bytes have no room on the filled mount. The copy has to fail before the old image is
    // touched, and both files stay.
    WriteFileText(source, std::string(20000, 'n'));
    LogCapture log;
    EXPECT_FALSE(MoveFileReplacing(source, target));
    EXPECT_EQ(ReadFileText(target), "old image");
    EXPECT_TRUE(wxFileExists(source));
    EXPECT_THAT(FolderEntries(disk), ElementsAre(wxT("filler"), wxT("image.png")));
}

TEST_F(SafeSaveTest, AppendFileToFile)
{
    wxString source = Work(wxT("tail.bin"));
    wxString target = Work(wxT("head.bin"));
    // The length is given because the text holds a zero byte, at which a plain literal would end
    // after four. Four bytes of "head" and these eight make the twelve expected below.
    WriteFileText(source, std::string("tail\0end", 8));
    WriteFileText(target, "head");
    EXPECT_TRUE(AppendFileToFile(source, target));
    EXPECT_EQ(ReadFileText(target), std::string("headtail\0end", 12));

    // A missing source counts as nothing to append: the answer is true, an existing target keeps
    // its bytes and an absent one is not created.
    EXPECT_TRUE(AppendFileToFile(Work(wxT("missing")), target));
    EXPECT_EQ(ReadFileText(target), std::string("headtail\0end", 12));
    EXPECT_TRUE(AppendFileToFile(Work(wxT("missing")), Work(wxT("not created"))));
    EXPECT_FALSE(wxFileExists(Work(wxT("not created"))));

    LogCapture log;
    EXPECT_FALSE(AppendFileToFile(source, Work(wxT("no folder/x"))));
}

// The pair of 3000 bytes differs in the last one alone, so neither equal sizes nor an equal
// beginning is enough. The pair with a zero byte differs after it, where a comparison of C strings
// would already have stopped.
TEST_F(SafeSaveTest, FilesAreIdenticalComparesEveryByte)
{
    std::string big(3000, 'b');
    struct Case
    {
        std::string first;
        std::string second;
        bool identical;
    } cases[] = {
        {"same", "same", true},     {"", "", true},
        {big, big, true},           {big, big.substr(0, 2999) + "c", false},
        {"short", "longer", false}, {std::string("a\0b", 3), std::string("a\0c", 3), false},
    };
    for (const Case& c : cases) {
        WriteFileText(Work(wxT("1")), c.first);
        WriteFileText(Work(wxT("2")), c.second);
        EXPECT_EQ(FilesAreIdentical(Work(wxT("1")), Work(wxT("2"))), c.identical)
            << c.first.size() << " against " << c.second.size() << " bytes";
    }
    EXPECT_FALSE(FilesAreIdentical(Work(wxT("1")), Work(wxT("missing"))));
}

TEST(StreamCopies, CopyWholeStreamsAndCounts)
{
    std::string data(2600, 'd');
    // Steps of 7 run through all 256 byte values before repeating, so bytes shifted by anything
    // but a multiple of 256 show up in the comparison.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);

    wxMemoryInputStream whole(data.data(), data.size());
    wxMemoryOutputStream copy;
    EXPECT_TRUE(CopyStream(whole, copy));
    ASSERT_EQ(copy.GetLength(), static_cast<wxFileOffset>(data.size()));
    std::string copied(data.size(), '\0');
    copy.CopyTo(&copied[0], copied.size());
    EXPECT_EQ(copied, data);

    // An input already at its end gives nothing.
    EXPECT_TRUE(CopyStream(whole, copy));
    EXPECT_EQ(copy.GetLength(), static_cast<wxFileOffset>(data.size()));

    wxMemoryInputStream part(data.data(), data.size());
    wxMemoryOutputStream head;
    // The count ends the copy at 1500 although the input holds 2600.
    EXPECT_TRUE(CopyStreamBytes(part, head, 1500));
    EXPECT_EQ(head.GetLength(), 1500);

    // Asking for more than the input holds copies what there is and says so.
    wxMemoryInputStream shortInput(data.data(), 100);
    wxMemoryOutputStream padded;
    EXPECT_FALSE(CopyStreamBytes(shortInput, padded, 1000));
    EXPECT_EQ(padded.GetLength(), 100);
}

TEST_F(SafeSaveTest, StreamsToAndFromFiles)
{
    std::string data(5000, 'x');
    wxMemoryInputStream input(data.data(), data.size());
    wxString path = Work(wxT("stream.bin"));
    // Longer than the 4000 bytes written next, so a file that was not cut off first would keep
    // 5000 old ones at its end.
    WriteFileText(path, std::string(9000, 'o'));
    ASSERT_TRUE(WriteStreamToFile(input, path, 4000));
    EXPECT_EQ(ReadFileText(path), std::string(4000, 'x'));

    wxMemoryOutputStream output;
    ASSERT_TRUE(CopyFileToStream(output, path));
    EXPECT_EQ(output.GetLength(), 4000);
    EXPECT_FALSE(CopyFileToStream(output, Work(wxT("missing"))));
    // A new input is needed because the first has been read up to 4000; the failure then comes
    // from the missing folder alone.
    wxMemoryInputStream again(data.data(), data.size());
    LogCapture log;
    EXPECT_FALSE(WriteStreamToFile(again, Work(wxT("no folder/x")), 10));
}
