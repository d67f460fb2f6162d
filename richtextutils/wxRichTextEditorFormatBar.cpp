// The container's format bar: built from a tool registry, with the style, font size and font face
// boxes that follow the caret and apply what the user picks.

#include "foundation/CompactToolButtons.h"
#include "richtextutils/RichTextControlUtils.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "richtextutils/wxRichTextFontComboBoxes.h"
#include "ui/wxCustomisableToolBar.h"

#include <algorithm>
#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/fontenum.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/settings.h>
#include <wx/sysopt.h>
#include <wx/time.h>

namespace {

using Container = wxRichTextEditorContainerWindow;

// Holds for points and pixels alike: ApplyText accepts 1000 and refuses 1001.
const int kLargestFontSize = 1000;

// The tool's picture drawn at one size: a few letters for the character tools, lines for the
// paragraph tools. Drawn on the bar's own face colour so that no mask is needed.
wxBitmap DrawToolPicture(int id, int size)
{
    wxBitmap bitmap(size, size);
    wxMemoryDC dc(bitmap);
    // The colours are read when the picture is drawn, so a picture keeps the theme of that moment.
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    const wxColour ink = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    dc.SetPen(wxPen(ink, 1));
    dc.SetTextForeground(ink);

    // Draws rows of text as lines; alignment is 0 left, 1 centred, 2 right, 3 justified. At size
    // 16 a full row is 12 pixels and each second row 8, which starts at x = 2, 4 or 6 for the
    // first three. Justified rows are all full.
    auto lines = [&](int alignment, int gap, int indent) {
        const int full = size - 4;
        int row = 0;
        for (int y = 3; y < size - 2; y += gap, ++row) {
            const int width = (row % 2) ? full * 2 / 3 : full;
            int x = 2;
            if (alignment == 1)
                x = (size - width) / 2;
            else if (alignment == 2)
                x = size - 2 - width;
            const int length = alignment == 3 ? full : width;
            // The indent moves only the start of the line; its right end stays where it was.
            dc.DrawLine(x + indent, y, x + length, y);
        }
    };
    // Centres the text in the square, in a font of five eighths of the size: 10 points at 16, 15
    // at 24. The extent is returned so that the strikethrough picture can fit its line to the
    // letter.
    auto letters = [&](const wxString& text, wxFontWeight weight, wxFontStyle style, bool underline) {
        wxFont font(wxFontInfo(size * 5 / 8).Family(wxFONTFAMILY_SWISS).Style(style).Underlined(underline));
        font.SetWeight(weight);
        dc.SetFont(font);
        const wxSize extent = dc.GetTextExtent(text);
        dc.DrawText(text, (size - extent.x) / 2, (size - extent.y) / 2);
        return extent;
    };
    const wxFontWeight normal = wxFONTWEIGHT_NORMAL;
    const wxFontStyle upright = wxFONTSTYLE_NORMAL;
    // 3 pixels at size 16 and 4 at size 24.
    const int gap = std::max(3, size / 5);
    switch (id) {
    case Container::ID_BOLD:
        letters(wxT("B"), wxFONTWEIGHT_BOLD, upright, false);
        break;
    case Container::ID_ITALIC:
        letters(wxT("I"), normal, wxFONTSTYLE_ITALIC, false);
        break;
    case Container::ID_UNDERLINE:
        letters(wxT("U"), normal, upright, true);
        break;
    case Container::ID_FORMAT_CHARACTER:
        letters(wxT("A"), wxFONTWEIGHT_BOLD, wxFONTSTYLE_ITALIC, false);
        break;
    case Container::ID_SUPERSCRIPT:
        letters(wxT("x\u00B2"), normal, upright, false);
        break;
    case Container::ID_SUBSCRIPT:
        letters(wxT("x\u2082"), normal, upright, false);
        break;
    case Container::ID_CAPITALS:
        letters(wxT("AB"), normal, upright, false);
        break;
    case Container::ID_SMALL_CAPITALS:
        letters(wxT("Ab"), normal, upright, false);
        break;
    case Container::ID_STRIKETHROUGH: {
        const wxSize extent = letters(wxT("S"), normal, upright, false);
        dc.DrawLine((size - extent.x) / 2 - 1, size / 2, (size + extent.x) / 2 + 1, size / 2);
        break;
    }
    case Container::ID_ALIGN_LEFT:
    case Container::ID_ALIGN_CENTRE:
    case Container::ID_ALIGN_RIGHT:
    case Container::ID_ALIGN_JUSTIFY:
        // Relies on the four alignment ids being consecutive, in the order left, centre, right,
        // justify.
        lines(id - Container::ID_ALIGN_LEFT, gap, 0);
        break;
    case Container::ID_LINE_SPACING_SINGLE:
    case Container::ID_LINE_SPACING_HALF:
    case Container::ID_LINE_SPACING_DOUBLE:
        // The ids have to be consecutive here too: they give 2, 3 or 4 halves of the gap. A gap of
        // 4 becomes 4, 6 or 8, and a gap of 3 becomes 3, 4 or 6 with the fraction dropped.
        lines(3, gap * (2 + id - Container::ID_LINE_SPACING_SINGLE) / 2, 0);
        break;
    case Container::ID_INDENT_MORE:
    case Container::ID_INDENT_LESS: {
        // The text rows begin at the middle, which leaves the left half for the arrow.
        lines(3, gap, size / 2);
        const int mid = size / 2;
        // The same arrow is drawn both ways by swapping its ends: at size 16 it runs from 2 to 6
        // for more indent and from 6 to 2 for less.
        const int tip = id == Container::ID_INDENT_MORE ? size / 2 - 2 : 2;
        const int tail = id == Container::ID_INDENT_MORE ? 2 : size / 2 - 2;
        dc.DrawLine(tail, mid, tip, mid);
        dc.DrawLine(tip, mid, (tip + tail) / 2, mid - 3);
        dc.DrawLine(tip, mid, (tip + tail) / 2, mid + 3);
        break;
    }
    case Container::ID_BULLETED_LIST:
    case Container::ID_NUMBERED_LIST: {
        lines(0, gap, size / 3);
        dc.SetBrush(wxBrush(ink));
        // At least 6 points, because a third of 16 would be only 5.
        wxFont font(wxFontInfo(std::max(6, size / 3)).Family(wxFONTFAMILY_SWISS));
        dc.SetFont(font);
        int number = 1;
        // Marks every other row. At size 16 the marks are at y = 3 and 9, at size 24 at 3, 11 and
        // 19.
        for (int y = 3; y < size - 2; y += gap * 2, ++number) {
            if (id == Container::ID_BULLETED_LIST)
                dc.DrawCircle(3, y, 1);
            else
                dc.DrawText(wxString::Format(wxT("%d"), number), 0, y - dc.GetCharHeight() / 2);
        }
        break;
    }
    default:
        // Ids without a picture of their own get a question mark, so that the tool is still there
        // to be clicked. That includes the clipboard and undo tools when the theme has nothing for
        // them.
        letters(wxT("?"), normal, upright, false);
        break;
    }
    // The bitmap has to be released from the drawing context before others can use it.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The clipboard and undo tools take the theme's pictures when it has them.
ArtBitmapSet ToolPictures(int id)
{
    // The ids must match those that AddDefaultFormatBarTools gives the same commands.
    static const struct
    {
        int id;
        const char* art;
    } themed[] = {{5031, "wxART_CUT"},
                  {5032, "wxART_COPY"},
                  {5033, "wxART_PASTE"},
                  {5007, "wxART_UNDO"},
                  {5008, "wxART_REDO"}};
    ArtBitmapSet set;
    for (const auto& entry : themed) {
        if (entry.id != id)
            continue;
        for (int size : {16, 24}) {
            const wxBitmap bitmap = wxArtProvider::GetBitmap(entry.art, wxART_TOOLBAR, wxSize(size, size));
            if (bitmap.IsOk())
                set.AddBitmap(bitmap);
        }
        // One size from the theme is enough; drawn pictures are used only when it has neither.
        if (!set.IsEmpty())
            return set;
    }
    for (int size : {16, 24})
        set.AddBitmap(DrawToolPicture(id, size));
    return set;
}

// What typing at the caret would give; the style common to the selection when there is one.
bool StyleAtCaretOrSelection(wxRichTextCtrl* ctrl, wxRichTextAttr& attr)
{
    // Attributes that differ within the selection are missing from the result, so the boxes test
    // for the size or face before they use it.
    if (ctrl->HasSelection())
        return ctrl->GetStyleForRange(ctrl->GetSelectionRange(), attr);
    // Without a focus object there is no caret to take a style from.
    if (!ctrl->GetFocusObject())
        return false;
    attr = TypingAttributesAtCaret(ctrl);
    return true;
}

void SetControlHelp(wxWindow* control, wxToolBarCustomisationInfoItem* item)
{
    control->SetToolTip(item->GetShortHelp());
    control->SetHelpText(item->GetShortHelp());
}

} // namespace

bool wxRichTextEditorContainerWindow::CreateFormatBarFromInfo(wxToolBarCustomisationInfo* info, long style)
{
    // The null tool bar means that the present bar is filled anew, or one is made if there is
    // none.
    const bool created = CreateFormatBar(info, nullptr, style);
    Refresh();
    Update();
    return created;
}

bool wxRichTextEditorContainerWindow::UpdateFormatBarVisibility()
{
    wxToolBarCustomisationManager* manager = GetCustomisationManager();
    // The bar's settings are looked up by name, so m_formatBarName has to match the registered
    // one. The visibility comes from there, not from the bar.
    wxToolBarCustomisationInfo* info = manager ? manager->FindInfo(m_formatBarName) : nullptr;
    if (!info || !m_formatBar)
        return false;
    m_formatBar->Show(info->GetEnabled());
    Refresh();
    Update();
    return true;
}

// Narrows the font name box when the bar is wider than the window and widens it again when there
// is room, up to its regular width.
void wxRichTextEditorContainerWindow::FitFormatBarBoxes()
{
    if (!m_formatBar || !m_fontNameCombo || !m_formatBar->IsShown())
        return;
    const int wanted = GetFormatBarControlSize(ID_FONT_NAME).x;
    const int present = m_fontNameCombo->GetSize().x;
    if (wanted <= 0 || present <= 0)
        return;
    // The cached best size may date from an earlier width of the box, and the sum below would then
    // be wrong.
    m_formatBar->InvalidateBestSize();
    // The width the bar would need with the box at its full size. If the bar now measures 1100
    // with the box at 200 and the window has 1000, the box shrinks to 100. The next pass measures
    // 1000 - 100 + 200, again 1100, so the result is stable.
    const int needed = m_formatBar->GetBestSize().x - present + wanted;
    const int room = GetClientSize().x;
    // The box gives up just the missing pixels but keeps at least 80 device-independent ones, even
    // if the bar then still runs past the window.
    const int width = needed <= room ? wanted : std::max(FromDIP(80), wanted - (needed - room));
    if (width != present)
        m_fontNameCombo->SetSize(wxSize(width, m_fontNameCombo->GetSize().y));
}

void wxRichTextEditorContainerWindow::LayoutWindows()
{
    // Done before the base class places the bars, so that they are laid out with the box at its
    // final width.
    FitFormatBarBoxes();
    wxEditorContainerWindow::LayoutWindows();
}

bool wxRichTextEditorContainerWindow::ShowFormatBar(wxToolBarCustomisationInfo* info)
{
    if (!m_formatBar || !info)
        return false;
    m_formatBar->Show(info->GetEnabled());
    Refresh();
    Update();
    return true;
}

bool wxRichTextEditorContainerWindow::RecreateFormatBar(long style)
{
    wxToolBarCustomisationManager* manager = GetCustomisationManager();
    wxToolBarCustomisationInfo* info = manager ? manager->FindInfo(m_formatBarName) : nullptr;
    // A bar that exists is kept and only its tools are rebuilt; the style matters only when a bar
    // has to be made.
    return info && CreateFormatBarFromInfo(info, style);
}

// Fills the format bar from the info. A different bar passed in replaces the present one, the same
// bar or null keeps it, and with no bar at all a new one is created. The boxes are made again in
// each case, so pointers to the old ones must not be kept.
bool wxRichTextEditorContainerWindow::CreateFormatBar(wxToolBarCustomisationInfo* info,
                                                      wxCustomisableToolBar* toolBar, long style)
{
    if (!info)
        return false;
    if (m_formatBar && toolBar && toolBar != m_formatBar) {
        RemoveBar(m_formatBar, true);
        m_formatBar = nullptr;
    }
    if (toolBar)
        m_formatBar = toolBar;
    if (m_formatBar) {
        // The boxes are destroyed with the tools.
        m_styleCombo = nullptr;
        m_fontSizeCombo = nullptr;
        m_fontNameCombo = nullptr;
        m_formatBar->ClearTools();
    } else {
        // Turns off the native Mac tool bar just for this constructor; setting it back to 0 keeps
        // other tool bars from being affected.
        wxSystemOptions::SetOption(wxT("mac.toolbar.no-native"), 1);
        m_formatBar = new wxCustomisableToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
        wxSystemOptions::SetOption(wxT("mac.toolbar.no-native"), 0);
        m_formatBar->SetCustomisationName(info->GetName());
        // The boxes at the bar's end stay inside a window on a 1280-pixel screen.
        UseCompactToolButtons(m_formatBar);
    }
    m_formatBar->SetToolBitmapSize(info->GetBestBitmapSize(wxSize(16, 16), m_formatBar));
    AddFormatBarTools(m_formatBar, info);
    // Needed once the last tool is in, and before the best height is read below.
    m_formatBar->Realize();
    // The container lays bars out at their present height: a new bar has none of its own yet.
    m_formatBar->SetSize(wxSize(std::max(GetClientSize().x, 1), m_formatBar->GetBestSize().y));
    // A bar that is being refilled is already in the container and must not be added twice.
    if (!HasBar(m_formatBar))
        AddBar(m_formatBar, false);
    if (!info->GetEnabled())
        m_formatBar->Hide();
    Refresh();
    Update();
    return true;
}

bool wxRichTextEditorContainerWindow::AddFormatBarTools(wxCustomisableToolBar* toolBar,
                                                        wxToolBarCustomisationInfo* info)
{
    info->SetToolBar(toolBar);
    // Next moves a position kept inside the info, and the calls in the loop refer to the item
    // there.
    while (info->Next()) {
        if (info->IsCurrentTool())
            info->AddCurrentToolToToolBar();
        else if (info->IsCurrentControl())
            CreateFormatBarControl(toolBar, info, info->GetCurrentItem());
    }
    return true;
}

namespace {

// The toolkit opens the list with the current style at its top, which hides the headings above it:
// the list is scrolled to its first heading, or its start, as far as the current style stays in view.
void ShowCurrentStyleWithHeadings(wxRichTextStyleComboCtrl& combo)
{
    wxComboPopup* popup = combo.GetPopupControl();
    auto* list = popup ? wxDynamicCast(popup->GetControl(), wxRichTextStyleListBox) : nullptr;
    // The call arrives later than the event that asked for it, so the list may have been closed
    // again.
    if (!list || !combo.IsPopupShown() || list->GetItemCount() == 0)
        return;
    const int selected = list->GetSelection();
    if (selected == wxNOT_FOUND)
        return;
    // Stays at the first row when no style name begins with "Heading".
    int top = 0;
    for (size_t i = 0; i < list->GetItemCount(); ++i) {
        const wxRichTextStyleDefinition* definition = list->GetStyle(i);
        if (definition && definition->GetName().StartsWith(wxT("Heading"))) {
            top = static_cast<int>(i);
            break;
        }
    }
    // A current style above the first heading must not be scrolled out: with the heading at row 4
    // and the style at row 2 the list starts at 2.
    top = std::min(top, selected);
    // Rows wholly in view.
    const int shown =
        std::max<int>(1, static_cast<int>(list->GetVisibleRowsEnd() - list->GetVisibleRowsBegin()) - 1);
    // One row is taken off the visible count because the last may be cut off. With 20 whole rows,
    // a heading at 4 and the style at 30, the top becomes 11 and the style is the last row in
    // view.
    if (selected >= top + shown)
        top = selected - shown + 1;
    list->ScrollToRow(static_cast<size_t>(top));
}

} // namespace

// Makes one of the three boxes and keeps a pointer to it for the update and apply handlers. The
// pointers hold until CreateFormatBar next clears the tools.
bool wxRichTextEditorContainerWindow::CreateFormatBarControl(wxCustomisableToolBar* toolBar,
                                                             wxToolBarCustomisationInfo* info,
                                                             wxToolBarCustomisationInfoItem* item)
{
    const int id = item->GetId();
    const wxSize size = GetFormatBarControlSize(id);
    switch (id) {
    case ID_STYLE: {
        auto* combo = new wxRichTextStyleComboCtrl(toolBar, ID_STYLE, wxDefaultPosition, size, wxCB_READONLY);
        m_styleCombo = combo;
        // Room for the headings and the body styles together.
        combo->SetPopupMaxHeight(FromDIP(560));
        combo->Bind(wxEVT_COMBOBOX_DROPDOWN, [combo](wxCommandEvent& event) {
            // Lets the combo go on with its own handling of the event.
            event.Skip();
            // Once the list is shown at its size.
            combo->CallAfter([combo] { ShowCurrentStyleWithHeadings(*combo); });
        });
        info->AddControlToToolBar(combo);
        if (wxRichTextCtrlEx* ctrl = GetRichTextCtrl()) {
            wxRichTextStyleSheet* sheet = ctrl->GetBuffer().GetStyleSheet();
            ctrl->SetStyleSheet(sheet);
            // The sheet goes in before UpdateStyles, which fills the list from it.
            combo->SetStyleSheet(sheet);
            combo->SetRichTextCtrl(ctrl);
            combo->UpdateStyles();
            SetControlHelp(combo, item);
        }
        return true;
    }
    case ID_FONT_SIZE: {
        // Enter is reported by the box only with wxTE_PROCESS_ENTER.
        auto* combo =
            new wxRichTextFontSizeComboBox(toolBar, ID_FONT_SIZE, wxPoint(-1, 1), size, wxTE_PROCESS_ENTER);
        // This toolkit's drop-down button alone is about as wide as the asked width: the box is
        // widened so that "200px" can still be read.
        const int readable = combo->GetTextExtent(wxT("200px")).x + 48;
        // If the text measures 36 pixels the limit is 84: a requested width of 60 grows to 84,
        // while 100 stays.
        if (size.x < readable)
            combo->SetSize(wxSize(readable, combo->GetSize().y));
        m_fontSizeCombo = combo;
        info->AddControlToToolBar(combo);
        SetControlHelp(combo, item);
        return true;
    }
    case ID_FONT_NAME: {
        // Asks the system for its fonts only if the shared list is still empty.
        RefreshFontFaceList(false);
        auto* combo = new wxRichTextFontNameComboBox(toolBar, ID_FONT_NAME, wxString(), wxPoint(-1, 1), size,
                                                     wxArrayString(), wxCB_READONLY);
        m_fontNameCombo = combo;
        info->AddControlToToolBar(combo);
        // Holds back repainting while what may be hundreds of names go in.
        combo->Freeze();
        combo->Append(GetFontFaceList());
        combo->Thaw();
        // Only a first value: UpdateFontNameCombo replaces it with the face at the caret.
        if (combo->GetCount() > 0)
            combo->SetSelection(0);
        SetControlHelp(combo, item);
        return true;
    }
    default:
        return false;
    }
}

void wxRichTextEditorContainerWindow::AddDefaultFormatBarTools(wxToolBarCustomisationInfo* info)
{
    // Tools with shown set to false are registered as well, but disabled. Check tools can show a
    // pressed state for formatting that is on.
    const struct
    {
        int id; // 0 for a separator
        const char* label;
        int kind;
        bool shown;
    } tools[] = {
        {5031, wxTRANSLATE("Cut"), wxITEM_NORMAL, true},
        {5032, wxTRANSLATE("Copy"), wxITEM_NORMAL, true},
        {5033, wxTRANSLATE("Paste"), wxITEM_NORMAL, true},
        {0, nullptr, 0, true},
        {5007, wxTRANSLATE("Undo"), wxITEM_NORMAL, true},
        {5008, wxTRANSLATE("Redo"), wxITEM_NORMAL, true},
        {0, nullptr, 0, true},
        {ID_BOLD, wxTRANSLATE("Bold"), wxITEM_CHECK, true},
        {ID_ITALIC, wxTRANSLATE("Italic"), wxITEM_CHECK, true},
        {ID_UNDERLINE, wxTRANSLATE("Underline"), wxITEM_CHECK, true},
        {ID_FORMAT_CHARACTER, wxTRANSLATE("Font"), wxITEM_NORMAL, true},
        {0, nullptr, 0, true},
        {ID_SUPERSCRIPT, wxTRANSLATE("Superscript"), wxITEM_CHECK, false},
        {ID_SUBSCRIPT, wxTRANSLATE("Subscript"), wxITEM_CHECK, false},
        {ID_CAPITALS, wxTRANSLATE("Capitals"), wxITEM_CHECK, false},
        {ID_SMALL_CAPITALS, wxTRANSLATE("Small Capitals"), wxITEM_CHECK, false},
        {ID_STRIKETHROUGH, wxTRANSLATE("Strikethrough"), wxITEM_CHECK, false},
        {ID_ALIGN_LEFT, wxTRANSLATE("Left justify text"), wxITEM_CHECK, true},
        {ID_ALIGN_CENTRE, wxTRANSLATE("Centre"), wxITEM_CHECK, true},
        {ID_ALIGN_RIGHT, wxTRANSLATE("Right justify text"), wxITEM_CHECK, true},
        {ID_ALIGN_JUSTIFY, wxTRANSLATE("Justify text"), wxITEM_CHECK, true},
        {0, nullptr, 0, true},
        {ID_LINE_SPACING_SINGLE, wxTRANSLATE("Single line spacing"), wxITEM_CHECK, false},
        {ID_LINE_SPACING_HALF, wxTRANSLATE("One and a half line spacing"), wxITEM_CHECK, false},
        {ID_LINE_SPACING_DOUBLE, wxTRANSLATE("Double line spacing"), wxITEM_CHECK, false},
        {0, nullptr, 0, true},
        {ID_INDENT_LESS, wxTRANSLATE("Indent less"), wxITEM_NORMAL, true},
        {ID_INDENT_MORE, wxTRANSLATE("Indent more"), wxITEM_NORMAL, true},
        {0, nullptr, 0, true},
        {ID_BULLETED_LIST, wxTRANSLATE("Bulleted list"), wxITEM_CHECK, true},
        {ID_NUMBERED_LIST, wxTRANSLATE("Numbered list"), wxITEM_CHECK, true},
        {0, nullptr, 0, true},
    };
    for (const auto& tool : tools) {
        if (!tool.id) {
            info->AddSeparator();
            continue;
        }
        // wxTRANSLATE only marks the label for the catalogue. The name stays untranslated, and the
        // text in the user's language is looked up here at run time.
        const wxString name = wxString::FromUTF8(tool.label);
        wxToolBarCustomisationInfoItem* item =
            tool.kind == wxITEM_CHECK
                ? info->AddCheckTool(tool.id, name, wxGetTranslation(name), ToolPictures(tool.id))
                : info->AddTool(tool.id, name, wxGetTranslation(name), ToolPictures(tool.id));
        item->SetEnabled(tool.shown);
    }
    // The boxes come after the tools, at the end of the bar, where FitFormatBarBoxes can shorten
    // the font name box.
    info->AddControl(ID_STYLE, wxTRANSLATE("Style"));
    info->AddControl(ID_FONT_SIZE, wxTRANSLATE("Text size"));
    info->AddControl(ID_FONT_NAME, wxTRANSLATE("Font"));
}

// ---- The font boxes.

void RefreshFontFaceList(bool force)
{
    // One list serves all containers. A forced refresh changes this list only; boxes filled
    // earlier keep the names they were given.
    wxArrayString& faces = wxRichTextEditorContainerWindow::GetFontFaceList();
    if (!force && !faces.empty())
        return;
    faces.clear();
    // On Windows a leading @ marks the variant of a font for vertical writing, which would list
    // the same face twice.
    for (const wxString& face : wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, false))
        if (!face.StartsWith(wxT("@")))
            faces.Add(face);
    faces.Sort();
}

void NoteFontSizeEdited(wxRichTextFontSizeComboBox* combo)
{
    // Starts the pause in which UpdateFromEditor leaves the box alone, so that half-typed text is
    // not overwritten.
    if (combo)
        combo->TouchUpdateTime();
}

void UpdateFontSizeCombo(wxRichTextEditorContainerWindow* container, wxUpdateUIEvent& event,
                         wxRichTextFontSizeComboBox* combo)
{
    if (combo)
        combo->UpdateFromEditor(container, event);
}

bool ApplyFontName(wxRichTextEditorContainerWindow* container, wxRichTextFontNameComboBox* combo)
{
    wxRichTextCtrlEx* ctrl = container->GetRichTextCtrl();
    if (!ctrl || !combo || !container->IsEditingEnabled())
        return false;
    const int selection = combo->GetSelection();
    if (selection == wxNOT_FOUND)
        return false;
    const wxString face = combo->GetString(static_cast<unsigned>(selection));
    bool applied = false;
    if (!face.empty()) {
        // Only the face is set, so size, weight and the other attributes of the text stay as they
        // are.
        wxRichTextAttr attr;
        attr.SetFontFaceName(face);
        // With a selection the face is applied to that text; without one it becomes the style for
        // what is typed next at the caret.
        applied = ctrl->HasSelection() ? container->ApplyStyleToSelection(attr, false, false)
                                       : container->SetCaretDefaultStyle(attr);
    }
    // Typing goes on in the text after a pick, whether or not the face could be applied.
    ctrl->SetFocus();
    return applied;
}

void wxRichTextFontSizeComboBox::UpdateFromEditor(wxRichTextEditorContainerWindow* container,
                                                  wxUpdateUIEvent& event)
{
    // The times are in whole seconds and 0 means no recent edit. After an edit at 100 the updates
    // at 101 and 102 are skipped and the one at 103 goes through.
    if (m_lastEditTime != 0 && wxGetLocalTime() - m_lastEditTime < 3)
        return;
    wxRichTextCtrlEx* ctrl = container->GetRichTextCtrl();
    event.Enable(container->IsEditingEnabled() && ctrl);
    if (!ctrl)
        return;
    wxRichTextAttr attr;
    if (StyleAtCaretOrSelection(ctrl, attr) && attr.HasFontSize()) {
        // The size is a bare number, so its unit has to be asked for separately: 12 is shown as
        // "12px" or "12pt".
        const bool pixels = attr.HasFontPixelSize();
        const int units = pixels ? UnitsPixels : UnitsPoints;
        const wxString text = wxString::Format(pixels ? wxT("%dpx") : wxT("%dpt"), attr.GetFontSize());
        if (m_units != units) {
            // ApplySize reads this member, so the units follow the text at the caret, and the list
            // is rebuilt to match.
            m_units = units;
            UpdateItems();
        }
        // Text that is already right is not set again, since this runs on each update event.
        if (GetValue() != text)
            SetValueQuietly(text);
        return;
    }
    // No single size applies, as in a selection with mixed sizes. The box is emptied unless the
    // user is in it, who may be typing.
    if (wxWindow::FindFocus() != this)
        SetValueQuietly(wxString());
}

bool wxRichTextFontSizeComboBox::ApplySize(wxRichTextEditorContainerWindow* container, int size)
{
    wxRichTextCtrlEx* ctrl = container->GetRichTextCtrl();
    // Without known units the number could not be told to be points or pixels, so nothing is
    // applied.
    if (!ctrl || !container->IsEditingEnabled() || m_units == UnitsNone || size == -1)
        return false;
    wxRichTextAttr attr;
    if (m_units == UnitsPixels)
        attr.SetFontPixelSize(size);
    else
        attr.SetFontPointSize(size);
    // Follows ApplyFontName: the selection if there is one, else the style for the next typing.
    if (ctrl->HasSelection())
        return container->ApplyStyleToSelection(attr, false, false);
    return container->SetCaretDefaultStyle(attr);
}

bool wxRichTextFontSizeComboBox::ApplyText(wxRichTextEditorContainerWindow* container)
{
    int size = 0;
    int units = UnitsNone;
    if (!ParseSize(GetValue(), size, units))
        return false;
    // A unit in the text switches the box to it. When parsing finds none, the present one stays:
    // with pixels set, a size of 14 means 14 pixels.
    if (units != UnitsNone && units != m_units) {
        m_units = units;
        UpdateItems();
    }
    // A size past any sensible font is refused rather than laid out.
    return size > 0 && size <= kLargestFontSize && ApplySize(container, size);
}

bool wxRichTextEditorContainerWindow::ApplyFontSizeText(wxRichTextFontSizeComboBox* combo)
{
    if (!combo)
        return false;
    // Ends the pause after typing, so that the box follows the caret again at once.
    combo->SetLastEditTime(0);
    const bool applied = combo->ApplyText(this);
    // After applying, since moving the focus first could let an update replace the typed text.
    if (wxRichTextCtrlEx* ctrl = GetRichTextCtrl())
        ctrl->SetFocus();
    return applied;
}

void wxRichTextEditorContainerWindow::UpdateFontNameCombo(wxUpdateUIEvent& event,
                                                          wxRichTextFontNameComboBox* combo)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    event.Enable(IsEditingEnabled() && ctrl && combo);
    // A box with the focus is left alone, so that a choice being made is not changed under the
    // user. Nothing is looked up while the window is not on screen.
    if (!ctrl || !combo || !IsShownOnScreen() || wxWindow::FindFocus() == combo)
        return;
    wxRichTextAttr attr;
    wxString face;
    if (StyleAtCaretOrSelection(ctrl, attr) && attr.HasFontFaceName())
        face = attr.GetFontFaceName();
    // No face is common to the selection, or there is no caret: an empty box says so, where the
    // last name would mislead.
    if (face.empty()) {
        combo->SetSelection(wxNOT_FOUND);
        return;
    }
    if (combo->GetValue() == face)
        return;
    // Looks for the exact name, case included. A face used in the text but missing from the system
    // is added at the end of this box, not to the shared list.
    int index = combo->FindString(face, true);
    if (index == wxNOT_FOUND)
        index = combo->Append(face);
    combo->SetSelection(index);
}

void wxRichTextEditorContainerWindow::OnFontNameChosen(wxCommandEvent& WXUNUSED(event))
{
    ApplyFontName(this, m_fontNameCombo);
}

void wxRichTextEditorContainerWindow::OnFontSizeChosen(wxCommandEvent& WXUNUSED(event))
{
    // The IsUpdating test keeps a value that the box sets itself from being applied to the text as
    // if the user had chosen it.
    if (GetRichTextCtrl() && IsEditingEnabled() && m_fontSizeCombo && !m_fontSizeCombo->IsUpdating())
        m_fontSizeCombo->ApplyText(this);
}

void wxRichTextEditorContainerWindow::OnFontSizeEntered(wxCommandEvent& WXUNUSED(event))
{
    // Unlike a choice from the list, Enter also ends the typing pause and returns the focus to the
    // text.
    ApplyFontSizeText(m_fontSizeCombo);
}

void wxRichTextEditorContainerWindow::OnUpdateFontName(wxUpdateUIEvent& event)
{
    UpdateFontNameCombo(event, m_fontNameCombo);
}

void wxRichTextEditorContainerWindow::OnUpdateFontSize(wxUpdateUIEvent& event)
{
    UpdateFontSizeCombo(this, event, m_fontSizeCombo);
}

void wxRichTextEditorContainerWindow::OnUpdateStyleBox(wxUpdateUIEvent& event)
{
    // Only the enabling is handled here: the style box was given the text control when it was made
    // and follows the caret by itself.
    event.Enable(IsEditingEnabled() && GetRichTextCtrl());
}
