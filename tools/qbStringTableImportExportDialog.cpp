/*
 * Collects the choices for importing or exporting one string table; it reads and writes no table
 * itself. The values given beforehand sit in plain fields, TransferDataToWindow works out the two
 * derived ones, and validators carry them to the controls. On OK the validators copy the other
 * way, after which the caller reads the fields. Separator and encoding belong to the text form, so
 * they are enabled only while that form is chosen.
 */
#include "tools/qbStringTableImportExportDialog.h"

#include "richtextutils/wxEncodingEnumeratorModule.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbStringTableImportExportDialog, wxDialog);

wxBEGIN_EVENT_TABLE(qbStringTableImportExportDialog, wxDialog)
    EVT_BUTTON(qbStringTableImportExportDialog::ID_BROWSE, qbStringTableImportExportDialog::OnBrowse)
    EVT_UPDATE_UI(qbStringTableImportExportDialog::ID_SEPARATOR,
                  qbStringTableImportExportDialog::OnUpdateTextOptions)
    EVT_UPDATE_UI(qbStringTableImportExportDialog::ID_ENCODING,
                  qbStringTableImportExportDialog::OnUpdateTextOptions)
wxEND_EVENT_TABLE()

void qbStringTableImportExportDialog::Init()
{
    // Both constructors run this before a caller can use the setters; calling it later would wipe
    // what was set. The defaults are an import in the program's own table form, with a comma and
    // UTF-8 ready should text be chosen.
    m_fileNameCtrl = nullptr;
    m_stringTableFormatCtrl = nullptr;
    m_separatorCtrl = nullptr;
    m_encodingCtrl = nullptr;
    m_stringTableFormat = true;
    m_textFormat = false;
    m_fileName.clear();
    m_separator = ",";
    m_encoding = "UTF-8";
    m_importMode = true;
    m_encodingIndex = -1;
}

bool qbStringTableImportExportDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                             const wxPoint& pos, const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, "dialog"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

bool qbStringTableImportExportDialog::ShowToolTips()
{
    wxUICustomization* customization = wxMessageDialogEx::GetUICustomization();
    // Tips are on unless a customization is installed and turns them off.
    return !customization || customization->ShowToolTips();
}

void qbStringTableImportExportDialog::CreateControls()
{
    const auto help = MakeHelpTextSetter(wxMessageDialogEx::GetUICustomization());
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* column = new wxBoxSizer(wxVERTICAL);
    top->Add(column, 1, wxEXPAND | wxALL, 5);

    column->Add(new wxStaticText(this, wxID_STATIC, _("&File name:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(fileRow, 0, wxEXPAND);
    m_fileNameCtrl = new wxTextCtrl(this, ID_FILE_NAME, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(300, -1)),
                                    0, wxGenericValidator(&m_fileName));
    help(m_fileNameCtrl, _("The string table file name."));
    fileRow->Add(m_fileNameCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* browse = new wxButton(this, ID_BROWSE, _("&Browse"));
    help(browse, _("Click to browse for a file name."));
    fileRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // A generic validator maps a radio button to one bool, so the pair needs two fields.
    // wxRB_GROUP here makes the two buttons exclude each other, so the fields come back as
    // opposites.
    m_stringTableFormatCtrl = new wxRadioButton(this, ID_TABLE_FORMAT, _("As a &Quobe string table"),
                                                wxDefaultPosition, wxDefaultSize, wxRB_GROUP,
                                                wxGenericValidator(&m_stringTableFormat));
    help(m_stringTableFormatCtrl, _("Check to specify a Quobe string table file."));
    column->Add(m_stringTableFormatCtrl, 0, wxALL, 5);
    auto* textFormat = new wxRadioButton(this, ID_TEXT_FORMAT, _("As a &text file"), wxDefaultPosition,
                                         wxDefaultSize, 0, wxGenericValidator(&m_textFormat));
    help(textFormat, _("Check to specify a text file."));
    column->Add(textFormat, 0, wxALL, 5);

    auto* options = new wxFlexGridSizer(0, 2, 0, 0);
    column->Add(options, 0, wxLEFT, 15);
    options->Add(new wxStaticText(this, wxID_STATIC, _("&Names and values are separated by")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The box is editable, so a separator such as ";" can be typed besides these rows. The last
    // two rows are translated and the chosen text is returned unchanged, so a caller has to
    // compare it with the translated words.
    const wxString separators[] = {",", _("(newline)"), _("(tab)")};
    m_separatorCtrl = new wxComboBox(this, ID_SEPARATOR, wxEmptyString, wxDefaultPosition,
                                     wxSize(ConvertDialogToPixels(wxSize(67, -1)).x, -1), 3, separators, 0,
                                     wxGenericValidator(&m_separator));
    help(m_separatorCtrl, _("The separator between each name and value pair."));
    options->Add(m_separatorCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    options->Add(new wxStaticText(this, wxID_STATIC, _("&Encoding:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The validator works with the row number, so the descriptions must come in the same order
    // that GetEncodingIndex and GetEncodingNameByIndex count in.
    m_encodingCtrl = new wxChoice(this, ID_ENCODING, wxDefaultPosition, wxDefaultSize,
                                  wxEncodingEnumeratorModule::GetEncodingDescriptions(), 0,
                                  wxGenericValidator(&m_encodingIndex));
    help(m_encodingCtrl, _("The encoding used when importing text files."));
    options->Add(m_encodingCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    column->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 5);
    auto* buttons = new wxStdDialogButtonSizerEx;
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    help(ok, _("Confirms your choices."));
    ok->SetDefault();
    buttons->AddButton(ok);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    help(cancel, _("Cancels this operation."));
    buttons->AddButton(cancel);
    buttons->Realize();
    column->Add(buttons, 0, wxEXPAND | wxALL, 5);
}

bool qbStringTableImportExportDialog::TransferDataToWindow()
{
    // Both derived fields must be ready before the base call copies them to the controls. With
    // m_stringTableFormat true, m_textFormat becomes false and the first radio button shows as
    // selected.
    m_textFormat = !m_stringTableFormat;
    m_encodingIndex = wxEncodingEnumeratorModule::GetEncodingIndex(m_encoding);
    return wxDialog::TransferDataToWindow();
}

bool qbStringTableImportExportDialog::TransferDataFromWindow()
{
    if (!wxDialog::TransferDataFromWindow())
        return false;
    // -1 means that no row was selected, as when the encoding set by the caller has none in the
    // list; m_encoding then keeps the name it had.
    if (m_encodingIndex != -1)
        m_encoding = wxEncodingEnumeratorModule::GetEncodingNameByIndex(m_encodingIndex);
    return true;
}

void qbStringTableImportExportDialog::OnBrowse(wxCommandEvent&)
{
    // The button is asked directly because m_stringTableFormat doesn't follow the user's choice
    // until OK.
    const wxString wildcard = m_stringTableFormatCtrl->GetValue()
                                  ? _("Quobe String Table (*.stringtable)|*.stringtable|All Files (*.*)|*.*")
                                  : _("Text File (*.txt)|*.txt|All Files (*.*)|*.*");
    const wxFileName current(m_fileNameCtrl->GetValue());
    // An import needs a file that exists; an export may name a new one and asks before replacing
    // an old one.
    const long style = m_importMode ? wxFD_OPEN | wxFD_FILE_MUST_EXIST : wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    wxFileDialog dialog(this, _("String Table"), current.GetPath(), current.GetFullName(), wildcard, style,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() == wxID_OK)
        m_fileNameCtrl->SetValue(dialog.GetPath());
}

void qbStringTableImportExportDialog::OnUpdateTextOptions(wxUpdateUIEvent& event)
{
    // wxWidgets sends these events again and again, so a change of form takes effect without a
    // handler on the radio buttons. The null test covers an event that comes before the controls
    // are made.
    event.Enable(m_stringTableFormatCtrl && !m_stringTableFormatCtrl->GetValue());
}
