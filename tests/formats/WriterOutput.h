#pragma once

#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>

#include <gtest/gtest.h>

#include <string>

// The bytes a writer saves for a buffer; a failed save is a test failure.
inline std::string Write(wxRichTextFileHandler& writer, wxRichTextBuffer& buffer)
{
    wxMemoryOutputStream stream;
    EXPECT_TRUE(writer.SaveFile(&buffer, stream));
    std::string bytes(stream.GetLength(), '\0');
    stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}
