#pragma once

// The speech properties of one speech or pause element in the text (voice, prosody, say-as, alias,
// phonemes and so on), edited in a property grid; and the editing of such an element from the text,
// which opens the dialog and applies the result as one undoable change.

#include "richtextutils/wxRichTextHTMLPropertyData.h"
#include "richtextutils/wxRichTextHTMLTagDescription.h"

#include <wx/dialog.h>

#include <functional>

class wxPropertyEditorCtrl;
class wxPropertyEditorCtrlEvent;
class wxRichTextCtrl;
class wxRichTextObject;
class wxTextCtrl;
class qbPitchContourEditorPanel;
class wxBookCtrlEvent;
class wxNotebook;

class qbSpeechPropertiesDialog : public wxDialog
{
public:
    enum
    {
        ID_PROPERTY_EDITOR = 10001,
        ID_NOTEBOOK = 10002,
        ID_SPEECH_PAGE = 10003,
        ID_HELP_TEXT = 10005,
        ID_ALL_PROPERTIES = 10006,
        ID_DELETE_OBJECT = 10007,
        ID_CONTOUR_PAGE = 10008,
        ID_CONTOUR_EDITOR = 10009
    };

    qbSpeechPropertiesDialog() = default;

    bool Create(wxWindow* parent, wxWindowID id = 10000, const wxString& title = _("Speech Properties"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool TransferDataToWindow() override;
    // The value still being typed in the grid is kept.
    bool TransferDataFromWindow() override;

    // The edited values; set before Create.
    wxRichTextHTMLPropertyData& GetPropertyData() { return m_data; }
    // Not owned: the start of the element edited, none for a new one.
    void SetObject(wxRichTextObject* object) { m_object = object; }
    wxRichTextObject* GetObject() const { return m_object; }
    // Off hides "&All Properties" and "&Delete Object" (a new element has neither yet).
    void SetShowObjectButtons(bool show) { m_showObjectButtons = show; }
    bool GetShowObjectButtons() const { return m_showObjectButtons; }

    wxPropertyEditorCtrl* GetPropertyEditor() const { return m_editor; }
    wxTextCtrl* GetHelpTextCtrl() const { return m_helpText; }
    // The "Pitch Contour" page's editor, which edits the "Voice pitch contour" row of the grid.
    qbPitchContourEditorPanel* GetContourEditor() const { return m_contourEditor; }
    wxNotebook* GetNotebook() const { return m_notebook; }

    // The categories of properties a speech element shows.
    static wxArrayString GetSpeechCategories();

private:
    void CreateControls();
    void OnPropertySelected(wxPropertyEditorCtrlEvent& event);
    // "&All Properties" and "&Delete Object" keep the values and end the dialog with their id.
    void OnObjectButton(wxCommandEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    // The grid's contour shown on the page, and the page's edits written to the grid's row.
    void ShowContour();
    void ContourEdited(const wxString& value);

    wxRichTextHTMLPropertyData m_data;
    wxRichTextObject* m_object = nullptr;
    bool m_showObjectButtons = true;
    wxPropertyEditorCtrl* m_editor = nullptr;
    wxTextCtrl* m_helpText = nullptr;
    wxNotebook* m_notebook = nullptr;
    qbPitchContourEditorPanel* m_contourEditor = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbSpeechPropertiesDialog);
    wxDECLARE_EVENT_TABLE();
};

// What editing a "speech" or "pause" element in the text does.
class qbSpeechTagCustomisation : public wxRichTextHTMLTagCustomisation
{
public:
    wxRichTextHTMLTagCustomisation* Clone() const override { return new qbSpeechTagCustomisation; }
    bool HasCustomEditor() const override { return true; }
    bool EditProperties(wxRichTextSpecialObjectTemplate* objectTemplate, wxRichTextCtrl* control,
                        wxRichTextSpecialObject& special, const wxRichTextRange& range,
                        wxRichTextObject* object) override;

    // The element's start (its end leads to it) edited in the dialog: OK with changes replaces the
    // start by a copy holding them as one undoable step, Delete Object removes both tags and keeps
    // the text, All Properties does what OK does and then opens the element's "Object Properties"
    // with all of its properties. False when nothing changed or the object is no element.
    static bool EditObject(wxRichTextCtrl* control, wxRichTextObject* object);
    // Attaches the editing to the tags "speech" and "pause" of the descriptions.
    static void Install(wxRichTextHTMLTagDescriptionRegistry* tags);

    // Runs the dialog modally; tests answer it. Null restores the modal run.
    using DialogRunner = std::function<int(qbSpeechPropertiesDialog& dialog)>;
    static void SetDialogRunner(DialogRunner runner);
    static int RunDialog(qbSpeechPropertiesDialog& dialog);

    wxDECLARE_DYNAMIC_CLASS(qbSpeechTagCustomisation);
};
