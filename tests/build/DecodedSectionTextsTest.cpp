/*
 * Checks how qbDecodedSectionTexts hands on section texts that were read earlier, so that they
 * need not be read again. The first three tests store sections in an in-memory project, read them
 * into buffers, pass these to Keep, disturb some of the sections and then ask for the texts back.
 * Take answers for sections that are still loaded and tells through putAway whether the caller
 * must unload them, while TakeUnread answers for sections unloaded after reading and also hands
 * over their style sheet. Scope matters throughout: an object is the current one from its
 * construction, and its end puts away the sections nobody took.
 */
#include "project/InMemoryProject.h"

#include "build/DecodedSectionTexts.h"
#include "documents/qbTextSectionScrap.h"
#include "project/qbProject.h"

#include <gtest/gtest.h>

#include <wx/richtext/richtextbuffer.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextstyles.h>

#include <functional>

#include <memory>

namespace {

using DecodedSectionTextsTest = quobe::test::InMemoryProjectTest;

// Returns the section it was given, so a call can wrap Add. Calling it again on the same section
// stores new content, which is how the tests make a kept text stale.
qbTextSectionScrap* StoredSection(qbTextSectionScrap* section, const wxString& text)
{
    section->SetLoaded(true);
    wxRichTextBuffer buffer;
    buffer.AddParagraph(text);
    buffer.UpdateRanges();
    section->StoreFromBuffer(buffer);
    return section;
}

// Reads the section anew into a buffer the caller owns, ready to be moved into Keep.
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
    // "Before." and "Behind." are both seven characters long, so comparing lengths alone would
    // miss this change.
    StoredSection(changed, "Behind.");

    // Starts as true so that the check for false below proves that Take writes it; kept was not
    // marked as left loaded for its page.
    bool putAway = true;
    std::unique_ptr<wxRichTextBuffer> given = texts.Take(*kept, putAway);
    ASSERT_NE(nullptr, given);
    EXPECT_EQ("As read.", given->GetText());
    EXPECT_EQ(kept->GetStyleSheet(), given->GetStyleSheet());
    EXPECT_FALSE(putAway);
    EXPECT_EQ(nullptr, texts.Take(*kept, putAway)) << "taken twice";
    EXPECT_EQ(nullptr, texts.Take(*changed, putAway)) << "stored again after it was kept";
    EXPECT_EQ(nullptr, texts.Take(*never, putAway));
    // Two texts were kept: one was given out and the stale one was dropped when Take refused it,
    // which leaves none.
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
        // The inner scope ends before the IsLoaded checks, because it is the end of this object
        // that puts away what was never taken.
        qbDecodedSectionTexts texts(&m_project);
        for (qbTextSectionScrap* section : {taken, stale, left, edited})
            EXPECT_TRUE(texts.Keep(*section, Decoded(*section), true)) << section->GetTitle();
        EXPECT_TRUE(texts.Keep(*stays, Decoded(*stays), false));
        StoredSection(stale, "Two, again.");
        // Marks a change that is not stored yet; unloading the section now would lose it, so the
        // end of the scope has to pass it over.
        edited->SetModified(true);

        bool putAway = false;
        EXPECT_NE(nullptr, texts.Take(*taken, putAway));
        EXPECT_TRUE(putAway);
        // No text comes back, yet putAway is still set, so a caller has to look at the flag even
        // when it gets null.
        EXPECT_EQ(nullptr, texts.Take(*stale, putAway));
        EXPECT_TRUE(putAway);
    }
    EXPECT_FALSE(left->IsLoaded());
    EXPECT_TRUE(edited->IsLoaded()) << "its change is not lost";
    EXPECT_TRUE(stays->IsLoaded()) << "not left loaded for its page";
}

// A section put away after its text was read gets that text with the style sheet it was read
// with, without being read again, only while nothing has been stored into it since, no content
// read into it and no other sheet given it; a section loaded again goes the way of a loaded one,
// where its stored content decides.
TEST_F(DecodedSectionTextsTest, ATextOfASectionPutAwayIsGivenWithItsSheetUntilTheSectionIsStoredInto)
{
    m_project.EnsureRootFolders();
    struct Case
    {
        // Serves as the trace text and as the title of the section made for the case.
        const char* name;
        std::function<void(qbTextSectionScrap&)> between;
        // Whether TakeUnread should still give the text after the step in between.
        bool unread;
    };
    const Case cases[] = {
        {"left alone", [](qbTextSectionScrap&) {}, true},
        {"stored into", [](qbTextSectionScrap& section) { StoredSection(&section, "Other."); section.UnloadContent(); },
         false},
        {"the same words stored again",
         [](qbTextSectionScrap& section) { StoredSection(&section, "As read."); section.UnloadContent(); }, false},
        {"loaded again", [](qbTextSectionScrap& section) { section.SetLoaded(true); }, false},
        {"changed and not stored", [](qbTextSectionScrap& section) { section.SetModified(true); }, false},
        {"read again from a stream (a revert, a snapshot restored)",
         [this](qbTextSectionScrap& section) {
             auto* other = StoredSection(Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Other"), "Other.");
             wxMemoryOutputStream out;
             ASSERT_TRUE(other->WriteContent(out));
             wxMemoryInputStream in(out);
             ASSERT_TRUE(section.ReadContent(in));
             section.UnloadContent();
         },
         false},
        {"given another style sheet",
         [](qbTextSectionScrap& section) {
             wxRichTextStyleSheet other;
             // The style sheet owns the definition added to it and deletes it at the end of the
             // lambda.
             other.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Verse"));
             section.SetStyleSheetFrom(&other);
         },
         false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        auto* section = StoredSection(Add<qbTextSectionScrap>(m_project.GetContentFolder(), each.name), "As read.");
        // Put into this section's own sheet only, so finding it later shows that the sheet given
        // back came from this section.
        section->GetStyleSheet()->AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Marked"));
        qbDecodedSectionTexts::StoredContent stored;
        // The stored content, the sheet and the text are all taken before UnloadContent, while the
        // section is still loaded.
        ASSERT_TRUE(qbDecodedSectionTexts::ReadStoredContent(*section, stored));
        auto sheet = std::make_unique<wxRichTextStyleSheet>(*section->GetStyleSheet());
        std::unique_ptr<wxRichTextBuffer> text = Decoded(*section);
        // The buffer holds only a plain pointer to the sheet. Moving both unique_ptrs into Keep
        // leaves the sheet at the same address, so the pointer stays valid.
        text->SetStyleSheet(sheet.get());
        section->UnloadContent();
        qbDecodedSectionTexts texts;
        ASSERT_TRUE(texts.Keep(*section, std::move(text), stored, std::move(sheet)));
        each.between(*section);

        // Declared before the buffer so that it is destroyed after it, since the buffer points to
        // this sheet.
        std::unique_ptr<wxRichTextStyleSheet> given;
        std::unique_ptr<wxRichTextBuffer> unread = texts.TakeUnread(*section, given);
        EXPECT_EQ(each.unread, unread != nullptr);
        if (unread) {
            EXPECT_EQ("As read.", unread->GetText());
            ASSERT_NE(nullptr, given);
            EXPECT_EQ(given.get(), unread->GetStyleSheet());
            EXPECT_NE(nullptr, given->FindCharacterStyle("Marked"));
            EXPECT_FALSE(section->IsLoaded());
            EXPECT_EQ(0u, texts.GetKeptCount());
            unread->SetStyleSheet(nullptr);
        } else {
            // Unlike Take, which drops a stale text, a refusal here leaves the entry in place.
            EXPECT_EQ(1u, texts.GetKeptCount()) << "left for Take";
        }
        // Clears the flag that the case with an unstored change sets, so no section stays modified
        // after its round.
        section->SetModified(false);
    }
}

// Objects nest like a stack: the end of the inner one makes the outer one current again, and after
// the last one GetCurrent gives null.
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
