#include "richtextutils/templates/wxRichTextFormattingDialogForDrawing.h"

#include "richtextutils/templates/wxRichTextDrawingPropertiesPage.h"
#include "richtextutils/wxRichTextEnhancedFormattingDialogFactory.h"

wxIMPLEMENT_CLASS(wxRichTextFormattingDialogForDrawing, wxRichTextFormattingDialog);

// OK has read the editors by now (validation and transfer run before the loop ends).
void wxRichTextFormattingDialogForDrawing::EndModal(int retCode)
{
    if (auto* page = FindFormattingDialogPage<wxRichTextDrawingPropertiesPage>(*this))
        page->ReleaseEditors();
    wxRichTextFormattingDialog::EndModal(retCode);
}
