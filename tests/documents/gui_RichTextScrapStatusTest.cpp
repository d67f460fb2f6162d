// Loading and saving a rich-text document is announced in the status bar of the frame that shows
// it, and the frame's idle text comes back afterwards.
#include "documents/qbRichTextScrap.h"

#include "framework/tsFrame.h"
#include "framework/tsView.h"

#include <gtest/gtest.h>
#include <wx/panel.h>
#include <wx/statusbr.h>

namespace {

class WindowView : public tsView
{
public:
    WindowView() : tsView(wxT("window")) {}
    bool Activate() override { return true; }
    bool CreateWindow(wxWindow*) override { return true; }
    bool DestroyWindow() override { return true; }
    bool SetFocus() override { return true; }
    bool ResetContent() override { return true; }
};

} // namespace

TEST(RichTextScrapStatusTest, LoadingAndSavingAreAnnouncedThenTheIdleTextReturns)
{
    auto* frame = new tsFrame(nullptr, wxID_ANY, wxT("status"));
    frame->CreateStatusBar();
    frame->Show();
    frame->GetStatusBarHelper().SetIdleText(wxT("Ready"));
    auto* panel = new wxPanel(frame);
    WindowView view;
    view.SetWindow(panel);
    qbRichTextScrap document(wxT("Note"));
    document.SetView(&view);
    wxStatusBar* bar = frame->GetStatusBar();

    struct Step
    {
        void (qbRichTextScrap::*call)();
        const wxChar* shown;
    };
    const Step steps[] = {{&qbRichTextScrap::OnBeforeLoad, wxT("Loading document...")},
                          {&qbRichTextScrap::OnAfterLoad, wxT("Ready")},
                          {&qbRichTextScrap::OnBeforeSave, wxT("Saving document...")},
                          {&qbRichTextScrap::OnAfterSave, wxT("Ready")}};
    for (const Step& step : steps) {
        (document.*step.call)();
        EXPECT_EQ(step.shown, bar->GetStatusText(0));
    }

    // A document without a view has nowhere to show anything.
    document.SetView(nullptr);
    document.OnBeforeLoad();
    EXPECT_EQ(wxT("Ready"), bar->GetStatusText(0));

    view.SetWindow(nullptr);
    frame->Destroy();
    wxTheApp->Yield(true);
}
