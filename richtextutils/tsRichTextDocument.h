#pragma once

// The document kind whose content is formatted rich text. The content is kept in its stored binary
// form (older documents: the toolkit's rich-text XML in the note text) and decoded into a buffer
// only when it is shown, counted, searched or written out. The document keeps a private style
// sheet that follows the project's sheet and carries its own automatic styles.

#include "framework/tsDocumentTemplate.h"
#include "framework/tsTextNoteDocument.h"
#include "richtextutils/wxRichTextBinaryStorage.h"

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

// Flags of FindText and the searches built on it.
enum
{
    tsFIND_IGNORE_CASE = 0x01,
    tsFIND_WHOLE_WORD = 0x08
};

class tsRichTextDocument : public tsTextNoteDocument
{
public:
    explicit tsRichTextDocument(const wxString& title = wxString());
    ~tsRichTextDocument() override;

    tsRichTextDocument(const tsRichTextDocument&) = delete;
    tsRichTextDocument& operator=(const tsRichTextDocument&) = delete;

    bool LoadContent() override;
    bool UnloadContent() override;
    // The index carries the counts ("word-count", "character-count"), so that a project's total is known
    // without reading the documents; a document whose counts are still unread in its record leaves them
    // out, so that the next opening still reads them there.
    bool SaveProperties(wxVariantArray& properties) override;
    bool LoadProperty(const wxVariant& property) override;
    // The position of the first match at or after start (buffer positions, paragraph ends counting
    // one), or -1.
    int FindText(const wxString& text, int start, int flags) override;

    // An empty text loads nothing and succeeds. Text that does not parse is tried once more without
    // the editor's line-break character (code 29).
    virtual bool LoadFromXML(wxRichTextBuffer& buffer, const wxString& xml);
    // convertedCount, when given, receives how many older special objects were converted.
    virtual bool LoadIntoBuffer(wxRichTextBuffer& buffer, int* convertedCount);
    // What LoadIntoBuffer does once the stored binary block is decoded into the buffer (which may
    // have been done on another thread): the document's sheet given to a buffer without one, older
    // special objects converted, OnContentLoaded.
    void FinishDecodedBuffer(wxRichTextBuffer& buffer, int* convertedCount);
    // Storing leaves the modified flag to the caller.
    virtual bool StoreFromBuffer(wxRichTextBuffer& buffer);
    virtual void OnContentLoaded(wxRichTextBuffer&) {}
    // The markers that reading aloud with highlighting puts in an open editor ("HasMarkers" set on
    // its buffer) never reach the stored text: the editor's buffer is stored through a copy, which
    // loses them.
    virtual void OnBeforeStore(wxRichTextBuffer& buffer);
    virtual bool StoreNeedsCopy(wxRichTextBuffer& buffer);
    virtual bool SetStyleSheetFrom(wxRichTextStyleSheet* sheet);
    virtual bool MergeAutomaticStyles(wxRichTextStyleSheet* sheet);
    virtual int PurgeUnusedAutomaticStyles();
    // excludedStyles: paragraph style patterns separated by "|" or ",". With cachedOnly a count that is
    // not known yet answers -1 and loads nothing (an open editor's text is counted).
    virtual int GetWordCount(const wxString& excludedStyles, int* characterCount, bool cachedOnly, bool force,
                             bool includeFootnotes);
    virtual bool IncludeFootnotesInWordCount() { return false; }
    virtual wxString GetWordCountExcludedStyles() { return wxString(); }
    virtual int FindInSpecialObjects(const wxString& text, int start, int flags);
    virtual int FindInSpecialObjectsOf(const wxString& text, int start, int flags,
                                       wxRichTextParagraphLayoutBox* container);
    virtual int FindTextOnPage(int page, const wxString& text, int start, int flags);
    virtual int GetPageCount() { return 1; }
    virtual int GetPageItemCount(int) { return 0; }
    virtual bool PageQuery() { return true; }
    virtual int GetNavigationPageCount() { return GetPageCount(); }
    virtual bool NavigationPageQuery() { return PageQuery(); }
    virtual wxRichTextStyleSheet* GetStyleSheet() = 0;
    // The text is held in units (a book section has one, a storyboard one per card); the
    // index-th unit's stored text goes into the buffer. False for an index out of range.
    virtual int GetTextUnitCount() { return 1; }
    virtual bool GetTextUnit(wxRichTextBuffer& buffer, int index)
    {
        return index == 0 && LoadIntoBuffer(buffer, nullptr);
    }
    // The sheet of the project's current configuration; may be null.
    virtual wxRichTextStyleSheet* GetProjectStyleSheet() = 0;
    virtual void ReleaseBuffer();
    virtual bool LoadBuffer(bool reload);

    // The private sheet, made empty again when it went missing.
    wxRichTextStyleSheet* GetOwnStyleSheet();
    const wxString& GetAppliedStyleSheetName() const { return m_appliedStyleSheetName; }
    void SetAppliedStyleSheetName(const wxString& name) { m_appliedStyleSheetName = name; }
    int GetCachedWordCount() const { return m_wordCount; }
    int GetCachedCharacterCount() const { return m_characterCount; }
    // Derived kinds set the counts they read from the stored record; the editor clears them on edits.
    void SetCachedCounts(int words, int characters)
    {
        m_wordCount = words;
        m_characterCount = characters;
        m_countsSettled = true;
    }
    void InvalidateCounts() { SetCachedCounts(-1, -1); }
    wxRichTextBinaryStorage& GetContent() { return m_content; }
    const wxRichTextBinaryStorage& GetContent() const { return m_content; }
    int GetContentVersion() const { return m_contentVersion; }
    void SetContentVersion(int version) { m_contentVersion = version; }
    // A number no other document or content of this process has had, given anew whenever content
    // is stored into the document, copied from another or read from a stream, and whenever the
    // document's own style sheet is replaced: the same stamp means the content held and its sheet,
    // or what was stored of them, are still what they were.
    unsigned long GetContentStamp() const { return m_contentStamp; }
    void RenewContentStamp();
    wxRichTextBuffer& GetWorkingBuffer() { return m_workingBuffer; }
    bool IsBufferLoaded() const { return m_bufferLoaded; }
    // The open editor's buffer, which holds edits not stored yet; null when no editor shows it.
    wxRichTextBuffer* GetEditorBuffer() const;
    // Whether the document holds content to decode: binary content or legacy text.
    bool HasContent() const { return !m_content.IsEmpty() || !m_text.empty(); }

    // Kinds that keep their counts in their stored record (book sections) answer true.
    virtual bool KeepsCountsInRecord() const { return false; }
    // Whether the counts lie in the stored record, not read in this session: a document of such a kind
    // read from an index written without its counts, and not loaded since.
    bool HasUnreadStoredCounts() const;
    // Reads the stored record once for its counts, and unloads it again when it was loaded for that
    // alone; false when there was nothing to read.
    bool ReadStoredCounts();


protected:
    wxRichTextStyleSheet* m_styleSheet;

private:
    int CountBuffer(wxRichTextBuffer& buffer, const wxString& excludedStyles, int& characters,
                    bool includeFootnotes);

    wxString m_appliedStyleSheetName;
    int m_wordCount;
    int m_characterCount;
    wxRichTextBinaryStorage m_content;
    int m_contentVersion;
    unsigned long m_contentStamp;
    wxRichTextBuffer m_workingBuffer;
    bool m_bufferLoaded;
    // False only while the counts may still lie unread in the stored record.
    bool m_countsSettled = true;

    wxDECLARE_ABSTRACT_CLASS(tsRichTextDocument);
};

// The search over a container that FindText uses: the container's search text (one position per
// buffer position), lower-cased both sides with tsFIND_IGNORE_CASE, a whole word with
// tsFIND_WHOLE_WORD. A start at or past the end finds nothing.
int FindTextInContainer(wxRichTextParagraphLayoutBox& container, const wxString& text, int start, int flags);

class tsRichTextDocumentTemplate : public tsDocumentTemplate
{
public:
    tsRichTextDocumentTemplate(wxClassInfo* documentClass, wxClassInfo* viewClass, const wxString& description,
                               const wxString& typeName, const wxString& defaultExtension);

    // A new document holding the clipboard's text, titled by its first line; null when the clipboard
    // is busy, cannot be opened or holds no text.
    tsDocument* CreateDocumentFromClipboard(tsDocument* target) override;
    bool CanCreateFromClipboard(tsDocument* target) override;

    // The title a document made from the text gets: trimmed, cut at the first line end, at most 40
    // characters and then "...".
    static wxString TitleFromClipboardText(const wxString& text);

private:
    wxDECLARE_CLASS(tsRichTextDocumentTemplate);
};
