#pragma once

// The program's editor window for text that lives in no project document: the header and footer
// texts of page styles and the like. It works as a text document's window does, with two sheets
// handed over by its maker in place of the project's and the document's; it owns neither.

#include "documents/qbRichTextScrapView.h"

class qbDocumentlessContainerWindow : public qbRichTextScrapContainerWindow
{
public:
    // The first sheet stands for the project's (the sheet the style tools work on), the second
    // for the document's own; either may be none.
    qbDocumentlessContainerWindow(wxRichTextStyleSheet* firstSheet, wxRichTextStyleSheet* secondSheet,
                                  const wxString& name, wxWindow* parent, wxWindowID id = wxID_ANY,
                                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                  long style = wxTAB_TRAVERSAL | wxBORDER_NONE);

    wxRichTextStyleSheet* GetSourceStyleSheet() override { return m_firstSheet; }
    wxRichTextStyleSheet* GetDocumentStyleSheet() override { return m_secondSheet; }
    // Nothing is told: there is no document whose project would take the change.
    void OnStyleSheetModified(wxRichTextStyleSheet*) override {}

private:
    wxRichTextStyleSheet* m_firstSheet;
    wxRichTextStyleSheet* m_secondSheet;

    wxDECLARE_CLASS(qbDocumentlessContainerWindow);
    wxDECLARE_EVENT_TABLE();
};
