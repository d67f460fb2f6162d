// What is left of Word's model once the body is read. Lists need nothing here: each paragraph keeps
// the number Word gives it, however Word counted, and books write the numbers that break the count.
// Word writes a dropped capital as a paragraph of its own in a frame: its letters join the
// paragraph they begin, which gets the drop-capitals setting. Word finds bookmarks whatever the case
// of a link's letters; a book does not, so links take the bookmark's own spelling.

#include "formats/wxRichTextDOCXHandler.h"

#include "richtextutils/AttributeRecords.h"
#include "richtextutils/RichTextAttributeRecord.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "ui/wxStringTable.h"

#include <wx/richtext/richtextstyles.h>

#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Every object below the buffer, without recursion.
template <typename Visit> void VisitObjects(wxRichTextBuffer* buffer, Visit visit)
{
    std::vector<wxRichTextObject*> pending{buffer};
    while (!pending.empty()) {
        wxRichTextObject* object = pending.back();
        pending.pop_back();
        visit(object);
        if (auto* composite = wxDynamicCast(object, wxRichTextCompositeObject))
            for (wxRichTextObject* child : composite->GetChildren())
                pending.push_back(child);
    }
}

} // namespace

void wxRichTextDOCXHandler::SetInstalledFontNames(const wxArrayString& names)
{
    m_installedFontNames = names;
    m_installedFontNamesGiven = true;
    m_substitutedFaces.clear();
}

wxString wxRichTextDOCXHandler::SubstituteFont(const wxString& face) const
{
    // Word's own names for the old generic faces, tried when nothing better is found.
    static const wxStringTable builtIn = [] {
        wxStringTable table;
        table.SetString("Times", "Times New Roman");
        table.SetString("Roman", "Times New Roman");
        table.SetString("Swiss", "Arial");
        return table;
    }();
    if (face.empty() || m_fontSubstitutionMethod == kFontSubstituteNone)
        return face;
    const auto known = m_substitutedFaces.find(face);
    if (known != m_substitutedFaces.end())
        return known->second;
    const bool withoutUserTable = m_fontSubstitutionMethod == 3 || m_fontSubstitutionMethod == 4;
    const int method = withoutUserTable ? int(kFontSubstituteInstalled) : m_fontSubstitutionMethod;
    const wxArrayString& installed =
        m_installedFontNamesGiven ? m_installedFontNames : GetInstalledFontNames();
    const wxString result = SubstituteFontName(face, installed, method, m_defaultFontName,
                                               withoutUserTable ? nullptr : m_fontSubstitutions, &builtIn);
    m_substitutedFaces.emplace(face, result);
    // A face is replaced once: the theme's typefaces are replaced before the styles take them, and
    // replacing the replacement again would lose the writer's choice (with "always", the table's
    // first choice would become the default font).
    m_substitutedFaces.emplace(result, result);
    return result;
}

void wxRichTextDOCXHandler::SubstituteThemeFonts()
{
    for (std::map<wxString, wxString>* fonts : {&m_majorFonts, &m_minorFonts}) {
        const auto found = fonts->find(m_fontScheme);
        if (found != fonts->end() && !found->second.empty())
            found->second = SubstituteFont(found->second);
    }
}

void wxRichTextDOCXHandler::SubstituteStyleFonts()
{
    wxRichTextStyleSheet* sheet = m_buffer->GetStyleSheet();
    if (!sheet || m_fontSubstitutionMethod == kFontSubstituteNone)
        return;
    const auto substitute = [this](wxRichTextAttr& attributes) {
        if (attributes.HasFontFaceName())
            attributes.SetFontFaceName(SubstituteFont(attributes.GetFontFaceName()));
    };
    const auto brought = [this](char kind, wxRichTextStyleDefinition* style) {
        return m_earlierStyles.count({kind, style->GetName()}) == 0;
    };
    for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i)
        if (brought('p', sheet->GetParagraphStyle(i)))
            substitute(sheet->GetParagraphStyle(i)->GetStyle());
    // Compatibility leaves the faces of everything but the paragraph styles as Word named them.
    if (m_fontSubstitutionMethod == 4)
        return;
    for (size_t i = 0; i < sheet->GetCharacterStyleCount(); ++i)
        if (brought('c', sheet->GetCharacterStyle(i)))
            substitute(sheet->GetCharacterStyle(i)->GetStyle());
    for (size_t i = 0; i < sheet->GetBoxStyleCount(); ++i)
        if (brought('b', sheet->GetBoxStyle(i)))
            substitute(sheet->GetBoxStyle(i)->GetStyle());
    for (size_t i = 0; i < sheet->GetListStyleCount(); ++i) {
        wxRichTextListStyleDefinition* list = sheet->GetListStyle(i);
        if (!brought('l', list))
            continue;
        substitute(list->GetStyle());
        for (int level = 0; level < 10; ++level)
            if (wxRichTextAttr* attributes = list->GetLevelAttributes(level))
                substitute(*attributes);
    }
}

void wxRichTextDOCXHandler::RepairInternalLinks()
{
    std::set<wxString> names;
    VisitObjects(m_buffer, [&names](wxRichTextObject* object) {
        wxRichTextSpecialObject special;
        if (IsSpecialObject(object) && special.ReadFromObject(object) && special.GetTemplateName() == "bookmark")
            names.insert(wxRichTextBookmarkObjectTemplate::GetBookmarkName(special));
    });
    // Two bookmarks that differ only in case leave a link to either as it is.
    std::map<wxString, wxString> folded;
    for (const wxString& name : names) {
        const auto [at, added] = folded.emplace(name.Lower(), name);
        if (!added)
            at->second.clear();
    }
    VisitObjects(m_buffer, [&](wxRichTextObject* object) {
        wxRichTextAttr& attributes = object->GetAttributes();
        if (!attributes.HasURL() || !attributes.GetURL().StartsWith("#"))
            return;
        const wxString target = attributes.GetURL().Mid(1);
        if (names.count(target))
            return;
        const auto found = folded.find(target.Lower());
        if (found != folded.end() && !found->second.empty())
            attributes.SetURL("#" + found->second);
    });
}

void wxRichTextDOCXHandler::MergeDropCapitals()
{
    // Each container's children are walked once, however many capitals a (hostile) file has.
    std::unordered_map<wxRichTextParagraph*, int> lines;
    std::vector<wxRichTextCompositeObject*> containers;
    std::unordered_set<wxRichTextCompositeObject*> seen;
    for (const auto& [paragraph, count] : m_dropCapitals) {
        auto* container = wxDynamicCast(paragraph->GetParent(), wxRichTextCompositeObject);
        if (container && lines.emplace(paragraph, count).second && seen.insert(container).second)
            containers.push_back(container);
    }
    m_dropCapitals.clear();
    for (wxRichTextCompositeObject* container : containers) {
        wxRichTextObjectList& children = container->GetChildren();
        for (wxRichTextObjectList::compatibility_iterator node = children.GetFirst(); node;) {
            wxRichTextObjectList::compatibility_iterator following = node->GetNext();
            auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
            const auto found = paragraph ? lines.find(paragraph) : lines.end();
            if (found == lines.end()) {
                node = following;
                continue;
            }
            wxString text;
            bool onlyText = true;
            for (wxRichTextObject* child : paragraph->GetChildren()) {
                if (auto* run = wxDynamicCast(child, wxRichTextPlainText))
                    text += run->GetText();
                else
                    onlyText = false;
            }
            auto* next = following ? wxDynamicCast(following->GetData(), wxRichTextParagraph) : nullptr;
            // Only a few letters make a capital, and only text begins with one: not a table, nor a picture.
            auto* first = next && next->GetChildCount() > 0 ? wxDynamicCast(next->GetChild(0), wxRichTextPlainText) : nullptr;
            if (!text.empty() && text.length() <= 64 && onlyText && first) {
                first->SetText(text + first->GetText());
                RichTextAttributeRecord record = ReadObjectAdvancedAttributes(next);
                record.m_flags |= RichTextAttributeRecord::kDropCaps;
                record.m_dropCapsEnabled = true;
                record.m_dropCapsMode = 0;
                record.m_dropCapsLineCount = found->second;
                record.m_dropCapsCharCount = int(text.length());
                WriteObjectAdvancedAttributes(next, record);
                // Its letters now begin the next paragraph: kept, they would stand in the book twice.
                children.Erase(node);
                delete paragraph;
            }
            node = following;
        }
    }
}

void wxRichTextDOCXHandler::PostProcess()
{
    MergeDropCapitals();
    if (wxRichTextStyleSheet* sheet = m_removePageBreaks ? m_buffer->GetStyleSheet() : nullptr)
        for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i) {
            wxRichTextAttr& style = sheet->GetParagraphStyle(i)->GetStyle();
            if (style.HasPageBreak())
                style.SetFlags(style.GetFlags() & ~wxTEXT_ATTR_PAGE_BREAK);
        }
    ApplyDocumentDefaults();
    SubstituteStyleFonts();
    ApplyContextualSpacing(m_buffer);
    // References learn what they point at: a bookmark, a marked range or a numbered caption.
    if (m_importCrossReferences) {
        FinishReferenceRanges(m_referenceTable, *m_buffer);
        ResolveCrossReferences(m_referenceTable, *m_buffer);
    }
    ClearReferenceTable(m_referenceTable);
    ConvertHeadingNumbering();
    // Before the links' formatting may move into automatic styles.
    RepairInternalLinks();
    m_buffer->UpdateRanges();
    // Direct formatting becomes the automatic styles every other import gives.
    if (m_buffer->GetStyleSheet()) {
        wxAutomaticStylesHelper helper(m_buffer);
        helper.ConvertToAutomaticStyles();
    }
    m_buffer->Invalidate(wxRICHTEXT_ALL);
}
