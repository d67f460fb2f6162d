#pragma once

// Edits a project's link styles: each style's four visual states (normal, visited, hover, active),
// its enabled flag and the styles it applies to; on a second page, the link style of each category
// of links and of the current document. The caller hands in a copy and takes it back after OK.

#include "project/wxRichTextLinkStyles.h"

#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxCheckListBox;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxComboBox;
class wxPanel;
class wxRichTextStyleSheet;
class wxStaticText;
class wxTextCtrl;
class wxUICustomization;

class wxRichTextLinkStyleDialog : public wxDialog
{
public:
    enum
    {
        ID_LINK_STYLE_DIALOG = 10000,
        ID_LINK_STYLES = 10001,
        ID_ADD = 10002,
        ID_DELETE = 10003,
        ID_RENAME = 10004,
        ID_STANDARD = 10006,
        ID_DOCUMENT_STYLE = 10007,
        ID_PREVIEW = 10008,
        ID_STATE = 10009,
        ID_ALL_STATES = 10010,
        ID_UNDERLINING = 10011,
        ID_TEXT_COLOUR_MODE = 10012,
        ID_TEXT_COLOUR = 10013,
        ID_TEXT_COLOUR_SWATCH = 10014,
        ID_BACKGROUND_MODE = 10015,
        ID_BACKGROUND_COLOUR = 10016,
        ID_BACKGROUND_SWATCH = 10017,
        ID_CSS = 10018,
        ID_ASSOCIATED_STYLES = 10019,
        ID_BOLD = 10020,
        ID_ITALIC = 10021,
        ID_MORE = 10022,
        ID_ADD_PARAGRAPH_STYLE = 10023,
        ID_ADD_CHARACTER_STYLE = 10024,
        ID_NOTEBOOK = 10025,
        ID_STYLES_PAGE = 10026,
        ID_DEFAULTS_PAGE = 10027
    };

    wxRichTextLinkStyleDialog() = default;
    bool Create(wxWindow* parent, wxWindowID id = ID_LINK_STYLE_DIALOG,
                const wxString& caption = _("Link Styles"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // What the buttons do once a name was asked for; each answers what went wrong for the user,
    // empty when it worked or when there was nothing to do.
    wxString AddLinkStyle(const wxString& name);
    wxString RenameShownLinkStyle(const wxString& name);
    // Without asking.
    bool DeleteShownLinkStyle();
    void AddStandardLinkStyles();
    // Stores the controls, then shows the style (its row chosen) or the state.
    void SelectLinkStyle(int index);
    void SelectState(int state);
    // After "+C" or "+P": the name joins the associated styles.
    void AppendAssociatedStyle(const wxString& name);

    void StoreControls();
    void UpdateControls();
    void UpdateSample();
    void PopulateDefaults(bool ignoreChanges);
    bool AllStatesEqual(int index) const;
    int GetCurrentStyle() const { return m_currentStyle; }
    int GetCurrentState() const { return m_currentState; }
    // The category's combo box on the second page; null for no such category.
    wxComboBox* FindCategoryCtrl(const wxString& category) const;

    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static void SetHelpId(int id) { sm_helpId = id; }
    static bool ShowToolTips();

    // Set before Create: edited in place; the rows of the second page come from its categories.
    wxRichTextLinkStyles* m_linkStyles = nullptr;
    // May be null: the source of the names "+C" and "+P" offer.
    const wxRichTextStyleSheet* m_styleSheet = nullptr;
    // In and out: the document's default link style; empty for none.
    wxString m_documentLinkStyle;
    wxString m_documentName;
    bool m_showDocumentDefaults = true;
    bool m_readOnly = false;

    wxCheckListBox* m_listCtrl = nullptr;
    wxComboBox* m_documentStyleCtrl = nullptr;
    wxPanel* m_previewCtrl = nullptr;
    wxStaticText* m_previewText = nullptr;
    wxComboBox* m_stateCtrl = nullptr;
    wxCheckBox* m_allStatesCtrl = nullptr;
    wxComboBox* m_underliningCtrl = nullptr;
    wxComboBox* m_textColourModeCtrl = nullptr;
    wxTextCtrl* m_textColourCtrl = nullptr;
    wxColourPickerCtrl* m_textColourSwatch = nullptr;
    wxComboBox* m_backgroundModeCtrl = nullptr;
    wxTextCtrl* m_backgroundColourCtrl = nullptr;
    wxColourPickerCtrl* m_backgroundSwatch = nullptr;
    wxCheckBox* m_boldCtrl = nullptr;
    wxCheckBox* m_italicCtrl = nullptr;
    wxTextCtrl* m_cssCtrl = nullptr;
    wxTextCtrl* m_associatedStylesCtrl = nullptr;
    wxStaticText* m_documentLabel = nullptr;

private:
    void CreateControls();
    void PopulateLinkStyleList();
    void FillLinkStyleChoice(wxComboBox* combo, const wxString& value);
    bool IsStyleShown() const;
    wxRichTextLinkStyleSelector* ShownState();
    // Every category and the document default naming the old style name the new one (or none).
    void RenameReferences(const wxString& oldName, const wxString& newName);

    void OnLinkStyleSelected(wxCommandEvent& event);
    void OnLinkStyleToggled(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnRename(wxCommandEvent& event);
    void OnStandard(wxCommandEvent& event);
    void OnStateSelected(wxCommandEvent& event);
    void OnSampleChanged(wxCommandEvent& event);
    void OnColourModeSelected(wxCommandEvent& event);
    void OnColourTyped(wxCommandEvent& event);
    void OnSwatchChanged(wxColourPickerEvent& event);
    void OnMore(wxCommandEvent& event);
    void OnAddStyleName(wxCommandEvent& event);
    void OnComboSelected(wxCommandEvent& event);
    void OnComboText(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnUpdateHelp(wxUpdateUIEvent& event);
    void OnUpdateEditable(wxUpdateUIEvent& event);
    void OnUpdateShown(wxUpdateUIEvent& event);
    void OnUpdateAddStyleName(wxUpdateUIEvent& event);
    void OnUpdateDocumentStyle(wxUpdateUIEvent& event);
    void OnUpdateCategory(wxUpdateUIEvent& event);

    bool m_ignoreChanges = false;
    int m_currentStyle = -1;
    int m_currentState = 0;

    static wxUICustomization* sm_uiCustomization;
    static int sm_helpId;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextLinkStyleDialog);
    wxDECLARE_NO_COPY_CLASS(wxRichTextLinkStyleDialog);
};
