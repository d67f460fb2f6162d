#pragma once

// Files the import tests write as a writer's disk would hold them.

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/richtext/richtextbuffer.h>

#include <string>
#include <vector>

namespace quobe::test {

inline void WriteText(const wxString& path, const std::string& bytes)
{
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened());
    file.Write(bytes.data(), bytes.size());
}

// A paragraph of that style ("" for none) and text.
struct StyledLine
{
    const char* style;
    const char* text;
};

// The lines as paragraphs at the end of the buffer.
inline void AppendStyledLines(wxRichTextBuffer& buffer, const std::vector<StyledLine>& lines)
{
    for (const StyledLine& line : lines) {
        auto* paragraph = new wxRichTextParagraph(line.text, &buffer);
        wxRichTextAttr attributes;
        if (*line.style)
            attributes.SetParagraphStyleName(line.style);
        paragraph->SetAttributes(attributes);
        buffer.AppendChild(paragraph);
    }
}

} // namespace quobe::test
