#pragma once

// Quick Convert: each of a set of outside files becomes a finished, saved project without a wizard.
// The project file goes beside the source (or into the projects folder), the source is read, and
// the way to cut a document into sections is chosen by looking at it: its heading styles, its page
// breaks and its chapter-like lines. Reimport reads a project's source again into the project.

#include <wx/arrstr.h>
#include <wx/string.h>

class qbImportSettings;
struct qbNewProjectSettings;
class qbProject;
class wxRichTextParagraphLayoutBox;
class wxWindow;

// The settings a quick conversion reads ("Misc/QuickConvert..."), with the defaults the settings
// store registers.
struct qbQuickConvertSettings
{
    enum
    {
        Automatic = 0,
        ByStyle = 1,
        ByText = 2,
        AtPageBreaks = 3
    };

    int m_splitMethod = Automatic;
    wxString m_splitStyles = "Heading 1*";
    wxString m_splitPattern = "Chapter*";
    bool m_createHierarchy = false;
    int m_tabsToSpaces = 0;
    // On: projects go into the projects folder; off: beside their source files.
    bool m_useProjectsFolder = false;
    wxString m_projectsFolder;

    // From the program's configuration; the defaults without one.
    static qbQuickConvertSettings Read();
};

// The lines that begin chapters when nothing else says so.
extern const char* const kQuickConvertChapterPattern;

// The first of "Chapter*", "chapter*", "Heading 1*", "heading 1*", "Heading 2*", "heading 2*",
// "Heading*", "heading*", "Section*", "section*" that the paragraph styles of more than two
// paragraphs match, with that number in `count`; "(none)" and 0 when none does.
wxString DetectHeadingStyle(wxRichTextParagraphLayoutBox& buffer, int& count);

// Sets the split method, style and text of the import settings for the buffer, which had
// `pageBreaks` page breaks, as the quick-conversion settings ask; also the hierarchy and tab
// choices.
void ChooseQuickConvertSplit(const qbQuickConvertSettings& quick, wxRichTextParagraphLayoutBox& buffer,
                             size_t pageBreaks, qbImportSettings& import);

// The source's path, or the projects folder joined with its file name, with the project extension.
wxString QuickConvertProjectPath(const wxString& source, const qbQuickConvertSettings& quick);
// The first "<path without extension>_<n>.quobe", n = 1, 2 ..., that does not exist.
wxString NextFreeProjectPath(const wxString& projectPath);

// The notice after a run: empty without warnings, else the warnings' HTML, a line each.
wxString QuickConvertReportHTML(const wxString& report);

// What shows the notice after an import (HTML, possibly empty) over the window; the application
// installs it. Without one, the report's lines are logged as warnings.
using qbAfterImportNotice = void (*)(wxWindow* parent, const wxString& html);
void SetAfterImportNotice(qbAfterImportNotice notice);

// Converts each path in order; the extensions accepted are lower case. A file of another kind, or
// one that cannot be read, is refused with a message and the run goes on; a missing path is passed
// over. False when the user stopped the run (a project of that name open, or Cancel at the question
// whether to overwrite one): the projects made before stay.
bool QuickConvert(const wxArrayString& paths, const wxArrayString& extensions, int* converted = nullptr);

// Replaces the project's book sections by a fresh import of the file it was made from, read with
// its stored import settings, after the user agreed. Until the new-project wizard exists to show
// those settings first, they are taken as they are. The source is read before anything is deleted:
// a source that is gone or unreadable is refused with a message and the project stays as it was.
// False then, or when the user said No. The reimport is no undo step: the project's history is
// cleared.
bool ReimportProject(qbProject& project);
// Reads an outside file (an e-book, a Word, OpenDocument, HTML, Markdown or text document) into
// the settings a new project is made from, cut as the settings' import choices say. False, with
// the reason appended to the messages, when it could not be read; nothing else is changed then.
bool ImportFileIntoProjectData(const wxString& path, qbNewProjectSettings& settings, wxString& messages);

// File > Reimport Project, for the current project when it is writable.
bool RunReimportProjectCommand();

// File > Quick Convert: the files are chosen, then converted. False when the chooser was cancelled,
// else what QuickConvert answered.
bool QuickConvertFiles(wxWindow* parent);
