/*
 * Prepares a buffer for output in two separate ways. InsertGeneratedContent writes the "Content
 * before" and "Content after" texts of objects, paragraphs and their styles into the text as real
 * runs. ApplyOpenDocumentKeepRules turns the wish to stay with the previous paragraph into a
 * keep-with-next flag on that previous paragraph, then, if configured, dissolves plain boxes
 * around tables. It sets the flags first, so the paragraphs copied out of a box carry them along.
 */
#include "build/prepare/GeneratedContent.h"
#include "build/qbBookBuilder.h"

#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"
#include "richtextutils/wxRichTextObjectIterator.h"

#include <wx/richtext/richtextstyles.h>

#include <vector>

namespace {

// The object's own value, else its style's, inherited through the style's bases.
wxString LookUpGenerated(const wxRichTextObject* object, const wxString& styleName, const wxClassInfo* kind,
                         const wxString& property, const wxRichTextFastStyleSheet& styles)
{
    // An empty value on the object counts as not set, so it cannot switch off a text that comes
    // from the style.
    wxString text = object->GetProperties().GetPropertyString(property);
    if (text.empty() && !styleName.empty()) {
        wxVariant value;
        if (styles.GetStylePropertyWithParents(styleName, property, kind, value))
            text = value.GetString();
    }
    return text;
}

bool TakesGeneratedText(const wxRichTextObject* object)
{
    return wxDynamicCast(object, wxRichTextPlainText) || wxDynamicCast(object, wxRichTextImage) ||
           wxDynamicCast(object, wxRichTextField);
}

wxRichTextPlainText* MakeText(const wxString& text, wxRichTextObject* parent, const wxRichTextObject* model)
{
    // The copied attributes make the new text look like its neighbour, character style included.
    // Without a model it has no formatting of its own and takes that of the paragraph.
    auto* plain = new wxRichTextPlainText(text, parent);
    if (model)
        plain->SetAttributes(model->GetAttributes());
    return plain;
}

} // namespace

// Returns the number of texts added. Run it once per container: nothing marks the added texts, so
// a second run would add them again. Objects come first and paragraphs second, which puts a
// paragraph's texts outside those of its first and last objects.
int InsertGeneratedContent(wxRichTextBuffer*, wxRichTextParagraphLayoutBox* container,
                           const qbBuildConfiguration*, const wxRichTextFastStyleSheet& styles)
{
    if (!container)
        return 0;
    int count = 0;
    const wxClassInfo* characterKind = CLASSINFO(wxRichTextCharacterStyleDefinition);
    const wxClassInfo* paragraphKind = CLASSINFO(wxRichTextParagraphStyleDefinition);

    // The walk has fetched the next object already, so texts put beside the current one are not
    // walked again.
    wxRichTextObjectIterator walk;
    walk.Init(container, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject()) {
        wxRichTextObject* object = walk.GetObject();
        const wxString styleName = object->GetAttributes().GetCharacterStyleName();
        // An object with neither properties nor a character style has no place for a generated
        // text to come from, so the lookup is spared.
        if ((object->GetProperties().GetCount() == 0 && styleName.empty()) || !TakesGeneratedText(object))
            continue;
        auto* paragraph = wxDynamicCast(object->GetParent(), wxRichTextParagraph);
        if (!paragraph)
            continue;
        // Only a text run lends its formatting; the attributes of an image or a field describe the
        // object and not text beside it.
        const wxRichTextObject* model = wxDynamicCast(object, wxRichTextPlainText) ? object : nullptr;
        const wxString before =
            LookUpGenerated(object, styleName, characterKind, wxS("Content before"), styles);
        if (!before.empty()) {
            paragraph->InsertChild(MakeText(before, paragraph, model), object);
            ++count;
        }
        const wxString after =
            LookUpGenerated(object, styleName, characterKind, wxS("Content after"), styles);
        if (!after.empty()) {
            // InsertChild can only insert in front of something, so the text goes before the
            // object's next neighbour, or to the end if there is none. The neighbour is looked up
            // now, after the text before the object has gone in.
            wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().Find(object);
            wxRichTextObjectList::compatibility_iterator next;
            if (node)
                next = node->GetNext();
            if (next)
                paragraph->InsertChild(MakeText(after, paragraph, model), next->GetData());
            else
                paragraph->AppendChild(MakeText(after, paragraph, model));
            ++count;
        }
    }

    // Paragraphs in table cells and boxes are included: their styles carry generated content too.
    for (bool on = walk.FirstParagraph(); on; on = walk.NextParagraph()) {
        wxRichTextParagraph* paragraph = walk.GetParagraph();
        const wxString styleName = paragraph->GetAttributes().GetParagraphStyleName();
        if (paragraph->GetProperties().GetCount() == 0 && styleName.empty())
            continue;
        const wxString before =
            LookUpGenerated(paragraph, styleName, paragraphKind, wxS("Content before"), styles);
        if (!before.empty()) {
            // After the first walk this may already be the generated text of the first object.
            // With "(" from the paragraph and "*" from the object, the line begins "(*".
            wxRichTextObject* first = paragraph->GetChildCount() ? paragraph->GetChild(0) : nullptr;
            auto* text = MakeText(before, paragraph, first);
            if (first)
                paragraph->InsertChild(text, first);
            else
                paragraph->AppendChild(text);
            ++count;
        }
        const wxString after =
            LookUpGenerated(paragraph, styleName, paragraphKind, wxS("Content after"), styles);
        if (!after.empty()) {
            // Read after the opening text went in, so that text counts as well. An empty paragraph
            // with "[" and "]" first receives "[", which then serves as the model for "]".
            wxRichTextObject* last =
                paragraph->GetChildCount() ? paragraph->GetChild(paragraph->GetChildCount() - 1) : nullptr;
            paragraph->AppendChild(MakeText(after, paragraph, last));
            ++count;
        }
    }
    // The added texts shift every later position, and code that works by range would otherwise hit
    // the wrong place.
    if (count > 0)
        container->UpdateRanges();
    return count;
}

namespace {

// "|"-separated wildcard patterns, letter case ignored.
class StylePatterns
{
public:
    explicit StylePatterns(const wxString& text)
    {
        // The '\0' turns off wxSplit's escape character, so a backslash in a pattern stays as
        // typed. Blank parts are dropped: " Heading *||Title" gives "heading *" and "title", and
        // an empty setting matches nothing.
        for (const wxString& pattern : wxSplit(text, '|', '\0'))
            if (!pattern.Strip(wxString::both).empty())
                m_patterns.push_back(pattern.Strip(wxString::both).Lower());
    }
    bool Matches(const wxString& styleName) const
    {
        // A paragraph without a style never matches, not even the pattern "*".
        if (styleName.empty())
            return false;
        const wxString name = styleName.Lower();
        for (const wxString& pattern : m_patterns)
            if (wxMatchWild(pattern, name, false))
                return true;
        return false;
    }

private:
    std::vector<wxString> m_patterns;
};

// Returns the direct neighbour in the same parent, or null at either end. A neighbour that is not
// a paragraph also gives null and is not skipped.
wxRichTextParagraph* SiblingParagraph(wxRichTextParagraph* paragraph, bool previous)
{
    wxRichTextObject* parent = paragraph->GetParent();
    auto* composite = wxDynamicCast(parent, wxRichTextCompositeObject);
    if (!composite)
        return nullptr;
    wxRichTextObjectList::compatibility_iterator node = composite->GetChildren().Find(paragraph);
    if (!node)
        return nullptr;
    node = previous ? node->GetPrevious() : node->GetNext();
    return node ? wxDynamicCast(node->GetData(), wxRichTextParagraph) : nullptr;
}

// Holds the two style lists of the configuration, split up once and then used for every paragraph
// of the buffer.
class KeepRules
{
public:
    explicit KeepRules(const qbBuildConfiguration& configuration)
        : m_before(configuration.GetString("Styles suppressing page break before")),
          m_after(configuration.GetString("Styles suppressing page break after"))
    {
    }

    bool WantsKeepWithPrevious(const wxRichTextParagraph* paragraph) const
    {
        // Direct formatting or a listed style is enough. The wish is carried out on the paragraph
        // before this one, by KeepWithNext.
        return paragraph->GetAttributes().HasFlag(wxTEXT_ATTR_AVOID_PAGE_BREAK_BEFORE) ||
               m_before.Matches(paragraph->GetAttributes().GetParagraphStyleName());
    }

    // Gives the paragraph the keep-with-next flag unless it has it or its style is one that
    // should be followed by a break anyway. The flag goes through the automatic styles of the
    // paragraph's own container, whose ranges count from that container.
    void KeepWithNext(wxRichTextParagraph* paragraph) const
    {
        if (paragraph->GetAttributes().HasFlag(wxTEXT_ATTR_AVOID_PAGE_BREAK_AFTER) ||
            m_after.Matches(paragraph->GetAttributes().GetParagraphStyleName()))
            return;
        auto* container = wxDynamicCast(paragraph->GetParent(), wxRichTextParagraphLayoutBox);
        if (!container)
            return;
        wxRichTextAttr attributes;
        attributes.SetFlags(wxTEXT_ATTR_AVOID_PAGE_BREAK_AFTER);
        wxAutomaticStylesHelper styles(container);
        // The range must be up to date when this is called, since it alone tells the helper which
        // paragraph to change. The paragraphs-only flag keeps the setting off the text runs
        // inside.
        styles.ApplyStyleToRange(paragraph->GetRange(), attributes, wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
    }

private:
    StylePatterns m_before;
    StylePatterns m_after;
};

// The box around a table that may be dissolved: borderless, not floating, itself inside a
// paragraph; null otherwise.
wxRichTextBox* FindDissolvableBox(wxRichTextTable* table)
{
    // The nesting needed is a layout box, a paragraph, the box, a paragraph and the table, from
    // the outside in. A table cell is a wxRichTextBox as well, but its parent is a table and not a
    // paragraph, so the last test refuses it.
    auto* tableParagraph = wxDynamicCast(table->GetParent(), wxRichTextParagraph);
    auto* box = tableParagraph ? wxDynamicCast(tableParagraph->GetParent(), wxRichTextBox) : nullptr;
    if (!box || wxDynamicCast(box, wxRichTextTable) || box->IsFloating() ||
        HasAnyBorderWidth(box->GetAttributes()))
        return nullptr;
    auto* outer = wxDynamicCast(box->GetParent(), wxRichTextParagraph);
    return outer && wxDynamicCast(outer->GetParent(), wxRichTextParagraphLayoutBox) ? box : nullptr;
}

// The first table, not nested in another, whose box may be dissolved.
wxRichTextTable* FindTableInDissolvableBox(wxRichTextBuffer* buffer)
{
    wxRichTextObjectIterator walk;
    walk.Init(buffer, wxRichTextObjectIterator::Descend | wxRichTextObjectIterator::AllObjects);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject()) {
        auto* table = wxDynamicCast(walk.GetObject(), wxRichTextTable);
        if (!table)
            continue;
        bool nested = false;
        // Climbs to the root, since an outer table may lie several boxes up. A table inside
        // another one is never chosen, even if its own box would qualify.
        for (wxRichTextObject* up = table->GetParent(); up && !nested; up = up->GetParent())
            nested = wxDynamicCast(up, wxRichTextTable) != nullptr;
        if (!nested && FindDissolvableBox(table))
            return table;
    }
    return nullptr;
}

// Replaces the paragraph that holds the table's box by the paragraphs inside the box, with what
// stood beside the box in paragraphs of its own; a page break stays with the first of them.
void DissolveTableBox(wxRichTextBuffer* buffer, wxRichTextTable* table, const KeepRules& rules)
{
    // The table must come from FindTableInDissolvableBox, which makes sure that the box and the
    // paragraphs around it exist. With A, a box of P1, table and P2, then B in one paragraph, the
    // result is the paragraphs A, P1, table, P2 and B.
    wxRichTextBox* box = FindDissolvableBox(table);
    auto* tableParagraph = wxDynamicCast(table->GetParent(), wxRichTextParagraph);
    // Inside the box these paragraphs stood together, so the one before the table and the table's
    // own are tied to what follows them. This has to happen before the children are cloned below,
    // or the copies would lack the flags.
    if (wxRichTextParagraph* previous = SiblingParagraph(tableParagraph, true))
        rules.KeepWithNext(previous);
    if (SiblingParagraph(tableParagraph, false))
        rules.KeepWithNext(tableParagraph);
    auto* outer = wxDynamicCast(box->GetParent(), wxRichTextParagraph);
    auto* outerContainer = outer ? wxDynamicCast(outer->GetParent(), wxRichTextParagraphLayoutBox) : nullptr;
    if (!outerContainer)
        return;
    // These are references, so assigning to them changes the table itself, again in time for the
    // cloning. The box's width is only a fallback: a box of 80% passes that on to a table without
    // a width, while a table set to 50% keeps it.
    wxTextAttrDimension& tableWidth = table->GetAttributes().GetTextBoxAttr().GetWidth();
    if (box->GetAttributes().GetTextBoxAttr().GetWidth().IsValid() && !tableWidth.IsValid())
        tableWidth = box->GetAttributes().GetTextBoxAttr().GetWidth();
    wxTextAttrDimension& tableMaximum = table->GetAttributes().GetTextBoxAttr().GetMaxSize().GetWidth();
    if (box->GetAttributes().GetTextBoxAttr().GetMaxSize().GetWidth().IsValid() && !tableMaximum.IsValid())
        tableMaximum = box->GetAttributes().GetTextBoxAttr().GetMaxSize().GetWidth();

    const bool hadPageBreak = outer->GetAttributes().HasPageBreak();
    // Both paragraphs start with the attributes of the outer one, page break included, so the
    // break has to be sorted out further down.
    auto* before = new wxRichTextParagraph(outerContainer, &outer->GetAttributes());
    auto* after = new wxRichTextParagraph(outerContainer, &outer->GetAttributes());
    bool behind = false;
    for (wxRichTextObject* child : outer->GetChildren()) {
        if (child == box)
            behind = true;
        else
            (behind ? after : before)->AppendChild(child->Clone());
    }
    // A side with nothing beside the box would leave an empty line in the text, so its paragraph
    // is deleted and never inserted.
    const bool keepBefore = before->GetChildCount() > 0;
    const bool keepAfter = after->GetChildCount() > 0;
    if (keepBefore)
        outerContainer->InsertChild(before, outer);
    else
        delete before;
    wxRichTextParagraph* firstMoved = nullptr;
    // Each copy goes in front of outer, which is still in place, so the copies keep their order
    // and land behind the text that stood before the box.
    for (wxRichTextObject* child : box->GetChildren()) {
        wxRichTextObject* copy = child->Clone();
        if (!firstMoved)
            firstMoved = wxDynamicCast(copy, wxRichTextParagraph);
        outerContainer->InsertChild(copy, outer);
    }
    if (keepAfter) {
        outerContainer->InsertChild(after, outer);
        // The break belongs to whatever now comes first, which is never this paragraph. Left here,
        // it would start a second new page.
        if (hadPageBreak)
            after->GetAttributes().SetPageBreak(false);
    } else {
        delete after;
    }
    // With text before the box, that paragraph already has the break from the copied attributes.
    // Without it, the break moves to the first paragraph out of the box.
    if (hadPageBreak && !keepBefore && firstMoved && !firstMoved->GetAttributes().HasPageBreak())
        firstMoved->GetAttributes().SetPageBreak(true);
    // Deletes the outer paragraph with the box and the original table in it. The caller's table
    // pointer is invalid from here on, so each further table needs a new search.
    outerContainer->RemoveChild(outer, true);
    buffer->UpdateRanges();
    buffer->Invalidate(wxRICHTEXT_ALL);
}

} // namespace

// The result is true on every path, also when there is no configuration or buffer and nothing is
// done. The first pass changes only attributes, so it can run during the walk.
bool qbBookBuilder::ApplyOpenDocumentKeepRules(const qbSectionSourceMap&,
                                           const qbBuildConfiguration* configuration,
                                           wxRichTextBuffer* buffer, const wxRichTextLineNumbers*,
                                           wxRichTextStyleSheet*, tsDocument*)
{
    if (!configuration || !buffer)
        return true;
    const KeepRules rules(*configuration);
    wxRichTextObjectIterator walk;
    walk.Init(buffer, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstParagraph(); on; on = walk.NextParagraph()) {
        wxRichTextParagraph* paragraph = walk.GetParagraph();
        if (!rules.WantsKeepWithPrevious(paragraph))
            continue;
        // The first paragraph of a container has no previous one and is passed over; nothing is
        // tied across the edge of a cell or box.
        if (wxRichTextParagraph* previous = SiblingParagraph(paragraph, true))
            rules.KeepWithNext(previous);
    }
    // Boxes are dissolved only on request, as their other formatting is lost with them.
    if (!configuration->GetBool("Remove boxes containing tables"))
        return true;
    // One box at a time: dissolving a box frees every other table it held, and the copies that
    // replace them stand outside any box.
    while (wxRichTextTable* table = FindTableInDissolvableBox(buffer))
        DissolveTableBox(buffer, table, rules);
    return true;
}
