#pragma once

// Rich text nested in a special object (a footnote's note text): kept in the object's "Content"
// property as the toolkit's rich-text XML, each UTF-16 code unit written as four upper-case hexadecimal
// digits, with "Version" telling how to read the digits ("1"; older objects used two digits per
// character). The record holds the content while it is edited or walked.

#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

class wxRichTextCtrl;
class wxRichTextSpecialObject;
class wxRichTextStyleSheet;

class wxRichTextBufferObjectInfo : public wxObject
{
public:
    wxRichTextBufferObjectInfo();
    // The special object's content.
    explicit wxRichTextBufferObjectInfo(const wxRichTextSpecialObject& special);
    // The content of the special object read from the object, also copied into target when given.
    explicit wxRichTextBufferObjectInfo(const wxRichTextObject* object,
                                        wxRichTextParagraphLayoutBox* target = nullptr);
    wxRichTextBufferObjectInfo(const wxRichTextBufferObjectInfo& other);
    wxRichTextBufferObjectInfo& operator=(const wxRichTextBufferObjectInfo& other);
    ~wxRichTextBufferObjectInfo() override;

    // Replace the container's children by copies of the content, or the content by copies of the
    // container's children.
    void CopyTo(wxRichTextParagraphLayoutBox* container) const;
    void CopyFrom(wxRichTextParagraphLayoutBox* container);

    // The stored form of the content; empty when it cannot be written.
    wxString GetContentText() const;
    // Reads the stored form by the current version. False only for empty text; text that does not hold
    // readable content leaves the content as it was.
    bool LoadContentText(const wxString& text);

    wxRichTextParagraphLayoutBox& GetContent() { return *m_content; }
    const wxRichTextParagraphLayoutBox& GetContent() const { return *m_content; }
    int GetVersion() const { return m_version; }
    void SetVersion(int version) { m_version = version; }
    void ResetVersion() { m_version = 0; }

private:
    std::unique_ptr<wxRichTextParagraphLayoutBox> m_content;
    int m_version = 0;

    wxDECLARE_CLASS(wxRichTextBufferObjectInfo);
};

// The contents read from stored texts, found by the text itself (so a changed text is read again).
// A read scope keeps its own, or one lent to it that outlives it, which hands what one pass read
// out again to the passes after it. At most `limit` bytes of stored text are kept: past it, what
// was kept is let go and keeping starts again.
class wxRichTextContentReadStore
{
public:
    explicit wxRichTextContentReadStore(size_t limit = static_cast<size_t>(-1)) : m_limit(limit) {}
    wxRichTextContentReadStore(const wxRichTextContentReadStore&) = delete;
    wxRichTextContentReadStore& operator=(const wxRichTextContentReadStore&) = delete;

    // The content read before from the stored text key names (its version and digits); null when
    // it has not been kept. Found with no content: it could not be read.
    wxRichTextParagraphLayoutBox* Find(const std::string& key, bool& found) const;
    // Keeps the content read from the stored text key names (null: it could not be read).
    void Keep(const std::string& key, std::unique_ptr<wxRichTextParagraphLayoutBox> content);
    void Clear();
    size_t GetCount() const { return m_read.size(); }

private:
    std::unordered_map<std::string, std::unique_ptr<wxRichTextParagraphLayoutBox>> m_read;
    size_t m_bytes = 0;
    size_t m_limit;
};

// While one is alive (the innermost one, when they nest), the content read from each stored text
// is kept and handed out again for the same text: a book build walks every note's content in many
// passes, and parsing the note's XML each time was a tenth of the build. What is kept goes with
// the scope, unless the scope was lent a store.
class wxRichTextContentReadScope
{
public:
    wxRichTextContentReadScope();
    explicit wxRichTextContentReadScope(wxRichTextContentReadStore& store);
    ~wxRichTextContentReadScope();
    wxRichTextContentReadScope(const wxRichTextContentReadScope&) = delete;
    wxRichTextContentReadScope& operator=(const wxRichTextContentReadScope&) = delete;

    static wxRichTextContentReadScope* GetCurrent();

    // The content read before from the stored text key names (its version and digits); null
    // when that text has not been read in this scope. Found with no content: it could not be read.
    wxRichTextParagraphLayoutBox* Find(const std::string& key, bool& found) const
    {
        return m_store->Find(key, found);
    }
    // Keeps the content read from the stored text key names (null: it could not be read).
    void Keep(const std::string& key, std::unique_ptr<wxRichTextParagraphLayoutBox> content)
    {
        m_store->Keep(key, std::move(content));
    }

private:
    std::unique_ptr<wxRichTextContentReadStore> m_own;
    wxRichTextContentReadStore* m_store;
    wxRichTextContentReadScope* m_outer;
};

// Reads the stored content text of that version into the store, as a scope over the store would
// keep it, unless the store holds it already. It uses no scope, so that with a store of its own it
// may run on a thread of its own (reading a section's notes ahead of its search).
void ReadContentTextIntoStore(wxRichTextContentReadStore& store, const wxString& text, int version);

// "Content" and "Version" ("1") of the special object from the record.
void StoreSpecialObjectContent(const wxRichTextBufferObjectInfo& info, wxRichTextSpecialObject& special);
// The record's content and version from the special object's "Content" and "Version".
void LoadSpecialObjectContent(wxRichTextBufferObjectInfo& info, const wxRichTextSpecialObject& special);
// The stored text of the special object's content ("Content") and its form ("Version"), as its
// readers read them.
wxString GetStoredContentText(const wxRichTextSpecialObject& special, int& version);
// The content of the special object into the control, laid out with the sheet (none: the control's
// own); false, with the control untouched, without an object or a control.
bool LoadSpecialObjectIntoControl(wxRichTextObject* object, wxRichTextCtrl* control, wxRichTextStyleSheet* sheet);
// Same stored text and same version.
bool ContentEquals(const wxRichTextBufferObjectInfo& info, const wxRichTextBufferObjectInfo& other);
// A special object in the current form whose template (from the current registry) carries content.
bool SpecialObjectHasContent(wxRichTextObject* object);
// Runs the pass on the content of such an object and, when the pass answers true, stores the content back
// into the object in the current form. False, without running the pass, for any other object.
bool VisitSpecialObjectContent(wxRichTextObject* object,
                               const std::function<bool(wxRichTextParagraphLayoutBox& content)>& pass);
// Its second half, for a caller that has read the object's "Content" and "Version" into held itself: the
// pass runs on that content, which is stored back into the object when the pass answers true.
void PassOverSpecialObjectContent(wxRichTextObject* object, const wxRichTextSpecialObject& held,
                                  const std::function<bool(wxRichTextParagraphLayoutBox& content)>& pass);
