/*
 * Sets box styles on images and boxes, turns direct formatting into automatic styles, reapplies
 * the styles of a sheet to the content, and carries automatic styles over into another sheet. The
 * last three jobs share one pattern: a public method checks the buffer and starts a recursive
 * worker that visits paragraphs, then their runs, and calls itself for nested containers. Results
 * such as counts, flags and name lists are passed by reference, so they add up over the whole
 * recursion. Those workers write directly to the live objects, while SetBoxStyle can work on
 * clones and record undo actions.
 */
#include "richtextutils/AutomaticStylesInternals.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"
#include "richtextutils/wxRichTextObjectIterator.h"

#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>

#include <functional>
#include <type_traits>
#include <vector>

using namespace automatic_styles_internals;

namespace {

// The pointer is only tested, never cast for use, so objects of different classes can share the
// same box handling.
bool CanCarryBoxStyle(const wxRichTextObject* object)
{
    return wxDynamicCast(object, wxRichTextImage) || wxDynamicCast(object, wxRichTextBox) ||
           IsImageField(object);
}

// The object's attributes, those an image field keeps in its properties included.
wxRichTextAttr ObjectAttributes(const wxRichTextObject* object)
{
    wxRichTextAttr attributes;
    const NestedStyleContentHooks& hooks = GetNestedStyleContentHooks();
    // The hook is optional, and it may decline by returning false, in which case the object's
    // ordinary attributes are used.
    if (hooks.getImageFieldAttributes && hooks.getImageFieldAttributes(object, attributes))
        return attributes;
    return object->GetAttributes();
}

// Gives the object the box part and background colour of `box`, or clears its box style name when `box` is
// null.
void SetObjectBox(wxRichTextObject* object, const wxRichTextAttr* box)
{
    // Works on a copy and hands it back through the image helper at the end, because an image
    // field's attributes do not live in its normal attribute object.
    wxRichTextAttr attributes = ObjectAttributes(object);
    if (box) {
        // The entire box part is replaced, not merged, so borders or margins from an earlier box
        // style do not linger.
        attributes.GetTextBoxAttr() = box->GetTextBoxAttr();
        // A missing colour is removed as well; otherwise the background of the former style would
        // remain under the new one.
        if (box->HasBackgroundColour())
            attributes.SetBackgroundColour(box->GetBackgroundColour());
        else
            attributes.RemoveFlag(wxTEXT_ATTR_BACKGROUND_COLOUR);
    } else {
        // Only the link to the style is cut. Borders, margins and background stay as they are on
        // the object.
        attributes.GetTextBoxAttr().SetBoxStyleName(wxString());
        attributes.GetTextBoxAttr().RemoveFlag(wxTEXT_BOX_ATTR_BOX_STYLE_NAME);
    }
    SetObjectAttributesForImage(object, attributes, true);
}

// The test the walks below use to decide on recursion. A true result also proves that the object
// is a layout box, which their static_cast depends on.
bool IsTopLevelContainer(wxRichTextObject* object)
{
    auto* box = wxDynamicCast(object, wxRichTextParagraphLayoutBox);
    return box && box->IsTopLevel();
}

} // namespace

// Applies the style to the objects in the range that can carry one, or clears their style name
// when the definition is null. With undo, each object is replaced by a changed clone within one
// batch; without it, the objects are changed in place.
bool wxAutomaticStylesHelper::SetBoxStyle(const wxRichTextRange& range, wxRichTextBoxStyleDefinition* boxDef,
                                          int flags)
{
    wxRichTextStyleSheet* sheet = GetStyleSheet();
    wxRichTextParagraphLayoutBox* container = GetWorkingContainer();
    if (!m_buffer || !sheet || !container)
        return false;
    wxRichTextAttr box;
    if (boxDef) {
        box = boxDef->GetStyleMergedWithBase(sheet);
        // The name is stored with the attributes because DoApplyStyleSheet finds the box style
        // again by this name.
        box.GetTextBoxAttr().SetBoxStyleName(boxDef->GetName());
    }
    // The objects are gathered before anything is changed, since submitting an action swaps an
    // object for its clone and the iterator should not be walking at that time.
    std::vector<wxRichTextObject*> objects;
    wxRichTextObjectIterator it;
    if (it.Init(container, wxRichTextObjectIterator::Descend))
        for (it.FirstObject(); it.IsInlineObject(); it.NextObject()) {
            wxRichTextObject* object = it.GetObject();
            // Ends the walk at the first object beyond the range, so it counts on the iterator
            // delivering objects in rising order.
            if (object->GetRange().GetStart() > range.GetEnd())
                break;
            if (object->GetRange().GetEnd() >= range.GetStart() && CanCarryBoxStyle(object))
                objects.push_back(object);
        }
    const bool withUndo = m_control && (flags & wxRICHTEXT_SETSTYLE_WITH_UNDO);
    // No batch is opened for an empty selection, which would leave the user an undo step without
    // effect. The closing call below repeats this condition, and the two must stay the same.
    if (withUndo && !objects.empty())
        m_buffer->BeginBatchUndo(_("Change Box Style"));
    for (wxRichTextObject* object : objects) {
        if (!withUndo) {
            SetObjectBox(object, boxDef ? &box : nullptr);
            continue;
        }
        // The original stays untouched so that undo can bring it back. The clone gets the new box
        // and the action takes both.
        wxRichTextObject* clone = object->Clone();
        SetObjectBox(clone, boxDef ? &box : nullptr);
        auto* action = new wxRichTextAction(nullptr, _("Change Box Style"), wxRICHTEXT_CHANGE_OBJECT,
                                            m_buffer, object->GetParentContainer(), m_control);
        action->SetOldAndNewObjects(object, clone);
        action->SetRange(object->GetRange());
        // The start of the object serves as the caret position, so undo and redo bring the user
        // back to the changed object.
        action->SetPosition(object->GetRange().GetStart());
        m_buffer->SubmitAction(action);
    }
    if (withUndo && !objects.empty())
        m_buffer->EndBatchUndo();
    if (!withUndo)
        container->Invalidate(wxRICHTEXT_ALL);
    return true;
}

bool wxAutomaticStylesHelper::ApplyBoxStyle(wxRichTextBoxStyleDefinition* boxDef)
{
    // Without a control there is no selection and nothing happens. ToInternal turns the public
    // range, whose end lies one past the last position, into the inclusive form SetBoxStyle
    // compares with: 5 to 9 becomes 5 to 8.
    if (m_control)
        SetBoxStyle(m_control->GetSelectionRange().ToInternal(), boxDef, wxRICHTEXT_SETSTYLE_WITH_UNDO);
    return true;
}

// Replaces direct formatting on paragraphs and runs by references to automatic styles with the
// same attributes. The two flags are only ever raised here, so the caller must set them to false
// first.
bool wxAutomaticStylesHelper::DoConvertToAutomaticStyles(wxRichTextStyleSheet* sheet,
                                                         wxRichTextParagraphLayoutBox* container,
                                                         bool& changed, bool& created)
{
    if (!m_buffer || !sheet || !container)
        return false;
    for (auto node = container->GetChildren().GetFirst(); node; node = node->GetNext()) {
        wxRichTextObject* child = node->GetData();
        if (IsTopLevelContainer(child)) {
            // The nested container reports through the same flags, so the return value can be
            // ignored.
            DoConvertToAutomaticStyles(sheet, static_cast<wxRichTextParagraphLayoutBox*>(child), changed,
                                       created);
            continue;
        }
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        if (!paragraph)
            continue;
        wxRichTextAttr& attr = paragraph->GetAttributes();
        // Content that already names a style is left alone, even if it carries direct formatting
        // as well.
        if (HasAnyAttribute(attr) && attr.GetParagraphStyleName().empty()) {
            bool made = false;
            if (wxRichTextParagraphStyleDefinition* style =
                    FindOrCreateParagraphStyle(sheet, attr, wxRichTextStyleApplyInfo(), wxString(), made)) {
                // The attributes are taken back from the style, its bases included, so that
                // paragraph and style agree. The name is set afterwards because the assignment
                // overwrites the whole object.
                attr = style->GetStyleMergedWithBase(sheet);
                attr.SetParagraphStyleName(style->GetName());
                changed = true;
                // The local flag starts afresh for each paragraph, and combining it here keeps an
                // earlier true from being lost.
                created |= made;
            }
        }
        for (auto runNode = paragraph->GetChildren().GetFirst(); runNode; runNode = runNode->GetNext()) {
            wxRichTextObject* run = runNode->GetData();
            if (IsTopLevelContainer(run)) {
                DoConvertToAutomaticStyles(sheet, static_cast<wxRichTextParagraphLayoutBox*>(run), changed,
                                           created);
                continue;
            }
            wxRichTextAttr& runAttr = run->GetAttributes();
            // The link address is content and not formatting. Leaving it out lets links that look
            // alike share one style, and a run that has only an address gets no style at all.
            wxRichTextAttr withoutURL = runAttr;
            const wxString url = runAttr.HasURL() ? runAttr.GetURL() : wxString();
            RemoveFlags(withoutURL, wxTEXT_ATTR_URL);
            if (!HasAnyAttribute(withoutURL) || !runAttr.GetCharacterStyleName().empty())
                continue;
            bool made = false;
            if (wxRichTextCharacterStyleDefinition* style = FindOrCreateCharacterStyle(
                    sheet, withoutURL, wxRichTextStyleApplyInfo(), wxString(), made)) {
                runAttr = style->GetStyleMergedWithBase(sheet);
                runAttr.SetCharacterStyleName(style->GetName());
                // The assignment above wiped the address, so it is put back or the link would stop
                // working.
                if (!url.empty())
                    runAttr.SetURL(url);
                changed = true;
                created |= made;
            }
        }
    }
    return true;
}

bool wxAutomaticStylesHelper::ConvertToAutomaticStyles()
{
    wxRichTextStyleSheet* sheet = GetStyleSheet();
    if (!m_buffer || !sheet)
        return false;
    bool changed = false;
    bool created = false;
    DoConvertToAutomaticStyles(sheet, m_buffer, changed, created);
    // Existing styles may have covered everything. The sheet has then not changed, even though the
    // content has, and nobody needs to be told.
    if (changed && created)
        NotifyStyleSheetChanged(m_buffer, m_control, sheet);
    return true;
}

// Brings the container's defaults, its paragraphs and their runs in line with the definitions of
// the same names. The count rises for each match and is shared with nested containers, so the
// result tells whether anything has matched so far, not just in this container.
bool wxAutomaticStylesHelper::DoApplyStyleSheet(wxRichTextStyleSheet* sheet,
                                                wxRichTextParagraphLayoutBox* container,
                                                wxRichTextFastStyleSheet& fastSheet, int& count)
{
    if (!sheet || !container)
        return count > 0;
    // The defaults are changed in a copy and written back only if something was applied.
    wxRichTextAttr basic = container->GetBasicStyle();
    bool basicChanged = false;
    if (basic.HasParagraphStyleName())
        if (wxRichTextParagraphStyleDefinition* def =
                fastSheet.FindParagraphStyle(basic.GetParagraphStyleName())) {
            // Applied over the existing defaults, unlike paragraphs and runs below, whose
            // attributes are replaced. Character style and sheet defaults follow in turn, so later
            // steps see what earlier ones set.
            basic.Apply(fastSheet.GetStyleAttributes(def));
            basicChanged = true;
            ++count;
        }
    if (basic.HasCharacterStyleName())
        if (wxRichTextCharacterStyleDefinition* def =
                fastSheet.FindCharacterStyle(basic.GetCharacterStyleName())) {
            basic.Apply(fastSheet.GetStyleAttributes(def));
            basicChanged = true;
            ++count;
        }
    // Defaults from the sheet can change the container without raising the count.
    basicChanged |= ApplySheetDefaultAttributes(sheet, basic);
    if (basicChanged)
        container->SetBasicStyle(basic);

    for (auto node = container->GetChildren().GetFirst(); node; node = node->GetNext()) {
        wxRichTextObject* child = node->GetData();
        if (IsTopLevelContainer(child)) {
            DoApplyStyleSheet(sheet, static_cast<wxRichTextParagraphLayoutBox*>(child), fastSheet, count);
            continue;
        }
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        if (!paragraph)
            continue;
        wxRichTextAttr& attr = paragraph->GetAttributes();
        wxRichTextListStyleDefinition* listDef =
            attr.GetListStyleName().empty() ? nullptr : fastSheet.FindListStyle(attr.GetListStyleName());
        wxRichTextParagraphStyleDefinition* style =
            attr.GetParagraphStyleName().empty() ? nullptr
                                                 : fastSheet.FindParagraphStyle(attr.GetParagraphStyleName());
        // All of this is the paragraph's own state and not part of a style. It is read before the
        // attributes are replaced and put back selectively afterwards.
        const bool hasOutline = attr.HasOutlineLevel() && attr.GetOutlineLevel() >= 0;
        const bool hasNumber = attr.HasBulletNumber();
        const int number = attr.GetBulletNumber();
        const bool hasBulletStyle = attr.HasBulletStyle();
        const int bulletStyle = attr.GetBulletStyle();
        const wxString bulletText = attr.HasBulletText() ? attr.GetBulletText() : wxString();
        const bool continuation = hasBulletStyle && (bulletStyle & wxTEXT_ATTR_BULLET_STYLE_CONTINUATION);
        // A stored outline level comes first and the indent is the fallback. The limit of 9
        // matches the ten levels used for lists, so a stored 12 is treated as 9.
        int level = hasOutline ? attr.GetOutlineLevel() : -1;
        if (!hasOutline && listDef)
            level = listDef->FindLevelForIndent(attr.GetLeftIndent());
        level = wxMin(level, 9);

        wxRichTextAttr result;
        bool replaced = false;
        // Paragraph style first, then the list, then its level, so the more specific source wins.
        // If no level can be found, the paragraph is left exactly as it was.
        if (style && listDef) {
            if (level >= 0) {
                result = fastSheet.GetStyleAttributes(style);
                result.SetParagraphStyleName(style->GetName());
                result.Apply(fastSheet.GetStyleAttributes(listDef));
                if (const wxRichTextAttr* levelAttributes = listDef->GetLevelAttributes(level)) {
                    result.Apply(*levelAttributes);
                    // Indent and sub-indent are set together from the level, so that none of the
                    // paragraph style's indent is left over.
                    result.SetLeftIndent(levelAttributes->GetLeftIndent(),
                                         levelAttributes->GetLeftSubIndent());
                }
                result.SetListStyleName(listDef->GetName());
                replaced = true;
            }
        } else if (style) {
            result = fastSheet.GetStyleAttributes(style);
            result.SetParagraphStyleName(style->GetName());
            // Also reached when the paragraph names a style the sheet lacks. That name is kept
            // below, so the reference is not lost.
            replaced = true;
        } else if (listDef && level >= 0) {
            result = fastSheet.GetStyleAttributes(listDef);
            if (const wxRichTextAttr* levelAttributes = listDef->GetLevelAttributes(level))
                result.Apply(*levelAttributes);
            if (!attr.GetParagraphStyleName().empty())
                result.SetParagraphStyleName(attr.GetParagraphStyleName());
            result.SetListStyleName(listDef->GetName());
            replaced = true;
        }
        if (replaced) {
            ++count;
            // Being a continuation is a property of this paragraph, so the bit is added to
            // whatever bullet style the definitions gave.
            if (continuation)
                result.SetBulletStyle((result.HasBulletStyle() ? result.GetBulletStyle() : 0) |
                                      wxTEXT_ATTR_BULLET_STYLE_CONTINUATION);
            if (hasNumber)
                result.SetBulletNumber(number);
            // With no list definition found, the bullet may exist only on the paragraph. It is
            // restored unless the style brings one of its own.
            if (!listDef) {
                if (hasBulletStyle && !result.HasBulletStyle())
                    result.SetBulletStyle(bulletStyle);
                if (!bulletText.empty() && !result.HasBulletText())
                    result.SetBulletText(bulletText);
            }
            // The level goes back only where a list or a bullet text gives it meaning. It is the
            // limited value, not necessarily the stored one.
            if (hasOutline && (listDef || !bulletText.empty()))
                result.SetOutlineLevel(level);
            attr = result;
            // Extra attributes belong to the paragraph style and its parents, so a paragraph
            // matched only by its list keeps those it has.
            if (style)
                WriteObjectAdvancedAttributes(paragraph, fastSheet.GetAdvancedAttributesWithParents(style));
        }

        for (auto runNode = paragraph->GetChildren().GetFirst(); runNode; runNode = runNode->GetNext()) {
            wxRichTextObject* run = runNode->GetData();
            if (IsTopLevelContainer(run)) {
                DoApplyStyleSheet(sheet, static_cast<wxRichTextParagraphLayoutBox*>(run), fastSheet, count);
                continue;
            }
            wxRichTextAttr& runAttr = run->GetAttributes();
            if (!runAttr.GetCharacterStyleName().empty())
                if (wxRichTextCharacterStyleDefinition* def =
                        fastSheet.FindCharacterStyle(runAttr.GetCharacterStyleName())) {
                    // Box part and link address belong to the run itself and are carried over the
                    // replacement. The box part also holds the box style name, which the step
                    // below still has to read.
                    const wxTextBoxAttr box = runAttr.GetTextBoxAttr();
                    const wxString url = runAttr.HasURL() ? runAttr.GetURL() : wxString();
                    wxRichTextAttr newAttr = fastSheet.GetStyleAttributes(def);
                    newAttr.SetCharacterStyleName(def->GetName());
                    newAttr.GetTextBoxAttr() = box;
                    if (!url.empty())
                        newAttr.SetURL(url);
                    runAttr = newAttr;
                    ++count;
                }
            if (CanCarryBoxStyle(run)) {
                // Read through the helper because an image field keeps its attributes elsewhere,
                // and read after the character style so that both styles can apply to one object.
                const wxString boxName = ObjectAttributes(run).GetTextBoxAttr().GetBoxStyleName();
                if (wxRichTextBoxStyleDefinition* def =
                        boxName.empty() ? nullptr : fastSheet.FindBoxStyle(boxName)) {
                    wxRichTextAttr box = fastSheet.GetStyleAttributes(def);
                    box.GetTextBoxAttr().SetBoxStyleName(def->GetName());
                    SetObjectBox(run, &box);
                    ++count;
                }
            }
        }
    }
    return count > 0;
}

bool wxAutomaticStylesHelper::ApplyStyleSheet(wxRichTextStyleSheet* sheet)
{
    if (!m_buffer || !sheet)
        return false;
    // One lookup wrapper serves the entire walk, so each paragraph and run finds its styles
    // through the same object.
    wxRichTextFastStyleSheet fastSheet(sheet);
    int count = 0;
    DoApplyStyleSheet(sheet, m_buffer, fastSheet, count);
    // The attributes were changed in place without an undo action, so the layout of the whole
    // buffer has to be marked as out of date here.
    m_buffer->Invalidate(wxRICHTEXT_ALL);
    return count > 0;
}

namespace {

// The name a clashing automatic style takes in the target: its name up to any "(" and then " (N)".
wxString ClashName(const wxString& name, const std::function<bool(const wxString&)>& taken)
{
    // Dropping an old suffix keeps names from growing into "X (1) (1)". The bare stem is tried
    // first: for "X (2)" with "X" and "X (1)" taken, the loop ends at "X (2)" if that is free.
    wxString stem = name.BeforeFirst('(');
    stem.Trim(true);
    wxString candidate = stem;
    for (int n = 1; taken(candidate); ++n)
        candidate = wxString::Format("%s (%d)", stem, n);
    return candidate;
}

// One automatic reference: answers the name the reference must take (the same when nothing changes).
template <typename Def>
wxString MergeReference(const wxString& name, wxArrayString& oldNames, wxArrayString& newNames, Def* source,
                        Def* target, const std::function<bool(const wxString&)>& taken,
                        const std::function<void(Def*)>& add, bool paragraph)
{
    // A name renamed once is answered from the lists, so later references follow the first one and
    // no further copy is made. Only renames are recorded.
    const int index = oldNames.Index(name);
    if (index != wxNOT_FOUND)
        return newNames[index];
    if (!source)
        return name;
    // The target lacks the name, so a clone moves over unchanged. Later references then find it
    // there and pass the comparison below.
    if (!target) {
        add(static_cast<Def*>(source->Clone()));
        return name;
    }
    // Same name, same base and same attributes mean the same style, so the reference can stay as
    // it is.
    if (target->GetBaseStyle() == source->GetBaseStyle() && target->GetStyle() == source->GetStyle())
        return name;
    const wxString newName = ClashName(name, taken);
    auto* made = new Def(newName);
    // The definition's attributes hold the style name too, so it must be changed there as well as
    // in the definition. The flag says which of the two name fields applies.
    wxRichTextAttr style = source->GetStyle();
    if (paragraph)
        style.SetParagraphStyleName(newName);
    else
        style.SetCharacterStyleName(newName);
    made->SetStyle(style);
    made->SetBaseStyle(source->GetBaseStyle());
    // Only paragraph styles have a next style. The compile-time test keeps this call out of the
    // character version, which would not compile with it.
    if constexpr (std::is_same_v<Def, wxRichTextParagraphStyleDefinition>)
        made->SetNextStyle(source->GetNextStyle());
    // Added before returning, so the next clash already finds this name taken when it asks the
    // target.
    add(made);
    oldNames.Add(name);
    newNames.Add(newName);
    return newName;
}

} // namespace

// Walks the content and passes each automatic style name to MergeReference, then writes back any
// new name. Old and new names are parallel arrays, where equal positions belong together, kept
// apart for paragraph and character styles because the same name may exist in both.
bool wxAutomaticStylesHelper::DoMergeAutomaticStyles(
    wxRichTextParagraphLayoutBox* container, wxArrayString& paragraphOldNames,
    wxArrayString& paragraphNewNames, wxArrayString& characterOldNames, wxArrayString& characterNewNames,
    wxRichTextFastStyleSheet& sourceSheet, wxRichTextFastStyleSheet& targetSheet)
{
    // A missing container means there is nothing to merge and counts as success.
    if (!container)
        return true;
    // The helpers capture the target sheet by reference, which is fine because they are used only
    // during this call. They ask and fill the same sheet, so a style just added is seen by the
    // next check.
    const std::function<bool(const wxString&)> paragraphTaken = [&](const wxString& name) {
        return targetSheet.FindParagraphStyle(name) != nullptr;
    };
    const std::function<bool(const wxString&)> characterTaken = [&](const wxString& name) {
        return targetSheet.FindCharacterStyle(name) != nullptr;
    };
    const std::function<void(wxRichTextParagraphStyleDefinition*)> addParagraph =
        [&](wxRichTextParagraphStyleDefinition* def) { targetSheet.AddParagraphStyle(def); };
    const std::function<void(wxRichTextCharacterStyleDefinition*)> addCharacter =
        [&](wxRichTextCharacterStyleDefinition* def) { targetSheet.AddCharacterStyle(def); };

    for (auto node = container->GetChildren().GetFirst(); node; node = node->GetNext()) {
        wxRichTextObject* child = node->GetData();
        if (IsTopLevelContainer(child)) {
            DoMergeAutomaticStyles(static_cast<wxRichTextParagraphLayoutBox*>(child), paragraphOldNames,
                                   paragraphNewNames, characterOldNames, characterNewNames, sourceSheet,
                                   targetSheet);
            continue;
        }
        // Wider than the paragraph test used in the other walks: any composite child is accepted,
        // since only its attributes and children are needed.
        auto* composite = wxDynamicCast(child, wxRichTextCompositeObject);
        if (!composite)
            continue;
        wxRichTextAttr& attr = composite->GetAttributes();
        const wxString name = attr.GetParagraphStyleName();
        // Styles the user named are not touched, whether or not the target knows them.
        if (IsAutomaticStyleName(name)) {
            const wxString newName = MergeReference(
                name, paragraphOldNames, paragraphNewNames, sourceSheet.FindParagraphStyle(name),
                targetSheet.FindParagraphStyle(name), paragraphTaken, addParagraph, true);
            // Written only on a real change, which avoids setting the name flag again for nothing.
            if (newName != name)
                attr.SetParagraphStyleName(newName);
        }
        for (auto runNode = composite->GetChildren().GetFirst(); runNode; runNode = runNode->GetNext()) {
            wxRichTextObject* run = runNode->GetData();
            if (IsTopLevelContainer(run)) {
                DoMergeAutomaticStyles(static_cast<wxRichTextParagraphLayoutBox*>(run), paragraphOldNames,
                                       paragraphNewNames, characterOldNames, characterNewNames, sourceSheet,
                                       targetSheet);
                continue;
            }
            wxRichTextAttr& runAttr = run->GetAttributes();
            const wxString runName = runAttr.GetCharacterStyleName();
            if (!IsAutomaticStyleName(runName))
                continue;
            const wxString newName = MergeReference(
                runName, characterOldNames, characterNewNames, sourceSheet.FindCharacterStyle(runName),
                targetSheet.FindCharacterStyle(runName), characterTaken, addCharacter, false);
            if (newName != runName)
                runAttr.SetCharacterStyleName(newName);
        }
    }
    return true;
}

// Copies the automatic styles the content uses into the target and adjusts the names in this
// buffer. New names are chosen against the target, so afterwards the content has to be read
// together with that sheet; switching the buffer to it is left to the caller.
bool wxAutomaticStylesHelper::MergeAutomaticStyles(wxRichTextStyleSheet* targetSheet)
{
    wxRichTextStyleSheet* sheet = GetStyleSheet();
    if (!m_buffer || !sheet || !targetSheet)
        return false;
    wxRichTextFastStyleSheet source(sheet);
    wxRichTextFastStyleSheet target(targetSheet);
    // The lists start empty on each call, so renames made in an earlier merge are not remembered.
    wxArrayString paragraphOld, paragraphNew, characterOld, characterNew;
    DoMergeAutomaticStyles(m_buffer, paragraphOld, paragraphNew, characterOld, characterNew, source, target);
    return true;
}
