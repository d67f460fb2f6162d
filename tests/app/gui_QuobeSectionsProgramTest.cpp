// A writer's section work in the real program: another document inserted at the caret, the text
// copied as HTML for another program, the section split at the caret; saved, started again and
// compiled, the book holds both halves with the inserted text.
#include "QuobeProgramDriver.h"

#include <cstdio>
#include <fstream>

using namespace quobe::test::program;

namespace {

class SectionsProgramTest : public QuobeUserPath
{
protected:
    static void Keys(const std::string& key) { PressKeys({"key", "--delay", "60", key}); }
    static void Type(const std::string& text) { PressKeys({"type", "--delay", "30", text}); }

    // What another program reads from the clipboard in that form.
    static std::string ClipboardAs(const std::string& target)
    {
        std::string out;
        FILE* pipe = popen(("timeout 10 xclip -o -selection clipboard -t " + target + " 2>/dev/null").c_str(), "r");
        if (!pipe)
            return out;
        char chunk[4096];
        size_t read = 0;
        while ((read = fread(chunk, 1, sizeof chunk, pipe)) > 0)
            out.append(chunk, read);
        pclose(pipe);
        return out;
    }

    const wxString path = folder.File("work/Walks.quobe");
    const wxString book = folder.File("work/Walks.epub");
    const wxString inserted = folder.File("work/notes.txt");
};

TEST_F(SectionsProgramTest, InsertedDocumentCopiedAsHTMLAndSplitSectionReachTheBook)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    {
        std::ofstream notes(Utf8(inserted));
        notes << "  Notes from the hill  \n\nThe river ran low\n";
    }
    auto program = StartOnSection(path, {wxT("Arrival")}, wxT("Arrival"), [](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetTitle(wxT("Walks"));
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, ""));
    Type("The path was wide");
    Keys("Return");
    Type("Second day");
    Keys("Return");
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "Second day"), "Second day"));

    // Insert Text File (Shift+Ctrl+D): the file's lines come in at the caret.
    Keys("shift+ctrl+d");
    ChooseFile(*program, "Import Document", Utf8(inserted));
    const std::string withNotes = "The river ran low";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, withNotes), withNotes)) << WindowTree(*program);
    Screenshot("sections-inserted.png");

    // Copy: another program reads the text as HTML.
    Keys("ctrl+a");
    Keys("ctrl+c");
    std::string html;
    for (int i = 0; i < 20 && html.find("river") == std::string::npos; ++i) {
        html = ClipboardAs("text/html");
        if (html.find("river") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_NE(std::string::npos, html.find("<!--StartFragment -->")) << html;
    EXPECT_NE(std::string::npos, html.find("Notes from the hill")) << html;
    EXPECT_NE(std::string::npos, html.find("The river ran low")) << html;

    // Split at the start of "Second day": the proposed title is that paragraph, accepted as it is.
    // The caret is seen at the start of the second paragraph before the split: keys sent while
    // the editor is still busy with the copy can be lost, and the split would take another title.
    const std::string secondParagraph = "insertion=" + std::to_string(std::string("The path was wide\n").size());
    std::string editor;
    for (int i = 0; i < 3 && !Contains(editor, secondParagraph); ++i) {
        Keys("ctrl+Home");
        Keys("Down");
        Keys("Home");
        for (int look = 0; look < 20 && !Contains(editor, secondParagraph); ++look) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            editor = LineStarting(WindowTree(*program), "window qbRichTextEditorCtrl");
        }
    }
    ASSERT_TRUE(Contains(editor, secondParagraph)) << editor;
    Keys("ctrl+alt+h");
    ASSERT_TRUE(WaitForWindowTitled(*program, "New Document")) << WindowTree(*program);
    Screenshot("sections-split-title.png");
    Keys("Return");
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Second day\""), "item \"Second day\""))
        << WindowTree(*program);
    Screenshot("sections-split.png");

    Keys("ctrl+s");
    EXPECT_EQ(wxT("The path was wide"), WaitForStoredText(path, wxT("Arrival"), wxT("The path was wide")));
    const wxString rest = wxT("Second day\nNotes from the hill\nThe river ran low");
    const wxString stored = WaitForStoredText(path, wxT("Second day"), rest);
    EXPECT_TRUE(stored.StartsWith(rest)) << stored;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    // Started again on the saved project and compiled with F7: two pages, the second holding the
    // split-off text with the inserted lines.
    auto again = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*again, "Walks - Quobe"), "Walks - Quobe") << again->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*again, "item \"Second day\""), "item \"Second day\""));
    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*again, book, 120)) << WindowTree(*again) << again->Output();
    WaitForCompileToEnd(*again);
    Screenshot("sections-compiled.png");
    auto entries = ZipEntries(book);
    const std::string first = entries["OPS/section-0001.xhtml"];
    const std::string second = entries["OPS/section-0002.xhtml"];
    EXPECT_NE(std::string::npos, first.find("The path was wide")) << first;
    EXPECT_EQ(std::string::npos, first.find("Second day")) << first;
    EXPECT_NE(std::string::npos, second.find("Second day")) << second;
    EXPECT_NE(std::string::npos, second.find("Notes from the hill")) << second;
    EXPECT_NE(std::string::npos, second.find("The river ran low")) << second;
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    EXPECT_TRUE(again->WaitForExit(30)) << again->Output();
}

// Text holding a bookmark, a link back to it and a web address, as a writer has made them.
void StoreLinkedText(qbProject& project, const wxString& title)
{
    auto* section = wxDynamicCast(FindTitled(project.GetProjectRoot(), title), qbTextSectionScrap);
    if (!section)
        return;
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    const auto add = [&](const wxString& text, const wxString& url) {
        auto* paragraph = new wxRichTextParagraph(&buffer);
        wxRichTextAttr attributes;
        if (!url.empty())
            attributes.SetURL(url);
        paragraph->AppendChild(new wxRichTextPlainText(text, paragraph, &attributes));
        buffer.AppendChild(paragraph);
    };
    add(wxT("Chapter one"), wxT("bookmark:Intro"));
    add(wxT("back to the start"), wxString::Format(wxT("doc:%d,Intro"), section->GetId()));
    add(wxT("the society"), wxT("www.example.org"));
    buffer.UpdateRanges();
    section->SetLoaded(true);
    section->StoreFromBuffer(buffer);
    section->SetModified(true);
}

TEST_F(SectionsProgramTest, TextCopiedAsHTMLKeepsItsLinksWorkingInAnotherProgram)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    auto program = StartOnSection(path, {wxT("Arrival")}, wxT("Arrival"), [](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetTitle(wxT("Walks"));
        StoreLinkedText(project, wxT("Arrival"));
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, ""));
    Keys("ctrl+a");
    Keys("ctrl+c");
    std::string html;
    for (int i = 0; i < 20 && html.find("society") == std::string::npos; ++i) {
        html = ClipboardAs("text/html");
        if (html.find("society") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    Screenshot("sections-copied-links.png");
    // The link into the project leads to the copied bookmark's anchor, the address is a whole one.
    EXPECT_NE(std::string::npos, html.find("href=\"#Intro\"")) << html;
    EXPECT_NE(std::string::npos, html.find("name=\"Intro\"")) << html;
    EXPECT_NE(std::string::npos, html.find("href=\"http://www.example.org\"")) << html;
    EXPECT_EQ(std::string::npos, html.find("doc:")) << html;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// A copy offers other programs HTML and text and the program its own binary rich text; pasted back in,
// the copy arrives whole and is saved with the section.
TEST_F(SectionsProgramTest, TextCopiedAndPastedInTheProgramTravelsInItsOwnForm)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    auto program = StartOnSection(path, {wxT("Arrival")}, wxT("Arrival"), [](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetTitle(wxT("Walks"));
        StoreLinkedText(project, wxT("Arrival"));
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, ""));
    Keys("ctrl+a");
    Keys("ctrl+c");
    std::string targets;
    for (int i = 0; i < 20 && targets.find("richtextbinary") == std::string::npos; ++i) {
        targets = ClipboardAs("TARGETS");
        if (targets.find("richtextbinary") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_NE(std::string::npos, targets.find("com.vantelle.quobe.richtextbinary")) << targets;
    EXPECT_NE(std::string::npos, targets.find("text/html")) << targets;
    EXPECT_NE(std::string::npos, targets.find("UTF8_STRING")) << targets;

    // At the end of the text, in a paragraph of its own.
    Keys("ctrl+End");
    Keys("Return");
    Keys("ctrl+v");
    const std::string pasted = "insertion=" + std::to_string(std::string("Chapter one\nback to the start\n"
                                                                         "the society\nChapter one\nback to the "
                                                                         "start\nthe society")
                                                                 .size());
    std::string editor;
    for (int look = 0; look < 40 && !Contains(editor, pasted); ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        editor = LineStarting(WindowTree(*program), "window qbRichTextEditorCtrl");
    }
    Screenshot("sections-pasted-own-form.png");
    EXPECT_TRUE(Contains(editor, pasted)) << editor;
    Keys("ctrl+s");
    const wxString twice = wxT("Chapter one\nback to the start\nthe society\nChapter one\nback to the start\n"
                               "the society");
    EXPECT_TRUE(WaitForStoredText(path, wxT("Arrival"), twice).StartsWith(twice));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
