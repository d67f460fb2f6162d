/*
 * Keeps one find and replace record: its texts, styles, attributes and flags, with a name and
 * messages for list display. Before a search, UpdateFlags turns the typed texts into processed
 * ones, compiles the regular expression and brings the text flags in line. Write and Read move the
 * record through a stream of named values, while the two histories go to a file of their own. The
 * replacement buffer points to the style sheet held beside it, so each place that replaces or
 * drops one of them has to mind the other. Find exceptions use the same named-value scheme and
 * list markup.
 */
#include "richtextutils/wxRichTextAdvancedFindPreset.h"

#include "foundation/AccentFolding.h"
#include "foundation/RecordEncoding.h"
#include "foundation/SystemColours.h"
#include "foundation/wxVariantStream.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/StyleSheetUtils.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextStyleListBoxEnh.h"

#include <wx/datstrm.h>
#include <wx/log.h>
#include <wx/wfstream.h>

namespace {

// Applied when a text is added; LoadHistory does not check it.
constexpr size_t kHistoryLimit = 50;
// Sets custom properties apart from the record's own keys: a property called "flags" is written as
// "property-flags" and cannot overwrite m_flags on reading.
const char* const kPropertyPrefix = "property-";

// Records of another type than expected read as that type's zero: a damaged or foreign file must not
// stop a read.
bool ValueBool(const wxVariant& record)
{
    if (record.GetType() == "bool")
        return record.GetBool();
    // Numbers and booleans stand in for each other: here a long other than 0 is true, and
    // ValueLong reads true as 1.
    if (record.GetType() == "long")
        return record.GetLong() != 0;
    return false;
}

long ValueLong(const wxVariant& record)
{
    if (record.GetType() == "long")
        return record.GetLong();
    if (record.GetType() == "bool")
        return record.GetBool() ? 1 : 0;
    return 0;
}

wxString ValueString(const wxVariant& record)
{
    return record.GetType() == "string" ? record.GetString() : wxString();
}

// Puts the text at the front, so the newest comes first. Returns false, with the list unchanged,
// for an empty text or one that is there already in the same case; such an entry is not moved to
// the front.
bool AddToHistory(wxArrayString& history, const wxString& text)
{
    if (text.empty() || history.Index(text, true) != wxNOT_FOUND)
        return false;
    history.Insert(text, 0);
    // Adding to a full list makes 51 entries and drops the last, oldest one. It is a loop because
    // a loaded history may exceed the limit by more than one.
    while (history.size() > kHistoryLimit)
        history.RemoveAt(history.size() - 1);
    // An older entry that differs just in case gives way to the new one: adding "Word" removes
    // "word". The first test below spares the entry that was just inserted.
    const wxString lower = text.Lower();
    for (size_t i = 0; i < history.size(); ++i) {
        if (history[i] != text && history[i].Lower() == lower) {
            history.RemoveAt(i);
            break;
        }
    }
    return true;
}

bool BuffersEqual(const wxRichTextBuffer* buffer, const wxRichTextBuffer* other)
{
    // Two missing buffers are equal, while a missing one differs from an existing one, even if
    // that one is empty. Past this point both pointers are valid.
    if (!buffer || !other)
        return !buffer && !other;
    return ObjectsDeepEqual(buffer, other);
}

bool SheetsEqual(const wxRichTextStyleSheet* sheet, const wxRichTextStyleSheet* other)
{
    if (!sheet || !other)
        return !sheet && !other;
    return StyleSheetsEqual(sheet, other);
}

} // namespace

// Drops the buffer and the sheet explicitly, so that their order of destruction does not depend on
// the order of the members.
wxRichTextAdvancedFindPreset::~wxRichTextAdvancedFindPreset()
{
    DropReplaceContent();
}

// Sets the switches and flags to their defaults and drops the replacement content, but leaves
// texts, styles and attributes alone. ClearCriteria empties those too, yet keeps
// m_promptNextDocument and m_takeFindTextFromSelection.
void wxRichTextAdvancedFindPreset::InitCriteria()
{
    m_matchCase = false;
    m_matchWholeWord = false;
    m_matchRegEx = false;
    m_matchAccents = true;
    m_promptNextDocument = true;
    m_takeFindTextFromSelection = true;
    m_flags = 0;
    m_advancedFlags = 0;
    m_objectFlags = 0;
    DropReplaceContent();
}

// Resets the part that describes the preset; the criteria are left to InitCriteria and
// ClearCriteria.
void wxRichTextAdvancedFindPreset::Init()
{
    m_enabled = true;
    m_errorLevel = 3;
    m_name.clear();
    m_description.clear();
    m_details.clear();
    m_message.clear();
}

void wxRichTextAdvancedFindPreset::DropReplaceContent()
{
    // The buffer refers to the sheet: let go of it before either goes.
    if (m_replaceBuffer)
        m_replaceBuffer->SetStyleSheet(nullptr);
    m_replaceBuffer.reset();
    m_replaceStyleSheet.reset();
}

void wxRichTextAdvancedFindPreset::ClearCriteria()
{
    for (wxString* text :
         {&m_searchText, &m_replaceText, &m_processedSearchText, &m_processedReplaceText,
          &m_searchCharacterStyle, &m_searchParagraphStyle, &m_searchListStyle, &m_searchBoxStyle,
          &m_replaceCharacterStyle, &m_replaceParagraphStyle, &m_replaceListStyle, &m_replaceBoxStyle})
        text->clear();
    for (wxRichTextAttr* attr :
         {&m_searchCharacterAttributes, &m_searchParagraphAttributes, &m_replaceCharacterAttributes,
          &m_replaceParagraphAttributes, &m_removeCharacterAttributes, &m_removeParagraphAttributes})
        *attr = wxRichTextAttr();
    m_searchParagraphAdvanced.Init();
    m_replaceParagraphAdvanced.Init();
    m_removeParagraphAdvanced.Init();
    m_matchCase = false;
    m_matchWholeWord = false;
    m_matchRegEx = false;
    // True is the neutral setting here: ExpandTokens strips accents from the search text when it
    // is false.
    m_matchAccents = true;
    m_properties.Clear();
    DropReplaceContent();
    m_flags = 0;
    m_advancedFlags = 0;
    m_objectFlags = 0;
}

// Compares what the user can set. The processed texts, the compiled expression and the histories
// are left out, since they are derived or mere convenience. The flags do count, so a record may
// differ from its earlier copy after UpdateFlags: with the text "a" and no flags set, that call
// adds FindText. The deep comparisons of buffer and sheet stand last, so they run just when
// everything else matches. A new criteria field has to be added here, in CopyCriteria,
// ClearCriteria, Write and Read.
bool wxRichTextAdvancedFindPreset::CriteriaEqual(const wxRichTextAdvancedFindPreset& other) const
{
    return m_flags == other.m_flags && m_advancedFlags == other.m_advancedFlags &&
           m_objectFlags == other.m_objectFlags && m_searchText == other.m_searchText &&
           m_replaceText == other.m_replaceText && m_searchCharacterStyle == other.m_searchCharacterStyle &&
           m_searchParagraphStyle == other.m_searchParagraphStyle &&
           m_searchListStyle == other.m_searchListStyle && m_searchBoxStyle == other.m_searchBoxStyle &&
           m_replaceCharacterStyle == other.m_replaceCharacterStyle &&
           m_replaceParagraphStyle == other.m_replaceParagraphStyle &&
           m_replaceListStyle == other.m_replaceListStyle && m_replaceBoxStyle == other.m_replaceBoxStyle &&
           m_searchCharacterAttributes == other.m_searchCharacterAttributes &&
           m_searchParagraphAttributes == other.m_searchParagraphAttributes &&
           m_replaceCharacterAttributes == other.m_replaceCharacterAttributes &&
           m_replaceParagraphAttributes == other.m_replaceParagraphAttributes &&
           m_removeCharacterAttributes == other.m_removeCharacterAttributes &&
           m_removeParagraphAttributes == other.m_removeParagraphAttributes &&
           m_searchParagraphAdvanced == other.m_searchParagraphAdvanced &&
           m_replaceParagraphAdvanced == other.m_replaceParagraphAdvanced &&
           m_removeParagraphAdvanced == other.m_removeParagraphAdvanced && m_matchCase == other.m_matchCase &&
           m_matchWholeWord == other.m_matchWholeWord && m_matchRegEx == other.m_matchRegEx &&
           m_matchAccents == other.m_matchAccents && m_promptNextDocument == other.m_promptNextDocument &&
           m_takeFindTextFromSelection == other.m_takeFindTextFromSelection &&
           m_properties == other.m_properties &&
           BuffersEqual(m_replaceBuffer.get(), other.m_replaceBuffer.get()) &&
           SheetsEqual(m_replaceStyleSheet.get(), other.m_replaceStyleSheet.get());
}

// Joins the name and the trimmed search text with the caller's summary: name "Dashes", text " -- "
// and summary "(bold)" give "Dashes: -- (bold)". If the text is empty or equals the name, the
// summary is left out as well and the name stands alone.
wxString wxRichTextAdvancedFindPreset::GetDisplayName(const wxString& criteriaSummary) const
{
    wxString rest;
    const wxString search = wxString(m_searchText).Trim(true).Trim(false);
    if (!search.empty() && search != m_name) {
        rest = search;
        if (!criteriaSummary.empty())
            rest << wxS(" ") << criteriaSummary;
    }
    if (m_name.empty())
        return rest;
    return rest.empty() ? m_name : m_name + wxS(": ") + rest;
}

namespace {

wxString EscapeListText(const wxString& text)
{
    wxString escaped = text;
    // The ampersand goes first. Replaced later, it would also hit the ampersands of the entities
    // written for the angle brackets.
    escaped.Replace(wxS("&"), wxS("&amp;"));
    escaped.Replace(wxS("<"), wxS("&lt;"));
    escaped.Replace(wxS(">"), wxS("&gt;"));
    return escaped;
}

// Leaves the html, body and paragraph elements open; each caller appends the closing tags itself.
wxString ListPageHead()
{
    return wxS("<html><head><meta charset=\"UTF-8\"></head><body leftmargin=2 topmargin=2 rightmargin=2 "
               "bottommargin=2><p>");
}

// The second, smaller line of a list entry, grey enough to read on the scheme's background.
wxString SecondLine(const wxString& text)
{
    // The same value serves for red, green and blue: 160 becomes A0A0A0 on a dark scheme, 96
    // becomes 606060 on a light one. The text is escaped below, so callers pass it unescaped.
    const int grey = IsDarkColourScheme() ? 160 : 96;
    return wxString::Format(wxS("<br><font size=-1 color=\"#%02X%02X%02X\">"), grey, grey, grey) +
           EscapeListText(text) + wxS("</font>");
}

} // namespace

// Unlike GetDisplayName, this makes the criteria description itself and shows it even when the
// search text is empty or repeats the name. HasExceptions compares exception names with this
// result, so a change in its wording also changes which exceptions apply to a preset.
wxString wxRichTextAdvancedFindPreset::GetTitle() const
{
    wxString rest = wxString(m_searchText).Trim(true).Trim(false);
    if (rest == m_name)
        rest.clear();
    const wxString criteria = GetCriteriaDescription(true);
    if (!criteria.empty())
        rest << (rest.empty() ? wxS("") : wxS(" ")) << criteria;
    if (rest.empty())
        return m_name;
    return m_name.empty() ? rest : m_name + wxS(": ") + rest;
}

wxString wxRichTextAdvancedFindPreset::GetHTMLDescription(bool withDetails) const
{
    wxString html = ListPageHead();
    // This font element stays open around the title, the disabled mark and the second line, and is
    // closed at the end.
    html << wxS("<font color=\"") << GetWindowTextColourHtml() << wxS("\"")
         << wxRichTextStyleListBoxEnh::GetHtmlFontSizeAttribute(0) << wxS(">");
    html << EscapeListText(GetTitle());
    if (!m_enabled) {
        // On a dark scheme the mark keeps the window text colour; the light grey is used on light
        // schemes alone.
        if (IsDarkColourScheme())
            html << wxS(" (") << _("disabled") << wxS(")");
        else
            html << wxS(" <font color=\"#B0B0B0\">(") << _("disabled") << wxS(")</font>");
    }
    if (withDetails) {
        // The message and the details share the second line, joined by a space. The description
        // steps in when both are empty, and with all three empty there is no second line.
        wxString detail = m_message;
        if (!m_details.empty())
            detail << (detail.empty() ? wxS("") : wxS(" ")) << m_details;
        if (detail.empty())
            detail = m_description;
        if (!detail.empty())
            html << SecondLine(detail);
    }
    html << wxS("</font></p></body></html>");
    return html;
}

// Adds the descriptive fields to the criteria. The histories do not count, so two presets with
// different histories can be equal.
bool wxRichTextAdvancedFindPreset::operator==(const wxRichTextAdvancedFindPreset& other) const
{
    return CriteriaEqual(other) && m_enabled == other.m_enabled && m_name == other.m_name &&
           m_description == other.m_description && m_details == other.m_details &&
           m_errorLevel == other.m_errorLevel && m_message == other.m_message;
}

// Takes over the criteria including the processed texts, but neither the histories, which
// AssignCriteria adds, nor the name and messages, which Copy adds on top of that. The sheet is
// handled before the buffer, because the buffer is attached to it at the end.
void wxRichTextAdvancedFindPreset::CopyCriteria(const wxRichTextAdvancedFindPreset& other)
{
    // Needed for more than speed: on a self-copy, DeleteStyles below would empty the very sheet
    // that is to be copied.
    if (&other == this)
        return;
    m_searchText = other.m_searchText;
    m_replaceText = other.m_replaceText;
    m_processedSearchText = other.m_processedSearchText;
    m_processedReplaceText = other.m_processedReplaceText;
    m_searchCharacterStyle = other.m_searchCharacterStyle;
    m_searchParagraphStyle = other.m_searchParagraphStyle;
    m_searchListStyle = other.m_searchListStyle;
    m_searchBoxStyle = other.m_searchBoxStyle;
    m_replaceCharacterStyle = other.m_replaceCharacterStyle;
    m_replaceParagraphStyle = other.m_replaceParagraphStyle;
    m_replaceListStyle = other.m_replaceListStyle;
    m_replaceBoxStyle = other.m_replaceBoxStyle;
    m_searchCharacterAttributes = other.m_searchCharacterAttributes;
    m_searchParagraphAttributes = other.m_searchParagraphAttributes;
    m_replaceCharacterAttributes = other.m_replaceCharacterAttributes;
    m_replaceParagraphAttributes = other.m_replaceParagraphAttributes;
    m_removeCharacterAttributes = other.m_removeCharacterAttributes;
    m_removeParagraphAttributes = other.m_removeParagraphAttributes;
    m_searchParagraphAdvanced = other.m_searchParagraphAdvanced;
    m_replaceParagraphAdvanced = other.m_replaceParagraphAdvanced;
    m_removeParagraphAdvanced = other.m_removeParagraphAdvanced;
    m_matchCase = other.m_matchCase;
    m_matchWholeWord = other.m_matchWholeWord;
    m_matchRegEx = other.m_matchRegEx;
    m_matchAccents = other.m_matchAccents;
    m_promptNextDocument = other.m_promptNextDocument;
    m_takeFindTextFromSelection = other.m_takeFindTextFromSelection;
    m_flags = other.m_flags;
    m_advancedFlags = other.m_advancedFlags;
    m_objectFlags = other.m_objectFlags;
    m_properties = other.m_properties;

    if (other.m_replaceStyleSheet) {
        if (!m_replaceStyleSheet)
            m_replaceStyleSheet = std::make_unique<wxRichTextStyleSheet>();
        // An existing sheet object is refilled rather than replaced, so a buffer that still points
        // to it keeps a valid pointer.
        m_replaceStyleSheet->DeleteStyles();
        m_replaceStyleSheet->Copy(*other.m_replaceStyleSheet);
    } else {
        // The buffer must let go of the sheet before the sheet is destroyed.
        if (m_replaceBuffer)
            m_replaceBuffer->SetStyleSheet(nullptr);
        m_replaceStyleSheet.reset();
    }
    if (other.m_replaceBuffer) {
        if (!m_replaceBuffer)
            m_replaceBuffer = std::make_unique<wxRichTextBuffer>();
        m_replaceBuffer->SetStyleSheet(nullptr);
        m_replaceBuffer->Copy(*other.m_replaceBuffer);
        // Copying a buffer also copies its sheet pointer. This sets it to the record's own sheet,
        // or to null if there is none, so that the copy does not depend on how long the other
        // record lives.
        m_replaceBuffer->SetStyleSheet(m_replaceStyleSheet.get());
    } else {
        m_replaceBuffer.reset();
    }
    // The expression is compiled anew from the processed text and the case switch copied above, so
    // it has to come after them.
    CompileExpression();
}

// The criteria together with both histories; name, messages and the enabled state stay as they
// are.
void wxRichTextAdvancedFindPreset::AssignCriteria(const wxRichTextAdvancedFindPreset& other)
{
    if (&other == this)
        return;
    m_searchHistory = other.m_searchHistory;
    m_replaceHistory = other.m_replaceHistory;
    CopyCriteria(other);
}

void wxRichTextAdvancedFindPreset::Copy(const wxRichTextAdvancedFindPreset& other)
{
    if (&other == this)
        return;
    AssignCriteria(other);
    m_enabled = other.m_enabled;
    m_name = other.m_name;
    m_description = other.m_description;
    m_details = other.m_details;
    m_errorLevel = other.m_errorLevel;
    m_message = other.m_message;
}

// True when the history changed, which tells a caller that there is something new to save or show.
bool wxRichTextAdvancedFindPreset::AddToSearchHistory(const wxString& text)
{
    return AddToHistory(m_searchHistory, text);
}

bool wxRichTextAdvancedFindPreset::AddToReplaceHistory(const wxString& text)
{
    return AddToHistory(m_replaceHistory, text);
}

// Creates whichever part is missing and attaches the sheet again on each call. Existing content is
// kept. The reference is valid until the replacement content is dropped or copied over by a record
// without a buffer.
wxRichTextBuffer& wxRichTextAdvancedFindPreset::MakeReplaceBuffer()
{
    if (!m_replaceStyleSheet)
        m_replaceStyleSheet = std::make_unique<wxRichTextStyleSheet>();
    if (!m_replaceBuffer)
        m_replaceBuffer = std::make_unique<wxRichTextBuffer>();
    m_replaceBuffer->SetStyleSheet(m_replaceStyleSheet.get());
    return *m_replaceBuffer;
}

// Writes named values followed by an end mark. The names have to match the tables in Read.
// Optional texts are left out when empty, and since Read does not touch fields without a record, a
// preset should be read into a fresh or cleared object.
bool wxRichTextAdvancedFindPreset::Write(wxVariantStream& stream) const
{
    stream.WriteString(m_name, "name");
    stream.WriteStringIfNotEmpty(m_description, "description");
    stream.WriteStringIfNotEmpty(m_details, "details");
    stream.WriteStringIfNotEmpty(m_message, "message");
    stream.WriteBool(m_enabled, "enabled");
    stream.WriteLong(m_errorLevel, "error-level");
    // The words go out as they are, unassigned bits included.
    stream.WriteLong(static_cast<long>(static_cast<wxInt32>(m_flags)), "flags");
    // The step through wxInt32 lets the top bit pass where long has 32 bits: 0x80000000 goes out
    // as -2147483648, and the cast to wxUint32 in Read restores the same bits.
    stream.WriteLong(static_cast<long>(static_cast<wxInt32>(m_advancedFlags)), "advanced-flags");
    stream.WriteLong(static_cast<long>(static_cast<wxInt32>(m_objectFlags)), "object-flags");
    stream.WriteBool(m_matchCase, "match-case");
    stream.WriteBool(m_matchWholeWord, "match-whole-word");
    stream.WriteBool(m_matchRegEx, "match-regex");
    stream.WriteBool(m_matchAccents, "match-accents");
    stream.WriteBool(m_promptNextDocument, "prompt-next-doc");
    stream.WriteBool(m_takeFindTextFromSelection, "take-find-text-from-selection");
    stream.WriteString(m_searchText, "search-text");
    stream.WriteString(m_replaceText, "replace-text");
    stream.WriteStringIfNotEmpty(m_searchCharacterStyle, "search-char-style");
    stream.WriteStringIfNotEmpty(m_searchParagraphStyle, "search-para-style");
    stream.WriteStringIfNotEmpty(m_searchListStyle, "search-list-style");
    stream.WriteStringIfNotEmpty(m_searchBoxStyle, "search-box-style");
    stream.WriteStringIfNotEmpty(m_replaceCharacterStyle, "replace-char-style");
    stream.WriteStringIfNotEmpty(m_replaceParagraphStyle, "replace-para-style");
    stream.WriteStringIfNotEmpty(m_replaceListStyle, "replace-list-style");
    stream.WriteStringIfNotEmpty(m_replaceBoxStyle, "replace-box-style");
    // Attributes travel as encoded strings; where the encoding comes out empty, no record is
    // written.
    stream.WriteStringIfNotEmpty(AttributesToBinaryString(m_searchCharacterAttributes),
                                 "search-char-attributes");
    stream.WriteStringIfNotEmpty(AttributesToBinaryString(m_searchParagraphAttributes),
                                 "search-para-attributes");
    stream.WriteStringIfNotEmpty(AttributesToBinaryString(m_replaceCharacterAttributes),
                                 "replace-char-attributes");
    stream.WriteStringIfNotEmpty(AttributesToBinaryString(m_replaceParagraphAttributes),
                                 "replace-para-attributes");
    stream.WriteStringIfNotEmpty(AttributesToBinaryString(m_removeCharacterAttributes),
                                 "remove-char-attributes");
    stream.WriteStringIfNotEmpty(AttributesToBinaryString(m_removeParagraphAttributes),
                                 "remove-para-attributes");
    stream.WriteStringIfNotEmpty(AdvancedAttributesToBinaryString(m_searchParagraphAdvanced),
                                 "search-para-advanced-attributes");
    stream.WriteStringIfNotEmpty(AdvancedAttributesToBinaryString(m_replaceParagraphAdvanced),
                                 "replace-para-advanced-attributes");
    stream.WriteStringIfNotEmpty(AdvancedAttributesToBinaryString(m_removeParagraphAdvanced),
                                 "remove-para-advanced-attributes");
    // A buffer without children counts as no content. If it cannot be stored, the record is left
    // out and the rest of the preset is still written.
    if (m_replaceBuffer && m_replaceBuffer->GetChildCount() > 0) {
        wxRichTextBinaryStorage storage;
        if (storage.Store(m_replaceBuffer.get(), true) && !storage.IsEmpty())
            stream.WriteString(storage.ToHexString(), "replace-buffer");
    }
    const wxRichTextVariantArray& properties = m_properties.GetProperties();
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        // Works on a copy, so the prefix ends up in the stream and not in the preset's own
        // property.
        wxVariant record = properties[i];
        record.SetName(kPropertyPrefix + record.GetName());
        stream.WriteVariant(record);
    }
    return stream.WriteEnd();
}

// Takes the records in whatever order they come and assigns each by its name. Names without a
// match are skipped, and a repeated field keeps its last value. The processed texts and the
// expression are not in the stream, so UpdateFlags has to run before the preset is used for a
// search.
bool wxRichTextAdvancedFindPreset::Read(wxVariantStream& stream)
{
    struct TextField
    {
        const char* key;
        wxString wxRichTextAdvancedFindPreset::*field;
    };
    // Each table pairs a key with a member pointer, so one loop serves all fields of a type.
    // Adding a stored field of these types takes one row here and one line in Write.
    static const TextField kTexts[] = {
        {"name", &wxRichTextAdvancedFindPreset::m_name},
        {"description", &wxRichTextAdvancedFindPreset::m_description},
        {"details", &wxRichTextAdvancedFindPreset::m_details},
        {"message", &wxRichTextAdvancedFindPreset::m_message},
        {"search-text", &wxRichTextAdvancedFindPreset::m_searchText},
        {"replace-text", &wxRichTextAdvancedFindPreset::m_replaceText},
        {"search-char-style", &wxRichTextAdvancedFindPreset::m_searchCharacterStyle},
        {"search-para-style", &wxRichTextAdvancedFindPreset::m_searchParagraphStyle},
        {"search-list-style", &wxRichTextAdvancedFindPreset::m_searchListStyle},
        {"search-box-style", &wxRichTextAdvancedFindPreset::m_searchBoxStyle},
        {"replace-char-style", &wxRichTextAdvancedFindPreset::m_replaceCharacterStyle},
        {"replace-para-style", &wxRichTextAdvancedFindPreset::m_replaceParagraphStyle},
        {"replace-list-style", &wxRichTextAdvancedFindPreset::m_replaceListStyle},
        {"replace-box-style", &wxRichTextAdvancedFindPreset::m_replaceBoxStyle},
    };
    struct BoolField
    {
        const char* key;
        bool wxRichTextAdvancedFindPreset::*field;
    };
    static const BoolField kBools[] = {
        {"enabled", &wxRichTextAdvancedFindPreset::m_enabled},
        {"match-case", &wxRichTextAdvancedFindPreset::m_matchCase},
        {"match-whole-word", &wxRichTextAdvancedFindPreset::m_matchWholeWord},
        {"match-regex", &wxRichTextAdvancedFindPreset::m_matchRegEx},
        {"match-accents", &wxRichTextAdvancedFindPreset::m_matchAccents},
        {"prompt-next-doc", &wxRichTextAdvancedFindPreset::m_promptNextDocument},
        {"take-find-text-from-selection", &wxRichTextAdvancedFindPreset::m_takeFindTextFromSelection},
    };
    struct WordField
    {
        const char* key;
        wxUint32 wxRichTextAdvancedFindPreset::*field;
    };
    static const WordField kWords[] = {
        {"flags", &wxRichTextAdvancedFindPreset::m_flags},
        {"advanced-flags", &wxRichTextAdvancedFindPreset::m_advancedFlags},
        {"object-flags", &wxRichTextAdvancedFindPreset::m_objectFlags},
    };
    struct AttrField
    {
        const char* key;
        wxRichTextAttr wxRichTextAdvancedFindPreset::*field;
    };
    static const AttrField kAttrs[] = {
        {"search-char-attributes", &wxRichTextAdvancedFindPreset::m_searchCharacterAttributes},
        {"search-para-attributes", &wxRichTextAdvancedFindPreset::m_searchParagraphAttributes},
        {"replace-char-attributes", &wxRichTextAdvancedFindPreset::m_replaceCharacterAttributes},
        {"replace-para-attributes", &wxRichTextAdvancedFindPreset::m_replaceParagraphAttributes},
        {"remove-char-attributes", &wxRichTextAdvancedFindPreset::m_removeCharacterAttributes},
        {"remove-para-attributes", &wxRichTextAdvancedFindPreset::m_removeParagraphAttributes},
    };
    struct AdvancedField
    {
        const char* key;
        RichTextAttributeRecord wxRichTextAdvancedFindPreset::*field;
    };
    static const AdvancedField kAdvanced[] = {
        {"search-para-advanced-attributes", &wxRichTextAdvancedFindPreset::m_searchParagraphAdvanced},
        {"replace-para-advanced-attributes", &wxRichTextAdvancedFindPreset::m_replaceParagraphAdvanced},
        {"remove-para-advanced-attributes", &wxRichTextAdvancedFindPreset::m_removeParagraphAdvanced},
    };

    wxVariant record;
    while (stream.ReadVariant(record)) {
        const wxString name = record.GetName();
        if (name.StartsWith(kPropertyPrefix)) {
            wxString shortened = name;
            shortened.Replace(kPropertyPrefix, wxString());
            // For properties the first one wins: a name already present, from the stream or from
            // before the call, keeps its value.
            if (!m_properties.HasProperty(shortened)) {
                wxVariant property = record;
                property.SetName(shortened);
                m_properties.SetProperty(property);
            }
            record.MakeNull();
            continue;
        }
        // Once a table has claimed the record, the later ones pass it over.
        bool taken = false;
        for (const TextField& entry : kTexts) {
            if (name == entry.key) {
                this->*entry.field = ValueString(record);
                taken = true;
                break;
            }
        }
        for (const BoolField& entry : kBools) {
            if (!taken && name == entry.key) {
                this->*entry.field = ValueBool(record);
                taken = true;
            }
        }
        for (const WordField& entry : kWords) {
            if (!taken && name == entry.key) {
                // Undoes the signed form used by Write: -1 becomes 0xFFFFFFFF, with all bits kept.
                this->*entry.field = static_cast<wxUint32>(ValueLong(record));
                taken = true;
            }
        }
        for (const AttrField& entry : kAttrs) {
            if (!taken && name == entry.key) {
                this->*entry.field = AttributesFromBinaryString(ValueString(record));
                taken = true;
            }
        }
        for (const AdvancedField& entry : kAdvanced) {
            if (!taken && name == entry.key) {
                this->*entry.field = AdvancedAttributesFromBinaryString(ValueString(record));
                taken = true;
            }
        }
        if (!taken && name == "error-level") {
            m_errorLevel = static_cast<int>(ValueLong(record));
        } else if (!taken && name == "replace-buffer") {
            const wxString hex = ValueString(record);
            wxRichTextBinaryStorage storage;
            // The buffer is made after the text has been decoded, so an empty or unreadable record
            // does not leave an empty buffer behind. MakeReplaceBuffer attaches the sheet before
            // the content is restored.
            if (!hex.empty() && storage.FromHexString(hex))
                storage.Restore(&MakeReplaceBuffer(), true);
        }
        record.MakeNull();
    }
    return true;
}

// Replaces tokens of the form ~{name}: "linebreak", "tab", "empty" or a decimal character code.
// For example, "a~{tab}b" becomes a, a tab character and b. Unknown names vanish from the result,
// as "empty" does.
wxString wxRichTextAdvancedFindPreset::ExpandTokens(const wxString& text, bool searchSide) const
{
    if (!text.Contains(wxS("~")) && m_matchAccents)
        return text;
    // Accents are stripped on the search side alone, so a replacement text keeps its own. It
    // happens before the tokens are expanded.
    const wxString source = (!m_matchAccents && searchSide) ? StripAccents(text, true) : text;
    wxString result;
    result.reserve(source.length());
    const size_t length = source.length();
    for (size_t i = 0; i < length; ++i) {
        const wxUniChar c = source[i];
        // A tilde opens a token when a brace follows and no other tilde stands before it. In
        // "~~{tab}" the first tilde has no brace after it and the second has a tilde before it, so
        // the text is copied unchanged. The length test keeps a tilde at the very end from reading
        // past the text.
        const bool startsToken = c == wxS('~') && !(i > 0 && source[i - 1] == wxS('~')) && i + 1 < length &&
                                 source[i + 1] == wxS('{');
        if (!startsToken) {
            result += c;
            continue;
        }
        size_t close = source.find(wxS('}'), i + 2);
        // A token without a closing brace runs to the end of the text: "a~{tab" has length 6, so
        // the name is the 3 characters from index 3, and the result is a and a tab.
        const size_t nameEnd = close == wxString::npos ? length : close;
        const wxString name = source.Mid(i + 2, nameEnd - (i + 2));
        if (name == wxS("linebreak")) {
            // 29 is the character wxRichTextCtrl uses for a line break inside a paragraph.
            result += wxUniChar(29);
        } else if (name == wxS("tab")) {
            result += wxS('\t');
        } else if (name != wxS("empty")) {
            long code = 0;
            // Accepts decimal codes from 1 to 0x10FFFF, the last Unicode code point: ~{8212} gives
            // an em dash. Zero, negative or larger numbers, and names that are not entirely a
            // number, add nothing.
            if (!name.empty() && name.ToLong(&code) && code > 0 && code <= 0x10FFFF)
                result += wxUniChar(static_cast<wxUint32>(code));
        }
        // Stops on the closing brace, and the loop's own step moves past it. For an unclosed token
        // this ends the loop.
        i = close == wxString::npos ? length : close;
    }
    return result;
}

// Uses the processed search text, so ExpandTokens must have run for the current text. The old
// expression goes first; after a failed compile m_regEx is therefore null, which UpdateFlags takes
// as the sign of an invalid expression.
void wxRichTextAdvancedFindPreset::CompileExpression()
{
    m_regEx.reset();
    if (!m_matchRegEx || m_processedSearchText.empty())
        return;
    auto expression = std::make_unique<wxRegEx>();
    // Case is ignored unless m_matchCase is set; the switch is built into the expression, so
    // changing it calls for a new compile.
    const int flags = wxRE_ADVANCED | (m_matchCase ? 0 : wxRE_ICASE);
    if (expression->Compile(m_processedSearchText, flags))
        m_regEx = std::move(expression);
}

// Prepares the record for a search, or for a replacement as well if forReplacing is set. It must
// run again after the texts or match switches change. False means an invalid regular expression;
// the flags are then left as they were, but the processed texts are already new.
bool wxRichTextAdvancedFindPreset::UpdateFlags(bool forReplacing)
{
    m_processedSearchText = ExpandTokens(m_searchText, true);
    m_processedReplaceText = ExpandTokens(m_replaceText, false);
    if (m_matchRegEx && !m_processedSearchText.empty()) {
        // The toolkit reports its own compile error; this message says what it means here.
        bool compiled = false;
        {
            // The silence ends with this block. If it lasted longer, it would swallow the message
            // logged below too.
            wxLogNull quiet;
            CompileExpression();
            compiled = m_regEx != nullptr;
        }
        if (!compiled) {
            wxLogError(_("Sorry, this was an invalid regular expression."));
            return false;
        }
    } else {
        // Without a regular expression to match, one left from an earlier call must not stay
        // around.
        m_regEx.reset();
    }
    // Judged by the typed text, not by the processed one.
    if (m_searchText.empty())
        m_flags &= ~static_cast<wxUint32>(FindText);
    else
        m_flags |= FindText;
    // A plain search leaves the ReplaceText flag as it is.
    if (!forReplacing)
        return true;
    const bool withContent = (m_advancedFlags & ReplaceWithContent) != 0;
    const bool replacesFormatting = (m_flags & ReplaceFormattingMask) != 0;
    // ReplaceText is set for a typed replacement, and also for an empty one when nothing else is
    // to be replaced, which means putting nothing in place of the match. With an empty text and
    // some formatting to apply it is cleared, so the formatting can change while the words stay.
    // Replacement content clears it in either case.
    if ((!m_replaceText.empty() && !withContent) ||
        (m_replaceText.empty() && !replacesFormatting && !withContent))
        m_flags |= ReplaceText;
    else
        m_flags &= ~static_cast<wxUint32>(ReplaceText);
    return true;
}

// Tells whether the set names this preset. The title is costlier to build than the name, so it is
// made just when the name is not found.
bool wxRichTextAdvancedFindPreset::HasExceptions(const std::unordered_set<std::wstring>& names) const
{
    if (names.count(m_name.ToStdWstring()) > 0)
        return true;
    // An exception may name the preset by its title.
    const wxString title = GetTitle();
    // If the title equals the name, the lookup above has already answered.
    return title != m_name && names.count(title.ToStdWstring()) > 0;
}

wxString wxRichTextAdvancedFindException::GetHTMLDescription() const
{
    wxString html = ListPageHead();
    html << wxS("<font") << wxRichTextStyleListBoxEnh::GetHtmlFontSizeAttribute(0) << wxS(">");
    // For the "spelling" preset the text itself is the useful part, so it takes the main line and
    // there is no second one. Without a text the preset name is shown as usual.
    const bool wordOnly = m_presetName == wxS("spelling") && !m_text.empty();
    html << EscapeListText(wordOnly ? m_text : m_presetName);
    // Up to 150 characters are shown whole; of 151 the first 150 remain, followed by three dots.
    // The cut comes before SecondLine escapes the text, so it cannot split an entity.
    if (!wordOnly && !m_text.empty())
        html << SecondLine(m_text.length() > 150 ? m_text.Left(150) + wxS("...") : m_text);
    html << wxS("</font></p></body></html>");
    return html;
}

// Writes all four fields, empty ones included, so reading replaces each of them.
bool wxRichTextAdvancedFindException::Write(wxVariantStream& stream) const
{
    stream.WriteString(m_presetName, "preset-name");
    stream.WriteString(m_text, "text");
    stream.WriteBool(m_matchCase, "match-case");
    stream.WriteBool(m_wholeParagraph, "whole-paragraph");
    return stream.WriteEnd();
}

// Accepts the fields in whatever order and skips other names. A field without a record keeps its
// value, and one of an unexpected type becomes empty or false.
bool wxRichTextAdvancedFindException::Read(wxVariantStream& stream)
{
    wxVariant record;
    while (stream.ReadVariant(record)) {
        const wxString name = record.GetName();
        if (name == "preset-name")
            m_presetName = ValueString(record);
        else if (name == "text")
            m_text = ValueString(record);
        else if (name == "match-case")
            m_matchCase = ValueBool(record);
        else if (name == "whole-paragraph")
            m_wholeParagraph = ValueBool(record);
        record.MakeNull();
    }
    return true;
}

bool wxRichTextAdvancedFindPreset::SaveHistory(const wxString& fileName) const
{
    // Opening the file for output discards its earlier content.
    wxFileOutputStream file(fileName);
    if (!file.IsOk())
        return false;
    wxDataOutputStream data(file, wxConvUTF8);
    wxVariantStream records(&file, &data);
    // Each count is a named value, but the texts after it are bare strings written directly to the
    // data stream. Both writers share one file, so a count has to stand right before its texts,
    // and LoadHistory must read them in the same pattern.
    records.WriteLong(static_cast<long>(m_searchHistory.size()), wxS("search-count"));
    for (const wxString& text : m_searchHistory)
        WriteRecordString(data, text, wxConvUTF8);
    records.WriteLong(static_cast<long>(m_replaceHistory.size()), wxS("replace-count"));
    for (const wxString& text : m_replaceHistory)
        WriteRecordString(data, text, wxConvUTF8);
    records.WriteEnd();
    // Closing flushes the file, so an error that shows up at that point is reported to the caller.
    return file.Close();
}

// Returns false when the file is missing or cannot be opened, and the current histories then stay.
// Once it is open they are replaced, and a file that ends early still gives true with the texts
// read so far.
bool wxRichTextAdvancedFindPreset::LoadHistory(const wxString& fileName)
{
    // Tested first because opening a missing file would make wxWidgets log an error, and having no
    // history yet is a normal state.
    if (!wxFileExists(fileName))
        return false;
    wxFileInputStream file(fileName);
    if (!file.IsOk())
        return false;
    wxDataInputStream data(file, wxConvUTF8);
    wxVariantStream records(&file, &data);
    m_searchHistory.clear();
    m_replaceHistory.clear();
    wxVariant record;
    // Each text is read against what the file still holds, so a count that lies ends at the
    // file's end instead of making room for texts that are not there.
    while (records.ReadVariant(record)) {
        // The record's name picks the list that takes the texts after it.
        wxArrayString* history = record.GetName() == wxS("search-count")    ? &m_searchHistory
                                 : record.GetName() == wxS("replace-count") ? &m_replaceHistory
                                                                            : nullptr;
        if (!history)
            continue;
        // A count of another type is taken as 0, and a negative one does not enter the loop
        // either.
        const long count = record.GetType() == wxS("long") ? record.GetLong() : 0;
        for (long i = 0; i < count; ++i) {
            wxString text;
            if (file.Eof() || !ReadRecordString(data, text, wxConvUTF8))
                return true;
            // Appended in file order, which keeps the newest text first as it was saved.
            history->Add(text);
        }
    }
    return true;
}
