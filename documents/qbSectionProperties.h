#pragma once

// What a book section says about its part in the book: contents, navigation map and spine, its
// output file, styles and scripts, page layout, media overlay, tags, the formats that leave it
// out, an included outside file and free-form advanced properties. Stored as "properties-" records
// inside the section's own record stream; the page documents derive their records from this one.

#include "project/qbFixedLayoutRegionOverallProperties.h"

#include <wx/arrstr.h>
#include <wx/cmdproc.h>
#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <string>

class qbRichTextScrap;
class tsProject;
class wxDataOutputStream;
class wxOutputStream;

struct qbSectionPageLayout
{
    qbSectionPageLayout() { Init(); }
    void Init();
    bool operator==(const qbSectionPageLayout& other) const;
    bool operator!=(const qbSectionPageLayout& other) const { return !(*this == other); }

    bool m_enabled;
    bool m_usePageStartNumber;
    int m_pageStartNumber;
    wxString m_pageStyleName;
    bool m_repeatPageStyle;
};

class qbSectionProperties : public wxObject
{
public:
    explicit qbSectionProperties(const wxString& title = wxString());
    qbSectionProperties(const qbSectionProperties& other) : wxObject() { Copy(other); }
    qbSectionProperties& operator=(const qbSectionProperties& other)
    {
        Copy(other);
        return *this;
    }
    ~qbSectionProperties() override = default;

    // Every field but the established flag, the title included.
    bool IsEqual(const qbSectionProperties& other) const;
    // False when the excluded formats name the format ("EPUB", "MOBI", "HTML", ...) in upper or
    // lower case.
    bool IncludesFormat(const wxString& format) const;
    virtual void Copy(const qbSectionProperties& other);
    // Lays the other record over this one: what it sets (non-empty texts, an enabled page layout,
    // a given include file) replaces this record's; its flags always do. The established flag
    // stays. True.
    virtual bool Merge(const qbSectionProperties& other);
    virtual qbSectionProperties* Clone() const { return new qbSectionProperties(*this); }
    // Appends the records where the caller's streams stand, without an end record. True.
    virtual bool WriteProperties(wxOutputStream& stream, wxDataOutputStream& dataStream);
    // Takes a "properties-" record it knows; false, for the caller to try, for any other. Every
    // record offered marks the properties established.
    virtual bool ReadProperty(const wxVariant& property);

    // The include file, or, when that is missing and a relative name is known, the relative name
    // taken from the project file's folder.
    wxString GetIncludeFilePath(const tsProject* project) const;

    wxString m_title;
    wxString m_notes;
    wxString m_guideType;
    wxString m_fileName;
    wxString m_sectionStyles;
    wxString m_sectionCSSFileName;
    wxString m_sectionJavaScript;
    wxString m_javaScriptFileName;
    bool m_javaScriptAtBottom;
    bool m_showInContents;
    bool m_showInNavigationMap;
    bool m_includeInSpine;
    bool m_scripted;
    bool m_usesMathML;
    bool m_usesSVG;
    bool m_usesRemoteResources;
    wxString m_overlayFileName;
    double m_overlayDuration;
    // The media-overlay timings as their stored records, kept whole until the overlay model joins;
    // empty for a section without timings.
    std::string m_timings;
    wxRichTextProperties m_advancedProperties;
    wxArrayString m_excludedFormats;
    wxString m_sectionTags;
    qbSectionPageLayout m_pageLayout;
    wxString m_defaultLinkStyle;
    wxString m_includeFileName;
    wxString m_includeFileNameRelative;
    int m_includeSectionId;
    wxString m_includeSectionTitle;
    // A fixed-layout page's own magnification regions for its text boxes and pictures, stored by
    // the page after its own records; other sections keep the defaults and never store them.
    qbFixedLayoutRegionOverallProperties m_pageRegions;
    bool m_established;

private:
    wxDECLARE_DYNAMIC_CLASS(qbSectionProperties);
};

// Exchanges a section's properties with the ones it holds, so that undoing a properties change
// in the editor's history is the same step as doing it.
class qbTextSectionPropertiesCommand : public wxRichTextCommand
{
public:
    qbTextSectionPropertiesCommand(const wxString& name, int kind, qbRichTextScrap* document,
                                   const qbSectionProperties& properties, bool skipFirst);
    ~qbTextSectionPropertiesCommand() override;

    qbTextSectionPropertiesCommand(const qbTextSectionPropertiesCommand&) = delete;
    qbTextSectionPropertiesCommand& operator=(const qbTextSectionPropertiesCommand&) = delete;

    bool Do() override;
    bool Undo() override { return Do(); }

    const qbSectionProperties* GetStoredProperties() const { return m_properties; }

private:
    qbRichTextScrap* m_document;
    int m_kind;
    qbSectionProperties* m_properties;
    bool m_skipFirst;
};

// Applies new properties to a section that no editor shows: copies them, takes their title when it
// changed, and marks the section modified. False, changing nothing, when they are equal already.
bool ApplySectionProperties(qbRichTextScrap* document, const qbSectionProperties& properties);
