/*
 * Edits a set of drawing image options in a modal-style form: an external folder, load, save and
 * conversion switches, a bitmap type and a JPEG quality. The folder box and the checkboxes are
 * tied by validators straight to the option fields, while the type and quality are carried by the
 * two transfer overrides, which run the base class first. The type list depends on two parallel
 * arrays filled in the constructor, so they exist before the controls are built. A read-only flag
 * greys the editing controls through update events.
 */
#include "tools/qbDrawingObjectOptionsDialog.h"

#include "richtextutils/templates/TemplateHelpers.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbDrawingObjectOptionsDialog, wxDialog);

// Shared by all instances of the dialog and may be null, in which case the Help button does
// nothing.
wxUICustomization* qbDrawingObjectOptionsDialog::sm_uiCustomization = nullptr;

namespace {

const int kHelpTopic = 1139;
const int kDefaultQuality = 80;

// The ids must stay consecutive, with ID_FOLDER first and ID_UPDATE_PROJECT last, because the
// update handler is bound to that whole range (10001 to 10010). A new editable control belongs
// between the two.
enum
{
    ID_FOLDER = 10001,
    ID_LOAD_SVG,
    ID_SAVE_SVG,
    ID_LOAD_BITMAP,
    ID_SAVE_BITMAP,
    ID_CREATE_BITMAPS,
    ID_REMOVE_BITMAPS,
    ID_IMAGE_TYPE,
    ID_QUALITY,
    ID_UPDATE_PROJECT
};

} // namespace

// Names are only marked for translation in the table and translated in the loop, so they follow
// the language in effect when the dialog is constructed.
qbDrawingObjectOptionsDialog::qbDrawingObjectOptionsDialog()
{
    // The toolkit's bitmap type numbers; -1 keeps each drawing's own.
    const struct
    {
        const char* name;
        int type;
    } rows[] = {{wxTRANSLATE("Original format"), -1},
                {wxTRANSLATE("PNG"), wxBITMAP_TYPE_PNG},
                {wxTRANSLATE("JPEG"), wxBITMAP_TYPE_JPEG},
                {wxTRANSLATE("TIFF"), wxBITMAP_TYPE_TIFF},
                {wxTRANSLATE("BMP"), wxBITMAP_TYPE_BMP}};
    // Both arrays grow together, so a row in the choice control is also the index of its type: row
    // 0 is -1, row 2 is JPEG.
    for (const auto& row : rows) {
        m_imageTypeNames.Add(wxGetTranslation(row.name));
        m_imageTypes.Add(row.type);
    }
}

// Delegates first because Create fills the choice control from the arrays that the default
// constructor sets up.
qbDrawingObjectOptionsDialog::qbDrawingObjectOptionsDialog(wxWindow* parent, wxWindowID id,
                                                           const wxString& caption, const wxPoint& pos,
                                                           const wxSize& size, long style)
    : qbDrawingObjectOptionsDialog()
{
    Create(parent, id, caption, pos, size, style);
}

bool qbDrawingObjectOptionsDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                          const wxPoint& pos, const wxSize& size, long style)
{
    // Must precede the base Create, since the context help style has no effect on an existing
    // window. SetExtraStyle replaces the earlier extra styles, so the event blocking that dialogs
    // have by default is listed again.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, "dialog"))
        return false;
    CreateControls();
    // Fitting replaces the requested size with what the controls need; centring comes afterwards
    // because it depends on the final size.
    if (GetSizer())
        GetSizer()->Fit(this);
    Centre();
    return true;
}

void qbDrawingObjectOptionsDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const int spacer = ConvertDialogToPixels(wxSize(5, 5)).y;
    const auto help = MakeHelpTextSetter(sm_uiCustomization);
    wxImageFieldProperties& options = m_imageFieldProperties;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* column = new wxBoxSizer(wxVERTICAL);
    top->Add(column, 1, wxEXPAND | wxALL, border);

    auto* intro = new wxStaticText(this, wxID_STATIC,
                                   _("You can use the Name field in drawing objects to create references to "
                                     "external files. An appropriate extension will be added if necessary."));
    // Without wrapping, the sentence would stay on one line and the fit to contents would stretch
    // the dialog to its width.
    intro->Wrap(ConvertDialogToPixels(wxSize(240, 0)).x);
    column->Add(intro, 0, wxALL, border);
    column->Add(new wxStaticText(this, wxID_STATIC, _("Folder for external images:")), 0,
                wxLEFT | wxRIGHT | wxTOP, border);
    auto* folder = new wxTextCtrl(this, ID_FOLDER, wxEmptyString, wxDefaultPosition,
                                  wxSize(ConvertDialogToPixels(wxSize(120, 0)).x, -1));
    // SetValidator stores a clone, so passing a temporary is fine, but the clone keeps the address
    // of the field. The options object must therefore remain in place as long as the controls do;
    // its values may change before the transfer to the window.
    folder->SetValidator(wxGenericValidator(&options.m_folder));
    help(folder, _("An optional subfolder for storing images."));
    column->Add(folder, 0, wxEXPAND | wxALL, border);

    const auto heading = [&](const wxString& text) {
        column->AddSpacer(spacer);
        column->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxLEFT | wxRIGHT | wxTOP, border);
    };
    const auto check = [&](int id, const wxString& label, bool* value, const wxString& helpText) {
        auto* box = new wxCheckBox(this, id, label);
        box->SetValidator(wxGenericValidator(value));
        help(box, helpText);
        // Indented under its heading.
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->AddSpacer(ConvertDialogToPixels(wxSize(5, 0)).x);
        row->Add(box, 0, wxALL, border);
        column->Add(row, 0);
        return box;
    };
    const wxString loadHelp =
        _("Check to load the image from an external file whenever a document is opened.");
    const wxString saveHelp = _("Check to save the image to an external file whenever a document is opened.");
    heading(_("SVG images"));
    check(ID_LOAD_SVG, _("Load from external SVG files"), &options.m_loadSVGFromExternalFile, loadHelp);
    check(ID_SAVE_SVG, _("Save to external SVG files"), &options.m_saveSVGToExternalFile, saveHelp);
    heading(_("Bitmap images"));
    check(ID_LOAD_BITMAP, _("Load from external bitmap files"), &options.m_loadBitmapFromExternalFile,
          loadHelp);
    check(ID_SAVE_BITMAP, _("Save to external bitmap files"), &options.m_saveBitmapToExternalFile, saveHelp);
    heading(_("SVG to bitmap conversion"));
    check(ID_CREATE_BITMAPS, _("Dynamically create bitmaps from SVG"), &options.m_createBitmapsFromSVG,
          _("Check to create bitmaps from SVG images whenever a document is opened."));
    check(ID_REMOVE_BITMAPS, _("Remove bitmaps from project documents if SVG present"),
          &options.m_removeBitmapsIfSVGPresent,
          _("Check to remove bitmaps that have corresponding SVG images whenever a document is saved."));

    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->AddGrowableCol(1);
    column->Add(grid, 0, wxEXPAND | wxLEFT, ConvertDialogToPixels(wxSize(5, 0)).x);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Image type:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
              border);
    m_imageTypeCtrl = new wxChoice(this, ID_IMAGE_TYPE, wxDefaultPosition, wxDefaultSize, m_imageTypeNames);
    help(m_imageTypeCtrl, _("The image type for creating and saving bitmaps."));
    grid->Add(m_imageTypeCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Image quality:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
              border);
    auto* qualityRow = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(qualityRow, 0, wxALIGN_CENTER_VERTICAL);
    m_qualityCtrl = new wxTextCtrl(this, ID_QUALITY, wxEmptyString, wxDefaultPosition,
                                   wxSize(ConvertDialogToPixels(wxSize(40, 0)).x, -1));
    help(m_qualityCtrl, _("The image quality to use, for JPEGs only."));
    qualityRow->Add(m_qualityCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    qualityRow->Add(new wxStaticText(this, wxID_STATIC, "%"), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    column->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, border);
    auto* update = new wxCheckBox(this, ID_UPDATE_PROJECT, _("Update project to reflect settings"));
    update->SetValidator(wxGenericValidator(&m_updateProject));
    help(update, _("Check to update the whole project."));
    column->Add(update, 0, wxALL, border);

    // The OK button gets this dialog's own help wording; the other buttons keep the text handed to
    // the callback.
    column->Add(wxMakeOkCancelHelpRow(
                    this, _("Cancels this operation."),
                    [&](wxWindow* button, const wxString& text) {
                        help(button, button->GetId() == wxID_OK ? _("Confirms your choices.") : text);
                    }),
                0, wxEXPAND | wxALL, border);

    // The OK, Cancel and Help buttons lie outside this id range, so they stay usable when the
    // dialog is read-only.
    Bind(wxEVT_UPDATE_UI, &qbDrawingObjectOptionsDialog::OnUpdateIfEditable, this, ID_FOLDER,
         ID_UPDATE_PROJECT);
    Bind(wxEVT_BUTTON, &qbDrawingObjectOptionsDialog::OnHelp, this, wxID_HELP);
}

bool qbDrawingObjectOptionsDialog::TransferDataToWindow()
{
    if (!wxDialog::TransferDataToWindow())
        return false;
    // A type missing from the table gives wxNOT_FOUND, which leaves the choice with no selection.
    // The stored value -1 is different: it is found at row 0.
    const int row = m_imageTypes.Index(m_imageFieldProperties.m_imageType);
    m_imageTypeCtrl->SetSelection(row);
    // ChangeValue sets the text without sending the text event that SetValue would.
    m_qualityCtrl->ChangeValue(wxString::Format("%d", m_imageFieldProperties.m_quality));
    return true;
}

bool qbDrawingObjectOptionsDialog::TransferDataFromWindow()
{
    if (!wxDialog::TransferDataFromWindow())
        return false;
    const int row = m_imageTypeCtrl->GetSelection();
    // With no selection the stored type is left as it was, so a type the table doesn't list
    // survives a round trip.
    if (row != wxNOT_FOUND && row < static_cast<int>(m_imageTypes.GetCount()))
        m_imageFieldProperties.m_imageType = m_imageTypes[static_cast<size_t>(row)];
    // A JPEG's quality is a percentage: anything beyond is taken as its nearest end.
    const int quality = std::clamp(LeadingInteger(m_qualityCtrl->GetValue()), 0, 100);
    // Zero, whether entered or reached by clamping, selects the default: 150 is stored as 100, but
    // -5 is clamped to 0 and stored as 80.
    m_imageFieldProperties.m_quality = quality == 0 ? kDefaultQuality : quality;
    return true;
}

void qbDrawingObjectOptionsDialog::OnUpdateIfEditable(wxUpdateUIEvent& event)
{
    // Runs separately for each control in the bound range, so a change of the flag shows at the
    // next UI update.
    event.Enable(!m_readOnly);
}

void qbDrawingObjectOptionsDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    if (sm_uiCustomization)
        sm_uiCustomization->ShowHelp(kHelpTopic, this);
}
