/*
 * Extends the wx code editor for use as a direct child of the asset editor panel. Text changes are
 * passed on to that panel, and its fragments in turn supply the keywords for the Insert Block
 * command. The command runs from the context menu through a list of keywords, and a choice between
 * them if needed, to a pair of marker lines added to the text. With another kind of parent the
 * editor still works, but it reports no changes and inserts no blocks.
 */
#include "tools/qbAssetEditorCodeEditorCtrl.h"

#include "project/qbHtmlAssetFragments.h"
#include "tools/qbAssetEditorPanel.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/choicdlg.h>
#include <wx/menu.h>

#include <algorithm>

wxCodeEditorSettings* qbAssetEditorCodeEditorCtrl::sm_settings = nullptr;

qbAssetEditorCodeEditorCtrl::qbAssetEditorCodeEditorCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                         const wxSize& size, long style)
    : wxCodeEditorCtrl(parent, id, pos, size, style)
{
    Bind(wxEVT_CONTEXT_MENU, &qbAssetEditorCodeEditorCtrl::OnContextMenu, this);
    Bind(wxEVT_MENU, &qbAssetEditorCodeEditorCtrl::OnInsertBlock, this, ID_INSERT_BLOCK);
    Bind(wxEVT_STC_CHANGE, &qbAssetEditorCodeEditorCtrl::OnChange, this);
    // The context menu's Delete takes the selection, as the other edit commands act on it.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Clear(); }, wxID_DELETE);
}

void qbAssetEditorCodeEditorCtrl::OnChange(wxEvent& event)
{
    if (auto* panel = wxDynamicCast(GetParent(), qbAssetEditorPanel))
        panel->NoteEditorChanged();
    // Skipping lets other handlers of the same change event run as well.
    event.Skip();
}

void qbAssetEditorCodeEditorCtrl::OnContextMenu(wxContextMenuEvent& event)
{
    wxPoint position = event.GetPosition();
    // A menu opened from the keyboard carries no mouse position, so it appears at the caret. A
    // mouse position comes in screen coordinates, while PopupMenu takes client ones.
    position = position == wxDefaultPosition ? PointFromPosition(GetCurrentPos()) : ScreenToClient(position);
    ShowContextMenu(position);
}

void qbAssetEditorCodeEditorCtrl::ShowContextMenu(const wxPoint& position)
{
    wxMenu menu;
    if (!GetReadOnly()) {
        menu.Append(ID_INSERT_BLOCK, _("Insert Block"));
        menu.AppendSeparator();
    }
    menu.Append(wxID_UNDO, _("Undo"));
    menu.Append(wxID_REDO, _("Redo"));
    menu.AppendSeparator();
    menu.Append(wxID_CUT, _("Cut"));
    menu.Append(wxID_COPY, _("Copy"));
    menu.Append(wxID_PASTE, _("Paste"));
    menu.Append(wxID_DELETE, _("Delete"));
    menu.AppendSeparator();
    menu.Append(wxID_SELECTALL, _("Select All"));
    PopupMenu(&menu, position);
}

wxArrayString qbAssetEditorCodeEditorCtrl::GetBlockChoices() const
{
    wxArrayString choices;
    const auto* panel = wxDynamicCast(GetParent(), qbAssetEditorPanel);
    if (!panel || !panel->GetFragments())
        return choices;
    for (const qbHtmlAssetFragment& fragment : panel->GetFragments()->GetFragments()) {
        if (fragment.m_keyword != wxS("TEMPLATE"))
            choices.Add(fragment.m_keyword);
    }
    // The order is by character code and case-sensitive, so "Zeta" comes before "alpha".
    std::sort(choices.begin(), choices.end(), [](const wxString& a, const wxString& b) { return a.compare(b) < 0; });
    return choices;
}

void qbAssetEditorCodeEditorCtrl::InsertBlock(const wxString& keyword)
{
    if (keyword.empty())
        return;
    // For the keyword "CSS" this adds the line "!{{{ CSS" and then "!}}} CSS", with nothing
    // between them. AddText leaves the caret after the closing line.
    AddText("!{{{ " + keyword + "\n" + "!}}} " + keyword + "\n");
}

void qbAssetEditorCodeEditorCtrl::OnInsertBlock(wxCommandEvent&)
{
    const auto* panel = wxDynamicCast(GetParent(), qbAssetEditorPanel);
    if (!panel || !panel->GetFragments())
        return;
    const wxArrayString choices = GetBlockChoices();
    // This test must come before choices[0] is read below. A single keyword is then used without
    // asking.
    if (choices.IsEmpty()) {
        wxMessageBoxEx(_("Sorry, there were no fragments apart from the template to make a block from."),
                       _("Insert Block"), wxOK | wxICON_INFORMATION, this);
        return;
    }
    wxString keyword = choices[0];
    if (choices.GetCount() > 1) {
        wxSingleChoiceDialog dialog(this, _("Fragment to use:"), _("Insert Block"), choices);
        if (dialog.ShowModal() != wxID_OK)
            return;
        keyword = dialog.GetStringSelection();
    }
    InsertBlock(keyword);
}
