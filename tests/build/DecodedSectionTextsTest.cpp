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

    bool putAway = true;
    std::unique_ptr<wxRichTextBuffer> given = texts.Take(*kept, putAway);
    ASSERT_NE(nullptr, given);
    EXPECT_EQ("As read.", given->GetText());
    EXPECT_EQ(kept->GetStyleSheet(), given->GetStyleSheet());
    EXPECT_FALSE(putAway);
    EXPECT_EQ(nullptr, texts.Take(*kept, putAway)) << "taken twice";
    EXPECT_EQ(nullptr, texts.Take(*changed, putAway)) << "stored again after it was kept";
    EXPECT_EQ(nullptr, texts.Take(*never, putAway));
    EXPECT_EQ(0u, texts.GetKeptCount());
}

// A section left loaded for its page is put away by whoever takes its text, even a stale one, and
// the ones never taken are put away when the compile ends; a section changed since stays loaded.
TEST_F(DecodedSectionTextsTest, SectionsLeftLoadedForTheirPagesAreAllPutAway)
{
    m_project.EnsureRootFolders();
    auto* taken = StoredSection(Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Taken"), "One.");
    auto* stale = StoredSection(Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Stale"), "Two.");
    auto* left = StoredSection(Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Left"), "Three.");
    auto* edited = StoredSection(Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Edited"), "Four.");
    auto* stays = StoredSection(Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Stays"), "Five.");
    {
        qbDecodedSectionTexts texts(&m_project);
        for (qbTextSectionScrap* section : {taken, stale, left, edited})
            EXPECT_TRUE(texts.Keep(*section, Decoded(*section), true)) << section->GetTitle();
        EXPECT_TRUE(texts.Keep(*stays, Decoded(*stays), false));
        StoredSection(stale, "Two, again.");
        edited->SetModified(true);

        bool putAway = false;
        EXPECT_NE(nullptr, texts.Take(*taken, putAway));
        EXPECT_TRUE(putAway);
        EXPECT_EQ(nullptr, texts.Take(*stale, putAway));
        EXPECT_TRUE(putAway);
    }
    EXPECT_FALSE(left->IsLoaded());
    EXPECT_TRUE(edited->IsLoaded()) << "its change is not lost";
    EXPECT_TRUE(stays->IsLoaded()) << "not left loaded for its page";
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
