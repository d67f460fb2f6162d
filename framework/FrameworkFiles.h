#pragma once

// Configuration, record and file helpers of the document framework. They hold no state.

#include <wx/arrstr.h>
#include <wx/config.h>
#include <wx/datstrm.h>
#include <wx/stream.h>
#include <wx/string.h>
#include <wx/variant.h>

class tsProject;
class wxWindow;

// Write the value only where the key exists neither as an entry nor as a group, so that what the
// user already has is never overwritten.
void WriteConfigDefaultLong(wxConfigBase* config, const wxString& key, long value);
void WriteConfigDefaultInt(wxConfigBase* config, const wxString& key, int value);
void WriteConfigDefaultBool(wxConfigBase* config, const wxString& key, bool value);
void WriteConfigDefaultString(wxConfigBase* config, const wxString& key, const wxString& value);

// Reads one compact record as ReadCompactVariantRecord does. When it answers false, valid tells a
// clean end (the record named "END") from a damaged or truncated record.
bool ReadCompactRecordChecked(wxVariant& variant, wxDataInputStream& stream, bool stringsAreUtf8,
                              bool& valid);
bool ReadCompactRecordUtf8(wxVariant& variant, wxDataInputStream& stream);

// Flag of MatchStringList: every string of the list must be wanted, not just one.
enum
{
    tsMATCH_ALL = 0x10
};

// Whether the strings of the list occur among the wanted ones (exact comparison): all of them with
// tsMATCH_ALL, else at least one.
bool MatchStringList(const wxArrayString& list, const wxArrayString& wanted, int flags);

// Offers a read-only file to the registered modules in turn; true at the first that made it writable.
bool AskModulesToMakeWritable(tsProject* project, const wxString& fileName);

// Puts a freshly written temporary file in place of the target, keeping the old target as the
// backup when asked. When the file can't be put there the user is asked whether to try again;
// false (the temporary file left in place) when they decline.
bool MoveTempFileIntoPlace(const wxString& tempFile, const wxString& target, const wxString& backupFile,
                           bool keepBackup, wxWindow* parent);

// Copies count bytes of the stream into a new file; false when the file can't be created or the
// stream holds fewer bytes.
bool CopyStreamToFile(wxInputStream& stream, const wxString& path, wxFileOffset count);
// Writes the bytes as a new file; false when it can't be created or written completely.
bool WriteBytesToFile(const wxString& path, const void* bytes, size_t count);
