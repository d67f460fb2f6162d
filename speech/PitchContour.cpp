/*
 * Turns contour text into a list of targets and back. ParseContour cuts out each parenthesised
 * pair and stores both halves as trimmed text; LeadingNumber works the numbers out from that text
 * whenever they are asked for, so a fraction survives until a setter overwrites it. Sort goes by
 * these numbers, while FormatContour writes the texts in the order it finds them.
 */
#include "speech/PitchContour.h"

#include <wx/arrstr.h>

#include <algorithm>

namespace {

// Only the characters below 127 that the C library counts as white space.
bool IsSpace(wxUniChar c)
{
    return c < 127 && (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f');
}

wxString Trimmed(const wxString& text)
{
    size_t start = 0;
    size_t end = text.length();
    while (start < end && IsSpace(text[start]))
        ++start;
    while (end > start && IsSpace(text[end - 1]))
        --end;
    return text.Mid(start, end - start);
}

wxString TrimmedEnd(const wxString& text)
{
    size_t end = text.length();
    while (end > 0 && IsSpace(text[end - 1]))
        --end;
    return text.Left(end);
}

// Leading white space, an optional sign and decimal digits up to the first other character.
int LeadingNumber(const wxString& text)
{
    // The plus dropped here may be followed by white space and a second sign: "+-5%" gives -5.
    // "-12.7%" gives -12, because the point ends the digits.
    size_t at = 0;
    if (!text.empty() && text[0] == '+')
        at = 1;
    while (at < text.length() && IsSpace(text[at]))
        ++at;
    bool negative = false;
    if (at < text.length() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    long long value = 0;
    while (at < text.length() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        // Far beyond any percentage: kept from overflowing.
        if (value > 1000000000LL)
            value = 1000000000LL;
        ++at;
    }
    // The cap fits an int with either sign, so the cast loses nothing.
    return static_cast<int>(negative ? -value : value);
}

bool IsPercentage(const wxString& text)
{
    // A bare "0" passes, but "+0" or "00" without a percent sign does not.
    return text.Find('%') != wxNOT_FOUND || text == wxS("0");
}

// Pieces from left to right; none once only commas remain, except that a non-empty inside always
// gives a first piece.
wxArrayString SplitPieces(const wxString& inside)
{
    wxArrayString pieces;
    wxString rest = inside;
    bool first = true;
    while (!rest.empty()) {
        // Trailing commas add no pieces: "50%,+10%,," gives two. A doubled comma in the middle
        // does: "50%,,+10%" gives three, the second empty, and ParseContour passes that group
        // over.
        if (!first && rest.find_first_not_of(',') == wxString::npos)
            break;
        const size_t comma = rest.find(',');
        pieces.Add(Trimmed(comma == wxString::npos ? rest : rest.Left(comma)));
        rest = comma == wxString::npos ? wxString() : rest.Mid(comma + 1);
        first = false;
    }
    return pieces;
}

} // namespace

void qbPitchContourTarget::SetTime(long percent)
{
    m_time = wxString::Format("%ld%%", percent);
}

void qbPitchContourTarget::SetPitch(long percent)
{
    // The minus comes from %ld itself, so only zero and above need a sign added.
    m_pitch = wxString::Format(percent >= 0 ? "+%ld%%" : "%ld%%", percent);
}

int qbPitchContourTarget::GetTimeValue() const
{
    return LeadingNumber(m_time);
}

int qbPitchContourTarget::GetPitchValue() const
{
    return LeadingNumber(m_pitch);
}

bool qbPitchContourTarget::IsTimePercentage() const
{
    return IsPercentage(m_time);
}

bool qbPitchContourTarget::IsPitchPercentage() const
{
    return IsPercentage(m_pitch);
}

qbPitchContourTargetArray& qbPitchContourTargetArray::operator=(const qbPitchContourTargetArray& other)
{
    if (this == &other)
        return *this;
    m_targets.clear();
    for (const auto& target : other.m_targets)
        Add(*target);
    return *this;
}

void qbPitchContourTargetArray::RemoveAt(size_t index)
{
    if (index < m_targets.size())
        m_targets.erase(m_targets.begin() + index);
}

void qbPitchContourTargetArray::Sort()
{
    // Stable, so targets at the same time keep their order.
    std::stable_sort(m_targets.begin(), m_targets.end(),
                     [](const auto& a, const auto& b) { return a->GetTimeValue() < b->GetTimeValue(); });
}

wxString FormatContour(const qbPitchContourTargetArray& targets)
{
    wxString text;
    for (size_t i = 0; i < targets.GetCount(); ++i) {
        if (i > 0)
            text += ' ';
        text += "(" + targets.Item(i).GetTime() + "," + targets.Item(i).GetPitch() + ")";
    }
    return text;
}

bool ParseContour(const wxString& text, qbPitchContourTargetArray& targets)
{
    targets.Clear();
    int bad = 0;
    wxString rest = Trimmed(text);
    while (!rest.empty()) {
        const size_t open = rest.find('(');
        if (open == wxString::npos)
            break;
        rest = rest.Mid(open + 1);
        const size_t close = rest.find(')');
        // An opening parenthesis without its partner ends the parse; the pairs before it stay.
        if (close == wxString::npos)
            break;
        const wxArrayString pieces = SplitPieces(rest.Left(close));
        if (pieces.size() == 2) {
            const qbPitchContourTarget target(pieces[0], pieces[1]);
            // A bad value is only counted: the pair is still added and the parse goes on, so the
            // caller gets every pair read along with the false.
            bad += target.IsTimePercentage() ? 0 : 1;
            bad += target.IsPitchPercentage() ? 0 : 1;
            targets.Add(target);
        }
        rest = TrimmedEnd(rest.Mid(close + 1));
    }
    return bad == 0;
}
