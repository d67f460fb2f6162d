/*
 * Checks what the module adds to the project framework: document kinds, folder pages, the New
 * submenu and its own saved project properties. Registration fills the project type's template
 * list, and the tests look templates up there or through the module's getters. Page text comes
 * through replaceable services, which must be set before registering again. Properties are tested
 * both through a full save and reopen and by calling the module's read and write methods directly.
 */
#include "ModuleTestSupport.h"

#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"
#include "framework/tsShortcutDocument.h"
#include "framework/tsThumbnailFolderTemplate.h"
#include "project/ProjectDocumentTypes.h"

#include <wx/menu.h>

using namespace quobe::test;

namespace {

using ModuleTest = ModuleWorld;

TEST_F(ModuleTest, RegistersTheKindsThatExistInTheirFixedOrder)
{
    ASSERT_NE(nullptr, m_module);
    tsProjectTemplate* projectType = m_manager->FindProjectTemplateByName(wxT("quobe-project"));
    ASSERT_NE(nullptr, projectType);
    // Lookup by name and the module's getter must give the same object, not two templates of equal
    // name.
    EXPECT_EQ(projectType, m_module->GetProjectType());

    std::vector<wxString> own;
    for (tsDocumentTemplate* docTemplate : projectType->GetDocumentTemplates())
        own.push_back(docTemplate->GetTypeName());
    const std::vector<wxString> expected = {wxT("text-section-document"), wxT("data-document"),
                                            wxT("text-document"),         wxT("image-document"),
                                            wxT("shortcut-document"),
                                            wxT("project-root-document"), wxT("thumbnail-folder-document"),
                                            wxT("html-folder-document"),  wxT("text-folder-document")};
    // Comparing whole vectors makes a missing, extra or moved kind fail alike.
    EXPECT_EQ(expected, own);

    ASSERT_NE(nullptr, m_module->GetRootTemplate());
    EXPECT_EQ(wxT("root-document"), m_module->GetRootTemplate()->GetTypeName());
    EXPECT_EQ(wxT("project-root-document"), m_module->GetProjectRootTemplate()->GetTypeName());
    EXPECT_EQ(wxT("thumbnail-folder-document"), m_module->GetFolderTemplate()->GetTypeName());
    EXPECT_EQ(nullptr, m_module->GetDesktopTemplate()); // its classes come later

    // What the New Document dialog offers, and the per-kind tab setting.
    const struct
    {
        const wxChar* type;
        bool shown;
        bool uniqueTabs;
    } kinds[] = {
        {wxT("text-section-document"), true, true},   {wxT("data-document"), false, true},
        {wxT("text-document"), true, true},           {wxT("shortcut-document"), true, true},
        {wxT("project-root-document"), false, false}, {wxT("thumbnail-folder-document"), true, false}};
    for (const auto& kind : kinds) {
        tsDocumentTemplate* docTemplate = projectType->FindDocumentTemplateByType(kind.type);
        ASSERT_NE(nullptr, docTemplate) << kind.type;
        EXPECT_EQ(kind.shown, docTemplate->IsUserCreatable()) << kind.type;
        EXPECT_EQ(kind.uniqueTabs, docTemplate->GetUniqueTabs()) << kind.type;
    }
    tsDocumentTemplate* shortcut = projectType->FindDocumentTemplateByType(wxT("shortcut-document"));
    EXPECT_EQ(wxT("Shortcut document"), shortcut->GetDescription(0));
    EXPECT_EQ(wxT("sct"), shortcut->GetDefaultExtension());
    EXPECT_EQ(wxCLASSINFO(tsShortcutView), shortcut->GetViewClass());

    // Registering again adds nothing.
    const size_t count = projectType->GetDocumentTemplates().GetCount();
    m_module->RegisterDocumentTypes();
    EXPECT_EQ(count, projectType->GetDocumentTemplates().GetCount());
}

TEST_F(ModuleTest, FolderPagesComeFromTheArchiveWithLinksAndColoursFilledIn)
{
    qbModule::Services services;
    // Only the folder page can be read here. Every other path returns false, which the last
    // expectation uses to test the failure case with the root template.
    services.loadResourceText = [](wxString& text, const wxString& path) {
        if (path == wxT("Resources/folder.htm")) {
            text = wxT("<body text=\"$TEXTCOLOR$\"><a href=\"quobe.bin#zip:Resources/x.htm\">x</a>");
            return true;
        }
        return false;
    };
    services.resourceArchiveUrl = [] { return wxString(wxT("file:///opt/quobe/quobe.bin")); };
    qbModule::SetServices(services);
    // Templates already exist at this point, so registering again has to refresh their pages from
    // the new services even though it adds no template.
    m_module->RegisterDocumentTypes();
    const wxString page = m_module->GetFolderTemplate()->GetHTMLTemplate();
    // The short link "quobe.bin#zip:Resources/x.htm" gets the archive's full address in front of
    // "#zip:", so the page can reach its resources from anywhere.
    EXPECT_TRUE(page.Contains(wxT("href=\"file:///opt/quobe/quobe.bin#zip:Resources/x.htm\""))) << page;
    EXPECT_FALSE(page.Contains(wxT("$TEXTCOLOR$"))) << page;
    // The placeholder must become a colour in # notation, not merely disappear. The exact value is
    // left open.
    EXPECT_TRUE(page.Contains(wxT("text=\"#"))) << page;
    // A page that cannot be read leaves an empty page.
    EXPECT_TRUE(m_module->GetRootTemplate()->GetHTMLTemplate().empty());
}

TEST_F(ModuleTest, TheNewSubmenuHoldsTheAddCommandsInGroups)
{
    std::unique_ptr<wxMenu> menu(qbModule::CreateAddDocumentMenu());
    std::vector<int> ids;
    // Separators are recorded as 0, so the comparison covers the grouping as well as the order.
    // The groups hold 3, 4, 4 and 1 commands.
    for (wxMenuItem* item : menu->GetMenuItems())
        ids.push_back(item->IsSeparator() ? 0 : item->GetId());
    const std::vector<int> expected = {1237, 1229, 1243, 0,    1238, 1239, 1240, 1241,
                                       0,    1223, 1224, 1225, 1227, 0,    1226};
    EXPECT_EQ(expected, ids);
    EXPECT_EQ(wxT("Adds a new shortcut document to the project"), menu->GetHelpString(1227));
    EXPECT_EQ(wxT("&Shortcut"), menu->FindItem(1227)->GetItemLabel());

    // The menu bar gets its own copy under Document, so the module's menu outlives it.
    auto* bar = new wxMenuBar;
    bar->Append(new wxMenu, wxT("&File"));
    bar->Append(new wxMenu, wxT("&Document"));
    m_module->OnMenuBarCreated(bar, false);
    wxMenuItem* submenu = bar->GetMenu(1)->FindItem(qbID_NEW_SUBMENU);
    ASSERT_NE(nullptr, submenu);
    EXPECT_EQ(wxT("&New"), submenu->GetItemLabel());
    // A menu bar deletes its menus and their submenus with it. If the module's own menu were
    // attached here, deleting the bar would leave the module with a dangling pointer.
    EXPECT_NE(m_module->GetAddDocumentMenu(), submenu->GetSubMenu());
    delete bar;
    ASSERT_NE(nullptr, m_module->GetAddDocumentMenu());
    // Twelve commands and three separators make 15, so the module's menu is still complete after
    // the bar is gone.
    EXPECT_EQ(15u, m_module->GetAddDocumentMenu()->GetMenuItemCount());
}

TEST_F(ModuleTest, ProjectPropertiesOfTheModuleSurviveSavingAndOpening)
{
    qbProject* project = NewProject();
    ASSERT_NE(nullptr, project);
    ASSERT_NE(nullptr, project->GetContentFolder());
    // The ids are noted before saving, to be compared with those of the reopened project.
    const int contentId = project->GetContentFolder()->GetId();
    const int scrapsId = project->GetScrapsFolder()->GetId();
    project->SetUserName(wxT("Ann Author"));
    project->SetCopyrightString(wxT("(c) 2026 Ann"));
    project->SetModified(true);
    ASSERT_TRUE(project->Save(0));

    qbProject* reopened = Reopen(project);
    ASSERT_NE(nullptr, reopened);
    EXPECT_EQ(wxT("Ann Author"), reopened->GetUserName());
    EXPECT_EQ(wxT("(c) 2026 Ann"), reopened->GetCopyrightString());
    // These are checked before the test calls EnsureRootFolders, so that call cannot be what
    // supplied them.
    EXPECT_EQ(contentId, reopened->GetContentFolderId());
    EXPECT_EQ(scrapsId, reopened->GetScrapsFolderId());
    // The remembered ids find the folders again rather than making new ones.
    const size_t rootCount = reopened->GetProjectRoot()->GetChildren().size();
    reopened->EnsureRootFolders();
    EXPECT_EQ(rootCount, reopened->GetProjectRoot()->GetChildren().size());
    ASSERT_NE(nullptr, reopened->GetContentFolder());
    EXPECT_EQ(contentId, reopened->GetContentFolder()->GetId());
    EXPECT_EQ(scrapsId, reopened->GetScrapsFolder()->GetId());
    // EnsureRootFolders does not create a resources folder, so its getter stays null.
    EXPECT_EQ(nullptr, reopened->GetResourcesFolder());
}

TEST_F(ModuleTest, OnlyTheRootsThatExistAreWrittenAndUnknownNamesAreLeftToOthers)
{
    qbProject* project = NewProject();
    ASSERT_NE(nullptr, project);
    wxVariantArray properties;
    ASSERT_TRUE(m_module->WriteModuleProperties(project, properties));
    std::vector<wxString> names;
    for (size_t i = 0; i < properties.GetCount(); ++i)
        names.push_back(properties[i].GetName());
    // Names appear in writing order. No resource_root_document is listed, because a new project
    // has no such folder and a root without a folder is left out.
    const std::vector<wxString> expected = {wxT("user_name"), wxT("copyright_string"),
                                            wxT("section_root_document"), wxT("scrap_root_document")};
    EXPECT_EQ(expected, names);

    // False means the property is not the module's, which lets the caller offer it elsewhere. True
    // means it was taken.
    EXPECT_FALSE(m_module->ReadModuleProperty(project, wxVariant(wxT("x"), wxT("no_such_property"))));
    // The second wxVariant argument is the property name. Reading stores the number 12 as the
    // folder id, although this test creates no folder for it.
    EXPECT_TRUE(m_module->ReadModuleProperty(project, wxVariant(12L, wxT("resource_root_document"))));
    EXPECT_EQ(12, project->GetResourcesFolderId());
    // Another project class is not the module's.
    tsProject plain;
    EXPECT_FALSE(m_module->WriteModuleProperties(&plain, properties));
    // The name user_name is known to the module, so the refusal here depends on the project's
    // class and not on the name.
    EXPECT_FALSE(m_module->ReadModuleProperty(&plain, wxVariant(wxT("x"), wxT("user_name"))));
}

} // namespace
