// Which documents the book-wide spelling check takes under the project's ignore text: section tags
// that the text names, exactly or by wildcard, leave a section out.
#include "app/spelling/SpellingCheckCommand.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsFolderDocument.h"

#include <gtest/gtest.h>

namespace {

TEST(SpellingDocumentFilter, SectionTagsNamedByTheIgnoreTextLeaveTheSectionOut)
{
    const struct
    {
        const char* ignore;
        const char* tags;
        bool checked;
    } cases[] = {
        {"", "draft", true},
        {"draft", "draft", false},
        {"draft", "final", true},
        {"notes, draft", "draft", false},
        {"notes|draft", "x, draft", false},
        {"dr*", "draft", false},
        {"dr?", "draft", true},
        {"draft", "", true},
        {"Draft", "draft", true},
    };
    for (const auto& each : cases) {
        qbTextSectionScrap section(wxS("Chapter"));
        // Already in memory: the check reads the tags it has.
        section.SetLoaded(true);
        section.GetProperties().m_sectionTags = each.tags;
        EXPECT_EQ(each.checked, IsDocumentSpellCheckable(&section, each.ignore))
            << "ignore \"" << each.ignore << "\", tags \"" << each.tags << "\"";
    }
}

TEST(SpellingDocumentFilter, WithAnIgnoreTextOnlyRichTextDocumentsAreTaken)
{
    EXPECT_TRUE(IsDocumentSpellCheckable(nullptr, wxString()));
    EXPECT_FALSE(IsDocumentSpellCheckable(nullptr, wxS("draft")));
    tsFolderDocument folder;
    EXPECT_TRUE(IsDocumentSpellCheckable(&folder, wxString()));
    EXPECT_FALSE(IsDocumentSpellCheckable(&folder, wxS("draft")));
}

} // namespace
