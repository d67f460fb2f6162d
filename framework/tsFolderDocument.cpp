/*
 * Implements three kinds of folder document: a plain one, one that caches thumbnails of its
 * children, and one that holds text with its font. The base supplies identity and the HTML
 * heading, and the derived kinds build their saved properties, stored content and copying on it.
 * For thumbnails, a child's storage key names its cache entry; synchronising fills and prunes that
 * cache and then brings the view into step. For text, properties and content depend on each other:
 * inside a snapshot the properties announce the byte count that the following content read uses
 * up, so they must be loaded first.
 */
#include "framework/tsFolderDocument.h"

#include "framework/FrameworkText.h"
#include "framework/tsDocumentLoadGuard.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectStorage.h"
#include "framework/tsThumbnailBundle.h"
#include "framework/tsThumbnailFolderTemplate.h"
#include "framework/tsThumbnailFolderView.h"
#include "framework/wxThumbnailCtrl.h"

#include <wx/font.h>
#include <wx/mstream.h>

#include <algorithm>

namespace {

// Name of the property that carries the text's byte count; saving and loading share this constant
// so that the two sides agree.
const wxChar kAnnouncedLength[] = wxT("content-length");

bool IsMovingDocuments()
{
    // Without a project manager nothing counts as being moved, so clones then take the ordinary
    // copy path.
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->IsMovingDocuments();
}

// Snapshots write documents one after another into one stream.
bool IsWritingSnapshot()
{
    return tsDocumentWriteScope::GetNestingCount() > 0;
}

// Metadata values arrive as numbers, or as text from older or hand-edited records.
bool PropertyAsLong(const wxVariant& property, long& number)
{
    // Text must be a whole number: "12" gives 12, while "12pt" is refused and the caller reports
    // the property as not loaded.
    return property.GetType() == wxT("string") ? property.GetString().ToLong(&number)
                                               : property.Convert(&number);
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(tsFolderDocument, tsDocument);
wxIMPLEMENT_DYNAMIC_CLASS(tsThumbnailFolderDocument, tsFolderDocument);
wxIMPLEMENT_DYNAMIC_CLASS(tsTextFolderDocument, tsFolderDocument);

tsFolderDocument::tsFolderDocument(const wxString& title) : tsDocument(title)
{
    SetTypeName(wxT("folder-document"));
    SetIconName(wxT("folder"));
}

int tsFolderDocument::IdForCopy(tsProject* project) const
{
    // A moved document keeps its id, so references to that id still fit it. An ordinary copy takes
    // the project's next id, since two documents of one project must not share one; with no
    // project the id is 0.
    return IsMovingDocuments() ? GetId() : project ? project->TakeNextId() : 0;
}

tsDocument* tsFolderDocument::Clone(tsProject* project)
{
    auto* copy = new tsFolderDocument(GetTitle());
    copy->CopyAttributes(*this);
    copy->SetProject(project);
    copy->SetId(IdForCopy(project));
    return copy;
}

bool tsFolderDocument::WriteHtmlHeading(wxTextOutputStream& stream)
{
    stream << wxT("<H2>");
    WriteTextAsHTML(stream, GetTitle());
    stream << wxT("</H2>\n");
    return true;
}

bool tsFolderDocument::WriteHtmlBody(wxTextOutputStream& stream, wxObject*, int)
{
    return WriteHtmlHeading(stream);
}

wxString tsFolderDocument::GetArtFileName() const
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetArtFileName(wxT("ArtFolder")) : wxString();
}

tsThumbnailFolderDocument::tsThumbnailFolderDocument(const wxString& title)
    : tsFolderDocument(title), m_thumbnailSize(120, 120), m_verticalAlignment(4)
{
    SetIconName(wxT("folder"));
    SetTypeName(wxT("thumbnail-folder-document"));
    // The 120 by 120 set above serves only when there is no manager; otherwise the manager's size
    // replaces it.
    if (tsProjectManager* manager = tsProjectManager::Get())
        m_thumbnailSize = manager->GetThumbnailSize();
}

bool tsThumbnailFolderDocument::WriteContent(wxOutputStream& stream)
{
    // When the folder has no stored content this answers false before the cache touches the
    // stream; reading does the same.
    return HasStoredContent() && m_imageCache.Write(stream);
}

bool tsThumbnailFolderDocument::ReadContent(wxInputStream& stream)
{
    return HasStoredContent() && m_imageCache.Read(stream);
}

tsDocument* tsThumbnailFolderDocument::Clone(tsProject* project)
{
    auto* copy = new tsThumbnailFolderDocument(GetTitle());
    copy->CopyFolderAttributes(*this);
    copy->SetProject(project);
    copy->SetId(project ? project->TakeNextId() : 0);
    // A move carries the stored file along: the copy takes over the file name, and the pending
    // source path is emptied so that none is left from the copied attributes.
    if (IsMovingDocuments()) {
        copy->SetFilename(GetFilename());
        copy->SetPendingSourcePath(wxString());
    }
    return copy;
}

bool tsThumbnailFolderDocument::SaveProperties(wxVariantArray& properties)
{
    tsFolderDocument::SaveProperties(properties);
    properties.Add(wxVariant(static_cast<long>(m_verticalAlignment), wxT("folder-vertical-alignment")));
    return true;
}

bool tsThumbnailFolderDocument::LoadProperty(const wxVariant& property)
{
    // Only this one name is handled here; all others go to the base class. A value that is not a
    // number returns false and leaves the alignment as it was.
    if (property.GetName() != wxT("folder-vertical-alignment"))
        return tsFolderDocument::LoadProperty(property);
    long number = 0;
    if (!PropertyAsLong(property, number))
        return false;
    m_verticalAlignment = static_cast<int>(number);
    return true;
}

int tsThumbnailFolderDocument::FindText(const wxString&, int, int)
{
    // A thumbnail folder has no text of its own to search, so each search ends without a match.
    return -1;
}

bool tsThumbnailFolderDocument::RenameWithUndo(const wxString& title)
{
    const bool renamed = tsFolderDocument::RenameWithUndo(title);
    // The view is repainted whether or not the rename succeeded; the result of the rename is what
    // the caller gets.
    if (tsThumbnailFolderView* view = GetThumbnailFolderView())
        view->Refresh(true);
    return renamed;
}

wxString tsThumbnailFolderDocument::GetArtFileName() const
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetArtFileName(wxT("ArtFolder")) : wxString();
}

void tsThumbnailFolderDocument::CopyFolderAttributes(const tsThumbnailFolderDocument& other)
{
    CopyAttributes(other);
    m_thumbnailSize = other.m_thumbnailSize;
    m_verticalAlignment = other.m_verticalAlignment;
    // Entries are keyed by the storage ids of the source's children, which mean nothing for the
    // copy. It starts empty and gets its own from SynchroniseThumbnails.
    m_imageCache.Clear();
}

tsThumbnailFolderView* tsThumbnailFolderDocument::GetThumbnailFolderView() const
{
    return wxDynamicCast(GetView(), tsThumbnailFolderView);
}

bool tsThumbnailFolderDocument::ShowsThumbnails() const
{
    const auto* folderTemplate = wxDynamicCast(GetDocumentTemplate(), tsThumbnailFolderTemplate);
    // A folder whose template is missing or of another kind counts as showing thumbnails; only a
    // thumbnail folder template can switch them off.
    return !folderTemplate || folderTemplate->GetShowThumbnails();
}

bool tsThumbnailFolderDocument::CanSynchronise() const
{
    // Keys come from the project's storage, so without a project or a storage no entry could be
    // named.
    return GetProject() && GetProject()->GetStorage() && ShowsThumbnails();
}

wxString tsThumbnailFolderDocument::StorageKey(tsDocument* child) const
{
    tsProjectStorage* storage = GetProject() ? GetProject()->GetStorage() : nullptr;
    if (!storage || !child)
        return wxString();
    // The id is asked for with the child's own project, while the storage is that of the folder's
    // project. An empty result tells callers to skip the child.
    return storage->GetDocumentObjectId(tsProjectManager::Get(), child->GetProject(), child);
}

bool tsThumbnailFolderDocument::FillBundle(tsDocument* child, tsThumbnailBundle& bundle)
{
    // A failed read may have left part of a bundle behind.
    if (!child->LoadThumbnail(bundle) || bundle.GetCount() == 0) {
        bundle.Clear();
        child->MakeThumbnail(bundle);
    }
    return bundle.GetCount() > 0;
}

// Works in two passes: the first adds entries for children that lack one and collects the keys
// still in use, the second removes entries whose key was not collected. Children already cached
// are not read again, so a changed picture needs UpdateChildThumbnail.
void tsThumbnailFolderDocument::SynchroniseThumbnails(bool rebuild)
{
    if (!CanSynchronise())
        return;
    bool changed = false;
    wxArrayString keys;
    for (tsDocument* child : GetChildren()) {
        if (!child->CanMakeThumbnail())
            continue;
        const wxString key = StorageKey(child);
        if (key.empty())
            continue;
        // The key is noted before the cache is consulted, because entries that are already there
        // must also survive the sweep below.
        keys.Add(key);
        if (m_imageCache.Find(key))
            continue;
        tsThumbnailBundle bundle;
        if (!FillBundle(child, bundle))
            continue;
        wxSize size = m_thumbnailSize;
        const tsThumbnailItem* item = bundle.FindThumbnail(size, false);
        auto* entry = new wxImageCacheItem;
        entry->SetFilename(key);
        entry->SetImageBlock(item->GetImageBlock());
        entry->SetTime(wxDateTime::Now().GetTicks());
        if (m_imageCache.Add(entry))
            changed = true;
    }

    tsThumbnailFolderView* view = GetThumbnailFolderView();
    // Runs from the end because deleting shifts later entries down. With three entries it visits
    // 2, 1 and 0, so removing 2 leaves 1 and 0 where they were.
    for (size_t i = m_imageCache.GetCount(); i-- > 0;) {
        wxImageCacheItem* entry = m_imageCache.GetItem(i);
        if (keys.Index(entry->GetFilename(), true) != wxNOT_FOUND)
            continue;
        // The control's item is found through the entry's file name, so it has to go before the
        // entry is deleted.
        if (view && view->GetThumbnailCtrl()) {
            const int index = view->FindThumbnailItem(entry->GetFilename());
            if (index != -1)
                view->GetThumbnailCtrl()->Delete(index);
        }
        m_imageCache.Delete(entry);
        changed = true;
    }

    // A pass that finds everything in step leaves the document unmodified, so merely synchronising
    // does not ask for a save.
    if (changed)
        SetModified(true);
    // The cache may have been filled before the view had any items (opening a folder fills it
    // first and shows the thumbnails at idle time); a control out of step is rebuilt as well.
    const bool outOfStep = view && view->GetThumbnailCtrl() &&
                           static_cast<size_t>(view->GetThumbnailCtrl()->GetCount()) != keys.GetCount();
    if (rebuild && view && (changed || outOfStep))
        view->RebuildThumbnails();
}

void tsThumbnailFolderDocument::UpdateChildThumbnail(tsDocument* child)
{
    if (!child || !CanSynchronise() || !child->CanMakeThumbnail())
        return;
    const wxString key = StorageKey(child);
    if (key.empty())
        return;
    // An existing entry is reused and its image replaced, unlike in SynchroniseThumbnails, which
    // leaves cached children alone.
    wxImageCacheItem* entry = m_imageCache.Find(key);
    if (!entry) {
        entry = new wxImageCacheItem;
        if (!m_imageCache.Add(entry))
            return;
    }
    tsThumbnailBundle bundle;
    if (FillBundle(child, bundle)) {
        wxSize size = m_thumbnailSize;
        entry->SetFilename(key);
        entry->SetImageBlock(bundle.FindThumbnail(size, false)->GetImageBlock());
        entry->SetTime(wxDateTime::Now().GetTicks());
    }
    if (tsThumbnailFolderView* view = GetThumbnailFolderView())
        view->AddOrRefreshThumbnail(key, child->GetTitle());
}

wxString tsThumbnailFolderDocument::GetHTMLPage(int)
{
    const auto* folderTemplate = wxDynamicCast(GetDocumentTemplate(), tsThumbnailFolderTemplate);
    if (folderTemplate && !folderTemplate->GetHTMLTemplate().empty()) {
        wxString page = folderTemplate->GetHTMLTemplate();
        page.Replace(wxT("$DOCNAME$"), GetDisplayTitle());
        // The list of children is built only if the template has a place for it.
        if (page.Find(wxT("$CHILDREN$")) != wxNOT_FOUND)
            page.Replace(wxT("$CHILDREN$"), GetHTMLChildren());
        return page;
    }
    return wxT("<html>") wxT("<body bgcolor=\"#FFFFFF\" TEXT=\"#000000\" VLINK=\"#000000\" LINK=\"#000000\" ")
               wxT("ALINK=\"#000000\">\n") +
           GetHTMLHeading() + wxT("<P>\n") + GetHTMLChildren() + wxT("</body></html>");
}

wxString tsThumbnailFolderDocument::GetHTMLHeading()
{
    return wxT("<H3>") + GetDisplayTitle() + wxT("</H3>");
}

wxString tsThumbnailFolderDocument::GetHTMLChildren()
{
    tsProjectManager* manager = tsProjectManager::Get();
    const wxString prefix = manager ? manager->GetResourceLocation() : wxString();
    wxString html;
    int number = 0;
    for (tsDocument* child : GetChildren()) {
        // Each link is a dollar sign and the child's position counted from 0, so the third child
        // gets "$2". Numbers follow the order of GetChildren and shift when that order changes.
        html << wxT("<img src=\"") << prefix << child->GetArtFileName() << wxT("\"> &nbsp;&nbsp;")
             << wxT("<a href=\"$") << number << wxT("\">") << child->GetDisplayTitle() << wxT("</a><br>\n");
        ++number;
    }
    return html;
}

tsTextFolderDocument::tsTextFolderDocument(const wxString& title)
    : tsFolderDocument(title), m_faceName(wxT("Arial")), m_pointSize(10), m_family(wxFONTFAMILY_SWISS)
{
    SetTypeName(wxT("text-folder-document"));
    SetDataFileExtension(wxT("fol"));
}

wxString tsTextFolderDocument::GetArtFileName() const
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetArtFileName(wxT("ArtFolder")) : wxString();
}

tsDocument* tsTextFolderDocument::Clone(tsProject* project)
{
    // The text is copied from memory, so it must be read from storage first or the copy would be
    // empty.
    if (!IsLoaded())
        LoadContent();
    auto* copy = new tsTextFolderDocument(GetTitle());
    copy->CopyAttributes(*this);
    copy->SetProject(project);
    copy->SetId(IdForCopy(project));
    copy->m_text = m_text;
    copy->m_faceName = m_faceName;
    copy->m_pointSize = m_pointSize;
    copy->m_family = m_family;
    if (IsMovingDocuments()) {
        copy->SetFilename(GetFilename());
        copy->SetPendingSourcePath(wxString());
    }
    return copy;
}

bool tsTextFolderDocument::SaveProperties(wxVariantArray& properties)
{
    tsFolderDocument::SaveProperties(properties);
    properties.Add(wxVariant(m_faceName, wxT("facename")));
    properties.Add(wxVariant(static_cast<long>(m_pointSize), wxT("pointsize")));
    properties.Add(wxVariant(static_cast<long>(m_family), wxT("family")));
    if (IsWritingSnapshot()) {
        // The text is written right after this block; it must be the text that is stored.
        if (!IsLoaded())
            LoadContent();
        // Counts UTF-8 bytes, not characters, to match what WriteContent puts out: "café" has four
        // characters but announces 5.
        properties.Add(wxVariant(static_cast<long>(m_text.utf8_str().length()), kAnnouncedLength));
    }
    return true;
}

bool tsTextFolderDocument::LoadProperty(const wxVariant& property)
{
    // The base class gets the first chance, and only names it declines are compared here. A name
    // that neither knows returns false.
    if (tsFolderDocument::LoadProperty(property))
        return true;
    const wxString name = property.GetName();
    long number = 0;
    if (name == wxT("facename")) {
        m_faceName = property.GetType() == wxT("string") ? property.GetString() : property.MakeString();
    } else if (name == kAnnouncedLength) {
        if (!PropertyAsLong(property, number))
            return false;
        // A negative count is treated as no announcement, which makes ReadContent read to the end
        // of the stream.
        m_announcedLength = number < 0 ? -1 : number;
    } else if (name == wxT("pointsize") || name == wxT("family")) {
        if (!PropertyAsLong(property, number))
            return false;
        (name == wxT("family") ? m_family : m_pointSize) = static_cast<int>(number);
    } else {
        return false;
    }
    return true;
}

bool tsTextFolderDocument::WriteContent(wxOutputStream& stream)
{
    const wxScopedCharBuffer utf8 = m_text.utf8_str();
    if (utf8.length() > 0)
        stream.Write(utf8.data(), utf8.length());
    return stream.IsOk();
}

bool tsTextFolderDocument::ReadContent(wxInputStream& stream)
{
    // An announced count is only a bound: the bytes are collected as they arrive, so a count the
    // stream does not hold allocates nothing beyond what is there and fails.
    const long announced = m_announcedLength;
    // The count holds for one read only. It is cleared before anything can fail, so that a later
    // read from an ordinary stream is not cut to an old length.
    m_announcedLength = -1;
    wxMemoryOutputStream bytes;
    char buffer[4096];
    size_t wanted = announced < 0 ? 0 : static_cast<size_t>(announced);
    for (;;) {
        size_t chunk = sizeof buffer;
        if (announced >= 0) {
            if (wanted == 0)
                break;
            // Never asks for more than is still owed, so the bytes of the next document stay in
            // the stream. An announced 5000 is read as 4096 and then 904. It also keeps the
            // subtraction below from wrapping under zero.
            chunk = std::min(chunk, wanted);
        }
        stream.Read(buffer, chunk);
        const size_t got = stream.LastRead();
        if (got > 0)
            bytes.Write(buffer, got);
        if (announced >= 0)
            wanted -= got;
        // End of stream is not an error here: a short last read may set it while still delivering
        // bytes, and the next round then gets none and ends the loop.
        if (stream.GetLastError() != wxSTREAM_NO_ERROR && stream.GetLastError() != wxSTREAM_EOF)
            return false;
        if (got == 0)
            break;
    }
    // Bytes are still owed, so the stream ended early. The old text and the loaded state stay
    // untouched, since both are set only below. Without an announced count this is 0 and cannot
    // fail.
    if (wanted > 0)
        return false;
    const wxStreamBuffer* data = bytes.GetOutputStreamBuffer();
    m_text = wxString::FromUTF8(static_cast<const char*>(data->GetBufferStart()), bytes.GetSize());
    SetLoaded(true);
    return true;
}
