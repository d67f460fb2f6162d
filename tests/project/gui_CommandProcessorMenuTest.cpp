/*
 * Checks that the project's undo and redo menu items follow the command history in label, shortcut
 * text and enabled state. The processor is given a menu and takes the shortcut text from the
 * installed services; submitting, undoing and redoing a command then updates the items.
 */
#include "project/ProjectAppServices.h"
#include "project/qbCommandProcessor.h"

#include <gtest/gtest.h>

#include <wx/menu.h>

#include <memory>

namespace {

// A command that can be undone and does nothing, so only the history changes.
class Toggle : public wxCommand
{
public:
    explicit Toggle(const wxString& name) : wxCommand(true, name) {}
    bool Do() override { return true; }
    bool Undo() override { return true; }
};

// The edit menu follows the history after every change of it.
TEST(CommandProcessorMenuTest, EditMenuItemsFollowTheHistory)
{
    struct : qbProjectAppServices
    {
        wxString GetCommandKeyText(int id) override
        {
            // One id has a shortcut, which appears after a tab in the undo label; the empty text
            // for other ids leaves the redo label without a tab.
            return id == 713 ? wxString("Shift+Ctrl+Z") : wxString();
        }
    } services;
    qbProjectAppServices::Install(&services);

    auto menu = std::make_unique<wxMenu>();
    menu->Append(qbID_UNDO_PROJECT_COMMAND, "Undo");
    menu->Append(qbID_REDO_PROJECT_COMMAND, "Redo");
    menu->Append(wxID_UNDO, "Text Undo");
    qbCommandProcessor processor;
    processor.SetEditMenu(menu.get());
    processor.SetMenuStrings();

    auto label = [&](int id) { return menu->FindItem(id)->GetItemLabel(); };
    auto enabled = [&](int id) { return menu->IsEnabled(id); };

    EXPECT_EQ("&Undo Project Properties\tShift+Ctrl+Z", label(qbID_UNDO_PROJECT_COMMAND));
    EXPECT_EQ("&Redo Project Properties", label(qbID_REDO_PROJECT_COMMAND));
    EXPECT_FALSE(enabled(qbID_UNDO_PROJECT_COMMAND));
    EXPECT_FALSE(enabled(qbID_REDO_PROJECT_COMMAND));

    processor.Submit(new Toggle("Edit Project Properties"));
    EXPECT_EQ("&Undo Edit Project Properties\tShift+Ctrl+Z", label(qbID_UNDO_PROJECT_COMMAND));
    EXPECT_TRUE(enabled(qbID_UNDO_PROJECT_COMMAND));
    EXPECT_FALSE(enabled(qbID_REDO_PROJECT_COMMAND));

    processor.Undo();
    EXPECT_EQ("&Undo Project Properties\tShift+Ctrl+Z", label(qbID_UNDO_PROJECT_COMMAND));
    EXPECT_EQ("&Redo Edit Project Properties", label(qbID_REDO_PROJECT_COMMAND));
    EXPECT_FALSE(enabled(qbID_UNDO_PROJECT_COMMAND));
    EXPECT_TRUE(enabled(qbID_REDO_PROJECT_COMMAND));

    processor.Redo();
    EXPECT_TRUE(enabled(qbID_UNDO_PROJECT_COMMAND));
    EXPECT_FALSE(enabled(qbID_REDO_PROJECT_COMMAND));
    // The text editor's own item is not the project's.
    EXPECT_EQ("Text Undo", label(wxID_UNDO));

    // The menu and the services are local, so the processor and the installed pointer must let go
    // of them before the test ends.
    processor.SetEditMenu(nullptr);
    qbProjectAppServices::Install(nullptr);
}

} // namespace
