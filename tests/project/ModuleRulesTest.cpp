/*
 * Pins down three static rules of qbModule by calling them directly, with no project manager or
 * window. The snapshot test works in a temporary folder because the next name depends on the files
 * already there; the other two tests pass plain values and compare the text that comes back.
 */
#include "project/qbModule.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

using namespace quobe::test;

namespace {

TEST(ModuleRules, SnapshotNamesCountUpFromOneOnTheSameDay)
{
    TempDir folder;
    const wxString project = folder.File("Book.quobe");
    EXPECT_EQ(folder.File("Book 2021-12-12 001.quobe"), qbModule::MakeSnapshotPath(project, "2021-12-12"));
    // With 001 and 002 on disk the next name takes 003. The count belongs to the date, so the 13th
    // starts at 001 again.
    WriteBytes(folder.File("Book 2021-12-12 001.quobe"), Ascii("x"));
    WriteBytes(folder.File("Book 2021-12-12 002.quobe"), Ascii("x"));
    EXPECT_EQ(folder.File("Book 2021-12-12 003.quobe"), qbModule::MakeSnapshotPath(project, "2021-12-12"));
    EXPECT_EQ(folder.File("Book 2021-12-13 001.quobe"), qbModule::MakeSnapshotPath(project, "2021-12-13"));
    // A dot in a folder name is no extension.
    EXPECT_EQ(wxT("/a.b/Book 2021-12-12 001."), qbModule::MakeSnapshotPath(wxT("/a.b/Book"), "2021-12-12"));
}

TEST(ModuleRules, TheCompactionMessageShowsSizesOnlyWhenBothAreKnown)
{
    EXPECT_EQ(wxT("Project compacted."), qbModule::GetCompactionMessage(0, 0));
    // A size of 0 counts as unknown, so one known size still gives the short text.
    EXPECT_EQ(wxT("Project compacted."), qbModule::GetCompactionMessage(2097152, 0));
    // A MB is 1024 x 1024 bytes here: 3145728 / 1048576 = 3.00 and 1572864 / 1048576 = 1.50.
    EXPECT_EQ(wxT("Project compacted.\n\nBefore: 3.00 MB\nAfter: 1.50 MB\nSaved: 1.50 MB"),
              qbModule::GetCompactionMessage(3145728, 1572864));
}

TEST(ModuleRules, TheBookToExamineFollowsWhatTheConfigurationMakes)
{
    using Kinds = qbModule::BookKinds;
    const auto kinds = [](auto set) {
        Kinds made;
        set(made);
        return made;
    };
    // Rows that switch on two kinds fix the precedence: epub generation beats odt, odt beats htb,
    // and htb beats the comic archive.
    const struct
    {
        const char* name;
        Kinds kinds;
        const wxChar* extension;
    } cases[] = {
        {"nothing", Kinds(), wxT("")},
        {"epub generation", kinds([](Kinds& k) {
             k.epubGeneration = true;
             k.odt = true;
         }),
         wxT("epub")},
        {"an epub file without the Kindle converter", kinds([](Kinds& k) { k.producesEpub = true; }),
         wxT("epub")},
        {"an epub file through the Kindle converter", kinds([](Kinds& k) {
             k.producesEpub = true;
             k.usesKindleConverter = true;
         }),
         wxT("")},
        {"OpenDocument", kinds([](Kinds& k) {
             k.odt = true;
             k.htb = true;
         }),
         wxT("odt")},
        {"help book", kinds([](Kinds& k) {
             k.htb = true;
             k.comicArchive = true;
         }),
         wxT("htb")},
        {"comic", kinds([](Kinds& k) { k.comicArchive = true; }), wxT("cbz")},
        {"zipped text", kinds([](Kinds& k) {
             k.text = true;
             k.textFormat = wxT("Zip");
         }),
         wxT("txt")},
        {"text pack", kinds([](Kinds& k) {
             k.text = true;
             k.textFormat = wxT("TextPack");
         }),
         wxT("txt")},
        {"plain text", kinds([](Kinds& k) {
             // Text gives an extension in the Zip and TextPack formats, but none as Plain.
             k.text = true;
             k.textFormat = wxT("Plain");
         }),
         wxT("")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.extension, qbModule::ChooseBookExtension(c.kinds)) << c.name;
}

} // namespace
