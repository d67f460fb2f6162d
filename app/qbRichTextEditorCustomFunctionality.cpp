/*
 * Converts SVG drawings to PNG and hands the project's image properties to the rich-text editor,
 * looking up the current project afresh at each call. A conversion counts as done only when the
 * converter reports success and the picture exists on disk.
 */
#include "app/qbRichTextEditorCustomFunctionality.h"

#include "build/prepare/DrawingConversion.h"
#include "framework/tsProjectManager.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"

#include <wx/filename.h>

bool qbRichTextEditorCustomFunctionality::ConvertSVGToBitmap(const wxString& svgFile, const wxString& bitmapFile,
                                                            const wxSize& size, wxWindow*, wxString& error)
{
    const qbBuildConfiguration* configuration = nullptr;
    if (tsProjectManager* manager = tsProjectManager::Get()) {
        // wxDynamicCast gives null for no project or for one of another class, and the conversion
        // then runs with a null configuration.
        if (auto* project = wxDynamicCast(manager->GetCurrentProject(), qbProject))
            configuration = project->GetCurrentConfiguration();
    }
    if (!ConvertSVGToPNG(svgFile, bitmapFile, size, error, false, configuration))
        return false;
    // A converter that started may still have made nothing.
    if (!wxFileName::FileExists(bitmapFile)) {
        if (error.empty())
            error = _("The SVG converter made no picture.");
        return false;
    }
    return true;
}

bool qbRichTextEditorCustomFunctionality::GetProjectImageProperties(wxImageFieldProperties& properties) const
{
    tsProjectManager* manager = tsProjectManager::Get();
    auto* project = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
    if (!project)
        return false;
    // Reached only with a project, so after a false result the caller's properties are unchanged.
    properties = project->GetProjectData().m_drawingObjectSettings;
    return true;
}
