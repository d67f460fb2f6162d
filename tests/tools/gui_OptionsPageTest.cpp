// The Options page of the project properties: its options reach the project only through OK, and are
// saved with it; the drawing object options go through their own dialog into the working copy; a
// read-only project shows the page without letting it change the project's options.
#include "documents/qbRichTextScrap.h"
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/ProjectAppServices.h"
#include "project/qbBuildConfiguration.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "tools/PropertiesPageTestSupport.h"
#include "tools/ebOptionsPage.h"
#include "tools/qbDrawingObjectOptionsDialog.h"
#include "tools/qbProjectPropertiesDialog.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/richtext/richtextsymboldlg.h>
#include <wx/textctrl.h>

#include <functional>
#include <vector>

namespace {

using quobe::test::ClickLater;

// wxDynamicCast gives null both when the page has no window with this id and when that window is
// of another class, so one check covers both mistakes. EXPECT is used because ASSERT macros need a
// function returning void. The null is still returned after the failure is recorded.
template <typename T> T* Control(wxWindow& page, int id)
{
    T* control = wxDynamicCast(page.FindWindow(id), T);
    EXPECT_NE(nullptr, control) << id;
    return control;
}

// What the stand-in writer does in the drawing options' dialog.
struct DrawingAnswer
{
    int button = wxID_OK;
    bool update = false;
    // From here on the fields are results: AnswerDrawingOptions writes them and the tests read
    // them. Assigning a fresh DrawingAnswer clears them, so a true value can only come from an
    // opening after that.
    bool shown = false;
    bool readOnly = false;
};
// Shared by the tests and AnswerDrawingOptions, which is a plain function and has no access to the
// fixture. A test fills it before opening the page; SetUp puts back the defaults so that nothing
// carries over from the test before.
DrawingAnswer g_drawing;

// The question whether to save the project again after its compression changed; messages are kept.
std::vector<wxString> g_messages;
// Answers every message with No, including those that only inform, so no real message box ever
// blocks a test. The list only grows here: SetUp empties it, and a test that counts messages case
// by case has to empty it for each case.
int AnswerNo(const wxString& message, const wxString&, long, wxWindow*)
{
    g_messages.push_back(message);
    return wxNO;
}

// What the stand-in writer does in the bullet symbol picker, and what it was shown.
struct SymbolAnswer
{
    int button = wxID_OK;
    wxString symbol;
    wxString font;
    wxString shownSymbol;
    wxString shownFont;
    wxString shownNormalFont;
    wxString title;
};
SymbolAnswer g_symbol;

// The shown values are read before the dialog is changed, or they would only repeat the answer.
// The new symbol and font are set even when the button is wxID_CANCEL, so a page that ignored the
// returned button would store them and the cancelled case would notice.
int AnswerSymbolPicker(wxSymbolPickerDialog& dialog)
{
    g_symbol.shownSymbol = dialog.GetSymbol();
    g_symbol.shownFont = dialog.GetFontName();
    g_symbol.shownNormalFont = dialog.GetNormalTextFontName();
    g_symbol.title = dialog.GetTitle();
    dialog.SetSymbol(g_symbol.symbol);
    dialog.SetFontName(g_symbol.font);
    return g_symbol.button;
}

// Takes the place of showing the dialog: both data transfers are made by hand and the button is
// returned as if pressed. The static_cast holds only while the page hands this runner a
// qbDrawingObjectOptionsDialog.
int AnswerDrawingOptions(wxDialog& shown)
{
    auto& dialog = static_cast<qbDrawingObjectOptionsDialog&>(shown);
    g_drawing.shown = true;
    g_drawing.readOnly = dialog.m_readOnly;
    dialog.TransferDataToWindow();
    // 55 is chosen to differ from the project's quality of 80, so the tests can tell by the number
    // alone which of the two copies they are reading.
    dialog.GetQualityCtrl()->ChangeValue("55");
    // The third entry of the list; the test that accepts both dialogs expects it to arrive as
    // wxBITMAP_TYPE_JPEG, so reordering the entries breaks that expectation.
    dialog.GetImageTypeCtrl()->SetSelection(2);
    dialog.m_updateProject = g_drawing.update;
    dialog.TransferDataFromWindow();
    // Set once more after the transfer, so that the caller finds the test's choice here whatever
    // the transfer did to it.
    dialog.m_updateProject = g_drawing.update;
    return g_drawing.button;
}

class OptionsPageTest : public quobe::test::InMemoryProjectTest
{
protected:
    // The runners and the message function go in before a dialog can open, since a real modal
    // window would wait for a user. One configuration is added and made current because Open
    // passes the current configuration to the properties dialog.
    void SetUp() override
    {
        qbProjectAppServices::Install(&m_services);
        tsProjectManager::SetMessageFunction(&AnswerNo);
        ebOptionsPage::SetDrawingOptionsRunner(AnswerDrawingOptions);
        ebOptionsPage::SetSymbolPickerRunner(AnswerSymbolPicker);
        g_drawing = DrawingAnswer();
        g_symbol = SymbolAnswer();
        g_messages.clear();
        Data().m_configurations.Clear();
        Data().m_configurations.AddConfiguration(qbBuildConfiguration("Epub", "one"));
        m_project.SetCurrentConfigurationIndex(0);
    }
    // The hooks are static and would outlive the test. They are taken back here, while m_services
    // still exists, so nothing keeps pointing at a destroyed fixture.
    void TearDown() override
    {
        ebOptionsPage::SetDrawingOptionsRunner(nullptr);
        ebOptionsPage::SetSymbolPickerRunner(nullptr);
        tsProjectManager::SetMessageFunction(nullptr);
        qbProjectAppServices::Install(nullptr);
    }

    // The project's own data, not the copy the properties dialog edits. While the dialog is open
    // the two may differ, and after Open returns this one tells whether the edit was accepted.
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }

    // ShowPropertiesDialog blocks until the dialog closes, so the driver is set up first and does
    // its work from inside the modal loop: it finds the page, calls look on it and queues the
    // button. Where the tests check the result, it is true after wxID_OK and false after
    // wxID_CANCEL.
    bool Open(int button, const std::function<void(ebOptionsPage&)>& look)
    {
        quobe::test::ModalDriver driver({[&] {
            qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
            // The dialog can exist before its modal loop runs. Returning false leaves the step
            // undone, so the page is only looked at once the dialog is really modal.
            if (!dialog || !dialog->IsModal())
                return false;
            auto* page = wxDynamicCast(dialog->GetBookCtrl()->GetCurrentPage(), ebOptionsPage);
            EXPECT_NE(nullptr, page);
            if (page)
                look(*page);
            // Queued even when the page was not found: without a click the modal loop would never
            // end and the failure would turn into a hang.
            ClickLater(dialog, button);
            return true;
        }});
        const bool result = m_project.ShowPropertiesDialog(nullptr, m_project.GetCurrentConfiguration(),
                                                           "Options", wxEmptyString);
        // Without this, a dialog that never opened would skip look and all its expectations, and
        // the test could pass having checked nothing.
        EXPECT_TRUE(driver.Finished());
        return result;
    }

    quobe::test::PropertiesDialogServices m_services;
};

TEST_F(OptionsPageTest, EveryOptionReachesTheProjectAndItsSavedFileThroughOKOnly)
{
    // The starting values are the opposite of what edit sets, true against false for the title and
    // false against true for compression. Otherwise an edit that never arrived would look the same
    // as one that did.
    Data().m_epubOptions.m_takeTitleFromFirstLine = true;
    Data().m_compressProject = false;
    const auto edit = [](ebOptionsPage& page) {
        // edit runs twice, so this also checks the earlier round: if the cancelled 0.25 had stayed
        // anywhere, the second opening would not show 0.20.
        EXPECT_EQ("0.20", Control<wxTextCtrl>(page, ebOptionsPage::ID_MM_SCALE)->GetValue());
        Control<wxCheckBox>(page, ebOptionsPage::ID_TAKE_TITLE)->SetValue(false);
        Control<wxCheckBox>(page, ebOptionsPage::ID_RESOLVE_CLASHING_STYLES)->SetValue(false);
        Control<wxTextCtrl>(page, ebOptionsPage::ID_MM_SCALE)->ChangeValue("0.25");
        Control<wxTextCtrl>(page, ebOptionsPage::ID_POINT_SCALE)->ChangeValue("10.50");
        Control<wxCheckBox>(page, ebOptionsPage::ID_USE_CUSTOM_PPI)->SetValue(true);
        Control<wxTextCtrl>(page, ebOptionsPage::ID_CUSTOM_PPI)->ChangeValue("120");
        Control<wxTextCtrl>(page, ebOptionsPage::ID_HTML_EXTENSION)->ChangeValue("html");
        Control<wxTextCtrl>(page, ebOptionsPage::ID_EXCLUDED_DOCUMENTS)->ChangeValue("draft|notes*");
        Control<wxCheckBox>(page, ebOptionsPage::ID_COMPRESS)->SetValue(true);
        wxChoice* encoding = Control<wxChoice>(page, ebOptionsPage::ID_IMPORT_ENCODING);
        // The second encoding is chosen below, so there must be at least two. ASSERT leaves only
        // this lambda, not the test; the dialog is still closed by Open.
        ASSERT_GT(encoding->GetCount(), 1u);
        encoding->SetSelection(1);
    };
    const qbQuobeProjectData before = Data();
    const wxString encodingBefore = Data().m_epubOptions.m_importEncoding;
    EXPECT_FALSE(Open(wxID_CANCEL, edit));
    EXPECT_TRUE(Data() == before) << "Cancel changes nothing";

    EXPECT_TRUE(Open(wxID_OK, edit));
    // The same expectations are applied to the live project and to the reopened one, which is why
    // the data is a parameter. The encoding is only required to have changed, as its name depends
    // on the list's second entry.
    const auto check = [&encodingBefore](qbQuobeProjectData& data) {
        EXPECT_FALSE(data.m_epubOptions.m_takeTitleFromFirstLine);
        EXPECT_FALSE(data.m_resolveClashingStylesOnImport);
        EXPECT_DOUBLE_EQ(0.25, data.m_epubOptions.m_emMMScaleFactor);
        EXPECT_DOUBLE_EQ(10.5, data.m_epubOptions.m_emPointScaleFactor);
        EXPECT_TRUE(data.m_epubOptions.m_useCustomPPI);
        EXPECT_EQ(120, data.m_epubOptions.m_customPPI);
        EXPECT_EQ("html", data.m_epubOptions.m_htmlFileExtension);
        EXPECT_EQ("draft|notes*", data.m_spellCheckIgnoreDocuments);
        EXPECT_TRUE(data.m_compressProject);
        EXPECT_NE(encodingBefore, data.m_epubOptions.m_importEncoding);
    };
    check(Data());
    auto reopened = quobe::test::ReopenedProject(m_project, *m_template);
    check(reopened->GetProjectData());
}

// Three rounds cover the two dialogs' buttons. Drawing options accepted but properties cancelled
// leaves 80; drawing options cancelled but properties accepted leaves 80; only both accepted gives
// 55.
TEST_F(OptionsPageTest, DrawingOptionsGoIntoTheWorkingCopyAndReachTheProjectWithOK)
{
    EXPECT_FALSE(Open(wxID_CANCEL, [](ebOptionsPage& page) {
        wxCommandEvent click(wxEVT_BUTTON, ebOptionsPage::ID_DRAWING_OPTIONS);
        page.GetEventHandler()->ProcessEvent(click);
        EXPECT_TRUE(g_drawing.shown);
        // Read while the properties dialog is still open: its working copy already holds 55,
        // although the project is found at 80 once this round is cancelled.
        EXPECT_EQ(55, qbProjectPropertiesDialog::GetCurrentDialog()
                          ->GetProjectData()
                          .m_drawingObjectSettings.m_quality);
    }));
    EXPECT_EQ(80, Data().m_drawingObjectSettings.m_quality) << "the properties dialog was cancelled";

    g_drawing = DrawingAnswer();
    g_drawing.button = wxID_CANCEL;
    Open(wxID_OK, [](ebOptionsPage& page) {
        wxCommandEvent click(wxEVT_BUTTON, ebOptionsPage::ID_DRAWING_OPTIONS);
        page.GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(80, Data().m_drawingObjectSettings.m_quality);

    // A fresh answer also puts the button back to wxID_OK after the cancelled round.
    g_drawing = DrawingAnswer();
    EXPECT_TRUE(Open(wxID_OK, [](ebOptionsPage& page) {
        wxCommandEvent click(wxEVT_BUTTON, ebOptionsPage::ID_DRAWING_OPTIONS);
        page.GetEventHandler()->ProcessEvent(click);
    }));
    EXPECT_EQ(55, Data().m_drawingObjectSettings.m_quality);
    EXPECT_EQ(wxBITMAP_TYPE_JPEG, Data().m_drawingObjectSettings.m_imageType);
    auto reopened = quobe::test::ReopenedProject(m_project, *m_template);
    EXPECT_EQ(55, reopened->GetProjectData().m_drawingObjectSettings.m_quality);
}

// Calls the update directly, without a page or dialog. The options passed in are only lent to the
// project for the update, so its settings have to equal the copy taken before the call.
TEST_F(OptionsPageTest, UpdatingTheProjectGivesItsOwnOptionsBackAndLeavesNoDocumentLoaded)
{
    m_project.EnsureRootFolders();
    auto* loaded = Add<qbRichTextScrap>(m_project.GetContentFolder(), "Loaded");
    auto* unloaded = Add<qbRichTextScrap>(m_project.GetContentFolder(), "Unloaded");
    for (qbRichTextScrap* document : {loaded, unloaded}) {
        document->SetLoaded(true);
        wxRichTextBuffer buffer;
        buffer.AddParagraph(document->GetTitle() + " text");
        document->StoreFromBuffer(buffer);
        // Storing the buffer counts as editing, so the mark is cleared to leave both documents as
        // if saved before one of them is unloaded.
        document->SetModified(false);
    }
    ASSERT_TRUE(unloaded->UnloadContent());
    wxImageFieldProperties options;
    options.m_createBitmapsFromSVG = true;
    const wxImageFieldProperties kept = Data().m_drawingObjectSettings;
    UpdateProjectDrawingObjects(m_project, options);
    EXPECT_TRUE(Data().m_drawingObjectSettings == kept);
    // A project held in memory has nowhere to save to or load from, so only what needs no storage is
    // checked here: a document that was not loaded is not left loaded.
    EXPECT_FALSE(unloaded->IsLoaded());
}

// Setting a wxChoice's selection from code sends no event, so the page would not notice it. The
// event is built by hand with the index in it, after the control already shows the same index.
void ChooseBulletType(ebOptionsPage& page, int index)
{
    wxChoice* types = Control<wxChoice>(page, ebOptionsPage::ID_BULLET_TYPE);
    types->SetSelection(index);
    wxCommandEvent chosen(wxEVT_CHOICE, ebOptionsPage::ID_BULLET_TYPE);
    chosen.SetInt(index);
    chosen.SetEventObject(types);
    page.GetEventHandler()->ProcessEvent(chosen);
}

void ClickSymbolButton(ebOptionsPage& page)
{
    wxCommandEvent click(wxEVT_BUTTON, ebOptionsPage::ID_BULLET_SYMBOL);
    page.GetEventHandler()->ProcessEvent(click);
}

// GetLabelText drops mnemonic marks, so a bullet that is itself an ampersand comes back as \"&\"
// only if the page doubled it in the label.
wxString ButtonLabel(ebOptionsPage& page)
{
    return Control<wxButton>(page, ebOptionsPage::ID_BULLET_SYMBOL)->GetLabelText();
}

// Usable only inside an Open callback, while there is a current dialog. The reference points into
// that dialog's data and must not be kept after it closes.
wxBulletInfo& WorkingBullets()
{
    return qbProjectPropertiesDialog::GetCurrentDialog()->GetProjectData().m_bulletInfo;
}

TEST_F(OptionsPageTest, AChosenBulletSymbolAndFontReachTheProjectAndItsSavedFileThroughOKOnly)
{
    const wxString square(wxUniChar(0x25AA));
    const wxString diamond(wxUniChar(0x25C6));
    g_symbol.symbol = diamond;
    g_symbol.font = "DejaVu Sans";
    const auto edit = [&](ebOptionsPage& page) {
        wxChoice* types = Control<wxChoice>(page, ebOptionsPage::ID_BULLET_TYPE);
        ASSERT_EQ(5u, types->GetCount());
        EXPECT_EQ("standard/circle", types->GetString(0));
        EXPECT_EQ("standard/triangle", types->GetString(4));
        EXPECT_EQ(0, types->GetSelection());
        EXPECT_EQ(wxString(wxUniChar(0x2022)), ButtonLabel(page));
        wxComboBox* fonts = Control<wxComboBox>(page, ebOptionsPage::ID_BULLET_FONT);
        EXPECT_EQ("Times New Roman", fonts->GetValue());
        EXPECT_GT(fonts->GetCount(), 0u) << "the installed fonts are listed";

        ChooseBulletType(page, 2);
        EXPECT_EQ(square, ButtonLabel(page));
        ClickSymbolButton(page);
        EXPECT_EQ(square, g_symbol.shownSymbol);
        EXPECT_EQ("Times New Roman", g_symbol.shownNormalFont);
        EXPECT_EQ("Symbols", g_symbol.title);
        EXPECT_EQ(diamond, ButtonLabel(page));
        EXPECT_EQ("DejaVu Sans", fonts->GetValue());
        EXPECT_EQ(diamond, WorkingBullets().GetSymbol("standard/square"));
        // A symbol belongs to one bullet type, so changing the square leaves the circle at U+2022.
        // The font name, in contrast, is stored once for all types.
        EXPECT_EQ(wxString(wxUniChar(0x2022)), WorkingBullets().GetSymbol("standard/circle"));
        // The installed font draws the button's symbol.
        EXPECT_EQ("DejaVu Sans", Control<wxButton>(page, ebOptionsPage::ID_BULLET_SYMBOL)->GetFont().GetFaceName());
    };
    const qbQuobeProjectData before = Data();
    EXPECT_FALSE(Open(wxID_CANCEL, edit));
    EXPECT_TRUE(Data() == before) << "Cancel changes nothing";

    EXPECT_TRUE(Open(wxID_OK, edit));
    EXPECT_EQ(diamond, Data().m_bulletInfo.GetSymbol("standard/square"));
    EXPECT_EQ("DejaVu Sans", Data().m_bulletInfo.GetFontName());
    auto reopened = quobe::test::ReopenedProject(m_project, *m_template);
    EXPECT_EQ(Data().m_bulletInfo, reopened->GetProjectData().m_bulletInfo);
}

// Each row gives the picker's answer and what must be stored. The tab followed by x is refused
// with a message, and the font offered along with it is refused too; an empty symbol is a valid
// answer and is stored as empty.
TEST_F(OptionsPageTest, SymbolPickerAnswersAreCheckedBeforeTheyAreStored)
{
    struct Case
    {
        const char* name;
        int button;
        wxString symbol;
        wxString font;
        wxString stored;
        const char* storedFont;
        bool message;
    };
    const wxString circle(wxUniChar(0x2022));
    const Case cases[] = {
        {"a control character", wxID_OK, wxString(wxUniChar(9)) + "x", "DejaVu Sans", circle, "Times New Roman",
         true},
        {"cancelled", wxID_CANCEL, "x", "DejaVu Sans", circle, "Times New Roman", false},
        {"an empty symbol", wxID_OK, "", "DejaVu Sans", "", "DejaVu Sans", false},
        // "(Normal text)" names no font; the bullet font stays.
        {"normal text", wxID_OK, "&", "", "&", "Times New Roman", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_messages.clear();
        g_symbol = SymbolAnswer();
        g_symbol.button = c.button;
        g_symbol.symbol = c.symbol;
        g_symbol.font = c.font;
        Open(wxID_OK, [&](ebOptionsPage& page) {
            ClickSymbolButton(page);
            EXPECT_EQ(c.stored, WorkingBullets().GetSymbol("standard/circle"));
            EXPECT_EQ(c.stored, ButtonLabel(page));
            EXPECT_EQ(c.storedFont, Control<wxComboBox>(page, ebOptionsPage::ID_BULLET_FONT)->GetValue());
        });
        ASSERT_EQ(c.message ? 1u : 0u, g_messages.size());
        if (c.message) {
            EXPECT_EQ("Sorry, this is an invalid bullet value.", g_messages[0]);
        }
        EXPECT_EQ(c.stored, Data().m_bulletInfo.GetSymbol("standard/circle"));
        // Every case ends with OK, so its bullets are now in the project. Without the defaults put
        // back, the empty symbol of the third case would be the starting point of the fourth.
        Data().m_bulletInfo = qbQuobeProjectData().m_bulletInfo;
    }
}

TEST_F(OptionsPageTest, AFontThatIsNotInstalledIsKeptButLeavesTheButtonFontAlone)
{
    EXPECT_TRUE(Open(wxID_OK, [](ebOptionsPage& page) {
        auto* button = Control<wxButton>(page, ebOptionsPage::ID_BULLET_SYMBOL);
        // Taken before any change, as the reference for the end of the callback: the face must be
        // the same although the symbol on the button has moved on to U+2218.
        const wxFont font = button->GetFont();
        ChooseBulletType(page, 1);
        wxComboBox* fonts = Control<wxComboBox>(page, ebOptionsPage::ID_BULLET_FONT);
        // ChangeValue sends no event, so the Enter key's event is sent by hand below to make the
        // page take the typed name.
        fonts->ChangeValue("No Such Font 42");
        wxCommandEvent enter(wxEVT_TEXT_ENTER, ebOptionsPage::ID_BULLET_FONT);
        enter.SetEventObject(fonts);
        page.GetEventHandler()->ProcessEvent(enter);
        EXPECT_EQ(font.GetFaceName(), button->GetFont().GetFaceName());
        EXPECT_EQ(wxString(wxUniChar(0x2218)), ButtonLabel(page));
    }));
    EXPECT_EQ("No Such Font 42", Data().m_bulletInfo.GetFontName());
}

TEST_F(OptionsPageTest, AReadOnlyProjectShowsTheOptionsDisabledButTheDrawingOptionsOpen)
{
    m_project.SetReadOnly(true);
    Open(wxID_OK, [](ebOptionsPage& page) {
        // Enabling and disabling is done by update events that normally wait for idle time. This
        // runs them at once, so the states read below are current.
        page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (const int id :
             {ebOptionsPage::ID_IMPORT_ENCODING, ebOptionsPage::ID_TAKE_TITLE, ebOptionsPage::ID_MM_SCALE,
              ebOptionsPage::ID_POINT_SCALE, ebOptionsPage::ID_USE_CUSTOM_PPI, ebOptionsPage::ID_CUSTOM_PPI,
              ebOptionsPage::ID_HTML_EXTENSION, ebOptionsPage::ID_BULLET_FONT, ebOptionsPage::ID_BULLET_TYPE,
              ebOptionsPage::ID_BULLET_SYMBOL, ebOptionsPage::ID_COMPRESS})
            EXPECT_FALSE(page.FindWindow(id)->IsEnabled()) << id;
        // These stay enabled even when the project is read-only. The drawing options button must
        // work so that the settings can be looked at; the dialog behind it is then told to be
        // read-only.
        for (const int id : {ebOptionsPage::ID_RESOLVE_CLASHING_STYLES, ebOptionsPage::ID_EXCLUDED_DOCUMENTS,
                             ebOptionsPage::ID_DRAWING_OPTIONS})
            EXPECT_TRUE(page.FindWindow(id)->IsEnabled()) << id;
        wxCommandEvent click(wxEVT_BUTTON, ebOptionsPage::ID_DRAWING_OPTIONS);
        page.GetEventHandler()->ProcessEvent(click);
        EXPECT_TRUE(g_drawing.readOnly);
    });
    m_project.SetReadOnly(false);
}

} // namespace
