/*
 * Runs the window routines against real windows and checks what a user would see. A fixture
 * supplies a shown frame and afterwards clears away whatever top-level windows are left. Modal
 * dialogs are answered by wxWidgets' testing hooks, so no test waits for a click. The translation
 * test writes its own small catalogue file into a temporary folder and loads it through
 * wxTranslations, whose global object it must reset at the end. The remaining tests build small
 * trees of books or labels and compare the selections or fonts before and after the call.
 */
#include "ui/WindowRoutines.h"
#include "ui/wxExternalControllerBook.h"
#include "support/TestSupport.h"

#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/translation.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

using quobe::test::WaitFor;

class WindowRoutinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Routines", wxDefaultPosition, wxSize(500, 400));
        m_frame->Show();
        WaitFor([this] { return m_frame->IsShownOnScreen(); });
    }
    void TearDown() override
    {
        // The splash window is forgotten before the windows go, so the routines are not left
        // pointing at a deleted one.
        SetSplashScreenWindow(nullptr);
        // Destroying a frame only queues it, so the list doesn't change under this loop. The wait
        // below runs the event loop until the list is empty.
        for (wxWindow* window : wxTopLevelWindows)
            window->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }

    wxFrame* m_frame = nullptr;
};

// Answers the message box and notes whether the splash screen was still up when it opened.
class ExpectMessageBox : public wxExpectModalBase<wxMessageDialog>
{
public:
    // The flag is held by reference because OnInvoked is const and has to report back to the test.
    // The flag must outlive this object.
    ExpectMessageBox(wxWindow* splash, bool& splashShown) : m_splash(splash), m_splashShown(splashShown) {}

protected:
    // Called in place of showing the dialog. The returned id becomes the result of ShowModal.
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        m_splashShown = m_splash->IsShown();
        EXPECT_EQ("Replace the book?", dialog->GetMessage());
        return wxID_YES;
    }

private:
    wxWindow* m_splash;
    bool& m_splashShown;
};

TEST_F(WindowRoutinesTest, AMessageBoxHidesTheSplashScreenBeforeItOpens)
{
    auto* splash = new wxFrame(nullptr, wxID_ANY, "Splash", wxDefaultPosition, wxSize(300, 200),
                               wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE);
    splash->Show();
    WaitFor([splash] { return splash->IsShownOnScreen(); });
    SetSplashScreenWindow(splash);
    // Starts as true, so the check below passes only if the hook ran and found the splash screen
    // hidden.
    bool splashShown = true;
    int answer = 0;
    wxTEST_DIALOG(answer = ShowMessage("Replace the book?", "Quobe", wxYES_NO, m_frame),
                  ExpectMessageBox(splash, splashShown));
    // The hook answers with the id wxID_YES, while the routine returns the wxYES flag, as
    // wxMessageBox does.
    EXPECT_EQ(wxYES, answer);
    EXPECT_FALSE(splashShown);
    EXPECT_FALSE(splash->IsShown());

    // Without a splash screen the box simply opens.
    SetSplashScreenWindow(nullptr);
    wxTEST_DIALOG(answer = ShowMessage("Done.", "Quobe", wxOK, m_frame),
                  wxExpectModal<wxMessageDialog>(wxID_OK));
    EXPECT_EQ(wxOK, answer);
}

TEST_F(WindowRoutinesTest, AWindowOnUnselectedPagesOfNestedBooksIsBroughtIntoView)
{
    // Three kinds of book are nested, each with the wanted page second: the docked book holds the
    // notebook, which holds the external book, which holds the target.
    auto* docked = new wxAuiNotebook(m_frame, wxID_ANY);
    docked->AddPage(new wxPanel(docked), "first", true);
    auto* inner = new wxNotebook(docked, wxID_ANY);
    docked->AddPage(inner, "second");
    inner->AddPage(new wxPanel(inner), "a", true);
    auto* external = new wxExternalControllerBook(inner, wxID_ANY);
    inner->AddPage(external, "b");
    external->AddPage(new wxPanel(external), "x", true);
    auto* target = new wxPanel(external);
    external->AddPage(target, "y");
    // Selecting the first pages again makes sure that the outer books have to be switched too, not
    // just the innermost one.
    docked->SetSelection(0);
    inner->SetSelection(0);

    ShowWindowInBooks(target);
    EXPECT_EQ(1, docked->GetSelection());
    EXPECT_EQ(1, inner->GetSelection());
    EXPECT_EQ(1, external->GetSelection());

    // Pages already showing are left as they are.
    ShowWindowInBooks(docked->GetPage(1));
    EXPECT_EQ(1, docked->GetSelection());
}

TEST_F(WindowRoutinesTest, TheScreenCountsAsSmallUpToTheLimitAndFramesGetTheThemeBorder)
{
    // The limit itself still counts as small: on a screen 1080 high, 1080 gives true and 1079
    // gives false.
    const int height = wxDisplay(0u).GetGeometry().GetHeight();
    EXPECT_TRUE(IsSmallScreen(height));
    EXPECT_FALSE(IsSmallScreen(height - 1));
    EXPECT_EQ(long(wxBORDER_THEME), GetThemedBorderStyle());
}

// A catalogue file in the GNU message-object form holding the given pairs.
void WriteCatalogue(const wxString& path, std::vector<std::pair<std::string, std::string>> pairs)
{
    // The format requires the originals in sorted order, since readers look them up by binary
    // search.
    std::sort(pairs.begin(), pairs.end());
    const uint32_t count = static_cast<uint32_t>(pairs.size());
    // The header is seven 32-bit words, 28 bytes, and the table of originals follows it directly.
    const uint32_t originals = 28;
    // A table entry takes 8 bytes, a length and an offset. With two pairs the translations' table
    // starts at 28 + 16 = 44 and the text at 44 + 16 = 60.
    const uint32_t translations = originals + 8 * count;
    uint32_t text = translations + 8 * count;
    // Magic number, revision, number of strings, the two table offsets, then a zero size and
    // offset for the hash table, which is optional and left out.
    std::vector<uint32_t> header = {0x950412de, 0, count, originals, translations, 0, 0};
    std::vector<uint32_t> tables;
    std::string strings;
    // The originals are written first and the translations second, both in the sorted order, so
    // that the nth entries of the two tables belong together.
    for (int side = 0; side < 2; ++side)
        for (const auto& pair : pairs) {
            const std::string& s = side == 0 ? pair.first : pair.second;
            tables.push_back(static_cast<uint32_t>(s.size()));
            // Offsets count from the start of the file. In the test below the empty original sits
            // at 60 with length 0, and after its terminator "&Next Document" starts at 61 with
            // length 14.
            tables.push_back(text + static_cast<uint32_t>(strings.size()));
            strings += s;
            // The terminator must be in the file but is not counted in the length.
            strings.push_back('\0');
        }
    wxFFile file(path, "wb");
    file.Write(header.data(), header.size() * 4);
    file.Write(tables.data(), tables.size() * 4);
    file.Write(strings.data(), strings.size());
}

TEST_F(WindowRoutinesTest, ALabelWithItsShortcutFallsBackToThePlainLabelsTranslation)
{
    const quobe::test::TempDir temp;
    const wxString folder = temp.Path();
    ASSERT_TRUE(wxFileName::Mkdir(folder + "/de", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    WriteCatalogue(folder + "/de/quobe.mo", {{"", "Content-Type: text/plain; charset=UTF-8\n"},
                                             {"&Next Document", "&N\xC3\xA4"
                                                                "chstes Dokument"}});
    // The loader searches this folder for de/quobe.mo, so the prefix has to be added before the
    // catalogue is asked for.
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(folder);

    // wxTranslations::Set takes ownership and deletes the object set before, so neither
    // translations object is deleted here.
    auto* german = new wxTranslations;
    german->SetLanguage("de");
    ASSERT_TRUE(german->AddCatalog("quobe", wxLANGUAGE_ENGLISH_US));
    wxTranslations::Set(german);
    EXPECT_EQ(wxString::FromUTF8("&N\xC3\xA4"
                                 "chstes Dokument"),
              TranslateWithFallback("&Next Document\tShift+Ctrl+PgDn", "&Next Document"));
    // The catalogue has neither form of this label, so the plain one comes back, without its
    // shortcut.
    EXPECT_EQ("&Other", TranslateWithFallback("&Other\tCtrl+O", "&Other"));

    auto* english = new wxTranslations;
    english->SetLanguage(wxLANGUAGE_ENGLISH_UK);
    english->AddCatalog("quobe", wxLANGUAGE_ENGLISH_US);
    wxTranslations::Set(english);
    // Under English the label comes back whole, shortcut included, although nothing translates it.
    EXPECT_EQ("&Next Document\tShift+Ctrl+PgDn",
              TranslateWithFallback("&Next Document\tShift+Ctrl+PgDn", "&Next Document"));

    // Deletes the English translations and leaves none set for the tests that follow.
    wxTranslations::Set(nullptr);
}

// Bold labels take the dialog face in bold, at any depth when asked; one given a size of its own
// keeps that size. Other labels and other windows keep their fonts.
TEST_F(WindowRoutinesTest, BoldLabelsTakeTheDialogFaceInBold)
{
    wxFont expected = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    expected.SetWeight(wxFONTWEIGHT_BOLD);
    wxFont larger = expected;
    larger.SetFractionalPointSize(17);
    for (bool recursive : {false, true}) {
        SCOPED_TRACE(recursive);
        auto* page = new wxPanel(m_frame);
        // A label at the page's own text size counts as having no size of its own. The 17 point
        // fonts stand for labels that do.
        const double textSize = page->GetFont().GetFractionalPointSize();
        const wxFont own(wxFontInfo(textSize).FaceName("DejaVu Serif").Bold());
        const wxFont ownLarger(wxFontInfo(17).FaceName("DejaVu Serif").Bold());
        const wxFont plain(wxFontInfo(17).FaceName("DejaVu Serif"));
        auto* heading = new wxStaticText(page, wxID_ANY, "Heading");
        auto* title = new wxStaticText(page, wxID_ANY, "Title");
        auto* label = new wxStaticText(page, wxID_ANY, "Label");
        auto* group = new wxPanel(page);
        auto* inner = new wxStaticText(group, wxID_ANY, "Inner heading");
        auto* innerTitle = new wxStaticText(group, wxID_ANY, "Inner title");
        auto* button = new wxButton(page, wxID_ANY, "Button");
        heading->SetFont(own);
        title->SetFont(ownLarger);
        inner->SetFont(own);
        innerTitle->SetFont(ownLarger);
        label->SetFont(plain);
        button->SetFont(own);

        // The direct children change in both rounds, while those inside the group change only in
        // the recursive one.
        ApplyBoldGuiFont(page, recursive);
        EXPECT_EQ(expected, heading->GetFont());
        EXPECT_EQ(larger, title->GetFont()) << "its own size kept";
        EXPECT_EQ(plain, label->GetFont());
        EXPECT_EQ(own, button->GetFont()) << "only labels";
        EXPECT_EQ(recursive ? expected : own, inner->GetFont());
        EXPECT_EQ(recursive ? larger : ownLarger, innerTitle->GetFont());
        page->Destroy();
    }
    // A null window must be accepted and do nothing.
    ApplyBoldGuiFont(nullptr, true);
}

} // namespace
