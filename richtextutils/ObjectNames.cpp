/*
 * Answers questions about objects in a rich-text tree by the kind kept in their "object-name"
 * property, and makes two edits to that tree. The sibling searches and the sole-child tests share
 * one idea of what is not content, a bookmark or a text run without text, though each tests for it
 * in its own code. The queries return pointers into the tree, which goes on owning the objects.
 * UnwrapTextBox and ReplaceSpecialObjectsWithNames delete objects, so earlier pointers to the box
 * or to the replaced fields must not be used afterwards.
 */
#include "richtextutils/ObjectNames.h"

#include "richtextutils/wxRichTextConcordance.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/richtext/richtextbuffer.h>

namespace {

const wxChar* const kObjectName = wxS("object-name");

wxString ObjectName(const wxRichTextObject* object)
{
    return object->GetProperties().GetPropertyString(kObjectName);
}

bool IsInsignificant(wxRichTextObject* object)
{
    if (object->GetClassInfo() == wxCLASSINFO(wxRichTextPlainText))
        return static_cast<wxRichTextPlainText*>(object)->GetText().empty();
    return IsSpecialObject(object, wxS("bookmark"));
}

// Steps from the object's own node in its parent's list, so the search stays among the children of
// one parent and does not go on into the next paragraph. With the children "a", a bookmark, an
// empty run and a picture, going forward from "a" gives the picture.
wxRichTextObject* ContentSibling(wxRichTextObject* object, bool forward)
{
    auto* parent = object ? wxDynamicCast(object->GetParent(), wxRichTextCompositeObject) : nullptr;
    if (!parent)
        return nullptr;
    wxRichTextObjectList& children = parent->GetChildren();
    wxRichTextObjectList::compatibility_iterator node = children.Find(object);
    if (!node)
        return nullptr;
    for (node = forward ? node->GetNext() : node->GetPrevious(); node;
         node = forward ? node->GetNext() : node->GetPrevious()) {
        if (!IsInsignificant(node->GetData()))
            return node->GetData();
    }
    return nullptr;
}

// The one child of exactly that class beside bookmarks and empty text runs; null otherwise.
wxRichTextObject* SoleChildOfClass(wxRichTextParagraph* paragraph, wxClassInfo* wanted)
{
    if (!paragraph)
        return nullptr;
    wxRichTextObject* candidate = nullptr;
    for (wxRichTextObject* child : paragraph->GetChildren()) {
        // Classes are compared exactly, not with wxDynamicCast: a table derives from the text box
        // class and would otherwise pass for one.
        wxClassInfo* info = child->GetClassInfo();
        if (info == wanted) {
            if (candidate)
                return nullptr;
            candidate = child;
        } else if (info == wxCLASSINFO(wxRichTextPlainText)) {
            if (!static_cast<wxRichTextPlainText*>(child)->GetText().empty())
                return nullptr;
        } else if (info == wxCLASSINFO(wxRichTextField)) {
            if (ObjectName(child) != wxS("bookmark"))
                return nullptr;
        } else {
            return nullptr;
        }
    }
    return candidate;
}

} // namespace

wxString GetBookmarkName(wxRichTextObject* object)
{
    if (!object || ObjectName(object) != wxS("bookmark"))
        return wxString();
    return wxRichTextLinkSpec(object->GetProperties().GetPropertyString(wxS("URL"))).GetBookmark();
}

wxString GetObjectAnchorId(wxRichTextObject* object, bool& isReference)
{
    // Set before the null test, so the caller gets a defined value even for a null object.
    isReference = false;
    return object ? GetHeadingAnchorName(object, isReference) : wxString();
}

wxRichTextObject* FindObjectWithId(wxRichTextParagraphLayoutBox* container, const wxString& id)
{
    wxRichTextObjectIterator it;
    // An empty identifier is refused because an object without an "Id" reads back as the empty
    // string, and the first such object would match.
    if (id.empty() || !it.Init(container, wxRichTextObjectIterator::Descend))
        return nullptr;
    for (bool more = it.FirstObject(); more; more = it.NextObject()) {
        if (it.GetObject()->GetProperties().GetPropertyString(wxS("Id")) == id)
            return it.GetObject();
    }
    return nullptr;
}

bool ParagraphHasObjectNamed(wxRichTextParagraph* paragraph, const wxString& name)
{
    if (!paragraph)
        return false;
    for (wxRichTextObject* child : paragraph->GetChildren()) {
        if (wxDynamicCast(child, wxRichTextField) && ObjectName(child) == name)
            return true;
    }
    return false;
}

wxRichTextObject* GetNextContentSibling(wxRichTextObject* object)
{
    return ContentSibling(object, true);
}

wxRichTextObject* GetPreviousContentSibling(wxRichTextObject* object)
{
    return ContentSibling(object, false);
}

wxRichTextBox* GetSoleTextBox(wxRichTextParagraph* paragraph)
{
    return static_cast<wxRichTextBox*>(SoleChildOfClass(paragraph, wxCLASSINFO(wxRichTextBox)));
}

wxRichTextImage* GetSoleImage(wxRichTextParagraph* paragraph)
{
    return static_cast<wxRichTextImage*>(SoleChildOfClass(paragraph, wxCLASSINFO(wxRichTextImage)));
}

bool UnwrapTextBox(wxRichTextBox* box)
{
    auto* paragraph = box ? wxDynamicCast(box->GetParent(), wxRichTextParagraph) : nullptr;
    auto* container = paragraph ? wxDynamicCast(paragraph->GetParent(), wxRichTextParagraphLayoutBox) : nullptr;
    if (!container)
        return false;
    // The place is fixed before anything moves. Inserting each paragraph before the same following
    // one keeps their order: with P1 holding a box of A and B, and P2 after it, the result is P1,
    // A, B, P2.
    wxRichTextObjectList::compatibility_iterator node = container->GetChildren().Find(paragraph);
    wxRichTextObject* next = node && node->GetNext() ? node->GetNext()->GetData() : nullptr;
    if (next && !wxDynamicCast(next, wxRichTextParagraph))
        next = nullptr;
    wxRichTextObjectList& children = box->GetChildren();
    for (wxRichTextObjectList::compatibility_iterator child = children.GetFirst(); child;) {
        // Taken before Erase, which destroys the node that child stands on.
        wxRichTextObjectList::compatibility_iterator following = child->GetNext();
        wxRichTextObject* moved = child->GetData();
        if (wxDynamicCast(moved, wxRichTextParagraph)) {
            children.Erase(child);
            moved->SetParent(nullptr);
            if (next)
                container->InsertChild(moved, next);
            else
                container->AppendChild(moved);
        }
        child = following;
    }
    // The second argument deletes the box, along with whatever was not moved out of it. The
    // paragraph that held it stays, even if nothing is left in it.
    paragraph->RemoveChild(box, true);
    container->Invalidate(wxRICHTEXT_ALL);
    return true;
}

bool ReplaceSpecialObjectsWithNames(wxRichTextParagraphLayoutBox* container)
{
    wxRichTextObjectIterator it;
    if (!it.Init(container, wxRichTextObjectIterator::Descend))
        return true;
    for (bool more = it.FirstObject(); more; more = it.NextObject()) {
        wxRichTextObject* field = it.GetObject();
        const wxString name = ObjectName(field);
        auto* parent = wxDynamicCast(field->GetParent(), wxRichTextCompositeObject);
        if (!wxDynamicCast(field, wxRichTextField) || name.empty() || !parent)
            continue;
        wxRichTextObjectList::compatibility_iterator node = parent->GetChildren().Find(field);
        if (!node)
            continue;
        auto* text = new wxRichTextPlainText(wxS("(") + name + wxS(")"), parent);
        // Changing the node's data keeps the place among the siblings. The list then no longer
        // refers to the field, which has to be freed here. A field of the kind "bookmark" becomes
        // the text "(bookmark)".
        node->SetData(text);
        delete field;
    }
    return true;
}
