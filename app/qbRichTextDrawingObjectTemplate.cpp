#include "app/qbRichTextDrawingObjectTemplate.h"

wxIMPLEMENT_CLASS(qbRichTextDrawingObjectTemplate, wxRichTextDrawingObjectTemplate);

// Projects hold no media or code documents yet, so there are no resources to offer until they arrive.
wxArrayString qbRichTextDrawingObjectTemplate::GetResourceNames() const
{
    return wxArrayString();
}
