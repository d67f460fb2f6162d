#pragma once

// Renderers that draw field objects standing for particular HTML tags (form controls and the like) in
// place of the usual labelled box, registered by tag name for the whole process.

#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

class wxRichTextCustomTagRenderer : public wxObject
{
public:
    virtual bool Draw(wxRichTextField* object, wxDC& dc, wxRichTextDrawingContext& context,
                      const wxRichTextRange& range, const wxRichTextSelection& selection, const wxRect& rect,
                      int descent, int style) = 0;
    virtual wxSize GetSize(wxRichTextField* object, wxDC& dc, wxRichTextDrawingContext& context,
                           int style) = 0;
};

class wxRichTextCustomTagRenderers
{
public:
    // Takes ownership, replacing (and deleting) an earlier renderer of the tag.
    static void Register(const wxString& tag, wxRichTextCustomTagRenderer* renderer);
    // Exact tag name; null when none is registered.
    static wxRichTextCustomTagRenderer* Find(const wxString& tag);
    static void Clear();
};
