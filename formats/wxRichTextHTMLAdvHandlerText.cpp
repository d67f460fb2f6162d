// The writer's text output: escaping, references, thin spaces, dash conversions and line breaks.

#include "formats/wxRichTextHTMLAdvHandler.h"

#include "foundation/StringHelpers.h"

#include <array>
#include <cstring>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

const wxString kNoBreakOpen = "<span style=\"white-space:nowrap;\">";
const wxString kNoBreakClose = "</span>";
const wchar_t kLineBreak = 0x1D;

bool IsSpaceChar(wxUniChar c)
{
    return IsSpaceCharacter(static_cast<wxChar>(c.GetValue()));
}

// A page text of tens of megabytes lies beyond what the allocator recycles, so each one is fresh
// memory, and taking it page fault by page fault cost more than escaping it: five times the text took
// ten to forty times as long. Large pages, and the whole block mapped in one call, make that a small
// part again. Advice only: a kernel that declines it changes nothing else.
void PrepareLargeBlock(const void* data, size_t bytes)
{
#ifdef __linux__
    const uintptr_t largePage = uintptr_t(2) << 20;
    if (bytes < 4 * largePage)
        return;
    const uintptr_t start = reinterpret_cast<uintptr_t>(data);
    const uintptr_t end = start + bytes;
    const auto advise = [&](uintptr_t alignment, int advice) {
        const uintptr_t first = (start + alignment - 1) & ~(alignment - 1);
        const uintptr_t last = end & ~(alignment - 1);
        if (last > first)
            madvise(reinterpret_cast<void*>(first), last - first, advice);
    };
    advise(largePage, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    advise(4096, MADV_POPULATE_WRITE);
#endif
#else
    (void)data;
    (void)bytes;
#endif
}

bool IsXMLForbidden(wxUniChar::value_type c)
{
    if (c < 0x20)
        return c != '\t' && c != '\n' && c != '\r';
    if (c >= 0xD800 && c <= 0xDFFF)
        return true;
    return c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF;
}

// What a character of a run becomes in the page; both ways of writing a run use these.
enum RunStandIn
{
    kAsItself,
    kAmpersand,
    kLessThan,
    kGreaterThan,
    kEnDash,
    kEmDash,
    kThinSpace,
    kSoftHyphen,
    kBreak,
    kDropped,
    kStandInCount
};

inline RunStandIn StandInFor(wxUniChar::value_type value)
{
    // Letters, most of the text, are none of the characters below.
    if (value >= '?' && value < 0xAD)
        return kAsItself;
    switch (value) {
    case '&':
        return kAmpersand;
    case '<':
        return kLessThan;
    case '>':
        return kGreaterThan;
    case 0x2013:
        return kEnDash;
    case 0x2014:
        return kEmDash;
    case 0x2009:
        return kThinSpace;
    case 0xAD:
        return kSoftHyphen;
    case kLineBreak:
        return kBreak;
    default:
        return IsXMLForbidden(value) ? kDropped : kAsItself;
    }
}

// The text of each stand-in (empty for a dropped character, null for one written as itself), given
// whether named references may stand and what a line break becomes.
void FillStandIns(const char* (&texts)[kStandInCount], bool named, const char* lineBreak)
{
    texts[kAsItself] = nullptr;
    texts[kAmpersand] = "&amp;";
    texts[kLessThan] = "&lt;";
    texts[kGreaterThan] = "&gt;";
    texts[kEnDash] = "&#8211;";
    texts[kEmDash] = "&#8212;";
    texts[kThinSpace] = named ? "&thinsp;" : "&#8201;";
    texts[kSoftHyphen] = named ? "&shy;" : "&#173;";
    texts[kBreak] = lineBreak;
    texts[kDropped] = "";
}

const char* LineBreakStandIn(bool preformatted, int flags)
{
    return preformatted ? "\n" : (flags & wxRICHTEXT_HANDLER_HTML_STRICT) ? "<br/>" : "<br>";
}

// The stand-ins as wide strings, made once for each of the six ways a run can be written, so that
// appending one converts and allocates nothing.
const wxString* WideStandIns(bool named, const char* lineBreak)
{
    static const std::array<std::array<wxString, kStandInCount>, 6> tables = [] {
        std::array<std::array<wxString, kStandInCount>, 6> made;
        const char* const breaks[3] = {"\n", "<br/>", "<br>"};
        for (size_t table = 0; table < made.size(); ++table) {
            const char* narrow[kStandInCount];
            FillStandIns(narrow, table >= 3, breaks[table % 3]);
            for (size_t i = 0; i < kStandInCount; ++i) {
                if (narrow[i])
                    made[table][i] = wxString::FromAscii(narrow[i]);
            }
        }
        return made;
    }();
    const size_t breakIndex = std::strcmp(lineBreak, "\n") == 0 ? 0 : std::strcmp(lineBreak, "<br/>") == 0 ? 1 : 2;
    return tables[(named ? 3 : 0) + breakIndex].data();
}

// HTML 4 names of the Latin-1 characters U+00A0 to U+00FF.
const char* const kLatin1Entities[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
    "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
    "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
    "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
    "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
    "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
    "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

struct NamedEntity
{
    wxUniChar::value_type code;
    const char* name;
};

// The special and symbol entities of HTML 4 that book text meets.
const NamedEntity kOtherEntities[] = {
    {0x152, "OElig"},   {0x153, "oelig"},   {0x160, "Scaron"},  {0x161, "scaron"},  {0x178, "Yuml"},
    {0x192, "fnof"},    {0x2C6, "circ"},    {0x2DC, "tilde"},   {0x2002, "ensp"},   {0x2003, "emsp"},
    {0x2009, "thinsp"}, {0x200C, "zwnj"},   {0x200D, "zwj"},    {0x200E, "lrm"},    {0x200F, "rlm"},
    {0x2013, "ndash"},  {0x2014, "mdash"},  {0x2018, "lsquo"},  {0x2019, "rsquo"},  {0x201A, "sbquo"},
    {0x201C, "ldquo"},  {0x201D, "rdquo"},  {0x201E, "bdquo"},  {0x2020, "dagger"}, {0x2021, "Dagger"},
    {0x2022, "bull"},   {0x2026, "hellip"}, {0x2030, "permil"}, {0x2032, "prime"},  {0x2033, "Prime"},
    {0x2039, "lsaquo"}, {0x203A, "rsaquo"}, {0x20AC, "euro"},   {0x2122, "trade"},  {0x2190, "larr"},
    {0x2191, "uarr"},   {0x2192, "rarr"},   {0x2193, "darr"},   {0x2212, "minus"},  {0x221E, "infin"},
    {0x2260, "ne"},     {0x2264, "le"},     {0x2265, "ge"}};

} // namespace

size_t wxRichTextHTMLAdvHandler::RemoveXMLForbiddenCharacters(wxString& text)
{
    size_t dropped = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        if (IsXMLForbidden((*it).GetValue()))
            ++dropped;
    }
    if (dropped == 0)
        return 0;
    wxString kept;
    kept.reserve(text.length() - dropped);
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        if (!IsXMLForbidden((*it).GetValue()))
            kept += *it;
    }
    text.swap(kept);
    return dropped;
}

bool wxRichTextHTMLAdvHandler::CanUseNamedEntities() const
{
    if (!m_xhtml)
        return true;
    return m_epubVersion <= 200 && m_htmlLevel <= 4;
}

wxString wxRichTextHTMLAdvHandler::EscapeHTMLAttribute(const wxString& text)
{
    wxString escaped;
    escaped.reserve(text.length() + 16);
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        if (IsXMLForbidden(c.GetValue()))
            continue;
        switch (c.GetValue()) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

void wxRichTextHTMLAdvHandler::ApplyHyphenationDictionary(wxString& text) const
{
    if (!m_hyphenationDictionary || m_hyphenationDictionary->empty())
        return;
    // Letters beyond ASCII count whatever the C library's locale says (Latin, Greek, Cyrillic...).
    const auto wordCharacter = [](wxUniChar c, bool inWord) {
        const wxUint32 code = c.GetValue();
        return wxIsalnum(c) || (code >= 0xC0 && code < 0x2000 && code != 0xD7 && code != 0xF7) ||
               (inWord && c == '-');
    };
    wxString out;
    out.reserve(text.length() + text.length() / 8);
    const size_t length = text.length();
    size_t position = 0;
    while (position < length) {
        const size_t start = position;
        while (position < length && !wordCharacter(text[position], false))
            ++position;
        out.append(text, start, position - start);
        const size_t wordStart = position;
        while (position < length && wordCharacter(text[position], true))
            ++position;
        const wxString word = text.substr(wordStart, position - wordStart);
        const auto found =
            word.length() >= 2 ? m_hyphenationDictionary->find(word.Lower()) : m_hyphenationDictionary->end();
        if (found == m_hyphenationDictionary->end() || found->second.empty()) {
            out << word;
            continue;
        }
        wxString replacement = found->second;
        replacement.Replace("--", "|");
        replacement.Replace("-", wxString(wxUniChar(0xAD)));
        if (wxIsupper(word[0]) && word.length() >= 2 && wxIsupper(word[1]))
            replacement.MakeUpper();
        else if (wxIsupper(word[0]))
            replacement[0] = wxToupper(replacement[0]);
        replacement.Replace("|", "-");
        out << replacement;
    }
    text.swap(out);
}

bool wxRichTextHTMLAdvHandler::NeedsFullTextConversion() const
{
    if (m_addThinSpaces || m_convertHorizontalBar || m_convertNonBreakingHyphen ||
        (m_hyphenationDictionary && !m_hyphenationDictionary->empty()))
        return true;
    for (size_t i = 0; i < m_substituteFrom.GetCount() && i < m_substituteTo.GetCount(); ++i) {
        if (!m_substituteFrom[i].empty())
            return true;
    }
    const wxString& encoding = GetEncoding();
    return !encoding.empty() && !encoding.Lower().Contains(wxS("utf"));
}

void wxRichTextHTMLAdvHandler::WriteText(wxRichTextObject* textObject, wxString& text)
{
    if (m_runSink) {
        wxUTF8TextSink& sink = *m_runSink;
        m_runSink = nullptr;
        if (m_fullTextConversion < 0)
            m_fullTextConversion = NeedsFullTextConversion() ? 1 : 0;
        if (sink.IsUTF8() && m_fullTextConversion == 0) {
            WritePlainRunText(text, sink);
            return;
        }
        // WriteRunText writes the run as converted here.
        m_runSink = &sink;
    }
    ApplyHyphenationDictionary(text);
    const bool named = CanUseNamedEntities();
    const wxString* standIns = WideStandIns(named, LineBreakStandIn(m_inPreformattedBlock >= 1, GetFlags()));
    const wxString& thinSpace = standIns[kThinSpace];
    const wxString& dropped = standIns[kDropped];

    // User substitutions run on the source characters, so that a substitution can neither damage an
    // entity nor put a bare markup character into the page.
    for (size_t i = 0; i < m_substituteFrom.GetCount() && i < m_substituteTo.GetCount(); ++i) {
        if (!m_substituteFrom[i].empty())
            text.Replace(m_substituteFrom[i], m_substituteTo[i]);
    }

    // An opening dash of a paragraph keeps its space as a thin space.
    if (m_addThinSpaces && textObject && textObject->GetParent() && text.length() >= 2 &&
        textObject->GetRange().GetStart() == textObject->GetParent()->GetRange().GetStart() &&
        (text[0] == wxUniChar(0x2013) || text[0] == wxUniChar(0x2014)) && IsSpaceChar(text[1]))
        text[1] = wxUniChar(0x2009);

    const wxString sequence = kNoBreakOpen + thinSpace + kNoBreakClose;
    // Null for a character written as itself; an empty text for one XML forbids.
    const auto replacement = [&](wxUniChar::value_type value) -> const wxString* {
        const RunStandIn kind = StandInFor(value);
        return kind == kAsItself ? nullptr : &standIns[kind];
    };
    wxString out;
    // Length of out before the raw space character that was written last; npos when the last thing
    // written was not one.
    size_t beforeLastSpace = wxString::npos;
    const size_t length = text.length();
    size_t index = 0;
    // Appends what stands for a character in the page; false for a character written as itself.
    const auto escape = [&](wxUniChar::value_type value) {
        const wxString* standIn = replacement(value);
        if (!standIn)
            return false;
        if (standIn == &dropped)
            ++m_droppedCharacters;
        else
            out += *standIn;
        return true;
    };
    // The longest text a character can become: its stand-in, or itself with the thin-space
    // sequences put around it.
    const auto longest = [&](wxUniChar::value_type value) -> size_t {
        if (const wxString* standIn = replacement(value))
            return standIn->length();
        if (!m_addThinSpaces)
            return 1;
        if (value == '/')
            return 2 * sequence.length() + 1;
        if (value == '!' || value == '?' || value == ':' || value == ';' || value == 0xBB || value == 0xAB)
            return sequence.length() + 1;
        return 1;
    };
    // Two passes over the source: the first measures the page text, so that it is allocated once (a
    // string that outgrows its room is copied whole each time), and the second writes it.
    const wxStringCharType* data = text.wx_str();
    size_t outLength = 0;
    for (size_t i = 0; i < length; ++i)
        outLength += longest(static_cast<wxUniChar::value_type>(data[i]));
    out.reserve(outLength);
    PrepareLargeBlock(out.wx_str(), outLength * sizeof(wxStringCharType));
    if (!m_addThinSpaces) {
        // Runs of ordinary characters are copied whole.
        size_t runStart = 0;
        for (size_t i = 0; i < length; ++i) {
            const wxUniChar::value_type value = static_cast<wxUniChar::value_type>(data[i]);
            const wxString* standIn = replacement(value);
            if (!standIn)
                continue;
            out.append(data + runStart, i - runStart);
            runStart = i + 1;
            if (standIn == &dropped)
                ++m_droppedCharacters;
            else
                out += *standIn;
        }
        out.append(data + runStart, length - runStart);
        index = length;
    }
    for (wxString::const_iterator it = text.begin(); index < length && it != text.end(); ++it, ++index) {
        const wxUniChar c = *it;
        const wxUniChar::value_type value = c.GetValue();
        if (value == kLineBreak || IsXMLForbidden(value)) {
            escape(value);
            beforeLastSpace = wxString::npos;
            continue;
        }
        const bool before =
            value == '!' || value == '?' || value == ':' || value == ';' || value == '/' || value == 0xBB;
        const bool after = value == '/' || value == 0xAB;
        bool written = false;
        if (before) {
            const bool inner = index > 0 && index + 1 < length && !IsSpaceChar(text[index - 1]) &&
                               !IsSpaceChar(text[index + 1]);
            if (!(value == ':' && inner)) {
                if (beforeLastSpace != wxString::npos)
                    out.Truncate(beforeLastSpace);
                out += sequence;
                out += c;
                written = true;
            }
        }
        if (after) {
            if (!written)
                out += c;
            out += sequence;
            if (index + 1 < length && IsSpaceChar(text[index + 1])) {
                ++it;
                ++index;
            }
            beforeLastSpace = wxString::npos;
            continue;
        }
        beforeLastSpace = wxString::npos;
        if (written || escape(value))
            continue;
        if (IsSpaceChar(c))
            beforeLastSpace = out.length();
        out += c;
    }

    if (m_convertHorizontalBar || m_convertNonBreakingHyphen) {
        // A converted dash stays on one line with its neighbours unless one of these stands before it.
        const wxString breakable = wxString("\t\n ;<>") + wxUniChar(0xA0) + wxUniChar(0x2006) +
                                   wxUniChar(0x2009) + wxUniChar(0x2014) + wxUniChar(0x202F);
        wxString converted;
        converted.reserve(out.length() + 16);
        const size_t count = out.length();
        for (size_t i = 0; i < count; ++i) {
            const wxUniChar c = out[i];
            wxUniChar dash;
            if (c == wxUniChar(0x2015) && m_convertHorizontalBar)
                dash = wxUniChar(0x2014);
            else if (c == wxUniChar(0x2011) && m_convertNonBreakingHyphen)
                dash = '-';
            else {
                converted += c;
                continue;
            }
            if (!converted.empty() && i > 0 && breakable.Find(converted.Last()) == wxNOT_FOUND) {
                const wxUniChar last = converted.Last();
                converted.RemoveLast();
                converted += kNoBreakOpen;
                converted += last;
                converted += dash;
                converted += kNoBreakClose;
            } else if (i + 1 == count || IsSpaceChar(out[i + 1])) {
                converted += dash;
            } else if (out[i + 1] != '>' && out[i + 1] != '<' && out[i + 1] != '&') {
                converted += kNoBreakOpen;
                converted += dash;
                converted += out[i + 1];
                converted += kNoBreakClose;
                ++i;
            } else {
                converted += dash;
            }
        }
        out.swap(converted);
    }

    if (!GetEncoding().Lower().Contains(wxS("utf")) && !GetEncoding().empty())
        ConvertToNamedEntities(out);
    text.swap(out);
}

void wxRichTextHTMLAdvHandler::WriteRunText(wxRichTextObject* textObject, wxString& text,
                                            wxUTF8TextSink& stream)
{
    // WriteText writes the run itself when it can (and clears the sink); any other conversion leaves
    // its result in the text.
    struct Run
    {
        wxUTF8TextSink*& sink;
        ~Run() { sink = nullptr; }
    } run{m_runSink};
    m_runSink = &stream;
    WriteText(textObject, text);
    if (m_runSink)
        stream << text;
}

void wxRichTextHTMLAdvHandler::WritePlainRunText(const wxString& text, wxUTF8TextSink& stream)
{
    const char* standIns[kStandInCount];
    FillStandIns(standIns, CanUseNamedEntities(), LineBreakStandIn(m_inPreformattedBlock >= 1, GetFlags()));
    std::string& out = stream.GetBytes();
    const wxStringCharType* data = text.wx_str();
    const size_t length = text.length();
    out.reserve(out.size() + length + length / 8);
    for (size_t i = 0; i < length; ++i) {
        const wxUniChar::value_type value = static_cast<wxUniChar::value_type>(data[i]);
        const RunStandIn kind = StandInFor(value);
        if (kind == kAsItself) {
            if (value < 0x80)
                out.push_back(static_cast<char>(value));
            else
                stream.AppendCharacter(value);
        } else if (kind == kDropped) {
            ++m_droppedCharacters;
        } else {
            out.append(standIns[kind]);
        }
    }
}

void wxRichTextHTMLAdvHandler::ConvertToNamedEntities(wxString& text)
{
    const bool named = CanUseNamedEntities();
    wxString out;
    out.reserve(text.length() + 16);
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUniChar::value_type code = (*it).GetValue();
        if (code < 0xA0) {
            out += *it;
            continue;
        }
        // Where a named reference may not stand (an Epub 3 page), the number serves.
        if (!named) {
            out += wxString::Format("&#%u;", static_cast<unsigned>(code));
            continue;
        }
        const char* name = nullptr;
        if (code <= 0xFF)
            name = kLatin1Entities[code - 0xA0];
        else {
            for (const NamedEntity& entity : kOtherEntities) {
                if (entity.code == code) {
                    name = entity.name;
                    break;
                }
            }
        }
        if (name)
            out << "&" << name << ";";
        else
            out += *it;
    }
    text.swap(out);
}

bool wxRichTextHTMLAdvHandler::IsPropertyTrue(const wxRichTextProperties& properties, const wxString& name)
{
    const int index = properties.Find(name);
    if (index == wxNOT_FOUND)
        return false;
    const wxVariant& value = properties[index];
    if (value.GetType() == "bool")
        return value.GetBool();
    if (value.GetType() == "long")
        return value.GetLong() != 0;
    const wxString text = value.GetString().Lower();
    return text == "1" || text == "true" || text == "yes";
}
