/*
 * Keeps a pronunciation lexicon in two stored parts: a small record of named properties, and the
 * entries as a separate object found by the file data id. Edits run as commands on the document's
 * own processor; each changes the entry list in place, rebuilds the index and calls
 * MarkLexiconChanged(), which sets the flag that Save() and SaveLexiconData() look at. The entries
 * must be loaded before they are edited, and a null m_lexicon means that they are not in memory.
 * At the end, speech output gathers the lexicons whose tags fit a profile and hands them to the
 * SSML writer.
 */
#include "documents/qbLexiconDocument.h"

#include "documents/qbLexiconDocumentView.h"
#include "documents/qbLexiconPropertiesDialog.h"
#include "formats/wxRichTextSSMLHandler.h"
#include "foundation/RecordValues.h"
#include "foundation/qbTagFilter.h"
#include "foundation/wxVariantStream.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectStorage.h"
#include "project/ProjectDocumentTypes.h"
#include "project/qbSpeechProfiles.h"

#include <wx/datstrm.h>
#include <wx/intl.h>
#include <wx/log.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbLexiconDocument, tsFileDocument);

namespace {

tsDocumentTemplate* MakeLexiconTemplate()
{
    return new tsFileDocumentTemplate(wxCLASSINFO(qbLexiconDocument), wxCLASSINFO(qbLexiconDocumentView),
                                      wxT("Lexicon document"),
                                      wxT("lexicon-document"), wxT("quobelex"));
}

// The entries always go to the main objects table, never the auto-save one.
tsStorageContext MainContext(tsProject* project)
{
    tsProjectStorage* storage = project ? project->GetStorage() : nullptr;
    // Without a project, or a storage in it, the result is a default-constructed context.
    return storage ? storage->CreateContext(project, tsSTORAGE_CONTEXT_SAVE) : tsStorageContext();
}

// One edit of the entries: the entry at the index before and after it; an add has nothing
// before, a delete nothing after.
class LexiconEntryCommand : public wxCommand
{
public:
    LexiconEntryCommand(const wxString& name, qbLexiconDocument* document, size_t index,
                        std::unique_ptr<wxTTSLexiconEntry> before, std::unique_ptr<wxTTSLexiconEntry> after)
        : wxCommand(true, name), m_document(document), m_index(index), m_before(std::move(before)),
          m_after(std::move(after))
    {
    }

    bool Do() override { return Put(m_before.get(), m_after.get()); }
    bool Undo() override { return Put(m_after.get(), m_before.get()); }

private:
    // Moves the list from one state of the entry to the other, so that Undo() is the same call
    // with the arguments exchanged. Two entries mean replace, only a target means insert, and only
    // a source means erase. With three entries an add has index 3, which insert accepts as the end
    // of the list; its undo erases index 3 of the four. Indexes stay right because the history is
    // undone and redone strictly in order.
    bool Put(const wxTTSLexiconEntry* from, const wxTTSLexiconEntry* to)
    {
        wxTTSLexicon* lexicon = m_document->GetLexicon();
        if (!lexicon)
            return false;
        std::vector<wxTTSLexiconEntry>& entries = lexicon->m_entries;
        if (from && to) {
            if (m_index >= entries.size())
                return false;
            entries[m_index] = *to;
        } else if (to) {
            if (m_index > entries.size())
                return false;
            entries.insert(entries.begin() + m_index, *to);
        } else {
            if (m_index >= entries.size())
                return false;
            entries.erase(entries.begin() + m_index);
        }
        // Positions may have shifted and spellings changed, so lookups need a new index before the
        // panel is refreshed by the next call.
        lexicon->BuildIndex();
        m_document->MarkLexiconChanged();
        return true;
    }

    // Not owned. The document owns the command processor and with it the commands, so the pointer
    // is valid as long as the command exists.
    qbLexiconDocument* m_document;
    size_t m_index;
    std::unique_ptr<wxTTSLexiconEntry> m_before;
    std::unique_ptr<wxTTSLexiconEntry> m_after;
};

// The whole list of entries at once, for imports and clearing: undo puts the old list back.
class LexiconEntriesCommand : public wxCommand
{
public:
    LexiconEntriesCommand(const wxString& name, qbLexiconDocument* document, std::vector<wxTTSLexiconEntry> entries)
        : wxCommand(true, name), m_document(document), m_entries(std::move(entries))
    {
    }

    bool Do() override { return Swap(); }
    bool Undo() override { return Swap(); }

private:
    // The command holds whichever list is not in use. Do() puts the new one in and keeps the old,
    // Undo() exchanges them back, and no entries are copied either way.
    bool Swap()
    {
        wxTTSLexicon* lexicon = m_document->GetLexicon();
        if (!lexicon)
            return false;
        lexicon->m_entries.swap(m_entries);
        lexicon->BuildIndex();
        m_document->MarkLexiconChanged();
        return true;
    }

    qbLexiconDocument* m_document;
    std::vector<wxTTSLexiconEntry> m_entries;
};

} // namespace

void qbLexiconDocumentProperties::CopyLexicon(const qbLexiconDocumentProperties& other)
{
    if (this == &other)
        return;
    m_info = other.m_info;
    m_tags = other.m_tags;
    m_entryCount = other.m_entryCount;
    m_embedFile = other.m_embedFile;
}

bool qbLexiconDocumentProperties::operator==(const qbLexiconDocumentProperties& other) const
{
    // The file-document fields count here although CopyLexicon() leaves them out, so two objects
    // can still differ after that call.
    return tsFileDocumentProperties::operator==(other) && m_tags == other.m_tags &&
           m_entryCount == other.m_entryCount && m_embedFile == other.m_embedFile && m_info == other.m_info;
}

qbLexiconDocument::qbLexiconDocument(const wxString& title, const wxString& description)
    : tsFileDocument(title, description), m_commandProcessor(std::make_unique<wxCommandProcessor>(-1))
{
    SetTypeName(wxT("lexicon-document"));
    SetIconName(wxT("lexicondocument"));
}

qbLexiconDocument::~qbLexiconDocument() = default;

bool qbLexiconDocument::InitialiseNew(int flags, wxObject* data)
{
    // Calls tsDocument directly and so passes over the initialisation of tsFileDocument, the
    // immediate base.
    if (!tsDocument::InitialiseNew(flags, data))
        return false;
    // Flag 2 asks for no dialog: copies and scripted additions name the lexicon themselves.
    if (!(flags & 2)) {
        tsProjectManager* manager = tsProjectManager::Get();
        qbLexiconPropertiesDialog dialog(manager ? static_cast<wxWindow*>(manager->GetMainFrame()) : nullptr,
                                         wxID_ANY, _("Lexicon Properties"));
        if (dialog.ShowModal() != wxID_OK)
            return false;
        m_lexiconProperties.CopyLexicon(dialog.GetProperties());
        const wxString name = dialog.GetProperties().m_info.m_name;
        if (!name.empty() && name != GetTitle())
            SetTitle(name);
    }
    // The data id is the key of the stored entries, so it has to be set before they are saved.
    m_lexiconProperties.SetDataId(NewDataId());
    if (!m_lexicon)
        m_lexicon = std::make_unique<wxTTSLexicon>();
    m_lexicon->m_info = m_lexiconProperties.m_info;
    // Without the flag SaveLexiconData() would return at once and store nothing. That method does
    // not clear it, so a failure here is not lost: Save() below tries again and reports the
    // result.
    m_dataChanged = true;
    SaveLexiconData();
    SetModified(true);
    return Save(0);
}

bool qbLexiconDocument::WriteContent(wxOutputStream& stream)
{
    // Reports success, so that a read-only project does not look like a failed write.
    if (GetProject() && GetProject()->IsReadOnly())
        return true;
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    const wxTTSLexiconInfo& info = m_lexiconProperties.m_info;
    // ReadContent() finds the values by these names, not by their order, so a renamed record would
    // no longer be read back.
    records.WriteString(info.m_filename, "data-filename");
    records.WriteString(info.m_description, "description");
    records.WriteString(info.m_language, "language");
    records.WriteString(info.m_alphabet, "alphabet");
    records.WriteString(info.m_namespaces, "namespaces");
    records.WriteString(info.m_meta, "meta");
    records.WriteString(info.m_metadata, "metadata");
    records.WriteString(m_lexiconProperties.m_tags, "tags");
    records.WriteLong(m_lexiconProperties.m_entryCount, "entry-count");
    records.WriteString(m_lexiconProperties.GetDataId(), "file-data-id");
    records.WriteString(m_lexiconProperties.GetMimeType(), "mime-type");
    records.WriteBool(m_lexiconProperties.m_embedFile, "embed-file");
    records.WriteEnd();
    return stream.IsOk();
}

bool qbLexiconDocument::ReadContent(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    qbLexiconDocumentProperties& properties = m_lexiconProperties;
    wxTTSLexiconInfo& info = properties.m_info;
    // Records with an unknown name are passed over, and a property without a record keeps the
    // value it had.
    const bool whole = ReadRecordGroup(stream, data, [&](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == wxS("data-filename")) {
            info.m_filename = RecordString(record);
            // The name is held twice, in the lexicon's header and in the file-document fields, and
            // both are set from the one record.
            properties.SetDataFileName(info.m_filename);
        } else if (name == wxS("description"))
            info.m_description = RecordString(record);
        else if (name == wxS("language"))
            info.m_language = RecordString(record);
        else if (name == wxS("alphabet"))
            info.m_alphabet = RecordString(record);
        else if (name == wxS("namespaces"))
            info.m_namespaces = RecordString(record);
        else if (name == wxS("meta"))
            info.m_meta = RecordString(record);
        else if (name == wxS("metadata"))
            info.m_metadata = RecordString(record);
        else if (name == wxS("tags"))
            properties.m_tags = RecordString(record);
        else if (name == wxS("entry-count"))
            properties.m_entryCount = RecordInt(record);
        else if (name == wxS("file-data-id"))
            properties.SetDataId(RecordString(record));
        else if (name == wxS("mime-type"))
            properties.SetMimeType(RecordString(record));
        else if (name == wxS("embed-file"))
            properties.m_embedFile = RecordBool(record);
    });
    // The entries are kept apart, so a damaged header loses only what it did not reach.
    if (!whole)
        wxLogWarning(_("The lexicon document %s is damaged; the properties that could not be read keep their "
                       "default values."),
                     GetTitle());
    return true;
}

bool qbLexiconDocument::Save(int flags)
{
    // The flag is cleared only after the entries were stored. When that fails the document's
    // record is not written either, and the next save tries the entries again.
    if (m_dataChanged && GetProject() && !GetProject()->IsReadOnly()) {
        if (!SaveLexiconData())
            return false;
        m_dataChanged = false;
    }
    return tsFileDocument::Save(flags);
}

bool qbLexiconDocument::LoadLexicon()
{
    if (m_lexicon)
        return true;
    m_lexicon = std::make_unique<wxTTSLexicon>();
    tsStorageContext context = MainContext(GetProject());
    qbLexiconCustomObject object(this, m_lexicon.get());
    // With nothing stored the result is false, but the new empty lexicon stays in memory, ready
    // for a first entry. Damaged entries also give false and leave m_lexicon null. Callers tell
    // the two apart by looking at GetLexicon().
    if (!object.ExistsInStorage(context))
        return false;
    if (!object.LoadFromStorage(context)) {
        // What a damaged record half gave is not kept: a later save would write it over the record.
        m_lexicon.reset();
        return false;
    }
    // Sorting changes the positions, so it must come before the index is built.
    m_lexicon->SortEntries();
    m_lexicon->BuildIndex();
    // The count in the document's record is replaced by the real number of entries.
    m_lexiconProperties.m_entryCount = static_cast<int>(m_lexicon->m_entries.size());
    return true;
}

bool qbLexiconDocument::SaveLexiconData()
{
    if (!m_dataChanged || !m_lexicon)
        return true;
    tsStorageContext context = MainContext(GetProject());
    qbLexiconCustomObject object(this, m_lexicon.get());
    return object.SaveToStorage(context);
}

void qbLexiconDocument::MarkLexiconChanged()
{
    m_dataChanged = true;
    if (m_lexicon)
        m_lexiconProperties.m_entryCount = static_cast<int>(m_lexicon->m_entries.size());
    SetModified(true);
    // Undo and redo reach the entries without the panel: its list follows here.
    if (auto* view = wxDynamicCast(GetView(), qbLexiconDocumentView))
        if (view->GetPanel())
            view->GetPanel()->UpdateList(-1);
}

bool qbLexiconDocument::AddEntry(const wxTTSLexiconEntry& entry)
{
    // A false result alone does not stop the edit, since a lexicon with nothing stored is loaded
    // as an empty one. Only when damaged entries left no lexicon at all is the edit refused.
    if (!EnsureLexiconLoaded() && !m_lexicon)
        return false;
    // The index is the present size, so the entry goes at the end; the list is sorted again at the
    // next load or import. Submit() takes ownership of the command and deletes it if Do() fails.
    return m_commandProcessor->Submit(new LexiconEntryCommand(_("Add Entry"), this, m_lexicon->m_entries.size(),
                                                              nullptr, std::make_unique<wxTTSLexiconEntry>(entry)));
}

bool qbLexiconDocument::ReplaceEntries(const std::vector<wxTTSLexiconEntry>& entries, const wxString& commandName)
{
    if (!EnsureLexiconLoaded() && !m_lexicon)
        return false;
    return m_commandProcessor->Submit(new LexiconEntriesCommand(commandName, this, entries));
}

bool qbLexiconDocument::ReplaceEntry(size_t index, const wxTTSLexiconEntry& entry)
{
    if (!m_lexicon || index >= m_lexicon->m_entries.size())
        return false;
    // The command keeps its own copy of the present entry, which undo puts back.
    return m_commandProcessor->Submit(new LexiconEntryCommand(
        _("Edit Entry"), this, index, std::make_unique<wxTTSLexiconEntry>(m_lexicon->m_entries[index]),
        std::make_unique<wxTTSLexiconEntry>(entry)));
}

bool qbLexiconDocument::DeleteEntry(size_t index)
{
    if (!m_lexicon || index >= m_lexicon->m_entries.size())
        return false;
    return m_commandProcessor->Submit(new LexiconEntryCommand(
        _("Delete Entry"), this, index, std::make_unique<wxTTSLexiconEntry>(m_lexicon->m_entries[index]), nullptr));
}

tsDocument* qbLexiconDocument::Clone(tsProject* project)
{
    // The properties copied below come from the content, so it has to be read first.
    if (!IsLoaded())
        LoadContent();
    auto* copy = new qbLexiconDocument(GetTitle());
    copy->CopyAttributes(*this);
    copy->SetProject(project);
    // A move keeps the document's id, while a copy takes the next free one of the target project.
    tsProjectManager* manager = tsProjectManager::Get();
    if (manager && manager->IsMovingDocuments())
        copy->SetId(GetId());
    else if (project)
        copy->SetId(project->TakeNextId());
    copy->m_lexiconProperties.CopyLexicon(m_lexiconProperties);
    // CopyLexicon() carries the lexicon's own fields only, so these file-document fields are
    // copied one by one.
    copy->m_lexiconProperties.SetDescription(m_lexiconProperties.GetDescription());
    copy->m_lexiconProperties.SetDataFileName(m_lexiconProperties.GetDataFileName());
    copy->m_lexiconProperties.SetMimeType(m_lexiconProperties.GetMimeType());
    // The clone needs a data id of its own; with the same id both documents would name the same
    // stored object.
    copy->m_lexiconProperties.SetDataId(copy->NewDataId());
    copy->m_dataChanged = m_dataChanged;
    // A deep copy, so edits of the clone do not reach this document. The undo history is not
    // copied, as its commands point to this document.
    if (m_lexicon)
        copy->m_lexicon = std::make_unique<wxTTSLexicon>(*m_lexicon);
    // A document outside a project borrows the target project while its data is copied, and is set
    // back to none afterwards.
    const bool borrowed = !GetProject();
    if (borrowed)
        SetProject(project);
    CopyDataTo(copy);
    if (borrowed)
        SetProject(nullptr);
    return copy;
}

bool qbLexiconCustomObject::WriteData(wxOutputStream& stream)
{
    if (!m_lexicon)
        return false;
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    return m_lexicon->Write(records) && stream.IsOk();
}

bool qbLexiconCustomObject::ReadData(wxInputStream& stream)
{
    if (!m_lexicon)
        return false;
    wxDataInputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    return m_lexicon->Read(records, true);
}

wxString qbLexiconCustomObject::GetObjectId() const
{
    // The id comes from the document's properties at the time of the call, so they must hold the
    // right data id before anything is loaded or saved.
    auto* document = static_cast<qbLexiconDocument*>(GetDocument());
    return document ? document->GetProperties().GetDataId() : wxString();
}

wxString qbLexiconCustomObject::GetTitle() const
{
    return GetDocument() ? GetDocument()->GetTitle() : wxString();
}

namespace {

void CollectLexicons(tsDocument* document, const wxArrayString& wanted, std::vector<qbLexiconDocument*>& found)
{
    if (auto* lexicon = wxDynamicCast(document, qbLexiconDocument)) {
        // The tags are part of the content and are needed for the choice below.
        if (!lexicon->IsLoaded())
            lexicon->LoadContent();
        // No wanted tags means that every lexicon is accepted, even one without tags.
        bool accepted = wanted.IsEmpty();
        for (const wxString& tag : qbTagFilter::SplitTags(lexicon->GetProperties().m_tags)) {
            if (!accepted && !tag.empty() && qbTagFilter::ListMatchesTag(wanted, tag))
                accepted = true;
        }
        if (accepted) {
            // Entries are read only for accepted lexicons. One whose entries are damaged has no
            // lexicon afterwards and is left out, so callers may use GetLexicon() without a check.
            lexicon->LoadLexicon();
            if (lexicon->GetLexicon())
                found.push_back(lexicon);
        }
    }
    // Children are visited whether or not their parent was accepted, and after it, which gives the
    // tree order.
    for (tsDocument* child : document->GetChildren())
        CollectLexicons(child, wanted, found);
}

} // namespace

std::vector<qbLexiconDocument*> FindSpeechLexicons(tsDocument* root, const wxString& profileTags)
{
    std::vector<qbLexiconDocument*> found;
    wxArrayString wanted;
    // Empty tags are dropped, because a list holding just an empty tag would no longer count as
    // "accept all".
    for (const wxString& tag : qbTagFilter::SplitTags(profileTags)) {
        if (!tag.empty())
            wanted.Add(tag);
    }
    if (root)
        CollectLexicons(root, wanted, found);
    return found;
}

void ApplySpeechLexicons(wxRichTextSSMLHandler& writer, tsDocument* root, const qbSpeechProfiles& profiles,
                         const wxProfileDocument& profile)
{
    std::vector<const wxTTSLexicon*> lexicons;
    if (profiles.GetInlinePronunciations(profile)) {
        for (qbLexiconDocument* document : FindSpeechLexicons(root, profiles.GetLexiconTags(profile))) {
            wxTTSLexicon* lexicon = document->GetLexicon();
            // A lexicon with nothing stored leaves LoadLexicon() before its index is built, so it
            // may arrive here without one.
            if (!lexicon->HasIndex())
                lexicon->BuildIndex();
            // The documents keep ownership; the writer is given plain pointers into them.
            lexicons.push_back(lexicon);
        }
    }
    writer.SetInlineLexicons(lexicons, profiles.GetLexiconAlphabets(profile));
}

void InstallLexiconDocumentType()
{
    // The key must match the type name that the constructor and the template use.
    SetDocumentTemplateFactory(wxT("lexicon-document"), MakeLexiconTemplate);
}
