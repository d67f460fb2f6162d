/*
 * Holds a project's settings as one record and knows how to default, copy and compare it. Copy and
 * operator== deal with the record as a whole, while CopyFrom takes only flagged groups; undo
 * relies on them agreeing, so a new member that undo should restore belongs in all three and in
 * the undo scope's group comparison. The constructor draws some defaults from the application
 * services, and the copy constructor builds on it. The remaining methods bring in a document's
 * metadata, pick a build configuration, pass import options to and from lists, and add missing
 * style sheets.
 */
#include "project/qbQuobeProjectData.h"

#include "foundation/TextConversions.h"
#include "project/ProjectAppServices.h"
#include "project/ProjectMetadata.h"
#include "project/qbModule.h"
#include "project/qbPageSizeSettings.h"
#include "project/qbProject.h"
#include "richtextutils/PaperTypes.h"
#include "richtextutils/wxRichTextDocumentMetadata.h"
#include "richtextutils/wxRichTextPageLayoutStyle.h"
#include "richtextutils/StyleSheetUtils.h"

// Lets wxWidgets create an object of this class from its class name, which calls for a constructor
// without arguments.
wxIMPLEMENT_DYNAMIC_CLASS(qbQuobeProjectData, tsDocumentData);

void qbCodeFormatterSettings::Init()
{
    // The style names are stored as plain untranslated text, so they do not vary with the user's
    // language.
    m_firstLineStyle = "Code First Line";
    m_lastLineStyle = "Code Last Line";
    m_singleLineStyle = "Code Single Line";
    m_otherLinesStyle = "Code";
    m_language = "Default";
    m_replaceIndentation = true;
    m_replaceTabs = true;
    m_replaceSpaces = false;
    m_spacesPerTab = 4;
    m_applyStyledFormatting = true;
}

bool qbCodeFormatterSettings::operator==(const qbCodeFormatterSettings& other) const
{
    // The ten fields compared are the ten that Init sets. One left out here would let a change to
    // it pass unnoticed by the undo comparison.
    return m_firstLineStyle == other.m_firstLineStyle && m_lastLineStyle == other.m_lastLineStyle &&
           m_singleLineStyle == other.m_singleLineStyle && m_otherLinesStyle == other.m_otherLinesStyle &&
           m_language == other.m_language && m_replaceIndentation == other.m_replaceIndentation &&
           m_replaceTabs == other.m_replaceTabs && m_replaceSpaces == other.m_replaceSpaces &&
           m_spacesPerTab == other.m_spacesPerTab && m_applyStyledFormatting == other.m_applyStyledFormatting;
}

// The members listed get a value before SetDefaults runs, which then sets them again except for
// m_countFootnotes and m_charactersPerPage. Those two get their starting values only here, so a
// later call of SetDefaults leaves them as they are.
qbQuobeProjectData::qbQuobeProjectData()
    : m_wizardFlag1(false), m_wizardFlag2(false), m_wizardFlag3(true), m_wizardValue(0),
      m_coverWizardFlag(false), m_workingFlag(true), m_importFlag(false), m_importValue(0), m_importKind(0),
      m_importFlag2(false), m_wizardCheckFlag(false), m_restoreStandardStyles(true),
      m_resolveClashingStylesOnImport(true), m_compressProject(true), m_snapToGrid(false), m_showGrid(false),
      m_gridSize(10), m_countFootnotes(true), m_charactersPerPage(1500)
{
    // m_compressProject starts as true but takes the application's preference in this call, so the
    // application services have to be usable before a record is made.
    SetDefaults();
    // SetDefaults does not touch these collections, so calling it on a record in use keeps its
    // tables of contents, bullets, templates, sequences and speech profiles.
    m_tablesOfContents.EnsureOne();
    m_bulletInfo.AddStandardSymbols();
    m_htmlAssets.AddDefaultTemplate();
    SetDefaultSequenceDefinitions(m_sequenceDefinitions);
    m_speechProfiles.AddDefaultProfiles();
}

// The default constructor runs first, so the standard entries it adds are there until Copy assigns
// the source's collections over them.
qbQuobeProjectData::qbQuobeProjectData(const qbQuobeProjectData& other) : qbQuobeProjectData()
{
    Copy(other);
}

// Takes the page size of a build configuration that generates ODT and writes it into the library's
// shared default master page style. The method is const for this record, yet it changes state that
// lives outside it.
bool qbQuobeProjectData::UpdateDefaultPageStyle() const
{
    const qbProject* current = qbGetCurrentProject();
    // -1 matches no index, so without a current project the loop below runs to its end.
    const int chosen = current ? current->GetCurrentConfigurationIndex() : -1;
    const qbBuildConfiguration* print = nullptr;
    for (int i = 0; i < m_configurations.GetCount(); ++i) {
        const qbBuildConfiguration* configuration = m_configurations.GetItem(i);
        if (!configuration->GetGenerateODT())
            continue;
        // The last match stands unless the chosen configuration is met, which ends the search.
        // With ODT generated by configurations 0 and 2, choosing 0 gives 0, while choosing 1 or
        // none gives 2.
        print = configuration;
        if (i == chosen)
            break;
    }
    // Nothing has been written yet, so a false answer leaves the shared style as it was.
    if (!print)
        return false;
    qbPageSizeSettings size;
    size.ReadFromConfiguration(*print);
    wxRichTextPageLayoutStyle& layout = wxRichTextMasterPageStyle::GetDefaultMasterPageStyle().m_pageLayout;
    // A custom size is no paper: a paper id left from before would win over it.
    if (size.m_width.IsValid() && size.m_height.IsValid() && !LookupNamedEntry(size.m_paperName)) {
        layout.m_paperSize = 0;
        layout.m_paperSizeName.clear();
    }
    // Comes after the clearing above; the other way round, the clearing would wipe paper values
    // this call had just written.
    size.ApplyToPageLayoutStyle(layout);
    return true;
}

// Resets the single options and the list of global string tables. The project's name and folder,
// its style sheets, configurations and other collections are left alone, so this does not empty a
// record.
void qbQuobeProjectData::SetDefaults()
{
    m_wizardFlag1 = false;
    m_wizardFlag2 = false;
    m_wizardFlag3 = true;
    m_wizardValue = 0;
    m_coverWizardFlag = false;
    m_workingFlag = true;
    m_importFlag = false;
    m_importValue = 0;
    m_importKind = 0;
    m_importFlag2 = false;
    m_wizardCheckFlag = false;

    m_missingParagraphStyleSubstitutions.clear();
    m_missingCharacterStyleSubstitutions = "T*:(auto)";
    m_restoreStandardStyles = true;
    m_resolveClashingStylesOnImport = true;
    m_compressProject = qbProjectAppServices::Get().CompressProjects();
    // CreateDefaultStyleSheets makes a sheet of exactly this name, so the two strings have to stay
    // the same.
    m_scrapsStyleSheet = "Scraps Style Sheet";
    m_snapToGrid = false;
    m_showGrid = false;
    m_gridSize = 10;

    // Cleared first, so no earlier name can remain, whether the service adds to the list or
    // replaces it.
    m_globalStringTableNames.clear();
    qbProjectAppServices::Get().GetGlobalStringTableNames(m_globalStringTableNames);
}

// The group of single project options and working values.
void qbQuobeProjectData::CopyOptions(const qbQuobeProjectData& other)
{
    // These fields must match AreOptionsEqual one for one: a field compared but not copied would
    // be flagged as changed and then not put back by undo. m_wizardValue and m_importFlag2 are in
    // neither and travel with Copy alone.
    m_projectName = other.m_projectName;
    m_projectFolder = other.m_projectFolder;
    m_wizardFlag1 = other.m_wizardFlag1;
    m_wizardFlag2 = other.m_wizardFlag2;
    m_wizardFlag3 = other.m_wizardFlag3;
    m_coverWizardFlag = other.m_coverWizardFlag;
    m_spellCheckIgnoreStyles = other.m_spellCheckIgnoreStyles;
    m_spellCheckIgnoreDocuments = other.m_spellCheckIgnoreDocuments;
    m_workingFlag = other.m_workingFlag;
    m_importFlag = other.m_importFlag;
    m_importValue = other.m_importValue;
    m_importKind = other.m_importKind;
    m_wizardCheckFlag = other.m_wizardCheckFlag;
    m_missingParagraphStyleSubstitutions = other.m_missingParagraphStyleSubstitutions;
    m_missingCharacterStyleSubstitutions = other.m_missingCharacterStyleSubstitutions;
    m_restoreStandardStyles = other.m_restoreStandardStyles;
    m_resolveClashingStylesOnImport = other.m_resolveClashingStylesOnImport;
    m_compressProject = other.m_compressProject;
    m_scrapsStyleSheet = other.m_scrapsStyleSheet;
    m_snapToGrid = other.m_snapToGrid;
    m_showGrid = other.m_showGrid;
    m_gridSize = other.m_gridSize;
    m_drawingObjectSettings = other.m_drawingObjectSettings;
}

bool qbQuobeProjectData::AreOptionsEqual(const qbQuobeProjectData& other) const
{
    // Serves both the options group of the undo scope and, through operator==, the comparison of
    // whole records.
    return m_projectName == other.m_projectName && m_projectFolder == other.m_projectFolder &&
           m_wizardFlag1 == other.m_wizardFlag1 && m_wizardFlag2 == other.m_wizardFlag2 &&
           m_wizardFlag3 == other.m_wizardFlag3 && m_coverWizardFlag == other.m_coverWizardFlag &&
           m_spellCheckIgnoreStyles == other.m_spellCheckIgnoreStyles &&
           m_spellCheckIgnoreDocuments == other.m_spellCheckIgnoreDocuments &&
           m_workingFlag == other.m_workingFlag && m_importFlag == other.m_importFlag &&
           m_importValue == other.m_importValue && m_importKind == other.m_importKind &&
           m_wizardCheckFlag == other.m_wizardCheckFlag &&
           m_missingParagraphStyleSubstitutions == other.m_missingParagraphStyleSubstitutions &&
           m_missingCharacterStyleSubstitutions == other.m_missingCharacterStyleSubstitutions &&
           m_restoreStandardStyles == other.m_restoreStandardStyles &&
           m_resolveClashingStylesOnImport == other.m_resolveClashingStylesOnImport &&
           m_compressProject == other.m_compressProject && m_scrapsStyleSheet == other.m_scrapsStyleSheet &&
           m_snapToGrid == other.m_snapToGrid && m_showGrid == other.m_showGrid &&
           m_gridSize == other.m_gridSize && m_drawingObjectSettings == other.m_drawingObjectSettings;
}

void qbQuobeProjectData::Copy(const qbQuobeProjectData& other)
{
    // Copying a record onto itself would otherwise drop the buffer's style sheet pointer further
    // down.
    if (&other == this)
        return;
    CopyOptions(other);
    // From here on come mostly members outside the options group. Some of them, such as
    // m_wizardValue, the import file lists, m_importLog and m_mergeOptions, belong to no group, so
    // a selective CopyFrom does not bring them over.
    m_wizardValue = other.m_wizardValue;
    m_metadataProperties = other.m_metadataProperties;
    m_customMetadataProperties = other.m_customMetadataProperties;
    m_basicInfo = other.m_basicInfo;
    m_epubOptions = other.m_epubOptions;
    m_tablesOfContents = other.m_tablesOfContents;
    m_stringTables = other.m_stringTables;
    m_configurations = other.m_configurations;
    m_styleSheets = other.m_styleSheets;
    m_indexInfo = other.m_indexInfo;
    m_indexEntries = other.m_indexEntries;
    m_footnotesInfo = other.m_footnotesInfo;
    m_shortcuts = other.m_shortcuts;
    m_bulletInfo = other.m_bulletInfo;
    m_htmlAssets = other.m_htmlAssets;
    m_importStyleSheetFiles = other.m_importStyleSheetFiles;
    m_importImageFiles = other.m_importImageFiles;
    m_globalStringTableNames = other.m_globalStringTableNames;
    m_importFlag2 = other.m_importFlag2;
    // The source's sheet belongs to whoever set it there; a copy must not point at it.
    m_buffer.Copy(other.m_buffer);
    // Has to follow the buffer's copy, which could otherwise bring the source's pointer back in.
    m_buffer.SetStyleSheet(nullptr);
    m_countFootnotes = other.m_countFootnotes;
    m_charactersPerPage = other.m_charactersPerPage;
    m_paragraphsToExclude = other.m_paragraphsToExclude;
    m_documentsToExclude = other.m_documentsToExclude;
    m_drawingObjectSettings = other.m_drawingObjectSettings;
    m_codeFormatterSettings = other.m_codeFormatterSettings;
    m_sequenceDefinitions = other.m_sequenceDefinitions;
    m_linkStyles = other.m_linkStyles;
    m_coverDesigns = other.m_coverDesigns;
    m_lineNumberingSettings = other.m_lineNumberingSettings;
    m_outlineStyles = other.m_outlineStyles;
    m_pageStyles = other.m_pageStyles;
    m_projectStyleSheet = other.m_projectStyleSheet;
    m_importLog = other.m_importLog;
    m_mergeOptions = other.m_mergeOptions;
    m_importSettings.Copy(other.m_importSettings);
    m_findPresetCollection = other.m_findPresetCollection;
    m_accessibilitySettings = other.m_accessibilitySettings;
    m_fixedLayoutSettings = other.m_fixedLayoutSettings;
    m_regionSettings = other.m_regionSettings;
    m_htmlHelpSettings = other.m_htmlHelpSettings;
    m_pageLayoutSettings = other.m_pageLayoutSettings;
    m_visiblePageNumberSettings = other.m_visiblePageNumberSettings;
    m_bibInfo = other.m_bibInfo;
    m_speechProfiles = other.m_speechProfiles;
}

void qbQuobeProjectData::CopyFrom(const qbQuobeProjectData& other, const qbProjectChangeFlags& flags)
{
    // Copy also moves the members that no group covers; going through the groups one by one would
    // miss those.
    if (flags.MeansAll()) {
        Copy(other);
        return;
    }
    if (&other == this)
        return;
    // Members of unflagged groups keep what they held. A new record filled this way has the
    // source's values in the flagged groups and defaults elsewhere, which is the form the undo
    // helper compares.
    if (flags.Has(qbPROJECT_CHANGE_STYLES)) {
        m_styleSheets = other.m_styleSheets;
        m_projectStyleSheet = other.m_projectStyleSheet;
    }
    if (flags.Has(qbPROJECT_CHANGE_SHORTCUTS))
        m_shortcuts = other.m_shortcuts;
    if (flags.Has(qbPROJECT_CHANGE_BULLETS))
        m_bulletInfo = other.m_bulletInfo;
    if (flags.Has(qbPROJECT_CHANGE_ASSETS))
        m_htmlAssets = other.m_htmlAssets;
    if (flags.Has(qbPROJECT_CHANGE_STRING_TABLES))
        m_stringTables = other.m_stringTables;
    if (flags.Has(qbPROJECT_CHANGE_CONFIGURATIONS))
        m_configurations = other.m_configurations;
    // Info and entries go together because ProjectAspectDiffers looks at both; copying only one
    // would leave a detected change half restored.
    if (flags.Has(qbPROJECT_CHANGE_INDEX)) {
        m_indexInfo = other.m_indexInfo;
        m_indexEntries = other.m_indexEntries;
    }
    if (flags.Has(qbPROJECT_CHANGE_FOOTNOTES))
        m_footnotesInfo = other.m_footnotesInfo;
    if (flags.Has(qbPROJECT_CHANGE_CONTENTS))
        m_tablesOfContents = other.m_tablesOfContents;
    if (flags.Has(qbPROJECT_CHANGE_METADATA)) {
        m_metadataProperties = other.m_metadataProperties;
        m_customMetadataProperties = other.m_customMetadataProperties;
        m_basicInfo = other.m_basicInfo;
        m_epubOptions = other.m_epubOptions;
    }
    if (flags.Has(qbPROJECT_CHANGE_OPTIONS))
        CopyOptions(other);
    if (flags.Has(qbPROJECT_CHANGE_WRITING_GOALS)) {
        m_countFootnotes = other.m_countFootnotes;
        m_charactersPerPage = other.m_charactersPerPage;
        m_paragraphsToExclude = other.m_paragraphsToExclude;
        m_documentsToExclude = other.m_documentsToExclude;
    }
    if (flags.Has(qbPROJECT_CHANGE_CODE_FORMATTING))
        m_codeFormatterSettings = other.m_codeFormatterSettings;
    if (flags.Has(qbPROJECT_CHANGE_SEQUENCES))
        m_sequenceDefinitions = other.m_sequenceDefinitions;
    if (flags.Has(qbPROJECT_CHANGE_LINK_STYLES))
        m_linkStyles = other.m_linkStyles;
    if (flags.Has(qbPROJECT_CHANGE_COVERS))
        m_coverDesigns = other.m_coverDesigns;
    if (flags.Has(qbPROJECT_CHANGE_LINE_NUMBERING))
        m_lineNumberingSettings = other.m_lineNumberingSettings;
    if (flags.Has(qbPROJECT_CHANGE_OUTLINE))
        m_outlineStyles = other.m_outlineStyles;
    if (flags.Has(qbPROJECT_CHANGE_ACCESSIBILITY))
        m_accessibilitySettings = other.m_accessibilitySettings;
    if (flags.Has(qbPROJECT_CHANGE_FIXED_LAYOUT))
        m_fixedLayoutSettings = other.m_fixedLayoutSettings;
    if (flags.Has(qbPROJECT_CHANGE_REGIONS))
        m_regionSettings = other.m_regionSettings;
    // Page layout settings and page styles share one flag, while fixed layout, regions and visible
    // page numbers have flags of their own.
    if (flags.Has(qbPROJECT_CHANGE_PAGE_LAYOUT)) {
        m_pageLayoutSettings = other.m_pageLayoutSettings;
        m_pageStyles = other.m_pageStyles;
    }
    if (flags.Has(qbPROJECT_CHANGE_PAGE_NUMBERS))
        m_visiblePageNumberSettings = other.m_visiblePageNumberSettings;
    if (flags.Has(qbPROJECT_CHANGE_HTML_HELP))
        m_htmlHelpSettings = other.m_htmlHelpSettings;
    if (flags.Has(qbPROJECT_CHANGE_FIND_PRESETS))
        m_findPresetCollection = other.m_findPresetCollection;
    if (flags.Has(qbPROJECT_CHANGE_BIBLIOGRAPHY))
        m_bibInfo = other.m_bibInfo;
    // Only m_importSettings belongs to this group; m_importFlag, m_importValue and m_importKind go
    // with the options, and the import file lists with a full Copy.
    if (flags.Has(qbPROJECT_CHANGE_IMPORT))
        m_importSettings.Copy(other.m_importSettings);
    if (flags.Has(qbPROJECT_CHANGE_SPEECH_PROFILES))
        m_speechProfiles = other.m_speechProfiles;
}

bool qbQuobeProjectData::operator==(const qbQuobeProjectData& other) const
{
    // Covers what Copy transfers with one exception: m_buffer is copied but not compared, so
    // records that differ only there count as equal and lead to no undo command. The chain stops
    // at the first difference.
    return AreOptionsEqual(other) && m_wizardValue == other.m_wizardValue &&
           m_metadataProperties == other.m_metadataProperties &&
           m_customMetadataProperties == other.m_customMetadataProperties &&
           m_basicInfo == other.m_basicInfo && m_epubOptions == other.m_epubOptions &&
           m_tablesOfContents == other.m_tablesOfContents && m_stringTables == other.m_stringTables &&
           m_configurations.IsEqual(other.m_configurations) && m_styleSheets == other.m_styleSheets &&
           m_indexInfo == other.m_indexInfo && m_indexEntries == other.m_indexEntries &&
           m_footnotesInfo == other.m_footnotesInfo && m_shortcuts == other.m_shortcuts &&
           m_bulletInfo == other.m_bulletInfo && m_htmlAssets == other.m_htmlAssets && m_coverWizardFlag == other.m_coverWizardFlag &&
           m_spellCheckIgnoreStyles == other.m_spellCheckIgnoreStyles &&
           m_spellCheckIgnoreDocuments == other.m_spellCheckIgnoreDocuments &&
           m_workingFlag == other.m_workingFlag && m_importStyleSheetFiles == other.m_importStyleSheetFiles &&
           m_importImageFiles == other.m_importImageFiles &&
           m_globalStringTableNames == other.m_globalStringTableNames &&
           m_importFlag2 == other.m_importFlag2 && m_countFootnotes == other.m_countFootnotes &&
           m_charactersPerPage == other.m_charactersPerPage &&
           m_paragraphsToExclude == other.m_paragraphsToExclude &&
           m_documentsToExclude == other.m_documentsToExclude &&
           m_codeFormatterSettings == other.m_codeFormatterSettings &&
           m_sequenceDefinitions == other.m_sequenceDefinitions && m_linkStyles == other.m_linkStyles &&
           m_coverDesigns == other.m_coverDesigns &&
           m_lineNumberingSettings.Equals(other.m_lineNumberingSettings) &&
           m_outlineStyles == other.m_outlineStyles && m_pageStyles == other.m_pageStyles &&
           StyleSheetsEqual(&m_projectStyleSheet, &other.m_projectStyleSheet) &&
           m_importLog == other.m_importLog && m_mergeOptions == other.m_mergeOptions &&
           m_importSettings.IsEqual(other.m_importSettings) &&
           FindPresetCollectionsEqual(m_findPresetCollection, other.m_findPresetCollection) &&
           m_accessibilitySettings == other.m_accessibilitySettings &&
           m_fixedLayoutSettings == other.m_fixedLayoutSettings && m_regionSettings == other.m_regionSettings &&
           m_htmlHelpSettings == other.m_htmlHelpSettings &&
           m_pageLayoutSettings == other.m_pageLayoutSettings &&
           m_visiblePageNumberSettings == other.m_visiblePageNumberSettings && m_bibInfo == other.m_bibInfo &&
           m_speechProfiles == other.m_speechProfiles;
}

// Fills gaps in the metadata entries and does not replace text that is already there, so calling
// it again keeps what was entered in between.
void qbQuobeProjectData::SetDefaultMetadata()
{
    // The book's author, title and subject come from the book metadata record once this record
    // holds it; until then they are empty and leave their entries alone.
    const wxString bookAuthor;
    const wxString bookTitle;
    const wxString bookSubject;

    auto fillIfEmpty = [this](const char* label, const wxString& value) {
        if (GetMetadataEntryText(m_metadataProperties, label).empty() && !value.empty())
            m_metadataProperties.SetProperty(label, value);
    };
    const wxString userName = qbProjectAppServices::Get().GetGlobalUserName();
    // A user name known to the application fills both the creator and the original creator.
    fillIfEmpty(qbMETADATA_CREATOR, userName.empty() ? bookAuthor : userName);
    fillIfEmpty(qbMETADATA_ORIGINAL_CREATOR, userName.empty() ? bookAuthor : userName);
    // The present time goes in only when no creation date is there, so a date from an imported
    // document has to be stored before this runs.
    fillIfEmpty(qbMETADATA_CREATION_DATE, FormatISODateTimeT(wxDateTime::Now()));
    fillIfEmpty(qbMETADATA_TITLE, bookTitle);
    fillIfEmpty(qbMETADATA_SUBJECT, bookSubject);
}

namespace {

// A document's date as written there ("2024-03-05T10:20:00", "2024-03-05 10:20"); invalid when it
// does not read as one.
wxDateTime ParseDocumentDate(wxString text)
{
    wxDateTime date;
    // The parser gets date and time parted by a space: "2024-03-05T10:20:00" is handed over as
    // "2024-03-05 10:20:00".
    text.Replace("T", " ");
    // Silences wxWidgets log messages while the text is tried, since an unreadable date is an
    // ordinary case here. Logging resumes when this object goes out of scope.
    wxLogNull quiet;
    wxString::const_iterator end;
    // Empty text is caught before the parse. Where the parse stopped is not examined, so text left
    // over after a readable date is ignored.
    if (text.empty() || !date.ParseDateTime(text, &end))
        return wxDateTime();
    return date;
}

} // namespace

// Brings a document's metadata into two places, the book information and the metadata entries, and
// then adds its custom properties. Texts such as title, subject and language that are already
// present stay unless overwrite is set.
bool qbQuobeProjectData::ImportBookMetadata(const wxRichTextDocumentMetadata& document, bool overwrite)
{
    // The new value has to be non-empty in either mode, so a document without a title cannot erase
    // the book's title even when overwrite is set. With "Draft" present and "Final" offered, the
    // answer is true only with overwrite.
    const auto mayTake = [overwrite](const wxString& current, const wxString& value) {
        return !value.empty() && (current.empty() || overwrite);
    };
    const wxString author = m_basicInfo.m_author.GetFirstValue();
    // A single space counts as no author, so it gives way to the document's creator even without
    // overwrite.
    if (!document.m_creator.empty() && (author.empty() || author == " " || overwrite))
        m_basicInfo.SetAuthor(document.m_creator);
    // The space is still there when, for instance, the document names no creator; it becomes empty
    // text, the usual form of a missing value.
    if (m_basicInfo.m_author.GetFirstValue() == " ")
        m_basicInfo.SetAuthor(wxString());
    if (mayTake(m_basicInfo.m_title.GetFirstValue(), document.m_title))
        m_basicInfo.SetTitle(document.m_title);
    if (mayTake(m_basicInfo.m_description.GetFirstValue(), document.m_description))
        m_basicInfo.SetDescription(document.m_description);
    if (mayTake(m_basicInfo.m_subject.GetFirstValue(), document.m_subject))
        m_basicInfo.SetSubject(document.m_subject);
    if (mayTake(m_basicInfo.m_language.GetFirstValue(), document.m_language))
        m_basicInfo.SetLanguage(document.m_language);

    const wxDateTime created = ParseDocumentDate(document.m_creationDate);
    const wxDateTime modified = ParseDocumentDate(document.m_modificationDate);
    // An invalid date becomes empty text, which the tests below refuse, so an unreadable date does
    // not replace anything.
    const auto dateText = [](const wxDateTime& date) {
        return date.IsValid() ? date.Format("%Y-%m-%d") : wxString();
    };
    const auto dateTimeText = [](const wxDateTime& date) {
        return date.IsValid() ? date.Format("%Y-%m-%dT%H:%M:%S") : wxString();
    };
    // The creation date is preferred, and the modification date stands in when that one is
    // unreadable. Created on 2024-03-05 and modified on 2024-04-01 gives "2024-03-05"; without a
    // readable creation date it is "2024-04-01". If neither reads, the book keeps the date it had.
    const wxString bookDate = created.IsValid() ? dateText(created) : dateText(modified);
    if (!bookDate.empty())
        m_basicInfo.SetDate(bookDate);

    // Judges the entry's own text and not the book information, so without overwrite a title can
    // be taken in one place and kept in the other.
    const auto takeEntry = [&](const char* label, const wxString& value) {
        if (mayTake(GetMetadataEntryText(m_metadataProperties, label), value))
            m_metadataProperties.SetProperty(label, value);
    };
    takeEntry(qbMETADATA_CREATOR, document.m_creator);
    takeEntry(qbMETADATA_ORIGINAL_CREATOR, document.m_creator);
    takeEntry(qbMETADATA_TITLE, document.m_title);
    takeEntry("Notes", document.m_description);
    takeEntry(qbMETADATA_SUBJECT, document.m_subject);
    takeEntry("Language", document.m_language);
    takeEntry(qbMETADATA_CREATION_DATE, dateTimeText(created));
    takeEntry("Modification date", dateTimeText(modified));
    takeEntry("Keywords", document.m_keywords);
    takeEntry("Version", document.m_revision);

    const wxRichTextDocumentDetailedProperties& details = document.m_detailedProperties;
    for (size_t i = 0; i < details.GetCount(); ++i) {
        const wxRichTextDetailedProperty& entry = details.Get(i);
        // Only details that carry both a custom type and a name are taken; the name becomes the
        // key and "Value" supplies the text.
        if (!entry.GetValue("custom-type").empty() && !entry.m_name.empty())
            m_customMetadataProperties.SetProperty(entry.m_name, entry.GetValue("Value"));
    }
    // Comes last so that the document's creator and creation date win. Run earlier, it would fill
    // those entries with the user name and the present time, and without overwrite the document's
    // values would then be refused.
    SetDefaultMetadata();
    return true;
}

void qbQuobeProjectData::GetImportOptionValues(wxArrayString& identifiers, wxArrayString& titles,
                                               wxArrayString& descriptions, std::vector<int>& values) const
{
    // The table gives pointers to option fields, so it is built on a local copy and this const
    // method leaves m_mergeOptions alone. The values are read out before the copy ends.
    qbProjectImportOptions options(m_mergeOptions);
    std::vector<int*> fields;
    qbProjectImportOptions::BuildComponentTable(options, identifiers, titles, descriptions, fields);
    // Values are added at the end of the caller's list, which should be empty on entry if they are
    // to line up with the identifiers.
    for (const int* field : fields)
        values.push_back(*field);
}

void qbQuobeProjectData::SetImportOptionValues(const wxArrayString& identifiers,
                                               const std::vector<int>& values)
{
    // Pairs go by position and stop at the shorter list: with five identifiers and three values,
    // the last two options are not set.
    for (size_t i = 0; i < identifiers.size() && i < values.size(); ++i)
        m_mergeOptions.SetValue(identifiers[i], values[i]);
}

// Tries three choices in order: the namesake of the project's current configuration, the one at
// the given index, then the first in the list.
qbBuildConfiguration* qbQuobeProjectData::GetConfigurationFor(qbProject* project, int index)
{
    if (project) {
        if (const qbBuildConfiguration* current = project->GetCurrentConfiguration()) {
            // The search goes by name because this record may be a copy that holds its own
            // configuration objects. The result comes from this record's list, not from the
            // project, so edits to it affect this record.
            if (qbBuildConfiguration* same = m_configurations.FindConfiguration(current->GetName()))
                return same;
        }
    }
    // -1 means no index was given. An index that yields no configuration falls through to the
    // first one.
    if (index != -1) {
        if (qbBuildConfiguration* configuration = m_configurations.GetItem(index))
            return configuration;
    }
    return m_configurations.GetItem(0);
}

// Adds the two standard sheets where they are missing. One already present under the same name is
// kept with its changes, so the call can be made on a record in use.
void qbQuobeProjectData::CreateDefaultStyleSheets()
{
    const struct
    {
        // The name is the key FindSheet looks for, so it stays untranslated; only the description
        // is put in the user's language.
        const char* name;
        wxString description;
    } sheets[] = {{"Default Style Sheet", _("The default style sheet.")},
                  {"Scraps Style Sheet", _("The style sheet used for text scraps.")}};
    for (const auto& entry : sheets) {
        if (m_styleSheets.FindSheet(entry.name))
            continue;
        wxRichTextStyleSheet sheet;
        qbProject::CreateDefaultStyleSheet(&sheet, 12);
        // Name and description are set after the default styles are made, so both sheets can come
        // from the same routine and still be told apart.
        sheet.SetName(entry.name);
        sheet.SetDescription(entry.description);
        m_styleSheets.AddSheet(sheet);
    }
}
