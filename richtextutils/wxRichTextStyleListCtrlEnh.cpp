/*
 * Joins a style list with a choice of kinds, a search field with previous and next arrows, and a
 * description pane, and keeps them in step with an attached editor. Idle events drive this: while
 * the focus is elsewhere the list follows the style at the caret, and while it is in the list or
 * search row the user's own selection leads. The pane is rebuilt when a key made from the current
 * styles changes. Typing in the field gives the search helper a set of row numbers, and the helper
 * shows one through ShowMatch. Create has to run before the other calls have an effect; after a
 * new sheet is set, UpdateStyles has to be called.
 */
#include "richtextutils/wxRichTextStyleListCtrlEnh.h"

#include "foundation/ArtBitmapSet.h"
#include "foundation/SystemColours.h"
#include "foundation/TextConversions.h"
#include "richtextutils/AttributePhrases.h"
#include "richtextutils/RichTextAttributeRecord.h"
#include "richtextutils/RichTextControlUtils.h"
#include "richtextutils/wxRichTextStyleListBoxEnh.h"
#include "ui/wxFixedSearchCtrl.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/cshelp.h>
#include <wx/dcmemory.h>
#include <wx/html/htmlcell.h>
#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

namespace {

// Takes its own copy, because EscapeXml changes its argument in place.
wxString Escaped(wxString text)
{
    EscapeXml(text);
    return text;
}

// Writes the channels as two hex digits each, without the alpha: 96, 96, 96 becomes #606060.
wxString HexColour(const wxColour& colour)
{
    return wxString::Format(wxS("#%02X%02X%02X"), colour.Red(), colour.Green(), colour.Blue());
}

bool DefaultLinkOpener(const wxString& url)
{
    return wxLaunchDefaultBrowser(url);
}

// Shared by all description panes. SetLinkOpener puts the default in for null, so it can be called
// without a test.
bool (*g_linkOpener)(const wxString&) = DefaultLinkOpener;

// An arrow drawn when the art provider has none: a filled triangle pointing left or right.
wxBitmap DrawnArrow(bool right)
{
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    // Corners of the triangles on the 10 by 10 bitmap; the tip is at (2, 5) for left and at (7, 5)
    // for right.
    const wxPoint left[] = {{7, 1}, {2, 5}, {7, 9}};
    const wxPoint rightward[] = {{2, 1}, {7, 5}, {2, 9}};
    dc.DrawPolygon(3, right ? rightward : left);
    // The bitmap has to be released from the DC before a mask can be made from it.
    dc.SelectObject(wxNullBitmap);
    // White becomes transparent, which is why the background was cleared to white. The bitmap owns
    // the mask once it is set.
    wxMask* mask = new wxMask(bitmap, *wxWHITE);
    bitmap.SetMask(mask);
    return bitmap;
}

// A definition's own attributes without the style names it carries for itself.
wxRichTextAttr OwnAttributes(wxRichTextStyleDefinition* def)
{
    // Works on a copy, so the definition in the sheet keeps its flags.
    wxRichTextAttr own = def->GetStyle();
    // Clearing a flag makes the attribute count as not set. The list style name goes only for a
    // list style, where it repeats the style's own name; a paragraph style that refers to a list
    // style keeps it.
    own.SetFlags(own.GetFlags() &
                 ~(wxTEXT_ATTR_PARAGRAPH_STYLE_NAME | wxTEXT_ATTR_CHARACTER_STYLE_NAME |
                   (wxDynamicCast(def, wxRichTextListStyleDefinition) ? wxTEXT_ATTR_LIST_STYLE_NAME : 0)));
    return own;
}

// DescribeProperties leaves properties with exactly these names out of its text.
const wxChar* const kReservedProperties[] = {
    wxS("AdvancedAttributes"),  wxS("DropCapsEnabled"),   wxS("DropCapsMode"),
    wxS("DropCapsWordCount"),   wxS("DropCapsLineCount"), wxS("DropCapsCharCount"),
    wxS("DropCapsSpaceToText"), wxS("DropCapsCharStyle"), wxS("DropCapsCustomCSS")};

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(wxRichTextStyleDescriptionWindow, wxHtmlWindow)
    EVT_CONTEXT_MENU(wxRichTextStyleDescriptionWindow::OnContextMenu)
    EVT_RIGHT_UP(wxRichTextStyleDescriptionWindow::OnRightUp)
wxEND_EVENT_TABLE()
    // clang-format on

    wxRichTextStyleDescriptionWindow::wxRichTextStyleDescriptionWindow(wxWindow* parent, wxWindowID id,
                                                                       const wxPoint& pos, const wxSize& size,
                                                                       long style)
    : wxHtmlWindow(parent, id, pos, size, style)
{
    SetHelpText(_("Describes the selected style."));
}

// Applies to every description pane at once; null brings back the default browser.
void wxRichTextStyleDescriptionWindow::SetLinkOpener(bool (*opener)(const wxString& url))
{
    g_linkOpener = opener ? opener : DefaultLinkOpener;
}

// A web link goes to the opener, and other targets are loaded into the pane itself. An empty
// target gives no tokens and is ignored.
void wxRichTextStyleDescriptionWindow::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    const wxString target = link.GetHref();
    wxArrayString tokens = wxStringTokenize(target, wxS(":"));
    if (tokens.IsEmpty())
        return;
    if (tokens[0] == wxS("http") || tokens[0] == wxS("externalhttp")) {
        // Everything after the scheme, so that a port ("host:8080") survives the split.
        g_linkOpener(wxS("http:") + target.AfterFirst(wxS(':')));
        return;
    }
    LoadPage(target);
}

// Passes the default position rather than the event's, and false to say that the request does not
// come from the list control's own handler.
void wxRichTextStyleDescriptionWindow::OnContextMenu(wxContextMenuEvent& WXUNUSED(event))
{
    if (auto* ctrl = wxDynamicCast(GetParent(), wxRichTextStyleListCtrlEnh))
        ctrl->ShowContextMenu(false, wxDefaultPosition, this);
}

void wxRichTextStyleDescriptionWindow::OnRightUp(wxMouseEvent& WXUNUSED(event))
{
    if (auto* ctrl = wxDynamicCast(GetParent(), wxRichTextStyleListCtrlEnh))
        ctrl->ShowContextMenu(false, wxDefaultPosition, this);
}

// Hands over row numbers as text, such as "12", which ShowMatch turns back into a selection. They
// refer to the list as it stands now, so a rebuilt list needs a new search. Targets of another
// class are ignored.
void wxRichTextStyleListCtrlSearchHelper::FindMatches(wxWindow* target, const wxString& text)
{
    if (auto* ctrl = wxDynamicCast(target, wxRichTextStyleListCtrlEnh))
        SetMatches(ctrl->FindMatches(text), true);
}

void wxRichTextStyleListCtrlSearchHelper::ShowMatch(wxWindow* target, const wxString& item)
{
    auto* ctrl = wxDynamicCast(target, wxRichTextStyleListCtrlEnh);
    long index = 0;
    if (!ctrl || !ctrl->GetStyleListBox() || !item.ToLong(&index))
        return;
    wxRichTextStyleListBoxEnh* list = ctrl->GetStyleListBox();
    // The list may have been rebuilt with fewer rows since the search, so a row past the end is
    // dropped.
    if (index < 0 || index >= static_cast<long>(list->GetItemCount()))
        return;
    list->SetSelection(static_cast<int>(index));
}

// clang-format off
wxBEGIN_EVENT_TABLE(wxRichTextStyleListCtrlEnhSearchCtrlEventHandler, wxEvtHandler)
    EVT_KEY_DOWN(wxRichTextStyleListCtrlEnhSearchCtrlEventHandler::OnKeyDown)
wxEND_EVENT_TABLE()
    // clang-format on

    void wxRichTextStyleListCtrlEnhSearchCtrlEventHandler::OnKeyDown(wxKeyEvent& event)
{
    // Lets Up, Down and Shift+Enter work the list while the focus stays in the search field. A key
    // dealt with here is not skipped, so the field does not see it; the rest are passed on as
    // typing.
    wxRichTextStyleListBoxEnh* list = m_ctrl ? m_ctrl->GetStyleListBox() : nullptr;
    if (!list) {
        event.Skip();
        return;
    }
    const int code = event.GetKeyCode();
    const int selected = list->GetSelection();
    const int count = static_cast<int>(list->GetItemCount());
    if (code == WXK_UP) {
        // On the first row, or with no selection (-1), Up changes nothing but is still used up.
        if (selected >= 1) {
            list->SetSelection(selected - 1);
            if (wxRichTextStyleDefinition* def = list->GetStyle(selected - 1)) {
                // The name is set quietly, so that it does not start a new search and disturb the
                // matches.
                m_ctrl->SetSearchValueQuietly(def->GetName());
                const wxString above = wxString::Format(wxS("%d"), selected - 1);
                // The helper gets the new row as its single match, so that Enter, which steps only
                // through several matches, applies the style instead.
                m_ctrl->GetSearchHelper().SetMatches(wxArrayString(1, &above), false);
            }
        }
        return;
    }
    if (code == WXK_DOWN) {
        // With nothing selected Down starts at row 0; on the last row it stays there.
        const int next = selected == wxNOT_FOUND ? 0 : selected + 1;
        if (count > 0 && next < count) {
            list->SetSelection(next);
            if (wxRichTextStyleDefinition* def = list->GetStyle(next))
                m_ctrl->SetSearchValueQuietly(def->GetName());
        }
        return;
    }
    // Shift+Enter applies the selected style at once, however many matches there are. Plain Enter
    // is passed on and arrives in OnSearchEnter.
    if ((code == WXK_RETURN || code == WXK_NUMPAD_ENTER) && event.ShiftDown()) {
        if (selected != wxNOT_FOUND)
            list->ApplyStyle(selected);
        return;
    }
    event.Skip();
}

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextStyleListCtrlEnh, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(wxRichTextStyleListCtrlEnh, wxPanel)
    EVT_CHOICE(wxID_ANY, wxRichTextStyleListCtrlEnh::OnChooseType)
    EVT_SIZE(wxRichTextStyleListCtrlEnh::OnSize)
    EVT_CONTEXT_MENU(wxRichTextStyleListCtrlEnh::OnContextMenu)
    EVT_IDLE(wxRichTextStyleListCtrlEnh::OnIdle)
    EVT_TEXT(wxRichTextStyleListCtrlEnh::ID_SEARCH, wxRichTextStyleListCtrlEnh::OnSearchText)
    EVT_TEXT_ENTER(wxRichTextStyleListCtrlEnh::ID_SEARCH, wxRichTextStyleListCtrlEnh::OnSearchEnter)
    EVT_BUTTON(wxRichTextStyleListCtrlEnh::ID_PREVIOUS_RESULT, wxRichTextStyleListCtrlEnh::OnPreviousResult)
    EVT_UPDATE_UI(wxRichTextStyleListCtrlEnh::ID_PREVIOUS_RESULT, wxRichTextStyleListCtrlEnh::OnUpdatePreviousResult)
    EVT_BUTTON(wxRichTextStyleListCtrlEnh::ID_NEXT_RESULT, wxRichTextStyleListCtrlEnh::OnNextResult)
    EVT_UPDATE_UI(wxRichTextStyleListCtrlEnh::ID_NEXT_RESULT, wxRichTextStyleListCtrlEnh::OnUpdateNextResult)
wxEND_EVENT_TABLE()
    // clang-format on

    wxRichTextStyleListCtrlEnh::wxRichTextStyleListCtrlEnh(wxWindow* parent, wxWindowID id,
                                                           const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

wxRichTextStyleListCtrlEnh::~wxRichTextStyleListCtrlEnh()
{
    // The handler has to come off before its window goes, and the child windows still exist here
    // because the base destructor runs later. RemoveEventHandler does not delete it, so that is
    // done here.
    if (m_keyHandlerWindow && m_keyHandler) {
        m_keyHandlerWindow->RemoveEventHandler(m_keyHandler);
        delete m_keyHandler;
    }
}

bool wxRichTextStyleListCtrlEnh::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                        const wxSize& size, long style)
{
    // A label set before Create is kept; only an empty one gets the default.
    if (m_moreLabel.empty())
        m_moreLabel = _("More");
    // A themed border is added only when the caller asked for no particular border.
    if ((style & wxBORDER_MASK) == 0)
        style |= wxBORDER_THEME;
    wxPanel::Create(parent, id, pos, size, style, wxS("panel"));
    SetHelpText(_("Shows the available styles."));
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    if (size != wxDefaultSize)
        SetInitialSize(size);

    // This style also leaves out the search field and the arrows, not just the choice, so the
    // other methods test those members before using them.
    const bool hideSelector = (style & StyleHideTypeSelector) != 0;
    m_styleListBox = new wxRichTextStyleListBoxEnh(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                   hideSelector ? wxBORDER_NONE : wxBORDER_DEFAULT);
    m_descriptionWindow = new wxRichTextStyleDescriptionWindow(this, wxID_ANY, wxDefaultPosition,
                                                               wxSize(20, 150), wxBORDER_DEFAULT);
    // The pane starts hidden and takes no room until ShowDescriptionWindow shows it.
    m_descriptionWindow->Hide();

    // Three dialog units in pixels, so the gaps grow with the dialog font.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The list takes all the spare height; the pane below has proportion 0 and keeps the height
    // ShowDescription gives it.
    sizer->Add(m_styleListBox, 1, wxEXPAND | (hideSelector ? wxALL : (wxLEFT | wxRIGHT | wxTOP)), border);
    sizer->Add(m_descriptionWindow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);

    if (!hideSelector) {
        wxBitmap left = GetArtBitmap(wxS("wxART_LEFT_ARROW"));
        // If the art provider has no such picture, an arrow is drawn in its place.
        if (!left.IsOk())
            left = DrawnArrow(false);
        wxBitmap right = GetArtBitmap(wxS("wxART_RIGHT_ARROW"));
        if (!right.IsOk())
            right = DrawnArrow(true);

        auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(typeRow, 0, wxEXPAND);
        // The order is part of the logic: a position in this choice is the same number as the list
        // box's type, 0 for all to 4 for box.
        const wxString kinds[] = {_("All styles"), _("Paragraph styles"), _("Character styles"),
                                  _("List styles"), _("Box styles")};
        m_styleChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, WXSIZEOF(kinds), kinds,
                                     0, wxDefaultValidator, wxS("choice"));
        typeRow->Add(m_styleChoice, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, border);
        if (style & StyleMoreButton) {
            if (m_bitmapMoreButton) {
                m_moreButton = new wxBitmapButtonEx(
                    this, wxID_ANY,
                    wxArtProvider::GetBitmapBundle(wxS("wxART_RICHTEXT_ELLIPSIS_ICON"), wxART_OTHER,
                                                   wxSize(16, 16))
                        .GetBitmap(FromDIP(wxSize(16, 16))),
                    wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, wxS("wxBitmapButtonEx"));
            } else {
                m_moreButton = new wxButton(this, wxID_ANY, m_moreLabel, wxDefaultPosition, wxDefaultSize, 0,
                                            wxDefaultValidator, wxS("button"));
            }
            typeRow->Add(m_moreButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP, border);
        }

        auto* searchRow = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(searchRow, 0, wxEXPAND);
        // Without wxTE_PROCESS_ENTER the field would send no Enter event and OnSearchEnter would
        // not run.
        m_searchCtrl = new wxFixedSearchCtrl(this, ID_SEARCH, wxString(), wxDefaultPosition, wxDefaultSize,
                                             wxTE_PROCESS_ENTER, wxDefaultValidator, wxS("searchCtrl"));
        // This toolkit's search field may be one native entry without a separate text child: the key
        // handler then sits on the field itself, so that Up and Down still walk the list.
        m_keyHandlerWindow = FindChildTextCtrl(m_searchCtrl);
        if (!m_keyHandlerWindow)
            m_keyHandlerWindow = m_searchCtrl;
        m_keyHandler = new wxRichTextStyleListCtrlEnhSearchCtrlEventHandler(this);
        // A pushed handler sees keys before the window does, which is what lets it take the arrow
        // keys. The destructor has to take it off again.
        m_keyHandlerWindow->PushEventHandler(m_keyHandler);
        m_searchCtrl->SetHelpText(_("Searches for an object."));
        if (ShowToolTips())
            m_searchCtrl->SetToolTip(_("Searches for an object."));
        searchRow->Add(m_searchCtrl, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, border);

        m_previousResult =
            new wxBitmapButtonEx(this, ID_PREVIOUS_RESULT, left, wxDefaultPosition, wxDefaultSize,
                                 wxBU_AUTODRAW, wxDefaultValidator, wxS("wxBitmapButtonEx"));
        m_previousResult->SetHelpText(_("Shows the previous search result."));
        if (ShowToolTips())
            m_previousResult->SetToolTip(_("Shows the previous search result."));
        searchRow->Add(m_previousResult, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        m_nextResult = new wxBitmapButtonEx(this, ID_NEXT_RESULT, right, wxDefaultPosition, wxDefaultSize,
                                            wxBU_AUTODRAW, wxDefaultValidator, wxS("wxBitmapButtonEx"));
        m_nextResult->SetHelpText(_("Shows the next search result."));
        if (ShowToolTips())
            m_nextResult->SetToolTip(_("Shows the next search result."));
        searchRow->Add(m_nextResult, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, border);
    }

    SetSizer(sizer);
    Layout();
    if (m_styleChoice) {
        // OnChooseType does nothing while this flag is set, so showing the initial kind cannot
        // rebuild the list. A new list box has type 1, so the choice starts at "Paragraph styles".
        m_dontUpdate = true;
        m_styleChoice->SetSelection(StyleTypeToIndex(m_styleListBox->GetStyleType()));
        m_dontUpdate = false;
    }
    m_searchHelper.SetTarget(this);
    if (m_searchCtrl)
        m_searchHelper.SetSearchCtrl(m_searchCtrl);
    return true;
}

// The field's inner text entry, or the field itself where there is none; null when the control was
// made without a search row.
wxWindow* wxRichTextStyleListCtrlEnh::GetSearchTextWindow() const
{
    return m_keyHandlerWindow;
}

// Only stores the sheet. The entries stay those of the old one until UpdateStyles is called.
void wxRichTextStyleListCtrlEnh::SetStyleSheet(wxRichTextStyleSheet* sheet)
{
    if (m_styleListBox)
        m_styleListBox->SetStyleSheet(sheet);
}

wxRichTextStyleSheet* wxRichTextStyleListCtrlEnh::GetStyleSheet() const
{
    return m_styleListBox ? m_styleListBox->GetStyleSheet() : nullptr;
}

// Null detaches the editor, and with that the idle handling stops.
void wxRichTextStyleListCtrlEnh::SetRichTextCtrl(wxRichTextCtrl* ctrl)
{
    if (m_styleListBox)
        m_styleListBox->SetRichTextCtrl(ctrl);
}

wxRichTextCtrl* wxRichTextStyleListCtrlEnh::GetRichTextCtrl() const
{
    return m_styleListBox ? m_styleListBox->GetRichTextCtrl() : nullptr;
}

// Gives 0, all kinds, before Create.
int wxRichTextStyleListCtrlEnh::GetStyleType() const
{
    return m_styleListBox ? m_styleListBox->GetStyleType() : 0;
}

// The list box rebuilds its entries through this control's UpdateStyles, and then the choice is
// brought into line.
void wxRichTextStyleListCtrlEnh::SetStyleType(int type)
{
    if (!m_styleListBox)
        return;
    m_styleListBox->SetStyleType(type);
    if (m_styleChoice) {
        // The flag marks the change as the program's own, so that it is not taken for a pick by
        // the user.
        m_dontUpdate = true;
        m_styleChoice->SetSelection(StyleTypeToIndex(m_styleListBox->GetStyleType()));
        m_dontUpdate = false;
    }
}

// The two numberings agree, so this only guards the range: 3 stays 3, while -1 (nothing chosen)
// and 5 become 0, all kinds.
int wxRichTextStyleListCtrlEnh::StyleIndexToType(int index)
{
    return index >= 1 && index <= 4 ? index : 0;
}

int wxRichTextStyleListCtrlEnh::StyleTypeToIndex(int type)
{
    return type >= 1 && type <= 4 ? type : 0;
}

wxBitmap wxRichTextStyleListCtrlEnh::GetArtBitmap(const wxString& artName)
{
    // The art drawn for 16 logical pixels, from whichever size the provider has.
    return wxArtProvider::GetBitmapBundle(artName, wxART_OTHER, wxSize(16, 16)).GetBitmap(wxSize(16, 16));
}

// Splits at the first bar: "Body text|color: red" gives the text "Body text" and the CSS "color:
// red", and later bars stay in the CSS. Both results are cleared first, so an empty description
// returns false and leaves them empty.
bool wxRichTextStyleListCtrlEnh::SplitStyleDescription(const wxString& description, wxString& text,
                                                       wxString& css)
{
    text.clear();
    css.clear();
    if (description.empty())
        return false;
    const int bar = description.Find(wxS('|'));
    if (bar == wxNOT_FOUND) {
        text = description;
    } else {
        text = description.Left(bar);
        css = description.Mid(bar + 1);
    }
    return true;
}

// The list box's SetStyleType calls this. It has to go on to the list's UpdateStyles; calling
// SetStyleType from here would go round in a circle.
void wxRichTextStyleListCtrlEnh::UpdateStyles()
{
    if (m_styleListBox)
        m_styleListBox->UpdateStyles();
}

// The suffix is wanted only when all kinds are listed together: "Body" then shows as "Body [P]".
// List styles are tested before paragraph styles because they derive from them and would otherwise
// be marked [P].
wxString wxRichTextStyleListCtrlEnh::DecorateStyleName(const wxString& name, wxRichTextStyleDefinition* def)
{
    if (m_styleListBox && m_styleListBox->GetStyleType() != 0)
        return name;
    if (wxDynamicCast(def, wxRichTextCharacterStyleDefinition))
        return name + wxS(" [C]");
    if (wxDynamicCast(def, wxRichTextListStyleDefinition))
        return name + wxS(" [L]");
    if (wxDynamicCast(def, wxRichTextParagraphStyleDefinition))
        return name + wxS(" [P]");
    if (wxDynamicCast(def, wxRichTextBoxStyleDefinition))
        return name + wxS(" [B]");
    return name;
}

// Shows nothing here. The false makes OnContextMenu pass the event on.
bool wxRichTextStyleListCtrlEnh::ShowContextMenu(bool WXUNUSED(fromListCtrl), const wxPoint& WXUNUSED(pos),
                                                 wxWindow* WXUNUSED(window))
{
    return false;
}

// Goes through the sizer, so that the list gets the room back when the pane is hidden. It does not
// fill the pane; that is left to the description updates.
void wxRichTextStyleListCtrlEnh::ShowDescriptionWindow(bool show)
{
    if (!m_descriptionWindow || !GetSizer())
        return;
    GetSizer()->Show(m_descriptionWindow, show, false);
    Layout();
}

bool wxRichTextStyleListCtrlEnh::IsDescriptionShown() const
{
    return m_descriptionWindow && m_descriptionWindow->IsShown();
}

// Fills the pane and fits its height to the text: the page's height plus 4, at most half of this
// control, at least 50. In a control 400 high a page of 120 gives 124, and a page of 300 gives
// 304, cut to 200. Null describes the styles at the editor's caret.
void wxRichTextStyleListCtrlEnh::ShowDescription(wxRichTextStyleDefinition* def)
{
    if (!m_descriptionWindow)
        return;
    // The page has to be set before it can be measured, because the cell tree below comes from it.
    m_descriptionWindow->SetPage(GetDescriptionHTML(def));
    const wxHtmlContainerCell* cell = m_descriptionWindow->GetInternalRepresentation();
    const int pageHeight = (cell ? cell->GetHeight() : 0) + 4;
    const int half = GetClientSize().y / 2;
    int height = pageHeight > half ? half : pageHeight;
    if (height < 50)
        height = 50;
    // The same greatest and least height pins the pane in the sizer, while its width stays free
    // from 20 upwards.
    m_descriptionWindow->SetMaxSize(wxSize(-1, height));
    m_descriptionWindow->SetMinSize(wxSize(20, height));
    const bool fits = height == pageHeight;
    const bool hadNever = m_descriptionWindow->HasFlag(wxHW_SCROLLBAR_NEVER);
    // Scrollbars are switched only when the need for them changes, as this method may run often
    // while the caret moves.
    if (fits != hadNever) {
        m_descriptionWindow->ToggleWindowStyle(wxHW_SCROLLBAR_NEVER);
        m_descriptionWindow->ShowScrollbars(fits ? wxSHOW_SB_NEVER : wxSHOW_SB_DEFAULT,
                                            fits ? wxSHOW_SB_NEVER : wxSHOW_SB_DEFAULT);
        // Switching the scrollbars changes the width left for text, so the page is laid out again.
        m_descriptionWindow->SetPage(GetDescriptionHTML(def));
    }
    // OnSize compares with this size to see whether the control has shrunk.
    m_lastClientSize = GetClientSize();
    Layout();
}

// Wraps the description in the system's window colours, so it follows a dark scheme. Empty without
// a sheet.
wxString wxRichTextStyleListCtrlEnh::GetDescriptionHTML(wxRichTextStyleDefinition* def)
{
    if (!m_styleListBox || !m_styleListBox->GetStyleSheet())
        return wxString();
    wxString html = wxS("<html><body bgcolor=\"") +
                    HexColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)) + wxS("\" text=\"") +
                    HexColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)) + wxS("\">");
    // Follows the same setting as the list rows, and opens and closes the font tag under the same
    // test.
    const bool large = wxRichTextStyleListBoxEnh::GetLargeListText();
    if (large)
        html << wxS("<font size=+1>");
    html << CreateDescriptionBody(def);
    if (large)
        html << wxS("</font>");
    html << wxS("</body></html>");
    return html;
}

// With a definition, describes that one alone. With null, gathers the paragraph, character, list
// and box styles at the caret and gives each its own section.
wxString wxRichTextStyleListCtrlEnh::CreateDescriptionBody(wxRichTextStyleDefinition* def)
{
    wxRichTextStyleSheet* sheet = m_styleListBox ? m_styleListBox->GetStyleSheet() : nullptr;
    if (!sheet)
        return wxString();
    // A name is filled in only in the caret case. A name whose pointer stays null is a style the
    // text uses but the sheet lacks, and it is still described, as missing.
    wxRichTextStyleDefinition* paragraph = nullptr;
    wxRichTextStyleDefinition* character = nullptr;
    wxRichTextStyleDefinition* list = nullptr;
    wxRichTextStyleDefinition* box = nullptr;
    wxString paragraphName, characterName, listName, boxName;
    wxRichTextAttr attributes;
    if (def) {
        // A list style is a paragraph style too: it is tested first.
        if (wxDynamicCast(def, wxRichTextListStyleDefinition))
            list = def;
        else if (wxDynamicCast(def, wxRichTextParagraphStyleDefinition))
            paragraph = def;
        else if (wxDynamicCast(def, wxRichTextCharacterStyleDefinition))
            character = def;
        else if (wxDynamicCast(def, wxRichTextBoxStyleDefinition))
            box = def;
    } else {
        wxRichTextCtrl* ctrl = m_styleListBox->GetRichTextCtrl();
        if (!ctrl)
            return wxString();
        attributes = TypingAttributesAtCaret(ctrl);
        if (attributes.HasParagraphStyleName() && !attributes.GetParagraphStyleName().empty()) {
            paragraphName = attributes.GetParagraphStyleName();
            paragraph = sheet->FindParagraphStyle(paragraphName);
        }
        if (attributes.HasCharacterStyleName() && !attributes.GetCharacterStyleName().empty()) {
            characterName = attributes.GetCharacterStyleName();
            character = sheet->FindCharacterStyle(characterName);
        }
        if (attributes.HasListStyleName() || !attributes.GetListStyleName().empty()) {
            listName = attributes.GetListStyleName();
            list = sheet->FindListStyle(listName);
        }
        if (attributes.GetTextBoxAttr().HasBoxStyleName()) {
            boxName = attributes.GetTextBoxAttr().GetBoxStyleName();
            box = sheet->FindBoxStyle(boxName);
        }
        // When the caret's attributes name no box style, the object at the caret is asked instead:
        // first an image with a box style of its own, then the text box around the object.
        if (!box && ctrl->GetFocusObject()) {
            // The editor counts the caret as the position of the character before it, so the
            // object behind the caret is one further on.
            const long after = ctrl->GetCaretPosition() + 1;
            wxRichTextObject* object = ctrl->GetFocusObject()->GetLeafObjectAtPosition(after);
            wxRichTextObject* boxObject = nullptr;
            if (auto* image = wxDynamicCast(object, wxRichTextImage)) {
                if (!image->GetAttributes().GetTextBoxAttr().GetBoxStyleName().empty())
                    boxObject = image;
            }
            if (!boxObject && object) {
                wxRichTextObject* container = object->GetContainer();
                if (auto* textBox = wxDynamicCast(container, wxRichTextBox)) {
                    if (!textBox->GetAttributes().GetTextBoxAttr().GetBoxStyleName().empty())
                        boxObject = textBox;
                }
            }
            if (boxObject) {
                boxName = boxObject->GetAttributes().GetTextBoxAttr().GetBoxStyleName();
                box = sheet->FindBoxStyle(boxName);
                attributes = boxObject->GetAttributes();
            }
        }
    }
    wxArrayString sections;
    // Leaves out empty sections, which would otherwise show as blank paragraphs.
    auto add = [&sections](const wxString& section) {
        if (!section.empty())
            sections.Add(section);
    };
    if (paragraph || !paragraphName.empty())
        add(DescribeParagraphStyle(paragraph, paragraphName, attributes));
    if (character || !characterName.empty())
        add(DescribeCharacterStyle(character, characterName));
    if (list || !listName.empty())
        add(DescribeListStyle(list, listName));
    if (box || !boxName.empty())
        add(DescribeBoxStyle(box, boxName));
    wxString body;
    for (const wxString& section : sections)
        body << section << wxS("<p>\n");
    return body;
}

// Returns the bold name with its kind and description, and puts the "Based on" text into line.
// That text starts with a line break and ends with a space, so callers can append to it; an empty
// line tells them to add a break of their own. The name parameter is used only when the definition
// is null, and then nothing but the missing notice is returned.
wxString wxRichTextStyleListCtrlEnh::DescriptionHead(wxRichTextStyleDefinition* def, const wxString& name,
                                                     const wxString& kind, const wxString& missing,
                                                     wxString& line)
{
    line.clear();
    if (!def)
        return wxS("<b>") + Escaped(name) + wxS("</b> ") + missing;
    wxString head = wxS("<b>") + Escaped(def->GetName()) + wxS("</b> ") + kind;
    wxString text, css;
    if (SplitStyleDescription(def->GetDescription(), text, css)) {
        // The grey is lighter on a dark scheme, to stay readable against the window colour.
        const wxColour grey = IsDarkColourScheme() ? wxColour(160, 160, 160) : wxColour(96, 96, 96);
        head << wxS("<font color=\"") << HexColour(grey) << wxS("\">");
        if (!text.empty())
            head << wxS("<br>") << Escaped(text);
        if (!css.empty())
            head << wxS("<br>") << _("Custom CSS:") << wxS("<br>") << Escaped(css);
        head << wxS("</font>");
    }
    if (!def->GetBaseStyle().empty())
        line = wxS("<br>") + wxString::Format(_("Based on %s."), Escaped(def->GetBaseStyle())) + wxS(" ");
    return head;
}

// Puts the head, the base style, the paragraph phrases, the character phrases and the properties
// in that order.
wxString wxRichTextStyleListCtrlEnh::DescribeParagraphStyle(wxRichTextStyleDefinition* def,
                                                            const wxString& name,
                                                            const wxRichTextAttr& attributes)
{
    wxString line;
    wxString text = DescriptionHead(def, name, _("(paragraph style)"), _("(missing paragraph style)"), line);
    if (!def)
        return text;
    // The style's own name among its attributes would only repeat the head.
    wxRichTextAttr own = OwnAttributes(def);
    // At the caret, the text's own outline level replaces the one in the style. For a style picked
    // in the list the passed attributes are blank and the style's own level stands.
    if (attributes.HasOutlineLevel())
        own.SetOutlineLevel(attributes.GetOutlineLevel());
    RichTextAttributeRecord dropCaps;
    ReadAdvancedAttributes(dropCaps, def->GetProperties());
    const wxString a = DescribeParagraphAttributes(own, dropCaps);
    wxString b = DescribeCharacterAttributes(OwnAttributes(def));
    const wxString properties = DescribeProperties(def);
    if (!properties.empty())
        b << (b.empty() ? wxS("") : wxS(", ")) << properties;
    // A break is needed only when there is something to show and the "Based on" text has not
    // already brought one.
    if (line.empty() && (!a.empty() || !b.empty()))
        line = wxS("<br>");
    // The comma goes in only between two parts that both have text, so "a" and "b" give "a, b",
    // and "b" alone stays "b".
    line << a << (!a.empty() && !b.empty() ? wxS(", ") : wxS("")) << b;
    return text + line;
}

// Joins first and escapes the result once, so the phrases have to arrive as plain text.
wxString wxRichTextStyleListCtrlEnh::DescribeParagraphAttributes(const wxRichTextAttr& attributes,
                                                                 const RichTextAttributeRecord& dropCaps)
{
    wxString joined;
    for (const wxString& phrase : GetParagraphAttributePhrases(attributes, dropCaps))
        joined << (joined.empty() ? wxS("") : wxS(", ")) << phrase;
    return Escaped(joined);
}

// For attributes that have no drop caps to describe: an empty record stands in for them.
wxString wxRichTextStyleListCtrlEnh::DescribeAttributes(const wxRichTextAttr& attributes)
{
    return DescribeParagraphAttributes(attributes, RichTextAttributeRecord());
}

wxString wxRichTextStyleListCtrlEnh::DescribeCharacterAttributes(const wxRichTextAttr& attributes)
{
    wxString joined;
    for (const wxString& phrase : GetCharacterAttributePhrases(attributes))
        joined << (joined.empty() ? wxS("") : wxS(", ")) << phrase;
    return Escaped(joined);
}

// Built like the paragraph description, but with character phrases and properties only.
wxString wxRichTextStyleListCtrlEnh::DescribeCharacterStyle(wxRichTextStyleDefinition* def,
                                                            const wxString& name)
{
    wxString line;
    wxString text = DescriptionHead(def, name, _("(character style)"), _("(missing character style)"), line);
    if (!def)
        return text;
    wxString b = DescribeCharacterAttributes(OwnAttributes(def));
    const wxString properties = DescribeProperties(def);
    if (!properties.empty())
        b << (b.empty() ? wxS("") : wxS(", ")) << properties;
    if (!b.empty() && line.empty())
        line = wxS("<br>");
    line << b;
    return text + line;
}

// Describes the style's own attributes first and then its levels, each on a line of its own.
wxString wxRichTextStyleListCtrlEnh::DescribeListStyle(wxRichTextStyleDefinition* def, const wxString& name)
{
    wxString line;
    wxString text = DescriptionHead(def, name, _("(list style)"), _("(missing list style)"), line);
    if (!def)
        return text;
    const wxString a = DescribeAttributes(OwnAttributes(def));
    if (!a.empty())
        line << wxS("<br>") << a;
    line << wxS("<br>");
    if (auto* listDef = wxDynamicCast(def, wxRichTextListStyleDefinition)) {
        for (int level = 1; level <= 9; ++level) {
            // Levels are shown from 1 to 9 but stored from 0 to 8, hence the shift by one.
            const wxRichTextAttr* levelAttr = listDef->GetLevelAttributes(level - 1);
            if (!levelAttr)
                continue;
            const wxString a1 = DescribeAttributes(*levelAttr);
            const wxString b1 = DescribeCharacterAttributes(*levelAttr);
            // A level with nothing to say gets no line, so the numbers shown may have gaps.
            if (a1.empty() && b1.empty())
                continue;
            line << wxString::Format(wxS("Level %d:"), level) << wxS(" ") << a1
                 << (!a1.empty() && !b1.empty() ? wxS(", ") : wxS("")) << b1 << wxS("<br>\n");
        }
    }
    return text + line;
}

// Box phrases come as one finished summary, so only the line break in front of it has to be
// settled here.
wxString wxRichTextStyleListCtrlEnh::DescribeBoxStyle(wxRichTextStyleDefinition* def, const wxString& name)
{
    wxString line;
    wxString text = DescriptionHead(def, name, _("(box style)"), _("(missing box style)"), line);
    if (!def)
        return text;
    const wxString c = DescribeBoxAttributes(def->GetStyle());
    if (line.empty() && !c.empty())
        line = wxS("<br>");
    line << c;
    return text + line;
}

wxString wxRichTextStyleListCtrlEnh::DescribeBoxAttributes(const wxRichTextAttr& attributes)
{
    return GetBoxAttributeSummary(attributes);
}

// Lists the properties as "name: value", parted by commas. Empty values and the reserved names are
// left out; a null definition gives an empty string.
wxString wxRichTextStyleListCtrlEnh::DescribeProperties(wxRichTextStyleDefinition* def)
{
    wxString joined;
    if (!def)
        return joined;
    const wxRichTextProperties& properties = def->GetProperties();
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        const wxVariant& property = properties[i];
        const wxString value = property.MakeString();
        if (value.empty())
            continue;
        bool reserved = false;
        for (const wxChar* name : kReservedProperties)
            reserved = reserved || property.GetName() == name;
        if (reserved)
            continue;
        joined << (joined.empty() ? wxS("") : wxS(", ")) << property.GetName() << wxS(": ") << Escaped(value);
    }
    return joined;
}

// The null test comes first because a control without a search row has null members, which a null
// window would otherwise equal.
bool wxRichTextStyleListCtrlEnh::IsSearchRowWindow(wxWindow* window) const
{
    return window && (window == m_keyHandlerWindow || window == m_searchCtrl || window == m_previousResult ||
                      window == m_nextResult);
}

// Runs at idle time: the list follows the caret only while the focus is outside this control, and
// the visible pane is brought up to date in both cases.
void wxRichTextStyleListCtrlEnh::SyncWithEditor()
{
    if (!m_styleListBox || !m_styleListBox->GetRichTextCtrl())
        return;
    wxWindow* focus = wxWindow::FindFocus();
    // With no focus window, for instance while another application is active, everything stays as
    // it is.
    if (!focus)
        return;
    // The parent test also covers this control's other direct children, such as the choice and the
    // pane; following the caret while they are in use would undo what the user is doing.
    if (focus != m_styleListBox && !IsSearchRowWindow(focus) && focus->GetParent() != this) {
        const wxString name = wxRichTextStyleListBoxEnh::GetStyleToShowInIdleTime(
            m_styleListBox->GetRichTextCtrl(), m_styleListBox->GetStyleType());
        if (!name.empty()) {
            const int index = m_styleListBox->GetIndexForStyle(name);
            // The caret's style is not among the kinds listed, so no row is shown as selected.
            if (index == wxNOT_FOUND) {
                // Tested first so that idle events, which come often, do not set the same state
                // again.
                if (m_styleListBox->GetSelection() != wxNOT_FOUND)
                    m_styleListBox->SetSelection(wxNOT_FOUND);
            } else if (index != m_styleListBox->GetSelection()) {
                m_styleListBox->SetStyleSelection(name);
            }
        } else if (m_styleListBox->GetSelection() != wxNOT_FOUND) {
            m_styleListBox->SetSelection(wxNOT_FOUND);
        }
    }
    // Without force the pane is rebuilt only if its key has changed.
    if (IsShown() && IsDescriptionShown() && m_styleListBox->GetRichTextCtrl())
        UpdateDescription(false);
}

// Chooses what the pane describes and skips the rebuild when that is the same as last time. Force
// is for cases where the key stays the same but the room has changed, as in OnSize.
void wxRichTextStyleListCtrlEnh::UpdateDescription(bool force)
{
    if (!IsShown() || !IsDescriptionShown() || !m_styleListBox || !m_styleListBox->GetRichTextCtrl())
        return;
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus)
        return;
    wxRichTextStyleDefinition* def = nullptr;
    wxString key;
    // The user is working in the list or the search row, so the selected style is described, with
    // its name as the key. Without a selection the definition is null, and ShowDescription falls
    // back to the caret.
    if (focus == m_styleListBox || IsSearchRowWindow(focus)) {
        const int selected = m_styleListBox->GetSelection();
        def = selected == wxNOT_FOUND ? nullptr : m_styleListBox->GetStyle(selected);
        key = def ? def->GetName() : wxString();
    } else {
        const wxRichTextAttr attr = TypingAttributesAtCaret(m_styleListBox->GetRichTextCtrl());
        // Joins what can change the text at the caret. With only the paragraph style "Body" and
        // outline level 0 the key is "Body|||||0". The definition stays null, which makes
        // ShowDescription read the caret itself.
        key << attr.GetParagraphStyleName() << wxS("|") << attr.GetCharacterStyleName() << wxS("|")
            << attr.GetListStyleName() << wxS("|") << attr.GetTextBoxAttr().GetBoxStyleName() << wxS("|")
            << attr.GetURL() << wxS("|") << attr.GetOutlineLevel();
    }
    if (key != m_lastDescriptionKey || force)
        ShowDescription(def);
    m_lastDescriptionKey = key;
}

// Returns the rows whose style name contains the text, ignoring case, in list order: "head" finds
// "Heading 1". An empty text is contained in every name, so it matches each row that has a style.
wxArrayString wxRichTextStyleListCtrlEnh::FindMatches(const wxString& text) const
{
    wxArrayString matches;
    if (!m_styleListBox)
        return matches;
    const wxString wanted = text.Lower();
    for (size_t i = 0; i < m_styleListBox->GetItemCount(); ++i) {
        wxRichTextStyleDefinition* def = m_styleListBox->GetStyle(i);
        if (def && def->GetName().Lower().Contains(wanted))
            matches.Add(wxString::Format(wxS("%d"), static_cast<int>(i)));
    }
    return matches;
}

// For names put in by the program: ChangeValue sends no text event, and the flag makes
// OnSearchText ignore one that comes all the same.
void wxRichTextStyleListCtrlEnh::SetSearchValueQuietly(const wxString& value)
{
    if (!m_searchCtrl)
        return;
    m_dontUpdate = true;
    m_searchCtrl->ChangeValue(value);
    m_searchCtrl->SetInsertionPointEnd();
    m_dontUpdate = false;
}

void wxRichTextStyleListCtrlEnh::OnChooseType(wxCommandEvent& event)
{
    // The event table takes choices with any id, so those of other children also arrive here and
    // are passed on.
    if (event.GetEventObject() != m_styleChoice) {
        event.Skip();
        return;
    }
    if (m_dontUpdate || !m_styleListBox)
        return;
    // Clearing the selection first makes the rebuilt list start at its first row; otherwise the
    // old row number would be carried over to a different kind.
    m_styleListBox->SetSelection(wxNOT_FOUND);
    m_styleListBox->SetStyleType(StyleIndexToType(event.GetSelection()));
}

void wxRichTextStyleListCtrlEnh::OnSize(wxSizeEvent& event)
{
    Layout();
    const wxSize size = GetClientSize();
    // Only shrinking matters, since the pane's height was limited by the old size. The rebuild is
    // forced because the style, and so the key, is the same.
    if (IsDescriptionShown() && (size.x < m_lastClientSize.x || size.y < m_lastClientSize.y))
        UpdateDescription(true);
    // Layout has already been done above, so the event is not handed on.
    event.Skip(false);
}

// The menu request is used up only if ShowContextMenu says that it showed a menu.
void wxRichTextStyleListCtrlEnh::OnContextMenu(wxContextMenuEvent& event)
{
    if (!ShowContextMenu(true, event.GetPosition(), this))
        event.Skip();
}

void wxRichTextStyleListCtrlEnh::OnIdle(wxIdleEvent& event)
{
    // The suppression flag is set while a focus restorer lives, so the list selection does not
    // move during that time.
    if (IsShown() && m_styleListBox && m_styleListBox->GetRichTextCtrl() && !m_idleSuppressed)
        SyncWithEditor();
    event.Skip();
}

void wxRichTextStyleListCtrlEnh::OnSearchText(wxCommandEvent& WXUNUSED(event))
{
    // The flag tells text typed by the user from text set by SetSearchValueQuietly.
    if (!m_dontUpdate && m_searchCtrl)
        m_searchHelper.FindMatches(this, m_searchCtrl->GetValue());
}

// With several matches Enter walks through them and starts again after the last. With one or none
// it applies the selected style.
void wxRichTextStyleListCtrlEnh::OnSearchEnter(wxCommandEvent& WXUNUSED(event))
{
    if (m_searchHelper.GetMatches().GetCount() > 1) {
        m_searchHelper.NextWrapping();
        return;
    }
    if (m_styleListBox && m_styleListBox->GetSelection() != wxNOT_FOUND)
        m_styleListBox->ApplyStyle(m_styleListBox->GetSelection());
}

void wxRichTextStyleListCtrlEnh::OnPreviousResult(wxCommandEvent& WXUNUSED(event))
{
    m_searchHelper.Previous();
}

void wxRichTextStyleListCtrlEnh::OnUpdatePreviousResult(wxUpdateUIEvent& event)
{
    m_searchHelper.UpdatePreviousUI(event);
}

void wxRichTextStyleListCtrlEnh::OnNextResult(wxCommandEvent& WXUNUSED(event))
{
    m_searchHelper.Next();
}

void wxRichTextStyleListCtrlEnh::OnUpdateNextResult(wxUpdateUIEvent& event)
{
    m_searchHelper.UpdateNextUI(event);
}

// Holds a single restorer, not a stack: a second one would take the place of the first and clear
// the pointer when it ends.
wxRichTextStyleListCtrlFocusRestorer* wxRichTextStyleListCtrlFocusRestorer::sm_current = nullptr;

// Idle handling stops from here until the destructor, so the selection stays where it is in
// between.
wxRichTextStyleListCtrlFocusRestorer::wxRichTextStyleListCtrlFocusRestorer(wxRichTextStyleListCtrlEnh* ctrl)
    : m_ctrl(ctrl)
{
    sm_current = this;
    if (m_ctrl)
        m_ctrl->SetIdleSuppressed(true);
}

wxRichTextStyleListCtrlFocusRestorer::~wxRichTextStyleListCtrlFocusRestorer()
{
    if (m_ctrl) {
        wxRichTextStyleListBoxEnh* list = m_ctrl->GetStyleListBox();
        // If still armed, the focus goes to the list unless it is already in the editor.
        // DisarmCurrent turns this off when the focus should be left where it is.
        if (m_armed && list) {
            wxWindow* focus = wxWindow::FindFocus();
            // A composite control reports an inner window; its main window is what compares.
            wxWindow* editor = list->GetRichTextCtrl();
            bool inEditor = false;
            // Climbs from the focused window through its parents until it meets the editor. No
            // focus at all counts as outside.
            for (wxWindow* w = focus; w && !inEditor; w = w->GetParent())
                inEditor = w == editor;
            if (!inEditor || !editor)
                list->SetFocus();
        }
        // Done whether armed or not, since idle handling would otherwise stay off for good.
        m_ctrl->SetIdleSuppressed(false);
    }
    sm_current = nullptr;
}

// Only cancels the return of the focus; idle handling stays off until the restorer is destroyed.
// Does nothing when no restorer is alive.
void wxRichTextStyleListCtrlFocusRestorer::DisarmCurrent()
{
    if (sm_current)
        sm_current->m_armed = false;
}
