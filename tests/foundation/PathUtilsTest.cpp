/*
 * Checks path functions both as plain text work (splitting, joining, cleaning names) and against
 * real folders that are searched, listed, copied, deleted or looked up through the environment.
 * MakeSampleTree builds the tree most of the folder tests start from, and TreeContents turns a
 * folder into sorted "path=content" lines, so a copy can be compared with its source in one step.
 * Steps inside a test build on each other: files, links and variables set early decide what later
 * calls find. The expected results are those of a system with / paths and file names that differ
 * by case.
 */
#include "foundation/PathUtils.h"

#include "FileTestTraps.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <wx/fileconf.h>
#include <wx/filehistory.h>
#include <wx/mstream.h>
#include <wx/regex.h>

using namespace quobe::test;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(TemporaryFiles, MakeTempFileNameCreatesUniqueEmptyFiles)
{
    TempDir temp;
    TempDir other;
    // A prefix without a folder goes to the temporary folder, so TMPDIR has to point at temp
    // before the first call.
    EnvOverride tmpdir(wxT("TMPDIR"), temp.Path().wc_str());

    wxString first = MakeTempFileName(wxT("html"));
    wxString second = MakeTempFileName(wxT("html"));
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    // Only the first three letters of the prefix are used: html gives htm, then one to four
    // upper-case hex digits, as in htm1A2F.tmp.
    wxRegEx name(wxT("^htm[0-9A-F]{1,4}\\.tmp$"));
    EXPECT_TRUE(name.Matches(wxFileName(first).GetFullName())) << first;
    EXPECT_EQ(wxFileName(first).GetPath(), temp.Path());
    // The name is reserved by creating the file, which is why the second call cannot return it
    // again.
    EXPECT_TRUE(wxFileExists(first));
    EXPECT_EQ(wxFileName(first).GetSize(), 0u);

    // A prefix with a folder puts the file there; a short prefix is used whole.
    wxString placed = MakeTempFileName(other.Path() + wxT("\\ab"));
    // The backslash counts as a separator here too, so the folder is other and the prefix is just
    // ab.
    EXPECT_EQ(wxFileName(placed).GetPath(), other.Path());
    EXPECT_TRUE(wxFileName(placed).GetFullName().StartsWith(wxT("ab")));

    // A folder that does not exist gives an empty name; there is no falling back to the temporary
    // folder.
    EXPECT_EQ(MakeTempFileName(other.Path() + wxT("/no such folder/img")), wxString());
}

TEST(PathSplitting, ExtensionsFollowTheLastComponent)
{
    // The two functions differ on purpose in these rows. GetFileExtension takes whatever follows
    // the last dot of the last component, while SplitFilePath reports no extension when that text
    // holds a blank, a hyphen or a quote. A dot that starts or ends the name gives none in both,
    // and neither does a dot in a folder name.
    struct Case
    {
        const char* path;
        const char* extension;      // GetFileExtension
        const char* splitExtension; // SplitFilePath
    } cases[] = {
        {"notes.old copy", "old copy", ""},    {"report.final-2", "final-2", ""},
        {"say.\"hi\"", "\"hi\"", ""},          {".profile", "", ""},
        {"archive.tar.gz", "gz", "gz"},        {"file.", "", ""},
        {"/books.d/readme", "", ""},           {"C:\\books.d\\readme", "", ""},
        {"C:\\books\\a.HTML", "HTML", "HTML"}, {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFileExtension(c.path), wxString(c.extension)) << c.path;
        wxString folder, name, extension;
        EXPECT_TRUE(SplitFilePath(c.path, &folder, &name, &extension));
        EXPECT_EQ(extension, wxString(c.splitExtension)) << c.path;
    }
    wxString folder, name, extension;
    SplitFilePath(wxT("C:\\books\\notes.old copy"), &folder, &name, &extension);
    // The folder comes back with forward slashes and without its trailing one.
    EXPECT_EQ(folder, wxT("C:/books"));
    // The refused extension is still cut from the name, so "old copy" shows up in neither the name
    // nor the extension. Joining the parts again would not give the original path.
    EXPECT_EQ(name, wxT("notes"));
    // A caller may pass null for each part it does not want.
    EXPECT_TRUE(SplitFilePath(wxT("a/b.txt"), nullptr, nullptr, nullptr));

    EXPECT_TRUE(HasFileExtension(wxT("A.HTML"), wxT("html")));
    EXPECT_FALSE(HasFileExtension(wxT("A.HTM"), wxT("html")));
    // A name that is only a dot and a word has no extension, as in the table above.
    EXPECT_FALSE(HasFileExtension(wxT(".html"), wxT("html")));
}

TEST(PathSplitting, RemoveAndEnsureExtensions)
{
    // The rows fit a search for the extension inside the filter text: htm is found in html and txt
    // in txt|xml, but html is not found in htm. Case counts, an empty filter accepts the extension
    // b-c, and a path without an extension returns false and stays as it was.
    struct RemoveCase
    {
        const char* path;
        const char* filter;
        bool removed;
        const char* result;
    } removes[] = {
        {"a.htm", "html", true, "a"},
        {"a.html", "htm", false, "a.html"},
        {"a.b-c", "", true, "a"},
        {"dir.d/file", "", false, "dir.d/file"},
        {"a.HTML", "html", false, "a.HTML"},
        {"x/a.b.txt", "txt|xml", true, "x/a.b"},
        {"noext", "txt", false, "noext"},
    };
    for (const RemoveCase& c : removes) {
        wxString path = c.path;
        EXPECT_EQ(RemoveFileExtension(path, c.filter), c.removed) << c.path << " / " << c.filter;
        EXPECT_EQ(path, wxString(c.result));
    }

    // Here case does not count, so a.HTML is left alone. A different extension is replaced rather
    // than added to (a.htm becomes a.html), an empty path stays empty, and the dot in the folder
    // d.x is not taken for an extension.
    struct EnsureCase
    {
        const char* path;
        const char* result;
    } ensures[] = {
        {"a.HTML", "a.HTML"}, {"a.htm", "a.html"}, {"a", "a.html"}, {"", ""}, {"d.x/a", "d.x/a.html"}};
    for (const EnsureCase& c : ensures) {
        wxString path = c.path;
        EnsureFileExtension(path, wxT("html"));
        EXPECT_EQ(path, wxString(c.result)) << c.path;
    }
}

TEST(PathSplitting, SeparatorsVolumesAndWildcards)
{
    // One call takes off one separator at most, so a// becomes a/ and not a. The result is true
    // even when there was nothing to remove.
    for (auto [before, after] : {std::pair<const char*, const char*>{"a/", "a"},
                                 {"a\\", "a"},
                                 {"a//", "a/"},
                                 {"a", "a"},
                                 {"", ""}}) {
        wxString path = before;
        EXPECT_TRUE(RemoveTrailingSeparator(path));
        EXPECT_EQ(path, wxString(after));
    }
    // Local paths carry no volume on this system.
    wxString volume = wxT("unset");
    EXPECT_FALSE(GetPathVolume(wxT("/home/a.txt"), volume));
    // The output is cleared although the call returned false, so the old value "unset" does not
    // survive.
    EXPECT_EQ(volume, wxString());
    wxString rest;
    // Unlike GetPathVolume, this succeeds without a volume and hands back the whole path as the
    // rest.
    EXPECT_TRUE(SplitPathVolume(wxT("/home/a.txt"), &rest, &volume));
    EXPECT_EQ(rest, wxT("/home/a.txt"));
    EXPECT_EQ(volume, wxString());

    EXPECT_TRUE(HasWildcards(wxT("*.txt")));
    EXPECT_TRUE(HasWildcards(wxT("a?")));
    // Only * and ? are looked for; brackets are ordinary characters in a file name.
    EXPECT_FALSE(HasWildcards(wxT("a[1].txt")));
}

TEST(PathJoining, AppendPathComponent)
{
    // A backslash passed as the separator is written as /, but backslashes already in the folder
    // or the name are kept. No separator is added when either side is empty, when the folder ends
    // in one of either kind, or when the name begins with the one asked for: /a and /b give /a/b.
    // Another separator, such as |, is used as it is.
    struct Case
    {
        const char* folder;
        const char* name;
        const char* separator;
        const char* result;
    } cases[] = {
        {"/a", "b", "\\", "/a/b"}, {"/a/", "\\b", "\\", "/a/\\b"},
        {"", "b", "\\", "b"},      {"/a", "", "\\", "/a"},
        {"", "", "\\", ""},        {"/a\\", "b", "\\", "/a\\b"},
        {"/a", "/b", "/", "/a/b"}, {"a", "b", "|", "a|b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppendPathComponent(c.folder, c.name, c.separator), wxString(c.result))
            << c.folder << " + " << c.name;
}

TEST(PathJoining, AbsoluteAndRelative)
{
    // One leading slash or backslash is enough, and so is a letter with a colon, even without a
    // slash after it (C:x). A digit before the colon does not count, and ~ is not expanded.
    struct AbsoluteCase
    {
        const char* path;
        bool absolute;
    } absolutes[] = {{"/x", true}, {"\\x", true},  {"C:x", true},  {"d:/x", true}, {"x/y", false},
                     {"", false},  {"1:x", false}, {"~/x", false}, {"./x", false}};
    for (const AbsoluteCase& c : absolutes)
        EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;

    // A slash is put between the two without looking at the end of the base, so /base/ and x\y
    // give two slashes in a row.
    EXPECT_EQ(MakeAbsolutePath(wxT("x\\y"), wxT("/base/")), wxT("/base//x/y"));
    EXPECT_EQ(MakeAbsolutePath(wxT("x/y"), wxT("/base")), wxT("/base/x/y"));
    EXPECT_EQ(MakeAbsolutePath(wxT("D:/x"), wxT("/base")), wxT("D:/x"));
    // An absolute path ignores the base, but its backslashes are still turned into forward
    // slashes.
    EXPECT_EQ(MakeAbsolutePath(wxT("\\srv\\x"), wxT("/base")), wxT("/srv/x"));
    // An empty path stays empty instead of turning into the base folder.
    EXPECT_EQ(MakeAbsolutePath(wxEmptyString, wxT("/base")), wxString());

    wxString relative = wxT("unchanged");
    EXPECT_TRUE(MakeRelativePath(wxT("/books/novel/a.txt"), wxT("/books"), relative));
    EXPECT_EQ(relative, wxT("novel/a.txt"));
    EXPECT_TRUE(MakeRelativePath(wxT("\\books\\novel\\a.txt"), wxT("\\books"), relative));
    EXPECT_EQ(relative, wxT("novel/a.txt"));
    // A path outside the base is no failure: the result climbs with ../ to reach it.
    EXPECT_TRUE(MakeRelativePath(wxT("/books/a.txt"), wxT("/books/novel"), relative));
    EXPECT_EQ(relative, wxT("../a.txt"));
    // The value is set again so that the check after the failing call can show that the output is
    // left untouched.
    relative = wxT("unchanged");
    EXPECT_FALSE(MakeRelativePath(wxEmptyString, wxT("/books"), relative));
    EXPECT_EQ(relative, wxT("unchanged"));
}

TEST(PathJoining, MakePathRelativeToFolder)
{
    // Unlike MakeRelativePath, this does not climb with ../: a path that is not below the base
    // comes back whole, apart from its backslashes, so rel\a.txt becomes rel/a.txt. Either kind of
    // separator matches, and a slash at the end of the base makes no difference.
    struct Case
    {
        const char* path;
        const char* base;
        const char* result;
    } cases[] = {
        {"/Books/a.txt", "/Books", "a.txt"},
        {"\\Books\\sub\\a.txt", "/Books/", "sub/a.txt"},
        {"/Books", "/Books", "/Books"},             // the base must be shorter
        {"/Books2/a", "/Books", "/Books2/a"},       // a whole component, not a prefix of one
        {"/books/a.txt", "/Books", "/books/a.txt"}, // file names differ by case here
        {"rel\\a.txt", "/Books", "rel/a.txt"},
        {"/a.txt", "", "/a.txt"},
        {"", "/Books", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakePathRelativeToFolder(c.path, c.base), wxString(c.result)) << c.path << " in " << c.base;
}

TEST(PathJoining, RelocatePath)
{
    TempDir root;
    wxMkdir(root.File(wxT("new")));
    wxMkdir(root.File(wxT("new/sub")));
    WriteFileText(root.File(wxT("new/sub/a.txt")), "a");

    wxString moved;
    // The old root is cut off and the rest put below the new one: /old/place\sub\a.txt becomes
    // sub/a.txt under new. The call succeeds because that file exists there; the old place is not
    // on the disk.
    EXPECT_TRUE(
        RelocatePath(wxT("/old/place\\sub\\a.txt"), moved, root.File(wxT("new")), wxT("/old/place"), true));
    EXPECT_EQ(moved, root.File(wxT("new/sub/a.txt")));
    // With false as the last argument the folder sub is accepted, and the old root may end in a
    // slash.
    EXPECT_TRUE(RelocatePath(wxT("/old/place/sub"), moved, root.File(wxT("new")), wxT("/old/place/"), false));
    // The same folder is refused when the last argument asks for a file.
    EXPECT_FALSE(RelocatePath(wxT("/old/place/sub"), moved, root.File(wxT("new")), wxT("/old/place"), true));
    EXPECT_FALSE(
        RelocatePath(wxT("/old/place/sub/b.txt"), moved, root.File(wxT("new")), wxT("/old/place"), true));

    // Arguments that are turned down before or apart from the question whether the file was moved.
    // In the third row sub/a.txt does exist under the new root, so only the relative form of the
    // path can be the reason.
    struct Refused
    {
        const char* path;
        const char* oldRoot;
    } refused[] = {
        {"/old/place/sub/a.txt", "/"},           // one character never matches
        {"/old/placed/sub/a.txt", "/old/place"}, // not below it
        {"old/place/sub/a.txt", "old/place"},    // not absolute
        {"", "/old"},
        {"/old/place/sub/a.txt", ""},
    };
    for (const Refused& c : refused)
        EXPECT_FALSE(RelocatePath(c.path, moved, root.File(wxT("new")), c.oldRoot, true)) << c.path;
    // An empty new root is refused as well, even with a path and an old root that match.
    EXPECT_FALSE(RelocatePath(wxT("/old/place/sub/a.txt"), moved, wxEmptyString, wxT("/old/place"), true));
}

TEST(SafeNames, MakeSafeFilename)
{
    // Quotes, commas and slashes vanish, while other special characters and blanks become one
    // underscore each: the colon, blank and bracket after "Chapter 1" give three. Accented letters
    // fall back to plain ones (é to e, ß to ss, Æ to AE). The flags keep blanks, dots and
    // non-ASCII letters in turn, but a name made only of dots becomes underscores even when dots
    // are kept, since . and .. stand for folders.
    struct Case
    {
        const char* name; // UTF-8
        bool spaces, dots, nonAscii;
        const char* result;
    } cases[] = {
        {"Chapter 1: (Notes) caf\xC3\xA9.txt", false, false, false, "Chapter_1___Notes__cafe_txt"},
        {"a.b c", true, false, false, "a_b c"},
        {"a.b c", false, true, false, "a.b_c"},
        {"\"',\\/", false, false, false, ""},
        {"it's \"mine\", ok", true, false, false, "its mine ok"},
        {"()*?%$!{}[]+~#:;@<>|&^`", false, false, false, "_______________________"},
        {"A-z_0=9", false, false, false, "A-z_0=9"},
        {"Stra\xC3\x9F"
         "e \xC3\x86on",
         false, false, false, "Strasse_AEon"},
        {"\xE2\x82\xAC"
         "5 \xCE\xA9",
         false, false, false, "_5__"},
        // Control and invisible format characters go in every mode.
        {"bell\x7F \xC2\x80", false, false, false, "bell___"},
        {"a\xE2\x80\xAE" "b\xE2\x80\x8D" "c\xEF\xBB\xBF", false, false, true, "a_b_c_"},
        {"caf\xC3\xA9 \xE2\x82\xAC", false, false, true, "caf\xC3\xA9_\xE2\x82\xAC"},
        {"tab\there\nnew", false, false, false, "tab_here_new"},
        {"..", false, true, false, "__"},
        {".", false, true, false, "_"},
        {"../../etc", false, true, false, "....etc"},
        {".hidden", false, true, false, ".hidden"},
    };
    // The name is decoded before the call, so the euro sign, three bytes in UTF-8, counts as one
    // character and gives one underscore.
    for (const Case& c : cases)
        EXPECT_EQ(MakeSafeFilename(wxString::FromUTF8(c.name), c.spaces, c.dots, c.nonAscii),
                  wxString::FromUTF8(c.result))
            << c.name;
}

TEST(SafeNames, ForbiddenCharacters)
{
    wxString forbidden = GetForbiddenFilenameChars();
    // Nine printable characters and the 31 control codes from 1 to 31 make 40.
    ASSERT_EQ(forbidden.length(), 40u);
    EXPECT_EQ(forbidden.Left(9), wxT("*?\\/:\"<>|"));
    // Code 1 sits at index 9, right after the printable ones, and code 31 at index 39, the last.
    for (int code = 1; code <= 31; ++code)
        EXPECT_EQ(forbidden[8 + code].GetValue(), static_cast<unsigned>(code));

    EXPECT_TRUE(HasForbiddenFilenameChars(wxT("a\tb")));
    EXPECT_TRUE(HasForbiddenFilenameChars(wxT("what?")));
    // This list is narrower than the set of characters MakeSafeFilename replaces: # is allowed
    // here but becomes an underscore there.
    EXPECT_FALSE(HasForbiddenFilenameChars(wxT("#1 hit")));
    EXPECT_FALSE(HasForbiddenFilenameChars(wxEmptyString));
}

namespace {

// A small tree with the names that trip path code up: spaces, several dots,
// a leading dot (hidden, like the name of three dots).
void MakeSampleTree(const wxString& root)
{
    // The root must exist already, and each parent is made before its child, because wxMkdir
    // creates a single level.
    wxMkdir(root + wxT("/sub dir"));
    wxMkdir(root + wxT("/sub dir/deeper.d"));
    wxMkdir(root + wxT("/.hidden dir"));
    WriteFileText(root + wxT("/a file.txt"), "a");
    WriteFileText(root + wxT("/archive.tar.gz"), "gz");
    WriteFileText(root + wxT("/..."), "dots");
    WriteFileText(root + wxT("/.hidden"), "h");
    WriteFileText(root + wxT("/sub dir/b.txt"), "b");
    WriteFileText(root + wxT("/sub dir/deeper.d/c..txt"), "c");
    WriteFileText(root + wxT("/.hidden dir/d.txt"), "d");
}

// Every file below the folder as "relative path=content", sorted.
std::vector<std::string> TreeContents(const wxString& root)
{
    std::vector<std::string> lines;
    wxArrayString files;
    // Without wxDIR_HIDDEN the names with a leading dot would be left out, and a copy that lost
    // them would look complete. Only files are collected, so an empty folder leaves no trace in
    // the result.
    wxDir::GetAllFiles(root, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    // Taking off the root and one separator makes trees in different places comparable: /t/x/sub
    // dir/b.txt below /t/x gives sub dir/b.txt. The root must therefore come without a slash at
    // its end.
    for (const wxString& file : files)
        lines.push_back(std::string(file.Mid(root.length() + 1).utf8_str()) + "=" + ReadFileText(file));
    // Folders are read in no fixed order, so the lines are sorted before being compared.
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

TEST(FolderTests, ExistenceAndWritability)
{
    TempDir root;
    WriteFileText(root.File(wxT("file.txt")), "x");
    EXPECT_TRUE(FolderExists(root.Path()));
    EXPECT_TRUE(FolderExists(root.Path() + wxT("/")));
    // An existing file is not enough; the path has to lead to a folder.
    EXPECT_FALSE(FolderExists(root.File(wxT("file.txt"))));
    EXPECT_FALSE(FolderExists(wxEmptyString));
    EXPECT_TRUE(FolderOrDriveExists(root.Path()));
    EXPECT_TRUE(FolderOrDriveExists(wxT("/")));
    EXPECT_FALSE(FolderOrDriveExists(root.File(wxT("missing"))));

    EXPECT_TRUE(IsWritableFolder(root.Path()));
    EXPECT_FALSE(IsReadOnlyFolder(root.Path()));
    EXPECT_FALSE(IsWritableFolder(root.File(wxT("missing"))));
    // A folder that does not exist is neither writable nor read-only, so one answer is not simply
    // the opposite of the other.
    EXPECT_FALSE(IsReadOnlyFolder(root.File(wxT("missing"))));
    EXPECT_FALSE(IsReadOnlyFile(root.File(wxT("file.txt"))));
    EXPECT_FALSE(IsReadOnlyFile(root.File(wxT("missing"))));
    // A folder is not reported as a read-only file either.
    EXPECT_FALSE(IsReadOnlyFile(root.Path()));

    // The probe never touches a file of the user's, whatever its name.
    WriteFileText(root.File(wxT("test.txt")), "the user's");
    EXPECT_TRUE(CanWriteToFolder(root.Path()));
    EXPECT_EQ(ReadFileText(root.File(wxT("test.txt"))), "the user's");
    // The probe also leaves nothing of its own behind: only the two files written above are
    // listed.
    EXPECT_THAT(FolderEntries(root.Path()), ElementsAre(wxT("file.txt"), wxT("test.txt")));
    EXPECT_FALSE(CanWriteToFolder(root.File(wxT("missing"))));
}

TEST(FolderTests, ReadOnlyFolderAndFile)
{
    TempDir root;
    wxMkdir(root.File(wxT("locked")));
    LockedFolder locked(root.File(wxT("locked")));
    // Permission bits do not hold root back, so without another way to lock the folder the checks
    // below would fail for no fault of the functions.
    if (!locked.Available())
        GTEST_SKIP() << "no way to make a folder read-only for root";
    // The file has to be written before the lock, which would keep it out.
    WriteFileText(locked.Path() + wxT("/f.txt"), "f");
    ASSERT_TRUE(locked.Lock(true));
    EXPECT_TRUE(IsReadOnlyFolder(locked.Path()));
    EXPECT_FALSE(IsWritableFolder(locked.Path()));
    EXPECT_FALSE(CanWriteToFolder(locked.Path()));
    EXPECT_TRUE(IsReadOnlyFile(locked.Path() + wxT("/f.txt")));
    // The failed write probe left no file in the locked folder.
    EXPECT_THAT(FolderEntries(locked.Path()), ElementsAre(wxT("f.txt")));
}

TEST(FolderTests, FileExistsInTreeAndSubfolderNames)
{
    TempDir root;
    MakeSampleTree(root.Path());
    EXPECT_TRUE(FileExistsInTree(root.Path(), wxT("c..txt")));
    EXPECT_TRUE(FileExistsInTree(root.Path(), wxT("d.txt"))); // inside a hidden folder
    EXPECT_TRUE(FileExistsInTree(root.Path(), wxT(".hidden")));
    // The comparison takes case into account, so the same name in capitals is not found.
    EXPECT_FALSE(FileExistsInTree(root.Path(), wxT("C..TXT")));
    EXPECT_FALSE(FileExistsInTree(root.Path(), wxT("deeper.d"))); // a folder, not a file
    // Only bare names are compared, so a name with a folder in front finds nothing even though
    // that file exists.
    EXPECT_FALSE(FileExistsInTree(root.Path(), wxT("sub dir/b.txt")));
    EXPECT_FALSE(FileExistsInTree(root.File(wxT("missing")), wxT("b.txt")));

    // A link back up the tree does not make the search endless.
    ASSERT_EQ(::symlink(root.Path().fn_str(), root.File(wxT("sub dir/loop")).fn_str()), 0);
    // A name that is nowhere in the tree forces the search through all of it, the link included; a
    // hit could end it early.
    EXPECT_FALSE(FileExistsInTree(root.Path(), wxT("nowhere")));

    wxArrayString names;
    // An entry put in beforehand shows that names are added to the array and that it is not
    // cleared.
    names.Add(wxT("kept"));
    EXPECT_TRUE(GetSubfolderNames(root.Path(), names));
    names.Sort();
    // Only direct, visible subfolders are named: deeper.d lies one level down and .hidden dir is
    // left out.
    EXPECT_THAT(names, ElementsAre(wxT("kept"), wxT("sub dir")));
    wxArrayString matching;
    // The mask is matched against the subfolder's name, here deeper.d.
    EXPECT_TRUE(GetSubfolderNames(root.File(wxT("sub dir")), matching, wxT("*.d")));
    EXPECT_THAT(matching, ElementsAre(wxT("deeper.d")));
    EXPECT_FALSE(GetSubfolderNames(root.File(wxT("missing")), matching));
}

TEST(FolderTests, ListFilesInTreeWithOrWithoutHiddenFiles)
{
    TempDir root;
    MakeSampleTree(root.Path());
    // A link back up the tree is followed once, not for ever.
    ASSERT_EQ(::symlink(root.Path().fn_str(), root.File(wxT("sub dir/loop")).fn_str()), 0);
    // Lists the tree and cuts the root off each path, so the expected names do not depend on where
    // the temporary folder is.
    const auto relative = [&](bool hidden) {
        wxArrayString files;
        EXPECT_TRUE(ListFilesInTree(root.Path(), files, hidden));
        for (wxString& file : files)
            file = file.Mid(root.Path().length() + 1);
        files.Sort();
        return files;
    };
    // Asking for hidden files also opens hidden folders, which brings in d.txt. The name of three
    // dots counts as hidden because it starts with a dot. No path leads through sub dir/loop, so
    // each file is listed once.
    EXPECT_THAT(relative(true), ElementsAre(wxT("..."), wxT(".hidden"), wxT(".hidden dir/d.txt"), wxT("a file.txt"),
                                            wxT("archive.tar.gz"), wxT("sub dir/b.txt"),
                                            wxT("sub dir/deeper.d/c..txt")));
    // Without hidden files, d.txt is gone too, although its own name has no leading dot: its
    // folder is hidden.
    EXPECT_THAT(relative(false), ElementsAre(wxT("a file.txt"), wxT("archive.tar.gz"),
                                             wxT("sub dir/b.txt"), wxT("sub dir/deeper.d/c..txt")));
    wxArrayString none;
    EXPECT_FALSE(ListFilesInTree(root.File(wxT("missing")), none, true));
    EXPECT_TRUE(none.empty());
}

TEST(FolderOperations, CreateDirectories)
{
    TempDir root;
    // Both kinds of separator are accepted, and the three levels a, b c and d.e are made in one
    // call.
    wxString deep = root.File(wxT("a\\b c/d.e"));
    EXPECT_TRUE(CreateDirectories(deep));
    EXPECT_TRUE(wxDirExists(root.File(wxT("a/b c/d.e"))));
    // A folder that is already there counts as success, so callers need not check first.
    EXPECT_TRUE(CreateDirectories(deep));
    // The .. is resolved against b c, so x is made directly below a.
    EXPECT_TRUE(CreateDirectories(root.File(wxT("a/b c/../x/"))));
    EXPECT_TRUE(wxDirExists(root.File(wxT("a/x"))));

    LogCapture log;
    EXPECT_FALSE(CreateDirectories(wxEmptyString));
    WriteFileText(root.File(wxT("file")), "x");
    // A file stands where a folder is needed, so nothing can be created below it.
    EXPECT_FALSE(CreateDirectories(root.File(wxT("file/sub"))));
    // The first component of a relative path is never created.
    EXPECT_FALSE(CreateDirectories(wxT("quobe-no-such-folder/x")));
    EXPECT_FALSE(wxDirExists(wxT("quobe-no-such-folder")));
}

TEST(FolderOperations, CopyFolderCopiesTheTree)
{
    TempDir source;
    TempDir target;
    MakeSampleTree(source.Path());
    wxString destination = target.File(wxT("copy"));
    // The default flags leave hidden entries out: the files ..., .hidden and .hidden dir/d.txt are
    // not in the copy, and the destination folder is created by the call.
    ASSERT_TRUE(CopyFolder(source.Path(), destination));
    EXPECT_THAT(TreeContents(destination), ElementsAre("a file.txt=a", "archive.tar.gz=gz", "sub dir/b.txt=b",
                                                       "sub dir/deeper.d/c..txt=c"));

    wxString withHidden = target.File(wxT("hidden"));
    ASSERT_TRUE(
        CopyFolder(source.Path(), withHidden, false, wxT("*"), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN));
    // With wxDIR_HIDDEN the copy is complete, so the two listings are equal.
    EXPECT_EQ(TreeContents(withHidden), TreeContents(source.Path()));

    wxString flat = target.File(wxT("flat"));
    // Without wxDIR_DIRS the subfolders are not entered. That is why b.txt and c..txt are left out
    // although they match *.txt.
    ASSERT_TRUE(CopyFolder(source.Path(), flat, false, wxT("*.txt"), wxDIR_FILES));
    EXPECT_THAT(TreeContents(flat), ElementsAre("a file.txt=a"));

    // A missing source copies nothing and is no failure.
    EXPECT_TRUE(CopyFolder(source.File(wxT("missing")), target.File(wxT("none"))));
    // The listing is empty whether or not the destination folder was created.
    EXPECT_THAT(TreeContents(target.File(wxT("none"))), IsEmpty());
}

TEST(FolderOperations, CopyFolderSkipsExistingAndReportsFailures)
{
    TempDir source;
    TempDir target;
    MakeSampleTree(source.Path());
    wxMkdir(target.File(wxT("sub dir")));
    // The same relative path holds "b" in the source, so the content tells afterwards which of the
    // two files survived.
    WriteFileText(target.File(wxT("sub dir/b.txt")), "mine");
    // With true as the third argument a file already at the destination is kept, while the rest of
    // the tree is still copied around it.
    ASSERT_TRUE(CopyFolder(source.Path(), target.Path(), true));
    EXPECT_EQ(ReadFileText(target.File(wxT("sub dir/b.txt"))), "mine");
    EXPECT_EQ(ReadFileText(target.File(wxT("a file.txt"))), "a");

    // A file that cannot be copied (a link to nothing) fails the whole copy,
    // but the folders after it are still copied.
    ASSERT_EQ(::symlink("/nonexistent/quobe", source.File(wxT("sub dir/broken")).fn_str()), 0);
    wxMkdir(source.File(wxT("z later")));
    WriteFileText(source.File(wxT("z later/z.txt")), "z");
    LogCapture log;
    EXPECT_FALSE(CopyFolder(source.Path(), target.File(wxT("again"))));
    EXPECT_TRUE(log.Contains(wxT("Failed to copy the file")));
    // The false result covers the copy as a whole; files that could be copied are at the
    // destination all the same.
    EXPECT_EQ(ReadFileText(target.File(wxT("again/z later/z.txt"))), "z");
}

TEST(FolderOperations, CopyingAFolderIntoItselfIsRefused)
{
    TempDir root;
    MakeSampleTree(root.Path());
    // Taken before the refused calls, so the comparison further down can show that none of them
    // changed the source.
    std::vector<std::string> before = TreeContents(root.Path());
    LogCapture log;
    // A copy into its own subfolder would keep finding the files it had just written.
    EXPECT_FALSE(CopyFolder(root.Path(), root.File(wxT("sub dir/inside"))));
    // The slash at the end does not hide that source and destination are the same folder.
    EXPECT_FALSE(CopyFolder(root.Path(), root.Path() + wxT("/")));
    // The source is really the root, because .. undoes sub dir, and so the destination lies inside
    // it. This shows only once the path is resolved, not from its text.
    EXPECT_FALSE(CopyFolder(root.File(wxT("sub dir/..")), root.File(wxT("copy"))));
    wxString error;
    EXPECT_FALSE(CopyFolderTree(root.Path(), root.File(wxT("sub dir/inside")), &error));
    // The error text names the source folder.
    EXPECT_EQ(error, wxT("Could not copy ") + root.Path());
    EXPECT_EQ(TreeContents(root.Path()), before);
    EXPECT_FALSE(wxDirExists(root.File(wxT("sub dir/inside"))));

    // A link inside the source that leads back up the tree is not followed
    // round and round.
    TempDir target;
    ASSERT_EQ(::symlink(root.Path().fn_str(), root.File(wxT("sub dir/up")).fn_str()), 0);
    // The link makes the whole copy fail, yet the ordinary files around it arrive.
    EXPECT_FALSE(CopyFolder(root.Path(), target.File(wxT("copy"))));
    EXPECT_EQ(ReadFileText(target.File(wxT("copy/sub dir/b.txt"))), "b");
    // Nothing from below the link is copied, so the tree does not repeat itself under up.
    EXPECT_FALSE(wxDirExists(target.File(wxT("copy/sub dir/up/sub dir"))));
}

TEST(FolderOperations, CopyFolderTreeStopsAtTheFirstFailure)
{
    TempDir source;
    TempDir target;
    MakeSampleTree(source.Path());
    wxString error;
    ASSERT_TRUE(CopyFolderTree(source.Path(), target.File(wxT("copy")), &error));
    EXPECT_THAT(
        TreeContents(target.File(wxT("copy"))),
        ElementsAre("a file.txt=a", "archive.tar.gz=gz", "sub dir/b.txt=b", "sub dir/deeper.d/c..txt=c"));
    // On success the error text is empty.
    EXPECT_EQ(error, wxString());
    // The second run meets the files of the first and replaces them; the error argument can be
    // left out.
    ASSERT_TRUE(CopyFolderTree(source.Path(), target.File(wxT("copy")))); // overwrites, no error text wanted

    // A source that does not exist is a failure here, whereas CopyFolder accepts it and returns
    // true.
    EXPECT_FALSE(CopyFolderTree(source.File(wxT("missing")), target.File(wxT("x")), &error));
    EXPECT_EQ(error, wxT("Could not open folder ") + source.File(wxT("missing")));

    LogCapture log;
    // Only the last folder of the destination is created, so its parents have to exist: no and
    // no/such do not.
    EXPECT_FALSE(CopyFolderTree(source.Path(), target.File(wxT("no/such/parent")), &error));
    EXPECT_EQ(error, wxT("Could not create folder ") + target.File(wxT("no/such/parent")));

    ASSERT_EQ(::symlink("/nonexistent/quobe", source.File(wxT("broken")).fn_str()), 0);
    EXPECT_FALSE(CopyFolderTree(source.Path(), target.File(wxT("second")), &error));
    // The text gives the full path of the file that failed, not of the folder that was being
    // copied.
    EXPECT_EQ(error, wxT("Could not copy ") + source.File(wxT("broken")));
}

TEST(FolderOperations, CopyFilesRelativeStaysInsideTheDestination)
{
    TempDir source;
    TempDir target;
    MakeSampleTree(source.Path());
    wxArrayString files;
    files.Add(source.File(wxT("a file.txt")));
    // Backslashes below the base are read as separators, so this file lands in sub dir/deeper.d
    // and not under a name containing backslashes.
    files.Add(source.File(wxT("sub dir\\deeper.d\\c..txt")));
    // The .. is resolved before the relative path is taken, so the archive lands at the top of the
    // destination.
    files.Add(source.File(wxT("sub dir/../archive.tar.gz")));
    wxString destination = target.File(wxT("out"));
    ASSERT_TRUE(CopyFilesRelative(source.Path(), files, destination));
    EXPECT_THAT(TreeContents(destination),
                ElementsAre("a file.txt=a", "archive.tar.gz=gz", "sub dir/deeper.d/c..txt=c"));

    // A file outside the base folder would land outside the destination.
    TempDir outside;
    WriteFileText(outside.File(wxT("x.txt")), "x");
    wxArrayString escaping;
    escaping.Add(outside.File(wxT("x.txt")));
    // This path begins with the text of the base folder and still leads out of it, so comparing
    // the beginnings of the two would not be enough.
    escaping.Add(source.File(wxT("../") + wxFileName(outside.Path()).GetFullName() + wxT("/x.txt")));
    LogCapture log;
    // Each path goes in a call of its own; in one list, a single refusal would cover for the other
    // being accepted.
    for (const wxString& file : escaping) {
        wxArrayString one;
        one.Add(file);
        EXPECT_FALSE(CopyFilesRelative(source.Path(), one, destination)) << file;
    }
    // Only out lies beside the destination's own level, so no file was written next to it through
    // a ../ path.
    EXPECT_THAT(FolderEntries(target.Path()), ElementsAre(wxT("out")));
    EXPECT_THAT(FolderEntries(outside.Path()), ElementsAre(wxT("x.txt")));

    wxArrayString missing;
    missing.Add(source.File(wxT("missing.txt")));
    // A file inside the base that does not exist makes the call fail too.
    EXPECT_FALSE(CopyFilesRelative(source.Path(), missing, destination));
}

TEST(FolderOperations, DeleteDirectoryTree)
{
    TempDir root;
    // Two trees show the two outcomes: this one has hidden entries and survives in part, while
    // plain has none and goes completely.
    wxString tree = root.File(wxT("tree"));
    wxMkdir(tree);
    MakeSampleTree(tree);
    wxString plain = root.File(wxT("plain"));
    wxMkdir(plain);
    // The dot in the folder name and the dots at the end of x... must not change how an entry is
    // treated.
    wxMkdir(plain + wxT("/sub.d"));
    WriteFileText(plain + wxT("/sub.d/x y"), "x");
    WriteFileText(plain + wxT("/x..."), "x");

    // A link inside the tree goes, the folder it leads to stays whole.
    TempDir outside;
    WriteFileText(outside.File(wxT("keep.txt")), "keep");
    ASSERT_EQ(::symlink(outside.Path().fn_str(), (plain + wxT("/link")).fn_str()), 0);

    EXPECT_TRUE(DeleteDirectoryTree(plain));
    EXPECT_FALSE(wxDirExists(plain));
    EXPECT_EQ(ReadFileText(outside.File(wxT("keep.txt"))), "keep");

    // Hidden entries are left, and so is the folder holding them.
    LogCapture log;
    // True does not mean that the folder is gone: the visible entries were deleted and the hidden
    // ones kept it in place.
    EXPECT_TRUE(DeleteDirectoryTree(tree));
    EXPECT_THAT(FolderEntries(tree), ElementsAre(wxT("..."), wxT(".hidden"), wxT(".hidden dir")));

    EXPECT_FALSE(DeleteDirectoryTree(root.File(wxT("missing"))));

    wxString link = root.File(wxT("top link"));
    ASSERT_EQ(::symlink(outside.Path().fn_str(), link.fn_str()), 0);
    // Given the link itself, the call still leaves the contents of the folder behind it alone.
    EXPECT_TRUE(DeleteDirectoryTree(link));
    EXPECT_EQ(ReadFileText(outside.File(wxT("keep.txt"))), "keep");
}

TEST(SpecialFolders, TempFolderFollowsTheEnvironment)
{
    // All three variables are set at first, so each step below can take one away and show which
    // comes next: TMPDIR, TMP, TEMP, then /tmp.
    EnvOverride tmpdir(wxT("TMPDIR"), wxT("/from/tmpdir/"));
    EnvOverride tmp(wxT("TMP"), wxT("/from/tmp"));
    EnvOverride temp(wxT("TEMP"), wxT("/from/temp"));
    // The slash at the end of the variable's value is dropped.
    EXPECT_EQ(GetTempFolder(), wxT("/from/tmpdir"));
    {
        // An empty value is passed over just like a variable that is not set.
        EnvOverride empty(wxT("TMPDIR"), wxT(""));
        EXPECT_EQ(GetTempFolder(), wxT("/from/tmp"));
        EnvOverride unset(wxT("TMP"), nullptr);
        EXPECT_EQ(GetTempFolder(), wxT("/from/temp"));
        EnvOverride none(wxT("TEMP"), nullptr);
        EXPECT_EQ(GetTempFolder(), wxT("/tmp"));
    }
}

TEST(SpecialFolders, DocumentsFolderFallBacks)
{
    TempDir profile;
    TempDir home;
    // A folder named by the toolkit comes first and is returned as given.
    EXPECT_EQ(quobe::detail::DocumentsFolderFrom(wxT("/toolkit/docs")), wxT("/toolkit/docs"));
    {
        EnvOverride user(wxT("USERPROFILE"), profile.Path().wc_str());
        // With USERPROFILE set, the profile folder itself is the last resort. The folders are
        // added in rising order of preference, so each new one takes over from the one before:
        // first My Documents, then Documents.
        EXPECT_EQ(quobe::detail::DocumentsFolderFrom(wxEmptyString), profile.Path());
        wxMkdir(profile.File(wxT("My Documents")));
        EXPECT_EQ(quobe::detail::DocumentsFolderFrom(wxEmptyString), profile.File(wxT("My Documents")));
        wxMkdir(profile.File(wxT("Documents")));
        EXPECT_EQ(quobe::detail::DocumentsFolderFrom(wxEmptyString), profile.File(wxT("Documents")));
    }
    EnvOverride user(wxT("USERPROFILE"), nullptr);
    EnvOverride homeVariable(wxT("HOME"), home.Path().wc_str());
    // Without a profile the search goes to HOME, where Documents is created if there is nothing to
    // find, as the next check shows.
    EXPECT_EQ(quobe::detail::DocumentsFolderFrom(wxEmptyString), home.File(wxT("Documents")));
    EXPECT_TRUE(wxDirExists(home.File(wxT("Documents"))));
    wxMkdir(home.File(wxT("My Documents")));
    // Below HOME the preference is the other way round: My Documents wins although Documents
    // exists by now.
    EXPECT_EQ(quobe::detail::DocumentsFolderFrom(wxEmptyString), home.File(wxT("My Documents")));

    EXPECT_FALSE(GetDocumentsFolder().empty());
}

TEST(SpecialFolders, UserDataFolderIsCreatedOnRequest)
{
    TempDir home;
    EnvOverride homeVariable(wxT("HOME"), home.Path().wc_str());
    // XDG_DATA_HOME could lead the folder away from HOME, so it is unset to keep the result inside
    // the temporary home.
    EnvOverride dataHome(wxT("XDG_DATA_HOME"), nullptr);
    wxString folder = GetStandardUserDataFolder(false);
    ASSERT_TRUE(folder.StartsWith(home.Path())) << folder;
    // With false the call only names the folder; it takes the call with true below to create it.
    EXPECT_FALSE(wxDirExists(folder));
    EXPECT_EQ(GetStandardUserDataFolder(true), folder);
    EXPECT_TRUE(wxDirExists(folder));
}

TEST(SpecialFolders, FindProgramFolderAndFileInPath)
{
    TempDir bin1;
    TempDir bin2;
    TempDir current;
    // The tools are plain text files and are not run; only their names and places matter.
    WriteFileText(bin2.File(wxT("tool")), "#!");
    WriteFileText(current.File(wxT("local")), "#!");
    // The two colons at the start make empty entries, and bin1 holds no such file, so the search
    // has to get past three entries before it reaches bin2.
    EnvOverride path(wxT("PATH"), (wxT("::") + bin1.Path() + wxT(":") + bin2.Path()).wc_str());
    EnvOverride variable(wxT("QUOBE_TEST_DIR"), wxT("/named/by/variable"));

    EXPECT_EQ(FindFileInPath(wxT("tool")), bin2.File(wxT("tool")));
    EXPECT_EQ(FindFileInPath(wxT("missing")), wxString());
    EXPECT_EQ(FindFileInPath(wxEmptyString), wxString());

    // A variable that is set decides at once, even with tool on the path. Otherwise an absolute
    // program path gives its own folder, and a bare name is looked for in the current folder and
    // in PATH. The slash after the current folder is dropped, an empty current folder is passed
    // over, and a program found nowhere gives an empty result.
    struct Case
    {
        wxString program;
        wxString current;
        wxString variable;
        wxString folder;
    } cases[] = {
        {wxT("tool"), current.Path(), wxT("QUOBE_TEST_DIR"), wxT("/named/by/variable")}, // unchecked
        {wxT("/opt/quobe/quobe"), current.Path(), wxT("QUOBE_UNSET_DIR"), wxT("/opt/quobe")},
        {wxT("local"), current.Path(), wxEmptyString, current.Path()},
        {wxT("local"), current.Path() + wxT("/"), wxEmptyString, current.Path()},
        {wxT("tool"), current.Path(), wxEmptyString, bin2.Path()},
        {wxT("tool"), wxEmptyString, wxEmptyString, bin2.Path()},
        {wxT("nowhere"), current.Path(), wxEmptyString, wxEmptyString},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindProgramFolder(c.program, c.current, c.variable), c.folder)
            << c.program << " in " << c.current;
}

TEST(FileHistory, LoadRelocatedKeepsPresentAndMovedFilesInOrder)
{
    TempDir root;
    wxMkdir(root.File(wxT("new")));
    WriteFileText(root.File(wxT("present.quobe")), "p");
    WriteFileText(root.File(wxT("new/moved.quobe")), "m");

    // Built from an empty stream, the configuration starts without entries and lives in memory,
    // apart from the user's own settings.
    wxMemoryInputStream empty("", 0);
    wxFileConfig config(empty);
    config.Write(wxT("file1"), root.File(wxT("present.quobe")));
    // The old root does not hold this file, but new does, so the entry can be carried over to its
    // new place.
    config.Write(wxT("file2"), wxT("/old/root/moved.quobe"));
    config.Write(wxT("file3"), wxT("/old/root/gone.quobe"));
    config.Write(wxT("file4"), wxT(""));
    config.Write(wxT("file5"), root.File(wxT("present.quobe"))); // after the empty key: not read

    wxFileHistory history(9);
    // An entry from before the call must survive it, even though no such file is looked for.
    history.AddFileToHistory(wxT("/already/there.quobe"));
    LoadFileHistoryRelocated(history, config, root.File(wxT("new")), wxT("/old/root"));

    // Each addition goes to the top, so the last one read comes first.
    ASSERT_EQ(history.GetCount(), 3u);
    EXPECT_EQ(history.GetHistoryFile(0), root.File(wxT("new/moved.quobe")));
    EXPECT_EQ(history.GetHistoryFile(1), root.File(wxT("present.quobe")));
    EXPECT_EQ(history.GetHistoryFile(2), wxT("/already/there.quobe"));
    // The new place is also written back to the configuration, so the next load finds the file
    // directly.
    EXPECT_EQ(config.Read(wxT("file2")), root.File(wxT("new/moved.quobe")));
    // An entry that could not be found is skipped in the history but kept unchanged in the
    // configuration.
    EXPECT_EQ(config.Read(wxT("file3")), wxT("/old/root/gone.quobe"));

    // No more entries are read than the history holds.
    wxFileHistory small(1);
    LoadFileHistoryRelocated(small, config, root.File(wxT("new")), wxT("/old/root"));
    ASSERT_EQ(small.GetCount(), 1u);
    // Had file2 been read as well, it would have pushed this entry out of the single slot.
    EXPECT_EQ(small.GetHistoryFile(0), root.File(wxT("present.quobe")));

    ClearFileHistory(history);
    EXPECT_EQ(history.GetCount(), 0u);
}
