#include "richtextutils/templates/FootnoteNumbering.h"

#include "richtextutils/AutomaticStyles.h"
#include "richtextutils/templates/TemplateHelpers.h"
#include "richtextutils/templates/wxRichTextFootnotesInfo.h"
#include "richtextutils/wxBulletInfo.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <memory>
#include <string>

namespace {

const wxChar* const kFootnoteTemplate = wxS("footnote");
// A mark repeats one symbol as often as the note's number: past this it is no longer a usable mark, and
// the number may come from a damaged document.
const int kMaxRepeatedMark = 1000;

wxString MakeMarkText(const wxRichTextFootnotesInfo& settings, const wxRichTextFootnote& footnote)
{
    const wxString& citation = footnote.m_citation;
    switch (settings.m_referenceStyleReference) {
    case wxRichTextFootnotesInfo::MarkBrackets:
        return "[" + citation + "]";
    case wxRichTextFootnotesInfo::MarkCustom: {
        wxString text = settings.m_endnotesCustomTextReference;
        text.Replace("%REF%", citation);
        if (text.length() == 1 && !settings.m_endnotesCustomTextCitation.Contains("%REF%"))
            text =
                wxString(text[0], static_cast<size_t>(wxMax(0, wxMin(footnote.m_order, kMaxRepeatedMark))));
        return text;
    }
    default:
        return citation;
    }
}

// Gives the paragraph the footnote style, or merges that style's attributes into its own style.
void ApplyFootnoteStyle(wxRichTextParagraph* paragraph, const wxRichTextFootnotesInfo& settings,
                        wxRichTextStyleSheet* sheet, wxRichTextParagraphStyleDefinition* footnoteStyle)
{
    if (!settings.m_alwaysApplyFootnoteStyle)
        return;
    wxRichTextAttr attributes(paragraph->GetAttributes());
    if (!settings.m_onlyApplyFootnoteAttributes) {
        attributes.SetParagraphStyleName(settings.m_footnoteStyle);
        paragraph->SetAttributes(attributes);
        return;
    }
    const wxString ownName = attributes.GetParagraphStyleName();
    wxRichTextParagraphStyleDefinition* ownStyle = sheet ? sheet->FindParagraphStyle(ownName) : nullptr;
    if (!ownStyle || !footnoteStyle)
        return;
    const wxString url = attributes.GetURL();
    const wxString listStyle = attributes.GetListStyleName();
    const bool hasNumber = attributes.HasBulletNumber();
    const int number = attributes.GetBulletNumber();
    const bool hasOutline = attributes.HasOutlineLevel();
    const int outline = attributes.GetOutlineLevel();

    wxRichTextAttr combined = ownStyle->GetStyleMergedWithBase(sheet);
    combined.Apply(footnoteStyle->GetStyleMergedWithBase(sheet));
    bool created = false;
    wxRichTextParagraphStyleDefinition* automatic =
        FindOrCreateAutomaticParagraphStyle(sheet, combined, ownName, created);
    if (!automatic)
        return;
    attributes = automatic->GetStyleMergedWithBase(sheet);
    attributes.SetParagraphStyleName(automatic->GetName());
    if (!url.empty())
        attributes.SetURL(url);
    if (hasNumber)
        attributes.SetBulletNumber(number);
    if (hasOutline)
        attributes.SetOutlineLevel(outline);
    if (!listStyle.empty())
        attributes.SetListStyleName(listStyle);
    paragraph->SetAttributes(attributes);
}

void PutMarkInFront(wxRichTextParagraph* paragraph, wxRichTextParagraphLayoutBox* target,
                    wxRichTextStyleSheet* sheet, const wxRichTextFootnotesInfo& settings,
                    const tlProperties& linkStyles, const wxRichTextFootnote& footnote, bool epubMarkup,
                    bool isEndnote)
{
    wxRichTextAttr mark;
    if (settings.m_referenceStyleReference == wxRichTextFootnotesInfo::MarkSuperscript) {
        mark.SetTextEffects(wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
        mark.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
    }
    const wxString& citationStyle = settings.m_footnoteCitationStyle;
    const bool withStyle = !citationStyle.empty() && citationStyle != "(none)";
    ApplyCharacterStyleToAttributes(target, sheet, mark, withStyle ? citationStyle : wxString());

    const long docId = footnote.m_inNote && isEndnote ? settings.m_endnotesDocId : footnote.m_docId1;
    wxRichTextLinkSpec link;
    link.SetTarget(wxString::Format("doc:%ld,%s", docId, footnote.m_bookmark1));
    link.SetLinkStyle(linkStyles.GetString("Footnote backlink"));
    if (!epubMarkup)
        link.SetBookmark(footnote.m_bookmark2);
    mark.SetURL(link.Format());

    wxRichTextObject* first = paragraph->GetChildCount() > 0 ? paragraph->GetChild(0) : nullptr;
    auto* markRun = new wxRichTextPlainText(MakeMarkText(settings, footnote), paragraph, &mark);
    auto* space = new wxRichTextPlainText(" ", paragraph);
    if (first) {
        paragraph->InsertChild(markRun, first);
        paragraph->InsertChild(space, first);
    } else {
        paragraph->AppendChild(markRun);
        paragraph->AppendChild(space);
    }
}

} // namespace

int wxRichTextFootnotesInfo::NumberFootnotes(int& counter, wxRichTextParagraphLayoutBox* container,
                                             int sectionNumber, const wxString& sectionTitle,
                                             wxRichTextFootnoteArray& notes, int citingDocId, int noteDocId,
                                             wxRichTextStyleSheet* targetSheet, int mode, bool inNote,
                                             bool updating) const
{
    if (!container)
        return 0;
    const wxString kind = mode == NumberAsEndnotes ? "endnote" : "footnote";
    const int format = mode == NumberAsEndnotes ? m_endnotesNumberingFormat : m_footnotesNumberingFormat;
    int rewrites = 0;
    wxRichTextObjectIterator it;
    it.Init(container, wxRichTextObjectIterator::Descend);
    for (it.FirstObject(); it.IsInlineObject(); it.NextObject()) {
        wxRichTextObject* object = it.GetObject();
        if (!IsSpecialObject(object, kFootnoteTemplate))
            continue;
        wxRichTextSpecialObject special;
        special.ReadFromObject(object);
        if (special.GetTemplateName() != kFootnoteTemplate)
            continue;
        wxRichTextFootnote old(special);
        // The in-note flag is not stored: as read, a note inside a note would differ from its numbered
        // self at every compile and be written again, and the note holding it with it.
        old.m_inNote = inNote;
        const bool takesPart = mode == NumberAllAsFootnotes ||
                               (mode == NumberOnlyFootnotes && old.m_noteMode == 1) ||
                               (mode == NumberAsEndnotes && old.m_noteMode != 1);
        if (!takesPart)
            continue;

        wxRichTextFootnote footnote(old);
        if (updating) {
            wxRichTextBuffer note;
            note.SetStyleSheet(container->GetStyleSheet());
            old.CopyTo(&note);
            const size_t collectedBefore = notes.GetCount();
            const int nested = NumberFootnotes(counter, &note, sectionNumber, sectionTitle, notes,
                                               citingDocId, noteDocId, targetSheet, mode, true, updating);
            bool restyled = false;
            if (targetSheet && note.GetStyleSheet())
                restyled = CopyStyleSheetWithAutomaticStyles(note.GetStyleSheet(), &note, targetSheet, targetSheet);
            footnote.CopyFrom(&note);
            // Numbering a book gives every note new bookmarks, but rarely touches the note's own text:
            // its stored text is kept then, since writing it again as XML was most of the numbering
            // (and a text that could not be read stays as it was instead of becoming an empty note).
            // A stored text that reads as nothing is kept in the form it was stored in, whatever that is:
            // writing the empty note over it would lose it for good.
            const bool unreadable =
                old.GetContent().GetChildren().IsEmpty() && !special.GetProperty(wxS("Content")).empty();
            const bool textKept = nested == 0 && !restyled && (old.GetVersion() == 1 || unreadable);

            const int number = counter;
            // "_<citing document>_<section>_<number>", as "%d" writes them, put together without the
            // formatting machinery: a book's every note is numbered at every compile.
            const std::string place = "_" + std::to_string(citingDocId) + "_" + std::to_string(sectionNumber) +
                                      "_" + std::to_string(number);
            footnote.m_bookmark1 = "ref_" + kind + "bookmark_start" + wxString(place);
            footnote.m_bookmark2 = "ref_" + kind + "bookmark_end" + wxString(place);
            footnote.m_citation = FormatCounterNumber(number, format);
            footnote.m_docId1 = citingDocId;
            footnote.m_docId2 = noteDocId;
            footnote.m_order = number;
            footnote.m_sectionTitle = sectionTitle;
            footnote.m_inNote = inNote;
            ++counter;

            // A note holding notes none of which changed is written only when its text is written again
            // in another form or with other styles; otherwise every compile would store its section.
            if (!footnote.IsEqual(old) || nested > 0 || (!textKept && notes.GetCount() > collectedBefore)) {
                if (textKept)
                    footnote.WriteFieldsToObject(special, old.GetVersion() == 1);
                else
                    footnote.WriteToObject(special);
                special.StoreInObject(object, true);
                ++rewrites;
            }
            rewrites += nested;
        }
        notes.Add(footnote);
    }
    return rewrites;
}

bool AppendFootnoteBody(wxRichTextParagraphLayoutBox* target, const wxRichTextFootnotesInfo& settings,
                        const tlProperties& linkStyles, const wxRichTextFootnote& footnote)
{
    if (!target)
        return true;
    wxRichTextStyleSheet* sheet = target->GetStyleSheet();
    wxRichTextParagraphStyleDefinition* footnoteStyle =
        sheet ? sheet->FindParagraphStyle(settings.m_footnoteStyle) : nullptr;
    const bool epubMarkup =
        settings.m_endnotesMode ? settings.m_epubMarkupForEndnotes : settings.m_epubTypeFootnoteMarkup;
    const bool isEndnote = settings.m_endnotesMode && footnote.m_noteMode != 1;

    wxRichTextParagraph* firstAppended = nullptr;
    wxRichTextParagraph* lastAppended = nullptr;
    for (wxRichTextObject* child : footnote.GetContent().GetChildren()) {
        auto* source = wxDynamicCast(child, wxRichTextParagraph);
        if (!source)
            continue;
        auto* paragraph = wxDynamicCast(source->Clone(), wxRichTextParagraph);
        if (paragraph->GetAttributes().GetParagraphStyleName().empty())
            paragraph->GetAttributes().SetParagraphStyleName("Normal");
        ApplyFootnoteStyle(paragraph, settings, sheet, footnoteStyle);
        if (!firstAppended && !settings.m_asideMarkup)
            PutMarkInFront(paragraph, target, sheet, settings, linkStyles, footnote, epubMarkup, isEndnote);
        target->AppendChild(paragraph);
        if (!firstAppended)
            firstAppended = paragraph;
        lastAppended = paragraph;
    }

    // Without the HTML element kind the paragraphs themselves carry the wrapper for the writers.
    if (epubMarkup && firstAppended) {
        firstAppended->GetProperties().SetProperty("div-start", true);
        firstAppended->GetProperties().SetProperty(
            "div-attributes", wxString("epub:type=\"footnote\" id=\"") + footnote.m_bookmark2 + "\"");
        lastAppended->GetProperties().SetProperty("div-end", true);
    }
    return true;
}
