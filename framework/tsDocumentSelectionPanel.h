#pragma once

// A check-box tree of a project's documents under a root, for the commands that let the user pick
// parts of a project (printing, previewing, exporting), and the dialog that wraps it.

#include "framework/tsDocument.h"
#include "framework/wxCheckTreeCtrl.h"
#include "ui/wxScrollingDialog.h"

#include <wx/dynarray.h>
#include <wx/panel.h>

class tsProject;
class wxStaticText;

class tsDocumentSelectionTreeItemData : public wxCheckTreeItemData
{
public:
    explicit tsDocumentSelectionTreeItemData(tsDocument* document) : m_document(document) {}
    tsDocument* GetDocument() const { return m_document; }

private:
    tsDocument* m_document;
};

class tsDocumentSelectionPanel : public wxPanel
{
public:
    tsDocumentSelectionPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    void SetProject(tsProject* project) { m_project = project; }
    void SetRootDocument(tsDocument* root) { m_root = root; }
    void SetCheckAncestors(bool check) { m_checkAncestors = check; }

    // Shows the root (the project's root document when none was set) and everything below it,
    // expanded, every box as checked says.
    void Populate(bool checked);

    // Never the root's own document; in tree order.
    const wxArrayInt& GetCheckedIds() const { return m_checkedIds; }
    const tsDocumentList& GetCheckedDocuments() const { return m_checkedDocuments; }
    const tsDocumentList& GetAllDocuments() const { return m_allDocuments; }

    wxCheckTreeCtrl* GetTree() const { return m_tree; }
    // Sets every box below the root, then the root's.
    void SetAll(bool checked);

    bool TransferDataFromWindow() override;
    virtual wxString GetItemLabel(tsDocument* document) const;

private:
    void Recollect();
    void OnItemChecked(wxCheckTreeEvent& event);

    wxCheckTreeCtrl* m_tree = nullptr;
    tsProject* m_project = nullptr;
    tsDocument* m_root = nullptr;
    wxArrayInt m_checkedIds;
    tsDocumentList m_checkedDocuments;
    tsDocumentList m_allDocuments;
    bool m_checkAncestors = true;
};

class tsPrintProjectSelectionsDialog : public wxScrollingDialog
{
public:
    tsPrintProjectSelectionsDialog() = default;

    // Set before Create: both texts or neither, else the print or preview wording is shown.
    void SetCustomTitle(const wxString& title) { m_customTitle = title; }
    void SetCustomDescription(const wxString& description) { m_customDescription = description; }
    void SetShowNextTime(bool show) { m_showNextTime = show; }
    bool GetShowNextTime() const { return m_showNextTime; }
    // The help topic the help button shows; none by default.
    void SetHelpTopic(const wxString& topic) { m_helpTopic = topic; }

    bool Create(bool preview, tsDocument* root, wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    tsDocumentSelectionPanel* GetPanel() const { return m_panel; }
    wxString GetHeading() const;
    wxString GetDescription() const;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    tsDocument* m_root = nullptr;
    bool m_preview = false;
    bool m_showNextTime = true;
    wxString m_customTitle;
    wxString m_customDescription;
    wxString m_helpTopic;
    wxStaticText* m_heading = nullptr;
    wxStaticText* m_description = nullptr;
    tsDocumentSelectionPanel* m_panel = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(tsPrintProjectSelectionsDialog);
};
