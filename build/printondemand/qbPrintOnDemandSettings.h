#pragma once

// What the print-on-demand wizard proposes for a project: the printed page (trim size and margins),
// the OpenDocument configuration that carries it, the page styles and which book section starts
// which of them. Read from the project when the wizard starts; pages write parts of it back as the
// writer leaves them.

#include "documents/qbSectionProperties.h"
#include "project/qbPageSizeSettings.h"
#include "richtextutils/PageStyleStream.h"

#include <wx/arrstr.h>

#include <vector>

class qbProject;

class qbPrintOnDemandSettings
{
public:
    qbPrintOnDemandSettings() { SetDefaults(); }

    void SetDefaults();
    // Page styles and the section lists from the project. True.
    bool LoadFromProject(qbProject& project);
    // The OpenDocument configurations' names; answers the one to preselect (the current one when it
    // makes OpenDocument, else the first; empty for none).
    wxString CollectOdtConfigurations(qbProject& project, wxArrayString& names) const;
    bool ApplyPageStyles(qbProject& project) const;
    bool ApplySectionLayouts(qbProject& project);
    bool PageStylesDiffer(const qbProject& project) const;
    bool SectionLayoutsChanged() const;
    // The page size and the options into the named configuration; true when it changed. The
    // configuration also writes the page styles from now on.
    bool ApplyToConfiguration(qbProject& project) const;
    // The six standard styles, those the list lacks (all of them after deleting).
    void AddDefaultPageStyles(bool deleteExisting);
    // Title page, contents and first chapter get their page styles; the others follow on.
    void GuessSectionPageStyles(qbProject& project);
    // The index of the section with that document id; -1 when it is none of the book's sections.
    int FindSection(long id) const;

    qbPageSizeSettings m_pageSize;
    std::vector<qbSectionPageLayout> m_currentLayouts;
    std::vector<qbSectionPageLayout> m_initialLayouts;
    std::vector<long> m_sectionIds;
    wxArrayString m_sectionTitles;
    wxString m_configurationName;
    // The configuration page's choices: "(none)", then the OpenDocument configurations.
    wxArrayString m_configurationNames;
    bool m_includeCover;
    bool m_generateURLs;
    bool m_useWord;
    wxRichTextMasterPageStyleList m_pageStyles;
    wxRichTextMasterPageStyleList m_importedPageStyles;
    bool m_useExistingStyles;
    bool m_useImportedStyles;
};

// The page styles of a word processor's document (Word or OpenDocument), each with the page layout
// its pages use. False, with the reason in messages, when the file could not be read.
bool ReadTemplatePageStyles(const wxString& path, wxRichTextMasterPageStyleList& styles, wxString& messages);

// The book's PDF beside its OpenDocument file, made by LibreOffice. False, with a message naming the
// program and its package when LibreOffice is missing, or what went wrong.
bool ConvertBookToPDF(const wxString& odtPath, wxString& pdfPath, wxString& message);

// Empties the header or footer and gives it one paragraph: a page number ("Footers" style) or the
// chapter title ("Headers" style).
void SetHeaderFooterContent(wxRichTextBuffer& content, const wxRichTextAttr& boxAttributes, bool pageNumber);
