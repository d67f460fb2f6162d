#pragma once

// The book HTML writer: the settings and per-document state that object templates read and extend while
// they produce their fragments of a document (levels, identifiers already written, phoneme alphabets).

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/richtext/richtextbuffer.h>

#include <vector>

class wxRichTextHTMLAdvHandler;
class wxRichTextSpecialObjectTemplates;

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
    void ClearDocumentState() { m_writtenIds.Clear(); }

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
    virtual wxString MakeCSSClassName(const wxString& styleName, const wxString& prefix) const;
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
    void SetConvertHorizontalBar(bool convert) { m_convertHorizontalBar = convert; }
    bool GetConvertNonBreakingHyphen() const { return m_convertNonBreakingHyphen; }
    void SetConvertNonBreakingHyphen(bool convert) { m_convertNonBreakingHyphen = convert; }
    bool GetUseDivTag() const { return m_useDivTag; }
    void SetUseDivTag(bool use) { m_useDivTag = use; }
    const wxString& GetNoHyphenationStyles() const { return m_noHyphenationStyles; }
    void SetNoHyphenationStyles(const wxString& styles) { m_noHyphenationStyles = styles; }
    const wxString& GetNoPageBreakAfterStyles() const { return m_noPageBreakAfterStyles; }
    void SetNoPageBreakAfterStyles(const wxString& styles) { m_noPageBreakAfterStyles = styles; }
    const wxString& GetNoPageBreakBeforeStyles() const { return m_noPageBreakBeforeStyles; }
    void SetNoPageBreakBeforeStyles(const wxString& styles) { m_noPageBreakBeforeStyles = styles; }
    bool GetAddThinSpaces() const { return m_addThinSpaces; }
    void SetAddThinSpaces(bool add) { m_addThinSpaces = add; }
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
    int GetParagraphAttributeMask() const { return m_paragraphAttributeMask; }
    void SetParagraphAttributeMask(int mask) { m_paragraphAttributeMask = mask; }
    int GetCharacterAttributeMask() const { return m_characterAttributeMask; }
    void SetCharacterAttributeMask(int mask) { m_characterAttributeMask = mask; }
    // Pairs "face: substitute, substitute" separated by ";" or "|".
    const wxString& GetFontSubstitutions() const { return m_fontSubstitutions; }
    void SetFontSubstitutions(const wxString& substitutions) { m_fontSubstitutions = substitutions; }
    wxRichTextSpecialObjectTemplates* GetSpecialObjectTemplates() const { return m_specialObjectTemplates; }
    void SetSpecialObjectTemplates(wxRichTextSpecialObjectTemplates* templates) { m_specialObjectTemplates = templates; }
    // Where image files go.
    const wxString& GetTemporaryFolder() const { return m_temporaryFolder; }
    void SetTemporaryFolder(const wxString& folder) { m_temporaryFolder = folder; }
    // The files this handler wrote (its images).
    const wxArrayString& GetImageFiles() const { return m_imageFiles; }

    // Whether media objects write their HTML: one switch for the whole program, set by whoever
    // sets a handler up for output. On at start.
    static bool GetGenerateMediaObjects();
    static void SetGenerateMediaObjects(bool generate);

protected:
    // Whole documents are written by the book builders on top of this state.
    bool DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream) override;
    bool DoSaveFile(wxRichTextBuffer* buffer, wxOutputStream& stream) override;

private:
    int m_htmlLevel = 4;
    int m_dtbookLevel = 0;
    int m_secondaryLevel = 0;
    wxSortedArrayString m_writtenIds;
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
    wxString m_fontSubstitutions;
    wxRichTextSpecialObjectTemplates* m_specialObjectTemplates = nullptr;
    wxString m_temporaryFolder;
    wxArrayString m_imageFiles;

    wxDECLARE_CLASS(wxRichTextHTMLAdvHandler);
};
