/*
 * Runs a dialog in which the user picks a table template from a gallery, switches parts of it on
 * or off, previews it, or customises a copy. A template manager holds the gallery; the list shows
 * its templates in order, followed by one custom entry kept in m_custom. Selection, filter changes
 * and custom edits go through SelectTemplate, which draws the preview and shows or hides the
 * region controls. Commands that add, remove or rename templates also rebuild the list, because a
 * list position doubles as a collection position. The manager, initial name and custom template
 * are read while the controls are built, so set them before Create.
 */
#include "richtextutils/tables/wxRichTextTableGalleryDialog.h"

#include "richtextutils/tables/wxRichTextTableTemplateEditor.h"
#include "ui/wxMessageDialogEx.h"

#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/wfstream.h>
#include <wx/listbox.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextsizepage.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>
#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextTableGalleryDialog, wxDialog);

namespace {

const int kBorder = 5;

// The menu commands are bound as one range, from ID_ADD_TEMPLATE to ID_CLONE_TEMPLATE. A new
// command needs an id inside that range, or the range in CreateControls has to grow with it.
enum
{
    ID_COMMANDS = 11501,
    ID_TEMPLATES = 11502,
    ID_CUSTOMISE = 11503,
    ID_FILTER = 11504,
    ID_PREVIEW = 11505,
    ID_REGIONS = 11507,
    ID_REGION_BOX = 11508,
    ID_REGION_PARAGRAPH = 11509,
    ID_TABLE_BOX = 11510,
    ID_ADD_TEMPLATE = 1500,
    ID_DELETE_TEMPLATE = 1501,
    ID_EDIT_TEMPLATE = 1502,
    ID_RESTORE_DEFAULTS = 1503,
    ID_CLEAR_TEMPLATES = 1504,
    ID_OPEN_GALLERY = 1505,
    ID_SAVE_GALLERY = 1506,
    ID_SAVE_GALLERY_AS = 1507,
    ID_MERGE_GALLERY = 1508,
    ID_CLONE_TEMPLATE = 1509
};

// Only marked for translation here, since a static is initialised before a locale is set up; the
// file dialogs pass it through wxGetTranslation when they open.
const char* const kGalleryWildcard = wxTRANSLATE("Gallery files (*.tablegallery)|*.tablegallery|All files (*.*)|*.*");

// Read into a collection of the caller's, through the manager's reader.
bool ReadGallery(wxRichTextTableTemplateManager& manager, const wxString& path, wxRichTextTableTemplates& loaded)
{
    // Silences wxWidgets' own log messages until the function returns, because the callers report
    // a failed read with a message of their own.
    wxLogNull quiet;
    wxFileInputStream stream(path);
    return stream.IsOk() && manager.LoadTemplates(stream, loaded);
}

// Sets the text shown by the context help button that Create asks for with
// wxDIALOG_EX_CONTEXTHELP.
void Describe(wxWindow* window, const wxString& text)
{
    window->SetHelpText(text);
}

} // namespace

// Creates the native check list box first and sets the colours afterwards, since a window has to
// exist before it is dressed; a failed creation returns false with nothing set.
bool wxRichTextCheckListBox::Create(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                    const wxSize& size, const wxArrayString& choices, long style)
{
    if (!wxCheckListBox::Create(parent, id, position, size, choices, style, wxDefaultValidator,
                                wxS("listBox")))
        return false;
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    return true;
}

// Maps a filter row to the option it controls, as a pointer so that callers can both read and
// write it. The order here has to match the labels appended in CreateControls: row 2 is "Cell
// colour" and answers m_applyCellColour. Row 5 and above answer null, so callers that dereference
// the result keep the row below 5.
bool* wxRichTextTableGalleryDialog::FilterSwitch(wxRichTextTableTemplateOptions& options, unsigned int item)
{
    bool* switches[] = {&options.m_applyBorders, &options.m_applyMargins, &options.m_applyCellColour,
                        &options.m_applySize, &options.m_applyParagraphStyle};
    return item < 5 ? switches[item] : nullptr;
}

bool wxRichTextTableGalleryDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                          const wxPoint& position, const wxSize& size, long style)
{
    // Extra styles go in before the window is created, as the context help button is part of the
    // title bar made then. Blocking events keeps the dialog's command events from travelling on to
    // its parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, position, size, style, wxS("dialog")))
        return false;
    CreateControls();
    // Needs the finished sizer tree, and comes before centring so that the final size is the one
    // centred.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

// Keeps a copy of the template. CreateControls looks at m_hasCustom once, to open with the custom
// entry selected; a call after Create changes the copy but refreshes neither list nor preview.
void wxRichTextTableGalleryDialog::SetCustomTemplate(const wxRichTextTableTemplate& custom)
{
    m_custom = custom;
    m_hasCustom = true;
}

// Works in three stages: build the controls and sizers, fill them from the options and the
// manager, then bind the handlers. Filling before binding means that the initial selection is
// drawn by a direct call and not by events.
void wxRichTextTableGalleryDialog::CreateControls()
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(nameRow, 0, wxGROW | wxALL, kBorder);
    nameRow->Add(new wxStaticText(this, wxID_STATIC, _("Gallery:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                 kBorder);
    // The text is a placeholder until RefreshGalleryName runs below. Without auto-resizing, the
    // label keeps the width the sizer gave it when a longer or shorter name is set.
    m_galleryName = new wxStaticText(this, wxID_STATIC, wxS("FILENAME"), wxDefaultPosition, wxDefaultSize,
                                     wxST_NO_AUTORESIZE);
    nameRow->Add(m_galleryName, 1, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    auto* commands =
        new wxButton(this, ID_COMMANDS, wxS("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    Describe(commands, _("Shows further template commands."));
    nameRow->Add(commands, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(columns, 1, wxGROW | wxALL, 0);
    auto* left = new wxBoxSizer(wxVERTICAL);
    columns->Add(left, 0, wxGROW | wxALL, 0);
    left->Add(new wxStaticText(this, wxID_STATIC, _("&Table templates:")), 0, wxLEFT | wxRIGHT | wxTOP,
              kBorder);
    // Sizes are given in dialog units and converted, so that they scale with the dialog's font.
    m_templateList = new wxListBox(this, ID_TEMPLATES, wxDefaultPosition,
                                   ConvertDialogToPixels(wxSize(120, 111)), 0, nullptr, wxLB_SINGLE);
    Describe(m_templateList, _("Available table templates."));
    left->Add(m_templateList, 1, wxGROW | wxALL, kBorder);
    auto* customise = new wxButton(this, ID_CUSTOMISE, _("C&ustomise"));
    Describe(customise, _("Customises the selected template."));
    left->Add(customise, 0, wxALIGN_RIGHT | wxALL, kBorder);
    left->Add(new wxStaticText(this, wxID_STATIC, _("&Filter:")), 0, wxLEFT | wxRIGHT | wxTOP, kBorder);
    m_filter = new wxRichTextCheckListBox(this, ID_FILTER, wxDefaultPosition,
                                          wxSize(-1, ConvertDialogToPixels(wxSize(-1, 55)).y),
                                          wxArrayString(), wxLB_SINGLE);
    Describe(m_filter, _("The templates elements to include or exclude."));
    left->Add(m_filter, 0, wxGROW | wxALL, kBorder);

    auto* right = new wxBoxSizer(wxVERTICAL);
    columns->Add(right, 1, wxGROW | wxALL, 0);
    right->Add(new wxStaticText(this, wxID_STATIC, _("&Preview:")), 0, wxLEFT | wxRIGHT | wxTOP, kBorder);
    m_preview = new wxRichTextCtrl(this, ID_PREVIEW, wxString(), wxDefaultPosition,
                                   ConvertDialogToPixels(wxSize(253, 123)), wxRE_READONLY | wxRE_MULTILINE);
    m_preview->SetExtraStyle(wxRICHTEXT_EX_NO_GUIDELINES);
    Describe(m_preview, _("Shows a preview of the selected template."));
    right->Add(m_preview, 1, wxGROW | wxALL, kBorder);
    // Everything about regions sits in this one sizer, so ShowCustomisation can show or hide the
    // group in a single call.
    m_customisation = new wxBoxSizer(wxVERTICAL);
    right->Add(m_customisation, 0, wxGROW);
    m_customisation->Add(new wxStaticText(this, wxID_STATIC, _("&Regions to customise:")), 0,
                         wxLEFT | wxRIGHT | wxTOP, kBorder);
    auto* regionRow = new wxBoxSizer(wxHORIZONTAL);
    m_customisation->Add(regionRow, 0, wxGROW);
    m_regionList =
        new wxListBox(this, ID_REGIONS, wxDefaultPosition,
                      wxSize(-1, ConvertDialogToPixels(wxSize(-1, 43)).y), 0, nullptr, wxLB_SINGLE);
    Describe(m_regionList, _("The template regions to edit."));
    regionRow->Add(m_regionList, 1, wxGROW | wxALL, kBorder);
    auto* regionButtons = new wxBoxSizer(wxVERTICAL);
    regionRow->Add(regionButtons, 0, wxGROW);
    // The labels are translated when this table is built, on each call, so the table is not
    // static.
    const struct
    {
        int id;
        const wxString label;
        const wxString help;
    } buttons[] = {{ID_REGION_BOX, _("Region &Box Formatting"), _("Changes the region box attributes.")},
                   {ID_REGION_PARAGRAPH, _("Region &Paragraph Formatting"),
                    _("Changes the paragraph region attributes.")},
                   {ID_TABLE_BOX, _("T&able Box Formatting"), _("Changes the table box attributes.")}};
    for (const auto& b : buttons) {
        auto* button = new wxButton(this, b.id, b.label);
        Describe(button, b.help);
        regionButtons->Add(button, 0, wxGROW | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
    }

    outer->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, kBorder);
    wxStdDialogButtonSizerEx* row = wxCreateStdDialogButtonSizerEx(this, wxOK | wxCANCEL);
    if (wxButton* ok = row->GetAffirmativeButton())
        Describe(ok, _("Chooses the selected template."));
    if (wxButton* cancel = row->GetCancelButton())
        Describe(cancel, _("Cancels this operation."));
    outer->Add(row, 0, wxGROW | wxALL, kBorder);

    // Handlers that check m_updating ignore events raised while it is set, so filling the filter
    // cannot count as a choice by the user.
    m_updating = true;
    for (const wxString& item :
         {_("Borders"), _("Margins"), _("Cell colour"), _("Size"), _("Paragraph style")})
        m_filter->Append(item);
    // All five items show without scrolling; GTK's rows are taller than a line of text.
    m_filter->SetInitialSize(
        wxSize(50, std::max(5 * (m_filter->GetCharHeight() + 2) + 6, m_filter->GetBestSize().y)));
    // The rows take their ticks from m_options, so the caller's switches are what the user first
    // sees. The bound of 5 keeps FilterSwitch from answering null.
    for (unsigned int i = 0; i < 5; ++i)
        m_filter->Check(i, *FilterSwitch(m_options, i));
    m_updating = false;

    RefreshGalleryName();
    ShowCustomisation(false);
    // An initial name is looked up first, but a custom template set by the caller wins over it. If
    // neither gives a position, wxNOT_FOUND goes on to RefreshTemplateList, which takes the first
    // entry.
    int initial = wxNOT_FOUND;
    if (m_manager && !m_initialName.empty())
        initial = m_manager->GetTemplates().Find(m_initialName);
    if (m_hasCustom)
        initial = CustomIndex();
    RefreshTemplateList(initial);
    m_templateList->SetFocus();

    commands->Bind(wxEVT_BUTTON, [this, commands](wxCommandEvent&) {
        // PopupMenu does not take ownership, so the smart pointer deletes the menu once it has
        // closed. A new menu is built each time, which keeps its enabled states current.
        std::unique_ptr<wxMenu> menu(MakeCommandsMenu());
        const wxRect area = commands->GetRect();
        // Opens the menu just under the button. GetBottom is the last row inside the rectangle:
        // for a button at y 10 with height 20 it is 29, and the menu starts at 30.
        PopupMenu(menu.get(), wxPoint(area.GetLeft(), area.GetBottom() + 1));
    });
    commands->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_editingAllowed); });
    // One handler serves the whole id range and tells the commands apart by id.
    Bind(wxEVT_MENU, &wxRichTextTableGalleryDialog::OnCommand, this, ID_ADD_TEMPLATE, ID_CLONE_TEMPLATE);
    m_templateList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
        if (!m_updating)
            SelectTemplate(event.GetSelection(), true);
    });
    // A tick changes what the template applies, so the current entry is drawn again; ShowPreview
    // reads the ticks itself, and nothing has to be passed.
    m_filter->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent&) {
        if (!m_updating && GetSelection() != wxNOT_FOUND)
            SelectTemplate(GetSelection(), true);
    });
    // Starts a customisation by copying the selected gallery template over m_custom, replacing any
    // earlier customisation. The gallery's own template stays unchanged.
    customise->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (wxRichTextTableTemplate* chosen = GetSelectedGalleryTemplate()) {
            m_custom = *chosen;
            m_updating = true;
            // The list selection has to move before SelectTemplate is called, because that method
            // looks at the list first; with the old selection it would preview the gallery
            // template and hide the regions.
            m_templateList->SetSelection(CustomIndex());
            m_updating = false;
            SelectTemplate(CustomIndex(), true);
        }
    });
    customise->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        event.Enable(GetSelectedGalleryTemplate() != nullptr);
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EditRegion(false); }, ID_REGION_BOX);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EditRegion(true); }, ID_REGION_PARAGRAPH);
    // Both region buttons need a region to work on. The table box button is bound without this
    // check, since it edits the formatting of the whole table.
    for (int id : {ID_REGION_BOX, ID_REGION_PARAGRAPH})
        Bind(
            wxEVT_UPDATE_UI,
            [this](wxUpdateUIEvent& event) {
                event.Enable(IsCustomTemplateSelected() && m_regionList->GetSelection() != wxNOT_FOUND);
            },
            id);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // Passing false leaves the region list alone, so the region the user had selected
            // stays selected after the edit.
            if (IsCustomTemplateSelected() && EditFormatting(m_custom.m_tableFormatting, false))
                SelectTemplate(GetSelection(), false);
        },
        ID_TABLE_BOX);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& event) {
            // Brings m_options up to date for the caller before the dialog closes.
            ReadFilter();
            // Lets the event go on to wxDialog's own OK handling, which ends the dialog; without
            // it the button would do nothing visible.
            event.Skip();
        },
        wxID_OK);
}

// The custom entry follows the last template: with 12 templates they take positions 0 to 11 and it
// takes 12. In an empty gallery it is position 0. The value moves whenever the collection grows or
// shrinks, so ask again instead of storing it.
int wxRichTextTableGalleryDialog::CustomIndex() const
{
    return m_manager ? static_cast<int>(m_manager->GetTemplates().GetCount()) : 0;
}

// Copies the ticks back into m_options. The second bound covers a filter with fewer than five
// rows, where asking for a missing row would be an error.
void wxRichTextTableGalleryDialog::ReadFilter()
{
    for (unsigned int i = 0; i < 5 && i < m_filter->GetCount(); ++i)
        *FilterSwitch(m_options, i) = m_filter->IsChecked(i);
}

// Returns early when the state is already right, which spares a layout each time the user moves
// between gallery templates.
void wxRichTextTableGalleryDialog::ShowCustomisation(bool show)
{
    if (!m_customisation || m_customisationShown == show)
        return;
    m_customisationShown = show;
    // The sizer is nested inside others, so the search has to be recursive to find it.
    GetSizer()->Show(m_customisation, show, true);
    Layout();
}

// Rebuilds the list from the manager and selects one entry. Callers use it after the collection
// changes, as the old positions may then point at other templates. Without a manager the list
// stays as it is.
void wxRichTextTableGalleryDialog::RefreshTemplateList(int selection)
{
    if (!m_manager)
        return;
    m_updating = true;
    m_templateList->Clear();
    for (const wxString& name : m_manager->GetTemplates().GetNames())
        m_templateList->Append(name);
    // Appended last so that its position equals CustomIndex().
    m_templateList->Append(_("(custom)"));
    // Falls back to the first entry. When the gallery is empty, that is the custom entry, since it
    // is then the only one.
    if (selection == wxNOT_FOUND)
        selection = 0;
    m_templateList->SetSelection(selection);
    // Called directly, because setting the selection from code is not relied on to raise an event,
    // and the list handler ignores events while m_updating is set.
    SelectTemplate(selection, true);
    m_updating = false;
}

// Draws the entry selected in the list. The index matters only when no gallery template is
// selected, where it has to equal CustomIndex() for the custom template to be shown. Answers false
// only without a manager.
bool wxRichTextTableGalleryDialog::SelectTemplate(int index, bool refreshRegions)
{
    if (!m_manager)
        return false;
    if (wxRichTextTableTemplate* chosen = GetSelectedGalleryTemplate()) {
        ShowPreview(*chosen);
        ShowCustomisation(false);
    } else if (index == CustomIndex()) {
        ShowPreview(m_custom);
        // A new selection fills the region list and shows it; a redraw after an edit passes false
        // and keeps the user's place.
        if (refreshRegions) {
            RefreshRegionList();
            ShowCustomisation(true);
        }
    }
    return true;
}

// Adds one row per command of m_custom, in order, so that EditRegion can use the row as the
// command's index. The first region is selected, which enables the region buttons at once.
void wxRichTextTableGalleryDialog::RefreshRegionList()
{
    if (!IsCustomTemplateSelected())
        return;
    m_regionList->Clear();
    for (size_t i = 0; i < m_custom.GetCommandCount(); ++i)
        m_regionList->Append(m_custom.GetCommand(i).m_name);
    if (m_regionList->GetCount() > 0)
        m_regionList->SetSelection(0);
}

// Writes the template into the preview control with the current filter, and its description, if it
// has one, below the table.
void wxRichTextTableGalleryDialog::ShowPreview(const wxRichTextTableTemplate& shown)
{
    // Reading the ticks first makes every preview follow the filter, whichever path led here.
    ReadFilter();
    // A separate options object carries the dialog's style sheet to the preview, so m_options is
    // not touched by it.
    wxRichTextTableTemplateOptions options;
    options.CopySwitches(m_options);
    options.m_styleSheet = m_styleSheet;
    WriteTableTemplatePreview(m_preview, shown, options);
    if (!shown.m_description.empty()) {
        // Freezing avoids drawing the half-written text, and suppressing undo keeps the
        // description out of the control's undo history. Each Begin call has its End below, in
        // reverse order; an early return between them would leave the control frozen.
        m_preview->Freeze();
        m_preview->BeginSuppressUndo();
        m_preview->SetInsertionPointEnd();
        m_preview->BeginFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        m_preview->LineBreak();
        m_preview->WriteText(shown.m_description);
        m_preview->EndFont();
        m_preview->EndSuppressUndo();
        m_preview->Thaw();
    }
}

bool wxRichTextTableGalleryDialog::EditFormatting(wxRichTextAttr& attributes, bool paragraph)
{
    return EditTableTemplateFormatting(this, attributes, paragraph);
}

// Edits the selected region of m_custom in place. The checks repeat what the buttons' enabling
// already tests, and also keep the row within the command list before it becomes an index.
void wxRichTextTableGalleryDialog::EditRegion(bool paragraph)
{
    const int region = m_regionList->GetSelection();
    if (!IsCustomTemplateSelected() || region == wxNOT_FOUND ||
        static_cast<size_t>(region) >= m_custom.GetCommandCount())
        return;
    // A reference and not a copy, so an accepted edit lands in m_custom and the redraw below shows
    // it.
    wxRichTextTableTemplateCommand& command = m_custom.GetCommand(static_cast<size_t>(region));
    if (EditFormatting(paragraph ? command.m_paragraphFormatting : command.m_cellFormatting, paragraph))
        SelectTemplate(GetSelection(), false);
}

// Answers wxNOT_FOUND before the list exists and while it is empty, so the methods built on it can
// be called at those times.
int wxRichTextTableGalleryDialog::GetSelection() const
{
    if (!m_templateList || m_templateList->GetCount() == 0)
        return wxNOT_FOUND;
    return m_templateList->GetSelection();
}

// No selection can never pass for the custom entry: wxNOT_FOUND is -1, while CustomIndex() is 0 or
// more.
bool wxRichTextTableGalleryDialog::IsCustomTemplateSelected() const
{
    return m_manager && GetSelection() == CustomIndex();
}

// Answers a pointer into the manager's collection, so writing through it changes the gallery
// itself. It is null for the custom entry, for no selection and without a manager. Fetch it again
// after the collection has been sorted, added to or reduced.
wxRichTextTableTemplate* wxRichTextTableGalleryDialog::GetSelectedGalleryTemplate() const
{
    const int selection = GetSelection();
    if (!m_manager || selection == wxNOT_FOUND || selection >= CustomIndex())
        return nullptr;
    return m_manager->GetTemplates().GetItem(static_cast<size_t>(selection));
}

// Answers a copy, which stays valid after the dialog and its manager change. With nothing selected
// it is a default-constructed template, so the caller need not handle null.
wxRichTextTableTemplate wxRichTextTableGalleryDialog::GetSelectedTemplate() const
{
    if (IsCustomTemplateSelected())
        return m_custom;
    if (wxRichTextTableTemplate* chosen = GetSelectedGalleryTemplate())
        return *chosen;
    return wxRichTextTableTemplate();
}

// Shows the file name without folder or extension: "styles/blue.tablegallery" becomes "blue". A
// manager without a file name gives an empty label, and "Default" appears when there is no
// manager.
void wxRichTextTableGalleryDialog::RefreshGalleryName()
{
    wxString name = _("Default");
    if (m_manager)
        name = m_manager->GetFilename().empty() ? wxString() : wxFileName(m_manager->GetFilename()).GetName();
    m_galleryName->SetLabel(name);
}

// Builds the command menu for the present selection and hands ownership to the caller. Cloning
// depends only on a selected gallery template, and saving also needs unsaved changes.
wxMenu* wxRichTextTableGalleryDialog::MakeCommandsMenu()
{
    auto* menu = new wxMenu;
    const bool selected = GetSelectedGalleryTemplate() != nullptr;
    const struct
    {
        int id;
        const char* label;
        bool enabled;
        bool separatorAfter;
    } items[] = {
        {ID_ADD_TEMPLATE, wxTRANSLATE("Add Template"), m_editingAllowed, false},
        {ID_DELETE_TEMPLATE, wxTRANSLATE("Delete Template"), m_editingAllowed && selected, false},
        {ID_EDIT_TEMPLATE, wxTRANSLATE("Edit Template"), m_editingAllowed && selected, false},
        {ID_CLONE_TEMPLATE, wxTRANSLATE("Clone Template"), selected, true},
        {ID_RESTORE_DEFAULTS, wxTRANSLATE("Restore Defaults"), m_editingAllowed, false},
        {ID_CLEAR_TEMPLATES, wxTRANSLATE("Clear All Templates"), m_editingAllowed, true},
        {ID_OPEN_GALLERY, wxTRANSLATE("Open Gallery"), m_editingAllowed, false},
        {ID_SAVE_GALLERY, wxTRANSLATE("Save Gallery"), m_editingAllowed && m_manager && m_manager->IsModified(), false},
        {ID_SAVE_GALLERY_AS, wxTRANSLATE("Save Gallery As"), m_editingAllowed, false},
        {ID_MERGE_GALLERY, wxTRANSLATE("Merge Gallery"), m_editingAllowed, false},
    };
    for (const auto& item : items) {
        // The labels in the table are only marked for translation; this is where they are
        // translated.
        menu->Append(item.id, wxGetTranslation(item.label));
        menu->Enable(item.id, item.enabled);
        if (item.separatorAfter)
            menu->AppendSeparator();
    }
    return menu;
}

void wxRichTextTableGalleryDialog::ShowFailure(const wxString& message)
{
    wxMessageBoxEx(message, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_INFORMATION, this);
}

// Finishes an addition or a renaming. Sorting comes before the lookup, because it moves templates
// and a position found earlier could belong to another one. The manager is used without a check,
// so callers make sure there is one.
void wxRichTextTableGalleryDialog::RefreshSelecting(const wxString& name)
{
    m_manager->GetTemplates().SortByName();
    m_manager->SetModified(true);
    RefreshTemplateList(m_manager->GetTemplates().Find(name));
}

// Runs the editor on a copy and writes the result back only on OK, so after a cancel the caller's
// template is as it was.
bool wxRichTextTableGalleryDialog::EditInEditor(wxRichTextTableTemplate& edited)
{
    wxRichTextTableTemplateEditor editor;
    editor.GetTemplate() = edited;
    editor.SetTemplateManager(m_manager);
    editor.SetStyleSheet(m_styleSheet);
    editor.Create(this, 11000, _("Table Template Editor"), wxDefaultPosition, wxSize(400, 300),
                  wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL | wxRESIZE_BORDER);
    if (editor.ShowModal() != wxID_OK)
        return false;
    edited = editor.GetTemplate();
    return true;
}

bool wxRichTextTableGalleryDialog::AddTemplate(const wxRichTextTableTemplate& added)
{
    if (!m_manager)
        return false;
    m_manager->GetTemplates().Add(added);
    RefreshSelecting(added.m_name);
    return true;
}

// Overwrites the selected gallery template. A new name changes the sort order and the list's text,
// so the list is rebuilt; with the name unchanged, redrawing the preview is enough.
bool wxRichTextTableGalleryDialog::ReplaceSelectedTemplate(const wxRichTextTableTemplate& edited)
{
    wxRichTextTableTemplate* chosen = GetSelectedGalleryTemplate();
    if (!chosen)
        return false;
    // Compared before the assignment below, after which the two names would be equal.
    const bool renamed = chosen->m_name != edited.m_name;
    *chosen = edited;
    m_manager->SetModified(true);
    if (renamed)
        RefreshSelecting(edited.m_name);
    else
        ShowPreview(*chosen);
    return true;
}

// Clones gallery templates only; the custom entry gives false. "Grid" becomes "Copy of Grid", and
// cloning that gives "Copy of Copy of Grid". The prefix is not translated.
bool wxRichTextTableGalleryDialog::CloneSelectedTemplate()
{
    wxRichTextTableTemplate* chosen = GetSelectedGalleryTemplate();
    if (!chosen)
        return false;
    wxRichTextTableTemplate copy(*chosen);
    copy.m_name = wxS("Copy of ") + copy.m_name;
    return AddTemplate(copy);
}

bool wxRichTextTableGalleryDialog::DeleteSelectedTemplate()
{
    const int selection = GetSelection();
    // Also proves that the selection is neither -1 nor the custom entry, which makes the cast to
    // an index below valid.
    if (!GetSelectedGalleryTemplate())
        return false;
    m_manager->GetTemplates().RemoveTemplate(static_cast<size_t>(selection));
    m_manager->SetModified(true);
    RefreshTemplateList(wxNOT_FOUND);
    return true;
}

// Leaves the custom entry alone in the list, and RefreshTemplateList then selects it at position
// 0. Only the collection in memory is emptied; a gallery file changes when it is next saved.
void wxRichTextTableGalleryDialog::ClearTemplates()
{
    if (!m_manager)
        return;
    m_manager->GetTemplates().Clear();
    m_manager->SetModified(true);
    RefreshTemplateList(wxNOT_FOUND);
}

void wxRichTextTableGalleryDialog::RestoreDefaults()
{
    if (!m_manager)
        return;
    // Emptied first, so that the standard templates replace the old ones instead of joining them.
    // The manager's file name is kept.
    m_manager->GetTemplates().Clear();
    m_manager->CreateStandardTemplates();
    m_manager->SetModified(true);
    RefreshTemplateList(wxNOT_FOUND);
}

bool wxRichTextTableGalleryDialog::OpenGallery(const wxString& path)
{
    if (!m_manager)
        return false;
    // Read into a collection of its own first, so that a file that is not a gallery leaves this one
    // as it was.
    wxRichTextTableTemplates loaded;
    if (!ReadGallery(*m_manager, path, loaded)) {
        ShowFailure(_("Sorry, could not load this file."));
        return false;
    }
    m_manager->GetTemplates() = loaded;
    m_manager->SetFilename(path);
    RefreshGalleryName();
    RefreshTemplateList(wxNOT_FOUND);
    return true;
}

// Adds the templates of another gallery to this one and answers how many were added, or -1 on
// failure. The manager keeps its own file name, so a later save does not go to the merged file.
int wxRichTextTableGalleryDialog::MergeGallery(const wxString& path)
{
    if (!m_manager)
        return -1;
    wxRichTextTableTemplates loaded;
    if (!ReadGallery(*m_manager, path, loaded)) {
        ShowFailure(_("Sorry, could not load this file."));
        return -1;
    }
    const int added = m_manager->GetTemplates().Merge(loaded);
    // When nothing was added, the gallery is not marked modified and the user's selection stays
    // where it is.
    if (added > 0) {
        m_manager->SetModified(true);
        RefreshTemplateList(wxNOT_FOUND);
    }
    return added;
}

// The file name and the modified mark change only after the write has succeeded, so a failed save
// leaves the gallery modified and still tied to its earlier file.
bool wxRichTextTableGalleryDialog::SaveGalleryTo(const wxString& path)
{
    if (!m_manager || path.empty())
        return false;
    if (!m_manager->SaveFile(path)) {
        ShowFailure(_("Sorry, could not save this file."));
        return false;
    }
    m_manager->SetFilename(path);
    m_manager->SetModified(false);
    RefreshGalleryName();
    return true;
}

// Saves to the known file, or asks for one when told to or when the stored name lacks a folder or
// a file part. A bare "blue.tablegallery" has no folder, so the user is asked, with that name
// filled in. Cancelling answers false.
bool wxRichTextTableGalleryDialog::SaveGallery(bool saveAs)
{
    if (!m_manager)
        return false;
    const wxString full = m_manager->GetFilename();
    const wxFileName parts(full);
    wxString path = full;
    if (full.empty() || parts.GetPath().empty() || parts.GetFullName().empty() || saveAs) {
        wxFileDialog ask(this, _("Save Gallery File"), parts.GetPath(), parts.GetFullName(),
                         wxGetTranslation(kGalleryWildcard), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (ask.ShowModal() != wxID_OK)
            return false;
        path = ask.GetPath();
    }
    return SaveGalleryTo(path);
}

// Answers true when there is nothing to save, so false means that a needed save was cancelled or
// failed.
bool wxRichTextTableGalleryDialog::SaveGalleryIfModified()
{
    if (m_manager && m_manager->IsModified())
        return SaveGallery(false);
    return true;
}

void wxRichTextTableGalleryDialog::OnCommand(wxCommandEvent& event)
{
    if (!m_manager)
        return;
    const int id = event.GetId();
    // Repeats the menu's own rule: cloning is the one command accepted while editing is not
    // allowed.
    if (id != ID_CLONE_TEMPLATE && !m_editingAllowed)
        return;
    auto confirm = [this](const wxString& question, const wxString& caption) {
        return wxMessageBoxEx(question, caption, wxYES_NO | wxICON_QUESTION, this) == wxYES;
    };
    // Starts in the folder of the current gallery and answers an empty string on cancel, which the
    // callers take as "do nothing".
    auto chooseFile = [this](const wxString& name) {
        const wxFileName current(m_manager->GetFilename());
        wxFileDialog ask(this, _("Open Gallery File"), current.GetPath(), name, wxGetTranslation(kGalleryWildcard),
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        return ask.ShowModal() == wxID_OK ? ask.GetPath() : wxString();
    };
    // Null when the custom entry or nothing is selected, so the edit and delete cases test it
    // before use.
    wxRichTextTableTemplate* chosen = GetSelectedGalleryTemplate();
    switch (id) {
    case ID_ADD_TEMPLATE: {
        wxRichTextTableTemplate added;
        if (EditInEditor(added))
            AddTemplate(added);
        break;
    }
    case ID_EDIT_TEMPLATE:
        if (chosen) {
            // The editor works on this copy, and the gallery is touched only after OK, through
            // ReplaceSelectedTemplate.
            wxRichTextTableTemplate edited(*chosen);
            if (EditInEditor(edited))
                ReplaceSelectedTemplate(edited);
        }
        break;
    case ID_CLONE_TEMPLATE:
        CloneSelectedTemplate();
        break;
    case ID_DELETE_TEMPLATE:
        // The test for a selected template comes first, as the question needs its name.
        if (chosen && confirm(wxString::Format(_("Are you sure you wish to delete template %s?"), chosen->m_name),
                              _("Delete Template")))
            DeleteSelectedTemplate();
        break;
    case ID_CLEAR_TEMPLATES:
        if (confirm(_("Are you sure you wish to delete all templates?"), _("Clear Gallery")))
            ClearTemplates();
        break;
    case ID_RESTORE_DEFAULTS:
        if (confirm(_("Are you sure you wish to delete any custom templates and restore the gallery to the original "
                      "settings?"),
                    _("Restore Gallery Defaults")))
            RestoreDefaults();
        break;
    case ID_OPEN_GALLERY: {
        SaveGalleryIfModified();
        const wxString path = chooseFile(wxFileName(m_manager->GetFilename()).GetFullName());
        if (!path.empty())
            OpenGallery(path);
        break;
    }
    case ID_MERGE_GALLERY: {
        // No name is suggested, unlike when opening, since merging the current gallery into itself
        // would be of little use.
        const wxString path = chooseFile(wxString());
        if (!path.empty())
            MergeGallery(path);
        break;
    }
    case ID_SAVE_GALLERY:
        SaveGallery(false);
        break;
    case ID_SAVE_GALLERY_AS:
        SaveGallery(true);
        break;
    default:
        break;
    }
}
