/*
 * Covers how toolbar items are registered, placed and copied, and how the user's choices go to a
 * wxFileConfig and come back. An info object keeps its items in order, and the manager stores each
 * info under the given path and the info's name. Registration has to come before loading, because
 * loading only updates the enabled and label choices of what is already registered. The
 * configurations live in memory, so the tests leave nothing behind on disk.
 */
#include "ui/wxCustomisableToolBar.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include <memory>

namespace {

// Joins the item names in order and shows a separator as "|", so a whole layout can be compared as
// one text.
wxString Names(const wxToolBarCustomisationInfo& info)
{
    wxString names;
    for (size_t i = 0; i < info.GetCount(); ++i)
        names += (i ? wxT(",") : wxT("")) +
                 (info.GetItem(i)->GetType() == wxToolBarCustomisationInfoItem::TypeSeparator
                      ? wxString(wxT("|"))
                      : info.GetItem(i)->GetName());
    return names;
}

// The configuration is read from the stream inside the constructor, so the stream may end with
// this function. No file name is attached, so nothing is written to disk.
std::unique_ptr<wxFileConfig> EmptyConfig()
{
    wxStringInputStream empty(wxEmptyString);
    return std::make_unique<wxFileConfig>(empty);
}

TEST(ToolBarCustomisationInfoTest, TheInsertionPointPlacesARunAfterTheChosenItem)
{
    wxToolBarCustomisationInfo info(wxT("Bar"));
    for (const char* name : {"a", "b", "c", "d", "e"})
        info.AddTool(1, name, name, ArtBitmapSet());
    // Point 2 is the item "c". Each addition lands right after the point and moves it on: "x" goes
    // to 3, "y" to 4, the separator to 5, which keeps the run in the order of the calls.
    info.SetInsertionPoint(2);
    info.AddTool(2, wxT("x"), wxT("x"), ArtBitmapSet());
    info.AddTool(2, wxT("y"), wxT("y"), ArtBitmapSet());
    info.AddSeparator();
    EXPECT_EQ(Names(info), wxT("a,b,c,x,y,|,d,e"));
    EXPECT_EQ(info.GetInsertionPoint(), 5);

    wxToolBarCustomisationInfo last(wxT("Bar"));
    for (const char* name : {"a", "b", "c"})
        last.AddTool(1, name, name, ArtBitmapSet());
    // With the point on the last item, the insertion is the same as appending, and the point still
    // moves from 2 to 3.
    last.SetInsertionPoint(2);
    last.AddTool(2, wxT("x"), wxT("x"), ArtBitmapSet());
    EXPECT_EQ(Names(last), wxT("a,b,c,x"));
    EXPECT_EQ(last.GetInsertionPoint(), 3);
}

TEST(ToolBarCustomisationInfoTest, RegistrationFillsKindsTypesAndHelp)
{
    wxToolBarCustomisationInfo info(wxT("Bar"));
    wxToolBarCustomisationInfoItem* tool = info.AddTool(10, wxT("Search"), wxT("Find"), ArtBitmapSet());
    wxToolBarCustomisationInfoItem* check =
        info.AddCheckTool(11, wxT("Bold"), wxT("B"), ArtBitmapSet(), wxT("Bold text"), wxT("Makes it bold"));
    wxToolBarCustomisationInfoItem* radio = info.AddRadioTool(12, wxT("Left"), wxT("L"), ArtBitmapSet());
    wxToolBarCustomisationInfoItem* control = info.AddControl(13, wxT("Style"));
    wxToolBarCustomisationInfoItem* separator = info.AddSeparator();

    // No help text was passed, so the name stands in for it; the check tool below keeps the text
    // it was given.
    EXPECT_EQ(tool->GetShortHelp(), wxT("Search"));
    EXPECT_EQ(tool->GetKind(), wxITEM_NORMAL);
    EXPECT_EQ(check->GetKind(), wxITEM_CHECK);
    EXPECT_EQ(check->GetShortHelp(), wxT("Bold text"));
    EXPECT_EQ(check->GetLongHelp(), wxT("Makes it bold"));
    EXPECT_EQ(radio->GetKind(), wxITEM_RADIO);
    EXPECT_EQ(control->GetType(), wxToolBarCustomisationInfoItem::TypeControl);
    EXPECT_TRUE(control->GetLabel().empty());
    EXPECT_EQ(separator->GetId(), -2);
    EXPECT_EQ(separator->GetType(), wxToolBarCustomisationInfoItem::TypeSeparator);
    EXPECT_TRUE(separator->GetShortHelp().empty());

    EXPECT_EQ(info.FindItem(wxT("Bold")), check);
    EXPECT_EQ(info.FindItem(wxT("bold")), nullptr);
    EXPECT_EQ(info.FindItemById(12), radio);
    // The index follows the order of registration and has nothing to do with the id: the control
    // came fourth, so 3.
    EXPECT_EQ(info.FindItemIndexById(13), 3);
    EXPECT_EQ(info.FindItemIndexById(99), -1);
    check->SetEnabled(false);
    // Five items less the disabled one leave 4, so the separator counts as enabled.
    EXPECT_EQ(info.GetEnabledCount(), 4);
}

TEST(ToolBarCustomisationInfoTest, ACopyIsDeepAndStartsANewBuildPass)
{
    wxToolBarCustomisationInfo info(wxT("Bar"));
    info.AddTool(1, wxT("a"), wxT("a"), ArtBitmapSet())->SetEnabled(false);
    info.SetLabelsAllowed(true);
    info.SetUsingLabels(true);
    info.SetEnabled(false);
    info.SetInsertionPoint(0);

    wxToolBarCustomisationInfo copy(info);
    EXPECT_EQ(copy.GetName(), wxT("Bar"));
    EXPECT_FALSE(copy.GetEnabled());
    EXPECT_TRUE(copy.GetLabelsAllowed());
    EXPECT_TRUE(copy.GetUsingLabels());
    // The insertion point is not copied: the source has 0, the copy starts at -1, meaning none is
    // set.
    EXPECT_EQ(copy.GetInsertionPoint(), -1);
    ASSERT_EQ(copy.GetCount(), 1u);
    // The copy has item objects of its own, which still carry their enabled state.
    EXPECT_NE(copy.GetItem(0), info.GetItem(0));
    EXPECT_FALSE(copy.GetItem(0)->GetEnabled());

    // Init resets the user's choices, enabled and using labels, but keeps whether labels are
    // allowed at all.
    copy.Init();
    EXPECT_TRUE(copy.GetEnabled());
    EXPECT_FALSE(copy.GetUsingLabels());
    EXPECT_TRUE(copy.GetLabelsAllowed());
}

TEST(ToolBarCustomisationManagerTest, ChoicesAreStoredUnderTheRegistryPathsAndReadBack)
{
    wxToolBarCustomisationManager manager;
    auto* main = new wxToolBarCustomisationInfo(wxT("Main Toolbar"));
    main->AddTool(1, wxT("Search"), wxT("Search"), ArtBitmapSet());
    main->AddSeparator();
    main->AddTool(2, wxT("Print"), wxT("Print"), ArtBitmapSet())->SetEnabled(false);
    manager.AddInfo(main);
    auto* section = new wxToolBarCustomisationInfo(wxT("Text Section"));
    section->SetEnabled(false);
    manager.AddInfo(section);
    EXPECT_EQ(manager.FindInfo(wxT("Text Section")), section);
    EXPECT_EQ(manager.FindInfoIndex(wxT("Text Scrap")), -1);

    std::unique_ptr<wxFileConfig> config = EmptyConfig();
    manager.SaveConfig(wxT("Toolbars"), *config);
    bool value = false;
    // Read returns whether the key exists, so each line checks both its presence and its value.
    EXPECT_TRUE(config->Read(wxT("Toolbars/Main Toolbar/Enabled"), &value) && value);
    EXPECT_TRUE(config->Read(wxT("Toolbars/Main Toolbar/UsingLabels"), &value) && !value);
    EXPECT_TRUE(config->Read(wxT("Toolbars/Main Toolbar/Search Enabled"), &value) && value);
    EXPECT_TRUE(config->Read(wxT("Toolbars/Main Toolbar/Print Enabled"), &value) && !value);
    EXPECT_TRUE(config->Read(wxT("Toolbars/Text Section/Enabled"), &value) && !value);
    config->SetPath(wxT("/Toolbars/Main Toolbar"));
    // The four are Enabled, UsingLabels, Search Enabled and Print Enabled.
    EXPECT_EQ(config->GetNumberOfEntries(), 4u); // nothing for the separator
    // Back to the root, because the paths used below are relative and would otherwise be looked up
    // inside this group.
    config->SetPath(wxT("/"));

    // The stored values are turned to the opposite of the live ones, so the objects change only if
    // loading really reads them.
    config->Write(wxT("Toolbars/Main Toolbar/Print Enabled"), true);
    config->Write(wxT("Toolbars/Text Section/Enabled"), true);
    manager.LoadConfig(wxT("Toolbars"), *config);
    EXPECT_TRUE(main->FindItem(wxT("Print"))->GetEnabled());
    EXPECT_TRUE(section->GetEnabled());
}

TEST(ToolBarCustomisationManagerTest, AnEmptyConfigurationLeavesTheRegistrationDefaults)
{
    wxToolBarCustomisationManager manager;
    auto* section = new wxToolBarCustomisationInfo(wxT("Text Section"));
    // Both flags are set to false, so a load that took a missing key for true would be noticed.
    section->SetEnabled(false);
    section->AddTool(1, wxT("Hidden"), wxT("Hidden"), ArtBitmapSet())->SetEnabled(false);
    manager.AddInfo(section);
    std::unique_ptr<wxFileConfig> config = EmptyConfig();
    manager.LoadConfig(wxT("Toolbars"), *config);
    EXPECT_FALSE(section->GetEnabled());
    EXPECT_FALSE(section->GetItem(0)->GetEnabled());
}

TEST(ToolBarCustomisationManagerTest, ItemsOfOneNameShareAKeyAndTheLaterOneIsStored)
{
    wxToolBarCustomisationInfo info(wxT("Bar"));
    info.AddTool(1, wxT("Same"), wxT("a"), ArtBitmapSet());
    info.AddTool(2, wxT("Same"), wxT("b"), ArtBitmapSet())->SetEnabled(false);
    std::unique_ptr<wxFileConfig> config = EmptyConfig();
    // An info adds no name of its own to the path, so with an empty path the key lies at the root.
    info.SaveConfig(wxString(), *config);
    // Starts as true, so the false below must come from the configuration: the second item wrote
    // the same key after the first.
    bool value = true;
    EXPECT_TRUE(config->Read(wxT("Same Enabled"), &value));
    EXPECT_FALSE(value);
}

} // namespace
