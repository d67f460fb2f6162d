// The project's own shortcut table: made from its style sheets and its insertable objects, keeping
// the keys the writer gave, stored with the project settings, and following renamed styles.
#include "ProjectFileSupport.h"

#include "project/qbEditorObjectRegistry.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoScope.h"

#include <gtest/gtest.h>

#include <set>

using namespace quobe::test;

namespace {

// Checks the shortcut table that RebuildObjectShortcuts derives from a project's style sheets and
// registered objects. The fixture supplies two sheets and two objects, and each test rebuilds
// first, because keys are given by editing records already in the table. The tests then rebuild
// again, write the project to bytes and read it into another, or pass its data through an undo
// scope, and compare the outcome. Records are looked up by category and name, so the category
// strings here must match those the rebuild writes.
const char* const kParagraphs = "Styles/Paragraph Styles";
const char* const kCharacters = "Styles/Character Styles";

Bytes Written(qbProject& project)
{
    return WrittenBy([&project](wxOutputStream& out) { return project.WriteProperties(out); });
}

// A failed read is reported without ending the test, so the caller's checks still run on whatever
// was loaded.
void Read(qbProject& project, const Bytes& bytes)
{
    EXPECT_TRUE(ReadBy(bytes, [&project](wxInputStream& in) { return project.ReadProperties(in); }));
}

// The sheet owns the definitions added to it, which is why they are created with a bare new and
// not deleted here. The returned pointer is the project's sheet, not the local one.
wxRichTextStyleSheet* AddSheet(qbProject& project, const wxString& name,
                               std::initializer_list<const char*> paragraphs,
                               std::initializer_list<const char*> characters = {})
{
    wxRichTextStyleSheet sheet;
    sheet.SetName(name);
    for (const char* style : paragraphs)
        sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition(style));
    for (const char* style : characters)
        sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition(style));
    return project.GetProjectData().m_styleSheets.AddSheet(sheet);
}

void AddObject(qbProject& project, const wxString& name, int commandId)
{
    wxRichTextEditorObjectRegistryItem item;
    item.SetKind(wxRichTextEditorObjectRegistryItem::KindTag);
    item.SetName(name);
    item.SetDescription(name + " object");
    item.SetCommandId(commandId);
    // Custom, so that it is stored with the project and there again when the project is read.
    item.SetTagName("aside");
    item.SetCustomTag(true);
    qbEditorObjectRegistry::ForProject(project).AddItem(item);
}

// Returns null when the table has no such record. The pointer leads into the project's live table,
// so look the record up again after a rebuild instead of keeping an old pointer.
const wxShortcut* Find(const qbProject& project, const wxString& category, const wxString& name)
{
    const wxShortcuts& table = project.GetProjectData().m_shortcuts;
    const int index = table.FindShortcut(category, name);
    return index < 0 ? nullptr : &table.Item(static_cast<size_t>(index));
}

// Edits the record in place and touches its primary key only. The record must already exist, so
// rebuild first. The returned reference lets a caller set further fields; callers that need the
// values for a later comparison copy the record instead.
wxShortcut& Give(qbProject& project, const wxString& category, const wxString& name, int flags, int code)
{
    wxShortcuts& table = project.GetProjectData().m_shortcuts;
    const int index = table.FindShortcut(category, name);
    EXPECT_GE(index, 0) << name;
    wxShortcut& record = table.Item(static_cast<size_t>(index));
    record.m_primary.SetFlags(flags);
    record.m_primary.m_keyCode = code;
    record.m_primary.m_enabled = true;
    return record;
}

// Walks the whole table, since a lookup that yields one index could not show that a record was
// made twice.
size_t CountOf(const qbProject& project, const wxString& category, const wxString& name)
{
    const wxShortcuts& table = project.GetProjectData().m_shortcuts;
    size_t count = 0;
    for (size_t i = 0; i < table.GetCount(); ++i)
        count += table.Item(i).m_category == category && table.Item(i).m_name == name ? 1 : 0;
    return count;
}

class ProjectShortcutsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Drops whatever sheets a new project starts with, so that sheet 0 is "Default Style
        // Sheet"; later tests change styles through GetSheet(0) and depend on that order.
        project.GetProjectData().m_styleSheets.Clear();
        AddSheet(project, "Default Style Sheet", {"Normal", "Heading 1"}, {"Emphasis"});
        // The same style in a second sheet still makes one shortcut.
        AddSheet(project, "Scraps Style Sheet", {"Normal", "Note Text"});
        // The command id is what separates the two objects: -1 stands for no command, so "pull
        // quote" gets a shortcut, while "image" with 7020 gets none.
        AddObject(project, "pull quote", -1);
        AddObject(project, "image", 7020);
    }

    qbProject project;
};

TEST_F(ProjectShortcutsTest, ARebuildMakesOneShortcutPerStyleAndCommandlessObject)
{
    ASSERT_TRUE(project.RebuildObjectShortcuts());
    struct Expected
    {
        const char* category;
        const char* name;
        size_t count;
    };
    for (const Expected& row : std::initializer_list<Expected>{{kParagraphs, "Normal", 1},
                                                               {kParagraphs, "Heading 1", 1},
                                                               {kParagraphs, "Note Text", 1},
                                                               {kCharacters, "Emphasis", 1},
                                                               {"Objects", "pull quote", 1},
                                                               // An object with a command of its own
                                                               // is reached by that command.
                                                               {"Objects", "image", 0}})
        EXPECT_EQ(row.count, CountOf(project, row.category, row.name)) << row.category << "/" << row.name;
    // The description is carried over from the registry item, where AddObject made it from the
    // name: "pull quote" plus " object".
    EXPECT_EQ(wxS("pull quote object"), Find(project, "Objects", "pull quote")->m_description);
}

TEST_F(ProjectShortcutsTest, IdsAreNegativeDistinctAndKeysIdsAndFavouritesSurviveARebuild)
{
    ASSERT_TRUE(project.RebuildObjectShortcuts());
    wxShortcut& heading = Give(project, kParagraphs, "Heading 1", wxSHORTCUT_CTRL | wxSHORTCUT_ALT, '1');
    heading.m_favourite = true;
    wxShortcut& quoteRecord = Give(project, "Objects", "pull quote", wxSHORTCUT_CTRL | wxSHORTCUT_SHIFT, 'Q');
    quoteRecord.m_secondary.m_keyCode = 'P';
    quoteRecord.m_secondary.m_enabled = true;
    quoteRecord.m_favourite = true;
    // A copy, because quoteRecord refers to the live table and would show the state after the
    // rebuild, not the one to compare with.
    const wxShortcut quote = quoteRecord;
    // Taken after the keys and favourites are set, so the comparison after the next rebuild covers
    // them along with the ids.
    const wxShortcuts before = project.GetProjectData().m_shortcuts;

    // A set drops duplicates, so its size equals the record count only if no two records share an
    // id.
    std::set<int> ids;
    for (size_t i = 0; i < before.GetCount(); ++i) {
        EXPECT_LT(before.Item(i).m_commandId, 0) << before.Item(i).m_name;
        ids.insert(before.Item(i).m_commandId);
    }
    EXPECT_EQ(before.GetCount(), ids.size()) << "every shortcut has its own id";

    ASSERT_TRUE(project.RebuildObjectShortcuts());
    EXPECT_TRUE(project.GetProjectData().m_shortcuts == before) << "a second rebuild changes nothing";

    // A style added later gets a new id below every one handed out so far.
    project.GetProjectData().m_styleSheets.GetSheet(0)->AddParagraphStyle(
        new wxRichTextParagraphStyleDefinition("Quote"));
    ASSERT_TRUE(project.RebuildObjectShortcuts());
    const wxShortcut* added = Find(project, kParagraphs, "Quote");
    ASSERT_TRUE(added);
    EXPECT_LT(added->m_commandId, 0);
    // The set still holds just the ids collected before "Quote" was added, so a count of 0 shows
    // that no earlier id was handed out again.
    EXPECT_EQ(0u, ids.count(added->m_commandId));
    const wxShortcut* kept = Find(project, "Objects", "pull quote");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->m_primary == quote.m_primary && kept->m_secondary == quote.m_secondary);
    EXPECT_TRUE(kept->m_favourite);
}

TEST_F(ProjectShortcutsTest, RecordsWithoutAnIdGetAFreshOneAndGoneStylesLoseTheirShortcut)
{
    ASSERT_TRUE(project.RebuildObjectShortcuts());
    // An id of 0 marks a record as having none. The rebuild has to match such a record by category
    // and name, or its key would be lost with the id.
    Give(project, kParagraphs, "Note Text", wxSHORTCUT_CTRL, 'N').m_commandId = 0;
    Give(project, "Objects", "pull quote", wxSHORTCUT_CTRL, 'Q').m_commandId = 0;
    // Passing true deletes the definition as well as taking it out of the sheet.
    project.GetProjectData().m_styleSheets.GetSheet(0)->RemoveCharacterStyle(
        project.GetProjectData().m_styleSheets.GetSheet(0)->FindCharacterStyle("Emphasis"), true);

    ASSERT_TRUE(project.RebuildObjectShortcuts());
    for (const char* name : {"Note Text", "pull quote"}) {
        // The std::string makes this a comparison of text; two plain char pointers would be
        // compared by address.
        const wxShortcut* record =
            Find(project, name == std::string("Note Text") ? kParagraphs : "Objects", name);
        ASSERT_TRUE(record) << name;
        EXPECT_LT(record->m_commandId, 0) << name;
        EXPECT_TRUE(record->m_primary.m_enabled) << name << " keeps its key";
    }
    EXPECT_FALSE(Find(project, kCharacters, "Emphasis"));
}

TEST_F(ProjectShortcutsTest, KeysAreStoredWithTheSettingsAndReadBackWithFreshIds)
{
    // Standard styles restored on reading would make shortcuts of their own.
    project.GetProjectData().m_restoreStandardStyles = false;
    ASSERT_TRUE(project.RebuildObjectShortcuts());
    // Without compression the records can be searched for directly in the written bytes.
    project.GetProjectData().m_compressProject = false;
    const wxShortcut heading = Give(project, kParagraphs, "Heading 1", wxSHORTCUT_CTRL | wxSHORTCUT_ALT, '1');
    const wxShortcut quote = Give(project, "Objects", "pull quote", wxSHORTCUT_CTRL | wxSHORTCUT_SHIFT, 'Q');
    const Bytes written = Written(project);
    EXPECT_NE(written.find(BoolRecord("use-shortcut-data", true)), Bytes::npos);
    EXPECT_NE(
        written.find(LongRecord("shortcuts-count", long(project.GetProjectData().m_shortcuts.GetCount()))),
        Bytes::npos);

    qbProject read;
    LogCapture log;
    Read(read, written);
    EXPECT_TRUE(log.m_warnings.empty());
    for (const wxShortcut* stored : {&heading, &quote}) {
        const wxShortcut* back = Find(read, stored->m_category, stored->m_name);
        ASSERT_TRUE(back) << stored->m_name;
        EXPECT_TRUE(back->m_primary == stored->m_primary) << stored->m_name;
        // Ids of an earlier run are never trusted: the read table hands out its own.
        EXPECT_LT(back->m_commandId, 0) << stored->m_name;
    }
    // Saved again and read back, the table is the same record for record, ids aside.
    const Bytes again = Written(read);
    qbProject second;
    Read(second, again);
    EXPECT_EQ(again, Written(second)) << "stored ids are no run's ids, so nothing differs";
    const wxShortcuts& first = read.GetProjectData().m_shortcuts;
    const wxShortcuts& secondTable = second.GetProjectData().m_shortcuts;
    ASSERT_EQ(first.GetCount(), secondTable.GetCount());
    for (size_t i = 0; i < first.GetCount(); ++i)
        EXPECT_TRUE(first.Item(i).EqualsExceptCommand(secondTable.Item(i))) << first.Item(i).m_name;
}

TEST_F(ProjectShortcutsTest, ACutShortcutBlockKeepsTheTableAndWarns)
{
    ASSERT_TRUE(project.RebuildObjectShortcuts());
    project.GetProjectData().m_compressProject = false;
    Give(project, kParagraphs, "Heading 1", wxSHORTCUT_CTRL, 'H');
    Bytes written = Written(project);
    const size_t block =
        written.find(LongRecord("shortcuts-count", long(project.GetProjectData().m_shortcuts.GetCount())));
    ASSERT_NE(block, Bytes::npos);
    // Cuts the data 40 bytes after the start of the count record. Everything written before that
    // record stays whole, while the shortcut records promised by the count cannot all be there.
    written.resize(block + 40);

    qbProject read;
    LogCapture log;
    Read(read, written);
    // The cut shows up as a warning and not as a failed read, since Read also expects success.
    EXPECT_FALSE(log.m_warnings.empty());
    // The styles that were read still get their shortcuts; none is made twice.
    EXPECT_EQ(1u, CountOf(read, kParagraphs, "Normal"));
}

TEST_F(ProjectShortcutsTest, ARenamedStyleKeepsItsKeyAndAnUnknownSheetRenamesNothing)
{
    ASSERT_TRUE(project.RebuildObjectShortcuts());
    const wxShortcut heading = Give(project, kParagraphs, "Heading 1", wxSHORTCUT_CTRL | wxSHORTCUT_ALT, '1');
    Give(project, kCharacters, "Emphasis", wxSHORTCUT_CTRL, 'E');

    wxRichTextStyleSheet* sheet = project.GetProjectData().m_styleSheets.GetSheet(0);
    sheet->FindParagraphStyle("Heading 1")->SetName("Title");
    sheet->FindCharacterStyle("Emphasis")->SetName("Stress");
    qbProjectUndoScope scope;
    scope.AddStyleRename("Heading 1", "Title", "Default Style Sheet", "wxRichTextParagraphStyleDefinition");
    scope.AddStyleRename("Emphasis", "Stress", "No Such Sheet", "wxRichTextCharacterStyleDefinition");
    // Must come before the rebuild, which matches by name: it would otherwise drop "Heading 1" and
    // make "Title" as a new record without a key. Of the two renames only the first names a sheet
    // the project has, hence 1.
    EXPECT_EQ(1, scope.ApplyStyleRenames(&project));
    ASSERT_TRUE(project.RebuildObjectShortcuts());

    const wxShortcut* title = Find(project, kParagraphs, "Title");
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->m_primary == heading.m_primary);
    // The same id shows that the old record was renamed, not replaced by a new one with a copied
    // key.
    EXPECT_EQ(heading.m_commandId, title->m_commandId);
    EXPECT_FALSE(Find(project, kParagraphs, "Heading 1"));
    const wxShortcut* stress = Find(project, kCharacters, "Stress");
    ASSERT_TRUE(stress);
    EXPECT_FALSE(stress->m_primary.m_enabled) << "the rename named a sheet the project lacks";
}

TEST_F(ProjectShortcutsTest, AChangedKeyIsAShortcutChangeThatUndoPutsBack)
{
    ASSERT_TRUE(project.RebuildObjectShortcuts());
    // A full copy of the data from before the edit; the reference taken below follows the live
    // project instead.
    const qbQuobeProjectData before = project.GetProjectData();
    Give(project, kParagraphs, "Normal", wxSHORTCUT_CTRL, '0');
    const qbQuobeProjectData& after = project.GetProjectData();
    EXPECT_TRUE(ProjectAspectDiffers(qbPROJECT_CHANGE_SHORTCUTS, before, after));
    EXPECT_FALSE(ProjectAspectDiffers(qbPROJECT_CHANGE_STYLES, before, after));
    EXPECT_FALSE(before == after);

    qbProjectUndoScope scope;
    scope.DetectChanges(before, after);
    EXPECT_TRUE(scope.HasFlag(qbPROJECT_CHANGE_SHORTCUTS));
    // Starts from the changed data and takes back only the aspects flagged by DetectChanges, so
    // the old table returns only if the shortcut flag covers it.
    qbQuobeProjectData restored(after);
    restored.CopyFrom(before, scope.GetFlags());
    EXPECT_TRUE(restored.m_shortcuts == before.m_shortcuts);
}

} // namespace
