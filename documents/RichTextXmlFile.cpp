/*
 * Saves a rich-text buffer as an XML file, reads one back, and puts such content into an editor.
 * Reading is a chain of checks in a fixed order: the size before memory is taken, the XML
 * structure before the toolkit parses it, and the stated picture sizes before the buffer is handed
 * over. Each failure fills the error text and returns false. ReplaceRichTextContentWithUndo is a
 * separate step that takes a buffer already loaded.
 */
#include "documents/RichTextXmlFile.h"

#include "formats/SafeXmlDocument.h"
#include "foundation/PictureHeaders.h"
#include "richtextutils/PageStyleStream.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextxml.h>
#include <wx/txtstrm.h>
#include <wx/wfstream.h>

#include <vector>

namespace {

// Every picture of the buffer, boxes and tables included, walked without recursion.
wxString PictureRefusal(wxRichTextBuffer& buffer, const wxString& path)
{
    // Objects still to be visited. Nesting depth costs heap memory here, not call stack.
    std::vector<wxRichTextObject*> pending{&buffer};
    while (!pending.empty()) {
        wxRichTextObject* object = pending.back();
        pending.pop_back();
        if (auto* image = wxDynamicCast(object, wxRichTextImage)) {
            wxRichTextImageBlock& block = image->GetImageBlock();
            // A picture without data has nothing to decode and is passed over.
            if (!block.IsOk())
                continue;
            wxMemoryInputStream stream(block.GetData(), block.GetDataSize());
            wxSize size;
            // Only the header is read, so a picture that states a huge size is turned down without
            // being decoded.
            if (!ReadPictureHeaderSize(stream, block.GetImageType(), size))
                return wxString::Format(_("Sorry, %s holds a picture that cannot be read."), path);
            // The product is taken in 64 bits: 50000 by 50000 is 2,500,000,000, more than a 32-bit
            // int holds.
            if (size.x > kLongestPictureSide || size.y > kLongestPictureSide ||
                static_cast<long long>(size.x) * size.y > kMostPicturePixels)
                return wxString::Format(_("Sorry, %s holds a picture of %d by %d pixels, too large to show."),
                                        path, size.x, size.y);
            continue;
        }
        if (auto* composite = wxDynamicCast(object, wxRichTextCompositeObject))
            for (wxRichTextObjectList::compatibility_iterator node = composite->GetChildren().GetFirst(); node;
                 node = node->GetNext())
                pending.push_back(node->GetData());
    }
    return wxString();
}

} // namespace

bool SaveRichTextXmlFile(const wxRichTextBuffer& buffer, const wxString& path, wxString& error)
{
    error.clear();
    const wxString xml = RichTextBufferToXmlText(buffer);
    if (xml.empty()) {
        error = wxString::Format(_("Sorry, this document could not be written as XML to %s."), path);
        return false;
    }
    wxFFileOutputStream file(path, "wb");
    if (!file.IsOk()) {
        error = wxString::Format(_("Sorry, %s could not be created."), path);
        return false;
    }
    {
        // The inner block ends the text stream before the file is closed, since it still refers to
        // the file.
        wxTextOutputStream text(file, wxEOL_NATIVE, wxConvUTF8);
        text.WriteString(xml);
        text.Flush();
    }
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here first.
    // The incomplete file stays where it is.
    if (!file.Close() || file.GetLastError() != wxSTREAM_NO_ERROR) {
        error = wxString::Format(_("Sorry, %s could not be written in full."), path);
        return false;
    }
    return true;
}

bool ReadRichTextXmlFile(const wxString& path, wxRichTextBuffer& buffer, wxString& error)
{
    error.clear();
    buffer.ResetAndClearCommands();
    if (!wxFileName::FileExists(path)) {
        error = wxString::Format(_("Sorry, %s could not be found."), path);
        return false;
    }
    const wxULongLong length = wxFileName::GetSize(path);
    if (length == wxInvalidSize || length > kLargestRichTextXmlFile) {
        error = wxString::Format(_("Sorry, %s is too large to load (more than %d MB)."), path,
                                 static_cast<int>(kLargestRichTextXmlFile / (1024 * 1024)));
        return false;
    }
    // Held in memory so that the check and the toolkit's reader see the same bytes, even if the
    // file changes meanwhile.
    std::vector<char> bytes(static_cast<size_t>(length.GetValue()));
    {
        wxFFile file(path, "rb");
        // An empty file skips the read and goes on to the XML check.
        if (!file.IsOpened() || (!bytes.empty() && file.Read(bytes.data(), bytes.size()) != bytes.size())) {
            error = wxString::Format(_("Sorry, %s could not be read."), path);
            return false;
        }
    }

    // The toolkit's reader expands whatever entities a document type declares and recurses once per
    // level, so the bytes pass our own reader first.
    {
        SafeXmlDocument check;
        check.SetLimits(SafeXmlDocument::kDefaultMaxDepth, kLargestRichTextXmlFile, 4 * SafeXmlDocument::kDefaultMaxNodes);
        if (!check.Load(bytes.data(), bytes.size(), path)) {
            error = check.GetError();
            return false;
        }
        // Well-formed XML of another kind stops here; the root's name must match exactly.
        if (!check.GetRoot() || check.GetRoot()->GetName() != "richtext") {
            error = wxString::Format(_("Sorry, %s is not a document saved as XML."), path);
            return false;
        }
    }

    bool loaded = false;
    {
        // Silences the toolkit's own log messages while it reads; the caller gets the error text
        // instead.
        wxLogNull quiet;
        wxRichTextXMLHandler handler(wxS("XML"), wxS("xml"), wxRICHTEXT_TYPE_XML);
        handler.SetFlags(0);
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        loaded = handler.LoadFile(&buffer, stream);
    }
    if (!loaded) {
        // A failed load may have filled part of the buffer.
        buffer.ResetAndClearCommands();
        error = wxString::Format(_("Sorry, %s could not be read as a document."), path);
        return false;
    }
    // An empty answer means that no picture was refused, so the same string serves as result and
    // message.
    error = PictureRefusal(buffer, path);
    if (!error.empty()) {
        buffer.ResetAndClearCommands();
        return false;
    }
    buffer.UpdateRanges();
    return true;
}

bool ReplaceRichTextContentWithUndo(wxRichTextCtrl& ctrl, const wxRichTextBuffer& content, const wxString& name)
{
    if (!ctrl.IsEditable())
        return false;
    wxRichTextBuffer& target = ctrl.GetBuffer();
    // The whole document is replaced, not the box or cell the caret may stand in.
    ctrl.SetFocusObject(&target, false);
    // Drops the selection, which refers to text about to be deleted.
    ctrl.SelectNone();
    // Deletion, insertion and the removal of the leftover paragraph all fall inside this batch, so
    // one undo takes back the three together.
    ctrl.BeginBatchUndo(name);
    const long end = target.GetOwnRange().GetEnd();
    // Stops one position short of the end, which leaves an empty paragraph. An already empty
    // document has nothing to delete.
    if (end > 0)
        target.DeleteRangeWithUndo(wxRichTextRange(0, end - 1), &ctrl);
    if (content.GetChildCount() > 0) {
        // The content is const, and its sheet and partial-paragraph flag must change before
        // insertion, so a copy is used.
        wxRichTextBuffer copy;
        copy.Copy(content);
        copy.SetStyleSheet(nullptr);
        copy.SetPartialParagraph(false);
        copy.UpdateRanges();
        target.InsertParagraphsWithUndo(0, copy, &ctrl, 0);
        // The empty paragraph the deletion left now trails the inserted text.
        const long last = target.GetOwnRange().GetEnd();
        wxRichTextObjectList::compatibility_iterator tail = target.GetChildren().GetLast();
        auto* trailing = tail ? wxDynamicCast(tail->GetData(), wxRichTextParagraph) : nullptr;
        // The paragraph is removed only if there are more paragraphs than were inserted and the
        // last one has no text and at most one child. A picture has no text either but takes up a
        // position, and the length test is there for such cases.
        if (trailing && target.GetChildCount() > copy.GetChildCount() && trailing->GetRange().GetLength() <= 1 &&
            trailing->GetChildCount() <= 1 && trailing->GetTextForRange(trailing->GetRange()).empty() && last > 0)
            target.DeleteRangeWithUndo(wxRichTextRange(last - 1, last - 1), &ctrl);
    }
    ctrl.EndBatchUndo();
    ctrl.SetInsertionPoint(0);
    ctrl.LayoutContent();
    ctrl.Refresh();
    return true;
}
