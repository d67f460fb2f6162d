#pragma once

// The "Cover" page of the project properties: the project's cover designs, a preview of the chosen
// one drawn with the book's metadata, and the buttons that add, delete, rename and reset designs or
// build one from a picture. The page keeps no data of its own: every change goes straight into the
// open dialog's working copy, which reaches the project only when the dialog is confirmed.

#include <wx/bitmap.h>
#include <wx/panel.h>

class cdCoverDesign;
class wxBitmapButton;
class wxButton;
class wxChoice;
class wxImage;
class wxStaticBitmap;
class wxUpdateUIEvent;

class qbPropertiesDialogCoverPage : public wxPanel
{
public:
    enum
    {
        ID_COVER_PAGE = 26704,
        ID_PREVIEW = 26705,
        ID_DESIGN_LIST = 26706,
        ID_ADD = 26707,
        ID_DELETE = 26708,
        ID_RENAME = 26709,
        ID_FROM_IMAGE = 26711,
        ID_FROM_CLIPBOARD = 26712,
        ID_RESET = 26713,
        ID_CUSTOM_HTML = 26714
    };

    qbPropertiesDialogCoverPage() = default;
    qbPropertiesDialogCoverPage(wxWindow* parent, wxWindowID id = ID_COVER_PAGE,
                                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                long style = wxTAB_TRAVERSAL)
    {
        Create(parent, id, pos, size, style);
    }
    bool Create(wxWindow* parent, wxWindowID id = ID_COVER_PAGE, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // Refills the list from the open dialog's working copy, keeping the selection where it can;
    // the preview is left as it is.
    void UpdateDesignList();
    // The design chosen in the list; null when none.
    cdCoverDesign* GetSelectedDesign() const;
    // The selected design, or a new one (named as the configuration asks) when there is none.
    cdCoverDesign* DesignToFill();
    wxString GetSelectedDesignName() const;
    // Draws the design into the preview with the working copy's metadata; false without a project
    // or a configuration, or without a design.
    bool ShowDesign(cdCoverDesign* design);
    // Chooses the list entry and shows its design.
    void SelectDesign(int index);

    // The page's commands once the user has answered their questions; each answers whether the
    // working copy changed. A name already used, or an empty one, changes nothing.
    bool AddDesign(const wxString& name);
    bool RenameDesign(const wxString& name);
    bool DeleteDesign();
    bool ResetDesign();
    // The chosen design becomes one locked "Background" picture; false, and the design unchanged,
    // for a file that is no readable picture.
    bool CreateFromImageFile(const wxString& path);
    bool CreateFromImage(const wxImage& image);

    wxChoice* GetDesignList() const { return m_designList; }
    wxStaticBitmap* GetPreview() const { return m_preview; }
    // The picture the preview shows while there is no design to draw.
    static wxBitmap MakePlaceholder();

    bool TransferDataToWindow() override;

private:
    void CreateControls();
    wxBitmapButton* MakeArtButton(wxWindowID id, const wxString& artId, const wxString& help);
    wxButton* MakeButton(wxWindowID id, const wxString& label, const wxString& help);
    // The working copy changed: the dialog knows, and the Configurations page offers the names.
    void NoteChange(bool namesChanged);
    bool IsReadOnly() const;

    void OnDesignSelected(wxCommandEvent& event);
    void OnAddDesign(wxCommandEvent& event);
    void OnDeleteDesign(wxCommandEvent& event);
    void OnRenameDesign(wxCommandEvent& event);
    void OnCreateFromImageFile(wxCommandEvent& event);
    void OnCreateFromClipboard(wxCommandEvent& event);
    void OnResetDesign(wxCommandEvent& event);
    void OnEditCustomHtml(wxCommandEvent& event);
    void OnUpdateButton(wxUpdateUIEvent& event);

    wxStaticBitmap* m_preview = nullptr;
    wxChoice* m_designList = nullptr;

    // SelectDesign is not entered again while it runs (showing a design may change the list).
    static bool sm_selecting;

    wxDECLARE_DYNAMIC_CLASS(qbPropertiesDialogCoverPage);
};
