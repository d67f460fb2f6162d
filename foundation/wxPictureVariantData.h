#pragma once

// Pictures as variant values of type "image": the encoded image file is what is
// stored and copied; the decoded image is made only when someone asks for it.

#include "foundation/wxImageBlock.h"
#include "foundation/wxVariantHandler.h"

#include <wx/image.h>
#include <wx/variant.h>

// Variant data that can copy itself. The toolkit's wxVariantData already has the
// copying slot (wxVariant::Unshare calls it); here it becomes mandatory.
class wxClonableVariantData : public wxVariantData
{
public:
    wxVariantData* Clone() const override = 0;
};

class wxPictureVariantData : public wxClonableVariantData
{
public:
    wxPictureVariantData() = default;
    explicit wxPictureVariantData(const wxImageBlock& block) : m_block(block) {}
    wxPictureVariantData(const wxPictureVariantData& other) : wxClonableVariantData() { Copy(other); }

    // Takes the other's image and block when it is a picture; otherwise this
    // data is left empty.
    void Copy(const wxVariantData& other);

    // Pictures compare by the length of their encoded files only.
    bool Eq(wxVariantData& data) const override;
    bool Write(wxString& text) const override;
    bool Read(wxString& text) override;
    wxString GetType() const override;
    wxClassInfo* GetValueClassInfo() override { return nullptr; }
    wxVariantData* Clone() const override { return new wxPictureVariantData(*this); }

    // Decodes the block unless the image is decoded already (or force is set).
    bool LoadImage(bool force = false);
    // Shares the image and encodes the block from it (quality 80 for JPEG).
    bool SetImage(const wxImage& image, int type);

    const wxImageBlock& GetBlock() const { return m_block; }
    wxImageBlock& GetBlock() { return m_block; }
    void SetBlock(const wxImageBlock& block) { m_block = block; }
    const wxImage& GetImage() const { return m_image; }

private:
    wxImageBlock m_block;
    wxImage m_image;
};

// Reads and writes "image" values as the image block record.
class wxPictureVariantHandler : public wxVariantHandler
{
public:
    explicit wxPictureVariantHandler(const wxString& name = wxEmptyString) : wxVariantHandler(name) {}

    bool ReadValue(const wxString& type, wxVariant& variant, wxInputStream& stream,
                   wxDataInputStream& dataStream) override;
    bool WriteValue(const wxVariant& variant, wxOutputStream& stream,
                    wxDataOutputStream& dataStream) override;
    bool CanHandle(const wxString& type) const override;
    wxVariant CreateDefault(const wxString& type) override;

private:
    wxDECLARE_DYNAMIC_CLASS(wxPictureVariantHandler);
};

bool IsPictureVariant(const wxVariant& variant);
wxPictureVariantData* GetPictureData(const wxVariant& variant);
wxVariant MakePictureVariant(const wxString& name);
wxVariant MakePictureVariant(const wxImage& image, const wxString& name, int type);
wxVariant MakePictureVariant(const wxImageBlock& block, const wxString& name);
