/*
 * Fills a style sheet with the standard styles for contents, index, notes, captions and lists,
 * adding only what is missing. Each public function passes names and formatting to a helper, which
 * looks the name up with FindStyleDefinition and makes a definition for the sheet only when
 * nothing is found. A style already present therefore keeps its own formatting, and a repeated
 * call adds nothing new. Where a function returns a result, false covers a null sheet as well as a
 * complete one. The paragraph styles rest on "Normal", which is not created here.
 */
#include "project/ProjectStandardStyles.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"

#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>

const char* const kStandardBodyFontFace = "Times New Roman";

namespace {

const char* const kBaseStyle = "Normal";
// Tenths of a millimetre: one indent step of contents and index entries, and heading spacing.
constexpr int kStep = 60;
// wxRichTextListStyleDefinition holds ten levels, numbered 0 to 9, so a loop over them must not go
// past this.
constexpr int kListLevels = 10;

// Style kinds as FindStyleDefinition numbers them; it walks chained sheets itself, since the toolkit's
// recursive lookup would miss a style held only by a later sheet and it would be added again.
constexpr int kCharacterKind = 1;
constexpr int kParagraphKind = 2;
constexpr int kListKind = 3;

// The caller owns the returned definition until it is handed to a sheet. The next style is meant
// for the paragraph that follows: a heading passes "Normal", while an entry style passes its own
// name so that further entries keep it.
wxRichTextParagraphStyleDefinition* NewParagraphStyle(const wxString& name, const wxString& next,
                                                      const wxString& description)
{
    auto* def = new wxRichTextParagraphStyleDefinition(name);
    def->SetBaseStyle(kBaseStyle);
    def->SetNextStyle(next);
    def->SetDescription(description);
    return def;
}

// Without bold the weight is left unset rather than set to normal, so the base style's weight
// shows through.
void SetFont(wxRichTextAttr& attr, int pointSize, bool bold)
{
    attr.SetFontFaceName(kStandardBodyFontFace);
    attr.SetFontSize(pointSize);
    if (bold)
        attr.SetFontWeight(wxFONTWEIGHT_BOLD);
}

// A page heading of generated text: large bold type at the top outline level.
void SetPageHeading(wxRichTextAttr& attr)
{
    SetFont(attr, 16, true);
    attr.SetOutlineLevel(0);
    attr.SetParagraphSpacingAfter(kStep);
}

// Adds the paragraph style unless a style of that name is already reachable from the sheet.
template <typename Fill>
bool AddParagraphStyleIfMissing(wxRichTextStyleSheet* sheet, const wxString& name, const wxString& next,
                                const wxString& description, Fill fill)
{
    // The lookup has to come before the definition is made: the sheet takes ownership only in the
    // last line, so a definition made for a name already present would be left without an owner.
    if (FindStyleDefinition(kParagraphKind, sheet, name))
        return false;
    wxRichTextParagraphStyleDefinition* def = NewParagraphStyle(name, next, description);
    // fill works on the definition's own attributes by reference; what it sets overrides the base
    // style, and what it leaves out is inherited from it.
    fill(def->GetStyle());
    return sheet->AddParagraphStyle(def);
}

// background is colour text such as "#FEFFBB"; when it is empty the style sets no background.
// Unlike the paragraph styles, a character style gets no base style here.
bool AddCharacterStyleIfMissing(wxRichTextStyleSheet* sheet, const wxString& name,
                                const wxString& description, const wxString& background)
{
    if (FindStyleDefinition(kCharacterKind, sheet, name))
        return false;
    auto* def = new wxRichTextCharacterStyleDefinition(name);
    def->SetDescription(description);
    if (!background.empty())
        def->GetStyle().SetBackgroundColour(wxColour(background));
    return sheet->AddCharacterStyle(def);
}

// bulletStyle and bulletName are called with each zero-based level. The left indent grows by one
// step per level while the sub-indent stays one step: with a step of 60, level 0 gets 60 and 60,
// level 2 gets 180 and 60, in tenths of a millimetre.
template <typename BulletStyle, typename BulletName>
void AddListStyleIfMissing(wxRichTextStyleSheet* sheet, const wxString& name, int indentStep,
                           BulletStyle bulletStyle, BulletName bulletName)
{
    if (FindStyleDefinition(kListKind, sheet, name))
        return;
    auto* def = new wxRichTextListStyleDefinition(name);
    for (int level = 0; level < kListLevels; ++level)
        def->SetAttributes(level, (level + 1) * indentStep, indentStep, bulletStyle(level),
                           bulletName(level));
    sheet->AddListStyle(def);
}

} // namespace

bool AddTableOfContentsStyles(wxRichTextStyleSheet* sheet)
{
    if (!sheet)
        return false;
    int added = 0;
    // The helper's bool counts as 0 or 1. Summing, instead of joining the calls with ||, makes
    // sure that each one runs even after an earlier one has added its style.
    added +=
        AddParagraphStyleIfMissing(sheet, "TOC Heading", kBaseStyle,
                                   _("Style for the table of contents heading."), [](wxRichTextAttr& attr) {
                                       SetPageHeading(attr);
                                       attr.SetAlignment(wxTEXT_ALIGNMENT_LEFT);
                                   });
    for (int level = 1; level <= 6; ++level) {
        const wxString name = wxString::Format("TOC Entry %d", level);
        added += AddParagraphStyleIfMissing(sheet, name, name,
                                            wxString::Format(_("Style for TOC entries at level %d."), level),
                                            [level](wxRichTextAttr& attr) {
                                                SetFont(attr, 12, true);
                                                // Level 1 starts at 60 and level 3 at 180, which is
                                                // 18 mm; the sub-indent of 0 keeps wrapped lines
                                                // flush with the first.
                                                attr.SetLeftIndent(level * kStep, 0);
                                                // Only the first level stands apart from its neighbours.
                                                if (level == 1)
                                                    attr.SetParagraphSpacingBefore(25);
                                                attr.SetParagraphSpacingAfter(level == 1 ? 25 : 0);
                                                attr.SetAlignment(wxTEXT_ALIGNMENT_LEFT);
                                            });
    }
    return added > 0;
}

bool AddIndexStyles(wxRichTextStyleSheet* sheet)
{
    if (!sheet)
        return false;
    int added = 0;
    added += AddParagraphStyleIfMissing(sheet, "Index Heading", kBaseStyle,
                                        _("Style for the alphabetical index page heading."), SetPageHeading);
    added += AddParagraphStyleIfMissing(sheet, "Index Group Heading", kBaseStyle,
                                        _("Style for the alphabetical index group heading."),
                                        [](wxRichTextAttr& attr) {
                                            SetFont(attr, 14, true);
                                            attr.SetParagraphSpacingBefore(kStep);
                                            attr.SetParagraphSpacingAfter(kStep);
                                        });
    for (int level = 1; level <= 4; ++level) {
        const wxString name = wxString::Format("Index Entry %d", level);
        added += AddParagraphStyleIfMissing(
            sheet, name, name, wxString::Format(_("Style for index entries at level %d."), level),
            [level](wxRichTextAttr& attr) {
                SetFont(attr, 12, false);
                attr.SetLeftIndent(level * kStep, 0);
                // The explicit 0 keeps a paragraph spacing set in "Normal" from separating the
                // entries.
                attr.SetParagraphSpacingAfter(0);
            });
    }
    return added > 0;
}

bool AddNoteStyles(wxRichTextStyleSheet* sheet)
{
    if (!sheet)
        return false;
    int added = 0;
    added += AddParagraphStyleIfMissing(sheet, "Endnotes Heading", kBaseStyle,
                                        _("Style for the endnotes page heading."), SetPageHeading);
    // Only the size is set, so the typeface comes from "Normal" and not from
    // kStandardBodyFontFace.
    added += AddParagraphStyleIfMissing(sheet, "Footnote", kBaseStyle, _("Style for a footnote."),
                                        [](wxRichTextAttr& attr) { attr.SetFontSize(10); });
    added += AddParagraphStyleIfMissing(sheet, "Endnotes Group", kBaseStyle,
                                        _("Style for an endnotes group."), [](wxRichTextAttr& attr) {
                                            attr.SetFontSize(14);
                                            attr.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
                                        });
    added += AddCharacterStyleIfMissing(sheet, "Citation", wxString(), wxString());
    added += AddCharacterStyleIfMissing(sheet, "Comment Text", _("Formatting for comments."), "#FEFFBB");
    added += AddCharacterStyleIfMissing(sheet, "Comment Content",
                                        _("Formatting for content referenced by comments."), "#D9DAFF");
    return added > 0;
}

bool AddCaptionStyles(wxRichTextStyleSheet* sheet)
{
    if (!sheet)
        return false;
    const auto caption = [](wxRichTextAttr& attr) {
        attr.SetFontStyle(wxFONTSTYLE_ITALIC);
        attr.SetParagraphSpacingAfter(kStep);
        attr.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    };
    int added = 0;
    added += AddParagraphStyleIfMissing(sheet, "Picture Caption", kBaseStyle,
                                        _("Style for picture captions."), caption);
    added += AddParagraphStyleIfMissing(sheet, "Table Caption", kBaseStyle, _("Style for table captions."),
                                        caption);
    return added > 0;
}

void AddListStyles(wxRichTextStyleSheet* sheet)
{
    if (!sheet)
        return;
    // Levels past the fourth repeat the last entry of each table below.
    const wxString bulletNames[] = {"standard/circle", "standard/square", "standard/circle-outline",
                                    "standard/square", "standard/circle"};
    const int arabic = wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD;
    const int numbered[] = {
        arabic, wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES,
        wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES,
        wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES, arabic};
    const int outline = wxTEXT_ATTR_BULLET_STYLE_OUTLINE | wxTEXT_ATTR_BULLET_STYLE_PERIOD;
    const int outlined[] = {outline, outline, outline, outline, arabic};
    // Levels run from 0 to 9 but the tables have five entries: level 2 reads entry 2, levels 4 to
    // 9 all read entry 4. Without the clamp the lookup would run past the end of the tables.
    const auto row = [](int level) { return std::min(level, 4); };
    const auto noName = [](int) { return wxString(); };

    AddListStyleIfMissing(
        sheet, "Bullet List 1", kStep, [](int) { return int(wxTEXT_ATTR_BULLET_STYLE_STANDARD); },
        [&](int level) { return bulletNames[row(level)]; });
    AddListStyleIfMissing(
        sheet, "Numbered List 1", kStep,
        [&](int level) { return numbered[row(level)] | wxTEXT_ATTR_BULLET_STYLE_ALIGN_RIGHT; }, noName);
    // The doubled step indents level 0 by 120 and level 9 by 1200, and gives the number twice the
    // room it has in the other two lists.
    AddListStyleIfMissing(
        sheet, "Outline List 1", 2 * kStep, [&](int level) { return outlined[row(level)]; }, noName);
}
