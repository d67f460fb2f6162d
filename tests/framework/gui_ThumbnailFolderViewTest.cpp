/*
 * Tests a folder view that shows an HTML page above a grid of its children's thumbnails, from the
 * template defaults and the generated page to the layout arithmetic and the live window. Page and
 * layout tests work on values alone, while the window tests build a project with real storage in a
 * temporary directory, add pictures to a folder and show it in a frame. Thumbnails are filled in
 * after activation, so a test that needs them has to wait until the view is up to date. The
 * project has to exist before pictures are added, and the folder before it is shown.
 */
#include "framework/tsCachedImageThumbnailItem.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectSQLStorage.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"
#include "framework/tsThumbnailBundle.h"
#include "framework/tsThumbnailFolderTemplate.h"
#include "framework/tsThumbnailFolderView.h"
#include "framework/tsViewContainerWindow.h"
#include "framework/wxThumbnailCtrl.h"

#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <memory>

using namespace quobe::test;

namespace {

// A child kind with a picture, which it makes its thumbnails from; its content is not stored.
class GalleryPicture : public tsDocument
{
public:
    // The default title makes this a default constructor as well, which the wxWidgets dynamic
    // class macros need to create an object from its class information.
    explicit GalleryPicture(const wxString& title = wxString()) : tsDocument(title) {}

    bool WriteHtmlBody(wxTextOutputStream&, wxObject*, int) override { return true; }
    bool WriteContent(wxOutputStream&) override { return true; }
    bool ReadContent(wxInputStream&) override { return true; }
    bool CanMakeThumbnail() const override { return true; }
    bool MakeThumbnail(tsThumbnailBundle& bundle) override
    {
        wxImage image(120, 120);
        image.SetRGB(wxRect(0, 0, 120, 120), 200, 30, 30);
        return bundle.SetThumbnail(image, wxT("picture"), wxString());
    }

private:
    wxDECLARE_DYNAMIC_CLASS(GalleryPicture);
};

wxIMPLEMENT_DYNAMIC_CLASS(GalleryPicture, tsDocument);

class ThumbnailFolderViewTest : public ::testing::Test
{
protected:
    ThumbnailFolderViewTest()
        : m_projectTemplate(CLASSINFO(tsProject), wxT("Quobe Project"), wxT("quobe-project"), wxT("quobe"),
                            true, nullptr)
    {
        // The type name picture-document is the key by which AddPicture asks the project for a new
        // document, so the two strings must stay equal.
        m_projectTemplate.AddDocumentTemplate(new tsDocumentTemplate(
            CLASSINFO(GalleryPicture), nullptr, wxT("Picture"), wxT("picture-document"), wxT("pic"), true));
    }

    void SetUp() override
    {
        m_manager = std::make_unique<tsProjectManager>();
        m_manager->SetResourceLocation(wxT("res.zip#zip:"));
        m_folderTemplate = std::make_unique<tsThumbnailFolderTemplate>(
            CLASSINFO(tsThumbnailFolderDocument), CLASSINFO(tsThumbnailFolderView), wxT("Folder"),
            wxT("thumbnail-folder-document"), wxT("folder"), 1);
    }
    // The order matters: the project file is closed while the project and its storage still exist,
    // then the project goes, then the manager. The view, the folder template and the temporary
    // directory are members and last until the fixture itself is destroyed. The frame is null in
    // tests that never call Show.
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        if (m_project)
            m_project->GetStorage()->CloseProjectFile(nullptr, m_project.get());
        m_project.reset();
        m_manager.reset();
    }

    // Fills m_project, which AddPicture dereferences, so it has to be called first. The storage is
    // set before the project file is created through it, and the folder hangs below the project
    // root when it is returned.
    tsThumbnailFolderDocument* MakeProjectFolder()
    {
        m_project = std::make_unique<tsProject>();
        m_project->SetProjectTemplate(&m_projectTemplate);
        m_project->Initialise();
        m_project->SetStorage(new tsProjectSQLStorage);
        EXPECT_TRUE(m_project->GetStorage()->CreateProjectFile(nullptr, m_project.get(),
                                                               m_dir.File(wxT("G.quobe")), 0));
        auto* folder = new tsThumbnailFolderDocument(wxT("Gallery"));
        folder->SetDocumentTemplate(m_folderTemplate.get());
        folder->SetProject(m_project.get());
        folder->SetId(m_project->TakeNextId());
        m_project->GetProjectRoot()->AddChild(folder, nullptr);
        return folder;
    }

    // Title, project and parent are all set before the storage is told about the new document. The
    // cast holds because the template registered for this type creates a GalleryPicture.
    GalleryPicture* AddPicture(tsDocument* folder, const wxString& title)
    {
        auto* picture =
            static_cast<GalleryPicture*>(m_project->CreateDocumentOfType(wxT("picture-document")));
        picture->SetTitle(title);
        picture->SetProject(m_project.get());
        folder->AddChild(picture, nullptr);
        EXPECT_TRUE(
            m_project->GetStorage()->InitialiseNewDocument(nullptr, m_project.get(), picture, 0, nullptr));
        return picture;
    }

    // The folder shown in its view in a frame of the given client size.
    tsThumbnailFolderView* Show(tsThumbnailFolderDocument* folder, const wxSize& size)
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("Folder"));
        m_frame->SetClientSize(size);
        auto* view = new tsThumbnailFolderView;
        // View and document are linked in both directions before the window is created. The
        // fixture owns the view through m_view; the folder gets a plain pointer.
        view->SetDocument(folder);
        folder->SetView(view);
        m_view.reset(view);
        EXPECT_TRUE(view->CreateWindow(m_frame));
        // The size is given explicitly so that the layout works from the requested client size.
        view->GetWindow()->SetSize(m_frame->GetClientSize());
        m_frame->Show();
        EXPECT_TRUE(view->Activate());
        view->ShowWindow(true);
        return view;
    }

    tsProjectTemplate m_projectTemplate;
    std::unique_ptr<tsProjectManager> m_manager;
    std::unique_ptr<tsThumbnailFolderTemplate> m_folderTemplate;
    std::unique_ptr<tsProject> m_project;
    std::unique_ptr<tsView> m_view;
    wxFrame* m_frame = nullptr;
    TempDir m_dir;
};

} // namespace

TEST_F(ThumbnailFolderViewTest, TemplateDefaults)
{
    const tsThumbnailFolderTemplate& t = *m_folderTemplate;
    EXPECT_EQ(wxSize(100000, 100000), t.GetMaxPageSize());
    EXPECT_EQ(wxSize(-1, -1), t.GetPageSize());
    EXPECT_EQ(0, t.GetMargin());
    EXPECT_EQ(1, t.GetVerticalAlignment());
    EXPECT_TRUE(t.GetShowThumbnails());
    EXPECT_FALSE(t.GetUseBackgroundBitmap());
    EXPECT_TRUE(t.GetBackgroundColour().IsOk());
    EXPECT_TRUE(t.GetHTMLTemplate().empty());
    EXPECT_FALSE(t.GetUniqueTabs());
    EXPECT_TRUE(t.IsUserCreatable());
    // Only the last argument, 0 instead of 1, separates this from the fixture's template as far as
    // flags go, and it makes the kind unavailable for creation by the user.
    tsThumbnailFolderTemplate rootKind(CLASSINFO(tsRootDocument), CLASSINFO(tsRootView), wxT("Root"),
                                       wxT("thumbnail-folder-document"), wxT("folder"), 0);
    EXPECT_FALSE(rootKind.IsUserCreatable());
}

TEST_F(ThumbnailFolderViewTest, FolderPageExactOutput)
{
    tsThumbnailFolderDocument folder(wxT("Trip & <Tour>"));
    auto* text = new tsTextFolderDocument(wxT("Notes"));
    auto* inner = new tsFolderDocument(wxT("A & B"));
    folder.AddChild(text, nullptr);
    folder.AddChild(inner, nullptr);

    // Without a template the folder writes its built-in page. Each child becomes one line whose
    // link is a dollar sign and its index, so Notes gets $0 and the inner folder $1.
    EXPECT_EQ(
        wxString(wxT("<html><body bgcolor=\"#FFFFFF\" TEXT=\"#000000\" VLINK=\"#000000\" LINK=\"#000000\" "
                     "ALINK=\"#000000\">\n"
                     "<H3>Trip & <Tour></H3><P>\n"
                     "<img src=\"res.zip#zip:folder.gif\"> &nbsp;&nbsp;<a href=\"$0\">Notes</a><br>\n"
                     "<img src=\"res.zip#zip:folder.gif\"> &nbsp;&nbsp;<a href=\"$1\">A & B</a><br>\n"
                     "</body></html>")),
        folder.GetHTMLPage(0));

    folder.SetDocumentTemplate(m_folderTemplate.get());
    // Both occurrences of $DOCNAME$ are replaced, and $CHILDREN$ expands to the same lines as in
    // the built-in page. A template without $CHILDREN$, as further down, gives a page with no
    // child list at all.
    m_folderTemplate->SetHTMLTemplate(wxT("<h1>$DOCNAME$</h1>$CHILDREN$<p>$DOCNAME$</p>"));
    EXPECT_EQ(wxString(wxT("<h1>Trip & <Tour></h1>"
                           "<img src=\"res.zip#zip:folder.gif\"> &nbsp;&nbsp;<a href=\"$0\">Notes</a><br>\n"
                           "<img src=\"res.zip#zip:folder.gif\"> &nbsp;&nbsp;<a href=\"$1\">A & B</a><br>\n"
                           "<p>Trip & <Tour></p>")),
              folder.GetHTMLPage(1));
    m_folderTemplate->SetHTMLTemplate(wxT("<b>$DOCNAME$</b> only"));
    EXPECT_EQ(wxT("<b>Trip & <Tour></b> only"), folder.GetHTMLPage(0));

    tsThumbnailFolderDocument empty(wxT("Empty"));
    EXPECT_EQ(
        wxString(wxT("<html><body bgcolor=\"#FFFFFF\" TEXT=\"#000000\" VLINK=\"#000000\" LINK=\"#000000\" "
                     "ALINK=\"#000000\">\n<H3>Empty</H3><P>\n</body></html>")),
        empty.GetHTMLPage(0));
    folder.SetDocumentTemplate(nullptr);
}

TEST_F(ThumbnailFolderViewTest, LayoutOfPageAndThumbnails)
{
    // With thumbnails, the page takes its content height and the grid the rest, but the grid keeps
    // at least 60: content of 460 in a window of 500 would leave 22, so the page is cut to 440. A
    // window of 50 cannot hold even the 60 and is split into 25 and 25.
    const struct
    {
        const char* what;
        wxSize client;
        // The content height before the slack of 18 is added, so 100 becomes a page of 118 and
        // leaves 382 of 500 for the grid.
        int natural;
        bool thumbnails;
        bool withTemplate;
        // Used only when no template is given. Even centres the page, (500 - 118) / 2 = 191, and
        // odd fills the height; the template's own alignment of 1 therefore beats the 4 passed in.
        int alignment;
        wxRect page;
        // Left empty in cases without thumbnails, where it is not compared.
        wxRect grid;
    } cases[] = {
        {"content plus slack, the rest for thumbnails",
         {400, 500},
         100,
         true,
         true,
         4,
         {0, 0, 400, 118},
         {0, 118, 400, 382}},
        {"a tall page leaves the thumbnails 60",
         {400, 500},
         460,
         true,
         true,
         4,
         {0, 0, 400, 440},
         {0, 440, 400, 60}},
        {"no room at all: halves", {400, 50}, 10, true, true, 4, {0, 0, 400, 25}, {0, 25, 400, 25}},
        {"no thumbnails, even alignment: centred", {400, 500}, 100, false, false, 2, {0, 191, 400, 118}, {}},
        {"no thumbnails, template alignment 1: whole height",
         {400, 500},
         100,
         false,
         true,
         4,
         {0, 0, 400, 500},
         {}},
        {"no thumbnails, odd alignment", {400, 500}, 100, false, false, 3, {0, 0, 400, 500}, {}},
        {"no thumbnails, page taller than the window",
         {400, 100},
         300,
         false,
         false,
         2,
         {0, 0, 400, 100},
         {}},
    };
    for (const auto& c : cases) {
        const tsThumbnailPageLayout layout = tsThumbnailContainerWindow::ComputeLayout(
            c.client, c.natural, c.thumbnails, c.withTemplate ? m_folderTemplate.get() : nullptr, c.alignment,
            nullptr);
        EXPECT_EQ(c.page, layout.page) << c.what;
        EXPECT_EQ(c.thumbnails, layout.showThumbnails) << c.what;
        if (c.thumbnails) {
            EXPECT_EQ(c.grid, layout.thumbnails) << c.what;
        }
    }

    // A narrower page is centred, and margins are kept free around page and thumbnails.
    m_folderTemplate->SetMaxPageSize(wxSize(301, -1));
    m_folderTemplate->SetMargin(10);
    const tsThumbnailPageLayout narrow = tsThumbnailContainerWindow::ComputeLayout(
        wxSize(400, 500), 100, true, m_folderTemplate.get(), 4, nullptr);
    // (400 - 301) / 2 is 49 in whole numbers. The grid starts one margin below the page, at 118 +
    // 10 = 128, and ends one margin above the bottom: 500 - 128 - 10 = 362.
    EXPECT_EQ(wxRect(49, 0, 301, 118), narrow.page);
    EXPECT_EQ(wxRect(49, 128, 301, 362), narrow.thumbnails);
    // A fixed page height replaces the content height plus slack; -1 leaves the width open.
    m_folderTemplate->SetPageSize(wxSize(-1, 200));
    const tsThumbnailPageLayout fixed = tsThumbnailContainerWindow::ComputeLayout(
        wxSize(400, 500), 100, true, m_folderTemplate.get(), 4, nullptr);
    EXPECT_EQ(200, fixed.page.height);

    // Squeezed smaller than its margins, the window gets empty places, never negative sizes.
    for (bool thumbnails : {true, false}) {
        // The margin of 10 and the page height of 200 set above still apply, so plain subtraction
        // from a height of 8 would go below zero.
        const tsThumbnailPageLayout squeezed = tsThumbnailContainerWindow::ComputeLayout(
            wxSize(0, 8), 100, thumbnails, m_folderTemplate.get(), 2, nullptr);
        EXPECT_EQ(0, squeezed.page.width) << thumbnails;
        EXPECT_GE(squeezed.page.height, 0) << thumbnails;
        EXPECT_GE(squeezed.thumbnails.width, 0) << thumbnails;
        EXPECT_GE(squeezed.thumbnails.height, 0) << thumbnails;
    }
}

TEST_F(ThumbnailFolderViewTest, ViewShowsThePageAndTheChildrensThumbnails)
{
    tsThumbnailFolderDocument* folder = MakeProjectFolder();
    GalleryPicture* first = AddPicture(folder, wxT("Sunrise"));
    AddPicture(folder, wxT("Sunset"));
    // A third child that yields no thumbnail, which is why the grid holds only two items below.
    auto* plain = new tsFolderDocument(wxT("Captions"));
    plain->SetProject(m_project.get());
    folder->AddChild(plain, nullptr);

    tsThumbnailFolderView* view = Show(folder, wxSize(400, 500));
    EXPECT_EQ(wxT("HTML Folder View"), view->GetViewName());
    tsThumbnailContainerWindow* window = view->GetThumbnailWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(wxT("htmlWindow"), window->GetPageWindow()->GetName());
    EXPECT_FALSE(view->IsUpToDate()) << "the thumbnails follow at idle time";
    EXPECT_EQ(0, view->GetThumbnailCtrl()->GetCount());
    EXPECT_TRUE(WaitFor([&] { return view->IsUpToDate(); }));
    wxThumbnailCtrl* control = view->GetThumbnailCtrl();
    ASSERT_EQ(2, control->GetCount());
    EXPECT_EQ(wxT("Sunrise"), control->GetItem(0)->GetFilename());
    auto* item = wxDynamicCast(control->GetItem(0), tsCachedImageThumbnailItem);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->GetBitmap().IsOk());
    EXPECT_EQ(wxSize(120, 120), control->GetThumbnailImageSize());
    // Thumbnails and cache entries are keyed by the document id in decimal. The key is taken now
    // because it is still needed after the document has been deleted.
    const wxString firstKey = wxString::Format(wxT("%d"), first->GetId());
    EXPECT_EQ(0, view->FindThumbnailItem(firstKey));
    EXPECT_EQ(-1, view->FindThumbnailItem(wxT("nope")));

    // Page above, thumbnails below, sharing the whole height.
    window->LayoutPage();
    const wxRect page = window->GetPageWindow()->GetRect();
    const wxRect grid = control->GetRect();
    EXPECT_TRUE(control->IsShown());
    EXPECT_EQ(0, page.y);
    EXPECT_EQ(page.height, grid.y);
    EXPECT_EQ(window->GetClientSize().y, page.height + grid.height);

    // A removed child loses its thumbnail and cache entry; the folder counts as changed.
    folder->SetModified(false);
    // Removing a child only detaches it, so the test deletes it. The folder then has to drop the
    // stale thumbnail without touching the deleted document.
    folder->RemoveChild(first);
    delete first;
    folder->SynchroniseThumbnails(true);
    EXPECT_EQ(1, control->GetCount());
    EXPECT_EQ(-1, view->FindThumbnailItem(firstKey));
    EXPECT_EQ(nullptr, folder->GetImageCache().Find(firstKey));
    EXPECT_TRUE(folder->IsModified());

    // A new child's thumbnail is added without rebuilding the rest.
    GalleryPicture* later = AddPicture(folder, wxT("Noon"));
    folder->UpdateChildThumbnail(later);
    ASSERT_EQ(2, control->GetCount());
    // The new item goes to the end, behind Sunset.
    EXPECT_EQ(wxT("Noon"), control->GetItem(1)->GetFilename());

    EXPECT_TRUE(view->ResetDisplay(true));
    EXPECT_EQ(0, control->GetCount());
    EXPECT_FALSE(view->GetWindow()->IsShown());
}

TEST_F(ThumbnailFolderViewTest, TemplateThatHidesThumbnailsShowsOnlyThePage)
{
    m_folderTemplate->SetShowThumbnails(false);
    tsThumbnailFolderDocument* folder = MakeProjectFolder();
    AddPicture(folder, wxT("Hidden"));
    tsThumbnailFolderView* view = Show(folder, wxSize(400, 500));
    // Refreshes at once instead of waiting for idle time, so the empty grid and cache cannot
    // simply mean that the thumbnails are still to come.
    view->Refresh(true);
    EXPECT_EQ(0, view->GetThumbnailCtrl()->GetCount());
    EXPECT_EQ(0u, folder->GetImageCache().GetCount());
    EXPECT_FALSE(view->GetThumbnailCtrl()->IsShown());
    // Template alignment 1 (odd): the page fills the height.
    tsThumbnailContainerWindow* window = view->GetThumbnailWindow();
    // Guards the next check, which would also hold if both windows had collapsed to no height.
    EXPECT_GT(window->GetClientSize().y, 300);
    EXPECT_EQ(window->GetClientSize().y, window->GetPageWindow()->GetSize().y);
}

TEST_F(ThumbnailFolderViewTest, RenamingRefreshesThePage)
{
    tsThumbnailFolderDocument* folder = MakeProjectFolder();
    tsThumbnailFolderView* view = Show(folder, wxSize(300, 300));
    // The test does not refresh the view itself; the rename alone has to bring the new title into
    // the displayed text.
    folder->RenameWithUndo(wxT("Holiday"));
    EXPECT_NE(wxNOT_FOUND, view->GetThumbnailWindow()->GetPageWindow()->ToText().Find(wxT("Holiday")));
}

TEST_F(ThumbnailFolderViewTest, LinksOutOfRangeAndEmptyDoNothing)
{
    tsThumbnailFolderDocument* folder = MakeProjectFolder();
    AddPicture(folder, wxT("Only"));
    tsThumbnailFolderView* view = Show(folder, wxSize(300, 300));
    // GetPageWindow returns a more general type, so the cast relies on the view having created
    // this kind of page window.
    auto* page = static_cast<tsThumbnailFolderHTMLWindow*>(view->GetThumbnailWindow()->GetPageWindow());
    // With one child the only valid link is $0, so $1 is the first index past the end and $5 lies
    // well beyond it. The view must go on showing the same folder after each click.
    for (const wxChar* href : {wxT(""), wxT("$1"), wxT("$5")}) {
        wxHtmlLinkInfo link(href);
        page->OnLinkClicked(link);
    }
    EXPECT_EQ(folder, view->GetDocument());
}
