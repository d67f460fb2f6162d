// The main toolbar: its tools in a fixed order, each shown by default or not, docked as the pane
// "Main Toolbar". The user's choices live in the application's "Main Toolbar" registry (kept under
// "Toolbars/Main Toolbar"), or, in a frame without the application, are read from those settings.
#include "mainframe/qbMainFrame.h"

#include "documents/qbRichTextScrapView.h"
#include "foundation/DisplayScaling.h"
#include "framework/tsView.h"
#include "mainframe/FrameHost.h"
#include "mainframe/qbArtProvider.h"
#include "project/ProjectAppServices.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "ui/wxCustomisableToolBar.h"
#include "ui/wxToolBarCustomisationDialog.h"

#include <wx/artprov.h>
#include <wx/display.h>
#include <wx/srchctrl.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <vector>

namespace {

// One row describes a tool for both uses of the table: AddMainToolbarTools registers it with the
// customisation registry, and CreateMainToolbar builds the visible bar from it. The order of the
// rows is the order on the bar.
struct ToolRow
{
    // wxID_SEPARATOR for a separator.
    int id;
    // The untranslated key of the tool. IsToolShown looks it up in the registry and builds the
    // settings key from it, so changing a name detaches the tool from the choice the user has
    // stored for it.
    const char* name;
    // The texts are only marked for translation in the table; wxGetTranslation looks them up when
    // a tool is registered or added, so the table itself holds the source strings.
    const char* label;
    const char* shortHelp;
    const char* longHelp;
    // Null marks a row that is a control instead of a button: AddMainToolbarTools then calls
    // AddControl and asks for no bitmaps.
    const char* artId;
    // Only the default: a choice found in the registry or in the settings takes precedence over
    // it.
    bool shown;
};

// The false at the end hides nothing: both loops over the table test for wxID_SEPARATOR before
// they would use the shown flag.
const ToolRow ToolSeparator = {wxID_SEPARATOR, nullptr, nullptr, nullptr, nullptr, nullptr, false};

// clang-format off
const ToolRow MainTools[] = {
    {wxID_NEW, "New project", wxTRANSLATE("New"), wxTRANSLATE("New Project"), wxTRANSLATE("Creates a new project"), "wxART_NEW", true},
    {wxID_OPEN, "Open project", wxTRANSLATE("Open"), wxTRANSLATE("Open Project"), wxTRANSLATE("Opens an existing project"), "wxART_FILE_OPEN", true},
    {wxID_SAVE, "Save project", wxTRANSLATE("Save"), wxTRANSLATE("Save Project"), wxTRANSLATE("Saves changes to the current document"), "wxART_FILE_SAVE", true},
    {wxID_SAVEAS, "Save project as", wxTRANSLATE("Save As"), wxTRANSLATE("Save Project As"), wxTRANSLATE("Saves to a different file"), "wxART_FILE_SAVE_AS", false},
    ToolSeparator,
    {wxID_UNDO, "Undo", wxTRANSLATE("TB Undo"), wxTRANSLATE("Undo"), wxTRANSLATE("Undoes the last command"), "wxART_UNDO", false},
    {wxID_REDO, "Redo", wxTRANSLATE("TB Redo"), wxTRANSLATE("Redo"), wxTRANSLATE("Repeats the last undone command"), "wxART_REDO", false},
    ToolSeparator,
    {wxID_COPY, "Copy", wxTRANSLATE("TB Copy"), wxTRANSLATE("Copy"), wxTRANSLATE("Copies the selection"), "wxART_COPY", false},
    {wxID_CUT, "Cut", wxTRANSLATE("TB Cut"), wxTRANSLATE("Cut"), wxTRANSLATE("Cuts the selection"), "wxART_CUT", false},
    {wxID_PASTE, "Paste", wxTRANSLATE("TB Paste"), wxTRANSLATE("Paste"), wxTRANSLATE("Paste from the clipboard"), "wxART_PASTE", false},
    ToolSeparator,
    {wxID_PRINT, "Print", wxTRANSLATE("Print"), wxTRANSLATE("Print"), wxTRANSLATE("Prints your document"), "wxART_PRINT", false},
    ToolSeparator,
    {623, "Edit Project Properties", wxTRANSLATE("Edit"), wxTRANSLATE("Edit Project Properties"), wxTRANSLATE("Shows the project properties dialog"), "qbART_PROJECT_PROPERTIES", true},
    {1270, "Design Cover", wxTRANSLATE("Cover"), wxTRANSLATE("Design Cover"), wxTRANSLATE("Shows the cover design dialog"), "qbART_EDIT_COVER", true},
    {4917, "Edit HTML", wxTRANSLATE("HTML"), wxTRANSLATE("Edit HTML"), wxTRANSLATE("Shows the HTML asset editor"), "qbART_EDIT_HTML", false},
    ToolSeparator,
    {qbID_QUICK_CONVERT, "Quick Convert", wxTRANSLATE("Convert"), wxTRANSLATE("Quick Convert Original Document"), wxTRANSLATE("Converts a selected file into a Quobe project"), "qbART_CONVERT", true},
    {1271, "Compile", wxTRANSLATE("Compile"), wxTRANSLATE("Compile"), wxTRANSLATE("Compiles the project to an ebook"), "qbART_COMPILE", true},
    {1272, "Check", wxTRANSLATE("Check"), wxTRANSLATE("Check Epub Consistency"), wxTRANSLATE("Checks epub file"), "qbART_CHECK", true},
    {wxID_FIND, "Find", wxTRANSLATE("Find"), wxTRANSLATE("Find"), wxTRANSLATE("Searches your book"), "wxART_RICHTEXT_SEARCH", false},
    {1273, "Launch", wxTRANSLATE("Launch"), wxTRANSLATE("Launch Book"), wxTRANSLATE("Launches the ebook"), "qbART_LAUNCH", true},
    {1559, "Preview", wxTRANSLATE("Preview"), wxTRANSLATE("Preview Section"), wxTRANSLATE("Previews the current section in a web browser"), "wxART_PREVIEW_DOCUMENT", false},
    {4707, "Upload", wxTRANSLATE("Upload"), wxTRANSLATE("Upload Book"), wxTRANSLATE("Uploads the compiled book to a device, folder or email account"), "qbART_UPLOAD", false},
    ToolSeparator,
    {703, "Delete", wxTRANSLATE("Delete"), wxTRANSLATE("Delete Document"), wxTRANSLATE("Deletes the selected document"), "wxART_DELETE", false},
    ToolSeparator,
    {701, "Previous", wxTRANSLATE("Previous"), wxTRANSLATE("Previous Document"), wxTRANSLATE("Goes to the previous document in the project"), "qbART_PREVIOUS_DOCUMENT", true},
    {702, "Next", wxTRANSLATE("Next"), wxTRANSLATE("Next Document"), wxTRANSLATE("Goes to the next document in the project"), "qbART_NEXT_DOCUMENT", true},
    ToolSeparator,
    {1230, "Documents", wxTRANSLATE("Documents"), wxTRANSLATE("Add Document"), wxTRANSLATE("Shows a menu for new documents to add"), "qbART_NEW_DOCUMENT", true},
    ToolSeparator,
    {qbID_SHOW_DESKTOP, "Home", wxTRANSLATE("Home"), wxTRANSLATE("Home Window"), wxTRANSLATE("Shows the home window"), "wxART_GO_HOME", true},
    {qbID_PREFERENCES, "Options", wxTRANSLATE("Options"), wxTRANSLATE("Edit Quobe Preferences"), wxTRANSLATE("Shows the preferences dialog"), "wxART_PREFERENCES", true},
    {1536, "Help", wxTRANSLATE("Help"), wxTRANSLATE("Show Help"), wxTRANSLATE("Shows the help window"), "wxART_HELP", true},
    ToolSeparator,
    {qbID_SEARCH_FIELD, "Search", nullptr, wxTRANSLATE("Search"), wxTRANSLATE("Searches in all Quobe data"), nullptr, true},
};
// clang-format on

const wxString ToolbarName = wxT("Main Toolbar");
// Ends in a slash because keys are appended directly, giving for instance "Toolbars/Main
// Toolbar/Undo Enabled".
const wxString ToolbarGroup = wxT("Toolbars/Main Toolbar/");

// Labels are off by default on a display of at most 600 pixels height.
bool LabelsByDefault()
{
    // A default wxDisplay is the primary display, whichever one the frame is on. A height of 600
    // gives no labels, 601 gives labels.
    return wxDisplay().GetGeometry().GetHeight() > 600;
}

// Tells whether a row belongs on the bar, asking the registry first and the settings only when
// there is no registry entry for the toolbar. The two sources are never mixed for one row.
bool IsToolShown(const ToolRow& row)
{
    const wxString name = wxString::FromUTF8(row.name);
    if (wxToolBarCustomisationInfo* info = qbMainFrame::GetMainToolbarInfo()) {
        const wxToolBarCustomisationInfoItem* item = info->FindItem(name);
        // A registry that doesn't know the tool falls back to the table's default and does not go
        // on to the settings.
        return item ? item->GetEnabled() : row.shown;
    }
    return qbFrameHost::Get().ReadSettingBool(ToolbarGroup + name + wxT(" Enabled"), row.shown);
}

// Follows the same order as IsToolShown: registry, then settings, then the default that depends on
// the display height.
bool UsingLabels()
{
    if (wxToolBarCustomisationInfo* info = qbMainFrame::GetMainToolbarInfo())
        return info->GetUsingLabels();
    return qbFrameHost::Get().ReadSettingBool(ToolbarGroup + wxT("UsingLabels"), LabelsByDefault());
}

// Names the art and the sizes on offer, from 16 to 128. It is called only for rows that have an
// artId.
ArtBitmapSet ToolBitmaps(const char* artId)
{
    return ArtBitmapSet(wxString::FromUTF8(artId), ArtBitmapEntry::KindArtProvider, 16, 24, 32, 48, 64, 128);
}

// The editor windows of open text views whose toolbar is built from the named registry.
std::vector<wxRichTextEditorContainerWindow*> EditorWindowsWithToolbar(const wxString& name)
{
    std::vector<wxRichTextEditorContainerWindow*> windows;
    for (tsView* view : tsView::GetViews()) {
        auto* textView = wxDynamicCast(view, qbRichTextScrapView);
        // The container need not be an editor container window, and the view need not be a text
        // view; either case yields null and is skipped below. The pointers collected are borrowed,
        // as the windows belong to their views' window tree.
        auto* window = textView
                           ? dynamic_cast<wxRichTextEditorContainerWindow*>(textView->GetContainerWindow())
                           : nullptr;
        if (window && window->GetFormatBarName() == name)
            windows.push_back(window);
    }
    return windows;
}

} // namespace

// Returns null when there is no customisation manager or the main toolbar isn't registered with
// it. Callers take null as the sign to read the settings instead.
wxToolBarCustomisationInfo* qbMainFrame::GetMainToolbarInfo()
{
    wxToolBarCustomisationManager* manager = wxRichTextEditorContainerWindow::GetCustomisationManager();
    return manager ? manager->FindInfo(ToolbarName) : nullptr;
}

// Fills the registry entry with the whole table, including tools that are off by default, so that
// the user can switch them on later. It sets defaults only; nothing here reads a stored choice.
void qbMainFrame::AddMainToolbarTools(wxToolBarCustomisationInfo* info)
{
    if (!info)
        return;
    for (const ToolRow& row : MainTools) {
        wxToolBarCustomisationInfoItem* item = nullptr;
        if (row.id == wxID_SEPARATOR)
            item = info->AddSeparator();
        else if (!row.artId)
            item = info->AddControl(row.id, wxString::FromUTF8(row.name), wxGetTranslation(row.shortHelp),
                                    wxGetTranslation(row.longHelp));
        else
            item = info->AddTool(row.id, wxString::FromUTF8(row.name), wxGetTranslation(row.label),
                                 ToolBitmaps(row.artId), wxGetTranslation(row.shortHelp),
                                 wxGetTranslation(row.longHelp));
        // Separators keep the state AddSeparator gave them, since their row has no meaningful
        // default.
        if (item && row.id != wxID_SEPARATOR)
            item->SetEnabled(row.shown);
    }
    info->SetLabelsAllowed(true);
    info->SetUsingLabels(LabelsByDefault());
}

bool qbMainFrame::IsMainToolbarWanted()
{
    if (wxToolBarCustomisationInfo* info = GetMainToolbarInfo())
        return info->GetEnabled();
    return qbFrameHost::Get().ReadSettingBool(ToolbarGroup + wxT("Enabled"), true);
}

// Runs the customisation dialog modally and then applies whatever it reports as changed. The name
// picks the toolbar shown first; the toolbar argument may be null and only helps to find one more
// editor window to update.
void qbMainFrame::CustomiseToolbars(const wxString& name, wxWindow* parent, wxWindow* toolbar)
{
    wxToolBarCustomisationManager* manager = wxRichTextEditorContainerWindow::GetCustomisationManager();
    if (!manager)
        return;
    wxToolBarCustomisationDialog dialog;
    dialog.SetInitialToolBarName(name);
    dialog.Create(manager, parent ? parent : this, wxID_TOOLBAR_CUSTOMISATION_DIALOG, _("Customise Toolbars"),
                  wxDefaultPosition, wxSize(400, 300),
                  wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    dialog.ShowModal();
    // The result of ShowModal isn't consulted: the dialog's own list of changed toolbars decides
    // what is applied, and an empty list leaves everything as it is.
    ApplyToolbarCustomisation(dialog, toolbar);
}

// Brings the visible toolbars in line with the registry after the dialog. The main toolbar is
// updated in every frame, any other name in the editor windows whose format bar is built from it.
void qbMainFrame::ApplyToolbarCustomisation(const wxToolBarCustomisationDialog& dialog, wxWindow* toolbar)
{
    wxToolBarCustomisationManager* manager = wxRichTextEditorContainerWindow::GetCustomisationManager();
    for (const wxString& name : dialog.GetChangedToolBars()) {
        wxToolBarCustomisationInfo* info = manager ? manager->FindInfo(name) : nullptr;
        if (!info)
            continue;
        const bool toolsChanged = dialog.ToolBarToolsChanged(name);
        const bool shownChanged = dialog.ToolBarShownChanged(name);
        if (name == ToolbarName) {
            for (qbMainFrame* frame : GetFrames()) {
                // Labels are part of the window style, so changing them needs a rebuild just as
                // changed tools do. The rebuild also sets the pane's visibility, which is why a
                // change of visibility alone is handled in the other branch.
                if (toolsChanged || dialog.ToolBarLabelsChanged(name)) {
                    frame->CreateMainToolbar();
                    // CreateMainToolbar lays the frame out itself only when the style changed, so
                    // a change of tools alone relies on this call.
                    frame->UpdateLayout();
                } else if (shownChanged) {
                    wxAuiPaneInfo& pane = frame->GetDockingManager().GetPane(ToolbarName);
                    if (pane.IsOk()) {
                        pane.Show(info->GetEnabled());
                        frame->UpdateLayout();
                    }
                }
            }
            continue;
        }
        // The editor windows of text views; the desktop's editor has no window in this version.
        std::vector<wxRichTextEditorContainerWindow*> windows = EditorWindowsWithToolbar(name);
        // The toolbar handed in may sit in an editor window that the list of views doesn't lead
        // to. It is added only if it uses this registry name and isn't listed yet, so that no
        // window is rebuilt twice.
        if (auto* given =
                toolbar ? wxDynamicCast(toolbar->GetParent(), wxRichTextEditorContainerWindow) : nullptr) {
            if (given->GetFormatBarName() == name &&
                std::find(windows.begin(), windows.end(), given) == windows.end())
                windows.push_back(given);
        }
        for (wxRichTextEditorContainerWindow* window : windows) {
            wxToolBar* bar = window->GetFormatBar();
            // The new bar takes over the style flags of the old one; a window without a bar has
            // nothing to rebuild.
            if (toolsChanged && bar)
                window->RecreateFormatBar(bar->GetWindowStyleFlag());
            // A rebuild hides a bar that is off but never shows one that was off before.
            if (shownChanged)
                window->ShowFormatBar(info);
            window->LayoutWindows();
        }
    }
}

// The event's string carries the name of the toolbar to show first. With no parent given, the
// dialog is placed over this frame.
void qbMainFrame::OnCustomiseToolbars(wxCommandEvent& event)
{
    CustomiseToolbars(event.GetString(), nullptr, nullptr);
}

// Builds the bar on the first call and refills the same window on later ones, so the docking pane
// that refers to it stays valid. The steps depend on each other: style and bitmap size, then
// tools, then Realize, and only then the best size for the pane.
void qbMainFrame::CreateMainToolbar()
{
    const long style = wxTB_HORIZONTAL | wxTB_FLAT | wxBORDER_NONE | (UsingLabels() ? wxTB_TEXT : 0);
    const bool isNew = !m_mainToolbar;
    bool styleChanged = false;
    if (m_mainToolbar) {
        // Remembered because a change between bars with and without labels alters the size the
        // pane needs.
        if (m_mainToolbar->GetWindowStyleFlag() != style) {
            m_mainToolbar->SetWindowStyleFlag(style);
            styleChanged = true;
        }
        m_mainToolbar->ClearTools();
    } else {
        m_mainToolbar =
            new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, wxT("Main Toolbar"));
        m_mainToolbar->SetHelpText(_("The toolbar gives you easy access to commonly used commands."));
    }
    // The nominal 24 by 24 is scaled for the display and then matched to an icon size on offer.
    // The same size is used for each bitmap below, so that bar and bitmaps agree.
    const wxSize iconSize = GetNearestIconSize(ScaleSizeForDPI(wxSize(24, 24)));
    m_mainToolbar->SetToolBitmapSize(iconSize);

    // A separator is held back until a shown tool follows it, so hidden groups leave no double,
    // leading or trailing separators. With the default choices, the four separators between Save
    // and Edit Project Properties, whose tools in between are all hidden, come out as one.
    bool separatorPending = false;
    bool added = false;
    for (const ToolRow& row : MainTools) {
        if (row.id == wxID_SEPARATOR) {
            separatorPending = true;
            continue;
        }
        if (!IsToolShown(row))
            continue;
        if (separatorPending && added)
            m_mainToolbar->AddSeparator();
        separatorPending = false;
        added = true;
        if (row.id == qbID_SEARCH_FIELD) {
            const int setting = static_cast<int>(
                qbProjectAppServices::Get().GetAdvancedSettingDouble(wxT("Search control width"), 1.0));
            // Settings from 1 to 1999 are taken as the width before scaling, anything else gives
            // 120. The cast drops fractions, so 0.5 becomes 0 and also gives 120.
            const int width = ScaleForDPI(setting > 0 && setting < 2000 ? setting : 120);
            // The toolbar must be the parent of a control that is added to it. wxTE_PROCESS_ENTER
            // is needed for the field to report the Enter key.
            auto* search = new wxSearchCtrl(m_mainToolbar, qbID_SEARCH_FIELD, wxString(), wxDefaultPosition,
                                            wxSize(width, -1), wxTE_PROCESS_ENTER, wxDefaultValidator,
                                            wxT("searchCtrl"));
            search->SetDescriptiveText(_("Search Help"));
            search->SetToolTip(wxGetTranslation(row.shortHelp));
            m_mainToolbar->AddControl(search);
            continue;
        }
        // The search field, the one row without an artId, has already left the loop here. A
        // further control row would need a branch of its own above.
        const wxBitmap bitmap = wxArtProvider::GetBitmap(row.artId, wxART_TOOLBAR, iconSize);
        m_mainToolbar->AddTool(row.id, wxGetTranslation(row.label), bitmap, wxNullBitmap, wxITEM_NORMAL,
                               wxGetTranslation(row.shortHelp), wxGetTranslation(row.longHelp));
    }
    // wxToolBar needs this after its tools have changed; the best sizes read below depend on it.
    m_mainToolbar->Realize();

    if (isNew) {
        // Done once per frame, as later calls reuse the pane. The high layer puts the bar outside
        // panes on lower layers, and without gripper or docking the user can't drag it elsewhere.
        m_dockingManager.AddPane(m_mainToolbar, wxAuiPaneInfo()
                                                    .ToolbarPane()
                                                    .Name(wxT("Main Toolbar"))
                                                    .Caption(_("Main Toolbar"))
                                                    .Gripper(false)
                                                    .Top()
                                                    .Dockable(false)
                                                    .PaneBorder(false)
                                                    .Resizable(false)
                                                    .CaptionVisible(false)
                                                    .Layer(10)
                                                    .BestSize(m_mainToolbar->GetBestSize()));
    } else if (styleChanged) {
        // The pane holds the best size it was given when added, so a bar that gained or lost
        // labels has to pass on its new one.
        m_dockingManager.GetPane(wxT("Main Toolbar")).BestSize(m_mainToolbar->GetBestSize());
    }
    // Applied on rebuilds too, so a bar the user has switched off stays hidden when its tools
    // change.
    m_dockingManager.GetPane(wxT("Main Toolbar")).Show(IsMainToolbarWanted());
    // In the other cases, a new bar included, the layout is left to the caller.
    if (styleChanged)
        UpdateLayout();
}
