/*
 * Implements the project document that stands for a media file, either imported from disk or named
 * by a remote address. A new document gets its source from a data record or from the creation
 * dialog, and both routes end in ImportLocal or MakeRemote, which bring in bytes through
 * ImportFile and then set the title. The properties are stored as named records that WriteContent
 * and ReadContent must agree on. Copies start in MakeCopy and then receive their data in one of
 * two ways. The last functions register the type and list the resource names in a project.
 */
#include "documents/qbMediaDocument.h"

#include "documents/qbCodeEditorDocument.h"
#include "documents/qbMediaDocumentCreationDialog.h"
#include "foundation/RecordValues.h"
#include "foundation/wxMimeTypeDB.h"
#include "foundation/wxVariantStream.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "project/ProjectDocumentTypes.h"

#include <wx/datstrm.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbMediaDocument, tsMediaObjectDocument);

namespace {

// These are bits in OnNewDocument's flags. The first takes the source from a record without a
// dialog; the second runs the base's creation step before the dialog.
const int kFromRecord = 2;
const int kBaseCreationFirst = 4;

tsDocumentTemplate* MakeMediaTemplate()
{
    return new tsFileDocumentTemplate(wxCLASSINFO(qbMediaDocument), nullptr, wxT("Media document"),
                                      wxT("media-document"), wxT("mp3"));
}

// The main window is repainted before a long import; without one there is no cursor to show.
std::unique_ptr<wxBusyCursor> BusyWhileImporting()
{
    tsProjectManager* manager = tsProjectManager::Get();
    wxWindow* frame = manager ? manager->GetMainFrame() : nullptr;
    if (frame)
        frame->Update();
    // The caller has to keep the result in a named variable, since the busy cursor lasts only as
    // long as the object. Its destruction restores the cursor on every return path.
    return std::unique_ptr<wxBusyCursor>(frame ? new wxBusyCursor : nullptr);
}

} // namespace

// Covers just the fields this class adds to the file properties; Copy lets the base handle the
// rest first.
void qbMediaDocumentProperties::CopyMedia(const qbMediaDocumentProperties& other)
{
    m_embed = other.m_embed;
    m_external = other.m_external;
    m_tags = other.m_tags;
}

void qbMediaDocumentProperties::Copy(const qbMediaDocumentProperties& other)
{
    if (this == &other)
        return;
    tsFileDocumentProperties::Copy(other);
    CopyMedia(other);
}

// A property added to the class needs a place here as well as in CopyMedia, or two records that
// differ only in it would compare equal.
bool qbMediaDocumentProperties::operator==(const qbMediaDocumentProperties& other) const
{
    return GetDescription() == other.GetDescription() && GetDataId() == other.GetDataId() &&
           GetDataFileName() == other.GetDataFileName() && GetMimeType() == other.GetMimeType() &&
           m_embed == other.m_embed && m_external == other.m_external && m_tags == other.m_tags;
}

// The second argument is ignored. A limit of -1 lets the command processor keep an unlimited undo
// history.
qbMediaDocument::qbMediaDocument(const wxString& title, const wxString&)
    : tsMediaObjectDocument(title), m_commandProcessor(std::make_unique<wxCommandProcessor>(-1))
{
    SetTypeName(wxT("media-document"));
    SetIconName(wxT("mediadocument"));
}

// For a detached document the data id is treated as a path on disk, which is why it can be tested
// and removed as a file here.
qbMediaDocument::~qbMediaDocument()
{
    // The panel's commands may hold temporary files; they go before the record naming them.
    m_commandProcessor.reset();
    // The base removes a detached document's temporary file through the record it owns; this
    // kind keeps its data id in its own record.
    if (IsDetached() && !m_mediaProperties.GetDataId().empty() && wxFileExists(m_mediaProperties.GetDataId()))
        wxRemoveFile(m_mediaProperties.GetDataId());
}

// Only the extension counts and the file is never opened, so this also works on the address of a
// remote resource. The result is empty when there is no table, no extension or no match.
wxString qbMediaDocument::GetMimeType(const wxString& fileName)
{
    const wxMimeTypeDB* table = wxMimeTypeDB::Get();
    const wxString extension = wxFileName(fileName).GetExt();
    const wxMimeTypeItem* item = table && !extension.empty() ? table->FindByExtension(extension) : nullptr;
    return item ? item->GetMimeType() : wxString();
}

void qbMediaDocument::GetMimeTypes(wxArrayString& types)
{
    if (const wxMimeTypeDB* table = wxMimeTypeDB::Get())
        table->GetMimeTypes(types);
}

// The toolkit reads this as description and pattern pairs separated by bars, with semicolons
// between patterns. Each addition must supply both halves, or the later pairs would shift.
wxString qbMediaDocument::GetFileFilter()
{
    wxString filter = _("Movie Files (*.avi;*.mov;*.mp4;*.m4v;*.mpg;*.mpeg)|*.avi;*.mov;*.mp4;*.m4v;*.mpg;*.mpeg");
    filter << wxT("|") << _("Audio Files (*.mp3;*.m4a;*.aac;*.wmv;*.ogg)|*.mp3;*.m4a;*.aac;*.wmv;*.ogg");
    filter << wxT("|")
           << _("Image Files (*.jpeg;*.jpg;*.png;*.tiff;*.tif;*.bmp;*.gif;*.svg)|*.jpeg;*.jpg;*.png;*.tiff;*.tif;"
                "*.bmp;*.gif;*.svg");
    filter << wxT("|") << _("XML Files (*.xml;*.xhtml;*.smil;*.pls)") << wxT("|*.xml;*.xhtml;*.smil;*.pls");
    filter << wxT("|") << _("VTT Files (*.vtt)|*.vtt");
    filter << wxT("|") << _("All Files (*)|*");
    return filter;
}

// A remote document also imports a blank file, so the external flag has to be checked as well as
// the data id.
bool qbMediaDocument::HoldsEmbeddedFile() const
{
    return m_mediaProperties.GetEmbed() && !m_mediaProperties.GetExternal() &&
           !m_mediaProperties.GetDataId().empty();
}

bool qbMediaDocument::MakeRemote(const wxString& address)
{
    const wxString blank = wxFileName::CreateTempFileName(wxT("blankfile"));
    if (blank.empty())
        return false;
    // The temporary file is made empty: its bytes are the remote resource's empty text.
    const bool imported = ImportFile(blank);
    // Removed before the result is tested, so a failed import leaves no temporary file behind
    // either.
    wxRemoveFile(blank);
    if (!imported)
        return false;
    // The name and type are set after the import, so the address is what stays on record and not
    // the blank file's name.
    m_mediaProperties.SetDataFileName(address);
    m_mediaProperties.SetMimeType(GetMimeType(address));
    if (GetTitle() != address)
        SetTitle(address);
    m_mediaProperties.SetExternal(true);
    return true;
}

bool qbMediaDocument::ImportLocal(const wxString& path)
{
    if (!ImportFile(path))
        return false;
    // The title is the file name without folder or last extension: "takes/intro.v2.mp3" gives
    // "intro.v2".
    const wxString title = wxFileName(path).GetName();
    if (GetTitle() != title)
        SetTitle(title);
    return true;
}

bool qbMediaDocument::InitialiseNew(int flags, wxObject* data)
{
    auto* record = wxDynamicCast(data, tsMediaObjectDocumentData);
    if (!record)
        return tsDocument::InitialiseNew(flags, data);
    const wxString& path = record->GetPath();
    const bool remote = record->GetValue() == qbMEDIA_REMOTE;
    // A remote path is an address, so only a local one is required to exist on disk.
    if (path.empty() || (!remote && !wxFileName::FileExists(path)))
        return false;
    // While this is set, an OnNewDocument call carrying the record flag returns at once. The
    // import then happens once, below, after the base has finished initialising. It is cleared
    // before the result is tested, so a failure does not leave it set.
    m_initialisingFromRecord = true;
    const bool initialised = tsDocument::InitialiseNew(flags, data);
    m_initialisingFromRecord = false;
    if (!initialised)
        return false;
    const bool made = remote ? MakeRemote(path) : ImportLocal(path);
    if (!made)
        return false;
    // The record now names the bytes: it is stored with them.
    Save(tsSAVE_NO_PROMPT);
    return true;
}

// The record bit is tested first: flags 2 or 6 use the record, 4 runs the base step and then the
// dialog, and 0 goes straight to the dialog. With the record bit, a missing record or an empty
// path counts as success with nothing imported. On the dialog route, Cancel or a file that does
// not exist gives false.
bool qbMediaDocument::OnNewDocument(wxWindow* parent, int flags, wxObject* data)
{
    if (flags & kFromRecord) {
        auto* record = wxDynamicCast(data, tsMediaObjectDocumentData);
        if (m_initialisingFromRecord || !record || record->GetPath().empty())
            return true;
        std::unique_ptr<wxBusyCursor> busy = BusyWhileImporting();
        if (record->GetValue() == qbMEDIA_REMOTE)
            return MakeRemote(record->GetPath());
        return ImportLocal(record->GetPath());
    }
    if ((flags & kBaseCreationFirst) && !tsDocument::OnNewDocument(parent, flags, data))
        return false;
    qbMediaDocumentCreationDialog dialog;
    dialog.m_wildcard = GetFileFilter();
    if (!dialog.Create(parent, 10000, _("New Media Document")) || dialog.ShowModal() != wxID_OK)
        return false;
    if (dialog.IsRemote())
        return MakeRemote(dialog.GetURL());
    const wxString path = dialog.GetFileName();
    if (path.empty() || !wxFileName::FileExists(path))
        return false;
    std::unique_ptr<wxBusyCursor> busy = BusyWhileImporting();
    if (!ImportLocal(path))
        return false;
    m_mediaProperties.SetExternal(false);
    return true;
}

bool qbMediaDocument::WriteContent(wxOutputStream& stream)
{
    // A read-only project reports success with nothing written, so saving is not treated as a
    // failure.
    if (GetProject() && GetProject()->IsReadOnly())
        return true;
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    const qbMediaDocumentProperties& properties = m_mediaProperties;
    // The names are the stored format: ReadContent matches on them and not on position, so
    // renaming one would lose that property in documents already saved.
    records.WriteString(properties.GetDataFileName(), wxT("data-filename"));
    records.WriteString(properties.GetDescription(), wxT("description"));
    records.WriteString(properties.GetDataId(), wxT("file-data-id"));
    records.WriteString(properties.GetMimeType(), wxT("mime-type"));
    records.WriteBool(properties.GetEmbed(), wxT("embed-file"));
    records.WriteBool(properties.GetExternal(), wxT("external"));
    records.WriteString(properties.GetTags(), wxT("doc-tags"));
    records.WriteEnd();
    return true;
}

bool qbMediaDocument::ReadContent(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    qbMediaDocumentProperties& properties = m_mediaProperties;
    // Records with unknown names are skipped, and a property whose record is absent keeps its
    // current value. The two flags are handled first because they are not read as strings.
    const bool whole = ReadRecordGroup(stream, data, [&](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == wxT("embed-file")) {
            properties.SetEmbed(RecordBool(record));
            return;
        }
        if (name == wxT("external")) {
            properties.SetExternal(RecordBool(record));
            return;
        }
        const wxString value = RecordString(record);
        // Two names feed the same property, though WriteContent writes only this one. An empty
        // "filename" is ignored: "a.mp3" followed by an empty "filename" stays "a.mp3".
        if (name == wxT("data-filename"))
            properties.SetDataFileName(value);
        else if (name == wxT("filename") && !value.empty())
            properties.SetDataFileName(value);
        else if (name == wxT("file-data-id"))
            properties.SetDataId(value);
        else if (name == wxT("description"))
            properties.SetDescription(value);
        else if (name == wxT("mime-type"))
            properties.SetMimeType(value);
        else if (name == wxT("doc-tags"))
            properties.SetTags(value);
    });
    // What arrived before the damage is kept; a stream with nothing in it is a document never
    // given its record, not a damaged one.
    if (!whole && stream.TellI() > 0)
        wxLogWarning(_("The media document %s is damaged; the properties that could not be read keep their "
                       "earlier values."),
                     GetTitle());
    return true;
}

qbMediaDocument* qbMediaDocument::MakeCopy(tsProject* project)
{
    // The properties are filled in by loading, so a document not yet loaded would otherwise yield
    // a copy with blank ones.
    if (!IsLoaded())
        LoadContent();
    auto* copy = new qbMediaDocument(GetTitle(), wxString());
    copy->CopyAttributes(*this);
    copy->SetProject(project);
    tsProjectManager* manager = tsProjectManager::Get();
    // A document being moved keeps its id. Otherwise the copy takes the target project's next id,
    // and without a project none is assigned here.
    if (manager && manager->IsMovingDocuments())
        copy->SetId(GetId());
    else if (project)
        copy->SetId(project->TakeNextId());
    // This copies the data id too, so the copy names the source's bytes until the caller gives it
    // its own data. Clone and CopyToProject both do that straight afterwards.
    copy->m_mediaProperties.Copy(m_mediaProperties);
    return copy;
}

tsDocument* qbMediaDocument::Clone(tsProject* project)
{
    qbMediaDocument* copy = MakeCopy(project);
    GiveCopyItsData(copy, project);
    return copy;
}

// Differs from Clone only in the last step, which gives the copy detached data.
tsDocument* qbMediaDocument::CopyToProject(tsProject* project)
{
    qbMediaDocument* copy = MakeCopy(project);
    GiveCopyDetachedData(copy, project);
    return copy;
}

// The name registered here must stay the same as the one in the template and the one set by the
// constructor.
void InstallMediaDocumentType()
{
    SetDocumentTemplateFactory(wxT("media-document"), MakeMediaTemplate);
}

namespace {

// Walks the tree depth first. Media documents give their data file name, which for a remote one is
// its address, and code editor documents give their title. Other kinds add nothing, but their
// children are still visited.
void CollectResourceNames(tsDocument* document, wxArrayString& names)
{
    if (!document)
        return;
    if (auto* media = wxDynamicCast(document, qbMediaDocument)) {
        if (!media->GetProperties().GetDataFileName().empty())
            names.Add(media->GetProperties().GetDataFileName());
    } else if (wxDynamicCast(document, qbCodeEditorDocument)) {
        names.Add(document->GetTitle());
    }
    for (tsDocument* child : document->GetChildren())
        CollectResourceNames(child, names);
}

} // namespace

wxArrayString GetProjectResourceNames(tsProject* project)
{
    wxArrayString names;
    if (project)
        CollectResourceNames(project->GetProjectRoot(), names);
    // Sorting brings equal names together, so comparing with the last one kept is enough: "b.mp3",
    // "a.css", "b.mp3" becomes "a.css", "b.mp3". The empty test comes first because Last needs an
    // element. A null project gives an empty list.
    names.Sort();
    wxArrayString distinct;
    for (const wxString& name : names)
        if (distinct.empty() || distinct.Last() != name)
            distinct.Add(name);
    return distinct;
}
