// The OpenDocument package: the part files around the content and the zip that holds them.

#include "formats/wxRichTextODTHandler.h"

#include "foundation/ReproducibleTime.h"
#include "foundation/StagingFiles.h"
#include "richtextutils/MarkupNames.h"

#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace {



// True comes back only when the file opened, the whole text went out and the close succeeded.
// Close counts because buffered bytes may reach the disk only then, so a full disk can show up at
// that point.
bool WriteUTF8File(const wxString& path, const wxString& text)
{
    wxFFile file(path, "wb");
    if (!file.IsOpened())
        return false;
    // The length compared is in bytes, not characters: "é" is one character but two bytes in
    // UTF-8.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return file.Write(utf8.data(), utf8.length()) == utf8.length() && file.Close();
}

// UTC in ISO form with a "T" between date and time and no zone suffix. WriteMeta uses it where the
// metadata gives no date.
wxString PackageTimeText()
{
    return ReproducibleNow().ToUTC().FormatISOCombined('T');
}

// An empty value gives no element at all, so callers can pass unset fields without testing them
// first. Only the value is escaped; the name goes in as it stands and must already be a valid
// element name.
wxString Element(const wxString& name, const wxString& value)
{
    if (value.empty())
        return wxString();
    return "<" + name + ">" + EscapeXmlAttribute(value) + "</" + name + ">";
}

// The extension is compared in lower case, so "Photo.JPG" gives image/jpeg. Extensions without a
// case of their own are appended as they are: "png" gives image/png.
wxString MediaTypeOf(const wxString& fileName)
{
    const wxString extension = wxFileName(fileName).GetExt().Lower();
    if (extension == "jpg" || extension == "jpeg")
        return "image/jpeg";
    if (extension == "gif")
        return "image/gif";
    if (extension == "svg")
        return "image/svg+xml";
    return "image/" + extension;
}

// Copies in small chunks, so a large picture is not held in memory as a whole. A read of 0 bytes
// ends the loop both at the end of the file and on a read error; the Error() test at the end tells
// the two apart.
bool CopyFileIntoStream(const wxString& path, wxOutputStream& out)
{
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return false;
    char chunk[1024];
    for (;;) {
        const size_t read = file.Read(chunk, sizeof chunk);
        if (read == 0)
            break;
        if (!out.Write(chunk, read).IsOk())
            return false;
    }
    return !file.Error();
}

} // namespace

// The number SavePicture gives the next unnamed picture. It is static, so the handlers share one
// sequence; SavePackage and BeginBookExport set it back to 1.
int wxRichTextODTHandler::ms_imageCounter = 1;

bool wxRichTextODTHandler::CanHandle(const wxString& fileName) const
{
    return wxFileName(fileName).GetExt().Lower() == "odt";
}

// Clears what writing a body gathers: automatic styles, fonts, bookmarks, picture paths and the
// counters behind names such as Table1 or ftn1. BeginBody calls it, so whatever must outlast the
// start of the body, such as m_sourcePictureNames, is reset in SavePackage instead.
void wxRichTextODTHandler::ResetContentState()
{
    m_bookmarkNames.clear();
    m_imageFiles.clear();
    m_automaticStyles.clear();
    m_dataStyles.clear();
    m_fontNames.clear();
    m_tableCounter = 0;
    m_frameCounter = 0;
    m_noteCounter = 0;
    m_drawingCounter = 0;
    m_subDocumentNames.clear();
    m_subDocumentFiles.clear();
}

void wxRichTextODTHandler::BeginBookExport()
{
    ms_imageCounter = 1;
}

void wxRichTextODTHandler::EndBookExport() {}

// The media type is the whole file: no XML declaration and no line break at the end, since a
// reader compares these bytes as they stand.
bool wxRichTextODTHandler::WriteMimetype(const wxString& path)
{
    return WriteUTF8File(path, "application/vnd.oasis.opendocument.text");
}

// Fields left empty drop out through Element, apart from those with a fallback: the generator, the
// creator, who falls back to the last person to modify the document, and the two dates.
bool wxRichTextODTHandler::WriteMeta(const wxString& path, const wxRichTextDocumentMetadata& metadata)
{
    // Taken once, so a document with neither date gets the same moment for its creation and its
    // modification.
    const wxString now = PackageTimeText();
    wxString out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-meta" << ODTNamespaces(true)
        << " office:version=\"1.2\"><office:meta>";
    out << Element("meta:generator", metadata.m_generator.empty() ? wxString("wxWidgets") : metadata.m_generator);
    out << Element("dc:title", metadata.m_title) << Element("dc:description", metadata.m_description)
        << Element("dc:subject", metadata.m_subject);
    // Commas and semicolons both separate keywords, and blanks round them are cut. "a, b;;c" gives
    // three elements, because Element writes nothing for the empty piece between the semicolons.
    wxStringTokenizer keywords(metadata.m_keywords, ",;");
    while (keywords.HasMoreTokens()) {
        const wxString keyword = keywords.GetNextToken().Strip(wxString::both);
        out << Element("meta:keyword", keyword);
    }
    out << Element("meta:initial-creator", metadata.m_initialCreator)
        << Element("dc:creator", metadata.m_creator.empty() ? metadata.m_lastModifiedBy : metadata.m_creator)
        << Element("meta:creation-date",
                   metadata.m_creationDate.empty() ? now : metadata.m_creationDate)
        << Element("dc:date", metadata.m_modificationDate.empty() ? now : metadata.m_modificationDate)
        << Element("dc:language", metadata.m_language)
        << Element("meta:editing-cycles", metadata.m_revision);
    if (!metadata.m_tags.empty())
        out << "<meta:user-defined meta:name=\"Tags\" meta:value-type=\"string\">"
            << EscapeXmlAttribute(metadata.m_tags) << "</meta:user-defined>";
    const wxRichTextDocumentDetailedProperties& details = metadata.m_detailedProperties;
    for (size_t i = 0; i < details.GetCount(); ++i) {
        const wxRichTextDetailedProperty& entry = details.Get(i);
        // "Tags" was written above from m_tags, so an entry of that name is passed over to keep it
        // from appearing twice. Entries without a name or a custom type are not user-defined
        // fields and stay out.
        if (entry.GetValue("custom-type").empty() || entry.m_name.empty() || entry.m_name == "Tags")
            continue;
        out << "<meta:user-defined meta:name=\"" << EscapeXmlAttribute(entry.m_name)
            << "\" meta:value-type=\"string\">" << EscapeXmlAttribute(entry.GetValue("Value"))
            << "</meta:user-defined>";
    }
    out << "</office:meta></office:document-meta>\n";
    return WriteUTF8File(path, out);
}

bool wxRichTextODTHandler::WriteSettings(const wxString& path)
{
    wxString out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-settings" << ODTNamespaces(true)
        << " office:version=\"1.2\"><office:settings><config:config-item-set config:name=\"ooo:view-settings\">"
           "<config:config-item config:name=\"InBrowseMode\" config:type=\"boolean\">false</config:config-item>"
           "</config:config-item-set></office:settings></office:document-settings>\n";
    return WriteUTF8File(path, out);
}

// Reads m_imageFiles and m_subDocumentNames, so it must run after the body has filled them. For an
// embedded part such as "Obj/content.xml" it lists the folder "Obj/" first and then the part
// itself.
bool wxRichTextODTHandler::WriteManifest(const wxString& path)
{
    wxString out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
           "manifest:version=\"1.2\">\n"
           " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
           "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>\n";
    for (const char* part : {"content.xml", "styles.xml", "meta.xml", "settings.xml"})
        out << " <manifest:file-entry manifest:full-path=\"" << part << "\" manifest:media-type=\"text/xml\"/>\n";
    for (const wxString& image : m_imageFiles) {
        // SavePackage derives the name inside the zip in the same way, from the file name alone.
        // Change both together, or the manifest will name pictures the package does not hold.
        const wxString name = wxFileName(image).GetFullName();
        out << " <manifest:file-entry manifest:full-path=\"Pictures/" << EscapeXmlAttribute(name)
            << "\" manifest:media-type=\"" << MediaTypeOf(name) << "\"/>\n";
    }
    // An embedded formula is a package of its own inside this one: its folder carries its type.
    for (const wxString& part : m_subDocumentNames)
        out << " <manifest:file-entry manifest:full-path=\"" << EscapeXmlAttribute(part.BeforeLast('/'))
            << "/\" manifest:version=\"1.2\" manifest:media-type=\"application/vnd.oasis.opendocument.formula\"/>\n"
            << " <manifest:file-entry manifest:full-path=\"" << EscapeXmlAttribute(part)
            << "\" manifest:media-type=\"text/xml\"/>\n";
    out << "</manifest:manifest>\n";
    return WriteUTF8File(path, out);
}

// Closes the elements that others opened: office:body and office:text by BeginBody,
// office:document-content by WriteNumberStyles.
void wxRichTextODTHandler::WriteContentEnd(wxOutputStream& stream)
{
    const char end[] = "</office:text></office:body></office:document-content>\n";
    stream.Write(end, sizeof end - 1);
}

// The two arrays run in parallel: files[i] is stored under names[i], in the order given, so the
// caller must put "mimetype" first. A file that does not exist is passed over without an error.
// After a failed entry the loop goes on, but the result stays false and zipPath is left untouched.
bool wxRichTextODTHandler::AddFileToArchive(const wxString& zipPath, const wxArrayString& files,
                                            const wxArrayString& names)
{
    // A reader of the old file sees it whole until the new one is complete.
    const wxString staging = CreateStagingFile(zipPath);
    if (staging.empty())
        return false;
    bool result = true;
    {
        // The block ends the life of both streams before the rename below, since some platforms
        // refuse to rename a file that is still open.
        wxFFileOutputStream file(staging, "w+b");
        if (!file.IsOk())
            return false;
        wxZipOutputStream zip(file, -1, wxConvUTF8);
        const wxDateTime stamp = ReproducibleZipTime(ReproducibleNow());
        for (size_t i = 0; i < files.size() && i < names.size(); ++i) {
            if (!wxFileName::FileExists(files[i]))
                continue;
            // PutNextEntry takes ownership of the entry, so nothing deletes it here.
            auto* entry = new wxZipEntry(names[i], stamp);
            // ODF asks for the media type first and uncompressed, so that it can be read at a fixed offset.
            entry->SetMethod(names[i] == "mimetype" ? wxZIP_METHOD_STORE : wxZIP_METHOD_DEFLATE);
            if (!zip.PutNextEntry(entry) || !CopyFileIntoStream(files[i], zip)) {
                wxLogError(_("Could not add %s to archive."), files[i]);
                result = false;
            }
        }
        // Closing the zip writes its central directory into the file, so it has to come before the
        // file is closed. A failure of either one spoils the package.
        if (!zip.Close() || !file.Close())
            result = false;
    }
    if (result && !wxRenameFile(staging, zipPath, true))
        result = false;
    if (!result)
        wxRemoveFile(staging);
    return result;
}

// The text starts with a blank, so callers append it straight after an element name. The content
// part asks for the short set; the meta and settings parts need the meta and config prefixes of
// the long one.
wxString ODTNamespaces(bool withMetadata)
{
    wxString names =
        " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
        " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
        " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
        " xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
        " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
        " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\"";
    if (withMetadata)
        names << " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\""
                 " xmlns:math=\"http://www.w3.org/1998/Math/MathML\""
                 " xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\"";
    return names;
}

wxString wxRichTextODTHandler::MakeWorkFolder() const
{
    // Each save has a folder of its own: two programs, or two tests, may write at once.
    wxString folder = wxFileName::CreateTempFileName("odtfile");
    if (folder.empty())
        return wxString();
    // CreateTempFileName leaves a real file behind to reserve the name. It has to go before a
    // folder can take that name.
    wxRemoveFile(folder);
    if (!wxFileName::Mkdir(folder, wxS_DIR_DEFAULT) ||
        !wxFileName::Mkdir(folder + "/META-INF", wxS_DIR_DEFAULT) ||
        !wxFileName::Mkdir(folder + "/Pictures", wxS_DIR_DEFAULT))
        return wxString();
    return folder;
}

// Supplies SavePackage with a body writer for a single buffer; SavePackage builds everything round
// it.
bool wxRichTextODTHandler::SaveFile(wxRichTextBuffer* buffer, const wxString& fileName)
{
    if (!buffer)
        return false;
    return SavePackage(fileName, buffer->GetStyleSheet(),
                       [this, buffer](wxOutputStream& body) { return DoSaveFile(buffer, body); });
}

// Builds the parts in a work folder, zips them to fileName and removes the folder. The body writer
// must open office:body and office:text, as BeginBody does, because WriteContentEnd closes them.
// If it returns false the save counts as cancelled: nothing is zipped, no error is logged and the
// result is false.
bool wxRichTextODTHandler::SavePackage(const wxString& fileName, wxRichTextStyleSheet* styleSheet,
                                       const std::function<bool(wxOutputStream&)>& writeBody)
{
    const wxString folder = MakeWorkFolder();
    if (folder.empty()) {
        wxLogError(_("Sorry, could not find a temporary directory for writing ODT file."));
        return false;
    }
    // A picture folder set beforehand is respected; otherwise pictures go into the work folder.
    // The old value is put back at the end, so the next save does not point at a deleted folder.
    const wxString previousImageFolder = m_imageFolder;
    if (m_imageFolder.empty())
        m_imageFolder = folder + "/Pictures";
    ms_imageCounter = 1;
    m_sourcePictureNames.clear();
    m_workFolder = folder;
    m_subDocumentNames.clear();
    m_subDocumentFiles.clear();

    const wxString mimetype = folder + "/mimetype";
    const wxString content = folder + "/content.xml";
    const wxString meta = folder + "/meta.xml";
    const wxString settings = folder + "/settings.xml";
    const wxString styles = folder + "/styles.xml";
    const wxString manifest = folder + "/META-INF/manifest.xml";

    if (m_metadata.m_generator.empty())
        m_metadata.m_generator = "wxWidgets";
    bool written = WriteMimetype(mimetype) && WriteMeta(meta, m_metadata) && WriteSettings(settings);

    bool cancelled = false;
    if (written) {
        // The body is held in memory because content.xml needs its automatic styles before the
        // text, and those are known only once the body has been written.
        wxMemoryOutputStream body;
        // Lets DeclaredParagraphStyle find styles for paragraphs written while no buffer is set.
        // It is valid only during the call to writeBody.
        m_packageSheet = styleSheet;
        const bool bodyWritten = writeBody(body);
        m_packageSheet = nullptr;
        if (!bodyWritten) {
            cancelled = true;
        } else {
            WriteContentEnd(body);
            wxFFileOutputStream out(content, "wb");
            // This writes the XML declaration, the fonts and the styles the body gathered; the
            // body follows from memory.
            WriteNumberStyles(out, styleSheet, "UTF-8");
            wxMemoryInputStream bodyIn(body);
            out.Write(bodyIn);
            written = out.IsOk() && out.Close();
        }
    }
    // The manifest lists the pictures and embedded parts that the body saved, so it cannot be
    // written any earlier.
    if (written && !cancelled)
        written = WriteStylesFile(styles, styleSheet, m_metadata, true) && WriteManifest(manifest);

    if (written && !cancelled) {
        wxArrayString files, names;
        // The order here is the order in the zip, and "mimetype" has to stay first.
        const std::pair<const wxString*, const char*> parts[] = {
            {&mimetype, "mimetype"}, {&content, "content.xml"},   {&meta, "meta.xml"},
            {&settings, "settings.xml"}, {&styles, "styles.xml"}, {&manifest, "META-INF/manifest.xml"}};
        for (const auto& [path, name] : parts) {
            files.Add(*path);
            names.Add(name);
        }
        for (const wxString& image : m_imageFiles) {
            files.Add(image);
            names.Add("Pictures/" + wxFileName(image).GetFullName());
        }
        for (size_t i = 0; i < m_subDocumentFiles.size(); ++i) {
            files.Add(m_subDocumentFiles[i]);
            names.Add(m_subDocumentNames[i]);
        }
        written = AddFileToArchive(fileName, files, names);
    }

    // Reached by successful, failed and cancelled saves alike. It must stay after
    // AddFileToArchive, which reads the parts and pictures from this folder.
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    m_workFolder.clear();
    m_subDocumentNames.clear();
    m_subDocumentFiles.clear();
    m_imageFolder = previousImageFolder;
    if (cancelled)
        return false;
    if (!written) {
        wxLogError(_("Could not write to OpenDocument file."));
        return false;
    }
    return true;
}
