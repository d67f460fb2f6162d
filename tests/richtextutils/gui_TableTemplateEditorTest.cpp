// The table template editor (its commands, sample data, status warnings and name checks) and the
// gallery's commands menu (adding, cloning, renaming, deleting, restoring, and the gallery files
// opened, merged and saved), each acting on the manager's collection at once.

#include "RichTextCtrlExFixtures.h"
#include "support/TestSupport.h"

#include "richtextutils/tables/RichTextTableEditing.h"
#include "richtextutils/tables/wxRichTextTableGalleryDialog.h"
#include "richtextutils/tables/wxRichTextTableTemplateEditor.h"

#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/wfstream.h>

#include <memory>

namespace {

// Every modal dialog opened meanwhile is answered at once, without showing; its caption is kept.
class AnsweredDialogs : public wxModalDialogHook
{
public:
    // Registration lasts as long as the object, so each dialog expected to open must do so while
    // an instance is in scope; outside it, a message box would wait for a user.
    explicit AnsweredDialogs(int answer = wxID_YES) : m_answer(answer) { Register(); }
    ~AnsweredDialogs() override { Unregister(); }
    wxArrayString captions;

protected:
    // Returning anything but wxID_NONE makes ShowModal return that value at once without showing
    // the dialog, so code asking a question carries on as if the button had been pressed.
    int Enter(wxDialog* dialog) override
    {
        captions.Add(dialog->GetTitle());
        return m_answer;
    }
    void Exit(wxDialog*) override {}

private:
    int m_answer;
};

// The preview's table, or null.
wxRichTextTable* PreviewTable(wxRichTextCtrl* preview)
{
    // Looks at the direct children of the top-level paragraphs, so a table nested in a cell is not
    // found. The table still belongs to the preview's buffer.
    for (auto node = preview->GetBuffer().GetChildren().GetFirst(); node; node = node->GetNext())
        if (auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph))
            for (auto child = paragraph->GetChildren().GetFirst(); child; child = child->GetNext())
                if (auto* table = wxDynamicCast(child->GetData(), wxRichTextTable))
                    return table;
    return nullptr;
}

// Writes the cells row by row, with a bar between columns and a slash between rows: two rows of
// three, the last two cells empty, give "a|b|c / d||". A null table gives a text of its own, so a
// missing table fails the comparison instead of crashing.
std::string CellTexts(wxRichTextTable* table)
{
    if (!table)
        return "no table";
    std::string shown;
    for (int row = 0; row < table->GetRowCount(); ++row)
        for (int column = 0; column < table->GetColumnCount(); ++column) {
            wxRichTextCell* cell = table->GetCell(row, column);
            // The very first cell gets no separator, a later column gets a bar, and the first
            // column of a later row gets the slash. GetOwnRange counts positions inside the cell,
            // which is what reading the cell's own text needs.
            shown += (row || column ? (column ? "|" : " / ") : "") +
                     cell->GetTextForRange(cell->GetOwnRange()).utf8_string();
        }
    return shown;
}

// Holds one editor as a child of the fixture's frame, driven through its methods and controls
// without being shown modally. The helpers other than Open dereference the editor, so a test has
// to call Open first.
class TemplateEditorTest : public quobe::test::RichTextCtrlExTest
{
protected:
    void TearDown() override
    {
        // The editor is a child of the frame but owned here; it has to go before the base class
        // takes the frame down, or it would be destroyed twice.
        editor.reset();
        quobe::test::RichTextCtrlExTest::TearDown();
    }
    // Template, manager and style sheet are set before Create, so they are in place when the
    // controls are built. A second call destroys the previous editor before the template is
    // copied, so a template still inside that editor must be copied out first, and references into
    // it no longer hold.
    wxRichTextTableTemplateEditor& Open(const wxRichTextTableTemplate& edited,
                                        wxRichTextTableTemplateManager* manager = nullptr)
    {
        editor = std::make_unique<wxRichTextTableTemplateEditor>();
        editor->GetTemplate() = edited;
        editor->SetTemplateManager(manager);
        editor->SetStyleSheet(sheet);
        editor->Create(frame);
        // Done by hand because a dialog that is not shown gets no init event, which would
        // otherwise fill its controls.
        editor->TransferDataToWindow();
        return *editor;
    }
    // Enabling is decided by update-UI handlers that normally run in idle time; running them here
    // for the dialog and its children makes the answer reflect the present state.
    bool Enabled(int id)
    {
        editor->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return editor->FindWindow(id)->IsEnabled();
    }
    // Gives null when the control is of another class than T, and callers use the result
    // unchecked.
    template <typename T>
    T* Control(int id)
    {
        return wxDynamicCast(editor->FindWindow(id), T);
    }
    // Reads the template and not the list box, so the tests can compare the two separately.
    std::string Commands()
    {
        std::string names;
        for (size_t i = 0; i < editor->GetTemplate().GetCommandCount(); ++i)
            names += (i ? "," : "") + editor->GetTemplate().GetCommand(i).m_name.utf8_string();
        return names;
    }

    std::unique_ptr<wxRichTextTableTemplateEditor> editor;
};

using E = wxRichTextTableTemplateEditor;

TEST_F(TemplateEditorTest, ANewTemplateOpensWithoutCommandsAndAsksForOne)
{
    Open(wxRichTextTableTemplate());
    EXPECT_EQ(0u, editor->GetCommandList()->GetCount());
    EXPECT_EQ(-1, editor->GetSelectedCommand());
    // These act on a selected command or on formatting already present, and a new template has
    // neither.
    for (int id : std::initializer_list<int>{E::ID_DELETE, E::ID_RENAME, E::ID_MOVE_UP, E::ID_MOVE_DOWN, E::ID_FIRST_COLUMN, E::ID_ALL_ROWS,
                   E::ID_CELL_SELECTION, E::ID_CELL_SET, E::ID_PARAGRAPH_STYLE, E::ID_PARAGRAPH_SET, E::ID_TABLE_CLEAR,
                   wxID_HELP})
        EXPECT_FALSE(Enabled(id)) << id;
    // OK stays enabled although the status asks for a command: the status text warns but does not
    // block.
    for (int id : std::initializer_list<int>{E::ID_ADD, E::ID_NAME, E::ID_TABLE_SET, E::ID_SAMPLE_TEXT, wxID_OK})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_EQ(_("You need to add at least one formatting command.\n"), editor->GetStatus()->GetValue());
    wxRichTextTable* table = PreviewTable(editor->GetPreview());
    ASSERT_TRUE(table);
    EXPECT_EQ(2, table->GetRowCount());
    EXPECT_EQ(2, table->GetColumnCount());
    // The paragraph styles of the style sheet are offered in the command page.
    EXPECT_EQ(3u, Control<wxComboBox>(E::ID_PARAGRAPH_STYLE)->GetCount());
}

TEST_F(TemplateEditorTest, SampleTextKeepsItsEmptyCornerAndIsTrimmedIntoTheSampleCells)
{
    wxRichTextTableTemplate corner;
    corner.m_name = "Corner";
    // An escape character of 0 turns escaping off, and the leading comma yields an empty first
    // entry: three texts, the first of them empty.
    corner.m_sampleText = wxSplit(",East,West", ',', 0);
    Open(corner);
    EXPECT_EQ(",East,West", Control<wxTextCtrl>(E::ID_SAMPLE_TEXT)->GetValue());
    // The way back from the box must keep the empty first text; dropping it would shift East and
    // West one cell to the left.
    editor->TransferDataFromWindow();
    EXPECT_EQ(3u, editor->GetTemplate().m_sampleText.GetCount());
    EXPECT_EQ("", editor->GetTemplate().m_sampleText[0]);

    Control<wxSpinCtrl>(E::ID_SAMPLE_COLUMNS)->SetValue(3);
    Control<wxSpinCtrl>(E::ID_SAMPLE_ROWS)->SetValue(2);
    Control<wxTextCtrl>(E::ID_SAMPLE_TEXT)->ChangeValue("a, b ,c,  d");
    // Setting these controls from code raises no change events, so the preview is refreshed
    // explicitly. With true, the controls' values are taken into the template first, which is why
    // the copy made below holds the trimmed texts. Four texts fill six cells row by row and leave
    // the last two empty.
    editor->UpdatePreview(true);
    EXPECT_EQ("a|b|c / d||", CellTexts(PreviewTable(editor->GetPreview())));
    // Opened again, the box shows the texts joined by bare commas.
    const wxRichTextTableTemplate edited = editor->GetTemplate();
    Open(edited);
    EXPECT_EQ("a,b,c,d", Control<wxTextCtrl>(E::ID_SAMPLE_TEXT)->GetValue());
}

TEST_F(TemplateEditorTest, CommandsAreAddedRenamedMovedAndDeletedWithTheirRegions)
{
    Open(wxRichTextTableTemplate());
    AnsweredDialogs answers(wxID_OK);
    EXPECT_TRUE(editor->AddCommand("Header"));
    // Names are compared by case, so this is a second command; the exact repeat below is refused
    // with a message.
    EXPECT_TRUE(editor->AddCommand("header"));
    EXPECT_FALSE(editor->AddCommand("Header"));
    ASSERT_EQ(1u, answers.captions.GetCount());
    EXPECT_EQ(_("Add Command"), answers.captions[0]);
    EXPECT_EQ("Header,header", Commands());
    // A command just added becomes the selected one.
    EXPECT_EQ(1, editor->GetSelectedCommand());

    // All Columns fills the selected command's bounds; they reach it when another is selected.
    wxCommandEvent allColumns(wxEVT_BUTTON, E::ID_ALL_COLUMNS);
    // ProcessEvent runs the button's handler before returning, so the boxes can be read on the
    // next line.
    editor->GetEventHandler()->ProcessEvent(allColumns);
    EXPECT_EQ("$LASTCOL$", Control<wxComboBox>(E::ID_LAST_COLUMN)->GetValue());
    Control<wxComboBox>(E::ID_PARAGRAPH_STYLE)->SetValue("Heading");
    // Changing the selection writes the controls into the command being left, index 1, and then
    // loads command 0. Until then the bounds and the style exist in the controls alone.
    editor->SelectCommand(0);
    const wxRichTextTableTemplateCommand& second = editor->GetTemplate().GetCommand(1);
    EXPECT_EQ("1", second.m_firstColumn);
    EXPECT_EQ("$LASTCOL$", second.m_lastColumn);
    // All Columns sets the column bounds and leaves the row bounds empty.
    EXPECT_EQ("", second.m_firstRow);
    EXPECT_EQ("Heading", second.m_paragraphStyleName);
    EXPECT_EQ("", Control<wxComboBox>(E::ID_PARAGRAPH_STYLE)->GetValue());

    EXPECT_FALSE(Enabled(E::ID_MOVE_UP));
    EXPECT_TRUE(Enabled(E::ID_MOVE_DOWN));
    // False moves down: index 0 changes places with index 1, and the selection follows the moved
    // command to 1.
    editor->MoveSelectedCommand(false);
    EXPECT_EQ("header,Header", Commands());
    EXPECT_EQ(1, editor->GetSelectedCommand());
    EXPECT_EQ("Header", editor->GetCommandList()->GetString(1));
    // The style has moved along with the name, so whole commands change places and not just their
    // labels.
    EXPECT_EQ("Heading", editor->GetTemplate().GetCommand(0).m_paragraphStyleName);
    EXPECT_FALSE(Enabled(E::ID_MOVE_DOWN));

    // Renaming to its own name does nothing; to a free name renames list entry and command.
    EXPECT_FALSE(editor->RenameCommand("Header"));
    EXPECT_TRUE(editor->RenameCommand("Top"));
    EXPECT_EQ("header,Top", Commands());
    EXPECT_EQ("Top", editor->GetCommandList()->GetString(1));
    // Still the one message from the repeated add: renaming a command to its own name is refused
    // silently.
    EXPECT_EQ(1u, answers.captions.GetCount());

    EXPECT_TRUE(editor->AddCommand("Body"));
    // Body was appended and selected at index 2, so Top has to be selected again before it is
    // deleted.
    editor->SelectCommand(1);
    editor->DeleteSelectedCommand();
    EXPECT_EQ("header,Body", Commands());
    // After deleting index 1 the selection falls back to the command before it. Deleting index 0
    // then selects the one that takes its place, so the next two calls remove header and Body in
    // turn.
    EXPECT_EQ(0, editor->GetSelectedCommand());
    editor->DeleteSelectedCommand();
    editor->DeleteSelectedCommand();
    EXPECT_EQ("", Commands());
    EXPECT_EQ(-1, editor->GetSelectedCommand());
    EXPECT_EQ(_("You need to add at least one formatting command.\n"), editor->GetStatus()->GetValue());
}

TEST_F(TemplateEditorTest, TheStatusWarnsOfUnformattedCellsAndMissingStylesUnlessOneCommandIsPreviewed)
{
    wxRichTextTableTemplate plain;
    plain.m_name = "Plain";
    wxRichTextTableTemplateCommand all;
    all.m_name = "All";
    all.m_firstColumn = all.m_firstRow = "1";
    all.m_lastColumn = "$LASTCOL$";
    all.m_lastRow = "$LASTROW$";
    plain.AddCommand(all);
    Open(plain);
    // The command covers the whole two by two sample but names no paragraph style, hence four
    // cells.
    EXPECT_EQ(wxString::Format(_("%d cells have no paragraph formatting.\n"), 4), editor->GetStatus()->GetValue());

    wxRichTextTableTemplate styled = plain;
    styled.GetCommand(0).m_paragraphStyleName = "Caption";
    wxRichTextTableTemplateCommand first = all;
    first.m_name = "First";
    // Limits this command to the first row, so the two commands overlap there and both missing
    // styles are still reported.
    first.m_lastRow = "1";
    first.m_paragraphStyleName = "Title";
    styled.AddCommand(first);
    Open(styled);
    const wxString status = editor->GetStatus()->GetValue();
    // The order in which missing styles are listed is left open, so either is accepted.
    EXPECT_TRUE(status.Contains("Caption, Title") || status.Contains("Title, Caption")) << status;
    EXPECT_TRUE(status.EndsWith(" not found in the style sheet.\n")) << status;

    Control<wxCheckBox>(E::ID_PREVIEW_SELECTED)->SetValue(true);
    // With one command previewed, the warnings about the template as a whole are dropped, though
    // both styles are still missing.
    editor->UpdatePreview(true);
    EXPECT_EQ("", editor->GetStatus()->GetValue());
}

TEST_F(TemplateEditorTest, OKRefusesAnEmptyNameAndAnotherTemplatesName)
{
    wxRichTextTableTemplateManager manager;
    manager.CreateStandardTemplates();
    const wxString first = manager.GetTemplates().GetItem(0)->m_name;
    const wxString second = manager.GetTemplates().GetItem(1)->m_name;
    Open(*manager.GetTemplates().GetItem(0), &manager);
    AnsweredDialogs answers(wxID_OK);
    // The name the template was opened with is in the collection too, yet does not count as taken.
    EXPECT_TRUE(editor->AcceptName());
    editor->GetTemplate().m_name = second;
    EXPECT_FALSE(editor->AcceptName());
    editor->GetTemplate().m_name.clear();
    EXPECT_FALSE(editor->AcceptName());
    editor->GetTemplate().m_name = "Brand new";
    EXPECT_TRUE(editor->AcceptName());
    ASSERT_EQ(2u, answers.captions.GetCount());
    EXPECT_EQ(_("Template Editor"), answers.captions[0]);
    EXPECT_EQ(_("Template Editor"), answers.captions[1]);
    // The editor works on a copy, so renaming there leaves the collection as it was until the
    // template is handed back.
    EXPECT_EQ(first, manager.GetTemplates().GetItem(0)->m_name);
}

// Runs the gallery dialog on a manager of the test's own, filled with the standard templates. The
// dialog changes that manager directly, so tests check the collection and the list box side by
// side.
class GalleryCommandsTest : public quobe::test::RichTextCtrlExTest
{
protected:
    void SetUp() override
    {
        quobe::test::RichTextCtrlExTest::SetUp();
        manager.CreateStandardTemplates();
        // Starts with a clear flag, so a test that finds it set knows that its own command set it.
        manager.SetModified(false);
        made = std::make_unique<wxRichTextTableGalleryDialog>();
        made->SetTemplateManager(&manager);
        made->SetStyleSheet(sheet);
        made->Create(frame);
    }
    // Gone before the frame, which would otherwise destroy it as its child.
    void TearDown() override
    {
        made.reset();
        quobe::test::RichTextCtrlExTest::TearDown();
    }
    // Selecting in a list box from code sends no event, so the dialog is told separately. The name
    // must be in the collection; with duplicates, the one Find returns is taken.
    void Select(const wxString& name)
    {
        const int index = manager.GetTemplates().Find(name);
        Gallery().GetTemplateList()->SetSelection(index);
        Gallery().SelectTemplate(index, true);
    }
    std::string Names() { return wxJoin(manager.GetTemplates().GetNames(), '|').utf8_string(); }
    // The list box holds one entry more than the collection, "(custom)" at the end, which the
    // comparisons with Names add.
    std::string Listed()
    {
        std::string shown;
        for (unsigned int i = 0; i < Gallery().GetTemplateList()->GetCount(); ++i)
            shown += (i ? "|" : "") + Gallery().GetTemplateList()->GetString(i).utf8_string();
        return shown;
    }

    wxRichTextTableTemplateManager manager;
    std::unique_ptr<wxRichTextTableGalleryDialog> made;
    wxRichTextTableGalleryDialog& Gallery() { return *made; }
};

TEST_F(GalleryCommandsTest, CloningRenamingDeletingAndRestoringChangeTheCollectionAtOnce)
{
    const size_t standard = manager.GetTemplates().GetCount();
    const wxString name = manager.GetTemplates().GetItem(1)->m_name;
    Select(name);
    ASSERT_TRUE(Gallery().CloneSelectedTemplate());
    // Cloning moved the selection to the copy, so the original is selected again; otherwise the
    // second clone would be a copy of the copy.
    Select(name);
    ASSERT_TRUE(Gallery().CloneSelectedTemplate());
    EXPECT_TRUE(manager.IsModified());
    EXPECT_EQ(standard + 2, manager.GetTemplates().GetCount());
    const int copy = manager.GetTemplates().Find("Copy of " + name);
    ASSERT_NE(wxNOT_FOUND, copy);
    // Two templates may share a name: Find gives the first copy, and the second stands right after
    // it in the sorted collection.
    EXPECT_EQ("Copy of " + name, manager.GetTemplates().GetItem(static_cast<size_t>(copy) + 1)->m_name);
    EXPECT_EQ(copy, Gallery().GetSelection());
    EXPECT_EQ(Names() + "|" + _("(custom)").utf8_string(), Listed());

    // A renamed template is sorted into place and stays selected; the menu offers saving.
    wxRichTextTableTemplate renamed = *Gallery().GetSelectedGalleryTemplate();
    renamed.m_name = "AAA first";
    // Cleared after cloning so that the check below shows the effect of replacing alone.
    manager.SetModified(false);
    ASSERT_TRUE(Gallery().ReplaceSelectedTemplate(renamed));
    EXPECT_EQ(0, Gallery().GetSelection());
    EXPECT_EQ("AAA first", Gallery().GetSelectedTemplate().m_name);
    EXPECT_TRUE(manager.IsModified());
    // A menu that is not attached to a menu bar or another menu belongs to whoever asked for it.
    std::unique_ptr<wxMenu> menu(Gallery().MakeCommandsMenu());
    EXPECT_TRUE(menu->IsEnabled(1506));
    EXPECT_TRUE(menu->IsEnabled(1509));

    ASSERT_TRUE(Gallery().DeleteSelectedTemplate());
    EXPECT_EQ(wxNOT_FOUND, manager.GetTemplates().Find("AAA first"));
    Gallery().ClearTemplates();
    EXPECT_EQ(0u, manager.GetTemplates().GetCount());
    // The custom entry is not part of the collection and outlasts clearing it.
    EXPECT_EQ(_("(custom)").utf8_string(), Listed());
    menu.reset(Gallery().MakeCommandsMenu());
    EXPECT_FALSE(menu->IsEnabled(1501));
    EXPECT_FALSE(menu->IsEnabled(1509));
    Gallery().RestoreDefaults();
    EXPECT_EQ(standard, manager.GetTemplates().GetCount());
}

// A gallery template edited in the editor (a command of its own added, as the Set button's dialog
// would fill it) shows in the preview, replaces the gallery's one and formats a table with the edit.
TEST_F(GalleryCommandsTest, ATemplateEditedInTheEditorIsAppliedWithTheEdit)
{
    const wxString name = manager.GetTemplates().GetItem(0)->m_name;
    Select(name);
    wxRichTextTableTemplateEditor editor;
    editor.GetTemplate() = *Gallery().GetSelectedGalleryTemplate();
    editor.SetTemplateManager(&manager);
    editor.SetStyleSheet(sheet);
    editor.Create(frame);
    editor.TransferDataToWindow();
    ASSERT_TRUE(editor.AddCommand("Last row"));
    wxRichTextTableTemplateCommand& added =
        editor.GetTemplate().GetCommand(editor.GetTemplate().GetCommandCount() - 1);
    added.m_cellFormatting.SetBackgroundColour(wxColour(200, 0, 0));
    // Leaving the command writes the still empty bound controls into it, so the bounds are set
    // after this; set earlier, they would be overwritten.
    editor.SelectCommand(-1);
    added.m_firstColumn = "1";
    added.m_lastColumn = "$LASTCOL$";
    added.m_firstRow = added.m_lastRow = "$LASTROW$";
    // False leaves the controls out of it, so the preview shows the template as just edited in
    // code.
    editor.UpdatePreview(false);
    wxRichTextTable* preview = PreviewTable(editor.GetPreview());
    ASSERT_TRUE(preview);
    EXPECT_EQ(wxColour(200, 0, 0),
              preview->GetCell(preview->GetRowCount() - 1, 0)->GetAttributes().GetBackgroundColour());
    ASSERT_TRUE(editor.AcceptName());
    ASSERT_TRUE(Gallery().ReplaceSelectedTemplate(editor.GetTemplate()));
    EXPECT_TRUE(manager.IsModified());

    control->WriteText("above");
    control->Newline();
    wxRichTextTable* table = control->WriteTable(3, 2);
    ASSERT_TRUE(table);
    wxRichTextTableTemplateOptions options;
    // Applying a template can put another table in the buffer in place of the one passed in, so
    // the checks use the returned table.
    wxRichTextTable* applied = ApplyTableTemplateWithUndo(control, table, Gallery().GetSelectedTemplate(), options);
    ASSERT_TRUE(applied);
    for (int column = 0; column < 2; ++column) {
        // In a table of three rows $LASTROW$ is row index 2, so both of its cells take the new
        // colour while row index 1 does not.
        EXPECT_EQ(wxColour(200, 0, 0), applied->GetCell(2, column)->GetAttributes().GetBackgroundColour());
        EXPECT_NE(wxColour(200, 0, 0), applied->GetCell(1, column)->GetAttributes().GetBackgroundColour());
    }
}

TEST_F(GalleryCommandsTest, GalleryFilesAreSavedMergedAndOpenedAndABadFileChangesNothing)
{
    const quobe::test::TempDir temp;
    const wxString folder = temp.Path();
    const wxString saved = folder + "/Mine.tablegallery";
    // Set beforehand so that saving has a flag to clear.
    manager.SetModified(true);
    ASSERT_TRUE(Gallery().SaveGalleryTo(saved));
    EXPECT_FALSE(manager.IsModified());
    EXPECT_EQ(saved, manager.GetFilename());
    const std::string standard = Names();

    // Merging the same file adds nothing; one with a new name and one differing in case adds both.
    EXPECT_EQ(0, Gallery().MergeGallery(saved));
    EXPECT_FALSE(manager.IsModified());
    wxRichTextTableTemplateManager other;
    wxRichTextTableTemplate extra = *manager.GetTemplates().GetItem(0);
    extra.m_name = "Zebra";
    other.GetTemplates().Add(extra);
    // Differs from an existing name in case alone, which is enough to count as a new template when
    // merging.
    extra.m_name = manager.GetTemplates().GetItem(0)->m_name.Upper();
    other.GetTemplates().Add(extra);
    const wxString more = folder + "/More.tablegallery";
    ASSERT_TRUE(other.SaveFile(more));
    EXPECT_EQ(2, Gallery().MergeGallery(more));
    EXPECT_TRUE(manager.IsModified());
    EXPECT_EQ(Names() + "|" + _("(custom)").utf8_string(), Listed());

    // A file that is not a gallery is refused with a message and leaves the collection and the
    // file name alone.
    const wxString bad = folder + "/Bad.tablegallery";
    {
        wxFileOutputStream out(bad);
        // Well-formed XML with the wrong root element, 26 bytes long. The enclosing block closes
        // the stream, so the file is complete before it is opened.
        out.Write("<other><template/></other>", 26);
    }
    const std::string merged = Names();
    {
        AnsweredDialogs answers(wxID_OK);
        EXPECT_FALSE(Gallery().OpenGallery(bad));
        // A file that cannot be read gives -1, as distinct from 0 for a file with nothing new.
        // Each of the two refusals shows one message.
        EXPECT_EQ(-1, Gallery().MergeGallery(folder + "/Missing.tablegallery"));
        EXPECT_EQ(2u, answers.captions.GetCount());
    }
    EXPECT_EQ(merged, Names());
    // Neither the merged file nor the refused ones replace the name of the gallery last saved.
    EXPECT_EQ(saved, manager.GetFilename());

    // Opening replaces the collection and keeps the modified flag as it was.
    ASSERT_TRUE(Gallery().OpenGallery(saved));
    EXPECT_EQ(standard, Names());
    // The flag was set by the earlier merge and is still set after opening.
    EXPECT_TRUE(manager.IsModified());
    EXPECT_EQ(0, Gallery().GetSelection());
}

} // namespace
