// The writer's insertion commands in the real program: a footnote written in its dialog, saved, and
// found again in a new run.
#include "QuobeProgramDriver.h"

#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

using namespace quobe::test::program;

namespace {

// The notes of the stored section, in document order, each as its text; "(unread)" when the section
// could not be read.
std::vector<wxString> StoredFootnotes(const wxString& path, const wxString& title)
{
    wxRichTextSpecialObjectTemplates registry;
    registry.Add(new wxRichTextFootnoteObjectTemplate);
    registry.BuildIndex();
    std::vector<wxString> notes;
    const bool read = WithStoredSection(path, title, [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        wxRichTextObjectIterator it;
        it.Init(&buffer, wxRichTextObjectIterator::Descend);
        for (bool on = it.FirstObject(); on; on = it.NextObject()) {
            if (!it.IsInlineObject() || !IsFootnoteObject(it.GetObject()))
                continue;
            wxRichTextSpecialObject special;
            special.ReadFromObject(it.GetObject());
            wxRichTextFootnote footnote(special);
            notes.push_back(footnote.GetContent().GetText());
        }
    });
    if (!read)
        notes.push_back(wxT("(unread)"));
    return notes;
}

// The line of the shown OK button, whatever mnemonic the toolkit gives its label.
std::string OKButtonLine(const std::string& tree)
{
    std::istringstream in(tree);
    std::string line;
    while (std::getline(in, line)) {
        if (Contains(line, "window wxButton") && Contains(line, " at=") &&
            (Contains(line, "label=\"OK\"") || Contains(line, "label=\"&OK\"") ||
             Contains(line, "label=\"_OK\"")))
            return line;
    }
    return std::string();
}

std::string ShotPath(const char* name)
{
    return Utf8(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + wxT("/") + name);
}

} // namespace

TEST_F(QuobeUserPath, AFootnoteWrittenInItsDialogIsSavedAndFoundAgain)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Notes.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Rain fell all night."));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"Rain fell all night.\""), "Rain fell all night."));

    // The Insert menu's key, with the caret after the sentence, opens the note's own editor.
    Xdo({"key", "--clearmodifiers", "shift+ctrl+n"});
    std::string tree = WaitForTreeLine(*program, "window wxRichTextEditorFootnoteDialog");
    ASSERT_TRUE(Contains(tree, "window wxRichTextEditorFootnoteDialog")) << tree;
    Xdo({"type", "--delay", "40", "It drummed on the roof."});
    tree = WaitForTreeLine(*program, "text=\"It drummed on the roof.\"");
    ASSERT_TRUE(Contains(tree, "text=\"It drummed on the roof.\"")) << tree;
    std::system(("import -window root " + ShotPath("footnote-dialog.png")).c_str());

    const auto [okX, okY] = ClickPoint(OKButtonLine(tree));
    ASSERT_FALSE(okX.empty()) << tree;
    Xdo({"mousemove", "--sync", okX, okY});
    Xdo({"click", "1"});
    for (int i = 0; i < 100 && Contains(tree, "wxRichTextEditorFootnoteDialog"); ++i)
        tree = WindowTree(*program);
    ASSERT_FALSE(Contains(tree, "wxRichTextEditorFootnoteDialog")) << tree;
    std::system(("import -window root " + ShotPath("footnote-in-text.png")).c_str());

    ASSERT_TRUE(TypeInProgram(*program, " Morning came.\nctrl+s"));
    std::vector<wxString> notes;
    for (int i = 0; i < 100 && notes != std::vector<wxString>{wxT("It drummed on the roof.")}; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        notes = StoredFootnotes(path, wxT("Chapter"));
    }
    EXPECT_EQ(std::vector<wxString>{wxT("It drummed on the roof.")}, notes) << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    // The text around the note is as typed, the note sits where the caret was.
    EXPECT_TRUE(WithStoredSection(path, wxT("Chapter"), [](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        const wxString text = buffer.GetText();
        EXPECT_TRUE(text.StartsWith(wxT("Rain fell all night."))) << text;
        EXPECT_TRUE(text.EndsWith(wxT(" Morning came."))) << text;
    }));

    // A new run opens the section with its text and keeps the note.
    auto again = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*again, "Notes - Quobe"), "Notes - Quobe") << again->Output();
    ASSERT_TRUE(ProbeRequest(*again, "select", "Chapter"));
    tree = WaitForTreeLine(*again, "text=\"Rain fell all night.");
    EXPECT_TRUE(Contains(tree, "text=\"Rain fell all night.")) << tree;
    std::system(("import -window root " + ShotPath("footnote-reopened.png")).c_str());
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    EXPECT_TRUE(again->WaitForExit(30)) << again->Output();
    EXPECT_EQ(std::vector<wxString>{wxT("It drummed on the roof.")}, StoredFootnotes(path, wxT("Chapter")));
}

// Bold made with Ctrl+B is copied and pasted with Ctrl+C and Ctrl+V within the section: the pasted
// word is bold too, in the saved section.
TEST_F(QuobeUserPath, AFormattedWordKeepsItsFormattingWhenPastedWithinTheProgram)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Paste.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Plain words"));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"Plain words\""), "Plain words"));
    Xdo({"key", "--clearmodifiers", "Home", "shift+ctrl+Right", "ctrl+b", "ctrl+c", "End", "ctrl+v",
         "ctrl+s"});
    std::string tree = WaitForTreeLine(*program, "text=\"Plain wordsPlain \"");
    ASSERT_TRUE(Contains(tree, "text=\"Plain wordsPlain \"")) << tree;
    std::system(("import -window root " + ShotPath("paste-bold.png")).c_str());
    EXPECT_EQ(wxT("Plain wordsPlain "), WaitForStoredText(path, wxT("Chapter"), wxT("Plain wordsPlain ")));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    EXPECT_TRUE(WithStoredSection(path, wxT("Chapter"), [](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        // Bold as the writer sees it: the text's own weight or that of its character style.
        auto bold = [&buffer](long position) {
            wxRichTextAttr attr;
            buffer.GetStyle(position, attr);
            wxRichTextStyleSheet* sheet = buffer.GetStyleSheet();
            if (sheet && attr.HasCharacterStyleName()) {
                if (wxRichTextCharacterStyleDefinition* def =
                        sheet->FindCharacterStyle(attr.GetCharacterStyleName()))
                    attr.Apply(def->GetStyleMergedWithBase(sheet));
            }
            // Stored weights keep the toolkit's older numbering, where 92 is bold.
            const int weight = attr.HasFontWeight() ? int(attr.GetFontWeight()) : 400;
            return weight >= 600 || weight == 92;
        };
        EXPECT_TRUE(bold(1)) << "the word made bold";
        EXPECT_FALSE(bold(8));
        EXPECT_TRUE(bold(13)) << "the pasted word";
    }));
}
