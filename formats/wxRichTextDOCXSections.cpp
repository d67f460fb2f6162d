// Word's sections: each ends with its properties (page size, margins, page numbering, headers and
// footers), in the last paragraph's properties or, for the last section, in the body. Each becomes a
// page layout ("Layout Style N") and a page style ("Page Style N") of its own, and the page style is
// named on the first paragraph of its section, where the section splitter and the build find it.

#include "formats/wxRichTextDOCXHandler.h"

#include "formats/SafeXmlDocument.h"
#include "richtextutils/PaperTypes.h"

#include <wx/cmndata.h>
#include <wx/paper.h>

#include <cstdlib>

namespace {

// Twips to tenths of a millimetre; false for what no page could measure (22 inches and more).
bool ReadTwips(const SafeXmlNode* element, const char* attribute, int& tenths)
{
    long twips = 0;
    if (!element || !element->GetAttribute(attribute).ToLong(&twips) || twips < -31680 || twips > 31680)
        return false;
    tenths = int(twips * 254 / 1440);
    return true;
}

// The standard paper within a millimetre of the size; wxPAPER_NONE when none is.
int MatchPaper(int width, int height)
{
    for (int id = wxPAPER_LETTER; id <= wxPAPER_A0; ++id)
        if (const wxPrintPaperType* paper = FindStandardPaperTypeById(id))
            if (std::abs(paper->GetWidth() - width) < 10 && std::abs(paper->GetHeight() - height) < 10)
                return id;
    return wxPAPER_NONE;
}

int PageNumberStyle(const wxString& format)
{
    if (format == "upperLetter")
        return wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER;
    if (format == "lowerLetter")
        return wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER;
    if (format == "upperRoman")
        return wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER;
    if (format == "lowerRoman")
        return wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER;
    return wxTEXT_ATTR_BULLET_STYLE_ARABIC;
}

} // namespace

void wxRichTextDOCXHandler::ReadSettings(const SafeXmlNode* settingsRoot)
{
    const SafeXmlNode* mirror = settingsRoot ? FindChild("w:mirrorMargins", settingsRoot) : nullptr;
    m_mirrorMargins = mirror && (!mirror->HasAttribute("w:val") || mirror->GetAttribute("w:val") == "true");
}

bool wxRichTextDOCXHandler::ReadSectionProperties(const SafeXmlNode* sectionElement, wxString& masterPageName)
{
    wxDOCXSectionLayout layout;
    if (const SafeXmlNode* size = FindChild("w:pgSz", sectionElement)) {
        ReadTwips(size, "w:w", layout.m_pageWidth);
        ReadTwips(size, "w:h", layout.m_pageHeight);
    }
    if (const SafeXmlNode* margins = FindChild("w:pgMar", sectionElement)) {
        ReadTwips(margins, "w:top", layout.m_marginTop);
        ReadTwips(margins, "w:bottom", layout.m_marginBottom);
        ReadTwips(margins, "w:left", layout.m_marginLeft);
        ReadTwips(margins, "w:right", layout.m_marginRight);
        ReadTwips(margins, "w:header", layout.m_headerHeight);
        ReadTwips(margins, "w:footer", layout.m_footerHeight);
        int gutter = 0;
        if (ReadTwips(margins, "w:gutter", gutter))
            layout.m_marginLeft += gutter;
    }
    layout.m_paperId = MatchPaper(layout.m_pageWidth, layout.m_pageHeight);
    // A known paper describes the page by itself.
    if (layout.m_paperId != wxPAPER_NONE)
        layout.m_pageWidth = layout.m_pageHeight = 0;
    if (const SafeXmlNode* numbering = FindChild("w:pgNumType", sectionElement)) {
        layout.m_pageNumberStyle = PageNumberStyle(numbering->GetAttribute("w:fmt"));
        if (numbering->HasAttribute("w:start")) {
            long start = 0;
            // The leading integer, within what a page number can be.
            wxString digits = numbering->GetAttribute("w:start").Left(9);
            size_t end = 0;
            while (end < digits.length() && (wxIsdigit(digits[end]) || (end == 0 && digits[end] == '-')))
                ++end;
            if (digits.Left(end).ToLong(&start) && start >= 0) {
                layout.m_startNumber = int(start);
                layout.m_startNumberSpecified = true;
            }
        }
    }
    layout.m_distinctFirstPage = FindChild("w:titlePg", sectionElement) != nullptr;
    layout.m_mirrored = m_mirrorMargins;

    const wxString mainPart = m_currentPart;
    for (const SafeXmlNode* child = sectionElement->GetFirstChild(); child; child = child->GetNext()) {
        const bool header = child->GetName() == "w:headerReference";
        if (!child->IsElement() || (!header && child->GetName() != "w:footerReference"))
            continue;
        const wxString kind = child->GetAttribute("w:type");
        std::shared_ptr<wxRichTextBuffer>* slot = nullptr;
        if (kind == "default")
            slot = header ? &layout.m_header : &layout.m_footer;
        else if (kind == "even")
            slot = header ? &layout.m_leftHeader : &layout.m_leftFooter;
        else if (kind == "first")
            slot = header ? &layout.m_firstHeader : &layout.m_firstFooter;
        const wxString target = GetRelationshipTarget(child->GetAttribute("r:id"));
        if (!slot || target.empty())
            continue;
        const auto known = m_headerParts.find(target);
        if (known != m_headerParts.end()) {
            *slot = known->second;
            continue;
        }
        std::shared_ptr<wxRichTextBuffer>& content = m_headerParts[target];
        SafeXmlDocument part;
        if (!ReadPart(target, part, false) || !part.GetRoot()) {
            // A damaged header costs the header only.
            m_error.clear();
            continue;
        }
        content = std::make_shared<wxRichTextBuffer>();
        content->SetStyleSheet(m_buffer->GetStyleSheet());
        m_currentPart = target.AfterLast('/');
        wxRichTextCompositeObject* into = content.get();
        // What waits for the body's next paragraph is not the header's.
        const bool pendingBreak = m_pendingPageBreak;
        wxArrayString waitingBookmarks;
        waitingBookmarks.swap(m_pendingBookmarks);
        ImportElements(part.GetRoot(), into, 2, nullptr);
        m_pendingPageBreak = pendingBreak;
        m_pendingBookmarks.swap(waitingBookmarks);
        m_currentPart = mainPart;
        content->SetStyleSheet(nullptr);
        content->UpdateRanges();
        *slot = content;
    }
    for (const auto* buffer : {&layout.m_header, &layout.m_firstHeader, &layout.m_leftHeader})
        layout.m_headerEnabled = layout.m_headerEnabled || (*buffer && (*buffer)->GetChildCount() > 0);
    for (const auto* buffer : {&layout.m_footer, &layout.m_firstFooter, &layout.m_leftFooter})
        layout.m_footerEnabled = layout.m_footerEnabled || (*buffer && (*buffer)->GetChildCount() > 0);

    const size_t number = m_sectionLayouts.size() + 1;
    layout.m_layoutName = wxString::Format("Layout Style %d", int(number));
    layout.m_masterPageName = wxString::Format("Page Style %d", int(number));
    masterPageName = layout.m_masterPageName;
    m_sectionLayouts.push_back(layout);
    return true;
}

bool wxRichTextDOCXHandler::ApplySectionProperties(const SafeXmlNode* sectionElement,
                                                   wxRichTextCompositeObject* container,
                                                   wxRichTextParagraph* paragraph)
{
    // A document claiming thousands of sections gets no more page styles than a book could use.
    if (m_sectionLayouts.size() >= 1000)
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
        // The section's start number goes with it to the section made from it.
        const wxDOCXSectionLayout& layout = m_sectionLayouts.back();
        if (target && layout.m_startNumberSpecified && !target->GetProperties().HasProperty("PageStartNumber"))
            target->GetProperties().SetProperty("PageStartNumber", long(layout.m_startNumber));
    }
    if (paragraph)
        paragraph->GetProperties().SetProperty("SectionProperties", true);
    return true;
}
