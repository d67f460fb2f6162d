#pragma once

#include <wx/datstrm.h>
#include <wx/image.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <cstddef>
#include <optional>
#include <vector>

// A picture kept as the bytes of its encoded image file together with the
// toolkit's bitmap type number of those bytes (-1 when unknown), so that it can
// be stored, copied and written out without re-encoding, and decoded only when
// it has to be shown or measured.
//
// Its stream form, the image block record, is: int32 type, uint32 count, then
// count bytes of the file, in the order of the data writer (little-endian in
// every record of ours).
class wxImageBlock : public wxObject
{
public:
    wxImageBlock();
    wxImageBlock(const wxImageBlock& block);
    ~wxImageBlock() override;

    wxImageBlock& operator=(const wxImageBlock& block);
    void Copy(const wxImageBlock& block);
    void Clear();

    // Compares bytes only; the types may differ.
    bool operator==(const wxImageBlock& block) const;
    bool operator!=(const wxImageBlock& block) const { return !(*this == block); }

    // Encodes a copy of the image, so that the caller's image keeps its options.
    virtual bool MakeImageBlockFromConstImage(const wxImage& image, int type, int quality);
    // Encodes the image in the given type; quality goes to the JPEG encoder
    // through the image's "quality" option.
    virtual bool MakeImageBlockFromImage(wxImage& image, int type, int quality);
    // Loads the file into the image, then encodes it as MakeImageBlockFromImage.
    virtual bool MakeImageBlockWithQuality(const wxString& filename, wxImage& image, int type, int quality);
    // Takes the file's own bytes, or a JPEG encoding of the picture when
    // conversion is asked for and the type is not JPEG already.
    virtual bool MakeImageBlock(const wxString& filename, int type, wxImage& image, bool convertToJPEG);

    // The first count bytes of the file, or nothing when the file can't be
    // opened or holds fewer bytes.
    static std::optional<std::vector<unsigned char>> ReadBlockFromFile(const wxString& filename,
                                                                       size_t count);

    bool Load(wxImage& image) const;
    // The extension declared by the image handler of the block's type; empty
    // when no handler is registered for it.
    wxString GetExtension() const;

    // An empty block writes its type and a count of 0 and answers false.
    bool WriteBlock(wxOutputStream& stream, wxDataOutputStream& writer) const;
    bool WriteBlock(wxOutputStream& stream) const;
    // Answers whether the block now has data. A damaged record (its count
    // beyond what the stream holds) leaves the block empty and the stream at
    // its end in the end-of-file state.
    bool ReadBlock(wxInputStream& stream, wxDataInputStream& reader);
    bool ReadBlock(wxInputStream& stream);

    // No prompt: for writers that simply leave out a picture they can't write.
    bool WriteToFileDirect(const wxString& filename) const;

    // Null when the block has no data (a zero-length buffer may also give null).
    unsigned char* GetData() { return m_data ? m_data->data() : nullptr; }
    const unsigned char* GetData() const { return m_data ? m_data->data() : nullptr; }
    size_t GetDataSize() const { return m_data ? m_data->size() : 0; }
    // Copies size bytes; a null data pointer leaves the block without data.
    void SetData(const void* data, size_t size);
    int GetImageType() const { return m_type; }
    void SetImageType(int type) { m_type = type; }
    bool IsOk() const { return m_data.has_value(); }

private:
    void TakeData(std::vector<unsigned char>&& bytes);

    std::optional<std::vector<unsigned char>> m_data;
    int m_type;

    wxDECLARE_DYNAMIC_CLASS(wxImageBlock);
};

// The image type of a file name's extension (case ignored), -1 when the
// extension is not one of the known picture extensions.
int GetImageTypeFromExtension(const wxString& filename);
// The extension written for an image type; "png" for types without one.
wxString GetExtensionForImageType(int type);
// The type of the image data in a seekable stream, found by the registered
// image handlers (type 50 asks all of them); 0 when none can read it. A stream
// that can't seek answers type unchanged.
int DetectImageType(wxInputStream& stream, int type);
// The real type of an image file, checked against its extension when type is
// 50; logs a warning when the contents differ from the extension and an error
// (answering 0) when the file is unreadable or its extension unknown.
int CheckImageFileType(const wxString& filename, int type);
