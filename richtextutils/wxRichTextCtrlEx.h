#pragma once

#include <memory>

#include <wx/accel.h>
#include <wx/arrstr.h>
#include <wx/clipbrd.h>
#include <wx/longlong.h>
#include <wx/menu.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/timer.h>

#include <vector>

class RichTextMeasureCaches;
class RichTextTableMeasures;
class wxDataObjectComposite;
class wxHTMLDataObject;
class wxRichTextActiveSpellCheckHelper;
class wxRichTextHoverTip;

// What the editing control asks of the parts of the program built above this library: the user's shortcut
// table and auto-replace (the current auto-replace database unless set). Every function may be
// left unset; the control then behaves as if the service were absent.
struct wxRichTextCtrlExServices
{
    // Whether there is a shortcut table at all.
    bool (*hasShortcutTable)() = nullptr;
    // The accelerator of the shortcut bound to the command; false when none is bound or it has no key.
    bool (*shortcutToAccelerator)(int commandId, wxAcceleratorEntry& entry) = nullptr;
    // The display text of the command's shortcut ("Ctrl+Z"); empty when none or disabled.
    wxString (*shortcutText)(int commandId) = nullptr;
    // Typographic quotes and replacements after a typed character or a new line ('\n').
    void (*autoReplace)(wxRichTextCtrl* control, long position, wxChar character) = nullptr;

    // The editor container window hosting a control (see FindContainerWindow).
    // The sheet content is written against: the document's, else the control's.
    wxRichTextStyleSheet* (*containerStyleSheet)(wxWindow* container) = nullptr;
    // Called just before pasted or converted content goes into the control.
    void (*containerBeforeInsert)(wxWindow* container, wxRichTextCtrl* control) = nullptr;
    // Sets the container's style sheet again, so that its style lists show styles that were added.
    void (*containerResetStyleSheet)(wxWindow* container, wxRichTextStyleSheet* sheet) = nullptr;
    // Inserts the picture file at the caret, as the container's picture command does.
    bool (*containerInsertImageFile)(wxWindow* container, const wxString& path) = nullptr;
    // The document's own sheet that pasted styles are merged against; null when the container has none.
    wxRichTextStyleSheet* (*containerDocumentStyleSheet)(wxWindow* container) = nullptr;
    // Tells the container that pasting changed its style sheet.
    void (*containerStyleSheetChanged)(wxWindow* container, wxRichTextStyleSheet* sheet) = nullptr;
    // The size a picture is inserted at; the picture's own size when unset.
    wxSize (*containerImageInsertionSize)(wxWindow* container, const wxImage& image) = nullptr;

    // A boolean advanced setting of pasting and copying ("Paste HTML", "Copy PNG images" ...); every one
    // is on when this is unset.
    bool (*clipboardSetting)(const wxString& name) = nullptr;
    // The preferred type of stored pictures; PNG when unset.
    wxBitmapType (*preferredImageType)() = nullptr;
};

// The editing control of every text in the program. Formatting always goes through the automatic styles
// helper, so that direct formatting turns into named automatic styles of the buffer's sheet, each command
// making one undo step.
class wxRichTextCtrlEx : public wxRichTextCtrl
{
public:
    enum
    {
        ID_PARAGRAPH_STYLE_FIRST = 30000,
        ID_PARAGRAPH_STYLE_LAST = 30100,
        ID_CHARACTER_STYLE_FIRST = 30101,
        ID_CHARACTER_STYLE_LAST = 30200,
        ID_BOX_STYLE_FIRST = 30201,
        ID_BOX_STYLE_LAST = 30300,
        ID_PASTE_UNFORMATTED = 7051,
        ID_FORMAT_CHARACTER = 7008,
        ID_FORMAT_PARAGRAPH = 7010,
        ID_INSERT_SYMBOL = 7018,
        ID_INSERT_PICTURE = 7020,
        ID_INSERT_URL = 7021,
        ID_EDIT_STYLES = 7036,
        ID_SPELLING_FIRST = 7085,
        ID_SPELLING_LAST = 7096
    };

    wxRichTextCtrlEx() { Init(); }
    wxRichTextCtrlEx(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& value = wxEmptyString,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = wxRE_MULTILINE, const wxValidator& validator = wxDefaultValidator,
                     const wxString& name = wxASCII_STR(wxTextCtrlNameStr));
    ~wxRichTextCtrlEx() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& value = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxRE_MULTILINE, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxASCII_STR(wxTextCtrlNameStr));

    static void SetServices(const wxRichTextCtrlExServices& services);
    static const wxRichTextCtrlExServices& GetServices();

    // Pixels per scroll line of every editor made from now on (the user's "Editor line height");
    // values below 1 are ignored.
    static void SetPixelsPerScrollLine(int pixels);
    static int GetPixelsPerScrollLine();

    // The paragraph of the control's focus container holding the position (position + 1 for a caret
    // position); failing that the container's last paragraph; null for none.
    static wxRichTextParagraph* GetParagraphAtPosition(wxRichTextCtrl* control, long position,
                                                       bool caretPosition = false);

    // The copy command: the selection, or the picture whose context menu is showing.
    virtual bool CopyObjectOrSelection();
    virtual void DeleteSelectionOrObject();
    virtual bool CanDeleteSelectionOrObject();
    virtual void ClearAll();
    // Copies a range of the focus container (internal form: its end on the last position) to the clipboard.
    virtual bool CopyRange(const wxRichTextRange& range);
    // A block of selected cells goes to the clipboard as a table of those cells, so that a paste into
    // a table puts them into its cells.
    bool CopyTableCellSelection();
    // Pastes at a position (a caret position), opening and closing the clipboard; without an editor
    // container window the toolkit's own paste.
    virtual bool PasteAt(long position, int flags);
    // Tries the clipboard's formats from the richest down (the clipboard must be open); false when none
    // could be pasted.
    virtual bool PasteFromClipboard(long position, int flags);
    // Whether the clipboard holds text or rich text that can be pasted as text; enables Paste Unformatted.
    virtual bool CanPasteRichText();
    // Whether the clipboard holds anything a paste can use; false while it is open elsewhere. On GTK
    // this waits for the clipboard's owner in a nested event loop: never call it while idle events
    // are being sent (toolbar updates), where that loop may destroy windows being walked.
    virtual bool ClipboardHasPasteableData() const;
    // The clipboard formats a paste can use, richest first.
    static const std::vector<wxDataFormat>& PasteableClipboardFormats();
    // Whether the control would take a paste at the caret, the clipboard left aside.
    bool CanPasteAtCaret() const;
    // Pastes the clipboard's text, or the text of its rich text, in the style at the caret: one undo step
    // "Paste Unformatted". False without an editor container window.
    virtual bool PasteUnformatted();
    // Inserts pasted or converted content after the position (a caret position) as one undo step. The
    // styles the content names are brought into the control's sheet, paragraphs without a style take the
    // style of the paragraph they land in, and the content's tag markers get fresh identifiers. The
    // content's own sheet stays with it.
    virtual bool InsertBuffer(wxRichTextBuffer* buffer, long position);
    virtual bool HandleObjectClick(wxRichTextObject* object, wxRichTextEvent& event);
    // Through the registered "image-properties" template; false when it is not registered.
    virtual bool EditImageProperties(wxRichTextObject* object, wxWindow* parent);
    // The box dialog, then the box replaced by its edited copy: one undo step "Change Box Properties".
    virtual bool EditBoxProperties(wxRichTextBox* box, wxWindow* parent);
    // The box dialog for an existing box (null: a new box with the attributes). Answers an edited copy
    // or a new box, owned by the caller, or null when cancelled.
    virtual wxRichTextBox* ShowBoxPropertiesDialog(wxRichTextBox* box, const wxRichTextAttr& attributes,
                                                   wxWindow* parent);
    // The cell dialog, for every selected cell of the table when the selection lies in it; one undo step
    // "Change Cell Properties". True when the dialog was accepted.
    virtual bool EditCellProperties(wxRichTextCell* cell, wxWindow* parent);
    // Deletes what a cell selection covers: the whole table, whole rows, whole columns or the cells'
    // content. `adjustFlags` tells whether the remembered row (2) or column (1) had to be moved back.
    virtual bool DeleteSelectedTableContent(long* newPos, int& adjustFlags);
    // The editor container window around the control (a window whose class is, or derives from, the
    // one registered as "wxRichTextEditorContainerWindow"), searched up to the top-level window; null
    // when there is none.
    virtual wxWindow* FindContainerWindow();
    // Inserts the clipboard's text (the clipboard must be open) after the position with line ends made
    // single line feeds; false when there is no text.
    bool PastePlainText(long position, int flags);
    // The program's own binary rich text, which keeps whatever the program's documents hold.
    bool PasteRichTextBinary(long position, int flags);
    // The toolkit's rich-text XML (under either of its format names), with the styles it names.
    bool PasteRichTextXML(long position, int flags);
    // Either of the two above once read: the pasted styles, links and tags made to fit this text.
    bool PasteRichTextBuffer(std::unique_ptr<wxRichTextBuffer> buffer, long position, int flags);
    // A pasted table that starts the pasted content, with the caret in a table: its cells go into that
    // table's cells (one undo step "Paste Cells"). False when that is not the case.
    bool PasteCellsIntoTable(wxRichTextBuffer& pasted, int flags);
    bool PastePNG(long position, int flags);
    // Scaled down to the width the container allows for pictures.
    bool PasteBitmap(long position, int flags);

    // Adds the picture as a bitmap (flattened onto white) and, for pictures kept as PNG when "Copy PNG
    // images" is on, as PNG. True when a format was added.
    static bool AddImageFormats(wxDataObjectComposite* composite, wxRichTextImage* image);

    // Flag of the paste operations: there was a selection when the paste began.
    enum
    {
        PasteHadSelection = 4
    };

    using wxRichTextCtrl::SetStyleEx;
    bool SetStyleEx(const wxRichTextRange& range, const wxRichTextAttr& style,
                    int flags = wxRICHTEXT_SETSTYLE_WITH_UNDO) override;
    virtual bool SetStyleEx(const wxRichTextRange& range, const wxTextAttr& style,
                            int flags = wxRICHTEXT_SETSTYLE_WITH_UNDO);
    virtual bool SetStyleEx(long start, long end, const wxTextAttr& style,
                            int flags = wxRICHTEXT_SETSTYLE_WITH_UNDO);
    virtual void ApplyBoxAttributes(wxRichTextObject* box, const wxRichTextAttr& attributes);
    virtual void ClearFormatting(bool charactersOnly, bool automaticOnly);
    virtual wxRichTextImage* WriteImageBlock(const wxRichTextImageBlock& imageBlock,
                                             const wxRichTextAttr& attributes = wxRichTextAttr());
    virtual void CreateContextMenu(wxContextMenuEvent& event);
    virtual void CustomizeContextMenu(wxMenu* menu);
    virtual void AppendFormattingMenuItems(wxMenu* menu);
    // Plain text, or the toolkit's rich-text XML when the text begins with "<?xml" (set as plain text when
    // it does not load). Always true.
    virtual bool SetValueFromString(const wxString& text);
    // Without a selection, the check marks follow the typing style the caret carries (see
    // TypingAttributesAtCaret), not the letter before the caret.
    bool IsSelectionBold() override;
    bool IsSelectionItalics() override;
    bool IsSelectionUnderlined() override;
    virtual bool IsSelectionSuperscript();
    virtual bool IsSelectionSubscript();
    virtual bool IsSelectionCapitals();
    virtual bool IsSelectionSmallCapitals();
    virtual bool IsSelectionStrikethrough();
    virtual void SetupAccelerators();

    // Asked to redraw nothing (a band of no height), it draws nothing; see the definition.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;

    void Copy() override;
    // Copies and deletes the selection, or the picture whose context menu is showing. A block of several
    // table cells that is not the whole table is cut as one undo step "Cut Cells": whole rows or columns go,
    // other blocks are emptied.
    void Cut() override;
    void Paste() override;
    bool CanPaste() const override;
    bool CanCopy() const override;
    bool CanCut() const override;
    bool SetListStyle(const wxRichTextRange& range, wxRichTextListStyleDefinition* def,
                      int flags = wxRICHTEXT_SETSTYLE_WITH_UNDO, int startFrom = 1,
                      int specifiedLevel = -1) override;
    using wxRichTextCtrl::SetListStyle;
    bool PromoteList(int promoteBy, const wxRichTextRange& range,
                     wxRichTextListStyleDefinition* def = nullptr, int flags = wxRICHTEXT_SETSTYLE_WITH_UNDO,
                     int specifiedLevel = -1) override;
    bool PromoteList(int promoteBy, const wxRichTextRange& range, const wxString& defName,
                     int flags = wxRICHTEXT_SETSTYLE_WITH_UNDO, int specifiedLevel = -1) override;
    using wxRichTextCtrl::SetDefaultStyle;
    bool SetDefaultStyle(const wxRichTextAttr& style) override;
    bool ApplyStyle(wxRichTextStyleDefinition* def) override;
    bool DeleteSelectedContent(long* newPos = nullptr) override;
    bool EditProperties(wxRichTextObject* obj, wxWindow* parent) override;
    wxString GetPropertiesMenuLabel(wxRichTextObject* obj) override;
    bool ProcessBackKey(wxKeyEvent& event, int flags) override;
    // Lays the buffer out on a context that remembers what it measured, so that laying the same text out
    // again at another width (a resized window) measures only what it has not measured before.
    // An edit's invalid paragraphs are laid out again and the rest only moved (see
    // LayOutInvalidParagraphs), and in a table only the rows of the edited cells (see
    // LayOutEditedTableParagraph), so that a key costs what it changed rather than the whole text.
    void DoLayoutBuffer(wxRichTextBuffer& buffer, wxDC& dc, wxRichTextDrawingContext& context,
                        const wxRect& rect, const wxRect& parentRect, int flags) override;
    // The toolkit's layout of what is invalid, with the defragmenting, the range recalculation and the
    // closing walk limited to the invalid paragraphs; everything invalid is laid out before this
    // returns, so what is on screen is always laid out.
    bool LayoutContent(bool onlyVisibleRect = false) override;
    // The link cursor over pictures and special objects, and the object's tip after the pointer has
    // rested on it.
    bool ProcessMouseMovement(wxRichTextParagraphLayoutBox* container, wxRichTextObject* obj, long position,
                              const wxPoint& pos) override;

    // Converts the clipboard's HTML (the clipboard must be open) and inserts it after the position; false
    // when there is none or it cannot be converted.
    bool PasteHTMLFromClipboard(long position);
    // Parses the HTML of a clipboard object into the buffer, written against the sheet; false when there
    // is no HTML or nothing came of it.
    static bool ConvertHTMLDataToBuffer(const wxHTMLDataObject& data, wxRichTextBuffer& buffer,
                                        wxRichTextStyleSheet* sheet);
    // Tab moves to the next shown cell, appending a row after the last one; Shift+Tab moves back. True
    // when the Tab was used (and so must not be typed).
    bool NavigateTableCells(bool backwards);

    // The object of that name property is painted with the highlight attributes; false when none has it.
    bool HighlightObjectByName(const wxString& name, bool clearPrevious = true, bool refresh = true,
                               bool scroll = true);
    void SetHighlightAttributes(const wxRichTextAttr& attributes) { m_highlightAttributes = attributes; }
    const wxRichTextAttr& GetHighlightAttributes() const { return m_highlightAttributes; }
    const wxString& GetHighlightedObjectName() const { return m_highlightedObjectName; }
    // The first object whose "Id" property is the name drawn with the highlight attributes; with
    // removePrevious the one highlighted before under another name gets its own attributes back. With
    // scroll the caret goes to the object in the main text and it, and the end of its element, are
    // shown. False when no object has the name.
    bool HighlightObjectById(const wxString& id, bool removePrevious = true, bool refresh = true,
                             bool scroll = true);
    // No object counts as highlighted any more (their objects were taken out).
    void ForgetHighlightedObject() { m_highlightedObjectId.clear(); }
    const wxString& GetHighlightedObjectId() const { return m_highlightedObjectId; }
    // Set while text is read aloud with its sentences highlighted.
    static void SetSpeechHighlighting(bool on) { sm_speechHighlighting = on; }
    static bool IsSpeechHighlighting() { return sm_speechHighlighting; }

    void SetDefaultParagraphStyleName(const wxString& name);
    const wxString& GetDefaultParagraphStyleName() const { return m_defaultParagraphStyleName; }
    void SetShowGuidelines(bool show);
    // The object at a point of the window; null when nothing but the area outside the text was hit.
    wxRichTextObject* GetObjectAtPoint(const wxPoint& point);

    // Set by owners around programmatic changes, so that typing processing leaves them alone.
    void SuppressTypingProcessing(bool suppress) { m_typingProcessingSuppressed = suppress; }
    // Joins the keystroke just typed to the run of typing before it, so that Undo takes back a run
    // rather than one character: a run goes on while each keystroke inserts where the last one
    // ended. False when the last command starts a step of its own.
    bool MergeTypingIntoRun();
    // Whether the selection (or the typing style at the caret) has the text effect, each effect
    // looked at alone.
    bool HasTextEffect(int effect);
    // A click, a caret key or a caret set by the program ends the run of typing.
    void EndTypingRun() { m_typingRun = nullptr; }
    bool KeyboardNavigate(int keyCode, int flags) override;
    void Undo() override;
    void Redo() override;
    void SetInsertionPoint(long pos) override;
    void SetSelection(long from, long to) override;
    using wxRichTextCtrl::SetSelection;
    bool IsTypingProcessingSuppressed() const { return m_typingProcessingSuppressed; }
    // Only controls whose spelling is active take part in as-you-type checking.
    void SetSpellingActive(bool active) { m_spellingActive = active; }
    bool IsSpellingActive() const { return m_spellingActive; }
    wxRichTextActiveSpellCheckHelper* GetSpellCheckHelper() const { return m_spellCheckHelper; }

    wxMenu* GetContextMenu() const { return m_contextMenu; }
    // The object whose menu is showing; null outside a popup.
    wxRichTextObject* GetContextObject() const { return m_contextObject; }
    void SetContextObject(wxRichTextObject* object) { m_contextObject = object; }
    const wxArrayString& GetParagraphStyleNames() const { return m_paragraphStyleNames; }
    const wxArrayString& GetCharacterStyleNames() const { return m_characterStyleNames; }
    const wxArrayString& GetBoxStyleNames() const { return m_boxStyleNames; }

    // Builds the context menu for the event and pops it up.
    void ShowContextMenu(wxContextMenuEvent& event);

    // Hover tips: the object whose tip is shown or about to be, the object that started the timer.
    wxRichTextHoverTip* GetToolTipWindow() const { return m_toolTip; }
    wxRichTextObject* GetToolTipObject() const { return m_toolTipObject; }
    wxRichTextObject* GetPendingToolTipObject() const { return m_pendingObject; }
    wxTimer& GetToolTipTimer() { return m_hoverTimer; }

    enum
    {
        ToolTipDelay = 1000,
        ToolTipDisplayTime = 6000,
        ToolTipMaxWidth = 400,
        ToolTipGap = 4
    };

protected:
    void OnCut(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnUpdatePaste(wxUpdateUIEvent& event);
    void OnClipboardFormats(wxClipboardEvent& event);
    void OnClear(wxCommandEvent& event);
    void OnUpdateClear(wxUpdateUIEvent& event);
    void OnPasteUnformatted(wxCommandEvent& event);
    void OnUpdatePasteUnformatted(wxUpdateUIEvent& event);
    void OnParagraphStyle(wxCommandEvent& event);
    void OnCharacterStyle(wxCommandEvent& event);
    void OnBoxStyle(wxCommandEvent& event);
    void OnSpellingCommand(wxCommandEvent& event);
    void OnContextMenuEvent(wxContextMenuEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void NoteTypingRun();
    void OnRichTextReturn(wxRichTextEvent& event);
    // Enter in an empty list item ends the list there, as word processors do: the paragraph leaves
    // the list and takes the paragraph style of the last paragraph before the list. False when the
    // key is not that case and goes on to the toolkit.
    void OnCharEndingList(wxKeyEvent& event);
    bool EndListAtEmptyItem(const wxKeyEvent& event);
    void OnRichTextCharacter(wxRichTextEvent& event);
    void OnRichTextBufferReset(wxRichTextEvent& event);
    void OnRichTextConsumingCharacter(wxRichTextEvent& event);
    void OnRichTextLeftClick(wxRichTextEvent& event);
    void OnTextUpdated(wxCommandEvent& event);
    void OnIdleTime(wxIdleEvent& event);
    void OnObjectToolTipTimer(wxTimerEvent& event);
    // Picture files dropped on the control go in through the container window; other files are ignored.
    void OnDropFiles(wxDropFilesEvent& event);

private:
    void Init();
    void FinishCreation();
    bool ContextObjectIsImage() const;
    bool HasCellSelectionOnly() const;
    void StopHover();

    wxString m_defaultParagraphStyleName;
    wxMenu* m_contextMenu = nullptr;
    wxRichTextObject* m_contextObject = nullptr;
    bool m_typingProcessingSuppressed = false;
    // The command of the run of typing that the next keystroke may join.
    wxCommand* m_typingRun = nullptr;
    wxRichTextHoverTip* m_toolTip = nullptr;
    wxRichTextObject* m_toolTipObject = nullptr;
    wxRichTextObject* m_pendingObject = nullptr;
    wxPoint m_savedPoint;
    wxTimer m_hoverTimer;
    wxString m_highlightedObjectName;
    wxRichTextAttr m_highlightAttributes;
    wxString m_highlightedObjectId;
    wxRichTextAttr m_attributesBeforeHighlight;
    static inline bool sm_speechHighlighting = false;
    bool m_spellingActive = false;
    // Owned.
    wxRichTextActiveSpellCheckHelper* m_spellCheckHelper = nullptr;
    wxArrayString m_paragraphStyleNames;
    wxArrayString m_characterStyleNames;
    wxArrayString m_boxStyleNames;
    // What the clipboard last offered, asked without waiting: tools are updated while idle events are
    // sent, where waiting for the clipboard's owner would run timers that can close windows.
    bool m_clipboardPasteable = false;
    bool m_clipboardAsked = false;
    wxLongLong m_clipboardAnswered = 0;
    // What laying out the buffer measured, kept for the next layout. Owned.
    RichTextMeasureCaches* m_measures = nullptr;
    // How wide the cells of the table last typed in can be, kept for the next key. Owned.
    RichTextTableMeasures* m_tableMeasures = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextCtrlEx);
    wxDECLARE_EVENT_TABLE();
};
