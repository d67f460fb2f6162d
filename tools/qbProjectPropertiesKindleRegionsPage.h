#pragma once

// The Fixed Layout page of the project properties: the defaults new fixed-layout pages and
// configurations start from (book style, page size and margin, a background picture) and the
// project-wide Kindle magnification regions for text objects and pictures. It edits the properties
// dialog's working copy, never the project; its controls are bound to that copy when it is built.

#include <wx/panel.h>

class qbColourSwatch;
class qbFixedLayoutRegionProperties;
class wxCheckBox;
class wxChoice;
class wxRichTextPageSizeDefinition;
class wxTextCtrl;
class wxUpdateUIEvent;

class qbProjectPropertiesKindleRegionsPage : public wxPanel
{
public:
    enum
    {
        ID_PAGE = 26834,
        ID_BOOK_STYLE = 26835,
        ID_WIDTH = 26836,
        ID_PAGE_TEMPLATES = 26837,
        ID_HEIGHT = 26838,
        ID_MARGIN = 26839,
        ID_USE_BACKGROUND = 26840,
        ID_BACKGROUND = 26841,
        ID_EDIT_TEXT_REGION = 26842,
        ID_EDIT_IMAGE_REGION = 26843
    };

    qbProjectPropertiesKindleRegionsPage() { Init(); }
    qbProjectPropertiesKindleRegionsPage(wxWindow* parent, wxWindowID id = ID_PAGE,
                                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                         long style = wxTAB_TRAVERSAL | wxNO_BORDER)
    {
        Init();
        Create(parent, id, pos, size, style);
    }

    void Init();
    bool Create(wxWindow* parent, wxWindowID id = ID_PAGE, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER);
    void CreateControls();
    bool TransferDataToWindow() override;

    // A chosen page size goes into the controls only (not the book style); the working copy takes
    // it when the properties dialog is confirmed.
    void ShowPageSize(const wxRichTextPageSizeDefinition& definition);

    wxChoice* GetBookStyleCtrl() const { return m_bookStyleCtrl; }
    wxTextCtrl* GetWidthCtrl() const { return m_widthCtrl; }
    wxTextCtrl* GetHeightCtrl() const { return m_heightCtrl; }
    wxTextCtrl* GetMarginCtrl() const { return m_marginCtrl; }
    wxCheckBox* GetBackgroundCheck() const { return m_useBackgroundCtrl; }
    qbColourSwatch* GetBackgroundSwatch() const { return m_backgroundCtrl; }

private:
    void OnEditTextRegion(wxCommandEvent& event);
    void OnEditImageRegion(wxCommandEvent& event);
    void OnPageTemplates(wxCommandEvent& event);
    void OnUpdateWritable(wxUpdateUIEvent& event);
    void OnUpdateBackground(wxUpdateUIEvent& event);
    void EditRegion(qbFixedLayoutRegionProperties& region, const wxString& caption);

    wxChoice* m_bookStyleCtrl;
    wxTextCtrl* m_widthCtrl;
    wxTextCtrl* m_heightCtrl;
    wxTextCtrl* m_marginCtrl;
    wxCheckBox* m_useBackgroundCtrl;
    qbColourSwatch* m_backgroundCtrl;

    wxDECLARE_DYNAMIC_CLASS(qbProjectPropertiesKindleRegionsPage);
    wxDECLARE_EVENT_TABLE();
};
