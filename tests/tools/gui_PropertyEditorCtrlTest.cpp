/*
 * Drives a property grid control the way a user would and checks both the rows it shows and the
 * values that reach its data. The fixture opens a frame, builds the control with the style flags a
 * test asks for, and SetData then fills it from a build configuration or from a recording object
 * that logs its notifications. Edits go in through the grid or through a row's browse button. For
 * the button, a modal driver has to exist before the click, because the click helper does not
 * return until the dialog has closed. Results are read back from the data, the rows, the log and
 * the change events.
 */
#include "project/qbBuildConfiguration.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "support/TestSupport.h"
#include "richtextutils/wxPropertyEditorCtrl.h"

#include <gtest/gtest.h>

#include <wx/colordlg.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

wxArrayString Strings(std::initializer_list<const char*> items)
{
    wxArrayString strings;
    for (const char* item : items)
        strings.Add(item);
    return strings;
}

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;
using quobe::test::WaitFor;

// Notes every notification in order, as "name:edited" and "data-changed".
class RecordingData : public wxPropertyEditorData
{
public:
    // The edited flag tells the row the user changed from those changed as a consequence, which
    // are logged as "name:follows". The entry is added before the reaction runs, so anything a
    // reaction causes would come later in the log.
    bool PropertyChanged(tlProperty* property, const wxVariant&, bool edited) override
    {
        log.Add(property->GetName() + (edited ? ":edited" : ":follows"));
        // Calling an empty std::function throws, so tests that set no reaction must skip the call.
        if (storeFromReaction)
            storeFromReaction();
        return true;
    }
    void DataChanged() override { log.Add("data-changed"); }
    bool IsPropertyEnabled(tlProperty* property) override { return property->GetName() != "Locked"; }

    // Builds a property and hands back the pointer that SetProperty returns, so that a test can go
    // on to set choices, extras or linked options on it. An empty kind or category means that none
    // is given.
    tlProperty* Add(const wxString& name, const wxVariant& value, const wxString& kind = wxEmptyString,
                    const wxString& category = wxEmptyString)
    {
        // The name is carried by the variant, so it is set on a copy and the caller's value stays
        // unnamed.
        wxVariant named(value);
        named.SetName(name);
        auto* property = new tlProperty(wxEmptyString, named, kind);
        property->SetCategory(category);
        return GetProperties().SetProperty(property);
    }

    wxArrayString log;
    std::function<void()> storeFromReaction;
};

// Googletest makes a new fixture object for each test, so the pointers start null and changedRows
// starts empty. A test must call MakeControl before it uses the row helpers, which go through the
// control pointer.
class PropertyEditorCtrlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Properties", wxDefaultPosition, wxSize(700, 600));
        frame->Show();
    }
    void TearDown() override
    {
        // Destroy on a top-level window only schedules the deletion. The wait below compares the
        // pointer with the list of open windows and never dereferences it, so it still works once
        // the frame is gone.
        frame->Destroy();
        // The frame goes at the next idle time; the tests after this one expect it gone.
        WaitFor([this] { return !wxTopLevelWindows.Find(frame); });
    }

    // Adds the given layout flags to the fixed ones and replaces the control pointer. A test that
    // wants a second control destroys the first one itself before calling this again.
    wxPropertyEditorCtrl* MakeControl(long style)
    {
        control = new wxPropertyEditorCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(680, 580),
                                           wxTAB_TRAVERSAL | wxBORDER_NONE | style);
        // The frame has no sizer; its layout stretches a single child over the client area.
        frame->Layout();
        control->Bind(wxEVT_COMMAND_PROPERTY_EDITOR_CHANGED,
                      [this](wxPropertyEditorCtrlEvent& event) { changedRows.Add(event.GetPropertyName()); });
        return control;
    }

    // The labels of the grid's rows from the top, categories marked with "#".
    wxArrayString Rows() const
    {
        wxArrayString rows;
        // This iteration includes category headings, whereas the one in Row() leaves them out, so
        // looking up a label there cannot return a heading.
        for (auto it = control->GetPropertyGrid()->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
            rows.Add(((*it)->IsCategory() ? "#" : "") + (*it)->GetLabel());
        return rows;
    }

    // Gives the first row with this label, or null if there is none; Change() and
    // ClickBrowseButton() assert on that.
    wxPGProperty* Row(const wxString& label) const
    {
        for (auto it = control->GetPropertyGrid()->GetIterator(wxPG_ITERATE_PROPERTIES); !it.AtEnd(); ++it)
            if ((*it)->GetLabel() == label)
                return *it;
        return nullptr;
    }

    // As the user's change arrives: the grid stores the value and announces it.
    void Change(const wxString& label, const wxVariant& value)
    {
        wxPGProperty* row = Row(label);
        // A fatal assertion in a helper returns from the helper only, so the calling test carries
        // on with its next line.
        ASSERT_NE(nullptr, row) << label;
        control->GetPropertyGrid()->ChangePropertyValue(row, value);
    }

    // Selects the row and clicks its browse button, which opens the value editor.
    void ClickBrowseButton(const wxString& label)
    {
        wxPGProperty* row = Row(label);
        ASSERT_NE(nullptr, row) << label;
        // The grid creates editor controls only for the selected row, so the button can be fetched
        // only after this call.
        control->GetPropertyGrid()->SelectProperty(row, true);
        wxWindow* button = control->GetPropertyGrid()->GetEditorControlSecondary();
        ASSERT_NE(nullptr, button) << label << " has no browse button";
        // Command events travel up from a window to its parents, so a click sent to the button
        // also reaches the grid around it.
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
        // The grid hands clicks it does not use on to its parent as a queued event.
        wxTheApp->ProcessPendingEvents();
    }

    wxFrame* frame = nullptr;
    wxPropertyEditorCtrl* control = nullptr;
    wxArrayString changedRows;
};

TEST_F(PropertyEditorCtrlTest, AConfigurationIsShownByCategoryInItsOwnOrder)
{
    qbBuildConfiguration configuration("Epub", "");
    MakeControl(wxPROPERTY_EDITOR_CATEGORISED | wxPROPERTY_EDITOR_COMPACT)
        ->SetData(&configuration.GetConfigurationData());

    // Collects each category once, in the order of its first option. Options of one category need
    // not be neighbours for this list to match the headings.
    wxArrayString expectedCategories;
    for (size_t i = 0; i < configuration.GetOptions().GetCount(); ++i) {
        const wxString category = configuration.GetOptions().GetNth(static_cast<int>(i))->GetCategory();
        if (expectedCategories.Index(category, true) == wxNOT_FOUND)
            expectedCategories.Add(category);
    }
    // Pins the number of distinct categories in this configuration, so adding or removing a
    // category there means changing this number too.
    ASSERT_EQ(22u, expectedCategories.size());
    wxArrayString shownCategories;
    size_t valueRows = 0;
    // Holds the last heading passed; the rows after it belong to it until the next "#" entry.
    wxString current;
    for (const wxString& row : Rows()) {
        if (row.StartsWith("#")) {
            shownCategories.Add(row.Mid(1));
            current = row.Mid(1);
            continue;
        }
        ++valueRows;
        // Every row sits under the heading of its own option's category.
        const tlProperty* option = configuration.GetConfigurationData().FindPropertyByDisplayName(row);
        ASSERT_NE(nullptr, option) << row;
        EXPECT_EQ(option->GetCategory(), current) << row;
    }
    EXPECT_EQ(expectedCategories, shownCategories);
    EXPECT_EQ(configuration.GetOptions().GetCount(), valueRows);

    // A picture of the sheet for a person to look at, in the build tree.
    ASSERT_TRUE(WaitFor([this] { return control->IsShownOnScreen(); }));
    // Lets waiting paint events run before the picture is taken. With true, a yield already in
    // progress makes the call return quietly instead of raising an assertion.
    wxTheApp->Yield(true);
    quobe::test::SaveScreenPicture(frame, "property-editor.png");
}

TEST_F(PropertyEditorCtrlTest, EditingRowsChangesTheConfigurationsOptions)
{
    qbBuildConfiguration configuration("Epub", "");
    MakeControl(wxPROPERTY_EDITOR_CATEGORISED | wxPROPERTY_EDITOR_COMPACT)
        ->SetData(&configuration.GetConfigurationData());

    ASSERT_TRUE(configuration.GetBool("Generate cover page"));
    Change("Generate cover page", false);
    EXPECT_FALSE(configuration.GetBool("Generate cover page"));

    // A choice row takes the zero-based index of the choice, while the option keeps its text.
    Change("Cover image format", 1L); // the second choice, "PNG"
    EXPECT_EQ("PNG", configuration.GetString("Cover image format"));

    // The placeholder has to be stored as typed, not expanded.
    Change("Book folder", "%FOLDER%/out");
    EXPECT_EQ("%FOLDER%/out", configuration.GetString("Book folder"));

    Change("Cover image width", 600L);
    EXPECT_EQ(600, configuration.GetLong("Cover image width"));

    // A multi-line text travels through its one-line row with escaped line breaks.
    Change("Identifier", "line one\\nline two");
    EXPECT_EQ("line one\nline two", configuration.GetString("Identifier"));

    // One event is expected for each edit, in the order made. The extra parentheses stop the macro
    // from splitting the braced list at its commas.
    EXPECT_EQ((Strings({"Generate cover page", "Cover image format", "Book folder", "Cover image width",
                        "Identifier"})),
              changedRows);
}

TEST_F(PropertyEditorCtrlTest, ValueEditorsOpenFromTheBrowseButton)
{
    qbBuildConfiguration configuration("Epub", "");
    // Lower case on purpose: the dialog is accepted unchanged, so only the letter case shows that
    // a value was written back. The pairs ff, 80 and 00 are 255, 128 and 0, the colour expected
    // below.
    configuration.SetString("Cover page background colour", "ff8000");
    // This literal holds a backslash and the letter n, not a line feed.
    configuration.SetString("Identifier", "a\\nb");
    MakeControl(wxPROPERTY_EDITOR_CATEGORISED | wxPROPERTY_EDITOR_COMPACT)
        ->SetData(&configuration.GetConfigurationData());

    // The colour dialog starts at the option's colour and gives it back in upper case.
    wxColour offered;
    // Declared outside the block because the driver's step keeps a reference to it.
    quobe::test::ModalDialogWatch open;
    {
        // The step returns false while the dialog cannot be found and true once it has answered
        // it. Finished() below then proves that the dialog really opened.
        ModalDriver driver({[&offered, &open] {
            auto* dialog = open.Get<wxColourDialog>();
            if (!dialog)
                return false;
            offered = dialog->GetColourData().GetColour();
            dialog->EndModal(wxID_OK);
            return true;
        }});
        ClickBrowseButton("Cover page background colour");
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(wxColour(255, 128, 0), offered);
    EXPECT_EQ("FF8000", configuration.GetString("Cover page background colour"));

    // The multi-line editor shows the stored "\n" as a line break and stores the new text back.
    wxString shown;
    {
        ModalDriver driver({[&shown] {
            auto* dialog = FindModalDialog<wxMultiLineTextEditor>();
            if (!dialog)
                return false;
            // Searches the dialog's direct children only and keeps the last text control found;
            // one nested in a panel would be missed.
            wxTextCtrl* text = nullptr;
            for (wxWindow* child : dialog->GetChildren())
                if (auto* box = wxDynamicCast(child, wxTextCtrl))
                    text = box;
            if (!text)
                return false;
            shown = text->GetValue();
            text->SetValue("first\nsecond\nthird");
            ClickLater(dialog, wxID_OK);
            return true;
        }});
        ClickBrowseButton("Identifier");
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ("a\nb", shown);
    EXPECT_EQ("first\nsecond\nthird", configuration.GetString("Identifier"));
    // The option now holds real line feeds, but the one-line row shows each as a backslash and n.
    EXPECT_EQ("first\\nsecond\\nthird", Row("Identifier")->GetValueAsString());

    // Cancelling leaves the option as it was.
    {
        ModalDriver driver({[] {
            auto* dialog = FindModalDialog<wxMultiLineTextEditor>();
            if (!dialog)
                return false;
            dialog->EndModal(wxID_CANCEL);
            return true;
        }});
        ClickBrowseButton("Identifier");
    }
    EXPECT_EQ("first\nsecond\nthird", configuration.GetString("Identifier"));
}

TEST_F(PropertyEditorCtrlTest, AFileNameIsChosenInTheFileDialog)
{
    quobe::test::TempDir folder;
    const wxString chosen = folder.File("cover.jpg");
    // The file must exist for the chooser to select it. The temporary object closes it at the end
    // of this statement, before any dialog opens.
    wxFFile(chosen, "w").Write("x");
    RecordingData data;
    // The "filename" kind is what gives the row a file dialog. Only the last part of the path,
    // "cover.png", is expected as the offered name.
    data.Add("Cover file", wxVariant("old/cover.png"), "filename");
    MakeControl(wxPROPERTY_EDITOR_COMPACT)->SetData(&data);
    wxString offeredName;
    quobe::test::ModalDialogWatch open;
    {
        // Two steps are needed because setting the path does not take effect at once: the first
        // asks for the file, the second confirms only when the dialog reports that path.
        ModalDriver driver({[&offeredName, &open, chosen] {
                                auto* dialog = open.Get<wxFileDialog>();
                                if (!dialog)
                                    return false;
                                offeredName = dialog->GetFilename();
                                dialog->SetPath(chosen);
                                return true;
                            },
                            // The chooser selects the file once it has read the folder.
                            [&open, chosen] {
                                auto* dialog = open.Get<wxFileDialog>();
                                if (!dialog || dialog->GetPath() != chosen)
                                    return false;
                                dialog->EndModal(wxID_OK);
                                return true;
                            }});
        ClickBrowseButton("Cover file");
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ("cover.png", offeredName);
    EXPECT_EQ(chosen, data.GetProperties().GetString("Cover file"));
    EXPECT_EQ((Strings({"Cover file:edited", "data-changed"})), data.log);
}

TEST_F(PropertyEditorCtrlTest, ReadOnlyRowsRefuseChanges)
{
    qbBuildConfiguration configuration("Epub", "");
    configuration.SetString("Cover page background colour", "ff8000");
    MakeControl(wxPROPERTY_EDITOR_CATEGORISED | wxPROPERTY_EDITOR_COMPACT);
    // Set before the data, so the rows are created while the control is already read-only.
    control->SetReadOnly(true);
    control->SetData(&configuration.GetConfigurationData());

    for (auto it = control->GetPropertyGrid()->GetIterator(wxPG_ITERATE_PROPERTIES); !it.AtEnd(); ++it)
        EXPECT_FALSE((*it)->IsEnabled()) << (*it)->GetLabel();
    control->SelectProperty("Cover page background colour");
    EXPECT_FALSE(control->CanEditSelectedValue());
    // No modal driver is waiting here, so the refusal has to come back as false without a dialog
    // opening.
    EXPECT_FALSE(control->EditSelectedValue(frame));
    EXPECT_EQ(nullptr, control->GetPropertyGrid()->GetEditorControlSecondary());
    EXPECT_EQ("ff8000", configuration.GetString("Cover page background colour"));
}

TEST_F(PropertyEditorCtrlTest, CategoryLayouts)
{
    RecordingData data;
    // Category A is split by the other entries on purpose: "Three" must still join "One" under a
    // single heading.
    data.Add("One", wxVariant("1"), "", "A");
    data.Add("Loose", wxVariant("x"));
    data.Add("Two", wxVariant("2"), "", "B");
    data.Add("Three", wxVariant("3"), "", "A");

    // In the compact layout "Loose" gets no row at first, as no "Properties" heading exists to
    // take it. Once "Four" brings that heading, "Loose" comes before it, having been added
    // earlier.
    MakeControl(wxPROPERTY_EDITOR_CATEGORISED | wxPROPERTY_EDITOR_COMPACT)->SetData(&data);
    EXPECT_EQ((Strings({"#A", "One", "Three", "#B", "Two"})), Rows());

    // "Properties" gathers the properties without a category.
    data.Add("Four", wxVariant("4"), "", "Properties");
    control->SetData(&data);
    EXPECT_EQ((Strings({"#A", "One", "Three", "#B", "Two", "#Properties", "Loose", "Four"})), Rows());

    // Without the compact flag, "Loose" gets a "Miscellaneous" heading of its own, placed between
    // A and B where it was added, and "Properties" keeps only "Four".
    control->Destroy();
    MakeControl(wxPROPERTY_EDITOR_CATEGORISED)->SetData(&data);
    EXPECT_EQ(
        (Strings({"#A", "One", "Three", "#Miscellaneous", "Loose", "#B", "Two", "#Properties", "Four"})),
        Rows());
}

TEST_F(PropertyEditorCtrlTest, TextRowsConvertToTheOptionsType)
{
    RecordingData data;
    // The type of the first value, here long, double, bool or string, decides what later text is
    // converted to.
    data.Add("Count", wxVariant(5L), "editablechoice");
    data.Add("Scale", wxVariant(1.0), "editablechoice");
    // "true" comes first, so index 0 means true and index 1 means false, the reverse of the usual
    // numbers.
    data.Add("Flag", wxVariant(false), "choice")->SetChoices(Strings({"true", "false"}));
    data.Add("Notes", wxVariant("a\r\nb"), "multiline");
    MakeControl(wxPROPERTY_EDITOR_COMPACT)->SetData(&data);

    struct Case
    {
        const char* row;
        // A variant because text rows receive a string and the choice row receives an index.
        wxVariant typed;
        wxString stored;
    };
    // Text converts as far as it can be read: "12abc" gives 12 and "abc" gives 0. A comma counts
    // as a decimal point, so "2,5" gives 2.5. For "Flag", index 0 picks "true", which reads back
    // as "1".
    const Case cases[] = {
        {"Count", "12abc", "12"}, {"Count", "abc", "0"}, {"Scale", "2,5", "2.5"},    {"Scale", "2.5", "2.5"},
        {"Flag", 0L, "1"},        {"Flag", 1L, "0"},     {"Notes", "x\\ny", "x\ny"},
    };
    for (const Case& c : cases) {
        Change(c.row, c.typed);
        EXPECT_EQ(c.stored, data.GetProperties().FindProperty(c.row)->GetValueAsString()) << c.row;
    }
    // Comparing text alone would not notice a number stored as a string, so the types are checked
    // as well.
    EXPECT_EQ("long", data.GetProperties().FindProperty("Count")->GetValue().GetType());
    EXPECT_EQ("bool", data.GetProperties().FindProperty("Flag")->GetValue().GetType());

    // A carriage return and line feed show as two escaped breaks and come back as two line feeds.
    data.GetProperties().SetString("Notes", "a\r\nb");
    // SetString goes straight to the data, past the control, so the row must be told to read its
    // value again.
    control->RefreshProperties();
    EXPECT_EQ("a\\n\\nb", Row("Notes")->GetValueAsString());
    Change("Notes", Row("Notes")->GetValueAsString() + "c");
    EXPECT_EQ("a\n\nbc", data.GetProperties().GetString("Notes"));
}

TEST_F(PropertyEditorCtrlTest, ExclusiveGroupsAndLinkedOptionsAreToldBeforeTheEditedOne)
{
    RecordingData data;
    // Flags sharing the same extra text form a group in which switching one on switches the others
    // off.
    data.Add("First", wxVariant(true))->SetExtra("side");
    data.Add("Second", wxVariant(false))->SetExtra("side");
    tlProperty* kindle = data.Add("Kindle", wxVariant(false));
    tlProperty* optimise = data.Add("Optimise", wxVariant(false));
    // The two options name each other. The log below must still show one notice for each, so
    // following a link must not lead back to the option that was edited.
    kindle->GetLinkedOptions().Add("Optimise");
    optimise->GetLinkedOptions().Add("Kindle");
    data.Add("Locked", wxVariant("x"));
    MakeControl(wxPROPERTY_EDITOR_COMPACT)->SetData(&data);
    EXPECT_FALSE(Row("Locked")->IsEnabled());

    Change("Second", true);
    // The option that follows is reported before the edited one, and a single "data-changed"
    // closes the whole store.
    EXPECT_EQ((Strings({"First:follows", "Second:edited", "data-changed"})), data.log);
    EXPECT_FALSE(data.GetProperties().GetBool("First"));
    EXPECT_FALSE(Row("First")->GetValue().GetBool());

    data.log.Clear();
    Change("Kindle", true);
    EXPECT_EQ((Strings({"Optimise:follows", "Kindle:edited", "data-changed"})), data.log);
    EXPECT_TRUE(data.GetProperties().GetBool("Optimise"));
    EXPECT_TRUE(Row("Optimise")->GetValue().GetBool());

    // A reaction that stores another value while a store runs changes nothing.
    data.log.Clear();
    // Runs inside PropertyChanged, while the control is still storing "Optimise". The nested
    // SetPropertyValue must be ignored, so "Locked" keeps "x".
    data.storeFromReaction = [&] {
        control->SetPropertyValue(&data, data.GetProperties().FindProperty("Locked"),
                                  wxVariant("changed", "Locked"));
    };
    Change("Optimise", false);
    EXPECT_EQ("x", data.GetProperties().GetString("Locked"));
}

} // namespace
