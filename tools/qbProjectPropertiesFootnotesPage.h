/*
 * Declares a panel whose controls mostly write through validators, with a few choices translated
 * by hand in the two transfer methods. After default construction Create must be called before the
 * control pointers can be used. The handlers and transfers reach the settings through Settings,
 * which looks up the current dialog on each call, so the page holds no settings of its own beyond
 * a mirrored flag.
 */
#pragma once

// The footnote and endnote settings of the project properties: the styles notes take, how their
// markers look, how they are numbered, and whether notes end each section or gather in an endnotes
// section. It edits the dialog's working copy through its controls' validators.

#include <wx/panel.h>

class wxChoice;
class wxComboBox;
class wxRadioButton;
class wxRichTextFootnotesInfo;
class wxRichTextStyleSheet;

class qbProjectPropertiesFootnotesPage : public wxPanel
{
public:
    enum
    {
        // The values run on from here, and one UI update binding covers a stretch of them, so a
        // new id has to go where it does not fall into that stretch by accident.
        ID_FOOTNOTE_STYLE = 26950,
        ID_APPLY_STYLE,
        ID_CITATION_STYLE,
        ID_CITATION_MARKER,
        ID_NOTE_MARKER,
        ID_FOOTNOTE_FORMAT,
        ID_ENDNOTE_FORMAT,
        ID_FOOTNOTES_MODE,
        ID_FOOTNOTE_NUMBERING,
        ID_EDIT_RULE,
        ID_ENDNOTES_MODE,
        ID_ENDNOTES_TITLE,
        ID_ENDNOTES_TITLE_STYLE,
        ID_ENDNOTES_GROUP_STYLE,
        ID_ENDNOTE_NUMBERING,
        ID_AUTO_BUILD,
        ID_EPUB_MARKUP,
        ID_GENERATE_ENDNOTES
    };

    qbProjectPropertiesFootnotesPage() = default;
    qbProjectPropertiesFootnotesPage(wxWindow* parent, wxWindowID id = wxID_ANY,
                                     const wxPoint& pos = wxDefaultPosition,
                                     const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void UpdateCitationMarkerChoices();
    void UpdateNoteMarkerChoices();

private:
    wxRichTextFootnotesInfo& Settings() const;
    bool IsReadOnly() const;
    // Shared by the two public update methods; the caller supplies the text for the last row.
    void UpdateMarkerChoices(wxComboBox* combo, const wxString& customText);

    void OnMarkerSelected(wxCommandEvent& event);
    void OnEditRuleProperties(wxCommandEvent& event);
    void OnGenerateEndnotes(wxCommandEvent& event);
    void OnUpdateFootnoteOption(wxUpdateUIEvent& event);
    void OnUpdateEndnoteOption(wxUpdateUIEvent& event);

    // The pointers from here on refer to child windows owned by the panel. They are null until
    // CreateControls has run.
    wxChoice* m_applyChoice = nullptr;
    wxComboBox* m_citationMarker = nullptr;
    wxComboBox* m_noteMarker = nullptr;
    wxChoice* m_footnoteFormat = nullptr;
    wxChoice* m_endnoteFormat = nullptr;
    wxRadioButton* m_footnotesMode = nullptr;
    wxRadioButton* m_endnotesMode = nullptr;
    // Opposite of the stored endnotes mode, kept only so that the footnotes radio button has a
    // bool to bind to. The stored mode is written through the endnotes button.
    bool m_footnotesFlag = true;
    // True while the code itself refills the marker combos, so that their selection events are
    // ignored.
    bool m_updating = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbProjectPropertiesFootnotesPage);
};
