#pragma once

// What the editor library asks of the application it runs in: here, turning an SVG picture into a
// bitmap with the converter the application is configured with. The application installs its own at
// start-up; without one nothing can be converted.

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxImageFieldProperties;
class wxWindow;

class wxRichTextEditorCustomFunctionality
{
public:
    virtual ~wxRichTextEditorCustomFunctionality() = default;

    virtual bool CanConvertSVGToBitmap() const { return false; }
    // Converts the SVG file into a bitmap file of the size (wxDefaultSize: the picture's own); false,
    // with the reason in error, when no bitmap was made.
    virtual bool ConvertSVGToBitmap(const wxString& svgFile, const wxString& bitmapFile, const wxSize& size,
                                    wxWindow* parent, wxString& error)
    {
        wxUnusedVar(svgFile);
        wxUnusedVar(bitmapFile);
        wxUnusedVar(size);
        wxUnusedVar(parent);
        wxUnusedVar(error);
        return false;
    }

    // The current project's drawing options; false, leaving them as they are, without a project.
    virtual bool GetProjectImageProperties(wxImageFieldProperties& properties) const
    {
        wxUnusedVar(properties);
        return false;
    }

    // Not owned; null to remove.
    static void SetCustomFunctionality(wxRichTextEditorCustomFunctionality* functionality)
    {
        Installed() = functionality;
    }
    static wxRichTextEditorCustomFunctionality* GetCustomFunctionality() { return Installed(); }

private:
    static wxRichTextEditorCustomFunctionality*& Installed()
    {
        static wxRichTextEditorCustomFunctionality* installed = nullptr;
        return installed;
    }
};
