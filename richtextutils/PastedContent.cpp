/*
 * Prepares rich text content for a new home: it renumbers the ids of paired tag markers, joins
 * short pasted text to the link being typed, and brings over styles the destination lacks. The
 * passes do not depend on one another, and each returns 0 or false on null arguments without
 * changing anything. The two style passes differ in direction: one fills a sheet for the content
 * from a source sheet, the other fills the control's sheet from the content's. Both copy through
 * one helper that walks base styles and leaves definitions already in the target alone.
 */
#include "richtextutils/PastedContent.h"

#include "richtextutils/StyleReferences.h"
#include "richtextutils/StyleSheetMerging.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextObjectIterator.h"

#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>

#include <map>

namespace {

const wxString kYes = wxS("yes");

// An absent property reads as an empty string, so callers treat absent and empty alike.
wxString PropertyOf(wxRichTextObject* object, const wxString& name)
{
    return object->GetProperties().HasProperty(name) ? object->GetProperties().GetPropertyString(name)
                                                     : wxString();
}

// Paragraphs, nested ones included, each giving the pass its inline objects.
template <typename Pass> void ForEachInlineObject(wxRichTextParagraphLayoutBox* content, Pass pass)
{
    wxRichTextObjectIterator iterator;
    // When the iterator cannot start on this content the pass is not called at all.
    if (!iterator.Init(content, wxRichTextObjectIterator::Descend))
        return;
    for (iterator.FirstObject(); iterator.IsInlineObject(); iterator.NextObject())
        pass(iterator.GetObject());
}

// Selects both the lookup and the concrete class to create, so equal names of different kinds stay
// apart.
enum class Kind
{
    Paragraph,
    Character,
    Box,
    List
};

// The false argument keeps the search to this sheet alone; sheets linked to it are not consulted,
// so a style found only there counts as missing.
wxRichTextStyleDefinition* FindDefinition(const wxRichTextStyleSheet* sheet, Kind kind, const wxString& name)
{
    switch (kind) {
    case Kind::Paragraph:
        return sheet->FindParagraphStyle(name, false);
    case Kind::Character:
        return sheet->FindCharacterStyle(name, false);
    case Kind::Box:
        return sheet->FindBoxStyle(name, false);
    case Kind::List:
        return sheet->FindListStyle(name, false);
    }
    return nullptr;
}

// Copies the definition, then its base styles, into the target where it lacks them. Answers how many.
int CopyMissingWithBases(const wxRichTextStyleSheet* source, wxRichTextStyleSheet* target, Kind kind,
                         wxString name)
{
    // For example, with "Heading 2" based on "Heading 1" based on "Normal" and a target holding
    // only "Normal", two styles are added, the third round finds "Normal" and stops, and the
    // answer is 2.
    int added = 0;
    // A base chain in damaged content may loop; it cannot be longer than the sheet.
    for (int guard = 0; !name.empty() && guard < 1000; ++guard) {
        // A style already in the target is kept as it is and ends the walk; its own bases are not
        // looked at.
        if (FindDefinition(target, kind, name))
            break;
        // A name unknown to the source also ends the walk, so a base style that is named but not
        // defined does no harm.
        const wxRichTextStyleDefinition* def = FindDefinition(source, kind, name);
        if (!def)
            break;
        // The object must be of the exact kind, because AddStyle files a definition by its class.
        wxRichTextStyleDefinition* copy = nullptr;
        switch (kind) {
        case Kind::Paragraph:
            copy = new wxRichTextParagraphStyleDefinition;
            break;
        case Kind::Character:
            copy = new wxRichTextCharacterStyleDefinition;
            break;
        case Kind::Box:
            copy = new wxRichTextBoxStyleDefinition;
            break;
        case Kind::List:
            copy = new wxRichTextListStyleDefinition;
            break;
        }
        CopyStyleDefinition(copy, def);
        // The target sheet owns the copy from here on.
        target->AddStyle(copy);
        ++added;
        // The next name comes from the source's definition, so the walk follows the source's
        // chain, not the target's.
        name = def->GetBaseStyle();
    }
    return added;
}

} // namespace

// Each call has its own map, so a start marker in the main text is never paired with an end marker
// inside a note; notes are handled by recursion and add to the same count.
int RenewElementTagIds(wxRichTextParagraphLayoutBox* content)
{
    if (!content)
        return 0;
    // Old identifier to the new one, waiting for its end marker.
    std::map<wxString, wxString> open;
    int count = 0;
    ForEachInlineObject(content, [&](wxRichTextObject* object) {
        // A note's own pairs are renewed in its content, stored back only when one was.
        if (PropertyOf(object, wxS("StartTag")) != kYes && SpecialObjectHasContent(object)) {
            VisitSpecialObjectContent(object, [&](wxRichTextParagraphLayoutBox& inner) {
                const int renewed = RenewElementTagIds(&inner);
                count += renewed;
                return renewed > 0;
            });
            return;
        }
        // Objects without an identifier are left alone, even when they are marked as start or end.
        const wxString id = PropertyOf(object, wxS("TagId"));
        if (id.empty())
            return;
        if (PropertyOf(object, wxS("StartTag")) == kYes) {
            const wxString renewed = wxRichTextHTMLElementTemplate::MakeTagId();
            object->GetProperties().SetProperty(wxS("TagId"), renewed);
            // A second start with the same old identifier replaces the entry, so an end marker
            // takes the identifier of the latest start still open.
            open[id] = renewed;
            ++count;
        } else if (PropertyOf(object, wxS("EndTag")) == kYes) {
            auto found = open.find(id);
            // An end marker whose start is not in the content keeps its old identifier. Once
            // matched, the entry is dropped, so two successive pairs that both carried "a" end up
            // as two distinct pairs.
            if (found != open.end()) {
                object->GetProperties().SetProperty(wxS("TagId"), found->second);
                open.erase(found);
            }
        }
    });
    return count;
}

// Only an active link in the typing style makes this pass do anything; empty content, several
// paragraphs or a first child that is not a paragraph give false.
bool AdaptPastedTextToLink(wxRichTextCtrl* control, wxRichTextParagraphLayoutBox* content)
{
    if (!control || !content || content->GetChildCount() > 1)
        return false;
    const wxRichTextAttr& typing = control->GetDefaultStyleEx();
    if (!typing.HasURL() || typing.GetURL().empty())
        return false;
    auto* paragraph =
        content->GetChildCount() == 1 ? wxDynamicCast(content->GetChild(0), wxRichTextParagraph) : nullptr;
    if (!paragraph)
        return false;
    wxRichTextAttr characterStyle;
    const wxString characterStyleName = typing.GetCharacterStyleName();
    if (!characterStyleName.empty()) {
        characterStyle = typing;
        // Only character-level attributes are kept, so that the typing style's paragraph
        // formatting, such as alignment, is not put on single pieces of text.
        characterStyle.SetFlags(typing.GetFlags() & wxTEXT_ATTR_CHARACTER);
    }
    bool changed = false;
    for (auto node = paragraph->GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* text = wxDynamicCast(node->GetData(), wxRichTextPlainText);
        // Images and other objects that are not text are passed over and get no link.
        if (!text)
            continue;
        wxRichTextAttr& attributes = text->GetAttributes();
        // Pieces changed before this point stay changed: with three pieces of which the second
        // links elsewhere, the first joins the link, the other two are untouched, and the answer
        // is still true.
        if (attributes.HasURL() && !attributes.GetURL().empty() && attributes.GetURL() != typing.GetURL())
            break;
        // A piece that names its own character style keeps it and gets only the URL.
        if (attributes.GetCharacterStyleName().empty() && !characterStyleName.empty())
            attributes.Apply(characterStyle);
        attributes.SetURL(typing.GetURL());
        changed = true;
    }
    return changed;
}

namespace {

// Answers how many styles were copied.
int CopyUsedMissingStyles(wxRichTextParagraphLayoutBox* content, const wxRichTextStyleSheet* source,
                          wxRichTextStyleSheet* target)
{
    wxArrayString paragraphs, characters, boxes, lists;
    // The names are sorted by kind because each kind is looked up and copied separately.
    CollectUsedStyleNames(content, paragraphs, characters, boxes, lists);
    int added = 0;
    for (const wxString& name : paragraphs)
        added += CopyMissingWithBases(source, target, Kind::Paragraph, name);
    for (const wxString& name : characters)
        added += CopyMissingWithBases(source, target, Kind::Character, name);
    for (const wxString& name : boxes)
        added += CopyMissingWithBases(source, target, Kind::Box, name);
    for (const wxString& name : lists)
        added += CopyMissingWithBases(source, target, Kind::List, name);
    return added;
}

} // namespace

// True means that the arguments were usable, not that a style was added.
bool BuildStyleSheetForContent(wxRichTextParagraphLayoutBox* content, wxRichTextStyleSheet* sheet,
                               const wxRichTextStyleSheet* source)
{
    if (!content || !sheet || !source || sheet == source)
        return false;
    // The first name the source defines wins; "Default" is tried only when the source has no
    // "Normal".
    for (const char* name : {"Normal", "Default"})
        if (source->FindParagraphStyle(name, false)) {
            CopyMissingWithBases(source, sheet, Kind::Paragraph, name);
            break;
        }
    CopyUsedMissingStyles(content, source, sheet);
    return true;
}

// On a name clash the control's definition stays, so pasted text in "Quote" takes on the look of
// the control's own "Quote".
int ReconcilePastedStyles(wxRichTextParagraphLayoutBox* content, const wxRichTextStyleSheet* contentSheet,
                          wxRichTextStyleSheet* controlSheet)
{
    if (!content || !contentSheet || !controlSheet || contentSheet == controlSheet)
        return 0;
    return CopyUsedMissingStyles(content, contentSheet, controlSheet);
}
