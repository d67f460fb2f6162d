#include "formats/wxRichTextSSMLHandler.h"

wxIMPLEMENT_CLASS(wxRichTextSSMLHandler, wxRichTextHTMLAdvHandler);

wxRichTextSSMLHandler::wxRichTextSSMLHandler(const wxString& name, const wxString& extension, int type)
    : wxRichTextHTMLAdvHandler(name, extension, type)
{
}

wxString wxRichTextSSMLHandler::WriteSpeechElement(wxRichTextSpecialObjectTemplate*, int, wxRichTextObject*)
{
    return wxString();
}
