#pragma once

#include <wx/richtext/richtextbuffer.h>

namespace quobe::test {

inline wxRichTextAttr Bold()
{
    wxRichTextAttr attr;
    attr.SetFontWeight(wxFONTWEIGHT_BOLD);
    return attr;
}

} // namespace quobe::test
