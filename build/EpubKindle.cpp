// Making the Kindle book from the finished Epub with an outside converter: KindleGen, which reads
// the package document, or the converter suite's ebook-convert, which reads the .epub.

#include "build/ebEpubGenerator.h"
#include "foundation/OutsidePrograms.h"
#include "foundation/PathUtils.h"

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace {

// The path with its extension replaced; nothing changes when it already has that extension.
wxString ReplaceExtension(const wxString& path, const wxString& extension)
{
    if (path.empty() || GetFileExtension(path).Lower() == extension)
        return path;
    wxFileName name(path);
    name.SetExt(extension);
    return name.GetFullPath();
}

// Converters print UTF-8; a line that came through as one character per byte is read again.
wxString RedecodeAsUtf8(const wxString& line)
{
    std::string bytes;
    for (const wxUniChar c : line) {
        if (c.GetValue() >= 256)
            return line;
        bytes += static_cast<char>(c.GetValue());
    }
    const wxString decoded = wxString::FromUTF8(bytes.data(), bytes.size());
    return decoded.empty() ? line : decoded;
}

// The size text of a converter's size line: after "file size" and its colon, without leading
// zeros.
wxString SizeFromLine(const wxString& line)
{
    wxString size = line.Mid(static_cast<size_t>(line.Find("file size"))).AfterFirst(':');
    size.Trim(true).Trim(false);
    while (size.StartsWith("0"))
        size.Remove(0, 1);
    return size;
}

// Shows the busy cursor where there is a display, for one synchronous run.
class BusyWhileRunning
{
public:
    BusyWhileRunning() : m_shown(wxTheApp && wxTheApp->IsGUI())
    {
        if (m_shown)
            wxBeginBusyCursor();
    }
    ~BusyWhileRunning()
    {
        if (m_shown)
            wxEndBusyCursor();
    }
    BusyWhileRunning(const BusyWhileRunning&) = delete;
    BusyWhileRunning& operator=(const BusyWhileRunning&) = delete;

private:
    bool m_shown;
};

} // namespace

bool ebKindleInfo::ParseSizes(const wxArrayString& lines)
{
    for (const wxString& line : lines) {
        if (wxMatchWild("*Approximate Standard Mobi Deliverable file size*", line, false))
            m_kf7Size = SizeFromLine(line);
        else if (wxMatchWild("*Approximate KF8 Deliverable file size*", line, false))
            m_kf8Size = SizeFromLine(line);
    }
    return true;
}

wxString ebKindleInfo::GetSizeSummary() const
{
    if (m_kf7Size.empty() || m_kf8Size.empty())
        return wxString();
    return "| KF7 size: " + m_kf7Size + " | KF8 size: " + m_kf8Size;
}

bool ebEpubGenerator::ConvertToKindle()
{
    if (!m_options.m_generateMobipocket)
        return true;
    const bool calibre = m_options.m_useCalibreConvert;
    if (!calibre && m_kindleGenCommand.empty()) {
        AddMessage(_("The kindlegen command was empty. MobiPocket file not generated."), 0);
        return false;
    }
    if (calibre && m_calibreCommand.empty()) {
        AddMessage(
            _("The Calibre ebook-convert command was empty. MobiPocket file not generated.") + " " +
                wxString::Format(_("Please install the Debian package calibre, or name its folder in the "
                                   "setting \"%s\"."),
                                 "Files/CalibreDir"),
            0);
        return false;
    }

    const wxString contentFolder = m_fileLocations.m_contentFolderName;
    const wxString opfPath =
        JoinPath(m_fileLocations.m_workingFolder,
                 (contentFolder.empty() ? wxString() : contentFolder + "/") + m_fileLocations.m_opfFilename);
    const wxString kindleGenResult = ReplaceExtension(opfPath, "mobi");
    const wxString kindlePath = ReplaceExtension(m_fileLocations.m_epubFilename, "mobi");
    const wxString backupPath = kindlePath + ".bak";

    bool backedUp = false;
    if (wxFileName::FileExists(kindlePath)) {
        wxLogNull quiet;
        backedUp = wxRenameFile(kindlePath, backupPath, true);
    }
    auto restoreBackup = [&]() {
        if (!backedUp)
            return;
        wxLogNull quiet;
        if (wxFileName::FileExists(kindlePath))
            wxRemoveFile(kindlePath);
        wxRenameFile(backupPath, kindlePath, true);
    };

    const wxString program = calibre ? m_calibreCommand : m_kindleGenCommand;
    // The converter suite's tool is a program path found on the system; KindleGen's is a command
    // the user set, which quotes a path with blanks.
    wxArrayString arguments = calibre ? wxArrayString(1, &program) : SplitCommandLine(program);
    if (calibre) {
        const wxString source = GetKindleTempEpubPath();
        arguments.Add(source.empty() ? opfPath : source);
        arguments.Add(kindlePath);
        // Said outright rather than left to the converter's reading of the package, which
        // cannot always tell the cover picture or the authors' roles.
        const wxString title = m_basicInfo.ExpandKeywords(m_basicInfo.m_title.GetFirstValue());
        if (!title.empty())
            arguments.Add("--title=" + title);
        wxArrayString authors = m_basicInfo.m_author.GetValues();
        for (wxString& author : authors)
            author = m_basicInfo.ExpandKeywords(author);
        if (!authors.empty())
            arguments.Add("--authors=" + wxJoin(authors, '&', 0));
        if (!m_fileLocations.m_coverImageFilename.empty() &&
            wxFileName::FileExists(m_fileLocations.m_coverImageFilename))
            arguments.Add("--cover=" + m_fileLocations.m_coverImageFilename);
    } else {
        if (!m_options.m_kindlegenLocale.empty()) {
            arguments.Add("-locale");
            arguments.Add(m_options.m_kindlegenLocale);
        }
        arguments.Add(opfPath);
    }
    wxString commandLine;
    for (const wxString& argument : arguments)
        commandLine << (commandLine.empty() ? "" : " ")
                    << (argument.Contains(" ") ? "\"" + argument + "\"" : argument);

    wxArrayString output;
    wxArrayString errors;
    int status = -1;
    {
        wxLogNull quiet;
        BusyWhileRunning busy;
        AddMessage(_("Running ") + commandLine, 2);
        status = RunArgumentsCaptured(arguments, output, errors);
    }
    // The program path alone, for the messages that name it.
    const wxString programPath = arguments.empty() ? program : arguments[0];
    if (status == -1) {
        restoreBackup();
        m_conversionStatus = 2;
        if (calibre)
            AddMessage(
                wxString::Format(_("Could not run %s. Please install the Debian package calibre, or name its "
                                   "folder in the setting \"%s\"."),
                                 programPath, "Files/CalibreDir"),
                0);
        else
            AddMessage(
                wxString::Format(_("Could not run %s. Please check your Kindlegen settings."), programPath),
                0);
        return false;
    }

    for (const wxArrayString* lines : {&output, &errors}) {
        for (const wxString& raw : *lines) {
            if (raw.empty())
                continue;
            const wxString line = RedecodeAsUtf8(raw);
            const int level = line.Contains("Warning(") ? 1 : line.Contains("Error(") ? 0 : 2;
            AddMessage(line, level);
            AddConverterOutput(line);
        }
    }

    bool converted = false;
    if (calibre) {
        // A converter that ended with a failure may leave a partial book behind: it is no book.
        converted = status == 0 && wxFileName::FileExists(kindlePath);
        if (!converted && wxFileName::FileExists(kindlePath)) {
            wxLogNull quiet;
            wxRemoveFile(kindlePath);
        }
    } else {
        if (wxFileName::FileExists(kindleGenResult)) {
            wxLogNull quiet;
            converted = wxCopyFile(kindleGenResult, kindlePath, true);
            wxRemoveFile(kindleGenResult);
        }
        if (!converted)
            AddMessage(_("There may be a problem with your destination file name") + " " + kindlePath, 0);
    }

    if (backedUp) {
        if (converted) {
            wxLogNull quiet;
            wxRemoveFile(backupPath);
        } else {
            restoreBackup();
        }
    }
    if (converted) {
        AddMessage(
            wxString::Format(_("Kindle compilation successful at %s."), wxDateTime::Now().Format("%c")), 0);
        AddMessage(wxString::Format(_("Created %s."), kindlePath), 0);
        return true;
    }
    m_conversionStatus = 2;
    AddMessage(_("Sorry, could not create Kindle file."), 0);
    if (!wxFileName::FileExists(programPath) && FindProgramInPath(programPath).empty())
        AddMessage(wxString::Format(_("In particular, the command %s does not exist."), programPath), 0);
    return false;
}
