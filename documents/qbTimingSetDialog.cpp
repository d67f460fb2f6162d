/*
 * Lets the user edit a timing set: its name, audio resource, label file and duration. Create
 * passes CreateControls to the shared timing dialog helper, and validators link the fields to
 * m_timingSet. OnOK checks the name and audio path first and lets the standard handling store the
 * values only when both pass. In read-only mode the same controls are shown but disabled through
 * update events.
 */
#include "documents/qbTimingSetDialog.h"

#include "documents/TimingDialogParts.h"
#include "ui/ControlHelp.h"

#include "foundation/PathUtils.h"
#include "framework/tsProjectManager.h"
#include "ui/wxFloatValidator.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbTimingSetDialog, wxDialog);

namespace {

const int kTimingSetHelpTopic = 1152;

} // namespace

// Without a customization object tips are shown; otherwise that object decides.
bool qbTimingSetDialog::ShowToolTips()
{
    wxUICustomization* customization = wxMessageDialogEx::GetUICustomization();
    return !customization || customization->ShowToolTips();
}

bool qbTimingSetDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                               const wxSize& size, long style)
{
    return CreateTimingDialog(this, parent, id, title, pos, size, style, [this] { CreateControls(); });
}

// The validators hold pointers into m_timingSet and fill the fields when the dialog is
// initialised, so the set should be ready before the dialog is shown. The combo box takes its
// choices while it is constructed, so m_audioResources must be filled before this runs.
void qbTimingSetDialog::CreateControls()
{
    const int gap = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* introduction = new wxStaticText(
        this, wxID_STATIC,
        _("A timing set defines labels and start/end times to be synchronised with a document.\n\nSpecify an audio "
          "resource from the project and an optional Audacity label file that will be used to import timings."));
    // Dialog units follow the font size, so converting them keeps the text the same relative width
    // under larger fonts.
    introduction->Wrap(ConvertDialogToPixels(wxSize(267, 0)).x);
    top->Add(introduction, 0, wxALL, gap);
    auto* grid = new wxFlexGridSizer(2, gap, gap);
    // Columns count from 0, so this is the field column; extra width goes to the fields and none
    // to the labels.
    grid->AddGrowableCol(1);
    top->Add(grid, 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
    const int wide = ConvertDialogToPixels(wxSize(160, 0)).x;
    // Adds the left cell of a row. Exactly one item must be added to the grid after each call, or
    // the following labels slip into the field column; that is why the label file field and its
    // button share a sizer.
    const auto label = [&](const wxString& text) {
        grid->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL);
    };

    label(_("&Name"));
    auto* name = new wxTextCtrl(this, ID_NAME, wxString(), wxDefaultPosition, wxSize(wide, -1), 0,
                                wxGenericValidator(&m_timingSet.m_name));
    SetControlHelpAndTip(name, _("An arbitrary name for the timing set."));
    grid->Add(name, 1, wxEXPAND);

    label(_("&Audio resource:"));
    // Without the read-only style the user can also type a path that is not in the list, so OnOK
    // has to check it.
    auto* audio = new wxComboBox(this, ID_AUDIO, wxString(), wxDefaultPosition, wxSize(wide, -1), m_audioResources,
                                 wxCB_DROPDOWN, wxGenericValidator(&m_timingSet.m_mediaFileName));
    SetControlHelpAndTip(audio, _("A resource in the project, for example media/myfile.mp3."));
    grid->Add(audio, 1, wxEXPAND);

    label(_("Audacity &label file:"));
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    auto* labelFile = new wxTextCtrl(this, ID_LABEL_FILE, wxString(), wxDefaultPosition, wxSize(wide, -1), 0,
                                     wxGenericValidator(&m_timingSet.m_labelFileName));
    SetControlHelpAndTip(labelFile,
                   _("The full path of an Audacity label file consisting of tab-separated clip times and "
                     "corresponding labels."));
    fileRow->Add(labelFile, 1, wxEXPAND | wxRIGHT, gap);
    auto* browse = new wxButton(this, ID_BROWSE, _("Browse"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    SetControlHelpAndTip(browse, _("Shows a file selector dialog."));
    fileRow->Add(browse, 0);
    grid->Add(fileRow, 1, wxEXPAND);

    label(_("Duration in seconds:"));
    auto* duration = new wxTextCtrl(this, ID_DURATION, wxString(), wxDefaultPosition,
                                    wxSize(ConvertDialogToPixels(wxSize(67, 0)).x, -1), 0,
                                    wxFloatValidator(&m_timingSet.m_duration));
    SetControlHelpAndTip(duration, _("The duration of the audio resource."));
    grid->Add(duration, 0);

    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, gap);
    wxStdDialogButtonSizer* buttons = MakeTimingDialogButtons(this, kTimingSetHelpTopic);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    name->SetFocus();

    Bind(wxEVT_BUTTON, &qbTimingSetDialog::OnBrowse, this, ID_BROWSE);
    Bind(wxEVT_BUTTON, &qbTimingSetDialog::OnOK, this, wxID_OK);
    // The OK button is in the list too, so a read-only set cannot be confirmed. The cancel id is
    // not, which leaves that way out untouched.
    for (int id : {int(ID_NAME), int(ID_AUDIO), int(ID_LABEL_FILE), int(ID_BROWSE), int(ID_DURATION), int(wxID_OK)})
        Bind(wxEVT_UPDATE_UI, &qbTimingSetDialog::OnUpdateWritable, this, id);
}

void qbTimingSetDialog::OnBrowse(wxCommandEvent&)
{
    auto* field = wxDynamicCast(FindWindow(ID_LABEL_FILE), wxTextCtrl);
    // The chooser opens at the file now in the field.
    const wxFileName current(field->GetValue());
    wxFileDialog dialog(this, _("Choose a file"), current.GetPath(), current.GetFullName(),
                        _("Text Files (*.txt)|*.txt|All Files (*)|*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // Only the field changes here; m_timingSet receives the path when the dialog is confirmed.
    if (dialog.ShowModal() == wxID_OK)
        field->SetValue(dialog.GetPath());
}

void qbTimingSetDialog::OnOK(wxCommandEvent& event)
{
    // The values come from the controls because the validators have not yet copied them to
    // m_timingSet at this point.
    const wxString name = wxDynamicCast(FindWindow(ID_NAME), wxTextCtrl)->GetValue();
    const wxString audio = wxDynamicCast(FindWindow(ID_AUDIO), wxComboBox)->GetValue();
    if (name.empty()) {
        tsProjectManager::ShowMessageBox(_("Please supply a name."), tsProjectManager::AppDisplayName(),
                                         wxOK | wxICON_INFORMATION, this);
        return;
    }
    // Backslashes are turned only in this copy, used for the check, so the stored value keeps the
    // user's spelling. "media/intro.mp3" passes; "\audio\a.mp3" becomes "/audio/a.mp3" and is
    // refused, and "C:a.mp3" is refused for the colon in second place. The length test guards the
    // access to index 1.
    wxString unixAudio = audio;
    unixAudio.Replace("\\", "/");
    if (audio.empty() || IsAbsolutePath(audio) || unixAudio.StartsWith("/") ||
        (unixAudio.length() > 1 && unixAudio[1] == ':')) {
        tsProjectManager::ShowMessageBox(
            _("The audio file should be a relative path referencing a resource in the project."),
            tsProjectManager::AppDisplayName(), wxOK | wxICON_INFORMATION, this);
        return;
    }
    // Skipping hands the event to the standard OK handling, which validates, transfers the fields
    // and closes the dialog. The early returns above leave this out, so the dialog stays open for
    // correction.
    event.Skip();
}

void qbTimingSetDialog::OnUpdateWritable(wxUpdateUIEvent& event)
{
    // Evaluated at each update event, so a later change of m_readOnly takes effect without
    // rebuilding the controls.
    event.Enable(!m_readOnly);
}
