// Footnotes, endnotes and comments of a Word document. The notes live in parts of their own and are
// read, each into a buffer, before the body; a reference in the text becomes a footnote object that
// carries a copy of its note. A comment spans text between two range marks; the start mark becomes a
// comment object carrying the comment's text, the end mark closes it.

#include "formats/wxRichTextDOCXHandler.h"

#include "formats/SafeXmlDocument.h"
#include "foundation/StringHelpers.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/intl.h>

#include <algorithm>

namespace {

// More notes than any book holds; the rest of a document claiming more keeps its text only.
constexpr size_t kMostNotes = 20000;
constexpr size_t kMostCommentCharacters = 100000;
constexpr size_t kMostCommentCharactersInAll = 16 * 1024 * 1024;
// Characters all copies of notes may hold together: far beyond any book, well inside the memory of
// one import.
constexpr size_t kMostCopiedNoteCharacters = 16 * 1024 * 1024;

// The space Word writes after a note's number belongs to the number, not to the note.
void TrimNoteStart(wxRichTextParagraphLayoutBox& note)
{
    auto* first = note.GetChildCount() ? wxDynamicCast(note.GetChild(0), wxRichTextParagraph) : nullptr;
    if (!first)
        return;
    while (first->GetChildCount() > 0) {
        auto* text = wxDynamicCast(first->GetChild(0), wxRichTextPlainText);
        if (!text)
            return;
        wxString rest = text->GetText();
        rest.Trim(false);
        if (!rest.empty()) {
            text->SetText(rest);
            return;
        }
        if (first->GetChildCount() == 1) {
            text->SetText(wxString());
            return;
        }
        first->RemoveChild(text, true);
    }
}

void CollectText(const SafeXmlNode* element, wxString& text, int depth)
{
    if (depth > 100 || text.length() > kMostCommentCharacters)
        return;
    for (const SafeXmlNode* child = element->GetFirstChild(); child; child = child->GetNext()) {
        if (!child->IsElement())
            continue;
        const wxString& name = child->GetName();
        if (name == "w:t")
            text += child->GetContent();
        else if (name == "w:tab")
            text += " ";
        else if (name == "w:br" || name == "w:cr")
            text += "\n";
        else if (name == "w:p") {
            if (!text.empty())
                text += "\n";
            CollectText(child, text, depth + 1);
        } else if (name != "w:instrText" && name != "w:delText" && name != "w:rPr" && name != "w:pPr")
            CollectText(child, text, depth + 1);
    }
}

} // namespace

bool wxRichTextDOCXHandler::ReadNotesAndComments(const wxString& prefix)
{
    const wxString mainPart = m_currentPart;
    const struct
    {
        const char* part;
        const char* element;
        std::map<wxString, std::unique_ptr<wxRichTextParagraphLayoutBox>>* notes;
    } kinds[] = {{"footnotes.xml", "w:footnote", &m_footnotes}, {"endnotes.xml", "w:endnote", &m_endnotes}};
    for (const auto& kind : kinds) {
        SafeXmlDocument part;
        if (!ReadPart(prefix + kind.part, part, false)) {
            if (!m_error.empty())
                return false;
            continue;
        }
        // Links in a note are relationships of the notes' part.
        m_currentPart = kind.part;
        m_readingNotes = true;
        for (SafeXmlNode* note : part.GetRoot()->FindChildren(kind.element)) {
            const wxString type = note->GetAttribute("w:type");
            const wxString id = note->GetAttribute("w:id").Left(64);
            // The separator lines above the notes of a page are Word's drawing, not notes.
            if (id.empty() || (!type.empty() && type != "normal") || kind.notes->count(id))
                continue;
            if (kind.notes->size() >= kMostNotes) {
                AddLogMessage(wxString::Format(_("Only the first %d notes were imported."), int(kMostNotes)));
                break;
            }
            auto content = std::make_unique<wxRichTextParagraphLayoutBox>();
            wxRichTextCompositeObject* slot = content.get();
            const bool ok = ImportElements(note, slot, 2, nullptr);
            if (!ok) {
                m_currentPart = mainPart;
                m_readingNotes = false;
                return false;
            }
            if (content->GetChildCount() == 0)
                content->AddParagraph(wxString());
            TrimNoteStart(*content);
            content->UpdateRanges();
            (*kind.notes)[id] = std::move(content);
        }
    }
    m_currentPart = mainPart;
    m_readingNotes = false;

    SafeXmlDocument comments;
    if (!ReadPart(prefix + "comments.xml", comments, false))
        return m_error.empty();
    size_t commentCharacters = 0;
    for (SafeXmlNode* comment : comments.GetRoot()->FindChildren("w:comment")) {
        const wxString id = comment->GetAttribute("w:id").Left(64);
        if (id.empty() || m_comments.count(id))
            continue;
        if (m_comments.size() >= kMostNotes || commentCharacters >= kMostCommentCharactersInAll)
            break;
        wxRichTextNoteInfo& note = m_comments[id];
        CollectText(comment, note.text, 0);
        note.text = note.text.Left(kMostCommentCharacters);
        commentCharacters += note.text.length();
        note.author = comment->GetAttribute("w:author").Left(256);
        note.initials = comment->GetAttribute("w:initials").Left(64);
        wxDateTime date;
        const wxString stamp = comment->GetAttribute("w:date").Left(64);
        if (!stamp.empty() && date.ParseISOCombined(stamp.Left(19)))
            note.date = date.FormatISOCombined(' ');
    }
    return true;
}

bool wxRichTextDOCXHandler::ReadComment(const wxString& id, wxRichTextNoteInfo& note) const
{
    const auto found = m_comments.find(id);
    if (found == m_comments.end())
        return false;
    note = found->second;
    return true;
}

void wxRichTextDOCXHandler::ImportNoteReference(const SafeXmlNode* element, wxRichTextCompositeObject* container)
{
    auto* paragraph = wxDynamicCast(container, wxRichTextParagraph);
    const wxString id = element->GetAttribute("w:id");
    if (!m_templates || !paragraph || id.empty() || m_readingNotes)
        return;
    const bool endnote = element->GetName() == "w:endnoteReference";
    auto& notes = endnote ? m_endnotes : m_footnotes;
    const auto found = notes.find(id);
    wxRichTextSpecialObjectTemplate* footnoteTemplate = m_templates->FindTemplate("footnote");
    if (found == notes.end() || !footnoteTemplate)
        return;
    const size_t length = size_t(std::max(0L, found->second->GetOwnRange().GetLength())) + 1;
    if (m_copiedNoteLength + length > kMostCopiedNoteCharacters) {
        if (m_copiedNoteLength <= kMostCopiedNoteCharacters)
            AddLogMessage(_("Some note references were left out: the document repeats its notes beyond any book."));
        m_copiedNoteLength = kMostCopiedNoteCharacters + 1;
        return;
    }
    m_copiedNoteLength += length;
    wxRichTextFootnote record;
    record.m_bookmark1 = "Footnote" + id;
    // An endnote stays one: the project's choice applies only to notes that did not say.
    record.m_noteMode = endnote ? 2 : 1;
    record.CopyFrom(found->second.get());
    wxRichTextSpecialObject special;
    special.SetTemplateName("footnote");
    record.WriteToObject(special);
    if (wxRichTextObject* object = footnoteTemplate->CreateObject(special, wxRichTextAttr())) {
        object->SetParent(paragraph);
        paragraph->AppendChild(object);
    }
}

void wxRichTextDOCXHandler::ImportCommentRange(const SafeXmlNode* element, wxRichTextCompositeObject* container,
                                               bool start)
{
    auto* paragraph = wxDynamicCast(container, wxRichTextParagraph);
    const wxString id = element->GetAttribute("w:id").Left(64);
    if (!m_templates || !paragraph || !m_templates->FindTemplate("comment"))
        return;
    wxRichTextNoteInfo note;
    if (start) {
        if (!ReadComment(id, note))
            return;
        if (note.initials.empty() && !note.author.empty()) {
            const wxString initials = Initials(note.author);
            if (initials.length() > 1)
                note.initials = initials;
        }
    }
    auto* field = new wxRichTextField(wxString(), paragraph);
    wxRichTextProperties& properties = field->GetProperties();
    // Text values spelled out: a bare literal would choose the property's boolean form.
    const auto set = [&properties](const char* name, const wxString& value) { properties.SetProperty(name, value); };
    set("FieldType", "comment");
    set("object-name", "comment");
    set(start ? "StartTag" : "EndTag", "yes");
    set("ActualTag", "comment");
    set("Tag", "comment");
    set("TagId", id);
    set("FieldObjectNameOverride", "!");
    if (start)
        note.WriteToProperties(properties);
    paragraph->AppendChild(field);
}
