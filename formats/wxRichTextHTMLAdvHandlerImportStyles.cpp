// Styles made while reading HTML: the find-or-add family, the character-style stack, centring and
// table cells, the element rule styles, and the resolution of an element's CSS rules and classes into
// a named or automatic style.

#include "formats/wxRichTextHTMLAdvHandler.h"

#include "formats/wxRichTextHTMLImport.h"
#include "formats/wxSimpleHtmlStyleSheet.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextObjectIterator.h"

#include <wx/richtext/richtextstyles.h>

namespace {

// Outside CSS can ask for a new style with every element; past this many styles the sheet takes no
// more, and elements keep the styles they have. Every find-or-add walks the sheet, so an unbounded
// sheet would make the load quadratic.
constexpr size_t kMaxImportStyles = 1000;
// Used twice, in ComputeElementAttributes and in the cache key of ResolveElementStyle. Both must
// look at the same window of the stack, or the cache would return a style resolved for other
// surroundings.
constexpr size_t kMostContextElements = 16;

// All four kinds count together towards kMaxImportStyles, including styles the sheet had before
// the load. The sheet must not be null.
size_t StyleCount(const wxRichTextStyleSheet* sheet)
{
    return sheet->GetParagraphStyleCount() + sheet->GetCharacterStyleCount() + sheet->GetListStyleCount() +
           sheet->GetBoxStyleCount();
}

wxRichTextAttr WithoutFlag(const wxRichTextAttr& attributes, long flag)
{
    wxRichTextAttr copy(attributes);
    copy.SetFlags(copy.GetFlags() & ~flag);
    // For a style name, clearing the flag is not enough, as two attributes compare unequal while
    // the names themselves differ. Setting the empty name raises the flag again, so it is cleared
    // a second time.
    if (flag & wxTEXT_ATTR_PARAGRAPH_STYLE_NAME)
        copy.SetParagraphStyleName(wxString()), copy.SetFlags(copy.GetFlags() & ~wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
    if (flag & wxTEXT_ATTR_CHARACTER_STYLE_NAME)
        copy.SetCharacterStyleName(wxString()), copy.SetFlags(copy.GetFlags() & ~wxTEXT_ATTR_CHARACTER_STYLE_NAME);
    if (flag & wxTEXT_ATTR_LIST_STYLE_NAME)
        copy.SetListStyleName(wxString()), copy.SetFlags(copy.GetFlags() & ~wxTEXT_ATTR_LIST_STYLE_NAME);
    return copy;
}

// Black text and a white page are what every browser shows anyway: they do not become formatting.
void DropDefaultColours(wxRichTextAttr& attributes)
{
    if (attributes.HasTextColour() && attributes.GetTextColour() == *wxBLACK) {
        // The setter raises the colour's flag even for an invalid colour, so the flag has to be
        // cleared after it and not before.
        attributes.SetTextColour(wxColour());
        attributes.SetFlags(attributes.GetFlags() & ~wxTEXT_ATTR_TEXT_COLOUR);
    }
    if (attributes.HasBackgroundColour() && attributes.GetBackgroundColour() == *wxWHITE) {
        attributes.SetBackgroundColour(wxColour());
        attributes.SetFlags(attributes.GetFlags() & ~wxTEXT_ATTR_BACKGROUND_COLOUR);
    }
}

bool HasBoxAttributes(const wxRichTextAttr& attributes)
{
    return !attributes.GetTextBoxAttr().IsDefault();
}

bool IsEmptyAttributes(const wxRichTextAttr& attributes)
{
    // Margins, borders and padding live in the text box part, which the flags do not show, so both
    // have to be looked at.
    return attributes.GetFlags() == 0 && !HasBoxAttributes(attributes);
}

wxString NormaliseClasses(wxString classes)
{
    classes.Trim(true).Trim(false);
    // One pass can leave new pairs behind: four spaces become two, and the next pass makes them
    // one. The loop ends when nothing was replaced.
    while (classes.Replace("  ", " "))
        ;
    return classes;
}

// Back from the token over closing p, div, table, td and th tags: the name of the opening tag of one
// of those reached (an adjacent-sibling rule "div + p" may style the element); empty when another
// token comes first.
wxString PreviousBlockName(wxSimpleHtmlTag* token)
{
    // For <div></div><p> the walk passes the closing div and returns "div". For <p>one</p><p> it
    // passes the closing p, meets the text and returns nothing.
    for (wxSimpleHtmlTag* previous = token->GetPrevious(); previous; previous = previous->GetPrevious()) {
        const bool blockName = previous->NameIs(wxS("p")) || previous->NameIs(wxS("div")) ||
                               previous->NameIs(wxS("table")) || previous->NameIs(wxS("td")) ||
                               previous->NameIs(wxS("th"));
        if (!blockName)
            break;
        if (previous->GetType() == wxSimpleHtmlTag_Open)
            return previous->GetName().Lower();
        if (previous->GetType() != wxSimpleHtmlTag_Close)
            break;
    }
    return wxString();
}

// CreateElementRuleStyles makes styles for rules with these names and skips the others. The
// comparison is by exact spelling, so the names are in lower case.
const wxChar* const kElementRuleNames[] = {wxT("p"),  wxT("h1"), wxT("h2"),      wxT("h3"),     wxT("h4"),
                                           wxT("h5"), wxT("h6"), wxT("td"),      wxT("th"),     wxT("caption"),
                                           wxT("center"), wxT("blockquote")};

// The find-or-add steps every kind shares: the style of the requested name when it matches, else the
// first other style that matches and is not automatic, else a new one under the first free name of
// the form name_1, name_2 and so on.
template <typename Find, typename Count, typename At, typename Matches, typename Add>
auto FindOrAddStyle(const wxString& name, Find find, Count count, At at, Matches matches, Add add)
    -> decltype(add(name))
{
    auto* found = find(name);
    // A free name is taken without a look at the other styles, so two classes with the same look
    // keep a style each under their own names.
    if (!found)
        return add(name);
    if (matches(found))
        return found;
    for (size_t i = 0; i < count(); ++i) {
        auto* def = at(i);
        if (!IsAutomaticStyleName(def->GetName()) && matches(def))
            return def;
    }
    // If "p" exists with another look, nothing else matches and "p_1" is taken, the new style is
    // "p_2". The loop ends because the sheet holds a finite number of names.
    for (int n = 1;; ++n) {
        const wxString candidate = wxString::Format("%s_%d", name, n);
        if (!find(candidate))
            return add(candidate);
    }
}

} // namespace

// Returns a paragraph style with exactly these attributes, if possible under this name. The
// style's own name is left out of the comparison, since the same look may be stored under another
// one. The sheet owns the result; it is null without a sheet.
wxRichTextParagraphStyleDefinition* wxRichTextHTMLAdvHandler::FindOrAddParagraphStyle(wxRichTextStyleSheet* sheet,
                                                                                      const wxRichTextAttr& attributes,
                                                                                      const wxString& name)
{
    if (!sheet)
        return nullptr;
    const wxRichTextAttr wanted = WithoutFlag(attributes, wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
    auto add = [&](const wxString& styleName) {
        auto* def = new wxRichTextParagraphStyleDefinition(styleName);
        wxRichTextAttr style(wanted);
        // The name was taken out of the wanted attributes for comparing, so the new definition
        // gets its own put back.
        style.SetParagraphStyleName(styleName);
        def->SetStyle(style);
        sheet->AddParagraphStyle(def);
        return def;
    };
    // Compared as it appears, with what it inherits from its base: a definition that sets little
    // itself may still be the look wanted.
    auto full = [&](wxRichTextParagraphStyleDefinition* def) {
        return WithoutFlag(def->GetStyleMergedWithBase(sheet), wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
    };
    // The true also searches the sheets chained to this one, so a name used there counts as taken.
    // The walk over other candidates covers this sheet alone.
    return FindOrAddStyle(
        name, [sheet](const wxString& styleName) { return sheet->FindParagraphStyle(styleName, true); },
        [sheet] { return sheet->GetParagraphStyleCount(); }, [sheet](size_t i) { return sheet->GetParagraphStyle(i); },
        [&](wxRichTextParagraphStyleDefinition* def) { return full(def) == wanted; }, add);
}

// Works like FindOrAddParagraphStyle, but the properties belong to the style's identity too: the
// same look with other properties becomes a style of its own.
wxRichTextCharacterStyleDefinition*
wxRichTextHTMLAdvHandler::FindOrAddCharacterStyle(wxRichTextStyleSheet* sheet, const wxRichTextAttr& attributes,
                                                  const wxString& name, const wxRichTextProperties& properties)
{
    if (!sheet)
        return nullptr;
    const wxRichTextAttr wanted = WithoutFlag(attributes, wxTEXT_ATTR_CHARACTER_STYLE_NAME);
    auto add = [&](const wxString& styleName) {
        auto* def = new wxRichTextCharacterStyleDefinition(styleName);
        wxRichTextAttr style(wanted);
        style.SetCharacterStyleName(styleName);
        def->SetStyle(style);
        def->GetProperties() = properties;
        sheet->AddCharacterStyle(def);
        return def;
    };
    auto matches = [&](wxRichTextCharacterStyleDefinition* def) {
        return WithoutFlag(def->GetStyleMergedWithBase(sheet), wxTEXT_ATTR_CHARACTER_STYLE_NAME) == wanted &&
               def->GetProperties() == properties;
    };
    return FindOrAddStyle(
        name, [sheet](const wxString& styleName) { return sheet->FindCharacterStyle(styleName, true); },
        [sheet] { return sheet->GetCharacterStyleCount(); }, [sheet](size_t i) { return sheet->GetCharacterStyle(i); },
        matches, add);
}

wxRichTextListStyleDefinition*
wxRichTextHTMLAdvHandler::FindOrAddListStyle(wxRichTextStyleSheet* sheet,
                                             const wxRichTextListStyleDefinition& listStyle, const wxString& name)
{
    if (!sheet)
        return nullptr;
    // A list style is the same when its own attributes and all ten of its levels agree. Unlike the
    // other kinds it is compared as stored, without merging in a base style.
    auto same = [&](const wxRichTextListStyleDefinition* def) {
        if (!(WithoutFlag(def->GetStyle(), wxTEXT_ATTR_LIST_STYLE_NAME) ==
              WithoutFlag(listStyle.GetStyle(), wxTEXT_ATTR_LIST_STYLE_NAME)))
            return false;
        for (int level = 0; level < 10; ++level)
            if (!(*def->GetLevelAttributes(level) == *listStyle.GetLevelAttributes(level)))
                return false;
        return true;
    };
    auto add = [&](const wxString& styleName) {
        // The copy brings the level attributes along; the name then has to be changed both in the
        // definition and in its attributes.
        auto* def = new wxRichTextListStyleDefinition(listStyle);
        def->SetName(styleName);
        wxRichTextAttr style = def->GetStyle();
        style.SetListStyleName(styleName);
        def->SetStyle(style);
        sheet->AddListStyle(def);
        return def;
    };
    return FindOrAddStyle(
        name, [sheet](const wxString& styleName) { return sheet->FindListStyle(styleName, true); },
        [sheet] { return sheet->GetListStyleCount(); }, [sheet](size_t i) { return sheet->GetListStyle(i); }, same,
        add);
}

wxRichTextBoxStyleDefinition* wxRichTextHTMLAdvHandler::FindOrAddBoxStyle(wxRichTextStyleSheet* sheet,
                                                                          const wxRichTextAttr& attributes,
                                                                          const wxString& name)
{
    if (!sheet)
        return nullptr;
    auto add = [&](const wxString& styleName) {
        auto* def = new wxRichTextBoxStyleDefinition(styleName);
        wxRichTextAttr style(attributes);
        style.GetTextBoxAttr().SetBoxStyleName(styleName);
        def->SetStyle(style);
        sheet->AddBoxStyle(def);
        return def;
    };
    // The name of a box style sits in the text box part, out of reach of WithoutFlag. The
    // definition is given the name of the wanted attributes instead, so the names cannot make a
    // difference. If those have no name, the flag that the setter raised is removed again.
    auto full = [&](wxRichTextBoxStyleDefinition* def) {
        wxRichTextAttr style = def->GetStyleMergedWithBase(sheet);
        style.GetTextBoxAttr().SetBoxStyleName(attributes.GetTextBoxAttr().GetBoxStyleName());
        if (!attributes.GetTextBoxAttr().HasBoxStyleName())
            style.GetTextBoxAttr().RemoveFlag(wxTEXT_BOX_ATTR_BOX_STYLE_NAME);
        return style;
    };
    return FindOrAddStyle(
        name, [sheet](const wxString& styleName) { return sheet->FindBoxStyle(styleName, true); },
        [sheet] { return sheet->GetBoxStyleCount(); }, [sheet](size_t i) { return sheet->GetBoxStyle(i); },
        [&](wxRichTextBoxStyleDefinition* def) { return full(def) == attributes; }, add);
}

// Adds a level for an inline element. Each entry holds the element's attributes merged with the
// level outside it, so the front entry alone describes the text that follows. PopCharacterStyle
// must be called once for each call, including calls that were ignored for depth.
void wxRichTextHTMLAdvHandler::PushCharacterStyle(wxRichTextHTMLImportState& state, const wxRichTextAttr& attributes,
                                                  wxRichTextStyleSheet* sheet, wxRichTextHTMLImportContext& context)
{
    // Inline elements nested deeper than any text needs are read as if they were not there: the stack
    // would otherwise grow with the input, a full set of attributes a level.
    if (state.m_characterAttributes.size() >= kMaxCharacterLevels) {
        // Ignored levels are the innermost ones, so counting them is enough: after three opening
        // tags past the limit, the next three closing tags lower the counter and the fourth
        // removes a real entry.
        ++state.m_ignoredCharacterLevels;
        return;
    }
    const wxString styleName = attributes.HasCharacterStyleName() ? attributes.GetCharacterStyleName() : wxString();
    // An empty name is inserted as well, to keep this list in step with m_characterAttributes.
    state.m_characterStyleNames.Insert(styleName, 0);
    wxRichTextAttr result(attributes);
    // Attributes that are nothing but a style name say nothing of the look, so the definition is
    // expanded here, base styles included.
    if (attributes.GetFlags() == wxTEXT_ATTR_CHARACTER_STYLE_NAME && !HasBoxAttributes(attributes) && sheet)
        if (wxRichTextCharacterStyleDefinition* def = sheet->FindCharacterStyle(styleName, true))
            result = def->GetStyleMergedWithBase(sheet);
    if (!state.m_characterAttributes.empty())
        result.Apply(state.m_characterAttributes.front());
    const bool hasURL = result.HasURL();
    const wxString url = result.GetURL();
    // The link is taken out before the key is built, so the same look in different links shares
    // one automatic style. It is put back once the style is known.
    result.SetFlags(result.GetFlags() & ~(wxTEXT_ATTR_URL | wxTEXT_ATTR_CHARACTER_STYLE_NAME));
    result.SetCharacterStyleName(wxString());
    // With a full sheet or without one, the level keeps its attributes directly and has no style
    // name.
    if (sheet && result.GetFlags() != 0 && StyleCount(sheet) < kMaxImportStyles) {
        // The binary form of the attributes is the key. A look seen before in this context gets
        // its style name from the map, without another search through the sheet.
        const wxString key = AttributesToBinaryString(result);
        const auto known = context.m_automaticCharacterStyles.find(key);
        if (known != context.m_automaticCharacterStyles.end())
            result.SetCharacterStyleName(known->second);
        else {
            bool created = false;
            if (wxRichTextCharacterStyleDefinition* def =
                    context.m_automaticStyles.FindOrCreateCharacterStyle(sheet, result, wxString(), created)) {
                result.SetCharacterStyleName(def->GetName());
                context.m_automaticCharacterStyles[key] = def->GetName();
            }
        }
    }
    if (hasURL)
        result.SetURL(url);
    // The front is the innermost level, which is where PopCharacterStyle removes.
    state.m_characterAttributes.insert(state.m_characterAttributes.begin(), result);
}

void wxRichTextHTMLAdvHandler::PopCharacterStyle(wxRichTextHTMLImportState& state)
{
    // Ignored levels go first because they were opened last. With both lists empty, a closing tag
    // that has no opening tag does nothing.
    if (state.m_ignoredCharacterLevels > 0) {
        --state.m_ignoredCharacterLevels;
        return;
    }
    if (!state.m_characterAttributes.empty())
        state.m_characterAttributes.erase(state.m_characterAttributes.begin());
    if (!state.m_characterStyleNames.IsEmpty())
        state.m_characterStyleNames.RemoveAt(0);
}

wxRichTextAttr wxRichTextHTMLAdvHandler::GetCurrentCharacterAttributes(wxRichTextHTMLImportState& state,
                                                                       wxRichTextStyleSheet* sheet)
{
    if (state.m_characterAttributes.empty())
        return wxRichTextAttr();
    const wxRichTextAttr& top = state.m_characterAttributes.front();
    // A single named level is given as the style it asked for, so the text carries that name and
    // not the automatic one made by PushCharacterStyle. With two or more levels no single named
    // style describes the text, and the merged front entry is used.
    if (state.m_characterStyleNames.GetCount() == 1 && !state.m_characterStyleNames[0].empty() && sheet) {
        if (wxRichTextCharacterStyleDefinition* def = sheet->FindCharacterStyle(state.m_characterStyleNames[0], true)) {
            wxRichTextAttr attributes = def->GetStyle();
            attributes.SetCharacterStyleName(def->GetName());
            // The link belongs to this place in the text and not to the style, so it is copied
            // over from the level.
            if (top.HasURL())
                attributes.SetURL(top.GetURL());
            return attributes;
        }
    }
    return top;
}

// Carries a waiting request for centring over to a paragraph, as a change of its paragraph style.
// Other alignments are left waiting.
void wxRichTextHTMLAdvHandler::ApplyPendingCentring(wxRichTextAttr& pendingAttributes, wxRichTextParagraph* paragraph,
                                                    wxRichTextHTMLImportContext& context)
{
    if (!pendingAttributes.HasAlignment() || pendingAttributes.GetAlignment() != wxTEXT_ALIGNMENT_CENTRE)
        return;
    wxRichTextStyleSheet* sheet = m_buffer ? m_buffer->GetStyleSheet() : nullptr;
    // A paragraph that is centred already needs no new style.
    if (paragraph && sheet &&
        !(paragraph->GetAttributes().HasAlignment() &&
          paragraph->GetAttributes().GetAlignment() == wxTEXT_ALIGNMENT_CENTRE)) {
        const wxString styleName = paragraph->GetAttributes().GetParagraphStyleName();
        if (wxRichTextParagraphStyleDefinition* def = sheet->FindParagraphStyle(styleName, true)) {
            wxString base = styleName;
            wxRichTextAttr attributes;
            // An automatic style does not serve as a base. Its full look is copied into the
            // attributes and the new style is based on "p"; a named style stays the base, and
            // centring is the one thing added.
            if (IsAutomaticStyleName(styleName)) {
                base = "p";
                attributes = WithoutFlag(def->GetStyleMergedWithBase(sheet), wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
            }
            attributes.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
            bool created = false;
            if (wxRichTextParagraphStyleDefinition* centred =
                    context.m_automaticStyles.FindOrCreateParagraphStyle(sheet, attributes, base, created)) {
                attributes.SetParagraphStyleName(centred->GetName());
                // This replaces all attributes the paragraph had, so the new style has to carry
                // the look.
                paragraph->SetAttributes(attributes);
            }
        }
    }
    // Cleared whether or not a paragraph was changed, so that the request is used up and does not
    // centre the next paragraph.
    pendingAttributes.SetFlags(pendingAttributes.GetFlags() & ~wxTEXT_ATTR_ALIGNMENT);
}

// Splits a cell's attributes in two: box and background go to the cell itself, while the rest,
// such as font and alignment, goes to its paragraphs through automatic styles. It has to run after
// the content was read, as it walks the paragraphs that are there.
void wxRichTextHTMLAdvHandler::FinishCellContent(wxRichTextParagraphLayoutBox* cell, const wxRichTextAttr& cellAttributes,
                                                 wxRichTextHTMLImportContext& context, wxRichTextStyleSheet* sheet,
                                                 bool applyToCell)
{
    // An empty cell gets one paragraph with an empty text, so that it has a place for text. The
    // cell owns the paragraph once it is appended.
    if (cell->GetChildCount() == 0) {
        auto* paragraph = new wxRichTextParagraph(cell);
        wxRichTextAttr attributes;
        attributes.SetParagraphStyleName("Normal");
        paragraph->SetAttributes(attributes);
        AppendPlainText(paragraph, wxString());
        cell->AppendChild(paragraph);
    }
    wxRichTextAttr background;
    background.GetTextBoxAttr() = cellAttributes.GetTextBoxAttr();
    if (cellAttributes.HasBackgroundColour())
        background.SetBackgroundColour(cellAttributes.GetBackgroundColour());
    wxRichTextAttr rest(cellAttributes);
    rest.GetTextBoxAttr().Reset();
    rest.SetFlags(rest.GetFlags() & ~wxTEXT_ATTR_BACKGROUND_COLOUR);
    // Without applyToCell the cell's own box and background stay as they are, but it still gets
    // the default padding and its paragraphs are still styled.
    if (applyToCell) {
        wxRichTextAttr own = cell->GetAttributes();
        own.Apply(background);
        own.GetTextBoxAttr().Apply(background.GetTextBoxAttr());
        cell->SetAttributes(own);
    }
    SetDefaultPadding(cell->GetAttributes());
    wxRichTextStyleSheet* bufferSheet = m_buffer ? m_buffer->GetStyleSheet() : nullptr;
    wxRichTextObjectIterator walk;
    walk.Init(cell, wxRichTextObjectIterator::Descend);
    for (walk.FirstParagraph(); walk.IsParagraph(); walk.NextParagraph()) {
        wxRichTextParagraph* paragraph = walk.GetParagraph();
        const wxString styleName = paragraph->GetAttributes().GetParagraphStyleName();
        // With nothing left to give to the paragraphs, those that have a style keep it and the
        // others get the current paragraph style.
        if (rest.GetFlags() == 0) {
            if (styleName.empty()) {
                wxRichTextAttr attributes = paragraph->GetAttributes();
                attributes.SetParagraphStyleName(context.m_paragraphStyle);
                paragraph->SetAttributes(attributes);
            }
            continue;
        }
        wxRichTextParagraphStyleDefinition* def = nullptr;
        if (!styleName.empty()) {
            // The buffer's own sheet is asked first and the one passed in second. New styles go
            // into the buffer's sheet alone.
            def = bufferSheet ? bufferSheet->FindParagraphStyle(styleName, true) : nullptr;
            if (!def && sheet)
                def = sheet->FindParagraphStyle(styleName, true);
        }
        // A paragraph whose style already agrees with the remaining attributes keeps it, which
        // saves an automatic style.
        if (def && rest.EqPartial(def->GetStyleMergedWithBase(bufferSheet ? bufferSheet : sheet), false))
            continue;
        if (!bufferSheet || StyleCount(bufferSheet) >= kMaxImportStyles)
            continue;
        bool created = false;
        // The new style is based on the one the paragraph had. The paragraph's attributes are then
        // replaced by the remaining ones and the new name.
        if (wxRichTextParagraphStyleDefinition* automatic =
                context.m_automaticStyles.FindOrCreateParagraphStyle(bufferSheet, rest, styleName, created)) {
            wxRichTextAttr attributes(rest);
            attributes.SetParagraphStyleName(automatic->GetName());
            paragraph->SetAttributes(attributes);
        }
    }
}

// Makes a style for each rule on a listed element name. The look of body is found first because
// paragraph rules start from it.
bool wxRichTextHTMLAdvHandler::CreateElementRuleStyles(wxRichTextStyleSheet* styleSheet)
{
    if (!m_cssRules || !styleSheet)
        return true;
    wxRichTextAttr body;
    wxArrayString none;
    // The first rule named body decides; the search stops there even if it has no declarations.
    for (wxSimpleHtmlStyleRule* rule = m_cssRules->GetFirstRule(); rule; rule = wxSimpleHtmlStyleSheet::GetNextRule(rule))
        if (rule->GetName() == "body") {
            if (rule->HasDeclarations() && rule->HasRichTextAttributes())
                body = rule->GetAttributes();
            break;
        }
    DropDefaultColours(body);
    for (wxSimpleHtmlStyleRule* rule = m_cssRules->GetFirstRule(); rule; rule = wxSimpleHtmlStyleSheet::GetNextRule(rule)) {
        bool isElement = false;
        for (const wxChar* name : kElementRuleNames)
            if (rule->GetName() == name)
                isElement = true;
        if (!isElement)
            continue;
        // The rule's flag chooses the kind of style: set for a paragraph style, clear for a
        // character style, which takes nothing from body.
        if (rule->GetFlag()) {
            wxRichTextAttr attributes(body);
            if (rule->HasDeclarations()) {
                const wxRichTextAttr own = rule->GetAttributes();
                // The rule goes on top of body: with red text for body and blue for h1, the h1
                // style is blue and keeps whatever else body sets.
                attributes.Apply(own);
                attributes.GetTextBoxAttr().Apply(own.GetTextBoxAttr());
            }
            FindOrAddParagraphStyle(styleSheet, attributes, rule->GetName());
        } else {
            FindOrAddCharacterStyle(styleSheet, rule->HasDeclarations() ? rule->GetAttributes() : wxRichTextAttr(),
                                    rule->GetName(), wxRichTextProperties());
        }
    }
    return true;
}

// Turns "note big" into "note_big" and makes sure there is a rule of that name. The result is true
// just when a rule was made: if one existed already, className is changed all the same and false
// is returned, so the result does not tell whether the name changed. A single class is left
// untouched.
bool wxRichTextHTMLAdvHandler::CombineClassNames(wxString& className)
{
    if (!(GetFlags() & wxRICHTEXT_HANDLER_HTML_PARSE_CSS) || !m_cssRules)
        return false;
    const wxString classes = NormaliseClasses(className);
    if (!classes.Contains(" "))
        return false;
    wxString combined = classes;
    combined.Replace(" ", "_");
    className = combined;
    if (m_cssRules->FindRule(combined))
        return false;
    // The attributes are worked out at once, because ComputeElementAttributes passes over a rule
    // that has none.
    ComputeRuleAttributes(*m_cssRules->CreateRuleForClasses(classes, combined));
    return true;
}

// Gathers an element's look from the general to the particular: body, the classes around it, the
// rule of its tag, the rules of its class, a sibling rule, then its own style and align
// attributes. What is applied later wins. matchedRule comes back as the name for a style, and
// stays empty if no class rule names one or the element has a look of its own.
bool wxRichTextHTMLAdvHandler::ComputeElementAttributes(const wxString& tagName, wxSimpleHtmlTag* token,
                                                        const wxArrayString& elementStack, int kind,
                                                        wxString& matchedRule, wxRichTextAttr& attributes,
                                                        int& cssFlags, wxRichTextProperties& properties,
                                                        bool* documentsOwnLook)
{
    bool authored = false;
    wxString className = token ? NormaliseClasses(token->GetAttributeValue("class")) : wxString();
    const wxString inlineStyle = token ? token->GetAttributeValue("style") : wxString();
    // Joined in the same way as in CombineClassNames, so that the rule made there is found here.
    className.Replace(" ", "_");
    // With the tag standing in for a missing class, className equal to tagName means below that no
    // class was given.
    if (className.empty() && (kind == StyleKindParagraph || kind == StyleKindList))
        className = tagName;
    wxRichTextAttr result;
    matchedRule.clear();
    // Lays one rule over the result. With matched set, the rule also gives the style its name;
    // without alsoBox, a rule that sets nothing but box attributes is passed over. Properties and
    // a nonzero extra value replace those of earlier rules.
    auto apply = [&](const wxSimpleHtmlStyleRule* rule, bool matched, bool alsoBox) {
        if (!rule || !rule->HasRichTextAttributes())
            return false;
        const wxRichTextAttr own = rule->GetAttributes();
        if (!alsoBox && own.GetFlags() == 0)
            return false;
        if (alsoBox && own.GetFlags() == 0 && !HasBoxAttributes(own))
            return false;
        result.Apply(own);
        result.GetTextBoxAttr().Apply(own.GetTextBoxAttr());
        // Set by a rule of the document and not by a built-in one; ResolveElementStyleUncached
        // uses the difference to leave the sheet's own styles alone.
        authored = authored || !rule->IsBuiltIn();
        if (rule->GetExtraValue() != 0)
            cssFlags = rule->GetExtraValue();
        const wxRichTextVariantArray& extra = rule->GetProperties().GetProperties();
        for (size_t i = 0; i < extra.GetCount(); ++i)
            properties.SetProperty(extra[i]);
        if (matched)
            matchedRule = rule->GetName();
        return true;
    };
    wxSimpleHtmlStyleSheet* rules = m_cssRules.get();
    if (!className.empty() && rules) {
        if (kind == StyleKindParagraph || kind == StyleKindBox || kind == StyleKindList) {
            // A list skips body and its surroundings, and starts with the rule of its tag.
            if (kind != StyleKindList) {
                if (wxSimpleHtmlStyleRule* body = rules->FindRule(wxS("body")); body && body->HasRichTextAttributes()) {
                    wxRichTextAttr own = body->GetAttributes();
                    DropDefaultColours(own);
                    result.Apply(own);
                    result.GetTextBoxAttr().Apply(own.GetTextBoxAttr());
                    authored = authored || !body->IsBuiltIn();
                    if (body->GetExtraValue() != 0)
                        cssFlags = body->GetExtraValue();
                }
                // The classes of the divisions around the element set its context, not its own look.
                // Only the innermost ones are looked at: the stack is as deep as the input nests,
                // and every element walks it.
                const size_t from = elementStack.GetCount() > kMostContextElements
                                        ? elementStack.GetCount() - kMostContextElements
                                        : 0;
                // Runs from the outside in, so the nearest division wins. With 20 entries the walk
                // starts at entry 4 and covers the last 16. None of these rules names the style,
                // as matched is false.
                for (size_t i = from; i < elementStack.GetCount(); ++i) {
                    const wxString& entry = elementStack[i];
                    if (entry.empty())
                        continue;
                    if (wxSimpleHtmlStyleRule* division = rules->FindRule(wxS("div.") + entry))
                        apply(division, false, true);
                    else
                        apply(rules->FindRule(entry), false, true);
                }
            }
            apply(rules->FindRule(tagName), false, true);
            apply(rules->FindRule(wxS("div.") + className), true, true);
            // A rule for tables of this class takes the place of the rules for the tag with the
            // class and for the class alone.
            if (wxSimpleHtmlStyleRule* table = rules->FindRule(wxS("table.") + className))
                apply(table, true, true);
            else if (className != tagName) {
                // The rule for the tag with the class, such as "p.note", shuts out the plain class
                // rule, which is looked up just when there is no such rule.
                if (wxSimpleHtmlStyleRule* specific = rules->FindRule(tagName + wxS(".") + className))
                    apply(specific, true, false);
                else {
                    wxSimpleHtmlStyleRule* classRule = rules->FindRule(className);
                    // A class without a rule is given an empty one. It adds no look, but the class
                    // can still name the style. The rule sheet takes over the new rule.
                    if (!classRule) {
                        classRule = new wxSimpleHtmlStyleRule("." + className);
                        rules->AppendRule(classRule);
                    }
                    apply(classRule, false, true);
                    matchedRule = StyleNameFromClass(classRule->GetName());
                }
            }
            // Applied after the class rules, so a rule such as "div + p" wins over them.
            if (kind == StyleKindParagraph && token) {
                const wxString previous = PreviousBlockName(token);
                if (!previous.empty())
                    apply(rules->FindRule(previous + wxS(" + ") + tagName), false, true);
            }
        } else if (kind == StyleKindCharacter) {
            // A rule with nothing but box attributes is passed over here, as an inline element has
            // no box.
            apply(rules->FindRule(tagName), false, false);
            bool ended = false;
            if (className != tagName) {
                if (wxSimpleHtmlStyleRule* specific = rules->FindRule(tagName + wxS(".") + className)) {
                    apply(specific, true, false);
                    ended = true;
                }
            }
            if (!ended && className != tagName) {
                wxSimpleHtmlStyleRule* classRule = rules->FindRule(className);
                if (!classRule) {
                    classRule = new wxSimpleHtmlStyleRule("." + className);
                    rules->AppendRule(classRule);
                }
                apply(classRule, false, true);
                matchedRule = StyleNameFromClass(classRule->GetName());
            }
        }
    }
    bool ownLook = false;
    if (!inlineStyle.empty()) {
        // The style attribute is read as an unnamed rule, by the same code that reads the
        // declarations of a sheet.
        wxSimpleHtmlStyleRule anonymous("", inlineStyle);
        wxRichTextAttr own;
        int side = 0;
        if (ApplyCSSDeclarations(anonymous, own, side, properties)) {
            result.Apply(own);
            result.GetTextBoxAttr().Apply(own.GetTextBoxAttr());
            if (side != 0)
                cssFlags = side;
            ownLook = true;
        }
    }
    if (kind == StyleKindParagraph && token) {
        wxString align;
        // One of the four values known here counts as a look of the element's own; any other value
        // changes nothing.
        if (token->GetAttributeValue("align", align)) {
            align.MakeLower();
            if (align == "center")
                result.SetAlignment(wxTEXT_ALIGNMENT_CENTRE), ownLook = true;
            else if (align == "left")
                result.SetAlignment(wxTEXT_ALIGNMENT_LEFT), ownLook = true;
            else if (align == "right")
                result.SetAlignment(wxTEXT_ALIGNMENT_RIGHT), ownLook = true;
            else if (align == "justify")
                result.SetAlignment(wxTEXT_ALIGNMENT_JUSTIFIED), ownLook = true;
        }
    }
    // The element now differs from what its class describes. Without the name, its private look
    // does not end up in a style called after the class.
    if (ownLook)
        matchedRule.clear();
    if (documentsOwnLook)
        *documentsOwnLook = authored || ownLook;
    // The leading dot goes first: ".note" becomes "note" and not "_note", while "p.note" becomes
    // "p_note".
    if (matchedRule.StartsWith("."))
        matchedRule = matchedRule.Mid(1);
    matchedRule.Replace(".", "_");
    attributes.Apply(result);
    attributes.GetTextBoxAttr().Apply(result.GetTextBoxAttr());
    return true;
}

// Finds the named or automatic style for an element and remembers the answer for elements with the
// same tag, attributes and surroundings. False means that styleName holds no style to use.
bool wxRichTextHTMLAdvHandler::ResolveElementStyle(const wxString& tagName, wxSimpleHtmlTag* token, int kind,
                                                   const wxString& baseName, wxString& styleName,
                                                   wxRichTextStyleSheet* sheet, wxRichTextHTMLImportContext& context,
                                                   const wxArrayString& elementStack, wxRichTextProperties& properties)
{
    // Tested before the cache, so once the sheet is full, looks resolved earlier are refused as
    // well. styleName is not touched in that case.
    if (!sheet || StyleCount(sheet) >= kMaxImportStyles)
        return false;
    // Everything the resolution reads of the element and its place, as one key.
    wxString key;
    // The control characters keep the fields apart, so that "ab" with "c" and "a" with "bc" give
    // different keys. Whatever else ComputeElementAttributes comes to read of the element must be
    // added here.
    key << tagName << '\x1' << kind << '\x1' << baseName << '\x1';
    if (token) {
        key << token->GetAttributeValue(wxS("class")) << '\x1' << token->GetAttributeValue(wxS("style")) << '\x1'
            << token->GetAttributeValue(wxS("align")) << '\x1' << token->GetName() << '\x1';
        // Sibling rules are looked at for paragraphs alone, so other kinds share an entry whatever
        // comes before them.
        if (kind == StyleKindParagraph)
            key << PreviousBlockName(token);
    }
    key << '\x1';
    const size_t from = elementStack.GetCount() > kMostContextElements ? elementStack.GetCount() - kMostContextElements : 0;
    for (size_t i = from; i < elementStack.GetCount(); ++i)
        key << '\x2' << elementStack[i];
    const auto cached = context.m_resolvedStyles.find(key);
    // Failures are remembered too: an entry with resolved false saves the whole search for the
    // next element like it.
    if (cached != context.m_resolvedStyles.end()) {
        styleName = cached->second.styleName;
        const wxRichTextVariantArray& extra = cached->second.properties.GetProperties();
        for (size_t i = 0; i < extra.GetCount(); ++i)
            properties.SetProperty(extra[i]);
        return cached->second.resolved;
    }
    // Starts empty and apart from the caller's properties, so that what the caller already had
    // does not get into the cache entry.
    wxRichTextProperties found;
    const bool resolved = ResolveElementStyleUncached(tagName, token, kind, baseName, styleName, sheet, context,
                                                      elementStack, found);
    wxRichTextHTMLImportContext::ResolvedStyle& entry = context.m_resolvedStyles[key];
    entry.resolved = resolved;
    entry.styleName = styleName;
    entry.properties = found;
    const wxRichTextVariantArray& extra = found.GetProperties();
    // The properties are added to the caller's one by one, as for a cached entry; others the
    // caller had stay.
    for (size_t i = 0; i < extra.GetCount(); ++i)
        properties.SetProperty(extra[i]);
    return resolved;
}

// Turns the computed attributes into a style of the sheet. Each kind first drops the attributes it
// cannot hold, then gives up or returns early if nothing is left, and then finds or adds a style:
// by name if there is one, otherwise as an automatic style.
bool wxRichTextHTMLAdvHandler::ResolveElementStyleUncached(const wxString& tagName, wxSimpleHtmlTag* token, int kind,
                                                           const wxString& baseName, wxString& styleName,
                                                           wxRichTextStyleSheet* sheet,
                                                           wxRichTextHTMLImportContext& context,
                                                           const wxArrayString& elementStack,
                                                           wxRichTextProperties& properties)
{
    wxString matched;
    wxRichTextAttr attributes;
    int cssFlags = 0;
    bool documentsOwnLook = false;
    ComputeElementAttributes(tagName, token, elementStack, kind, matched, attributes, cssFlags, properties,
                             &documentsOwnLook);
    // Superscript and subscript text is already drawn smaller by the text effect, so a font size
    // from CSS would shrink it twice.
    if (token && (token->NameIs("sup") || token->NameIs("sub")))
        attributes.SetFlags(attributes.GetFlags() & ~wxTEXT_ATTR_FONT_SIZE);
    wxString name = matched;
    // With the base "Cell", a matched "note" gives "Cell note", no match gives "Cell", and a match
    // of "Cell" stays as it is. Without a base the match is used alone.
    if (!baseName.empty() && matched != baseName)
        name = matched.empty() ? baseName : baseName + " " + matched;
    // Cleared here so that the early returns with false leave no name behind.
    styleName.clear();
    switch (kind) {
    case StyleKindParagraph: {
        // A paragraph style carries no box, so the box part goes before the test for emptiness: a
        // rule with just a border counts as empty here.
        attributes.GetTextBoxAttr().Reset();
        if (IsEmptyAttributes(attributes)) {
            // Nothing needs to be stored, so the name is returned without adding a style; the
            // sheet may have none of that name.
            styleName = name.empty() ? tagName : name;
            return true;
        }
        // Only the reader's defaults speak for the element (a heading of Markdown, or of a page
        // without CSS): the sheet's own style of that name is the look wanted, not a numbered
        // copy of it in the browser's default look.
        if (!documentsOwnLook && !name.empty() &&
            ((sheet && sheet->FindParagraphStyle(name, true)) ||
             (context.m_earlierStyles && context.m_earlierStyles->FindParagraphStyle(name, false)))) {
            styleName = name;
            return true;
        }
        wxRichTextParagraphStyleDefinition* def = nullptr;
        if (!name.empty())
            def = FindOrAddParagraphStyle(sheet, attributes, name);
        else {
            bool created = false;
            def = context.m_automaticStyles.FindOrCreateParagraphStyle(sheet, attributes, wxString(), created);
        }
        if (def)
            styleName = def->GetName();
        break;
    }
    case StyleKindBox: {
        // A box style keeps the box part and the background colour; fonts and alignment are not
        // carried over.
        wxRichTextAttr box;
        box.GetTextBoxAttr() = attributes.GetTextBoxAttr();
        if (attributes.HasBackgroundColour())
            box.SetBackgroundColour(attributes.GetBackgroundColour());
        if (IsEmptyAttributes(box))
            return false;
        wxRichTextBoxStyleDefinition* def = nullptr;
        if (!name.empty())
            def = FindOrAddBoxStyle(sheet, box, name);
        else {
            bool created = false;
            def = context.m_automaticStyles.FindOrCreateBoxStyle(sheet, box, wxString(), created);
        }
        if (def)
            styleName = def->GetName();
        break;
    }
    case StyleKindList: {
        // List styles are made from one the sheet has already: "Numbered List 1" for ol, "Bullet
        // List 1" for other tags. Without it the list gets no style of its own.
        const wxString listName = tagName.IsSameAs("ol", false) ? "Numbered List 1" : "Bullet List 1";
        wxRichTextListStyleDefinition* base = sheet->FindListStyle(listName, true);
        if (!base)
            return false;
        // The changes go into a copy, so the sheet's own list style stays as it was.
        wxRichTextListStyleDefinition copy(*base);
        wxRichTextAttr levelChange(attributes);
        // Every level has its own left indent. One indent from CSS applied to all ten would put
        // them at the same depth, so it is left out.
        levelChange.SetFlags(levelChange.GetFlags() & ~wxTEXT_ATTR_LEFT_INDENT);
        levelChange.GetTextBoxAttr().Reset();
        bool changed = false;
        for (int level = 0; level < 10; ++level) {
            const wxRichTextAttr* before = copy.GetLevelAttributes(level);
            if (!before)
                continue;
            wxRichTextAttr after(*before);
            after.Apply(levelChange);
            if (!(after == *before)) {
                copy.SetLevelAttributes(level, after);
                changed = true;
            }
        }
        // If the CSS asks for nothing the list style lacks, no copy is stored.
        if (!changed)
            return false;
        if (wxRichTextListStyleDefinition* def = FindOrAddListStyle(sheet, copy, name.empty() ? listName : name))
            styleName = def->GetName();
        break;
    }
    case StyleKindCharacter: {
        attributes.GetTextBoxAttr().Reset();
        // Properties alone are enough for a character style, even when the look is empty.
        if (IsEmptyAttributes(attributes) && properties.GetCount() == 0)
            return false;
        wxRichTextCharacterStyleDefinition* def = nullptr;
        if (!name.empty())
            def = FindOrAddCharacterStyle(sheet, attributes, name, properties);
        else {
            bool created = false;
            // Attributes without flags got this far because of their properties, and then a fixed
            // text is passed in place of an empty one.
            def = context.m_automaticStyles.FindOrCreateCharacterStyle(
                sheet, attributes, wxRichTextStyleApplyInfo(),
                attributes.GetFlags() == 0 ? wxString("Current + Properties") : wxString(), created, wxString(),
                false, &properties);
        }
        if (def)
            styleName = def->GetName();
        break;
    }
    default:
        return false;
    }
    // A kind that ended without a definition has left the name empty, which counts as not
    // resolved.
    return !styleName.empty();
}
