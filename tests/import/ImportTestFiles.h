#pragma once

// Files the import tests write as a writer's disk would hold them.

#include "../foundation/ZipBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/richtext/richtextbuffer.h>

#include <string>
#include <vector>

namespace quobe::test {

inline void WriteText(const wxString& path, const std::string& bytes)
{
    ASSERT_TRUE(WriteFileText(path, bytes));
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

// The least a Word document needs around its main part ("word/document.xml"), which is given with
// any other parts.
inline std::string MinimalWordPackage(const std::string& document, std::vector<ZipBytesEntry> parts = {})
{
    std::vector<ZipBytesEntry> entries = {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
        {"word/document.xml", document}};
    for (ZipBytesEntry& part : parts)
        entries.push_back(std::move(part));
    return ZipBytes(entries);
}

} // namespace quobe::test
