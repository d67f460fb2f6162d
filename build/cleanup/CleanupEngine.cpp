// The formatting clean-up engine: the passes run in a fixed order over one container, each only
// when its operation is switched on in the clean-up option table, then the engine runs again on
// every nested container (tables' cells, boxes, the content of notes).

#include "build/cleanup/CleanupOptions.h"
#include "build/cleanup/CleanupPasses.h"
#include "build/cleanup/FormattingCleanup.h"
#include "foundation/wxStringMatch.h"
#include "project/qbProject.h"
#include "richtextutils/BufferWalkers.h"
#include "richtextutils/ImageObjectPasses.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/intl.h>
#include <wx/richtext/richtextbuffer.h>

#include <vector>

namespace {

// The paragraph text pass stops here even when every repetition still changes something.
const int MaxTextRepetitions = 100;

// Bit values, so that several groups fit in one int mask: face and text colour together are 1 + 4
// = 5. The helpers that take a single group expect exactly one of these bits.
enum AttributeGroup
{
    GroupFace = 1,
    GroupSize = 2,
    GroupTextColour = 4,
    GroupBackground = 8
};

// Ties a group's bit to the clean-up operation that switches its removal on and under which its
// two sub-options are looked up.
struct AdHocGroup
{
    int group;
    const char* operation;
};

// The removal code loops over this table. A new group also needs its own case in Defines and
// SameValue and a flag in RemovalOf; without the case Defines answers false and the group is
// passed over.
const AdHocGroup AdHocGroups[] = {
    {GroupFace, qbCleanup::RemoveFontNames},
    {GroupSize, qbCleanup::RemoveTextSize},
    {GroupTextColour, qbCleanup::RemoveTextColour},
    {GroupBackground, qbCleanup::RemoveBackgroundColour},
};

// Takes one group bit, not a mask: a combined value such as 5 falls to the default and counts as
// not defined. For the colours the flag alone is not enough, the colour must be valid too.
bool Defines(const wxRichTextAttr& attributes, int group)
{
    switch (group) {
    case GroupFace:
        return attributes.HasFontFaceName();
    case GroupSize:
        return attributes.HasFontSize();
    case GroupTextColour:
        return attributes.HasTextColour() && attributes.GetTextColour().IsOk();
    case GroupBackground:
        return attributes.HasBackgroundColour() && attributes.GetBackgroundColour().IsOk();
    default:
        return false;
    }
}

// Tests only that the second set of attributes gives the group; the caller has already checked the
// first with Defines. When the reference says nothing about the group there is no match, even if
// the values happen to be equal.
bool SameValue(const wxRichTextAttr& style, const wxRichTextAttr& other, int group)
{
    if (!Defines(other, group))
        return false;
    switch (group) {
    case GroupFace:
        return style.GetFontFaceName() == other.GetFontFaceName();
    // The unit counts as well as the number: 12 points and 12 pixels are different sizes.
    case GroupSize:
        return style.GetFontSize() == other.GetFontSize() &&
               style.HasFontPixelSize() == other.HasFontPixelSize();
    case GroupTextColour:
        return style.GetTextColour() == other.GetTextColour();
    case GroupBackground:
        return style.GetBackgroundColour() == other.GetBackgroundColour();
    default:
        return false;
    }
}

// Whether removing the group keeps the text looking as it does: the value is the one the
// paragraph's style gives, or the colour the text would have anyway.
bool AppearanceKept(const wxRichTextAttr& style, const wxRichTextAttr& reference, int group)
{
    if (SameValue(style, reference, group))
        return true;
    if (group == GroupTextColour)
        return style.GetTextColour() == *wxBLACK;
    if (group == GroupBackground)
        return style.GetBackgroundColour() == *wxWHITE;
    return false;
}

// Attributes whose flags name the groups, for a removal.
wxRichTextAttr RemovalOf(int groups)
{
    // Only the flags carry meaning here, the values stay at their defaults. A mask of 5 gives the
    // face and text colour flags. In wxWidgets the font size flag covers both point and pixel
    // sizes, so either kind is named.
    wxRichTextAttr attributes;
    long flags = 0;
    if (groups & GroupFace)
        flags |= wxTEXT_ATTR_FONT_FACE;
    if (groups & GroupSize)
        flags |= wxTEXT_ATTR_FONT_SIZE;
    if (groups & GroupTextColour)
        flags |= wxTEXT_ATTR_TEXT_COLOUR;
    if (groups & GroupBackground)
        flags |= wxTEXT_ATTR_BACKGROUND_COLOUR;
    attributes.SetFlags(flags);
    return attributes;
}

// The URL flag can be set with an empty address, so both are tested; an empty address is not a
// link.
bool HasLink(const wxRichTextObject* object)
{
    return object->GetAttributes().HasURL() && !object->GetAttributes().GetURL().empty();
}

// These objects keep their background in the ad hoc pass, where a text run with the same character
// style would lose it.
bool IsFrameObject(wxRichTextObject* object)
{
    return wxDynamicCast(object, wxRichTextImage) || wxDynamicCast(object, wxRichTextBox) ||
           wxDynamicCast(object, wxRichTextTable) || wxDynamicCast(object, wxRichTextCell);
}

// The container's own paragraphs: boxes and tables met in them are not entered.
std::vector<wxRichTextParagraph*> LevelParagraphs(wxRichTextParagraphLayoutBox* container)
{
    // The result is a list of pointers in document order, taken before the caller changes
    // anything, so callers can insert or remove children of the container while they loop over it.
    std::vector<wxRichTextParagraph*> paragraphs;
    for (auto node = container->GetChildren().GetFirst(); node; node = node->GetNext())
        if (auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph))
            paragraphs.push_back(paragraph);
    return paragraphs;
}

// One pending call of ApplyStyleToRange, noted during the walk and carried out after it.
struct Removal
{
    // Positions as they were when the run was collected. This relies on a change of style leaving
    // text positions alone, so that later entries still fit after earlier ones are applied.
    wxRichTextRange range;
    // A mask of AttributeGroup bits, turned into attribute flags by RemovalOf.
    int groups;
    // The wxRICHTEXT_SETSTYLE flags, which say whether characters or paragraphs are meant and
    // whether automatic styles alone may change.
    int flags;
};

// Cleans one container. The passes share the container and add up their changes; nested containers
// get an engine of their own through CleanUpContainer, with the same project, sheets and report.
class CleanupEngine
{
public:
    // Nothing is copied or owned: the project, container, sheets and report must outlive the
    // engine. The container must not be null, which CleanUpContainer checks; the sheet may be, and
    // the methods that read styles test for that.
    CleanupEngine(qbProject& project, wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* sheet,
                  wxRichTextStyleSheet* documentSheet, wxString& report)
        : m_project(project), m_container(container), m_sheet(sheet), m_documentSheet(documentSheet),
          m_report(report)
    {
    }

    // Returns the sum of the passes' changes. The sum is more than a statistic: CleanNestedContent
    // writes the cleaned copy of a special object's content back only when it is above zero, so a
    // pass that changes something has to count it.
    int Run()
    {
        using namespace qbCleanupPasses;
        const qbQuobeProjectData& data = m_project.GetProjectData();
        // Used twice, on either side of the text pass: character styles are substituted before it
        // and paragraph styles after it, since that pass can itself give a paragraph another style
        // or delete it.
        const bool substitute = IsCleanupOperationEnabled(qbCleanup::SubstituteMissingStyles);
        int changes = 0;
        if (AnyAdHocOperation())
            changes += RemoveAdHocFormatting();
        if (substitute)
            changes += SubstituteMissingCharacterStyles(m_container, m_sheet,
                                                        data.m_missingCharacterStyleSubstitutions, m_report);
        // The five operations share one pass, which runs if at least one is on; CleanParagraphText
        // then tests each of them again for itself.
        if (IsCleanupOperationEnabled(qbCleanup::ReplaceTabs) ||
            IsCleanupOperationEnabled(qbCleanup::RemoveEdgeSpaces) ||
            IsCleanupOperationEnabled(qbCleanup::RemoveAllLineBreaks) ||
            IsCleanupOperationEnabled(qbCleanup::RemoveTrailingLineBreaks) ||
            IsCleanupOperationEnabled(qbCleanup::RemoveEmptyParagraphs))
            changes += CleanParagraphTexts();
        if (substitute)
            changes += SubstituteMissingParagraphStyles(m_container, m_sheet,
                                                        data.m_missingParagraphStyleSubstitutions, m_report);
        if (IsCleanupOperationEnabled(qbCleanup::RepairCharacterStyles))
            changes += RepairCharacterStyleNames(m_container, m_sheet, m_documentSheet);
        if (IsCleanupOperationEnabled(qbCleanup::RepairParagraphStyles))
            changes += RepairParagraphStyleNames(m_container, m_sheet, m_documentSheet);
        if (IsCleanupOperationEnabled(qbCleanup::RemoveDirectCharacterFormatting))
            changes += MoveCharacterFormattingOutOfParagraphStyles(m_container, m_sheet);
        if (IsCleanupOperationEnabled(qbCleanup::RemoveAllFormatting))
            changes += RemoveAllFormatting();
        if (IsCleanupOperationEnabled(qbCleanup::RemoveRedundantCharacterFormatting))
            changes += RemoveRedundantCharacterFormatting(m_container, m_sheet);
        // Following goes before preceding, which matters when both are on. With A, an empty
        // paragraph and B, where both A and B match, the empty one goes to A and B finds nothing
        // left in front of it.
        if (IsCleanupOperationEnabled(qbCleanup::ConvertFollowingEmptyParagraphs))
            changes += ConvertEmptyParagraphsToSpacing(true);
        if (IsCleanupOperationEnabled(qbCleanup::ConvertPrecedingEmptyParagraphs))
            changes += ConvertEmptyParagraphsToSpacing(false);
        // Brings the positions up to date whatever the passes above did, before the first words
        // are styled.
        m_container->UpdateRanges();
        if (IsCleanupOperationEnabled(qbCleanup::ApplyCharacterStyle))
            changes += StyleFirstWords(m_container);
        if (IsCleanupOperationEnabled(qbCleanup::ReplaceStraightQuotes))
            for (wxRichTextParagraph* paragraph : DeepParagraphs())
                changes += ConvertStraightQuotes(paragraph);
        // Comments are known by their ActualTag property, not by their class.
        if (IsCleanupOperationEnabled(qbCleanup::RemoveAllComments))
            changes += RemoveObjects([](wxRichTextObject* object) {
                return object->GetProperties().GetPropertyString("ActualTag") == "comment";
            });
        if (IsCleanupOperationEnabled(qbCleanup::CleanUpTables))
            changes += CleanUpTables(m_container);
        if (IsCleanupOperationEnabled(qbCleanup::SplitLargeTables))
            changes += SplitLargeTables(m_container, GetCleanupOptionLong(qbCleanup::SplitLargeTables,
                                                                          "Maximum number of table rows"));
        // The template comes from the project's current style sheet, not from the sheet this
        // engine was given.
        if (IsCleanupOperationEnabled(qbCleanup::ApplyTableTemplate))
            changes += ApplyTableTemplate(m_container, m_project.GetCurrentStyleSheet());
        if (IsCleanupOperationEnabled(qbCleanup::RemoveAllIndexEntries))
            changes += RemoveObjects(
                [](wxRichTextObject* object) { return IsSpecialObject(object, "index-entry"); });
        // Both tests are needed: the object must be a field and also carry the span tag.
        if (IsCleanupOperationEnabled(qbCleanup::RemoveAllSpans))
            changes += RemoveObjects([](wxRichTextObject* object) {
                return wxDynamicCast(object, wxRichTextField) &&
                       object->GetProperties().GetPropertyString("ActualTag") == "span";
            });
        if (IsCleanupOperationEnabled(qbCleanup::ConvertBookmarksToFootnotes))
            changes += ConvertBookmarksToFootnotes(m_container);
        // The ranges are refreshed here whatever number the conversion returns, so the passes
        // below start from current positions.
        if (IsCleanupOperationEnabled(qbCleanup::RemoveOldFormatting)) {
            changes += ConvertLegacySpecialObjects(m_container, wxRichTextSpecialObjectTemplates::GetCurrent());
            m_container->UpdateRanges();
        }
        if (IsCleanupOperationEnabled(qbCleanup::RemoveBoxes))
            changes += RemoveBoxes();
        if (IsCleanupOperationEnabled(qbCleanup::RemoveCustomCitations))
            changes += RemoveCustomCitations();
        // Called without a test because ReplaceStyles looks up its own switches and returns 0 when
        // none is on.
        changes += ReplaceStyles();
        if (IsCleanupOperationEnabled(qbCleanup::CropImages))
            changes += CropImages(m_container);
        if (IsCleanupOperationEnabled(qbCleanup::RemoveDashListFormatting))
            changes += RemoveDashLists();
        if (IsCleanupOperationEnabled(qbCleanup::RemoveParagraphsByStyle))
            changes += RemoveParagraphsByStyle();
        // Comes after the text pass, so line breaks deleted there no longer split anything. The
        // new paragraphs copy the attributes of the one they come from and thus carry the results
        // of the style passes above.
        if (IsCleanupOperationEnabled(qbCleanup::ConvertLineBreaksToParagraphs))
            changes += SplitAtLineBreaks();
        // Last, so that the nested containers are looked up in what the other passes have left:
        // boxes already dissolved and objects already removed are not visited.
        changes += CleanNestedContent();
        return changes;
    }

private:
    static bool AnyAdHocOperation()
    {
        for (const AdHocGroup& group : AdHocGroups)
            if (IsCleanupOperationEnabled(group.operation))
                return true;
        return false;
    }

    // Gives the definition's own attributes, not merged with its base style. Without a sheet, a
    // style name or a matching definition the result is empty, so no group is defined in it and
    // SameValue cannot hold against it.
    wxRichTextAttr OwnParagraphStyle(const wxRichTextParagraph* paragraph) const
    {
        const wxRichTextAttr& attributes = paragraph->GetAttributes();
        if (m_sheet && attributes.HasParagraphStyleName())
            if (wxRichTextParagraphStyleDefinition* style =
                    m_sheet->FindParagraphStyle(attributes.GetParagraphStyleName()))
                return style->GetStyle();
        return wxRichTextAttr();
    }

    // Works in two steps. It first notes which groups to remove from the character styles of runs
    // and from automatic paragraph styles, then hands the notes to the automatic styles helper.
    // What a run has is read from its style's definition, so without a sheet there is nothing to
    // go by.
    int RemoveAdHocFormatting()
    {
        if (!m_sheet)
            return 0;
        int enabled = 0, alsoNamed = 0, onlyWhenKept = 0;
        for (const AdHocGroup& group : AdHocGroups) {
            if (IsCleanupOperationEnabled(group.operation))
                enabled |= group.group;
            // The two sub-options are read even for operations that are switched off. The remove
            // masks below take enabled groups alone, so such extra bits can alter the path taken
            // but not what is removed.
            if (GetCleanupOptionBool(group.operation, qbCleanup::AlsoForNonAutomatic))
                alsoNamed |= group.group;
            if (GetCleanupOptionBool(group.operation, qbCleanup::OnlyWhenAppearanceKept))
                onlyWhenKept |= group.group;
        }

        // Collected first: a removal may re-style runs the walk has not reached yet.
        std::vector<Removal> runs;
        // Both walks below use this one list: the first looks at the runs, the second at the
        // paragraphs themselves.
        const std::vector<wxRichTextParagraph*> paragraphs = LevelParagraphs(m_container);
        for (wxRichTextParagraph* paragraph : paragraphs) {
            const wxRichTextAttr reference = OwnParagraphStyle(paragraph);
            for (auto node = paragraph->GetChildren().GetFirst(); node; node = node->GetNext()) {
                wxRichTextObject* object = node->GetData();
                const wxRichTextAttr& attributes = object->GetAttributes();
                // Runs without a character style name are passed over, whatever attributes they
                // carry directly.
                if (!attributes.HasCharacterStyleName() || attributes.GetCharacterStyleName().empty())
                    continue;
                wxRichTextCharacterStyleDefinition* style =
                    m_sheet->FindCharacterStyle(attributes.GetCharacterStyleName());
                if (!style)
                    continue;
                // The style's own attributes without its base: a group that is set only in the
                // base style does not count as defined here.
                const wxRichTextAttr& own = style->GetStyle();
                const bool automatic = IsAutomaticStyleName(style->GetName());
                int remove = 0;
                for (const AdHocGroup& group : AdHocGroups) {
                    if (!(enabled & group.group) || !Defines(own, group.group))
                        continue;
                    // A link keeps its text and background colour; its font face and size can
                    // still go.
                    if ((group.group == GroupTextColour || group.group == GroupBackground) && HasLink(object))
                        continue;
                    if (group.group == GroupBackground && IsFrameObject(object))
                        continue;
                    // With the sub-option off the group goes in any case. With it on, the group
                    // goes only if AppearanceKept finds that the text looks the same against the
                    // paragraph's style.
                    if (!(onlyWhenKept & group.group) || AppearanceKept(own, reference, group.group))
                        remove |= group.group;
                }
                if (!remove)
                    continue;
                const int base = wxRICHTEXT_SETSTYLE_REMOVE | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY;
                // One entry is enough when a single rule fits all groups to remove. With remove 5
                // and alsoNamed 5 the entry lacks the automatic-only flag and reaches named styles
                // too; with alsoNamed 0 it has the flag and is noted only if the run's style is
                // automatic.
                if (alsoNamed == 0 || (remove & ~alsoNamed) == 0) {
                    if (alsoNamed != 0 || automatic)
                        runs.push_back({object->GetRange(), remove,
                                        base | (alsoNamed == 0 ? wxRICHTEXT_SETSTYLE_AUTOMATIC_ONLY : 0)});
                    continue;
                }
                // Mixed rules need an entry per group. With remove 5 and alsoNamed 1, the face is
                // removed from any style, while the text colour is noted only for an automatic
                // style and with the automatic-only flag.
                for (const AdHocGroup& group : AdHocGroups) {
                    if (!(remove & group.group))
                        continue;
                    const bool named = (alsoNamed & group.group) != 0;
                    if (named || automatic)
                        runs.push_back({object->GetRange(), group.group,
                                        base | (named ? 0 : wxRICHTEXT_SETSTYLE_AUTOMATIC_ONLY)});
                }
            }
        }

        std::vector<Removal> paragraphRemovals;
        for (wxRichTextParagraph* paragraph : paragraphs) {
            const wxRichTextAttr& attributes = paragraph->GetAttributes();
            // For paragraphs the sub-option for named styles is not consulted: a paragraph whose
            // style is not automatic is left out altogether.
            if (!attributes.HasParagraphStyleName() ||
                !IsAutomaticStyleName(attributes.GetParagraphStyleName()))
                continue;
            wxRichTextParagraphStyleDefinition* style =
                m_sheet->FindParagraphStyle(attributes.GetParagraphStyleName());
            if (!style)
                continue;
            const wxRichTextAttr& own = style->GetStyle();
            // Here the comparison is with the style the automatic one is built on, as that is what
            // shows through once the group is gone. If the base is not found the attributes stay
            // empty.
            wxRichTextAttr base;
            if (wxRichTextParagraphStyleDefinition* baseStyle =
                    m_sheet->FindParagraphStyle(style->GetBaseStyle()))
                base = baseStyle->GetStyle();
            bool candidate = false;
            int remove = 0;
            for (const AdHocGroup& group : AdHocGroups) {
                if (!(enabled & group.group) || !Defines(own, group.group))
                    continue;
                candidate = true;
                if (!(onlyWhenKept & group.group) || AppearanceKept(own, base, group.group))
                    remove |= group.group;
            }
            if (candidate)
                paragraphRemovals.push_back({paragraph->GetRange(), remove,
                                             wxRICHTEXT_SETSTYLE_REMOVE |
                                                 wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY |
                                                 wxRICHTEXT_SETSTYLE_AUTOMATIC_ONLY});
        }

        int changes = 0;
        // The helper works on the whole container, with the run removals carried out first and the
        // paragraph ones after them.
        wxAutomaticStylesHelper helper(m_container);
        for (const Removal& removal : runs) {
            helper.ApplyStyleToRange(removal.range, RemovalOf(removal.groups), removal.flags);
            ++changes;
        }
        for (const Removal& removal : paragraphRemovals) {
            if (removal.groups)
                helper.ApplyStyleToRange(removal.range, RemovalOf(removal.groups), removal.flags);
            ++changes;
        }
        return changes;
    }

    // Characters deleted from every plain-text run of the paragraph; whether any run changed.
    static bool DeleteFromRuns(wxRichTextParagraph* paragraph, const wxString& characters,
                               int* perRun = nullptr)
    {
        // The text is rebuilt without the characters and written back only to runs that lost
        // something. Objects other than plain text are left alone. A run may end up empty but
        // stays in the paragraph, which is why the edge search skips empty runs.
        bool changed = false;
        for (auto node = paragraph->GetChildren().GetFirst(); node; node = node->GetNext()) {
            auto* text = wxDynamicCast(node->GetData(), wxRichTextPlainText);
            if (!text)
                continue;
            wxString kept;
            int deleted = 0;
            for (wxUniChar c : text->GetText()) {
                if (characters.Find(c) != wxNOT_FOUND)
                    ++deleted;
                else
                    kept += c;
            }
            if (deleted) {
                text->SetText(kept);
                changed = true;
                // Adds to the caller's number rather than setting it, so it has to start at zero.
                // With the text "a" break "b" break it grows by 2.
                if (perRun)
                    *perRun += deleted;
            }
        }
        return changed;
    }

    // Only a text run can be empty; an image or a field counts as content and so can be the edge
    // of a paragraph.
    static bool IsEmptyObject(wxRichTextObject* object)
    {
        if (auto* text = wxDynamicCast(object, wxRichTextPlainText))
            return text->GetText().empty();
        return false;
    }

    // Applies the enabled text operations to one paragraph, in a fixed order. The ranges are
    // updated after each change because the test for an empty paragraph at the end reads them. An
    // empty paragraph is only reported through removed; the caller deletes it, as its walk stands
    // on it.
    int CleanParagraphText(wxRichTextParagraph* paragraph, bool& removed)
    {
        int changes = 0;
        // Non-breaking space, space and tab: the characters trimmed at the edges.
        const wxString spaces = wxString(wxUniChar(0xA0)) + " \t";
        // Tabs are deleted without a substitute. The style option applies just to paragraphs that
        // lost a tab, and only if the sheet knows the style, so an unknown name leaves the
        // paragraph's style as it was.
        if (IsCleanupOperationEnabled(qbCleanup::ReplaceTabs) && DeleteFromRuns(paragraph, "\t")) {
            ++changes;
            m_container->UpdateRanges();
            const wxString style = GetCleanupOptionString(qbCleanup::ReplaceTabs, qbCleanup::ParagraphStyle);
            if (!style.empty() && m_sheet && m_sheet->FindParagraphStyle(style))
                paragraph->GetAttributes().SetParagraphStyleName(style);
        }
        if (IsCleanupOperationEnabled(qbCleanup::RemoveEdgeSpaces)) {
            // The outermost children that have content. If one is not a text run, that edge is not
            // trimmed. One run per edge is handled in a call: if the first run is all blanks it
            // becomes empty, and the next repetition reaches the run behind it.
            wxRichTextObject* first = nullptr;
            wxRichTextObject* last = nullptr;
            for (auto node = paragraph->GetChildren().GetFirst(); node; node = node->GetNext())
                if (!IsEmptyObject(node->GetData())) {
                    if (!first)
                        first = node->GetData();
                    last = node->GetData();
                }
            if (auto* text = wxDynamicCast(first, wxRichTextPlainText)) {
                const wxString before = text->GetText();
                size_t start = 0;
                // Counts the leading blanks: for a space, a tab and "ab" start ends at 2 and "ab"
                // is kept. The length test stops the loop in a run made of nothing but blanks.
                while (start < before.length() && spaces.Find(before[start]) != wxNOT_FOUND)
                    ++start;
                if (start) {
                    text->SetText(before.Mid(start));
                    ++changes;
                    m_container->UpdateRanges();
                }
            }
            if (DeleteFromRuns(paragraph, "\t")) {
                ++changes;
                m_container->UpdateRanges();
            }
            if (auto* text = wxDynamicCast(last, wxRichTextPlainText)) {
                // Read afresh, because in a paragraph with a single run first and last are the
                // same object and its text may have been shortened above.
                const wxString before = text->GetText();
                size_t end = before.length();
                // For "ab" and two spaces end goes from 4 to 2. Testing end > 0 first keeps end -
                // 1 from wrapping round when the whole run is blank.
                while (end > 0 && spaces.Find(before[end - 1]) != wxNOT_FOUND)
                    --end;
                if (end < before.length()) {
                    text->SetText(before.Left(end));
                    ++changes;
                    m_container->UpdateRanges();
                }
            }
        }
        // Counts each deleted break, where the other steps count one per edit. When this is on the
        // trailing-break option is not looked at, as there would be nothing left for it.
        if (IsCleanupOperationEnabled(qbCleanup::RemoveAllLineBreaks)) {
            int deleted = 0;
            if (DeleteFromRuns(paragraph, wxString(wxRichTextLineBreakChar), &deleted)) {
                changes += deleted;
                m_container->UpdateRanges();
            }
        } else if (IsCleanupOperationEnabled(qbCleanup::RemoveTrailingLineBreaks)) {
            wxRichTextCompositeObject* parent =
                wxDynamicCast(paragraph->GetParent(), wxRichTextCompositeObject);
            auto* lastChild = paragraph->GetChildren().GetLast();
            auto* text = lastChild ? wxDynamicCast(lastChild->GetData(), wxRichTextPlainText) : nullptr;
            // Applies to the last paragraph of its parent only, and only if its last child is text
            // that ends in a break. One break goes per call; a text ending in two needs a second
            // repetition.
            if (parent && parent->GetChildren().GetLast() &&
                parent->GetChildren().GetLast()->GetData() == paragraph && text && !text->GetText().empty() &&
                text->GetText().Last() == wxRichTextLineBreakChar) {
                text->SetText(text->GetText().Left(text->GetText().length() - 1));
                ++changes;
                m_container->UpdateRanges();
            }
        }
        if (IsCleanupOperationEnabled(qbCleanup::RemoveEmptyParagraphs)) {
            auto* parent = wxDynamicCast(paragraph->GetParent(), wxRichTextCompositeObject);
            // A paragraph's range includes one position for its end, so a length of 1 means no
            // content. The parent must have another child, which keeps this step from emptying a
            // container or cell completely.
            if (paragraph->GetRange().GetLength() <= 1 && parent && parent->GetChildCount() > 1) {
                removed = true;
                ++changes;
            }
        }
        return changes;
    }

    // Repeats the pass over all paragraphs until one full round changes nothing, since one edit
    // can make room for another: a paragraph of two blank runs needs several rounds before it
    // counts as empty. The returned number covers all rounds.
    int CleanParagraphTexts()
    {
        int changes = 0;
        for (int repetition = 0; repetition < MaxTextRepetitions; ++repetition) {
            // Defragmenting joins neighbouring runs that can be one, so the edge and
            // trailing-break tests see whole texts. It needs a drawing context made from the
            // buffer and is skipped for a container that has none.
            if (wxRichTextBuffer* buffer = m_container->GetBuffer()) {
                wxRichTextDrawingContext context(buffer);
                m_container->Defragment(context);
            }
            m_container->UpdateRanges();
            int changed = 0;
            wxRichTextObjectIterator walk;
            // Descends into nested content, so paragraphs inside objects of this container are
            // handled in this walk too.
            walk.Init(m_container, wxRichTextObjectIterator::Descend);
            for (walk.FirstParagraph(); walk.IsParagraph(); walk.NextParagraph()) {
                bool removed = false;
                changed += CleanParagraphText(walk.GetParagraph(), removed);
                if (removed) {
                    // Deleted through the walk, which holds the current position, and not directly
                    // from the parent. The ranges are then refreshed for the length tests of the
                    // paragraphs that follow.
                    walk.DeleteCurrentParagraph();
                    m_container->UpdateRanges();
                }
            }
            changes += changed;
            if (changed == 0)
                break;
        }
        return changes;
    }

    // The qualified name is needed: inside the class an unqualified DeepObjects would find this
    // method and not the function of the passes.
    std::vector<wxRichTextObject*> DeepObjects() const { return qbCleanupPasses::DeepObjects(m_container); }

    // A list taken before any change, nested paragraphs included. Paragraphs added while a caller
    // loops over it are not in it, which is why SplitAtLineBreaks follows its new ones itself.
    std::vector<wxRichTextParagraph*> DeepParagraphs() const
    {
        std::vector<wxRichTextParagraph*> paragraphs;
        wxRichTextObjectIterator walk;
        walk.Init(m_container, wxRichTextObjectIterator::Descend);
        for (walk.FirstParagraph(); walk.IsParagraph(); walk.NextParagraph())
            paragraphs.push_back(walk.GetParagraph());
        return paragraphs;
    }

    // The test decides by property or class. An object without a composite parent stays, since
    // there is nothing to take it out of.
    template <typename Test> int RemoveObjects(Test test)
    {
        int removed = 0;
        for (wxRichTextObject* object : DeepObjects()) {
            auto* parent = wxDynamicCast(object->GetParent(), wxRichTextCompositeObject);
            if (parent && test(object)) {
                // The second argument makes the parent delete the object as well as unlink it.
                parent->RemoveChild(object, true);
                ++removed;
            }
        }
        if (removed)
            m_container->UpdateRanges();
        return removed;
    }

    int RemoveCustomCitations()
    {
        int changes = 0;
        for (wxRichTextObject* object : DeepObjects()) {
            wxRichTextProperties& properties = object->GetProperties();
            if (properties.GetPropertyString("object-name") == "bib-ref" &&
                !properties.GetPropertyString("Field-Custom citation").empty()) {
                // The property is emptied, not taken away. The test above asks for a non-empty
                // value, so a second run over the same citation counts nothing.
                properties.SetProperty("Field-Custom citation", wxString());
                ++changes;
            }
        }
        return changes;
    }

    // One kind of replacement per run, the first one switched on.
    int ReplaceStyles()
    {
        // The order decides which replacement is done when several are on: with paragraph and
        // character replacement both on, only paragraph styles are replaced here.
        const char* kinds[] = {qbCleanup::ReplaceParagraphStyle, qbCleanup::ReplaceListStyle,
                               qbCleanup::ReplaceCharacterStyle, qbCleanup::ReplaceBoxStyle};
        const char* kind = nullptr;
        for (const char* candidate : kinds)
            if (IsCleanupOperationEnabled(candidate)) {
                kind = candidate;
                break;
            }
        if (!kind)
            return 0;
        const wxString find = GetCleanupOptionString(kind, qbCleanup::FindStyle);
        const wxString replace = GetCleanupOptionString(kind, qbCleanup::ReplaceStyle);
        int changes = 0;
        // This compares pointers, not texts. It works because kind was taken from these same
        // constants; a name from another source would need a real string comparison.
        if (kind == qbCleanup::ReplaceParagraphStyle || kind == qbCleanup::ReplaceListStyle) {
            const bool list = kind == qbCleanup::ReplaceListStyle;
            for (wxRichTextParagraph* paragraph : DeepParagraphs()) {
                wxRichTextAttr& attributes = paragraph->GetAttributes();
                if (list) {
                    // Paragraph style names must be non-empty to match, so an empty name to find
                    // changes no paragraph style. For lists the flag alone also lets an empty name
                    // through to the comparison.
                    if ((attributes.HasListStyleName() || !attributes.GetListStyleName().empty()) &&
                        attributes.GetListStyleName() == find) {
                        attributes.SetListStyleName(replace);
                        ++changes;
                    }
                } else if (!attributes.GetParagraphStyleName().empty() &&
                           attributes.GetParagraphStyleName() == find) {
                    attributes.SetParagraphStyleName(replace);
                    ++changes;
                }
            }
            return changes;
        }
        const bool box = kind == qbCleanup::ReplaceBoxStyle;
        for (wxRichTextObject* object : DeepObjects()) {
            wxRichTextAttr& attributes = object->GetAttributes();
            if (box) {
                // A box style name is kept in the text box attributes, apart from the character
                // style name tested in the other branch.
                if (attributes.GetTextBoxAttr().HasBoxStyleName() &&
                    attributes.GetTextBoxAttr().GetBoxStyleName() == find) {
                    attributes.GetTextBoxAttr().SetBoxStyleName(replace);
                    ++changes;
                }
            } else if (!attributes.GetCharacterStyleName().empty() &&
                       attributes.GetCharacterStyleName() == find) {
                attributes.SetCharacterStyleName(replace);
                ++changes;
            }
        }
        return changes;
    }

    // Turns dash bullets into ordinary text: the bullet text and a space become the first run of
    // the paragraph, and the list attributes go. Indents are not among the flags removed, so the
    // paragraph keeps them.
    int RemoveDashLists()
    {
        const wxString dashes = wxString("-") + wxUniChar(0x2012) + wxUniChar(0x2013) + wxUniChar(0x2014) +
                                wxUniChar(0x2015) + wxUniChar(0x2053);
        int changes = 0;
        for (wxRichTextParagraph* paragraph : DeepParagraphs()) {
            wxRichTextAttr& attributes = paragraph->GetAttributes();
            // A copy, since the attribute it comes from is cleared below. Only the first character
            // has to be one of the dashes; the whole bullet text is carried over.
            const wxString bullet = attributes.GetBulletText();
            if (!attributes.HasBulletText() || bullet.empty() || dashes.Find(bullet[0]) == wxNOT_FOUND)
                continue;
            auto* text = new wxRichTextPlainText(bullet + " ", paragraph);
            if (paragraph->GetChildCount() > 0) {
                // The dash takes the look of the text it now precedes. In a paragraph without
                // children it has no attributes of its own.
                text->SetAttributes(paragraph->GetChild(0)->GetAttributes());
                paragraph->InsertChild(text, paragraph->GetChild(0));
            } else {
                paragraph->AppendChild(text);
            }
            // The setters come before RemoveFlag because they set the flags themselves; the other
            // way round the paragraph would be left with an empty list style name and bullet text
            // marked as present.
            attributes.SetListStyleName(wxString());
            attributes.SetBulletText(wxString());
            attributes.RemoveFlag(wxTEXT_ATTR_LIST_STYLE_NAME | wxTEXT_ATTR_BULLET_STYLE |
                                  wxTEXT_ATTR_BULLET_NUMBER | wxTEXT_ATTR_BULLET_TEXT |
                                  wxTEXT_ATTR_BULLET_NAME);
            ++changes;
        }
        if (changes)
            m_container->UpdateRanges();
        return changes;
    }

    // Deletes the container's own paragraphs whose style matches one of the patterns, which are
    // separated by "|". Paragraphs without a style name are kept. Nested paragraphs are not looked
    // at here; their containers get their turn through CleanNestedContent.
    int RemoveParagraphsByStyle()
    {
        const wxString patterns =
            GetCleanupOptionString(qbCleanup::RemoveParagraphsByStyle, qbCleanup::ParagraphStyle);
        if (patterns.empty())
            return 0;
        // Case is ignored: both sides are compared in lower case.
        const wxStringMatch match(patterns.Lower(), "|");
        int removed = 0;
        for (wxRichTextParagraph* paragraph : LevelParagraphs(m_container)) {
            const wxString style = paragraph->GetAttributes().GetParagraphStyleName();
            if (!style.empty() && match.Matches(style.Lower())) {
                m_container->RemoveChild(paragraph, true);
                ++removed;
            }
        }
        if (removed)
            m_container->UpdateRanges();
        return removed;
    }

    // Cuts a paragraph at its first line break and goes on with the new second part until no break
    // is left. A text of "a", "b" and "c" with two breaks between them becomes three paragraphs
    // and counts as two changes.
    int SplitAtLineBreaks()
    {
        int changes = 0;
        for (wxRichTextParagraph* paragraph : DeepParagraphs()) {
            wxRichTextParagraph* current = paragraph;
            while (current) {
                auto* parent = wxDynamicCast(current->GetParent(), wxRichTextCompositeObject);
                wxRichTextPlainText* run = nullptr;
                int at = wxNOT_FOUND;
                // Finds the first text run with a break. Breaks are looked for in direct children
                // only; text inside other objects has paragraphs of its own in the deep list.
                for (wxRichTextObject* child : current->GetChildren())
                    if (auto* text = wxDynamicCast(child, wxRichTextPlainText)) {
                        at = text->GetText().Find(wxRichTextLineBreakChar);
                        if (at != wxNOT_FOUND) {
                            run = text;
                            break;
                        }
                    }
                if (!run || !parent)
                    break;
                // The new paragraph copies the attributes and properties, so both halves look
                // alike. It has no parent until it is put into the container below.
                auto* next = new wxRichTextParagraph(nullptr, &current->GetAttributes());
                next->SetProperties(current->GetProperties());
                // The identifier is blanked, or two paragraphs would carry the same one; the split
                // run gets the same treatment below.
                next->GetProperties().SetProperty("Id", wxString());
                const wxString text = run->GetText();
                const size_t breakAt = static_cast<size_t>(at);
                // A break at the very end of the run leaves no rest: in "ab" and a break, breakAt
                // is 2 and the length 3, so no run is made. With nothing after that run the new
                // paragraph is simply empty.
                if (breakAt + 1 < text.length()) {
                    auto* rest = new wxRichTextPlainText(text.Mid(breakAt + 1), next, &run->GetAttributes());
                    rest->SetProperties(run->GetProperties());
                    rest->GetProperties().SetProperty("Id", wxString());
                    next->AppendChild(rest);
                }
                // The break itself goes into neither half. If it was the first character, the run
                // stays in place with an empty text.
                run->SetText(text.Left(breakAt));
                // Everything after the split run moves to the new paragraph, in order.
                std::vector<wxRichTextObject*> moving;
                bool after = false;
                for (wxRichTextObject* child : current->GetChildren()) {
                    // Tested before the comparison with the split run, so that run itself stays
                    // and moving starts with its successor.
                    if (after)
                        moving.push_back(child);
                    if (child == run)
                        after = true;
                }
                // Moved from a list because taking children out while looping over them would
                // upset the loop. The false argument unlinks without deleting, so the objects live
                // on in the new paragraph.
                for (wxRichTextObject* child : moving) {
                    current->RemoveChild(child, false);
                    child->SetParent(next);
                    next->AppendChild(child);
                }
                // InsertChild takes the child to insert in front of, so the new paragraph goes
                // before the next sibling; the last paragraph has none and needs AppendChild.
                const int index = parent->GetChildren().IndexOf(current);
                if (index + 1 < static_cast<int>(parent->GetChildCount()))
                    parent->InsertChild(next, parent->GetChild(static_cast<size_t>(index) + 1));
                else
                    parent->AppendChild(next);
                ++changes;
                // The new paragraph may hold further breaks and is not in the list being looped
                // over, so the inner loop continues with it.
                current = next;
            }
        }
        if (changes)
            m_container->UpdateRanges();
        return changes;
    }

    // What "Remove all formatting" keeps of a set of attributes.
    struct KeptFormatting
    {
        // RemoveAllFormatting fills these by position, so the order here must match the order of
        // its options; swapping two would compile and mix up what is kept.
        bool bold, italics, underline, scripts;

        // Starts from empty attributes and copies what is asked for and present, so everything not
        // named here is dropped. The default result means there is nothing to keep.
        wxRichTextAttr Of(const wxRichTextAttr& attributes, bool withUnderline = true) const
        {
            wxRichTextAttr kept;
            if (italics && attributes.HasFontItalic())
                kept.SetFontStyle(attributes.GetFontStyle());
            if (bold && attributes.HasFontWeight())
                kept.SetFontWeight(attributes.GetFontWeight());
            if (underline && withUnderline && attributes.HasFontUnderlined())
                kept.SetFontUnderlined(attributes.GetFontUnderlined());
            // The flags tell which effects are specified and the value which are on, so both are
            // masked. Superscript with strikethrough keeps the superscript and loses the
            // strikethrough.
            const int scriptEffects = wxTEXT_ATTR_EFFECT_SUPERSCRIPT | wxTEXT_ATTR_EFFECT_SUBSCRIPT;
            if (scripts && attributes.HasTextEffects() && (attributes.GetTextEffectFlags() & scriptEffects)) {
                kept.SetTextEffects(attributes.GetTextEffects() & scriptEffects);
                kept.SetTextEffectFlags(attributes.GetTextEffectFlags() & scriptEffects);
            }
            return kept;
        }
    };

    // Does nothing without a sheet or if the style is already there, so it can be called for each
    // link. The sheet takes over the new definition.
    static void EnsureUrlStyle(wxRichTextStyleSheet* sheet)
    {
        if (!sheet || sheet->FindCharacterStyle("URL"))
            return;
        auto* style = new wxRichTextCharacterStyleDefinition("URL");
        style->SetDescription(_("Style for web links."));
        sheet->AddCharacterStyle(style);
    }

    // Paragraphs take the default style (or keep their heading style) and text keeps only the
    // emphasis, scripts and links asked for, as automatic styles.
    int RemoveAllFormatting()
    {
        // The styles for kept emphasis are looked up and created in the sheet, so without one
        // nothing is done, not even plain removal.
        if (!m_sheet)
            return 0;
        const char* operation = qbCleanup::RemoveAllFormatting;
        const KeptFormatting keep{GetCleanupOptionBool(operation, "Keep bold"),
                                  GetCleanupOptionBool(operation, "Keep italics"),
                                  GetCleanupOptionBool(operation, "Keep underline"),
                                  GetCleanupOptionBool(operation, "Keep superscript/subscript")};
        const bool keepLinks = GetCleanupOptionBool(operation, "Keep links");
        const bool keepHeadings = GetCleanupOptionBool(operation, "Keep headings");
        const wxString defaultName = GetCleanupOptionString(operation, "Default paragraph style");
        wxRichTextAttr defaults;
        // The merged attributes serve to judge whether kept emphasis adds anything to the default
        // style. The style name is taken out so that they stand for formatting alone. If the
        // default style is unknown they stay empty.
        if (wxRichTextParagraphStyleDefinition* style = m_sheet->FindParagraphStyle(defaultName)) {
            defaults = style->GetStyleMergedWithBase(m_sheet);
            defaults.SetParagraphStyleName(wxString());
            defaults.RemoveFlag(wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
        }
        wxAutomaticStylesHelper helper(m_container);
        int changes = 0;

        for (wxRichTextParagraph* paragraph : DeepParagraphs()) {
            const wxRichTextAttr& attributes = paragraph->GetAttributes();
            wxString target = defaultName;
            // An outline level makes a heading, unless the paragraph also has a list style.
            const bool heading = keepHeadings && attributes.HasOutlineLevel() &&
                                 attributes.GetOutlineLevel() >= 0 && !attributes.HasListStyleName() &&
                                 attributes.GetListStyleName().empty();
            if (heading) {
                target = attributes.GetParagraphStyleName();
                // An accepted automatic name is cut at its first " + ", so a heading goes back to
                // the named part: in "Heading 1 + x" the separator is at 9 and "Heading 1"
                // remains.
                if (IsAutomaticStyleName(target) && target.Find(" + ") != wxNOT_FOUND)
                    target = target.Left(static_cast<size_t>(target.Find(" + ")));
            } else {
                // Kept emphasis needs an automatic style only when it differs from the default
                // style. If bold is kept and the default is already bold, withKept equals defaults
                // and the paragraph takes the plain default style.
                const wxRichTextAttr kept = keep.Of(attributes);
                wxRichTextAttr withKept(defaults);
                withKept.Apply(kept);
                bool created = false;
                if (!kept.IsDefault() && !(withKept == defaults))
                    if (wxRichTextParagraphStyleDefinition* style =
                            helper.FindOrCreateParagraphStyle(m_sheet, kept, defaultName, created))
                        target = style->GetName();
            }
            // Counted only on a real change, so that a second run over the same paragraphs returns
            // zero here.
            if (attributes.GetParagraphStyleName() != target) {
                paragraph->GetAttributes().SetParagraphStyleName(target);
                ++changes;
            }
        }

        for (wxRichTextObject* object : DeepObjects()) {
            const wxRichTextAttr& attributes = object->GetAttributes();
            if (attributes.IsDefault())
                continue;
            const bool hasLink = attributes.HasURL();
            // Underlining is not kept on a link, even with the option on, and even if links
            // themselves are not kept.
            wxRichTextAttr kept = keep.Of(attributes, !hasLink);
            wxString baseName;
            if (hasLink && keepLinks && !attributes.GetURL().empty()) {
                // The style has to exist in the sheet before an automatic style is built on it or
                // its name is set on the run; the document's sheet gets it as well.
                EnsureUrlStyle(m_sheet);
                EnsureUrlStyle(m_documentSheet);
                baseName = "URL";
            }
            if (!kept.IsDefault()) {
                bool created = false;
                if (wxRichTextCharacterStyleDefinition* style =
                        helper.FindOrCreateCharacterStyle(m_sheet, kept, baseName, created)) {
                    // The run takes the attributes of the style that was found or created together
                    // with its name, so the two agree.
                    kept = style->GetStyle();
                    kept.SetCharacterStyleName(style->GetName());
                }
            }
            if (hasLink && keepLinks) {
                kept.SetURL(attributes.GetURL());
                // A link with no kept emphasis has no style name yet and takes URL directly; one
                // with emphasis already has the automatic style built on URL.
                if (kept.GetCharacterStyleName().empty() && !attributes.GetURL().empty())
                    kept.SetCharacterStyleName("URL");
            }
            // A picture's size and frame are not formatting of the text: they stay.
            kept.GetTextBoxAttr() = attributes.GetTextBoxAttr();
            // attributes refers to the object's own data, so the new set is completed in kept
            // first and assigned once at the end. Equal sets are skipped and not counted.
            if (!(kept == attributes)) {
                object->SetAttributes(kept);
                ++changes;
            }
        }
        if (changes)
            m_container->UpdateRanges();
        return changes;
    }

    // A length of 1 is the paragraph's end position alone. This relies on current ranges, which is
    // why the caller updates them first and again after each removal.
    static bool IsEmptyParagraph(const wxRichTextObject* object)
    {
        return wxDynamicCast(object, wxRichTextParagraph) && object->GetRange().GetLength() <= 1;
    }

    // The runs of empty paragraphs after (or before) each paragraph of the style asked for go,
    // and that paragraph takes the style that gives the space instead.
    int ConvertEmptyParagraphsToSpacing(bool following)
    {
        const char* operation = following ? qbCleanup::ConvertFollowingEmptyParagraphs
                                          : qbCleanup::ConvertPrecedingEmptyParagraphs;
        const wxString existing =
            GetCleanupOptionString(operation, following ? qbCleanup::StyleBeforeEmptyParagraphs
                                                        : qbCleanup::StyleAfterEmptyParagraphs);
        const wxString spaced = GetCleanupOptionString(operation, qbCleanup::SpacedStyle);
        if (existing.empty())
            return 0;
        // The option may hold a pattern. The test below also accepts the exact name, whatever the
        // matcher makes of its characters.
        const wxStringMatch match(existing);
        int changes = 0;
        m_container->UpdateRanges();
        wxRichTextObjectList& children = m_container->GetChildren();
        for (auto node = children.GetFirst(); node;) {
            auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
            const wxString style =
                paragraph ? paragraph->GetAttributes().GetParagraphStyleName() : wxString();
            if (!paragraph || style.empty() || (style != existing && !match.Matches(style))) {
                node = node->GetNext();
                continue;
            }
            // Collected first and removed afterwards, so the loop does not step from a node that
            // has just been deleted. The search stops at the first child that is not an empty
            // paragraph.
            std::vector<wxRichTextObject*> empties;
            auto side = following ? node->GetNext() : node->GetPrevious();
            for (; side && IsEmptyParagraph(side->GetData());
                 side = following ? side->GetNext() : side->GetPrevious())
                empties.push_back(side->GetData());
            // The paragraph at which the walk goes on: the first after the removed run, or the
            // one after this paragraph.
            node = following ? side : node->GetNext();
            // node already points past the paragraphs that are about to go. A match without empty
            // neighbours keeps its style and counts nothing.
            if (empties.empty())
                continue;
            for (wxRichTextObject* empty : empties)
                m_container->RemoveChild(empty, true);
            paragraph->GetAttributes().SetParagraphStyleName(spaced);
            m_container->UpdateRanges();
            // One change per restyled paragraph, however many empty ones were removed beside it.
            ++changes;
        }
        return changes;
    }

    // Straight quotation marks become typographic ones: opening at the start of the paragraph and
    // after blanks, brackets, dashes, slashes and other opening marks; closing (and apostrophes)
    // elsewhere.
    static int ConvertStraightQuotes(wxRichTextParagraph* paragraph)
    {
        const wxString opensAfter = wxString(" \t\n([{<-/") + wxRichTextLineBreakChar + wxUniChar(0x00A0) +
                                    wxUniChar(0x2013) + wxUniChar(0x2014) + wxUniChar(0x2018) +
                                    wxUniChar(0x201C);
        int changes = 0;
        // Zero stands for the start of the paragraph. The value is carried from run to run, so an
        // apostrophe at the start of a run in the middle of a word still closes.
        wxUniChar previous = 0;
        for (wxRichTextObject* child : paragraph->GetChildren()) {
            auto* run = wxDynamicCast(child, wxRichTextPlainText);
            if (!run) {
                // An object in the text reads as a letter: a mark after it closes.
                previous = 'x';
                continue;
            }
            wxString text = run->GetText();
            bool changed = false;
            for (wxString::iterator it = text.begin(); it != text.end(); ++it) {
                const wxUniChar c = *it;
                if (c == '"' || c == '\'') {
                    // In "It's" within double quotes the first mark opens, as nothing precedes it;
                    // the apostrophe follows t and closes, and so does the last mark after s.
                    const bool opening = previous == 0 || opensAfter.Find(previous) != wxNOT_FOUND;
                    if (c == '"')
                        *it = opening ? wxUniChar(0x201C) : wxUniChar(0x201D);
                    else
                        *it = opening ? wxUniChar(0x2018) : wxUniChar(0x2019);
                    changed = true;
                    ++changes;
                }
                // Takes the converted character: after an opening double quote a single quote
                // directly behind it finds 0x201C among the opening contexts and opens too.
                previous = *it;
            }
            // One character replaces one, so the text keeps its length and the ranges need no
            // update.
            if (changed)
                run->SetText(text);
        }
        return changes;
    }

    // Each box directly in one of the container's paragraphs gives its paragraphs to the
    // container, right after that paragraph, and goes.
    int RemoveBoxes()
    {
        int changes = 0;
        for (wxRichTextParagraph* paragraph : LevelParagraphs(m_container)) {
            std::vector<wxRichTextBox*> boxes;
            // The exact class is compared, not the family: tables and cells derive from
            // wxRichTextBox in wxWidgets and would pass a dynamic cast. It also makes the static
            // cast correct.
            for (wxRichTextObject* child : paragraph->GetChildren())
                if (child->GetClassInfo() == wxCLASSINFO(wxRichTextBox))
                    boxes.push_back(static_cast<wxRichTextBox*>(child));
            // Moves along with each inserted object, which keeps the order. A paragraph P with
            // boxes holding a1, a2 and b1 ends as P, a1, a2, b1.
            wxRichTextObject* after = paragraph;
            for (wxRichTextBox* box : boxes) {
                std::vector<wxRichTextObject*> moving;
                for (wxRichTextObject* moved : box->GetChildren())
                    moving.push_back(moved);
                for (wxRichTextObject* moved : moving) {
                    // Unlinked without deletion, so that deleting the emptied box below does not
                    // take its former content with it.
                    box->RemoveChild(moved, false);
                    moved->SetParent(m_container);
                    // Looked up anew each time because the insertions shift the positions.
                    const int index = m_container->GetChildren().IndexOf(after);
                    if (index + 1 < static_cast<int>(m_container->GetChildCount()))
                        m_container->InsertChild(moved,
                                                 m_container->GetChild(static_cast<size_t>(index) + 1));
                    else
                        m_container->AppendChild(moved);
                    after = moved;
                }
                paragraph->RemoveChild(box, true);
                ++changes;
            }
        }
        if (changes)
            m_container->UpdateRanges();
        return changes;
    }

    // Content in nested containers is cleaned by the engine in its own right; the passes above
    // that descend have already seen it, and find nothing more to do the second time.
    int CleanNestedContent()
    {
        int changes = 0;
        // The nested objects are listed before any is cleaned, as cleaning replaces or deletes
        // content the walk would still be standing in.
        std::vector<wxRichTextObject*> objects;
        wxRichTextObjectIterator walk;
        walk.Init(m_container, wxRichTextObjectIterator::Descend);
        for (walk.FirstObject(); walk.IsInlineObject(); walk.NextObject())
            objects.push_back(walk.GetObject());
        for (wxRichTextObject* object : objects) {
            // The order of the tests matters: a table is itself a layout box in wxWidgets and
            // would otherwise end in the last branch, without its cells being cleaned one by one.
            if (SpecialObjectHasContent(object)) {
                VisitSpecialObjectContent(object, [&](wxRichTextParagraphLayoutBox& content) {
                    // The content is cleaned as a copy in a buffer of its own, which gives the
                    // passes the buffer and style sheet they ask the container for.
                    wxRichTextBuffer temporary;
                    AppendClonedChildren(&content, &temporary);
                    temporary.SetStyleSheet(m_sheet);
                    temporary.UpdateRanges();
                    const int changed =
                        CleanUpContainer(m_project, &temporary, m_sheet, m_documentSheet, m_report);
                    // The sheet is only borrowed and is detached before the temporary buffer goes
                    // away.
                    temporary.SetStyleSheet(nullptr);
                    // Unchanged content is not rewritten; the object keeps its original children.
                    if (changed <= 0)
                        return false;
                    changes += changed;
                    // The old children are deleted before clones of the cleaned ones are added;
                    // the cleaned originals go with the temporary buffer.
                    content.DeleteChildren();
                    AppendClonedChildren(&temporary, &content);
                    content.UpdateRanges();
                    return true;
                });
            } else if (auto* table = wxDynamicCast(object, wxRichTextTable)) {
                for (auto node = table->GetChildren().GetFirst(); node; node = node->GetNext())
                    if (auto* cell = wxDynamicCast(node->GetData(), wxRichTextCell))
                        changes += CleanUpContainer(m_project, cell, m_sheet, m_documentSheet, m_report);
            } else if (auto* box = wxDynamicCast(object, wxRichTextParagraphLayoutBox)) {
                // Layout boxes that are not top-level are not given a run of their own.
                if (box->IsTopLevel())
                    changes += CleanUpContainer(m_project, box, m_sheet, m_documentSheet, m_report);
            }
        }
        return changes;
    }

    qbProject& m_project;
    wxRichTextParagraphLayoutBox* m_container;
    // May be null; the methods that look up styles then do nothing or work with empty attributes.
    wxRichTextStyleSheet* m_sheet;
    // Passed to the repair passes and given the URL style along with the main sheet.
    wxRichTextStyleSheet* m_documentSheet;
    // One string for the outermost engine and the nested ones, so the messages of all containers
    // gather in it.
    wxString& m_report;
};

// When a style is replaced throughout the book, the automatic styles of the sheet built on it move
// to the replacement: one kind of style, the first of paragraph, character, list and box switched on.
template <typename Definition>
int RebaseStyles(size_t count, Definition* (wxRichTextStyleSheet::*at)(size_t) const, wxRichTextStyleSheet* sheet,
                 const wxString& find, const wxString& replace)
{
    int changes = 0;
    for (size_t i = 0; i < count; ++i) {
        // The member pointer picks the getter for one kind of style, so one loop serves all four
        // kinds. Changing a base adds or removes no style, so the count taken by the caller holds
        // throughout.
        Definition* style = (sheet->*at)(i);
        // Only styles built directly on the old name move. Named styles keep their base, and so do
        // automatic ones that reach the old name through another style.
        if (style && IsAutomaticStyleName(style->GetName()) && style->GetBaseStyle() == find) {
            style->SetBaseStyle(replace);
            ++changes;
        }
    }
    return changes;
}

// Returns from within the loop at the first kind that is switched on, so later kinds are not
// looked at, even if that one changed nothing.
int RebaseAutomaticStyles(wxRichTextStyleSheet* sheet)
{
    if (!sheet)
        return 0;
    const char* kinds[] = {qbCleanup::ReplaceParagraphStyle, qbCleanup::ReplaceCharacterStyle,
                           qbCleanup::ReplaceListStyle, qbCleanup::ReplaceBoxStyle};
    for (const char* kind : kinds) {
        if (!IsCleanupOperationEnabled(kind))
            continue;
        const wxString find = GetCleanupOptionString(kind, qbCleanup::FindStyle);
        const wxString replace = GetCleanupOptionString(kind, qbCleanup::ReplaceStyle);
        if (kind == qbCleanup::ReplaceParagraphStyle)
            return RebaseStyles(sheet->GetParagraphStyleCount(), &wxRichTextStyleSheet::GetParagraphStyle, sheet,
                                find, replace);
        if (kind == qbCleanup::ReplaceCharacterStyle)
            return RebaseStyles(sheet->GetCharacterStyleCount(), &wxRichTextStyleSheet::GetCharacterStyle, sheet,
                                find, replace);
        if (kind == qbCleanup::ReplaceListStyle)
            return RebaseStyles(sheet->GetListStyleCount(), &wxRichTextStyleSheet::GetListStyle, sheet, find,
                                replace);
        // Only the box kind is left at this point, so it needs no test.
        return RebaseStyles(sheet->GetBoxStyleCount(), &wxRichTextStyleSheet::GetBoxStyle, sheet, find, replace);
    }
    return 0;
}

} // namespace

// Cleans one container and, through the engine, what is nested in it; the engine calls back here
// for cells, boxes and object content. Returns the number of changes, 0 for a null container. The
// buffer-wide steps of CleanUpDocument are not part of it.
int CleanUpContainer(qbProject& project, wxRichTextParagraphLayoutBox* container,
                     wxRichTextStyleSheet* styleSheet, wxRichTextStyleSheet* documentStyleSheet,
                     wxString& report)
{
    if (!container)
        return 0;
    // Must come before the engine asks for its options. Both entry points call it, so either can
    // be used on its own.
    CreateCleanupOptionDefinitions();
    return CleanupEngine(project, container, styleSheet, documentStyleSheet, report).Run();
}

// Does the work that belongs to the document as a whole, removing automatic bookmarks and rebasing
// automatic styles, and then cleans the buffer as a container. Nested containers do not repeat
// these first steps.
int CleanUpDocument(qbProject& project, wxRichTextBuffer* buffer, wxRichTextStyleSheet* styleSheet,
                    wxRichTextStyleSheet* documentStyleSheet, wxString& report)
{
    if (!buffer)
        return 0;
    CreateCleanupOptionDefinitions();
    buffer->UpdateRanges();
    // Without a sheet the buffer keeps the one it has. A sheet that is given stays set on the
    // buffer after the call.
    if (styleSheet)
        buffer->SetStyleSheet(styleSheet);
    int changes = 0;
    if (IsCleanupOperationEnabled(qbCleanup::RemoveAutomaticBookmarks)) {
        changes += RemoveAutomaticBookmarks(buffer, wxString());
        buffer->UpdateRanges();
    }
    // Kept apart from the total because it alone decides whether the sheet has to be applied again
    // at the end.
    const int rebased = RebaseAutomaticStyles(styleSheet);
    changes += rebased;
    changes += CleanUpContainer(project, buffer, styleSheet, documentStyleSheet, report);
    // Automatic styles now built on another base show that base's formatting in the text too.
    if (rebased > 0)
        wxAutomaticStylesHelper(buffer).ApplyStyleSheet(styleSheet);
    return changes;
}
