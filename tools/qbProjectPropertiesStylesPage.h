#pragma once

// The "Styles" page of the project properties: the project's style sheets, each sheet's styles with
// a preview and a description, the operations on whole sheets (add, delete, properties, save to and
// import from ".stylesheet" files), the link styles, bulk changes of many styles, and the
// project-wide style options (the scraps style sheet, whether missing standard styles are restored
// on loading, the styles the spelling checker skips). It works
// on the open dialog's working copy; nothing reaches the project before the dialog is confirmed.

#include "documents/StylesPageSelection.h"

#include <wx/bitmap.h>
#include <wx/dynarray.h>
#include <wx/panel.h>

class wxCheckBox;
class wxComboBox;
class wxMenu;
class wxNotebook;
class wxRichTextAttr;
class wxRichTextCtrl;
class wxRichTextStyleListCtrlEnh;
class wxRichTextStyleSheet;
class wxStaticText;
class wxTextCtrl;
class wxUpdateUIEvent;

class qbProjectPropertiesStylesPage : public wxPanel
{
public:
    enum
    {
        ID_STYLES_PAGE = 26720,
        ID_NOTEBOOK = 26721,
        ID_SHEET_CHOOSER = 26722,
        ID_SHEET_DESCRIPTION = 26723,
        ID_STYLE_LIST = 26724,
        ID_PREVIEW = 26725,
        ID_STYLE_DESCRIPTION = 26726,
        ID_RESTORE_STANDARD_STYLES = 26727,
        ID_IGNORED_STYLES = 26728,
        ID_SCRAPS_SHEET = 26729,
        ID_EDIT_STYLE = 26730,
        ID_DELETE_STYLE = 26731,
        ID_NEW_STYLE = 26732,
        ID_NEW_PARAGRAPH_STYLE = 26733,
        ID_NEW_CHARACTER_STYLE = 26734,
        ID_NEW_LIST_STYLE = 26735,
        ID_NEW_BOX_STYLE = 26736,
        ID_ADD_SHEET = 26737,
        ID_DELETE_SHEET = 26738,
        ID_SHEET_PROPERTIES = 26739,
        ID_IMPORT_SHEETS = 26740,
        ID_SAVE_SHEETS = 26741,
        ID_LINK_STYLES = 26742,
        ID_MORE_OPTIONS = 26743,
        ID_APPLY_FORMATTING = 26744,
        ID_RESET_FORMATTING = 26745,
        ID_BULK_DELETION = 26746
    };

    qbProjectPropertiesStylesPage() = default;
    ~qbProjectPropertiesStylesPage() override;
    qbProjectPropertiesStylesPage(wxWindow* parent, wxWindowID id = ID_STYLES_PAGE,
                                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                  long style = wxTAB_TRAVERSAL)
    {
        Create(parent, id, pos, size, style);
    }
    bool Create(wxWindow* parent, wxWindowID id = ID_STYLES_PAGE, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    void UpdateStyleSheetChooser();
    // Shows the sheet's styles (none: an empty list).
    void ShowStyleSheet(wxRichTextStyleSheet* sheet);
    // Row -1 is the selected row.
    void ShowStylePreview(int row);
    void ClearPreview();

    wxRichTextStyleSheet* GetShownSheet() const { return m_shownSheet; }
    wxComboBox* GetSheetChooser() const { return m_sheetChooser; }
    wxStaticText* GetSheetDescription() const { return m_sheetDescription; }
    wxRichTextStyleListCtrlEnh* GetStyleList() const { return m_styleList; }
    wxRichTextCtrl* GetPreview() const { return m_preview; }
    wxStaticText* GetStyleDescription() const { return m_styleDescription; }
    wxComboBox* GetScrapsChooser() const { return m_scrapsChooser; }

    // The sheet, and the kind (1 paragraph, 2 character, 3 list, 4 box; -1 none) and name of the
    // style, to show first the next time the page is made; each is used once.
    static void SetPendingStyleSheet(const wxString& name) { sm_pendingStyleSheet = name; }
    static const wxString& GetPendingStyleSheet() { return sm_pendingStyleSheet; }
    static void SetPendingStyle(int kind, const wxString& name) { qbStylesPageSelection::Set(kind, name); }

    // The selected style through the formatting dialog: a new name that a style of the same kind
    // already has is refused, and the old name stays. True when the sheet changed.
    bool EditSelectedStyle();
    // The selected style, once the user agrees. True when it went.
    bool DeleteSelectedStyle();
    // Asks for a new style of the kind (1 character, 2 paragraph, 3 list, 4 box) in the shown sheet
    // and selects it. True when one was added.
    bool NewStyleOfKind(int kind);

    // Whole sheets and many styles at once, on the working copy. Each asks what its button asks and
    // is true when the working copy changed (saving: when the file was written).
    bool AddStyleSheet();
    bool DeleteStyleSheet();
    bool EditStyleSheetProperties();
    // The checked rows of the chooser, in its order, with the shortcuts of their styles; a path
    // without an extension gets ".stylesheet". A failure is reported.
    bool SaveStyleSheetsTo(const wxArrayInt& rows, wxString path);
    // Sheets of a name the working copy has are merged or replaced as the user answers, once for
    // the file; the others are appended. A file that cannot be read is reported.
    bool ImportStyleSheetsFrom(const wxString& path);
    bool EditLinkStyles();
    // Every attribute the formatting sets replaces the paragraph styles' own, in the shown sheet.
    bool ApplyFormattingToParagraphStyles(const wxRichTextAttr& formatting);
    // The selected paragraph style keeps its name, base style and description, nothing else.
    bool ResetSelectedFormatting();
    // The names, each the first style of the kind (0 any, else the list's kinds) in the shown sheet.
    bool DeleteStyles(const wxArrayString& names, int kind);
    // The names of the list's rows, sorted, that bulk deletion offers.
    wxArrayString GetBulkDeletionChoices() const;

    static bool ShowToolTips();
    wxBitmap GetBitmapResource(const wxString& name);

private:
    void CreateControls();
    void OnAddStyleSheet(wxCommandEvent& event);
    void OnDeleteStyleSheet(wxCommandEvent& event);
    void OnStyleSheetProperties(wxCommandEvent& event);
    void OnSaveStyleSheets(wxCommandEvent& event);
    void OnImportStyleSheets(wxCommandEvent& event);
    void OnLinkStyles(wxCommandEvent& event);
    void OnMoreOptions(wxCommandEvent& event);
    void OnApplyFormattingToParagraphStyles(wxCommandEvent& event);
    void OnResetFormatting(wxCommandEvent& event);
    void OnBulkStyleDeletion(wxCommandEvent& event);
    void OnUpdateDeleteStyleSheet(wxUpdateUIEvent& event);
    void OnUpdateStyleSheetProperties(wxUpdateUIEvent& event);
    void OnUpdateResetFormatting(wxUpdateUIEvent& event);
    // The configuration page's pending edits stored and its shown configuration reloaded, after
    // the sheets it can name changed.
    void RefreshConfigurations();
    // The scraps sheet chosen so far stored, then the chooser filled from the sheets; the old name
    // of a renamed sheet becomes the new one.
    void StoreScrapsChoice();
    void FillScrapsChooser();
    void RefillScrapsChooser(const wxString& renamedFrom = wxString(), const wxString& renamedTo = wxString());
    // The sheet the chooser's row names; null when none is chosen.
    wxRichTextStyleSheet* ChosenSheet() const;
    // The chooser refilled and the row shown (the first when out of range); nothing without sheets.
    void ShowSheetAt(int row);
    bool IsReadOnly() const;
    void OnEditStyle(wxCommandEvent& event);
    void OnDeleteStyle(wxCommandEvent& event);
    void OnUpdateEditStyle(wxUpdateUIEvent& event);
    void OnUpdateDeleteStyle(wxUpdateUIEvent& event);
    void OnNewStyle(wxCommandEvent& event);
    void OnNewStyleOfKind(wxCommandEvent& event);
    void OnUpdateEditable(wxUpdateUIEvent& event);
    // The dialog is told which sheet changed, so that documents using it are brought up to date.
    void MarkSheetChanged();
    wxWindow* CreateSheetsTab(wxNotebook* notebook);
    wxWindow* CreateOptionsTab(wxNotebook* notebook);
    void OnStyleSheetSelected(wxCommandEvent& event);
    void OnStyleSelected(wxCommandEvent& event);

    wxComboBox* m_sheetChooser = nullptr;
    wxStaticText* m_sheetDescription = nullptr;
    wxRichTextStyleListCtrlEnh* m_styleList = nullptr;
    wxRichTextCtrl* m_preview = nullptr;
    wxStaticText* m_styleDescription = nullptr;
    wxCheckBox* m_restoreStandardStyles = nullptr;
    wxTextCtrl* m_ignoredStyles = nullptr;
    wxComboBox* m_scrapsChooser = nullptr;
    wxRichTextStyleSheet* m_shownSheet = nullptr;
    wxMenu* m_newStyleMenu = nullptr;
    wxMenu* m_optionsMenu = nullptr;

    static wxString sm_pendingStyleSheet;

    wxDECLARE_DYNAMIC_CLASS(qbProjectPropertiesStylesPage);
};
