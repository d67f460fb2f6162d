/*
 * Converts the rich text nested in special objects to and from its stored hexadecimal text, and
 * lets callers walk or change it in place. Reading decodes the digits to UTF-8, parses that as XML
 * into a temporary buffer and clones the children into the record; writing runs the same path
 * backwards. While a read scope is current, LoadContentText first looks in the scope's store under
 * a key made of version and text, and parses only what is not there. Scopes nest through one
 * shared pointer, each restoring the one before it when it ends.
 */
#include "richtextutils/wxRichTextBufferObjectInfo.h"

#include "richtextutils/AttributeConversions.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextxml.h>

#include <cctype>
#include <vector>

wxIMPLEMENT_CLASS(wxRichTextBufferObjectInfo, wxObject);

namespace {

// Source and target must be different boxes: the target is emptied before the source is cloned, so
// passing the same box twice would lose the content. CopyTo and CopyFrom check for this. Ranges
// and layout are renewed afterwards because both still describe the children just deleted.
void ReplaceChildren(wxRichTextParagraphLayoutBox* target, wxRichTextParagraphLayoutBox* source)
{
    target->DeleteChildren();
    AppendClonedChildren(source, target);
    target->UpdateRanges();
    target->Invalidate(wxRICHTEXT_ALL);
}

// Four digits per UTF-16 code unit, characters beyond the basic plane as surrogate pairs.
wxString EncodeUtf16Hex(const wxString& text)
{
    std::vector<wxChar> digits;
    digits.reserve(text.length() * 4);
    wxChar group[4];
    auto put = [&](int unit) {
        WordToHex(unit, group);
        digits.insert(digits.end(), group, group + 4);
    };
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUint32 code = static_cast<wxUint32>((*it).GetValue());
        // U+1F600 less 0x10000 is 0xF600; its upper bits give 0x3D and its lower ten bits 0x200,
        // so D83D and DE00 are written. Where the string already iterates over UTF-16 units,
        // surrogates arrive separately and pass through the other branch unchanged.
        if (code > 0xFFFF && code <= 0x10FFFF) {
            put(0xD800 + ((code - 0x10000) >> 10));
            put(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            put(static_cast<int>(code & 0xFFFF));
        }
    }
    return wxString(digits.data(), digits.size());
}

// Does not check the code point itself; the decoder has to replace unpaired surrogates before
// calling. U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, wxUint32 code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Whole groups only; a group holding anything but hexadecimal digits makes the text unreadable.
// Written straight as UTF-8, which is what the XML reader takes: every code point decoded is one
// UTF-8 can carry, unpaired surrogates having become U+FFFD.
bool DecodeContentHexToUtf8(const wxString& text, int version, std::string& decoded)
{
    // The division below drops an incomplete last group: ten digits at width 4 give two groups,
    // and the last two digits are ignored.
    const size_t width = version >= 1 ? 4 : 2;
    const wxChar* digits = text.wc_str();
    const size_t groups = text.length() / width;
    decoded.clear();
    decoded.reserve(groups);
    // A high surrogate waits here until the next unit shows whether it is half of a pair; zero
    // means none is waiting.
    wxUint32 pendingHigh = 0;
    for (size_t i = 0; i < groups; ++i) {
        const wxChar* group = digits + i * width;
        wxUint32 unit = 0;
        for (size_t d = 0; d < width; ++d) {
            const int value = CheckedHexDigitValue(group[d]);
            // The output may be partly filled at this point, so a caller must not use it after a
            // false answer.
            if (value < 0)
                return false;
            unit = unit * 16 + static_cast<wxUint32>(value);
        }
        // Two digits reach no further than U+00FF, so surrogates cannot occur: E9 is written
        // directly as C3 A9.
        if (width == 2) {
            AppendUtf8(decoded, unit);
            continue;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // Two high surrogates in a row: the first has lost its partner and is replaced, the
            // second takes its place as the one waiting.
            if (pendingHigh)
                AppendUtf8(decoded, 0xFFFD);
            pendingHigh = unit;
            continue;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A low surrogate with
            // nothing waiting becomes U+FFFD.
            AppendUtf8(decoded, pendingHigh ? 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00) : 0xFFFD);
            pendingHigh = 0;
            continue;
        }
        if (pendingHigh) {
            AppendUtf8(decoded, 0xFFFD);
            pendingHigh = 0;
        }
        AppendUtf8(decoded, unit);
    }
    if (pendingHigh)
        AppendUtf8(decoded, 0xFFFD);
    return true;
}

// The version and the stored text as bytes: a text is all digits, so anything outside ASCII
// (a damaged record) gets no key and is read as it stands.
bool MakeStoredTextKey(const wxString& text, int version, std::string& key)
{
    const size_t length = text.length();
    const wchar_t* digits = text.wc_str();
    key.resize(length + 2);
    // The version belongs in the key because the same digits read differently: 00E9 is one
    // character at width 4 and two at width 2. Versions from 1 up share a mark, matching the
    // decoder's choice of width.
    key[0] = version >= 1 ? '1' : '0';
    key[1] = ':';
    for (size_t i = 0; i < length; ++i) {
        const wchar_t code = digits[i];
        if (code <= 0 || code > 0x7F) {
            // The key is left empty on failure, which LoadContentText later relies on to know that
            // nothing may be kept.
            key.clear();
            return false;
        }
        key[i + 2] = static_cast<char>(code);
    }
    return true;
}

bool IsXmlNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Whether the toolkit's XML reader could turn a colour name of this content into a colour: an
// attribute named for a colour whose value does not begin with "#" (the reader takes anything else
// for a name), a property of type "wxColour" whose value is not a number, or anything the scan
// cannot be sure of (a document type, which may add attributes; markup it cannot follow).
bool ContentXmlMayNameColour(const std::string& xml)
{
    // Errs towards true: an unclosed construct or an attribute that does not parse counts as a
    // possible colour name, since a false answer lets the XML reader run on the text.
    const size_t size = xml.size();
    size_t at = 0;
    while ((at = xml.find('<', at)) != std::string::npos) {
        ++at;
        if (xml.compare(at, 3, "!--") == 0) {
            at = xml.find("-->", at);
            if (at == std::string::npos)
                return true;
            continue;
        }
        if (xml.compare(at, 8, "![CDATA[") == 0) {
            at = xml.find("]]>", at);
            if (at == std::string::npos)
                return true;
            continue;
        }
        if (at < size && xml[at] == '!')
            return true;
        if (at < size && (xml[at] == '?' || xml[at] == '/')) {
            at = xml.find('>', at);
            if (at == std::string::npos)
                return true;
            continue;
        }
        // A start tag: its name, then its attributes up to ">" or "/>".
        while (at < size && IsXmlNameChar(xml[at]))
            ++at;
        // Type and value may come in either order, so both are gathered and judged only once the
        // whole tag has been read.
        bool colourProperty = false;
        std::string propertyValue;
        for (;;) {
            while (at < size && std::isspace(static_cast<unsigned char>(xml[at])))
                ++at;
            if (at >= size)
                return true;
            if (xml[at] == '>' || xml[at] == '/')
                break;
            const size_t nameStart = at;
            while (at < size && IsXmlNameChar(xml[at]))
                ++at;
            if (at == nameStart)
                return true;
            const std::string name = xml.substr(nameStart, at - nameStart);
            while (at < size && std::isspace(static_cast<unsigned char>(xml[at])))
                ++at;
            if (at >= size || xml[at] != '=')
                return true;
            ++at;
            while (at < size && std::isspace(static_cast<unsigned char>(xml[at])))
                ++at;
            if (at >= size || (xml[at] != '"' && xml[at] != '\''))
                return true;
            const size_t valueEnd = xml.find(xml[at], at + 1);
            if (valueEnd == std::string::npos)
                return true;
            const std::string value = xml.substr(at + 1, valueEnd - at - 1);
            at = valueEnd + 1;
            // Matches "color" and "colour" anywhere in an attribute name, such as "textcolor" or
            // "bgcolor", in lower case.
            if (name.find("colo") != std::string::npos && (value.empty() || value[0] != '#'))
                return true;
            if (name == "type" && value == "wxColour")
                colourProperty = true;
            else if (name == "value")
                propertyValue = value;
        }
        if (colourProperty && !IsNumericColourText(wxString::FromUTF8(propertyValue)))
            return true;
    }
    return false;
}

// Reads the stored text's XML into the buffer: false when the text is not digits, or when it may
// name a colour while colour names are deferred (the scope is told); `read` tells whether the
// XML could be read.
bool ParseContentText(const wxString& text, int version, wxRichTextBuffer& buffer, bool& read)
{
    std::string xml;
    read = false;
    if (!DecodeContentHexToUtf8(text, version, xml))
        return false;
    // The scan costs time and runs only while colour names are deferred. A false answer here makes
    // the callers keep nothing, so the same text can be parsed in a later read.
    if (ColourNamesDeferredScope* deferred = ColourNamesDeferredScope::GetCurrent()) {
        if (ContentXmlMayNameColour(xml)) {
            deferred->NoteNameMet();
            return false;
        }
    }
    wxMemoryInputStream stream(xml.data(), xml.size());
    wxRichTextXMLHandler handler;
    // Silences the toolkit's log messages while it loads; unreadable XML is reported through
    // `read` alone.
    wxLogNull quiet;
    read = handler.LoadFile(&buffer, stream);
    return true;
}

// Null records that the text was parsed and found unreadable, which spares later passes the
// attempt. Otherwise the children are cloned into a box of their own, because the parsed buffer is
// a local of the caller.
std::unique_ptr<wxRichTextParagraphLayoutBox> KeptContent(wxRichTextBuffer& buffer, bool read)
{
    std::unique_ptr<wxRichTextParagraphLayoutBox> kept;
    if (read) {
        kept = std::make_unique<wxRichTextParagraphLayoutBox>();
        ReplaceChildren(kept.get(), &buffer);
    }
    return kept;
}

} // namespace

wxRichTextBufferObjectInfo::wxRichTextBufferObjectInfo() : m_content(new wxRichTextParagraphLayoutBox) {}

wxRichTextBufferObjectInfo::wxRichTextBufferObjectInfo(const wxRichTextSpecialObject& special)
    : wxRichTextBufferObjectInfo()
{
    LoadSpecialObjectContent(*this, special);
}

wxRichTextBufferObjectInfo::wxRichTextBufferObjectInfo(const wxRichTextObject* object,
                                                       wxRichTextParagraphLayoutBox* target)
    : wxRichTextBufferObjectInfo()
{
    wxRichTextSpecialObject special;
    special.ReadFromObject(object);
    LoadSpecialObjectContent(*this, special);
    if (target)
        CopyTo(target);
}

wxRichTextBufferObjectInfo::wxRichTextBufferObjectInfo(const wxRichTextBufferObjectInfo& other)
    : wxRichTextBufferObjectInfo()
{
    *this = other;
}

// Only the children are replaced, not the content box itself, so references obtained from
// GetContent stay valid.
wxRichTextBufferObjectInfo& wxRichTextBufferObjectInfo::operator=(const wxRichTextBufferObjectInfo& other)
{
    if (this != &other) {
        CopyFrom(other.m_content.get());
        m_version = other.m_version;
    }
    return *this;
}

wxRichTextBufferObjectInfo::~wxRichTextBufferObjectInfo() = default;

void wxRichTextBufferObjectInfo::CopyTo(wxRichTextParagraphLayoutBox* container) const
{
    if (container && container != m_content.get())
        ReplaceChildren(container, m_content.get());
}

void wxRichTextBufferObjectInfo::CopyFrom(wxRichTextParagraphLayoutBox* container)
{
    if (container && container != m_content.get())
        ReplaceChildren(m_content.get(), container);
}

wxString wxRichTextBufferObjectInfo::GetContentText() const
{
    // The XML handler saves a whole buffer, so the content is cloned into a temporary one first.
    wxRichTextBuffer buffer;
    ReplaceChildren(&buffer, m_content.get());
    wxRichTextXMLHandler handler;
    wxMemoryOutputStream stream;
    if (!handler.SaveFile(&buffer, stream))
        return wxString();
    const size_t size = stream.GetSize();
    std::vector<char> bytes(size);
    if (size > 0)
        stream.CopyTo(bytes.data(), size);
    return EncodeUtf16Hex(wxString::FromUTF8(bytes.data(), size));
}

bool wxRichTextBufferObjectInfo::LoadContentText(const wxString& text)
{
    if (text.empty())
        return false;
    // The stored text names its content exactly (for one version), so a scope finds what it read
    // before by the text itself, without decoding it again: every pass of a build meets each note.
    wxRichTextContentReadScope* scope = wxRichTextContentReadScope::GetCurrent();
    std::string key;
    if (scope && MakeStoredTextKey(text, m_version, key)) {
        bool found = false;
        wxRichTextParagraphLayoutBox* known = scope->Find(key, found);
        if (found) {
            // Found but null means an earlier read failed; the content is then left as it was,
            // just as after a first failed read.
            if (known)
                ReplaceChildren(m_content.get(), known);
            return true;
        }
    }
    wxRichTextBuffer buffer;
    bool read = false;
    if (!ParseContentText(text, m_version, buffer, read))
        return true;
    if (read)
        ReplaceChildren(m_content.get(), &buffer);
    // A key that is not empty also proves that there is a scope, since the key is made only when
    // one is current.
    if (!key.empty())
        scope->Keep(key, KeptContent(buffer, read));
    return true;
}

void ReadContentTextIntoStore(wxRichTextContentReadStore& store, const wxString& text, int version)
{
    std::string key;
    bool found = false;
    if (text.empty() || !MakeStoredTextKey(text, version, key))
        return;
    // The returned content is ignored: a remembered failure is null as well, and only the flag
    // tells it from a text never read.
    store.Find(key, found);
    if (found)
        return;
    wxRichTextBuffer buffer;
    bool read = false;
    // A text that is not digits is kept by no scope either: reading it is left to its reader.
    if (ParseContentText(text, version, buffer, read))
        store.Keep(key, KeptContent(buffer, read));
}

namespace {

wxRichTextContentReadScope*& CurrentReadScope()
{
    // One pointer without locking, shared by all threads, so scopes must not be opened or closed
    // on several threads at once.
    static wxRichTextContentReadScope* current = nullptr;
    return current;
}

} // namespace

// The store pointer is taken from m_own, which must therefore be declared before m_store in the
// class.
wxRichTextContentReadScope::wxRichTextContentReadScope()
    : m_own(std::make_unique<wxRichTextContentReadStore>()), m_store(m_own.get()), m_outer(CurrentReadScope())
{
    CurrentReadScope() = this;
}

wxRichTextContentReadScope::wxRichTextContentReadScope(wxRichTextContentReadStore& store)
    : m_store(&store), m_outer(CurrentReadScope())
{
    CurrentReadScope() = this;
}

wxRichTextContentReadScope::~wxRichTextContentReadScope()
{
    // Scopes have to end in the reverse order of their creation; otherwise the current pointer
    // could name one already destroyed.
    CurrentReadScope() = m_outer;
}

wxRichTextContentReadScope* wxRichTextContentReadScope::GetCurrent()
{
    return CurrentReadScope();
}

// The content stays the store's and lasts only until a later Keep or Clear removes it, so a caller
// clones it at once.
wxRichTextParagraphLayoutBox* wxRichTextContentReadStore::Find(const std::string& key, bool& found) const
{
    const auto known = m_read.find(key);
    found = known != m_read.end();
    return found ? known->second.get() : nullptr;
}

void wxRichTextContentReadStore::Keep(const std::string& key, std::unique_ptr<wxRichTextParagraphLayoutBox> content)
{
    // Only a new key adds to the count, which measures key lengths and not the parsed content.
    // With a limit of 100 and 90 held, a key of 20 clears the store and leaves the count at 20. A
    // single key longer than the limit is still kept, alone.
    if (m_read.count(key) == 0) {
        if (m_bytes + key.size() > m_limit)
            Clear();
        m_bytes += key.size();
    }
    m_read[key] = std::move(content);
}

void wxRichTextContentReadStore::Clear()
{
    m_read.clear();
    m_bytes = 0;
}

void StoreSpecialObjectContent(const wxRichTextBufferObjectInfo& info, wxRichTextSpecialObject& special)
{
    // GetContentText writes four digits per unit whatever version the record was read with, so the
    // version stored beside it has to be 1.
    special.SetProperty("Content", info.GetContentText());
    special.SetProperty("Version", "1");
}

wxString GetStoredContentText(const wxRichTextSpecialObject& special, int& version)
{
    version = special.GetIntProperty(wxS("Version"));
    return special.GetProperty(wxS("Content"));
}

void LoadSpecialObjectContent(wxRichTextBufferObjectInfo& info, const wxRichTextSpecialObject& special)
{
    int version = 0;
    const wxString text = GetStoredContentText(special, version);
    // The version must be set before the text is loaded, as it decides how the digits are grouped.
    // Clearing the children first makes unreadable text leave an empty record instead of the
    // previous content.
    info.SetVersion(version);
    info.GetContent().DeleteChildren();
    info.LoadContentText(text);
}

bool ContentEquals(const wxRichTextBufferObjectInfo& info, const wxRichTextBufferObjectInfo& other)
{
    // Comparing the texts writes both contents out as XML, so the cheap version test comes first.
    return info.GetVersion() == other.GetVersion() && info.GetContentText() == other.GetContentText();
}

bool SpecialObjectHasContent(wxRichTextObject* object)
{
    // Asked of every object of a text searched: the name is made once.
    static const wxString kObjectNameProperty(wxS("object-name"));
    // The cheap tests come first and turn away most objects of a text before the special-object
    // check and the template lookup. Without a current registry the answer is false.
    if (!object || object->GetClassInfo() == wxCLASSINFO(wxRichTextPlainText) ||
        !object->GetProperties().HasProperty(kObjectNameProperty) || !IsSpecialObject(object))
        return false;
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    wxRichTextSpecialObjectTemplate* objectTemplate =
        registry ? registry->FindTemplate(object->GetProperties().GetPropertyString(kObjectNameProperty)) : nullptr;
    return objectTemplate && objectTemplate->HasContent(object);
}

bool VisitSpecialObjectContent(wxRichTextObject* object,
                               const std::function<bool(wxRichTextParagraphLayoutBox& content)>& pass)
{
    if (!SpecialObjectHasContent(object))
        return false;
    // Only the content properties are read here. The true answer below says that the pass ran, not
    // that it changed anything.
    wxRichTextSpecialObject held;
    held.ReadContentPropertiesFromObject(object);
    PassOverSpecialObjectContent(object, held, pass);
    return true;
}

void PassOverSpecialObjectContent(wxRichTextObject* object, const wxRichTextSpecialObject& held,
                                  const std::function<bool(wxRichTextParagraphLayoutBox& content)>& pass)
{
    wxRichTextBufferObjectInfo info(held);
    // Content that could not be read holds nothing a pass can change; storing it would lose it.
    if (pass(info.GetContent()) && !info.GetContent().GetChildren().IsEmpty()) {
        // The object's other properties are read only when the pass changed its content.
        wxRichTextSpecialObject special;
        // The full set of properties is read first and the new content put over it, so the others
        // go back into the object as they were.
        special.ReadFromObject(object);
        StoreSpecialObjectContent(info, special);
        special.StoreInObject(object, true);
    }
}

bool LoadSpecialObjectIntoControl(wxRichTextObject* object, wxRichTextCtrl* control, wxRichTextStyleSheet* sheet)
{
    if (!object || !control)
        return false;
    wxRichTextSpecialObject special;
    special.ReadFromObject(object);
    wxRichTextBufferObjectInfo info(special);
    LoadSpecialObjectContent(info, special);
    wxRichTextBuffer& buffer = control->GetBuffer();
    info.CopyTo(&buffer);
    // The sheet is set before the layout below, so that the content is laid out with its styles.
    if (sheet)
        buffer.SetStyleSheet(sheet);
    buffer.Invalidate(wxRICHTEXT_ALL);
    control->LayoutContent();
    control->Refresh();
    return true;
}
