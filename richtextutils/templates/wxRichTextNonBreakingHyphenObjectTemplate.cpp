/*
 * Represents a non-breaking hyphen as a special object that carries no data of its own, so the
 * methods answer from constants. The constructor draws the icon, names the template and registers
 * a matching field type. On export, the start methods return the entire output for the hyphen, and
 * the HTML and OpenDocument end methods return nothing.
 */
#include "richtextutils/templates/wxRichTextNonBreakingHyphenObjectTemplate.h"

#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/image.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextctrl.h>

// Pairs with wxDECLARE_CLASS in the header. It gives run-time type information but no creation by
// class name, which would need the dynamic variant of both macros.
wxIMPLEMENT_CLASS(wxRichTextNonBreakingHyphenObjectTemplate, wxRichTextSpecialObjectTemplate);

namespace {

// Serves as both the template's name and the field type's name, so the two can't drift apart.
const char* const kHyphenTemplate = "nonbreakinghyphen";
// The character reference of U+2011, the non-breaking hyphen.
const char* const kHyphenReference = "&#8209;";

} // namespace

wxBitmap MakeNonBreakingHyphenIcon()
{
    const int width = 11;
    const int height = 13;
    wxImage image(width, height);
    // The alpha channel must exist before SetAlpha is called. InitAlpha makes the pixels opaque,
    // so the loop below clears each one to leave a transparent background.
    image.InitAlpha();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The colour is black everywhere; from here on, only alpha decides what shows.
            image.SetRGB(x, y, 0, 0, 0);
            image.SetAlpha(x, y, 0);
        }
    }
    // 13 / 2 gives row 6, with six rows above and six below. The bar covers columns 1 to 9,
    // leaving a one-pixel margin at each side.
    const int middle = height / 2;
    for (int x = 1; x < width - 1; ++x)
        image.SetAlpha(x, middle, 255);
    // Rows 5 to 7 in columns 1 and 9 form the end strokes, each reaching one pixel above and below
    // the bar.
    for (int y = middle - 1; y <= middle + 1; ++y) {
        image.SetAlpha(1, y, 255);
        image.SetAlpha(width - 2, y, 255);
    }
    return wxBitmap(image);
}

wxRichTextNonBreakingHyphenObjectTemplate::wxRichTextNonBreakingHyphenObjectTemplate()
{
    // The bitmap has to be set first, because the registration below passes GetBitmap(). Creating
    // it needs an initialised wxWidgets application, so don't construct this template as a static
    // object.
    SetBitmap(MakeNonBreakingHyphenIcon());
    SetName(kHyphenTemplate);
    SetDisplayName("Non-breaking hyphen object");
    SetDescription(_("A non-breaking hyphen."));
    // Registration happens only in this constructor; the copy constructor that Clone uses has no
    // such call.
    RegisterSpecialObjectFieldType(this, kHyphenTemplate, _("-"), GetBitmap());
}

bool wxRichTextNonBreakingHyphenObjectTemplate::EditProperties(wxRichTextCtrl* control,
                                                               wxRichTextSpecialObject& special,
                                                               const wxRichTextRange&, wxRichTextObject*)
{
    if (!special.IsValid())
        return false;
    // Blocks until the user dismisses the message. Without a control, the box gets no explicit
    // parent.
    wxMessageBox(_("This is a non-breaking hyphen."), _("Quobe"), wxOK | wxICON_INFORMATION,
                 control ? wxGetTopLevelParent(control) : nullptr);
    return true;
}

int wxRichTextNonBreakingHyphenObjectTemplate::GetExportFlags(const wxRichTextSpecialObject&,
                                                              wxRichTextObject*, int) const
{
    return 9;
}

bool wxRichTextNonBreakingHyphenObjectTemplate::CanExportHTML(const wxRichTextSpecialObject&,
                                                              wxRichTextObject*) const
{
    return true;
}

bool wxRichTextNonBreakingHyphenObjectTemplate::CanExportODT(const wxRichTextSpecialObject&,
                                                             wxRichTextObject*) const
{
    return true;
}

bool wxRichTextNonBreakingHyphenObjectTemplate::CanExportText(const wxRichTextSpecialObject&,
                                                              wxRichTextObject*) const
{
    return true;
}

bool wxRichTextNonBreakingHyphenObjectTemplate::CanExportSSML(const wxRichTextSpecialObject&,
                                                              wxRichTextObject*) const
{
    return true;
}

wxString wxRichTextNonBreakingHyphenObjectTemplate::GetHTMLStart(const wxRichTextSpecialObject&,
                                                                 wxRichTextObject*, int,
                                                                 wxRichTextParagraphLayoutBox*,
                                                                 wxRichTextHTMLAdvHandler*)
{
    // This is markup, not text: escaping its ampersand would show the reference literally instead
    // of the hyphen.
    return kHyphenReference;
}

wxString wxRichTextNonBreakingHyphenObjectTemplate::GetHTMLEnd(const wxRichTextSpecialObject&,
                                                               wxRichTextObject*, int)
{
    return wxString();
}

wxString wxRichTextNonBreakingHyphenObjectTemplate::GetODTStart(const wxRichTextSpecialObject&,
                                                                wxRichTextObject*, int,
                                                                wxRichTextParagraphLayoutBox*,
                                                                wxRichTextODTHandler*)
{
    return kHyphenReference;
}

wxString wxRichTextNonBreakingHyphenObjectTemplate::GetODTEnd(const wxRichTextSpecialObject&,
                                                              wxRichTextObject*, int)
{
    return wxString();
}

wxString wxRichTextNonBreakingHyphenObjectTemplate::GetTextStart(const wxRichTextSpecialObject&,
                                                                 wxRichTextObject*, int)
{
    return wxT(" ");
}

wxString wxRichTextNonBreakingHyphenObjectTemplate::GetSSMLStart(const wxRichTextSpecialObject&,
                                                                 wxRichTextObject*, int,
                                                                 wxRichTextParagraphLayoutBox*,
                                                                 wxRichTextSSMLHandler*)
{
    // A plain ASCII hyphen, which needs no XML escaping.
    return wxT("-");
}

wxString wxRichTextNonBreakingHyphenObjectTemplate::GetMenuLabel() const
{
    return _("Non-Breaking Hyphen");
}

wxColour wxRichTextNonBreakingHyphenObjectTemplate::GetBackgroundColour() const
{
    // Fixed white rather than a system colour, so it stays the same under a dark theme.
    return wxColour(255, 255, 255);
}
