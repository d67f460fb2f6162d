/*
 * Keeps a table of file types, each with its own viewer and editor commands, and stores it as
 * nested blocks of named records. A save or load passes from the manager to each file type and on
 * to its commands. All three levels share one data stream, and each block closes with its own end
 * record, so reading has to follow the order of writing. Lookups return plain pointers into lists
 * that own their objects, so these pointers last only until the entry is removed or its list is
 * cleared or reloaded.
 */
#include "tools/wxEditorCommands.h"

#include "foundation/StringHelpers.h"
#include "foundation/wxVariantStream.h"

#include <wx/datstrm.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/wfstream.h>

#include <algorithm>

namespace {

// Counts the managers now alive, so that the constructor can tell whether it is making the first
// one.
int& ManagerCount()
{
    static int count = 0;
    return count;
}

wxEditorCommandManager*& CurrentManager()
{
    static wxEditorCommandManager* manager = nullptr;
    return manager;
}

// Reads one block's records up to its end record; false when the data ends or breaks first.
template <typename Take> bool ReadBlock(wxDataInputStream& stream, Take take)
{
    for (;;) {
        // Declared inside the loop so that each pass starts blank and a name left by an earlier
        // record cannot pass for "END".
        wxVariant record;
        // The reader returns false both at an end record and on failure. Only the record's name
        // together with a healthy stream tells a complete block from a broken one.
        if (!ReadCompactVariantRecord(record, stream))
            return record.GetName() == "END" && stream.IsOk();
        if (!take(record))
            return false;
    }
}

// A record of another type counts as 0, so a list count stored with the wrong type reads no
// entries.
long RecordLong(const wxVariant& record)
{
    return record.GetType() == "long" ? record.GetLong() : 0;
}

wxString RecordText(const wxVariant& record)
{
    return record.GetType() == "string" ? record.GetString() : wxString();
}

// Whether any bytes are left for a further block: counts are checked against the data, never
// trusted.
bool MoreData(wxInputStream& input)
{
    return input.IsOk() && input.CanRead();
}

bool CopyCommands(wxEditorCommandArray& to, const wxEditorCommandArray& from)
{
    wxCopyEditorCommandArray(to, from);
    return true;
}

bool SameCommands(const wxEditorCommandArray& a, const wxEditorCommandArray& b)
{
    // Compares the commands themselves, since comparing the owning pointers would compare
    // addresses. Order matters, and lists of different length are unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return *x == *y; });
}

// Takes the commands that directly follow their count record. A zero or negative count reads
// nothing.
bool ReadCommandList(wxInputStream& raw, wxDataInputStream& stream, long count, wxEditorCommandArray& list)
{
    for (long i = 0; i < count; ++i) {
        if (!MoreData(raw))
            return false;
        wxEditorCommand command;
        const bool whole = command.Read(stream);
        // Stored before the result is checked, so a command cut off midway stays in the list with
        // the fields it had received.
        list.push_back(std::make_unique<wxEditorCommand>(command));
        if (!whole)
            return false;
    }
    return true;
}

} // namespace

// The copy constructor and assignment both come here. A new field must be added here, in the
// comparison and in Write and Read, or it is lost on the way.
void wxEditorCommand::Copy(const wxEditorCommand& other)
{
    m_title = other.m_title;
    m_command = other.m_command;
    m_enabled = other.m_enabled;
    m_type = other.m_type;
}

bool wxEditorCommand::operator==(const wxEditorCommand& other) const
{
    return m_title == other.m_title && m_command == other.m_command && m_enabled == other.m_enabled &&
           m_type == other.m_type;
}

bool wxEditorCommand::Write(wxDataOutputStream& stream) const
{
    // The names are the keys that Read matches, so changing one makes it skip that field in stores
    // already saved.
    WriteCompactString(m_title, "command-title", stream);
    WriteCompactString(m_command, "command-command", stream);
    WriteCompactBool(m_enabled, "command-enabled", stream);
    WriteCompactLong(m_type, "command-type", stream);
    return WriteCompactVariantRecordEnd(stream);
}

bool wxEditorCommand::Read(wxDataInputStream& stream)
{
    // Records apply in the order they arrive and unknown names are skipped. A field without a
    // record keeps the value it had before the call.
    return ReadBlock(stream, [this](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == "command-title") {
            m_title = RecordText(record);
            // Stores of earlier versions named the system's program this way.
            if (m_title == "<default>") {
                m_title = "Default";
                m_type = wxEDITOR_COMMAND_TYPE_DEFAULT;
            }
        } else if (name == "command-command") {
            m_command = RecordText(record);
        } else if (name == "command-enabled") {
            // A record of another type turns the command off rather than leaving the setting
            // alone.
            m_enabled = record.GetType() == "bool" && record.GetBool();
        } else if (name == "command-type") {
            m_type = static_cast<int>(RecordLong(record));
        } else if (name == "command-is-default") {
            // Only a true value changes the type; false leaves whatever an earlier record set.
            // Write no longer produces this record, but Read still accepts it.
            if (record.GetType() == "bool" && record.GetBool())
                m_type = wxEDITOR_COMMAND_TYPE_DEFAULT;
        }
        return true;
    });
}

// Both lists start empty while the default names are already "Default", so the default lookups
// give null until a command with that title is added.
wxEditorCommands::wxEditorCommands(const wxString& name, const wxString& description,
                                   const wxString& extensions, int mediaType)
    : m_name(name), m_description(description), m_extensions(extensions), m_mediaType(mediaType)
{
}

void wxEditorCommands::Copy(const wxEditorCommands& other)
{
    // Without this check a self-copy would just reassign each field. The command lists are copied
    // deeply, so pointers to this object's former commands end here.
    if (&other == this)
        return;
    m_name = other.m_name;
    m_description = other.m_description;
    m_extensions = other.m_extensions;
    m_viewingExtension = other.m_viewingExtension;
    m_editingExtension = other.m_editingExtension;
    m_fallbackEditorExtensions = other.m_fallbackEditorExtensions;
    m_fallbackViewerExtensions = other.m_fallbackViewerExtensions;
    CopyCommands(m_viewers, other.m_viewers);
    CopyCommands(m_editors, other.m_editors);
    m_defaultViewerName = other.m_defaultViewerName;
    m_defaultEditorName = other.m_defaultEditorName;
    m_mediaType = other.m_mediaType;
}

// The manager's Read compares a type with a blank one to recognize an empty block, so a field left
// out here could make a filled type look empty.
bool wxEditorCommands::operator==(const wxEditorCommands& other) const
{
    return m_name == other.m_name && m_description == other.m_description &&
           m_extensions == other.m_extensions && m_viewingExtension == other.m_viewingExtension &&
           m_editingExtension == other.m_editingExtension &&
           m_fallbackEditorExtensions == other.m_fallbackEditorExtensions &&
           m_fallbackViewerExtensions == other.m_fallbackViewerExtensions &&
           SameCommands(m_viewers, other.m_viewers) && SameCommands(m_editors, other.m_editors) &&
           m_defaultViewerName == other.m_defaultViewerName &&
           m_defaultEditorName == other.m_defaultEditorName && m_mediaType == other.m_mediaType;
}

wxEditorCommand* wxEditorCommands::GetViewer(size_t index) const
{
    return index < m_viewers.size() ? m_viewers[index].get() : nullptr;
}

wxEditorCommand* wxEditorCommands::GetEditor(size_t index) const
{
    return index < m_editors.size() ? m_editors[index].get() : nullptr;
}

void wxEditorCommands::AddViewer(const wxEditorCommand& command)
{
    // Titles are not checked for duplicates, and a search by title returns the earliest. The list
    // may move its pointers as it grows, but the commands stay put, so pointers to them remain
    // valid.
    m_viewers.push_back(std::make_unique<wxEditorCommand>(command));
}

void wxEditorCommands::AddEditor(const wxEditorCommand& command)
{
    m_editors.push_back(std::make_unique<wxEditorCommand>(command));
}

// Replaces only the command lists, default names and default extensions; name, description, media
// type and fallback extensions stay. With addInternal the viewer titles are "Default" and
// "Internal", but GetViewerNames(true) lists just "Default", because the internal command starts
// disabled.
void wxEditorCommands::ResetCommands(const wxString& viewingExtension, const wxString& editingExtension,
                                     bool addInternal)
{
    m_viewers.clear();
    m_editors.clear();
    m_defaultViewerName = "Default";
    m_defaultEditorName = "Default";
    m_viewingExtension = viewingExtension;
    m_editingExtension = editingExtension;
    const wxEditorCommand system("Default", wxEmptyString, true, wxEDITOR_COMMAND_TYPE_DEFAULT);
    const wxEditorCommand internal("Internal", wxEmptyString, false, wxEDITOR_COMMAND_TYPE_INTERNAL);
    AddViewer(system);
    AddEditor(system);
    if (addInternal) {
        AddViewer(internal);
        AddEditor(internal);
    }
}

namespace {

// Ignores the enabled flag, so a default command that is switched off is still returned and
// callers must test it themselves.
wxEditorCommand* FindTitle(const wxEditorCommandArray& list, const wxString& title)
{
    for (const auto& command : list) {
        if (command->GetTitle() == title)
            return command.get();
    }
    return nullptr;
}

wxArrayString Titles(const wxEditorCommandArray& list, bool enabledOnly)
{
    wxArrayString titles;
    for (const auto& command : list) {
        if (!enabledOnly || command->GetEnabled())
            titles.Add(command->GetTitle());
    }
    return titles;
}

} // namespace

wxEditorCommand* wxEditorCommands::FindViewer(const wxString& title) const
{
    return FindTitle(m_viewers, title);
}

wxEditorCommand* wxEditorCommands::FindEditor(const wxString& title) const
{
    return FindTitle(m_editors, title);
}

wxArrayString wxEditorCommands::GetViewerNames(bool enabledOnly) const
{
    return Titles(m_viewers, enabledOnly);
}

wxArrayString wxEditorCommands::GetEditorNames(bool enabledOnly) const
{
    return Titles(m_editors, enabledOnly);
}

bool wxEditorCommands::Write(wxDataOutputStream& stream) const
{
    WriteCompactString(m_name, "file-type-name", stream);
    WriteCompactString(m_description, "file-type-description", stream);
    WriteCompactString(m_extensions, "file-type-extensions", stream);
    WriteCompactString(m_defaultViewerName, "file-type-default-viewer-name", stream);
    WriteCompactString(m_defaultEditorName, "file-type-default-editor-name", stream);
    WriteCompactString(m_viewingExtension, "file-type-extension-for-default-viewing", stream);
    WriteCompactString(m_editingExtension, "file-type-extension-for-default-editing", stream);
    WriteCompactLong(m_mediaType, "file-type-media-type", stream);
    WriteCompactString(m_fallbackViewerExtensions, "file-type-fallback-viewer-extensions", stream);
    WriteCompactString(m_fallbackEditorExtensions, "file-type-fallback-editor-extensions", stream);
    // The count must stand directly before its commands: on meeting it, Read takes that many
    // command blocks off the stream before looking for the next record.
    WriteCompactLong(static_cast<long>(m_viewers.size()), "file-type-viewers-count", stream);
    for (const auto& viewer : m_viewers)
        viewer->Write(stream);
    WriteCompactLong(static_cast<long>(m_editors.size()), "file-type-editors-count", stream);
    for (const auto& editor : m_editors)
        editor->Write(stream);
    return WriteCompactVariantRecordEnd(stream);
}

bool wxEditorCommands::Read(wxInputStream& raw, wxDataInputStream& stream)
{
    // Only the lists are emptied. Text fields and media type keep their old values if the data has
    // no record for them, so the manager reads into a fresh object each time.
    m_viewers.clear();
    m_editors.clear();
    // The lambda needs the stream as well as the record, since a count record makes it consume
    // whole command blocks. ReadBlock then continues with the record after them.
    return ReadBlock(stream, [this, &raw, &stream](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == "file-type-name")
            m_name = RecordText(record);
        else if (name == "file-type-description")
            m_description = RecordText(record);
        else if (name == "file-type-extensions")
            m_extensions = RecordText(record);
        else if (name == "file-type-default-viewer-name")
            m_defaultViewerName = RecordText(record);
        else if (name == "file-type-default-editor-name")
            m_defaultEditorName = RecordText(record);
        else if (name == "file-type-extension-for-default-viewing")
            m_viewingExtension = RecordText(record);
        else if (name == "file-type-extension-for-default-editing")
            m_editingExtension = RecordText(record);
        else if (name == "file-type-media-type")
            m_mediaType = static_cast<int>(RecordLong(record));
        else if (name == "file-type-fallback-viewer-extensions")
            m_fallbackViewerExtensions = RecordText(record);
        else if (name == "file-type-fallback-editor-extensions")
            m_fallbackEditorExtensions = RecordText(record);
        else if (name == "file-type-viewers-count")
            return ReadCommandList(raw, stream, RecordLong(record), m_viewers);
        else if (name == "file-type-editors-count")
            return ReadCommandList(raw, stream, RecordLong(record), m_editors);
        return true;
    });
}

wxEditorCommandManager::wxEditorCommandManager()
{
    // Only a manager made while no other is alive becomes the current one. If the first goes while
    // a second lives, Get returns null until all are gone and a new one is made.
    if (++ManagerCount() == 1)
        CurrentManager() = this;
}

wxEditorCommandManager::~wxEditorCommandManager()
{
    if (CurrentManager() == this)
        CurrentManager() = nullptr;
    --ManagerCount();
}

wxEditorCommandManager* wxEditorCommandManager::Get()
{
    return CurrentManager();
}

wxEditorCommands* wxEditorCommandManager::FindFileType(const wxString& key, int mode) const
{
    if (key.empty())
        return nullptr;
    const wxString lowered = key.Lower();
    for (const auto& type : m_fileTypes) {
        if (mode == wxEDITOR_FIND_BY_EXTENSION) {
            // Both sides are lowered, so key "JPG" finds a type with extensions "Jpg;jpeg". The
            // key must have no dot, as ".jpg" equals neither entry. When two types share an
            // extension, the earlier in the table wins.
            const wxArrayString extensions = TokenizeTrimmed(type->GetExtensions().Lower(), ";");
            if (extensions.Index(lowered, true) != wxNOT_FOUND)
                return type.get();
        } else if (type->GetName().Lower() == lowered) {
            return type.get();
        }
    }
    return nullptr;
}

wxEditorCommand* wxEditorCommandManager::GetDefaultViewer(const wxString& key, int mode) const
{
    // Null has two causes: no type matches the key, or the type's default name matches none of its
    // viewers.
    const wxEditorCommands* type = FindFileType(key, mode);
    return type ? type->GetDefaultViewer() : nullptr;
}

wxEditorCommand* wxEditorCommandManager::GetDefaultEditor(const wxString& key, int mode) const
{
    const wxEditorCommands* type = FindFileType(key, mode);
    return type ? type->GetDefaultEditor() : nullptr;
}

// Stores its own copy without looking for an existing type of that name. Read and Copy add through
// this virtual method too, so an override also sees their entries.
void wxEditorCommandManager::AddFileType(const wxEditorCommands& fileType)
{
    m_fileTypes.push_back(std::make_unique<wxEditorCommands>(fileType));
}

bool wxEditorCommandManager::RemoveFileType(const wxString& name)
{
    for (size_t i = 0; i < m_fileTypes.size(); ++i) {
        // Case counts here, unlike in FindFileType, and only the first match goes.
        if (m_fileTypes[i]->GetName() == name) {
            m_fileTypes.erase(m_fileTypes.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

bool wxEditorCommandManager::RemoveFileType(size_t index)
{
    // Later types move down one place, so removing several by index has to run from the highest to
    // the lowest.
    if (index < m_fileTypes.size())
        m_fileTypes.erase(m_fileTypes.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool wxEditorCommandManager::SaveFile(const wxString& path) const
{
    // Written beside the old store and moved over it only when complete.
    wxLogNull noToolkitMessages;
    wxTempFileOutputStream file(path);
    if (!file.IsOk())
        return false;
    wxDataOutputStream data(file, wxConvUTF8);
    // Commit comes last and is reached only after a good write, so a failure before it leaves the
    // previous store in place.
    if (!Write(file, data) || !file.IsOk() || !file.Commit()) {
        file.Discard();
        return false;
    }
    return true;
}

bool wxEditorCommandManager::Write(wxOutputStream& stream, wxDataOutputStream& data) const
{
    WriteCompactLong(static_cast<long>(m_fileTypes.size()), "file-type-count", data);
    for (const auto& type : m_fileTypes)
        type->Write(data);
    WriteCompactVariantRecordEnd(data);
    // Results of the single writes are not collected; the underlying stream keeps its error state,
    // so one check at the end covers them. Both parameters must therefore lead to the same output.
    return stream.IsOk();
}

bool wxEditorCommandManager::LoadFile(const wxString& path)
{
    wxLogNull noToolkitMessages;
    wxFFileInputStream file(path);
    // A store that cannot be opened returns before Read, which leaves the present table untouched.
    if (!file.IsOk())
        return false;
    wxBufferedInputStream buffered(file);
    wxDataInputStream data(buffered, wxConvUTF8);
    // Both arguments must rest on the buffered stream. The file below may already be read to its
    // end while unread bytes wait in the buffer, so it cannot tell whether data is left.
    return Read(buffered, data);
}

bool wxEditorCommandManager::Read(wxInputStream& raw, wxDataInputStream& data)
{
    // The old table is gone from here on, even if reading then fails.
    m_fileTypes.clear();
    return ReadBlock(data, [this, &raw, &data](const wxVariant& record) {
        if (record.GetName() != "file-type-count")
            return true;
        const long count = RecordLong(record);
        for (long i = 0; i < count; ++i) {
            if (!MoreData(raw))
                return false;
            wxEditorCommands type;
            const bool whole = type.Read(raw, data);
            // A block with no records at all is the table's own end record: the count promised
            // more types than the store holds.
            if (whole && type == wxEditorCommands())
                return false;
            // Added before the failure check, so a type cut off midway is kept.
            AddFileType(type);
            if (!whole)
                return false;
        }
        return true;
    });
}

void wxEditorCommandManager::Clear()
{
    m_fileTypes.clear();
    m_commandMenu.reset();
}

// The base class agrees to every command; a derived manager overrides this to refuse some.
bool wxEditorCommandManager::CanRunCommand(const wxEditorCommand&, const wxArrayString&, const wxString&)
{
    return true;
}

void wxEditorCommandManager::SortFileTypes()
{
    // Equal translated names keep their order. Sorting changes indexes and which type wins a
    // shared extension, but pointers to the types stay valid because only their owners move.
    std::stable_sort(m_fileTypes.begin(), m_fileTypes.end(), [](const auto& a, const auto& b) {
        return wxString(wxGetTranslation(a->GetName())).compare(wxGetTranslation(b->GetName())) < 0;
    });
}

void wxEditorCommandManager::Copy(const wxEditorCommandManager& other)
{
    // Clearing the table would otherwise empty the source before it is copied.
    if (&other == this)
        return;
    m_fileTypes.clear();
    for (const auto& type : other.m_fileTypes)
        AddFileType(*type);
}

void wxCopyEditorCommandArray(wxEditorCommandArray& to, const wxEditorCommandArray& from)
{
    // Copying a list onto itself must stop here, because the clear below would destroy the
    // commands about to be read.
    if (&to == &from)
        return;
    to.clear();
    for (const auto& command : from)
        to.push_back(std::make_unique<wxEditorCommand>(*command));
}
