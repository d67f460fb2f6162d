#pragma once

// The book HTML writer: the settings and per-document state that object templates read and extend while
// they produce their fragments of a document (levels, identifiers already written, phoneme alphabets).

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/hashmap.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtexthtml.h>

#include "formats/wxRichTextHTMLFontSubstitutionTable.h"
#include "foundation/wxUTF8TextSink.h"

#include <memory>
#include <string>
#include <vector>

class wxImageFileRegistry;
class wxRichTextHTMLAdvHandler;
class wxRichTextSpecialObjectTemplates;
class wxAutomaticStylesHelperHTML;
class wxProgressNotifier;
class wxSimpleHtmlStyleRule;
class wxSimpleHtmlStyleSheet;
class wxSimpleHtmlTag;
class wxRichTextHTMLImportContext;
class wxRichTextHTMLImportState;
class wxRichTextHTMLFontSubstitutionTable;
class wxRichTextBoxStyleDefinition;
class wxRichTextCharacterStyleDefinition;
class wxRichTextParagraphStyleDefinition;

// The writer's own handler flags, beside the toolkit's (0x10 to 0x80 and wxRICHTEXT_HANDLER_USE_CSS).
#define wxRICHTEXT_HANDLER_HTML_REPORT_PROGRESS 0x4000
#define wxRICHTEXT_HANDLER_HTML_CONVERT_IMAGES 0x10000
// Structured markup: id attributes instead of name, no center element, list items closed explicitly.
#define wxRICHTEXT_HANDLER_HTML_STRICT 0x20000
#define wxRICHTEXT_HANDLER_HTML_IMPORT_ANCHORS 0x40000
#define wxRICHTEXT_HANDLER_HTML_OPTIMIZE_FOR_IBOOKS 0x80000
// Reading: class names become plain named styles (only without CSS parsing).
#define wxRICHTEXT_HANDLER_HTML_CLASSES_AS_STYLES 0x100000
// Reading: the document's CSS is read, styles come from its rules and element objects are kept.
#define wxRICHTEXT_HANDLER_HTML_PARSE_CSS 0x200000
#define wxRICHTEXT_HANDLER_HTML_KINDLE_ANCHORS 0x400000
#define wxRICHTEXT_HANDLER_HTML_KF7_ALL 0x800000
#define wxRICHTEXT_HANDLER_HTML_KINDLE 0x1000000
// Pictures with transparency are never converted to JPEG.
#define wxRICHTEXT_HANDLER_HTML_KEEP_TRANSPARENT_IMAGES 0x2000000
#define wxRICHTEXT_HANDLER_HTML_NO_HEADING_TEXT_SIZE 0x4000000
#define wxRICHTEXT_HANDLER_HTML_NO_INDENT_FIX 0x8000000
// Kindle builds set the bit above for the newer format, which needs no indent fix: the style sheet
// writes a rule again for it when the two differ.
#define wxRICHTEXT_HANDLER_HTML_KF8_FEATURES wxRICHTEXT_HANDLER_HTML_NO_INDENT_FIX
#define wxRICHTEXT_HANDLER_HTML_SPEECH 0x10000000
// Marks a writer configured for a book build from its configuration.
#define wxRICHTEXT_HANDLER_HTML_BOOK_BUILD 0x8000
// The build also makes a talking book from the same pages.
#define wxRICHTEXT_HANDLER_HTML_DAISY 0x20000000

// The open lists of one container being written, innermost last, with the list style of the last list
// paragraph.
class wxRichTextHTMLParagraphContext
{
public:
    wxArrayInt m_indents;
    wxArrayInt m_levels;
    wxArrayInt m_itemNumbers;
    wxArrayInt m_fontScales;
    // 0 ordered, 1 unordered.
    wxArrayInt m_listKinds;
    wxString m_listStyleName;
    wxRichTextObject* m_soleImage = nullptr;

    size_t GetOpenListCount() const { return m_levels.GetCount(); }
};

// Three bytes shared by the start and the end of one paragraph.
struct wxRichTextHTMLParagraphFlags
{
    // An indentation table was opened (simple HTML).
    bool m_indentTableOpen = false;
    // The last paragraph of its container.
    bool m_lastParagraph = false;
    // The paragraph holds a box or a table.
    bool m_holdsBlockObject = false;
    // Simple HTML: the paragraph's font element was written and is closed with the paragraph.
    bool m_fontElementOpen = false;
};

// Writes a whole element of its own (form controls and the like) in place of an element object's tags.
class wxRichTextHTMLObjectHandler : public wxObject
{
public:
    virtual bool CanHandle(const wxString& tag) const = 0;
    // Appends the element's text to the result; the field is null for objects that are not fields.
    virtual wxString Write(const wxString& result, wxRichTextField* field, int flags,
                           wxRichTextParagraphLayoutBox* buffer, wxRichTextHTMLAdvHandler* writer) = 0;
};

class wxRichTextHTMLAdvHandler : public wxRichTextFileHandler
{
public:
    wxRichTextHTMLAdvHandler(const wxString& name = "HTML", const wxString& extension = "html",
                             int type = wxRICHTEXT_TYPE_HTML);
    // Takes the pictures it put into the memory file system out again.
    ~wxRichTextHTMLAdvHandler() override;

    // 4 by default, 5 for HTML5.
    int GetHTMLLevel() const { return m_htmlLevel; }
    void SetHTMLLevel(int level) { m_htmlLevel = level; }
    // Above 0 while a DTBook document is written.
    int GetDTBookLevel() const { return m_dtbookLevel; }
    void SetDTBookLevel(int level) { m_dtbookLevel = level; }
    int GetSecondaryLevel() const { return m_secondaryLevel; }
    void SetSecondaryLevel(int level) { m_secondaryLevel = level; }

    // Identifiers already written in the current document; each is written once. Case-sensitive.
    bool HasWrittenId(const wxString& id) const { return m_writtenIds.Index(id) != wxNOT_FOUND; }
    // False when it was there already.
    bool AddWrittenId(const wxString& id);
    const wxSortedArrayString& GetWrittenIds() const { return m_writtenIds; }
    // Before each document.
    void ClearDocumentState()
    {
        m_writtenIds.Clear();
        m_manifestProperties.Clear();
    }

    // The package properties the document being written needs ("svg", "mathml", "switch" ...), each
    // once; a build adds them to the document's manifest entry.
    const wxSortedArrayString& GetManifestProperties() const { return m_manifestProperties; }
    void AddManifestProperty(const wxString& name)
    {
        if (m_manifestProperties.Index(name) == wxNOT_FOUND)
            m_manifestProperties.Add(name);
    }

    // Bits of the CSS the writer emits; all by default.
    enum
    {
        CSSCharacter = 0x01,
        CSSParagraph = 0x02,
        CSSBox = 0x04,
        CSSProperties = 0x08,
        CSSAlignment = 0x80
    };
    int GetCSSOutputMask() const { return m_cssOutputMask; }
    void SetCSSOutputMask(int mask) { m_cssOutputMask = mask; }

    // Elements opened and not yet closed, with the text that closes each.
    void PushOpenElement(const wxString& name, const wxString& closingText);
    // The last name; "" when none is open.
    wxString PopOpenElement();
    const wxArrayString& GetOpenElements() const { return m_openElements; }

    // The attributes of an element object's properties, each with its leading space: " xml:lang" and
    // " lang" from "Language" (HTML level 4 or more), the described HTML attributes the level reaches
    // (in a DTBook only an "epub:type" value, written as class), then the raw "Custom attributes".
    virtual wxString WriteAttributeText(const wxRichTextProperties& properties);
    // The class written for a style.
    // Spaces become "_", the prefix goes in front and the result is escaped; with abbreviation on, the
    // short prefix and a running number, the same for the same style in every file of the book.
    virtual wxString MakeCSSClassName(const wxString& styleName, const wxString& prefix,
                                      bool* isNew = nullptr) const;
    virtual wxString MakeValidHTMLId(const wxString& text) const;
    // CSS declarations for a style attribute, as "name: value;" separated by single spaces.
    virtual wxString PropertiesCSS(const wxRichTextProperties& properties);
    virtual wxString CharacterCSS(const wxRichTextAttr& attributes);
    virtual wxString ParagraphCSS(const wxRichTextAttr& attributes);
    virtual wxString BoxCSS(const wxRichTextAttr& attributes);

    // Form-control writers; the registry owns them.
    static void AddObjectHandler(wxRichTextHTMLObjectHandler* handler);
    static void ClearObjectHandlers();
    // The first handler that accepts the tag, or null.
    static wxRichTextHTMLObjectHandler* FindHTMLObjectHandler(const wxString& tag);

    // The phoneme alphabets the reader of the output accepts: comma-separated names, wildcards allowed;
    // empty accepts every alphabet.
    const wxString& GetPhonemeAlphabets() const { return m_phonemeAlphabets; }
    void SetPhonemeAlphabets(const wxString& alphabets) { m_phonemeAlphabets = alphabets; }
    // Pairs up the comma-separated phonemes and alphabets and keeps the pairs whose alphabet is accepted.
    // One phoneme without alphabet is kept with an empty alphabet; fewer alphabets than phonemes keeps
    // nothing. True when a pair was kept.
    virtual bool ChoosePhonemes(const wxString& phonemes, const wxString& alphabets,
                                wxArrayString& chosenPhonemes, wxArrayString& chosenAlphabets) const;

    // Options a build sets before it writes; the comments give the defaults. Style lists are
    // wildcard patterns separated by "|".
    // Point sizes of the HTML font sizes 1 to 7: 8, 10, 12, 14, 18, 24, 36.
    const wxArrayInt& GetFontSizeMapping() const { return m_fontSizeMapping; }
    void SetFontSizeMapping(const wxArrayInt& mapping) { m_fontSizeMapping = mapping; }
    // Tenths of a millimetre; 50.
    int GetBulletWidth() const { return m_bulletWidth; }
    void SetBulletWidth(int width) { m_bulletWidth = width; }
    bool GetUseSVGImages() const { return m_useSVGImages; }
    void SetUseSVGImages(bool use) { m_useSVGImages = use; }
    bool GetConvertHorizontalBar() const { return m_convertHorizontalBar; }
    void SetConvertHorizontalBar(bool convert)
    {
        m_convertHorizontalBar = convert;
        m_fullTextConversion = -1;
    }
    bool GetConvertNonBreakingHyphen() const { return m_convertNonBreakingHyphen; }
    void SetConvertNonBreakingHyphen(bool convert)
    {
        m_convertNonBreakingHyphen = convert;
        m_fullTextConversion = -1;
    }
    bool GetUseDivTag() const { return m_useDivTag; }
    void SetUseDivTag(bool use) { m_useDivTag = use; }
    const wxString& GetNoHyphenationStyles() const { return m_noHyphenationStyles; }
    void SetNoHyphenationStyles(const wxString& styles) { m_noHyphenationStyles = styles; }
    const wxString& GetNoPageBreakAfterStyles() const { return m_noPageBreakAfterStyles; }
    void SetNoPageBreakAfterStyles(const wxString& styles) { m_noPageBreakAfterStyles = styles; }
    const wxString& GetNoPageBreakBeforeStyles() const { return m_noPageBreakBeforeStyles; }
    void SetNoPageBreakBeforeStyles(const wxString& styles) { m_noPageBreakBeforeStyles = styles; }
    bool GetAddThinSpaces() const { return m_addThinSpaces; }
    void SetAddThinSpaces(bool add)
    {
        m_addThinSpaces = add;
        m_fullTextConversion = -1;
    }
    // "&thinsp;".
    const wxString& GetThinSpaceEntity() const { return m_thinSpaceEntity; }
    void SetThinSpaceEntity(const wxString& entity) { m_thinSpaceEntity = entity; }
    const wxString& GetVerbatimParagraphStyles() const { return m_verbatimParagraphStyles; }
    void SetVerbatimParagraphStyles(const wxString& styles) { m_verbatimParagraphStyles = styles; }
    const wxString& GetVerbatimCharacterStyles() const { return m_verbatimCharacterStyles; }
    void SetVerbatimCharacterStyles(const wxString& styles) { m_verbatimCharacterStyles = styles; }
    // "*Preformatted*".
    const wxString& GetPreformattedParagraphStyles() const { return m_preformattedParagraphStyles; }
    void SetPreformattedParagraphStyles(const wxString& styles) { m_preformattedParagraphStyles = styles; }
    const wxString& GetBlockquoteParagraphStyles() const { return m_blockquoteParagraphStyles; }
    void SetBlockquoteParagraphStyles(const wxString& styles) { m_blockquoteParagraphStyles = styles; }
    // "Code*".
    const wxString& GetCodeCharacterStyles() const { return m_codeCharacterStyles; }
    void SetCodeCharacterStyles(const wxString& styles) { m_codeCharacterStyles = styles; }
    // The background that replaces transparency ("White", "Parent", ...) when flattening is on.
    bool GetFlattenImages() const { return m_flattenImages; }
    const wxString& GetFlattenImagesSetting() const { return m_flattenImagesSetting; }
    void SetFlattenImages(bool flatten, const wxString& setting = wxString())
    {
        m_flattenImages = flatten;
        m_flattenImagesSetting = setting;
    }
    bool GetUseDefaultListIndentation() const { return m_useDefaultListIndentation; }
    void SetUseDefaultListIndentation(bool use) { m_useDefaultListIndentation = use; }
    // 80.
    int GetImageQuality() const { return m_imageQuality; }
    void SetImageQuality(int quality) { m_imageQuality = quality; }
    bool GetConvertGIFToPNG() const { return m_convertGIFToPNG; }
    void SetConvertGIFToPNG(bool convert) { m_convertGIFToPNG = convert; }
    bool GetMaxImageWidthIsPercentage() const { return m_maxImageWidthIsPercentage; }
    void SetMaxImageWidthIsPercentage(bool percentage) { m_maxImageWidthIsPercentage = percentage; }
    // 800, -1 and 800; -1 is no limit.
    int GetMaxImageWidth() const { return m_maxImageWidth; }
    void SetMaxImageWidth(int width) { m_maxImageWidth = width; }
    int GetMaxImageHeight() const { return m_maxImageHeight; }
    void SetMaxImageHeight(int height) { m_maxImageHeight = height; }
    int GetMaxImageOptimizationWidth() const { return m_maxImageOptimizationWidth; }
    void SetMaxImageOptimizationWidth(int width) { m_maxImageOptimizationWidth = width; }
    // "Heading".
    const wxString& GetHeadingStylePrefix() const { return m_headingStylePrefix; }
    void SetHeadingStylePrefix(const wxString& prefix) { m_headingStylePrefix = prefix; }
    const wxString& GetLeftMargin() const { return m_leftMargin; }
    const wxString& GetRightMargin() const { return m_rightMargin; }
    const wxString& GetTopMargin() const { return m_topMargin; }
    const wxString& GetBottomMargin() const { return m_bottomMargin; }
    void SetMargins(const wxString& left, const wxString& right, const wxString& top, const wxString& bottom)
    {
        m_leftMargin = left;
        m_rightMargin = right;
        m_topMargin = top;
        m_bottomMargin = bottom;
    }
    // Points added to every font size.
    int GetFontSizeAdjustment() const { return m_fontSizeAdjustment; }
    void SetFontSizeAdjustment(int adjustment) { m_fontSizeAdjustment = adjustment; }
    // Which attribute flags may produce CSS; 0x7FFFFFFF.
    // Attributes written, and read: without wxTEXT_ATTR_FONT_FACE in the character mask an import
    // takes no font faces.
    int GetParagraphAttributeMask() const { return m_paragraphAttributeMask; }
    void SetParagraphAttributeMask(int mask) { m_paragraphAttributeMask = mask; }
    int GetCharacterAttributeMask() const { return m_characterAttributeMask; }
    void SetCharacterAttributeMask(int mask) { m_characterAttributeMask = mask; }
    // Pairs "face: substitute, substitute" separated by ";" or "|".
    const wxString& GetFontSubstitutions() const { return m_fontSubstitutions.GetText(); }
    void SetFontSubstitutions(const wxString& substitutions) { m_fontSubstitutions.Load(substitutions); }
    wxRichTextSpecialObjectTemplates* GetSpecialObjectTemplates() const { return m_specialObjectTemplates; }
    void SetSpecialObjectTemplates(wxRichTextSpecialObjectTemplates* templates)
    {
        m_specialObjectTemplates = templates;
    }
    // Where image files go.
    const wxString& GetTemporaryFolder() const { return m_temporaryFolder; }
    void SetTemporaryFolder(const wxString& folder) { m_temporaryFolder = folder; }
    // The files this handler wrote (its images).
    const wxArrayString& GetImageFiles() const { return m_imageFiles; }
    // With wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_MEMORY: the names of the pictures this handler put into the
    // memory file system ("memory:" and the name in the page). They stay there, page after page, for
    // whoever shows the pages, until DeleteTemporaryImages or the handler's end.
    const wxArrayString& GetMemoryImages() const { return m_memoryImages; }
    void DeleteTemporaryImages();
    // Shared by the writers of one build; none by default. Not owned.
    wxImageFileRegistry* GetImageFileRegistry() const { return m_imageFileRegistry; }
    void SetImageFileRegistry(wxImageFileRegistry* registry) { m_imageFileRegistry = registry; }
    // Every identifier the document being written uses or links to, so that generated ids avoid them.
    const wxSortedArrayString& GetUsedIdentifiers() const { return m_usedIdentifiers; }
    void AddUsedIdentifier(const wxString& id);
    bool IsUsedIdentifier(const wxString& id) const { return m_usedIdentifiers.Index(id) != wxNOT_FOUND; }

    // Whether media objects write their HTML: one switch for the whole program, set by whoever
    // sets a handler up for output. On at start.
    static bool GetGenerateMediaObjects();
    static void SetGenerateMediaObjects(bool generate);

    // --- The writer ---

    bool CanHandle(const wxString& filename) const override;
    bool CanSave() const override { return true; }
    bool CanLoad() const override { return true; }

    // Named entities (&thinsp;, &shy;) only outside XHTML, or in XHTML for Epub 2 and HTML 4.
    virtual bool CanUseNamedEntities() const;
    // The whole document in the writer's encoding appended to `bytes`, as a save to a stream writes
    // it; false only without a buffer.
    bool WriteDocumentBytes(wxRichTextBuffer* buffer, std::string& bytes);
    // The document frame around the content, unless wxRICHTEXT_HANDLER_NO_HEADER_FOOTER. Always true.
    virtual bool WriteDocument(wxRichTextBuffer* buffer, wxUTF8TextSink& stream);
    virtual bool WriteContainer(wxRichTextParagraphLayoutBox* container, wxUTF8TextSink& stream);
    // Without CSS, the font element for the document's own font (face, size, colour as switched on);
    // true when one was opened, for the caller to close.
    bool WriteDocumentFont(const wxRichTextAttr& attributes, wxUTF8TextSink& stream);
    // The font element for attributes that carry any font attribute: face and colour as switched on,
    // the size only where the attributes name one. True when one was opened.
    bool WriteFontTag(const wxRichTextAttr& attributes, wxUTF8TextSink& stream);
    // The paragraphs of a container (the buffer, a cell or a box). True.
    virtual bool WriteParagraphs(wxRichTextParagraphLayoutBox* buffer,
                                 wxRichTextParagraphLayoutBox* container, wxUTF8TextSink& stream,
                                 int& paragraphCount);
    // One child of a paragraph, in pass 1 (before the paragraph's start tag), 2 (content) or 3 (after).
    virtual bool WriteSpecialObject(int pass, wxRichTextObject* object, wxRichTextParagraphLayoutBox* buffer,
                                    wxRichTextParagraphLayoutBox* container, wxUTF8TextSink& stream,
                                    int& paragraphCount, wxRichTextHTMLParagraphContext& context);
    virtual bool WriteTable(wxRichTextParagraphLayoutBox* buffer, wxRichTextTable* table,
                            wxUTF8TextSink& stream, int& paragraphCount);
    // Adds `add` to `dimension`: an unset dimension becomes `add`; otherwise the sum in the first one's
    // unit when the units agree, else in pixels (a pixel dimension) or tenths of a millimetre. False when
    // nothing changed (nothing to add, or a percentage that cannot be added to a length).
    bool AddDimension(wxTextAttrDimension& dimension, const wxTextAttrDimension& add) const;
    // Takes `amount` off `size` when both are set: the values in a shared unit, else the amount as pixels
    // from a pixel size or as tenths of a millimetre from one in those; a percentage on either side, or a
    // size in another unit, stays as it is. False when nothing changed.
    bool SubtractDimension(wxTextAttrDimension& size, const wxTextAttrDimension& amount) const;
    virtual bool WriteBox(wxRichTextParagraphLayoutBox* buffer, wxRichTextBox* box, wxUTF8TextSink& stream,
                          int& paragraphCount);
    // A picture as an img element, its file beside the page or its bytes embedded. False, writing
    // nothing but the alternative text, when the picture is empty or cannot be decoded.
    virtual bool WriteImage(wxRichTextImage* image, wxUTF8TextSink& stream);
    // The element of a drawing given as text (SVG or MathML): "img" (closed) or "object" (left open for
    // its fallback content), its source a file beside the page, a data address, or with `direct` the
    // text itself. False, with no element, when the file cannot be written.
    bool WriteTextImageElement(const wxString& name, const wxString& attributes, const wxString& text,
                               const wxString& extension, wxString& element, const wxString& elementName,
                               bool direct);
    // Converts a run's text in place for output: markup characters escaped, dashes and soft hyphens as
    // references, characters XML forbids dropped (counted), line breaks. The one place a writer changes
    // how text is converted: runs go through it as well.
    virtual void WriteText(wxRichTextObject* textObject, wxString& text);
    // True when a run needs WriteText's whole conversion (a dictionary, substitutions, thin spaces,
    // dash conversions, or an encoding other than UTF-8); otherwise it can be escaped in one pass.
    bool NeedsFullTextConversion() const;
    // A run's text converted as WriteText converts it, into the sink. When this writer's WriteText is
    // the one above and the text is plain, it is escaped straight into a UTF-8 sink in one pass and
    // left as it came.
    void WriteRunText(wxRichTextObject* textObject, wxString& text, wxUTF8TextSink& stream);
    // A plain run escaped straight into a UTF-8 sink.
    void WritePlainRunText(const wxString& text, wxUTF8TextSink& stream);
    // The document in the writer's encoding into a stream or onto a byte string.
    template <typename Target>
    void WriteEncodedDocument(wxRichTextBuffer* buffer, Target& target);
    // Puts the dictionary's soft hyphens into the words of the text that it knows (looked up in lower
    // case, the word's own capitals kept); nothing without a dictionary.
    void ApplyHyphenationDictionary(wxString& text) const;
    virtual void WriteTextRun(wxRichTextHTMLParagraphContext& context, wxString& text,
                              wxRichTextObject* object, const wxRichTextAttr& attrs,
                              const wxRichTextAttr& paragraphAttrs, wxUTF8TextSink& stream);
    virtual void ConvertToNamedEntities(wxString& text);
    virtual void BeginCharacterFormatting(wxRichTextObject* object, const wxRichTextAttr& combinedAttrs,
                                          const wxRichTextAttr& ownAttrs,
                                          const wxRichTextAttr& paragraphAttrs, wxUTF8TextSink& stream,
                                          bool& spanOpened);
    virtual void EndCharacterFormatting(wxRichTextObject* object, const wxRichTextAttr& combinedAttrs,
                                        const wxRichTextAttr& ownAttrs, wxUTF8TextSink& stream,
                                        bool spanOpened);
    virtual void BeginLink(wxRichTextObject* object, const wxString& linkText, wxUTF8TextSink& stream,
                           bool noUnderline);
    virtual void EndLink(wxRichTextObject* object, const wxString& linkText, wxUTF8TextSink& stream);
    virtual void BeginParagraph(wxRichTextParagraph* paragraph, wxString& tag, const wxString& anchor,
                                const wxRichTextAttr& attrs, wxAutomaticStylesHelperHTML& helper,
                                bool& wrapper, wxRichTextHTMLParagraphFlags& flags,
                                wxRichTextHTMLParagraphContext& context, wxUTF8TextSink& stream);
    virtual void EndParagraph(wxRichTextParagraph* paragraph, const wxString& tag,
                              const wxRichTextAttr& attrs, wxRichTextHTMLParagraphFlags& flags,
                              wxRichTextHTMLParagraphContext& context, wxUTF8TextSink& stream);
    // Hooks around every paragraph for derived writers.
    virtual void BeforeParagraph(wxRichTextParagraph*, wxUTF8TextSink&) {}
    virtual void AfterParagraph(wxRichTextParagraph*, wxUTF8TextSink&) {}
    // True when the hook before (or after) the paragraph writes structure of its own there: the
    // lists still open are closed first, so that the elements nest.
    virtual bool HookClosesLists(wxRichTextParagraph*, bool) const { return false; }

    // The list element for a list paragraph ("ol", "ul" or with a type attribute in simple HTML) and its
    // list-style declarations. 0 ordered, 1 unordered.
    int GetListTag(const wxRichTextHTMLParagraphContext& context, const wxRichTextAttr& attrs, wxString& tag,
                   wxString& listCSS) const;
    // Closes the open lists deeper than the level (-1000: all).
    void CloseLists(wxRichTextHTMLParagraphContext& context, int level, wxUTF8TextSink& stream,
                    bool continuation, bool write = true);
    // The heading level of a paragraph style: a style mapping, "<prefix> <n>" (capped at 6), or an outline
    // level of a prefixed style.
    bool IsHeadingStyle(const wxRichTextAttr& attrs, const wxString& styleName, int& level) const;
    static bool ContainsTopLevelObject(wxRichTextParagraph* paragraph);
    // The one picture of a paragraph that holds nothing else (a drawing counts as a picture), or null.
    static wxRichTextObject* GetSoleImage(wxRichTextParagraph* paragraph);
    // The paragraph carries only a block object (a table or a long box) and gets no element of its own.
    bool IsBlockObjectParagraph(wxRichTextParagraph* paragraph) const;
    // The paragraph only carries HTML objects written as blocks: a special object whose tag is a block
    // element the output's HTML level allows, or raw HTML objects of the configuration being built that
    // do not ask to keep the paragraph's element, with no other content.
    bool IsBlockHTMLObjectParagraph(wxRichTextParagraph* paragraph) const;
    // The path of a new picture file in the folder: the picture's own name with the extension when
    // asked for (`ownName`), else the next "image%d" free in the folder and the build; `key` is the
    // name the registry knows it by.
    wxString NewPictureFile(const wxString& folder, const wxString& name, const wxString& extension,
                            wxString& key, bool& ownName);
    // Stores the bytes in the memory file system under a new "image%d" name that nothing there holds
    // yet; returns the name.
    wxString AddMemoryImage(const wxMemoryBuffer& bytes, const wxString& extension, const wxString& mimeType);
    // The bookmark names a paragraph's children carry (special objects' own, and the unlocked bookmarks
    // of links without a target), each once, in order; marks a child written as a block in `flags`.
    wxArrayString ScanParagraphBookmarks(wxRichTextParagraph* paragraph, wxRichTextHTMLParagraphFlags& flags);
    static wxString GetParagraphPlainText(wxRichTextParagraph* paragraph);

    bool IsPreformattedStyle(const wxString& name) const;
    bool IsBlockquoteStyle(const wxString& name) const;
    bool IsCodeCharacterStyle(const wxString& name) const;
    // Kindle output only: whether the older Kindle format needs the presentational form of a kind.
    bool IsKF7Compatible(const wxString& kind) const;
    static wxString GetAlignmentName(const wxRichTextAttr& attributes);
    // The CSS declarations of character attributes, each "name: value;" after `prefix`; numbers always
    // with a full stop. `parentFontSize` in points, -1 for none.
    // Face names in single quotes for CSS inside a style attribute. `fontStyleName` is the style name
    // tested against the font-name patterns; empty for the attributes' own style name. A `scale` above 0
    // multiplies em font sizes (a list item's style makes up for the sizes of the lists around it).
    wxString GetCharacterCSS(const wxRichTextAttr& attributes, bool forParagraph, int parentFontSize,
                             const wxString& prefix, bool singleQuotes = false,
                             const wxString& fontStyleName = wxString(), double scale = 0) const;
    // The font family value for attributes with a face name (empty for none), and the generic family
    // found for it. `styleName` is the name tested against the font-name style patterns. Records the
    // names written in UsedFontFamilies().
    wxString GetFontFamilyCSS(const wxRichTextAttr& attributes, const wxString& styleName, bool singleQuotes,
                              wxString* generic = nullptr) const;
    // A generic family name for a face name ("serif", "sans-serif", ...), or empty.
    wxString GetGenericFontFamily(const wxString& faceName) const;
    bool IsFontNameStyle(const wxString& name) const;
    bool IsGenericFontNameStyle(const wxString& name) const;
    // Margins, padding, borders, sizes and floating of box attributes, each "name: value;" after `prefix`.
    // With BoxTableMode the padding is the table's border spacing; with BoxContentSizes the sizes written
    // are those of the content, the margins, padding and border widths written taken off them.
    enum
    {
        BoxTableMode = 0x01,
        BoxContentSizes = 0x02
    };
    wxString GetBoxCSS(const wxRichTextAttr& attributes, const wxString& prefix, int modes = 0) const;
    // Spacing, indents, alignment and line spacing of paragraph attributes; with the sheet, the list
    // item padding and bullet picture of a list paragraph. `styleName` is tested against the indent-fix
    // styles.
    wxString GetParagraphCSS(const wxRichTextAttr& attributes, const wxString& prefix,
                             wxRichTextStyleSheet* sheet = nullptr,
                             const wxString& styleName = wxString()) const;
    // The style sheet as CSS: list and table defaults, the sheet's own CSS, heading element rules, body and
    // page rules, then one class rule per paragraph, character and box style (a style's description may
    // replace its rule with CSS after "|").
    virtual bool WriteStyleSheet(wxRichTextStyleSheet* sheet, wxUTF8TextSink& stream);
    // The extra attributes (language, described attributes, custom text) and CSS of an object.
    wxString GetObjectAttributesHTML(wxRichTextObject* object);
    wxString GetObjectPropertiesCSS(wxRichTextObject* object);
    static wxString EscapeHTMLAttribute(const wxString& text);
    // A boolean property that is present and true; false for an absent one (where the toolkit's own
    // reading asserts) or one of another type.
    static bool IsPropertyTrue(const wxRichTextProperties& properties, const wxString& name);
    // A length in the unit mode given: 0 mm, 1 em, 2 pt, 3 px, 4 cm; numbers never with a comma.
    wxString FormatLength(const wxTextAttrDimension& dimension, int units) const;
    double MillimetresToEm(double mm) const { return mm * m_emsPerMM; }
    int PointsToHTMLFontSize(int points) const;
    static int UnitNameToMode(const wxString& name);
    static bool FitImageSize(int maxWidth, int maxHeight, int& width, int& height);
    static wxString EncodeBase64(const unsigned char* data, size_t length);
    static wxString ImageTypeToMimeType(wxBitmapType type);
    int GetSpecialObjectOutputFlags() const;

    // The separator that stands for a page break before a paragraph.
    void WritePageBreakSeparator(wxUTF8TextSink& stream) const;
    // Takes the selector markers that the paragraph writer leaves on paragraph styles (with
    // m_markSelectorUse) out of every paragraph style, so that they describe the next conversion only.
    static void RemoveSelectorMarkers(wxRichTextStyleSheet* sheet);
    // Resets what belongs to one document; options stay.
    void ClearState();
    // Characters that XML forbids, dropped from text and attribute values since the last ClearState; a
    // build names the section in its message when this is not 0.
    size_t GetDroppedCharacterCount() const { return m_droppedCharacters; }
    // Pictures left out since the last ClearState because they were empty or could not be decoded.
    const wxArrayString& GetSkippedImages() const { return m_skippedImages; }
    // Drops the characters XML 1.0 forbids; returns how many went.
    static size_t RemoveXMLForbiddenCharacters(wxString& text);

    // Options with the meaning their build configuration options give them (see ConfigureHTMLHandler).
    int m_epubVersion = 200;
    bool m_xhtml = true;
    int m_relaxedHTMLLevel = -1;
    int m_fontSizeUnits = 1;
    int m_dimensionUnits = 0;
    int m_paragraphDimensionUnits = 0;
    double m_emsPerMM = 0.2;
    double m_pointsPerEm = 12.0;
    int m_pixelsPerInch = 96;
    bool m_markSelectorUse = false;
    bool m_writeListItemValues = true;
    // Rules for the elements h1 to h6 from the styles named by the heading prefix and the level.
    bool m_writeHeadingStyles = true;
    bool m_tableHeadersAndFooters = false;
    bool m_emulateBoxesUsingTables = false;
    bool m_useMinimumSizeForCells = true;
    // Relatively positioned boxes keep their position and offsets in the CSS.
    bool m_generateRelativePositions = true;
    // Lower-case words to their hyphenated forms ("-" a soft-hyphen place, "--" a real hyphen), kept by
    // the build; none by default.
    const wxStringToStringHashMap* m_hyphenationDictionary = nullptr;
    bool m_emulateSmallCaps = false;
    bool m_fillEmptyParagraphs = true;
    bool m_imageFileURLs = false;
    // Pictures other than GIF go to JPEG when conversion is on (GIF ones are kept); JPEG ones are
    // compressed again only with m_recompressJPEG.
    bool m_convertImagesToJPEG = false;
    bool m_recompressJPEG = false;
    // Picture files and ids are named after the picture's "Name".
    bool m_useSpecifiedImageFileNames = false;
    bool m_generateGenericFontNames = true;
    bool m_rtl = false;
    int m_preserveSpacingAfterPageBreak = 0;
    int m_maxTableRowsForInlineBlock = 10;
    int m_maxBoxWordsForInlineBlock = 200;
    bool m_avoidBreaksInTables = false;
    int m_widowControl = -1;
    int m_orphanControl = -1;
    // Line ends callers ask for: 0 the system's, 1 Unix ones. Both are "\n" on the systems this program
    // is built for, which is all the writer writes.
    int m_lineEnding = 0;
    wxString m_pageBreakProperty = "page-break-after";
    wxString m_language;
    wxString m_superscriptCSS;
    wxString m_subscriptCSS;
    wxString m_bodyCSS;
    wxString m_indentFixStyles;
    wxArrayString m_kf7CompatibilityElements;
    wxArrayString m_substituteFrom;
    wxArrayString m_substituteTo;
    // Heading mappings: style patterns with their section level.
    wxArrayString m_headingMappingPatterns;
    wxArrayInt m_headingMappingLevels;
    // Style-name patterns ("|"-separated, with wildcards) whose face names, or generic names, are written
    // whatever the other font options say.
    wxString m_fontNameStyles;
    wxString m_genericFontNameStyles;
    // Face names of the book's embedded fonts: written even when face names are masked out.
    wxArrayString m_embeddedFontFaceNames;
    // Wildcard patterns of face names belonging to each generic family.
    wxArrayString m_serifFonts;
    wxArrayString m_sansSerifFonts;
    wxArrayString m_decorativeFonts;
    wxArrayString m_cursiveFonts;
    wxArrayString m_monospaceFonts;

    // --- The reader ---
    //
    // HTML and XHTML from outside are read into a buffer through DoLoadFile (from a stream; LoadFile of
    // the toolkit opens a file). The text is decoded with replacement characters where its bytes are
    // bad; a file larger than the limits below is refused with one message. Pictures and style sheets
    // are looked up only inside the search folders: anything else a document names (absolute paths,
    // "file:", other hosts, "../" out of a folder) is left out with a message, and no network
    // connection is ever made. Boxes and tables nested deeper than the container limit are read into
    // the container around them, not recursed into.

    using wxRichTextFileHandler::LoadFile;
    // Without search folders of its own the handler looks beside the file.
    bool LoadFile(wxRichTextBuffer* buffer, const wxString& filename) override;
    // What messages call the document read from a stream ("the HTML document" when not set).
    void SetSourceName(const wxString& name) { m_loadDisplayName = name; }
    wxString GetSourceName() const;

    // Settings a caller sets before it loads (defaults in brackets).
    // Folders where the document's pictures and linked style sheets are looked up [none].
    const wxArrayString& GetSearchFolders() const { return m_searchFolders; }
    void SetSearchFolders(const wxArrayString& folders) { m_searchFolders = folders; }
    // With a root, a reference may lead out of the search folder as long as it stays inside the
    // root (a page of an unpacked book naming "../Images/x.png"); without one, it must stay inside
    // the search folder itself.
    const wxString& GetReferenceRoot() const { return m_referenceRoot; }
    void SetReferenceRoot(const wxString& root) { m_referenceRoot = root; }
    bool GetImportImages() const { return m_importImages; }
    void SetImportImages(bool import) { m_importImages = import; }
    // Tables become rich-text tables rather than their markup as text [off].
    bool GetImportTables() const { return m_importTables; }
    void SetImportTables(bool import) { m_importTables = import; }
    // Pictures narrower than this are doubled before they are shrunk to the maximum size [800].
    int GetImageDoublingWidth() const { return m_imageDoublingWidth; }
    void SetImageDoublingWidth(int width) { m_imageDoublingWidth = width; }
    // The style of the paragraph after each heading and of the others; both set restyles them [none].
    void SetImportParagraphStyles(const wxString& first, const wxString& normal)
    {
        m_importFirstParagraphStyle = first;
        m_importNormalParagraphStyle = normal;
    }
    const wxString& GetImportFirstParagraphStyle() const { return m_importFirstParagraphStyle; }
    const wxString& GetImportNormalParagraphStyle() const { return m_importNormalParagraphStyle; }
    wxProgressNotifier* GetProgressNotifier() const { return m_progressNotifier; }
    void SetProgressNotifier(wxProgressNotifier* notifier) { m_progressNotifier = notifier; }
    // 0: the first installed name; 1, 2: names through the substitution table until one is installed
    // (2 keeps an installed name as it is); 3, 4: through the writer's substitutions [2].
    int m_fontSubstitutionMethod = 2;
    // Not owned; none by default.
    wxRichTextHTMLFontSubstitutionTable* m_importFontSubstitutions = nullptr;

    // What the last load leaves for its caller.
    // The messages of the load, one a line ("Sorry, could not find image file ...").
    const wxString& GetImportMessages() const { return m_importMessages; }
    void ClearImportMessages() { m_importMessages.clear(); }
    int GetRelativeLinkCount() const { return m_relativeLinkCount; }
    // Paragraphs holding a page break; kept even when empty.
    const std::vector<wxRichTextParagraph*>& GetPageBreakParagraphs() const { return m_pageBreakParagraphs; }
    // One property list per meta element, and per @font-face rule.
    const std::vector<wxRichTextProperties>& GetLoadedMetadata() const { return m_loadedMetadata; }
    const std::vector<wxRichTextProperties>& GetFontFaceRules() const { return m_fontFaceRules; }
    // The CSS rules in effect after the last load; null before one.
    wxSimpleHtmlStyleSheet* GetCSSRules() const { return m_cssRules.get(); }

    // Limits of one load.
    static constexpr size_t kMaxImportBytes = 64 * 1024 * 1024;
    static constexpr size_t kMaxImportTokens = 1500000;
    static constexpr int kMaxNestedContainers = 100;
    static constexpr size_t kMaxCharacterLevels = 1000;

    // The load and its clean-up.
    void ResetHandlerState();
    void InitImportContext(wxRichTextHTMLImportContext& context);
    // The document's style sheets into the rule set, the rules into styles of the buffer's sheet, the
    // element rules into element styles, and the @font-face rules collected.
    bool ImportStyleSheets(wxRichTextBuffer* buffer, wxRichTextHTMLImportContext& context);
    // The text of every style element and of every linked CSS file found in the search folders.
    bool CollectStyleSheets(wxSimpleHtmlTag* firstToken);
    // Element rules (p, h1 to h6, td, th, caption, center, blockquote) as styles named after them.
    bool CreateElementRuleStyles(wxRichTextStyleSheet* styleSheet);

    // The token loop: from the token up to the closing tag of the end name and level (or the end).
    bool ImportTags(wxSimpleHtmlTag*& token, const wxString& endName, int endLevel,
                    wxRichTextHTMLImportState& state, wxRichTextHTMLImportContext& context,
                    wxRichTextStyleSheet* earlierStyles, wxRichTextParagraphLayoutBox* container,
                    wxRichTextBuffer* buffer);
    bool ImportTable(wxSimpleHtmlTag*& token, wxRichTextHTMLImportState& state, wxRichTextHTMLImportContext& context,
                     wxRichTextStyleSheet* earlierStyles, wxRichTextParagraphLayoutBox* container,
                     wxRichTextBuffer* buffer);
    bool ImportCellAttributes(wxSimpleHtmlTag* token, wxRichTextHTMLImportState& attributeState,
                              wxRichTextHTMLImportContext& context, wxRichTextAttr& attributes, int& cssSide,
                              int& columnSpan, int& rowSpan, wxRichTextProperties& properties);
    bool ImportFontAttributes(wxSimpleHtmlTag* token, wxRichTextAttr& attributes);

    // Paragraph bookkeeping of a container being filled.
    bool FlushParagraph(wxRichTextHTMLImportState& state, wxRichTextParagraphLayoutBox* container, bool discardEmpty);
    bool BeginParagraphWithStyle(wxRichTextHTMLImportState& state, wxRichTextParagraphLayoutBox* container,
                                 const wxString& styleName);
    bool BeginParagraphWithAttributes(wxRichTextHTMLImportState& state, wxRichTextParagraphLayoutBox* container,
                                      const wxRichTextAttr& attributes);
    bool NewParagraph(wxRichTextHTMLImportState& state, wxRichTextParagraphLayoutBox* container,
                      const wxString& defaultStyle, wxRichTextHTMLImportContext& context);
    void UpdatePartialParagraph(wxRichTextHTMLImportState& state);
    static wxRichTextPlainText* AppendPlainText(wxRichTextParagraph* paragraph, const wxString& text,
                                                const wxRichTextAttr* attributes = nullptr);
    static wxRichTextImage* AppendImage(wxRichTextParagraph* paragraph, const wxRichTextImageBlock& block);
    // Every paragraph of the container links to the URL.
    static void SetParagraphURLs(wxRichTextParagraphLayoutBox* container, const wxString& url);
    wxRichTextAttr GetListParagraphAttributes(wxRichTextHTMLImportState& state, wxRichTextStyleSheet* sheet,
                                              const wxString& paragraphStyle);

    // Anchors: "name" (else "id") made safe, with wxRICHTEXT_HANDLER_HTML_IMPORT_ANCHORS only.
    wxString GetAnchorName(wxSimpleHtmlTag* token) const;
    bool ImportAnchor(wxSimpleHtmlTag* token, wxRichTextHTMLImportState& state);
    bool InsertPendingBookmarks(wxRichTextHTMLImportState& state);
    bool InsertBookmark(wxRichTextParagraph* paragraph, const wxString& name);

    // Styles found or added while reading. Each returns a style of the sheet holding the attributes:
    // the one of the requested name when its attributes are these, else another non-automatic style
    // with them, else a new one named name, name_1, name_2 and so on.
    wxRichTextParagraphStyleDefinition* FindOrAddParagraphStyle(wxRichTextStyleSheet* sheet,
                                                                const wxRichTextAttr& attributes,
                                                                const wxString& name);
    wxRichTextCharacterStyleDefinition* FindOrAddCharacterStyle(wxRichTextStyleSheet* sheet,
                                                                const wxRichTextAttr& attributes,
                                                                const wxString& name,
                                                                const wxRichTextProperties& properties);
    wxRichTextListStyleDefinition* FindOrAddListStyle(wxRichTextStyleSheet* sheet,
                                                      const wxRichTextListStyleDefinition& listStyle,
                                                      const wxString& name);
    wxRichTextBoxStyleDefinition* FindOrAddBoxStyle(wxRichTextStyleSheet* sheet, const wxRichTextAttr& attributes,
                                                    const wxString& name);
    void PushCharacterStyle(wxRichTextHTMLImportState& state, const wxRichTextAttr& attributes,
                            wxRichTextStyleSheet* sheet, wxRichTextHTMLImportContext& context);
    void PopCharacterStyle(wxRichTextHTMLImportState& state);
    wxRichTextAttr GetCurrentCharacterAttributes(wxRichTextHTMLImportState& state, wxRichTextStyleSheet* sheet);
    // Centre alignment of the attributes moves to the paragraph, through an automatic style.
    void ApplyPendingCentring(wxRichTextAttr& pendingAttributes, wxRichTextParagraph* paragraph,
                              wxRichTextHTMLImportContext& context);
    void FinishCellContent(wxRichTextParagraphLayoutBox* cell, const wxRichTextAttr& cellAttributes,
                           wxRichTextHTMLImportContext& context, wxRichTextStyleSheet* sheet, bool applyToCell);
    static void SetDefaultPadding(wxRichTextAttr& attributes);

    // Styles from CSS rules and classes. Kinds: paragraph 0x8000, character 0x4000, box 16, list 0x10000.
    enum
    {
        StyleKindBox = 16,
        StyleKindCharacter = 0x4000,
        StyleKindParagraph = 0x8000,
        StyleKindList = 0x10000
    };
    bool ResolveElementStyle(const wxString& tagName, wxSimpleHtmlTag* token, int kind, const wxString& baseName,
                             wxString& styleName, wxRichTextStyleSheet* sheet, wxRichTextHTMLImportContext& context,
                             const wxArrayString& elementStack, wxRichTextProperties& properties);
    bool ResolveElementStyleUncached(const wxString& tagName, wxSimpleHtmlTag* token, int kind,
                                     const wxString& baseName, wxString& styleName, wxRichTextStyleSheet* sheet,
                                     wxRichTextHTMLImportContext& context, const wxArrayString& elementStack,
                                     wxRichTextProperties& properties);
    bool ComputeElementAttributes(const wxString& tagName, wxSimpleHtmlTag* token, const wxArrayString& elementStack,
                                  int kind, wxString& matchedRule, wxRichTextAttr& attributes, int& cssFlags,
                                  wxRichTextProperties& properties, bool* documentsOwnLook = nullptr);
    bool CombineClassNames(wxString& className);

    // CSS declarations into attributes, the caption side (1 top, 2 bottom) and the properties
    // "Letter spacing" and "CentreElement".
    bool ApplyCSSDeclarations(const wxSimpleHtmlStyleRule& rule, wxRichTextAttr& attributes, int& captionSide,
                              wxRichTextProperties& properties);
    // The rule's declarations computed and stored in it: attributes, caption side, properties.
    void ComputeRuleAttributes(wxSimpleHtmlStyleRule& rule);
    wxTextAttrDimension CSSLengthToDimension(const wxString& value, bool pointsAsHundredths = false);
    double CSSLengthToMillimetres(const wxString& value) const;
    void ParseCSSBorder(wxTextAttrBorder& border, const wxString& value);
    static void ParseCSSBorderStyle(wxTextAttrBorder& border, const wxString& value);
    void ParseCSSFontFamily(const wxString& value, wxRichTextAttr& attributes);
    static wxColour CSSColourFromString(const wxString& value);
    static wxString GetCSSClassPrefix(const wxString& selector);
    static wxString UnescapeCSSClassName(const wxString& selector, const wxString& prefix);
    static wxString StyleNameFromClass(const wxString& selector);
    // The face names installed, enumerated once.
    static const wxArrayString& InstalledFaceNames();

    // Small pieces.
    void AddMessage(const wxString& text);
    static wxString ReadTextFile(const wxString& path);
    static int ParseNumericCharacterReference(const wxString& body);
    static wxString MakeRandomId();
    static bool IsHeadingTag(const wxString& tag);
    // A file named by a reference in the document, looked up in the search folders in turn; empty,
    // with one message naming the reference, when it lies outside them or is found in none.
    wxString FindReferencedFile(const wxString& reference, const wxString& notFoundMessage);

protected:
    // The bookmarks the document links to and the ids its paragraphs carry; counts the pictures of each
    // box style in the sheet's "ImageUseCount".
    void CollectUsedIdentifiers(wxRichTextBuffer* buffer);
    // A picture's id: its "Id" made safe, else with specified file names one made from its name that
    // no other id of the document uses; empty when neither. Either way it joins the used identifiers.
    wxString ImageIdentifier(const wxRichTextProperties& properties, const wxString& pictureName);

    bool DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream) override;
    bool DoSaveFile(wxRichTextBuffer* buffer, wxOutputStream& stream) override;

    // The token loop's handlers of elements kept as objects, pictures and rules.
    void ImportElementMarker(wxSimpleHtmlTag* token, wxRichTextHTMLImportState& state,
                             wxRichTextHTMLImportContext& context, wxRichTextParagraphLayoutBox* container);
    void ImportWordBreak(wxRichTextHTMLImportState& state, wxRichTextHTMLImportContext& context,
                         wxRichTextParagraphLayoutBox* container);
    void ImportSpan(wxSimpleHtmlTag*& token, wxRichTextHTMLImportState& state, wxRichTextHTMLImportContext& context,
                    wxRichTextParagraphLayoutBox* container, wxRichTextBuffer* buffer);
    void ImportPicture(wxSimpleHtmlTag* token, wxRichTextHTMLImportState& state,
                       wxRichTextHTMLImportContext& context, wxRichTextParagraphLayoutBox* container,
                       wxRichTextBuffer* buffer);
    void ImportRule(wxSimpleHtmlTag* token, wxRichTextHTMLImportState& state, wxRichTextHTMLImportContext& context,
                    wxRichTextParagraphLayoutBox* container);
    void ImportMeta(wxSimpleHtmlTag* token);
    void ImportLink(wxSimpleHtmlTag* token, wxRichTextHTMLImportState& state, wxRichTextHTMLImportContext& context,
                    wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* earlierStyles,
                    wxRichTextBuffer* buffer);
    void ImportBlockStart(wxSimpleHtmlTag*& token, wxRichTextHTMLImportState& state,
                          wxRichTextHTMLImportContext& context, wxRichTextStyleSheet* earlierStyles,
                          wxRichTextParagraphLayoutBox* container, wxRichTextBuffer* buffer);
    void ImportHeading(wxSimpleHtmlTag* token, wxRichTextHTMLImportState& state, wxRichTextHTMLImportContext& context,
                       wxRichTextParagraphLayoutBox* container, wxRichTextBuffer* buffer);
    void ImportText(const wxString& text, wxRichTextHTMLImportState& state, wxRichTextHTMLImportContext& context,
                    wxRichTextParagraphLayoutBox* container, wxRichTextBuffer* buffer);
    void ImportEntity(wxSimpleHtmlTag* token, wxRichTextHTMLImportState& state, wxRichTextHTMLImportContext& context,
                      wxRichTextParagraphLayoutBox* container, wxRichTextBuffer* buffer);
    // A note reference in place of the link that points at a note's body; false when the link is
    // no such reference.
    bool ImportNoteReference(wxSimpleHtmlTag*& token, wxRichTextHTMLImportState& state,
                             wxRichTextHTMLImportContext& context, wxRichTextParagraphLayoutBox* container,
                             wxRichTextBuffer* buffer);
    // The bodies of the document's notes, read into their own containers before the rest.
    void ImportNoteBodies(wxRichTextHTMLImportContext& context, wxRichTextStyleSheet* earlierStyles,
                          wxRichTextBuffer* buffer);
    // The clean-up after the token loop.
    void CleanUpImportedBuffer(wxRichTextBuffer* buffer);

    wxRichTextBuffer* m_buffer = nullptr;
    int m_inPreformattedBlock = 0;
    int m_tableCount = 0;
    int m_imageCounter = 0;
    size_t m_droppedCharacters = 0;
    // NeedsFullTextConversion for the document being written: -1 until a run asks (options are set
    // before a document, and ClearState and the option setters forget it).
    int m_fullTextConversion = -1;
    // The sink of the run WriteRunText is writing, while WriteText runs for it; WriteText clears it
    // once it has written the run itself.
    wxUTF8TextSink* m_runSink = nullptr;
    wxArrayString m_skippedImages;
    bool m_fontTagOpen = false;
    // The picture being written when its paragraph was made its wrapper (iBooks output).
    const wxRichTextObject* m_wrappedImage = nullptr;
    // Set by the last bookmark scan: its first link bookmark lies on the paragraph's first child.
    bool m_firstLinkBookmarkOnFirstChild = false;

private:
    int m_htmlLevel = 4;
    int m_dtbookLevel = -1;
    int m_secondaryLevel = 0;
    wxSortedArrayString m_writtenIds;
    wxSortedArrayString m_manifestProperties;
    wxString m_phonemeAlphabets;
    int m_cssOutputMask = ~0;
    wxArrayString m_openElements;
    wxArrayString m_closingTexts;

    wxArrayInt m_fontSizeMapping;
    int m_bulletWidth = 50;
    bool m_useSVGImages = false;
    bool m_convertHorizontalBar = false;
    bool m_convertNonBreakingHyphen = false;
    bool m_useDivTag = false;
    wxString m_noHyphenationStyles;
    wxString m_noPageBreakAfterStyles;
    wxString m_noPageBreakBeforeStyles;
    bool m_addThinSpaces = false;
    wxString m_thinSpaceEntity = "&thinsp;";
    wxString m_verbatimParagraphStyles;
    wxString m_verbatimCharacterStyles;
    wxString m_preformattedParagraphStyles = "*Preformatted*";
    wxString m_blockquoteParagraphStyles;
    wxString m_codeCharacterStyles = "Code*";
    bool m_flattenImages = false;
    wxString m_flattenImagesSetting;
    bool m_useDefaultListIndentation = false;
    int m_imageQuality = 80;
    bool m_convertGIFToPNG = false;
    bool m_maxImageWidthIsPercentage = false;
    int m_maxImageWidth = 800;
    int m_maxImageHeight = -1;
    int m_maxImageOptimizationWidth = 800;
    wxString m_headingStylePrefix = "Heading";
    wxString m_leftMargin;
    wxString m_rightMargin;
    wxString m_topMargin;
    wxString m_bottomMargin;
    int m_fontSizeAdjustment = 0;
    int m_paragraphAttributeMask = 0x7FFFFFFF;
    int m_characterAttributeMask = 0x7FFFFFFF;
    mutable wxRichTextHTMLFontSubstitutionTable m_fontSubstitutions;
    wxRichTextSpecialObjectTemplates* m_specialObjectTemplates = nullptr;
    wxString m_temporaryFolder;
    wxArrayString m_imageFiles;
    wxArrayString m_memoryImages;
    wxImageFileRegistry* m_imageFileRegistry = nullptr;
    wxSortedArrayString m_usedIdentifiers;

    // Reader settings and what one load leaves.
    wxArrayString m_searchFolders;
    wxString m_referenceRoot;
    bool m_importImages = true;
    bool m_importTables = false;
    int m_imageDoublingWidth = 800;
    wxString m_importFirstParagraphStyle;
    wxString m_importNormalParagraphStyle;
    wxProgressNotifier* m_progressNotifier = nullptr;
    wxString m_importMessages;
    int m_relativeLinkCount = 0;
    std::vector<wxRichTextParagraph*> m_pageBreakParagraphs;
    std::vector<wxRichTextProperties> m_loadedMetadata;
    std::vector<wxRichTextProperties> m_fontFaceRules;
    std::unique_ptr<wxSimpleHtmlStyleSheet> m_cssRules;
    wxArrayString m_classParagraphStyles;
    wxArrayString m_classCharacterStyles;
    wxArrayString m_elementTagNames;
    wxArrayString m_elementTagIds;
    int m_importPreDepth = 0;
    wxString m_loadDisplayName;

    wxDECLARE_CLASS(wxRichTextHTMLAdvHandler);
};

// The extension of a picture written out in the given type: JPEG and GIF keep theirs, every other
// type is written as PNG.
wxString PictureFileExtension(wxBitmapType type);
