#pragma once

// The process-wide table of formatting clean-up operations: forty operations in a fixed order,
// each with a switch and typed options. The clean-up dialog, scripts and the style-replacement
// commands set switches and options; the clean-up run reads them afresh at every use. An unknown
// operation reads as switched off with empty, false or zero options, and setting one is ignored.

#include "richtextutils/wxPropertyEditorData.h"

#include <wx/object.h>
#include <wx/string.h>

#include <vector>

class wxRichTextStyleSheet;

// The options of one operation, as the dialog's property editor shows them: every change is
// accepted and none touches another option.
class qbDocumentCleanupPropertiesData : public wxPropertyEditorData
{
public:
    explicit qbDocumentCleanupPropertiesData(void* owner = nullptr) : m_owner(owner) {}

    // The other's options, deep-copied, and its owner.
    void Copy(const qbDocumentCleanupPropertiesData& other);
    void Init() { m_owner = nullptr; }
    void* GetOwner() const { return m_owner; }

    bool PropertyChanged(tlProperty* property, const wxVariant& oldValue, bool edited) override;
    bool CanEditProperty(tlProperty* property) const;
    wxString GetPropertyToSelect() override;
    void DataChanged() override;
    wxArrayString GetChoices(tlProperty* property) override;

private:
    void* m_owner;
};

class qbDocumentCleanupOptionDefinition : public wxObject
{
public:
    qbDocumentCleanupOptionDefinition() = default;
    // A disabled operation without options.
    qbDocumentCleanupOptionDefinition(const wxString& title, const wxString& key,
                                      const wxString& helpText);
    qbDocumentCleanupOptionDefinition(const qbDocumentCleanupOptionDefinition& other);
    qbDocumentCleanupOptionDefinition& operator=(const qbDocumentCleanupOptionDefinition& other);

    const wxString& GetTitle() const { return m_title; }
    const wxString& GetKey() const { return m_key; }
    const wxString& GetHelpText() const { return m_helpText; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enable) { m_enabled = enable; }

    qbDocumentCleanupPropertiesData& GetData() { return m_data; }
    const qbDocumentCleanupPropertiesData& GetData() const { return m_data; }
    tlProperties& GetProperties() { return m_data.GetProperties(); }
    const tlProperties& GetProperties() const { return m_data.GetProperties(); }
    bool HasProperties() const { return GetProperties().GetCount() > 0; }

    // A missing option reads as false, 0 or "".
    bool GetPropertyBool(const wxString& name) const { return GetProperties().GetBool(name); }
    long GetPropertyLong(const wxString& name) const { return GetProperties().GetLong(name); }
    double GetPropertyDouble(const wxString& name) const { return GetProperties().GetDouble(name); }
    wxString GetPropertyString(const wxString& name) const { return GetProperties().GetString(name); }
    // Every text option emptied; the others keep their values.
    void ClearStringProperties();
    // The line the clean-up list shows under a switched-on operation: "name: value" for each yes/no
    // and each non-empty text option, joined by "; ", as HTML text.
    wxString GetSummary() const;

    // Option adders used while the table is built: name, default, help text, editor kind. An
    // option of the same name is replaced where it stands.
    tlProperty* AddStringProperty(const wxString& name, const wxString& value, const wxString& help,
                                  const wxString& editorKind = wxString(),
                                  const wxArrayString& choices = wxArrayString());
    tlProperty* AddBoolProperty(const wxString& name, bool value, const wxString& help,
                                const wxString& editorKind = wxString());
    tlProperty* AddLongProperty(const wxString& name, long value, const wxString& help,
                                const wxString& editorKind = wxString());
    tlProperty* AddDoubleProperty(const wxString& name, double value, const wxString& help,
                                  const wxString& editorKind = wxString());

private:
    wxString m_title;
    wxString m_key;
    wxString m_helpText;
    bool m_enabled = false;
    qbDocumentCleanupPropertiesData m_data;
};

using qbDocumentCleanupOptionTable = std::vector<qbDocumentCleanupOptionDefinition>;

// The one table of the program; empty until CreateCleanupOptionDefinitions fills it.
qbDocumentCleanupOptionTable& CleanupOptionTable();

// Fills the table with the forty operations and their defaults, once: a table that already
// holds definitions is left as it is. Every user of the table calls it first.
void CreateCleanupOptionDefinitions();

// Titles and keys match only when equal in every character, case included.
size_t GetCleanupOptionCount();
// Null when the index is not below the count.
qbDocumentCleanupOptionDefinition* GetCleanupOption(size_t index);
qbDocumentCleanupOptionDefinition* FindCleanupOption(const wxString& title);
qbDocumentCleanupOptionDefinition* FindCleanupOptionByKey(const wxString& key);

bool IsCleanupOperationEnabled(const wxString& title);
// The operation switched, or null (and nothing done) when there is none of that title.
qbDocumentCleanupOptionDefinition* EnableCleanupOperation(const wxString& title, bool enable);
// False when no operation has the key: the caller reports it.
bool SetCleanupOptionEnabledByKey(const wxString& key, bool enable);

// Every switch off; options unchanged.
void DisableCleanupOperations();
// Every switch off and every text option emptied.
void ResetCleanupOptions();
// True when no switch is on, also for an empty table.
bool NoCleanupOperationEnabled();

// The options' choice lists filled with the sheet's style names (none without a sheet) and the
// table templates' names; an empty paragraph style for tabs or for removing all formatting takes
// "Body Text First Indent" or "Normal" when the sheet has it.
void InitCleanupOptionChoices(wxRichTextStyleSheet* sheet);

// The table as a clean-up run's driver sees it: the dialog and a script's "cleanup" step each use
// one. It holds nothing of its own; every call acts on the one table.
class qbDocumentCleanupDialog
{
public:
    static void CreateOptionDefinitions() { CreateCleanupOptionDefinitions(); }

    // False, with the message to show, when a switched-on operation lacks an option it needs (the
    // last such operation in the checking order is named).
    bool ValidateOptions(wxString& message) const;
    // One name and value of a script's "cleanup" entry other than "options", into the options it
    // stands for; false, changing nothing, for a name scripts do not have (names and values are
    // compared with case).
    bool SetScriptParameter(const wxString& name, const wxString& value);
    // The switch of the operation with that key; false when there is none.
    bool EnableOptionByKey(const wxString& key, bool enable);
};

// Null when the operation or the option is missing.
tlProperty* FindCleanupOptionProperty(const wxString& title, const wxString& option);
// A missing operation or option reads as "", false or 0; setting an option the operation lacks
// adds it at the end of its list, and setting one of a missing operation does nothing.
wxString GetCleanupOptionString(const wxString& title, const wxString& option);
bool GetCleanupOptionBool(const wxString& title, const wxString& option);
long GetCleanupOptionLong(const wxString& title, const wxString& option);
double GetCleanupOptionDouble(const wxString& title, const wxString& option);
void SetCleanupOptionString(const wxString& title, const wxString& option, const wxString& value);
void SetCleanupOptionBool(const wxString& title, const wxString& option, bool value);
void SetCleanupOptionLong(const wxString& title, const wxString& option, long value);
void SetCleanupOptionDouble(const wxString& title, const wxString& option, double value);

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
