/*
 * Works out from the project's current settings which files its builds would write, and makes a
 * row for each one found on disk. CollectBookFiles walks the configurations, gets type labels from
 * GetBookFileTypes, turns each into an extension with GetBookFileExtension and asks the project
 * for the book's path. Output spread over several files (web pages, separate texts, audio parts)
 * is expanded into its names first, and AddFound drops the paths that don't exist.
 * CompareBookFileRows then gives an order for the finished rows by one column.
 */
#include "build/panel/qbBookFileList.h"

#include "build/BookSections.h"
#include "build/qbBookLauncher.h"
#include "foundation/PathUtils.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbExportFormats.h"
#include "project/qbProject.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <wchar.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbBookFileListData, wxObject);

namespace {

const char* const kSpeechArchiveType = "sparch";

// Keeps a path once, and only if the file exists, so callers may offer guessed names freely. The
// duplicate test is case-sensitive and covers one list, which CollectBookFiles starts afresh for
// each type.
void AddFound(wxArrayString& found, const wxString& path)
{
    if (!path.empty() && wxFileExists(path) && found.Index(path, true) == wxNOT_FOUND)
        found.Add(path);
}

// The pages of a book written as one file per section, named as the build names them.
void AddSectionFiles(qbProject& project, const qbBuildConfiguration& configuration, const wxString& format,
                     const wxString& folder, wxArrayString& found)
{
    wxArrayString names;
    int counter = 1;
    AssignSectionFileNames(project, FindContentFolder(project), &configuration, names, counter, false, nullptr,
                           format);
    for (const wxString& name : names)
        AddFound(found, wxFileName(folder, name).GetFullPath());
}

// The numbered parts of an audio book: "<book>-<n>.mp3" beside it.
void AddAudioParts(const wxString& bookPath, const wxString& folder, wxArrayString& found)
{
    // For "Novel.mp3" the prefix is "Novel-", which lets "Novel-2.mp3" through but not "Novel.mp3"
    // itself; the caller adds that one.
    const wxString prefix = wxFileName(bookPath).GetName() + "-";
    wxArrayString files;
    {
        // A folder that is absent or unreadable is normal before the first build, so wxWidgets'
        // error messages are held back here.
        wxLogNull quiet;
        if (!wxDirExists(folder))
            return;
        // Without wxDIR_DIRS the search stays in this folder and doesn't descend into subfolders.
        wxDir::GetAllFiles(folder, &files, "*.mp3", wxDIR_FILES | wxDIR_HIDDEN);
    }
    // Directory order is not defined, so sorting keeps the rows stable between refreshes. It is
    // text order: "-10" comes before "-2".
    files.Sort();
    for (const wxString& path : files)
        if (wxFileName(path).GetFullName().StartsWith(prefix))
            AddFound(found, path);
}

} // namespace

wxArrayString GetBookFileTypes(const qbBuildConfiguration& configuration, int kindleGenerationMode)
{
    wxArrayString types;
    const qbExportFormats& formats = qbExportFormats::Get();
    for (size_t i = 0; i < formats.GetCount(); ++i) {
        const wxString& id = formats[i].GetId();
        if (!configuration.IsFormatEnabled(id))
            continue;
        types.Add(id.Upper());
        if (id.Lower() == "mp3")
            types.Add(wxString(kSpeechArchiveType).Upper());
    }
    // The labels were uppercased above, so this case-sensitive search finds an Epub format that is
    // enabled itself and the label isn't listed twice.
    if (configuration.ProducesEpubFile(kindleGenerationMode) && types.Index("EPUB") == wxNOT_FOUND)
        types.Add("EPUB");
    return types;
}

wxString GetBookFileExtension(const qbProject& project, const qbBuildConfiguration& configuration,
                              const wxString& type)
{
    const wxString lower = type.Lower();
    if (lower == "html")
        return configuration.GetEffectiveHTMLFileExtension(&project);
    if (lower == "txt") {
        const wxString packaging = configuration.GetString("Text packaging");
        if (packaging == "Zip")
            return "zip";
        if (packaging == "TextPack")
            return "textpack";
        // "Multiple files" ends up here too: its separate texts and the single book share the
        // configured extension.
        return configuration.GetString("Text file extension");
    }
    if (lower == "dtb")
        return "zip";
    // Other types use their own label as the extension, so "EPUB" gives "epub" and "SPARCH" gives
    // "sparch".
    return lower;
}

// Rows are appended and the array isn't emptied first, so a caller that refreshes must clear it. A
// file that two configurations share gets a row for each.
void CollectBookFiles(qbProject& project, int kindleGenerationMode, qbBookFileListDataArray& rows)
{
    qbBuildConfigurations& configurations = project.GetProjectData().m_configurations;
    for (int c = 0; c < configurations.GetCount(); ++c) {
        const qbBuildConfiguration* configuration = configurations.GetItem(c);
        if (!configuration)
            continue;
        for (const wxString& type : GetBookFileTypes(*configuration, kindleGenerationMode)) {
            const wxString lower = type.Lower();
            const wxString extension = GetBookFileExtension(project, *configuration, type);
            const wxString bookPath = project.GetBookFilePath(configuration, extension);
            const wxString folder = wxFileName(bookPath).GetPath();
            wxArrayString found;
            if (lower == "html" && !configuration->GetBool("Single HTML page")) {
                // The pages lie in the web book's own folder: its path without the extension.
                wxString pages = bookPath;
                RemoveFileExtension(pages);
                AddSectionFiles(project, *configuration, "html", pages, found);
            } else if (lower == "txt" && configuration->GetString("Text packaging") == "Multiple files") {
                for (const wxString& name : qbBookLauncher(project).GetTextOutputFiles(*configuration))
                    AddFound(found, wxFileName(folder, name).GetFullPath());
            }
            // The plain book path is tried for multi-file output as well; if no such file exists,
            // nothing is added.
            AddFound(found, bookPath);
            if (lower == "mp3")
                AddAudioParts(bookPath, folder, found);
            for (const wxString& path : found) {
                const wxFileName file(path);
                qbBookFileListData row;
                row.m_fileName = file.GetFullName();
                row.m_folder = file.GetPath();
                row.m_type = type;
                row.m_configuration = configuration->GetName();
                {
                    // The file can vanish between the existence test and this call; the time then
                    // stays invalid, and the row is kept without a log message.
                    wxLogNull quiet;
                    row.m_time = file.GetModificationTime();
                }
                rows.Add(row);
            }
        }
    }
}

int CompareBookFileRows(const qbBookFileListData& first, const qbBookFileListData& second, int column)
{
    auto text = [](const wxString& a, const wxString& b) { return wcscasecmp(a.wc_str(), b.wc_str()); };
    switch (column) {
    case 0:
        return text(first.m_fileName, second.m_fileName);
    case 1:
        return text(first.m_type, second.m_type);
    case 2:
        // wxDateTime must not be compared while invalid, so unknown times are settled first: two
        // of them are equal, and one sorts before a known time.
        if (!first.m_time.IsValid())
            return second.m_time.IsValid() ? -1 : 0;
        if (!second.m_time.IsValid())
            return 1;
        return first.m_time < second.m_time ? -1 : first.m_time > second.m_time ? 1 : 0;
    case 3:
        return text(first.m_configuration, second.m_configuration);
    case 4:
        return text(first.m_folder, second.m_folder);
    default:
        // An unknown column makes all rows equal rather than failing.
        return 0;
    }
}
