/*
 * Offers the kinds of document a project's templates allow, previews where the new one would go,
 * and creates it after OK. FillKinds fills the list box and m_rows in step, so SelectedTemplate
 * can turn the selected row into a template. FindParent asks the project manager for the place,
 * both for the preview text and for the creation itself. OnOK stores the chosen template and
 * closes or hides the dialog; CreateDocument then reads the title, kind and check box from the
 * controls, so the dialog object must still exist at that point.
 */
#include "framework/tsNewDocumentDialog.h"

#include "foundation/DisplayScaling.h"
#include "framework/DialogButtons.h"
#include "framework/tsDocument.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectTemplate.h"

#include <wx/accel.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/variant.h>

namespace {

// The project manager supplies the word for a document, so captions and messages follow its
// wording; without a manager the translated default is used.
wxString Term(bool capitalise)
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (manager)
        return manager->GetTypeName(8, capitalise);
    return capitalise ? _("Document") : _("document");
}

// Project roots and folders take a new document as a child; anything else gets it as a sibling.
bool TakesChildren(const tsDocument* document)
{
    return document && (document->IsProjectRootNode() || document->AcceptsChildren());
}

} // namespace

tsNewDocumentDialog::tsNewDocumentDialog(wxWindow* parent, tsProject* project)
    : wxDialog(parent, wxID_ANY, _("New ") + Term(true), wxDefaultPosition, ScaleSizeForDPI(wxSize(400, 300)),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, wxT("dialog")),
      m_project(project)
{
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    CreateControls();

    // Ctrl+Enter arrives as a menu event with the OK id, not as a button event, which is why OnOK
    // is bound to both below.
    wxAcceleratorEntry entries[1];
    entries[0].Set(wxACCEL_CTRL, WXK_RETURN, wxID_OK);
    SetAcceleratorTable(wxAcceleratorTable(1, entries));

    // The kinds come before the first parent message: FillKinds selects row 0, and without a
    // selected kind FindParent has no class to look up.
    FillKinds();
    if (tsProjectManager* manager = tsProjectManager::Get()) {
        if (tsDocument* selection = manager->GetNavigatorSelection(2))
            m_asChild->SetValue(TakesChildren(selection));
    }
    // Setting the check box from code sends no event, so the message has to be brought up to date
    // by hand.
    UpdateParentMessage();
    if (wxWindow* ok = FindWindow(wxID_OK))
        SetDefaultItem(ok);
    m_title->SetFocus();
    Centre();

    Bind(wxEVT_BUTTON, &tsNewDocumentDialog::OnOK, this, wxID_OK);
    Bind(wxEVT_MENU, &tsNewDocumentDialog::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &tsNewDocumentDialog::OnHelp, this, wxID_HELP);
    // The check box and the selected kind both feed FindParent, so a change to either one
    // refreshes the message.
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateParentMessage(); }, tsID_NEW_DOCUMENT_AS_CHILD);
    Bind(
        wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateParentMessage(); }, tsID_NEW_DOCUMENT_KINDS);
}

void tsNewDocumentDialog::CreateControls()
{
    const int border = ScaleForDPI(5, this);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    top->Add(inner, 1, wxEXPAND | wxALL, border);

    const wxString term = Term(false);
    inner->Add(new wxStaticText(this, wxID_STATIC, _("&Type of ") + term + wxT(":")), 0,
               wxLEFT | wxRIGHT | wxTOP, border);
    m_kinds =
        new wxListBox(this, tsID_NEW_DOCUMENT_KINDS, wxDefaultPosition, ScaleSizeForDPI(wxSize(290, 100)), 0,
                      nullptr, wxLB_SINGLE, wxDefaultValidator, wxT("listBox"));
    inner->Add(m_kinds, 1, wxEXPAND | wxALL, border);
    inner->Add(new wxStaticText(this, wxID_STATIC, _("&Title:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    m_title = new wxTextCtrl(this, tsID_NEW_DOCUMENT_TITLE, wxEmptyString, wxDefaultPosition,
                             ScaleSizeForDPI(wxSize(80, -1)), 0, wxDefaultValidator, wxT("text"));
    inner->Add(m_title, 0, wxEXPAND | wxALL, border);
    // The 45 characters only reserve width while Fit measures the controls; the constructor
    // replaces them with the real message.
    m_parentText = new wxStaticText(this, tsID_NEW_DOCUMENT_PARENT, wxString(wxT('x'), 45), wxDefaultPosition,
                                    wxDefaultSize, 0, wxT("staticText"));
    inner->Add(m_parentText, 0, wxEXPAND | wxALL, border);
    m_asChild = new wxCheckBox(this, tsID_NEW_DOCUMENT_AS_CHILD, _("Create as child of &selected ") + term,
                               wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, wxT("check"));
    inner->Add(m_asChild, 0, wxALL, border);
    AddDialogButtonRow(this, inner, wxOK | wxCANCEL | wxHELP, 0, wxEXPAND);

    top->Fit(this);
    top->SetSizeHints(this);
}

void tsNewDocumentDialog::FillKinds()
{
    // Without a project or a project template the list stays empty, and OnOK then never closes the
    // dialog.
    tsProjectTemplate* projectTemplate = m_project ? m_project->GetProjectTemplate() : nullptr;
    if (!projectTemplate)
        return;
    for (tsDocumentTemplate* docTemplate : projectTemplate->GetDocumentTemplates()) {
        if (!docTemplate || !docTemplate->IsUserCreatable())
            continue;
        // Each description gets its own row, and m_rows repeats the template to match. A template
        // with two descriptions followed by one with a single description gives rows 0 and 1 to
        // the first and row 2 to the second. The list box must stay unsorted for this to hold.
        for (int index = 0; index < docTemplate->GetDescriptionCount(); ++index) {
            m_kinds->Append(wxGetTranslation(docTemplate->GetDescription(index)));
            m_rows.push_back(docTemplate);
        }
    }
    if (!m_rows.empty())
        m_kinds->SetSelection(0);
}

tsDocumentTemplate* tsNewDocumentDialog::SelectedTemplate() const
{
    const int row = m_kinds->GetSelection();
    if (row == wxNOT_FOUND || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    return m_rows[static_cast<size_t>(row)];
}

tsDocument* tsNewDocumentDialog::FindParent(bool, wxString* name)
{
    tsDocumentTemplate* docTemplate = SelectedTemplate();
    tsProjectManager* manager = tsProjectManager::Get();
    // On this early return name is left untouched, so UpdateParentMessage still holds an empty
    // string and reports that no parent was found.
    if (!docTemplate || !manager)
        return nullptr;
    wxString place;
    tsDocument* parent =
        manager->GetInsertionParent(docTemplate->GetDocumentClass(), m_asChild->GetValue(), &place);
    if (name)
        *name = place;
    return parent;
}

void tsNewDocumentDialog::UpdateParentMessage()
{
    wxString name;
    tsDocument* parent = FindParent(false, &name);
    wxString text;
    // A place without a document still counts when the manager names it; the name then stands in
    // for the parent's title.
    if (parent || !name.empty())
        text = wxString::Format(_("%s will be created as a child of %s"), Term(true),
                                parent ? parent->GetDisplayTitle() : name);
    else
        text = _("Could not find a suitable parent.");
    m_parentText->SetLabel(text);
}

bool tsNewDocumentDialog::TransferDataToWindow()
{
    const bool done = wxDialog::TransferDataToWindow();
    // wxWidgets calls this while initialising the dialog, so typing starts in the title field when
    // it is shown.
    m_title->SetFocus();
    return done;
}

// With no kind to choose from, OK has nothing to confirm: the dialog stays open.
void tsNewDocumentDialog::OnOK(wxCommandEvent&)
{
    tsDocumentTemplate* docTemplate = SelectedTemplate();
    if (!docTemplate)
        return;
    // Kept in a member because CreateDocument needs the choice after the dialog has ended.
    m_chosenTemplate = docTemplate;
    if (!Validate() || !TransferDataFromWindow())
        return;
    // EndModal is valid only for a dialog run by ShowModal; a modeless one records the same return
    // code and is hidden, not destroyed, so its controls can still be read.
    if (IsModal())
        EndModal(wxID_OK);
    else {
        SetReturnCode(wxID_OK);
        Hide();
    }
}

void tsNewDocumentDialog::OnHelp(wxCommandEvent&)
{
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->ShowHelp(_("New ") + Term(false), this);
}

tsDocument* tsNewDocumentDialog::CreateDocument(wxWindow* containerWindow, bool show)
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (!manager)
        return nullptr;
    // Rows of one template differ only in their text, so the selected string, not the template,
    // tells which kind was picked.
    const wxString kindName = m_kinds->GetStringSelection();
    // The parent is looked up again here, not remembered from the preview, so it follows the
    // manager's answer at the time of creation.
    tsDocument* parent = FindParent(true);
    if (!parent) {
        manager->ShowMessage(wxString::Format(_("Please select a parent %s first."), Term(false)),
                             wxString::Format(_("New %s"), Term(false)), wxOK | wxCENTRE);
        return nullptr;
    }
    wxString title = m_title->GetValue();
    if (title.empty())
        title = _("Untitled");
    // Still null if OnOK never accepted a kind.
    if (!m_chosenTemplate)
        return nullptr;

    // The kind's name reaches the new document's initialisation as its creation data.
    wxVariant kind(kindName);
    // The document is added quietly and shown below: the manager shows only in container panes.
    const int quiet = 0x10;
    tsDocument* document = nullptr;
    // The template is looked up by class in the parent's own project; if none is found there, the
    // document is added by class alone.
    tsDocumentTemplate* docTemplate =
        manager->FindDocumentTemplate(m_chosenTemplate->GetDocumentClass(), parent->GetProject());
    if (docTemplate) {
        tsDocument* before = nullptr;
        tsDocument* selected = manager->GetCurrentDocument(parent->GetProject());
        // A selected document that takes no children puts the new one right after itself. With A,
        // B and C under the parent and A selected, before is B; with C selected there is no next
        // sibling and before stays null.
        if (selected && !TakesChildren(selected))
            before = selected->GetNextSibling();
        // A sibling elsewhere in the tree cannot mark the place: the document goes last.
        if (before && before->GetParent() != parent)
            before = nullptr;
        document = manager->AddDocument(title, docTemplate, parent, before, nullptr, &kind, quiet);
    } else {
        document = manager->AddDocumentOfClass(title, m_chosenTemplate->GetDocumentClass(), parent, nullptr,
                                               &kind, quiet);
    }
    if (!document)
        return nullptr;
    // The navigator entry is added only under a parent that has navigator data itself.
    if (parent->GetNavigatorData())
        manager->AddToNavigator(document, parent);
    // Showing comes last and is optional; the created document is returned either way.
    if (show && containerWindow)
        manager->ShowDocumentInWindow(document, containerWindow, true);
    return document;
}
