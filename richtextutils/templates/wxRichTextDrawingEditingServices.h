#pragma once

// The outside editors of a drawing's files, which the application keeps by file type ("SVG files",
// "MathML files", "Image files"): installed at start-up, absent in a library used on its own.

#include <wx/string.h>

#include <functional>

class wxWindow;

struct wxRichTextDrawingEditingServices
{
    // Runs the file type's editor on the file and waits for the writer: true when they confirmed
    // the edit and the file is still there; otherwise the file has been removed.
    std::function<bool(const wxString& path, const wxString& fileType, wxWindow* parent)> editFile;
    // The command editor on the file type's editors; true when the writer confirmed it.
    std::function<bool(const wxString& fileType, wxWindow* parent)> configureEditors;

    // Not owned; null to remove.
    static void Install(const wxRichTextDrawingEditingServices* services) { Installed() = services; }
    static const wxRichTextDrawingEditingServices* Get() { return Installed(); }

private:
    static const wxRichTextDrawingEditingServices*& Installed()
    {
        static const wxRichTextDrawingEditingServices* installed = nullptr;
        return installed;
    }
};
