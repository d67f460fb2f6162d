#pragma once

// The "Errors" page of the output window: the messages of the last compile or check of a project,
// filtered by the reporting level, sorted, copied and explained. The messages belong to the
// project (its full and its shown list); the window only shows them.

#include <wx/htmllbox.h>
#include <wx/panel.h>

#include <functional>

class qbProject;
class ebEpubError;
class ebEpubErrors;
class ebEpubHints;
class qbErrorDetailsWindow;
class wxRichTextCtrl;
class wxChoice;
class wxListBox;
class wxStaticText;
class wxBitmapButton;
class wxColourData;
class wxMenu;

// The four message colours by severity 1 to 4, as HTML colour texts.
class qbErrorColourSet
{
public:
    qbErrorColourSet() { SetDefaults(); }
    void SetDefaults();
    // Empty outside 1 .. 4.
    wxString GetColour(int severity) const;
    void SetColour(int severity, const wxString& colour);
    static wxString GetName(int severity);
    size_t GetCount() const { return 4; }

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    // -1 small, 0 normal, 1 large.
    int GetFontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size; }

private:
    wxString m_colours[4];
    bool m_enabled = true;
    int m_fontSize = 0;
};

// The settings the message window reads and changes: "Misc/Verbosity", "Misc/SortErrors",
// "General/AutoShowErrorWindow" and the message colours. One per process; the application copies
// its own settings in at start-up and reads them back when it saves.
struct qbBookErrorSettings
{
    int verbosity = 1;
    int sortErrors = 0;
    bool autoShowErrorWindow = false;
    // "Auto-show error details": choosing a program message with a place brings the Details page
    // forward.
    bool autoShowErrorDetails = true;
    qbErrorColourSet colours;
    // The application's advice for the program's own messages; none until the application installs
    // its table.
    const ebEpubHints* programHints = nullptr;
    // Told after the window changed the level, the order or the colours.
    std::function<void()> changed;

    static qbBookErrorSettings& Get();
    void NotifyChanged() const
    {
        if (changed)
            changed();
    }
};

// The text with every " KB" and the digits after it turned into a "kb:" link; each id found is added
// to the ids.
wxString LinkifyKnowledgeBaseIds(const wxString& text, wxArrayString& ids);

class qbErrorHtmlListBox : public wxHtmlListBox
{
public:
    qbErrorHtmlListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0);

    qbProject* GetSource() const { return m_source; }
    void SetSource(qbProject* project) { m_source = project; }
    virtual void RefreshList();

    // The markup of one message row; empty without a source or beyond the shown messages.
    static wxString MessageMarkup(const ebEpubError& message, const qbErrorColourSet& colours);

protected:
    wxString OnGetItem(size_t n) const override;

private:
    qbProject* m_source = nullptr;
};

// The four message colours, each row painted in its colour, for the preferences: a double-click or
// the context menu sets a colour or resets one or all of them.
class qbErrorColourHtmlListBox : public qbErrorHtmlListBox
{
public:
    enum
    {
        ID_RESET_COLOUR = 2500,
        ID_RESET_ALL_COLOURS = 2501,
        ID_SET_COLOUR = 2502
    };

    qbErrorColourHtmlListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize, long style = 0);

    qbErrorColourSet* GetColourSet() const { return m_colours; }
    void SetColourSet(qbErrorColourSet* colours) { m_colours = colours; }
    void RefreshList() override;

    // Pops the colour menu up at the mouse, after PrepareColourMenu.
    void ShowColourMenu();
    // Selects the first row when none is current; answers whether there is a set to act on.
    bool PrepareColourMenu();
    // The colour menu as it pops up.
    static wxMenu* MakeColourMenu();

    // The colour dialog's data kept between uses of Set Colour during the run (custom colours).
    static wxColourData& GetSharedColourData();
    // The colour dialog of Set Colour: answers whether a colour was chosen. Tests replace it.
    using ColourChooser = std::function<bool(wxWindow* parent, wxColourData& data)>;
    static void SetColourChooser(ColourChooser chooser);

    void SetColour();
    void ResetColour();
    void ResetAllColours();

protected:
    wxString OnGetItem(size_t n) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;

private:
    void OnContextMenu(wxContextMenuEvent& event);
    void OnDoubleClick(wxCommandEvent& event);
    void OnMenu(wxCommandEvent& event);

    qbErrorColourSet* m_colours = nullptr;
};

class qbBookErrorWindow : public wxPanel
{
public:
    qbBookErrorWindow() = default;
    qbBookErrorWindow(wxWindow* parent, wxWindowID id = 27250, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL)
    {
        Create(parent, id, pos, size, style);
    }
    bool Create(wxWindow* parent, wxWindowID id = 27250, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // Everything a build or check wants shown comes through here. A project of null clears the
    // window; notChecked says the book has not been checked yet. An extra text starting with "|"
    // after a summary ending in "." loses its "|".
    void ShowMessages(qbProject* project, const wxString& bookPath, const wxString& extra = wxEmptyString,
                      bool notChecked = false);
    // Rebuilds the shown list from the full list at the reporting level and shows it again.
    void RefreshMessages();
    void SyncReportingChoice();

    void SetHtmlMode(bool coloured);
    bool IsHtmlMode() const { return m_coloured; }

    void SelectMessage(int index);
    bool CanGoToPrevious() const;
    bool CanGoToNext() const;
    // Selects the neighbouring message and locates its place, as the Previous/Next Error commands do.
    void GoToPrevious();
    void GoToNext();
    int GetSelection() const;
    int GetCount() const;
    void SetSelection(int index);

    // The shown messages as text with CR LF line ends: each message, then its tip indented.
    wxString GetMessagesText() const;
    bool CopyMessages();
    void SortAlphabetically();
    void SortChronologically();

    qbProject* GetProject() const { return m_project; }
    const wxString& GetBookPath() const { return m_bookPath; }
    bool IsNotChecked() const { return m_notChecked; }
    wxString GetSummary() const;
    wxString GetTipLine() const;
    wxListBox* GetPlainList() const { return m_plainList; }
    qbErrorHtmlListBox* GetColouredList() const { return m_colouredList; }
    wxChoice* GetReportingChoice() const { return m_reportingChoice; }
    // Details of the chosen message go here when it is set (the output window's "Details" page).
    void SetDetailsWindow(qbErrorDetailsWindow* details);
    qbErrorDetailsWindow* GetDetailsWindow() const { return m_details; }

    // Flags of Locate and LocateMessage.
    enum
    {
        // The editor's focus comes forward at the next idle time.
        LocateDeferred = 1,
        // Validator messages are not shown in the book viewer.
        LocateNoViewer = 2
    };

    // The message's own advice, else the application's, else the shown list's, else an apology.
    wxString GetTip(const ebEpubError& message) const;
    void ShowTipLine(int index);
    bool ShouldShowDetails(int index) const;
    // An index outside the shown list clears the Details page.
    void ShowMessageDetails(int index, bool bringForward, bool defer);
    void ClearMessageDetails();
    void LocateMessage(qbProject* project, ebEpubErrors& messages, int index, int flags);
    // With the window's project and its shown list.
    void Locate(int index, int flags);
    // As a double-click or Enter on the message does.
    void ActivateMessage(int index);
    // Selects the message's place in the control: its paragraph (or the box or cell inside it), the
    // characters of its range, or the whole paragraph when the range lies beyond it. Compares the
    // text there with the message's original text and keeps the message's mismatch flag; true when
    // that flag changed. False, and nothing selected, when the paragraph does not exist.
    static bool SelectMessagePlace(wxRichTextCtrl* control, ebEpubError& message, bool* mismatchChanged = nullptr);
    // The context menu of the lists, as it pops up.
    wxMenu* MakeContextMenu() const;

private:
    // The project manager's current project, when it is one of ours.
    static qbProject* CurrentProject();
    wxWindow* GetDialogParentWindow();
    void CreateControls();
    void RefreshColouredList();
    void LocateInText(qbProject* project, ebEpubError& message, int index, int flags);
    void SelectDetailsPage();
    void LocateSelection();
    void OnIdle(wxIdleEvent& event);
    void OnMessageActivated(wxCommandEvent& event);
    void OnListKey(wxKeyEvent& event);
    void OnStatusButton(wxCommandEvent& event);

    void OnMessageSelected(wxCommandEvent& event);
    void OnReportingLevel(wxCommandEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnMenu(wxCommandEvent& event);

    qbProject* m_project = nullptr;
    wxString m_bookPath;
    bool m_notChecked = true;
    bool m_coloured = false;
    bool m_settingChoice = false;

    wxBitmapButton* m_statusButton = nullptr;
    wxStaticText* m_summary = nullptr;
    wxListBox* m_plainList = nullptr;
    qbErrorHtmlListBox* m_colouredList = nullptr;
    wxChoice* m_reportingChoice = nullptr;
    wxStaticText* m_tipLine = nullptr;
    qbErrorDetailsWindow* m_details = nullptr;
    // One-shot requests serviced at the next idle time, after the list finished its event.
    bool m_selectDetailsPage = false;
    bool m_focusEditor = false;
};
