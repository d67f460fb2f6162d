#include "project/InMemoryProject.h"

#include "build/DecodedSectionTexts.h"
#include "documents/qbTextSectionScrap.h"
#include "project/qbProject.h"

#include <gtest/gtest.h>

#include <wx/richtext/richtextbuffer.h>

#include <memory>

namespace {

using DecodedSectionTextsTest = quobe::test::InMemoryProjectTest;

qbTextSectionScrap* StoredSection(qbTextSectionScrap* section, const wxString& text)
{
    section->SetLoaded(true);
    wxRichTextBuffer buffer;
    buffer.AddParagraph(text);
    buffer.UpdateRanges();
    section->StoreFromBuffer(buffer);
    return section;
}

std::unique_ptr<wxRichTextBuffer> Decoded(qbTextSectionScrap& section)
{
    auto text = std::make_unique<wxRichTextBuffer>();
    section.LoadIntoBuffer(*text, nullptr);
    return text;
}

// A kept text is given once, with the section's style sheet, and only while the section's stored
// content is what it was read from: a text stored in between is read again, whatever its length.
TEST_F(DecodedSectionTextsTest, AKeptTextIsGivenOnceAndOnlyForTheContentItWasReadFrom)
{
    m_project.EnsureRootFolders();
    auto* kept = StoredSection(Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Kept"), "As read.");
    auto* changed =
        StoredSection(Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Changed"), "Before.");
    auto* never = StoredSection(Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Never"), "Alone.");

    qbDecodedSectionTexts texts;
    EXPECT_EQ(&texts, qbDecodedSectionTexts::GetCurrent());
    texts.Keep(*kept, Decoded(*kept));
    texts.Keep(*changed, Decoded(*changed));
    EXPECT_EQ(2u, texts.GetKeptCount());
    StoredSection(changed, "Behind.");

    std::unique_ptr<wxRichTextBuffer> given = texts.Take(*kept);
    ASSERT_NE(nullptr, given);
    EXPECT_EQ("As read.", given->GetText());
    EXPECT_EQ(kept->GetStyleSheet(), given->GetStyleSheet());
    EXPECT_EQ(nullptr, texts.Take(*kept)) << "taken twice";
    EXPECT_EQ(nullptr, texts.Take(*changed)) << "stored again after it was kept";
    EXPECT_EQ(nullptr, texts.Take(*never));
    EXPECT_EQ(0u, texts.GetKeptCount());
}

TEST_F(DecodedSectionTextsTest, TheInnermostIsInForceUntilItEnds)
{
    EXPECT_EQ(nullptr, qbDecodedSectionTexts::GetCurrent());
    {
        qbDecodedSectionTexts outer;
        {
            qbDecodedSectionTexts inner;
            EXPECT_EQ(&inner, qbDecodedSectionTexts::GetCurrent());
        }
        EXPECT_EQ(&outer, qbDecodedSectionTexts::GetCurrent());
    }
    EXPECT_EQ(nullptr, qbDecodedSectionTexts::GetCurrent());
}

} // namespace
