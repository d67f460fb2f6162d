/*
 * Shows an opened speech archive and turns its chapters into sound: one chapter is played aloud or
 * previewed, or the checked ones are encoded to MP3 or WAV. Engine, voice and bit rate move
 * between the controls and two settings records, which start from the application's settings and
 * are copied back on closing. Playing uses the application's speech facade, while preview and
 * generation use the facade inside the build host's batch encoder; both are configured from the
 * same records before use. Encoding runs on after the button handler returns, so idle events watch
 * for its end. The archive and the application settings must be set before the dialog is created,
 * because creation already picks the engine and voice from them.
 */
#include "build/qbSpeechArchiveDialog.h"

#include "build/PortableSpeechDocument.h"
#include "build/qbBookGeneration.h"
#include "build/qbSpeechArchive.h"
#include "foundation/ArtBitmapSet.h"
#include "foundation/PathUtils.h"
#include "foundation/TextConversions.h"
#include "framework/tsProjectManager.h"
#include "project/qbModule.h"
#include "richtextutils/ReadingAloud.h"
#include "speech/wxBatchTextToMP3Encoder.h"
#include "speech/wxTTSHandler.h"
#include "speech/wxTTSMP3SettingsDialog.h"
#include "speech/wxTTSSpeechSettingsPanel.h"
#include "ui/wxCheckListBoxEx.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(qbSpeechArchiveDialog, wxDialog);

// The MP3, WAV, bit rate and voice controls have no handlers: their values are read when an action
// needs them. Preview and Generate share one update handler because they share one encoder.
wxBEGIN_EVENT_TABLE(qbSpeechArchiveDialog, wxDialog)
    EVT_IDLE(qbSpeechArchiveDialog::OnIdle)
    EVT_COMBOBOX(ID_ENGINE, qbSpeechArchiveDialog::OnEngineSelected)
    EVT_BUTTON(ID_PLAY, qbSpeechArchiveDialog::OnPlay)
    EVT_BUTTON(ID_STOP, qbSpeechArchiveDialog::OnStop)
    EVT_BUTTON(ID_PREVIEW, qbSpeechArchiveDialog::OnPreview)
    EVT_BUTTON(ID_SOURCE, qbSpeechArchiveDialog::OnSource)
    EVT_BUTTON(ID_GENERATE, qbSpeechArchiveDialog::OnGenerate)
    EVT_BUTTON(ID_CONFIGURE_SPEECH, qbSpeechArchiveDialog::OnConfigureSpeech)
    EVT_BUTTON(ID_CONFIGURE_MP3, qbSpeechArchiveDialog::OnConfigureMP3)
    EVT_BUTTON(ID_SHOW_FOLDER, qbSpeechArchiveDialog::OnShowFolder)
    EVT_BUTTON(wxID_HELP, qbSpeechArchiveDialog::OnHelp)
    EVT_BUTTON(wxID_CANCEL, qbSpeechArchiveDialog::OnClose)
    EVT_CLOSE(qbSpeechArchiveDialog::OnCloseWindow)
    EVT_UPDATE_UI(ID_PLAY, qbSpeechArchiveDialog::OnUpdatePlay)
    EVT_UPDATE_UI(ID_STOP, qbSpeechArchiveDialog::OnUpdateStop)
    EVT_UPDATE_UI(ID_PREVIEW, qbSpeechArchiveDialog::OnUpdateEncoderIdle)
    EVT_UPDATE_UI(ID_GENERATE, qbSpeechArchiveDialog::OnUpdateEncoderIdle)
wxEND_EVENT_TABLE()

namespace {

const int kSpeechArchiveHelpTopic = 1267;
// wxTRANSLATE only marks the text for the message catalogue; it is translated where it is used,
// through wxGetTranslation, when the locale is set up.
const char* const kConversionCaption = wxTRANSLATE("Text to Audio Conversion");

// Index entries of these media types become chapters. Anything else in the archive, such as a
// cover image or the index's own entry without a media type, is never offered for speaking.
const char* const kSpeakableMediaTypes[] = {"application/xhtml+xml", "application/ssml+xml",
                                            "application/sapi+xml", "application/text",
                                            "application/quobebinarydocument"};

bool IsSpeakableMediaType(const wxString& type)
{
    for (const char* speakable : kSpeakableMediaTypes)
        if (type == speakable)
            return true;
    return false;
}

// Texts rather than numbers, since they fill the choice directly; TransferControlsToSettings turns
// the selected one back into a number.
const char* const kBitRates[] = {"16", "24", "48", "96", "128", "144", "160", "192", "240", "256"};

// The art behind the bitmap buttons' image names; any other name gives no bitmap.
wxBitmap ButtonBitmap(const wxString& imageName, int size)
{
    static const std::pair<const char*, const char*> kArt[] = {
        {"playerplay24x24.png", "wxART_MEDIA_PLAY"},
        {"playerstop24x24.png", "wxART_MEDIA_STOP"},
        {"preview_large.png", "qbART_PREVIEW_SPEECH"},
        {"previewsource24x24.png", "qbART_SHOW_SPEECH_SOURCE"},
        {"generateaudio24x24.png", "qbART_GENERATE_SPEECH"},
    };
    for (const auto& [name, art] : kArt)
        if (imageName == name) {
            ArtBitmapSet set(art, ArtBitmapEntry::KindArtProvider, 16, 24, 32, 48, 64, 128);
            return set.GetBitmap(wxSize(size, size));
        }
    return wxBitmap();
}

wxString HtmlColour(const wxColour& colour)
{
    return colour.GetAsString(wxC2S_HTML_SYNTAX);
}

// EscapeXml changes its argument in place, so it works on a copy. Everything read from the archive
// goes through here before it enters the information page.
wxString Escaped(const wxString& text)
{
    wxString escaped = text;
    EscapeXml(escaped);
    return escaped;
}

// Stands in for the $APPDIR$ and %APPDIR% placeholders in the LAME path when generation starts.
wxString ProgramFolder()
{
    return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
}

} // namespace

// For two-step creation: construct, set the archive and application settings, then call Create, as
// OpenSpeechArchiveFile does.
qbSpeechArchiveDialog::qbSpeechArchiveDialog()
{
    Init();
}

// Creates the window at once, before SetArchive can be called, so the engine and voice are then
// chosen without an archive's preferences.
qbSpeechArchiveDialog::qbSpeechArchiveDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                             const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

// Speed, volume and pitch are percentages, so 50 is the middle of each. These values hold only
// when no application settings are given; otherwise ChooseEngineAndVoice overwrites the whole
// record.
void qbSpeechArchiveDialog::Init()
{
    m_speechSettings.m_speed = 50;
    m_speechSettings.m_volume = 50;
    m_speechSettings.m_pitch = 50;
    m_speechSettings.m_testText = _("Testing text to speech settings.");
    m_speechSettings.m_inputFormat = "HTML";
    m_speechSettings.m_engineName.clear();
    m_speechSettings.m_voice.clear();
    m_speechSettings.m_voiceVariant.clear();
    m_mp3Settings = wxMP3EncoderSettings();
}

bool qbSpeechArchiveDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                   const wxSize& size, long style)
{
    // Blocking events keeps this dialog's command events from travelling on to the parent window's
    // handlers.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    // The bitmaps wait until the window exists, because FromDIP scales by the display the window
    // is on. Both are kept as members so that OnUpdatePlay can swap them without building them
    // again.
    m_playBitmap = ButtonBitmap("playerplay24x24.png", FromDIP(24));
    m_pauseBitmap = ArtBitmapSet("wxART_MEDIA_PAUSE", ArtBitmapEntry::KindArtProvider, 16, 24, 32, 48, 64, 128)
                        .GetBitmap(FromDIP(wxSize(24, 24)));
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

// With no customization object tooltips are on.
bool qbSpeechArchiveDialog::ShowToolTips()
{
    wxUICustomization* customization = wxMessageDialogEx::GetUICustomization();
    return !customization || customization->ShowToolTips();
}

// A facade set on this dialog wins over the one used for reading aloud. The result can be null,
// and callers check for that.
wxTextToSpeech* qbSpeechArchiveDialog::GetSpeechFacade() const
{
    return m_facade ? m_facade : GetReadingAloudFacade();
}

// The encoder belongs to the build host and has a speech facade of its own, separate from
// GetSpeechFacade. Callers treat a null encoder as nothing to encode with.
wxBatchTextToMP3Encoder* qbSpeechArchiveDialog::Encoder() const
{
    return qbBuildHost::Get().GetSpeechEncoder();
}

// Portable chapters are not in any engine's input format: each must be converted for the chosen
// engine before it is spoken, shown or encoded.
bool qbSpeechArchiveDialog::IsPortable() const
{
    return m_archive && m_archive->GetSourceFormat() == "Portable";
}

// Builds the layout only. Chapters, engines and voices are filled in later by
// TransferDataToWindow, from the settings that the last call here prepares.
void qbSpeechArchiveDialog::CreateControls()
{
    const auto help = MakeHelpTextSetter(ShowToolTips());
    const int gap = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    top->Add(columns, 1, wxEXPAND | wxALL, gap);

    auto* left = new wxBoxSizer(wxVERTICAL);
    columns->Add(left, 0, wxEXPAND | wxRIGHT, gap);
    m_imageViewer = new wxStaticBitmap(this, ID_IMAGE, wxBitmap(), wxDefaultPosition,
                                       ConvertDialogToPixels(wxSize(147, 111)), wxNO_BORDER);
    left->Add(m_imageViewer, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, gap);
    m_information = new wxHtmlWindow(this, ID_INFORMATION, wxDefaultPosition,
                                     wxSize(ConvertDialogToPixels(wxSize(147, 0)).x, FromDIP(120)),
                                     wxHW_SCROLLBAR_AUTO | wxNO_BORDER, "htmlWindow");
    left->Add(m_information, 1, wxEXPAND);

    auto* right = new wxBoxSizer(wxVERTICAL);
    columns->Add(right, 1, wxEXPAND);
    right->Add(new wxStaticText(this, wxID_STATIC, _("C&hapters:")), 0, wxBOTTOM, FromDIP(2));
    m_chapters = new wxCheckListBoxEx(this, ID_CHAPTERS, wxDefaultPosition, ConvertDialogToPixels(wxSize(120, 111)),
                                      wxArrayString(), wxLB_SINGLE);
    right->Add(m_chapters, 1, wxEXPAND | wxBOTTOM, gap);

    auto* engineRow = new wxFlexGridSizer(2, gap, gap);
    engineRow->AddGrowableCol(1);
    right->Add(engineRow, 0, wxEXPAND | wxBOTTOM, gap);
    engineRow->Add(new wxStaticText(this, wxID_STATIC, _("&Speech engine:")), 0, wxALIGN_CENTER_VERTICAL);
    m_engineBox = new wxComboBox(this, ID_ENGINE, wxString(), wxDefaultPosition, wxDefaultSize, wxArrayString(),
                                 wxCB_READONLY);
    help(m_engineBox, _("The speech engine to use."));
    engineRow->Add(m_engineBox, 1, wxEXPAND);
    engineRow->Add(new wxStaticText(this, wxID_STATIC, _("Vo&ice:")), 0, wxALIGN_CENTER_VERTICAL);
    m_voiceBox = new wxComboBox(this, ID_VOICE, wxString(), wxDefaultPosition, wxDefaultSize, wxArrayString());
    help(m_voiceBox, _("The voice to use."));
    engineRow->Add(m_voiceBox, 1, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    right->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, gap);
    // Stacks a bitmap button over its caption. The caption is handed out only where it must change
    // later, which is the Play button turning into Pause.
    const auto bitmapButton = [&](int id, const char* image, const wxString& caption, const wxString& text,
                                  wxStaticText** captionOut) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* button = new wxBitmapButton(this, id, ButtonBitmap(image, FromDIP(24)));
        help(button, text);
        column->Add(button, 0, wxALIGN_CENTER_HORIZONTAL);
        auto* label = new wxStaticText(this, wxID_STATIC, caption);
        column->Add(label, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, FromDIP(2));
        if (captionOut)
            *captionOut = label;
        buttons->Add(column, 0, wxLEFT | wxRIGHT, FromDIP(3));
        return button;
    };
    m_playButton = bitmapButton(ID_PLAY, "playerplay24x24.png", _("Play"), _("Plays the selected document."),
                                &m_playCaption);
    m_stopButton =
        bitmapButton(ID_STOP, "playerstop24x24.png", _("Stop"), _("Stops speech output."), nullptr);
    bitmapButton(ID_PREVIEW, "preview_large.png", _("Preview"), _("Creates an audio preview of the current document."),
                 nullptr);
    bitmapButton(ID_SOURCE, "previewsource24x24.png", _("Source"),
                 _("Shows the text-to-speech source file for the selection or document."), nullptr);
    bitmapButton(ID_GENERATE, "generateaudio24x24.png", _("Generate"), _("Generates audio files."), nullptr);

    auto* mp3Row = new wxBoxSizer(wxHORIZONTAL);
    right->Add(mp3Row, 0, wxALIGN_CENTER_HORIZONTAL);
    m_mp3Box = new wxCheckBox(this, ID_MP3, _("MP3"));
    // MP3 starts switched on and WAV off, so a plain Generate makes MP3 files.
    m_mp3Box->SetValue(true);
    help(m_mp3Box, _("Generate MP3 files."));
    mp3Row->Add(m_mp3Box, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    m_wavBox = new wxCheckBox(this, ID_WAV, _("WAV"));
    help(m_wavBox, _("Generate WAV files."));
    mp3Row->Add(m_wavBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    mp3Row->Add(new wxStaticText(this, wxID_STATIC, _("&Bit rate:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    wxArrayString rates;
    for (const char* rate : kBitRates)
        rates.Add(rate);
    m_bitRateChoice = new wxChoice(this, ID_BIT_RATE, wxDefaultPosition, wxDefaultSize, rates);
    // This is the fallback selection: a configured rate that is not in the list leaves it
    // standing.
    m_bitRateChoice->SetStringSelection("128");
    help(m_bitRateChoice, _("Choose larger numbers for for higher quality."));
    mp3Row->Add(m_bitRateChoice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    mp3Row->Add(new wxStaticText(this, wxID_STATIC, _("kbs")), 0, wxALIGN_CENTER_VERTICAL);

    m_status = new wxStaticText(this, wxID_STATIC, _("Click Generate to create audio files."));
    top->Add(m_status, 0, wxEXPAND | wxLEFT | wxRIGHT, gap);
    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, gap);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttonRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    const auto button = [&](int id, const wxString& label, const wxString& text) {
        auto* made = new wxButton(this, id, label);
        help(made, text);
        buttonRow->Add(made, 0, wxRIGHT, gap);
        return made;
    };
    button(ID_CONFIGURE_SPEECH, _("C&onfigure Speech"), _("Shows further text-to-speech settings."));
    button(ID_CONFIGURE_MP3, _("Configure &MP3"), _("Configures the MP3 encoder."));
    button(ID_SHOW_FOLDER, _("&Show Folder"), _("Shows the folder containing the audio files."));
    buttonRow->AddStretchSpacer();
    auto* standard = new wxStdDialogButtonSizer;
    // Using wxID_CANCEL makes the Escape key act like this button, so both go through OnClose and
    // keep the settings.
    auto* close = new wxButton(this, wxID_CANCEL, _("Close"));
    help(close, _("Closes the dialog."));
    standard->AddButton(close);
    auto* helpButton = new wxButton(this, wxID_HELP, _("&Help"));
    help(helpButton, _("Shows help on this dialog."));
    standard->AddButton(helpButton);
    // Realize puts the standard buttons into the platform's usual order, so it must come after
    // both were added.
    standard->Realize();
    buttonRow->Add(standard, 0);

    ChooseEngineAndVoice();
}

// The archive's preferred engine is taken if it is installed, otherwise the first one available;
// with no engines at all the archive's name is kept. The result goes into the settings only, and
// the controls follow in TransferDataToWindow.
void qbSpeechArchiveDialog::ChooseEngineAndVoice()
{
    wxTextToSpeech* facade = GetSpeechFacade();
    const wxArrayString engines = facade ? facade->GetEngineNames() : wxArrayString();
    wxString engine = m_archive ? m_archive->GetPreferredSpeechEngine() : wxString();
    if (engines.Index(engine) == wxNOT_FOUND && !engines.IsEmpty())
        engine = engines[0];
    // The application's records are copied before engine, voice and facade are assigned, because
    // the copy replaces the whole record and would undo those choices.
    if (m_appSpeechSettings)
        m_speechSettings = *m_appSpeechSettings;
    if (m_appMP3Settings)
        m_mp3Settings = *m_appMP3Settings;
    m_speechSettings.m_engineName = engine;
    wxString voice = m_archive ? m_archive->GetPreferredVoice() : wxString();
    if (wxTTSHandler* handler = facade ? facade->FindHandler(engine) : nullptr) {
        // An engine always takes its own default voice, listed or not (eSpeak lists "en-gb" and
        // "en-us" but not its default "en"): without this an English book would fall to the
        // first voice of the list.
        const wxString defaultVoice = handler->GetDefaultVoice();
        const wxArrayString voices = handler->GetAvailableVoices();
        // The archive's voice stays if the engine lists it or if it is the engine's default. With
        // voices "en-gb" and "en-us" and default "en", an archive asking for "en" keeps it, while
        // "de" or an empty voice becomes "en". Only an engine without a default falls to the first
        // listed voice.
        if (voices.Index(voice) == wxNOT_FOUND && (voice.empty() || voice != defaultVoice)) {
            if (!defaultVoice.empty())
                voice = defaultVoice;
            else if (!voices.IsEmpty())
                voice = voices[0];
        }
    }
    m_speechSettings.m_voice = voice;
    // Set last, since the copied application settings may have brought another facade with them.
    m_speechSettings.m_facade = facade;
}

// Needs an archive; TransferDataToWindow returns before calling it when there is none. Labels are
// the program's own translated words and go in unescaped, while values from the archive are
// escaped.
wxString qbSpeechArchiveDialog::InformationPage() const
{
    const ebBasicInfo& info = m_archive->GetMetadata();
    wxString page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"></head>";
    page += "<body leftmargin=\"2\" topmargin=\"2\" rightmargin=\"2\" bottommargin=\"2\" bgcolor=\"" +
            HtmlColour(GetBackgroundColour()) + "\" text=\"" +
            HtmlColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)) + "\"><center>";
    page += "<b>" + Escaped(info.GetTitle()) + "</b><br>";
    page += _("by") + " " + Escaped(info.GetAuthor()) + "<p>";
    page += Escaped(info.GetDescription()) + "<br>";
    const std::pair<wxString, wxString> lines[] = {{_("Identifier"), info.GetIdentifier()},
                                                   {_("Publisher"), info.GetPublisher()},
                                                   {_("Language"), info.GetLanguage()},
                                                   {_("Rights"), info.GetRights()}};
    // Empty values get no line at all, so a book without a publisher shows no bare label.
    for (const auto& [label, value] : lines)
        if (!value.empty())
            page += label + ": " + Escaped(value) + "<br>";
    // The format is one of the program's own names; read from outside, it is escaped all the same.
    page += "<p>" + _("Source format") + ": " + Escaped(m_archive->GetSourceFormat()) + "</p>";
    page += "</center></body></html>";
    return page;
}

// Fills the window from the archive and the settings. Without an archive only the base class does
// its part and the lists stay empty.
bool qbSpeechArchiveDialog::TransferDataToWindow()
{
    const bool transferred = wxDialog::TransferDataToWindow();
    if (!m_archive)
        return transferred;
    // While this is set OnEngineSelected returns at once, so filling the boxes cannot replace the
    // chosen voice by whatever the half-filled voice box holds.
    m_updating = true;
    m_imageViewer->SetBackgroundColour(GetBackgroundColour());
    const wxString cover = m_archive->GetCoverFile();
    if (!cover.empty()) {
        // The cover's name comes from the index, so it passes the same check as a chapter's
        // source; a refused name gives an empty path and no picture.
        const wxString coverPath = ChapterPathOf(cover);
        wxImage image;
        // Silences the image loader's log messages until the end of this block: a cover that
        // cannot be read just leaves the picture empty.
        wxLogNull quiet;
        if (!coverPath.empty() && wxFileName::FileExists(coverPath) && image.LoadFile(coverPath) && image.IsOk()) {
            const wxSize box = m_imageViewer->GetSize();
            // The smaller ratio fits both sides and keeps the proportions. A 600 by 900 cover in a
            // 300 by 225 box has ratios 0.5 and 0.25, so it becomes 150 by 225.
            const double scale = std::min(double(box.x) / image.GetWidth(), double(box.y) / image.GetHeight());
            // Smaller pictures are not enlarged. The lower bound of 1 matters for very flat
            // images: a height of 1 scaled by 0.15 would round down to 0, which is no valid size.
            if (scale < 1.0)
                image.Rescale(std::max(1, int(image.GetWidth() * scale)), std::max(1, int(image.GetHeight() * scale)),
                              wxIMAGE_QUALITY_HIGH);
            m_imageViewer->SetBitmap(wxBitmap(image));
        }
    }
    m_information->SetPage(InformationPage());

    // These three arrays run parallel to the rows of the check list. For files holding a cover, a
    // chapter and the index, row 0 has the chapter's source and title and the entry number 1,
    // since the cover takes 0. Anything that adds or moves rows must keep all three in step.
    m_chapterSources.Clear();
    m_chapterTitles.Clear();
    m_chapterEntries.Clear();
    const ebHtmlFileArray& files = m_archive->GetFiles();
    for (size_t i = 0; i < files.GetCount(); ++i)
        if (IsSpeakableMediaType(files[i].m_mediaType)) {
            m_chapterSources.Add(files[i].m_filename);
            m_chapterTitles.Add(files[i].m_title);
            m_chapterEntries.Add(int(i));
        }
    m_chapters->Set(m_chapterTitles);
    // Every chapter starts checked, so Generate covers the whole book unless the user removes
    // some. Checks steer generation, while the selected row steers playing, preview and source.
    for (unsigned int i = 0; i < m_chapters->GetCount(); ++i)
        m_chapters->Check(i);
    if (m_chapters->GetCount() > 0)
        m_chapters->SetSelection(0);
    // A chapter is what the user chooses first.
    m_chapters->SetFocus();

    m_engineBox->Clear();
    if (wxTextToSpeech* facade = GetSpeechFacade())
        m_engineBox->Append(facade->GetEngineNames());
    TransferSettingsToControls();
    m_updating = false;
    return transferred;
}

// An engine that is no longer available is replaced by the first in the box, and the voices are
// loaded for the engine really shown. The settings record is not changed here; it catches up at
// the next TransferControlsToSettings.
void qbSpeechArchiveDialog::TransferSettingsToControls()
{
    wxString engine = m_speechSettings.m_engineName;
    int at = m_engineBox->FindString(engine, false);
    if (at == wxNOT_FOUND && m_engineBox->GetCount() > 0) {
        at = 0;
        engine = m_engineBox->GetString(0);
    }
    if (at != wxNOT_FOUND)
        m_engineBox->SetSelection(at);
    if (!engine.empty())
        FillVoices(engine);
    m_bitRateChoice->SetStringSelection(wxString::Format("%d", m_mp3Settings.m_bitRate));
}

// Only engine, voice and bit rate have controls here, so speed, pitch and volume keep their
// values. Without a selected bit rate the old rate stays.
void qbSpeechArchiveDialog::TransferControlsToSettings()
{
    m_speechSettings.m_engineName = m_engineBox->GetStringSelection();
    m_speechSettings.m_voice = m_voiceBox->GetValue();
    long rate = 0;
    if (m_bitRateChoice->GetStringSelection().ToLong(&rate))
        m_mp3Settings.m_bitRate = int(rate);
}

// An engine without a handler leaves the box as it is. The voice to show is taken from the
// settings, not from the box, because clearing the box loses its text; a caller that wants to keep
// that text stores it first.
void qbSpeechArchiveDialog::FillVoices(const wxString& engine)
{
    wxTextToSpeech* facade = GetSpeechFacade();
    wxTTSHandler* handler = facade ? facade->FindHandler(engine) : nullptr;
    if (!handler)
        return;
    m_voiceBox->Clear();
    m_voiceBox->Append(handler->GetAvailableVoices());
    // The box accepts typed text, so a voice the engine does not list, such as an unlisted
    // default, is shown as plain text instead of being dropped.
    const int at = m_voiceBox->FindString(m_speechSettings.m_voice, false);
    if (at != wxNOT_FOUND)
        m_voiceBox->SetSelection(at);
    else
        m_voiceBox->SetValue(m_speechSettings.m_voice);
}

void qbSpeechArchiveDialog::OnEngineSelected(wxCommandEvent&)
{
    if (m_updating)
        return;
    m_updating = true;
    // A voice typed or chosen before stays in the box when the new engine has none of that name.
    m_speechSettings.m_voice = m_voiceBox->GetValue();
    FillVoices(m_engineBox->GetStringSelection());
    m_updating = false;
}

// Expects the result of InputFormatFor: "Portable" itself, an empty format and an unknown one from
// the index all give false.
bool qbSpeechArchiveDialog::EngineTakesFormat(const wxTextToSpeech& facade, const wxString& format)
{
    if (format == "SSML")
        return facade.HasCapability(wxTTS_CAP_SSML_INPUT);
    if (format == "SAPI")
        return facade.HasCapability(wxTTS_CAP_SAPI_INPUT);
    if (format == "HTML")
        return facade.HasCapability(wxTTS_CAP_HTML_INPUT);
    if (format == "Text")
        return facade.HasCapability(wxTTS_CAP_TEXT_INPUT);
    if (format == "Apple")
        return facade.HasCapability(wxTTS_CAP_APPLE_INPUT);
    return false;
}

// A format other than "Portable" is passed through unchanged. For portable sources the order of
// the tests decides: an engine that takes both SAPI and Apple input gets SAPI, and plain text is
// what remains when no markup is supported.
wxString qbSpeechArchiveDialog::InputFormatFor(const wxTextToSpeech& facade) const
{
    const wxString format = m_archive ? m_archive->GetSourceFormat() : wxString();
    if (format != "Portable")
        return format;
    if (facade.HasCapability(wxTTS_CAP_SSML_INPUT))
        return "SSML";
    if (facade.HasCapability(wxTTS_CAP_SAPI_INPUT))
        return "SAPI";
    if (facade.HasCapability(wxTTS_CAP_APPLE_INPUT))
        return "Apple";
    return "Text";
}

int qbSpeechArchiveDialog::Tell(const wxString& message, const wxString& caption, long style)
{
    return tsProjectManager::ShowMessageBox(message, caption, style, this);
}

// Works on either the application's facade or the encoder's. False means the format does not suit
// the engine and the user has been told, so callers just return; engine, voice and levels have
// been set on the facade by then.
bool qbSpeechArchiveDialog::ConfigureSpeechEngine(wxTextToSpeech& facade)
{
    TransferControlsToSettings();
    // The engine goes first, because the format is then chosen and checked by the capabilities the
    // facade reports for it.
    facade.SetEngine(m_speechSettings.m_engineName);
    facade.SetVoice(m_speechSettings.m_voice);
    facade.SetSpeed(m_speechSettings.m_speed, wxTTS_UNIT_PERCENT);
    facade.SetPitch(m_speechSettings.m_pitch, wxTTS_UNIT_PERCENT);
    facade.SetVolume(m_speechSettings.m_volume, wxTTS_UNIT_PERCENT);
    const wxString format = InputFormatFor(facade);
    facade.SetProperty("Input format", format);
    if (!EngineTakesFormat(facade, format)) {
        Tell(wxString::Format(_("Sorry, format %s is not supported by this speech engine."), format),
             tsProjectManager::AppDisplayName(), wxOK | wxICON_INFORMATION);
        return false;
    }
    // The encoder's facade gets the program and data locations from the application's handler for
    // the same engine. When the application's own facade is being configured there is nothing to
    // copy.
    wxTextToSpeech* application = GetSpeechFacade();
    if (application && &facade != application)
        if (wxTTSHandler* own = application->FindHandler(m_speechSettings.m_engineName)) {
            facade.SetProgramLocation(own->GetProgramLocation());
            facade.SetDataLocation(own->GetDataLocation());
        }
    facade.SetProperty("No pronunciation substitutions", false);
    return true;
}

// Turns a source from the index into a full path, or into an empty text when it is empty, absolute
// or climbs upwards. "text\ch1.xhtml" gives "text/ch1.xhtml" below the archive's folder;
// "../ch1.xhtml" gives nothing.
wxString qbSpeechArchiveDialog::ChapterPathOf(const wxString& source) const
{
    // The index comes from outside: a source that leaves the archive's folder names no chapter.
    wxString relative = source;
    // This has to come before the name is split: parsed by Unix rules, "..\ch1.xhtml" would
    // otherwise be one file name and its ".." would not show up among the folders.
    relative.Replace("\\", "/");
    wxFileName name(relative, wxPATH_UNIX);
    if (relative.empty() || name.IsAbsolute(wxPATH_UNIX) || relative.StartsWith("/"))
        return wxString();
    for (const wxString& part : name.GetDirs())
        if (part == "..")
            return wxString();
    return m_archive->GetFolder() + wxFILE_SEP_PATH + relative;
}

// Takes a row of the check list, not an index into the archive's files. No selection arrives as
// wxNOT_FOUND, which is -1, and gives an empty path.
wxString qbSpeechArchiveDialog::ChapterPath(int chapter) const
{
    if (!m_archive || chapter < 0 || chapter >= int(m_chapterSources.GetCount()))
        return wxString();
    return ChapterPathOf(m_chapterSources[size_t(chapter)]);
}

// The file an engine can read for a chapter: the chapter itself, or the converted copy of a
// portable one. Empty when the chapter is missing or the conversion gives no file. The callers
// configure the facade beforehand, since the conversion depends on its engine.
wxString qbSpeechArchiveDialog::ChapterFileFor(int chapter, wxTextToSpeech& facade)
{
    const wxString path = ChapterPath(chapter);
    if (path.empty() || !wxFileName::FileExists(path))
        return wxString();
    if (!IsPortable())
        return path;
    wxString converted;
    ConvertPortableSpeechDocument(facade, m_archive, path, converted);
    return converted;
}

// One button plays, pauses and resumes. While speech is running or paused a press only switches
// between those two and ignores the selected chapter; Stop is needed before another can start.
void qbSpeechArchiveDialog::OnPlay(wxCommandEvent&)
{
    wxTextToSpeech* facade = GetSpeechFacade();
    if (!facade)
        return;
    if (facade->IsSpeaking()) {
        if (facade->IsPaused())
            facade->Resume();
        else
            facade->Pause();
        return;
    }
    const int chapter = m_chapters->GetSelection();
    if (m_engineBox->GetStringSelection().empty() || chapter == wxNOT_FOUND)
        return;
    const wxString path = ChapterPath(chapter);
    if (path.empty() || !wxFileName::FileExists(path))
        return;
    if (!ConfigureSpeechEngine(*facade))
        return;
    const wxString file = IsPortable() ? ChapterFileFor(chapter, *facade) : path;
    // Emptied first so that the lines logged afterwards belong to this start alone. They are
    // logged as errors only when speech did not start.
    facade->m_output.Clear();
    // A copy is enough: the facade is set on it explicitly and the dialog's own record stays as it
    // is.
    wxTTSSpeechSettings settings = m_speechSettings;
    settings.m_facade = facade;
    const bool started = !file.empty() && SpeakPreparedFile(file, this, &settings, InputFormatFor(*facade));
    for (const wxString& line : facade->m_output)
        qbBuildHost::Get().LogMessage(line, !started);
    facade->m_output.Clear();
    if (!started)
        facade->ReportError(this, _("Could not start speech synthesis."));
}

// Runs over and over while the window is idle, so it also catches speech that ends by itself.
// Paused speech counts as not speaking, which is why the button then offers Play.
void qbSpeechArchiveDialog::OnUpdatePlay(wxUpdateUIEvent& event)
{
    wxTextToSpeech* facade = GetSpeechFacade();
    const bool speaking = facade && facade->IsSpeaking() && !facade->IsPaused();
    // Shown as it changes only, so that the layout is not redone on every update.
    if (speaking == m_playImageShown) {
        m_playImageShown = !speaking;
        m_playButton->SetBitmap(speaking ? m_pauseBitmap : m_playBitmap);
        m_playCaption->SetLabel(speaking ? _("Pause") : _("Play"));
        Layout();
    }
    event.Enable(true);
}

// One press stops one thing. Speech comes first, so with speech and encoding both active a second
// press is needed to end the encoding.
void qbSpeechArchiveDialog::OnStop(wxCommandEvent&)
{
    wxTextToSpeech* facade = GetSpeechFacade();
    if (facade && (facade->IsSpeaking() || facade->IsPaused())) {
        facade->Stop();
        return;
    }
    wxBatchTextToMP3Encoder* encoder = Encoder();
    if (encoder && encoder->IsBusy()) {
        m_status->SetLabel(_("*** Aborted audio file generation."));
        // Cleared before the encoder stops, so that OnIdle does not report a finished generation
        // and open the folder after an abort.
        m_generating = false;
        encoder->Stop();
        qbBuildHost::Get().LogMessage(_("*** Aborted audio file generation."), true);
    }
}

// Uses the same conditions as OnStop, so the button is enabled exactly when a press would do
// something.
void qbSpeechArchiveDialog::OnUpdateStop(wxUpdateUIEvent& event)
{
    wxTextToSpeech* facade = GetSpeechFacade();
    wxBatchTextToMP3Encoder* encoder = Encoder();
    event.Enable((facade && (facade->IsSpeaking() || facade->IsPaused())) || (encoder && encoder->IsBusy()));
}

void qbSpeechArchiveDialog::OnUpdateEncoderIdle(wxUpdateUIEvent& event)
{
    wxBatchTextToMP3Encoder* encoder = Encoder();
    event.Enable(encoder && !encoder->IsBusy());
}

// The three arrays run parallel: one source, output and title for each track. Track numbers count
// the chosen chapters, not their place in the book, so checking only chapters 2 and 5 gives tracks
// 1 of 2 and 2 of 2. The callers start the encoder afterwards.
void qbSpeechArchiveDialog::PrepareEncoder(wxBatchTextToMP3Encoder& encoder, const wxArrayString& sources,
                                           const wxArrayString& outputs, const wxArrayString& titles)
{
    wxMP3TagInfoArray tags;
    for (size_t i = 0; i < titles.GetCount(); ++i) {
        wxMP3TagInfo tag;
        tag.m_title = titles[i];
        tag.m_artist = m_archive->GetMetadata().GetAuthor();
        tag.m_genre = "Speech";
        tag.m_trackNumber = int(i + 1);
        tag.m_trackCount = int(titles.GetCount());
        tags.push_back(tag);
    }
    encoder.SetVerbosity(qbBuildHost::Get().GetVerbosity());
    encoder.Init(sources, outputs, tags);
}

void qbSpeechArchiveDialog::OnPreview(wxCommandEvent&)
{
    wxBatchTextToMP3Encoder* encoder = Encoder();
    // Configuring comes last in this chain because it changes the encoder's facade and may show a
    // message; neither may happen while the encoder is at work.
    if (!encoder || encoder->GetSpeechFacade().IsSpeaking() || encoder->IsBusy() ||
        !ConfigureSpeechEngine(encoder->GetSpeechFacade()))
        return;
    const int chapter = m_chapters->GetSelection();
    const wxString file = ChapterFileFor(chapter, encoder->GetSpeechFacade());
    if (file.empty() || !wxFileName::FileExists(file))
        return;
    // The preview lies beside the file it is made from, with only the extension changed:
    // "ch1.ssml" gives "ch1.wav", or "ch1.aiff" for an engine that writes AIFF.
    wxFileName preview(file);
    preview.SetExt(encoder->GetSpeechFacade().HasCapability(wxTTS_CAP_AIFF) ? "aiff" : "wav");
    // The title can be looked up without a range check, since a row outside the list would have
    // given an empty file above.
    PrepareEncoder(*encoder, wxArrayString(1, &file), wxArrayString(1, preview.GetFullPath()),
                   wxArrayString(1, m_chapterTitles[size_t(chapter)]));
    wxString text;
    // Mode 0 asks for neither MP3 nor kept audio files. m_generating stays unset, so the end of a
    // preview does not open the folder.
    const bool started = encoder->Start(0, &text);
    if (!text.empty())
        qbBuildHost::Get().LogMessage(text, false);
    if (started)
        qbBuildHost::Get().AudioEncodingStarted(wxArrayString(1, &file), false);
}

// Shows what the engine would be given: for a portable chapter that is the converted file, which
// is why the engine has to be configured first.
void qbSpeechArchiveDialog::OnSource(wxCommandEvent&)
{
    wxTextToSpeech* facade = GetSpeechFacade();
    const int chapter = m_chapters->GetSelection();
    const wxString path = ChapterPath(chapter);
    if (!facade || path.empty() || !wxFileName::FileExists(path))
        return;
    wxString file = path;
    if (IsPortable()) {
        if (!ConfigureSpeechEngine(*facade))
            return;
        file = ChapterFileFor(chapter, *facade);
    }
    // The extension only picks the file type passed to the viewer. A file with another extension,
    // or an empty name after a conversion without result, shows nothing.
    const wxString extension = wxFileName(file).GetExt().Lower();
    wxString kind;
    if (extension == "htm" || extension == "html" || extension == "xhtml")
        kind = _("HTML files");
    else if (extension == "txt")
        kind = _("Text files");
    else if (extension == "xml" || extension == "sapi" || extension == "ssml")
        kind = _("XML files");
    else
        return;
    qbBuildHost::Get().ShowTextFile(file, kind);
}

// Collects the checked chapters, makes sure the engine and LAME can be run, then starts the
// encoder and returns. OnIdle notices the end.
void qbSpeechArchiveDialog::OnGenerate(wxCommandEvent&)
{
    wxBatchTextToMP3Encoder* encoder = Encoder();
    if (!encoder || encoder->GetSpeechFacade().IsSpeaking() || encoder->IsBusy() ||
        !ConfigureSpeechEngine(encoder->GetSpeechFacade()))
        return;
    TransferControlsToSettings();
    wxArrayString sources, outputs, titles;
    const ebHtmlFileArray& files = m_archive->GetFiles();
    for (size_t chapter = 0; chapter < m_chapterEntries.GetCount(); ++chapter) {
        // Rows and archive entries are numbered differently, because entries that cannot be spoken
        // have no row; m_chapterEntries leads from one to the other.
        const ebHtmlFile& entry = files[size_t(m_chapterEntries[chapter])];
        if (!m_chapters->IsChecked(unsigned(chapter)) || !IsSpeakableMediaType(entry.m_mediaType))
            continue;
        const wxString path = ChapterPath(int(chapter));
        if (path.empty())
            continue;
        // A portable document that cannot be read leaves no source: its bytes are not markup.
        wxString source = IsPortable() ? wxString() : path;
        if (IsPortable())
            ConvertPortableSpeechDocument(encoder->GetSpeechFacade(), m_archive, path, source);
        // A skipped chapter must be left out of all three arrays, so this test stands before the
        // first of them is extended.
        if (source.empty())
            continue;
        // Outputs go directly into the archive's folder, without the source's subfolder:
        // "text\ch1.xhtml" becomes "ch1.mp3" there. The slashes are unified first so that the Unix
        // parsing finds the bare name on each platform.
        wxString name = entry.m_filename;
        name.Replace("\\", "/");
        sources.Add(source);
        outputs.Add(m_archive->GetFolder() + wxFILE_SEP_PATH + wxFileName(name, wxPATH_UNIX).GetName() + ".mp3");
        titles.Add(entry.m_title);
    }
    // Reached when nothing is checked, and also when none of the checked chapters gave a source.
    if (sources.IsEmpty()) {
        Tell(_("Please select an item."), tsProjectManager::AppDisplayName(), wxOK | wxICON_INFORMATION);
        return;
    }
    PrepareEncoder(*encoder, sources, outputs, titles);
    wxTextToSpeech& speech = encoder->GetSpeechFacade();
    // Some engines are separate programs that must be found on disk. ConfigureSpeechEngine has
    // already copied a known location, so an empty one here means none is configured.
    if (speech.HasCapability(wxTTS_CAP_PROGRAM_LOCATION) && speech.GetProgramLocation().empty()) {
        Tell(_("Please install the selected speech engine and set the executable path in Speech preferences."),
             wxGetTranslation(kConversionCaption), wxOK | wxICON_INFORMATION);
        return;
    }
    const bool mp3 = m_mp3Box->GetValue();
    // LAME is needed for MP3 only, so a run with just WAV checked goes ahead without it.
    if (mp3 && m_mp3Settings.m_lamePath.empty()) {
        const int answer =
            Tell(_("To generate MP3, please install LAME and set the executable path in MP3 preferences.") + "\n\n" +
                     _("Edit MP3 settings now?"),
                 wxGetTranslation(kConversionCaption), wxYES_NO | wxICON_QUESTION);
        if (answer == wxYES) {
            // The handler does not look at its event, so an empty one will do. It runs a modal
            // dialog, so the path is up to date when it returns, but the user may have cancelled;
            // hence the second test below.
            wxCommandEvent configure;
            OnConfigureMP3(configure);
        }
        if (m_mp3Settings.m_lamePath.empty())
            return;
    }
    wxString lame = m_mp3Settings.m_lamePath;
    // Replaced in a copy, so the settings kept for the application still hold the placeholder.
    // With the program in "/opt/app", "$APPDIR$/lame" becomes "/opt/app/lame".
    lame.Replace("$APPDIR$", ProgramFolder());
    lame.Replace("%APPDIR%", ProgramFolder());
    encoder->GetEncoder().GetSettings().m_lamePath = lame;
    // A rate of zero or below counts as not set and becomes 128.
    encoder->GetEncoder().GetSettings().m_bitRate = m_mp3Settings.m_bitRate > 0 ? m_mp3Settings.m_bitRate : 128;
    m_generating = false;
    wxString text;
    // The two boxes become separate flags: MP3 asks for encoding, WAV for keeping the intermediate
    // audio. Both can be set in one run.
    const int mode = (mp3 ? wxBATCH_ENCODE_MP3 : 0) | (m_wavBox->GetValue() ? wxBATCH_KEEP_AUDIO : 0);
    const bool started = encoder->Start(mode, &text);
    if (started) {
        // Set only after a successful start; from here on OnIdle takes an idle encoder to mean
        // that the work is done.
        m_generating = true;
        m_status->SetLabel(_("Working..."));
        qbBuildHost::Get().AudioEncodingStarted(sources, false);
    }
    if (!text.empty()) {
        qbBuildHost::Get().LogMessage(text, false);
        // Any text the encoder returned replaces "Working...", so a reason for not starting can be
        // read in the window.
        m_status->SetLabel(text);
    }
}

// Polls for the end of a generation. An encoder that no longer exists counts as finished too. The
// flag is cleared before the folder is opened, so that happens once for each run.
void qbSpeechArchiveDialog::OnIdle(wxIdleEvent& event)
{
    // Skipping leaves the event to the default idle processing, which the update handlers above
    // rely on.
    event.Skip();
    wxBatchTextToMP3Encoder* encoder = Encoder();
    if (m_generating && (!encoder || !encoder->IsBusy())) {
        m_status->SetLabel(_("Audio file generation finished."));
        m_generating = false;
        wxLaunchDefaultApplication(m_archive->GetFolder());
    }
}

void qbSpeechArchiveDialog::OnConfigureSpeech(wxCommandEvent&)
{
    // The dialog edits the settings record, so choices made in this window are stored first;
    // otherwise they would be missing there and be overwritten on return.
    TransferControlsToSettings();
    wxTTSSpeechSettingsDialog dialog(m_speechSettings, this, wxID_ANY, _("Speech Settings"), wxDefaultPosition,
                                     wxSize(267, 185), GetWindowStyle());
    if (dialog.ShowModal() != wxID_OK)
        return;
    // Changes stay in this dialog until KeepSettings copies them to the application, unlike MP3
    // settings, which are passed on at once.
    m_speechSettings = dialog.GetSettings();
    TransferSettingsToControls();
}

void qbSpeechArchiveDialog::OnConfigureMP3(wxCommandEvent&)
{
    TransferControlsToSettings();
    wxTTSMP3SettingsDialog dialog(m_mp3Settings, this, wxID_ANY, _("MP3 Settings"), wxDefaultPosition,
                                  wxSize(267, 185), GetWindowStyle());
    if (dialog.ShowModal() != wxID_OK)
        return;
    m_mp3Settings = dialog.GetSettings();
    // Passed on as soon as the dialog is accepted, so a new LAME path is kept for the application
    // even before this window closes.
    if (m_appMP3Settings)
        *m_appMP3Settings = m_mp3Settings;
    TransferSettingsToControls();
}

void qbSpeechArchiveDialog::OnShowFolder(wxCommandEvent&)
{
    if (m_archive && wxFileName::DirExists(m_archive->GetFolder()))
        wxLaunchDefaultApplication(m_archive->GetFolder());
}

void qbSpeechArchiveDialog::OnHelp(wxCommandEvent&)
{
    qbModule::ShowHelpTopic(wxString::Format("%d", kSpeechArchiveHelpTopic), this);
}

// Copies the settings back to the application and silences any speech, since the button to stop it
// goes away with the window. Running it twice is harmless: the second run copies the same values
// and finds nothing speaking.
void qbSpeechArchiveDialog::KeepSettings()
{
    TransferControlsToSettings();
    if (m_appSpeechSettings) {
        // The copy would put this dialog's facade into the application's record, so the
        // application's own pointer is saved before it and restored after it.
        wxTextToSpeech* owner = m_appSpeechSettings->m_facade;
        *m_appSpeechSettings = m_speechSettings;
        m_appSpeechSettings->m_facade = owner;
    }
    if (m_appMP3Settings)
        *m_appMP3Settings = m_mp3Settings;
    wxTextToSpeech* facade = GetSpeechFacade();
    if (facade && (facade->IsSpeaking() || facade->IsPaused()))
        facade->Stop();
}

void qbSpeechArchiveDialog::OnClose(wxCommandEvent& event)
{
    KeepSettings();
    // Skipping lets wxDialog do the closing itself; without it the button would save the settings
    // and leave the window open.
    event.Skip();
}

// Covers the window's close box. The default handling that follows can send a cancel command as
// well, so OnClose may run after this.
void qbSpeechArchiveDialog::OnCloseWindow(wxCloseEvent& event)
{
    KeepSettings();
    event.Skip();
}

// Unpacks the archive and shows the dialog until it is closed. False means that the dialog was not
// shown; true says nothing about audio having been made. Both settings pointers may be null, and
// otherwise they receive the user's changes.
bool OpenSpeechArchiveFile(const wxString& path, wxWindow* parent, wxTTSSpeechSettings* speechSettings,
                           wxMP3EncoderSettings* mp3Settings)
{
    if (!qbBuildHost::Get().GetAdvancedSettingBool("Text to speech")) {
        tsProjectManager::ShowMessageBox(_("Please switch 'Text to speech' on in advanced settings."),
                                         tsProjectManager::AppDisplayName(), wxOK | wxICON_INFORMATION, parent);
        return false;
    }
    // Declared before the dialog, which keeps only a pointer to it, so the archive is destroyed
    // after the dialog.
    qbSpeechArchive archive;
    // The folder takes the archive's bare name, so "Moby.sparch" is unpacked into a subfolder
    // "Moby". Opening it again uses the same place, where audio from an earlier run also lies.
    const wxString folder = GetDocumentsFolder() + wxFILE_SEP_PATH + "Quobe Speech Files" + wxFILE_SEP_PATH +
                            wxFileName(path).GetName();
    CreateDirectories(folder);
    // The folder is tested itself, since the result of creating it is not looked at. Open reports
    // its own failures, so nothing more is said here.
    if (!wxFileName::DirExists(folder) || !archive.Open(path, folder))
        return false;
    qbSpeechArchiveDialog dialog;
    // Both setters must come before Create, which chooses the engine and voice from the archive
    // and copies the application's settings.
    dialog.SetArchive(&archive);
    dialog.SetApplicationSettings(speechSettings, mp3Settings);
    if (!dialog.Create(parent ? wxGetTopLevelParent(parent) : nullptr, qbSpeechArchiveDialog::ID_SPEECH_ARCHIVE_DIALOG,
                       _("Speech Archive")))
        return false;
    dialog.ShowModal();
    return true;
}
