#pragma once

// The list of what can be placed in rich text (pictures, links, notes, rules, fields, HTML tags and the
// author's own custom tags), searchable by name or description, and the insertion of a chosen entry at
// the caret of an editor. Shown in the object selection dialog of the editor's Insert > Object command.

#include "ui/wxListSearchHelper.h"

#include <wx/dialog.h>
#include <wx/htmllbox.h>
#include <wx/panel.h>

class qbProject;
class wxBitmapButton;
class wxRichTextCtrl;
class wxRichTextEditorObjectRegistry;
class wxRichTextEditorObjectRegistryItem;
class wxSearchCtrl;

// Shows every item of a registry, in registry order (which is name order).
class qbObjectPaletteListBox : public wxHtmlListBox
{
public:
    qbObjectPaletteListBox(wxWindow* parent, wxWindowID id);

    // None empties the list.
    void SetRegistry(wxRichTextEditorObjectRegistry* registry);
    wxRichTextEditorObjectRegistry* GetRegistry() const { return m_registry; }
    void RebuildDisplayOrder();
    // The row count follows the display order; named apart from the window's own Refresh.
    void RefreshList();
    // Null for a row out of range or without a registry.
    wxRichTextEditorObjectRegistryItem* GetItem(int row) const;
    int GetRowCount() const { return static_cast<int>(m_displayOrder.size()); }

    // The row's page: the name and, smaller and grey, the description cut to 1000 characters.
    static wxString MakeItemHTML(const wxRichTextEditorObjectRegistryItem& item, bool darkBackground);

protected:
    wxString OnGetItem(size_t n) const override;

private:
    void OnChar(wxKeyEvent& event);

    wxRichTextEditorObjectRegistry* m_registry = nullptr;
    std::vector<size_t> m_displayOrder;
};

// Matches are display rows as decimal text: the items whose name begins with the text, else those whose
// description holds it, both ignoring case.
class qbObjectPaletteSearchHelper : public wxListSearchHelper
{
public:
    void FindMatches(wxWindow* target, const wxString& text) override;
    void ShowMatch(wxWindow* target, const wxString& item) override;
};

class qbObjectPalettePanel : public wxPanel
{
public:
    enum
    {
        ID_LIST = 26050,
        ID_EDIT_OBJECT = 26051,
        ID_DELETE_CUSTOM_OBJECT = 26052,
        ID_INSERT_START_TAG = 26053,
        ID_INSERT_END_TAG = 26054,
        ID_INSERT = 26055,
        ID_MAKE_CUSTOM_TAG = 26056,
        ID_SEARCH = 26057,
        ID_PREVIOUS = 26058,
        ID_NEXT = 26059
    };

    qbObjectPalettePanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // Places one item at the caret of the editor, or round its selection: a command item runs its
    // command as the menu would, a tag item writes its start and/or end object and opens the tag's
    // editor when the tag asks for it. Nothing without an editor.
    static void InsertObject(wxRichTextCtrl* editor, const wxRichTextEditorObjectRegistryItem& item,
                             bool useStart, bool useEnd);
    // The first item of the project's list whose tag name is the key, with start and end; nothing when
    // the editor, the project or the item is missing.
    static void InsertObjectByKey(wxRichTextCtrl* editor, const wxString& key, qbProject* project);
    // Whether the project's list has, or would have, an item of that tag name.
    static bool CanInsertByKey(qbProject* project, const wxString& key);

    qbObjectPaletteListBox* GetList() const { return m_list; }
    wxSearchCtrl* GetSearchCtrl() const { return m_search; }
    qbObjectPaletteSearchHelper& GetListSearch() { return m_listSearch; }
    wxRichTextCtrl* GetEditor() const { return m_editor; }
    void SetEditor(wxRichTextCtrl* editor) { m_editor = editor; }
    void SetContextMenuHandledAlone(bool alone) { m_contextMenuAlone = alone; }
    void SetActivationInserts(bool inserts) { m_activationInserts = inserts; }
    void SetDialogMode(bool dialogMode) { m_dialogMode = dialogMode; }
    bool IsDialogMode() const { return m_dialogMode; }

    // The "Object Properties" dialog for one item: a custom tag's HTML attributes and, for every item,
    // how its objects show in the editor. What the user confirms goes back into the item, the tag
    // description or the highlighting entry the item shows with. True when confirmed.
    bool ShowObjectProperties(wxRichTextEditorObjectRegistryItem& item);

    // Double-click, or Enter with fewer than two matches.
    void Activate();
    // Enter in the search box.
    void SearchEnter();

private:
    void OnActivate(wxCommandEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnInsert(wxCommandEvent& event);
    void OnEditObject(wxCommandEvent& event);
    void OnMakeCustomTag(wxCommandEvent& event);
    void OnDeleteCustomObject(wxCommandEvent& event);
    void OnSearchText(wxCommandEvent& event);
    void OnSearchEnter(wxCommandEvent& event);
    void OnSearchKey(wxKeyEvent& event);
    void OnPrevious(wxCommandEvent& event);
    void OnNext(wxCommandEvent& event);
    void OnUpdatePrevious(wxUpdateUIEvent& event);
    void OnUpdateNext(wxUpdateUIEvent& event);
    // The selected item, when the commands acting on it may run.
    wxRichTextEditorObjectRegistryItem* GetActionItem() const;

    qbObjectPaletteListBox* m_list = nullptr;
    wxRichTextCtrl* m_editor = nullptr;
    wxSearchCtrl* m_search = nullptr;
    bool m_contextMenuAlone = true;
    bool m_activationInserts = true;
    bool m_dialogMode = false;
    qbObjectPaletteSearchHelper m_listSearch;

    wxDECLARE_EVENT_TABLE();
};

class qbRichTextObjectSelectionDialog : public wxDialog
{
public:
    qbRichTextObjectSelectionDialog() = default;
    qbRichTextObjectSelectionDialog(wxWindow* parent, wxWindowID id = wxID_ANY,
                                    const wxString& caption = _("Objects"),
                                    const wxPoint& pos = wxDefaultPosition,
                                    const wxSize& size = wxSize(400, 450),
                                    long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = _("Objects"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 450),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    // Not owned; set before showing.
    void SetRegistry(wxRichTextEditorObjectRegistry* registry) { m_registry = registry; }
    // The selected item, or null.
    wxRichTextEditorObjectRegistryItem* GetSelection() const;
    qbObjectPalettePanel* GetPanel() const { return m_panel; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The name chosen last in this run; empty at start.
    static wxString& LastChosenName();

private:
    qbObjectPalettePanel* m_panel = nullptr;
    wxRichTextEditorObjectRegistry* m_registry = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbRichTextObjectSelectionDialog);
};
