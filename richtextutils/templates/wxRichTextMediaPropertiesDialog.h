#pragma once

// Edits an audio, video or image media object's record in a dialog of its own: the kind and file,
// a poster, title, fallback text, link, whether controls show, and the layout every embedded object
// shares. The opener copies the record in before showing the dialog and reads it back after OK.

#include "richtextutils/templates/wxRichTextMediaInfo.h"

#include <wx/dialog.h>

class wxChoice;
class wxComboBox;
class wxTextCtrl;
class wxUICustomization;

class wxRichTextMediaPropertiesDialog : public wxDialog
{
public:
    enum
    {
        ID_MEDIA_DIALOG = 10005,
        ID_MEDIA_KIND = 10100,
        ID_MEDIA_FILE,
        ID_MEDIA_POSTER,
        ID_MEDIA_TITLE,
        ID_MEDIA_FALLBACK,
        ID_MEDIA_URL,
        ID_MEDIA_CONTROLS,
        ID_MEDIA_FLOAT
    };

    wxRichTextMediaPropertiesDialog() = default;
    wxRichTextMediaPropertiesDialog(wxWindow* parent, wxWindowID id = ID_MEDIA_DIALOG,
                                    const wxString& caption = _("Media Object Properties"),
                                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                    long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    bool Create(wxWindow* parent, wxWindowID id = ID_MEDIA_DIALOG,
                const wxString& caption = _("Media Object Properties"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    // The float mode is kept untranslated: a value that is none of the three shows, and is stored, as
    // "none".
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxComboBox* GetKindCtrl() const { return m_kindCtrl; }
    wxComboBox* GetFileNameCtrl() const { return m_fileNameCtrl; }
    wxComboBox* GetPosterCtrl() const { return m_posterCtrl; }
    wxChoice* GetFloatCtrl() const { return m_floatCtrl; }

    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static void SetHelpId(int id) { sm_helpId = id; }

    // The record edited; filled by the opener before showing, read after OK.
    wxRichTextMediaInfo m_mediaInfo;
    // Leaves only the layout every embedded object shares editable.
    bool m_lockMedia = false;

private:
    void CreateControls();
    void OnMediaUpdate(wxUpdateUIEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnHelpUpdate(wxUpdateUIEvent& event);

    wxComboBox* m_kindCtrl = nullptr;
    wxComboBox* m_fileNameCtrl = nullptr;
    wxComboBox* m_posterCtrl = nullptr;
    wxChoice* m_floatCtrl = nullptr;

    static wxUICustomization* sm_uiCustomization;
    static int sm_helpId;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextMediaPropertiesDialog);
    wxDECLARE_NO_COPY_CLASS(wxRichTextMediaPropertiesDialog);
};
