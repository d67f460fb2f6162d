/*
 * Shows the Help > About box as an HTML page sized to its own content. The constructor creates the
 * window, CreateControls puts the text from MakePage into a wxHtmlWindow, and only then is the
 * dialog centred, since its final size depends on that page. MakePage fills the placeholders from
 * the build, the system colours and the linked libraries. The static methods need no dialog, so
 * other code can ask for the version or the library list alone.
 */
#include "mainframe/qbAboutDialog.h"

#include "foundation/DisplayScaling.h"
#include "foundation/SystemColours.h"
#include "framework/tsProjectManager.h"

#include <cmark-gfm.h>
#include <expat.h>
#include <zlib.h>

#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/platinfo.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

#ifndef QUOBE_VERSION_STRING
// Used when the build passes no version of its own, so the file still compiles and the page shows
// 0.0.0.
#define QUOBE_VERSION_STRING "0.0.0"
#endif

namespace {

// Used when the caller gives no page. The $NAME$ marks are filled in by MakePage; a page that
// leaves one out simply goes without that value.
const char* const kBuiltInPage =
    "<html><body bgcolor=\"$BGCOLOR$\" text=\"$TEXTCOLOR$\"><center>"
    "<h2>$APPNAME$</h2>$VERSION$<br><font size=2>$DATE$</font>"
    "<p>An e-book authoring application.</p>"
    "<p><font size=2>Copyright &copy; $COPYRIGHTYEAR$</font></p></center>"
    "<p><b>Made with</b></p>$LIBRARIES$</body></html>";

// The ampersand has to go first: replaced last, it would turn the "&lt;" made from "<" into
// "&amp;lt;", and the reader would see the code instead of the sign.
wxString Escaped(const wxString& text)
{
    wxString escaped = text;
    escaped.Replace("&", "&amp;");
    escaped.Replace("<", "&lt;");
    escaped.Replace(">", "&gt;");
    return escaped;
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(qbAboutDialog, wxDialog);

qbAboutDialog::qbAboutDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxString& page,
                             const wxPoint& pos, const wxSize& size, long style)
{
    // The given size does not last: SetSizerAndFit in CreateControls fits the dialog to its
    // content, which is why Centre comes after it.
    wxDialog::Create(parent, id, caption, pos, size, style, "dialog");
    CreateControls(page);
    Centre();
}

wxString qbAboutDialog::GetVersionText()
{
    return QUOBE_VERSION_STRING;
}

// An entry with an empty version, as Hunspell has here, is listed by its name alone. AfterLast('
// ') keeps the last word of the wrapper's version text, or the whole text if it has no space.
wxString qbAboutDialog::GetLibrariesHtml()
{
    const XML_Expat_Version expat = XML_ExpatVersionInfo();
    const struct
    {
        const char* name;
        wxString version;
    } libraries[] = {
        {"wxWidgets", wxString::Format("%d.%d.%d", wxMAJOR_VERSION, wxMINOR_VERSION, wxRELEASE_NUMBER)},
        {"GTK", wxString::Format("%d.%d", wxPlatformInfo::Get().GetToolkitMajorVersion(),
                                 wxPlatformInfo::Get().GetToolkitMinorVersion())},
        {"SQLite", wxSQLite3Database::GetVersion()},
        {"wxSQLite3", wxSQLite3Database::GetWrapperVersion().AfterLast(' ')},
        {"zlib", zlibVersion()},
        {"Expat", wxString::Format("%d.%d.%d", expat.major, expat.minor, expat.micro)},
        {"Hunspell", wxString()},
        {"cmark-gfm", cmark_version_string()},
    };
    wxString html = "<ul>";
    for (const auto& library : libraries) {
        html << "<li>" << library.name;
        if (!library.version.empty())
            html << " " << Escaped(library.version);
        html << "</li>";
    }
    html << "</ul>";
    return html;
}

wxString qbAboutDialog::MakePage(const wxString& page)
{
    wxString text = page.empty() ? wxString(kBuiltInPage) : page;
    const wxString version = "<br><font size=3>" + _("Version") + " " + GetVersionText() + "</font>";
    text.Replace("$APPNAME$", Escaped(tsProjectManager::AppDisplayName()));
    text.Replace("$VERSION$", version);
    // The day this source file was compiled, which does not move on when only other files are
    // rebuilt.
    text.Replace("$DATE$", __DATE__);
    text.Replace("$BGCOLOR$", GetWindowColourHtml());
    text.Replace("$TEXTCOLOR$", GetWindowTextColourHtml());
    text.Replace("$COPYRIGHTYEAR$", wxString::Format("%d", wxDateTime::Now().GetYear()));
    text.Replace("$LIBRARIES$", GetLibrariesHtml());
    return text;
}

void qbAboutDialog::CreateControls(const wxString& page)
{
    auto* html = new wxHtmlWindow(this, 4400, wxDefaultPosition, ScaleSizeForDPI(wxSize(420, 290)),
                                  wxHW_SCROLLBAR_NEVER | wxBORDER_THEME);
    html->SetBorders(0);
    // SetPage also lays the page out, so the width and height read below exist only after it.
    html->SetPage(MakePage(page));
    // The window fits its laid-out page, so nothing is cut off whatever the fonts.
    const wxSize content(html->GetInternalRepresentation()->GetWidth() + 10,
                         html->GetInternalRepresentation()->GetHeight() + html->GetCharHeight());
    html->SetSize(content);
    // The minimum size is what the sizer respects when SetSizerAndFit works out the dialog's size;
    // SetSize alone would be overruled.
    html->SetMinSize(content);
    html->Bind(wxEVT_HTML_LINK_CLICKED, [](wxHtmlLinkEvent& event) {
        const wxString href = event.GetLinkInfo().GetHref();
        if (href.StartsWith("http:") || href.StartsWith("https:"))
            wxLaunchDefaultBrowser(href);
        else if (href.StartsWith("externalhttp:"))
            wxLaunchDefaultBrowser("http:" + href.Mid(13));
        else
            event.Skip();
    });

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(html, 1, wxEXPAND | wxALL, ScaleForDPI(5));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    // With wxID_CANCEL, wxDialog closes on this button and on Escape without a handler here.
    auto* close = new wxButton(this, wxID_CANCEL, _("Close"));
    row->Add(close, 0, wxALL, ScaleForDPI(5));
    sizer->Add(row, 0, wxEXPAND);
    close->SetDefault();
    close->SetFocus();
    SetSizerAndFit(sizer);
}
