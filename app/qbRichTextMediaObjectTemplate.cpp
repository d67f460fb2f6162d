#include "app/qbRichTextMediaObjectTemplate.h"

wxIMPLEMENT_CLASS(qbRichTextMediaObjectTemplate, wxRichTextMediaObjectTemplate);

// Projects hold no media or code documents yet, and the program has no MIME table yet: both lists
// stay empty until those arrive.
wxArrayString qbRichTextMediaObjectTemplate::GetMediaFileNames() const
{
    return wxArrayString();
}

wxArrayString qbRichTextMediaObjectTemplate::GetMediaTypes() const
{
    return wxArrayString();
}
