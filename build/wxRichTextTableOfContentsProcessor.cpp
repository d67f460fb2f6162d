#include "build/wxRichTextTableOfContentsProcessor.h"

#include <wx/intl.h>
#include <wx/richtext/richtextbuffer.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextTableOfContentsProcessor, wxObject);

namespace {

bool IsBookmarkCharacter(wxUniChar c)
{
    return wxIsalnum(c) || c == '-' || c == '_';
}

} // namespace

wxString wxRichTextTableOfContentsProcessor::MakeUniqueBookmarkName(const wxString& prefix, int& counter,
                                                                    const wxArrayString& namesInUse)
{
    wxString name;
    while (name.empty() || namesInUse.Index(name) != wxNOT_FOUND) {
        name = wxString::Format("auto_bookmark_%s%d", prefix, counter);
        ++counter;
    }
    return name;
}

bool wxRichTextTableOfContentsProcessor::ParseDocumentLinkTarget(const wxString& target, long& documentId,
                                                                 wxString& bookmark)
{
    const int comma = target.Find(',');
    const wxString idPart = comma == wxNOT_FOUND ? target : target.Left(comma);
    if (comma != wxNOT_FOUND)
        bookmark = target.Mid(comma + 1);
    size_t start = 0;
    if (!idPart.empty() && (idPart[0] == '-' || idPart[0] == '+'))
        start = 1;
    if (start >= idPart.length())
        return false;
    for (size_t i = start; i < idPart.length(); ++i)
        if (idPart[i] < '0' || idPart[i] > '9')
            return false;
    long id = 0;
    if (!idPart.ToCLong(&id))
        return false;
    documentId = id;
    return true;
}

wxString wxRichTextTableOfContentsProcessor::MakeDocumentLinkTarget(long documentId, const wxString& bookmark)
{
    wxString target = wxString::Format("%ld", documentId);
    if (!bookmark.empty())
        target << "," << bookmark;
    return target;
}

wxString wxRichTextTableOfContentsProcessor::MakeSafeBookmarkName(const wxString& name)
{
    wxString safe(name);
    for (auto it = safe.begin(); it != safe.end(); ++it)
        if (!IsBookmarkCharacter(*it))
            *it = '_';
    return safe;
}

bool wxRichTextTableOfContentsProcessor::ValidateBookmarkName(const wxString& name, wxString& message)
{
    for (wxUniChar c : name) {
        if (!IsBookmarkCharacter(c)) {
            message = wxString::Format(_("Sorry, '%s' is not allowed."), wxString(c));
            return false;
        }
    }
    return true;
}

bool wxRichTextTableOfContentsProcessor::HasVisibleText(const wxRichTextObject* object)
{
    const auto* text = wxDynamicCast(object, wxRichTextPlainText);
    if (!text)
        return false;
    for (wxUniChar c : text->GetText())
        if (c > 32)
            return true;
    return false;
}
