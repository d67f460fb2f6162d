/*
 * Turns the headings of a section's rich text into navigation map entries, and turns such a map
 * into the linked paragraphs of a contents page. CollectSectionEntries finds or gives each heading
 * an anchor and appends entries whose source is a link target string; WriteEntries reads those
 * strings back from the map, so both depend on one target format. The scan structure brings in the
 * build's bookmark counter and takes it out again advanced. The container is edited in place, so
 * its ranges are refreshed before lengths are read and again once bookmarks may have been
 * inserted.
 */
#include "build/wxRichTextTableOfContentsProcessor.h"

#include "project/ebNavMap.h"
#include "project/wxRichTextLinkStyles.h"
#include "project/wxTOCInfo.h"
#include "richtextutils/ContainerText.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/StyledParagraphs.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/intl.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextTableOfContentsProcessor, wxObject);

namespace {

bool IsBookmarkCharacter(wxUniChar c)
{
    return wxIsalnum(c) || c == '-' || c == '_';
}

} // namespace

// The empty name forces a first pass, so the counter moves by at least one. With prefix "ch1_",
// counter 4 and "auto_bookmark_ch1_4" in use, the answer is "auto_bookmark_ch1_5" and the counter
// is left at 6.
wxString wxRichTextTableOfContentsProcessor::MakeUniqueBookmarkName(const wxString& prefix, int& counter,
                                                                    const wxArrayString& namesInUse)
{
    wxString name;
    while (name.empty() || namesInUse.Index(name) != wxNOT_FOUND) {
        name = wxString::Format("auto_bookmark_%s%d", prefix, counter);
        ++counter;
    }
    return name;
}

bool wxRichTextTableOfContentsProcessor::ParseDocumentLinkTarget(const wxString& target, long& documentId,
                                                                 wxString& bookmark)
{
    // The leading :: picks the free function; without it the name would resolve to this member,
    // which would call itself without end.
    return ::ParseDocumentLinkTarget(target, documentId, bookmark);
}

wxString wxRichTextTableOfContentsProcessor::MakeDocumentLinkTarget(long documentId, const wxString& bookmark)
{
    wxString target = wxString::Format("%ld", documentId);
    // The comma is written only with a bookmark behind it: 12 and "top" give "12,top", while 12
    // alone gives "12".
    if (!bookmark.empty())
        target << "," << bookmark;
    return target;
}

wxString wxRichTextTableOfContentsProcessor::MakeSafeBookmarkName(const wxString& name)
{
    // Replacement is one for one, so the length stays the same: "My title!" becomes "My_title_".
    // Two different names can end up equal, so the result is not unique by itself.
    wxString safe(name);
    for (auto it = safe.begin(); it != safe.end(); ++it)
        if (!IsBookmarkCharacter(*it))
            *it = '_';
    return safe;
}

bool wxRichTextTableOfContentsProcessor::ValidateBookmarkName(const wxString& name, wxString& message)
{
    // An empty name passes, and the message is written only on failure.
    for (wxUniChar c : name) {
        if (!IsBookmarkCharacter(c)) {
            message = wxString::Format(_("Sorry, '%s' is not allowed."), wxString(c));
            return false;
        }
    }
    return true;
}

// A null object answers false, because the cast gives null for it.
bool wxRichTextTableOfContentsProcessor::HasVisibleText(const wxRichTextObject* object)
{
    const auto* text = wxDynamicCast(object, wxRichTextPlainText);
    if (!text)
        return false;
    // Spaces, tabs and the line break character 29 all fall at or below 32 and do not count; a
    // non-breaking space, 160, does.
    for (wxUniChar c : text->GetText())
        if (c > 32)
            return true;
    return false;
}

namespace {

const wxChar kLineBreak = 29;

// Lists the paragraphs in document order, each one ahead of the paragraphs nested in it. The
// pointers are borrowed from the tree and hold only while those paragraphs stay in it.
void CollectParagraphs(wxRichTextCompositeObject* composite, std::vector<wxRichTextParagraph*>& paragraphs)
{
    for (wxRichTextObject* child : composite->GetChildren()) {
        // A paragraph is a composite object too, so this test has to come first; in the other
        // branch it would be descended into but not listed.
        if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph)) {
            paragraphs.push_back(paragraph);
            // Tables and text boxes inside the paragraph hold paragraphs of their own.
            for (wxRichTextObject* inner : paragraph->GetChildren()) {
                if (auto* nested = wxDynamicCast(inner, wxRichTextCompositeObject))
                    CollectParagraphs(nested, paragraphs);
            }
        } else if (auto* nested = wxDynamicCast(child, wxRichTextCompositeObject)) {
            CollectParagraphs(nested, paragraphs);
        }
    }
}

// Tables and boxes hold their own paragraphs; of the special objects only bookmarks and picture properties
// stand for the place they are in.
bool CanCarryBookmark(wxRichTextObject* child)
{
    // A field derives from the paragraph layout box, hence the exception: without it fields would
    // be turned down together with the boxes.
    if (wxDynamicCast(child, wxRichTextTable) || wxDynamicCast(child, wxRichTextBox) ||
        (wxDynamicCast(child, wxRichTextParagraphLayoutBox) && !wxDynamicCast(child, wxRichTextField)))
        return false;
    return !IsSpecialObject(child) || IsSpecialObject(child, "bookmark") ||
           IsSpecialObject(child, "image-properties");
}

// The bookmark a child already carries; empty when none.
wxString ChildBookmark(wxRichTextObject* child)
{
    if (!IsBookmarkLink(child))
        return wxString();
    return MakeLinkSpecFromObject(child).GetBookmark();
}

// The first existing bookmark of a child not used yet by the section's entries.
wxString ExistingBookmark(wxRichTextParagraph* paragraph, const wxArrayString& used)
{
    for (wxRichTextObject* child : paragraph->GetChildren()) {
        // Runs of no length are passed over, which matches the placing of new bookmarks: there too
        // only a run with length counts.
        if (!CanCarryBookmark(child) || child->GetRange().GetLength() < 1)
            continue;
        const wxString bookmark = ChildBookmark(child);
        if (!bookmark.empty() && used.Index(bookmark) == wxNOT_FOUND)
            return bookmark;
    }
    return wxString();
}

void SetChildBookmark(wxRichTextObject* child, const wxString& name)
{
    // Starts from the link the run already has, so that setting the bookmark does not discard the
    // rest of it.
    wxRichTextLinkSpec spec = MakeLinkSpecFromObject(child);
    spec.SetBookmark(name);
    SetObjectURL(child, spec.Format());
}

// When the section's first entry points at a bookmark further down than the first paragraph with content
// (a title above the first heading, say), the entry points at that paragraph instead, so that a reader
// following the link sees the section from its top.
void OptimiseFirstLink(ebNavMapItem& entry, const std::vector<wxRichTextParagraph*>& paragraphs,
                       const wxString& prefix, wxTOCSectionScan& scan)
{
    long documentId = 0;
    wxString bookmark;
    // An entry without a bookmark already leads to the document as a whole, so there is nothing to
    // improve.
    if (!ParseDocumentLinkTarget(entry.m_source, documentId, bookmark) || bookmark.empty())
        return;
    wxRichTextParagraph* firstContent = nullptr;
    int nonEmpty = 0;
    for (wxRichTextParagraph* paragraph : paragraphs) {
        // A paragraph's range includes its end marker, so an empty paragraph has length 1 and
        // content starts at 2. An empty paragraph that has an anchor is accepted as well.
        if (!firstContent &&
            (paragraph->GetRange().GetLength() >= 2 || !GetParagraphAnchor(paragraph).empty()))
            firstContent = paragraph;
        if (ParagraphHasBookmark(paragraph, bookmark)) {
            // Nothing to move when the target is itself the first content or has only empty
            // paragraphs above it. With a title paragraph above a bookmarked heading, nonEmpty is
            // 1 and firstContent is the title, so the entry goes on to be moved there.
            if (paragraph == firstContent || nonEmpty == 0 || !firstContent)
                return;
            // An anchor already on the paragraph is reused, which leaves the text unchanged; only
            // without one is a new bookmark inserted.
            const wxString anchor = GetParagraphAnchor(firstContent);
            if (!anchor.empty()) {
                entry.m_source =
                    wxRichTextTableOfContentsProcessor::MakeDocumentLinkTarget(documentId, anchor);
                return;
            }
            const wxString name = wxRichTextTableOfContentsProcessor::MakeUniqueBookmarkName(
                prefix, scan.bookmarkCounter, scan.namesInUse);
            wxRichTextObject* first = firstContent->GetChildren().IsEmpty()
                                          ? nullptr
                                          : firstContent->GetChildren().GetFirst()->GetData();
            // When the insertion fails the entry keeps its old target, though the counter has
            // already moved past the name.
            if (!InsertBookmarkObject(wxRichTextSpecialObjectTemplates::GetCurrent(), firstContent, name,
                                      first))
                return;
            entry.m_source = wxRichTextTableOfContentsProcessor::MakeDocumentLinkTarget(documentId, name);
            scan.changes = 1;
            return;
        }
        if (!IsEmptyParagraph(paragraph))
            ++nonEmpty;
    }
}

wxString EntryText(wxRichTextParagraph* paragraph)
{
    wxString text = GetFieldsText(paragraph);
    // A heading broken over two lines becomes one line: "Part one", a break and "The sea" give
    // "Part one The sea".
    text.Replace(wxString(kLineBreak), " ");
    text.Trim(true).Trim(false);
    return text;
}

} // namespace

// Works in two stages. The loop makes entries from headings whose style matches a level, and on
// the way remembers the first paragraphs with content. If no heading gave an entry and the
// settings ask for one, the second stage adds a single entry with the section's title, anchored in
// those remembered paragraphs.
int wxRichTextTableOfContentsProcessor::CollectSectionEntries(const wxTOCInfo& info,
                                                              wxRichTextParagraphLayoutBox& container,
                                                              ebNavMap& map, wxTOCSectionScan& scan)
{
    // The map may already hold entries from elsewhere. This index marks where the present section
    // begins, so that joining titles and moving the first link leave the earlier entries alone.
    const size_t firstEntry = map.GetCount();
    scan.changes = 0;
    const wxString prefix = scan.bookmarkPrefix.empty() ? wxString() : scan.bookmarkPrefix + "_";
    int sectionLevel = scan.depth;
    // A section at depth 5 with 3 levels is entered at level 3; left at 5, WriteEntries would drop
    // it as beyond the last level.
    if (info.m_useSectionDepth && sectionLevel > info.m_maxLevels)
        sectionLevel = info.m_maxLevels;
    wxArrayString used;
    int added = 0;
    // The length tests below read the stored ranges, which must be current first.
    container.UpdateRanges();

    std::vector<wxRichTextParagraph*> paragraphs;
    CollectParagraphs(&container, paragraphs);
    wxRichTextParagraph* firstNonEmpty = nullptr;
    wxRichTextParagraph* firstText = nullptr;
    for (wxRichTextParagraph* paragraph : paragraphs) {
        if (!firstNonEmpty && paragraph->GetRange().GetLength() >= 2)
            firstNonEmpty = paragraph;
        // The first paragraph with text can differ from the first one with content, for example
        // when a section opens with a picture.
        if (!firstText) {
            for (wxRichTextObject* child : paragraph->GetChildren()) {
                if (wxDynamicCast(child, wxRichTextPlainText) && child->GetRange().GetLength() >= 1) {
                    firstText = paragraph;
                    break;
                }
            }
        }
        // Headings are ignored in this mode, but the loop still has to run to find the two
        // paragraphs that the section's own entry is anchored in.
        if (info.m_useSectionDepth)
            continue;
        const wxRichTextAttr& attributes = paragraph->GetAttributes();
        const wxString style = attributes.GetParagraphStyleName();
        if (style.empty() || paragraph->GetRange().GetLength() < 2)
            continue;
        bool secondary = false;
        const int levelIndex = info.FindLevelForStyle(style, secondary);
        if (levelIndex < 0)
            continue;
        // Counted before the level limit is applied, so a heading of level 4 counts as matched
        // even when only 3 levels are listed.
        ++scan.matchedHeadings;
        const int level = levelIndex + 1;
        if (level > info.m_maxLevels)
            continue;

        wxString anchor;
        bool changed = secondary;
        if (!secondary) {
            // Formed before it is known to be needed, so the counter moves for a heading that has
            // its own bookmark too. Starting from 0 with no clashes, the third such heading gets
            // number 2 even if the first two needed no new name.
            const wxString generated = MakeUniqueBookmarkName(prefix, scan.bookmarkCounter, scan.namesInUse);
            // The order of preference is a bookmark on a run, then the paragraph's "Id" property,
            // then the generated name. The list passed is empty, so a bookmark that another entry
            // uses is accepted here.
            anchor = ExistingBookmark(paragraph, wxArrayString());
            if (anchor.empty() && paragraph->GetProperties().HasProperty("Id")) {
                anchor = paragraph->GetProperties().GetPropertyString("Id");
                changed = !anchor.empty();
            }
            if (anchor.empty()) {
                anchor = generated;
                changed = true;
                bool placed = false;
                // Empty runs ahead of the first run with length receive the name too, but do not
                // end the search. If no run with length can take it, the paragraph's "Id" property
                // holds the anchor, where the lookup above finds it in a later build.
                for (wxRichTextObject* child : paragraph->GetChildren()) {
                    if (!CanCarryBookmark(child))
                        continue;
                    SetChildBookmark(child, anchor);
                    if (child->GetRange().GetLength() >= 1) {
                        placed = true;
                        break;
                    }
                }
                if (!placed)
                    paragraph->GetProperties().SetProperty("Id", anchor);
            }
        }

        wxString text = EntryText(paragraph);
        // Compared before the bullet is put in front, so the removal list holds bare heading
        // texts. A heading left out here has already been given its anchor.
        if (!text.empty() && info.m_headingsToRemove.Index(text) == wxNOT_FOUND) {
            // Bullet text "1.2" and heading "Winds" give "1.2 Winds"; a bullet that already ends
            // in a space gets no second one.
            if (attributes.HasBulletText() && !attributes.GetBulletText().empty()) {
                wxString bullet = attributes.GetBulletText();
                if (!bullet.EndsWith(" "))
                    bullet += " ";
                text = bullet + text;
            }
            if (!secondary) {
                ebNavMapItem item(level, text, MakeDocumentLinkTarget(scan.documentId, anchor));
                item.m_showInToc = scan.showInToc;
                item.m_showInNavMap = scan.showInNavMap;
                map.AddItem(item);
                used.Add(anchor);
                ++added;
            } else {
                // A secondary heading extends the latest entry of its level within this section.
                // With ": " as separator, "Chapter 1" followed by "The Sea" becomes "Chapter 1:
                // The Sea". If the section has no such entry, the text is dropped.
                for (size_t i = map.GetCount(); i > firstEntry; --i) {
                    ebNavMapItem& previous = map.GetItem(i - 1);
                    if (previous.m_level == level) {
                        previous.m_title += info.GetLevel(levelIndex).m_headingSeparator + text;
                        break;
                    }
                }
            }
        }
        if (changed)
            ++scan.changes;
    }

    // With section depth in use no heading is entered, so added is 0 and control passes on to the
    // section's own entry.
    if (added > 0 || !(info.m_alwaysAddEntryForSection || info.m_useSectionDepth)) {
        if (info.m_optimiseLinks && added > 0 && map.GetCount() > firstEntry) {
            OptimiseFirstLink(map.GetItem(firstEntry), paragraphs, prefix, scan);
            container.UpdateRanges();
        }
        return added;
    }

    const wxString generated = MakeUniqueBookmarkName(prefix, scan.bookmarkCounter, scan.namesInUse);
    wxString anchor;
    // The first content comes before the first text, so a picture above the text is tried first;
    // when both are the same paragraph it is listed once.
    std::vector<wxRichTextParagraph*> candidates;
    if (firstNonEmpty && firstNonEmpty != firstText)
        candidates.push_back(firstNonEmpty);
    if (firstText)
        candidates.push_back(firstText);
    for (wxRichTextParagraph* candidate : candidates) {
        anchor = ExistingBookmark(candidate, used);
        if (!anchor.empty())
            break;
        for (wxRichTextObject* child : candidate->GetChildren()) {
            // Only a visible run that carries no bookmark link yet takes the new name. If neither
            // candidate offers one, the anchor stays empty and the entry leads to the document
            // alone.
            if (!IsBookmarkLink(child) && HasVisibleText(child)) {
                SetChildBookmark(child, generated);
                ++scan.changes;
                anchor = generated;
                break;
            }
        }
        if (!anchor.empty())
            break;
    }
    if (info.m_headingsToRemove.Index(scan.title) == wxNOT_FOUND) {
        ebNavMapItem item(sectionLevel, scan.title, MakeDocumentLinkTarget(scan.documentId, anchor));
        item.m_showInToc = scan.showInToc;
        item.m_showInNavMap = scan.showInNavMap;
        map.AddItem(item);
    }
    // The count is tested because a title listed for removal adds no entry, and there would be no
    // item at firstEntry.
    if (info.m_optimiseLinks && map.GetCount() > firstEntry) {
        OptimiseFirstLink(map.GetItem(firstEntry), paragraphs, prefix, scan);
        container.UpdateRanges();
    }
    return 1;
}

wxString wxRichTextTableOfContentsProcessor::GetContentsLinkStyle(const wxRichTextLinkStyles& linkStyles)
{
    return linkStyles.GetCategoryLinkStyle("Table of contents");
}

int wxRichTextTableOfContentsProcessor::WriteEntries(const wxRichTextLinkStyles& linkStyles,
                                                     const wxTOCInfo& info, const ebNavMap& map,
                                                     wxRichTextParagraphLayoutBox& container,
                                                     long contentsPageId)
{
    wxString characterStyle = info.m_linkStyle;
    const wxRichTextStyleSheet* sheet = container.GetStyleSheet();
    // A style name is used only when the sheet defines it; otherwise the entries are written
    // without a character style.
    if (characterStyle.empty() || characterStyle == "(none)" || !sheet ||
        !sheet->FindCharacterStyle(characterStyle))
        characterStyle.clear();
    const wxString contentsLinkStyle = GetContentsLinkStyle(linkStyles);

    int written = 0;
    int previousLevel = -1;
    wxRichTextParagraph* current = nullptr;
    for (size_t i = 0; i < map.GetCount(); ++i) {
        const ebNavMapItem& item = map.GetItem(i);
        if (!item.m_showInToc)
            continue;
        long documentId = 0;
        wxString bookmark;
        // A target with "#" is not a document target, so it is not parsed and its id stays 0 for
        // the comparison with the contents page.
        if (!item.m_source.empty() && !item.m_source.Contains("#") &&
            !ParseDocumentLinkTarget(item.m_source, documentId, bookmark))
            documentId = 0;
        if (documentId == contentsPageId)
            continue;
        const int levelIndex = item.m_level - 1;
        // Levels count from 1 and the list from 0. The limit can exceed the number of levels
        // described, so both bounds are needed before GetLevel.
        if (item.m_level == 0 || levelIndex < 0 || levelIndex >= info.m_maxLevels ||
            levelIndex >= static_cast<int>(info.GetLevelCount()))
            continue;
        const wxTOCLevelInfo& level = info.GetLevel(static_cast<size_t>(levelIndex));

        wxRichTextAttr textAttributes;
        if (!item.m_source.empty()) {
            if (!characterStyle.empty())
                textAttributes.SetCharacterStyleName(characterStyle);
            wxRichTextLinkSpec link;
            // An entry for "12,top" links to "doc:12,top"; a target with "#" is used as it stands.
            link.SetTarget(item.m_source.Contains("#") ? item.m_source : "doc:" + item.m_source);
            link.SetCharacterStyle(characterStyle);
            link.SetLinkStyle(contentsLinkStyle);
            textAttributes.SetURL(link.Format());
        }
        // Grouped entries "Sea" and "Sky" with separator ", " share a paragraph reading "Sea,
        // Sky", each with its own link and the separator with none. Entries skipped above do not
        // break a group, because previousLevel changes only when an entry is written.
        if (level.m_groupHeadings && previousLevel == item.m_level && current) {
            AppendTextRun(current, level.m_groupHeadingSeparator, wxRichTextAttr());
            AppendTextRun(current, item.m_title, textAttributes);
        } else {
            current = AppendStyledParagraph(container, level.m_styleName, item.m_title, textAttributes);
        }
        previousLevel = item.m_level;
        ++written;
    }
    // The appended paragraphs need positions of their own, and the whole container is marked for a
    // new layout, which is not done here.
    container.UpdateRanges();
    container.Invalidate(wxRICHTEXT_ALL);
    return written;
}
