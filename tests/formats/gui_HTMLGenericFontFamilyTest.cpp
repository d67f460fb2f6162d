// The generic family of a face name, for the build's warning about fonts a reader may not show: the
// platform's own idea of the face first, then the user's lists and well-known name fragments.

#include "formats/wxRichTextHTMLAdvHandler.h"

#include <gtest/gtest.h>

namespace {

TEST(HTMLGenericFontFamily, ListsAndFragmentsNameTheFamilyOfUnknownFaces)
{
    wxRichTextHTMLAdvHandler handler;
    handler.m_sansSerifFonts.Add("Quobe Test*");
    struct Case
    {
        const char* face;
        const char* expected;
    } const cases[] = {
        {"Quobe Test Face", "sans-serif"},
        {"Quobe Palatino Test", "serif"},
        {"Quobe Typewriter Test", "monospace"},
        {"Quobe Script Test", "fantasy"},
        {"Quobe Nothing", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        EXPECT_EQ(c.expected, handler.GetGenericFontFamily(c.face));
    }
}

} // namespace
