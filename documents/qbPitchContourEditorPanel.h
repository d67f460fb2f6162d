#pragma once

// The pitch contour editor: the contour as targets on a graph and as text at once, with a test
// text to hear it spoken, in a panel that the Speech Properties dialog shows on a page of its own
// and that the contour dialog shows alone. The value is the graph's: typed text counts only once
// "Update from Value" applies it.

#include <wx/dialog.h>
#include <wx/panel.h>

#include <functional>

class qbPitchContourCtrl;
class wxRichTextCtrl;
class wxRichTextObject;
class wxSpinCtrl;

class qbPitchContourEditorPanel : public wxPanel
{
public:
    enum
    {
        ID_VALUE = 10001,
        ID_UPDATE = 10002,
        ID_COUNT = 10003,
        ID_GRAPH = 10007,
        ID_TEST_TEXT = 10008,
        ID_PREVIEW = 10009,
        ID_CLEAR = 10010,
        ID_INSERT_TARGETS = 10011
    };

    qbPitchContourEditorPanel() = default;
    qbPitchContourEditorPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    qbPitchContourCtrl* GetContourCtrl() const { return m_graph; }
    wxRichTextCtrl* GetValueCtrl() const { return m_value; }
    wxSpinCtrl* GetCountCtrl() const { return m_count; }
    // The graph's value and the value field's text; the graph is drawn again by UpdateFromValue.
    void SetContourValue(const wxString& value);
    wxString GetContourValue() const;
    void UpdateFromValue();
    void SetTestText(const wxString& text);
    wxString GetTestText() const;

    // The evenly spaced targets Insert Targets makes: 1 is "(50%,+0%)", 3 is
    // "(0%,+0%) (50%,+0%) (100%,+0%)"; empty below 1.
    static wxString EvenTargets(int count);
    // The speech markup Preview speaks: the test text, escaped, in a prosody element with the
    // contour as stored, in the language given ("en" when empty or holding "%").
    static wxString PreviewMarkup(const wxString& contour, const wxString& text, const wxString& language);

    // Told of every change of the graph's value (drag, Clear, Insert Targets, Update from Value).
    void SetChangeListener(std::function<void(const wxString&)> listener) { m_listener = std::move(listener); }

private:
    void CreateControls();
    void Changed(const wxString& value);
    void OnUpdateFromValue(wxCommandEvent& event);
    void OnClear(wxCommandEvent& event);
    void OnInsertTargets(wxCommandEvent& event);
    void OnUpdateInsertTargets(wxUpdateUIEvent& event);
    void OnPreview(wxCommandEvent& event);

    qbPitchContourCtrl* m_graph = nullptr;
    wxRichTextCtrl* m_value = nullptr;
    wxRichTextCtrl* m_testText = nullptr;
    wxSpinCtrl* m_count = nullptr;
    std::function<void(const wxString&)> m_listener;

    wxDECLARE_DYNAMIC_CLASS(qbPitchContourEditorPanel);
    wxDECLARE_EVENT_TABLE();
};

class qbPitchContourEditorDialog : public wxDialog
{
public:
    qbPitchContourEditorDialog() = default;

    // Both before Create.
    void SetInitialValue(const wxString& value) { m_initialValue = value; }
    // Not owned: the start of the element whose property is edited; its text becomes the test text.
    void SetObject(wxRichTextObject* object) { m_object = object; }

    bool Create(wxWindow* parent, wxWindowID id = 10000, const wxString& title = _("Pitch Contour"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(433, 338),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    qbPitchContourEditorPanel* GetPanel() const { return m_panel; }
    // The value last applied to the graph.
    wxString GetContourValue() const;

private:
    void CreateControls();

    wxString m_initialValue;
    wxRichTextObject* m_object = nullptr;
    qbPitchContourEditorPanel* m_panel = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbPitchContourEditorDialog);
};

// Installs the contour dialog as the editor of "pitchcontour" properties in the property grids.
void InstallPitchContourPropertyEditor();
