/*
 * Stores, loads, copies and searches a project's rich-text document, and edits the objects
 * embedded in its text. Writing puts out a format name and then one block of records, plain or
 * through zlib; reading looks at that name first to choose between the two and an older form.
 * Virtual hooks let derived kinds place records around the base ones, so reading depends on the
 * order of writing. The text may live in an editor, in a loaded working buffer or as stored
 * content, and GetLiveText and GetTextUnit choose among them for searching and counting. A paste
 * also merges the styles in use into the project's sheet.
 */
#include "documents/qbRichTextScrap.h"

#include "documents/PresetApplication.h"
#include "documents/ProjectSearch.h"
#include "foundation/PathUtils.h"
#include "foundation/RecordEncoding.h"
#include "foundation/RecordValues.h"
#include "foundation/XmlEntities.h"
#include "foundation/wxVariantStream.h"
#include "framework/FrameworkText.h"
#include "framework/tsDocumentLoadGuard.h"
#include "framework/tsFrame.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"
#include "project/ProjectAppServices.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoHelper.h"
#include "richtextutils/BufferWalkers.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/StyleSheetRecords.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxStyleSheetDatabase.h"

#include <wx/cmdproc.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/zstream.h>

#include <memory>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(qbRichTextScrap, tsRichTextDocument);

namespace {

// This name is compared exactly when read, while the compressed one is recognised by the pattern
// *COMPRESSED*. Both match *ADVANCED*, so ReadContent has to test for compression first.
const wxChar kPlainFormat[] = wxT("ADVANCED");
const wxChar kCompressedFormat[] = wxT("ADVANCED_COMPRESSED");
const int kStoredFormatVersion = 2;

// Null both for a document outside a project and for a project of another class, so callers test
// the answer before they use it.
qbProject* ProjectOf(const tsDocument* document)
{
    return wxDynamicCast(document->GetProject(), qbProject);
}

// The type is checked because wxVariant would turn other values, such as numbers, into text; here
// a record of another type counts as empty.
wxString StringOf(const wxVariant& record)
{
    return record.GetType() == wxT("string") ? record.GetString() : wxString();
}

// A record of another type gives 0 rather than a converted value, so a version stored as text
// would be read as 0.
long LongOf(const wxVariant& record)
{
    long value = 0;
    if (record.GetType() == wxT("long"))
        value = record.GetLong();
    return value;
}

// Brings the definitions of the named styles from the source sheet into the target: styles the
// target lacks are added; with overwrite, differing target definitions take the source's. Answers
// how many target styles were added or changed.
template <typename Definition>
int MergeNamedStyles(const wxArrayString& names,
                     Definition* (wxRichTextStyleSheet::*find)(const wxString&, bool) const,
                     bool (wxRichTextStyleSheet::*add)(Definition*), const wxRichTextStyleSheet& source,
                     wxRichTextStyleSheet& target, bool overwrite)
{
    // With names A and B, where the target lacks A and defines B differently, the result is 1
    // without overwrite and 2 with it. A name the source doesn't know is passed over.
    int merged = 0;
    for (const wxString& name : names) {
        // The false keeps the lookup to the sheet itself and out of the sheets linked to it, so a
        // style that only a linked sheet defines counts as lacking.
        Definition* theirs = (source.*find)(name, false);
        if (!theirs)
            continue;
        Definition* ours = (target.*find)(name, false);
        // The target sheet takes ownership of what is added, hence a new copy and not the source's
        // own object. A changed definition is assigned in place, which keeps pointers to it valid.
        if (!ours) {
            (target.*add)(new Definition(*theirs));
            ++merged;
        } else if (overwrite && !(*ours == *theirs)) {
            *ours = *theirs;
            ++merged;
        }
    }
    return merged;
}

int MergeUsedStyles(wxRichTextParagraphLayoutBox& content, const wxRichTextStyleSheet& source,
                    wxRichTextStyleSheet& target, bool overwrite)
{
    wxArrayString paragraphs;
    wxArrayString characters;
    wxArrayString boxes;
    wxArrayString lists;
    // All four arrays have the same type, so swapping two would still compile and look names up as
    // the wrong kind of style. Boxes come before lists here, but after them in the sum below.
    CollectUsedStyleNames(&content, paragraphs, characters, boxes, lists);
    // A paragraph or list style's base and next styles are not followed: they are used only when
    // the text names them.
    return MergeNamedStyles(paragraphs, &wxRichTextStyleSheet::FindParagraphStyle,
                            &wxRichTextStyleSheet::AddParagraphStyle, source, target, overwrite) +
           MergeNamedStyles(characters, &wxRichTextStyleSheet::FindCharacterStyle,
                            &wxRichTextStyleSheet::AddCharacterStyle, source, target, overwrite) +
           MergeNamedStyles(lists, &wxRichTextStyleSheet::FindListStyle, &wxRichTextStyleSheet::AddListStyle,
                            source, target, overwrite) +
           MergeNamedStyles(boxes, &wxRichTextStyleSheet::FindBoxStyle, &wxRichTextStyleSheet::AddBoxStyle,
                            source, target, overwrite);
}

} // namespace

qbRichTextScrap::qbRichTextScrap(const wxString& title) : tsRichTextDocument(title)
{
    SetTypeName(wxT("text-document"));
    SetIconName(wxT("text"));
}

// Starts from the base's title constructor, not its copy constructor, so what a copy carries over
// is what the calls below transfer. A field added to the class needs a place here or in
// CopyContentOf to reach copies.
qbRichTextScrap::qbRichTextScrap(const qbRichTextScrap& other) : tsRichTextDocument(other.GetTitle())
{
    CopyAttributes(other);
    SetFilename(other.GetFilename());
    SetFaceName(other.GetFaceName());
    SetPointSize(other.GetPointSize());
    SetFontFamily(other.GetFontFamily());
    CopyContentOf(other);
}

qbRichTextScrap::~qbRichTextScrap() = default;

void qbRichTextScrap::CopyContentOf(const qbRichTextScrap& other)
{
    m_text = other.m_text;
    GetContent() = other.GetContent();
    // Renewed after the content is replaced, so that anything decoded from the earlier content is
    // not taken for the present one.
    RenewContentStamp();
    SetCachedCounts(other.GetCachedWordCount(), other.GetCachedCharacterCount());
    SetContentVersion(other.GetContentVersion());
    wxRichTextStyleSheet* own = GetOwnStyleSheet();
    // A document without a sheet leaves this one's as it is. The test against the own sheet
    // matters because Copy empties its target first, so copying a sheet onto itself would lose the
    // styles.
    const wxRichTextStyleSheet* theirs = other.m_styleSheet;
    if (theirs && theirs != own)
        own->Copy(*theirs);
}

// While the manager moves documents the copy stands in for the original and keeps its id.
// Otherwise each call uses up one id of the project, and a copy without a project gets 0.
int qbRichTextScrap::IdForCopy(tsProject* project) const
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->IsMovingDocuments() ? GetId() : project ? project->TakeNextId() : 0;
}

bool qbRichTextScrap::WritesCompressed() const
{
    // Undo snapshots are compressed as a whole; compressing each document again gains nothing.
    const qbProject* project = ProjectOf(this);
    return project && project->GetProjectData().m_compressProject &&
           !tsDocumentWriteScope::IsCompressedContainer();
}

bool qbRichTextScrap::WriteContent(wxOutputStream& stream)
{
    // Asked once, so that the format name and the block after it cannot disagree.
    const bool compress = WritesCompressed();
    {
        // The name goes out uncompressed even before a compressed block, because the reader must
        // know it before it can decide whether to inflate the rest.
        wxDataOutputStream data(stream, wxConvUTF8);
        WriteRecordString(data, compress ? kCompressedFormat : kPlainFormat);
    }
    if (compress) {
        // Level 1 is zlib's fastest setting. The header kind has to match the one ReadContent and
        // ReadStoredProperties open the stream with.
        wxZlibOutputStream zlib(stream, 1, wxZLIB_ZLIB);
        WriteRecordBlock(zlib);
        // Closing flushes what zlib still holds, so the block is complete in the outer stream
        // before this method returns.
        zlib.Close();
    } else {
        WriteRecordBlock(stream);
    }
    return true;
}

void qbRichTextScrap::WriteRecordBlock(wxOutputStream& stream)
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    // These must stay first: ReadStoredProperties reads from the start of the block and stops at
    // the first record the derived kind refuses. A record put ahead of them would hide them from
    // it.
    WriteRecordsBeforeContent(records);
    records.WriteLong(kStoredFormatVersion, wxT("properties-file-format"));
    records.WriteLong(GetContentVersion(), wxT("properties-buffer-version"));
    // The binary content wins over the XML text, so at most one of the two is stored. With
    // neither, no content record is written.
    if (!GetContent().IsEmpty()) {
        // This record serves as a marker: ReadRecordBlock goes by its name and then reads the raw
        // block directly behind it. Nothing may be written between the two.
        records.WriteString(wxString(), wxT("properties-content-binary"));
        GetContent().Write(stream, data);
    } else if (!m_text.empty()) {
        records.WriteString(m_text, wxT("properties-content-xml"));
    }
    records.WriteString(wxString(), wxT("properties-stylesheet"));
    // Raw data behind its marker record again, written through the same stream and data objects so
    // that it lands right after the record.
    SaveStyleSheetRecords(*GetOwnStyleSheet(), stream, data, true);
    WriteRecordsAfterContent(records);
    records.WriteEnd();
    // Lies behind the end record, so the record loop never meets it; a derived kind reads it back
    // in EndReadingRecords.
    WriteAfterEndRecord(stream, data);
}

bool qbRichTextScrap::ReadContent(wxInputStream& stream)
{
    ReleaseBuffer();
    // Version 1 holds until a version record in the block replaces it, and so also for the older
    // form, whose base part has no such record.
    SetContentVersion(1);
    // Whatever is read replaces the content and the sheet (a revert, a snapshot restored): a copy
    // decoded from what was held before is no longer this document's.
    RenewContentStamp();

    wxString format;
    {
        wxDataInputStream data(stream, wxConvUTF8);
        // An unreadable name becomes empty and matches neither pattern, so reading goes on as for
        // the older form with an empty text.
        if (!ReadRecordString(data, format))
            format.clear();
    }

    // Rich-text XML always begins with its declaration, so an older document whose text happens to
    // hold the words of a format name is still told apart from the new form.
    const bool newForm = !format.StartsWith(wxT("<")) && (wxMatchWild(wxT("*ADVANCED*"), format, false) ||
                                                          wxMatchWild(wxT("*COMPRESSED*"), format, false));
    if (newForm) {
        if (wxMatchWild(wxT("*COMPRESSED*"), format, false)) {
            wxZlibInputStream zlib(stream, wxZLIB_ZLIB);
            ReadRecordBlock(zlib);
            return true;
        }
        // "ADVANCED" passes, while a name such as "ADVANCED_X" matches the pattern above but is
        // refused here. The text, the binary content and the style sheet are still untouched at
        // that point.
        if (format != kPlainFormat) {
            wxLogMessage(_("Sorry, unrecognised document format %s."), format);
            return false;
        }
        ReadRecordBlock(stream);
        return true;
    }

    // In the older form the string just read is the XML text itself, followed by the style sheet
    // and then by whatever the derived kind kept. The binary content must be cleared, since it
    // would win over m_text at the next write.
    m_text = format;
    GetContent().Clear();
    wxRichTextStyleSheet* sheet = GetOwnStyleSheet();
    sheet->DeleteStyles();
    wxDataInputStream data(stream, wxConvUTF8);
    LoadStyleSheetRecords(*sheet, stream, data, true, false, nullptr);
    ReadOlderFormRest(stream, data);
    return true;
}

void qbRichTextScrap::ReadRecordBlock(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    BeginReadingRecords();
    // The callback runs once per record and may read on from the same stream, so it must leave it
    // exactly at the next record. Names it doesn't know are dropped, which lets blocks with
    // additional records still load.
    const bool complete = ReadRecordGroup(stream, data, [&](const wxVariant& record) {
        // The derived kind is asked first, so a base name it claims would no longer reach the
        // branches below.
        if (ReadOwnRecord(record))
            return;
        const wxString name = record.GetName();
        if (name == wxT("properties-buffer-version")) {
            SetContentVersion(static_cast<int>(LongOf(record)));
        } else if (name == wxT("properties-content-xml")) {
            m_text = StringOf(record);
            GetContent().Clear();
        } else if (name == wxT("properties-content-binary")) {
            // A count past the data leaves the stream at its end, which ends the loop.
            GetContent().Read(stream, data);
        } else if (name == wxT("properties-stylesheet")) {
            wxRichTextStyleSheet* sheet = GetOwnStyleSheet();
            sheet->DeleteStyles();
            LoadStyleSheetRecords(*sheet, stream, data, true, true, nullptr);
        }
    });
    EndReadingRecords(stream, data, complete);
}

bool qbRichTextScrap::ReadStoredProperties()
{
    // For a loaded or changed document the properties in memory are the current ones, and reading
    // the stored records would overwrite them with older values.
    if (IsLoaded() || IsModified())
        return true;
    std::unique_ptr<wxInputStream> stored = GetProject() ? OpenStoredContent() : nullptr;
    if (!stored)
        return false;
    wxString format;
    {
        wxDataInputStream data(*stored, wxConvUTF8);
        if (!ReadRecordString(data, format))
            return false;
    }
    // An older document starts with XML, so it counts as uncompressed, differs from the plain name
    // and is refused on the next line.
    const bool compressed = !format.StartsWith(wxT("<")) && wxMatchWild(wxT("*COMPRESSED*"), format, false);
    if (!compressed && format != kPlainFormat)
        return false;
    // The inflater only refers to the stored stream and doesn't own it. Being declared later it is
    // destroyed first, so the order of the two declarations matters.
    std::unique_ptr<wxZlibInputStream> zlib =
        compressed ? std::make_unique<wxZlibInputStream>(*stored, wxZLIB_ZLIB) : nullptr;
    wxInputStream& stream = zlib ? static_cast<wxInputStream&>(*zlib) : *stored;
    wxDataInputStream data(stream, wxConvUTF8);
    // EndReadingRecords doesn't follow on this path, so a derived kind must not leave work pending
    // here that only that hook would finish.
    BeginReadingRecords();
    // The kind's own records come first; the first other one starts the content.
    for (;;) {
        wxVariant record;
        bool isEnd = false;
        // This class refuses every record itself, so without a derived kind the loop ends at the
        // first one. The refused record has been consumed, which does no harm because the stream
        // is dropped afterwards.
        if (!ReadTypedRecord(record, stream, data, isEnd) || isEnd || !ReadOwnRecord(record))
            break;
    }
    return true;
}

void qbRichTextScrap::ShowStatus(const wxString& text)
{
    // Each step may be missing: no view, a view without a window, or a top-level window that isn't
    // a tsFrame. The message is then dropped silently.
    tsView* view = GetView();
    wxWindow* window = view ? view->GetWindow() : nullptr;
    auto* frame = window ? wxDynamicCast(wxGetTopLevelParent(window), tsFrame) : nullptr;
    if (frame)
        frame->GetStatusBarHelper().ShowMessage(text);
}

void qbRichTextScrap::OnBeforeLoad()
{
    ShowStatus(_("Loading document") + wxT("..."));
}

void qbRichTextScrap::OnAfterLoad()
{
    ShowStatus(wxString());
}

void qbRichTextScrap::OnBeforeSave()
{
    ShowStatus(_("Saving document") + wxT("..."));
}

void qbRichTextScrap::OnAfterSave()
{
    ShowStatus(wxString());
}

void qbRichTextScrap::PrepareForCopy()
{
    // Loading comes before the transfer because it replaces the content and would wipe out edits
    // handed over earlier.
    if (!IsLoaded())
        LoadContent();
    if (IsModified() && GetView())
        GetView()->TransferToDocument(this);
}

tsDocument* qbRichTextScrap::Clone(tsProject* project)
{
    PrepareForCopy();
    auto* copy = new qbRichTextScrap(*this);
    copy->SetProject(project);
    // The id is asked of the original, because during a move the copy takes over the original's
    // id.
    copy->SetId(IdForCopy(project));
    // The copy has not been stored under its new place, so it is marked as changed. That also
    // makes ReadStoredProperties leave it alone.
    copy->SetModifiedQuietly(true);
    return copy;
}

wxRichTextStyleSheet* qbRichTextScrap::GetProjectStyleSheet()
{
    qbProject* project = ProjectOf(this);
    if (!project)
        return nullptr;
    const wxStyleSheetDatabase& sheets = project->GetProjectData().m_styleSheets;
    const wxString& wanted = project->GetProjectData().m_scrapsStyleSheet;
    if (!wanted.empty()) {
        // A name that matches no sheet falls through to the next choice instead of ending in null.
        // The answer points to the project's own sheet, not to a copy.
        if (wxRichTextStyleSheet* sheet = sheets.FindSheet(wanted))
            return sheet;
    }
    if (const qbBuildConfiguration* configuration = project->GetCurrentConfiguration()) {
        if (wxRichTextStyleSheet* sheet = sheets.FindSheet(configuration->GetStyleSheet()))
            return sheet;
    }
    return sheets.GetCount() > 0 ? sheets.GetSheet(0) : nullptr;
}

wxRichTextObject* qbRichTextScrap::GetContentObject(wxRichTextParagraphLayoutBox* container, int index)
{
    if (!container || index < 0)
        return nullptr;
    wxRichTextObjectIterator iterator;
    if (!iterator.Init(container))
        return nullptr;
    int found = 0;
    for (bool more = iterator.FirstObject(); more; more = iterator.NextObject()) {
        wxRichTextObject* object = iterator.GetObject();
        // The counter moves only for objects that have content, as the test stops before it
        // otherwise. With a plain object, then A and B, index 1 passes A while the count goes from
        // 0 to 1, and then returns B.
        if (object && SpecialObjectHasContent(object) && found++ == index)
            return object;
    }
    return nullptr;
}

namespace {

// The content objects of a container in document order, as GetContentObject counts them.
std::vector<wxRichTextObject*> ContentObjectsOf(wxRichTextParagraphLayoutBox* container)
{
    // The pointers belong to the container and may go stale once its text is edited. The filter
    // below must stay the same as in GetContentObject, or an index would name different objects in
    // the two.
    std::vector<wxRichTextObject*> objects;
    wxRichTextObjectIterator iterator;
    if (!container || !iterator.Init(container))
        return objects;
    for (bool more = iterator.FirstObject(); more; more = iterator.NextObject()) {
        wxRichTextObject* object = iterator.GetObject();
        if (object && SpecialObjectHasContent(object))
            objects.push_back(object);
    }
    return objects;
}

} // namespace

wxRichTextParagraphLayoutBox* qbRichTextScrap::GetLiveText()
{
    auto* view = wxDynamicCast(GetView(), tsRichTextDocumentView);
    if (wxRichTextCtrl* ctrl = view ? view->GetEditorCtrl() : nullptr)
        return &ctrl->GetBuffer();
    // A view that offers no editor gives null here even when a working buffer is loaded; the
    // buffer counts only while there is no view at all.
    if (!GetView() && IsBufferLoaded())
        return &GetWorkingBuffer();
    return nullptr;
}

bool qbRichTextScrap::TextUnitReadsStoredBlock()
{
    // False when only the XML text is held, since there is then no binary block to decode.
    return !GetLiveText() && IsLoaded() && !GetContent().IsEmpty();
}

wxRichTextParagraphLayoutBox* qbRichTextScrap::GetTextUnit(wxRichTextBuffer& buffer, int WXUNUSED(unit),
                                                           int contentObject, bool fresh)
{
    // Fresh leaves the source null, so the main text is then decoded into the given buffer. The
    // caller must use the returned pointer, because for live text the given buffer stays unfilled.
    wxRichTextParagraphLayoutBox* source = fresh ? nullptr : GetLiveText();
    if (contentObject == -1) {
        if (source)
            return source;
        if (HasContent())
            LoadIntoBuffer(buffer, nullptr);
        return &buffer;
    }
    // Neither the editor's nor the loaded text may be used: the stored content is not searched here
    // (callers hold the document loaded), so an empty text is, and nothing is found.
    wxRichTextBuffer empty;
    const std::vector<wxRichTextObject*> objects = ContentObjectsOf(source ? source : &empty);
    // Negative indexes other than -1 end here as well. With two objects, 0 and 1 are valid and 2
    // gives null.
    if (contentObject < 0 || contentObject >= static_cast<int>(objects.size()))
        return nullptr;
    wxRichTextSpecialObject special;
    special.ReadFromObject(objects[static_cast<size_t>(contentObject)]);
    wxRichTextBufferObjectInfo info(special);
    LoadSpecialObjectContent(info, special);
    // The caller gets a copy, so changes to it do not reach the object in the text;
    // EditContentObject is the way to put them back.
    info.CopyTo(&buffer);
    return &buffer;
}

long qbRichTextScrap::FindNext(int unit, int contentObject, long start, wxRichTextAdvancedFindPreset& criteria,
                               int& box, long& length)
{
    length = 0;
    // Keeps the document loaded for the whole search, which GetTextUnit counts on when it falls
    // back to the stored content.
    tsDocumentLoadGuard loaded(this);
    wxRichTextBuffer scratch;
    wxRichTextParagraphLayoutBox* text = GetTextUnit(scratch, unit, contentObject, false);
    if (!text)
        return -1;
    // Positions are compared with ranges, which may be out of date in a text just loaded or
    // edited.
    text->UpdateRanges();
    // With box 2 and start 40, box 2 is searched from 40 and box 3 onwards from 0. A negative box
    // counts as 0, and an index past the last box ends at once with -1 and box unchanged.
    for (int b = std::max(0, box); wxRichTextParagraphLayoutBox* each = TextBoxAt(text, b); ++b) {
        box = b;
        const long found = FindInContainer(each, start, criteria, length);
        if (found != -1)
            return found;
        start = 0;
    }
    return -1;
}

int qbRichTextScrap::GetContentObjectCount(int unit)
{
    wxRichTextBuffer buffer;
    // The text may be the local buffer, so its objects are counted before the method returns and
    // only the number leaves it.
    wxRichTextParagraphLayoutBox* text = GetTextUnit(buffer, unit, -1, false);
    return text ? static_cast<int>(ContentObjectsOf(text).size()) : 0;
}

wxString qbRichTextScrap::GetOwnMediaOverlayFileName(bool alternate) const
{
    return GetMediaOverlayFileName(GetSafeFileName(), alternate);
}

bool qbRichTextScrap::EditContentObject(wxRichTextParagraphLayoutBox* target, wxRichTextCtrl* control,
                                        int index)
{
    if (!target || !control)
        return false;
    wxRichTextObject* object = GetContentObject(&control->GetBuffer(), index);
    if (!object)
        return false;
    wxRichTextSpecialObject special;
    special.ReadFromObject(object);
    wxRichTextBufferObjectInfo info(special);
    // The new content first goes into a detached description of the object, so the object in the
    // text remains unchanged until the action runs.
    info.GetContent().Copy(*target);
    StoreSpecialObjectContent(info, special);

    // The change is made to a clone because undo needs the original intact. A clone has no place
    // in the text yet, so it is given the original's parent.
    wxRichTextObject* changed = object->Clone();
    changed->SetParent(object->GetParent());
    special.StoreInObject(changed, true);
    wxRichTextBuffer& buffer = control->GetBuffer();
    // No command is passed, because SubmitAction wraps a lone action in a command of its own, or
    // adds it to the batch if one is open.
    auto* action = new wxRichTextAction(nullptr, _("Change Object"), wxRICHTEXT_CHANGE_OBJECT, &buffer,
                                        object->GetParentContainer(), control);
    action->SetPosition(object->GetRange().GetStart());
    action->SetRange(object->GetRange());
    action->SetOldAndNewObjects(object, changed);
    // The buffer takes over the action and swaps the clone in for the original, so pointers to the
    // old object should not be used as part of the text after this.
    buffer.SubmitAction(action);
    return false;
}

bool qbRichTextScrap::LoadObjectContent(wxRichTextCtrl* mainCtrl, int index, wxRichTextCtrl* editorCtrl)
{
    if (!mainCtrl || !editorCtrl)
        return false;
    // The index is counted anew at each call. If a content object ahead of this one is added or
    // removed before StoreObjectContent runs, the same index names another object.
    const std::vector<wxRichTextObject*> objects = ContentObjectsOf(&mainCtrl->GetBuffer());
    if (index < 0 || index >= static_cast<int>(objects.size()))
        return false;
    return LoadSpecialObjectIntoControl(objects[static_cast<size_t>(index)], editorCtrl, mainCtrl->GetStyleSheet());
}

bool qbRichTextScrap::StoreObjectContent(wxRichTextCtrl* editorCtrl, wxRichTextCtrl* mainCtrl, int index)
{
    // The object is looked up here first because EditContentObject answers false even when it
    // succeeds, so its answer cannot tell whether the object was there.
    if (!editorCtrl || !mainCtrl || !GetContentObject(&mainCtrl->GetBuffer(), index))
        return false;
    EditContentObject(&editorCtrl->GetBuffer(), mainCtrl, index);
    return true;
}

bool qbRichTextScrap::WriteHtmlHeader(wxTextOutputStream& stream)
{
    wxString charset = wxT("utf-8");
    auto* project = wxDynamicCast(GetProject(), qbProject);
    // Without a build configuration the charset stays utf-8. A configured name is escaped because
    // it goes inside a quoted attribute.
    if (const qbBuildConfiguration* configuration = project ? project->GetCurrentConfiguration() : nullptr)
        charset = EscapeXMLEntitiesCopy(configuration->GetContentEncoding());
    stream << wxT("<html><head>\n");
    stream << wxT("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=") << charset
           << wxT("\">\n");
    stream << wxT("<title>");
    WriteTextAsHTML(stream, GetTitle());
    stream << wxT("</title></head>\n");
    stream << wxT("<body>\n");
    // The html, body and font elements are left open, so whatever is written after the header must
    // close them.
    stream << wxT("<font face=\"Arial, Lucida Sans, Helvetica\">\n");
    return true;
}

wxString qbRichTextScrap::GetSafeFileName() const
{
    return MakeSafeFilename(m_outputFileName, false, true, true);
}

wxString qbRichTextScrap::GetMediaOverlayFileName(const wxString& fileName, bool alternate)
{
    wxString stem = fileName;
    const size_t dot = stem.find_last_of(wxT('.'));
    const size_t slash = stem.find_last_of(wxT("/\\"));
    // Only a dot after the last slash starts an extension. "a.b/ch1.xhtml" loses ".xhtml" and
    // gives "a.b/ch1_overlay.smil"; in "a.b/ch1" the dot at 1 lies before the slash at 3, so
    // nothing is cut.
    if (dot != wxString::npos && (slash == wxString::npos || dot > slash))
        stem.Truncate(dot);
    return stem + (alternate ? wxT("_b_overlay.smil") : wxT("_overlay.smil"));
}

bool qbRichTextScrap::Paste(tsDocument* parent, tsDocument* before)
{
    // The paste may replace the document's sheet with the project's; the styles the text was
    // written with are the ones to bring over.
    wxRichTextStyleSheet pastedStyles(*GetOwnStyleSheet());
    if (!tsRichTextDocument::Paste(parent, before))
        return false;
    // The sheet is a local copy that ends with this method, and as a separate object it cannot be
    // mistaken for the project's own sheet in the check made there.
    ImportStylesIntoProject(&pastedStyles);
    return true;
}

bool qbRichTextScrap::Rename(const wxString& title)
{
    const bool renamed = tsRichTextDocument::Rename(title);
    if (qbProject* project = ProjectOf(this))
        project->SetChangeTime();
    return renamed;
}

wxCommandProcessor* qbRichTextScrap::GetCommandProcessor() const
{
    auto* view = wxDynamicCast(GetView(), tsRichTextDocumentView);
    wxRichTextBuffer* editor = view ? view->GetEditorBuffer() : nullptr;
    return editor ? editor->GetCommandProcessor() : nullptr;
}

bool qbRichTextScrap::ImportStylesIntoProject(wxRichTextStyleSheet* sheet)
{
    qbProject* project = ProjectOf(this);
    if (!project || !sheet)
        return true;
    // Decides who wins when both sheets define a style differently. By default the project's
    // definition stays and only missing styles are added.
    const bool takePastedDefinitions =
        qbProjectAppServices::Get().GetAdvancedSettingBool(wxS("Import styles on copy"), false);
    // Created ahead of the first change and kept until the method returns, so that the merging and
    // the updates below fall within its lifetime.
    qbProjectUndoHelper undo(project);

    wxRichTextStyleSheet* projectSheet = project->GetCurrentStyleSheet();
    const int units = GetTextUnitCount();
    if (!projectSheet || projectSheet == sheet || units <= 0)
        return true;

    int merged = 0;
    for (int index = 0; index < units; ++index) {
        wxRichTextBuffer unit;
        // Each unit gets a fresh buffer, so styles used in one are not collected again with the
        // next. A unit that cannot be had is skipped.
        if (GetTextUnit(unit, index))
            merged += MergeUsedStyles(unit, *sheet, *projectSheet, takePastedDefinitions);
    }
    if (merged > 0) {
        // Reached only if a style was added or changed, so pasting text with known styles sets off
        // no update. This sheet is looked up separately from the one merged into, and the two need
        // not be the same.
        if (wxRichTextStyleSheet* governing = GetProjectStyleSheet()) {
            SetStyleSheetFrom(governing);
            project->UpdateDocumentStyleSheets(wxArrayString(1, &governing->GetName()), false, nullptr);
        }
    }
    return true;
}

bool qbRichTextScrap::LoadAllUnits(wxRichTextParagraphLayoutBox* box, int)
{
    if (!box)
        return false;
    // A full buffer can be loaded directly; another kind of box takes the detour through a
    // temporary buffer below and stays unchanged if loading fails.
    if (auto* buffer = wxDynamicCast(box, wxRichTextBuffer))
        return LoadIntoBuffer(*buffer, nullptr);
    wxRichTextBuffer content;
    if (!LoadIntoBuffer(content, nullptr))
        return false;
    box->Copy(content);
    // The copied content has no valid layout in this box yet, so all of it is marked to be laid
    // out again.
    box->Invalidate(wxRICHTEXT_ALL);
    return true;
}

bool qbRichTextScrap::GetBookmarks(wxArrayString& names, wxArrayString& contexts)
{
    names.Clear();
    contexts.Clear();
    auto* view = wxDynamicCast(GetView(), tsRichTextDocumentView);
    // The editor comes first, so bookmarks not yet saved are listed too and nothing needs loading.
    if (tsRichTextEditorCtrl* editor = view ? view->GetEditorCtrl() : nullptr)
        return CollectBufferObjects(&editor->GetBuffer(), names, contexts, true, nullptr, nullptr, false);
    tsDocumentLoadGuard guard(this);
    wxRichTextBuffer buffer;
    // The guard may fail to load the document, so its state is checked before the content is used;
    // on failure both arrays stay empty.
    const bool read = IsLoaded() && LoadIntoBuffer(buffer, nullptr);
    if (read)
        CollectBufferObjects(&buffer, names, contexts, true, nullptr, nullptr, false);
    // Detaches the temporary buffer from any sheet it was given while loading, since a buffer does
    // not own its sheet.
    buffer.SetStyleSheet(nullptr);
    return read;
}
