// Fields in the real program: a date from the Insert menu's key and a caption numbered by a sequence
// field, saved, shown again in a new run, and written into the compiled Epub's page.
#include "QuobeProgramDriver.h"
#include "support/ZipFiles.h"

#include "documents/fields/qbRichTextFieldTemplates.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

using namespace quobe::test::program;

namespace {

struct StoredField
{
    wxString kind;
    wxString value;
};

// The fields of the stored section in document order, with their shown values.
std::vector<StoredField> StoredFields(const wxString& path, const wxString& title, wxString& text)
{
    std::vector<StoredField> fields;
    WithStoredSection(path, title, [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        text = buffer.GetText();
        wxRichTextObjectIterator it;
        it.Init(&buffer, wxRichTextObjectIterator::Descend);
        for (bool on = it.FirstObject(); on; on = it.NextObject())
            if (auto* field = wxDynamicCast(it.GetObject(), wxRichTextField))
                fields.push_back(
                    {field->GetFieldType(), field->GetProperties().GetPropertyString("Field-Value")});
    });
    return fields;
}

// The text of every page of the book joined, markup included.
std::string BookPages(const wxString& path)
{
    std::string pages;
    for (const quobe::test::ZipMember& member : quobe::test::ReadZipMembers(path)) {
        const std::string name = Utf8(member.name);
        if (name.size() >= 6 && name.compare(name.size() - 6, 6, ".xhtml") == 0)
            pages += member.bytes;
    }
    return pages;
}

} // namespace

TEST_F(QuobeUserPath, ADateAndACaptionNumberAreSavedShownAgainAndCompiledIntoTheBook)
{
    // Clicks the OK button of the dialog in the tree and waits until the dialog is gone.
    auto ClickOK = [this](ChildProcess& program, const std::string& dialog, std::string& tree) {
        const auto [x, y] = ClickPoint(OKButtonLine(tree));
        if (x.empty())
            return false;
        Xdo({"mousemove", "--sync", x, y});
        Xdo({"click", "1"});
        for (int i = 0; i < 100 && Contains(tree, dialog); ++i)
            tree = WindowTree(program);
        return !Contains(tree, dialog);
    };
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Fields.quobe");
    const wxString book = folder.File("work/Fields.epub");
    // Kindle books are left out here: the program makes the Epub only.
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Printed on "));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"Printed on \""), "Printed on "));

    // Insert > Fields > Date: the date format dialog opens with today's date in the default format.
    Xdo({"key", "--clearmodifiers", "shift+alt+d"});
    std::string tree = WaitForTreeLine(*program, "window qbDateFormatDialog");
    ASSERT_TRUE(Contains(tree, "window qbDateFormatDialog")) << tree;
    Screenshot("field-date-dialog.png");
    ASSERT_TRUE(ClickOK(*program, "qbDateFormatDialog", tree)) << tree;

    // Insert > Caption below the paragraph, numbered by a sequence field of the first category.
    Xdo({"key", "--clearmodifiers", "shift+alt+n"});
    tree = WaitForTreeLine(*program, "window qbCaptionDialog");
    ASSERT_TRUE(Contains(tree, "window qbCaptionDialog")) << tree;
    Xdo({"type", "--delay", "40", "A map of the coast"});
    tree = WaitForTreeLine(*program, "text=\"A map of the coast\"");
    ASSERT_TRUE(ClickOK(*program, "qbCaptionDialog", tree)) << tree;
    Screenshot("fields-in-text.png");

    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    const wxString today = wxDateTime::Now().Format("%Y-%m-%d");
    wxString text;
    std::vector<StoredField> fields;
    for (int i = 0; i < 100 && fields.size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        fields = StoredFields(path, wxT("Chapter"), text);
    }
    ASSERT_EQ(2u, fields.size()) << Utf8(text) << program->Output();
    EXPECT_EQ("date", fields[0].kind);
    EXPECT_EQ(today, fields[0].value);
    EXPECT_EQ("sequence", fields[1].kind);
    EXPECT_EQ("1", fields[1].value);
    EXPECT_TRUE(text.StartsWith("Printed on ")) << Utf8(text);
    // The caption is a paragraph of its own below the one with the date.
    EXPECT_TRUE(text.Contains("Printed on \nIllustration : A map of the coast")) << Utf8(text);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    // A new run shows the fields again, and the compile key writes their text into the page.
    auto again = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*again, "Fields - Quobe"), "Fields - Quobe") << again->Output();
    ASSERT_TRUE(ProbeRequest(*again, "select", "Chapter"));
    tree = WaitForTreeLine(*again, "text=\"Printed on ");
    EXPECT_TRUE(Contains(tree, "text=\"Printed on ")) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("fields-reopened.png");

    Xdo({"key", "F7"});
    for (int i = 0; i < 480 && again->IsRunning() && !wxFileName::FileExists(book); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(wxFileName::FileExists(book)) << WindowTree(*again) << again->Output();
    std::string pages;
    for (int i = 0; i < 40 && pages.find("A map of the coast") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        pages = BookPages(book);
    }
    EXPECT_NE(std::string::npos, pages.find("Printed on " + Utf8(today))) << pages;
    EXPECT_NE(std::string::npos, pages.find("</a>1: A map of the coast")) << pages;
    Screenshot("fields-compiled.png");
    AnswerMessages();
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    again->WaitForExit(30);
}

// The printed-book fields reach the text through Insert > Fields > Field..., whose dialog offers
// every kind: a page reference shows its e-book words, a chapter field its kind's name in a box.
TEST_F(QuobeUserPath, APageReferenceAndAChapterFieldAreChosenInTheFieldDialogAndSaved)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Printed.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "See the map "));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"See the map \""), "See the map "));

    // Opens the field dialog, moves its kind list with the keys until the kind shows, and confirms.
    auto InsertKind = [&](const std::vector<std::string>& keys, const std::string& kind) {
        Xdo({"key", "--clearmodifiers", "shift+alt+f"});
        std::string tree = WaitForTreeLine(*program, "window wxRichTextMultiPurposeFieldDialog");
        if (!Contains(tree, "window wxRichTextMultiPurposeFieldDialog"))
            return "no field dialog:\n" + tree;
        const auto [x, y] = ClickPoint(LineWithAll(tree, {"window wxChoice", "chosen=\"Date\""}));
        if (x.empty())
            return "no kind list:\n" + tree;
        // The kind list is the dialog's first control and has the keyboard: the keys move it. Should
        // the keys not reach it, a click opens its list, in which the same keys and Return choose.
        auto Press = [&]() {
            for (const std::string& key : keys)
                Xdo({"key", key});
        };
        Press();
        tree = WaitForTreeLine(*program, "chosen=\"" + kind + "\"", 3);
        if (!Contains(tree, "chosen=\"" + kind + "\"")) {
            Xdo({"mousemove", "--sync", x, y});
            Xdo({"click", "1"});
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            Press();
            Xdo({"key", "Return"});
        }
        tree = WaitForTreeLine(*program, "chosen=\"" + kind + "\"", 5);
        if (!Contains(tree, "chosen=\"" + kind + "\""))
            return "the kind was not chosen:\n" + tree;
        Screenshot("field-dialog-" + kind + ".png");
        const auto [okX, okY] = ClickPoint(OKButtonLine(tree));
        Xdo({"mousemove", "--sync", okX, okY});
        Xdo({"click", "1"});
        for (int i = 0; i < 100 && Contains(tree, "wxRichTextMultiPurposeFieldDialog"); ++i)
            tree = WindowTree(*program);
        return Contains(tree, "wxRichTextMultiPurposeFieldDialog") ? "the dialog stayed:\n" + tree
                                                                   : std::string();
    };
    EXPECT_EQ("", InsertKind({"Down", "Down", "Down"}, "Page ref"));
    ASSERT_TRUE(TypeInProgram(*program, " in "));
    // The chapter kind stands just before the citation and the bibliography, the last kinds of the
    // list.
    EXPECT_EQ("", InsertKind({"End", "Up", "Up"}, "Chapter"));
    const std::string tree = WaitForTreeLine(*program, "chapter=");
    EXPECT_TRUE(Contains(LineStarting(tree, "fields"), "page-ref=")) << tree;
    EXPECT_FALSE(Contains(tree, "(unknown)")) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("printed-fields-in-text.png");

    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    std::vector<std::pair<wxString, tlProperties>> fields;
    wxString text;
    for (int i = 0; i < 100 && fields.size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        fields.clear();
        WithStoredSection(path, wxT("Chapter"), [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
            text = buffer.GetText();
            wxRichTextObjectIterator it;
            it.Init(&buffer, wxRichTextObjectIterator::Descend);
            for (bool on = it.FirstObject(); on; on = it.NextObject())
                if (auto* field = wxDynamicCast(it.GetObject(), wxRichTextField))
                    fields.emplace_back(field->GetFieldType(),
                                        wxRichTextMultiPurposeFieldTemplate::ReadFieldProperties(field));
        });
    }
    ASSERT_EQ(2u, fields.size()) << Utf8(text) << program->Output();
    EXPECT_EQ("page-ref", fields[0].first);
    EXPECT_EQ("here", fields[0].second.GetString("Field-Value"));
    EXPECT_EQ("here", fields[0].second.GetString("FieldObjectNameOverride"));
    EXPECT_EQ("on page", fields[0].second.GetString("Field-Page link text"));
    EXPECT_EQ("chapter", fields[1].first);
    EXPECT_EQ("chapter", fields[1].second.GetString("FieldObjectNameOverride"));
    EXPECT_EQ("name", fields[1].second.GetString("Field-Display type"));
    EXPECT_EQ("1", fields[1].second.GetString("Field-Outline level"));
    EXPECT_TRUE(text.StartsWith("See the map ")) << Utf8(text);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
