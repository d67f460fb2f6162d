/*
 * Builds the dialog and keeps its two size fields in proportion while the user edits.
 * TransferDataToWindow puts the values of m_info into the controls, the text and spin handlers
 * pass an edit of one side to FollowWidth or FollowHeight, and TransferDataFromWindow writes the
 * result back. In between, m_info keeps the starting size, which the Follow methods need as their
 * base. The m_updating flag, shared by them and the transfer, stops a value set by the program
 * from being treated as an edit.
 */
#include "richtextutils/wxRichTextResampleImageDialog.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

#include <cmath>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextResampleImageDialog, wxDialog);

wxUICustomization* wxRichTextResampleImageDialog::sm_uiCustomization = nullptr;

bool wxRichTextResampleImageDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                           const wxSize& size, long style)
{
    // The context help style has to be set before the window is created to take effect. Blocking
    // events keeps the dialog's command events from travelling on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, title, pos, size, style, wxS("dialog"));
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    m_widthCtrl->SetFocus();
    return true;
}

void wxRichTextResampleImageDialog::CreateControls()
{
    const struct
    {
        const char* name;
        int type;
    } formats[] = {{"PNG", wxBITMAP_TYPE_PNG}, {"JPEG", wxBITMAP_TYPE_JPEG}, {"GIF", wxBITMAP_TYPE_GIF},
                   {"TIFF", wxBITMAP_TYPE_TIFF}, {"PCX", wxBITMAP_TYPE_PCX},   {"BMP", wxBITMAP_TYPE_BMP},
                   {"XPM", wxBITMAP_TYPE_XPM}};
    // The two lists run in parallel: entry i of the choice has the type m_formatTypes[i], so they
    // must be filled together and in the same order. GIF is listed, which lets a GIF picture show
    // its present format, although CanResample refuses it.
    m_formatTypes.clear();
    m_formatNames.clear();
    for (const auto& format : formats) {
        m_formatNames.Add(format.name);
        m_formatTypes.push_back(format.type);
    }

    const auto help = MakeHelpTextSetter(sm_uiCustomization);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* intro = new wxStaticText(
        this, wxID_STATIC,
        _("Resize the image, for example to shrink the image to conserve space. You can also change the format to "
          "reduce the space it takes in your project.\n\nThese changes are permanent, and affect the way the images "
          "are stored and not necessarily how they are output to your ebook."));
    intro->Wrap(ConvertDialogToPixels(wxSize(200, 0)).x);
    top->Add(intro, 0, wxALL, 5);

    auto* grid = new wxFlexGridSizer(2, 0, 0);
    top->Add(grid, 0, wxALL, 5);
    const auto label = [&](const wxString& text) {
        grid->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    // The toolkit's width: a fixed narrow one cuts the GTK arrows off.
    label(_("&Width:"));
    m_widthCtrl = new wxSpinCtrl(this, ID_WIDTH, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                 0, 999999, 0);
    help(m_widthCtrl, _("A dimension in pixels."));
    grid->Add(m_widthCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    label(_("&Height:"));
    m_heightCtrl = new wxSpinCtrl(this, ID_HEIGHT, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                  0, 999999, 0);
    help(m_heightCtrl, _("A dimension in pixels."));
    grid->Add(m_heightCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    label(_("&Format:"));
    m_formatCtrl = new wxChoice(this, ID_FORMAT, wxDefaultPosition, wxDefaultSize, m_formatNames);
    help(m_formatCtrl, _("Choose a new image format."));
    grid->Add(m_formatCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    label(_("&Quality:"));
    auto* quality = new wxSpinCtrl(this, ID_QUALITY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxSP_ARROW_KEYS, 0, 100, 80);
    help(quality, _("The image quality, for JPEG only."));
    // The quality has no member control: this validator ties the field to m_info.m_quality, and
    // the base class calls in the two transfer methods move the value.
    quality->SetValidator(wxGenericValidator(&m_info.m_quality));
    grid->Add(quality, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    auto* buttons = new wxStdDialogButtonSizerEx;
    auto* ok = new wxButton(this, wxID_OK, _("&Resample"));
    ok->SetDefault();
    help(ok, _("Resamples the image."));
    buttons->AddButton(ok);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    help(cancel, _("Cancels this operation."));
    buttons->AddButton(cancel);
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);

    // Typing arrives as a text event and the arrows as a spin event, so each side needs both.
    // Binding comes last, so that events raised while the controls are being made cannot reach
    // handlers that use both fields.
    Bind(wxEVT_TEXT, &wxRichTextResampleImageDialog::OnWidthChanged, this, ID_WIDTH);
    Bind(wxEVT_TEXT, &wxRichTextResampleImageDialog::OnHeightChanged, this, ID_HEIGHT);
    Bind(wxEVT_SPINCTRL, &wxRichTextResampleImageDialog::OnWidthSpin, this, ID_WIDTH);
    Bind(wxEVT_SPINCTRL, &wxRichTextResampleImageDialog::OnHeightSpin, this, ID_HEIGHT);
    Bind(wxEVT_UPDATE_UI, &wxRichTextResampleImageDialog::OnUpdateResample, this, wxID_OK);
}

bool wxRichTextResampleImageDialog::TransferDataToWindow()
{
    wxDialog::TransferDataToWindow();
    // Setting a spin control can raise a text event. Without the flag, filling in the width would
    // already recompute the height.
    m_updating = true;
    m_widthCtrl->SetValue(m_info.m_width);
    m_heightCtrl->SetValue(m_info.m_height);
    // A type that is not in the list, such as wxBITMAP_TYPE_ANY, leaves no format selected.
    m_formatCtrl->SetSelection(wxNOT_FOUND);
    for (size_t i = 0; i < m_formatTypes.size(); ++i)
        if (m_formatTypes[i] == m_info.m_imageType)
            m_formatCtrl->SetSelection(static_cast<int>(i));
    m_updating = false;
    return true;
}

bool wxRichTextResampleImageDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    // From here on m_info holds the new size, and any later proportion is taken from it.
    m_info.m_width = m_widthCtrl->GetValue();
    m_info.m_height = m_heightCtrl->GetValue();
    const int selection = m_formatCtrl->GetSelection();
    // With no format chosen, the type the caller gave stays.
    if (selection != wxNOT_FOUND)
        m_info.m_imageType = m_formatTypes[static_cast<size_t>(selection)];
    return true;
}

// The other side follows from the values the caller gave, not from what the controls show now, so
// typing digit by digit never drifts from the picture's own proportion. Without a side to take
// the proportion from, nothing follows.
void wxRichTextResampleImageDialog::FollowWidth(int width)
{
    if (m_updating || m_info.m_width <= 0)
        return;
    // Setting the height may raise its own text event, which would work the width out again from a
    // rounded height. With a picture of 1000 x 300, typing 5 gives a height of 2, and following
    // back from 2 would turn the 5 into 7.
    m_updating = true;
    // Rounds to the nearest pixel: for 1000 x 667 and a width of 500, 333.5 plus 0.5 gives 334.
    // The product is made in double because two sides of 999999 would overflow an int.
    m_heightCtrl->SetValue(static_cast<int>(std::floor(double(m_info.m_height) * width / m_info.m_width + 0.5)));
    m_updating = false;
}

void wxRichTextResampleImageDialog::FollowHeight(int height)
{
    if (m_updating || m_info.m_height <= 0)
        return;
    m_updating = true;
    m_widthCtrl->SetValue(static_cast<int>(std::floor(double(m_info.m_width) * height / m_info.m_height + 0.5)));
    m_updating = false;
}

void wxRichTextResampleImageDialog::OnWidthChanged(wxCommandEvent&)
{
    FollowWidth(m_widthCtrl->GetValue());
}

void wxRichTextResampleImageDialog::OnHeightChanged(wxCommandEvent&)
{
    FollowHeight(m_heightCtrl->GetValue());
}

void wxRichTextResampleImageDialog::OnWidthSpin(wxSpinEvent& event)
{
    FollowWidth(event.GetPosition());
}

void wxRichTextResampleImageDialog::OnHeightSpin(wxSpinEvent& event)
{
    FollowHeight(event.GetPosition());
}

bool wxRichTextResampleImageDialog::CanResample() const
{
    // No selection is accepted, since the picture then keeps its type; the size test alone
    // decides.
    const int selection = m_formatCtrl->GetSelection();
    if (selection != wxNOT_FOUND && m_formatTypes[static_cast<size_t>(selection)] == wxBITMAP_TYPE_GIF)
        return false;
    // A side can reach 0 by rounding as well: 1000 x 300 with a width of 1 gives 0.3 for the
    // height, which becomes 0.
    return m_widthCtrl->GetValue() > 0 && m_heightCtrl->GetValue() > 0;
}

void wxRichTextResampleImageDialog::OnUpdateResample(wxUpdateUIEvent& event)
{
    // Runs on the toolkit's regular update events, so the edit handlers need not touch the button.
    event.Enable(CanResample());
}
