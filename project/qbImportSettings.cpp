/*
 * Holds a project's import choices and moves them to and from a group of named records in the
 * project stream. The constructor prepares the legacy page settings and then the defaults. Write
 * turns the fields into records closed by an end record, and Read matches incoming records to
 * fields by name. Read also accepts names that Write does not produce, so settings kept in those
 * forms still arrive. The legacy page settings stay apart: Read may fill them, but SetDefaults,
 * Copy, IsEqual and Write leave them alone.
 */
#include "project/qbImportSettings.h"

#include "foundation/RecordValues.h"
#include "framework/tsProjectManager.h"

#include "foundation/wxVariantStream.h"

#include <wx/datstrm.h>
#include <wx/intl.h>

namespace {

// Read singles out this name because the picture's bytes stand in the stream right behind its
// record and have to be consumed before the next record can be read.
const char* const kLegacyBackgroundImage = "import-fixed-layout-background-image";

// Asks the configuration at the moment of the call, so a changed preference takes effect with the
// next SetDefaults. Without a project manager the answer is false, so settings can be constructed
// before one exists.
bool ReadDiscardEmptyParagraphsSetting()
{
    const tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->ReadConfigBool("Misc/ImportDiscardEmptyParagraphs", false) : false;
}

} // namespace

qbImportSettings::qbImportSettings()
{
    // Needed here because SetDefaults does not touch the legacy settings.
    m_legacyFixedLayoutSettings.Init();
    SetDefaults();
}

// The result depends on the language in use, so test a stored value with IsNoStyle, which also
// takes an empty name and the untranslated text, rather than comparing it with this one.
wxString qbImportSettings::NoStyleName()
{
    return _("(none)");
}

// The constructor relies on this for the number and flag fields, which have no initial values in
// the class; a new one needs its line here.
void qbImportSettings::SetDefaults()
{
    m_importMethod = ImportNothing;
    m_splitMethod = SplitByStyle;
    m_discardEmptyParagraphs = ReadDiscardEmptyParagraphsSetting();
    m_discardOriginalStyles = false;
    m_overrideDefaultStyles = true;
    m_mergeStyleSheet = false;
    m_parseCSS = true;
    m_useOriginalCoverDesign = false;
    m_preserveDocumentHierarchy = false;
    m_splitStyle = NoStyleName();
    m_splitText = "Chapter *";
    m_firstParagraphStyle = "Body Text";
    m_subsequentParagraphStyle = "Body Text First Indent";
    m_chapterHeadingStyle = "Heading 1";
    m_tabsToSpaces = 0;
    m_quickConvertSplitMode = 0;
}

// Assigns the whole object and then puts the target's own legacy settings back, so a field added
// to the class is copied without a change here.
void qbImportSettings::Copy(const qbImportSettings& other)
{
    if (&other == this)
        return;
    // Must be taken before the assignment, which overwrites the legacy settings along with the
    // rest.
    const qbFixedLayoutSettings legacy = m_legacyFixedLayoutSettings;
    *this = other;
    m_legacyFixedLayoutSettings = legacy;
}

// Compares the same fields that Copy transfers, so after a.Copy(b) the two are equal even when
// their legacy settings differ. A new field has to be added here by hand, or a change to it alone
// would go unnoticed.
bool qbImportSettings::IsEqual(const qbImportSettings& other) const
{
    return m_importMethod == other.m_importMethod && m_splitMethod == other.m_splitMethod &&
           m_folder == other.m_folder && m_file == other.m_file &&
           m_projectTemplate == other.m_projectTemplate && m_splitStyle == other.m_splitStyle &&
           m_splitText == other.m_splitText && m_styleSheetTemplate == other.m_styleSheetTemplate &&
           m_coverImageFile == other.m_coverImageFile && m_firstParagraphStyle == other.m_firstParagraphStyle &&
           m_subsequentParagraphStyle == other.m_subsequentParagraphStyle &&
           m_chapterHeadingStyle == other.m_chapterHeadingStyle &&
           m_discardEmptyParagraphs == other.m_discardEmptyParagraphs &&
           m_discardOriginalStyles == other.m_discardOriginalStyles &&
           m_overrideDefaultStyles == other.m_overrideDefaultStyles &&
           m_mergeStyleSheet == other.m_mergeStyleSheet && m_parseCSS == other.m_parseCSS &&
           m_useOriginalCoverDesign == other.m_useOriginalCoverDesign &&
           m_preserveDocumentHierarchy == other.m_preserveDocumentHierarchy &&
           m_tabsToSpaces == other.m_tabsToSpaces && m_quickConvertSplitMode == other.m_quickConvertSplitMode;
}

// The names are the file format: Read finds a field by the same spelling, so a name changed on one
// side alone loses the value. Fields are written even when they hold their defaults.
bool qbImportSettings::Write(wxOutputStream& stream) const
{
    // Strings go out as UTF-8; Read sets up its data stream with the same conversion.
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    records.WriteLong(m_importMethod, "import-method");
    records.WriteLong(m_splitMethod, "split-method");
    records.WriteString(m_folder, "import-folder");
    records.WriteString(m_file, "import-filename");
    records.WriteString(m_splitStyle, "import-split-style");
    records.WriteString(m_splitText, "import-split-text");
    records.WriteString(m_styleSheetTemplate, "import-stylesheet-template");
    records.WriteString(m_coverImageFile, "import-cover-image-filename");
    records.WriteString(m_projectTemplate, "import-project-template");
    records.WriteBool(m_discardEmptyParagraphs, "import-discard-empty-paragraphs");
    records.WriteBool(m_discardOriginalStyles, "import-discard-original-styles");
    records.WriteBool(m_overrideDefaultStyles, "import-override-default-styles");
    records.WriteBool(m_mergeStyleSheet, "import-merge-stylesheet");
    records.WriteBool(m_parseCSS, "import-parse-css");
    records.WriteBool(m_useOriginalCoverDesign, "import-use-original-cover-design");
    records.WriteBool(m_preserveDocumentHierarchy, "import-preserve-document-hierarchy");
    records.WriteLong(m_tabsToSpaces, "import-tabs-to-spaces");
    records.WriteLong(m_quickConvertSplitMode, "import-quick-convert-split-mode");
    records.WriteString(m_firstParagraphStyle, "import-style-for-first-paragraphs");
    records.WriteString(m_subsequentParagraphStyle, "import-style-for-subsequent-paragraphs");
    records.WriteString(m_chapterHeadingStyle, "import-style-for-chapter-headings");
    // Closes the group, so that Read knows where to stop and what follows in the stream is not
    // taken for import settings.
    records.WriteEnd();
    return true;
}

// No defaults are set first: a field whose record is absent keeps the value the object already
// had. A name that matches nothing in the chain is ignored.
bool qbImportSettings::Read(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    qbFixedLayoutSettings& legacy = m_legacyFixedLayoutSettings;
    // A cut group keeps what came before the cut: the fields are set as their records arrive.
    ReadRecordGroup(stream, data, [&](const wxVariant& record) {
        const wxString name = record.GetName();
        // "split-by-style" is a yes/no form of "split-method" and lands in the same field: true
        // gives SplitByStyle (0), false gives SplitByText (1), and SplitAtPageBreaks cannot be
        // expressed. If both records occur, the later one in the stream decides.
        if (name == "import-method")
            m_importMethod = RecordInt(record);
        else if (name == "split-method")
            m_splitMethod = RecordInt(record);
        else if (name == "split-by-style")
            m_splitMethod = RecordBool(record) ? SplitByStyle : SplitByText;
        else if (name == "import-folder")
            m_folder = RecordString(record);
        else if (name == "import-filename")
            m_file = RecordString(record);
        else if (name == "import-split-style")
            m_splitStyle = RecordString(record);
        else if (name == "import-split-text")
            m_splitText = RecordString(record);
        else if (name == "import-stylesheet-template")
            m_styleSheetTemplate = RecordString(record);
        else if (name == "import-cover-image-filename")
            m_coverImageFile = RecordString(record);
        else if (name == "import-project-template")
            m_projectTemplate = RecordString(record);
        else if (name == "import-discard-empty-paragraphs")
            m_discardEmptyParagraphs = RecordBool(record);
        else if (name == "import-discard-original-styles")
            m_discardOriginalStyles = RecordBool(record);
        else if (name == "import-override-default-styles")
            m_overrideDefaultStyles = RecordBool(record);
        else if (name == "import-merge-stylesheet")
            m_mergeStyleSheet = RecordBool(record);
        else if (name == "import-parse-css")
            m_parseCSS = RecordBool(record);
        else if (name == "import-use-original-cover-design")
            m_useOriginalCoverDesign = RecordBool(record);
        else if (name == "import-preserve-document-hierarchy")
            m_preserveDocumentHierarchy = RecordBool(record);
        else if (name == "import-tabs-to-spaces")
            m_tabsToSpaces = RecordInt(record);
        else if (name == "import-quick-convert-split-mode")
            m_quickConvertSplitMode = RecordInt(record);
        else if (name == "import-style-for-first-paragraphs")
            m_firstParagraphStyle = RecordString(record);
        else if (name == "import-style-for-subsequent-paragraphs")
            m_subsequentParagraphStyle = RecordString(record);
        else if (name == "import-style-for-chapter-headings")
            m_chapterHeadingStyle = RecordString(record);
        else if (name == "import-fixed-layout-page-width")
            legacy.m_pageWidth = RecordString(record);
        else if (name == "import-fixed-layout-page-height")
            legacy.m_pageHeight = RecordString(record);
        else if (name == "import-fixed-layout-page-margin")
            legacy.m_pageMargin = RecordString(record);
        else if (name == "import-fixed-layout")
            legacy.m_fixedLayout = RecordBool(record);
        else if (name == "import-fixed-layout-page-type")
            legacy.m_pageType = RecordInt(record);
        else if (name == "import-fixed-layout-initial-page-count")
            legacy.m_initialPageCount = RecordInt(record);
        else if (name == "import-fixed-layout-use-background-image")
            legacy.m_useBackgroundImage = RecordBool(record);
        else if (name == kLegacyBackgroundImage) {
            // The record's own value means nothing: the picture's bytes follow it directly.
            if (!legacy.m_backgroundImage.ReadBlock(stream, data))
                legacy.m_backgroundImage.Clear();
        }
    });
    return true;
}
