#include "framework/tsRootDocument.h"

#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"

wxIMPLEMENT_DYNAMIC_CLASS(tsRootDocument, tsThumbnailFolderDocument);
wxIMPLEMENT_DYNAMIC_CLASS(tsProjectRootNode, tsRootDocument);
wxIMPLEMENT_DYNAMIC_CLASS(tsDataDocument, tsDocument);
wxIMPLEMENT_DYNAMIC_CLASS(tsRootView, tsThumbnailFolderView);

tsRootDocument::tsRootDocument() : tsThumbnailFolderDocument(wxT("Root"))
{
    SetIconName(wxT("toplevel"));
    tsProjectManager* manager = tsProjectManager::Get();
    wxString title = manager ? manager->GetTypeName(5, false) : wxString(_("projects"));
    if (!title.empty())
        title[0] = wxToupper(title[0]);
    if (!title.empty() && title != GetTitle())
        SetTitle(title, true);
}

tsDocument* tsRootDocument::Clone(tsProject* project)
{
    auto* copy = new tsRootDocument;
    copy->CopyFolderAttributes(*this);
    copy->SetProject(project);
    copy->SetId(project ? project->TakeNextId() : 0);
    return copy;
}

tsView* tsRootDocument::CreateView()
{
    return new tsRootView;
}

bool tsRootDocument::WriteHtmlBody(wxTextOutputStream&, wxObject*, int)
{
    return true;
}

tsProjectRootNode::tsProjectRootNode()
{
    SetIconName(wxT("project"));
    SetTypeName(wxT("root-document"));
    SetLocked(true);
}

tsView* tsProjectRootNode::CreateView()
{
    return new tsRootView;
}

bool tsProjectRootNode::WriteHtmlBody(wxTextOutputStream&, wxObject*, int)
{
    return true;
}

wxString tsProjectRootNode::GetArtFileName() const
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetArtFileName(wxT("ArtProject")) : wxString();
}

tsProjectRootNode* tsProjectRootNode::Copy() const
{
    auto* copy = new tsProjectRootNode;
    copy->CopyFolderAttributes(*this);
    return copy;
}

tsDataDocument::tsDataDocument(const wxString& title) : tsDocument(title)
{
    SetTypeName(wxT("data-document"));
}

bool tsDataDocument::WriteHtmlBody(wxTextOutputStream&, wxObject*, int)
{
    return false;
}

tsDataDocument* tsDataDocument::Copy() const
{
    auto* copy = new tsDataDocument;
    copy->CopyAttributes(*this);
    return copy;
}
