// The body of an OpenDocument text: paragraphs, spans, lists, tables, notes and marks, and the load
// that walks the package.

#include "formats/wxRichTextODTImport.h"

#include "formats/HeadingNumbering.h"
#include "formats/SafeXmlDocument.h"
#include "formats/wxRichTextDOCXHandler.h"
#include "foundation/CheckedZipReader.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>

#include <algorithm>
#include <map>

namespace {

// Bounds the recursion of ImportElements, which paragraphs, lists and table cells go through as
// well. The load starts at depth 1, and each nested call passes depth + 1.
constexpr int kMostNesting = 64;
// Spent by the tables of one load together through m_cellBudget, so many middling tables can use
// it up just as one huge table can.
constexpr size_t kMostTableCells = 200000;
// Repeat counts above this are cut down to it, while a cell span above it refuses the document.
constexpr long kMostSpan = 1000;
constexpr long kMostSpaces = 1000;

// Reads an attribute as a whole number. Missing text, or text that is not entirely a number such
// as "3cm", gives the fallback. Negative numbers become -1, which callers can also pass as the
// fallback to mean "not given".
int ToCount(const wxString& text, int fallback)
{
    long value = 0;
    if (text.empty() || !text.ToLong(&value))
        return fallback;
    // Clamped while still a long, so that the cast to int cannot wrap. The upper bound also leaves
    // room for ImportList to add one to a start value.
    return int(std::clamp(value, -1L, 1000000000L));
}

} // namespace

// Walks the children of one element and sends each by its tag name to the importer for it, which
// calls back here for its own content. Text and inline objects are added to container, with
// inherited as the formatting beneath them; null means none. False means that the whole load must
// stop, not that one element was unusable: unknown or over-deep content is logged and passed over
// with true.
bool wxRichTextODTImportHandler::ImportElements(const SafeXmlNode* parent,
                                                wxRichTextCompositeObject* container,
                                                const wxRichTextAttr* inherited, ListContext& list, int depth)
{
    // A missing parent counts as empty content, so callers may pass one and still succeed.
    if (!parent || m_cancelled)
        return !m_cancelled;
    // Too deep is no failure: this branch is dropped with a log line and its siblings are still
    // read.
    if (depth > kMostNesting) {
        AddLogMessage(wxString::Format(_("Content of %s nested too deep was left out."), Shown()));
        return true;
    }
    for (const SafeXmlNode* child = parent->GetFirstChild(); child && !m_cancelled;
         child = child->GetNext()) {
        // A fresh copy for each child, so that the style or link of one span does not run on into
        // the text after it.
        wxRichTextAttr attributes;
        if (inherited)
            attributes = *inherited;
        if (child->IsText()) {
            wxString text = child->GetText();
            // ODF collapses white space as HTML does; runs of spaces come as text:s.
            text.Replace("\n", " ");
            text.Replace("\r", " ");
            text.Replace("\t", " ");
            AddText(container, text, attributes);
            continue;
        }
        const wxString& name = child->GetName();
        if (name == "text:p" || name == "text:h") {
            if (!ImportParagraph(child, container, list, depth))
                return false;
        } else if (name == "text:list") {
            if (!ImportList(child, container, list, depth))
                return false;
        } else if (name == "text:span" || name == "text:a") {
            const wxString styleName = child->GetAttribute("text:style-name");
            if (const Style* style = FindStyle(styleName, m_textStyles)) {
                // An automatic style has no entry of its own to name, so the text gets the name
                // found through its parent, with the automatic formatting applied directly on top.
                // A named style gives only its name and leaves the formatting to the sheet.
                if (style->m_automatic) {
                    const wxString named = SheetStyleName(style->m_parent, m_textStyles);
                    if (!named.empty())
                        attributes.SetCharacterStyleName(named);
                    attributes.Apply(style->m_attributes);
                } else {
                    attributes.SetCharacterStyleName(style->m_displayName);
                }
            }
            if (name == "text:a") {
                const wxString href = child->GetAttribute("xlink:href").Left(4096);
                if (!href.empty())
                    attributes.SetURL(href);
            }
            ListContext inside = list;
            // Without the counter, paragraphs met deeper down are not taken for further paragraphs
            // of the list item around them. The style, level and number still pass through.
            inside.m_paragraphsInItem = nullptr;
            if (!ImportElements(child, container, &attributes, inside, depth + 1))
                return false;
        } else if (name == "text:s") {
            // A missing text:c means one space. Zero or less also gives one, and the upper bound
            // stops a short attribute from growing into a huge string.
            const long count = std::clamp(long(ToCount(child->GetAttribute("text:c"), 1)), 1L, kMostSpaces);
            AddText(container, wxString(' ', size_t(count)), attributes);
        } else if (name == "text:tab") {
            AddText(container, m_tabReplacement.empty() ? wxString("\t") : m_tabReplacement, attributes);
        } else if (name == "text:line-break") {
            AddText(container, wxString(wxRichTextLineBreakChar), attributes);
        } else if (name == "text:bookmark" || name == "text:bookmark-start" ||
                   name == "text:reference-mark" || name == "text:reference-mark-start") {
            ImportBookmark(child->GetAttribute("text:name"), container);
        } else if (name == "text:bookmark-ref" || name == "text:reference-ref" ||
                   name == "text:sequence-ref") {
            // A cross-reference becomes a link to what it names, showing what the writer last saw.
            const wxString target = wxRichTextDOCXHandler::MakeSafeName(child->GetAttribute("text:ref-name"));
            if (!target.empty())
                attributes.SetURL("#" + target);
            AddText(container, child->GetContent().Left(4096), attributes);
        } else if (name == "text:sequence") {
            const wxString category = child->GetAttribute("text:name").Left(64);
            wxRichTextSequenceDefinitionList& sequences = m_extraStyles.GetSequenceDefinitions();
            // A category is defined once, at its first use, and the list stops growing at 100.
            // Past that the sequence still appears as text, without a definition.
            if (!category.empty() && FindSequenceDefinition(sequences, category) < 0 &&
                sequences.GetCount() < 100)
                sequences.Append(wxRichTextSequenceDefinition(category));
            const wxString reference =
                wxRichTextDOCXHandler::MakeSafeName(child->GetAttribute("text:ref-name"));
            // Placed before the number's text, so that a text:sequence-ref, whose link is made
            // from the same name by MakeSafeName, has a target to point to.
            if (!reference.empty())
                ImportBookmark(reference, container);
            AddText(container, child->GetContent().Left(256), attributes);
        } else if (name == "text:note") {
            ImportNote(child, container, depth);
        } else if (name == "office:annotation" || name == "office:annotation-end") {
            ImportComment(child, container);
        } else if (name == "draw:frame" || name == "draw:custom-shape") {
            // ImportFrame returns where the following siblings belong. This may be a new paragraph
            // after the frame, so the old container must not be used for the rest of this loop.
            container = ImportFrame(child, container, attributes, depth);
        } else if (name == "draw:g" || name == "draw:a") {
            ListContext inside = list;
            inside.m_paragraphsInItem = nullptr;
            if (!ImportElements(child, container, &attributes, inside, depth + 1))
                return false;
        } else if (name == "table:table") {
            if (!ImportTable(child, container, depth))
                return false;
        } else if (name == "text:section" || name == "text:index-body" || name == "text:index-title" ||
                   name == "text:table-of-content" || name == "text:alphabetical-index" ||
                   name == "text:illustration-index" || name == "text:table-index" ||
                   name == "text:user-index" || name == "text:bibliography" || name == "text:object-index" ||
                   name == "text:soft-page-break" || name == "text:changed-region") {
            // Caught here because the general "text:" branch below would walk into them, and a
            // changed region can hold text that was deleted from the document.
            if (name == "text:soft-page-break" || name == "text:changed-region")
                continue;
            ListContext inside = list;
            inside.m_paragraphsInItem = nullptr;
            // Sections and indexes are block containers, so their paragraphs start without
            // inherited character formatting, unlike the spans and fields that pass attributes on.
            if (!ImportElements(child, container, nullptr, inside, depth + 1))
                return false;
        } else if (name.StartsWith("text:") &&
                   (name.EndsWith("-source") || name == "text:sequence-decls" ||
                    name == "text:variable-decls" || name == "text:tracked-changes" ||
                    name == "text:user-field-decls" ||
                    (name.EndsWith("-mark-end") && name != "text:alphabetical-index-mark-end") ||
                    name == "text:bookmark-end" || name == "text:change" || name == "text:change-start" ||
                    name == "text:change-end")) {
            // Skipped without a log line. Declarations and index sources show no text of their
            // own, and a bookmark has already been placed at its start. The end of an alphabetical
            // index mark is kept out of this test because ImportIndexMark needs it.
            continue;
        } else if (name == "text:alphabetical-index-mark" || name == "text:alphabetical-index-mark-start" ||
                   name == "text:alphabetical-index-mark-end") {
            ImportIndexMark(child, container);
        } else if (name == "text:toc-mark" || name == "text:toc-mark-start" ||
                   name == "text:user-index-mark" || name == "text:user-index-mark-start") {
            continue;
        } else if (name.StartsWith("text:") || name == "office:forms" || name.StartsWith("svg:") ||
                   name.StartsWith("draw:")) {
            // Fields show what the writer last saw: dates, page numbers, document properties.
            if (name.StartsWith("text:") && !name.EndsWith("-decls")) {
                // An unlisted "text:" element is walked like a span without a style, so the text
                // stored in it survives. The "-decls", form, svg and other draw elements that
                // reach this branch are dropped silently.
                ListContext inside = list;
                inside.m_paragraphsInItem = nullptr;
                if (!ImportElements(child, container, &attributes, inside, depth + 1))
                    return false;
            }
        } else {
            AddLogMessage(wxString::Format(_("Unrecognised element: %s"), name.Left(64)));
        }
    }
    // A handler without a return value can stop the load only through m_cancelled, so the flag is
    // tested here as well as in the loop.
    return !m_cancelled;
}

// Makes one paragraph: it works out the style, lays the list level beneath the direct formatting,
// appends the paragraph to the box, then has ImportElements fill it. The list context comes from
// ImportList, and an empty style name in it means the paragraph is in no list.
bool wxRichTextODTImportHandler::ImportParagraph(const SafeXmlNode* element,
                                                 wxRichTextCompositeObject* container, ListContext& list,
                                                 int depth)
{
    // Progress is reported at every 50th paragraph: the counter reaches 50, passes the test and
    // goes back to 0. A false answer from the notifier ends the load.
    if (++m_progressCounter > 49) {
        m_progressCounter = 0;
        if (!UpdateProgress(_("Reading the document")))
            return false;
    }
    // Past this count a paragraph is dropped and true is returned, so the load finishes with what
    // it already has.
    if (++m_objectBudget > 2000000)
        return true;
    auto* box = wxDynamicCast(container, wxRichTextParagraphLayoutBox);
    if (!box) {
        // A paragraph inside a paragraph (a frame's caption, say) comes as its text.
        ListContext none;
        return ImportElements(element, container, nullptr, none, depth + 1);
    }
    wxString styleName = element->GetAttribute("text:style-name");
    if (styleName.empty())
        styleName = "Standard";
    wxRichTextAttr attributes;
    const Style* style = FindStyle(styleName, m_paragraphStyles);
    // Without a sheet style for this name, "Standard" stands in if the sheet has it. Otherwise the
    // paragraph names no style.
    wxString sheetName = SheetStyleName(styleName, m_paragraphStyles);
    if (sheetName.empty())
        sheetName =
            m_buffer->GetStyleSheet()->FindParagraphStyle("Standard") ? wxString("Standard") : wxString();
    if (!sheetName.empty())
        attributes.SetParagraphStyleName(sheetName);
    wxString masterPage;
    int pageNumber = -1;
    wxString styleList;
    int styleLevel = -1;
    // Climbs from the paragraph's own style through automatic parents and stops at the first named
    // one. The nearest value wins: if automatic P1 gives no outline level and its named parent
    // gives 2, styleLevel is 2. The page number is taken together with the master page, so the two
    // come from the same style.
    for (const Style* walk = style; walk;
         walk = walk->m_automatic ? FindStyle(walk->m_parent, m_paragraphStyles) : nullptr) {
        if (masterPage.empty()) {
            masterPage = walk->m_masterPage;
            pageNumber = walk->m_pageNumber;
        }
        if (styleList.empty())
            styleList = walk->m_listStyle;
        if (styleLevel < 0)
            styleLevel = walk->m_outlineLevel;
        if (!walk->m_automatic)
            break;
    }
    // Only an automatic style is written out as direct formatting. A named one is already referred
    // to through the paragraph style name.
    if (style && style->m_automatic)
        attributes.Apply(style->m_attributes);

    // Stays -1 for text:p. A heading without a level counts as level 1, and others are held to 1
    // to 10.
    int outlineLevel = -1;
    if (element->GetName() == "text:h")
        outlineLevel = std::clamp(ToCount(element->GetAttribute("text:outline-level"), 1), 1, 10);
    wxRichTextStyleSheet* sheet = m_buffer->GetStyleSheet();
    wxString listName;
    int level = -1;
    int number = 0;
    if (!list.m_styleName.empty()) {
        listName = list.m_styleName;
        level = std::clamp(list.m_level, 0, 9);
        number = list.m_number;
    }
    if (!listName.empty()) {
        const auto mapped = m_listStyleNames.find(listName);
        const wxString sheetList = mapped != m_listStyleNames.end() ? mapped->second : listName;
        if (wxRichTextListStyleDefinition* definition = sheet->FindListStyle(sheetList, false)) {
            // The list level goes underneath and the paragraph's own attributes over it, so an
            // indent the paragraph sets wins over the one from the list. If the sheet has no such
            // list style, this block is skipped and the paragraph stays without a bullet.
            wxRichTextAttr levelAttributes = definition->GetCombinedStyleForLevel(level, sheet);
            levelAttributes.SetParagraphStyleName(attributes.GetParagraphStyleName());
            levelAttributes.Apply(attributes);
            attributes = levelAttributes;
            // Set after the merge, so that nothing applied above can replace the list name or the
            // number.
            attributes.SetListStyleName(sheetList);
            attributes.SetBulletNumber(number);
            // The counter belongs to the item in ImportList. The first paragraph brings it to 1
            // and shows the number; the second brings it to 2 and, like later ones, is marked as a
            // continuation without a number of its own.
            if (list.m_paragraphsInItem && ++*list.m_paragraphsInItem >= 2)
                attributes.SetBulletStyle(attributes.GetBulletStyle() |
                                          wxTEXT_ATTR_BULLET_STYLE_CONTINUATION);
        }
    }
    // Stored only when it differs from the style's level. A level 2 heading in a level 2 style
    // carries nothing, and levelOf in NumberHeadings then finds the level through the style name.
    if (outlineLevel > 0 && outlineLevel != styleLevel)
        attributes.SetOutlineLevel(outlineLevel);

    auto* paragraph = new wxRichTextParagraph(box, &attributes);
    box->AppendChild(paragraph);
    // Page styles are recorded only for paragraphs directly in the buffer, not for those in table
    // cells or other inner boxes. A page number of -1 means none was given.
    if (!masterPage.empty() && box == m_buffer) {
        paragraph->GetProperties().SetProperty("MasterPageStyle", masterPage);
        if (pageNumber >= 0)
            paragraph->GetProperties().SetProperty("PageStartNumber", long(pageNumber));
    }
    if (box == m_buffer && (attributes.HasPageBreak() || !masterPage.empty()))
        m_pageBreakParagraphs.push_back(paragraph);
    // Bookmarks that were waiting for a paragraph go in ahead of its text. The list is then
    // emptied, so the next paragraph does not receive them again.
    for (const wxString& bookmark : m_pendingBookmarks)
        InsertBookmarkObject(m_templates, paragraph, bookmark, nullptr);
    m_pendingBookmarks.clear();
    ListContext inside = list;
    inside.m_paragraphsInItem = nullptr;
    // Cleared before the walk, so that a pointer found afterwards was set while this paragraph's
    // content was read.
    m_frameContinuation = nullptr;
    const bool ok = ImportElements(element, paragraph, nullptr, inside, depth + 1);
    // Nothing followed the frame that was given a paragraph of its own.
    if (m_frameContinuation && m_frameContinuation->GetChildCount() == 0 &&
        box->GetChildren().GetLast() && box->GetChildren().GetLast()->GetData() == m_frameContinuation)
        box->RemoveChild(m_frameContinuation, true);
    // The paragraph may just have been deleted by RemoveChild, so the pointer must not outlive
    // this point.
    m_frameContinuation = nullptr;
    // A paragraph needs at least one child to be laid out and to hold the caret, so an empty one
    // gets an empty text object.
    if (paragraph->GetChildCount() == 0)
        paragraph->AppendChild(new wxRichTextPlainText(wxString(), paragraph));
    return ok;
}

// Works out the style and level of a list, keeps its counters and imports each item with its
// number in the context. ImportParagraph turns that context into a bullet. Other children than
// items and headers are ignored.
bool wxRichTextODTImportHandler::ImportList(const SafeXmlNode* element, wxRichTextCompositeObject* container,
                                            ListContext& list, int depth)
{
    ListContext inner;
    const wxString own = element->GetAttribute("text:style-name").Left(256);
    // Only a list with no styled list around it uses its own style name, at level 0. A list nested
    // in L1 stays in L1 one level deeper, even if it names another style.
    if (!own.empty() && list.m_styleName.empty()) {
        inner.m_styleName = own;
        inner.m_level = 0;
    } else {
        inner.m_styleName = list.m_styleName.empty() ? own : list.m_styleName;
        inner.m_level = list.m_level + 1;
    }
    if (inner.m_styleName.empty() || inner.m_level > 9) {
        // Beyond the levels a list has: the items as plain paragraphs.
        ListContext none;
        return ImportElements(element, container, nullptr, none, depth + 1);
    }
    // Kept by style name for the whole load, which lets a later list with the same style carry on
    // from the last number.
    ListCounters& counters = m_listCounters[inner.m_styleName];
    // A list at the top starts again unless it says it continues one before it.
    const bool continues = element->GetAttribute("text:continue-numbering") == "true" ||
                           element->HasAttribute("text:continue-list");
    if (inner.m_level == 0 && !continues)
        std::fill(std::begin(counters.m_counts), std::end(counters.m_counts), 0);
    for (int deeper = inner.m_level + 1; deeper < 10; ++deeper)
        counters.m_counts[deeper] = 0;
    for (const SafeXmlNode* item = element->GetFirstChild(); item; item = item->GetNext()) {
        if (item->GetName() != "text:list-item" && item->GetName() != "text:list-header")
            continue;
        // A reference into the shared counters, so the new number is still there when a later list
        // continues this one.
        int& count = counters.m_counts[inner.m_level];
        if (item->GetName() == "text:list-item") {
            // With a count of 2, an item without a start value becomes 3, and one with a start
            // value of 7 becomes 7 and the next 8. Zero is a valid start, so -1 marks a missing
            // one. A list header leaves the count as it is.
            const int start = ToCount(item->GetAttribute("text:start-value"), -1);
            count = start >= 0 ? start : count + 1;
        }
        inner.m_number = count;
        // Starts at 0 for each item. The context holds its address only while the item is being
        // imported, and the next round points it at a new counter.
        int paragraphs = 0;
        inner.m_paragraphsInItem = &paragraphs;
        if (!ImportElements(item, container, nullptr, inner, depth + 1))
            return false;
    }
    return true;
}

// Works in stages: collect the rows, spread repeated cells into a grid of source elements, check
// the size, and only then create the table and fill it. A refused table has therefore allocated no
// cells. The grid points into the XML tree and owns nothing.
bool wxRichTextODTImportHandler::ImportTable(const SafeXmlNode* element, wxRichTextCompositeObject* container,
                                             int depth)
{
    auto* box = wxDynamicCast(container, wxRichTextParagraphLayoutBox);
    if (!box)
        return true;
    // Rows in order, those of header and row groups included; repeated rows and cells as many times.
    std::vector<const SafeXmlNode*> rows;
    std::vector<const SafeXmlNode*> pending{element};
    while (!pending.empty()) {
        const SafeXmlNode* group = pending.back();
        pending.pop_back();
        for (const SafeXmlNode* child = group->GetFirstChild(); child; child = child->GetNext()) {
            if (child->GetName() == "table:table-row") {
                const long repeat = std::clamp(
                    long(ToCount(child->GetAttribute("table:number-rows-repeated"), 1)), 1L, kMostSpan);
                // The list may grow to one past the limit and no further, which is enough for the
                // size check below to see that the table is too large.
                for (long i = 0; i < repeat && rows.size() <= kMostTableCells; ++i)
                    rows.push_back(child);
            } else if (child->GetName() == "table:table-header-rows" ||
                       child->GetName() == "table:table-rows" ||
                       child->GetName() == "table:table-row-group") {
                for (const SafeXmlNode* inner = child->GetFirstChild(); inner; inner = inner->GetNext())
                    if (inner->GetName() == "table:table-row") {
                        const long repeat =
                            std::clamp(long(ToCount(inner->GetAttribute("table:number-rows-repeated"), 1)),
                                       1L, kMostSpan);
                        for (long i = 0; i < repeat && rows.size() <= kMostTableCells; ++i)
                            rows.push_back(inner);
                    }
            }
        }
    }
    std::vector<std::vector<const SafeXmlNode*>> grid;
    size_t columns = 0;
    for (const SafeXmlNode* row : rows) {
        std::vector<const SafeXmlNode*> cells;
        for (const SafeXmlNode* cell = row->GetFirstChild(); cell; cell = cell->GetNext()) {
            // A covered cell takes up its column too, or the cells after it would shift to the
            // left.
            if (cell->GetName() != "table:table-cell" && cell->GetName() != "table:covered-table-cell")
                continue;
            const long repeat = std::clamp(
                long(ToCount(cell->GetAttribute("table:number-columns-repeated"), 1)), 1L, kMostSpan);
            // Stops at one cell past kMostSpan, so that a row which is too wide still fails the
            // column check below.
            for (long i = 0; i < repeat && cells.size() <= kMostSpan; ++i)
                cells.push_back(cell);
        }
        columns = std::max(columns, cells.size());
        grid.push_back(cells);
        // Counted as the grid grows: repeated rows of repeated cells claim more than memory holds.
        if (grid.size() * columns + m_cellBudget > kMostTableCells)
            break;
    }
    // A table without rows or cells adds nothing, not even the paragraph that would hold it.
    if (rows.empty() || columns == 0)
        return true;
    // Counts the full rectangle, as CreateTable makes a cell for each position even where a row is
    // short. The caps above keep the product far within range.
    m_cellBudget += rows.size() * columns;
    // A grid shorter than the row list means that the loop above broke off early. As an example,
    // 300 rows of 700 columns make 210000 cells and are refused, while exactly 200000 would pass.
    if (rows.size() > size_t(kMostTableCells) || columns > size_t(kMostSpan) || grid.size() < rows.size() ||
        m_cellBudget > kMostTableCells) {
        Refuse(_("it holds a table larger than any book can"));
        // Setting the flag as well as returning false stops the enclosing walks, including those
        // that go through importers without a result.
        m_cancelled = true;
        return false;
    }
    // A table stands in a paragraph of its own, as the editor and the writers expect of a table.
    auto* holder = new wxRichTextParagraph(box);
    box->AppendChild(holder);
    auto* table = new wxRichTextTable(holder);
    table->CreateTable(int(rows.size()), int(columns));
    if (const Style* style = FindStyle(element->GetAttribute("table:style-name"), m_tableStyles))
        table->GetAttributes().Apply(style->m_attributes);
    holder->AppendChild(table);
    // The columns' attributes (their widths) under each cell's own.
    std::vector<const Style*> columnStyles;
    // Expands repeated columns so that the index matches the grid's column. A column without a
    // known style keeps a null entry to hold its place.
    for (const SafeXmlNode* child = element->GetFirstChild(); child && columnStyles.size() < columns;
         child = child->GetNext()) {
        if (child->GetName() != "table:table-column")
            continue;
        const long repeat =
            std::clamp(long(ToCount(child->GetAttribute("table:number-columns-repeated"), 1)), 1L, kMostSpan);
        const Style* style = FindStyle(child->GetAttribute("table:style-name"), m_tableStyles);
        for (long i = 0; i < repeat && columnStyles.size() < columns; ++i)
            columnStyles.push_back(style);
    }
    bool ok = true;
    for (size_t row = 0; row < grid.size() && ok; ++row)
        for (size_t column = 0; column < grid[row].size() && ok; ++column) {
            const SafeXmlNode* source = grid[row][column];
            // The cell made by CreateTable stays as it is here, since the span of another cell
            // covers it.
            if (source->GetName() != "table:table-cell")
                continue;
            wxRichTextCell* cell = table->GetCell(int(row), int(column));
            const long columnSpan = ToCount(source->GetAttribute("table:number-columns-spanned"), 1);
            const long rowSpan = ToCount(source->GetAttribute("table:number-rows-spanned"), 1);
            // Zero and negative spans are refused as well. A missing or unreadable span has
            // already become 1 in ToCount.
            if (columnSpan > kMostSpan || rowSpan > kMostSpan || columnSpan < 1 || rowSpan < 1) {
                Refuse(_("a table cell spans more rows or columns than any table has"));
                m_cancelled = true;
                return false;
            }
            // Cut to what is left of the table: at column index 3 of 5 columns, a span of 4
            // becomes 2.
            if (columnSpan > 1)
                cell->SetColSpan(int(std::min<long>(columnSpan, long(columns - column))));
            if (rowSpan > 1)
                cell->SetRowSpan(int(std::min<long>(rowSpan, long(grid.size() - row))));
            // A cell across several columns skips this, as the width of its first column would be
            // wrong for it. The cell's own style is applied afterwards and wins.
            if (column < columnStyles.size() && columnStyles[column] && columnSpan == 1)
                cell->GetAttributes().Apply(columnStyles[column]->m_attributes);
            if (const Style* style = FindStyle(source->GetAttribute("table:style-name"), m_tableStyles))
                cell->GetAttributes().Apply(style->m_attributes);
            // CreateTable gives each new cell an empty paragraph, which would otherwise stand
            // before the imported content.
            cell->DeleteChildren();
            // An empty context keeps a list around the table from numbering the paragraphs inside
            // its cells.
            ListContext none;
            ok = ImportElements(source, cell, nullptr, none, depth + 1);
            // A cell must hold at least one paragraph to be edited, so an empty one gets it back.
            if (cell->GetChildCount() == 0)
                cell->AddParagraph(wxString());
        }
    return ok;
}

// Headings LibreOffice numbers through its outline become headings the outline style numbers.
void wxRichTextODTImportHandler::NumberHeadings()
{
    wxRichTextStyleSheet* sheet = m_buffer->GetStyleSheet();
    // The document's own levels: a style of the same name in the project's sheet may count otherwise.
    std::map<wxString, int> levels;
    for (const auto& [name, style] : m_paragraphStyles)
        if (!style.m_automatic && style.m_outlineLevel > 0)
            levels.emplace(style.m_displayName, style.m_outlineLevel);
    // Returns a level counted from 0, or -1 for a paragraph that is no heading. A level on the
    // paragraph itself comes before that of its style: an explicit 3 gives 2 whatever the style
    // says.
    const auto levelOf = [&levels](const wxRichTextAttr& paragraph) {
        if (paragraph.HasOutlineLevel())
            return paragraph.GetOutlineLevel() - 1;
        const auto found = levels.find(paragraph.GetParagraphStyleName());
        return found == levels.end() ? -1 : found->second - 1;
    };
    wxRichTextOutlineStyleList& outlines = m_extraStyles.GetOutlineStyles();
    // Must come first, because the code below writes to and numbers with entry 0 of this list.
    AddDefaultOutlineStyle(outlines);
    bool numbered = false;
    // A document that numbers no heading leaves the project's numbering alone.
    if (m_documentOutline) {
        for (size_t i = 0; i < m_documentOutline->GetCount(); ++i)
            numbered = numbered || m_documentOutline->GetItem(i).m_numberingStyle != 0;
        if (numbered) {
            // The document's heading styles are the levels' paragraph styles; a heading style that
            // leaves the outline's list ("style:list-style-name" empty) numbers no paragraph.
            std::map<int, wxString> patterns;
            for (const auto& [name, style] : m_paragraphStyles) {
                if (style.m_automatic || style.m_outlineLevel < 1 ||
                    size_t(style.m_outlineLevel) > m_documentOutline->GetCount())
                    continue;
                // The entry is made before the test below on purpose of effect: a level whose
                // styles have all left the list gets an empty pattern, which replaces the one it
                // had. A level with no named style gets no entry and keeps its pattern.
                wxString& pattern = patterns[style.m_outlineLevel];
                if (style.m_listStyleGiven && style.m_listStyle.empty())
                    continue;
                // Several styles on one level are joined with a bar, so A and B together give
                // "A|B".
                pattern << (pattern.empty() ? "" : "|") << style.m_displayName;
            }
            // Levels count from 1 and outline items from 0. Levels beyond the outline's count were
            // skipped above, so the index stays in range.
            for (const auto& [level, pattern] : patterns)
                m_documentOutline->GetItem(size_t(level) - 1).m_paragraphStyle = pattern;
            outlines.GetItem(0) = *m_documentOutline;
            outlines.m_autoNumbering = true;
        }
    }
    // Headings numbered through a list of their own (as Word numbers them) join the outline too.
    if (::ConvertHeadingNumbering(sheet, *m_buffer, m_extraStyles, levelOf))
        numbered = true;
    if (!numbered)
        return;
    // Fresh counters and a single pass over the finished buffer, so each number follows from the
    // headings before it.
    std::vector<int> counters;
    ResetLevelCounters(counters);
    outlines.GetItem(0).NumberParagraphs(m_buffer, counters, true, nullptr);
}

// Resets the state, opens the package, parses and checks the parts, then clears the buffer and
// reads styles before text. A failure before the clearing leaves the buffer as it was; one after
// it leaves the buffer empty. The reason is in m_error in both cases.
bool wxRichTextODTImportHandler::DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream)
{
    // One handler may load several documents, so counters, names and budgets left by the last load
    // must go first.
    m_error.clear();
    m_importLog.clear();
    m_metadata = wxRichTextDocumentMetadata();
    // Unknown until meta.xml names it.
    m_metadata.m_language.clear();
    m_fontFaces.clear();
    m_paragraphStyles.clear();
    m_textStyles.clear();
    m_tableStyles.clear();
    m_graphicsStyles.clear();
    m_listStyleNames.clear();
    m_listCounters.clear();
    m_documentOutline.reset();
    m_placedBookmarks.clear();
    m_openIndexMarks.clear();
    m_pendingBookmarks.clear();
    m_pageBreakParagraphs.clear();
    m_cellBudget = 0;
    m_objectBudget = 0;
    m_textLength = 0;
    m_noteDepth = 0;
    m_cancelled = false;
    m_buffer = buffer;

    CheckedZipReader package;
    if (!package.Open(stream, Shown())) {
        m_error = package.GetError();
        return false;
    }
    m_package = &package;
    // The reader lives on this function's stack while m_package is a member. The destructor resets
    // the member on each way out, so it never points at a reader that is gone.
    struct PackageRelease
    {
        CheckedZipReader*& package;
        ~PackageRelease() { package = nullptr; }
    } release{m_package};
    if (package.FindEntry("content.xml") < 0)
        return Refuse(_("it has no content part (content.xml), so it is no OpenDocument text"));
    if (!CheckManifest())
        return false;
    if (!UpdateProgress(_("Reading the document")))
        return false;
    // Every part is read and checked before the buffer is touched: a refused file changes nothing.
    SafeXmlDocument styles;
    SafeXmlDocument meta;
    SafeXmlDocument content;
    if (!ReadPart("content.xml", content, true))
        return false;
    // Styles and metadata that cannot be read leave the text as it is, in the default styles.
    for (const auto& [part, document] :
         {std::make_pair("styles.xml", &styles), std::make_pair("meta.xml", &meta)})
        if (!ReadPart(part, *document, false) && !m_error.empty()) {
            AddLogMessage(m_error + " " + _("That part was left out."));
            // Cleared because the load goes on, and because an empty m_error is what later tells a
            // cancelled import from a refused one.
            m_error.clear();
        }
    const SafeXmlNode* contentRoot = content.GetRoot();
    const SafeXmlNode* body = contentRoot->FindChild("office:body");
    const SafeXmlNode* text = body ? body->FindChild("office:text") : nullptr;
    if (contentRoot->GetName() != "office:document-content" || !text)
        return Refuse(_("its content part holds no text document"));

    buffer->Clear();
    // A buffer without a sheet reads against one of the load's own, which it does not keep: its text
    // keeps the formatting the document gave it directly.
    wxRichTextStyleSheet scratchSheet;
    // Takes the scratch sheet off the buffer on each way out. It is declared after the sheet and
    // so destroyed before it, which means the buffer lets go while the sheet still exists.
    struct SheetRelease
    {
        wxRichTextBuffer* buffer;
        bool scratch;
        ~SheetRelease()
        {
            if (scratch)
                buffer->SetStyleSheet(nullptr);
        }
    } sheetRelease{buffer, buffer->GetStyleSheet() == nullptr};
    if (sheetRelease.scratch)
        buffer->SetStyleSheet(&scratchSheet);
    // Pictures are handled by the DOCX importer, given this load's package, size limits, converter
    // and progress notifier.
    m_pictures = std::make_unique<wxRichTextDOCXHandler>();
    m_pictures->SetSourcePath(m_sourcePath.empty() ? wxString("document.odt") : m_sourcePath);
    m_pictures->SetProgressNotifier(m_progress);
    m_pictures->SetMaxImageSize(m_maxImageWidth, m_maxImageHeight);
    m_pictures->SetMetafileConverters(m_wmfConverter, "emf2svg-conv");
    m_pictures->UsePackage(&package);

    ReadMetadata(meta.GetRoot());
    const SafeXmlNode* stylesRoot = styles.GetRoot();
    // Null when styles.xml could not be read. The text is then imported with the automatic styles
    // from content.xml alone.
    if (stylesRoot) {
        ReadFontFaces(stylesRoot->FindChild("office:font-face-decls"));
        ReadStyles(stylesRoot->FindChild("office:styles"), false, false);
        ReadStyles(stylesRoot->FindChild("office:automatic-styles"), true, false);
    }
    ReadFontFaces(contentRoot->FindChild("office:font-face-decls"));
    ReadStyles(contentRoot->FindChild("office:automatic-styles"), true, true);
    // Has to run before the text is read, because ImportParagraph looks up paragraph and list
    // styles in the sheet by name.
    AddStylesToSheet();
    if (stylesRoot)
        if (const SafeXmlNode* masters = stylesRoot->FindChild("office:master-styles"))
            for (const SafeXmlNode* master : masters->FindChildren("style:master-page"))
                ReadMasterPage(master);

    ListContext none;
    // The buffer itself is the container here, which is how ImportParagraph recognises a paragraph
    // of the main text.
    const bool read = ImportElements(text, buffer, nullptr, none, 1);
    // The picture handler outlives this function but the package does not, so its pointer is taken
    // back before either return below.
    m_pictures->UsePackage(nullptr);
    m_importLog +=
        (m_importLog.empty() || m_pictures->GetImportLog().empty() ? "" : "\n") + m_pictures->GetImportLog();
    // Half-read text is not kept. A refusal has already left its reason in m_error, so the message
    // about cancelling is used only when there is none.
    if (!read) {
        buffer->Clear();
        if (m_error.empty())
            m_error = wxString::Format(_("Sorry, the import of %s was cancelled."), Shown());
        return false;
    }
    if (buffer->GetChildCount() == 0)
        buffer->AddParagraph(wxString());
    // Runs once the whole body is in place, since the numbering needs the headings in their final
    // order. Ranges and layout are brought up to date after it.
    NumberHeadings();
    buffer->UpdateRanges();
    buffer->Invalidate(wxRICHTEXT_ALL);
    return true;
}

// Loads with a handler made for this one call, so its log, metadata and error text are gone on
// return and the caller learns only whether it worked. The templates are set before loading
// because bookmarks are built from them. A null buffer gives false.
bool LoadODTDocument(wxRichTextBuffer* buffer, wxInputStream& stream)
{
    wxRichTextODTImportHandler reader;
    reader.SetSpecialObjectTemplates(wxRichTextSpecialObjectTemplates::GetCurrent());
    return buffer && reader.LoadFile(buffer, stream);
}
