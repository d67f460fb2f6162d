#pragma once

// Showing the user what a build produced or would produce: the finished books of a configuration
// opened in the viewers registered for their file types, one section built alone as a web page and
// opened, and the selected documents written to one HTML file and opened. Also the rules that say
// which file of a book written as several files is the one to open.

#include <wx/arrstr.h>
#include <wx/string.h>

class qbBuildConfiguration;
class qbProject;
class qbRichTextScrap;
class tsDocument;
class wxWindow;

class qbBookLauncher
{
public:
    explicit qbBookLauncher(qbProject& project) : m_project(project) {}

    // Every book file of the configuration's formats that exists, in the formats' order, offered
    // to the viewers of its file type (a menu lets the user choose among several). Without any
    // file the user is asked to generate the book first and the answer is false.
    bool LaunchBook(wxWindow* parent, qbBuildConfiguration* configuration);

    // What LaunchBook offers: the paths and their file-type labels, parallel.
    void CollectLaunchFiles(qbBuildConfiguration& configuration, wxArrayString& paths, wxArrayString& labels);

    // The page to open of a web book written as several pages: the configuration's "Preview file
    // name" when that file exists, else the contents page, else the first section's page. Empty
    // when the book's folder does not exist.
    wxString GetPreviewPagePath(const wxString& bookPath, const qbBuildConfiguration& configuration);

    // A text book written as several files: their names in order (cover page, title page, then
    // the sections); empty for any other packaging.
    wxArrayString GetTextOutputFiles(const qbBuildConfiguration& configuration);
    // The first of those files in the book's folder; the book path for any other packaging.
    wxString GetFirstTextFilePath(const wxString& bookPath, const qbBuildConfiguration& configuration);

    // Builds the book section or fixed-layout page alone as a web page and opens it with the
    // "HTML preview command" setting: the default viewer, a viewer of the file-type tool
    // ("viewer:TYPE/TITLE") or a program given by its command line. True when the page was built
    // (and, for a viewer or program, when it started).
    bool PreviewSection(qbRichTextScrap& document, qbBuildConfiguration* configuration, wxWindow* parent);
    // The page a preview writes, once built; empty before.
    const wxString& GetPreviewPage() const { return m_previewPage; }

    // The document (a section, the whole book, or notes and their children) as one HTML file in
    // the temporary folder, opened in the browser. False when nothing was written.
    bool ShowDocumentsInBrowser(tsDocument* selected, qbBuildConfiguration* configuration, wxWindow* parent);
    // The file it writes: the project's name with ".xhtml" or ".html".
    wxString GetBrowserExportPath(const qbBuildConfiguration* configuration) const;

    // A command line with the file added as its one last argument, started without a shell and
    // without waiting; false when nothing could be started.
    static bool StartCommandOnFile(const wxString& commandLine, const wxString& file);

private:
    bool ExportNotesToHtml(tsDocument* selected, qbBuildConfiguration* configuration, const wxString& path);

    qbProject& m_project;
    wxString m_previewPage;
};
