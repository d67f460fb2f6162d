#pragma once

// Asks for a caption: its text, its category (one of the project's sequence definitions), an optional
// name for cross-references and whether it goes above or below the paragraph at the caret.

#include <wx/dialog.h>

#include <functional>

class wxButton;
class wxComboBox;
class wxRadioBox;
class wxRichTextCtrl;
class wxRichTextParagraph;
class wxRichTextSequenceDefinition;
class wxTextCtrl;

class qbCaptionDialog : public wxDialog
{
public:
    enum
    {
        Above = 0,
        Below = 1
    };

    qbCaptionDialog(wxWindow* parent, const wxArrayString& categories, const wxString& category);

    // Refuses an unknown category.
    bool Validate() override;

    // Edits the sequence definitions the categories come from; given the categories and the one
    // chosen, true after OK with both as they now are. Without one (or without categories) the
    // Edit button is greyed.
    using SequenceEditor = std::function<bool(wxArrayString& categories, wxString& category)>;
    void SetSequenceEditor(const SequenceEditor& editor) { m_sequenceEditor = editor; }
    // The Edit button: the categories and the chosen one follow the editor's.
    bool EditSequences();

    wxString GetCaptionText() const;
    wxString GetCategory() const;
    void SetCategory(const wxString& category);
    wxString GetCaptionName() const;
    int GetPosition() const;
    void SetPosition(int position);

private:
    wxArrayString m_categories;
    wxTextCtrl* m_text;
    wxComboBox* m_category;
    wxTextCtrl* m_name;
    wxRadioBox* m_position;
    wxButton* m_edit;
    SequenceEditor m_sequenceEditor;

    wxDECLARE_CLASS(qbCaptionDialog);
};

// The caption paragraph: the definition's label and a space, a sequence field of the category (when
// the definition numbers), then the separator and the text. Unowned; null without a "sequence"
// template.
wxRichTextParagraph* MakeCaptionParagraph(const wxRichTextSequenceDefinition& definition,
                                          const wxString& text, const wxString& name);

// Inserts the caption paragraph above or below the caret paragraph as one undoable step named
// "Insert Caption", styled with the definition's paragraph style when the sheet has it, else the caret
// paragraph's. False when nothing was inserted.
bool InsertCaptionParagraph(wxRichTextCtrl* control, const wxRichTextSequenceDefinition& definition,
                            const wxString& text, const wxString& name, int position);
