#pragma once

// The project whose documents are edited as rich text: when its style sheets change, every open
// rich-text document of the project is brought up to date. The application's project supplies
// the sheets and refreshes what it shares between documents.

#include "framework/tsProject.h"

#include <wx/arrstr.h>
#include <wx/richtext/richtextstyles.h>

#include <vector>

class tsRichTextProject : public tsProject
{
public:
    tsRichTextProject() = default;

    virtual bool PrepareStyleSheetUpdate(const wxArrayString& names, bool force, wxObject* extra) = 0;
    // names: the sheets that changed, or empty for all documents whatever sheet they use. Without
    // force a document whose editor already shows a sheet of that name is left alone. True.
    virtual bool UpdateDocumentStyleSheets(const wxArrayString& names, bool force, wxObject* extra);
    virtual void GetStyleSheets(std::vector<wxRichTextStyleSheet*>& sheets) = 0;

private:
    wxDECLARE_ABSTRACT_CLASS(tsRichTextProject);
};

// Appends, in tree order, every document of that class or derived from it (every document without
// a class) of the given project, or of every open project without one. True.
bool CollectDocuments(tsDocumentList& documents, tsProject* project, wxClassInfo* documentClass);
bool CollectRichTextDocuments(tsDocumentList& documents, tsProject* project);
