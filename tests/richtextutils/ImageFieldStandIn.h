#pragma once

#include <wx/richtext/richtextbuffer.h>

// Stands in for the image field of the object templates, which registers under that class name; the
// class information lives in ObjectUtilsTest.cpp.
class wxRichTextImageField : public wxRichTextField
{
    wxDECLARE_DYNAMIC_CLASS(wxRichTextImageField);

public:
    using wxRichTextField::wxRichTextField;
    wxRichTextAttr m_stored;
    wxRichTextImageBlock m_block;
    wxSize m_pictureSize{-1, -1};
    bool m_pictureDropped = false;
};
