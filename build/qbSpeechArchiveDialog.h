#pragma once

// What the user sees after opening a speech archive: the book's cover and description, its
// chapters with check boxes, the engine and voice to speak them with, and buttons that speak the
// selected chapter, preview it as audio, show its speech source, and turn the checked chapters into
// WAV and MP3 files in the archive's folder. Speaking uses the application's speech facade; previews
// and audio files are made by the application's background encoder.

#include "speech/wxMP3Encoder.h"
#include "speech/wxTextToSpeech.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/dynarray.h>

class qbSpeechArchive;
class wxBatchTextToMP3Encoder;
class wxBitmapButton;
class wxCheckListBoxEx;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxHtmlWindow;
class wxStaticBitmap;
class wxStaticText;

class qbSpeechArchiveDialog : public wxDialog
{
public:
    enum
    {
        ID_SPEECH_ARCHIVE_DIALOG = 10000,
        ID_IMAGE = 10001,
        ID_INFORMATION = 10002,
        ID_CHAPTERS = 10003,
        ID_ENGINE = 10004,
        ID_VOICE = 10005,
        ID_PLAY = 10006,
        ID_STOP = 10007,
        ID_PREVIEW = 10008,
        ID_SOURCE = 10009,
        ID_GENERATE = 10010,
        ID_MP3 = 10011,
        ID_WAV = 10012,
        ID_BIT_RATE = 10013,
        ID_SHOW_FOLDER = 10014,
        ID_CONFIGURE_SPEECH = 10015,
        ID_CONFIGURE_MP3 = 10016
    };

    qbSpeechArchiveDialog();
    qbSpeechArchiveDialog(wxWindow* parent, wxWindowID id = ID_SPEECH_ARCHIVE_DIALOG,
                          const wxString& caption = _("Speech Archive"), const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxSize(267, 185),
                          long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id = ID_SPEECH_ARCHIVE_DIALOG,
                const wxString& caption = _("Speech Archive"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    // Set before Create, which reads it; owned by the opener.
    void SetArchive(qbSpeechArchive* archive) { m_archive = archive; }
    qbSpeechArchive* GetArchive() const { return m_archive; }
    // The application's speech and MP3 settings, copied in at creation and out on Close; the opener
    // keeps them. Without them the dialog starts from defaults and keeps its choices to itself.
    void SetApplicationSettings(wxTTSSpeechSettings* speech, wxMP3EncoderSettings* mp3)
    {
        m_appSpeechSettings = speech;
        m_appMP3Settings = mp3;
    }
    // The facade Play speaks with; the application's reading-aloud facade unless one is given.
    void SetSpeechFacade(wxTextToSpeech* facade) { m_facade = facade; }
    wxTextToSpeech* GetSpeechFacade() const;

    bool TransferDataToWindow() override;

    // Chooses the dialog's engine, voice and prosody on the facade and gives it the input format;
    // false, after telling the user, when the engine does not take the archive's format.
    bool ConfigureSpeechEngine(wxTextToSpeech& facade);
    // The format the files are given to the engine in: the archive's, or for portable documents
    // the best the engine takes.
    wxString InputFormatFor(const wxTextToSpeech& facade) const;
    static bool EngineTakesFormat(const wxTextToSpeech& facade, const wxString& format);

    const wxArrayString& GetChapterSources() const { return m_chapterSources; }
    const wxArrayString& GetChapterTitles() const { return m_chapterTitles; }
    const wxTTSSpeechSettings& GetSpeechSettings() const { return m_speechSettings; }
    const wxMP3EncoderSettings& GetMP3Settings() const { return m_mp3Settings; }
    // The file Play, Preview and Source use for a chapter: the archive's, or for portable documents
    // the one converted for the facade; empty when there is none.
    wxString ChapterFileFor(int chapter, wxTextToSpeech& facade);

    static bool ShowToolTips();

    void OnIdle(wxIdleEvent& event);
    void OnEngineSelected(wxCommandEvent& event);
    void OnPlay(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnPreview(wxCommandEvent& event);
    void OnSource(wxCommandEvent& event);
    void OnGenerate(wxCommandEvent& event);
    void OnConfigureSpeech(wxCommandEvent& event);
    void OnConfigureMP3(wxCommandEvent& event);
    void OnShowFolder(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnUpdatePlay(wxUpdateUIEvent& event);
    void OnUpdateStop(wxUpdateUIEvent& event);
    void OnUpdateEncoderIdle(wxUpdateUIEvent& event);

private:
    void Init();
    void CreateControls();
    void ChooseEngineAndVoice();
    void TransferSettingsToControls();
    void TransferControlsToSettings();
    void FillVoices(const wxString& engine);
    wxString InformationPage() const;
    wxString ChapterPath(int chapter) const;
    // The full path of a source the index lists; empty for one that would leave the folder.
    wxString ChapterPathOf(const wxString& source) const;
    bool IsPortable() const;
    wxBatchTextToMP3Encoder* Encoder() const;
    // Hands the encoder its jobs with the settings every run takes.
    void PrepareEncoder(wxBatchTextToMP3Encoder& encoder, const wxArrayString& sources,
                        const wxArrayString& outputs, const wxArrayString& titles);
    void KeepSettings();
    int Tell(const wxString& message, const wxString& caption, long style);

    wxStaticBitmap* m_imageViewer = nullptr;
    wxHtmlWindow* m_information = nullptr;
    wxCheckListBoxEx* m_chapters = nullptr;
    wxComboBox* m_engineBox = nullptr;
    wxComboBox* m_voiceBox = nullptr;
    wxBitmapButton* m_playButton = nullptr;
    wxStaticText* m_playCaption = nullptr;
    wxBitmapButton* m_stopButton = nullptr;
    wxCheckBox* m_mp3Box = nullptr;
    wxCheckBox* m_wavBox = nullptr;
    wxChoice* m_bitRateChoice = nullptr;
    wxStaticText* m_status = nullptr;

    qbSpeechArchive* m_archive = nullptr;
    wxArrayString m_chapterSources;
    wxArrayString m_chapterTitles;
    wxArrayInt m_chapterEntries;
    bool m_updating = false;
    bool m_playImageShown = true;
    wxBitmap m_playBitmap;
    wxBitmap m_pauseBitmap;
    bool m_generating = false;
    wxTTSSpeechSettings m_speechSettings;
    wxMP3EncoderSettings m_mp3Settings;

    wxTTSSpeechSettings* m_appSpeechSettings = nullptr;
    wxMP3EncoderSettings* m_appMP3Settings = nullptr;
    wxTextToSpeech* m_facade = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbSpeechArchiveDialog);
    wxDECLARE_EVENT_TABLE();
};

// Unpacks the archive into "Quobe Speech Files" under the user's documents, in a folder named after
// it, and shows the dialog over the parent with the given settings. False, after telling the user,
// when speech is switched off; false without a word when the archive cannot be opened (its reader
// has logged why).
bool OpenSpeechArchiveFile(const wxString& path, wxWindow* parent, wxTTSSpeechSettings* speechSettings = nullptr,
                           wxMP3EncoderSettings* mp3Settings = nullptr);
