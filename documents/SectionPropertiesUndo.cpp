/*
 * Clones, compares and restores the properties of text sections for project undo. All three
 * methods turn away objects of another type, and PropertiesOf gives null for other documents.
 * Restoring copies back only the one property its kind names, so later changes to the others
 * survive.
 */
#include "documents/SectionPropertiesUndo.h"

#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"
#include "framework/tsDocumentLoadGuard.h"

namespace {

// The kind recorded around the print-on-demand wizard: the section's page layout.
const int kPageLayoutKind = 1;

qbSectionProperties* PropertiesOf(tsDocument* document)
{
    auto* text = wxDynamicCast(document, qbRichTextScrap);
    return text ? text->GetSectionProperties() : nullptr;
}

} // namespace

wxObject* qbSectionPropertiesUndo::CloneSectionProperties(tsDocument* document)
{
    if (!PropertiesOf(document))
        return nullptr;
    // The properties are fetched again under the guard instead of reusing the pointer tested
    // above.
    tsDocumentLoadGuard guard(document);
    qbSectionProperties* properties = PropertiesOf(document);
    return properties ? properties->Clone() : nullptr;
}

bool qbSectionPropertiesUndo::SectionPropertiesEqual(const wxObject& first, const wxObject& second)
{
    const auto* one = wxDynamicCast(&first, qbSectionProperties);
    const auto* other = wxDynamicCast(&second, qbSectionProperties);
    return one && other && one->IsEqual(*other);
}

void qbSectionPropertiesUndo::RestoreSectionProperties(tsDocument* document, int kind, const wxObject& saved)
{
    const auto* properties = wxDynamicCast(&saved, qbSectionProperties);
    if (!properties || !PropertiesOf(document))
        return;
    tsDocumentLoadGuard guard(document);
    qbSectionProperties* current = PropertiesOf(document);
    if (!current)
        return;
    // An unknown kind copies nothing, yet the document is still marked and saved below.
    if (kind == kPageLayoutKind)
        current->m_pageLayout = properties->m_pageLayout;
    else if (kind == qbSECTION_PROPERTY_DEFAULT_LINK_STYLE)
        current->m_defaultLinkStyle = properties->m_defaultLinkStyle;
    // Marked as modified first, then saved without asking the user.
    document->SetModified(true);
    document->Save(tsSAVE_NO_PROMPT);
}
