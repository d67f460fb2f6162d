#pragma once

// Picks any number of documents from the document tree under a root by ticking them; the project
// commands that copy, move or delete several documents put their own prompt at the top.

#include "framework/tsDocument.h"
#include "ui/wxScrollingDialog.h"

#include <wx/checklst.h>

#include <vector>

class wxCheckBox;
class wxStaticText;

class tsMultipleDocumentSelectionDialog : public wxScrollingDialog
{
public:
    tsMultipleDocumentSelectionDialog() = default;
    tsMultipleDocumentSelectionDialog(tsDocument* root, wxWindow* parent, wxWindowID id = 25000,
                                      const wxString& caption = _("Document Selection"),
                                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                                      long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                                   wxTAB_TRAVERSAL);

    bool Create(tsDocument* root, wxWindow* parent, wxWindowID id = 25000,
                const wxString& caption = _("Document Selection"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    void SetMessage(const wxString& message);
    const wxString& GetMessage() const { return m_message; }
    wxString GetLabel() const override { return m_message; }

    // Ticking a document ticks the documents above it while this is on (the default).
    void SetCheckParents(bool checkParents) { m_checkParents = checkParents; }
    bool GetCheckParents() const { return m_checkParents; }
    void ShowCreateAsChildren(bool show);
    // Whether the user asked for the documents to go in as children; read after OK.
    bool GetCreateAsChildren() const { return m_createAsChildren; }

    // The ticked documents in tree order (a parent before its children), appended.
    void GetSelectedDocuments(tsDocumentList& documents) const;

    wxCheckListBox* GetDocumentList() const { return m_list; }
    const tsDocumentList& GetListedDocuments() const { return m_documents; }

private:
    void AddDocument(tsDocument* document, int depth);
    void SetAll(bool checked);
    void OnToggled(wxCommandEvent& event);

    tsDocument* m_root = nullptr;
    wxString m_message = _("Select the documents you are interested in.");
    bool m_createAsChildren = false;
    bool m_checkParents = true;
    wxStaticText* m_messageText = nullptr;
    wxCheckListBox* m_list = nullptr;
    wxCheckBox* m_createAsChildrenBox = nullptr;
    wxSizer* m_bottomRow = nullptr;
    tsDocumentList m_documents;
    std::vector<int> m_depths;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(tsMultipleDocumentSelectionDialog);
};
