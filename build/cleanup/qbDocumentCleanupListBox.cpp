/*
 * Shows the clean-up options as HTML rows and turns a press in the tick column into a change of
 * the option. The markup comes from OnGetItem, which reads the attached table when the base class
 * asks for a row, so a change in the table needs a refresh before it shows. The tick pictures are
 * found by fixed names in the memory file system and shared by the live lists through a count.
 * Attach the table first and call RefreshOptions afterwards, because the latter sets the number of
 * rows.
 */
#include "build/cleanup/qbDocumentCleanupListBox.h"

#include "foundation/DisplayScaling.h"
#include "foundation/SystemColours.h"
#include "foundation/XmlEntities.h"
#include "richtextutils/wxRichTextStyleListBoxEnh.h"
#include "ui/TickBoxPictures.h"

#include <wx/fs_mem.h>
#include <wx/intl.h>
#include <wx/settings.h>

wxIMPLEMENT_CLASS(qbDocumentCleanupListBox, wxHtmlListBox);

const wxChar* const qbDocumentCleanupListBox::CheckedPicture = wxT("cleanupsymbols_checked.png");
const wxChar* const qbDocumentCleanupListBox::UncheckedPicture = wxT("cleanupsymbols_unchecked.png");

namespace {

// The pictures are shared: made by the first list and removed with the last.
int g_liveLists = 0;

} // namespace

qbDocumentCleanupListBox::qbDocumentCleanupListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                   const wxSize& size, long style)
{
    // Only a caller who named no border gets the themed one; the default style of 0 is such a
    // case.
    if ((style & wxBORDER_MASK) == 0)
        style |= wxBORDER_THEME;
    if (g_liveLists++ == 0) {
        EnsureMemoryFileSystem();
        wxBitmap checked;
        wxBitmap unchecked;
        GetTickBoxPictures(checked, unchecked);
        // AddFile refuses a name that is already present, so leftovers have to go first.
        RemoveMemoryFileQuietly(CheckedPicture);
        RemoveMemoryFileQuietly(UncheckedPicture);
        wxMemoryFSHandler::AddFile(CheckedPicture, checked, wxBITMAP_TYPE_PNG);
        wxMemoryFSHandler::AddFile(UncheckedPicture, unchecked, wxBITMAP_TYPE_PNG);
    }
    wxHtmlListBox::Create(parent, id, pos, size, style, wxT("htmlListBox"));
    SetSelectionBackground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    Bind(wxEVT_LEFT_DOWN, &qbDocumentCleanupListBox::OnLeftDown, this);
}

qbDocumentCleanupListBox::~qbDocumentCleanupListBox()
{
    // With two lists open the count goes from 2 to 1 when one closes, and the pictures stay for
    // the other.
    if (--g_liveLists == 0)
        for (const wxChar* name : {CheckedPicture, UncheckedPicture, wxT("cleanupsymbols_checked@2x.png"),
                                   wxT("cleanupsymbols_unchecked@2x.png")})
            RemoveMemoryFileQuietly(name);
}

void qbDocumentCleanupListBox::RefreshOptions()
{
    if (!m_table)
        return;
    // The count does not come from the table itself; GetOption's range check covers a table that
    // is shorter.
    SetItemCount(GetCleanupOptionCount());
    RefreshAll();
}

qbDocumentCleanupOptionDefinition* qbDocumentCleanupListBox::GetOption(size_t index) const
{
    if (!m_table || index >= m_table->size())
        return nullptr;
    return &(*m_table)[index];
}

wxString qbDocumentCleanupListBox::OnGetItem(size_t n) const
{
    wxString html = wxT("<html><head><meta charset=\"UTF-8\"></head><body leftmargin=5 topmargin=5 "
                        "rightmargin=5 bottommargin=5><p>");
    html << wxT("<font color=\"") << GetWindowTextColourHtml() << wxT("\"")
         << wxRichTextStyleListBoxEnh::GetHtmlFontSizeAttribute(0) << wxT(">");
    const qbDocumentCleanupOptionDefinition* option = GetOption(n);
    // Without a table a row shows a placeholder; with a table but no option at this index its
    // paragraph stays empty.
    if (!m_table) {
        html << wxString::Format(wxT("<b>Item %d</b>"), static_cast<int>(n));
    } else if (option) {
        const int width = ScaleForDPI(20);
        const int height = ScaleForDPI(16);
        const wxString picture = wxString::Format(wxT("<img src=\"memory:%s\">"),
                                                  option->IsEnabled() ? CheckedPicture : UncheckedPicture);
        // The title is escaped after translation, so that a "<" or "&" in the translated text is
        // not read as markup.
        html << wxString::Format(wxT("<table border=0 cellspacing=0 cellpadding=2><tr><td valign=top width=%d "
                                     "height=%d>%s</td><td valign=top>%s</td></tr>"),
                                 width, height, picture,
                                 EscapeXMLEntitiesCopy(wxGetTranslation(option->GetTitle())));
        // The second table row repeats the width of the picture cell, which lines the summary up
        // under the title.
        const wxString summary = option->IsEnabled() ? option->GetSummary() : wxString();
        if (!summary.empty())
            html << wxString::Format(wxT("<tr><td valign=top width=%d height=%d></td><td><font size=-1 "
                                         "color=\"%s\">%s</font></td></tr>"),
                                     width, height, IsDarkColourScheme() ? wxT("#A0A0A0") : wxT("#606060"),
                                     summary);
        html << wxT("</table>");
    }
    html << wxT("</font></p></body></html>");
    return html;
}

wxColour qbDocumentCleanupListBox::GetSelectedTextBgColour(const wxColour&) const
{
    return GetSelectionBackground();
}

void qbDocumentCleanupListBox::OnLeftDown(wxMouseEvent& event)
{
    const int row = VirtualHitTest(event.GetPosition().y);
    qbDocumentCleanupOptionDefinition* option = row == wxNOT_FOUND ? nullptr : GetOption(row);
    // The limit of 25 is the left margin of 5 plus the picture cell of 20.
    if (option && event.GetPosition().x < ScaleForDPI(25)) {
        option->SetEnabled(!option->IsEnabled());
        // The new tick is painted before the event goes out, and handlers already find the changed
        // state in the table.
        RefreshAll();
        Update();
        wxCommandEvent toggled(wxEVT_CHECKLISTBOX, GetId());
        toggled.SetEventObject(this);
        toggled.SetInt(row);
        GetEventHandler()->ProcessEvent(toggled);
    }
    // The press also selects the row.
    event.Skip();
}
