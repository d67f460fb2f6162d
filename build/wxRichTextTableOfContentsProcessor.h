#pragma once

// Contents-table generation: bookmark names and the link targets of navigation entries
// ("<document id>" or "<document id>,<bookmark>").

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

class ebNavMap;
class wxRichTextLinkStyles;
class wxRichTextObject;
class wxRichTextParagraphLayoutBox;
class wxTOCInfo;

// What one section contributes and how: its place and title, the flags its entries get, and the
// counters and names that belong to the whole build.
struct wxTOCSectionScan
{
    int depth = 1;
    long documentId = -1;
    wxString title;
    bool showInToc = true;
    bool showInNavMap = true;
    wxString bookmarkPrefix;
    // Bookmarks already in the section.
    wxArrayString namesInUse;
    // In and out: changes made to the section's text (the caller stores it back when above 0),
    // automatic bookmark names formed in the build, headings whose style matched a level.
    int changes = 0;
    int bookmarkCounter = 0;
    int matchedHeadings = 0;
};

class wxRichTextTableOfContentsProcessor : public wxObject
{
public:
    // "auto_bookmark_<prefix><n>" not among the names in use. The counter belongs to the whole build and
    // advances for every name formed, taken or not; the new name is not added to the list.
    static wxString MakeUniqueBookmarkName(const wxString& prefix, int& counter,
                                           const wxArrayString& namesInUse);

    // True when the part before the first "," is a decimal number (optionally signed). The bookmark is
    // left untouched when there is no comma.
    static bool ParseDocumentLinkTarget(const wxString& target, long& documentId, wxString& bookmark);
    static wxString MakeDocumentLinkTarget(long documentId, const wxString& bookmark);

    // Every character other than a letter, digit, "-" or "_" becomes "_".
    static wxString MakeSafeBookmarkName(const wxString& name);
    // False with a message naming the first character a bookmark name cannot hold.
    static bool ValidateBookmarkName(const wxString& name, wxString& message);

    // Appends the section's entries to the map and gives headings without an anchor a bookmark.
    // Answers the number of heading entries, else 1 when the section got an entry of its own (or
    // would have, but its title is listed for removal), else 0.
    static int CollectSectionEntries(const wxTOCInfo& info, wxRichTextParagraphLayoutBox& container,
                                     ebNavMap& map, wxTOCSectionScan& scan);
    // One paragraph per entry shown in the contents (grouped levels share one), linked to its
    // target; entries of the contents page itself are left out. Answers the number written.
    static int WriteEntries(const wxRichTextLinkStyles& linkStyles, const wxTOCInfo& info,
                            const ebNavMap& map, wxRichTextParagraphLayoutBox& container,
                            long contentsPageId);
    // The link style the project assigns to contents entries; empty when none.
    static wxString GetContentsLinkStyle(const wxRichTextLinkStyles& linkStyles);

    // A plain-text object with at least one character above the space.
    static bool HasVisibleText(const wxRichTextObject* object);

private:
    wxDECLARE_DYNAMIC_CLASS(wxRichTextTableOfContentsProcessor);
};
