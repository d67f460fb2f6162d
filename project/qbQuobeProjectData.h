#pragma once

// Everything a project holds beside its document tree. One record lives in every open project;
// undo snapshots, the properties dialog, the new-project wizard and imports make working copies.
// A record never refers to the project that holds it.
//
// Members whose types belong to other parts of the program (page and outline styles,
// the writing-goal lists, the
// compiled-help keyword index) join this record when those types exist: each must then be added to
// the constructor's defaults, Copy, CopyFrom and operator== alike, and to ProjectAspectDiffers under
// the change group CopyFrom copies it with.

#include "framework/tsDocument.h"
#include "project/cdCoverDesign.h"
#include "project/ProjectPageSettings.h"
#include "project/ebBasicInfo.h"
#include "project/ebEpubOptions.h"
#include "project/qbAccessibilitySettings.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbHtmlAssetFragments.h"
#include "project/qbFixedLayoutRegionOverallProperties.h"
#include "project/qbFixedLayoutSettings.h"
#include "project/qbImportSettings.h"
#include "project/qbProjectImportOptions.h"
#include "richtextutils/PageStyleStream.h"
#include "project/qbSpeechProfiles.h"
#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "project/wxRichTextLinkStyles.h"
#include "project/wxTableOfContents.h"
#include "richtextutils/bibliography/wxRichTextBibInfo.h"
#include "richtextutils/wxBulletInfo.h"
#include "richtextutils/templates/wxRichTextFootnotesInfo.h"
#include "richtextutils/templates/wxRichTextIndexInfo.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"
#include "richtextutils/wxImageFieldProperties.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxShortcuts.h"
#include "richtextutils/wxStyleSheetDatabase.h"
#include "ui/wxStringTable.h"

#include <wx/arrstr.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/string.h>

class qbProject;

#include <bitset>
#include <vector>

// The code formatter's settings: the styles it gives the lines of a code block and how it treats
// indentation.
class qbCodeFormatterSettings
{
public:
    qbCodeFormatterSettings() { Init(); }

    void Init();
    bool operator==(const qbCodeFormatterSettings& other) const;
    bool operator!=(const qbCodeFormatterSettings& other) const { return !(*this == other); }

    wxString m_firstLineStyle;
    wxString m_lastLineStyle;
    wxString m_singleLineStyle;
    wxString m_otherLinesStyle;
    wxString m_language;
    bool m_replaceIndentation;
    bool m_replaceTabs;
    bool m_replaceSpaces;
    int m_spacesPerTab;
    bool m_applyStyledFormatting;
};

// The groups of project properties that an undoable properties change names; one flag each.
// qbPROJECT_CHANGE_ALL stands for the whole record.
enum qbProjectChangeGroup
{
    qbPROJECT_CHANGE_ALL = 0,
    qbPROJECT_CHANGE_STYLES = 1,
    qbPROJECT_CHANGE_SHORTCUTS = 2,
    qbPROJECT_CHANGE_CONFIGURATIONS = 3,
    qbPROJECT_CHANGE_SPEECH_PROFILES = 4,
    qbPROJECT_CHANGE_COVERS = 5,
    qbPROJECT_CHANGE_STRING_TABLES = 6,
    qbPROJECT_CHANGE_PAGE_LAYOUT = 7,
    qbPROJECT_CHANGE_FIXED_LAYOUT = 8,
    qbPROJECT_CHANGE_CONTENTS = 9,
    qbPROJECT_CHANGE_INDEX = 10,
    qbPROJECT_CHANGE_FOOTNOTES = 11,
    qbPROJECT_CHANGE_BIBLIOGRAPHY = 12,
    qbPROJECT_CHANGE_BULLETS = 13,
    qbPROJECT_CHANGE_METADATA = 14,
    qbPROJECT_CHANGE_IMPORT = 15,
    qbPROJECT_CHANGE_SEQUENCES = 16,
    qbPROJECT_CHANGE_PAGE_NUMBERS = 17,
    qbPROJECT_CHANGE_OUTLINE = 18,
    qbPROJECT_CHANGE_LINE_NUMBERING = 19,
    qbPROJECT_CHANGE_LINK_STYLES = 20,
    qbPROJECT_CHANGE_OPTIONS = 21,
    qbPROJECT_CHANGE_ASSETS = 22,
    qbPROJECT_CHANGE_REGIONS = 23,
    qbPROJECT_CHANGE_ACCESSIBILITY = 24,
    qbPROJECT_CHANGE_HTML_HELP = 25,
    qbPROJECT_CHANGE_CODE_FORMATTING = 27,
    qbPROJECT_CHANGE_FIND_PRESETS = 28,
    qbPROJECT_CHANGE_WRITING_GOALS = 29,
    qbPROJECT_CHANGE_COUNT = 30
};

class qbProjectChangeFlags
{
public:
    void Set(qbProjectChangeGroup group, bool on = true) { m_flags.set(group, on); }
    bool Has(qbProjectChangeGroup group) const { return m_flags.test(group); }
    bool Any() const { return m_flags.any(); }
    void Clear() { m_flags.reset(); }
    // The whole record: the "all" flag, or no flag at all.
    bool MeansAll() const { return !m_flags.any() || m_flags.test(qbPROJECT_CHANGE_ALL); }

    bool operator==(const qbProjectChangeFlags& other) const { return m_flags == other.m_flags; }

private:
    std::bitset<qbPROJECT_CHANGE_COUNT> m_flags;
};

class wxRichTextDocumentMetadata;

class qbQuobeProjectData : public tsDocumentData
{
public:
    qbQuobeProjectData();
    qbQuobeProjectData(const qbQuobeProjectData& other);
    ~qbQuobeProjectData() override = default;

    qbQuobeProjectData& operator=(const qbQuobeProjectData& other)
    {
        Copy(other);
        return *this;
    }

    // Puts the working values and the single project options back to their initial state.
    void SetDefaults();
    // The default master page style takes the paper of the print (OpenDocument) configuration: the
    // current project's chosen one when it makes OpenDocument, else the last that does. Nothing
    // changes when none does. True when a configuration was found.
    bool UpdateDefaultPageStyle() const;
    // Fills the empty standard metadata entries: creator and original creator from the user's name
    // (else the book's author), the creation date with now, title and subject from the book's.
    void SetDefaultMetadata();
    // What an imported document says about itself, into the fields the project leaves empty (all of
    // them with overwrite set): the book's author, title, description, subject and language, the
    // standard metadata entries and the document's custom properties; the book's date becomes the
    // document's creation (else modification) date. Then the empty standard entries get their
    // defaults.
    bool ImportBookMetadata(const wxRichTextDocumentMetadata& document, bool overwrite);
    // Every member; the working buffer's copy keeps no style sheet.
    void Copy(const qbQuobeProjectData& other);
    // Only the groups the flags name; the whole record when they name all or nothing.
    void CopyFrom(const qbQuobeProjectData& other, const qbProjectChangeFlags& flags);

    // The single project options and working values: what CopyFrom copies for the options group.
    bool AreOptionsEqual(const qbQuobeProjectData& other) const;

    // Every member but the working buffer.
    bool operator==(const qbQuobeProjectData& other) const;
    bool operator!=(const qbQuobeProjectData& other) const { return !(*this == other); }

    // Working values of the new-project wizard (not saved).
    wxString m_projectName;
    wxString m_projectFolder;
    bool m_wizardFlag1;
    bool m_wizardFlag2;
    bool m_wizardFlag3;
    int m_wizardValue;

    wxRichTextProperties m_metadataProperties;
    wxRichTextProperties m_customMetadataProperties;

    // The book's metadata and the Epub options every build starts from.
    ebBasicInfo m_basicInfo;
    ebEpubOptions m_epubOptions;

    // The project's tables of contents and indexes; never empty, the first one's navigation map is
    // the book's.
    wxTablesOfContent m_tablesOfContents;

    wxStringTables m_stringTables;
    qbBuildConfigurations m_configurations;
    wxStyleSheetDatabase m_styleSheets;

    wxRichTextIndexInfo m_indexInfo;
    wxRichTextIndexEntries m_indexEntries;
    wxRichTextFootnotesInfo m_footnotesInfo;

    // The project's own keyboard shortcuts: one per style of its sheets and one per object of the
    // objects palette without a command, with the keys the writer gave them.
    wxShortcuts m_shortcuts;

    // The characters and font of the standard bullets, for writers that cannot name a bullet style.
    wxBulletInfo m_bulletInfo;

    // The HTML assets (page templates and the blocks they fill) that every section may use.
    qbProjectHtmlAssetFragments m_htmlAssets;

    // The cover designs; a build configuration names the one its book gets.
    cdCoverDesigns m_coverDesigns;
    // Working flag of the cover wizard (not saved).
    bool m_coverWizardFlag;

    wxString m_spellCheckIgnoreStyles;
    wxString m_spellCheckIgnoreDocuments;

    // Not saved.
    bool m_workingFlag;
    wxArrayString m_importStyleSheetFiles;
    wxArrayString m_importImageFiles;
    wxArrayString m_globalStringTableNames;

    // Import working values (not saved). The import kind: 0 none, 1 and 2 as the wizard's import
    // pages set it.
    bool m_importFlag;
    int m_importValue;
    int m_importKind;
    bool m_importFlag2;

    // The new-project wizard's and the import's working text (not saved); never has a style sheet
    // of its own after a copy.
    wxRichTextBuffer m_buffer;
    bool m_wizardCheckFlag;

    wxString m_missingParagraphStyleSubstitutions;
    wxString m_missingCharacterStyleSubstitutions;
    bool m_restoreStandardStyles;
    bool m_resolveClashingStylesOnImport;
    bool m_compressProject;
    wxString m_scrapsStyleSheet;
    bool m_snapToGrid;
    bool m_showGrid;
    int m_gridSize;

    // Word and page counts: whether footnotes count, the characters of a page, and the paragraph
    // styles and documents left out.
    bool m_countFootnotes;
    int m_charactersPerPage;
    wxString m_paragraphsToExclude;
    wxString m_documentsToExclude;

    wxImageFieldProperties m_drawingObjectSettings;

    qbCodeFormatterSettings m_codeFormatterSettings;

    // Caption and numbering sequences (never empty once a project is read), how links look in
    // books, and the line numbering of printed output.
    wxRichTextSequenceDefinitionList m_sequenceDefinitions;
    wxRichTextLinkStyles m_linkStyles;
    wxRichTextLineNumberingSettings m_lineNumberingSettings;
    // Which paragraph styles are headings of which level and how they are numbered; the update
    // numbers with the first style.
    wxRichTextOutlineStyleList m_outlineStyles;
    // The page styles sections name for print output; empty until the user makes one.
    wxRichTextMasterPageStyleList m_pageStyles;

    wxRichTextStyleSheet m_projectStyleSheet;

    // The import log shown by the wizard's log page (not saved).
    wxString m_importLog;

    qbAccessibilitySettings m_accessibilitySettings;
    qbFixedLayoutSettings m_fixedLayoutSettings;
    // The Kindle magnification regions every text object and picture of a fixed-layout book starts
    // from.
    qbFixedLayoutRegionOverallProperties m_regionSettings;
    qbHtmlHelpSettings m_htmlHelpSettings;
    qbPageLayoutSettings m_pageLayoutSettings;
    qbVisiblePageNumberSettings m_visiblePageNumberSettings;

    // The project's find-and-replace preset libraries (its "Project" collection); the library
    // "Spelling" is the project's list of accepted words.
    AdvancedFindPresetLibraryArray m_findPresetCollection;

    // How documents are brought into the project; its own group of the properties stream.
    qbImportSettings m_importSettings;

    // What an import from another project takes; stored as "merge-options".
    qbProjectImportOptions m_mergeOptions;

    // How citations look, the citation databases and the bibliography's formatting templates.
    wxRichTextBibInfo m_bibInfo;

    // Never empty in a project: a project starts with "Default Speech Profile". Copies of the list
    // keep no owner; assigning one keeps the owner it had.
    qbSpeechProfiles m_speechProfiles;

    // The import components in table order with their current values.
    void GetImportOptionValues(wxArrayString& identifiers, wxArrayString& titles, wxArrayString& descriptions,
                               std::vector<int>& values) const;
    // Sets every listed component the table knows; the others are passed over, and components not
    // listed keep their values. Lists of different lengths are taken as far as both go.
    void SetImportOptionValues(const wxArrayString& identifiers, const std::vector<int>& values);
    // True when no component is chosen.
    bool AreAllImportOptionsLeftOut() const { return m_mergeOptions.AreAllLeftOut(); }

    // "Default Style Sheet" and "Scraps Style Sheet", each when the collection lacks it.
    void CreateDefaultStyleSheets();

    // The configuration a build uses: the project's current one by name when the project has one,
    // else the one at the index, else the first; none without configurations.
    qbBuildConfiguration* GetConfigurationFor(qbProject* project, int index);

private:
    void CopyOptions(const qbQuobeProjectData& other);

    wxDECLARE_DYNAMIC_CLASS(qbQuobeProjectData);
};
