/*
 * Gives paragraphs list formatting, takes it off, renumbers or promotes them, and converts between
 * typed markers such as "1." and real lists. The public overloads resolve a list name to a
 * definition and end in one of three workers: SetListStyle, DoNumberList or DoListify. Each worker
 * asks ParagraphsInRange for the affected paragraphs and builds new attributes by laying list
 * attributes over those of the paragraph style. The first two write through a ParagraphEditor,
 * which has to be submitted before its changes reach the buffer when undo is on. DoListify instead
 * swaps in a set of copied paragraphs, because it alters text as well as attributes.
 */
#include "foundation/StringHelpers.h"
#include "richtextutils/AutomaticStylesInternals.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxBulletInfo.h"
#include "richtextutils/wxRichTextBinaryStorage.h"

#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>

#include <vector>

using namespace automatic_styles_internals;

namespace {

// Valid levels run from 0 to 9. This sizes the counter array in DoNumberList, so a level has to be
// clamped below it before it is used as an index.
constexpr int kLevels = 10;

bool IsContinuation(const wxRichTextAttr& attr)
{
    // The flag is tested first so that a bullet style value nobody set is not read as meaningful.
    return attr.HasBulletStyle() && (attr.GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_CONTINUATION);
}

// The paragraphs with content of the container that overlap the range, in order.
std::vector<wxRichTextParagraph*> ParagraphsInRange(wxRichTextParagraphLayoutBox* container,
                                                    const wxRichTextRange& range)
{
    std::vector<wxRichTextParagraph*> paragraphs;
    for (auto node = container->GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        // Paragraphs without children are left out, and DoListify depends on that: it takes the
        // first child without checking that there is one.
        if (!paragraph || paragraph->GetChildren().IsEmpty())
            continue;
        // Stopping here relies on the children being stored in document order, so no later
        // paragraph can start inside the range.
        if (paragraph->GetRange().GetStart() > range.GetEnd())
            break;
        // Both ends count as inside: for the range 10 to 20, a paragraph spanning 5 to 10 and one
        // spanning 20 to 25 are both taken.
        if (paragraph->GetRange().GetEnd() >= range.GetStart())
            paragraphs.push_back(paragraph);
    }
    return paragraphs;
}

// Paragraph changes made on copies inside one change-style undo action when there is one.
class ParagraphEditor
{
public:
    // Without a control or without the undo flag no action is made, and the null m_action then
    // makes Edit hand out the live paragraphs and Submit do nothing.
    ParagraphEditor(wxRichTextCtrl* control, bool withUndo, const wxString& name, wxRichTextBuffer* buffer,
                    wxRichTextParagraphLayoutBox* container, const wxRichTextRange& range)
        : m_buffer(buffer)
    {
        if (control && withUndo) {
            m_action =
                new wxRichTextAction(nullptr, name, wxRICHTEXT_CHANGE_STYLE, buffer, container, control);
            m_action->SetRange(range);
            m_action->SetPosition(control->GetCaretPosition());
        }
    }
    // Frees only an action that was never submitted, for example when a caller leaves early. After
    // Submit the pointer is null and the delete has no effect.
    ~ParagraphEditor() { delete m_action; }

    // Returns the paragraph the caller must write to. With undo on that is a copy, so changes made
    // through the original pointer would bypass the undo step, and the document stays as it was
    // until Submit.
    wxRichTextParagraph* Edit(wxRichTextParagraph* paragraph)
    {
        if (!m_action)
            return paragraph;
        auto* copy = new wxRichTextParagraph(*paragraph);
        m_action->GetNewParagraphs().AppendChild(copy);
        // A second, untouched copy goes into the old list, so that undo has the former state to
        // put back.
        m_action->GetOldParagraphs().AppendChild(new wxRichTextParagraph(*paragraph));
        return copy;
    }
    void Submit()
    {
        if (m_action)
            m_buffer->SubmitAction(m_action);
        // The buffer owns the action once it is submitted, so the pointer is dropped to keep the
        // destructor from deleting it a second time.
        m_action = nullptr;
    }

private:
    wxRichTextBuffer* m_buffer;
    wxRichTextAction* m_action = nullptr;
};

// A stored outline level wins over the indent, which is only a fallback and needs a definition to
// compare with. The result can be -1 for no level, so callers clamp it before using it as an
// index.
int LevelOf(const wxRichTextAttr& attr, const wxRichTextListStyleDefinition* listDef)
{
    if (attr.HasOutlineLevel())
        return attr.GetOutlineLevel();
    return listDef ? listDef->FindLevelForIndent(attr.GetLeftIndent()) : -1;
}

// The label a list paragraph shows: its number written as the bullet texts of the book write it (one
// rule for both, so a list turned into text keeps the labels its book showed), or its bullet text.
wxString ListItemLabel(const wxRichTextAttr& attr)
{
    // A continuation paragraph belongs to the item above it and shows no label of its own.
    if (IsContinuation(attr))
        return wxString();
    const int numbering = wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER |
                          wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER | wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER |
                          wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER;
    // The picture bits are masked off below so that a numbered style which also carries one of
    // them is still formatted as a number.
    const int pictures =
        wxTEXT_ATTR_BULLET_STYLE_SYMBOL | wxTEXT_ATTR_BULLET_STYLE_BITMAP | wxTEXT_ATTR_BULLET_STYLE_STANDARD;
    const int style = attr.GetBulletStyle();
    // Both a stored number and a numbering style are needed. A symbol paragraph that happens to
    // hold a number falls through to its bullet text.
    if (attr.HasBulletNumber() && (style & numbering))
        return FormatBulletNumber(attr.GetBulletNumber(), style & ~pictures);
    return attr.HasBulletText() ? attr.GetBulletText() : wxString();
}

struct Marker
{
    // Bullet style plus, depending on the marker, a number, a bullet name or a bullet text. The
    // number is set only when it is not zero.
    wxRichTextAttr attributes;
    // The paragraph text that is left once the marker and the spaces around it are gone.
    wxString rest;
};

// A typed list marker at the start of the text: "1.", "(3)", "b)", "o", "*", "-", a symbol...
bool ParseMarker(const wxString& text, Marker& marker)
{
    // Works by cutting recognised pieces off the front of a copy of the text while collecting
    // style bits. For "(3) abc" the copy shrinks to "3) abc", ") abc", " abc" and at last "abc",
    // with the number 3 and the parentheses style. The marker is filled in only on success, so a
    // false result leaves the caller's object as it was.
    size_t i = 0;
    while (i < text.length() && IsSpaceCharacter(text[i]))
        ++i;
    wxString rest = text.Mid(i);
    if (rest.empty())
        return false;
    int style = 0;
    int number = 0;
    wxString bulletName, bulletText;
    bool parentheses = false;
    // The opening parenthesis decides the style here. Its partner is swallowed further down
    // without adding the right-parenthesis style.
    if (rest[0] == '(') {
        parentheses = true;
        style |= wxTEXT_ATTR_BULLET_STYLE_PARENTHESES;
        rest.Remove(0, 1);
        if (rest.empty())
            return false;
    }
    const wxUniChar first = rest[0];
    if (wxIsdigit(first)) {
        size_t digits = 0;
        // Stops after nine digits, because 999999999 still fits a 32-bit int and a longer run
        // might not.
        while (digits < rest.length() && wxIsdigit(rest[digits]) && digits < 9)
            ++digits;
        rest.Mid(0, digits).ToInt(&number);
        rest.Remove(0, digits);
        style |= wxTEXT_ATTR_BULLET_STYLE_ARABIC;
    } else if (wxIsalpha(first) && rest.length() >= 2 && !wxIsalpha(rest[1])) {
        // Tested before the general letter cases, so a lower-case "o" becomes a hollow circle
        // bullet and not item 15.
        if (first == 'o') {
            style |= wxTEXT_ATTR_BULLET_STYLE_STANDARD;
            bulletName = "standard/circle-outline";
        } else if (wxIsupper(first)) {
            style |= wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER;
            // Letters become their place in the alphabet: "C" has the code 67 and gives 3, and "b"
            // in the branch below has 98 and gives 2.
            number = int(first.GetValue()) - 64;
        } else {
            style |= wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER;
            number = int(first.GetValue()) - 96;
        }
        // Any other character needs a space, ")" or "." right after it. Text that merely opens
        // with punctuation, such as a quotation mark before a word, is thereby not taken for a
        // bullet.
        rest.Remove(0, 1);
    } else if (!wxIsalpha(first) && rest.length() >= 2 &&
               (IsSpaceCharacter(rest[1]) || rest[1] == ')' || rest[1] == '.')) {
        // These three typed characters share one standard bullet, so paragraphs typed with
        // different ones can end up in the same list style. Other symbols are kept as bullet text.
        if (first == '*' || first == '-' || first == '~') {
            style |= wxTEXT_ATTR_BULLET_STYLE_STANDARD;
            bulletName = "standard/circle";
        } else {
            style |= wxTEXT_ATTR_BULLET_STYLE_SYMBOL;
            bulletText = wxString(first);
        }
        rest.Remove(0, 1);
    } else {
        return false;
    }
    const auto skipSpace = [&rest]() {
        size_t n = 0;
        while (n < rest.length() && IsSpaceCharacter(rest[n]))
            ++n;
        rest.Remove(0, n);
    };
    // Spaces are allowed between the number and its closing character, so "3 )" reads like "3)".
    skipSpace();
    if (!rest.empty() && rest[0] == ')') {
        rest.Remove(0, 1);
        if (!parentheses)
            style |= wxTEXT_ATTR_BULLET_STYLE_RIGHT_PARENTHESIS;
    }
    // Checked after the parenthesis, so "1)." loses both characters and gets both styles, whereas
    // in "1.)" only the period is taken and ")" stays in the text.
    if (!rest.empty() && rest[0] == '.') {
        rest.Remove(0, 1);
        style |= wxTEXT_ATTR_BULLET_STYLE_PERIOD;
    }
    skipSpace();
    style |= wxTEXT_ATTR_BULLET_STYLE_ALIGN_RIGHT;
    marker.attributes = wxRichTextAttr();
    marker.attributes.SetBulletStyle(style);
    // Zero stands for no number, which is how bullets arrive here. DoListify makes the same test
    // before it copies the number.
    if (number != 0)
        marker.attributes.SetBulletNumber(number);
    if (!bulletName.empty())
        marker.attributes.SetBulletName(bulletName);
    if (!bulletText.empty())
        marker.attributes.SetBulletText(bulletText);
    marker.rest = rest;
    return true;
}

// Looks for a list whose first level has the same bullet style, name and text, and builds a new
// one only when none matches. The number is not compared, so "1." and "7." lead to the same list.
wxRichTextListStyleDefinition* FindOrCreateListStyle(wxRichTextStyleSheet* sheet,
                                                     const wxRichTextAttr& parsed, bool& created)
{
    created = false;
    for (size_t i = 0; i < sheet->GetListStyleCount(); ++i) {
        wxRichTextListStyleDefinition* def = sheet->GetListStyle(i);
        const wxRichTextAttr* level0 = def->GetLevelAttributes(0);
        // GetLevelAttributes may return null, so the pointer is tested before the three
        // comparisons.
        if (level0 && level0->GetBulletStyle() == parsed.GetBulletStyle() &&
            level0->GetBulletName() == parsed.GetBulletName() &&
            level0->GetBulletText() == parsed.GetBulletText())
            return def;
    }
    const bool bullets = (parsed.GetBulletStyle() &
                          (wxTEXT_ATTR_BULLET_STYLE_SYMBOL | wxTEXT_ATTR_BULLET_STYLE_STANDARD)) != 0;
    const wxString stem = bullets ? "Bullet List" : "Numbered List";
    wxString name;
    // The empty name forces the first pass, after which the count rises until the sheet has no
    // such list: with "Numbered List 1" present the new one becomes "Numbered List 2".
    for (int n = 1; name.empty() || sheet->FindListStyle(name); ++n)
        name = wxString::Format("%s %d", stem, n);
    auto* def = new wxRichTextListStyleDefinition(name);
    wxRichTextAttr levelAttributes = parsed;
    // The number belongs to the paragraph that was parsed. Left in the definition, it would be
    // applied to other paragraphs that use the list.
    levelAttributes.SetBulletNumber(0);
    levelAttributes.RemoveFlag(wxTEXT_ATTR_BULLET_NUMBER);
    for (int level = 0; level < kLevels; ++level) {
        // Each level sits 60 further in than the one before, from 60 at level 0 to 600 at level 9,
        // in tenths of a millimetre. The sub-indent of 60 sets the text off from the bullet.
        levelAttributes.SetLeftIndent(60 * (level + 1), 60);
        def->SetLevelAttributes(level, levelAttributes);
    }
    // The sheet owns the definition from here on, so the caller must not delete the pointer it
    // gets back.
    sheet->AddListStyle(def);
    created = true;
    return def;
}

} // namespace

// An unknown name gives a null definition, and the overload below takes null as the request to
// remove list formatting.
bool wxAutomaticStylesHelper::SetListStyle(const wxRichTextRange& range, const wxString& listStyleName,
                                           int flags, int startNumber, int level)
{
    wxRichTextStyleSheet* sheet = GetStyleSheet();
    if (!m_buffer || !sheet)
        return false;
    return SetListStyle(range, sheet->FindListStyle(listStyleName), flags, startNumber, level);
}

// With a definition, the list attributes are laid over the paragraph style; with null, the
// paragraphs lose their list. A paragraph with a named style keeps that style, while one with an
// automatic style or none is given an automatic style for what is not list formatting.
bool wxAutomaticStylesHelper::SetListStyle(const wxRichTextRange& range,
                                           wxRichTextListStyleDefinition* listDef, int flags, int startNumber,
                                           int level)
{
    wxRichTextStyleSheet* sheet = GetStyleSheet();
    wxRichTextParagraphLayoutBox* container = GetWorkingContainer();
    if (!m_buffer || !sheet || !container)
        return false;
    ParagraphEditor editor(m_control, flags & wxRICHTEXT_SETSTYLE_WITH_UNDO, _("Change List Style"), m_buffer,
                           container, range);
    bool anyCreated = false;
    int next = startNumber;
    for (wxRichTextParagraph* original : ParagraphsInRange(container, range)) {
        // Skipped before Edit is called, so paragraphs that were in no list do not enter the undo
        // action.
        if (!listDef && original->GetAttributes().GetListStyleName().empty())
            continue;
        wxRichTextParagraph* paragraph = editor.Edit(original);
        wxRichTextAttr& attr = paragraph->GetAttributes();
        if (!listDef) {
            // Read before the attributes are overwritten, since the name is needed both to find
            // the style and to set it again afterwards.
            const wxString styleName = attr.GetParagraphStyleName();
            attr.SetListStyleName(wxString());
            attr.SetLeftIndent(0, 0);
            attr.SetBulletText(wxString());
            attr.SetFlags(attr.GetFlags() & wxTEXT_ATTR_LIST_STYLE_NAME);
            if (wxRichTextParagraphStyleDefinition* def =
                    styleName.empty() ? nullptr : sheet->FindParagraphStyle(styleName)) {
                attr = def->GetStyleMergedWithBase(sheet);
                attr.SetParagraphStyleName(styleName);
            }
            continue;
        }
        // An explicit level counts only with the matching flag; otherwise the paragraph's own
        // outline level or indent decides.
        int paragraphLevel = (flags & wxRICHTEXT_SETSTYLE_SPECIFY_LEVEL) ? level : LevelOf(attr, listDef);
        if (paragraphLevel < 0)
            paragraphLevel = -1;
        // Together with the test above this leaves -1 for no level or a value from 0 to 9: a level
        // of 12 becomes 9 and one of -5 becomes -1.
        paragraphLevel = wxMin(paragraphLevel, kLevels - 1);
        // The number is saved because the attributes are replaced as a whole below and the list
        // definition does not know which item this is.
        const bool hadNumber = attr.HasBulletNumber();
        const int number = attr.GetBulletNumber();
        const wxString styleName = attr.HasParagraphStyleName() ? attr.GetParagraphStyleName() : wxString();
        wxRichTextParagraphStyleDefinition* current =
            styleName.empty() ? nullptr : sheet->FindParagraphStyle(styleName);
        wxString baseName;
        if (current)
            baseName = IsAutomaticStyleName(styleName) ? current->GetBaseStyle() : styleName;

        // A named style stays the paragraph's style and the list level is applied over it, so no
        // automatic style is created here.
        if (!styleName.empty() && !IsAutomaticStyleName(styleName)) {
            wxRichTextAttr result = current ? current->GetStyleMergedWithBase(sheet) : wxRichTextAttr();
            result.SetParagraphStyleName(styleName);
            if (paragraphLevel >= 0)
                result.Apply(listDef->GetCombinedStyleForLevel(paragraphLevel, sheet));
            const wxRichTextAttr* levelAttributes =
                paragraphLevel >= 0 ? listDef->GetLevelAttributes(paragraphLevel) : nullptr;
            // Indents are set outright from the level, with 0 as the fallback, so that an indent
            // from the paragraph style cannot show through.
            result.SetLeftIndent(levelAttributes ? levelAttributes->GetLeftIndent() : 0,
                                 levelAttributes ? levelAttributes->GetLeftSubIndent() : 0);
            result.SetListStyleName(listDef->GetName());
            result.SetOutlineLevel(paragraphLevel);
            if (hadNumber)
                result.SetBulletNumber(number);
            attr = result;
        } else {
            wxRichTextAttr own = current ? current->GetStyleMergedWithBase(sheet) : attr;
            // Bullet, number and list name are taken out before the style lookup. Otherwise two
            // items differing only in their number would each need an automatic style of their
            // own.
            RemoveFlags(own, wxTEXT_ATTR_PARAGRAPH_STYLE_NAME | wxTEXT_ATTR_LIST_STYLE_NAME |
                                 wxTEXT_ATTR_BULLET_STYLE | wxTEXT_ATTR_BULLET_NUMBER |
                                 wxTEXT_ATTR_BULLET_TEXT | wxTEXT_ATTR_BULLET_NAME);
            bool created = false;
            wxRichTextParagraphStyleDefinition* style =
                FindOrCreateParagraphStyle(sheet, own, wxRichTextStyleApplyInfo(), baseName, created);
            anyCreated |= created;
            // Falls back to the stripped attributes when no style could be found or made, so the
            // list formatting is still applied.
            wxRichTextAttr result = style ? style->GetStyleMergedWithBase(sheet) : own;
            if (style)
                result.SetParagraphStyleName(style->GetName());
            const wxRichTextAttr listAttributes =
                paragraphLevel >= 0 ? listDef->GetCombinedStyleForLevel(paragraphLevel, sheet)
                                    : listDef->GetStyleMergedWithBase(sheet);
            result.Apply(listAttributes);
            result.SetLeftIndent(listAttributes.GetLeftIndent(), listAttributes.GetLeftSubIndent());
            result.SetListStyleName(listDef->GetName());
            // Without a level the flag is removed, so that LevelOf later falls back to the indent
            // instead of reading an old level.
            if (paragraphLevel >= 0)
                result.SetOutlineLevel(paragraphLevel);
            else
                result.RemoveFlag(wxTEXT_ATTR_OUTLINE_LEVEL);
            if (hadNumber)
                result.SetBulletNumber(number);
            attr = result;
        }
        // Renumbering overrides the number kept above: starting at 5, three paragraphs get 5, 6
        // and 7. The count goes up for continuation paragraphs too.
        if (flags & wxRICHTEXT_SETSTYLE_RENUMBER)
            attr.SetBulletNumber(next);
        ++next;
    }
    editor.Submit();
    container->Invalidate(range);
    // Listeners are told once, after the loop, however many automatic styles were added.
    if (anyCreated)
        NotifyStyleSheetChanged(m_buffer, m_control, sheet);
    return true;
}

bool wxAutomaticStylesHelper::ClearListStyle(const wxRichTextRange& range, int flags)
{
    // The cast selects the overload that takes a definition. The start number and level passed
    // here are not read on the clearing path.
    return SetListStyle(range, static_cast<wxRichTextListStyleDefinition*>(nullptr), flags, 1, -1);
}

bool wxAutomaticStylesHelper::NumberList(const wxRichTextRange& range, const wxString& listStyleName,
                                         int flags, int startNumber, int level)
{
    wxRichTextStyleSheet* sheet = GetStyleSheet();
    // An empty or unknown name becomes null, which makes DoNumberList use the list each paragraph
    // already names.
    wxRichTextListStyleDefinition* def =
        sheet && !listStyleName.empty() ? sheet->FindListStyle(listStyleName) : nullptr;
    return NumberList(range, def, flags, startNumber, level);
}

bool wxAutomaticStylesHelper::NumberList(const wxRichTextRange& range, wxRichTextListStyleDefinition* listDef,
                                         int flags, int startNumber, int level)
{
    // A promotion of 0 switches off the level shift, so the second range has no influence here.
    return DoNumberList(range, range, 0, listDef, flags, startNumber, level);
}

bool wxAutomaticStylesHelper::PromoteList(int promotion, const wxRichTextRange& range,
                                          const wxString& listStyleName, int flags, int level)
{
    wxRichTextStyleSheet* sheet = GetStyleSheet();
    wxRichTextListStyleDefinition* def =
        sheet && !listStyleName.empty() ? sheet->FindListStyle(listStyleName) : nullptr;
    return PromoteList(promotion, range, def, flags, level);
}

bool wxAutomaticStylesHelper::PromoteList(int promotion, const wxRichTextRange& range,
                                          wxRichTextListStyleDefinition* listDef, int flags, int level)
{
    return DoNumberList(range, range, promotion, listDef, flags, 1, level);
}

// Goes through the range with one counter for each level, shifts levels where promotion is asked
// for and rebuilds each list paragraph from its paragraph style plus the list level. Paragraphs
// without a usable list are passed over and do not advance a counter.
bool wxAutomaticStylesHelper::DoNumberList(const wxRichTextRange& range,
                                           const wxRichTextRange& promotionRange, int promotion,
                                           wxRichTextListStyleDefinition* listDef, int flags, int startNumber,
                                           int level)
{
    wxRichTextStyleSheet* sheet = GetStyleSheet();
    wxRichTextParagraphLayoutBox* container = GetWorkingContainer();
    if (!m_buffer || !sheet || !container)
        return false;
    const bool renumber = (flags & wxRICHTEXT_SETSTYLE_RENUMBER) != 0;
    int counters[kLevels];
    // Counters start one below the first number because they are raised before use: a start of 5
    // stores 4 and the first item gets 5. The value -1 means not known yet, and such a counter
    // takes its value from the first paragraph that uses it.
    const int initial = startNumber != -1 ? startNumber - 1 : renumber ? 0 : -1;
    for (int& counter : counters)
        counter = initial;
    int currentLevel = -1;

    ParagraphEditor editor(m_control, flags & wxRICHTEXT_SETSTYLE_WITH_UNDO, _("Renumber List"), m_buffer,
                           container, range);
    for (wxRichTextParagraph* original : ParagraphsInRange(container, range)) {
        const wxRichTextAttr& before = original->GetAttributes();
        wxRichTextListStyleDefinition* def = listDef;
        if (!def && !before.GetListStyleName().empty())
            def = sheet->FindListStyle(before.GetListStyleName());
        if (!def)
            continue;
        int paragraphLevel = level != -1 ? level : LevelOf(before, def);
        bool promoted = false;
        if (promotion != 0 && promotionRange.GetStart() <= original->GetRange().GetEnd() &&
            promotionRange.GetEnd() >= original->GetRange().GetStart()) {
            // Promotion moves towards level 0, so promoting level 3 by 1 gives 2, and a negative
            // promotion demotes.
            paragraphLevel -= promotion;
            promoted = true;
        }
        // Ten counters: a level given or stored outside them is held at the nearest one.
        paragraphLevel = wxMax(0, wxMin(paragraphLevel, kLevels - 1));
        if (currentLevel == -1) {
            currentLevel = paragraphLevel;
        } else if (paragraphLevel > currentLevel) {
            // Going deeper restarts the levels entered, while going back leaves the outer counters
            // alone. Starting at 1, items on levels 0, 1, 1, 0 count 1, 1, 2, 2, and a following
            // level 1 item begins at 1 again.
            for (int l = currentLevel + 1; l <= paragraphLevel; ++l)
                counters[l] = 0;
            currentLevel = paragraphLevel;
        } else {
            currentLevel = paragraphLevel;
        }
        const bool continuation = IsContinuation(before);
        int& counter = counters[currentLevel];
        // A counter not known yet adopts the paragraph's own number, or 1 without one. Otherwise
        // only real items raise it, and a continuation shares the number of the item before it.
        if (counter == -1)
            counter = before.HasBulletNumber() ? before.GetBulletNumber() : 1;
        else if (!continuation)
            ++counter;

        // Built apart from the paragraph because, without undo, the attributes read through
        // "before" are the very ones replaced at the end of the loop.
        wxRichTextAttr result;
        wxRichTextParagraphStyleDefinition* style =
            before.HasParagraphStyleName() && !before.GetParagraphStyleName().empty()
                ? sheet->FindParagraphStyle(before.GetParagraphStyleName())
                : nullptr;
        if (style) {
            result = style->GetStyleMergedWithBase(sheet);
            result.SetParagraphStyleName(style->GetName());
        } else {
            result = before;
        }
        result.Apply(def->GetCombinedStyleForLevel(paragraphLevel, sheet));
        // A promoted paragraph gets the counter even without renumbering, as its old number
        // belonged to another level. The others keep the number they had.
        if (renumber || promoted)
            result.SetBulletNumber(counter);
        else if (before.HasBulletNumber())
            result.SetBulletNumber(before.GetBulletNumber());
        result.SetListStyleName(def->GetName());
        result.SetOutlineLevel(paragraphLevel);
        // Outline lists show the whole path of counters: with 2, 1 and 3 on the first three
        // levels, a level 2 item reads "2.1.3".
        if (result.HasBulletStyle() && (result.GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_OUTLINE)) {
            wxString text;
            for (int l = 0; l <= currentLevel; ++l)
                text << (l ? "." : "") << wxString::Format("%d", counters[l]);
            result.SetBulletText(text);
        }
        // The list's own bullet style has replaced the paragraph's by now, so the continuation bit
        // has to be put back.
        if (continuation)
            result.SetBulletStyle(result.GetBulletStyle() | wxTEXT_ATTR_BULLET_STYLE_CONTINUATION);
        editor.Edit(original)->SetAttributes(result);
    }
    editor.Submit();
    container->Invalidate(range);
    return true;
}

// With listify set, typed markers are parsed, cut from the text and replaced by list formatting.
// Without it, the labels are written into the text and the list formatting is removed.
bool wxAutomaticStylesHelper::DoListify(const wxRichTextRange& range, const wxString& numberedListStyleName,
                                        const wxString& bulletedListStyleName, int flags, bool listify)
{
    wxRichTextStyleSheet* sheet = GetStyleSheet();
    wxRichTextParagraphLayoutBox* container = GetWorkingContainer();
    if (!m_buffer || !sheet || !container)
        return false;
    // Looked up as the toolkit's list commands do; the markers decide the lists made.
    (void)sheet->FindListStyle(numberedListStyleName);
    (void)sheet->FindListStyle(bulletedListStyleName);

    const std::vector<wxRichTextParagraph*> paragraphs = ParagraphsInRange(container, range);
    const bool withUndo = m_control && (flags & wxRICHTEXT_SETSTYLE_WITH_UNDO);
    // Holds a copy of each paragraph in the range, changed or not, since the undo path replaces
    // the whole span. The container owns the copies, so they are freed with it if nothing changed.
    wxRichTextParagraphLayoutBox copies;
    bool changed = false;
    bool anyCreated = false;
    for (wxRichTextParagraph* original : paragraphs) {
        wxRichTextParagraph* paragraph = original;
        if (withUndo) {
            paragraph = new wxRichTextParagraph(*original);
            copies.AppendChild(paragraph);
        }
        wxRichTextAttr& attr = paragraph->GetAttributes();
        auto* firstText = wxDynamicCast(paragraph->GetChildren().GetFirst()->GetData(), wxRichTextPlainText);
        if (listify) {
            // Paragraphs already in a list, or beginning with something other than text such as an
            // image, have no marker to parse.
            if (!attr.GetListStyleName().empty() || !firstText)
                continue;
            Marker marker;
            if (!ParseMarker(firstText->GetText(), marker))
                continue;
            // The typed marker goes because the list now draws it; left in, the item would show it
            // twice.
            firstText->SetText(marker.rest);
            bool created = false;
            wxRichTextListStyleDefinition* def = FindOrCreateListStyle(sheet, marker.attributes, created);
            anyCreated |= created;
            attr.Apply(def->GetCombinedStyleForLevel(0, sheet));
            if (marker.attributes.GetBulletNumber() != 0)
                attr.SetBulletNumber(marker.attributes.GetBulletNumber());
            attr.SetOutlineLevel(0);
            attr.SetListStyleName(def->GetName());
            changed = true;
        } else {
            if (attr.GetListStyleName().empty() || !sheet->FindListStyle(attr.GetListStyleName()))
                continue;
            if (!IsContinuation(attr)) {
                // The label comes from the attributes, so it must be built before they are reset
                // below.
                const wxString label = ListItemLabel(attr) + " ";
                if (firstText) {
                    firstText->SetText(label + firstText->GetText());
                } else {
                    // An item that begins with an image, for example, has no text to extend, so
                    // the label becomes a new text object in front of it.
                    auto* text = new wxRichTextPlainText(label, paragraph);
                    paragraph->InsertChild(text, paragraph->GetChildren().GetFirst()->GetData());
                }
            }
            if (attr.HasParagraphStyleName())
                if (wxRichTextParagraphStyleDefinition* def =
                        sheet->FindParagraphStyle(attr.GetParagraphStyleName())) {
                    // The paragraph returns to the sheet defaults with its own style on top. If no
                    // such style is found, only the list fields are removed below and the rest,
                    // indent included, stays.
                    wxRichTextAttr result = GetDefaultAttributesFromSheet(sheet);
                    result.Apply(def->GetStyleMergedWithBase(sheet));
                    result.SetParagraphStyleName(def->GetName());
                    attr = result;
                }
            attr.SetBulletText(wxString());
            RemoveFlags(attr, wxTEXT_ATTR_LIST_STYLE_NAME | wxTEXT_ATTR_BULLET_STYLE |
                                  wxTEXT_ATTR_BULLET_NUMBER | wxTEXT_ATTR_BULLET_NAME);
            changed = true;
        }
    }
    if (withUndo && changed && !paragraphs.empty()) {
        // The changed paragraphs replace the old ones as one step the user can undo.
        const long start = paragraphs.front()->GetRange().GetStart();
        const wxRichTextRange span(start, paragraphs.back()->GetRange().GetEnd());
        m_control->BeginBatchUndo(listify ? _("Listify") : _("Delistify"));
        // The start was saved beforehand because this call removes the old paragraphs. The copies
        // then get positions of their own and go in at that same start, all within one batch.
        container->DeleteRangeWithUndo(span, m_control, m_buffer);
        copies.UpdateRanges();
        container->InsertParagraphsWithUndo(m_buffer, start, copies, m_control, 0);
        m_control->EndBatchUndo();
    } else if (!withUndo) {
        // The paragraphs were edited in place and their text may have changed length, so positions
        // must be worked out anew before the layout is invalidated.
        container->UpdateRanges();
        container->Invalidate(wxRICHTEXT_ALL);
    }
    if (anyCreated)
        NotifyStyleSheetChanged(m_buffer, m_control, sheet);
    return true;
}

bool wxAutomaticStylesHelper::Listify(const wxRichTextRange& range, const wxString& numberedListStyleName,
                                      const wxString& bulletedListStyleName, int flags, bool listify)
{
    if (!GetStyleSheet())
        return false;
    return DoListify(range, numberedListStyleName, bulletedListStyleName, flags, listify);
}
