/*
 * Keeps rich text content and its style sheets in step: it copies, renames, synchronises, rebases
 * and removes style definitions, and rewrites the style names and attributes stored in paragraphs
 * and their objects. Copying, renaming, synchronising and rebasing share WalkContent, which hands
 * special objects' content back to the calling pass, so each of them recurses into nested content.
 * Copying must come before renaming, because it fills the paired name lists that renaming reads.
 * Automatic styles are found or made by wxAutomaticStylesHelper, which may return an existing
 * style instead of adding one. No state is kept here between calls: results live in the sheets,
 * the content and the callers' arrays.
 */
#include "richtextutils/AutomaticStyles.h"

#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/StyleSheetMerging.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"
#include "richtextutils/wxRichTextObjectIterator.h"

#include <memory>
#include <set>
#include <utility>

namespace {

// Kind numbers of FindStyleDefinition.
constexpr int kCharacter = 1;
constexpr int kParagraph = 2;
constexpr int kList = 3;
constexpr int kBox = 4;

// The four pairs of rename lists, in the order paragraph, character, box, list.
struct RenameLists
{
    // Each pair is parallel: the name at an index of the old list becomes the name at the same
    // index of the new one. The members are references, so the caller's arrays must outlive the
    // struct, and nested content adds to the same lists as the outer content.
    wxArrayString &paragraphOld, &paragraphNew, &characterOld, &characterNew, &boxOld, &boxNew, &listOld,
        &listNew;
};

// Runs the pass on each paragraph of the container, nested ones included, and on every special object's
// content through the installed hook.
template <typename ParagraphPass, typename ObjectPass, typename ContentPass>
void WalkContent(wxRichTextParagraphLayoutBox* container, ParagraphPass paragraphPass, ObjectPass objectPass,
                 ContentPass contentPass)
{
    wxRichTextObjectIterator it;
    if (!it.Init(container, wxRichTextObjectIterator::Descend))
        return;
    // The hook is optional. Without one, special objects still go through objectPass, but the
    // content inside them is not visited.
    const NestedStyleContentHooks& hooks = GetNestedStyleContentHooks();
    for (it.FirstParagraph(); it.IsParagraph(); it.NextParagraph()) {
        wxRichTextParagraph* paragraph = it.GetParagraph();
        paragraphPass(paragraph);
        for (auto node = paragraph->GetChildren().GetFirst(); node; node = node->GetNext()) {
            wxRichTextObject* child = node->GetData();
            objectPass(child);
            if (hooks.visitSpecialObjectContent)
                hooks.visitSpecialObjectContent(child, contentPass);
        }
    }
}

// One automatic style reference of the copying pass: the style's base chain comes along into the target
// and the automatic-style sheet, then the automatic style is re-found or re-created there.
template <typename Make>
int CopyAutomaticReference(int kind, const wxString& reference, const wxRichTextStyleSheet* source,
                           wxRichTextStyleSheet* target, wxRichTextStyleSheet* automaticSheet,
                           wxArrayString& oldNames, wxArrayString& newNames, Make make)
{
    // The reference is resolved in the source sheet, since an automatic name has its meaning only
    // there. If the source does not know it, nothing is copied and no rename is recorded, so the
    // content keeps the name it has.
    const wxRichTextStyleDefinition* def = FindStyleDefinition(kind, source, reference);
    if (!def)
        return 0;
    int count = 0;
    std::set<wxString> seen;
    // Walks from the style's base to the root of the chain. The seen set ends the loop if base
    // styles refer to each other in a circle. A base that the automatic-style sheet already has is
    // not copied, and the walk then goes on from that sheet's own definition, whose base may
    // differ from the source's.
    for (wxString name = def->GetBaseStyle(); !name.empty() && seen.insert(name).second;) {
        if (const wxRichTextStyleDefinition* present = FindStyleDefinition(kind, automaticSheet, name)) {
            name = present->GetBaseStyle();
            continue;
        }
        const wxRichTextStyleDefinition* base = FindStyleDefinition(kind, source, name);
        if (!base)
            break;
        // The editor passes one sheet as both; it must not get the style twice.
        if (target != automaticSheet && !FindStyleDefinition(kind, target, name))
            target->AddStyle(base->Clone());
        automaticSheet->AddStyle(base->Clone());
        // A base counts once even when it was added to both sheets.
        ++count;
        name = base->GetBaseStyle();
    }
    bool created = false;
    // The base chain is already in the sheet at this point, so the style made here can name its
    // base and find it. The callback sets created only when no matching style existed.
    const wxRichTextStyleDefinition* style = make(def, created);
    if (created)
        ++count;
    // A rename is needed only if the style ended up under another name. For example, if the
    // source's A matches what the automatic-style sheet calls B, the pair A, B is recorded. The
    // Index check keeps one pair per old name, however many paragraphs or objects use it.
    if (style && style->GetName() != reference && oldNames.Index(reference) == wxNOT_FOUND) {
        oldNames.Add(reference);
        newNames.Add(style->GetName());
    }
    return count;
}

// A named style that the target already has is left as it is, even if its definition differs from
// the source's; the name decides, not the attributes. Returns 1 if a definition was added,
// otherwise 0.
int CopyNamedReference(int kind, const wxString& reference, const wxRichTextStyleSheet* source,
                       wxRichTextStyleSheet* target)
{
    if (FindStyleDefinition(kind, target, reference))
        return 0;
    const wxRichTextStyleDefinition* def = FindStyleDefinition(kind, source, reference);
    if (!def)
        return 0;
    target->AddStyle(def->Clone());
    return 1;
}

// Reads the content and changes only the sheets and the rename lists; the references themselves
// are rewritten later by ApplyStyleRenames. Automatic names go through CopyAutomaticReference and
// other names through CopyNamedReference. The count is of styles added, not of references met.
int CopyUsedStylesIn(const wxRichTextStyleSheet* source, wxRichTextParagraphLayoutBox* container,
                     wxRichTextStyleSheet* target, wxRichTextStyleSheet* automaticSheet,
                     const RenameLists& lists)
{
    int count = 0;
    const auto copyParagraph = [&](wxRichTextParagraph* paragraph) {
        const wxRichTextAttr& attr = paragraph->GetAttributes();
        const wxString& name = attr.GetParagraphStyleName();
        if (attr.HasParagraphStyleName() && !name.empty()) {
            if (IsAutomaticStyleName(name))
                count += CopyAutomaticReference(
                    kParagraph, name, source, target, automaticSheet, lists.paragraphOld, lists.paragraphNew,
                    [&](const wxRichTextStyleDefinition* def, bool& created) {
                        return FindOrCreateAutomaticParagraphStyle(automaticSheet, def->GetStyle(),
                                                                   ReadStyleAdvancedAttributes(def),
                                                                   def->GetBaseStyle(), created);
                    });
            else
                count += CopyNamedReference(kParagraph, name, source, target);
        }
        // List styles are copied by name only. An automatic list style name is passed over, as
        // there is no find-or-create step for lists here.
        if (attr.HasListStyleName() && !attr.GetListStyleName().empty() &&
            !IsAutomaticStyleName(attr.GetListStyleName()))
            count += CopyNamedReference(kList, attr.GetListStyleName(), source, target);
    };
    const auto copyObject = [&](wxRichTextObject* object) {
        const wxRichTextAttr& attr = object->GetAttributes();
        const wxString& name = attr.GetCharacterStyleName();
        if (attr.HasCharacterStyleName() && !name.empty()) {
            if (IsAutomaticStyleName(name))
                count += CopyAutomaticReference(
                    kCharacter, name, source, target, automaticSheet, lists.characterOld, lists.characterNew,
                    [&](const wxRichTextStyleDefinition* def, bool& created) {
                        return FindOrCreateAutomaticCharacterStyle(automaticSheet, def->GetStyle(),
                                                                   def->GetBaseStyle(), created);
                    });
            else
                count += CopyNamedReference(kCharacter, name, source, target);
        }
        const wxTextBoxAttr& box = attr.GetTextBoxAttr();
        if (box.HasBoxStyleName() && !box.GetBoxStyleName().empty()) {
            if (IsAutomaticStyleName(box.GetBoxStyleName()))
                count += CopyAutomaticReference(
                    kBox, box.GetBoxStyleName(), source, target, automaticSheet, lists.boxOld, lists.boxNew,
                    [&](const wxRichTextStyleDefinition* def, bool& created) {
                        return FindOrCreateAutomaticBoxStyle(automaticSheet, def->GetStyle(),
                                                             def->GetBaseStyle(), created);
                    });
            else
                count += CopyNamedReference(kBox, box.GetBoxStyleName(), source, target);
        }
    };
    // The nested call gets the same lists, so an automatic style used both outside and inside a
    // special object is renamed alike in both places. The return value tells the hook whether the
    // nested pass added a style.
    WalkContent(container, copyParagraph, copyObject, [&](wxRichTextParagraphLayoutBox& content) {
        const int nested = CopyUsedStylesIn(source, &content, target, automaticSheet, lists);
        count += nested;
        return nested > 0;
    });
    return count;
}

// Makes a single lookup and does not follow the result any further. With the pairs A to B and B to
// C, a reference to A becomes B and stays B. Applying the same lists to the same content a second
// time would therefore turn that B into C. Names that are not automatic are left alone, whatever
// the lists hold.
bool Rename(const wxArrayString& oldNames, const wxArrayString& newNames, wxString& name)
{
    if (!IsAutomaticStyleName(name))
        return false;
    const int index = oldNames.Index(name);
    if (index == wxNOT_FOUND || size_t(index) >= newNames.size())
        return false;
    name = newNames[index];
    return true;
}

// Attributes of E that the base attributes do not have with the same value.
wxRichTextAttr Difference(const wxRichTextAttr& attributes, const wxRichTextAttr& base)
{
    wxRichTextAttr difference;
    difference.Apply(attributes, &base);
    return difference;
}

bool HasAnyAttribute(const wxRichTextAttr& attr)
{
    // Box attributes are kept apart from the flags, so both have to be checked; a style with only
    // a border would otherwise count as empty.
    return attr.GetFlags() != 0 || !attr.GetTextBoxAttr().IsDefault();
}

} // namespace

wxRichTextParagraphStyleDefinition*
FindOrCreateAutomaticParagraphStyle(wxRichTextStyleSheet* sheet, const wxRichTextAttr& attributes,
                                    const RichTextAttributeRecord& advanced, const wxString& baseStyle,
                                    bool& created)
{
    // The helper needs no buffer here because the sheet is passed in explicitly. The cast gives
    // the null pointer a type, which selects the constructor.
    return wxAutomaticStylesHelper(static_cast<wxRichTextBuffer*>(nullptr))
        .FindOrCreateParagraphStyle(sheet, attributes, advanced, baseStyle, created);
}

wxRichTextParagraphStyleDefinition* FindOrCreateAutomaticParagraphStyle(wxRichTextStyleSheet* sheet,
                                                                        const wxRichTextAttr& attributes,
                                                                        const wxString& baseStyle,
                                                                        bool& created)
{
    // For callers without advanced attributes: an empty record stands in for them.
    return FindOrCreateAutomaticParagraphStyle(sheet, attributes, RichTextAttributeRecord(), baseStyle,
                                               created);
}

wxRichTextCharacterStyleDefinition* FindOrCreateAutomaticCharacterStyle(wxRichTextStyleSheet* sheet,
                                                                        const wxRichTextAttr& attributes,
                                                                        const wxString& baseStyle,
                                                                        bool& created)
{
    return wxAutomaticStylesHelper(static_cast<wxRichTextBuffer*>(nullptr))
        .FindOrCreateCharacterStyle(sheet, attributes, baseStyle, created);
}

wxRichTextBoxStyleDefinition* FindOrCreateAutomaticBoxStyle(wxRichTextStyleSheet* sheet,
                                                            const wxRichTextAttr& attributes,
                                                            const wxString& baseStyle, bool& created)
{
    return wxAutomaticStylesHelper(static_cast<wxRichTextBuffer*>(nullptr))
        .FindOrCreateBoxStyle(sheet, attributes, baseStyle, created);
}

int CopyUsedStyles(const wxRichTextStyleSheet* source, wxRichTextParagraphLayoutBox* container,
                   wxRichTextStyleSheet* target, wxRichTextStyleSheet* automaticSheet,
                   wxArrayString& paragraphOldNames, wxArrayString& paragraphNewNames,
                   wxArrayString& characterOldNames, wxArrayString& characterNewNames,
                   wxArrayString& boxOldNames, wxArrayString& boxNewNames, wxArrayString& listOldNames,
                   wxArrayString& listNewNames)
{
    // All four pointers are required; if one is null, nothing is copied and the arrays stay as
    // they were. The arrays are added to and not cleared, so pairs already in them remain and also
    // stop a second pair for the same old name.
    if (!source || !container || !target || !automaticSheet)
        return 0;
    const RenameLists lists{paragraphOldNames, paragraphNewNames, characterOldNames, characterNewNames,
                            boxOldNames,       boxNewNames,       listOldNames,      listNewNames};
    return CopyUsedStylesIn(source, container, target, automaticSheet, lists);
}

int ApplyStyleRenames(const wxRichTextStyleSheet* source, wxRichTextParagraphLayoutBox* container,
                      wxRichTextStyleSheet* target, wxRichTextStyleSheet* automaticSheet,
                      const wxArrayString& paragraphOldNames, const wxArrayString& paragraphNewNames,
                      const wxArrayString& characterOldNames, const wxArrayString& characterNewNames,
                      const wxArrayString& boxOldNames, const wxArrayString& boxNewNames,
                      const wxArrayString& listOldNames, const wxArrayString& listNewNames)
{
    if (!container)
        return 0;
    // Counts the references that changed. An object can add two, one for its character style and
    // one for its box style.
    int count = 0;
    const auto renameParagraph = [&](wxRichTextParagraph* paragraph) {
        wxRichTextAttr& attr = paragraph->GetAttributes();
        wxString name = attr.GetParagraphStyleName();
        if (attr.HasParagraphStyleName() && Rename(paragraphOldNames, paragraphNewNames, name)) {
            attr.SetParagraphStyleName(name);
            ++count;
        }
    };
    const auto renameObject = [&](wxRichTextObject* object) {
        wxRichTextAttr& attr = object->GetAttributes();
        wxString name = attr.GetCharacterStyleName();
        if (attr.HasCharacterStyleName() && Rename(characterOldNames, characterNewNames, name)) {
            attr.SetCharacterStyleName(name);
            ++count;
        }
        wxTextBoxAttr& box = attr.GetTextBoxAttr();
        name = box.GetBoxStyleName();
        if (box.HasBoxStyleName() && Rename(boxOldNames, boxNewNames, name)) {
            box.SetBoxStyleName(name);
            ++count;
        }
    };
    WalkContent(container, renameParagraph, renameObject, [&](wxRichTextParagraphLayoutBox& content) {
        const int nested = ApplyStyleRenames(source, &content, target, automaticSheet, paragraphOldNames,
                                             paragraphNewNames, characterOldNames, characterNewNames,
                                             boxOldNames, boxNewNames, listOldNames, listNewNames);
        count += nested;
        return nested > 0;
    });
    return count;
}

bool CopyStyleSheetWithAutomaticStyles(const wxRichTextStyleSheet* source,
                                       wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* target,
                                       wxRichTextStyleSheet* automaticSheet)
{
    if (!source)
        return false;
    wxArrayString paragraphOld, paragraphNew, characterOld, characterNew, boxOld, boxNew, listOld, listNew;
    // The order matters: the copying pass fills the lists, and the renaming pass then points the
    // content at the new names. The result is true if either pass did something, so false can also
    // mean that the content and the sheets already agreed.
    const int copied = CopyUsedStyles(source, container, target, automaticSheet, paragraphOld, paragraphNew,
                                      characterOld, characterNew, boxOld, boxNew, listOld, listNew);
    const int renamed =
        ApplyStyleRenames(source, container, target, automaticSheet, paragraphOld, paragraphNew, characterOld,
                          characterNew, boxOld, boxNew, listOld, listNew);
    return copied + renamed > 0;
}

// Gives the content's paragraphs and inline objects styles that contentSheet defines, so that the
// content no longer depends on formatting held outside it. False means there is no content sheet
// to fill; a missing container is not a failure. The destination sheet only supplies the reference
// style, "Normal" or else "Default", and is not changed.
bool PrepareContentStyles(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* contentSheet,
                          const wxRichTextStyleSheet* destinationSheet)
{
    if (!contentSheet)
        return false;
    if (!container)
        return true;
    const wxRichTextStyleDefinition* reference = FindStyleDefinition(kParagraph, destinationSheet, "Normal");
    if (!reference)
        reference = FindStyleDefinition(kParagraph, destinationSheet, "Default");
    wxRichTextAttr referenceAttr;
    wxString referenceName;
    if (reference) {
        referenceName = reference->GetName();
        // Merged with its bases, so that paragraphs are compared with what the reference style
        // really looks like and not just with what it adds itself.
        referenceAttr = reference->GetStyleMergedWithBase(destinationSheet);
        // The false keeps the search out of chained sheets: the content sheet needs a definition
        // of its own.
        if (!contentSheet->FindParagraphStyle(referenceName, false))
            contentSheet->AddStyle(reference->Clone());
    }
    const wxRichTextAttr containerAttr = container->GetBasicStyle();

    wxRichTextObjectIterator it;
    it.Init(container, wxRichTextObjectIterator::Descend);
    for (it.FirstParagraph(); it.IsParagraph(); it.NextParagraph()) {
        wxRichTextAttr& attr = it.GetParagraph()->GetAttributes();
        // The name is a copy because attr refers to the paragraph's own attributes, which the
        // branches below overwrite.
        const wxString name = attr.GetParagraphStyleName();
        if (!name.empty() && FindStyleDefinition(kParagraph, contentSheet, name))
            continue;
        wxRichTextAttr own;
        if (!name.empty() || !reference) {
            own = Difference(attr, containerAttr);
            if (!own.HasFontPointSize() && !own.HasFontPixelSize())
                own.SetFontPointSize(12);
            if (!own.HasFontFaceName())
                own.SetFontFaceName("Times New Roman");
        } else {
            // An unnamed paragraph keeps only what differs from the reference. With a reference of
            // Arial 12, a bold Arial 12 paragraph leaves just bold, and a plain one leaves
            // nothing. The default size and face are added only if neither the paragraph nor the
            // reference has one.
            own = Difference(attr, referenceAttr);
            if (!own.HasFontPointSize() && !own.HasFontPixelSize() && !referenceAttr.HasFontPointSize() &&
                !referenceAttr.HasFontPixelSize())
                own.SetFontPointSize(12);
            if (!own.HasFontFaceName() && !referenceAttr.HasFontFaceName())
                own.SetFontFaceName("Times New Roman");
        }
        // A style name or a bullet number alone is no reason for an automatic style, so the test
        // runs on a copy without them, while own keeps them.
        wxRichTextAttr significant = own;
        significant.RemoveFlag(wxTEXT_ATTR_PARAGRAPH_STYLE_NAME | wxTEXT_ATTR_BULLET_NUMBER);
        if (name.empty() && HasAnyAttribute(significant)) {
            bool created = false;
            if (const wxRichTextParagraphStyleDefinition* style =
                    FindOrCreateAutomaticParagraphStyle(contentSheet, own, referenceName, created)) {
                attr = style->GetStyle();
                attr.SetParagraphStyleName(style->GetName());
            }
        } else if (name.empty()) {
            // Nothing beyond the reference style: the paragraph simply uses it, rather than a nameless style.
            attr = own;
            // This branch is reached only with a reference style, so referenceName is set. Without
            // one, own has been given at least a size and a face above, which counts as
            // significant and leads to the first branch.
            attr.SetParagraphStyleName(referenceName);
        } else {
            // The paragraph names a style the content sheet lacks, so the style is defined from
            // this paragraph. Later paragraphs with the same name find it and are skipped at the
            // top of the loop, which means the first one decides the definition. The sheet takes
            // ownership of the new object.
            auto* style = new wxRichTextParagraphStyleDefinition(name);
            style->SetStyle(own);
            contentSheet->AddParagraphStyle(style);
            attr = own;
            attr.SetParagraphStyleName(name);
        }
    }

    for (it.FirstObject(); it.IsInlineObject(); it.NextObject()) {
        wxRichTextObject* object = it.GetObject();
        wxRichTextAttr& attr = object->GetAttributes();
        const wxString name = attr.HasCharacterStyleName() ? attr.GetCharacterStyleName() : wxString();
        const bool formatted = attr.GetFlags() != 0 || !attr.GetTextBoxAttr().IsDefault();
        // Two kinds of object need a style: an unnamed one with formatting, and one whose named
        // style is missing from the content sheet. Plain unnamed text is left without a character
        // style.
        if ((name.empty() && formatted) ||
            (!name.empty() && !FindStyleDefinition(kCharacter, contentSheet, name))) {
            // Box settings and link targets belong to the single object and must not enter a
            // shared character style. The flag is removed after SetURL because setting even an
            // empty target switches the flag on.
            wxRichTextAttr text(attr);
            text.GetTextBoxAttr().Reset();
            text.SetURL(wxString());
            text.RemoveFlag(wxTEXT_ATTR_URL);
            if (!name.empty()) {
                auto* style = new wxRichTextCharacterStyleDefinition(name);
                style->SetStyle(text);
                contentSheet->AddCharacterStyle(style);
            } else {
                bool created = false;
                if (const wxRichTextCharacterStyleDefinition* style =
                        FindOrCreateAutomaticCharacterStyle(contentSheet, text, wxString(), created))
                    attr.SetCharacterStyleName(style->GetName());
            }
        }
        const wxTextBoxAttr& box = attr.GetTextBoxAttr();
        if (box.HasBoxStyleName() && !box.GetBoxStyleName().empty() &&
            !FindStyleDefinition(kBox, contentSheet, box.GetBoxStyleName())) {
            auto* style = new wxRichTextBoxStyleDefinition(box.GetBoxStyleName());
            style->SetStyle(attr);
            contentSheet->AddBoxStyle(style);
        }
    }
    return true;
}

namespace {

struct Synchroniser
{
    wxRichTextStyleSheet* source;
    wxRichTextStyleSheet* target;
    bool sourceWins;
    std::set<std::pair<int, wxString>> done;
    int count = 0;

    // Brings one reference and its named bases into agreement between the two sheets. Automatic
    // styles are not copied, but the walk continues through their base, so the named styles they
    // rest on are still handled. A name missing from the source ends the walk, and the seen set
    // ends a circular chain.
    void Reference(int kind, const wxString& reference)
    {
        std::set<wxString> seen;
        for (wxString name = reference; !name.empty() && seen.insert(name).second;) {
            wxRichTextStyleDefinition* def = FindStyleDefinition(kind, source, name);
            if (!def)
                return;
            if (IsAutomaticStyleName(name)) {
                name = def->GetBaseStyle();
                continue;
            }
            wxRichTextStyleDefinition* existing = FindStyleDefinition(kind, target, name);
            // The pair is marked before the target is checked, so a style just cloned is not
            // treated as an old one at the next reference. If two paragraphs use a style that the
            // target lacks, the first clones it and the count becomes 1; the second finds it
            // there, but first is false and nothing more happens.
            const bool first = done.insert({kind, name}).second;
            if (!existing) {
                target->AddStyle(def->Clone());
                ++count;
            } else if (first && sourceWins) {
                CopyStyleDefinition(existing, def);
                ++count;
            } else if (first) {
                CopyStyleDefinition(def, existing);
                ++count;
            }
            // Read after the copying, so the walk follows the base that the source's definition
            // has by then.
            name = def->GetBaseStyle();
        }
    }

    void Run(wxRichTextParagraphLayoutBox* container)
    {
        WalkContent(
            container,
            [this](wxRichTextParagraph* paragraph) {
                const wxRichTextAttr& attr = paragraph->GetAttributes();
                if (attr.HasParagraphStyleName())
                    Reference(kParagraph, attr.GetParagraphStyleName());
                if (attr.HasListStyleName())
                    Reference(kList, attr.GetListStyleName());
            },
            [this](wxRichTextObject* object) {
                const wxRichTextAttr& attr = object->GetAttributes();
                if (attr.HasCharacterStyleName())
                    Reference(kCharacter, attr.GetCharacterStyleName());
                if (attr.GetTextBoxAttr().HasBoxStyleName())
                    Reference(kBox, attr.GetTextBoxAttr().GetBoxStyleName());
            },
            [this](wxRichTextParagraphLayoutBox& content) {
                count += SynchroniseUsedNamedStyles(&content, source, target, false);
                return false;
            });
    }
};

} // namespace

int SynchroniseUsedNamedStyles(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* source,
                               wxRichTextStyleSheet* target, bool sourceWins)
{
    // With one sheet on both sides there is nothing to bring together. The returned count includes
    // definitions overwritten in either sheet as well as those added to the target, even if they
    // were equal beforehand.
    if (!container || !source || !target || source == target)
        return 0;
    Synchroniser synchroniser{source, target, sourceWins, {}};
    synchroniser.Run(container);
    return synchroniser.count;
}

// Rebuilds the automatic paragraph styles whose names start with "Current" so that they rest on
// one base style, keeping each paragraph's merged look. If baseStyle is empty, "Normal" and then
// "Standard" is tried, and without either nothing is done. The count is of newly created styles,
// not of changed paragraphs.
int RebaseAutomaticParagraphStyles(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* sheet,
                                   const wxString& baseStyle)
{
    if (!container || !sheet)
        return 0;
    wxString base = baseStyle;
    if (base.empty())
        for (const char* candidate : {"Normal", "Standard"})
            if (FindStyleDefinition(kParagraph, sheet, candidate)) {
                base = candidate;
                break;
            }
    if (base.empty())
        return 0;
    const wxRichTextStyleDefinition* baseDef = FindStyleDefinition(kParagraph, sheet, base);
    const wxRichTextAttr baseMerged = baseDef ? baseDef->GetStyleMergedWithBase(sheet) : wxRichTextAttr();
    // Two versions are kept: baseMerged is handed to paragraphs, while baseAttr is only for
    // comparing. The style name is blanked in baseAttr here and in effect below, so that a mere
    // difference of names does not count as formatting.
    wxRichTextAttr baseAttr = baseMerged;
    baseAttr.RemoveFlag(wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
    baseAttr.SetParagraphStyleName(wxString());

    int count = 0;
    WalkContent(
        container,
        [&](wxRichTextParagraph* paragraph) {
            wxRichTextAttr& attr = paragraph->GetAttributes();
            const wxString name = attr.GetParagraphStyleName();
            if (!IsAutomaticStyleName(name) || !name.StartsWith("Current"))
                return;
            const wxRichTextStyleDefinition* def = FindStyleDefinition(kParagraph, sheet, name);
            if (!def)
                return;
            wxRichTextAttr effect = def->GetStyleMergedWithBase(sheet);
            effect.RemoveFlag(wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
            effect.SetParagraphStyleName(wxString());
            // An explicit zero indent looks the same as none when the base sets none, so it is
            // dropped and does not force a style of its own. If the base does have an indent, say
            // 100, the zero is a real override and stays. The right indent is treated in the same
            // way.
            if (effect.HasLeftIndent() && effect.GetLeftIndent() == 0 && effect.GetLeftSubIndent() == 0 &&
                !baseAttr.HasLeftIndent())
                effect.RemoveFlag(wxTEXT_ATTR_LEFT_INDENT);
            if (effect.HasRightIndent() && effect.GetRightIndent() == 0 && !baseAttr.HasRightIndent())
                effect.RemoveFlag(wxTEXT_ATTR_RIGHT_INDENT);
            const wxRichTextAttr difference = Difference(effect, baseAttr);
            // Nothing is left beyond the base, so the paragraph takes the base's merged attributes
            // and needs no automatic style.
            if (!HasAnyAttribute(difference)) {
                attr = baseMerged;
                return;
            }
            bool created = false;
            // If the old style merges to 12 point bold and the base is 12 point, only bold
            // remains, and the paragraph gets a style holding just bold on that base. The style
            // name is set after the assignment because the assignment replaces all the attributes,
            // the name included.
            if (const wxRichTextParagraphStyleDefinition* style =
                    FindOrCreateAutomaticParagraphStyle(sheet, difference, base, created)) {
                attr = style->GetStyleMergedWithBase(sheet);
                attr.SetParagraphStyleName(style->GetName());
            }
            if (created)
                ++count;
        },
        [](wxRichTextObject*) {},
        [&](wxRichTextParagraphLayoutBox& content) {
            // The resolved base is passed on, so nested content does not choose its own. The
            // result is true whatever the count, because paragraphs can be rewritten without a new
            // style being created.
            count += RebaseAutomaticParagraphStyles(&content, sheet, base);
            return true;
        });
    return count;
}

namespace {

// One kind of the unused-style removal. `kind` numbers as FindStyleDefinition, `position` as
// GetStyleByKind; `removeFrom` takes a definition out of a sheet's own list of the kind.
template <typename RemoveFrom>
int RemoveUnusedOfKind(wxRichTextStyleSheet* sheet, wxRichTextStyleSheet* otherSheet, int kind, int position,
                       const wxArrayString& used, bool automaticOnly, RemoveFrom removeFrom)
{
    // Unused styles are gathered first and removed afterwards, since removing one during the
    // indexed loop would shift the rest and skip the next.
    std::vector<wxRichTextStyleDefinition*> unused;
    for (size_t i = 0; i < GetStyleCountByKind(sheet, position); ++i) {
        wxRichTextStyleDefinition* def = GetStyleByKind(sheet, position, i);
        if (automaticOnly && !IsAutomaticStyleName(def->GetName()))
            continue;
        if (used.Index(def->GetName()) == wxNOT_FOUND)
            unused.push_back(def);
    }
    for (wxRichTextStyleDefinition* def : unused) {
        // The name is copied because removing with true deletes the definition, and the name is
        // still needed to find its counterpart in the other sheet.
        const wxString name = def->GetName();
        (sheet->*removeFrom)(def, true);
        // A style found only in a sheet chained after the other one stays where it is.
        if (otherSheet && otherSheet != sheet)
            if (wxRichTextStyleDefinition* other = FindStyleDefinition(kind, otherSheet, name))
                (otherSheet->*removeFrom)(other, true);
    }
    // Counts removals from the first sheet only; counterparts in the other sheet are not added.
    return int(unused.size());
}

} // namespace

int RemoveUnusedStyles(wxRichTextStyleSheet* sheet, wxRichTextStyleSheet* otherSheet,
                       const wxArrayString& usedParagraphNames, const wxArrayString& usedCharacterNames,
                       const wxArrayString& usedBoxNames, bool automaticOnly)
{
    if (!sheet)
        return 0;
    using Sheet = wxRichTextStyleSheet;
    // Both numberings are passed because they differ: a paragraph style is kind 2 but position 0,
    // and a box style is kind 4 but position 3. List styles are not removed here.
    return RemoveUnusedOfKind(sheet, otherSheet, kParagraph, 0, usedParagraphNames, automaticOnly,
                              &Sheet::RemoveParagraphStyle) +
           RemoveUnusedOfKind(sheet, otherSheet, kCharacter, 1, usedCharacterNames, automaticOnly,
                              &Sheet::RemoveCharacterStyle) +
           RemoveUnusedOfKind(sheet, otherSheet, kBox, 3, usedBoxNames, automaticOnly,
                              &Sheet::RemoveBoxStyle);
}

int RemoveUnusedAutomaticStyles(wxRichTextStyleSheet* sheet, wxRichTextStyleSheet* otherSheet,
                                const wxArrayString& usedParagraphNames,
                                const wxArrayString& usedCharacterNames, const wxArrayString& usedBoxNames)
{
    return RemoveUnusedStyles(sheet, otherSheet, usedParagraphNames, usedCharacterNames, usedBoxNames, true);
}

int RemoveUnusedStylesForContent(wxRichTextStyleSheet* sheet, wxRichTextStyleSheet* otherSheet,
                                 wxRichTextParagraphLayoutBox* container, bool automaticOnly)
{
    wxArrayString paragraphs, characters, boxes, lists;
    // The kind of names collected has to match automaticOnly. If named styles were up for removal
    // while only automatic names had been collected, named styles still in use would count as
    // unused and be deleted.
    CollectUsedStyleNames(container, paragraphs, characters, boxes, lists,
                          automaticOnly ? StyleNameKind::Automatic : StyleNameKind::All);
    return RemoveUnusedStyles(sheet, otherSheet, paragraphs, characters, boxes, automaticOnly);
}

// Checks only that each paragraph has a style name, not that a sheet defines it. Content without
// paragraphs gives true.
bool AllParagraphsHaveStyles(wxRichTextParagraphLayoutBox* container)
{
    wxRichTextObjectIterator it;
    it.Init(container, wxRichTextObjectIterator::Descend);
    for (it.FirstParagraph(); it.IsParagraph(); it.NextParagraph())
        if (it.GetParagraph()->GetAttributes().GetParagraphStyleName().empty())
            return false;
    return true;
}

// Splits an automatic paragraph style into its paragraph part, which stays with the paragraph, and
// its character part, which goes onto the text. For a style of centred and bold on "Normal", the
// paragraph ends up with a centred style on "Normal" and its text is set bold. False means nothing
// was changed: the style is not automatic, is unknown, has no named base or holds no character
// formatting.
bool MoveCharacterFormattingToText(wxRichTextParagraph* paragraph, wxRichTextFastStyleSheet& fastSheet,
                                   wxRichTextParagraphLayoutBox* container,
                                   wxRichTextParagraphLayoutBox* layoutBox, long attributeMask)
{
    if (!paragraph || !container)
        return false;
    const wxString name = paragraph->GetAttributes().GetParagraphStyleName();
    if (!IsAutomaticStyleName(name))
        return false;
    const wxRichTextParagraphStyleDefinition* style = fastSheet.FindParagraphStyle(name);
    if (!style || style->GetBaseStyle().empty() || IsAutomaticStyleName(style->GetBaseStyle()))
        return false;
    const wxString baseName = style->GetBaseStyle();
    wxRichTextAttr own = style->GetStyle();
    own.SetParagraphStyleName(wxString());
    own.RemoveFlag(wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
    wxRichTextAttr character = own;
    character.SetFlags(own.GetFlags() & wxTEXT_ATTR_CHARACTER);
    character.GetTextBoxAttr().Reset();
    if (character.GetFlags() == 0)
        return false;
    // Records the children and their ranges before the text is changed, so that their own
    // formatting can be put back at the end. A mask of -1 asks for this in any case; another mask
    // does so only if it shares a flag with the formatting being moved.
    std::unique_ptr<wxRichTextParagraph> copy;
    if (attributeMask == -1 || (attributeMask & character.GetFlags()))
        copy = std::make_unique<wxRichTextParagraph>(*paragraph);

    wxAutomaticStylesHelper helper(container);
    wxRichTextStyleSheet* sheet = helper.GetStyleSheet();
    wxRichTextAttr paragraphPart = own;
    paragraphPart.SetFlags(own.GetFlags() & wxTEXT_ATTR_PARAGRAPH);
    const wxRichTextParagraphStyleDefinition* newStyle = nullptr;
    if (paragraphPart.GetFlags() != 0) {
        bool created = false;
        newStyle = helper.FindOrCreateParagraphStyle(sheet, paragraphPart, baseName, created);
        // The helper adds the style to the sheet directly, so the index has to be rebuilt for
        // later lookups through fastSheet to find it.
        if (created)
            fastSheet.RefreshIndex();
    } else {
        // The style held character formatting only, so the paragraph can use the named base
        // itself.
        newStyle = fastSheet.FindParagraphStyle(baseName);
    }
    if (newStyle) {
        wxRichTextAttr attr = newStyle->GetStyleMergedWithBase(sheet);
        attr.SetParagraphStyleName(newStyle->GetName());
        paragraph->SetAttributes(attr);
    }

    // Applied to the whole paragraph, this also overwrites text that had its own value for the
    // same attribute, for example a run set to normal weight inside a bold paragraph. The copy is
    // there to restore such runs.
    helper.ApplyStyleToRange(paragraph->GetRange(), character, wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    fastSheet.RefreshIndex();

    if (copy) {
        if (layoutBox)
            layoutBox->UpdateRanges();
        // Formatting changes no text, so the ranges in the copy still mark the same positions in
        // the live paragraph. Only children that share an attribute with the moved formatting were
        // overwritten and need restoring.
        for (auto node = copy->GetChildren().GetFirst(); node; node = node->GetNext()) {
            const wxRichTextObject* child = node->GetData();
            if (!(child->GetAttributes().GetFlags() & character.GetFlags()))
                continue;
            wxRichTextAttr ownText = child->GetAttributes();
            // Only plain character formatting is put back; the character style name, the link and
            // the box settings are left out of this step.
            ownText.SetFlags(ownText.GetFlags() & wxTEXT_ATTR_CHARACTER &
                             ~(wxTEXT_ATTR_CHARACTER_STYLE_NAME | wxTEXT_ATTR_URL));
            ownText.GetTextBoxAttr().Reset();
            helper.ApplyStyleToRange(child->GetRange(), ownText, wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
        }
        fastSheet.RefreshIndex();
    }
    return true;
}
