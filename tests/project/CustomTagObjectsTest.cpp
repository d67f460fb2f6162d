// The author's custom tag objects stored in the project settings record, and the project's list of
// insertable objects made from the program's commands and tags.
#include "ProjectFileSupport.h"

#include "project/ProjectAppServices.h"
#include "project/qbEditorObjectRegistry.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextHTMLTagDescription.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>

using namespace quobe::test;

namespace {

Bytes Written(qbProject& project)
{
    return WrittenBy([&project](wxOutputStream& out) { return project.WriteProperties(out); });
}

void Read(qbProject& project, const Bytes& bytes)
{
    EXPECT_TRUE(ReadBy(bytes, [&project](wxInputStream& in) { return project.ReadProperties(in); }));
}

wxRichTextEditorObjectRegistryItem CustomTag(const wxString& name, const wxString& tag)
{
    wxRichTextEditorObjectRegistryItem item;
    item.SetKind(wxRichTextEditorObjectRegistryItem::KindTag);
    item.SetName(name);
    item.SetTagName(tag);
    item.SetCustomTag(true);
    item.SetStyleName("Aside");
    item.GetProperties().SetProperty("class", wxString("boxed"));
    item.GetAttributes().SetBackgroundColour(wxColour(10, 20, 30));
    return item;
}

// A project whose settings record carries two custom tags and settings stored behind them.
void Configure(qbProject& project)
{
    qbQuobeProjectData& data = project.GetProjectData();
    wxRichTextEditorObjectRegistryItem standard;
    standard.SetName("image");
    standard.SetCommandId(7020);
    qbEditorObjectRegistry& objects = qbEditorObjectRegistry::ForProject(project);
    objects.AddItem(standard);
    objects.AddItem(CustomTag("boxed aside", "aside"));
    objects.AddItem(CustomTag("key term", "dfn"));
    // Uncompressed, so that the block can be found in the record.
    data.m_compressProject = false;
    data.m_gridSize = 17;
    data.m_codeFormatterSettings.m_language = "Pascal";
}

TEST(CustomTagObjectsTest, CustomTagsComeBackExactlyAndOnlyTheyAreStored)
{
    qbProject source;
    Configure(source);
    const Bytes written = Written(source);
    EXPECT_NE(written.find(BoolRecord("use-custom-tag-objects", true)), Bytes::npos);

    qbProject read;
    LogCapture log;
    Read(read, written);
    EXPECT_TRUE(log.m_warnings.empty());
    const qbEditorObjectRegistry& tags = qbEditorObjectRegistry::ForProject(read);
    ASSERT_EQ(2u, tags.GetCount());
    EXPECT_TRUE(*tags.GetItem(0) == *qbEditorObjectRegistry::ForProject(source).GetItem(1));
    EXPECT_TRUE(*tags.GetItem(1) == *qbEditorObjectRegistry::ForProject(source).GetItem(2));
    // What is stored behind the block is read too.
    EXPECT_EQ("Pascal", read.GetProjectData().m_codeFormatterSettings.m_language);
    // A read project saved again and read back gives the same record, custom tags and all.
    const Bytes again = Written(read);
    qbProject second;
    Read(second, again);
    EXPECT_EQ(again, Written(second));
    EXPECT_EQ(2u, qbEditorObjectRegistry::ForProject(second).GetCount());

    // A project without custom tags announces no block, as before there were any.
    qbProject plain;
    EXPECT_EQ(Bytes::npos, Written(plain).find("use-custom-tag-objects"));
}

TEST(CustomTagObjectsTest, ADamagedTagBlockIsKeptWithEverythingBehindItAndWrittenBack)
{
    qbProject source;
    Configure(source);
    const Bytes written = Written(source);
    // The block starts with its header group; a type name no reader knows breaks its first item.
    const Bytes header = LongRecord("item-count", 2) + kEnd;
    const size_t blockStart = written.find(header);
    ASSERT_NE(Bytes::npos, blockStart);
    Bytes damaged = written;
    const size_t firstItem = blockStart + header.size();
    damaged.replace(firstItem, 10, Text("?????") + "\1");

    qbProject read;
    LogCapture log;
    Read(read, damaged);
    EXPECT_FALSE(log.m_warnings.empty());
    EXPECT_EQ(0u, qbEditorObjectRegistry::ForProject(read).GetCount());
    // Settings before the block are read; the block and what follows are kept as they came.
    EXPECT_EQ(17, read.GetProjectData().m_gridSize);
    EXPECT_EQ(17, read.GetKeptSettingsBlocks().tailStart);
    EXPECT_EQ(damaged.substr(blockStart), read.GetKeptSettingsBlocks().tail);

    const Bytes again = Written(read);
    EXPECT_EQ(damaged.substr(blockStart), again.substr(again.size() - (damaged.size() - blockStart)));
    EXPECT_NE(again.find(BoolRecord("use-custom-tag-objects", true)), Bytes::npos);
    EXPECT_NE(again.find(BoolRecord("use-code-formatter-settings", true)), Bytes::npos);
}

TEST(CustomTagObjectsTest, ACutTagBlockIsKeptToo)
{
    qbProject source;
    Configure(source);
    const Bytes written = Written(source);
    const size_t blockStart = written.find(LongRecord("item-count", 2) + kEnd);
    ASSERT_NE(Bytes::npos, blockStart);
    const Bytes cut = written.substr(0, blockStart + 40);
    qbProject read;
    LogCapture log;
    Read(read, cut);
    EXPECT_FALSE(log.m_warnings.empty());
    EXPECT_EQ(17, read.GetProjectData().m_gridSize);
    EXPECT_EQ(cut.substr(blockStart), read.GetKeptSettingsBlocks().tail);
}

// Answers the help texts the menus would give.
class MenuHelp : public qbProjectAppServices
{
public:
    wxString GetCommandHelp(int id) override
    {
        return id == 7020 ? wxString(" Inserts a picture. ") : wxString();
    }
};

TEST(CustomTagObjectsTest, StandardObjectsAreAddedOnceAroundWhatTheProjectHas)
{
    MenuHelp help;
    qbProjectAppServices::Install(&help);
    wxRichTextSpecialObjectTemplates templates;
    templates.Add(new wxRichTextHTMLElementTemplate);
    templates.BuildIndex();
    wxRichTextHTMLTagDescriptionRegistry tags;
    tags.InitStandardDescriptions();
    wxRichTextHTMLTagDescription hidden("secret", "secret", "Hidden.");
    hidden.SetHidden(true);
    tags.AddTag(hidden);
    wxRichTextHTMLTagDescription orphan("orphan", "orphan", "No template.");
    orphan.SetTemplateName("no-such-template");
    tags.AddTag(orphan);

    qbEditorObjectRegistry registry;
    // A custom item named like a standard one keeps its place.
    registry.AddItem(CustomTag("image", "img"));
    registry.AddStandardObjects();
    const size_t count = registry.GetCount();
    // 19 commands less the custom "image", then the 30 built-in tags.
    EXPECT_EQ(18u + 30u + 1u, count);
    EXPECT_TRUE(registry.FindItem("image")->IsCustomTag());
    const wxRichTextEditorObjectRegistryItem* wbr = registry.FindItem("wbr");
    ASSERT_TRUE(wbr);
    EXPECT_EQ(wxRichTextEditorObjectRegistryItem::KindTag, wbr->GetKind());
    EXPECT_EQ("wbr", wbr->GetTagName());
    EXPECT_EQ("A word break opportunity for splitting long lines containing no spaces",
              wbr->GetDescription());
    EXPECT_EQ(nullptr, registry.FindItem("secret"));
    EXPECT_EQ(nullptr, registry.FindItem("orphan"));
    EXPECT_EQ(7026, registry.FindItem("footnote")->GetCommandId());
    // Sorted by name, ignoring case.
    for (size_t i = 1; i < registry.GetCount(); ++i)
        EXPECT_LE(registry.GetItem(i - 1)->GetName().CmpNoCase(registry.GetItem(i)->GetName()), 0);

    registry.AddStandardObjects();
    EXPECT_EQ(count, registry.GetCount());
    qbProjectAppServices::Install(nullptr);

    // The command help is trimmed and loses its full stop.
    qbEditorObjectRegistry fresh;
    qbProjectAppServices::Install(&help);
    fresh.AddStandardObjects();
    qbProjectAppServices::Install(nullptr);
    EXPECT_EQ("Inserts a picture", fresh.FindItem("image")->GetDescription());
}

} // namespace
