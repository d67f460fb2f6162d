#include "documents/qbRichTextEditorCtrl.h"

wxIMPLEMENT_DYNAMIC_CLASS(qbRichTextEditorCtrl, tsRichTextEditorCtrl);

qbRichTextEditorCtrl::qbRichTextEditorCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                           const wxSize& size, long style)
    : tsRichTextEditorCtrl(parent, id, pos, size, style)
{
}
