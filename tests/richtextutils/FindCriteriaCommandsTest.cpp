// The criteria commands of the find menus and the descriptions they leave: each command as the bits,
// kinds and names it sets, and each record as the words the dialogs show for it.
#include "richtextutils/wxRichTextAdvancedFindDialogHelper.h"

#include <gtest/gtest.h>

namespace {

using Preset = wxRichTextAdvancedFindPreset;
using Helper = wxRichTextAdvancedFindDialogHelperBase;

// The shift is done on an unsigned 32-bit value, so bit 31 is usable as well; n must be from 0 to
// 31.
constexpr wxUint32 Bit(int n) { return wxUint32(1) << n; }

// The helper over a bare record: no fields, no window.
class RecordHelper : public Helper
{
public:
    // Commands write straight into the member record, where the tests read the result.
    Preset* GetCriteria() override { return &m_criteria; }
    // Counts the requests to refresh the descriptions, so a test can see that a command reported
    // its change.
    void UpdateCriteriaDescriptions() override { ++m_updates; }
    // This and the other three controls are null, so the commands have to work on the record
    // alone.
    wxTextEntry* GetFindTextCtrl() override { return nullptr; }
    wxTextEntry* GetReplaceTextCtrl() override { return nullptr; }
    wxTextCtrl* GetFindDescriptionCtrl() override { return nullptr; }
    wxTextCtrl* GetReplaceDescriptionCtrl() override { return nullptr; }

    Preset m_criteria;
    int m_updates = 0;
};

// One row: make sets up a fresh record, and the two strings are the descriptions expected for the
// find side and the replace side.
struct DescriptionCase
{
    const char* what;
    std::function<void(Preset&)> make;
    const char* findSide;
    const char* replaceSide;
};

TEST(FindCriteriaDescription, EachCriterionReadsAsThePartsOfItsSide)
{
    const DescriptionCase cases[] = {
        {"nothing", [](Preset&) {}, "", ""},
        {"paragraph style",
         [](Preset& p) {
             p.SetFlags(Bit(2));
             p.SetSearchParagraphStyle("Heading 1");
         },
         "Paragraph style: Heading 1", ""},
        {"bookmark without a name", [](Preset& p) { p.SetFlags(Bit(13)); }, "Bookmark", ""},
        {"bookmark with a name",
         [](Preset& p) {
             p.SetFlags(Bit(13));
             // The name is kept as a property of the record rather than in a field; the flag alone
             // already means any bookmark.
             p.GetProperties().SetProperty("bookmark-name", wxString("intro"));
         },
         "Bookmark: intro", ""},
        {"objects in table order",
         [](Preset& p) {
             p.SetFlags(Preset::FindObjects);
             // Written in a different order from the expected text on purpose: the words follow a
             // fixed table, not the order in which the kinds were set.
             p.SetObjectFlags(Preset::ObjectTable | Preset::ObjectImage | Preset::ObjectRule | Preset::ObjectBox);
         },
         "Image, Box, Table, Rule", ""},
        {"object kinds without the objects bit",
         [](Preset& p) { p.SetObjectFlags(Preset::ObjectImage); }, "", ""},
        {"comment tag",
         [](Preset& p) {
             p.SetFlags(Preset::FindObjects);
             p.SetObjectFlags(Preset::ObjectComment);
             p.GetProperties().SetProperty("comment-tag", wxString("todo"));
         },
         "Comment: todo", ""},
        {"styles before breaks",
         [](Preset& p) {
             p.SetFlags(Bit(6) | Bit(4) | Bit(10));
             p.SetSearchCharacterStyle("(none)");
         },
         "Character style: (none), Page Break, Line Break", ""},
        {"bold characters",
         [](Preset& p) {
             // This bit shows the attribute's value, Bold. The presence bit in the next row names
             // only the kinds of attribute, Font and Weight, without their values.
             p.SetFlags(Bit(20));
             p.GetSearchCharacterAttributes().SetFontWeight(wxFONTWEIGHT_BOLD);
         },
         "Character: Bold", ""},
        {"formatting present lists kinds",
         [](Preset& p) {
             p.SetFlags(Bit(26));
             p.GetSearchCharacterAttributes().SetFontWeight(wxFONTWEIGHT_BOLD);
             p.GetSearchCharacterAttributes().SetFontFaceName("Serif");
         },
         "Character Formatting Present: Font + Weight", ""},
        {"replace side",
         [](Preset& p) {
             // The parts do not come out in bit order: No Bookmark, bit 14, is shown before No
             // Page Break, bit 9.
             p.SetFlags(Bit(3) | Bit(9) | Bit(14) | Bit(24));
             p.SetReplaceParagraphStyle("Body");
             p.GetRemoveCharacterAttributes().SetFontStyle(wxFONTSTYLE_ITALIC);
         },
         "", "Paragraph style: Body, No Bookmark, No Page Break, Remove Character: Italic"},
        {"clipboard content is trimmed and cut",
         [](Preset& p) {
             p.SetAdvancedFlags(Preset::ReplaceWithContent);
             // The outer spaces are dropped first. The remaining 43 characters are then cut to 30,
             // ending after "over", and three dots are added.
             p.MakeReplaceBuffer().AddParagraph("   The quick brown fox jumps over the lazy dog  ");
         },
         "", "Clipboard Contents: The quick brown fox jumps over..."},
        {"clipboard flag without content", [](Preset& p) { p.SetAdvancedFlags(Preset::ReplaceWithContent); }, "",
         ""},
    };
    for (const DescriptionCase& c : cases) {
        // A new record for each row keeps one case from leaking into the next. Both sides are
        // always compared, so a criterion that shows up on the wrong side fails too.
        Preset preset;
        c.make(preset);
        EXPECT_EQ(preset.GetCriteriaDescription(true), wxString(c.findSide)) << c.what;
        EXPECT_EQ(preset.GetCriteriaDescription(false), wxString(c.replaceSide)) << c.what;
    }
}

TEST(FindCriteriaCommands, ObjectKindsAccumulateUntilTheFindSideIsCleared)
{
    RecordHelper helper;
    EXPECT_TRUE(helper.DoCommand(Helper::ID_FIND_IMAGE));
    EXPECT_TRUE(helper.DoCommand(Helper::ID_FIND_TABLE));
    // The second command adds its kind to the first; the objects bit is shared by both.
    EXPECT_EQ(helper.m_criteria.GetFlags() & Preset::FindObjects, wxUint32(Preset::FindObjects));
    EXPECT_EQ(helper.m_criteria.GetObjectFlags(), wxUint32(Preset::ObjectImage | Preset::ObjectTable));
    // One refresh for each command.
    EXPECT_EQ(helper.m_updates, 2);
    helper.ClearFindCriteria();
    EXPECT_EQ(helper.m_criteria.GetFlags(), 0u);
    EXPECT_EQ(helper.m_criteria.GetObjectFlags(), 0u);
}

TEST(FindCriteriaCommands, PageBreaksOfTheReplacementExcludeEachOther)
{
    RecordHelper helper;
    helper.DoCommand(Helper::ID_REPLACE_PAGE_BREAK);
    // Bit 8 asks for a page break in the replacement and bit 9 for none. Setting one has to clear
    // the other, which is why the whole flag word is compared.
    EXPECT_EQ(helper.m_criteria.GetFlags(), Bit(8));
    helper.DoCommand(Helper::ID_REPLACE_NO_PAGE_BREAK);
    EXPECT_EQ(helper.m_criteria.GetFlags(), Bit(9));
    helper.DoCommand(Helper::ID_FIND_PAGE_BREAK);
    EXPECT_TRUE(helper.m_criteria.GetSearchParagraphAttributes().HasFlag(wxTEXT_ATTR_PAGE_BREAK));
    // Searching for a page break is stored as a paragraph attribute plus bit 21, and leaves the
    // replacement's bit 9 alone.
    EXPECT_EQ(helper.m_criteria.GetFlags(), Bit(9) | Bit(21));
    // An id that is no criteria command returns false, so a caller can pass it on.
    EXPECT_FALSE(helper.DoCommand(12345));
}

TEST(FindCriteriaCommands, ChosenAnswersSetTheirCriterionAndCancelKeepsTheRecord)
{
    // These callbacks answer in place of the dialogs. They capture local variables by reference,
    // so the test can change an answer between commands.
    Helper::Answers answers;
    wxString style = "Quote";
    wxArrayString offered;
    answers.chooseStyle = [&](const wxArrayString& choices, const wxString&) {
        offered = choices;
        return style;
    };
    // An empty string is how a prompt reports that it was cancelled.
    answers.askName = [](const wxString&) { return wxString(); };
    bool acceptFormatting = true;
    answers.editFormatting = [&](wxRichTextAttr& attr, bool) {
        if (acceptFormatting)
            attr.SetFontWeight(wxFONTWEIGHT_BOLD);
        // Always reports OK; the flag only decides whether anything was chosen.
        return true;
    };
    Helper::SetAnswers(&answers);

    RecordHelper helper;
    wxRichTextStyleSheet sheet;
    sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Strong"));
    sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Emphasis"));
    helper.SetStyleSheet(&sheet);

    helper.DoCommand(Helper::ID_FIND_CHARACTER_STYLE);
    // The names are sorted although Strong was added first, and "(none)" is put in front of them.
    EXPECT_EQ(wxJoin(offered, ','), "(none),Emphasis,Strong");
    // The answer is taken as it is, even though Quote is not among the names offered.
    EXPECT_EQ(helper.m_criteria.GetSearchCharacterStyle(), "Quote");
    EXPECT_EQ(helper.m_criteria.GetFlags(), Bit(4));

    style.clear(); // cancelled
    helper.DoCommand(Helper::ID_REPLACE_LIST_STYLE);
    // The whole flag word is unchanged, so the cancelled command left no trace.
    EXPECT_EQ(helper.m_criteria.GetFlags(), Bit(4));

    // A cancelled name prompt still finds every bookmark.
    helper.DoCommand(Helper::ID_FIND_BOOKMARK);
    EXPECT_EQ(helper.m_criteria.GetCriteriaDescription(true), "Character style: Quote, Bookmark");

    helper.DoCommand(Helper::ID_FIND_CHARACTER_FORMATTING);
    helper.DoCommand(Helper::ID_FIND_CHARACTER_FORMATTING_PRESENT);
    // Looking for given formatting and looking for its mere presence are separate bits that can be
    // set together.
    EXPECT_EQ(helper.m_criteria.GetFlags() & (Bit(20) | Bit(26)), Bit(20) | Bit(26));

    // OK without choosing anything changes neither the set nor the flags.
    acceptFormatting = false;
    helper.DoCommand(Helper::ID_REPLACE_CHARACTER_FORMATTING);
    EXPECT_EQ(helper.m_criteria.GetFlags() & Bit(22), 0u);
    EXPECT_EQ(helper.m_criteria.GetReplaceCharacterAttributes().GetFlags(), 0);
    // The helper class keeps a pointer to the local answers, so it has to be cleared before they
    // go out of scope and another test runs.
    Helper::SetAnswers(nullptr);
}

TEST(FindCriteriaCommands, AnExtraSymbolIdBeyondTheSymbolsDoesNothing)
{
    RecordHelper helper;
    // The result is true because the id lies in the range kept for extra symbols, unlike the
    // unknown id above; with no symbol behind it the record stays empty.
    EXPECT_TRUE(helper.DoCommand(Helper::ID_FIND_EXTRA_SYMBOL + 7));
    EXPECT_TRUE(helper.DoCommand(Helper::ID_REPLACE_EXTRA_SYMBOL));
    EXPECT_EQ(helper.m_criteria.GetFlags(), 0u);
}

} // namespace
