/*
 * Packs a book's speech sources into a zip and reads them back, with an XML index that carries the
 * book's metadata and the file list. Saving writes the index into the source folder first and then
 * packs the listed files from there; opening unpacks into a folder and loads the index found in
 * it. Paths in the index are relative to that folder and use forward slashes. The writer and the
 * reader each spell out the element and attribute names, so a change to one needs the same change
 * in the other.
 */
#include "build/qbSpeechArchive.h"

#include "formats/SafeXmlDocument.h"
#include "foundation/CheckedZipReader.h"
#include "foundation/SafeSave.h"
#include "foundation/XmlEntities.h"

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/txtstrm.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace {

// An index is a few lines per section: far below this.
constexpr size_t kMaxIndexBytes = 16 * 1024 * 1024;

wxString Escaped(const wxString& text)
{
    return EscapeXMLEntitiesCopy(text);
}

// A list entry may carry backslashes, which would be part of the file name outside Windows. With
// folder "/book" and source "text\a.html" the result there is "/book/text/a.html".
wxString InFolder(const wxString& folder, const wxString& source)
{
    wxString relative = source;
    relative.Replace("\\", "/");
    return folder + wxFILE_SEP_PATH + relative;
}

// Three spellings stand for no guide type. WriteIndex leaves the attribute out for all of them, so
// after a round trip each comes back as an empty text.
bool IsNoGuideType(const wxString& type)
{
    return type.empty() || type == wxS("<none>") || type == wxS("(none)");
}

// An element that is present but empty and one that is missing both give an empty text; found
// tells them apart, so that ReadIndex can leave a value alone when the index does not mention it.
wxString ChildText(const SafeXmlNode* parent, const char* name, bool& found)
{
    const SafeXmlNode* child = parent->FindChild(name);
    found = child != nullptr;
    return child ? child->GetContent() : wxString();
}

} // namespace

bool qbSpeechArchive::WriteIndex(wxOutputStream& stream) const
{
    // The stream converts to UTF-8 whatever the locale. The declaration spells the encoding
    // "UTF8", and ReadIndex looks for exactly that spelling, so the two belong together.
    wxTextOutputStream out(stream, wxEOL_NATIVE, wxConvUTF8);
    out << "<?xml version=\"1.0\" encoding=\"UTF8\"?>" << endl;
    // The three names come from the build's settings; escaped like every other value, so that the
    // index stays well-formed whatever they hold.
    out << "<speechindex source-format=\"" << Escaped(m_sourceFormat) << "\" preferred-speech-engine=\""
        << Escaped(m_preferredEngine) << "\" preferred-voice=\"" << Escaped(m_preferredVoice) << "\">" << endl;
    out << "  <metadata>" << endl;
    const std::pair<const char*, wxString> values[] = {
        {"title", m_metadata.GetTitle()},         {"author", m_metadata.GetAuthor()},
        {"descr", m_metadata.GetDescription()},   {"date", m_metadata.GetDate()},
        {"publisher", m_metadata.GetPublisher()}, {"lang", m_metadata.GetLanguage()},
        {"identifier", m_metadata.GetIdentifier()}, {"rights", m_metadata.GetRights()},
    };
    for (const auto& [tag, value] : values) {
        if (!value.empty())
            out << "    <" << tag << ">" << Escaped(value) << "</" << tag << ">" << endl;
    }
    out << "  </metadata>" << endl;
    out << "  <files>" << endl;
    // The list is written as it stands, in order, and that order comes back from ReadIndex.
    // Optional attributes are left out when empty; the source is written for each entry.
    for (size_t i = 0; i < m_files.GetCount(); ++i) {
        const ebHtmlFile& file = m_files[i];
        wxString source = file.m_filename;
        source.Replace("\\", "/");
        out << "    <file source=\"" << Escaped(source) << "\"";
        if (!file.m_title.empty())
            out << " title=\"" << Escaped(file.m_title) << "\"";
        if (!IsNoGuideType(file.m_guideType))
            out << " guide-type=\"" << Escaped(file.m_guideType) << "\"";
        if (!file.m_mediaType.empty())
            out << " media-type=\"" << Escaped(file.m_mediaType) << "\"";
        out << "/>" << endl;
    }
    out << "  </files>" << endl;
    out << "</speechindex>" << endl;
    return true;
}

// The file list is cleared before parsing, so a failed read leaves it empty. Metadata is not
// cleared: a value whose element is missing keeps what the object held before.
bool qbSpeechArchive::ReadIndex(wxInputStream& stream)
{
    m_files.Clear();
    std::string bytes;
    char buffer[65536];
    // The size is tested before each block, so the text may pass the limit by up to one buffer. An
    // oversized index therefore reaches the parser longer than the byte limit set below, instead
    // of being cut to a length that fits.
    while (bytes.size() <= kMaxIndexBytes) {
        stream.Read(buffer, sizeof(buffer));
        if (stream.LastRead() == 0)
            break;
        bytes.append(buffer, stream.LastRead());
    }
    // The index names its encoding "UTF8", which the parser does not know by that name.
    const size_t declarationEnd = bytes.find("?>");
    // Only a match inside the XML declaration is rewritten, so the same words further down in a
    // title or description stay as they are. The 15 characters replaced are encoding="UTF8" with
    // both quotes.
    if (bytes.compare(0, 5, "<?xml") == 0 && declarationEnd != std::string::npos) {
        const size_t named = bytes.find("encoding=\"UTF8\"");
        if (named != std::string::npos && named < declarationEnd)
            bytes.replace(named, 15, "encoding=\"UTF-8\"");
    }
    SafeXmlDocument document;
    document.SetLimits(SafeXmlDocument::kDefaultMaxDepth, kMaxIndexBytes, SafeXmlDocument::kDefaultMaxNodes);
    // The caller names the archive in its one message.
    if (!document.Load(bytes.data(), bytes.size(), IndexName()) || !document.GetRoot())
        return false;
    const SafeXmlNode* root = document.GetRoot();
    m_sourceFormat = root->GetAttribute("source-format");
    m_preferredEngine = root->GetAttribute("preferred-speech-engine");
    m_preferredVoice = root->GetAttribute("preferred-voice");
    for (const SafeXmlNode* child = root->GetFirstChild(); child; child = child->GetNext()) {
        if (!child->IsElement())
            continue;
        if (child->GetName() == wxS("metadata")) {
            bool found = false;
            // Calls the setter only for an element that exists; an empty element does overwrite
            // the old value with an empty text.
            const auto take = [&](const char* name, void (ebBasicInfo::*set)(const wxString&)) {
                const wxString text = ChildText(child, name, found);
                if (found)
                    (m_metadata.*set)(text);
            };
            take("title", &ebBasicInfo::SetTitle);
            take("author", &ebBasicInfo::SetAuthor);
            take("descr", &ebBasicInfo::SetDescription);
            take("publisher", &ebBasicInfo::SetPublisher);
            take("date", &ebBasicInfo::SetDate);
            take("lang", &ebBasicInfo::SetLanguage);
            take("identifier", &ebBasicInfo::SetIdentifier);
            take("rights", &ebBasicInfo::SetRights);
        } else if (child->GetName() == wxS("files")) {
            for (const SafeXmlNode* entry : child->FindChildren("file")) {
                ebHtmlFile file(entry->GetAttribute("source"));
                file.m_mediaType = entry->GetAttribute("media-type");
                file.m_guideType = entry->GetAttribute("guide-type");
                file.m_title = entry->GetAttribute("title");
                m_files.Add(file);
            }
        }
    }
    return true;
}

// Adds the index to the file list if it is not there yet, so the object changes even though the
// call looks like plain output. The entry is added after the index was written, so the first index
// saved does not list itself.
bool qbSpeechArchive::Save(const wxString& archivePath)
{
    if (wxFileExists(archivePath))
        wxRemoveFile(archivePath);
    wxFileOutputStream file(archivePath);
    if (!file.IsOk())
        return false;
    wxZipOutputStream zip(file);
    const wxString indexPath = InFolder(m_folder, IndexName());
    {
        // The index must be closed before packing starts, because it is then read back from disk
        // like the other files.
        wxFileOutputStream index(indexPath);
        if (!index.IsOk() || !WriteIndex(index) || !index.Close()) {
            zip.Close();
            return false;
        }
    }
    bool listed = false;
    for (size_t i = 0; i < m_files.GetCount() && !listed; ++i) {
        wxString source = m_files[i].m_filename;
        source.Replace("\\", "/");
        listed = source == IndexName();
    }
    if (!listed) {
        ebHtmlFile index(IndexName());
        index.m_guideType.clear();
        m_files.Add(index);
    }
    bool ok = true;
    for (size_t i = 0; i < m_files.GetCount(); ++i) {
        const wxString path = InFolder(m_folder, m_files[i].m_filename);
        // A listed file that does not exist is skipped and does not fail the save. A file that
        // exists but cannot be copied is logged and makes the result false, while the remaining
        // files are still packed.
        if (!wxFileExists(path))
            continue;
        wxString name = m_files[i].m_filename;
        name.Replace("\\", "/");
        zip.PutNextEntry(name, wxDateTime::Now());
        if (!CopyFileToStream(zip, path)) {
            wxLogError(_("Could not add %s to the speech archive."), path);
            ok = false;
        }
    }
    // The zip is closed before the file beneath it, since closing the zip writes the central
    // directory through that file.
    if (!zip.Close() || !file.Close())
        return false;
    return ok;
}

// The folder and archive path are set before the index is read, so they already name this archive
// when a damaged index makes the call return false.
bool qbSpeechArchive::Open(const wxString& archivePath, const wxString& folder)
{
    CheckedZipReader reader;
    if (!reader.OpenFile(archivePath) || !reader.ExtractAll(folder)) {
        wxLogError("%s", reader.GetError());
        return false;
    }
    const wxString indexPath = InFolder(folder, IndexName());
    if (!wxFileExists(indexPath)) {
        wxLogError(_("Sorry, %s is not a speech archive: it has no index."), archivePath);
        return false;
    }
    m_folder = folder;
    m_archivePath = archivePath;
    wxFileInputStream index(indexPath);
    if (!index.IsOk() || !ReadIndex(index)) {
        wxLogError(_("Sorry, the index of the speech archive %s is damaged."), archivePath);
        return false;
    }
    return true;
}

// The path is returned as the index gives it, relative to the folder; the dialog passes it through
// ChapterPathOf before loading the image.
wxString qbSpeechArchive::GetCoverFile() const
{
    for (size_t i = 0; i < m_files.GetCount(); ++i) {
        if (m_files[i].m_guideType == wxS("cover"))
            return m_files[i].m_filename;
    }
    return wxString();
}
