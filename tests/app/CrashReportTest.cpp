// The crash report between two runs: a crash keeps the report's files in the user data folder, the
// next start takes them back once, and only a confirmed report becomes a zip; only a yes mails it.
#include "app/AppCrashReport.h"

#include "support/TestSupport.h"
#include "support/ZipFiles.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <map>
#include <memory>

using quobe::test::TempDir;

namespace {

// Maps each file name to "description = content", so one comparison covers names, descriptions and
// text. The report gives names relative to its own directory, so they are joined to it before
// opening.
std::map<wxString, wxString> Files(const wxDebugReport& report)
{
    std::map<wxString, wxString> files;
    for (size_t i = 0; i < report.GetFilesCount(); ++i) {
        wxString name;
        wxString description;
        report.GetFile(i, &name, &description);
        wxFFile file(wxFileName(report.GetDirectory(), name).GetFullPath(), "rb");
        wxString text;
        file.ReadAll(&text, wxConvUTF8);
        files[name] = description + wxS(" = ") + text;
    }
    return files;
}

// Member names and their bytes read as UTF-8. Descriptions have no place here, unlike in Files.
std::map<wxString, wxString> ZipMembers(const wxString& path)
{
    std::map<wxString, wxString> members;
    for (const quobe::test::ZipMember& member : quobe::test::ReadZipMembers(path))
        members[member.name] = wxString::FromUTF8(member.bytes);
    return members;
}

// Plays the run that crashed. The local report removes its own directory when it is destroyed, so
// what the tests find later is what qbKeepCrashReport put in the data folder.
void Crash(const wxString& data)
{
    wxDebugReport report;
    ASSERT_TRUE(report.AddText(wxS("crash.xml"), wxS("<report/>"), wxS("crash context")));
    // The accented letter checks that the text survives as UTF-8. The line break in the
    // description checks the list of files, which holds one file to a line: it comes back as a
    // space.
    ASSERT_TRUE(report.AddText(wxS("log.txt"), wxS("caf\u00e9 log"), wxS("program\nlog")));
    ASSERT_TRUE(qbKeepCrashReport(report, data));
}

TEST(CrashReport, TheKeptReportComesBackOnceWithItsFilesAndDescriptions)
{
    TempDir data;
    Crash(data.Path());
    wxDebugReport first;
    ASSERT_TRUE(qbTakeKeptCrashReport(data.Path(), first));
    const std::map<wxString, wxString> expected = {{wxS("crash.xml"), wxS("crash context = <report/>")},
                                                   {wxS("log.txt"), wxS("program log = caf\u00e9 log")}};
    EXPECT_EQ(Files(first), expected);
    EXPECT_FALSE(wxDirExists(qbPendingCrashReportFolder(data.Path())));
    wxDebugReport second;
    // The first call removed the pending folder, so the second returns false and leaves the report
    // empty.
    EXPECT_FALSE(qbTakeKeptCrashReport(data.Path(), second));
    EXPECT_EQ(second.GetFilesCount(), 0u);
}

TEST(CrashReport, AListNamingFilesElsewhereTakesNoneOfThem)
{
    TempDir data;
    TempDir outside;
    ASSERT_TRUE(quobe::test::WriteBytes(outside.File(wxS("secret.txt")), {'s'}));
    Crash(data.Path());
    const wxString folder = qbPendingCrashReportFolder(data.Path());
    // Opening with "wb" replaces the list that Crash wrote, while the kept files beside it stay.
    wxFFile list(wxFileName(folder, wxS("files.txt")).GetFullPath(), "wb");
    // Each line is a name, a tab and a description. The lines try a full path, a path through the
    // parent folder, the parent itself, an empty line and an empty name. Only the last is a plain
    // name of a kept file. crash.xml is no longer listed, so it is not taken either.
    list.Write(outside.File(wxS("secret.txt")) + wxS("\tstolen\n../secret.txt\tstolen\n..\tup\n\n\t\nlog.txt\tkept\n"));
    // Closed here because buffered text might otherwise not be on disk when the list is read.
    list.Close();
    wxDebugReport report;
    ASSERT_TRUE(qbTakeKeptCrashReport(data.Path(), report));
    const std::map<wxString, wxString> expected = {{wxS("log.txt"), wxS("kept = caf\u00e9 log")}};
    EXPECT_EQ(Files(report), expected);
    EXPECT_TRUE(wxFileName::FileExists(outside.File(wxS("secret.txt"))));
}

TEST(CrashReport, NothingIsPackedOrSentWithoutTheUsersYes)
{
    // The two answers are separate: the preview decides whether a zip is made, and the second
    // question whether it is mailed. The middle row keeps a zip that is never sent.
    const struct
    {
        const char* what;
        bool confirmed;
        bool sendNow;
        bool zipped;
        int sent;
    } rows[] = {
        {"cancelled", false, false, false, 0},
        {"confirmed, not mailed", true, false, true, 0},
        {"confirmed and mailed", true, true, true, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir data;
        Crash(data.Path());
        int sent = 0;
        wxString sentZip;
        qbCrashReportActions actions;
        // The preview already sees both files, before anything is packed.
        actions.preview = [&row](wxDebugReport& report) {
            EXPECT_EQ(report.GetFilesCount(), 2u);
            return row.confirmed;
        };
        actions.askToSend = [&row](const wxString&) { return row.sendNow; };
        actions.send = [&](const wxString& zip) {
            ++sent;
            sentZip = zip;
            return true;
        };
        // The result is the path of the zip, or an empty string when the user declined.
        const wxString zip = qbOfferKeptCrashReport(data.Path(), actions);
        EXPECT_EQ(!zip.empty(), row.zipped);
        EXPECT_EQ(sent, row.sent);
        // The pending folder goes whatever the answer, so a declined report is not offered again.
        EXPECT_FALSE(wxDirExists(qbPendingCrashReportFolder(data.Path())));
        if (row.zipped) {
            EXPECT_EQ(zip, wxFileName(data.Path(), wxS("crashreport.zip")).GetFullPath());
            const std::map<wxString, wxString> members = ZipMembers(zip);
            EXPECT_EQ(members.size(), 2u);
            EXPECT_EQ(members.at(wxS("crash.xml")), wxS("<report/>"));
            EXPECT_EQ(members.at(wxS("log.txt")), wxS("caf\u00e9 log"));
        }
        if (row.sent) {
            EXPECT_EQ(sentZip, zip);
        }
        // Offered once: a second start finds nothing.
        bool previewed = false;
        // The assignment is also the return value: a preview would be confirmed and recorded in
        // one step.
        actions.preview = [&previewed](wxDebugReport&) { return previewed = true; };
        EXPECT_TRUE(qbOfferKeptCrashReport(data.Path(), actions).empty());
        EXPECT_FALSE(previewed);
    }
}

TEST(CrashReport, TheReportLeavesOutTheLibraryPaths)
{
    TempDir data;
    // The program's own report class, unlike the plain wxDebugReport above, is what filters the
    // context.
    qbCrashReport report(data.Path());
    ASSERT_TRUE(report.AddCurrentContext());
    wxString name;
    wxString description;
    ASSERT_TRUE(report.GetFile(0, &name, &description));
    wxFFile file(wxFileName(report.GetDirectory(), name).GetFullPath(), "rb");
    wxString xml;
    file.ReadAll(&xml, wxConvUTF8);
    // Finding the system element first shows that a real context was written. Without this check
    // an empty file would pass the next line too.
    EXPECT_TRUE(xml.Contains(wxS("<system"))) << xml;
    EXPECT_FALSE(xml.Contains(wxS("<module "))) << xml;
}

} // namespace
