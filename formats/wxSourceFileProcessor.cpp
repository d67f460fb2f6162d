/*
 * Edits a text line by line in memory, between a Load that fills m_lines from a file and a Save
 * that writes it back. The section methods look up a marker pair by name and swap the lines
 * between; the source-code methods find a line by pattern, then rename in it or report where a
 * function or declaration lies. Positions are zero-based line indexes, good only until lines are
 * next inserted or removed.
 */
#include "formats/wxSourceFileProcessor.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/strconv.h>

#include <memory>

namespace {

// wxTextFile wants an ending for each line added, but Save ignores the stored one and ends every
// line with m_lineEnding.
const wxTextFileType kAddedLineEnding = wxTextFileType_Dos;

// The character set named, or the automatic one (byte-order mark, else UTF-8) for none.
std::unique_ptr<wxMBConv> ConverterFor(const wxString& encoding)
{
    if (!encoding.empty() && encoding != wxS("<System>"))
        return std::make_unique<wxCSConv>(encoding);
    return std::make_unique<wxConvAuto>();
}

wxString Trimmed(wxString text)
{
    return text.Trim(true).Trim(false);
}

} // namespace

wxSourceFileProcessor::wxSourceFileProcessor()
{
    Init();
}

wxSourceFileProcessor::wxSourceFileProcessor(const wxString& fileName, const wxString& encoding)
    : m_encoding(encoding), m_fileName(fileName)
{
    Init();
}

void wxSourceFileProcessor::Init()
{
    m_beginMarker = wxS("///@begin");
    m_endMarker = wxS("///@end");
    m_lineEnding = wxTextFileType_Dos;
}

void wxSourceFileProcessor::SetMarkers(const wxString& beginMarker, const wxString& endMarker)
{
    m_beginMarker = beginMarker;
    m_endMarker = endMarker;
}

wxString wxSourceFileProcessor::GetBeginMarker(const wxString& section) const
{
    // One space joins marker and name, as in "///@begin includes"; FindSection compares with
    // exactly this text.
    return m_beginMarker + wxS(" ") + section;
}

wxString wxSourceFileProcessor::GetEndMarker(const wxString& section) const
{
    return m_endMarker + wxS(" ") + section;
}

bool wxSourceFileProcessor::ReadFile(const wxString& encoding, wxTextFile& into) const
{
    if (m_fileName.empty() || !wxFileName::FileExists(m_fileName))
        return false;
    const std::unique_ptr<wxMBConv> converter = ConverterFor(encoding.empty() ? m_encoding : encoding);
    return into.Open(m_fileName, *converter);
}

bool wxSourceFileProcessor::Load(const wxString& encoding)
{
    if (m_lines.IsOpened())
        m_lines.Close();
    // Also drops lines that were inserted without a file being open, so when the file is missing
    // the processor ends up empty rather than holding the old text.
    m_lines.Clear();
    return ReadFile(encoding, m_lines);
}

bool wxSourceFileProcessor::Save(const wxString& encoding, bool onlyIfChanged)
{
    if (m_fileName.empty())
        return false;
    const bool exists = wxFileName::FileExists(m_fileName);
    if (exists && !wxFileName::IsFileWritable(m_fileName))
        return false;
    if (onlyIfChanged && exists) {
        wxTextFile current;
        // Lines are compared without their endings, so a difference in line ending alone counts as
        // unchanged. If the file cannot be read in this encoding, the text is written.
        if (ReadFile(encoding, current) && current.GetLineCount() == m_lines.GetLineCount()) {
            bool same = true;
            for (size_t i = 0; same && i < m_lines.GetLineCount(); ++i)
                same = current.GetLine(i) == m_lines.GetLine(i);
            if (same)
                return true;
        }
    }
    const std::unique_ptr<wxMBConv> converter = ConverterFor(encoding.empty() ? m_encoding : encoding);
    wxString text;
    const wxString eol = wxTextFile::GetEOL(m_lineEnding);
    for (size_t i = 0; i < m_lines.GetLineCount(); ++i)
        text << m_lines.GetLine(i) << eol;
    // The automatic converter cannot encode: writing takes UTF-8 then.
    const wxMBConv& writer =
        dynamic_cast<wxConvAuto*>(converter.get()) ? static_cast<const wxMBConv&>(wxConvUTF8) : *converter;
    const wxScopedCharBuffer bytes = text.mb_str(writer);
    // A failed conversion yields an empty buffer; without this test, a character the encoding
    // lacks would empty the file. A text of no lines is still written, as an empty file.
    if (!text.empty() && bytes.length() == 0)
        return false;
    // Written beside the file and renamed over it, so that a failed write leaves it as it was.
    wxTempFile out(m_fileName);
    return out.IsOpened() && out.Write(bytes.data(), bytes.length()) && out.Commit();
}

// Cuts the text at line feeds and adds one line for each piece: "a\n\nb" gives "a", "" and "b",
// while "a\n" gives just "a", and an empty text adds nothing.
bool wxSourceFileProcessor::InsertText(const wxString& text, int position)
{
    wxString rest = text;
    rest.Replace(wxS("\r"), wxString());
    while (!rest.empty()) {
        wxString line;
        const size_t feed = rest.find('\n');
        if (feed == wxString::npos) {
            line = rest;
            rest.clear();
        } else {
            line = rest.substr(0, feed);
            rest = rest.substr(feed + 1);
        }
        if (position < 0)
            m_lines.AddLine(line, kAddedLineEnding);
        else
            m_lines.InsertLine(line, static_cast<size_t>(position++), kAddedLineEnding);
    }
    return true;
}

wxString wxSourceFileProcessor::GetText(int first, int last) const
{
    wxString text;
    for (int i = std::max(first, 0); i <= last && i < GetLineCount(); ++i)
        text << m_lines.GetLine(i) << wxS("\n");
    return text;
}

wxString wxSourceFileProcessor::GetText() const
{
    return GetText(0, GetLineCount() - 1);
}

bool wxSourceFileProcessor::RemoveLines(int first, int last)
{
    // Goes backwards, since each removal shifts the lines after it down by one index.
    for (int i = std::min(last, GetLineCount() - 1); i >= std::max(first, 0); --i)
        m_lines.RemoveLine(static_cast<size_t>(i));
    return true;
}

// Compares whole lines apart from surrounding blanks, so "menu" does not find "menu2". With no
// begin marker, start and end are left untouched; with a begin marker but no end marker after it,
// start is set, end is -1 and the result is false.
bool wxSourceFileProcessor::FindSection(const wxString& name, int& start, int& end) const
{
    const wxString beginLine = GetBeginMarker(name);
    const wxString endLine = GetEndMarker(name);
    int begin = -1;
    for (int i = 0; i < GetLineCount() && begin < 0; ++i)
        if (Trimmed(m_lines.GetLine(i)) == beginLine)
            begin = i;
    if (begin < 0)
        return false;
    int finish = -1;
    for (int i = begin; i < GetLineCount() && finish < 0; ++i)
        if (Trimmed(m_lines.GetLine(i)) == endLine)
            finish = i;
    start = begin;
    end = finish;
    return finish >= 0;
}

bool wxSourceFileProcessor::ReplaceSectionLines(const wxString& text, int start, int end)
{
    RemoveLines(start + 1, end - 1);
    return InsertText(text, start + 1);
}

bool wxSourceFileProcessor::ReplaceSection(const wxString& name, const wxString& text, bool insertIfMissing,
                                           int position)
{
    int start = -1;
    int end = -1;
    if (FindSection(name, start, end))
        return ReplaceSectionLines(text, start, end);
    if (!insertIfMissing)
        return false;
    if (position < 0) {
        m_lines.AddLine(GetBeginMarker(name), kAddedLineEnding);
        InsertText(text, -1);
        m_lines.AddLine(GetEndMarker(name), kAddedLineEnding);
        return true;
    }
    const int before = GetLineCount();
    m_lines.InsertLine(GetBeginMarker(name), static_cast<size_t>(position), kAddedLineEnding);
    InsertText(text, position + 1);
    // The lines InsertText made; the 1 taken off is the begin marker. With ten lines, position 3
    // and a two-line text, the count reaches 13, so added is 2 and the end marker goes to 6.
    const int added = GetLineCount() - before - 1;
    m_lines.InsertLine(GetEndMarker(name), static_cast<size_t>(position + 1 + added), kAddedLineEnding);
    return true;
}

bool wxSourceFileProcessor::RemoveMarkerLines()
{
    for (int i = GetLineCount() - 1; i >= 0; --i) {
        const wxString& line = m_lines.GetLine(i);
        if (!line.Contains(m_beginMarker) && !line.Contains(m_endMarker))
            continue;
        // A marker must open the line after any indentation; a line that merely mentions one
        // further along stays. The section name is not looked at, so the markers of all sections
        // go and FindSection no longer finds them.
        const wxString leading = wxString(line).Trim(false);
        if (leading.StartsWith(m_beginMarker) || leading.StartsWith(m_endMarker))
            m_lines.RemoveLine(static_cast<size_t>(i));
    }
    return true;
}

bool wxSourceFileProcessor::MatchesLine(const wxString& line, const wxString& pattern) const
{
    // The plain test serves patterns without wildcards, while wxMatchWild has to cover the whole
    // line. Its false lets a wildcard match a leading dot too.
    return line.Contains(pattern) || wxMatchWild(pattern, line, false);
}

bool wxSourceFileProcessor::FindLine(const wxString& pattern, int& index, int firstLine) const
{
    for (int i = std::max(firstLine, 0); i < GetLineCount(); ++i)
        if (MatchesLine(m_lines.GetLine(i), pattern)) {
            index = i;
            return true;
        }
    return false;
}

bool wxSourceFileProcessor::ReplaceInAllLines(const wxString& oldText, const wxString& newText)
{
    bool replaced = false;
    for (int i = 0; i < GetLineCount(); ++i)
        if (ReplaceInLine(oldText, newText, i))
            replaced = true;
    return replaced;
}

bool wxSourceFileProcessor::ReplaceInLine(const wxString& oldText, const wxString& newText, int index)
{
    if (oldText.empty() || index < 0 || index >= GetLineCount())
        return false;
    // GetLine gives a reference here, so Replace changes the stored line itself, at every
    // occurrence.
    return m_lines.GetLine(index).Replace(oldText, newText) > 0;
}

bool wxSourceFileProcessor::FindMember(const wxString& className, const wxString& memberName, int& index) const
{
    return FindLine(className + wxS("::") + memberName, index, 0);
}

bool wxSourceFileProcessor::RenameMember(const wxString& className, const wxString& oldName,
                                         const wxString& newName)
{
    int index = -1;
    if (!FindMember(className, oldName, index))
        return false;
    return ReplaceInLine(className + wxS("::") + oldName, className + wxS("::") + newName, index);
}

bool wxSourceFileProcessor::RenameClass(const wxString& oldName, const wxString& newName)
{
    // Touches the name only where "::" follows it, so other mentions of the class stay as they
    // are.
    return ReplaceInAllLines(oldName + wxS("::"), newName + wxS("::"));
}

// Looks for "void name(", so functions of another return type are not found. When the braces never
// balance, the result is false although start is set and end is the last line.
bool wxSourceFileProcessor::FindFunction(const wxString& name, int& start, int& end) const
{
    int line = -1;
    if (!FindLine(wxS("void ") + name + wxS("("), line, 0))
        return false;
    start = line;
    // A comment just above the function belongs to it.
    for (int i = line - 1; i >= 0; --i) {
        const wxString& text = m_lines.GetLine(i);
        if (Trimmed(text).empty())
            continue;
        if (text.Contains(wxS("*/"))) {
            if (text.Contains(wxS("/*"))) {
                start = i;
            } else {
                for (int j = i - 1; j >= 0; --j)
                    if (m_lines.GetLine(j).Contains(wxS("/*"))) {
                        start = j;
                        break;
                    }
            }
            break;
        }
        // The code before ends here, so what follows it, line comments and blank lines included,
        // goes with the function.
        if (text.Contains(wxS("}"))) {
            start = i + 1;
            break;
        }
    }
    int total = 0;
    int balance = 0;
    for (int i = line + 1; i < GetLineCount(); ++i) {
        for (const wxUniChar c : m_lines.GetLine(i)) {
            if (c == '{') {
                ++total;
                ++balance;
            } else if (c == '}') {
                ++total;
                --balance;
            }
        }
        // The test on total keeps lines before the opening brace, where balance is also 0, from
        // ending the search. A body of "{", "if (a) {", "}", "}" gives balances 1, 2, 1, 0 and
        // ends on its fourth line.
        if (total > 0 && balance == 0) {
            end = i;
            return true;
        }
    }
    end = GetLineCount() - 1;
    return false;
}

bool wxSourceFileProcessor::FindMethodDeclaration(const wxString& className, const wxString& type,
                                                  const wxString& name, int& index) const
{
    int classLine = -1;
    if (!FindLine(wxS("*class*") + className + wxS(":*"), classLine, 0))
        return false;
    int classEnd = GetLineCount() - 1;
    for (int i = classLine + 1; i < GetLineCount(); ++i) {
        const wxString& text = m_lines.GetLine(i);
        // The class is taken to end at a line with "};" in the first column or at the next class
        // heading, whichever comes first; failing both, at the last line.
        if (wxMatchWild(wxS("};*"), text, false) || wxMatchWild(wxS("*class*:*"), text, false)) {
            classEnd = i;
            break;
        }
    }
    // Type, name and parenthesis must follow in this order on one line, with anything between: int
    // and Size match "virtual int GetSize() const;".
    const wxString pattern = wxS("*") + type + wxS("*") + name + wxS("*(*");
    for (int i = classLine; i < classEnd; ++i)
        if (wxMatchWild(pattern, m_lines.GetLine(i), false)) {
            index = i;
            return true;
        }
    return false;
}
