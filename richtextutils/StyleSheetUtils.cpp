/*
 * Repairs, compares and announces changes to the styles of a rich text sheet. The font and spacing
 * repairs edit the definitions in place and look through base styles, so that a derived style is
 * given a value of its own just where its chain does not supply one or its writer needs it spelled
 * out. The comparison works by position, and the notification goes out through the control's
 * buffer. Nothing is kept between calls, and a null sheet or control is accepted throughout.
 */
#include "richtextutils/StyleSheetUtils.h"

#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"

#include <wx/richtext/richtextctrl.h>

#include <map>
#include <set>
#include <vector>

// Works in two passes over the same list. The second merges each derived style with its bases, so
// it has to run after the roots are complete; otherwise a derived style would get an explicit font
// that it could have inherited.
bool EnsureParagraphStyleFonts(wxRichTextStyleSheet* sheet, const wxString& faceName, int pointSize)
{
    if (!sheet)
        return true;
    wxString face = faceName;
    if (face.empty())
        face = GetMostCommonFontFace(sheet);
    if (face.empty())
        face = "Times New Roman";
    const int size = pointSize >= 1 ? pointSize : 12;

    const size_t count = sheet->GetParagraphStyleCount();
    for (size_t i = 0; i < count; ++i) {
        wxRichTextParagraphStyleDefinition* def = sheet->GetParagraphStyle(i);
        if (!def->GetBaseStyle().empty())
            continue;
        wxRichTextAttr& attr = def->GetStyle();
        if (!attr.HasFontFaceName())
            attr.SetFontFaceName(face);
        // A pixel size counts as a size too, so a style measured in pixels is not given a point
        // size on top.
        if (!attr.HasFontPointSize() && !attr.HasFontPixelSize())
            attr.SetFontPointSize(size);
    }
    for (size_t i = 0; i < count; ++i) {
        wxRichTextParagraphStyleDefinition* def = sheet->GetParagraphStyle(i);
        if (def->GetBaseStyle().empty())
            continue;
        // The merged copy serves for the test alone; the missing value is written to the style's
        // own attributes. A style whose base is not in the sheet gets its font this way as well.
        const wxRichTextAttr merged = def->GetStyleMergedWithBase(sheet);
        if (!merged.HasFontFaceName())
            def->GetStyle().SetFontFaceName(face);
        if (!merged.HasFontPointSize() && !merged.HasFontPixelSize())
            def->GetStyle().SetFontPointSize(size);
    }
    return true;
}

// Counts the faces that paragraph styles set themselves; a face that is merely inherited adds
// nothing to the count.
wxString GetMostCommonFontFace(const wxRichTextStyleSheet* sheet)
{
    if (!sheet)
        return wxString();
    std::map<wxString, int> counts;
    // The map sorts by name, so this list remembers the order of first appearance, which decides
    // ties.
    std::vector<wxString> order;
    for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i) {
        const wxRichTextAttr& attr = sheet->GetParagraphStyle(i)->GetStyle();
        if (!attr.HasFontFaceName())
            continue;
        // The old count is zero just at the first sighting, so a face enters the list once.
        if (counts[attr.GetFontFaceName()]++ == 0)
            order.push_back(attr.GetFontFaceName());
    }
    wxString best;
    int bestCount = 0;
    // The strict comparison keeps the earlier face on a tie: Arial, Times, Times, Arial gives two
    // each, and Arial stays.
    for (const wxString& face : order)
        if (counts[face] > bestCount) {
            best = face;
            bestCount = counts[face];
        }
    if (bestCount > 0)
        return best;
    const wxRichTextStyleDefinition* normal = FindStyleDefinition(2, sheet, "Normal");
    if (normal && normal->GetStyle().HasFontFaceName())
        return normal->GetStyle().GetFontFaceName();
    return wxString();
}

void CompleteParagraphSpacing(wxRichTextStyleSheet* sheet)
{
    if (!sheet)
        return;
    for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i) {
        wxRichTextParagraphStyleDefinition* def = sheet->GetParagraphStyle(i);
        wxRichTextAttr& attr = def->GetStyle();
        const bool before = attr.HasParagraphSpacingBefore();
        // Equal flags mean that both spacings are set or both are missing, and neither case needs
        // completing. A style without a base has nowhere to take a value from.
        if (def->GetBaseStyle().empty() || before == attr.HasParagraphSpacingAfter())
            continue;
        // The set of visited names ends the walk when bases form a circle: for A based on B based
        // on A, inserting A a second time fails and the loop stops.
        std::set<wxString> seen{def->GetName()};
        for (wxString name = def->GetBaseStyle(); !name.empty() && seen.insert(name).second;) {
            const wxRichTextStyleDefinition* base = FindStyleDefinition(2, sheet, name);
            if (!base)
                break;
            const wxRichTextAttr& baseAttr = base->GetStyle();
            // If the style sets just the spacing after, its base sets neither and the base above
            // that has 100 before, the walk passes the first base, copies 100 and stops.
            if (!before && baseAttr.HasParagraphSpacingBefore()) {
                attr.SetParagraphSpacingBefore(baseAttr.GetParagraphSpacingBefore());
                break;
            }
            if (before && baseAttr.HasParagraphSpacingAfter()) {
                attr.SetParagraphSpacingAfter(baseAttr.GetParagraphSpacingAfter());
                break;
            }
            name = base->GetBaseStyle();
        }
    }
}

namespace {

// Compares what all kinds of style have in common; fields that belong to one kind are left to the
// extra test passed to KindEqual.
bool DefinitionsEqual(const wxRichTextStyleDefinition* def, const wxRichTextStyleDefinition* other)
{
    return def->GetName() == other->GetName() && def->GetBaseStyle() == other->GetBaseStyle() &&
           def->GetStyle() == other->GetStyle() && def->GetProperties() == other->GetProperties() &&
           def->GetDescription() == other->GetDescription();
}

// Walks one kind of style through a member function pointer. The count is applied to both sheets,
// so the caller must have made sure that both hold that many.
template <typename Get, typename Extra>
bool KindEqual(const wxRichTextStyleSheet* sheet, const wxRichTextStyleSheet* other, size_t count, Get get,
               Extra extra)
{
    for (size_t i = 0; i < count; ++i) {
        const auto* def = (sheet->*get)(i);
        const auto* otherDef = (other->*get)(i);
        if (!DefinitionsEqual(def, otherDef) || !extra(def, otherDef))
            return false;
    }
    return true;
}

} // namespace

bool StyleSheetsEqual(const wxRichTextStyleSheet* sheet, const wxRichTextStyleSheet* other)
{
    // Two null sheets are equal; a null and a real one are not.
    if (!sheet || !other)
        return sheet == other;
    if (sheet->GetName() != other->GetName() || sheet->GetDescription() != other->GetDescription())
        return false;
    if (!(sheet->GetProperties() == other->GetProperties()))
        return false;
    // These checks must precede the pairwise comparison, which uses one sheet's count to index the
    // other.
    if (sheet->GetParagraphStyleCount() != other->GetParagraphStyleCount() ||
        sheet->GetCharacterStyleCount() != other->GetCharacterStyleCount() ||
        sheet->GetListStyleCount() != other->GetListStyleCount() ||
        sheet->GetBoxStyleCount() != other->GetBoxStyleCount())
        return false;
    const auto none = [](const wxRichTextStyleDefinition*, const wxRichTextStyleDefinition*) { return true; };
    return KindEqual(sheet, other, sheet->GetParagraphStyleCount(), &wxRichTextStyleSheet::GetParagraphStyle,
                     [](const wxRichTextParagraphStyleDefinition* def,
                        const wxRichTextParagraphStyleDefinition* otherDef) {
                         return def->GetNextStyle() == otherDef->GetNextStyle();
                     }) &&
           KindEqual(sheet, other, sheet->GetCharacterStyleCount(), &wxRichTextStyleSheet::GetCharacterStyle,
                     none) &&
           KindEqual(sheet, other, sheet->GetListStyleCount(), &wxRichTextStyleSheet::GetListStyle,
                     ListStyleLevelsEqual) &&
           KindEqual(sheet, other, sheet->GetBoxStyleCount(), &wxRichTextStyleSheet::GetBoxStyle, none);
}

void SendStyleSheetChangedEvent(wxRichTextCtrl* control)
{
    if (!control)
        return;
    wxRichTextEvent event(wxEVT_RICHTEXT_STYLESHEET_CHANGED, control->GetId());
    event.SetEventObject(control);
    // Old and new are the same sheet, the one the control holds now, so a handler cannot learn
    // what changed by comparing the two.
    event.SetOldStyleSheet(control->GetStyleSheet());
    event.SetNewStyleSheet(control->GetStyleSheet());
    control->GetBuffer().SendEvent(event, true);
}
