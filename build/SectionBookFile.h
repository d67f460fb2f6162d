#pragma once

// Book sections turned into pages: the steps a section's text goes through before the page
// assembly writes it, and the pages of sections joined into one file.

#include <wx/string.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class ebEpubGenerator;
class ebHtmlFile;
class qbFixedLayoutDocument;
class qbWrittenImages;
class qbBuildConfiguration;
class qbHTMLPageContext;
class qbProject;
class qbSectionProperties;
class wxRichTextAttr;
class qbTextSectionScrap;
class wxProgressNotifier;
class wxRichTextBuffer;
class wxRichTextHTMLAdvHandler;
class wxRichTextParagraph;
class wxRichTextStyleSheet;

// For each section that went into another section's page: that page's file name and the place in
// it where the section starts.
using qbJoinedPageMap = std::map<long, std::pair<wxString, wxString>>;

// A message of the build about one section, from the program.
void AddSectionMessage(qbProject& project, int severity, const wxString& text, const wxString& untranslated,
                       const wxString& hint, int documentId);

// The section's text, read into the empty buffer given (or the one the update before the build
// decoded, which replaces it) and prepared for the writer; the section itself does not change. A
// text that cannot be read gives an empty buffer and an error.
void PrepareSectionText(qbProject& project, qbTextSectionScrap& section, qbBuildConfiguration& configuration,
                        wxRichTextHTMLAdvHandler& writer, std::unique_ptr<wxRichTextBuffer>& text,
                        wxRichTextStyleSheet* styleSheet, const wxString& formatId);

// After the writer wrote a section's page: what it had to leave out of the page (characters XHTML
// does not allow, pictures that could not be read) is reported as warnings naming the section.
void ReportContentLeftOut(qbProject& project, const wxRichTextHTMLAdvHandler& writer,
                          qbTextSectionScrap& section);

// Whether the section whose text starts with that paragraph, at that depth below the Content folder,
// goes on in the page before it, as "Suppress section breaks" says: "avoid-page-break" (its style
// matches "Styles suppressing page break before" or breaks the page before itself), "styles" (its
// style matches one of the patterns) or "document-depth" (it lies at least that deep, from 2).
bool SuppressSectionBreak(const qbBuildConfiguration& configuration, int depth, wxRichTextParagraph* first,
                          wxRichTextStyleSheet* styleSheet);

// Writes the sections, in book order, as pages where every section that goes on in the page before
// it joins that page; its own file record goes, and links to it lead to its start in that page.
// False when a page could not be written or the user cancelled.
bool WriteJoinedBookPages(qbProject& project, const std::vector<qbTextSectionScrap*>& sections,
                          wxRichTextHTMLAdvHandler& writer, qbBuildConfiguration& configuration,
                          qbHTMLPageContext& pageContext, ebEpubGenerator& generator,
                          wxRichTextStyleSheet* styleSheet, wxProgressNotifier* progress,
                          const wxString& formatId, qbJoinedPageMap& joined);

// The sections, in book order, prepared and joined into one text for the writers of whole-book
// documents: links between sections become links to places in that text (a section's own start
// gets an id when a link asks for it), links to places the book does not hold lose their target,
// and mark sees each prepared text before its paragraphs join the book. False when the user
// cancelled through the notifier.
bool JoinBookSections(qbProject& project, const std::vector<qbTextSectionScrap*>& sections,
                      wxRichTextHTMLAdvHandler& writer, qbBuildConfiguration& configuration,
                      ebEpubGenerator& generator, wxRichTextStyleSheet* styleSheet, const wxString& formatId,
                      const wxString& fileName, wxRichTextBuffer& book,
                      const std::function<void(qbTextSectionScrap&, wxRichTextBuffer&)>& mark,
                      wxProgressNotifier* progress);

// Once every page is written: the links from one page to a place another page does not define
// lose their target (their text stays), each with a warning that names its section and the
// bookmark; readers cannot follow them and validators count them as errors. The number of links
// taken out, or -1 when a page could not be rewritten.
int RemoveUndefinedPageFragments(qbProject& project, ebEpubGenerator& generator);

// The basic style a page's text is written with: the sheet's "Normal" paragraph style (the
// standard font in black without one), without indents or paragraph spacing, single spaced.
wxRichTextAttr MakeBasicStyle(wxRichTextStyleSheet* styleSheet);

// The body element's attributes from the section's advanced properties: its class, its Epub type
// (Epub 3 only) and its language.
wxString BodyAttributes(const qbSectionProperties& properties, int epubVersion);

// Converts the section for a book build: a prepared working copy of its text becomes its page in the
// build's content folder. Reports "Generating %s..." through the notifier and gives up when the
// notifier refuses. Further files the conversion makes go on extraFiles with the file-list position
// they follow; the page's manifest properties come back in manifestProperties. False on failure or
// cancel.
bool WriteBookFile(qbTextSectionScrap& section, qbProject& project, int& sectionCounter,
                   wxRichTextHTMLAdvHandler& writer, qbBuildConfiguration& configuration,
                   qbHTMLPageContext& pageContext, ebEpubGenerator& generator, qbWrittenImages* images,
                   ebHtmlFile& file, std::vector<std::pair<ebHtmlFile, int>>& extraFiles,
                   wxRichTextStyleSheet* styleSheet, wxProgressNotifier* progress, const wxString& formatId,
                   bool preview, wxString& manifestProperties);

// Writes the fixed-layout page for a book build: alone, with the partner page to its right in one
// file, or, with a second record, split into its left half (file) and right half (second). Reports
// "Generating %s..." through the notifier and gives up when it refuses. False on failure or cancel.
bool WriteBookPage(qbFixedLayoutDocument& page, qbProject& project, qbFixedLayoutDocument* partner,
                   qbBuildConfiguration& configuration, qbHTMLPageContext& pageContext,
                   ebEpubGenerator& generator, qbWrittenImages* images, ebHtmlFile& file, ebHtmlFile* second,
                   wxRichTextStyleSheet* styleSheet, wxProgressNotifier* progress);
