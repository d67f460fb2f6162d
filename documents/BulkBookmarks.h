#pragma once

// Bookmarks made and taken out in bulk in one text document: bookmarks whose names match wildcard
// patterns removed, then words or sentences wrapped in identified span tags, or identifiers given to
// the span tags or paragraphs that lack them. With a selection only the selected part of the focused
// text changes; tables and text boxes inside it change whatever the selection.

#include <wx/dialog.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include <unordered_set>

class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxRichTextCtrl;
class wxUICustomization;

struct qbBulkBookmarkOptions
{
    enum Operation
    {
        SpansAroundWords = 0,
        SpansAroundSentences = 1,
        IdentifySpans = 2,
        IdentifyParagraphs = 3
    };

    bool remove = false;
    bool add = true;
    int operation = SpansAroundWords;
    // Used literally, followed by a counter.
    wxString prefix = "bookmark";
    // Wildcard patterns separated by "|".
    wxString pattern = "*";
    bool hiddenAndStandalone = true;
    bool spanObjects = true;
    bool keepExisting = true;
};

struct qbBulkBookmarkResult
{
    // One line per phase that ran: "Removed %d bookmarks." first, then the additions.
    wxString summary;
    bool changed = false;
};

// Runs the removal, then the addition, on the control's focused text; each phase is one undo step
// (wrapping makes one per text box). Nothing happens unless the control is editable and the "element"
// template is registered.
qbBulkBookmarkResult ApplyBulkBookmarks(wxRichTextCtrl* control, const qbBulkBookmarkOptions& options);

// The names a document uses, once for each place that uses one: looked up for every new name of a
// run over a whole book.
using qbUsedIdentifiers = std::unordered_multiset<wxString, wxStringHash, wxStringEqual>;
qbUsedIdentifiers MakeUsedIdentifiers(const wxArrayString& names);

// The text of the prefix and the next free counter value; the identifier is added to the used names.
wxString NextFreeIdentifier(const wxString& prefix, int& counter, qbUsedIdentifiers& used);

class qbBulkBookmarkManagementDialog : public wxDialog
{
public:
    enum
    {
        ID_BULK_BOOKMARK_DIALOG = 10000
    };

    qbBulkBookmarkManagementDialog(wxWindow* parent, wxWindowID id = ID_BULK_BOOKMARK_DIALOG,
                                   const wxString& caption = _("Manage Bookmarks"),
                                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                                   long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);

    void SetOptions(const qbBulkBookmarkOptions& options);
    qbBulkBookmarkOptions GetOptions() const;

    // False, with a message, when adding without a prefix or removing without a pattern.
    bool Validate() override;

    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }

private:
    void CreateControls();
    void OnHelp(wxCommandEvent& event);

    wxCheckBox* m_add = nullptr;
    wxComboBox* m_prefix = nullptr;
    wxChoice* m_operation = nullptr;
    wxCheckBox* m_keepExisting = nullptr;
    wxCheckBox* m_remove = nullptr;
    wxComboBox* m_pattern = nullptr;
    wxCheckBox* m_hiddenAndStandalone = nullptr;
    wxCheckBox* m_spanObjects = nullptr;

    static wxUICustomization* sm_uiCustomization;

    wxDECLARE_CLASS(qbBulkBookmarkManagementDialog);
    wxDECLARE_NO_COPY_CLASS(qbBulkBookmarkManagementDialog);
};
