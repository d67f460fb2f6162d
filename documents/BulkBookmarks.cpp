/*
 * Adds and removes span tags, bookmarks and identifiers throughout the focused text of an editing
 * control, and provides the dialog that gathers the choices. ApplyBulkBookmarks creates one
 * BulkRun, which takes note of the focused text and the selection, and then lets it remove before
 * it adds. Both halves first collect what they will touch and edit afterwards, because edits
 * change the object tree and move positions. Names for new identifiers are checked against those
 * collected from the whole buffer. The dialog itself changes no text: it converts an options
 * structure to its controls and back.
 */
#include "documents/BulkBookmarks.h"

#include "foundation/wxStringMatch.h"
#include "richtextutils/BufferWalkers.h"
#include "richtextutils/ContainerText.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/templates/ElementKindSupport.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

const char* const kId = "Id";
const char* const kSpan = "span";
const int kHelpTopic = 1031;

// A property that is not set reads as an empty string, so callers compare the result without
// asking first whether it exists.
wxString Property(const wxRichTextObject* object, const char* name)
{
    return object->GetProperties().GetPropertyString(name);
}

// The start and the end of a span are separate field objects in the text, told apart by which of
// the two properties, "StartTag" or "EndTag", is "yes".
bool IsSpanTag(const wxRichTextObject* object, const char* which)
{
    return wxDynamicCast(object, wxRichTextField) && Property(object, "ActualTag") == kSpan &&
           Property(object, which) == "yes";
}

bool IsSpanStart(const wxRichTextObject* object)
{
    return IsSpanTag(object, "StartTag");
}

// The span end that closes the start tag, spans nested inside it skipped; null when the paragraph
// has none.
wxRichTextObject* MatchingSpanEnd(wxRichTextObject* start)
{
    wxRichTextCompositeObject* paragraph = wxDynamicCast(start->GetParent(), wxRichTextCompositeObject);
    if (!paragraph)
        return nullptr;
    wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().Find(start);
    if (!node)
        return nullptr;
    // Counts the spans opened after the start tag and not yet closed. For outer start, inner
    // start, inner end, outer end, the count goes to 1 at the inner start and back to 0 at the
    // inner end, so the next end is the one returned.
    int depth = 0;
    for (node = node->GetNext(); node; node = node->GetNext()) {
        wxRichTextObject* sibling = node->GetData();
        if (IsSpanStart(sibling))
            ++depth;
        else if (IsSpanTag(sibling, "EndTag") && depth-- == 0)
            return sibling;
    }
    return nullptr;
}

// Objects of the focused text that lie wholly outside the selection are left alone; objects of
// nested tables and boxes never are.
struct SelectionFilter
{
    // A start of -1 means there is no selection, and then nothing is skipped.
    wxRichTextRange selection{-1, -1};
    wxRichTextParagraphLayoutBox* focused = nullptr;

    bool Skips(const wxRichTextObject* object) const
    {
        // Positions count within their own container, so an object elsewhere cannot be compared
        // with a selection made in the focused text.
        if (selection.GetStart() < 0 || object->GetContainer() != focused)
            return false;
        const wxRichTextRange& range = object->GetRange();
        // The selection's end is one past its last character, while an object's end is its last
        // position. With positions 5 to 9 selected the range is 5 to 10: an object ending at 4 or
        // starting at 10 is skipped, one covering 3 to 5 is not.
        return range.GetEnd() < selection.GetStart() || range.GetStart() > selection.GetEnd() - 1;
    }
};

// Notes where an object stands instead of pointing at it, since the edits replace and delete
// objects between the noting and the use.
struct Place
{
    wxRichTextParagraphLayoutBox* container;
    long position;
};

// The run at the place with its link's bookmark taken off; a link left without a target goes too.
wxRichTextObject* WithoutBookmark(wxRichTextObject* object)
{
    // The change is made on a clone, leaving the original as it was for the undo history. The
    // caller hands the clone on to ReplaceObjectWithUndo.
    wxRichTextObject* copy = object->Clone();
    copy->SetParent(object->GetParent());
    wxRichTextAttr attributes = object->GetAttributes();
    wxRichTextLinkSpec link(attributes.GetURL());
    link.SetBookmark(wxString());
    const wxString url = link.Format();
    attributes.SetURL(url);
    // An empty address alone would leave the flag set, and the run would still count as having a
    // link.
    if (url.empty())
        attributes.SetFlags(attributes.GetFlags() & ~wxTEXT_ATTR_URL);
    copy->SetAttributes(attributes);
    return copy;
}

// Holds the state of one application of the options. The options are kept by reference and the
// other pointers are borrowed, so all of them must outlive the run.
class BulkRun
{
public:
    BulkRun(wxRichTextCtrl* control, const qbBulkBookmarkOptions& options, wxRichTextHTMLElementTemplate* element)
        : m_control(control), m_options(options), m_element(element)
    {
        m_filter.focused = control->GetFocusObject();
        // The range has to be read before SelectNone, which clears it; from here on the filter
        // holds the only record of it.
        if (control->HasSelection()) {
            m_filter.selection = control->GetSelectionRange();
            control->SelectNone();
        }
    }

    void Remove(qbBulkBookmarkResult& result);
    void Add(qbBulkBookmarkResult& result);

private:
    void StartRemoval();
    int WrapSpans(bool sentences);
    int Identify(bool paragraphs);

    wxRichTextCtrl* m_control;
    const qbBulkBookmarkOptions& m_options;
    wxRichTextHTMLElementTemplate* m_element;
    SelectionFilter m_filter;
    bool m_removalStarted = false;
};

void AppendLine(wxString& summary, const wxString& line)
{
    if (!summary.empty())
        summary << "\n";
    summary << line;
}

// Called right before the first change, from either of two places; later calls do nothing. One
// Freeze is thus matched by the one Thaw at the end of Remove, and a run that finds nothing leaves
// the display alone.
void BulkRun::StartRemoval()
{
    if (m_removalStarted)
        return;
    m_removalStarted = true;
    m_control->Freeze();
    if (m_control->GetCaret())
        m_control->GetCaret()->Hide();
}

// The walk notes places in two lists and edits nothing but identifiers, which leave the objects
// where they are. Replacing or deleting objects during the walk would take them from under the
// iterator, so both wait until it is finished.
void BulkRun::Remove(qbBulkBookmarkResult& result)
{
    const wxStringMatch names(m_options.pattern, 0, "|");
    std::vector<Place> restyled;
    std::vector<Place> deleted;
    int count = 0;
    auto schedule = [](std::vector<Place>& list, wxRichTextObject* object) {
        list.push_back({object->GetContainer(), object->GetRange().GetStart()});
    };
    wxRichTextObjectIterator walk;
    walk.Init(m_filter.focused, wxRichTextObjectIterator::Descend);
    for (walk.FirstObject(); walk.IsInlineObject(); walk.NextObject()) {
        wxRichTextObject* object = walk.GetObject();
        if (m_filter.Skips(object))
            continue;
        // A matching start tag takes its end tag along, and the tag is then done with. When span
        // removal is off, start tags go on to the tests below like other objects, so an identifier
        // can be cleared while its tag stays.
        if (m_options.spanObjects && IsSpanStart(object)) {
            if (names.Matches(Property(object, kId))) {
                schedule(deleted, object);
                if (wxRichTextObject* end = MatchingSpanEnd(object))
                    schedule(deleted, end);
            }
            continue;
        }
        if (!m_options.hiddenAndStandalone)
            continue;
        const bool field = wxDynamicCast(object, wxRichTextField) != nullptr;
        // Such an object stands only for its bookmark, so it is deleted whole instead of being
        // restyled.
        if (field && Property(object, "object-name") == "bookmark") {
            const wxString bookmark = wxRichTextLinkSpec(Property(object, "URL")).GetBookmark();
            if (!bookmark.empty() && names.Matches(bookmark))
                schedule(deleted, object);
            continue;
        }
        // Without a link the name can only be in the object's identifier. Objects with a link go
        // on to have the bookmark taken out of the link instead.
        if (!object->GetAttributes().HasURL()) {
            const wxString id = Property(object, kId);
            if (!id.empty() && names.Matches(id)) {
                // Made on the object itself: the undo history cannot bring an identifier back.
                StartRemoval();
                object->GetProperties().SetProperty(kId, wxString());
                ++count;
            }
            continue;
        }
        // Index entries keep their link as it is.
        if (field && Property(object, "object-name") == "index-entry")
            continue;
        const wxString bookmark = wxRichTextLinkSpec(object->GetAttributes().GetURL()).GetBookmark();
        if (!bookmark.empty() && names.Matches(bookmark))
            schedule(restyled, object);
    }
    // Identifiers cleared on the objects are no step of the history: an undo step that did
    // nothing would stand in it otherwise.
    const bool recorded = !restyled.empty() || !deleted.empty();
    if (recorded) {
        StartRemoval();
        m_control->BeginBatchUndo(_("Reset Bookmarks"));
    }
    // Replacements come before deletions: each puts one object in the place of another, so the
    // noted positions still hold, whereas a deletion would shift them.
    for (const Place& place : restyled) {
        // The object is looked up again by its position; if nothing stands there, the place is
        // passed over and not counted.
        wxRichTextObject* object = place.container->GetLeafObjectAtPosition(place.position);
        if (!object)
            continue;
        ReplaceObjectWithUndo(m_control, object, WithoutBookmark(object), _("Change Object Style"));
        ++count;
    }
    // Each deletion moves what follows it in its container one place back.
    std::map<wxRichTextParagraphLayoutBox*, std::vector<long>> done;
    for (const Place& place : deleted) {
        long position = place.position;
        // The list is not in rising order, because an end tag is noted straight after its start.
        // For an outer span at 4 and 9 with an inner one at 6 and 7, the order is 4, 9, 6, 7: the
        // 6 is deleted at 5, since only 4 lay before it, and the 7 also at 5, since 4 and 6 did.
        for (long earlier : done[place.container])
            if (earlier < place.position)
                --position;
        done[place.container].push_back(place.position);
        // Both ends of this range are included, so equal ends delete exactly one position.
        place.container->DeleteRangeWithUndo(wxRichTextRange(position, position), m_control,
                                             &m_control->GetBuffer());
        ++count;
    }
    if (recorded)
        m_control->EndBatchUndo();
    if (m_removalStarted) {
        if (m_control->GetCaret())
            m_control->GetCaret()->Show();
        m_control->Thaw();
    }
    // The result is shared with the adding half, so an earlier true is kept.
    result.changed = result.changed || count > 0;
    AppendLine(result.summary, wxString::Format(_("Removed %d bookmarks."), count));
}

// Wraps words or sentences of the paragraphs in a pair of span tags, each pair with a new
// identifier, and returns the number of pairs. Nested boxes are handled one by one, each as its
// own undo step.
int BulkRun::WrapSpans(bool sentences)
{
    wxArrayString names, texts;
    // Collected from the whole buffer even when only a selection is changed, so a new identifier
    // does not repeat one outside it. As removal comes first, names it took away are free again.
    CollectBufferObjects(&m_control->GetBuffer(), names, texts, false);
    qbUsedIdentifiers used = MakeUsedIdentifiers(names);
    int counter = 1;
    int added = 0;
    wxRichTextParagraphLayoutBox* focused = m_filter.focused;
    if (m_control->GetCaret())
        m_control->GetCaret()->Hide();
    m_control->Freeze();
    // The boxes are gathered before any insertion, because new tags change the tree that the
    // iterator walks.
    std::vector<wxRichTextParagraphLayoutBox*> boxes;
    wxRichTextObjectIterator walk;
    walk.Init(focused, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstBox(); on; on = walk.NextBox())
        if (auto* box = wxDynamicCast(walk.GetObject(), wxRichTextParagraphLayoutBox))
            boxes.push_back(box);
    for (wxRichTextParagraphLayoutBox* box : boxes) {
        int inBox = 0;
        for (size_t i = 0; i < box->GetChildCount(); ++i) {
            auto* paragraph = wxDynamicCast(box->GetChild(i), wxRichTextParagraph);
            if (!paragraph || m_filter.Skips(paragraph))
                continue;
            // The selection's positions mean something only in the focused text; paragraphs in
            // nested boxes are taken in full.
            const wxRichTextRange limit =
                box == focused && m_filter.selection.GetStart() >= 0 ? m_filter.selection : wxRichTextRange(-1, -1);
            std::vector<wxRichTextRange> ranges;
            // All ranges are found before the first insertion in the paragraph, so they describe
            // the text without the new tags and need the correction below.
            GetParagraphTextRanges(ranges, paragraph, !sentences, limit);
            int inParagraph = 0;
            for (const wxRichTextRange& range : ranges) {
                wxRichTextProperties properties;
                for (const char* name : {"Tag", "FieldObjectNameOverride", "ActualTag"})
                    properties.SetProperty(name, wxString(kSpan));
                if (sentences)
                    properties.SetProperty("Sentence", true);
                properties.SetProperty(kId, NextFreeIdentifier(m_options.prefix, counter, used));
                // The control is pointed at the box being edited for the insertion; the focused
                // text gets the focus back once every box is done.
                m_control->SetFocusObject(box, true);
                // The batch is opened with the first span, so a box that gets none leaves no empty
                // step in the undo history.
                if (inBox++ == 0)
                    m_control->BeginBatchUndo(_("Add Spans"));
                // Each span already inserted added a start and an end tag, moving the rest of the
                // paragraph by 2. For words at 0 to 3 and 5 to 8, the first is wrapped as 0 to 4
                // and the second as 7 to 11, the end being one past the last character.
                const long start = range.GetStart() + 2 * inParagraph;
                const long end = range.GetEnd() + 1 + 2 * inParagraph;
                wxRichTextAttr attributes;
                // The tags take on the look of the text they surround, but not its link, so that
                // they do not become part of it.
                if (wxRichTextObject* leaf = box->GetLeafObjectAtPosition(start)) {
                    attributes = leaf->GetAttributes();
                    attributes.SetURL(wxString());
                    attributes.SetFlags(attributes.GetFlags() & ~wxTEXT_ATTR_URL);
                }
                m_element->InsertElement(m_control, wxRichTextRange(start, end), properties, attributes);
                ++inParagraph;
                ++added;
                // The selected text has grown by two tags, so its end moves along; otherwise later
                // paragraphs would slip out of the selection. After three spans a selection of 0
                // to 20 is 0 to 26.
                if (box == focused && m_filter.selection.GetStart() >= 0)
                    m_filter.selection.SetEnd(m_filter.selection.GetEnd() + 2);
            }
        }
        if (inBox > 0)
            m_control->EndBatchUndo();
    }
    m_control->SetFocusObject(focused, false);
    m_control->Thaw();
    if (m_control->GetCaret())
        m_control->GetCaret()->Show();
    return added;
}

// Gives paragraphs or span start tags an identifier by replacing each with a clone that carries
// it, so the change can be undone. Returns how many were given one.
int BulkRun::Identify(bool paragraphs)
{
    wxArrayString names, texts;
    CollectBufferObjects(&m_control->GetBuffer(), names, texts, false);
    qbUsedIdentifiers used = MakeUsedIdentifiers(names);
    int counter = 1;
    // The targets are listed before any is replaced, since a replacement would disturb the walk.
    std::vector<wxRichTextObject*> targets;
    wxRichTextObjectIterator walk;
    walk.Init(m_filter.focused, wxRichTextObjectIterator::Descend);
    if (paragraphs) {
        for (walk.FirstParagraph(); walk.IsParagraph(); walk.NextParagraph())
            targets.push_back(walk.GetObject());
    } else {
        for (walk.FirstObject(); walk.IsInlineObject(); walk.NextObject())
            if (IsSpanStart(walk.GetObject()))
                targets.push_back(walk.GetObject());
    }
    int allocated = 0;
    for (wxRichTextObject* target : targets) {
        const wxString old = Property(target, kId);
        // With existing identifiers kept, only targets without one are served; otherwise each
        // target within the selection is renamed.
        if ((!old.empty() && m_options.keepExisting) || m_filter.Skips(target))
            continue;
        // The old name is released before a new one is sought, so it can be given out again.
        // Paragraphs named para1 to para3 keep their names when renumbered in order with the
        // prefix "para"; without this the first would become para4.
        if (!old.empty()) {
            const auto at = used.find(old);
            if (at != used.end())
                used.erase(at);
        }
        wxRichTextObject* copy = target->Clone();
        copy->SetParent(target->GetParent());
        copy->GetProperties().SetProperty(kId, NextFreeIdentifier(m_options.prefix, counter, used));
        // Opened with the first replacement, so nothing is recorded when no target qualifies.
        if (allocated++ == 0)
            m_control->BeginBatchUndo(_("Change Properties"));
        ReplaceObjectWithUndo(m_control, target, copy, _("Change Properties"));
    }
    if (allocated > 0)
        m_control->EndBatchUndo();
    return allocated;
}

// Runs the one chosen operation and adds its line below what Remove wrote. An operation outside
// the four leaves the result untouched.
void BulkRun::Add(qbBulkBookmarkResult& result)
{
    switch (m_options.operation) {
    case qbBulkBookmarkOptions::SpansAroundWords:
    case qbBulkBookmarkOptions::SpansAroundSentences: {
        const int added = WrapSpans(m_options.operation == qbBulkBookmarkOptions::SpansAroundSentences);
        result.changed = result.changed || added > 0;
        AppendLine(result.summary, wxString::Format(_("Added %d spans."), added));
        break;
    }
    case qbBulkBookmarkOptions::IdentifySpans:
    case qbBulkBookmarkOptions::IdentifyParagraphs: {
        const int allocated = Identify(m_options.operation == qbBulkBookmarkOptions::IdentifyParagraphs);
        result.changed = result.changed || allocated > 0;
        AppendLine(result.summary, wxString::Format(_("Allocated %d identifiers."), allocated));
        break;
    }
    default:
        break;
    }
}

} // namespace

qbUsedIdentifiers MakeUsedIdentifiers(const wxArrayString& names)
{
    return qbUsedIdentifiers(names.begin(), names.end());
}

// The counter runs on between calls, so numbers already tried are not tried again. With prefix
// "word", counter 1 and "word1" and "word2" in use, the answer is "word3" and the counter is left
// at 4. The name is entered in the set at once, which keeps the next call from giving it out too.
wxString NextFreeIdentifier(const wxString& prefix, int& counter, qbUsedIdentifiers& used)
{
    wxString identifier;
    do
        identifier = prefix + wxString::Format("%d", counter++);
    while (used.count(identifier) != 0);
    used.insert(identifier);
    return identifier;
}

qbBulkBookmarkResult ApplyBulkBookmarks(wxRichTextCtrl* control, const qbBulkBookmarkOptions& options)
{
    qbBulkBookmarkResult result;
    // Without a control, or with a read-only one, the result comes back as it was created and
    // nothing is touched.
    if (!control || !control->IsEditable())
        return result;
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    auto* element =
        registry ? wxDynamicCast(registry->FindTemplate("element"), wxRichTextHTMLElementTemplate) : nullptr;
    // The element template does the inserting of spans, but it is required for removal as well:
    // without it neither half runs.
    if (!element)
        return result;
    BulkRun run(control, options, element);
    // Removal with neither kind ticked does nothing and adds no line to the summary. Running it
    // before the adding half keeps new identifiers from being removed again when they match the
    // pattern.
    if (options.remove && (options.hiddenAndStandalone || options.spanObjects))
        run.Remove(result);
    if (options.add)
        run.Add(result);
    return result;
}

// The dialog.

wxIMPLEMENT_CLASS(qbBulkBookmarkManagementDialog, wxDialog);

// Shared by all instances of the dialog and may be null, so each use tests it first.
wxUICustomization* qbBulkBookmarkManagementDialog::sm_uiCustomization = nullptr;

qbBulkBookmarkManagementDialog::qbBulkBookmarkManagementDialog(wxWindow* parent, wxWindowID id,
                                                               const wxString& caption, const wxPoint& pos,
                                                               const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    // Sets the sizer, so it must come before the size hints are worked out from it.
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

void qbBulkBookmarkManagementDialog::CreateControls()
{
    // Measured in dialog units, so the spacing follows the dialog's font.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    // Tooltips are shown unless a customization object says otherwise.
    const bool tips = !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
    // The help text is set in either case, the tooltip only when allowed. The button row at the
    // end receives this function too, so its buttons follow the same rule.
    auto help = [tips](wxWindow* window, const wxString& text) {
        window->SetHelpText(text);
        if (tips)
            window->SetToolTip(text);
    };
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxGROW | wxALL, border);
    auto* explanation = new wxStaticText(
        this, wxID_STATIC,
        _("Perform bulk creation and deletion of bookmarks/tags here.\n\nThe operations will apply to the "
          "current document, not the whole project. If there is a selection, only the selection will be "
          "changed."));
    explanation->Wrap(ConvertDialogToPixels(wxSize(220, 0)).x);
    inner->Add(explanation, 0, wxALIGN_LEFT | wxALL, border);

    m_add = new wxCheckBox(this, wxID_ANY, _("&Add bookmarks"));
    help(m_add, _("Check to add bookmarks."));
    inner->Add(m_add, 0, wxALIGN_LEFT | wxALL, border);
    auto* addGrid = new wxFlexGridSizer(2, 0, 0);
    addGrid->AddGrowableCol(1);
    inner->Add(addGrid, 0, wxGROW | wxLEFT, 4 * border);
    addGrid->Add(new wxStaticText(this, wxID_STATIC, _("&Prefix:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    const wxString prefixes[] = {"word", "sentence", "para", "bookmark"};
    // The box can be typed in, so these are suggestions. The count passed must match the array,
    // here as in the lists below.
    m_prefix = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 4, prefixes);
    help(m_prefix, _("The text each new identifier starts with; a number follows it."));
    addGrid->Add(m_prefix, 1, wxGROW | wxALL, border);
    addGrid->Add(new wxStaticText(this, wxID_STATIC, _("&Operation:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                 border);
    // The position in this list is used directly as the operation's value by SetOptions and
    // GetOptions, so its order must follow the enumeration.
    const wxString operations[] = {_("Add new span tags around words"), _("Add new span tags around sentences"),
                                   _("Allocate identifiers for all existing span tags"),
                                   _("Allocate identifiers for all paragraphs")};
    m_operation = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 4, operations);
    help(m_operation, _("What to add bookmarks to."));
    addGrid->Add(m_operation, 1, wxGROW | wxALL, border);
    m_keepExisting = new wxCheckBox(this, wxID_ANY, _("&Keep existing bookmarks"));
    help(m_keepExisting, _("Check to leave identifiers that tags or paragraphs already have."));
    inner->Add(m_keepExisting, 0, wxALIGN_LEFT | wxLEFT | wxTOP | wxBOTTOM, border);

    m_remove = new wxCheckBox(this, wxID_ANY, _("&Remove bookmarks"));
    help(m_remove, _("Check to remove bookmarks before any are added."));
    inner->Add(m_remove, 0, wxALIGN_LEFT | wxALL, border);
    auto* removeGrid = new wxFlexGridSizer(2, 0, 0);
    removeGrid->AddGrowableCol(1);
    inner->Add(removeGrid, 0, wxGROW | wxLEFT, 4 * border);
    removeGrid->Add(new wxStaticText(this, wxID_STATIC, _("&Matching:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                    border);
    const wxString patterns[] = {"*", "word*", "sentence*", "para*", "bookmark*", "auto*"};
    m_pattern = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 6, patterns);
    help(m_pattern, _("The names to remove: wildcard patterns separated by |."));
    removeGrid->Add(m_pattern, 1, wxGROW | wxALL, border);
    removeGrid->Add(new wxStaticText(this, wxID_STATIC, _("R&emove:")), 0, wxALIGN_TOP | wxALL, border);
    auto* kinds = new wxBoxSizer(wxVERTICAL);
    removeGrid->Add(kinds, 1, wxGROW);
    m_hiddenAndStandalone = new wxCheckBox(this, wxID_ANY, _("&Hidden and standalone bookmarks"));
    help(m_hiddenAndStandalone, _("Check to remove bookmark objects, link bookmarks and identifiers."));
    kinds->Add(m_hiddenAndStandalone, 0, wxALIGN_LEFT | wxALL, border);
    m_spanObjects = new wxCheckBox(this, wxID_ANY, _("&Span objects"));
    help(m_spanObjects, _("Check to remove span tags whose identifier matches, with their end tags."));
    kinds->Add(m_spanObjects, 0, wxALIGN_LEFT | wxALL, border);

    inner->Add(wxMakeOkCancelHelpRow(this, _("Closes this dialog."), help), 0, wxGROW | wxALL, border);
    Bind(wxEVT_BUTTON, &qbBulkBookmarkManagementDialog::OnHelp, this, wxID_HELP);
}

// Needs the controls to exist, which the constructor sees to.
void qbBulkBookmarkManagementDialog::SetOptions(const qbBulkBookmarkOptions& options)
{
    m_add->SetValue(options.add);
    m_prefix->SetValue(options.prefix);
    m_operation->SetSelection(options.operation);
    m_keepExisting->SetValue(options.keepExisting);
    m_remove->SetValue(options.remove);
    m_pattern->SetValue(options.pattern);
    m_hiddenAndStandalone->SetValue(options.hiddenAndStandalone);
    m_spanObjects->SetValue(options.spanObjects);
}

qbBulkBookmarkOptions qbBulkBookmarkManagementDialog::GetOptions() const
{
    qbBulkBookmarkOptions options;
    options.add = m_add->GetValue();
    options.prefix = m_prefix->GetValue();
    // A choice with nothing selected answers -1, which is raised to 0, the first operation.
    options.operation = std::max(0, m_operation->GetSelection());
    options.keepExisting = m_keepExisting->GetValue();
    options.remove = m_remove->GetValue();
    options.pattern = m_pattern->GetValue();
    options.hiddenAndStandalone = m_hiddenAndStandalone->GetValue();
    options.spanObjects = m_spanObjects->GetValue();
    return options;
}

// Each text is required only when its half is switched on. An empty prefix would give identifiers
// that are bare numbers, such as "1". A false answer keeps the dialog open after OK, so the user
// can correct the entry.
bool qbBulkBookmarkManagementDialog::Validate()
{
    if (m_add->GetValue() && m_prefix->GetValue().empty()) {
        wxMessageBox(_("Please enter an identifier prefix."), wxTheApp->GetAppDisplayName(), wxOK, this);
        return false;
    }
    if (m_remove->GetValue() && m_pattern->GetValue().empty()) {
        wxMessageBox(_("Please enter an identifier pattern."), wxTheApp->GetAppDisplayName(), wxOK, this);
        return false;
    }
    return wxDialog::Validate();
}

void qbBulkBookmarkManagementDialog::OnHelp(wxCommandEvent&)
{
    // Without a customization object the button does nothing.
    if (sm_uiCustomization)
        sm_uiCustomization->ShowHelp(kHelpTopic, this);
}
