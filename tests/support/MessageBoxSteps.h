#pragma once

// Steps of a ModalDriver that answer the program's own message boxes.

#include "support/ModalDriver.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/stattext.h>

namespace quobe::test {

// The box's text as given: wrapping turned blanks into line ends.
inline wxString MessageOf(wxMessageDialogEx* box)
{
    wxString text = box->GetMessageControl()->GetLabel();
    text.Replace("\n", " ");
    return text;
}

// A message box that shows up gets the answer and leaves its text behind.
inline ModalDriver::Step AnswerMessage(wxString& text, int answer)
{
    return [&text, answer] {
        auto* box = FindModalDialog<wxMessageDialogEx>();
        if (!box)
            return false;
        text = MessageOf(box);
        box->EndModal(answer);
        return true;
    };
}

} // namespace quobe::test
