#include "richtextutils/wxRichTextLinkSpec.h"

#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/richtext/richtextbuffer.h>
#include <wx/tokenzr.h>

namespace {

const wxString kBookmark = "bookmark:";
const wxString kEpubType = "epubtype:";
const wxString kLinkStyle = "linkstyle:";
const wxString kCharacterStyle = "charstyle:";

void AppendPart(wxString& text, const wxString& key, const wxString& value)
{
    if (value.empty())
        return;
    if (!text.empty())
        text += ";";
    text += key + value;
}

} // namespace

void wxRichTextLinkSpec::Clear()
{
    m_target.clear();
    m_bookmark.clear();
    m_epubType.clear();
    m_linkStyle.clear();
    m_characterStyle.clear();
}

bool wxRichTextLinkSpec::Parse(const wxString& text)
{
    Clear();
    wxStringTokenizer tokens(text, wxS(";"), wxTOKEN_RET_EMPTY_ALL);
    while (tokens.HasMoreTokens()) {
        const wxString piece = tokens.GetNextToken();
        wxString* field = nullptr;
        if (piece.Contains(kBookmark))
            field = &m_bookmark;
        else if (piece.Contains(kEpubType))
            field = &m_epubType;
        else if (piece.Contains(kLinkStyle))
            field = &m_linkStyle;
        else if (piece.Contains(kCharacterStyle))
            field = &m_characterStyle;
        if (field) {
            *field = piece.AfterFirst(':');
        } else if (!piece.empty()) {
            if (!m_target.empty())
                m_target += ";";
            m_target += piece;
        }
    }
    return !m_bookmark.empty() || !m_target.empty();
}

wxString wxRichTextLinkSpec::Format() const
{
    wxString text = m_target;
    AppendPart(text, kBookmark, m_bookmark);
    AppendPart(text, kEpubType, m_epubType);
    AppendPart(text, kLinkStyle, m_linkStyle);
    AppendPart(text, kCharacterStyle, m_characterStyle);
    return text;
}

void wxRichTextLinkSpec::SetBookmarkFromURL(const wxString& text)
{
    m_bookmark = GetBookmarkFromURL(text);
}

wxString GetBookmarkFromURL(const wxString& url)
{
    const int pos = url.Find(kBookmark);
    return pos == wxNOT_FOUND ? url : url.Mid(pos + kBookmark.length());
}

namespace {

// The template of a special object whose kind keeps its link itself; null for any other object.
wxRichTextSpecialObjectTemplate* LinkKeepingTemplate(wxRichTextObject* object)
{
    if (!object || !object->GetProperties().HasProperty(wxS("object-name")) || !IsSpecialObject(object))
        return nullptr;
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    wxRichTextSpecialObjectTemplate* objectTemplate =
        registry ? registry->FindTemplate(object->GetProperties().GetPropertyString(wxS("object-name"))) : nullptr;
    return objectTemplate && objectTemplate->HasURL(object) ? objectTemplate : nullptr;
}

} // namespace

wxString GetObjectURL(wxRichTextObject* object)
{
    if (!object)
        return wxString();
    if (wxRichTextSpecialObjectTemplate* objectTemplate = LinkKeepingTemplate(object))
        return objectTemplate->GetURL(object);
    if (object->GetProperties().HasProperty(wxS("URL")))
        return object->GetProperties().GetPropertyString(wxS("URL"));
    const wxRichTextAttr& attributes = object->GetAttributes();
    if (!attributes.HasURL())
        return wxString();
    return GetSpecialObjectURL(attributes.GetURL());
}

void SetObjectURL(wxRichTextObject* object, const wxString& url)
{
    if (!object)
        return;
    if (wxRichTextSpecialObjectTemplate* objectTemplate = LinkKeepingTemplate(object)) {
        objectTemplate->SetURL(object, url);
        return;
    }
    if (object->GetProperties().HasProperty("URL")) {
        object->GetProperties().SetProperty("URL", url);
        return;
    }
    wxRichTextAttr attributes = object->GetAttributes();
    if (attributes.HasURL() && IsSpecialObjectFieldType(attributes.GetURL()))
        attributes.SetURL(SetSpecialObjectURL(attributes.GetURL(), url));
    else
        attributes.SetURL(url);
    object->SetAttributes(attributes);
}

wxRichTextLinkSpec MakeLinkSpecFromObject(wxRichTextObject* object)
{
    return wxRichTextLinkSpec(GetObjectURL(object));
}

bool ObjectHasBookmarkLink(wxRichTextObject* object)
{
    return GetObjectURL(object).Contains(kBookmark);
}

namespace {

// The names a child stands for as a link target: its "Id", then the bookmark of its link.
void ChildAnchors(wxRichTextObject* child, wxArrayString& names)
{
    const wxString id = child->GetProperties().GetPropertyString("Id");
    if (!id.empty())
        names.Add(id);
    const wxString url = GetObjectURL(child);
    if (!url.empty()) {
        const wxString bookmark = wxRichTextLinkSpec(url).GetBookmark();
        if (!bookmark.empty())
            names.Add(bookmark);
    }
}

} // namespace

wxString GetParagraphAnchor(wxRichTextParagraph* paragraph)
{
    if (!paragraph)
        return wxString();
    const wxString id = paragraph->GetProperties().GetPropertyString("Id");
    if (!id.empty())
        return id;
    for (wxRichTextObject* child : paragraph->GetChildren()) {
        wxArrayString names;
        ChildAnchors(child, names);
        if (!names.empty())
            return names[0];
    }
    return wxString();
}

bool ParagraphHasBookmark(wxRichTextParagraph* paragraph, const wxString& name)
{
    if (!paragraph || name.empty())
        return false;
    if (paragraph->GetProperties().GetPropertyString("Id") == name)
        return true;
    for (wxRichTextObject* child : paragraph->GetChildren()) {
        wxArrayString names;
        ChildAnchors(child, names);
        if (names.Index(name) != wxNOT_FOUND)
            return true;
    }
    return false;
}
