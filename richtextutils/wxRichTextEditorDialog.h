#pragma once

// A piece of rich text (a note, a footnote, a card's text) edited in a resizable dialog of its own with
// a full editor window rather than a plain text box. The footnote dialog edits the footnotes of a
// document one after another and writes each changed one back into the document as it moves on.

#include "richtextutils/wxRichTextEditorDialogCustomisation.h"

#include <wx/dialog.h>
#include <wx/richtext/richtextbuffer.h>

#include <memory>
#include <vector>

class wxBitmapButton;
class wxBoxSizer;
class wxChoice;
class wxRichTextCtrl;
class wxRichTextCtrlEx;
class wxRichTextEditorContainerWindow;
class wxRichTextFootnoteObjectTemplate;
class wxRichTextSpecialObject;
class wxRichTextStyleSheet;
class wxStaticText;
class wxUICustomization;

class wxRichTextEditorDialog : public wxDialog
{
public:
    wxRichTextEditorDialog() { Init(); }
    wxRichTextEditorDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                           long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    ~wxRichTextEditorDialog() override;

    void Init();
    // A default size takes the size the last editor dialog was left at, else 600 x 500 for the display.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    virtual void CreateControls();
    virtual wxRichTextEditorContainerWindow* CreateEditorWindow(wxWindow* parent);

    // A copy of the content, shown with a copy of the sheet (the editor keeps no reference to either).
    bool SetBuffer(const wxRichTextParagraphLayoutBox& content, wxRichTextStyleSheet* styleSheet);
    // The edited text into the box.
    bool GetBuffer(wxRichTextParagraphLayoutBox& content) const;

    // Set before Create.
    void SetLabelText(const wxString& label) { m_label = label; }
    const wxString& GetLabelText() const { return m_label; }
    // When set before Create, the editor is made by this document window so that it matches it; the
    // window records that it has a dialog editor until the dialog goes.
    void SetSourceEditorWindow(wxRichTextEditorContainerWindow* window) { m_sourceWindow = window; }
    // Set before Create: the customisation makes the editing area. Owned; a later one replaces it.
    void SetCustomisation(wxRichTextEditorDialogCustomisation* customisation);
    wxRichTextEditorDialogCustomisation* GetCustomisation() const { return m_customisation.get(); }

    wxRichTextEditorContainerWindow* GetEditorWindow() const { return m_editorWindow; }
    wxRichTextCtrlEx* GetEditorCtrl() const;
    wxBoxSizer* GetButtonRowSizer() const { return m_buttonRow; }

    // Where and how large the last editor dialog was: callers store it after each modal run.
    static void StoreLastGeometry(const wxWindow* dialog);
    static void SetLastSize(const wxSize& size);

    // The program's help and tool tip setting, installed at start-up.
    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static void SetHelpId(int id) { sm_helpId = id; }
    static int GetHelpId() { return sm_helpId; }
    static bool ShowToolTips();
    // The help text always; the tool tip when the writer wants them.
    static void SetHelp(wxWindow* window, const wxString& text);

protected:
    void OnOK(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnUpdateHelp(wxUpdateUIEvent& event);

    static wxUICustomization* sm_uiCustomization;
    static int sm_helpId;

    wxString m_label;
    wxStaticText* m_labelText = nullptr;
    wxBoxSizer* m_buttonRow = nullptr;
    wxRichTextEditorContainerWindow* m_editorWindow = nullptr;
    wxRichTextEditorContainerWindow* m_sourceWindow = nullptr;
    wxRichTextStyleSheet* m_ownStyleSheet = nullptr;
    std::unique_ptr<wxRichTextEditorDialogCustomisation> m_customisation;
    // Whether the customisation made the editing area, whose control keeps a sheet of its own.
    bool m_customEditorWindow = false;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextEditorDialog);
    wxDECLARE_EVENT_TABLE();
};

class wxRichTextEditorFootnoteDialog : public wxRichTextEditorDialog
{
public:
    wxRichTextEditorFootnoteDialog() { InitFootnote(); }
    wxRichTextEditorFootnoteDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                   long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    void CreateControls() override;

    // Set before Create.
    void SetOwnerControl(wxRichTextCtrl* control) { m_ownerCtrl = control; }
    void SetStyleSheet(wxRichTextStyleSheet* styleSheet) { m_styleSheet = styleSheet; }
    void SetNavigation(bool navigation) { m_navigation = navigation; }

    // Writes back the footnote shown, then shows the one at the index (nothing shown past the end).
    bool GoToFootnote(int index, bool count);
    bool GoToFootnoteObject(wxRichTextObject* object, bool count);
    // The shown footnote into the owner control as one undoable change; false when nothing changed.
    bool SaveFootnote();

    // The footnote objects of the owner control's buffer in document order, found afresh each time.
    int GetFootnoteCount() const;
    wxRichTextObject* GetFootnote(int index) const;
    int FindFootnote(wxRichTextObject* object) const;

    int GetCurrentIndex() const { return m_currentIndex; }
    // 0 "(auto)", 1 footnote, 2 endnote.
    int GetLocation() const;
    void SetLocation(int location);

protected:
    void InitFootnote();
    std::vector<wxRichTextObject*> CollectFootnotes() const;
    void OnPrevious(wxCommandEvent& event);
    void OnNext(wxCommandEvent& event);
    void OnUpdatePrevious(wxUpdateUIEvent& event);
    void OnUpdateNext(wxUpdateUIEvent& event);

    int m_currentIndex = -1;
    int m_count = 0;
    wxRichTextRange m_objectRange;
    wxBitmapButton* m_previousButton = nullptr;
    wxBitmapButton* m_nextButton = nullptr;
    wxChoice* m_locationChoice = nullptr;
    wxRichTextCtrl* m_ownerCtrl = nullptr;
    wxRichTextStyleSheet* m_styleSheet = nullptr;
    bool m_navigation = true;
    int m_shownLocation = 0;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextEditorFootnoteDialog);
    wxDECLARE_EVENT_TABLE();
};

// The footnote template's editing: a new footnote (not yet in the text) is inserted at the range's start
// when the writer confirms; an existing one is edited in place, with the others reachable by Previous
// and Next. True when something was written.
bool EditFootnoteInDialog(wxRichTextFootnoteObjectTemplate* objectTemplate, wxRichTextCtrl* control,
                          wxRichTextSpecialObject& special, const wxRichTextRange& range,
                          wxRichTextObject* object);
