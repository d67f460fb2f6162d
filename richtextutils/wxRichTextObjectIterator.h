#pragma once

#include <wx/richtext/richtextbuffer.h>

#include <vector>

class wxRichTextCtrl;

// Walks the subtree of a rich-text object in document order. Three walks share the one iterator: by
// paragraphs, by inline objects (the children of paragraphs) and by focusable boxes. The object after the
// current one is found before the caller works on the current one, so the caller may delete or replace
// the current object; it must leave the pre-fetched next object alone.
//
//     wxRichTextObjectIterator it;
//     it.Init(buffer, wxRichTextObjectIterator::Descend);
//     for (it.FirstParagraph(); it.IsParagraph(); it.NextParagraph())
//         ...it.GetParagraph()...
//
// The iterator owns nothing; it keeps the list positions of the last step's object and its ancestors,
// so that a step costs the same however many siblings an object has. Before a kept position is used,
// each level is checked against the tree (the object still under the same parent, the parent's list
// still as long); a level that changed is looked up again. Besides the current object, a caller may
// insert and remove objects anywhere except the pre-fetched next object and its containers, which it
// may move to other parents but not take out and put back in the same list between two steps.
class wxRichTextObjectIterator
{
public:
    enum
    {
        // Enter text boxes, tables, cells and top-level fields below the root instead of stepping over
        // each as one node.
        Descend = 1,
        // The object walk stops at every node, paragraphs and cells included.
        AllObjects = 2
    };

    wxRichTextObjectIterator() = default;

    // Both answer false when there is no root to walk.
    bool Init(wxRichTextObject* root, int flags = 0);
    bool Reset(int flags);

    // Each First and Next answers true when the iterator now stands on an object.
    bool FirstParagraph();
    bool NextParagraph();
    // With a start object (inside the root's subtree, of any kind) the walk stands on it first.
    bool FirstObject(wxRichTextObject* start = nullptr);
    bool NextObject();
    // Visits the root itself first, then the boxes that take the editing focus (never tables).
    bool FirstBox();
    bool NextBox();

    wxRichTextObject* GetObject() const { return m_current; }
    wxRichTextParagraph* GetParagraph() const;
    wxRichTextParagraphLayoutBox* GetParagraphLayoutBox() const;
    wxRichTextParagraph* GetNextParagraph() const;
    wxRichTextObject* GetRoot() const { return m_root; }
    int GetFlags() const { return m_flags; }

    // Loop conditions of the paragraph, object and box walks.
    bool IsParagraph() const;
    bool IsInlineObject() const;
    bool IsTopLevel() const;

    // Removes the current object from its parent and deletes it; the following Next continues behind it.
    bool DeleteCurrent();
    // For the paragraph walk: when descending, the next paragraph is first moved past anything that
    // lies inside the paragraph being deleted.
    bool DeleteCurrentParagraph();

    // Single steps from an object inside the root; null at the end of the walk.
    wxRichTextObject* FindNextNode(wxRichTextObject* object) const;
    wxRichTextObject* FindNextObject(wxRichTextObject* object) const;
    wxRichTextObject* FindNextParagraph(wxRichTextObject* object) const;
    wxRichTextObject* FindNextBox(wxRichTextObject* object) const;

private:
    bool MoveTo(wxRichTextObject* next,
                wxRichTextObject* (wxRichTextObjectIterator::*step)(wxRichTextObject*) const);
    // The positions from below the root down to the object, found again when the object is not the
    // last one a step gave or its containers moved.
    void LocatePath(wxRichTextObject* object) const;
    // Brings the kept positions up to date for a step from the object; false when they do not lead to
    // it any more.
    bool RefreshPath(wxRichTextObject* object) const;

    struct Place
    {
        wxRichTextObject* object;
        wxRichTextObjectList::compatibility_iterator node;
        // The length of the parent's list when the node was taken: an insertion or removal in that list
        // may have freed the node, which is then looked up again instead of being read.
        size_t siblings;
    };

    wxRichTextObject* m_root = nullptr;
    wxRichTextObject* m_current = nullptr;
    wxRichTextObject* m_next = nullptr;
    int m_flags = 0;
    // Each object with its node in its parent's child list, outermost first.
    mutable std::vector<Place> m_path;
};

// The container's first (last) child when that child is a paragraph, else null.
wxRichTextParagraph* GetFirstParagraph(wxRichTextCompositeObject* container);
wxRichTextParagraph* GetLastParagraph(wxRichTextCompositeObject* container);

// The paragraph of the control's focus container whose range holds the position (position + 1 for a
// caret position); failing that the container's last child when it is a paragraph.
wxRichTextParagraph* GetControlParagraphAtPosition(wxRichTextCtrl* control, long position,
                                                   bool caretPosition = false);

// Neighbours in the parent's child list; null without a composite parent or at the end of the list.
wxRichTextObject* GetNextSiblingObject(wxRichTextObject* object);
wxRichTextObject* GetPreviousSiblingObject(wxRichTextObject* object);

// The object itself or its nearest ancestor that is a paragraph lying directly in the top-level buffer.
wxRichTextParagraph* GetTopLevelParagraph(wxRichTextObject* object);

// Clones of the source's children, in order, appended to the destination or inserted in front of
// `before` (appended when `before` is null or not a child of the destination).
bool AppendClonedChildren(wxRichTextCompositeObject* source, wxRichTextCompositeObject* destination);
bool InsertClonedChildren(wxRichTextCompositeObject* source, wxRichTextCompositeObject* destination,
                          wxRichTextObject* before);
