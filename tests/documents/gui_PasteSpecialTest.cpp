// Paste Special: which formats the clipboard offers, in the list's order with the richest first and
// preselected, and the chosen format's name coming back from the dialog.
#include "documents/qbPasteSpecialDialog.h"

#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/listbox.h>
#include <wx/richtext/richtextbuffer.h>

namespace {

using quobe::test::WaitFor;

// Copies the formats into a vector, so that one comparison checks both the contents and the order.
std::vector<wxString> Names(const qbPasteSpecialFormats& formats)
{
    std::vector<wxString> names;
    for (size_t i = 0; i < formats.GetCount(); ++i)
        names.push_back(formats[i]);
    return names;
}

// SetData hands the object over to the clipboard, so callers pass a new one and must not delete
// it.
void Offer(wxDataObject* data)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(data);
    wxTheClipboard->Close();
}

TEST(PasteSpecialTest, TheListHoldsTheTenFormatsInItsOrder)
{
    const qbPasteSpecialFormats formats;
    EXPECT_EQ((std::vector<wxString>{"Formatted text", "Microsoft Word", "OpenDocument Text",
                                     "OpenDocument Formula", "HTML", "Plain text", "PNG", "Bitmap", "SVG",
                                     "MathML"}),
              Names(formats));
    EXPECT_EQ(5, formats.IndexOf("Plain text"));
    EXPECT_EQ(-1, formats.IndexOf("plain text")) << "names compare exactly";
    qbPasteSpecialFormats two;
    // A newly made list already holds the ten default formats, so it has to be emptied before it
    // can stand for another selection.
    two.Clear();
    two.Add("PNG");
    two.Add("Plain text");
    // Plain text is at index 5 and PNG at 6, so plain text wins although PNG was added first.
    EXPECT_EQ("Plain text", formats.FindFirstAvailable(two)) << "the list's order, not the other's";
    two.Clear();
    EXPECT_EQ("", formats.FindFirstAvailable(two));
}

TEST(PasteSpecialTest, TheClipboardsFormatsAreOfferedRichestFirst)
{
    const qbPasteSpecialFormats formats;
    Offer(new wxTextDataObject("Only words"));
    qbPasteSpecialFormats available;
    available.Clear();
    formats.GetAvailableFormats(available);
    EXPECT_EQ(std::vector<wxString>{"Plain text"}, Names(available));
    EXPECT_FALSE(wxTheClipboard->IsOpened()) << "closed again";

    // Rich text with its plain form beside it.
    wxRichTextBuffer rich;
    rich.AddParagraph("Rich words");
    auto* both = new wxDataObjectComposite;
    // The data object deletes the buffer it is given, hence the copy on the heap; true marks this
    // part as the preferred one.
    both->Add(new wxRichTextBufferDataObject(new wxRichTextBuffer(rich)), true);
    both->Add(new wxTextDataObject("Rich words"));
    Offer(both);
    available.Clear();
    formats.GetAvailableFormats(available);
    // An assertion that stops the test, because the next line reads the first element.
    ASSERT_GE(available.GetCount(), 2u);
    EXPECT_EQ("Formatted text", available[0]);
    EXPECT_NE(wxNOT_FOUND, available.IndexOf("Plain text"));

    auto* dialog = new qbPasteSpecialDialog(nullptr);
    EXPECT_EQ("Paste Special", dialog->GetTitle());
    EXPECT_TRUE(dialog->FillFormats(formats));
    EXPECT_EQ("Formatted text", dialog->GetSelectedFormat()) << "preselected";
    EXPECT_EQ(static_cast<unsigned>(available.GetCount()), dialog->GetFormatList()->GetCount());
    // The rows follow the available formats one for one, so an index in that list serves as a row
    // number.
    dialog->GetFormatList()->SetSelection(dialog->GetAvailableFormats().IndexOf("Plain text"));
    EXPECT_EQ("Plain text", dialog->GetSelectedFormat());
    dialog->GetFormatList()->SetSelection(wxNOT_FOUND);
    EXPECT_EQ("", dialog->GetSelectedFormat());
    dialog->Destroy();

    // Nothing usable: an empty list, and an empty name.
    auto* unknown = new wxCustomDataObject(wxDataFormat("application/x-nothing-we-know"));
    unknown->SetData(3, "abc");
    Offer(unknown);
    auto* empty = new qbPasteSpecialDialog(nullptr);
    EXPECT_FALSE(empty->FillFormats(formats));
    EXPECT_EQ(0u, empty->GetFormatList()->GetCount());
    EXPECT_EQ("", empty->GetSelectedFormat());
    empty->Destroy();
    // Destroy deletes a top-level window later, at idle time; waiting here keeps both dialogs out
    // of the next test.
    WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
}

TEST(PasteSpecialTest, ADoubleClickedRowEndsTheDialogWithIt)
{
    Offer(new wxTextDataObject("Only words"));
    qbPasteSpecialDialog dialog(nullptr);
    dialog.FillFormats(qbPasteSpecialFormats());
    wxString chosen;
    // ShowModal blocks, so the click is queued beforehand and runs inside the modal loop. The
    // dialog lives on the stack and outlasts the call.
    wxTheApp->CallAfter([&dialog] {
        wxCommandEvent click(wxEVT_LISTBOX_DCLICK, dialog.GetFormatList()->GetId());
        click.SetEventObject(dialog.GetFormatList());
        // The event's integer carries the row. With text alone on the clipboard, row 0 is "Plain
        // text".
        click.SetInt(0);
        dialog.GetFormatList()->GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    EXPECT_EQ("Plain text", dialog.GetSelectedFormat());
}

} // namespace
