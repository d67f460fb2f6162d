#pragma once

// The "Media" page of the Media Object Properties dialog: a media object's kind, files, poster,
// title, fallback text, media type and controls, and its timed text tracks. The page works on its
// own copy of the media record; the dialog's opener copies it in before showing and out after OK.

#include "richtextutils/templates/wxRichTextMediaInfo.h"

#include <wx/richtext/richtextdialogpage.h>
#include <wx/richtext/richtextuicustomization.h>

class wxCheckBox;
class wxComboBox;
class wxListBox;
class wxRichTextSpecialObjectTemplates;
class wxTextCtrl;

class wxRichTextMediaPropertiesPage : public wxRichTextDialogPage
{
public:
    enum
    {
        ID_NOTEBOOK = 10038,
        ID_GENERAL = 10039,
        ID_TRACKS_PANEL = 10040,
        ID_KIND = 10031,
        ID_FILE = 10032,
        ID_POSTER = 10033,
        ID_TITLE = 10034,
        ID_FALLBACK = 10035,
        ID_MEDIA_TYPE = 10036,
        ID_CONTROLS = 10037,
        ID_TRACKS = 10041,
        ID_ADD = 10042,
        ID_TRACK_KIND = 10043,
        ID_DELETE = 10044,
        ID_CLEAR_ALL = 10045,
        ID_TRACK_FILE = 10046,
        ID_LANGUAGE = 10047,
        ID_LABEL = 10048,
        ID_DEFAULT = 10049
    };

    wxRichTextMediaPropertiesPage() = default;
    wxRichTextMediaPropertiesPage(wxWindow* parent, wxWindowID id = wxID_ANY,
                                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                  long style = wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxRichTextMediaInfo& GetMediaInfo() { return m_mediaInfo; }
    void SetMediaInfo(const wxRichTextMediaInfo& info) { m_mediaInfo = info; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Where the page finds the media kind that lists files and types; none lists nothing.
    static void SetTemplates(wxRichTextSpecialObjectTemplates* templates) { sm_templates = templates; }
    static wxRichTextSpecialObjectTemplates* GetTemplates() { return sm_templates; }

    // A track's line in the list: kind, "label" when there is one, then ": file (language)".
    static wxString TrackLine(const wxRichTextMediaTrack& track);

    void SelectTrack(int index);
    void AddTrack();
    // Asks first; false when there was nothing to delete or the writer said no.
    bool DeleteTrack();
    void ClearTracks();
    int GetCurrentTrack() const { return m_currentTrack; }
    const wxRichTextMediaTrackArray& GetTracks() const { return m_trackArray; }
    wxListBox* GetTrackList() const { return m_trackList; }

    // The question before a track goes; tests answer it.
    virtual bool ConfirmDelete();

    DECLARE_HELP_PROVISION()

private:
    void UpdateTrackList();
    void StoreCurrentTrack();
    void OnTrackEdited(wxCommandEvent& event);
    void OnTrackSelected(wxCommandEvent& event);
    void OnUpdate(wxUpdateUIEvent& event);

    wxComboBox* m_mediaTypeCtrl = nullptr;
    wxComboBox* m_fileCtrl = nullptr;
    wxComboBox* m_posterCtrl = nullptr;
    wxListBox* m_trackList = nullptr;
    wxComboBox* m_trackKindCtrl = nullptr;
    wxComboBox* m_trackFileCtrl = nullptr;
    wxComboBox* m_languageCtrl = nullptr;
    wxTextCtrl* m_labelCtrl = nullptr;
    wxCheckBox* m_defaultCtrl = nullptr;

    wxRichTextMediaInfo m_mediaInfo;
    wxRichTextMediaTrackArray m_trackArray;
    int m_currentTrack = -1;
    bool m_readOnly = false;
    bool m_updating = false;

    static wxRichTextSpecialObjectTemplates* sm_templates;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextMediaPropertiesPage);
};
