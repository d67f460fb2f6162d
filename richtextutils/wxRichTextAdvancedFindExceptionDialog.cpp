/*
 * Builds the form for one find exception and moves values between its controls and the exception
 * the dialog holds. The setters for the library switch, the source and the note come before
 * Create, which reads them while it builds the controls. TransferDataToWindow fills the form and
 * TransferDataFromWindow takes the edits back; the latter also stores the chosen library's names
 * in static members, which all dialogs of this class share. GetLibrary later looks those names up
 * again in the source.
 */
#include "richtextutils/wxRichTextAdvancedFindExceptionDialog.h"

#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Names are remembered rather than a pointer, so a library deleted in the meantime leaves nothing
// dangling. Both stay empty until SetLastLibrary is called.
wxString wxRichTextAdvancedFindExceptionDialog::sm_lastCategoryName;
wxString wxRichTextAdvancedFindExceptionDialog::sm_lastLibraryName;
wxUICustomization* wxRichTextAdvancedFindExceptionDialog::sm_uiCustomization = nullptr;
// -1 stands for no help topic; OnUpdateHelp then disables the Help button.
int wxRichTextAdvancedFindExceptionDialog::sm_helpId = -1;

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextAdvancedFindExceptionDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxRichTextAdvancedFindExceptionDialog, wxDialog)
    EVT_CHECKBOX(ID_FIND_EXCEPTION_WHOLE_PARAGRAPH, wxRichTextAdvancedFindExceptionDialog::OnWholeParagraph)
    EVT_BUTTON(wxID_HELP, wxRichTextAdvancedFindExceptionDialog::OnHelp)
    EVT_UPDATE_UI(wxID_HELP, wxRichTextAdvancedFindExceptionDialog::OnUpdateHelp)
wxEND_EVENT_TABLE()
// clang-format on

wxRichTextAdvancedFindExceptionDialog::wxRichTextAdvancedFindExceptionDialog(wxWindow* parent, wxWindowID id,
                                                                             const wxString& caption,
                                                                             const wxPoint& pos, const wxSize& size,
                                                                             long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool wxRichTextAdvancedFindExceptionDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                   const wxPoint& pos, const wxSize& size, long style)
{
    // The extra style goes in before the window exists, because wxWidgets looks at the context
    // help bit while it creates the dialog.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    // Whether the library row and the note show is settled here, so SetShowLibrary, SetSource and
    // SetNote have no effect on that afterwards.
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

bool wxRichTextAdvancedFindExceptionDialog::ShowToolTips()
{
    // Without a customization object tool tips are on.
    return !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
}

// Just records the two texts. TransferDataToWindow puts one of them into the text box, so this
// must be called before the values are transferred.
void wxRichTextAdvancedFindExceptionDialog::SetAlternatives(const wxString& matchedFragment,
                                                            const wxString& paragraphText)
{
    m_hasAlternatives = true;
    m_matchedFragment = matchedFragment;
    m_paragraphText = paragraphText;
}

void wxRichTextAdvancedFindExceptionDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto dialogUnits = [this](int x, int y) { return ConvertDialogToPixels(wxSize(x, y)); };
    const auto help = MakeHelpTextSetter(ShowToolTips());
    auto* column = MakeDialogColumn(this, border);
    auto label = [&](const wxString& text) {
        auto* control = new wxStaticText(this, wxID_STATIC, text);
        column->Add(control, 0, wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, border);
        return control;
    };

    // A chooser needs a source to list from, so the switch alone does not show the row.
    const bool showLibrary = m_showLibrary && m_source;
    wxStaticText* libraryLabel = label(_("&Library:"));
    // Created even when it stays hidden, because TransferDataFromWindow asks it for its selection
    // without a null check.
    m_libraryCtrl = new wxComboBox(this, ID_FIND_EXCEPTION_LIBRARY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                   nullptr, wxCB_READONLY);
    help(m_libraryCtrl, _("The preset library to use."));
    column->Add(m_libraryCtrl, 0, wxGROW | wxALL, border);
    libraryLabel->Show(showLibrary);
    m_libraryCtrl->Show(showLibrary);

    label(_("&Preset:"));
    // Editable, unlike the library box, so a preset name that is not in the list can be typed.
    m_presetCtrl = new wxComboBox(this, ID_FIND_EXCEPTION_PRESET, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                  nullptr, wxCB_DROPDOWN);
    help(m_presetCtrl, _("The name of the preset associated with the exception."));
    column->Add(m_presetCtrl, 0, wxGROW | wxALL, border);

    label(_("&Text:"));
    m_textCtrl = new wxTextCtrl(this, ID_FIND_EXCEPTION_TEXT, wxString(), wxDefaultPosition, dialogUnits(240, 80),
                                wxTE_MULTILINE | wxTE_RICH2);
    help(m_textCtrl, _("The text fragment matched by the preset, or the whole paragraph text."));
    // The one row with a stretch factor: extra height of the resizable dialog goes to the text.
    column->Add(m_textCtrl, 1, wxGROW | wxALL, border);

    m_noteCtrl = new wxStaticText(this, wxID_STATIC, m_note);
    // Wrapped to the same 240 dialog units as the text box, so a long note does not widen the
    // dialog.
    m_noteCtrl->Wrap(dialogUnits(240, 0).x);
    column->Add(m_noteCtrl, 0, wxALIGN_LEFT | wxALL, border);
    m_noteCtrl->Show(!m_note.empty());

    m_matchCaseCtrl = new wxCheckBox(this, ID_FIND_EXCEPTION_MATCH_CASE, _("&Match case"));
    column->Add(m_matchCaseCtrl, 0, wxALIGN_LEFT | wxALL, border);
    m_wholeParagraphCtrl =
        new wxCheckBox(this, ID_FIND_EXCEPTION_WHOLE_PARAGRAPH, _("&Exception text is whole paragraph"));
    help(m_wholeParagraphCtrl, _("Check to match against the whole paragraph."));
    column->Add(m_wholeParagraphCtrl, 0, wxALIGN_LEFT | wxALL, border);

    column->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, border);
    column->Add(wxMakeOkCancelHelpRow(this, _("Cancels this operation."), help), 0, wxGROW | wxALL, border);
}

bool wxRichTextAdvancedFindExceptionDialog::TransferDataToWindow()
{
    // While this is set, OnWholeParagraph leaves the text box alone.
    m_updating = true;
    if (m_source && m_showLibrary) {
        wxRichTextAdvancedFindPresetLibrary* remembered = nullptr;
        // Nothing is looked up until a library has been chosen once; the null pointer then tells
        // the source that there is no remembered one.
        if (!sm_lastCategoryName.empty() && !sm_lastLibraryName.empty())
            remembered = m_source->FindLibrary(sm_lastCategoryName, sm_lastLibraryName);
        m_source->FillLibraryControl(m_libraryCtrl, remembered);
    }
    else {
        m_presetCtrl->Freeze();
        m_presetCtrl->Clear();
        m_presetCtrl->Append(m_presetNames);
        m_presetCtrl->Thaw();
    }
    // Set after the list is filled, because clearing a combo box also empties its edit field.
    m_presetCtrl->SetValue(m_exception.m_presetName);
    m_textCtrl->ChangeValue(m_exception.m_text);
    m_matchCaseCtrl->SetValue(m_exception.m_matchCase);
    m_wholeParagraphCtrl->SetValue(m_exception.m_wholeParagraph);
    // Replaces the exception's own text set above. The whole-paragraph box must hold its value by
    // now, since it decides between the two alternatives.
    if (m_hasAlternatives)
        ShowAlternative();
    m_updating = false;
    return wxDialog::TransferDataToWindow();
}

bool wxRichTextAdvancedFindExceptionDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    m_exception.m_presetName = m_presetCtrl->GetValue();
    m_exception.m_text = m_textCtrl->GetValue();
    m_exception.m_matchCase = m_matchCaseCtrl->GetValue();
    m_exception.m_wholeParagraph = m_wholeParagraphCtrl->GetValue();

    // The position in the box is a flat index over the collections; the source splits it into a
    // collection and a library index. With no selection the remembered names stay as they were.
    const int selection = m_libraryCtrl->GetSelection();
    int collection = -1;
    int library = -1;
    if (m_source && m_showLibrary && selection != wxNOT_FOUND &&
        m_source->GetFlatLibraryIndexes(selection, collection, library)) {
        if (const wxRichTextAdvancedFindPresetLibrary* chosen = m_source->GetLibrary(collection, library))
            SetLastLibrary(m_source->GetCollectionName(collection), chosen->GetName());
    }
    return true;
}

wxRichTextAdvancedFindPresetLibrary* wxRichTextAdvancedFindExceptionDialog::GetLibrary() const
{
    return m_source ? m_source->FindLibrary(sm_lastCategoryName, sm_lastLibraryName) : nullptr;
}

void wxRichTextAdvancedFindExceptionDialog::ShowAlternative()
{
    // Overwrites whatever the box holds, so edits typed before the whole-paragraph box is toggled
    // are not carried over.
    m_textCtrl->ChangeValue(m_wholeParagraphCtrl->GetValue() ? m_paragraphText : m_matchedFragment);
}

void wxRichTextAdvancedFindExceptionDialog::OnWholeParagraph(wxCommandEvent& WXUNUSED(event))
{
    if (!m_updating && m_hasAlternatives)
        ShowAlternative();
}

void wxRichTextAdvancedFindExceptionDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    if (sm_uiCustomization && sm_helpId != -1)
        sm_uiCustomization->ShowHelp(sm_helpId, this);
}

void wxRichTextAdvancedFindExceptionDialog::OnUpdateHelp(wxUpdateUIEvent& event)
{
    // The same condition as in OnHelp, so the button is enabled just when a click would do
    // something.
    event.Enable(sm_uiCustomization && sm_helpId != -1);
}
