#pragma once

// The record of one OpenDocument run, which the book generator fills and each document's content
// output reads and extends as the documents are written one after another into the package.

#include "richtextutils/wxRichTextPageLayoutStyle.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>

#include <functional>
#include <vector>

class wxRichTextBuffer;

class qbODTExportState
{
public:
    // The master page of the run with that name; none when the run has no such style.
    const wxRichTextMasterPageStyle* FindMasterPageStyle(const wxString& name) const
    {
        for (const wxRichTextMasterPageStyle& style : m_masterPageStyles)
            if (style.m_name == name)
                return &style;
        return nullptr;
    }
    // The page style the run assigns to that document; "" when none.
    wxString GetAssignedPageStyle(long documentId) const
    {
        for (size_t i = 0; i < m_pageStyleDocumentIds.size() && i < m_pageStyleNames.GetCount(); ++i)
            if (m_pageStyleDocumentIds[i] == documentId)
                return m_pageStyleNames[i];
        return wxString();
    }

    // Every file the handler wrote for the documents (pictures), to go into the package.
    wxArrayString m_files;
    int m_pageCount = 0;
    // Parallel lists: the page style the run gives each of these documents.
    std::vector<long> m_pageStyleDocumentIds;
    wxArrayString m_pageStyleNames;
    std::vector<wxRichTextMasterPageStyle> m_masterPageStyles;
    // A page style that starts keeps going in the sections after it until another one starts.
    bool m_repeatPageStyle = false;
    wxString m_repeatingPageStyle;
    // The document at which the page numbers start again at 1; -1 for none.
    long m_restartNumberingId = -1;
    // The run's last touches to a document's text before it is written (links between the documents
    // of the package); none, the text is written as prepared.
    std::function<void(wxRichTextBuffer&)> m_finishBuffer;
};
