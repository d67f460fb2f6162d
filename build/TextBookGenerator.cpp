/*
 * Writes a book as text: one file, a file per section, a zip archive or a TextPack.
 * GenerateTextBook puts generated pages and sections into a working folder and keeps two parallel
 * lists, where each file lies and what it is called in the output; at the end the files are moved
 * into place or packed by WriteTextArchive. Which sections take part is settled before the first
 * is written, and the Markdown export state is reset before the writing and read after it. Book
 * text passes through TextFile and its ReplacingConversion. The generator is registered under
 * "txt".
 */
#include "build/TextBookGenerator.h"

#include "build/BookSections.h"
#include "build/GeneratedBookPages.h"
#include "build/HTMLHandlerConfiguration.h"
#include "build/ebEpubGenerator.h"
#include "build/qbBookBuilder.h"
#include "build/qbBookGeneration.h"
#include "documents/RichTextTextContent.h"
#include "documents/qbFixedLayoutDocument.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"
#include "formats/wxRichTextMarkdownWriter.h"
#include "foundation/AppFolders.h"
#include "foundation/PathUtils.h"
#include "foundation/StagingFiles.h"
#include "foundation/qbTagFilter.h"
#include "framework/tsDocumentLoadGuard.h"
#include "project/cdCoverDesign.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "ui/wxProgressNotifier.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <memory>

namespace {

enum class Packaging
{
    SingleFile,
    MultipleFiles,
    Archive,
    Bundle
};

// The two fallbacks differ: without a configuration the book is a single file, while a value not
// recognised here, an empty one included, gives multiple files.
Packaging PackagingOf(const qbBuildConfiguration* configuration)
{
    const wxString value =
        configuration ? configuration->GetString("Text packaging") : wxString("Single file");
    if (value == "Single file")
        return Packaging::SingleFile;
    if (value == "Zip")
        return Packaging::Archive;
    if (value == "TextPack")
        return Packaging::Bundle;
    return Packaging::MultipleFiles;
}

wxString JsonString(const wxString& text)
{
    wxString quoted = "\"";
    for (wxUniChar c : text) {
        const wxUint32 code = c.GetValue();
        if (c == '"' || c == '\\')
            quoted << '\\' << c;
        else if (code < 0x20)
            quoted << wxString::Format("\\u%04x", code);
        else
            quoted << c;
    }
    return quoted + "\"";
}

// The configuration's encoding, with a question mark for each character it cannot hold: the
// toolkit's own conversion gives up on the whole text instead, and the paragraph would vanish.
class ReplacingConversion : public wxMBConv
{
public:
    // The converter is cloned, so this object does not depend on how long the caller's lives.
    explicit ReplacingConversion(const wxMBConv& inner) : m_inner(inner.Clone()) {}
    // Needed by Clone: the owning pointer cannot be copied, so a copy gets a converter of its own.
    ReplacingConversion(const ReplacingConversion& other) : wxMBConv(), m_inner(other.m_inner->Clone()) {}

    size_t ToWChar(wchar_t* dst, size_t dstLen, const char* src, size_t srcLen) const override
    {
        return m_inner->ToWChar(dst, dstLen, src, srcLen);
    }
    size_t FromWChar(char* dst, size_t dstLen, const wchar_t* src, size_t srcLen) const override
    {
        // The whole text is tried first, and only a failure leads to the character by character
        // pass. In ISO 8859-1, "a€b" fails as a whole and then comes out as "a?b".
        const size_t whole = m_inner->FromWChar(dst, dstLen, src, srcLen);
        if (whole != wxCONV_FAILED)
            return whole;
        // Without a length the text ends at its null character, which is converted and counted
        // too, as wxMBConv requires: "abc" makes 4 characters.
        const size_t count = srcLen == wxNO_LEN ? wcslen(src) + 1 : srcLen;
        size_t written = 0;
        char piece[16];
        for (size_t i = 0; i < count; ++i) {
            size_t length = m_inner->FromWChar(piece, sizeof piece, src + i, 1);
            if (length == wxCONV_FAILED || length > sizeof piece) {
                piece[0] = '?';
                length = 1;
            }
            // A null destination asks for the length only. Nothing is copied then, but the count
            // is the same as in the real pass, so a buffer sized by it fits.
            if (dst) {
                if (written + length > dstLen)
                    return wxCONV_FAILED;
                memcpy(dst + written, piece, length);
            }
            written += length;
        }
        return written;
    }
    size_t GetMBNulLen() const override { return m_inner->GetMBNulLen(); }
    wxMBConv* Clone() const override { return new ReplacingConversion(*this); }

private:
    std::unique_ptr<wxMBConv> m_inner;
};

// A file written through the build's converter; the stream is closed with the object.
class TextFile
{
public:
    TextFile(const wxString& path, const wxMBConv& conversion) : m_file(path)
    {
        // The text stream exists only when the file could be opened, and IsOk reports just that.
        // Text must not be called otherwise.
        if (m_file.IsOk())
            m_text = std::make_unique<wxTextOutputStream>(m_file, wxEOL_UNIX, conversion);
    }
    bool IsOk() const { return m_text != nullptr; }
    wxTextOutputStream& Text() { return *m_text; }
    bool Close()
    {
        if (!m_text)
            return false;
        // The order matters: the text stream writes into the file, so it is flushed and dropped
        // before the file is closed. A second call returns false, as the stream is gone.
        m_text->Flush();
        m_text.reset();
        return m_file.Close();
    }

private:
    // Declared before the text stream and so destroyed after it, which keeps the file there for as
    // long as the stream may write to it.
    wxFileOutputStream m_file;
    std::unique_ptr<wxTextOutputStream> m_text;
};

// Moves a finished file over its place in the output; the folders it needs are made first.
bool MoveIntoPlace(const wxString& source, const wxString& target)
{
    const wxFileName targetName(target);
    if (!targetName.DirExists() && !CreateDirectories(targetName.GetPath()))
        return false;
    // The last argument lets the rename replace the file of an earlier build.
    return wxRenameFile(source, target, true);
}

} // namespace

wxString MakeTextBundleInfo(int version, const wxString& type, bool transient, const wxString& creatorURL,
                            const wxString& creatorIdentifier, const wxString& sourceURL)
{
    // Texts go through JsonString, while the number and the truth value stand bare. The last
    // member has no comma after it, which JSON would not accept.
    wxString json;
    json << "{\n";
    json << "  \"version\": " << version << ",\n";
    json << "  \"type\": " << JsonString(type) << ",\n";
    json << "  \"transient\": " << (transient ? "true" : "false") << ",\n";
    json << "  \"creatorURL\": " << JsonString(creatorURL) << ",\n";
    json << "  \"creatorIdentifier\": " << JsonString(creatorIdentifier) << ",\n";
    json << "  \"sourceURL\": " << JsonString(sourceURL) << "\n";
    json << "}\n";
    return json;
}

bool WriteTextArchive(const wxString& archivePath, const wxArrayString& files, const wxArrayString& names)
{
    // The lists run in parallel, names[i] being the entry name for files[i], so unequal lengths
    // are refused before anything is created.
    if (files.GetCount() != names.GetCount())
        return false;
    wxString staging;
    {
        // Silences the toolkit's own message; the caller learns of the failure from the result.
        wxLogNull quiet;
        staging = CreateStagingFile(archivePath);
    }
    if (staging.empty())
        return false;
    bool ok = true;
    {
        // The block ends the life of both streams before the rename below, which Windows would
        // refuse for an open file.
        wxFFileOutputStream output(staging, "w+b");
        wxZipOutputStream zip(output, -1, wxConvUTF8);
        // One time for all entries, taken from the build and not from the files, whose own times
        // differ from run to run.
        const wxDateTime stamp = ZipEntryTime(ebEpubGenerator::TakeBuildTime());
        for (size_t i = 0; i < files.GetCount() && ok; ++i) {
            // A listed file that does not exist is passed over, since a page may be listed and
            // then not written. A file that exists but cannot be read fails the archive.
            if (!wxFileName::FileExists(files[i]))
                continue;
            wxFFileInputStream source(files[i], "rb");
            if (!source.IsOk()) {
                ok = false;
                break;
            }
            // The zip stream takes ownership of the entry in PutNextEntry, so it is not deleted
            // here.
            auto* entry = new wxZipEntry(names[i], stamp);
            entry->SetMethod(wxZIP_METHOD_DEFLATE);
            entry->SetIsText(false);
            // The same permissions on every machine, whatever the umask of this one.
            entry->SetMode(0644);
            ok = zip.PutNextEntry(entry) && zip.Write(source).IsOk() && zip.CloseEntry();
        }
        // Close stands before the test so that it runs after a failure too. The zip stream goes
        // first, because closing it writes the archive's directory into the output.
        ok = zip.Close() && ok;
        ok = output.Close() && ok;
    }
    // The archive takes its final name as the last step, so an earlier one stays in place until
    // the new one is complete. After a failure only the staging file is removed.
    if (ok)
        ok = wxRenameFile(staging, archivePath, true);
    if (!ok)
        wxRemoveFile(staging);
    return ok;
}

bool qbBookBuilder::GenerateTextBook(const wxArrayInt& selection, qbBuildConfiguration* configuration,
                                     wxString& bookPath, int flags, wxProgressNotifier* progress)
{
    m_project.ResetBuildLinkState();
    // The caller's path counts only when the flag is set and the path is not empty. Otherwise it
    // is overwritten, and the caller learns through it where the book goes.
    if (!(flags & qbBUILD_GIVEN_PATH) || bookPath.empty())
        bookPath = m_project.GetBookFilePath(configuration, "txt");

    const wxString encoding = configuration ? configuration->GetString("Content encoding") : wxString();
    // Without a setting the encoding is UTF-8, and a name the platform does not know falls back to
    // UTF-8 below. The casts there give both branches the same type.
    wxCSConv named(encoding.empty() ? wxString("UTF-8") : encoding);
    const ReplacingConversion conversion(named.IsOk() ? static_cast<const wxMBConv&>(named)
                                                      : static_cast<const wxMBConv&>(wxConvUTF8));
    wxString outputFolder;
    wxString bookName;
    {
        const wxFileName book(bookPath);
        outputFolder = book.GetPath();
        bookName = book.GetFullName();
    }
    if (outputFolder.empty() || bookName.empty())
        return false;
    if (!wxFileName::DirExists(outputFolder))
        CreateDirectories(outputFolder);

    // The sections merge the styles they use into the sheet they are written with: a copy, so that
    // a build leaves the project's own sheet as it was.
    wxRichTextStyleSheet sheet;
    if (wxRichTextStyleSheet* chosen =
            m_project.FindStyleSheet(configuration ? configuration->GetString("Style sheet") : wxString()))
        sheet = *chosen;
    wxRichTextStyleSheet* sourceSheet = &sheet;
    // A cover needs a design of the project to draw: a name of none gives no cover page at all.
    const bool coverPage =
        configuration && configuration->GetGenerateCoverPage() && configuration->HasCoverDesign() &&
        m_project.GetProjectData().m_coverDesigns.FindDesign(configuration->GetString("Cover design"));
    // A title page of the book's own replaces the generated one, as in the Epub build.
    const bool titlePage =
        configuration && configuration->GetBool("Generate title page") && !FindTitlePage(m_project);

    if (configuration)
        SetDrawingTemplateOptions(*configuration);

    // Everything is written into a working folder of this process first: the previous output
    // stays as it was until the new one is complete. Beside the output for the files that move
    // into it (a rename within one file system), in the temporary folder for archives.
    const Packaging packaging = PackagingOf(configuration);
    const bool archive = packaging == Packaging::Archive || packaging == Packaging::Bundle;
    const wxString pid = wxString::Format("%lu", wxGetProcessId());
    wxString stem = bookName;
    RemoveFileExtension(stem);
    wxString workFolder;
    if (archive) {
        // The caller's path now names the archive: "/out/Book.txt" becomes "/out/Book.zip" or
        // "/out/Book.textpack".
        bookPath = wxFileName(outputFolder, stem, packaging == Packaging::Archive ? "zip" : "textpack")
                       .GetFullPath();
        wxString temporary = GetTemporaryFolder();
        if (temporary.empty())
            temporary = wxFileName::GetTempDir();
        workFolder = temporary + "/temptext-" + pid;
    } else {
        // For the stem "Book" and process 4711 the folder is ".Book-text-4711", provided
        // MakeSafeFilename leaves the stem as it is. The clean-up gets the prefix without the
        // process number, so that it can recognise folders of other runs.
        const wxString prefix = "." + MakeSafeFilename(stem, false, true) + "-text";
        RemoveAbandonedStagingEntries(outputFolder, prefix);
        workFolder = outputFolder + "/" + prefix + "-" + pid;
    }
    {
        // A folder of this name can remain from an earlier process with the same number. It is
        // emptied out so that old files do not mix with the new ones.
        wxLogNull quiet;
        if (wxFileName::DirExists(workFolder))
            DeleteDirectoryTree(workFolder);
    }
    if (!CreateDirectories(workFolder)) {
        qbBuildHost::Get().LogMessage(
            wxString::Format(_("Sorry, could not create the folder %s."), workFolder), true);
        return false;
    }
    // Removes the folder on each return from here on, whether the build succeeded, failed or was
    // cancelled. It is declared before the single file's object and so destroyed after it, when
    // that file is closed.
    struct WorkFolderRemoval
    {
        wxString m_folder;
        ~WorkFolderRemoval()
        {
            wxLogNull quiet;
            if (wxFileName::DirExists(m_folder))
                DeleteDirectoryTree(m_folder);
        }
    } removal{workFolder};

    // Parallel lists: the full path in the working folder, and the name relative to the output
    // folder or archive. Each addition to one needs its partner in the other.
    wxArrayString files;
    wxArrayString names;
    std::unique_ptr<TextFile> single;
    wxString coverPageName;
    wxString titlePageName;
    tsDocument* content = FindContentFolder(m_project);
    if (packaging == Packaging::SingleFile) {
        // In a single file no section has a file of its own, so output names left from an earlier
        // build are cleared.
        tsDocumentList all;
        std::vector<int> allDepths;
        if (content && GetContentDocuments(m_project, all, allDepths))
            for (tsDocument* document : all)
                if (auto* text = wxDynamicCast(document, qbRichTextScrap))
                    text->SetOutputFileName(wxString());
        const wxString path = workFolder + "/" + bookName;
        single = std::make_unique<TextFile>(path, conversion);
        if (!single->IsOk()) {
            // The message names the book's path, which the user knows, and not the one in the
            // working folder.
            qbBuildHost::Get().LogMessage(
                wxString::Format(_("Sorry, could not write the file %s."), bookPath), true);
            return false;
        }
        files.Add(path);
        names.Add(bookName);
    } else {
        wxArrayString usedNames;
        int counter = 1;
        // The generated pages are named first, from the same counter and names as the sections.
        auto namePage = [&](const wxString& fileName, const wxString& title) {
            // The page is listed before it is written. If the cover then cannot be drawn, its file
            // does not exist, and both the archive and the final move pass over it.
            const wxString name =
                m_project.MakeSectionFileName(configuration, usedNames, counter, "txt", fileName, title);
            usedNames.Add(name);
            files.Add(workFolder + "/" + name);
            names.Add(name);
            return name;
        };
        if (coverPage)
            coverPageName = namePage("CoverPage", "Cover Page");
        if (titlePage)
            titlePageName = namePage("TitlePage", "Title Page");
        // Only assigns names, using up the same counter. The sections join the file lists when
        // they are written below.
        AssignSectionFileNames(m_project, content, configuration, usedNames, counter, true, nullptr, "txt");
    }

    // Must come before the first page is written, because the files exported during the writing
    // are collected from this state afterwards.
    ResetMarkdownExportState();
    if (progress)
        BeginBuildProgress(progress, archive ? 2 : 1);

    tsDocumentList documents;
    std::vector<int> depths;
    if (!GetContentDocuments(m_project, documents, depths))
        return false;

    const bool separators = configuration && configuration->GetBool("Add chapter separators") &&
                            !configuration->GetString("Chapter separator text").empty();
    const wxString separator =
        configuration ? configuration->GetString("Chapter separator text") : wxString();
    // The generated pages, each written as a section is: into the one file, or into a file of its own.
    auto writePage = [&](wxRichTextBuffer& page, const wxString& name) {
        // The single file is open exactly when that packaging was chosen, so the pointer tells the
        // two cases apart here and in the section loop.
        if (single) {
            WriteBufferAsText(page, single->Text(), sourceSheet, configuration, workFolder);
            if (separators)
                single->Text() << separator << "\n";
        } else if (!name.empty()) {
            TextFile file(workFolder + "/" + name, conversion);
            if (file.IsOk()) {
                WriteBufferAsText(page, file.Text(), sourceSheet, configuration, workFolder);
                file.Close();
            }
        }
    };
    bool coverDrawn = false;
    if (coverPage) {
        wxRichTextBuffer page;
        // The cover may turn out not to be drawable. The result is kept because the title page
        // needs a page break only after a cover that is really there.
        coverDrawn = FillCoverPage(m_project, *configuration, page);
        if (coverDrawn)
            writePage(page, coverPageName);
    }
    if (titlePage) {
        wxRichTextBuffer page;
        FillTitlePage(m_project, page);
        // After a cover the title page starts a page of its own, for the writers that know pages.
        if (coverDrawn && page.GetChildCount() > 0)
            page.GetChild(0)->GetAttributes().SetPageBreak(true);
        writePage(page, titlePageName);
    }
    qbTagFilter tagFilter;
    if (configuration) {
        tagFilter.AddIncludeTags(configuration->GetString("Include sections matching tags"));
        tagFilter.AddExcludeTags(configuration->GetString("Exclude sections matching tags"));
    }
    auto takesPart = [&](tsDocument* document) -> qbRichTextScrap* {
        auto* section = wxDynamicCast(document, qbRichTextScrap);
        // A fixed layout document passes the first cast as well, so it has to be turned away by a
        // test of its own.
        if (!section || wxDynamicCast(section, qbFixedLayoutDocument))
            return nullptr;
        // An empty selection stands for the whole book, not for no sections.
        if (!selection.IsEmpty() && selection.Index(section->GetId()) == wxNOT_FOUND)
            return nullptr;
        // The section is held by the guard while its properties are read; the writing loop sets up
        // a guard of its own.
        tsDocumentLoadGuard loaded(section);
        qbSectionProperties* properties = section->GetSectionProperties();
        if (!properties || !properties->IncludesFormat("TXT"))
            return nullptr;
        tagFilter.AddItemTags(properties->m_sectionTags);
        return tagFilter.Matches() ? section : nullptr;
    };
    // Links may lead forwards: which sections the book holds is known before the first is written.
    wxArrayInt written;
    for (tsDocument* document : documents)
        if (qbRichTextScrap* section = takesPart(document))
            written.Add(section->GetId());
    SetTextBuildSections(&written);
    // The text writers are given the address of a local list. This object is declared after the
    // list and so destroyed before it, which takes the address back in time on each way out.
    struct SectionsRelease
    {
        ~SectionsRelease() { SetTextBuildSections(nullptr); }
    } sectionsRelease;

    int step = 0;
    bool ok = true;
    for (size_t i = 0; i < documents.size() && ok; ++i) {
        // The list is asked, not takesPart again, so the sections written are the same ones that
        // links were told about.
        qbRichTextScrap* section = written.Index(documents[i]->GetId()) == wxNOT_FOUND
                                       ? nullptr
                                       : wxDynamicCast(documents[i], qbRichTextScrap);
        if (!section)
            continue;
        tsDocumentLoadGuard loaded(section);
        // Cancelling ends the build with false. Nothing has been moved yet, so the earlier output
        // stays and only the working folder goes.
        if (progress &&
            !progress->Update(step++, wxString::Format(_("Writing text for %s..."), section->GetTitle()),
                              nullptr)) {
            qbBuildHost::Get().LogMessage(_("*** Cancelled by the user."), false);
            ok = false;
            break;
        }
        if (single) {
            section->WriteTextContent(single->Text(), *sourceSheet, workFolder);
            // The separator goes between sections: never after the last one the Content folder
            // lists, whether or not that one was written.
            if (separators && i + 1 < documents.size())
                single->Text() << separator << "\n";
            continue;
        }
        // The name given by AssignSectionFileNames above; a section without one is not written.
        const wxString name = section->GetSafeFileName();
        if (name.empty())
            continue;
        const wxString path = workFolder + "/" + name;
        TextFile file(path, conversion);
        if (!file.IsOk())
            continue;
        // Listed only once the file is open, so a file that could not be created does not appear
        // in the output.
        files.Add(path);
        names.Add(name);
        section->WriteTextContent(file.Text(), *sourceSheet, workFolder);
        file.Close();
    }
    // Closed before the file is moved or packed, as the last text may still be in the buffer. A
    // failed close fails the build.
    if (single && !single->Close())
        ok = false;
    if (!ok)
        return false;

    // Files that the writers exported along with the text join the lists here, after the last
    // section, and are then moved or packed like the rest.
    for (size_t i = 0; i < GetMarkdownExportedFiles().GetCount(); ++i) {
        files.Add(GetMarkdownExportedFiles()[i]);
        names.Add(GetMarkdownExportedNames()[i]);
    }

    if (archive) {
        // The last chance to cancel; an archive from an earlier build is still untouched at this
        // point.
        if (progress && !progress->Update(step++, _("Generating archive..."), nullptr)) {
            qbBuildHost::Get().LogMessage(_("*** Cancelled by the user."), false);
            return false;
        }
        if (packaging == Packaging::Bundle) {
            // The bundle's type is Markdown's whatever the text syntax: the format knows no other.
            const wxString infoPath = workFolder + "/info.json";
            // Written as UTF-8 whatever encoding the book has, because JSON is exchanged in UTF-8.
            TextFile info(infoPath, wxConvUTF8);
            if (info.IsOk()) {
                info.Text() << MakeTextBundleInfo(2, "net.daringfireball.markdown", true, wxString(),
                                                  wxString(), wxString());
                // Listed only after it was closed without error, so a half-written description
                // does not get into the bundle.
                if (info.Close()) {
                    files.Add(infoPath);
                    names.Add("info.json");
                }
            }
        }
        // The packing reads from the working folder, which is removed only when this function
        // returns.
        if (!WriteTextArchive(bookPath, files, names)) {
            qbBuildHost::Get().LogMessage(
                wxString::Format(_("Sorry, could not write the archive %s."), bookPath), true);
            return false;
        }
        return true;
    }

    // The files are complete: each takes its place in the output.
    for (size_t i = 0; i < files.GetCount(); ++i) {
        if (!wxFileName::FileExists(files[i]))
            continue;
        // The files move one at a time. A failure stops the build, and those already moved stay in
        // the output.
        if (!MoveIntoPlace(files[i], outputFolder + "/" + names[i])) {
            qbBuildHost::Get().LogMessage(
                wxString::Format(_("Sorry, could not write the file %s."), outputFolder + "/" + names[i]),
                true);
            return false;
        }
    }
    return true;
}

namespace {

class TextBookGenerator : public qbBookGenerator
{
public:
    bool Generate(qbBookGenerationRequest& request) override
    {
        // The request's path is passed by reference, so the path the build settles on, such as
        // that of an archive, gets back to whoever made the request.
        return qbBookBuilder(*request.project)
            .GenerateTextBook(request.selection, request.configuration, request.bookPath, request.flags,
                              request.progress);
    }
};

} // namespace

void InstallTextBookGenerator()
{
    // Ownership of the generator passes to the registration.
    RegisterBookGenerator("txt", std::make_unique<TextBookGenerator>());
}

void RemoveTextBookGenerator()
{
    // Registering null under the same name takes the place of the generator.
    RegisterBookGenerator("txt", nullptr);
}
