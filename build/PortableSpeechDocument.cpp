/*
 * Stores one section's rich text, with its style sheet and speech options, as a stream of named
 * records, reads it back, and turns it into the input format a speech engine asks for. Writing and
 * reading mirror each other record for record, so a change to one side's order needs the same
 * change in the other. Conversion reads a document into a temporary buffer, chooses a file
 * extension and a writer from the facade's format name, and saves the result beside the source.
 */
#include "build/PortableSpeechDocument.h"

#include "build/qbSpeechArchive.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "formats/wxRichTextSSMLHandler.h"
#include "foundation/wxVariantHandler.h"
#include "foundation/wxVariantStream.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "speech/wxTextToSpeech.h"

#include <wx/app.h>
#include <wx/datstrm.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

#include <memory>

namespace {

// These names are the only link between the writer and the reader: a record is recognised by its
// name, and one with another name is passed over.
const char* const kFileFormat = "file-format";
const char* const kBufferVersion = "buffer-version";
const char* const kBinaryContent = "binary-content";
const char* const kOptionCount = "speech-enhancement-count";

// A document holds a handful of records and options; a stream that goes on past these is not one.
constexpr int kMaxRecords = 10000;

// The handler flags of speech output, and the toolkit's flag that writes images to files.
constexpr int kSpeechOutputFlags = 0x10020000;
constexpr int kSaveImagesToFiles = 0x0020;

// Reads typed records until the end record; false on a record that cannot be read (a cut stream
// has no end record) or too many of them.
template <typename Take>
bool ReadUntilEnd(wxInputStream& stream, wxDataInputStream& data, Take take)
{
    // The end record counts towards the limit: it must come at the latest as the 10000th record
    // read, after no more than 9999 others.
    for (int count = 0; count < kMaxRecords; ++count) {
        wxVariant record;
        bool isEnd = false;
        if (!ReadTypedRecord(record, stream, data, isEnd))
            return false;
        if (isEnd)
            return true;
        // The callback may itself read on from the stream, as the one for the binary content does,
        // so it has to run before the next record is read.
        if (!take(record))
            return false;
    }
    return false;
}

wxString BookLanguage(const qbSpeechArchive* archive)
{
    const wxString language = archive ? archive->GetMetadata().GetLanguage() : wxString();
    return language.empty() ? wxString("en") : language;
}

// Zero stands for no markup mode. "HTML" gives zero too, so the caller has to deal with it before
// asking here. Names are compared with case.
int MarkupModeFor(const wxString& format)
{
    if (format == "SSML")
        return wxRichTextSSMLHandler::ModeSSML;
    if (format == "SAPI")
        return wxRichTextSSMLHandler::ModeSAPI;
    if (format == "Text")
        return wxRichTextSSMLHandler::ModePlainText;
    if (format == "Apple")
        return wxRichTextSSMLHandler::ModeAppleCommands;
    return 0;
}

} // namespace

wxString PortableSpeechExtension(const wxString& inputFormat)
{
    if (inputFormat == "SSML" || inputFormat == "SAPI")
        return "xml";
    if (inputFormat == "Apple" || inputFormat == "Text")
        return "txt";
    if (inputFormat == "HTML")
        return "xhtml";
    return wxString();
}

bool WritePortableSpeechDocument(const wxString& path, wxRichTextBuffer& buffer,
                                 const wxRichTextProperties& options)
{
    // Serialising comes before the file is opened, so a buffer that cannot be stored leaves a file
    // already at that path untouched.
    wxRichTextBinaryStorage storage;
    // Stored with its style sheet, so that a document read elsewhere carries its own styles.
    if (!storage.Store(&buffer, true))
        return false;
    wxFileOutputStream file(path);
    if (!file.IsOk())
        return false;
    wxDataOutputStream data(file, wxConvUTF8);
    wxVariantStream records(&file, &data);
    records.WriteLong(1, kFileFormat);
    records.WriteLong(1, kBufferVersion);
    if (!storage.IsEmpty()) {
        // The record's value is empty; it only announces that the raw bytes of the storage follow
        // directly. Nothing may be written between the two.
        records.WriteString(wxString(), kBinaryContent);
        storage.Write(file, data);
    }
    // The count belongs to the first list and the options form a second one. With three options
    // the stream holds count 3, end, three variants, end; with none it stops after the first end.
    records.WriteLong(static_cast<long>(options.GetCount()), kOptionCount);
    records.WriteEnd();
    if (options.GetCount() > 0) {
        for (size_t i = 0; i < options.GetCount(); ++i)
            records.WriteVariant(options[i]);
        records.WriteEnd();
    }
    return file.Close();
}

bool ReadPortableSpeechDocument(const wxString& path, wxRichTextBuffer& buffer, wxRichTextProperties& options)
{
    if (!wxFileName::FileExists(path))
        return false;
    wxFileInputStream file(path);
    if (!file.IsOk())
        return false;
    wxDataInputStream data(file, wxConvUTF8);
    long optionCount = 0;
    // Stays true when there is no content record, which the writer omits for an empty storage; the
    // buffer is then left as it was given.
    bool loaded = true;
    const bool ended = ReadUntilEnd(file, data, [&](const wxVariant& record) {
        const wxString& name = record.GetName();
        if (name == kBinaryContent) {
            wxRichTextBinaryStorage storage;
            // Reading the storage here also moves the stream past the raw bytes, to where the next
            // typed record begins.
            loaded = storage.Read(file, data) && storage.Restore(&buffer, true);
            return loaded;
        }
        if (name == kOptionCount)
            optionCount = record.GetType() == "long" ? record.GetLong() : 0;
        return true;
    });
    if (!ended || !loaded)
        return false;
    // The count only tells whether a second list follows; its length is set by its own end record.
    if (optionCount > 0) {
        // Gathered apart first, so that a list cut short leaves the caller's options unchanged.
        wxRichTextProperties read;
        if (!ReadUntilEnd(file, data, [&](const wxVariant& record) {
                read.SetProperty(record);
                return true;
            }))
            return false;
        for (size_t i = 0; i < read.GetCount(); ++i)
            options.SetProperty(read[i]);
    }
    return true;
}

bool ConvertPortableSpeechDocument(wxTextToSpeech& facade, const qbSpeechArchive* archive,
                                   const wxString& documentPath, wxString& convertedPath)
{
    std::unique_ptr<wxBusyCursor> busy(wxTheApp && wxTheApp->IsGUI() ? new wxBusyCursor : nullptr);
    wxRichTextBuffer buffer;
    wxRichTextProperties options;
    // Frees the restored sheet on every return path. Declared after the buffer, it is destroyed
    // before it, while the reference is still valid; the pointer is cleared so that the buffer is
    // not left with a deleted sheet.
    struct SheetRelease
    {
        wxRichTextBuffer& m_buffer;
        ~SheetRelease()
        {
            delete m_buffer.GetStyleSheet();
            m_buffer.SetStyleSheet(nullptr);
        }
    } release{buffer};
    if (!ReadPortableSpeechDocument(documentPath, buffer, options))
        return true;
    const wxString format = facade.GetPropertyString("Input format");
    const wxString extension = PortableSpeechExtension(format);
    wxFileName target(documentPath);
    const wxString folder = target.GetPath();
    const wxString media = folder + wxFILE_SEP_PATH + "Media";
    // For example, "one.qdoc" becomes "one.xhtml" for "HTML" and "one.xml" for "SSML"; an unknown
    // format falls back to "one.txt".
    target.SetExt(extension.empty() ? wxString("txt") : extension);
    convertedPath = target.GetFullPath();
    const wxString language = BookLanguage(archive);
    if (format == "HTML") {
        wxRichTextHTMLAdvHandler writer("HTML", "html", 3);
        writer.m_epubVersion = 0;
        writer.m_language = language;
        writer.SetFlags(kSpeechOutputFlags | kSaveImagesToFiles);
        writer.SetTemporaryFolder(media);
        writer.SetSpecialObjectTemplates(wxRichTextSpecialObjectTemplates::GetCurrent());
        if (!wxFileName::DirExists(media))
            wxFileName::Mkdir(media, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        writer.SaveFile(&buffer, convertedPath);
        return true;
    }
    const int mode = MarkupModeFor(format);
    if (mode == 0) {
        // No engine takes the format: the file is made, empty, for the caller's own message.
        wxFileOutputStream(convertedPath).Close();
        return true;
    }
    wxRichTextSSMLHandler writer("SSML", "ssml", 100);
    writer.SetMode(mode);
    writer.m_language = language;
    writer.SetTemporaryFolder(media);
    writer.SetBaseFolder(folder);
    // The options stored with the document are set over the writer's own, and before saving, so
    // they shape the markup.
    for (size_t i = 0; i < options.GetCount(); ++i)
        writer.GetOptions().SetProperty(options[i]);
    writer.SetEngine(&facade);
    writer.SetSpecialObjectTemplates(wxRichTextSpecialObjectTemplates::GetCurrent());
    writer.SetFlags(kSpeechOutputFlags);
    writer.SaveFile(&buffer, convertedPath);
    // The writer's pictures are of no use to a speech engine.
    for (const wxString& file : writer.GetImageFiles())
        if (wxFileName::FileExists(file))
            wxRemoveFile(file);
    return true;
}
