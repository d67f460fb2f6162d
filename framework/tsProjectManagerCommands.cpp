// The project manager's side of the framework's menu commands that need more than one call:
// moving chosen documents under the selection, the selection's properties and printing.

#include "framework/tsProjectManager.h"

#include "framework/tsDocument.h"
#include "framework/tsMultipleDocumentSelectionDialog.h"
#include "framework/tsProject.h"
#include "framework/tsRootDocument.h"
#include "framework/tsView.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/html/htmprint.h>
#include <wx/intl.h>
#include <wx/utils.h>

bool tsProjectManager::MoveDocumentsUnder()
{
    if (!CanMoveDocuments())
        return false;
    tsDocument* target = GetCurrentDocument();
    tsProject* project = target->GetProject();
    if (!project || !project->GetProjectRoot())
        return false;
    tsMultipleDocumentSelectionDialog dialog(
        project->GetProjectRoot(), wxTheApp ? wxTheApp->GetTopWindow() : nullptr, 25000, _("Move Documents"));
    dialog.SetMessage(_("Select the documents you wish to move."));
    // Only what the user ticks moves: a ticked document must not drag its folders along.
    dialog.SetCheckParents(false);
    dialog.ShowCreateAsChildren(false);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    tsDocumentList chosen;
    dialog.GetSelectedDocuments(chosen);
    // The project root is ticked with everything else by "Check All": it never moves.
    std::vector<tsDocument*> documents;
    for (tsDocument* document : chosen) {
        if (document != project->GetProjectRoot())
            documents.push_back(document);
    }
    return !documents.empty() && MoveDocuments(target, documents);
}

bool tsProjectManager::CanShowViewProperties() const
{
    tsDocument* selected = GetNavigatorSelection(2);
    return selected && selected->GetView() && selected->HasPropertiesDialog();
}

bool tsProjectManager::ShowViewProperties(wxWindow* parent)
{
    if (!CanShowViewProperties())
        return false;
    return GetNavigatorSelection(2)->GetView()->ShowProperties(parent);
}

void tsProjectManager::SetHtmlPrinting(wxHtmlEasyPrinting* printing)
{
    if (printing != m_htmlPrinting)
        delete m_htmlPrinting;
    m_htmlPrinting = printing;
}

bool tsProjectManager::CanPrint() const
{
    tsDocument* selected = GetNavigatorSelection(2);
    return selected && selected != m_rootDocument;
}

namespace {

// The document as a temporary HTML file that the manager deletes later; empty when it could not
// be written.
wxString ExportForPrinting(tsProjectManager& manager, tsDocument* document)
{
    const wxString path = wxFileName::CreateTempFileName(wxT("print"));
    if (path.empty())
        return wxString();
    manager.AddTemporaryFile(path);
    return document->ExportHtmlFile(path, nullptr) ? path : wxString();
}

} // namespace

bool tsProjectManager::HasPrintController(const wxString& caption)
{
    if (m_htmlPrinting)
        return true;
    ShowMessage(_("No print controller found, unable to continue."), caption, wxOK | wxICON_EXCLAMATION);
    return false;
}

// The selection goes to the printer or to the preview as an HTML file of its own.
bool tsProjectManager::PrintSelection(bool preview)
{
    if (!CanPrint())
        return false;
    if (preview)
        DeleteTemporaryFiles();
    if (!HasPrintController(preview ? _("Print Preview") : _("Print")))
        return false;
    wxBusyCursor busy;
    const wxString path = ExportForPrinting(*this, GetNavigatorSelection(2));
    if (path.empty())
        return false;
    return preview ? m_htmlPrinting->PreviewFile(path) : m_htmlPrinting->PrintFile(path);
}

bool tsProjectManager::Print()
{
    return PrintSelection(false);
}

bool tsProjectManager::PrintPreview()
{
    return PrintSelection(true);
}

bool tsProjectManager::PageSetup()
{
    if (!HasPrintController(_("Page Setup")))
        return false;
    m_htmlPrinting->PageSetup();
    return true;
}
