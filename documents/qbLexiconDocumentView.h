#pragma once

// The window in which a lexicon document is edited: the number of entries, a list with one row
// per entry, buttons to add, edit, delete, clear, import and export entries, and a search row
// that steps through the entries whose spellings contain a text.

#include "framework/tsView.h"

#include <wx/htmllbox.h>
#include <wx/panel.h>

#include <functional>

class qbLexiconDocument;
class qbLexiconDocumentPanel;
class tsViewContainerWindow;
class wxStaticText;
class wxTextCtrl;
class wxTTSLexicon;
class wxTTSLexiconEntry;
class wxTTSLexiconEntryPhoneme;

class qbLexiconListBox : public wxHtmlListBox
{
public:
    qbLexiconListBox() = default;
    qbLexiconListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = 0);

    // Not owned; none while the panel is detached.
    void SetLexicon(const wxTTSLexicon* lexicon) { m_lexicon = lexicon; }
    const wxTTSLexicon* GetLexicon() const { return m_lexicon; }
    // The first spelling of the selected entry, "Unnamed" without one; empty with no selection.
    wxString GetSelectedEntryName() const;
    wxString OnGetItem(size_t n) const override;

private:
    const wxTTSLexicon* m_lexicon = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbLexiconListBox);
};

class qbLexiconDocumentView : public tsView
{
public:
    qbLexiconDocumentView();
    ~qbLexiconDocumentView() override;

    bool Activate() override;
    bool Close(int flags) override;
    bool TransferToDocument(tsDocument* document) override;
    bool UpdateFromDocument(tsDocument* document) override;
    bool CreateWindow(wxWindow* parent) override;
    bool DestroyWindow() override;
    bool SetFocus() override;
    bool ResetContent() override { return true; }
    bool ShowProperties(wxWindow* parent) override;

    qbLexiconDocument* GetLexiconDocument() const;
    qbLexiconDocumentPanel* GetPanel() const { return m_panel; }

private:
    tsViewContainerWindow* m_containerWindow = nullptr;
    qbLexiconDocumentPanel* m_panel = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbLexiconDocumentView);
};

class qbLexiconDocumentPanel : public wxPanel
{
public:
    qbLexiconDocumentPanel() = default;
    qbLexiconDocumentPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();
    bool TransferDataToWindow() override;

    void SetDocument(qbLexiconDocument* document);
    qbLexiconDocument* GetDocument() const { return m_document; }
    void SetView(qbLexiconDocumentView* view) { m_view = view; }

    void UpdateEntryCount();
    // Selects the row (-1: keeps the current one, else the first) and redraws the list.
    void UpdateList(int index);

    // Asks for a spelling and its pronunciation; true when an entry was added.
    bool AddEntry(const wxString& defaultSpelling);
    // Adds the entry the phoneme dialog gave back: the "sounds-like" item becomes its alias. One
    // undoable step; false, after telling the user, for a spelling already used.
    bool AddNewEntry(const wxString& spelling, const wxTTSLexiconEntryPhoneme& pronunciation);
    bool EditEntry();
    // The selected entry's pronunciation replaced, as one undoable step; false when unchanged.
    bool ReplaceSelectedEntry(const wxTTSLexiconEntry& entry);
    bool DeleteEntry();
    bool ClearAll();
    bool ImportLexicon();
    // Reads the file into the entries (emptied first with clear) as one undoable step; false,
    // after telling the user, with the entries unchanged when the file cannot be read.
    bool ImportLexiconFile(const wxString& path, const wxString& typeName, const wxString& alphabet, bool clear);
    bool ExportLexicon();
    void Search();
    void ClearSearch();
    // Shows result n of the current search.
    void ShowSearchResult(int n);

    bool IsWritable() const;
    bool HasLoadedLexicon() const;

    qbLexiconListBox* GetList() const { return m_list; }
    wxStaticText* GetEntryCountCtrl() const { return m_countCtrl; }
    wxTextCtrl* GetSearchCtrl() const { return m_searchCtrl; }
    wxStaticText* GetResultCtrl() const { return m_resultCtrl; }
    const std::vector<size_t>& GetSearchResults() const { return m_searchResults; }
    int GetCurrentResult() const { return m_currentResult; }

    // Where questions and messages go; tests answer them. Null restores the message boxes.
    using Question = std::function<bool(const wxString& message)>;
    static void SetQuestionHandler(Question question);

private:
    bool Ask(const wxString& message);
    void Tell(const wxString& message);
    void OnNew(wxCommandEvent& event);
    void OnEdit(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnClearAll(wxCommandEvent& event);
    void OnImport(wxCommandEvent& event);
    void OnExport(wxCommandEvent& event);
    void OnProperties(wxCommandEvent& event);
    void OnSearchText(wxCommandEvent& event);
    void OnPrevious(wxCommandEvent& event);
    void OnNext(wxCommandEvent& event);
    void OnUpdateNeedsEntry(wxUpdateUIEvent& event);
    void OnUpdateWritable(wxUpdateUIEvent& event);
    void OnUpdateAlways(wxUpdateUIEvent& event);
    void OnUpdatePrevious(wxUpdateUIEvent& event);
    void OnUpdateNext(wxUpdateUIEvent& event);

    qbLexiconDocument* m_document = nullptr;
    qbLexiconDocumentView* m_view = nullptr;
    bool m_updating = false;
    std::vector<size_t> m_searchResults;
    int m_currentResult = -1;

    wxStaticText* m_countCtrl = nullptr;
    qbLexiconListBox* m_list = nullptr;
    wxTextCtrl* m_searchCtrl = nullptr;
    wxStaticText* m_resultCtrl = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbLexiconDocumentPanel);
    wxDECLARE_EVENT_TABLE();
};
