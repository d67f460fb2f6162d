#pragma once

// Spelling marks while the user types. The checker is one object for the whole application, found through
// Get(); each extended rich-text control has a helper that schedules checks for it and builds the spelling
// context menu. Marks are the text-run property "_spell-markup" (the misspelt word); drawing them is the
// control's highlighting.

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/longlong.h>
#include <wx/menu.h>
#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/timer.h>

class wxRichTextActiveSpellCheckHelper;
class wxRichTextCtrl;

class wxRichTextActiveSpellCheck : public wxObject
{
public:
    enum
    {
        // Re-mark the typed character's paragraph at once.
        ModeImmediate = 1,
        // Check the whole control once the user has paused for the delay.
        ModeDelayed = 2
    };
    enum
    {
        ID_SUGGESTION_FIRST = 7085,
        ID_SUGGESTION_LAST = 7089,
        ID_IGNORE = 7090,
        ID_ADD = 7092,
        ID_RECHECK = 7093,
        ID_OPTIONS = 7094,
        ID_WEB = 7095
    };

    // Becomes the application's checker.
    wxRichTextActiveSpellCheck();
    ~wxRichTextActiveSpellCheck() override;

    // The application's checker; null when there is none.
    static wxRichTextActiveSpellCheck* Get() { return sm_current; }
    // The checker exists and is enabled.
    static bool IsActive() { return sm_current && sm_current->IsEnabled(); }

    virtual bool CheckParagraphAt(wxRichTextCtrl* control, long position, int keyCode);
    // Marks the whole buffer, then merges equal neighbouring runs.
    virtual bool MarkBuffer(wxRichTextBuffer* buffer);
    // Marks the control's whole buffer (leaving the word at the caret alone when it has the focus) and
    // repaints it.
    virtual bool CheckControl(wxRichTextCtrl* control, long position);
    // Removes every mark, then merges runs.
    virtual bool ClearMarks(wxRichTextBuffer* buffer);
    virtual bool OnWordListChanged(wxRichTextCtrl* control, const wxString& word);
    // The marking pass over `range` ((-1, -1): everything) of the buffer; `changed` gets the range of the
    // top-level paragraphs whose marks changed.
    virtual bool UpdateMarks(wxRichTextParagraphLayoutBox* buffer, wxRichTextParagraphLayoutBox* focus,
                             long caret, bool checkWords, bool flag, const wxRichTextRange& range,
                             wxRichTextRange& changed) = 0;
    virtual wxArrayString SuggestFor(const wxString& word) = 0;
    virtual bool OnRecheckCommand(wxRichTextCtrl* control, wxCommandEvent& event) = 0;
    virtual bool ShowSpellingOptions(wxRichTextCtrl* control, wxCommandEvent& event) = 0;
    virtual bool AddWordFromMenu(wxRichTextCtrl* control, const wxString& word) = 0;
    virtual bool IgnoreWordFromMenu(wxRichTextCtrl* control, const wxString& word) = 0;
    virtual bool SearchWebForWord(wxRichTextCtrl* control, const wxString& word);
    // The suggestions (at most five and the limit), Add, Ignore, Web, Options and the normal menu under
    // "More". The caller owns the menu.
    virtual wxMenu* CreateSpellingMenu(wxRichTextActiveSpellCheckHelper* helper, wxMenu* normalMenu);
    // A command of the spelling menu; false for ids it does not know.
    virtual bool ProcessMenuCommand(wxRichTextActiveSpellCheckHelper* helper, wxCommandEvent& event);
    virtual bool ExtraHook() { return true; }

    // Marks every shown control whose spelling is active, except `except`, or takes the marks away
    // while checking is off; for a change of the word lists or of the switch.
    void MarkAllControls(wxRichTextCtrl* except = nullptr);

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    int GetSuggestionLimit() const { return m_suggestionLimit; }
    void SetSuggestionLimit(int limit) { m_suggestionLimit = limit; }
    int GetDelay() const { return m_delay; }
    void SetDelay(int milliseconds) { m_delay = milliseconds; }

    // The marks' property names.
    static const wxString& MarkProperty();
    static const wxString& NewMarkProperty();

protected:
    // Joins equal neighbouring runs of the whole buffer (marking splits runs at word ends).
    static void MergeRuns(wxRichTextBuffer* buffer);

    bool m_enabled = false;
    int m_mode = ModeImmediate;
    int m_suggestionLimit = 10;
    int m_delay = 1000;

private:
    static wxRichTextActiveSpellCheck* sm_current;

    wxDECLARE_ABSTRACT_CLASS(wxRichTextActiveSpellCheck);
};

// One per control: schedules that control's checks and prepares its spelling menu.
class wxRichTextActiveSpellCheckHelper
{
public:
    explicit wxRichTextActiveSpellCheckHelper(wxRichTextCtrl* control);
    virtual ~wxRichTextActiveSpellCheckHelper() = default;

    // After a typed character (key code 10 for Enter); position = caret + 1.
    virtual void OnCharTyped(long position, int keyCode);
    // A spelling menu for a marked word under the position, or null for the normal menu.
    virtual wxMenu* PrepareContextMenu(wxMenu* normalMenu, long position);
    virtual void OnTextUpdated();
    virtual void OnIdleCheck();
    virtual void CheckNowIfPending();
    virtual void CheckNow(bool ignoreCaret);

    bool IsCheckPending() const { return m_pendingTime != 0; }
    void SetPendingTime(wxLongLong time) { m_pendingTime = time; }
    wxRichTextCtrl* GetControl() const { return m_control; }
    wxRichTextObject* GetObject() const { return m_object; }
    const wxArrayString& GetSuggestions() const { return m_suggestions; }
    const wxString& GetWord() const { return m_word; }
    long GetWordStart() const { return m_wordStart; }

private:
    // A check put off until the user pauses; the idle pass after the delay makes it.
    void PutOffCheck();

    wxLongLong m_pendingTime = 0;
    // Wakes idle time once the delay is over: a resting program has no other reason to go idle.
    wxTimer m_delayTimer;
    wxRichTextObject* m_object = nullptr;
    wxRichTextCtrl* m_control;
    wxArrayString m_suggestions;
    wxString m_word;
    long m_wordStart = 0;
};
