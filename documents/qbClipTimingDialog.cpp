/*
 * Builds a small form that edits one clip through validators tied to the fields of m_clip. Create
 * passes CreateControls as a callback to the helper shared by timing dialogs. Values reach the
 * controls when the dialog is initialised, so the caller fills GetClip() before showing it.
 */
#include "documents/qbClipTimingDialog.h"

#include "documents/TimingDialogParts.h"
#include "ui/ControlHelp.h"

#include "documents/qbTimingSetDialog.h"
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
    return CreateTimingDialog(this, parent, id, title, pos, size, style, [this] { CreateControls(); });
}

void qbClipTimingDialog::CreateControls()
{
    const int gap = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* grid = new wxFlexGridSizer(2, gap, gap);
    // Only the second column takes up extra width; the label field expands with it, while the time
    // fields keep their own size.
    grid->AddGrowableCol(1);
    top->Add(grid, 1, wxEXPAND | wxALL, gap);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Label:")), 0, wxALIGN_CENTER_VERTICAL);
    // The width is 133 dialog units turned into pixels, so it follows the font; -1 leaves the
    // height to the control.
    auto* label = new wxTextCtrl(this, ID_LABEL, wxString(), wxDefaultPosition,
                                 wxSize(ConvertDialogToPixels(wxSize(133, 0)).x, -1), 0,
                                 wxGenericValidator(&m_clip.m_targetId));
    SetControlHelpAndTip(label, _("A label that should match an identifier in the document."));
    grid->Add(label, 1, wxEXPAND);
    // Adds one row of the two-column grid, so the text must go in before its control. The
    // validator keeps the pointer, which must therefore lead to a member and not to a local
    // variable.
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
    wxStdDialogButtonSizer* buttons = MakeTimingDialogButtons(this, kClipTimingHelpTopic);
    top->Add(buttons, 0, wxEXPAND | wxALL, gap);
    label->SetFocus();
}
