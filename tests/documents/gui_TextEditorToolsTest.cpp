/*
 * Checks the editor toolbar registry that AddTextEditorTools fills, once for plain text and once
 * with the book tools. Each test builds a fresh wxToolBarCustomisationInfo, has it filled, and
 * reads it back through the items. The first test flattens the registry to one string, so order,
 * separators and default visibility are compared together. The second looks at labels, bitmaps and
 * the uniqueness of ids.
 */
#include "documents/TextEditorTools.h"
#include "ui/wxCustomisableToolBar.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The registry as "id" (shown) or "(id)" (offered only) per tool and "|" per separator.
std::string Layout(const wxToolBarCustomisationInfo& info)
{
    std::string layout;
    for (size_t i = 0; i < info.GetCount(); ++i) {
        const wxToolBarCustomisationInfoItem* item = info.GetItem(i);
        std::string each;
        if (item->GetType() == wxToolBarCustomisationInfoItem::TypeSeparator)
            each = "|";
        else if (item->GetEnabled())
            each = std::to_string(item->GetId());
        else
            each = "(" + std::to_string(item->GetId()) + ")";
        // The space goes before every entry but the first, so a shown 7056, an offered 5035 and a
        // separator give "7056 (5035) |".
        layout += (layout.empty() ? "" : " ") + each;
    }
    return layout;
}

// The part of the layout from the first occurrence of `from` on.
std::string From(const std::string& layout, const std::string& from)
{
    const size_t at = layout.find(from);
    // substr would throw on npos; an empty result makes the comparison fail instead, with the
    // whole layout printed.
    return at == std::string::npos ? std::string() : layout.substr(at);
}

} // namespace

TEST(TextEditorTools, PlainAndBookRegistriesHoldTheirToolsInOrder)
{
    const struct
    {
        bool bookTools;
        const char* lead;
        const char* tail;
    } cases[] = {
        {false, "7056 7052 (5035) (4815) | 5031",
         "7015 (7018) 7020 (4692) | (7021) (7024) (7027) (7049) | (1244) (1245) (1246) (1247) | | "},
        {true, "7056 7052 (5035) (4815) | 5031",
         "7015 (7018) 7020 (4692) | (7021) 7022 7023 | (7024) (7027) | (4689) (4695) (7026) (7025) (7028) "
         "(7032) (7060) (7059) (7049) | (1244) (1245) (1246) (1247) | | "},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.bookTools ? "book tools" : "plain text");
        wxToolBarCustomisationInfo info(wxT("Editor"));
        AddTextEditorTools(&info, each.bookTools);
        const std::string layout = Layout(info);
        // Position 0 makes this a prefix match. The tail below is compared through to the end of
        // the layout, but whatever lies between 5031 and 7015 is not checked.
        EXPECT_EQ(0u, layout.find(each.lead)) << layout;
        // The inserted run follows the numbered-list tool; the standard tools' closing separator and
        // their three boxes come after it.
        EXPECT_EQ(std::string(each.tail) + std::to_string(7009) + " 7006 7005", From(layout, "7015 "))
            << layout;
        EXPECT_EQ(-1, info.GetInsertionPoint());
    }
}

TEST(TextEditorTools, ToolsCarryTheirLabelsAndArtAtEverySize)
{
    wxToolBarCustomisationInfo info(wxT("Text Section"));
    // The book tools are needed here: 7022 and 7059 are in the table below and appear only in the
    // book layout's tail.
    AddTextEditorTools(&info, true);
    const struct
    {
        int id;
        const char* label;
        const char* art;
    } cases[] = {
        {7056, "Overall text appearance", "wxART_RICHTEXT_EDITING_FONT"},
        {7022, "Insert page link", "wxART_RICHTEXT_INSERT_PAGE_LINK"},
        {7059, "Insert text box", "wxART_RICHTEXT_INSERT_TEXT_BOX"},
        {1247, "Move document right", "qbART_DOCUMENT_MOVE_RIGHT"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.id);
        wxToolBarCustomisationInfoItem* item = info.FindItemById(each.id);
        // The item is dereferenced next, so a missing tool must end the test here.
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(wxString(each.label), item->GetName());
        ArtBitmapSet& bitmaps = item->GetBitmaps();
        ASSERT_EQ(6u, bitmaps.GetCount());
        std::set<int> sizes;
        for (size_t i = 0; i < bitmaps.GetCount(); ++i) {
            EXPECT_EQ(wxString(each.art), bitmaps.GetEntry(i).m_name);
            sizes.insert(bitmaps.GetEntry(i).m_size.x);
        }
        // Six entries and six distinct widths together mean that each size occurs exactly once.
        EXPECT_EQ((std::set<int>{16, 24, 32, 48, 64, 128}), sizes);
    }
    // Each tool once.
    std::set<int> ids;
    for (size_t i = 0; i < info.GetCount(); ++i) {
        const wxToolBarCustomisationInfoItem* item = info.GetItem(i);
        if (item->GetType() == wxToolBarCustomisationInfoItem::TypeTool) {
            // insert reports false in second when the id is already in the set, which exposes a
            // duplicate. Separators are skipped, as they may repeat.
            EXPECT_TRUE(ids.insert(item->GetId()).second) << item->GetId();
        }
    }
}
