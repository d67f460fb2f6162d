// The Update Book Sections question: a row per generated part, the custom tables row only with
// custom tables, endnotes and an unmanaged contents greyed with their reasons; the choices kept in
// the settings on Update (a choice never made starts as the project suggests), nothing kept on
// Close, and greyed choices passed as off with their keys left alone.
#include "build/qbUpdateDocumentDialog.h"

#include "project/InMemoryProject.h"
#include "project/qbBuildConfiguration.h"
#include "project/wxTableOfContents.h"
#include "support/ModalDriver.h"

#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>
#include <wx/stattext.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using quobe::test::ClickLater;
using quobe::test::ModalDriver;

// Runs the update dialog modally against an in-memory project and an in-memory configuration. Run
// opens a new dialog each time, lets a step check and change the boxes that Look found, then
// presses a button. Choices therefore pass from one opening to the next only through the
// configuration, which the tests also read and write directly.
class UpdateDocumentDialogTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        // A configuration read from an empty stream starts without keys and keeps the test away
        // from the user's own settings. Set returns the one it replaces, which TearDown puts back.
        wxStringInputStream empty(wxString{});
        m_config = new wxFileConfig(empty);
        m_previous = wxConfigBase::Set(m_config);
        Data().m_tablesOfContents.Clear();
        // A single table with an entry makes the contents a managed one, so its box starts
        // enabled.
        Data().m_tablesOfContents.Add(Table("Contents", true));
        Data().m_configurations.Clear();
    }
    // Putting the previous configuration back returns the test's own, which is deleted here;
    // m_config must not be used after this.
    void TearDown() override { delete wxConfigBase::Set(m_previous); }
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }

    static wxTableOfContents Table(const wxString& title, bool withEntry)
    {
        wxTableOfContents table;
        table.GetTOCInfo().SetTitle(title);
        // The entry is what sets the main table apart here; the custom tables are added without
        // one.
        if (withEntry)
            table.GetNavMap().AddItem(ebNavMapItem());
        return table;
    }

    // The dialog's check boxes by label, and its texts joined.
    struct Shown
    {
        // Looking up a label that is not there with [] adds a null box, so a misspelt label
        // crashes when used. The boxes belong to the dialog and are valid only during the step.
        std::map<wxString, wxCheckBox*> boxes;
        wxString texts;
    };
    static Shown Look(wxDialog& dialog)
    {
        Shown shown;
        // Looks at direct children only; a box inside a nested panel would not be found.
        for (wxWindow* child : dialog.GetChildren()) {
            if (auto* box = wxDynamicCast(child, wxCheckBox))
                shown.boxes[box->GetLabel()] = box;
            else if (auto* text = wxDynamicCast(child, wxStaticText)) {
                // Wrapping put line breaks into the label.
                wxString label = text->GetLabel();
                // Without this, a sentence that was wrapped would not match the unbroken text the
                // tests look for.
                label.Replace("\n", " ");
                shown.texts << label << "\n";
            }
        }
        return shown;
    }

    // Shows the dialog, lets the step look and change it, ends it with the button; the result.
    int Run(int button, const std::function<void(Shown&)>& step, qbUpdateOptions* options = nullptr)
    {
        qbUpdateDocumentDialog dialog(&m_project, nullptr);
        ModalDriver driver({[&] {
            // The driver is told to wait until ShowModal is running, as there is no modal loop to
            // end before that.
            if (!dialog.IsModal())
                return false;
            Shown shown = Look(dialog);
            step(shown);
            // The step has already made its changes, so the button's handler sees them.
            ClickLater(&dialog, button);
            return true;
        }});
        const int result = dialog.ShowModal();
        // If the step had not run, its checks would have been skipped without a failure.
        EXPECT_TRUE(driver.Finished());
        // The options are read whichever button ended the dialog, so a test that cares also checks
        // the result.
        if (options)
            *options = dialog.GetOptions();
        return result;
    }

    wxConfigBase* m_config = nullptr;
    wxConfigBase* m_previous = nullptr;
};

TEST_F(UpdateDocumentDialogTest, TheCustomTablesRowIsThereOnlyWithCustomTables)
{
    Run(wxID_CANCEL, [](Shown& shown) {
        // The six are contents, index, endnotes, bibliography, fields and drawing objects. Greyed
        // ones count too, since they are disabled rather than left out.
        EXPECT_EQ(6u, shown.boxes.size());
        EXPECT_EQ(0u, shown.boxes.count("Custom Tables of Contents"));
    });
    // These follow "Contents" in the list. The first table is the main one and is not named among
    // the custom tables below.
    Data().m_tablesOfContents.Add(Table("Figures", false));
    Data().m_tablesOfContents.Add(Table("Maps", false));
    Run(wxID_CANCEL, [](Shown& shown) {
        EXPECT_EQ(7u, shown.boxes.size());
        ASSERT_EQ(1u, shown.boxes.count("Custom Tables of Contents"));
        EXPECT_TRUE(shown.texts.Contains("The custom tables are: Figures, Maps")) << shown.texts;
    });
}

TEST_F(UpdateDocumentDialogTest, ChoicesStartAsSuggestedAndAreKeptOnUpdateOnly)
{
    // This setting is why the index box starts checked.
    Data().m_indexInfo.m_autoBuild = true;
    qbUpdateOptions options;
    // Never chosen: the project's suggestions; Close keeps nothing.
    EXPECT_EQ(wxID_CANCEL, Run(wxID_CANCEL, [](Shown& shown) {
                  EXPECT_TRUE(shown.boxes["Table of Contents"]->GetValue());
                  EXPECT_TRUE(shown.boxes["Alphabetical Index"]->GetValue());
                  EXPECT_TRUE(shown.boxes["Fields and Numbering"]->GetValue());
                  EXPECT_FALSE(shown.boxes["Bibliography"]->GetValue());
                  EXPECT_FALSE(shown.boxes["Drawing objects"]->GetValue());
                  // Changed just before Close, so that a choice kept by mistake would show up in
                  // the configuration and in the next opening.
                  shown.boxes["Drawing objects"]->SetValue(true);
              }));
    EXPECT_FALSE(m_config->HasEntry("General/UpdateDrawingObjects"));

    // Update keeps every enabled choice and hands them over.
    EXPECT_EQ(wxID_OK, Run(
                           qbUpdateDocumentDialog::ID_UPDATE,
                           [](Shown& shown) {
                               EXPECT_FALSE(shown.boxes["Drawing objects"]->GetValue()) << "Close kept nothing";
                               shown.boxes["Drawing objects"]->SetValue(true);
                               // Turned against its suggestion, as is the drawing objects box, so
                               // the last opening can tell stored choices from suggested ones.
                               shown.boxes["Alphabetical Index"]->SetValue(false);
                           },
                           &options));
    EXPECT_TRUE(options.contents);
    EXPECT_FALSE(options.index);
    EXPECT_TRUE(options.fields);
    EXPECT_TRUE(options.drawings);
    EXPECT_FALSE(options.overwriteImages);
    const std::pair<const char*, bool> stored[] = {
        {"General/UpdateDocumentContents", true},  {"General/UpdateDocumentIndex", false},
        {"General/UpdateDocumentBibliography", false}, {"General/UpdateFieldsAndNumbering", true},
        {"General/UpdateDrawingObjects", true},
    };
    for (const auto& [key, value] : stored) {
        // Starts as the opposite of the expected value. A missing key leaves it unchanged, so the
        // comparison fails as well as the Read.
        bool read = !value;
        EXPECT_TRUE(m_config->Read(key, &read)) << key;
        EXPECT_EQ(value, read) << key;
    }

    // The next opening shows them, not the suggestions.
    Run(wxID_CANCEL, [](Shown& shown) {
        EXPECT_TRUE(shown.boxes["Drawing objects"]->GetValue());
        EXPECT_FALSE(shown.boxes["Alphabetical Index"]->GetValue());
    });
}

TEST_F(UpdateDocumentDialogTest, GreyedChoicesPassAsOffAndKeepTheirKeys)
{
    // Both keys are stored as on, so a box that shows off can only be following the greyed state.
    // That they are still on at the end shows that Update did not write them.
    m_config->Write("General/UpdateDocumentEndnotes", true);
    m_config->Write("General/UpdateDocumentContents", true);
    // Greys the endnotes box; clearing the tables below greys the contents box.
    Data().m_footnotesInfo.m_endnotesMode = false;
    Data().m_tablesOfContents.Clear();
    qbUpdateOptions options;
    EXPECT_EQ(wxID_OK, Run(
                           qbUpdateDocumentDialog::ID_UPDATE,
                           [](Shown& shown) {
                               for (const char* label : {"Endnotes", "Table of Contents"}) {
                                   EXPECT_FALSE(shown.boxes[label]->IsEnabled()) << label;
                                   EXPECT_FALSE(shown.boxes[label]->GetValue()) << label;
                               }
                               EXPECT_TRUE(shown.texts.Contains("You can enable it from Project Properties."));
                               EXPECT_TRUE(shown.texts.Contains(
                                   "The current configuration is set to NOT create a table of contents"))
                                   << shown.texts;
                           },
                           &options));
    EXPECT_FALSE(options.endnotes);
    EXPECT_FALSE(options.contents);
    // Starts as false, so only a stored true can satisfy the checks below.
    bool endnotes = false;
    bool contents = false;
    EXPECT_TRUE(m_config->Read("General/UpdateDocumentEndnotes", &endnotes) && endnotes);
    EXPECT_TRUE(m_config->Read("General/UpdateDocumentContents", &contents) && contents);

    // In endnotes mode the box is there to choose.
    Data().m_footnotesInfo.m_endnotesMode = true;
    Run(qbUpdateDocumentDialog::ID_UPDATE, [](Shown& shown) {
        EXPECT_TRUE(shown.boxes["Endnotes"]->IsEnabled());
        // The key kept through the greyed Update now takes effect: the box is checked without
        // anyone having chosen it again.
        EXPECT_TRUE(shown.boxes["Endnotes"]->GetValue());
    }, &options);
    EXPECT_TRUE(options.endnotes);
}

TEST_F(UpdateDocumentDialogTest, AnUnmanagedContentsSaysWhatTheConfigurationDoes)
{
    Data().m_tablesOfContents.Clear();
    qbBuildConfiguration epub("Epub", "one");
    // The only difference that matters from the greyed contents above: there no configuration was
    // present and the text said "NOT".
    epub.SetBool("Generate table of contents", true);
    Data().m_configurations.AddConfiguration(epub);
    // Adding a configuration is not relied on to make it the current one, so it is selected here.
    m_project.SetCurrentConfigurationIndex(0);
    Run(wxID_CANCEL, [](Shown& shown) {
        EXPECT_TRUE(shown.texts.Contains(
            "The current configuration is set to create a simple table of contents automatically."))
            << shown.texts;
    });
}

TEST_F(UpdateDocumentDialogTest, UpdateWithEveryChoiceClearedStillUpdates)
{
    qbUpdateOptions options;
    // Preset to true, so the check at the end also proves that the dialog's options replaced the
    // old ones.
    options.fields = true;
    // Clearing every box is still a valid answer: the result is OK, not that of a cancelled
    // dialog.
    EXPECT_EQ(wxID_OK, Run(
                           qbUpdateDocumentDialog::ID_UPDATE,
                           [](Shown& shown) {
                               for (auto& [label, box] : shown.boxes)
                                   box->SetValue(false);
                           },
                           &options));
    EXPECT_FALSE(options.contents || options.customContents || options.index || options.endnotes ||
                 options.bibliography || options.fields || options.drawings);
}

} // namespace
