// A document whose kind asks before saving puts the question to the user, and saves, drops its
// changes or keeps them as the answer says.
#include "framework/ProjectTestSupport.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsRootDocument.h"
#include "framework/tsSaveDocumentDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace quobe::test;

namespace {

// The reply a test wants given and the titles it was asked about, passed between the test and
// Answer through g_prompt.
struct Prompt
{
    int answer = wxID_SAVE;
    bool alwaysSave = false;
    std::vector<wxString> asked;
};

// Answer is a plain function with no object of its own, so it finds the running fixture's Prompt
// here. It is null outside a fixture's lifetime, when Answer must not be called.
Prompt* g_prompt = nullptr;

int Answer(wxWindow*, const tsDocument* document, bool& alwaysSave)
{
    g_prompt->asked.push_back(document ? document->GetTitle() : wxString());
    alwaysSave = g_prompt->alwaysSave;
    return g_prompt->answer;
}

class DocumentSavePromptTest : public testing::Test
{
protected:
    // The log is cleared last, so that calls recorded while the project and the note are made
    // don't count in Saved().
    DocumentSavePromptTest()
    {
        g_prompt = &m_prompt;
        m_previous = tsSaveDocumentDialog::SetAskFunction(&Answer);
        m_project.reset(m_world.MakeProject());
        m_note = m_world.AddNote(m_project.get(), m_project->GetProjectRoot(), "Roses");
        m_note->GetDocumentTemplate()->SetPromptToSave(true);
        m_note->SetModified(true);
        CallLog().clear();
    }
    // The previous ask function goes back before g_prompt is nulled, and the project is destroyed
    // only after this body, with Answer no longer installed.
    ~DocumentSavePromptTest() override
    {
        tsSaveDocumentDialog::SetAskFunction(m_previous);
        g_prompt = nullptr;
    }

    // Needs exactly one entry, so a document saved twice fails the check as well.
    bool Saved() const
    {
        return std::count(CallLog().begin(), CallLog().end(), "storage.SaveDocument(Roses)") == 1;
    }

    Prompt m_prompt;
    tsSaveDocumentDialog::AskFunction m_previous = nullptr;
    // Declared before m_project, so the project is destroyed while the world that made it still
    // exists.
    ProjectWorld m_world;
    std::unique_ptr<tsProject> m_project;
    NoteDocument* m_note = nullptr;
};

TEST_F(DocumentSavePromptTest, TheAnswerDecidesWhatHappensToTheChanges)
{
    const struct
    {
        const char* what;
        int answer;
        bool alwaysSave;
        bool result;
        bool saved;
        bool modified;
        bool promptsAfter;
    } cases[] = {
        {"save", wxID_SAVE, false, true, true, true, true},
        {"save, never ask again", wxID_SAVE, true, true, true, true, false},
        {"discard", wxID_NO, false, true, false, false, true},
        {"discard, never ask again", wxID_NO, true, true, false, false, false},
        {"cancel", wxID_CANCEL, true, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A "never ask again" round switches the template's prompt off; without this the next
        // round, such as "discard" after the second case, would ask nothing.
        m_note->GetDocumentTemplate()->SetPromptToSave(true);
        m_note->SetModified(true);
        CallLog().clear();
        // Assigning a whole new Prompt also empties the asked list, so each round expects one
        // title.
        m_prompt = Prompt{c.answer, c.alwaysSave, {}};

        EXPECT_EQ(c.result, m_note->Save(0));
        EXPECT_EQ(std::vector<wxString>{"Roses"}, m_prompt.asked);
        EXPECT_EQ(c.saved, Saved());
        // The recording storage leaves the flag as it was: only a discard clears it here.
        EXPECT_EQ(c.modified, m_note->IsModified());
        // The cancel case passes alwaysSave as true and still expects the prompt to stay on: a
        // cancelled question changes nothing.
        EXPECT_EQ(c.promptsAfter, m_note->GetDocumentTemplate()->GetPromptToSave());
    }
}

TEST_F(DocumentSavePromptTest, SavesWithoutPromptingNeverAsk)
{
    for (int flags : {tsSAVE_NO_PROMPT, tsSAVE_UNASKED}) {
        CallLog().clear();
        // With cancel as the reply, a save that did ask would return false and store nothing.
        m_prompt.answer = wxID_CANCEL;
        EXPECT_TRUE(m_note->Save(flags));
        EXPECT_TRUE(Saved());
    }
    m_note->GetDocumentTemplate()->SetPromptToSave(false);
    CallLog().clear();
    EXPECT_TRUE(m_note->Save(0));
    EXPECT_TRUE(Saved());
    EXPECT_TRUE(m_prompt.asked.empty());
}

TEST(DocumentSavePrompt, WithoutADisplayTheAnswerIsSave)
{
    const tsSaveDocumentDialog::AskFunction previous = tsSaveDocumentDialog::SetAskFunction(nullptr);
    NoteDocument note("Roses");
    // Starts as true, so the check below proves that Ask writes the flag itself.
    bool alwaysSave = true;
    EXPECT_EQ(wxID_SAVE, tsSaveDocumentDialog::Ask(nullptr, &note, alwaysSave));
    EXPECT_FALSE(alwaysSave);
    tsSaveDocumentDialog::SetAskFunction(previous);
}

} // namespace
