#pragma once

// The program's pages of the rich-text formatting dialogs and their order: the style editor, then
// the object pages (picture first), then the toolkit's text and box pages.

#include "richtextutils/wxRichTextEnhancedFormattingDialogFactory.h"

class qbRichTextFormattingDialogFactory : public wxRichTextEnhancedFormattingDialogFactory
{
public:
    qbRichTextFormattingDialogFactory();

    wxPanel* CreatePage(int page, wxString& title, wxRichTextFormattingDialog* dialog) override;
    int GetPageId(int i) const override;
    int GetPageIdCount() const override;

private:
    // The page itself, before its bold labels take the dialog's face.
    wxPanel* MakePage(int page, wxString& title, wxRichTextFormattingDialog* dialog);

    // The identifiers of the pages this program can make, in dialog order.
    wxArrayInt m_pageIds;

    wxDECLARE_CLASS(qbRichTextFormattingDialogFactory);
};
