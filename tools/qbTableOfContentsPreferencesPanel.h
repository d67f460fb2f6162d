/*
 * A panel that edits a wxTOCInfo owned by someone else: it keeps a pointer to the settings, not a
 * copy of them all. SetTOCInfo binds the settings, and the two transfer overrides move values
 * between them and the child controls. The fields of the level being shown are held apart in the
 * m_level members, so the number of the current level and those members belong together. In the
 * wizard a page hosts the panel, and the page's data transfer reaches it through the window
 * hierarchy.
 */
#pragma once

// The settings of one table of contents (its name, kind, page, title, styles, build options and
// the section range on a General tab; the matching styles of each level on a Levels tab), edited in
// place. The level controls edit a copy of the level shown, which goes back into the settings when
// another level is chosen or the data is transferred.

#include <wx/panel.h>

// Forward declarations are enough here because the header uses these types only through pointers
// and references; code that calls into them needs the real headers.
class wxChoice;
class wxComboBox;
class wxRadioButton;
class wxRichTextStyleSheet;
class wxSpinCtrl;
class wxSpinEvent;
class wxTextCtrl;
class wxTOCInfo;

class qbTableOfContentsPreferencesPanel : public wxPanel
{
public:
    // The values are written out, so adding an id does not shift the ones after it. They run from
    // 27002 to 27034, with 27003 unused in this list.
    enum
    {
        ID_GENERAL_PAGE = 27002,
        ID_TABLE_NAME = 27004,
        ID_TABLE_TYPE = 27005,
        ID_SECTION_ID = 27006,
        ID_SET_SECTION = 27007,
        ID_RESET_SECTION = 27008,
        ID_GUIDE_TYPE = 27009,
        ID_TITLE = 27010,
        ID_TITLE_STYLE = 27011,
        ID_LINK_STYLE = 27012,
        ID_ALWAYS_ADD = 27013,
        ID_OVERWRITE = 27014,
        ID_SECTION_DEPTH = 27015,
        ID_AUTO_BUILD = 27016,
        ID_SORT = 27017,
        ID_OPTIMISE_LINKS = 27018,
        ID_WHOLE_PROJECT = 27019,
        ID_RANGE = 27020,
        ID_RANGE_START = 27021,
        ID_RANGE_START_TEXT = 27022,
        ID_RANGE_END = 27023,
        ID_RANGE_END_TEXT = 27024,
        ID_LEVELS_PAGE = 27025,
        ID_EDITING_LEVEL = 27026,
        ID_MAX_LEVELS = 27027,
        ID_LEVEL_STYLE = 27028,
        ID_MATCH_STYLE = 27029,
        ID_MATCH_SECONDARY = 27030,
        ID_SECONDARY_STYLE = 27031,
        ID_HEADING_SEPARATOR = 27032,
        ID_GROUP_HEADINGS = 27033,
        ID_GROUP_SEPARATOR = 27034
    };

    // Sets up the members without making a window, so Create must follow before the panel can be
    // shown. The dynamic class macro below needs a constructor without arguments.
    qbTableOfContentsPreferencesPanel() { Init(); }
    qbTableOfContentsPreferencesPanel(wxWindow* parent, wxWindowID id = wxID_ANY,
                                      const wxPoint& pos = wxDefaultPosition,
                                      const wxSize& size = wxDefaultSize,
                                      long style = wxTAB_TRAVERSAL | wxNO_BORDER);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER);
    void Init();
    void CreateControls();

    // Binds the controls to the settings; none unbinds them.
    void SetTOCInfo(wxTOCInfo* info);
    // Hands out the bound object itself, even from a const panel, so changes made through it are
    // changes to the caller's settings.
    wxTOCInfo* GetTOCInfo() const { return m_tocInfo; }
    // Stores the pointer and nothing else; controls that are already filled are not refreshed by
    // this call.
    void SetStyleSheet(wxRichTextStyleSheet* sheet) { m_styleSheet = sheet; }
    wxRichTextStyleSheet* GetStyleSheet() const { return m_styleSheet; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool GetReadOnly() const { return m_readOnly; }

    // Overrides of the wxWindow pair, which is how a parent that validates recursively gets the
    // settings loaded and stored without knowing this class.
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // 1-based; -1 for none.
    void SetCurrentLevel(int level);
    // Can be -1 when no level is shown, so check it before using it to reach a level.
    int GetCurrentLevelIndex() const { return m_currentLevel; }
    // What choosing a kind in the type list does.
    void ApplyTableKind(const wxString& kind);

private:
    bool IsInWizard() const;
    void OnEditingLevel(wxSpinEvent& event);
    void OnEditingLevelText(wxCommandEvent& event);
    void OnTableType(wxCommandEvent& event);
    void OnWholeProject(wxCommandEvent& event);
    void OnChooseSection(wxCommandEvent& event);
    void OnResetSection(wxCommandEvent& event);
    void OnUpdateEditable(wxUpdateUIEvent& event);
    void OnUpdateRangeStart(wxUpdateUIEvent& event);
    void OnUpdateRangeEnd(wxUpdateUIEvent& event);
    void OnUpdateSecondary(wxUpdateUIEvent& event);
    void OnUpdateGroupSeparator(wxUpdateUIEvent& event);

    // Borrowed: the wizard passes the address of the settings inside its record, so the record has
    // to outlive the panel or be unbound first.
    wxTOCInfo* m_tocInfo;
    wxRichTextStyleSheet* m_styleSheet;
    int m_currentLevel;
    bool m_transferring;
    bool m_readOnly;

    // Working values of the level shown. Until they are written back, code that reads the settings
    // directly does not see edits held here.
    wxString m_levelStyleName;
    wxString m_levelMatchStyle;
    wxString m_levelSecondaryMatchStyle;
    wxString m_levelHeadingSeparator;
    wxString m_levelGroupSeparator;
    bool m_levelGroupHeadings;
    bool m_levelMatchSecondary;

    // Child windows, which wxWidgets destroys together with their parent, so these pointers are
    // never to be deleted by hand.
    wxTextCtrl* m_nameCtrl;
    wxChoice* m_typeChoice;
    wxTextCtrl* m_sectionIdCtrl;
    wxComboBox* m_guideTypeCtrl;
    wxTextCtrl* m_titleCtrl;
    wxComboBox* m_titleStyleCtrl;
    wxComboBox* m_linkStyleCtrl;
    wxWindow* m_alwaysAddCtrl;
    wxWindow* m_overwriteCtrl;
    wxWindow* m_sectionDepthCtrl;
    wxWindow* m_autoBuildCtrl;
    wxWindow* m_sortCtrl;
    wxWindow* m_optimiseCtrl;
    wxRadioButton* m_wholeProjectCtrl;
    wxRadioButton* m_rangeCtrl;
    wxTextCtrl* m_rangeStartText;
    wxTextCtrl* m_rangeEndText;
    wxSpinCtrl* m_editingLevelCtrl;
    wxSpinCtrl* m_maxLevelsCtrl;
    wxComboBox* m_levelStyleCtrl;
    wxComboBox* m_matchStyleCtrl;
    wxComboBox* m_secondaryStyleCtrl;
    wxWindow* m_matchSecondaryCtrl;
    wxWindow* m_groupHeadingsCtrl;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbTableOfContentsPreferencesPanel);
};
