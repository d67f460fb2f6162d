// The writer's insertion commands in the real program: a footnote written in its dialog, saved, and
// found again in a new run.
#include "QuobeProgramDriver.h"

#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "tools/wxShortcutManager.h"

#include <wx/image.h>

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

// The text as the writer sees it at a position: its own attributes over its character style's.
wxRichTextAttr ShownAt(wxRichTextBuffer& buffer, long position)
{
    wxRichTextAttr attr;
    buffer.GetStyle(position, attr);
    wxRichTextStyleSheet* sheet = buffer.GetStyleSheet();
    if (sheet && attr.HasCharacterStyleName()) {
        if (wxRichTextCharacterStyleDefinition* def = sheet->FindCharacterStyle(attr.GetCharacterStyleName()))
            attr.Apply(def->GetStyleMergedWithBase(sheet));
    }
    return attr;
}

bool IsBold(const wxRichTextAttr& attr)
{
    // Stored weights may keep the toolkit's older numbering, where 92 is bold.
    const int weight = attr.HasFontWeight() ? int(attr.GetFontWeight()) : 400;
    return weight >= 600 || weight == 92;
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
        auto bold = [&buffer](long position) { return IsBold(ShownAt(buffer, position)); };
        EXPECT_TRUE(bold(1)) << "the word made bold";
        EXPECT_FALSE(bold(8));
        EXPECT_TRUE(bold(13)) << "the pasted word";
    }));
}

// The writer's whole road in one run: three paragraphs typed, the first made "Heading 1" from the
// format bar's style box, a word made bold with Ctrl+B, one italic from the Format menu, the last
// paragraph made a bulleted list from the Format menu, a footnote written in its dialog, a run of
// typing undone and redone, Ctrl+S in the editor, quit; the saved section, read through the program's
// own reader, and a second run show it all.
TEST_F(QuobeUserPath, AWriterTypesFormatsAddsAFootnoteUndoesSavesAndFindsItAllAgain)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Road.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    const std::string box = WaitForTreeLine(*program, "window wxRichTextStyleComboCtrl");
    ASSERT_TRUE(Contains(box, "window wxRichTextStyleComboCtrl")) << box;
    auto keys = [](const std::string& key) { return PressKeys({"key", "--delay", "60", key}); };
    auto type = [](const std::string& text) { return PressKeys({"type", "--delay", "30", text}); };
    ASSERT_TRUE(TypeInProgram(*program, ""));
    type("The Beginning");
    keys("Return");
    type("It was a dark night");
    keys("Return");
    type("Rain fell");
    const std::string typed = "text=\"The Beginning\\nIt was a dark night\\nRain fell\"";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, typed), typed));

    // The first paragraph made "Heading 1" with the mouse in the format bar's style box.
    keys("ctrl+Home");
    std::string normalX;
    std::string normalY;
    for (int attempt = 0; attempt < 3 && normalX.empty(); ++attempt) {
        const std::string placed = LineStarting(WaitForTreeLine(*program, "window wxRichTextStyleComboCtrl"),
                                                "window wxRichTextStyleComboCtrl");
        const auto [boxX, boxY] = ClickPoint(placed);
        ASSERT_FALSE(boxX.empty()) << placed;
        const auto [boxWidth, boxHeight] = Size(placed);
        PressKeys(
            {"mousemove", "--sync", std::to_string(std::stoi(boxX) + boxWidth / 2 - boxHeight / 2), boxY});
        PressKeys({"click", "1"});
        std::tie(normalX, normalY) = ClickPoint(LineStarting(
            WaitForTreeLine(*program, "style \"Normal\" at=", attempt == 0 ? 10 : 30), "style \"Normal\""));
    }
    ASSERT_FALSE(normalX.empty());
    PressKeys({"mousemove", "--sync", normalX, normalY});
    PressKeys({"click", "--repeat", "15", "--delay", "30", "4"});
    ASSERT_TRUE(ClickWhenSteady(*program, "style \"Heading 1\""));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "value=\"Heading 1\""), "value=\"Heading 1\""));

    // Back in the text: "dark" made bold by key.
    ASSERT_TRUE(TypeInProgram(*program, ""));
    keys("ctrl+Home");
    keys("Down");
    keys("End");
    keys("ctrl+Left");
    keys("ctrl+Left");
    keys("shift+ctrl+Right");
    keys("ctrl+b");
    // "Rain" made italic from the Format menu's Text submenu, then the paragraph a bulleted list from
    // its List submenu, both with the menus' own keys.
    keys("ctrl+End");
    keys("Home");
    keys("shift+ctrl+Right");
    keys("alt+o");
    keys("x");
    keys("i");
    keys("End");
    keys("alt+o");
    keys("l");
    keys("u");
    Screenshot("road-formatted.png");

    // A footnote after "fell", written in its own dialog.
    keys("shift+ctrl+n");
    std::string tree = WaitForTreeLine(*program, "window wxRichTextEditorFootnoteDialog");
    ASSERT_TRUE(Contains(tree, "window wxRichTextEditorFootnoteDialog")) << tree;
    type("All night long.");
    tree = WaitForTreeLine(*program, "text=\"All night long.\"");
    const auto [okX, okY] = ClickPoint(OKButtonLine(tree));
    ASSERT_FALSE(okX.empty()) << tree;
    Xdo({"mousemove", "--sync", okX, okY});
    Xdo({"click", "1"});
    for (int i = 0; i < 100 && Contains(tree, "wxRichTextEditorFootnoteDialog"); ++i)
        tree = WindowTree(*program);
    ASSERT_FALSE(Contains(tree, "wxRichTextEditorFootnoteDialog")) << tree;

    // A run of typing undone and redone, then saved from inside the editor.
    ASSERT_TRUE(TypeInProgram(*program, ""));
    keys("End");
    type(" hard");
    keys("ctrl+z");
    keys("ctrl+y");
    keys("ctrl+s");
    wxString stored;
    for (int i = 0; i < 100 && !stored.EndsWith(wxT(" hard")); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = StoredSectionText(path, wxT("Chapter One"));
    }
    EXPECT_TRUE(stored.EndsWith(wxT(" hard"))) << stored << program->Output();
    Screenshot("road-saved.png");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    // The saved section through the program's reader.
    long storedCaret = -1;
    EXPECT_TRUE(WithStoredSection(
        path, wxT("Chapter One"), [&](wxRichTextBuffer& buffer, qbTextSectionScrap& section) {
            ASSERT_EQ(3u, buffer.GetChildCount()) << buffer.GetText();
            auto paragraph = [&buffer](size_t i) {
                return wxDynamicCast(buffer.GetChild(i), wxRichTextParagraph);
            };
            const long second = paragraph(1)->GetRange().GetStart();
            const long third = paragraph(2)->GetRange().GetStart();
            EXPECT_EQ(wxT("The Beginning"),
                      paragraph(0)->GetTextForRange(paragraph(0)->GetRange().FromInternal()));
            EXPECT_EQ(wxT("Heading 1"), paragraph(0)->GetAttributes().GetParagraphStyleName());
            EXPECT_NE(wxT("Heading 1"), paragraph(1)->GetAttributes().GetParagraphStyleName());
            EXPECT_TRUE(IsBold(ShownAt(buffer, second + 10))) << "dark";
            EXPECT_FALSE(IsBold(ShownAt(buffer, second + 4))) << "was";
            EXPECT_EQ(wxFONTSTYLE_ITALIC, ShownAt(buffer, third + 1).GetFontStyle()) << "Rain";
            EXPECT_NE(wxFONTSTYLE_ITALIC, ShownAt(buffer, third + 6).GetFontStyle()) << "fell";
            EXPECT_EQ(wxT("Bullet List 1"), paragraph(2)->GetAttributes().GetListStyleName());
            EXPECT_TRUE(paragraph(1)->GetAttributes().GetListStyleName().empty());
            const wxString last = paragraph(2)->GetTextForRange(paragraph(2)->GetRange().FromInternal());
            EXPECT_TRUE(last.StartsWith(wxT("Rain fell"))) << last;
            EXPECT_TRUE(last.EndsWith(wxT(" hard"))) << last;
            EXPECT_EQ(buffer.GetOwnRange().GetEnd(), section.GetCaretPosition())
                << "the caret after the last character";
            storedCaret = section.GetCaretPosition();
        }));
    EXPECT_EQ(std::vector<wxString>{wxT("All night long.")}, StoredFootnotes(path, wxT("Chapter One")));

    // A second run shows the text with its heading and keeps the note.
    auto again = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*again, "Road - Quobe"), "Road - Quobe") << again->Output();
    ASSERT_TRUE(ProbeRequest(*again, "select", "Chapter One"));
    tree = WaitForTreeLine(*again, "text=\"The Beginning\\nIt was a dark night\\nRain fell");
    EXPECT_TRUE(Contains(tree, "text=\"The Beginning\\nIt was a dark night\\nRain fell")) << tree;
    // The caret where the writer left it: after the last character.
    const std::string caretAtEnd = "insertion=" + std::to_string(storedCaret);
    EXPECT_TRUE(Contains(WaitForTreeLine(*again, caretAtEnd), caretAtEnd)) << tree;
    Screenshot("road-reopened.png");
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    EXPECT_TRUE(again->WaitForExit(30)) << again->Output();
    EXPECT_EQ(std::vector<wxString>{wxT("All night long.")}, StoredFootnotes(path, wxT("Chapter One")));
}

namespace {

// Rows of the screenshot with sixty light-grey dots or more: the editor's
// page-break line among them (the dots are smoothed into the white a little).
int DottedGreyRows(const std::string& name)
{
    wxImage image;
    const wxString file =
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + wxT("/screenshots/") + name;
    if (!image.LoadFile(file, wxBITMAP_TYPE_PNG))
        return -1;
    int rows = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        int grey = 0;
        for (int x = 0; x < image.GetWidth(); ++x)
            grey += image.GetRed(x, y) == image.GetGreen(x, y) &&
                    image.GetGreen(x, y) == image.GetBlue(x, y) && image.GetRed(x, y) >= 180 &&
                    image.GetRed(x, y) <= 215;
        rows += grey >= 60;
    }
    return rows;
}

} // namespace

// A page break put in with the Insert menu's key shows as a dotted line above its paragraph and is
// saved with the paragraph; the same key, answered Yes, takes it and its line away again.
TEST_F(QuobeUserPath, APageBreakShowsAsADottedLineAboveItsParagraphAndIsSaved)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Breaks.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    auto keys = [](const std::string& key) { return PressKeys({"key", "--delay", "60", key}); };
    ASSERT_TRUE(TypeInProgram(*program, ""));
    PressKeys({"type", "--delay", "30", "The end of a part"});
    keys("Return");
    PressKeys({"type", "--delay", "30", "The next part"});
    ASSERT_TRUE(
        Contains(WaitForTreeLine(*program, "text=\"The end of a part\\nThe next part\""), "The next part"));
    Screenshot("page-break-before.png");
    const int before = DottedGreyRows("page-break-before.png");

    keys("shift+ctrl+e");
    keys("ctrl+s");
    bool stored = false;
    for (int i = 0; i < 100 && !stored; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        WithStoredSection(path, wxT("Chapter"), [&stored](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
            auto* second =
                buffer.GetChildCount() > 1 ? wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph) : nullptr;
            stored = second && second->GetAttributes().HasPageBreak();
        });
    }
    EXPECT_TRUE(stored) << program->Output();
    Screenshot("page-break-line.png");
    EXPECT_EQ(before + 1, DottedGreyRows("page-break-line.png"));

    // The same key again asks before taking the break away; Yes takes it and its line away.
    keys("shift+ctrl+e");
    bool asked = false;
    for (int i = 0; i < 100 && !asked; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        asked = std::system("xdotool search --name 'Keep or Remove Page Break' >/dev/null 2>&1") == 0;
    }
    ASSERT_TRUE(asked) << program->Output();
    Screenshot("page-break-question.png");
    keys("Return");
    keys("ctrl+s");
    for (int i = 0; i < 100 && stored; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        WithStoredSection(path, wxT("Chapter"), [&stored](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
            auto* second =
                buffer.GetChildCount() > 1 ? wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph) : nullptr;
            stored = second && second->GetAttributes().HasPageBreak();
        });
    }
    EXPECT_FALSE(stored) << program->Output();
    Screenshot("page-break-removed.png");
    EXPECT_EQ(before, DottedGreyRows("page-break-removed.png"));

    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// The writer selects a sentence and gives it title case from the Format menu's command, then makes one
// word a web link with Ctrl+K in its dialog and saves: the saved section has both.
TEST_F(QuobeUserPath, AWriterChangesTheCaseOfASentenceAndLinksAWordAndBothAreSaved)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Links.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "the quick brown fox"));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"the quick brown fox\""), "the quick brown fox"));

    Xdo({"key", "--clearmodifiers", "Home", "shift+End"});
    ASSERT_TRUE(ProbeRequest(*program, "command", "14052"));
    std::string tree = WaitForTreeLine(*program, "text=\"The Quick Brown Fox\"");
    ASSERT_TRUE(Contains(tree, "text=\"The Quick Brown Fox\"")) << tree;

    // "Quick " selected by keys, then the link dialog by its key; the address replaces the "http://"
    // the dialog starts with.
    Xdo({"key", "--clearmodifiers", "Home", "ctrl+Right", "shift+ctrl+Right", "ctrl+k"});
    tree = WaitForTreeLine(*program, "window wxInsertURLDialog");
    ASSERT_TRUE(Contains(tree, "window wxInsertURLDialog")) << tree;
    Xdo({"key", "--clearmodifiers", "ctrl+a"});
    Xdo({"type", "--delay", "40", "https://example.com"});
    tree = WaitForTreeLine(*program, "https://example.com");
    std::system(("import -window root " + ShotPath("link-dialog.png")).c_str());
    Xdo({"key", "--clearmodifiers", "Return"});
    for (int i = 0; i < 100 && Contains(tree, "wxInsertURLDialog"); ++i)
        tree = WindowTree(*program);
    ASSERT_FALSE(Contains(tree, "wxInsertURLDialog")) << tree;
    ASSERT_TRUE(ProbeRequest(*program, "type", "ctrl+s"));
    EXPECT_EQ(wxT("The Quick Brown Fox"),
              WaitForStoredText(path, wxT("Chapter"), wxT("The Quick Brown Fox")));
    std::system(("import -window root " + ShotPath("link-in-text.png")).c_str());
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    EXPECT_TRUE(WithStoredSection(path, wxT("Chapter"), [](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        EXPECT_EQ(wxT("The Quick Brown Fox"), buffer.GetText());
        wxRichTextAttr linked;
        buffer.GetStyle(5, linked);
        EXPECT_EQ(wxT("https://example.com;charstyle:URL"), linked.GetURL());
        wxRichTextAttr plain;
        buffer.GetStyle(1, plain);
        EXPECT_TRUE(plain.GetURL().empty());
        buffer.GetStyle(12, plain);
        EXPECT_TRUE(plain.GetURL().empty());
    }));
}

// A symbol the writer marked as a favourite: the Favourites tool lists it with "Edit Favourites...",
// choosing it types the symbol at the caret; another symbol's own key types that one; Ctrl+S stores
// both.
TEST_F(QuobeUserPath, AFavouriteSymbolChosenFromTheFavouritesToolIsTypedAndSaved)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString data = folder.File("home/.Quobe 3");
    ASSERT_TRUE(wxFileName::Mkdir(data, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    {
        wxShortcutManager store;
        wxShortcut dash;
        dash.m_category = wxT("Symbols");
        dash.m_type = wxT("symbol");
        dash.m_name = wxT("Em Dash");
        dash.m_stringValue = wxString(wxUniChar(0x2014));
        dash.m_favourite = true;
        dash.m_commandId = -201;
        store.GetShortcuts().Add(dash);
        // A symbol with a key of its own, typed with that key.
        wxShortcut arrow = dash;
        arrow.m_name = wxT("Right Arrow");
        arrow.m_stringValue = wxString(wxUniChar(0x2192));
        arrow.m_favourite = false;
        arrow.m_commandId = -202;
        arrow.m_primary.SetFlags(wxSHORTCUT_CTRL | wxSHORTCUT_SHIFT);
        arrow.m_primary.m_keyCode = WXK_F12;
        arrow.m_primary.m_enabled = true;
        store.GetShortcuts().Add(arrow);
        ASSERT_TRUE(store.SaveFile(data + wxT("/shortcuts.dat")));
    }
    const wxString path = folder.File("work/Favourites.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Rain"));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"Rain\""), "Rain"));

    // The editor toolbar's Favourites tool, as its click reaches the frame.
    ASSERT_TRUE(ProbeRequest(*program, "command", "7052"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    std::system(("import -window root " + ShotPath("favourites-menu.png")).c_str());
    Xdo({"key", "--delay", "200", "Down", "Return"});
    const wxString typed = wxT("Rain") + wxString(wxUniChar(0x2014));
    std::string tree = WaitForTreeLine(*program, Utf8(wxT("text=\"") + typed + wxT("\"")));
    ASSERT_TRUE(Contains(tree, Utf8(typed))) << tree;
    EXPECT_EQ("", WaitForMessage(*program, 1)) << "no message: the favourite was there";

    Xdo({"key", "--clearmodifiers", "ctrl+shift+F12"});
    const wxString keyed = typed + wxString(wxUniChar(0x2192));
    tree = WaitForTreeLine(*program, Utf8(wxT("text=\"") + keyed + wxT("\"")));
    EXPECT_TRUE(Contains(tree, Utf8(keyed))) << tree;
    std::system(("import -window root " + ShotPath("favourites-typed.png")).c_str());
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    EXPECT_EQ(keyed, WaitForStoredText(path, wxT("Chapter"), keyed));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// A long section in the real program: the main window made narrower and then wider, the editor
// follows it with the whole text laid out to the new width, and the caret still goes to the very end
// and types there.
TEST_F(QuobeUserPath, ALongSectionFollowsTheWindowWhenItIsResized)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Long.quobe");
    static const char* const kWords[] = {"the", "river", "quiet", "morning", "lantern", "harbour", "of",
                                         "and", "window", "letters", "winter", "through", "garden"};
    std::vector<std::pair<wxString, wxString>> paragraphs;
    long length = 0;
    for (int p = 0; p < 400; ++p) {
        wxString text = p % 40 == 0 ? wxString::Format(wxT("Part %d"), p / 40 + 1) : wxString();
        for (int w = 0; p % 40 != 0 && w < 50; ++w)
            text << (text.empty() ? wxT("") : wxT(" ")) << kWords[(p * 7 + w * 3) % 13];
        paragraphs.emplace_back(p % 40 == 0 ? wxT("Heading 1") : wxT("Normal"), text);
        length += static_cast<long>(text.length()) + 1;
    }
    --length;
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"), [&](qbProject& project) {
        StoreStyledParagraphs(project, wxT("Chapter"), paragraphs);
    });
    ASSERT_TRUE(program);
    const std::string opened = WaitForTreeLine(*program, "text=\"Part 1\\n");
    ASSERT_TRUE(Contains(opened, "text=\"Part 1\\n")) << LineStarting(opened, "window qbRichTextEditorCtrl");
    // The section opens at its start: the caret is there, and so is the view.
    EXPECT_TRUE(Contains(LineStarting(opened, "window qbRichTextEditorCtrl"), " scrolled=0 "))
        << LineStarting(opened, "window qbRichTextEditorCtrl");
    const auto editorSize = [&] {
        return Size(LineStarting(WindowTree(*program), "window qbRichTextEditorCtrl"));
    };
    const int wide = editorSize().first;
    Screenshot("long-section-opened.png");

    Xdo({"search", "--onlyvisible", "--name", "Long - Quobe", "windowsize", "560", "640"});
    int narrow = wide;
    for (int i = 0; i < 40 && narrow == wide; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        narrow = editorSize().first;
    }
    ASSERT_LT(narrow, wide) << "the editor did not follow the narrower window\n" << WindowTree(*program);
    Screenshot("long-section-narrow.png");

    Xdo({"search", "--onlyvisible", "--name", "Long - Quobe", "windowsize", "1100", "800"});
    int wider = narrow;
    for (int i = 0; i < 40 && wider == narrow; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        wider = editorSize().first;
    }
    ASSERT_GT(wider, narrow) << "the editor did not follow the wider window";

    ASSERT_TRUE(TypeInProgram(*program, ""));
    PressKeys({"key", "--delay", "60", "ctrl+End"});
    const std::string atEnd = " insertion=" + std::to_string(length) + " ";
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, atEnd), atEnd)) << "the caret did not reach the end";
    PressKeys({"type", "--delay", "30", " The end."});
    const std::string typed = " insertion=" + std::to_string(length + 9) + " ";
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, typed), typed)) << "the words were not typed at the end";
    Screenshot("long-section-wide-end.png");

    // Saved whole, the words typed at the end included.
    PressKeys({"key", "--delay", "60", "ctrl+s"});
    bool saved = false;
    for (int i = 0; i < 100 && !saved; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        WithStoredSection(path, wxT("Chapter"), [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
            saved = buffer.GetText().length() == static_cast<size_t>(length + 9) &&
                    buffer.GetText().EndsWith(wxT(" The end."));
        });
    }
    EXPECT_TRUE(saved) << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
