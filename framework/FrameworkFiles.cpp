/*
 * Gathers small helpers for settings, records and files that don't depend on each other's state.
 * Default writers fill only unused config keys, the checked record reader separates a clean end
 * from damage, and the file helpers report success only after the data has been written or moved.
 */
#include "framework/FrameworkFiles.h"

#include "foundation/SafeSave.h"
#include "foundation/wxVariantStream.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/wfstream.h>

namespace {

// A key in use as an entry or as a group is left alone, so a stored setting survives. A null
// config answers false, which turns the default writers into no-ops.
bool KeyIsFree(wxConfigBase* config, const wxString& key)
{
    return config && !config->HasEntry(key) && !config->HasGroup(key);
}

} // namespace

void WriteConfigDefaultLong(wxConfigBase* config, const wxString& key, long value)
{
    if (KeyIsFree(config, key))
        config->Write(key, value);
}

void WriteConfigDefaultInt(wxConfigBase* config, const wxString& key, int value)
{
    if (KeyIsFree(config, key))
        config->Write(key, value);
}

void WriteConfigDefaultBool(wxConfigBase* config, const wxString& key, bool value)
{
    if (KeyIsFree(config, key))
        config->Write(key, value);
}

void WriteConfigDefaultString(wxConfigBase* config, const wxString& key, const wxString& value)
{
    if (KeyIsFree(config, key))
        config->Write(key, value);
}

// A record that stops short or carries an unknown type code is damaged alike: only the end record
// itself counts as a clean end.
bool ReadCompactRecordChecked(wxVariant& variant, wxDataInputStream& stream, bool stringsAreUtf8, bool& valid)
{
    // False with valid still true means the end record was reached; false with valid cleared means
    // damage, and then the caller's variant is untouched because reading went into a local record.
    valid = true;
    wxVariant record;
    if (ReadCompactVariantRecord(record, stream, stringsAreUtf8)) {
        variant = record;
        return true;
    }
    if (!record.IsNull() && record.GetName() == wxT("END"))
        variant = record;
    else
        valid = false;
    return false;
}

bool ReadCompactRecordUtf8(wxVariant& variant, wxDataInputStream& stream)
{
    return ReadCompactVariantRecord(variant, stream, true);
}

// Counts the items of list found in wanted, case-sensitively. With {a, b} against {b, c} one
// matches: enough by default, too few for tsMATCH_ALL. An empty list passes only with tsMATCH_ALL.
bool MatchStringList(const wxArrayString& list, const wxArrayString& wanted, int flags)
{
    size_t matched = 0;
    for (const wxString& item : list) {
        if (wanted.Index(item, true) != wxNOT_FOUND)
            ++matched;
    }
    if (flags & tsMATCH_ALL)
        return matched == list.GetCount();
    return matched > 0;
}

bool AskModulesToMakeWritable(tsProject* project, const wxString& fileName)
{
    // Asking stops at the first module that succeeds.
    for (tsModule* module : tsModule::GetModules()) {
        if (module && module->MakeFileWritable(project, fileName))
            return true;
    }
    return false;
}

bool MoveTempFileIntoPlace(const wxString& tempFile, const wxString& target, const wxString& backupFile,
                           bool keepBackup, wxWindow* parent)
{
    if (!backupFile.empty() && wxFileExists(backupFile))
        wxRemoveFile(backupFile);

    if (keepBackup && !backupFile.empty()) {
        // If the target can't be renamed it is copied to the backup, and removed only once that
        // copy succeeded.
        if (wxFileExists(target) && !wxRenameFile(target, backupFile, true)) {
            if (wxCopyFile(target, backupFile, true))
                wxRemoveFile(target);
        }
    } else if (wxFileExists(target)) {
        wxRemoveFile(target);
    }

    if (wxRenameFile(tempFile, target, true))
        return true;

    if (!parent) {
        // Programs without windows run on a console application object.
        if (wxApp* app = wxDynamicCast(wxApp::GetInstance(), wxApp))
            parent = app->GetTopWindow();
    }
    // Reached when the rename failed. Each failed copy asks again; declining returns false and
    // leaves the temporary file with the new data in place.
    while (!wxCopyFile(tempFile, target, true)) {
        const wxString question = wxString::Format(_("Sorry, could not write to %s.\nTry again?"), target);
        if (tsProjectManager::Prompt(question, _("File Saving"), wxYES_NO | wxICON_QUESTION, parent) != wxYES)
            return false;
    }
    wxRemoveFile(tempFile);
    return true;
}

bool CopyStreamToFile(wxInputStream& stream, const wxString& path, wxFileOffset count)
{
    return WriteStreamToFile(stream, path, count);
}

bool WriteBytesToFile(const wxString& path, const void* bytes, size_t count)
{
    wxFileOutputStream file(path);
    if (!file.IsOk())
        return false;
    // A count of 0 skips the write and leaves an empty file, which counts as success.
    if (count > 0)
        file.Write(bytes, count);
    const bool written = file.IsOk() && file.LastWrite() == count;
    return file.Close() && written;
}
