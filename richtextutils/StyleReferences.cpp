/*
 * Finds or replaces the style names that rich text content refers to. Collecting and renaming
 * share one walk: an iterator yields the paragraphs, descending into nested containers, and each
 * paragraph's direct children are then looked at for character and box styles. Notes held inside
 * an object are not part of that tree, so both walks reach them through the function pointers in
 * g_hooks and call themselves on the note. The hooks start out null and must be installed before a
 * walk that is to include notes.
 */
#include "richtextutils/StyleReferences.h"

#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextObjectIterator.h"

namespace {

// Shared by both walks, which test a pointer before calling it. While the pointers are null, notes
// are skipped and an image field is renamed through its ordinary attributes.
NestedStyleContentHooks g_hooks;

// Adapts a pass without a result to VisitFootnoteNote, whose callback answers a bool. That answer
// is `store`: false for the collecting walk, which changes nothing, and true for the renaming
// walk, whose edits must get back into the object.
bool VisitFootnoteForStyles(wxRichTextObject* object,
                            const std::function<void(wxRichTextParagraphLayoutBox& note)>& pass, bool store)
{
    return VisitFootnoteNote(object, [&pass, store](wxRichTextParagraphLayoutBox& note) {
        pass(note);
        return store;
    });
}

bool ReadImageFieldAttributes(const wxRichTextObject* object, wxRichTextAttr& attributes)
{
    // Both tests come before the assignment, so the caller's attributes stay untouched when the
    // answer is false.
    if (!IsImageField(object) || !object->GetProperties().HasProperty("Attributes"))
        return false;
    attributes = AttributesFromBinaryString(object->GetProperties().GetPropertyString("Attributes"));
    return true;
}

// All leaves the switch through its break and accepts whatever the name is.
bool KindAccepts(StyleNameKind kind, const wxString& name)
{
    switch (kind) {
    case StyleNameKind::Named:
        return !IsAutomaticStyleName(name);
    case StyleNameKind::Automatic:
        return IsAutomaticStyleName(name);
    case StyleNameKind::All:
        break;
    }
    return true;
}

// The duplicate check covers names already in the array on entry, so several containers can be
// collected into the same arrays.
void AddName(wxArrayString& names, const wxString& name, StyleNameKind kind)
{
    if (KindAccepts(kind, name) && names.Index(name) == wxNOT_FOUND)
        names.Add(name);
}

// The new name for a name found among the old names; false when it is not there.
bool FindRename(const wxArrayString& oldNames, const wxArrayString& newNames, const wxString& name,
                wxString& newName)
{
    // The first match counts when an old name occurs twice. The size test covers a shorter list of
    // new names: with old names A, B and the single new name A_1, B is at index 1 and stays as it
    // is.
    const int index = oldNames.Index(name);
    if (index == wxNOT_FOUND || size_t(index) >= newNames.size())
        return false;
    newName = newNames[index];
    return true;
}

// Holds references, so the arrays must outlive it. All members have the same type, so a brace
// initialiser in the wrong order would still compile and mix up the kinds.
struct RenameTables
{
    const wxArrayString &paragraphOld, &paragraphNew, &characterOld, &characterNew, &boxOld, &boxNew,
        &listOld, &listNew;
};

// Character and box style names of one object's attributes; true when something changed.
bool RenameObjectAttributes(wxRichTextAttr& attr, const RenameTables& tables)
{
    bool changed = false;
    wxString newName;
    if (attr.HasCharacterStyleName() && !attr.GetCharacterStyleName().empty() &&
        FindRename(tables.characterOld, tables.characterNew, attr.GetCharacterStyleName(), newName)) {
        attr.SetCharacterStyleName(newName);
        changed = true;
    }
    wxTextBoxAttr& box = attr.GetTextBoxAttr();
    if (box.HasBoxStyleName() && FindRename(tables.boxOld, tables.boxNew, box.GetBoxStyleName(), newName)) {
        box.SetBoxStyleName(newName);
        changed = true;
    }
    // The image field case needs this answer to decide whether the attributes have to be written
    // back.
    return changed;
}

// Looks each name up once, so a swap works: with A to B and B to A in the same table, a paragraph
// styled A ends as B and is not turned back.
void RenameIn(wxRichTextParagraphLayoutBox* container, const RenameTables& tables)
{
    wxRichTextObjectIterator it;
    if (!it.Init(container, wxRichTextObjectIterator::Descend))
        return;
    wxString newName;
    for (it.FirstParagraph(); it.IsParagraph(); it.NextParagraph()) {
        wxRichTextParagraph* paragraph = it.GetParagraph();
        wxRichTextAttr& attr = paragraph->GetAttributes();
        if (attr.HasParagraphStyleName() && !attr.GetParagraphStyleName().empty() &&
            FindRename(tables.paragraphOld, tables.paragraphNew, attr.GetParagraphStyleName(), newName))
            attr.SetParagraphStyleName(newName);
        // A list name counts when its flag is set or its text is not empty; the paragraph name
        // above needs both.
        if ((attr.HasListStyleName() || !attr.GetListStyleName().empty()) &&
            FindRename(tables.listOld, tables.listNew, attr.GetListStyleName(), newName))
            attr.SetListStyleName(newName);

        for (auto node = paragraph->GetChildren().GetFirst(); node; node = node->GetNext()) {
            wxRichTextObject* child = node->GetData();
            // An image field keeps these attributes as a property, so the names are changed in a
            // copy, which is stored only if something changed. An image field whose attributes
            // cannot be read falls to the else branch.
            wxRichTextAttr fieldAttr;
            if (IsImageField(child) && g_hooks.getImageFieldAttributes &&
                g_hooks.getImageFieldAttributes(child, fieldAttr)) {
                if (RenameObjectAttributes(fieldAttr, tables))
                    SetObjectAttributesForImage(child, fieldAttr);
            } else {
                RenameObjectAttributes(child->GetAttributes(), tables);
            }
            if (g_hooks.visitFootnote &&
                (wxDynamicCast(child, wxRichTextImage) || wxDynamicCast(child, wxRichTextField)))
                g_hooks.visitFootnote(
                    child, [&tables](wxRichTextParagraphLayoutBox& note) { RenameIn(&note, tables); }, true);
        }
    }
}

} // namespace

bool IsAutomaticStyleName(const wxString& name)
{
    // The position of the "+" does not matter: "Body+1" is automatic, "Body" is not.
    return name.find('+') != wxString::npos;
}

void CollectUsedStyleNames(wxRichTextParagraphLayoutBox* container, wxArrayString& paragraphNames,
                           wxArrayString& characterNames, wxArrayString& boxNames, wxArrayString& listNames,
                           StyleNameKind kind)
{
    wxRichTextObjectIterator it;
    if (!it.Init(container, wxRichTextObjectIterator::Descend))
        return;
    for (it.FirstParagraph(); it.IsParagraph(); it.NextParagraph()) {
        wxRichTextParagraph* paragraph = it.GetParagraph();
        const wxRichTextAttr& attr = paragraph->GetAttributes();
        if (attr.HasParagraphStyleName() && !attr.GetParagraphStyleName().empty())
            AddName(paragraphNames, attr.GetParagraphStyleName(), kind);
        if (attr.HasListStyleName() || !attr.GetListStyleName().empty())
            AddName(listNames, attr.GetListStyleName(), kind);
        // Because the iterator descends by itself, the direct children are enough here. A text box
        // or table is itself such a child, which is how its box style name is found.
        for (auto node = paragraph->GetChildren().GetFirst(); node; node = node->GetNext()) {
            wxRichTextObject* child = node->GetData();
            const wxRichTextAttr& childAttr = child->GetAttributes();
            if (childAttr.HasCharacterStyleName() && !childAttr.GetCharacterStyleName().empty())
                AddName(characterNames, childAttr.GetCharacterStyleName(), kind);
            if (childAttr.GetTextBoxAttr().HasBoxStyleName())
                AddName(boxNames, childAttr.GetTextBoxAttr().GetBoxStyleName(), kind);
            if (g_hooks.visitFootnote)
                g_hooks.visitFootnote(
                    child,
                    [&](wxRichTextParagraphLayoutBox& note) {
                        CollectUsedStyleNames(&note, paragraphNames, characterNames, boxNames, listNames,
                                              kind);
                    },
                    false);
        }
    }
}

void CollectUsedAutomaticStyleNames(wxRichTextParagraphLayoutBox* container, wxArrayString& paragraphNames,
                                    wxArrayString& characterNames, wxArrayString& boxNames)
{
    // Needed only to complete the call; the list names are dropped.
    wxArrayString listNames;
    CollectUsedStyleNames(container, paragraphNames, characterNames, boxNames, listNames,
                          StyleNameKind::Automatic);
}

bool RenameStyleReferences(wxRichTextParagraphLayoutBox* container, const wxArrayString& paragraphOldNames,
                           const wxArrayString& paragraphNewNames, const wxArrayString& characterOldNames,
                           const wxArrayString& characterNewNames, const wxArrayString& boxOldNames,
                           const wxArrayString& boxNewNames, const wxArrayString& listOldNames,
                           const wxArrayString& listNewNames)
{
    // With nothing to rename, the walk is spared, and so is reopening every note.
    if (paragraphOldNames.empty() && characterOldNames.empty() && boxOldNames.empty() && listOldNames.empty())
        return true;
    const RenameTables tables{paragraphOldNames, paragraphNewNames, characterOldNames, characterNewNames,
                              boxOldNames,       boxNewNames,       listOldNames,      listNewNames};
    RenameIn(container, tables);
    return true;
}

void SetNestedStyleContentHooks(const NestedStyleContentHooks& hooks)
{
    // Replaces the whole set: a pointer left null in `hooks` switches off one installed before.
    g_hooks = hooks;
}

const NestedStyleContentHooks& GetNestedStyleContentHooks()
{
    return g_hooks;
}

NestedStyleContentHooks GetStandardNestedStyleContentHooks()
{
    // Returned by value, so a caller can alter its copy without touching the installed hooks.
    NestedStyleContentHooks hooks;
    hooks.visitFootnote = VisitFootnoteForStyles;
    hooks.visitSpecialObjectContent = VisitSpecialObjectContent;
    hooks.getImageFieldAttributes = ReadImageFieldAttributes;
    return hooks;
}

void InstallStandardNestedStyleContentHooks()
{
    SetNestedStyleContentHooks(GetStandardNestedStyleContentHooks());
}
