#pragma once

// Every switch and text that shapes one Epub or Kindle build. The project keeps one copy with its
// properties; every build gives its generator its own copy.

#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

// The html element's namespace attribute of XHTML pages.
extern const char* const ebXHTML_NAMESPACE_ATTRIBUTE;

class ebEpubOptions : public wxObject
{
public:
    ebEpubOptions() = default;
    ebEpubOptions(const ebEpubOptions& other) : wxObject()
    {
        Copy(other);
        m_encoding = other.m_encoding;
    }
    ebEpubOptions& operator=(const ebEpubOptions& other)
    {
        Copy(other);
        m_encoding = other.m_encoding;
        return *this;
    }

    // Every field but the content encoding, which keeps its own value.
    void Copy(const ebEpubOptions& other);
    // Every field but the content encoding; doubles compared exactly.
    bool operator==(const ebEpubOptions& other) const;
    bool operator!=(const ebEpubOptions& other) const { return !(*this == other); }

    // The stored fields as keyed records; both answer true. Reading keeps what the stream lacks.
    bool Write(wxOutputStream& stream) const;
    bool Read(wxInputStream& stream);

    // 2 when unset; the leading number, at least 2.
    int GetEpubVersionNumber() const;
    bool IsDtb() const { return !m_dtbVersion.empty(); }
    bool IsEpub3() const { return GetEpubVersionNumber() > 2; }
    // Lower case; "html" when none is set.
    wxString GetHtmlFileExtension() const;

    bool m_generateEpub = true;
    bool m_kindleFormat = false;
    bool m_generateMobipocket = false;
    bool m_generateEpubForMobipocket = false;
    bool m_useCalibreConvert = false;
    bool m_generateTitlePage = false;
    bool m_generateTOC = true;
    bool m_generateGuide = true;
    bool m_generateCoverPage = true;
    bool m_generateNCX = true;
    bool m_generateCSS = false;
    bool m_expandCoverImage = true;
    bool m_allowHTMLInText = false;
    bool m_takeTitleFromFirstLine = true;
    bool m_showCoverInNavMap = false;
    bool m_excludeCoverFromReadingOrder = true;
    bool m_rtl = false;
    bool m_rtlPageProgression = false;
    bool m_useDiv = false;
    wxString m_xmlLanguage;
    bool m_useXHTML = true;
    wxString m_importEncoding = "UTF-8";
    wxString m_encoding = "UTF-8";
    bool m_useRelativeDimensions = true;
    double m_emMMScaleFactor = 0.2;
    double m_emPointScaleFactor = 12.0;
    int m_customPPI = 96;
    bool m_useCustomPPI = false;
    wxString m_htmlFileExtension = "xhtml";
    int m_firstLineIndent = 10;
    int m_paragraphSpacing = 10;
    bool m_iBooks = false;
    bool m_generateDisplayOptions = false;
    bool m_iBooksSpecifiedFonts = false;
    bool m_fixedLayout = false;
    bool m_fixedAndReflowableLayout = false;
    bool m_generateAdobePageMap = false;
    bool m_generatePageList = false;
    int m_zipCompressionLevel = -1;
    wxString m_normalParaClass = "p_normal";
    wxString m_firstParaClass = "p_first";
    wxString m_sectionTitleClass = "chapter_heading";
    wxString m_classesPrecedingFirstPara = "chapter_heading,toc_heading,center,right,caption";
    wxString m_tocHeadingClass;
    int m_tocHeadingLevel = 1;
    wxString m_tocEntryClass;
    wxString m_viewportContent;
    wxString m_coverBackgroundColour;
    wxString m_epubVersion = "2";
    int m_htmlVersion = -1;
    wxString m_dtbVersion;
    wxString m_namespace = ebXHTML_NAMESPACE_ATTRIBUTE;
    wxString m_packagePrefix;
    wxString m_metadataNamespaces;
    wxString m_orientationLock;
    wxString m_extraMetadata;
    wxString m_extraMetadataComment;
    wxString m_fixedWidth;
    wxString m_fixedHeight;
    int m_coverWidth = -1;
    int m_coverHeight = -1;
    wxString m_bookType;
    wxString m_coverHTML;
    wxString m_coverImageStyle;
    bool m_regionMagnification = false;
    wxString m_coverPageTextBefore;
    wxString m_coverPageTextAfter;
    wxString m_synthesizeSpreads;
    wxString m_pagesPerSpread;
    bool m_writeImageAsBackground = false;
    bool m_openToSpread = false;
    bool m_showBinding = true;
    wxString m_narrationHighlightingClass;
    wxString m_kindlegenLocale;
    wxString m_navMapTopBookmark;
    wxString m_fontObfuscation;

private:
    wxDECLARE_DYNAMIC_CLASS(ebEpubOptions);
};
