#include "QuobeProgramDriver.h"

#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"

using namespace quobe::test::program;

namespace {

// A chapter as an import leaves it: blanks around the first line, an empty paragraph and a phrase
// set in a font of its own.
void StoreMessyChapter(qbProject& project, const wxString& title)
{
    auto* section = wxDynamicCast(FindTitled(project.GetProjectRoot(), title), qbTextSectionScrap);
    wxRichTextStyleSheet* sheet = project.FindStyleSheet(wxString());
    if (!section || !sheet)
        return;
    wxRichTextBuffer buffer;
    buffer.SetStyleSheet(sheet);
    for (const wxString& text : {wxString("  Rain fell.  "), wxString(), wxString("Set in Courier.")}) {
        auto* paragraph = new wxRichTextParagraph(text, &buffer);
        paragraph->GetAttributes().SetParagraphStyleName("Normal");
        buffer.AppendChild(paragraph);
    }
    buffer.UpdateRanges();
    wxRichTextAttr courier;
    courier.SetFontFaceName("Courier New");
    const long start = buffer.GetText().Find("Courier");
    wxAutomaticStylesHelper(&buffer).ApplyStyleToRange(wxRichTextRange(start, start + 6), courier,
                                                       wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    section->SetLoaded(true);
    section->StoreFromBuffer(buffer);
    section->SetModified(true);
    buffer.SetStyleSheet(nullptr);
}

// A chapter of one paragraph whose lines are split by line breaks, as pasted text often is.
void StoreBrokenLines(qbProject& project, const wxString& title)
{
    const wxString lineBreak(wxRichTextLineBreakChar);
    StoreStyledParagraphs(project, title, {{"Normal", "Rain fell." + lineBreak + "Wind rose."}});
}

// A chapter whose figure paragraph holds the bookmark "fig", and a chapter that refers to it with a
// cross-reference naming the print book page 12.
void StoreCrossReferencedChapters(qbProject& project, const wxString& target, const wxString& source)
{
    auto* figure = wxDynamicCast(FindTitled(project.GetProjectRoot(), target), qbTextSectionScrap);
    auto* reference = wxDynamicCast(FindTitled(project.GetProjectRoot(), source), qbTextSectionScrap);
    if (!figure || !reference)
        return;
    const auto store = [](qbTextSectionScrap* section, const wxString& text, wxRichTextField* field) {
        wxRichTextBuffer buffer;
        auto* paragraph = new wxRichTextParagraph(text, &buffer);
        paragraph->GetAttributes().SetParagraphStyleName("Normal");
        paragraph->AppendChild(field);
        buffer.AppendChild(paragraph);
        buffer.UpdateRanges();
        section->SetLoaded(true);
        section->StoreFromBuffer(buffer);
        section->SetModified(true);
        buffer.SetStyleSheet(nullptr);
    };
    auto* bookmark = new wxRichTextField("bookmark");
    bookmark->GetProperties().SetProperty("object-name", wxString("bookmark"));
    bookmark->GetProperties().SetProperty("FieldType", wxString("bookmark"));
    bookmark->GetProperties().SetProperty("URL", wxString("bookmark:fig"));
    store(figure, "The map of the valley.", bookmark);
    auto* crossReference = new wxRichTextField("cross-ref");
    crossReference->GetProperties().SetProperty("object-name", wxString("cross-ref"));
    crossReference->GetProperties().SetProperty("FieldType", wxString("cross-ref"));
    crossReference->GetProperties().SetProperty("Field-Link", wxString::Format("%d,fig", figure->GetId()));
    crossReference->GetProperties().SetProperty("Field-Page number", wxString("12"));
    store(reference, "See the map on page ", crossReference);
}

// The print book page numbers of the stored section's page fields, in order.
std::vector<std::string> StoredPageFields(const wxString& path, const wxString& title)
{
    std::vector<std::string> pages;
    WithStoredSection(path, title, [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        for (wxRichTextObject* child : buffer.GetChildren())
            for (wxRichTextObject* object : static_cast<wxRichTextParagraph*>(child)->GetChildren())
                if (object->GetProperties().GetPropertyString("object-name") == "page")
                    pages.push_back(Utf8(object->GetProperties().GetPropertyString("Field-Page number")));
    });
    return pages;
}

// The texts of the stored section's paragraphs.
std::vector<std::string> StoredParagraphs(const wxString& path, const wxString& title)
{
    std::vector<std::string> texts;
    WithStoredSection(path, title, [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        for (wxRichTextObject* child : buffer.GetChildren())
            texts.push_back(Utf8(child->GetTextForRange(child->GetRange())));
    });
    return texts;
}

// The faces of the stored section's text runs, in order.
std::vector<std::string> StoredFaces(const wxString& path, const wxString& title)
{
    std::vector<std::string> faces;
    WithStoredSection(path, title, [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        for (wxRichTextObject* child : buffer.GetChildren())
            for (wxRichTextObject* run : static_cast<wxRichTextParagraph*>(child)->GetChildren())
                if (run->GetAttributes().HasFontFaceName())
                    faces.push_back(Utf8(run->GetAttributes().GetFontFaceName()));
    });
    return faces;
}

// The first line holding the part within the dialog's windows (the clean-up dialog's unless named).
std::string WindowLine(const std::string& tree, const std::string& part,
                       const std::string& top = "top qbAdvancedDocumentCleanupDialog")
{
    const size_t dialog = tree.find(top);
    std::istringstream in(dialog == std::string::npos ? std::string() : tree.substr(dialog));
    std::string line;
    while (std::getline(in, line))
        if (Contains(line, part))
            return line;
    return std::string();
}

// The last line holding the part within the clean-up dialog's windows.
std::string LastWindowLine(const std::string& tree, const std::string& part)
{
    const size_t dialog = tree.find("top qbAdvancedDocumentCleanupDialog");
    std::istringstream in(dialog == std::string::npos ? std::string() : tree.substr(dialog));
    std::string line;
    std::string last;
    bool first = true;
    while (std::getline(in, line)) {
        // The dialog's windows end where the next window at the top starts.
        if (!first && line.rfind("top ", 0) == 0)
            break;
        first = false;
        if (Contains(line, part))
            last = line;
    }
    return last;
}

// Two chapters that spell "colour", and the project's own preset library that makes it "color".
void StoreColourChapters(qbProject& project)
{
    StoreStyledParagraphs(project, wxT("Chapter One"), {{"Normal", "The colour of rain."}});
    StoreStyledParagraphs(project, wxT("Chapter Two"), {{"Normal", "Grey colour."}});
    wxRichTextAdvancedFindPresetLibrary house("House style");
    wxRichTextAdvancedFindPreset preset;
    preset.SetName("colour to color");
    preset.SetSearchText("colour");
    preset.SetReplaceText("color");
    preset.SetMatchWholeWord(true);
    house.GetPresets().Add(preset);
    project.GetProjectData().m_findPresetCollection.Add(house);
    project.SetModified(true);
}

void Click(const std::string& line)
{
    const auto [x, y] = ClickPoint(line);
    ASSERT_FALSE(x.empty()) << line;
    Xdo({"mousemove", "--sync", x, y});
    Xdo({"click", "1"});
}

// The writer's road through the clean-up dialog.
class QuobeCleanupPath : public QuobeUserPath
{
protected:
    // An operation found by typing in the dialog's search field, then ticked in the list; the window
    // tree once the tick shows.
    std::string TickOperation(ChildProcess& program, const std::string& search, int item)
    {
        // The search field is the dialog's last text field (the description box comes before it).
        Click(LastWindowLine(WindowTree(program), "window wxTextCtrl name=\"text\""));
        Xdo({"key", "ctrl+a"});
        Xdo({"type", "--delay", "20", search});
        const std::string row = "checkitem " + std::to_string(item) + " checked=0";
        // The list scrolls to the match smoothly: its place is taken once it holds still.
        std::string shown = WaitForTreeLine(program, row);
        std::string at = WindowLine(shown, row);
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            const std::string again = WindowLine(WindowTree(program), row);
            if (again == at)
                break;
            at = again;
        }
        Click(at);
        shown = WaitForTreeLine(program, "checkitem " + std::to_string(item) + " checked=1");
        EXPECT_TRUE(Contains(shown, "checkitem " + std::to_string(item) + " checked=1")) << shown;
        return shown;
    }

    // The message box whose text holds the part, once the program shows it; empty when it does not.
    std::string WaitForMessageBox(ChildProcess& program, const std::string& part)
    {
        for (int i = 0; i < 120 && program.IsRunning(); ++i) {
            std::istringstream in(WindowTree(program));
            std::string line;
            while (std::getline(in, line))
                if (line.rfind("message title=", 0) == 0 && Contains(line, part))
                    return line;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return std::string();
    }
};

// Formatting Cleanup from the Format menu: the writer ticks three operations, lets the font go even
// where it shows, agrees, and is told the count; the editor shows the cleaned chapter at once and
// the saved chapter is clean; Edit > Undo Formatting Cleanup brings the chapter back as it was.
TEST_F(QuobeCleanupPath, FormattingCleanupCleansTheBookAndOneUndoRestoresIt)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"),
                                  [](qbProject& project) { StoreMessyChapter(project, wxT("Chapter One")); });
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForEditor(*program, "  Rain fell.  \\n\\nSet in Courier."), "window"));

    Xdo({"key", "--delay", "80", "alt+o", "b", "c"});
    std::string tree = WaitForTreeLine(*program, "top qbAdvancedDocumentCleanupDialog");
    ASSERT_TRUE(Contains(tree, "title=\"Formatting Cleanup\"")) << tree;
    Screenshot("formatting-cleanup-dialog.png");

    tree = TickOperation(*program, "font names", 1);
    // The operation's options are in the property editor: the writer lets the font go even where
    // it shows.
    const std::string row = "gridrow \"Only remove if the appearance will not be affected\"";
    const std::string keep = WindowLine(tree, row);
    ASSERT_TRUE(Contains(keep, "value=\"True\"")) << tree;
    for (int click = 0; click < 2 && !Contains(WindowLine(WindowTree(*program), row), "value=\"False\""); ++click) {
        Click(keep);
        for (int i = 0; i < 20 && !Contains(WindowLine(WindowTree(*program), row), "value=\"False\""); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(Contains(WindowLine(WindowTree(*program), row), "value=\"False\"")) << WindowTree(*program);
    Screenshot("formatting-cleanup-option.png");
    TickOperation(*program, "start and end", 6);
    TickOperation(*program, "empty paragraphs", 23);
    tree = WaitForTreeLine(*program, "ticked=\"1,6,23\"");
    Screenshot("formatting-cleanup-chosen.png");
    ASSERT_TRUE(Contains(tree, "ticked=\"1,6,23\"")) << tree;

    Click(WindowLine(tree, "window wxButton name=\"button\" label=\"&OK\""));
    const std::string confirm = WaitForMessageBox(*program, "Are you sure you want to clean up the book?");
    ASSERT_FALSE(confirm.empty()) << WindowTree(*program);
    EXPECT_TRUE(Contains(confirm, "title=\"Confirm Cleanup\"")) << confirm;
    AnswerMessages("yes");
    ProbeRequestDone(*program, "answer");
    const std::string count = WaitForMessageBox(*program, "Number of changes: ");
    ASSERT_FALSE(count.empty()) << WindowTree(*program) << program->Output();
    EXPECT_TRUE(Contains(count, "title=\"Formatting Cleanup\"")) << count;
    Screenshot("formatting-cleanup-count.png");
    AnswerMessages();
    ProbeRequestDone(*program, "answer");
    tree = WaitForTreeLine(*program, "text=\"Rain fell.\\nSet in Courier.\"");
    EXPECT_FALSE(Contains(tree, "qbDiagnosticsDialog")) << "nothing to report beyond the count";
    ASSERT_TRUE(Contains(tree, "text=\"Rain fell.\\nSet in Courier.\"")) << tree;
    Screenshot("formatting-cleanup-done.png");
    EXPECT_TRUE(StoredFaces(path, wxT("Chapter One")).empty()) << "the cleaned chapter is saved at once";

    // Edit offers the run as one step to take back; its key is not on the item in this build, so
    // the item is chosen as the menu would send it.
    tree = WindowTree(*program);
    const std::string undo = "menuitem \"Edit > Undo Formatting Cleanup\" id=";
    ASSERT_TRUE(Contains(tree, undo)) << tree;
    const std::string item = tree.substr(tree.find(undo));
    ASSERT_EQ(Field(item.substr(0, item.find('\n')), "enabled"), 1) << item.substr(0, item.find('\n'));
    ASSERT_TRUE(
        ProbeRequest(*program, "command", std::to_string(Field(item.substr(0, item.find('\n')), "id"))));
    tree = WaitForTreeLine(*program, "text=\"  Rain fell.  \\n\\nSet in Courier.\"");
    Screenshot("formatting-cleanup-undone.png");
    EXPECT_TRUE(Contains(tree, "text=\"  Rain fell.  \\n\\nSet in Courier.\"")) << tree;

    Xdo({"key", "ctrl+s"});
    const wxString restored = wxT("  Rain fell.  \n\nSet in Courier.");
    EXPECT_EQ(restored, WaitForStoredText(path, wxT("Chapter One"), restored)) << program->Output();
    EXPECT_EQ(StoredFaces(path, wxT("Chapter One")), std::vector<std::string>{"Courier New"});
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// A chapter pasted with line breaks between its lines becomes one paragraph per line through
// Formatting Cleanup, and the saved chapter holds the paragraphs.
TEST_F(QuobeCleanupPath, FormattingCleanupTurnsLineBreaksIntoParagraphs)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"),
                                  [](qbProject& project) { StoreBrokenLines(project, wxT("Chapter One")); });
    ASSERT_TRUE(program);
    ASSERT_EQ(StoredParagraphs(path, wxT("Chapter One")).size(), 1u);

    Xdo({"key", "--delay", "80", "alt+o", "b", "c"});
    std::string tree = WaitForTreeLine(*program, "top qbAdvancedDocumentCleanupDialog");
    ASSERT_TRUE(Contains(tree, "title=\"Formatting Cleanup\"")) << tree;
    TickOperation(*program, "line breaks to", 9);
    tree = WaitForTreeLine(*program, "ticked=\"9\"");
    ASSERT_TRUE(Contains(tree, "ticked=\"9\"")) << tree;
    Screenshot("formatting-cleanup-line-breaks-chosen.png");
    Click(WindowLine(tree, "window wxButton name=\"button\" label=\"&OK\""));

    ASSERT_FALSE(WaitForMessageBox(*program, "Are you sure you want to clean up the book?").empty())
        << WindowTree(*program);
    AnswerMessages("yes");
    ProbeRequestDone(*program, "answer");
    const std::string count = WaitForMessageBox(*program, "Number of changes: ");
    EXPECT_TRUE(Contains(count, "Number of changes: 1")) << count << program->Output();
    Screenshot("formatting-cleanup-line-breaks-count.png");
    AnswerMessages();
    ProbeRequestDone(*program, "answer");
    EXPECT_EQ(StoredParagraphs(path, wxT("Chapter One")),
              (std::vector<std::string>{"Rain fell.", "Wind rose."}))
        << "the cleaned chapter is saved at once";
    Screenshot("formatting-cleanup-line-breaks-done.png");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// A chapter imported from another program: its heading names a style this book calls otherwise,
// and a paragraph names a style the book never had. The project already knows how the heading's
// style is called here.
TEST_F(QuobeCleanupPath, FormattingCleanupSubstitutesAndRepairsMissingStyles)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"), [](qbProject& project) {
        project.GetProjectData().m_missingParagraphStyleSubstitutions = wxT("Chapter Heading:Heading 1");
        StoreStyledParagraphs(project, wxT("Chapter One"),
                              {{"Chapter Heading", "Rain"}, {"Imported Quote", "Wind rose over the hills."}});
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForEditor(*program, "Rain\nWind rose over the hills."), "window"));

    Xdo({"key", "--delay", "80", "alt+o", "b", "c"});
    std::string tree = WaitForTreeLine(*program, "top qbAdvancedDocumentCleanupDialog");
    ASSERT_TRUE(Contains(tree, "title=\"Formatting Cleanup\"")) << tree;
    TickOperation(*program, "paragraph style names", 19);
    TickOperation(*program, "substitute missing", 22);
    tree = WaitForTreeLine(*program, "ticked=\"19,22\"");
    ASSERT_TRUE(Contains(tree, "ticked=\"19,22\"")) << tree;
    Screenshot("formatting-cleanup-styles-chosen.png");
    Click(WindowLine(tree, "window wxButton name=\"button\" label=\"&OK\""));

    ASSERT_FALSE(WaitForMessageBox(*program, "Are you sure you want to clean up the book?").empty())
        << WindowTree(*program);
    AnswerMessages("yes");
    ProbeRequestDone(*program, "answer");
    const std::string count = WaitForMessageBox(*program, "Number of changes: ");
    EXPECT_TRUE(Contains(count, "Number of changes: 2")) << count << program->Output();
    AnswerMessages();
    ProbeRequestDone(*program, "answer");

    // What the substitution did is listed for the writer.
    tree = WaitForTreeLine(*program, "top qbDiagnosticsDialog");
    ASSERT_TRUE(Contains(tree, "top qbDiagnosticsDialog")) << tree << program->Output();
    EXPECT_TRUE(Contains(tree, "Replaced paragraph style Chapter Heading with Heading 1.")) << tree;
    Screenshot("formatting-cleanup-styles-log.png");
    const std::string dialog = tree.substr(tree.find("top qbDiagnosticsDialog"));
    Click(OKButtonLine(dialog));

    std::vector<std::string> styles;
    for (int i = 0; i < 40 && styles.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        WithStoredSection(path, wxT("Chapter One"), [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
            for (wxRichTextObject* child : buffer.GetChildren())
                styles.push_back(Utf8(child->GetAttributes().GetParagraphStyleName()));
        });
    }
    EXPECT_EQ(styles, (std::vector<std::string>{"Heading 1", "Imported Quote"}));
    Xdo({"key", "ctrl+s"});
    EXPECT_EQ(WaitForTitle(*program, "Book - Quobe - [Chapter One]"), "Book - Quobe - [Chapter One]")
        << "the repaired style sheet is saved";
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    qbQuobeProjectData data;
    ASSERT_TRUE(StoredProjectData(path, data));
    EXPECT_EQ(data.m_missingParagraphStyleSubstitutions, "Chapter Heading:Heading 1");
    wxRichTextStyleSheet* sheet = data.m_styleSheets.GetCount() ? data.m_styleSheets.GetSheet(0) : nullptr;
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(sheet->FindParagraphStyle("Imported Quote"), nullptr) << "the repaired style is kept with the book";
}

// A cross-reference that names the print book page of a figure in another chapter: Formatting
// Cleanup puts a page number field in front of the figure's bookmark, and saves that chapter.
TEST_F(QuobeCleanupPath, FormattingCleanupPutsPrintPageNumbersWhereCrossReferencesPoint)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One"), wxT("Chapter Two")}, wxT("Chapter Two"),
                                  [](qbProject& project) {
                                      StoreCrossReferencedChapters(project, wxT("Chapter One"), wxT("Chapter Two"));
                                  });
    ASSERT_TRUE(program);
    ASSERT_TRUE(StoredPageFields(path, wxT("Chapter One")).empty());

    Xdo({"key", "--delay", "80", "alt+o", "b", "c"});
    std::string tree = WaitForTreeLine(*program, "top qbAdvancedDocumentCleanupDialog");
    ASSERT_TRUE(Contains(tree, "title=\"Formatting Cleanup\"")) << tree;
    TickOperation(*program, "print book", 35);
    tree = WaitForTreeLine(*program, "ticked=\"35\"");
    ASSERT_TRUE(Contains(tree, "ticked=\"35\"")) << tree;
    Screenshot("formatting-cleanup-page-numbers-chosen.png");
    Click(WindowLine(tree, "window wxButton name=\"button\" label=\"&OK\""));

    ASSERT_FALSE(WaitForMessageBox(*program, "Are you sure you want to clean up the book?").empty())
        << WindowTree(*program);
    AnswerMessages("yes");
    ProbeRequestDone(*program, "answer");
    const std::string count = WaitForMessageBox(*program, "Number of changes: ");
    EXPECT_TRUE(Contains(count, "Number of changes: 1")) << count << program->Output();
    Screenshot("formatting-cleanup-page-numbers-count.png");
    AnswerMessages();
    ProbeRequestDone(*program, "answer");
    EXPECT_EQ(StoredPageFields(path, wxT("Chapter One")), std::vector<std::string>{"12"})
        << "the chapter with the figure is saved at once";
    EXPECT_TRUE(StoredPageFields(path, wxT("Chapter Two")).empty());
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// Format > Book > Apply Find and Replace Presets: the writer names the project's library, applies
// it and is told the count; both chapters change at once and one undo takes the run back. After a
// restart the dialog still names that library and the project still holds its presets.
TEST_F(QuobeCleanupPath, ApplyPresetsChangesEveryChapterAndTheChoiceAndPresetsOutliveARestart)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One"), wxT("Chapter Two")}, wxT("Chapter One"),
                                  StoreColourChapters);
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForEditor(*program, "The colour of rain."), "window"));
    const std::string top = "top qbApplyPresetsDialog";
    for (int i = 0; i < 120 && !DisplayFocusInMainWindow(program->Pid()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));

    Xdo({"key", "--delay", "80", "alt+o", "b", "a"});
    std::string tree = WaitForTreeLine(*program, top);
    ASSERT_TRUE(Contains(tree, "title=\"Apply Presets\"")) << tree;
    // Under load the window manager hands the dialog the keyboard late; an Alt key before then
    // goes to the main window.
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Apply Presets")) << WindowTree(*program);
    Xdo({"key", "--clearmodifiers", "alt+s"});
    Click(WindowLine(tree, "window wxComboBox", top));
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "20", "Project/House style"});
    Screenshot("apply-presets-dialog.png");
    Xdo({"key", "--clearmodifiers", "alt+p"});
    std::string count = WaitForMessageBox(*program, "There were 2 replacements.");
    ASSERT_FALSE(count.empty()) << WindowTree(*program) << program->Output();
    Screenshot("apply-presets-count.png");
    AnswerMessages();
    ProbeRequestDone(*program, "answer");
    tree = WaitForTreeLine(*program, "text=\"The color of rain.\"");
    EXPECT_TRUE(Contains(tree, "text=\"The color of rain.\"")) << tree;
    EXPECT_EQ(wxString("Grey color."), WaitForStoredText(path, wxT("Chapter Two"), wxT("Grey color.")));
    Xdo({"key", "--clearmodifiers", "Escape"});

    // The run is one step to take back.
    tree = WindowTree(*program);
    const std::string undo = "menuitem \"Edit > Undo Apply Presets\" id=";
    ASSERT_TRUE(Contains(tree, undo)) << tree;
    const std::string item = tree.substr(tree.find(undo));
    ASSERT_TRUE(
        ProbeRequest(*program, "command", std::to_string(Field(item.substr(0, item.find('\n')), "id"))));
    tree = WaitForTreeLine(*program, "text=\"The colour of rain.\"");
    EXPECT_TRUE(Contains(tree, "text=\"The colour of rain.\"")) << tree;
    EXPECT_EQ(wxString("Grey colour."), WaitForStoredText(path, wxT("Chapter Two"), wxT("Grey colour.")));
    Screenshot("apply-presets-undone.png");
    Xdo({"key", "ctrl+s"});
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();
    const std::string settings = ReadText(UserConfig());
    EXPECT_TRUE(Contains(settings, "CustomLibraryPattern=Project/House style")) << settings;

    auto again = StartProbed({Utf8(path)});
    ASSERT_EQ("Book - Quobe", WaitForTitle(*again, "Book - Quobe")) << again->Output();
    // The menu's keys go to the main window only once it holds the display's focus.
    for (int i = 0; i < 120 && !DisplayFocusInMainWindow(again->Pid()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    Xdo({"key", "--delay", "80", "alt+o", "b", "a"});
    ASSERT_TRUE(Contains(WaitForTreeLine(*again, top), top));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*again, "Apply Presets")) << WindowTree(*again);
    Xdo({"key", "--clearmodifiers", "alt+p"});
    count = WaitForMessageBox(*again, "There were 2 replacements.");
    ASSERT_FALSE(count.empty()) << WindowTree(*again) << again->Output();
    Screenshot("apply-presets-after-restart.png");
    AnswerMessages();
    ProbeRequestDone(*again, "answer");
    EXPECT_EQ(wxString("Grey color."), WaitForStoredText(path, wxT("Chapter Two"), wxT("Grey color.")));
    Xdo({"key", "--clearmodifiers", "Escape"});
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    EXPECT_TRUE(again->WaitForExit(30)) << again->Output();
}

} // namespace
