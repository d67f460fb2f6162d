#pragma once

// Per kind of document of a project type: whether opening one makes a new tab for it, and whether
// closing a changed one always asks to save it. The flags of the live document templates are
// edited in place; the project template stores them with its other per-kind settings.

#include <wx/dialog.h>
#include <wx/list.h>

#include <vector>

class tsDocumentTemplate;
class tsProjectTemplate;
class wxCheckBox;
class wxListBox;

class tsDocumentBehaviourDialog : public wxDialog
{
public:
    tsDocumentBehaviourDialog() = default;
    tsDocumentBehaviourDialog(tsProjectTemplate* projectTemplate, wxWindow* parent, wxWindowID id = wxID_ANY,
                              const wxString& caption = _("Edit Document Behaviour"),
                              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                           wxTAB_TRAVERSAL);

    bool Create(tsProjectTemplate* projectTemplate, wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxString& caption = _("Edit Document Behaviour"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    wxListBox* GetKindList() const { return m_kinds; }
    wxCheckBox* GetNewTabCheck() const { return m_newTab; }
    wxCheckBox* GetPromptCheck() const { return m_prompt; }
    // The kinds listed, in the list's order.
    const std::vector<tsDocumentTemplate*>& GetListedTemplates() const { return m_listed; }

    // Binds the check boxes to the n-th listed kind (none for -1), writing their states into
    // the kind bound before.
    void BindKind(int n);

private:
    void CreateControls();
    void FillList();
    void OnKindSelected(wxCommandEvent& event);
    void OnUpdateChecks(wxUpdateUIEvent& event);
    void OnClose(wxCommandEvent& event);

    wxListBox* m_kinds = nullptr;
    wxCheckBox* m_newTab = nullptr;
    wxCheckBox* m_prompt = nullptr;
    tsProjectTemplate* m_projectTemplate = nullptr;
    std::vector<tsDocumentTemplate*> m_listed;
    // The kind the boxes stand for.
    tsDocumentTemplate* m_bound = nullptr;

    wxDECLARE_CLASS(tsDocumentBehaviourDialog);
};
