#pragma once

// Choosing a cover design template: every "*.dtempl" of a folder as a thumbnail, the selected one
// drawn larger beside them with the book's details. The opener reads the chosen file itself.

#include "framework/wxThumbnailCtrl.h"

#include <wx/dialog.h>

class wxKeywordProvider;
class wxPanel;
class wxStaticBitmap;
class wxTextCtrl;

// A template's thumbnail: the one the file carries, else one drawn from its design.
class cdImageThumbnailItem : public wxImageThumbnailItem
{
public:
    explicit cdImageThumbnailItem(const wxString& path = wxString()) : wxImageThumbnailItem(path) {}
    bool Load(wxThumbnailCtrl* control, bool force) override;
    // The template's name: its file name without the extension.
    wxString GetLabel() const override;
};

class cdDesignThumbnailDialog : public wxDialog
{
public:
    cdDesignThumbnailDialog() { Init(); }
    cdDesignThumbnailDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                            long style = wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER);

    void Init();
    // The size asked for is the display's share of 650 by 450, whatever is given.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER);
    void CreateControls();

    // Lists the folder's templates in path order, making the folder when it is missing.
    void ShowFolder(const wxString& folder);
    const wxString& GetFolder() const { return m_folder; }
    // The selected template's path, or empty.
    wxString GetSelectedFilename() const;
    // Selects the template and shows its preview.
    void SelectTemplate(int index);

    wxThumbnailCtrl* GetThumbnailCtrl() const { return m_thumbnails; }
    wxStaticBitmap* GetPreviewCtrl() const { return m_preview; }

    // Fills the templates' texts with the book's details; not owned.
    const wxKeywordProvider* m_keywordProvider = nullptr;

private:
    void ShowPreview(int index);
    void OnSelected(wxThumbnailEvent& event);
    void OnActivated(wxThumbnailEvent& event);
    void OnChooseFolder(wxCommandEvent& event);

    wxTextCtrl* m_folderCtrl = nullptr;
    wxThumbnailCtrl* m_thumbnails = nullptr;
    wxPanel* m_previewPanel = nullptr;
    wxStaticBitmap* m_preview = nullptr;
    wxString m_folder;
    wxSize m_previewRoom;

    wxDECLARE_DYNAMIC_CLASS(cdDesignThumbnailDialog);
};
