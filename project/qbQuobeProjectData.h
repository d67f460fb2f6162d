#pragma once

// Everything a project holds beside its document tree. One record lives in every open project;
// undo snapshots, the properties dialog, the new-project wizard and imports make working copies.
// A record never refers to the project that holds it.
//
// Members whose types belong to other parts of the program (book metadata, Epub options, covers,
// configurations, style-sheet collection, index, notes, shortcuts, bullets, assets, contents,
// regions, import settings, page and outline styles, line numbering, bibliography, sequences,
// speech profiles, find presets, writing goals, drawing-object image settings, accessibility,
// compiled-help, page-layout, page-number and fixed-layout settings) join this record when those
// types exist: each must then be added to the constructor's defaults, Copy, CopyFrom and
// operator== alike.

#include "framework/tsDocument.h"
#include "ui/wxStringTable.h"

#include <wx/arrstr.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/string.h>

#include <array>
#include <bitset>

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

// How each category of project properties is treated when properties are merged in from a
// template project: 1 keeps the project's own values; for "metadata" 2 merges the template's book
// metadata with the project's and 0 takes the template's; any other value takes the template's.
class qbPropertyMergeOptions
{
public:
    enum
    {
        CategoryCount = 27
    };

    qbPropertyMergeOptions() { Init(); }

    void Init();
    // The categories in their stored order ("metadata", "covers", ... "customtags").
    static const wxArrayString& GetCategoryNames();
    // -1 for a name that is no category.
    static int FindCategory(const wxString& name);

    int GetValue(const wxString& category) const;
    // False for a name that is no category.
    bool SetValue(const wxString& category, int value);
    int GetValue(size_t index) const { return m_values[index]; }
    void SetValue(size_t index, int value) { m_values[index] = value; }

    // "metadata:2|covers:0|...": every category in stored order with its value in decimal.
    wxString ToText() const;
    // Takes the value of each "name:number" entry it understands. Unknown categories and entries
    // that are no name and number are passed over (and false answered) so that a damaged value
    // keeps the defaults for what it does not say.
    bool FromText(const wxString& text);

    bool operator==(const qbPropertyMergeOptions& other) const { return m_values == other.m_values; }
    bool operator!=(const qbPropertyMergeOptions& other) const { return !(*this == other); }

private:
    std::array<int, CategoryCount> m_values;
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
    // Fills the empty standard metadata entries: creator and original creator from the user's name
    // (else the book's author), the creation date with now, title and subject from the book's.
    void SetDefaultMetadata();
    // Every member; the working buffer's copy keeps no style sheet.
    void Copy(const qbQuobeProjectData& other);
    // Only the groups the flags name; the whole record when they name all or nothing.
    void CopyFrom(const qbQuobeProjectData& other, const qbProjectChangeFlags& flags);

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

    wxStringTables m_stringTables;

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

    qbCodeFormatterSettings m_codeFormatterSettings;

    wxRichTextStyleSheet m_projectStyleSheet;

    // The import log shown by the wizard's log page (not saved).
    wxString m_importLog;

    qbPropertyMergeOptions m_mergeOptions;

private:
    void CopyOptions(const qbQuobeProjectData& other);

    wxDECLARE_DYNAMIC_CLASS(qbQuobeProjectData);
};
