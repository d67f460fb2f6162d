/*
 * Holds a picture as encoded file bytes plus a type number and moves it between images, files and
 * streams. The Make methods put encoded or raw file bytes into m_data, Load decodes them by
 * m_type, and WriteBlock and ReadBlock store and restore both. m_data is optional, so having no
 * data differs from having a zero-length buffer, for which IsOk is still true. The functions after
 * the class relate type numbers, file extensions and actual contents to each other.
 */
#include "foundation/wxImageBlock.h"

#include "foundation/BoundedRead.h"
#include "foundation/PictureHeaders.h"
#include "foundation/SafeSave.h"

#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <limits>

wxIMPLEMENT_DYNAMIC_CLASS(wxImageBlock, wxObject);

namespace {

constexpr int kTypeNone = -1;
// Detection answers 0 when no handler can read the data, while -1 marks a block or an extension
// without a known type.
constexpr int kTypeNothingFound = 0;

// Encoding goes through memory rather than a temporary file: the bytes are
// the same and nothing can be left behind in the temporary folder.
bool EncodeImage(const wxImage& image, int type, std::vector<unsigned char>& bytes)
{
    if (!image.IsOk())
        return false;
    wxMemoryOutputStream output;
    if (!image.SaveFile(output, static_cast<wxBitmapType>(type)))
        return false;
    bytes.resize(static_cast<size_t>(output.GetLength()));
    if (!bytes.empty())
        output.CopyTo(bytes.data(), bytes.size());
    return true;
}

bool FileLength(const wxString& filename, size_t& length)
{
    wxFile file;
    // wxFile logs an error when it can't open a file, so a missing one is ruled out first. The
    // length is set only on success.
    if (!wxFileName::FileExists(filename) || !file.Open(filename))
        return false;
    const wxFileOffset fileLength = file.Length();
    if (fileLength == wxInvalidOffset)
        return false;
    length = static_cast<size_t>(fileLength);
    return true;
}

wxImageHandler* FindHandlerForType(int type)
{
    return wxImage::FindHandler(static_cast<wxBitmapType>(type));
}

int FirstHandlerThatCanRead(wxInputStream& stream)
{
    // Handlers are asked in the order of the toolkit's list and the first to accept wins. CanRead
    // puts the stream position back, so the next one starts at the same byte.
    for (wxList::compatibility_iterator node = wxImage::GetHandlers().GetFirst(); node;
         node = node->GetNext()) {
        wxImageHandler* handler = static_cast<wxImageHandler*>(node->GetData());
        if (handler->CanRead(stream))
            return handler->GetType();
    }
    return kTypeNothingFound;
}

} // namespace

wxImageBlock::wxImageBlock() : m_type(kTypeNone) {}

wxImageBlock::wxImageBlock(const wxImageBlock& block) : wxObject(), m_type(kTypeNone)
{
    Copy(block);
}

wxImageBlock::~wxImageBlock() = default;

wxImageBlock& wxImageBlock::operator=(const wxImageBlock& block)
{
    if (this != &block)
        Copy(block);
    return *this;
}

void wxImageBlock::Copy(const wxImageBlock& block)
{
    if (this == &block)
        return;
    m_type = block.m_type;
    // A zero-length buffer is copied as no data, so both cases end in the reset below.
    if (block.GetDataSize() > 0)
        m_data = *block.m_data;
    else
        m_data.reset();
}

void wxImageBlock::Clear()
{
    m_data.reset();
    m_type = kTypeNone;
}

bool wxImageBlock::operator==(const wxImageBlock& block) const
{
    // Two blocks without data are equal, but a block without data differs from one with a
    // zero-length buffer.
    if (!m_data && !block.m_data)
        return true;
    if (!m_data || !block.m_data)
        return false;
    return *m_data == *block.m_data;
}

void wxImageBlock::SetData(const void* data, size_t size)
{
    if (!data) {
        m_data.reset();
        return;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // The old buffer is destroyed before the new one is filled, so data must not point into this
    // block's own bytes. The type is left as it was.
    m_data.emplace(bytes, bytes + size);
}

void wxImageBlock::TakeData(std::vector<unsigned char>&& bytes)
{
    m_data = std::move(bytes);
}

bool wxImageBlock::MakeImageBlockFromConstImage(const wxImage& image, int type, int quality)
{
    wxImage copy(image);
    return MakeImageBlockFromImage(copy, type, quality);
}

bool wxImageBlock::MakeImageBlockFromImage(wxImage& image, int type, int quality)
{
    m_type = type;
    // An invalid image gets no option here and is turned down by EncodeImage below.
    if (image.IsOk())
        image.SetOption(wxIMAGE_OPTION_QUALITY, quality);
    if (type == kTypeNone)
        return false;
    std::vector<unsigned char> bytes;
    if (!EncodeImage(image, type, bytes))
        return false;
    // The bytes held before are replaced only now, after the encoding has succeeded; m_type was
    // set at the start whatever the outcome.
    TakeData(std::move(bytes));
    return IsOk();
}

bool wxImageBlock::MakeImageBlockWithQuality(const wxString& filename, wxImage& image, int type, int quality)
{
    // An empty refusal text means the file may be loaded. The test comes first, so a refused file
    // never reaches the decoder.
    if (!PictureFileRefusal(filename, type).empty() ||
        !image.LoadFile(filename, static_cast<wxBitmapType>(type)))
        return false;
    return MakeImageBlockFromImage(image, type, quality);
}

bool wxImageBlock::MakeImageBlock(const wxString& filename, int type, wxImage& image, bool convertToJPEG)
{
    m_type = type;
    if (type == kTypeNone)
        return false;

    // A valid image passed in is encoded as it is; otherwise the file is loaded into it. A PNG
    // file thus ends up as JPEG bytes with the JPEG type. If there is still no valid image,
    // control falls through and the file's own bytes are kept under the original type.
    if (type != wxBITMAP_TYPE_JPEG && convertToJPEG) {
        if (!image.IsOk() && PictureFileRefusal(filename, type).empty())
            image.LoadFile(filename, static_cast<wxBitmapType>(type));
        if (image.IsOk()) {
            std::vector<unsigned char> bytes;
            if (!EncodeImage(image, wxBITMAP_TYPE_JPEG, bytes))
                return false;
            m_type = wxBITMAP_TYPE_JPEG;
            TakeData(std::move(bytes));
            return IsOk();
        }
    }

    size_t length = 0;
    if (!FileLength(filename, length))
        return false;
    // The file is opened again here and its length checked anew. On failure the empty result also
    // drops the data held before.
    m_data = ReadBlockFromFile(filename, length);
    return IsOk();
}

std::optional<std::vector<unsigned char>> wxImageBlock::ReadBlockFromFile(const wxString& filename,
                                                                          size_t count)
{
    wxFile file;
    if (!wxFileName::FileExists(filename) || !file.Open(filename))
        return std::nullopt;
    // A count beyond the file would leave part of the buffer undefined.
    const wxFileOffset fileLength = file.Length();
    // The invalid offset is -1 and would become a huge number when cast to unsigned, passing the
    // size test, so it is checked separately.
    if (fileLength == wxInvalidOffset || static_cast<unsigned long long>(fileLength) < count)
        return std::nullopt;
    std::vector<unsigned char> bytes(count);
    if (count > 0 && file.Read(bytes.data(), count) != static_cast<ssize_t>(count))
        return std::nullopt;
    return bytes;
}

bool wxImageBlock::Load(wxImage& image) const
{
    if (!IsOk())
        return false;
    static const unsigned char nothing = 0;
    // A zero-length buffer may have a null data pointer, so the stream is given the address of a
    // dummy byte with a length of 0.
    const unsigned char* data = GetDataSize() > 0 ? GetData() : &nothing;
    wxMemoryInputStream input(data, GetDataSize());
    return image.LoadFile(input, static_cast<wxBitmapType>(m_type));
}

wxString wxImageBlock::GetExtension() const
{
    wxImageHandler* handler = FindHandlerForType(m_type);
    return handler ? handler->GetExtension() : wxString();
}

bool wxImageBlock::WriteBlock(wxOutputStream& stream, wxDataOutputStream& writer) const
{
    const size_t size = GetDataSize();
    // The count field is 32 bits wide: a bigger picture can't be stored, and a
    // truncated count would corrupt everything after the record.
    if (size > std::numeric_limits<wxUint32>::max()) {
        wxLogError(wxT("A picture of %llu bytes is too large to be stored."),
                   static_cast<unsigned long long>(size));
        return false;
    }
    // The size test comes before this first write, so a picture that is too large leaves nothing
    // in the stream. A picture of 1000 bytes takes 1008: two fields of 4 bytes, then the data.
    writer.Write32(static_cast<wxUint32>(m_type));
    writer.Write32(static_cast<wxUint32>(size));
    if (size == 0)
        return false;
    // The bytes bypass the writer, so it must have been made on this same stream; otherwise fields
    // and data would end up in different places.
    stream.Write(GetData(), size);
    return stream.IsOk();
}

bool wxImageBlock::WriteBlock(wxOutputStream& stream) const
{
    wxDataOutputStream writer(stream);
    writer.BigEndianOrdered(false);
    return WriteBlock(stream, writer);
}

bool wxImageBlock::ReadBlock(wxInputStream& stream, wxDataInputStream& reader)
{
    // The old data goes first, so each failing exit below leaves the block without data.
    m_data.reset();
    wxUint32 type = 0;
    wxUint32 count = 0;
    if (!ReadCheckedUint32(reader, type) || !ReadCheckedUint32(reader, count)) {
        m_type = kTypeNone;
        return false;
    }
    // Going through a signed 32-bit value restores negative types: -1 is stored as 0xFFFFFFFF and
    // comes back as -1.
    m_type = static_cast<wxInt32>(type);
    // An empty record has been read completely at this point: the type is kept and the stream
    // stands just after the record, although the answer is false.
    if (count == 0)
        return false;
    std::vector<unsigned char> bytes;
    if (!ReadBoundedBytes(stream, count, bytes))
        return false;
    TakeData(std::move(bytes));
    return true;
}

bool wxImageBlock::ReadBlock(wxInputStream& stream)
{
    wxDataInputStream reader(stream);
    reader.BigEndianOrdered(false);
    return ReadBlock(stream, reader);
}

bool wxImageBlock::WriteToFile(const wxString& filename) const
{
    return WriteDataToFile(filename, GetData(), GetDataSize());
}

bool wxImageBlock::WriteToFileDirect(const wxString& filename) const
{
    wxFFile file(filename, wxT("wb"));
    if (!file.IsOpened())
        return false;
    const size_t size = GetDataSize();
    // An empty block still creates an empty file and counts as written.
    bool written = size == 0 || file.Write(GetData(), size) == size;
    // Close stands on the left so that it runs even after a failed write. Buffered bytes may reach
    // the disk only then, so its result counts too.
    written = file.Close() && written;
    return written;
}

bool WriteDataToFile(const wxString& filename, const void* data, size_t count)
{
    wxFileOutputStream* opened = nullptr;
    if (!OpenFileOutputStreamWithRetry(opened, filename, nullptr, wxEmptyString, wxEmptyString))
        return false;
    // The opened stream is ours to delete, which the unique_ptr does on return.
    std::unique_ptr<wxFileOutputStream> stream(opened);
    if (count > 0)
        stream->Write(data, count);
    bool written = stream->IsOk() && (count == 0 || stream->LastWrite() == count);
    written = stream->Close() && written;
    return written;
}

int GetImageTypeFromExtension(const wxString& filename)
{
    wxString ext;
    // SplitPath gives the extension without its dot, so "Photo.JPG" yields "JPG", which is lowered
    // to "jpg" and found in the table.
    wxFileName::SplitPath(filename, nullptr, nullptr, &ext);
    ext.MakeLower();
    struct Entry
    {
        const wxChar* extension;
        int type;
    };
    static const Entry entries[] = {
        {wxT("bmp"), wxBITMAP_TYPE_BMP},   {wxT("ico"), wxBITMAP_TYPE_ICO},
        {wxT("xpm"), wxBITMAP_TYPE_XPM},   {wxT("tif"), wxBITMAP_TYPE_TIFF},
        {wxT("tiff"), wxBITMAP_TYPE_TIFF}, {wxT("gif"), wxBITMAP_TYPE_GIF},
        {wxT("png"), wxBITMAP_TYPE_PNG},   {wxT("jpg"), wxBITMAP_TYPE_JPEG},
        {wxT("jpeg"), wxBITMAP_TYPE_JPEG}, {wxT("pcx"), wxBITMAP_TYPE_PCX},
    };
    for (const Entry& entry : entries) {
        if (ext == entry.extension)
            return entry.type;
    }
    return kTypeNone;
}

wxString GetExtensionForImageType(int type)
{
    // Each type has one spelling here, so "tiff" and "jpeg" don't survive a round trip: a "jpeg"
    // name maps to the JPEG type and back to "jpg".
    switch (type) {
    case wxBITMAP_TYPE_BMP:
        return wxT("bmp");
    case wxBITMAP_TYPE_ICO:
        return wxT("ico");
    case wxBITMAP_TYPE_XPM:
        return wxT("xpm");
    case wxBITMAP_TYPE_TIFF:
        return wxT("tif");
    case wxBITMAP_TYPE_GIF:
        return wxT("gif");
    case wxBITMAP_TYPE_JPEG:
        return wxT("jpg");
    case wxBITMAP_TYPE_PCX:
        return wxT("pcx");
    default:
        return wxT("png");
    }
}

int DetectImageType(wxInputStream& stream, int type)
{
    // Probing reads the first bytes and has to go back afterwards, which needs a seekable stream.
    if (!stream.IsSeekable())
        return type;
    if (type == wxBITMAP_TYPE_ANY)
        return FirstHandlerThatCanRead(stream);
    wxImageHandler* handler = FindHandlerForType(type);
    // Without a registered handler for the expected type the answer is 0; the other handlers are
    // not tried.
    if (!handler)
        return kTypeNothingFound;
    // The expected type is asked first, so it wins even if a handler earlier in the list would
    // also accept the data.
    if (handler->CanRead(stream))
        return type;
    return FirstHandlerThatCanRead(stream);
}

int CheckImageFileType(const wxString& filename, int type)
{
    if (filename.empty())
        return kTypeNothingFound;

    const wxString shownName = wxFileName(filename).GetFullName();
    std::unique_ptr<wxFileInputStream> stream;
    {
        // The error below says all the user needs to know.
        wxLogNull noLog;
        stream = std::make_unique<wxFileInputStream>(filename);
    }

    if (type == wxBITMAP_TYPE_ANY) {
        // From here on the type is a definite one or 0. An unknown extension becomes 0, which
        // skips detection and goes straight to the error below.
        type = GetImageTypeFromExtension(filename);
        if (type == kTypeNone)
            type = kTypeNothingFound;
    }

    if (type != kTypeNothingFound && stream->IsOk()) {
        // For a file "a.png" holding JPEG data the expected type is PNG; its handler declines, the
        // search finds JPEG, and the warning is followed by the JPEG type as the answer.
        const int found = DetectImageType(*stream, type);
        if (found != kTypeNothingFound) {
            if (found == type)
                return found;
            if (wxImageHandler* handler = FindHandlerForType(found))
                wxLogWarning(_("For your information only: %s was actually of type %s."), shownName,
                             handler->GetExtension());
            return found;
        }
    }

    wxLogError(
        _("Unfortunately the image %s could not be read.\nIt may be corrupt, or of an unrecognised type."),
        shownName);
    return kTypeNothingFound;
}
