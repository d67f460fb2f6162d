/*
 * Spell-checks rich text in two ways that share one test, IsWordKnown, which tries Hunspell, then
 * the accepted tokens, then the current project's "Spelling" list. UpdateSpellingMarks asks
 * nothing: it puts a temporary mark on unknown words, then turns temporary marks into lasting ones
 * and reports the range that changed. CheckRichTextBuffer asks the user about unknown words and
 * edits the text, first in the buffer's boxes and then in the content of special objects. The word
 * lists live in the project data, and additions to them are made under an undo helper.
 */
#include "documents/qbMySpellInterface.h"

#include "foundation/wxStringMatch.h"
#include "framework/tsProjectManager.h"
#include "project/qbAdvancedFindPresetCollectionSource.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoHelper.h"
#include "richtextutils/ContainerText.h"
#include "richtextutils/wxRichTextActiveSpellCheck.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextWordIterator.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Every box of text in the object, itself included: text boxes, table cells, nested boxes.
void CollectBoxes(wxRichTextObject* object, std::vector<wxRichTextParagraphLayoutBox*>& boxes)
{
    // An outer box is listed before the boxes inside it, so a buffer passed in comes first.
    if (auto* box = wxDynamicCast(object, wxRichTextParagraphLayoutBox))
        boxes.push_back(box);
    auto* composite = wxDynamicCast(object, wxRichTextCompositeObject);
    if (!composite)
        return;
    for (wxRichTextObjectList::compatibility_iterator node = composite->GetChildren().GetFirst(); node;
         node = node->GetNext())
        CollectBoxes(node->GetData(), boxes);
}

// The leaf objects of every paragraph below the object, nested boxes included.
void CollectInlineObjects(wxRichTextObject* object, std::vector<wxRichTextObject*>& objects)
{
    auto* composite = wxDynamicCast(object, wxRichTextCompositeObject);
    if (!composite)
        return;
    const bool paragraph = wxDynamicCast(object, wxRichTextParagraph) != nullptr;
    for (wxRichTextObjectList::compatibility_iterator node = composite->GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        wxRichTextObject* child = node->GetData();
        // A text box standing in a paragraph is listed itself and then entered for the runs of its
        // own paragraphs.
        if (paragraph)
            objects.push_back(child);
        CollectInlineObjects(child, objects);
    }
}

// The paragraph of `buffer` holding the object, however deeply nested.
wxRichTextObject* TopLevelParagraph(wxRichTextObject* object, wxRichTextParagraphLayoutBox* buffer)
{
    // Climbs the parents and keeps the last object met before the buffer. A run in a table cell
    // thus yields the outer paragraph that holds the table, and the buffer itself yields null.
    wxRichTextObject* paragraph = nullptr;
    for (wxRichTextObject* current = object; current && current != buffer; current = current->GetParent())
        paragraph = current;
    return paragraph;
}

// A negative start means that nothing has been recorded yet. From (-1, -1), adding 10..20 gives
// 10..20, and adding 40..55 then gives 10..55, the gap included.
void Widen(wxRichTextRange& changed, const wxRichTextRange& range)
{
    if (changed.GetStart() < 0) {
        changed = range;
        return;
    }
    changed.SetStart(std::min(changed.GetStart(), range.GetStart()));
    changed.SetEnd(std::max(changed.GetEnd(), range.GetEnd()));
}

// Nested boxes count positions from their own start, so a change inside one is reported as the
// range of the buffer's paragraph around it.
void WidenByParagraphOf(wxRichTextRange& changed, wxRichTextObject* object,
                        wxRichTextParagraphLayoutBox* buffer)
{
    if (wxRichTextObject* paragraph = TopLevelParagraph(object, buffer))
        Widen(changed, paragraph->GetRange());
}

// Both ends belong to the word. UpdateSpellingMarks asks about the caret and the positions on
// either side of it, so for a word at 5..9 a caret anywhere from 4 to 10 holds the mark back.
bool WithinWord(long position, const wxRichTextRange& word)
{
    return position >= word.GetStart() && position <= word.GetEnd();
}

// Marks the runs of the word with the temporary mark, splitting runs at the word's ends.
void MarkWord(wxRichTextParagraph* paragraph, const wxRichTextRange& word, const wxString& value,
              wxRichTextParagraphLayoutBox* buffer, wxRichTextRange& changed)
{
    // With one run at 0..20 and a word at 5..9, the first split leaves 0..4 and 5..20, and the
    // second leaves 5..9 and 10..20. When the run found already matches the word, the second split
    // is not needed.
    const size_t before = paragraph->GetChildCount();
    wxRichTextObject* run = paragraph->SplitAt(word.GetStart());
    if (run && run->GetRange() != word)
        paragraph->SplitAt(word.GetEnd() + 1);
    // A higher child count shows that a run was split. The paragraph then counts as changed even
    // if its lasting marks turn out the same.
    if (paragraph->GetChildCount() != before)
        WidenByParagraphOf(changed, paragraph, buffer);
    wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().GetFirst();
    // Passes the runs before the word and then marks those that end within it, so a word in mixed
    // formatting carries the mark on several runs.
    while (node && node->GetData()->GetRange().GetEnd() < word.GetStart())
        node = node->GetNext();
    for (; node && node->GetData()->GetRange().GetEnd() <= word.GetEnd(); node = node->GetNext())
        node->GetData()->GetProperties().SetProperty(wxRichTextActiveSpellCheck::NewMarkProperty(), value);
}

} // namespace

qbMySpellInterface::qbMySpellInterface(wxSpellCheckUserInterface* ui) : HunspellInterface(ui)
{
    // Digits split words, so ordinal endings and these symbols reach the check as words of their own.
    const wxString tokens[] = {wxS("th"),     wxS("nd"),     wxS("st"),     wxS("rd"),     wxS("\u00A3"),
                               wxS("\u00A9"), wxS("\u00AE"), wxS("\u00B0"), wxS("\u2122"), wxS("@"),
                               wxS("#"),      wxS("~"),      wxS("`"),      wxS("%")};
    for (const wxString& token : tokens)
        AddAcceptedTokens(token);
}

// Takes a list separated by spaces; the null escape character makes a backslash ordinary text.
// Entries are stored in lower case, without blanks or repeats: "Th nd  th" adds "th" and "nd".
void qbMySpellInterface::AddAcceptedTokens(const wxString& text)
{
    for (const wxString& token : wxSplit(text, wxS(' '), wxS('\0'))) {
        const wxString key = token.Lower();
        if (!key.empty() && m_acceptedTokens.Index(key) == wxNOT_FOUND)
            m_acceptedTokens.Add(key);
    }
}

// Cuts the word at its first apostrophe, so "TH's" is looked up as "th". Only the straight
// apostrophe is recognised, which is why the checks replace the curly one before they ask.
wxString qbMySpellInterface::AcceptedTokenKey(const wxString& word)
{
    const wxString lower = word.Lower();
    const int apostrophe = lower.Find(wxS('\''));
    return apostrophe == wxNOT_FOUND ? lower : lower.Left(static_cast<size_t>(apostrophe));
}

bool qbMySpellInterface::IsWordKnown(const wxString& word)
{
    if (HunspellInterface::IsWordKnown(word))
        return true;
    if (m_acceptedTokens.Index(AcceptedTokenKey(word)) != wxNOT_FOUND)
        return true;
    // The list comes from the project that is current in the manager, not from the text being
    // checked. With no manager or no project the word simply stays unknown.
    tsProjectManager* manager = tsProjectManager::Get();
    auto* project = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
    // The list's words are taken exactly, whatever case rule each was added with.
    const wxRichTextAdvancedFindPresetLibrary* list = FindSpellingWordList(project);
    return list && list->FindExceptionByText(word) != -1;
}

// Only looks: a missing project or list gives null and nothing is created. The pointer refers to
// an entry of the project's own collection, so the caller must not delete it.
wxRichTextAdvancedFindPresetLibrary* qbMySpellInterface::FindProjectWordList(qbProject* project,
                                                                             const wxString& name)
{
    if (!project)
        return nullptr;
    AdvancedFindPresetLibraryArray& collection = project->GetProjectData().m_findPresetCollection;
    const int index = FindLibraryByName(collection, name);
    return index == -1 ? nullptr : collection[static_cast<size_t>(index)];
}

wxRichTextAdvancedFindPresetLibrary* qbMySpellInterface::FindSpellingWordList(qbProject* project)
{
    return FindProjectWordList(project, wxS("Spelling"));
}

// Like FindProjectWordList, but makes the list when it is missing. Callers must still expect null.
wxRichTextAdvancedFindPresetLibrary* qbMySpellInterface::GetProjectWordList(qbProject* project,
                                                                            const wxString& name)
{
    if (wxRichTextAdvancedFindPresetLibrary* list = FindProjectWordList(project, name))
        return list;
    // This comes after the lookup, so a list that already exists is returned even from a read-only
    // project; only making a new one is refused.
    if (!project || project->IsReadOnly() ||
        !qbAdvancedFindPresetCollectionSource::CanStoreProjectCollection(*project))
        return nullptr;
    // Declared outside the block so that it outlives the undo helper, whose lifetime spans just
    // the addition.
    wxRichTextAdvancedFindPresetLibrary* list = nullptr;
    {
        qbProjectUndoScope scope;
        scope.SetFlag(qbPROJECT_CHANGE_FIND_PRESETS);
        qbProjectUndoHelper undo(project, scope);
        list =
            project->GetProjectData().m_findPresetCollection.Add(wxRichTextAdvancedFindPresetLibrary(name));
    }
    project->SetModified(true);
    return list;
}

wxRichTextAdvancedFindPresetLibrary* qbMySpellInterface::GetSpellingWordList(qbProject* project)
{
    return GetProjectWordList(project, wxS("Spelling"));
}

bool qbMySpellInterface::AddToSpellingWordList(qbProject* project, const wxString& word, bool matchCase)
{
    if (!project || project->IsReadOnly() || word.empty())
        return false;
    // Made first, so that the word's addition is an undo step of its own and undoing it keeps the list.
    wxRichTextAdvancedFindPresetLibrary* list = GetSpellingWordList(project);
    if (!list)
        return false;
    // A word already listed counts as success, with no undo step and no modified flag.
    if (list->FindExceptionByText(word) != -1)
        return true;
    {
        qbProjectUndoScope scope;
        scope.SetFlag(qbPROJECT_CHANGE_FIND_PRESETS);
        qbProjectUndoHelper undo(project, scope);
        list->GetExceptions().Add(wxRichTextAdvancedFindException(wxS("spelling"), word, matchCase, false));
    }
    project->SetModified(true);
    return true;
}

// The result is a comma-separated list of paragraph styles whose words both checks pass over;
// empty means that no style is skipped.
wxString qbMySpellInterface::CurrentIgnoredStyles()
{
    tsProjectManager* manager = tsProjectManager::Get();
    auto* project = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
    return project ? project->GetProjectData().m_spellCheckIgnoreStyles : wxString();
}

// With checkWords the marks are worked out afresh. Without it no word is looked at: a true flag
// removes the lasting marks, and a false one settles them from the temporary marks already
// present. The return value is true in every case; `changed` carries the result and stays (-1, -1)
// when nothing differs.
bool qbMySpellInterface::UpdateSpellingMarks(wxRichTextParagraphLayoutBox* buffer,
                                             wxRichTextParagraphLayoutBox* focus, long caret, bool checkWords,
                                             bool flag, const wxRichTextRange& range,
                                             wxRichTextRange& changed)
{
    changed = wxRichTextRange(-1, -1);
    if (!buffer)
        return true;
    // A range with both ends negative, such as (-1, -1) or wxRICHTEXT_ALL, means the whole buffer.
    const bool limited = range.GetStart() >= 0 || range.GetEnd() >= 0;
    const wxString& newMark = wxRichTextActiveSpellCheck::NewMarkProperty();
    const wxString& mark = wxRichTextActiveSpellCheck::MarkProperty();

    const wxString ignoredStyles = CurrentIgnoredStyles();
    std::unique_ptr<wxStringMatch> styles;
    if (!ignoredStyles.empty())
        styles = std::make_unique<wxStringMatch>(ignoredStyles, wxS(","), false);

    if (checkWords) {
        std::vector<wxRichTextParagraphLayoutBox*> boxes;
        CollectBoxes(buffer, boxes);
        for (wxRichTextParagraphLayoutBox* box : boxes) {
            // The range is in the buffer's own positions, which mean nothing in a nested box, so
            // nested boxes are checked whole.
            wxRichTextWordIterator words(box, limited && box == buffer ? range : wxRICHTEXT_ALL);
            wxString word;
            wxRichTextRange wordRange;
            while (words.Next(word, wordRange)) {
                wxRichTextParagraph* paragraph =
                    box->GetParagraphAtPosition(std::max(0L, words.GetPosition() - 1));
                if (!paragraph)
                    continue;
                // A word passed over here or below gets no temporary mark, so the second pass also
                // takes away any lasting mark it had.
                if (styles && !word.empty() &&
                    styles->Matches(paragraph->GetAttributes().GetParagraphStyleName()))
                    continue;
                // The word being typed is not marked until the writer has left it.
                if (focus && box == focus && caret != -1 &&
                    (WithinWord(caret, wordRange) || WithinWord(caret - 1, wordRange) ||
                     WithinWord(caret + 1, wordRange)))
                    continue;
                // Changes only the local copy, one character for one, so the word still has the
                // length of its range and the document keeps its curly apostrophe.
                word.Replace(wxS("\u2019"), wxS("'"));
                if (IsWordKnown(word) || IsAlwaysIgnored(word))
                    continue;
                // Splitting runs moves no text, so the iterator's positions still hold afterwards.
                MarkWord(paragraph, wordRange, word, buffer, changed);
            }
        }
    }

    // Gathered only now, because MarkWord may have split runs and the new ones must be visited
    // too.
    std::vector<wxRichTextObject*> objects;
    CollectInlineObjects(buffer, objects);
    for (wxRichTextObject* object : objects) {
        // Runs outside the range were not checked and carry no temporary mark, so without this
        // test they would lose their lasting ones. For a range of 100..200, a paragraph at
        // 180..220 is handled and one at 201..250 is skipped. Objects in nested boxes are not
        // filtered, as those boxes were checked whole.
        if (limited && object->GetParent() && object->GetParent()->GetParent() == buffer) {
            const wxRichTextRange paragraph = object->GetParent()->GetRange();
            if (paragraph.GetEnd() < range.GetStart() || paragraph.GetStart() > range.GetEnd())
                continue;
        }
        wxRichTextProperties& properties = object->GetProperties();
        const bool hasNew = properties.HasProperty(newMark);
        const bool hasOld = properties.HasProperty(mark);
        bool objectChanged = false;
        if (checkWords || !flag) {
            // A lasting mark without a temporary one belongs to a word that is now known or was
            // passed over.
            if (!hasNew && hasOld) {
                properties.Remove(mark);
                objectChanged = true;
            } else if (hasNew) {
                const wxString value = properties.GetPropertyString(newMark);
                // A word still misspelt in the same way is no change, so typing elsewhere does not
                // widen the range for it.
                objectChanged = !hasOld || properties.GetPropertyString(mark) != value;
                if (objectChanged)
                    properties.SetProperty(mark, value);
                // Removed even when nothing changed, or the next pass would take it for a fresh
                // finding.
                properties.Remove(newMark);
            }
        } else if (hasOld) {
            properties.Remove(mark);
            objectChanged = true;
        }
        if (objectChanged)
            WidenByParagraphOf(changed, object, buffer);
    }
    return true;
}

// Returns whether the text was edited, apart from whether the user stopped: replacements made
// before a cancel still give true.
bool qbMySpellInterface::CheckBufferWords(wxRichTextParagraphLayoutBox* buffer, bool& cancelled)
{
    cancelled = false;
    if (!buffer)
        return false;
    const wxString ignoredStyles = CurrentIgnoredStyles();
    std::unique_ptr<wxStringMatch> styles;
    if (!ignoredStyles.empty())
        styles = std::make_unique<wxStringMatch>(ignoredStyles, wxS(","), false);
    // The iterator and the paragraph lookup both work by position, so the ranges have to be
    // current first.
    buffer->UpdateRanges();

    bool changed = false;
    std::vector<wxRichTextParagraphLayoutBox*> boxes;
    CollectBoxes(buffer, boxes);
    for (wxRichTextParagraphLayoutBox* box : boxes) {
        wxRichTextWordIterator words(box);
        wxString word;
        wxRichTextRange range;
        while (!cancelled && words.Next(word, range)) {
            wxRichTextParagraph* paragraph = box->GetParagraphAtPosition(std::max(0L, words.GetPosition() - 1));
            if (!paragraph)
                continue;
            if (styles && !word.empty() && styles->Matches(paragraph->GetAttributes().GetParagraphStyleName()))
                continue;
            word.Replace(wxS("\u2019"), wxS("'"));
            if (word.empty() || IsWordKnown(word) || IsAlwaysIgnored(word))
                continue;
            // A word that appears among its own suggestions is accepted without asking.
            if (SuggestWords(word).Index(word) != wxNOT_FOUND)
                continue;
            wxString replacement;
            wxSpellCheckReplaceMap::const_iterator always = m_alwaysReplace.find(word);
            if (always != m_alwaysReplace.end()) {
                replacement = always->second;
            } else {
                // The paragraph the word stands in is what the user is shown around it.
                const long paragraphStart = paragraph->GetRange().GetStart();
                // The offset counts from the paragraph's start: with the paragraph at 100 and the
                // word at 105..109, offset and length are both 5. The composite text therefore
                // needs one character for each position.
                SetMisspellingContext(GetCompositeText(paragraph, wxS(' ')),
                                      static_cast<int>(range.GetStart() - paragraphStart),
                                      static_cast<int>(range.GetLength()));
                // Close ends the whole check, and an action other than Replace leaves the word as
                // it stands.
                const int action = AskUserForCorrection(word);
                if (action == wxSpellCheckUserInterface::ActionClose) {
                    cancelled = true;
                    break;
                }
                if (action != wxSpellCheckUserInterface::ActionReplace || !m_userInterface)
                    continue;
                replacement = m_userInterface->GetReplacement();
            }
            // Read before the deletion, since the formatting goes with the deleted text.
            wxRichTextAttr style;
            box->GetStyleForRange(range, style);
            const long start = range.GetStart();
            const long after = words.GetPosition();
            box->DeleteRange(range);
            // The deletion shifts everything behind it, so the ranges are renewed before the
            // insertion point is looked up.
            buffer->UpdateRanges();
            // An empty replacement just deletes the word.
            if (!replacement.empty()) {
                if (wxRichTextParagraph* target = box->GetParagraphAtPosition(start))
                    target->InsertText(start, replacement);
                buffer->UpdateRanges();
                if (style.GetFlags() != 0)
                    box->SetStyle(wxRichTextRange(start, start + static_cast<long>(replacement.length()) - 1), style,
                                  wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
            }
            words.Refresh();
            // Continues right behind the replacement, so the new text is not checked itself. A
            // word at 10..14 with the iterator at 15, replaced by three letters, gives 15 + 3 - 5
            // = 13, the first position after 10..12.
            words.SetPosition(after + static_cast<long>(replacement.length()) - range.GetLength());
            changed = true;
        }
        // The break above leaves only the word loop; this one keeps the remaining boxes from being
        // checked.
        if (cancelled)
            break;
    }
    return changed;
}

bool qbMySpellInterface::CheckRichTextBuffer(wxRichTextParagraphLayoutBox* buffer)
{
    m_checkCancelled = false;
    bool cancelled = false;
    bool changed = CheckBufferWords(buffer, cancelled);
    if (!cancelled && buffer) {
        // Collected after the first check, whose replacements can delete runs and would leave
        // earlier pointers dangling.
        std::vector<wxRichTextObject*> objects;
        CollectInlineObjects(buffer, objects);
        for (wxRichTextObject* object : objects) {
            if (!SpecialObjectHasContent(object))
                continue;
            VisitSpecialObjectContent(object, [&](wxRichTextParagraphLayoutBox& content) {
                // Kept in a variable of its own so that the content is checked even when `changed`
                // is already true, and so that the visitor is told about this content alone.
                const bool contentChanged = CheckBufferWords(&content, cancelled);
                changed = changed || contentChanged;
                return contentChanged;
            });
            if (cancelled)
                break;
        }
    }
    // Lets a caller tell a check that found nothing to change from one the user stopped, since
    // both can return false.
    m_checkCancelled = cancelled;
    return changed;
}
