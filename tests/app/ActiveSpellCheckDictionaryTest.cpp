// Without a dictionary the program's checker marks nothing (every word would count as wrong), takes
// old marks away and tells the writer once, however often it runs.
#include "app/spelling/qbRichTextActiveSpellCheck.h"

#include "documents/qbMySpellInterface.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/richtext/richtextbuffer.h>

namespace {

// Counts the records logged at exactly wxLOG_Warning. Overriding DoLogRecord takes each record
// before the base class formats it, so nothing is shown while this target is active.
class CountingLog : public wxLog
{
public:
    int warnings = 0;

protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override
    {
        warnings += level == wxLOG_Warning;
    }
};

TEST(ActiveSpellCheckDictionaryTest, AMissingDictionaryIsReportedOnceAndMarksNothing)
{
    // An engine that has been given no dictionary files is not ready, and that state is what the
    // whole test rests on.
    qbMySpellInterface engine;
    ASSERT_FALSE(engine.IsEngineReady());
    qbRichTextActiveSpellCheck checker;
    checker.SetEngine(&engine);
    checker.SetEnabled(true);
    checker.SetMissingDictionaryMessage("Sorry, no spelling dictionary is installed.");

    wxRichTextBuffer buffer;
    buffer.AddParagraph("Any words at all");
    buffer.UpdateRanges();
    wxRichTextObject* run = static_cast<wxRichTextParagraph*>(buffer.GetChild(0))->GetChild(0);
    // Plants a mark as an earlier check would have left it, so that its removal can be seen.
    run->GetProperties().SetProperty(wxRichTextActiveSpellCheck::MarkProperty(), wxString("Any"));

    auto* log = new CountingLog;
    // SetActiveTarget hands back the former target without deleting it. It has to be put back
    // before the counting log is deleted, or later messages would go to a dead object.
    wxLog* previous = wxLog::SetActiveTarget(log);
    EXPECT_TRUE(checker.MarkBuffer(&buffer));
    EXPECT_TRUE(checker.MarkBuffer(&buffer));
    wxLog::SetActiveTarget(previous);
    EXPECT_EQ(1, log->warnings);
    delete log;

    for (wxRichTextObjectList::compatibility_iterator c =
             static_cast<wxRichTextParagraph*>(buffer.GetChild(0))->GetChildren().GetFirst();
         c; c = c->GetNext())
        EXPECT_FALSE(c->GetData()->GetProperties().HasProperty(wxRichTextActiveSpellCheck::MarkProperty()));
    EXPECT_EQ(&checker, wxRichTextActiveSpellCheck::Get());
}

} // namespace
