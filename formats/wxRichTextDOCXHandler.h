#pragma once

// The Word document (DOCX) reader: a zip package of WordprocessingML parts read into a rich-text
// buffer. The package is outside input: it is opened through the checked zip reader and every part
// through the safe XML reader, and relationship targets that leave the package are never opened. It
// loads and cannot save, and it opens no window: callers hand it a stream.

#include "formats/wxImportBookmarkTable.h"
#include "formats/wxRichTextDOCXFields.h"
#include "richtextutils/wxRichTextDocumentMetadata.h"
#include "richtextutils/wxRichTextExtraStyles.h"
#include "richtextutils/wxRichTextNoteInfo.h"

#include <wx/arrstr.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class CheckedZipReader;
class SafeXmlNode;
class wxProgressNotifier;
class wxRichTextSpecialObjectTemplates;
class wxRichTextTable;
class wxRichTextTableTemplate;
class wxRichTextTableTemplates;
class wxRichTextBibRefDB;
class wxStringTable;
struct wxDOCXTableStyle;

// The counters of one list style: where each of its ten levels has got to.
struct wxDOCXListStack
{
    wxString m_listStyleName;
    wxString m_numberingId;
    int m_counts[10] = {};
    int m_currentLevel = -1;
};

class wxDOCXListStacks
{
public:
    int FindStack(const wxString& listStyleName) const;
    // The number the paragraph at this level of the list gets. Going deeper starts the level at
    // `start`; staying or coming back up counts on. Numbering instances of one list definition share
    // its counters, except one that overrides a level's start (`overrides`, ten entries, -1 for none,
    // or null): Word counts such an instance as a list of its own.
    int Next(const wxString& listStyleName, const wxString& numberingId, int level, int start,
             const int* overrides);
    void ResetCounts();

private:
    std::vector<wxDOCXListStack> m_stacks;
};

class wxRichTextDOCXHandler : public wxRichTextFileHandler
{
public:
    wxRichTextDOCXHandler(const wxString& name = wxString(), const wxString& extension = wxString(), int type = 0);
    ~wxRichTextDOCXHandler() override;

    bool CanSave() const override { return false; }
    bool CanLoad() const override { return true; }

    bool GetImportImages() const { return m_importImages; }
    void SetImportImages(bool import) { m_importImages = import; }
    const wxString& GetDefaultFontName() const { return m_defaultFontName; }
    void SetDefaultFontName(const wxString& name)
    {
        m_defaultFontName = name;
        m_substitutedFaces.clear();
    }
    // How the faces the document names meet the fonts of this machine: 0 they are kept, 1 the
    // user's table's first choice replaces them even when it is not installed, 2 they are replaced
    // when not installed, 3 as 2 without the user's table, 4 as 3 for paragraph styles only. Faces
    // left without a replacement become the default font. Other numbers count as 2.
    int GetFontSubstitutionMethod() const { return m_fontSubstitutionMethod; }
    void SetFontSubstitutionMethod(int method)
    {
        m_fontSubstitutionMethod = method >= 0 && method <= 4 ? method : 2;
        m_substitutedFaces.clear();
    }
    // The user's replacements: a face and the faces to try for it, separated by commas. Not owned;
    // null for none.
    void SetFontSubstitutions(const wxStringTable* table)
    {
        m_fontSubstitutions = table;
        m_substitutedFaces.clear();
    }
    // The faces taken as installed; until some are given, those the system lists.
    void SetInstalledFontNames(const wxArrayString& names);
    // The face the method makes of one the document names.
    wxString SubstituteFont(const wxString& face) const;
    // Without templates no special objects (bookmarks) are made.
    wxRichTextSpecialObjectTemplates* GetSpecialObjectTemplates() const { return m_templates; }
    void SetSpecialObjectTemplates(wxRichTextSpecialObjectTemplates* templates) { m_templates = templates; }
    wxProgressNotifier* GetProgressNotifier() const { return m_progress; }
    void SetProgressNotifier(wxProgressNotifier* notifier) { m_progress = notifier; }
    // The file being read: messages name it.
    const wxString& GetSourcePath() const { return m_sourcePath; }
    void SetSourcePath(const wxString& path) { m_sourcePath = path; }
    const wxString& GetTabReplacement() const { return m_tabReplacement; }
    // A count of 0 or less keeps tabs; otherwise each tab becomes that many no-break spaces.
    void SetTabReplacementSpaces(int count);

    // One report a line; empty when nothing was worth saying.
    const wxString& GetImportLog() const { return m_importLog; }
    // Why the last load was refused, beginning "Sorry," and naming the file; empty after success.
    const wxString& GetError() const { return m_error; }
    // What the core and custom properties say about the document (and, from the settings, whether
    // left and right pages mirror their margins).
    const wxRichTextDocumentMetadata& GetMetadata() const { return m_metadata; }
    // The sources the package carries, as a citation database; null when it had none that gave an
    // entry. Taking it hands it to the caller.
    const wxRichTextBibRefDB* GetCitationDatabase() const { return m_citations.get(); }
    std::unique_ptr<wxRichTextBibRefDB> TakeCitationDatabase();
    // Off: dates, sequences and references to bookmarks keep the text Word last showed for them.
    // On: no paragraph style keeps a page break before its paragraphs.
    bool GetRemovePageBreaks() const { return m_removePageBreaks; }
    void SetRemovePageBreaks(bool remove) { m_removePageBreaks = remove; }
    bool GetImportCrossReferences() const { return m_importCrossReferences; }
    void SetImportCrossReferences(bool import) { m_importCrossReferences = import; }
    // Page layouts and master pages, one of each per section of the document, in order. The caller
    // may hand styles in before the load: a load adds to them and never empties them, and new names
    // keep clear of those there.
    wxRichTextExtraStyles& GetExtraStyles() { return m_extraStyles; }
    const wxRichTextExtraStyles& GetExtraStyles() const { return m_extraStyles; }
    // The caption sequences of the project, handed in before the load; sequence fields add theirs.
    wxRichTextSequenceDefinitionList& GetSequenceDefinitions() { return m_extraStyles.GetSequenceDefinitions(); }
    // The outline styles of the project, handed in before the load: headings Word numbers through a
    // list are numbered by the first one instead, which the load fills from that numbering.
    wxRichTextOutlineStyleList& GetOutlineStyles() { return m_extraStyles.GetOutlineStyles(); }
    // On: the document's default formatting becomes the default attributes of the buffer's style
    // sheet, with a face and a size, and no style takes it. Off: the styles without a base style take
    // it, and with essential attributes on every paragraph style is given a face and a size.
    bool GetKeepDefaultsInStyleSheet() const { return m_keepDefaultsInStyleSheet; }
    void SetKeepDefaultsInStyleSheet(bool keep) { m_keepDefaultsInStyleSheet = keep; }
    bool GetEnsureEssentialAttributes() const { return m_ensureEssentialAttributes; }
    void SetEnsureEssentialAttributes(bool ensure) { m_ensureEssentialAttributes = ensure; }
    // The names references point at, while a load lasts (emptied once its references are resolved).
    const wxImportBookmarkTable& GetReferenceTable() const { return m_referenceTable; }

    // Fields, in the reader of fields.
    bool HandleFieldChar(const wxString& instruction, wxRichTextCompositeObject* container, const wxString& type,
                         const wxRichTextAttr* runAttributes);
    void PushHyperlinkTarget(const wxString& target) { m_hyperlinkStack.Add(target); }
    wxString GetHyperlinkTarget() const { return m_hyperlinkStack.empty() ? wxString() : m_hyperlinkStack.Last(); }
    wxString PopHyperlinkTarget();
    // The Unicode character of a Wingdings code, or -1 with the character's name when it has none
    // (the name is left alone for a code outside the font).
    int MapSymbolCharacter(int code, wxString& name);

    // Helpers of every reader.
    static SafeXmlNode* FindChild(const wxString& name, const SafeXmlNode* element);
    static wxString GetChildAttribute(const wxString& childName, const wxString& attributeName,
                                      const SafeXmlNode* element);
    static SafeXmlNode* FindNodeByPath(const wxArrayString& path, SafeXmlNode* start);
    // A whole decimal number, or the fallback when the text is none.
    static long ToNumber(const wxString& text, long fallback = 0);
    // A bookmark name as links can carry it; bounded, as a hostile document may write any length.
    static wxString MakeSafeName(const wxString& name);
    wxString GetMappedName(const wxString& key) const;
    // The target of a relationship of the part being read; empty when unknown or outside the package.
    wxString GetRelationshipTarget(const wxString& id) const;
    void AddLogMessage(const wxString& message);
    // False when the user cancelled.
    virtual bool UpdateProgress(const wxString& message);

    // Reads the children of an element into the container; false when the user cancelled.
    bool ImportElements(SafeXmlNode* parent, wxRichTextCompositeObject*& container, int depth,
                        const wxRichTextAttr* inherited);

    // Pictures, text boxes and older (VML) drawings: wxRichTextDOCXPictures.cpp.
    // A width limit below 1 means none; the height limit applies to metafiles only.
    void SetMaxImageSize(int width, int height) { m_maxImageWidth = width; m_maxImageHeight = height; }
    void SetUseSpecifiedImageSize(bool use) { m_useSpecifiedImageSize = use; }
    // The programs that turn WMF and EMF pictures into SVG; an empty name converts nothing. One that
    // runs longer than the time given is stopped and the picture kept as a placeholder.
    void SetMetafileConverters(const wxString& wmf, const wxString& emf, int seconds = 30)
    {
        m_wmfConverter = wmf;
        m_emfConverter = emf;
        m_converterSeconds = seconds;
    }
    // Pictures read from a package another reader opened (the OpenDocument reader shares this
    // picture loading); null when done.
    void UsePackage(CheckedZipReader* package) { m_package = package; }
    bool ImportPicture(SafeXmlNode* drawing, wxRichTextCompositeObject*& container);
    bool ImportShape(SafeXmlNode* drawing, wxRichTextCompositeObject*& container);
    bool ImportVML(SafeXmlNode* pict, wxRichTextCompositeObject*& container);
    // A drawing's picture or text-box shape itself, without its frame inside a group.
    bool ImportPictureElement(const SafeXmlNode* picture, const SafeXmlNode* frame, const SafeXmlNode* anchor,
                              wxRichTextCompositeObject*& container);
    bool ImportShapeElement(const SafeXmlNode* shape, const SafeXmlNode* frame, const SafeXmlNode* anchor,
                            wxRichTextCompositeObject*& container);
    bool ImportVMLElement(const SafeXmlNode* element, wxRichTextCompositeObject*& container);
    // True when the group held anything that came in.
    bool ImportDrawingGroup(const SafeXmlNode* group, wxRichTextCompositeObject*& container);
    // Fills the block from a picture part of the package; false (with a log message where the reason
    // matters to the writer) when none could be made. Metafiles come back rendered as PNG, so svgPath
    // stays empty.
    bool LoadImageFile(const wxString& name, wxRichTextImageBlock& block, wxString& svgPath, int width, int height);
    // The HTML copy of the document ("Report.html" beside "Report.docx") names the pictures it saved
    // for the document's own metafiles, which cannot be drawn here. Its picture of that name fills the
    // block; false when there is none, or it lies outside the document's folder or cannot be read.
    bool LoadHTMLCompanionImage(const wxString& key, wxRichTextImageBlock& block);
    // Reads the names and sources of the companion's pictures; false only when path is empty.
    bool ReadHTMLCompanionImages(const wxString& path);
    // The path of the companion's picture of that name; "" when there is none.
    wxString FindHTMLCompanionImage(const wxString& key) const;
    bool ReadDrawingProperties(const SafeXmlNode* docPr, wxRichTextProperties& properties, wxString& link);
    bool ReadAnchor(const SafeXmlNode* anchor, wxRichTextAttr& attributes, wxRichTextCompositeObject*& container,
                    bool& newParagraph);
    bool ReadShadow(const SafeXmlNode* effects, wxRichTextAttr& attributes);
    bool ReadLine(const SafeXmlNode* line, wxRichTextAttr& attributes);
    static wxString GetElementText(const SafeXmlNode* element);

protected:
    bool DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream) override;
    bool DoSaveFile(wxRichTextBuffer*, wxOutputStream&) override { return false; }

private:
    struct StyleRecord
    {
        wxString m_id;
        wxString m_name;
        wxString m_type;
        wxString m_basedOn;
        wxString m_numberingId;
        // The list level the style's own numbering names (0 when it names none).
        int m_numberingLevel = 0;
        int m_outlineLevel = -1;
        wxRichTextAttr m_runAttributes;
        wxRichTextAttr m_paragraphAttributes;
    };
    struct NumberingLevel
    {
        wxString m_format;
        wxString m_text;
        int m_start = 1;
    };

    void ResetImportState();
    bool Refuse(const wxString& reason);
    bool ReadPart(const wxString& entryName, class SafeXmlDocument& document, bool required,
                  bool keepWhitespace = true);
    // Every source list among the package's custom XML parts, into the citation database.
    void ReadSourceLists();
    bool ReadRelationships(const wxString& relsEntry);
    void ReadCoreProperties(const wxString& entryName);
    void ReadCustomProperties(const wxString& entryName);
    void ReadStyles(SafeXmlNode* root, bool firstPart);
    void ReadNumbering(SafeXmlNode* root);
    void ReadTheme(const SafeXmlNode* root);
    // The theme's colour of a slot, by its theme name ("accent1", "dk1") or its WordprocessingML name
    // ("text1", "background1", "hyperlink"); invalid when the theme has none.
    wxColour GetThemeColour(const wxString& slot) const;
    // A "w:shd" element's fill; invalid when it has none.
    wxColour ReadShading(const SafeXmlNode* shading) const;
    void ReadRunProperties(const SafeXmlNode* rPr, wxRichTextAttr& attributes);
    void ReadParagraphProperties(const SafeXmlNode* pPr, wxRichTextAttr& attributes);
    void AddStylesToSheet();
    // Word's styles mostly name the theme's typefaces rather than a face of their own: the body
    // typeface becomes the document's default face, the heading typeface that of the styles naming it.
    void ApplyThemeFonts(bool defaultsOnly);
    bool ImportParagraph(SafeXmlNode* element, wxRichTextCompositeObject*& container, int depth);
    bool ImportRun(SafeXmlNode* element, wxRichTextParagraph* paragraph, const wxRichTextAttr& paragraphAttributes);
    void AddText(wxRichTextParagraph* paragraph, const wxString& text, const wxRichTextAttr& attributes);
    wxString ListStyleNameFor(const wxString& numberingId) const;
    void ReportElement(const wxString& name);
    void StartBookmark(const SafeXmlNode* element, wxRichTextCompositeObject* container);
    void EndBookmark(const SafeXmlNode* element, wxRichTextCompositeObject* container);
    void PlaceWaitingRanges(wxRichTextParagraph* paragraph);
    // Bookmarks around text are marked as ranges: references to them are asked for and the
    // program has ranges.
    bool InReferenceMode() const;

    // Tables and their styles (wxRichTextDOCXTables.cpp).
    wxColour ThemeColourWithTint(const wxString& slot, const wxString& tint, const wxString& shade) const;
    bool ReadBorder(wxTextAttrBorder& border, wxTextAttrDimension* spacing, const SafeXmlNode* element) const;
    void ReadBorders(wxRichTextAttr& attributes, const SafeXmlNode* group, bool readSpacing) const;
    void ReadCellMargins(wxRichTextAttr& attributes, const SafeXmlNode* group) const;
    void ReadTableProperties(wxRichTextAttr& attributes, const SafeXmlNode* tblPr, wxRichTextProperties& properties);
    void ReadRowProperties(wxRichTextAttr& attributes, const SafeXmlNode* trPr) const;
    void ReadCellProperties(wxRichTextAttr& attributes, const SafeXmlNode* tcPr) const;
    void ReadTableStyle(const SafeXmlNode* element, const wxString& id, const wxString& name);
    void ReadTableStyleTemplate(const SafeXmlNode* element, const wxString& id);
    static void ApplyTableLook(const wxRichTextProperties& look, wxRichTextTableTemplate& tableTemplate);
    // False when the user cancelled; a table nested too deep or too large comes in as its paragraphs.
    bool ImportTable(SafeXmlNode* element, wxRichTextCompositeObject* container, int depth);
    void FinishTableCell(wxRichTextCell* cell, const wxRichTextAttr& cellAttributes);
    wxString TableContainerStyleName();
    // Numbering (wxRichTextDOCXNumbering.cpp).
    int ReadNumberingLevel(const SafeXmlNode* level, wxRichTextAttr& attributes);
    // After the body: dropped capitals, style clean-up and automatic styles
    // (wxRichTextDOCXPostProcess.cpp).
    void PostProcess();
    void MergeDropCapitals();
    // The theme's typefaces, before styles take them, then the faces of the styles the document
    // brought; styles the sheet already held are the caller's and keep theirs.
    void SubstituteThemeFonts();
    void SubstituteStyleFonts();
    void RepairInternalLinks();
    // Word's heading numbering into the outline style, and the headings numbered by it.
    void ConvertHeadingNumbering();
    // Where the document's default formatting ends up.
    void ApplyDocumentDefaults();
    // Word's contextual spacing: consecutive paragraphs of such a style lose the space between them.
    int ApplyContextualSpacing(wxRichTextParagraphLayoutBox* container);
    // Word lets a style give one of its indents and take the other from its base style
    // (wxRichTextDOCXStyleIndents.cpp).
    void RecordStyleIndents(const wxString& styleName, const SafeXmlNode* indent);
    void CompleteInheritedIndents();
    // Notes and comments, in the reader of notes.
    bool ReadNotesAndComments(const wxString& prefix);
    void ImportNoteReference(const SafeXmlNode* element, wxRichTextCompositeObject* container);
    void ImportCommentRange(const SafeXmlNode* element, wxRichTextCompositeObject* container, bool start);
    bool ReadComment(const wxString& id, wxRichTextNoteInfo& note) const;
    // Fields and symbols.
    void PlaceFieldObject(const wxDOCXField& field, wxRichTextCompositeObject* container,
                          const wxRichTextAttr* runAttributes);
    // The sequence definition of the category, made when the document's is the first field of it.
    void NoteSequence(const wxString& category, const wxDOCXField& field);
    wxString ReadSymbol(const SafeXmlNode* symbol);
    void InitSymbolTable();
    // Sections, in the reader of sections.
    bool ReadSettings(const SafeXmlNode* settingsRoot);
    bool ReadSectionProperties(const SafeXmlNode* sectionElement, wxString& masterPageName);
    struct HeaderPart
    {
        std::shared_ptr<wxRichTextBuffer> m_content;
        size_t m_objects = 0;
    };
    // A header or footer part read into a buffer, once however many sections name it; null when it
    // cannot be read.
    const HeaderPart* ReadHeaderPart(const wxString& target);
    // The base, a blank and the first number from `next` on that no master page (or page layout)
    // has.
    wxString NextFreeName(const wxString& base, int& next, bool masterPages) const;
    bool ApplySectionProperties(const SafeXmlNode* sectionElement, wxRichTextCompositeObject* container,
                                wxRichTextParagraph* paragraph);

    bool m_importImages = true;
    wxString m_defaultFontName = "Times New Roman";
    int m_fontSubstitutionMethod = 2;
    const wxStringTable* m_fontSubstitutions = nullptr;
    wxArrayString m_installedFontNames;
    bool m_installedFontNamesGiven = false;
    // Each face is looked up once a load: a hostile document may name one in thousands of styles.
    mutable std::unordered_map<wxString, wxString> m_substitutedFaces;
    // The names of the styles the sheet held before the load, by kind ("p", "c", "l", "b").
    std::set<std::pair<char, wxString>> m_earlierStyles;
    wxProgressNotifier* m_progress = nullptr;
    wxRichTextSpecialObjectTemplates* m_templates = nullptr;
    wxString m_sourcePath;
    wxString m_tabReplacement;

    wxRichTextBuffer* m_buffer = nullptr;
    CheckedZipReader* m_package = nullptr;
    std::unordered_map<wxString, wxString> m_styleIdMap;
    std::unordered_map<wxString, wxString> m_relationships;
    std::unordered_map<wxString, wxString> m_abstractNumIds;
    // Numbering id to its ten start overrides, -1 where a level has none.
    std::unordered_map<wxString, std::vector<int>> m_numberingItems;
    std::map<wxString, std::vector<NumberingLevel>> m_abstractLevels;
    std::map<wxString, StyleRecord> m_styles;
    std::unordered_map<wxString, wxString> m_themeColours;
    // The theme's heading (major) and body (minor) typefaces by font scheme, and the scheme in use.
    std::map<wxString, wxString> m_majorFonts;
    std::map<wxString, wxString> m_minorFonts;
    wxString m_fontScheme;
    // Ids of the paragraph styles whose text is in the theme's heading typeface.
    wxArrayString m_majorFontStyles;
    std::vector<wxString> m_styleOrder;
    wxString m_defaultParagraphStyleId;
    wxRichTextAttr m_defaultAttributes;
    wxDOCXListStacks m_listStacks;
    wxArrayString m_hyperlinkStack;
    // Bookmarks met between paragraphs, for the start of the next one.
    wxArrayString m_pendingBookmarks;
    std::unordered_set<wxString> m_placedBookmarks;
    bool m_bookmarkBudgetReported = false;
    // Bookmark ranges started and not yet ended, oldest first: id and name.
    std::vector<std::pair<wxString, wxString>> m_openRanges;
    // Ranges whose start or end waits for the next paragraph.
    wxArrayString m_waitingRanges;
    wxArrayString m_reportedNames;
    wxString m_currentPart;
    bool m_pendingPageBreak = false;
    std::map<wxString, std::shared_ptr<wxDOCXTableStyle>> m_tableStyles;
    std::shared_ptr<wxRichTextTableTemplates> m_tableTemplates;
    wxString m_defaultTableStyleId;
    wxArrayString m_contextualSpacingStyles;
    // A style's own indents as written, tenths of a millimetre: left, first line, hanging; absent ones
    // not there.
    std::map<wxString, std::map<wxString, int>> m_styleIndents;
    int m_tableNesting = 0;
    long m_tableCellBudget = 0;
    wxRichTextDocumentMetadata m_metadata;
    std::unique_ptr<wxRichTextBibRefDB> m_citations;
    static constexpr size_t kMostFilledCitations = 5000;
    size_t m_citationsFilled = 0;
    bool m_citationBudgetReported = false;
    // Pictures.
    bool ReadImageFile(const wxString& name, wxRichTextImageBlock& block, int width, int height);
    // A picture's bytes (its name gives the kind and is shown in messages) decoded into the block.
    bool DecodeImageBytes(const wxString& name, std::vector<unsigned char>& bytes, wxRichTextImageBlock& block,
                          int width, int height);
    // Counts the picture against the load's budget; false, with the block emptied, beyond it.
    bool TakePictureBudget(const wxString& shown, wxRichTextImageBlock& block);
    wxArrayString m_htmlImageNames;
    wxArrayString m_htmlImageSources;
    // The companion page is read once per load, also when it is missing or names no picture.
    bool m_htmlImagesRead = false;
    bool ConvertMetafileToSVG(const wxString& name, const std::vector<unsigned char>& bytes, wxRichTextImageBlock& block);
    bool ImportRunObject(SafeXmlNode* element, wxRichTextParagraph*& paragraph, const wxRichTextAttr& attributes);
    void AppendPicture(wxRichTextParagraph* paragraph, const wxString& name, const wxRichTextAttr& attributes,
                       const wxRichTextProperties& drawing, const SafeXmlNode* crop);
    int m_maxImageWidth = -1;
    // Inside a drawing group: its units in those of the page.
    double m_groupScaleX = 1;
    double m_groupScaleY = 1;
    // Inside an older (VML) group: tenths of a millimetre per unit of its members; 0 outside one.
    double m_vmlScaleX = 0;
    double m_vmlScaleY = 0;
    int m_maxImageHeight = -1;
    bool m_useSpecifiedImageSize = true;
    wxString m_wmfConverter = "wmf2svg";
    wxString m_emfConverter = "emf2svg-conv";
    int m_converterSeconds = 30;
    // Pictures already read in this load, by part name, and the bytes of all pictures made so far.
    std::map<wxString, wxRichTextImageBlock> m_loadedPictures;
    size_t m_pictureBytes = 0;
    bool m_pictureBudgetReported = false;
    // A paragraph that a centred drawing started, for the runs after it.
    wxRichTextParagraph* m_continuation = nullptr;

    // Notes by their id, read before the body; each reference takes a copy.
    std::map<wxString, std::unique_ptr<wxRichTextParagraphLayoutBox>> m_footnotes;
    std::map<wxString, std::unique_ptr<wxRichTextParagraphLayoutBox>> m_endnotes;
    std::map<wxString, wxRichTextNoteInfo> m_comments;
    // Notes are copied into each reference: what all copies may hold, and whether notes are being
    // read (a reference inside a note makes nothing, or notes could copy each other without end).
    size_t m_copiedNoteLength = 0;
    bool m_readingNotes = false;
    // Header and footer parts by name, read once however many sections name them.
    std::map<wxString, HeaderPart> m_headerParts;
    size_t m_headerFooterObjects = 0;
    bool m_headerBudgetReported = false;
    wxString m_fieldInstruction;
    bool m_inFieldInstruction = false;
    // Fields whose "separate" came and whose "end" has not; innermost last.
    std::vector<wxDOCXField> m_openFields;
    wxString m_fieldText;
    bool m_collectFieldText = false;
    bool m_importCrossReferences = false;
    wxImportBookmarkTable m_referenceTable;
    bool m_removePageBreaks = false;
    // A heading paragraph was put in a list: only then is the content of every note searched for
    // headings numbered by Word.
    bool m_listedHeadings = false;
    bool m_keepDefaultsInStyleSheet = false;
    bool m_ensureEssentialAttributes = true;
    // Paragraphs holding a dropped capital, with the lines it drops.
    std::vector<std::pair<wxRichTextParagraph*, int>> m_dropCapitals;
    std::vector<int> m_symbolCodes;
    std::vector<int> m_symbolCodePoints;
    std::vector<wxString> m_symbolNames;
    wxRichTextExtraStyles m_extraStyles;
    size_t m_sectionCount = 0;
    int m_nextLayoutNumber = 1;
    int m_nextMasterPageNumber = 1;
    wxString m_importLog;
    wxString m_error;

    wxDECLARE_CLASS(wxRichTextDOCXHandler);
};
