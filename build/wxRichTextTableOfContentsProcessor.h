#pragma once

// Contents-table generation: bookmark names and the link targets of navigation entries
// ("<document id>" or "<document id>,<bookmark>").

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

class wxRichTextObject;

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

    // A plain-text object with at least one character above the space.
    static bool HasVisibleText(const wxRichTextObject* object);

private:
    wxDECLARE_DYNAMIC_CLASS(wxRichTextTableOfContentsProcessor);
};
