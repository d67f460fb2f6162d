/*
 * Copies, compares, saves and loads the Epub options by way of one table, so a new option needs a
 * row there and no code of its own. Each row of kFields ties a stream key to a member of one of
 * four types; Copy and the comparison walk all rows, while Write and Read pass over those without
 * a key. Read finds the member by the record's name, so the order of the records is free and a
 * missing one leaves its member unchanged. Two getters turn free text into a usable version number
 * and file extension.
 */
#include "project/ebEpubOptions.h"

#include "foundation/RecordValues.h"
#include "foundation/wxVariantStream.h"

wxIMPLEMENT_DYNAMIC_CLASS(ebEpubOptions, wxObject);

// The complete attribute with its name and quotes but no blank in front, so whoever puts it into a
// tag must add the blank.
const char* const ebXHTML_NAMESPACE_ATTRIBUTE = "xmlns=\"http://www.w3.org/1999/xhtml\"";

namespace {

// One field of the record: its key in the stream (none for a field that is not stored) and the
// member it lives in; exactly one of the member pointers is set.
struct OptionField
{
    // The member's type picks the constructor, so exactly one pointer is set and the others keep
    // their null from the initialisers below. A fifth type needs a constructor and a pointer here
    // and a branch in Copy, operator==, Write and Read, because the last branch in each takes it
    // for granted that m_string is set.
    OptionField(const char* key, bool ebEpubOptions::*member) : m_key(key), m_bool(member) {}
    OptionField(const char* key, int ebEpubOptions::*member) : m_key(key), m_int(member) {}
    OptionField(const char* key, double ebEpubOptions::*member) : m_key(key), m_double(member) {}
    OptionField(const char* key, wxString ebEpubOptions::*member) : m_key(key), m_string(member) {}

    // Part of the stored format. Both beginnings, "epub-option-" and "epub-options-", occur and
    // must stay as they are: Read compares names exactly and passes over a record whose key is
    // spelled differently.
    const char* m_key;
    bool ebEpubOptions::*m_bool = nullptr;
    int ebEpubOptions::*m_int = nullptr;
    double ebEpubOptions::*m_double = nullptr;
    wxString ebEpubOptions::*m_string = nullptr;
};

// The stored fields in their writing order, then those that are not stored. The content encoding
// is left out on purpose: neither copied, compared nor stored.
const OptionField kFields[] = {
    {"epub-option-generate-title-page", &ebEpubOptions::m_generateTitlePage},
    {"epub-option-generate-guide", &ebEpubOptions::m_generateGuide},
    {"epub-option-generate-toc", &ebEpubOptions::m_generateTOC},
    {"epub-option-generate-ncx", &ebEpubOptions::m_generateNCX},
    {"epub-option-generate-cover-page", &ebEpubOptions::m_generateCoverPage},
    {"epub-option-generate-css", &ebEpubOptions::m_generateCSS},
    {"epub-option-expand-cover-image", &ebEpubOptions::m_expandCoverImage},
    {"epub-option-cover-background-colour", &ebEpubOptions::m_coverBackgroundColour},
    {"epub-option-allow-html-in-text", &ebEpubOptions::m_allowHTMLInText},
    {"epub-option-take-title-from-first-line", &ebEpubOptions::m_takeTitleFromFirstLine},
    {"epub-option-import-encoding", &ebEpubOptions::m_importEncoding},
    {"epub-option-generate-epub", &ebEpubOptions::m_generateEpub},
    {"epub-option-generate-mobipocket", &ebEpubOptions::m_generateMobipocket},
    {"epub-option-kindle-format", &ebEpubOptions::m_kindleFormat},
    {"epub-option-generate-epub-for-mobipocket", &ebEpubOptions::m_generateEpubForMobipocket},
    {"epub-option-use-calibre-convert", &ebEpubOptions::m_useCalibreConvert},
    {"epub-option-first-line-indent", &ebEpubOptions::m_firstLineIndent},
    {"epub-option-paragraph-spacing", &ebEpubOptions::m_paragraphSpacing},
    {"epub-option-rtl", &ebEpubOptions::m_rtl},
    {"epub-option-rtl-page-progression", &ebEpubOptions::m_rtlPageProgression},
    {"epub-option-use-div", &ebEpubOptions::m_useDiv},
    {"epub-option-xml-language", &ebEpubOptions::m_xmlLanguage},
    {"epub-option-show-cover-in-navmap", &ebEpubOptions::m_showCoverInNavMap},
    {"epub-option-exclude-cover-from-reading-order", &ebEpubOptions::m_excludeCoverFromReadingOrder},
    {"epub-option-normal-para-class", &ebEpubOptions::m_normalParaClass},
    {"epub-option-first-para-class", &ebEpubOptions::m_firstParaClass},
    {"epub-option-section-title-class", &ebEpubOptions::m_sectionTitleClass},
    {"epub-option-toc-heading-class", &ebEpubOptions::m_tocHeadingClass},
    {"epub-option-toc-heading-level", &ebEpubOptions::m_tocHeadingLevel},
    {"epub-option-toc-entry-class", &ebEpubOptions::m_tocEntryClass},
    {"epub-option-classes-preceding-first-para", &ebEpubOptions::m_classesPrecedingFirstPara},
    {"epub-options-use-relative-dimensions", &ebEpubOptions::m_useRelativeDimensions},
    {"epub-options-em-mm-scale-factor", &ebEpubOptions::m_emMMScaleFactor},
    {"epub-options-em-point-scale-factor", &ebEpubOptions::m_emPointScaleFactor},
    {"epub-options-custom-ppi", &ebEpubOptions::m_customPPI},
    {"epub-options-use-custom-ppi", &ebEpubOptions::m_useCustomPPI},
    {"epub-options-viewport-content", &ebEpubOptions::m_viewportContent},
    {"epub-options-ibooks", &ebEpubOptions::m_iBooks},
    {"epub-options-generate-display-options", &ebEpubOptions::m_generateDisplayOptions},
    {"epub-options-ibooks-specified-fonts", &ebEpubOptions::m_iBooksSpecifiedFonts},
    {"epub-options-fixed-layout", &ebEpubOptions::m_fixedLayout},
    {"epub-options-fixed-and-reflowable-layout", &ebEpubOptions::m_fixedAndReflowableLayout},
    {"epub-options-epub-version", &ebEpubOptions::m_epubVersion},
    {"epub-options-html-version", &ebEpubOptions::m_htmlVersion},
    {"epub-options-namespace", &ebEpubOptions::m_namespace},
    {"epub-options-orientation-lock", &ebEpubOptions::m_orientationLock},
    {"epub-options-extra-metadata", &ebEpubOptions::m_extraMetadata},
    {"epub-options-extra-metadata-comment", &ebEpubOptions::m_extraMetadataComment},
    {"epub-options-html-file-extension", &ebEpubOptions::m_htmlFileExtension},
    {"epub-options-fixed-width", &ebEpubOptions::m_fixedWidth},
    {"epub-options-fixed-height", &ebEpubOptions::m_fixedHeight},
    {"epub-options-cover-width", &ebEpubOptions::m_coverWidth},
    {"epub-options-cover-height", &ebEpubOptions::m_coverHeight},
    {"epub-options-book-type", &ebEpubOptions::m_bookType},
    {"epub-options-region-magnification", &ebEpubOptions::m_regionMagnification},
    {"epub-options-synthesize-spreads", &ebEpubOptions::m_synthesizeSpreads},
    {"epub-options-pages-per-spread", &ebEpubOptions::m_pagesPerSpread},
    {"epub-options-open-to-spread", &ebEpubOptions::m_openToSpread},
    {"epub-options-show-binding", &ebEpubOptions::m_showBinding},
    {"epub-options-write-image-as-background", &ebEpubOptions::m_writeImageAsBackground},
    {"epub-options-cover-html", &ebEpubOptions::m_coverHTML},
    {"epub-options-cover-image-style", &ebEpubOptions::m_coverImageStyle},
    {"epub-options-narration-highlighting-class", &ebEpubOptions::m_narrationHighlightingClass},
    {"epub-options-generate-adobe-page-map", &ebEpubOptions::m_generateAdobePageMap},
    {"epub-options-generate-page-list", &ebEpubOptions::m_generatePageList},
    {"epub-options-kindlegen-locale", &ebEpubOptions::m_kindlegenLocale},
    {"epub-options-font-obfuscation", &ebEpubOptions::m_fontObfuscation},
    {"epub-options-navmap-top-bookmark", &ebEpubOptions::m_navMapTopBookmark},
    {nullptr, &ebEpubOptions::m_useXHTML},
    {nullptr, &ebEpubOptions::m_zipCompressionLevel},
    {nullptr, &ebEpubOptions::m_dtbVersion},
    {nullptr, &ebEpubOptions::m_packagePrefix},
    {nullptr, &ebEpubOptions::m_metadataNamespaces},
    {nullptr, &ebEpubOptions::m_coverPageTextBefore},
    {nullptr, &ebEpubOptions::m_coverPageTextAfter},
};

// Takes the leading digits and stops at the first other character, so "3.0" gives 3. Text that
// starts with no digit, or with a number below 2, gives 2; only empty text gives the caller's own
// value.
int VersionNumber(const wxString& text, int empty)
{
    if (text.empty())
        return empty;
    long value = 0;
    size_t i = 0;
    // The limit is tested before a digit is added, so the number cannot grow past 99999 and
    // overflow, however long the text: "123456" stops at 12345.
    while (i < text.length() && text[i] >= '0' && text[i] <= '9' && value < 10000) {
        value = value * 10 + (text[i] - '0');
        ++i;
    }
    return value < 2 ? 2 : static_cast<int>(value);
}

} // namespace

// Rows without a key are copied too, so a copy carries more than a saved and reloaded object:
// m_useXHTML, for one, comes along here but is never in the stream.
void ebEpubOptions::Copy(const ebEpubOptions& other)
{
    if (this == &other)
        return;
    for (const OptionField& field : kFields) {
        if (field.m_bool)
            this->*field.m_bool = other.*field.m_bool;
        else if (field.m_int)
            this->*field.m_int = other.*field.m_int;
        else if (field.m_double)
            this->*field.m_double = other.*field.m_double;
        else
            this->*field.m_string = other.*field.m_string;
    }
}

bool ebEpubOptions::operator==(const ebEpubOptions& other) const
{
    for (const OptionField& field : kFields) {
        // Yields true for a difference, and the first one ends the comparison. Doubles are
        // compared exactly, without a tolerance; with a NaN in one of them an object is unequal
        // even to itself.
        if (field.m_bool  ? this->*field.m_bool != other.*field.m_bool
            : field.m_int ? this->*field.m_int != other.*field.m_int
            // Written so that a pair that cannot be ordered counts as different.
            : field.m_double ? !(this->*field.m_double == other.*field.m_double)
                             : this->*field.m_string != other.*field.m_string)
            return false;
    }
    return true;
}

bool ebEpubOptions::Write(wxOutputStream& stream) const
{
    // The converter must be the same as in Read, or text outside ASCII would come back changed.
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    for (const OptionField& field : kFields) {
        if (!field.m_key)
            continue;
        const wxString key = field.m_key;
        if (field.m_bool)
            records.WriteBool(this->*field.m_bool, key);
        else if (field.m_int)
            records.WriteLong(this->*field.m_int, key);
        else if (field.m_double)
            records.WriteDouble(this->*field.m_double, key);
        else {
            const wxString& text = this->*field.m_string;
            // With no record in the stream, Read leaves the member as it was. Loading into an
            // object that already holds a comment would therefore keep the old one.
            if (key == wxS("epub-options-extra-metadata-comment") && text.empty())
                continue;
            // "(none)" counts as no choice here and is not stored, so it does not come back as
            // "(none)" unless the object being loaded already holds that.
            if (key == wxS("epub-options-font-obfuscation") && (text.empty() || text == wxS("(none)")))
                continue;
            records.WriteString(text, key);
        }
    }
    // Has to follow the last field, since it closes the group of records.
    records.WriteEnd();
    return true;
}

bool ebEpubOptions::Read(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    // The function runs once for each record it is handed. A name that fits no row falls out of
    // the loop without effect, so unknown keys do no harm; when a key occurs twice, the later
    // record wins.
    ReadRecordGroup(stream, data, [this](const wxVariant& record) {
        const wxString name = record.GetName();
        for (const OptionField& field : kFields) {
            // The null test must come first, because a row without a key has nothing the name
            // could be compared with.
            if (!field.m_key || name != field.m_key)
                continue;
            if (field.m_bool)
                this->*field.m_bool = RecordBool(record);
            else if (field.m_int)
                this->*field.m_int = RecordInt(record);
            else if (field.m_double) {
                // A whole number stored as a long is accepted as well: 2 becomes 2.0. A record of
                // another type sets the member to 0.0 and does not keep the old value.
                double value = 0.0;
                if (record.GetType() == wxS("double"))
                    value = record.GetDouble();
                else if (record.GetType() == wxS("long"))
                    value = static_cast<double>(record.GetLong());
                this->*field.m_double = value;
            } else
                this->*field.m_string = RecordString(record);
            // Leaves only the function for this record; reading goes on with the next one.
            return;
        }
    });
    return true;
}

// At least 2 whatever the text holds: empty gives 2, "3.0" gives 3 and "1" is raised to 2.
int ebEpubOptions::GetEpubVersionNumber() const
{
    return VersionNumber(m_epubVersion, 2);
}

// Only the returned text is changed, not the member: "XHTML" comes back as "xhtml", and empty as
// "html". No dot is added or removed.
wxString ebEpubOptions::GetHtmlFileExtension() const
{
    return m_htmlFileExtension.empty() ? wxString("html") : m_htmlFileExtension.Lower();
}
