#include "documents/ProjectSearch.h"

#include "documents/PresetApplication.h"
#include "documents/RichTextReplacement.h"
#include "documents/qbReplaceParagraphsCommand.h"
#include "documents/qbRichTextScrap.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/RichTextParallelDecoding.h"
#include "richtextutils/wxRichTextAdvancedFindPreset.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/richtext/richtextctrl.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <unordered_set>
#include <utility>

namespace {

// Enough of the paragraph either side of a match to recognise it in a list.
const size_t kSnippetContext = 30;

wxString Snippet(const wxString& paragraphText, long offset, long length)
{
    const size_t from = offset > static_cast<long>(kSnippetContext) ? static_cast<size_t>(offset) - kSnippetContext : 0;
    // A match past the text (a paragraph whose text is shorter than its range) gives no context.
    const size_t to = std::max(from, std::min(paragraphText.length(), static_cast<size_t>(offset + length) + kSnippetContext));
    // Made in one pass into room for all of it: objects left out, line breaks as spaces.
    wxString snippet;
    snippet.reserve(to - from + 6);
    if (from > 0)
        snippet += wxS("...");
    const wxChar* characters = paragraphText.wx_str();
    for (size_t i = from; i < to; ++i) {
        const wxChar character = characters[i];
        if (character == static_cast<wxChar>(0xFFFC))
            continue;
        snippet += character == wxS('\n') ? wxS(' ') : character;
    }
    if (to < paragraphText.length())
        snippet += wxS("...");
    return snippet;
}

// The matches in the box's own paragraphs.
void CollectOwnMatches(wxRichTextParagraphLayoutBox* box, int boxIndex, int object,
                       wxRichTextAdvancedFindPreset& preset, std::vector<qbFindMatch>& matches,
                       const wxRichTextRange* within, const qbFindExceptionTest& skip)
{
    for (size_t p = 0; p < box->GetChildCount(); ++p) {
        auto* paragraph = wxDynamicCast(box->GetChild(p), wxRichTextParagraph);
        if (!paragraph)
            continue;
        const wxRichTextRange range = paragraph->GetRange();
        if (within && (range.GetEnd() < within->GetStart() || range.GetStart() >= within->GetEnd()))
            continue;
        const long paragraphLength = range.GetLength();
        qbParagraphMatchText prepared(paragraph);
        const wxString& text = prepared.text;
        long offset = 0;
        while (offset < paragraphLength) {
            long length = 0;
            preset.GetCaptures().clear();
            const long found = MatchInParagraph(paragraph, offset, preset, length, prepared);
            if (found == -1 || found < offset)
                break;
            // A match never takes the paragraph's own end.
            long shown = std::min(length, paragraphLength - 1 - found);
            const long start = range.GetStart() + found;
            const bool inside = !within || (start >= within->GetStart() && start + shown <= within->GetEnd());
            wxString matched = text.Mid(static_cast<size_t>(found), static_cast<size_t>(std::max(0L, shown)));
            if (inside && !(skip && skip(text, matched))) {
                qbFindMatch match;
                match.object = object;
                match.box = boxIndex;
                match.start = start;
                match.length = std::max(0L, shown);
                match.text.swap(matched);
                match.snippet = Snippet(text, found, shown);
                // The preset's list is filled afresh by the next search: the match takes it whole.
                match.captures.swap(preset.GetCaptures());
                matches.push_back(std::move(match));
            }
            offset = found + std::max(1L, length);
        }
    }
}

} // namespace

wxRichTextParagraphLayoutBox* TextBoxAt(wxRichTextParagraphLayoutBox* container, int box)
{
    if (!container || box < 0)
        return nullptr;
    std::vector<wxRichTextParagraphLayoutBox*> boxes;
    CollectTextBoxes(container, boxes);
    return box < static_cast<int>(boxes.size()) ? boxes[static_cast<size_t>(box)] : nullptr;
}

void CollectMatches(wxRichTextParagraphLayoutBox* container, wxRichTextAdvancedFindPreset& preset,
                    std::vector<qbFindMatch>& matches, const wxRichTextRange* within,
                    const qbFindExceptionTest& skip, bool withNotes)
{
    if (!container)
        return;
    container->UpdateRanges();
    std::vector<wxRichTextParagraphLayoutBox*> boxes;
    CollectTextBoxes(container, boxes);
    int object = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
        if (within && b > 0)
            break;
        CollectOwnMatches(boxes[b], static_cast<int>(b), -1, preset, matches, within, skip);
        if (within)
            break;
        if (!withNotes)
            continue;
        // The notes of this box, each its own text.
        for (size_t p = 0; p < boxes[b]->GetChildCount(); ++p) {
            auto* paragraph = wxDynamicCast(boxes[b]->GetChild(p), wxRichTextParagraph);
            if (!paragraph)
                continue;
            for (size_t i = 0; i < paragraph->GetChildCount(); ++i) {
                wxRichTextObject* child = paragraph->GetChild(i);
                if (!SpecialObjectHasContent(child))
                    continue;
                const int index = object++;
                VisitSpecialObjectContent(child, [&](wxRichTextParagraphLayoutBox& content) {
                    content.UpdateRanges();
                    CollectOwnMatches(&content, 0, index, preset, matches, nullptr, skip);
                    return false;
                });
            }
        }
    }
}

std::vector<qbRichTextScrap*> RichTextDocumentsUnder(const std::vector<tsDocument*>& roots)
{
    std::vector<qbRichTextScrap*> documents;
    std::unordered_set<tsDocument*> seen;
    std::function<void(tsDocument*)> visit = [&](tsDocument* document) {
        if (!document || !seen.insert(document).second)
            return;
        if (auto* scrap = wxDynamicCast(document, qbRichTextScrap))
            documents.push_back(scrap);
        for (tsDocument* child : document->GetChildren())
            visit(child);
    };
    for (tsDocument* root : roots)
        visit(root);
    return documents;
}

namespace {

bool SameBytes(const wxRichTextBinaryStorage& a, const wxRichTextBinaryStorage& b)
{
    return a.GetLength() == b.GetLength() &&
           (a.GetLength() == 0 || memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetLength())) == 0);
}

// A section read ahead of its turn: whether it was loaded before the search, whether reading it
// failed (its one error told already), and its block queued for decoding.
struct SectionAhead
{
    bool wasLoaded = false;
    bool loadFailed = false;
    bool decoding = false;
    size_t job = 0;
};

} // namespace

bool FindAllInDocuments(const std::vector<qbRichTextScrap*>& documents, wxRichTextAdvancedFindPreset& preset,
                        std::vector<qbFindMatch>& matches, const qbFindProgress& progress,
                        const qbFindExceptionTest& skip)
{
    // The sections' stored text is decoded a few sections ahead on other threads while this one
    // searches the earlier ones; reading the project's storage stays here.
    // Without a helper the sections are decoded in place as they come, nothing read ahead.
    RichTextParallelDecoder decoder;
    const unsigned helpers = decoder.GetHelperCount();
    const size_t readAhead = helpers > 0 ? 2 * (helpers + 1) : 0;
    std::vector<SectionAhead> ahead(documents.size());
    size_t queued = 0;
    auto readUpTo = [&](size_t end) {
        for (; queued < std::min(end, documents.size()); ++queued) {
            qbRichTextScrap* document = documents[queued];
            SectionAhead& section = ahead[queued];
            // A project opens with its sections' text still in storage: a section nobody has opened
            // is read for the search and let go of afterwards.
            section.wasLoaded = document->IsLoaded();
            if (!section.wasLoaded && (!document->LoadContent() || !document->IsLoaded())) {
                section.loadFailed = true;
                continue;
            }
            if (helpers > 0 && document->GetTextUnitCount() == 1 && document->TextUnitReadsStoredBlock()) {
                section.job = decoder.Add(document->GetContent(), true);
                section.decoding = true;
            }
        }
    };
    auto letGo = [&](size_t d) {
        qbRichTextScrap* document = documents[d];
        if (!ahead[d].wasLoaded && !ahead[d].loadFailed && document->IsLoaded() && !document->IsModified() &&
            !document->HasView())
            document->UnloadContent();
    };

    for (size_t d = 0; d < documents.size(); ++d) {
        if (progress && !progress(d, documents.size())) {
            // Sections read ahead and not searched go back as they were.
            for (size_t later = d; later < queued; ++later)
                letGo(later);
            return false;
        }
        readUpTo(d + 1 + readAhead);
        qbRichTextScrap* document = documents[d];
        SectionAhead& section = ahead[d];
        if (section.loadFailed)
            continue;
        // Let go of meanwhile (the progress lets the window work, a section may be listed twice):
        // read again, and let go of again after.
        if (!document->IsLoaded()) {
            section.wasLoaded = false;
            if (!document->LoadContent() || !document->IsLoaded())
                continue;
        }
        const int units = document->GetTextUnitCount();
        for (int unit = 0; unit < units; ++unit) {
            RichTextDecodedBlock decoded;
            if (section.decoding && unit == 0) {
                // Only while the section still reads the very bytes decoded (not edited, not opened
                // in an editor since they were queued).
                const bool current = document->TextUnitReadsStoredBlock() &&
                                     SameBytes(decoder.GetBlock(section.job), document->GetContent());
                decoded = decoder.Take(section.job);
                if (decoded.buffer && current)
                    document->FinishDecodedBuffer(*decoded.buffer, nullptr);
                else
                    decoded = RichTextDecodedBlock();
            }
            wxRichTextBuffer buffer;
            wxRichTextParagraphLayoutBox* text =
                decoded.buffer ? decoded.buffer.get() : document->GetTextUnit(buffer, unit, -1, false);
            // The notes' content read with the section is found there by its stored text.
            std::unique_ptr<wxRichTextContentReadScope> contentsRead;
            if (decoded.contents)
                contentsRead = std::make_unique<wxRichTextContentReadScope>(*decoded.contents);
            const size_t first = matches.size();
            CollectMatches(text, preset, matches, nullptr, skip);
            for (size_t m = first; m < matches.size(); ++m) {
                matches[m].documentId = document->GetId();
                matches[m].documentTitle = document->GetTitle();
                matches[m].unit = unit;
            }
            contentsRead.reset();
            // A section of the older form had objects converted from the program's templates
            // here, which its text may share data with: it is let go of on this thread.
            if (decoded.buffer && document->GetContentVersion() >= 2)
                decoder.Release(section.job, std::move(decoded));
        }
        letGo(d);
    }
    if (progress)
        progress(documents.size(), documents.size());
    return true;
}

bool FindNextInContainer(wxRichTextParagraphLayoutBox* container, wxRichTextAdvancedFindPreset& preset,
                         int fromBox, long fromPosition, qbFindMatch& match, bool wrap,
                         const qbFindExceptionTest& skip)
{
    std::vector<qbFindMatch> matches;
    // Only what an editor can select: notes are edited in their own dialog.
    CollectMatches(container, preset, matches, nullptr, skip, false);
    std::stable_sort(matches.begin(), matches.end(), [](const qbFindMatch& a, const qbFindMatch& b) {
        return a.box != b.box ? a.box < b.box : a.start < b.start;
    });
    for (const qbFindMatch& each : matches) {
        if (each.box > fromBox || (each.box == fromBox && each.start >= fromPosition)) {
            match = each;
            return true;
        }
    }
    if (wrap && !matches.empty()) {
        match = matches.front();
        return true;
    }
    return false;
}

namespace {

// The index of the text's top-level paragraph that holds the object, and the way down from that
// paragraph to the object: its place among its parent's children at each level.
int TopLevelParagraphOf(wxRichTextBuffer& buffer, wxRichTextObject* object, std::vector<size_t>& path)
{
    path.clear();
    while (object && object->GetParent() && object->GetParent() != &buffer) {
        auto* parent = wxDynamicCast(object->GetParent(), wxRichTextCompositeObject);
        if (!parent)
            return wxNOT_FOUND;
        const int index = parent->GetChildren().IndexOf(object);
        if (index == wxNOT_FOUND)
            return wxNOT_FOUND;
        path.push_back(static_cast<size_t>(index));
        object = parent;
    }
    std::reverse(path.begin(), path.end());
    return object ? buffer.GetChildren().IndexOf(object) : wxNOT_FOUND;
}

wxRichTextObject* FollowPath(wxRichTextObject* object, const std::vector<size_t>& path)
{
    for (size_t index : path) {
        auto* composite = wxDynamicCast(object, wxRichTextCompositeObject);
        object = composite && index < composite->GetChildCount() ? composite->GetChild(index) : nullptr;
    }
    return object;
}

// A note's new text stored in the note itself, outside any undo: the note is part of a paragraph
// the undo step keeps whole.
void StoreNoteContent(wxRichTextObject* note, wxRichTextParagraphLayoutBox& content)
{
    wxRichTextSpecialObject special;
    if (!note || !special.ReadFromObject(note))
        return;
    wxRichTextBufferObjectInfo info(special);
    info.GetContent().Copy(content);
    StoreSpecialObjectContent(info, special);
    special.StoreInObject(note, true);
}

// What one top-level paragraph needs done: its matches (in its own text, its boxes and cells) and
// the new text of its notes, each note found by its way down from the paragraph.
struct ParagraphReplacements
{
    std::vector<const qbFindMatch*> matches;
    std::vector<std::pair<std::vector<size_t>, wxRichTextBuffer*>> notes;
};

// Every replacement made on copies of the paragraphs they touch, the copies then exchanged for the
// paragraphs in one undo step: the editor's own actions would update and lay out the whole text
// once per match. Answers the number of matches replaced.
int ReplaceByParagraphs(wxRichTextCtrl* ctrl, wxRichTextAdvancedFindPreset& preset,
                        const std::vector<qbFindMatch>& matches,
                        const std::vector<std::pair<wxRichTextObject*, wxRichTextBuffer*>>& notes)
{
    wxRichTextBuffer& buffer = ctrl->GetBuffer();
    buffer.UpdateRanges();
    std::vector<wxRichTextParagraphLayoutBox*> boxes;
    CollectTextBoxes(&buffer, boxes);
    std::map<size_t, ParagraphReplacements> byParagraph;
    std::map<int, std::pair<int, std::vector<size_t>>> boxPlaces;
    for (const qbFindMatch& match : matches) {
        if (match.box < 0 || match.box >= static_cast<int>(boxes.size()))
            continue;
        int paragraph = wxNOT_FOUND;
        if (match.box == 0) {
            wxRichTextParagraph* holder = buffer.GetParagraphAtPosition(match.start);
            paragraph = holder ? buffer.GetChildren().IndexOf(holder) : wxNOT_FOUND;
        } else {
            auto place = boxPlaces.find(match.box);
            if (place == boxPlaces.end()) {
                std::vector<size_t> path;
                const int index = TopLevelParagraphOf(buffer, boxes[static_cast<size_t>(match.box)], path);
                place = boxPlaces.emplace(match.box, std::make_pair(index, std::move(path))).first;
            }
            paragraph = place->second.first;
        }
        if (paragraph != wxNOT_FOUND)
            byParagraph[static_cast<size_t>(paragraph)].matches.push_back(&match);
    }
    for (const auto& [note, content] : notes) {
        std::vector<size_t> path;
        const int paragraph = TopLevelParagraphOf(buffer, note, path);
        if (paragraph != wxNOT_FOUND)
            byParagraph[static_cast<size_t>(paragraph)].notes.emplace_back(std::move(path), content);
    }
    if (byParagraph.empty())
        return 0;

    wxRichTextStyleSheet* styleSheet = buffer.GetStyleSheet();
    wxRichTextBuffer work;
    work.SetStyleSheet(styleSheet);
    auto command = std::make_unique<qbReplaceParagraphsCommand>(_("Replace All"), ctrl);
    int replaced = 0;
    for (auto& [index, pending] : byParagraph) {
        auto* original = wxDynamicCast(buffer.GetChild(index), wxRichTextParagraph);
        if (!original)
            continue;
        const long offset = original->GetRange().GetStart();
        work.DeleteChildren();
        work.AppendChild(new wxRichTextParagraph(*original));
        work.UpdateRanges();
        wxRichTextObject* copy = work.GetChild(0);
        for (auto& [path, content] : pending.notes) {
            StoreNoteContent(FollowPath(copy, path), *content);
        }
        // The last match of each box first, so that the earlier ones keep their places; the
        // paragraph's own text last, as its replacements split the runs the ways down pass.
        std::stable_sort(pending.matches.begin(), pending.matches.end(), [](const qbFindMatch* a, const qbFindMatch* b) {
            return a->box != b->box ? a->box > b->box : a->start > b->start;
        });
        std::vector<wxRichTextParagraphLayoutBox*> containers;
        for (const qbFindMatch* match : pending.matches) {
            wxRichTextParagraphLayoutBox* container = &work;
            if (match->box != 0)
                container = wxDynamicCast(FollowPath(copy, boxPlaces[match->box].second), wxRichTextParagraphLayoutBox);
            containers.push_back(container);
        }
        for (size_t m = 0; m < pending.matches.size(); ++m) {
            const qbFindMatch* match = pending.matches[m];
            if (!containers[m])
                continue;
            const long start = match->box == 0 ? match->start - offset : match->start;
            preset.SetCaptures(match->captures);
            long newEnd = 0;
            if (ReplaceMatch(containers[m], wxRichTextRange(start, start + match->length), preset, newEnd,
                             styleSheet, styleSheet) > 0)
                ++replaced;
        }
        // Runs split by the replacements are joined, as the editor joins what it lays out.
        wxRichTextDrawingContext context(&work);
        work.Defragment(context);
        std::vector<wxRichTextParagraph*> paragraphs;
        for (wxRichTextObject* child : work.GetChildren()) {
            if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph))
                paragraphs.push_back(paragraph);
            else
                delete child;
        }
        work.GetChildren().Clear();
        command->AddChange(index, std::move(paragraphs));
    }
    work.SetStyleSheet(nullptr);
    buffer.GetCommandProcessor()->Submit(command.release());
    return replaced;
}

} // namespace

int ReplaceAllInControl(qbRichTextScrap* document, wxRichTextCtrl* ctrl, wxRichTextAdvancedFindPreset& preset,
                        const wxRichTextRange* within, const qbFindExceptionTest& skip)
{
    if (!ctrl || !wxDynamicCast(ctrl->GetParent(), wxRichTextEditorContainerWindow))
        return -1;
    wxRichTextBuffer& buffer = ctrl->GetBuffer();
    std::vector<qbFindMatch> matches;
    // Notes are replaced in their own text below, and a text replacement leaves embedded objects alone.
    CollectMatches(&buffer, preset, matches, within, skip, false);
    matches.erase(std::remove_if(matches.begin(), matches.end(),
                                 [&](const qbFindMatch& m) { return ReplacementWouldRemoveObjects(m.text, preset); }),
                  matches.end());
    // Each note's text with its replacements made, by the note's place among the content objects.
    std::vector<std::pair<int, std::unique_ptr<wxRichTextBuffer>>> notes;
    int noteReplacements = 0;
    if (document && !within) {
        for (int index = 0; wxRichTextObject* note = document->GetContentObject(&buffer, index); ++index) {
            auto content = std::make_unique<wxRichTextBuffer>();
            content->SetStyleSheet(buffer.GetStyleSheet());
            VisitSpecialObjectContent(note, [&](wxRichTextParagraphLayoutBox& text) {
                static_cast<wxRichTextParagraphLayoutBox&>(*content).Copy(text);
                return false;
            });
            content->UpdateRanges();
            std::vector<qbFindMatch> inNote;
            CollectOwnMatches(content.get(), 0, index, preset, inNote, nullptr, skip);
            int done = 0;
            for (auto it = inNote.rbegin(); it != inNote.rend(); ++it) {
                if (ReplacementWouldRemoveObjects(it->text, preset))
                    continue;
                preset.SetCaptures(it->captures);
                long newEnd = 0;
                if (ReplaceMatch(content.get(), wxRichTextRange(it->start, it->start + it->length), preset, newEnd,
                                 buffer.GetStyleSheet(), buffer.GetStyleSheet()) > 0)
                    ++done;
            }
            if (done > 0) {
                noteReplacements += done;
                notes.emplace_back(index, std::move(content));
            } else {
                content->SetStyleSheet(nullptr);
            }
        }
    }
    if (matches.empty() && notes.empty())
        return 0;
    const bool withContent = !(preset.GetFlags() & wxRichTextAdvancedFindPreset::ReplaceText) &&
                             (preset.GetAdvancedFlags() & wxRichTextAdvancedFindPreset::ReplaceWithContent);
    if (!withContent) {
        std::vector<std::pair<wxRichTextObject*, wxRichTextBuffer*>> noteTexts;
        for (auto& [index, content] : notes)
            noteTexts.emplace_back(document->GetContentObject(&buffer, index), content.get());
        const long caret = ctrl->GetInsertionPoint();
        ctrl->Freeze();
        int replaced = ReplaceByParagraphs(ctrl, preset, matches, noteTexts);
        for (auto& note : notes)
            note.second->SetStyleSheet(nullptr);
        if (!notes.empty())
            replaced += noteReplacements;
        ctrl->SelectNone();
        ctrl->SetInsertionPoint(std::min(caret, ctrl->GetLastPosition()));
        ctrl->Thaw();
        ctrl->LayoutContent();
        ctrl->Refresh();
        if (replaced > 0 && document)
            document->SetModified(true);
        return replaced;
    }
    // Content with its own styles goes in through the editor, which tells the window of styles
    // it brought.
    std::vector<wxRichTextParagraphLayoutBox*> boxes;
    CollectTextBoxes(&buffer, boxes);
    const long caret = ctrl->GetInsertionPoint();
    int replaced = 0;
    ctrl->Freeze();
    ctrl->BeginBatchUndo(_("Replace All"));
    // From the last match back, so that every earlier match keeps its position.
    for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
        if (it->box >= static_cast<int>(boxes.size()))
            continue;
        ctrl->SetFocusObject(boxes[static_cast<size_t>(it->box)], false);
        preset.SetCaptures(it->captures);
        // An empty match (an expression such as "$") is an insertion where it was found, not at
        // the caret.
        if (it->length > 0)
            ctrl->SetSelection(it->start, it->start + it->length);
        else
            ctrl->SetInsertionPoint(it->start);
        long newPosition = 0;
        const unsigned done = ReplaceInControl(document, ctrl, preset, newPosition);
        if (done != static_cast<unsigned>(-1) && done > 0)
            ++replaced;
    }
    ctrl->SetFocusObject(&buffer, false);
    if (!notes.empty()) {
        // A note is one object of the text, found again at undo by its place among its
        // paragraph's children, which the replacements above split: they are joined first, as
        // the editor would join them before any undo, and the note's new content goes in last.
        wxRichTextDrawingContext context(&buffer);
        buffer.Defragment(context);
        for (auto& [index, content] : notes) {
            document->EditContentObject(content.get(), ctrl, index);
            content->SetStyleSheet(nullptr);
        }
        replaced += noteReplacements;
    }
    ctrl->EndBatchUndo();
    ctrl->SelectNone();
    ctrl->SetInsertionPoint(std::min(caret, ctrl->GetLastPosition()));
    ctrl->Thaw();
    ctrl->LayoutContent();
    ctrl->Refresh();
    return replaced;
}
