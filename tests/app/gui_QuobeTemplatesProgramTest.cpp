// The special objects of the standard kinds in the real program: placed through the Insert menu,
// saved, and read back from the stored section.
#include "QuobeProgramDriver.h"
#include "support/ZipFiles.h"

#include "richtextutils/templates/wxRichTextHTMLObjectTemplate.h"
#include "richtextutils/templates/wxRichTextImageInfo.h"
#include "richtextutils/templates/wxRichTextMediaInfo.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

using namespace quobe::test::program;

namespace {

// The markup of each HTML object of the stored section, in document order; "(unread)" when the
// section could not be read.
std::vector<wxString> StoredHTMLObjects(const wxString& path, const wxString& title)
{
    wxRichTextSpecialObjectTemplates registry;
    auto* html = new wxRichTextHTMLObjectTemplate;
    registry.Add(html);
    registry.BuildIndex();
    std::vector<wxString> codes;
    const bool read = WithStoredSection(path, title, [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        wxRichTextObjectIterator it;
        it.Init(&buffer, wxRichTextObjectIterator::Descend);
        for (bool on = it.FirstObject(); on; on = it.NextObject()) {
            if (it.IsInlineObject() && IsSpecialObject(it.GetObject(), "html-object"))
                codes.push_back(wxRichTextHTMLInfo(wxRichTextSpecialObject(html, it.GetObject())).m_code);
        }
    });
    if (!read)
        codes.push_back(wxT("(unread)"));
    return codes;
}

// The text of the book's section pages, one after the other.
std::string SectionPages(const wxString& book)
{
    std::string pages;
    for (const quobe::test::ZipMember& member : quobe::test::ReadZipMembers(book))
        if (member.name.StartsWith("OPS/section-"))
            pages += member.bytes;
    return pages;
}

std::string ShotPath(const char* name)
{
    return Utf8(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + wxT("/") + name);
}

} // namespace

TEST_F(QuobeUserPath, AnHTMLObjectTypedInItsDialogIsSavedWithItsMarkup)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Markup.quobe");
    // Kindle books are left out here: the program makes the Epub only.
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Before the line."));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"Before the line.\""), "Before the line."));

    // The Insert menu's key opens the properties dialog with the caret in its code box.
    Xdo({"key", "--clearmodifiers", "shift+ctrl+l"});
    std::string tree = WaitForTreeLine(*program, "window wxRichTextHTMLPropertiesDialog");
    ASSERT_TRUE(Contains(tree, "window wxRichTextHTMLPropertiesDialog")) << tree;
    Xdo({"type", "--delay", "40", "<hr class=\"fancy\"/>"});
    std::system(("import -window root " + ShotPath("html-object-dialog.png")).c_str());
    const auto [okX, okY] = ClickPoint(OKButtonLine(tree));
    ASSERT_FALSE(okX.empty()) << tree;
    Xdo({"mousemove", "--sync", okX, okY});
    Xdo({"click", "1"});
    for (int i = 0; i < 100 && Contains(tree, "wxRichTextHTMLPropertiesDialog"); ++i)
        tree = WindowTree(*program);
    ASSERT_FALSE(Contains(tree, "wxRichTextHTMLPropertiesDialog")) << tree;
    std::system(("import -window root " + ShotPath("html-object-in-text.png")).c_str());

    ASSERT_TRUE(TypeInProgram(*program, " After it.\nctrl+s"));
    std::vector<wxString> codes;
    for (int i = 0; i < 100 && codes != std::vector<wxString>{wxT("<hr class=\"fancy\"/>")}; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        codes = StoredHTMLObjects(path, wxT("Chapter"));
    }
    EXPECT_EQ(std::vector<wxString>{wxT("<hr class=\"fancy\"/>")}, codes) << program->Output();

    // The compiled book carries the markup as typed, in the section's page.
    const wxString book = folder.File("work/Markup.epub");
    Xdo({"key", "F7"});
    for (int i = 0; i < 480 && program->IsRunning() && !wxFileName::FileExists(book); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(wxFileName::FileExists(book)) << WindowTree(*program) << program->Output();
    // The file may still be being written when it first appears.
    std::string pages;
    for (int i = 0; i < 120 && !Contains(pages, "<hr class=\"fancy\"/>"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        pages = SectionPages(book);
    }
    EXPECT_TRUE(Contains(pages, "<hr class=\"fancy\"/>")) << pages;
    Screenshot("html-object-compiled.png");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    EXPECT_TRUE(WithStoredSection(path, wxT("Chapter"), [](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        const wxString text = buffer.GetText();
        EXPECT_TRUE(text.StartsWith(wxT("Before the line."))) << text;
        EXPECT_TRUE(text.EndsWith(wxT(" After it."))) << text;
    }));
}

namespace {

// A start ("<") or end ("</") object of an element-like kind, as a document stores it.
wxRichTextField* StoredKindObject(const wxString& kind, bool start, const wxString& tagId,
                                  const std::vector<std::pair<wxString, wxString>>& properties = {})
{
    auto* field = new wxRichTextField(kind);
    wxRichTextProperties& own = field->GetProperties();
    for (const wxString& name : {wxString("object-name"), wxString("FieldType"), wxString("Tag"),
                                 wxString("ActualTag"), wxString("FieldObjectNameOverride")})
        own.SetProperty(name, kind);
    own.SetProperty(start ? "StartTag" : "EndTag", wxString("yes"));
    own.SetProperty("TagId", tagId);
    for (const auto& [name, value] : properties)
        own.SetProperty(name, value);
    return field;
}

} // namespace

// A section that already holds a comment, a condition, a reference mark and a marker opens with each
// shown as its kind: the comment as "!", the condition as "?", the mark with its name, the marker not
// at all; a new run finds them unchanged.
TEST_F(QuobeUserPath, SpecialObjectsOfEachKindAreShownAsTheirKind)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Kinds.quobe");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Chapter")}, [](qbProject& project) {
        auto* section =
            wxDynamicCast(FindTitled(project.GetProjectRoot(), wxT("Chapter")), qbTextSectionScrap);
        if (!section)
            return;
        wxRichTextBuffer buffer;
        buffer.AddParagraph(wxT("Start "));
        auto* paragraph = wxDynamicCast(buffer.GetChild(buffer.GetChildCount() - 1), wxRichTextParagraph);
        auto add = [paragraph](wxRichTextObject* object) { paragraph->AppendChild(object); };
        add(StoredKindObject("comment", true, "C1", {{"NoteText", "Check"}, {"NoteInitials", "AL"}}));
        add(new wxRichTextPlainText(wxT("noted"), paragraph));
        add(StoredKindObject("comment", false, "C1"));
        add(new wxRichTextPlainText(wxT(" and "), paragraph));
        add(StoredKindObject("condition", true, "D1", {{"CondTags", "print"}}));
        add(new wxRichTextPlainText(wxT("printed"), paragraph));
        add(StoredKindObject("condition", false, "D1"));
        add(new wxRichTextPlainText(wxT(" and "), paragraph));
        add(StoredKindObject("ref", true, "R1", {{"Id", "target"}, {"FieldValueLabel", "target"}}));
        add(new wxRichTextPlainText(wxT("marked"), paragraph));
        add(StoredKindObject("ref", false, "R1", {{"FieldValueLabel", "target"}}));
        add(new wxRichTextPlainText(wxT(" and "), paragraph));
        add(StoredKindObject("marker", true, "M1"));
        add(new wxRichTextPlainText(wxT("spanned"), paragraph));
        add(StoredKindObject("marker", false, "M1"));
        add(new wxRichTextPlainText(wxT(" end."), paragraph));
        buffer.UpdateRanges();
        section->SetLoaded(true);
        section->StoreFromBuffer(buffer);
        section->SetModified(true);
    }));
    auto program = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*program, "Kinds - Quobe"), "Kinds - Quobe") << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "select", "Chapter"));
    const std::string tree = WaitForTreeLine(*program, "window qbRichTextEditorCtrl");
    ASSERT_TRUE(Contains(tree, "noted")) << tree;
    // Every kind is known; the boxes take room, the marker's objects none. Sizes are known once the
    // editor has laid the text out (before that every object reads -1x-1).
    const std::string fields = WaitForTreeLine(*program, " marker=0x0 ");
    EXPECT_FALSE(Contains(fields, "(unknown)")) << fields;
    EXPECT_TRUE(Contains(fields, " marker=0x0 ")) << fields;
    EXPECT_FALSE(Contains(fields, " comment=0x0")) << fields;
    EXPECT_FALSE(Contains(fields, " condition=0x0")) << fields;
    EXPECT_FALSE(Contains(fields, " ref=0x0")) << fields;
    Screenshot("special-object-kinds.png");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    EXPECT_TRUE(WithStoredSection(path, wxT("Chapter"), [](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        int kinds = 0;
        wxRichTextObjectIterator it;
        it.Init(&buffer, wxRichTextObjectIterator::Descend);
        for (bool on = it.FirstObject(); on; on = it.NextObject())
            kinds += it.IsInlineObject() && wxDynamicCast(it.GetObject(), wxRichTextField) != nullptr;
        EXPECT_EQ(8, kinds);
        EXPECT_TRUE(buffer.GetText().Contains(wxT("printed"))) << buffer.GetText();
    }));
}

// A section holding a picture with its enhanced properties and a video opens with the video shown as
// its kind, and the compiled book carries both: the picture as written by the writer, the video as
// its element.
TEST_F(QuobeUserPath, APictureAndAVideoInASectionReachTheBook)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Media.quobe");
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Chapter")}, [](qbProject& project) {
        auto* section =
            wxDynamicCast(FindTitled(project.GetProjectRoot(), wxT("Chapter")), qbTextSectionScrap);
        if (!section)
            return;
        wxRichTextBuffer buffer;
        buffer.AddParagraph(wxT("Watch "));
        auto* paragraph = wxDynamicCast(buffer.GetChild(buffer.GetChildCount() - 1), wxRichTextParagraph);
        auto* video = new wxRichTextField(wxT("media-object"));
        wxRichTextMediaInfo media;
        media.m_fileName = wxT("films/sea.mp4");
        media.m_mediaTitle = wxT("The sea");
        media.WriteToProperties(video->GetProperties());
        video->GetProperties().SetProperty(wxT("object-name"), wxString(wxT("media-object")));
        video->GetProperties().SetProperty(wxT("FieldType"), wxString(wxT("media-object")));
        paragraph->AppendChild(video);
        paragraph->AppendChild(new wxRichTextPlainText(wxT(" and see "), paragraph));
        wxImage leaf(24, 16);
        leaf.SetRGB(wxRect(0, 0, 24, 16), 30, 140, 30);
        wxRichTextImageBlock block;
        block.MakeImageBlock(leaf, wxBITMAP_TYPE_PNG, 80);
        auto* picture = new wxRichTextImage(block, paragraph);
        wxRichTextImageInfo info;
        info.m_alt = wxT("A green leaf");
        info.m_id = wxT("leaf");
        info.ApplyToObject(picture);
        paragraph->AppendChild(picture);
        paragraph->AppendChild(new wxRichTextPlainText(wxT(" end."), paragraph));
        buffer.UpdateRanges();
        section->SetLoaded(true);
        section->StoreFromBuffer(buffer);
        section->SetModified(true);
    }));
    auto program = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*program, "Media - Quobe"), "Media - Quobe") << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "select", "Chapter"));
    const std::string tree = WaitForTreeLine(*program, "window qbRichTextEditorCtrl");
    ASSERT_TRUE(Contains(tree, "Watch")) << tree;
    // Known to the program and laid out with a size (-1x-1 until the first layout).
    const std::string fields = WaitForTreeLine(*program, " media-object=");
    EXPECT_TRUE(Contains(fields, " media-object=")) << fields;
    EXPECT_FALSE(Contains(fields, "(unknown)")) << fields;
    Screenshot("media-object-in-text.png");

    const wxString book = folder.File("work/Media.epub");
    Xdo({"key", "F7"});
    for (int i = 0; i < 480 && program->IsRunning() && !wxFileName::FileExists(book); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(wxFileName::FileExists(book)) << WindowTree(*program) << program->Output();
    const std::string video = "<video src=\"films/sea.mp4\" controls=\"controls\" title=\"The sea\"></video>";
    std::string pages;
    for (int i = 0; i < 120 && !Contains(pages, video); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        pages = SectionPages(book);
    }
    EXPECT_TRUE(Contains(pages, "Watch " + video + " and see ")) << pages;
    EXPECT_TRUE(Contains(pages, "<img id=\"leaf\" alt=\"A green leaf\" src=\"")) << pages;
    Screenshot("media-object-compiled.png");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
