#include "build/EpubText.h"
#include "build/ebEpubGenerator.h"

#include "foundation/PathUtils.h"
#include "foundation/ReproducibleTime.h"
#include "foundation/SafeSave.h"
#include "foundation/StagingFiles.h"
#include "foundation/XmlEntities.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>
#include <cstdio>
#include <unistd.h>

namespace {

const char* const kContainerNamespace = "urn:oasis:names:tc:opendocument:xmlns:container";

bool EnsureMetaInfFolder(ebEpubGenerator& generator)
{
    const wxString folder = ebEpubGenerator::JoinPath(generator.m_fileLocations.m_workingFolder, "META-INF");
    if (!wxFileName::DirExists(folder)) {
        wxLogNull quiet;
        wxFileName::Mkdir(folder);
    }
    if (wxFileName::DirExists(folder))
        return true;
    generator.AddMessage(_("Could not create META-INF folder."), 0);
    return false;
}

} // namespace

wxDateTime ZipEntryTime(const wxDateTime& buildTime)
{
    return ReproducibleZipTime(buildTime);
}

namespace {

// A book smaller than this is packed on the calling thread: starting workers would cost more
// than they save.
const wxULongLong kSharedPackingBytes = 512 * 1024;

// One file of the book, deflated into an archive of its own; the book's archive then takes the
// entry over as it stands, so the bytes are those the entry would have had written in place.
struct PackedFile {
    // Copies made before any worker starts: a wxString caches its conversions, so no string is
    // read by two threads.
    wxString m_source;
    wxString m_name;
    bool m_opened = false;
    bool m_packed = false;
    std::unique_ptr<wxMemoryOutputStream> m_archive;
};

void PackFile(PackedFile& file, const wxDateTime& stamp, int compressionLevel)
{
    // Nothing here may log, as a worker has no say in the build's messages: whatever fails is
    // reported once, by the thread writing the book, in the book's order. The C library's file
    // functions are used for that reason.
    try {
        if (!wxFileName::FileExists(file.m_source))
            return;
        std::unique_ptr<FILE, int (*)(FILE*)> input(std::fopen(file.m_source.fn_str(), "rb"), &std::fclose);
        if (!input)
            return;
        file.m_opened = true;
        file.m_archive = std::make_unique<wxMemoryOutputStream>();
        wxZipOutputStream zip(*file.m_archive, compressionLevel, wxConvUTF8);
        auto* entry = new wxZipEntry(file.m_name, stamp);
        entry->SetMethod(file.m_name == "mimetype" ? wxZIP_METHOD_STORE : wxZIP_METHOD_DEFLATE);
        if (zip.PutNextEntry(entry)) {
            char buffer[16384];
            bool copied = true;
            for (;;) {
                const size_t count = std::fread(buffer, 1, sizeof(buffer), input.get());
                if (count > 0 && !zip.WriteAll(buffer, count)) {
                    copied = false;
                    break;
                }
                if (count < sizeof(buffer)) {
                    copied = copied && !std::ferror(input.get());
                    break;
                }
            }
            file.m_packed = copied && zip.CloseEntry() && zip.Close();
        }
    } catch (const std::exception&) {
        file.m_packed = false;
    }
    if (!file.m_packed)
        file.m_archive.reset();
}

// Packs the files on workers, at most a few ahead of the writer, so that memory holds a handful
// of packed files rather than the whole book.
class ParallelPacker {
public:
    ParallelPacker(std::vector<PackedFile>& files, const wxDateTime& stamp, int compressionLevel,
                   size_t workers)
        : m_files(files), m_stamp(stamp), m_level(compressionLevel), m_window(workers * 2)
    {
        m_done.assign(files.size(), false);
        try {
            for (size_t i = 0; i < workers; ++i)
                m_workers.emplace_back([this] { Run(); });
        } catch (const std::system_error&) {
            // Fewer threads than asked for still pack everything; none at all leaves the
            // writer to pack each file itself.
        }
    }

    ~ParallelPacker()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        for (std::thread& worker : m_workers)
            worker.join();
    }

    // The packed file at index, once a worker has finished it; the writer takes them in order.
    PackedFile& Take(size_t index)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_workers.empty() && !m_done[index]) {
            lock.unlock();
            PackFile(m_files[index], m_stamp, m_level);
            return m_files[index];
        }
        m_changed.wait(lock, [&] { return m_done[index]; });
        return m_files[index];
    }

    // The writer is done with every file before index: the workers may go further ahead.
    void Release(size_t written)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_written = written;
        }
        m_changed.notify_all();
    }

private:
    void Run()
    {
        for (;;) {
            size_t index;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [&] {
                    return m_stopping || m_next >= m_files.size() || m_next < m_written + m_window;
                });
                if (m_stopping || m_next >= m_files.size())
                    return;
                index = m_next++;
            }
            PackFile(m_files[index], m_stamp, m_level);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_done[index] = true;
            }
            m_changed.notify_all();
        }
    }

    std::vector<PackedFile>& m_files;
    const wxDateTime m_stamp;
    const int m_level;
    const size_t m_window;
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<bool> m_done;
    size_t m_next = 0;
    size_t m_written = 0;
    bool m_stopping = false;
};

size_t PackingWorkers(const std::vector<PackedFile>& files)
{
    wxULongLong total = 0;
    for (const PackedFile& file : files) {
        const wxULongLong size = wxFileName::GetSize(file.m_source);
        if (size != wxInvalidSize)
            total += size;
    }
    if (total < kSharedPackingBytes || files.size() < 2)
        return 0;
    const size_t cores = std::thread::hardware_concurrency();
    // The writer copies what the workers deflate; past a handful of them it is the one waited on.
    return std::min({cores, files.size(), size_t(8)});
}

} // namespace

bool ebEpubGenerator::WriteMimetype()
{
    const wxString path = JoinPath(m_fileLocations.m_workingFolder, "mimetype");
    wxFile file;
    const wxString content = "application/epub+zip";
    if (!file.Create(path, true) || !file.Write(content, wxConvUTF8) || !file.Close()) {
        AddMessage(wxString::Format(_("Could not create %s."), path), 0);
        return false;
    }
    Register("mimetype", path);
    return true;
}

bool ebEpubGenerator::WriteContainer()
{
    EnsureMetaInfFolder(*this);
    const wxString name = "META-INF/container.xml";
    const wxString path = JoinPath(m_fileLocations.m_workingFolder, name);
    wxString text;
    text << "<?xml version=\"1.0\" ?>\n"
         << "<container version=\"1.0\" xmlns=\"" << kContainerNamespace << "\">\n"
         << "   <rootfiles>\n"
         << "      <rootfile full-path=\"OPS/" << m_fileLocations.m_opfFilename
         << "\" media-type=\"application/oebps-package+xml\"/>\n"
         << "   </rootfiles>\n"
         << "</container>\n";
    if (!WriteEpubTextFile(path, text, "UTF-8")) {
        AddMessage(wxString::Format(_("Could not create %s."), path), 0);
        return false;
    }
    RegisterUnique(name, path);
    return true;
}

bool ebEpubGenerator::WriteDisplayOptions()
{
    if (!m_options.m_generateDisplayOptions)
        return true;
    const wxString name = wxString("META-INF/") + "com.apple.ibooks.display-options.xml";
    const wxString path = JoinPath(m_fileLocations.m_workingFolder, name);
    wxString text;
    text << "<?xml version=\"1.0\" encoding=\"" << m_options.m_encoding << "\"?>\n"
         << "<display_options>\n"
         << "    <platform name=\"*\">\n"
         << "      <option name=\"specified-fonts\">" << (m_options.m_iBooksSpecifiedFonts ? "true" : "false")
         << "</option>\n";
    if (m_options.m_fixedLayout)
        text << "      <option name=\"fixed-layout\">true</option>\n";
    const wxString orientation = m_options.m_orientationLock.Lower();
    if (orientation == "portrait" || orientation == "landscape")
        text << "      <option name=\"orientation-lock\">" << orientation << "-only</option>\n";
    if (m_options.m_openToSpread)
        text << "      <option name=\"open-to-spread\">true</option>\n";
    text << "    </platform>\n"
         << "</display_options>\n";
    if (!WriteEpubTextFile(path, text, m_options.m_encoding))
        return false;
    Register(name, path);
    return true;
}

bool ebEpubGenerator::WriteEncryption()
{
    const wxString& method = m_options.m_fontObfuscation;
    if (method.empty() || method == "(none)" || m_fileLocations.m_htmlFiles.IsEmpty())
        return true;
    wxString entries;
    for (size_t i = 0; i < m_fileLocations.m_htmlFiles.GetCount(); ++i) {
        const ebHtmlFile& file = m_fileLocations.m_htmlFiles[i];
        if (!file.m_obfuscateFont || IsMissingFile(file))
            continue;
        wxString uri = file.GetTargetName(m_fileLocations, m_options);
        uri.Replace("\\", "/");
        if (!m_fileLocations.m_contentFolderName.empty())
            uri = m_fileLocations.m_contentFolderName + "/" + uri;
        entries << "    <enc:EncryptedData>\n"
                << "        <enc:EncryptionMethod Algorithm=\"http://www.idpf.org/2008/embedding\"/>\n"
                << "        <enc:CipherData>\n"
                << "            <enc:CipherReference URI=\"" << EscapeXMLEntitiesCopy(uri) << "\"/>\n"
                << "        </enc:CipherData>\n"
                << "    </enc:EncryptedData>\n";
    }
    if (entries.empty())
        return true;
    EnsureMetaInfFolder(*this);
    const wxString name = "META-INF/encryption.xml";
    const wxString path = JoinPath(m_fileLocations.m_workingFolder, name);
    wxString text;
    text << "<?xml version=\"1.0\" ?>\n"
         << "<encryption xmlns=\"" << kContainerNamespace
         << "\" xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\">\n"
         << entries << "</encryption>\n";
    if (WriteEpubTextFile(path, text, "UTF-8"))
        RegisterUnique(name, path);
    return true;
}

wxString ebEpubGenerator::GetKindleTempEpubPath() const
{
    if (m_options.m_generateEpub)
        return m_fileLocations.m_epubFilename;
    if (!m_options.m_generateEpubForMobipocket)
        return wxString();
    wxString path = m_fileLocations.m_epubFilename;
    const wxString extension = GetFileExtension(path).Lower();
    if (extension == "epub" || extension == "mobi")
        path = path.BeforeLast('.');
    return path + "_mobitemp.epub";
}

bool ebEpubGenerator::CreateArchive()
{
    if (!m_options.m_generateEpub && !m_options.m_generateEpubForMobipocket)
        return true;
    const wxString target =
        m_options.m_generateEpub ? m_fileLocations.m_epubFilename : GetKindleTempEpubPath();
    if (!WriteZipFile(target, m_archiveFiles, m_archiveNames, m_options.m_zipCompressionLevel)) {
        AddMessage(_("Could not create epub zip file."), 0);
        return false;
    }
    AddMessage(wxString::Format(_("Epub compilation successful at %s."), m_buildTime.Format("%c")), 0);
    AddMessage(wxString::Format(_("Created %s."), target), 0);
    return true;
}

bool ebEpubGenerator::WriteZipFile(const wxString& archivePath, const wxArrayString& files,
                                   const wxArrayString& names, int compressionLevel)
{
    // The archive is written beside the target and moved over it only when it is complete, so a
    // failed or interrupted build leaves the previous book as it was.
    const wxFileName targetName(archivePath);
    if (!targetName.DirExists())
        return false;
    wxString temporary;
    {
        wxLogNull quiet;
        temporary = CreateStagingFile(archivePath);
    }
    if (temporary.empty())
        return false;

    bool ok = true;
    {
        wxFFileOutputStream output(temporary, "w+b");
        if (!output.IsOk()) {
            wxRemoveFile(temporary);
            return false;
        }
        wxZipOutputStream zip(output, compressionLevel, wxConvUTF8);
        const wxDateTime stamp = ZipEntryTime(m_buildTime.IsValid() ? m_buildTime : wxDateTime::Now());
        std::vector<PackedFile> packed(std::min(files.size(), names.size()));
        for (size_t i = 0; i < packed.size(); ++i) {
            packed[i].m_source = wxString(files[i].wc_str());
            packed[i].m_name = wxString(names[i].wc_str());
        }
        ParallelPacker packer(packed, stamp, compressionLevel, PackingWorkers(packed));
        for (size_t i = 0; i < packed.size(); ++i) {
            PackedFile& file = packer.Take(i);
            if (!file.m_opened) {
                // The manifest already names every registered file, so a book without it
                // would be broken: the archive fails rather than leaving it out.
                AddMessage(wxString::Format(_("Could not add %s to epub archive."), files[i]), 0);
                ok = false;
                packer.Release(i + 1);
                continue;
            }
            bool copied = file.m_packed;
            if (copied) {
                wxMemoryInputStream archive(*file.m_archive);
                wxZipInputStream unpacker(archive, wxConvUTF8);
                wxZipEntry* entry = unpacker.GetNextEntry();
                if (entry) {
                    // The entry's time went through the zip's local-time form; the book's own
                    // stamp is put back so that no time zone rule can move it.
                    entry->SetDateTime(stamp);
                    copied = zip.CopyEntry(entry, unpacker) && zip.CloseEntry();
                } else {
                    copied = false;
                }
            }
            file.m_archive.reset();
            packer.Release(i + 1);
            if (!copied) {
                AddMessage(wxString::Format(_("Could not add %s to epub archive."), files[i]), 0);
                ok = false;
                if (!zip.IsOk() || !output.IsOk())
                    break;
            }
        }
        if (!zip.Close())
            ok = false;
        // A failed close leaves the stream's file handle set, and the stream's destructor would
        // close it a second time; the handle is taken out of the stream and closed here once.
        // The book is synced once, whole, before it takes the old one's place: its pages were not.
        wxLogNull quiet;
        if (!output.GetFile()->Flush())
            ok = false;
        // A file system that cannot sync (EINVAL) has nothing to wait for.
        if (ok && ::fsync(::fileno(output.GetFile()->fp())) != 0 && errno != EINVAL)
            ok = false;
        if (std::fclose(output.GetFile()->Detach()) != 0)
            ok = false;
    }
    if (ok)
        ok = MoveFileReplacing(temporary, archivePath);
    if (!ok && wxFileName::FileExists(temporary))
        wxRemoveFile(temporary);
    return ok;
}
