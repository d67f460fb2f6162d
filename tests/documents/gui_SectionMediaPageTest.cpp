// The Media page of the section properties with its timing set and clip dialogs: a label file read
// into a new timing set (lines of other shapes passed over), clips listed as clock times, added,
// edited and deleted; the timing set dialog's checks; the time entry's reading; and timings that
// reach the section's record only when changed.
#include "documents/qbClipTimingDialog.h"
#include "documents/qbSectionMediaPage.h"
#include "documents/qbSectionProperties.h"
#include "documents/qbTimingSetDialog.h"
#include "framework/tsProjectManager.h"
#include "support/ModalDriver.h"
#include "support/TestSupport.h"
#include "ui/wxTimeCtrl.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/datstrm.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/mstream.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

using namespace quobe::test;

namespace {

// Answer is a plain function with no state of its own, so the messages it receives and the reply
// it gives sit at file scope. Messages are kept in order of arrival, and a test reads the newest
// with back(). The fixture's constructor resets both before each of its tests.
std::vector<wxString> g_messages;
int g_answer = wxYES;

// Takes the place of the message box, so a question returns at once with g_answer and no modal
// window waits for a click. Caption, style and parent are dropped; a test can check only the text.
int Answer(const wxString& message, const wxString&, long, wxWindow*)
{
    g_messages.push_back(message);
    return g_answer;
}

// The cast gives null both when no child has the id and when the child is of another class. The
// check records a failure but does not end the test, and callers use the result straight away, so
// the id must belong to a control of type T.
template <typename T> T* Control(wxWindow* window, int id)
{
    T* control = wxDynamicCast(window->FindWindow(id), T);
    EXPECT_NE(nullptr, control) << id;
    return control;
}

// Rows and columns count from zero. In the timing list, column 0 holds the label, 1 the start and
// 2 the end.
wxString Cell(wxListCtrl* list, long row, int column)
{
    return list->GetItemText(row, column);
}

class SectionMediaPageTest : public ::testing::Test
{
protected:
    // The message function is installed before the page exists, so nothing the page asks can open
    // a real box. The page is a child of the frame and works on m_properties, which its transfer
    // methods read and write.
    SectionMediaPageTest()
    {
        g_messages.clear();
        g_answer = wxYES;
        tsProjectManager::SetMessageFunction(&Answer);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Media", wxDefaultPosition, wxSize(600, 500));
        m_page = new qbSectionMediaPage(m_frame, m_properties);
        m_page->SetResourceNames(wxArrayString(1, "media/voice.mp3"));
        m_frame->Show();
    }
    // Destroying the frame takes the page with it, so m_page is not deleted separately. The
    // message function is program-wide and has to be unhooked, or later tests would still reach
    // Answer.
    ~SectionMediaPageTest() override
    {
        m_frame->Destroy();
        tsProjectManager::SetMessageFunction(nullptr);
    }

    // Writes the bytes as given, so tabs, commas and line ends arrive unchanged. The path is the
    // same for each call within a test: a second call replaces the first file's content, and sets
    // added earlier then name the new content.
    wxString LabelFile(const std::string& text)
    {
        const wxString path = m_folder + "/labels.txt";
        WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
        return path;
    }

    // Runs the step while the page's command shows its dialog of that kind.
    template <typename Dialog>
    bool WithDialog(const std::function<bool()>& command, const std::function<void(Dialog&)>& fill, int button = wxID_OK)
    {
        // The command blocks while its dialog is open, so the step has to be handed to the driver
        // before the command runs. The step answers false as long as no dialog of the wanted type
        // is up, and true once it has dealt with one.
        ModalDriver driver({[&] {
            Dialog* dialog = FindModalDialog<Dialog>();
            if (!dialog)
                return false;
            // The fields are filled before the button is clicked, so the dialog's own checks see
            // the entered values.
            fill(*dialog);
            ClickLater(dialog, button);
            return true;
        }});
        const bool result = command();
        // Catches a command that returned without ever showing its dialog. The value returned is
        // the command's own, so a caller can tell an accepted dialog from one that changed
        // nothing.
        EXPECT_TRUE(driver.Finished());
        return result;
    }

    // The audio file is always the one resource the fixture gave the page, a relative path that
    // the dialog accepts. The duration is left as the dialog shows it.
    bool AddSet(const wxString& name, const wxString& labelFile)
    {
        return WithDialog<qbTimingSetDialog>([this] { return m_page->AddTimingSet(); },
                                             [&](qbTimingSetDialog& dialog) {
                                                 Control<wxTextCtrl>(&dialog, qbTimingSetDialog::ID_NAME)->SetValue(name);
                                                 Control<wxComboBox>(&dialog, qbTimingSetDialog::ID_AUDIO)
                                                     ->SetValue("media/voice.mp3");
                                                 Control<wxTextCtrl>(&dialog, qbTimingSetDialog::ID_LABEL_FILE)
                                                     ->SetValue(labelFile);
                                             });
    }

    // Start and end are in seconds. The list's selection decides where the clip is put, so a test
    // arranges the selection before calling this.
    bool AddClip(const wxString& label, double start, double end)
    {
        return WithDialog<qbClipTimingDialog>([this] { return m_page->AddTiming(); },
                                              [&](qbClipTimingDialog& dialog) {
                                                  Control<wxTextCtrl>(&dialog, qbClipTimingDialog::ID_LABEL)->SetValue(label);
                                                  Control<wxTimeCtrl>(&dialog, qbClipTimingDialog::ID_START)->SetValue(start);
                                                  Control<wxTimeCtrl>(&dialog, qbClipTimingDialog::ID_END)->SetValue(end);
                                              });
    }

    TempDir m_tempFolder;
    // Members are initialised in the order they are declared, so this has to stay below
    // m_tempFolder, whose path it copies.
    const wxString m_folder = m_tempFolder.Path();
    // The record behind the page. Its m_timings changes only when a test calls
    // TransferDataFromWindow, not while clips are being edited in the list.
    qbSectionProperties m_properties;
    wxFrame* m_frame = nullptr;
    qbSectionMediaPage* m_page = nullptr;
};

} // namespace

TEST(SectionMediaClockTest, ClipTimesAreListedAsHoursMinutesAndSeconds)
{
    // 3725.5 is 3600 + 120 + 5.5, hence 1:02:05.500. 59.9996 rounds to 60.000 at three decimals
    // and has to carry into the minutes, giving 0:01:00.000 and not 0:00:60.000. Hours are not
    // padded; minutes and seconds have two digits.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0:00:00.000"}, {1.5, "0:00:01.500"}, {2.25, "0:00:02.250"}, {3725.5, "1:02:05.500"}, {59.9996, "0:01:00.000"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(text, qbSectionMediaPage::FormatClock(seconds)) << seconds;
}

TEST_F(SectionMediaPageTest, ALabelFileFillsANewTimingSetAndItsClipsAreEdited)
{
    m_page->TransferDataToWindow();
    // The first line mixes a point and a comma as decimal mark, and 2,25 must read as 2.25. The
    // second has two parts and the third four, so both are dropped. The last has blanks at both
    // ends, which must not end up in the label p003.
    const wxString labels = LabelFile("1.5\t2,25\tp001\n3\t4\n5\t6\tp2\textra\n  7\t8.5\tp003  \n");
    ASSERT_TRUE(AddSet("Narration", labels));
    wxListCtrl* list = m_page->GetTimingList();
    ASSERT_EQ(2, list->GetItemCount()) << "lines of two or four parts are passed over";
    EXPECT_EQ("p001", Cell(list, 0, 0));
    EXPECT_EQ("0:00:01.500", Cell(list, 0, 1));
    EXPECT_EQ("0:00:02.250", Cell(list, 0, 2));
    EXPECT_EQ("p003", Cell(list, 1, 0));
    // A set just added becomes the current one, which is why the clips added next go into it.
    EXPECT_EQ("Narration", m_page->GetTimingSetChoice()->GetStringSelection());

    // With the first row chosen, a new clip goes after it; with none, at the end.
    ASSERT_TRUE(AddClip("p002", 2.5, 3.0));
    EXPECT_EQ("p002", Cell(list, 1, 0));
    // The new clip takes over the selection, so a following add would go after p002 and not after
    // p001.
    EXPECT_EQ(1, m_page->GetSelectedTiming());
    // A state of 0 under the selected mask clears only that bit. Row 1 was the chosen row, so no
    // row is chosen afterwards.
    list->SetItemState(1, 0, wxLIST_STATE_SELECTED);
    ASSERT_TRUE(AddClip("p004", 9.0, 3725.5));
    ASSERT_EQ(4, list->GetItemCount());
    EXPECT_EQ("p004", Cell(list, 3, 0));
    EXPECT_EQ("1:02:05.500", Cell(list, 3, 2));
    // A clip dialog closed with nothing entered adds nothing.
    EXPECT_FALSE(WithDialog<qbClipTimingDialog>([this] { return m_page->AddTiming(); }, [](qbClipTimingDialog&) {}));
    EXPECT_EQ(4, list->GetItemCount());

    // Editing shows the clip and keeps what OK gives.
    wxString shownLabel;
    // A start the clip cannot have, so a fill step that never ran is not mistaken for a value that
    // was read.
    double shownStart = -1;
    ASSERT_TRUE(WithDialog<qbClipTimingDialog>([this] { return m_page->EditTiming(); }, [&](qbClipTimingDialog& dialog) {
        shownLabel = Control<wxTextCtrl>(&dialog, qbClipTimingDialog::ID_LABEL)->GetValue();
        shownStart = Control<wxTimeCtrl>(&dialog, qbClipTimingDialog::ID_START)->GetValue();
        Control<wxTextCtrl>(&dialog, qbClipTimingDialog::ID_LABEL)->SetValue("p004b");
    }));
    EXPECT_EQ("p004", shownLabel);
    EXPECT_DOUBLE_EQ(9.0, shownStart);
    // Only the label was typed over. The row stays in place and remains chosen, which the deletion
    // below depends on.
    EXPECT_EQ("p004b", Cell(list, 3, 0));
    EXPECT_EQ(3, m_page->GetSelectedTiming());

    // Deleting asks first; No keeps the clip.
    g_answer = wxNO;
    EXPECT_FALSE(m_page->DeleteTiming());
    g_answer = wxYES;
    ASSERT_TRUE(m_page->DeleteTiming());
    // The question names the clip by its edited label. It was asked twice, once for No and once
    // for Yes, and back() is the second.
    EXPECT_EQ("Are you sure you want to delete p004b?", g_messages.back());
    EXPECT_EQ(3, list->GetItemCount());
    // Row 3 was deleted and three rows are left, so the selection moves up to row 2.
    EXPECT_EQ(2, m_page->GetSelectedTiming()) << "the last row stays chosen";

    // The edited sets reach the record and read back the same.
    ASSERT_TRUE(m_page->TransferDataFromWindow());
    ASSERT_FALSE(m_properties.m_timings.empty());
    wxSMILFileBundle read;
    // The stream reads straight from the string's memory and makes no copy, so m_timings must not
    // change until the bundle is loaded.
    wxMemoryInputStream stream(m_properties.m_timings.data(), m_properties.m_timings.size());
    wxDataInputStream data(stream, wxConvUTF8);
    ASSERT_TRUE(read.Load(stream, data));
    ASSERT_EQ(1u, read.m_files.GetCount());
    EXPECT_EQ("media/voice.mp3", read.m_files[0].m_mediaFileName);
    EXPECT_EQ(labels, read.m_files[0].m_labelFileName);
    // Four clips less the deleted p004b leave p001, p002 and p003. Index 1 is p002, which shows
    // that the inserted position was stored and not just displayed.
    ASSERT_EQ(3u, read.m_files[0].m_root.m_children.GetCount());
    EXPECT_EQ("p002", read.m_files[0].m_root.m_children[1].m_targetId);

    // Opened again and left alone, the stored bytes stay as they were.
    const std::string stored = m_properties.m_timings;
    m_page->TransferDataToWindow();
    m_page->TransferDataFromWindow();
    EXPECT_EQ(stored, m_properties.m_timings);
}

TEST_F(SectionMediaPageTest, TheSecondSetsClipsAreListedAndDeletingTheOnlySetEmptiesTheList)
{
    m_page->TransferDataToWindow();
    ASSERT_TRUE(AddSet("First", LabelFile("1\t2\ta\n")));
    // Both sets name the same labels.txt, overwritten here after the first set had already read
    // it. The first therefore holds one clip, a, and the second two, b and c.
    ASSERT_TRUE(AddSet("Second", LabelFile("3\t4\tb\n5\t6\tc\n")));
    m_page->SelectTimingSet(0);
    EXPECT_EQ(1, m_page->GetTimingList()->GetItemCount());
    m_page->SelectTimingSet(1);
    EXPECT_EQ(2, m_page->GetTimingList()->GetItemCount());
    EXPECT_EQ("b", Cell(m_page->GetTimingList(), 0, 0));

    // Reimporting reads every set's label file again.
    LabelFile("7\t8\td\n");
    // The count is per set and not per distinct file: two sets share one path and 2 is reported.
    // Each set now holds the single clip d.
    EXPECT_EQ(2, m_page->ReimportTimings());
    EXPECT_EQ("2 file(s) imported.", g_messages.back());

    // An edited set pointing at its label file asks before replacing clips it has.
    g_answer = wxNO;
    // The dialog is accepted unchanged. The No goes to the question about loading, not to the
    // edit, so EditTimingSet still returns true.
    ASSERT_TRUE(WithDialog<qbTimingSetDialog>([this] { return m_page->EditTimingSet(); }, [](qbTimingSetDialog&) {}));
    EXPECT_EQ("Load label file?", g_messages.back());
    g_answer = wxYES;
    ASSERT_TRUE(m_page->DeleteTimingSet());
    // Can succeed only if deleting the first set left the other one current.
    ASSERT_TRUE(m_page->DeleteTimingSet());
    EXPECT_EQ(0u, m_page->GetTimingSetChoice()->GetCount());
    EXPECT_EQ(0, m_page->GetTimingList()->GetItemCount());
    m_page->TransferDataFromWindow();
    // With no sets left the record holds an empty string, not a stored bundle with zero files in
    // it.
    EXPECT_TRUE(m_properties.m_timings.empty());
}

TEST_F(SectionMediaPageTest, ATimingSetNeedsANameAndARelativeAudioResource)
{
    struct Case
    {
        const char* name;
        const char* audio;
        const char* message;
    };
    // An empty message marks an entry that must be accepted. The row with both fields empty
    // expects only the name's message, so the name is checked first and one failure ends the
    // checking. Paths starting with a slash and with a drive letter are both refused.
    const Case cases[] = {
        {"", "media/voice.mp3", "Please supply a name."},
        {"", "", "Please supply a name."},
        {"Set", "", "The audio file should be a relative path referencing a resource in the project."},
        {"Set", "/audio/voice.mp3", "The audio file should be a relative path referencing a resource in the project."},
        {"Set", "C:\\audio\\voice.mp3", "The audio file should be a relative path referencing a resource in the project."},
        {"Set", "media/voice.mp3", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.audio);
        g_messages.clear();
        // The dialog is never shown. The OK press is sent to its event handler directly, so the
        // checks have finished by the time ProcessEvent returns.
        qbTimingSetDialog dialog(nullptr);
        Control<wxTextCtrl>(&dialog, qbTimingSetDialog::ID_NAME)->SetValue(c.name);
        Control<wxComboBox>(&dialog, qbTimingSetDialog::ID_AUDIO)->SetValue(c.audio);
        Control<wxTextCtrl>(&dialog, qbTimingSetDialog::ID_DURATION)->SetValue("90");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        // A real click carries its button as the sender, so the made-up event does too.
        ok.SetEventObject(dialog.FindWindow(wxID_OK));
        dialog.GetEventHandler()->ProcessEvent(ok);
        if (*c.message) {
            // Has to stop the case on failure, because the next line indexes the first message.
            ASSERT_EQ(1u, g_messages.size());
            EXPECT_EQ(c.message, g_messages[0]);
            EXPECT_EQ("", dialog.GetTimingSet().m_name) << "nothing is taken over";
        } else {
            EXPECT_TRUE(g_messages.empty());
            EXPECT_EQ("Set", dialog.GetTimingSet().m_name);
            EXPECT_DOUBLE_EQ(90.0, dialog.GetTimingSet().m_duration);
        }
    }
    // Read-only: the fields and OK are off, Cancel and Help stay.
    qbTimingSetDialog dialog;
    // The default constructor leaves the window unmade, so the read-only flag and the set can be
    // given before Create builds the controls.
    dialog.SetReadOnly(true);
    dialog.GetTimingSet().m_duration = 12.345;
    dialog.Create(nullptr);
    // Showing a dialog would normally fill its fields and, in idle time, send the update events
    // that switch controls on and off. This one is not shown, so both are done by hand, and
    // recursively so that the child controls are reached.
    dialog.TransferDataToWindow();
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    // The casts give the list a single element type; the dialog's ids and wxID_OK come from
    // different enums.
    for (int id : {int(qbTimingSetDialog::ID_NAME), int(qbTimingSetDialog::ID_AUDIO), int(qbTimingSetDialog::ID_BROWSE),
                   int(wxID_OK)})
        EXPECT_FALSE(dialog.FindWindow(id)->IsEnabled()) << id;
    EXPECT_TRUE(dialog.FindWindow(wxID_CANCEL)->IsEnabled());
    EXPECT_TRUE(dialog.FindWindow(wxID_HELP)->IsEnabled());
    // The duration is shown with two decimals, so 12.345 becomes 12.35.
    EXPECT_EQ("12.35", Control<wxTextCtrl>(&dialog, qbTimingSetDialog::ID_DURATION)->GetValue());
}

TEST(TimeCtrlTest, ShowsHoursMinutesAndSecondsAndReadsEitherDecimalMark)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Time");
    auto* control = new wxTimeCtrl(frame, wxID_ANY, 3725.5);
    EXPECT_EQ(1, control->GetHoursCtrl()->GetValue());
    EXPECT_EQ(2, control->GetMinutesCtrl()->GetValue());
    // Seconds are padded to two digits before the mark and three after it.
    EXPECT_EQ("05.500", control->GetSecondsCtrl()->GetValue());
    EXPECT_DOUBLE_EQ(3725.5, control->GetValue());
    // The three fields are changed one by one, so GetValue has to work from what they show and not
    // from the number given at construction: 0 hours + 60 + 2.25 makes 62.25.
    control->GetHoursCtrl()->SetValue(0);
    control->GetMinutesCtrl()->SetValue(1);
    control->GetSecondsCtrl()->SetValue("2,25");
    EXPECT_DOUBLE_EQ(62.25, control->GetValue());
    frame->Destroy();
}
