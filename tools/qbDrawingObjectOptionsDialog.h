#pragma once

// The project-wide options of drawing objects: whether drawings and their bitmaps live in external
// files, whether bitmaps are made from SVG on opening or dropped on saving, the type and quality of new
// bitmaps and the folder for external images. The caller hands the dialog a copy of the options and
// reads it back after OK.

#include "richtextutils/wxImageFieldProperties.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/dynarray.h>

class wxChoice;
class wxTextCtrl;
class wxUICustomization;

class qbDrawingObjectOptionsDialog : public wxDialog
{
public:
    qbDrawingObjectOptionsDialog();
    qbDrawingObjectOptionsDialog(wxWindow* parent, wxWindowID id = 10000,
                                 const wxString& caption = _("Drawing Object Options"),
                                 const wxPoint& pos = wxDefaultPosition,
                                 const wxSize& size = wxSize(267, 185),
                                 long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                              wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = 10000,
                const wxString& caption = _("Drawing Object Options"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    void CreateControls();

    // The image type row of the record's type is chosen (none when no row has it); the quality shows
    // as a decimal number.
    bool TransferDataToWindow() override;
    // A chosen row gives the image type; the quality is the number the box starts with, 80 for none
    // or 0.
    bool TransferDataFromWindow() override;

    wxChoice* GetImageTypeCtrl() const { return m_imageTypeCtrl; }
    wxTextCtrl* GetQualityCtrl() const { return m_qualityCtrl; }

    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }

    wxImageFieldProperties m_imageFieldProperties;
    bool m_readOnly = false;
    // "Update project to reflect settings".
    bool m_updateProject = false;
    wxArrayString m_imageTypeNames;
    wxArrayInt m_imageTypes;

private:
    void OnUpdateIfEditable(wxUpdateUIEvent& event);
    void OnHelp(wxCommandEvent& event);

    wxChoice* m_imageTypeCtrl = nullptr;
    wxTextCtrl* m_qualityCtrl = nullptr;

    static wxUICustomization* sm_uiCustomization;

    wxDECLARE_DYNAMIC_CLASS(qbDrawingObjectOptionsDialog);
};
