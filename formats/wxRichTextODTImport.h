#pragma once

// The OpenDocument text (ODT) reader: a zip package of content, styles and metadata parts read into a
// rich-text buffer. The package is outside input: it is opened through the checked zip reader and every
// part through the safe XML reader, and no name the package gives (manifest entries, picture references)
// is followed outside it. It loads and cannot save; callers hand it a stream.

#include "formats/wxImportBookmarkTable.h"
#include "formats/wxODTGraphicsStyle.h"
#include "richtextutils/wxRichTextDocumentMetadata.h"
#include "richtextutils/wxRichTextExtraStyles.h"

#include <wx/arrstr.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

class CheckedZipReader;
class SafeXmlNode;
class wxProgressNotifier;
class wxRichTextDOCXHandler;
class wxRichTextSpecialObjectTemplates;

// The format handler's load (declared beside it too): the reader with the application's templates.
bool LoadODTDocument(wxRichTextBuffer* buffer, wxInputStream& stream);

class wxRichTextODTImportHandler : public wxRichTextFileHandler
{
public:
    wxRichTextODTImportHandler(const wxString& name = wxString(), const wxString& extension = wxString(),
                               int type = 0);
    ~wxRichTextODTImportHandler() override;

    bool CanSave() const override { return false; }
    bool CanLoad() const override { return true; }

    void SetImportImages(bool import) { m_importImages = import; }
    // Without templates no special objects (notes, bookmarks, comments) are made.
    void SetSpecialObjectTemplates(wxRichTextSpecialObjectTemplates* templates) { m_templates = templates; }
    void SetProgressNotifier(wxProgressNotifier* notifier) { m_progress = notifier; }
    // The file being read: messages name it.
    void SetSourcePath(const wxString& path) { m_sourcePath = path; }
    // A count of 0 or less keeps tabs; otherwise each tab becomes that many no-break spaces.
    void SetTabReplacementSpaces(int count);
    // The program that turns WMF pictures into SVG; empty converts nothing.
    void SetMetafileConverter(const wxString& wmf) { m_wmfConverter = wmf; }
    void SetMaxImageSize(int width, int height)
    {
        m_maxImageWidth = width;
        m_maxImageHeight = height;
    }

    // One report a line; empty when nothing was worth saying.
    const wxString& GetImportLog() const { return m_importLog; }
    // Why the last load was refused, beginning "Sorry," and naming the file; empty after success.
    const wxString& GetError() const { return m_error; }
    // What meta.xml says about the document, read by the project import after a successful load.
    const wxRichTextDocumentMetadata& GetMetadata() const { return m_metadata; }
    // Page layouts and master pages of the document, and the project's sequences and outline styles
    // handed in before the load (the load adds to them).
    wxRichTextExtraStyles& GetExtraStyles() { return m_extraStyles; }
    wxRichTextSequenceDefinitionList& GetSequenceDefinitions()
    {
        return m_extraStyles.GetSequenceDefinitions();
    }
    wxRichTextOutlineStyleList& GetOutlineStyles() { return m_extraStyles.GetOutlineStyles(); }
    // The paragraphs of the buffer whose style starts a new page.
    const std::vector<wxRichTextParagraph*>& GetPageBreakParagraphs() const { return m_pageBreakParagraphs; }

protected:
    bool DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream) override;
    bool DoSaveFile(wxRichTextBuffer*, wxOutputStream&) override { return false; }

private:
    // A style as the document declares it, before it becomes one of the sheet's.
    struct Style
    {
        wxString m_family;
        wxString m_displayName;
        wxString m_parent;
        wxString m_listStyle;
        // Whether the style names a list style at all: an empty name takes it off the outline.
        bool m_listStyleGiven = false;
        wxString m_masterPage;
        int m_outlineLevel = -1;
        // The page number the style's paragraph starts its page style at; -1 when it counts on.
        int m_pageNumber = -1;
        bool m_automatic = false;
        int m_columnSpan = 1;
        wxRichTextAttr m_attributes;
    };
    // Where one level of a list counts.
    struct ListCounters
    {
        int m_counts[10] = {};
    };
    // The state of the enclosing list while its items are read.
    struct ListContext
    {
        wxString m_styleName;
        int m_level = -1;
        int m_number = 0;
        int* m_paragraphsInItem = nullptr;
    };

    bool Refuse(const wxString& reason);
    bool ReadPart(const wxString& name, class SafeXmlDocument& document, bool required);
    bool CheckManifest();
    void ReadMetadata(const SafeXmlNode* root);
    void ReadFontFaces(const SafeXmlNode* declarations);
    void ReadStyles(const SafeXmlNode* group, bool automatic, bool fromContent);
    void ReadStyle(const SafeXmlNode* element, bool automatic, bool fromContent);
    void ReadListStyle(const SafeXmlNode* element, const wxString& name);
    // The document's heading numbering, kept aside: it becomes the outline style only when it
    // numbers a level.
    void ReadOutlineStyle(const SafeXmlNode* element);
    void ReadPageLayout(const SafeXmlNode* element);
    void ReadMasterPage(const SafeXmlNode* element);
    void ReadTextProperties(const SafeXmlNode* properties, wxRichTextAttr& attributes) const;
    void ReadParagraphProperties(const SafeXmlNode* properties, wxRichTextAttr& attributes) const;
    void ReadCellProperties(const SafeXmlNode* properties, wxRichTextAttr& attributes) const;
    void AddStylesToSheet();
    // The sheet's name of a paragraph or text style the document names: automatic ones give their
    // named parent's.
    wxString SheetStyleName(const wxString& name, const std::map<wxString, Style>& styles) const;
    const Style* FindStyle(const wxString& name, const std::map<wxString, Style>& styles) const;

    bool ImportElements(const SafeXmlNode* parent, wxRichTextCompositeObject* container,
                        const wxRichTextAttr* inherited, ListContext& list, int depth);
    bool ImportParagraph(const SafeXmlNode* element, wxRichTextCompositeObject* container, ListContext& list,
                         int depth);
    bool ImportList(const SafeXmlNode* element, wxRichTextCompositeObject* container, ListContext& list,
                    int depth);
    bool ImportTable(const SafeXmlNode* element, wxRichTextCompositeObject* container, int depth);
    // The frame goes into the paragraph; the container to go on with is returned, a new paragraph
    // after a frame that was given a paragraph of its own.
    wxRichTextCompositeObject* ImportFrame(const SafeXmlNode* element, wxRichTextCompositeObject* container,
                                           const wxRichTextAttr& attributes, int depth);
    // The frame's text box, picture or drawing, with the frame's box attributes.
    void ImportFrameContent(const SafeXmlNode* element, wxRichTextParagraph* paragraph, wxRichTextAttr& frame,
                            int depth);
    void ReadGraphicsStyle(const SafeXmlNode* element, const wxString& name, const wxString& parent,
                           bool automatic, bool fromContent);
    // A copy of the graphics style of that name; false, leaving it unchanged, when there is none.
    bool FindGraphicsStyle(wxODTGraphicsStyle& style, const wxString& name) const;
    // The frame's size is its outer size: a picture's or object's own size is what its padding and
    // border leave, while a text box that grows with its text keeps its size as the least one.
    bool AdjustFrameSizes(wxRichTextAttr& attributes, bool picture) const;
    // The paragraph holding a frame shows it aligned as the frame's style places it, with no indents;
    // false when it already was.
    bool AlignObjectParagraph(wxRichTextParagraph* paragraph, wxTextAttrAlignment alignment);
    void ImportNote(const SafeXmlNode* element, wxRichTextCompositeObject* container, int depth);
    void ImportComment(const SafeXmlNode* element, wxRichTextCompositeObject* container);
    void ImportBookmark(const wxString& name, wxRichTextCompositeObject* container);
    // Index marks on a point carry their entry; those around text take it from the text.
    void ImportIndexMark(const SafeXmlNode* element, wxRichTextCompositeObject* container);
    void AddText(wxRichTextCompositeObject* container, const wxString& text,
                 const wxRichTextAttr& attributes);
    // Reads the children into a fresh box (notes, comments, frames).
    void ReadIntoBox(const SafeXmlNode* element, wxRichTextParagraphLayoutBox& box, int depth);
    // The text of a package part holding one well-formed document whose root element's name
    // contains rootName ("math", "svg"); "" for anything else.
    wxString ReadDrawingPart(const wxString& reference, const wxString& rootName);
    // A frame holding a formula object or an SVG picture becomes a drawing with them and the frame's
    // bitmap; false when it holds neither or drawings cannot be made.
    bool ImportDrawingFrame(const SafeXmlNode* element, wxRichTextParagraph* paragraph,
                            const wxRichTextAttr& attributes);
    void NumberHeadings();
    void AddLogMessage(const wxString& message);
    bool UpdateProgress(const wxString& message);
    wxString Shown() const;

    bool m_importImages = true;
    wxRichTextSpecialObjectTemplates* m_templates = nullptr;
    wxProgressNotifier* m_progress = nullptr;
    wxString m_sourcePath;
    wxString m_tabReplacement;
    wxString m_wmfConverter = "wmf2svg";
    int m_maxImageWidth = -1;
    int m_maxImageHeight = -1;

    wxRichTextBuffer* m_buffer = nullptr;
    CheckedZipReader* m_package = nullptr;
    // The Word reader's picture loading, pointed at this package.
    std::unique_ptr<wxRichTextDOCXHandler> m_pictures;
    std::map<wxString, wxString> m_fontFaces;
    std::map<wxString, Style> m_paragraphStyles;
    std::map<wxString, Style> m_textStyles;
    std::map<wxString, Style> m_tableStyles;
    std::map<wxString, wxODTGraphicsStyle> m_graphicsStyles;
    // The paragraph begun after a frame with a paragraph of its own; left out when nothing came into it.
    wxRichTextParagraph* m_frameContinuation = nullptr;
    std::map<wxString, wxString> m_listStyleNames;
    std::map<wxString, ListCounters> m_listCounters;
    // The document's outline style, when it has one.
    std::unique_ptr<wxRichTextOutlineStyle> m_documentOutline;
    std::set<wxString> m_placedBookmarks;
    // Index marks begun and not yet ended: the paragraph and how much of its text came before.
    std::map<wxString, std::pair<wxRichTextParagraph*, size_t>> m_openIndexMarks;
    wxArrayString m_pendingBookmarks;
    std::vector<wxRichTextParagraph*> m_pageBreakParagraphs;
    wxRichTextDocumentMetadata m_metadata;
    wxRichTextExtraStyles m_extraStyles;
    size_t m_cellBudget = 0;
    size_t m_objectBudget = 0;
    size_t m_textLength = 0;
    size_t m_noteDepth = 0;
    int m_progressCounter = 0;
    bool m_cancelled = false;
    wxString m_importLog;
    wxString m_error;

    wxDECLARE_CLASS(wxRichTextODTImportHandler);
};
