#pragma once

// What the New Project wizard collects, and the project made from it: from nothing, from a project
// template, from one document read before anything is written, or from a folder of text, HTML and
// Markdown files. Kept apart from the wizard's windows so that every road can be tested headless.

#include "import/NewProjectFromImport.h"
#include "foundation/wxWildcardHelper.h"
#include "project/cdCoverDesign.h"
#include "project/qbProjectImportOptions.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

class qbProject;
class wxRichTextParagraphLayoutBox;

struct qbNewProjectWizardData
{
    enum StartChoice
    {
        FromFolder = 0,
        FromDocument = 1,
        FromNothing = 2,
    };

    // The record handed to project creation: metadata, file name and folder, layout, the read
    // document and the import log live here.
    qbNewProjectSettings m_settings;
    int m_startChoice = FromNothing;
    wxString m_importFolder;
    wxString m_importDocument;
    // A project file to start from; empty for none.
    wxString m_projectTemplate;
    // What the new project takes from the template: 0 the template's replaces the new project's
    // own, 1 keeps the new project's, and for the metadata 2 merges (what the user typed stays,
    // the template fills the rest).
    qbProjectImportOptions m_templateComponents;
    // The cover: a picture file (empty for none) while m_coverFromImageFile is on, else the design,
    // which the book draws with its own details.
    bool m_coverFromImageFile = true;
    wxString m_coverImage;
    cdCoverDesign m_coverDesign;
    // The pictures a folder holds, offered for the cover.
    wxArrayString m_coverImages;
    // The design made from the read document or the default template, and the design the project
    // had before (a reimport's own); m_useOriginalDesign keeps the latter.
    cdCoverDesign m_newCoverDesign;
    cdCoverDesign m_originalCoverDesign;
    bool m_useOriginalDesign = false;
    // Which files of a folder come in.
    bool m_addTextFiles = true;
    bool m_addHTMLFiles = true;
    bool m_addMarkdownFiles = true;
    bool m_searchSubfolders = false;
    // A text file's first line is its title.
    bool m_takeTitleFromFirstLine = true;
    // A file without a title of its own is titled by its name, or else "Chapter <n>" by its place.
    bool m_titlesFromFileNames = true;

    // What the folder scan found, in the order it comes in: the file and the title its section
    // gets. The content page takes out what the user unticks; the next scan brings it back.
    struct FolderFile
    {
        wxString path;
        wxString title;
    };
    std::vector<FolderFile> m_folderContent;
    bool m_folderScanned = false;

    // A text file's chapters: the lines that match the pattern (wildcards, alternatives separated
    // by "|") start them, and the matched line, the next line or no line is the heading.
    enum TextHeading
    {
        MatchedLineHeading = 0,
        NextLineHeading = 1,
        NoHeading = 2,
    };
    wxString m_textSplitPattern = "Chapter*";
    int m_textHeading = MatchedLineHeading;
    bool m_removeMatchedLines = false;
    wxString m_importEncoding = "UTF-8";
};

// While "Auto-fill metadata" is on (the default), the advanced settings' default author,
// publisher, web site, subject and language fill what is empty; false when it is off.
bool FillDefaultMetadata(ebBasicInfo& info);

// The book details every project starts with: "en" for an empty language, the year as date.
void SeedNewProjectWizardData(qbNewProjectWizardData& data, const wxString& documentFolder,
                              const wxString& userName);


// A reimport starts from the open project: its metadata, import and layout settings, its file's name
// and folder, what it was made from (its document or folder, while that is there), and its
// configurations as the formats, each name once in the project's order.
void SeedReimportWizardData(qbNewProjectWizardData& data, const qbProject& project);

// Reads the chosen document into the record, before the project exists, so that a document that
// cannot be read leaves nothing behind. False with the reasons in the record's import log. A
// document without a title of its own keeps the title the user typed.
bool ReadWizardDocument(qbNewProjectWizardData& data);

// Whether the document is a text file, converted on the text file page.
bool UsesTextFilePage(const qbNewProjectWizardData& data);
// The lines of the text file in the encoding named, read as the import reads text (a byte order
// mark decides, bad bytes become U+FFFD), without a line after a final line break; false, with
// "Sorry, ..." naming the file in the error, when it cannot be read or is over the import limit.
bool ReadWizardTextFile(const wxString& path, const wxString& encoding, wxArrayString& lines, wxString& error);
// What the conversion of a text file found: matching lines, lines that are not empty, and the
// sentence that tells the user.
struct qbTextConversion
{
    int matches = 0;
    int lines = 0;
    wxString result;
};
// The lines become the record's read document, one paragraph a line in the heading, first and
// following paragraph styles of the import settings, cut into sections at the headings. The
// paragraphs before the fourth match are also added to the preview when one is given.
qbTextConversion ConvertWizardText(qbNewProjectWizardData& data, const wxArrayString& lines,
                                   wxRichTextParagraphLayoutBox* preview = nullptr);

// Whether the read document is cut into sections on the word-processor page: a Word, OpenDocument,
// HTML or Markdown document, read whole.
bool UsesSingleFilePage(const qbNewProjectWizardData& data);
// The paragraphs of the read document at which a new section starts by the record's split choice
// (a style name or wildcard, a text pattern, or the page breaks), with the text of each; the
// number of them.
int FindSplitParagraphs(const qbNewProjectWizardData& data, wxArrayString* texts = nullptr);

// The files of the chosen folder that come in, in path order; none when the folder is missing. A
// Markdown file hides an HTML file of the same name beside it (often made from it), and either
// hides a text file of that name. A folder "build" directly inside is left out: it is where books
// are made.
wxArrayString ListWizardFolderFiles(const qbNewProjectWizardData& data);
// The listing with each file's title, into the record's folder content: an HTML page's title or
// heading, a Markdown file's first heading, a text file's first line (when that is asked for and
// the file has more than one line); failing those the file's name relative to the folder, or
// "Chapter <n>" with its place in the list.
void ScanWizardFolder(qbNewProjectWizardData& data);

// The first picture at least 200 pixels wide among the first 40 paragraphs becomes the design's
// one locked "Background", named "Cover"; false, the design untouched, when there is none.
bool MakeCoverDesignFromContent(const wxRichTextParagraphLayoutBox& content, cdCoverDesign& design);
// A design template's path: the user's templates folder first, then the program's; empty when
// neither holds it.
wxString FindCoverDesignTemplate(const wxString& fileName, const wxString& programTemplates,
                                 const wxString& userTemplates);
// "Default Cover.dtempl", found as above, into the design, named "Default Cover"; false, the design
// untouched, when there is none or it cannot be read.
bool LoadDefaultCoverDesign(cdCoverDesign& design, const wxString& programTemplates, const wxString& userTemplates);
// After a document was read: the design the project had is kept as the original (when none was
// kept yet); the new design comes from a picture in the document, else the default template, and
// becomes the record's design, unless a reimport keeps its own (asked for, or nothing new found).
void PrepareWizardCoverDesigns(qbNewProjectWizardData& data, const wxString& programTemplates,
                               const wxString& userTemplates, bool reimport);
// The record's design when the Cover page finds no picture to offer: the new design (the default
// template when there is none yet), unless the record already has a design of its own (from a
// project template, say).
void PrepareWizardCoverDesign(qbNewProjectWizardData& data, const wxString& programTemplates,
                              const wxString& userTemplates);

// The kinds of document the Locations page offers to start from, in the order its file dialog lists
// them, "All Files" last.
wxWildcardHelper MakeWizardImportFileTypes();
// "Sorry, unrecognised extension ..." for a document whose extension is none of those kinds; empty
// when it is one.
wxString CheckWizardDocumentExtension(const wxString& path);
// Why nothing can come in from the folder, or empty when it or a folder under it holds a text, HTML
// or Markdown file. Word-processor files alone are worth a word on combining them. The search
// stops at the first file that counts and does not follow links.
wxString CheckWizardImportFolder(const wxString& folder);

// Why the answers cannot make a project, or empty when they can: a name that is no file name, a
// folder that cannot be written, a template, document or folder that is missing, a template that
// the new project would replace.
wxString CheckNewProjectWizardData(const qbNewProjectWizardData& data);

// Makes the project the answers describe and shows it; none when nothing was made (the reason is
// in the import log, or the user declined to replace an existing file). A document must have been
// read with ReadWizardDocument first. Given an existing project, fills it again instead: its
// documents are replaced by what the answers bring in, and it keeps its file and configurations.
qbProject* CreateProjectFromWizardData(qbNewProjectWizardData& data, qbProject* existing = nullptr);

// The project templates offered: the program's own, then the user's, each folder in name order;
// a user's template of the same file name as one of the program's takes that one's place.
wxArrayString ListProjectTemplates(const wxString& programTemplates, const wxString& userTemplates);
