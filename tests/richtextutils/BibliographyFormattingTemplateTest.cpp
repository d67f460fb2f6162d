// Formatting templates of the bibliography: their stream, the list's lookups and the program every
// project starts with.

#include "richtextutils/bibliography/wxRichTextBibFormattingTemplate.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <vector>

namespace {

// Checks a list of bibliography templates through its public calls: a round trip through a memory
// stream, lookup, copying and removal, and the XML program that a default template receives. The
// helper here builds the two-item list that the first two tests start from, one item with the
// default program and one with a tiny program of its own. The last test parses the default program
// and compares its steps in order.
wxRichTextBibFormattingTemplates TwoTemplates()
{
    wxRichTextBibFormattingTemplates list;
    wxRichTextBibFormattingTemplate standard("Default Formatting Template", "", "");
    standard.SetDefaultProgram();
    list.Append(standard);
    list.Append(wxRichTextBibFormattingTemplate("Short", "Titles only \u2014 for notes",
                                                "<xi version=\"1.0.0.0\"><finish/></xi>"));
    return list;
}

TEST(BibliographyFormattingTemplates, TheListReadsBackEqualAndAShortStreamEndsIt)
{
    const wxRichTextBibFormattingTemplates original = TwoTemplates();
    wxMemoryOutputStream out;
    EXPECT_TRUE(original.Write(out));
    std::vector<char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());

    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxRichTextBibFormattingTemplates read;
    // The stale item proves that Read replaces the list's content: if it appended, the lists would
    // differ.
    read.Append(wxRichTextBibFormattingTemplate("Stale", "", ""));
    EXPECT_TRUE(read.Read(in));
    EXPECT_EQ(original, read);
    EXPECT_EQ("Titles only \u2014 for notes", read.GetItem(1)->GetDescription());

    // Read still returns true when the stream breaks off after eight bytes, halfway, or three
    // bytes before the end. Callers therefore can't take true as a sign that both templates
    // arrived.
    for (size_t cut : {size_t(8), bytes.size() / 2, bytes.size() - 3}) {
        wxMemoryInputStream shortened(bytes.data(), cut);
        wxRichTextBibFormattingTemplates partial;
        EXPECT_TRUE(partial.Read(shortened));
        EXPECT_LE(partial.GetCount(), 2u) << cut;
    }
}

TEST(BibliographyFormattingTemplates, LookupsCopiesAndRemoval)
{
    wxRichTextBibFormattingTemplates list = TwoTemplates();
    EXPECT_EQ(1, list.FindTemplate("Short"));
    // Names match by exact case, and -1 means not found, because 0 is a valid index.
    EXPECT_EQ(-1, list.FindTemplate("short"));
    const wxArrayString names = list.GetNames();
    EXPECT_EQ((std::vector<wxString>{"Default Formatting Template", "Short"}),
              std::vector<wxString>(names.begin(), names.end()));

    wxRichTextBibFormattingTemplates copy = list;
    copy.GetItem(1)->SetProgram("");
    EXPECT_NE(list, copy);
    EXPECT_FALSE(list.GetItem(1)->GetProgram().empty()) << "copies share nothing";

    list.RemoveAt(0);
    // One item is left by now, so index 5 is out of range and must change nothing.
    list.RemoveAt(5);
    EXPECT_EQ(1u, list.GetCount());
    EXPECT_EQ(0, list.FindTemplate("Short"));
}

TEST(BibliographyFormattingTemplates, TheDefaultProgramIsWellFormedAndInItsOrder)
{
    const wxString program = wxRichTextBibFormattingTemplate::GetDefaultProgram();
    EXPECT_TRUE(program.StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xi version=\"1.0.0.0\">\n\n"));
    EXPECT_TRUE(program.EndsWith("</xi>\n"));
    wxStringInputStream stream(program);
    wxXmlDocument document;
    ASSERT_TRUE(document.Load(stream));
    const wxXmlNode* root = document.GetRoot();
    ASSERT_EQ("xi", root->GetName());
    EXPECT_EQ("1.0.0.0", root->GetAttribute("version"));
    std::vector<wxString> steps;
    for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        // Comments and text are nodes too, and would otherwise show up as steps.
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        wxString step = child->GetName();
        // A step reads as its element name plus those attributes it has, so a set element named Id
        // gives "set Id", and a write without them stays "write".
        for (const char* attribute : {"name", "if-variable-neq", "if-variable-set"})
            if (child->HasAttribute(attribute))
                step << " " << child->GetAttribute(attribute);
        steps.push_back(step);
    }
    EXPECT_EQ((std::vector<wxString>{"set Id", "set PersonSeparator", "write FormatAsList", "write Title",
                                     "write Book", "write Author", "write Corporate author", "write Journal",
                                     "write Year", "write City", "write", "finish"}),
              steps);
}

} // namespace
