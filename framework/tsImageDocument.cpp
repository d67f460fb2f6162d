/*
 * Keeps one picture in two forms, the encoded bytes in m_imageBlock and the image decoded from
 * them in m_image, and carries it through storage, copying, thumbnails and HTML output.
 * ReadContent and SetImageBlock take in bytes and pass them through DecodeBlock, which measures
 * the picture before decoding it. WriteContent and the HTML output use the encoded bytes, while
 * scaling and measuring use the decoded image. Thumbnail and HTML output load the content when
 * needed and afterwards ask UnloadContent to release it, which it refuses while the document is
 * modified. The template at the end creates documents for a fixed set of picture extensions.
 */
#include "framework/tsImageDocument.h"

#include "foundation/PictureHeaders.h"
#include "foundation/StringHelpers.h"
#include "foundation/wxVariantStream.h"
#include "framework/FrameworkFiles.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsThumbnailBundle.h"

#include <wx/base64.h>
#include <wx/datstrm.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/txtstrm.h>

#include <algorithm>

// The dynamic variant lets wxWidgets create the document from its class info, which needs a
// constructor callable without arguments; the default title provides that. The template's
// constructor has required arguments, so it gets the plain variant.
wxIMPLEMENT_DYNAMIC_CLASS(tsImageDocument, tsDocument);
wxIMPLEMENT_CLASS(tsImageTemplate, tsDocumentTemplate);

namespace {

// One counter for the program's run: every HTML copy of a picture gets a name of its own.
int g_htmlImageCounter = 1;

// The block decoded, when its header states a picture that may be decoded at all.
wxImage DecodeBlock(const wxImageBlock& block)
{
    if (!block.IsOk() || block.GetDataSize() == 0)
        return wxImage();
    {
        // The size test reads through a memory stream of its own, so the block is untouched when
        // Load runs. The area is computed in 64 bits because two int sides can multiply past 32
        // bits: 50000 by 50000 is 2,500,000,000.
        wxMemoryInputStream header(block.GetData(), block.GetDataSize());
        wxSize size;
        if (ReadPictureHeaderSize(header, wxBITMAP_TYPE_ANY, size) &&
            (size.x > kLongestPictureSide || size.y > kLongestPictureSide ||
             static_cast<long long>(size.x) * size.y > kMostPicturePixels))
            return wxImage();
    }
    wxImage image;
    // A damaged picture is shown as none; the bytes stay as they are.
    wxLogNull quiet;
    block.Load(image);
    return image;
}

bool IsMovingDocuments()
{
    // Without a manager the answer is false, so Clone then gives the copy a new id.
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->IsMovingDocuments();
}

} // namespace

tsImageDocument::tsImageDocument(const wxString& title) : tsDocument(title)
{
    SetTypeName(wxT("image-document"));
    SetIconName(wxT("image"));
    SetDataFileExtension(wxT("png"));
}

bool tsImageDocument::WriteContent(wxOutputStream& stream)
{
    if (!stream.IsOk())
        return false;
    // The data stream writes straight through to the stream it wraps and holds nothing back. That
    // is why records written through data and block bytes written through stream can alternate and
    // still land in call order.
    wxDataOutputStream data(stream, wxConvUTF8);
    wxArrayString tags;
    GetTags(tags);
    WriteCompactBool(m_scaleToFit, wxT("scale-to-fit"), data);
    WriteCompactLong(m_zoomLevel, wxT("zoom-level"), data);
    WriteCompactString(m_imageFilename, wxT("image-filename"), data);
    WriteCompactString(m_alignment, wxT("alignment"), data);
    WriteCompactString(m_leftPadding, wxT("left-padding"), data);
    WriteCompactString(m_rightPadding, wxT("right-padding"), data);
    WriteCompactString(m_topPadding, wxT("top-padding"), data);
    WriteCompactString(m_bottomPadding, wxT("bottom-padding"), data);
    WriteCompactString(m_finalWidth, wxT("final-width"), data);
    WriteCompactString(m_finalHeight, wxT("final-height"), data);
    WriteCompactString(m_altText, wxT("alt-text"), data);
    WriteCompactBool(m_enableImage, wxT("enable-image"), data);
    WriteCompactBool(m_showPanel, wxT("show-panel"), data);
    // Tags are stored as one string, "red" and "blue" becoming "red|blue", which ReadContent
    // splits at the same character.
    WriteCompactString(JoinStrings(tags, wxT("|")), wxT("document-tags"), data);
    // The block follows its record directly, outside any record.
    WriteCompactString(wxString(), wxT("image-block"), data);
    m_imageBlock.WriteBlock(stream, data);
    WriteCompactVariantRecordEnd(data);
    return stream.IsOk();
}

bool tsImageDocument::ReadContent(wxInputStream& stream)
{
    if (!stream.IsOk())
        return false;
    // Taking in what was stored changes nothing that needs storing.
    const bool wasModified = IsModified();
    wxDataInputStream data(stream, wxConvUTF8);
    wxVariant record;
    while (ReadCompactRecordUtf8(record, data)) {
        const wxString name = record.GetName();
        const wxString type = record.GetType();
        // This name must be tested before the record types. The record is itself a string record,
        // and the picture's bytes follow it outside any record; if ReadBlock did not consume them
        // here, the loop would take them for the next record.
        if (name == wxT("image-block")) {
            m_imageBlock.ReadBlock(stream, data);
            wxImage image = DecodeBlock(m_imageBlock);
            if (image.IsOk())
                m_image = image;
            // After a failed block read there is no known record boundary left, so reading stops
            // and the fields taken in so far stay.
            if (!stream.IsOk())
                break;
        } else if (type == wxT("bool")) {
            if (name == wxT("scale-to-fit"))
                m_scaleToFit = record.GetBool();
            else if (name == wxT("enable-image"))
                m_enableImage = record.GetBool();
            else if (name == wxT("show-panel"))
                m_showPanel = record.GetBool();
        } else if (type == wxT("long")) {
            if (name == wxT("zoom-level"))
                m_zoomLevel = static_cast<int>(record.GetLong());
        } else if (type == wxT("string")) {
            const wxString value = record.GetString();
            // The two arrays pair by position: names[2], "left-padding", fills fields[2],
            // m_leftPadding. A new text field needs an entry at the same index in both, and a
            // matching write in WriteContent.
            wxString* const fields[] = {&m_imageFilename, &m_alignment,   &m_leftPadding,
                                        &m_rightPadding,  &m_topPadding,  &m_bottomPadding,
                                        &m_finalWidth,    &m_finalHeight, &m_altText};
            const wxChar* const names[] = {wxT("image-filename"), wxT("alignment"),    wxT("left-padding"),
                                           wxT("right-padding"),  wxT("top-padding"),  wxT("bottom-padding"),
                                           wxT("final-width"),    wxT("final-height"), wxT("alt-text")};
            for (size_t i = 0; i < WXSIZEOF(names); ++i)
                if (name == names[i])
                    *fields[i] = value;
            if (name == wxT("document-tags")) {
                wxArrayString tags;
                for (const wxString& tag : TokenizeTrimmed(value, wxT("|")))
                    if (!tag.empty())
                        tags.Add(tag);
                SetTags(tags);
            }
        }
    }
    SetModifiedQuietly(wasModified);
    return true;
}

bool tsImageDocument::UnloadContent()
{
    // A picture not yet stored would be lost.
    if (IsModified())
        return false;
    // Both forms of the picture go together, while the texts, zoom and tags stay in memory.
    // Clearing the loaded flag is what makes Clone, MakeThumbnail and WriteHtmlBody call
    // LoadContent again.
    m_imageBlock.Clear();
    m_image = wxImage();
    SetLoaded(false);
    return true;
}

void tsImageDocument::CopyFrom(const tsImageDocument& other)
{
    // The source has to be loaded already, since nothing is loaded here and an unloaded one would
    // give an empty picture. The HTML file name is left out because two documents sharing it would
    // overwrite each other's temporary file.
    CopyAttributes(other);
    m_scaleToFit = other.m_scaleToFit;
    m_zoomLevel = other.m_zoomLevel;
    // wxImage shares its pixels between plain assignments, so Copy gives this document pixels of
    // its own.
    m_image = other.m_image.IsOk() ? other.m_image.Copy() : wxImage();
    m_imageBlock = other.m_imageBlock;
    m_imageFilename = other.m_imageFilename;
    m_alignment = other.m_alignment;
    m_leftPadding = other.m_leftPadding;
    m_rightPadding = other.m_rightPadding;
    m_topPadding = other.m_topPadding;
    m_bottomPadding = other.m_bottomPadding;
    m_finalWidth = other.m_finalWidth;
    m_finalHeight = other.m_finalHeight;
    m_altText = other.m_altText;
    m_enableImage = other.m_enableImage;
    m_showPanel = other.m_showPanel;
}

tsDocument* tsImageDocument::Clone(tsProject* project)
{
    if (!IsLoaded())
        LoadContent();
    auto* copy = new tsImageDocument(GetTitle());
    copy->CopyFrom(*this);
    copy->SetProject(project);
    // A document being moved keeps its id. Otherwise the copy takes the target project's next id,
    // or 0 when there is no project.
    copy->SetId(IsMovingDocuments() ? GetId() : project ? project->TakeNextId() : 0);
    // The copy's picture is not stored anywhere yet; the modified flag keeps UnloadContent from
    // discarding it.
    copy->SetModified(true);
    copy->SetLoaded(true);
    return copy;
}

bool tsImageDocument::SetImageBlock(const wxImageBlock& block)
{
    // Unlike ReadContent, this replaces the decoded image even when decoding fails, so no earlier
    // picture remains on show. The modified flag is not touched: the caller has to set it, or
    // UnloadContent may drop the new bytes.
    m_imageBlock = block;
    m_image = DecodeBlock(m_imageBlock);
    return m_image.IsOk();
}

bool tsImageDocument::MakeThumbnailFromImage(const wxImage& image, tsThumbnailBundle& bundle)
{
    if (!image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0)
        return false;
    tsProjectManager* manager = tsProjectManager::Get();
    const wxSize box = manager ? manager->GetThumbnailSize() : wxSize(64, 64);
    // The smallest ratio makes both sides fit and keeps the proportions, and the 1.0 prevents
    // enlarging. In a 64 by 64 box a 256 by 128 picture gets factor 0.25 and becomes 64 by 32.
    const double factor =
        std::min({1.0, double(box.x) / image.GetWidth(), double(box.y) / image.GetHeight()});
    // Very narrow pictures would otherwise round down to nothing: 1000 by 5 in a 64 by 64 box has
    // a height of 0.32, which is raised to 1.
    const int width = std::max(1, int(image.GetWidth() * factor));
    const int height = std::max(1, int(image.GetHeight() * factor));
    const wxImage scaled = image.Scale(width, height, wxIMAGE_QUALITY_HIGH);
    if (!scaled.IsOk() || !bundle.SetThumbnail(scaled, GetTitle(), wxString()))
        return false;
    return bundle.IsOk() && SaveThumbnail(bundle);
}

bool tsImageDocument::MakeThumbnail(tsThumbnailBundle& bundle)
{
    const bool wasLoaded = IsLoaded();
    if (!wasLoaded)
        LoadContent();
    const bool made = MakeThumbnailFromImage(m_image.IsOk() ? m_image : DecodeBlock(m_imageBlock), bundle);
    // Only content loaded for this call is released, so a document that was already loaded keeps
    // its picture.
    if (!wasLoaded)
        UnloadContent();
    return made;
}

wxString tsImageDocument::GetHTMLImageFileName(const wxString& extension)
{
    // The name is reused while the extension matches exactly, so repeated output writes to the
    // same file. Another extension takes a new number, as from image-1.png to image-2.jpg.
    if (!m_htmlImageFileName.empty() && wxFileName(m_htmlImageFileName).GetExt() == extension)
        return m_htmlImageFileName;
    const wxString folder = wxFileName::DirName(wxFileName::GetTempDir()).GetLongPath();
    m_htmlImageFileName =
        wxFileName(folder, wxString::Format(wxT("image-%d.%s"), g_htmlImageCounter, extension)).GetFullPath();
    ++g_htmlImageCounter;
    return m_htmlImageFileName;
}

int tsImageDocument::GetImageTypeFromFileName(const wxString& path)
{
    // Lowering the extension first lets "PHOTO.JPG" match the lower-case table.
    const wxString extension = wxFileName(path).GetExt().Lower();
    struct Row
    {
        const wxChar* extension;
        int type;
    };
    static const Row rows[] = {
        {wxT("jpg"), wxBITMAP_TYPE_JPEG}, {wxT("jpeg"), wxBITMAP_TYPE_JPEG}, {wxT("gif"), wxBITMAP_TYPE_GIF},
        {wxT("tif"), wxBITMAP_TYPE_TIFF}, {wxT("tiff"), wxBITMAP_TYPE_TIFF}, {wxT("bmp"), wxBITMAP_TYPE_BMP},
        {wxT("png"), wxBITMAP_TYPE_PNG},  {wxT("pnm"), wxBITMAP_TYPE_PNM},   {wxT("pcx"), wxBITMAP_TYPE_PCX},
        {wxT("ico"), wxBITMAP_TYPE_ICO},  {wxT("xpm"), wxBITMAP_TYPE_XPM}};
    for (const Row& row : rows)
        if (extension == row.extension)
            return row.type;
    return -1;
}

bool tsImageDocument::WriteHtmlBody(wxTextOutputStream& stream, wxObject*, int flags)
{
    if (!(flags & 4))
        WriteHtmlHeading(stream);
    const bool wasLoaded = IsLoaded();
    if (!wasLoaded)
        LoadContent();
    wxString name = wxT("image-unavailable.jpg");
    int width = 0;
    int height = 0;
    if (IsLoaded() && m_imageBlock.GetDataSize() > 0) {
        name = GetHTMLImageFileName(GetExtensionForImageType(m_imageBlock.GetImageType()));
        if (tsProjectManager* manager = tsProjectManager::Get())
            manager->AddTemporaryFile(name);
        // Decoding serves only to learn the size. Bytes that do not decode are still written out,
        // and width and height stay 0, so the tag gets no size attributes.
        const wxImage image = m_image.IsOk() ? m_image : DecodeBlock(m_imageBlock);
        if (image.IsOk()) {
            width = image.GetWidth();
            height = image.GetHeight();
        }
        m_imageBlock.WriteToFileDirect(name);
    }
    stream << wxT("<center>\n<img src=\"");
    if (flags & 2) {
        // The MIME type follows from the extension chosen above for the block's type; types
        // outside the four listed are labelled PNG.
        const int type = GetImageTypeFromFileName(name);
        const wxString mimeType = type == wxBITMAP_TYPE_JPEG   ? wxT("image/jpeg")
                                  : type == wxBITMAP_TYPE_GIF  ? wxT("image/gif")
                                  : type == wxBITMAP_TYPE_TIFF ? wxT("image/tiff")
                                  : type == wxBITMAP_TYPE_BMP  ? wxT("image/bmp")
                                                               : wxT("image/png");
        stream << wxT("data:") << mimeType << wxT(";base64,");
        if (m_imageBlock.GetDataSize() > 0)
            stream << wxBase64Encode(m_imageBlock.GetData(), m_imageBlock.GetDataSize());
    } else {
        stream << wxFileName::FileNameToURL(wxFileName(name));
    }
    stream << wxT("\"");
    if (width > 500 || height > 500) {
        // The longer side becomes 500 and the other follows: 1000 by 400 gives factor 0.5 and 500
        // by 200. Only the displayed size changes, the picture's bytes do not.
        const double factor = 500.0 / std::max(width, height);
        stream << wxString::Format(wxT(" width=\"%d\" height=\"%d\""), int(width * factor),
                                   int(height * factor));
    }
    stream << wxT("/>\n</center><P>\n");
    // This has to come after the base64 text is written, because unloading empties the block it is
    // encoded from.
    if (!wasLoaded)
        UnloadContent();
    return true;
}

wxString tsImageDocument::GetArtFileName() const
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetArtFileName(wxT("ArtImage")) : wxString();
}

tsImageTemplate::tsImageTemplate(wxClassInfo* documentClass, wxClassInfo* viewClass,
                                 const wxString& description, const wxString& typeName,
                                 const wxString& defaultExtension)
    // Offered in the new document dialog once there is a view to give a new picture.
    : tsDocumentTemplate(documentClass, viewClass, description, typeName, defaultExtension,
                         viewClass != nullptr)
{
}

tsDocument* tsImageTemplate::CreateDocumentForExtension(const wxString& extension)
{
    // Case is ignored but the whole extension must match: "png" creates a document, "jpeg" gives
    // null.
    for (const wxChar* name : {wxT("BMP"), wxT("JPG"), wxT("PNG"), wxT("GIF"), wxT("ICO"), wxT("TIF")})
        if (extension.IsSameAs(name, false))
            return CreateDocument();
    return nullptr;
}
