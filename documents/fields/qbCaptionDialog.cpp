/*
 * Asks for a caption, and builds and inserts the paragraph for it. The dialog only collects values
 * and checks the category against its list; it does not touch the document. InsertCaptionParagraph
 * takes a sequence definition with the text, name and position, has MakeCaptionParagraph build the
 * paragraph, then picks its style and place and inserts it with undo.
 */
#include "documents/fields/qbCaptionDialog.h"

#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "richtextutils/templates/wxRichTextMultiPurposeFieldTemplate.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxIMPLEMENT_CLASS(qbCaptionDialog, wxDialog);

qbCaptionDialog::qbCaptionDialog(wxWindow* parent, const wxArrayString& categories, const wxString& category)
    : wxDialog(parent, wxID_ANY, _("Caption"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_categories(categories)
{
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1, 1);
    grid->Add(new wxStaticText(this, wxID_ANY, _("&Caption:")), 0, wxALIGN_CENTER_VERTICAL);
    m_text = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(300, -1));
    m_text->SetName("CaptionText");
    grid->Add(m_text, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, _("C&ategory:")), 0, wxALIGN_CENTER_VERTICAL);
    m_category = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, categories,
                                wxCB_DROPDOWN);
    m_category->SetName("CaptionCategory");
    auto* categoryRow = new wxBoxSizer(wxHORIZONTAL);
    categoryRow->Add(m_category, 1, wxALIGN_CENTER_VERTICAL);
    m_edit = new wxButton(this, wxID_ANY, _("&Edit"));
    m_edit->SetToolTip(_("Edits the sequence definitions."));
    categoryRow->Add(m_edit, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    grid->Add(categoryRow, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, _("&Name:")), 0, wxALIGN_CENTER_VERTICAL);
    m_name = new wxTextCtrl(this, wxID_ANY);
    m_name->SetToolTip(_("An optional label for cross-referencing the caption."));
    grid->Add(m_name, 1, wxEXPAND);
    const wxString positions[] = {_("Above"), _("Below")};
    m_position =
        new wxRadioBox(this, wxID_ANY, _("Position"), wxDefaultPosition, wxDefaultSize, 2, positions, 2);
    m_position->SetSelection(Below);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxEXPAND | wxALL, 10);
    top->Add(m_position, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    top->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    // An unknown category gives way to the first known one: with Figure and Table in the list,
    // asking for Chart selects Figure. With no categories the given name is kept, as there is no
    // first entry to take.
    SetCategory(categories.Index(category) != wxNOT_FOUND || categories.empty() ? category : categories[0]);
    m_edit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditSequences(); });
    // Evaluated repeatedly rather than once, because the sequence editor is set only after
    // construction and the categories can change while the dialog is open.
    m_edit->Bind(wxEVT_UPDATE_UI,
                 [this](wxUpdateUIEvent& event) { event.Enable(m_sequenceEditor && !m_categories.empty()); });
    m_text->SetFocus();
    CentreOnParent();
}

// Hands copies to the editor and takes them over only when it answers true, so a cancelled edit
// leaves the list and the choice as they were.
bool qbCaptionDialog::EditSequences()
{
    if (!m_sequenceEditor || m_categories.empty())
        return false;
    wxArrayString categories = m_categories;
    wxString category = GetCategory();
    if (!m_sequenceEditor(categories, category))
        return false;
    m_categories = categories;
    m_category->Set(categories);
    // A category that went with its definition gives way to the first one left.
    SetCategory(categories.Index(category) != wxNOT_FOUND || categories.empty() ? category : categories[0]);
    return true;
}

bool qbCaptionDialog::Validate()
{
    // The box can be typed in, so its text may match no entry. The comparison is case-sensitive,
    // and with no categories at all every text is refused.
    if (m_categories.Index(GetCategory()) == wxNOT_FOUND) {
        wxMessageBox(_("Sorry, the specified sequence category was not found."), _("Caption"),
                     wxOK | wxICON_INFORMATION, this);
        return false;
    }
    return true;
}

wxString qbCaptionDialog::GetCaptionText() const
{
    return m_text->GetValue();
}

wxString qbCaptionDialog::GetCategory() const
{
    return m_category->GetValue();
}

void qbCaptionDialog::SetCategory(const wxString& category)
{
    m_category->SetValue(category);
}

wxString qbCaptionDialog::GetCaptionName() const
{
    return m_name->GetValue();
}

int qbCaptionDialog::GetPosition() const
{
    // The buttons are listed in the order Above = 0, Below = 1, so the selection serves directly
    // as the position.
    return m_position->GetSelection();
}

void qbCaptionDialog::SetPosition(int position)
{
    // Any value other than Above selects Below, so an out-of-range position never reaches the
    // radio box.
    m_position->SetSelection(position == Above ? Above : Below);
}

// Builds the parts in reading order, leaving out what is empty. Label "Figure", separator ": " and
// text "A cat" give "Figure ", the number field and ": A cat"; without the text the separator goes
// too.
wxRichTextParagraph* MakeCaptionParagraph(const wxRichTextSequenceDefinition& definition,
                                          const wxString& text, const wxString& name)
{
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    auto* sequence =
        registry ? wxDynamicCast(registry->FindTemplate("sequence"), wxRichTextMultiPurposeFieldTemplate)
                 : nullptr;
    if (!sequence)
        return nullptr;
    auto* paragraph = new wxRichTextParagraph;
    bool numbered = false;
    if (!definition.m_label.empty())
        paragraph->AppendChild(new wxRichTextPlainText(definition.m_label + " ", paragraph));
    // A numbering style of 0 means an unnumbered caption: no field is made, and the name, which is
    // kept only in the field, is not stored.
    if (definition.m_numberingStyle != 0) {
        tlProperties properties;
        properties.SetString("FieldType", "sequence");
        properties.SetString("Field-Category", definition.m_name);
        properties.SetString("Field-Name", name);
        properties.SetString("Field-Value", "1");
        sequence->UpdateObjectName(properties);
        // Only a carrier: it writes the template name and the properties into the field's own
        // properties.
        wxRichTextSpecialObject special;
        special.SetTemplateName("sequence");
        special.GetProperties() = properties;
        auto* field = new wxRichTextField("sequence", paragraph);
        special.WriteToProperties(field->GetProperties());
        paragraph->AppendChild(field);
        numbered = true;
    }
    // The separator needs something on both sides: a label or a number before it and text after
    // it.
    const wxString tail =
        !definition.m_separator.empty() && (numbered || !definition.m_label.empty()) && !text.empty()
            ? definition.m_separator + text
            : text;
    // Empty text is still appended when nothing else was, so that the paragraph always has a
    // child.
    if (!tail.empty() || paragraph->GetChildren().IsEmpty())
        paragraph->AppendChild(new wxRichTextPlainText(tail, paragraph));
    return paragraph;
}

bool InsertCaptionParagraph(wxRichTextCtrl* control, const wxRichTextSequenceDefinition& definition,
                            const wxString& text, const wxString& name, int position)
{
    if (!control)
        return false;
    wxRichTextParagraph* caption = MakeCaptionParagraph(definition, text, name);
    if (!caption)
        return false;
    // The focus object is the buffer or a nested box such as a text box. Positions are relative to
    // it, so the lookup and the insertion must use the same container.
    wxRichTextParagraphLayoutBox* container = control->GetFocusObject();
    wxRichTextParagraph* caret = container->GetParagraphAtPosition(control->GetInsertionPoint());

    // The caption's own style when the sheet has it, else the style of the paragraph it captions.
    wxRichTextStyleSheet* sheet = control->GetBuffer().GetStyleSheet();
    wxString styleName = definition.m_paragraphStyle;
    if (!sheet || !sheet->FindParagraphStyle(styleName))
        styleName = caret ? caret->GetAttributes().GetParagraphStyleName() : wxString("Normal");
    wxRichTextAttr attributes;
    // Merging with the base styles brings in the inherited formatting. Without a sheet only the
    // style name is set.
    if (sheet)
        if (wxRichTextParagraphStyleDefinition* style = sheet->FindParagraphStyle(styleName))
            attributes = style->GetStyleMergedWithBase(sheet);
    if (!styleName.empty())
        attributes.SetParagraphStyleName(styleName);
    caption->SetAttributes(attributes);

    // A paragraph inserted at the start of another goes in whole before it; at the end of the last
    // one, the first paragraph of the insertion is merged into it, so an empty one with the last
    // paragraph's own look goes first there.
    long at = 0;
    bool atEnd = false;
    if (caret) {
        // For a caret paragraph covering 10 to 24, Above gives 10. Below gives 25, the start of
        // the next paragraph, or 24 when there is none.
        if (position == qbCaptionDialog::Above) {
            at = caret->GetRange().GetStart();
        } else {
            wxRichTextObjectList::compatibility_iterator node = container->GetChildren().Find(caret);
            wxRichTextObjectList::compatibility_iterator next = node ? node->GetNext() : nullptr;
            atEnd = !next;
            at = next ? next->GetData()->GetRange().GetStart() : caret->GetRange().GetEnd();
        }
    }
    wxRichTextParagraphLayoutBox fragment;
    fragment.DeleteChildren();
    if (atEnd) {
        wxRichTextAttr caretAttributes = caret->GetAttributes();
        fragment.AppendChild(new wxRichTextParagraph(wxString(), &fragment, &caretAttributes));
    }
    // The fragment owns the caption from here on. The insertion copies the fragment's paragraphs,
    // so the local fragment can go at the end of the function.
    fragment.AppendChild(caption);
    // Marks the last paragraph as complete, so that the caption does not run into the text after
    // it.
    fragment.SetPartialParagraph(false);
    // The insertion takes its length from the ranges, which have to be worked out once the
    // paragraphs are in.
    fragment.UpdateRanges();

    // Positions shift with the insertion, so an earlier selection would no longer cover the same
    // text.
    control->SelectNone();
    control->BeginBatchUndo(_("Insert Caption"));
    const bool done = container->InsertParagraphsWithUndo(&control->GetBuffer(), at, fragment, control, 0);
    control->EndBatchUndo();
    control->LayoutContent();
    control->Refresh();
    return done;
}
