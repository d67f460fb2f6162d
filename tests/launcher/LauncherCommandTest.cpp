/*
 * Checks how qbParseLauncherArgument cuts one launcher argument into a program and its parameters.
 * Each table row becomes a test of its own: its text is parsed, and both parts are compared with
 * what the row expects. The rows fix the rule that the first plus ends the program, while later
 * pluses act as blanks between parameters unless double quotes hold the text together.
 */
#include "launcher/LauncherCommand.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct ArgumentCase
{
    // Also becomes part of the test's name through CaseName, so two rows must not have names that
    // differ only in punctuation.
    const char* name;
    const char* text;
    const char* program;
    std::vector<const char*> parameters;
};

const ArgumentCase kArgumentCases[] = {
    {"program alone", "/opt/app/setup", "/opt/app/setup", {}},
    {"uninstaller switches",
     "/opt/app/unins000.exe+/SUPPRESSMSGBOXES+/SILENT",
     "/opt/app/unins000.exe",
     {"/SUPPRESSMSGBOXES", "/SILENT"}},
    {"blanks in the program path", "/opt/my app/run me", "/opt/my app/run me", {}},
    {"blanks in the program path with parameters", "/opt/my app/run+a+b", "/opt/my app/run", {"a", "b"}},
    {"ending in plus", "/bin/prog+", "/bin/prog", {}},
    {"only plus signs after the program", "/bin/prog+++", "/bin/prog", {}},
    {"beginning with plus", "+/SILENT", "", {"/SILENT"}},
    {"plus alone", "+", "", {}},
    {"empty", "", "", {}},
    {"doubled plus is one separator", "prog+a++b", "prog", {"a", "b"}},
    {"quotes group blanks", "prog+\"a+b\"+c", "prog", {"a b", "c"}},
    {"quotes inside a parameter", "prog+--name=\"x+y\"", "prog", {"--name=x y"}},
    {"tab separates", "prog+a\tb", "prog", {"a", "b"}},
    {"shell characters stay text",
     "prog+$(id)+;+|+>out+`x`+&&",
     "prog",
     {"$(id)", ";", "|", ">out", "`x`", "&&"}},
    {"single quotes are not special", "prog+'a+b'", "prog", {"'a", "b'"}},
    {"program keeps a trailing blank", "prog +a", "prog ", {"a"}},
    {"non-ASCII text", "/opt/\u00c4rger/prog+\u00e9t\u00e9", "/opt/\u00c4rger/prog", {"\u00e9t\u00e9"}},
};

// gtest finds this by argument-dependent lookup and prints a failing row by its name instead of as
// raw bytes.
void PrintTo(const ArgumentCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string CaseName(const testing::TestParamInfo<ArgumentCase>& param)
{
    std::string name;
    // gtest takes only letters, digits and underscores here, so "tab separates" becomes
    // "tab_separates". The cast is needed because isalnum is undefined for negative char values.
    for (const char* p = param.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

class ParseLauncherArgument : public testing::TestWithParam<ArgumentCase>
{
};

TEST_P(ParseLauncherArgument, SplitsProgramAndParameters)
{
    const ArgumentCase& c = GetParam();
    const qbLauncherCommand command = qbParseLauncherArgument(wxString::FromUTF8(c.text));
    EXPECT_EQ(command.program, wxString::FromUTF8(c.program));
    std::vector<wxString> expected;
    for (const char* parameter : c.parameters)
        expected.push_back(wxString::FromUTF8(parameter));
    EXPECT_EQ(std::vector<wxString>(command.parameters.begin(), command.parameters.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseLauncherArgument, testing::ValuesIn(kArgumentCases), CaseName);

} // namespace
