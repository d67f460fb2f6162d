#pragma once

// The OpenDocument text writer: the state that object templates read while they produce their fragments.

#include "richtextutils/wxBulletInfo.h"
#include "richtextutils/wxRichTextExtraStyles.h"

#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>

#include <set>
#include <vector>

// --- Writing the package (formats/wxRichTextODTWriter*.cpp) ---
#include "richtextutils/wxRichTextDocumentMetadata.h"
#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxRichTextPageLayoutStyle.h"

#include <functional>
#include <map>
#include <memory>

class wxOutputStream;
class wxTextOutputStream;
class wxRichTextImageInfo;
class wxRichTextStyleSheet;

// The namespace declarations of a part's root element; the metadata ones for meta.xml and settings.xml.
wxString ODTNamespaces(bool withMetadata);

// A frame's title and its alternative text (the description readers give to those who cannot see
// it), as the elements that end the frame.
wxString FrameTitleAndDescription(const wxString& title, const wxString& alternative);
// --- end of writing ---

// Reading: an OpenDocument text into the buffer through the import reader; false when refused.
bool LoadODTDocument(wxRichTextBuffer* buffer, wxInputStream& stream);

class wxRichTextODTHandler : public wxRichTextFileHandler
{
public:
    wxRichTextODTHandler(const wxString& name = "ODT", const wxString& extension = "odt", int type = 6);

    // Records a bookmark name about to be written into this content; false when it is written already.
    // OpenDocument wants each name once in the whole content, so whatever writes a bookmark asks here
    // first: a paragraph's Id, a link's place, a bookmark object.
    bool AddBookmarkName(const wxString& name) { return m_bookmarkNames.insert(name).second; }

    // The buffer whose content is being written; its style sheet is the one fragments refer to. None
    // outside a content write.
    wxRichTextBuffer* GetBuffer() const { return m_buffer; }
    void SetBuffer(wxRichTextBuffer* buffer) { m_buffer = buffer; }
    wxRichTextStyleSheet* GetBufferStyleSheet() const
    {
        return m_buffer ? m_buffer->GetStyleSheet() : nullptr;
    }

    // Notes of undecided kind are written as endnotes: the project being written asks for them.
    bool GetEndnotesMode() const { return m_endnotesMode; }
    void SetEndnotesMode(bool endnotes) { m_endnotesMode = endnotes; }
    // An empty "Standard" paragraph goes before a paragraph with a page break and after a generated
    // index, so that the word processor keeps them apart. On unless turned off.
    bool GetPageBreakParagraph() const { return m_pageBreakParagraph; }
    void SetPageBreakParagraph(bool on) { m_pageBreakParagraph = on; }

    // The automatic section styles generated during the write, in the order added.
    const std::vector<wxRichTextSectionStyle>& GetSectionStyles() const { return m_sectionStyles; }
    // Its index among them.
    int AddSectionStyle(const wxRichTextSectionStyle& style);
    // The prefix followed by the smallest number from 1 that no section style has as its name yet.
    wxString MakeSectionStyleName(const wxString& prefix) const;

    // A style name as OpenDocument refers to it: " " becomes "_20_", "(" "_28_" and ")" "_29_", and the
    // result is escaped for XML.
    static wxString EscapeStyleName(const wxString& name);

    // --- Writing the package (formats/wxRichTextODTWriter*.cpp) ---
    enum
    {
        ConvertImagesToJPEG = 0x10000,
        UseOutlineLevels = 0x20000
    };

    bool SaveFile(wxRichTextBuffer* buffer, const wxString& fileName) override;
    // The package around a body that writeBody writes, buffer by buffer, after BeginBody; the styles
    // the body names come from styleSheet.
    bool SavePackage(const wxString& fileName, wxRichTextStyleSheet* styleSheet,
                     const std::function<bool(wxOutputStream&)>& writeBody);
    // Forgets what an earlier body declared and opens the document's text.
    void BeginBody(wxOutputStream& stream);
    // The buffer's paragraphs, appended to the body; the pictures it saved are the written files.
    bool WriteBufferBody(wxRichTextBuffer* buffer, wxOutputStream& stream);
    const wxArrayString& GetWrittenFiles() const { return m_writtenFiles; }
    void ClearWrittenFiles() { m_writtenFiles.Clear(); }
    // A paragraph written directly into the body; the style is named only when the package's sheet
    // declares it.
    void BeginParagraph(wxTextOutputStream& stream, const wxString& styleName);
    void EndParagraph(wxTextOutputStream& stream);
    bool CanHandle(const wxString& fileName) const override;
    bool CanSave() const override { return true; }
    bool CanLoad() const override { return true; }

    // The part files of the package, for the book generator that writes a package section by section.
    virtual bool WriteMimetype(const wxString& path);
    virtual bool WriteMeta(const wxString& path, const wxRichTextDocumentMetadata& metadata);
    virtual bool WriteSettings(const wxString& path);
    virtual bool WriteManifest(const wxString& path);
    virtual void WriteContentEnd(wxOutputStream& stream);
    // The head of content.xml, written after the body because it declares what the body used.
    virtual void WriteNumberStyles(wxOutputStream& stream, wxRichTextStyleSheet* styleSheet,
                                   const wxString& encoding);
    virtual bool WriteStylesFile(const wxString& path, wxRichTextStyleSheet* styleSheet,
                                 const wxRichTextDocumentMetadata& metadata, bool withMasterPages);
    // Files are entries in order; "mimetype" is stored, the rest deflated. The package is written under
    // a staging name beside zipPath and renamed over it only when complete.
    virtual bool AddFileToArchive(const wxString& zipPath, const wxArrayString& files,
                                  const wxArrayString& names);
    virtual void ResetContentState();
    virtual double PixelsToCm(int pixels) const { return pixels * 2.54 / m_dotsPerInch; }
    static void BeginBookExport();
    static void EndBookExport();
    // With tracking on (mode 2, the build's "Optimize style sheet") the style names the content
    // refers to are recorded, and the styles document declares only those named styles and the
    // styles they are based on. Switching it on forgets what an earlier export recorded.
    static void SetStyleTracking(int mode);
    // True when tracking has never been on or the name was recorded.
    static bool IsStyleUsed(const wxString& name);
    // The base styles of every recorded style, recorded as well.
    static void AddBaseStylesToUsedSet(wxRichTextStyleSheet* styleSheet);

    // The name of the date data style of that format, declared with the content's automatic
    // styles; fields of one format share one.
    wxString UseDateDataStyle(const wxString& format);
    const wxRichTextDataStyleList& GetDataStyles() const { return m_dataStyles; }

    // Line numbers of the printed pages, as the project sets them; off by default.
    const wxRichTextLineNumberingSettings& GetLineNumbering() const { return m_lineNumbering; }
    void SetLineNumbering(const wxRichTextLineNumberingSettings& settings)
    {
        CopyLineNumberingSettings(m_lineNumbering, settings);
    }

    // The heading numbering styles.xml declares: the first outline style of the list, its levels
    // given to the heading styles they match. None by default; the book gives the project's.
    const wxRichTextOutlineStyleList& GetOutlineStyles() const { return m_outlineStyles; }
    void SetOutlineStyles(const wxRichTextOutlineStyleList& styles) { CopyOutlineStyleList(m_outlineStyles, styles); }
    // The characters of standard bullets and the font that draws them, declared as a symbol font.
    const wxBulletInfo& GetBulletInfo() const { return m_bulletInfo; }
    void SetBulletInfo(const wxBulletInfo& bullets) { m_bulletInfo = bullets; }

    wxRichTextDocumentMetadata& GetMetadata() { return m_metadata; }
    const wxRichTextDocumentMetadata& GetMetadata() const { return m_metadata; }
    void SetMetadata(const wxRichTextDocumentMetadata& metadata) { m_metadata = metadata; }
    int GetDotsPerInch() const { return m_dotsPerInch; }
    void SetDotsPerInch(int dpi) { m_dotsPerInch = dpi > 0 ? dpi : 96; }
    // Folder into which pictures are saved while content is written; none, no pictures.
    const wxString& GetImageFolder() const { return m_imageFolder; }
    void SetImageFolder(const wxString& folder) { m_imageFolder = folder; }
    const wxArrayString& GetImageFiles() const { return m_imageFiles; }
    int GetOrphans() const { return m_orphans; }
    void SetOrphans(int lines) { m_orphans = lines; }
    int GetWidows() const { return m_widows; }
    void SetWidows(int lines) { m_widows = lines; }
    // Tenths of a point added to every font size written in points (large-print books).
    int GetFontSizeAdjustment() const { return m_fontSizeAdjustment; }
    void SetFontSizeAdjustment(int tenths) { m_fontSizeAdjustment = tenths; }
    // The text attributes that may be written: without wxTEXT_ATTR_TEXT_COLOUR and
    // wxTEXT_ATTR_BACKGROUND_COLOUR no colours, without wxTEXT_ATTR_LINE_SPACING no line heights.
    int GetAttributeMask() const { return m_attributeMask; }
    void SetAttributeMask(int mask) { m_attributeMask = mask; }
    // Columns the editor gave no width get their share of the text area written out, for word
    // processors that do not share it themselves.
    bool GetColumnWidthsAsProperties() const { return m_columnWidthsAsProperties; }
    void SetColumnWidthsAsProperties(bool on) { m_columnWidthsAsProperties = on; }
    // Pictures larger than this (pixels; 0 or less for no limit) are scaled down to fit; with
    // percentage scaling every picture is scaled by the maximum width taken as a percentage.
    void SetMaxImageSize(int width, int height, bool percentage = false)
    {
        m_maxImageWidth = width;
        m_maxImageHeight = height;
        m_percentageScaling = percentage;
    }
    // The widest picture that is first doubled when it is made smaller.
    void SetShrinkThreshold(int pixels) { m_shrinkThreshold = pixels; }
    // With ConvertImagesToJPEG: the quality of the pictures made, and whether JPEG pictures are made
    // again. GIF pictures become PNG when asked, and then never JPEG.
    void SetJPEGQuality(int quality) { m_jpegQuality = quality; }
    void SetReencodeJPEG(bool on) { m_reencodeJPEG = on; }
    void SetGIFToPNG(bool on) { m_gifToPNG = on; }
    // Paragraph styles kept on the page of the paragraph after them: names or wildcard patterns
    // separated by "|".
    void SetKeepWithNextStyles(const wxString& patterns) { m_keepWithNextStyles = patterns; }
    bool IsKeepWithNextStyle(const wxString& styleName) const;
    // Styles written without hyphenation: names or wildcard patterns separated by "|". Every other
    // named style lets the word processor hyphenate.
    void SetNoHyphenationStyles(const wxString& patterns) { m_noHyphenationStyles = patterns; }
    bool IsNoHyphenationStyle(const wxString& styleName) const;
    // Pictures with transparency drawn onto a colour ("white", "black", "parent" for the enclosing
    // object's background, or "#rrggbb") before they are saved, and then free to become JPEG.
    void SetFlattenImages(bool on, const wxString& background = wxString())
    {
        m_flattenImages = on;
        m_flattenBackground = background;
    }
    // Picture files named after the picture's own name rather than numbered.
    void SetUseSourceFileNames(bool on) { m_useSourceFileNames = on; }
    // Frames anchored to their paragraph (floating, or placed relative to it) are written at the
    // offsets their box gives. On unless turned off.
    bool GetFramePositions() const { return m_framePositions; }
    void SetFramePositions(bool on) { m_framePositions = on; }
    // Tables are kept on one page where they fit.
    bool GetKeepTablesTogether() const { return m_keepTablesTogether; }
    void SetKeepTablesTogether(bool on) { m_keepTablesTogether = on; }
    // The page layouts and master pages styles.xml declares; with none, one from the metadata.
    void AddPageLayoutStyle(const wxRichTextPageLayoutStyle& style) { m_pageLayouts.push_back(style); }
    void AddMasterPageStyle(const wxRichTextMasterPageStyle& style) { m_masterPages.push_back(style); }
    const std::vector<wxRichTextPageLayoutStyle>& GetPageLayoutStyles() const { return m_pageLayouts; }
    const std::vector<wxRichTextMasterPageStyle>& GetMasterPageStyles() const { return m_masterPages; }

    // Drawings (formulas, SVG pictures and their bitmaps), written while the package is being made.
    // The MathML becomes the content of an embedded formula object ("Object1", "Object2" ...) that the
    // manifest lists; its name, or "" when there is no package being written or the text is not a
    // well-formed MathML document.
    wxString AddMathMLObject(const wxString& mathML);
    // Drawing text (an SVG document, extension "svg") saved as a picture of the package; packagePath
    // receives its path there. With writeFrame the frame showing it is written too. False, with
    // nothing saved, when there is no package or the text is not a well-formed SVG document.
    bool WriteTextImage(wxString& out, const wxRichTextImageInfo& record, const wxRichTextAttr& attributes,
                        const wxString& data, const wxString& extension, wxString& packagePath, bool writeFrame);
    // One frame holding every form of a drawing the record names, the one readers show first first:
    // its formula object (m_embeddedObjectRef), its SVG picture (m_svg, a package path) and the bitmap
    // of the block, which is saved as any picture is and sizes the frame when there is one.
    void WriteDrawingFrame(wxString& out, const wxRichTextImageInfo& record, const wxRichTextAttr& attributes,
                           wxRichTextImageBlock& block);
    // A link around an object whose own link the run has not already written.
    void WriteObjectLinkStart(wxRichTextObject* object, const wxString& url, wxString& out) const;
    void WriteObjectLinkEnd(wxRichTextObject* object, const wxString& url, wxString& out) const;
    // The embedded objects' parts ("Object1/content.xml" ...) and the files that hold them.
    const wxArrayString& GetSubDocumentNames() const { return m_subDocumentNames; }

    // The fragments of content.xml, shared by the files that make them.
    struct ODTAutomaticStyle
    {
        wxString m_name;
        wxString m_family;
        wxString m_parent;
        // The properties elements, ready to write.
        wxString m_properties;
        // The master page a paragraph style starts, "" for none.
        wxString m_masterPage;
    };
    // The name of an automatic style of these properties, made on first use.
    wxString UseAutomaticStyle(const wxString& family, const wxString& prefix, const wxString& parent,
                               const wxString& properties, const wxString& masterPage = wxString());
    // fo:, style: and svg: attributes of the character formatting the attributes carry; the font is
    // recorded for the declarations.
    wxString MakeTextProperties(const wxRichTextAttr& attributes);
    // The same for a named style of the styles document: with the hyphenation settings unless the
    // style suppresses them.
    wxString MakeNamedStyleTextProperties(const wxString& styleName, const wxRichTextAttr& attributes);
    wxString MakeParagraphProperties(const wxRichTextAttr& attributes, bool withPageBreak,
                                     const wxString& styleName = wxString());
    void UseFontName(const wxString& name);
    // The style's name as written, or "" when the sheet does not declare it.
    wxString DeclaredParagraphStyle(const wxString& name) const;
    wxString DeclaredCharacterStyle(const wxString& name) const;
    wxString DeclaredListStyle(const wxString& name) const;
    void WriteFontFaceDecls(wxString& out) const;
    // The character a bullet level of a list style shows: a symbol bullet's own, a standard bullet's
    // from the bullet table (the circle's when the table lacks its name), "*" for any other; a control
    // character or nothing becomes the bullet U+2022.
    wxString GetLevelBulletChar(const wxRichTextAttr& attributes) const;
    void CollectStyleSheetFonts(wxRichTextStyleSheet* styleSheet);
    // Paragraphs of a box; headers and footers go without automatic styles (they live in styles.xml).
    void WriteBoxContent(wxRichTextParagraphLayoutBox* box, wxString& out, bool automaticStyles);

private:
    void WriteParagraphRuns(wxRichTextParagraph* paragraph, wxString& out, bool automaticStyles);
    void WriteRun(wxRichTextObject* object, const wxRichTextAttr& paragraphAttributes, wxString& out,
                  bool automaticStyles);
    void WriteTable(wxRichTextTable* table, wxString& out, bool automaticStyles);
    // A bookmark at this place unless the name is empty or written already.
    void WritePlaceBookmark(const wxString& name, wxString& out);
    // The page's width and height less its margins, in centimetres (2 cm margins unless the
    // document's are given).
    void GetTextArea(double& width, double& height) const;
    // A width the editor gave, in tenths of a millimetre; 0 when none or when it is a percentage.
    int WidthInTenths(const wxTextAttrDimension& width) const;
    void WriteImage(wxRichTextImage* image, wxString& out);
    // The picture saved into the image folder as the options say (flattened, converted, scaled);
    // its file name in the package's Pictures folder and its size in pixels (0 when it cannot be
    // decoded). False when nothing could be saved.
    bool SavePicture(wxRichTextImageBlock& block, wxRichTextObject* context, const wxString& sourceName,
                     wxString& fileName, int& width, int& height);
    // A picture's frame size in centimetres: its pixels, or the width the editor gave keeping its
    // shape, fitted into the text area.
    void PictureFrameSize(int width, int height, const wxRichTextAttr& attributes, double& widthCm,
                          double& heightCm) const;
    // The picture's own name made safe and unique in the package, or "" to number it.
    wxString SourcePictureName(wxRichTextImage* image);
    void WriteTextBox(wxRichTextBox* box, wxString& out, bool automaticStyles);
    // The start tag of a picture's or drawing's frame, up to its z-index: as a character in the line,
    // or anchored to its paragraph when its box floats or is placed relative to it, with the offsets
    // and the relative size the box gives.
    wxString PictureFrameStart(const wxRichTextAttr& attributes, const wxString& name, double widthCm,
                               double heightCm);
    // The offsets and the anchor of a frame (" svg:x=\"...\" text:anchor-type=\"...\""); the
    // graphic properties its style needs to be put there are added to properties. A text box is
    // always anchored to its paragraph and takes offsets only from positions relative to it.
    wxString FramePlacement(const wxTextBoxAttr& box, bool textBox, wxString& properties) const;
    // A text box's least or greatest size: a percentage as it stands, a length in centimetres.
    wxString BoxLength(const wxTextAttrDimension& size) const;
    // A frame offset: a percentage as it stands, any length in millimetres.
    wxString FrameOffset(const wxTextAttrDimension& position) const;
    void WriteSpecialObject(wxRichTextObject* object, wxString& out, bool automaticStyles);
    // The office styles; the outline style element goes among them as it stands.
    wxString WriteNamedStyles(wxRichTextStyleSheet* styleSheet, const wxString& outlineStyle);
    wxString WriteOutlineStyle();
    // The level, from 0, the outline style gives paragraphs of the style; -1 for none.
    int OutlineStyleLevel(const wxString& styleName) const;
    wxString WritePageStyles(const wxRichTextDocumentMetadata& metadata, bool withMasterPages);
    wxString MakeWorkFolder() const;

    wxRichTextDocumentMetadata m_metadata;
    wxRichTextLineNumberingSettings m_lineNumbering;
    wxRichTextOutlineStyleList m_outlineStyles;
    wxBulletInfo m_bulletInfo;
    wxRichTextDataStyleList m_dataStyles;
    std::vector<wxRichTextPageLayoutStyle> m_pageLayouts;
    std::vector<wxRichTextMasterPageStyle> m_masterPages;
    wxString m_imageFolder;
    wxArrayString m_imageFiles;
    wxArrayString m_writtenFiles;
    // The folder of the package being written; formula objects are kept in it until zipped.
    wxString m_workFolder;
    wxArrayString m_subDocumentNames;
    wxArrayString m_subDocumentFiles;
    int m_drawingCounter = 0;
    wxRichTextStyleSheet* m_packageSheet = nullptr;
    std::set<wxString> m_bookmarkNames;
    int m_dotsPerInch = 96;
    int m_orphans = -1;
    int m_widows = -1;
    int m_fontSizeAdjustment = 0;
    int m_attributeMask = 0x7FFFFFFF;
    bool m_columnWidthsAsProperties = false;
    bool m_keepTablesTogether = false;
    wxString m_keepWithNextStyles;
    wxString m_noHyphenationStyles;
    bool m_flattenImages = false;
    wxString m_flattenBackground;
    bool m_useSourceFileNames = false;
    std::set<wxString> m_sourcePictureNames;
    int m_maxImageWidth = -1;
    int m_maxImageHeight = -1;
    bool m_percentageScaling = false;
    int m_shrinkThreshold = 800;
    int m_jpegQuality = 80;
    bool m_reencodeJPEG = false;
    bool m_gifToPNG = false;
    std::vector<ODTAutomaticStyle> m_automaticStyles;
    // Headers and footers live in styles.xml, which cannot see content.xml's automatic styles: the
    // frame styles their pictures and boxes need are declared there, under names of their own.
    std::vector<ODTAutomaticStyle> m_stylesPartStyles;
    bool m_writingStylesPart = false;
    bool m_framePositions = true;
    std::vector<wxString> m_fontNames;
    int m_tableCounter = 0;
    int m_frameCounter = 0;
    int m_noteCounter = 0;
    static int ms_imageCounter;
    static int ms_styleTracking;
    static std::unique_ptr<std::set<wxString>> ms_usedStyleNames;
    // While the styles document is written with tracking on: the styles to declare.
    const std::set<wxString>* m_declaredStyles = nullptr;
    // --- end of writing ---

protected:
    // Whole documents are written by the book builders on top of this state.
    bool DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream) override;
    bool DoSaveFile(wxRichTextBuffer* buffer, wxOutputStream& stream) override;

private:
    wxRichTextBuffer* m_buffer = nullptr;
    bool m_pageBreakParagraph = true;
    bool m_endnotesMode = false;
    std::vector<wxRichTextSectionStyle> m_sectionStyles;

    wxDECLARE_CLASS(wxRichTextODTHandler);
};
