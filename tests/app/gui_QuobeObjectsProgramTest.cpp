// The objects a writer places through the Insert menu's keys in the real program: comments,
// conditions, reference marks, word breaks and objects chosen from the object list, each saved and
// read back from the stored section.
#include "QuobeProgramDriver.h"

#include "richtextutils/wxRichTextObjectIterator.h"

#include <map>

#include <wx/image.h>

using namespace quobe::test::program;

namespace {

// The stored section's paragraphs as text, each element object shown as "[tag]" or "[/tag]"; the
// properties of the start objects, by tag, in the list.
std::string StoredElements(const wxString& path, const wxString& title,
                           std::map<std::string, wxRichTextProperties>* starts = nullptr)
{
    std::string shown;
    const bool read = WithStoredSection(path, title, [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
             node = node->GetNext()) {
            auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
            if (!paragraph)
                continue;
            if (!shown.empty())
                shown += "|";
            for (wxRichTextObjectList::compatibility_iterator child = paragraph->GetChildren().GetFirst();
                 child; child = child->GetNext()) {
                wxRichTextObject* object = child->GetData();
                if (auto* text = wxDynamicCast(object, wxRichTextPlainText)) {
                    shown += Utf8(text->GetText());
                    continue;
                }
                const wxRichTextProperties& properties = object->GetProperties();
                const std::string tag = Utf8(properties.GetPropertyString("ActualTag"));
                if (tag.empty())
                    continue;
                const bool end = properties.GetPropertyString("EndTag") == "yes";
                shown += "[" + std::string(end ? "/" : "") + tag + "]";
                if (!end && starts)
                    (*starts)[tag] = properties;
            }
        }
    });
    return read ? shown : "(unread)";
}

// Waits until the stored section shows the elements, answering the last text read.
std::string WaitForStoredElements(const wxString& path, const wxString& title, const std::string& expected,
                                  std::map<std::string, wxRichTextProperties>* starts = nullptr)
{
    std::string shown;
    for (int i = 0; i < 100 && shown != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shown = StoredElements(path, title, starts);
    }
    return shown;
}

} // namespace

class QuobeObjectsUserPath : public QuobeUserPath
{
protected:
    // Presses the keys, waits for the dialog of that class, types into its focused box, takes a
    // screenshot and clicks OK; false when the dialog did not come or did not go.
    bool AnswerDialog(ChildProcess& program, const std::string& keys, const std::string& dialog,
                      const std::string& typed, const std::string& shot)
    {
        Xdo({"key", "--clearmodifiers", keys});
        std::string tree = WaitForTreeLine(program, "window " + dialog);
        if (!Contains(tree, "window " + dialog)) {
            ADD_FAILURE() << dialog << " did not open:\n" << tree;
            return false;
        }
        if (!typed.empty())
            Xdo({"type", "--delay", "40", typed});
        Screenshot(shot);
        tree = WindowTree(program);
        const auto [okX, okY] = ClickPoint(OKButtonLine(tree));
        if (okX.empty()) {
            ADD_FAILURE() << "no OK button:\n" << tree;
            return false;
        }
        Xdo({"mousemove", "--sync", okX, okY});
        Xdo({"click", "1"});
        for (int i = 0; i < 100 && Contains(tree, "window " + dialog); ++i)
            tree = WindowTree(program);
        if (Contains(tree, "window " + dialog)) {
            ADD_FAILURE() << dialog << " did not close:\n" << tree;
            return false;
        }
        return true;
    }
};

TEST_F(QuobeObjectsUserPath, CommentConditionReferenceMarkAndWordBreakWrapWhatIsSelectedAndAreSaved)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Marks.quobe");
    WriteUserConfig("[Misc]\nGlobalUserName=Ann Author\nUserInitials=AA\n");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);

    // A comment round the word just typed: Ctrl+; opens the comment dialog on the new comment.
    ASSERT_TRUE(TypeInProgram(*program, "Alpha beta"));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"Alpha beta\""), "Alpha beta"));
    Xdo({"key", "--clearmodifiers", "shift+ctrl+Left"});
    ASSERT_TRUE(AnswerDialog(*program, "ctrl+semicolon", "wxRichTextNoteDialog", "Check this",
                             "objects-comment.png"));

    // A condition round the next word.
    Xdo({"key", "--clearmodifiers", "End"});
    ASSERT_TRUE(TypeInProgram(*program, " gamma"));
    Xdo({"key", "--clearmodifiers", "shift+ctrl+Left"});
    ASSERT_TRUE(AnswerDialog(*program, "shift+ctrl+u", "wxRichTextConditionalContentDialog", "print",
                             "objects-condition.png"));

    // A reference mark round the next.
    Xdo({"key", "--clearmodifiers", "End"});
    ASSERT_TRUE(TypeInProgram(*program, " delta"));
    Xdo({"key", "--clearmodifiers", "shift+ctrl+Left"});
    ASSERT_TRUE(
        AnswerDialog(*program, "shift+alt+r", "wxRichTextBookmarkDialog", "mark1", "objects-ref.png"));

    // A word break between two halves of a long word: no dialog, one object.
    Xdo({"key", "--clearmodifiers", "End"});
    ASSERT_TRUE(TypeInProgram(*program, " long"));
    Xdo({"key", "--clearmodifiers", "shift+alt+w"});
    ASSERT_TRUE(TypeInProgram(*program, "word"));
    Screenshot("objects-marks-in-text.png");
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));

    std::map<std::string, wxRichTextProperties> starts;
    EXPECT_EQ("Alpha [comment]beta[/comment] [condition]gamma[/condition] [ref]delta[/ref] long[wbr]word",
              WaitForStoredElements(path, wxT("Chapter"),
                                    "Alpha [comment]beta[/comment] [condition]gamma[/condition] "
                                    "[ref]delta[/ref] long[wbr]word",
                                    &starts))
        << program->Output();
    EXPECT_EQ("Check this", Utf8(starts["comment"].GetPropertyString("NoteText")));
    EXPECT_EQ("Ann Author", Utf8(starts["comment"].GetPropertyString("NoteAuthor")));
    EXPECT_EQ("AA", Utf8(starts["comment"].GetPropertyString("NoteInitials")));
    EXPECT_EQ("mark1", Utf8(starts["ref"].GetPropertyString("Id")));
    EXPECT_EQ("comment", Utf8(starts["comment"].GetPropertyString("Tag")));

    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

TEST_F(QuobeObjectsUserPath, AnObjectChosenFromTheObjectListByTypingItsNameIsInserted)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Objects.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Start"));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"Start\""), "Start"));

    // The list takes the typing into its search box; Enter with one match inserts it.
    Xdo({"key", "--clearmodifiers", "shift+ctrl+p"});
    std::string tree = WaitForTreeLine(*program, "window qbRichTextObjectSelectionDialog");
    ASSERT_TRUE(Contains(tree, "window qbRichTextObjectSelectionDialog")) << tree;
    Screenshot("objects-list.png");
    Xdo({"type", "--delay", "60", "wbr"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("objects-list-search.png");
    Xdo({"key", "Return"});
    for (int i = 0; i < 100 && Contains(tree, "window qbRichTextObjectSelectionDialog"); ++i)
        tree = WindowTree(*program);
    ASSERT_FALSE(Contains(tree, "window qbRichTextObjectSelectionDialog")) << tree;
    ASSERT_TRUE(TypeInProgram(*program, "end\nctrl+s"));
    EXPECT_EQ("Start[wbr]end", WaitForStoredElements(path, wxT("Chapter"), "Start[wbr]end"))
        << program->Output();

    // Cancel inserts nothing.
    Xdo({"key", "--clearmodifiers", "shift+ctrl+p"});
    tree = WaitForTreeLine(*program, "window qbRichTextObjectSelectionDialog");
    ASSERT_TRUE(Contains(tree, "window qbRichTextObjectSelectionDialog")) << tree;
    Xdo({"key", "Escape"});
    for (int i = 0; i < 100 && Contains(tree, "window qbRichTextObjectSelectionDialog"); ++i)
        tree = WindowTree(*program);
    ASSERT_TRUE(TypeInProgram(*program, "!\nctrl+s"));
    EXPECT_EQ("Start[wbr]end!", WaitForStoredElements(path, wxT("Chapter"), "Start[wbr]end!"))
        << program->Output();

    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

namespace {

// A chapter that opens with a picture, 120 by 80 pixels, followed by a line of text.
void StorePictureChapter(qbProject& project, const wxString& title)
{
    auto* section = wxDynamicCast(FindTitled(project.GetProjectRoot(), title), qbTextSectionScrap);
    if (!section)
        return;
    wxRichTextBuffer buffer;
    buffer.AddParagraph(wxT(" after the picture"));
    auto* paragraph = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    wxImage picture(120, 80);
    picture.SetRGB(wxRect(0, 0, 120, 80), 30, 90, 200);
    wxRichTextImageBlock block;
    block.MakeImageBlock(picture, wxBITMAP_TYPE_PNG, 80);
    auto* image = new wxRichTextImage(block, paragraph);
    paragraph->InsertChild(image, paragraph->GetChild(0));
    buffer.UpdateRanges();
    section->SetLoaded(true);
    section->StoreFromBuffer(buffer);
    section->SetModified(true);
}

} // namespace

// Clicking a picture in the text opens the program's Picture Properties dialog, with its own picture
// page in front of the size and box pages, not the toolkit's formatting dialog.
TEST_F(QuobeObjectsUserPath, ClickingAPictureOpensTheProgramsPictureProperties)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Pictures.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"),
                                  [](qbProject& project) { StorePictureChapter(project, wxT("Chapter")); });
    ASSERT_TRUE(program);
    const std::string editor = WaitForEditor(*program);
    const size_t origin = editor.find(" origin=");
    ASSERT_NE(std::string::npos, origin) << editor;
    const std::string point = editor.substr(origin + 8, editor.find(' ', origin + 8) - origin - 8);
    const int x = std::stoi(point.substr(0, point.find(','))) + 50;
    const int y = std::stoi(point.substr(point.find(',') + 1)) + 40;
    Xdo({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
    Xdo({"click", "1"});

    const std::string tree = WaitForTreeLine(*program, "title=\"Picture Properties\"");
    Screenshot("objects-picture-properties.png");
    const std::string dialog = LineStarting(tree, "top wxRichTextFormattingDialog");
    EXPECT_TRUE(Contains(dialog, "title=\"Picture Properties\"")) << tree;
    EXPECT_TRUE(Contains(tree, "pages=\"Picture|")) << tree;

    Xdo({"key", "Escape"});
    EXPECT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

namespace {

// A property of the stored section's first picture; "(none)" when the section has no picture.
std::string StoredPictureProperty(const wxString& path, const wxString& title, const wxString& name)
{
    std::string value = "(none)";
    WithStoredSection(path, title, [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        wxRichTextObjectIterator it;
        it.Init(&buffer, wxRichTextObjectIterator::Descend);
        for (bool on = it.FirstObject(); on; on = it.NextObject())
            if (auto* picture = wxDynamicCast(it.GetObject(), wxRichTextImage)) {
                value = Utf8(picture->GetProperties().GetPropertyString(name));
                return;
            }
    });
    return value;
}

} // namespace

// By keys alone: the context menu key on the picture at the caret, its Picture item (the last), the
// Picture page in front; the alternative text typed there is in the saved project.
TEST_F(QuobeObjectsUserPath, AlternativeTextTypedOnThePicturePageIsSaved)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/PicturePage.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"),
                                  [](qbProject& project) { StorePictureChapter(project, wxT("Chapter")); });
    ASSERT_TRUE(program);
    ASSERT_FALSE(WaitForEditor(*program).empty());
    Xdo({"key", "--clearmodifiers", "ctrl+Home"});
    Xdo({"key", "--clearmodifiers", "Menu"});
    // The picture's own item ends the menu: Up from nothing highlighted reaches it. An Up that comes
    // before the menu is up moves the caret, which at the start of the text stays where it is.
    const std::string picture = "popup-highlighted \"Picture\"";
    std::string tree;
    for (int i = 0; i < 40 && !Contains(tree, picture) && program->IsRunning(); ++i) {
        if (!Contains(tree, "popup-highlighted") && i % 4 == 0)
            Xdo({"key", "Up"});
        else if (Contains(tree, "popup-highlighted"))
            Xdo({"key", "End"});
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        tree = WindowTree(*program);
    }
    ASSERT_TRUE(Contains(tree, picture)) << tree;
    Screenshot("objects-picture-context-menu.png");
    Xdo({"key", "Return"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Picture Properties")) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "pages=\"Picture|");
    ASSERT_TRUE(Contains(tree, "pages=\"Picture|")) << tree;

    // The dialog opens on its tabs; Tab goes on to the name, the box style's field and its button, and
    // the alternative text.
    Xdo({"key", "--delay", "150", "Tab", "Tab", "Tab", "Tab"});
    Xdo({"type", "--delay", "40", "A blue square"});
    tree = WaitForTreeLine(*program, "field=\"A blue square\"");
    ASSERT_TRUE(Contains(LineWithAll(tree, {"field=\"A blue square\"", "tip=\"Optional alternative text"}),
                         "field=")) << tree;
    Screenshot("objects-picture-page.png");
    const auto [okX, okY] = ClickPoint(OKButtonLine(tree));
    ASSERT_FALSE(okX.empty()) << tree;
    Xdo({"mousemove", "--sync", okX, okY});
    Xdo({"click", "1"});
    EXPECT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    std::string stored;
    for (int i = 0; i < 100 && stored != "A blue square"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = StoredPictureProperty(path, wxT("Chapter"), wxT("Alt"));
    }
    EXPECT_EQ("A blue square", stored) << program->Output();

    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

namespace {

// The text of every page of the book joined, markup included.
std::string CompiledPages(const wxString& path)
{
    std::string pages;
    for (const auto& [name, content] : ZipEntries(path))
        if (name.size() > 6 && name.compare(name.size() - 6, 6, ".xhtml") == 0)
            pages += content;
    return pages;
}

// The properties of the first text box of the stored section; empty when it has none.
wxRichTextProperties StoredBoxProperties(const wxString& path, const wxString& title, bool& found)
{
    wxRichTextProperties properties;
    found = false;
    WithStoredSection(path, title, [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        wxRichTextObjectIterator it;
        it.Init(&buffer, wxRichTextObjectIterator::Descend);
        for (bool on = it.FirstObject(); on && !found; on = it.NextObject())
            if (auto* box = wxDynamicCast(it.GetObject(), wxRichTextBox)) {
                properties = box->GetProperties();
                found = true;
            }
    });
    return properties;
}

} // namespace

// A text box's HTML attributes, given on the Advanced page of the box dialog, are saved with the
// section and written into the compiled page.
TEST_F(QuobeObjectsUserPath, AnAttributeSetOnTheBoxDialogsAdvancedPageIsSavedAndCompiled)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Boxes.quobe");
    const wxString book = folder.File("work/Boxes.epub");
    // Kindle books are left out here: the program makes the Epub only.
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Before the box"));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"Before the box\""), "Before the box"));

    // Insert > Text Box opens the box dialog; its pages end with the Advanced page.
    Xdo({"key", "--clearmodifiers", "shift+ctrl+j"});
    std::string tree = WaitForTreeLine(*program, "title=\"Box Properties\"");
    ASSERT_TRUE(Contains(tree, "title=\"Box Properties\"")) << tree;
    EXPECT_TRUE(Contains(tree, "|Advanced\"")) << tree;
    for (int i = 0; i < 10 && !Contains(LineStarting(tree, "window wxRichTextObjectPropertiesPage"), "onscreen=1");
         ++i) {
        Xdo({"key", "--clearmodifiers", "ctrl+Page_Down"});
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        tree = WindowTree(*program);
    }
    ASSERT_TRUE(Contains(LineStarting(tree, "window wxRichTextObjectPropertiesPage"), "onscreen=1")) << tree;

    // Into the page, Ctrl+F to its search field, the row found by its label, and its value typed.
    Xdo({"key", "--clearmodifiers", "Tab"});
    Xdo({"key", "--clearmodifiers", "ctrl+f"});
    Xdo({"type", "--delay", "60", "Class"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Xdo({"key", "Return"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Xdo({"type", "--delay", "60", "sidebar"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("objects-box-advanced-page.png");
    tree = WindowTree(*program);
    ASSERT_TRUE(Contains(tree, "field=\"sidebar\"")) << tree;
    const auto [okX, okY] = ClickPoint(OKButtonLine(tree));
    ASSERT_FALSE(okX.empty()) << tree;
    Xdo({"mousemove", "--sync", okX, okY});
    Xdo({"click", "1"});
    for (int i = 0; i < 100 && Contains(tree, "title=\"Box Properties\""); ++i)
        tree = WindowTree(*program);
    ASSERT_FALSE(Contains(tree, "title=\"Box Properties\"")) << tree;

    // Text typed after the new box, then the section saved: the box keeps its class.
    ASSERT_TRUE(TypeInProgram(*program, "Inside the box"));
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    bool found = false;
    wxRichTextProperties stored;
    for (int i = 0; i < 100 && stored.GetPropertyString("Class") != "sidebar"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = StoredBoxProperties(path, wxT("Chapter"), found);
    }
    ASSERT_TRUE(found) << program->Output();
    EXPECT_EQ("sidebar", Utf8(stored.GetPropertyString("Class")));
    Screenshot("objects-box-in-text.png");

    // The compile key writes the class onto the box in the page.
    Xdo({"key", "F7"});
    for (int i = 0; i < 480 && program->IsRunning() && !wxFileName::FileExists(book); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(wxFileName::FileExists(book)) << WindowTree(*program) << program->Output();
    std::string pages;
    for (int i = 0; i < 40 && pages.find("Inside the box") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        pages = CompiledPages(book);
    }
    EXPECT_NE(std::string::npos, pages.find("class=\"sidebar\"")) << pages;
    EXPECT_NE(std::string::npos, pages.find("Inside the box")) << pages;
    AnswerMessages();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    program->WaitForExit(30);
}
