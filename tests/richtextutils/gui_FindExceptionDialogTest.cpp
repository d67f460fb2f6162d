// The find exception dialog: the exception it shows and gives back, the library chooser and the
// library it remembers between dialogs, the two candidate texts behind the whole-paragraph box, and
// the note.
#include "richtextutils/wxRichTextAdvancedFindExceptionDialog.h"

#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"
#include "support/FindPresetTestSource.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

using quobe::test::WaitFor;
using Dialog = wxRichTextAdvancedFindExceptionDialog;
using Library = wxRichTextAdvancedFindPresetLibrary;

// Supplies three libraries in two categories. The chooser lists the global ones first, so its
// entries 0 and 1 are global and entry 2 is "Project/Spelling".
class TwoCollections : public quobe::test::FindPresetTestSource
{
public:
    TwoCollections() : FindPresetTestSource(true)
    {
        m_global.Add(Library("Default Presets"));
        m_global.Add(Library("Typography"));
        m_project.Add(Library("Spelling"));
    }
};

class FindExceptionDialogTest : public testing::Test
{
protected:
    // The remembered library is static in the dialog class. It is cleared before and after each
    // test, so neither an earlier test nor this one decides the selection elsewhere.
    void SetUp() override { Dialog::SetLastLibrary(wxString(), wxString()); }
    void TearDown() override
    {
        Dialog::SetLastLibrary(wxString(), wxString());
        if (m_dialog)
            m_dialog->Destroy();
        // Destroy only schedules a top-level window for deletion. Waiting until the list is empty
        // keeps a dying dialog out of the next test.
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }
    // The caller's part before Create: the exception and, through prepare, the rest.
    template <typename Prepare> Dialog& Open(const wxRichTextAdvancedFindException& exception, Prepare prepare)
    {
        // Replaces the pointer without destroying the previous dialog. A test that opens several
        // has to destroy the earlier ones itself, as TearDown sees only the last.
        m_dialog = new Dialog;
        m_dialog->SetException(exception);
        prepare(*m_dialog);
        m_dialog->Create(nullptr);
        m_dialog->Show();
        m_dialog->TransferDataToWindow();
        return *m_dialog;
    }
    // Gives null when the id is not found or belongs to a control of another class.
    template <typename T> T* Control(int id) const { return wxDynamicCast(m_dialog->FindWindow(id), T); }
    wxComboBox* Libraries() const { return Control<wxComboBox>(Dialog::ID_FIND_EXCEPTION_LIBRARY); }
    wxComboBox* Presets() const { return Control<wxComboBox>(Dialog::ID_FIND_EXCEPTION_PRESET); }
    wxTextCtrl* Text() const { return Control<wxTextCtrl>(Dialog::ID_FIND_EXCEPTION_TEXT); }
    wxCheckBox* WholeParagraph() const { return Control<wxCheckBox>(Dialog::ID_FIND_EXCEPTION_WHOLE_PARAGRAPH); }
    void ClickWholeParagraph(bool checked)
    {
        // SetValue changes the box without sending an event, so the click is sent by hand. The box
        // is set first and the event carries the same value, so a handler may read either.
        WholeParagraph()->SetValue(checked);
        wxCommandEvent click(wxEVT_CHECKBOX, Dialog::ID_FIND_EXCEPTION_WHOLE_PARAGRAPH);
        click.SetInt(checked);
        click.SetEventObject(WholeParagraph());
        m_dialog->GetEventHandler()->ProcessEvent(click);
    }

    Dialog* m_dialog = nullptr;
    // The dialog only gets a pointer to this source. TearDown waits for the dialogs to go before
    // the fixture's members are destroyed.
    TwoCollections m_source;
};

TEST_F(FindExceptionDialogTest, WithinALibraryThePresetBoxOffersItsNamesAndNothingIsRemembered)
{
    wxArrayString names;
    names.Add("Double spaces");
    names.Add("Straight quotes");
    Dialog& dialog = Open(wxRichTextAdvancedFindException("Straight quotes", "\"As is\"", false, false),
                          [&](Dialog& d) { d.SetPresetNames(names); });
    EXPECT_EQ("Find and Replace Exception", dialog.GetTitle());
    // SetShowLibrary was not called, and the chooser stays hidden without it.
    EXPECT_FALSE(Libraries()->IsShown());
    ASSERT_EQ(2u, Presets()->GetCount());
    EXPECT_EQ("Straight quotes", Presets()->GetValue());
    EXPECT_EQ("\"As is\"", Text()->GetValue());
    EXPECT_FALSE(WholeParagraph()->GetValue());

    Control<wxCheckBox>(Dialog::ID_FIND_EXCEPTION_MATCH_CASE)->SetValue(true);
    Text()->SetValue("\"As was\"");
    // Does the work of OK: the controls are written back into the exception.
    dialog.TransferDataFromWindow();
    EXPECT_EQ(wxRichTextAdvancedFindException("Straight quotes", "\"As was\"", true, false), dialog.GetException());
    // Without the chooser there is no choice to remember, so even OK leaves the stored names empty
    // and no library is found.
    EXPECT_TRUE(Dialog::GetLastCategoryName().empty());
    EXPECT_EQ(nullptr, dialog.GetLibrary());
}

TEST_F(FindExceptionDialogTest, TheChooserSelectsTheRememberedLibraryAndOkRemembersTheChoice)
{
    auto chooser = [this](Dialog& d) {
        d.SetSource(&m_source);
        d.SetShowLibrary(true);
    };
    // Nothing remembered: the first library.
    Open(wxRichTextAdvancedFindException(), chooser);
    EXPECT_TRUE(Libraries()->IsShown());
    ASSERT_EQ(3u, Libraries()->GetCount());
    EXPECT_EQ("Global/Default Presets", Libraries()->GetStringSelection());
    EXPECT_EQ("Project/Spelling", Libraries()->GetString(2));
    m_dialog->Destroy();

    Dialog::SetLastLibrary("Global", "Typography");
    Dialog& dialog = Open(wxRichTextAdvancedFindException(), chooser);
    EXPECT_EQ("Global/Typography", Libraries()->GetStringSelection());
    // The selection changes on screen only. GetLibrary looks up the remembered names, so it still
    // finds "Typography" until the transfer below stores "Project" and "Spelling".
    Libraries()->SetSelection(2);
    // Until OK nothing is remembered: Cancel keeps the earlier choice.
    EXPECT_EQ(m_source.m_global[1], dialog.GetLibrary());
    dialog.TransferDataFromWindow();
    EXPECT_EQ("Project", Dialog::GetLastCategoryName());
    EXPECT_EQ("Spelling", Dialog::GetLastLibraryName());
    EXPECT_EQ(m_source.m_project[0], dialog.GetLibrary());
    m_dialog->Destroy();

    // A remembered library that has gone: the first again.
    m_source.m_project.Clear();
    Open(wxRichTextAdvancedFindException(), chooser);
    EXPECT_EQ("Global/Default Presets", Libraries()->GetStringSelection());
    // The chooser falls back to its first entry, but the remembered names still point at the
    // library that has gone, and GetLibrary finds nothing until OK stores the new choice.
    EXPECT_EQ(nullptr, m_dialog->GetLibrary());
}

TEST_F(FindExceptionDialogTest, TheWholeParagraphBoxSwitchesBetweenTheTwoTextsOnlyWhenGivenBoth)
{
    Open(wxRichTextAdvancedFindException("Repeated words", "the the", false, true),
         [](Dialog& d) { d.SetAlternatives("the the", "He saw the the cat."); });
    // The exception is marked as whole paragraph, so the dialog opens with the second alternative
    // although the exception's own text is "the the".
    EXPECT_EQ("He saw the the cat.", Text()->GetValue());
    Text()->SetValue("edited");
    ClickWholeParagraph(false);
    // Switching drops what was typed: "edited" is replaced here and does not return when the box
    // is ticked again.
    EXPECT_EQ("the the", Text()->GetValue());
    ClickWholeParagraph(true);
    EXPECT_EQ("He saw the the cat.", Text()->GetValue());
    m_dialog->Destroy();

    // No alternatives are given this time, so there is nothing to switch to. The typed text
    // survives the click, while the state of the box is still written back.
    Open(wxRichTextAdvancedFindException("Repeated words", "the the", false, true), [](Dialog&) {});
    Text()->SetValue("edited");
    ClickWholeParagraph(false);
    EXPECT_EQ("edited", Text()->GetValue());
    m_dialog->TransferDataFromWindow();
    EXPECT_FALSE(m_dialog->GetException().m_wholeParagraph);
}

TEST_F(FindExceptionDialogTest, TheNoteShowsOnlyWhenGiven)
{
    // Looks through the direct children for a visible static text. A note is matched by its first
    // ten characters, so a line break further along does not matter. With an empty note it looks
    // for a visible but blank text, which would mean that an unused note line was left showing.
    auto noteShown = [this](const wxString& note) {
        bool shown = false;
        for (wxWindow* child : m_dialog->GetChildren()) {
            if (auto* text = wxDynamicCast(child, wxStaticText); text && !note.empty())
                shown = shown || (text->IsShown() && text->GetLabel().StartsWith(note.Left(10)));
            else if (text && note.empty())
                shown = shown || (text->IsShown() && text->GetLabel().empty());
        }
        return shown;
    };
    Open(wxRichTextAdvancedFindException(), [](Dialog&) {});
    EXPECT_FALSE(noteShown(wxString()));
    m_dialog->Destroy();
    const wxString note = "This exception applies wherever the preset runs, in every document of the project.";
    Open(wxRichTextAdvancedFindException(), [&](Dialog& d) { d.SetNote(note); });
    EXPECT_TRUE(noteShown(note));
}

} // namespace
