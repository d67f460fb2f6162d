/*
 * Saves text and bytes by writing a temporary file and swapping it in for the target. SaveTextFile
 * changes line ends, encodes, and hands the bytes to SaveBytesFile, which writes and replaces. The
 * WithRetry functions and the opening functions repeat a failed attempt for as long as AskRetry
 * answers true; its prompt is one process-wide value that SetRetryPrompt swaps. The opening
 * functions, the append and the stream copies write straight to their output, so a failure there
 * can leave a partial result.
 */
#include "foundation/SafeSave.h"

#include "foundation/PathUtils.h"
#include "foundation/PlatformFiles.h"

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/strconv.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace quobe {

namespace {

bool DefaultRetryPrompt(wxWindow* parent, const wxString& message, const wxString& caption)
{
    // Without a user interface nobody could answer: giving up is the only
    // answer that lets a batch run finish.
    if (!wxTheApp || !wxTheApp->IsGUI())
        return false;
    if (!parent)
        parent = wxTheApp->GetTopWindow();
    return wxMessageBox(message, caption, wxYES_NO | wxICON_QUESTION, parent) == wxYES;
}

// A function-local static is built on first use, so the prompt is ready even for a caller that
// runs during static initialisation. The reference lets SetRetryPrompt assign to the object
// AskRetry calls.
RetryPrompt& InstalledPrompt()
{
    static RetryPrompt prompt = DefaultRetryPrompt;
    return prompt;
}

} // namespace

bool AskRetry(wxWindow* parent, const wxString& message, const wxString& caption)
{
    return InstalledPrompt()(parent, message, caption);
}

RetryPrompt SetRetryPrompt(RetryPrompt prompt)
{
    RetryPrompt previous = InstalledPrompt();
    // Calling an empty std::function throws, so the default stands in and AskRetry has something
    // to call.
    InstalledPrompt() = prompt ? std::move(prompt) : RetryPrompt(DefaultRetryPrompt);
    return previous;
}

} // namespace quobe

namespace {

const char kUtf8Bom[] = "\xEF\xBB\xBF";

bool IsSystemEncoding(const wxString& encoding)
{
    return encoding.empty() || encoding == wxT("<System>");
}

// Callers may pass their own message; it gets the path in place of its first
// "%s" without being used as a format, so a stray "%d" in it cannot misread
// the arguments.
wxString InsertPath(const wxString& message, const wxString& path)
{
    // With the path /tmp/a, "100%% of %s, %s" becomes "100% of /tmp/a, %s": the first "%s" is
    // filled, a later one stays as text, and so does a percent sign at the very end.
    wxString result;
    bool inserted = false;
    for (size_t i = 0; i < message.length(); ++i) {
        if (message[i] == '%' && i + 1 < message.length()) {
            wxUniChar next = message[i + 1];
            if (next == 's' && !inserted) {
                result += path;
                inserted = true;
                ++i;
                continue;
            }
            if (next == '%') {
                result += '%';
                ++i;
                continue;
            }
        }
        result += message[i];
    }
    return result;
}

bool IsUtf8Name(const wxString& encoding)
{
    return encoding.IsSameAs(wxT("utf-8"), false) || encoding.IsSameAs(wxT("utf8"), false);
}

// Checks each wide character: 0xD7FF and 0xE000 pass, the surrogates from 0xD800 to 0xDFFF between
// them fail. ConvertText and AppendTextAsSaved both rely on it to choose the toolkit's encoder.
bool AllUnicodeScalars(const wxString& text)
{
    const wchar_t* wide = text.wc_str();
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUint32 code = static_cast<wxUint32>(wide[i]);
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
    }
    return true;
}

// The text in the target encoding; false when the converter cannot represent
// it (or does not know the encoding).
bool ConvertText(const wxString& text, const wxString& encoding, std::string& bytes)
{
    bytes.clear();
    if (IsSystemEncoding(encoding)) {
        wxScopedCharBuffer utf8 = text.utf8_str();
        bytes.assign(utf8.data(), utf8.length());
        return true;
    }
    // Returning here means that an empty text succeeds even under an unknown encoding name, and
    // that the code below has at least one character to convert.
    if (text.empty())
        return true;
    // The toolkit's own UTF-8 encoder writes the bytes iconv writes for every character iconv accepts,
    // in a fraction of its time (iconv also runs twice: once to size, once to write). Text iconv
    // refuses (surrogate halves, values past U+10FFFF) still goes to it, and fails as it did.
    if (IsUtf8Name(encoding) && AllUnicodeScalars(text)) {
        wxScopedCharBuffer utf8 = text.utf8_str();
        bytes.assign(utf8.data(), utf8.length());
        return true;
    }
    wxCSConv converter(encoding);
    if (!converter.IsOk())
        return false;
    const wchar_t* wide = text.wc_str();
    // The first pass, with a null buffer, only measures; the second fills that many bytes. The
    // explicit length carries embedded null characters through and keeps a terminator out of the
    // file.
    size_t needed = converter.FromWChar(nullptr, 0, wide, text.length());
    if (needed == wxCONV_FAILED)
        return false;
    bytes.resize(needed);
    return converter.FromWChar(&bytes[0], needed, wide, text.length()) != wxCONV_FAILED;
}

// Replacing a file by rename needs permission on the folder, not on the file, so without this test
// a write-protected file could be swapped out. A missing file passes, and the later steps find out
// whether it can be created.
bool IsWriteableTarget(const wxString& path)
{
    if (wxFileExists(path) && ::access(path.fn_str(), W_OK) != 0) {
        wxLogError(wxT("%s is not writeable; not writing to this file."), path);
        return false;
    }
    return true;
}

void RemoveIfPresent(const wxString& path)
{
    if (!path.empty() && wxFileExists(path)) {
        wxLogNull noLog;
        wxRemoveFile(path);
    }
}

} // namespace

int ResolveLineEndKind(int kind)
{
    return kind == 1 ? 3 : kind;
}

void ConvertLineEndings(wxString& text, int kind)
{
    if (kind == 0)
        return;
    // Carriage returns go first so that an existing CR LF does not grow to CR CR LF. For kind 3,
    // "a\r\nb\nc" becomes "a\nb\nc" here and "a\r\nb\r\nc" below.
    text.Replace(wxT("\r"), wxEmptyString);
    if (kind == 1 || kind == 3)
        text.Replace(wxT("\n"), wxT("\r\n"));
}

bool AppendTextAsSaved(const wxString& text, const wxString& encoding, std::string& bytes)
{
    // These are the cases in which ConvertText uses the toolkit's UTF-8 encoder; the two must stay
    // in step. Line ends are left alone, as in a save with lineEndKind 0.
    if (!IsSystemEncoding(encoding) && !(IsUtf8Name(encoding) && AllUnicodeScalars(text)))
        return false;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    bytes.append(utf8.data(), utf8.length());
    return true;
}

bool SaveTextFile(const wxString& path, const wxString& text, const wxString& encoding, int lineEndKind,
                  int flags)
{
    if (path.empty() || !IsWriteableTarget(path))
        return false;

    // A whole book page is large: copied only when its line ends change.
    wxString changedEnds;
    if (lineEndKind != 0) {
        changedEnds = text;
        ConvertLineEndings(changedEnds, lineEndKind);
    }
    const wxString& converted = lineEndKind != 0 ? changedEnds : text;
    std::string bytes;
    if (!ConvertText(converted, encoding, bytes)) {
        // A fallback to UTF-8 cannot help when UTF-8 itself has just refused the text, so the save
        // ends before anything is written.
        if (encoding.IsSameAs(wxT("utf-8"), false)) {
            wxLogError(_("There was a problem converting to encoding %s while writing to %s."), encoding,
                       path);
            return false;
        }
        wxLogError(
            _("There was a problem converting to encoding %s while writing to %s. Using UTF-8 instead."),
            encoding, path);
        // The empty name selects the branch of ConvertText that returns true without a converter,
        // so the result needs no test.
        ConvertText(converted, wxEmptyString, bytes);
    }
    // Bytes in an encoding such as iso-8859-1 must not follow a UTF-8 mark, so that flag is
    // cleared while SAVE_TEXT_NO_SYNC still passes through.
    const bool utf8 = IsSystemEncoding(encoding) || encoding.IsSameAs(wxT("utf-8"), false);
    return SaveBytesFile(path, bytes, utf8 ? flags : flags & ~SAVE_TEXT_UTF8_BOM);
}

bool SaveBytesFile(const wxString& path, const std::string& bytes, int flags)
{
    if (path.empty() || !IsWriteableTarget(path))
        return false;

    wxString extension;
    wxFileName::SplitPath(path, nullptr, nullptr, nullptr, &extension);
    wxString temporary = MakeTempFileName(extension);
    const bool writeBom = (flags & SAVE_TEXT_UTF8_BOM) != 0;

    {
        wxFile file;
        if (temporary.empty() || !file.Open(temporary, wxFile::write)) {
            wxLogError(wxT("Temporary file %s is not writeable.\nNot replacing %s."), temporary, path);
            RemoveIfPresent(temporary);
            return false;
        }
        // The steps run left to right and stop at the first failure: mark, contents, sync, close.
        // Syncing before the replacement keeps a crash from leaving the target's name on data that
        // never reached the disk. Close belongs to the test because a write error may show only
        // there. Empty contents skip the write and give an empty file, or just the three bytes of
        // the mark.
        bool written = (!writeBom || file.Write(kUtf8Bom, 3) == 3) &&
                       (bytes.empty() || file.Write(bytes.data(), bytes.size()) == bytes.size()) &&
                       ((flags & SAVE_TEXT_NO_SYNC) || file.Flush()) && file.Close();
        if (!written) {
            wxLogError(wxT("Could not write to %s."), path);
            file.Close();
            RemoveIfPresent(temporary);
            return false;
        }
    }

    // The complete new version takes the target's place in one step; until
    // then the old version stays where it is.
    if (!quobe::platform::ReplaceFile(temporary, path)) {
        // This reports the system's last error, so it comes before the cleanup, whose own calls
        // could change that error.
        wxLogSysError(wxT("Could not rename %s to %s."), temporary, path);
        RemoveIfPresent(temporary);
        return false;
    }
    // Reached only after a successful replacement: saving notes.txt removes notes.txt.bak, and a
    // failed save leaves it there.
    RemoveIfPresent(path + wxT(".bak"));
    return true;
}

namespace {

// Each round repeats the whole save, permission check included, so a cause removed in the meantime
// no longer counts. A prompt that never answers false would keep a hopeless save looping.
bool SaveWithRetry(const wxString& path, wxWindow* parent, const std::function<bool()>& save)
{
    for (;;) {
        if (save())
            return true;
        if (!quobe::AskRetry(parent, wxString::Format(_("Could not save %s.\nTry again?"), path),
                             _("File Save Problem")))
            return false;
    }
}

} // namespace

bool SaveTextFileWithRetry(const wxString& path, const wxString& text, wxWindow* parent,
                           const wxString& encoding, int lineEndKind, int flags)
{
    return SaveWithRetry(path, parent, [&] { return SaveTextFile(path, text, encoding, lineEndKind, flags); });
}

bool SaveBytesFileWithRetry(const wxString& path, const std::string& bytes, wxWindow* parent, int flags)
{
    return SaveWithRetry(path, parent, [&] { return SaveBytesFile(path, bytes, flags); });
}

bool MoveFileIntoPlace(const wxString& newFile, const wxString& target, const wxString& backup,
                       bool keepBackup, wxWindow* parent)
{
    // An old backup goes even when no new one is wanted; linkat fails if the name already exists.
    RemoveIfPresent(backup);
    if (keepBackup && !backup.empty() && wxFileExists(target)) {
        // A second name for the old version rather than a move: the target
        // stays in place until the new file replaces it.
        wxLogNull noLog;
        // AT_SYMLINK_FOLLOW links the file behind a symbolic link, not the link itself. Where no
        // hard link can be made, for instance across file systems, a copy is tried instead.
        if (::linkat(AT_FDCWD, target.fn_str(), AT_FDCWD, backup.fn_str(), AT_SYMLINK_FOLLOW) != 0)
            CopyFileChecked(target, backup, true);
    }
    for (;;) {
        if (quobe::platform::ReplaceFile(newFile, target))
            return true;
        wxLogSysError(_("Failed to copy the file '%s' to '%s'"), newFile, target);
        if (!quobe::AskRetry(parent, wxString::Format(_("Sorry, could not write to %s.\nTry again?"), target),
                             _("File Saving")))
            return false;
    }
}

namespace {

// The shared loop of the open-with-retry operations: open() answers a new
// object or null.
template <typename T, typename Open>
bool OpenWithRetry(T*& object, const wxString& path, wxWindow* parent, const wxString& message,
                   const wxString& caption, bool quiet, Open open)
{
    wxString question = message.empty() ? wxString(_("Sorry, could not write to %s.\nTry again?")) : message;
    wxString title = caption.empty() ? wxString(_("File Saving Problem")) : caption;
    object = nullptr;
    for (;;) {
        {
            // When quiet is set, logging is off only while open() runs; the block ends the silence
            // before the question is asked.
            std::unique_ptr<wxLogNull> noLog(quiet ? new wxLogNull : nullptr);
            object = open();
        }
        if (object)
            return true;
        if (!quobe::AskRetry(parent, InsertPath(question, path), title))
            return false;
    }
}

} // namespace

// There is no temporary behind this: a successful open empties an existing file at once. A failed
// stream is destroyed before the next try, and ownership passes out only on success.
bool OpenFileOutputStreamWithRetry(wxFileOutputStream*& stream, const wxString& path, wxWindow* parent,
                                   const wxString& message, const wxString& caption)
{
    return OpenWithRetry(stream, path, parent, message, caption, true, [&path]() -> wxFileOutputStream* {
        auto opened = std::make_unique<wxFileOutputStream>(path);
        return opened->IsOk() ? opened.release() : nullptr;
    });
}

bool OpenRawFileWithRetry(wxFile*& file, const wxString& path, wxWindow* parent, const wxString& message,
                          const wxString& caption)
{
    return OpenWithRetry(file, path, parent, message, caption, false, [&path]() -> wxFile* {
        auto opened = std::make_unique<wxFile>();
        return opened->Open(path, wxFile::write) ? opened.release() : nullptr;
    });
}

bool OpenBufferedFileWithRetry(wxFFile*& file, const wxString& path, wxWindow* parent,
                               const wxString& message, const wxString& caption)
{
    return OpenWithRetry(file, path, parent, message, caption, false, [&path]() -> wxFFile* {
        auto opened = std::make_unique<wxFFile>();
        return opened->Open(path, wxT("w")) ? opened.release() : nullptr;
    });
}

bool CopyFileChecked(const wxString& source, const wxString& target, bool overwrite)
{
    if (quobe::platform::CopyFileAtomically(source, target, !overwrite))
        return true;
    wxLogSysError(_("Failed to copy the file '%s' to '%s'"), source, target);
    return false;
}

bool MoveFileReplacing(const wxString& source, const wxString& target)
{
    if (quobe::platform::ReplaceFile(source, target))
        return true;
    wxLogSysError(_("Failed to copy the file '%s' to '%s'"), source, target);
    wxLogError(_("Could not rename %s to %s."), source, target);
    return false;
}

// The source is opened first, so when that fails the target is neither created nor touched. A
// failure part-way leaves the bytes appended so far.
bool AppendFileToFile(const wxString& source, const wxString& target)
{
    wxFFile input;
    {
        wxLogNull noLog;
        if (!input.Open(source, wxT("rb")))
            return true; // nothing to append
    }
    wxFFile output(target, wxT("ab"));
    if (!output.IsOpened())
        return false;
    if (!output.SeekEnd())
        return false;
    char buffer[4096];
    // A source of 5000 bytes is read as 4096 and 904, where the end shows. One of exactly 4096
    // bytes needs a second read, which gives 0 and leaves through the break.
    while (!input.Eof()) {
        size_t got = input.Read(buffer, sizeof buffer);
        if (input.Error())
            return false;
        if (got > 0 && output.Write(buffer, got) != got)
            return false;
        if (got == 0)
            break;
    }
    return output.Close();
}

// A file that cannot be opened or read also gives false, without a log message, so false does not
// prove a difference. Two empty files are identical: the loop never runs.
bool FilesAreIdentical(const wxString& first, const wxString& second)
{
    wxLogNull noLog;
    wxFile a(first, wxFile::read);
    wxFile b(second, wxFile::read);
    if (!a.IsOpened() || !b.IsOpened())
        return false;
    wxFileOffset length = a.Length();
    if (length < 0 || length != b.Length())
        return false;
    char bufferA[1024];
    char bufferB[1024];
    while (length > 0) {
        size_t block = static_cast<size_t>(std::min<wxFileOffset>(length, sizeof bufferA));
        if (a.Read(bufferA, block) != static_cast<ssize_t>(block) ||
            b.Read(bufferB, block) != static_cast<ssize_t>(block))
            return false;
        if (memcmp(bufferA, bufferB, block) != 0)
            return false;
        length -= static_cast<wxFileOffset>(block);
    }
    return true;
}

namespace {

bool WriteBlock(wxOutputStream& output, const char* data, size_t size)
{
    output.Write(data, size);
    return output.LastWrite() == size && output.IsOk();
}

} // namespace

// Takes count bytes in blocks, 2500 as 1024, 1024 and 452. A count of zero or less succeeds
// without reading; after a failure the output may hold a part.
bool CopyStreamBytes(wxInputStream& input, wxOutputStream& output, wxFileOffset count)
{
    char buffer[1024];
    while (count > 0) {
        size_t block = static_cast<size_t>(std::min<wxFileOffset>(count, sizeof buffer));
        input.Read(buffer, block);
        size_t got = input.LastRead();
        // Only what was read goes out: a short input must not be padded with
        // whatever the buffer held before.
        if (got > 0 && !WriteBlock(output, buffer, got))
            return false;
        if (got < block)
            return false;
        count -= static_cast<wxFileOffset>(got);
    }
    return true;
}

bool CopyStream(wxInputStream& input, wxOutputStream& output)
{
    if (input.Eof())
        return true;
    char buffer[1024];
    for (;;) {
        input.Read(buffer, sizeof buffer);
        size_t got = input.LastRead();
        if (got > 0 && !WriteBlock(output, buffer, got))
            return false;
        // The last read can deliver bytes and reach the end together, so writing comes first. The
        // end is tested before the error because wxSTREAM_EOF also differs from wxSTREAM_NO_ERROR
        // and would pass for a failure.
        if (input.Eof())
            return true;
        if (input.GetLastError() != wxSTREAM_NO_ERROR)
            return false;
        // Without this, a read that gives nothing but reports neither end nor error would loop
        // forever.
        if (got == 0)
            return true;
    }
}

// The length is measured before the stream is opened. A file that shrinks in between makes the
// copy fail; one that grows is copied up to the measured length.
bool CopyFileToStream(wxOutputStream& output, const wxString& path)
{
    wxFileOffset length;
    {
        wxFile file(path, wxFile::read);
        if (!file.IsOpened())
            return false;
        length = file.Length();
    }
    wxFileInputStream input(path);
    if (!input.IsOk() || length < 0)
        return false;
    return CopyStreamBytes(input, output, length);
}

bool WriteStreamToFile(wxInputStream& input, const wxString& path, wxFileOffset count)
{
    wxFileOutputStream output(path);
    if (!output.IsOk())
        return false;
    bool copied = CopyStreamBytes(input, output, count);
    // Close stands first so that it runs after a failed copy too; && would skip it the other way
    // round.
    return output.Close() && copied;
}
