#pragma once

// What the editor windows ask of the application they run in: opening files and links, the widths of the
// format bar's controls, the size at which an inserted picture is shown, text to speech and the window
// appearance dialog. The base answers as a program without such services would; the application
// registers its own subclass.

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxImage;
class wxUpdateUIEvent;
class wxWindow;

class wxRichTextEditorCustomisations
{
public:
    // Format bar controls whose widths the base knows.
    enum
    {
        FontNameControlId = 7005,
        FontSizeControlId = 7006,
        StyleControlId = 7009
    };

    wxRichTextEditorCustomisations() = default;
    virtual ~wxRichTextEditorCustomisations() = default;

    // Opens the file with the program that handles its kind; that operation's result.
    virtual bool OpenFile(const wxString& path, wxWindow* window);
    // Hands a URL or a path to the desktop's default action; true.
    virtual bool OpenURL(const wxString& url, wxWindow* window);
    // Width by control id (scaled for the display), height -1 (free).
    virtual wxSize GetControlSize(wxWindow* window, int controlId);
    // The image's size, shrunk in proportion to the window's client width when it is narrower.
    virtual wxSize GetImageDisplaySize(wxWindow* window, const wxImage& image);
    // False: not handled.
    virtual bool DoSpeechCommand(wxWindow* window);
    virtual bool UpdateSpeechCommand(wxWindow* window, wxUpdateUIEvent& event);
    virtual bool ShowAppearanceDialog(wxWindow* window);
};

// The program-wide customisations, not owned; null until the application registers its own.
void SetEditorCustomisations(wxRichTextEditorCustomisations* customisations);
wxRichTextEditorCustomisations* GetEditorCustomisations();
