// Word's sections: each ends with its properties (page size, margins, page numbering, headers and
// footers), in the last paragraph's properties or, for the last section, in the body. Each becomes a
// page layout style ("Layout Style N") and a master page style ("Page Style N") in the handler's
// extra styles, and the master page is named on the first paragraph of its section, where the
// section splitter and the build find it.

#include "formats/wxRichTextDOCXHandler.h"

#include "formats/SafeXmlDocument.h"
#include "richtextutils/PaperTypes.h"

#include <wx/cmndata.h>
#include <wx/paper.h>

namespace {

// Past this many objects of header and footer content in all master pages together, further
// sections get none: each master page holds its own copy, and a document naming one long header
// from thousands of sections would otherwise fill the memory with copies of it.
const size_t kMaxHeaderFooterObjects = 50000;
// A document claiming thousands of sections gets no more page styles than a book could use.
const size_t kMaxSections = 1000;

// The leading integer of the text (an optional sign and digits; 0 when there are none) and whether
// it stays within the digits given: what lies beyond is no measure any page has.
bool LeadingInteger(const wxString& text, long& value, int maxDigits)
{
    size_t at = 0;
    bool negative = false;
    if (at < text.length() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    value = 0;
    for (int digits = 0; at < text.length() && wxIsdigit(text[at]); ++at, ++digits) {
        if (digits == maxDigits)
            return false;
        value = value * 10 + (text[at] - '0');
    }
    if (negative)
        value = -value;
    return true;
}

// Twips to tenths of a millimetre, half a tenth added and then cut toward zero, so that a negative
// margin moves toward zero; false when the attribute is absent or empty, and for what no page could
// measure (22 inches and more).
bool ReadTwips(const SafeXmlNode* element, const char* attribute, int& tenths)
{
    const wxString text = element ? element->GetAttribute(attribute) : wxString();
    long twips = 0;
    if (text.empty() || !LeadingInteger(text, twips, 9) || twips < -31680 || twips > 31680)
        return false;
    tenths = int(twips * 0.176388889 + 0.5);
    return true;
}

// Margins may be negative (Word lets text run into the header); a page's sides may not.
void SetTwips(const SafeXmlNode* element, const char* attribute, wxTextAttrDimension& dimension,
              bool positive = false)
{
    int tenths = 0;
    if (ReadTwips(element, attribute, tenths) && (!positive || tenths > 0))
        dimension.SetValue(tenths, wxTEXT_ATTR_UNITS_TENTHS_MM);
}

int PageNumberStyle(const wxString& format, int fallback)
{
    if (format == "decimal")
        return wxTEXT_ATTR_BULLET_STYLE_ARABIC;
    if (format == "upperLetter")
        return wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER;
    if (format == "lowerLetter")
        return wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER;
    if (format == "upperRoman")
        return wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER;
    if (format == "lowerRoman")
        return wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER;
    return fallback;
}

// A page number is never below 0, and nine digits are more than any book has pages.
int LeadingPageNumber(const wxString& text)
{
    long value = 0;
    if (!LeadingInteger(text, value, 9))
        return 999999999;
    return value < 0 ? 0 : int(value);
}

size_t CountObjects(const wxRichTextCompositeObject& container)
{
    size_t count = 0;
    std::vector<const wxRichTextCompositeObject*> pending{&container};
    while (!pending.empty()) {
        const wxRichTextCompositeObject* composite = pending.back();
        pending.pop_back();
        for (const wxRichTextObject* child : composite->GetChildren()) {
            ++count;
            if (auto* inner = wxDynamicCast(child, wxRichTextCompositeObject))
                pending.push_back(inner);
        }
    }
    return count;
}

} // namespace

bool wxRichTextDOCXHandler::ReadSettings(const SafeXmlNode* settingsRoot)
{
    const SafeXmlNode* mirror = settingsRoot ? FindChild("w:mirrorMargins", settingsRoot) : nullptr;
    // Only the word "true" counts: "1" and "on" leave the pages single-sided.
    m_metadata.m_mirrorMargins =
        mirror && (!mirror->HasAttribute("w:val") || mirror->GetAttribute("w:val") == "true");
    return true;
}

const wxRichTextDOCXHandler::HeaderPart* wxRichTextDOCXHandler::ReadHeaderPart(const wxString& target)
{
    const auto known = m_headerParts.find(target);
    if (known != m_headerParts.end())
        return known->second.m_content ? &known->second : nullptr;
    // Remembered also when it cannot be read, so that it is tried once.
    HeaderPart& part = m_headerParts[target];
    SafeXmlDocument document;
    if (!ReadPart(target, document, false) || !document.GetRoot()) {
        // A damaged header costs the header only.
        m_error.clear();
        return nullptr;
    }
    part.m_content = std::make_shared<wxRichTextBuffer>();
    part.m_content->SetStyleSheet(m_buffer->GetStyleSheet());
    const wxString mainPart = m_currentPart;
    m_currentPart = target.AfterLast('/');
    wxRichTextCompositeObject* into = part.m_content.get();
    // What waits for the body's next paragraph is not the header's.
    const bool pendingBreak = m_pendingPageBreak;
    wxArrayString waitingBookmarks;
    waitingBookmarks.swap(m_pendingBookmarks);
    ImportElements(document.GetRoot(), into, 2, nullptr);
    m_pendingPageBreak = pendingBreak;
    m_pendingBookmarks.swap(waitingBookmarks);
    m_currentPart = mainPart;
    part.m_content->SetStyleSheet(nullptr);
    part.m_content->UpdateRanges();
    part.m_objects = CountObjects(*part.m_content);
    return &part;
}

wxString wxRichTextDOCXHandler::NextFreeName(const wxString& base, int& next, bool masterPages) const
{
    // Names are only ever added, so the first free number never goes down: counting on from the
    // last one found gives what a search from 1 would, without going over every section again.
    for (;; ++next) {
        const wxString candidate = wxString::Format("%s %d", base, next);
        if ((masterPages ? m_extraStyles.FindMasterPageStyleIndex(candidate)
                         : m_extraStyles.FindPageLayoutStyleIndex(candidate)) < 0)
            return candidate;
    }
}

bool wxRichTextDOCXHandler::ReadSectionProperties(const SafeXmlNode* sectionElement, wxString& masterPageName)
{
    wxRichTextPageLayoutStyle layout;
    wxRichTextMasterPageStyle masterPage;
    wxTextBoxAttr& page = layout.m_sizeAttributes.GetTextBoxAttr();
    if (const SafeXmlNode* size = FindChild("w:pgSz", sectionElement)) {
        SetTwips(size, "w:w", page.GetWidth(), true);
        SetTwips(size, "w:h", page.GetHeight(), true);
    }
    if (const SafeXmlNode* margins = FindChild("w:pgMar", sectionElement)) {
        SetTwips(margins, "w:top", page.GetMargins().GetTop());
        SetTwips(margins, "w:bottom", page.GetMargins().GetBottom());
        SetTwips(margins, "w:left", page.GetMargins().GetLeft());
        SetTwips(margins, "w:right", page.GetMargins().GetRight());
        SetTwips(margins, "w:header", layout.m_header.m_attributes.GetTextBoxAttr().GetHeight());
        SetTwips(margins, "w:footer", layout.m_footer.m_attributes.GetTextBoxAttr().GetHeight());
        int gutter = 0;
        if (ReadTwips(margins, "w:gutter", gutter)) {
            // The binding edge's allowance is part of the left margin here; without w:left it is
            // all of it.
            wxTextAttrDimension& left = page.GetMargins().GetLeft();
            left.SetValue(left.GetValue() + gutter, wxTEXT_ATTR_UNITS_TENTHS_MM);
        }
    }
    // A known paper describes the page by itself.
    const wxPrintPaperType* paper =
        FindStandardPaperTypeBySize(page.GetWidth().GetValue(), page.GetHeight().GetValue());
    if (paper && paper->GetId() != wxPAPER_NONE) {
        layout.m_paperSize = int(paper->GetId());
        page.GetWidth().Reset();
        page.GetHeight().Reset();
    }
    if (const SafeXmlNode* numbering = FindChild("w:pgNumType", sectionElement)) {
        layout.m_numberingStyle = PageNumberStyle(numbering->GetAttribute("w:fmt"), layout.m_numberingStyle);
        if (numbering->HasAttribute("w:start")) {
            layout.m_startNumber = LeadingPageNumber(numbering->GetAttribute("w:start"));
            layout.m_specifyStartNumber = true;
        }
    }
    // Whatever its value: Word writes the element only for a distinct first page.
    if (FindChild("w:titlePg", sectionElement)) {
        layout.m_header.m_sameOnFirstPage = false;
        layout.m_footer.m_sameOnFirstPage = false;
    }

    for (const SafeXmlNode* child = sectionElement->GetFirstChild(); child; child = child->GetNext()) {
        const bool header = child->GetName() == "w:headerReference";
        if (!child->IsElement() || (!header && child->GetName() != "w:footerReference"))
            continue;
        const wxString kind = child->GetAttribute("w:type");
        wxRichTextBuffer* slot = nullptr;
        if (kind == "default")
            slot = header ? &masterPage.m_header : &masterPage.m_footer;
        else if (kind == "even")
            slot = header ? &masterPage.m_headerLeftPage : &masterPage.m_footerLeftPage;
        else if (kind == "first")
            slot = header ? &masterPage.m_headerFirstPage : &masterPage.m_footerFirstPage;
        const wxString target = GetRelationshipTarget(child->GetAttribute("r:id"));
        if (!slot || target.empty())
            continue;
        const HeaderPart* part = ReadHeaderPart(target);
        if (!part)
            continue;
        if (m_headerFooterObjects + part->m_objects > kMaxHeaderFooterObjects) {
            if (!m_headerBudgetReported)
                AddLogMessage(
                    _("Headers and footers of some sections were left out: the document repeats more "
                      "of them than a book could use."));
            m_headerBudgetReported = true;
            continue;
        }
        m_headerFooterObjects += part->m_objects;
        slot->Copy(*part->m_content);
    }
    // A header part holding one empty paragraph still counts: the writer switched the header on.
    layout.m_header.m_enabled = masterPage.m_header.GetChildCount() > 0 ||
                                masterPage.m_headerFirstPage.GetChildCount() > 0 ||
                                masterPage.m_headerLeftPage.GetChildCount() > 0;
    layout.m_footer.m_enabled = masterPage.m_footer.GetChildCount() > 0 ||
                                masterPage.m_footerFirstPage.GetChildCount() > 0 ||
                                masterPage.m_footerLeftPage.GetChildCount() > 0;
    if (m_metadata.m_mirrorMargins)
        layout.m_layoutMode = wxRichTextPageLayoutStyle::LayoutMirrored;

    layout.m_name = NextFreeName("Layout Style", m_nextLayoutNumber, false);
    m_extraStyles.AddPageLayoutStyle(layout);
    masterPage.m_name = NextFreeName("Page Style", m_nextMasterPageNumber, true);
    masterPage.m_pageLayoutName = layout.m_name;
    m_extraStyles.AddMasterPageStyle(masterPage);
    masterPageName = masterPage.m_name;
    ++m_sectionCount;
    return true;
}

bool wxRichTextDOCXHandler::ApplySectionProperties(const SafeXmlNode* sectionElement,
                                                   wxRichTextCompositeObject* container,
                                                   wxRichTextParagraph* paragraph)
{
    if (m_sectionCount >= kMaxSections)
        return true;
    wxString masterPage;
    ReadSectionProperties(sectionElement, masterPage);
    wxRichTextObject* walk = container;
    while (walk && !wxDynamicCast(walk, wxRichTextBuffer))
        walk = walk->GetParent();
    if (auto* buffer = wxDynamicCast(walk, wxRichTextBuffer)) {
        // The section starts after the last paragraph that ended one. The children are a linked
        // list: walked by node, since looking each up by its index made a long book quadratic.
        wxRichTextParagraph* target = nullptr;
        const wxRichTextObjectList& children = buffer->GetChildren();
        wxRichTextObjectList::compatibility_iterator marked;
        for (auto node = children.GetLast(); node; node = node->GetPrevious()) {
            auto* candidate = wxDynamicCast(node->GetData(), wxRichTextParagraph);
            if (candidate && candidate->GetProperties().HasProperty("SectionProperties")) {
                marked = node;
                break;
            }
        }
        if (marked && marked->GetNext())
            target = wxDynamicCast(marked->GetNext()->GetData(), wxRichTextParagraph);
        if (!target && children.GetFirst())
            target = wxDynamicCast(children.GetFirst()->GetData(), wxRichTextParagraph);
        if (target && !target->GetProperties().HasProperty("MasterPageStyle"))
            target->GetProperties().SetProperty("MasterPageStyle", masterPage);
    }
    if (paragraph)
        paragraph->GetProperties().SetProperty("SectionProperties", true);
    return true;
}
