/*
 * Moves a rich-text document's content between its stored form and the buffers that show, count or
 * search it, and makes new documents from clipboard text. Loading runs through LoadIntoBuffer,
 * which decodes the binary block or parses older XML text and hands the result to
 * FinishDecodedBuffer; StoreFromBuffer goes the other way and drops what was derived from the old
 * content. An open editor's buffer takes precedence over the stored content in counting and
 * searching, because it holds edits not stored yet. Word and character counts are cached with -1
 * for unknown, and the working buffer owns a copy of the style sheet only while m_bufferLoaded is
 * true.
 */
#include "richtextutils/tsRichTextDocument.h"

#include "richtextutils/ElementTags.h"

#include "framework/tsDocumentLoadGuard.h"
#include "framework/tsProject.h"
#include "richtextutils/AutomaticStyles.h"
#include "richtextutils/ContainerText.h"
#include "richtextutils/ImageObjectPasses.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/StyleSheetMerging.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/richtext/richtextxml.h>
#include <wx/sstream.h>

#include <atomic>
#include <climits>
#include <memory>

wxIMPLEMENT_ABSTRACT_CLASS(tsRichTextDocument, tsTextNoteDocument);
wxIMPLEMENT_CLASS(tsRichTextDocumentTemplate, tsDocumentTemplate);

namespace {

// The editor's line break inside a paragraph, which older documents could carry into their XML.
const wxChar LineBreakChar = 29;

bool ReadXmlOnce(wxRichTextBuffer& buffer, const wxString& xml)
{
    // The parser's own complaints would reach the user for text that the second try rescues.
    wxLogNull quiet;
    wxRichTextXMLHandler handler(wxT("XML"), wxT("xml"), wxRICHTEXT_TYPE_XML);
    // With no flags set, a style sheet inside the XML is not read, so the caller decides which
    // sheet the buffer gets.
    handler.SetFlags(0);
    wxStringInputStream stream(xml);
    return handler.LoadFile(&buffer, stream);
}

// Joins neighbouring text runs of equal formatting, which decoding and editing can leave split. It
// changes the buffer's objects, so the callers here use it on the working buffer or on one without
// a control.
void DefragmentBuffer(wxRichTextBuffer& buffer)
{
    wxRichTextDrawingContext context(&buffer);
    buffer.Defragment(context);
}

} // namespace

// Both counts start at -1, meaning not known. Version 2 is the current content version; only a
// lower one, set on reading older content, makes FinishDecodedBuffer convert special objects.
tsRichTextDocument::tsRichTextDocument(const wxString& title)
    : tsTextNoteDocument(title), m_styleSheet(new wxRichTextStyleSheet), m_wordCount(-1), m_characterCount(-1),
      m_contentVersion(2), m_contentStamp(0), m_bufferLoaded(false)
{
    RenewContentStamp();
}

void tsRichTextDocument::RenewContentStamp()
{
    // One counter serves all documents of the process, and being atomic it gives no number twice
    // even when threads renew at once. The first stamp is 1, so 0 never names real content.
    static std::atomic<unsigned long> last{0};
    m_contentStamp = ++last;
}

tsRichTextDocument::~tsRichTextDocument()
{
    // This deletes the sheet copy the working buffer owns. It has to come before m_styleSheet is
    // deleted, and the comparison below then keeps the buffer from holding a pointer to a deleted
    // sheet.
    ReleaseBuffer();
    // A buffer that failed to load may still point at the sheet about to go.
    if (m_workingBuffer.GetStyleSheet() == m_styleSheet)
        m_workingBuffer.SetStyleSheet(nullptr);
    delete m_styleSheet;
    m_content.Clear();
}

wxRichTextStyleSheet* tsRichTextDocument::GetOwnStyleSheet()
{
    if (!m_styleSheet)
        m_styleSheet = new wxRichTextStyleSheet;
    return m_styleSheet;
}

bool tsRichTextDocument::LoadContent()
{
    const bool loaded = tsTextNoteDocument::LoadContent();
    // Whatever the record held of the counts has been read with it.
    m_countsSettled = true;
    return loaded;
}

// Unread counts are left out rather than written as -1: a stored -1 would be read back as a
// settled "unknown", and LoadProperty would no longer send anyone to the record for the real
// numbers.
bool tsRichTextDocument::SaveProperties(wxVariantArray& properties)
{
    if (!tsTextNoteDocument::SaveProperties(properties))
        return false;
    if (!HasUnreadStoredCounts()) {
        properties.Add(wxVariant(static_cast<long>(m_wordCount), wxT("word-count")));
        properties.Add(wxVariant(static_cast<long>(m_characterCount), wxT("character-count")));
    }
    return true;
}

// The "type" test stands before the base class call, because the base may take that property and
// end the method. A count that follows it settles the matter again, so the counts have to come
// after the type in the index.
bool tsRichTextDocument::LoadProperty(const wxVariant& property)
{
    const wxString name = property.GetName();
    // A document read from an index: its counts are known once the index gives them, and otherwise
    // lie in its record.
    if (name == wxT("type"))
        m_countsSettled = false;
    if (tsTextNoteDocument::LoadProperty(property))
        return true;
    const bool words = name == wxT("word-count");
    if (!words && name != wxT("character-count"))
        return false;
    m_countsSettled = true;
    // As with the record's counts, a read-only project counts afresh what it is asked.
    long value = -1;
    // Values outside -1 to INT_MAX, or of another variant type, become -1: 1200 is kept, while -5
    // leads to a fresh count later. The check comes before the cast to int, which would otherwise
    // cut a larger long.
    if (property.GetType() == wxT("long") && !(GetProject() && GetProject()->IsReadOnly())) {
        value = property.GetLong();
        if (value < -1 || value > INT_MAX)
            value = -1;
    }
    if (words)
        m_wordCount = static_cast<int>(value);
    else
        m_characterCount = static_cast<int>(value);
    return true;
}

bool tsRichTextDocument::HasUnreadStoredCounts() const
{
    return !m_countsSettled && KeepsCountsInRecord() && !IsLoaded() && GetProject() && HasStoredContent();
}

// Happens at most once for each reading of the index, since LoadContent settles the counts and
// HasUnreadStoredCounts then answers false. The counts survive the unloading below, as
// UnloadContent leaves them alone.
bool tsRichTextDocument::ReadStoredCounts()
{
    if (!HasUnreadStoredCounts())
        return false;
    LoadContent();
    if (!tsDocumentLoadGuard::GetKeepDocumentsLoaded() && !HasView())
        UnloadContent();
    return true;
}

bool tsRichTextDocument::UnloadContent()
{
    if (!IsLoaded())
        return true;
    // Emptied without giving their memory back, the stored bytes of every section ever opened
    // would stay with the project for the rest of the session.
    wxString().swap(m_text);
    m_content = wxRichTextBinaryStorage();
    // The sheet is emptied but not deleted, so pointers to it held elsewhere stay valid.
    if (m_styleSheet)
        m_styleSheet->DeleteStyles();
    m_appliedStyleSheetName.clear();
    SetLoaded(false);
    return true;
}

// The dynamic cast gives null both when there is no view and when the view is of another class, so
// callers need only the one null test.
wxRichTextBuffer* tsRichTextDocument::GetEditorBuffer() const
{
    auto* view = wxDynamicCast(GetView(), tsRichTextDocumentView);
    return view ? view->GetEditorBuffer() : nullptr;
}

bool tsRichTextDocument::LoadFromXML(wxRichTextBuffer& buffer, const wxString& xml)
{
    if (xml.empty())
        return true;
    bool loaded = ReadXmlOnce(buffer, xml);
    bool stripped = false;
    if (!loaded) {
        // The breaks are taken out of a copy. The document's own text keeps them until the next
        // store replaces it, so the retry and its warning come back with each load until then.
        wxString withoutBreaks = xml;
        withoutBreaks.Replace(wxString(LineBreakChar), wxString());
        loaded = ReadXmlOnce(buffer, withoutBreaks);
        stripped = loaded;
    }
    if (!loaded) {
        wxLogError(_("The application could not load section %s."), GetTitle());
        return false;
    }
    if (stripped)
        wxLogWarning(_("The application had to strip line breaks (ASCII 29) from %s to load correctly."),
                     GetTitle());
    buffer.UpdateRanges();
    return true;
}

// Binary content wins over the XML text, which is read only when the block is empty. A false
// answer doesn't mean an empty buffer: the finishing step runs in any case, so what could be
// decoded is usable.
bool tsRichTextDocument::LoadIntoBuffer(wxRichTextBuffer& buffer, int* convertedCount)
{
    if (!IsLoaded()) {
        LoadContent();
        if (!IsLoaded())
            return false;
    }
    // Reading needs no sheet (the block is read without one, the XML without its own): the
    // document's is given after, as to a block decoded elsewhere.
    bool loaded = true;
    if (!m_content.IsEmpty()) {
        // What a damaged block still held is better shown than nothing; the answer tells of the damage.
        loaded = m_content.Restore(&buffer, false);
        buffer.UpdateRanges();
    } else {
        loaded = LoadFromXML(buffer, m_text);
    }

    FinishDecodedBuffer(buffer, convertedCount);
    return loaded;
}

// A buffer that belongs to a control keeps its sheet state as it is; only a free buffer without a
// sheet gets the document's, which it does not own. convertedCount is written only for content
// below version 2, so the caller gives it a starting value.
void tsRichTextDocument::FinishDecodedBuffer(wxRichTextBuffer& buffer, int* convertedCount)
{
    if (!buffer.GetStyleSheet() && !buffer.GetRichTextCtrl())
        buffer.SetStyleSheet(GetStyleSheet());
    // The version isn't raised here, because the stored content is still the old one. Every
    // decoding converts again until StoreFromBuffer writes the converted objects and sets version
    // 2.
    if (m_contentVersion < 2) {
        const int converted =
            ConvertLegacySpecialObjects(&buffer, wxRichTextSpecialObjectTemplates::GetCurrent());
        if (convertedCount)
            *convertedCount = converted;
    }
    OnContentLoaded(buffer);
}

// Replaces the whole stored content with the buffer's. Text, version, counts and stamp change
// together, so that nothing derived from the former content passes for the new one.
bool tsRichTextDocument::StoreFromBuffer(wxRichTextBuffer& buffer)
{
    m_text.clear();
    // The working buffer would show the former content after this store, so it is released, unless
    // it is itself the source and would be emptied before being written.
    if (&buffer != &m_workingBuffer)
        ReleaseBuffer();

    std::unique_ptr<wxRichTextBuffer> copy;
    wxRichTextBuffer* stored = &buffer;
    // Only an editor's buffer with something to strip is copied, since OnBeforeStore changes what
    // it is given and the user would see that. A buffer without a control is stripped in place.
    if (buffer.GetRichTextCtrl() && StoreNeedsCopy(buffer)) {
        copy = std::make_unique<wxRichTextBuffer>();
        copy->Copy(buffer);
        stored = copy.get();
    }
    OnBeforeStore(*stored);
    // An open editor's objects are left as they stand, as the control may refer to them; its
    // content is stored without this joining.
    if (!buffer.GetRichTextCtrl())
        DefragmentBuffer(buffer);
    m_contentVersion = 2;
    InvalidateCounts();
    RenewContentStamp();
    return m_content.Store(stored, false);
}

bool tsRichTextDocument::StoreNeedsCopy(wxRichTextBuffer& buffer)
{
    return buffer.GetProperties().HasProperty(wxS("HasMarkers"));
}

// The property goes together with the markers, so a second call does nothing. Invalidate makes the
// layout be worked out again for the shortened text.
void tsRichTextDocument::OnBeforeStore(wxRichTextBuffer& buffer)
{
    if (!buffer.GetProperties().HasProperty(wxS("HasMarkers")))
        return;
    RemoveMarkers(&buffer, nullptr);
    buffer.GetProperties().Remove(wxS("HasMarkers"));
    buffer.Invalidate(wxRICHTEXT_ALL);
}

// The flag decides ownership: while it is true the buffer's sheet is the copy made in LoadBuffer
// and must be deleted here. When it is false the pointer may be the document's own sheet, and
// deleting that would leave m_styleSheet dangling.
void tsRichTextDocument::ReleaseBuffer()
{
    if (!m_bufferLoaded)
        return;
    delete m_workingBuffer.GetStyleSheet();
    m_workingBuffer.SetStyleSheet(nullptr);
    m_workingBuffer.ResetAndClearCommands();
    m_workingBuffer.Clear();
    m_bufferLoaded = false;
}

bool tsRichTextDocument::LoadBuffer(bool reload)
{
    if (m_bufferLoaded && !reload)
        return true;
    ReleaseBuffer();

    tsDocumentLoadGuard guard(this);
    if (LoadIntoBuffer(m_workingBuffer, nullptr)) {
        DefragmentBuffer(m_workingBuffer);
        // FinishDecodedBuffer gave the buffer the document's sheet. A private copy replaces it
        // before the flag is set, because ReleaseBuffer deletes whatever sheet a loaded buffer
        // has.
        if (wxRichTextStyleSheet* sheet = m_workingBuffer.GetStyleSheet())
            m_workingBuffer.SetStyleSheet(new wxRichTextStyleSheet(*sheet));
        m_bufferLoaded = true;
        if (wxRichTextStyleSheet* projectSheet = GetProjectStyleSheet()) {
            SetStyleSheetFrom(projectSheet);
            wxAutomaticStylesHelper(&m_workingBuffer).ApplyStyleSheet(GetStyleSheet());
        }
    } else {
        // A failed load leaves the flag false, so ReleaseBuffer will not touch the sheet; the
        // borrowed pointer is dropped here instead.
        m_workingBuffer.SetStyleSheet(nullptr);
    }
    return m_bufferLoaded;
}

bool tsRichTextDocument::SetStyleSheetFrom(wxRichTextStyleSheet* sheet)
{
    wxRichTextStyleSheet* own = GetOwnStyleSheet();
    // A null sheet, or the document's own, changes nothing and still succeeds. Replacing the sheet
    // from itself would read from what is being overwritten.
    if (sheet && sheet != own) {
        ReplaceStyleSheet(sheet, own);
        own->SetProperties(sheet->GetProperties());
        // The sheet is stored with the content, and may be saved without a new store of it.
        RenewContentStamp();
    }
    return true;
}

bool tsRichTextDocument::MergeAutomaticStyles(wxRichTextStyleSheet* sheet)
{
    auto* view = wxDynamicCast(GetView(), tsRichTextDocumentView);
    return view && view->MergeAutomaticStyles(sheet);
}

// Usage is collected from the open editor, whose unstored edits may use styles the stored content
// does not. Without an editor nothing is removed and the answer is 0.
int tsRichTextDocument::PurgeUnusedAutomaticStyles()
{
    wxRichTextBuffer* editor = GetEditorBuffer();
    wxRichTextStyleSheet* sheet = GetStyleSheet();
    if (!editor || !sheet)
        return 0;
    wxArrayString paragraphNames;
    wxArrayString characterNames;
    wxArrayString boxNames;
    CollectUsedAutomaticStyleNames(editor, paragraphNames, characterNames, boxNames);
    return RemoveUnusedAutomaticStyles(sheet, editor->GetStyleSheet(), paragraphNames,
                                       characterNames, boxNames);
}

int tsRichTextDocument::CountBuffer(wxRichTextBuffer& buffer, const wxString& excludedStyles, int& characters,
                                    bool includeFootnotes)
{
    long characterCount = 0;
    const long words = CountContainerWords(&buffer, excludedStyles, characterCount, wxRichTextRange(-1, -1),
                                           includeFootnotes);
    characters = static_cast<int>(characterCount);
    return static_cast<int>(words);
}

// Known counts are returned as they are, whatever excludedStyles or includeFootnotes say, so a
// caller who changes either has to pass force. Otherwise the open editor is counted, or else the
// stored content in a temporary buffer.
int tsRichTextDocument::GetWordCount(const wxString& excludedStyles, int* characterCount, bool cachedOnly,
                                     bool force, bool includeFootnotes)
{
    auto answer = [&](int words) {
        if (characterCount)
            *characterCount = m_characterCount;
        return words;
    };
    auto countsKnown = [this] { return m_wordCount >= 0 && m_characterCount >= 0; };

    if (countsKnown() && !force)
        return answer(m_wordCount);
    // A question for known counts alone never loads a document: the status bar asks it of every
    // document of the project whenever the program is idle.
    if (cachedOnly && !force && !GetEditorBuffer())
        return -1;

    // The old counts are taken before LoadContent, which may overwrite them with the record's; the
    // comparisons below need the values from before.
    const int oldWords = m_wordCount;
    const int oldCharacters = m_characterCount;
    const bool wasLoaded = IsLoaded();
    const bool keepLoaded = tsDocumentLoadGuard::GetKeepDocumentsLoaded();
    auto unloadIfLoadedHere = [&] {
        if (!wasLoaded && !keepLoaded && !HasView())
            UnloadContent();
    };
    if (!wasLoaded) {
        LoadContent();
        // Kinds that keep their counts in the stored record have them now.
        if (countsKnown() && !force) {
            unloadIfLoadedHere();
            return answer(m_wordCount);
        }
    }

    const bool readOnly = GetProject() && GetProject()->IsReadOnly();
    if (wxRichTextBuffer* editor = GetEditorBuffer()) {
        int characters = 0;
        const int words = CountBuffer(*editor, excludedStyles, characters, includeFootnotes);
        SetCachedCounts(words, characters);
        // With an open editor a first count doesn't mark the document: going from -1 to 500 leaves
        // it unmodified, while 480 to 500 sets the flag. Without an editor, further down, both
        // cases count as a change.
        const bool changed =
            (oldWords >= 0 && oldWords != words) || (oldCharacters >= 0 && oldCharacters != characters);
        if (changed && !IsModified() && !readOnly)
            SetModified(true);
        return answer(words);
    }

    wxRichTextBuffer buffer;
    LoadIntoBuffer(buffer, nullptr);
    int characters = 0;
    const int words = CountBuffer(buffer, excludedStyles, characters, includeFootnotes);
    SetCachedCounts(words, characters);
    // A document that is already modified is not saved here, so that asking for a count never
    // writes out the user's pending changes.
    if ((words != oldWords || characters != oldCharacters) && !IsModified() && !readOnly) {
        // The counts travel with the stored record, so they are written while the content is at hand.
        SetModified(true);
        Save(tsSAVE_NO_PROMPT);
    }
    // Comes after Save, which needs the content still in memory.
    unloadIfLoadedHere();
    return answer(m_wordCount < 0 ? 0 : m_wordCount);
}

// The search text has one character per buffer position, so an index found in it is a position in
// the container. A negative start counts as 0.
int FindTextInContainer(wxRichTextParagraphLayoutBox& container, const wxString& text, int start, int flags)
{
    if (text.empty())
        return -1;
    wxString searchText = GetNestedTextWithPlaceholders(&container);
    wxString sought = text;
    if (flags & tsFIND_IGNORE_CASE) {
        searchText.MakeLower();
        sought.MakeLower();
    }
    const size_t length = searchText.length();
    size_t from = start > 0 ? static_cast<size_t>(start) : 0;
    if (from >= length)
        return -1;
    for (;;) {
        const size_t found = searchText.find(sought, from);
        if (found == wxString::npos)
            return -1;
        if (!(flags & tsFIND_WHOLE_WORD))
            return static_cast<int>(found);
        // A match counts as a whole word when neither neighbour is a letter or digit; the ends of
        // the text count as boundaries. Looking for "art" in "party art", the match at 1 fails
        // because of the "p", and the one at 6 is returned.
        const size_t end = found + sought.length();
        const bool wordBefore = found > 0 && wxIsalnum(searchText[found - 1]);
        const bool wordAfter = end < length && wxIsalnum(searchText[end]);
        if (!wordBefore && !wordAfter)
            return static_cast<int>(found);
        // Moves on by one character, not by the match's length, so that overlapping matches are
        // tried too.
        from = found + 1;
    }
}

int tsRichTextDocument::FindText(const wxString& text, int start, int flags)
{
    if (wxRichTextBuffer* editor = GetEditorBuffer())
        return FindTextInContainer(*editor, text, start, flags);
    // Searching goes through many documents in a row; what it loads stays loaded for the next search.
    tsDocumentLoadGuard guard(this, true);
    // Asked only after the guard, because an unloaded document has neither binary content nor text
    // and would look empty.
    if (!HasContent())
        return -1;
    wxRichTextBuffer buffer;
    LoadIntoBuffer(buffer, nullptr);
    return FindTextInContainer(buffer, text, start, flags);
}

int tsRichTextDocument::FindInSpecialObjects(const wxString& text, int start, int flags)
{
    if (wxRichTextBuffer* editor = GetEditorBuffer())
        return FindInSpecialObjectsOf(text, start, flags, editor);
    tsDocumentLoadGuard guard(this, true);
    if (!HasContent())
        return -1;
    wxRichTextBuffer buffer;
    LoadIntoBuffer(buffer, nullptr);
    return FindInSpecialObjectsOf(text, start, flags, &buffer);
}

// The answer is the position of the object that contains the text, not of the text inside it. To
// go on, a caller starts one past the last answer: with objects at 10 and 40, a start of 11
// searches only the second.
int tsRichTextDocument::FindInSpecialObjectsOf(const wxString& text, int start, int flags,
                                               wxRichTextParagraphLayoutBox* container)
{
    if (!container)
        return -1;
    wxRichTextObjectIterator iterator;
    if (!iterator.Init(container))
        return -1;
    for (bool more = iterator.FirstObject(); more; more = iterator.NextObject()) {
        wxRichTextObject* object = iterator.GetObject();
        if (!object || object->GetRange().GetStart() < start || !SpecialObjectHasContent(object))
            continue;
        // The whole content of each object is searched: the start only says which objects qualify.
        wxRichTextBuffer content;
        wxRichTextBufferObjectInfo info(object, &content);
        content.UpdateRanges();
        if (FindTextInContainer(content, text, 0, flags) >= 0)
            return static_cast<int>(object->GetRange().GetStart());
    }
    return -1;
}

// The page number is ignored, since a document of this kind has a single page unless a derived
// class says otherwise.
int tsRichTextDocument::FindTextOnPage(int, const wxString& text, int start, int flags)
{
    return FindText(text, start, flags);
}

tsRichTextDocumentTemplate::tsRichTextDocumentTemplate(wxClassInfo* documentClass, wxClassInfo* viewClass,
                                                       const wxString& description, const wxString& typeName,
                                                       const wxString& defaultExtension)
    : tsDocumentTemplate(documentClass, viewClass, description, typeName, defaultExtension, true)
{
}

// Trimming comes first, so blank lines at the top don't produce an empty title: "\n\n
// Plan\r\nText" gives "Plan". Cutting at both line end characters covers either convention. A text
// of 41 characters becomes 43 with the dots, while one of 40 stays whole.
wxString tsRichTextDocumentTemplate::TitleFromClipboardText(const wxString& text)
{
    wxString title = text;
    title.Trim(true).Trim(false);
    title = title.BeforeFirst(wxT('\n'));
    title = title.BeforeFirst(wxT('\r'));
    if (title.length() > 40)
        title = title.Left(40) + wxT("...");
    return title;
}

bool tsRichTextDocumentTemplate::CanCreateFromClipboard(tsDocument*)
{
    // A clipboard already open in this program belongs to other code, which a Close here would
    // disturb, so it counts as unavailable.
    if (wxTheClipboard->IsOpened() || !wxTheClipboard->Open())
        return false;
    const bool hasText =
        wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
    wxTheClipboard->Close();
    return hasText;
}

tsDocument* tsRichTextDocumentTemplate::CreateDocumentFromClipboard(tsDocument*)
{
    if (wxTheClipboard->IsOpened() || !wxTheClipboard->Open())
        return nullptr;

    // From here to the Close at the end there is no early return, so the clipboard is released
    // even when no text or document comes of it.
    tsDocument* document = nullptr;
    wxTextDataObject data;
    if ((wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) &&
        wxTheClipboard->GetData(data)) {
        const wxString text = data.GetText();
        const wxString title = TitleFromClipboardText(text);
        document = CreateDocument();
        if (document) {
            if (document->GetTitle() != title)
                document->SetTitle(title);
            if (auto* richText = wxDynamicCast(document, tsRichTextDocument)) {
                wxString paragraphs = text;
                // AddParagraphs ends a paragraph at either line end character, so an unchanged
                // "\r\n" would add an empty paragraph after each line.
                paragraphs.Replace(wxT("\r\n"), wxT("\n"));
                wxRichTextBuffer buffer;
                buffer.AddParagraphs(paragraphs);
                richText->StoreFromBuffer(buffer);
                // Without this the next LoadIntoBuffer would take the new document for unloaded
                // and call LoadContent over the content just stored.
                richText->SetLoaded(true);
            }
        }
    }
    wxTheClipboard->Close();
    return document;
}
