/*
 * Writes the cover page, contents page, title page and style sheet of a book into its working
 * folder and registers what it wrote. Each page writer returns early when its option is off, works
 * out an entry name and a disk path, builds the XHTML as one string and hands it to
 * WriteGeneratedPage, which saves and registers it. The options, basic information and file
 * locations held by the generator are the shared input, so they must be filled in before these
 * methods run. A false result comes only from a failed copy of the cover picture or the style
 * sheet.
 */
#include "build/EpubText.h"
#include "build/ebEpubGenerator.h"

#include "foundation/XmlEntities.h"

#include <wx/colour.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace {

// The version has to be a whole number as text: "3" gives true, while "2", an empty text or "3.0",
// which ToLong does not accept in full, gives false.
bool IsEpub3(const ebEpubOptions& options)
{
    long version = 0;
    return options.m_epubVersion.ToLong(&version) && version > 2;
}

// Text that is not entirely a number counts as 0, so "600" gives 600 but "600px" gives 0.
long ReadInteger(const wxString& text)
{
    long value = 0;
    return text.ToLong(&value) ? value : 0;
}

// A bare file name has no folder part and needs nothing made. Log output is silenced while the
// folders are created and the result is dropped, so a failure here shows only when the file itself
// cannot be written.
void EnsureFolderOf(const wxString& path)
{
    const wxString folder = wxFileName(path).GetPath();
    if (!folder.empty() && !wxFileName::DirExists(folder)) {
        wxLogNull quiet;
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
}

} // namespace

// No cover wanted, no picture named and a picture that does not exist all return true, so the
// build goes on without a cover page. A picture that exists but cannot be copied returns false.
// The picture is copied before the page is built, and both are registered only at the end, picture
// first.
bool ebEpubGenerator::WriteCoverPage()
{
    const wxString& image = m_fileLocations.m_coverImageFilename;
    if (!m_options.m_generateCoverPage || image.empty())
        return true;
    if (!wxFileName::FileExists(image)) {
        // The folder check names the generated page itself when no picture was given; only a
        // picture the user named is worth a word.
        if (wxFileName(image).GetFullName() != GetDefaultCoverPageFilename())
            AddMessage(
                wxString::Format(_("The cover picture %s does not exist; no cover page was made."), image),
                0);
        return true;
    }

    // These counts matter only for a book that mixes both kinds of page: they decide below which
    // layout the cover follows.
    int fixed = 0;
    int reflowable = 0;
    for (size_t i = 0; i < m_fileLocations.m_htmlFiles.GetCount(); ++i)
        ++(m_fileLocations.m_htmlFiles[i].m_fixedLayoutPage ? fixed : reflowable);

    // Two names are derived from one picture: href, relative to the project folder and with
    // forward slashes, is what the page refers to, while ContentEntryName(href) gives the entry
    // under which the file is copied and registered. Changing one without the other can break the
    // link from page to picture.
    wxString href = MakeRelativeFilePath(image, m_fileLocations.m_projectFolder);
    href.Replace("\\", "/");
    const wxString imageEntry = ContentEntryName(href);
    const wxString imagePath = JoinPath(m_fileLocations.m_workingFolder, imageEntry);
    if (!CopyFileIfDifferent(image, imagePath)) {
        AddMessage(wxString::Format(_("Could not copy cover image file %s to %s."), image, imagePath), 0);
        return false;
    }

    const ebGeneratedContentInfo names(m_options);
    const wxString pageEntry = ContentEntryName(names.m_coverFileName);
    const wxString pagePath = JoinPath(m_fileLocations.m_workingFolder, pageEntry);
    const wxString title = GetLocalizedString(names.m_coverTitle);
    EnsureFolderOf(pagePath);

    wxString text;
    // Cover HTML from the options is taken as the whole page, so the background colour, image
    // style, layout choice and texts before and after the picture have no effect on it.
    if (!m_options.m_coverHTML.empty())
        text = m_options.m_coverHTML;
    else {
        const wxString escapedHref = EscapeXMLEntitiesCopy(href);
        wxString style = "@page { margin: 0; padding: 0; }\n";
        const wxString bodyAttribute = IsEpub3(m_options) ? " epub:type=\"cover\"" : "";
        wxString background;
        if (!m_options.m_coverBackgroundColour.empty()) {
            wxString colourText = m_options.m_coverBackgroundColour;
            // Six characters are taken as hex digits without their hash sign: "FF8000" becomes
            // "#FF8000" and then rgb(255,128,0). Other lengths go to wxColour as they are, which
            // also lets colour names through; text it cannot parse leaves the background out of
            // the style.
            if (colourText.length() == 6)
                colourText = "#" + colourText;
            wxColour colour;
            if (colour.Set(colourText) && colour.IsOk())
                background = wxString::Format(" background-color: rgb(%d,%d,%d);", colour.Red(),
                                              colour.Green(), colour.Blue());
        }
        wxString body;
        wxString viewport;
        // A cover is fixed only in a fixed-layout book, and in a mixed one only when fixed pages
        // are in the majority. With 3 fixed and 3 reflowable pages the tie goes to the flowing
        // cover; with 4 and 3 the cover is fixed.
        if (!m_options.m_fixedLayout || (m_options.m_fixedAndReflowableLayout && fixed <= reflowable)) {
            wxString imageStyle = m_options.m_coverImageStyle;
            if (imageStyle.empty())
                imageStyle = m_options.m_expandCoverImage
                                 ? "height: 100%; max-width: 100%; max-height: 100%; padding: 0; margin: 0;"
                                 : "max-width: 100%; max-height: 100%; padding: 0; margin: 0;";
            style << "body { margin: 0; padding: 0; oeb-column-number: 1;" << background << " }\n"
                  << "div.ImageContainer { width: 100%; height: 100%; margin: 0; padding: 0; text-align: "
                     "center; "
                     "}\n"
                  << "img.CoverImage { " << imageStyle << " }\n";
            body << "<body" << bodyAttribute << ">\n"
                 << m_options.m_coverPageTextBefore << "<div class=\"ImageContainer\">\n"
                 << "<img id=\"CoverImage\" src=\"" << escapedHref
                 << "\" class=\"CoverImage\" alt=\"Cover\" />\n"
                 << "</div>\n"
                 << m_options.m_coverPageTextAfter << "</body>\n";
        } else {
            long width = ReadInteger(m_options.m_fixedWidth);
            long height = ReadInteger(m_options.m_fixedHeight);
            // -1 means not set. A cover size of its own replaces the book's page size, and only
            // then is the viewport text filled: 600 by 800 gives "width=600,height=800". Otherwise
            // the viewport goes to WriteXHTMLHead empty, with the options passed beside it.
            if (m_options.m_coverWidth != -1 || m_options.m_coverHeight != -1) {
                width = m_options.m_coverWidth;
                height = m_options.m_coverHeight;
                viewport = wxString::Format("width=%ld,height=%ld", width, height);
            }
            const wxString w = wxString::Format("%ldpx", width);
            const wxString h = wxString::Format("%ldpx", height);
            style << "body { margin: 0; padding: 0; width: " << width << "px; height: " << height
                  << "px; oeb-column-number: 1;" << background << " }\n"
                  << "div.PageBox { position: relative; width: " << w << "; height: " << h
                  << "; margin: 0; padding: 0; }\n"
                  << "div.PageBackground { position: absolute; width: 100%; height: 100%; margin: 0; "
                     "padding: 0; "
                     "}\n";
            body << "<body" << bodyAttribute << ">\n"
                 << "<div class=\"PageBox\">\n"
                 << "<!-- Background image -->\n"
                 << "<div id=\"pagebackground\" class=\"PageBackground\">\n";
            if (m_options.m_writeImageAsBackground) {
                body << "    <div id=\"" << escapedHref << "\" class=\"BackgroundImage\">\n"
                     << "    </div>\n";
                // The doubled percent signs are needed because this text is a format string; it
                // comes out as "100% auto". The rule is added here, before the head is written,
                // since WriteXHTMLHead receives the finished style.
                style << "div.BackgroundImage { "
                      << wxString::Format(
                             "background-image: url('%s'); background-repeat: no-repeat; "
                             "background-size: 100%% auto; width: %ldpx; height: %ldpx; top: 0px; "
                             "left: 0px; z-index: -1; margin: 0; padding: 0;",
                             escapedHref, width, height)
                      << " }\n";
            } else {
                body << "    <img src=\"" << escapedHref << "\" alt=\"\" class=\"BackgroundImage\"/>";
                style << "img.BackgroundImage { "
                      << "width: " << w << "; height: " << h << "; margin: 0; padding: 0;"
                      << " }\n";
            }
            body << "\n</div>\n</div>\n</body>\n";
        }
        // The head comes after the body has been composed because both branches above are still
        // adding to the style and viewport it takes.
        WriteXHTMLHead(text, title, m_fileLocations.m_cssFilename, m_options.m_rtl ? ebTEXT_RTL : 0,
                       &m_options, &style, &viewport);
        text << body << "</html>\n";
    }
    RegisterUnique(imageEntry, imagePath);
    WriteGeneratedPage(pageEntry, pagePath, text);
    return true;
}

// Shared last step of the cover, contents and title pages. The write reports nothing back, so the
// file's presence on disk decides whether it is registered; a page that is not there gets no
// entry, and the callers still return true.
void ebEpubGenerator::WriteGeneratedPage(const wxString& entry, const wxString& path, const wxString& text)
{
    EnsureFolderOf(path);
    WriteEpubTextFile(path, text, "UTF-8");
    if (wxFileName::FileExists(path))
        RegisterUnique(entry, path);
}

// Builds one linked line for each listed file, in the order of m_htmlFiles, so the files and their
// titles have to be in place before this runs. Files added later do not appear on the page.
bool ebEpubGenerator::WriteContentsPage()
{
    if (!m_options.m_generateTOC)
        return true;
    const ebGeneratedContentInfo names(m_options);
    const wxString entry = ContentEntryName(names.m_tocFileName);
    const wxString path = JoinPath(m_fileLocations.m_workingFolder, entry);
    const wxString heading = EscapeXMLEntitiesCopy(GetLocalizedString(names.m_tocTitle));

    wxString text;
    WriteXHTMLHead(text, heading, m_fileLocations.m_cssFilename, m_options.m_rtl ? ebTEXT_RTL : 0, &m_options,
                   nullptr, nullptr);
    const wxString tag = HeadingElementName(m_options.m_tocHeadingLevel);
    const wxString headingClass =
        m_options.m_tocHeadingClass.empty() ? "toc_heading" : m_options.m_tocHeadingClass;
    const wxString entryClass = m_options.m_tocEntryClass.empty() ? "p_toc" : m_options.m_tocEntryClass;
    const wxString element = m_options.m_useDiv ? "div" : "p";
    text << "<body" << (IsEpub3(m_options) ? " epub:type=\"toc\"" : "") << ">\n"
         << "<" << tag << " class=\"" << EscapeXMLEntitiesCopy(headingClass)
         << "\"><a id=\"tableofcontents\"/>" << heading << "</" << tag << ">\n\n";

    const ebHtmlFileArray& files = m_fileLocations.m_htmlFiles;
    for (size_t i = 0; i < files.GetCount(); ++i) {
        const ebHtmlFile& file = files[i];
        wxString link = FileLink(i);
        const bool listable = file.m_filename.empty() || file.IsHtml() || file.IsText();
        // An entry without a file name of its own can still be listed, provided FileLink finds a
        // link for it. Files that are neither HTML nor text, such as pictures or fonts, are passed
        // over, and a file whose guide type is "toc" is left out so that the contents do not list
        // a contents page.
        if (link.empty() || !listable || !file.m_showInToc || file.m_guideType == "toc")
            continue;
        link.Replace("\\", "/");
        text << "<" << element << " class=\"" << EscapeXMLEntitiesCopy(entryClass) << "\""
             << (m_options.m_rtl ? " dir=\"rtl\"" : "") << "><a href=\"" << EscapeXMLEntitiesCopy(link)
             << "\">" << EscapeXMLEntitiesCopy(file.m_title) << "</a></" << element << ">\n";
    }
    text << "</body>\n</html>\n";
    WriteGeneratedPage(entry, path, text);
    return true;
}

// All values from the book's basic information are escaped once at the top, so the lines below can
// insert them as they are. Author, contributors, publisher and date are optional, and an empty one
// leaves out its whole heading rather than an empty element.
bool ebEpubGenerator::WriteTitlePage()
{
    if (!m_options.m_generateTitlePage)
        return true;
    const ebGeneratedContentInfo names(m_options);
    const wxString entry = ContentEntryName(names.m_titlePageFileName);
    const wxString path = JoinPath(m_fileLocations.m_workingFolder, entry);
    const wxString title = EscapeXMLEntitiesCopy(m_basicInfo.GetTitle());
    const wxString author = EscapeXMLEntitiesCopy(m_basicInfo.GetAuthor());
    const wxString contributors = EscapeXMLEntitiesCopy(m_basicInfo.GetContributors());
    const wxString publisher = EscapeXMLEntitiesCopy(m_basicInfo.GetPublisher());
    const wxString date = EscapeXMLEntitiesCopy(m_basicInfo.GetDate());
    const wxString style = "style=\"text-align: center; text-indent: 0em;\"";
    const bool kindle = m_options.m_generateMobipocket || m_options.m_kindleFormat;

    wxString text;
    WriteXHTMLHead(text, title, m_fileLocations.m_cssFilename, m_options.m_rtl ? ebTEXT_RTL : 0, &m_options,
                   nullptr, nullptr);
    text << "<body>\n";
    // The page carries one "titlepage" anchor in either case: before the heading for Kindle
    // output, inside it otherwise. The two conditions must stay opposite, or the id would appear
    // twice or not at all.
    if (kindle)
        text << "<a id=\"titlepage\"/>";
    text << "<h1 " << style << ">" << (kindle ? "" : "<a id=\"titlepage\"/>") << title << "</h1>\n\n";
    if (!author.empty())
        text << "<h2 " << style << ">" << author << "</h2>\n\n";
    if (!contributors.empty())
        text << "<h3 " << style << ">" << GetLocalizedString("Contributions by") << " " << contributors
             << "</h3>\n\n";
    if (!publisher.empty())
        text << "<h3 " << style << ">" << GetLocalizedString("Published by") << " " << publisher
             << "</h3>\n\n";
    if (!date.empty())
        text << "<h3 " << style << ">" << date << "</h3>\n\n";
    text << "</body>\n</html>\n";
    WriteGeneratedPage(entry, path, text);
    return true;
}

// A generated sheet is first written to the css path itself and then takes the same route as one
// supplied by the user: copied into the working folder, then registered. The writing therefore has
// to come before the copy. A failed copy returns false, while a sheet that is simply absent gives
// a message and returns true.
bool ebEpubGenerator::WriteStyleSheet()
{
    const wxString& css = m_fileLocations.m_cssFilename;
    if (css.empty())
        return true;
    const wxString entry = ContentEntryName(MakeRelativeFilePath(css, m_fileLocations.m_projectFolder));
    const wxString target = JoinPath(m_fileLocations.m_workingFolder, entry);
    if (m_options.m_generateCSS) {
        EnsureFolderOf(css);
        const wxString d = m_options.m_rtl ? "direction:RTL; " : "";
        // The paragraph spacing is split evenly above and below, with any fraction dropped: 10
        // gives 5pt on each side, 7 gives 3pt on each side.
        const int spacing = m_options.m_paragraphSpacing / 2;
        wxString text;
        text << ".center { text-align: center;  text-indent: 0em; }\n"
             << ".right { text-align: right; }\n"
             << ".caption { font-weight: bold; }\n"
             << ".noindent { text-indent: 0em; }\n"
             << ".smallcaps { font-variant: small-caps; }\n"
             << ".small { font-size: small; }\n"
             << ".large { font-size: large; }\n"
             << ".note { font-size: small; text-indent: 0em; }\n"
             << ".chapter_heading { text-align: center; text-indent: 0em; margin-top: 20pt; margin-bottom: "
                "20pt; "
                "}\n"
             << ".toc_heading { text-align: center; margin-top: 20pt; margin-bottom: 20pt; }\n"
             << ".p_normal { " << d << "text-indent: " << wxString::Format("%d", m_options.m_firstLineIndent)
             << "mm; margin-top: " << wxString::Format("%d", spacing)
             << "pt; margin-bottom: " << wxString::Format("%d", spacing) << "pt;}\n"
             << ".p_first { " << d << "text-indent: 0mm; margin-top: " << wxString::Format("%d", spacing)
             << "pt; margin-bottom: " << wxString::Format("%d", spacing) << "pt;}\n"
             << ".p_toc { " << d << "text-indent: 10mm; margin-top: 10pt; margin-bottom: 10pt;}\n";
        WriteEpubTextFile(css, text, "UTF-8");
    }
    if (wxFileName::FileExists(css) && !CopyFileIfDifferent(css, target)) {
        AddMessage(wxString::Format(_("Could not copy CSS file %s to %s."), css, target), 0);
        return false;
    }
    // A sheet that is not there is not registered: the archive holds nothing it cannot pack.
    if (wxFileName::FileExists(target))
        RegisterUnique(entry, target);
    else
        AddMessage(wxString::Format(_("The book file %s is missing; it is left out of the book."), css), 0);
    return true;
}
