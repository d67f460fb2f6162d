/*
 * Splits HTML text into a flat list of records (open tags, close tags, text, entities,
 * directives), which hang as siblings under one top-level tag that owns them. ParseFile and
 * ParseStream decode bytes and unify line ends, then ParseString walks the text with one shared
 * position; the helper that recognises the next characters consumes them and appends its records.
 * Nesting is not built while parsing: an element's content is found by walking forward from its
 * open tag to a close tag. NumberTags can afterwards give open and close tags matching levels,
 * which SkipToMatchingCloseTag depends on. Write turns the records back into markup.
 */
#include "formats/wxSimpleHtmlParser.h"

#include "foundation/TextDecoding.h"

#include <wx/wfstream.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// GetName returns a reference, so the fixed name of text records has to live in a static rather
// than a temporary.
const wxString& TextName()
{
    static const wxString name("TEXT");
    return name;
}

void WriteText(wxOutputStream& stream, const wxString& text)
{
    // The buffer is a named local so that the bytes outlive the call to Write; its length counts
    // UTF-8 bytes, which can exceed the number of characters.
    const wxScopedCharBuffer bytes = text.utf8_str();
    stream.Write(bytes.data(), bytes.length());
}

// Line ends of any system become line feeds.
wxString JoinLines(const wxString& text, bool newlineAfterLast)
{
    wxString joined;
    joined.reserve(text.length() + 1);
    const size_t length = text.length();
    for (size_t i = 0; i < length; ++i) {
        const wxUniChar c = text[i];
        if (c == '\r') {
            // A carriage return and line feed pair counts as one line end: "a\r\nb\rc" becomes
            // "a\nb\nc".
            if (i + 1 < length && text[i + 1] == '\n')
                ++i;
            joined += '\n';
        } else
            joined += c;
    }
    // Empty text stays empty here, so an empty stream does not turn into a lone line feed.
    if (newlineAfterLast && !joined.empty() && !joined.EndsWith("\n"))
        joined += '\n';
    // Takes off one line feed at most: "a\n\n" becomes "a\n".
    if (!newlineAfterLast && joined.EndsWith("\n"))
        joined.RemoveLast();
    return joined;
}

// The limit handed to ReadStreamBytes for files and streams alike, 64 MiB; text given straight to
// ParseString is not measured against it.
constexpr size_t kMaxStreamBytes = 64 * 1024 * 1024;

} // namespace

// An empty value is written as the bare name, so checked="" comes out as checked. Quoted strings
// that ReadAttributes stored as names also take this path and come out without their quotes.
void wxSimpleHtmlAttribute::Write(wxOutputStream& stream) const
{
    if (m_value.empty())
        WriteText(stream, m_name);
    else
        WriteText(stream, m_name + "=\"" + m_value + "\"");
}

wxSimpleHtmlTag::wxSimpleHtmlTag() = default;

// m_value has two uses: the text of a text record, and the name of every other kind. A name passed
// for a text record is therefore dropped, or it would show up as its text.
wxSimpleHtmlTag::wxSimpleHtmlTag(const wxString& name, int kind) : m_value(kind == wxSimpleHtmlTag_Text ? wxString() : name), m_kind(kind) {}

wxSimpleHtmlTag::wxSimpleHtmlTag(const wxSimpleHtmlTag& other)
{
    Copy(other);
}

// Deleting a tag does not unlink it from its parent or siblings, so a tag still in a list must go
// through its parent's ClearChildren, which resets the list as a whole.
wxSimpleHtmlTag::~wxSimpleHtmlTag()
{
    ClearChildren();
    ClearAttributes();
}

// Replaces the attributes and the whole subtree with new copies. The parent pointer is taken over,
// but the copy is not entered in that parent's child list and has no siblings until somebody
// appends it.
void wxSimpleHtmlTag::Copy(const wxSimpleHtmlTag& other)
{
    ClearChildren();
    ClearAttributes();
    m_value = other.m_value;
    m_kind = other.m_kind;
    m_level = other.m_level;
    m_parent = other.m_parent;
    m_next = nullptr;
    m_previous = nullptr;
    for (wxSimpleHtmlAttribute* attribute = other.m_firstAttribute; attribute; attribute = attribute->GetNext())
        AddAttribute(attribute->GetName(), attribute->GetValue());
    // Copies tree by tree with a work list, not by recursion.
    std::vector<std::pair<const wxSimpleHtmlTag*, wxSimpleHtmlTag*>> pending{{&other, this}};
    while (!pending.empty()) {
        // Each entry pairs a source tag with its finished copy, whose children are still to be
        // made. The order in which entries are taken does not matter, because all children of one
        // tag are appended in a single pass, in source order.
        const auto [source, target] = pending.back();
        pending.pop_back();
        for (const wxSimpleHtmlTag* child = source->m_firstChild; child; child = child->m_next) {
            auto* copy = new wxSimpleHtmlTag(wxString(), child->m_kind);
            // Set directly, since the constructor would discard the value of a text record.
            copy->m_value = child->m_value;
            copy->m_level = child->m_level;
            for (wxSimpleHtmlAttribute* attribute = child->m_firstAttribute; attribute;
                 attribute = attribute->GetNext())
                copy->AddAttribute(attribute->GetName(), attribute->GetValue());
            target->AppendTag(copy);
            if (child->m_firstChild)
                pending.emplace_back(child, copy);
        }
    }
}

const wxString& wxSimpleHtmlTag::GetName() const
{
    return m_kind == wxSimpleHtmlTag_Text ? TextName() : m_value;
}

const wxString& wxSimpleHtmlTag::GetText() const
{
    static const wxString none;
    return m_kind == wxSimpleHtmlTag_Text ? m_value : none;
}

// Joins only the direct text children, not text deeper down. An open tag made by the parser has no
// children, its content being the siblings after it; CollectTextUntilClose gathers that.
wxString wxSimpleHtmlTag::GetContentText() const
{
    if (m_kind == wxSimpleHtmlTag_Text)
        return m_value;
    wxString text;
    for (wxSimpleHtmlTag* child = m_firstChild; child; child = child->m_next)
        if (child->m_kind == wxSimpleHtmlTag_Text)
            text += child->m_value;
    return text;
}

// Compares without building a wxString and folds only the letters A to Z, so the result does not
// depend on the locale: "PRE" matches "pre".
bool wxSimpleHtmlTag::IsSameNoCase(const wxString& text, const char* ascii)
{
    const size_t length = text.length();
    size_t i = 0;
    for (; ascii[i]; ++i) {
        if (i >= length)
            return false;
        wxUniChar c = text[i];
        char a = ascii[i];
        if (c >= 'A' && c <= 'Z')
            c = wxUniChar(c.GetValue() - 'A' + 'a');
        if (a >= 'A' && a <= 'Z')
            a = char(a - 'A' + 'a');
        if (c != wxUniChar(a))
            return false;
    }
    // The loop ends with the ASCII text, so a longer first text must still be refused here:
    // "prefix" does not equal "pre".
    return i == length;
}

// Names may repeat, as AddAttribute does not look for duplicates; the first one in source order
// wins.
wxSimpleHtmlAttribute* wxSimpleHtmlTag::FindAttribute(const char* name) const
{
    for (wxSimpleHtmlAttribute* attribute = m_firstAttribute; attribute; attribute = attribute->GetNext())
        if (IsSameNoCase(attribute->GetName(), name))
            return attribute;
    return nullptr;
}

// When the attribute is missing, value keeps what the caller put in it, so a default can be set
// beforehand. The overload that returns a string cannot tell a missing attribute from an empty
// one.
bool wxSimpleHtmlTag::GetAttributeValue(const char* name, wxString& value) const
{
    const wxSimpleHtmlAttribute* attribute = FindAttribute(name);
    if (!attribute)
        return false;
    value = attribute->GetValue();
    return true;
}

wxString wxSimpleHtmlTag::GetAttributeValue(const char* name) const
{
    const wxSimpleHtmlAttribute* attribute = FindAttribute(name);
    return attribute ? attribute->GetValue() : wxString();
}

wxSimpleHtmlAttribute* wxSimpleHtmlTag::FindAttribute(const wxString& name) const
{
    for (wxSimpleHtmlAttribute* attribute = m_firstAttribute; attribute; attribute = attribute->GetNext())
        if (attribute->GetName().IsSameAs(name, false))
            return attribute;
    return nullptr;
}

bool wxSimpleHtmlTag::HasAttribute(const wxString& name) const
{
    return FindAttribute(name) != nullptr;
}

// The value is compared without regard to case as well, and only against the first attribute of
// that name.
bool wxSimpleHtmlTag::HasAttribute(const wxString& name, const wxString& value) const
{
    const wxSimpleHtmlAttribute* attribute = FindAttribute(name);
    return attribute && attribute->GetValue().IsSameAs(value, false);
}

bool wxSimpleHtmlTag::GetAttributeValue(const wxString& name, wxString& value) const
{
    const wxSimpleHtmlAttribute* attribute = FindAttribute(name);
    if (!attribute)
        return false;
    value = attribute->GetValue();
    return true;
}

wxString wxSimpleHtmlTag::GetAttributeValue(const wxString& name) const
{
    const wxSimpleHtmlAttribute* attribute = FindAttribute(name);
    return attribute ? attribute->GetValue() : wxString();
}

// The tag owns the new attribute until ClearAttributes. The tail pointer makes appending constant
// in time and keeps source order, which Write relies on to reproduce the tag.
void wxSimpleHtmlTag::AddAttribute(const wxString& name, const wxString& value)
{
    auto* attribute = new wxSimpleHtmlAttribute(name, value);
    if (m_lastAttribute)
        m_lastAttribute->SetNext(attribute);
    else
        m_firstAttribute = attribute;
    m_lastAttribute = attribute;
}

size_t wxSimpleHtmlTag::GetAttributeCount() const
{
    size_t count = 0;
    for (wxSimpleHtmlAttribute* attribute = m_firstAttribute; attribute; attribute = attribute->GetNext())
        ++count;
    return count;
}

// Null when the index is past the end. Each call walks from the first attribute, so a loop over
// all of them is cheaper through GetNext.
wxSimpleHtmlAttribute* wxSimpleHtmlTag::GetAttribute(size_t index) const
{
    wxSimpleHtmlAttribute* attribute = m_firstAttribute;
    while (attribute && index-- > 0)
        attribute = attribute->GetNext();
    return attribute;
}

void wxSimpleHtmlTag::ClearAttributes()
{
    wxSimpleHtmlAttribute* attribute = m_firstAttribute;
    while (attribute) {
        // The link must be read before the delete, as it is stored in the attribute being freed.
        wxSimpleHtmlAttribute* next = attribute->GetNext();
        delete attribute;
        attribute = next;
    }
    m_firstAttribute = m_lastAttribute = nullptr;
}

// Takes ownership of the child, which ClearChildren later deletes. The child's old links are
// overwritten without unlinking it anywhere, so it must not be in another list at the time of the
// call.
void wxSimpleHtmlTag::AppendTag(wxSimpleHtmlTag* child)
{
    child->m_parent = this;
    child->m_next = nullptr;
    child->m_previous = m_lastChild;
    if (m_lastChild)
        m_lastChild->m_next = child;
    else
        m_firstChild = child;
    m_lastChild = child;
}

size_t wxSimpleHtmlTag::GetChildCount() const
{
    size_t count = 0;
    for (wxSimpleHtmlTag* child = m_firstChild; child; child = child->m_next)
        ++count;
    return count;
}

wxSimpleHtmlTag* wxSimpleHtmlTag::GetChild(size_t index) const
{
    wxSimpleHtmlTag* child = m_firstChild;
    while (child && index-- > 0)
        child = child->m_next;
    return child;
}

void wxSimpleHtmlTag::ClearChildren()
{
    // Each deleted tag hands its own children to the work list first, so that deleting a deep tree
    // never recurses.
    std::vector<wxSimpleHtmlTag*> pending;
    for (wxSimpleHtmlTag* child = m_firstChild; child; child = child->m_next)
        pending.push_back(child);
    m_firstChild = m_lastChild = nullptr;
    while (!pending.empty()) {
        wxSimpleHtmlTag* tag = pending.back();
        pending.pop_back();
        for (wxSimpleHtmlTag* child = tag->m_firstChild; child; child = child->m_next)
            pending.push_back(child);
        // The children are on the work list by now; with the links cleared, the destructor's own
        // ClearChildren finds nothing and cannot free them a second time.
        tag->m_firstChild = tag->m_lastChild = nullptr;
        delete tag;
    }
}

// Searches the siblings after this tag, never the tag itself or any children. The kind is not
// checked, so a close tag can match too; asking for an attribute rules out the parser's close
// tags, which carry none.
wxSimpleHtmlTag* wxSimpleHtmlTag::FindTag(const wxString& name, const wxString& attributeName) const
{
    for (wxSimpleHtmlTag* tag = m_next; tag; tag = tag->m_next)
        if (tag->NameIs(name) && (attributeName.empty() || tag->HasAttribute(attributeName)))
            return tag;
    return nullptr;
}

wxSimpleHtmlTag* wxSimpleHtmlTag::FindPreviousSibling(wxSimpleHtmlTag* tag, wxSimpleHtmlTag* parent)
{
    if (!tag || !parent || tag->m_parent != parent)
        return nullptr;
    return tag->m_previous;
}

// Moves the caller's pointer to the first record that is not text, or to null when only text is
// left. A tag that is not text stays where it is.
void wxSimpleHtmlTag::SkipTextTags(wxSimpleHtmlTag*& tag)
{
    while (tag && tag->IsTextRecord())
        tag = tag->m_next;
}

// Whitespace can be spread over several text records, so trimming goes on until one keeps some
// text or another kind of record follows. The records " ", "\n" and "  a" become "", "" and "a";
// emptied records stay in the list.
void wxSimpleHtmlTag::TrimFollowingWhitespace()
{
    for (wxSimpleHtmlTag* tag = m_next; tag && tag->IsTextRecord(); tag = tag->m_next) {
        size_t start = 0;
        const wxString& text = tag->GetText();
        while (start < text.length() &&
               (text[start] == ' ' || text[start] == '\t' || text[start] == '\n' || text[start] == '\r'))
            ++start;
        if (start > 0)
            tag->m_value.erase(0, start);
        if (!tag->m_value.empty())
            break;
    }
}

void wxSimpleHtmlTag::RemoveFollowingNewline()
{
    wxSimpleHtmlTag* tag = m_next;
    if (!tag || !tag->IsTextRecord())
        return;
    // ParseText can leave an empty record, for instance for a lone tab, so one such record is
    // stepped over before looking for the line feed. At most one line feed is removed.
    if (tag->m_value.empty())
        tag = tag->m_next;
    if (tag && tag->IsTextRecord() && tag->m_value.StartsWith("\n"))
        tag->m_value.erase(0, 1);
}

// Appends to text without clearing it, beginning with start itself. The first close tag of that
// name ends the walk, whatever its level; without one, it runs to the last sibling. Entities are
// separate records and are not included. The result is true in every case.
bool wxSimpleHtmlTag::CollectTextUntilClose(wxSimpleHtmlTag* start, wxString& text, const wxString& name)
{
    for (wxSimpleHtmlTag* tag = start; tag; tag = tag->m_next) {
        if (tag->m_kind == wxSimpleHtmlTag_Close && tag->NameIs(name))
            break;
        if (tag->m_kind == wxSimpleHtmlTag_Text)
            text += tag->m_value;
    }
    return true;
}

// Needs the levels set by NumberTags. Nested tags <b><b></b></b> are numbered 1, 2, 2, 1, so
// starting from the first the inner close tag is passed over. On success tag is the record after
// the close tag, which may be null. If the opening test fails tag is left alone; if no close tag
// matches it becomes null.
bool wxSimpleHtmlTag::SkipToMatchingCloseTag(wxSimpleHtmlTag*& tag, const wxString& name, int minimum)
{
    if (!tag || !tag->NameIs(name) || tag->m_kind != wxSimpleHtmlTag_Open || tag->m_level <= minimum)
        return false;
    const int level = tag->m_level;
    for (wxSimpleHtmlTag* next = tag->m_next; next; next = next->m_next) {
        if (next->m_kind == wxSimpleHtmlTag_Close && next->m_level == level && next->NameIs(name)) {
            tag = next->m_next;
            return true;
        }
    }
    tag = nullptr;
    return false;
}

void wxSimpleHtmlTag::Write(wxOutputStream& stream) const
{
    // Directives pass true and get a space after the name even without attributes; open tags get
    // one only when attributes follow.
    auto writeAttributes = [&](bool always) {
        if (m_firstAttribute || always)
            WriteText(stream, " ");
        for (wxSimpleHtmlAttribute* attribute = m_firstAttribute; attribute; attribute = attribute->GetNext()) {
            attribute->Write(stream);
            if (attribute->GetNext())
                WriteText(stream, " ");
        }
    };
    switch (m_kind) {
    case wxSimpleHtmlTag_Text:
        WriteText(stream, m_value);
        break;
    case wxSimpleHtmlTag_Open:
        WriteText(stream, "<" + m_value);
        writeAttributes(false);
        // The line feed after each tag is added here and was not necessarily in the source, so
        // writing a parsed document does not reproduce its layout.
        WriteText(stream, ">\n");
        break;
    case wxSimpleHtmlTag_Close:
        WriteText(stream, "</" + m_value + ">\n");
        break;
    case wxSimpleHtmlTag_Directive:
        WriteText(stream, "<!" + m_value);
        writeAttributes(true);
        WriteText(stream, ">\n");
        break;
    case wxSimpleHtmlTag_Entity:
        WriteText(stream, "&" + m_value + ";");
        break;
    // The top-level tag has no markup of its own and lands here; only its children are written.
    default:
        break;
    }
    for (wxSimpleHtmlTag* child = m_firstChild; child; child = child->m_next)
        child->Write(stream);
}

wxSimpleHtmlParser::~wxSimpleHtmlParser()
{
    delete m_topLevel;
}

void wxSimpleHtmlParser::Clear()
{
    delete m_topLevel;
    m_topLevel = nullptr;
    m_text.clear();
    m_chars = nullptr;
    m_position = m_length = 0;
    m_tagCount = 0;
    m_truncated = false;
}

// Past the end this gives a value that equals no character the parser compares with, so callers
// can look ahead, even one beyond the current position, without a bounds test.
wxUniChar wxSimpleHtmlParser::CharAt(int position) const
{
    return position < m_length ? wxUniChar(m_chars[position]) : wxUniChar(wxUint32(-1));
}

bool wxSimpleHtmlParser::IsWhitespace(int position) const
{
    if (position >= m_length)
        return false;
    const wxChar c = m_chars[position];
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

bool wxSimpleHtmlParser::IsNameStart(int position) const
{
    return position < m_length && (wxIsalpha(m_chars[position]) || m_chars[position] == ':');
}

bool wxSimpleHtmlParser::IsNameChar(int position) const
{
    if (position >= m_length)
        return false;
    const wxChar c = m_chars[position];
    return wxIsalnum(c) || c == '-' || c == '_' || c == '.' || c == ':';
}

bool wxSimpleHtmlParser::StartsWith(const wxChar* text) const
{
    int i = 0;
    for (; text[i]; ++i)
        if (m_position + i >= m_length || m_chars[m_position + i] != text[i])
            return false;
    return true;
}

void wxSimpleHtmlParser::SkipWhitespace()
{
    while (IsWhitespace(m_position))
        ++m_position;
}

// Returns an empty name and leaves the position alone when no letter or colon stands there, so
// callers cannot count on progress.
wxString wxSimpleHtmlParser::ReadName()
{
    if (!IsNameStart(m_position))
        return wxString();
    const int start = m_position;
    while (IsNameChar(m_position))
        ++m_position;
    return wxString(m_chars + start, size_t(m_position - start));
}

// The position must be on the opening quote, whose own kind ends the string: "it's" in double
// quotes is one value, and a '>' inside is plain text. Without a closing quote the rest of the
// input is taken.
wxString wxSimpleHtmlParser::ReadQuotedString()
{
    const wxChar quote = m_chars[m_position++];
    const int start = m_position;
    while (m_position < m_length && m_chars[m_position] != quote)
        ++m_position;
    wxString text(m_chars + start, size_t(m_position - start));
    if (m_position < m_length)
        ++m_position;
    return text;
}

// Serves for attribute names and unquoted values. A slash does not end a word, so href=a/b keeps
// its whole value.
wxString wxSimpleHtmlParser::ReadWord()
{
    const int start = m_position;
    while (m_position < m_length && !IsWhitespace(m_position) && m_chars[m_position] != '>' &&
           m_chars[m_position] != '=')
        ++m_position;
    return wxString(m_chars + start, size_t(m_position - start));
}

// Stops on '/', '?' or '>' without consuming it, leaving the caller to decide how the tag ends.
// Each turn either consumes input or leaves the position on a character that ends the next turn,
// so the loop terminates.
void wxSimpleHtmlParser::ReadAttributes(wxSimpleHtmlTag* tag)
{
    while (true) {
        const wxUniChar c = CharAt(m_position);
        if (m_position >= m_length || c == '/' || c == '?' || c == '>')
            return;
        SkipWhitespace();
        if (m_position >= m_length)
            return;
        const wxChar here = m_chars[m_position];
        // A string with no name before it, as in a document type's public identifier, is kept as
        // an attribute with that name and no value.
        if (here == '"' || here == '\'') {
            tag->AddAttribute(ReadQuotedString(), wxString());
            continue;
        }
        // A leading digit, '-' or '.' starts a bare number, stored like a bare string. The run
        // ends at the first other character, so 12abc gives two attributes, 12 and abc.
        if (wxIsdigit(here) || here == '-' || here == '.') {
            const int start = m_position;
            while (m_position < m_length &&
                   (wxIsdigit(m_chars[m_position]) || m_chars[m_position] == '-' || m_chars[m_position] == '.'))
                ++m_position;
            tag->AddAttribute(wxString(m_chars + start, size_t(m_position - start)), wxString());
            continue;
        }
        // The test at the top of the loop ran before the whitespace was skipped. Without this
        // second one, the slash in <img src="a" /> would be read as an attribute name.
        if (here == '/' || here == '?')
            return;
        const wxString name = ReadWord();
        SkipWhitespace();
        wxString value;
        if (CharAt(m_position) == '=') {
            ++m_position;
            SkipWhitespace();
            if (m_position < m_length) {
                const wxChar v = m_chars[m_position];
                // Whitespace is allowed on both sides of the equals sign. In <a b=> the '>' is
                // left for the caller and the value stays empty.
                if (v == '"' || v == '\'')
                    value = ReadQuotedString();
                else if (v != '>')
                    value = ReadWord();
            }
        }
        // The name is empty when only whitespace stood before the '>'; nothing is added, and the
        // next turn returns on that '>'.
        if (!name.empty())
            tag->AddAttribute(name, value);
    }
}

// Every record goes under the top-level tag, which is what makes the list flat; the count is what
// ParseString holds against m_maxTags.
void wxSimpleHtmlParser::Append(wxSimpleHtmlTag* tag)
{
    m_topLevel->AppendTag(tag);
    ++m_tagCount;
}

void wxSimpleHtmlParser::ParseComment()
{
    m_position += 4;
    const int start = m_position;
    while (m_position < m_length && !StartsWith(wxT("-->")))
        ++m_position;
    const int end = m_position;
    if (m_position < m_length)
        m_position += 3;
    // Style sheets are often wrapped in a comment, so inside a style element the comment's content
    // is kept as text. Elsewhere it is dropped. A comment with no end mark runs to the end of the
    // input.
    if (m_styleElement) {
        auto* text = new wxSimpleHtmlTag(wxString(), wxSimpleHtmlTag_Text);
        text->SetText(wxString(m_chars + start, size_t(end - start)));
        Append(text);
    }
    SkipWhitespace();
}

// For <!DOCTYPE html> the name is DOCTYPE and html becomes an attribute without a value.
void wxSimpleHtmlParser::ParseDirective()
{
    m_position += 2;
    SkipWhitespace();
    auto* tag = new wxSimpleHtmlTag(ReadName(), wxSimpleHtmlTag_Directive);
    SkipWhitespace();
    ReadAttributes(tag);
    SkipWhitespace();
    if (CharAt(m_position) == '>')
        ++m_position;
    Append(tag);
}

void wxSimpleHtmlParser::ParseCloseTag()
{
    m_position += 2;
    SkipWhitespace();
    const wxString name = ReadName();
    SkipWhitespace();
    if (m_position < m_length)
        ++m_position;
    Append(new wxSimpleHtmlTag(name, wxSimpleHtmlTag_Close));
    if (wxSimpleHtmlTag::IsSameNoCase(name, "pre"))
        --m_preDepth;
    if (wxSimpleHtmlTag::IsSameNoCase(name, "style") && m_styleElement)
        m_styleElement = nullptr;
}

void wxSimpleHtmlParser::ParseOpenTag()
{
    ++m_position;
    SkipWhitespace();
    // A processing instruction is read as a tag: <?xml version="1.0"?> gives an open and a close
    // record named xml, as its "?>" counts as self-closing below.
    if (CharAt(m_position) == '?')
        ++m_position;
    const wxString name = ReadName();
    SkipWhitespace();
    auto* tag = new wxSimpleHtmlTag(name, wxSimpleHtmlTag_Open);
    ReadAttributes(tag);
    SkipWhitespace();
    bool selfClosing = false;
    if ((CharAt(m_position) == '/' || CharAt(m_position) == '?') && CharAt(m_position + 1) == '>') {
        m_position += 2;
        selfClosing = true;
    } else if (CharAt(m_position) == '>')
        ++m_position;
    Append(tag);
    if (wxSimpleHtmlTag::IsSameNoCase(name, "style"))
        m_styleElement = tag;
    if (selfClosing) {
        // The added close record keeps open and close tags balanced for NumberTags and for
        // searches by close tag. Returning here also keeps <pre/> from raising m_preDepth and
        // <script/> from swallowing the text after it.
        Append(new wxSimpleHtmlTag(name, wxSimpleHtmlTag_Close));
        return;
    }
    if (wxSimpleHtmlTag::IsSameNoCase(name, "pre"))
        ++m_preDepth;
    // A script's text is the script's, whatever it holds: "a<b" in it is no element, and reading it as
    // one would leave the rest of the document inside an element that never ends.
    if (wxSimpleHtmlTag::IsSameNoCase(name, "script")) {
        const int start = m_position;
        // The length test comes first because the comparison reads exactly eight characters, the
        // length of "</script". The close tag itself is left for ParseCloseTag.
        while (m_position < m_length && !(m_chars[m_position] == '<' && m_position + 8 <= m_length &&
                                          wxString(m_chars + m_position, 8).IsSameAs("</script", false)))
            ++m_position;
        auto* text = new wxSimpleHtmlTag(wxString(), wxSimpleHtmlTag_Text);
        text->SetText(wxString(m_chars + start, size_t(m_position - start)));
        Append(text);
    }
}

void wxSimpleHtmlParser::ParseEntity()
{
    ++m_position;
    // An ampersand followed by whitespace is a literal one; it is recorded as the entity amp and
    // the whitespace is left for the next record.
    if (IsWhitespace(m_position)) {
        Append(new wxSimpleHtmlTag("amp", wxSimpleHtmlTag_Entity));
        return;
    }
    const int start = m_position;
    while (m_position < m_length && m_chars[m_position] != ';' && !IsWhitespace(m_position))
        ++m_position;
    const int end = m_position;
    if (m_position < m_length)
        ++m_position;
    Append(new wxSimpleHtmlTag(wxString(m_chars + start, size_t(end - start)), wxSimpleHtmlTag_Entity));
}

void wxSimpleHtmlParser::ParseText()
{
    wxString text;
    const int start = m_position;
    while (m_position < m_length && m_chars[m_position] != '<' && m_chars[m_position] != '&')
        ++m_position;
    // Inside pre the text is kept exactly. Elsewhere line feeds become spaces and tabs vanish, so
    // the record can turn out empty; runs of spaces within the text are not shortened here.
    if (m_preDepth > 0)
        text.assign(m_chars + start, size_t(m_position - start));
    else {
        text.reserve(size_t(m_position - start));
        for (int i = start; i < m_position; ++i) {
            const wxChar c = m_chars[i];
            if (c == '\n')
                text += ' ';
            else if (c != '\t')
                text += c;
        }
    }
    auto* tag = new wxSimpleHtmlTag(wxString(), wxSimpleHtmlTag_Text);
    tag->SetText(text);
    Append(tag);
}

bool wxSimpleHtmlParser::ParseString(const wxString& text)
{
    // The explicit copy selects the overload that takes over its argument, leaving the caller's
    // text untouched.
    return ParseString(wxString(text));
}

bool wxSimpleHtmlParser::ParseString(wxString&& text)
{
    Clear();
    m_text = std::move(text);
    // A byte order mark would otherwise become a text record ahead of the first tag.
    if (!m_text.empty() && m_text[0] == wxUniChar(0xFEFF))
        m_text.erase(0, 1);
    // m_chars points to characters owned by m_text, so m_text must not change until the loop is
    // done. Positions are ints, hence the cap on the length.
    m_chars = m_text.wc_str();
    m_length = int(std::min<size_t>(m_text.length(), size_t(INT_MAX)));
    m_position = 0;
    // Clear does not reset these two. A document that ended inside style or pre would otherwise
    // affect the next one, with m_styleElement pointing to a deleted tag.
    m_styleElement = nullptr;
    m_preDepth = 0;
    m_topLevel = new wxSimpleHtmlTag("TOPLEVEL", wxSimpleHtmlTag_TopLevel);
    while (m_position < m_length) {
        // Checked between steps, and one step can append two records, such as an open tag and its
        // close, so the count may end one above the limit. Zero means no limit. Reaching it still
        // returns true; m_truncated tells the difference.
        if (m_maxTags > 0 && m_tagCount >= m_maxTags) {
            m_truncated = true;
            break;
        }
        if (m_preDepth <= 0) {
            const int before = m_position;
            SkipWhitespace();
            // Steps back so that one whitespace character of the run remains: three spaces before
            // <b> give a text record with a single space, which keeps neighbouring words apart.
            if (m_position > before)
                --m_position;
        }
        // The longer prefixes must be tested first, since a comment also begins with "<!" and all
        // of these begin with '<'.
        if (StartsWith(wxT("<!--")))
            ParseComment();
        else if (StartsWith(wxT("<!")))
            ParseDirective();
        else if (StartsWith(wxT("</")))
            ParseCloseTag();
        else if (m_chars[m_position] == '<')
            ParseOpenTag();
        else if (m_chars[m_position] == '&')
            ParseEntity();
        else
            ParseText();
    }
    // The records hold what they need of the text.
    wxString().swap(m_text);
    m_chars = nullptr;
    m_length = m_position = 0;
    return true;
}

// Returns false if the file cannot be opened or read. The old tree is cleared only in ParseString,
// so after such a failure the previous result is still there.
bool wxSimpleHtmlParser::ParseFile(const wxString& path, const wxString& encoding)
{
    wxFFileInputStream stream(path);
    if (!stream.IsOk())
        return false;
    std::string bytes;
    if (!ReadStreamBytes(stream, kMaxStreamBytes, bytes))
        return false;
    // For a file one final line feed is dropped, whereas ParseStream makes sure that non-empty
    // text ends with one.
    return ParseString(JoinLines(DecodeTextBytes(bytes.data(), bytes.size(), encoding), false));
}

bool wxSimpleHtmlParser::ParseStream(wxInputStream& stream, const wxString& encoding)
{
    std::string bytes;
    if (!ReadStreamBytes(stream, kMaxStreamBytes, bytes))
        return false;
    return ParseString(JoinLines(DecodeTextBytes(bytes.data(), bytes.size(), encoding), true));
}

void wxSimpleHtmlParser::Write(wxOutputStream& stream) const
{
    if (m_topLevel)
        m_topLevel->Write(stream);
}

bool wxSimpleHtmlParser::WriteFile(const wxString& path) const
{
    wxFFileOutputStream stream(path);
    if (!stream.IsOk())
        return false;
    Write(stream);
    return true;
}

int wxSimpleHtmlTagCounter::Increment(const wxString& name)
{
    return ++m_counts[name];
}

// Returns the count before lowering it, unlike Increment, which returns the new one. An unknown
// name gives 0 and is not entered.
int wxSimpleHtmlTagCounter::Decrement(const wxString& name)
{
    auto found = m_counts.find(name);
    if (found == m_counts.end())
        return 0;
    return found->second--;
}

int wxSimpleHtmlTagCounter::GetCount(const wxString& name) const
{
    auto found = m_counts.find(name);
    return found == m_counts.end() ? 0 : found->second;
}

// Levels count per name, not by overall depth: in <div><b></b></div> both div and b have level 1.
// Counts already held by this counter carry over, so use a fresh one for each document.
void wxSimpleHtmlTagCounter::NumberTags(wxSimpleHtmlParser& parser)
{
    if (!parser.GetTopLevelTag())
        return;
    for (wxSimpleHtmlTag* tag = parser.GetTopLevelTag()->GetFirstChild(); tag; tag = tag->GetNext()) {
        if (tag->GetType() == wxSimpleHtmlTag_Open)
            tag->SetLevel(Increment(tag->GetName()));
        else if (tag->GetType() == wxSimpleHtmlTag_Close) {
            // Read before the decrement, so that the close tag gets the same number as the open
            // tag it ends.
            tag->SetLevel(GetCount(tag->GetName()));
            Decrement(tag->GetName());
        }
    }
}
