/*
 * Draws each row as an HTML fragment built on demand from the manager's definition at that
 * position, and toggles a definition when its check picture is clicked. The check pictures are
 * files in the toolkit's in-memory file system, shared by the live list boxes and counted through
 * sm_liveCount. The list holds no copy of the definitions, so the manager must outlive its use
 * here, and UpdateList must follow when definitions are added or removed. A toggle changes the
 * definition directly, marks the manager as modified and then tells listeners through a check-list
 * event.
 */
#include "richtextutils/wxRichTextSymbolHighlightListBox.h"

#include "foundation/DisplayScaling.h"
#include "foundation/SystemColours.h"
#include "foundation/TextConversions.h"
#include "richtextutils/wxRichTextSymbolHighlightManager.h"

#include <wx/artprov.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/settings.h>

int wxRichTextSymbolHighlightListBox::sm_liveCount = 0;

wxBEGIN_EVENT_TABLE(wxRichTextSymbolHighlightListBox, wxHtmlListBox)
    EVT_LEFT_DOWN(wxRichTextSymbolHighlightListBox::OnLeftDown) wxEND_EVENT_TABLE()

        namespace
{

    const wxString kCheckedName = wxT("highlightsymbols_checked.png");
    const wxString kUncheckedName = wxT("highlightsymbols_unchecked.png");

    // The art provider offers no check-box pictures on every platform; these stand in for both then.
    const char* const kCheckedXpm[] = {
        "16 16 3 1",        "  c None",         ". c #404040",      "x c #FFFFFF",      "                ",
        " .............. ", " .xxxxxxxxxxxx. ", " .xxxxxxxxxxxx. ", " .xxxxxxxxxx.x. ", " .xxxxxxxxx..x. ",
        " .xxxxxxxx...x. ", " .x.xxxxx...xx. ", " .x..xxx...xxx. ", " .x......xxxxx. ", " .xx....xxxxxx. ",
        " .xxx..xxxxxxx. ", " .xxxxxxxxxxxx. ", " .xxxxxxxxxxxx. ", " .............. ", "                "};
    const char* const kUncheckedXpm[] = {
        "16 16 3 1",        "  c None",         ". c #404040",      "x c #FFFFFF",      "                ",
        " .............. ", " .xxxxxxxxxxxx. ", " .xxxxxxxxxxxx. ", " .xxxxxxxxxxxx. ", " .xxxxxxxxxxxx. ",
        " .xxxxxxxxxxxx. ", " .xxxxxxxxxxxx. ", " .xxxxxxxxxxxx. ", " .xxxxxxxxxxxx. ", " .xxxxxxxxxxxx. ",
        " .xxxxxxxxxxxx. ", " .xxxxxxxxxxxx. ", " .xxxxxxxxxxxx. ", " .............. ", "                "};

    void AddCheckPictures()
    {
        // A handler for memory paths may already be registered by other code, and one is enough.
        // The file system takes ownership of the handler, which is why it is not deleted here.
        if (!wxFileSystem::HasHandlerForPath(wxT("memory:") + kCheckedName))
            wxFileSystem::AddHandler(new wxMemoryFSHandler);
        wxBitmap checked =
            wxArtProvider::GetBitmap(wxT("wxART_CHECKBOX_CHECKED"), wxART_OTHER, wxSize(16, 16));
        wxBitmap unchecked =
            wxArtProvider::GetBitmap(wxT("wxART_CHECKBOX_UNCHECKED"), wxART_OTHER, wxSize(16, 16));
        // If either picture is missing both are replaced, so that the two states never mix drawing
        // styles.
        if (!checked.IsOk() || !unchecked.IsOk()) {
            checked = wxBitmap(kCheckedXpm);
            unchecked = wxBitmap(kUncheckedXpm);
        }
        // Storing a bitmap as PNG needs the toolkit's PNG image handler to be registered
        // beforehand.
        wxMemoryFSHandler::AddFile(kCheckedName, checked, wxBITMAP_TYPE_PNG);
        wxMemoryFSHandler::AddFile(kUncheckedName, unchecked, wxBITMAP_TYPE_PNG);
    }

    void RemoveCheckPictures()
    {
        // The high-resolution names are removed too in case a caller added them; names never added are
        // refused with a log message that nobody needs to see.
        wxLogNull quiet;
        for (const wxString& name :
             {kCheckedName, kUncheckedName, wxString(wxT("highlightsymbols_checked@2x.png")),
              wxString(wxT("highlightsymbols_unchecked@2x.png"))})
            wxMemoryFSHandler::RemoveFile(name);
    }

} // namespace

wxRichTextSymbolHighlightListBox::wxRichTextSymbolHighlightListBox(wxWindow* parent, wxWindowID id,
                                                                   const wxPoint& pos, const wxSize& size,
                                                                   long style)
    : wxHtmlListBox(parent, id, pos, size, style, wxT("htmlListBox"))
{
    // The first list box alive adds the pictures; later ones must not, since the names are already
    // taken in the memory file system.
    if (sm_liveCount == 0)
        AddCheckPictures();
    ++sm_liveCount;
    SetSelectionBackground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
}

wxRichTextSymbolHighlightListBox::~wxRichTextSymbolHighlightListBox()
{
    // The pictures go only with the last list box, because rows of the remaining ones still refer
    // to them by name.
    if (--sm_liveCount == 0)
        RemoveCheckPictures();
}

void wxRichTextSymbolHighlightListBox::UpdateList()
{
    // Without a manager the count is 0, which empties the list. Refresh is needed as well, since
    // the rows may differ while the count stays the same.
    SetItemCount(m_manager ? m_manager->GetCount() : 0);
    Refresh();
}

wxRichTextSymbolHighlightDefinition* wxRichTextSymbolHighlightListBox::GetDefinition(int index) const
{
    // The index is signed so that the -1 of a hit test that found no row can be passed straight
    // in; it must be refused before the cast would turn it into a huge number.
    if (!m_manager || index < 0)
        return nullptr;
    return m_manager->GetDefinition(static_cast<size_t>(index));
}

wxString wxRichTextSymbolHighlightListBox::OnGetItem(size_t n) const
{
    const wxRichTextSymbolHighlightDefinition* definition = GetDefinition(static_cast<int>(n));
    // Reached when the item count is larger than the manager's list, for instance after a deletion
    // and before UpdateList: with 4 definitions left, row 4 reads "Item 4".
    if (!definition)
        return wxString::Format(wxT("<b>Item %d</b>"), static_cast<int>(n));

    // Only the displayed name is translated; the definition keeps its own. Escaping comes after
    // translation so that markup characters in the translated text cannot break the row's HTML.
    wxString name = wxGetTranslation(definition->GetName());
    EscapeXml(name);
    const wxString picture = wxString::Format(wxT("<img src=\"memory:%s\">"),
                                              definition->GetEnabled() ? kCheckedName : kUncheckedName);
    wxString swatch;
    const wxRichTextAttr& attributes = definition->GetAttributes();
    // The background colour wins over the text colour. With neither set and valid, the cell gets
    // no colour and the swatch stays blank.
    if (attributes.HasBackgroundColour() && attributes.GetBackgroundColour().IsOk())
        swatch = wxT(" bgcolor=") + ColourToHtml(attributes.GetBackgroundColour());
    else if (attributes.HasTextColour() && attributes.GetTextColour().IsOk())
        swatch = wxT(" bgcolor=") + ColourToHtml(attributes.GetTextColour());

    return wxString::Format(
        wxT("<font color=\"%s\" size=-1><table border=0 cellspacing=0 cellpadding=2><tr><td valign=center "
            "width=%d height=%d>%s</td><td valign=center width=16 height=16><table cellspacing=0 "
            "cellpadding=6><tr><td valign=center width=16 height=16%s></td></tr></table></td><td "
            "valign=center>%s</td></tr></table></font>"),
        GetWindowTextColourHtml(), ScaleForDPI(20), ScaleForDPI(16), picture, swatch, name);
}

void wxRichTextSymbolHighlightListBox::OnLeftDown(wxMouseEvent& event)
{
    const int item = VirtualHitTest(event.GetPosition().y);
    wxRichTextSymbolHighlightDefinition* definition = GetDefinition(item);
    // A click below the last row gives no definition, and one right of the check area only
    // selects. The width is scaled like the row's picture cell, so the limit keeps matching what
    // is drawn.
    if (definition && event.GetPosition().x < ScaleForDPI(CheckAreaWidth)) {
        definition->SetEnabled(!definition->GetEnabled());
        m_manager->SetModified();
        // The row is redrawn before the event goes out, so the new state is requested whatever a
        // listener does.
        RefreshRow(static_cast<size_t>(item));
        wxCommandEvent toggled(wxEVT_CHECKLISTBOX, GetId());
        toggled.SetEventObject(this);
        toggled.SetInt(item);
        GetEventHandler()->ProcessEvent(toggled);
    }
    // Skipping lets the base list box handle the click too; without it a click would no longer
    // select the row.
    event.Skip();
}
