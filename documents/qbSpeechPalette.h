#pragma once

// The "Speech" page of the editor palette: player buttons that read the followed text aloud with
// the speech profile of the project's current build configuration, and the project's speech
// profiles to edit. The page follows the view the editor palette follows.

#include "speech/wxTTSEvent.h"

#include <wx/panel.h>
#include <wx/richtext/richtextbuffer.h>

#include <functional>

class qbProfileEditorPanel;
class qbProject;
class tsView;
class wxBitmapButton;
class wxCheckBox;
class wxHtmlWindow;
class wxNotebook;
class wxRichTextCtrl;
class wxRichTextObject;
class wxStaticText;
class wxTTSSpeechSettings;
class wxTextToSpeech;

class qbSpeechControlsPanel : public wxPanel
{
public:
    enum
    {
        ID_PREVIOUS = 26101,
        ID_NEXT = 26102,
        ID_EDIT_OBJECT = 26103,
        ID_VERBOSE = 26104,
        ID_SPEECH_OBJECT = 26105,
        ID_SOURCE = 26106,
        ID_PREVIEW = 26107,
        ID_PLAY = 26108,
        ID_STOP = 26109,
        ID_PAUSE_OBJECT = 26110,
        ID_PRONUNCIATION = 26111,
        ID_INFORMATION = 26112,
        ID_NOTEBOOK = 26113,
        ID_OBJECTS_PAGE = 26114,
        ID_PROFILES_PAGE = 26115,
        ID_PROFILE_EDITOR = 26116,
        ID_GENERATE = 10010
    };

    // The main window's commands the Preview, Source and Generate buttons give: the speech preview
    // and source of the current section, and the compile that makes the configuration's audio.
    enum
    {
        CommandPreviewSpeech = 14105,
        CommandShowSpeechSource = 14106,
        CommandCompile = 1271
    };

    qbSpeechControlsPanel() = default;
    qbSpeechControlsPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE);

    qbProfileEditorPanel* GetProfileEditor() const { return m_profileEditor; }
    wxNotebook* GetNotebook() const { return m_notebook; }
    wxHtmlWindow* GetInformation() const { return m_information; }
    // Whether the Play button shows "Play" (else "Pause").
    bool IsPlayShown() const { return m_playShown; }
    wxCheckBox* GetVerboseCheckBox() const { return m_verbose; }

    // The field display mode after the "Verbose display" box was checked or cleared: checking makes
    // a compact mode 1, clearing makes a verbose one (1 or 3) 2; other clicks keep the mode.
    static int VerboseDisplayMode(int mode, bool checked);
    static bool IsVerboseDisplayMode(int mode) { return mode == 1 || mode == 3; }

private:
    void CreateControls();
    wxBitmapButton* AddPlayerButton(wxSizer* row, int id, const wxString& art, const wxString& label,
                                    const wxString& tip, wxStaticText** labelCtrl = nullptr);
    void OnPlay(wxCommandEvent& event);
    void OnUpdatePlay(wxUpdateUIEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnUpdateStop(wxUpdateUIEvent& event);
    void OnObjectCommand(wxCommandEvent& event);
    void OnPreviewOrSource(wxCommandEvent& event);
    void OnGenerate(wxCommandEvent& event);
    void OnPronunciation(wxCommandEvent& event);
    // Sends the command to the main window, where the build's speech commands are answered.
    void SendMainWindowCommand(int id);
    void OnUpdateInsertObject(wxUpdateUIEvent& event);
    void OnUpdateEditObject(wxUpdateUIEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnVerbose(wxCommandEvent& event);
    void OnUpdateVerbose(wxUpdateUIEvent& event);

    wxBitmapButton* m_playButton = nullptr;
    wxStaticText* m_playLabel = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxPanel* m_objectsPage = nullptr;
    wxHtmlWindow* m_information = nullptr;
    wxCheckBox* m_verbose = nullptr;
    const wxRichTextObject* m_shownObject = nullptr;
    bool m_objectShown = false;
    wxPanel* m_profilesPage = nullptr;
    qbProfileEditorPanel* m_profileEditor = nullptr;
    bool m_playShown = true;

    wxDECLARE_DYNAMIC_CLASS(qbSpeechControlsPanel);
    wxDECLARE_EVENT_TABLE();
};

class qbSpeechPalettePanel : public wxPanel
{
public:
    // Why the followed view or the project's configuration changed.
    enum
    {
        UpdateViewChanged = 1,
        UpdateReset = 3,
        UpdateConfigurationChanged = 4
    };

    qbSpeechPalettePanel() = default;
    qbSpeechPalettePanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~qbSpeechPalettePanel() override;

    // The view whose editor the page reads and whose project's profiles it shows; none lets go.
    void SetFollowedView(tsView* view) { m_view = view; }
    tsView* GetFollowedView() const { return m_view; }
    void UpdateProfiles(tsView* view, int reason);
    // Lets go of the view and the profile list of a project that has been closed.
    void ForgetClosedProject();

    // The given control, else the followed view's editor; none otherwise.
    wxRichTextCtrl* GetEditorCtrl(wxRichTextCtrl* control = nullptr) const;

    // Reading stops when speech runs, else reads the selection or from the caret.
    void Play(wxRichTextCtrl* control = nullptr);
    void Pause(wxRichTextCtrl* control = nullptr);
    void Resume(wxRichTextCtrl* control = nullptr);
    void Stop(wxRichTextCtrl* control = nullptr);

    qbSpeechControlsPanel* GetControls() const { return m_controls; }

    // The object before the caret (or at the selection's start) in the editor's focus container.
    wxRichTextObject* GetCurrentObject(wxRichTextCtrl* control = nullptr) const;
    // The current object when it is the start or end of an element, else none.
    wxRichTextObject* GetCurrentElement(wxRichTextCtrl* control = nullptr) const;
    bool CanInsertMarkup(wxRichTextCtrl* control = nullptr) const;
    // The element starts before or after the current object, with their content selected.
    void PreviousObject(wxRichTextCtrl* control = nullptr);
    void NextObject(wxRichTextCtrl* control = nullptr);
    // Asks for a duration and puts a pause at the caret; false when none was given.
    bool InsertPauseObject(wxRichTextCtrl* control = nullptr);
    // A speech element around the selection (empty at the caret), with the properties chosen in
    // the Speech Properties dialog.
    bool InsertSpeechObject(wxRichTextCtrl* control = nullptr);
    // The same in the given editor, for its own commands.
    static bool InsertPauseObjectIn(wxRichTextCtrl* editor);
    static bool InsertSpeechObjectIn(wxRichTextCtrl* editor);
    // The editor's selection as a new word of one of the current project's lexicons, through the
    // lexicon's own prompts: a project without a lexicon is offered one, several are chosen from.
    // False when nothing was added.
    bool AddPronunciation(wxRichTextCtrl* control = nullptr);
    static bool AddPronunciationIn(wxRichTextCtrl* editor);
    // The two questions the command may ask; tests answer them. Null restores the toolkit's boxes.
    // `create` answers whether to make a lexicon; `choose` gives the index of the title chosen, or
    // -1 for Cancel.
    using LexiconCreatePrompt = std::function<bool(wxWindow* parent)>;
    using LexiconChoicePrompt = std::function<int(wxWindow* parent, const wxArrayString& titles)>;
    static void SetLexiconPrompts(LexiconCreatePrompt create, LexiconChoicePrompt choose);
    // The properties of the element at the caret edited; false when there is none to edit.
    bool EditObject(wxRichTextCtrl* control = nullptr);
    // The information pane describes the object, or says how to use the page without one.
    void ShowObjectInfo(const wxRichTextObject* object);
    static wxString GetHelpHtml();

    // A pause is two durations: "500" is "500ms 0ms", "2s" is "2s 0ms"; blanks around are dropped.
    static wxString NormalisePauseText(const wxString& text);
    // The duration prompt; tests answer it. Null restores the toolkit's prompt.
    using PausePrompt = std::function<wxString(wxWindow* parent, const wxString& value)>;
    static void SetPausePrompt(PausePrompt prompt);

    // Reading with the sentence being read highlighted, for engines that report the bookmarks of
    // what they read. Begin wraps every sentence of the control's text in a marker numbered from 1
    // ("marker1", ...) that the speech markup carries as a bookmark, and draws the highlight in the
    // profile's "Highlight background colour" (pale yellow when it has none that can be read). The
    // undo history is cleared at the start and, when markers went, at the end; ending restores the
    // caret, the focus container and the editor highlighting setting.
    void BeginHighlighting(qbProject* project, int documentId, wxRichTextCtrl* control);
    // The marker of that "Id" highlighted, the one before drawn as it was; false when not reading
    // with highlighting, without the document's editor or without that marker.
    bool HighlightMarker(const wxString& name);
    void EndHighlighting();
    bool IsHighlighting() const { return m_highlight.active; }
    // An engine's progress report: each bookmark named "marker..." highlighted, once per report.
    // Answers how many were highlighted.
    int HandleSpeechProgress(const wxTTSMarkerArray& markers);
    // Whether reading the project with the settings' engine highlights: the profile asks for it and
    // the engine reports bookmarks.
    static bool ShouldHighlight(const qbProject& project, const wxTTSSpeechSettings& settings,
                                const wxTextToSpeech& facade);
    // The speech preferences with the configuration's speech profile laid over them; false when the
    // project has no configuration or profile, leaving settings as they were.
    static bool GetProfileSpeechSettings(const qbProject& project, wxTTSSpeechSettings& settings);
    // What Play reads (the selection, else from the caret on, else all the text; elements cut by
    // the selection left out whole) written to the path as the speech markup the configuration's
    // profile chooses, with its markup options and its lexicons' pronunciations. False, writing
    // nothing, without a profile or when its engine reads no speech markup.
    static bool WriteSpeechMarkup(qbProject& project, wxRichTextCtrl& editor, wxTextToSpeech& facade,
                                  const wxString& path);

private:
    void FocusEditor(wxRichTextCtrl* control);
    void OnSpeechMarker(wxTTSEvent& event);
    void OnSpeechFinished(wxTTSEvent& event);
    // The editor of the document read with highlighting; none when it has gone.
    wxRichTextCtrl* FindHighlightedEditor() const;

    struct HighlightRecord
    {
        qbProject* project = nullptr;
        int documentId = 0;
        long insertionPoint = 0;
        wxRichTextSelection selection;
        bool active = false;
    };
    HighlightRecord m_highlight;

    qbSpeechControlsPanel* m_controls = nullptr;
    tsView* m_view = nullptr;
    qbProject* m_boundProject = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbSpeechPalettePanel);
};
