#pragma once

// The formatting dialog's factory with the program's picture page, which comes first whenever the
// dialog is asked for it, before the toolkit's pages in their order. It also makes the object pages
// (the Advanced page of HTML attributes and the Object page of an editor object kind) for factories
// that list them.

#include <wx/bookctrl.h>
#include <wx/panel.h>
#include <wx/richtext/richtextformatdlg.h>

class wxRichTextEnhancedFormattingDialogFactory : public wxRichTextFormattingDialogFactory
{
public:
    // Page bit and id of the picture page.
    enum
    {
        PicturePageId = 1024,
        BoxPageId = 0x800,
        MediaPageId = 0x20000,
        ObjectPropertiesPageId = 0x4000,
        TagPropertiesPageId = 0x10000,
        DrawingPageId = 0x40000,
        NotesPageId = 0x80000
    };

    wxRichTextEnhancedFormattingDialogFactory() = default;
    ~wxRichTextEnhancedFormattingDialogFactory() override = default;

    wxPanel* CreatePage(int page, wxString& title, wxRichTextFormattingDialog* dialog) override;
    int GetPageId(int i) const override;
    int GetPageIdCount() const override;

private:
    wxDECLARE_CLASS(wxRichTextEnhancedFormattingDialogFactory);
};

// The dialog's page of that class; none when the factory did not make one.
template <class Page> Page* FindFormattingDialogPage(wxRichTextFormattingDialog& dialog)
{
    wxBookCtrlBase* book = dialog.GetBookCtrl();
    for (size_t i = 0; book && i < book->GetPageCount(); ++i)
        if (auto* page = wxDynamicCast(book->GetPage(i), Page))
            return page;
    return nullptr;
}
