#pragma once

// The program's inspector, a pane of the main window: its panel and the handler of the view that
// lists what Find All found, with each match's snippet, opening a chosen match at its place.

#include "documents/ProjectSearch.h"
#include "foundation/qbIdlePassRationing.h"
#include "richtextutils/wxRichTextInspectorPalettePanel.h"

class wxLinearDial;
class wxThumbwheel;
struct wxLinearDialSegment;

#include <functional>
#include <vector>

// What a segment of the inspector's dial is made of: a section of the content, its title and its
// kept word count (negative: not known).
struct qbNavigatorSection
{
    int id = -1;
    wxString title;
    int words = -1;

    bool operator==(const qbNavigatorSection& other) const
    {
        return id == other.id && words == other.words && title == other.title;
    }
};

class qbRichTextInspectorPalettePanel : public wxRichTextInspectorPalettePanel
{
public:
    // The program's form: the bitmap options button and the three-way scope.
    explicit qbRichTextInspectorPalettePanel(wxWindow* parent);
    ~qbRichTextInspectorPalettePanel() override;

    // Inspects the editor (null: none), listing again whenever its text changes.
    void Inspect(wxRichTextCtrl* control, int documentId);

    // The application's dialog of the inspector's settings, installed at start-up: true when the
    // writer confirmed a change.
    using OptionsDialog = std::function<bool(wxWindow* parent)>;
    static void SetOptionsDialog(OptionsDialog dialog);
    bool HasOptionsDialog() const override;

    // "ignore", "add" or "replace" on the item at the index, while it still lists the word; false
    // when nothing was done.
    bool ApplySpellingAction(int index, const wxString& word, const wxString& verb);
    // A command of a view's details panel on the chosen item: for custom checking "next",
    // "addexception" or "editpreset". False when nothing was done.
    bool ProcessItemCommand(const wxString& command);
    bool HandleCustomCheckAction(const wxString& action);

    // The thumb wheel beside the list, which moves the inspected editor's caret a line at a time,
    // a page at a time (ten lines) or to the start or end of the text.
    struct NavigatorSettings
    {
        bool shown = true;
        int friction = 10;
        int lineSpeed = 0;
        bool reverse = false;
    };
    // The application's settings, given at start-up and after the options dialog.
    static void SetNavigatorSettings(const NavigatorSettings& settings);
    static const NavigatorSettings& GetNavigatorSettings();
    void ApplyNavigatorSettings(bool relayout);
    wxThumbwheel* GetThumbwheel() const { return m_thumbwheel; }
    // The gauge of the book beside the wheel: a segment for each section of the content in proportion
    // to its words, marked at the caret; choosing a place in it opens that section there.
    wxLinearDial* GetLinearDial() const { return m_dial; }
    bool IsNavigatorShown() const;
    void EnableNavigator(bool enable);
    void ClearNavigator();
    void RebuildNavigator();
    // Rebuilds the dial when the book's sections, their titles or their kept word counts are no
    // longer what it shows; true when it did.
    bool RebuildNavigatorIfStale();
    // The dial's mark follows the inspected editor's caret line; unless forced, only when it moved.
    void UpdateNavigatorMark(bool force);
    // Opens the segment's section at the place, as a click on the dial does.
    bool GoToDialPlace(int segment, int offset);
    // Moves the caret of the inspected editor by the lines (negative: up) and selects the paragraph
    // it reaches; past the first or last line it goes on into the section before or after.
    void MoveByLines(int count);
    void GoToEnd(bool end);

protected:
    void AddExtraControls(wxSizer* outerRow, wxSizer* column) override;

private:
    void OnThumbwheel(wxScrollEvent& event);
    void OnDialSelected(wxCommandEvent& event);
    void OnNavigatorIdle(wxIdleEvent& event);
    void SelectParagraphAtLine(wxRichTextCtrl* control, long line);
    void ShowNavigatorSections(std::vector<qbNavigatorSection> sections);
    void OnOptionsDialog(wxCommandEvent& event);
    void OnEditorChanged(wxRichTextEvent& event);
    void Unwatch();

    wxWeakRef<wxRichTextCtrl> m_watched;
    wxThumbwheel* m_thumbwheel = nullptr;
    wxLinearDial* m_dial = nullptr;
    // The caret line the dial's mark shows (0 when a whole section was chosen).
    long m_lastDialLine = -1;
    wxLongLong m_lastNavigatorUpdate = 0;
    qbIdlePassLater m_navigatorPass;
    int m_navigatorDocument = -1;
    // What the dial's segments were made of.
    std::vector<qbNavigatorSection> m_navigatorSections;
};

class qbFindInspectorHandler : public wxRichTextInspectorHandler
{
public:
    static const wxString ViewName;

    qbFindInspectorHandler() : wxRichTextInspectorHandler(wxT("find")) {}

    // The handler registered for the find view, registering it the first time.
    static qbFindInspectorHandler& Get();

    void SetMatches(const std::vector<qbFindMatch>& matches) { m_matches = matches; }
    const std::vector<qbFindMatch>& GetMatches() const { return m_matches; }

    bool HandlesView(const wxString& view) const override { return view == ViewName; }
    void GetViews(wxArrayString& names, wxArrayString& titles) const override;
    wxString GetDescription(int documentId) const override;
    int GetHelpTopic(const wxString&) const override { return -1; }
    bool FillItems(wxRichTextInspectorPalettePanel* panel, const wxString& view, wxRichTextInspectorPaletteList& items,
                   wxRichTextBuffer* buffer, int documentId, int textUnit) override;
    bool FillAllDocuments(wxRichTextInspectorPalettePanel* panel, const wxString& view,
                          wxRichTextInspectorPaletteList& items, int documentId) override;
    bool GoToItem(const wxString& view, wxRichTextInspectorPaletteList& items, wxRichTextInspectorPaletteItem& item,
                  wxRichTextInspectorPalettePanel* panel, wxRichTextCtrl* control) override;
    bool ActivateItem(const wxString& view, wxRichTextInspectorPaletteList& items,
                      wxRichTextInspectorPaletteItem& item, wxRichTextInspectorPalettePanel* panel,
                      wxRichTextCtrl* control) override;
    bool ShowItemMenu(wxRichTextInspectorPalettePanel*, const wxString&, int, const wxPoint&) override
    {
        return false;
    }

private:
    // Every match, whatever the scope: the find dialog chose which documents to search.
    void Fill(wxRichTextInspectorPaletteList& items) const;

    std::vector<qbFindMatch> m_matches;
};
