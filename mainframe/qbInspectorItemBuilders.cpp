/*
 * Fills an inspector's palette list with items for what is found in a document's rich text:
 * misspellings, formatting, headings, links, notes and the like. The Add functions walk the
 * container, pick the objects or paragraphs of their view, add items through AddItem and then set
 * the further lines and data. Many of the walks go through WalkParagraphs, which also enters the
 * content of notes and passes along the note around it. Item texts are HTML, so document text is
 * escaped on its way in. Shown numbers come from the list's count, so the order of adding is the
 * order of numbering.
 */
#include "mainframe/qbInspectorItemBuilders.h"

#include "richtextutils/StyleReferences.h"

#include "build/prepare/CustomChecking.h"
#include "documents/PresetApplication.h"
#include "foundation/TextConversions.h"
#include "foundation/wxStringMatch.h"
#include "framework/tsDocument.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/BufferWalkers.h"
#include "richtextutils/ContainerText.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextNoteInfo.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/tlProperties.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxRichTextWordIterator.h"
#include "richtextutils/wxSpellCheckEngineInterface.h"

#include <wx/image.h>
#include <wx/intl.h>

#include <algorithm>
#include <memory>

namespace {

// The texts of these items are HTML as they stand, and their second line is shown whole.
const int kItemMode = wxRichTextInspectorPaletteItem::KeepSecondLineWhole;
// These limits count characters of plain text and are applied before escaping, so no cut falls
// inside an escaped character.
const size_t kContextLength = 50;
const size_t kShownMatchLength = 40;
const size_t kSnippetLength = 150;

wxString Escaped(wxString text)
{
    // EscapeXml changes its argument in place, which is why the text comes in by value.
    EscapeXml(text);
    return text;
}

wxString Shortened(const wxString& text, size_t limit)
{
    // The dots come on top of the limit: with a limit of 40, a text of 45 characters ends up 43
    // long, while one of exactly 40 is left alone. Shorten first and escape afterwards, or the cut
    // may split an entity.
    return text.length() > limit ? text.Left(limit) + wxS("...") : text;
}

// Objects in a paragraph's positioned text are placeholders; a snippet shows none.
// One pass: it runs for both sides of every misspelling of a book.
// Of the count characters from `from` on (fewer at the text's end).
wxString WithoutPlaceholders(const wxString& text, size_t from = 0, size_t count = wxString::npos)
{
    wxString shown;
    if (from >= text.length())
        return shown;
    // Clamped to what is left after from, so the default npos means up to the end. The early
    // return above keeps this subtraction from wrapping round.
    count = std::min(count, text.length() - from);
    shown.reserve(count);
    const wxChar* characters = text.wx_str() + from;
    for (size_t i = 0; i < count; ++i) {
        const wxChar character = characters[i];
        if (character == kObjectPlaceholderChar)
            continue;
        // A line break of either kind becomes a space, so the words on its two sides do not run
        // together.
        shown += character == kLineBreakPlaceholderChar || character == wxT('\n') ? wxT(' ') : character;
    }
    return shown;
}

// The object of the document's own text whose content is being walked: items found inside it are
// selected as that object.
struct Enclosing
{
    // Child positions counted from the document's own container; WalkParagraphs stores the
    // paragraph's first and then the object's within it.
    std::vector<int> path;
    long start = -1;
    // One past the object's last position: a note that takes up only position 20 has start 20 and
    // end 21.
    long end = -1;
};

wxString WithDocumentTitle(const qbInspectorScope& scope, wxString html)
{
    // The title is escaped here, but html is taken as finished markup, so callers must escape
    // their own text first. With titles switched off, or no document, html comes back unchanged.
    if (scope.showDocumentTitles && scope.document) {
        if (!html.empty())
            html += wxS("<br>");
        html += Escaped(scope.document->GetTitle());
    }
    return html;
}

wxRichTextInspectorPaletteItem* AddItem(wxRichTextInspectorPaletteList& items, const qbInspectorScope& scope,
                                        const wxString& view, wxString text, const std::vector<int>& path,
                                        long start, long end, const Enclosing* enclosing)
{
    // Filled where it lies: the toolkit's strings have no moving constructor, so handing a filled
    // item over copies each of its texts again, for every item of a book's listing. A blank item
    // may be one of the last listing, whose texts keep their room.
    const int index = static_cast<int>(items.GetCount());
    wxRichTextInspectorPaletteItem& item = *items.AddBlank();
    // Copying into a buffer that is already large enough needs no new memory; otherwise the swap
    // hands over the buffer of the by-value argument. After the swap, text holds the item's old
    // content, so it must not be read below.
    if (item.m_text.capacity() >= text.length())
        item.m_text = text;
    else
        item.m_text.swap(text);
    item.m_tag = view;
    item.m_textMode = kItemMode;
    item.m_documentId = scope.documentId;
    item.m_textUnit = scope.unit;
    item.m_index = index;
    // An explicit project file outranks the project object's own file name; with neither, no
    // reference is set here.
    if (!scope.projectFile.empty())
        item.m_projectReference = scope.projectFile;
    else if (scope.project)
        item.m_projectReference = scope.project->GetFilename();
    // For something inside a note, the first path and range name the note in the document's own
    // text, and the second pair names the place within the note's content. Outside a note only the
    // first pair is set.
    if (enclosing) {
        item.m_objectPath = enclosing->path;
        item.m_rangeStart = enclosing->start;
        item.m_rangeEnd = enclosing->end;
        item.m_secondObjectPath = path;
        item.m_secondRangeStart = start;
        item.m_secondRangeEnd = end;
    } else {
        item.m_objectPath = path;
        item.m_rangeStart = start;
        item.m_rangeEnd = end;
    }
    // Built last, since it is made from the paths and ranges set above. FootnoteLink puts this key
    // into its link, so it can be called only once AddItem has returned the item.
    item.m_key = MakeInspectorItemKey(view, scope.documentId, scope.unit, item.m_objectPath, item.m_rangeStart,
                                      item.m_rangeEnd, item.m_secondObjectPath, item.m_secondRangeStart,
                                      item.m_secondRangeEnd);
    return &item;
}

// The link that a word or match inside a note carries to it.
wxString FootnoteLink(const wxRichTextInspectorPaletteItem& item, const wxString& word)
{
    // Key and word are escaped because they land inside an attribute value. For the word "teh" the
    // target reads "spelling:editfootnote,", then the item's key, a comma and "teh".
    return wxS("(<a href=\"spelling:editfootnote,") + Escaped(item.m_key) + wxS(",") + Escaped(word) + wxS("\">") +
           _("in a footnote") + wxS("</a>)");
}

// Calls visit(paragraph, index, enclosing) for each paragraph of the container, and after each
// paragraph walks the content of every object in it that carries content (a note).
template <typename Visit>
void WalkParagraphs(wxRichTextParagraphLayoutBox* container, const Enclosing* enclosing, const Visit& visit)
{
    // Counts each child, paragraph or not, because paths hold child positions; the loop header
    // moves it on even when a child is skipped. The same goes for childIndex below.
    int index = 0;
    for (wxRichTextObjectList::compatibility_iterator node = container->GetChildren().GetFirst(); node;
         node = node->GetNext(), ++index) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph)
            continue;
        visit(paragraph, index, enclosing);
        int childIndex = 0;
        for (wxRichTextObjectList::compatibility_iterator child = paragraph->GetChildren().GetFirst(); child;
             child = child->GetNext(), ++childIndex) {
            wxRichTextObject* object = child->GetData();
            if (!SpecialObjectHasContent(object))
                continue;
            // The content lives only for this pass of the loop, so visit must not keep pointers to
            // the paragraphs it gets from it. UpdateRanges comes before the walk because the
            // visitors read positions from those paragraphs.
            wxRichTextBufferObjectInfo content(object);
            content.GetContent().UpdateRanges();
            Enclosing inner;
            // For a note inside a note the outermost one stays the enclosing object, since only
            // that one has a place in the document's own text.
            if (enclosing) {
                inner = *enclosing;
            } else {
                inner.path = {index, childIndex};
                inner.start = object->GetRange().GetStart();
                // Ranges in wxRichText include their last position, hence the 1 added for an
                // exclusive end.
                inner.end = object->GetRange().GetEnd() + 1;
            }
            WalkParagraphs(&content.GetContent(), &inner, visit);
        }
    }
}

// Calls visit(object, path, enclosing) for each object of each paragraph, notes' contents included.
template <typename Visit>
void WalkInlineObjects(wxRichTextParagraphLayoutBox* container, const Visit& visit)
{
    // For an object inside a note the two-part path counts from the note's content, not from the
    // document; enclosing then says which note is meant.
    WalkParagraphs(container, nullptr, [&](wxRichTextParagraph* paragraph, int index, const Enclosing* enclosing) {
        int childIndex = 0;
        for (wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().GetFirst(); node;
             node = node->GetNext(), ++childIndex)
            visit(node->GetData(), std::vector<int>{index, childIndex}, enclosing);
    });
}

// The label with "%NUM%" as the next item of the list.
wxString Numbered(const wxString& label, const wxRichTextInspectorPaletteList& items)
{
    // With four items in the list, "Table %NUM%" becomes "Table 5". A label without the mark comes
    // back unchanged.
    wxString shown = label;
    shown.Replace(wxS("%NUM%"), wxString::Format(wxS("%d"), static_cast<int>(items.GetCount()) + 1));
    return shown;
}

// An item for the whole object, numbered from its label when the label has "%NUM%".
wxRichTextInspectorPaletteItem* AddObjectItem(wxRichTextInspectorPaletteList& items, const qbInspectorScope& scope,
                                              const wxString& view, const wxString& label, wxRichTextObject* object,
                                              const std::vector<int>& path, const Enclosing* enclosing)
{
    const wxRichTextRange range = object->GetRange();
    // The label is numbered before AddItem makes the list longer, so the count plus one is this
    // item's own number.
    wxRichTextInspectorPaletteItem* item = AddItem(items, scope, view, Escaped(Numbered(label, items)), path,
                                                   range.GetStart(), range.GetEnd() + 1, enclosing);
    // The template keeps the label with its mark unfilled, beside a text that already shows the
    // number. Labels without the mark leave the field alone.
    if (label.Contains(wxS("%NUM%")))
        item->m_numberTemplate = Escaped(label);
    return item;
}

bool MatchesPatterns(const wxString& patterns, const wxString& name)
{
    // An option with no names given matches nothing, and an unnamed style is matched by no
    // pattern. Several patterns are separated by "|".
    if (patterns.empty() || name.empty())
        return false;
    return wxStringMatch(patterns, wxS("|")).Matches(name);
}

bool CarriesAll(const wxRichTextAttr& attributes, const wxRichTextAttr& wanted)
{
    // Attributes with no flags set would compare equal to anything, so an unset choice counts as
    // no match. Passing false makes the comparison strict: an attribute that is wanted but absent
    // fails it.
    return wanted.GetFlags() != 0 && attributes.EqPartial(wanted, false);
}

} // namespace

wxString qbInspectorFormattingOption::DescribeValue() const
{
    // Named styles show as typed, and chosen attributes only as a general phrase; both show a
    // prompt while nothing is chosen. The kinds that take no value fall to the default and show
    // nothing.
    switch (kind) {
    case ParagraphStyleName:
    case CharacterStyleName:
    case ListStyleName:
    case BoxStyleName:
        return styleNames.empty() ? wxString(_("Click to choose")) : styleNames;
    case ParagraphFormatting:
    case CharacterFormatting:
        return attributes.GetFlags() == 0 ? wxString(_("Click to choose")) : wxString(_("chosen formatting"));
    default:
        return wxString();
    }
}

std::vector<qbInspectorFormattingOption> MakeInspectorFormattingOptions()
{
    using Option = qbInspectorFormattingOption;
    // AddFormattingItems joins the labels of matching options in the order of its list, so the
    // order of these rows shows in item titles when the list is passed on as made here.
    const struct
    {
        const char* name;
        int kind;
    } table[] = {{wxTRANSLATE("Direct character formatting"), Option::DirectCharacterFormatting},
                 {wxTRANSLATE("Redundant direct character formatting"), Option::RedundantCharacterFormatting},
                 {wxTRANSLATE("Direct paragraph formatting"), Option::DirectParagraphFormatting},
                 {wxTRANSLATE("Character style name"), Option::CharacterStyleName},
                 {wxTRANSLATE("Paragraph style name"), Option::ParagraphStyleName},
                 {wxTRANSLATE("List style name"), Option::ListStyleName},
                 {wxTRANSLATE("Box style name"), Option::BoxStyleName},
                 {wxTRANSLATE("Character formatting"), Option::CharacterFormatting},
                 {wxTRANSLATE("Paragraph formatting"), Option::ParagraphFormatting}};
    std::vector<Option> options;
    for (const auto& row : table) {
        Option option;
        // wxTRANSLATE only marks a text for the message catalogue, so name stays in English in
        // each language, while label holds the translation.
        option.name = row.name;
        option.label = wxGetTranslation(row.name);
        option.kind = row.kind;
        options.push_back(option);
    }
    return options;
}

namespace {

// The snippet of texts that hold no tab; spaceOnly: the match was nothing but white space.
// Made straight into one text: a spelling listing makes one for each of a book's misspellings.
wxString FormatContextWithoutTabs(const wxString& before, const wxString& match, const wxString& after,
                                  size_t contextLength, bool spaceOnly)
{
    // The text before the match is cut at its front, so that the characters nearest to the match
    // stay: of 80 characters with a limit of 50, those from index 30 on are kept.
    const size_t beforeFrom = before.length() > contextLength ? before.length() - contextLength : 0;
    size_t beforeCount = before.length() - beforeFrom;
    size_t afterCount = std::min(after.length(), contextLength);
    size_t matchCount = match.length();
    bool shortened = false;
    // With a limit of 50, a match of 160 characters is cut to 100 and loses its context, one of 60
    // is cut to 50 and keeps it, and one of 50 stays whole.
    if (matchCount > 3 * contextLength) {
        matchCount = 2 * contextLength;
        shortened = true;
        beforeCount = 0;
        afterCount = 0;
    } else if (matchCount > contextLength) {
        matchCount = contextLength;
        shortened = true;
    }
    // Bold sets the match off from the text around it, so a match that stands alone goes without.
    const bool bold = beforeCount > 0 || afterCount > 0;
    wxString html;
    // The spare 16 leave room for the tags and dots; escaping can still make the text outgrow the
    // reserve, which costs only another allocation.
    html.reserve(beforeCount + matchCount + afterCount + 16);
    AppendEscapedXml(html, before, beforeFrom, beforeCount);
    if (bold)
        html += wxS("<b>");
    AppendEscapedXml(html, match, 0, matchCount);
    if (shortened)
        html += wxS("...");
    if (spaceOnly)
        html += _("(space)");
    if (bold)
        html += wxS("</b>");
    AppendEscapedXml(html, after, 0, afterCount);
    return html;
}

} // namespace

wxString FormatFindContext(const wxString& before, const wxString& match, const wxString& after,
                           size_t contextLength)
{
    if (before.empty() && match.empty() && after.empty())
        return _("(no text)");
    // Only white space can be stripped away, so a match that starts otherwise is kept.
    const bool spaceOnly = !match.empty() && wxIsspace(match[0]) && match.Strip(wxString::both).empty();
    const wxUniChar tab('\t');
    // Texts without a tab go on as they are, which saves copying all three.
    if (before.find(tab) == wxString::npos && match.find(tab) == wxString::npos &&
        after.find(tab) == wxString::npos)
        return FormatContextWithoutTabs(before, match, after, contextLength, spaceOnly);
    auto tabs = [](wxString text) {
        text.Replace(wxS("\t"), wxS("(tab)"));
        return text;
    };
    // Tabs are spelled out before any cutting, so each one counts as five characters towards
    // contextLength. spaceOnly had to be settled earlier, while a tab was still white space.
    return FormatContextWithoutTabs(tabs(before), tabs(match), tabs(after), contextLength, spaceOnly);
}

void AddFormattingItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                        const std::vector<qbInspectorFormattingOption>& options,
                        wxRichTextInspectorPaletteList& items)
{
    using Option = qbInspectorFormattingOption;
    const wxString view = wxS("formatting");
    // With no option enabled, or an empty list of options, the document is not walked at all.
    if (std::none_of(options.begin(), options.end(), [](const Option& option) { return option.enabled; }))
        return;
    WalkParagraphs(container, nullptr, [&](wxRichTextParagraph* paragraph, int index, const Enclosing* enclosing) {
        const wxRichTextAttr& attributes = paragraph->GetAttributes();
        const wxString styleName = attributes.GetParagraphStyleName();
        const wxString listStyle = attributes.GetListStyleName();
        wxArrayString matched;
        bool showParagraphStyle = false;
        bool showListStyle = false;
        // Only the kinds that concern a whole paragraph are tested here; those about runs fall to
        // the default and have their turn further down. A paragraph gets one item however many
        // options it meets, with all their labels in its title.
        for (const Option& option : options) {
            if (!option.enabled)
                continue;
            bool hit = false;
            switch (option.kind) {
            case Option::DirectParagraphFormatting:
                // A paragraph counts as directly formatted when its style name is an automatic
                // one; its attributes are not compared with anything.
                hit = IsAutomaticStyleName(styleName);
                showParagraphStyle |= hit;
                break;
            case Option::ParagraphStyleName:
                hit = MatchesPatterns(option.styleNames, styleName);
                showParagraphStyle |= hit;
                break;
            case Option::ListStyleName:
                hit = MatchesPatterns(option.styleNames, listStyle);
                showListStyle |= hit;
                break;
            case Option::ParagraphFormatting:
                hit = CarriesAll(attributes, option.attributes);
                showParagraphStyle |= hit;
                break;
            default:
                break;
            }
            if (hit)
                matched.Add(option.label);
        }
        if (!matched.empty()) {
            wxString title;
            for (const wxString& label : matched)
                title += wxString(title.empty() ? wxS("") : wxS(", ")) + label;
            title += wxS(": ");
            if (showParagraphStyle)
                title += styleName;
            if (showListStyle && !listStyle.empty())
                title += (showParagraphStyle ? wxS(", ") : wxS("")) + listStyle;
            const wxString text = WithoutPlaceholders(GetFieldsText(paragraph)).Strip(wxString::both);
            // A paragraph's range includes the position of its end mark, so the item's end gets no
            // 1 added. For "abc" at position 0 the range is 0 to 3; taken as an exclusive end, 3
            // covers just the three letters.
            const wxRichTextRange range = paragraph->GetRange();
            wxRichTextInspectorPaletteItem* item =
                AddItem(items, scope, view, Escaped(title), {index}, range.GetStart(), range.GetEnd(), enclosing);
            item->m_secondLine = WithDocumentTitle(scope, Escaped(Shortened(text, kSnippetLength)));
        }

        // The runs: only those that name a character or box style can be told from their paragraph.
        wxRichTextAttr effective = paragraph->GetContainer() ? paragraph->GetContainer()->GetDefaultStyle()
                                                             : wxRichTextAttr();
        // This gives the look a run has before its own attributes count: the container's default
        // style with the paragraph's attributes laid over it. The redundancy test below starts
        // from it.
        wxRichTextApplyStyle(effective, attributes);
        int childIndex = 0;
        for (wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().GetFirst(); node;
             node = node->GetNext(), ++childIndex) {
            wxRichTextObject* run = node->GetData();
            const wxRichTextAttr& own = run->GetAttributes();
            const wxString characterStyle = own.GetCharacterStyleName();
            const wxString boxStyle = own.GetTextBoxAttr().GetBoxStyleName();
            if (characterStyle.empty() && boxStyle.empty())
                continue;
            wxArrayString runMatched;
            bool showCharacterStyle = false;
            bool showBoxStyle = false;
            for (const Option& option : options) {
                if (!option.enabled)
                    continue;
                bool hit = false;
                switch (option.kind) {
                case Option::CharacterStyleName:
                    hit = MatchesPatterns(option.styleNames, characterStyle);
                    showCharacterStyle |= hit;
                    break;
                case Option::BoxStyleName:
                    hit = MatchesPatterns(option.styleNames, boxStyle);
                    showBoxStyle |= hit;
                    break;
                case Option::CharacterFormatting:
                    hit = CarriesAll(own, option.attributes);
                    showCharacterStyle |= hit;
                    break;
                case Option::DirectCharacterFormatting:
                    hit = IsAutomaticStyleName(characterStyle);
                    showCharacterStyle |= hit;
                    break;
                case Option::RedundantCharacterFormatting: {
                    // A run's formatting is redundant when laying it over the paragraph's changes
                    // nothing. If the paragraph is bold and the run sets only bold, both sides
                    // come out equal and it is a hit; if the run also sets italic, they differ.
                    // The character style name is taken out of both sides, since it would make
                    // them differ by itself.
                    wxRichTextAttr combined = effective;
                    wxRichTextApplyStyle(combined, own);
                    combined.SetCharacterStyleName(wxString());
                    // Setting a name, even an empty one, also sets its flag, so the flag has to be
                    // removed after the name and not before.
                    combined.RemoveFlag(wxTEXT_ATTR_CHARACTER_STYLE_NAME);
                    wxRichTextAttr plain = effective;
                    plain.SetCharacterStyleName(wxString());
                    plain.RemoveFlag(wxTEXT_ATTR_CHARACTER_STYLE_NAME);
                    hit = combined == plain;
                    showCharacterStyle |= hit;
                    break;
                }
                default:
                    break;
                }
                if (hit)
                    runMatched.Add(option.label);
            }
            if (runMatched.empty())
                continue;
            wxString title;
            for (const wxString& label : runMatched)
                title += (title.empty() ? wxS("") : wxS(", ")) + label;
            wxString styles;
            if (showCharacterStyle)
                styles = characterStyle;
            // When options of both sorts match, both names are shown, for example "Emphasis,
            // Sidebar".
            if (showBoxStyle && !boxStyle.empty())
                styles += (styles.empty() ? wxS("") : wxS(", ")) + boxStyle;
            title += wxS(": ") + styles;
            // A run that is not plain text, such as an image, has no text to show and leaves the
            // snippet empty.
            auto* text = wxDynamicCast(run, wxRichTextPlainText);
            const wxRichTextRange range = run->GetRange();
            wxRichTextInspectorPaletteItem* item = AddItem(items, scope, view, Escaped(title), {index, childIndex},
                                                           range.GetStart(), range.GetEnd() + 1, enclosing);
            item->m_secondLine =
                WithDocumentTitle(scope, Escaped(Shortened(text ? text->GetText() : wxString(), kSnippetLength)));
        }
    });
}

void AddSpellingItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                      wxSpellCheckEngineInterface& engine, const wxString& ignoredStyles,
                      wxRichTextInspectorPaletteList& items, qbSpellingAnswers* answers)
{
    qbSpellingAnswers ownAnswers;
    // Without a store from the caller the answers last for this call only; with one, a word that
    // turns up in several texts is put to the engine once. The stored answers hold only as long as
    // the engine's words and its ignore list stay the same.
    qbSpellingAnswers& known = answers ? *answers : ownAnswers;
    const wxString view = wxS("spelling");
    const bool useIgnored = !ignoredStyles.empty();
    // Style names are separated by commas here, not by the "|" that MatchesPatterns uses.
    const wxStringMatch ignored(ignoredStyles, wxS(","));
    const wxArrayString& alwaysIgnore = engine.GetAlwaysIgnore();

    // The words of a box in paragraph order. The container's are read once; a note's content lives
    // only while it is walked, so its words are read paragraph by paragraph.
    struct Words
    {
        Words(wxRichTextParagraphLayoutBox* box, const wxRichTextRange& limit) : iterator(box, limit)
        {
            // The first word is read at once, so word and range can be used as soon as have is
            // true.
            have = iterator.Next(word, range);
        }
        void Next() { have = iterator.Next(word, range); }
        wxRichTextWordIterator iterator;
        wxString word;
        wxRichTextRange range;
        bool have = false;
    };
    Words containerWords(container, wxRICHTEXT_ALL);

    WalkParagraphs(container, nullptr, [&](wxRichTextParagraph* paragraph, int index, const Enclosing* enclosing) {
        auto* box = wxDynamicCast(paragraph->GetParent(), wxRichTextParagraphLayoutBox);
        if (!box)
            return;
        const wxRichTextRange paragraphRange = paragraph->GetRange();
        std::unique_ptr<Words> noteWords;
        // A note's paragraphs get a reader of their own, limited to the paragraph, so the
        // container's reader keeps its place while the note is walked.
        if (box != container)
            noteWords = std::make_unique<Words>(box, paragraphRange);
        Words& state = noteWords ? *noteWords : containerWords;
        const bool skipped =
            useIgnored && ignored.Matches(paragraph->GetAttributes().GetParagraphStyleName());
        wxString text;
        bool haveText = false;
        // The words up to the paragraph's end are used up even when its style is skipped, which
        // leaves the shared reader at the text that follows. The first word beyond the end stays
        // in state for a later paragraph, and words that start before this paragraph are passed
        // over.
        for (; state.have && state.range.GetStart() <= paragraphRange.GetEnd(); state.Next()) {
            if (skipped || state.word.empty() || state.range.GetStart() < paragraphRange.GetStart())
                continue;
            // The dictionary knows the plain apostrophe only.
            wxString typographic;
            const bool curly = state.word.find(wxUniChar(0x2019)) != wxString::npos;
            // A word typed with the curly apostrophe is looked up with the plain one, while the
            // item keeps the spelling of the text.
            if (curly) {
                typographic = state.word;
                typographic.Replace(wxS("\u2019"), wxS("'"));
            }
            const wxString& checked = curly ? typographic : state.word;
            // try_emplace inserts only a spelling it has not met, and asked says whether it did.
            // The ignore list and the engine are thus consulted at the first meeting, and repeats
            // use the stored answer; true means the word is accepted.
            const auto [answer, asked] = known.try_emplace(checked, false);
            if (asked)
                answer->second = alwaysIgnore.Index(checked) != wxNOT_FOUND || engine.IsWordKnown(checked);
            if (answer->second)
                continue;
            // The paragraph's text is fetched when its first rejected word turns up and then kept
            // for the others, so a paragraph without mistakes costs nothing here.
            if (!haveText) {
                text = GetCompositeText(paragraph, kObjectPlaceholderChar);
                haveText = true;
            }
            // The text has one character for each position, with placeholders for objects, so
            // subtracting the paragraph's start turns positions into indexes. For a paragraph at
            // 100 and a word at 160 to 164, start is 60 and end 64; before takes indexes 10 to 59,
            // and after begins at 65.
            const long start = state.range.GetStart() - paragraphRange.GetStart();
            const long end = state.range.GetEnd() - paragraphRange.GetStart();
            const long from = std::max(0L, start - static_cast<long>(kContextLength));
            const wxString before =
                WithoutPlaceholders(text, static_cast<size_t>(from), static_cast<size_t>(start - from));
            const wxString after = WithoutPlaceholders(text, static_cast<size_t>(end + 1), kContextLength + 1);
            wxRichTextInspectorPaletteItem* item =
                AddItem(items, scope, view, FormatFindContext(before, state.word, after, kContextLength), {index},
                        state.range.GetStart(), state.range.GetEnd() + 1, enclosing);
            // The word as it stands in the text, unescaped and with its own apostrophe, unlike the
            // HTML in the item's text.
            item->m_data1 = state.word;
            wxString second = WithDocumentTitle(scope, wxString());
            if (enclosing)
                second += (second.empty() ? wxS("") : wxS(" ")) + FootnoteLink(*item, state.word);
            item->m_secondLine = second;
        }
    });
}

void AddCustomCheckItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                         qbCustomChecking& checking, wxRichTextInspectorPaletteList& items)
{
    const wxString view = wxS("customchecking");
    WalkParagraphs(container, nullptr, [&](wxRichTextParagraph* paragraph, int index, const Enclosing* enclosing) {
        const long length = paragraph->GetRange().GetLength();
        wxString paragraphText;
        bool haveParagraphText = false;
        for (qbCheckingLibrary& library : checking.GetLibraries()) {
            for (const auto& preset : library.presets) {
                // Each preset searches the paragraph from its beginning, so one place can give
                // items for several presets.
                long position = 0;
                long furthest = -1;
                while (position <= length) {
                    long matchLength = 0;
                    const long found = MatchInParagraph(paragraph, position, *preset, matchLength);
                    // A search that comes back with a place already seen ends this preset's turn
                    // in the paragraph, so no place is listed twice for one preset.
                    if (found == -1 || found <= furthest)
                        break;
                    furthest = found;
                    if (!haveParagraphText) {
                        // Fetched at the first match of any preset and used again for the rest of
                        // the paragraph. Line ends are taken out, and it is this form that
                        // IsException gets and m_data2 keeps.
                        paragraphText = GetContainerTextWithFields(paragraph, paragraph->GetRange(), true, true, 0);
                        paragraphText.Replace(wxS("\n"), wxString());
                        haveParagraphText = true;
                    }
                    const long start = paragraph->GetRange().GetStart() + found;
                    // An empty match is still given one position, so that its item covers
                    // something. A match of length 4 at position 30 is read as the range 30 to 33,
                    // and its item runs from 30 to the exclusive end 34.
                    const long shownLength = std::max(matchLength, 1L);
                    const wxString matchText = GetContainerTextWithFields(
                        paragraph, wxRichTextRange(start, start + shownLength - 1), true, true, 1);
                    const wxString displayText = preset->GetDisplayName();
                    // An exception holds back the item but not the search, which goes on behind
                    // this match.
                    if (!checking.IsException(*preset, displayText, matchText, paragraphText)) {
                        const wxString title = preset->GetMessage().empty() ? displayText : preset->GetMessage();
                        wxRichTextInspectorPaletteItem* item = AddItem(items, scope, view, Escaped(title), {index},
                                                                       start, start + shownLength, enclosing);
                        wxString second = Escaped(preset->GetDetails());
                        const wxString stripped = wxString(matchText).Strip(wxString::both);
                        if (!stripped.empty())
                            second += wxString(second.empty() ? wxS("") : wxS(" ")) + wxS("<b>") +
                                      Escaped(Shortened(stripped, kShownMatchLength)) + wxS("</b>");
                        wxString place = WithDocumentTitle(scope, wxString());
                        // The link has a place for a word; this view puts a fixed one there.
                        if (enclosing)
                            place += (place.empty() ? wxS("") : wxS(" ")) + FootnoteLink(*item, wxS("dummy"));
                        if (!place.empty())
                            second += (second.empty() ? wxS("") : wxS("<br>")) + place;
                        item->m_secondLine = second;
                        // Preset, collection and library names in this order, joined by "|". They
                        // are not escaped, being data and not shown text.
                        item->m_data1 = preset->GetName() + wxS("|") + library.collectionName + wxS("|") + library.name;
                        item->m_data2 = paragraphText;
                        item->m_data3 = matchText;
                    }
                    const bool byText = preset->GetFlags() == 0 ||
                                        (preset->GetFlags() & wxRichTextAdvancedFindPreset::FindText) != 0;
                    // A preset that looks for text moves on by one position, so overlapping
                    // matches are found as well. Others move on to the match's last position:
                    // found at 10 with length 5, the next search starts at 14. Either way the
                    // position grows by at least one, so the loop comes to an end.
                    position = byText || matchLength <= 1 ? found + 1 : found + matchLength - 1;
                }
            }
        }
    });
}

void AddCitationItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                      const wxString& format, wxRichTextInspectorPaletteList& items)
{
    WalkInlineObjects(container, [&](wxRichTextObject* object, const std::vector<int>& path, const Enclosing* enclosing) {
        if (!IsSpecialObject(object, wxS("bib-ref")))
            return;
        wxRichTextSpecialObject citation;
        citation.ReadFromObject(object);
        // The first of three properties that is not empty gives the text: the citation, the custom
        // citation, then the author.
        wxString text = citation.GetProperty(wxS("Citation"));
        if (text.empty())
            text = citation.GetProperty(wxS("Field-Custom citation"));
        if (text.empty())
            text = citation.GetProperty(wxS("Field-Author"));
        if (!format.empty()) {
            wxString formatted = format;
            const tlProperties& properties = citation.GetProperties();
            for (size_t i = 0; i < properties.GetCount(); ++i) {
                const tlProperty* field = properties.GetNth(static_cast<int>(i));
                if (!field || !field->GetName().StartsWith(wxS("Field-")))
                    continue;
                // The mark is the field's name without its prefix and in capitals: "Field-Short
                // name" fills "%SHORT NAME%". A mark that fits no field stays in the text as it
                // is.
                formatted.Replace(wxS("%") + field->GetName().AfterFirst(wxS('-')).Upper() + wxS("%"),
                                  field->GetValue().GetString());
            }
            // Filled in last, so that anything in the citation's own text that looks like a mark
            // is left alone by the field replacements above.
            formatted.Replace(wxS("%VALUE%"), text);
            // A format that comes out empty is passed over, and the plain text stays.
            if (!formatted.empty())
                text = formatted;
        }
        wxString label = _("Citation") + wxS(" %NUM%");
        if (!text.empty())
            label += wxS(": ") + text;
        wxRichTextInspectorPaletteItem* item = AddObjectItem(items, scope, wxS("citations"), label, object, path, enclosing);
        item->m_data1 = citation.GetProperty(wxS("Field-Short name"));
        item->m_secondLine = WithDocumentTitle(scope, wxString());
    });
}

void AddImageItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                   wxRichTextInspectorPaletteList& items)
{
    WalkInlineObjects(container, [&](wxRichTextObject* object, const std::vector<int>& path, const Enclosing* enclosing) {
        auto* image = wxDynamicCast(object, wxRichTextImage);
        if (!image)
            return;
        const wxRichTextProperties& properties = image->GetProperties();
        // Shown when no image handler is registered for the image's type.
        wxString type = wxS("PNG");
        if (wxImageHandler* handler = wxImage::FindHandler(image->GetImageBlock().GetImageType()))
            type = handler->GetExtension().Upper();
        wxString second;
        // Joins "label: value" pairs with " | ". A part without a value is left out together with
        // its label, so no separator is left hanging.
        auto part = [&](const wxString& label, const wxString& value) {
            if (!value.empty())
                second += (second.empty() ? wxS("") : wxS(" | ")) + label + wxS(": ") + value;
        };
        part(_("Name"), properties.GetPropertyString(wxS("Name")));
        part(_("Type"), type);
        part(_("Id"), properties.GetPropertyString(wxS("Id")));
        part(_("Alt"), properties.GetPropertyString(wxS("Alt")));
        const wxSize size = image->GetOriginalImageSize();
        // A size of -1 by -1 is left out. For 4000 by 3000 the part reads "4000x3000 (12.00 MP)";
        // the product is worked out in double, since an int product could overflow for a very
        // large image.
        if (size.x != -1 || size.y != -1) {
            wxString shown = wxString::Format(wxS("%dx%d"), size.x, size.y);
            if (size.x > 0 && size.y > 0)
                shown += wxString::Format(wxS(" (%.2f MP)"),
                                          static_cast<double>(static_cast<float>(size.x * static_cast<double>(size.y) / 1000000.0)));
            part(_("Original size"), shown);
        }
        // The number is already filled in here, so AddObjectItem finds no mark in the label and
        // sets no m_numberTemplate.
        wxRichTextInspectorPaletteItem* item =
            AddObjectItem(items, scope, wxS("images"), Numbered(_("Image") + wxS(" %NUM%"), items), object, path, enclosing);
        item->m_data1 = properties.GetPropertyString(wxS("Alt"));
        item->m_secondLine = WithDocumentTitle(scope, Escaped(second));
    });
}

void AddOutlineItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                     wxRichTextInspectorPaletteList& items)
{
    const wxString view = wxS("outline");
    // A project without outline styles of its own has the headings of the usual style names.
    wxRichTextOutlineStyleList styles;
    if (scope.project && scope.project->GetProjectData().m_outlineStyles.GetCount() > 0)
        styles = scope.project->GetProjectData().m_outlineStyles;
    else
        styles.AddOutlineStyle(wxRichTextOutlineStyle());
    // The strategy that finds any heading in this text is the one used for all of it.
    for (int strategy = 0; strategy < 2; ++strategy) {
        // The list may already hold other items, so only growth beyond this count shows that the
        // strategy found a heading.
        const size_t before = items.GetCount();
        int index = 0;
        for (wxRichTextObjectList::compatibility_iterator node = container->GetChildren().GetFirst(); node;
             node = node->GetNext(), ++index) {
            auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
            if (!paragraph)
                continue;
            const wxRichTextAttr& attributes = paragraph->GetAttributes();
            int level = -1;
            // The first pass goes by paragraph style name. The second runs only when the first
            // added nothing, and goes by the paragraph's outline level, leaving out paragraphs
            // that belong to a list style.
            if (strategy == 0) {
                level = styles.FindLevelForStyle(attributes.GetParagraphStyleName());
            } else if (attributes.HasOutlineLevel() && !attributes.HasListStyleName() &&
                       attributes.GetListStyleName().empty()) {
                level = attributes.GetOutlineLevel();
            }
            if (level < 0)
                continue;
            const wxString text = WithoutPlaceholders(GetFieldsText(paragraph)).Strip(wxString::both);
            // A heading without visible text adds nothing, and so does not count as a find for its
            // strategy either.
            if (text.empty())
                continue;
            wxString indent;
            // Four spaces for each level below the top: level 0 starts at the margin and level 2
            // gets eight. The indent is markup, so it is joined to the text after escaping;
            // escaped with it, the entities would show as typed.
            for (int i = 0; i < level; ++i)
                indent += wxS("&nbsp;&nbsp;&nbsp;&nbsp;");
            const wxRichTextRange range = paragraph->GetRange();
            wxRichTextInspectorPaletteItem* item = AddItem(items, scope, view, indent + Escaped(text), {index},
                                                           range.GetStart(), range.GetEnd(), nullptr);
            // Headings are found again by their text after the list is made anew.
            item->m_key = text;
            item->m_secondLine = WithDocumentTitle(scope, wxString());
        }
        if (items.GetCount() > before)
            return;
    }
}

void AddFootnoteItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                      wxRichTextInspectorPaletteList& items)
{
    // Notes inside other notes are not looked for: only the text's own.
    int index = 0;
    for (wxRichTextObjectList::compatibility_iterator node = container->GetChildren().GetFirst(); node;
         node = node->GetNext(), ++index) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph)
            continue;
        int childIndex = 0;
        for (wxRichTextObjectList::compatibility_iterator child = paragraph->GetChildren().GetFirst(); child;
             child = child->GetNext(), ++childIndex) {
            wxRichTextObject* object = child->GetData();
            if (!IsSpecialObject(object, wxS("footnote")))
                continue;
            wxString noteText;
            wxRichTextBufferObjectInfo content(object);
            const wxRichTextObjectList& paragraphs = content.GetContent().GetChildren();
            // Only the note's first paragraph is shown. When the note is empty, or its first child
            // is not a paragraph, the text stays empty but the note is still listed.
            if (auto* first = paragraphs.IsEmpty() ? nullptr : wxDynamicCast(paragraphs.GetFirst()->GetData(), wxRichTextParagraph))
                noteText = WithoutPlaceholders(GetFieldsText(first)).Strip(wxString::both);
            wxRichTextInspectorPaletteItem* item = AddObjectItem(items, scope, wxS("footnotes"),
                                                                 _("Footnote") + wxS(" %NUM%"), object,
                                                                 {index, childIndex}, nullptr);
            item->m_secondLine = WithDocumentTitle(scope, Escaped(Shortened(noteText, 100)));
        }
    }
}

void AddLinkItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                  wxRichTextInspectorPaletteList& items)
{
    WalkInlineObjects(container, [&](wxRichTextObject* object, const std::vector<int>& path, const Enclosing* enclosing) {
        const wxString target = object->GetAttributes().GetURL();
        // The URL is read from the single object, so each run or image that carries one gets its
        // own item.
        if (target.empty())
            return;
        wxString shown = target;
        if (target.StartsWith(wxS("doc:"))) {
            const wxString place = target.AfterFirst(wxS(':'));
            long id = -1;
            tsDocument* document = nullptr;
            // For "doc:12,intro" the id is 12, and the item shows the title of document 12
            // followed by "#intro". BeforeFirst returns the whole text when there is no comma, so
            // "doc:12" works as well. An unreadable number, a scope without a project and an id
            // the project does not have all give "Unknown document".
            if (place.BeforeFirst(wxS(',')).ToLong(&id) && scope.project)
                document = scope.project->FindDocumentById(static_cast<int>(id));
            shown = document ? document->GetTitle() : wxString(_("Unknown document"));
            if (place.Contains(wxS(",")))
                shown += wxS("#") + place.AfterFirst(wxS(','));
        }
        auto* run = wxDynamicCast(object, wxRichTextPlainText);
        wxString text = run ? run->GetText() : wxString();
        // A linked object without text of its own, such as an image, shows the text of the object
        // that holds it.
        if (text.empty() && object->GetParent())
            text = WithoutPlaceholders(GetFieldsText(wxDynamicCast(object->GetParent(), wxRichTextCompositeObject)))
                       .Strip(wxString::both);
        wxRichTextInspectorPaletteItem* item = AddObjectItem(items, scope, wxS("links"), shown, object, path, enclosing);
        item->m_secondLine = WithDocumentTitle(scope, Escaped(Shortened(text, 100)));
    });
}

void AddTableItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                   wxRichTextInspectorPaletteList& items)
{
    WalkInlineObjects(container, [&](wxRichTextObject* object, const std::vector<int>& path, const Enclosing* enclosing) {
        auto* table = wxDynamicCast(object, wxRichTextTable);
        if (!table)
            return;
        wxString second;
        const wxString id = table->GetProperties().GetPropertyString(wxS("Id"));
        // The separator goes in with the id, because the row and column counts follow in any case.
        if (!id.empty())
            second = _("Id") + wxS(": ") + id + wxS(" | ");
        second += wxString::Format(_("%d rows x %d cols"), table->GetRowCount(), table->GetColumnCount());
        wxRichTextInspectorPaletteItem* item =
            AddObjectItem(items, scope, wxS("tables"), _("Table") + wxS(" %NUM%"), object, path, enclosing);
        item->m_secondLine = WithDocumentTitle(scope, Escaped(second));
    });
}

void AddBoxItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                 wxRichTextInspectorPaletteList& items)
{
    WalkInlineObjects(container, [&](wxRichTextObject* object, const std::vector<int>& path, const Enclosing* enclosing) {
        // Tables and cells are boxes to the class system, but not to the writer.
        if (!object || object->GetClassInfo() != wxCLASSINFO(wxRichTextBox))
            return;
        wxString second;
        const wxString id = object->GetProperties().GetPropertyString(wxS("Id"));
        // A box without an id gets a second line that holds at most the document's title.
        if (!id.empty())
            second = _("Id") + wxS(": ") + id;
        wxRichTextInspectorPaletteItem* item =
            AddObjectItem(items, scope, wxS("boxes"), _("Box") + wxS(" %NUM%"), object, path, enclosing);
        item->m_secondLine = WithDocumentTitle(scope, Escaped(second));
    });
}

void AddIndexItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                   wxRichTextInspectorPaletteList& items)
{
    WalkInlineObjects(container, [&](wxRichTextObject* object, const std::vector<int>& path, const Enclosing* enclosing) {
        if (!IsSpecialObject(object, wxS("index-entry")))
            return;
        wxRichTextSpecialObject entry;
        entry.ReadFromObject(object);
        const wxString text = entry.GetProperty(wxS("Entry"));
        wxString second = text;
        // An entry "Birds" with the keys "Owls" and "Barn owls" reads "Birds, Owls, Barn owls" on
        // the second line; an empty key is left out along with its comma. The first line shows the
        // entry alone.
        for (const wxChar* key : {wxS("Key1"), wxS("Key2")}) {
            const wxString value = entry.GetProperty(key);
            if (!value.empty())
                second += wxS(", ") + value;
        }
        wxRichTextInspectorPaletteItem* item = AddObjectItem(items, scope, wxS("index"), text, object, path, enclosing);
        item->m_secondLine = WithDocumentTitle(scope, Escaped(second));
    });
}

namespace {

bool IsStartTagOf(const wxRichTextObject* object, const wxString& tag)
{
    const wxRichTextProperties& properties = object->GetProperties();
    // Both properties are needed: the tag alone would also match an object that carries it without
    // being the start, and the same comment or condition could then be listed twice.
    return properties.GetPropertyString(wxS("ActualTag")) == tag &&
           properties.GetPropertyString(wxS("StartTag")) == wxS("yes");
}

} // namespace

void AddCommentItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                     wxRichTextInspectorPaletteList& items)
{
    WalkInlineObjects(container, [&](wxRichTextObject* object, const std::vector<int>& path, const Enclosing* enclosing) {
        if (!IsStartTagOf(object, wxS("comment")))
            return;
        wxRichTextNoteInfo note;
        note.ReadFromProperties(object->GetProperties());
        wxRichTextInspectorPaletteItem* item =
            AddObjectItem(items, scope, wxS("comments"), _("Comment") + wxS(" %NUM%"), object, path, enclosing);
        item->m_secondLine = WithDocumentTitle(scope, Escaped(Shortened(note.text, 100)));
        // The third line grows from the parts at hand: initials or else the author, then the date
        // after a comma, then the tags after a full stop, as in "AB" followed by the date and ".
        // Tags: plot". Each separator is added only when something stands before it.
        wxString third = note.initials.empty() ? note.author : note.initials;
        // Stored as an ISO date and time in universal time ("...Z"); one that cannot be read adds nothing.
        wxString stamp = note.date;
        // ParseISOCombined does not accept a zone mark, so the "Z" has to go before parsing.
        if (stamp.EndsWith(wxS("Z")))
            stamp.RemoveLast();
        wxDateTime date;
        if (!stamp.empty() && date.ParseISOCombined(stamp)) {
            if (!third.empty())
                third += wxS(", ");
            third += FormatCommentDate(date);
        }
        if (!note.tags.empty()) {
            if (!third.empty())
                third += wxS(". ");
            third += _("Tags:") + wxS(" ") + note.tags;
        }
        item->m_thirdLine = Escaped(third);
    });
}

void AddConditionItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                       wxRichTextInspectorPaletteList& items)
{
    WalkInlineObjects(container, [&](wxRichTextObject* object, const std::vector<int>& path, const Enclosing* enclosing) {
        if (!IsStartTagOf(object, wxS("condition")))
            return;
        const wxRichTextProperties& properties = object->GetProperties();
        wxRichTextInspectorPaletteItem* item =
            AddObjectItem(items, scope, wxS("conditions"), _("Condition") + wxS(" %NUM%"), object, path, enclosing);
        item->m_secondLine =
            WithDocumentTitle(scope, Escaped(Shortened(properties.GetPropertyString(wxS("CondNotes")), 100)));
        const wxString tags = properties.GetPropertyString(wxS("CondTags"));
        // The caption goes in only together with tags, so a condition without them gets no third
        // line from here.
        if (!tags.empty())
            item->m_thirdLine = Escaped(_("Tags:") + wxS(" ") + tags);
    });
}

void AddPageItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                  wxRichTextInspectorPaletteList& items)
{
    WalkInlineObjects(container, [&](wxRichTextObject* object, const std::vector<int>& path, const Enclosing* enclosing) {
        const wxRichTextProperties& properties = object->GetProperties();
        if (properties.GetPropertyString(wxS("object-name")) != wxS("page"))
            return;
        // The list number comes first in this view: the third item, for page number 12 at a
        // section start, reads "3: Page 12 (Whole section)".
        wxString label = wxS("%NUM%: ") + wxString(_("Page"));
        const wxString number = properties.GetPropertyString(wxS("Field-Page number"));
        if (!number.empty())
            label += wxS(" ") + number;
        if (properties.HasProperty(wxS("Field-Section start")) && properties.GetPropertyBool(wxS("Field-Section start")))
            label += wxS(" ") + wxString(_("(Whole section)"));
        wxRichTextInspectorPaletteItem* item = AddObjectItem(items, scope, wxS("pages"), label, object, path, enclosing);
        item->m_secondLine = WithDocumentTitle(scope, wxString());
    });
}

void AddListItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                  wxRichTextInspectorPaletteList& items)
{
    // A run of paragraphs of one list style is one list; the walk is of this text only (lists inside
    // notes are the notes').
    wxString runStyle;
    long runStart = -1;
    long runEnd = -1;
    int runIndex = -1;
    wxString runText;
    const auto close = [&] {
        // An empty runStyle means that no run is open, so a further call adds nothing. The style
        // is cleared at the end for the same reason.
        if (runStyle.empty())
            return;
        const wxString label = _("List") + wxS(" %NUM%: ") + runStyle;
        wxRichTextInspectorPaletteItem* item =
            AddItem(items, scope, wxS("lists"), Escaped(Numbered(label, items)), {runIndex}, runStart, runEnd, nullptr);
        item->m_numberTemplate = Escaped(label);
        item->m_secondLine = WithDocumentTitle(scope, Escaped(Shortened(runText, 100)));
        runStyle.clear();
    };
    int index = 0;
    for (wxRichTextObjectList::compatibility_iterator node = container->GetChildren().GetFirst(); node;
         node = node->GetNext(), ++index) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        const wxString style = paragraph ? paragraph->GetAttributes().GetListStyleName() : wxString();
        // A change of style ends the run, and so does a paragraph without a list style or a child
        // that is not a paragraph, as both give an empty style. The styles A, A, none, A thus make
        // two lists of A.
        if (style != runStyle)
            close();
        if (style.empty())
            continue;
        const wxRichTextRange range = paragraph->GetRange();
        // Path, start and text come from the run's first paragraph; later paragraphs only move the
        // end.
        if (runStyle.empty()) {
            runStyle = style;
            runStart = range.GetStart();
            runIndex = index;
            runText = WithoutPlaceholders(GetFieldsText(paragraph)).Strip(wxString::both);
        }
        // No 1 is added, so the exclusive end leaves out the last paragraph's end mark.
        runEnd = range.GetEnd();
    }
    // A list that reaches the end of the text has no following paragraph to close it, so it is
    // closed here.
    close();
}

namespace {

// One item for each place a walker found: the name as the item's text, the text beside it as its
// second line; an item inside a note's content is selected as the note.
void AddPlacedItems(const qbInspectorScope& scope, const wxString& view, const wxArrayString& names,
                    const wxArrayString& texts, const wxRichTextObjectPlaces& places,
                    wxRichTextInspectorPaletteList& items)
{
    // Names, texts and places belong together by index. The loop stops at the shorter of names and
    // addresses, while ranges is read without a check and must have an entry for each address.
    for (size_t i = 0; i < names.GetCount() && i < places.addresses.size(); ++i) {
        const wxArrayInt& address = places.addresses[i].GetAddress();
        const std::vector<int> path(address.begin(), address.end());
        const wxRichTextRange& range = places.ranges[i];
        Enclosing enclosing;
        // An empty enclosing address, like a missing one, means that the place lies in the
        // document's own text; AddItem then gets null and fills only the first path and range.
        const bool inside = i < places.enclosingAddresses.size() && !places.enclosingAddresses[i].GetAddress().IsEmpty();
        if (inside) {
            const wxArrayInt& outer = places.enclosingAddresses[i].GetAddress();
            enclosing.path.assign(outer.begin(), outer.end());
            enclosing.start = places.enclosingRanges[i].GetStart();
            // The collected ranges include their last position, so 1 is added here and for the
            // item's own range below.
            enclosing.end = places.enclosingRanges[i].GetEnd() + 1;
        }
        wxRichTextInspectorPaletteItem* item = AddItem(items, scope, view, Escaped(names[i]), path, range.GetStart(),
                                                       range.GetEnd() + 1, inside ? &enclosing : nullptr);
        // There may be fewer texts than names; an item without one gets an empty snippet.
        const wxString text = i < texts.GetCount() ? WithoutPlaceholders(texts[i]).Strip(wxString::both) : wxString();
        item->m_secondLine = WithDocumentTitle(scope, Escaped(Shortened(text, 100)));
    }
}

} // namespace

void AddBookmarkItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                      wxRichTextInspectorPaletteList& items)
{
    wxArrayString names;
    wxArrayString texts;
    wxRichTextObjectPlaces places;
    // The collector has to fill names, texts and places in step, since AddPlacedItems pairs them
    // by index alone.
    CollectBufferObjectsWithAddresses(container, names, texts, true, places);
    AddPlacedItems(scope, wxS("bookmarks"), names, texts, places, items);
}

void AddFieldItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                   wxRichTextInspectorPaletteList& items)
{
    wxArrayString names;
    wxArrayString texts;
    wxRichTextObjectPlaces places;
    // Works as for bookmarks, with the field names as item texts; only the collector and the view
    // name differ.
    CollectFieldsWithAddresses(container, names, texts, true, places);
    AddPlacedItems(scope, wxS("fields"), names, texts, places, items);
}

void AddElementItems(const qbInspectorScope& scope, wxRichTextParagraphLayoutBox* container,
                     wxRichTextInspectorPaletteList& items)
{
    wxArrayString tags;
    wxArrayString summaries;
    wxRichTextObjectPlaces places;
    // Here the tags take the part of the names and become the item texts, and the summaries go on
    // the second line, cut to 100 characters like the other texts.
    CollectElementsWithAddresses(container, tags, summaries, places);
    AddPlacedItems(scope, wxS("elements"), tags, summaries, places, items);
}
