// The xi formatting language: each built-in command and operator, the registry of further commands,
// the write command, the messages of faulty programs and programs built to hurt the interpreter.

#include "richtextutils/bibliography/wxRichTextBibliographyFormatInterpreter.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/xml/xml.h>

#include <vector>

namespace {

// The output as text: paragraphs separated by "\n".
wxString OutputText(wxRichTextBibliographyFormatInterpreter& interpreter)
{
    wxString text;
    bool first = true;
    // Each child of the output counts as one line. The separator depends on a flag and not on
    // whether text is empty, so an empty first paragraph still shows up as a line break before the
    // second.
    for (wxRichTextObject* child : interpreter.GetOutput().GetChildren()) {
        if (!first)
            text += "\n";
        first = false;
        // The cast gives null for any other class; such a child leaves an empty line.
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        if (!paragraph)
            continue;
        // Runs that are not plain text are passed over, and a run with empty text cannot be told
        // from no run at all.
        for (wxRichTextObject* run : paragraph->GetChildren())
            if (auto* plain = wxDynamicCast(run, wxRichTextPlainText))
                text += plain->GetText();
    }
    return text;
}

// The body goes in without escaping, so rows write XML and must escape their own text. It stands
// directly inside xi, where loose words count as a command.
wxString Program(const wxString& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xi version=\"1.0.0.0\">" + body + "</xi>\n";
}

// One program with all that is expected of it. Success and messages are separate matters: an if on
// an empty condition fails without a word, while an XML comment inside write is reported and the
// run still succeeds. The output is compared after a failure as well, as in the row where text
// written before an unknown command is kept.
struct LanguageCase
{
    // Also becomes the name of the test once its other characters are replaced by underscores, so
    // two rows must still differ after that.
    const char* name;
    const char* body;      // inside <xi>...</xi>
    const char* variables; // "Name=Value|Name=Value"
    bool succeeds;
    const char* output;
    const char* errors;
};

// Every case starts from a fresh interpreter whose output is one empty paragraph.
const LanguageCase kLanguageCases[] = {
    {"empty program", "", "", true, "", ""},
    {"comments are skipped", "<!-- a note --><comment><write><text value=\"x\"/></write></comment>", "", true, "", ""},
    {"write text and variable", "<write><text value=\"A \"/><variable name=\"Title\"/></write>", "Title=Book", true,
     "A Book", ""},
    {"finish stops without error", "<write><text value=\"1\"/></write><finish/><write><text value=\"2\"/></write>", "",
     true, "1", ""},
    {"finish inside then ends the whole program",
     "<if><cond>true</cond><then><finish/></then></if><write><text value=\"after\"/></write>", "", true, "", ""},
    {"nested xi works like the root", "<xi><write><text value=\"in\"/></write></xi><write><text value=\"out\"/></write>",
     "", true, "inout", ""},
    {"set value", "<set name=\"V\" value=\"lit\"/><write><variable name=\"V\"/></write>", "", true, "lit", ""},
    {"set value-of wins over value", "<set name=\"V\" value=\"lit\" value-of=\"Title\"/><write><variable name=\"V\"/></write>",
     "Title=Named", true, "Named", ""},
    {"set value-of a missing variable gives empty text",
     "<set name=\"V\" value=\"lit\" value-of=\"Nothing\"/><write><text value=\"[\"/><variable name=\"V\"/><text value=\"]\"/></write>",
     "", true, "[]", ""},
    {"set with empty value-of takes value", "<set name=\"V\" value=\"lit\" value-of=\"\"/><write><variable name=\"V\"/></write>",
     "", true, "lit", ""},
    {"set without name", "<set value=\"x\"/>", "", false, "", "Missing attribute 'name' in operator 'set'."},
    {"set without a value", "<set name=\"V\"/>", "", false, "",
     "Missing attribute 'value/value-of' in operator 'set'."},
    {"if true runs then", "<if><cond>yes</cond><then><write><text value=\"T\"/></write></then><else><write><text value=\"F\"/></write></else></if>",
     "", true, "T", ""},
    {"if false runs else", "<if><cond>no</cond><then><write><text value=\"T\"/></write></then><else><write><text value=\"F\"/></write></else></if>",
     "", true, "F", ""},
    {"if false without else goes on", "<if><cond>0</cond><then><write><text value=\"T\"/></write></then></if><write><text value=\"next\"/></write>",
     "", true, "next", ""},
    {"an unknown word is false", "<if><cond>maybe</cond><then><write><text value=\"T\"/></write></then></if>", "", true, "",
     ""},
    {"if without cond and then reports only cond", "<if/>", "", false, "", "'If' command requires a 'cond' element."},
    {"if without then", "<if><cond>1</cond></if>", "", false, "", "'If' command requires a 'then' element."},
    {"if on an empty condition stops silently", "<if><cond/><then/></if><write><text value=\"no\"/></write>", "", false,
     "", ""},
    {"variable-eq ignores case", "<if><cond><variable-eq name=\"Type\" value=\"book\"/></cond><then><write><text value=\"Y\"/></write></then></if>",
     "Type=Book", true, "Y", ""},
    {"write if-variable-eq compares exactly", "<write if-variable-eq=\"Type\" value=\"book\"><text value=\"Y\"/></write>",
     "Type=Book", true, "", ""},
    {"write if-variable-eq matching", "<write if-variable-eq=\"Type\" value=\"Book\"><text value=\"Y\"/></write>",
     "Type=Book", true, "Y", ""},
    {"write if-variable-neq", "<write if-variable-neq=\"Type\" value=\"Book\"><text value=\"Y\"/></write><write if-variable-neq=\"Type\" value=\"Web\"><text value=\"N\"/></write>",
     "Type=Book", true, "N", ""},
    {"write if-variable-set on an empty variable writes nothing",
     "<write if-variable-set=\"Year\"><text value=\"Y\"/></write><write><text value=\"go on\"/></write>", "Year=", true,
     "go on", ""},
    {"eq compares text exactly", "<if><cond><eq><a><variable name=\"Type\"/></a><b>Book</b></eq></cond><then><write><text value=\"same\"/></write></then><else><write><text value=\"differ\"/></write></else></if>",
     "Type=book", true, "differ", ""},
    {"neq", "<if><cond><neq><a><variable name=\"Type\"/></a><b>Book</b></neq></cond><then><write><text value=\"differ\"/></write></then></if>",
     "Type=book", true, "differ", ""},
    {"and, or and not", "<if><cond><and><a><or><x>no</x><y>yes</y></or></a><b><not><c>false</c></not></b></and></cond><then><write><text value=\"ok\"/></write></then></if>",
     "", true, "ok", ""},
    {"eq with one argument", "<if><cond><eq><a>x</a></eq></cond><then/></if>", "", false, "",
     "Operator 'eq' needs two arguments."},
    {"not without argument", "<if><cond><not/></cond><then/></if>", "", false, "", "Operator 'not' needs one argument."},
    {"variable without name", "<if><cond><variable/></cond><then/></if>", "", false, "",
     "Missing attribute 'name' in operator 'variable'."},
    {"variable-eq without value", "<if><cond><variable-eq name=\"Type\"/></cond><then/></if>", "", false, "",
     "Missing attribute 'value' in operator 'variable-eq'."},
    {"variable-neq without name is reported first", "<if><cond><variable-neq/></cond><then/></if>", "", false, "",
     "Missing attribute 'name' in operator 'variable-neq'."},
    {"and with a second operand that is no operator",
     "<if><cond><and><a>yes</a><b><bogus/></b></and></cond><then><write><text value=\"T\"/></write></then></if>", "",
     false, "", "Unrecognised operator 'bogus'."},
    {"an operand that gives nothing counts as 0, also under not",
     "<if><cond><and><a>yes</a><b/></and></cond><then><write><text value=\"T\"/></write></then></if><if><cond><not><a/></not></cond><then><write><text value=\"N\"/></write></then></if>",
     "", true, "", ""},
    {"an unknown command after a write keeps the text",
     "<write><text value=\"kept\"/></write><bold/>", "", false, "kept", "Unrecognised command 'bold'."},
    {"Set is not the built-in set", "<Set name=\"V\" value=\"x\"/>", "", false, "", "Unrecognised command 'Set'."},
    {"XML comments may not sit inside write", "<write><text value=\"a\"/><!-- x --><variable name=\"Title\"/></write>",
     "Title=b", true, "ab", "Unrecognised command 'comment'."},
    {"text directly inside xi is an unknown command", "stray words", "", false, "", "Unrecognised command 'text'."},
    {"an empty text value writes nothing, an empty variable an empty run",
     "<write><text value=\"\"/><variable name=\"Year\"/><variable name=\"\"/></write>", "Year=", true, "", ""},
    {"a name function", "<write><variable name=\"Author.surnamesfirst\"/></write>", "Author=Alpha Beta; Gamma, Delta",
     true, "Beta, Alpha; Gamma, Delta", ""},
};

// Has no state of its own; it only ties the rows of the table to the test below.
class XiLanguage : public testing::TestWithParam<LanguageCase>
{
};

TEST_P(XiLanguage, RunsAsWritten)
{
    const LanguageCase& c = GetParam();
    wxRichTextBibliographyFormatInterpreter interpreter;
    // A null escape character makes wxSplit treat a backslash as ordinary text.
    for (const wxString& pair : wxSplit(wxString::FromUTF8(c.variables), '|', 0)) {
        // A row without variables has an empty string here. An empty piece must not go on to
        // SetVariable, where it would define a variable with an empty name.
        if (pair.empty())
            continue;
        // Cut at the first equals sign, so a value may contain more of them. The pair Year= sets
        // the variable to empty text, which is not the same as leaving it unset.
        interpreter.SetVariable(pair.BeforeFirst('='), wxVariant(pair.AfterFirst('=')));
    }
    // Done before the run, so that write finds the one empty paragraph that the expected outputs
    // assume.
    interpreter.ResetOutput();
    // Loading has to succeed even for the rows with faulty programs: they are well-formed XML, and
    // their faults come to light in Run.
    ASSERT_TRUE(interpreter.LoadString(Program(wxString::FromUTF8(c.body))));
    EXPECT_EQ(c.succeeds, interpreter.Run());
    EXPECT_EQ(wxString::FromUTF8(c.output), OutputText(interpreter));
    EXPECT_EQ(wxString::FromUTF8(c.errors), interpreter.GetErrors());
}

INSTANTIATE_TEST_SUITE_P(Cases, XiLanguage, testing::ValuesIn(kLanguageCases),
                         [](const testing::TestParamInfo<LanguageCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "and, or and not" becomes and__or_and_not. The cast to
                             // unsigned char is needed because isalnum is undefined for negative
                             // values.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(XiInterpreter, RejectsADocumentThatIsMissingBadOrNotXi)
{
    xiInterpreter interpreter;
    // Running without a loaded program is allowed; it fails with a message.
    EXPECT_FALSE(interpreter.Run());
    EXPECT_EQ("No or bad document.", interpreter.GetErrors());

    // The unclosed write makes this bad XML. The failed load adds no message itself: the second
    // "No or bad document." below comes from the run after it.
    EXPECT_FALSE(interpreter.LoadString("<xi><write></xi>"));
    EXPECT_FALSE(interpreter.Run());

    // The name of the root element is case-sensitive. XI loads as good XML and is turned down by
    // Run.
    ASSERT_TRUE(interpreter.LoadString("<XI><finish/></XI>"));
    EXPECT_FALSE(interpreter.Run());
    // A run adds to the messages of the earlier ones.
    EXPECT_EQ("No or bad document.\nNo or bad document.\nThe top-level element must be 'xi'.", interpreter.GetErrors());
}

TEST(XiInterpreter, TheBaseStoreHasNoVariables)
{
    xiInterpreter interpreter;
    // A missing variable is null: an if on it stops silently; variable-neq on it is the number 0,
    // which not turns into true.
    ASSERT_TRUE(interpreter.LoadString("<xi><if><cond><variable name=\"X\"/></cond><then/></if></xi>"));
    EXPECT_FALSE(interpreter.Run());
    EXPECT_EQ("", interpreter.GetErrors());

    wxXmlDocument document;
    // The document takes over the container as its root and frees the tree with it.
    // EvaluateOperator is called directly on it, because the type of the result cannot be seen
    // from a run.
    auto* container = new wxXmlNode(wxXML_ELEMENT_NODE, "cond");
    document.SetRoot(container);
    // This constructor also attaches the new node to its parent, so no AddChild is needed.
    auto* neq = new wxXmlNode(container, wxXML_ELEMENT_NODE, "variable-neq");
    neq->AddAttribute("name", "X");
    neq->AddAttribute("value", "y");
    const wxVariant plain = interpreter.EvaluateOperator(container);
    EXPECT_EQ("long", plain.GetType());
    EXPECT_EQ(0, plain.GetLong());

    // RemoveChild detaches the node without deleting it. That has to happen before it is added
    // elsewhere, since a node has room for one parent and one next sibling.
    container->RemoveChild(neq);
    auto* negation = new wxXmlNode(container, wxXML_ELEMENT_NODE, "not");
    auto* operand = new wxXmlNode(negation, wxXML_ELEMENT_NODE, "a");
    operand->AddChild(neq);
    // The tree is now cond, not, a, variable-neq. The inner result is the number 0, which counts
    // as false, so not gives a true of type bool.
    const wxVariant negated = interpreter.EvaluateOperator(container);
    EXPECT_EQ("bool", negated.GetType());
    EXPECT_TRUE(negated.GetBool());
}

TEST(XiInterpreter, ValuesAsConditions)
{
    struct Case
    {
        wxVariant value;
        bool expected;
    };
    // Null is false, and so is the number zero; 0.5 is true, so a fraction is not cut down to 0
    // first. Of the texts, true, yes and 1 count as true whatever their case, and any other word
    // here is false.
    const std::vector<Case> cases = {
        {wxVariant(), false},         {wxVariant(true), true},         {wxVariant(false), false},
        {wxVariant(0L), false},       {wxVariant(7L), true},           {wxVariant(0.5), true},
        {wxVariant("TRUE"), true},    {wxVariant("Yes"), true},        {wxVariant("1"), true},
        {wxVariant("no"), false},     {wxVariant("other"), false},     {wxVariant(""), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, xiVariantToBool(c.value)) << c.value.MakeString();
}

// A handler that counts its calls and answers as it is told.
class CountingHandler : public xiCommandHandler
{
public:
    // The counter belongs to the test and is shared by its handlers. It must outlive them, and
    // they stay in the registry until they are removed.
    CountingHandler(const wxString& name, int answer, int* calls) : xiCommandHandler(name), m_answer(answer), m_calls(calls)
    {
    }
    // Looks at neither the node nor the interpreter, so the fixed answer alone decides how the run
    // goes on.
    int ProcessCommand(wxXmlNode*, xiInterpreter*) override
    {
        ++*m_calls;
        return m_answer;
    }

private:
    int m_answer;
    int* m_calls;
};

TEST(XiInterpreter, TheRegistryFindsHandlersIgnoringCaseAndOwnsThem)
{
    // The registry is static and shared by all interpreters of the process, so handlers left by
    // another test have to go first.
    xiInterpreter::CleanUpHandlers();
    int calls = 0;
    // The handlers are handed over with new and not deleted here, as the registry owns them.
    // AddHandler puts one at the end and InsertHandler one in front, so the search for BEEP meets
    // beep, with answer 2, before Beep, with answer 7.
    xiInterpreter::AddHandler(new CountingHandler("Beep", 7, &calls));
    xiInterpreter::InsertHandler(new CountingHandler("beep", 2, &calls));
    xiInterpreter::AddHandler(new CountingHandler("set", 0, &calls));
    ASSERT_NE(nullptr, xiInterpreter::FindHandler("BEEP"));
    EXPECT_EQ("beep", xiInterpreter::FindHandler("BEEP")->GetName());

    xiInterpreter interpreter;
    // The first handler (inserted in front) finishes the program; built-in set is never replaced.
    ASSERT_TRUE(interpreter.LoadString("<xi><set name=\"a\" value=\"b\"/><beep/><beep/></xi>"));
    EXPECT_TRUE(interpreter.Run());
    // The set command went to the built-in one and was not counted. The first beep answered 2,
    // which ended the program successfully before the second.
    EXPECT_EQ(1, calls);

    // Removes just the first match, so Beep with its answer 7 is now the one found.
    EXPECT_TRUE(xiInterpreter::RemoveHandler("BEEP"));
    ASSERT_NE(nullptr, xiInterpreter::FindHandler("beep"));
    // Any answer but stop and finish means go on.
    ASSERT_TRUE(interpreter.LoadString("<xi><beep/><beep/></xi>"));
    EXPECT_TRUE(interpreter.Run());
    // Both commands ran this time, which takes the count from 1 to 3.
    EXPECT_EQ(3, calls);

    // Has to happen before the test ends, because the handlers still point to its local counter.
    xiInterpreter::CleanUpHandlers();
    EXPECT_EQ(nullptr, xiInterpreter::FindHandler("beep"));
    EXPECT_FALSE(xiInterpreter::RemoveHandler("beep"));
}

TEST(XiInterpreter, WriteNeedsABibliographyInterpreter)
{
    xiInterpreter::CleanUpHandlers();
    // Registered by hand, since the plain interpreter used here does not bring a write command
    // with it.
    xiInterpreter::AddHandler(new xiWriteCommandHandler("write"));
    xiInterpreter plain;
    ASSERT_TRUE(plain.LoadString("<xi><write><text value=\"x\"/></write></xi>"));
    // The write handler stops a run by an interpreter of the wrong kind but leaves no message, so
    // the return value is the one sign of the failure.
    EXPECT_FALSE(plain.Run());
    EXPECT_EQ("", plain.GetErrors());
    xiInterpreter::CleanUpHandlers();
}

TEST(XiInterpreter, EveryBibliographyInterpreterAddsAWriteAndEitherRemovesAll)
{
    xiInterpreter::CleanUpHandlers();
    {
        wxRichTextBibliographyFormatInterpreter first;
        {
            wxRichTextBibliographyFormatInterpreter second;
            // Two interpreters have registered two handlers of the same name. Removing one leaves
            // the other to be found.
            EXPECT_TRUE(xiInterpreter::RemoveHandler("write"));
            EXPECT_NE(nullptr, xiInterpreter::FindHandler("write"));
        }
        // The end of the second interpreter took the remaining write with it, although the first
        // is still alive. An interpreter that is to run write must therefore not outlive another
        // one unless the handler is registered again.
        EXPECT_EQ(nullptr, xiInterpreter::FindHandler("write"));
    }
}

TEST(XiInterpreter, CopiesTheProgramButNotTheMessages)
{
    wxRichTextBibliographyFormatInterpreter source;
    ASSERT_TRUE(source.LoadString(Program("<write><variable name=\"V\"/></write>")));
    source.SetVariable("V", wxVariant("copied"));
    // Gives the source a message, so that the empty text checked after Copy means something.
    source.AddError("earlier");
    wxRichTextBibliographyFormatInterpreter copy;
    copy.Copy(source);
    EXPECT_EQ("", copy.GetErrors());
    // The copy gets its own output paragraph here, before its first run.
    copy.ResetOutput();
    EXPECT_TRUE(copy.Run());
    EXPECT_EQ("copied", OutputText(copy));
    // Replacing the program of the source must not reach the copy, which has its own and still
    // writes the variable.
    ASSERT_TRUE(source.LoadString("<xi/>"));
    EXPECT_TRUE(copy.Run());
    // Without a ResetOutput in between, the second run adds to the same paragraph, so the two
    // words stand together without a line break.
    EXPECT_EQ("copiedcopied", OutputText(copy));
}

TEST(XiInterpreter, LoadsAProgramFromAFile)
{
    const wxString path = wxFileName::CreateTempFileName("xi");
    {
        // The inner block closes the file, so that its contents are written out before LoadFile
        // opens it.
        wxFFile file(path, "wb");
        // Written as UTF-8 to match the encoding that Program declares; the accented letter takes
        // the two bytes C3 A9.
        file.Write(Program(wxString::FromUTF8("<write><text value=\"Caf\xc3\xa9\"/></write>")), wxConvUTF8);
    }
    wxRichTextBibliographyFormatInterpreter interpreter;
    interpreter.ResetOutput();
    ASSERT_TRUE(interpreter.LoadFile(path));
    EXPECT_TRUE(interpreter.Run());
    EXPECT_EQ(wxString::FromUTF8("Caf\xc3\xa9"), OutputText(interpreter));
    wxRemoveFile(path);
    EXPECT_FALSE(interpreter.LoadFile(path));
    // A failed load also drops the program loaded before. Otherwise this run would succeed with
    // the old one.
    EXPECT_FALSE(interpreter.Run());
    EXPECT_EQ("No or bad document.", interpreter.GetErrors());
}

TEST(XiInterpreter, RefusesProgramsThatNestTooDeep)
{
    // Nested conditions deep enough to overflow the stack of a recursive walk.
    const int depth = 200000;
    wxString text;
    // A pair of tags takes 4 + 5 = 9 characters. The 20 on top have room for the outer pair, so
    // the text grows without being moved.
    text.reserve(size_t(depth) * 9 + 20);
    text += "<xi>";
    for (int i = 0; i < depth; ++i)
        text += "<xi>";
    for (int i = 0; i < depth; ++i)
        text += "</xi>";
    text += "</xi>";
    wxRichTextBibliographyFormatInterpreter interpreter;
    // The refusal has to come while loading. The run after it then finds no document and does not
    // walk the tree.
    EXPECT_FALSE(interpreter.LoadString(text));
    EXPECT_FALSE(interpreter.Run());
    EXPECT_EQ("No or bad document.", interpreter.GetErrors());

    // A depth that templates reach is run.
    wxString nested = "<xi>";
    // Each round adds two levels, if and then, so the text element lies 1 + 120 + 2 = 123 elements
    // deep.
    for (int i = 0; i < 60; ++i)
        nested += "<if><cond>1</cond><then>";
    nested += "<write><text value=\"deep\"/></write>";
    for (int i = 0; i < 60; ++i)
        nested += "</then></if>";
    nested += "</xi>";
    // The interpreter that refused the first program is used again, which shows that a failed load
    // does not spoil it. Its old message stays, so the output is what gets checked.
    interpreter.ResetOutput();
    ASSERT_TRUE(interpreter.LoadString(nested));
    EXPECT_TRUE(interpreter.Run());
    EXPECT_EQ("deep", OutputText(interpreter));
}

TEST(XiInterpreter, EntityExpansionDoesNotFillMemory)
{
    // Each level multiplies the text by ten: fully expanded it would be gigabytes.
    wxString text = "<?xml version=\"1.0\"?><!DOCTYPE xi [<!ENTITY l0 \"laughing\">";
    // The format has eleven places: one for the entity being defined and ten for references to the
    // one before, so i comes once and i - 1 ten times.
    for (int i = 1; i <= 9; ++i)
        text += wxString::Format("<!ENTITY l%d \"&l%d;&l%d;&l%d;&l%d;&l%d;&l%d;&l%d;&l%d;&l%d;&l%d;\">", i, i - 1, i - 1,
                                 i - 1, i - 1, i - 1, i - 1, i - 1, i - 1, i - 1, i - 1);
    // The 8 letters of l0 would become 8 billion in l9. The reference stands in an attribute, so
    // the limit has to hold there as well as in element text.
    text += "]><xi><write><text value=\"&l9;\"/></write></xi>";
    wxRichTextBibliographyFormatInterpreter interpreter;
    EXPECT_FALSE(interpreter.LoadString(text));
    EXPECT_FALSE(interpreter.Run());
}

} // namespace
