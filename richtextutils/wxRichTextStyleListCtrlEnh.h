#pragma once

// A panel for browsing and applying the styles of a style sheet: the style list, a short description of
// the focused style (or of the styles at the caret of the attached editor), a choice of the kinds
// listed, an optional "More" button and a search row. At idle time it follows the editor's caret.

#include "ui/wxListSearchHelper.h"

#include <wx/html/htmlwin.h>
#include <wx/panel.h>

class wxBitmapButtonEx;
class wxButton;
class wxChoice;
class wxFixedSearchCtrl;
class wxRichTextAttr;
class wxRichTextCtrl;
class wxRichTextStyleDefinition;
class wxRichTextStyleListBoxEnh;
class wxRichTextStyleListCtrlEnh;
class wxRichTextStyleSheet;
class wxTextCtrl;
class wxWindow;
class RichTextAttributeRecord;

// The window under the list that shows a style's description.
class wxRichTextStyleDescriptionWindow : public wxHtmlWindow
{
public:
    wxRichTextStyleDescriptionWindow(wxWindow* parent, wxWindowID id = wxID_ANY,
                                     const wxPoint& pos = wxDefaultPosition,
                                     const wxSize& size = wxDefaultSize, long style = wxHW_DEFAULT_STYLE);

    void OnLinkClicked(const wxHtmlLinkInfo& link) override;

    // Where a link is handed over to the desktop; tests replace it.
    static void SetLinkOpener(bool (*opener)(const wxString& url));

protected:
    void OnContextMenu(wxContextMenuEvent& event);
    void OnRightUp(wxMouseEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};

class wxRichTextStyleListCtrlSearchHelper : public wxListSearchHelper
{
public:
    void FindMatches(wxWindow* target, const wxString& text) override;
    void ShowMatch(wxWindow* target, const wxString& item) override;
};

class wxRichTextStyleListCtrlEnhSearchCtrlEventHandler : public wxEvtHandler
{
public:
    explicit wxRichTextStyleListCtrlEnhSearchCtrlEventHandler(wxRichTextStyleListCtrlEnh* ctrl) : m_ctrl(ctrl)
    {
    }

    void OnKeyDown(wxKeyEvent& event);

private:
    wxRichTextStyleListCtrlEnh* m_ctrl;

    wxDECLARE_EVENT_TABLE();
};

class wxRichTextStyleListCtrlEnh : public wxPanel
{
public:
    enum
    {
        // Window style bits of Create.
        StyleHideTypeSelector = 0x1000,
        StyleMoreButton = 0x2000
    };
    enum
    {
        ID_SEARCH = 30510,
        ID_PREVIOUS_RESULT = 30511,
        ID_NEXT_RESULT = 30512
    };

    wxRichTextStyleListCtrlEnh() = default;
    wxRichTextStyleListCtrlEnh(wxWindow* parent, wxWindowID id = wxID_ANY,
                               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                               long style = 0);
    ~wxRichTextStyleListCtrlEnh() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

    void SetStyleSheet(wxRichTextStyleSheet* sheet);
    wxRichTextStyleSheet* GetStyleSheet() const;
    void SetRichTextCtrl(wxRichTextCtrl* ctrl);
    wxRichTextCtrl* GetRichTextCtrl() const;
    int GetStyleType() const;
    void SetStyleType(int type);

    static int StyleIndexToType(int index);
    static int StyleTypeToIndex(int type);
    static wxBitmap GetArtBitmap(const wxString& artName);
    // Splits "text|custom CSS"; false for an empty description.
    static bool SplitStyleDescription(const wxString& description, wxString& text, wxString& css);

    virtual void UpdateStyles();
    virtual wxString DecorateStyleName(const wxString& name, wxRichTextStyleDefinition* def);
    virtual bool ShowContextMenu(bool fromListCtrl, const wxPoint& pos, wxWindow* window);
    virtual void ShowDescriptionWindow(bool show);
    virtual bool IsDescriptionShown() const;
    virtual void ShowDescription(wxRichTextStyleDefinition* def);
    virtual wxString GetDescriptionHTML(wxRichTextStyleDefinition* def);
    virtual wxString CreateDescriptionBody(wxRichTextStyleDefinition* def);
    virtual wxString DescribeParagraphStyle(wxRichTextStyleDefinition* def, const wxString& name,
                                            const wxRichTextAttr& attributes);
    virtual wxString DescribeParagraphAttributes(const wxRichTextAttr& attributes,
                                                 const RichTextAttributeRecord& dropCaps);
    virtual wxString DescribeAttributes(const wxRichTextAttr& attributes);
    virtual wxString DescribeCharacterStyle(wxRichTextStyleDefinition* def, const wxString& name);
    virtual wxString DescribeCharacterAttributes(const wxRichTextAttr& attributes);
    virtual wxString DescribeProperties(wxRichTextStyleDefinition* def);
    virtual wxString DescribeListStyle(wxRichTextStyleDefinition* def, const wxString& name);
    virtual wxString DescribeBoxStyle(wxRichTextStyleDefinition* def, const wxString& name);
    virtual wxString DescribeBoxAttributes(const wxRichTextAttr& attributes);
    virtual bool IsApplyBlocked() { return false; }
    virtual bool ShowToolTips() { return false; }

    // Selects the style at the caret and refreshes the description.
    void SyncWithEditor();
    void UpdateDescription(bool force);
    // The entry indexes (in decimal) whose style names contain the text, in any letter case.
    wxArrayString FindMatches(const wxString& text) const;

    wxRichTextStyleListBoxEnh* GetStyleListBox() const { return m_styleListBox; }
    wxRichTextStyleDescriptionWindow* GetDescriptionWindow() const { return m_descriptionWindow; }
    wxChoice* GetTypeChoice() const { return m_styleChoice; }
    wxWindow* GetMoreButton() const { return m_moreButton; }
    wxFixedSearchCtrl* GetSearchCtrl() const { return m_searchCtrl; }
    // The field typed into: the search control's inner text field, or the search control itself where
    // the toolkit's field has no separate child.
    wxWindow* GetSearchTextWindow() const;
    wxRichTextStyleListCtrlSearchHelper& GetSearchHelper() { return m_searchHelper; }
    void SetIdleSuppressed(bool suppressed) { m_idleSuppressed = suppressed; }
    bool GetIdleSuppressed() const { return m_idleSuppressed; }
    void SetBitmapMoreButton(bool bitmap) { m_bitmapMoreButton = bitmap; }
    void SetMoreLabel(const wxString& label) { m_moreLabel = label; }
    bool GetNoReaction() const { return m_dontUpdate; }
    void SetNoReaction(bool noReaction) { m_dontUpdate = noReaction; }
    void SetSearchValueQuietly(const wxString& value);

protected:
    void OnChooseType(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnSearchText(wxCommandEvent& event);
    void OnSearchEnter(wxCommandEvent& event);
    void OnPreviousResult(wxCommandEvent& event);
    void OnUpdatePreviousResult(wxUpdateUIEvent& event);
    void OnNextResult(wxCommandEvent& event);
    void OnUpdateNextResult(wxUpdateUIEvent& event);

private:
    bool IsSearchRowWindow(wxWindow* window) const;
    wxString DescriptionHead(wxRichTextStyleDefinition* def, const wxString& name, const wxString& kind,
                             const wxString& missing, wxString& line);

    bool m_dontUpdate = false;
    wxRichTextStyleListBoxEnh* m_styleListBox = nullptr;
    wxRichTextStyleDescriptionWindow* m_descriptionWindow = nullptr;
    wxChoice* m_styleChoice = nullptr;
    wxString m_lastDescriptionKey;
    wxWindow* m_moreButton = nullptr;
    wxSize m_lastClientSize{0, 0};
    wxFixedSearchCtrl* m_searchCtrl = nullptr;
    wxBitmapButtonEx* m_previousResult = nullptr;
    wxBitmapButtonEx* m_nextResult = nullptr;
    bool m_idleSuppressed = false;
    bool m_bitmapMoreButton = false;
    wxString m_moreLabel;
    wxRichTextStyleListCtrlSearchHelper m_searchHelper;
    wxWindow* m_keyHandlerWindow = nullptr;
    wxRichTextStyleListCtrlEnhSearchCtrlEventHandler* m_keyHandler = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextStyleListCtrlEnh);
    wxDECLARE_EVENT_TABLE();
};

// Keeps idle following off while a derived control works (a menu, a style dialog) and gives the list the
// keyboard focus back afterwards, unless the focus went deliberately elsewhere (DisarmCurrent).
class wxRichTextStyleListCtrlFocusRestorer
{
public:
    explicit wxRichTextStyleListCtrlFocusRestorer(wxRichTextStyleListCtrlEnh* ctrl);
    ~wxRichTextStyleListCtrlFocusRestorer();
    wxRichTextStyleListCtrlFocusRestorer(const wxRichTextStyleListCtrlFocusRestorer&) = delete;
    wxRichTextStyleListCtrlFocusRestorer& operator=(const wxRichTextStyleListCtrlFocusRestorer&) = delete;

    static void DisarmCurrent();
    static wxRichTextStyleListCtrlFocusRestorer* GetCurrent() { return sm_current; }
    bool IsArmed() const { return m_armed; }

private:
    wxRichTextStyleListCtrlEnh* m_ctrl;
    bool m_armed = true;
    static wxRichTextStyleListCtrlFocusRestorer* sm_current;
};
