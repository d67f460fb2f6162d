#pragma once

// Asks which kind of document to create, its title and whether it goes under the selected document
// or beside it; after OK the project manager creates it.

#include <wx/dialog.h>

#include <vector>

class tsDocument;
class tsDocumentTemplate;
class tsProject;
class wxCheckBox;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

enum
{
    tsID_NEW_DOCUMENT_KINDS = 650,
    tsID_NEW_DOCUMENT_TITLE = 651,
    tsID_NEW_DOCUMENT_PARENT = 652,
    tsID_NEW_DOCUMENT_AS_CHILD = 653
};

class tsNewDocumentDialog : public wxDialog
{
public:
    tsNewDocumentDialog(wxWindow* parent, tsProject* project);

    // Only after the dialog ended with wxID_OK. The new document appears in the navigator and, when
    // show is set and a container window is given, is shown there; none when nothing was created.
    tsDocument* CreateDocument(wxWindow* containerWindow, bool show);

    // Where a document of the selected kind would go: none without a selected kind. When the
    // manager has no document for the place, it may name the place in name.
    tsDocument* FindParent(bool creating, wxString* name = nullptr);
    void UpdateParentMessage();

    bool TransferDataToWindow() override;

    tsDocumentTemplate* GetChosenTemplate() const { return m_chosenTemplate; }
    const std::vector<tsDocumentTemplate*>& GetRowTemplates() const { return m_rows; }

private:
    void CreateControls();
    void FillKinds();
    void OnOK(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    tsDocumentTemplate* SelectedTemplate() const;

    tsProject* m_project;
    std::vector<tsDocumentTemplate*> m_rows;
    tsDocumentTemplate* m_chosenTemplate = nullptr;
    wxListBox* m_kinds = nullptr;
    wxTextCtrl* m_title = nullptr;
    wxStaticText* m_parentText = nullptr;
    wxCheckBox* m_asChild = nullptr;

    wxDECLARE_NO_COPY_CLASS(tsNewDocumentDialog);
};
