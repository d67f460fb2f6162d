/*
 * Offers free functions that work on the window, sizer or label handed to them. The one state they
 * share is the splash window pointer, which SetSplashScreenWindow stores and ShowMessage reads.
 * ShowWindowInBooks climbs from a window through its parents, while ApplyBoldGuiFont goes down
 * through the children.
 */
#include "ui/WindowRoutines.h"

#include "ui/wxExternalControllerBook.h"

#include <wx/aui/auibook.h>
#include <wx/bookctrl.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace {

// Returns a reference to the static pointer so that the setter can assign through it. The window
// is not owned here: the pointer has to be cleared before the splash is destroyed, because
// ShowMessage dereferences it.
wxWindow*& SplashScreen()
{
    static wxWindow* splash = nullptr;
    return splash;
}

bool IsEnglish(int language)
{
    return language == wxLANGUAGE_ENGLISH || language == wxLANGUAGE_ENGLISH_UK ||
           language == wxLANGUAGE_ENGLISH_US;
}

// Switches the book to the page when it is not the selected one.
template <typename Book> void SelectPage(Book* book, int page)
{
    // A window that is no page of the book gives wxNOT_FOUND and is passed over. Skipping the
    // selected page avoids needless page change events.
    if (page != wxNOT_FOUND && page != book->GetSelection())
        book->SetSelection(static_cast<size_t>(page));
}

} // namespace

bool IsSmallScreen(int heightLimit)
{
    const wxRect area = wxDisplay(0u).GetGeometry();
    return area.GetHeight() <= heightLimit;
}

long GetThemedBorderStyle()
{
    // GTK draws every frame in the theme's style; the toolkit maps the theme border to it.
    return wxBORDER_THEME;
}

void SetSplashScreenWindow(wxWindow* splash)
{
    SplashScreen() = splash;
}

int ShowMessage(const wxString& message, const wxString& caption, long style, wxWindow* parent)
{
    if (wxWindow* splash = SplashScreen(); splash && splash->IsShown())
        splash->Hide();
    return wxMessageBox(message, caption, style, parent);
}

void ShowWindowInBooks(wxWindow* window)
{
    // Nested books are switched from the innermost outwards. The walk ends at the top-level
    // window, as its parent may be an unrelated frame.
    for (wxWindow* current = window; current && !current->IsTopLevel(); current = current->GetParent()) {
        wxWindow* parent = current->GetParent();
        if (!parent)
            break;
        if (auto* aui = wxDynamicCast(parent, wxAuiNotebook))
            SelectPage(aui, aui->GetPageIndex(current));
        else if (auto* book = wxDynamicCast(parent, wxBookCtrlBase))
            SelectPage(book, book->FindPage(current));
        else if (auto* external = wxDynamicCast(parent, wxExternalControllerBook))
            SelectPage(external, external->FindPage(current));
    }
}

wxString TranslateWithFallback(const wxString& label, const wxString& fallback)
{
    const wxString translated = wxGetTranslation(label);
    // wxGetTranslation hands back its argument when the catalogue has no entry, so equal text
    // counts as untranslated.
    if (translated != label)
        return translated;
    wxTranslations* translations = wxTranslations::Get();
    if (!translations)
        return translated;
    // The language the program's own catalogue was chosen in; English when none was found.
    const wxString language = translations->GetBestTranslation("quobe", wxLANGUAGE_ENGLISH_US);
    const wxLanguageInfo* info = language.empty() ? nullptr : wxLocale::FindLanguageInfo(language);
    // The prefix test catches English variants that IsEnglish does not list, such as en_AU.
    if (!info || IsEnglish(info->Language) || language.StartsWith("en"))
        return translated;
    return wxGetTranslation(fallback);
}

void AddHeadingRow(wxWindow* parent, wxSizer* sizer, const wxString& label, int border)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND);
    auto* heading = new wxStaticText(parent, wxID_STATIC, label);
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    heading->SetFont(bold);
    row->Add(heading, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    row->Add(new wxStaticLine(parent, wxID_STATIC), 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
}

void ApplyBoldGuiFont(wxWindow* parent, bool recursive)
{
    if (!parent)
        return;
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* label = wxDynamicCast(child, wxStaticText)) {
            const wxFont font = label->GetFont();
            if (font.IsOk() && font.GetWeight() == wxFONTWEIGHT_BOLD) {
                wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
                bold.SetWeight(wxFONTWEIGHT_BOLD);
                // A label made larger or smaller than the text around it keeps its size: only a face
                // of the page's own is the dialog's.
                const wxFont around = parent->GetFont();
                // With a parent at 9 points, a bold label at 14 stays at 14, while one at 9 takes
                // the system font's size.
                if (around.IsOk() && font.GetFractionalPointSize() != around.GetFractionalPointSize())
                    bold.SetFractionalPointSize(font.GetFractionalPointSize());
                label->SetFont(bold);
            }
        }
        // The child becomes the parent of the next call, so sizes are compared with the nearest
        // container.
        if (recursive && !child->GetChildren().IsEmpty())
            ApplyBoldGuiFont(child, true);
    }
}
