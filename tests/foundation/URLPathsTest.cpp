/*
 * Checks the helpers that turn URLs and references into file paths, from decoding escapes and
 * splitting anchors up to resolving a reference inside a folder. The first tests are pure string
 * conversions. The resolver test needs real files, so it builds temporary folders and a symbolic
 * link before asking for paths.
 */
#include "foundation/URLPaths.h"

#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <unistd.h>

using namespace quobe::test;
using testing::HasSubstr;

namespace {

TEST(URLPathsTest, DecodesEscapesAsUTF8AndKeepsMalformedOnes)
{
    EXPECT_EQ(DecodeURLEscapes("a%20b"), "a b");
    // Escapes are decoded to bytes first and read as UTF-8 together, so C3 A9 gives one character;
    // a lone FF is not valid UTF-8 and becomes U+FFFD.
    EXPECT_EQ(DecodeURLEscapes("caf%C3%A9"), wxString::FromUTF8("caf\xC3\xA9"));
    EXPECT_EQ(DecodeURLEscapes("100%"), "100%");
    EXPECT_EQ(DecodeURLEscapes("%zz%4"), "%zz%4");
    EXPECT_EQ(DecodeURLEscapes("%FF"), wxString(wxUniChar(0xFFFD)));
}

TEST(URLPathsTest, TurnsFileURLsIntoPaths)
{
    EXPECT_EQ(FileURLToPath("file:///home/a%20b/x.png"), "/home/a b/x.png");
    EXPECT_EQ(FileURLToPath("file://localhost/x.png"), "/x.png");
    // Without the file scheme the text comes back untouched, escapes included.
    EXPECT_EQ(FileURLToPath("images/x%20y.png"), "images/x%20y.png");
    EXPECT_EQ(URLToFilename("file:///C:/Books/a%20b.css"), "C:/Books/a b.css");
    EXPECT_EQ(URLToFilename("styles\\book.css"), "styles/book.css");
}

TEST(URLPathsTest, SplitsAnchorsButNotCharacterReferences)
{
    wxString file;
    wxString anchor;
    EXPECT_TRUE(SplitAnchor("chapter2.html#sec-1", file, anchor));
    EXPECT_EQ(file, "chapter2.html");
    EXPECT_EQ(anchor, "sec-1");
    EXPECT_TRUE(SplitAnchor("#top", file, anchor));
    EXPECT_EQ(file, "");
    // The # belongs to the reference &#35;, so nothing is split: file gets the whole text and the
    // earlier anchor is cleared.
    EXPECT_FALSE(SplitAnchor("a&#35;b", file, anchor));
    EXPECT_EQ(file, "a&#35;b");
    EXPECT_EQ(anchor, "");
}

TEST(URLPathsTest, RecognisesSchemesButNotDrives)
{
    for (const char* text : {"http://example.com/a.png", "FILE:///etc/passwd", "data:image/png;base64,AA",
                             "mailto:a@b", "//host/share/a.png", "javascript:alert(1)"})
        EXPECT_TRUE(HasURLScheme(text)) << text;
    // A single letter before the colon counts as a drive, not a scheme, which also covers a:b/c.
    for (const char* text : {"C:/x.png", "images/a.png", "a:b/c", "#x", ""})
        EXPECT_FALSE(HasURLScheme(text)) << text;
}

TEST(URLPathsTest, ResolvesReferencesOnlyInsideTheFolder)
{
    TempDir folder;
    wxMkdir(folder.File("images"));
    wxFFile(folder.File("images/a b.png"), "w").Write("x");
    wxString path;
    // The query and fragment are cut off and %20 is decoded before the file is looked up.
    ASSERT_TRUE(ResolveReferenceInFolder(folder.Path(), "images/a%20b.png?v=1#frag", path));
    EXPECT_EQ(path, folder.File("images/a b.png"));
    ASSERT_TRUE(ResolveReferenceInFolder(folder.Path(), "text/../images\\a b.png", path));
    EXPECT_EQ(path, folder.File("images/a b.png"));

    TempDir outside;
    // The link's own path lies inside the folder but its target does not, so escape/x.png must be
    // refused although its text contains no "..".
    ASSERT_EQ(symlink(outside.Path().fn_str(), folder.File("escape").fn_str()), 0);
    struct Refused
    {
        const char* reference;
        const char* reason;
    };
    // The %2e%2e case shows that escapes are decoded before the folder check. In
    // images/../../secret.txt the first ".." only cancels images; the second leaves the folder.
    for (const Refused& refused :
         {Refused{"../secret.txt", "outside"}, Refused{"images/../../secret.txt", "outside"},
          Refused{"%2e%2e/secret.txt", "outside"}, Refused{"/etc/passwd", "absolute"},
          Refused{"C:/Windows/win.ini", "absolute"}, Refused{"file:///etc/passwd", "not a file of the import"},
          Refused{"http://example.com/a.png", "not a file of the import"},
          Refused{"//server/share/a.png", "not a file of the import"}, Refused{"escape/x.png", "outside"},
          Refused{"", "empty"}, Refused{"a%00b", "character"}}) {
        wxString reason;
        // A refusal must leave the caller's path as it was and put its explanation in reason.
        path = "unchanged";
        EXPECT_FALSE(ResolveReferenceInFolder(folder.Path(), refused.reference, path, &reason)) << refused.reference;
        EXPECT_EQ(path, "unchanged");
        EXPECT_THAT(reason.ToStdString(), HasSubstr(refused.reason)) << refused.reference;
    }
}

TEST(URLPathsTest, QuotesAtMostTheLengthAllowed)
{
    EXPECT_EQ(QuoteOutsideText("short"), "short");
    const wxString quoted = QuoteOutsideText(wxString('x', 1000));
    // The limit includes the dots: 253 characters of text plus three make 256.
    EXPECT_EQ(quoted.length(), 256u);
    EXPECT_TRUE(quoted.EndsWith("..."));
}

} // namespace
