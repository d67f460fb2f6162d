#pragma once

// The questions asked before unsaved changes are lost: one document, or all the modified documents
// of a project that is being closed. They only collect the answer; the caller saves or drops.
// Results: wxID_OK for Save Changes, wxID_NO for Discard Changes (after a second question),
// wxID_CANCEL for Cancel or closing the dialog.

#include "framework/tsDocument.h"

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/dialog.h>

#include <vector>

class tsProject;
class wxButton;
class wxBoxSizer;
class wxStaticText;

class tsSaveDocumentDialog : public wxDialog
{
public:
    tsSaveDocumentDialog() = default;
    tsSaveDocumentDialog(const wxString& heading, wxWindow* parent, wxWindowID id = wxID_ANY,
                         const wxString& caption = _("Save Document"), const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxSize(267, 185),
                         long style = wxCAPTION | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    bool Create(const wxString& heading, wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxString& caption = _("Save Document"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185), long style = wxCAPTION | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    bool GetAlwaysSave() const { return m_alwaysSave && m_alwaysSave->GetValue(); }

    // The question before one document's changes are saved: wxID_SAVE, wxID_NO (discard) or
    // wxID_CANCEL; alwaysSave tells whether the user asked never to be prompted for this kind again.
    // Batch runs and programs without a display save.
    static int Ask(wxWindow* parent, const tsDocument* document, bool& alwaysSave);
    using AskFunction = int (*)(wxWindow* parent, const tsDocument* document, bool& alwaysSave);
    // Replaces the dialog (tests); null restores it. Answers the function it replaced.
    static AskFunction SetAskFunction(AskFunction function);

private:
    void OnSave(wxCommandEvent& event);
    void OnDiscard(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxString m_heading;
    wxStaticText* m_headingText = nullptr;
    wxCheckBox* m_alwaysSave = nullptr;
    wxButton* m_saveButton = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(tsSaveDocumentDialog);
};

class tsSaveDocumentsDialog : public wxDialog
{
public:
    tsSaveDocumentsDialog() = default;
    tsSaveDocumentsDialog(wxWindow* parent, tsProject* project, const tsDocumentList& documents,
                          wxWindowID id = wxID_ANY, const wxString& caption = _("Save Documents"),
                          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                          long style = wxCAPTION | wxCLOSE_BOX | wxTAB_TRAVERSAL | wxRESIZE_BORDER);

    bool Create(wxWindow* parent, tsProject* project, const tsDocumentList& documents, wxWindowID id = wxID_ANY,
                const wxString& caption = _("Save Documents"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxCLOSE_BOX | wxTAB_TRAVERSAL | wxRESIZE_BORDER);

    // Set before Create: true when only documents whose kind asks to be prompted are listed, which is
    // when switching that prompting off makes sense.
    void SetShowAlwaysSave(bool show) { m_showAlwaysSave = show; }
    bool GetShowAlwaysSave() const { return m_showAlwaysSave; }

    // False while the check box is hidden.
    bool GetAlwaysSave() const { return m_showAlwaysSave && m_alwaysSave && m_alwaysSave->GetValue(); }
    // In list order, appended.
    void GetCheckedDocuments(tsDocumentList& documents) const;
    void GetUncheckedDocuments(tsDocumentList& documents) const;

    wxCheckListBox* GetDocumentList() const { return m_list; }

    // The dialog over the modified documents: wxID_SAVE, wxID_NO (discard) or wxID_CANCEL. ticked comes
    // back with one flag per document (saved when set); alwaysSave tells whether the user asked never to
    // be prompted for these kinds again. Batch runs and programs without a display save everything.
    static int Ask(wxWindow* parent, const std::vector<tsDocument*>& documents, bool promptingOnly,
                   std::vector<bool>& ticked, bool& alwaysSave);
    using AskFunction = int (*)(wxWindow* parent, const std::vector<tsDocument*>& documents,
                                bool promptingOnly, std::vector<bool>& ticked, bool& alwaysSave);
    // Replaces the dialog (tests); null restores it.
    static void SetAskFunction(AskFunction function);

private:
    void CollectDocuments(tsDocumentList& documents, bool checked) const;
    void OnSave(wxCommandEvent& event);
    void OnDiscard(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnCheckAll(wxCommandEvent& event);
    void OnClearAll(wxCommandEvent& event);

    tsProject* m_project = nullptr;
    tsDocumentList m_documents;
    bool m_showAlwaysSave = true;
    wxStaticText* m_headingText = nullptr;
    wxCheckBox* m_alwaysSave = nullptr;
    wxCheckListBox* m_list = nullptr;
    wxButton* m_saveButton = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(tsSaveDocumentsDialog);
};

// Button ids of the list prompt.
enum { tsID_SAVEDOCUMENTS_CHECK_ALL = 10000, tsID_SAVEDOCUMENTS_CLEAR_ALL = 10001 };
