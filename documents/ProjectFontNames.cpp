/*
 * Builds the list of usable font names in two stages: the families of the project's font
 * documents, then the left-hand names of "name:target,target" substitution entries, tested against
 * those families.
 */
#include "documents/ProjectFontNames.h"

#include "documents/qbFontDocument.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"

#include <wx/tokenzr.h>

wxArrayString GetEmbeddedFontNames(qbProject& project)
{
    wxArrayString names;
    tsDocumentList fonts;
    project.FindDocumentsOfClass(fonts, wxCLASSINFO(qbFontDocument), nullptr);
    for (tsDocument* document : fonts) {
        auto* font = static_cast<qbFontDocument*>(document);
        if (!font->IsLoaded())
            font->LoadContent();
        const qbFontDocumentProperties& properties = font->GetProperties();
        // The comparison is case-sensitive, so "Lato" and "lato" would both be listed.
        if (properties.GetEmbed() && names.Index(properties.GetFamily(), true) == wxNOT_FOUND)
            names.Add(properties.GetFamily());
    }
    return names;
}

wxArrayString GetAvailableFontNames(qbProject& project, const qbBuildConfiguration& configuration)
{
    wxArrayString names;
    if (!configuration.GetBool("Embed fonts"))
        return names;
    names = GetEmbeddedFontNames(project);
    // Targets are looked up in this copy, not in the growing list, so substitutions don't chain:
    // with only Lato embedded, "A:B;B:Lato" adds B but not A, in either order.
    const wxArrayString embedded = names;
    wxStringTokenizer entries(configuration.GetString("Font substitutions"), ";");
    while (entries.HasMoreTokens()) {
        const wxString entry = entries.GetNextToken();
        if (!entry.Contains(":"))
            continue;
        const wxString name = entry.BeforeFirst(':').Strip(wxString::both);
        // An entry such as ":Lato" has no name to offer.
        if (name.empty() || names.Index(name, true) != wxNOT_FOUND)
            continue;
        wxStringTokenizer targets(entry.AfterFirst(':'), ",");
        while (targets.HasMoreTokens()) {
            if (embedded.Index(targets.GetNextToken().Strip(wxString::both), true) != wxNOT_FOUND) {
                names.Add(name);
                // One embedded target is enough; going on could add the name twice.
                break;
            }
        }
    }
    return names;
}
