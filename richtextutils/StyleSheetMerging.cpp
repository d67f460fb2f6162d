/*
 * Merges style definitions from one sheet into another in two ways. The plain merge goes by name
 * alone: it adds what the target lacks and, if asked, overwrites what it has. The renaming merge
 * compares what two styles of a name amount to, keeps a differing target style, adds the source's
 * under a numbered name and records the old and new names. MergeStyleSheetIntoBuffers then hands
 * those lists to RenameStyleReferences so that content follows. Target lookups by name, additions
 * and removals go through a wxRichTextFastStyleSheet, while the source is read by index.
 */
#include "richtextutils/StyleSheetMerging.h"

#include "richtextutils/RichTextAttributeRecord.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"

namespace {

// Numbered as GetStyleCountByKind and GetStyleByKind take them.
enum class Kind
{
    Paragraph = 0,
    Character = 1,
    List = 2,
    Box = 3
};

size_t CountOf(const wxRichTextStyleSheet* sheet, Kind kind)
{
    return GetStyleCountByKind(sheet, int(kind));
}

wxRichTextStyleDefinition* StyleAt(const wxRichTextStyleSheet* sheet, Kind kind, size_t index)
{
    return GetStyleByKind(sheet, int(kind), index);
}

// The kind decides where to look, so a paragraph style and a character style may share a name
// without clashing. Callers take null to mean that the name is free.
wxRichTextStyleDefinition* FindOfKind(const wxRichTextFastStyleSheet& fast, Kind kind, const wxString& name)
{
    switch (kind) {
    case Kind::Paragraph:
        return fast.FindParagraphStyle(name);
    case Kind::Character:
        return fast.FindCharacterStyle(name);
    case Kind::List:
        return fast.FindListStyle(name);
    case Kind::Box:
        return fast.FindBoxStyle(name);
    }
    return nullptr;
}

// The true asks for the definition to be deleted as well, so treat `def` as gone after the call.
void RemoveOfKind(wxRichTextFastStyleSheet& fast, Kind kind, wxRichTextStyleDefinition* def)
{
    switch (kind) {
    case Kind::Paragraph:
        fast.RemoveParagraphStyle(def, true);
        break;
    case Kind::Character:
        fast.RemoveCharacterStyle(def, true);
        break;
    case Kind::List:
        fast.RemoveListStyle(def, true);
        break;
    case Kind::Box:
        fast.RemoveBoxStyle(def, true);
        break;
    }
}

// A copy of the definition under a name of the caller's choice, owned by the target sheet.
void AddCopy(wxRichTextFastStyleSheet& fast, const wxRichTextStyleDefinition* def, const wxString& name)
{
    // Renaming the clone leaves the source sheet alone. The copy still names its base style as the
    // source did; the renaming merge adjusts that later. Adding through `fast` lets later lookups
    // in the same merge find the copy.
    wxRichTextStyleDefinition* copy = def->Clone();
    copy->SetName(name);
    fast.AddStyle(copy);
}

// Step 3 of the plain merge, shared by its two forms.
template <typename Take>
void MergeKinds(const wxRichTextStyleSheet* source, wxRichTextFastStyleSheet& fast, bool overwrite, Take take)
{
    for (Kind kind : {Kind::Paragraph, Kind::List, Kind::Box, Kind::Character}) {
        const size_t count = CountOf(source, kind);
        for (size_t i = 0; i < count; ++i) {
            const wxRichTextStyleDefinition* def = StyleAt(source, kind, i);
            if (!take(def->GetName()))
                continue;
            // A second source style of the same name and kind finds the copy made for the first:
            // with overwrite the later definition wins, without it the earlier one stays. The
            // pointer comparison matters when both sheets are the same one.
            if (wxRichTextStyleDefinition* existing = FindOfKind(fast, kind, def->GetName())) {
                if (overwrite && existing != def)
                    CopyStyleDefinition(existing, def);
            } else {
                AddCopy(fast, def, def->GetName());
            }
        }
    }
}

// The kind's own style-name attribute, which every definition carries and comparisons must ignore.
void RemoveStyleNameAttribute(wxRichTextAttr& attr, Kind kind)
{
    // The order within each case matters: the setter turns the flag on even for an empty string,
    // so the flag has to be removed after it.
    switch (kind) {
    case Kind::Paragraph:
        attr.SetParagraphStyleName(wxString());
        attr.RemoveFlag(wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
        break;
    case Kind::Character:
        attr.SetCharacterStyleName(wxString());
        attr.RemoveFlag(wxTEXT_ATTR_CHARACTER_STYLE_NAME);
        break;
    case Kind::List:
        attr.SetListStyleName(wxString());
        attr.RemoveFlag(wxTEXT_ATTR_LIST_STYLE_NAME);
        break;
    case Kind::Box:
        attr.GetTextBoxAttr().SetBoxStyleName(wxString());
        attr.GetTextBoxAttr().RemoveFlag(wxTEXT_BOX_ATTR_BOX_STYLE_NAME);
        break;
    }
}

// What a style amounts to in the target sheet, for the equality tests of the renaming merge.
struct Effect
{
    // Holds the style's own attributes laid over those of its base styles.
    wxRichTextAttr attributes;
    // Filled for paragraph and character styles only; for the other kinds it keeps its default and
    // is not compared.
    RichTextAttributeRecord advanced;
};

Effect EffectIn(const wxRichTextStyleSheet* sheet, const wxRichTextStyleDefinition* def, Kind kind,
                bool withoutFace)
{
    Effect effect;
    // Bases are looked up by name in the sheet passed in. MergeOneStyle passes the target for
    // source styles too, so a source style based on "Normal" is measured against the target's
    // "Normal", which is what it will rest on once added.
    effect.attributes = def->GetStyleMergedWithBase(sheet);
    RemoveStyleNameAttribute(effect.attributes, kind);
    if (withoutFace) {
        effect.attributes.SetFontFaceName(wxString());
        effect.attributes.RemoveFlag(wxTEXT_ATTR_FONT_FACE);
    }
    if (kind == Kind::Paragraph || kind == Kind::Character)
        effect.advanced = GetStyleAdvancedAttributes(sheet, def);
    return effect;
}

bool SameEffect(const Effect& effect, const Effect& other, Kind kind, const wxRichTextStyleDefinition* def,
                const wxRichTextStyleDefinition* otherDef)
{
    if (!(effect.attributes == other.attributes))
        return false;
    if (kind == Kind::Paragraph || kind == Kind::Character)
        return effect.advanced == other.advanced;
    // Merged attributes do not cover the separate list levels, so these are compared too. The
    // casts hold because the kind says that both definitions are list styles.
    if (kind == Kind::List)
        return ListStyleLevelsEqual(wxStaticCast(def, wxRichTextListStyleDefinition),
                                    wxStaticCast(otherDef, wxRichTextListStyleDefinition));
    return true;
}

// A numbered name's stem: the part before the first "_" unless the name starts with it.
wxString NameStem(const wxString& name)
{
    // "Heading_2" gives "Heading" and "Body_Text_1" gives "Body", while "_x" stays whole, since
    // its stem would be empty.
    const size_t underscore = name.find('_');
    return underscore != wxString::npos && underscore >= 1 ? name.substr(0, underscore) : name;
}

// The first two arrays belong to the caller and run in parallel, so every addition to one needs
// its partner in the other. `created` holds names whose base and next style are still to be
// adjusted.
struct RenameLists
{
    wxArrayString& oldNames;
    wxArrayString& newNames;
    wxArrayString created;
};

// The new name at the first occurrence of the name among the old names; the name itself otherwise.
wxString FollowRename(const RenameLists& lists, const wxString& name)
{
    const int index = name.empty() ? wxNOT_FOUND : lists.oldNames.Index(name);
    return index != wxNOT_FOUND ? lists.newNames[index] : name;
}

// Settles one source style in order of preference: let an equal target style of that name serve,
// use an equal numbered one if allowed, or add a copy under the first free name.
void MergeOneStyle(wxRichTextFastStyleSheet& fast, const wxRichTextStyleDefinition* def, Kind kind,
                   RenameLists& lists, bool automaticMode, bool reuseNumbered)
{
    wxRichTextStyleSheet* target = fast.GetStyleSheet();
    const wxString& name = def->GetName();
    // A name already among the old names has been settled, be it by an earlier source style or by
    // entries the caller passed in, so a name gets one replacement only.
    if (IsAutomaticStyleName(name) != automaticMode || lists.oldNames.Index(name) != wxNOT_FOUND)
        return;

    const Effect effect = EffectIn(target, def, kind, false);
    wxString candidate = name;
    if (const wxRichTextStyleDefinition* existing = FindOfKind(fast, kind, name)) {
        const bool paragraph = kind == Kind::Paragraph;
        // For paragraph styles this comparison leaves out the font face: if the two differ in
        // nothing else, the target's style serves and no rename is recorded. The numbered styles
        // below are compared with the face included.
        const Effect sourceForm = paragraph ? EffectIn(target, def, kind, true) : effect;
        if (SameEffect(sourceForm, EffectIn(target, existing, kind, paragraph), kind, def, existing))
            return;
        const wxString stem = NameStem(name);
        if (!automaticMode && reuseNumbered) {
            const size_t count = CountOf(target, kind);
            for (size_t i = 0; i < count; ++i) {
                const wxRichTextStyleDefinition* numbered = StyleAt(target, kind, i);
                const wxString& numberedName = numbered->GetName();
                // Whatever follows the underscore is accepted, so "Heading_New" is a candidate for
                // "Heading" as well as "Heading_1". A name without an underscore is passed over.
                const size_t underscore = numberedName.find('_');
                if (underscore == wxString::npos || numberedName.substr(0, underscore) != stem)
                    continue;
                if (SameEffect(effect, EffectIn(target, numbered, kind, false), kind, def, numbered)) {
                    lists.oldNames.Add(name);
                    lists.newNames.Add(numberedName);
                    return;
                }
            }
        }
        // The candidate starts as the taken name, so the loop runs at least once. With "Heading"
        // and "Heading_1" present it ends at "Heading_2"; a clashing "Heading_1" also counts from
        // the stem "Heading", not to "Heading_1_1".
        for (int n = 1; FindOfKind(fast, kind, candidate); ++n)
            candidate = wxString::Format("%s_%d", stem, n);
    } else {
        // Kept its name, but its base may have been renamed, so it is noted for the later pass.
        lists.created.Add(name);
    }

    AddCopy(fast, def, candidate);
    if (candidate != name) {
        lists.oldNames.Add(name);
        lists.newNames.Add(candidate);
        if (kind != Kind::Box)
            lists.created.Add(candidate);
    }
}

} // namespace

void CopyStyleDefinition(wxRichTextStyleDefinition* target, const wxRichTextStyleDefinition* source)
{
    if (!target || !source || target == source)
        return;
    auto* targetList = wxDynamicCast(target, wxRichTextListStyleDefinition);
    auto* sourceList = wxDynamicCast(source, wxRichTextListStyleDefinition);
    auto* targetParagraph = wxDynamicCast(target, wxRichTextParagraphStyleDefinition);
    auto* sourceParagraph = wxDynamicCast(source, wxRichTextParagraphStyleDefinition);
    // List definitions derive from paragraph definitions and pass both casts, so lists must be
    // tested first or their levels would not be copied. A list paired with a plain paragraph style
    // is copied as a paragraph style; other pairs get the part common to all definitions.
    if (targetList && sourceList)
        targetList->Copy(*sourceList);
    else if (targetParagraph && sourceParagraph)
        targetParagraph->Copy(*sourceParagraph);
    else
        target->wxRichTextStyleDefinition::Copy(*source);
}

bool MergeStyleSheets(const wxRichTextStyleSheet* source, wxRichTextStyleSheet* target, bool overwrite,
                      bool automaticOnly, bool replaceNamed)
{
    if (!source || !target)
        return false;
    wxRichTextFastStyleSheet fast(target);
    if (replaceNamed) {
        // Runs from the last index down, because a removal shifts the styles behind it. The test
        // precedes the decrement: a count of 3 visits 2, 1, 0, and the unsigned index is not used
        // after passing zero.
        for (Kind kind : {Kind::Paragraph, Kind::Character, Kind::List, Kind::Box})
            for (size_t i = CountOf(target, kind); i-- > 0;) {
                wxRichTextStyleDefinition* def = StyleAt(target, kind, i);
                if (!IsAutomaticStyleName(def->GetName()))
                    RemoveOfKind(fast, kind, def);
            }
        // Removing one of two styles of a name takes the name out of the index too.
        fast.RefreshIndex();
    }
    MergeKinds(source, fast, overwrite, [automaticOnly](const wxString& name) {
        return !automaticOnly || IsAutomaticStyleName(name);
    });
    return true;
}

bool ReplaceStyleSheet(const wxRichTextStyleSheet* source, wxRichTextStyleSheet* target)
{
    // Overwrite is on, so an automatic style present in both sheets takes the source's definition.
    return MergeStyleSheets(source, target, true, false, true);
}

bool MergeStyleSheetsFiltered(const wxRichTextStyleSheet* source, wxRichTextStyleSheet* target,
                              bool overwrite, bool takeAutomatic, bool takeNamed)
{
    if (!source || !target)
        return false;
    wxRichTextFastStyleSheet fast(target);
    // Each name answers to exactly one of the two flags; with both false nothing is copied. Target
    // styles are not removed here.
    MergeKinds(source, fast, overwrite, [takeAutomatic, takeNamed](const wxString& name) {
        return IsAutomaticStyleName(name) ? takeAutomatic : takeNamed;
    });
    return true;
}

bool MergeStyleSheetsWithRenaming(wxRichTextStyleSheet* target, const wxRichTextStyleSheet* source,
                                  wxArrayString& paragraphOldNames, wxArrayString& paragraphNewNames,
                                  wxArrayString& characterOldNames, wxArrayString& characterNewNames,
                                  wxArrayString& boxOldNames, wxArrayString& boxNewNames,
                                  wxArrayString& listOldNames, wxArrayString& listNewNames,
                                  bool automaticMode, bool reuseNumbered)
{
    // With a sheet missing, the name lists stay as they were and the answer is still true, so a
    // rename pass that follows has nothing new to do.
    if (!target || !source)
        return true;
    wxRichTextFastStyleSheet fast(target);
    RenameLists paragraphs{paragraphOldNames, paragraphNewNames, {}};
    RenameLists characters{characterOldNames, characterNewNames, {}};
    RenameLists lists{listOldNames, listNewNames, {}};
    RenameLists boxes{boxOldNames, boxNewNames, {}};
    const std::pair<Kind, RenameLists*> kinds[] = {{Kind::Paragraph, &paragraphs},
                                                   {Kind::Character, &characters},
                                                   {Kind::List, &lists},
                                                   {Kind::Box, &boxes}};
    for (const auto& [kind, renames] : kinds) {
        const size_t count = CountOf(source, kind);
        for (size_t i = 0; i < count; ++i)
            MergeOneStyle(fast, StyleAt(source, kind, i), kind, *renames, automaticMode, reuseNumbered);
    }
    // Base names are adjusted only after all styles are merged, since a style may precede its base
    // in the source and the base's new name is not known until then.
    if (automaticMode)
        return true;

    // Styles the merge brought in still name their bases (and paragraph styles their next style) as the
    // source had them; follow the renames so they keep pointing at the styles they came with.
    for (const auto& [kind, renames] : kinds)
        for (const wxString& name : renames->created) {
            wxRichTextStyleDefinition* def = FindOfKind(fast, kind, name);
            if (!def)
                continue;
            // If "Title" is based on "Heading" and the latter came in as "Heading_1", the base of
            // "Title" becomes "Heading_1". Names without a recorded rename stay, and each kind
            // follows its own lists only.
            def->SetBaseStyle(FollowRename(*renames, def->GetBaseStyle()));
            if (kind == Kind::Paragraph) {
                auto* paragraph = wxStaticCast(def, wxRichTextParagraphStyleDefinition);
                paragraph->SetNextStyle(FollowRename(*renames, paragraph->GetNextStyle()));
            }
        }
    return true;
}

bool MergeStyleSheetIntoBuffer(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* target,
                               const wxRichTextStyleSheet* source, bool automaticMode, bool reuseNumbered)
{
    return MergeStyleSheetIntoBuffers({container}, target, source, automaticMode, reuseNumbered);
}

bool MergeStyleSheetIntoBuffers(const std::vector<wxRichTextParagraphLayoutBox*>& containers,
                                wxRichTextStyleSheet* target, const wxRichTextStyleSheet* source,
                                bool automaticMode, bool reuseNumbered)
{
    // The lists start empty for each call, so renames from an earlier merge are not applied again.
    wxArrayString paragraphOld, paragraphNew, characterOld, characterNew, boxOld, boxNew, listOld, listNew;
    MergeStyleSheetsWithRenaming(target, source, paragraphOld, paragraphNew, characterOld, characterNew,
                                 boxOld, boxNew, listOld, listNew, automaticMode, reuseNumbered);
    // The sheets are merged once and all containers follow the same renames. Merging anew for each
    // container could add a further numbered copy each time when reuseNumbered is off. Null
    // containers are skipped, but the sheet is merged regardless.
    for (wxRichTextParagraphLayoutBox* container : containers)
        if (container)
            RenameStyleReferences(container, paragraphOld, paragraphNew, characterOld, characterNew, boxOld,
                                  boxNew, listOld, listNew);
    return true;
}
