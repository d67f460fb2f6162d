/*
 * Collects documents from project trees and brings the editors of rich-text documents up to date
 * with the style sheets they follow. An update first lets the derived project prepare, then
 * gathers this project's rich-text documents, and finally applies to each view the project sheet
 * its document names. The collecting functions append to the caller's list and never clear it, so
 * results of several calls can be joined.
 */
#include "richtextutils/tsRichTextProject.h"

#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "richtextutils/tsRichTextDocument.h"
#include "richtextutils/tsRichTextDocumentView.h"

wxIMPLEMENT_ABSTRACT_CLASS(tsRichTextProject, tsProject);

namespace {

// Pre-order: a document, then its children's trees in order.
void CollectTree(tsDocument* document, wxClassInfo* documentClass, tsDocumentList& documents)
{
    if (!document)
        return;
    if (!documentClass || document->IsKindOf(documentClass))
        documents.push_back(document);
    for (tsDocument* child : document->GetChildren())
        CollectTree(child, documentClass, documents);
}

void CollectProject(tsProject* project, wxClassInfo* documentClass, tsDocumentList& documents)
{
    if (project)
        CollectTree(project->GetProjectRoot(), documentClass, documents);
}

} // namespace

bool CollectDocuments(tsDocumentList& documents, tsProject* project, wxClassInfo* documentClass)
{
    if (project) {
        CollectProject(project, documentClass, documents);
        return true;
    }
    if (tsProjectManager* manager = tsProjectManager::Get()) {
        for (tsProject* open : manager->GetProjects())
            CollectProject(open, documentClass, documents);
    }
    return true;
}

bool CollectRichTextDocuments(tsDocumentList& documents, tsProject* project)
{
    return CollectDocuments(documents, project, CLASSINFO(tsRichTextDocument));
}

bool tsRichTextProject::UpdateDocumentStyleSheets(const wxArrayString& names, bool force, wxObject* extra)
{
    // Must run before any sheet is looked up: the sheet pointers used below are read after the
    // derived project has finished preparing.
    PrepareStyleSheetUpdate(names, force, extra);

    tsDocumentList documents;
    CollectRichTextDocuments(documents, this);

    // A document's own sheet is a private copy that follows the project's sheet; what it follows
    // is the project sheet it names, so that is the one compared with the changed sheets.
    if (!names.IsEmpty()) {
        std::vector<wxRichTextStyleSheet*> sheets;
        GetStyleSheets(sheets);
        for (wxRichTextStyleSheet* sheet : sheets) {
            // The second argument makes the name comparison case-sensitive.
            if (!sheet || names.Index(sheet->GetName(), true) == wxNOT_FOUND)
                continue;
            for (tsDocument* document : documents) {
                // The cast relies on CollectRichTextDocuments admitting only tsRichTextDocument
                // and classes derived from it.
                auto* richText = static_cast<tsRichTextDocument*>(document);
                richText->ReleaseBuffer();
                // Sheets are compared by pointer, so a document following another sheet of the
                // same name is not touched in this pass.
                if (richText->GetProjectStyleSheet() != sheet)
                    continue;
                if (!force && richText->GetAppliedStyleSheetName() == sheet->GetName())
                    continue;
                // A document with no rich-text view gives null here and is passed over.
                if (auto* view = wxDynamicCast(richText->GetView(), tsRichTextDocumentView))
                    view->ApplyStyleSheet(sheet);
            }
        }
        return true;
    }

    for (tsDocument* document : documents) {
        auto* richText = static_cast<tsRichTextDocument*>(document);
        richText->ReleaseBuffer();
        wxRichTextStyleSheet* sheet = richText->GetProjectStyleSheet();
        // A document that names no project sheet keeps what its editor shows.
        if (!sheet)
            continue;
        if (!force && richText->GetAppliedStyleSheetName() == sheet->GetName())
            continue;
        if (auto* view = wxDynamicCast(richText->GetView(), tsRichTextDocumentView))
            view->ApplyStyleSheet(sheet);
    }
    return true;
}
