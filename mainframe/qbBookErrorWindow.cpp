/*
 * Shows a project's build messages in a plain or an HTML list, with a summary, a one-line tip and
 * a linked details window. ShowMessages fills the panel, and a row's number is the index of the
 * message in the project's shown list, so sorting or filtering that list must be followed by a
 * refill. Selecting a row updates the tip and the details; activating one also opens the document
 * and selects the text concerned. Work that must wait until the click has been handled is left in
 * two flags for OnIdle. Level, sort order and colours live in one settings object shared by all
 * windows, and RefreshMessages applies a new level by filtering the complete list again.
 */
#include "mainframe/qbBookErrorWindow.h"
#include "build/qbBookBuilder.h"

#include "foundation/StringHelpers.h"
#include "foundation/SystemColours.h"
#include "foundation/XmlEntities.h"
#include "framework/tsContainerWindow.h"
#include "framework/tsDocument.h"
#include "framework/tsProjectManager.h"
#include "mainframe/FindPresetCommands.h"
#include "mainframe/qbErrorDetailsWindow.h"
#include "mainframe/qbMainFrame.h"
#include "mainframe/qbTopLevelToolBook.h"
#include "project/ebEpubError.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "richtextutils/ContainerText.h"
#include "richtextutils/RichTextControlUtils.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "richtextutils/wxRichTextStyleListBoxEnh.h"

#include <wx/artprov.h>
#include <wx/aui/auibook.h>
#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/colordlg.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <memory>

namespace {

// CreateControls binds the menu commands as one range, from ID_SORT_ALPHABETICALLY to
// ID_CUSTOM_CHECKING_HELP. A new menu id outside 28000 to 28011 would not reach OnMenu unless that
// range is widened too.
enum
{
    ID_STATUS_BUTTON = 27251,
    ID_PLAIN_LIST = 27252,
    ID_INFO_BUTTON = 27253,
    ID_COPY_BUTTON = 27254,
    ID_REPORTING = 27255,
    ID_COLOURED_LIST = 27256,
    ID_SORT_ALPHABETICALLY = 28000,
    ID_SORT_CHRONOLOGICALLY = 28001,
    ID_COPY = 28002,
    ID_SHOW_COLOURS = 28003,
    // The three text sizes must stay consecutive with normal in the middle: the font size is the
    // id minus ID_NORMAL_TEXT, so 28004 means -1 and 28006 means 1.
    ID_SMALL_TEXT = 28004,
    ID_NORMAL_TEXT = 28005,
    ID_LARGE_TEXT = 28006,
    ID_CUSTOM_CHECKING = 28007,
    ID_EDIT_PRESET_LIBRARIES = 28008,
    ID_CONFIGURATION_PRESETS = 28009,
    ID_GLOBAL_PRESETS = 28010,
    ID_CUSTOM_CHECKING_HELP = 28011
};

// Indexed by severity minus one, in the order of GetName: error, warning, tip, notice.
const char* const DefaultColours[] = {"#C00000", "#FFD801", "#4040FF", "#FF43EB"};

// A selection that raises another selection event is not handled twice, in any window.
bool g_selecting = false;

} // namespace

// The count of 4 also stands in the range checks of GetColour and SetColour and must match the
// colour table; a further severity needs all of them changed together.
void qbErrorColourSet::SetDefaults()
{
    for (int i = 0; i < 4; ++i)
        m_colours[i] = DefaultColours[i];
}

// Severities start at 1, so a warning (2) reads m_colours[1]. Any other number answers the empty
// string, which the markup builders take as "draw no colour bar".
wxString qbErrorColourSet::GetColour(int severity) const
{
    return severity >= 1 && severity <= 4 ? m_colours[severity - 1] : wxString();
}

// A severity outside 1 to 4 is ignored, so it cannot write past the array.
void qbErrorColourSet::SetColour(int severity, const wxString& colour)
{
    if (severity >= 1 && severity <= 4)
        m_colours[severity - 1] = colour;
}

// The names are returned in English; the colour list translates them when it draws a row. An
// unknown severity has an empty name.
wxString qbErrorColourSet::GetName(int severity)
{
    switch (severity) {
    case 1:
        return "Error";
    case 2:
        return "Warning";
    case 3:
        return "Tip";
    case 4:
        return "Notice";
    default:
        return wxString();
    }
}

// Created at the first call and shared from then on. Callers get a reference, so a change made
// through one window is what the others read next; NotifyChanged is called separately by whoever
// makes the change.
qbBookErrorSettings& qbBookErrorSettings::Get()
{
    static qbBookErrorSettings settings;
    return settings;
}

// Turns each " KB" followed by digits into a "kb:" link and appends the ids in order of
// appearance, repeats included. The text must already be escaped, because escaping the result
// would destroy the anchors. An id needs a space before it: one at the very start of the text
// stays plain.
wxString LinkifyKnowledgeBaseIds(const wxString& text, wxArrayString& ids)
{
    size_t found = text.find(" KB");
    if (found == wxString::npos)
        return text;
    wxString linked;
    size_t from = 0;
    while (found != wxString::npos) {
        // For "See KB0042." the space is found at 3: "See " is copied, the digits run from 6 to
        // 10, the id is "KB0042", and the search goes on at the full stop. The anchor brings a
        // space of its own, which HTML folds into the copied one.
        linked += text.substr(from, found + 1 - from);
        size_t end = found + 3;
        while (end < text.length() && text[end] >= '0' && text[end] <= '9')
            ++end;
        const wxString id = "KB" + text.substr(found + 3, end - found - 3);
        ids.Add(id);
        linked += " <a href=\"kb:" + id + "\">" + id + "</a>";
        from = end;
        found = text.find(" KB", from);
    }
    return linked + text.substr(from);
}

qbErrorHtmlListBox::qbErrorHtmlListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                       const wxSize& size, long style)
    : wxHtmlListBox(parent, id, pos, size, style)
{
    SetMargins(1, 1);
}

// The rows are not stored here: the list asks OnGetItem for them as it draws. After a change to
// the messages, the colours or the text size this must run, so that the count is right and the
// rows are built again.
void qbErrorHtmlListBox::RefreshList()
{
    SetItemCount(m_source ? m_source->GetBuildMessages().GetCount() : 0);
    RefreshAll();
}

// Builds one row as a complete HTML page. The message text is escaped first, so that a message
// quoting tags shows them as text. The colour is empty when colours are switched off or the
// severity is unknown, and the row then has no bar.
wxString qbErrorHtmlListBox::MessageMarkup(const ebEpubError& message, const qbErrorColourSet& colours)
{
    const wxString colour = colours.IsEnabled() ? colours.GetColour(message.GetSeverity()) : wxString();
    const wxString text = EscapeXMLEntitiesCopy(message.GetText());
    wxString markup = "<html><head><meta charset=\"UTF-8\"></head><body leftmargin=1 topmargin=1 "
                      "rightmargin=1 bottommargin=1><p><font color=\"" +
                      GetWindowTextColourHtml() + "\"" +
                      wxRichTextStyleListBoxEnh::GetHtmlFontSizeAttribute(0) + ">";
    // Only -1 and 1 add an inner font tag; 0 is the normal size. The same flag decides on the
    // closing tag below, which keeps the tags balanced.
    const bool sized = colours.GetFontSize() == -1 || colours.GetFontSize() == 1;
    if (sized)
        markup += wxString("<font size=") + (colours.GetFontSize() == -1 ? "-1" : "+1") + ">";
    // The bar is a table cell 16 pixels wide with a gap of 5 before the text, so the lines of a
    // wrapped message stay clear of the colour.
    if (!colour.empty())
        markup += "<table border=0 cellpadding=0 cellspacing=0 width=100%><tr><td width=16 bgcolor=\"" +
                  colour + "\"></td><td width=5></td><td>" + text + "</td></tr></table>";
    else
        markup += text;
    if (sized)
        markup += "</font>";
    markup += "</font></p></body></html>";
    return markup;
}

// The project's list can become shorter before RefreshList has corrected the item count, and a
// repaint in between may ask for a row that is gone; it gets an empty string.
wxString qbErrorHtmlListBox::OnGetItem(size_t n) const
{
    if (!m_source || n >= m_source->GetBuildMessages().GetCount())
        return wxString();
    return MessageMarkup(m_source->GetBuildMessages().Item(n), qbBookErrorSettings::Get().colours);
}

qbErrorColourHtmlListBox::qbErrorColourHtmlListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                   const wxSize& size, long style)
    : qbErrorHtmlListBox(parent, id, pos, size, style)
{
    Bind(wxEVT_CONTEXT_MENU, &qbErrorColourHtmlListBox::OnContextMenu, this);
    Bind(wxEVT_LISTBOX_DCLICK, &qbErrorColourHtmlListBox::OnDoubleClick, this);
    // This binds a range of ids, so ID_RESET_COLOUR must be the lowest and ID_SET_COLOUR the
    // highest of the commands that OnMenu handles.
    Bind(wxEVT_MENU, &qbErrorColourHtmlListBox::OnMenu, this, ID_RESET_COLOUR, ID_SET_COLOUR);
}

void qbErrorColourHtmlListBox::RefreshList()
{
    SetItemCount(m_colours ? m_colours->GetCount() : 0);
    RefreshAll();
}

// Row n stands for severity n + 1, so row 0 is "Error". The name is translated before it is
// escaped, since a translation may itself contain characters that HTML reserves.
wxString qbErrorColourHtmlListBox::OnGetItem(size_t n) const
{
    if (!m_colours || n >= m_colours->GetCount())
        return wxString();
    return "<html><head><meta charset=\"UTF-8\"></head><body leftmargin=1 topmargin=1 rightmargin=1 "
           "bottommargin=1><p>" +
           EscapeXMLEntitiesCopy(wxGetTranslation(qbErrorColourSet::GetName(static_cast<int>(n) + 1))) +
           "</p></body></html>";
}

void qbErrorColourHtmlListBox::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const
{
    if (!m_colours || n >= m_colours->GetCount())
        return;
    // Selected or not, a row always shows its own colour.
    const wxColour colour(m_colours->GetColour(static_cast<int>(n) + 1));
    // Brush and pen take the same colour, so the filled row has no outline in a different shade.
    dc.SetBrush(wxBrush(colour));
    dc.SetPen(wxPen(colour, 1));
    dc.DrawRectangle(rect);
}

// The caller owns the menu; ShowColourMenu holds it in a unique_ptr.
wxMenu* qbErrorColourHtmlListBox::MakeColourMenu()
{
    auto* menu = new wxMenu;
    menu->Append(ID_SET_COLOUR, _("&Set Colour"));
    menu->AppendSeparator();
    menu->Append(ID_RESET_COLOUR, _("&Reset This Colour"));
    menu->Append(ID_RESET_ALL_COLOURS, _("Reset &All"));
    return menu;
}

// The menu's commands work on the selected row, so the first row is selected when none is. Without
// a colour set the answer is false and no menu appears.
bool qbErrorColourHtmlListBox::PrepareColourMenu()
{
    if (GetSelection() == wxNOT_FOUND && GetItemCount() > 0)
        SetSelection(0);
    return m_colours != nullptr;
}

void qbErrorColourHtmlListBox::ShowColourMenu()
{
    if (!PrepareColourMenu())
        return;
    std::unique_ptr<wxMenu> menu(MakeColourMenu());
    PopupMenu(menu.get());
}

void qbErrorColourHtmlListBox::OnContextMenu(wxContextMenuEvent&)
{
    ShowColourMenu();
}

void qbErrorColourHtmlListBox::OnDoubleClick(wxCommandEvent&)
{
    ShowColourMenu();
}

void qbErrorColourHtmlListBox::OnMenu(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_SET_COLOUR:
        SetColour();
        break;
    case ID_RESET_COLOUR:
        ResetColour();
        break;
    case ID_RESET_ALL_COLOURS:
        ResetAllColours();
        break;
    default:
        event.Skip();
    }
}

// One set of dialog data for all colour lists, so the custom colours defined in one dialog are
// offered again in the next.
wxColourData& qbErrorColourHtmlListBox::GetSharedColourData()
{
    static wxColourData data;
    return data;
}

namespace {

// Holds the replacement for the colour dialog. It is empty until SetColourChooser fills it, and
// SetColour opens the ordinary wxColourDialog as long as it is empty.
qbErrorColourHtmlListBox::ColourChooser& ColourChooserSlot()
{
    static qbErrorColourHtmlListBox::ColourChooser chooser;
    return chooser;
}

} // namespace

// The chooser applies to every colour list, not to one window. It gets the list and the colour
// data, writes its choice into the data and returns whether something was chosen. Setting an empty
// chooser brings the ordinary dialog back.
void qbErrorColourHtmlListBox::SetColourChooser(ColourChooser chooser)
{
    ColourChooserSlot() = std::move(chooser);
}

void qbErrorColourHtmlListBox::SetColour()
{
    const int row = GetSelection();
    if (!m_colours || row < 0 || row >= static_cast<int>(m_colours->GetCount()))
        return;
    // The work is done on a copy: a cancelled dialog leaves both the shared data and the row's
    // colour as they were.
    wxColourData data = GetSharedColourData();
    data.SetChooseFull(true);
    data.SetColour(wxColour(m_colours->GetColour(row + 1)));
    bool chosen = false;
    if (ColourChooserSlot()) {
        chosen = ColourChooserSlot()(this, data);
    } else {
        wxColourDialog dialog(wxGetTopLevelParent(this), &data);
        chosen = dialog.ShowModal() == wxID_OK;
        if (chosen)
            data = dialog.GetColourData();
    }
    if (!chosen)
        return;
    GetSharedColourData() = data;
    // HTML syntax gives the "#RRGGBB" form of the default colours, which the markup puts straight
    // into a bgcolor attribute.
    m_colours->SetColour(row + 1, data.GetColour().GetAsString(wxC2S_HTML_SYNTAX));
    RefreshList();
}

void qbErrorColourHtmlListBox::ResetColour()
{
    const int row = GetSelection();
    if (!m_colours || row < 0 || row >= static_cast<int>(m_colours->GetCount()))
        return;
    // A newly constructed set supplies the colour for this one row; the other rows keep what the
    // user chose.
    m_colours->SetColour(row + 1, qbErrorColourSet().GetColour(row + 1));
    RefreshList();
}

void qbErrorColourHtmlListBox::ResetAllColours()
{
    if (!m_colours)
        return;
    m_colours->SetDefaults();
    RefreshList();
}

bool qbBookErrorWindow::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                               long style)
{
    // With this style the panel's command events stop here instead of going up to the parent
    // windows, so the frame does not see the ids used by these buttons and menus. If the panel
    // cannot be created, no controls are made and the methods that use them must not be called.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    return true;
}

// Builds both lists whatever the mode is, since the other methods use either pointer without
// testing it. m_coloured must have its value before this runs, because it decides which list is
// visible.
void qbBookErrorWindow::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 1, wxEXPAND);

    auto* left = new wxBoxSizer(wxVERTICAL);
    row->Add(left, 0, wxEXPAND);
    m_statusButton = new wxBitmapButton(
        this, ID_STATUS_BUTTON, wxArtProvider::GetBitmap(wxART_QUESTION, wxART_OTHER, wxSize(60, 60)));
    left->Add(m_statusButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* column = new wxBoxSizer(wxVERTICAL);
    row->Add(column, 1, wxEXPAND);
    m_summary = new wxStaticText(this, wxID_STATIC, _("No messages"));
    column->Add(m_summary, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    m_plainList = new wxListBox(this, ID_PLAIN_LIST, wxDefaultPosition,
                                ConvertDialogToPixels(wxSize(160, 25)), 0, nullptr, wxLB_SINGLE);
    column->Add(m_plainList, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    m_colouredList = new qbErrorHtmlListBox(this, ID_COLOURED_LIST, wxDefaultPosition,
                                            ConvertDialogToPixels(wxSize(66, 25)), wxBORDER_THEME);
    column->Add(m_colouredList, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    column->Add(bottom, 0, wxEXPAND);
    auto* label = new wxStaticText(this, wxID_STATIC, _("Reporting:"));
    label->SetToolTip(_("The level of detail to show."));
    bottom->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5);
    const wxString levels[] = {_("Low"), _("Medium"), _("High")};
    m_reportingChoice = new wxChoice(this, ID_REPORTING, wxDefaultPosition, wxDefaultSize, 3, levels);
    m_reportingChoice->SetStringSelection(_("Medium"));
    m_reportingChoice->SetToolTip(_("Sets the amount of output when converting."));
    bottom->Add(m_reportingChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_tipLine = new wxStaticText(this, wxID_STATIC, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxST_NO_AUTORESIZE);
    bottom->Add(m_tipLine, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* copy = new wxBitmapButton(this, ID_COPY_BUTTON, wxArtProvider::GetBitmap(wxART_COPY, wxART_BUTTON));
    copy->SetHelpText(_("Copies the messages to the clipboard."));
    copy->SetToolTip(_("Copies the messages to the clipboard."));
    bottom->Add(copy, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5);
    auto* info =
        new wxBitmapButton(this, ID_INFO_BUTTON, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_BUTTON));
    info->SetToolTip(_("See more information about the selected message."));
    bottom->Add(info, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // Hiding through the sizer also gives up the list's space, so the visible list gets the full
    // height.
    column->Show(m_colouredList, m_coloured);
    column->Show(m_plainList, !m_coloured);
    SetSizer(top);

    // Bound to the two lists and not to the panel, so a right click beside them does not open the
    // message menu.
    for (wxWindow* list : {static_cast<wxWindow*>(m_plainList), static_cast<wxWindow*>(m_colouredList)})
        list->Bind(wxEVT_CONTEXT_MENU, &qbBookErrorWindow::OnContextMenu, this);
    Bind(wxEVT_LISTBOX, &qbBookErrorWindow::OnMessageSelected, this, ID_PLAIN_LIST);
    Bind(wxEVT_LISTBOX, &qbBookErrorWindow::OnMessageSelected, this, ID_COLOURED_LIST);
    Bind(wxEVT_LISTBOX_DCLICK, &qbBookErrorWindow::OnMessageActivated, this, ID_PLAIN_LIST);
    Bind(wxEVT_LISTBOX_DCLICK, &qbBookErrorWindow::OnMessageActivated, this, ID_COLOURED_LIST);
    // Key events do not travel up to the parent as command events do, so a binding on the panel
    // would miss keys pressed in the lists.
    for (wxWindow* list : {static_cast<wxWindow*>(m_plainList), static_cast<wxWindow*>(m_colouredList)})
        list->Bind(wxEVT_KEY_DOWN, &qbBookErrorWindow::OnListKey, this);
    Bind(wxEVT_BUTTON, &qbBookErrorWindow::OnStatusButton, this, ID_STATUS_BUTTON);
    Bind(wxEVT_IDLE, &qbBookErrorWindow::OnIdle, this);
    Bind(wxEVT_CHOICE, &qbBookErrorWindow::OnReportingLevel, this, ID_REPORTING);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { CopyMessages(); }, ID_COPY_BUTTON);
    // Toolkit update events ask for this state again and again, so code that changes the messages
    // does not have to enable or disable the button itself.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(GetCount() > 0); }, ID_COPY_BUTTON);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // The index is tested again because the button's state may be older than the last
            // change of the list. The details come forward at once, without waiting for OnIdle.
            const int index = GetSelection();
            if (index >= 0 && index < GetCount())
                ShowMessageDetails(index, true, false);
        },
        ID_INFO_BUTTON);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(GetSelection() != wxNOT_FOUND); },
        ID_INFO_BUTTON);
    // The submenu's commands lie in this range too, and an id that OnMenu does not know is skipped
    // there.
    Bind(wxEVT_MENU, &qbBookErrorWindow::OnMenu, this, ID_SORT_ALPHABETICALLY, ID_CUSTOM_CHECKING_HELP);

    // Until ShowMessages runs, the panel reads the same as it does for a null project.
    m_summary->SetLabel(_("Not ch&ecked"));
    SyncReportingChoice();
}

// Changing the mode empties both lists and fills neither: the caller has to call ShowMessages
// afterwards. The source is removed before the refresh, so the coloured list drops to zero rows.
// Asking for the current mode changes nothing and keeps the rows.
void qbBookErrorWindow::SetHtmlMode(bool coloured)
{
    if (coloured == m_coloured)
        return;
    m_coloured = coloured;
    m_colouredList->SetSource(nullptr);
    m_colouredList->RefreshList();
    m_plainList->Clear();
    m_colouredList->GetContainingSizer()->Show(m_colouredList, m_coloured);
    m_plainList->GetContainingSizer()->Show(m_plainList, !m_coloured);
    Layout();
}

void qbBookErrorWindow::RefreshColouredList()
{
    if (m_coloured)
        m_colouredList->RefreshList();
}

// Has three outcomes: no project, a book not checked yet, or a finished check with its messages.
// m_notChecked records which, and the status button uses it to choose between starting a check and
// showing a message. The project is kept, and later clicks and refreshes read it again.
void qbBookErrorWindow::ShowMessages(qbProject* project, const wxString& bookPath, const wxString& extra,
                                     bool notChecked)
{
    m_project = project;
    m_bookPath = bookPath;
    m_plainList->Clear();
    m_tipLine->SetLabel(wxEmptyString);
    if (m_coloured)
        m_colouredList->SetSource(project);
    // Cleared before the cases divide, so that the two unchecked outcomes do not leave an earlier
    // book's message in the details window.
    ClearMessageDetails();

    wxArtID picture = wxART_QUESTION;
    if (!project) {
        m_notChecked = true;
        m_summary->SetLabel(_("Not ch&ecked"));
    } else {
        wxString name = bookPath.empty() ? wxString() : wxFileName(bookPath).GetFullName();
        const wxString time = wxDateTime::Now().Format("%c");
        if (notChecked) {
            if (name.empty())
                name = _("This book");
            m_summary->SetLabel(wxString::Format(_("%s has not been ch&ecked"), name));
            m_notChecked = true;
        } else {
            ebEpubErrors& shown = project->GetBuildMessages();
            // Sorts the project's shown list in place, so row numbers still match message indexes.
            // The build order is lost in that list and comes back only by copying the complete
            // list, as RefreshMessages does.
            if (qbBookErrorSettings::Get().sortErrors == 1)
                shown.SortByText();
            if (name.empty())
                name = _("this book");
            const int count = static_cast<int>(shown.GetCount());
            if (m_coloured) {
                // The row count must be up to date before row 0 is selected below; with an old
                // count of zero that row would be out of range.
                m_colouredList->RefreshList();
            } else {
                for (int i = 0; i < count; ++i)
                    m_plainList->Append(shown.Item(i).GetText());
            }
            // With 12 messages in all and 9 shown the summary says "(3 hidden)"; with none hidden
            // the part is left out.
            const int hidden = static_cast<int>(project->GetAllBuildMessages().GetCount()) - count;
            const wxString hiddenPart =
                hidden > 0 ? " " + wxString::Format(_("(%d hidden)"), hidden) : wxString();
            wxString summary;
            if (count == 0)
                summary = wxString::Format(_("No messages for %s at %s"), name, time) + hiddenPart;
            else
                summary =
                    (count == 1
                         ? wxString::Format(_("There was %d message for %s at %s"), count, name, time)
                         : wxString::Format(_("There were %d messages for %s at %s"), count, name, time)) +
                    hiddenPart + ". " + _("Double-click on a message for more information.");
            // The extra text may begin with a bar as separator. After a summary ending in a full
            // stop the bar is dropped: "...information." and "|Done" give "...information. Done".
            // After a summary without the full stop, such as that for no messages, it stays: "...
            // |Done".
            wxString tail = extra;
            const bool dropBar = tail.StartsWith("|") && summary.EndsWith(".");
            if (!summary.empty() && !tail.empty())
                summary += " ";
            if (dropBar)
                tail.Remove(0, 1);
            m_summary->SetLabel(summary + tail);
            // The tip and the details are filled here directly and do not wait for a selection
            // event. The details page is not brought forward, so a finished build does not switch
            // the user's page.
            if (count > 0) {
                SetSelection(0);
                ShowTipLine(0);
                ShowMessageDetails(0, false, false);
            }
            // Only the shown messages count: when every message is hidden by the level, the tick
            // mark appears. A single notice is enough for the error picture.
            picture = count > 0 ? wxART_ERROR : wxART_TICK_MARK;
            m_notChecked = false;
        }
    }
    // Also needed for the outcomes above that have not refreshed the list themselves.
    RefreshColouredList();
    m_statusButton->SetBitmapLabel(wxArtProvider::GetBitmap(picture, wxART_OTHER, wxSize(60, 60)));
    Layout();
}

// Starts from the complete list each time, since an earlier filter has already removed messages
// and a higher level could not bring them back. The copy comes first, then what the configuration
// ignores, then the level; ShowMessages sorts last. A project without any messages leaves the
// panel as it is.
void qbBookErrorWindow::RefreshMessages()
{
    if (!m_project || m_project->GetAllBuildMessages().GetCount() == 0)
        return;
    ebEpubErrors& shown = m_project->GetBuildMessages();
    shown.Copy(m_project->GetAllBuildMessages());
    // What the current configuration ignores stays hidden whatever the level.
    if (const qbBuildConfiguration* configuration = m_project->GetCurrentConfiguration())
        m_project->SuppressKindleBookmarkMessages(configuration);
    m_project->FilterBuildMessages(qbBookErrorSettings::Get().verbosity);
    ShowMessages(m_project, m_bookPath, wxEmptyString, false);
}

// The verbosity is used directly as the row: 0 low, 1 medium, 2 high. While the flag is set
// OnReportingLevel returns at once, so this call cannot be taken for a choice by the user.
void qbBookErrorWindow::SyncReportingChoice()
{
    m_settingChoice = true;
    m_reportingChoice->SetSelection(qbBookErrorSettings::Get().verbosity);
    m_settingChoice = false;
}

void qbBookErrorWindow::OnReportingLevel(wxCommandEvent& event)
{
    if (m_settingChoice || event.GetSelection() == wxNOT_FOUND)
        return;
    // Stored before the refresh, because RefreshMessages reads the level from the settings and not
    // from the control.
    qbBookErrorSettings::Get().verbosity = event.GetSelection();
    qbBookErrorSettings::Get().NotifyChanged();
    RefreshMessages();
}

// The coloured list counts the messages of its source and the plain list its own rows. After
// SetHtmlMode both give 0 until the messages are shown again.
int qbBookErrorWindow::GetCount() const
{
    if (m_coloured)
        return m_colouredList->GetSource()
                   ? static_cast<int>(m_colouredList->GetSource()->GetBuildMessages().GetCount())
                   : 0;
    return static_cast<int>(m_plainList->GetCount());
}

int qbBookErrorWindow::GetSelection() const
{
    return m_coloured ? m_colouredList->GetSelection() : m_plainList->GetSelection();
}

void qbBookErrorWindow::SetSelection(int index)
{
    if (m_coloured)
        m_colouredList->SetSelection(index);
    else
        m_plainList->SetSelection(index);
}

// The common path for clicks and for stepping: tip line and details follow, but the details page
// stays where it is. After a click the list has already moved its selection, so it is set only
// when it differs.
void qbBookErrorWindow::SelectMessage(int index)
{
    if (index < 0 || !m_project || index >= static_cast<int>(m_project->GetBuildMessages().GetCount()))
        return;
    if (GetSelection() != index)
        SetSelection(index);
    ShowTipLine(index);
    ShowMessageDetails(index, false, false);
}

// The flag is shared by all windows of this kind and must be cleared on every way out; an early
// return between the two assignments would stop selection handling everywhere.
void qbBookErrorWindow::OnMessageSelected(wxCommandEvent& event)
{
    if (g_selecting)
        return;
    g_selecting = true;
    SelectMessage(event.GetSelection());
    g_selecting = false;
}

bool qbBookErrorWindow::CanGoToPrevious() const
{
    return GetCount() > 0 && GetSelection() > 0;
}

// With nothing selected GetSelection is -1, which is below the last index, so GoToNext starts at
// row 0. With 5 messages and row 4 selected the answer is false.
bool qbBookErrorWindow::CanGoToNext() const
{
    return GetCount() > 0 && GetSelection() < GetCount() - 1;
}

void qbBookErrorWindow::GoToPrevious()
{
    if (!CanGoToPrevious())
        return;
    SelectMessage(GetSelection() - 1);
    LocateSelection();
}

void qbBookErrorWindow::GoToNext()
{
    if (!CanGoToNext())
        return;
    SelectMessage(GetSelection() + 1);
    LocateSelection();
}

void qbBookErrorWindow::LocateSelection()
{
    // Stepping through the list is for reading the text: the validator's messages do not open the
    // book viewer each time.
    if (GetSelection() != -1)
        Locate(GetSelection(), LocateNoViewer);
}

// Links both ways, so that the details window can call back. Null is allowed: the methods here
// test the pointer before using it.
void qbBookErrorWindow::SetDetailsWindow(qbErrorDetailsWindow* details)
{
    m_details = details;
    if (m_details)
        m_details->SetErrorWindow(this);
}

// Asks in a fixed order and takes the first text found: the message's own tip, the program hints,
// the hints of the project's message list. A fixed sentence comes last, so callers have something
// to show.
wxString qbBookErrorWindow::GetTip(const ebEpubError& message) const
{
    wxString tip = message.GetTip();
    if (tip.empty() && qbBookErrorSettings::Get().programHints)
        tip = qbBookErrorSettings::Get().programHints->FindHint(message.GetText(), message.GetUntranslatedText(),
                                                                0);
    if (tip.empty() && m_project)
        tip = m_project->GetBuildMessages().FindHint(message, 0);
    if (tip.empty())
        tip = _("Sorry, there is no tip for this error.");
    return tip;
}

void qbBookErrorWindow::ShowTipLine(int index)
{
    if (!m_project || index < 0 || index >= static_cast<int>(m_project->GetBuildMessages().GetCount()))
        return;
    wxString tip = GetTip(m_project->GetBuildMessages().Item(index));
    // The line has no room for paragraphs, so breaks become spaces. "\r\n" is replaced before
    // "\n"; the other way round a stray "\r" would remain.
    tip.Replace("<p>", " ");
    tip.Replace("\r\n", " ");
    tip.Replace("\n", " ");
    m_tipLine->SetLabel(tip);
}

// Decides whether activating a message brings the details page forward. A program or custom
// message that has a place leads into the text instead, unless autoShowErrorDetails is set:
// document id 7 with the setting off gives false, while no document and position -1 give true.
// Validator messages answer false, other sources true.
bool qbBookErrorWindow::ShouldShowDetails(int index) const
{
    if (index == -1)
        return true;
    if (!m_project)
        return false;
    if (index < 0 || index >= static_cast<int>(m_project->GetBuildMessages().GetCount()))
        return true;
    const ebEpubError& message = m_project->GetBuildMessages().Item(index);
    const int source = message.GetSource();
    if (source == ebEpubError::SourceEpubCheck)
        return false;
    const bool placed = message.GetDocumentId() != -1 || message.GetPosition() != -1;
    if ((source == ebEpubError::SourceProgram || source == ebEpubError::SourceCustom) && placed &&
        !qbBookErrorSettings::Get().autoShowErrorDetails)
        return false;
    return true;
}

// Fills the details window for one message and, with bringForward, also switches to its page. An
// invalid index clears the window. The message and its tip are built twice, as plain text and as
// HTML.
void qbBookErrorWindow::ShowMessageDetails(int index, bool bringForward, bool defer)
{
    if (!m_project || index < 0 || index >= static_cast<int>(m_project->GetBuildMessages().GetCount())) {
        ClearMessageDetails();
        return;
    }
    const ebEpubError& message = m_project->GetBuildMessages().Item(index);
    const wxString tip = GetTip(message);
    wxString plain = message.GetText() + "\n\n";
    if (!tip.empty())
        plain += tip + "\n\n";

    const qbErrorColourSet& colours = qbBookErrorSettings::Get().colours;
    const wxString colour = colours.IsEnabled() ? colours.GetColour(message.GetSeverity()) : wxString();
    const wxString text = EscapeXMLEntitiesCopy(message.GetText());
    wxString html = "<html><head><meta charset=\"UTF-8\"></head><body " + GetHtmlBodyColourAttributes() + ">";
    html += "<font" + wxRichTextStyleListBoxEnh::GetHtmlFontSizeAttribute(0) + ">";
    if (!colour.empty())
        html += "<table border=0 cellpadding=0 cellspacing=0 width=100%><tr><td width=16 bgcolor=\"" + colour +
                "\"></td><td width=5></td><td><b>" + text + "</b></td></tr></table><p>";
    else
        html += "<b>" + text + "</b><p>\n";

    // Escaping must come first: the paragraph tags and the links added afterwards are real markup
    // and would otherwise be shown as text.
    wxString tipMarkup = EscapeXMLEntitiesCopy(tip);
    tipMarkup.Replace("\r\n", "<p>");
    tipMarkup.Replace("\n", "<p>");
    if (tipMarkup.empty())
        tipMarkup = _("There is no tip for this error.");
    wxArrayString ids;
    html += LinkifyKnowledgeBaseIds(tipMarkup, ids);

    if (!message.GetLinks().empty()) {
        html += "<p><ul>";
        for (const wxString& link : message.GetLinks())
            html += "<li> " + link;
        html += "</ul>";
    }
    const int source = message.GetSource();
    if (source == ebEpubError::SourceKindleGen) {
        html += "<p>" + wxString(_("Consider generating an Epub file and using <b>Check</b> to aid problem-solving."));
    } else if (source == ebEpubError::SourceEpubCheck && !message.GetFile().empty()) {
        html += "<p>" +
                wxString(_("Examine the source for errors and then correct the underlying cause in the Quobe editor.")) +
                " " + _("See also") + ": <a href=\"kb:KB0042\">" + _("Why can't HTML be edited directly?") + "</a>";
    }
    // A document id or a file name is enough for a location, except for KindleGen messages, which
    // have none here. The result controls both the hint below and SetHasLocation.
    const bool locatable =
        source != ebEpubError::SourceKindleGen && (message.GetDocumentId() != -1 || !message.GetFile().empty());
    if (locatable) {
        html += "<p>" + wxString(_("Double-click the message or click on <b>Locate</b> to see it in context."));
        // SelectMessagePlace updates this flag when it compares the texts, and LocateInText then
        // calls this method again, so the warning can appear or go right after a jump.
        if (message.IsOutOfDate() && !message.GetTargetText().empty())
            html += " <font color=\"#FF0000\">" +
                    wxString(_("The text at the location no longer matches the original text. You may need to "
                               "compile again, or Quobe may not be able to resolve the location exactly.")) +
                    " " +
                    _("The mismatch might also be due to transformation of the text, for example variable "
                      "substitution.") +
                    "</font>";
    }
    html += "</font></body></html>";

    if (m_details) {
        m_details->SetHasLocation(locatable);
        m_details->SetMessageText(plain);
        m_details->SetIndex(index);
        m_details->SetCount(static_cast<int>(m_project->GetBuildMessages().GetCount()));
        m_details->UpdatePositionLabel();
        m_details->SetPage(html);
    }
    if (!bringForward)
        return;
    // The page switch can wait for OnIdle, so that a document opened in the same click does not
    // come after it.
    if (defer)
        m_selectDetailsPage = true;
    else
        SelectDetailsPage();
    // A shown help pane follows the message; without one nothing is asked for.
    if (!ids.empty() && qbModule::GetServices().showHelpTopic)
        qbModule::GetServices().showHelpTopic(ids[0]);
}

// Index -1 with a count of 0 stands for "no message" in the details window.
void qbBookErrorWindow::ClearMessageDetails()
{
    if (!m_details)
        return;
    m_details->SetPage(wxEmptyString);
    m_details->SetMessageText(wxEmptyString);
    m_details->SetIndex(-1);
    m_details->SetCount(0);
    m_details->UpdatePositionLabel();
    m_details->SetHasLocation(false);
}

// Works only while the details window sits directly in a wxAuiNotebook; with any other parent
// nothing is switched.
void qbBookErrorWindow::SelectDetailsPage()
{
    auto* notebook = m_details ? wxDynamicCast(m_details->GetParent(), wxAuiNotebook) : nullptr;
    const int page = notebook ? notebook->GetPageIndex(m_details) : wxNOT_FOUND;
    if (page != wxNOT_FOUND)
        notebook->SetSelection(page);
}

void qbBookErrorWindow::Locate(int index, int flags)
{
    if (m_project)
        LocateMessage(m_project, m_project->GetBuildMessages(), index, flags);
}

// Program and custom messages lead to the text and never to the viewer, even without a document
// id. Validator messages and index -1 go on to the book viewer, unless the flags forbid it or
// there is no book path. Other sources do nothing. The list is a parameter, so the index must
// belong to that list.
void qbBookErrorWindow::LocateMessage(qbProject* project, ebEpubErrors& messages, int index, int flags)
{
    if (index != -1) {
        if (index < 0 || index >= static_cast<int>(messages.GetCount()))
            return;
        ebEpubError& message = messages.Item(index);
        const int source = message.GetSource();
        if (source == ebEpubError::SourceProgram || source == ebEpubError::SourceCustom) {
            if (project && message.GetDocumentId() != -1)
                LocateInText(project, message, index, flags);
            return;
        }
        if (source != ebEpubError::SourceEpubCheck)
            return;
    }
    // The book viewer shows the built book; it does not take the validator's messages yet.
    if (!(flags & LocateNoViewer) && !m_bookPath.empty())
        qbModule::OpenInBookViewer(m_bookPath);
}

void qbBookErrorWindow::LocateInText(qbProject* project, ebEpubError& message, int index, int flags)
{
    // Document ids are the project's own: another open project may use the same number.
    tsProjectManager* manager = tsProjectManager::Get();
    tsDocument* document = project->FindDocumentById(message.GetDocumentId());
    if (!manager || !document)
        return;
    // The document is opened before its view is asked for below. The steps after this rely on a
    // rich text editor being there and stop if it is not.
    manager->OpenDocument(document, true);
    if (auto* frame = wxDynamicCast(wxGetTopLevelParent(this), qbMainFrame)) {
        qbTopLevelToolBook* book = frame->GetToolBook();
        const int page = book ? book->FindPageByTitle(_("Project")) : wxNOT_FOUND;
        if (page != wxNOT_FOUND && book->GetSelection() != page)
            book->SetSelection(page);
    }
    auto* view = wxDynamicCast(document->GetView(), tsRichTextDocumentView);
    wxRichTextCtrl* control = view ? view->GetEditorCtrl() : nullptr;
    if (!control)
        return;
    RefreshRichTextObject(control);
    bool mismatchChanged = false;
    if (!SelectMessagePlace(control, message, &mismatchChanged))
        return;
    // The details are rebuilt only when the mismatch state has changed, and stay in the
    // background.
    if (mismatchChanged)
        ShowMessageDetails(index, false, false);
    if (flags & LocateDeferred)
        m_focusEditor = true;
}

// Selects the message's place in the editor and answers false if the paragraph no longer exists.
// The position is the number of a top-level child of the buffer; a location path leads on to a
// nested paragraph, and if it cannot be followed the outer object is used.
bool qbBookErrorWindow::SelectMessagePlace(wxRichTextCtrl* control, ebEpubError& message, bool* mismatchChanged)
{
    if (mismatchChanged)
        *mismatchChanged = false;
    wxRichTextParagraphLayoutBox& buffer = control->GetBuffer();
    const int paragraph = message.GetPosition();
    if (paragraph < 0 || static_cast<size_t>(paragraph) >= buffer.GetChildCount())
        return false;
    wxRichTextObject* object = buffer.GetChild(static_cast<size_t>(paragraph));
    if (!message.GetLocation().empty()) {
        if (wxRichTextObject* nested = FindParagraphByPath(object, message.GetLocation()))
            object = nested;
    }
    // The control takes positions relative to its focus object, so the paragraph's container must
    // have the focus before the range is selected.
    if (wxRichTextParagraphLayoutBox* container = object->GetContainer())
        control->SetFocusObject(container, false);

    // The end used here is exclusive, while the message's end is inclusive, hence the + 1. In a
    // paragraph from 100 to 149, offsets 5 and 9 give 105 and 110, which selects 105 to 109.
    // Without offsets the range is 100 to 149, leaving out the paragraph's last position.
    const wxRichTextRange range = object->GetRange();
    long start = range.GetStart();
    long end = range.GetEnd();
    if (message.GetStart() != -1 && message.GetEnd() != -1) {
        const long from = range.GetStart() + message.GetStart();
        const long to = range.GetStart() + message.GetEnd() + 1;
        // A range past the paragraph's end belongs to older text: the whole paragraph stands for it.
        if (from <= range.GetEnd() && to <= range.GetEnd() && from <= to) {
            start = from;
            end = to;
        }
    }
    // Compares the text now at the place with the text the message was made for. The change is
    // reported in both directions, so restoring the text also removes the warning. A mismatch does
    // not prevent the selection.
    if (!message.GetTargetText().empty()) {
        const wxString found =
            end > start ? GetContainerTextWithFields(object, wxRichTextRange(start, end - 1), false, true, 1)
                        : wxString();
        const bool differs = found != message.GetTargetText();
        if (differs != message.IsOutOfDate()) {
            message.SetOutOfDate(differs);
            if (mismatchChanged)
                *mismatchChanged = true;
        }
    }
    // An empty range has nothing to select, so only the caret is placed. The control counts the
    // caret by the character before it, hence start - 1.
    if (start == end) {
        control->SelectNone();
        control->SetCaretPosition(start - 1);
    } else {
        control->SetSelection(start, end);
    }
    control->ShowPosition(start);
    control->SetFocus();
    return true;
}

// Shows the details and then goes to the place. The frame's layout is frozen around both, so
// opening a document and changing pages end in one update; every freeze needs its thaw, so do not
// return in between. The page switch and the editor's focus are left to OnIdle.
void qbBookErrorWindow::ActivateMessage(int index)
{
    if (!m_project)
        return;
    auto* frame = wxDynamicCast(wxGetTopLevelParent(this), qbMainFrame);
    if (frame)
        frame->FreezeLayout();
    ShowMessageDetails(index, ShouldShowDetails(index), true);
    Locate(index, LocateDeferred);
    if (frame) {
        frame->ThawLayout();
        frame->UpdateLayout();
    }
}

void qbBookErrorWindow::OnMessageActivated(wxCommandEvent& event)
{
    ActivateMessage(event.GetSelection());
}

void qbBookErrorWindow::OnListKey(wxKeyEvent& event)
{
    // Keys other than Enter are passed on, otherwise the arrow keys would no longer move the
    // selection.
    if (event.GetKeyCode() != WXK_RETURN && event.GetKeyCode() != WXK_NUMPAD_ENTER) {
        event.Skip();
        return;
    }
    const int index = GetSelection();
    if (index != wxNOT_FOUND)
        ActivateMessage(index);
}

// Starts the check for a book not checked yet and otherwise shows the selected message. Without a
// project it takes the current one and keeps it for later calls.
void qbBookErrorWindow::OnStatusButton(wxCommandEvent&)
{
    if (!m_project)
        m_project = CurrentProject();
    if (!m_project)
        return;
    // A book not checked yet is checked with the current configuration.
    if (m_notChecked) {
        // Without a current configuration the click has no effect.
        if (qbBuildConfiguration* configuration = m_project->GetCurrentConfiguration())
            qbBookBuilder(*m_project).CheckEbook(configuration, true);
        return;
    }
    // Launching a book without messages has no command yet; the chosen message is shown.
    const int index = GetSelection();
    if (index < 0 || index >= GetCount())
        return;
    // Unlike ActivateMessage this switches the page at once and does not ask for the editor's
    // focus later.
    ShowMessageDetails(index, ShouldShowDetails(index), false);
    Locate(index, 0);
}

void qbBookErrorWindow::OnIdle(wxIdleEvent& event)
{
    // Each flag is cleared before its work is done, so idle events raised by that work do not
    // repeat it.
    if (m_selectDetailsPage) {
        m_selectDetailsPage = false;
        SelectDetailsPage();
    }
    if (m_focusEditor) {
        m_focusEditor = false;
        auto* frame = wxDynamicCast(wxGetTopLevelParent(this), qbMainFrame);
        tsContainerWindow* container = frame ? frame->GetActiveContainer() : nullptr;
        tsView* shown = container ? container->GetView() : nullptr;
        tsProjectManager* manager = tsProjectManager::Get();
        // The active container's view comes first, and the current document's view stands in when
        // there is none. If the result is not a rich text view, the focus stays where it is.
        if (!shown && manager && manager->GetCurrentDocument())
            shown = manager->GetCurrentDocument()->GetView();
        auto* view = wxDynamicCast(shown, tsRichTextDocumentView);
        if (view && view->GetEditorCtrl())
            view->GetEditorCtrl()->SetFocus();
    }
    event.Skip();
}

wxString qbBookErrorWindow::GetSummary() const
{
    return m_summary->GetLabel();
}

wxString qbBookErrorWindow::GetTipLine() const
{
    return m_tipLine->GetLabel();
}

// Gives each message a line, followed by its tip indented by two spaces: "Bad link" with the tip
// "Check it" becomes "Bad link", then "  Check it". Only the message's own tip is used, so the
// substitutes from GetTip do not reach the clipboard.
wxString qbBookErrorWindow::GetMessagesText() const
{
    wxString text;
    if (!m_project)
        return text;
    const ebEpubErrors& shown = m_project->GetBuildMessages();
    for (size_t i = 0; i < shown.GetCount(); ++i) {
        text += shown.Item(i).GetText() + "\n";
        const wxArrayString lines = TokenizeTrimmed(shown.Item(i).GetTip(), "\n");
        if (lines.empty())
            continue;
        wxString block;
        for (const wxString& line : lines)
            block += (block.empty() ? "" : "\n") + wxString("  ") + line;
        text += block + "\n";
    }
    // Existing "\r\n" breaks are reduced first; otherwise the second replacement would turn them
    // into "\r\r\n".
    text.Replace("\r\n", "\n");
    text.Replace("\n", "\r\n");
    return text;
}

bool qbBookErrorWindow::CopyMessages()
{
    if (!m_project || wxTheClipboard->IsOpened() || !wxTheClipboard->Open())
        return false;
    wxTheClipboard->Clear();
    // The clipboard takes ownership of the data object, so it is not deleted here. Close must
    // follow whether or not the data was accepted, or the clipboard would stay open.
    const bool copied = wxTheClipboard->SetData(new wxTextDataObject(GetMessagesText()));
    wxTheClipboard->Close();
    return copied;
}

// The shown list can be sorted as it stands, so showing it again is enough and no filtering is
// repeated.
void qbBookErrorWindow::SortAlphabetically()
{
    qbBookErrorSettings& settings = qbBookErrorSettings::Get();
    if (settings.sortErrors == 1)
        return;
    settings.sortErrors = 1;
    settings.NotifyChanged();
    if (m_project && m_project->GetBuildMessages().GetCount() > 0)
        ShowMessages(m_project, m_bookPath, wxEmptyString, false);
}

void qbBookErrorWindow::SortChronologically()
{
    qbBookErrorSettings& settings = qbBookErrorSettings::Get();
    if (settings.sortErrors == 0)
        return;
    settings.sortErrors = 0;
    settings.NotifyChanged();
    // The sorted list no longer knows the build order, so the messages have to be copied again
    // from the complete list.
    if (m_project && m_project->GetBuildMessages().GetCount() > 0)
        RefreshMessages();
}

// Null without a manager, without a current project, or when that project is of another class.
qbProject* qbBookErrorWindow::CurrentProject()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
}

wxWindow* qbBookErrorWindow::GetDialogParentWindow()
{
    wxWindow* top = wxGetTopLevelParent(this);
    return top ? top : this;
}

// Built anew for each opening, so the marks follow the current settings. The caller owns the
// result.
wxMenu* qbBookErrorWindow::MakeContextMenu() const
{
    const qbBookErrorSettings& settings = qbBookErrorSettings::Get();
    auto* menu = new wxMenu;
    menu->Append(ID_COPY, _("&Copy"));
    menu->AppendSeparator();
    menu->AppendRadioItem(ID_SORT_ALPHABETICALLY, _("Sort &Alphabetically"));
    menu->AppendRadioItem(ID_SORT_CHRONOLOGICALLY, _("Sort &Chronologically"));
    if (m_coloured) {
        menu->AppendSeparator();
        menu->AppendCheckItem(ID_SHOW_COLOURS, _("Show C&olours"))->Check(settings.colours.IsEnabled());
        menu->AppendSeparator();
        menu->AppendRadioItem(ID_SMALL_TEXT, _("&Small Text"));
        menu->AppendRadioItem(ID_NORMAL_TEXT, _("&Normal Text"));
        menu->AppendRadioItem(ID_LARGE_TEXT, _("&Large Text"));
        // The reverse of the calculation in OnMenu: size -1 marks 28004, the small text. A size
        // outside -1 to 1 would address an id that is not in this group.
        menu->Check(ID_NORMAL_TEXT + settings.colours.GetFontSize(), true);
    }
    menu->Check(settings.sortErrors == 1 ? ID_SORT_ALPHABETICALLY : ID_SORT_CHRONOLOGICALLY, true);
    menu->AppendSeparator();
    auto* checking = new wxMenu;
    checking->Append(ID_EDIT_PRESET_LIBRARIES, _("Edit &Preset Libraries..."));
    checking->AppendSeparator();
    checking->Append(ID_CONFIGURATION_PRESETS, _("Select Preset Libraries (&Configuration)..."));
    checking->Append(ID_GLOBAL_PRESETS, _("Select Preset Libraries (&Global)..."));
    checking->AppendSeparator();
    checking->Append(ID_CUSTOM_CHECKING_HELP, _("&Help"));
    // The preferences do not exist yet: the global choice cannot be made.
    checking->Enable(ID_GLOBAL_PRESETS, false);
    checking->Enable(ID_CONFIGURATION_PRESETS, CurrentProject() != nullptr);
    // The menu owns the submenu from here on, so deleting the menu deletes both.
    menu->AppendSubMenu(checking, _("C&ustom Checking"))->SetId(ID_CUSTOM_CHECKING);
    return menu;
}

void qbBookErrorWindow::OnContextMenu(wxContextMenuEvent&)
{
    std::unique_ptr<wxMenu> menu(MakeContextMenu());
    PopupMenu(menu.get());
}

// Cases that end in break go on to NotifyChanged at the bottom. Those that only open a dialog or
// the help return before it, and a new command that changes a setting must use break.
void qbBookErrorWindow::OnMenu(wxCommandEvent& event)
{
    qbErrorColourSet& colours = qbBookErrorSettings::Get().colours;
    switch (event.GetId()) {
    case ID_COPY:
        CopyMessages();
        break;
    case ID_SORT_ALPHABETICALLY:
        SortAlphabetically();
        break;
    case ID_SORT_CHRONOLOGICALLY:
        SortChronologically();
        break;
    case ID_SHOW_COLOURS:
        colours.SetEnabled(!colours.IsEnabled());
        RefreshColouredList();
        break;
    case ID_SMALL_TEXT:
    case ID_NORMAL_TEXT:
    case ID_LARGE_TEXT:
        colours.SetFontSize(event.GetId() - ID_NORMAL_TEXT);
        RefreshColouredList();
        break;
    case ID_EDIT_PRESET_LIBRARIES:
        EditFindPresetLibraries(GetDialogParentWindow());
        return;
    case ID_CONFIGURATION_PRESETS:
        // The configuration's own libraries are chosen in its "Custom checking" option.
        if (qbProject* project = CurrentProject())
            project->ShowPropertiesDialog(GetDialogParentWindow(), project->GetCurrentConfiguration(),
                                          "Configurations", "Custom checking");
        return;
    case ID_CUSTOM_CHECKING_HELP:
        qbModule::ShowHelpTopic(wxT("1043"), GetDialogParentWindow());
        return;
    default:
        event.Skip();
        return;
    }
    qbBookErrorSettings::Get().NotifyChanged();
}
