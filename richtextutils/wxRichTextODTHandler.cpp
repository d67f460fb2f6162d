/*
 * Refuses both loading and saving by returning false; beyond that, the constructor just passes
 * name, extension and type to the base handler.
 */
#include "richtextutils/wxRichTextODTHandler.h"

wxIMPLEMENT_CLASS(wxRichTextODTHandler, wxRichTextFileHandler);

wxRichTextODTHandler::wxRichTextODTHandler(const wxString& name, const wxString& extension, int type)
    : wxRichTextFileHandler(name, extension, type)
{
}

bool wxRichTextODTHandler::DoLoadFile(wxRichTextBuffer*, wxInputStream&)
{
    return false;
}

bool wxRichTextODTHandler::DoSaveFile(wxRichTextBuffer*, wxOutputStream&)
{
    return false;
}
