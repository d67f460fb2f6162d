/*
 * Builds the form and keeps its fields tied to the elements of one record. Create stores the
 * record, CreateControls lays out the lines through AddRow, and SetValidators then binds the
 * fields that AddRow listed in m_fields. The validators carry text between the fields and the
 * record, while EditElement takes the longer path through a modal editor and rebinds the field
 * afterwards. Elements are identified by their address inside the record, so the record has to
 * outlive the page and must not be swapped under it.
 */
#include "tools/ebBasicInfoPage.h"

#include "project/ebBasicInfo.h"
#include "tools/ebElementEditorDialog.h"
#include "ui/wxGenericVariantValidator.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(ebBasicInfoPage, wxPanel);

// Read once, while CreateControls runs: a change affects pages created later, not one that already
// exists.
bool ebBasicInfoPage::sm_seriesEnabled = false;

ebBasicInfoPage::ebBasicInfoPage(ebBasicInfo* record, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, long style)
{
    Create(record, parent, id, pos, size, style);
}

// The order matters. AddRow takes addresses inside the record, so m_record is set first and must
// not be null, and SetValidators needs the fields that CreateControls makes. If the panel itself
// cannot be created, the page stays without fields.
bool ebBasicInfoPage::Create(ebBasicInfo* record, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style)
{
    m_record = record;
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    SetValidators();
    if (GetSizer())
        GetSizer()->Fit(this);
    Centre();
    return true;
}

// Adds a label and its field, with an optional "..." button. The label goes to one sizer and the
// field to another, so the first pair of a line can put its label in the grid column; a second
// pair passes the same sizer twice and sits wholly inside the row.
wxTextCtrl* ebBasicInfoPage::AddRow(wxSizer* labels, wxSizer* row, const wxString& label,
                                    const wxString& help, ebMetaDataElement* element, bool hasButton,
                                    bool multiLine)
{
    auto* text = new wxStaticText(this, wxID_STATIC, label);
    labels->Add(text, 0, (multiLine ? wxALIGN_TOP : wxALIGN_CENTER_VERTICAL) | wxRIGHT, 5);
    auto* field = new wxTextCtrl(this, wxWindow::NewControlId(), wxEmptyString, wxDefaultPosition,
                                 multiLine ? wxSize(-1, 60) : wxSize(60, -1), multiLine ? wxTE_MULTILINE : 0);
    ebSetControlHelp(field, help);
    row->Add(field, 1, wxEXPAND | wxRIGHT, hasButton ? 2 : 5);
    // Bound on the page by control id, so one handler serves the fields and the read-only state is
    // asked for again at each update instead of being fixed at creation.
    Bind(wxEVT_UPDATE_UI, &ebBasicInfoPage::OnUpdateField, this, field->GetId());
    m_fields.emplace_back(field, element);
    if (hasButton) {
        auto* button = new wxButton(this, wxWindow::NewControlId(), _("..."), wxDefaultPosition,
                                    wxDefaultSize, wxBU_EXACTFIT);
        ebSetControlHelp(button, _("Click to edit details for this attribute."));
        row->Add(button, 0, (multiLine ? wxALIGN_TOP : wxALIGN_CENTER_VERTICAL) | wxRIGHT, 5);
        Bind(wxEVT_BUTTON, &ebBasicInfoPage::OnEditButton, this, button->GetId());
        // These three vectors grow together and share an index: entry i holds the field, button
        // and element of one line. A field without a button must stay out of all three, or the
        // lookups by index would pair the wrong ones.
        m_fieldIds.push_back(field->GetId());
        m_buttonIds.push_back(button->GetId());
        m_elements.push_back(element);
    }
    // Recognised by address, not by label text. With the Series rows switched off this never
    // matches and m_seriesLabel stays null.
    if (element == &m_record->m_series)
        m_seriesLabel = text;
    return field;
}

void ebBasicInfoPage::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    ebBasicInfo& info = *m_record;

    // Labels of the first column share one width so that the fields line up.
    auto* grid = new wxFlexGridSizer(2, 5, 0);
    grid->AddGrowableCol(1);
    top->Add(grid, 1, wxEXPAND | wxALL, 5);

    // One label and field pair of a line. The strings are only marked for translation where they
    // are written; addLine looks up the translation when the controls are made.
    struct Half
    {
        const char* label;
        const char* help;
        ebMetaDataElement* element;
        bool hasButton;
    };
    // Makes one grid line of two cells: AddRow puts the first label straight into the grid, then
    // the row sizer with everything else follows as the second cell. Adding them in the other
    // order would swap the columns.
    const auto addLine = [&](const Half& first, const Half* second, bool multiLine) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        AddRow(grid, row, wxGetTranslation(first.label), wxGetTranslation(first.help), first.element,
               first.hasButton, multiLine);
        if (second)
            AddRow(row, row, wxGetTranslation(second->label), wxGetTranslation(second->help), second->element,
                   second->hasButton);
        grid->Add(row, 1, wxEXPAND);
        // Has to follow the Add above, since the line's index comes from the number of cells. The
        // description is the eighth line, so there are 16 cells and 16 / 2 - 1 gives row 7,
        // counted from zero. That row then takes the spare height.
        if (multiLine)
            grid->AddGrowableRow(grid->GetItemCount() / 2 - 1);
        return row;
    };

    addLine({wxTRANSLATE("Book &title:"), wxTRANSLATE("The book's title."), &info.m_title, true}, nullptr,
            false);
    addLine({wxTRANSLATE("&Language:"), wxTRANSLATE("The book's language, such as 'en' for English."),
             &info.m_language, true},
            nullptr, false);
    addLine({wxTRANSLATE("&Identifier:"), wxTRANSLATE("A unique identifier for the book such as an ISBN."),
             &info.m_identifier, true},
            nullptr, false);
    const Half date{wxTRANSLATE("&Date:"), wxTRANSLATE("The book's publication date."), &info.m_date, true};
    addLine({wxTRANSLATE("&Author:"), wxTRANSLATE("The book's author."), &info.m_author, true}, &date, false);
    addLine({wxTRANSLATE("C&ontributor(s):"), wxTRANSLATE("Book contributors, if any."), &info.m_contributors,
             true},
            nullptr, false);
    // The one pair without a button: its field is bound and found like the others, but
    // FindEditButtonId gives wxID_NONE for it.
    const Half url{wxTRANSLATE("&Web site:"), wxTRANSLATE("The publisher's web site."), &info.m_url, false};
    addLine({wxTRANSLATE("&Publisher:"), wxTRANSLATE("The book's publisher."), &info.m_publisher, true}, &url,
            false);
    addLine({wxTRANSLATE("&Subject:"), wxTRANSLATE("The book's subject, for example General Fiction."),
             &info.m_subject, true},
            nullptr, false);
    addLine(
        {wxTRANSLATE("D&escription:"), wxTRANSLATE("A description of the book."), &info.m_description, true},
        nullptr, true);
    if (sm_seriesEnabled) {
        const Half index{wxTRANSLATE("Series I&ndex:"),
                         wxTRANSLATE("An optional series index (volume number)."), &info.m_seriesIndex, true};
        m_seriesRow =
            addLine({wxTRANSLATE("Se&ries:"), wxTRANSLATE("An optional series name."), &info.m_series, true},
                    &index, false);
    }
    const Half coverage{wxTRANSLATE("C&overage:"), wxTRANSLATE("The locations the book is published in."),
                        &info.m_coverage, true};
    addLine({wxTRANSLATE("&Rights:"), wxTRANSLATE("A copyright statement."), &info.m_rights, true}, &coverage,
            false);
    const Half format{wxTRANSLATE("&Format:"), wxTRANSLATE("The data format of the book."), &info.m_format,
                      true};
    addLine({wxTRANSLATE("&Type:"), wxTRANSLATE("The type of publication, such as 'Book' or 'Article'."),
             &info.m_type, true},
            &format, false);
    const Half relation{wxTRANSLATE("&Relation:"),
                        wxTRANSLATE("Describes how this book relates to other items."), &info.m_relation,
                        true};
    addLine(
        {wxTRANSLATE("&Source:"), wxTRANSLATE("Can be used to specify a parent item."), &info.m_source, true},
        &relation, false);
}

// Binds every field to the value variant inside its element. SetValidator keeps its own clone, so
// the temporary may go, but the pointer it holds leads into the record. No text moves here; that
// happens when the validators are asked to transfer.
void ebBasicInfoPage::SetValidators()
{
    for (const auto& field : m_fields)
        field.first->SetValidator(wxGenericVariantValidator(&field.second->GetValueVariant()));
}

// Compares addresses, so the caller must pass the element of this page's own record; an equal copy
// is not found.
wxTextCtrl* ebBasicInfoPage::FindField(const ebMetaDataElement& element) const
{
    for (const auto& field : m_fields)
        if (field.second == &element)
            return field.first;
    return nullptr;
}

wxWindowID ebBasicInfoPage::FindEditButtonId(const ebMetaDataElement& element) const
{
    for (size_t i = 0; i < m_elements.size(); ++i)
        if (m_elements[i] == &element)
            return m_buttonIds[i];
    return wxID_NONE;
}

// Runs the editor on the element beside the button and stores the result on OK. An id that belongs
// to no line does nothing. The typed text is moved into the element before the editor opens, so
// Cancel drops the editor's changes but not that text.
void ebBasicInfoPage::EditElement(wxWindowID buttonId)
{
    size_t row = 0;
    while (row < m_buttonIds.size() && m_buttonIds[row] != buttonId)
        ++row;
    if (row == m_buttonIds.size())
        return;
    // The field is looked up again by its id, and the cast yields null if the window is gone or of
    // another class.
    auto* field = wxDynamicCast(FindWindow(m_fieldIds[row]), wxTextCtrl);
    ebMetaDataElement* element = m_elements[row];
    if (!field || !element)
        return;
    // The editor starts from what the user typed.
    if (wxValidator* validator = field->GetValidator())
        validator->TransferFromWindow();

    ebElementEditorDialog editor;
    editor.SetReadOnly(m_readOnly);
    editor.Create(m_record, *element, wxGetTopLevelParent(this), ebElementEditorDialog::ID_DIALOG,
                  _("Element"), wxDefaultPosition, wxSize(400, 300),
                  wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    // In read-only mode the editor serves for viewing, so even OK leaves the element as it was.
    if (editor.ShowModal() != wxID_OK || m_readOnly)
        return;
    // The old validator points into the instance the assignment replaces.
    field->SetValidator(wxDefaultValidator);
    *element = editor.GetElement();
    // Taken after the assignment, so that the pointer leads to the value the element holds now.
    field->SetValidator(wxGenericVariantValidator(&element->GetValueVariant()));
    // Setting a validator does not refresh the control, so the new value is transferred by hand.
    field->GetValidator()->TransferToWindow();
}

void ebBasicInfoPage::OnEditButton(wxCommandEvent& event)
{
    EditElement(event.GetId());
}

// Bound for the fields alone: the "..." buttons stay enabled in read-only mode, so that the
// details can still be opened and looked at.
void ebBasicInfoPage::OnUpdateField(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly);
}
