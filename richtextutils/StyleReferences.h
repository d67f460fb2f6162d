#pragma once

#include <wx/arrstr.h>
#include <wx/richtext/richtextbuffer.h>

#include <functional>

// Style references held by content: the paragraph and list style names of paragraphs, the character and box
// style names of the objects inside them. Walks descend into text boxes and table cells, and into the
// notes of footnotes once the object templates have installed how notes are opened (see below).

// Automatic styles carry direct formatting; their names contain "+".
bool IsAutomaticStyleName(const wxString& name);

enum class StyleNameKind
{
    All = 0,
    Named = 1,
    Automatic = 2
};

// Adds each style name the content uses, once, to the list of its kind, when the kind of name is wanted.
void CollectUsedStyleNames(wxRichTextParagraphLayoutBox* container, wxArrayString& paragraphNames,
                           wxArrayString& characterNames, wxArrayString& boxNames, wxArrayString& listNames,
                           StyleNameKind kind = StyleNameKind::All);
void CollectUsedAutomaticStyleNames(wxRichTextParagraphLayoutBox* container, wxArrayString& paragraphNames,
                                    wxArrayString& characterNames, wxArrayString& boxNames);

// Points references found among the old names at the new name of the same index; the lists are the ones
// a renaming merge fills. Answers true.
bool RenameStyleReferences(wxRichTextParagraphLayoutBox* container, const wxArrayString& paragraphOldNames,
                           const wxArrayString& paragraphNewNames, const wxArrayString& characterOldNames,
                           const wxArrayString& characterNewNames, const wxArrayString& boxOldNames,
                           const wxArrayString& boxNewNames, const wxArrayString& listOldNames,
                           const wxArrayString& listNewNames);

// Footnote notes and image-field attributes are kept in object properties in forms that the object
// templates define; the templates build on this library and install how to reach them. Without the hooks
// the passes above see only the tree itself.
struct NestedStyleContentHooks
{
    // Runs the pass on the note of a footnote object; when `store` is set the note is written back into the
    // object afterwards. False, without running the pass, when the object is no footnote.
    bool (*visitFootnote)(wxRichTextObject* object,
                          const std::function<void(wxRichTextParagraphLayoutBox& note)>& pass,
                          bool store) = nullptr;
    // Runs the pass on the content of a special object whose template says it carries content (notes,
    // comments); when the pass answers true the content is stored back into the object. False, without
    // running the pass, when the object carries no content.
    bool (*visitSpecialObjectContent)(
        wxRichTextObject* object,
        const std::function<bool(wxRichTextParagraphLayoutBox& content)>& pass) = nullptr;
    // The attributes an image field keeps in its "Attributes" property; false for any other object.
    bool (*getImageFieldAttributes)(const wxRichTextObject* object, wxRichTextAttr& attributes) = nullptr;
};
void SetNestedStyleContentHooks(const NestedStyleContentHooks& hooks);
const NestedStyleContentHooks& GetNestedStyleContentHooks();

// The hooks that reach footnote notes, the content of content-bearing special objects and the attributes
// image fields keep in their "Attributes" property. The template registry installs them when it becomes
// the process's registry.
NestedStyleContentHooks GetStandardNestedStyleContentHooks();
void InstallStandardNestedStyleContentHooks();
