/*
 * Copies, compares and measures the page styles. Copy, EqualsIgnoringName and the equality
 * operators list the fields by hand, so a field added to a class takes part in copies and
 * comparisons only once it is named there too. The sizes run in one line: GetTextAreaSize starts
 * from GetPageSize, and both read the box size and margins in m_sizeAttributes through InTenths.
 */
#include "richtextutils/wxRichTextPageLayoutStyle.h"

#include "richtextutils/PaperTypes.h"
#include "richtextutils/RichTextObjectUtils.h"

#include <wx/cmndata.h>
#include <wx/paper.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextPageLayoutStyle, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextMasterPageStyle, wxObject);

namespace {

// Lets through only a dimension that is set and given in tenths of a millimetre. Pixels,
// percentages and the like can't be turned into centimetres by a plain division, so the callers
// pass over them.
bool InTenths(const wxTextAttrDimension& dimension)
{
    return dimension.IsValid() && dimension.GetUnits() == wxTEXT_ATTR_UNITS_TENTHS_MM;
}

} // namespace

bool wxRichTextHeaderFooterSettings::operator==(const wxRichTextHeaderFooterSettings& other) const
{
    return m_attributes == other.m_attributes && m_autoFitHeight == other.m_autoFitHeight &&
           m_enabled == other.m_enabled && m_sameOnFirstPage == other.m_sameOnFirstPage &&
           m_sameOnLeftAndRight == other.m_sameOnLeftAndRight;
}

// The copy constructor and the assignment operator both come through here. A field left out would
// keep its default in a newly constructed copy and its old value in an assigned one.
void wxRichTextPageLayoutStyle::Copy(const wxRichTextPageLayoutStyle& other)
{
    m_paperSize = other.m_paperSize;
    m_paperSizeName = other.m_paperSizeName;
    m_sizeAttributes = other.m_sizeAttributes;
    m_name = other.m_name;
    m_layoutMode = other.m_layoutMode;
    m_numberingStyle = other.m_numberingStyle;
    m_registerTrue = other.m_registerTrue;
    m_registerTrueParagraphStyle = other.m_registerTrueParagraphStyle;
    m_startNumber = other.m_startNumber;
    m_specifyStartNumber = other.m_specifyStartNumber;
    m_header = other.m_header;
    m_footer = other.m_footer;
}

bool wxRichTextPageLayoutStyle::EqualsIgnoringName(const wxRichTextPageLayoutStyle& other) const
{
    return m_paperSize == other.m_paperSize && m_paperSizeName == other.m_paperSizeName &&
           m_sizeAttributes == other.m_sizeAttributes && m_layoutMode == other.m_layoutMode &&
           m_numberingStyle == other.m_numberingStyle && m_startNumber == other.m_startNumber &&
           m_specifyStartNumber == other.m_specifyStartNumber && m_header == other.m_header &&
           m_footer == other.m_footer && m_registerTrue == other.m_registerTrue &&
           m_registerTrueParagraphStyle == other.m_registerTrueParagraphStyle;
}

bool wxRichTextPageLayoutStyle::operator==(const wxRichTextPageLayoutStyle& other) const
{
    return m_name == other.m_name && EqualsIgnoringName(other);
}

bool wxRichTextPageLayoutStyle::GetPageSize(float& width, float& height) const
{
    // Both outputs are filled before any lookup, so they hold a usable size on every path, also
    // when the function returns false.
    width = 21.0f;
    height = 29.7f;
    const wxTextAttrSize& size = m_sizeAttributes.GetTextBoxAttr().GetSize();
    // Width and height must both qualify: an explicit width alone is ignored and the paper decides
    // both. A width of 2100 tenths of a millimetre gives 2100 / 100 = 21.0 cm.
    if (InTenths(size.GetWidth()) && InTenths(size.GetHeight())) {
        width = size.GetWidth().GetValue() / 100.0f;
        height = size.GetHeight().GetValue() / 100.0f;
        return true;
    }
    const wxPrintPaperType* paper = m_paperSize != 0 ? FindPaperTypeById(m_paperSize) : nullptr;
    if (!paper && !m_paperSizeName.empty())
        paper = LookupNamedEntry(m_paperSizeName);
    // A paper entry with neither width nor height leaves the preset size in place.
    if (paper && (paper->GetWidth() != 0 || paper->GetHeight() != 0)) {
        width = paper->GetWidth() / 100.0f;
        height = paper->GetHeight() / 100.0f;
    }
    return false;
}

bool wxRichTextPageLayoutStyle::GetTextAreaSize(float& width, float& height) const
{
    // The result is ignored because width and height are filled either way; only the source of the
    // size differs.
    GetPageSize(width, height);
    const wxTextAttrDimensions& margins = m_sizeAttributes.GetTextBoxAttr().GetMargins();
    // With a page 21.0 cm wide and left and right margins of 200 each, the width becomes 21.0 -
    // 2.0 - 2.0 = 17.0 cm.
    const auto less = [](float& value, const wxTextAttrDimension& margin) {
        if (InTenths(margin))
            value -= margin.GetValue() / 100.0f;
    };
    less(width, margins.GetLeft());
    less(width, margins.GetRight());
    less(height, margins.GetTop());
    less(height, margins.GetBottom());
    return true;
}

void wxRichTextMasterPageStyle::Copy(const wxRichTextMasterPageStyle& other)
{
    m_header.Copy(other.m_header);
    m_headerFirstPage.Copy(other.m_headerFirstPage);
    m_headerLeftPage.Copy(other.m_headerLeftPage);
    m_footer.Copy(other.m_footer);
    m_footerFirstPage.Copy(other.m_footerFirstPage);
    m_footerLeftPage.Copy(other.m_footerLeftPage);
    m_name = other.m_name;
    m_nextStyleName = other.m_nextStyleName;
    m_pageLayoutName = other.m_pageLayoutName;
    m_pageLayout = other.m_pageLayout;
    m_specifyPageSize = other.m_specifyPageSize;
    m_alternatePageStyles = other.m_alternatePageStyles;
    m_masterPageName = other.m_masterPageName;
}

bool wxRichTextMasterPageStyle::operator==(const wxRichTextMasterPageStyle& other) const
{
    // The plain fields come first, so a difference there ends the comparison before any buffer is
    // walked. The page layouts are compared with their names, so equal geometry under two names
    // counts as different.
    return m_name == other.m_name && m_nextStyleName == other.m_nextStyleName &&
           m_pageLayoutName == other.m_pageLayoutName && m_pageLayout == other.m_pageLayout &&
           m_specifyPageSize == other.m_specifyPageSize && m_alternatePageStyles == other.m_alternatePageStyles &&
           m_masterPageName == other.m_masterPageName && ObjectsDeepEqual(&m_header, &other.m_header) &&
           ObjectsDeepEqual(&m_headerFirstPage, &other.m_headerFirstPage) &&
           ObjectsDeepEqual(&m_headerLeftPage, &other.m_headerLeftPage) &&
           ObjectsDeepEqual(&m_footer, &other.m_footer) &&
           ObjectsDeepEqual(&m_footerFirstPage, &other.m_footerFirstPage) &&
           ObjectsDeepEqual(&m_footerLeftPage, &other.m_footerLeftPage);
}

wxRichTextMasterPageStyle& wxRichTextMasterPageStyle::GetDefaultMasterPageStyle()
{
    // Built on the first call and shared from then on: callers get a reference, so a change made
    // through it is seen by every later caller.
    static wxRichTextMasterPageStyle style;
    return style;
}
