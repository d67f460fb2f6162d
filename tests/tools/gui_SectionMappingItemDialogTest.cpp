// The style mapping dialog: what it shows for each kind of mapping, how switching the kind refills
// its lists, what OK stores; and the Accessibility page's Add and Edit, whose results reach the
// project only through the properties dialog's OK.
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/qbBuildConfiguration.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "tools/PropertiesPageTestSupport.h"
#include "tools/qbProjectPropertiesAccessibilityPage.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbSectionMappingItemDialog.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/spinctrl.h>

#include <functional>
#include <memory>

namespace {

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;

// Tests a style mapping dialog at two levels over one small style sheet. The first group of tests
// creates the dialog without showing it modally: a mapping is copied in, transferred to the
// controls, changed there and transferred back for comparison. The second group opens the real
// properties dialog on an in-memory project, with a driver whose steps act on the modal dialogs
// while the call that opened them is still blocked. There the results are read from the project
// data, after undo and redo, and from a saved and reopened copy.
wxRichTextStyleSheet BookSheet()
{
    wxRichTextStyleSheet sheet;
    sheet.SetName("Book");
    // The names are added out of alphabetical order on purpose for the checks: the dialog is
    // expected to list them as Body, Chapter Title, Heading 2. The sheet takes ownership of the
    // definitions passed to it.
    for (const char* name : {"Heading 2", "Chapter Title", "Body"})
        sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition(name));
    for (const char* name : {"Strong", "Aside"})
        sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition(name));
    return sheet;
}

// Takes the base class that wxChoice and wxComboBox share, so one helper reads both the tag list
// and the style list, in the order shown.
wxArrayString Items(wxItemContainerImmutable* list)
{
    wxArrayString items;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        items.Add(list->GetString(i));
    return items;
}

// Turns a list into one string, so a single comparison checks content, count and order together.
// wxJoin escapes a comma inside an item, but no expected name or tag contains one.
wxString Joined(const wxArrayString& items)
{
    return wxJoin(items, ',');
}

class SectionMappingItemDialogTest : public testing::Test
{
protected:
    // A dialog over the sheet (none for null) holding the mapping, its controls filled.
    std::unique_ptr<qbSectionMappingItemDialog> Dialog(const wxRichTextHTMLStyleMappingItem& item,
                                                       wxRichTextStyleSheet* sheet)
    {
        // The sheet is set before Create, and the mapping is copied in before the transfer,
        // because the transfer fills the controls from the dialog's own item. The caller's item is
        // copied, so later edits do not reach it.
        auto dialog = std::make_unique<qbSectionMappingItemDialog>();
        dialog->SetStyleSheet(sheet);
        EXPECT_TRUE(dialog->Create(nullptr));
        dialog->GetMappingItem().Copy(item);
        dialog->TransferDataToWindow();
        return dialog;
    }
    // As a click on the radio button would.
    static void Choose(wxRadioButton* button)
    {
        // SetValue on a wxRadioButton changes the state without sending an event, so the event is
        // built and sent by hand. ProcessEvent runs the handlers before it returns, so the lists
        // can be checked straight afterwards.
        button->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, button->GetId());
        event.SetEventObject(button);
        event.SetInt(1);
        button->GetEventHandler()->ProcessEvent(event);
    }
    // Does the transfer that OK relies on, without closing the dialog. It returns a copy, so the
    // result stays as it was when the controls are changed again, as the kind-switching test does.
    static wxRichTextHTMLStyleMappingItem Stored(qbSectionMappingItemDialog& dialog)
    {
        EXPECT_TRUE(dialog.TransferDataFromWindow());
        return wxRichTextHTMLStyleMappingItem(dialog.GetMappingItem());
    }

    // The dialog is given a pointer to this sheet, so the sheet has to outlive it. Dialogs are
    // locals of the test bodies and are gone before the fixture's members are destroyed.
    wxRichTextStyleSheet m_sheet = BookSheet();
};

TEST_F(SectionMappingItemDialogTest, EachKindShowsItsStylesAndTagsAndATagItDoesNotOfferFallsBack)
{
    // Kind 0 is a section mapping and kind 1 a phrase mapping. Two rows use a tag from the kind's
    // own list, and two use one outside it, which falls back to the first entry: span becomes
    // section for kind 0, and section becomes code for kind 1.
    const struct
    {
        const char* name;
        int kind;
        const char* tag;
        const char* shownTag;
        const char* styles;
        const char* tags;
    } cases[] = {
        {"section mapping on nav", 0, "nav", "nav", "Body,Chapter Title,Heading 2", "section,nav,div"},
        {"section mapping on span", 0, "span", "section", "Body,Chapter Title,Heading 2", "section,nav,div"},
        {"phrase mapping on section", 1, "section", "code", "Aside,Strong", "code,dfn,em,kbd,samp,strong,var"},
        {"phrase mapping on kbd", 1, "kbd", "kbd", "Aside,Strong", "code,dfn,em,kbd,samp,strong,var"},
    };
    for (const auto& c : cases) {
        // "Chapter*" is a pattern and not a style in the sheet, so it must survive as combo box
        // text even though no list entry matches it.
        wxRichTextHTMLStyleMappingItem item(2, "Chapter*", "chapter");
        item.m_kind = c.kind;
        item.m_tag = c.tag;
        auto dialog = Dialog(item, &m_sheet);
        EXPECT_EQ(c.kind == 0, dialog->GetSectionButton()->GetValue()) << c.name;
        EXPECT_EQ(c.styles, Joined(Items(dialog->GetStyleNameCtrl()))) << c.name;
        EXPECT_EQ(c.tags, Joined(Items(dialog->GetTagCtrl()))) << c.name;
        EXPECT_EQ(c.shownTag, dialog->GetTagCtrl()->GetStringSelection()) << c.name;
        EXPECT_EQ("Chapter*", dialog->GetStyleNameCtrl()->GetValue()) << c.name;
        const wxRichTextHTMLStyleMappingItem stored = Stored(*dialog);
        EXPECT_EQ(c.shownTag, stored.m_tag) << c.name << ": OK stores what is shown";
        EXPECT_EQ(c.kind, stored.m_kind) << c.name;
        EXPECT_EQ("chapter", stored.m_epubType) << c.name;
    }
}

TEST_F(SectionMappingItemDialogTest, SwitchingTheKindEmptiesTheStyleAndResetsTheTag)
{
    wxRichTextHTMLStyleMappingItem item(1, "Heading 2", "chapter");
    item.m_tag = "div";
    auto dialog = Dialog(item, &m_sheet);
    // Enabled states are set by update-UI events, which normally arrive in idle time. No event
    // loop runs here, so they are forced before the state is read, and again after the kind
    // changes.
    dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(dialog->GetHeadingLevelCtrl()->IsEnabled());

    Choose(dialog->GetPhraseButton());
    EXPECT_EQ("", dialog->GetStyleNameCtrl()->GetValue()) << "the typed name goes";
    EXPECT_EQ("Aside,Strong", Joined(Items(dialog->GetStyleNameCtrl())));
    EXPECT_EQ("code", dialog->GetTagCtrl()->GetStringSelection());
    dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    // The casts give the three different control classes one element type, which the braced list
    // needs for the loop.
    for (wxWindow* heading : {static_cast<wxWindow*>(dialog->GetHeadingLevelCtrl()),
                              static_cast<wxWindow*>(dialog->GetHeadingEpubTypeCtrl()),
                              static_cast<wxWindow*>(dialog->GetInsertionPositionCtrl())})
        EXPECT_FALSE(heading->IsEnabled()) << heading->GetId();

    // The heading fields are off for a phrase, yet still stored as they show.
    dialog->GetStyleNameCtrl()->SetValue("Strong*");
    dialog->GetTagCtrl()->SetStringSelection("strong");
    dialog->GetHeadingLevelCtrl()->SetValue(4);
    dialog->GetInsertionPositionCtrl()->SetSelection(2);
    const wxRichTextHTMLStyleMappingItem phrase = Stored(*dialog);
    EXPECT_EQ(wxRichTextHTMLStyleMappingItem::CharacterMapping, phrase.m_kind);
    EXPECT_EQ("Strong*", phrase.m_styleName);
    EXPECT_EQ("strong", phrase.m_tag);
    EXPECT_EQ(4, phrase.m_level);
    EXPECT_EQ(2, phrase.m_insertBehaviour);

    // The tag was div before the switch to phrase and strong after it. Going back gives section,
    // the first entry, so a tag chosen earlier for a kind is not remembered.
    Choose(dialog->GetSectionButton());
    EXPECT_EQ("section", dialog->GetTagCtrl()->GetStringSelection());
    EXPECT_EQ("Body,Chapter Title,Heading 2", Joined(Items(dialog->GetStyleNameCtrl())));
}

TEST_F(SectionMappingItemDialogTest, AStoredPositionNoRowStandsForShowsTheFirst)
{
    // Covers a value below the first row, the one just past the last row (rows are 0 to 2) and one
    // far outside. Storing writes back the row shown, so 1000 comes out as 0 even if the user
    // touches nothing.
    for (const int stored : {-1, 3, 1000}) {
        SCOPED_TRACE(stored);
        wxRichTextHTMLStyleMappingItem item(2, "Chapter*", "chapter");
        item.m_insertBehaviour = stored;
        auto dialog = Dialog(item, &m_sheet);
        EXPECT_EQ(0, dialog->GetInsertionPositionCtrl()->GetSelection()) << "Before heading";
        EXPECT_EQ(0, Stored(*dialog).m_insertBehaviour);
    }
}

TEST_F(SectionMappingItemDialogTest, WithoutASheetPatternsAndEpubTypesAreStoredAsTyped)
{
    wxRichTextHTMLStyleMappingItem fresh;
    // The level is set explicitly so the later check for 1 does not depend on the mapping's
    // default.
    fresh.m_level = 1;
    auto dialog = Dialog(fresh, nullptr);
    EXPECT_TRUE(dialog->GetSectionButton()->GetValue());
    EXPECT_EQ(0u, dialog->GetStyleNameCtrl()->GetCount());
    EXPECT_EQ("", dialog->GetStyleNameCtrl()->GetValue());
    EXPECT_EQ("section", dialog->GetTagCtrl()->GetStringSelection());
    EXPECT_EQ(1, dialog->GetHeadingLevelCtrl()->GetValue());
    EXPECT_EQ(0, dialog->GetInsertionPositionCtrl()->GetSelection()) << "Before heading";
    EXPECT_GT(dialog->GetTagEpubTypeCtrl()->GetCount(), 10u) << "the Epub types are offered";
    EXPECT_NE(wxNOT_FOUND, dialog->GetTagEpubTypeCtrl()->FindString("chapter"));

    // Switching there and back refills the lists with no sheet set, so the refill has to cope with
    // a null sheet and leave the style list empty.
    Choose(dialog->GetPhraseButton());
    EXPECT_EQ(0u, dialog->GetStyleNameCtrl()->GetCount());
    Choose(dialog->GetSectionButton());
    // The name is typed after the switches because a change of kind empties the style field.
    // Neither this pattern nor the type below has to be in a list to be stored.
    dialog->GetStyleNameCtrl()->SetValue("Heading*|Title");
    dialog->GetTagEpubTypeCtrl()->SetValue("my-own-type");
    dialog->GetHeadingEpubTypeCtrl()->SetValue("");
    dialog->GetInsertionPositionCtrl()->SetSelection(2);
    const wxRichTextHTMLStyleMappingItem stored = Stored(*dialog);
    EXPECT_EQ("Heading*|Title", stored.m_styleName);
    EXPECT_EQ("my-own-type", stored.m_epubType);
    EXPECT_EQ("", stored.m_headingEpubType);
    EXPECT_EQ(2, stored.m_insertBehaviour) << "None";
    EXPECT_EQ(0, stored.m_kind);
}

// The page's Add and Edit, through the real project properties dialog.
class MappingListTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        qbProjectAppServices::Install(&m_services);
        Data().m_configurations.Clear();
        qbBuildConfiguration epub("Epub", "one");
        // The setting holds the sheet's name, which must match the "Book" sheet added below, since
        // the mapping dialog is expected to offer that sheet's styles.
        epub.SetString("Style sheet", "Book");
        Data().m_configurations.AddConfiguration(epub);
        m_project.SetCurrentConfigurationIndex(0);
        Data().m_styleSheets.Clear();
        Data().m_styleSheets.AddSheet(BookSheet());
        qbAccessibilitySettings& settings = Data().m_accessibilitySettings;
        settings.m_styleMappings.clear();
        // The single starting mapping, at index 0, is the baseline: a count of 1 means nothing was
        // added, and the edit steps work on this row.
        settings.m_styleMappings.push_back(std::make_unique<wxRichTextHTMLStyleMappingItem>(2, "Heading 2", ""));
    }
    // The installed pointer refers to a fixture member, so it is withdrawn before that member is
    // destroyed.
    void TearDown() override { qbProjectAppServices::Install(nullptr); }
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }

    // Opens the Accessibility page, runs the page's step (which may open the mapping dialog, then
    // handled by the mapping step), and ends the properties dialog with the button.
    bool Open(const std::function<void(qbProjectPropertiesAccessibilityPage&)>& onPage,
              const std::function<void(qbSectionMappingItemDialog&)>& onMapping, int mappingButton, int button)
    {
        // The steps are set up before the call below, because ShowPropertiesDialog blocks until
        // the dialog ends. A step returns false while its dialog is not up yet and true once it
        // has done its work.
        ModalDriver driver({[&] {
                                qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
                                if (!dialog || !dialog->IsModal())
                                    return false;
                                // The page's work may open a second modal dialog and block inside
                                // it. Deferring it lets this step finish first, so the mapping
                                // step can run meanwhile. The dialog pointer is captured by value
                                // because it is local to the step; the callbacks and the button
                                // belong to Open, which is still waiting.
                                dialog->CallAfter([&, dialog] {
                                    onPage(*dialog->GetAccessibilityPage());
                                    // Reached after the page's work returns, so a mapping dialog
                                    // it opened has already closed when the properties dialog gets
                                    // its click.
                                    ClickLater(dialog, button);
                                });
                                return true;
                            },
                            [&] {
                                auto* mapping = FindModalDialog<qbSectionMappingItemDialog>();
                                if (!mapping)
                                    return false;
                                EXPECT_EQ(_("Style Mapping"), mapping->GetTitle());
                                onMapping(*mapping);
                                ClickLater(mapping, mappingButton);
                                return true;
                            }});
        const bool result = m_project.ShowPropertiesDialog(nullptr, m_project.GetCurrentConfiguration(),
                                                           "Accessibility", wxEmptyString);
        // Catches a run in which an expected dialog did not appear, for example when the page's
        // step opened no mapping dialog.
        EXPECT_TRUE(driver.Finished());
        return result;
    }

    // The fixture owns the services, and the project code reaches them through the pointer
    // installed in SetUp.
    quobe::test::PropertiesDialogServices m_services;
};

TEST_F(MappingListTest, AddAndEditChangeTheProjectOnlyThroughOkAndItsSavedFileKeepsThem)
{
    using Page = qbProjectPropertiesAccessibilityPage;
    // AddMapping blocks until the mapping dialog closes, so these checks see the page's list after
    // the mapping was accepted. Row 1 is the new one, and its column 1 shows the style pattern.
    const auto addChapter = [](Page& page) {
        EXPECT_TRUE(page.AddMapping());
        EXPECT_EQ(2, page.GetMappingList()->GetItemCount());
        EXPECT_EQ(wxLIST_STATE_SELECTED, page.GetMappingList()->GetItemState(1, wxLIST_STATE_SELECTED))
            << "the new row is chosen";
        EXPECT_EQ("Chapter*", page.GetMappingList()->GetItemText(1, 1));
    };
    const auto chapter = [](qbSectionMappingItemDialog& mapping) {
        EXPECT_EQ("Body,Chapter Title,Heading 2", Joined(Items(mapping.GetStyleNameCtrl())))
            << "the configuration's sheet";
        EXPECT_EQ(1, mapping.GetHeadingLevelCtrl()->GetValue()) << "a new mapping starts at level 1";
        mapping.GetStyleNameCtrl()->SetValue("Chapter*");
        mapping.GetTagCtrl()->SetStringSelection("nav");
        mapping.GetTagEpubTypeCtrl()->SetValue("chapter");
    };
    // The mapping dialog is accepted but the properties dialog is cancelled. The page's list had
    // two rows, yet the project must still hold one.
    EXPECT_FALSE(Open(addChapter, chapter, wxID_OK, wxID_CANCEL));
    EXPECT_EQ(1u, Data().m_accessibilitySettings.m_styleMappings.size()) << "Cancel of the properties";

    EXPECT_TRUE(Open(addChapter, chapter, wxID_OK, wxID_OK));
    // Shared by the live project and the reopened one. The size is asserted, not just expected, so
    // a short list leaves the lambda before index 1 is read.
    const auto check = [](const qbAccessibilitySettings& settings) {
        ASSERT_EQ(2u, settings.m_styleMappings.size());
        const wxRichTextHTMLStyleMappingItem& added = *settings.m_styleMappings[1];
        EXPECT_EQ(1, added.m_level);
        EXPECT_EQ("Chapter*", added.m_styleName);
        EXPECT_EQ("nav", added.m_tag);
        EXPECT_EQ("chapter", added.m_epubType);
        EXPECT_EQ(0, added.m_kind);
    };
    check(Data().m_accessibilitySettings);
    check(quobe::test::ReopenedProject(m_project, *m_template)->GetProjectData().m_accessibilitySettings);
    // Undo takes the count from 2 back to 1, and Redo restores the second mapping before the edits
    // begin.
    m_project.GetCommandProcessor()->Undo();
    EXPECT_EQ(1u, Data().m_accessibilitySettings.m_styleMappings.size()) << "one undo step";
    m_project.GetCommandProcessor()->Redo();

    // Edit: Cancel in the mapping dialog keeps the row; OK makes it a phrase mapping.
    const auto editFirst = [](bool changes) {
        // The flag is captured by value because the returned callback runs after editFirst has
        // returned.
        return [changes](Page& page) {
            // Index -1 names no row, so this must return false without opening a dialog; the
            // driver has just one mapping step, meant for the call on row 0.
            EXPECT_FALSE(page.EditMapping(-1));
            EXPECT_EQ(changes, page.EditMapping(0));
        };
    };
    const auto toPhrase = [](qbSectionMappingItemDialog& mapping) {
        EXPECT_EQ("Heading 2", mapping.GetStyleNameCtrl()->GetValue());
        EXPECT_EQ(2, mapping.GetHeadingLevelCtrl()->GetValue());
        mapping.GetPhraseButton()->SetValue(true);
        // SetValue sends no event, so the lists are refilled by a direct call. This comes before
        // the name and tag are set, since the refill clears the name and "strong" is offered only
        // for phrases.
        mapping.UpdateLists();
        mapping.GetStyleNameCtrl()->SetValue("Strong");
        mapping.GetTagCtrl()->SetStringSelection("strong");
    };
    // The reverse of the earlier cancel: the properties dialog is accepted, but the edit was
    // cancelled in the mapping dialog, so row 0 keeps its style.
    EXPECT_TRUE(Open(editFirst(false), toPhrase, wxID_CANCEL, wxID_OK));
    EXPECT_EQ("Heading 2", Data().m_accessibilitySettings.m_styleMappings[0]->m_styleName);
    EXPECT_TRUE(Open(editFirst(true), toPhrase, wxID_OK, wxID_OK));
    const wxRichTextHTMLStyleMappingItem& edited = *Data().m_accessibilitySettings.m_styleMappings[0];
    EXPECT_EQ(1, edited.m_kind);
    EXPECT_EQ("Strong", edited.m_styleName);
    EXPECT_EQ("strong", edited.m_tag);
}

TEST_F(MappingListTest, AReadOnlyProjectOffersNeitherAddNorEdit)
{
    using Page = qbProjectPropertiesAccessibilityPage;
    m_project.SetReadOnly(true);
    ModalDriver driver({[&] {
        qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
        if (!dialog || !dialog->IsModal())
            return false;
        Page& page = *dialog->GetAccessibilityPage();
        // A row is selected first, so that a disabled Edit button cannot be explained by an empty
        // selection.
        page.GetMappingList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_FALSE(page.FindWindow(Page::ID_ADD_MAPPING)->IsEnabled());
        EXPECT_FALSE(page.FindWindow(Page::ID_EDIT_MAPPING)->IsEnabled());
        // The page's methods are called directly as well, since a disabled button alone would not
        // show that they refuse. They can run inside the step, without deferring, because no
        // nested dialog is expected.
        EXPECT_FALSE(page.AddMapping()) << "no dialog is shown";
        EXPECT_FALSE(page.EditMapping(0));
        // The properties dialog is closed with OK, not Cancel, so the final count shows that even
        // an accepted dialog leaves the mappings of a read-only project at one.
        ClickLater(dialog, wxID_OK);
        return true;
    }});
    m_project.ShowPropertiesDialog(nullptr, m_project.GetCurrentConfiguration(), "Accessibility", wxEmptyString);
    EXPECT_TRUE(driver.Finished());
    m_project.SetReadOnly(false);
    EXPECT_EQ(1u, Data().m_accessibilitySettings.m_styleMappings.size());
}

} // namespace
