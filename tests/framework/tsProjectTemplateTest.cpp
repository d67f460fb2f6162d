/*
 * Checks how tsProjectTemplate keeps its strings and extensions, makes projects from wxWidgets
 * class information, finds and owns its document templates and stores their settings. Small
 * dynamic classes supply the class information, and QuobeTemplate gives the lookup and most of the
 * settings tests a project with a text and an image kind. Classes whose deletion matters add to
 * the shared counter g_objectsDeleted, which a test sets to zero before it makes the objects it
 * counts. The settings tests work on a file in a temporary directory, and a config whose output is
 * read back is closed first by leaving an inner scope.
 */
#include "framework/tsProjectTemplate.h"
#include "support/TestSupport.h"
#include "tests/framework/TestConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using quobe::test::OpenConfigFile;
using quobe::test::ReadBytes;
using quobe::test::TempDir;

namespace {

// Shared by the destructors of NoteProject, NotAProject and CountedTemplate, so it tells how many
// objects died but not of which class. It carries over from one test to the next, so a test that
// reads it must set it to zero first.
int g_objectsDeleted = 0;

// The class the creation test asks a template to make. It needs a default constructor, here the
// implicit one, because the dynamic class macros build objects through it.
class NoteProject : public wxObject
{
public:
    ~NoteProject() override { ++g_objectsDeleted; }
    wxDECLARE_DYNAMIC_CLASS(NoteProject);
};
wxIMPLEMENT_DYNAMIC_CLASS(NoteProject, wxObject);

// Shares only wxObject with NoteProject, so a NoteProject can't be cast to it. That makes it the
// wrong type to ask for when the creation test wants a refusal.
class NotAProject : public wxObject
{
public:
    ~NotAProject() override { ++g_objectsDeleted; }
    wxDECLARE_DYNAMIC_CLASS(NotAProject);
};
wxIMPLEMENT_DYNAMIC_CLASS(NotAProject, wxObject);

// Stand-ins for document and view classes; only their class information is used.
class TextDoc : public wxObject
{
    wxDECLARE_DYNAMIC_CLASS(TextDoc);
};
wxIMPLEMENT_DYNAMIC_CLASS(TextDoc, wxObject);

// Derives from TextDoc so that the lookup by class can show that a derived class does not count as
// its base.
class SpecialTextDoc : public TextDoc
{
    wxDECLARE_DYNAMIC_CLASS(SpecialTextDoc);
};
// The second argument has to name the real base, since the class information takes the inheritance
// from here and not from the C++ declaration.
wxIMPLEMENT_DYNAMIC_CLASS(SpecialTextDoc, TextDoc);

class ImageDoc : public wxObject
{
    wxDECLARE_DYNAMIC_CLASS(ImageDoc);
};
wxIMPLEMENT_DYNAMIC_CLASS(ImageDoc, wxObject);

// Takes over the base constructors, so it is built like a plain template. Its destructor overrides
// a virtual one, so deletion through a tsDocumentTemplate pointer is counted too.
class CountedTemplate : public tsDocumentTemplate
{
public:
    using tsDocumentTemplate::tsDocumentTemplate;
    ~CountedTemplate() override { ++g_objectsDeleted; }
};

// The application's kind of project with two document kinds.
struct QuobeTemplate
{
    // The null last argument means that there is no root document template.
    tsProjectTemplate project{
        wxCLASSINFO(NoteProject), "Quobe Project", "quobe-project", "quobe", 1, nullptr};
    // Both pointers only observe: once added, the templates belong to the project and are deleted
    // with it, so nothing here may delete them.
    tsDocumentTemplate* text = nullptr;
    tsDocumentTemplate* image = nullptr;

    QuobeTemplate()
    {
        text = new tsDocumentTemplate(wxCLASSINFO(TextDoc), nullptr, "Book section document",
                                      "text-section-document", "txt", true);
        // String 1 is set to a text unlike string 0, so a lookup by description shows which of the
        // two it compares.
        text->SetDescription("Chapter", 1);
        image = new tsDocumentTemplate(wxCLASSINFO(ImageDoc), nullptr, "Image document", "image-document",
                                       "dim", true);
        // The order of these calls is the order of the project's list and of the groups in the
        // settings file.
        project.AddDocumentTemplate(text);
        project.AddDocumentTemplate(image);
    }
};

TEST(ProjectTemplate, StringsBeyondTheCountAreEmpty)
{
    // Even a template built without arguments counts one string, the empty description at index 0.
    tsProjectTemplate empty;
    EXPECT_EQ(empty.GetStringCount(), 1);
    EXPECT_EQ(empty.GetString(0), "");

    tsProjectTemplate project(nullptr, "Quobe Project", "quobe-project", "quobe", 1, nullptr);
    EXPECT_EQ(project.GetStringCount(), 1);
    EXPECT_EQ(project.GetDescription(0), "Quobe Project");
    EXPECT_EQ(project.GetString(1), "");
    EXPECT_EQ(project.GetString(-1), "");

    // Writing index 3 raises the count to 3 + 1 = 4, and the skipped indexes 1 and 2 read as
    // empty.
    project.SetString("fourth", 3);
    EXPECT_EQ(project.GetStringCount(), 4);
    EXPECT_EQ(project.GetString(1), "");
    EXPECT_EQ(project.GetString(2), "");
    EXPECT_EQ(project.GetString(3), "fourth");
    EXPECT_EQ(project.GetString(4), "");

    // Only 50 fit; writes beyond them change nothing.
    project.SetString("too far", 50);
    project.SetString("too far", -1);
    EXPECT_EQ(project.GetStringCount(), 4);
    // Index 49 is the last that fits, so the count becomes 49 + 1 = 50 although most strings
    // between are empty.
    project.SetString("last", 49);
    EXPECT_EQ(project.GetStringCount(), 50);
    EXPECT_EQ(project.GetString(49), "last");
    EXPECT_EQ(project.GetString(50), "");
}

TEST(ProjectTemplate, FileFilterListsEveryExtensionInOrder)
{
    // The filter is built from the description with its first letter raised and from the
    // lower-case extensions: "notes archive" with "notes" and "NOTX" gives "Notes archive files
    // (*.notes;*.notx)", and a repeated "book" appears once.
    struct Case
    {
        const char* description;
        std::vector<const char*> extensions;
        const char* filter;
    };
    const Case cases[] = {
        {"Quobe Project", {"quobe"}, "Quobe Project files (*.quobe)|*.quobe"},
        {"notes archive", {"notes", "NOTX"}, "Notes archive files (*.notes;*.notx)|*.notes;*.notx"},
        {"Book", {"book", "book"}, "Book files (*.book)|*.book"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        tsProjectTemplate project(nullptr, c.description, "kind", c.extensions[0], 1, nullptr);
        // Starts at 1 because the constructor has already taken extension 0. In the last case this
        // adds "book" a second time.
        for (size_t i = 1; i < c.extensions.size(); ++i)
            project.AddExtension(c.extensions[i]);
        EXPECT_EQ(project.GetFileFilter(), c.filter);
    }
}

TEST(ProjectTemplate, ExtensionsAreKeptLowerCaseWithTheDefaultFirst)
{
    tsProjectTemplate project(nullptr, "Quobe Project", "quobe-project", "Quobe", 1, nullptr);
    project.AddExtension("QBX");
    project.AddExtension("");
    project.AddExtension("quobe");
    // Four extensions were given and two remain: the empty one is dropped, and "quobe" equals the
    // default once that is in lower case. The check stops the test on failure because the next
    // lines index the list.
    ASSERT_EQ(project.GetExtensions().size(), 2u);
    EXPECT_EQ(project.GetExtensions()[0], "quobe");
    EXPECT_EQ(project.GetExtensions()[1], "qbx");
    // The default extension comes back as it was given, while the list holds its lower-case form.
    EXPECT_EQ(project.GetDefaultExtension(), "Quobe");
    EXPECT_TRUE(project.HasExtension("QBX"));
    EXPECT_FALSE(project.HasExtension(""));
    // Only the case of the question is evened out; a leading dot is not removed, so it doesn't
    // match.
    EXPECT_FALSE(project.HasExtension(".quobe"));
}

TEST(ProjectTemplate, NamesAndFlags)
{
    tsProjectTemplate project(nullptr, "Quobe Project", "quobe-project", "quobe", 1, nullptr);
    EXPECT_EQ(project.GetTypeName(), "quobe-project");
    EXPECT_EQ(project.GetName(), "quobe-project");
    EXPECT_EQ(project.GetFlags(), 1);
    EXPECT_TRUE(project.IsVisible());
    EXPECT_FALSE(tsProjectTemplate().IsVisible());
}

TEST(ProjectTemplate, CreatesProjectsOfItsClass)
{
    // Set to zero before anything is made, so that the later count covers this test alone.
    g_objectsDeleted = 0;
    tsProjectTemplate project(wxCLASSINFO(NoteProject), "Quobe Project", "quobe-project", "quobe", 1,
                              nullptr);

    // The caller owns what the template makes. The three pointers keep their objects alive to the
    // end of the test, so none of them adds to the count checked below.
    std::unique_ptr<NoteProject> made(project.CreateProject<NoteProject>());
    EXPECT_NE(made, nullptr);
    std::unique_ptr<NoteProject> byDefault(project.CreateProjectDefault<NoteProject>());
    EXPECT_NE(byDefault, nullptr);

    // The extension is compared without regard to case here, unlike in
    // FindDocumentTemplateByExtension.
    std::unique_ptr<NoteProject> upper(project.CreateProjectForExtension<NoteProject>("QUOBE"));
    EXPECT_NE(upper, nullptr);
    EXPECT_EQ(project.CreateProjectForExtension<NoteProject>("txt"), nullptr);
    EXPECT_EQ(project.CreateProjectForExtension<NoteProject>(""), nullptr);

    // A class that is not the asked-for kind gives none and leaves nothing behind.
    EXPECT_EQ(project.CreateProject<NotAProject>(), nullptr);
    // The one deletion is the NoteProject that was made from the class information, found not to
    // be a NotAProject and discarded.
    EXPECT_EQ(g_objectsDeleted, 1);

    // No class, or a class without a default constructor: none.
    tsProjectTemplate noClass;
    EXPECT_EQ(noClass.CreateProject<NoteProject>(), nullptr);
    // Asking for wxObject rules out a failed cast as the reason for the null result, since an
    // object made through class information is a wxObject.
    tsProjectTemplate abstractClass(wxCLASSINFO(tsDocumentTemplate), "Abstract", "abstract", "abs", 0,
                                    nullptr);
    EXPECT_EQ(abstractClass.CreateProject<wxObject>(), nullptr);
}

TEST(ProjectTemplate, FindsDocumentTemplates)
{
    QuobeTemplate quobe;
    tsProjectTemplate& project = quobe.project;

    ASSERT_EQ(project.GetDocumentTemplates().GetCount(), 2u);
    EXPECT_EQ(project.GetDocumentTemplates().GetFirst()->GetData(), quobe.text);

    EXPECT_EQ(project.FindDocumentTemplateByClass(wxCLASSINFO(TextDoc)), quobe.text);
    EXPECT_EQ(project.FindDocumentTemplateByClass(wxCLASSINFO(ImageDoc)), quobe.image);
    // Only the very class matches: SpecialTextDoc derives from TextDoc and still finds nothing.
    EXPECT_EQ(project.FindDocumentTemplateByClass(wxCLASSINFO(SpecialTextDoc)), nullptr);
    EXPECT_EQ(project.FindDocumentTemplateByClass(nullptr), nullptr);

    EXPECT_EQ(project.FindDocumentTemplateByType("image-document"), quobe.image);
    EXPECT_EQ(project.FindDocumentTemplateByType("Image-document"), nullptr);

    EXPECT_EQ(project.FindDocumentTemplateByExtension("txt"), quobe.text);
    // Types, extensions and descriptions are compared with their case here, though the project's
    // own extensions are not.
    EXPECT_EQ(project.FindDocumentTemplateByExtension("TXT"), nullptr);
    EXPECT_EQ(project.FindDocumentTemplateByExtension(""), nullptr);

    EXPECT_EQ(project.FindDocumentTemplateByDescription("Book section document"), quobe.text);
    // Only string 0 is compared; "Chapter" is string 1 of the text template.
    EXPECT_EQ(project.FindDocumentTemplateByDescription("Chapter"), nullptr);
    EXPECT_EQ(project.FindDocumentTemplateByDescription("book section document"), nullptr);
}

TEST(ProjectTemplate, FirstTemplateOfAKindWins)
{
    QuobeTemplate quobe;
    // Agrees with the text template in class, description, type and extension, so each lookup
    // below has two candidates and must return the one added first.
    auto* second = new tsDocumentTemplate(wxCLASSINFO(TextDoc), nullptr, "Book section document",
                                          "text-section-document", "txt", false);
    quobe.project.AddDocumentTemplate(second);
    EXPECT_EQ(quobe.project.FindDocumentTemplateByClass(wxCLASSINFO(TextDoc)), quobe.text);
    EXPECT_EQ(quobe.project.FindDocumentTemplateByType("text-section-document"), quobe.text);
    EXPECT_EQ(quobe.project.FindDocumentTemplateByExtension("txt"), quobe.text);
    EXPECT_EQ(quobe.project.FindDocumentTemplateByDescription("Book section document"), quobe.text);
}

TEST(ProjectTemplate, OwnsItsDocumentTemplates)
{
    g_objectsDeleted = 0;
    auto* root = new CountedTemplate(wxCLASSINFO(TextDoc), nullptr, "Root node", "root-document", "", false);
    {
        tsProjectTemplate project(nullptr, "Quobe Project", "quobe-project", "quobe", 1, root);
        EXPECT_EQ(project.GetRootDocumentTemplate(), root);
        // The root is now held twice, as root and as a list member, and must still be deleted only
        // once.
        project.AddDocumentTemplate(root);
        project.AddDocumentTemplate(new CountedTemplate(wxCLASSINFO(ImageDoc), nullptr, "Image document",
                                                        "image-document", "dim", true));
        project.ClearDocumentTemplates();
        // Two deletions, the root and the image template; a root deleted through both places would
        // make three.
        EXPECT_EQ(g_objectsDeleted, 2);
        EXPECT_TRUE(project.GetDocumentTemplates().IsEmpty());
        // The root pointer is cleared along with the list, so the project's destructor has nothing
        // left to delete a second time.
        EXPECT_EQ(project.GetRootDocumentTemplate(), nullptr);

        // Added after the clearing, so only the project's destructor can raise the count from 2 to
        // 3.
        project.AddDocumentTemplate(new CountedTemplate(wxCLASSINFO(ImageDoc), nullptr, "Image document",
                                                        "image-document", "dim", true));
    }
    EXPECT_EQ(g_objectsDeleted, 3);
}

TEST(ProjectTemplateSettings, WritesEveryKeyUnderTheKindsGroup)
{
    TempDir dir;
    const wxString path = dir.File("settings.ini");
    QuobeTemplate quobe;
    // Each value set for the text kind differs from what the untouched image kind writes, so the
    // two groups in the file show set values beside initial ones.
    quobe.text->SetUniqueTabs(false);
    quobe.text->SetPromptToSave(true);
    quobe.text->SetUndockedRect(wxRect(10, 20, 640, 480));
    quobe.text->SetUndockedWindowState(tsDocumentTemplate::UndockedMaximised);
    {
        // The config is destroyed at the closing brace, so that what it holds in memory has
        // reached the file before the test reads it.
        auto config = OpenConfigFile(path);
        ASSERT_TRUE(quobe.project.SaveDocumentTemplateSettings(config.get()));
    }

    // The file store writes each blank in a group name with a backslash before it.
    EXPECT_EQ(quobe::test::ReadFileText(path), "[DocumentTemplateSettings]\n"
                              "[DocumentTemplateSettings/Quobe\\ Project]\n"
                              "[DocumentTemplateSettings/Quobe\\ Project/Book\\ section\\ document]\n"
                              "UniqueTabs=0\n"
                              "PromptToSave=1\n"
                              "UndockedX=10\n"
                              "UndockedY=20\n"
                              "UndockedWidth=640\n"
                              "UndockedHeight=480\n"
                              "UndockedWindowStatus=2\n"
                              "[DocumentTemplateSettings/Quobe\\ Project/Image\\ document]\n"
                              "UniqueTabs=1\n"
                              "PromptToSave=0\n"
                              "UndockedX=-1\n"
                              "UndockedY=-1\n"
                              "UndockedWidth=-1\n"
                              "UndockedHeight=-1\n"
                              "UndockedWindowStatus=3\n");
}

TEST(ProjectTemplateSettings, ReadsBackWhatItWrote)
{
    TempDir dir;
    const wxString path = dir.File("settings.ini");
    {
        QuobeTemplate quobe;
        quobe.text->SetUniqueTabs(false);
        quobe.text->SetPromptToSave(true);
        // The negative x must survive as a real position; only -1 stands for a value that was
        // never stored.
        quobe.text->SetUndockedRect(wxRect(-5, 30, 800, 600));
        quobe.text->SetUndockedWindowState(tsDocumentTemplate::UndockedNormal);
        auto config = OpenConfigFile(path);
        ASSERT_TRUE(quobe.project.SaveDocumentTemplateSettings(config.get()));
    }
    // A second set of templates, so the values checked below can only have come from the file.
    QuobeTemplate fresh;
    auto config = OpenConfigFile(path);
    ASSERT_TRUE(fresh.project.LoadDocumentTemplateSettings(config.get()));
    EXPECT_FALSE(fresh.text->GetUniqueTabs());
    EXPECT_TRUE(fresh.text->GetPromptToSave());
    EXPECT_EQ(fresh.text->GetUndockedRect(), wxRect(-5, 30, 800, 600));
    EXPECT_EQ(fresh.text->GetUndockedWindowState(), tsDocumentTemplate::UndockedNormal);
    EXPECT_TRUE(fresh.image->GetUniqueTabs());
    EXPECT_FALSE(fresh.image->GetPromptToSave());
}

TEST(ProjectTemplateSettings, AbsentKeysKeepTheSwitchesAndForgetTheGeometry)
{
    TempDir dir;
    const wxString path = dir.File("settings.ini");
    // Only one key of the text kind is stored; the image kind has none.
    quobe::test::WriteBytes(path, quobe::test::Ascii("[DocumentTemplateSettings/Quobe Project/Book section "
                                                     "document]\nUndockedWidth=300\n"));
    QuobeTemplate quobe;
    // Both kinds start from values unlike the initial ones, which shows what a load keeps and what
    // it resets.
    for (tsDocumentTemplate* kind : {quobe.text, quobe.image}) {
        kind->SetUniqueTabs(false);
        kind->SetPromptToSave(true);
        kind->SetUndockedRect(wxRect(1, 2, 3, 4));
        kind->SetUndockedWindowState(tsDocumentTemplate::UndockedMinimised);
    }
    auto config = OpenConfigFile(path);
    ASSERT_TRUE(quobe.project.LoadDocumentTemplateSettings(config.get()));

    // Only the stored width of 300 comes in; x, y and height go to -1 and don't stay at 1, 2 and
    // 4.
    EXPECT_EQ(quobe.text->GetUndockedRect(), wxRect(-1, -1, 300, -1));
    EXPECT_EQ(quobe.image->GetUndockedRect(), wxRect(-1, -1, -1, -1));
    // The two switches keep what was set before the load, while the window state falls back to
    // unknown.
    for (tsDocumentTemplate* kind : {quobe.text, quobe.image}) {
        EXPECT_FALSE(kind->GetUniqueTabs());
        EXPECT_TRUE(kind->GetPromptToSave());
        EXPECT_EQ(kind->GetUndockedWindowState(), tsDocumentTemplate::UndockedUnknown);
    }
}

TEST(ProjectTemplateSettings, DescriptionsWithSlashesMakeDeeperGroups)
{
    TempDir dir;
    const wxString path = dir.File("settings.ini");
    tsProjectTemplate project(nullptr, "Quobe Project", "quobe-project", "quobe", 1, nullptr);
    // A slash separates groups in a configuration path, so "Notes/Ideas" becomes a group "Ideas"
    // inside a group "Notes".
    project.AddDocumentTemplate(
        new tsDocumentTemplate(wxCLASSINFO(TextDoc), nullptr, "Notes/Ideas", "note-document", "", true));
    auto config = OpenConfigFile(path);
    ASSERT_TRUE(project.SaveDocumentTemplateSettings(config.get()));
    EXPECT_TRUE(config->HasGroup("DocumentTemplateSettings/Quobe Project/Notes/Ideas"));
    EXPECT_TRUE(config->HasEntry("DocumentTemplateSettings/Quobe Project/Notes/Ideas/UndockedWindowStatus"));
}

TEST(ProjectTemplateSettings, WithoutAConfigurationNothingHappens)
{
    QuobeTemplate quobe;
    // A load that finds no keys resets the rectangle to -1, so an unchanged one shows that nothing
    // was touched.
    quobe.text->SetUndockedRect(wxRect(1, 2, 3, 4));
    EXPECT_FALSE(quobe.project.SaveDocumentTemplateSettings(nullptr));
    EXPECT_FALSE(quobe.project.LoadDocumentTemplateSettings(nullptr));
    EXPECT_EQ(quobe.text->GetUndockedRect(), wxRect(1, 2, 3, 4));
}

} // namespace
