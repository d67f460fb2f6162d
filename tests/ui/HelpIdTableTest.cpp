// The help topic numbers of the identifier headers: names to numbers, numbers to books, and the
// numbers of a translated archive standing in for those compiled into the program.
#include "ui/help/HelpIdTable.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

using quobe::test::TempDir;

namespace {

// Close() writes the zip's central directory, without which the archive cannot be read. The zip
// stream is declared after the file stream it writes to, so it is destroyed first, and the file is
// complete when the function returns.
void WriteArchive(const wxString& path, const char* header, const char* text)
{
    wxFileOutputStream file(path);
    wxZipOutputStream zip(file);
    zip.PutNextEntry(header);
    zip.Write(text, strlen(text));
    ASSERT_TRUE(zip.Close());
}

TEST(HelpIdTable, DefinitionsAreTheSecondAndThirdWords)
{
    // Two words are not enough for a definition, but a third word that is no number still counts
    // and gives 0. Extra spaces and anything after the third word are ignored.
    const struct
    {
        const char* line;
        bool parsed;
        const char* name;
        int id;
    } rows[] = {
        {"#define ID_CONTENTS 100", true, "ID_CONTENTS", 100},
        {"#define   ID_SPACED    7   // a note", true, "ID_SPACED", 7},
        {"#define ID_BROKEN", false, "", 0},
        {"#define ID_ODD abc", true, "ID_ODD", 0},
        {"", false, "", 0},
    };
    for (const auto& row : rows) {
        wxString name;
        // Starting from -5 shows that the 0 of the ID_ODD row was written by the parser and not
        // left over.
        int id = -5;
        EXPECT_EQ(HelpIdTable::ParseIdDefinition(row.line, name, id), row.parsed) << row.line;
        if (row.parsed) {
            EXPECT_EQ(name, row.name);
            EXPECT_EQ(id, row.id);
        }
    }
}

TEST(HelpIdTable, WithoutATranslationIdsStandAsTheyAre)
{
    TempDir folder;
    WriteArchive(folder.File("en.bin"), "Resources/quobe_ids.h", "#define ID_FONTS 1017\n\n#define ID_STYLES 1020\n");
    WriteArchive(folder.File("kb.bin"), "Resources/kb_ids.h", "#define KB0029 2029\n");
    HelpIdTable table;
    ASSERT_TRUE(table.Load(folder.Path(), "en.bin", "", "Resources/quobe_ids.h", "", "quobe.htb"));
    // A second Load adds to the table: names from both headers are found afterwards, and each
    // number leads to the book given with its own header.
    ASSERT_TRUE(table.Load(folder.Path(), "kb.bin", "", "Resources/kb_ids.h", "", "kb.htb"));
    EXPECT_EQ(table.GetIdForName("ID_STYLES"), 1020);
    EXPECT_EQ(table.GetIdForName("KB0029"), 2029);
    // An unknown name gives -1, while an unknown number gives an empty book name.
    EXPECT_EQ(table.GetIdForName("ID_NONE"), -1);
    EXPECT_EQ(table.GetBookForId(1017), "quobe.htb");
    EXPECT_EQ(table.GetBookForId(2029), "kb.htb");
    EXPECT_EQ(table.GetBookForId(5), "");
    // Even ids no header defines.
    EXPECT_EQ(table.TranslateId(1017), 1017);
    EXPECT_EQ(table.TranslateId(99999), 99999);
}

TEST(HelpIdTable, ATranslatedHeaderGivesItsOwnNumbersAndDropsMissingNames)
{
    TempDir folder;
    WriteArchive(folder.File("en.bin"), "Resources/quobe_ids.h", "#define ID_FONTS 1017\n#define ID_STYLES 1020\n");
    // The two headers overlap only in ID_STYLES: ID_FONTS is missing from the translation and
    // ID_NEW is missing from the original.
    WriteArchive(folder.File("fr.bin"), "Resources/quobe_ids.h", "#define ID_STYLES 3020\n#define ID_NEW 3030\n");
    HelpIdTable table;
    ASSERT_TRUE(table.Load(folder.Path(), "en.bin", "fr.bin", "Resources/quobe_ids.h", "Resources/quobe_ids.h",
                           "quobe.htb"));
    // The number is translated by way of its name: 1020 is ID_STYLES in the first header, and
    // ID_STYLES is 3020 in the second. 1017 is ID_FONTS, which the second lacks, so it gives -1
    // instead of passing through.
    EXPECT_EQ(table.TranslateId(1020), 3020);
    EXPECT_EQ(table.TranslateId(1017), -1);
    EXPECT_EQ(table.GetIdForName("ID_STYLES"), 3020);
    EXPECT_EQ(table.GetIdForName("ID_FONTS"), -1);
    // Books are found by the translated numbers: 3030 has one although the original header does
    // not know it, and 1017 no longer does.
    EXPECT_EQ(table.GetBookForId(3030), "quobe.htb");
    EXPECT_EQ(table.GetBookForId(1017), "");
}

TEST(HelpIdTable, AMissingHeaderLoadsNothing)
{
    TempDir folder;
    WriteArchive(folder.File("en.bin"), "Resources/other.h", "#define ID_FONTS 1017\n");
    HelpIdTable table;
    // First the archive is there without the wanted entry, then the archive itself is absent. Both
    // loads fail and leave the table empty.
    EXPECT_FALSE(table.Load(folder.Path(), "en.bin", "", "Resources/quobe_ids.h", "", "quobe.htb"));
    EXPECT_FALSE(table.Load(folder.Path(), "missing.bin", "", "Resources/quobe_ids.h", "", "quobe.htb"));
    EXPECT_EQ(table.GetIdForName("ID_FONTS"), -1);
    EXPECT_EQ(table.GetBookForId(1017), "");
    // A translated archive without the header leaves the translation out.
    WriteArchive(folder.File("base.bin"), "Resources/quobe_ids.h", "#define ID_FONTS 1017\n");
    ASSERT_TRUE(table.Load(folder.Path(), "base.bin", "missing.bin", "Resources/quobe_ids.h",
                           "Resources/quobe_ids.h", "quobe.htb"));
    // With no translation loaded the number passes through unchanged, where a loaded one lacking
    // the name would give -1.
    EXPECT_EQ(table.TranslateId(1017), 1017);
}

} // namespace
