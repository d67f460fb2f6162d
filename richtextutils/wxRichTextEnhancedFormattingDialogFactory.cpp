/*
 * Supplies the formatting dialog with its pages, adding the program's own to those of the toolkit.
 * GetPageIdCount and GetPageId put the picture page at index 0 and move the toolkit's pages up by
 * one, so the two have to change together. CreatePage then turns a page id into a window and a
 * title, passing ids it does not know to the base class.
 */
#include "richtextutils/wxRichTextEnhancedFormattingDialogFactory.h"

#include "richtextutils/wxRichTextBoxPage.h"
#include "richtextutils/wxRichTextObjectPropertiesPage.h"
#include "richtextutils/wxRichTextTagPropertiesPage.h"
#include "richtextutils/templates/wxRichTextDrawingPropertiesPage.h"
#include "richtextutils/templates/wxRichTextNotesPage.h"
#include "richtextutils/templates/wxRichTextMediaPropertiesPage.h"
#include "richtextutils/templates/wxRichTextPicturePage.h"

#include <wx/bookctrl.h>
#include <wx/intl.h>

wxIMPLEMENT_CLASS(wxRichTextEnhancedFormattingDialogFactory, wxRichTextFormattingDialogFactory);

// The other pages made here are not reached through this class's index, so they appear only when
// their id is asked for directly. Each page is created as a child of the dialog's book control,
// which owns it from then on.
wxPanel* wxRichTextEnhancedFormattingDialogFactory::CreatePage(int page, wxString& title,
                                                               wxRichTextFormattingDialog* dialog)
{
    if (page == ObjectPropertiesPageId) {
        title = _("Advanced");
        return new wxRichTextObjectPropertiesPage(dialog->GetBookCtrl(), wxID_ANY, wxDefaultPosition,
                                                  wxSize(267, 185), wxTAB_TRAVERSAL);
    }
    if (page == TagPropertiesPageId) {
        title = _("Object");
        return new wxRichTextTagPropertiesPage(dialog->GetBookCtrl(), wxID_ANY, wxDefaultPosition,
                                               wxSize(267, 185), wxTAB_TRAVERSAL);
    }
    if (page == DrawingPageId) {
        title = _("Drawing");
        return new wxRichTextDrawingPropertiesPage(dialog->GetBookCtrl(), wxID_ANY, wxDefaultPosition,
                                                   wxDefaultSize, wxTAB_TRAVERSAL);
    }
    if (page == MediaPageId) {
        title = _("Media");
        return new wxRichTextMediaPropertiesPage(dialog->GetBookCtrl(), wxID_ANY, wxDefaultPosition,
                                                 wxSize(267, 185), wxTAB_TRAVERSAL);
    }
    if (page == BoxPageId) {
        title = _("Box");
        return new wxRichTextBoxPage(dialog->GetBookCtrl(), wxID_ANY, wxDefaultPosition, wxSize(267, 185),
                                     wxTAB_TRAVERSAL);
    }
    if (page == NotesPageId) {
        title = _("Notes");
        return new wxRichTextNotesPage(dialog->GetBookCtrl(), wxID_ANY, wxDefaultPosition, wxSize(267, 185),
                                       wxTAB_TRAVERSAL);
    }
    // Must stay after the program's own ids, since whatever gets this far and is not the picture
    // page is left to the toolkit.
    if (page != PicturePageId)
        return wxRichTextFormattingDialogFactory::CreatePage(page, title, dialog);
    title = _("Picture");
    return new wxRichTextPicturePage(dialog->GetBookCtrl(), wxID_ANY, wxDefaultPosition, wxSize(267, 185),
                                     wxTAB_TRAVERSAL);
}

int wxRichTextEnhancedFormattingDialogFactory::GetPageId(int i) const
{
    if (i == 0)
        return PicturePageId;
    // The toolkit checks the index against the virtual count, ours, which is one longer than its table.
    if (i < 0 || i > wxRichTextFormattingDialogFactory::GetPageIdCount())
        return -1;
    // Takes off the place used by the picture page: if the toolkit had 9 pages, indices 1 to 9
    // would become 0 to 8, and 10 would already have returned -1 above.
    return wxRichTextFormattingDialogFactory::GetPageId(i - 1);
}

int wxRichTextEnhancedFormattingDialogFactory::GetPageIdCount() const
{
    // The extra one is the picture page; without it the toolkit's last page would drop out of the
    // dialog.
    return wxRichTextFormattingDialogFactory::GetPageIdCount() + 1;
}
