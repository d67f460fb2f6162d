/*
 * Walks a rich text container and the content nested in its objects, listing names, link targets,
 * fields or HTML elements, and separately strips generated bookmarks. Each Collect function sets
 * up a Walk and hands it to RunWalk; WalkContainer then visits the objects, passes each to the
 * collector for the walk's kind, and calls WalkContent, which loads an object's content into a
 * temporary buffer and walks that in turn. The collectors append through AddItem, which keeps the
 * parallel output arrays in step. Nested levels share the value and text arrays, the duplicate
 * count and the set of names seen.
 */
#include "richtextutils/BufferWalkers.h"

#include "richtextutils/templates/wxRichTextMultiPurposeFieldTemplate.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextHTMLPropertyDescription.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <string>
#include <unordered_set>

namespace {

// The kind selects both the collector and the iterator flags in WalkContainer, so a new kind needs
// a decision in both places.
enum class WalkKind
{
    Names,
    Links,
    Fields,
    Elements
};

// One walk over a container and, recursively, over the content its objects carry. The output arrays are
// shared by every level; the object list and the places are those of the level being walked.
struct Walk
{
    Walk(WalkKind walkKind, wxArrayString& valueArray, wxArrayString& textArray, bool withTexts)
        : kind(walkKind), values(valueArray), texts(textArray), wantTexts(withTexts)
    {
    }

    WalkKind kind;
    wxArrayString& values;
    wxArrayString& texts;
    bool wantTexts = false;
    // A null pointer here means the caller does not want that output.
    wxRichTextObjectPtrArray* objects = nullptr;
    wxRichTextObjectPlaces* places = nullptr;
    int* duplicates = nullptr;
    bool allowDuplicates = true;
    // Names already listed, so that a long list is not searched once per name.
    std::unordered_set<std::wstring>* seen = nullptr;

    // Addresses are made relative to this container, so it changes with each level of nesting,
    // together with the enclosing place below. A range of -1, -1 stands for no enclosing object.
    wxRichTextParagraphLayoutBox* root = nullptr;
    wxRichTextObjectAddress enclosingAddress;
    wxRichTextRange enclosingRange{-1, -1};
};

void WalkContainer(Walk& walk, wxRichTextParagraphLayoutBox* container);

// One call adds one entry to every output in use, so entry i of each belongs to the same object,
// provided the caller passed arrays of equal length. Adding to one array elsewhere would shift the
// rest.
void AddItem(Walk& walk, wxRichTextObject* object, const wxString& value, const wxString& text)
{
    walk.values.Add(value);
    if (walk.wantTexts)
        walk.texts.Add(text);
    if (walk.objects)
        walk.objects->Add(object);
    if (walk.places) {
        walk.places->addresses.emplace_back(walk.root, object);
        walk.places->ranges.push_back(object->GetRange());
        walk.places->enclosingAddresses.push_back(walk.enclosingAddress);
        walk.places->enclosingRanges.push_back(walk.enclosingRange);
    }
}

// Duplicates are counted whether or not they are listed.
void AddName(Walk& walk, wxRichTextObject* object, const wxString& name, const wxString& text)
{
    // insert reports false for a name already in the set. A name met three times raises the count
    // by 2, and is listed three times with allowDuplicates or once without.
    if (!walk.seen->insert(name.ToStdWstring()).second) {
        if (walk.duplicates)
            ++*walk.duplicates;
        if (!walk.allowDuplicates)
            return;
    }
    AddItem(walk, object, name, text);
}

// Null when the object is not directly inside a paragraph, as for a paragraph itself.
wxRichTextParagraph* ParentParagraph(wxRichTextObject* object)
{
    return wxDynamicCast(object->GetParent(), wxRichTextParagraph);
}

wxString ContextTextInParagraph(wxRichTextObject* object)
{
    wxRichTextParagraph* paragraph = ParentParagraph(object);
    return paragraph ? GetObjectContextText(paragraph, object) : wxString();
}

// The paragraph's text, every object that is not text shown as one blank per position it takes.
wxString ParagraphTextWithBlanks(wxRichTextParagraph* paragraph)
{
    wxString text;
    for (wxRichTextObject* child : paragraph->GetChildren()) {
        // The blanks keep the text as long as the positions it covers: "ab", an object one
        // position long and "cd" give "ab cd". The limit of 0 stops a negative length from
        // becoming a huge unsigned count.
        if (auto* run = wxDynamicCast(child, wxRichTextPlainText))
            text += run->GetText();
        else
            text.Append(' ', static_cast<size_t>(std::max(0L, child->GetRange().GetLength())));
    }
    return text;
}

// One object can give two names, the bookmark in its URL and its Id property. If both are the
// same, the second counts as a duplicate.
void CollectNames(Walk& walk, wxRichTextObject* object)
{
    const wxString url = GetObjectURL(object);
    if (!url.empty()) {
        const wxString bookmark = wxRichTextLinkSpec(url).GetBookmark();
        if (!bookmark.empty())
            AddName(walk, object, bookmark, walk.wantTexts ? ContextTextInParagraph(object) : wxString());
    }
    const wxString id = object->GetProperties().GetPropertyString(wxS("Id"));
    if (!id.empty()) {
        wxString text;
        if (walk.wantTexts) {
            // A paragraph has no paragraph as its parent, so the context lookup would give nothing
            // for it; its own text is used instead.
            if (auto* paragraph = wxDynamicCast(object, wxRichTextParagraph))
                text = ParagraphTextWithBlanks(paragraph);
            else
                text = ContextTextInParagraph(object);
        }
        AddName(walk, object, id, text);
    }
}

// Links with an empty target, such as those that only carry a bookmark, are left out. Repeated
// targets are all listed, since this goes straight to AddItem and not through the set of seen
// names.
void CollectLink(Walk& walk, wxRichTextObject* object)
{
    const wxString url = GetObjectURL(object);
    if (url.empty())
        return;
    const wxString target = wxRichTextLinkSpec(url).GetTarget();
    if (target.empty())
        return;
    wxString text;
    if (walk.wantTexts && ParentParagraph(object)) {
        auto* run = wxDynamicCast(object, wxRichTextPlainText);
        // A text run is shown by its own text; an empty run or another kind of object takes the
        // text around it.
        text = run && !run->GetText().empty() ? run->GetText() : ContextTextInParagraph(object);
    }
    AddItem(walk, object, target, text);
}

// A false bool becomes empty text, which makes DescribeElement leave the property out.
wxString PropertyText(const wxVariant& value)
{
    if (value.GetType() == "bool")
        return value.GetBool() ? wxString("true") : wxString();
    return value.GetString();
}

// Joins the properties that have a registered description and a non-empty value, in their stored
// order. With "width" 10 and "hidden" false, both registered, the result is "width: 10". Without a
// registry it is empty.
wxString DescribeElement(const wxRichTextObject* object)
{
    wxRichTextHTMLPropertyDescriptionRegistry* described =
        wxRichTextHTMLPropertyDescriptionRegistry::GetCurrent();
    wxString description;
    const wxRichTextProperties& properties = object->GetProperties();
    for (size_t i = 0; described && i < properties.GetCount(); ++i) {
        const wxVariant& value = properties[i];
        const wxString text = PropertyText(value);
        if (text.empty() || !described->FindDescription(value.GetName()))
            continue;
        if (!description.empty())
            description += "; ";
        description += value.GetName() + ": " + text;
    }
    return description;
}

void CollectElement(Walk& walk, wxRichTextObject* object)
{
    const wxRichTextProperties& properties = object->GetProperties();
    // End tags are skipped so that an element with a start and an end object is listed once, at
    // its start.
    if (properties.GetPropertyString("object-name") != "element" ||
        properties.GetPropertyString("EndTag") == "yes")
        return;
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    if (!registry || !dynamic_cast<wxRichTextHTMLElementTemplate*>(registry->FindTemplate("element")))
        return;
    AddItem(walk, object, properties.GetPropertyString("ActualTag"), DescribeElement(object));
}

void CollectField(Walk& walk, wxRichTextObject* object)
{
    if (!IsSpecialObject(object))
        return;
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    const wxString kind = object->GetProperties().GetPropertyString("object-name");
    // The cast gives null both for an unregistered kind and for a template of another type, so
    // special objects that are not fields of this sort are skipped.
    auto* field = registry && !kind.empty()
                      ? dynamic_cast<wxRichTextMultiPurposeFieldTemplate*>(registry->FindTemplate(kind))
                      : nullptr;
    if (!field)
        return;
    wxString name;
    wxString description;
    // A kind that does not describe itself is listed by its label rather than by nothing.
    if (!field->GetFieldNameAndDescription(kind, name, description) || name.empty())
        name = field->GetDisplayName().empty() ? kind : field->GetDisplayName();
    AddItem(walk, object, name, walk.wantTexts ? ContextTextInParagraph(object) : wxString());
}

// The content an object carries, walked as its own container with the object as the enclosing place.
void WalkContent(Walk& walk, wxRichTextObject* object)
{
    if (!SpecialObjectHasContent(object))
        return;
    wxRichTextBuffer content;
    wxRichTextBufferObjectInfo info(object, &content);
    // Ranges must be up to date before the walk, because AddItem copies them into the places.
    content.UpdateRanges();

    // The copy keeps references and pointers to the same outputs, so a name inside the content is
    // checked against names outside it, and places are appended directly. Only the root, the
    // enclosing place and the object list are replaced for this level.
    Walk inner = walk;
    inner.root = &content;
    if (walk.places) {
        // Only the immediate carrier is recorded: for content two levels down, the address is
        // relative to the temporary buffer of the first level.
        inner.enclosingAddress = wxRichTextObjectAddress(walk.root, object);
        inner.enclosingRange = object->GetRange();
    }
    // The content's objects die with the temporary buffer: callers get a stand-in for each.
    wxRichTextObjectPtrArray found;
    if (walk.objects)
        inner.objects = &found;
    WalkContainer(inner, &content);
    if (walk.objects) {
        // One entry is added per item found, to keep the object list as long as the value list. An
        // object whose content holds three links is added three times; in a walk for names, null
        // is added three times.
        wxRichTextObject* standIn = walk.kind == WalkKind::Names ? nullptr : object;
        for (size_t i = 0; i < found.GetCount(); ++i)
            walk.objects->Add(standIn);
    }
}

// Each object is collected before its content, so an outer entry comes ahead of those nested in
// it. A null container adds nothing.
void WalkContainer(Walk& walk, wxRichTextParagraphLayoutBox* container)
{
    if (!container)
        return;
    const int flags = walk.kind == WalkKind::Elements || walk.kind == WalkKind::Fields
                          ? wxRichTextObjectIterator::Descend
                          : wxRichTextObjectIterator::Descend | wxRichTextObjectIterator::AllObjects;
    wxRichTextObjectIterator it;
    it.Init(container, flags);
    for (it.FirstObject(); it.IsInlineObject(); it.NextObject()) {
        wxRichTextObject* object = it.GetObject();
        switch (walk.kind) {
        case WalkKind::Names:
            CollectNames(walk, object);
            break;
        case WalkKind::Links:
            CollectLink(walk, object);
            break;
        case WalkKind::Fields:
            CollectField(walk, object);
            break;
        case WalkKind::Elements:
            CollectElement(walk, object);
            break;
        }
        WalkContent(walk, object);
    }
}

// Names already in the values array count as seen, so a caller can gather several containers into
// one array and have repeats across them noticed. The set lives only as long as this call, and the
// walk must not be used after it. The enclosing object matters only when places are wanted. The
// result is true even for a null container.
bool RunWalk(Walk& walk, wxRichTextParagraphLayoutBox* container, wxRichTextObject* enclosing)
{
    std::unordered_set<std::wstring> seen;
    for (const wxString& value : walk.values)
        seen.insert(value.ToStdWstring());
    walk.seen = &seen;
    walk.root = container;
    if (enclosing && walk.places) {
        walk.enclosingAddress = wxRichTextObjectAddress(container, enclosing);
        walk.enclosingRange = enclosing->GetRange();
    }
    WalkContainer(walk, container);
    return true;
}

} // namespace

// The duplicate count is added to, not reset, so the caller sets its starting value.
bool CollectBufferObjects(wxRichTextParagraphLayoutBox* container, wxArrayString& names, wxArrayString& texts,
                          bool wantTexts, wxRichTextObjectPtrArray* objects, int* duplicates,
                          bool allowDuplicates)
{
    Walk walk(WalkKind::Names, names, texts, wantTexts);
    walk.objects = objects;
    walk.duplicates = duplicates;
    walk.allowDuplicates = allowDuplicates;
    return RunWalk(walk, container, nullptr);
}

// Repeated names are all listed here, since allowDuplicates keeps its default of true, and they
// are not counted.
bool CollectBufferObjectsWithAddresses(wxRichTextParagraphLayoutBox* container, wxArrayString& names,
                                       wxArrayString& texts, bool wantTexts, wxRichTextObjectPlaces& places)
{
    Walk walk(WalkKind::Names, names, texts, wantTexts);
    walk.places = &places;
    return RunWalk(walk, container, nullptr);
}

bool CollectLinkTargets(wxRichTextParagraphLayoutBox* container, wxArrayString& targets, wxArrayString& texts,
                        bool wantTexts, wxRichTextObjectPtrArray* objects)
{
    Walk walk(WalkKind::Links, targets, texts, wantTexts);
    walk.objects = objects;
    return RunWalk(walk, container, nullptr);
}

// With an enclosing object, the top-level entries record it as their enclosing place; entries in
// nested content record their own carrier instead.
bool CollectLinkTargetsWithAddresses(wxRichTextParagraphLayoutBox* container, wxArrayString& targets,
                                     wxArrayString& texts, bool wantTexts, wxRichTextObjectPlaces& places,
                                     wxRichTextObject* enclosing)
{
    Walk walk(WalkKind::Links, targets, texts, wantTexts);
    walk.places = &places;
    return RunWalk(walk, container, enclosing);
}

bool CollectFields(wxRichTextParagraphLayoutBox* container, wxArrayString& names, wxArrayString& texts,
                   bool wantTexts, wxRichTextObjectPtrArray* objects)
{
    Walk walk(WalkKind::Fields, names, texts, wantTexts);
    walk.objects = objects;
    return RunWalk(walk, container, nullptr);
}

bool CollectFieldsWithAddresses(wxRichTextParagraphLayoutBox* container, wxArrayString& names,
                                wxArrayString& texts, bool wantTexts, wxRichTextObjectPlaces& places,
                                wxRichTextObject* enclosing)
{
    Walk walk(WalkKind::Fields, names, texts, wantTexts);
    walk.places = &places;
    return RunWalk(walk, container, enclosing);
}

// Descriptions are always filled, as the walk is set up with texts wanted.
bool CollectElements(wxRichTextParagraphLayoutBox* container, wxArrayString& tags,
                     wxArrayString& descriptions, wxRichTextObjectPtrArray* objects)
{
    Walk walk(WalkKind::Elements, tags, descriptions, true);
    walk.objects = objects;
    return RunWalk(walk, container, nullptr);
}

bool CollectElementsWithAddresses(wxRichTextParagraphLayoutBox* container, wxArrayString& tags,
                                  wxArrayString& descriptions, wxRichTextObjectPlaces& places,
                                  wxRichTextObject* enclosing)
{
    Walk walk(WalkKind::Elements, tags, descriptions, true);
    walk.places = &places;
    return RunWalk(walk, container, enclosing);
}

namespace {

// Objects other than text contribute their "Field-Value" property, or nothing when they have none.
wxString ObjectText(const wxRichTextObject* object)
{
    if (const auto* run = wxDynamicCast(object, wxRichTextPlainText))
        return run->GetText();
    return object->GetProperties().GetPropertyString("Field-Value");
}

} // namespace

// Gives the text from the object to the end of the paragraph, its own included, or the text before
// it when there is none. With "See ", an object without text and " page 4", the result is "page
// 4"; without the last run it is "See". The choice is made before trimming. An object that is not
// a direct child gives the whole paragraph's text.
wxString GetObjectContextText(wxRichTextParagraph* paragraph, wxRichTextObject* object)
{
    wxString before;
    wxString after;
    bool reached = false;
    for (wxRichTextObject* child : paragraph->GetChildren()) {
        if (child == object)
            reached = true;
        (reached ? after : before) += ObjectText(child);
    }
    wxString text = after.empty() ? before : after;
    return text.Trim(true).Trim(false);
}

namespace {

bool IsAutomaticBookmark(const wxString& bookmark, const wxString& prefix)
{
    // Two older spellings came from earlier builders, whatever the document.
    return bookmark.StartsWith(prefix) || bookmark.StartsWith("autobookmark") ||
           bookmark.StartsWith("uto_bookmark_");
}

} // namespace

// Clears generated bookmarks from links and returns how many objects were changed or deleted;
// paragraph Ids removed at the end are not counted. For a document named "guide" the prefix is
// "auto_bookmark_guide_", which spares other documents' bookmarks of that form. Without a name the
// shorter prefix matches them all.
int RemoveAutomaticBookmarks(wxRichTextParagraphLayoutBox* buffer, const wxString& documentName)
{
    if (!buffer)
        return 0;
    const wxString prefix =
        documentName.empty() ? wxString("auto_bookmark_") : "auto_bookmark_" + documentName + "_";
    int changed = 0;
    wxRichTextObjectIterator it;
    it.Init(buffer, wxRichTextObjectIterator::Descend);
    for (it.FirstObject(); it.IsInlineObject(); it.NextObject()) {
        wxRichTextObject* object = it.GetObject();
        const wxString url = GetObjectURL(object);
        if (url.empty())
            continue;
        wxRichTextLinkSpec link(url);
        if (!IsAutomaticBookmark(link.GetBookmark(), prefix))
            continue;
        // Only the bookmark part is emptied, so a link that also has a target keeps it in the
        // reformatted text.
        link.SetBookmark(wxString());
        const wxString cleaned = link.Format();
        wxRichTextAttr attributes = object->GetAttributes();
        // The order of these cases matters. A URL attribute that holds a special object's field
        // type has the link embedded in it, so the cleaned link must be put back inside; writing
        // it plainly would lose the field type.
        if (attributes.HasURL() && IsSpecialObjectFieldType(attributes.GetURL())) {
            attributes.SetURL(SetSpecialObjectURL(attributes.GetURL(), cleaned));
            object->SetAttributes(attributes);
        } else if (IsSpecialObject(object, "bookmark")) {
            // The object exists only as a bookmark, so it goes as a whole. Deletion is left to the
            // iterator because the loop still advances with it, and the object pointer must not be
            // used afterwards.
            it.DeleteCurrent();
        } else if (object->GetProperties().HasProperty("URL")) {
            // The link lives in the property: cleaning only the attribute would leave the bookmark in place.
            object->GetProperties().SetProperty("URL", cleaned);
        } else {
            if (cleaned.empty()) {
                // SetURL turns the URL flag on, so it is removed afterwards; otherwise the text
                // would still count as a link, with an empty address.
                attributes.SetURL(wxString());
                attributes.RemoveFlag(wxTEXT_ATTR_URL);
            } else {
                attributes.SetURL(cleaned);
            }
            object->SetAttributes(attributes);
        }
        ++changed;
    }

    // Paragraphs are handled in a second pass of the same iterator. Their Ids are tested against
    // the prefix alone, without the older spellings accepted for bookmarks.
    for (it.FirstParagraph(); it.IsParagraph(); it.NextParagraph()) {
        wxRichTextProperties& properties = it.GetParagraph()->GetProperties();
        if (properties.GetPropertyString("Id").StartsWith(prefix))
            properties.Remove("Id");
    }
    return changed;
}
