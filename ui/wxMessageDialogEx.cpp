/*
 * Builds and runs a message box whose icon, buttons and check boxes follow from style bits. Init
 * sets the defaults, Create turns them into controls through CreateControls, and
 * TransferDataToWindow settles the default button when the dialog is initialised. A button press
 * copies the check boxes back into the members and ends the dialog with the button's id, which
 * wxMessageBoxEx translates into a style flag. Labels, pane settings and wrap width are read only
 * while the controls are built, so changes to them must come between default construction and
 * Create.
 */
#include "ui/wxMessageDialogEx.h"

#include "foundation/DisplayScaling.h"
#include "ui/wxEnhancedHtmlWindow.h"
#include "ui/wxUICustomization.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxMessageDialogEx, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxMessageDialogEx, wxDialog)
    EVT_BUTTON(wxID_YES, wxMessageDialogEx::OnEndingButton)
    EVT_BUTTON(wxID_YESTOALL, wxMessageDialogEx::OnEndingButton)
    EVT_BUTTON(wxID_NO, wxMessageDialogEx::OnEndingButton)
    EVT_BUTTON(wxID_NOTOALL, wxMessageDialogEx::OnEndingButton)
    EVT_BUTTON(wxID_OK, wxMessageDialogEx::OnEndingButton)
    EVT_BUTTON(wxID_CANCEL, wxMessageDialogEx::OnEndingButton)
    EVT_BUTTON(wxID_MORE, wxMessageDialogEx::OnEndingButton)
    EVT_BUTTON(wxID_HELP, wxMessageDialogEx::OnHelp)
wxEND_EVENT_TABLE()
    // clang-format on

    wxUICustomization* wxMessageDialogEx::sm_uiCustomization = nullptr;

namespace {

// Pairs the art provider's id for a message kind with the sign and colour needed to draw a
// substitute.
struct MessageIcon
{
    const char* name;
    wxArtID artId;
    wxChar glyph;
    wxColour colour;
};

// The tests run in order, so a style with both the question and the exclamation bit gets the
// question icon. Errors (wxICON_HAND) share the warning picture, and a style with none of these
// bits falls through to the information one.
MessageIcon IconForStyle(int style)
{
    if (style & wxICON_QUESTION)
        return {"question.xpm", wxART_QUESTION, wxT('?'), wxColour(40, 90, 180)};
    if (style & (wxICON_EXCLAMATION | wxICON_HAND))
        return {"exclamation.xpm", wxART_WARNING, wxT('!'), wxColour(220, 150, 0)};
    return {"info.xpm", wxART_INFORMATION, wxT('i'), wxColour(40, 90, 180)};
}

// The picture used when the art provider has nothing for the message kind:
// a filled disc with the kind's sign in it.
wxBitmap BuiltInMessagePicture(const MessageIcon& icon, const wxSize& size)
{
    wxBitmap bitmap(size.x, size.y, 32);
    bitmap.UseAlpha();
    {
        // The inner block ends the DC's life before the bitmap is returned, since a bitmap should
        // not be used elsewhere while it is still selected into a memory DC.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetBrush(wxBrush(icon.colour));
        dc.SetPen(wxPen(icon.colour));
        dc.DrawEllipse(0, 0, size.x, size.y);
        wxFont font = wxNORMAL_FONT->Bold();
        // A width of 0 lets the font choose its own proportions. The height is two thirds of the
        // disc: 32 pixels give 32 * 2 / 3 = 21.
        font.SetPixelSize(wxSize(0, size.y * 2 / 3));
        dc.SetFont(font);
        dc.SetTextForeground(*wxWHITE);
        const wxString glyph(icon.glyph);
        const wxSize extent = dc.GetTextExtent(glyph);
        dc.DrawText(glyph, (size.x - extent.x) / 2, (size.y - extent.y) / 2);
    }
    return bitmap;
}

wxBitmap MessageBitmap(int style)
{
    const MessageIcon icon = IconForStyle(style);
    const wxSize size = ScaleSizeForDPI(wxSize(32, 32));
    wxBitmap bitmap = wxArtProvider::GetBitmap(icon.artId, wxART_MESSAGE_BOX, size);
    // The art provider answers with an invalid bitmap when it has no picture for the id.
    if (!bitmap.IsOk())
        bitmap = BuiltInMessagePicture(icon, size);
    return bitmap;
}

} // namespace

wxMessageDialogEx::wxMessageDialogEx()
{
    Init();
}

wxMessageDialogEx::wxMessageDialogEx(wxWindow* parent, const wxString& message, const wxString& caption,
                                     int style, const wxPoint& pos)
{
    Init();
    Create(parent, message, caption, style, pos);
}

void wxMessageDialogEx::Init()
{
    m_iconControl = nullptr;
    m_style = wxOK;
    m_displayNextTime = true;
    m_messageControl = nullptr;
    m_applyToAllControl = nullptr;
    m_applyToAll = false;
    m_showApplyToAll = false;
    m_htmlPane = nullptr;
    m_showHtmlPane = false;
    // Unscaled, like the wrap width below; CreateControls applies the DPI factor to both.
    m_htmlPaneSize = wxSize(400, 300);
    m_yesLabel = _("&Yes");
    m_noLabel = _("&No");
    m_okLabel = _("OK");
    m_cancelLabel = _("Cancel");
    m_yesToAllLabel = _("Yes to &All");
    m_noToAllLabel = _("No &to All");
    m_helpLabel = _("&Help");
    m_moreInfoLabel = _("&More Information");
    m_applyToAllLabel = _("&Apply to all");
    // -1 means no button was chosen, which leaves the choice to TransferDataToWindow.
    m_defaultButtonId = -1;
    m_wrapWidth = 460;
    m_helpId = -1;
}

bool wxMessageDialogEx::Create(wxWindow* parent, const wxString& message, const wxString& caption, int style,
                               const wxPoint& pos)
{
    m_style = style;
    m_message = message;
    // Stops command events such as the button clicks from travelling on to the parent window.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, caption, pos, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX,
                     wxT("dialog"));
    CreateControls();
    // Fits the dialog to its contents and makes that the minimum size. It has to follow
    // CreateControls, which wraps the message and so changes the height needed, and precede the
    // centring, which depends on the final size.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void wxMessageDialogEx::CreateControls()
{
    auto* topSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(topSizer);
    auto* body = new wxBoxSizer(wxVERTICAL);
    topSizer->Add(body, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, ScaleForDPI(5));

    auto* messageRow = new wxBoxSizer(wxHORIZONTAL);
    body->Add(messageRow, 0, wxEXPAND);

    const wxBitmap bitmap = MessageBitmap(m_style);
    m_iconControl = new wxStaticBitmap(this, wxID_STATIC, bitmap, wxDefaultPosition, bitmap.GetSize(), 0,
                                       wxT("staticBitmap"));
    messageRow->Add(m_iconControl, 0, wxALIGN_CENTER_VERTICAL | wxALL, ScaleForDPI(5));
    messageRow->Add(ScaleForDPI(10), ScaleForDPI(10));

    m_messageControl = new wxStaticText(this, wxID_STATIC, m_message, wxDefaultPosition, wxDefaultSize, 0,
                                        wxT("staticText"));
    messageRow->Add(m_messageControl, 0, wxALIGN_CENTER_VERTICAL | wxALL, ScaleForDPI(5));

    if (!m_message.empty())
        body->Add(0, ScaleForDPI(10));

    // Without the flag m_htmlPane stays null, and SetHtmlPage then does nothing.
    if (m_showHtmlPane) {
        // Web links in a message leave for the browser instead of loading into the pane.
        m_htmlPane = new wxEnhancedHtmlWindow(this, wxID_ANY, wxDefaultPosition,
                                              wxSize(ScaleForDPI(m_htmlPaneSize.x), ScaleForDPI(m_htmlPaneSize.y)),
                                              wxBORDER_THEME | wxHW_SCROLLBAR_AUTO);
        // Vertical centring means nothing for an expanded item of a vertical
        // box, and the toolkit rejects the combination.
        body->Add(m_htmlPane, 1, wxEXPAND | wxALL, ScaleForDPI(5));
        body->Add(0, ScaleForDPI(10));
    }

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    body->Add(buttonRow, 0, wxALIGN_CENTER_HORIZONTAL);

    if (m_style & wxMSGDLG_DISPLAY_NEXT_TIME) {
        // The validator holds a pointer to the member: the box starts from its value, and the
        // state is written back when the data is transferred from the window.
        auto* check = new wxCheckBox(this, wxID_ANY, _("&Display next time"), wxDefaultPosition,
                                     wxDefaultSize, 0, wxGenericValidator(&m_displayNextTime), wxT("check"));
        buttonRow->Add(check, 0, wxALIGN_CENTER_VERTICAL | wxALL, ScaleForDPI(5));
        buttonRow->AddStretchSpacer(1);
    }
    if (m_showApplyToAll) {
        m_applyToAllControl =
            new wxCheckBox(this, wxID_ANY, m_applyToAllLabel, wxDefaultPosition, wxDefaultSize, 0,
                           wxGenericValidator(&m_applyToAll), wxT("check"));
        buttonRow->Add(m_applyToAllControl, 0, wxALIGN_CENTER_VERTICAL | wxALL, ScaleForDPI(5));
        buttonRow->AddStretchSpacer(1);
    }

    // The table's order is the order of the buttons from left to right, whatever the style: wxYES
    // | wxNO | wxCANCEL gives Yes, No, Cancel. The labels are references to the members, so no
    // strings are copied.
    const struct
    {
        int bit;
        int id;
        const wxString& label;
    } buttons[] = {
        {wxYES, wxID_YES, m_yesLabel},        {wxMSGDLG_YES_TO_ALL, wxID_YESTOALL, m_yesToAllLabel},
        {wxNO, wxID_NO, m_noLabel},           {wxMSGDLG_NO_TO_ALL, wxID_NOTOALL, m_noToAllLabel},
        {wxOK, wxID_OK, m_okLabel},           {wxCANCEL, wxID_CANCEL, m_cancelLabel},
        {wxMORE, wxID_MORE, m_moreInfoLabel}, {wxHELP, wxID_HELP, m_helpLabel},
    };
    for (const auto& b : buttons) {
        if (!(m_style & b.bit))
            continue;
        auto* button = new wxButton(this, b.id, b.label, wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, wxT("button"));
        buttonRow->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, ScaleForDPI(5));
    }

    // The buttons must exist by now, because the default one is looked up by its id among the
    // children.
    if (m_defaultButtonId != -1)
        MakeDefaultButton(m_defaultButtonId);

    // Breaks the text into lines no wider than the scaled limit, before Create measures the
    // dialog.
    m_messageControl->Wrap(ScaleForDPI(m_wrapWidth));
}

void wxMessageDialogEx::MakeDefaultButton(int id)
{
    // An id that belongs to no child, or to a child that is not a button, changes nothing.
    if (auto* button = wxDynamicCast(FindWindow(id), wxButton)) {
        button->SetDefault();
        button->SetFocus();
    }
}

bool wxMessageDialogEx::TransferDataToWindow()
{
    // The first button present in the order OK, Yes, Yes to All becomes the default, so a box with
    // only Yes and No gets Yes. The id is stored, and a later call does not choose again.
    if (m_defaultButtonId == -1) {
        for (int id : {wxID_OK, wxID_YES, wxID_YESTOALL}) {
            if (wxDynamicCast(FindWindow(id), wxButton)) {
                m_defaultButtonId = id;
                MakeDefaultButton(id);
                break;
            }
        }
    }
    wxDialog::TransferDataToWindow();
    return true;
}

void wxMessageDialogEx::SetHtmlPage(const wxString& html)
{
    if (m_htmlPane)
        m_htmlPane->SetPage(html);
}

void wxMessageDialogEx::OnEndingButton(wxCommandEvent& event)
{
    // The check boxes must be read before the dialog ends, so that their members are up to date
    // when the modal call returns.
    TransferDataFromWindow();
    SetReturnCode(event.GetId());
    EndDialog(event.GetId());
}

void wxMessageDialogEx::OnHelp(wxCommandEvent& /*event*/)
{
    // Help does not end the dialog. It needs both a registered customization and a help id other
    // than -1.
    if (sm_uiCustomization && m_helpId != -1)
        sm_uiCustomization->ShowHelp(m_helpId, this);
}

void wxMessageDialogEx::SetUICustomization(wxUICustomization* customization)
{
    // One pointer serves all dialogs of this class and is kept as given, so the object must
    // outlive its use here or be replaced with null first.
    sm_uiCustomization = customization;
}

wxUICustomization* wxMessageDialogEx::GetUICustomization()
{
    return sm_uiCustomization;
}

int wxMessageBoxEx(const wxString& message, const wxString& caption, int style, wxWindow* parent)
{
    wxMessageDialogEx dialog(parent, message, caption, style, wxDefaultPosition);
    // The dialog ends with window ids, while callers work with style flags, so wxID_YES becomes
    // wxYES and so on. Any id not listed, such as that of Cancel or More Information, comes back
    // as wxCANCEL.
    switch (dialog.ShowModal()) {
    case wxID_OK:
        return wxOK;
    case wxID_YES:
        return wxYES;
    case wxID_NO:
        return wxNO;
    case wxID_YESTOALL:
        return wxMSGDLG_YES_TO_ALL;
    case wxID_NOTOALL:
        return wxMSGDLG_NO_TO_ALL;
    default:
        return wxCANCEL;
    }
}
