// Word's numbering part: each list definition becomes a list style of ten levels, each numbering
// instance remembers its definition and the levels whose start it overrides. Also Word's contextual
// spacing, which like numbering only shows across neighbouring paragraphs.

#include "formats/SafeXmlDocument.h"
#include "formats/wxRichTextDOCXHandler.h"

#include <wx/richtext/richtextstyles.h>

#include <algorithm>

namespace {

// Word's own bullets are letters of symbol fonts, in the private use area: no other font shows them.
bool IsSymbolFontCharacter(const wxString& text)
{
    return std::any_of(text.begin(), text.end(), [](wxUniChar c) { return c >= 0xE000 && c <= 0xF8FF; });
}

} // namespace

// The steps build on one another: the paragraph properties give the indents, the bullet bits
// follow, the run properties are merged on top, and the gap after the number is worked out last
// from the finished indents. The level index is returned rather than stored, and ReadNumbering
// drops a result outside 0 to 9.
int wxRichTextDOCXHandler::ReadNumberingLevel(const SafeXmlNode* level, wxRichTextAttr& attributes)
{
    // Clamped before the cast to int, to bounds that themselves lie outside 0 to 9: a huge index
    // ends as 100 and is skipped by the caller instead of wrapping round into a valid level.
    const int index = int(std::clamp(ToNumber(level->GetAttribute("w:ilvl"), 0), -1L, 100L));
    const wxString startText = GetChildAttribute("w:start", "w:val", level);
    // An absent start means 1, while a written 0 is kept, so a list may begin at 0.
    const long start = startText.empty() ? 1 : std::clamp(ToNumber(startText, 0), 0L, 100000L);
    const wxString format = GetChildAttribute("w:numFmt", "w:val", level);
    wxString text = GetChildAttribute("w:lvlText", "w:val", level).Left(64);
    const wxString justification = GetChildAttribute("w:lvlJc", "w:val", level);
    if (std::any_of(text.begin(), text.end(), [](wxUniChar c) { return c < 32; }))
        text.clear();

    const SafeXmlNode* pPr = FindChild("w:pPr", level);
    ReadParagraphProperties(pPr, attributes);
    if (format != "none") {
        // A format not named below leaves this at 0: the level gets no kind of number, though
        // alignment and punctuation bits can still be added.
        int bullet = 0;
        if (format == "decimal")
            bullet = wxTEXT_ATTR_BULLET_STYLE_ARABIC;
        else if (format == "bullet")
            bullet = wxTEXT_ATTR_BULLET_STYLE_SYMBOL;
        else if (format == "lowerRoman")
            bullet = wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER;
        else if (format == "upperRoman")
            bullet = wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER;
        else if (format == "lowerLetter")
            bullet = wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER;
        else if (format == "upperLetter")
            bullet = wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER;
        if (justification == "right")
            bullet |= wxTEXT_ATTR_BULLET_STYLE_ALIGN_RIGHT;
        else if (justification == "center")
            bullet |= wxTEXT_ATTR_BULLET_STYLE_ALIGN_CENTRE;
        if (format == "bullet") {
            // A symbol-font bullet shows as the usual round one.
            if (text.empty() || IsSymbolFontCharacter(text))
                bullet = (bullet & ~wxTEXT_ATTR_BULLET_STYLE_SYMBOL) | wxTEXT_ATTR_BULLET_STYLE_STANDARD;
            else
                attributes.SetBulletText(text);
            if (bullet & wxTEXT_ATTR_BULLET_STYLE_STANDARD)
                attributes.SetBulletName("standard/circle");
        }
        // The level text carries the punctuation as written: "(%1)" gives parentheses, "%1)" the
        // right one alone. The period is tested apart from the brackets, so "(%1)." gets both
        // bits.
        if (text.Contains("(") && text.Contains(")"))
            bullet |= wxTEXT_ATTR_BULLET_STYLE_PARENTHESES;
        else if (text.Contains(")"))
            bullet |= wxTEXT_ATTR_BULLET_STYLE_RIGHT_PARENTHESIS;
        // Trim works in place, so a copy is trimmed and the text itself keeps its spaces; "%1. "
        // still counts as ending in a period.
        if (wxString(text).Trim().Trim(false).EndsWith("."))
            bullet |= wxTEXT_ATTR_BULLET_STYLE_PERIOD;
        attributes.SetBulletStyle(bullet);
    } else if (attributes.GetLeftSubIndent() > 0) {
        attributes.SetLeftIndent(attributes.GetLeftIndent() + attributes.GetLeftSubIndent(), 0);
    }

    // Read into attributes of their own so that the font face can be taken out before the rest is
    // merged. The face matters to the bullet's sign, and is handed on as the bullet font just for
    // a symbol bullet that shows its own text.
    wxRichTextAttr run;
    ReadRunProperties(FindChild("w:rPr", level), run);
    if (run.HasFontFaceName()) {
        if (!IsSymbolFontCharacter(text) && (attributes.GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_SYMBOL))
            attributes.SetBulletFont(run.GetFontFaceName());
        // The mask covers the whole font group, size and weight included, so a level that names a
        // face passes neither of those to Apply below, while its colour still goes through.
        run.SetFlags(run.GetFlags() & ~wxTEXT_ATTR_FONT);
        run.SetFontFaceName(wxString());
    }
    attributes.Apply(run);

    if (index >= 0 && index <= 9) {
        if (attributes.GetLeftSubIndent() < 1) {
            int subIndent = 40;
            // The number stands before the first tab stop beyond the indent, where Word starts the text.
            if (const SafeXmlNode* tabs = FindChild("w:tabs", pPr))
                for (const SafeXmlNode* tab : tabs->FindChildren("w:tab")) {
                    // Twips are 1440 to the inch and indents are tenths of a millimetre, 254 to
                    // the inch. With a left indent of 63, tabs at 360 and 720 twips become 63 and
                    // 127: the first is not beyond the indent, the second is, and the sub-indent
                    // becomes 64. Without such a tab the default of 40, four millimetres, stands.
                    const long twips = ToNumber(tab->GetAttribute("w:pos"), -1);
                    const int tenths = twips >= 0 && twips <= 31680 ? int(twips * 254 / 1440) : -1;
                    if (tenths > attributes.GetLeftIndent()) {
                        subIndent = tenths - attributes.GetLeftIndent();
                        break;
                    }
                }
            attributes.SetLeftIndent(attributes.GetLeftIndent(), subIndent);
        }
        // A start of 1 is left unset; ReadNumbering takes a missing bullet number as 1.
        if (start != 1)
            attributes.SetBulletNumber(int(start));
    }
    return index;
}

// One pass turns definitions into list styles and notes what the numbering instances refer to.
// Definitions that merely name a numbering style are collected and joined after the pass, because
// the definition they share may come later in the part. Without a style sheet the maps are still
// filled, but no list style is kept.
void wxRichTextDOCXHandler::ReadNumbering(SafeXmlNode* root)
{
    if (!root)
        return;
    wxRichTextStyleSheet* sheet = m_buffer ? m_buffer->GetStyleSheet() : nullptr;
    wxArrayString usedLinks;
    wxArrayString givenNames;
    wxArrayString linkingIds;
    wxArrayString numStyleLinks;
    std::unordered_map<wxString, wxString> linkedNames;
    int counter = 1;
    for (SafeXmlNode* child = root->GetFirstChild(); child; child = child->GetNext()) {
        if (child->GetName() == "w:abstractNum") {
            const wxString id = child->GetAttribute("w:abstractNumId").Left(64);
            const wxString styleLink = GetChildAttribute("w:styleLink", "w:val", child).Left(256);
            const wxString numStyleLink = GetChildAttribute("w:numStyleLink", "w:val", child).Left(256);
            // A definition gets a list style of its own when it has neither link, or when it is
            // the first to define its numbering style. One with just w:numStyleLink makes nothing
            // here and is resolved after the loop. Of two definitions with the same id the first
            // is kept.
            const bool make = (styleLink.empty() && numStyleLink.empty()) ||
                              (!styleLink.empty() && usedLinks.Index(styleLink) == wxNOT_FOUND);
            if (make && !m_abstractLevels.count(id)) {
                if (!styleLink.empty())
                    usedLinks.Add(styleLink);
                wxString name = styleLink;
                // The numbering style's name is tried first, then List1, List2 and so on until one
                // is free. The names given so far are checked as well as the sheet, since without
                // a sheet nothing else remembers them.
                while (name.empty() || (sheet && sheet->FindListStyle(name, true)) ||
                       givenNames.Index(name) != wxNOT_FOUND)
                    name = wxString::Format("List%d", counter++);
                givenNames.Add(name);
                // The suffix keeps the ids of list definitions apart from other ids in the same
                // map; a lookup must add it too.
                m_styleIdMap[id + " _list"] = name;
                if (!styleLink.empty())
                    linkedNames[styleLink] = name;
                std::vector<NumberingLevel> levels(10);
                auto* definition = new wxRichTextListStyleDefinition(name);
                for (SafeXmlNode* level : child->FindChildren("w:lvl")) {
                    wxRichTextAttr attributes;
                    const int index = ReadNumberingLevel(level, attributes);
                    // Word has nine levels and the rich text ten; anything beyond is no level.
                    if (index < 0 || index > 9)
                        continue;
                    definition->SetLevelAttributes(index, attributes);
                    NumberingLevel& entry = levels[size_t(index)];
                    entry.m_format = GetChildAttribute("w:numFmt", "w:val", level);
                    entry.m_text = GetChildAttribute("w:lvlText", "w:val", level).Left(64);
                    entry.m_start = attributes.HasBulletNumber() ? attributes.GetBulletNumber() : 1;
                }
                m_abstractLevels[id] = levels;
                // The sheet owns the definition once it is added; without a sheet it has to be
                // deleted here.
                if (sheet)
                    sheet->AddListStyle(definition);
                else
                    delete definition;
            }
            if (!numStyleLink.empty()) {
                linkingIds.Add(id);
                numStyleLinks.Add(numStyleLink);
            }
        } else if (child->GetName() == "w:num") {
            const wxString id = child->GetAttribute("w:numId").Left(64);
            const wxString abstract = GetChildAttribute("w:abstractNumId", "w:val", child).Left(64);
            m_abstractNumIds[id] = abstract;
            // Minus one marks a level without an override, because 0 is a valid start.
            std::vector<int> overrides(10, -1);
            for (SafeXmlNode* levelOverride : child->FindChildren("w:lvlOverride")) {
                const wxString levelText = levelOverride->GetAttribute("w:ilvl");
                const wxString startText = GetChildAttribute("w:startOverride", "w:val", levelOverride);
                const long level = ToNumber(levelText, -1);
                if (!levelText.empty() && !startText.empty() && level >= 0 && level <= 9)
                    overrides[size_t(level)] = int(std::clamp(ToNumber(startText, 0), 0L, 100000L));
            }
            m_numberingItems[id] = overrides;
        }
    }
    // A definition that only refers to a numbering style shares the list of the definition that
    // defines that style.
    for (size_t i = 0; i < linkingIds.size(); ++i) {
        const auto found = linkedNames.find(numStyleLinks[i]);
        if (found != linkedNames.end()) {
            m_styleIdMap[linkingIds[i] + " _list"] = found->second;
            const auto defining = std::find_if(m_abstractLevels.begin(), m_abstractLevels.end(), [&](const auto& entry) {
                return GetMappedName(entry.first + " _list") == found->second;
            });
            // The levels are copied from the defining list, found through the shared mapped name.
            // A definition that already has levels of its own keeps them.
            if (defining != m_abstractLevels.end() && !m_abstractLevels.count(linkingIds[i]))
                m_abstractLevels[linkingIds[i]] = defining->second;
        }
    }
}

// A paragraph loses the space towards a neighbour of the same style by moving to a derived style.
// Of three "Body" paragraphs with space on both sides, the first gets "Body No Space After", the
// second "Body No Space" and the third "Body No Space Before". The result is the number of
// paragraphs changed.
int wxRichTextDOCXHandler::ApplyContextualSpacing(wxRichTextParagraphLayoutBox* container)
{
    wxRichTextStyleSheet* sheet = m_buffer ? m_buffer->GetStyleSheet() : nullptr;
    if (!sheet || !container || m_contextualSpacingStyles.empty())
        return 0;
    const auto asksForIt = [this, sheet](const wxString& styleName) {
        wxString name = styleName;
        // Base chains are short; the guard stops a chain that loops.
        for (int guard = 0; guard < 64 && !name.empty(); ++guard) {
            if (m_contextualSpacingStyles.Index(name) != wxNOT_FOUND)
                return true;
            const wxRichTextParagraphStyleDefinition* style = sheet->FindParagraphStyle(name, false);
            name = style ? style->GetBaseStyle() : wxString();
        }
        return false;
    };
    const auto styleOf = [](const wxRichTextObject* object) {
        const auto* paragraph = wxDynamicCast(object, wxRichTextParagraph);
        return paragraph && paragraph->GetAttributes().HasParagraphStyleName()
                   ? paragraph->GetAttributes().GetParagraphStyleName() : wxString();
    };
    int count = 0;
    // Boxes still to visit instead of recursion: tables nest cells in paragraphs in cells.
    std::vector<wxRichTextParagraphLayoutBox*> pending{container};
    while (!pending.empty()) {
        wxRichTextParagraphLayoutBox* box = pending.back();
        pending.pop_back();
        const wxRichTextObjectList& children = box->GetChildren();
        std::vector<wxRichTextObject*> list(children.begin(), children.end());
        // The names are taken before anything is changed: once the first paragraph carries a
        // derived name, its neighbour would no longer match it.
        std::vector<wxString> names;
        for (wxRichTextObject* object : list)
            names.push_back(styleOf(object));
        for (size_t i = 0; i < list.size(); ++i) {
            auto* paragraph = wxDynamicCast(list[i], wxRichTextParagraph);
            if (!paragraph)
                continue;
            // Inner boxes are queued before the style test, so those in a paragraph without a
            // style are visited too. The table is tested first because it is itself a kind of box;
            // its cells are queued one by one, so paragraphs of different cells are not compared
            // as neighbours.
            for (wxRichTextObject* child : paragraph->GetChildren())
                if (auto* table = wxDynamicCast(child, wxRichTextTable)) {
                    for (wxRichTextObject* cell : table->GetChildren())
                        if (auto* cellBox = wxDynamicCast(cell, wxRichTextParagraphLayoutBox))
                            pending.push_back(cellBox);
                } else if (auto* inner = wxDynamicCast(child, wxRichTextBox)) {
                    pending.push_back(inner);
                }
            const wxString& name = names[i];
            wxRichTextParagraphStyleDefinition* style = name.empty() ? nullptr : sheet->FindParagraphStyle(name, false);
            if (!style || !asksForIt(name))
                continue;
            // Merged with the base styles, since the spacing to be removed may be inherited.
            const wxRichTextAttr shown = style->GetStyleMergedWithBase(sheet);
            const bool before = i > 0 && names[i - 1] == name && shown.HasParagraphSpacingBefore() &&
                                shown.GetParagraphSpacingBefore() != 0;
            const bool after = i + 1 < list.size() && names[i + 1] == name && shown.HasParagraphSpacingAfter() &&
                               shown.GetParagraphSpacingAfter() != 0;
            if (!before && !after)
                continue;
            const wxString derived = name + " " + (before && after ? "No Space" : before ? "No Space Before" : "No Space After");
            if (!sheet->FindParagraphStyle(derived, false)) {
                auto* copy = new wxRichTextParagraphStyleDefinition(*style);
                copy->SetName(derived);
                // The derived style starts from the style's own attributes, not the merged ones,
                // so that what comes from the base goes on being inherited. The zero must be set
                // explicitly to override an inherited space.
                wxRichTextAttr own = style->GetStyle();
                if (before)
                    own.SetParagraphSpacingBefore(0);
                if (after)
                    own.SetParagraphSpacingAfter(0);
                copy->SetStyle(own);
                sheet->AddParagraphStyle(copy);
                m_contextualSpacingStyles.Add(derived);
            }
            wxRichTextAttr attributes = paragraph->GetAttributes();
            attributes.SetParagraphStyleName(derived);
            paragraph->SetAttributes(attributes);
            ++count;
        }
    }
    return count;
}
