#pragma once

// The process-wide table of formatting clean-up operations: forty operations in a fixed order,
// each with a switch and typed options. The clean-up dialog, scripts and the style-replacement
// commands set switches and options; the clean-up run reads them afresh at every use. Titles and
// keys are looked up without regard to case; an unknown operation reads as switched off with
// empty, false or zero options, and setting one is ignored.

#include "richtextutils/tlProperties.h"

#include <wx/object.h>
#include <wx/string.h>

#include <vector>

// The options of one operation, as the dialog's property editor shows them.
class qbDocumentCleanupPropertiesData
{
public:
    tlProperties m_properties;
};

class qbDocumentCleanupOptionDefinition : public wxObject
{
public:
    qbDocumentCleanupOptionDefinition() = default;
    // A disabled operation without options.
    qbDocumentCleanupOptionDefinition(const wxString& title, const wxString& key,
                                      const wxString& description);
    qbDocumentCleanupOptionDefinition(const qbDocumentCleanupOptionDefinition& other);
    qbDocumentCleanupOptionDefinition& operator=(const qbDocumentCleanupOptionDefinition& other);

    const wxString& GetTitle() const { return m_title; }
    const wxString& GetKey() const { return m_key; }
    const wxString& GetDescription() const { return m_description; }
    bool IsEnabled() const { return m_enabled != 0; }
    void Enable(bool enable) { m_enabled = enable ? 1 : 0; }

    tlProperties& GetOptions() { return m_data.m_properties; }
    const tlProperties& GetOptions() const { return m_data.m_properties; }

    // Option adders used while the table is built: name, default, help text, editor kind.
    void AddBoolOption(const wxString& name, bool value, const wxString& help);
    void AddLongOption(const wxString& name, long value, const wxString& help);
    void AddStringOption(const wxString& name, const wxString& value, const wxString& help,
                         const wxString& editorKind = wxString(),
                         const wxArrayString& choices = wxArrayString());

private:
    wxString m_title;
    wxString m_key;
    wxString m_description;
    int m_enabled = 0;
    qbDocumentCleanupPropertiesData m_data;
};

using qbDocumentCleanupOptionTable = std::vector<qbDocumentCleanupOptionDefinition>;

// The one table of the program; empty until CreateOptionDefinitions fills it.
qbDocumentCleanupOptionTable& CleanupOptionTable();

class qbDocumentCleanupDialog
{
public:
    // Fills the table with the forty operations and their defaults, once: a table that already
    // holds definitions is left as it is. Every user of the table calls it first.
    static void CreateOptionDefinitions();
};

qbDocumentCleanupOptionDefinition* FindCleanupOperation(const wxString& title);
qbDocumentCleanupOptionDefinition* FindCleanupOperationByKey(const wxString& key);

bool IsCleanupOperationEnabled(const wxString& title);
void EnableCleanupOperation(const wxString& title, bool enable);
void EnableCleanupOperationByKey(const wxString& key, bool enable);

// Every switch off.
void ClearDocumentCleanupSelection();
// Every switch off and every text option emptied.
void ResetCleanupOperations();
// True when no switch is on, also for an empty table.
bool IsDocumentCleanupSelectionEmpty();

wxString GetCleanupOptionString(const wxString& title, const wxString& option);
bool GetCleanupOptionBool(const wxString& title, const wxString& option);
long GetCleanupOptionLong(const wxString& title, const wxString& option);
void SetCleanupOptionString(const wxString& title, const wxString& option, const wxString& value);
void SetCleanupOptionBool(const wxString& title, const wxString& option, bool value);
void SetCleanupOptionLong(const wxString& title, const wxString& option, long value);

// Titles of the operations the clean-up run and its callers name.
namespace qbCleanup {
extern const char* const RemoveAllFormatting;
extern const char* const RemoveFontNames;
extern const char* const RemoveTextSize;
extern const char* const RemoveTextColour;
extern const char* const RemoveBackgroundColour;
extern const char* const ReplaceTabs;
extern const char* const RemoveEdgeSpaces;
extern const char* const RemoveTrailingLineBreaks;
extern const char* const RemoveAllLineBreaks;
extern const char* const RemoveAutomaticBookmarks;
extern const char* const RemoveUnusedBookmarks;
extern const char* const SubstituteMissingStyles;
extern const char* const RemoveEmptyParagraphs;
extern const char* const InsertPageNumberFields;
extern const char* const RemoveAllComments;
extern const char* const RemoveAllIndexEntries;
extern const char* const RemoveAllSpans;
extern const char* const RemoveCustomCitations;
extern const char* const ReplaceParagraphStyle;
extern const char* const ReplaceListStyle;
extern const char* const ReplaceCharacterStyle;
extern const char* const ReplaceBoxStyle;
extern const char* const RemoveDashListFormatting;
extern const char* const RemoveParagraphsByStyle;
extern const char* const ConvertLineBreaksToParagraphs;
extern const char* const ConvertFollowingEmptyParagraphs;
extern const char* const ConvertPrecedingEmptyParagraphs;
extern const char* const ReplaceStraightQuotes;
extern const char* const RemoveBoxes;
extern const char* const RepairCharacterStyles;
extern const char* const RepairParagraphStyles;
extern const char* const RemoveRedundantCharacterFormatting;
extern const char* const RemoveDirectCharacterFormatting;
extern const char* const ApplyCharacterStyle;
extern const char* const CleanUpTables;
extern const char* const SplitLargeTables;
extern const char* const ApplyTableTemplate;
extern const char* const ConvertBookmarksToFootnotes;
extern const char* const RemoveOldFormatting;
extern const char* const CropImages;
// Options.
extern const char* const AlsoForNonAutomatic;
extern const char* const OnlyWhenAppearanceKept;
extern const char* const ParagraphStyle;
extern const char* const RemoveSpaceBeforeFootnotes;
extern const char* const ParagraphStyles;
extern const char* const CharacterStyles;
extern const char* const FindStyle;
extern const char* const ReplaceStyle;
extern const char* const StyleBeforeEmptyParagraphs;
extern const char* const StyleAfterEmptyParagraphs;
extern const char* const SpacedStyle;
} // namespace qbCleanup
