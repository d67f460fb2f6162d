/*
 * Turns direct formatting into named definitions in a style sheet, and drops definitions that
 * documents no longer use. Attributes are first reduced to a comparable form and looked up among
 * the existing definitions; on a miss a new one is added, usually named by a description such as
 * "Normal + Bold", with a number when that name is taken. The describing functions, the lookups
 * and the creators therefore share one idea of what counts as the same formatting. The helper
 * object supplies the control, buffer, container and font size offset these steps work with. The
 * last part counts style use along base chains and removes what was not counted.
 */
#include "richtextutils/wxAutomaticStylesHelper.h"

#include "foundation/FontTextForms.h"
#include "richtextutils/AutomaticStyles.h"
#include "richtextutils/AutomaticStylesInternals.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextObjectIterator.h"

#include <wx/gdicmn.h>
#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>

#include <set>

using namespace automatic_styles_internals;

namespace {

// Shared by all helpers and read just once per helper, in the constructor that takes a control. A
// link set later does not change helpers that already exist.
AutomaticStylesContainerWindowLink g_containerWindowLink;

// Marks a definition made for one use. The paragraph lookup and the numbered box lookup pass such
// definitions over; the character lookups and FindOrCreateBoxStyle do not test it.
const wxString kUniqueName("UniqueName");
const wxString kFontScale("font-scale");

wxString ColourName(const wxColour& colour)
{
    // Stands in when the library's global colour database does not exist. It is created on first
    // need and then kept, so later calls reuse it.
    static wxColourDatabase* own = nullptr;
    wxColourDatabase* database = wxTheColourDatabase;
    if (!database) {
        if (!own)
            own = new wxColourDatabase;
        database = own;
    }
    wxString name = database->FindName(colour).Lower();
    // A colour the database cannot name gets a general word, so the description still records that
    // a colour is set. The first letter is then raised: "RED" becomes "red" and then "Red", which
    // the caller extends to "Red Text".
    if (name.empty())
        name = _("coloured");
    if (!name.empty())
        name[0] = wxToupper(name[0]);
    return name;
}

void Add(wxString& text, const wxString& item)
{
    text << " + " << item;
}

// One word for all four sides, else one per side present, in the order left, right, top, bottom.
template <typename Sides>
void DescribeSides(wxString& text, const Sides& sides, const wxString& all, const char* const words[4])
{
    // The order of this array must match that of the words passed in. With just left and top
    // valid, the border call adds " + Left Border + Top Border"; with all four valid it adds " +
    // All Borders".
    const bool present[4] = {sides.GetLeft().IsValid(), sides.GetRight().IsValid(), sides.GetTop().IsValid(),
                             sides.GetBottom().IsValid()};
    if (present[0] && present[1] && present[2] && present[3]) {
        Add(text, all);
        return;
    }
    for (int i = 0; i < 4; ++i)
        if (present[i])
            Add(text, words[i]);
}

void DescribeSize(wxString& text, const wxTextAttrSize& size, const wxString& both, const wxString& width,
                  const wxString& height)
{
    if (size.GetWidth().IsValid() && size.GetHeight().IsValid())
        Add(text, both);
    else {
        if (size.GetWidth().IsValid())
            Add(text, width);
        if (size.GetHeight().IsValid())
            Add(text, height);
    }
}

void DescribeBox(wxString& text, const wxRichTextAttr& attributes)
{
    const wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    static const char* const borders[4] = {"Left Border", "Right Border", "Top Border", "Bottom Border"};
    static const char* const outlines[4] = {"Left Outline", "Right Outline", "Top Outline", "Bottom Outline"};
    static const char* const paddings[4] = {"Left Padding", "Right Padding", "Top Padding", "Bottom Padding"};
    static const char* const margins[4] = {"Left Margin", "Right Margin", "Top Margin", "Bottom Margin"};
    static const char* const positions[4] = {"Left", "Right", "Top", "Bottom"};
    // The fixed order of these calls gives equal attributes equal descriptions. The words name
    // which properties are set, not their values, so two different margins read alike and FreeName
    // has to tell the styles apart.
    DescribeSides(text, box.GetBorder(), "All Borders", borders);
    DescribeSides(text, box.GetOutline(), "Outline", outlines);
    if (box.HasCornerRadius())
        Add(text, "Corner Radius");
    DescribeSides(text, box.GetPadding(), "All Padding", paddings);
    DescribeSides(text, box.GetMargins(), "All Margins", margins);
    if (box.HasVerticalAlignment())
        Add(text, "Vertical Alignment");
    if (box.HasCollapseBorders())
        Add(text, "Collapse Borders");
    if (box.HasFloatMode())
        Add(text, "Float Mode");
    if (box.HasClearMode())
        Add(text, "Clear Mode");
    if (box.HasWhitespaceMode())
        Add(text, "Text Wrap Mode");
    DescribeSize(text, box.GetSize(), "Size", "Width", "Height");
    DescribeSize(text, box.GetMaxSize(), "Max Size", "Max Width", "Max Height");
    DescribeSize(text, box.GetMinSize(), "Min Size", "Min Width", "Min Height");
    DescribeSides(text, box.GetPosition(), "Position", positions);
    if (attributes.HasFlag(wxTEXT_ATTR_AVOID_PAGE_BREAK_AFTER))
        Add(text, "Avoid Page Break After");
    if (attributes.HasFlag(wxTEXT_ATTR_AVOID_PAGE_BREAK_BEFORE))
        Add(text, "Avoid Page Break Before");
    const wxTextAttrShadow& shadow = box.GetShadow();
    if (shadow.IsValid()) {
        if (shadow.GetOffsetX().IsValid())
            Add(text, "Shadow Offset X");
        if (shadow.GetOffsetY().IsValid())
            Add(text, "Shadow Offset Y");
        if (shadow.GetSpread().IsValid())
            Add(text, "Shadow Spread");
        if (shadow.GetBlurDistance().IsValid())
            Add(text, "Shadow Blur Distance");
        if (shadow.GetOpacity().IsValid())
            Add(text, "Shadow Opacity");
        if (shadow.HasColour())
            Add(text, "Shadow Colour");
    }
}

// The words of the paragraph-level kinds shared by both forms of description, from alignment onwards.
void DescribeParagraphWords(wxString& text, const wxRichTextAttr& attributes)
{
    // One flag per entry, added in table order. Values are left out: indents of 50 and 100 both
    // read "Left Indent", and the second style gets a number from FreeName.
    static const std::pair<long, const char*> words[] = {{wxTEXT_ATTR_LEFT_INDENT, "Left Indent"},
                                                         {wxTEXT_ATTR_RIGHT_INDENT, "Right Indent"},
                                                         {wxTEXT_ATTR_PARA_SPACING_AFTER, "Spacing After"},
                                                         {wxTEXT_ATTR_PARA_SPACING_BEFORE, "Spacing Before"},
                                                         {wxTEXT_ATTR_LINE_SPACING, "Line Spacing"},
                                                         {wxTEXT_ATTR_BULLET_STYLE, "Bullet Style"},
                                                         {wxTEXT_ATTR_BULLET_NUMBER, "Bullet Number"},
                                                         {wxTEXT_ATTR_BULLET_TEXT, "Bullet Text"},
                                                         {wxTEXT_ATTR_BULLET_NAME, "Bullet Name"},
                                                         {wxTEXT_ATTR_TABS, "Tabs"},
                                                         {wxTEXT_ATTR_PAGE_BREAK, "Page Break"},
                                                         {wxTEXT_ATTR_OUTLINE_LEVEL, "Outline Level"},
                                                         {wxTEXT_ATTR_LIST_STYLE_NAME, "List Style"},
                                                         {wxTEXT_ATTR_URL, "URL"}};
    for (const auto& [flag, word] : words)
        if (attributes.HasFlag(flag))
            Add(text, word);
}

} // namespace

// ---- Used style names.

void UsedStyleNames::AddName(wxArrayString& names, const wxString& name)
{
    // Keeps each name once, in the order first seen. The comparison is case-sensitive, as Index is
    // by default.
    if (names.Index(name) == wxNOT_FOUND)
        names.Add(name);
}

void UsedStyleNames::Merge(const UsedStyleNames& other)
{
    for (const wxString& name : other.m_paragraphStyleNames)
        AddParagraphStyleName(name);
    for (const wxString& name : other.m_characterStyleNames)
        AddCharacterStyleName(name);
    for (const wxString& name : other.m_boxStyleNames)
        AddBoxStyleName(name);
}

void UsedStyleNames::Copy(const UsedStyleNames& other)
{
    m_paragraphStyleNames = other.m_paragraphStyleNames;
    m_characterStyleNames = other.m_characterStyleNames;
    m_boxStyleNames = other.m_boxStyleNames;
}

void UsedStyleNames::Clear()
{
    m_paragraphStyleNames.clear();
    m_characterStyleNames.clear();
    m_boxStyleNames.clear();
}

int UsedStyleNames::RemoveUnusedAutomaticStyles(wxRichTextStyleSheet* sheet) const
{
    // The leading scope operator is needed: without it the member of the same name would hide the
    // free function.
    return ::RemoveUnusedAutomaticStyles(sheet, nullptr, m_paragraphStyleNames, m_characterStyleNames,
                                         m_boxStyleNames);
}

void SetAutomaticStylesContainerWindowLink(const AutomaticStylesContainerWindowLink& link)
{
    g_containerWindowLink = link;
}

// ---- Construction.

wxAutomaticStylesHelper::wxAutomaticStylesHelper(wxRichTextCtrl* control) : m_control(control)
{
    if (!control)
        return;
    m_buffer = &control->GetBuffer();
    // Taken once, at construction. GetWorkingContainer prefers this container, so a helper does
    // not follow the focus if it later moves to another box; build a new helper for that.
    m_container = control->GetFocusObject();
    // Walks outwards from the control's parent and stops at the first window the link accepts, so
    // the nearest container wins. Its offset is what the descriptions subtract from point sizes.
    // Without a link installed the walk is skipped.
    if (g_containerWindowLink.isContainerWindow)
        for (wxWindow* window = control->GetParent(); window; window = window->GetParent()) {
            int offset = 0;
            if (g_containerWindowLink.isContainerWindow(window, offset)) {
                m_containerWindow = window;
                m_fontSizeOffset = offset;
                break;
            }
        }
}

// A buffer is itself a layout box, so it serves as its own container. It may have no control
// attached, in which case GetRangeToFormat returns (0, 0).
wxAutomaticStylesHelper::wxAutomaticStylesHelper(wxRichTextBuffer* buffer)
    : m_control(buffer ? buffer->GetRichTextCtrl() : nullptr), m_buffer(buffer), m_container(buffer)
{
}

wxAutomaticStylesHelper::wxAutomaticStylesHelper(wxRichTextParagraphLayoutBox* container)
    : m_buffer(container ? container->GetBuffer() : nullptr), m_container(container)
{
}

wxRichTextParagraphLayoutBox* wxAutomaticStylesHelper::GetWorkingContainer() const
{
    // The container fixed at construction comes first, then the control's current focus object,
    // then the whole buffer. The result can be null when none of them is set, and callers check
    // for that.
    if (m_container)
        return m_container;
    if (m_control)
        return m_control->GetFocusObject();
    return m_buffer;
}

// ---- Descriptions.

wxString& DescribeAttributesWithAdvanced(wxString& text, const wxRichTextAttr& attributes,
                                         const wxRichTextStyleApplyInfo& advanced, const wxString& baseName,
                                         const wxString& givenName, int fontSizeOffset)
{
    // The given name takes the place of the base name at the head of the text, and "Current" is
    // used when both are empty. With base "Normal", red text and a bold weight the result is
    // "Normal + Red Text + Bold".
    text = givenName.empty() ? baseName : givenName;
    if (text.empty())
        text = "Current";
    if (attributes.HasTextColour())
        Add(text, ColourName(attributes.GetTextColour()) + " Text");
    if (attributes.HasBackgroundColour())
        Add(text, ColourName(attributes.GetBackgroundColour()) + " Background");
    // The face flag can be set while the name is empty; a general word then keeps the item from
    // being blank.
    if (attributes.HasFontFaceName())
        Add(text, attributes.GetFontFaceName().empty() ? wxString(_("Face")) : attributes.GetFontFaceName());
    // Only point sizes have the offset taken off: a stored size of 14 with an offset of 2 reads
    // "12pt", while a pixel size is shown as stored.
    if (attributes.HasFontPointSize())
        Add(text, wxString::Format("%dpt", attributes.GetFontSize() - fontSizeOffset));
    else if (attributes.HasFontPixelSize())
        Add(text, wxString::Format("%dpx", attributes.GetFontSize()));
    // A weight that is set but is neither bold nor light reads "No Bold", because setting it
    // overrides a bold base.
    if (attributes.HasFontWeight())
        Add(text, IsBoldFontWeight(attributes.GetFontWeight())    ? "Bold"
                  : IsLightFontWeight(attributes.GetFontWeight()) ? "Light"
                                                                  : "No Bold");
    if (attributes.HasFontItalic())
        Add(text, attributes.GetFontStyle() == wxFONTSTYLE_ITALIC  ? "Italic"
                  : attributes.GetFontStyle() == wxFONTSTYLE_SLANT ? "Slant"
                                                                   : "No Italic");
    if (attributes.HasFontUnderlined())
        Add(text, attributes.GetFontUnderlined() ? "Underline" : "No Underline");
    if (attributes.HasTextEffects()) {
        // Tested against the effect values, in table order, and several may apply at once.
        static const std::pair<int, const char*> effects[] = {
            {wxTEXT_ATTR_EFFECT_CAPITALS, "Capitals"},
            {wxTEXT_ATTR_EFFECT_SMALL_CAPITALS, "Small Capitals"},
            {wxTEXT_ATTR_EFFECT_STRIKETHROUGH, "Strikethrough"},
            {wxTEXT_ATTR_EFFECT_DOUBLE_STRIKETHROUGH, "Double Strikethrough"},
            {wxTEXT_ATTR_EFFECT_SHADOW, "Shadow"},
            {wxTEXT_ATTR_EFFECT_EMBOSS, "Emboss"},
            {wxTEXT_ATTR_EFFECT_OUTLINE, "Outline"},
            {wxTEXT_ATTR_EFFECT_ENGRAVE, "Engrave"},
            {wxTEXT_ATTR_EFFECT_SUPERSCRIPT, "Superscript"},
            {wxTEXT_ATTR_EFFECT_SUBSCRIPT, "Subscript"},
            {wxTEXT_ATTR_EFFECT_RTL, "RTL"},
            {wxTEXT_ATTR_EFFECT_SUPPRESS_HYPHENATION, "No Hyphenation"}};
        // Effects can be marked as set with none of these bits on, for instance to switch off one
        // that the base has. The word "Effects" then records that the attribute is present.
        bool any = false;
        for (const auto& [bit, word] : effects)
            if (attributes.GetTextEffects() & bit) {
                Add(text, word);
                any = true;
            }
        if (!any)
            Add(text, "Effects");
    }
    if (attributes.HasAlignment()) {
        switch (attributes.GetAlignment()) {
        case wxTEXT_ALIGNMENT_LEFT:
            Add(text, "Left Alignment");
            break;
        case wxTEXT_ALIGNMENT_CENTRE:
            Add(text, "Centre Alignment");
            break;
        case wxTEXT_ALIGNMENT_RIGHT:
            Add(text, "Right Alignment");
            break;
        case wxTEXT_ALIGNMENT_JUSTIFIED:
            Add(text, "Justification");
            break;
        // Any other alignment value adds no word, even though the attribute is set.
        default:
            break;
        }
    }
    DescribeParagraphWords(text, attributes);
    DescribeBox(text, attributes);
    if (advanced.HasDropCaps())
        Add(text, "Drop Caps");
    return text;
}

wxString& DescribeAttributes(wxString& text, const wxRichTextAttr& attributes, const wxString& baseName,
                             const wxString& givenName, int fontSizeOffset)
{
    return DescribeAttributesWithAdvanced(text, attributes, wxRichTextStyleApplyInfo(), baseName, givenName,
                                          fontSizeOffset);
}

wxString& DescribeAttributeKinds(wxString& text, const wxRichTextAttr& attributes)
{
    text = "Current";
    // Names the kinds of attribute without their values, so bold and light both read "Weight".
    // Point and pixel size share an entry because one set bit of the mask is enough.
    static const std::pair<long, const char*> words[] = {
        {wxTEXT_ATTR_TEXT_COLOUR, "Text Colour"},
        {wxTEXT_ATTR_BACKGROUND_COLOUR, "Background Colour"},
        {wxTEXT_ATTR_FONT_FACE, "Font Face"},
        {wxTEXT_ATTR_FONT_POINT_SIZE | wxTEXT_ATTR_FONT_PIXEL_SIZE, "Text Size"},
        {wxTEXT_ATTR_FONT_WEIGHT, "Weight"},
        {wxTEXT_ATTR_FONT_ITALIC, "Italic"},
        {wxTEXT_ATTR_FONT_UNDERLINE, "Underline"},
        {wxTEXT_ATTR_EFFECTS, "Effects"},
        {wxTEXT_ATTR_ALIGNMENT, "Alignment"}};
    for (const auto& [flags, word] : words)
        if (attributes.GetFlags() & flags)
            Add(text, word);
    // Box attributes are not described in this form, unlike in DescribeAttributesWithAdvanced.
    DescribeParagraphWords(text, attributes);
    // The short form is given no advanced record, so it never ends with drop capitals.
    return text;
}

wxString& wxAutomaticStylesHelper::DescribeStyle(wxString& text, const wxRichTextAttr& attributes,
                                                 const wxRichTextStyleApplyInfo& advanced,
                                                 const wxString& baseName, const wxString& givenName)
{
    // Supplies the offset found at construction, so the sizes in style names are the stored ones
    // less that offset.
    return DescribeAttributesWithAdvanced(text, attributes, advanced, baseName, givenName, m_fontSizeOffset);
}

wxString& wxAutomaticStylesHelper::DescribeStyle(wxString& text, const wxRichTextAttr& attributes,
                                                 const wxString& baseName, const wxString& givenName)
{
    return DescribeStyle(text, attributes, wxRichTextStyleApplyInfo(), baseName, givenName);
}

bool wxAutomaticStylesHelper::HasParagraphStyle(wxRichTextStyleSheet* sheet, const wxString& name)
{
    return sheet && sheet->FindParagraphStyle(name);
}

bool wxAutomaticStylesHelper::HasCharacterStyle(wxRichTextStyleSheet* sheet, const wxString& name)
{
    return sheet && sheet->FindCharacterStyle(name);
}

bool wxAutomaticStylesHelper::HasBoxStyle(wxRichTextStyleSheet* sheet, const wxString& name)
{
    return sheet && sheet->FindBoxStyle(name);
}

// ---- Find or create.

namespace {

// The form in which paragraph attributes are compared and also stored. Bullet number and
// continuation bit are dropped so that items 1, 2 and 3 of a list can share one definition instead
// of needing one each. The style name goes too, since each stored definition carries its own and
// would otherwise never equal the wanted attributes.
wxRichTextAttr ParagraphComparable(const wxRichTextAttr& attributes)
{
    wxRichTextAttr copy(attributes);
    if (copy.HasBulletStyle())
        copy.SetBulletStyle(copy.GetBulletStyle() & ~wxTEXT_ATTR_BULLET_STYLE_CONTINUATION);
    // Setting the number also sets its flag, so the flags must be removed afterwards. Zeroing the
    // value leaves no old number behind in the copy.
    copy.SetBulletNumber(0);
    RemoveFlags(copy, wxTEXT_ATTR_PARAGRAPH_STYLE_NAME | wxTEXT_ATTR_BULLET_NUMBER);
    return copy;
}

wxRichTextAttr CharacterComparable(const wxRichTextAttr& attributes)
{
    wxRichTextAttr copy(attributes);
    RemoveFlags(copy, wxTEXT_ATTR_CHARACTER_STYLE_NAME);
    return copy;
}

wxRichTextAttr BoxComparable(const wxRichTextAttr& attributes)
{
    wxRichTextAttr copy(attributes);
    // As with the bullet number, setting the name raises its flag, so the flag is removed second.
    copy.GetTextBoxAttr().SetBoxStyleName(wxString());
    copy.GetTextBoxAttr().RemoveFlag(wxTEXT_BOX_ATTR_BOX_STYLE_NAME);
    // A box part with no flags and nothing set is reset, so leftovers in it cannot make two plain
    // attribute sets differ.
    if (copy.GetTextBoxAttr().GetFlags() == 0 && copy.GetTextBoxAttr().IsDefault())
        copy.GetTextBoxAttr().Reset();
    return copy;
}

// The property has to be present and true; one stored as false leaves the definition open to
// reuse.
bool IsUnique(const wxRichTextStyleDefinition* def)
{
    const wxRichTextProperties& properties = def->GetProperties();
    return properties.HasProperty(kUniqueName) && properties.GetPropertyBool(kUniqueName);
}

bool FontScaleMatches(const wxRichTextStyleDefinition* def, double fontScale)
{
    // Zero means the caller does not care about scale, a negative value asks for a definition
    // without one, and a positive value needs exactly that stored scale. So 0.8 matches a stored
    // 0.8 but neither 0.75 nor a definition lacking the property.
    if (fontScale == 0)
        return true;
    const bool has = def->GetProperties().HasProperty(kFontScale);
    if (fontScale < 0)
        return !has;
    return has && def->GetProperties().GetPropertyDouble(kFontScale) == fontScale;
}

// `text`, or `text` with " (N)" or " N" added for the first N that the test does not find taken.
template <typename Taken> wxString FreeName(const wxString& text, bool numberInParentheses, Taken taken)
{
    wxString name = text;
    // Each candidate is built from the original text, not from the previous candidate. If "Normal
    // + Bold" is taken the next tries are "Normal + Bold (1)" and "Normal + Bold (2)"; without
    // parentheses "P" is followed by "P 1" and "P 2".
    for (int n = 1; taken(name); ++n)
        name =
            numberInParentheses ? wxString::Format("%s (%d)", text, n) : wxString::Format("%s %d", text, n);
    return name;
}

bool BoxesMatch(const wxRichTextBoxStyleDefinition* def, wxRichTextStyleSheet* sheet,
                const wxRichTextAttr& wanted)
{
    // The definition is compared with its inherited attributes merged in. That is why the box
    // lookups need not compare base names: two definitions with different bases match the same
    // request if they come out alike.
    const wxRichTextAttr own = BoxComparable(def->GetStyleMergedWithBase(sheet));
    if (!(own == wanted))
        return false;
    // The background is checked on its own as well. A flag with an invalid colour counts as no
    // colour, so two such boxes agree, while a real colour on one side only is a mismatch.
    const bool ownColour = own.HasBackgroundColour() && own.GetBackgroundColour().IsOk();
    const bool wantedColour = wanted.HasBackgroundColour() && wanted.GetBackgroundColour().IsOk();
    if (ownColour != wantedColour)
        return false;
    return !ownColour || own.GetBackgroundColour() == wanted.GetBackgroundColour();
}

wxRichTextCharacterStyleDefinition* AddCharacterStyle(wxRichTextStyleSheet* sheet, const wxString& name,
                                                      const wxRichTextAttr& attributes,
                                                      const wxRichTextStyleApplyInfo& advanced,
                                                      const wxString& baseName,
                                                      const wxRichTextProperties* properties)
{
    auto* def = new wxRichTextCharacterStyleDefinition(name);
    wxRichTextAttr style(attributes);
    // The style must carry the name of its own definition; any name that came in with the
    // attributes is overwritten here.
    style.SetCharacterStyleName(name);
    def->SetStyle(style);
    def->SetBaseStyle(baseName);
    // SetProperties replaces the whole set, so it comes before the advanced attributes are written
    // to the definition.
    if (properties)
        def->SetProperties(*properties);
    if (advanced.m_flags != 0)
        WriteStyleAdvancedAttributes(def, advanced);
    // The sheet owns the definition from here on. The pointer returned is for use, not for
    // deletion, and ends with the definition's removal from the sheet.
    sheet->AddCharacterStyle(def);
    return def;
}

} // namespace

wxRichTextParagraphStyleDefinition* wxAutomaticStylesHelper::FindOrCreateParagraphStyle(
    wxRichTextStyleSheet* sheet, const wxRichTextAttr& attributes, const wxRichTextStyleApplyInfo& advanced,
    const wxString& baseName, bool& created, const wxString& givenName, bool useGivenName, double fontScale)
{
    created = false;
    if (!sheet)
        return nullptr;
    const wxRichTextAttr wanted = ParagraphComparable(attributes);
    // The first match in sheet order is returned and `created` stays false, which tells the caller
    // that the sheet was not changed.
    for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i) {
        wxRichTextParagraphStyleDefinition* def = sheet->GetParagraphStyle(i);
        const wxString& name = def->GetName();
        // Styles with ordinary names are not reused, even when their attributes agree. With
        // useGivenName the prefix test also admits names numbered by FreeName, such as "P 1" for a
        // given name of "P".
        if (!IsAutomaticStyleName(name) && !(useGivenName && name.StartsWith(givenName)))
            continue;
        // The attributes compared below are the definition's own, without those it inherits, so
        // they mean the same only on the same base.
        if (IsUnique(def) || def->GetBaseStyle() != baseName)
            continue;
        // Both sides go through the same reduction. Comparing the raw stored style would fail on
        // its style name alone.
        if (ParagraphComparable(def->GetStyle()) == wanted && ReadStyleAdvancedAttributes(def) == advanced &&
            FontScaleMatches(def, fontScale))
            return def;
    }
    created = true;
    // Not marked unique, so the next request with the same attributes, base and scale can find
    // this definition.
    return NewParagraphStyle(sheet, attributes, advanced, baseName, givenName, wxString(), useGivenName,
                             false, fontScale);
}

wxRichTextParagraphStyleDefinition* wxAutomaticStylesHelper::FindOrCreateParagraphStyle(
    wxRichTextStyleSheet* sheet, const wxRichTextAttr& attributes, const wxString& baseName, bool& created)
{
    return FindOrCreateParagraphStyle(sheet, attributes, wxRichTextStyleApplyInfo(), baseName, created);
}

wxRichTextParagraphStyleDefinition*
wxAutomaticStylesHelper::FindOrCreateParagraphStyle(const wxRichTextAttr& attributes,
                                                    const wxRichTextStyleApplyInfo& advanced,
                                                    const wxString& baseName, bool& created)
{
    return FindOrCreateParagraphStyle(GetStyleSheet(), attributes, advanced, baseName, created);
}

wxRichTextParagraphStyleDefinition* wxAutomaticStylesHelper::CreateUniqueParagraphStyle(
    wxRichTextStyleSheet* sheet, const wxRichTextAttr& attributes, const wxRichTextStyleApplyInfo& advanced,
    const wxString& baseName, const wxString& givenName, const wxString& suffix, bool useGivenName)
{
    if (!sheet)
        return nullptr;
    // No lookup takes place: each call adds a definition, even for attributes already present. The
    // unique mark then keeps FindOrCreateParagraphStyle from handing it out for other text, and a
    // scale of 0 stores no scale.
    return NewParagraphStyle(sheet, attributes, advanced, baseName, givenName, suffix, useGivenName, true, 0);
}

wxRichTextParagraphStyleDefinition*
wxAutomaticStylesHelper::NewParagraphStyle(wxRichTextStyleSheet* sheet, const wxRichTextAttr& attributes,
                                           const wxRichTextStyleApplyInfo& advanced, const wxString& baseName,
                                           const wxString& givenName, const wxString& suffix,
                                           bool useGivenName, bool unique, double fontScale)
{
    // The reduced form is what gets stored, so the definition holds no bullet number. The number
    // stays a matter for each paragraph.
    const wxRichTextAttr copy = ParagraphComparable(attributes);
    const auto taken = [&](const wxString& name) { return HasParagraphStyle(sheet, name); };
    wxString name;
    if (useGivenName) {
        // Given names are numbered plainly, as in "P 1", with "P" as the stem if none was given.
        // The branch below uses the description instead, numbered in parentheses.
        name = FreeName(givenName.empty() ? wxString("P") : givenName, false, taken);
    } else {
        wxString description;
        DescribeStyle(description, copy, advanced, baseName, givenName);
        // The suffix is joined before the free name is sought, so any number ends up after it:
        // "Normal + Bold + suffix (1)".
        if (!suffix.empty())
            description << " + " << suffix;
        name = FreeName(description, true, taken);
    }
    auto* def = new wxRichTextParagraphStyleDefinition(name);
    wxRichTextAttr style(copy);
    // The reduction removed the style name; the stored style needs the one just chosen.
    style.SetParagraphStyleName(name);
    def->SetStyle(style);
    def->SetBaseStyle(baseName);
    if (advanced.m_flags != 0)
        WriteStyleAdvancedAttributes(def, advanced);
    if (unique)
        def->GetProperties().SetProperty(kUniqueName, true);
    // Only a positive scale is recorded. A style made for a negative scale therefore lacks the
    // property, which is what FontScaleMatches looks for when the same request comes again.
    if (fontScale > 0)
        def->GetProperties().SetProperty(kFontScale, fontScale);
    // The sheet takes ownership; the caller must not delete the returned definition.
    sheet->AddParagraphStyle(def);
    return def;
}

wxRichTextCharacterStyleDefinition* wxAutomaticStylesHelper::FindOrCreateCharacterStyle(
    wxRichTextStyleSheet* sheet, const wxRichTextAttr& attributes, const wxRichTextStyleApplyInfo& advanced,
    const wxString& baseName, bool& created, const wxString& givenName, bool useGivenName,
    const wxRichTextProperties* properties)
{
    created = false;
    if (!sheet)
        return nullptr;
    const wxRichTextAttr wanted = CharacterComparable(attributes);
    for (size_t i = 0; i < sheet->GetCharacterStyleCount(); ++i) {
        wxRichTextCharacterStyleDefinition* def = sheet->GetCharacterStyle(i);
        const wxString& name = def->GetName();
        // As for paragraphs, reuse is limited to automatic names and, with useGivenName, to names
        // starting with the given one.
        if (!IsAutomaticStyleName(name) && !(useGivenName && name.StartsWith(givenName)))
            continue;
        if (def->GetBaseStyle() != baseName || !(CharacterComparable(def->GetStyle()) == wanted) ||
            !(ReadStyleAdvancedAttributes(def) == advanced))
            continue;
        // Null properties mean that they are not compared. Otherwise the sets have to be equal as
        // a whole, so an extra property on the definition rules it out.
        if (properties && !(def->GetProperties() == *properties))
            continue;
        return def;
    }
    const auto taken = [&](const wxString& name) { return HasCharacterStyle(sheet, name); };
    wxString name;
    if (useGivenName) {
        name = FreeName(givenName.empty() ? wxString("C") : givenName, false, taken);
    } else {
        wxString description;
        // Described from the reduced form, while the definition is built from the original
        // attributes, whose style name AddCharacterStyle replaces.
        DescribeStyle(description, wanted, advanced, baseName, givenName);
        name = FreeName(description, true, taken);
    }
    created = true;
    return AddCharacterStyle(sheet, name, attributes, advanced, baseName, properties);
}

wxRichTextCharacterStyleDefinition* wxAutomaticStylesHelper::FindOrCreateCharacterStyle(
    wxRichTextStyleSheet* sheet, const wxRichTextAttr& attributes, const wxString& baseName, bool& created)
{
    return FindOrCreateCharacterStyle(sheet, attributes, wxRichTextStyleApplyInfo(), baseName, created);
}

wxRichTextCharacterStyleDefinition*
wxAutomaticStylesHelper::FindOrCreateCharacterStyle(const wxRichTextAttr& attributes,
                                                    const wxString& baseName, bool& created)
{
    return FindOrCreateCharacterStyle(GetStyleSheet(), attributes, baseName, created);
}

wxRichTextCharacterStyleDefinition* wxAutomaticStylesHelper::FindOrCreateNamedCharacterStyle(
    wxRichTextStyleSheet* sheet, const wxRichTextAttr& attributes, const wxRichTextStyleApplyInfo& advanced,
    const wxString& baseName, bool& created, const wxString& givenName, bool useGivenName,
    const wxRichTextProperties* properties, bool partialProperties)
{
    created = false;
    if (!sheet)
        return nullptr;
    const wxRichTextAttr wanted = CharacterComparable(attributes);
    for (size_t i = 0; i < sheet->GetCharacterStyleCount(); ++i) {
        wxRichTextCharacterStyleDefinition* def = sheet->GetCharacterStyle(i);
        // The reverse of the test in FindOrCreateCharacterStyle: automatic names are excluded, so
        // the result is a style with an ordinary name.
        if (IsAutomaticStyleName(def->GetName()) || def->GetBaseStyle() != baseName ||
            !(CharacterComparable(def->GetStyle()) == wanted) ||
            !(ReadStyleAdvancedAttributes(def) == advanced))
            continue;
        if (properties) {
            // In partial mode each requested property must be present with an equal value, and the
            // definition may hold more. A request for {a=1} accepts {a=1, b=2} here, but would be
            // refused by the exact comparison below.
            if (partialProperties) {
                bool all = true;
                for (size_t p = 0; p < properties->GetCount() && all; ++p) {
                    const wxVariant& value = (*properties)[p];
                    const int index = def->GetProperties().Find(value.GetName());
                    all = index != wxNOT_FOUND && def->GetProperties()[index] == value;
                }
                if (!all)
                    continue;
            } else if (!(def->GetProperties() == *properties)) {
                continue;
            }
        }
        return def;
    }
    // A non-empty given name is the stem whatever useGivenName says; the flag only decides between
    // "C" and "Char" when there is none.
    const wxString stem = !givenName.empty() ? givenName : useGivenName ? wxString("C") : wxString("Char");
    const wxString name =
        FreeName(stem, false, [&](const wxString& candidate) { return HasCharacterStyle(sheet, candidate); });
    created = true;
    return AddCharacterStyle(sheet, name, attributes, advanced, baseName, properties);
}

wxRichTextBoxStyleDefinition* wxAutomaticStylesHelper::FindOrCreateBoxStyle(wxRichTextStyleSheet* sheet,
                                                                            const wxRichTextAttr& attributes,
                                                                            const wxString& baseName,
                                                                            bool& created)
{
    created = false;
    if (!sheet)
        return nullptr;
    const wxRichTextAttr wanted = BoxComparable(attributes);
    // Every box style is a candidate, automatic or not and whatever its base. baseName matters
    // only for the description and for the definition created on a miss.
    for (size_t i = 0; i < sheet->GetBoxStyleCount(); ++i)
        if (BoxesMatch(sheet->GetBoxStyle(i), sheet, wanted))
            return sheet->GetBoxStyle(i);
    wxString description;
    DescribeStyle(description, wanted, baseName, wxString());
    const wxString name =
        FreeName(description, true, [&](const wxString& candidate) { return HasBoxStyle(sheet, candidate); });
    auto* def = new wxRichTextBoxStyleDefinition(name);
    wxRichTextAttr style(wanted);
    // The reduced attributes lost their box style name, so the new one is set before the style is
    // stored.
    style.GetTextBoxAttr().SetBoxStyleName(name);
    def->SetStyle(style);
    def->SetBaseStyle(baseName);
    sheet->AddBoxStyle(def);
    // Set only after the definition is in the sheet; the returns above leave it false.
    created = true;
    return def;
}

wxRichTextBoxStyleDefinition* wxAutomaticStylesHelper::FindOrCreateNumberedBoxStyle(
    wxRichTextStyleSheet* sheet, const wxRichTextAttr& attributes, const wxString& prefix, bool& created,
    int& counter, const wxRichTextProperties* properties)
{
    created = false;
    if (!sheet)
        return nullptr;
    const wxRichTextAttr wanted = BoxComparable(attributes);
    for (size_t i = 0; i < sheet->GetBoxStyleCount(); ++i) {
        wxRichTextBoxStyleDefinition* def = sheet->GetBoxStyle(i);
        // Definitions still carrying the unique mark belong to a single use and are skipped,
        // unlike in FindOrCreateBoxStyle.
        if (IsUnique(def) || !BoxesMatch(def, sheet, wanted))
            continue;
        if (properties && !(def->GetProperties() == *properties))
            continue;
        return def;
    }
    wxRichTextBoxStyleDefinition* def = CreateNumberedBoxStyle(sheet, attributes, prefix, counter);
    // CreateNumberedBoxStyle marks its result as unique. The mark has to go, or the loop above
    // would skip this style and each call would add another.
    def->GetProperties().Remove(kUniqueName);
    // Copied so that a later call with the same properties passes the equality test above.
    if (properties)
        for (size_t p = 0; p < properties->GetCount(); ++p)
            def->GetProperties().SetProperty((*properties)[p]);
    created = true;
    return def;
}

wxRichTextBoxStyleDefinition*
wxAutomaticStylesHelper::CreateNumberedBoxStyle(wxRichTextStyleSheet* sheet, const wxRichTextAttr& attributes,
                                                const wxString& prefix, int& counter)
{
    if (!sheet)
        return nullptr;
    // The counter is both input and output and ends at the number used, not one past it. With
    // prefix "Box", counter 1 and "Box1" and "Box2" taken, the style is "Box3" and the counter 3.
    // The next call finds "Box3" taken and moves on to 4.
    wxString name = wxString::Format("%s%d", prefix, counter);
    while (HasBoxStyle(sheet, name))
        name = wxString::Format("%s%d", prefix, ++counter);
    auto* def = new wxRichTextBoxStyleDefinition(name);
    wxRichTextAttr style(attributes);
    style.GetTextBoxAttr().SetBoxStyleName(name);
    def->SetStyle(style);
    // Marked unique by default; FindOrCreateNumberedBoxStyle takes the mark off again for styles
    // meant to be shared.
    def->GetProperties().SetProperty(kUniqueName, true);
    sheet->AddBoxStyle(def);
    return def;
}

wxRichTextParagraphStyleDefinition*
wxAutomaticStylesHelper::MatchParagraphStyle(wxRichTextStyleSheet* sheet, const wxRichTextAttr& attributes,
                                             const wxString& styleName, bool& created)
{
    created = false;
    if (!sheet)
        return nullptr;
    wxString baseName = styleName;
    // An automatic style is replaced by its own base, so new automatic styles are built beside it
    // rather than stacked on it. If the automatic style is not in the sheet the base is empty, and
    // the attributes are used in full.
    if (IsAutomaticStyleName(styleName)) {
        const wxRichTextParagraphStyleDefinition* automatic = sheet->FindParagraphStyle(styleName);
        baseName = automatic ? automatic->GetBaseStyle() : wxString();
    }
    wxRichTextParagraphStyleDefinition* base =
        baseName.empty() ? nullptr : sheet->FindParagraphStyle(baseName);
    wxRichTextAttr baseAttributes = base ? base->GetStyleMergedWithBase(sheet) : wxRichTextAttr();
    // The name is not formatting. Left in, it would make a base without attributes look as if it
    // had some.
    RemoveFlags(baseAttributes, wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
    wxRichTextAttr differences = attributes;
    // A missing base, or one that sets nothing, leaves the attributes whole. For a base "Normal"
    // of 10pt and attributes of 10pt bold, only the weight remains, which leads to a style named
    // "Normal + Bold".
    if (HasAnyAttribute(baseAttributes)) {
        differences = Difference(attributes, baseAttributes);
        // Nothing differs, so the base itself fits and the sheet stays as it is, with `created`
        // still false.
        if (!HasAnyAttribute(differences) && base)
            return base;
    }
    return FindOrCreateParagraphStyle(sheet, differences, wxRichTextStyleApplyInfo(), baseName, created);
}

// ---- Ranges.

wxRichTextRange wxAutomaticStylesHelper::GetRangeToFormat() const
{
    if (!m_control)
        return wxRichTextRange(0, 0);
    // The selection range has an exclusive end, and the paragraph range built below is given the
    // same form.
    if (m_control->HasSelection())
        return m_control->GetSelectionRange();
    wxRichTextParagraphLayoutBox* container = GetWorkingContainer();
    // The caret position is that of the character before the caret, -1 at the very start, so
    // adding one gives the character after it.
    const wxRichTextParagraph* paragraph =
        container ? container->GetParagraphAtPosition(m_control->GetCaretPosition() + 1) : nullptr;
    if (!paragraph)
        return wxRichTextRange(0, 0);
    // A paragraph's own range includes its last position. Adding one makes the end exclusive: a
    // paragraph covering 10 to 19 gives (10, 20).
    return wxRichTextRange(paragraph->GetRange().GetStart(), paragraph->GetRange().GetEnd() + 1);
}

wxRichTextRange wxAutomaticStylesHelper::GetListRange(long position, bool& hasNumber) const
{
    hasNumber = false;
    wxRichTextParagraphLayoutBox* container = GetWorkingContainer();
    wxRichTextParagraph* paragraph = container ? container->GetParagraphAtPosition(position) : nullptr;
    if (!paragraph || paragraph->GetAttributes().GetListStyleName().empty())
        return wxRichTextRange(-1, -1);
    const wxString listStyle = paragraph->GetAttributes().GetListStyleName();
    // Tells only about the paragraph at the position asked for, not about the neighbours joined to
    // the range below.
    hasNumber = paragraph->GetAttributes().HasBulletNumber();
    // If the paragraph is not a direct child of the container no node is found, both loops are
    // skipped and the range is that of the paragraph alone.
    wxRichTextObjectList::compatibility_iterator node = container->GetChildren().Find(paragraph);
    wxRichTextRange range = paragraph->GetRange();
    for (auto back = node ? node->GetPrevious() : nullptr; back; back = back->GetPrevious()) {
        auto* sibling = wxDynamicCast(back->GetData(), wxRichTextParagraph);
        // Children that are not paragraphs are stepped over and do not end the list.
        if (!sibling)
            continue;
        // The first paragraph with another list style, or with none, ends the run. Later
        // paragraphs of the same style beyond it are not joined.
        if (sibling->GetAttributes().GetListStyleName() != listStyle)
            break;
        range.SetStart(sibling->GetRange().GetStart());
    }
    for (auto forward = node ? node->GetNext() : nullptr; forward; forward = forward->GetNext()) {
        auto* sibling = wxDynamicCast(forward->GetData(), wxRichTextParagraph);
        if (!sibling)
            continue;
        if (sibling->GetAttributes().GetListStyleName() != listStyle)
            break;
        range.SetEnd(sibling->GetRange().GetEnd());
    }
    // The end is inclusive here, unlike in GetRangeToFormat. If paragraphs at 0 to 4 and 5 to 9
    // share a list style and the next has none, position 6 gives (0, 9).
    return range;
}

void wxAutomaticStylesHelper::NotifyStyleSheetChanged(wxRichTextBuffer* buffer, wxRichTextCtrl* control,
                                                      wxRichTextStyleSheet* sheet)
{
    if (!buffer)
        return;
    wxRichTextEvent event(wxEVT_RICHTEXT_STYLESHEET_CHANGED, control ? control->GetId() : -1);
    event.SetEventObject(control);
    // Old and new are the same sheet, because its contents changed and not the sheet in use.
    // Handlers cannot detect the change by comparing the two.
    event.SetOldStyleSheet(sheet);
    event.SetNewStyleSheet(sheet);
    // The second argument sends the event to all handlers instead of stopping at the first that
    // processes it.
    buffer->SendEvent(event, true);
}

// ---- Collecting and removing.

void CollectAutomaticStyleNames(wxRichTextParagraphLayoutBox* container, UsedStyleNames& names)
{
    // Cleared before the null check, so a missing container gives empty lists and not those of an
    // earlier call.
    names.Clear();
    if (container)
        CollectUsedAutomaticStyleNames(container, names.m_paragraphStyleNames, names.m_characterStyleNames,
                                       names.m_boxStyleNames);
}

void CollectAutomaticStyleNames(wxRichTextCtrl* control, UsedStyleNames& names)
{
    names.Clear();
    if (control)
        CollectAutomaticStyleNames(&control->GetBuffer(), names);
}

void CollectAutomaticStyleNames(wxRichTextParagraphLayoutBox* container, wxArrayString& paragraphNames,
                                wxArrayString& characterNames)
{
    if (!container)
        return;
    // The caller has no use for box names, so they are gathered here and dropped. Unlike the
    // overloads above, this one does not clear the caller's arrays itself.
    wxArrayString boxNames;
    CollectUsedAutomaticStyleNames(container, paragraphNames, characterNames, boxNames);
}

namespace {

void CountChain(wxRichTextStyleSheet* sheet, bool paragraph, const wxString& name,
                std::map<wxString, int>& usage)
{
    // Guards against base styles that refer back to each other; without it the walk would never
    // end. A repeated name stops the loop before it is counted again.
    std::set<wxString> seen;
    for (wxString current = name; !current.empty() && seen.insert(current).second;) {
        // Counts the style and each base above it, so a base stays in use as long as something
        // derived from it is. One paragraph in "Normal + Bold", based on "Normal", adds one to
        // both. A name absent from the sheet is still counted, and the walk then stops.
        ++usage[current];
        const wxRichTextStyleDefinition* def =
            paragraph ? static_cast<wxRichTextStyleDefinition*>(sheet->FindParagraphStyle(current))
                      : sheet->FindCharacterStyle(current);
        if (!def)
            break;
        current = def->GetBaseStyle();
    }
}

void CountUsage(wxRichTextStyleSheet* sheet, wxRichTextParagraphLayoutBox* container,
                std::map<wxString, int>& paragraphUsage, std::map<wxString, int>& characterUsage)
{
    wxRichTextObjectIterator it;
    if (!it.Init(container, wxRichTextObjectIterator::Descend))
        return;
    for (it.FirstParagraph(); it.IsParagraph(); it.NextParagraph()) {
        wxRichTextParagraph* paragraph = it.GetParagraph();
        CountChain(sheet, true, paragraph->GetAttributes().GetParagraphStyleName(), paragraphUsage);
        for (auto node = paragraph->GetChildren().GetFirst(); node; node = node->GetNext()) {
            wxRichTextObject* child = node->GetData();
            // Character styles are read from the paragraph's children, where the runs of text are.
            // Children without a style give an empty name, which counts nothing.
            CountChain(sheet, false, child->GetAttributes().GetCharacterStyleName(), characterUsage);
            // A footnote's text sits in a layout box of its own, so it is counted by recursion
            // into the same maps. Otherwise a style used only in notes would look unused.
            VisitFootnoteNote(child, [&](wxRichTextParagraphLayoutBox& note) {
                CountUsage(sheet, &note, paragraphUsage, characterUsage);
                return false;
            });
        }
    }
}

} // namespace

void CollectStyleUsage(wxRichTextStyleSheet* sheet, const std::vector<wxRichTextObject*>& containers,
                       std::map<wxString, int>& paragraphUsage, std::map<wxString, int>& characterUsage)
{
    if (!sheet)
        return;
    // Counts are added to whatever the maps already hold. Only wxRichTextBuffer objects are
    // counted; other objects, and null, add nothing.
    for (wxRichTextObject* object : containers)
        if (auto* buffer = wxDynamicCast(object, wxRichTextBuffer))
            CountUsage(sheet, buffer, paragraphUsage, characterUsage);
}

int RemoveStylesNotUsedIn(wxRichTextStyleSheet* sheet, const std::vector<wxRichTextObject*>& containers)
{
    if (!sheet)
        return 0;
    // Names appear in these maps only through counting, so the presence of a key is enough to show
    // use. Buffers of all documents sharing the sheet have to be passed together, since a style
    // used elsewhere counts as unused here.
    std::map<wxString, int> paragraphUsage, characterUsage;
    CollectStyleUsage(sheet, containers, paragraphUsage, characterUsage);
    // The unused definitions are gathered first and removed afterwards, because removing one
    // during the loop would shift the indexes of those after it. The test is on use alone, so
    // styles with ordinary names go as well as automatic ones; box and list styles are left alone.
    std::vector<wxRichTextStyleDefinition*> paragraphs, characters;
    for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i)
        if (!paragraphUsage.count(sheet->GetParagraphStyle(i)->GetName()))
            paragraphs.push_back(sheet->GetParagraphStyle(i));
    for (size_t i = 0; i < sheet->GetCharacterStyleCount(); ++i)
        if (!characterUsage.count(sheet->GetCharacterStyle(i)->GetName()))
            characters.push_back(sheet->GetCharacterStyle(i));
    // The second argument also deletes the definition, so pointers to it held elsewhere are no
    // longer valid after this.
    for (wxRichTextStyleDefinition* def : paragraphs)
        sheet->RemoveParagraphStyle(def, true);
    for (wxRichTextStyleDefinition* def : characters)
        sheet->RemoveCharacterStyle(def, true);
    return int(paragraphs.size() + characters.size());
}

int RemoveStylesNotUsedIn(wxRichTextStyleSheet* sheet, wxRichTextParagraphLayoutBox* container)
{
    // The container has to be a whole buffer for its styles to be counted, since CollectStyleUsage
    // passes over anything else and the styles would then be removed.
    return RemoveStylesNotUsedIn(sheet, std::vector<wxRichTextObject*>{container});
}
