#include "documents/qbRichTextEditorCtrl.h"

#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "project/ebNavMap.h"
#include "project/qbNavigationHistory.h"
#include "richtextutils/tsRichTextDocument.h"
#include "richtextutils/wxRichTextEnhancedDrawingHandler.h"
#include "richtextutils/wxRichTextLinkSpec.h"

wxIMPLEMENT_DYNAMIC_CLASS(qbRichTextEditorCtrl, tsRichTextEditorCtrl);

qbRichTextEditorCtrl::qbRichTextEditorCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                           const wxSize& size, long style)
    : tsRichTextEditorCtrl(parent, id, pos, size, style)
{
    Bind(wxEVT_LEFT_UP, &qbRichTextEditorCtrl::OnLeftUpForNavigation, this);
    // The writer's text is checked as they type; small editors of dialogs are not.
    SetSpellingActive(true);
}

void qbRichTextEditorCtrl::DoLayoutBuffer(wxRichTextBuffer& buffer, wxDC& dc,
                                          wxRichTextDrawingContext& context, const wxRect& rect,
                                          const wxRect& parentRect, int flags)
{
    UpdateTagHighlightingForLayout(this);
    tsRichTextEditorCtrl::DoLayoutBuffer(buffer, dc, context, rect, parentRect, flags);
}

namespace {

struct TextItem
{
    int id;
    const char* label;
    const char* help;
    bool check;
};

// A zero id is a separator.
const TextItem kTextItems[] = {
    {7049, wxTRANSLATE("&Default Style"), wxTRANSLATE("Resets text formatting"), false},
    {0, nullptr, nullptr, false},
    {7012, wxTRANSLATE("&Bold"), wxTRANSLATE("Applies bold"), true},
    {7013, wxTRANSLATE("&Italic"), wxTRANSLATE("Applies italic"), true},
    {7014, wxTRANSLATE("&Underline"), wxTRANSLATE("Applies underlining"), true},
    {0, nullptr, nullptr, false},
    {7046, wxTRANSLATE("&Superscript"), wxTRANSLATE("Applies superscript"), true},
    {7047, wxTRANSLATE("S&ubscript"), wxTRANSLATE("Applies subscript"), true},
    {0, nullptr, nullptr, false},
    {7063, wxTRANSLATE("C&apitals"), wxTRANSLATE("Applies capitals"), true},
    {7064, wxTRANSLATE("S&mall Capitals"), wxTRANSLATE("Applies small capitals"), true},
    {7048, wxTRANSLATE("Strike&through"), wxTRANSLATE("Applies strikethrough"), true},
    {0, nullptr, nullptr, false},
    {15615, wxTRANSLATE("&Drop Caps..."), wxTRANSLATE("Applies drop caps"), true},
    {0, nullptr, nullptr, false},
    {7007, wxTRANSLATE("&Colour"), wxTRANSLATE("Applies text colour"), false},
    {0, nullptr, nullptr, false},
    {14050, wxTRANSLATE("&Lower Case"), wxTRANSLATE("Applies lower case"), false},
    {14051, wxTRANSLATE("&Upper Case"), wxTRANSLATE("Applies upper case"), false},
    {14052, wxTRANSLATE("&Title Case"), wxTRANSLATE("Applies title case"), false},
    {14053, wxTRANSLATE("&Sentence Case"), wxTRANSLATE("Applies sentence case"), false},
};

const int kSubmenuId = 5105;

// The Insert submenu: submenus by title (a null label ends one), then plain rows; zero ids separate.
struct InsertItem
{
    int id;
    const char* label;
    const char* help;
};

const InsertItem kLinkItems[] = {
    {7021, wxTRANSLATE("&URL...\tCtrl+K"), wxTRANSLATE("Inserts a web location")},
    {7022, wxTRANSLATE("Link to Pa&ge...\tShift+Ctrl+G"), wxTRANSLATE("Inserts a link to a book page")},
    {15610, wxTRANSLATE("&Cross-Reference...\tShift+Alt+X"), wxTRANSLATE("Inserts a cross-reference field")},
    {7023, wxTRANSLATE("Bookmar&k...\tShift+Ctrl+K"), wxTRANSLATE("Inserts a named bookmark")},
    {15608, wxTRANSLATE("Reference &Mark...\tShift+Alt+R"),
     wxTRANSLATE("Inserts reference mark start/end objects")},
    {7034, wxTRANSLATE("&Citation...\tShift+Alt+C"), wxTRANSLATE("Inserts a citation")},
    {7025, wxTRANSLATE("&Index Entry...\tShift+Ctrl+I"), wxTRANSLATE("Inserts an index entry")},
    {7026, wxTRANSLATE("&Footnote...\tShift+Ctrl+N"), wxTRANSLATE("Inserts a footnote")},
};
const InsertItem kSymbolItems[] = {
    {7018, wxTRANSLATE("Symb&ol...\tShift+Ctrl+T"), wxTRANSLATE("Inserts a symbol")},
    {7029, wxTRANSLATE("Non-Breaking Sp&ace\tShift+Ctrl+Space"), wxTRANSLATE("Inserts a non-breaking space")},
    {7030, wxTRANSLATE("No&n-Breaking Hyphen\tShift+Ctrl+-"), wxTRANSLATE("Inserts a non-breaking hyphen")},
    {7031, wxTRANSLATE("Sof&t Hyphen"), wxTRANSLATE("Inserts a soft hyphen")},
    {7033, wxTRANSLATE("&Word Break\tShift+Alt+W"), wxTRANSLATE("Inserts a word break")},
};
const InsertItem kFieldItems[] = {
    {4691, wxTRANSLATE("&Field...\tShift+Alt+F"), wxTRANSLATE("Inserts a field")},
    {0, nullptr, nullptr},
    {15609, wxTRANSLATE("&Date...\tShift+Alt+D"), wxTRANSLATE("Inserts a date")},
    {15613, wxTRANSLATE("&Sequence...\tShift+Alt+Q"), wxTRANSLATE("Inserts a sequence")},
    {15611, wxTRANSLATE("&Set Variable...\tShift+Alt+S"), wxTRANSLATE("Inserts a set variable field")},
    {15612, wxTRANSLATE("&Get Variable...\tShift+Alt+T"), wxTRANSLATE("Inserts a get variable field")},
    {15614, wxTRANSLATE("&Print Book Page Number...\tShift+Alt+U"),
     wxTRANSLATE("Inserts a print book number field")},
};
const InsertItem kSpeechItems[] = {
    {14100, wxTRANSLATE("&Speech Object...\tShift+Alt+A"), wxTRANSLATE("Inserts a speech object")},
    {14101, wxTRANSLATE("&Pause Object...\tShift+Alt+H"), wxTRANSLATE("Inserts a pause object")},
    {14102, wxTRANSLATE("Pr&onunciation...\tShift+Alt+I"),
     wxTRANSLATE("Inserts a pronunciation into a lexicon")},
};
const InsertItem kObjectItems[] = {
    {0, nullptr, nullptr},
    {7020, wxTRANSLATE("&Picture...\tShift+Ctrl+C"), wxTRANSLATE("Inserts a picture")},
    {4692, wxTRANSLATE("&Drawing...\tCtrl+Alt+D"), wxTRANSLATE("Inserts a multi-format drawing object")},
    {7028, wxTRANSLATE("&Media Object...\tShift+Ctrl+M"), wxTRANSLATE("Inserts an audio or video object")},
    {15607, wxTRANSLATE("C&aption...\tShift+Alt+N"), wxTRANSLATE("Inserts a caption")},
    {0, nullptr, nullptr},
    {7024, wxTRANSLATE("Page Br&eak\tShift+Ctrl+E"),
     wxTRANSLATE("Inserts or removes a page break at this paragraph")},
    {4689, wxTRANSLATE("&Comment...\tCtrl+;"), wxTRANSLATE("Inserts a comment")},
    {4695, wxTRANSLATE("C&ondition...\tShift+Ctrl+U"), wxTRANSLATE("Inserts a conditional content object")},
    {7027, wxTRANSLATE("&Horizontal Rule...\tShift+Ctrl+B"), wxTRANSLATE("Inserts a horizontal rule")},
    {7032, wxTRANSLATE("H&TML Object...\tShift+Ctrl+L"), wxTRANSLATE("Inserts an HTML object")},
    {4686, wxTRANSLATE("Text Fi&le...\tShift+Ctrl+D"), wxTRANSLATE("Inserts a text file")},
    {7059, wxTRANSLATE("Text B&ox...\tShift+Ctrl+J"), wxTRANSLATE("Inserts a text box")},
    {7060, wxTRANSLATE("&Table...\tShift+Ctrl+A"), wxTRANSLATE("Inserts a table")},
    {4706, wxTRANSLATE("&Embedded Fonts...\tShift+Alt+E"),
     wxTRANSLATE("Embeds a family of fonts into the project")},
    {4687, wxTRANSLATE("&Object...\tShift+Ctrl+P"), wxTRANSLATE("Inserts an object")},
    {4708, wxTRANSLATE("&Code...\tShift+Alt+J"), wxTRANSLATE("Formats new or selected source code")},
};

// The accelerator part is left out: the keys are the main menu's, and a second copy here would
// answer them twice.
template <size_t N> void AppendInsertItems(wxMenu* menu, const InsertItem (&items)[N])
{
    for (const InsertItem& item : items) {
        if (item.id == 0) {
            menu->AppendSeparator();
            continue;
        }
        const wxString label = wxGetTranslation(item.label).BeforeFirst(wxT('\t'));
        menu->Append(item.id, label, wxGetTranslation(item.help));
    }
}

template <size_t N> wxMenu* InsertSubmenu(const InsertItem (&items)[N])
{
    auto* menu = new wxMenu;
    AppendInsertItems(menu, items);
    return menu;
}

// The base menu's picture, symbol and URL items give way to the whole Insert submenu, where they stood.
void ReplaceInsertItems(wxMenu* menu)
{
    size_t position = 0;
    if (!menu->FindChildItem(7021, &position))
        return;
    for (int id : {7020, 7018, 7021}) {
        if (menu->FindChildItem(id))
            menu->Destroy(id);
    }
    auto* insert = new wxMenu;
    insert->Append(kSubmenuId, _("&Links"), InsertSubmenu(kLinkItems));
    insert->Append(kSubmenuId, _("&Symbols"), InsertSubmenu(kSymbolItems));
    insert->Append(kSubmenuId, _("&Fields"), InsertSubmenu(kFieldItems));
    insert->Append(kSubmenuId, _("&Speech"), InsertSubmenu(kSpeechItems));
    AppendInsertItems(insert, kObjectItems);
    menu->Insert(position >= 2 ? position - 2 : 0, kSubmenuId, _("&Insert"), insert);
}

} // namespace

namespace {

tsRichTextDocumentContainerWindow* DocumentWindowOf(wxWindow* ctrl)
{
    wxWindow* window = ctrl->GetParent();
    while (window && !wxDynamicCast(window, tsRichTextDocumentContainerWindow))
        window = window->GetParent();
    return static_cast<tsRichTextDocumentContainerWindow*>(window);
}

tsDocumentLocation LocationOf(tsDocument* document, wxRichTextCtrl* ctrl)
{
    tsDocumentLocation location;
    location.m_documentId = document->GetId();
    location.m_caretPosition = ctrl ? static_cast<int>(ctrl->GetCaretPosition()) : -1;
    location.m_documentTitle = document->GetTitle();
    return location;
}

} // namespace

// The control finishes the click (its mouse capture, the caret) before another document is shown.
void qbRichTextEditorCtrl::OnLeftUpForNavigation(wxMouseEvent& event)
{
    event.Skip();
    if (!event.ControlDown())
        return;
    const wxPoint point = event.GetPosition();
    CallAfter([this, point] { OnObjectClicked(GetObjectAtPoint(point)); });
}

bool qbRichTextEditorCtrl::OnObjectClicked(wxRichTextObject* object)
{
    tsRichTextDocumentContainerWindow* window = DocumentWindowOf(this);
    tsRichTextDocument* document = window ? window->GetDocument() : nullptr;
    if (!object || !document || !document->GetProject() || !wxGetMouseState().ControlDown())
        return false;
    const wxRichTextProperties& properties = object->GetProperties();
    if (!properties.HasProperty(wxS("object-name")) ||
        properties.GetPropertyString(wxS("object-name")) != wxS("cross-ref"))
        return false;
    long id = 0;
    wxString bookmark;
    if (!ParseDocumentLinkTarget(GetObjectURL(object).AfterFirst(wxT(':')), id, bookmark))
        return false;
    tsProject* project = document->GetProject();
    tsDocument* target = project->FindDocumentById(static_cast<int>(id));
    tsProjectManager* manager = tsProjectManager::Get();
    if (!target || !manager)
        return false;
    qbNavigationStep step;
    step.from = LocationOf(document, this);
    if (!manager->ShowDocumentInMainFrame(target, true))
        return false;
    wxRichTextCtrl* shown = nullptr;
    if (auto* view = wxDynamicCast(target->GetView(), tsRichTextDocumentView)) {
        shown = view->GetEditorCtrl();
        if (!bookmark.empty())
            if (tsRichTextDocumentContainerWindow* targetWindow = view->GetContainerWindow())
                targetWindow->GoToTarget(bookmark);
    }
    step.to = LocationOf(target, shown);
    if (qbNavigationHistory* history = qbNavigationHistory::Of(project))
        history->AddStep(step);
    return true;
}

void qbRichTextEditorCtrl::PaintBackground(wxDC& dc)
{
    tsRichTextEditorCtrl::PaintBackground(dc);
    PaintEditorBreakLines(this, dc);
}

// A text box the menu was opened in can be taken away, keeping its text: the item stands just before
// the property items. Table cells are boxes too, but not ones that can be taken away.
int qbRichTextEditorCtrl::PrepareContextMenu(wxMenu* menu, const wxPoint& pt, bool addPropertyCommands)
{
    const int properties = tsRichTextEditorCtrl::PrepareContextMenu(menu, pt, addPropertyCommands);
    if (!menu)
        return properties;
    for (wxRichTextObject* object : GetContextMenuPropertiesInfo().m_objects) {
        if (object && object->GetClassInfo() == wxCLASSINFO(wxRichTextBox) && !menu->FindChildItem(4635)) {
            const int count = static_cast<int>(menu->GetMenuItemCount());
            menu->Insert(static_cast<size_t>(wxMax(0, count - properties)), 4635, _("Remove Bo&x"));
        }
    }
    return properties;
}

void qbRichTextEditorCtrl::CustomizeContextMenu(wxMenu* menu)
{
    if (!menu)
        return;
    if (menu->GetMenuItemCount() >= 10) {
        menu->Insert(10, 7050, _("Clear &Direct Formatting"),
                     _("Clears paragraph and character direct formatting"));
        menu->InsertSeparator(11);
    }
    auto* font = new wxMenu;
    font->Append(7055, _("&Larger"));
    font->Append(7054, _("&Smaller"));
    font->Append(7057, _("&More..."));
    menu->AppendSeparator();
    menu->AppendSubMenu(font, _("O&verall Font"));
    menu->AppendSeparator();
    menu->Append(7058, _("Window &Appearance..."));

    size_t position = 0;
    if (menu->FindChildItem(ID_EDIT_STYLES, &position)) {
        auto* text = new wxMenu;
        for (const TextItem& item : kTextItems) {
            if (item.id == 0)
                text->AppendSeparator();
            else
                text->Append(item.id, wxGetTranslation(item.label), wxGetTranslation(item.help),
                             item.check ? wxITEM_CHECK : wxITEM_NORMAL);
        }
        menu->Insert(position + 1, kSubmenuId, _("&Text"), text);
    }
    ReplaceInsertItems(menu);
}
