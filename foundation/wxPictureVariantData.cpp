/*
 * Carries pictures inside wxVariant as an encoded block plus a decoded image, and streams the
 * block through the variant handler. The block is what is written, read and compared; the image is
 * derived from it by LoadImage, while SetImage goes the other way and encodes the block from an
 * image. ReadValue and the block accessors leave the image alone, so after a block changes,
 * LoadImage(true) is the call that brings the image in step.
 */
#include "foundation/wxPictureVariantData.h"

#include "foundation/BoundedRead.h"

#include <wx/log.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxPictureVariantHandler, wxVariantHandler);

namespace {

const wxString kImageType(wxT("image"));
const int kPictureQuality = 80;

} // namespace

void wxPictureVariantData::Copy(const wxVariantData& other)
{
    const auto* picture = dynamic_cast<const wxPictureVariantData*>(&other);
    // The type name is checked as well as the class, so a derived class that reports another type
    // is not copied from.
    if (!picture || other.GetType() != kImageType)
        return;
    // wxImage is reference counted, so this shares the pixels instead of duplicating them.
    m_image = picture->m_image;
    m_block = picture->m_block;
}

bool wxPictureVariantData::Eq(wxVariantData& data) const
{
    const auto* picture = dynamic_cast<const wxPictureVariantData*>(&data);
    return picture && data.GetType() == kImageType && picture->m_block.GetDataSize() == m_block.GetDataSize();
}

bool wxPictureVariantData::Write(wxString&) const
{
    // A picture has no text form; the handler's ReadValue and WriteValue carry it as a binary
    // record.
    return false;
}

bool wxPictureVariantData::Read(wxString&)
{
    return false;
}

wxString wxPictureVariantData::GetType() const
{
    return kImageType;
}

bool wxPictureVariantData::LoadImage(bool force)
{
    if (m_image.IsOk() && !force)
        return true;
    // A damaged picture is the caller's to report, not the decoder's.
    wxLogNull quiet;
    // Decoding goes into a local, and m_image is emptied on failure, so GetImage cannot go on
    // showing an earlier picture after a failed load.
    wxImage decoded;
    if (!m_block.Load(decoded)) {
        m_image = wxImage();
        return false;
    }
    m_image = decoded;
    return true;
}

bool wxPictureVariantData::SetImage(const wxImage& image, int type)
{
    m_image = image;
    return m_block.MakeImageBlockFromConstImage(image, type, kPictureQuality);
}

bool wxPictureVariantHandler::CanHandle(const wxString& type) const
{
    return type == kImageType;
}

wxVariant wxPictureVariantHandler::CreateDefault(const wxString&)
{
    return MakePictureVariant(wxEmptyString);
}

bool wxPictureVariantHandler::ReadValue(const wxString& type, wxVariant& variant, wxInputStream& stream,
                                        wxDataInputStream& dataStream)
{
    if (type != kImageType)
        return false;
    wxPictureVariantData* picture = GetPictureData(variant);
    if (!picture) {
        picture = new wxPictureVariantData;
        // The variant takes ownership of the new data here; the pointer is only borrowed from then
        // on.
        variant.SetData(picture);
    }
    // An empty picture (count 0) is a good record whose block simply has no
    // data; a damaged one leaves the stream at its end in the end-of-file state.
    if (picture->GetBlock().ReadBlock(stream, dataStream))
        return true;
    return GetDataReaderStream(dataStream).IsOk();
}

bool wxPictureVariantHandler::WriteValue(const wxVariant& variant, wxOutputStream& stream,
                                         wxDataOutputStream& dataStream)
{
    const wxPictureVariantData* picture = GetPictureData(variant);
    if (!picture)
        return false;
    const wxImageBlock& block = picture->GetBlock();
    // An empty block writes its type and a zero count and says false; that is a
    // complete record all the same.
    return block.WriteBlock(stream, dataStream) || block.GetDataSize() == 0;
}

bool IsPictureVariant(const wxVariant& variant)
{
    return variant.GetType() == kImageType;
}

wxPictureVariantData* GetPictureData(const wxVariant& variant)
{
    if (variant.IsNull() || variant.GetType() != kImageType)
        return nullptr;
    // The variant still owns the result, so callers must not delete it.
    return dynamic_cast<wxPictureVariantData*>(variant.GetData());
}

wxVariant MakePictureVariant(const wxString& name)
{
    return wxVariant(new wxPictureVariantData, name);
}

wxVariant MakePictureVariant(const wxImage& image, const wxString& name, int type)
{
    auto* picture = new wxPictureVariantData;
    picture->SetImage(image, type);
    return wxVariant(picture, name);
}

wxVariant MakePictureVariant(const wxImageBlock& block, const wxString& name)
{
    return wxVariant(new wxPictureVariantData(block), name);
}
