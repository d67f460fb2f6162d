#pragma once

// The book build of one project: the compile command's driver, the format dispatcher, the Epub and
// Kindle builder behind every HTML-based book, the update of the book's generated sections, and the
// preparation of each section's working copy for a writer. It is handed the project and calls down
// into the project model, the document kinds and the writers; nothing below calls it back, apart from
// the document output service it installs (see InstallBookBuild).
//
// A builder holds nothing of its own but the project: make one wherever a build step is needed.

#include "project/qbProject.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>
#include <vector>

class cdCoverDesign;
class ebEpubGenerator;
class ebHtmlFile;
class qbBookmarkIndex;
class qbBuildConfiguration;
class qbExportFormat;
class qbHTMLPageContext;
class qbSectionProperties;
class qbSectionSourceMap;
class qbTextSectionScrap;
class wxAutomaticStylesHelper;
class wxImageFileRegistry;
class wxProgressNotifier;
class wxRichTextFastStyleSheet;
class wxRichTextFootnoteArray;
class wxRichTextFootnotesInfo;
class wxRichTextHTMLAdvHandler;
class wxRichTextLineNumbers;
class wxRichTextLinkSpec;
class wxRichTextOutlineStyle;
class wxRichTextSequenceDefinitionList;
class wxSMILFile;
class wxSMILFileBundle;
class wxSMILNode;
class wxTextOutputStream;
class wxWindow;
struct qbUpdateOptions;

class qbBookBuilder
{
public:
    explicit qbBookBuilder(qbProject& project) : m_project(project) {}

    qbProject& GetProject() const { return m_project; }

    // The compile road.

    // The one road of every build: saves the project, runs the pre-compile command, makes the
    // books through the format dispatcher, runs the post-compile command after a successful
    // generation, and shows the messages. Messages are collected in a scope of their own, so a
    // compile inside another keeps the outer messages. True when generation succeeded and the
    // build added no error.
    bool Compile(const wxArrayInt& files, qbBuildConfiguration* configuration, const qbExportFormat* format,
                 const wxString& outputPath, bool checkAfterBuild, wxWindow* parent,
                 wxProgressNotifier* notifier);

    // The book file the pre- and post-compile commands refer to: the given path when the caller
    // chose it (an export format, or the flag qbBUILD_GIVEN_PATH), else the book file of the first
    // format asked for (Epub or Kindle, HTB, CHM, ODT, text, MP3, HTML).
    wxString GetCommandBookPath(const qbBuildConfiguration* configuration, const wxString& outputPath,
                                const qbExportFormat* format, int flags) const;

    // Brings the book's generated content (drawings, fields and numbering, contents, index,
    // bibliography and endnotes pages, included content) up to date before the formats are made: the
    // steps the project marks for automatic rebuilding. A read-only project is built as it stands.
    // False stops the build without a message of its own.
    bool PrepareGeneratedContent(wxWindow* parent, wxProgressNotifier* progress);
    // Makes every format the configuration switches on (or only the export format's, compared
    // without regard to case) in the fixed order, logging each start and finish, and stops at
    // the first generator that fails. The configuration and its string table are in force for
    // the call. bookPath: empty, or the caller's path, used as it is for every format with the
    // flag qbBUILD_GIVEN_PATH; it comes back as the last format left it. True when every format
    // asked for was made.
    bool GenerateBook(const wxArrayInt& selection, qbBuildConfiguration* configuration,
                      wxProgressNotifier* progress, wxString& bookPath, wxString& sizeSummary,
                      wxWindow* parent, int flags, const qbExportFormat* exportFormat);

    // Checks the configuration's built Epub with the outside validator and adds its findings to
    // both message lists (emptied first when standalone, and then shown). True only when the
    // checker gave a verdict: it ran to its end and its summary agrees with the findings read;
    // otherwise an error says why there is none. False too when nothing was checked.
    bool RunEpubCheck(qbBuildConfiguration* configuration, wxProgressNotifier* notifier, bool standalone);

    // The Check command: the checker run with its own progress window (none in quiet mode).
    bool CheckEbook(qbBuildConfiguration* configuration, bool standalone);

    // The Export command for scraps: the chosen documents of the Scraps folder written as one
    // OpenDocument file at the path, with the project saved first and the export's own messages
    // shown afterwards. False, with an error, when the file could not be made.
    bool ExportScraps(qbBuildConfiguration* configuration, const wxString& path, const wxArrayInt& selection,
                      wxWindow* parent);

    // The Epub and Kindle book, and the book builder behind every HTML-based output.

    // The Epub/Kindle format of a compile: a generator made from the project's metadata and Epub
    // options runs the builder; the working folders go afterwards when the settings ask for it.
    // formatId: "epub", or "mobi" for a Kindle-only build through the converter.
    bool GenerateEpubAndKindle(const wxArrayInt& selection, qbBuildConfiguration* configuration,
                               wxProgressNotifier* progress, wxString& bookPath, wxString& sizeSummary,
                               wxWindow* parent, int flags, const qbExportFormat* exportFormat,
                               const wxString& formatId);

    // Fills the generator from the configuration, converts the book sections into pages in the
    // build's content folder, writes the style sheet and runs the Epub writer (and the Kindle
    // converter). Empty folders are made and handed back. formatName: empty for Epub and Kindle,
    // "HTML" for the HTML-based books. With a preview document only that one is converted and
    // nothing is packed. False when the book could not be made.
    bool GenerateEbook(const wxArrayInt& selection, ebEpubGenerator& generator,
                       qbBuildConfiguration* configuration, qbHTMLPageContext& pageContext,
                       wxProgressNotifier* progress, wxString& bookPath, wxString& sizeSummary,
                       wxWindow* parent, int flags, const qbExportFormat* exportFormat,
                       wxString& sourceFolder, wxString& buildFolder, bool cover, const wxString& formatName,
                       tsDocument* previewDocument, const wxString& formatId);

    // The web book and the help book, made from the pages the builder writes in its HTML mode.

    // The web book: every book section as its page, with the style sheet, pictures and contents page,
    // in the book's own folder (the book path without its extension), which is put in place only
    // when complete; or, with "Single HTML page", one page holding its CSS and pictures at the book
    // path. Without qbBUILD_GIVEN_PATH the book path comes from the configuration. False when the
    // book could not be made; the previous one is then as it was.
    bool GenerateHTMLBook(const wxArrayInt& selection, qbBuildConfiguration* configuration,
                          wxProgressNotifier* progress, wxString& bookPath, wxWindow* parent, int flags);

    // The help book: the pages with the help project, contents and index files gathered in a working
    // folder beside the project file, then zipped into an HTB file, or, with flag 1, compiled into a
    // CHM file by the help compiler (the settings' one, else chmcmd on PATH). Without a compiler
    // the build says which program and package are missing and writes the HTB beside the book
    // instead, so that the machine still has the help book. Flags as GenerateHTMLBook's, plus 1 for
    // CHM. False when the asked form could not be made; the previous book is then as it was.
    bool GenerateHelpBook(const wxArrayInt& selection, qbBuildConfiguration* configuration,
                          wxProgressNotifier* progress, wxString& bookPath, wxWindow* parent, int flags);

    // The book as plain text or Markdown: one file, a file per section, a zip of those, or a text
    // bundle, as the configuration's "Text packaging" says. Everything is written under working
    // names and moved into place only when complete, so a build that fails or is cancelled leaves
    // the previous output as it was. Without qbBUILD_GIVEN_PATH the path becomes the
    // configuration's text book path.
    bool GenerateTextBook(const wxArrayInt& selection, qbBuildConfiguration* configuration, wxString& bookPath,
                          int flags, wxProgressNotifier* progress);

    // Starts the notifier's "Create Ebook" task over the book sections plus the extra steps; false
    // without a notifier.
    bool BeginBuildProgress(wxProgressNotifier* progress, int extraSteps);

    // Cover of a book build: the configuration's design rendered into the build's content folder
    // as "CoverDesign.jpg" or "CoverDesign.png" (format "JPEG", "PNG" or "Original") and named as
    // the generator's cover picture; the rendered size goes out, -1 when unknown. False, and no
    // picture, when the design cannot be rendered or written.
    bool RenderCoverImage(ebEpubGenerator& generator, cdCoverDesign& design, int quality, const wxString& format,
                          int width, int& outWidth, int& outHeight);

    // Sets the book HTML writer up for this project and the configuration, before its first page:
    // versions, markup, pictures, CSS, typography, Kindle and Apple adjustments, the application's
    // font lists; the pictures already written in this build (may be none) are shared with it.
    // Also sets the object templates' media-object switch and drawing-object options, which stay
    // in force after the call. True.
    bool ConfigureHTMLWriter(const qbBuildConfiguration& configuration, wxRichTextHTMLAdvHandler& writer,
                             wxImageFileRegistry* writtenImages);

    // Writes one converted book section as its page file in the book's content folder: page
    // anchors go into the page context's page map, the writer's body is wrapped in the page's
    // decorations, head and bottom script, and the pictures the writer produced join the book's
    // file list. False when the writer or the save failed (no page is written then).
    bool AssembleSectionPage(wxRichTextHTMLAdvHandler& writer, const qbBuildConfiguration& configuration,
                             qbHTMLPageContext& pageContext, ebEpubGenerator& generator,
                             qbTextSectionScrap& section, qbSectionProperties& properties,
                             wxRichTextBuffer& buffer, ebHtmlFile& page, wxRichTextStyleSheet* styleSheet,
                             wxProgressNotifier* progress);

    // The @font-face rules of the embedded fonts, into the book's style sheet. True.
    bool WriteEmbeddedFonts(wxTextOutputStream& stream, qbBuildConfiguration* configuration,
                            ebEpubGenerator& generator);

    // Writes the pronunciation lexicons the project builds from string tables as PLS files into
    // the book's content folder and adds every lexicon file of the project to the book's file
    // list, each once. The configuration may be none. True.
    bool AddPronunciationLexicons(const qbBuildConfiguration* configuration, ebEpubGenerator& generator);

    // One lexeme per table entry not yet in writtenKeys (which it joins): the "|"-separated
    // written forms of its name and its value as the pronunciation. True.
    bool WriteLexemes(wxTextOutputStream& stream, wxSortedArrayString& writtenKeys,
                      const wxStringTable& table);

    // Builds the media overlay of one book section into smil and writes it at the SMIL path in the
    // book's content folder (Epub 3 dialect, or DAISY when the configuration makes a talking book),
    // adding it to the book's file list. Without timings every spoken paragraph is listed (those
    // without an "Id" get one from the text-id counter); with timings only objects whose label
    // names a clip of the section's timing sets. True.
    bool GenerateMediaOverlay(const wxString& smilPath, wxSMILFile& smil, const wxString& textFileName,
                              wxRichTextBuffer& buffer, qbTextSectionScrap& section,
                              qbSectionProperties& properties, const qbBuildConfiguration* configuration,
                              ebEpubGenerator& generator, bool useTimings, unsigned& textIdCounter);

    // The pattern formatted with the counter (which advances) until the result is not in usedIds,
    // which then holds it.
    static wxString MakeUniqueId(const wxString& pattern, unsigned& counter, wxSortedArrayString& usedIds);

    // Fills the node with the clip the object's label ("Id", else the bookmark of its link) names in
    // the timing sets; false when none does.
    bool MatchTimingClip(wxRichTextObject* object, wxSMILNode& node, wxSMILFileBundle& timings,
                         qbTextSectionScrap& section);

    // Warns about every clip label of the timing sets that the section does not hold.
    void CheckTimingLabels(const wxSortedArrayString& anchors, const wxSMILFileBundle& timings,
                           qbTextSectionScrap& section);

    // Bringing the book's generated sections up to date (Update Book Sections, F9, and the update before every generation).

    // Refreshes every book section that takes its text from a section of another project file
    // (its include file name is set and its include section id is not -1) from that source, read
    // from the file as last saved. A source that cannot be opened or found, or that names this
    // project itself, is reported for that section (a message box when interactive, else a build
    // warning) and the walk goes on. A read-only project is refreshed in memory only. True.
    bool UpdateIncludedContent(bool interactive, wxProgressNotifier* progress, wxWindow* parent = nullptr);

    // Runs the chosen rebuild steps in their fixed order, each announced in the "Update Document"
    // task of the notifier; without options, the steps the project marks for automatic rebuilding.
    // False when the user cancelled (progress window or question).
    bool UpdateSpecialSections(wxWindow* parent, const qbUpdateOptions* options, wxProgressNotifier* progress,
                               bool interactive);

    // The command form: asks about existing images when drawings are to be redone, shows its own
    // progress window unless one is given (none in quiet runs) and keeps the configuration's
    // string table in force for the span of the update.
    bool UpdateDocument(wxWindow* parent, qbUpdateOptions* options, wxProgressNotifier* progress,
                        bool interactive);

    // Rebuilds the endnotes page (the book section with guide type "notes") from the notes of every
    // other section, creating the page when there is none (asking first when interactive). False
    // when there is no page, the user cancelled or the page could not be written.
    bool BuildEndnotesPage(wxWindow* parent, bool interactive, wxProgressNotifier* progress,
                           qbQuobeProjectData* data = nullptr);

    // Replaces the page's text by its title paragraph and the notes, grouped by section when the
    // settings name a group style. True.
    bool WriteEndnotesPage(wxRichTextFootnotesInfo& settings, const wxRichTextFootnoteArray& notes,
                           tsDocument* page, const qbQuobeProjectData* data = nullptr);

    // Heading numbers, fields and drawings of the book's sections.

    // Renumbers the headings of the container with the project's first outline style (the
    // default "Outline" style is added when there is none), numbering only when the outline
    // styles ask for automatic numbering. The counters run on from container to container. The
    // number of headings changed.
    int UpdateOutlineNumbering(wxRichTextParagraphLayoutBox& container, std::vector<int>& counters,
                               wxRichTextSequenceDefinitionList* sequences);

    // Records the bookmarks and headings of every listed section in the index, numbering the
    // headings as the update will.
    void IndexReferences(const tsDocumentList& sections, qbBookmarkIndex& index, std::vector<int>& counters);
    void FillConcordance(qbBookmarkIndex& index, const wxRichTextOutlineStyle& outline, std::vector<int>& counters);

    // Recomputes every field below the container; the number of fields whose value changed.
    int UpdateFieldsInBuffer(qbBookmarkIndex& index, wxRichTextSequenceDefinitionList* sequences,
                             wxRichTextParagraphLayoutBox& container, tsDocument* document, long position);

    // Numbers the headings and recomputes the fields of every book section, in book order, until
    // nothing changes or three passes have run. A section shown in an editor is changed there;
    // another is stored back. True.
    bool UpdateBookFields();

    // Converts the drawings (special objects named "drawing-object") below the container to
    // bitmaps when the configuration's "SVG conversion" asks (mode bit 1 forces it), also inside
    // the content of notes and boxes. A drawing that cannot be converted stays as it is and, with
    // paragraph numbers, becomes a build warning; without, a logged error. The number converted.
    int ConvertDrawingObjects(const qbBuildConfiguration& configuration, const qbSectionSourceMap& sourceMap,
                              tsDocument* document, wxRichTextParagraphLayoutBox& container,
                              wxRichTextObject* containingObject, const wxRichTextLineNumbers* numbers,
                              int mode);

    // Makes the drawing's bitmap from its SVG as the configuration's "SVG conversion" says. Flags:
    // 1 converts even under "Never", 2 also replaces a bitmap under "If bitmap absent", 4 keeps the
    // converter's command out of the log window. 1 when the drawing was converted; 0 otherwise,
    // with the reason appended to error when it failed.
    int ConvertDrawingSVGToPNG(const qbBuildConfiguration& configuration, wxRichTextObject* drawing,
                               wxString& error, int flags);

    // F9's drawing step: converts the drawings of every book section with the mode (1 where no
    // bitmap exists yet, 3 replacing existing ones), storing and saving the sections that changed;
    // an open editor shows the change at once. True.
    bool UpdateDrawingObjects(const qbBuildConfiguration& configuration, int mode);

    // The words of the configuration's project and global hyphenation tables (later entries win);
    // true when there is at least one.
    bool GetHyphenationTable(const qbBuildConfiguration* configuration, std::map<wxString, wxString>& words);

    // Preparing a section's working copy for an output writer.

    // Reports element and "ref" tag objects that open and close out of order, walking the
    // container (the buffer at the top level) and, each with a stack of its own, the content of
    // its notes. The configuration, sheet and format are not consulted.
    void CheckTagPairs(const qbSectionSourceMap& sourceMap, const qbBuildConfiguration* configuration,
                       wxRichTextBuffer* buffer, const wxRichTextLineNumbers& numbers,
                       wxRichTextParagraphLayoutBox* container, wxRichTextObject* enclosing,
                       wxRichTextStyleSheet* styleSheet, tsDocument* document, const wxString& format);

    // Puts the text of the comments that "Comments to include" accepts in front of their comment
    // objects, styled as the configuration asks. True.
    bool InsertCommentTexts(wxRichTextBuffer* buffer, wxAutomaticStylesHelper& styles,
                            const qbBuildConfiguration* configuration);

    // An element start object written in place of its paragraph takes over the paragraph's
    // properties, style name, id and link.
    void PassParagraphToElements(wxRichTextBuffer* buffer);

    // Turns the working copy of a section into what an output writer must see (tags, conditions,
    // comments, generated text, separators, heading numbers) and reports what is wrong with it.
    // format: "odt", "txt" or a word of the HTML family. The section itself is only saved when
    // something else had marked it modified. True.
    bool PreprocessBuffer(const qbSectionSourceMap& sourceMap, const qbBuildConfiguration& configuration,
                          wxRichTextBuffer& buffer, wxRichTextStyleSheet* styleSheet, tsDocument* document,
                          const wxString& format, wxObject* outputHandler = nullptr);

    // Readies one link of a working copy for a writer: gives it the character style of its link
    // style, takes the formatting of the removal attributes off its text and, when the
    // configuration generates no URLs, drops its target (a link without a bookmark loses its URL).
    // 0 when the object is no link or nothing changed; 1 when its formatting changed or its
    // target went; 2 when both.
    int ProcessLink(const qbBuildConfiguration& configuration, wxRichTextObject* object,
                    wxRichTextFastStyleSheet& styleSheet, const wxRichTextAttr& removalAttributes,
                    wxRichTextHTMLAdvHandler* outputHandler);

    // Names in the object's "LinkCharacterStyleName" property the character style the writer
    // gives the link: one carrying a project link style's CSS (its own "linkstyle", else the
    // "Internal link" or "External link" style), a character style a link style applies to, or,
    // with "Preserve exact link formatting", one made from the link's character style. True when a
    // character style was added to the sheet. Without a writer nothing is done.
    bool AssignLinkStyle(const wxRichTextLinkSpec& link, wxRichTextObject* object,
                         wxRichTextStyleSheet* styleSheet, const qbBuildConfiguration* configuration,
                         wxRichTextHTMLAdvHandler* outputHandler);
    // The same for a cross-reference field with the link style the project assigns to
    // cross-references; nothing when it assigns none or one that is switched off.
    bool AssignCrossReferenceLinkStyle(wxRichTextObject* field, wxRichTextStyleSheet* styleSheet,
                                       const qbBuildConfiguration* configuration,
                                       wxRichTextHTMLAdvHandler* outputHandler);

    // Wraps runs of character styles that the accessibility settings map to an element in start
    // and end element objects, within each paragraph of the container and the notes it holds. The
    // owner is the object whose content the container is (none at the top). The number of
    // elements opened.
    int AddPhraseTags(wxRichTextParagraphLayoutBox* container, wxRichTextObject* owner = nullptr);

    // Groups each picture or table with the caption paragraph after (or before) it, as the
    // accessibility settings' caption styles say: a "figure" element with the caption in
    // "figcaption" (Epub 3), else a "div"; a picture's description can become the caption's
    // "details", and figures can ask not to be split across pages. Floating pictures stay as they
    // are. The number of figures made.
    int WrapCaptionedFigures(tsDocument* section, const qbBuildConfiguration& configuration,
                             wxRichTextBuffer& buffer);

    // Wraps the parts of the buffer that mapped heading styles open in section elements with
    // levels, and gives headings their Epub type. documentEpubType is the section's own type: its
    // level is already the section's element. Sections deeper than the first level close before
    // the end matter (the appended notes) when given. A heading more than one level below the
    // previous one is reported and leaves the buffer without section elements.
    void AddSectionTags(const qbSectionSourceMap& sourceMap, const wxRichTextLineNumbers& numbers,
                        wxRichTextBuffer* buffer, tsDocument* document, const wxString& documentEpubType,
                        bool daisy, wxRichTextParagraph* endMatter);

    // Draws the caption paragraph directly below (or above) each image onto the image, as the
    // configuration's "Pre-render image captions" settings say, and removes the caption; anchors
    // of the caption move to the image's paragraph. Floating images and images that cannot be
    // decoded are left alone. Needs a display.
    void PreRenderImageCaptions(const qbBuildConfiguration& configuration, wxRichTextBuffer& buffer,
                                wxRichTextStyleSheet* styleSheet);

    // For OpenDocument output: paragraphs keep with the next one as the configuration's style
    // patterns say, and borderless boxes that only hold a table are dissolved when asked, so that
    // long tables can break across pages. The remaining arguments are not consulted. True.
    bool ApplyOpenDocumentKeepRules(const qbSectionSourceMap& sourceMap,
                                    const qbBuildConfiguration* configuration, wxRichTextBuffer* buffer,
                                    const wxRichTextLineNumbers* numbers = nullptr,
                                    wxRichTextStyleSheet* styleSheet = nullptr,
                                    tsDocument* document = nullptr);

private:
    // The error of a checker run without a verdict, with the last lines of its error output.
    void AddNoVerdictMessage(int status, const wxString& reason, const wxArrayString& errorLines);

    qbProject& m_project;
};

// Registers the book build with the application: the format generators, the build's commands on the
// main menu's keys (Compile, Check) and the document output service through which a document's own
// HTML output asks for the build's preparation of its content. Called once at start-up.
void InstallBookBuild();
// Takes every registration back, at shut-down and in tests.
void RemoveBookBuild();

// The Export menu: one command per export format (qbExportFormat::GetCommandId). The command
// builds a book of the format from the parts of the current project the user picks, into a file
// the user names; with the current document in the Scraps folder, the OpenDocument command
// writes the chosen scraps instead. False when nothing was written.
bool RunExportCommand(int commandId, wxWindow* parent);
// Whether the Export menu's command can be chosen now.
bool CanRunExportCommand(int commandId);
