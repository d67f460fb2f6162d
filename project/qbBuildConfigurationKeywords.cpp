/*
 * Turns percent-sign keywords in paths, file names and commands into text. The overloads that take
 * a project gather a metadata lookup and a string table from it and pass them to overloads that
 * need no project, where the replacing is done. File keywords come from splitting a path and are
 * replaced first, then the date, time and metadata keywords, and string-table keys last. The clock
 * and the program folder are shared by all configurations.
 */
#include "project/ProjectMetadata.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "ui/wxStringTable.h"

namespace {

// A static inside the function is made on first use, so a caller running during start-up still
// finds a valid object. It begins empty, which means the local clock.
qbKeywordClock& Clock()
{
    static qbKeywordClock clock;
    return clock;
}

wxString& AppDir()
{
    static wxString folder;
    return folder;
}

// Replaced in this order, one after another, so a value that itself contains a later keyword is
// expanded too: a title holding "%AUTHOR%" gets the author, but an author holding "%TITLE%" keeps
// it as written.
const char* const kMetadataKeywords[] = {
    "TITLE",       "AUTHOR",       "IDENTIFIER", "SUBJECT",       "PUBLISHER", "LANGUAGE",
    "DESCRIPTION", "CONTRIBUTORS", "URL",        "DATEPUBLISHED", "RIGHTS",    "COVERAGE",
    "FORMAT",      "TYPE",         "SOURCE",     "RELATION",      "SERIES",    "SERIESINDEX"};

// Two digits without the locale's help.
wxString TwoDigits(int value)
{
    return wxString::Format("%02d", value);
}

// The path's folder, name and extension taken apart at either separator.
void SplitBookPath(const wxString& path, wxString& folder, wxString& name, wxString& extension)
{
    // Both separators count, whichever comes last: "C:\Books/Novel.v2.epub" gives folder
    // "C:\Books", name "Novel.v2" and extension "epub". A file name whose only dot is its first
    // character, such as ".notes", is all name and has no extension.
    const size_t slash = path.find_last_of("/\\");
    folder = slash == wxString::npos ? wxString() : path.substr(0, slash);
    const wxString file = slash == wxString::npos ? path : path.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    name = dot == wxString::npos || dot == 0 ? file : file.substr(0, dot);
    extension = dot == wxString::npos || dot == 0 ? wxString() : file.substr(dot + 1);
}

wxString JoinWithSlash(const wxString& folder, const wxString& name)
{
    if (folder.empty())
        return name;
    if (name.empty())
        return folder;
    // Exactly one separator ends up between the parts: "out/" and "/Novel" give "out/Novel", and
    // so do "out" and "Novel".
    const bool folderEnds = folder.EndsWith("/") || folder.EndsWith("\\");
    const bool nameStarts = name.StartsWith("/") || name.StartsWith("\\");
    if (folderEnds && nameStarts)
        return folder + name.Mid(1);
    return folderEnds || nameStarts ? folder + name : folder + "/" + name;
}

qbKeywordMetadata ProjectMetadata(qbProject* project)
{
    // The lambda holds the bare project pointer, so the project must outlive it. A null project
    // makes every lookup empty.
    return [project](const wxString& keyword) {
        wxString value;
        // The identifier falls back to the configuration's own, which the expansion does itself.
        if (project && keyword != "IDENTIFIER")
            GetMetadataValue(project, keyword.Lower(), "metadata", value);
        return value;
    };
}

// What a project gives the expansion: its metadata and the string table in force, or the one
// this configuration's tables make.
struct ProjectKeywordSource
{
    // The table may point at this object's own built member. The object must therefore stay alive
    // while the table is in use, and a copy would still point into the original.
    ProjectKeywordSource(const qbBuildConfiguration& configuration, qbProject* project,
                         const qbQuobeProjectData* projectData)
        : metadata(ProjectMetadata(project))
    {
        if (!project)
            return;
        table = project->GetStringTableInForce();
        if (!table) {
            table = &built;
            project->GetConfigurationStringTable(built, table, &configuration, false, projectData);
        }
    }

    qbKeywordMetadata metadata;
    wxStringTable built;
    const wxStringTable* table = nullptr;
};

} // namespace

qbKeywordClock qbBuildConfiguration::SetKeywordClock(qbKeywordClock clock)
{
    // The old clock is handed back so that a caller can put it in again afterwards.
    qbKeywordClock previous = Clock();
    Clock() = std::move(clock);
    return previous;
}

void qbBuildConfiguration::SetAppDir(const wxString& folder)
{
    AppDir() = folder;
}

wxString qbBuildConfiguration::ExpandKeywords(const wxString& text, const qbKeywordMetadata& metadata,
                                              const wxStringTable* table) const
{
    wxString result = text;
    // The clock is read once, so the date and the time in one result belong to the same moment.
    const wxDateTime now = Clock() ? Clock()() : wxDateTime::Now();
    wxString appDir = AppDir();
    appDir.Replace("\\", "/");
    result.Replace("%APPDIR%", appDir);
    // GetMonth counts from 0, hence the 1 added: 5 March 2024 becomes "2024-03-05".
    result.Replace("%DATE%", wxString::Format("%04d-%s-%s", now.GetYear(), TwoDigits(now.GetMonth() + 1),
                                              TwoDigits(now.GetDay())));
    // Hour and minute are parted by a space, as in "14 05"; a colon is not allowed in Windows file
    // names.
    result.Replace("%TIME%", TwoDigits(now.GetHour()) + " " + TwoDigits(now.GetMinute()));
    for (const char* keyword : kMetadataKeywords) {
        const wxString key = wxString("%") + keyword + "%";
        // The metadata lookup runs only for keywords that occur in the text.
        if (!result.Contains(key))
            continue;
        wxString value = metadata ? metadata(keyword) : wxString();
        if (wxString(keyword) == "IDENTIFIER") {
            if (value.empty())
                value = GetString("Identifier");
            // Keeps what follows the last colon: "urn:uuid:1234" becomes "1234", which can stand
            // in a file name.
            if (value.Contains(":"))
                value = value.AfterLast(':');
        }
        result.Replace(key, value);
    }
    // Running last, this step also reaches table keys that arrived inside metadata values, and a
    // built-in keyword wins over a table key of the same name.
    if (table)
        result = qbProject::ExpandStringTableKeys(table, result, true);
    return result;
}

wxString qbBuildConfiguration::GetBookFilePath(const wxString& standardPath,
                                               const qbKeywordMetadata& metadata,
                                               const wxStringTable* table) const
{
    wxString folder;
    wxString name;
    wxString extension;
    SplitBookPath(standardPath, folder, name, extension);
    // With the standard path "/books/Novel.epub", folder "%FOLDER%/out" and file name
    // "%FILENAME%_Kindle", the result is "/books/out/Novel_Kindle.epub".
    wxString path = JoinWithSlash(GetString("Book folder"), GetString("Book file name"));
    path.Replace("%FOLDER%", folder);
    path.Replace("%FILENAME%", name);
    path.Replace("%EXT%", extension);
    path = ExpandKeywords(path, metadata, table);
    path += "." + extension;
    path.Replace("\\", "/");
    return path;
}

wxString qbBuildConfiguration::ExpandFileKeywords(const wxString& text, const wxString& standardPath,
                                                  const qbKeywordMetadata& metadata,
                                                  const wxStringTable* table) const
{
    wxString folder;
    wxString name;
    wxString extension;
    // Folder and name come from the configured book path, so with a file name of
    // "%FILENAME%_Kindle" the keyword %FILENAME% in the text yields "Novel_Kindle", not "Novel".
    SplitBookPath(GetBookFilePath(standardPath, metadata, table), folder, name, extension);
    wxString standardFolder;
    wxString standardName;
    // Only the extension is used from this second split; the standard folder and name are dropped.
    SplitBookPath(standardPath, standardFolder, standardName, extension);
    wxString result = text;
    result.Replace("%FOLDER%", folder);
    result.Replace("%FILENAME%", name);
    result.Replace("%EXT%", extension);
    return ExpandKeywords(result, metadata, table);
}

wxString qbBuildConfiguration::ExpandKeywords(const wxString& text, qbProject* project,
                                              const qbQuobeProjectData* projectData) const
{
    const ProjectKeywordSource source(*this, project, projectData);
    return ExpandKeywords(text, source.metadata, source.table);
}

wxString qbBuildConfiguration::GetBookFilePath(const wxString& standardPath, qbProject* project,
                                               const qbQuobeProjectData* projectData) const
{
    const ProjectKeywordSource source(*this, project, projectData);
    return GetBookFilePath(standardPath, source.metadata, source.table);
}

wxString qbBuildConfiguration::ExpandFileKeywords(const wxString& text, const wxString& standardPath,
                                                  qbProject* project,
                                                  const qbQuobeProjectData* projectData) const
{
    // One source serves both the book path and the text, so the two are expanded with the same
    // metadata and table.
    const ProjectKeywordSource source(*this, project, projectData);
    return ExpandFileKeywords(text, standardPath, source.metadata, source.table);
}
