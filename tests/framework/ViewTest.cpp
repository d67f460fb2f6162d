#include "framework/tsView.h"

#include "framework/tsDocument.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class CountingDocument : public tsDocument
{
public:
    explicit CountingDocument(bool storedContent = true, bool tags = true)
        : tsDocument(wxT("doc")), m_storedContent(storedContent), m_tags(tags)
    {
    }
    bool WriteHtmlBody(wxTextOutputStream&, wxObject*, int) override { return true; }
    bool HasStoredContent() const override { return m_storedContent; }
    bool SupportsTags() const override { return m_tags; }
    bool Save(int flags) override
    {
        m_saveFlags.push_back(flags);
        return m_saveAnswer;
    }

    bool m_storedContent;
    bool m_tags;
    bool m_saveAnswer = true;
    std::vector<int> m_saveFlags;
};

class TestView : public tsView
{
public:
    TestView() : tsView(wxT("test")) {}
    bool Activate() override { return true; }
    bool CreateWindow(wxWindow*) override { return true; }
    bool DestroyWindow() override { return true; }
    bool SetFocus() override { return true; }
    bool ResetContent() override { return true; }
    bool RefreshTags(bool refresh) override
    {
        ++m_refreshes;
        return tsView::RefreshTags(refresh);
    }
    int m_refreshes = 0;
};

wxArrayString Strings(std::initializer_list<const wxChar*> items)
{
    wxArrayString array;
    for (const wxChar* item : items)
        array.Add(item);
    return array;
}

wxArrayString TagsOf(const tsDocument& document)
{
    wxArrayString tags;
    document.GetTags(tags);
    return tags;
}

} // namespace

TEST(ViewList, ViewsJoinAndLeaveInOrder)
{
    const size_t before = tsView::GetViews().size();
    auto* first = new TestView;
    auto* second = new TestView;
    ASSERT_EQ(before + 2, tsView::GetViews().size());
    EXPECT_EQ(first, tsView::GetViews()[before]);
    EXPECT_EQ(second, tsView::GetViews()[before + 1]);
    delete first;
    EXPECT_EQ(before + 1, tsView::GetViews().size());
    EXPECT_EQ(second, tsView::GetViews()[before]);
    delete second;
    EXPECT_EQ(wxT("test"), TestView().GetViewName());
}

TEST(ViewClose, SavesOnlyModifiedDocumentsWithTheRightFlags)
{
    const struct
    {
        bool modified;
        bool storedContent;
        int closeFlags;
        bool saveAnswer;
        std::vector<int> saves;
        bool result;
        bool modifiedAfter;
    } cases[] = {
        {false, true, tsCLOSE_SAVE_UNASKED, true, {}, true, false},
        {true, true, 0, true, {4}, true, false},
        {true, true, tsCLOSE_SAVE_UNASKED, true, {6}, true, false},
        {true, true, 0, false, {4}, false, true},
        {true, false, 0, true, {}, true, false},
    };
    for (size_t i = 0; i < WXSIZEOF(cases); ++i) {
        const auto& c = cases[i];
        CountingDocument document(c.storedContent);
        document.SetModified(c.modified);
        document.m_saveAnswer = c.saveAnswer;
        TestView view;
        view.SetDocument(&document);
        EXPECT_EQ(c.result, view.Close(c.closeFlags)) << i;
        EXPECT_EQ(c.saves, document.m_saveFlags) << i;
        EXPECT_EQ(c.modifiedAfter, document.IsModified()) << i;
    }
}

TEST(ViewTags, AddRemoveSetAndRemoveAll)
{
    CountingDocument document;
    TestView view;
    view.SetDocument(&document);

    EXPECT_TRUE(view.AddTag(wxT("b")));
    EXPECT_TRUE(view.AddTag(wxT("a")));
    EXPECT_EQ(Strings({wxT("a"), wxT("b")}), TagsOf(document));
    EXPECT_EQ(2, view.m_refreshes);

    EXPECT_TRUE(view.AddTag(wxT("a")));
    EXPECT_EQ(2, view.m_refreshes) << "a tag already there changes nothing";
    EXPECT_TRUE(view.RemoveTag(wxT("zzz")));
    EXPECT_EQ(2, view.m_refreshes);

    EXPECT_TRUE(view.RemoveTag(wxT("a")));
    EXPECT_EQ(Strings({wxT("b")}), TagsOf(document));
    EXPECT_TRUE(view.SetTags(Strings({wxT("z"), wxT("c")})));
    EXPECT_EQ(Strings({wxT("c"), wxT("z")}), TagsOf(document));
    EXPECT_TRUE(view.RemoveAllTags());
    EXPECT_TRUE(TagsOf(document).IsEmpty());
    EXPECT_TRUE(document.IsModified());
}

TEST(ViewTags, DocumentsThatCannotEditTagsAreLeftAlone)
{
    CountingDocument document(true, false);
    TestView view;
    view.SetDocument(&document);
    EXPECT_TRUE(view.AddTag(wxT("a")));
    EXPECT_TRUE(view.SetTags(Strings({wxT("a")})));
    EXPECT_TRUE(view.RemoveAllTags());
    EXPECT_TRUE(TagsOf(document).IsEmpty());
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(0, view.m_refreshes);
}

TEST(ViewTags, MenuNeedsADocumentInAProject)
{
    TestView view;
    EXPECT_FALSE(view.ShowTagsMenu());
    CountingDocument document;
    view.SetDocument(&document);
    EXPECT_FALSE(view.ShowTagsMenu());
}

TEST(ViewTags, TagsMenuCommandIsEnabledByTagSupport)
{
    for (bool tags : {true, false}) {
        CountingDocument document(true, tags);
        TestView view;
        view.SetDocument(&document);
        wxUpdateUIEvent event(tsID_VIEW_TAGS_MENU);
        event.Enable(!tags);
        EXPECT_TRUE(view.ProcessEvent(event));
        EXPECT_EQ(tags, event.GetEnabled());
    }
}

TEST(ViewDocumentLink, DestroyingEitherSideClearsTheOther)
{
    auto* document = new CountingDocument;
    auto* view = new TestView;
    view->SetDocument(document);
    document->SetView(view);
    delete view;
    EXPECT_EQ(nullptr, document->GetView());

    view = new TestView;
    view->SetDocument(document);
    document->SetView(view);
    delete document;
    EXPECT_EQ(nullptr, view->GetDocument());
    delete view;
}

TEST(ViewBase, DefaultAnswers)
{
    TestView view;
    EXPECT_TRUE(view.IsDocked());
    EXPECT_TRUE(view.Dock());
    EXPECT_TRUE(view.Undock());
    EXPECT_TRUE(view.ShowWindow(true));
    EXPECT_TRUE(view.CanClose());
    EXPECT_TRUE(view.CanCloseWithOthers());
    EXPECT_TRUE(view.CanShowInTab());
    EXPECT_FALSE(view.CanImport());
    EXPECT_FALSE(view.Import(nullptr));
    EXPECT_FALSE(view.ShowProperties(nullptr));
    EXPECT_EQ(nullptr, view.GetHeaderWindow());
    EXPECT_EQ(nullptr, view.GetFrame());
    EXPECT_EQ(nullptr, view.GetFrameContainer());
}
