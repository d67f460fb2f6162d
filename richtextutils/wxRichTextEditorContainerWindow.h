#pragma once

// The container of a rich-text editing control: the control, its format bar and the formatting and
// insertion commands, style-sheet handling, link-target navigation, link clicks and picture insertion.
// Every rich-text window of the program derives from it; its virtual operations are the hooks those
// windows override, and they rely on the defaults here for the rest.

#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxEditorContainerWindow.h"
#include "richtextutils/wxRichTextCtrlEx.h"

#include <wx/arrstr.h>
#include <wx/clipbrd.h>
#include <wx/stopwatch.h>
#include <wx/weakref.h>

#include <functional>

class wxCustomisableToolBar;
class wxRichTextEditorContainerWindow;
class wxDataObjectComposite;
class wxDropTarget;
class wxImage;
class wxImageBrowserSettings;
class wxImageCache;
class wxRichTextEditorCustomisations;
class wxRichTextFontNameComboBox;
class wxRichTextFontSizeComboBox;
class wxRichTextStyleComboCtrl;
class wxTextUrlEvent;
class wxToolBarCustomisationInfo;
class wxToolBarCustomisationInfoItem;
class wxToolBarCustomisationManager;

// The attributes common to the objects of the range (internal form) of a container: the own
// attributes of every inline object, or of every paragraph, values that differ between them left out.
bool GetCharacterStyleForRange(wxRichTextParagraphLayoutBox* container, const wxRichTextRange& range,
                               wxRichTextAttr& attr);
bool GetParagraphStyleForRange(wxRichTextParagraphLayoutBox* container, const wxRichTextRange& range,
                               wxRichTextAttr& attr);

// The shared face list of every font name box, rebuilt when forced or empty; faces whose names begin
// with "@" (vertical forms) are left out.
void RefreshFontFaceList(bool force);
// Holds the size box's text against the caret for a while: for boxes the user types sizes into.
void NoteFontSizeEdited(wxRichTextFontSizeComboBox* combo);
void UpdateFontSizeCombo(wxRichTextEditorContainerWindow* container, wxUpdateUIEvent& event,
                         wxRichTextFontSizeComboBox* combo);
// The chosen face, to the selection or else the typing style; then the control takes the focus.
bool ApplyFontName(wxRichTextEditorContainerWindow* container, wxRichTextFontNameComboBox* combo);

class wxRichTextEditorContainerWindow : public wxEditorContainerWindow
{
public:
    // Command and control ids the container itself answers or installs.
    enum
    {
        ID_ALIGN_LEFT = 7001,
        ID_ALIGN_CENTRE = 7002,
        ID_ALIGN_RIGHT = 7003,
        ID_ALIGN_JUSTIFY = 7004,
        ID_FONT_NAME = 7005,
        ID_FONT_SIZE = 7006,
        ID_TEXT_COLOUR = 7007,
        ID_FORMAT_CHARACTER = 7008,
        ID_STYLE = 7009,
        ID_FORMAT_PARAGRAPH = 7010,
        ID_BOLD = 7012,
        ID_ITALIC = 7013,
        ID_UNDERLINE = 7014,
        ID_NUMBERED_LIST = 7015,
        ID_BULLETED_LIST = 7016,
        ID_CLEAR_LIST = 7017,
        ID_PAGE_BREAK = 7024,
        ID_STYLE_MANAGER = 7036,
        ID_INDENT_MORE = 7038,
        ID_INDENT_LESS = 7039,
        ID_LINE_SPACING_SINGLE = 7040,
        ID_LINE_SPACING_HALF = 7041,
        ID_LINE_SPACING_DOUBLE = 7042,
        ID_PROMOTE_LIST = 7043,
        ID_DEMOTE_LIST = 7044,
        ID_RENUMBER_LIST = 7045,
        ID_SUPERSCRIPT = 7046,
        ID_SUBSCRIPT = 7047,
        ID_STRIKETHROUGH = 7048,
        ID_DEFAULT_STYLE = 7049,
        ID_CLEAR_FORMATTING = 7050,
        ID_FONT_SMALLER = 7054,
        ID_FONT_LARGER = 7055,
        ID_FONT_MORE = 7057,
        ID_WINDOW_APPEARANCE = 7058,
        ID_CAPITALS = 7063,
        ID_SMALL_CAPITALS = 7064
    };
    // Container options.
    enum
    {
        AllowPixelFontSizes = 0x1
    };

    wxRichTextEditorContainerWindow();
    wxRichTextEditorContainerWindow(const wxString& formatBarName, wxImageCache* imageCache, wxWindow* parent,
                                    wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                                    const wxSize& size = wxDefaultSize,
                                    long style = wxTAB_TRAVERSAL | wxBORDER_NONE);
    wxRichTextEditorContainerWindow(wxImageCache* imageCache, wxWindow* parent, wxWindowID id = wxID_ANY,
                                    const wxPoint& pos = wxDefaultPosition,
                                    const wxSize& size = wxDefaultSize,
                                    long style = wxTAB_TRAVERSAL | wxBORDER_NONE);
    ~wxRichTextEditorContainerWindow() override;

    void Init();
    bool Create(wxImageCache* imageCache, wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxTAB_TRAVERSAL | wxBORDER_NONE, int containerFlags = 0);

    // The control is also the hosted editor window. Derived windows create it after Create.
    void SetRichTextCtrl(wxRichTextCtrlEx* ctrl);

    // Called with +1 (larger), -1 (smaller) and 0 (choose) by the display font size commands.
    virtual void ChangeFontSize(int delta);
    virtual void UpdateStyleControls(wxRichTextStyleSheet* styleSheet);
    virtual wxRichTextCtrlEx* GetRichTextCtrl() const;
    virtual bool OpenFile(const wxString& path);
    virtual bool OpenURL(const wxString& url);
    virtual bool CreateFormatBarFromInfo(wxToolBarCustomisationInfo* info, long style);
    virtual bool UpdateFormatBarVisibility();
    // The font-name box at the bar's end gives up width, down to a least, where the bar would be
    // wider than the window: a toolbar of this toolkit does not wrap.
    void FitFormatBarBoxes();
    void LayoutWindows() override;
    virtual bool ShowFormatBar(wxToolBarCustomisationInfo* info);
    virtual bool RecreateFormatBar(long style);
    // Moves the caret to a bookmark, an object or paragraph "Id" or a footnote; false when nothing matches.
    virtual bool GoToTarget(const wxString& name);
    virtual bool CreateFormatBar(wxToolBarCustomisationInfo* info, wxCustomisableToolBar* toolBar,
                                 long style);
    virtual bool AddFormatBarTools(wxCustomisableToolBar* toolBar, wxToolBarCustomisationInfo* info);
    virtual bool CreateFormatBarControl(wxCustomisableToolBar* toolBar, wxToolBarCustomisationInfo* info,
                                        wxToolBarCustomisationInfoItem* item);
    virtual wxSize GetFormatBarControlSize(int id);
    // The library's own format bar registry: clipboard, undo, character, alignment, spacing, indent
    // and list tools, then the style, size and face boxes.
    static void AddDefaultFormatBarTools(wxToolBarCustomisationInfo* info);
    // Clears the box's typing hold, applies its text and gives the control the focus back.
    bool ApplyFontSizeText(wxRichTextFontSizeComboBox* combo);
    void UpdateFontNameCombo(wxUpdateUIEvent& event, wxRichTextFontNameComboBox* combo);
    virtual void OnStyleSheetChanged(wxRichTextStyleSheet* styleSheet);
    virtual void OnContentModified();
    virtual wxRichTextStyleSheet* GetStyleSheet();
    virtual wxRichTextStyleSheet* GetDocumentStyleSheet();
    virtual bool SetDefaultBasicStyle(wxRichTextCtrl* ctrl, const wxString& paragraphStyleName);
    virtual bool ApplyStyleSheet(wxRichTextStyleSheet* styleSheet);
    // Makes the buffer's sheet a copy of the given one and re-applies it to the whole content, leaving no
    // undo step.
    virtual bool ApplyStyleSheetToControl(wxRichTextStyleSheet* styleSheet, const wxString& normalStyleName,
                                          double scale);
    virtual void OnStyleSheetApplied(wxRichTextStyleSheet* styleSheet);
    // Gives every paragraph of the table's cells a named paragraph style, counting the automatic styles
    // made and the styles added to the window's sheet. True.
    virtual bool ApplyTableCellStyles(wxRichTextTable* table, int& automaticStyles, int& addedStyles);
    // After a command that made automatic styles or added styles: the style lists and, where there is
    // one, the project learn of them.
    virtual void AnnounceNewStyles(int automaticStyles, int addedStyles);
    // A style a command added to the window's sheet; a window whose sheet follows another one's passes
    // it on.
    virtual void OnParagraphStyleAdded(const wxRichTextParagraphStyleDefinition& style);
    virtual void PrepareObjectForClipboard(wxRichTextObject* object);
    // During Copy and Cut: further forms of the copied container for other programs.
    virtual void AddClipboardFormats(wxDataObjectComposite* dataObject, wxRichTextObject* object,
                                     wxRichTextStyleSheet* styleSheet, wxRichTextCtrl* ctrl = nullptr);
    // During Paste, before the pasted paragraphs go in: they are made to fit this window's document.
    virtual void PrepareForPaste(wxRichTextParagraphLayoutBox* pasted, wxRichTextCtrl* ctrl);
    virtual void SetImageBrowserFolder(const wxString& path);
    virtual wxString GetImageBrowserFolder();
    virtual void SetImageBrowserRect(const wxRect& rect);
    virtual wxRect GetImageBrowserRect();
    virtual void SetImageBrowserSashPosition(int position);
    virtual int GetImageBrowserSashPosition();
    // The range in selection form, its end one past the last position, as the control's own ranges are.
    virtual bool ApplyStyleToRange(const wxRichTextRange& range, const wxRichTextAttr& attr,
                                   const wxRichTextStyleApplyInfo& applyInfo, bool remove,
                                   bool paragraphsOnly);
    virtual bool ApplyStyleToRange(const wxRichTextRange& range, const wxRichTextAttr& attr, bool remove,
                                   bool paragraphsOnly);
    // The selection, or the caret's typing style when a character change has no selection to act on.
    virtual bool ApplyStyleToSelection(const wxRichTextAttr& attr, const wxRichTextStyleApplyInfo& applyInfo,
                                       bool remove, bool paragraphsOnly);
    virtual bool ApplyStyleToSelection(const wxRichTextAttr& attr, bool remove, bool paragraphsOnly);
    // The focused selection, else the paragraph holding the insertion point; (0, 0) without either.
    virtual wxRichTextRange GetSelectionOrParagraphRange();
    virtual bool IsSelectionInList();
    // The caret's typing style for a character change without a selection.
    virtual bool SetCaretDefaultStyle(const wxRichTextAttr& attr);
    // Bulleted: a symbol, picture or standard bullet; numbered: any numbering; in a list style: a list
    // style name on the selection or, failing that, on the caret's paragraph.
    virtual bool IsSelectionBulleted();
    virtual bool IsSelectionNumbered();
    virtual bool IsSelectionInListStyle();
    // The control's drop target, installing one that inserts dropped pictures when it has none.
    virtual wxDropTarget* SetupDropTarget();
    virtual bool ShowStyleManager();
    // Answered true by the windows that show a document of their own.
    virtual bool IsDocumentWindow();
    // Answered true by the windows that can open a second window on their document.
    virtual bool CanCreateCompanionWindow();
    virtual wxRichTextEditorContainerWindow* CreateCompanionWindow(wxWindow* parent);
    // The container the palettes and the inspector act on.
    virtual wxRichTextEditorContainerWindow* GetTargetContainer();
    // Replaces the control's whole content by a copy of the buffer, then applies the sheet.
    virtual bool SetContent(const wxRichTextBuffer& buffer, wxRichTextStyleSheet* styleSheet);
    virtual bool CopyContent(wxRichTextBuffer& buffer);
    virtual bool InsertImageFile(const wxString& path);
    virtual wxSize GetImageInsertionSize(const wxImage& image);

    // Class-wide settings, set once by the application at start-up and never owned here.
    static void SetCustomisationManager(wxToolBarCustomisationManager* manager);
    static wxToolBarCustomisationManager* GetCustomisationManager();
    static void SetEditorCustomisations(wxRichTextEditorCustomisations* customisations);
    static wxRichTextEditorCustomisations* GetEditorCustomisations();
    static void SetImageBrowserSettings(wxImageBrowserSettings* settings);
    // Used while no settings object is set.
    static wxImageBrowserSettings& GetDefaultImageBrowserSettings();
    // The sorted face names shared by every font name control.
    static wxArrayString& GetFontFaceList();

    const wxString& GetFormatBarName() const { return m_formatBarName; }
    void SetFormatBarName(const wxString& name) { m_formatBarName = name; }
    wxCustomisableToolBar* GetFormatBar() const { return m_formatBar; }
    void SetFormatBar(wxCustomisableToolBar* bar) { m_formatBar = bar; }
    wxRichTextStyleComboCtrl* GetStyleCombo() const { return m_styleCombo; }
    void SetStyleCombo(wxRichTextStyleComboCtrl* combo) { m_styleCombo = combo; }
    wxRichTextFontSizeComboBox* GetFontSizeCombo() const { return m_fontSizeCombo; }
    void SetFontSizeCombo(wxRichTextFontSizeComboBox* combo) { m_fontSizeCombo = combo; }
    wxRichTextFontNameComboBox* GetFontNameCombo() const { return m_fontNameCombo; }
    void SetFontNameCombo(wxRichTextFontNameComboBox* combo) { m_fontNameCombo = combo; }
    bool IsEditingEnabled() const { return m_editingEnabled; }
    void EnableEditing(bool enable) { m_editingEnabled = enable; }
    bool GetUseAutomaticStyles() const { return m_useAutomaticStyles; }
    void SetUseAutomaticStyles(bool use) { m_useAutomaticStyles = use; }
    int GetFontSizeOffset() const { return m_fontSizeOffset; }
    void SetFontSizeOffset(int offset) { m_fontSizeOffset = offset; }
    bool IsPrimaryWindow() const { return m_primaryWindow; }
    void SetPrimaryWindow(bool primary) { m_primaryWindow = primary; }
    int GetContainerOptions() const { return m_containerOptions; }
    void SetContainerOptions(int options) { m_containerOptions = options; }
    wxRichTextEditorContainerWindow* GetSourceWindow() const { return m_sourceWindow; }
    void SetSourceWindow(wxRichTextEditorContainerWindow* window) { m_sourceWindow = window; }
    wxRichTextEditorContainerWindow* GetCompanionWindow() const { return m_companionWindow; }
    void SetCompanionWindow(wxRichTextEditorContainerWindow* window) { m_companionWindow = window; }

protected:
    void OnStyleSheetChangedEvent(wxRichTextEvent& event);
    void OnURL(wxTextUrlEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnWindowAppearance(wxCommandEvent& event);
    void OnFormatCommand(wxCommandEvent& event);
    void OnUpdateFormatCommand(wxUpdateUIEvent& event);
    void OnEditCommand(wxCommandEvent& event);
    void OnUpdateEditCommand(wxUpdateUIEvent& event);
    void OnClipboardFormats(wxClipboardEvent& event);
    void OnFontNameChosen(wxCommandEvent& event);
    void OnFontSizeChosen(wxCommandEvent& event);
    void OnFontSizeEntered(wxCommandEvent& event);
    void OnUpdateFontName(wxUpdateUIEvent& event);
    void OnUpdateFontSize(wxUpdateUIEvent& event);
    void OnUpdateStyleBox(wxUpdateUIEvent& event);

private:
    bool CanFormat() const;
    // Whether every paragraph of the selection (or the caret's paragraph) passes the test.
    bool EveryParagraphStyle(const std::function<bool(const wxRichTextAttr&)>& test);
    // The style common to the selection, or to the caret's paragraph.
    wxRichTextAttr GetSelectionOrParagraphStyle();
    void ToggleCharacterAttribute(const wxRichTextAttr& attr);
    void ToggleTextEffect(int effect);
    // promotion +1 moves items up a level, -1 down; a numbered list is numbered again from 1.
    void PromoteListItems(int promotion);
    void ChangeIndent(bool more);
    void ToggleList(bool numbered);
    void TogglePageBreak();
    void ChooseTextColour();
    void EditCharacterFormatting();
    void EditParagraphFormatting();
    // Applies what a formatting dialog set and takes off what it cleared, within the mask.
    void ApplyDialogChanges(const wxRichTextAttr& start, const wxRichTextAttr& chosen, long mask,
                            bool paragraphsOnly);

    // Focuses the control and shows the position, after the caret has moved there.
    void MoveToPosition(long position);
    // Applies through the automatic styles helper with the flags the attribute asks for.
    bool ApplyAutomatically(const wxRichTextRange* range, const wxRichTextAttr& attr,
                            const wxRichTextStyleApplyInfo& applyInfo, bool remove, bool paragraphsOnly,
                            bool optimise);

    wxString m_formatBarName;
    wxCustomisableToolBar* m_formatBar = nullptr;
    wxWeakRef<wxRichTextCtrlEx> m_richTextCtrl;
    wxRichTextStyleComboCtrl* m_styleCombo = nullptr;
    wxRichTextFontSizeComboBox* m_fontSizeCombo = nullptr;
    wxRichTextFontNameComboBox* m_fontNameCombo = nullptr;
    bool m_editingEnabled = true;
    // What the clipboard last offered, asked without waiting: the Paste tool is updated while idle
    // events are sent, where waiting for the clipboard would run events that destroy windows.
    bool m_clipboardPasteable = false;
    bool m_clipboardAsked = false;
    wxMilliClock_t m_clipboardAnswered = 0;
    bool m_useAutomaticStyles = true;
    int m_fontSizeOffset = 0;
    bool m_primaryWindow = true;
    int m_containerOptions = 0;
    wxRichTextEditorContainerWindow* m_sourceWindow = nullptr;
    wxRichTextEditorContainerWindow* m_companionWindow = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextEditorContainerWindow);
    wxDECLARE_EVENT_TABLE();
};
