/*
 * Writes a rich text buffer as one DTBook document: prolog and head, then the text split into
 * front, body and rear matter. WriteDocument drives it, and WriteBuffer works out the section ids
 * that bound the divisions before any paragraph is written. As the inherited writer walks the
 * buffer, the paragraph hooks compare section marks with those ids and keep m_inDivision and
 * m_openLevels in step with the tags already in the stream. Runs pass through separate overrides
 * that escape the text and wrap it in structural elements.
 */
#include "formats/wxRichTextDTBHandler.h"

#include "foundation/FontTextForms.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextConversions.h"
#include "richtextutils/MarkupNames.h"

#include <wx/filename.h>

#include <algorithm>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextDTBHandler, wxRichTextHTMLAdvHandler);

namespace {

const char* const kPublicId = "-//NISO//DTD dtbook 2005-3//EN";
const char* const kSystemId = "http://www.daisy.org/z3986/2005/dtbook-2005-3.dtd";
const char* const kNamespace = "http://www.daisy.org/z3986/2005/dtbook/";

// XML 1.0 forbids this control character, so WriteText turns it into a space before forbidden
// characters are stripped; otherwise the words on either side would run together.
const wchar_t kLineBreakCharacter = 0x1D;

wxString Escaped(wxString text)
{
    EscapeXml(text);
    return text;
}

// A metadata value inside a double-quoted attribute.
wxString EscapedAttribute(wxString text)
{
    wxRichTextHTMLAdvHandler::RemoveXMLForbiddenCharacters(text);
    EscapeXml(text);
    // Done after EscapeXml, so that the ampersand of the new entity does not go through the
    // escaping.
    text.Replace("\"", "&quot;");
    return text;
}

// Gives -1 for a null paragraph or a missing property, so -1 cannot serve as a real section id.
long SectionMark(wxRichTextObject* paragraph, const char* name)
{
    if (!paragraph || !paragraph->GetProperties().HasProperty(name))
        return -1;
    return paragraph->GetProperties().GetPropertyLong(name);
}

bool Contains(const wxArrayString& list, const char* value)
{
    return list.Index(value, true) != wxNOT_FOUND;
}

bool ContainsAny(const wxArrayString& list, std::initializer_list<const char*> values)
{
    for (const char* value : values)
        if (Contains(list, value))
            return true;
    return false;
}

int Position(const std::vector<int>& ids, int id)
{
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id)
            return static_cast<int>(i);
    return -1;
}

} // namespace

wxRichTextDTBHandler::wxRichTextDTBHandler(const wxString& name, const wxString& extension, int type)
    : wxRichTextHTMLAdvHandler(name, extension, type)
{
    Init();
}

void wxRichTextDTBHandler::Init()
{
    SetDTBookLevel(300);
    m_frontStart = m_frontEnd = m_bodyStart = m_bodyEnd = m_rearStart = m_rearEnd = -1;
}

bool wxRichTextDTBHandler::CanHandle(const wxString& filename) const
{
    const wxString extension = wxFileName(filename).GetExt().Lower();
    return extension == "dtb" || extension == "dtbook";
}

bool wxRichTextDTBHandler::WriteDocument(wxRichTextBuffer* buffer, wxUTF8TextSink& stream)
{
    ClearState();
    m_buffer = buffer;
    const bool frame = !(GetFlags() & wxRICHTEXT_HANDLER_NO_HEADER_FOOTER);
    if (frame)
        stream << WriteHeader();
    WriteBuffer(buffer, stream);
    if (frame)
        stream << WriteFooter();
    m_buffer = nullptr;
    return true;
}

wxString wxRichTextDTBHandler::WriteHeader() const
{
    wxString header;
    header << "<?xml version='1.0' encoding='utf-8'?>";
    // DTBook has no link element of its own for display: readers take the style sheet from the
    // prolog's processing instruction.
    for (const wxString& name : m_linkedStyleSheets)
        header << "\n<?xml-stylesheet type=\"text/css\" href=\"" << EscapedAttribute(name) << "\"?>";
    // Each style sheet instruction starts with a newline instead of ending in one, so the last
    // needs this break before the DOCTYPE.
    if (!m_linkedStyleSheets.IsEmpty())
        header << "\n";
    header << "<!DOCTYPE dtbook PUBLIC \"" << kPublicId << "\" \"" << kSystemId << "\">\n";
    header << "<dtbook xmlns=\"" << kNamespace << "\" version=\"2005-3\" xml:lang=\"" << m_language
           << "\">\n";
    header << "<head>\n";
    auto meta = [&header](const wxString& name, const wxString& value) {
        if (!value.empty())
            header << "<meta content=\"" << value << "\" name=\"" << name << "\"/>\n";
    };
    meta("dc:Title", EscapedAttribute(m_metadata.m_title));
    meta("dc:Creator", EscapedAttribute(m_metadata.m_author));
    meta("dc:Subject", EscapedAttribute(m_metadata.m_subject));
    meta("dc:Publisher", EscapedAttribute(m_metadata.m_publisher));
    meta("dc:Date", EscapedAttribute(m_metadata.m_date));
    meta("dc:Identifier", EscapedAttribute(m_metadata.m_identifier));
    meta("dtb:uid", EscapedAttribute(m_metadata.m_identifier));
    meta("dc:Language", m_language);
    header << "</head>\n"
           << "<book showin=\"blp\">\n";
    return header;
}

wxString wxRichTextDTBHandler::WriteFooter() const
{
    return "</book>\n</dtbook>\n";
}

bool wxRichTextDTBHandler::WriteBuffer(wxRichTextBuffer* buffer, wxUTF8TextSink& stream)
{
    // Set here too, because this method can be called without WriteDocument and the paragraph
    // hooks compare parents with m_buffer.
    m_buffer = buffer;
    FindMatterSections(buffer);
    wxRichTextDrawingContext drawingContext(buffer);
    buffer->Defragment(drawingContext);
    buffer->UpdateRanges();
    // The bookmarks that links name, so that the ids made for pictures keep clear of them.
    CollectUsedIdentifiers(buffer);
    return WriteContainer(buffer, stream);
}

void wxRichTextDTBHandler::WriteText(wxRichTextObject*, wxString& text)
{
    text.Replace(wxString(kLineBreakCharacter), " ");
    ApplyHyphenationDictionary(text);
    // Replacements run on the source characters, as in the HTML pages, so that none can put a bare
    // markup character into the document or break an escape.
    for (size_t i = 0; i < m_substituteFrom.GetCount() && i < m_substituteTo.GetCount(); ++i) {
        // Pairs apply in order, each to the result of the one before: with a to b and then b to c,
        // an a ends up as c.
        if (!m_substituteFrom[i].empty())
            text.Replace(m_substituteFrom[i], m_substituteTo[i]);
    }
    // A character XML forbids would make the whole document unreadable.
    m_droppedCharacters += RemoveXMLForbiddenCharacters(text);
    EscapeXml(text);
}

// Both formatting hooks call this for the same run and must get the same list, or the tags would
// not match. The result also depends on the open element stack, which therefore has to be the same
// at both calls.
wxArrayString wxRichTextDTBHandler::FormattingElements(const wxRichTextAttr& ownAttrs) const
{
    wxArrayString elements;
    auto add = [&](const char* name) {
        // An element object may already hold the run in the same element.
        if (GetOpenElements().Index(name) == wxNOT_FOUND)
            elements.Add(name);
    };
    if (ownAttrs.HasCharacterStyleName() && IsCodeCharacterStyle(ownAttrs.GetCharacterStyleName()))
        add("code");
    if (ownAttrs.HasFontWeight() && IsBoldFontWeight(ownAttrs.GetFontWeight()))
        add("strong");
    if (ownAttrs.HasFontItalic() && ownAttrs.GetFontStyle() == wxFONTSTYLE_ITALIC)
        add("em");
    if (ownAttrs.HasTextEffects()) {
        // An effect counts only when its bit is set in both the values and the flags. Superscript
        // wins over subscript, so a run cannot get both elements.
        if (ownAttrs.GetTextEffects() & ownAttrs.GetTextEffectFlags() & wxTEXT_ATTR_EFFECT_SUPERSCRIPT)
            add("sup");
        else if (ownAttrs.GetTextEffects() & ownAttrs.GetTextEffectFlags() & wxTEXT_ATTR_EFFECT_SUBSCRIPT)
            add("sub");
    }
    return elements;
}

void wxRichTextDTBHandler::BeginCharacterFormatting(wxRichTextObject* object, const wxRichTextAttr&,
                                                    const wxRichTextAttr& ownAttrs, const wxRichTextAttr&,
                                                    wxUTF8TextSink& stream, bool& spanOpened)
{
    wxArrayString elements = FormattingElements(ownAttrs);
    wxString id = object ? object->GetProperties().GetPropertyString("Id") : wxString();
    const bool hasId = MakeXMLSafeName(id) && AddWrittenId(id);
    // A span is opened only to carry an id that no other element can. A bold italic run with the
    // unused id n1 gets the id on strong alone; an unformatted one gets a span; a repeated id is
    // dropped.
    spanOpened = elements.IsEmpty() && hasId;
    if (spanOpened)
        elements.Add("span");
    for (size_t i = 0; i < elements.GetCount(); ++i) {
        stream << "<" << elements[i];
        if (i == 0 && hasId)
            stream << " id=\"" << id << "\"";
        stream << ">";
    }
}

void wxRichTextDTBHandler::EndCharacterFormatting(wxRichTextObject*, const wxRichTextAttr&,
                                                  const wxRichTextAttr& ownAttrs, wxUTF8TextSink& stream,
                                                  bool spanOpened)
{
    wxArrayString elements = FormattingElements(ownAttrs);
    // The flag has to come from the opening call: testing the id again would find it already
    // recorded and miss the span.
    if (spanOpened)
        elements.Add("span");
    for (size_t i = elements.GetCount(); i > 0; --i)
        stream << "</" << elements[i - 1] << ">";
}

int wxRichTextDTBHandler::LevelStartedBy(wxRichTextParagraph* paragraph) const
{
    // Only direct children of the buffer count, so a heading nested in a table cell opens no level
    // there.
    if (!paragraph || paragraph->GetParent() != m_buffer)
        return 0;
    int level = 0;
    const wxRichTextAttr attributes = paragraph->GetCombinedAttributes(false);
    if (!IsHeadingStyle(attributes, paragraph->GetAttributes().GetParagraphStyleName(), level))
        return 0;
    // Held to DTBook's level1 to level6: a heading of level 8 becomes 6, and 0 becomes 1, since 0
    // means no heading.
    return std::max(1, std::min(level, 6));
}

// Must answer true wherever the paragraph hooks may write division or level tags, because a list
// left open around them would break the nesting. The start mark is tested without m_inDivision,
// which is not yet set at a division's first section.
bool wxRichTextDTBHandler::HookClosesLists(wxRichTextParagraph* paragraph, bool before) const
{
    if (!paragraph || paragraph->GetParent() != m_buffer)
        return false;
    if (!before)
        return SectionMark(paragraph, wxRICHTEXT_DTB_END_SECTION_ID) != -1;
    return SectionMark(paragraph, wxRICHTEXT_DTB_START_SECTION_ID) != -1 ||
           (m_inDivision && LevelStartedBy(paragraph) > 0);
}

void wxRichTextDTBHandler::CloseLevels(int downTo, wxUTF8TextSink& stream)
{
    // Closes from the innermost out: with three levels open and downTo 1, level3 and then level2
    // are closed.
    for (; m_openLevels > downTo; --m_openLevels)
        stream << wxString::Format("</level%d>\n", m_openLevels);
}

void wxRichTextDTBHandler::BeforeParagraph(wxRichTextParagraph* paragraph, wxUTF8TextSink& stream)
{
    const long id = paragraph && paragraph->GetParent() == m_buffer
                        ? SectionMark(paragraph, wxRICHTEXT_DTB_START_SECTION_ID)
                        : -1;
    if (id != -1) {
        // Starts that were not found hold -1 and id is not -1 here, so an absent division cannot
        // match.
        if (id == m_frontStart) {
            stream << "<frontmatter>\n";
            if (!m_metadata.m_title.empty())
                stream << "<doctitle>" << Escaped(m_metadata.m_title) << "</doctitle>\n";
            if (!m_metadata.m_author.empty())
                stream << "<docauthor>" << Escaped(m_metadata.m_author) << "</docauthor>\n";
            m_inDivision = true;
        } else if (id == m_bodyStart) {
            stream << "<bodymatter>\n";
            m_inDivision = true;
        } else if (id == m_rearStart) {
            stream << "<rearmatter>\n";
            m_inDivision = true;
        }
        if (m_inDivision) {
            // The divisions hold levels, not paragraphs: each section is one.
            CloseLevels(0, stream);
            stream << "<level1>\n";
            m_openLevels = 1;
        }
    }
    if (!m_inDivision || m_openLevels == 0)
        return;
    // A heading opens the level it names, inside the levels above it; a heading of the level
    // already open, other than the section's first, starts a new one beside it.
    const int level = LevelStartedBy(paragraph);
    // A level 1 heading on the section's first paragraph belongs to the level1 just opened.
    if (level == 0 || (id != -1 && level == 1))
        return;
    // With three levels open, a level 2 heading closes level3 and level2, then opens a new level2.
    // With one open, a level 3 heading opens level2 and level3, so no level is skipped.
    CloseLevels(level - 1, stream);
    while (m_openLevels < level)
        stream << wxString::Format("<level%d>\n", ++m_openLevels);
}

void wxRichTextDTBHandler::AfterParagraph(wxRichTextParagraph* paragraph, wxUTF8TextSink& stream)
{
    const long id = paragraph && paragraph->GetParent() == m_buffer
                        ? SectionMark(paragraph, wxRICHTEXT_DTB_END_SECTION_ID)
                        : -1;
    if (id == -1 || !m_inDivision)
        return;
    // Levels sit inside the division, so they close before its end tag. Where only a section ends,
    // the division stays open for the next.
    CloseLevels(0, stream);
    if (id == m_frontEnd || id == m_bodyEnd || id == m_rearEnd)
        m_inDivision = false;
    if (id == m_frontEnd)
        stream << "</frontmatter>\n";
    else if (id == m_bodyEnd)
        stream << "</bodymatter>\n";
    else if (id == m_rearEnd)
        stream << "</rearmatter>\n";
}

void wxRichTextDTBHandler::FindMatterSections(wxRichTextBuffer* buffer)
{
    // A handler writes one book, but a second buffer must not meet the divisions of the first.
    m_frontStart = m_frontEnd = m_bodyStart = m_bodyEnd = m_rearStart = m_rearEnd = -1;
    m_inDivision = false;
    m_openLevels = 0;
    if (!buffer)
        return;
    wxRichTextObjectList& children = buffer->GetChildren();
    wxRichTextParagraph* first = nullptr;
    wxRichTextParagraph* last = nullptr;
    for (wxRichTextObject* child : children) {
        if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph)) {
            if (!first)
                first = paragraph;
            last = paragraph;
        }
    }
    if (!first || !last)
        return;

    // Start ids in document order, taken only from paragraphs that also have the guide type
    // property. The positions used further down index into this list.
    std::vector<int> ids;
    wxRichTextObject* previous = nullptr;
    for (wxRichTextObject* child : children) {
        wxRichTextObject* before = previous;
        previous = child;
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        if (!paragraph || !paragraph->GetProperties().HasProperty(wxRICHTEXT_DTB_START_SECTION_GUIDE_TYPE))
            continue;
        const wxRichTextProperties& properties = paragraph->GetProperties();
        const int section = static_cast<int>(SectionMark(paragraph, wxRICHTEXT_DTB_START_SECTION_ID));
        if (section != -1)
            ids.push_back(section);
        // Guide types split at spaces and commas, tags at commas alone, so a tag may contain a
        // space.
        wxArrayString guideTypes =
            TokenizeTrimmed(properties.GetPropertyString(wxRICHTEXT_DTB_START_SECTION_GUIDE_TYPE), " ,");
        const wxString epubType = properties.GetPropertyString("Epub type");
        if (!epubType.empty())
            guideTypes.Add(epubType);
        const wxArrayString tags =
            TokenizeTrimmed(properties.GetPropertyString(wxRICHTEXT_DTB_START_SECTION_TAGS), ",");

        // An explicit frontmatter tag counts even after the body has been found. Guide types count
        // only until body or rear matter has started, and not beside a rearmatter tag.
        const bool front =
            Contains(tags, "frontmatter") ||
            (!Contains(tags, "rearmatter") && m_rearStart == -1 && m_bodyStart == -1 &&
             ContainsAny(guideTypes, {"toc", "print_toc", "acknowledgements", "copyright-page", "cover",
                                      "dedication", "foreword", "preface", "title-page"}));
        if (front) {
            if (section != -1) {
                // Front matter begins at the first counted section, not at this one, and later
                // front sections push its end on. With 1 as cover, 2 untyped and 3 as toc, it runs
                // from 1 to 3. The end is a start mark's id, yet AfterParagraph compares it with
                // end marks, so a section needs the same id in both.
                m_frontStart = ids.front();
                m_frontEnd = section;
            }
            continue;
        }
        if (m_rearStart == -1 && m_bodyStart == -1 &&
            (Contains(guideTypes, "text") || Contains(tags, "bodytext"))) {
            // Everything ahead of the body text is front matter.
            if (paragraph != first && wxDynamicCast(before, wxRichTextParagraph) &&
                SectionMark(first, wxRICHTEXT_DTB_START_SECTION_ID) != -1 &&
                SectionMark(before, wxRICHTEXT_DTB_END_SECTION_ID) != -1) {
                m_frontStart = static_cast<int>(SectionMark(first, wxRICHTEXT_DTB_START_SECTION_ID));
                m_frontEnd = static_cast<int>(SectionMark(before, wxRICHTEXT_DTB_END_SECTION_ID));
            }
            // The body starts here only if the last paragraph ends a section; otherwise the start
            // stays unset and the fallbacks below may choose one.
            if (section != -1 && SectionMark(last, wxRICHTEXT_DTB_END_SECTION_ID) != -1)
                m_bodyStart = section;
            continue;
        }
        // The rear matter opens at its first section; a later appendix stays inside it.
        if (m_rearStart == -1 && (ContainsAny(guideTypes, {"bibliography", "glossary", "appendix"}) ||
                                  Contains(tags, "rearmatter")))
            m_rearStart = section;
    }

    const int count = static_cast<int>(ids.size());
    const int rearPosition = m_rearStart == -1 ? -1 : Position(ids, m_rearStart);
    // The last section before the rear matter, or the last section when there is none.
    auto bodyEndBeforeRear = [&]() {
        if (m_rearStart != -1)
            return rearPosition > 0 ? ids[rearPosition - 1] : -1;
        return count > 0 ? ids.back() : -1;
    };
    if (m_rearStart != -1 && m_rearEnd == -1 && count > 0)
        m_rearEnd = ids.back();
    // Without a recognised body, the section after the front matter starts it. For ids 1 to 5 with
    // front end 2 and rear start 5, the body is 3 to 4.
    if (m_frontStart != -1 && m_frontEnd != -1 && m_bodyStart == -1) {
        const int frontPosition = Position(ids, m_frontEnd);
        if (frontPosition != -1 && frontPosition < count - 1) {
            m_bodyStart = ids[frontPosition + 1];
            m_bodyEnd = m_rearStart != -1 && rearPosition > 0 ? ids[rearPosition - 1] : ids.back();
        }
    }
    // The scan sets a body start but no end. For ids 1 to 5 with rear start 4, the body ends at 3;
    // without rear matter, at 5.
    if (m_bodyStart != -1 && m_bodyEnd == -1) {
        if (m_rearStart != -1 && rearPosition > 0)
            m_bodyEnd = ids[rearPosition - 1];
        if (m_bodyEnd == -1 && count > 0)
            m_bodyEnd = ids.back();
    }
    // With neither front nor body recognised, the body runs from the first section up to the rear
    // matter, or to the last section if there is none.
    if (m_bodyStart == -1 && m_frontEnd == -1) {
        if (count > 0)
            m_bodyStart = ids.front();
        if (m_bodyEnd == -1)
            m_bodyEnd = bodyEndBeforeRear();
    }
    // A start without an end would leave bodymatter unclosed, so a half-found body is dropped
    // altogether.
    if (m_bodyStart == -1 || m_bodyEnd == -1)
        m_bodyStart = m_bodyEnd = -1;
}
