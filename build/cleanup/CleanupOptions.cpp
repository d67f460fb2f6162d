/*
 * Holds one shared table of document cleanup operations, each with an untranslated title, a short
 * key, help text, an enabled flag and a set of typed options. The table is filled once from a
 * static catalogue, by CreateCleanupOptionDefinitions or by the first lookup by title or key;
 * functions that just walk or index the table do not fill it. Getters and setters find an
 * operation by title and then an option by name. The dialog methods work on the same table: script
 * parameters write options into it and validation reads them back, while InitCleanupOptionChoices
 * supplies the style names on offer.
 */
#include "build/cleanup/CleanupOptions.h"

#include "foundation/XmlEntities.h"
#include "richtextutils/tables/wxRichTextTableTemplate.h"

#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>

#include <climits>
#include <vector>

namespace qbCleanup {
// These English texts double as lookup keys, so they are stored as they stand and translated only
// when shown. Several catalogue rows and option definitions repeat the same text as a literal
// instead of using the constant. Both spellings must change together: otherwise a lookup by the
// constant finds nothing, getters return empty values and setters do nothing.
const char* const RemoveAllFormatting = "Remove all formatting";
const char* const RemoveFontNames = "Remove ad hoc font names from text";
const char* const RemoveTextSize = "Remove ad hoc point size from text";
const char* const RemoveTextColour = "Remove ad hoc text colour";
const char* const RemoveBackgroundColour = "Remove ad hoc background colour";
const char* const ReplaceTabs = "Replace tabs";
const char* const RemoveEdgeSpaces = "Remove spaces at the start and end of paragraphs, and strip all tabs";
const char* const RemoveTrailingLineBreaks = "Remove line breaks at the end of footnotes and sections";
const char* const RemoveAllLineBreaks = "Remove all line breaks";
const char* const RemoveAutomaticBookmarks = "Remove automatic bookmarks";
const char* const RemoveUnusedBookmarks = "Remove unused bookmarks";
const char* const SubstituteMissingStyles = "Substitute missing styles";
const char* const RemoveEmptyParagraphs = "Remove empty paragraphs";
const char* const InsertPageNumberFields = "Insert print book page number fields from cross-references";
const char* const RemoveAllComments = "Remove all comments";
const char* const RemoveAllIndexEntries = "Remove all index entries";
const char* const RemoveAllSpans = "Remove all spans";
const char* const RemoveCustomCitations = "Remove custom citations";
const char* const ReplaceParagraphStyle = "Replace paragraph style";
const char* const ReplaceListStyle = "Replace list style";
const char* const ReplaceCharacterStyle = "Replace character style";
const char* const ReplaceBoxStyle = "Replace box style";
const char* const RemoveDashListFormatting = "Remove list styles from paragraphs with dash bullets";
const char* const RemoveParagraphsByStyle = "Remove paragraphs by style";
const char* const ConvertLineBreaksToParagraphs = "Convert line breaks to paragraph breaks";
const char* const ConvertFollowingEmptyParagraphs =
    "Convert following empty paragraphs to styles with spacing";
const char* const ConvertPrecedingEmptyParagraphs =
    "Convert preceding empty paragraphs to styles with spacing";
const char* const ReplaceStraightQuotes = "Replace straight quotation marks";
const char* const RemoveBoxes = "Remove boxes";
const char* const RepairCharacterStyles = "Repair missing character style names";
const char* const RepairParagraphStyles = "Repair missing paragraph style names";
const char* const RemoveRedundantCharacterFormatting = "Remove redundant character formatting";
const char* const RemoveDirectCharacterFormatting = "Remove direct character formatting from paragraph styles";
const char* const ApplyCharacterStyle = "Apply character style";
const char* const CleanUpTables = "Clean up tables";
const char* const SplitLargeTables = "Split large tables";
const char* const ApplyTableTemplate = "Apply table template";
const char* const ConvertBookmarksToFootnotes =
    "Convert bookmarks to footnotes for content imported from InDesign HTML";
const char* const RemoveOldFormatting = "Remove old formatting";
const char* const CropImages = "Crop images";
// From here on the constants name options, not operations. An option name has to be unique only
// within its operation, since lookups take a title and an option together. ParagraphStyle, for
// instance, occurs under several operations, and differs by just one letter from ParagraphStyles,
// which belongs to SubstituteMissingStyles.
const char* const FindStyle = "Find style";
const char* const ReplaceStyle = "Replace style";
const char* const AlsoForNonAutomatic = "Also for non-automatic styles";
const char* const OnlyWhenAppearanceKept = "Only remove if the appearance will not be affected";
const char* const ParagraphStyle = "Paragraph style";
const char* const StyleBeforeEmptyParagraphs = "Existing style before empty paragraphs";
const char* const StyleAfterEmptyParagraphs = "Existing style after empty paragraphs";
const char* const SpacedStyle = "New style with paragraph spacing";
const char* const RemoveSpaceBeforeFootnotes = "Remove space before footnotes";
const char* const ParagraphStyles = "Paragraph styles";
const char* const CharacterStyles = "Character styles";
} // namespace qbCleanup

void qbDocumentCleanupPropertiesData::Copy(const qbDocumentCleanupPropertiesData& other)
{
    // Needed for more than speed: when an object is copied onto itself, the Clear below would
    // empty the source before it is read.
    if (this == &other)
        return;
    GetProperties().Clear();
    GetProperties().Copy(other.GetProperties());
    m_owner = other.m_owner;
}

// Accepts a change whatever the property or value. Nothing is checked at this point; required
// fields that are still empty are caught later by ValidateOptions.
bool qbDocumentCleanupPropertiesData::PropertyChanged(tlProperty*, const wxVariant&, bool)
{
    return true;
}

bool qbDocumentCleanupPropertiesData::CanEditProperty(tlProperty*) const
{
    return true;
}

wxString qbDocumentCleanupPropertiesData::GetPropertyToSelect()
{
    return wxString();
}

void qbDocumentCleanupPropertiesData::DataChanged()
{
}

// Hands out the list stored on the property itself, which AddStringProperty sets first and
// InitCleanupOptionChoices may replace with style or template names. A null property gives an
// empty list.
wxArrayString qbDocumentCleanupPropertiesData::GetChoices(tlProperty* property)
{
    return property ? property->GetChoices() : wxArrayString();
}

qbDocumentCleanupOptionDefinition::qbDocumentCleanupOptionDefinition(const wxString& title,
                                                                     const wxString& key,
                                                                     const wxString& helpText)
    : m_title(title), m_key(key), m_helpText(helpText)
{
}

// Delegates to the assignment operator, so the list of fields to copy is kept in one place. The
// base is constructed afresh and takes nothing from the source object.
qbDocumentCleanupOptionDefinition::qbDocumentCleanupOptionDefinition(
    const qbDocumentCleanupOptionDefinition& other)
    : wxObject()
{
    *this = other;
}

// Copies field by field, with the options going through the Copy method of m_data. A field added
// to the class must be added here too, because the copy constructor relies on this operator and
// CreateCleanupOptionDefinitions puts a temporary definition into the table by copying it.
qbDocumentCleanupOptionDefinition&
qbDocumentCleanupOptionDefinition::operator=(const qbDocumentCleanupOptionDefinition& other)
{
    if (this == &other)
        return *this;
    m_title = other.m_title;
    m_key = other.m_key;
    m_helpText = other.m_helpText;
    m_enabled = other.m_enabled;
    m_data.Copy(other.m_data);
    return *this;
}

// Empties the text options in place, including those that were created with a non-empty default
// such as "Normal", "words" or "*". The properties themselves, their help and their choices stay,
// so the options can still be found and filled again.
void qbDocumentCleanupOptionDefinition::ClearStringProperties()
{
    const wxList& options = GetProperties().GetList();
    for (auto node = options.GetFirst(); node; node = node->GetNext()) {
        auto* option = static_cast<tlProperty*>(node->GetData());
        // The test uses the type name wxVariant reports, so bool, long and double options keep
        // their current values. The new variant is given the option's name again because assigning
        // a wxVariant replaces its name along with its value.
        if (option->GetValue().GetType() == "string")
            option->GetValue() = wxVariant(wxString(), option->GetName());
    }
}

// Builds one line of text from the options, in list order, for example "Keep bold: yes; Keep
// italics: no". Operations without options give an empty string.
wxString qbDocumentCleanupOptionDefinition::GetSummary() const
{
    wxString summary;
    const wxList& options = GetProperties().GetList();
    for (auto node = options.GetFirst(); node; node = node->GetNext()) {
        const auto* option = static_cast<const tlProperty*>(node->GetData());
        const wxString type = option->GetValue().GetType();
        // Stays empty for types other than bool and string, so numeric options do not appear in
        // the summary. "Split large tables", whose one option is a long, therefore has an empty
        // summary.
        wxString value;
        if (type == "bool")
            value = option->GetValue().GetBool() ? wxS("yes") : wxS("no");
        else if (type == "string")
            value = option->GetValue().GetString();
        // Drops text options that are not filled in. A bool is never dropped here, since false is
        // written as "no".
        if (value.empty())
            continue;
        if (!summary.empty())
            summary << wxS("; ");
        // The name is translated only now; the stored name stays in English for lookups. Name and
        // value are passed through the escaping together, while the separator is added outside it.
        summary << EscapeXMLEntitiesCopy(wxGetTranslation(option->GetName()) + wxS(": ") + value);
    }
    return summary;
}

// Creates a text option whose name and initial value travel together in the wxVariant. The choices
// are set before the property is handed to SetProperty, and nothing here deletes the property
// afterwards. Callers that give no choices can have them supplied later through the SetChoices
// helper.
tlProperty* qbDocumentCleanupOptionDefinition::AddStringProperty(const wxString& name, const wxString& value,
                                                                 const wxString& help, const wxString& editorKind,
                                                                 const wxArrayString& choices)
{
    auto* property = new tlProperty(help, wxVariant(value, name), editorKind);
    property->SetChoices(choices);
    return GetProperties().SetProperty(property);
}

// The parameter type matters: a bool makes the wxVariant report type "bool", which GetSummary
// tests for. Passing the value on as an integer would create an option of another type, and it
// would vanish from the summary.
tlProperty* qbDocumentCleanupOptionDefinition::AddBoolProperty(const wxString& name, bool value,
                                                               const wxString& help, const wxString& editorKind)
{
    return GetProperties().SetProperty(new tlProperty(help, wxVariant(value, name), editorKind));
}

// Stores a whole number as a long variant, the type behind GetCleanupOptionLong.
// ClearStringProperties leaves such options alone, so a count set earlier survives
// ResetCleanupOptions.
tlProperty* qbDocumentCleanupOptionDefinition::AddLongProperty(const wxString& name, long value,
                                                               const wxString& help, const wxString& editorKind)
{
    return GetProperties().SetProperty(new tlProperty(help, wxVariant(value, name), editorKind));
}

tlProperty* qbDocumentCleanupOptionDefinition::AddDoubleProperty(const wxString& name, double value,
                                                                 const wxString& help, const wxString& editorKind)
{
    return GetProperties().SetProperty(new tlProperty(help, wxVariant(value, name), editorKind));
}

// Gives access to the single table that the rest of the code shares. As a function-local static it
// is constructed on the first call, so it does not depend on the order in which globals in other
// source files are initialised. It starts empty and is returned by reference, so changes made by a
// caller are seen everywhere.
qbDocumentCleanupOptionTable& CleanupOptionTable()
{
    static qbDocumentCleanupOptionTable table;
    return table;
}

namespace {

// One row of the static catalogue. The key also selects the branches in AddOptions and
// JoinedDescription, so renaming a key in the catalogue alone leaves the operation without its
// options or its joined help text.
struct Operation
{
    const char* title;
    const char* key;
    // Marked with wxTRANSLATE, which only flags the text for extraction; the translation itself is
    // looked up when the table is filled. Null means the help text is put together by
    // JoinedDescription from the key.
    const char* description;
};

// Catalogue order: lookups scan in it and the dialog lists it.
const Operation Operations[] = {
    {qbCleanup::RemoveAllFormatting, "remove-all-formatting", wxTRANSLATE("Check to remove all formatting.")},
    {qbCleanup::RemoveFontNames, "remove-font-names",
     wxTRANSLATE("Check to remove font names - use fonts in named paragraph styles instead.")},
    {qbCleanup::RemoveTextSize, "remove-text-size",
     wxTRANSLATE("Check to reset explicit text size and use paragraph size instead.")},
    {qbCleanup::RemoveTextColour, "remove-text-colour", wxTRANSLATE("Check to remove ad hoc text colour.")},
    {qbCleanup::RemoveBackgroundColour, "remove-background-colour",
     wxTRANSLATE("Check to remove ad hoc background colour.")},
    {qbCleanup::ReplaceTabs, "replace-tabs",
     wxTRANSLATE("Check to replace each tab with an indented paragraph style.")},
    {qbCleanup::RemoveEdgeSpaces, "remove-trailing-spaces",
     wxTRANSLATE("Check to remove redundant spaces and tabs.")},
    {qbCleanup::RemoveTrailingLineBreaks, "remove-trailing-line-breaks",
     wxTRANSLATE("Check to remove line breaks at end of footnote or section.")},
    {qbCleanup::RemoveAllLineBreaks, "remove-all-line-breaks",
     wxTRANSLATE("Check to remove all line breaks from the book.")},
    {"Convert line breaks to paragraph breaks", "convert-link-breaks",
     wxTRANSLATE("Check to convert all line breaks to paragraph breaks.")},
    {"Replace straight quotation marks", "replace-quotes",
     wxTRANSLATE("Replace single and double straight quotation marks with curly equivalents.")},
    {qbCleanup::RemoveAutomaticBookmarks, "remove-auto-bookmarks",
     wxTRANSLATE("Check to remove automatic bookmarks that Quobe has generated.")},
    {qbCleanup::RemoveUnusedBookmarks, "remove-unused-bookmarks",
     wxTRANSLATE("Check to remove bookmarks that are not referenced.")},
    {"Convert bookmarks to footnotes for content imported from InDesign HTML",
     "convert-bookmarks-to-footnotes", wxTRANSLATE("Uses InDesign-specific naming to find footnotes.")},
    {"Remove all comments", "remove-comments", wxTRANSLATE("Removes all comments.")},
    {"Remove all index entries", "remove-index-entries", wxTRANSLATE("Removes all index entries.")},
    {"Remove all spans", "remove-spans", wxTRANSLATE("Check to remove span objects.")},
    {"Remove paragraphs by style", "remove-paragraphs-by-style", nullptr},
    {"Repair missing character style names", "repair-character-styles",
     wxTRANSLATE("Finds or creates character style names from attributes where the character style name is "
                 "missing.")},
    {"Repair missing paragraph style names", "repair-paragraph-styles",
     wxTRANSLATE(
         "Sets the Normal style if the paragraph style name is missing, or creates a new style if the "
         "style is named but does not exist.")},
    {"Remove redundant character formatting", "remove-redundant-character-formatting",
     wxTRANSLATE("Removes automatic formatting that is already implied by the paragraph formatting.")},
    {"Remove direct character formatting from paragraph styles",
     "remove-direct-character-formatting-from-paragraph-styles",
     wxTRANSLATE("Moves direct character formatting from paragraph styles to text spans for content imported "
                 "from ODT, to be consistent with the way other word processors work and prevent loss of "
                 "character formatting when applying different paragraph styles in Quobe. This prevents "
                 "occurrence of paragraph styles such as 'Normal + Italic'.")},
    {qbCleanup::SubstituteMissingStyles, "substitute-missing-styles", nullptr},
    {qbCleanup::RemoveEmptyParagraphs, "remove-empty-paragraphs",
     wxTRANSLATE("Check to remove blank lines.")},
    {"Convert following empty paragraphs to styles with spacing", "replace-styles-before-space", nullptr},
    {"Convert preceding empty paragraphs to styles with spacing", "replace-styles-after-space", nullptr},
    {"Apply character style", "apply-style-to-first-words",
     wxTRANSLATE("Apply a character style to first paragraphs.")},
    {"Clean up tables", "clean-up-tables", nullptr},
    {"Split large tables", "split-large-tables", wxTRANSLATE("Splits large tables.")},
    {"Apply table template", "apply-table-template",
     wxTRANSLATE("Applies a table template to tables with matching names.")},
    {"Remove boxes", "remove-borderless-boxes", wxTRANSLATE("Removes all boxes.")},
    {"Remove custom citations", "remove-custom-citations",
     wxTRANSLATE(
         "Removes all custom citation text, so standard Quobe bibliographic citation behaviour will be "
         "used.")},
    {"Remove old formatting", "remove-old-formatting",
     wxTRANSLATE("Remove old Quobe 1 formatting which may be left over.")},
    {"Remove list styles from paragraphs with dash bullets", "remove-dash-list-formatting",
     wxTRANSLATE(
         "Resets list formatting for paragraphs that may have been turned into list items accidentally, "
         "especial in Slavic languages.")},
    {"Crop images", "crop-images", wxTRANSLATE("Removes white space around PNG, TIFF and GIF images.")},
    {qbCleanup::InsertPageNumberFields, "insert-print-book-page-numbers",
     wxTRANSLATE("Adds page number fields based on cross-references that mention the page numbers.")},
    {"Replace character style", "replace-character-style", wxTRANSLATE("Replaces a character style.")},
    {"Replace paragraph style", "replace-paragraph-style", wxTRANSLATE("Replaces a paragraph style.")},
    {"Replace list style", "replace-list-style", wxTRANSLATE("Replaces a list style.")},
    {"Replace box style", "replace-box-style", wxTRANSLATE("Replaces a box style.")},
};

// Descriptions made of several texts, each translated on its own.
wxString JoinedDescription(const wxString& key)
{
    // Shared by the two operations that turn empty paragraphs into spacing, so translators meet
    // this text once. It is appended after a sentence that says on which side the empty paragraphs
    // are sought.
    const wxString spacing =
        _("If your document frequently uses empty paragraphs for a breathing space in the text, you can use "
          "this "
          "option to remove the blank paragraph(s) and format the paragraph above or below with a style that "
          "includes paragraph space.");
    if (key == "remove-paragraphs-by-style")
        return _("Removes paragraphs with the given paragraph style(s).") + " " +
               _("Supply pipe-separated paragraph style names for text that should be removed.");
    if (key == "substitute-missing-styles")
        return _("Check to replace or create missing style names.") + " " +
               _("Specify substitutions separated by semicolons. For example:\nT*:(auto); "
                 "SomeStyle:AnotherStyle; "
                 "MissingStyle:(none)") +
               " " +
               _("Specify (auto) to make an automatic style from the content, and (none) to remove the style "
                 "altogether (character styles only).");
    if (key == "replace-styles-before-space")
        return _("Find paragraphs that have empty paragraphs after them.") + " " + spacing;
    if (key == "replace-styles-after-space")
        return _("Find paragraphs that have empty paragraphs before them.") + " " + spacing;
    if (key == "clean-up-tables")
        return _("Performs miscellaneous clean-up tasks for tables:") + " " +
               _("removes redundant cell margins") + ", " + _("removes redundant hidden rows and columns") +
               ".";
    // A catalogue row with a null description but no branch above ends up here and gets empty help
    // text.
    return wxString();
}

// Turns an option or label name into a help sentence for cases where the name already says enough.
// The translation is looked up first and the full stop added after it, so the catalogue needs only
// the bare name.
wxString NameWithStop(const wxString& name)
{
    return wxGetTranslation(name) + ".";
}

// Gives a definition the options that belong to its key, with their default values. Keys without a
// branch, such as "remove-comments", get none, and the operation is then just a switch. The names
// used here must match those passed to the getters, setters, ValidateOptions and
// SetScriptParameter.
void AddOptions(qbDocumentCleanupOptionDefinition& definition)
{
    const wxString key = definition.GetKey();
    const wxString styleChoice = "editablechoice";
    if (key == "remove-all-formatting") {
        definition.AddStringProperty("Default paragraph style", "Normal", _("The paragraph style to apply."),
                                   "choice");
        definition.AddBoolProperty("Keep bold", true, _("Check to keep bold formatting."));
        definition.AddBoolProperty("Keep italics", true, _("Check to keep italics."));
        definition.AddBoolProperty("Keep underline", true, _("Check to keep underlining."));
        definition.AddBoolProperty("Keep superscript/subscript", true,
                                 _("Check to keep superscript and subscript."));
        definition.AddBoolProperty("Keep links", true, _("Check to keep links."));
        definition.AddBoolProperty("Keep headings", true, _("Check to keep headings."));
    } else if (key == "remove-font-names" || key == "remove-text-size" || key == "remove-text-colour" ||
               key == "remove-background-colour") {
        // The four operations on ad hoc attributes get the same pair of options, but each has its
        // own copy that can be set separately. The script parameters "also-non-auto" and
        // "if-appearance-unaffected" write all four copies at once.
        definition.AddBoolProperty(qbCleanup::AlsoForNonAutomatic, false,
                                 NameWithStop(qbCleanup::AlsoForNonAutomatic));
        definition.AddBoolProperty(qbCleanup::OnlyWhenAppearanceKept, true,
                                 NameWithStop(qbCleanup::OnlyWhenAppearanceKept));
    } else if (key == "replace-tabs") {
        definition.AddStringProperty(
            qbCleanup::ParagraphStyle, "",
            _("Specify a paragraph style with indentation, such as 'Body Text First Indent'."), styleChoice);
    } else if (key == "remove-trailing-spaces") {
        definition.AddBoolProperty(qbCleanup::RemoveSpaceBeforeFootnotes, false,
                                 _("Check to remove redundant space before footnote objects."));
    } else if (key == "remove-paragraphs-by-style") {
        definition.AddStringProperty(
            qbCleanup::ParagraphStyle, "",
            _("Pipe-separated paragraph styles to match against text you wish to delete. You "
              "can add asterisks ('*') to match against multiple characters."));
    } else if (key == "substitute-missing-styles") {
        definition.AddStringProperty(qbCleanup::ParagraphStyles, "",
                                   _("Specifies substitutions for missing paragraph styles."));
        definition.AddStringProperty(qbCleanup::CharacterStyles, "",
                                   _("Specifies substitutions for missing character styles."));
    } else if (key == "replace-styles-before-space") {
        // This branch and the next mirror each other: the existing style is the one before the
        // empty paragraphs here and the one after them there. The replacement style has the same
        // option name in both, which lets shared code address it by a single constant.
        definition.AddStringProperty(qbCleanup::StyleBeforeEmptyParagraphs, "",
                                   _("The existing style to search for."), styleChoice);
        definition.AddStringProperty(qbCleanup::SpacedStyle, "", _("The new style to apply."), styleChoice);
    } else if (key == "replace-styles-after-space") {
        definition.AddStringProperty(qbCleanup::StyleAfterEmptyParagraphs, "",
                                   _("The existing style to search for."), styleChoice);
        definition.AddStringProperty(qbCleanup::SpacedStyle, "", _("The new style to apply."), styleChoice);
    } else if (key == "apply-style-to-first-words") {
        definition.AddStringProperty("Character style", "", _("A character style to apply."), styleChoice);
        definition.AddLongProperty("First", 1, _("The number of words to be styled."));
        // These two words are stored as the option's value and are not translated.
        // SetScriptParameter writes the same strings, so changing them here means changing them
        // there.
        wxArrayString units;
        units.Add("words");
        units.Add("letters");
        definition.AddStringProperty("Words or letters", "words",
                                   _("Choose whether to apply the style to words or letters."), "choice",
                                   units);
        definition.AddStringProperty("After heading", "",
                                   _("A heading style to find, with optional wildcards ('*')."), styleChoice);
        definition.AddBoolProperty("Except capitals", false, _("Don't apply the style to capital letters."));
        definition.AddBoolProperty("Apply to punctuation", false,
                                 _("Apply the style to preceding punctuation."));
    } else if (key == "split-large-tables") {
        definition.AddLongProperty("Maximum number of table rows", 50,
                                 NameWithStop("Maximum number of table rows"));
    } else if (key == "apply-table-template") {
        // Without a template manager the option starts with an empty list.
        // InitCleanupOptionChoices asks for the names again, so templates that become available
        // between the two calls are picked up then.
        const wxRichTextTableTemplateManager* manager = wxRichTextTableTemplateManager::Get();
        definition.AddStringProperty("Table template", "", _("A table template to apply."), styleChoice,
                                   manager ? manager->GetTemplates().GetNames() : wxArrayString());
        // "*" is both the default and the one choice offered.
        wxArrayString any;
        any.Add("*");
        definition.AddStringProperty("Match", "*",
                                   _("The table names to match. Use * and ? to match multiple names."),
                                   styleChoice, any);
        definition.AddBoolProperty("Borders", true, _("Applies borders."));
        definition.AddBoolProperty("Margins", true, _("Applies margins."));
        definition.AddBoolProperty("Background colour", true, _("Applies background colour."));
        definition.AddBoolProperty("Size", false, _("Applies table and cell size."));
        // The same option name as in "Replace tabs", but a bool here and not a text. The two do
        // not clash, because every lookup starts from the operation's title.
        definition.AddBoolProperty(qbCleanup::ParagraphStyle, false, _("Applies paragraph styles."));
        definition.AddBoolProperty("Reset table properties", false,
                                 _("Resets table properties before application."));
    } else if (key.StartsWith("replace-") && key.EndsWith("-style")) {
        definition.AddStringProperty("Find style", "", _("The style to find."), styleChoice);
        definition.AddStringProperty("Replace style", "", _("The style to replace."), styleChoice);
    }
}

// Scans the table in catalogue order and returns the first entry whose title or key equals the
// name exactly, including case, or null. The table is filled first, so lookups work without any
// earlier setup call. The result points into the shared table, so changes through it are lasting;
// do not keep it across code that adds or removes entries.
qbDocumentCleanupOptionDefinition* FindBy(const wxString& name, bool byKey)
{
    CreateCleanupOptionDefinitions();
    for (auto& definition : CleanupOptionTable()) {
        const wxString& own = byKey ? definition.GetKey() : definition.GetTitle();
        if (own.length() == name.length() && own == name)
            return &definition;
    }
    return nullptr;
}

} // namespace

// Fills the table from the catalogue, one definition for each row. Help texts are translated at
// this moment and stored, so the wanted locale has to be active before the first call; a later
// change of language does not alter them.
void CreateCleanupOptionDefinitions()
{
    qbDocumentCleanupOptionTable& table = CleanupOptionTable();
    // Makes repeated calls cheap and harmless. Without it each lookup would append the whole
    // catalogue again, and pointers handed out earlier could be invalidated.
    if (!table.empty())
        return;
    for (const Operation& operation : Operations) {
        const wxString description = operation.description ? wxGetTranslation(operation.description)
                                                           : JoinedDescription(operation.key);
        table.push_back(qbDocumentCleanupOptionDefinition(operation.title, operation.key, description));
        // The options are added to the entry already in the table and not to the temporary, so the
        // stored definition is the one that receives them.
        AddOptions(table.back());
    }
}

// Does not fill the table: the count is 0 until CreateCleanupOptionDefinitions or a lookup by
// title or key has run.
size_t GetCleanupOptionCount()
{
    return CleanupOptionTable().size();
}

// The index follows catalogue order. An index past the end gives null, and so does any index while
// the table is still empty, so code that loops over the operations must have the table filled
// first.
qbDocumentCleanupOptionDefinition* GetCleanupOption(size_t index)
{
    qbDocumentCleanupOptionTable& table = CleanupOptionTable();
    return index < table.size() ? &table[index] : nullptr;
}

qbDocumentCleanupOptionDefinition* FindCleanupOption(const wxString& title)
{
    return FindBy(title, false);
}

// Finds an operation by its short catalogue key, for instance "crop-images", where
// FindCleanupOption expects the full English title "Crop images".
qbDocumentCleanupOptionDefinition* FindCleanupOptionByKey(const wxString& key)
{
    return FindBy(key, true);
}

// An unknown title counts as disabled, so the caller cannot tell a misspelt title from an
// operation that is switched off.
bool IsCleanupOperationEnabled(const wxString& title)
{
    const qbDocumentCleanupOptionDefinition* definition = FindCleanupOption(title);
    return definition && definition->IsEnabled();
}

// Returns the definition so the caller can go on to set its options, or null when the title is
// unknown and nothing was changed.
qbDocumentCleanupOptionDefinition* EnableCleanupOperation(const wxString& title, bool enable)
{
    qbDocumentCleanupOptionDefinition* definition = FindCleanupOption(title);
    if (definition)
        definition->SetEnabled(enable);
    return definition;
}

// The result tells whether the key exists, not whether the operation is now enabled: switching off
// a known key also returns true.
bool SetCleanupOptionEnabledByKey(const wxString& key, bool enable)
{
    qbDocumentCleanupOptionDefinition* definition = FindCleanupOptionByKey(key);
    if (definition)
        definition->SetEnabled(enable);
    return definition != nullptr;
}

// Touches only the enabled flags; option values remain and apply again when an operation is
// switched back on.
void DisableCleanupOperations()
{
    for (auto& definition : CleanupOptionTable())
        definition.SetEnabled(false);
}

// Switches everything off and empties the text options, but leaves yes/no and numeric options at
// their current values. It is therefore not a return to the defaults from AddOptions.
// InitCleanupOptionChoices can afterwards restore the two defaults it knows, if the style sheet
// offers them.
void ResetCleanupOptions()
{
    for (auto& definition : CleanupOptionTable()) {
        definition.SetEnabled(false);
        definition.ClearStringProperties();
    }
}

// Stops at the first enabled operation. An empty table also gives true, as nothing in it can be
// enabled.
bool NoCleanupOperationEnabled()
{
    for (const auto& definition : CleanupOptionTable())
        if (definition.IsEnabled())
            return false;
    return true;
}

// The lookup goes through a const definition, yet the property returned can be modified; the
// SetChoices helper depends on that. Null is returned for an unknown title, so check the result
// before use.
tlProperty* FindCleanupOptionProperty(const wxString& title, const wxString& option)
{
    const qbDocumentCleanupOptionDefinition* definition = FindCleanupOption(title);
    return definition ? definition->GetProperties().FindProperty(option) : nullptr;
}

// Unknown titles give an empty string, the same answer as an option that is not filled in. The
// bool, long and double getters follow the same pattern with false, 0 and 0.0, so none of them can
// be used to test whether an operation exists.
wxString GetCleanupOptionString(const wxString& title, const wxString& option)
{
    const qbDocumentCleanupOptionDefinition* definition = FindCleanupOption(title);
    return definition ? definition->GetPropertyString(option) : wxString();
}

bool GetCleanupOptionBool(const wxString& title, const wxString& option)
{
    const qbDocumentCleanupOptionDefinition* definition = FindCleanupOption(title);
    return definition && definition->GetPropertyBool(option);
}

long GetCleanupOptionLong(const wxString& title, const wxString& option)
{
    const qbDocumentCleanupOptionDefinition* definition = FindCleanupOption(title);
    return definition ? definition->GetPropertyLong(option) : 0;
}

double GetCleanupOptionDouble(const wxString& title, const wxString& option)
{
    const qbDocumentCleanupOptionDefinition* definition = FindCleanupOption(title);
    return definition ? definition->GetPropertyDouble(option) : 0.0;
}

// An unknown title is ignored without notice, here and in the three setters that follow. Setting
// an option does not enable its operation; that takes a separate call.
void SetCleanupOptionString(const wxString& title, const wxString& option, const wxString& value)
{
    if (qbDocumentCleanupOptionDefinition* definition = FindCleanupOption(title))
        definition->GetProperties().SetString(option, value);
}

void SetCleanupOptionBool(const wxString& title, const wxString& option, bool value)
{
    if (qbDocumentCleanupOptionDefinition* definition = FindCleanupOption(title))
        definition->GetProperties().SetBool(option, value);
}

void SetCleanupOptionLong(const wxString& title, const wxString& option, long value)
{
    if (qbDocumentCleanupOptionDefinition* definition = FindCleanupOption(title))
        definition->GetProperties().SetLong(option, value);
}

void SetCleanupOptionDouble(const wxString& title, const wxString& option, double value)
{
    if (qbDocumentCleanupOptionDefinition* definition = FindCleanupOption(title))
        definition->GetProperties().SetDouble(option, value);
}

namespace {

enum StyleKind { KindCharacter, KindParagraph, KindList, KindBox };

// The sheet's style names of the kind, sorted.
wxArrayString SortedStyleNames(wxRichTextStyleSheet* sheet, StyleKind kind)
{
    // A null sheet returns this list still empty, so InitCleanupOptionChoices can run without a
    // style sheet and then simply offers no styles.
    wxArrayString names;
    if (!sheet)
        return names;
    const size_t count = kind == KindCharacter   ? sheet->GetCharacterStyleCount()
                         : kind == KindParagraph ? sheet->GetParagraphStyleCount()
                         : kind == KindList      ? sheet->GetListStyleCount()
                                                   : sheet->GetBoxStyleCount();
    for (size_t i = 0; i < count; ++i) {
        // The casts bring the four style classes to their common base, because the branches of a
        // conditional expression need one type.
        const wxRichTextStyleDefinition* style =
            kind == KindCharacter   ? static_cast<wxRichTextStyleDefinition*>(sheet->GetCharacterStyle(i))
            : kind == KindParagraph ? static_cast<wxRichTextStyleDefinition*>(sheet->GetParagraphStyle(i))
            : kind == KindList      ? static_cast<wxRichTextStyleDefinition*>(sheet->GetListStyle(i))
                                      : static_cast<wxRichTextStyleDefinition*>(sheet->GetBoxStyle(i));
        if (style)
            names.Add(style->GetName());
    }
    names.Sort();
    return names;
}

// Does nothing when the title or option does not exist. InitCleanupOptionChoices uses this to
// treat two similar operations in one loop.
void SetChoices(const wxString& title, const wxString& option, const wxArrayString& choices)
{
    if (tlProperty* property = FindCleanupOptionProperty(title, option))
        property->SetChoices(choices);
}

// An empty option takes the default when the choices offer it.
void DefaultFromChoices(const wxString& title, const wxString& option, const wxArrayString& choices,
                        const wxString& value)
{
    // The match is case-sensitive, and a value already present is left alone. "Body Text First
    // Indent", for example, is filled in only if the option is empty and the style sheet has a
    // paragraph style of exactly that name.
    if (FindCleanupOptionProperty(title, option) && GetCleanupOptionString(title, option).empty() &&
        choices.Index(value, true) != wxNOT_FOUND)
        SetCleanupOptionString(title, option, value);
}

// Reads the option as text, so it is meant for string options. A value made of spaces does not
// count as missing.
bool Missing(const wxString& title, const wxString& option)
{
    return GetCleanupOptionString(title, option).empty();
}

} // namespace

// Refreshes the lists offered by the style and template options from the given sheet. It replaces
// lists, not values, apart from two options that are filled when empty. Call it again when another
// style sheet comes into use, since the names are copied at the time of the call.
void InitCleanupOptionChoices(wxRichTextStyleSheet* sheet)
{
    using namespace qbCleanup;
    CreateCleanupOptionDefinitions();
    const wxArrayString characters = SortedStyleNames(sheet, KindCharacter);
    const wxArrayString paragraphs = SortedStyleNames(sheet, KindParagraph);
    const wxArrayString lists = SortedStyleNames(sheet, KindList);
    const wxArrayString boxes = SortedStyleNames(sheet, KindBox);
    SetChoices(ReplaceTabs, ParagraphStyle, paragraphs);
    DefaultFromChoices(ReplaceTabs, ParagraphStyle, paragraphs, "Body Text First Indent");
    // Each of these operations has just one of the two existing-style options. The call for the
    // other finds no property and is skipped, so the loop needs no special cases.
    for (const char* title : {ConvertFollowingEmptyParagraphs, ConvertPrecedingEmptyParagraphs}) {
        SetChoices(title, StyleBeforeEmptyParagraphs, paragraphs);
        SetChoices(title, StyleAfterEmptyParagraphs, paragraphs);
        SetChoices(title, SpacedStyle, paragraphs);
    }
    SetChoices(ApplyCharacterStyle, "Character style", characters);
    SetChoices(ApplyCharacterStyle, "After heading", paragraphs);
    // Pairs each operation with the list for its kind of style. The pointers refer to the local
    // arrays above, which outlive the loop, and so avoid copying the lists into the table.
    const std::pair<const char*, const wxArrayString*> replaced[] = {{ReplaceCharacterStyle, &characters},
                                                                     {ReplaceParagraphStyle, &paragraphs},
                                                                     {ReplaceListStyle, &lists},
                                                                     {ReplaceBoxStyle, &boxes}};
    for (const auto& [title, names] : replaced) {
        SetChoices(title, FindStyle, *names);
        SetChoices(title, ReplaceStyle, *names);
    }
    const wxRichTextTableTemplateManager* manager = wxRichTextTableTemplateManager::Get();
    SetChoices(ApplyTableTemplate, "Table template",
               manager ? manager->GetTemplates().GetNames() : wxArrayString());
    SetChoices(RemoveParagraphsByStyle, ParagraphStyle, paragraphs);
    SetChoices(RemoveAllFormatting, "Default paragraph style", paragraphs);
    // "Normal" is also the initial value from AddOptions, so this matters after
    // ResetCleanupOptions has emptied the option. If the sheet has no such style, the option stays
    // empty.
    DefaultFromChoices(RemoveAllFormatting, "Default paragraph style", paragraphs, "Normal");
}

// Checks that each enabled operation in the list below has the text options it needs. It reads the
// shared table, so values must have been stored there first. The message is empty on success; on
// failure it names one operation, even if several are incomplete.
bool qbDocumentCleanupDialog::ValidateOptions(wxString& message) const
{
    using namespace qbCleanup;
    message.clear();
    const struct
    {
        const char* title;
        const char* first;
        const char* second;
        // True means both options must be filled in; false means one of the two is enough. It has
        // no effect when second is null, as then the first option alone decides.
        bool bothNeeded;
    } checks[] = {
        {ReplaceTabs, ParagraphStyle, nullptr, false},
        {SubstituteMissingStyles, ParagraphStyles, CharacterStyles, false},
        {ApplyCharacterStyle, "Character style", "After heading", true},
        {ConvertFollowingEmptyParagraphs, StyleBeforeEmptyParagraphs, SpacedStyle, true},
        {ConvertPrecedingEmptyParagraphs, StyleAfterEmptyParagraphs, SpacedStyle, true},
        {ReplaceCharacterStyle, FindStyle, ReplaceStyle, true},
        {ReplaceParagraphStyle, FindStyle, ReplaceStyle, true},
        {ReplaceListStyle, FindStyle, ReplaceStyle, true},
        {ReplaceBoxStyle, FindStyle, ReplaceStyle, true},
        {ApplyTableTemplate, "Table template", "Match", true},
        {RemoveParagraphsByStyle, ParagraphStyle, nullptr, false},
    };
    wxString failed;
    for (const auto& check : checks) {
        // Operations that are switched off may have empty fields; they do not hold up the others.
        if (!IsCleanupOperationEnabled(check.title))
            continue;
        const bool firstMissing = Missing(check.title, check.first);
        bool fails = firstMissing;
        // With "Substitute missing styles", paragraph substitutions alone are enough: first is
        // filled, so false && ... passes. With "Apply character style", an empty "After heading"
        // gives false || true and fails, even though a character style is set.
        if (check.second)
            fails = check.bothNeeded ? firstMissing || Missing(check.title, check.second)
                                     : firstMissing && Missing(check.title, check.second);
        // The loop goes on after a failure and overwrites the name, so the message names the last
        // incomplete operation in the order of the list above.
        if (fails)
            failed = check.title;
    }
    if (failed.empty())
        return true;
    message = wxString::Format(_("Please complete the fields for the option '%s'."), wxGetTranslation(failed));
    return false;
}

namespace {

// The leading decimal digits, after an optional sign; 0 without them, the nearest long beyond its
// range.
long LeadingWholeNumber(const wxString& value)
{
    // Parsing starts at the first character and does not skip spaces, so "12abc" gives 12 and "-3"
    // gives -3, while " 7", "abc" and a lone "-" give 0. The caller cannot tell such a 0 from a
    // real one.
    size_t at = 0;
    bool negative = false;
    if (at < value.length() && (value[at] == '+' || value[at] == '-')) {
        negative = value[at] == '-';
        ++at;
    }
    long number = 0;
    for (; at < value.length() && value[at] >= '0' && value[at] <= '9'; ++at) {
        const long digit = static_cast<long>(value[at].GetValue() - '0');
        // Tests for overflow before multiplying, since signed overflow is undefined. With a 32-bit
        // long and 214748364 read so far, a next digit 7 gives the limit (2147483647 - 7) / 10 =
        // 214748364 and is accepted, making 2147483647. A digit 8 gives the limit 214748363 and
        // returns the extreme value at once, which for a negative number is exactly -2147483648.
        if (number > (LONG_MAX - digit) / 10)
            return negative ? LONG_MIN : LONG_MAX;
        number = number * 10 + digit;
    }
    // The negation cannot overflow, because number lies between 0 and LONG_MAX here.
    return negative ? -number : number;
}

// Anything but the accepted words counts as no, including "Yes", "1" and an empty string, since
// the comparison is case-sensitive.
bool ScriptYes(const wxString& value, bool acceptTrue)
{
    return value == wxS("yes") || (acceptTrue && value == wxS("true"));
}

} // namespace

// Maps one script parameter to the table options it stands for and stores the converted value in
// each of them. The result says whether the name is known, not whether the value made sense: an
// unreadable number is stored as 0 and still returns true. The operation is not enabled by this;
// EnableOptionByKey does that.
bool qbDocumentCleanupDialog::SetScriptParameter(const wxString& name, const wxString& value)
{
    using namespace qbCleanup;
    CreateCleanupOptionDefinitions();
    // Says how the script text is converted before it is stored. YesOrTrue and YesOnly both
    // produce a bool and differ only in whether "true" is accepted, so "true" stored through a
    // YesOnly parameter becomes false.
    enum class Kind
    {
        Text,
        Number,
        YesOrTrue,
        YesOnly,
        WordsOrLetters
    };
    struct Target
    {
        const char* operation;
        const char* option;
    };
    // A parameter may have several targets, and every one receives the value.
    // "old-paragraph-style" sets the style before empty paragraphs in one operation and the style
    // after them in the other, so a script need not know which of the two will be enabled. Each
    // target must name an existing operation and an option of the type its kind writes.
    const struct
    {
        const char* name;
        Kind kind;
        std::vector<Target> targets;
    } parameters[] = {
        {"paragraph-subst", Kind::Text, {{SubstituteMissingStyles, ParagraphStyles}}},
        {"character-subst", Kind::Text, {{SubstituteMissingStyles, CharacterStyles}}},
        {"old-paragraph-style",
         Kind::Text,
         {{ConvertFollowingEmptyParagraphs, StyleBeforeEmptyParagraphs},
          {ConvertPrecedingEmptyParagraphs, StyleAfterEmptyParagraphs}}},
        {"new-paragraph-style",
         Kind::Text,
         {{ConvertFollowingEmptyParagraphs, SpacedStyle}, {ConvertPrecedingEmptyParagraphs, SpacedStyle}}},
        {"replace-tabs-paragraph-style", Kind::Text, {{ReplaceTabs, ParagraphStyle}}},
        {"remove-paragraphs-style", Kind::Text, {{RemoveParagraphsByStyle, ParagraphStyle}}},
        {"first-words-count", Kind::Number, {{ApplyCharacterStyle, "First"}}},
        {"first-words-except-capitals", Kind::YesOrTrue, {{ApplyCharacterStyle, "Except capitals"}}},
        {"first-words-character-style", Kind::Text, {{ApplyCharacterStyle, "Character style"}}},
        {"first-words-heading-style", Kind::Text, {{ApplyCharacterStyle, "After heading"}}},
        {"first-words-count-is-words", Kind::WordsOrLetters, {{ApplyCharacterStyle, "Words or letters"}}},
        {"first-words-apply-to-punctuation", Kind::YesOrTrue, {{ApplyCharacterStyle, "Apply to punctuation"}}},
        {"table-template", Kind::Text, {{ApplyTableTemplate, "Table template"}}},
        {"table-template-match", Kind::Text, {{ApplyTableTemplate, "Match"}}},
        {"max-table-rows", Kind::Number, {{SplitLargeTables, "Maximum number of table rows"}}},
        {"also-non-auto",
         Kind::YesOnly,
         {{RemoveFontNames, AlsoForNonAutomatic},
          {RemoveTextSize, AlsoForNonAutomatic},
          {RemoveTextColour, AlsoForNonAutomatic},
          {RemoveBackgroundColour, AlsoForNonAutomatic}}},
        {"if-appearance-unaffected",
         Kind::YesOnly,
         {{RemoveFontNames, OnlyWhenAppearanceKept},
          {RemoveTextSize, OnlyWhenAppearanceKept},
          {RemoveTextColour, OnlyWhenAppearanceKept},
          {RemoveBackgroundColour, OnlyWhenAppearanceKept}}},
    };
    for (const auto& parameter : parameters) {
        if (name != parameter.name)
            continue;
        for (const Target& target : parameter.targets) {
            switch (parameter.kind) {
            case Kind::Text:
                SetCleanupOptionString(target.operation, target.option, value);
                break;
            case Kind::Number:
                // No range is applied, so zero and negative numbers reach the option as they are.
                SetCleanupOptionLong(target.operation, target.option, LeadingWholeNumber(value));
                break;
            case Kind::YesOrTrue:
            case Kind::YesOnly:
                SetCleanupOptionBool(target.operation, target.option, ScriptYes(value, parameter.kind == Kind::YesOrTrue));
                break;
            case Kind::WordsOrLetters:
                // The script parameter is a yes/no question while the option holds a word. "yes"
                // and "true" are stored as "words"; any other value is stored as "letters", even
                // the text "words" itself.
                SetCleanupOptionString(target.operation, target.option,
                                       ScriptYes(value, true) ? wxS("words") : wxS("letters"));
                break;
            }
        }
        return true;
    }
    // The name matched no parameter, and no option has been changed.
    return false;
}

// Takes the short catalogue key, not the title, and returns false when no operation has that key.
bool qbDocumentCleanupDialog::EnableOptionByKey(const wxString& key, bool enable)
{
    return SetCleanupOptionEnabledByKey(key, enable);
}
