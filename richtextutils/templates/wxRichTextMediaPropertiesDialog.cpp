/*
 * Edits a media record in a dialog whose controls are mostly tied to fields of m_mediaInfo by
 * validators, so wxDialog's own transfer moves the data both ways. The float mode is moved by hand
 * in the two transfer methods, because its control shows translated words while the record keeps
 * the untranslated ones. Create builds the controls once, and update events then grey the media
 * fields while m_lockMedia is set. The help button depends on a customization object and a help id
 * shared by all instances.
 */
#include "richtextutils/templates/wxRichTextMediaPropertiesDialog.h"

#include "richtextutils/templates/wxRichTextMediaObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/valtext.h>

namespace {

// The position in this array is also the position in the choice control, so the order here ties
// the two together. "none" comes first because index 0 is the fallback. wxTRANSLATE only marks the
// words for translation, and the array keeps the plain ones.
const char* const kFloatModes[] = {wxTRANSLATE("none"), wxTRANSLATE("left"), wxTRANSLATE("right")};

} // namespace

// Null until the program sets it; the help button stays disabled until then. This class does not
// delete it.
wxUICustomization* wxRichTextMediaPropertiesDialog::sm_uiCustomization = nullptr;
// A value of -1 means there is no help topic and disables the help button.
int wxRichTextMediaPropertiesDialog::sm_helpId = 1203;

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextMediaPropertiesDialog, wxDialog);

wxRichTextMediaPropertiesDialog::wxRichTextMediaPropertiesDialog(wxWindow* parent, wxWindowID id,
                                                                 const wxString& caption, const wxPoint& pos,
                                                                 const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

// Second step of two-step construction, called directly after the default constructor or by the
// other one. On failure it returns before any control exists.
bool wxRichTextMediaPropertiesDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                             const wxPoint& pos, const wxSize& size, long style)
{
    // Has to be set before the window is created for the context help button to appear. Blocking
    // events keeps the dialog's command events from travelling on to its parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog")))
        return false;
    CreateControls();
    // Needs the sizer and controls made just above: it fits the dialog to them and makes that its
    // smallest size. Centring follows, since it depends on the final size.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void wxRichTextMediaPropertiesDialog::CreateControls()
{
    // Dialog units follow the font size, so the spacing scales with the text.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const auto help = MakeHelpTextSetter(sm_uiCustomization);
    wxBoxSizer* column = MakeDialogColumn(this, border);
    column->Add(new wxStaticText(this, wxID_STATIC,
                                 _("These media properties will only show in some export formats and will "
                                   "not have an effect within the editor.")),
                0, wxALL, border);
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    // Labels keep their width and the controls take up the extra space when the dialog is widened.
    grid->AddGrowableCol(1);
    column->Add(grid, 1, wxGROW);
    // Fills both cells of a grid row and sets the control's help. The grid pairs cells purely by
    // the order in which they are added.
    const auto row = [&](const wxString& label, wxWindow* control, const wxString& helpText) {
        grid->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        grid->Add(control, 0, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, border);
        help(control, helpText);
    };
    // Makes a text box tied to one string of the record. The width is in dialog units, and a
    // negative one leaves the default size.
    const auto text = [&](wxString* field, int id = wxID_ANY, int width = -1) {
        auto* box = new wxTextCtrl(this, id, wxString(), wxDefaultPosition,
                                   wxSize(width < 0 ? -1 : ConvertDialogToPixels(wxSize(width, 0)).x, -1));
        // The validator keeps the pointer, so the string must live as long as the box; those
        // passed below are all fields of m_mediaInfo.
        box->SetValidator(wxTextValidator(wxFILTER_NONE, field));
        return box;
    };
    // Validators hold the addresses of this record's fields and read them when data is
    // transferred. An opener can therefore assign a whole record after construction, as
    // InsertMediaObject does, and still see it shown.
    wxRichTextMediaInfo& info = m_mediaInfo;

    // Not translated, because the chosen text itself is stored as the kind and later compared in
    // lower case.
    const wxString kinds[] = {wxS("Audio"), wxS("Video"), wxS("Image")};
    m_kindCtrl = new wxComboBox(this, ID_MEDIA_KIND, kinds[1], wxDefaultPosition, wxDefaultSize, 3, kinds,
                                wxCB_READONLY);
    m_kindCtrl->SetValidator(wxGenericValidator(&info.m_mediaKind));
    row(_("&Media kind:"), m_kindCtrl, _("The kind of media."));
    m_fileNameCtrl = new wxComboBox(this, ID_MEDIA_FILE, wxString(), wxDefaultPosition,
                                    wxSize(ConvertDialogToPixels(wxSize(133, 0)).x, -1));
    m_fileNameCtrl->SetValidator(wxGenericValidator(&info.m_fileName));
    row(_("&File name:"), m_fileNameCtrl, _("The media file name."));
    m_posterCtrl = new wxComboBox(this, ID_MEDIA_POSTER);
    m_posterCtrl->SetValidator(wxGenericValidator(&info.m_posterFileName));
    row(_("&Poster file name:"), m_posterCtrl, _("An optional image to show the first frame of a video."));
    row(_("&Title:"), text(&info.m_mediaTitle, ID_MEDIA_TITLE), _("The media object title."));
    row(_("&Fallback text:"), text(&info.m_alt, ID_MEDIA_FALLBACK, 133),
        _("Optional fallback text for readers that do not support media."));
    row(_("&URL:"), text(&info.m_url, ID_MEDIA_URL), _("Optional link from this media object."));

    auto* controls = new wxCheckBox(this, ID_MEDIA_CONTROLS, _("Show c&ontrols"));
    controls->SetValidator(wxGenericValidator(&info.m_showControls));
    help(controls, _("Check to show the media controls."));
    // Fills the label cell, so that the check box and float mode land in the control column and
    // the rows below stay paired.
    grid->AddSpacer(0);
    auto* controlsRow = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(controlsRow, 0, wxGROW);
    controlsRow->Add(controls, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    controlsRow->Add(new wxStaticText(this, wxID_STATIC, _("&Float mode:")), 0,
                     wxALIGN_CENTER_VERTICAL | wxALL, border);
    // Has no validator: the record holds a word and not an index, so the transfer methods convert
    // between them.
    m_floatCtrl = new wxChoice(this, ID_MEDIA_FLOAT);
    for (const char* mode : kFloatModes)
        m_floatCtrl->Append(wxGetTranslation(mode));
    m_floatCtrl->SetSelection(0);
    help(m_floatCtrl, _("Determines wrapping around the object."));
    controlsRow->Add(m_floatCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    row(_("L&eft padding:"), text(&info.m_leftPadding), _("Padding on the left side of the object."));
    row(_("&Right padding:"), text(&info.m_rightPadding), _("Padding on the right side of the object."));
    row(_("&Top padding:"), text(&info.m_topPadding), _("Padding on the top side of the object."));
    row(_("&Bottom padding:"), text(&info.m_bottomPadding), _("Padding on the bottom side of the object."));
    row(_("&Width:"), text(&info.m_width), _("The optional width of the object, for example 90% or 400px."));
    row(_("&Height:"), text(&info.m_height),
        _("The optional height of the object, for example 90% or 400px."));
    row(_("Max &width:"), text(&info.m_maxWidth),
        _("The optional maximum width of the object, for example 90% or 400px."));
    row(_("Max &height:"), text(&info.m_maxHeight),
        _("The optional maximum height of the object, for example 90% or 400px."));
    row(_("&Id:"), text(&info.m_id, wxID_ANY, 80), _("Optional unique identifier."));
    row(_("Cl&ass:"), text(&info.m_class, wxID_ANY, 80), _("Optional CSS class."));

    column->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, border);
    auto* buttons = new wxStdDialogButtonSizerEx;
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    ok->SetDefault();
    help(ok, _("Confirms your changes."));
    buttons->AddButton(ok);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    help(cancel, _("Cancels your changes."));
    buttons->AddButton(cancel);
    auto* helpButton = new wxButton(this, wxID_HELP, _("&Help"));
    help(helpButton, _("Shows help on this dialog."));
    buttons->AddButton(helpButton);
    // Arranges the buttons in the platform's order, so it has to follow the last AddButton.
    buttons->Realize();
    column->Add(buttons, 0, wxGROW | wxALL, border);

    // The file lists come from the registered template. Without a registry, or with a template of
    // another class under that name, the cast gives null and the boxes stay as plain entry fields.
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    if (auto* media = wxDynamicCast(registry ? registry->FindTemplate(wxS("media-object")) : nullptr,
                                    wxRichTextMediaObjectTemplate)) {
        const wxArrayString names = media->GetMediaFileNames();
        for (wxComboBox* box : {m_fileNameCtrl, m_posterCtrl}) {
            box->Append(names);
            box->SetMinSize(wxSize(200, -1));
        }
    }
    // The link, float mode, padding, size, id and class controls are not in this list, so they
    // stay editable while m_lockMedia is set.
    for (int id : {ID_MEDIA_KIND, ID_MEDIA_FILE, ID_MEDIA_POSTER, ID_MEDIA_TITLE, ID_MEDIA_FALLBACK,
                   ID_MEDIA_CONTROLS})
        Bind(wxEVT_UPDATE_UI, &wxRichTextMediaPropertiesDialog::OnMediaUpdate, this, id);
    Bind(wxEVT_BUTTON, &wxRichTextMediaPropertiesDialog::OnHelp, this, wxID_HELP);
    Bind(wxEVT_UPDATE_UI, &wxRichTextMediaPropertiesDialog::OnHelpUpdate, this, wxID_HELP);
    m_kindCtrl->SetFocus();
}

bool wxRichTextMediaPropertiesDialog::TransferDataToWindow()
{
    // Lets the validators fill the other controls; the float mode follows by hand.
    wxDialog::TransferDataToWindow();
    int mode = 0;
    // Case is ignored, so "Left" selects index 1. An empty or unknown word matches nothing and
    // leaves index 0.
    for (int i = 0; i < 3; ++i)
        if (m_mediaInfo.m_alignment.IsSameAs(kFloatModes[i], false))
            mode = i;
    m_floatCtrl->SetSelection(mode);
    return true;
}

bool wxRichTextMediaPropertiesDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    const int mode = m_floatCtrl->GetSelection();
    // The selection is -1 when nothing is chosen, so it is checked before it is used as an index.
    // A mode read as "Left" is written back as "left".
    m_mediaInfo.m_alignment = kFloatModes[mode >= 0 && mode < 3 ? mode : 0];
    return true;
}

void wxRichTextMediaPropertiesDialog::OnMediaUpdate(wxUpdateUIEvent& event)
{
    // Update events arrive again and again while the dialog is open, so a change of m_lockMedia
    // takes effect without any further call.
    event.Enable(!m_lockMedia);
}

void wxRichTextMediaPropertiesDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    // Repeats the test that enables the button, so the pointer is checked here whatever state the
    // button is in.
    if (sm_uiCustomization && sm_helpId != -1)
        sm_uiCustomization->ShowHelp(sm_helpId, this);
}

void wxRichTextMediaPropertiesDialog::OnHelpUpdate(wxUpdateUIEvent& event)
{
    event.Enable(sm_uiCustomization && sm_helpId != -1);
}
