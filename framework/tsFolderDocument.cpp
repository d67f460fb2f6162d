#include "framework/tsFolderDocument.h"

#include "framework/FrameworkLinks.h"
#include "framework/FrameworkText.h"
#include "framework/tsDocumentLoadGuard.h"
#include "framework/tsProjectManager.h"

#include <wx/font.h>
#include <wx/mstream.h>

#include <algorithm>

namespace {

const wxChar kAnnouncedLength[] = wxT("content-length");

bool IsMovingDocuments()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->IsMovingDocuments();
}

// Snapshots write documents one after another into one stream.
bool IsWritingSnapshot()
{
    return tsDocumentWriteScope::GetNestingCount() > 0;
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(tsFolderDocument, tsDocument);
wxIMPLEMENT_DYNAMIC_CLASS(tsThumbnailFolderDocument, tsFolderDocument);
wxIMPLEMENT_DYNAMIC_CLASS(tsTextFolderDocument, tsFolderDocument);

tsFolderDocument::tsFolderDocument(const wxString& title) : tsDocument(title)
{
    SetTypeName(wxT("folder-document"));
    SetIconName(wxT("folder"));
}

int tsFolderDocument::IdForCopy(tsProject* project) const
{
    return IsMovingDocuments() ? GetId() : tsProjectLink::NextDocumentId(project);
}

tsDocument* tsFolderDocument::Clone(tsProject* project)
{
    auto* copy = new tsFolderDocument(GetTitle());
    copy->CopyAttributes(*this);
    copy->SetProject(project);
    copy->SetId(IdForCopy(project));
    return copy;
}

bool tsFolderDocument::WriteHtmlHeading(wxTextOutputStream& stream)
{
    stream << wxT("<H2>");
    WriteTextAsHTML(stream, GetTitle());
    stream << wxT("</H2>\n");
    return true;
}

bool tsFolderDocument::WriteHtmlBody(wxTextOutputStream& stream, wxObject*, int)
{
    return WriteHtmlHeading(stream);
}

wxString tsFolderDocument::GetArtFileName() const
{
    return tsManagerLink::GetArtFileName(wxT("ArtFolder"));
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

tsDocument* tsTextFolderDocument::Clone(tsProject* project)
{
    if (!IsLoaded())
        LoadContent();
    auto* copy = new tsTextFolderDocument(GetTitle());
    copy->CopyAttributes(*this);
    copy->SetProject(project);
    copy->SetId(IdForCopy(project));
    copy->m_text = m_text;
    copy->m_faceName = m_faceName;
    copy->m_pointSize = m_pointSize;
    copy->m_family = m_family;
    if (IsMovingDocuments()) {
        copy->SetFilename(GetFilename());
        copy->SetPendingSourcePath(wxString());
    }
    return copy;
}

bool tsTextFolderDocument::SaveProperties(wxVariantArray& properties)
{
    tsFolderDocument::SaveProperties(properties);
    properties.Add(wxVariant(m_faceName, wxT("facename")));
    properties.Add(wxVariant(static_cast<long>(m_pointSize), wxT("pointsize")));
    properties.Add(wxVariant(static_cast<long>(m_family), wxT("family")));
    if (IsWritingSnapshot()) {
        // The text is written right after this block; it must be the text that is stored.
        if (!IsLoaded())
            LoadContent();
        properties.Add(wxVariant(static_cast<long>(m_text.utf8_str().length()), kAnnouncedLength));
    }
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
    } else if (name == kAnnouncedLength) {
        if (property.GetType() == wxT("string") ? !property.GetString().ToLong(&number)
                                                : !property.Convert(&number))
            return false;
        m_announcedLength = number < 0 ? -1 : number;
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
    // An announced count is only a bound: the bytes are collected as they arrive, so a count the
    // stream does not hold allocates nothing beyond what is there and fails.
    const long announced = m_announcedLength;
    m_announcedLength = -1;
    wxMemoryOutputStream bytes;
    char buffer[4096];
    size_t wanted = announced < 0 ? 0 : static_cast<size_t>(announced);
    for (;;) {
        size_t chunk = sizeof buffer;
        if (announced >= 0) {
            if (wanted == 0)
                break;
            chunk = std::min(chunk, wanted);
        }
        stream.Read(buffer, chunk);
        const size_t got = stream.LastRead();
        if (got > 0)
            bytes.Write(buffer, got);
        if (announced >= 0)
            wanted -= got;
        if (stream.GetLastError() != wxSTREAM_NO_ERROR && stream.GetLastError() != wxSTREAM_EOF)
            return false;
        if (got == 0)
            break;
    }
    if (wanted > 0)
        return false;
    const wxStreamBuffer* data = bytes.GetOutputStreamBuffer();
    m_text = wxString::FromUTF8(static_cast<const char*>(data->GetBufferStart()), bytes.GetSize());
    SetLoaded(true);
    return true;
}
