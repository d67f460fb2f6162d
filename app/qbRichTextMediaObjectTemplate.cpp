/*
 * Supplies the media object's choices: resource names from the project current at the call, and a
 * sorted list of MIME types without repeats.
 */
#include "app/qbRichTextMediaObjectTemplate.h"

#include "documents/qbMediaDocument.h"
#include "framework/tsProjectManager.h"

wxIMPLEMENT_CLASS(qbRichTextMediaObjectTemplate, wxRichTextMediaObjectTemplate);

wxArrayString qbRichTextMediaObjectTemplate::GetMediaFileNames() const
{
    tsProjectManager* manager = tsProjectManager::Get();
    return GetProjectResourceNames(manager ? manager->GetCurrentProject() : nullptr);
}

wxArrayString qbRichTextMediaObjectTemplate::GetMediaTypes() const
{
    wxArrayString types;
    qbMediaDocument::GetMimeTypes(types);
    // Equal types become neighbours, so comparing with the last one kept is enough: b, a, b gives
    // a, b.
    types.Sort();
    wxArrayString distinct;
    for (const wxString& type : types)
        if (distinct.empty() || distinct.Last() != type)
            distinct.Add(type);
    return distinct;
}
