/*
 * Exercises the message dialog in two ways. Most tests create it, show it without a modal loop
 * where needed, and inspect its controls or send button events to it. The others block in
 * ShowModal or wxMessageBoxEx, so a timer set up beforehand finds the running dialog and acts on
 * it from inside the modal loop. Options such as labels, the HTML pane and the check boxes are set
 * between default construction and Create, as they decide which controls are built and how they
 * start out.
 */
#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/html/htmlwin.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Sends the button event straight to the button, from where it travels up to the dialog as a real
// click would. A failed ASSERT leaves only this helper, so the calling test carries on.
void Press(wxWindow* dialog, int id)
{
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_TRUE(button) << "no button " << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

void SetChecked(wxWindow* dialog, const wxString& label, bool checked)
{
    for (wxWindow* child : dialog->GetChildren()) {
        auto* check = wxDynamicCast(child, wxCheckBox);
        if (check && check->GetLabel() == label) {
            // SetValue sends no event, so the dialog can learn of the change only by reading the
            // box itself.
            check->SetValue(checked);
            return;
        }
    }
    ADD_FAILURE() << "no check box " << label;
}

// Buttons left to right as laid out on the screen.
std::vector<int> ButtonIdsByPosition(wxWindow* dialog)
{
    std::vector<wxButton*> buttons;
    for (wxWindow* child : dialog->GetChildren())
        if (auto* button = wxDynamicCast(child, wxButton))
            buttons.push_back(button);
    // Sorting by horizontal position makes the result independent of the order in which the
    // buttons were created.
    std::sort(buttons.begin(), buttons.end(),
              [](wxButton* a, wxButton* b) { return a->GetPosition().x < b->GetPosition().x; });
    std::vector<int> ids;
    for (wxButton* button : buttons)
        ids.push_back(button->GetId());
    return ids;
}

int DefaultId(wxDialog* dialog)
{
    wxWindow* item = dialog->GetDefaultItem();
    // A dialog without a default item gives wxID_NONE, so that the case tables can name that
    // outcome.
    return item ? item->GetId() : wxID_NONE;
}

// Runs the action on the modal message dialog as soon as its loop runs.
class ModalDriver
{
public:
    // Must be constructed before the call that blocks and stay alive until it returns, because the
    // modal loop is what delivers the timer events.
    explicit ModalDriver(std::function<void(wxMessageDialogEx*)> action) : m_action(std::move(action))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
        m_timer.Start(20);
    }

private:
    void Tick()
    {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = wxDynamicCast(window, wxMessageDialogEx);
            // A dialog that exists but is not yet modal is passed over, and a later tick, 20 ms
            // apart, tries again.
            if (dialog && dialog->IsModal()) {
                // Stopped before the action runs, so that the action happens once even if it lets
                // further events through.
                m_timer.Stop();
                m_action(dialog);
                // Leaves the loop at once, as the action may have closed the window and changed
                // the list being walked.
                return;
            }
        }
    }

    std::function<void(wxMessageDialogEx*)> m_action;
    wxTimer m_timer;
};

// Stands in for the help hook and keeps the arguments of each call, so that a test can tell
// whether and with what it was asked.
class RecordingCustomization : public wxUICustomization
{
public:
    bool ShowHelp(int helpId, wxWindow* window) override
    {
        calls.push_back({helpId, window});
        return true;
    }
    std::vector<std::pair<int, wxWindow*>> calls;
};

// The button ids are listed from left to right, and a defaultId of wxID_NONE means that no button
// becomes the default.
struct LayoutCase
{
    const char* what;
    int style;
    std::vector<int> buttons;
    int defaultId;
};

TEST(MessageDialogEx, ButtonOrderAndAutomaticDefault)
{
    const LayoutCase cases[] = {
        {"all of yes/no",
         wxYES | wxNO | wxCANCEL | wxICON_QUESTION | wxMSGDLG_YES_TO_ALL | wxMSGDLG_NO_TO_ALL,
         {wxID_YES, wxID_YESTOALL, wxID_NO, wxID_NOTOALL, wxID_CANCEL},
         wxID_YES},
        {"yes no cancel", wxYES | wxNO | wxCANCEL, {wxID_YES, wxID_NO, wxID_CANCEL}, wxID_YES},
        {"no cancel has no default", wxNO | wxCANCEL, {wxID_NO, wxID_CANCEL}, wxID_NONE},
        {"ok more help", wxOK | wxMORE | wxHELP, {wxID_OK, wxID_MORE, wxID_HELP}, wxID_OK},
        {"yes to all alone is default", wxMSGDLG_YES_TO_ALL | wxNO, {wxID_YESTOALL, wxID_NO}, wxID_YESTOALL},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        wxMessageDialogEx dialog(nullptr, wxT("Replace the file?"), wxT("Question"), c.style);
        // The automatic default is chosen on showing, so the checks have to come after this.
        dialog.Show();
        EXPECT_EQ(c.buttons, ButtonIdsByPosition(&dialog));
        EXPECT_EQ(c.defaultId, DefaultId(&dialog));
        // The dialog reports a missing default as -1, which differs from the wxID_NONE that the
        // helper returns.
        EXPECT_EQ(c.defaultId == wxID_NONE ? -1 : c.defaultId, dialog.GetDefaultButtonId());
        dialog.Hide();
    }
}

TEST(MessageDialogEx, LabelsDefaultToMnemonicTextsAndCanBeReplacedBeforeCreate)
{
    wxMessageDialogEx dialog;
    // The label and the default are set before any button exists, so Create has to pick them up.
    dialog.SetNoLabel(wxT("&Keep"));
    dialog.SetDefaultButtonId(wxID_NO);
    dialog.Create(nullptr, wxT("Message"), wxT("Caption"),
                  wxYES | wxNO | wxOK | wxCANCEL | wxHELP | wxMORE | wxMSGDLG_YES_TO_ALL |
                      wxMSGDLG_NO_TO_ALL);
    // Only the No button has a replaced label; the others show the built-in texts, with OK and
    // Cancel lacking a mnemonic.
    const std::pair<int, const wxChar*> labels[] = {
        {wxID_YES, wxT("&Yes")},
        {wxID_YESTOALL, wxT("Yes to &All")},
        {wxID_NO, wxT("&Keep")},
        {wxID_NOTOALL, wxT("No &to All")},
        {wxID_OK, wxT("OK")},
        {wxID_CANCEL, wxT("Cancel")},
        {wxID_MORE, wxT("&More Information")},
        {wxID_HELP, wxT("&Help")},
    };
    for (const auto& [id, label] : labels) {
        wxWindow* button = dialog.FindWindow(id);
        ASSERT_TRUE(button);
        EXPECT_EQ(wxString(label), button->GetLabel());
        EXPECT_EQ(wxT("button"), button->GetName());
    }
    dialog.Show();
    // The chosen default survives the automatic choice made on showing.
    EXPECT_EQ(wxID_NO, DefaultId(&dialog));
    // Focus may arrive only after further events have been processed, so it is waited for rather
    // than read once.
    EXPECT_TRUE(quobe::test::WaitFor([&] { return wxWindow::FindFocus() == dialog.FindWindow(wxID_NO); }));
}

TEST(MessageDialogEx, QuestionIconWinsOverWarning)
{
    // Builds a fresh dialog for each style. The returned image keeps its own hold on the pixels,
    // so it outlives the dialog.
    auto iconImage = [](int style) {
        wxMessageDialogEx dialog(nullptr, wxT("m"), wxT("c"), wxOK | style);
        return dialog.GetIconControl()->GetBitmap().ConvertToImage();
    };
    const wxImage both = iconImage(wxICON_QUESTION | wxICON_EXCLAMATION);
    const wxImage question = iconImage(wxICON_QUESTION);
    const wxImage warning = iconImage(wxICON_EXCLAMATION);
    const wxImage hand = iconImage(wxICON_HAND);
    // Without an icon flag the dialog still has an icon, and it must differ from the question and
    // the warning.
    const wxImage information = iconImage(0);
    ASSERT_TRUE(both.IsOk() && question.IsOk() && warning.IsOk());
    auto same = [](const wxImage& a, const wxImage& b) {
        return a.GetSize() == b.GetSize() &&
               memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
    };
    EXPECT_TRUE(same(both, question));
    EXPECT_FALSE(same(both, warning));
    EXPECT_TRUE(same(hand, warning));
    EXPECT_FALSE(same(information, warning));
    EXPECT_FALSE(same(information, question));
}

TEST(MessageDialogEx, EmptyMessageAddsNoSpacerUnderMessageRow)
{
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty" : "with text");
        wxMessageDialogEx dialog(nullptr, empty ? wxString() : wxString(wxT("Text")), wxT("c"), wxOK);
        // The first item of the dialog's sizer is the body, where the message row, the spacer
        // under it and the rest are counted.
        wxSizer* body = dialog.GetSizer()->GetItem(size_t(0))->GetSizer();
        ASSERT_TRUE(body);
        EXPECT_EQ(empty ? 2u : 3u, body->GetItemCount());
    }
}

TEST(MessageDialogEx, LongMessageWrapsAtWrapWidth)
{
    wxString message;
    // This makes 600 characters without a line break, so a break found in the label can only come
    // from wrapping.
    for (int i = 0; i < 40; ++i)
        message += wxT("wrapping words ");
    wxMessageDialogEx dialog(nullptr, message, wxT("c"), wxOK);
    const wxString shown = dialog.GetMessageControl()->GetLabel();
    EXPECT_NE(wxNOT_FOUND, shown.Find(wxT('\n')));
    EXPECT_LE(dialog.GetMessageControl()->GetBestSize().x, 460);
}

TEST(MessageDialogEx, HtmlPaneShowsPageAtRequestedSize)
{
    wxMessageDialogEx dialog;
    dialog.SetShowHtmlPane(true);
    dialog.SetHtmlPaneSize(wxSize(300, 200));
    dialog.Create(nullptr, wxT("See below"), wxT("c"), wxOK);
    ASSERT_TRUE(dialog.GetHtmlPane());
    dialog.SetHtmlPage(wxT("<html><body><b>Details</b> here</body></html>"));
    EXPECT_EQ(wxT("Details here"), dialog.GetHtmlPane()->ToText().Trim());
    EXPECT_GE(dialog.GetHtmlPane()->GetSize().x, 300);
    EXPECT_GE(dialog.GetHtmlPane()->GetSize().y, 200);

    wxMessageDialogEx plain(nullptr, wxT("No pane"), wxT("c"), wxOK);
    EXPECT_EQ(nullptr, plain.GetHtmlPane());
    // Setting a page on a dialog without a pane must simply do nothing.
    plain.SetHtmlPage(wxT("<p>ignored</p>"));
}

TEST(MessageDialogEx, CheckBoxesAreCopiedBackEvenOnCancel)
{
    wxMessageDialogEx dialog;
    // Both starting values are given before Create. The second box also needs its style flag,
    // while the first is switched on by the setter alone.
    dialog.SetShowApplyToAll(true);
    dialog.SetDisplayNextTime(true);
    dialog.Create(nullptr, wxT("Warning"), wxT("c"), wxOK | wxCANCEL | wxMSGDLG_DISPLAY_NEXT_TIME);
    dialog.Show();
    auto* display = wxDynamicCast(dialog.FindWindowByLabel(wxT("&Display next time")), wxCheckBox);
    ASSERT_TRUE(display);
    EXPECT_TRUE(display->GetValue());

    SetChecked(&dialog, wxT("&Display next time"), false);
    SetChecked(&dialog, wxT("&Apply to all"), true);
    // Cancel has to copy the boxes back as well, so both getters now return the opposite of what
    // the boxes started with or the newly ticked state.
    Press(&dialog, wxID_CANCEL);
    EXPECT_FALSE(dialog.GetDisplayNextTime());
    EXPECT_TRUE(dialog.GetApplyToAll());
    EXPECT_EQ(wxID_CANCEL, dialog.GetReturnCode());
    EXPECT_FALSE(dialog.IsShown());
}

TEST(MessageDialogEx, NoCheckBoxesWithoutTheirFlags)
{
    wxMessageDialogEx dialog(nullptr, wxT("m"), wxT("c"), wxOK);
    for (wxWindow* child : dialog.GetChildren())
        EXPECT_FALSE(child->IsKindOf(wxCLASSINFO(wxCheckBox)));
}

TEST(MessageDialogEx, HelpAsksHookOnlyWithHelpIdAndKeepsDialogOpen)
{
    RecordingCustomization hook;
    // The hook is shared by the whole class, so the previous one is kept and put back before the
    // local hook goes out of scope.
    wxUICustomization* previous = wxMessageDialogEx::GetUICustomization();

    wxMessageDialogEx dialog(nullptr, wxT("m"), wxT("c"), wxOK | wxHELP);
    dialog.Show();

    Press(&dialog, wxID_HELP); // no hook installed
    wxMessageDialogEx::SetUICustomization(&hook);
    // The hook is installed now, but without a help id it must not be asked.
    Press(&dialog, wxID_HELP); // no help id
    EXPECT_TRUE(hook.calls.empty());
    EXPECT_TRUE(dialog.IsShown());

    dialog.SetHelpId(42);
    Press(&dialog, wxID_HELP);
    ASSERT_EQ(1u, hook.calls.size());
    EXPECT_EQ(42, hook.calls[0].first);
    EXPECT_EQ(&dialog, hook.calls[0].second);
    EXPECT_TRUE(dialog.IsShown());

    wxMessageDialogEx::SetUICustomization(previous);
}

// Pairs the id of the button to press with the style flag that the message box should return for
// it.
struct ModalCase
{
    const char* what;
    int style;
    int press;
    int expected;
};

TEST(MessageDialogEx, MessageBoxMapsPressedButtonToStyleResult)
{
    const int all = wxYES | wxNO | wxCANCEL | wxICON_QUESTION | wxMSGDLG_YES_TO_ALL | wxMSGDLG_NO_TO_ALL;
    const ModalCase cases[] = {
        {"yes to all", all, wxID_YESTOALL, wxMSGDLG_YES_TO_ALL},
        {"no to all", all, wxID_NOTOALL, wxMSGDLG_NO_TO_ALL},
        {"yes", all, wxID_YES, wxYES},
        {"no", all, wxID_NO, wxNO},
        {"cancel", all, wxID_CANCEL, wxCANCEL},
        {"ok", wxOK, wxID_OK, wxOK},
        {"more information is a cancel", wxOK | wxMORE, wxID_MORE, wxCANCEL},
    };
    for (const ModalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Created anew for each case, since a driver stops its timer after acting once.
        ModalDriver driver([&](wxMessageDialogEx* dialog) { Press(dialog, c.press); });
        EXPECT_EQ(c.expected, wxMessageBoxEx(wxT("Overwrite?"), wxT("Question"), c.style));
    }
}

TEST(MessageDialogEx, ShowModalAnswersMoreInformationId)
{
    wxMessageDialogEx dialog(nullptr, wxT("Failed"), wxT("c"), wxOK | wxMORE);
    ModalDriver driver([](wxMessageDialogEx* shown) { Press(shown, wxID_MORE); });
    // ShowModal gives back the id of the button, whereas the message box above turns the same
    // press into wxCANCEL.
    EXPECT_EQ(5109, dialog.ShowModal());
}

TEST(MessageDialogEx, ClosingTheWindowCountsAsCancel)
{
    ModalDriver driver([](wxMessageDialogEx* shown) { shown->Close(); });
    EXPECT_EQ(wxCANCEL, wxMessageBoxEx(wxT("m"), wxT("c"), wxYES | wxNO | wxCANCEL));
}

} // namespace
