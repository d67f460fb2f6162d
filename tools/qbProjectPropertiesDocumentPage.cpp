/*
 * Puts the current document's own properties dialog within reach, and writes its rich text to an
 * XML file or replaces it from one. The document and its editor are looked up afresh for each
 * action, so no pointer to them is kept between events. The button handlers for XML only ask for a
 * path, then hand it to LoadXmlFrom or SaveXmlTo, which do the work and report failures through
 * ShowRefusal. The update handlers repeat the same lookups, so a button is grey while its action
 * would do nothing.
 */
#include "tools/qbProjectPropertiesDocumentPage.h"

#include "documents/RichTextXmlFile.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbRichTextScrapView.h"
#include "framework/tsDocument.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"
#include "project/qbProject.h"
#include "tools/ebElementEditorDialog.h"
#include "tools/qbProjectPropertiesDialog.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbProjectPropertiesDocumentPage, wxPanel);

wxBEGIN_EVENT_TABLE(qbProjectPropertiesDocumentPage, wxPanel)
    EVT_BUTTON(ID_EDIT_DOCUMENT_PROPERTIES, qbProjectPropertiesDocumentPage::OnEditDocumentProperties)
    EVT_UPDATE_UI(ID_EDIT_DOCUMENT_PROPERTIES, qbProjectPropertiesDocumentPage::OnUpdateEditDocumentProperties)
    EVT_BUTTON(ID_LOAD_XML, qbProjectPropertiesDocumentPage::OnLoadXml)
    EVT_UPDATE_UI(ID_LOAD_XML, qbProjectPropertiesDocumentPage::OnUpdateLoadXml)
    EVT_BUTTON(ID_SAVE_XML, qbProjectPropertiesDocumentPage::OnSaveXml)
    EVT_UPDATE_UI(ID_SAVE_XML, qbProjectPropertiesDocumentPage::OnUpdateSaveXml)
wxEND_EVENT_TABLE()

namespace {

// wxTRANSLATE only marks the text for the message catalogue. The lookup happens in
// wxGetTranslation when a file dialog is built, so the language in force at that moment is used.
const char* const kXmlWildcard = wxTRANSLATE("XML Files (*.xml)|*.xml|All Files (*.*)|*.*");

// Asks for the current document of the dialog's project, or passes a null project when no dialog
// is open. The result can be null, so callers test it.
tsDocument* CurrentDocument()
{
    tsProjectManager* manager = tsProjectManager::Get();
    const qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    return manager ? manager->GetCurrentDocument(dialog ? dialog->GetProject() : nullptr) : nullptr;
}

} // namespace

bool qbProjectPropertiesDocumentPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                             const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    // The controls take this panel as their parent, so they can only be made once the panel's own
    // window exists.
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    return true;
}

bool qbProjectPropertiesDocumentPage::ShowToolTips()
{
    return ebShowToolTips();
}

void qbProjectPropertiesDocumentPage::CreateControls()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    qbAddPropertiesHeading(this, column, _("Document"));
    m_nameCtrl = new wxStaticText(this, wxID_STATIC, wxString());
    column->Add(m_nameCtrl, 0, wxALL, 5);
    m_editButton = new wxButton(this, ID_EDIT_DOCUMENT_PROPERTIES, _("&Edit Document Properties"));
    ebSetControlHelp(m_editButton, _("Edit the properties of this document."));
    column->Add(m_editButton, 0, wxALL, 5);

    qbAddPropertiesHeading(this, column, _("Advanced"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    column->Add(row, 0, wxALL, 0);
    m_loadButton = new wxButton(this, ID_LOAD_XML, _("&Load XML"));
    ebSetControlHelp(m_loadButton, _("Load the document contents from XML previously saved from a document."));
    row->Add(m_loadButton, 0, wxALL, 5);
    auto* save = new wxButton(this, ID_SAVE_XML, _("&Save XML"));
    ebSetControlHelp(save, _("Save this document as XML."));
    row->Add(save, 0, wxALL, 5);
}

void qbProjectPropertiesDocumentPage::SetDocumentName(const wxString& name)
{
    m_nameCtrl->SetLabel(name);
    // Wrap breaks a long name into lines of at most 450 device-independent pixels, which can
    // change the label's height; the Layout call then moves the controls below it.
    m_nameCtrl->Wrap(FromDIP(450));
    Layout();
}

wxString qbProjectPropertiesDocumentPage::GetDocumentName() const
{
    return m_nameCtrl ? m_nameCtrl->GetLabel() : wxString();
}

bool qbProjectPropertiesDocumentPage::IsShownFor(tsDocument* document)
{
    return document && document->HasPropertiesDialog();
}

tsRichTextEditorCtrl* qbProjectPropertiesDocumentPage::GetCurrentEditor()
{
    // wxDynamicCast gives null for a null pointer as well as for an object of another class, so a
    // missing document, another kind of document and another kind of view all end at the single
    // test of view.
    auto* document = wxDynamicCast(CurrentDocument(), qbRichTextScrap);
    auto* view = document ? wxDynamicCast(document->GetView(), qbRichTextScrapView) : nullptr;
    // The editor must hold this document, not still the one shown before it.
    if (!view || view->GetEditorDocument() != document)
        return nullptr;
    return view->GetEditorCtrl();
}

void qbProjectPropertiesDocumentPage::ShowRefusal(const wxString& message)
{
    tsProjectManager::Prompt(message, tsProjectManager::AppDisplayName(), wxOK | wxICON_EXCLAMATION,
                             wxGetTopLevelParent(this));
}

// With no editor, or with the dialog read-only, this returns false without a message. Otherwise
// the file is parsed into a separate buffer first, so a file that cannot be read leaves the
// editor's content as it was.
bool qbProjectPropertiesDocumentPage::LoadXmlFrom(const wxString& path)
{
    const qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    tsRichTextEditorCtrl* ctrl = GetCurrentEditor();
    if (!ctrl || (dialog && dialog->IsReadOnly()))
        return false;
    wxRichTextBuffer content;
    wxString error;
    bool read = false;
    {
        // The inner block ends the busy cursor before ShowRefusal puts up its message.
        wxBusyCursor busy;
        read = ReadRichTextXmlFile(path, content, error);
        // The replacement runs only after a successful read. If the editor refuses it, the step
        // counts as a failed load and gets its own message, so both failures leave by the same
        // path below.
        if (read && !ReplaceRichTextContentWithUndo(*ctrl, content, _("Load XML"))) {
            read = false;
            error = _("Sorry, this document cannot be edited.");
        }
    }
    if (!read) {
        ShowRefusal(error);
        return false;
    }
    if (tsDocument* document = CurrentDocument())
        document->SetModified(true);
    return true;
}

// Writes the editor's buffer, so edits not yet saved in the document are included. The dialog's
// read-only state is not consulted, because only the file is written and the document stays
// unchanged.
bool qbProjectPropertiesDocumentPage::SaveXmlTo(const wxString& path)
{
    tsRichTextEditorCtrl* ctrl = GetCurrentEditor();
    if (!ctrl)
        return false;
    wxString error;
    bool saved = false;
    {
        wxBusyCursor busy;
        saved = SaveRichTextXmlFile(ctrl->GetBuffer(), path, error);
    }
    if (!saved)
        ShowRefusal(error);
    return saved;
}

void qbProjectPropertiesDocumentPage::OnEditDocumentProperties(wxCommandEvent&)
{
    tsDocument* document = CurrentDocument();
    if (document && document->GetView())
        document->GetView()->ShowProperties(wxGetTopLevelParent(this));
}

void qbProjectPropertiesDocumentPage::OnLoadXml(wxCommandEvent&)
{
    // Checked before asking, so that no file is chosen in vain; LoadXmlFrom looks the editor up
    // again once the file dialog has closed.
    if (!GetCurrentEditor())
        return;
    wxFileDialog dialog(wxGetTopLevelParent(this), _("Import XML file"), wxString(), wxString(),
                        wxGetTranslation(kXmlWildcard), wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    if (dialog.ShowModal() == wxID_OK)
        LoadXmlFrom(dialog.GetPath());
}

void qbProjectPropertiesDocumentPage::OnSaveXml(wxCommandEvent&)
{
    // This pointer only decides whether to ask for a path. SaveXmlTo fetches the editor itself
    // afterwards.
    tsRichTextEditorCtrl* ctrl = GetCurrentEditor();
    if (!ctrl)
        return;
    wxFileDialog dialog(wxGetTopLevelParent(this), _("Export XML file"), wxString(), wxString(),
                        wxGetTranslation(kXmlWildcard), wxFD_SAVE, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() == wxID_OK)
        SaveXmlTo(dialog.GetPath());
}

void qbProjectPropertiesDocumentPage::OnUpdateEditDocumentProperties(wxUpdateUIEvent& event)
{
    tsDocument* document = CurrentDocument();
    event.Enable(document && document->GetView());
}

void qbProjectPropertiesDocumentPage::OnUpdateLoadXml(wxUpdateUIEvent& event)
{
    const qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    // Loading needs both an editor and an editable project, while saving needs the editor alone.
    // With no dialog open the project counts as editable, as in LoadXmlFrom.
    event.Enable(!(dialog && dialog->IsReadOnly()) && GetCurrentEditor());
}

void qbProjectPropertiesDocumentPage::OnUpdateSaveXml(wxUpdateUIEvent& event)
{
    event.Enable(GetCurrentEditor() != nullptr);
}
