// Notes of documents made by other programs. Each writes a note as a link to the note's body, which
// stands elsewhere in the document and links back:
//   - section/div/aside/ol of the "footnotes" kind (class, role "doc-endnotes", epub:type "footnotes",
//     "endnotes" or "rearnotes") holding one li with an id per note (Pandoc; Markdown converters, calibre
//     among them, write a div of class "footnote");
//   - a div with the id sdfootnoteN or sdendnoteN whose first anchor is the target (LibreOffice);
//   - an aside, div or section whose epub:type or role says footnote, endnote or rearnote (Epub 3).
//   - a paragraph or div that opens (inside at most a span or sup) with an anchor whose id a link
//     points at and which links back itself (this program's own books, and others that number
//     their notes the same way).
// A body that some link points at is read into a container of its own before the rest of the
// document, its back-link left out; the link becomes a footnote object carrying it, and the body is
// not read again where it stands. A body that nothing points at stays text where it is.

#include "formats/wxRichTextHTMLAdvHandler.h"

#include "formats/wxRichTextHTMLImport.h"
#include "richtextutils/MarkupNames.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/tokenzr.h>

#include <set>

namespace {

// Enough for any book; a document claiming more notes is read with the rest as text.
constexpr size_t kMostNotes = 20000;

bool HasWord(const wxString& text, const wxString& word)
{
    wxStringTokenizer words(text, " \t");
    while (words.HasMoreTokens())
        if (words.GetNextToken() == word)
            return true;
    return false;
}

bool IsNotesSection(const wxSimpleHtmlTag* token)
{
    if (!(token->NameIs("section") || token->NameIs("div") || token->NameIs("aside") || token->NameIs("ol")))
        return false;
    const wxString className = token->GetAttributeValue("class");
    const wxString epubType = token->GetAttributeValue("epub:type");
    return HasWord(className, "footnotes") || HasWord(className, "footnote") ||
           token->GetAttributeValue("role") == "doc-endnotes" || HasWord(epubType, "footnotes") ||
           HasWord(epubType, "endnotes") || HasWord(epubType, "rearnotes");
}

bool IsSingleNote(const wxSimpleHtmlTag* token)
{
    const wxString id = token->GetAttributeValue("id");
    if (token->NameIs("div") && (id.StartsWith("sdfootnote") || id.StartsWith("sdendnote")))
        return true;
    if (!(token->NameIs("aside") || token->NameIs("div") || token->NameIs("section")) || id.empty())
        return false;
    const wxString epubType = token->GetAttributeValue("epub:type");
    const wxString role = token->GetAttributeValue("role");
    return HasWord(epubType, "footnote") || HasWord(epubType, "endnote") || HasWord(epubType, "rearnote") ||
           (token->NameIs("aside") && HasWord(epubType, "note")) || role == "doc-footnote" ||
           role == "doc-endnote";
}

// Where an Epub 3 aside asks its note to stand: 1 at the foot of the page, 2 with the notes at the
// end (rearnote, and endnote that replaced it); 0 (as the book's settings say) for a plain note and
// anything else.
int AsideNoteMode(const wxSimpleHtmlTag* token)
{
    if (!token->NameIs("aside"))
        return 0;
    const wxString epubType = token->GetAttributeValue("epub:type");
    if (HasWord(epubType, "footnote"))
        return 1;
    return HasWord(epubType, "rearnote") || HasWord(epubType, "endnote") ? 2 : 0;
}

// The target of a link within the document ("#x"), or empty.
wxString InternalTarget(const wxSimpleHtmlTag* link)
{
    const wxString href = link->GetAttributeValue("href");
    return href.StartsWith("#") ? href.Mid(1) : wxString();
}

bool IsBackLink(const wxSimpleHtmlTag* link, const std::set<wxString>& referenceIds)
{
    const wxString className = link->GetAttributeValue("class");
    // Markdown converters name the place of a reference "fnref"; some programs rename it but not the
    // link back to it.
    return referenceIds.count(InternalTarget(link)) > 0 || InternalTarget(link).StartsWith("fnref") ||
           HasWord(className, "footnote-back") ||
           HasWord(className, "footnote-backref") || HasWord(className, "sdfootnotesym") ||
           HasWord(className, "sdendnotesym") || link->GetAttributeValue("role") == "doc-backlink";
}

// The opening anchor of a note paragraph that carries the note's number and the link back to its
// reference, or null.
wxSimpleHtmlTag* BackLinkedParagraphAnchor(wxSimpleHtmlTag* token, const std::set<wxString>& targets)
{
    if (!(token->NameIs("p") || token->NameIs("div")))
        return nullptr;
    wxSimpleHtmlTag* inner = token->GetNext();
    for (int wrappers = 0; inner && wrappers < 2 && inner->GetType() == wxSimpleHtmlTag_Open &&
                           (inner->NameIs("span") || inner->NameIs("sup"));
         ++wrappers)
        inner = inner->GetNext();
    if (!inner || inner->GetType() != wxSimpleHtmlTag_Open || !inner->NameIs("a"))
        return nullptr;
    const wxString id = inner->GetAttributeValue("id");
    if (id.empty() || !targets.count(id) || InternalTarget(inner).empty())
        return nullptr;
    return inner;
}

struct NoteBody
{
    wxSimpleHtmlTag* open;
    wxSimpleHtmlTag* close;
    std::vector<wxString> keys;
    int mode = 0;
};

} // namespace

void wxRichTextHTMLAdvHandler::ImportNoteBodies(wxRichTextHTMLImportContext& context,
                                                wxRichTextStyleSheet* earlierStyles, wxRichTextBuffer* buffer)
{
    wxSimpleHtmlTag* first = context.m_document.GetTopLevelTag() ? context.m_document.GetTopLevelTag()->GetFirstChild()
                                                                 : nullptr;
    // What links point at, and the ids of the links themselves (where back-links point).
    std::set<wxString> targets;
    std::set<wxString> referenceIds;
    for (wxSimpleHtmlTag* t = first; t; t = t->GetNext()) {
        if (t->GetType() != wxSimpleHtmlTag_Open || !t->NameIs("a"))
            continue;
        const wxString target = InternalTarget(t);
        if (target.empty())
            continue;
        targets.insert(target);
        for (const wxSimpleHtmlTag* holder : {static_cast<const wxSimpleHtmlTag*>(t), static_cast<const wxSimpleHtmlTag*>(t->GetPrevious())}) {
            if (!holder || holder->GetType() != wxSimpleHtmlTag_Open)
                continue;
            for (const char* attribute : {"id", "name"}) {
                const wxString id = holder->GetAttributeValue(attribute);
                if (!id.empty())
                    referenceIds.insert(id);
            }
        }
    }
    if (targets.empty())
        return;

    std::vector<NoteBody> bodies;
    std::vector<std::pair<wxSimpleHtmlTag*, wxSimpleHtmlTag*>> wholeSections;
    for (wxSimpleHtmlTag* t = first; t && bodies.size() < kMostNotes; t = t->GetNext()) {
        if (t->GetType() != wxSimpleHtmlTag_Open)
            continue;
        if (IsNotesSection(t)) {
            wxSimpleHtmlTag* close = context.ClosingTag(t);
            if (!close)
                continue;
            bool allUsed = true;
            bool any = false;
            int ordinal = 0;
            for (wxSimpleHtmlTag* item = t->GetNext(); item && item != close; item = item->GetNext()) {
                if (item->GetType() != wxSimpleHtmlTag_Open || !item->NameIs("li"))
                    continue;
                ++ordinal;
                wxSimpleHtmlTag* itemClose = context.ClosingTag(item);
                // Some converters rename the notes' ids but not the links to them, which keep the
                // numbered names the Markdown converters give ("fn:1", "fn1").
                std::vector<wxString> keys{item->GetAttributeValue("id")};
                for (const char* form : {"fn:%d", "fn%d", "fn-%d"})
                    keys.push_back(wxString::Format(form, ordinal));
                std::vector<wxString> used;
                for (const wxString& key : keys)
                    if (!key.empty() && targets.count(key))
                        used.push_back(key);
                if (!itemClose || used.empty()) {
                    allUsed = false;
                    continue;
                }
                bodies.push_back({item, itemClose, used});
                any = true;
                item = itemClose;
            }
            if (any && allUsed)
                wholeSections.emplace_back(t, close);
            t = close;
        } else if (IsSingleNote(t)) {
            wxSimpleHtmlTag* close = context.ClosingTag(t);
            if (!close)
                continue;
            NoteBody body{t, close, {t->GetAttributeValue("id")}, AsideNoteMode(t)};
            for (wxSimpleHtmlTag* inner = t->GetNext(); inner && inner != close; inner = inner->GetNext())
                if (inner->GetType() == wxSimpleHtmlTag_Open && inner->NameIs("a"))
                    for (const char* attribute : {"name", "id"}) {
                        const wxString key = inner->GetAttributeValue(attribute);
                        if (!key.empty())
                            body.keys.push_back(key);
                    }
            bool used = false;
            for (const wxString& key : body.keys)
                used = used || targets.count(key) > 0;
            if (used)
                bodies.push_back(body);
            t = close;
        } else if (wxSimpleHtmlTag* anchor = BackLinkedParagraphAnchor(t, targets)) {
            wxSimpleHtmlTag* close = context.ClosingTag(t);
            wxSimpleHtmlTag* anchorEnd = context.ClosingTag(anchor);
            if (!close || !anchorEnd)
                continue;
            // The number and its link back stay out of the note's text.
            context.m_skipRanges[anchor] = anchorEnd;
            bodies.push_back({t, close, {anchor->GetAttributeValue("id")}});
            t = close;
        }
    }

    for (const NoteBody& body : bodies) {
        // The back-links and the note's own number stay out of its text.
        for (wxSimpleHtmlTag* inner = body.open->GetNext(); inner && inner != body.close; inner = inner->GetNext())
            if (inner->GetType() == wxSimpleHtmlTag_Open && inner->NameIs("a") && IsBackLink(inner, referenceIds))
                if (wxSimpleHtmlTag* linkEnd = context.ClosingTag(inner)) {
                    context.m_skipRanges[inner] = linkEnd;
                    inner = linkEnd;
                }
        auto content = std::make_unique<wxRichTextParagraphLayoutBox>();
        wxRichTextHTMLImportState noteState;
        wxSimpleHtmlTag* token = body.open->GetNext();
        ++context.m_containerDepth;
        ImportTags(token, body.open->GetName(), body.open->GetLevel(), noteState, context, earlierStyles,
                   content.get(), buffer);
        --context.m_containerDepth;
        FlushParagraph(noteState, content.get(), true);
        delete noteState.m_pendingParagraph;
        // White space between the left-out number and the text starts no word of the note.
        if (auto* paragraph = wxDynamicCast(content->GetChildren().IsEmpty() ? nullptr
                                                : content->GetChildren().GetFirst()->GetData(),
                                            wxRichTextParagraph))
            if (auto* run = wxDynamicCast(paragraph->GetChildren().IsEmpty() ? nullptr
                                              : paragraph->GetChildren().GetFirst()->GetData(),
                                          wxRichTextPlainText)) {
                wxString text = run->GetText();
                text.Trim(false);
                if (text.length() != run->GetText().length() && !text.empty())
                    run->SetText(text);
            }
        const size_t index = context.m_notes.size();
        context.m_notes.push_back(std::move(content));
        context.m_noteModes.push_back(body.mode);
        for (const wxString& key : body.keys)
            context.m_noteIds.emplace(key, index);
        context.m_skipRanges[body.open] = body.close;
    }
    for (const auto& section : wholeSections)
        context.m_skipRanges[section.first] = section.second;
}

bool wxRichTextHTMLAdvHandler::ImportNoteReference(wxSimpleHtmlTag*& token, wxRichTextHTMLImportState& state,
                                                   wxRichTextHTMLImportContext& context,
                                                   wxRichTextParagraphLayoutBox* container, wxRichTextBuffer* buffer)
{
    const auto found = context.m_noteIds.find(InternalTarget(token));
    if (found == context.m_noteIds.end())
        return false;
    wxSimpleHtmlTag* end = context.ClosingTag(token);
    if (!end)
        return false;
    wxRichTextParagraphLayoutBox* note = context.m_notes[found->second].get();
    // A note is carried by one reference; another link to the same body stays a link.
    if (!note)
        return false;
    wxRichTextFootnote record;
    record.CopyFrom(note);
    record.m_noteMode = context.m_noteModes[found->second];
    wxRichTextSpecialObject special;
    special.SetTemplateName("footnote");
    record.WriteToObject(special);
    wxRichTextAttr attributes = GetCurrentCharacterAttributes(state, buffer ? buffer->GetStyleSheet() : nullptr);
    attributes.SetTextEffectFlags(attributes.GetTextEffectFlags() & ~wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
    attributes.SetTextEffects(attributes.GetTextEffects() & ~wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
    attributes.SetFlags(attributes.GetFlags() & ~wxTEXT_ATTR_URL);
    UpdatePartialParagraph(state);
    if (!state.m_pendingParagraph)
        NewParagraph(state, container, context.m_paragraphStyle, context);
    wxRichTextObject* object = nullptr;
    if (wxRichTextSpecialObjectTemplates* registry = GetSpecialObjectTemplates())
        if (wxRichTextSpecialObjectTemplate* footnote = registry->FindTemplate("footnote"))
            object = footnote->CreateObject(special, attributes);
    if (!object) {
        auto* field = new wxRichTextField("footnote");
        field->SetAttributes(attributes);
        special.StoreInObject(field, true);
        object = field;
    }
    object->SetParent(state.m_pendingParagraph);
    state.m_pendingParagraph->AppendChild(object);
    context.m_notes[found->second].reset();
    token = end;
    return true;
}
