/*
 * Builds the palette's vertical ribbon and routes what the user does in it to the editor.
 * CreateToolsRibbon makes the bar, colours it through QuobeRibbonArtProvider, fills one panel per
 * PanelSpecs entry with what RibbonPanelTools picks from the registry, then adds the font and
 * style boxes and realises the bar. A tool click or an update request climbs the window parents to
 * qbToolRibbonBar, which passes it to the editor window of the palette's current view. That window
 * is asked for again on each event and may be null, so the handlers test it first. The TryAfter
 * overrides keep the route open when a control has been moved away from the parent it was created
 * with.
 */
#include "mainframe/qbPaletteRibbon.h"

#include "foundation/ArtBitmapSet.h"
#include "foundation/DisplayScaling.h"
#include "foundation/SystemColours.h"
#include "mainframe/qbEditorPalette.h"
#include "project/ProjectAppServices.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "ui/wxCustomisableToolBar.h"

#include <wx/artprov.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

// The colours the flat look paints in the system's button colour.
const int FaceColourIds[] = {wxRIBBON_ART_TAB_CTRL_BACKGROUND_COLOUR,
                             wxRIBBON_ART_TAB_ACTIVE_BACKGROUND_COLOUR,
                             wxRIBBON_ART_BUTTON_BAR_HOVER_BACKGROUND_TOP_COLOUR,
                             wxRIBBON_ART_BUTTON_BAR_HOVER_BACKGROUND_TOP_GRADIENT_COLOUR,
                             wxRIBBON_ART_BUTTON_BAR_HOVER_BACKGROUND_COLOUR,
                             wxRIBBON_ART_BUTTON_BAR_HOVER_BACKGROUND_GRADIENT_COLOUR,
                             wxRIBBON_ART_BUTTON_BAR_ACTIVE_BACKGROUND_COLOUR,
                             wxRIBBON_ART_BUTTON_BAR_ACTIVE_BACKGROUND_TOP_COLOUR,
                             wxRIBBON_ART_BUTTON_BAR_ACTIVE_BACKGROUND_TOP_GRADIENT_COLOUR,
                             wxRIBBON_ART_PAGE_BACKGROUND_COLOUR,
                             wxRIBBON_ART_PAGE_BACKGROUND_TOP_COLOUR,
                             wxRIBBON_ART_PAGE_BACKGROUND_TOP_GRADIENT_COLOUR,
                             wxRIBBON_ART_PAGE_HOVER_BACKGROUND_COLOUR,
                             wxRIBBON_ART_PAGE_HOVER_BACKGROUND_TOP_COLOUR,
                             wxRIBBON_ART_PAGE_HOVER_BACKGROUND_TOP_GRADIENT_COLOUR,
                             wxRIBBON_ART_TOOLBAR_FACE_COLOUR};

// Set to the window text colour by SetDarkColours. An id must not stand both here and in
// DarkFaceColourIds: that list is applied afterwards and would win.
const int DarkTextColourIds[] = {wxRIBBON_ART_BUTTON_BAR_LABEL_COLOUR,
                                 wxRIBBON_ART_BUTTON_BAR_HOVER_BORDER_COLOUR,
                                 wxRIBBON_ART_BUTTON_BAR_ACTIVE_BORDER_COLOUR,
                                 wxRIBBON_ART_BUTTON_BAR_ACTIVE_BACKGROUND_TOP_COLOUR,
                                 wxRIBBON_ART_BUTTON_BAR_ACTIVE_BACKGROUND_TOP_GRADIENT_COLOUR,
                                 wxRIBBON_ART_GALLERY_BORDER_COLOUR,
                                 wxRIBBON_ART_GALLERY_HOVER_BACKGROUND_COLOUR,
                                 wxRIBBON_ART_GALLERY_ITEM_BORDER_COLOUR,
                                 wxRIBBON_ART_TAB_LABEL_COLOUR,
                                 wxRIBBON_ART_TAB_SEPARATOR_COLOUR,
                                 wxRIBBON_ART_TAB_SEPARATOR_GRADIENT_COLOUR,
                                 wxRIBBON_ART_TAB_BORDER_COLOUR,
                                 wxRIBBON_ART_PANEL_BORDER_COLOUR,
                                 wxRIBBON_ART_PANEL_BORDER_GRADIENT_COLOUR,
                                 wxRIBBON_ART_PANEL_MINIMISED_BORDER_COLOUR,
                                 wxRIBBON_ART_PANEL_MINIMISED_BORDER_GRADIENT_COLOUR,
                                 wxRIBBON_ART_PANEL_LABEL_COLOUR,
                                 wxRIBBON_ART_PANEL_HOVER_LABEL_COLOUR,
                                 wxRIBBON_ART_PANEL_MINIMISED_LABEL_COLOUR,
                                 wxRIBBON_ART_PAGE_BORDER_COLOUR,
                                 wxRIBBON_ART_TOOLBAR_BORDER_COLOUR,
                                 wxRIBBON_ART_TOOLBAR_HOVER_BORDER_COLOUR};

// Set to the tab strip's own background colour. Where both a start colour and its gradient colour
// are listed, they get the same value, so that area is painted flat instead of shaded.
const int DarkFaceColourIds[] = {wxRIBBON_ART_BUTTON_BAR_HOVER_BACKGROUND_TOP_COLOUR,
                                 wxRIBBON_ART_BUTTON_BAR_HOVER_BACKGROUND_TOP_GRADIENT_COLOUR,
                                 wxRIBBON_ART_BUTTON_BAR_HOVER_BACKGROUND_COLOUR,
                                 wxRIBBON_ART_BUTTON_BAR_HOVER_BACKGROUND_GRADIENT_COLOUR,
                                 wxRIBBON_ART_BUTTON_BAR_ACTIVE_BACKGROUND_COLOUR,
                                 wxRIBBON_ART_BUTTON_BAR_ACTIVE_BACKGROUND_GRADIENT_COLOUR,
                                 wxRIBBON_ART_GALLERY_BUTTON_BACKGROUND_COLOUR,
                                 wxRIBBON_ART_GALLERY_BUTTON_BACKGROUND_GRADIENT_COLOUR,
                                 wxRIBBON_ART_GALLERY_BUTTON_BACKGROUND_TOP_COLOUR,
                                 wxRIBBON_ART_GALLERY_BUTTON_FACE_COLOUR,
                                 wxRIBBON_ART_GALLERY_BUTTON_HOVER_BACKGROUND_COLOUR,
                                 wxRIBBON_ART_GALLERY_BUTTON_HOVER_BACKGROUND_GRADIENT_COLOUR,
                                 wxRIBBON_ART_GALLERY_BUTTON_HOVER_BACKGROUND_TOP_COLOUR,
                                 wxRIBBON_ART_GALLERY_BUTTON_HOVER_FACE_COLOUR,
                                 wxRIBBON_ART_GALLERY_BUTTON_ACTIVE_BACKGROUND_COLOUR,
                                 wxRIBBON_ART_GALLERY_BUTTON_ACTIVE_BACKGROUND_GRADIENT_COLOUR,
                                 wxRIBBON_ART_GALLERY_BUTTON_ACTIVE_BACKGROUND_TOP_COLOUR,
                                 wxRIBBON_ART_GALLERY_BUTTON_ACTIVE_FACE_COLOUR,
                                 wxRIBBON_ART_TAB_CTRL_BACKGROUND_COLOUR,
                                 wxRIBBON_ART_TAB_CTRL_BACKGROUND_GRADIENT_COLOUR,
                                 wxRIBBON_ART_TAB_HOVER_BACKGROUND_TOP_COLOUR,
                                 wxRIBBON_ART_TAB_HOVER_BACKGROUND_TOP_GRADIENT_COLOUR,
                                 wxRIBBON_ART_TAB_HOVER_BACKGROUND_COLOUR,
                                 wxRIBBON_ART_TAB_HOVER_BACKGROUND_GRADIENT_COLOUR,
                                 wxRIBBON_ART_TAB_ACTIVE_BACKGROUND_TOP_COLOUR,
                                 wxRIBBON_ART_TAB_ACTIVE_BACKGROUND_TOP_GRADIENT_COLOUR,
                                 wxRIBBON_ART_TAB_ACTIVE_BACKGROUND_COLOUR,
                                 wxRIBBON_ART_TAB_ACTIVE_BACKGROUND_GRADIENT_COLOUR,
                                 wxRIBBON_ART_PANEL_LABEL_BACKGROUND_COLOUR,
                                 wxRIBBON_ART_PANEL_LABEL_BACKGROUND_GRADIENT_COLOUR,
                                 wxRIBBON_ART_PANEL_HOVER_LABEL_BACKGROUND_COLOUR,
                                 wxRIBBON_ART_PANEL_HOVER_LABEL_BACKGROUND_GRADIENT_COLOUR,
                                 wxRIBBON_ART_PANEL_ACTIVE_BACKGROUND_TOP_COLOUR,
                                 wxRIBBON_ART_PANEL_ACTIVE_BACKGROUND_TOP_GRADIENT_COLOUR,
                                 wxRIBBON_ART_PANEL_ACTIVE_BACKGROUND_COLOUR,
                                 wxRIBBON_ART_PANEL_ACTIVE_BACKGROUND_GRADIENT_COLOUR,
                                 wxRIBBON_ART_PAGE_BACKGROUND_TOP_COLOUR,
                                 wxRIBBON_ART_PAGE_BACKGROUND_TOP_GRADIENT_COLOUR,
                                 wxRIBBON_ART_PAGE_BACKGROUND_COLOUR,
                                 wxRIBBON_ART_PAGE_BACKGROUND_GRADIENT_COLOUR,
                                 wxRIBBON_ART_PAGE_HOVER_BACKGROUND_TOP_COLOUR,
                                 wxRIBBON_ART_PAGE_HOVER_BACKGROUND_TOP_GRADIENT_COLOUR,
                                 wxRIBBON_ART_PAGE_HOVER_BACKGROUND_COLOUR,
                                 wxRIBBON_ART_PAGE_HOVER_BACKGROUND_GRADIENT_COLOUR,
                                 wxRIBBON_ART_TOOLBAR_FACE_COLOUR};

// Disabled gallery buttons get a fixed mid grey, the same whatever the theme's own colours are.
const int DarkGreyColourIds[] = {wxRIBBON_ART_GALLERY_BUTTON_DISABLED_BACKGROUND_COLOUR,
                                 wxRIBBON_ART_GALLERY_BUTTON_DISABLED_BACKGROUND_GRADIENT_COLOUR,
                                 wxRIBBON_ART_GALLERY_BUTTON_DISABLED_BACKGROUND_TOP_COLOUR,
                                 wxRIBBON_ART_GALLERY_BUTTON_DISABLED_FACE_COLOUR};

// Describes one tool panel of the ribbon; CreateToolsRibbon builds the panels in the order of the
// PanelSpecs list.
struct RibbonPanelSpec
{
    // The untranslated text: wxTRANSLATE only marks it for the catalogue, and wxGetTranslation
    // looks it up when the panel is made.
    const char* label;
    // Used only to test membership. The order of the tools on screen is the registry's, so
    // rearranging these numbers changes nothing.
    std::vector<int> ids;
    // Handed with maxRows to SetRows, which lets the ribbon choose how many rows the tools wrap
    // into as the panel's room changes.
    int minRows;
    int maxRows;
};

// The list is built on the first call and then shared. The labels in it stay untranslated, so it
// does not freeze the language in use at that moment.
const std::vector<RibbonPanelSpec>& PanelSpecs()
{
    static const std::vector<RibbonPanelSpec> specs = {
        {wxTRANSLATE("Formatting"),
         {7001, 7002, 7003, 7004, 7040, 7041, 7042, 15615, 7039, 7038, 7016, 7015, 7012, 7013, 7014, 7046, 7047,
          7063, 7064, 7048, 7008, 7007, 7049},
         1,
         4},
        {wxTRANSLATE("Editing"),
         {5031, 5032, 5033, 5007, 5008, 1255, 7056, 5035, 4815, 7052, 1244, 1245, 1246, 1247},
         1,
         3},
        {wxTRANSLATE("Objects"),
         {7018, 7020, 4692, 7021, 7024, 7027, 7023, 7026, 7022, 7025, 7028, 7032, 4689, 4695, 7060, 7059},
         1,
         4},
    };
    return specs;
}

// Counts only tools that are really shown. A run of nine tools without a separator comes out as
// eight, a separator, and one.
const int MaxRibbonGroupTools = 8;

// Tells which events a moved tool bar hands to the ribbon bar. Other types, such as mouse or paint
// events, keep their usual route. The wxEVT values are set at run time, so they cannot be the
// cases of a switch.
bool IsForwardedToRibbon(wxEventType type)
{
    return type == wxEVT_RIBBONTOOLBAR_CLICKED || type == wxEVT_BUTTON || type == wxEVT_COMBOBOX ||
           type == wxEVT_TEXT_ENTER || type == wxEVT_TEXT || type == wxEVT_MENU || type == wxEVT_UPDATE_UI;
}

// Gives null for a null palette, for a palette without a view, and for a view window of another
// class. The font and style handlers need this class; SendCommand and ForwardToEditorWindow accept
// any window.
wxRichTextEditorContainerWindow* EditorWindowOf(qbEditorPalette* palette)
{
    return palette ? wxDynamicCast(palette->GetViewEditorWindow(), wxRichTextEditorContainerWindow) : nullptr;
}

} // namespace

// The base class's Clone would make a plain wxRibbonAUIArtProvider and lose the tool group
// colours. The caller owns the new object.
wxRibbonArtProvider* QuobeRibbonArtProvider::Clone() const
{
    auto* copy = new QuobeRibbonArtProvider;
    // CloneTo carries only the members of the MSW provider further up the hierarchy. What the AUI
    // provider adds has to be copied by hand below, and so must any member added to this class
    // later.
    CloneTo(copy);
    copy->m_tab_ctrl_background_colour = m_tab_ctrl_background_colour;
    copy->m_tab_ctrl_background_gradient_colour = m_tab_ctrl_background_gradient_colour;
    copy->m_panel_label_background_colour = m_panel_label_background_colour;
    copy->m_panel_label_background_gradient_colour = m_panel_label_background_gradient_colour;
    copy->m_panel_hover_label_background_colour = m_panel_hover_label_background_colour;
    copy->m_panel_hover_label_background_gradient_colour = m_panel_hover_label_background_gradient_colour;
    copy->m_background_brush = m_background_brush;
    copy->m_tab_active_top_background_brush = m_tab_active_top_background_brush;
    copy->m_tab_hover_background_brush = m_tab_hover_background_brush;
    copy->m_button_bar_hover_background_brush = m_button_bar_hover_background_brush;
    copy->m_button_bar_active_background_brush = m_button_bar_active_background_brush;
    copy->m_gallery_button_active_background_brush = m_gallery_button_active_background_brush;
    copy->m_gallery_button_hover_background_brush = m_gallery_button_hover_background_brush;
    copy->m_gallery_button_disabled_background_brush = m_gallery_button_disabled_background_brush;
    copy->m_tool_hover_background_brush = m_tool_hover_background_brush;
    copy->m_tool_active_background_brush = m_tool_active_background_brush;
    // The odd spelling is the member's real name in wxWidgets.
    copy->m_toolbar_hover_borden_pen = m_toolbar_hover_borden_pen;
    copy->m_tab_active_label_font = m_tab_active_label_font;
    // Set directly by the dark colours, so not carried by any art setting.
    copy->m_tool_background_top_colour = m_tool_background_top_colour;
    copy->m_tool_background_top_gradient_colour = m_tool_background_top_gradient_colour;
    copy->m_tool_background_colour = m_tool_background_colour;
    copy->m_tool_background_gradient_colour = m_tool_background_gradient_colour;
    return copy;
}

// Recolours a provider that already has its face colours. It must run after the loop over
// FaceColourIds in SetupRibbonArt, because it takes the face colour from the provider and not from
// the system.
void QuobeRibbonArtProvider::SetDarkColours()
{
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    // Read before the loops below, which write this same id again, so that every id in
    // DarkFaceColourIds gets one and the same value.
    const wxColour face = GetColour(wxRIBBON_ART_TAB_CTRL_BACKGROUND_COLOUR);
    const wxColour grey(100, 100, 100);
    // The icons are drawn for light backgrounds.
    const wxColour light(wxS("#EBEBEB"));
    // These are assigned as members because SetColour has no id for them; Clone has to copy them
    // for the same reason.
    m_tool_background_top_colour = light;
    m_tool_background_top_gradient_colour = light;
    m_tool_background_colour = light;
    m_tool_background_gradient_colour = light;
    for (int id : DarkTextColourIds)
        SetColour(id, text);
    for (int id : DarkFaceColourIds)
        SetColour(id, face);
    for (int id : DarkGreyColourIds)
        SetColour(id, grey);
}

// Does nothing for a null bar. The order inside matters: the scheme first, then the single
// colours, then the dark ones, each step overwriting part of the one before.
void QuobeRibbonArtProvider::SetupRibbonArt(wxRibbonBar* bar)
{
    if (!bar)
        return;
    // Leaves 6 units before the first tab and 4 after the last, scaled to the display.
    bar->SetTabCtrlMargins(ScaleForDPI(6), ScaleForDPI(4));
    auto* art = new QuobeRibbonArtProvider;
    wxColour primary, secondary, tertiary;
    art->GetColourScheme(&primary, &secondary, &tertiary);
    // Keeps only the provider's secondary colour, with white as primary and black as tertiary.
    // SetColourScheme works out the whole set of colours anew, so a SetColour call made before it
    // would be lost.
    art->SetColourScheme(wxColour(255, 255, 255), secondary, wxColour(0, 0, 0));
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    for (int id : FaceColourIds)
        art->SetColour(id, face);
    // Tested last, so the dark lists override the button face colour wherever an id is in both.
    if (IsDarkColourScheme())
        art->SetDarkColours();
    // The bar takes ownership of the provider and deletes it, so it must not be deleted here or
    // given to a second bar.
    bar->SetArtProvider(art);
}

// Class information allows creation by name through the default constructor, which leaves the
// palette and the boxes null; hence the null tests in the handlers. In the event table the first
// matching entry is tried first, so the updates of the font and style boxes must stand before the
// catch-all update entry, which would send them to the editor window instead.
wxIMPLEMENT_DYNAMIC_CLASS(qbToolRibbonBar, wxRibbonBar);

// clang-format off
wxBEGIN_EVENT_TABLE(qbToolRibbonBar, wxRibbonBar)
    EVT_RIBBONTOOLBAR_CLICKED(wxID_ANY, qbToolRibbonBar::OnToolClicked)
    EVT_COMBOBOX(ID_FONT_NAME, qbToolRibbonBar::OnFontName)
    EVT_UPDATE_UI(ID_FONT_NAME, qbToolRibbonBar::OnUpdateFontName)
    EVT_COMBOBOX(ID_FONT_SIZE, qbToolRibbonBar::OnFontSize)
    EVT_TEXT_ENTER(ID_FONT_SIZE, qbToolRibbonBar::OnFontSizeEntered)
    EVT_TEXT(ID_FONT_SIZE, qbToolRibbonBar::OnFontSizeText)
    EVT_UPDATE_UI(ID_FONT_SIZE, qbToolRibbonBar::OnUpdateFontSize)
    EVT_UPDATE_UI(ID_STYLE_BOX, qbToolRibbonBar::OnUpdateStyleBox)
    EVT_MENU(wxID_ANY, qbToolRibbonBar::OnForwardCommand)
    EVT_UPDATE_UI(wxID_ANY, qbToolRibbonBar::OnForwardUpdate)
wxEND_EVENT_TABLE()
// clang-format on

qbToolRibbonBar::qbToolRibbonBar(qbEditorPalette* palette, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, long style)
    : wxRibbonBar(parent, id, pos, size, style), m_palette(palette)
{
    // The panels are laid out for the size the bar has when it is realised, and a panel that did not
    // fit then stays folded away: each new size lays them out again.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // This handler runs before the ribbon bar's own one for the same event. Without Skip the
        // base class would never see the new size.
        event.Skip();
        // Put off until the current event is finished, so that Realise works with the size the
        // base class has taken over. The page count is tested then because a size event can arrive
        // while the bar is still without pages.
        CallAfter([this] {
            if (GetPageCount() > 0)
                Realise();
        });
    });
}

// Sends the tool's id as an ordinary menu command, so the editor window's menu handlers serve the
// ribbon as well. The result tells whether a handler took it; it is false without a palette or
// view window.
bool qbToolRibbonBar::SendCommand(int id, bool toggled)
{
    wxWindow* window = m_palette ? m_palette->GetViewEditorWindow() : nullptr;
    if (!window)
        return false;
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(this);
    // Carries the toggle state the way a check menu item does, so that a handler can read it with
    // IsChecked.
    event.SetInt(toggled ? 1 : 0);
    // The focus moves before the command is processed, so a handler that looks for the focused
    // window finds the editor and not the ribbon.
    if (wxRichTextCtrl* editor = m_palette->GetViewEditor())
        editor->SetFocus();
    return window->GetEventHandler()->ProcessEvent(event);
}

// Passes on the very same event object. What the editor window's handlers set in an update event,
// such as enabled or checked, is therefore there when the control that sent it reads the answer.
bool qbToolRibbonBar::ForwardToEditorWindow(wxEvent& event)
{
    wxWindow* window = m_palette ? m_palette->GetViewEditorWindow() : nullptr;
    return window && window->GetEventHandler()->ProcessEvent(event);
}

// Turns a ribbon click into a menu command. The toggle state is read from the tool bar that sent
// the click, since one handler serves the tool bars of all panels; it stays false if the sender is
// something else.
void qbToolRibbonBar::OnToolClicked(wxRibbonToolBarEvent& event)
{
    bool toggled = false;
    if (auto* bar = wxDynamicCast(event.GetEventObject(), wxRibbonToolBar))
        toggled = bar->GetToolState(event.GetId());
    SendCommand(event.GetId(), toggled);
}

// The choice is applied only when the view has a rich text editor window; otherwise it has no
// effect on any document.
void qbToolRibbonBar::OnFontName(wxCommandEvent&)
{
    if (wxRichTextEditorContainerWindow* window = EditorWindowOf(m_palette))
        ApplyFontName(window, m_fontNameBox);
}

// Greys the box out while there is no rich text view. Otherwise the editor window brings the box
// in line, and Enable comes first so that it can still change the event afterwards.
void qbToolRibbonBar::OnUpdateFontName(wxUpdateUIEvent& event)
{
    wxRichTextEditorContainerWindow* window = EditorWindowOf(m_palette);
    if (!window || !m_fontNameBox) {
        event.Enable(false);
        return;
    }
    event.Enable(true);
    window->UpdateFontNameCombo(event, m_fontNameBox);
}

// Runs when a size is picked from the list. Unlike OnFontSizeEntered it leaves the focus where it
// is.
void qbToolRibbonBar::OnFontSize(wxCommandEvent&)
{
    wxRichTextEditorContainerWindow* window = EditorWindowOf(m_palette);
    if (window && m_fontSizeBox)
        window->ApplyFontSizeText(m_fontSizeBox);
}

// Runs when Enter is pressed in the box. The typed text is applied first and then the focus goes
// back to the editor, so that writing can go on at once.
void qbToolRibbonBar::OnFontSizeEntered(wxCommandEvent&)
{
    wxRichTextEditorContainerWindow* window = EditorWindowOf(m_palette);
    if (!window || !m_fontSizeBox)
        return;
    window->ApplyFontSizeText(m_fontSizeBox);
    if (wxRichTextCtrl* editor = m_palette->GetViewEditor())
        editor->SetFocus();
}

// Typing only records that the box was edited; the size is applied on Enter or on a choice from
// the list. With "12" half typed as "1", nothing is changed in the document.
void qbToolRibbonBar::OnFontSizeText(wxCommandEvent&)
{
    if (m_fontSizeBox)
        NoteFontSizeEdited(m_fontSizeBox);
}

// Follows the same pattern as OnUpdateFontName, but the refresh goes through UpdateFontSizeCombo,
// which receives the box that OnFontSizeText reports edits for.
void qbToolRibbonBar::OnUpdateFontSize(wxUpdateUIEvent& event)
{
    wxRichTextEditorContainerWindow* window = EditorWindowOf(m_palette);
    if (!window || !m_fontSizeBox) {
        event.Enable(false);
        return;
    }
    event.Enable(true);
    UpdateFontSizeCombo(window, event, m_fontSizeBox);
}

// Only the enabled state is set here; the event is not skipped, so no later handler sees it.
void qbToolRibbonBar::OnUpdateStyleBox(wxUpdateUIEvent& event)
{
    event.Enable(EditorWindowOf(m_palette) != nullptr);
}

// Catches every menu command that reaches the bar. Skip when the editor window has not handled it
// lets the event go on to the bar's parents.
void qbToolRibbonBar::OnForwardCommand(wxCommandEvent& event)
{
    if (!ForwardToEditorWindow(event))
        event.Skip();
}

// Catches the updates of the tools, whose ids have no entry of their own in the table. An update
// that nobody in the editor window answers is skipped, so a parent of the bar may still answer it.
void qbToolRibbonBar::OnForwardUpdate(wxUpdateUIEvent& event)
{
    if (!m_palette || !m_palette->GetViewEditorWindow()) {
        // Without a view the tools have nothing to act on.
        event.Enable(false);
        return;
    }
    if (!ForwardToEditorWindow(event))
        event.Skip();
}

// Remembers the panel it is created in. TryAfter compares the current parent with it to notice
// that the tool bar has been moved.
qbRibbonToolBar::qbRibbonToolBar(qbToolRibbonBar* bar, wxWindow* parent, wxWindowID id)
    : wxRibbonToolBar(parent, id), m_bar(bar), m_creationParent(parent)
{
}

// Called when the tool bar itself has not handled an event. In its own panel the event climbs
// through the parents to the ribbon bar as usual; in a pop-up that climb would start from the
// pop-up, so the listed types go straight to the bar, and its answer is returned without trying
// the pop-up too.
bool qbRibbonToolBar::TryAfter(wxEvent& event)
{
    if (m_bar && GetParent() != m_creationParent && IsForwardedToRibbon(event.GetEventType()))
        return m_bar->ProcessWindowEvent(event);
    return wxRibbonToolBar::TryAfter(event);
}

qbRichTextFontNameComboBox::qbRichTextFontNameComboBox(wxWindow* parent, wxWindowID id, const wxString& value,
                                                       const wxPoint& pos, const wxSize& size,
                                                       const wxArrayString& choices, long style)
    : wxRichTextFontNameComboBox(parent, id, value, pos, size, choices, style), m_creationParent(parent)
{
}

// Hands over to the panel the box was created in, not to the bar: from there the event climbs
// through the page to the ribbon bar, whose table has the entries for this box.
bool qbRichTextFontNameComboBox::TryAfter(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (m_creationParent && GetParent() != m_creationParent && (type == wxEVT_COMBOBOX || type == wxEVT_UPDATE_UI))
        return m_creationParent->ProcessWindowEvent(event);
    return wxRichTextFontNameComboBox::TryAfter(event);
}

qbRichTextFontSizeComboBox::qbRichTextFontSizeComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                       const wxSize& size, long style)
    : wxRichTextFontSizeComboBox(parent, id, pos, size, style), m_creationParent(parent)
{
}

// Works as in the font name box: a choice or an update request restarts from the original panel
// once the box has another parent.
bool qbRichTextFontSizeComboBox::TryAfter(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (m_creationParent && GetParent() != m_creationParent && (type == wxEVT_COMBOBOX || type == wxEVT_UPDATE_UI))
        return m_creationParent->ProcessWindowEvent(event);
    return wxRichTextFontSizeComboBox::TryAfter(event);
}

// Walks the registry once and returns ids with 0 for a separator. Four admitted tools, a separator
// and a fifth give a, b, c, d, 0, e; with only three before the separator the result is a, b, c, d
// and the group counts on to four.
std::vector<int> RibbonPanelTools(wxToolBarCustomisationInfo& registry, const std::vector<int>& admitted,
                                  const wxSize& bitmapSize)
{
    std::vector<int> shown;
    int groupCount = 0;
    bool seenTool = false;
    // A separator is only remembered here and written when the next admitted tool turns up. One
    // that no admitted tool follows therefore leaves no trace, and several in a row count as one.
    bool breakPending = false;
    for (size_t i = 0; i < registry.GetCount(); ++i) {
        wxToolBarCustomisationInfoItem* item = registry.GetItem(i);
        if (item->GetType() == wxToolBarCustomisationInfoItem::TypeSeparator) {
            // Short groups run on into the next one.
            if (seenTool && groupCount > 3)
                breakPending = true;
            continue;
        }
        if (item->GetType() != wxToolBarCustomisationInfoItem::TypeTool ||
            std::find(admitted.begin(), admitted.end(), item->GetId()) == admitted.end())
            continue;
        // A group is never split over rows: a very long one would leave the panel wider than the
        // palette, and the ribbon would fold the whole panel away.
        if (breakPending || groupCount == MaxRibbonGroupTools) {
            shown.push_back(0);
            groupCount = 0;
        }
        // A tool without a usable bitmap of this size is left out and does not count towards its
        // group.
        if (item->GetBitmaps().GetBitmap(bitmapSize).IsOk()) {
            shown.push_back(item->GetId());
            ++groupCount;
        }
        seenTool = true;
        breakPending = false;
    }
    return shown;
}

// The palette is passed twice, as the source of the current view and as parent window. As parent
// it also owns the bar, and the bar in turn owns the page, the panels and the controls.
qbToolRibbonBar* CreateToolsRibbon(qbEditorPalette* palette)
{
    auto* bar = new qbToolRibbonBar(palette, palette, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxRIBBON_BAR_FLOW_VERTICAL | wxRIBBON_BAR_SHOW_PANEL_EXT_BUTTONS |
                                        wxRIBBON_BAR_SHOW_PANEL_MINIMISE_BUTTONS);
    QuobeRibbonArtProvider::SetupRibbonArt(bar);
    auto* page = new wxRibbonPage(bar, wxID_ANY, _("Tools"),
                                  wxArtProvider::GetBitmap(wxART_EXECUTABLE_FILE, wxART_TOOLBAR, wxSize(16, 16)));

    wxToolBarCustomisationManager* manager = wxRichTextEditorContainerWindow::GetCustomisationManager();
    // Without a manager or a registry the tool panels are left out, and the boxes only go without
    // their help texts.
    wxToolBarCustomisationInfo* registry = manager ? manager->FindInfo(wxT("Text Section")) : nullptr;
    if (registry) {
        // One size is settled for all panels and used both to choose the tools and to fetch their
        // bitmaps. With two different sizes a tool could pass the test and then have no picture.
        const wxSize bitmapSize = registry->GetBestBitmapSize(wxSize(16, 16));
        for (const RibbonPanelSpec& spec : PanelSpecs()) {
            // A flexible panel lets its tool bar wrap to fit the width of a vertical ribbon.
            auto* panel = new wxRibbonPanel(page, wxID_ANY, wxGetTranslation(spec.label), wxNullBitmap,
                                            wxDefaultPosition, wxDefaultSize, wxRIBBON_PANEL_FLEXIBLE);
            auto* tools = new qbRibbonToolBar(bar, panel);
            for (int id : RibbonPanelTools(*registry, spec.ids, bitmapSize)) {
                if (id == 0) {
                    tools->AddSeparator();
                    continue;
                }
                // Not tested for null, because every non-zero id in the list was taken from this
                // same registry.
                wxToolBarCustomisationInfoItem* item = registry->FindItemById(id);
                const wxBitmap bitmap = item->GetBitmaps().GetBitmap(bitmapSize);
                // The ribbon's tool bar has no radio kind, so radio tools become toggles too.
                // Nothing here links them to one another.
                if (item->GetKind() == wxITEM_CHECK || item->GetKind() == wxITEM_RADIO)
                    tools->AddToggleTool(id, bitmap, item->GetShortHelp());
                else
                    tools->AddTool(id, bitmap, item->GetShortHelp());
            }
            tools->SetRows(spec.minRows, spec.maxRows);
        }
    }

    auto* fontPanel = new wxRibbonPanel(page, wxID_ANY, _("Font"));
    // The setting counts only above the minimum set below: 70 becomes 80, 0 or a negative value
    // becomes 70 and then 80, and 120 stays 120. Scaling for the display comes after that.
    long sizeWidth = qbProjectAppServices::Get().GetAdvancedSettingLong(wxT("Text size control width"), 70);
    if (sizeWidth < 1)
        sizeWidth = 70;
    // Under GTK the box's button alone takes about 40 pixels: narrower, no size can be read in it.
    sizeWidth = std::max(sizeWidth, 80L);
    auto* sizeBox = new qbRichTextFontSizeComboBox(fontPanel, qbToolRibbonBar::ID_FONT_SIZE, wxDefaultPosition,
                                                   wxSize(ScaleForDPI(static_cast<int>(sizeWidth)), -1),
                                                   wxTE_PROCESS_ENTER);
    // The panel's sizer would give the name box all the room and leave the size unreadable.
    sizeBox->SetMinSize(wxSize(ScaleForDPI(static_cast<int>(sizeWidth)), -1));
    auto* nameBox = new qbRichTextFontNameComboBox(fontPanel, qbToolRibbonBar::ID_FONT_NAME, wxString(),
                                                   wxDefaultPosition, wxSize(ScaleForDPI(100), -1),
                                                   wxArrayString(), wxCB_READONLY);
    if (registry) {
        if (wxToolBarCustomisationInfoItem* item = registry->FindItemById(qbToolRibbonBar::ID_FONT_NAME))
            nameBox->SetHelpText(item->GetShortHelp());
    }
    // Comes before the shared face list is read for the box. Freeze and Thaw keep the box from
    // repainting while it is filled.
    RefreshFontFaceList(false);
    nameBox->Freeze();
    nameBox->Set(wxRichTextEditorContainerWindow::GetFontFaceList());
    nameBox->Thaw();
    // Selecting entry 0 of an empty list would be out of range, hence the test.
    if (nameBox->GetCount() > 0)
        nameBox->SetSelection(0);
    auto* fontSizer = new wxBoxSizer(wxHORIZONTAL);
    // Proportion 0 keeps the size box at its width while the name box takes the rest with 1. The
    // name box has no left border, so the gap between them is 2 and not 4.
    fontSizer->Add(sizeBox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    fontSizer->Add(nameBox, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 2);
    fontPanel->SetSizer(fontSizer);

    auto* stylePanel = new wxRibbonPanel(page, wxID_ANY, _("Style"));
    auto* styleBox = new wxRichTextStyleComboCtrl(stylePanel, qbToolRibbonBar::ID_STYLE_BOX, wxDefaultPosition,
                                                  wxSize(ScaleForDPI(120), -1), wxCB_READONLY);
    // Lets the style list open wider than its box, 300 against 120 before scaling.
    styleBox->SetPopupMinWidth(ScaleForDPI(300));
    if (registry) {
        if (wxToolBarCustomisationInfoItem* item = registry->FindItemById(qbToolRibbonBar::ID_STYLE_BOX))
            styleBox->SetHelpText(item->GetShortHelp());
    }
    auto* styleSizer = new wxBoxSizer(wxHORIZONTAL);
    styleSizer->Add(styleBox, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 2);
    stylePanel->SetSizer(styleSizer);

    // Until this call the bar's box pointers are null and its handlers treat the boxes as absent.
    bar->SetBoxes(sizeBox, nameBox, styleBox);
    // Has to come last: Realise lays out the pages, panels and tools that exist at this moment.
    bar->Realise();
    return bar;
}
