/*
 * Answers an editor window's requests with plain desktop behaviour: files and links go to
 * wxWidgets launch calls, control widths come from a fixed table, and pictures are fitted to the
 * window's width. One file-level pointer holds the registered object, which subclasses replace by
 * overriding these methods. It starts null, so callers of the getter must allow for that.
 */
#include "richtextutils/wxRichTextEditorCustomisations.h"

#include "foundation/DisplayScaling.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace {

// Never deleted here: a registered object must outlive its use, and registering another leaves the
// former to its owner.
wxRichTextEditorCustomisations* s_customisations = nullptr;

bool LooksLikeURL(const wxString& text)
{
    const wxString lower = text.Lower();
    return lower.StartsWith(wxT("http:")) || lower.StartsWith(wxT("https:")) ||
           lower.StartsWith(wxT("ftp:")) || lower.StartsWith(wxT("mailto:")) ||
           lower.StartsWith(wxT("file:"));
}

} // namespace

void SetEditorCustomisations(wxRichTextEditorCustomisations* customisations)
{
    s_customisations = customisations;
}

wxRichTextEditorCustomisations* GetEditorCustomisations()
{
    return s_customisations;
}

// The desktop decides which program opens a file; it reports whether it could start one.
bool wxRichTextEditorCustomisations::OpenFile(const wxString& path, wxWindow* WXUNUSED(window))
{
    return wxLaunchDefaultApplication(path);
}

// Like the shell's open action, whose own failure is not reported back.
bool wxRichTextEditorCustomisations::OpenURL(const wxString& url, wxWindow* WXUNUSED(window))
{
    if (LooksLikeURL(url))
        wxLaunchDefaultBrowser(url);
    else
        wxLaunchDefaultApplication(url);
    return true;
}

wxSize wxRichTextEditorCustomisations::GetControlSize(wxWindow* WXUNUSED(window), int controlId)
{
    // These values equal the container's ID_FONT_NAME, ID_FONT_SIZE and ID_STYLE; renumbering one
    // side alone would give that box the default width.
    switch (controlId) {
    case FontNameControlId:
        return wxSize(ScaleForDPI(170), -1);
    case FontSizeControlId:
        return wxSize(ScaleForDPI(50), -1);
    case StyleControlId:
        return wxSize(ScaleForDPI(160), -1);
    default:
        return wxSize(100, -1);
    }
}

wxSize wxRichTextEditorCustomisations::GetImageDisplaySize(wxWindow* window, const wxImage& image)
{
    const wxSize size = image.IsOk() ? image.GetSize() : wxSize(0, 0);
    // An invalid image has width 0 and leaves here, which also keeps the divisions below from
    // dividing by zero.
    if (!window || size.x <= 0)
        return size;
    const int clientWidth = window->GetClientSize().x;
    if (clientWidth >= size.x)
        return size;
    // Whole-number arithmetic, so that exact halves stay exact.
    const long long width = static_cast<long long>(size.x) * clientWidth / size.x;
    // Multiplied in 64 bits before dividing, and fractions are dropped: 1000 by 333 in a 500-wide
    // window gives 500 by 166.
    const long long height = static_cast<long long>(size.y) * clientWidth / size.x;
    return wxSize(static_cast<int>(width), static_cast<int>(height));
}

bool wxRichTextEditorCustomisations::DoSpeechCommand(wxWindow* WXUNUSED(window))
{
    return false;
}

// Leaves the event untouched, so the false result is all the caller learns.
bool wxRichTextEditorCustomisations::UpdateSpeechCommand(wxWindow* WXUNUSED(window),
                                                         wxUpdateUIEvent& WXUNUSED(event))
{
    return false;
}

bool wxRichTextEditorCustomisations::ShowAppearanceDialog(wxWindow* WXUNUSED(window))
{
    return false;
}
