// Reading the reports of the Epub validator and of the Kindle converter into build messages.

#include "project/ebEpubError.h"

#include <wx/filefn.h>
#include <wx/intl.h>

namespace {

const size_t npos = wxString::npos;

// What FindLabel learned about one line. A fatal finding has the same severity as an error, so
// only the flag keeps the two apart when AddEpubCheckMessages counts them.
struct ReportLabel
{
    int severity = ebEpubError::Error;
    bool fatal = false;
    // Stays empty when the label has no parentheses.
    wxString code;
    // Where the text after the label and its colon starts.
    size_t textStart = npos;
};

// ASCII only. The first character outside this set ends the code in FindLabel and must then be the
// closing parenthesis.
bool IsCodeChar(wxUniChar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The earliest label of the line: "ERROR:", "WARNING:", "FATAL:" or the same followed by a code in
// parentheses ("ERROR(RSC-007):").
bool FindLabel(const wxString& line, ReportLabel& found)
{
    // The order of the rows does not decide which label wins; the position in the line does.
    const struct
    {
        const char* word;
        int severity;
        bool fatal;
    } labels[] = {{"ERROR", ebEpubError::Error, false},
                  {"WARNING", ebEpubError::Warning, false},
                  {"FATAL", ebEpubError::Error, true}};
    size_t best = npos;
    for (const auto& label : labels) {
        const wxString word(label.word);
        // Each hit must lie before the best one so far, so the leftmost label wins across all
        // words. In "WARNING: see ERROR: x" the ERROR row matches first, then the WARNING row
        // replaces it from position 0.
        for (size_t at = line.find(word); at != npos && at < best; at = line.find(word, at + 1)) {
            const size_t after = at + word.length();
            if (after < line.length() && line[after] == ':') {
                best = at;
                found = ReportLabel{label.severity, label.fatal, wxString(), after + 1};
                break;
            }
            // For "ERROR(RSC-007): text", after is 5 and close stops at 13, so the code is the 7
            // characters from 6 and the text starts at 15. An empty code, or a parenthesis without
            // the colon behind it, is no label and the search goes on.
            if (after < line.length() && line[after] == '(') {
                size_t close = after + 1;
                while (close < line.length() && IsCodeChar(line[close]))
                    ++close;
                if (close > after + 1 && close + 1 < line.length() && line[close] == ')' &&
                    line[close + 1] == ':') {
                    best = at;
                    found = ReportLabel{label.severity, label.fatal, line.Mid(after + 1, close - after - 1),
                                        close + 2};
                    break;
                }
            }
        }
    }
    return best != npos;
}

// Tells whether a path may end at this index, so that "book.epub" is not found inside
// "book.epub.bak". The length test must come first, as it guards the indexing after it.
bool EndsBookPath(const wxString& text, size_t end)
{
    return end == text.length() || text[end] == '/' || text[end] == '\\' || text[end] == '(' ||
           text[end] == ':';
}

// Where the checked book's path ends in the text. The validator writes the path it was given, or
// the same relative to its working folder; a folder whose name contains ".epub" must not be taken
// for the book.
size_t FindBookPathEnd(const wxString& text, const wxString& bookPath)
{
    // The tries run from strict to loose: the whole path or its relative form at the start of the
    // text, then the bare file name anywhere, and last any ".epub" that ends like a path.
    if (!bookPath.empty()) {
        wxArrayString forms;
        forms.Add(bookPath);
        const wxString cwd = wxGetCwd();
        // With the working folder "/home/u", the book "/home/u/out/book.epub" also gets the form
        // "./out/book.epub". The slash in the test keeps a sibling such as "/home/user2" from
        // matching.
        if (!cwd.empty() && bookPath.StartsWith(cwd + "/"))
            forms.Add("." + bookPath.Mid(cwd.length()));
        for (const wxString& form : forms) {
            if (text.StartsWith(form) && EndsBookPath(text, form.length()))
                return form.length();
        }
        // Empty when the path ends in a separator; the loop condition then skips this try.
        const wxString name = bookPath.AfterLast('/').AfterLast('\\');
        for (size_t at = text.find(name); !name.empty() && at != npos; at = text.find(name, at + 1)) {
            // The name must be a whole path component, so "book.epub" does not match the end of
            // "mybook.epub".
            const bool startsName = at == 0 || text[at - 1] == '/' || text[at - 1] == '\\';
            if (startsName && EndsBookPath(text, at + name.length()))
                return at + name.length();
        }
    }
    // Reached without a book path or when none of its forms occurs. The 5 added below is the
    // length of ".epub".
    for (size_t at = text.find(".epub"); at != npos; at = text.find(".epub", at + 1)) {
        if (EndsBookPath(text, at + 5))
            return at + 5;
    }
    return npos;
}

// The first "(line,column):" of the text (one or more numbers, each may be negative): the
// position of its "(" and the numbers; npos when there is none.
size_t FindPlaceNumbers(const wxString& text, wxString& numbers)
{
    // A file name may hold parentheses itself: in "ch(1).xhtml(12,5):" the first pair is passed
    // over because no colon follows it, and the second gives "12,5".
    for (size_t open = text.find('('); open != npos; open = text.find('(', open + 1)) {
        size_t i = open + 1;
        bool digits = false;
        bool valid = true;
        while (i < text.length() && text[i] != ')') {
            const wxUniChar c = text[i];
            // A minus counts only at the start of a number, that is right after the parenthesis or
            // a comma.
            if (c >= '0' && c <= '9')
                digits = true;
            else if (!(c == ',' || (c == '-' && (i == open + 1 || text[i - 1] == ','))))
                valid = false;
            ++i;
        }
        if (valid && digits && i + 1 < text.length() && text[i + 1] == ':') {
            numbers = text.Mid(open + 1, i - open - 1);
            return open;
        }
    }
    return npos;
}

// Turns "ERROR(RSC-005): ./book.epub/OPS/a.xhtml(12,5): bad" into file "OPS/a.xhtml", position 12
// and text "ERROR (EpubCheck): OPS/a.xhtml(12,5): RSC-005: bad". A line without a label, a book
// path or a colon after the path is refused, and message and fatal are then untouched. The
// message's source is left for the caller to set.
bool ParseCheckerLine(const wxString& line, const wxString& bookPath, ebEpubError& message, bool& fatal)
{
    ReportLabel label;
    if (!FindLabel(line, label))
        return false;
    wxString rest = line.Mid(label.textStart);
    rest.Trim(true).Trim(false);

    const size_t pathEnd = FindBookPathEnd(rest, bookPath);
    if (pathEnd == npos)
        return false;
    const wxString afterBook = rest.Mid(pathEnd);
    wxString numbers;
    wxString file;
    const size_t open = FindPlaceNumbers(afterBook, numbers);
    if (open != npos) {
        file = afterBook.Left(open);
        // The 3 covers both parentheses and the colon around the numbers.
        rest = afterBook.Mid(open + numbers.length() + 3);
    } else {
        const size_t colon = afterBook.find(':');
        if (colon == npos)
            return false;
        file = afterBook.Left(colon);
        rest = afterBook.Mid(colon + 1);
    }
    // Drops the separator between the book and the path inside it, so the file is relative to the
    // book's root.
    if (file.StartsWith("/") || file.StartsWith("\\"))
        file.Remove(0, 1);
    // A place in parentheses that holds no plain numbers still parts the file from its numbers.
    if (numbers.empty() && file.Contains("(") && file.Contains(")") && file.Find('(') < file.Find(')')) {
        numbers = file.AfterFirst('(').BeforeFirst(')');
        file = file.BeforeFirst('(');
    }

    // Stays -1 when the finding has no place or a negative one.
    int position = -1;
    if (!numbers.empty()) {
        // The leading number: "12,5" gives 12, and text that starts with no number gives 0.
        long value = 0;
        size_t digits = numbers.StartsWith("-") ? 1 : 0;
        while (digits < numbers.length() && numbers[digits] >= '0' && numbers[digits] <= '9')
            ++digits;
        if (!numbers.Left(digits).ToLong(&value))
            value = 0;
        // The validator writes (-1,-1) for a finding about a file as a whole.
        if (value < 0)
            numbers.clear();
        else
            position = static_cast<int>(value);
    }
    rest.Trim(true).Trim(false);

    const wxString couldNotParse = "could not parse ";
    if (file.empty() && rest.Contains(couldNotParse))
        file = rest.Mid(couldNotParse.length()).BeforeFirst(':');

    // A fatal finding is labelled ERROR here as well; only the fatal flag tells the caller more.
    const wxString labelText =
        wxString(label.severity == ebEpubError::Warning ? "WARNING" : "ERROR") + " (EpubCheck):";
    const wxString body = label.code.empty() ? rest : label.code + ": " + rest;
    wxString text;
    if (!numbers.empty())
        text = labelText + " " + file + "(" + numbers + "): " + body;
    else if (!file.empty())
        text = labelText + " " + file + ": " + body;
    else
        text = labelText + " " + body;
    message.SetFile(file);
    message.SetPosition(position);
    message.SetSeverity(label.severity);
    message.SetText(text, wxString());
    fatal = label.fatal;
    return true;
}

// Reads the number in front of a word such as "3 errors"; false when there is none.
bool ReadCount(const wxString& part, const wxString& word, int& count)
{
    wxString text = part;
    text.Trim(true).Trim(false);
    long value = 0;
    // "3 errors" splits into "3" and "errors". Singular and plural are both taken whatever the
    // number, and count is written only on success.
    const wxString number = text.BeforeFirst(' ');
    wxString name = text.AfterFirst(' ');
    if (!number.ToLong(&value) || value < 0)
        return false;
    if (name != word && name != word + "s")
        return false;
    count = static_cast<int>(value);
    return true;
}

} // namespace

// Matches against the book path held in m_sourceText, which AddEpubCheckMessages sets, so the
// result depends on the report added last. The fatal flag is dropped.
bool ebEpubErrors::ParseEpubCheckLine(ebEpubError& message, const wxArrayString& lines, size_t index) const
{
    if (index >= lines.size())
        return false;
    bool fatal = false;
    return ParseCheckerLine(lines[index], m_sourceText, message, fatal);
}

// Lines that are no findings are skipped. The counts are added to what the caller passes in, so
// they must start at zero for a count of this report alone. Returns the number of messages added.
unsigned ebEpubErrors::AddEpubCheckMessages(const wxArrayString& lines, const wxString& sourceText,
                                            bool clear, ebEpubCheckCounts* counts)
{
    if (clear)
        Clear();
    m_sourceText = sourceText;
    unsigned added = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        ebEpubError message;
        bool fatal = false;
        if (!ParseCheckerLine(lines[i], m_sourceText, message, fatal))
            continue;
        message.SetSource(ebEpubError::SourceEpubCheck);
        Add(message);
        ++added;
        if (counts) {
            // Tested before the severity, since a fatal finding also has severity Error.
            if (fatal)
                ++counts->fatals;
            else if (message.GetSeverity() == ebEpubError::Error)
                ++counts->errors;
            else
                ++counts->warnings;
        }
    }
    return added;
}

// Looks for a line such as "Messages: 0 fatals / 2 errors / 1 warning / 0 infos". If several lines
// fit, the last one wins; if none does, counts keeps its values.
bool ReadEpubCheckSummary(const wxArrayString& lines, ebEpubCheckCounts& counts)
{
    bool found = false;
    // Taken by value because trimming and StartsWith, which puts the remainder back into it,
    // change the line.
    for (wxString line : lines) {
        line.Trim(true).Trim(false);
        if (!line.StartsWith("Messages:", &line))
            continue;
        const wxArrayString parts = wxSplit(line, '/', '\0');
        // Read into a local first, so a line that fits only in part does not leave counts half
        // filled.
        ebEpubCheckCounts read;
        int infos = 0;
        if (parts.size() == 4 && ReadCount(parts[0], "fatal", read.fatals) &&
            ReadCount(parts[1], "error", read.errors) && ReadCount(parts[2], "warning", read.warnings) &&
            ReadCount(parts[3], "info", infos)) {
            counts = read;
            found = true;
        }
    }
    return found;
}

// Takes a line with "Error(...):" or "Warning(...):" anywhere in it, errors being tried first.
// "Error(x):E1: no link" becomes "ERROR (Kindlegen): E1: no link". No file or position is set.
bool ebEpubErrors::ParseKindleGenLine(ebEpubError& message, const wxArrayString& lines, size_t index)
{
    if (index >= lines.size())
        return false;
    const wxString& line = lines[index];
    int severity = ebEpubError::Error;
    wxString label;
    if (wxMatchWild("*Error(*):*", line, false)) {
        label = "ERROR (Kindlegen)";
    } else if (wxMatchWild("*Warning(*):*", line, false)) {
        severity = ebEpubError::Warning;
        label = "WARNING (Kindlegen)";
    } else {
        return false;
    }
    wxString text = line.Contains(":") ? line.AfterFirst(':') : wxString();
    text.Trim(true).Trim(false);
    // A message ending in "file :" has its path on the next line, which is joined on only if it
    // holds a separator. "C:\tmp\OPS\a.xhtml" is shortened to "OPS/a.xhtml"; without "OPS/" the
    // whole path stays. The caller still visits that next line by itself.
    if (wxMatchWild("*file :", text, false) && index + 1 < lines.size()) {
        wxString next = lines[index + 1];
        if (next.Contains("\\") || next.Contains("/")) {
            next.Replace("\\", "/");
            const int ops = next.Find("OPS/");
            if (ops != wxNOT_FOUND)
                next = next.Mid(static_cast<size_t>(ops));
            text += " " + next;
        }
    }
    message.SetSeverity(severity);
    message.SetText(label + ": " + text, wxString());
    return true;
}

unsigned ebEpubErrors::AddKindleGenMessages(const wxArrayString& lines, const wxString& sourceText,
                                            bool clear)
{
    if (clear)
        Clear();
    // The Kindle parser does not read this, but a later ParseEpubCheckLine would match against it.
    m_sourceText = sourceText;
    unsigned added = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        ebEpubError message;
        if (!ParseKindleGenLine(message, lines, i))
            continue;
        message.SetSource(ebEpubError::SourceKindleGen);
        Add(message);
        ++added;
    }
    return added;
}
