/*
 * Lets the user choose, preview and change the cover designs in the current dialog's project data.
 * Event handlers do most of the asking and pass the answer to methods such as AddDesign or
 * RenameDesign, which change the data, keep the choice list in step and report success. Rows of
 * the choice list have the same numbers as the designs, and GetSelectedDesign depends on that.
 * After a change, ShowDesign redraws the preview where the picture is affected, and NoteChange
 * marks the dialog as modified and refreshes the configurations page when names have changed.
 */
#include "tools/qbPropertiesDialogCoverPage.h"

#include "foundation/ArtBitmapSet.h"
#include "foundation/PictureHeaders.h"
#include "foundation/wxImageBlock.h"
#include "framework/tsProjectManager.h"
#include "project/cdCoverDesign.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "project/wxKeywordProvider.h"
#include "tools/qbConfigurationPanel.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "ui/wxMessageDialogEx.h"

#include "ui/qbCodeEditorDialog.h"
#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbPropertiesDialogCoverPage, wxPanel);

// Set while SelectDesign runs, so that a call arriving in the meantime returns at once. Being
// static, it covers every instance of the page.
bool qbPropertiesDialogCoverPage::sm_selecting = false;

namespace {

const wxSize kPlaceholderSize(70, 100);
// Given in device-independent units and passed through FromDIP where it is used, while the
// placeholder size above is in plain pixels.
const wxSize kPreviewSize(200, 280);

qbProjectPropertiesDialog* Dialog()
{
    return qbProjectPropertiesDialog::GetCurrentDialog();
}

// Null without a dialog. Otherwise the pointer leads into the dialog's data, and changes through
// it need a call to NoteChange.
cdCoverDesigns* Designs()
{
    qbProjectPropertiesDialog* dialog = Dialog();
    return dialog ? &dialog->GetProjectData().m_coverDesigns : nullptr;
}

int Ask(const wxString& message, const wxString& caption, long style, wxWindow* parent)
{
    return tsProjectManager::Prompt(message, caption, style, parent);
}

} // namespace

// The controls are built only once the base panel exists, since they are created as its children.
bool qbPropertiesDialogCoverPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                         const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

wxBitmap qbPropertiesDialogCoverPage::MakePlaceholder()
{
    // A blank page with a frame: the shape of a cover without pretending to be one.
    wxBitmap bitmap(kPlaceholderSize.x, kPlaceholderSize.y);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(wxColour(160, 160, 160)));
    dc.SetBrush(wxBrush(wxColour(235, 235, 235)));
    dc.DrawRectangle(0, 0, kPlaceholderSize.x, kPlaceholderSize.y);
    dc.SetPen(wxPen(wxColour(190, 190, 190)));
    // Draws lines at y = 20, 32, 44, 56 and 68; the next value, 80, is no longer below 100 - 20.
    // Each runs from x = 12 to 58, which leaves the same margin on both sides.
    for (int y = 20; y < kPlaceholderSize.y - 20; y += 12)
        dc.DrawLine(12, y, kPlaceholderSize.x - 12, y);
    // The bitmap has to be released from the device context before it is handed out, because a
    // bitmap still selected there must not be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The button becomes a child of the page, but the caller has to add it to a sizer. Binding the
// update event here means that a new button is enabled and disabled by OnUpdateButton without
// further code.
wxBitmapButton* qbPropertiesDialogCoverPage::MakeArtButton(wxWindowID id, const wxString& artId,
                                                           const wxString& help)
{
    wxBitmap bitmap = wxArtProvider::GetBitmap(artId, wxART_BUTTON, FromDIP(wxSize(16, 16)));
    if (!bitmap.IsOk())
        bitmap = wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_BUTTON, FromDIP(wxSize(16, 16)));
    auto* button = new wxBitmapButtonEx(this, id, bitmap);
    button->SetHelpText(help);
    button->SetToolTip(help);
    Bind(wxEVT_UPDATE_UI, &qbPropertiesDialogCoverPage::OnUpdateButton, this, id);
    return button;
}

// The counterpart of MakeArtButton for text labels, with the same update binding and the same duty
// for the caller to place the button.
wxButton* qbPropertiesDialogCoverPage::MakeButton(wxWindowID id, const wxString& label, const wxString& help)
{
    auto* button = new wxButton(this, id, label);
    button->SetHelpText(help);
    button->SetToolTip(help);
    Bind(wxEVT_UPDATE_UI, &qbPropertiesDialogCoverPage::OnUpdateButton, this, id);
    return button;
}

// Builds the preview on the left and the list with its buttons on the right. The list is filled
// last, and the preview keeps the placeholder until a design is shown.
void qbPropertiesDialogCoverPage::CreateControls()
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(top);

    m_preview =
        new wxStaticBitmap(this, ID_PREVIEW, MakePlaceholder(), wxDefaultPosition, FromDIP(kPreviewSize));
    m_preview->SetMinSize(FromDIP(kPreviewSize));
    top->Add(m_preview, 1, wxEXPAND | wxALL, 5);

    auto* column = new wxBoxSizer(wxVERTICAL);
    top->Add(column, 0, wxEXPAND | wxALL, 5);
    column->Add(new wxStaticText(this, wxID_STATIC, _("C&over:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    m_designList = new wxChoice(this, ID_DESIGN_LIST);
    m_designList->SetHelpText(_("Select a cover to edit."));
    m_designList->SetToolTip(_("Select a cover to edit."));
    column->Add(m_designList, 0, wxEXPAND | wxALL, 5);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    column->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 5);
    row->Add(MakeArtButton(ID_ADD, wxART_PLUS, _("Add a cover design.")), 0, wxRIGHT, 2);
    row->Add(MakeArtButton(ID_DELETE, wxART_DELETE, _("Delete the selected cover design.")), 0, wxRIGHT, 2);
    // This id is a literal string and not one of the wxWidgets constants, so its picture depends
    // on an art provider that knows the name.
    row->Add(MakeArtButton(ID_RENAME, "wxART_EDIT_PROPERTIES", _("Rename the cover design.")), 0);

    const struct
    {
        wxWindowID id;
        wxString label;
        wxString help;
    } buttons[] = {
        {ID_FROM_IMAGE, _("Crea&te From Image File"), _("Create a design from an existing image.")},
        {ID_FROM_CLIPBOARD, _("Create From Clip&board"),
         _("Paste an image from the clipboard into the design.")},
        {ID_RESET, _("&Reset Cover Design"), _("Reset the cover design.")},
        {ID_CUSTOM_HTML, _("Edit Custom &HTML"), _("Edit the custom HTML for this cover.")},
    };
    for (const auto& button : buttons)
        column->Add(MakeButton(button.id, button.label, button.help), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP,
                    5);

    Bind(wxEVT_CHOICE, &qbPropertiesDialogCoverPage::OnDesignSelected, this, ID_DESIGN_LIST);
    Bind(wxEVT_BUTTON, &qbPropertiesDialogCoverPage::OnAddDesign, this, ID_ADD);
    Bind(wxEVT_BUTTON, &qbPropertiesDialogCoverPage::OnDeleteDesign, this, ID_DELETE);
    Bind(wxEVT_BUTTON, &qbPropertiesDialogCoverPage::OnRenameDesign, this, ID_RENAME);
    Bind(wxEVT_BUTTON, &qbPropertiesDialogCoverPage::OnCreateFromImageFile, this, ID_FROM_IMAGE);
    Bind(wxEVT_BUTTON, &qbPropertiesDialogCoverPage::OnCreateFromClipboard, this, ID_FROM_CLIPBOARD);
    Bind(wxEVT_BUTTON, &qbPropertiesDialogCoverPage::OnResetDesign, this, ID_RESET);
    Bind(wxEVT_BUTTON, &qbPropertiesDialogCoverPage::OnEditCustomHtml, this, ID_CUSTOM_HTML);

    UpdateDesignList();
}

// Refills the list and keeps the selected row where possible. If row 2 was selected and only two
// designs remain, 2 is not below the count and row 0 is taken. An empty list stays without a
// selection. The preview is not redrawn here.
void qbPropertiesDialogCoverPage::UpdateDesignList()
{
    int selection = m_designList->IsEmpty() ? wxNOT_FOUND : m_designList->GetSelection();
    m_designList->Clear();
    if (const cdCoverDesigns* designs = Designs()) {
        for (size_t i = 0; i < designs->GetCount(); ++i)
            m_designList->Append(designs->GetItem(i)->GetName());
    }
    if (selection == wxNOT_FOUND || selection >= static_cast<int>(m_designList->GetCount())) {
        if (m_designList->IsEmpty())
            return;
        selection = 0;
    }
    m_designList->SetSelection(selection);
}

// The design still belongs to the list, so the pointer must not be used after the design has been
// removed. Null stands for no dialog, no selection or a row without a design.
cdCoverDesign* qbPropertiesDialogCoverPage::GetSelectedDesign() const
{
    const cdCoverDesigns* designs = Designs();
    const int selection = m_designList->GetSelection();
    if (!designs || selection == wxNOT_FOUND || static_cast<size_t>(selection) >= designs->GetCount())
        return nullptr;
    return designs->GetItem(static_cast<size_t>(selection));
}

wxString qbPropertiesDialogCoverPage::GetSelectedDesignName() const
{
    const cdCoverDesign* design = GetSelectedDesign();
    return design ? design->GetName() : wxString();
}

// Returns false and leaves the preview alone without a design, a project or a current
// configuration. A failed rendering still returns true, with the placeholder shown instead.
bool qbPropertiesDialogCoverPage::ShowDesign(cdCoverDesign* design)
{
    qbProjectPropertiesDialog* dialog = Dialog();
    if (!dialog || !dialog->GetProject() || !qbProjectPropertiesDialog::GetCurrentConfiguration())
        return false;
    if (!design)
        return false;
    wxSize target = m_preview->GetClientSize();
    // Before the first layout the control can be almost without size, so the intended preview size
    // is used for rendering.
    if (target.x < 10 || target.y < 10)
        target = FromDIP(kPreviewSize);
    const ebEpubKeywordProvider keywords(&dialog->GetProjectData().m_basicInfo);
    // The preview shows the cover as the book will have it, without the designer's outlines.
    const bool outlines = design->GetShowOutlines();
    // This is the project's own design and not a copy, so the setting has to be put back after
    // rendering, or the preview would change the project.
    design->SetShowOutlines(false);
    wxBitmap bitmap;
    {
        // Silences log messages until the end of the block, so a picture that fails to render does
        // not bring up message windows.
        wxLogNull quiet;
        bitmap = design->RenderToBitmap(&keywords, target.x, target.y, false, true);
    }
    design->SetShowOutlines(outlines);
    if (!bitmap.IsOk())
        bitmap = MakePlaceholder();
    m_preview->SetBitmap(bitmap.IsOk() ? bitmap : wxNullBitmap);
    // The new bitmap can change the best size of the control, so the page is laid out again.
    Layout();
    return true;
}

// Selects the row and shows its design. An index without a design leaves the preview as it is.
void qbPropertiesDialogCoverPage::SelectDesign(int index)
{
    if (sm_selecting)
        return;
    sm_selecting = true;
    m_designList->SetSelection(index);
    const cdCoverDesigns* designs = Designs();
    if (designs && index >= 0 && static_cast<size_t>(index) < designs->GetCount())
        ShowDesign(designs->GetItem(static_cast<size_t>(index)));
    sm_selecting = false;
}

// Having no dialog counts as read-only, which disables the buttons when there is nothing to
// change.
bool qbPropertiesDialogCoverPage::IsReadOnly() const
{
    const qbProjectPropertiesDialog* dialog = Dialog();
    return !dialog || dialog->IsReadOnly();
}

// Every method that changes a design ends up here. Pass true after adding, renaming or deleting,
// and false when only the contents of a design have changed.
void qbPropertiesDialogCoverPage::NoteChange(bool namesChanged)
{
    qbProjectPropertiesDialog* dialog = Dialog();
    if (!dialog)
        return;
    if (namesChanged) {
        // The "Cover design" option offers the design names.
        if (qbConfigurationPanel* configurations = dialog->GetConfigurationsPage())
            configurations->RefreshConfiguration();
    }
    dialog->SetModified(true);
}

// Refuses an empty or used name by returning false without a message, so a handler that wants to
// explain the refusal must check beforehand.
bool qbPropertiesDialogCoverPage::AddDesign(const wxString& name)
{
    cdCoverDesigns* designs = Designs();
    if (!designs || name.empty() || designs->FindDesign(name))
        return false;
    cdCoverDesign design;
    design.SetName(name);
    designs->AddDesign(design);
    m_designList->Append(name);
    const int last = static_cast<int>(m_designList->GetCount()) - 1;
    // Selected here as well, because SelectDesign does nothing while another selection is running
    // and DesignToFill expects the new design to be the selected one.
    m_designList->SetSelection(last);
    NoteChange(true);
    SelectDesign(last);
    return true;
}

bool qbPropertiesDialogCoverPage::RenameDesign(const wxString& name)
{
    cdCoverDesign* design = GetSelectedDesign();
    cdCoverDesigns* designs = Designs();
    if (!design || !designs || name.empty() || name == design->GetName() || designs->FindDesign(name))
        return false;
    // The old name is needed after SetName to find the configurations that use it.
    const wxString oldName = design->GetName();
    design->SetName(name);
    UpdateDesignList();
    // No null test is needed: Designs() has returned a list, which it does only when there is a
    // dialog.
    qbProjectPropertiesDialog* dialog = Dialog();
    qbConfigurationPanel* configurations = dialog->GetConfigurationsPage();
    // Edits pending on the configurations page are stored before the names are replaced.
    // NoteChange refreshes that page afterwards, so it then shows the new name together with those
    // edits.
    if (configurations)
        configurations->TransferDataFromWindow();
    // Configurations that named the design follow it; a name that only differs in case is another
    // design's.
    qbBuildConfigurations& list = dialog->GetProjectData().m_configurations;
    for (int i = 0; i < list.GetCount(); ++i) {
        qbBuildConfiguration* configuration = list.GetItem(i);
        if (configuration->GetCoverDesign() == oldName)
            configuration->SetCoverDesign(name);
    }
    NoteChange(true);
    return true;
}

// Deletes without asking. GetSelectedDesign has checked the selection against the list, so the
// casts below get a valid index.
bool qbPropertiesDialogCoverPage::DeleteDesign()
{
    cdCoverDesigns* designs = Designs();
    const int selection = m_designList->GetSelection();
    if (!designs || !GetSelectedDesign())
        return false;
    // Configurations keep naming a deleted design: the build reports it, and the user can see which
    // configuration to change.
    designs->RemoveDesign(static_cast<size_t>(selection));
    // Removing the same row from the control keeps rows and designs aligned.
    m_designList->Delete(static_cast<unsigned>(selection));
    NoteChange(true);
    // The first remaining design takes over the selection; with none left, the placeholder
    // replaces the picture of the deleted one.
    if (designs->GetCount() > 0)
        SelectDesign(0);
    else
        m_preview->SetBitmap(MakePlaceholder());
    return true;
}

// A design without objects is left alone, so resetting it does not mark the project as modified.
bool qbPropertiesDialogCoverPage::ResetDesign()
{
    cdCoverDesign* design = GetSelectedDesign();
    if (!design || design->GetObjectCount() == 0)
        return false;
    design->Clear();
    ShowDesign(design);
    NoteChange(false);
    return true;
}

// Finds the design that receives a picture and creates one if none is selected. Returns null if
// the dialog is read-only or AddDesign refuses the name.
cdCoverDesign* qbPropertiesDialogCoverPage::DesignToFill()
{
    if (cdCoverDesign* design = GetSelectedDesign())
        return design;
    // A project without designs gets one, under the name the configuration asks for, so the
    // picture reaches the book without a further step.
    const qbBuildConfiguration* configuration = qbProjectPropertiesDialog::GetCurrentConfiguration();
    const wxString name = configuration && configuration->HasCoverDesign()
                              ? configuration->GetString("Cover design")
                              : wxString(wxT("Default Cover"));
    if (IsReadOnly() || !AddDesign(name))
        return nullptr;
    return GetSelectedDesign();
}

bool qbPropertiesDialogCoverPage::CreateFromImageFile(const wxString& path)
{
    // The picture is measured before it is decoded; a refusal is told once, naming the file.
    int type = 0;
    {
        wxLogNull quiet;
        type = CheckImageFileType(path, wxBITMAP_TYPE_ANY);
    }
    // An empty string means that there is no objection so far. Each later step runs only while it
    // is empty, so at most one reason reaches the user.
    wxString refusal = type <= 0 ? wxString::Format(_("Sorry, %s was not a recognised picture type."), path)
                                 : PictureFileRefusal(path, type);
    cdCoverDesign made;
    if (refusal.empty()) {
        wxLogNull quiet;
        if (!made.CreateFromImageFile(path, wxT("Cover")))
            refusal = UnreadablePictureMessage(path);
    }
    if (!refusal.empty()) {
        wxMessageBoxEx(refusal, wxTheApp->GetAppDisplayName(), wxOK | wxICON_EXCLAMATION,
                       wxGetTopLevelParent(this));
        return false;
    }
    // The target is fetched only after the picture has been read, so an unreadable file does not
    // leave a new, empty design behind.
    cdCoverDesign* design = DesignToFill();
    if (!design)
        return false;
    // Copy takes over what is in the new design, so the target's name is set there beforehand and
    // its custom HTML is put back afterwards.
    made.SetName(design->GetName());
    const wxString customHTML = design->GetCustomHTML();
    design->Copy(made);
    design->SetCustomHTML(customHTML);
    ShowDesign(design);
    NoteChange(false);
    return true;
}

// Makes the picture the background of a single locked object. An invalid image is turned away
// before DesignToFill could add a design for it.
bool qbPropertiesDialogCoverPage::CreateFromImage(const wxImage& image)
{
    cdCoverDesign* design = image.IsOk() ? DesignToFill() : nullptr;
    if (!design)
        return false;
    cdGraphicObject background("Background", cdOBJECT_GRAPHIC);
    background.m_locked = true;
    background.m_style.m_backgroundStyle = cdBACKGROUND_IMAGE;
    wxImage copy = image;
    // The conversion comes before Clear, so if it fails the objects already in the design are
    // kept.
    if (!background.m_style.m_backgroundImage.MakeImageBlockFromImage(copy, wxBITMAP_TYPE_PNG, 80))
        return false;
    // Object and background take the pixel size of the picture: an image of 600 by 800 gives an
    // object 600 wide and 800 high.
    background.m_style.m_imageSize = image.GetSize();
    background.m_width = image.GetWidth();
    background.m_height = image.GetHeight();
    design->Clear();
    design->AddObject(background);
    ShowDesign(design);
    NoteChange(false);
    return true;
}

bool qbPropertiesDialogCoverPage::TransferDataToWindow()
{
    return wxPanel::TransferDataToWindow();
}

void qbPropertiesDialogCoverPage::OnDesignSelected(wxCommandEvent& event)
{
    SelectDesign(event.GetSelection());
}

void qbPropertiesDialogCoverPage::OnAddDesign(wxCommandEvent&)
{
    const wxString name =
        wxGetTextFromUser(_("New cover design name:"), _("New Cover Design"), wxEmptyString, this);
    // wxGetTextFromUser returns an empty string both for Cancel and for an empty entry, so either
    // one ends without a message.
    if (name.empty())
        return;
    const cdCoverDesigns* designs = Designs();
    // AddDesign would refuse the name as well, but silently; the check is here to tell the user
    // why.
    if (designs && designs->FindDesign(name)) {
        Ask(_("Sorry, this name has already been used."), _("New Cover Design"), wxOK | wxICON_INFORMATION,
            this);
        return;
    }
    AddDesign(name);
}

void qbPropertiesDialogCoverPage::OnRenameDesign(wxCommandEvent&)
{
    const cdCoverDesign* design = GetSelectedDesign();
    if (!design)
        return;
    const wxString oldName = design->GetName();
    const wxString name =
        wxGetTextFromUser(_("New cover design name:"), _("Rename Cover Design"), oldName, this);
    // An unchanged name has to be caught before the search below, which would find the design
    // itself and report its name as used.
    if (name.empty() || name == oldName)
        return;
    const cdCoverDesigns* designs = Designs();
    if (designs && designs->FindDesign(name)) {
        Ask(_("Sorry, this name has already been used."), _("Rename Cover Design"), wxOK | wxICON_INFORMATION,
            this);
        return;
    }
    RenameDesign(name);
}

void qbPropertiesDialogCoverPage::OnDeleteDesign(wxCommandEvent&)
{
    const cdCoverDesign* design = GetSelectedDesign();
    if (!design)
        return;
    if (Ask(wxString::Format(_("Delete cover design %s?"), design->GetName()), _("Delete Cover Design"),
            wxYES_NO | wxICON_QUESTION, this) == wxYES)
        DeleteDesign();
}

void qbPropertiesDialogCoverPage::OnCreateFromImageFile(wxCommandEvent&)
{
    // "All Files" admits files of any kind, so the extension proves nothing and
    // CreateFromImageFile examines the file itself.
    wxFileDialog chooser(this, _("Browse for Image"), wxEmptyString, wxEmptyString,
                         _("Image Files") + "|*.png;*.gif;*.jpeg;*.jpg;*.tif;*.tiff;*.bmp;*.xpm|" +
                             _("All Files") + "|*.*",
                         wxFD_OPEN, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (chooser.ShowModal() == wxID_OK)
        CreateFromImageFile(chooser.GetPath());
}

void qbPropertiesDialogCoverPage::OnCreateFromClipboard(wxCommandEvent&)
{
    if (!wxTheClipboard->Open())
        return;
    wxBitmapDataObject data;
    const bool hasBitmap = wxTheClipboard->IsSupported(wxDF_BITMAP) && wxTheClipboard->GetData(data);
    // Open and Close must be paired. The bitmap is already in the local data object, so the
    // clipboard is freed for other programs before the conversion starts.
    wxTheClipboard->Close();
    if (hasBitmap && data.GetBitmap().IsOk())
        CreateFromImage(data.GetBitmap().ConvertToImage());
}

void qbPropertiesDialogCoverPage::OnResetDesign(wxCommandEvent&)
{
    ResetDesign();
}

void qbPropertiesDialogCoverPage::OnEditCustomHtml(wxCommandEvent&)
{
    cdCoverDesign* design = GetSelectedDesign();
    if (!design)
        return;
    qbCodeEditorDialog dialog(wxGetTopLevelParent(this), wxID_ANY, _("Code Editor"));
    dialog.m_language = wxS("HTML");
    dialog.m_text = design->GetCustomHTML();
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxString edited = dialog.m_text;
    // Line ends are reduced to a bare line feed, so "a\r\nb" becomes "a\nb". This happens before
    // the comparison, so line ends added by the editor alone do not count as a change.
    edited.Replace(wxS("\r"), wxString());
    if (edited == design->GetCustomHTML())
        return;
    design->SetCustomHTML(edited);
    NoteChange(false);
}

// Delete, rename and custom HTML need a selected design. The other buttons need only a dialog that
// can be edited: the two picture buttons must work with an empty list, where DesignToFill creates
// the design, and ResetDesign returns without effect if nothing is selected.
void qbPropertiesDialogCoverPage::OnUpdateButton(wxUpdateUIEvent& event)
{
    const bool chosen = GetSelectedDesign() != nullptr;
    switch (event.GetId()) {
    case ID_DELETE:
    case ID_RENAME:
    case ID_CUSTOM_HTML:
        event.Enable(chosen && !IsReadOnly());
        break;
    default:
        event.Enable(!IsReadOnly());
        break;
    }
}
