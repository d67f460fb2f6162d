#pragma once

// The "Index" tab of the Indexes page: how the book's alphabetical index is written (title,
// styles, link format, separators, level styles, group headings, build options) and the index
// entries collected from the book. The settings go to the dialog's working copy; "Generate Index
// Now" builds the index page at once.

#include <wx/panel.h>

class qbIndexEntriesPanel;
class wxComboBox;
class wxNotebook;

class qbProjectPropertiesIndexPage : public wxPanel
{
public:
    enum
    {
        ID_TITLE = 26990,
        ID_TITLE_STYLE,
        ID_GROUP_STYLE,
        ID_LINK_STYLE,
        ID_LINK_FORMAT,
        ID_LINK_SEPARATOR,
        ID_ENTRY_SEPARATOR,
        ID_LEVEL1_STYLE,
        ID_LEVEL2_STYLE,
        ID_LEVEL3_STYLE,
        ID_LEVEL4_STYLE,
        ID_GROUP_TEXT,
        ID_LINKED_NUMBERS,
        ID_PERMUTATIONS,
        ID_AUTO_BUILD,
        ID_IGNORE_ACCENTS,
        ID_GENERATE_INDEX,
        ID_ENTRIES_PANEL
    };

    qbProjectPropertiesIndexPage() { Init(); }
    qbProjectPropertiesIndexPage(wxWindow* parent, wxWindowID id = wxID_ANY,
                                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                 long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    bool TransferDataFromWindow() override;

    static void FillParagraphStyles(wxComboBox* combo);
    static void FillCharacterStyles(wxComboBox* combo);

    qbIndexEntriesPanel* GetEntriesPanel() const { return m_entriesPanel; }
    wxNotebook* GetNotebook() const { return m_notebook; }

protected:
    // Whether the entries are collected again: wxYES, wxNO or wxCANCEL. Tests answer it themselves.
    virtual int AskRebuild();

private:
    void OnGenerateIndex(wxCommandEvent& event);
    void OnUpdateIfEditable(wxUpdateUIEvent& event);

    wxNotebook* m_notebook;
    qbIndexEntriesPanel* m_entriesPanel;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbProjectPropertiesIndexPage);
};
