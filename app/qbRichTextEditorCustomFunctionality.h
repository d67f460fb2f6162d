#pragma once

// The application's side of the editor library's hook: SVG drawings are converted with the SVG
// converter of the preferences and the current project's build configuration.

#include "richtextutils/wxRichTextEditorCustomFunctionality.h"

class qbRichTextEditorCustomFunctionality : public wxRichTextEditorCustomFunctionality
{
public:
    bool CanConvertSVGToBitmap() const override { return true; }
    bool ConvertSVGToBitmap(const wxString& svgFile, const wxString& bitmapFile, const wxSize& size,
                            wxWindow* parent, wxString& error) override;
    bool GetProjectImageProperties(wxImageFieldProperties& properties) const override;
};
