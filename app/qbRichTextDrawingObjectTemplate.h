#pragma once

// The program's drawing-object kind: the drawing page offers the current project's resources.

#include "richtextutils/templates/wxRichTextDrawingObjectTemplate.h"

class qbRichTextDrawingObjectTemplate : public wxRichTextDrawingObjectTemplate
{
public:
    qbRichTextDrawingObjectTemplate() = default;
    // Made afresh, field type included, before taking the other's values.
    qbRichTextDrawingObjectTemplate(const qbRichTextDrawingObjectTemplate& other)
        : wxRichTextDrawingObjectTemplate()
    {
        Copy(other);
    }

    wxRichTextSpecialObjectTemplate* Clone() const override
    {
        return new qbRichTextDrawingObjectTemplate(*this);
    }

    // The names of the current project's resource documents, sorted; empty without a project.
    wxArrayString GetResourceNames() const override;

private:
    wxDECLARE_CLASS(qbRichTextDrawingObjectTemplate);
};
