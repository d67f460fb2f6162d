/*
 * Takes apart and rebuilds link text, which is a target plus keyed parts joined by ";", and reads
 * or changes the link of a rich text object. GetObjectURL and SetObjectURL hide where an object
 * keeps its link: with its special object template, in its "URL" property or in its attributes.
 * The functions after them build on these to gather ids and bookmarks and to correct the case of
 * link targets, while renaming targets works on the attributes directly. Changes across a
 * container go through one shared visitor that also enters the content of special objects.
 */
#include "richtextutils/wxRichTextLinkSpec.h"

#include "richtextutils/ObjectNames.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/richtext/richtextbuffer.h>
#include <wx/tokenzr.h>

#include <functional>

namespace {

const wxString kBookmark = "bookmark:";
const wxString kEpubType = "epubtype:";
const wxString kLinkStyle = "linkstyle:";
const wxString kCharacterStyle = "charstyle:";

// Adds the ";" only between parts, so a link with no target starts directly with its first key, as
// in "bookmark:b1;linkstyle:Plain".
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
    // Nothing of an earlier parse may remain, since only the parts found in the text are set
    // below.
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
        // For "#ch1;bookmark:b1;linkstyle:Plain" the target becomes "#ch1", the bookmark "b1" and
        // the link style "Plain". When a key comes twice, the later value wins.
        if (field) {
            *field = piece.AfterFirst(':');
        } else if (!piece.empty()) {
            // A target may itself contain ";": its pieces are joined again, so "a;b" stays "a;b".
            // Empty pieces are dropped, which turns "a;;b" into "a;b".
            if (!m_target.empty())
                m_target += ";";
            m_target += piece;
        }
    }
    // Styles or an epub type alone do not make a link, but their fields are filled even when the
    // answer is false.
    return !m_bookmark.empty() || !m_target.empty();
}

wxString wxRichTextLinkSpec::Format() const
{
    // The order is fixed with the target first, so parsing and formatting can reorder a text:
    // "bookmark:b1;#ch1" comes back as "#ch1;bookmark:b1".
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
    // Text without the key is taken as the bookmark name itself, so "b1" and "bookmark:b1" both
    // give "b1".
    return pos == wxNOT_FOUND ? url : url.Mid(pos + kBookmark.length());
}

namespace {

// The template of a special object whose kind keeps its link itself; null for any other object.
wxRichTextSpecialObjectTemplate* LinkKeepingTemplate(wxRichTextObject* object)
{
    if (!object || !object->GetProperties().HasProperty(wxS("object-name")) || !IsSpecialObject(object))
        return nullptr;
    // With no registry, or no template under the object's name, the answer is null and the callers
    // fall back to the property or the attributes.
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    wxRichTextSpecialObjectTemplate* objectTemplate =
        registry ? registry->FindTemplate(object->GetProperties().GetPropertyString(wxS("object-name"))) : nullptr;
    return objectTemplate && objectTemplate->HasURL(object) ? objectTemplate : nullptr;
}

} // namespace

// Asks the template first, then the "URL" property, then the attributes. SetObjectURL goes in the
// same order; if the two differed, a link could be written where it is not read.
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
    // The URL attribute can also hold a special object's field type. The new link is then worked
    // into that value, as replacing it outright would lose the field type.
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

bool IsBookmarkLink(wxRichTextObject* object)
{
    return GetObjectURL(object).Contains(kBookmark);
}

bool ObjectHasURL(wxRichTextObject* object)
{
    // True only for a special object whose template holds the link. A plain object with a URL
    // attribute answers false; use GetObjectURL to ask for a link of either sort.
    return LinkKeepingTemplate(object) != nullptr;
}

wxString GetObjectIdOrBookmark(wxRichTextObject* object)
{
    if (!object)
        return wxString();
    // The "Id" goes before the bookmark: an object with both is known here by its "Id" alone.
    const wxString id = object->GetProperties().GetPropertyString(wxS("Id"));
    if (!id.empty())
        return id;
    const wxString url = GetObjectURL(object);
    return url.empty() ? wxString() : wxRichTextLinkSpec(url).GetBookmark();
}

wxArrayString CollectObjectIds(wxRichTextObject* object)
{
    wxArrayString ids;
    if (!object)
        return ids;
    const wxString own = object->GetProperties().GetPropertyString(wxS("Id"));
    if (!own.empty())
        ids.Add(own);
    if (auto* composite = wxDynamicCast(object, wxRichTextCompositeObject)) {
        // Looks at direct children only and takes at most one name from each, after the object's
        // own "Id". Duplicates stay in the list.
        for (wxRichTextObject* child : composite->GetChildren()) {
            const wxString id = GetObjectIdOrBookmark(child);
            if (!id.empty())
                ids.Add(id);
        }
    }
    return ids;
}

bool HasObjectId(wxRichTextObject* object, const wxString& id)
{
    // Case-sensitive, and false for an empty id because empty names are not collected.
    return CollectObjectIds(object).Index(id) != wxNOT_FOUND;
}

wxString GetFirstObjectId(wxRichTextParagraphLayoutBox* container)
{
    wxRichTextObjectIterator it;
    if (!it.Init(container, wxRichTextObjectIterator::Descend))
        return wxString();
    // Stops at the first paragraph that yields a name; its own "Id" comes before those of its
    // children.
    for (bool more = it.FirstParagraph(); more; more = it.NextParagraph()) {
        const wxArrayString ids = CollectObjectIds(it.GetParagraph());
        if (!ids.IsEmpty())
            return ids[0];
    }
    return wxString();
}

bool ContainerHasLinkTarget(wxRichTextParagraphLayoutBox* container)
{
    wxRichTextObjectIterator it;
    if (!it.Init(container, wxRichTextObjectIterator::Descend))
        return false;
    for (bool more = it.FirstObject(); more; more = it.NextObject()) {
        const wxString url = GetObjectURL(it.GetObject());
        // A link that carries only a bookmark is a place to jump to, not a jump, so it does not
        // count here.
        if (!url.empty() && !wxRichTextLinkSpec(url).GetTarget().empty())
            return true;
    }
    return false;
}

namespace {

// Calls the visit for every inline object below the container, the content of notes included (the
// visit answers whether it changed the object; changed content is stored back). Answers the changes.
int VisitLinkObjects(wxRichTextParagraphLayoutBox* container, bool write,
                     const std::function<bool(wxRichTextObject*)>& visit)
{
    int changes = 0;
    wxRichTextObjectIterator it;
    if (!it.Init(container, wxRichTextObjectIterator::Descend))
        return 0;
    for (bool more = it.FirstObject(); more; more = it.NextObject()) {
        wxRichTextObject* object = it.GetObject();
        // An object with content is not passed to the visit itself; its content is walked by
        // recursion instead.
        if (SpecialObjectHasContent(object)) {
            int inner = 0;
            VisitSpecialObjectContent(object, [&](wxRichTextParagraphLayoutBox& content) {
                inner = VisitLinkObjects(&content, write, visit);
                // Asks for the content to be stored back only when something in it changed, and
                // never on a read-only walk.
                return write && inner > 0;
            });
            changes += inner;
        } else if (visit(object)) {
            ++changes;
        }
    }
    return changes;
}

} // namespace

int RenameLinkTargets(wxRichTextParagraphLayoutBox* container, const wxStringToStringHashMap& names)
{
    if (names.empty())
        return 0;
    return VisitLinkObjects(container, true, [&](wxRichTextObject* object) {
        wxRichTextAttr attributes = object->GetAttributes();
        if (!attributes.HasURL())
            return false;
        const wxString url = attributes.GetURL();
        // The name is the part before "#", and the anchor is kept: with "a.odt" renamed to
        // "b.odt", "a.odt#s2" becomes "b.odt#s2".
        const auto found = names.find(url.BeforeFirst(wxT('#')));
        if (found == names.end())
            return false;
        const wxString anchor = url.Find(wxT('#')) == wxNOT_FOUND ? wxString() : url.AfterFirst(wxT('#'));
        attributes.SetURL(anchor.empty() ? found->second : found->second + wxS("#") + anchor);
        object->SetAttributes(attributes);
        return true;
    });
}

// Adds to what the caller's array already holds and skips exact duplicates. Names that differ only
// in case are both kept, which FixLinkIdCase needs to recognise an exact match.
void CollectLinkIds(wxRichTextParagraphLayoutBox* container, wxArrayString& ids)
{
    VisitLinkObjects(container, false, [&](wxRichTextObject* object) {
        const wxString id = object->GetProperties().GetPropertyString(wxS("Id"));
        if (!id.empty() && ids.Index(id) == wxNOT_FOUND)
            ids.Add(id);
        const wxString url = GetObjectURL(object);
        if (!url.empty()) {
            const wxString bookmark = wxRichTextLinkSpec(url).GetBookmark();
            if (!bookmark.empty() && ids.Index(bookmark) == wxNOT_FOUND)
                ids.Add(bookmark);
        }
        // Nothing was changed, so nothing is counted.
        return false;
    });
}

int FixLinkIdCase(wxRichTextParagraphLayoutBox* container, const wxArrayString& ids)
{
    return VisitLinkObjects(container, true, [&](wxRichTextObject* object) {
        const wxString url = GetObjectURL(object);
        if (url.empty())
            return false;
        wxRichTextLinkSpec link(url);
        const wxString name = link.GetTarget().StartsWith(wxS("#")) ? link.GetTarget().Mid(1) : wxString();
        // Only targets within the document, those starting with "#", are considered, and one that
        // matches an id exactly is left alone.
        if (name.empty() || ids.Index(name) != wxNOT_FOUND)
            return false;
        // The first id that matches without regard to case wins: with ids "Intro" and "intro",
        // "#INTRO" becomes "#Intro", while "#intro" was already accepted above.
        const int found = ids.Index(name, false);
        if (found == wxNOT_FOUND)
            return false;
        link.SetTarget(wxS("#") + ids[found]);
        // Formatting the whole spec keeps the link's bookmark, epub type and styles beside the
        // corrected target.
        SetObjectURL(object, link.Format());
        return true;
    });
}

int FixLinkCase(wxRichTextParagraphLayoutBox* container)
{
    wxArrayString ids;
    // Collecting must be finished before any link is corrected, since a link can point to a target
    // further down.
    CollectLinkIds(container, ids);
    return FixLinkIdCase(container, ids);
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
    // Required by the call, but its result is not passed on to the caller.
    bool isReference = false;
    return GetObjectAnchorId(paragraph, isReference);
}

bool ParagraphHasBookmark(wxRichTextParagraph* paragraph, const wxString& name)
{
    if (!paragraph || name.empty())
        return false;
    if (paragraph->GetProperties().GetPropertyString("Id") == name)
        return true;
    for (wxRichTextObject* child : paragraph->GetChildren()) {
        wxArrayString names;
        // Both names of a child are tried, unlike in CollectObjectIds, where an "Id" hides the
        // bookmark. A child with "Id" "a" and bookmark "b" is found under either.
        ChildAnchors(child, names);
        if (names.Index(name) != wxNOT_FOUND)
            return true;
    }
    return false;
}
