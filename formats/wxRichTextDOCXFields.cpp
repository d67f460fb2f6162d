// Word's complex fields: a "begin" field character, the instruction, a "separate", the result Word
// last showed, an "end". Fields the editor has objects for (index entries, page numbers, and, when
// asked for, dates, sequences and references) become those objects, with Word's result as their
// value; hyperlink fields make their result a link; every other field keeps its result as text.

#include "formats/wxRichTextDOCXFields.h"

#include "formats/wxRichTextDOCXHandler.h"
#include "foundation/StringHelpers.h"
#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "richtextutils/bibliography/wxRichTextBibDBTemplate.h"
#include "richtextutils/bibliography/wxRichTextBibRefDB.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/intl.h>

#include <random>
#include <utility>

namespace {

// Fields nest a few deep in real documents; a deeper stack is no document's.
constexpr size_t kMostOpenFields = 256;
// Bounds the sequence list in NoteSequence; beyond it a new category gets no definition, though
// its field is still placed.
constexpr size_t kMostSequences = 1000;

bool IsSpace(const wxString& text, size_t at)
{
    // Only the blank counts, not tabs; a position past the end answers false, which ends the loop
    // in SkipSpaces.
    return at < text.length() && text[at] == ' ';
}

void SkipSpaces(const wxString& text, size_t& at)
{
    while (IsSpace(text, at))
        ++at;
}

// Up to a space (consumed) or a backslash (not consumed).
wxString ReadWord(const wxString& text, size_t& at)
{
    // "PAGEREF _Ref1" gives "PAGEREF" and leaves the position on "_Ref1". In "HYPERLINK\l" the
    // backslash stays unread, because Parse needs it to recognise the switch.
    wxString word;
    while (at < text.length() && text[at] != '\\') {
        if (text[at] == ' ') {
            ++at;
            break;
        }
        word += text[at++];
    }
    return word;
}

// A quoted argument runs to its closing quote, or to the end of the text if there is none, and may
// hold blanks. An unquoted one stops before a blank or backslash, leaving it for the caller, or
// just after a stray quote.
wxString ReadArgument(const wxString& text, size_t& at)
{
    wxString argument;
    if (at < text.length() && text[at] == '"') {
        ++at;
        while (at < text.length()) {
            const wxUniChar c = text[at];
            if (c == '"') {
                ++at;
                break;
            }
            // Only an escaped quote is unescaped. Other backslashes stay in the argument, and
            // PlaceFieldObject relies on that to find "\:" in index entries.
            if (c == '\\' && at + 1 < text.length() && text[at + 1] == '"') {
                argument += '"';
                at += 2;
                continue;
            }
            argument += c;
            ++at;
        }
        return argument;
    }
    while (at < text.length() && text[at] != ' ' && text[at] != '\\') {
        if (text[at] == '"') {
            ++at;
            break;
        }
        argument += text[at++];
    }
    return argument;
}

// Twelve upper-case hexadecimal digits: a sequence field without a name of its own still needs one
// no other field shares.
wxString RandomHexName()
{
    // Seeded once and shared by later calls, so the names within a run come from one continuing
    // series.
    static std::mt19937 generator{std::random_device{}()};
    // Each draw fills exactly four digits, padded with zeros: 163 becomes "00A3".
    std::uniform_int_distribution<int> value(0, 0xFFFF);
    wxString text;
    for (int i = 0; i < 3; ++i)
        text += wxString::Format("%04X", value(generator));
    return text;
}

} // namespace

// Splits an instruction into type, one argument and switches. "SEQ Figure \* ROMAN \r 5" gives the
// type "seq", the argument "Figure", and the switches "ROMAN" with no argument and "r" with "5".
// The type is lower-cased for the comparisons in HandleFieldChar, while switch names keep their
// case because "roman" and "ROMAN" mean different numbering.
void wxDOCXField::Parse(const wxString& instruction)
{
    m_type.clear();
    m_argument.clear();
    m_switchArguments.clear();
    m_switchNames.clear();
    wxString text = instruction;
    text.Trim(true).Trim(false);
    size_t at = 0;
    SkipSpaces(text, at);
    m_type = ReadWord(text, at).Lower();
    SkipSpaces(text, at);
    // The argument is optional: in "PAGE \* roman" the backslash follows at once and the argument
    // stays empty.
    if (at < text.length() && text[at] != '\\')
        m_argument = ReadArgument(text, at);
    while (at < text.length()) {
        SkipSpaces(text, at);
        // Each round must start at a backslash; other text ends the parse and the switches read so
        // far are kept.
        if (at >= text.length() || text[at] != '\\')
            break;
        ++at;
        if (at >= text.length())
            break;
        wxString name;
        // A format switch is stored under the word after the star, so "\* Arabic" is found as
        // "Arabic". Other switches have a name of one character.
        if (text[at] == '*') {
            ++at;
            SkipSpaces(text, at);
            name = ReadWord(text, at);
        } else {
            name = text[at++];
        }
        SkipSpaces(text, at);
        wxString argument;
        if (at < text.length() && text[at] != '\\') {
            argument = ReadArgument(text, at);
            SkipSpaces(text, at);
        }
        if (!name.empty()) {
            // The two arrays run in parallel, so a switch without an argument still adds an empty
            // one to keep the indices equal.
            m_switchNames.Add(name);
            m_switchArguments.Add(argument);
        }
    }
}

wxString wxDOCXField::GetSwitchArgument(const wxString& name) const
{
    // The first switch of that name counts. An empty answer means either no such switch or one
    // without an argument; callers that must tell them apart ask HasSwitch.
    const int index = m_switchNames.Index(name);
    return index == wxNOT_FOUND ? wxString() : m_switchArguments[size_t(index)];
}

wxString wxRichTextDOCXHandler::PopHyperlinkTarget()
{
    if (m_hyperlinkStack.empty())
        return wxString();
    // Copied before the removal, which destroys the element on the stack.
    const wxString target = m_hyperlinkStack.Last();
    m_hyperlinkStack.RemoveAt(m_hyperlinkStack.size() - 1);
    return target;
}

// Drives a field from its "separate" to its "end". A "separate" normally brings the instruction,
// and the parsed field goes on m_openFields; the "end" without instruction takes it from there,
// places the object and pops it. Other field characters, such as "begin", change nothing. Each
// path answers true.
bool wxRichTextDOCXHandler::HandleFieldChar(const wxString& instruction, wxRichTextCompositeObject* container,
                                            const wxString& type, const wxRichTextAttr* runAttributes)
{
    // An "end" with no instruction belongs to the innermost field that had a "separate"; an "end"
    // that still has its instruction is a field without a result, closing only itself.
    const bool ownInstruction = !instruction.empty();
    wxDOCXField field;
    if (ownInstruction)
        field.Parse(instruction);
    else if (!m_openFields.empty())
        field = m_openFields.back();
    else
        return true;
    const bool separate = type == "separate";
    const bool end = type == "end";
    if ((!separate && !end) || (separate && m_openFields.size() >= kMostOpenFields))
        return true;
    // An "end" that brings its own instruction never had an entry on the stack, so popping for it
    // would close the field around it.
    auto closeTop = [this, ownInstruction]() {
        if (!ownInstruction && !m_openFields.empty())
            m_openFields.pop_back();
    };
    // A field that is not converted keeps its result as text; an inert entry keeps the stack in step
    // with its "end".
    auto passOver = [this, &field, separate, &closeTop]() {
        if (separate) {
            field.m_inert = true;
            m_openFields.push_back(field);
        } else {
            closeTop();
        }
        return true;
    };
    // The entry was pushed by passOver only to be matched by this "end"; it is popped and nothing
    // is converted.
    if (field.m_inert) {
        closeTop();
        return true;
    }

    const wxString& kind = field.m_type;
    if (kind == "xe") {
        // The entry is the field; its instruction says everything and it has no result to wait for.
        if (ownInstruction)
            PlaceFieldObject(field, container, runAttributes);
        // If the entry had a "separate", this pushes an inert field, so its later "end" does not
        // place the index entry a second time.
        return passOver();
    }
    if (kind == "hyperlink") {
        if (separate) {
            // The "l" switch names a place inside the target: "a.htm" with "top" gives
            // "a.htm#top", provided MakeSafeName leaves "top" as it is. Without a file only "#top"
            // remains.
            wxString target = field.m_argument;
            const wxString local = field.GetSwitchArgument("l");
            if (!local.empty())
                target += "#" + MakeSafeName(local);
            // The field stack and the hyperlink stack grow together here and shrink together at
            // the "end". A link without a result pushed neither, so its "end" pops neither.
            m_openFields.push_back(field);
            PushHyperlinkTarget(target.Left(4096));
        } else if (!ownInstruction) {
            PopHyperlinkTarget();
            closeTop();
        }
        return true;
    }

    // A field is converted only if the registry has a template to build its object from; "page"
    // alone is accepted without asking. Dates, sequences and references also need
    // m_importCrossReferences. For "pageref" either of two templates will do, and PlaceFieldObject
    // prefers "cross-ref".
    auto has = [this](const char* name) { return m_templates && m_templates->FindTemplate(name); };
    bool converted = false;
    if (kind == "date" || kind == "seq")
        converted = m_importCrossReferences && has(kind == "date" ? "date" : "sequence");
    else if (kind == "ref")
        converted = m_importCrossReferences && has("cross-ref");
    else if (kind == "pageref")
        converted = m_importCrossReferences && (has("cross-ref") || has("page-ref"));
    else if (kind == "citation")
        converted = has("bib-ref");
    else if (kind == "page")
        converted = true;

    if (!converted)
        return passOver();
    if (separate) {
        m_openFields.push_back(field);
        // Starts the result afresh, so that text left from an earlier field does not become part
        // of this one's value.
        m_fieldText.clear();
        m_collectFieldText = true;
        return true;
    }
    // The object is placed before the text is cleared, because PlaceFieldObject takes the field's
    // value from m_fieldText.
    PlaceFieldObject(field, container, runAttributes);
    closeTop();
    m_fieldText.clear();
    m_collectFieldText = false;
    return true;
}

// Makes sure the category has a definition and lets the field set its numbering. A field without a
// format switch leaves the style alone, so the last field that has one decides.
void wxRichTextDOCXHandler::NoteSequence(const wxString& category, const wxDOCXField& field)
{
    if (category.empty())
        return;
    wxRichTextSequenceDefinitionList& sequences = GetSequenceDefinitions();
    int index = FindSequenceDefinition(sequences, category);
    if (index == wxNOT_FOUND) {
        // Each field may name a category of its own; a document of thousands is no writer's.
        if (sequences.GetCount() >= kMostSequences)
            return;
        sequences.Append(wxRichTextSequenceDefinition(category));
        index = int(sequences.GetCount()) - 1;
    }
    // The first format switch of these that the field has gives the numbering.
    static const std::pair<const char*, int> kFormats[] = {
        {"Arabic", wxTEXT_ATTR_BULLET_STYLE_ARABIC},
        {"Alphabetic", wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER},
        {"ALPHABETIC", wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER},
        {"alphabetic", wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER},
        {"roman", wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER},
        {"Roman", wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER},
        {"ROMAN", wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER},
    };
    // The order of the table decides, not that of the switches: a field with both "roman" and
    // "Arabic" is numbered in Arabic.
    for (const auto& [name, style] : kFormats) {
        if (field.HasSwitch(name)) {
            sequences.Item(size_t(index)).m_numberingStyle = style;
            break;
        }
    }
}

// Works in two steps: the branch for the field's type picks a template name and collects the
// properties in special, then the common end looks up the template and appends the object it
// creates. Without templates, or in a container that is not a paragraph, nothing is placed.
void wxRichTextDOCXHandler::PlaceFieldObject(const wxDOCXField& field, wxRichTextCompositeObject* container,
                                             const wxRichTextAttr* runAttributes)
{
    auto* paragraph = wxDynamicCast(container, wxRichTextParagraph);
    if (!m_templates || !paragraph)
        return;
    const wxString& kind = field.m_type;
    wxString templateName;
    wxRichTextSpecialObject special;
    const wxString value = m_fieldText.Left(4096);
    if (kind == "xe") {
        templateName = "index-entry";
        wxString argument = field.m_argument;
        // Colons separate the levels of an index entry, and "\:" is a colon of the text itself.
        // The placeholder carries it through the split, so "Time 10\:30" stays one piece and ends
        // as "Time 10:30".
        argument.Replace("\\:", "$COLON$");
        wxArrayString pieces;
        if (!argument.empty())
            pieces = TokenizeTrimmed(argument, ":");
        for (wxString& piece : pieces)
            piece.Replace("$COLON$", ":");
        wxString keys[3];
        const size_t count = pieces.size();
        // The last piece is the entry and those before it are its keys; keys past the third are
        // joined to the third. "A:B:C:D:E" gives A, B and "C, D" as keys and E as the entry.
        // Writing i + 1 < count also keeps the loop from running when there are no pieces.
        for (size_t i = 0; i + 1 < count; ++i) {
            if (i < 3)
                keys[i] = pieces[i];
            else
                keys[2] += ", " + pieces[i];
        }
        special.SetProperty("Entry", count ? pieces.Last() : wxString());
        special.SetProperty("Key1", keys[0]);
        special.SetProperty("Key2", keys[1]);
        special.SetProperty("Key3", keys[2]);
        const wxString see = field.GetSwitchArgument("t");
        const wxString lower = see.Lower();
        wxString seeText;
        wxString seeType = "0";
        // "see also" is tested first because it begins with "see" too. The text is cut from the
        // original to keep its case: "See also Pears" loses nine characters and "See Pears" four,
        // both leaving "Pears". A bare "see" leaves nothing and sets no type.
        if (lower.StartsWith("see also")) {
            seeText = see.Mid(9);
            seeType = "2";
        } else if (lower.StartsWith("see")) {
            seeText = see.Mid(4);
            seeType = "1";
        }
        if (!seeText.empty()) {
            special.SetProperty("Type", seeType);
            special.SetProperty("See", seeText);
        }
    } else if (kind == "date") {
        templateName = "date";
        special.SetProperty("Field-Value", value);
        special.SetProperty("Field-Date", wxString());
        special.SetProperty("Field-Date format", "$year$-$month-number-zero-padded$-$day-zero-padded$");
        special.SetProperty("Field-Date mode", "Dynamic");
    } else if (kind == "seq") {
        templateName = "sequence";
        wxString category = field.m_argument;
        wxString name;
        // A blank can only come from a quoted argument: "Figure fig1" gives the category "Figure"
        // and the name "fig1". Otherwise the name is made up, for instance "Figure-00A31F2B9C04".
        if (category.Contains(" ")) {
            name = category.AfterFirst(' ');
            category = category.BeforeFirst(' ');
        } else {
            name = category + "-" + RandomHexName();
        }
        category = category.Left(256);
        // Shortened before it is used as a key, so the table and "Field-Name" hold the same name.
        name = name.Left(256);
        // A reference to the field's name is a reference to a numbered caption.
        if (wxImportBookmarkRecord* record = GetOrAddBookmarkRecord(m_referenceTable, name))
            record->m_kind = wxImportBookmarkRecord::kSequence;
        NoteSequence(category, field);
        special.SetProperty("Field-Category", category);
        special.SetProperty("Field-Name", name);
        special.SetProperty("Field-Value", value);
        // "r" wins over "c", and its argument becomes the formula: "\r 5" gives "5".
        if (field.HasSwitch("r"))
            special.SetProperty("Field-Formula", field.GetSwitchArgument("r"));
        else if (field.HasSwitch("c"))
            special.SetProperty("Field-Formula", "+0");
    } else if ((kind == "ref" || kind == "pageref") && m_templates->FindTemplate("cross-ref")) {
        templateName = "cross-ref";
        const wxString bookmark = MakeSafeName(field.m_argument);
        // This count is what makes FinishReferenceRanges keep the range of that name, so it has to
        // be raised under the same name that goes into "Field-Link".
        if (wxImportBookmarkRecord* record = GetOrAddBookmarkRecord(m_referenceTable, bookmark))
            ++record->m_referenceCount;
        wxString format = "Text";
        if (kind == "pageref")
            format = "Page";
        else if (field.HasSwitch("p"))
            format = "Above/below";
        else if (field.HasSwitch("w"))
            format = "Number with context";
        special.SetProperty("FieldType", "cross-ref");
        // Provisional: ResolveCrossReferences replaces it once the kind of the target is known.
        special.SetProperty("Field-Type", "Bookmark");
        special.SetProperty("Field-Link", "#" + bookmark);
        special.SetProperty("Field-Value", value);
        special.SetProperty("Field-Page number", format == "Page" ? value : wxString());
        special.SetProperty("Field-Format", format);
        special.SetProperty("Field-Hyperlink", field.HasSwitch("h") ? "1" : "0");
    } else if (kind == "pageref") {
        // Reached only when there is no "cross-ref" template. The reference is not counted in the
        // table.
        templateName = "page-ref";
        special.SetProperty("FieldType", "page-ref");
        special.SetProperty("Field-Link", "#" + MakeSafeName(field.m_argument));
        special.SetProperty("Field-Value", value);
        special.SetProperty("Field-Type", "Bookmark");
        special.SetProperty("Field-Format", "Page");
    } else if (kind == "citation") {
        // Without the document's source list the citation keeps only its place.
        templateName = "bib-ref";
        const int found = m_citations ? m_citations->FindEntry(field.m_argument) : -1;
        // Each citation carries a copy of its entry: a hostile file citing over and over would
        // otherwise cost memory without end.
        if (found >= 0 && m_citationsFilled >= kMostFilledCitations && !m_citationBudgetReported) {
            m_citationBudgetReported = true;
            AddLogMessage(wxString::Format(_("Only the first %d citations were given their sources."),
                                           int(kMostFilledCitations)));
        }
        // Past the budget the citation is still placed, but without the properties of its source.
        if (found >= 0 && m_citationsFilled < kMostFilledCitations && m_templates->FindTemplate(templateName)) {
            ++m_citationsFilled;
            // A copy, so that the text and type set below for this citation do not alter the
            // shared source list.
            wxRichTextBibRef entry(*m_citations->GetItem(size_t(found)));
            entry.SetFieldString("Custom citation", value);
            wxArrayString typeNames;
            wxArrayString wordTypes;
            GetWordTypeNames(typeNames, wordTypes);
            // The two lists run in parallel: the position of the lower-cased type in wordTypes
            // selects the name in typeNames. A type not listed is kept as it is.
            const int type = wordTypes.Index(entry.GetFieldString("Type").Lower(), true);
            if (type != wxNOT_FOUND)
                entry.SetFieldString("Type", typeNames[size_t(type)]);
            entry.WriteToSpecialObject(special);
        }
    } else if (kind == "page") {
        templateName = "page-number";
    }
    wxRichTextSpecialObjectTemplate* objectTemplate =
        templateName.empty() ? nullptr : m_templates->FindTemplate(templateName);
    if (!objectTemplate)
        return;
    // The properties were collected before the template was known, so they are carried over into
    // an object bound to it.
    wxRichTextSpecialObject placed(objectTemplate);
    wxRichTextProperties own;
    special.CopyPropertiesTo(own);
    placed.ReadProperties(own);
    placed.SetTemplateName(templateName);
    wxRichTextAttr attributes;
    if (runAttributes && !runAttributes->IsDefault())
        attributes = *runAttributes;
    // Drops the link flag a run inside a hyperlink brings along, so the placed object is not
    // itself marked as a link.
    attributes.SetFlags(attributes.GetFlags() & ~wxTEXT_ATTR_URL);
    // The template may give no object, and then nothing is added; otherwise the paragraph takes
    // ownership of it.
    if (wxRichTextObject* object = objectTemplate->CreateObject(placed, attributes)) {
        object->SetParent(paragraph);
        paragraph->AppendChild(object);
    }
}
