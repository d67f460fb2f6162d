#pragma once

// Writing files without losing the previous version when something goes
// wrong, asking the user to try again when a file cannot be written, and the
// small file and stream copies built on them.
//
// Every replacement of a file here is all-or-nothing: when a save fails, the
// file it was to replace is byte-for-byte as it was and no temporary file is
// left behind.

#include <wx/filefn.h>
#include <wx/string.h>

#include <functional>
#include <string>

class wxFFile;
class wxFile;
class wxFileOutputStream;
class wxInputStream;
class wxOutputStream;
class wxWindow;

namespace quobe {

// The question asked when a file cannot be written: true means try again.
// The parent is the window the question belongs to (may be null).
using RetryPrompt = std::function<bool(wxWindow* parent, const wxString& message, const wxString& caption)>;

// Asks through the installed prompt. The default prompt shows a yes/no
// question box in a program with a user interface (parented on the given
// window or else the application's top window) and answers No in a program
// without one; tests and batch runs install their own so that no modal box
// ever waits for a user who is not there.
bool AskRetry(wxWindow* parent, const wxString& message, const wxString& caption);
// Installs a prompt and answers the one it replaces; an empty function puts
// the default back.
RetryPrompt SetRetryPrompt(RetryPrompt prompt);

} // namespace quobe

// Line ends for SaveTextFile and ConvertLineEndings: 0 keeps them, 1 and 3
// give CR LF, any other value LF.
int ResolveLineEndKind(int kind);
void ConvertLineEndings(wxString& text, int kind);

// Bit 0 of the save flags: start a UTF-8 file with a byte-order mark. Bit 1: leave the file
// unsynced, for a file that is only an input to another one written safely (a page packed into a
// book): it still replaces the target only once complete.
enum
{
    SAVE_TEXT_UTF8_BOM = 1,
    SAVE_TEXT_NO_SYNC = 2
};

// Writes the text in the named encoding ("" and "<System>" mean UTF-8) through
// a temporary file that replaces the target only once it is complete. An
// encoding that cannot represent the text falls back to UTF-8 (logged), except
// "utf-8" itself, which fails.
bool SaveTextFile(const wxString& path, const wxString& text, const wxString& encoding = wxEmptyString,
                  int lineEndKind = 0, int flags = 0);
// SaveTextFile, asking whether to try again after each failure.
bool SaveTextFileWithRetry(const wxString& path, const wxString& text, wxWindow* parent = nullptr,
                           const wxString& encoding = wxEmptyString, int lineEndKind = 0, int flags = 0);
// Appends the bytes SaveTextFile writes for the text in that encoding when they are its UTF-8 form;
// false, appending nothing, when they would be others. A file made of such pieces and bytes already
// in UTF-8 is written by SaveBytesFile as SaveTextFile would write the whole text.
bool AppendTextAsSaved(const wxString& text, const wxString& encoding, std::string& bytes);
// Writes the bytes as they are (after a UTF-8 byte-order mark when the flags ask), as safely as
// SaveTextFile.
bool SaveBytesFile(const wxString& path, const std::string& bytes, int flags = 0);
bool SaveBytesFileWithRetry(const wxString& path, const std::string& bytes, wxWindow* parent = nullptr,
                            int flags = 0);
// Replaces the target by a finished file, keeping the old target at the backup
// path when asked, and asking whether to try again while it cannot be written.
// On a final failure the target is as it was and the new file is still there.
bool MoveFileIntoPlace(const wxString& newFile, const wxString& target, const wxString& backup,
                       bool keepBackup, wxWindow* parent = nullptr);

// Open a file for writing, asking whether to try again while it cannot be
// opened. An empty message or caption means "Sorry, could not write to
// %s.\nTry again?" and "File Saving Problem". The caller owns what is handed
// out; on failure the out value is null.
bool OpenFileOutputStreamWithRetry(wxFileOutputStream*& stream, const wxString& path,
                                   wxWindow* parent = nullptr, const wxString& message = wxEmptyString,
                                   const wxString& caption = wxEmptyString);
bool OpenRawFileWithRetry(wxFile*& file, const wxString& path, wxWindow* parent = nullptr,
                          const wxString& message = wxEmptyString, const wxString& caption = wxEmptyString);
bool OpenBufferedFileWithRetry(wxFFile*& file, const wxString& path, wxWindow* parent = nullptr,
                               const wxString& message = wxEmptyString,
                               const wxString& caption = wxEmptyString);

// Copies a file; logs a failure. The target is never left half-written.
bool CopyFileChecked(const wxString& source, const wxString& target, bool overwrite);
// Moves the source over the target; on failure the target is as it was.
bool MoveFileReplacing(const wxString& source, const wxString& target);
bool AppendFileToFile(const wxString& source, const wxString& target);
bool FilesAreIdentical(const wxString& first, const wxString& second);

// Stream copies. They answer false when the input ends early, a read fails or
// the output refuses the bytes.
bool CopyStreamBytes(wxInputStream& input, wxOutputStream& output, wxFileOffset count);
bool CopyStream(wxInputStream& input, wxOutputStream& output);
bool CopyFileToStream(wxOutputStream& output, const wxString& path);
bool WriteStreamToFile(wxInputStream& input, const wxString& path, wxFileOffset count);
