/*
 * Breaks text into lines that fit a given width and draws or measures them in a rectangle.
 * SplitTokens turns the text into words and break markers, WrapTextLines fills each line with as
 * many words as fit, and DrawWrappedText stacks the lines from a start height chosen by the flags.
 * Widths come from the device context, so its font must be selected before the call.
 */
#include "foundation/WrappedText.h"

#include <algorithm>
#include <vector>

namespace {

// A word, or a line break when empty.
std::vector<wxString> SplitTokens(const wxString& source)
{
    wxString text = source;
    text.Replace(wxS("\r\n"), wxS("\n"));

    std::vector<wxString> tokens;
    wxString word;
    const auto endWord = [&] {
        // Runs of spaces add no token, so an empty token can only mean a break.
        if (!word.empty()) {
            tokens.push_back(word);
            word.clear();
        }
    };
    const size_t length = text.length();
    for (size_t i = 0; i < length; ++i) {
        const wxUniChar c = text[i];
        if (c == ' ') {
            endWord();
        } else if (c == '\n' || c == '\r') {
            endWord();
            tokens.push_back(wxString());
            if (c == '\r')
                ++i;
        } else if (c == '%' && i + 1 < length) {
            // The pair is consumed together: in "%%n" the second "%" cannot start a break.
            if (text[i + 1] == 'n') {
                endWord();
                tokens.push_back(wxString());
            } else {
                word += c;
                word += text[i + 1];
            }
            ++i;
        } else {
            word += c;
        }
    }
    endWord();
    return tokens;
}

int TextWidth(wxDC& dc, const wxString& text)
{
    return dc.GetTextExtent(text).x;
}

} // namespace

wxArrayString WrapTextLines(wxDC& dc, const wxString& text, int width)
{
    wxArrayString lines;
    wxString line;
    for (const wxString& token : SplitTokens(text)) {
        if (token.empty()) {
            // Pushed even when empty, so "a\n\nb" keeps its blank middle line.
            lines.push_back(line);
            line.clear();
            continue;
        }
        const wxString candidate = line.empty() ? token : line + wxS(" ") + token;
        if (TextWidth(dc, candidate) <= width) {
            line = candidate;
        } else if (TextWidth(dc, token) <= width) {
            if (!line.empty())
                lines.push_back(line);
            line = token;
        } else {
            // An overlong word starts on the current line, and its tail stays open for the words
            // after it.
            if (!line.empty())
                line += wxS(" ");
            for (const wxUniChar c : token) {
                // A character wider than the whole rectangle still goes on a
                // line of its own rather than leaving empty lines behind.
                if (!line.empty() && TextWidth(dc, line + c) > width) {
                    lines.push_back(line);
                    line = c;
                } else {
                    line += c;
                }
            }
        }
    }
    // A break at the very end adds no extra line: "a\n" gives just "a".
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

bool DrawWrappedText(wxDC& dc, const wxString& text, const wxRect& rect, int flags, bool measureOnly,
                     int* height)
{
    const wxArrayString lines = WrapTextLines(dc, text, rect.width);
    const int lineHeight = dc.GetTextExtent(wxS("X")).y;
    // Negative when the text is too tall: three lines of 20 in a height of 50 give -10. Bottom
    // alignment then starts 10 above the rectangle and keeps the last line visible, while middle
    // alignment stays at the top.
    const int spare = rect.height - static_cast<int>(lines.size()) * lineHeight;

    int top = rect.y;
    if (flags & WRAPPED_TEXT_BOTTOM)
        top += spare;
    else if ((flags & WRAPPED_TEXT_MIDDLE) && spare / 2 >= 0)
        top += spare / 2;

    if (!measureOnly)
        dc.SetClippingRegion(rect);
    for (const wxString& line : lines) {
        if (!measureOnly) {
            // Right wins over centre when both flags are set. The max keeps the start of a line
            // wider than the rectangle visible.
            int x = rect.x;
            if (flags & WRAPPED_TEXT_RIGHT)
                x = std::max(rect.x, rect.x + rect.width - TextWidth(dc, line));
            else if (flags & WRAPPED_TEXT_CENTRE)
                x = std::max(rect.x, rect.x + (rect.width - TextWidth(dc, line)) / 2);
            dc.DrawText(line, x, top);
        }
        top += lineHeight;
    }
    if (!measureOnly)
        dc.DestroyClippingRegion();
    if (height)
        *height = top - rect.y;
    return true;
}
