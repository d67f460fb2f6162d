/*
 * Formats text by pointing paragraphs and runs at styles of the style sheet, finding or creating
 * an automatic style where a change matches neither the style underneath nor plain text. The
 * SetStyleEx and ApplyStyleToSelection calls lead to ApplyStyleToRange, which works the request
 * out once into a Request and then walks the paragraphs of the working container. In each
 * paragraph the paragraph step comes before the character step, because runs are compared with the
 * attributes their paragraph ends up with. With no selection, a request for characters alone goes
 * to ApplyToDefaultStyle, which changes the style of text still to be typed. The style sheet is
 * shared by all of these, so listeners are notified once, at the end, if a style was created.
 */
#include "richtextutils/AutomaticStylesInternals.h"
#include "richtextutils/RichTextControlUtils.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextLinkSpec.h"

#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>

using namespace automatic_styles_internals;

namespace {

// Tests that a bullet style is set before reading its value, so an unset value is not taken for a
// continuation bullet.
bool IsContinuation(const wxRichTextAttr& attr)
{
    return attr.HasBulletStyle() && (attr.GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_CONTINUATION);
}

// What one formatting request means, worked out once for all paragraphs and runs.
struct Request
{
    // The request as the caller gave it. Tests such as "does it name a style" read this one,
    // because wholeStyle may already hold a resolved style's attributes.
    wxRichTextAttr attributes;
    wxRichTextStyleApplyInfo advanced;
    // The request with the named paragraph style, merged with its bases, laid over it. Without a
    // style that can be found, or when removing, it equals attributes.
    wxRichTextAttr wholeStyle;
    wxRichTextStyleApplyInfo wholeRecord;
    // The part of wholeStyle that paragraphs take: the paragraph attributes, or the whole of it
    // when paragraphsOnly is set.
    wxRichTextAttr paragraphRequest;
    // The part of wholeStyle that runs take, without the URL, which Run handles apart from
    // formatting.
    wxRichTextAttr characterRequest;
    // The container's basic style with the sheet's defaults added. It is the lowest layer when
    // working out whether an attribute really differs from what is underneath.
    wxRichTextAttr defaults;
    int flags = 0;
    // True for the reset flag and also when the request names a style, so earlier automatic
    // formatting is replaced rather than added to.
    bool reset = false;
    bool removing = false;
    bool paragraphsOnly = false;
    bool charactersOnly = false;
    bool paragraphChange = false;
    bool characterChange = false;
    // Limits the change to paragraphs and runs whose current style name is an automatic one.
    bool automaticOnly = false;
};

} // namespace

// The paragraph and character steps of one formatting request over one container.
class AutomaticStylesFormatter
{
public:
    AutomaticStylesFormatter(wxAutomaticStylesHelper& helper, wxRichTextStyleSheet* sheet,
                             const Request& request)
        : m_helper(helper), m_sheet(sheet), m_request(request)
    {
    }

    void ParagraphStep(wxRichTextParagraph* paragraph);
    void CharacterStep(wxRichTextParagraph* paragraph, const wxRichTextRange& range);

    // Gathered with |= over all paragraphs and runs, so a later lookup that finds an existing
    // style does not clear it.
    bool m_created = false;

private:
    // An empty name gives null without asking the sheet, so callers can pass the name of an
    // unstyled paragraph or the base of a style that has none.
    wxRichTextParagraphStyleDefinition* FindParagraphStyle(const wxString& name) const
    {
        return name.empty() ? nullptr : m_sheet->FindParagraphStyle(name);
    }
    wxRichTextCharacterStyleDefinition* FindCharacterStyle(const wxString& name) const
    {
        return name.empty() ? nullptr : m_sheet->FindCharacterStyle(name);
    }
    // Replaces all of the paragraph's attributes, so whatever must survive, such as its list
    // context, has to be read before and put back after. The name is set after merging so that it
    // is def's own. Advanced attributes are kept apart from wxRichTextAttr and need their own
    // write.
    void TakeParagraphStyle(wxRichTextParagraph* paragraph, const wxRichTextParagraphStyleDefinition* def)
    {
        wxRichTextAttr attr = def->GetStyleMergedWithBase(m_sheet);
        attr.SetParagraphStyleName(def->GetName());
        paragraph->SetAttributes(attr);
        WriteObjectAdvancedAttributes(paragraph, GetStyleAdvancedAttributes(m_sheet, def));
    }
    // Overwrites everything on the run, its URL and text box attributes included; Run saves both
    // beforehand and restores them at its end.
    void TakeCharacterStyle(wxRichTextObject* run, const wxRichTextCharacterStyleDefinition* def)
    {
        wxRichTextAttr attr = def->GetStyleMergedWithBase(m_sheet);
        attr.SetCharacterStyleName(def->GetName());
        run->GetAttributes() = attr;
    }
    void PutListBack(wxRichTextAttr& attr, const ListContext& list, bool levelIndent);
    void AutomaticParagraph(wxRichTextParagraph* paragraph, const wxRichTextParagraphStyleDefinition* current,
                            const ListContext& list);
    void OtherParagraph(wxRichTextParagraph* paragraph, const wxRichTextParagraphStyleDefinition* current,
                        const wxString& baseName, const ListContext& list);
    void Run(wxRichTextParagraph* paragraph, wxRichTextObject* run);

    wxAutomaticStylesHelper& m_helper;
    wxRichTextStyleSheet* m_sheet;
    // Held by reference, as are the helper and the sheet pointer, so the Request must outlive the
    // formatter. ApplyStyleToRange keeps both as locals, the Request declared first.
    const Request& m_request;
};

// Lays the list style, then its level, then the paragraph's own list context over freshly taken
// attributes. Each layer overrides the one before, so the order matters. A list whose definition
// was not found leaves attr unchanged.
void AutomaticStylesFormatter::PutListBack(wxRichTextAttr& attr, const ListContext& list, bool levelIndent)
{
    if (!list.listDef)
        return;
    // Read before the list styles are applied, since they may bring a sub-indent of their own.
    const int leftSubIndent = attr.GetLeftSubIndent();
    attr.Apply(list.listDef->GetStyleMergedWithBase(m_sheet));
    if (list.level >= 0)
        attr.Apply(LevelStyle(list.listDef, list.level, m_sheet));
    // The left indent comes from the list level and the sub-indent from the paragraph style. With
    // a style sub-indent of 50 and a level giving 100 and 60, the result is 100 and 50. Without a
    // level the left indent is 0.
    if (levelIndent)
        attr.SetLeftIndent(list.level >= 0 ? attr.GetLeftIndent() : 0, leftSubIndent);
    RestoreListContext(attr, list);
}

// Picks one way to handle the paragraph, and the order of the tests matters: a bare reset, then
// the requests that do not concern it, then a named style, then an automatic style being modified,
// and last a user style or none.
void AutomaticStylesFormatter::ParagraphStep(wxRichTextParagraph* paragraph)
{
    const Request& r = m_request;
    wxRichTextAttr& attr = paragraph->GetAttributes();
    const wxString currentName = attr.HasParagraphStyleName() ? attr.GetParagraphStyleName() : wxString();
    wxRichTextParagraphStyleDefinition* current = FindParagraphStyle(currentName);

    // A reset that carries no attributes and no advanced settings takes the paragraph from its
    // automatic style back to the user style below. A paragraph in a user style, or one whose base
    // cannot be found, stays as it is.
    const bool clearing =
        r.reset && !r.charactersOnly && !HasAnyAttribute(r.attributes) && r.advanced.m_flags == 0;
    if (clearing) {
        if (current && IsAutomaticStyleName(currentName))
            if (wxRichTextParagraphStyleDefinition* base = FindParagraphStyle(current->GetBaseStyle()))
                TakeParagraphStyle(paragraph, base);
        return;
    }
    if (r.charactersOnly || (!r.paragraphChange && !r.paragraphsOnly))
        return;
    if (r.automaticOnly && !IsAutomaticStyleName(currentName))
        return;

    // New combinations are built on the user style beneath an automatic one, so that automatic
    // styles do not pile up on each other.
    wxString baseName = currentName;
    if (current && IsAutomaticStyleName(currentName))
        baseName = current->GetBaseStyle();

    // Must be read before any step below replaces the attributes, or the paragraph would lose its
    // place in its list.
    ListContext list = GetListContext(attr, m_sheet);
    const bool namesStyle =
        r.attributes.HasParagraphStyleName() && !r.attributes.GetParagraphStyleName().empty();
    // Naming a style replaces the paragraph's attributes outright. Just the list membership is
    // carried over: list style and level go on top of the named style, then the name, level and
    // number.
    if (namesStyle && !r.removing) {
        // Copied because the Request is shared by all paragraphs, while the list attributes added
        // here belong to this one.
        wxRichTextAttr result = r.wholeStyle;
        if (list.listItem) {
            if (list.listDef) {
                result.Apply(list.listDef->GetStyleMergedWithBase(m_sheet));
                if (list.level >= 0)
                    result.Apply(LevelStyle(list.listDef, list.level, m_sheet));
            }
            result.SetListStyleName(list.listStyleName);
            result.SetOutlineLevel(list.level);
            result.SetLeftIndent(list.listDef ? result.GetLeftIndent() : 0, result.GetLeftSubIndent());
            if (list.hasNumber)
                result.SetBulletNumber(list.number);
        }
        paragraph->SetAttributes(result);
        WriteObjectAdvancedAttributes(paragraph, r.wholeRecord);
        return;
    }
    if (!namesStyle && current && IsAutomaticStyleName(currentName)) {
        AutomaticParagraph(paragraph, current, list);
        return;
    }
    if (!current && IsAutomaticStyleName(currentName)) {
        // The automatic style went missing: fall back on the user style its name was made from.
        baseName = currentName.BeforeFirst('+');
        // Takes off the blank left before the plus sign: a name such as "Body + 1" is cut to "Body
        // " and then trimmed to "Body".
        baseName.Trim(true);
        current = FindParagraphStyle(baseName);
        // The paragraph must stop naming a style the sheet does not have. If the user style is
        // gone too, the name is emptied and the paragraph goes on as unstyled, its own attributes
        // serving as the base.
        attr.SetParagraphStyleName(current ? baseName : wxString());
        if (!current)
            baseName.clear();
    }
    OtherParagraph(paragraph, current, baseName, list);
}

// Changes the combination the automatic style holds, then looks at what is left over the base
// style. Nothing left means the base itself, or no style if there is no base; otherwise a style
// for the new combination is found or created. The current style definition is not modified,
// because other paragraphs may use it.
void AutomaticStylesFormatter::AutomaticParagraph(wxRichTextParagraph* paragraph,
                                                  const wxRichTextParagraphStyleDefinition* current,
                                                  const ListContext& list)
{
    const Request& r = m_request;
    const wxString baseName = current->GetBaseStyle();
    const wxRichTextParagraphStyleDefinition* base = FindParagraphStyle(baseName);
    // A reset starts from nothing, so the request replaces the earlier combination. Otherwise the
    // style's own attributes are taken without its base, since the base is accounted for
    // separately.
    wxRichTextAttr combination = r.reset ? wxRichTextAttr() : current->GetStyle();
    wxRichTextStyleApplyInfo record =
        r.reset ? wxRichTextStyleApplyInfo() : ReadStyleAdvancedAttributes(current);
    // The name is not formatting, and leaving it in would make the comparison with the request
    // fail.
    RemoveFlags(combination, wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
    // The defaults go underneath, so a value the base leaves unset is compared with what the text
    // would show anyway.
    wxRichTextAttr baseAttributes = r.defaults;
    if (base)
        baseAttributes.Apply(base->GetStyleMergedWithBase(m_sheet));
    const wxRichTextStyleApplyInfo baseRecord =
        base ? GetStyleAdvancedAttributes(m_sheet, base) : wxRichTextStyleApplyInfo();

    // Asking again for what the style already holds changes nothing; taking it away always does.
    if (!r.removing && combination == r.paragraphRequest && record == r.advanced)
        return;
    if (r.removing) {
        wxRichTextRemoveStyle(combination, r.paragraphRequest);
        record.RemoveStyle(r.advanced);
    } else {
        combination.Apply(r.paragraphRequest);
        record.Apply(r.advanced);
    }
    // List attributes belong to the paragraph and are put back from its list context, so they must
    // not enter the automatic style. An indent that came together with a list style loses its left
    // part for the same reason, while the sub-indent stays.
    if (!list.listStyleName.empty()) {
        if (combination.HasLeftIndent() && combination.HasListStyleName())
            combination.SetLeftIndent(0, combination.GetLeftSubIndent());
        RemoveFlags(combination, wxTEXT_ATTR_LIST_STYLE_NAME | wxTEXT_ATTR_BULLET_STYLE |
                                     wxTEXT_ATTR_BULLET_NUMBER | wxTEXT_ATTR_BULLET_TEXT |
                                     wxTEXT_ATTR_BULLET_NAME | wxTEXT_ATTR_OUTLINE_LEVEL);
    }
    wxRichTextAttr differences = Difference(combination, baseAttributes);
    RemoveFlags(differences, wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
    wxRichTextStyleApplyInfo recordDifference;
    // Applied against the base's record just to learn whether anything differs. The style lookup
    // below still gets the full record, not this difference.
    recordDifference.Apply(record, &baseRecord);
    if (!HasAnyAttribute(differences) && recordDifference.m_flags == 0) {
        if (base) {
            TakeParagraphStyle(paragraph, base);
        } else {
            // Back to no style at all: the drop capitals the automatic style gave go too.
            paragraph->GetAttributes() = wxRichTextAttr();
            WriteObjectAdvancedAttributes(paragraph, wxRichTextStyleApplyInfo());
        }
    } else {
        bool created = false;
        // If no style can be had, the paragraph keeps the attributes it has.
        if (wxRichTextParagraphStyleDefinition* style =
                m_helper.FindOrCreateParagraphStyle(m_sheet, differences, record, baseName, created)) {
            TakeParagraphStyle(paragraph, style);
            m_created |= created;
        }
    }
    // Taking a style wiped the list attributes, so the list style and level are applied again,
    // with the paragraph's own list context last so that it wins.
    if (!list.listStyleName.empty() && list.listDef) {
        wxRichTextAttr& attr = paragraph->GetAttributes();
        attr.Apply(list.listDef->GetStyleMergedWithBase(m_sheet));
        attr.Apply(list.level >= 0 ? LevelStyle(list.listDef, list.level, m_sheet)
                                   : list.listDef->GetStyleMergedWithBase(m_sheet));
        RestoreListContext(attr, list);
    }
}

// Serves paragraphs in a user style or in none, and also removals that name a style. With no
// current style, the paragraph's own attributes and advanced settings stand in for the base.
void AutomaticStylesFormatter::OtherParagraph(wxRichTextParagraph* paragraph,
                                              const wxRichTextParagraphStyleDefinition* current,
                                              const wxString& baseName, const ListContext& list)
{
    const Request& r = m_request;
    wxRichTextAttr baseAttributes = r.defaults;
    baseAttributes.Apply(current ? current->GetStyleMergedWithBase(m_sheet) : paragraph->GetAttributes());
    const wxRichTextStyleApplyInfo baseRecord =
        current ? GetStyleAdvancedAttributes(m_sheet, current) : ReadObjectAdvancedAttributes(paragraph);

    wxRichTextAttr request = r.paragraphRequest;
    if (r.removing) {
        // Removing from a user style: what stays is the style less the removed attributes.
        wxRichTextAttr start = current ? current->GetStyle() : paragraph->GetAttributes();
        wxRichTextRemoveStyle(start, r.paragraphRequest);
        RemoveFlags(start, wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
        request = start;
    }
    // Has to be noted before the list flags are stripped on the next line, because the indent test
    // after it depends on it.
    const bool requestHadList = request.HasListStyleName();
    RemoveFlags(request, wxTEXT_ATTR_LIST_STYLE_NAME | wxTEXT_ATTR_BULLET_STYLE | wxTEXT_ATTR_BULLET_NUMBER |
                             wxTEXT_ATTR_BULLET_TEXT | wxTEXT_ATTR_BULLET_NAME | wxTEXT_ATTR_OUTLINE_LEVEL);
    if (!list.listStyleName.empty() && requestHadList && request.HasLeftIndent())
        request.SetLeftIndent(0, request.GetLeftSubIndent());
    // The style name travels as baseName, so it must not count as a formatting difference.
    RemoveFlags(request, wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);

    // Strictly compared: drop capitals asked for where the style has none are a change.
    if (!r.removing && HasAll(baseAttributes, request) && baseRecord.EqPartial(r.advanced, false))
        return;
    wxRichTextAttr differences = Difference(request, baseAttributes);
    wxRichTextStyleApplyInfo record;
    // Advanced settings enter the new style when they hold drop capitals and differ from what the
    // base already gives.
    if (r.advanced.HasDropCaps() && !(r.advanced == baseRecord))
        record.Apply(r.advanced);
    // Nothing differs from the style underneath, so no automatic style is made that would merely
    // repeat it.
    if (!HasAnyAttribute(differences) && record.m_flags == 0)
        return;
    bool created = false;
    wxRichTextParagraphStyleDefinition* style =
        m_helper.FindOrCreateParagraphStyle(m_sheet, differences, record, baseName, created);
    if (!style)
        return;
    m_created |= created;
    TakeParagraphStyle(paragraph, style);
    if (!list.listStyleName.empty())
        PutListBack(paragraph->GetAttributes(), list, true);
}

// Splits the runs at the edges of the range so that each run lies wholly inside or outside it,
// then passes the inside ones to Run in order.
void AutomaticStylesFormatter::CharacterStep(wxRichTextParagraph* paragraph, const wxRichTextRange& range)
{
    wxRichTextRange childRange(range);
    // The caller passes the same range for every paragraph it covers, so it is cut down to this
    // one here.
    childRange.LimitTo(paragraph->GetRange());
    if (paragraph->GetChildren().IsEmpty())
        return;
    wxRichTextObject* first = nullptr;
    wxRichTextObject* last = nullptr;
    if (childRange.GetStart() == paragraph->GetRange().GetStart())
        first = paragraph->GetChildren().GetFirst()->GetData();
    else
        first = paragraph->SplitAt(childRange.GetStart());
    // The last position of a paragraph's range is its end mark. In a paragraph of 10 to 20, a
    // range ending at 19 or 20 reaches the last run and needs no split. One ending at 15 splits at
    // 16, and last receives the piece that ends at 15.
    if (childRange.GetEnd() >= paragraph->GetRange().GetEnd() - 1)
        last = paragraph->GetChildren().GetLast()->GetData();
    else
        paragraph->SplitAt(childRange.GetEnd() + 1, &last);
    if (!first || !last)
        return;
    for (auto node = paragraph->GetChildren().Find(first); node; node = node->GetNext()) {
        Run(paragraph, node->GetData());
        if (node->GetData() == last)
            break;
    }
}

// Works out the style of one run in a fixed order: save the text box attributes, take the link
// off, turn the request into a style, put the link back, restore the text box attributes. The
// middle steps may overwrite all attributes, so what is saved first is needed at the end.
void AutomaticStylesFormatter::Run(wxRichTextParagraph* paragraph, wxRichTextObject* run)
{
    const Request& r = m_request;
    wxRichTextAttr& attr = run->GetAttributes();
    const wxString currentName = attr.HasCharacterStyleName() ? attr.GetCharacterStyleName() : wxString();
    if (r.automaticOnly && !IsAutomaticStyleName(currentName))
        return;
    // Done before the text box test below, so a reset takes speech properties off a text box too.
    if (r.reset)
        RemoveSpeechProperties(run);
    const wxTextBoxAttr savedBox = attr.GetTextBoxAttr();
    if (wxDynamicCast(run, wxRichTextBox) && !r.removing)
        return;

    // Links are not formatting: off while the run's style is worked out, back on afterwards.
    const wxString oldLink = attr.HasURL() ? attr.GetURL() : wxString();
    const bool specialObject = IsSpecialObjectRun(run);
    wxString newLink;
    // A link in the request wins over the run's own link, which wins over the one a special object
    // keeps in its properties.
    if (r.attributes.HasURL() && !r.removing)
        newLink = r.attributes.GetURL();
    else if (!oldLink.empty())
        newLink = oldLink;
    else if (specialObject)
        newLink = run->GetProperties().GetPropertyString("URL");
    // Without this, two runs with equal formatting but different links would compare as different
    // below.
    RemoveFlags(attr, wxTEXT_ATTR_URL);

    wxRichTextAttr request = r.characterRequest;
    if (r.removing) {
        // A removal is turned into a request for what stays. A run with bold and italic, losing
        // bold, asks for italic; one with bold alone asks for nothing and is cleared further down.
        wxRichTextAttr own = attr;
        wxRichTextRemoveStyle(own, r.characterRequest);
        request = Masked(own, kCharacterMaskNoURL);
        // With the name left in, the lookup below would find the old style and give it straight
        // back to the run.
        RemoveFlags(request, wxTEXT_ATTR_CHARACTER_STYLE_NAME);
    } else if (r.reset) {
        // A link can carry a character style name of its own. A reset clears it, so that the link
        // does not go on naming the style being reset.
        wxRichTextLinkSpec link;
        if (link.Parse(newLink) && !link.GetCharacterStyle().empty()) {
            link.SetCharacterStyle(wxString());
            newLink = link.Format();
        }
    }

    const wxString requestName =
        request.HasCharacterStyleName() ? request.GetCharacterStyleName() : wxString();
    if (wxRichTextCharacterStyleDefinition* named = FindCharacterStyle(requestName)) {
        TakeCharacterStyle(run, named);
        // A user style is also noted in the link; an automatic style's name is not written there.
        if (!newLink.empty() && !IsAutomaticStyleName(named->GetName())) {
            wxRichTextLinkSpec link(newLink);
            link.SetCharacterStyle(named->GetName());
            newLink = link.Format();
        }
    } else if (!(attr == request)) {
        // The request without its style name, which at this point is empty or not in the sheet. If
        // nothing else is left, the run goes back to its base style or to plain.
        wxRichTextAttr empty = request;
        RemoveFlags(empty, wxTEXT_ATTR_CHARACTER_STYLE_NAME);
        const wxRichTextCharacterStyleDefinition* current = FindCharacterStyle(currentName);
        const wxRichTextCharacterStyleDefinition* chosen = nullptr;
        bool created = false;
        if (!HasAnyAttribute(empty)) {
            if (r.removing && !r.reset)
                attr = wxRichTextAttr();
            else if (r.reset) {
                const wxRichTextCharacterStyleDefinition* base =
                    current && IsAutomaticStyleName(currentName) ? FindCharacterStyle(current->GetBaseStyle())
                                                                 : nullptr;
                if (r.automaticOnly && base)
                    chosen = base;
                else
                    attr = wxRichTextAttr();
            }
        } else if (current && IsAutomaticStyleName(currentName)) {
            const wxString baseName = current->GetBaseStyle();
            const wxRichTextCharacterStyleDefinition* base = FindCharacterStyle(baseName);
            // A removal compares with the merged style, because what stays is stored without a
            // base. A reset starts from nothing. Otherwise the style's own attributes are used, as
            // the base is named again when the new style is created.
            wxRichTextAttr start = r.removing ? current->GetStyleMergedWithBase(m_sheet)
                                   : r.reset  ? wxRichTextAttr()
                                              : current->GetStyle();
            RemoveFlags(start, wxTEXT_ATTR_CHARACTER_STYLE_NAME);
            // What the run would show without its automatic style: the defaults, then the
            // paragraph, then the base style, each over the one before.
            wxRichTextAttr effective = r.defaults;
            effective.Apply(paragraph->GetAttributes());
            if (r.removing)
                effective.Apply(start);
            else if (base)
                effective.Apply(base->GetStyleMergedWithBase(m_sheet));
            if (!(start == empty)) {
                if (r.removing) {
                    chosen = m_helper.FindOrCreateCharacterStyle(m_sheet, empty, wxString(), created);
                } else {
                    start.Apply(empty);
                    // If the layers underneath already give the whole combination, no automatic
                    // style is needed. Where an unbased bold style is asked for normal weight and
                    // the paragraph gives normal weight, the run is simply cleared.
                    if (HasAll(effective, Masked(start, kCharacterMaskCompared))) {
                        if (base)
                            chosen = base;
                        else
                            attr = wxRichTextAttr();
                    } else {
                        chosen = m_helper.FindOrCreateCharacterStyle(m_sheet, start, baseName, created);
                    }
                }
            }
        } else {
            // The run names a style the sheet does not have, so the name goes and the run is
            // treated as having direct formatting.
            if (!current && !currentName.empty())
                RemoveFlags(attr, wxTEXT_ATTR_CHARACTER_STYLE_NAME);
            wxRichTextAttr effective = r.defaults;
            effective.RemoveFlag(wxTEXT_ATTR_ALIGNMENT | wxTEXT_ATTR_LINE_SPACING);
            effective.Apply(paragraph->GetAttributes());
            effective.Apply(current ? current->GetStyleMergedWithBase(m_sheet) : attr);
            if (r.reset || r.removing || !HasAll(effective, Masked(empty, kCharacterMaskCompared))) {
                wxRichTextAttr made = empty;
                if (!r.reset && !r.removing) {
                    // For a run without a style, its own formatting has to go into the new style
                    // along with the request, since taking the style overwrites it.
                    made = Masked(attr, kCharacterMaskNoURL);
                    RemoveFlags(made, wxTEXT_ATTR_CHARACTER_STYLE_NAME);
                    made.Apply(empty);
                }
                // A run in a user style gets a style based on it that holds just the request: bold
                // asked for in "Quote" gives bold with base "Quote". In the other cases the new
                // style stands alone.
                if (!current || r.reset || r.removing)
                    chosen = m_helper.FindOrCreateCharacterStyle(m_sheet, made, wxString(), created);
                else
                    chosen = m_helper.FindOrCreateCharacterStyle(m_sheet, empty, current->GetName(), created);
            }
        }
        // When nothing was chosen, the run was either cleared above or already has what was asked
        // for.
        if (chosen)
            TakeCharacterStyle(run, chosen);
        m_created |= created;
    }

    // The link goes back where it lives: the object's "URL" property for special objects, else the run.
    if (!oldLink.empty() || !newLink.empty() || r.removing) {
        // The run's link marks an object and the new link does not, so the marking link must stay
        // on the run and not be replaced.
        const bool objectText = oldLink.StartsWith("object:") && !newLink.StartsWith("object:");
        if (specialObject || objectText) {
            if (specialObject) {
                if (r.flags & wxRICHTEXT_SETSTYLE_REMOVE_URL) {
                    run->GetProperties().SetProperty("URL", wxString());
                } else if (!newLink.empty()) {
                    // Starts from the stored link so that one part can change while the rest
                    // stays. "bookmark:intro" sets the bookmark to "intro"; other text sets the
                    // target.
                    wxRichTextLinkSpec link(run->GetProperties().GetPropertyString("URL"));
                    if (newLink.Contains("bookmark:"))
                        link.SetBookmark(newLink.AfterFirst(':'));
                    else
                        link.SetTarget(newLink);
                    run->GetProperties().SetProperty("URL", link.Format());
                }
            }
            if (oldLink.StartsWith("object:"))
                run->GetAttributes().SetURL(oldLink);
        } else if (!r.removing || !r.attributes.HasURL()) {
            if (!(r.flags & wxRICHTEXT_SETSTYLE_REMOVE_URL) && !newLink.empty())
                run->GetAttributes().SetURL(newLink);
        } else {
            // Removing a link drops the bookmark and the target separately, and each survives if
            // its keep flag is set. With both gone no URL is written, and the run stays without
            // the link taken off above.
            wxRichTextLinkSpec link(oldLink);
            if (!(r.flags & wxRICHTEXT_SETSTYLE_KEEP_BOOKMARK))
                link.SetBookmark(wxString());
            if (!(r.flags & wxRICHTEXT_SETSTYLE_KEEP_URL))
                link.SetTarget(wxString());
            if (!link.GetBookmark().empty() || !link.GetTarget().empty())
                run->GetAttributes().SetURL(link.Format());
        }
    }
    // Undoes any change the style steps made to the text box attributes, which are not part of
    // character formatting here.
    run->GetAttributes().GetTextBoxAttr() = savedBox;
}

// Returns false when there is no buffer, sheet or container; otherwise true, even if no paragraph
// needed a change.
bool wxAutomaticStylesHelper::ApplyStyleToRange(const wxRichTextRange& range,
                                                const wxRichTextAttr& attributes,
                                                const wxRichTextStyleApplyInfo& advanced, int flags)
{
    wxRichTextStyleSheet* sheet = GetStyleSheet();
    wxRichTextParagraphLayoutBox* container = GetWorkingContainer();
    if (!m_buffer || !sheet || !container)
        return false;

    Request r;
    r.attributes = attributes;
    r.advanced = advanced;
    r.defaults = container->GetBasicStyle();
    ApplySheetDefaultAttributes(sheet, r.defaults);
    // Naming a character style implies a reset. It is added before flags is stored, so that
    // r.flags and r.reset agree.
    if (attributes.HasCharacterStyleName() && !attributes.GetCharacterStyleName().empty())
        flags |= wxRICHTEXT_SETSTYLE_RESET;
    r.flags = flags;
    r.characterChange = (attributes.GetFlags() & kCharacterMask) != 0;
    r.paragraphChange = (attributes.GetFlags() & kParagraphMask) != 0 || advanced.HasDropCaps();
    r.paragraphsOnly = (flags & wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY) != 0;
    r.charactersOnly = (flags & wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY) != 0;
    // The two "only" flags together cancel out, and both paragraphs and runs are processed.
    if (r.paragraphsOnly && r.charactersOnly) {
        r.paragraphsOnly = r.charactersOnly = false;
        r.paragraphChange = r.characterChange = true;
    }
    // A request with no attributes, such as a bare reset, would otherwise select neither step and
    // do nothing.
    if (!HasAnyAttribute(attributes) && !r.paragraphsOnly && !r.charactersOnly && advanced.m_flags == 0)
        r.paragraphChange = r.characterChange = true;
    r.reset = (flags & wxRICHTEXT_SETSTYLE_RESET) != 0 ||
              (attributes.HasParagraphStyleName() && !attributes.GetParagraphStyleName().empty()) ||
              (attributes.HasCharacterStyleName() && !attributes.GetCharacterStyleName().empty()) ||
              attributes.HasListStyleName();
    r.removing = (flags & wxRICHTEXT_SETSTYLE_REMOVE) != 0;
    r.automaticOnly = (flags & wxRICHTEXT_SETSTYLE_AUTOMATIC_ONLY) != 0;

    r.wholeStyle = attributes;
    r.wholeRecord = advanced;
    // The style is applied over the explicit attributes, so it wins where both set a value: right
    // alignment in the request and centred in the style gives centred. A removal skips this and
    // takes away just the attributes it lists.
    if (!r.removing && attributes.HasParagraphStyleName())
        if (wxRichTextParagraphStyleDefinition* def =
                sheet->FindParagraphStyle(attributes.GetParagraphStyleName())) {
            r.wholeStyle.Apply(def->GetStyleMergedWithBase(sheet));
            r.wholeStyle.SetParagraphStyleName(def->GetName());
            r.wholeRecord.Apply(GetStyleAdvancedAttributes(sheet, def));
        }
    // Character attributes belong to the runs unless only paragraphs are to change.
    r.paragraphRequest = r.paragraphsOnly ? r.wholeStyle : Masked(r.wholeStyle, kParagraphMask);
    r.characterRequest = Masked(r.wholeStyle, kCharacterMaskNoURL);
    r.characterRequest.GetTextBoxAttr().Reset();
    // The named character style likewise overrides what the request says. Any URL it brings is
    // taken out again, because Run reads the link from the original attributes.
    if (!r.removing && r.characterRequest.HasCharacterStyleName())
        if (wxRichTextCharacterStyleDefinition* def =
                sheet->FindCharacterStyle(r.characterRequest.GetCharacterStyleName())) {
            r.characterRequest.Apply(def->GetStyleMergedWithBase(sheet));
            RemoveFlags(r.characterRequest, wxTEXT_ATTR_URL);
        }

    const bool withUndo = m_control && (flags & wxRICHTEXT_SETSTYLE_WITH_UNDO);
    wxRichTextAction* action = nullptr;
    if (withUndo) {
        // With undo, the container is not formatted in place. The action collects changed copies
        // and untouched copies of the paragraphs, and submitting it makes the change.
        action = new wxRichTextAction(nullptr, _("Change Style"), wxRICHTEXT_CHANGE_STYLE, m_buffer,
                                      container, m_control);
        action->SetRange(range);
        action->SetPosition(m_control->GetCaretPosition());
    }

    AutomaticStylesFormatter formatter(*this, sheet, r);
    for (auto node = container->GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph || paragraph->GetChildren().IsEmpty())
            continue;
        const wxRichTextRange paragraphRange = paragraph->GetRange();
        // Paragraphs come in position order, so the first one past the range ends the walk.
        if (paragraphRange.GetStart() > range.GetEnd())
            break;
        if (paragraphRange.GetEnd() < range.GetStart())
            continue;
        wxRichTextParagraph* target = paragraph;
        if (action) {
            target = new wxRichTextParagraph(*paragraph);
            action->GetNewParagraphs().AppendChild(target);
            action->GetOldParagraphs().AppendChild(new wxRichTextParagraph(*paragraph));
        }
        if (!r.charactersOnly && r.reset)
            RemoveSpeechProperties(target);
        // Noted beforehand because the paragraph step may replace all attributes. The bit is then
        // added to whatever bullet style comes out.
        const bool continuation = IsContinuation(target->GetAttributes());
        formatter.ParagraphStep(target);
        if (continuation) {
            wxRichTextAttr& attr = target->GetAttributes();
            attr.SetBulletStyle((attr.HasBulletStyle() ? attr.GetBulletStyle() : 0) |
                                wxTEXT_ATTR_BULLET_STYLE_CONTINUATION);
        }
        // A range that starts on a paragraph's end mark covers none of its text. For a paragraph
        // of 10 to 20 and a range of 20 to 35, the paragraph step still runs but its runs are left
        // alone.
        if (!r.paragraphsOnly && (r.charactersOnly || r.characterChange) &&
            range.GetStart() != paragraphRange.GetEnd())
            formatter.CharacterStep(target, range);
    }
    // Without an action the paragraphs were changed in place, so the range has to be marked for a
    // new layout.
    if (action)
        m_buffer->SubmitAction(action);
    else
        container->Invalidate(range);
    if (formatter.m_created)
        NotifyStyleSheetChanged(m_buffer, m_control, sheet);
    return true;
}

bool wxAutomaticStylesHelper::ApplyStyleToRange(const wxRichTextRange& range,
                                                const wxRichTextAttr& attributes, int flags)
{
    return ApplyStyleToRange(range, attributes, wxRichTextStyleApplyInfo(), flags);
}

bool wxAutomaticStylesHelper::SetStyleEx(const wxRichTextRange& range, const wxRichTextAttr& attributes,
                                         const wxRichTextStyleApplyInfo& advanced, int flags)
{
    return ApplyStyleToRange(range, attributes, advanced, flags);
}

bool wxAutomaticStylesHelper::SetStyleEx(const wxRichTextRange& range, const wxRichTextAttr& attributes,
                                         int flags)
{
    return ApplyStyleToRange(range, attributes, flags);
}

// Chooses between three targets: selected table cells, the typing style at the caret, or a range
// of text.
bool wxAutomaticStylesHelper::ApplyStyleToSelection(const wxRichTextAttr& attributes,
                                                    const wxRichTextStyleApplyInfo& advanced, int flags)
{
    if (!m_buffer || !m_control)
        return false;
    // A copy: applying to the first cell may change the control's selection.
    const wxRichTextSelection selection = m_control->GetSelection();
    if (selection.IsValid() && selection.GetContainer() != m_control->GetFocusObject() &&
        !m_control->HasSelection()) {
        // Selected table cells: each cell is formatted whole, all of them as one undo step.
        const bool batch = selection.GetCount() > 1;
        if (batch)
            m_control->BeginBatchUndo(_("Change Style"));
        wxRichTextParagraphLayoutBox* cells = selection.GetContainer();
        for (size_t i = 0; i < selection.GetCount(); ++i) {
            wxRichTextObject* child = cells->GetChildAtPosition(selection[i].GetStart());
            if (auto* cell = wxDynamicCast(child, wxRichTextParagraphLayoutBox)) {
                // Switches the working container to this cell, since the cell's own range counts
                // positions inside it. After the loop it stays set to the last cell formatted.
                m_container = cell;
                ApplyStyleToRange(cell->GetOwnRange(), attributes, advanced, flags);
            }
        }
        if (batch)
            m_control->EndBatchUndo();
        return true;
    }
    // With no text selected there are no characters to change, so the request applies to what is
    // typed next. The advanced settings play no part here, and the result is true whatever
    // ApplyToDefaultStyle returns.
    if ((flags & wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY) && !m_control->HasSelection()) {
        ApplyToDefaultStyle(attributes);
        return true;
    }
    // Internal ranges include their last position while the control's do not: 5 to 9 becomes 5 to
    // 8.
    return ApplyStyleToRange(GetRangeToFormat().ToInternal(), attributes, advanced, flags);
}

bool wxAutomaticStylesHelper::ApplyStyleToSelection(const wxRichTextAttr& attributes, int flags)
{
    return ApplyStyleToSelection(attributes, wxRichTextStyleApplyInfo(), flags);
}

// Works out the style for text typed at the caret from the character there, the current typing
// style, the paragraph and the request. A false result does not mean that nothing happened: it is
// also returned after a new default style was set.
bool wxAutomaticStylesHelper::ApplyToDefaultStyle(const wxRichTextAttr& attributes)
{
    wxRichTextStyleSheet* sheet = GetStyleSheet();
    if (!m_control || !sheet || m_control->HasSelection())
        return false;
    wxRichTextAttr typing = m_control->GetDefaultStyleEx();
    const long position = m_control->GetAdjustedCaretPosition(m_control->GetCaretPosition());
    wxRichTextAttr own;
    if (!m_control->GetUncombinedStyle(position, own))
        return false;

    wxRichTextAttr request = Masked(attributes, kCharacterMask);
    wxRichTextAttr full;
    // What typed text would look like now. A default style already showing is read at the caret;
    // otherwise the typing attributes go over the character's combined style.
    if (m_control->IsDefaultStyleShowing())
        full = TypingAttributesAtCaret(m_control);
    else {
        m_control->GetStyle(position, full);
        full.Apply(typing);
    }
    // The request is already in effect, so the default style stays as it is.
    if (HasAll(full, Masked(request, kCharacterMaskCompared)))
        return true;
    wxRichTextAttr paragraphStyle = GetWorkingContainer()->GetBasicStyle();
    if (wxRichTextParagraph* paragraph = GetWorkingContainer()->GetParagraphAtPosition(position))
        paragraphStyle.Apply(paragraph->GetAttributes());
    // What the paragraph gives already comes off the character's own formatting as well, or a word
    // typed after switching bold off would take the bold of the letter before the caret.
    wxRichTextAttr givenByParagraph;
    if (HasAll(paragraphStyle, Masked(request, kCharacterMaskCompared))) {
        wxRichTextRemoveStyle(typing, request);
        givenByParagraph = request;
        request = wxRichTextAttr();
    }
    // Effect flags with every bit clear switch those effects off.
    int effectsOff = 0;
    if (request.HasTextEffects()) {
        // Picks the effects that are flagged but have no bit set. Flags 6 with effects 2 give
        // effectsOff 4, and the request keeps flag 2; effects 0 would leave no flags, and the
        // attribute is dropped.
        effectsOff = request.GetTextEffectFlags() & ~request.GetTextEffects();
        if (effectsOff) {
            request.SetTextEffectFlags(request.GetTextEffectFlags() & ~effectsOff);
            if (request.GetTextEffectFlags() == 0)
                request.RemoveFlag(wxTEXT_ATTR_EFFECTS);
        }
    }

    // What the typing style adds to the character's own formatting, with the request on top so
    // that it wins.
    wxRichTextAttr change = Difference(typing, own);
    change.Apply(request);
    // Kept aside because the style is reduced to formatting below; withURL puts it back on
    // whichever result is used.
    const wxString url = own.HasURL() ? own.GetURL() : typing.HasURL() ? typing.GetURL() : wxString();
    const wxString ownName = own.HasCharacterStyleName() ? own.GetCharacterStyleName() : wxString();
    const wxRichTextCharacterStyleDefinition* current =
        ownName.empty() ? nullptr : sheet->FindCharacterStyle(ownName);
    wxString baseName;
    wxRichTextAttr style;
    // Over a user style, just the change is kept and the user style becomes the base. Otherwise
    // the character's own formatting is carried along with the change, based on the automatic
    // style's base if there is one.
    if (current && !IsAutomaticStyleName(ownName)) {
        style = change;
        baseName = ownName;
    } else {
        style = own;
        style.Apply(change);
        if (current)
            baseName = current->GetBaseStyle();
    }
    RemoveFlags(style, wxTEXT_ATTR_URL | wxTEXT_ATTR_CHARACTER_STYLE_NAME);
    style = Masked(style, kCharacterMaskNoURL);
    const wxRichTextCharacterStyleDefinition* base =
        baseName.empty() ? nullptr : sheet->FindCharacterStyle(baseName);
    // A switch-off is said on the typed text only where the paragraph and the character style the
    // text keeps would give the effect; where they give plain text it carries nothing, or every word
    // typed after it would say "not bold" in the book.
    wxRichTextAttr underneath = paragraphStyle;
    if (base)
        underneath.Apply(base->GetStyleMergedWithBase(sheet));
    // The base style may override the paragraph. If the paragraph gives normal weight and the base
    // is bold, normal weight has to be stated; if the base says nothing about weight, it is left
    // out.
    if (HasAnyAttribute(givenByParagraph)) {
        if (HasAll(underneath, Masked(givenByParagraph, kCharacterMaskCompared)))
            wxRichTextRemoveStyle(style, givenByParagraph);
        else
            style.Apply(givenByParagraph);
    }
    if (effectsOff) {
        const int given = underneath.HasTextEffects()
                              ? underneath.GetTextEffects() & underneath.GetTextEffectFlags() & effectsOff
                              : 0;
        const int flags = style.HasTextEffects() ? style.GetTextEffectFlags() : 0;
        const int bits = style.HasTextEffects() ? style.GetTextEffects() : 0;
        // Keeps a switched-off effect flagged only where it is given underneath. With effectsOff 4
        // and a style of flags 6 and effects 6, the effects become 2; the flags stay 6 if
        // underneath gives 4, else they become 2.
        style.SetTextEffectFlags((flags & ~effectsOff) | given);
        style.SetTextEffects(bits & ~effectsOff);
        if (style.GetTextEffectFlags() == 0)
            style.RemoveFlag(wxTEXT_ATTR_EFFECTS);
    }
    // Takes its argument by value, so the link is added to a copy and the caller's attributes stay
    // unchanged.
    const auto withURL = [&url](wxRichTextAttr attr) {
        if (!url.empty())
            attr.SetURL(url);
        return attr;
    };
    if (!HasAnyAttribute(style)) {
        // Nothing of its own: the typed text takes its paragraph's formatting, or the character style
        // it goes on in.
        wxRichTextAttr plain;
        if (base) {
            plain = base->GetStyleMergedWithBase(sheet);
            plain.SetCharacterStyleName(base->GetName());
        }
        m_control->SetDefaultStyle(withURL(plain));
        return false;
    }
    // The base style alone gives everything wanted, so it is used directly and no automatic style
    // is created.
    if (base && HasAll(base->GetStyleMergedWithBase(sheet), style)) {
        wxRichTextAttr attr = base->GetStyleMergedWithBase(sheet);
        attr.SetCharacterStyleName(base->GetName());
        m_control->SetDefaultStyle(withURL(attr));
        return true;
    }
    bool created = false;
    // If no style can be had, the default style is left as it was.
    if (wxRichTextCharacterStyleDefinition* def =
            FindOrCreateCharacterStyle(sheet, style, baseName, created)) {
        wxRichTextAttr attr = def->GetStyleMergedWithBase(sheet);
        attr.SetCharacterStyleName(def->GetName());
        m_control->SetDefaultStyle(withURL(attr));
    }
    if (created)
        NotifyStyleSheetChanged(m_buffer, m_control, sheet);
    return false;
}
