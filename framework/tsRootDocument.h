#pragma once

// The documents at the tops of the trees: the manager's root above all open projects, each
// project's root node, and the data document at the top of a project's data tree.

#include "framework/tsFolderDocument.h"
#include "framework/tsThumbnailFolderView.h"

class tsRootDocument : public tsThumbnailFolderDocument
{
public:
    tsRootDocument();

    bool HasStoredContent() const override { return false; }
    // A copy for the project, with the project's next id.
    tsDocument* Clone(tsProject* project) override;
    tsView* CreateView() override;
    bool WriteHtmlBody(wxTextOutputStream& stream, wxObject* styleSheet, int flags) override;

private:
    wxDECLARE_DYNAMIC_CLASS(tsRootDocument);
};

class tsProjectRootNode : public tsRootDocument
{
public:
    tsProjectRootNode();

    tsView* CreateView() override;
    bool WriteHtmlBody(wxTextOutputStream& stream, wxObject* styleSheet, int flags) override;
    wxString GetArtFileName() const override;
    // A copy with no project and no id of its own.
    virtual tsProjectRootNode* Copy() const;

private:
    wxDECLARE_DYNAMIC_CLASS(tsProjectRootNode);
};

class tsDataDocument : public tsDocument
{
public:
    explicit tsDataDocument(const wxString& title = wxString());

    // Data documents are never shown.
    tsView* CreateView() override { return nullptr; }
    bool WriteHtmlBody(wxTextOutputStream& stream, wxObject* styleSheet, int flags) override;
    virtual tsDataDocument* Copy() const;

private:
    wxDECLARE_DYNAMIC_CLASS(tsDataDocument);
};

class tsRootView : public tsThumbnailFolderView
{
public:
    tsRootView() = default;

private:
    wxDECLARE_DYNAMIC_CLASS(tsRootView);
};
