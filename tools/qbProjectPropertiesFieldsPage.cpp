/*
 * Edits the project's caption sequences, heading numbering, automatic updating and visible page
 * number settings in the dialog's working copy of the data. The two checkboxes are copied by hand
 * in the transfer methods, while the format string and the two style names travel through
 * validators tied to fields of that copy. The sequence and outline editors work on the copy
 * directly when their buttons are pressed, without waiting for the page's own transfer. The dialog
 * must already be the current one when CreateControls runs, because the style choices and the
 * validators are taken from it there.
 */
#include "tools/qbProjectPropertiesFieldsPage.h"

#include "documents/ProjectStyleEditing.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/SortedStyleNames.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "tools/ebElementEditorDialog.h"
#include "tools/qbProjectPropertiesDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbProjectPropertiesFieldsPage, wxPanel);

// Enabling is decided in update handlers rather than when the controls are made, so a change of
// the dialog's read-only state shows without further calls to this page.
wxBEGIN_EVENT_TABLE(qbProjectPropertiesFieldsPage,
                    wxPanel) EVT_BUTTON(ID_EDIT_SEQUENCES,
                                        qbProjectPropertiesFieldsPage::OnEditSequencesClick)
    EVT_BUTTON(ID_EDIT_OUTLINE_STYLE, qbProjectPropertiesFieldsPage::OnEditOutlineStyleClick)
        EVT_UPDATE_UI(ID_EDIT_SEQUENCES, qbProjectPropertiesFieldsPage::OnEditSequencesUpdate)
            EVT_UPDATE_UI(ID_EDIT_OUTLINE_STYLE, qbProjectPropertiesFieldsPage::OnUpdateEditable)
                EVT_UPDATE_UI(ID_NUMBER_HEADINGS, qbProjectPropertiesFieldsPage::OnUpdateEditable)
                    EVT_UPDATE_UI(ID_AUTO_UPDATE, qbProjectPropertiesFieldsPage::OnUpdateEditable)
                        EVT_UPDATE_UI(ID_FORMAT_STRING, qbProjectPropertiesFieldsPage::OnFormatStringUpdate)
                            EVT_UPDATE_UI(ID_PARAGRAPH_STYLE, qbProjectPropertiesFieldsPage::OnUpdateEditable)
                                EVT_UPDATE_UI(ID_BOX_STYLE, qbProjectPropertiesFieldsPage::OnUpdateEditable)
                                    wxEND_EVENT_TABLE()

                                        namespace
{

    qbQuobeProjectData* WorkingData()
    {
        // The data belongs to the dialog, so the pointer should be fetched for each use and not
        // kept beyond the dialog's life. Null means no dialog is open, and callers then have
        // nothing to edit.
        qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
        return dialog ? &dialog->GetProjectData() : nullptr;
    }

    // A stored style name of "(none)", in English or in the interface's language, means no style.
    void ClearNoneName(wxString & name)
    {
        // Picking the first entry of a style list puts its text into the field like any other
        // name, so it has to be turned back into an empty string. The comparison is exact:
        // "(None)" would remain a style name.
        if (name == wxS("(none)") || name == _("(none)"))
            name.clear();
    }

    // "(none)" first, then the sheet's names of that kind; nothing at all without a sheet, so that
    // only a typed name can be stored.
    wxArrayString StyleChoices(const wxRichTextStyleSheet* sheet, qbSheetStyleKind kind)
    {
        wxArrayString choices;
        if (!sheet)
            return choices;
        // This entry must stay at index 0, because TransferDataToWindow selects index 0 to show an
        // empty name. A sheet with the styles Body and Quote gives three choices: "(none)", Body,
        // Quote.
        choices.Add(_("(none)"));
        for (const wxString& name : SortedStyleNames(sheet, kind))
            choices.Add(name);
        return choices;
    }

} // namespace

qbProjectPropertiesFieldsPage::qbProjectPropertiesFieldsPage(wxWindow* parent, wxWindowID id,
                                                             const wxPoint& pos, const wxSize& size,
                                                             long style)
{
    // Init must come before Create: Create fills the control pointers, and clearing them
    // afterwards would lose them.
    Init();
    Create(parent, id, pos, size, style);
}

void qbProjectPropertiesFieldsPage::Init()
{
    m_numberHeadingsCtrl = nullptr;
    m_autoUpdateCtrl = nullptr;
    m_formatStringCtrl = nullptr;
    m_paragraphStyleCtrl = nullptr;
    m_boxStyleCtrl = nullptr;
}

bool qbProjectPropertiesFieldsPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                           const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    return true;
}

bool qbProjectPropertiesFieldsPage::ShowToolTips()
{
    return ebShowToolTips();
}

void qbProjectPropertiesFieldsPage::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // Dialog units follow the font, so the text wraps at a similar number of characters whatever
    // the font size. With an average character width of 8 pixels, 290 units become 290 * 8 / 4 =
    // 580 pixels.
    const int wrap = ConvertDialogToPixels(wxSize(290, 0)).x;
    const int indent = FromDIP(10);
    // The explanation is added here instead of being passed to qbAddPropertiesHeading, which lets
    // this page wrap it at its own width.
    const auto section = [&](const wxString& title, const wxString& text) {
        qbAddPropertiesHeading(this, top, title);
        auto* description = new wxStaticText(this, wxID_STATIC, text);
        description->Wrap(wrap);
        top->Add(description, 0, wxALL, 5);
    };
    // Sets a section's controls in from the left by the spacer. The proportion of 1 gives the
    // passed sizer all the remaining width, and the row takes ownership of it.
    const auto indented = [&](wxSizer* sizer) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->AddSpacer(indent);
        row->Add(sizer, 1, wxEXPAND);
        top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    };

    section(_("Sequences"),
            _("Sequence definitions specify how numbered captions are formatted for different "
              "categories, such as Illustration and Table."));
    auto* sequences = new wxBoxSizer(wxHORIZONTAL);
    auto* editSequences = new wxButton(this, ID_EDIT_SEQUENCES, _("Edit &Sequence Definitions"));
    ebSetControlHelp(editSequences, _("Defines numbering properties for illustrations, tables and more."));
    sequences->Add(editSequences, 0, wxALIGN_CENTER_VERTICAL);
    indented(sequences);

    section(_("Chapter numbering"),
            _("The outline style determines how chapter and section headings are formatted, "
              "if numbering headings automatically."));
    // Two columns, with gaps of 5 between rows and 10 between columns, so the button and the
    // checkbox stand side by side.
    auto* numbering = new wxFlexGridSizer(2, 5, 10);
    auto* editOutline = new wxButton(this, ID_EDIT_OUTLINE_STYLE, _("Edit Document &Outline Style"));
    ebSetControlHelp(editOutline, _("Shows the document outline editor."));
    numbering->Add(editOutline, 0, wxALIGN_CENTER_VERTICAL);
    m_numberHeadingsCtrl = new wxCheckBox(this, ID_NUMBER_HEADINGS, _("&Number headings automatically"));
    m_numberHeadingsCtrl->SetValue(false);
    ebSetControlHelp(m_numberHeadingsCtrl,
                     _("Check to enable heading numbering in conjunction with the Book | Update command."));
    numbering->Add(m_numberHeadingsCtrl, 0, wxALIGN_CENTER_VERTICAL);
    indented(numbering);

    section(_("Updating"),
            _("You can use the menu command Book | Update before you compile your book to update "
              "headings and fields, or you can check this option to always update headings and "
              "fields before compiling."));
    auto* updating = new wxBoxSizer(wxHORIZONTAL);
    m_autoUpdateCtrl = new wxCheckBox(this, ID_AUTO_UPDATE, _("&Automatically update fields and headings"));
    m_autoUpdateCtrl->SetValue(false);
    ebSetControlHelp(m_autoUpdateCtrl, _("Check to update heading numbering whenever a book is generated."));
    updating->Add(m_autoUpdateCtrl, 0, wxALIGN_CENTER_VERTICAL);
    indented(updating);

    section(_("Visible page numbers"), _("Normally print book page number fields are hints to ebook readers "
                                         "to show page numbers in a footer. "
                                         "If you also want to show them in the content, you can set these "
                                         "options and also check \"Show page "
                                         "numbers\" in your configuration."));
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    // Only the second column takes up extra width; the labels in the first keep their natural
    // size.
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Format string:")), 0, wxALIGN_CENTER_VERTICAL);
    m_formatStringCtrl = new wxTextCtrl(this, ID_FORMAT_STRING);
    ebSetControlHelp(m_formatStringCtrl, _("Type a string that includes the keyword %PAGE%."));
    grid->Add(m_formatStringCtrl, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);

    // The sheet is read once, while the controls are being made, and both style lists are filled
    // from it. It may be null, in which case StyleChoices returns empty lists.
    const wxRichTextStyleSheet* sheet = qbProjectPropertiesDialog::GetCurrentStyleSheet();
    const int comboWidth = ConvertDialogToPixels(wxSize(67, 0)).x;
    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Paragraph style:")), 0, wxALIGN_CENTER_VERTICAL);
    auto* styles = new wxBoxSizer(wxHORIZONTAL);
    // The box is a plain drop-down and not a read-only one, so a style name missing from the sheet
    // can still be typed, shown and stored.
    m_paragraphStyleCtrl =
        new wxComboBox(this, ID_PARAGRAPH_STYLE, wxString(), wxDefaultPosition, wxSize(comboWidth, -1),
                       StyleChoices(sheet, qbSheetStyleKind::Paragraph), wxCB_DROPDOWN);
    ebSetControlHelp(m_paragraphStyleCtrl, _("The paragraph style to use."));
    styles->Add(m_paragraphStyleCtrl, 1, wxALIGN_CENTER_VERTICAL);
    styles->Add(new wxStaticText(this, wxID_STATIC, _("&Box style:")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT,
                10);
    m_boxStyleCtrl = new wxComboBox(this, ID_BOX_STYLE, wxString(), wxDefaultPosition, wxSize(comboWidth, -1),
                                    StyleChoices(sheet, qbSheetStyleKind::Box), wxCB_DROPDOWN);
    ebSetControlHelp(m_boxStyleCtrl, _("The optional box style to use."));
    styles->Add(m_boxStyleCtrl, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    grid->Add(styles, 1, wxEXPAND);
    indented(grid);

    // SetValidator keeps its own clone, so passing a temporary is fine, but the clone still holds
    // the address of the field. The working copy must therefore stay in place for as long as these
    // controls transfer data. Without a dialog no validators are set, and the three controls are
    // not tied to any data.
    if (qbQuobeProjectData* data = WorkingData()) {
        qbVisiblePageNumberSettings& pageNumbers = data->m_visiblePageNumberSettings;
        m_formatStringCtrl->SetValidator(wxGenericValidator(&pageNumbers.m_formatString));
        m_paragraphStyleCtrl->SetValidator(wxGenericValidator(&pageNumbers.m_paragraphStyle));
        m_boxStyleCtrl->SetValidator(wxGenericValidator(&pageNumbers.m_boxStyle));
    }
}

bool qbProjectPropertiesFieldsPage::TransferDataToWindow()
{
    qbQuobeProjectData* data = WorkingData();
    if (!data)
        return wxPanel::TransferDataToWindow();
    // The checkboxes have no validators, so they are set by hand here and read back by hand in
    // TransferDataFromWindow. A new checkbox on this page needs a line in both methods.
    m_numberHeadingsCtrl->SetValue(data->m_outlineStyles.m_autoNumbering);
    m_autoUpdateCtrl->SetValue(data->m_outlineStyles.m_autoUpdate);
    // The validators run in this call and put the stored text into the fields. It must come before
    // the selections below, since an empty name would otherwise blank the "(none)" entry again.
    if (!wxPanel::TransferDataToWindow())
        return false;
    const qbVisiblePageNumberSettings& pageNumbers = data->m_visiblePageNumberSettings;
    // An empty style name is shown as "(none)" when the list has entries. Without a style sheet
    // the list is empty, there is nothing to select, and the field stays blank.
    if (pageNumbers.m_paragraphStyle.empty() && m_paragraphStyleCtrl->GetCount() > 0)
        m_paragraphStyleCtrl->SetSelection(0);
    if (pageNumbers.m_boxStyle.empty() && m_boxStyleCtrl->GetCount() > 0)
        m_boxStyleCtrl->SetSelection(0);
    return true;
}

bool qbProjectPropertiesFieldsPage::TransferDataFromWindow()
{
    qbQuobeProjectData* data = WorkingData();
    if (!wxPanel::TransferDataFromWindow() || !data)
        return true;
    data->m_outlineStyles.m_autoNumbering = m_numberHeadingsCtrl->GetValue();
    data->m_outlineStyles.m_autoUpdate = m_autoUpdateCtrl->GetValue();
    // By now the validators have written the combo boxes' text straight into these fields, so the
    // clean-up has to follow the base call. An untouched empty style makes the full round: "" is
    // shown as "(none)", comes back as "(none)", and is cleared to "" again, leaving the data as
    // it was.
    ClearNoneName(data->m_visiblePageNumberSettings.m_paragraphStyle);
    ClearNoneName(data->m_visiblePageNumberSettings.m_boxStyle);
    return true;
}

bool qbProjectPropertiesFieldsPage::IsReadOnly() const
{
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    // Without a dialog this reports editable, but WorkingData is null then too, so the two editors
    // still do nothing.
    return dialog && dialog->IsReadOnly();
}

void qbProjectPropertiesFieldsPage::EditSequences()
{
    qbQuobeProjectData* data = WorkingData();
    if (!data)
        return;
    // The editor works on this copy, so cancelling leaves the project's definitions alone. The
    // copy is assigned back only when it was confirmed, the project is editable and something
    // differs.
    wxRichTextSequenceDefinitionList edited(data->m_sequenceDefinitions);
    const wxRichTextStyleSheet* sheet = qbProjectPropertiesDialog::GetCurrentStyleSheet();
    const bool confirmed =
        SequencesDialogAsker(this, nullptr)(edited, SortedStyleNames(sheet, qbSheetStyleKind::Paragraph),
                                            SortedStyleNames(sheet, qbSheetStyleKind::Box), IsReadOnly());
    // The editor shows a read-only project's definitions without letting them change.
    if (confirmed && !IsReadOnly() && edited != data->m_sequenceDefinitions)
        data->m_sequenceDefinitions = edited;
}

void qbProjectPropertiesFieldsPage::EditOutlineStyle()
{
    // The outline record passed here also holds the automatic numbering and updating flags.
    // TransferDataFromWindow later sets those two from the checkboxes, so for them the checkboxes
    // have the last word.
    if (qbQuobeProjectData* data = WorkingData())
        EditOutlineStyleList(data->m_outlineStyles, qbProjectPropertiesDialog::GetCurrentStyleSheet(),
                             IsReadOnly(), OutlineStyleDialogAsker(this));
}

void qbProjectPropertiesFieldsPage::OnEditSequencesClick(wxCommandEvent&)
{
    EditSequences();
}

void qbProjectPropertiesFieldsPage::OnEditOutlineStyleClick(wxCommandEvent&)
{
    EditOutlineStyle();
}

void qbProjectPropertiesFieldsPage::OnUpdateEditable(wxUpdateUIEvent& event)
{
    // Shared by the checkboxes, the style lists and the outline button. The outline button is
    // therefore grey in a read-only project, while the sequences button stays usable.
    event.Enable(!IsReadOnly());
}

void qbProjectPropertiesFieldsPage::OnFormatStringUpdate(wxUpdateUIEvent& event)
{
    // The project's own flag, which the dialog copied when it opened.
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    qbProject* project = dialog ? dialog->GetProject() : nullptr;
    // Unlike OnUpdateEditable, this disables the field when there is no dialog or no project.
    event.Enable(project && !project->IsReadOnly());
}

void qbProjectPropertiesFieldsPage::OnEditSequencesUpdate(wxUpdateUIEvent& event)
{
    // Never disabled: a read-only project's definitions can still be looked at.
    event.Skip();
}
