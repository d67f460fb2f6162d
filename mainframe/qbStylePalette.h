#pragma once

// The "Styles" page of the editor palette: the styles of the attached text, each drawn in its own
// formatting; a click applies one to the editor's selection, and its menu edits, makes and
// describes styles, each edit one undoable change of the project. Styles whose names hold "+" are
// the ones the editor makes from direct formatting: the program manages them.

#include "foundation/qbIdlePassRationing.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/wxRichTextStyleListCtrlEnh.h"

#include <wx/dialog.h>

#include <map>

class qbAdvancedFindDialog;
class qbEditorPalette;
class qbProject;
class wxCheckBox;
class wxConfigBase;
class wxRadioButton;
class wxRichTextStyleDefinition;
class wxToolBarCustomisationInfo;

struct qbStylePaletteOptions
{
    enum
    {
        AllStyles = 0,
        DocumentStyles = 1,
        ProjectStyles = 2
    };

    int m_styleMode = AllStyles;
    bool m_showFavourites = false;
    bool m_showShortcuts = true;

    bool operator==(const qbStylePaletteOptions& other) const
    {
        return m_styleMode == other.m_styleMode && m_showFavourites == other.m_showFavourites &&
               m_showShortcuts == other.m_showShortcuts;
    }
    bool operator!=(const qbStylePaletteOptions& other) const { return !(*this == other); }

    // A key the configuration lacks leaves its field as it is.
    bool Load(wxConfigBase& config);
    bool Save(wxConfigBase& config) const;
};

class qbStylePaletteOptionsDialog : public wxDialog
{
public:
    qbStylePaletteOptionsDialog() = default;
    qbStylePaletteOptionsDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                                long style = wxDEFAULT_DIALOG_STYLE);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185), long style = wxDEFAULT_DIALOG_STYLE);

    void SetOptions(const qbStylePaletteOptions& options) { m_options = options; }
    const qbStylePaletteOptions& GetOptions() const { return m_options; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxRadioButton* GetModeButton(int mode) const { return mode >= 0 && mode < 3 ? m_modes[mode] : nullptr; }
    wxCheckBox* GetFavouritesBox() const { return m_favourites; }
    wxCheckBox* GetShortcutsBox() const { return m_shortcuts; }

private:
    void OnUpdateFavourites(wxUpdateUIEvent& event);

    qbStylePaletteOptions m_options;
    wxRadioButton* m_modes[3] = {nullptr, nullptr, nullptr};
    wxCheckBox* m_favourites = nullptr;
    wxCheckBox* m_shortcuts = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbStylePaletteOptionsDialog);
};

class qbRichTextStyleListCtrl : public wxRichTextStyleListCtrlEnh
{
public:
    enum
    {
        ID_MANAGE_STYLES = 26004,
        ID_EDIT_STYLE = 26001,
        ID_DELETE_STYLE = 26002,
        ID_NEW_CHARACTER_STYLE = 26005,
        ID_NEW_PARAGRAPH_STYLE = 26006,
        ID_NEW_LIST_STYLE = 26007,
        ID_NEW_BOX_STYLE = 26008,
        ID_DESCRIBE_STYLE = 26009,
        ID_HIDE_TOOLBAR = 26010,
        ID_CLEAR_FORMATTING = 26011,
        ID_SELECT_SPAN = 26012,
        ID_FIND_STYLE = 26013,
        ID_OPTIONS = 26014,
        ID_EDIT_SHORTCUT = 26015,
        ID_NEW_CHARACTER_STYLE_FROM_FORMATTING = 26016,
        ID_NEW_PARAGRAPH_STYLE_FROM_FORMATTING = 26017,
        ID_SHOW_OCCURRENCES = 26018,
        ID_REPLACE_STYLE = 26019,
        ID_HELP = 5009,
        ID_EDITOR_CLEAR_FORMATTING = 7050
    };

    qbRichTextStyleListCtrl() = default;
    qbRichTextStyleListCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                            const wxSize& size = wxDefaultSize, long style = 0);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

    void SetPalette(qbEditorPalette* palette) { m_palette = palette; }
    qbEditorPalette* GetPalette() const { return m_palette; }
    qbStylePaletteOptions& GetOptions() { return m_options; }
    void SetOptions(const qbStylePaletteOptions& options) { m_options = options; }

    void UpdateStyles() override;
    wxString DecorateStyleName(const wxString& name, wxRichTextStyleDefinition* def) override;
    bool ShowContextMenu(bool fromListCtrl, const wxPoint& pos, wxWindow* window) override;
    bool IsApplyBlocked() override { return IsReadOnly(); }
    bool ShowToolTips() override;

    bool IsReadOnly();
    // The sheet that edits change: the attached document's project sheet; none without a document.
    wxRichTextStyleSheet* GetProjectStyleSheet();
    wxRichTextStyleDefinition* GetSelectedStyle() const;
    qbProject* GetProject();
    // After a style was edited or made: the project is modified and its documents take the sheet.
    virtual void OnStyleSheetChanged(wxRichTextStyleSheet* sheet);

    // While the document changes, the list of the styles it uses is rebuilt at most every few seconds.
    void RequestDeferredRefresh();
    bool IsRefreshPending() const { return m_refreshPending; }
    // The whole seconds of the request; tests move it back to see the refresh happen.
    void SetRefreshRequestTime(long seconds) { m_refreshRequestTime = seconds; }

    // The style menu for the style (may be none), the caller's to delete. Kept apart from showing it,
    // so that what the menu offers can be looked at without a pop-up.
    wxMenu* BuildStyleMenu(wxRichTextStyleDefinition* style);

    // The handlers, callable without a menu; false when nothing was done.
    bool EditStyle(wxRichTextStyleDefinition* style);
    wxRichTextStyleDefinition* NewStyle(int kind, bool fromFormatting);
    bool EditStyleShortcut(wxRichTextStyleDefinition* style);
    bool SelectCharacterStyleSpan();
    bool ShowOptionsDialog();
    bool DeleteStyle(wxRichTextStyleDefinition* style);
    // The project-wide find dialog, looking for text in the style and nothing else; none without a
    // style, a project or the main window.
    qbAdvancedFindDialog* FindTextInStyle(wxRichTextStyleDefinition* style);
    // The replace style dialog for the style, shown modally over a copy of the editor's or the
    // project's sheet; false without a style or a project.
    bool ReplaceStyle(wxRichTextStyleDefinition* style);
    // The style's kind as the replace style dialog and the inspector's formatting options number
    // it: paragraph 1, character 2, list 3, box 4.
    static int KindNumber(const wxRichTextStyleDefinition* style);
    // The inspector lists where the style stands in the text; false without a style or an inspector.
    bool ShowOccurrences(wxRichTextStyleDefinition* style);
    // The project properties on their Styles page.
    bool ManageStyles();
    // The attached view's horizontal toolbar is put away in every open editor that shows it.
    bool HideViewToolBar();
    // The registry of the attached view's horizontal toolbar while that bar is shown; none otherwise.
    wxToolBarCustomisationInfo* ShownViewToolBar() const;

    // Whether the program manages the style (a name holding "+").
    static bool IsManagedStyle(const wxString& name) { return IsAutomaticStyleName(name); }
    // 1 character, 2 paragraph, 3 list, 4 box, 0 none; from the definition's class.
    static int StyleKind(const wxRichTextStyleDefinition* def);

protected:
    void OnIdle(wxIdleEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnMenuCommand(wxCommandEvent& event);
    void OnUpdateDescribe(wxUpdateUIEvent& event);

private:
    wxRichTextStyleDefinition* CommandStyle() const;
    // A document that the palette's current view edits, or none.
    class tsRichTextDocument* AttachedDocument() const;
    void AddUsedStyleKeys(wxArrayString& keys);
    void RefreshPaletteSheet();

    // The style names a stored document uses, by kind (paragraph, character, list, box), with the
    // length and hash of the stored form they were read from: listing the styles used in the project
    // decodes again only the documents whose stored text changed since.
    struct UsedStyleNames
    {
        size_t length = 0;
        size_t hash = 0;
        wxArrayString names[4];
    };
    const UsedStyleNames* StoredUsedStyleNames(class tsRichTextDocument& document);
    std::map<int, UsedStyleNames> m_usedStyleNames;

    qbEditorPalette* m_palette = nullptr;
    bool m_refreshPending = false;
    long m_refreshRequestTime = 0;
    qbIdlePassLater m_refreshPass;
    qbStylePaletteOptions m_options;
    wxRichTextStyleDefinition* m_menuStyle = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbRichTextStyleListCtrl);
    wxDECLARE_EVENT_TABLE();
};
