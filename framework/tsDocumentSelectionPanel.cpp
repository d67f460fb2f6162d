/*
 * Builds a tree of check boxes from a document hierarchy and turns the ticks back into lists of
 * documents, then wraps the tree in a dialog with buttons to tick or clear everything. The root
 * and project must be set before Populate, which fills the tree and ends in Recollect. From then
 * on the tree holds the state and the lists are a snapshot of it, renewed when the user toggles a
 * box and when the window's data is transferred. The dialog's Create runs this sequence itself,
 * with the boxes ticked at the start.
 */
#include "framework/tsDocumentSelectionPanel.h"

#include "framework/DialogButtons.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

#include <utility>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(tsPrintProjectSelectionsDialog, wxScrollingDialog);

namespace {
enum
{
    ID_TREE = 24809,
    ID_PANEL = 25001,
    ID_SHOW_NEXT_TIME = 25002,
    // Several static texts share this id, so it cannot be used to find one of them.
    ID_TEXT = 5105,
    ID_CHECK_ALL = 10000,
    ID_CLEAR_ALL = 10001
};

void SetHelp(wxWindow* window, const wxString& text)
{
    window->SetHelpText(text);
    window->SetToolTip(text);
}
} // namespace

tsDocumentSelectionPanel::tsDocumentSelectionPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                   const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style, "panel")
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    m_tree = new wxCheckTreeCtrl(this, ID_TREE, wxDefaultPosition, wxSize(100, 200), wxTR_HAS_BUTTONS);
    SetHelp(m_tree, _("Check the documents you wish to include."));
    sizer->Add(m_tree, 1, wxEXPAND | wxALL, 5);
    m_tree->Bind(wxEVT_COMMAND_CHECKTREE_TOGGLED, &tsDocumentSelectionPanel::OnItemChecked, this);
    // The requested size becomes the minimum, so a surrounding sizer can stretch the panel but
    // does not plan for less.
    SetMinSize(size);
    Layout();
}

// Populate asks this for each item's text, so an override changes the labels from the next
// Populate on.
wxString tsDocumentSelectionPanel::GetItemLabel(tsDocument* document) const
{
    return document ? document->GetTitle() : wxString();
}

// Starts from an empty tree each time, so earlier ticks are lost. With neither a root nor a
// project root the tree stays empty, and Recollect then empties the lists too.
void tsDocumentSelectionPanel::Populate(bool checked)
{
    m_tree->DeleteAllItems();
    tsDocument* root = m_root;
    if (!root && m_project)
        root = m_project->GetProjectRoot();
    if (root) {
        const wxString label = GetItemLabel(root);
        auto* data = new tsDocumentSelectionTreeItemData(root);
        const wxTreeItemId rootItem = m_tree->AddRoot(label, label, checked, data);
        // Depth first, children in their order, without recursion: a deep tree cannot run the stack out.
        std::vector<std::pair<tsDocument*, wxTreeItemId>> pending(1, {root, rootItem});
        while (!pending.empty()) {
            // With root children A and B, where A holds A1, the root's turn appends A and B and
            // stacks B, then A. A's turn comes next and appends A1; B's follows.
            const auto [document, item] = pending.back();
            pending.pop_back();
            std::vector<std::pair<tsDocument*, wxTreeItemId>> children;
            for (tsDocument* child : document->GetChildren()) {
                if (!child)
                    continue;
                const wxString childLabel = GetItemLabel(child);
                children.emplace_back(child, m_tree->AppendItem(item, childLabel, childLabel, checked,
                                                                new tsDocumentSelectionTreeItemData(child)));
            }
            // Stacked in reverse so that the first child ends up on top and is handled next.
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
        m_tree->ExpandAll();
        m_tree->SelectItem(rootItem);
        m_tree->EnsureVisible(rootItem);
    }
    Recollect();
}

// Rebuilds the lists from the ticks now in the tree. The ids and the checked documents are filled
// side by side, so an index means the same document in both. With A ticked, its child A1 clear and
// B ticked, the full list is A, A1, B and the checked one A, B.
void tsDocumentSelectionPanel::Recollect()
{
    m_checkedIds.Clear();
    m_checkedDocuments.clear();
    m_allDocuments.clear();
    const wxTreeItemId rootItem = m_tree->GetRootItem();
    if (!rootItem.IsOk())
        return;
    std::vector<wxTreeItemId> pending;
    wxTreeItemIdValue cookie;
    std::vector<wxTreeItemId> top;
    for (wxTreeItemId child = m_tree->GetFirstChild(rootItem, cookie); child.IsOk();
         child = m_tree->GetNextChild(rootItem, cookie))
        top.push_back(child);
    // The walk starts at the root's children, which keeps the root's own document out of the lists
    // even when its box is ticked.
    pending.assign(top.rbegin(), top.rend());
    while (!pending.empty()) {
        const wxTreeItemId item = pending.back();
        pending.pop_back();
        // An item with data of another type or without a document adds nothing, but its children
        // are still visited.
        auto* data = dynamic_cast<tsDocumentSelectionTreeItemData*>(m_tree->GetItemData(item));
        if (data && data->GetDocument()) {
            m_allDocuments.push_back(data->GetDocument());
            if (data->GetChecked()) {
                m_checkedIds.Add(data->GetDocument()->GetId());
                m_checkedDocuments.push_back(data->GetDocument());
            }
        }
        std::vector<wxTreeItemId> children;
        wxTreeItemIdValue inner;
        for (wxTreeItemId child = m_tree->GetFirstChild(item, inner); child.IsOk();
             child = m_tree->GetNextChild(item, inner))
            children.push_back(child);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

// Ticking spreads down and, unless SetCheckAncestors turned that off, up; clearing spreads down
// only. Ticking A1 ticks its parent A too, while clearing A1 leaves A ticked. Recollect comes last
// so that the lists include the boxes changed here.
void tsDocumentSelectionPanel::OnItemChecked(wxCheckTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    m_tree->CheckDescendants(item, event.GetChecked());
    if (event.GetChecked() && m_checkAncestors)
        m_tree->CheckAncestors(item, true);
    Recollect();
}

// Does not call Recollect itself; TransferDataFromWindow brings the lists up to date when the
// dialog is accepted.
void tsDocumentSelectionPanel::SetAll(bool checked)
{
    const wxTreeItemId rootItem = m_tree->GetRootItem();
    if (!rootItem.IsOk())
        return;
    m_tree->CheckDescendants(rootItem, checked);
    m_tree->CheckItem(rootItem, checked);
}

bool tsDocumentSelectionPanel::TransferDataFromWindow()
{
    if (!wxPanel::TransferDataFromWindow())
        return false;
    Recollect();
    return true;
}

// Second step after the default constructor. The panel is made here, so GetPanel returns null
// before this has run.
bool tsPrintProjectSelectionsDialog::Create(bool preview, tsDocument* root, wxWindow* parent, wxWindowID id,
                                            const wxString& title, const wxPoint& pos, const wxSize& size,
                                            long style)
{
    m_root = root;
    m_preview = preview;
    // Extra styles have to be in place before the window is created. The recursive one lets
    // validation and data transfer reach controls inside nested windows.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxWS_EX_CONTEXTHELP);
    if (!wxScrollingDialog::Create(parent, id, title, pos, size, style))
        return false;

    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* main = new wxBoxSizer(wxVERTICAL);
    top->Add(main, 1, wxEXPAND | wxALL, border);
    m_heading = new wxStaticText(this, ID_TEXT, wxString());
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    m_heading->SetFont(bold);
    main->Add(m_heading, 0, wxALL, border);
    m_description = new wxStaticText(this, ID_TEXT, wxString());
    main->Add(m_description, 0, wxALL, border);
    main->Add(border, border, 0);
    main->Add(new wxStaticText(this, ID_TEXT, _("&Selections:")), 0, wxLEFT | wxRIGHT | wxTOP, border);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    main->Add(row, 1, wxEXPAND);
    m_panel = new tsDocumentSelectionPanel(this, ID_PANEL, wxDefaultPosition,
                                           ConvertDialogToPixels(wxSize(233, 185)),
                                           wxTAB_TRAVERSAL | wxBORDER_NONE);
    row->Add(m_panel, 1, wxEXPAND | wxALL, border);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    row->Add(buttons, 0);
    buttons->Add(new wxButton(this, ID_CHECK_ALL, _("C&heck All")), 0, wxEXPAND | wxALL, border);
    buttons->Add(new wxButton(this, ID_CLEAR_ALL, _("Clear &All")), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM,
                 border);
    main->Add(border, border, 0);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    main->Add(bottom, 0, wxEXPAND);
    // The validator keeps the address of m_showNextTime and moves the value between the member and
    // the box during data transfers.
    auto* showNext = new wxCheckBox(this, ID_SHOW_NEXT_TIME, _("Show &next time"), wxDefaultPosition,
                                    wxDefaultSize, 0, wxGenericValidator(&m_showNextTime));
    SetHelp(showNext, _("Clear to avoid showing this dialog in future."));
    bottom->Add(showNext, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    showNext->Hide();
    AddDialogButtonRow(this, bottom, wxOK | wxCANCEL | wxHELP, 1, wxALIGN_CENTER_VERTICAL);
    if (wxWindow* help = FindWindow(wxID_HELP))
        SetHelp(help, _("Shows further help."));

    // Both must be set before Populate. A null root gives a null project as well, and so an empty
    // tree.
    m_panel->SetRootDocument(root);
    m_panel->SetProject(root ? root->GetProject() : nullptr);
    m_panel->Populate(true);

    // The labels are filled in before the sizer measures the dialog, so that its minimum size has
    // room for them.
    m_heading->SetLabel(GetHeading());
    m_description->SetLabel(GetDescription());

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_panel->SetAll(true); }, ID_CHECK_ALL);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_panel->SetAll(false); }, ID_CLEAR_ALL);
    // Without a project manager or a help topic the button does nothing.
    Bind(wxEVT_BUTTON,
         [this](wxCommandEvent&) {
             tsProjectManager* manager = tsProjectManager::Get();
             if (manager && !m_helpTopic.empty())
                 manager->ShowHelp(m_helpTopic, this);
         },
         wxID_HELP);
    top->SetSizeHints(this);
    Centre(wxBOTH);
    // The keyboard starts in the tree, where the choice is made, not on the OK button.
    m_panel->GetTree()->SetFocus();
    return true;
}

// Custom wording counts only when both custom texts are set. GetDescription makes the same test,
// so the two labels come from the same set; a custom title alone still gives the standard pair.
wxString tsPrintProjectSelectionsDialog::GetHeading() const
{
    if (!m_customTitle.empty() && !m_customDescription.empty())
        return m_customTitle;
    return m_preview ? _("Preview Project") : _("Print Project");
}

wxString tsPrintProjectSelectionsDialog::GetDescription() const
{
    if (!m_customTitle.empty() && !m_customDescription.empty())
        return m_customDescription;
    return m_preview ? _("Choose the parts of the project you wish to preview.")
                     : _("Choose the parts of the project you wish to print.");
}

bool tsPrintProjectSelectionsDialog::TransferDataToWindow()
{
    return wxScrollingDialog::TransferDataToWindow() && m_panel->TransferDataToWindow();
}

// The panel is called directly so that its lists are rebuilt before the caller reads them. When
// the dialog's own transfer fails, this call is skipped.
bool tsPrintProjectSelectionsDialog::TransferDataFromWindow()
{
    return wxScrollingDialog::TransferDataFromWindow() && m_panel->TransferDataFromWindow();
}
