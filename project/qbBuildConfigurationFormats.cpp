// A fresh configuration made ready for one kind of book: the options each format needs on top of
// the schema's defaults. Later steps overwrite what earlier ones set, so the order matters.

#include "project/qbBuildConfiguration.h"
#include "project/qbExportFormats.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"

#include <wx/filename.h>
#include <wx/intl.h>

// Settles the format first, then layers the settings: Epub options and styles shared by every
// format, blocks keyed on the enabled outputs, and last the adjustments for three preset names.
// Options not touched here keep the value they had, so leftovers from earlier edits survive unless
// the method starts from a configuration still at its defaults.
bool qbBuildConfiguration::InitialiseForFormat(const qbQuobeProjectData* data, qbProject* project,
                                               const wxString& name, const qbExportFormat* format)
{
    const qbExportFormats& formats = qbExportFormats::Get();
    // A format passed in skips the lookup, but the name still matters: it becomes the
    // configuration's name and selects the preset adjustments at the end.
    if (!format)
        format = formats.FindFormatByName(formats.ResolvePreset(name));
    // This test has to stay ahead of the first setter, since a failed call must leave the
    // configuration as it was.
    if (!format)
        return false;

    // The import settings and cover designs that would give other styles and a cover name are not
    // part of the project record yet: the book's usual styles and no cover stand in.
    const wxString firstStyle = "Body Text";
    const wxString normalStyle = "Body Text First Indent";
    const wxString chapterStyle = "Heading 1";
    const wxString coverName = "(none)";
    // With neither data nor a project, these default-constructed options are what gets applied.
    ebEpubOptions epubOptions;
    if (data)
        epubOptions = data->m_epubOptions;
    else if (project)
        epubOptions = project->GetProjectData().m_epubOptions;

    SetName(name);
    SetDescription(wxString::Format(_("Configuration for building %s files"), name));

    // Lower case lets the comparisons below match however the format spells its id.
    const wxString id = format->GetId().Lower();
    if (id == "html")
        SetString("Book file name", "%FILENAME%_html");
    else if (id == "txt")
        SetString("Book file name", "%FILENAME%_text");

    // Everything goes off before the one format goes on, so the output tests below see this format
    // and nothing left over from earlier.
    SetAllFormatsEnabled(false);
    SetFormatEnabled(id, true);

    // The two option groups are lambdas because the Smashwords preset applies both again after the
    // format blocks have run.
    auto applyEpubOptions = [&] {
        SetBool("Expand cover to fit page", epubOptions.m_expandCoverImage);
        SetString("Cover design", epubOptions.m_generateCoverPage ? coverName : wxString("(none)"));
        SetBool("Include cover in NavMap", epubOptions.m_showCoverInNavMap);
        SetBool("Generate title page", epubOptions.m_generateTitlePage);
        SetBool("Generate guide", epubOptions.m_generateGuide);
        SetBool("Generate table of contents", epubOptions.m_generateTOC);
    };
    auto applyStyles = [&] {
        SetString("First paragraph style", firstStyle);
        SetString("Normal paragraph style", normalStyle);
        SetString("Chapter heading paragraph style", chapterStyle);
    };
    applyEpubOptions();
    applyStyles();

    if (GetGenerateKindle()) {
        // Kindle setup turns Epub on as well, so GetGenerateEpub is true from here on. For "mobi"
        // the iBooks block further down is therefore held off only by its own Kindle test, and its
        // else branch switches "Generate iBooks XML" off.
        SetGenerateEpub(true);
        SetBool("Embed fonts", true);
        SetBool("Optimize for Kindle", true);
        SetBool("Use default list indentation", true);
        SetBool("Kindle anchor optimization", false);
        SetBool("Generate cover page", false);
        SetBool("Exclude cover from reading order", true);
        SetString("Start page guide type", "text");
        SetString("Paragraph dimension units", "Em");
        SetString("Styles for indent fix", "TOC*");
        SetBool("Emulate small caps", false);
        SetString("Body CSS", "body { margin: 0 1pt }");
        SetBool("Generate relative positions", false);
        // The suffix gives the Kindle book a file name of its own: a book called Novel becomes
        // Novel_Kindle, beside a plain Epub named Novel.
        SetString("Book file name", "%FILENAME%_Kindle");
        SetString("Drawing object formats", "svg,bitmap");
        SetBool("Use minimum size for cells", false);
        SetLong("Maximum box words for inline-block", 0);
        SetLong("Maximum table rows for inline-block", 0);
        SetString("Convert images to JPEG", "None");
    } else {
        SetBool("Kindle anchor optimization", false);
        SetString("KF7 compatibility", "none");
    }

    if (GetGenerateEpub() && !GetGenerateKindle()) {
        SetBool("Optimize for iBooks", true);
        SetBool("Generate iBooks XML", true);
        SetBool("Embed fonts", false);
        SetString("Start page guide type", "other.reader-start-page");
        SetBool("Limit images to viewer size", true);
        SetString("Paragraph dimension units", "Em");
        SetBool("Exclude cover from reading order", false);
        SetString("Styles for indent fix", wxEmptyString);
        SetBool("Convert non-breaking hyphen to hyphen", true);
        SetBool("Emulate small caps", true);
        SetString("Drawing object formats", "drawing:svg;math:mathml;default:svg,bitmap");
    } else {
        SetBool("Generate iBooks XML", false);
    }

    if (GetGenerateODT()) {
        SetString("Visible URLs", "Intelligent");
        SetString("Flatten images", "White");
        SetString("Drawing object formats", "drawing:svg,bitmap;math:mathml;default:svg,bitmap");
        SetBool("Remove boxes containing tables", true);
    }
    if (IsFormatEnabled("cbz")) {
        SetBool("Enable fixed layout", true);
        SetString("Section file name", "image-%SECTIONNUMBER%");
    }
    if (GetGenerateMP3())
        SetString("Section file name", "%PROJECTFILENAME%-%SECTIONNUMBER%-%SECTIONNAME%");

    if (GetGenerateHTML() || GetGenerateText()) {
        // With a project, its book path supplies the folder name; otherwise the project name does,
        // without directory and extension. For HTML, a project name of "Novel.abc" gives
        // "Novel_html", so "Book folder" becomes "%FOLDER%/Novel_html".
        wxString folder;
        if (project)
            folder = wxFileName(project->GetBookFilePath(this, "html")).GetName();
        else if (data)
            folder = wxFileName(data->m_projectName).GetName() + (GetGenerateHTML() ? "_html" : "_text");
        // An empty name leaves "Book folder" alone instead of storing a path that ends in a bare
        // slash.
        if (!folder.empty())
            SetString("Book folder", "%FOLDER%/" + folder);
    }
    if (GetGenerateText())
        SetString("Blockquote paragraph styles", "Blockquote*");

    if (GetGenerateODT()) {
        SetString("Paragraph dimension units", "Default");
        SetBool("Remove boxes containing tables", true);
    }

    // Presets are matched exactly, case included, against the name passed in and not against the
    // format found. "Epub 3" thus gets its version and file name on top of whatever the format
    // blocks have set.
    if (name == "Smashwords OpenDocument") {
        SetString("Book file name", "%FILENAME%_Smashwords");
        applyEpubOptions();
        SetBool("Generate cover page", false);
        applyStyles();
        for (const char* option :
             {"Special footnote formatting", "Special index formatting", "Use page styles",
              "Special comment formatting", "Special table of contents formatting",
              "Special cross-reference formatting", "Use outline levels"})
            SetBool(option, false);
        SetBool("Add chapter separators", true);
        SetString("Visible URLs", "Intelligent");
    } else if (name == "Lulu Epub") {
        SetBool("Force simple NavMap", true);
        SetString("Book file name", "%FILENAME%_Lulu");
        // Undoes the true set by the Epub block, so this branch must stay after that block.
        SetBool("Generate iBooks XML", false);
    } else if (name == "Epub 3") {
        SetString("Epub version", "3");
        SetString("Book file name", "%FILENAME%_Epub3");
    }

    // Only an empty identifier is filled. One the configuration already carries survives, so
    // setting it up a second time does not give the book a new identity.
    EnsureIdentifier();
    return true;
}
