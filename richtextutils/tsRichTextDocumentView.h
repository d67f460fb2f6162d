#pragma once

// A rich-text document on screen: the view that moves content between the document and its editor,
// the editor container bound to a document and a project, and the editing control that owns its
// buffer's style sheet and reports every edit to its document. The program's concrete views,
// containers and controls derive from these and create the windows.

#include "framework/tsView.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"

class tsRichTextDocument;
class tsRichTextDocumentContainerWindow;
class tsRichTextEditorCtrl;
class tsProject;
class tsViewContainerWindow;
class wxConfigBase;

class tsRichTextEditorCtrl : public wxRichTextCtrlEx
{
public:
    tsRichTextEditorCtrl() = default;
    tsRichTextEditorCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = wxRE_MULTILINE,
                         const wxValidator& validator = wxDefaultValidator);
    ~tsRichTextEditorCtrl() override;

    virtual tsRichTextEditorCtrl* GetRichTextEditorCtrl() { return this; }

    // Set around programmatic loads and font or sheet changes, so that they do not count as edits.
    unsigned char GetSuppressChangeEvents() const { return m_suppressChangeEvents; }
    void SetSuppressChangeEvents(unsigned char suppress) { m_suppressChangeEvents = suppress; }

    // The application-wide time of the last edit in seconds since the epoch; 0 before any edit.
    static long GetLastEditTime();
    static void SetLastEditTime(long seconds);

protected:
    void OnLeftDown(wxMouseEvent& event);
    // The frame's menu keys come before the control's own use of a key.
    void OnKeyDown(wxKeyEvent& event);
    void OnTextUpdated(wxCommandEvent& event);

private:
    unsigned char m_suppressChangeEvents = 0;

    wxDECLARE_DYNAMIC_CLASS(tsRichTextEditorCtrl);
    wxDECLARE_EVENT_TABLE();
};

// Sets a control's change-report suppression for the scope and restores what it was.
class tsSuppressChangeEvents
{
public:
    explicit tsSuppressChangeEvents(tsRichTextEditorCtrl* ctrl);
    ~tsSuppressChangeEvents();

    tsSuppressChangeEvents(const tsSuppressChangeEvents&) = delete;
    tsSuppressChangeEvents& operator=(const tsSuppressChangeEvents&) = delete;

private:
    tsRichTextEditorCtrl* m_ctrl;
    unsigned char m_previous = 0;
};

class tsRichTextDocumentContainerWindow : public wxRichTextEditorContainerWindow
{
public:
    tsRichTextDocumentContainerWindow();
    ~tsRichTextDocumentContainerWindow() override;

    // Stores the configuration name under which the window's tools are looked up and creates the
    // editor container with the document-window style bit.
    bool Create(const wxString& configurationName, wxImageCache* imageSource, wxWindow* parent,
                wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE);

    virtual wxRichTextStyleSheet* GetSourceStyleSheet();
    wxRichTextStyleSheet* GetDocumentStyleSheet() override;
    // False without a control or when the control's buffer has no sheet.
    bool ApplyStyleSheet(wxRichTextStyleSheet* sheet) override;
    // Tells the project that the sheet of this name changed.
    virtual void OnStyleSheetModified(wxRichTextStyleSheet* sheet);
    // The overall editor font: +n/-n points, or 0 to choose it in the font dialog.
    virtual void ChangeOverallFont(int step);
    void ChangeFontSize(int delta) override { ChangeOverallFont(delta); }

    virtual bool CreateEditorCtrl() = 0;
    virtual void SetEditorFont(const wxFont& font, bool reapplyStyleSheet);
    virtual void ApplyEditorSettings(bool WXUNUSED(refresh)) {}
    virtual void OnProjectStyleSheetChanged(wxRichTextStyleSheet* sheet);
    virtual bool SetDocumentStyleSheetFrom(wxRichTextStyleSheet* sheet);
    virtual bool MergeAutomaticStylesIntoDocument(wxRichTextStyleSheet* sheet);
    // A style added to the editor's sheet goes into the project's sheet and the document's too, or the
    // next re-application of the project's sheet would drop it.
    void OnParagraphStyleAdded(const wxRichTextParagraphStyleDefinition& style) override;
    void AnnounceNewStyles(int automaticStyles, int addedStyles) override;
    virtual void ConfigureEditorCtrl(wxRichTextCtrl* WXUNUSED(ctrl)) {}
    virtual void OnOverallFontChanged() {}
    // Derived containers answer the application's settings store.
    virtual wxConfigBase* GetConfig() { return nullptr; }

    // The explicit project when set, else the document's project when it is a rich-text project.
    tsProject* GetProject() const;
    void SetProject(tsProject* project) { m_projectOverride = project; }
    void UpdateStyleControls();

    tsRichTextDocument* GetDocument() const { return m_document; }
    void SetDocument(tsRichTextDocument* document) { m_document = document; }
    tsRichTextEditorCtrl* GetEditorCtrl() const { return m_editorCtrl; }
    void SetEditorCtrl(tsRichTextEditorCtrl* ctrl);
    const wxString& GetConfigurationName() const { return m_configurationName; }

    // The overall font setting read through GetConfig, or an invalid font.
    wxFont GetOverallFontSetting();

protected:
    void OnRichTextChanged(wxRichTextEvent& event);
    void OnSheetChanged(wxRichTextEvent& event);

private:
    tsRichTextDocument* m_document = nullptr;
    tsProject* m_projectOverride = nullptr;
    tsRichTextEditorCtrl* m_editorCtrl = nullptr;
    wxString m_configurationName;

    wxDECLARE_ABSTRACT_CLASS(tsRichTextDocumentContainerWindow);
    wxDECLARE_EVENT_TABLE();
};

class tsRichTextDocumentView : public tsView
{
public:
    explicit tsRichTextDocumentView(const wxString& viewName = wxString());
    ~tsRichTextDocumentView() override;

    // Showing the document: fills the editor and leaves the document's modified flag as loading
    // found it (older content converted on the way counts as a change). Once the editor holds the
    // document, activating again (the frame raised, the view revealed) only brings it forward: the
    // editor may hold typing that is not stored yet.
    bool Activate() override;
    // Writes the caret back, saves a modified document unless the project is read-only, unbinds.
    bool Close(int flags) override;
    bool TransferToDocument(tsDocument* document) override;
    // Loads the editor from the document; when the editor already holds it, only its font and styles
    // are applied again, so that neither typing nor undo steps are lost.
    bool UpdateFromDocument(tsDocument* document) override;
    bool SetFocus() override;
    // Makes the container the location's path names the focus object and puts the caret at its
    // position; a path or position the text no longer has is passed over.
    bool GoToLocation(tsDocumentLocation* location, int index) override;
    bool DestroyWindow() override;
    // The editor's content is about to be replaced from outside: the next update discards it.
    bool ResetContent() override;
    bool CanImport() const override { return true; }
    bool Import(wxWindow* parent) override;

    virtual bool LoadEditorFromDocument();
    virtual tsRichTextDocumentContainerWindow* GetContainerWindow() const { return m_containerWindow; }
    virtual tsRichTextEditorCtrl* GetEditorCtrl() const { return m_editorCtrl; }
    // The editor control's buffer; null before the control is made.
    virtual wxRichTextBuffer* GetEditorBuffer() const;
    // The container merges a copy of the sheet's automatic styles into the document's sheet.
    virtual bool MergeAutomaticStyles(wxRichTextStyleSheet* sheet);
    // The editor applies the sheet.
    virtual void ApplyStyleSheet(wxRichTextStyleSheet* sheet);
    // The caret position to keep: inside a nested box, the start of its top-level paragraph.
    virtual long GetCaretPositionForDocument(wxRichTextCtrl* ctrl);
    virtual void OnStyleSheetChanged(wxRichTextStyleSheet* sheet);
    virtual tsRichTextEditorCtrl* GetEditorCtrlForPage(int WXUNUSED(page), long WXUNUSED(position))
    {
        return GetEditorCtrl();
    }
    virtual int GetCurrentPage() { return 0; }
    virtual bool ResetEditingState() { return true; }
    virtual tsRichTextEditorCtrl* GetEditorCtrlForNavigationPage(int page, long position)
    {
        return GetEditorCtrlForPage(page, position);
    }
    virtual int GetCurrentNavigationPage() { return GetCurrentPage(); }

    tsRichTextDocument* GetRichTextDocument() const;
    tsViewContainerWindow* GetViewWindow() const { return m_viewWindow; }
    // The document whose content the editor holds, edits included; null before loading and after
    // closing.
    tsRichTextDocument* GetEditorDocument() const { return m_editorDocument; }

    // The application-wide count of moves between documents; focus is left alone meanwhile.
    static int& DocumentMoveCount();

protected:
    // Undo and Redo of the main menu act on the view's editor when the focus is elsewhere in the
    // frame (the navigator, a tool): they follow the editor the user last typed in.
    void OnUndoRedo(wxCommandEvent& event);
    void OnUpdateUndoRedo(wxUpdateUIEvent& event);

    // Derived views create their windows and record them here.
    void SetWindows(tsViewContainerWindow* viewWindow, tsRichTextDocumentContainerWindow* container,
                    tsRichTextEditorCtrl* ctrl);

private:
    // A loaded document's caret is brought into view again each time the editor is resized, until
    // the writer acts in it: the editor gets its final size only after the loading. A caret that
    // showed before a resize shows after it: the container's bars take their height a moment after
    // the section is shown, and a caret the writer had just moved to the bottom was left under them.
    void OnEditorSized(wxSizeEvent& event);
    void OnEditorUsed(wxEvent& event);
    void BindEditorEvents(bool bind);

    tsViewContainerWindow* m_viewWindow = nullptr;
    tsRichTextDocumentContainerWindow* m_containerWindow = nullptr;
    tsRichTextEditorCtrl* m_editorCtrl = nullptr;
    tsRichTextDocument* m_editorDocument = nullptr;
    long m_caretToReveal = -1;
    // The editor's inside height before its last resize; 0 before its first.
    int m_editorHeight = 0;

    wxDECLARE_ABSTRACT_CLASS(tsRichTextDocumentView);
    wxDECLARE_EVENT_TABLE();
};
