/*
 * Sorts paths into file kinds by extension and gathers the documents of a tree by class. The
 * gathering is a recursive walk that fills two lists in step, so a title has the same position
 * among the added entries as its document.
 */
#include "framework/ProjectFileRoutines.h"

#include "foundation/PathUtils.h"

namespace {

bool IsOfListedClass(const tsDocument* document, const wxArrayString& classNames)
{
    if (classNames.empty())
        return true;
    for (const wxString& name : classNames) {
        // A name that is not registered gives null and is passed over. The class must be the same
        // one, so a document of a derived class does not match its base's name.
        const wxClassInfo* info = wxClassInfo::FindClass(name);
        if (info && document->GetClassInfo() == info)
            return true;
    }
    return false;
}

void Collect(tsDocument* document, const wxArrayString& classNames, tsDocumentList& documents,
             wxArrayString& titles)
{
    if (IsOfListedClass(document, classNames)) {
        documents.push_back(document);
        titles.Add(document->GetTitle());
    }
    for (tsDocument* child : document->GetChildren())
        Collect(child, classNames, documents, titles);
}

} // namespace

int GetFileKind(const wxString& path)
{
    const wxString extension = GetFileExtension(path).Lower();
    if (extension == "quobe" || extension == "quobescript")
        return qbFILE_KIND_PROJECT;
    if (extension == "sparch")
        return qbFILE_KIND_SPEECH_ARCHIVE;
    return qbFILE_KIND_OTHER;
}

bool CollectDocuments(tsDocument* root, const wxArrayString& classNames, tsDocumentList& documents,
                      wxArrayString& titles)
{
    // The lists are added to, not cleared, so only growth shows that this call found something.
    const size_t before = documents.size();
    if (root)
        Collect(root, classNames, documents, titles);
    return documents.size() > before;
}
