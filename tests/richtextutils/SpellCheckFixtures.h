/*
 * Lets a test decide which runs are misspelt without a dictionary. UpdateMarks compares the "word"
 * property of each run, not its text, with wrongWords and sets or removes the mark; the other
 * overrides note what the control passed on or give fixed answers. A test fills wrongWords and
 * suggestions first and reads the recorded lists and the pass count afterwards.
 */
#pragma once

// A checker for tests of the control's spelling: records the characters handed to it and marks every
// word listed as wrong.

#include "richtextutils/wxRichTextActiveSpellCheck.h"
#include "richtextutils/wxRichTextWordIterator.h"

#include <vector>

class RecordingSpellCheck : public wxRichTextActiveSpellCheck
{
public:
    RecordingSpellCheck() { SetEnabled(true); }

    bool CheckParagraphAt(wxRichTextCtrl* control, long position, int keyCode) override
    {
        // Noted before the base class does its work, so the key is recorded whatever the base
        // class decides.
        typed.push_back(keyCode);
        return wxRichTextActiveSpellCheck::CheckParagraphAt(control, position, keyCode);
    }
    bool UpdateMarks(wxRichTextParagraphLayoutBox* buffer, wxRichTextParagraphLayoutBox*, long,
                     bool checkWords, bool, const wxRichTextRange&, wxRichTextRange& changed) override
    {
        ++passes;
        // This is the empty range of rich text, so no change is reported even when marks were
        // altered below.
        changed = wxRichTextRange(-1, -1);
        for (wxRichTextObjectList::compatibility_iterator node = buffer->GetChildren().GetFirst(); node;
             node = node->GetNext()) {
            // Only paragraphs directly in the buffer are visited; for other children the cast
            // gives null and the inner loop does not start.
            auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
            for (wxRichTextObjectList::compatibility_iterator child =
                     paragraph ? paragraph->GetChildren().GetFirst() : nullptr;
                 child; child = child->GetNext()) {
                wxRichTextObject* run = child->GetData();
                // With checkWords false no run counts as wrong, so the pass removes all marks it
                // finds.
                const bool wrong =
                    checkWords &&
                    wrongWords.Index(run->GetProperties().GetPropertyString("word")) != wxNOT_FOUND;
                if (wrong)
                    run->GetProperties().SetProperty(MarkProperty(),
                                                     run->GetProperties().GetPropertyString("word"));
                else
                    run->GetProperties().Remove(MarkProperty());
            }
        }
        return true;
    }
    wxArrayString SuggestFor(const wxString&) override { return suggestions; }
    bool OnRecheckCommand(wxRichTextCtrl*, wxCommandEvent&) override { return true; }
    bool ShowSpellingOptions(wxRichTextCtrl*, wxCommandEvent&) override { return false; }
    bool AddWordFromMenu(wxRichTextCtrl*, const wxString& word) override
    {
        added.Add(word);
        return true;
    }
    bool IgnoreWordFromMenu(wxRichTextCtrl*, const wxString& word) override
    {
        ignored.Add(word);
        return true;
    }

    std::vector<int> typed;
    int passes = 0;
    wxArrayString wrongWords;
    wxArrayString suggestions;
    wxArrayString added;
    wxArrayString ignored;
};
