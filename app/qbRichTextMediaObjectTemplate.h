#pragma once

// The program's media-object kind: the media page offers the current project's resources and the
// program's MIME types.

#include "richtextutils/templates/wxRichTextMediaObjectTemplate.h"

class qbRichTextMediaObjectTemplate : public wxRichTextMediaObjectTemplate
{
public:
    qbRichTextMediaObjectTemplate() = default;
    // Made afresh, field type included, before taking the other's values.
    qbRichTextMediaObjectTemplate(const qbRichTextMediaObjectTemplate& other)
        : wxRichTextMediaObjectTemplate()
    {
        Copy(other);
    }

    wxRichTextSpecialObjectTemplate* Clone() const override
    {
        return new qbRichTextMediaObjectTemplate(*this);
    }

    // The names of the current project's media and code documents, sorted; empty without a project.
    wxArrayString GetMediaFileNames() const override;
    // The distinct types of the program's MIME table.
    wxArrayString GetMediaTypes() const override;

private:
    wxDECLARE_CLASS(qbRichTextMediaObjectTemplate);
};
