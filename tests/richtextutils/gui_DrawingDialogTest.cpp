#include "richtextutils/templates/wxRichTextDrawingInfo.h"
#include "richtextutils/templates/wxRichTextDrawingObjectTemplate.h"
#include "richtextutils/templates/wxRichTextDrawingPropertiesPage.h"
#include "foundation/SVGPictures.h"
#include "richtextutils/wxRichTextEditorCustomFunctionality.h"
#include "richtextutils/templates/wxRichTextDrawingEditingServices.h"
#include "richtextutils/templates/wxRichTextFormattingDialogForDrawing.h"
#include "richtextutils/templates/wxRichTextImageField.h"
#include "richtextutils/templates/wxRichTextNotesPage.h"
#include "richtextutils/wxRichTextObjectPropertiesPage.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "richtextutils/wxRichTextResampleImageDialog.h"
#include "richtextutils/wxImageFieldProperties.h"
#include "support/ModalDriver.h"
#include "support/TestSupport.h"

#include "ControlFixture.h"
#include "ObjectPageFixtures.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/richtext/richtextxml.h>
#include <wx/sstream.h>
#include <wx/stattext.h>

namespace {

using quobe::test::RichTextControlTest;

const char* const kSVG = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect/></svg>";

// The factory with the pages the drawing dialog asks for beside the toolkit's.
class DrawingPagesFactory : public wxRichTextEnhancedFormattingDialogFactory
{
public:
    int GetPageId(int i) const override
    {
        // The count is asked of the base class by name, since the override below already includes
        // the three extra pages. If the base has 10 pages, indexes 10 to 12 give the extra ones
        // and all others go to the base.
        const int own = wxRichTextEnhancedFormattingDialogFactory::GetPageIdCount();
        const int extra[] = {DrawingPageId, ObjectPropertiesPageId, NotesPageId};
        if (i >= own && i < own + 3)
            return extra[i - own];
        return wxRichTextEnhancedFormattingDialogFactory::GetPageId(i);
    }
    // This number and the length of extra in GetPageId have to change together, otherwise a page
    // is never asked for or an index falls through to the base class.
    int GetPageIdCount() const override
    {
        return wxRichTextEnhancedFormattingDialogFactory::GetPageIdCount() + 3;
    }
};

// What the stand-in writer does in the Drawing Properties dialog.
struct Answer
{
    int button = wxID_OK;
    // Typed into the SVG editor when set.
    wxString svg;
    // A separate flag is needed because an empty text is a real answer: typing nothing over the
    // old source differs from leaving the editor alone.
    bool typeSVG = false;
    wxString notes;
    bool typeNotes = false;
    wxString name;
    // What the dialog showed.
    wxString title;
    bool drawingPage = false;
    bool notesPage = false;
    bool pageReadOnly = false;
    bool advancedReadOnly = false;
    wxString shownNotes;
};
// The test and the dialog runner meet here: the test sets what to type and which button to press,
// and AnswerDialog fills in what was shown. SetUp resets it, so nothing carries over between
// tests.
Answer g_answer;

// Takes the place of showing the dialog and returns the id of the button. A page that the dialog
// lacks gives a null pointer and is skipped, so the test sees its absence in the flags and nothing
// crashes.
int AnswerDialog(wxRichTextFormattingDialog& dialog)
{
    g_answer.title = dialog.GetTitle();
    // No modal loop runs here, so the data has to be moved into the controls by hand. Without this
    // the pages would show nothing of the drawing.
    dialog.TransferDataToWindow();
    auto* page = FindFormattingDialogPage<wxRichTextDrawingPropertiesPage>(dialog);
    auto* notes = FindFormattingDialogPage<wxRichTextNotesPage>(dialog);
    auto* advanced = FindFormattingDialogPage<wxRichTextObjectPropertiesPage>(dialog);
    g_answer.drawingPage = page != nullptr;
    g_answer.notesPage = notes != nullptr;
    g_answer.pageReadOnly = page && page->m_readOnly;
    g_answer.advancedReadOnly = advanced && advanced->IsReadOnly();
    // Read before any typing below, so that it holds what the dialog offered and not what the test
    // enters.
    if (notes)
        g_answer.shownNotes = notes->GetNotesCtrl()->GetValue();
    if (page && g_answer.typeSVG)
        page->GetSourceEditor(true)->SetText(g_answer.svg);
    if (page && !g_answer.name.empty())
        wxDynamicCast(page->FindWindow(wxRichTextDrawingPropertiesPage::ID_NAME), wxTextCtrl)
            ->SetValue(g_answer.name);
    if (notes && g_answer.typeNotes)
        notes->GetNotesCtrl()->SetValue(g_answer.notes);
    // Only OK moves the typed values back into the dialog's data. On Cancel they stay in the
    // controls and are lost, which the tests for cancelling rely on.
    if (g_answer.button == wxID_OK)
        dialog.TransferDataFromWindow();
    return g_answer.button;
}

class DrawingDialogTest : public RichTextControlTest
{
protected:
    void SetUp() override
    {
        RichTextControlTest::SetUp();
        g_answer = Answer();
        // The registry gets the template, and the fixture keeps a pointer to call it directly. The
        // index is built after the template has been added, so that it can include it.
        registry.Add(drawing = new wxRichTextDrawingObjectTemplate);
        registry.BuildIndex();
        previous = wxRichTextSpecialObjectTemplates::GetCurrent();
        wxRichTextSpecialObjectTemplates::SetCurrent(&registry);
        // From here on, editing or inserting a drawing calls AnswerDialog, so no window waits for
        // a person.
        wxRichTextDrawingObjectTemplate::SetDialogRunner(AnswerDialog);
        control->WriteText("Look here.");
        // The caret is placed after "Look", so a new drawing takes position 4 and " here." moves
        // on by one.
        control->SetInsertionPoint(4);
        control->GetCommandProcessor()->ClearCommands();
    }
    void TearDown() override
    {
        // The runner and the current registry are global, while this registry is a member that
        // goes away with the fixture. Both are put back first, so that nothing later reaches it.
        wxRichTextDrawingObjectTemplate::SetDialogRunner(nullptr);
        wxRichTextSpecialObjectTemplates::SetCurrent(previous);
        RichTextControlTest::TearDown();
    }

    // The cast gives null when position 4 holds ordinary text, so the same call also tells whether
    // a drawing is there.
    wxRichTextImageField* Drawing(long position = 4) const
    {
        return wxDynamicCast(control->GetBuffer().GetLeafObjectAtPosition(position), wxRichTextImageField);
    }
    // Opens the properties of the drawing at position 4, which must exist because its range is
    // read without a check. The result is what EditProperties returns, true for OK even when
    // nothing changed.
    bool Edit()
    {
        wxRichTextSpecialObject special(&registry, Drawing());
        return drawing->EditProperties(control, special, Drawing()->GetRange(), Drawing());
    }
    // A drawing with that SVG inserted and the undo history cleared.
    void InsertWithSVG(const wxString& svg, const wxString& notes = wxString())
    {
        // The drawing goes in through the same dialog path as a real one. Afterwards the history
        // is emptied and the answer reset, so that the calling test sees only its own steps and
        // types nothing by accident.
        g_answer.typeSVG = true;
        g_answer.svg = svg;
        g_answer.typeNotes = !notes.empty();
        g_answer.notes = notes;
        ASSERT_TRUE(drawing->InsertDrawing(control));
        ASSERT_NE(nullptr, Drawing());
        control->GetCommandProcessor()->ClearCommands();
        g_answer = Answer();
    }

    // As members these two exist before SetUp runs and last until after TearDown, so they are
    // there for every dialog a test opens.
    quobe::test::SmallPropertyRegistry properties;
    quobe::test::FactoryScope<DrawingPagesFactory> pages;
    wxRichTextSpecialObjectTemplates registry;
    wxRichTextSpecialObjectTemplates* previous = nullptr;
    wxRichTextDrawingObjectTemplate* drawing = nullptr;
};

TEST_F(DrawingDialogTest, ANewDrawingGoesAfterTheCaretAsOneUndoableStep)
{
    g_answer.typeSVG = true;
    g_answer.svg = kSVG;
    g_answer.typeNotes = true;
    g_answer.notes = "Redraw for print.";
    ASSERT_TRUE(drawing->InsertDrawing(control));
    EXPECT_EQ("Drawing Properties", g_answer.title);
    EXPECT_TRUE(g_answer.drawingPage);
    EXPECT_TRUE(g_answer.notesPage);

    wxRichTextImageField* field = Drawing();
    ASSERT_NE(nullptr, field);
    EXPECT_EQ("drawing-object", field->GetProperties().GetPropertyString("object-name"));
    EXPECT_EQ("drawing-object", field->GetProperties().GetPropertyString("FieldType"));
    EXPECT_EQ(kSVG, field->GetData("svg"));
    EXPECT_EQ("Redraw for print.", field->GetProperties().GetPropertyString("Notes"));
    EXPECT_FALSE(field->GetProperties().GetPropertyString("SVGTime").empty());
    // The drawing takes exactly one position: the text before it is still 0 to 4, and the rest now
    // starts at 5.
    EXPECT_EQ("Look", control->GetRange(0, 4));
    EXPECT_EQ(" here.", control->GetRange(5, 11));

    ASSERT_TRUE(control->CanUndo());
    // One Undo must restore the whole text and leave nothing more to undo. That proves that the
    // field, its data and its notes went in as a single step.
    control->Undo();
    EXPECT_EQ("Look here.", control->GetValue());
    EXPECT_FALSE(control->CanUndo());
    control->Redo();
    ASSERT_NE(nullptr, Drawing());
    EXPECT_EQ(kSVG, Drawing()->GetData("svg"));
}

// The SVG is typed before Cancel is pressed, so the test shows that typed text is thrown away and
// not merely that an untouched dialog does nothing.
TEST_F(DrawingDialogTest, CancellingANewDrawingChangesNothing)
{
    g_answer.button = wxID_CANCEL;
    g_answer.typeSVG = true;
    g_answer.svg = kSVG;
    EXPECT_FALSE(drawing->InsertDrawing(control));
    EXPECT_EQ("Look here.", control->GetValue());
    EXPECT_FALSE(control->CanUndo());
}

TEST_F(DrawingDialogTest, ANewDrawingWithoutNotesHasNoNotesProperty)
{
    InsertWithSVG(kSVG);
    // Find looks for the property itself. Reading its text would give an empty string for a
    // missing property and for an empty one alike.
    EXPECT_EQ(wxNOT_FOUND, Drawing()->GetProperties().Find("Notes"));
}

TEST_F(DrawingDialogTest, EditsAreOneStepAndOnlyRealChangesMakeOne)
{
    InsertWithSVG(kSVG, "First note");
    // In each case the texts count only if their flag is set. The step column says whether the
    // edit must leave an undo entry; the trailing blank shows that notes are compared as typed,
    // without trimming.
    const struct
    {
        const char* what;
        bool typeNotes;
        const char* notes;
        bool typeSVG;
        const char* svg;
        int button;
        bool step;
    } cases[] = {
        {"nothing changed", false, "", false, "", wxID_OK, false},
        {"cancelled", true, "Other", true, "<svg/>", wxID_CANCEL, false},
        {"notes only", true, "Second note", false, "", wxID_OK, true},
        {"trailing blank in the notes", true, "First note ", false, "", wxID_OK, true},
        {"source only", false, "", true, "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", wxID_OK, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        g_answer = Answer();
        g_answer.typeNotes = each.typeNotes;
        g_answer.notes = each.notes;
        g_answer.typeSVG = each.typeSVG;
        g_answer.svg = each.svg;
        g_answer.button = each.button;
        // A round that makes a step undoes it again, so each one starts from the same drawing with
        // "First note" and kSVG.
        const wxString notesBefore = Drawing()->GetProperties().GetPropertyString("Notes");
        const wxString svgBefore = Drawing()->GetData("svg");
        // The return value follows the button and not the change: OK with nothing altered still
        // gives true but makes no undo step.
        EXPECT_EQ(each.button == wxID_OK, Edit());
        EXPECT_EQ(notesBefore, g_answer.shownNotes);
        EXPECT_EQ(each.step, control->CanUndo());
        if (!each.step) {
            EXPECT_EQ(notesBefore, Drawing()->GetProperties().GetPropertyString("Notes"));
            continue;
        }
        // The label shown in the Undo menu contains the name of the command, so this checks what
        // the writer reads there.
        EXPECT_NE(wxNOT_FOUND, control->GetCommandProcessor()->GetUndoMenuLabel().Find(
                                   "Change Drawing Object Properties"));
        control->Undo();
        EXPECT_EQ(notesBefore, Drawing()->GetProperties().GetPropertyString("Notes"));
        EXPECT_EQ(svgBefore, Drawing()->GetData("svg"));
        EXPECT_FALSE(control->CanUndo());
        // The undone command could still be redone. Clearing the history removes it, so the next
        // round starts without it.
        control->GetCommandProcessor()->ClearCommands();
    }
}

TEST_F(DrawingDialogTest, ClearingTheNotesRemovesTheProperty)
{
    InsertWithSVG(kSVG, "A note");
    g_answer.typeNotes = true;
    g_answer.notes = "";
    EXPECT_TRUE(Edit());
    // Empty notes remove the property altogether, so a drawing whose notes were cleared looks the
    // same as one that never had any.
    EXPECT_EQ(wxNOT_FOUND, Drawing()->GetProperties().Find("Notes"));
    EXPECT_EQ(kSVG, Drawing()->GetData("svg"));
}

TEST_F(DrawingDialogTest, AReadOnlyControlShowsTheDrawingReadOnlyAndChangesNothing)
{
    InsertWithSVG(kSVG);
    control->SetEditable(false);
    // The name is typed even though the page is read-only. The test thus shows that the result is
    // not taken over, and does not depend on the control refusing the input.
    g_answer.name = "renamed";
    EXPECT_TRUE(Edit());
    EXPECT_TRUE(g_answer.pageReadOnly);
    EXPECT_TRUE(g_answer.advancedReadOnly);
    EXPECT_FALSE(control->CanUndo());
    EXPECT_EQ("", Drawing()->GetProperties().GetPropertyString("Name"));
    EXPECT_FALSE(drawing->InsertDrawing(control));
}

TEST_F(DrawingDialogTest, AnInsertedDrawingSurvivesTheXMLFileRoundTrip)
{
    InsertWithSVG(kSVG, "Kept");
    wxRichTextXMLHandler handler;
    wxStringOutputStream out;
    ASSERT_TRUE(handler.SaveFile(&control->GetBuffer(), out));
    wxRichTextBuffer reread;
    // The file goes through a string and into a separate buffer, so what is found there can only
    // have come from the XML. The text before the drawing is unchanged, so it is again at position
    // 4.
    wxStringInputStream in(out.GetString());
    ASSERT_TRUE(handler.LoadFile(&reread, in));
    auto* field = wxDynamicCast(reread.GetLeafObjectAtPosition(4), wxRichTextImageField);
    ASSERT_NE(nullptr, field);
    EXPECT_EQ(kSVG, field->GetData("svg"));
    EXPECT_EQ("Kept", field->GetProperties().GetPropertyString("Notes"));
    EXPECT_EQ("drawing-object", field->GetProperties().GetPropertyString("FieldType"));
}

// The page on its own, on a frame, with messages caught.
class CaughtMessagesPage : public wxRichTextDrawingPropertiesPage
{
public:
    using wxRichTextDrawingPropertiesPage::wxRichTextDrawingPropertiesPage;
    // Messages are collected and no box is shown, because a modal box would stop the test until
    // someone closed it.
    void ShowMessage(const wxString& message, const wxString&, int) override { messages.Add(message); }
    wxArrayString messages;
};

class DrawingPageTest : public RichTextControlTest
{
protected:
    void SetUp() override
    {
        RichTextControlTest::SetUp();
        // The page is a child of the fixture's frame and is destroyed along with it, so the
        // fixture does not delete it.
        page = new CaughtMessagesPage(frame);
    }
    wxString Path(const wxString& name) const { return wxFileName(folder, name).GetFullPath(); }
    static wxString Read(const wxString& path)
    {
        // Binary mode keeps line ends as they are in the file, so the comparisons see exactly what
        // was written.
        wxString text;
        wxFFile file(path, "rb");
        file.ReadAll(&text, wxConvUTF8);
        return text;
    }
    static void Write(const wxString& path, const std::string& bytes)
    {
        wxFFile file(path, "wb");
        file.Write(bytes.data(), bytes.size());
    }
    // Makes a one-coloured picture and encodes it in the given type, so a test has real image data
    // without a file. The 80 is the quality and matters for JPEG only.
    static wxRichTextImageBlock Picture(int width, int height, wxBitmapType type)
    {
        wxImage picture(width, height);
        picture.SetRGB(wxRect(0, 0, width, height), 20, 120, 20);
        wxRichTextImageBlock block;
        block.MakeImageBlock(picture, type, 80);
        return block;
    }

    CaughtMessagesPage* page = nullptr;
    // The folder must be declared before its path, because members are initialised in the order of
    // declaration and folder reads temp.
    quobe::test::TempDir temp;
    const wxString folder = temp.Path();
};

TEST_F(DrawingPageTest, TheBitmapLineNamesTypeSizeAndBytesAndEmptiesOnClear)
{
    page->m_drawingInfo.m_imageBlock = Picture(20, 10, wxBITMAP_TYPE_PNG);
    page->TransferDataToWindow();
    // The number of bytes depends on the encoder, so it is read from the block and not written
    // into the test.
    const long bytes = long(page->m_drawingInfo.m_imageBlock.GetDataSize());
    EXPECT_EQ(wxString::Format("PNG 20 x 10 (%ld bytes)", bytes), page->GetBitmapLabel()->GetLabel());
    page->ClearBitmap();
    EXPECT_EQ("", page->GetBitmapLabel()->GetLabel());
    EXPECT_EQ(wxSize(-1, -1), page->m_bitmapSize);
    // Clearing the bitmap also switches off showing the image, but this is seen in the drawing's
    // data only after it has been moved back from the window.
    page->TransferDataFromWindow();
    EXPECT_FALSE(page->m_drawingInfo.m_showImage);
}

TEST_F(DrawingPageTest, TheSourceTimeChangesOnlyWithTheSource)
{
    page->m_drawingInfo.m_svg = kSVG;
    // An old, fixed time makes a change visible whatever the clock says. The first transfer has an
    // unchanged source and must keep it, while the single added blank counts as a change and must
    // replace it.
    page->m_drawingInfo.m_svgTime = "2001-01-01 00:00:00";
    page->TransferDataToWindow();
    ASSERT_TRUE(page->TransferDataFromWindow());
    EXPECT_EQ("2001-01-01 00:00:00", page->m_drawingInfo.m_svgTime);
    page->GetSourceEditor(true)->SetText(wxString(kSVG) + " ");
    ASSERT_TRUE(page->TransferDataFromWindow());
    EXPECT_NE("2001-01-01 00:00:00", page->m_drawingInfo.m_svgTime);
    EXPECT_EQ(wxString(kSVG) + " ", page->m_drawingInfo.m_svg);
}

TEST_F(DrawingPageTest, AResourceChoiceStoresTheNameAndNoText)
{
    // The names have to be there before the data goes to the window, since the choice is filled
    // from them. Index 0 selected below is then "figures/one.svg".
    page->m_resourceNames.Add("figures/one.svg");
    page->m_resourceNames.Add("figures/two.svg");
    page->m_drawingInfo.m_svgResource = "figures/two.svg";
    page->m_drawingInfo.m_mathML = "<math/>";
    page->TransferDataToWindow();
    EXPECT_TRUE(page->GetUseResourceCtrl(true)->GetValue());
    EXPECT_FALSE(page->GetUseResourceCtrl(false)->GetValue());
    page->GetResourceCtrl(true)->SetSelection(0);
    ASSERT_TRUE(page->TransferDataFromWindow());
    EXPECT_EQ("figures/one.svg", page->m_drawingInfo.m_svgResource);
    // A drawing refers to a resource or carries its own text, not both, so the text is empty after
    // the choice. The MathML side had its own text and must stay as it was.
    EXPECT_EQ("", page->m_drawingInfo.m_svg);
    EXPECT_FALSE(page->m_drawingInfo.m_svgTime.empty());
    EXPECT_EQ("<math/>", page->m_drawingInfo.m_mathML);
    EXPECT_EQ("", page->m_drawingInfo.m_mathMLResource);
}

TEST_F(DrawingPageTest, BoxStylesListNoneThenTheSheetsAndAddAMissingName)
{
    wxRichTextStyleSheet sheet;
    for (const char* name : {"Frame", "Shadow"}) {
        // The sheet takes over the style and deletes it when it goes out of scope at the end of
        // the test.
        auto* style = new wxRichTextBoxStyleDefinition(name);
        sheet.AddBoxStyle(style);
    }
    const struct
    {
        const char* name;
        int selection;
        unsigned int count;
    } cases[] = {{"", 0, 3}, {"shadow", 2, 3}, {"Gone", 3, 4}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The list is built anew at each call. "(none)" is 0, "Frame" 1 and "Shadow" 2, so
        // "shadow" finds 2 despite its small letter, and the unknown "Gone" is added as 3 and
        // raises the count to 4.
        page->UpdateBoxStyles(&sheet, each.name);
        EXPECT_EQ(each.count, page->GetBoxStyleCtrl()->GetCount());
        EXPECT_EQ(each.selection, page->GetBoxStyleCtrl()->GetSelection());
        EXPECT_EQ("(none)", page->GetBoxStyleCtrl()->GetString(0));
    }
}

TEST_F(DrawingPageTest, ExportedSourceGetsAnXMLDeclarationOnce)
{
    page->TransferDataToWindow();
    const struct
    {
        const char* text;
        const char* written;
    } cases[] = {{"<svg/>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg/>"},
                 {"<?xml version=\"1.0\"?>\n<svg/>", "<?xml version=\"1.0\"?>\n<svg/>"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        page->GetSourceEditor(true)->SetText(each.text);
        // Both rounds write to the same path, so the second also shows that an existing file is
        // replaced and not added to.
        ASSERT_TRUE(page->ExportSourceFile(true, Path("out.svg")));
        EXPECT_EQ(each.written, Read(Path("out.svg")));
    }
}

TEST_F(DrawingPageTest, ImportedSourceComesInAndBadFilesAreRefusedWithOneMessage)
{
    page->TransferDataToWindow();
    Write(Path("good.svg"), kSVG);
    ASSERT_TRUE(page->ImportSourceFile(true, Path("good.svg")));
    // The file is read line by line and each line gets a line end, so the text comes back with one
    // that the file did not have.
    EXPECT_EQ(wxString(kSVG) + "\n", page->GetSourceEditor(true)->GetAllText());
    // The time is set by the import itself; no transfer from the window has taken place yet.
    EXPECT_FALSE(page->m_drawingInfo.m_svgTime.empty());
    EXPECT_TRUE(page->messages.IsEmpty());

    const struct
    {
        const char* file;
        std::string bytes;
        const char* message;
    } cases[] = {{"empty.svg", "", "This may not be a file of the correct type."},
                 {"bad.svg", "<svg>\xff\xfe</svg>", "This may not be a file of the correct type."},
                 {"chart.WMF", "meta", "Sorry, chart.WMF is a metafile"}};
    // The three files fail for different reasons: the first is empty, the second holds bytes that
    // are not valid UTF-8, and the third is refused for its extension, which is recognised in
    // capitals too. Each must give exactly one message.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.file);
        page->messages.Clear();
        Write(Path(each.file), each.bytes);
        EXPECT_FALSE(page->ImportSourceFile(false, Path(each.file)));
        ASSERT_EQ(1u, page->messages.GetCount());
        EXPECT_TRUE(page->messages[0].StartsWith(each.message)) << page->messages[0];
    }
}

TEST_F(DrawingPageTest, BitmapsComeInAndGoOutByteForByteOrConverted)
{
    const wxRichTextImageBlock png = Picture(6, 4, wxBITMAP_TYPE_PNG);
    // Write is not a const method of the image block, hence the cast.
    ASSERT_TRUE(const_cast<wxRichTextImageBlock&>(png).Write(Path("in.png")));
    ASSERT_TRUE(page->ImportBitmapFile(Path("in.png"))) << wxJoin(page->messages, '\n');
    // The same size and type show that the file's own bytes were kept and not decoded and encoded
    // again.
    EXPECT_EQ(png.GetDataSize(), page->m_drawingInfo.m_imageBlock.GetDataSize());
    EXPECT_EQ(wxBITMAP_TYPE_PNG, page->m_drawingInfo.m_imageBlock.GetImageType());
    EXPECT_EQ(wxSize(6, 4), page->m_bitmapSize);

    // Without an extension the chosen filter's is added; the same type is copied unchanged.
    ASSERT_TRUE(page->ExportBitmapFile(Path("copy"), 1));
    EXPECT_EQ(Read(Path("in.png")), Read(Path("copy.png")));
    // An extension in the given name wins over the filter: filter 1 added ".png" to "copy" above,
    // but here the result must be a real JPEG, which the loading below confirms.
    ASSERT_TRUE(page->ExportBitmapFile(Path("other.jpg"), 1));
    wxImage jpeg(Path("other.jpg"), wxBITMAP_TYPE_JPEG);
    EXPECT_TRUE(jpeg.IsOk());
    EXPECT_TRUE(page->messages.IsEmpty());
    // The failed conversion must tell the writer once and leave no half-written file behind.
    EXPECT_FALSE(page->ExportBitmapFile(Path("other.gif"), 2));
    ASSERT_EQ(1u, page->messages.GetCount());
    EXPECT_EQ("Sorry, could not convert the image to GIF.", page->messages[0]);
    EXPECT_FALSE(wxFileExists(Path("other.gif")));
}

TEST_F(DrawingPageTest, APictureWhoseHeaderStatesTooManyPixelsIsRefused)
{
    // A PNG header claiming 40000 x 40000 pixels, with nothing behind it.
    const unsigned char header[] = {0x89, 'P',  'N',  'G',  0x0D, 0x0A, 0x1A, 0x0A, 0,    0,
                                    0,    0x0D, 'I',  'H',  'D',  'R',  0,    0,    0x9C, 0x40,
                                    0,    0,    0x9C, 0x40, 8,    2,    0,    0,    0};
    // Both sizes are stored as 00 00 9C 40, which is 39,936 + 64 = 40,000, so the header claims
    // 1,600,000,000 pixels in 29 bytes. The length is passed explicitly because the data contains
    // zero bytes.
    Write(Path("huge.png"), std::string(reinterpret_cast<const char*>(header), sizeof header));
    EXPECT_FALSE(page->ImportBitmapFile(Path("huge.png")));
    ASSERT_EQ(1u, page->messages.GetCount());
    EXPECT_TRUE(page->messages[0].StartsWith("Sorry,")) << page->messages[0];
    EXPECT_FALSE(page->m_drawingInfo.m_imageBlock.IsOk());
}

// The converter the application installs; here the toolkit's renderer, or a converter that fails
// or makes nothing.
class TestConverter : public wxRichTextEditorCustomFunctionality
{
public:
    enum Behaviour { Render, Fail, MakeNothing };
    // The object installs itself as the program's custom functionality and removes itself in the
    // destructor. Only one can be in force at a time, so a test keeps two of them from overlapping
    // by using separate scopes.
    explicit TestConverter(Behaviour behaviour) : m_behaviour(behaviour) { SetCustomFunctionality(this); }
    ~TestConverter() override { SetCustomFunctionality(nullptr); }
    bool CanConvertSVGToBitmap() const override { return true; }
    bool ConvertSVGToBitmap(const wxString& svgFile, const wxString& bitmapFile, const wxSize& size, wxWindow*,
                            wxString& error) override
    {
        // The path is noted before the behaviour is looked at, so a test can tell a failed
        // conversion from one that was never asked for.
        svgFiles.Add(svgFile);
        if (m_behaviour == Fail)
            return false;
        // Claims success without writing a file, so the page must look at the result and not rely
        // on the return value alone.
        if (m_behaviour == MakeNothing)
            return true;
        return RenderSVGToPNG(svgFile, bitmapFile, size, error);
    }
    wxArrayString svgFiles;

private:
    Behaviour m_behaviour;
};

TEST_F(DrawingPageTest, MakePNGPutsTheConvertedSVGInTheBitmapAndLeavesNoFilesBehind)
{
    page->m_drawingInfo.m_svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
                                "<rect width=\"40\" height=\"30\" fill=\"teal\"/></svg>";
    // A name that would climb out of the temporary folder names only a file in it.
    page->m_drawingInfo.m_name = "../../figure.one";
    page->TransferDataToWindow();
    {
        // The inner scope removes the converter as soon as the bitmap is made; the checks that
        // follow need only the page.
        TestConverter converter(TestConverter::Render);
        ASSERT_TRUE(page->MakePNG());
        ASSERT_EQ(1u, converter.svgFiles.GetCount());
        // From "../../figure.one" only "figure" is left: the folders and the extension are dropped
        // before ".svg" is added.
        EXPECT_EQ(wxFileName::GetTempDir() + wxFILE_SEP_PATH + "figure.svg", converter.svgFiles[0]);
    }
    EXPECT_EQ(wxBITMAP_TYPE_PNG, page->m_drawingInfo.m_imageBlock.GetImageType());
    EXPECT_EQ(wxSize(40, 30), page->m_bitmapSize);
    EXPECT_FALSE(page->m_drawingInfo.m_bitmapTime.empty());
    EXPECT_EQ(1, page->GetNotebook()->GetSelection()) << "the Bitmap tab shows the result";
    EXPECT_FALSE(wxFileExists(wxFileName::GetTempDir() + "/figure.svg"));
    EXPECT_FALSE(wxFileExists(wxFileName::GetTempDir() + "/figure.png"));
}

TEST_F(DrawingPageTest, MakePNGWithoutAConverterOrAPictureChangesNothing)
{
    page->m_drawingInfo.m_svg = kSVG;
    // The old bitmap is a JPEG, so a PNG put in its place by a failed attempt would show in the
    // type.
    page->m_drawingInfo.m_imageBlock = Picture(20, 10, wxBITMAP_TYPE_JPEG);
    page->TransferDataToWindow();
    EXPECT_FALSE(page->MakePNG()) << "no converter installed";
    for (auto behaviour : {TestConverter::Fail, TestConverter::MakeNothing}) {
        TestConverter converter(behaviour);
        // Keeps log messages about the failed conversion from appearing during the test; it ends
        // with each round.
        wxLogNull quiet;
        EXPECT_FALSE(page->MakePNG());
        EXPECT_EQ(wxBITMAP_TYPE_JPEG, page->m_drawingInfo.m_imageBlock.GetImageType());
    }
    // Without a source there is nothing to convert.
    TestConverter converter(TestConverter::Render);
    // This time a working converter is installed, so the empty source is the one thing that can
    // stop the page. The empty list of files shows that the converter was not even called.
    page->GetSourceEditor(true)->SetText(wxString());
    EXPECT_FALSE(page->MakePNG());
    EXPECT_TRUE(converter.svgFiles.IsEmpty());
}

// The preview page: the SVG where its mode puts it, never with a declaration inside the page, the
// MathML with the MathJax script when one is set, and names and text quoted for the page.
TEST(DrawingPreviewPage, PlacesTheSourceAsItsModeSays)
{
    const wxString svg = "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    const struct {
        const char* kind;
        // In the cases below, modes 0 and 1 put the SVG into the page itself, while 2, 3 and 4
        // refer to the file with an img, object or embed element. The MathML is placed directly
        // whatever the mode is.
        int mode;
        const char* script;
        const char* shows;
        const char* hidden;
    } cases[] = {
        {"svg", 0, "", "<body>\n<svg xmlns=", "<?xml version=\"1.0\"?>"},
        {"svg", 1, "", "<body>\n<svg xmlns=", "<img"},
        {"svg", 2, "", "<img src=\"a&amp;b.svg\" alt=\"A &quot;box&quot;\" />", "<svg"},
        {"svg", 3, "", "<object data=\"a&amp;b.svg\" type=\"image/svg+xml\"></object>", "<svg"},
        {"svg", 4, "", "<embed src=\"a&amp;b.svg\" type=\"image/svg+xml\" />", "<svg"},
        {"mathml", 2, "https://cdn.example/mj.js", "<script type=\"text/javascript\" src=\"https://cdn.example/mj.js\">",
         "<svg"},
        {"mathml", 0, "", "<body>\n<math><mi>x</mi></math>", "<script"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.mode));
        wxRichTextDrawingInfo drawing;
        drawing.m_svg = svg;
        drawing.m_mathML = "<math><mi>x</mi></math>";
        drawing.m_alt = "A \"box\"";
        drawing.m_svgMode = c.mode;
        // The file name holds an ampersand and the alternative text holds quotes. They must arrive
        // as &amp; and &quot;, or the page would no longer be well-formed.
        const wxString page = drawing.MakePreviewPage(c.kind, "a&b.svg", c.script);
        EXPECT_TRUE(page.StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << page;
        EXPECT_TRUE(page.Contains(c.shows)) << page;
        // The page's own declaration is 38 characters long, so searching from 40 skips it and
        // finds only what comes after, such as a declaration left in front of the SVG.
        EXPECT_FALSE(page.Mid(40).Contains(c.hidden)) << page;
    }
    wxRichTextDrawingInfo empty;
    EXPECT_EQ("", empty.MakePreviewPage("svg", "x.svg", ""));
    EXPECT_FALSE(empty.PreviewInBrowser("mathml", nullptr)) << "nothing to show";
}

// The outside editor as the application gives it: here it rewrites the file (or answers Cancel,
// having removed it), and keeps what it was asked.
struct FakeOutsideEditor
{
    explicit FakeOutsideEditor(std::function<bool(const wxString&)> edit)
    {
        // The functions hold a pointer to this object, and Install below is given the address of
        // its member, so it has to stay where it was made. The edit function is copied into the
        // lambda and needs no owner.
        services.editFile = [this, edit](const wxString& path, const wxString& fileType, wxWindow*) {
            // The file type and the bare file name are joined by a colon, so a test can check the
            // beginning for the type and take the file name with AfterFirst.
            edited.Add(fileType + ":" + wxFileName(path).GetFullName());
            return edit(path);
        };
        services.configureEditors = [this](const wxString& fileType, wxWindow*) {
            configured.Add(fileType);
            return true;
        };
        wxRichTextDrawingEditingServices::Install(&services);
    }
    // Takes the services out of use before the member they live in is destroyed.
    ~FakeOutsideEditor() { wxRichTextDrawingEditingServices::Install(nullptr); }
    wxRichTextDrawingEditingServices services;
    wxArrayString edited;
    wxArrayString configured;
};

TEST_F(DrawingPageTest, AnOutsideEditorsSourceComesBackAndItsFileGoes)
{
    page->m_drawingInfo.m_svg = kSVG;
    page->m_drawingInfo.m_mathML = "<math><mi>x</mi></math>";
    page->TransferDataToWindow();
    wxString seen;
    const wxString edited = "<svg xmlns=\"http://www.w3.org/2000/svg\"><circle r=\"2\"/></svg>";
    FakeOutsideEditor editor([&](const wxString& path) {
        seen = Read(path);
        Write(path, edited.ToStdString());
        return true;
    });
    ASSERT_TRUE(page->EditSourceExternally(true));
    EXPECT_EQ(wxString(kSVG), seen) << "the editor gets the source as it stands";
    // Read back as an imported file is, line by line.
    EXPECT_EQ(edited, wxString(page->GetSourceEditor(true)->GetAllText()).Trim());
    ASSERT_EQ(1u, editor.edited.GetCount());
    EXPECT_TRUE(editor.edited[0].StartsWith("SVG files:image")) << editor.edited[0];
    // The temporary file is named in the editor's record, and the page must have removed it once
    // its text was read.
    EXPECT_FALSE(wxFileExists(wxFileName::GetTempDir() + "/" + editor.edited[0].AfterFirst(':')));
    ASSERT_TRUE(page->EditSourceExternally(false));
    EXPECT_TRUE(editor.edited[1].StartsWith("MathML files:mathml")) << editor.edited[1];
    EXPECT_TRUE(editor.edited[1].EndsWith(".mml")) << editor.edited[1];

    EXPECT_TRUE(page->ConfigureEditors("SVG files"));
    ASSERT_EQ(1u, editor.configured.GetCount());
    EXPECT_EQ("SVG files", editor.configured[0]);
}

TEST_F(DrawingPageTest, AnOutsideEditorThatIsCancelledChangesNothing)
{
    page->m_drawingInfo.m_svg = kSVG;
    page->m_drawingInfo.m_imageBlock = Picture(20, 10, wxBITMAP_TYPE_PNG);
    page->TransferDataToWindow();
    const size_t bytes = page->m_drawingInfo.m_imageBlock.GetDataSize();
    // Deleting the file and returning false is the hardest form of Cancel: the page must not try
    // to read the file, must not take its absence for an empty source, and must not show a
    // message.
    FakeOutsideEditor editor([](const wxString& path) {
        wxRemoveFile(path);
        return false;
    });
    EXPECT_FALSE(page->EditSourceExternally(true));
    EXPECT_EQ(wxString(kSVG), page->GetSourceEditor(true)->GetAllText());
    EXPECT_FALSE(page->EditBitmapExternally());
    EXPECT_EQ(bytes, page->m_drawingInfo.m_imageBlock.GetDataSize());
    EXPECT_TRUE(page->messages.IsEmpty());
}

TEST_F(DrawingPageTest, AnOutsideEditorsBitmapComesBackInItsOwnType)
{
    page->m_drawingInfo.m_imageBlock = Picture(20, 10, wxBITMAP_TYPE_PNG);
    page->TransferDataToWindow();
    FakeOutsideEditor editor([](const wxString& path) {
        // The new picture has another size than the old 20 x 10, so the size check below shows
        // that the page read the file again.
        wxImage larger(30, 12);
        return larger.SaveFile(path, wxBITMAP_TYPE_PNG);
    });
    ASSERT_TRUE(page->EditBitmapExternally());
    EXPECT_TRUE(editor.edited[0].StartsWith("Image files:image")) << editor.edited[0];
    EXPECT_TRUE(editor.edited[0].EndsWith(".png")) << editor.edited[0];
    EXPECT_EQ(wxBITMAP_TYPE_PNG, page->m_drawingInfo.m_imageBlock.GetImageType());
    EXPECT_EQ(wxSize(30, 12), page->m_bitmapSize);
    EXPECT_FALSE(page->m_drawingInfo.m_bitmapTime.empty());
    EXPECT_FALSE(wxFileExists(wxFileName::GetTempDir() + "/" + editor.edited[0].AfterFirst(':')));
}

} // namespace

namespace {

// Sets the resample dialog's sides and format when it shows, then presses a button.
quobe::test::ModalDriver::Step ResampleTo(int width, int height, const char* format, int button)
{
    // The values are captured by copy because the step runs later, while the dialog is open. It
    // returns false as long as there is no such dialog and true once the button has been pressed.
    return [=] {
        auto* dialog = quobe::test::FindModalDialog<wxRichTextResampleImageDialog>();
        if (!dialog)
            return false;
        wxStaticCast(dialog->FindWindow(wxRichTextResampleImageDialog::ID_WIDTH), wxSpinCtrl)->SetValue(width);
        wxStaticCast(dialog->FindWindow(wxRichTextResampleImageDialog::ID_HEIGHT), wxSpinCtrl)->SetValue(height);
        // A null format leaves the dialog's own choice as it is, which the case without any change
        // needs.
        if (format)
            wxStaticCast(dialog->FindWindow(wxRichTextResampleImageDialog::ID_FORMAT), wxChoice)
                ->SetStringSelection(format);
        // The click is made as an event and handled at once by the button's handler, so it needs
        // no mouse and no particular window position.
        wxCommandEvent click(wxEVT_BUTTON, button);
        click.SetEventObject(dialog->FindWindow(button));
        dialog->FindWindow(button)->GetEventHandler()->ProcessEvent(click);
        return true;
    };
}

} // namespace

TEST_F(DrawingPageTest, ResamplingReencodesTheBitmapAtTheChosenSizeAndFormat)
{
    page->m_drawingInfo.m_imageBlock = Picture(80, 40, wxBITMAP_TYPE_PNG);
    page->m_drawingInfo.m_bitmapTime = "stamp before";
    page->TransferDataToWindow();
    {
        // The driver has to exist before ResampleBitmap is called, because that call returns only
        // after the dialog has been closed.
        quobe::test::ModalDriver driver({ResampleTo(20, 10, "JPEG", wxID_OK)});
        ASSERT_TRUE(page->ResampleBitmap()) << wxJoin(page->messages, '\n');
    }
    EXPECT_EQ(page->m_drawingInfo.m_imageBlock.GetImageType(), wxBITMAP_TYPE_JPEG);
    wxImage image;
    // Decoding the block proves that the stored data really has the new size, and that not just
    // the size shown by the page was changed.
    ASSERT_TRUE(page->m_drawingInfo.m_imageBlock.Load(image));
    EXPECT_EQ(image.GetSize(), wxSize(20, 10));
    EXPECT_EQ(page->m_bitmapSize, wxSize(20, 10));
    EXPECT_NE(page->m_drawingInfo.m_bitmapTime, "stamp before");
    EXPECT_TRUE(page->GetBitmapLabel()->GetLabel().StartsWith("JPG 20 x 10"));
    EXPECT_TRUE(page->messages.IsEmpty());
}

TEST_F(DrawingPageTest, ResampleChangesNothingOnCancelWithoutAChangeOrForAnImpossibleSize)
{
    page->m_drawingInfo.m_imageBlock = Picture(80, 40, wxBITMAP_TYPE_PNG);
    page->TransferDataToWindow();
    const size_t bytes = page->m_drawingInfo.m_imageBlock.GetDataSize();
    // In the second case OK is pressed with the sides the picture already has, so there must be no
    // new encoding and no message. The third would need 810,000,000,000 pixels and must fail with
    // a message, leaving the bitmap as it was.
    const struct
    {
        const char* name;
        int width;
        int height;
        int button;
        const char* message;
    } cases[] = {
        {"cancelled", 20, 10, wxID_CANCEL, nullptr},
        {"nothing changed", 80, 40, wxID_OK, nullptr},
        {"beyond the picture limits", 900000, 900000, wxID_OK, "Sorry, image resampling failed."},
    };
    for (const auto& c : cases) {
        page->messages.Clear();
        {
            quobe::test::ModalDriver driver({ResampleTo(c.width, c.height, nullptr, c.button)});
            EXPECT_FALSE(page->ResampleBitmap()) << c.name;
        }
        EXPECT_EQ(page->m_drawingInfo.m_imageBlock.GetDataSize(), bytes) << c.name;
        EXPECT_EQ(page->m_bitmapSize, wxSize(80, 40)) << c.name;
        if (c.message) {
            ASSERT_EQ(page->messages.GetCount(), 1u) << c.name;
            EXPECT_EQ(page->messages[0], c.message);
        } else {
            EXPECT_TRUE(page->messages.IsEmpty()) << c.name;
        }
    }
    page->ClearBitmap();
    // No driver is set up for this call, so the page has to return without opening the dialog;
    // nothing would close it.
    EXPECT_FALSE(page->ResampleBitmap()) << "no bitmap";
}

namespace {

// A converter in a program whose current project has these drawing options (none: no project).
class ProjectConverter : public TestConverter
{
public:
    // The options are kept as a pointer and not copied, so they have to outlive the converter. In
    // the test below they are locals declared before it.
    explicit ProjectConverter(const wxImageFieldProperties* options) : TestConverter(Render), m_options(options) {}
    bool GetProjectImageProperties(wxImageFieldProperties& properties) const override
    {
        // Returning false stands for having no project, which differs from a project whose option
        // is off. The page must leave the bitmap alone in both cases.
        if (!m_options)
            return false;
        properties = *m_options;
        return true;
    }

private:
    const wxImageFieldProperties* m_options;
};

} // namespace

TEST_F(DrawingPageTest, AnSVGEditedOutsideRemakesTheBitmapWhenTheProjectAsksForIt)
{
    wxImageFieldProperties off;
    wxImageFieldProperties png;
    png.m_createBitmapsFromSVG = true;
    // Copied from the PNG options, so the setting to create bitmaps is on here as well and only
    // the type differs.
    wxImageFieldProperties jpeg = png;
    jpeg.m_imageType = wxBITMAP_TYPE_JPEG;
    const struct
    {
        const char* name;
        const wxImageFieldProperties* options;
        bool made;
        int type;
    } cases[] = {
        {"no project", nullptr, false, 0},
        {"option off", &off, false, 0},
        {"PNG", &png, true, wxBITMAP_TYPE_PNG},
        {"JPEG", &jpeg, true, wxBITMAP_TYPE_JPEG},
    };
    const wxString edited = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"12\">"
                            "<rect width=\"30\" height=\"12\" fill=\"teal\"/></svg>";
    for (const auto& c : cases) {
        // Each round starts without a bitmap, with showing it switched off and with the old
        // source, so what is found afterwards was done by this round's edit.
        page->ClearBitmap();
        page->m_drawingInfo.m_showImage = false;
        page->m_drawingInfo.m_svg = kSVG;
        page->TransferDataToWindow();
        ProjectConverter converter(c.options);
        FakeOutsideEditor editor([&](const wxString& path) {
            Write(path, edited.ToStdString());
            return true;
        });
        ASSERT_TRUE(page->EditSourceExternally(true)) << c.name;
        // The edit itself succeeds in all four cases; what differs is whether a bitmap with data
        // exists afterwards.
        EXPECT_EQ(page->m_drawingInfo.m_imageBlock.IsOk() && page->m_drawingInfo.m_imageBlock.GetDataSize() > 0,
                  c.made)
            << c.name;
        if (!c.made)
            continue;
        EXPECT_EQ(page->m_drawingInfo.m_imageBlock.GetImageType(), c.type) << c.name;
        // The size 30 x 12 is that of the edited SVG, while kSVG is 4 x 4, so the bitmap must have
        // been made from the new source. Showing the image was off before, so the page has to have
        // switched it on.
        EXPECT_EQ(page->m_bitmapSize, wxSize(30, 12)) << c.name;
        EXPECT_TRUE(page->m_drawingInfo.m_showImage) << c.name;
    }
}
