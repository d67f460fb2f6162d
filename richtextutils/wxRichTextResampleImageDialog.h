#pragma once

// Asks for a picture's new pixel size, format and JPEG quality. The dialog only edits its values:
// the caller fills them with the picture's present ones, shows the dialog and, on OK, resamples
// and encodes the picture itself. Width and height keep the proportion of the values given.

#include <wx/dialog.h>

#include <vector>

class wxChoice;
class wxSpinCtrl;
class wxSpinEvent;
class wxUICustomization;

class wxRichTextResampleDialogInfo : public wxObject
{
public:
    wxRichTextResampleDialogInfo() { Init(); }
    void Init()
    {
        m_width = 0;
        m_height = 0;
        m_imageType = wxBITMAP_TYPE_ANY;
        m_quality = 80;
    }
    void Copy(const wxRichTextResampleDialogInfo& other)
    {
        m_width = other.m_width;
        m_height = other.m_height;
        m_imageType = other.m_imageType;
        m_quality = other.m_quality;
    }
    bool operator==(const wxRichTextResampleDialogInfo& other) const
    {
        return m_width == other.m_width && m_height == other.m_height && m_imageType == other.m_imageType &&
               m_quality == other.m_quality;
    }

    int m_width;
    int m_height;
    int m_imageType;
    int m_quality;
};

class wxRichTextResampleImageDialog : public wxDialog
{
public:
    enum
    {
        ID_WIDTH = 10078,
        ID_HEIGHT = 10079,
        ID_FORMAT = 10080,
        ID_QUALITY = 10081
    };

    wxRichTextResampleImageDialog() = default;
    wxRichTextResampleImageDialog(wxWindow* parent, wxWindowID id = 10077, const wxString& title = _("Resample Image"),
                                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                  long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL)
    {
        Create(parent, id, title, pos, size, style);
    }

    bool Create(wxWindow* parent, wxWindowID id = 10077, const wxString& title = _("Resample Image"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxRichTextResampleDialogInfo& GetInfo() { return m_info; }
    // Whether "Resample" can be pressed: never for GIF, which the program cannot write; otherwise
    // only with both sides above 0.
    bool CanResample() const;

    // The help and tooltip hook the dialog follows; none shows tooltips.
    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }

    // The values the caller reads after OK.
    wxRichTextResampleDialogInfo m_info;

private:
    void CreateControls();
    void OnWidthChanged(wxCommandEvent& event);
    void OnHeightChanged(wxCommandEvent& event);
    void OnWidthSpin(wxSpinEvent& event);
    void OnHeightSpin(wxSpinEvent& event);
    void FollowWidth(int width);
    void FollowHeight(int height);
    void OnUpdateResample(wxUpdateUIEvent& event);

    wxSpinCtrl* m_widthCtrl = nullptr;
    wxSpinCtrl* m_heightCtrl = nullptr;
    wxChoice* m_formatCtrl = nullptr;
    std::vector<int> m_formatTypes;
    wxArrayString m_formatNames;
    bool m_updating = false;

    static wxUICustomization* sm_uiCustomization;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextResampleImageDialog);
};
