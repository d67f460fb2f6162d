#include "documents/qbClipTimingDialog.h"

#include "ui/ControlHelp.h"

#include "documents/qbTimingSetDialog.h"
#include "project/qbModule.h"
#include "ui/wxTimeCtrl.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbClipTimingDialog, wxDialog);

namespace {

const int kClipTimingHelpTopic = 1153;

} // namespace

bool qbClipTimingDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, title, pos, size, style, "dialog"))
        return false;
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void qbClipTimingDialog::CreateControls()
{
    const int gap = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* grid = new wxFlexGridSizer(2, gap, gap);
    grid->AddGrowableCol(1);
    top->Add(grid, 1, wxEXPAND | wxALL, gap);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Label:")), 0, wxALIGN_CENTER_VERTICAL);
    auto* label = new wxTextCtrl(this, ID_LABEL, wxString(), wxDefaultPosition,
                                 wxSize(ConvertDialogToPixels(wxSize(133, 0)).x, -1), 0,
                                 wxGenericValidator(&m_clip.m_targetId));
    SetControlHelpAndTip(label, _("A label that should match an identifier in the document."));
    grid->Add(label, 1, wxEXPAND);
    const auto time = [&](const wxString& text, int id, double* value, const wxString& help) {
        grid->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL);
        auto* control = new wxTimeCtrl(this, id, 0.0);
        control->SetValidator(wxTimeCtrlValidator(value));
        SetControlHelpAndTip(control, help);
        grid->Add(control, 0);
    };
    time(_("Clip &Start (H:M:S):"), ID_START, &m_clip.m_clipStart, _("The clip start time."));
    time(_("Clip &End (H:M:S):"), ID_END, &m_clip.m_clipEnd, _("The clip end time."));

    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxLEFT | wxRIGHT, gap);
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    SetControlHelpAndTip(ok, _("Confirms your choices."));
    ok->SetDefault();
    buttons->AddButton(ok);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    SetControlHelpAndTip(cancel, _("Cancels this operation."));
    buttons->AddButton(cancel);
    auto* help = new wxButton(this, wxID_HELP, _("&Help"));
    SetControlHelpAndTip(help, _("Shows help on this dialog."));
    buttons->AddButton(help);
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, gap);
    label->SetFocus();
    Bind(wxEVT_BUTTON, &qbClipTimingDialog::OnHelp, this, wxID_HELP);
}

void qbClipTimingDialog::OnHelp(wxCommandEvent&)
{
    qbModule::ShowHelpTopic(wxString::Format("%d", kClipTimingHelpTopic), this);
}
