#pragma once

// Lists the page size definitions of a manager and edits them in place: width, height, margin,
// background image and description of the selected one, with Add, Delete and Reset. Changes go
// straight into the manager and set its modified flag; the opener saves it after the dialog.

#include <wx/dialog.h>
#include <wx/panel.h>

#include "foundation/wxImageBlock.h"

class wxCheckBox;
class wxListBox;
class wxTextCtrl;
class wxUICustomization;
class wxRichTextPageSizeDefinition;
class wxRichTextPageSizeManager;
class wxRichTextPageSizeDialog;

// The background image of a definition: shows it, and asks its dialog for a new file on a click.
class wxPageSizeColourSwatch : public wxPanel
{
public:
    wxPageSizeColourSwatch(wxWindow* parent, wxWindowID id, const wxSize& size);

    // The file chosen for the image, or nothing; the dialog's chooser when the parent is one.
    virtual wxString ChooseImageFile(wxWindow* parent);
    // Loads the file's bytes; false (image unchanged) when it is no image.
    bool LoadImageFile(const wxString& path);
    void SetImageBlock(const wxImageBlock& block);
    const wxImageBlock& GetImageBlock() const { return m_block; }
    const wxString& GetImageFile() const { return m_file; }
    // The image as it is drawn: made smaller to fit the swatch when it is larger, once for each size
    // of the swatch rather than at every repaint.
    const wxBitmap& GetShownBitmap();

private:
    void OnPaint(wxPaintEvent& event);
    void OnClick(wxMouseEvent& event);

    wxImageBlock m_block;
    wxString m_file;
    wxBitmap m_bitmap;
    wxBitmap m_shown;
    wxSize m_shownFor;
};

class wxRichTextPageSizeDialog : public wxDialog
{
public:
    enum
    {
        ID_PAGE_SIZES = 10068,
        ID_LIST = 10069,
        ID_WIDTH = 10070,
        ID_HEIGHT = 10071,
        ID_DESCRIPTION = 10072,
        ID_ADD = 10073,
        ID_DELETE = 10074,
        ID_RESET = 10075,
        ID_MARGIN = 10076,
        ID_BACKGROUND_CHECK = 10082,
        ID_BACKGROUND = 10083
    };

    wxRichTextPageSizeDialog() { Init(); }
    wxRichTextPageSizeDialog(wxRichTextPageSizeManager* manager, wxWindow* parent, wxWindowID id = ID_PAGE_SIZES,
                             const wxString& caption = _("Page Sizes"), const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxSize(267, 185),
                             long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    void Init();
    bool Create(wxRichTextPageSizeManager* manager, wxWindow* parent, wxWindowID id = ID_PAGE_SIZES,
                const wxString& caption = _("Page Sizes"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    void CreateControls();

    bool TransferDataFromWindow() override;

    void UpdateList();
    void ShowDefinition(int index);
    void StoreCurrentDefinition();
    // Null without a selection.
    wxRichTextPageSizeDefinition* GetSelectedDefinition() const;
    int GetSelection() const { return m_selection; }

    // Each answers whether it changed the list; the questions are the callers' (the buttons ask).
    bool AddDefinition(const wxString& name, wxString* refusal = nullptr);
    bool DeleteSelected();
    void ResetDefinitions();

    virtual wxString ChooseImage(wxWindow* parent, wxPageSizeColourSwatch* swatch);

    static bool ShowToolTips();
    static void SetHelpId(int id) { sm_helpId = id; }
    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }

    wxListBox* m_listCtrl;
    wxTextCtrl* m_widthCtrl;
    wxTextCtrl* m_heightCtrl;
    wxTextCtrl* m_marginCtrl;
    wxCheckBox* m_backgroundCheck;
    wxPageSizeColourSwatch* m_swatch;
    wxTextCtrl* m_descriptionCtrl;

protected:
    void OnSelect(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnReset(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    wxRichTextPageSizeManager* m_manager;
    int m_selection;
    bool m_updating;

    static int sm_helpId;
    static wxUICustomization* sm_uiCustomization;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextPageSizeDialog);
    wxDECLARE_EVENT_TABLE();
};
