#pragma once

// Tips of the day: HTML pages drawn at random from one or more collections (zip archives of
// pages, such as help books), shown one at a time with Previous and Next moving through the tips
// seen since the window opened.

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/object.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxBoxSizer;
class wxCheckBox;
class wxHtmlWindow;

class wxHtmlTipFile : public wxObject
{
public:
    wxHtmlTipFile(int id = 0, const wxString& archive = wxString()) : m_archive(archive), m_id(id) {}

    // Equal in every setting; the page lists and the last tip drawn are not compared.
    bool operator==(const wxHtmlTipFile& other) const;

    // The archive's pages become the tips, but for contents, covers and the excluded pages.
    // False, nothing changed, when the archive cannot be opened.
    virtual bool ScanArchive();
    virtual wxString ReadTipPage(const wxString& archive, const wxString& page);
    // Drops the lines from one holding the start marker to one holding the end marker.
    virtual void CutSection(wxString& text, const wxString& startMarker, const wxString& endMarker);
    // Never the tip drawn last, when there is another.
    virtual void GetRandomTip(wxString& text, int* number);
    // The page with its replacements made and its pictures taken from the archive; empty when
    // there is no such tip.
    virtual wxString GetTip(int number);

    bool m_enabled = true;
    wxString m_archive;
    wxString m_prefix = wxT("tip");
    int m_id;
    int m_tipCount = 0;
    int m_digits = 3;
    bool m_zeroBased = false;
    int m_lastTip = -1;
    bool m_listed = false;
    wxString m_cutStart;
    wxString m_cutEnd;
    wxArrayString m_pages;
    wxArrayString m_excludedPages;
    wxArrayString m_replaceFrom;
    wxArrayString m_replaceTo;
    wxString m_label;
};

class wxHtmlTipProvider : public wxObject
{
public:
    // Keeps a copy.
    void AddFile(const wxHtmlTipFile& file) { m_files.push_back(std::make_unique<wxHtmlTipFile>(file)); }
    wxHtmlTipFile* FindFile(int id) const;
    size_t GetCount() const { return m_files.size(); }
    wxHtmlTipFile& GetFile(size_t index) const { return *m_files[index]; }
    int GetEnabledCount() const;
    // A tip of the collection with the id, or of any enabled one for -1; the reference names it
    // again later ("<collection position>:<tip number>").
    wxString GetTip(int id, wxString* reference);
    wxString GetTipByRef(const wxString& reference);

private:
    std::vector<std::unique_ptr<wxHtmlTipFile>> m_files;
};

enum
{
    qbID_TIP_DIALOG = 9400,
    qbID_TIP_HTML = 9401,
    qbID_TIP_NEXT = 9402,
    qbID_TIP_SHOW_ON_STARTUP = 9403,
    qbID_TIP_PREVIOUS = 9404
};

class wxHtmlTipDialog : public wxDialog
{
public:
    wxHtmlTipDialog() = default;
    wxHtmlTipDialog(wxHtmlTipProvider* provider, wxWindow* parent, wxWindowID id, const wxString& caption,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    bool Create(wxHtmlTipProvider* provider, wxWindow* parent, wxWindowID id, const wxString& caption,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    void NextTip();
    void PreviousTip();

    const wxArrayString& GetHistory() const { return m_history; }
    int GetHistoryPosition() const { return m_position; }
    wxHtmlWindow* GetHtmlWindow() const { return m_htmlWindow; }

    // Set before showing and read back after: the user's choice of a tip at each start.
    bool m_showAtStartup = false;

private:
    void CreateControls();
    void ShowTip(const wxString& html);
    void OnNext(wxCommandEvent& event);
    void OnPrevious(wxCommandEvent& event);
    void OnUpdatePrevious(wxUpdateUIEvent& event);
    void OnClose(wxCommandEvent& event);

    wxHtmlWindow* m_htmlWindow = nullptr;
    wxCheckBox* m_showAtStartupBox = nullptr;
    wxBoxSizer* m_collectionSizer = nullptr;
    wxHtmlTipProvider* m_provider = nullptr;
    wxArrayString m_history;
    int m_position = -1;

    wxDECLARE_DYNAMIC_CLASS(wxHtmlTipDialog);
    wxDECLARE_EVENT_TABLE();
};
