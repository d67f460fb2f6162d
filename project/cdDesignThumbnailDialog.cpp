/*
 * Lets the user pick a cover design template from a folder, showing a thumbnail per template and a
 * larger preview of the selected one. ShowFolder fills the thumbnail list from disk, and each item
 * produces its own bitmap in Load. A selection event, SelectTemplate or a resize of the preview
 * panel leads to ShowPreview, which reads the template again from its file and renders it. The
 * dialog's m_keywordProvider feeds both drawings, so it should be set before a folder is shown.
 * After a modal OK the opener asks GetSelectedFilename for the result.
 */
#include "project/cdDesignThumbnailDialog.h"

#include "foundation/DisplayScaling.h"
#include "project/cdCoverDesign.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/dir.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valgen.h>

#include <algorithm>

namespace {

// Only kChooseFolderId routes an event; the thumbnail events are bound on the control object
// itself.
const int kThumbnailsId = 16501;
const int kPreviewId = 16502;
const int kFolderId = 16503;
const int kChooseFolderId = 16504;
const int kPreviewPanelId = 16505;

// A template that cannot be read shows nothing, without a message box per thumbnail.
bool ReadTemplate(const wxString& path, cdCoverDesign& design)
{
    if (!wxFileName::FileExists(path))
        return false;
    wxLogNull quiet;
    return design.LoadTemplate(path);
}

} // namespace

// Gets the item's bitmap in three steps: read the template, take its stored thumbnail or render
// one, then shrink the picture to the control's image size. A bitmap already present is kept
// unless force is set. On failure it returns false and leaves the item's bitmap as it was.
bool cdImageThumbnailItem::Load(wxThumbnailCtrl* control, bool force)
{
    if (GetBitmap().IsOk() && !force)
        return true;
    cdCoverDesign design;
    if (!ReadTemplate(GetFilename(), design))
        return false;
    // Without a control there is no size to ask for, so 80 by 80 serves as the box.
    const wxSize size = control ? control->GetThumbnailImageSize() : wxSize(80, 80);
    if (!design.GetThumbnailImage().IsOk() || design.GetThumbnailImage().GetDataSize() == 0) {
        design.SetShowOutlines(false);
        const wxKeywordProvider* keywords = nullptr;
        // The item holds no link to the dialog, so the provider is looked for up the control's
        // parent chain. Outside such a dialog it stays null and the thumbnail is made without one.
        for (wxWindow* window = control; window; window = window->GetParent())
            if (auto* dialog = wxDynamicCast(window, cdDesignThumbnailDialog)) {
                keywords = dialog->m_keywordProvider;
                break;
            }
        wxLogNull quiet;
        design.MakeThumbnail(size, keywords);
    }
    wxImage image;
    {
        wxLogNull quiet;
        if (!design.GetThumbnailImage().IsOk() || !design.GetThumbnailImage().Load(image) || !image.IsOk())
            return false;
    }
    // The smaller of the two ratios makes both sides fit. A 220 by 440 image in a 110 by 110 box
    // gives min(0.5, 0.25) = 0.25 and becomes 55 by 110.
    const double ratio = std::min(static_cast<double>(size.x) / image.GetWidth(),
                                  static_cast<double>(size.y) / image.GetHeight());
    // Smaller images keep their size. The lower bound of 1 matters for very thin ones: 1000 by 4
    // at ratio 0.11 would otherwise get a height of 0, which Rescale does not accept.
    if (ratio < 1.0)
        image.Rescale(std::max(1, static_cast<int>(image.GetWidth() * ratio)),
                      std::max(1, static_cast<int>(image.GetHeight() * ratio)), wxIMAGE_QUALITY_HIGH);
    SetBitmap(wxBitmap(image));
    return true;
}

wxString cdImageThumbnailItem::GetLabel() const
{
    return wxFileName(GetFilename()).GetName();
}

// Supplies the class information that wxDynamicCast relies on in cdImageThumbnailItem::Load.
wxIMPLEMENT_DYNAMIC_CLASS(cdDesignThumbnailDialog, wxDialog);

cdDesignThumbnailDialog::cdDesignThumbnailDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                 const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

// Also clears m_keywordProvider, so the provider has to be set after construction. After the
// default constructor the control pointers stay null until Create has run, and ShowFolder and
// SelectTemplate use them unchecked.
void cdDesignThumbnailDialog::Init()
{
    m_folderCtrl = nullptr;
    m_thumbnails = nullptr;
    m_previewPanel = nullptr;
    m_preview = nullptr;
    m_folder.clear();
    m_keywordProvider = nullptr;
}

bool cdDesignThumbnailDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                     const wxSize&, long style)
{
    // Keeps command events of the dialog's controls from propagating on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, ScaleSizeForDPI(wxSize(650, 450)), style, "dialog"))
        return false;
    // Needs the window to exist already, because the controls take it as parent and their sizes
    // are converted with its font.
    CreateControls();
    Centre(wxBOTH);
    return true;
}

void cdDesignThumbnailDialog::CreateControls()
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    outer->Add(sizer, 1, wxEXPAND | wxALL, FromDIP(5));

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(top, 0, wxEXPAND | wxALL, FromDIP(5));
    top->Add(new wxStaticText(this, wxID_STATIC, _("Template Folder:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
             FromDIP(5));
    // The validator ties the read-only field to m_folder whenever the dialog transfers its data.
    // ShowFolder sets both together so that they agree in between.
    m_folderCtrl = new wxTextCtrl(this, kFolderId, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY,
                                  wxGenericValidator(&m_folder));
    top->Add(m_folderCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(5));
    top->Add(new wxButton(this, kChooseFolderId, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(5));

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(middle, 1, wxEXPAND | wxALL, FromDIP(5));
    m_thumbnails = new wxThumbnailCtrl(this, kThumbnailsId, wxDefaultPosition, ConvertDialogToPixels(wxSize(200, 185)),
                                       wxTH_TEXT_LABEL | wxBORDER_THEME);
    m_thumbnails->SetFlatBorders(true);
    // Room under each picture for a template's name.
    m_thumbnails->SetThumbnailImageSize(FromDIP(wxSize(110, 110)));
    middle->Add(m_thumbnails, 0, wxEXPAND | wxALL, FromDIP(5));
    m_previewPanel = new wxPanel(this, kPreviewPanelId, wxDefaultPosition, wxDefaultSize,
                                 wxTAB_TRAVERSAL | wxBORDER_NONE);
    middle->Add(m_previewPanel, 1, wxEXPAND | wxALL, FromDIP(5));
    auto* previewSizer = new wxBoxSizer(wxVERTICAL);
    m_previewPanel->SetSizer(previewSizer);
    m_preview = new wxStaticBitmap(m_previewPanel, kPreviewId, wxNullBitmap, wxDefaultPosition,
                                   ConvertDialogToPixels(wxSize(133, 185)));
    previewSizer->Add(m_preview, 1, wxEXPAND | wxALL, FromDIP(5));

    sizer->Add(wxCreateStdDialogButtonSizerEx(this, wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(5));

    m_thumbnails->Bind(wxEVT_THUMBNAIL_SEL_CHANGED, &cdDesignThumbnailDialog::OnSelected, this);
    m_thumbnails->Bind(wxEVT_THUMBNAIL_LEFT_DCLICK, &cdDesignThumbnailDialog::OnActivated, this);
    m_thumbnails->Bind(wxEVT_THUMBNAIL_RETURN, &cdDesignThumbnailDialog::OnActivated, this);
    Bind(wxEVT_BUTTON, &cdDesignThumbnailDialog::OnChooseFolder, this, kChooseFolderId);
    // The panel has its room only once the dialog is laid out: the preview is drawn again to fit.
    m_previewPanel->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Lets the panel's own size handling, which lays out its sizer, run as well.
        event.Skip();
        // ShowPreview records the room it drew for. Comparing with it stops the layout that
        // ShowPreview triggers from causing another drawing at the same size.
        const wxSize room = m_previewPanel->GetClientSize();
        // Drawing waits until the size event is finished. The selection is asked for again then,
        // since it may have changed, and ShowPreview ignores a negative one.
        if (room != m_previewRoom && m_thumbnails->GetSelection() >= 0)
            CallAfter([this] { ShowPreview(m_thumbnails->GetSelection()); });
    });
}

void cdDesignThumbnailDialog::ShowFolder(const wxString& folder)
{
    if (!folder.empty() && !wxDir::Exists(folder)) {
        // A folder that cannot be made raises no message; the second existence test below then
        // leaves the list empty.
        wxLogNull quiet;
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    m_folder = folder;
    // ChangeValue, unlike SetValue, sends no text event.
    m_folderCtrl->ChangeValue(folder);
    wxBusyCursor busy;
    // Must be matched by the Thaw below, so no return may be added between the two.
    m_thumbnails->Freeze();
    m_thumbnails->Clear();
    wxArrayString paths;
    wxDir dir;
    if (!folder.empty() && wxDir::Exists(folder)) {
        wxLogNull quiet;
        if (dir.Open(folder)) {
            wxString name;
            // The flags leave out subfolders and hidden files.
            for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&name)) {
                const wxFileName file(folder, name);
                // The extension is compared in lower case, so "Cover.DTEMPL" is listed too.
                if (file.GetExt().Lower() == "dtempl" && file.FileExists())
                    paths.Add(file.GetFullPath());
            }
        }
    }
    // wxDir promises no order. The sort is case-sensitive, so "Zebra" comes before "apple".
    paths.Sort();
    for (const wxString& path : paths)
        m_thumbnails->Append(new cdImageThumbnailItem(path), true);
    m_thumbnails->Thaw();
    m_thumbnails->Refresh();
}

// Empty when the controls are not created yet, when nothing is selected or when the control has no
// item at that index; OnActivated relies on this to refuse closing.
wxString cdDesignThumbnailDialog::GetSelectedFilename() const
{
    const int selection = m_thumbnails ? m_thumbnails->GetSelection() : -1;
    const wxThumbnailItem* item = selection >= 0 ? m_thumbnails->GetItem(selection) : nullptr;
    return item ? item->GetFilename() : wxString();
}

void cdDesignThumbnailDialog::SelectTemplate(int index)
{
    if (!m_thumbnails->GetItem(index))
        return;
    // Every other item is deselected on the way, which leaves exactly one selected.
    for (int i = 0; i < m_thumbnails->GetCount(); ++i)
        m_thumbnails->Select(i, i == index);
    ShowPreview(index);
}

// Renders the template at a size fitting the panel. When there is no item, the file cannot be read
// or rendering fails, the former picture stays.
void cdDesignThumbnailDialog::ShowPreview(int index)
{
    const wxThumbnailItem* item = index >= 0 ? m_thumbnails->GetItem(index) : nullptr;
    cdCoverDesign design;
    if (!item || !ReadTemplate(item->GetFilename(), design))
        return;
    wxSize size = design.GetDesignSize();
    m_previewRoom = m_previewPanel->GetClientSize();
    // Less the border the picture has in the panel.
    const wxSize room = m_previewRoom - FromDIP(wxSize(10, 10));
    // Shrunk to the panel by the longer side's ratio, never enlarged.
    if (room.x > 0 && room.y > 0 && (size.x > room.x || size.y > room.y)) {
        // With a room of 300 by 400, a 600 by 1600 design is taller than wide, so the ratio is 400
        // / 1600 = 0.25 and the picture is 150 by 400.
        const double ratio = size.x > size.y ? static_cast<double>(room.x) / size.x
                                             : static_cast<double>(room.y) / size.y;
        size = wxSize(static_cast<int>(size.x * ratio), static_cast<int>(size.y * ratio));
    }
    design.SetShowOutlines(false);
    const wxBitmap bitmap = design.RenderToBitmap(m_keywordProvider, size.x, size.y, true, true);
    if (!bitmap.IsOk())
        return;
    m_preview->SetBitmap(bitmap);
    m_preview->SetSize(bitmap.GetSize());
    // The sizer works from the item's minimum size, so it must follow the new bitmap before Layout
    // runs.
    if (wxSizerItem* sizerItem = m_previewPanel->GetSizer()->GetItem(m_preview))
        sizerItem->SetMinSize(bitmap.GetSize());
    m_previewPanel->Layout();
    Layout();
    Refresh();
}

// An event without an item leaves the last preview standing.
void cdDesignThumbnailDialog::OnSelected(wxThumbnailEvent& event)
{
    if (event.GetIndex() >= 0)
        ShowPreview(event.GetIndex());
}

// Double click and the Return key both act as OK, but only while a template is selected.
void cdDesignThumbnailDialog::OnActivated(wxThumbnailEvent&)
{
    if (!GetSelectedFilename().empty())
        EndModal(wxID_OK);
}

// Starts in the current folder; cancelling changes neither the folder nor the list.
void cdDesignThumbnailDialog::OnChooseFolder(wxCommandEvent&)
{
    wxDirDialog dialog(this, _("Choose a directory"), m_folder, wxDD_DEFAULT_STYLE | wxRESIZE_BORDER,
                       wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
    if (dialog.ShowModal() == wxID_OK)
        ShowFolder(dialog.GetPath());
}
