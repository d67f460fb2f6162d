/*
 * Shows a picture's properties in a dialog page and lets the user export, import, paste, edit,
 * resample or undo the picture itself. The picture comes either from a stand-alone block or from
 * the image object of the surrounding formatting dialog, and GetImageBlock makes that choice for
 * all operations. Each change is prepared on a separate block and then goes through ReplaceImage,
 * which saves the old picture for undo, overwrites the block in place and refreshes text and page.
 * Picture changes thus take effect at once, while the name and the other fields in m_imageInfo
 * move through validators when the page transfers its data.
 */
#include "richtextutils/templates/wxRichTextPicturePage.h"

#include "foundation/PictureHeaders.h"
#include "foundation/wxImageBlock.h"
#include "richtextutils/BoxStyleChoice.h"
#include "richtextutils/templates/PictureBlockEditing.h"
#include "richtextutils/wxRichTextResampleImageDialog.h"
#include "ui/ControlHelp.h"
#include "ui/WindowRoutines.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextPicturePage, wxRichTextDialogPage);
IMPLEMENT_HELP_PROVISION(wxRichTextPicturePage)

wxRichTextPicturePage::wxRichTextPicturePage(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                             const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

bool wxRichTextPicturePage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style)
{
    // Controls can be made only as children of an existing window, so a failure here returns
    // before CreateControls.
    if (!wxRichTextDialogPage::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void wxRichTextPicturePage::CreateControls()
{
    // Sizes are given in dialog units and converted, so that borders and fields grow with the
    // dialog's font.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const int fieldWidth = ConvertDialogToPixels(wxSize(173, 0)).x;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* column = new wxBoxSizer(wxVERTICAL);
    top->Add(column, 1, wxEXPAND | wxALL, border);

    AddHeadingRow(this, column, _("Properties"), border);
    m_propertiesGrid = new wxFlexGridSizer(0, 2, 0, 0);
    m_propertiesGrid->AddGrowableCol(1);
    column->Add(m_propertiesGrid, 0, wxEXPAND);
    // Adds one label and one control, which fills exactly one row of a two-column grid. The label
    // is returned because the box style row keeps it, to be hidden later by HideBoxStyleControls.
    const auto row = [&](wxFlexGridSizer* grid, const wxString& label, wxWindow* control, const wxString& help) {
        auto* text = new wxStaticText(this, wxID_STATIC, label);
        grid->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        grid->Add(control, 0, wxEXPAND | wxALL, border);
        if (!help.empty())
            SetControlHelpAndTip(control, help);
        return text;
    };
    auto* name = new wxTextCtrl(this, ID_NAME, wxEmptyString, wxDefaultPosition, wxSize(fieldWidth, -1));
    // The validators hold addresses inside m_imageInfo, so that member has to live as long as the
    // controls. Values move between them only when the page transfers its data.
    name->SetValidator(wxGenericValidator(&m_imageInfo.m_name));
    row(m_propertiesGrid, _("&Name:"), name, _("Optional unique name to eliminate duplicate images."));
    // Has no validator, unlike its neighbours: LoadBoxStyles fills it and OnBoxStyleSelected acts
    // on a choice at once.
    m_boxStyleCtrl = new wxComboBox(this, ID_BOX_STYLE, wxEmptyString, wxDefaultPosition, wxSize(fieldWidth, -1),
                                    0, nullptr, wxCB_READONLY);
    m_boxStyleLabel = row(m_propertiesGrid, _("Box &style:"), m_boxStyleCtrl, _("An optional box style name."));
    auto* alt = new wxTextCtrl(this, ID_ALT, wxEmptyString, wxDefaultPosition,
                               wxSize(fieldWidth, ConvertDialogToPixels(wxSize(0, 28)).y), wxTE_MULTILINE);
    alt->SetValidator(wxGenericValidator(&m_imageInfo.m_alt));
    row(m_propertiesGrid, _("A&lternative text:"), alt, _("Optional alternative text for the image."));
    auto* svg = new wxTextCtrl(this, ID_SVG, wxEmptyString, wxDefaultPosition, wxSize(fieldWidth, -1));
    svg->SetValidator(wxGenericValidator(&m_imageInfo.m_svg));
    row(m_propertiesGrid, _("&SVG alternative:"), svg,
        _("An optional SVG file to use instead of the bitmap image (HTML formats only). Example: "
          "media/myimage.svg"));

    AddHeadingRow(this, column, _("Format"), border);
    auto* format = new wxFlexGridSizer(0, 2, 0, 0);
    format->AddGrowableCol(1);
    column->Add(format, 0, wxEXPAND);
    m_formatText = new wxStaticText(this, ID_FORMAT, wxEmptyString, wxDefaultPosition,
                                    wxSize(ConvertDialogToPixels(wxSize(67, 0)).x, -1));
    row(format, _("Original format:"), m_formatText, _("The internal format of this image."));
    // Takes the first cell of the row, so that the check box falls in the second column under the
    // format text.
    format->AddSpacer(0);
    auto* preserve = new wxCheckBox(this, ID_PRESERVE_FORMAT, _("&Preserve original format"));
    preserve->SetValidator(wxGenericValidator(&m_imageInfo.m_preserveOriginalFormat));
    SetControlHelpAndTip(preserve, _("Check to prevent conversion of this image to JPEG."));
    format->Add(preserve, 0, wxALL, border);
    format->Add(new wxStaticText(this, wxID_STATIC, _("Original size:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                border);
    auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    format->Add(sizeRow, 0, wxEXPAND);
    m_sizeText = new wxStaticText(this, wxID_STATIC, wxEmptyString);
    sizeRow->Add(m_sizeText, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* resample = new wxButton(this, ID_RESAMPLE, _("&Resample"));
    SetControlHelpAndTip(resample, _("Changes the resolution of the picture."));
    sizeRow->Add(resample, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    AddHeadingRow(this, column, _("File operations"), border);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    column->Add(buttons, 0, wxEXPAND);
    // The order of the table is the order of the buttons from left to right. A new entry also
    // needs its own handler and a place in the update list, both bound below.
    const std::pair<int, std::pair<wxString, wxString>> fileButtons[] = {
        {ID_EXPORT, {_("E&xport"), _("Exports the image to a file.")}},
        {ID_IMPORT, {_("&Import"), _("Imports an image from a file.")}},
        {ID_PASTE, {_("Pas&te"), _("Pastes an image from the clipboard.")}},
        {ID_EDIT, {_("&Edit"), _("Edits the image in an external application.")}},
        {ID_UNDO, {_("&Undo"), _("Reverts the last import.")}}};
    for (const auto& [id, texts] : fileButtons) {
        auto* button = new wxButton(this, id, texts.first, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        SetControlHelpAndTip(button, texts.second);
        buttons->Add(button, 0, wxALL, border);
    }

    Bind(wxEVT_COMBOBOX, &wxRichTextPicturePage::OnBoxStyleSelected, this, ID_BOX_STYLE);
    Bind(wxEVT_BUTTON, &wxRichTextPicturePage::OnExport, this, ID_EXPORT);
    Bind(wxEVT_BUTTON, &wxRichTextPicturePage::OnImport, this, ID_IMPORT);
    Bind(wxEVT_BUTTON, &wxRichTextPicturePage::OnPaste, this, ID_PASTE);
    Bind(wxEVT_BUTTON, &wxRichTextPicturePage::OnEdit, this, ID_EDIT);
    Bind(wxEVT_BUTTON, &wxRichTextPicturePage::OnResample, this, ID_RESAMPLE);
    Bind(wxEVT_BUTTON, &wxRichTextPicturePage::OnUndo, this, ID_UNDO);
    // One handler serves all these controls and tells them apart by id. A control left out of this
    // list would not be enabled or disabled with the state of the page.
    for (int id : {ID_NAME, ID_BOX_STYLE, ID_ALT, ID_SVG, ID_PRESERVE_FORMAT, ID_RESAMPLE, ID_EXPORT, ID_IMPORT,
                   ID_PASTE, ID_EDIT, ID_UNDO})
        Bind(wxEVT_UPDATE_UI, &wxRichTextPicturePage::OnUpdate, this, id);
}

bool wxRichTextPicturePage::TransferDataToWindow()
{
    wxRichTextDialogPage::TransferDataToWindow();
    // The format and size texts have no validators, so the base transfer does not fill them.
    UpdateImageDescription();
    return true;
}

// Null when the page is in no formatting dialog or when the dialog's object is not an image. The
// cast removes const only because GetDialog is called with a plain window pointer.
wxRichTextImage* wxRichTextPicturePage::GetImage() const
{
    wxRichTextFormattingDialog* dialog = wxRichTextFormattingDialog::GetDialog(const_cast<wxRichTextPicturePage*>(this));
    return dialog ? wxDynamicCast(dialog->GetObject(), wxRichTextImage) : nullptr;
}

// The stand-alone block wins over the dialog's image. The result points into an object owned
// elsewhere, so callers may write through it but must not delete it, and they have to expect null.
wxRichTextImageBlock* wxRichTextPicturePage::GetImageBlock() const
{
    if (m_standAloneBlock)
        return m_standAloneBlock;
    wxRichTextImage* image = GetImage();
    return image ? &image->GetImageBlock() : nullptr;
}

// Without a text control there is no read-only state to respect, so the page counts as editable.
bool wxRichTextPicturePage::IsEditable() const
{
    return !m_richTextCtrl || m_richTextCtrl->IsEditable();
}

// Asks for more than GetImageBlock does: a block may exist and still hold no bytes, as with a
// picture not yet loaded. Such a block can be imported into but not exported.
bool wxRichTextPicturePage::HasImageData() const
{
    const wxRichTextImageBlock* block = GetImageBlock();
    return block && block->IsOk() && block->GetDataSize() > 0;
}

void wxRichTextPicturePage::LoadBoxStyles(wxRichTextStyleSheet* styleSheet, const wxString& boxStyleName)
{
    // The flag makes OnBoxStyleSelected ignore selection events that arrive while the list is
    // being filled, so that loading does not apply a style to the object.
    m_updating = true;
    FillBoxStyleList(*m_boxStyleCtrl, styleSheet, boxStyleName);
    m_updating = false;
}

void wxRichTextPicturePage::HideBoxStyleControls()
{
    m_boxStyleLabel->Hide();
    m_boxStyleCtrl->Hide();
    // The remaining rows are laid out anew, so that no gap stays where the hidden row was.
    Layout();
}

// A stand-alone block carries no original size of its own here, so the page's stored size stands
// in for it. The same value serves when there is no image at all.
wxSize wxRichTextPicturePage::OriginalSize() const
{
    if (m_standAloneBlock)
        return m_storedSize;
    wxRichTextImage* image = GetImage();
    return image ? image->GetOriginalImageSize() : m_storedSize;
}

// Composes texts such as "640 x 480 (51200 bytes)". A size of -1 by -1 reads "Unknown", and a byte
// count of zero drops the part in brackets.
void wxRichTextPicturePage::UpdateImageDescription()
{
    const wxSize size = OriginalSize();
    wxString text = size == wxSize(-1, -1) ? _("Unknown") : wxString::Format("%d x %d", size.x, size.y);
    long bytes = 0;
    const wxRichTextImageBlock* block = GetImageBlock();
    if (m_standAloneBlock)
        bytes = m_storedByteCount;
    else if (block && block->GetData())
        bytes = static_cast<long>(block->GetDataSize());
    if (bytes > 0)
        text += wxString::Format(_(" (%ld bytes)"), bytes);
    if (m_sizeText)
        m_sizeText->SetLabel(text);
    const int type = block ? block->GetImageType() : m_storedType;
    if (type != wxBITMAP_TYPE_ANY && m_formatText)
        m_formatText->SetLabel(GetExtensionForImageType(type).Upper());
}

bool wxRichTextPicturePage::ClipboardHasImage()
{
    return ClipboardOffersPicture();
}

// Brings the document up to date after the block was overwritten in place. A stand-alone block is
// not part of a text, so nothing happens for it, nor when the page has no control.
void wxRichTextPicturePage::ShowImageInText()
{
    wxRichTextImage* image = m_standAloneBlock ? nullptr : GetImage();
    if (!image || !m_richTextCtrl)
        return;
    // Has to come first: the cached bitmap was made from the old data and would go on being drawn.
    image->ResetImageCache();
    // The size the page shows is known from the picture's header without waiting for the next layout.
    wxRichTextImageBlock& block = image->GetImageBlock();
    if (block.GetData() && block.GetDataSize() > 0) {
        wxMemoryInputStream stream(block.GetData(), block.GetDataSize());
        wxSize size;
        if (ReadPictureHeaderSize(stream, block.GetImageType(), size))
            image->SetOriginalImageSize(size);
    }
    // The new picture may have another height and so move what follows it, which is why the layout
    // of the whole buffer is marked as outdated before the repaint.
    m_richTextCtrl->GetBuffer().Invalidate(wxRICHTEXT_ALL);
    wxTextEntryBase::SendTextUpdatedEvent(m_richTextCtrl);
    m_richTextCtrl->Refresh();
    // Paints at once instead of waiting for the event loop, so the change is visible while the
    // dialog is still open.
    m_richTextCtrl->Update();
}

// The one way in for a new picture, used by import, paste, edit and resample. Callers pass a
// finished block of their own, so by this point nothing can be refused except for want of a
// current block.
void wxRichTextPicturePage::ReplaceImage(const wxRichTextImageBlock& block)
{
    wxRichTextImageBlock* current = GetImageBlock();
    if (!current)
        return;
    wxBusyCursor busy;
    m_modified = true;
    // The old picture is copied before the next line overwrites it. The assignment fills the
    // existing block, so the image object keeps its identity and pointers to its block stay valid.
    m_undoList.push_back(*current);
    *current = block;
    // The stored values are what OriginalSize and UpdateImageDescription read for a stand-alone
    // block, so they have to be renewed before the description is.
    if (m_standAloneBlock) {
        m_storedByteCount = static_cast<int>(block.GetDataSize());
        m_storedType = block.GetImageType();
        wxMemoryInputStream stream(block.GetData(), block.GetDataSize());
        wxSize size;
        if (block.GetData() && ReadPictureHeaderSize(stream, block.GetImageType(), size))
            m_storedSize = size;
    }
    // This order matters: ShowImageInText may set the image's original size from the header, and
    // the description then reads that size.
    ShowImageInText();
    UpdateImageDescription();
    m_changed = true;
}

void wxRichTextPicturePage::ShowMessage(const wxString& message, int style)
{
    // The program object may be absent, in which case the message box has an empty title.
    wxMessageBox(message, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), style, wxGetTopLevelParent(this));
}

// Returns true only when the file was written. Of the other results, a failed conversion to GIF is
// the one that is explained to the user here.
bool wxRichTextPicturePage::ExportImage(const wxString& path, int filterIndex)
{
    wxRichTextImageBlock* block = GetImageBlock();
    if (!block)
        return false;
    wxBusyCursor busy;
    const PictureExportResult result = ExportPictureBlock(*block, path, filterIndex);
    if (result == PictureExportResult::CannotMakeGIF)
        ShowMessage(_("Sorry, could not convert the image to GIF."), wxOK | wxICON_INFORMATION);
    return result == PictureExportResult::Written;
}

// Tests the block and editability itself and does not rely on the button being disabled.
bool wxRichTextPicturePage::ImportImage(const wxString& path)
{
    if (!GetImageBlock() || !IsEditable())
        return false;
    wxRichTextImageBlock block;
    wxString refusal;
    // Loads into a local block, so a refusal leaves the current picture and the undo list as they
    // were.
    if (!LoadPictureBlockFromFile(path, block, refusal)) {
        // A file that is missing or no picture changes nothing; one that is too large says so.
        if (!refusal.empty())
            ShowMessage(refusal, wxOK | wxICON_EXCLAMATION);
        return false;
    }
    ReplaceImage(block);
    // Keeps the file name with its extension but no folder: "media/cat.png" gives "cat.png". Both
    // the member and the box are set, because the next transfer from the window would otherwise
    // bring the old name back. ChangeValue does so without sending a text event.
    m_imageInfo.m_name = wxFileName(path).GetFullName();
    if (auto* name = wxDynamicCast(FindWindow(ID_NAME), wxTextCtrl))
        name->ChangeValue(m_imageInfo.m_name);
    return true;
}

// Differs from an import in that the name stays as it is, since a picture from the clipboard
// brings no file name.
bool wxRichTextPicturePage::PasteImage()
{
    if (!GetImageBlock() || !IsEditable())
        return false;
    wxRichTextImageBlock block;
    if (!ReadPictureFromClipboard(block))
        return false;
    ReplaceImage(block);
    return true;
}

bool wxRichTextPicturePage::EditImage()
{
    wxRichTextImageBlock* current = GetImageBlock();
    if (!current || !IsEditable())
        return false;
    // The external edit works on a copy; the current picture is replaced only if the edit reports
    // a result.
    wxRichTextImageBlock block = *current;
    wxString refusal;
    bool edited = false;
    {
        // The inner block ends the busy cursor before a message box can open.
        wxBusyCursor busy;
        edited = EditPictureBlockExternally(block, this, refusal);
    }
    if (!refusal.empty())
        ShowMessage(refusal, wxOK | wxICON_EXCLAMATION);
    if (!edited)
        return false;
    ReplaceImage(block);
    return true;
}

bool wxRichTextPicturePage::ResampleImage(const wxSize& size, int imageType, int quality)
{
    wxRichTextImageBlock* current = GetImageBlock();
    if (!current || !IsEditable())
        return false;
    // Resampling changes the block it is given, so it gets a copy, and a failure leaves the shown
    // picture untouched.
    wxRichTextImageBlock block = *current;
    wxRichTextResampleDialogInfo chosen;
    chosen.m_width = size.x;
    chosen.m_height = size.y;
    chosen.m_imageType = imageType;
    chosen.m_quality = quality;
    bool done = false;
    {
        wxBusyCursor busy;
        done = ResamplePictureBlock(block, chosen);
    }
    if (!done) {
        ShowMessage(_("Sorry, image resampling failed."), wxOK | wxICON_INFORMATION);
        return false;
    }
    ReplaceImage(block);
    return true;
}

// Goes back one change per call, the latest first, until the list is empty. The undone picture is
// not kept, so there is no way forward again.
bool wxRichTextPicturePage::UndoImageChange()
{
    wxRichTextImageBlock* current = GetImageBlock();
    if (!current || m_undoList.empty())
        return false;
    wxBusyCursor busy;
    *current = m_undoList.back();
    // Set here as well, because an undo also writes to the block. It stays true even after the
    // last step back, whereas m_changed becomes false once the list is empty.
    m_modified = true;
    // The entry can go only after it was copied into the block above, since back() refers to the
    // element that this call destroys.
    m_undoList.pop_back();
    if (m_undoList.empty())
        m_changed = false;
    if (m_standAloneBlock) {
        m_storedByteCount = static_cast<int>(current->GetDataSize());
        m_storedType = current->GetImageType();
    }
    ShowImageInText();
    UpdateImageDescription();
    return true;
}

void wxRichTextPicturePage::OnBoxStyleSelected(wxCommandEvent& WXUNUSED(event))
{
    wxRichTextStyleSheet* sheet = m_richTextCtrl ? m_richTextCtrl->GetBuffer().GetStyleSheet() : nullptr;
    wxRichTextFormattingDialog* dialog = wxRichTextFormattingDialog::GetDialog(this);
    // A style can be applied only with a sheet to find it in and a dialog whose attributes receive
    // it. Without a text control there is no sheet, so a choice has no effect then.
    if (m_updating || !sheet || !dialog)
        return;
    ApplyChosenBoxStyle(*dialog, *m_boxStyleCtrl, sheet);
}

// Asks for a block but not for editability, since an export changes nothing in the document.
void wxRichTextPicturePage::OnExport(wxCommandEvent& WXUNUSED(event))
{
    wxRichTextImageBlock* block = GetImageBlock();
    if (!block)
        return;
    wxFileDialog dialog(wxGetTopLevelParent(this), _("Export Image"), wxEmptyString, m_imageInfo.m_name,
                        PictureExportWildcard(), wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    // Starts the dialog on the filter that belongs to the picture's present type; the filter
    // chosen in the end is passed on to ExportImage.
    dialog.SetFilterIndex(PictureExportFilterIndex(block->GetImageType()));
    if (dialog.ShowModal() == wxID_OK)
        ExportImage(dialog.GetPath(), dialog.GetFilterIndex());
}

void wxRichTextPicturePage::OnImport(wxCommandEvent& WXUNUSED(event))
{
    if (!GetImageBlock())
        return;
    wxFileDialog dialog(wxGetTopLevelParent(this), _("Import Image"), wxEmptyString, m_imageInfo.m_name,
                        PictureImportWildcard(), wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    if (dialog.ShowModal() == wxID_OK)
        ImportImage(dialog.GetPath());
}

void wxRichTextPicturePage::OnPaste(wxCommandEvent& WXUNUSED(event))
{
    PasteImage();
}

void wxRichTextPicturePage::OnEdit(wxCommandEvent& WXUNUSED(event))
{
    EditImage();
}

void wxRichTextPicturePage::OnResample(wxCommandEvent& WXUNUSED(event))
{
    wxRichTextImageBlock* block = GetImageBlock();
    if (!block || !IsEditable())
        return;
    // An unknown size is shown as 0 by 0 in the dialog. The test for sizes of zero or less further
    // down then ends the operation, whatever the user entered.
    wxSize start = OriginalSize();
    if (start == wxSize(-1, -1))
        start = wxSize(0, 0);
    wxRichTextResampleDialogInfo before;
    before.m_width = start.x;
    before.m_height = start.y;
    before.m_imageType = block->GetImageType();
    wxRichTextResampleDialogInfo chosen;
    {
        wxRichTextResampleImageDialog dialog(wxGetTopLevelParent(this), 10077, _("Resample Image"),
                                             wxDefaultPosition, wxSize(267, 185),
                                             wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                                 wxTAB_TRAVERSAL);
        dialog.m_info.Copy(before);
        if (dialog.ShowModal() != wxID_OK || dialog.m_info == before)
            return;
        // The choice is copied out because the dialog, and its m_info with it, is destroyed at the
        // end of this block, before the resampling starts.
        chosen.Copy(dialog.m_info);
    }
    // A change of quality alone does nothing, nor does a picture of unknown size.
    const bool differs = chosen.m_width != before.m_width || chosen.m_height != before.m_height ||
                         chosen.m_imageType != before.m_imageType;
    if (!differs || before.m_width <= 0 || before.m_height <= 0)
        return;
    // Reached when, say, 800 by 600 became 400 by 300, or when the size stayed and another image
    // type was chosen.
    ResampleImage(wxSize(chosen.m_width, chosen.m_height), chosen.m_imageType, chosen.m_quality);
}

void wxRichTextPicturePage::OnUndo(wxCommandEvent& WXUNUSED(event))
{
    UndoImageChange();
}

// Called for one control at a time. The name, alternative text, SVG and format controls take the
// default branch, which asks only whether the page is editable.
void wxRichTextPicturePage::OnUpdate(wxUpdateUIEvent& event)
{
    const bool editable = IsEditable();
    const bool hasImage = GetImageBlock() != nullptr;
    switch (event.GetId()) {
    case ID_BOX_STYLE:
        // Stricter than IsEditable, which also says yes without a text control: the style sheet
        // comes from that control's buffer.
        event.Enable(m_richTextCtrl && m_richTextCtrl->IsEditable());
        return;
    case ID_EXPORT:
        // Depends on the data alone, so a picture in a read-only document can still be exported.
        event.Enable(HasImageData());
        return;
    case ID_RESAMPLE:
    case ID_IMPORT:
    case ID_EDIT:
    // The clipboard is not asked at every idle moment: under GTK each question runs a nested event
    // loop. A paste of something that is no picture does nothing.
    case ID_PASTE:
        event.Enable(hasImage && editable);
        return;
    case ID_UNDO:
        event.Enable(!m_undoList.empty());
        return;
    default:
        event.Enable(editable);
        return;
    }
}
