#pragma once

// The dialog in which the writer chooses one character to insert: from a grid of every character
// of a font (the 8-bit range, or the 16-bit range browsed by Unicode subset) or from the favourite
// symbols, which are symbol shortcuts of the shortcut manager. It returns the character and the
// face it came from and inserts nothing itself; favourites added here only edit the manager's list
// and set its modified flag, and the caller applies them.

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/vscroll.h>

class wxButton;
class wxComboBox;
class wxNotebook;
class wxShortcut;
class wxShortcutFavouritesListBox;
class wxShortcutManager;
class wxStaticText;
class wxTextCtrl;
class wxUICustomization;

// One named range of the 16-bit Unicode range, as the Subset box lists them.
struct wxSymbolPickerSubset
{
    const char* name;
    int first;
    int last;
};

// The 70 subsets in the Subset box's order ("Specials" occurs twice).
const wxSymbolPickerSubset* wxSymbolPickerSubsets(size_t& count);
// The first subset whose range holds the code, -1 for none.
int wxFindSymbolPickerSubset(int code);
// The name "+" gives a new favourite: "Symbol" and the decimal code when the symbol comes from a named
// face, else "Symbol" and the symbol itself; " (1)" appended while the category already has that name.
wxString wxMakeFavouriteSymbolName(const wxShortcutManager* manager, const wxString& symbol,
                                   const wxString& fontName);

// The grid: each scroll row is one row of 40 by 40 cells, one cell per character code.
class wxSymbolListCtrlEx : public wxVScrolledWindow
{
public:
    wxSymbolListCtrlEx() { Init(); }
    wxSymbolListCtrlEx(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0,
                       const wxString& name = wxS("symbolList"))
    {
        Init();
        Create(parent, id, pos, size, style, name);
    }
    ~wxSymbolListCtrlEx() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxS("symbolList"));

    void SetUnicodeMode(bool unicode);
    bool GetUnicodeMode() const { return m_unicodeMode; }
    // Ignored unless -1 or inside the range; highlights without notifying.
    void SetSelection(int code);
    int GetSelection() const { return m_current; }
    bool IsSelected(int code) const { return m_current == code; }
    void EnsureVisible(int code);
    void SetMargins(const wxPoint& margins);
    wxPoint GetMargins() const { return m_margins; }
    // The code under the point, -1 outside the range.
    int HitTest(const wxPoint& point);
    int SymbolValueToLineNumber(int code) const;
    int GetSymbolsPerLine() const { return m_symbolsPerLine; }
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }
    // The code a key gives from the current one, clamped to the range; false for a key the grid
    // passes on. `scrollTo` is the line to scroll to first, -1 for none.
    bool KeyTarget(int keyCode, bool control, int& code, int& scrollTo) const;
    // Highlights the code, scrolling it into view: false when it was already current.
    bool DoSetCurrent(int code);

    bool SetFont(const wxFont& font) override;
    wxVisualAttributes GetDefaultAttributes() const override
    {
        return GetClassDefaultAttributes(GetWindowVariant());
    }
    static wxVisualAttributes GetClassDefaultAttributes(wxWindowVariant variant = wxWINDOW_VARIANT_NORMAL);

protected:
    wxCoord OnGetRowHeight(size_t row) const override;
    wxSize DoGetBestClientSize() const override;

private:
    void Init();
    void SetupCtrl(bool scrollToSelection);
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const;
    void SendNotification(wxEventType type);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    int m_current;
    wxColour m_selectionColour;
    wxBitmap* m_doubleBuffer;
    wxSize m_cellSize;
    wxPoint m_margins;
    int m_minimum;
    int m_maximum;
    int m_symbolsPerLine;
    bool m_unicodeMode;

    wxDECLARE_DYNAMIC_CLASS(wxSymbolListCtrlEx);
    wxDECLARE_NO_COPY_CLASS(wxSymbolListCtrlEx);
};

class wxSymbolPickerDialogEx : public wxDialog
{
public:
    enum
    {
        ID_SYMBOL_PICKER = 10600,
        ID_NOTEBOOK,
        ID_FONT,
        ID_SUBSET,
        ID_SYMBOLS,
        ID_FAVOURITES,
        ID_EDIT_FAVOURITE,
        ID_ADD_SHORTCUT,
        ID_MANAGE,
        ID_PREVIEW,
        ID_CODE,
        ID_FROM,
        ID_ADD_FAVOURITE
    };

    wxSymbolPickerDialogEx() { Init(); }
    wxSymbolPickerDialogEx(const wxString& symbol, const wxString& fontName, const wxString& normalTextFont,
                           wxWindow* parent, wxWindowID id = ID_SYMBOL_PICKER,
                           const wxString& caption = _("Symbols"), const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxSize(400, 300),
                           long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    {
        Init();
        Create(symbol, fontName, normalTextFont, parent, id, caption, pos, size, style);
    }

    bool Create(const wxString& symbol, const wxString& fontName, const wxString& normalTextFont,
                wxWindow* parent, wxWindowID id = ID_SYMBOL_PICKER, const wxString& caption = _("Symbols"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    bool TransferDataToWindow() override;
    // Refreshes the preview and code; relays the grid out in the display font first when asked, and
    // scrolls to the chosen subset when asked.
    void UpdateSymbolDisplay(bool updateSymbolList, bool showAtSubset);
    void ShowAtSubset();

    const wxString& GetSymbol() const { return m_symbol; }
    const wxString& GetFontName() const { return m_fontName; }
    // The code of the symbol's first character, -1 when there is none.
    int GetSymbolChar() const;
    void SetFromUnicode(bool fromUnicode);
    bool GetFromUnicode() const { return m_fromUnicode; }
    void SetShortcutManager(wxShortcutManager* manager) { m_shortcutManager = manager; }
    wxShortcutManager* GetShortcutManager() const { return m_shortcutManager; }

    wxNotebook* GetNotebook() const { return m_notebook; }
    wxComboBox* GetFontCtrl() const { return m_fontCtrl; }
    wxComboBox* GetSubsetCtrl() const { return m_subsetCtrl; }
    wxSymbolListCtrlEx* GetSymbolsCtrl() const { return m_symbolsCtrl; }
    wxShortcutFavouritesListBox* GetFavouritesCtrl() const { return m_favouritesCtrl; }
    wxStaticText* GetPreviewCtrl() const { return m_previewCtrl; }
    wxTextCtrl* GetCodeCtrl() const { return m_codeCtrl; }
    wxComboBox* GetFromCtrl() const { return m_fromCtrl; }

    // What a click on a grid cell does: the symbol becomes that code, the Subset box follows.
    void ChooseCode(int code);
    // What choosing a favourites row does: its shortcut's symbol and font are taken.
    void TakeFavourite(int commandId);
    // The new favourite "+" makes from the current symbol: false without a symbol.
    bool MakeFavourite(wxShortcut& shortcut) const;

    static int GetHelpId() { return sm_helpId; }
    static void SetHelpId(int id) { sm_helpId = id; }
    static wxUICustomization* GetUICustomization() { return sm_uiCustomization; }
    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static bool ShowHelp(wxWindow* parent);
    static int GetLastPage() { return sm_lastPage; }
    static void SetLastPage(int page) { sm_lastPage = page; }

private:
    void Init();
    void CreateControls();
    void RememberPage();
    // Opens the item editor on a new symbol shortcut; on OK the manager's list takes it.
    void AddShortcut(const wxShortcut& shortcut);
    wxShortcut* FindShortcut(int commandId) const;
    void RefreshFavourites();

    void OnFontSelected(wxCommandEvent& event);
    void OnFontText(wxCommandEvent& event);
    void OnSubsetSelected(wxCommandEvent& event);
    void OnSubsetUpdate(wxUpdateUIEvent& event);
    void OnSymbolSelected(wxCommandEvent& event);
    void OnSymbolActivated(wxCommandEvent& event);
    void OnFromSelected(wxCommandEvent& event);
    void OnFavouriteSelected(wxCommandEvent& event);
    void OnFavouriteActivated(wxCommandEvent& event);
    void OnEditFavourite(wxCommandEvent& event);
    void OnEditFavouriteUpdate(wxUpdateUIEvent& event);
    void OnAddShortcut(wxCommandEvent& event);
    void OnManage(wxCommandEvent& event);
    void OnAddFavourite(wxCommandEvent& event);
    void OnInsert(wxCommandEvent& event);
    void OnInsertUpdate(wxUpdateUIEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnHelpUpdate(wxUpdateUIEvent& event);

    wxString m_fontName;
    wxString m_normalTextFontName;
    wxString m_symbol;
    bool m_fromUnicode;
    bool m_updating;
    wxShortcutManager* m_shortcutManager;

    wxNotebook* m_notebook;
    wxComboBox* m_fontCtrl;
    wxComboBox* m_subsetCtrl;
    wxSymbolListCtrlEx* m_symbolsCtrl;
    wxShortcutFavouritesListBox* m_favouritesCtrl;
    wxStaticText* m_previewCtrl;
    wxTextCtrl* m_codeCtrl;
    wxComboBox* m_fromCtrl;

    static int sm_helpId;
    static wxUICustomization* sm_uiCustomization;
    static int sm_lastPage;

    wxDECLARE_DYNAMIC_CLASS(wxSymbolPickerDialogEx);
    wxDECLARE_NO_COPY_CLASS(wxSymbolPickerDialogEx);
};
