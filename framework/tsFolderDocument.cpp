#include "framework/tsFolderDocument.h"

#include "framework/FrameworkLinks.h"

#include <wx/font.h>
#include <wx/mstream.h>

wxIMPLEMENT_DYNAMIC_CLASS(tsFolderDocument, tsDocument);
wxIMPLEMENT_DYNAMIC_CLASS(tsThumbnailFolderDocument, tsFolderDocument);
wxIMPLEMENT_DYNAMIC_CLASS(tsTextFolderDocument, tsFolderDocument);

tsFolderDocument::tsFolderDocument(const wxString& title) : tsDocument(title)
{
    SetIconName(wxT("folder"));
}

bool tsFolderDocument::WriteHtmlBody(wxTextOutputStream&, wxObject*, int)
{
    return true;
}

tsThumbnailFolderDocument::tsThumbnailFolderDocument(const wxString& title) : tsFolderDocument(title)
{
    SetIconName(wxT("folder"));
    SetTypeName(wxT("thumbnail-folder-document"));
}

wxString tsThumbnailFolderDocument::GetArtFileName() const
{
    return tsManagerLink::GetArtFileName(wxT("ArtFolder"));
}

void tsThumbnailFolderDocument::CopyThumbnailFolderAttributes(const tsThumbnailFolderDocument& other)
{
    CopyAttributes(other);
}

tsTextFolderDocument::tsTextFolderDocument(const wxString& title)
    : tsFolderDocument(title), m_faceName(wxT("Arial")), m_pointSize(10), m_family(wxFONTFAMILY_SWISS)
{
    SetTypeName(wxT("text-folder-document"));
    SetDataFileExtension(wxT("fol"));
}

wxString tsTextFolderDocument::GetArtFileName() const
{
    return tsManagerLink::GetArtFileName(wxT("ArtFolder"));
}

bool tsTextFolderDocument::SaveProperties(wxVariantArray& properties)
{
    tsFolderDocument::SaveProperties(properties);
    properties.Add(wxVariant(m_faceName, wxT("facename")));
    properties.Add(wxVariant(static_cast<long>(m_pointSize), wxT("pointsize")));
    properties.Add(wxVariant(static_cast<long>(m_family), wxT("family")));
    return true;
}

bool tsTextFolderDocument::LoadProperty(const wxVariant& property)
{
    if (tsFolderDocument::LoadProperty(property))
        return true;
    const wxString name = property.GetName();
    long number = 0;
    if (name == wxT("facename")) {
        m_faceName = property.GetType() == wxT("string") ? property.GetString() : property.MakeString();
    } else if (name == wxT("pointsize") || name == wxT("family")) {
        if (property.GetType() == wxT("string") ? !property.GetString().ToLong(&number)
                                                : !property.Convert(&number))
            return false;
        (name == wxT("family") ? m_family : m_pointSize) = static_cast<int>(number);
    } else {
        return false;
    }
    return true;
}

bool tsTextFolderDocument::WriteContent(wxOutputStream& stream)
{
    const wxScopedCharBuffer utf8 = m_text.utf8_str();
    if (utf8.length() > 0)
        stream.Write(utf8.data(), utf8.length());
    return stream.IsOk();
}

bool tsTextFolderDocument::ReadContent(wxInputStream& stream)
{
    wxMemoryOutputStream bytes;
    char buffer[4096];
    while (!stream.Eof()) {
        stream.Read(buffer, sizeof buffer);
        if (stream.LastRead() > 0)
            bytes.Write(buffer, stream.LastRead());
        if (stream.GetLastError() != wxSTREAM_NO_ERROR && stream.GetLastError() != wxSTREAM_EOF)
            return false;
        if (stream.LastRead() == 0)
            break;
    }
    const wxStreamBuffer* data = bytes.GetOutputStreamBuffer();
    m_text = wxString::FromUTF8(static_cast<const char*>(data->GetBufferStart()), bytes.GetSize());
    SetLoaded(true);
    return true;
}
