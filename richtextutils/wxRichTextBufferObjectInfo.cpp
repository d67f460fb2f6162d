#include "richtextutils/wxRichTextBufferObjectInfo.h"

#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextxml.h>

#include <vector>

wxIMPLEMENT_CLASS(wxRichTextBufferObjectInfo, wxObject);

namespace {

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
        if (code > 0xFFFF && code <= 0x10FFFF) {
            put(0xD800 + ((code - 0x10000) >> 10));
            put(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            put(static_cast<int>(code & 0xFFFF));
        }
    }
    return wxString(digits.data(), digits.size());
}

bool IsHexDigit(wxChar c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Whole groups only; a group holding anything but hexadecimal digits makes the text unreadable.
bool DecodeHex(const wxString& text, int version, wxString& decoded)
{
    const size_t width = version >= 1 ? 4 : 2;
    const wxWCharBuffer wide = text.wc_str();
    const wxChar* digits = wide.data();
    const size_t groups = text.length() / width;
    decoded.clear();
    decoded.reserve(groups);
    wxUint32 pendingHigh = 0;
    for (size_t i = 0; i < groups; ++i) {
        const wxChar* group = digits + i * width;
        for (size_t d = 0; d < width; ++d) {
            if (!IsHexDigit(group[d]))
                return false;
        }
        if (width == 2) {
            decoded += wxUniChar(static_cast<wxUint32>(HexToByte(group)));
            continue;
        }
        const wxUint32 unit = static_cast<wxUint32>(HexToWord(group));
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (pendingHigh)
                decoded += wxUniChar(0xFFFD);
            pendingHigh = unit;
            continue;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            decoded += pendingHigh ? wxUniChar(0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00))
                                   : wxUniChar(0xFFFD);
            pendingHigh = 0;
            continue;
        }
        if (pendingHigh) {
            decoded += wxUniChar(0xFFFD);
            pendingHigh = 0;
        }
        decoded += wxUniChar(unit);
    }
    if (pendingHigh)
        decoded += wxUniChar(0xFFFD);
    return true;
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
    wxString xml;
    if (!DecodeHex(text, m_version, xml))
        return true;
    const wxScopedCharBuffer utf8 = xml.utf8_str();
    wxRichTextContentReadScope* scope = wxRichTextContentReadScope::GetCurrent();
    std::string key;
    if (scope) {
        key.assign(utf8.data(), utf8.length());
        bool found = false;
        wxRichTextParagraphLayoutBox* known = scope->Find(key, found);
        if (found) {
            if (known)
                ReplaceChildren(m_content.get(), known);
            return true;
        }
    }
    wxMemoryInputStream stream(utf8.data(), utf8.length());
    wxRichTextBuffer buffer;
    wxRichTextXMLHandler handler;
    wxLogNull quiet;
    const bool read = handler.LoadFile(&buffer, stream);
    if (read)
        ReplaceChildren(m_content.get(), &buffer);
    if (scope) {
        std::unique_ptr<wxRichTextParagraphLayoutBox> kept;
        if (read) {
            kept = std::make_unique<wxRichTextParagraphLayoutBox>();
            ReplaceChildren(kept.get(), &buffer);
        }
        scope->Keep(key, std::move(kept));
    }
    return true;
}

namespace {

wxRichTextContentReadScope*& CurrentReadScope()
{
    static wxRichTextContentReadScope* current = nullptr;
    return current;
}

} // namespace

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
    CurrentReadScope() = m_outer;
}

wxRichTextContentReadScope* wxRichTextContentReadScope::GetCurrent()
{
    return CurrentReadScope();
}

wxRichTextParagraphLayoutBox* wxRichTextContentReadStore::Find(const std::string& xml, bool& found) const
{
    const auto known = m_read.find(xml);
    found = known != m_read.end();
    return found ? known->second.get() : nullptr;
}

void wxRichTextContentReadStore::Keep(const std::string& xml, std::unique_ptr<wxRichTextParagraphLayoutBox> content)
{
    if (m_read.count(xml) == 0) {
        if (m_bytes + xml.size() > m_limit)
            Clear();
        m_bytes += xml.size();
    }
    m_read[xml] = std::move(content);
}

void wxRichTextContentReadStore::Clear()
{
    m_read.clear();
    m_bytes = 0;
}

void StoreSpecialObjectContent(const wxRichTextBufferObjectInfo& info, wxRichTextSpecialObject& special)
{
    special.SetProperty("Content", info.GetContentText());
    special.SetProperty("Version", "1");
}

void LoadSpecialObjectContent(wxRichTextBufferObjectInfo& info, const wxRichTextSpecialObject& special)
{
    const wxString text = special.GetProperty(wxS("Content"));
    info.SetVersion(special.GetIntProperty(wxS("Version")));
    info.GetContent().DeleteChildren();
    info.LoadContentText(text);
}

bool ContentEquals(const wxRichTextBufferObjectInfo& info, const wxRichTextBufferObjectInfo& other)
{
    return info.GetVersion() == other.GetVersion() && info.GetContentText() == other.GetContentText();
}

bool SpecialObjectHasContent(wxRichTextObject* object)
{
    if (!object || !object->GetProperties().HasProperty(wxS("object-name")) || !IsSpecialObject(object))
        return false;
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    wxRichTextSpecialObjectTemplate* objectTemplate =
        registry ? registry->FindTemplate(object->GetProperties().GetPropertyString(wxS("object-name"))) : nullptr;
    return objectTemplate && objectTemplate->HasContent(object);
}

bool VisitSpecialObjectContent(wxRichTextObject* object,
                               const std::function<bool(wxRichTextParagraphLayoutBox& content)>& pass)
{
    if (!SpecialObjectHasContent(object))
        return false;
    wxRichTextSpecialObject special;
    special.ReadFromObject(object);
    wxRichTextBufferObjectInfo info(special);
    // Content that could not be read holds nothing a pass can change; storing it would lose it.
    if (pass(info.GetContent()) && !info.GetContent().GetChildren().IsEmpty()) {
        StoreSpecialObjectContent(info, special);
        special.StoreInObject(object, true);
    }
    return true;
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
    if (sheet)
        buffer.SetStyleSheet(sheet);
    buffer.Invalidate(wxRICHTEXT_ALL);
    control->LayoutContent();
    control->Refresh();
    return true;
}
