/*
 * Defines the kinds of field a rich text document can hold, from dates, captions and
 * cross-references to variables and generated indexes, and registers them with the template
 * registry. Settings live in string properties whose names begin with "Field-", the text of the
 * computed kinds in "Field-Value", and the export methods turn these into HTML or ODT markup.
 * During an update a qbFieldUpdateContext is started for each pass and told of the headings met,
 * and RefreshValue recomputes one field with it and answers whether the field changed. Sequence
 * fields advance counters shared through that context and cross-references read what those fields
 * stored, so results depend on document order and can need more than one pass.
 */
#include "documents/fields/qbRichTextFieldTemplates.h"

#include "documents/fields/qbRichTextBibRefFieldTemplate.h"

#include "foundation/StringHelpers.h"
#include "foundation/TextConversions.h"
#include "framework/tsProjectManager.h"
#include "project/ProjectMetadata.h"
#include "project/ebEpubError.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "richtextutils/MarkupNames.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/templates/ElementKindSupport.h"
#include "richtextutils/templates/TemplateHelpers.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxBulletInfo.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "formats/wxRichTextODTHandler.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxRichTextConcordance.h"
#include "richtextutils/ContainerText.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "formats/wxRichTextODTHandler.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "ui/wxStringTable.h"

#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/textdlg.h>

// These records let wxDynamicCast recognise the kinds at run time, as AppendFieldOfKind does, so
// the second name has to be the real C++ base. Note the two kinds derived from another kind, page
// count from page number and get variable from set variable, and the bibliography, which derives
// straight from the library's class.
wxIMPLEMENT_CLASS(qbRichTextMultiPurposeFieldTemplate, wxRichTextMultiPurposeFieldTemplate);
wxIMPLEMENT_CLASS(qbRichTextDateFieldTemplate, qbRichTextMultiPurposeFieldTemplate);
wxIMPLEMENT_CLASS(qbRichTextPageNumFieldTemplate, qbRichTextMultiPurposeFieldTemplate);
wxIMPLEMENT_CLASS(qbRichTextPageCountFieldTemplate, qbRichTextPageNumFieldTemplate);
wxIMPLEMENT_CLASS(qbRichTextCrossRefFieldTemplate, qbRichTextMultiPurposeFieldTemplate);
wxIMPLEMENT_CLASS(qbRichTextSequenceFieldTemplate, qbRichTextMultiPurposeFieldTemplate);
wxIMPLEMENT_CLASS(qbRichTextPageMapNumFieldTemplate, qbRichTextMultiPurposeFieldTemplate);
wxIMPLEMENT_CLASS(qbRichTextVariableSetFieldTemplate, qbRichTextMultiPurposeFieldTemplate);
wxIMPLEMENT_CLASS(qbRichTextVariableGetFieldTemplate, qbRichTextVariableSetFieldTemplate);
wxIMPLEMENT_CLASS(qbRichTextSoftHyphenFieldTemplate, qbRichTextMultiPurposeFieldTemplate);
wxIMPLEMENT_CLASS(qbRichTextPageRefFieldTemplate, qbRichTextMultiPurposeFieldTemplate);
wxIMPLEMENT_CLASS(qbRichTextTOCFieldTemplate, qbRichTextMultiPurposeFieldTemplate);
wxIMPLEMENT_CLASS(qbRichTextAlphabeticalIndexFieldTemplate, qbRichTextMultiPurposeFieldTemplate);
wxIMPLEMENT_CLASS(qbRichTextChapterFieldTemplate, qbRichTextMultiPurposeFieldTemplate);
wxIMPLEMENT_CLASS(qbRichTextBibliographyFieldTemplate, wxRichTextMultiPurposeFieldTemplate);

namespace {

// Field-Value is the stored result that updates compare and exports write. The next two names only
// carry what the editor displays, which is how a placeholder can be shown without becoming part of
// the value.
const char* const kValue = "Field-Value";
const char* const kNameOverride = "FieldObjectNameOverride";
const char* const kValueLabel = "FieldValueLabel";
const char* const kNone = "(none)";

// Formats 5 February 2012 as 2012-02-05. It is the format of a newly inserted date and also the
// first entry of the dialog's list, whose first entry serves as the default there.
const char* const kDefaultDateFormat = "$year$-$month-number-zero-padded$-$day-zero-padded$";

qbProject* CurrentProject()
{
    // Null without a manager, without an open project, or when the current project is of another
    // class, so callers have to test the answer before using it.
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
}

// A property for a kind's list, made as the dialog shows it.
tlProperty* DefineProperty(tlProperties& list, const wxString& name, const wxVariant& value,
                           const wxString& editorKind, const wxString& help,
                           const wxArrayString& choices = wxArrayString())
{
    // The value arrives const, so a copy is given the property's name. Names in a dialog list have
    // no prefix, while the field stores them with one: "Date format" here is "Field-Date format"
    // in the field.
    wxVariant named(value);
    named.SetName(name);
    auto* property = new tlProperty(help, named, editorKind);
    property->SetChoices(choices);
    return list.SetProperty(property);
}

// The texts keep the order given, which is the order offered. The date kind relies on this when it
// takes the first format as its default.
wxArrayString Choices(std::initializer_list<const char*> texts)
{
    wxArrayString choices;
    for (const char* text : texts)
        choices.Add(text);
    return choices;
}

// The value shown in the editor: the value, or "(none)" while it is empty.
void ShowValueOrNone(tlProperties& properties)
{
    // Field-Value itself stays empty. Only the two display properties get the placeholder, so a
    // later update still sees that there is no value and an export does not print "(none)".
    wxString value = properties.GetString(kValue);
    if (value.empty())
        value = kNone;
    properties.SetString(kNameOverride, value);
    properties.SetString(kValueLabel, value);
}

// Unlike ShowValueOrNone this leaves the display empty for an empty value. The date and variable
// kinds fill that gap in UpdateObjectName with the name of the kind.
void ShowValue(tlProperties& properties)
{
    properties.SetString(kNameOverride, properties.GetString(kValue));
    properties.SetString(kValueLabel, properties.GetString(kValue));
}

// The text is taken by value because EscapeXml works in place; the caller's string is left as it
// was.
wxString Escaped(wxString text)
{
    EscapeXml(text);
    return text;
}

// The index of the object's top-level paragraph in its text; -1 when it has none.
int TopLevelPosition(wxRichTextObject* object)
{
    // Positions are counted in top-level paragraphs, the unit IsBelow compares with a target's
    // position. An object deeper inside a paragraph therefore has the same position as everything
    // else in that paragraph.
    wxRichTextParagraph* paragraph = GetTopLevelParagraph(object);
    auto* text = paragraph ? wxDynamicCast(paragraph->GetParent(), wxRichTextCompositeObject) : nullptr;
    return text ? text->GetChildren().IndexOf(paragraph) : -1;
}

// Used for identifiers that go into id and bookmark names, where a user's name can hold characters
// XML does not allow. The place that writes an identifier and the place that links to it must
// agree on the result.
wxString SafeName(const wxString& name)
{
    wxString safe = name;
    MakeXMLSafeName(safe);
    return safe;
}

// The text of the paragraph's plain runs after the object, without the separator that opens a
// caption's text.
wxString TextAfter(wxRichTextObject* object)
{
    // Only an object standing directly in a paragraph has text after it; for a null object or
    // another kind of parent the answer is empty.
    auto* paragraph = object ? wxDynamicCast(object->GetParent(), wxRichTextParagraph) : nullptr;
    if (!paragraph)
        return wxString();
    wxString text;
    bool after = false;
    for (wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        // The flag turns on at the object itself, so runs before it are passed over. Children that
        // are not plain text, such as another field in the caption, add nothing.
        if (node->GetData() == object) {
            after = true;
            continue;
        }
        if (auto* run = after ? wxDynamicCast(node->GetData(), wxRichTextPlainText) : nullptr)
            text += run->GetText();
    }
    // The blanks in front go first, so that the loop sees the separator. ": The harbour" becomes
    // "The harbour", and ".- Map" loses both signs. The loop ends at the first other character, a
    // blank included, and the last trims remove what blanks remain.
    text.Trim(false);
    while (!text.empty() && (text[0] == ':' || text[0] == '.' || text[0] == '-'))
        text.Remove(0, 1);
    return text.Trim(false).Trim(true);
}

bool StoreFieldProperties(wxRichTextField* field, const wxString& templateName,
                          const tlProperties& properties)
{
    // The properties travel through a special object, which gets the kind from the template name;
    // the copied "object-name" is therefore dropped before writing. The constant true lets a
    // RefreshValue return this call directly to say that the field changed.
    wxRichTextSpecialObject special;
    special.SetTemplateName(templateName);
    special.GetProperties() = properties;
    special.GetProperties().Remove("object-name");
    special.WriteToProperties(field->GetProperties());
    return true;
}

} // namespace

// The update's context.

void qbFieldUpdateContext::StartPass(int pass)
{
    // Everything counted along the document starts afresh, because a pass walks the same fields
    // again. Without the reset three figures numbered 1, 2, 3 would become 4, 5, 6 in the next
    // pass. The coming heading numbers and the renamed mark are not touched here and so outlast
    // the pass.
    m_pass = pass;
    if (m_sequences)
        ResetSequenceCounters(*m_sequences);
    // The names must be forgotten too. If they were kept, every caption would meet its own name
    // from the pass before, be taken for a copy and receive a new identifier.
    m_sequenceNamesThisPass.clear();
    m_headingNumbers.clear();
    m_pendingRestarts.clear();
    m_chapter.clear();
}

wxString qbFieldUpdateContext::HeadingNumber(const wxRichTextParagraph* paragraph) const
{
    // A heading about to be renumbered is listed with its new number, which takes precedence over
    // the bullet text still in its attributes. A heading that is not listed answers with that old
    // text.
    const auto coming = m_comingNumbers.find(paragraph);
    return coming != m_comingNumbers.end() ? coming->second : paragraph->GetAttributes().GetBulletText();
}

void qbFieldUpdateContext::DescribeTarget(wxRichTextObject* object, int index, const wxString& type,
                                          Target& target) const
{
    // The concordance must exist and the index must be valid, which FindConcordanceTarget has
    // checked. The object need not be the one in the entry: for a target inside a note it is the
    // object found in the note's own text.
    const wxRichTextConcordanceItem& item = m_concordance->GetItem(static_cast<size_t>(index));
    auto* paragraph = wxDynamicCast(object, wxRichTextParagraph);
    // The target is either a paragraph, such as a heading, or something standing in one. If
    // neither holds, the paragraph stays null, and the parts below that need it leave their
    // members as they were.
    if (!paragraph)
        paragraph = wxDynamicCast(object->GetParent(), wxRichTextParagraph);
    const wxString paragraphText = paragraph ? GetFieldsText(paragraph) : wxString();
    const wxRichTextProperties& properties = object->GetProperties();
    const wxString objectName = properties.GetPropertyString("object-name");
    // A caption is answered completely here and returns early, so it gets no outline level and no
    // list number from the paragraph around it.
    if (objectName == "sequence") {
        // The caption's number as the sequence field shows it at this point of the update.
        const wxString category = properties.GetPropertyString("Field-Category");
        // A definition can give its category another word for readers: with the label "Figure" for
        // "Illustration" a reference says "Figure 2.4". An empty label, or a category without a
        // definition, leaves the category's own name.
        const int definition = m_sequences ? FindSequenceDefinition(*m_sequences, category) : -1;
        target.category = definition >= 0 && !m_sequences->Item(definition).m_label.empty()
                              ? m_sequences->Item(definition).m_label
                              : category;
        // These are read as the caption field last stored them. A reference standing before its
        // caption therefore gets the caption's new number only after that caption has been
        // refreshed, which takes a further pass.
        target.number = properties.GetPropertyString("Field-Number");
        target.context = properties.GetPropertyString("Field-Context");
        target.value = properties.GetPropertyString(kValue);
        target.text = TextAfter(object);
        return;
    }
    // Checked before the general case so that a heading has its number with any coming
    // renumbering, and its level from the concordance rather than from the style name.
    if (item.m_kind == wxRICHTEXT_CONCORDANCE_HEADING && paragraph) {
        target.text = paragraphText;
        target.number = HeadingNumber(paragraph);
        target.level = item.m_level;
        return;
    }
    // A run known by its identifier stands for its own words; a mark in the text for its paragraph.
    target.text = object != paragraph && objectName != "bookmark" ? GetObjectText(object) : wxString();
    // Covers bookmarks, the paragraph itself and runs without words: all three then stand for the
    // whole paragraph's text.
    if (target.text.empty())
        target.text = paragraphText;
    // A reference mark stands for the words between its two tags.
    if (type == "reference" && item.m_kind == wxRICHTEXT_CONCORDANCE_REFERENCE) {
        // A reference mark is a pair of fields, and the matching end is searched from the start.
        // The texts in brackets take the place of the words when the object is not a field or has
        // no matching end, so the reader of the draft sees what is wrong with the mark.
        wxRichTextField* end = wxDynamicCast(object, wxRichTextField) ? FindMatchingEndTag(object) : nullptr;
        target.text = !wxDynamicCast(object, wxRichTextField) ? wxString("(bad start tag)")
                      : !end                                   ? wxString("(no end tag)")
                                                               : GetTextBetweenObjects(object, end);
    }
    if (!paragraph)
        return;
    // A mark in a heading has the heading's number; one in a numbered list its item's.
    target.level = m_outline ? m_outline->FindLevelForStyle(paragraph->GetAttributes().GetParagraphStyleName()) : -1;
    // A level below zero means that the paragraph's style is not in the outline style, or that
    // there is no outline style. Such a paragraph is treated as a list item, with its own number
    // and, separately, the number with those of the levels above it.
    if (target.level >= 0) {
        target.number = HeadingNumber(paragraph);
    } else {
        target.number = qbRichTextCrossRefFieldTemplate::ListNumberText(paragraph, false);
        target.listNumbers = qbRichTextCrossRefFieldTemplate::ListNumberText(paragraph, true);
    }
}

bool qbFieldUpdateContext::FindConcordanceTarget(const wxString& name, int section, const wxString& type,
                                                 Target& target) const
{
    // The search has nothing to work on without a concordance. False tells RefreshValue to leave
    // the field's text as it is.
    if (!m_concordance)
        return false;
    // The type is expected in lower case, as RefreshValue passes it. "sequence" and unknown types
    // have no kind of their own here and go straight to the search among the captions.
    int kind = -1;
    if (type == "reference")
        kind = wxRICHTEXT_CONCORDANCE_REFERENCE;
    else if (type == "bookmark")
        kind = wxRICHTEXT_CONCORDANCE_BOOKMARK;
    else if (type == "heading")
        kind = wxRICHTEXT_CONCORDANCE_HEADING;
    // Three searches, from narrow to wide: the kind the field asks for, then captions, then an
    // entry of whatever kind. A field typed "Bookmark" whose name belongs to a caption is thus
    // still resolved, while a real bookmark of that name wins over the caption.
    int index = kind == -1 ? -1 : m_concordance->FindItem(name, section, kind);
    if (index == -1)
        index = m_concordance->FindItem(name, section, wxRICHTEXT_CONCORDANCE_SEQUENCE);
    if (index == -1)
        index = m_concordance->FindItem(name, section);
    if (index == -1)
        return false;
    const wxRichTextConcordanceItem& item = m_concordance->GetItem(static_cast<size_t>(index));
    // An entry can lack its object, and then there is nothing to read the text or number from.
    if (!item.m_object)
        return false;
    bool found = false;
    if (item.m_nested && SpecialObjectHasContent(item.m_object)) {
        // The entry stands for the note or box that holds the target: the target is looked for in
        // its text.
        VisitSpecialObjectContent(item.m_object, [&](wxRichTextParagraphLayoutBox& content) {
            wxRichTextObjectIterator walk;
            // Descending through all objects reaches targets in nested boxes of the note as well.
            // The flag in the loop condition ends the walk at the first object with the entry's
            // name, so a second object of that name is not looked at.
            walk.Init(&content, wxRichTextObjectIterator::Descend | wxRichTextObjectIterator::AllObjects);
            for (bool on = walk.FirstObject(); on && !found; on = walk.NextObject())
                if (GetConcordanceName(walk.GetObject()) == item.m_name) {
                    DescribeTarget(walk.GetObject(), index, type, target);
                    found = true;
                }
            return false;
        });
    } else {
        DescribeTarget(item.m_object, index, type, target);
        found = true;
    }
    // A nested entry whose object is not in the holder's text counts as not found, and the section
    // and position are then left unset.
    if (!found)
        return false;
    // Place comes from the entry, not from the object described above. For a target inside a note
    // this is the place of the note's holder, which is what "above" and "below" have to compare.
    target.section = item.m_section;
    target.position = item.m_position;
    // The chapter is the nearest numbered heading at or before the target.
    for (int i = index; i >= 0; --i) {
        // The walk starts at the target's own entry, so a numbered heading is its own chapter.
        // Headings without a number are passed over: a target under an unnumbered heading that
        // follows heading 3 gets chapter 3. The nearest one counts whatever its level, so "2.3" is
        // possible. This needs the entries to stand in document order.
        const wxRichTextConcordanceItem& heading = m_concordance->GetItem(static_cast<size_t>(i));
        auto* headingParagraph = wxDynamicCast(heading.m_object, wxRichTextParagraph);
        if (heading.m_kind != wxRICHTEXT_CONCORDANCE_HEADING || !headingParagraph)
            continue;
        const wxString number = HeadingNumber(headingParagraph);
        if (number.empty())
            continue;
        target.chapter = number;
        break;
    }
    return true;
}

void qbFieldUpdateContext::ObjectRenamed(wxRichTextObject* object, const wxString& name)
{
    // The mark is set before the test, so that a rename is noticed even where there is no
    // concordance to correct.
    m_renamed = true;
    if (!m_concordance)
        return;
    for (size_t i = 0; i < m_concordance->GetCount(); ++i) {
        wxRichTextConcordanceItem& item = m_concordance->GetItem(i);
        // Nested entries are skipped because their object is the note or box around the target,
        // not the target itself. After the name changes the entry is indexed again, since FindItem
        // would otherwise go on looking under the old name.
        if (item.m_object == object && !item.m_nested) {
            item.m_name = name;
            m_concordance->IndexItem(static_cast<int>(i));
        }
    }
}

bool qbFieldUpdateContext::IsBelow(const Target& target, int position) const
{
    // Across sections the concordance's order decides, because section numbers need not follow the
    // reading order. Without a concordance the bare numbers are compared.
    if (target.section != m_section) {
        if (m_concordance)
            return m_concordance->CompareSectionOrder(m_section, target.section) < 0;
        return m_section < target.section;
    }
    // An equal position counts as below. For a field in paragraph 12 a target in paragraph 12 is
    // "below" and one in paragraph 11 is "above".
    return target.position >= position;
}

void qbFieldUpdateContext::HeadingMet(int level, const wxString& number)
{
    // An empty number is stored as well, replacing that of the previous heading at this level, so
    // captions under an unnumbered heading get no context from the one before. The running
    // chapter, in contrast, keeps the last number that was not empty.
    m_headingNumbers[level] = number;
    if (!number.empty())
        m_chapter = number;
    // Deeper levels belong to the previous heading.
    for (auto it = m_headingNumbers.begin(); it != m_headingNumbers.end();)
        it = it->first > level ? m_headingNumbers.erase(it) : std::next(it);
    // From here on only the counters are concerned. A sequence set to restart at this level is
    // noted, not reset: the first caption of that category met later takes the note and starts at
    // 1.
    if (!m_sequences)
        return;
    for (size_t i = 0; i < m_sequences->GetCount(); ++i)
        if (m_sequences->Item(i).m_restartAtLevel == level)
            m_pendingRestarts.insert(m_sequences->Item(i).m_name);
}

// The program's base.

void qbRichTextMultiPurposeFieldTemplate::InitKind(const wxString& name, const wxString& label)
{
    // Called from the constructors' bodies. At that point the object already has the constructed
    // class's overrides, so GetDefaultAttributes answers for that class, such as the white
    // background of the soft hyphen. Calling it from a base constructor would use the base's
    // attributes.
    SetName(name);
    SetDisplayName(label);
    wxRichTextFieldTypeSpecialObject* fieldType =
        RegisterSpecialObjectFieldType(this, name, name, wxNullBitmap);
    // The registration can come back without a type, and then the kind has no attributes to set.
    if (fieldType)
        fieldType->SetAttributes(GetDefaultAttributes());
}

bool qbRichTextMultiPurposeFieldTemplate::HasCustomPropertyEditor(const tlProperty& property) const
{
    // "xref" marks the link properties of the cross-reference and page reference kinds, which
    // define them with that editor kind. EditCustomProperty has to accept exactly the same kinds.
    return property.GetEditorKind() == "xref";
}

bool qbRichTextMultiPurposeFieldTemplate::EditCustomProperty(wxWindow* parent, tlProperties&,
                                                             const tlProperty& property,
                                                             const wxVariant& oldValue, wxVariant& newValue)
{
    if (property.GetEditorKind() != "xref")
        return false;
    // The link is typed as "section id,bookmark"; the chooser asks for the bookmark name alone and
    // keeps the section part.
    const wxString old = oldValue.IsNull() ? wxString() : oldValue.GetString();
    // The old link is split so that the prompt shows just the name: "12,fig1" offers "fig1" and
    // keeps 12 for the new link.
    wxString name;
    long documentId = -1;
    qbRichTextCrossRefFieldTemplate::ParseCrossRefLink(old, name, documentId);
    const wxString answer = wxGetTextFromUser(_("Bookmark or caption name:"), _("Insert Link"), name, parent);
    // wxGetTextFromUser gives an empty text both for Cancel and for an emptied box, so either one
    // keeps the old link. True still means that the property has been dealt with.
    if (answer.empty()) {
        newValue = oldValue;
        return true;
    }
    wxString cleaned = answer;
    RemoveGroupSeparators(cleaned);
    // The link goes back in the form it had. With section 12 the answer "fig2" becomes "12,fig2";
    // without a section it becomes "#fig2", which ParseCrossRefLink reads as a name alone.
    newValue = documentId >= 0 ? wxString::Format("%ld,%s", documentId, cleaned) : "#" + cleaned;
    return true;
}

bool qbRichTextMultiPurposeFieldTemplate::RefreshValue(wxRichTextField*, qbFieldUpdateContext&)
{
    // False means that nothing changed. A kind without its own version takes no part in updates
    // and causes no further pass.
    return false;
}

// Date.

qbRichTextDateFieldTemplate::qbRichTextDateFieldTemplate()
{
    InitKind("date", "Date");
}

wxString qbRichTextDateFieldTemplate::FormatDateText(const wxString& dateText, const wxString& formatText)
{
    // The zone sign is removed before parsing, so a time in UTC is formatted as it is written,
    // with no shift to local time.
    wxString date = dateText;
    date.Replace("Z", wxString());
    wxString format = formatText;
    if (date.empty() || format.empty())
        return wxString();
    // The stored ISO form has a "T" between day and time and the parser is given a blank there:
    // "2012-02-25T22:10:30" becomes "2012-02-25 22:10:30".
    if (date.Contains("T"))
        date = date.BeforeFirst('T') + " " + date.AfterFirst('T');
    format.Trim(true).Trim(false);
    wxDateTime parsed;
    wxString::const_iterator end;
    // The combined form is tried first and the plain date second, so both "2012-02-25 22:10" and
    // "2012-02-25" are accepted. If neither works, the answer is a visible text rather than an
    // empty field.
    if (!parsed.ParseDateTime(date, &end) && !parsed.ParseDate(date, &end))
        return "(invalid date)";
    return FormatDateKeywords(parsed, format);
}

bool qbRichTextDateFieldTemplate::UpdateValue(const wxString&, tlProperties& properties)
{
    // A static date is filled once, while it is still empty, and then stays. A dynamic one takes
    // the present moment on each call, so its stored date follows the last update, not the
    // insertion.
    if (properties.GetString("Field-Date mode") == "Dynamic" || properties.GetString("Field-Date").empty())
        properties.SetString("Field-Date", FormatISODateTime(wxDateTime::Now()));
    properties.SetString(kValue, FormatDateText(properties.GetString("Field-Date"),
                                                properties.GetString("Field-Date format")));
    ShowValue(properties);
    return true;
}

bool qbRichTextDateFieldTemplate::GetFieldNameAndDescription(const wxString&, wxString& displayName,
                                                             wxString& description) const
{
    displayName = _("Date");
    description = _("A static or dynamic date.");
    return true;
}

bool qbRichTextDateFieldTemplate::DefineProperties(tlProperties* objectProperties, const wxString& typeName,
                                                   tlProperties& properties, tlProperties*, int)
{
    const wxArrayString formats = Choices(
        {kDefaultDateFormat, "$year$/$month-number-zero-padded$/$day-zero-padded$", "$year$",
         "$year$-$month-number-zero-padded$", "$day$ $month-name$ $year$",
         "$weekday$, $day$ $month-name$ $year$",
         "$year$-$month-number-zero-padded$-$day-zero-padded$ $hour-zero-padded$:$minute-zero-padded$",
         "$year$-$month-number-zero-padded$-$day-zero-padded$ $hour-zero-padded$:$minute-zero-padded$ "
         "$am-pm$"});
    const wxString keywords =
        "$weekday$, $weekday-abbrev$, $month-name$, $month-name-abbrev$, $month-number$, "
        "$month-number-zero-padded$, $month-number-space-padded$, $year$, $day$, $day-zero-padded$, "
        "$day-space-padded$, $hour$, $hour-zero-padded$, $hour-space-padded$, $minute$, "
        "$minute-zero-padded$, "
        "$minute-space-padded$, $second$, $second-zero-padded$, $second-space-padded$, $am-pm$";
    // The names and the spelling of the choices matter beyond the dialog, since UpdateValue
    // compares the stored mode with "Dynamic" and GetODTStart compares it with "Static".
    DefineProperty(properties, "Date mode", wxString("Static"), "choice",
                   _("The specified date ('Static') or date at printing or export time ('Dynamic')."),
                   Choices({"Static", "Dynamic"}));
    DefineProperty(properties, "Date format", formats[0], "editablechoice",
                   _("A specification for date formats.") + " " + _("You can use the following keywords:") +
                       " " + keywords,
                   formats);
    DefineProperty(
        properties, "Date", wxString(), wxString(),
        _("The full date in ISO form, for example 2012-02-25T22:10:30. The formatted date is specified "
          "in the 'Value' property."));
    DefineProperty(
        properties, "Value", wxString(), wxString(),
        _("The date after formatting the 'Date' property with the 'Date format' property. This is the "
          "value that will be shown."));
    // The field is brought up to date first, so that the dialog is filled with the current date
    // and its formatted text, not with those of the last time. Without an object only the
    // definitions are wanted.
    if (objectProperties) {
        UpdateValue(GetName(), *objectProperties);
        ObjectToProperties(*objectProperties, typeName, properties);
    }
    return true;
}

bool qbRichTextDateFieldTemplate::UpdateObjectName(tlProperties& objectProperties)
{
    // A template without a name does not know its kind. The other kinds' UpdateObjectName makes
    // the same test.
    if (GetName().empty())
        return false;
    UpdateValue(GetName(), objectProperties);
    const wxString value = objectProperties.GetString(kValue);
    // Overrides what ShowValue has just written: an empty value would make the field invisible in
    // the editor, so it shows "date" instead.
    objectProperties.SetString(kNameOverride, value.empty() ? GetName() : value);
    return true;
}

bool qbRichTextDateFieldTemplate::PrepareInsertion(wxRichTextCtrl*, const wxString&, tlProperties& properties)
{
    // Starting values of a new field. The value is left empty here because UpdateValue forms it
    // from the date and format; the mode "Static" then keeps the date of insertion.
    properties.SetString("FieldType", "date");
    properties.SetString("Field-Date", FormatISODateTime(wxDateTime::Now()));
    properties.SetString("Field-Date format", kDefaultDateFormat);
    properties.SetString(kValue, wxString());
    properties.SetString("Field-Date mode", "Static");
    return true;
}

bool qbRichTextDateFieldTemplate::RefreshValue(wxRichTextField* field, qbFieldUpdateContext&)
{
    tlProperties properties = ReadFieldProperties(field);
    // Both the date and the text are remembered before the update. A dynamic date can change while
    // its text, say only the year, stays the same, and the new date must still be stored for the
    // word processor.
    const wxString date = properties.GetString("Field-Date");
    const wxString value = properties.GetString(kValue);
    UpdateValue(GetName(), properties);
    if (properties.GetString("Field-Date") == date && properties.GetString(kValue) == value)
        return false;
    return StoreFieldProperties(field, GetName(), properties);
}

wxString qbRichTextDateFieldTemplate::GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject*,
                                                   int, wxRichTextParagraphLayoutBox*,
                                                   wxRichTextHTMLAdvHandler*)
{
    return EscapedFieldValue(special);
}

wxString qbRichTextDateFieldTemplate::GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject*,
                                                  int, wxRichTextParagraphLayoutBox*, wxRichTextODTHandler* handler)
{
    // The word processor keeps the formatted text; a fixed date stays as written. A date it
    // brings up to date keeps the field's format through a data style.
    const wxString value = EscapedFieldValue(special);
    // Only the exact word "Static" fixes the date. A field with another mode, or without one, is
    // written as a date the word processor may bring up to date.
    const wxString fixed = special.GetProperty("Field-Date mode") == "Static" ? " text:fixed=\"true\"" : "";
    const wxString format = special.GetProperty("Field-Date format");
    const wxString dataStyle =
        handler && !format.empty() ? " style:data-style-name=\"" + handler->UseDateDataStyle(format) + "\""
                                   : wxString();
    // The stored date has a blank between day and time; the word processor reads only the ISO form
    // and would show today instead.
    wxString isoDate = special.GetProperty("Field-Date");
    isoDate.Replace(" ", "T", false);
    return "<text:date" + dataStyle + fixed + " text:date-value=\"" + Escaped(isoDate) + "\">" + value +
           "</text:date>";
}

// Page number and page count.

qbRichTextPageNumFieldTemplate::qbRichTextPageNumFieldTemplate()
{
    // The kind of fields the word processor computes itself: nothing is calculated here, and the
    // page count derives from it to share the missing value, the empty HTML and the dialog.
    InitKind("page-number", "Page number");
}

qbRichTextPageCountFieldTemplate::qbRichTextPageCountFieldTemplate()
    : qbRichTextPageNumFieldTemplate("page-count", "Page count")
{
}

bool qbRichTextPageNumFieldTemplate::GetFieldNameAndDescription(const wxString&, wxString& displayName,
                                                                wxString& description) const
{
    displayName = _("Page number");
    description = _("The current page number. This is used in ODT export only.");
    return true;
}

bool qbRichTextPageCountFieldTemplate::GetFieldNameAndDescription(const wxString&, wxString& displayName,
                                                                  wxString& description) const
{
    displayName = _("Page count");
    description = _("The document page count. This is used in ODT export only.");
    return true;
}

bool qbRichTextPageNumFieldTemplate::DefineProperties(tlProperties* objectProperties,
                                                      const wxString& typeName, tlProperties& properties,
                                                      tlProperties*, int)
{
    if (objectProperties)
        ObjectToProperties(*objectProperties, typeName, properties);
    return true;
}

bool qbRichTextPageNumFieldTemplate::UpdateValue(const wxString&, tlProperties&)
{
    // There is no text to compute, since a page number is known only when the pages are laid out.
    // True says that the call has succeeded, not that something changed.
    return true;
}

wxString qbRichTextPageNumFieldTemplate::GetHTMLStart(const wxRichTextSpecialObject&, wxRichTextObject*, int,
                                                      wxRichTextParagraphLayoutBox*,
                                                      wxRichTextHTMLAdvHandler*)
{
    // HTML text flows without fixed pages, so the field leaves nothing in it. The page count
    // inherits this.
    return wxString();
}

wxString qbRichTextPageNumFieldTemplate::GetODTStart(const wxRichTextSpecialObject&, wxRichTextObject*, int,
                                                     wxRichTextParagraphLayoutBox*, wxRichTextODTHandler*)
{
    // The "1" is just the content the element has until the word processor lays out the pages and
    // replaces it with the page's own number.
    return "<text:page-number text:select-page=\"current\">1</text:page-number>";
}

wxString qbRichTextPageCountFieldTemplate::GetODTStart(const wxRichTextSpecialObject&, wxRichTextObject*, int,
                                                       wxRichTextParagraphLayoutBox*, wxRichTextODTHandler*)
{
    // As with the page number, the content stands in until the word processor has counted the
    // pages.
    return "<text:page-count>?</text:page-count>";
}

// Cross-reference.

qbRichTextCrossRefFieldTemplate::qbRichTextCrossRefFieldTemplate()
{
    InitKind("cross-ref", "Cross-reference");
}

bool qbRichTextCrossRefFieldTemplate::ParseCrossRefLink(const wxString& link, wxString& name,
                                                        long& documentId)
{
    // Both results are reset first, so a caller gets an empty name and -1 where the link has no
    // such part, whatever the variables held before.
    name.clear();
    documentId = -1;
    // A prefix up to the first colon is dropped, so "doc:12,fig1" and "12,fig1" both give section
    // 12 and the name "fig1". "#intro" gives "intro" with -1 for the section.
    wxString target = link.Contains(":") ? link.AfterFirst(':') : link;
    if (target.StartsWith("#")) {
        name = target.Mid(1);
        return !name.empty();
    }
    const wxString id = target.Contains(",") ? target.BeforeFirst(',') : target;
    if (target.Contains(","))
        name = target.AfterFirst(',');
    long number = -1;
    // The section counts only if the part before the comma is a number. "12" alone sets the
    // section but answers false, as there is no name to look for; "chapter3.html#fig1" leaves -1,
    // by which GetHTMLStart knows a finished link.
    if (!id.empty() && id.ToLong(&number))
        documentId = number;
    return !name.empty();
}

bool qbRichTextCrossRefFieldTemplate::ComputeCrossRefText(const wxString& typeText,
                                                          const wxString& formatText,
                                                          const qbFieldUpdateContext::Target& target,
                                                          const tlProperties& properties, wxString& text,
                                                          const qbFieldUpdateContext* context, int position)
{
    // Type and format are compared in lower case because the dialog offers them as "Sequence" or
    // "Above/below". False means that no text can be made, and RefreshValue then keeps the old
    // one.
    const wxString type = typeText.Lower();
    const wxString format = formatText.Lower();
    const bool sequence = type == "sequence";
    // The build's language for the words; the words themselves outside a build.
    auto word = [context](const wxString& english) {
        // The English word is the key into the build's string table. Without a context or a table
        // the word is used as it is.
        return context && context->m_stringTable ? context->m_stringTable->GetString(english, true) : english;
    };
    // A numbered heading's outline level, from the build's outline style, else the project's.
    const bool heading = type == "heading";
    // A context decides alone, even if its outline is null; the project's outline is asked only
    // where there is no context. The level is checked against the outline's size before it is used
    // as an index.
    const wxRichTextOutlineStyle* outline = context ? context->m_outline : ProjectOutlineStyle(CurrentProject());
    const wxRichTextOutlineStyleItem* outlineItem =
        heading && outline && target.level >= 0 && static_cast<size_t>(target.level) < outline->GetCount()
            ? &outline->GetItem(static_cast<size_t>(target.level))
            : nullptr;
    // The framing of a number by its outline level applies to headings that have both a level and
    // a number. Other headings fall through to the plain branches for the same formats below.
    const bool numbered = outlineItem && !target.number.empty();
    // For a caption labelled "Figure" with context "2.", number "4" and value "2.4", "number"
    // gives "2.4", "number with context" "2.4" and "category and number" "Figure 2.4". "Full text"
    // adds the caption: "Figure 2.4: The harbour". If the caption hides its chapter the value is
    // "4", yet "number with context" still gives "2.4".
    if (format.empty() || format == "text")
        text = sequence ? target.value : target.text;
    else if (format == "number")
        text = sequence ? target.value : !target.listNumbers.empty() ? target.listNumbers : target.number;
    else if (format == "number no context")
        text = sequence ? target.number : target.number;
    else if (format == "number with context")
        text = sequence                       ? target.context + target.number
               : !target.listNumbers.empty() ? target.listNumbers
                                             : target.number;
    else if (format == "category and number" && numbered)
        // A heading's number as its outline level frames it, without what follows the number.
        text = outlineItem->m_separatorBefore + target.number;
    else if (format == "category and number")
        text = sequence ? target.category + " " + target.value : target.number;
    else if (format == "caption text")
        text = target.text;
    else if (format == "full text" && numbered) {
        // The heading as the reader sees it: its framed number, then its text.
        text = outlineItem->m_separatorBefore + target.number + outlineItem->m_separatorAfter;
        // Keeps number and words apart when the outline's own ending has no blank. With "Chapter "
        // before and "." after, number 3 and "Home" give "Chapter 3. Home"; with ": " after,
        // nothing is added and the result is "Chapter 3: Home".
        if (!text.empty() && !text.EndsWith(" "))
            text << " ";
        text << target.text;
    } else if (format == "full text")
        text = sequence ? target.category + " " + target.value + ": " + target.text : target.text;
    else if (format == "page") {
        // The printed book's number only when the build asks for it; an e-book has no pages.
        if (context ? context->m_pageNumbers : WantsPageNumbers(CurrentProject())) {
            // The page comes from the field's own property and is not worked out here. An empty
            // one gives a visible text in brackets.
            text = properties.GetString("Field-Page number");
            if (text.empty())
                text = _("(no page number)");
        } else {
            // Where no page numbers are wanted the reference still needs words that can carry the
            // link.
            text = word("here");
        }
    }
    else if (format == "chapter") {
        // Only a numbered heading makes a chapter number.
        if (target.chapter.empty())
            return false;
        text = target.chapter;
        // The heading's number can end in its separator, which does not belong in running text:
        // "3." becomes "3". A single dot is removed, so "2.3." becomes "2.3".
        if (text.EndsWith("."))
            text.RemoveLast();
    } else if (format == "above/below") {
        // Without knowing where the field is, a word would be a guess.
        if (!context || target.section < 0 || context->m_section < 0)
            return false;
        // The position is the index of the field's top-level paragraph; a target in the same
        // paragraph is called "below".
        text = context->IsBelow(target, position) ? word("below") : word("above");
    } else
        // "As page style" is the word processor's own: an e-book has no text for it.
        return false;
    return true;
}

wxString qbRichTextCrossRefFieldTemplate::ListNumberText(wxRichTextParagraph* paragraph, bool withLevels)
{
    auto numberOf = [](wxRichTextParagraph* each) {
        const wxRichTextAttr& attributes = each->GetAttributes();
        // A paragraph without a bullet number and without bullet text has no number. This keeps
        // ordinary paragraphs between the items from entering the result.
        if (!attributes.HasBulletNumber() && attributes.GetBulletText().empty())
            return wxString();
        wxString number = each->GetBulletText();
        if (number.EndsWith("."))
            number.RemoveLast();
        return number;
    };
    if (!paragraph)
        return wxString();
    const wxString own = numberOf(paragraph);
    const wxRichTextAttr& attributes = paragraph->GetAttributes();
    // Either sign of a list style is enough. The levels above are searched only for a numbered
    // list item with an outline level that stands in a container; other paragraphs answer with
    // their own number.
    const bool inList = attributes.HasListStyleName() || !attributes.GetListStyleName().empty();
    auto* container = wxDynamicCast(paragraph->GetParent(), wxRichTextCompositeObject);
    wxRichTextObjectList::compatibility_iterator node;
    if (container)
        node = container->GetChildren().Find(paragraph);
    if (own.empty() || !withLevels || !inList || !attributes.HasOutlineLevel() || !node)
        return own;
    wxArrayString numbers;
    numbers.Add(own);
    // The limit falls with each number taken. Going back from "(i)" on level 2 past "(b)" and
    // "(a)" on level 1 to "3" on level 0, "(b)" is taken, "(a)" is skipped because 1 is not below
    // 1, and "3" is taken. The answer is "3(b) (i)".
    int level = attributes.GetOutlineLevel();
    for (node = node->GetPrevious(); node; node = node->GetPrevious()) {
        auto* before = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        // The list is taken to end at the first object that is not a paragraph or at a paragraph
        // with no list style or another one. Numbers further up belong to a different list.
        if (!before)
            break;
        const wxRichTextAttr& each = before->GetAttributes();
        if (!(each.HasListStyleName() || !each.GetListStyleName().empty()) ||
            each.GetListStyleName() != attributes.GetListStyleName())
            break;
        if (!each.HasOutlineLevel() || each.GetOutlineLevel() >= level)
            continue;
        const wxString number = numberOf(before);
        if (number.empty())
            continue;
        // Inserted in front, because the walk goes from the inner level outwards while the text
        // reads from the outside in.
        numbers.Insert(number, 0);
        level = each.GetOutlineLevel();
    }
    // With no higher level found the item's own number is enough.
    if (numbers.size() < 2)
        return own;
    // Numbers in brackets close up to the one before them: "3(a) (i)".
    wxString text = wxJoin(numbers, ' ', '\0');
    // The bar guards the blank between two bracketed numbers while the other blanks before
    // brackets are removed: "3 (a) (i)" turns into "3 (a)|(i)", then "3(a)|(i)", then "3(a) (i)".
    // In another order that blank would be lost too. Plain numbers keep theirs, as in "1 2".
    text.Replace(") (", ")|(");
    text.Replace(" (", "(");
    text.Replace(")|(", ") (");
    return text;
}

const wxRichTextOutlineStyle* qbRichTextCrossRefFieldTemplate::ProjectOutlineStyle(const qbProject* project)
{
    // The project's first outline style is the one that counts. Null means no outline at all, and
    // headings are then shown without the framing of their level.
    if (!project || project->GetProjectData().m_outlineStyles.GetCount() == 0)
        return nullptr;
    return &project->GetProjectData().m_outlineStyles.GetItem(0);
}

bool qbRichTextCrossRefFieldTemplate::WantsPageNumbers(const qbProject* project)
{
    if (!project)
        return false;
    // The build configuration is preferred where the project has one, and the current
    // configuration stands in otherwise. With neither, no page numbers are wanted.
    const qbBuildConfiguration* configuration =
        project->GetBuildConfiguration() ? project->GetBuildConfiguration() : project->GetCurrentConfiguration();
    return configuration && configuration->GetBool("Generate cross-reference page numbers");
}

wxString qbRichTextCrossRefFieldTemplate::GetURL(wxRichTextObject* object) const
{
    // The stored link has no scheme, so "12,fig1" is answered as "doc:12,fig1". Links beginning
    // with "#" and those that already hold "doc:" pass unchanged, as does an empty one.
    const wxString link = ReadFieldProperties(object).GetString("Field-Link");
    if (!link.empty() && !link.StartsWith("#") && !link.Contains("doc:"))
        return "doc:" + link;
    return link;
}

void qbRichTextCrossRefFieldTemplate::SetURL(wxRichTextObject* object, const wxString& url)
{
    if (!object)
        return;
    // The reverse of GetURL: "doc:12,fig1" is stored as "12,fig1", so reading and writing a link
    // back leaves the property as it was.
    object->GetProperties().SetProperty("Field-Link", url.StartsWith("doc:") ? url.AfterFirst(':') : url);
}

bool qbRichTextCrossRefFieldTemplate::UpdateValue(const wxString&, tlProperties& properties)
{
    // No text is computed here, since the target can be found only with the update's context. This
    // brings the display into line with the value that RefreshValue last stored.
    ShowValueOrNone(properties);
    return true;
}

bool qbRichTextCrossRefFieldTemplate::UpdateObjectName(tlProperties& objectProperties)
{
    return !GetName().empty() && UpdateValue(GetName(), objectProperties);
}

bool qbRichTextCrossRefFieldTemplate::GetFieldNameAndDescription(const wxString&, wxString& displayName,
                                                                 wxString& description) const
{
    displayName = _("Cross-reference");
    description = _("A reference to a bookmark, caption or heading elsewhere in the book.");
    return true;
}

bool qbRichTextCrossRefFieldTemplate::DefineProperties(tlProperties* objectProperties,
                                                       const wxString& typeName, tlProperties& properties,
                                                       tlProperties*, int)
{
    DefineProperty(properties, "Type", wxString("Bookmark"), "editablechoice",
                   _("The type of cross-reference."), Choices({"Bookmark", "Sequence", "Reference", "Heading"}));
    // The choices are the readable forms of the formats that ComputeCrossRefText and GetODTStart
    // compare in lower case. A name changed here without a change there would no longer be
    // recognised.
    DefineProperty(properties, "Format", wxString("text"), "choice", _("The format for this reference."),
                   Choices({"Chapter", "Page", "Text", "Above/below", "As page style", "Number",
                            "Number no context", "Number with context", "Category and number",
                            "Caption text", "Full text"}));
    DefineProperty(properties, "Link", wxString(), "xref", _("The link to a document and bookmark."));
    DefineProperty(properties, "Hyperlink", true, wxString(), _("Whether to hyperlink the cross-reference."));
    DefineProperty(properties, "Page number", wxString(), wxString(), _("The page number."));
    DefineProperty(properties, "Value", wxString(), wxString(), _("The current cross-reference text."));
    if (objectProperties)
        ObjectToProperties(*objectProperties, typeName, properties);
    return true;
}

bool qbRichTextCrossRefFieldTemplate::RefreshValue(wxRichTextField* field, qbFieldUpdateContext& context)
{
    tlProperties properties = ReadFieldProperties(field);
    wxString name;
    long documentId = -1;
    // A link without a name cannot be looked up, so the field is left alone. This covers an empty
    // link and one that names a section only.
    if (!ParseCrossRefLink(properties.GetString("Field-Link"), name, documentId))
        return false;
    const wxString type = properties.GetString("Field-Type").Lower();
    qbFieldUpdateContext::Target target;
    if (!context.FindConcordanceTarget(name, static_cast<int>(documentId), type, target))
        return false;
    const int position = TopLevelPosition(field);
    wxString text;
    // Storing only a changed text matters for the passes: an unchanged field answers false, so a
    // document whose numbers have settled reports no more changes.
    if (!ComputeCrossRefText(type, properties.GetString("Field-Format"), target, properties, text, &context,
                             position) ||
        text == properties.GetString(kValue))
        return false;
    properties.SetString(kValue, text);
    // The display properties are derived from the value, so this has to follow the new value and
    // come before the storing.
    UpdateValue(GetName(), properties);
    return StoreFieldProperties(field, GetName(), properties);
}

// The text is the reader's way to the target: a link unless the field says otherwise. The link is
// the one the book's link resolution left in the field; one still naming a project document
// (outside a build, or one the build could not place) would lead nowhere, so the value stands alone.
wxString qbRichTextCrossRefFieldTemplate::GetHTMLStart(const wxRichTextSpecialObject& special,
                                                       wxRichTextObject*, int, wxRichTextParagraphLayoutBox*,
                                                       wxRichTextHTMLAdvHandler* writer)
{
    // The word processor's own format: an e-book has neither text nor a link for it, not even the
    // "here" an empty value would otherwise become.
    if (special.GetProperty("Field-Format").Lower() == "as page style")
        return wxString();
    // The fallback is put in the local copy only; the field itself keeps its empty value.
    wxString value = special.GetProperty(kValue);
    if (value.empty())
        value = "here";
    const wxString text = Escaped(value);
    const wxString link = special.GetProperty("Field-Link");
    // A field made before the setting existed links.
    const tlProperties& properties = special.GetProperties();
    const bool linked = !properties.FindProperty("Field-Hyperlink") || properties.GetBool("Field-Hyperlink");
    if (link.empty() || !linked)
        return text;
    wxString name;
    long documentId = -1;
    // A section number or the "doc:" scheme shows that the link still names a project document.
    // "12,fig1" is therefore written as plain text, while "chapter3.html#fig1" gives no number and
    // becomes a link.
    ParseCrossRefLink(link, name, documentId);
    if (documentId >= 0 || link.StartsWith("doc:"))
        return text;
    // The build gave the field the character style of the project's cross-reference link style.
    const wxString linkStyle = special.GetProperty("LinkCharacterStyleName");
    const wxString linkClass =
        writer && !linkStyle.empty() ? " class=\"" + writer->MakeCSSClassName(linkStyle, "C_") + "\"" : wxString();
    return "<a" + linkClass + " href=\"" + EscapeXmlAttribute(link) + "\">" + text + "</a>";
}

// The word processor's own reference field where it has one for the format, so that the printed
// book's numbers and pages stay right; a plain link where the build asks for plain references or
// the field can only show its text.
wxString qbRichTextCrossRefFieldTemplate::GetODTStart(const wxRichTextSpecialObject& special,
                                                      wxRichTextObject*, int, wxRichTextParagraphLayoutBox*,
                                                      wxRichTextODTHandler*)
{
    const wxString value = EscapedFieldValue(special);
    wxString link = special.GetProperty("Field-Link");
    const wxString format = special.GetProperty("Field-Format").Lower();
    const wxString type = special.GetProperty("Field-Type").Lower();
    const tlProperties& properties = special.GetProperties();
    const bool linked = !properties.FindProperty("Field-Hyperlink") || properties.GetBool("Field-Hyperlink");
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    // The switches are options of the registered "cross-ref" template rather than properties of
    // the field, so one setting holds for the whole export. Without a registry or template both
    // count as off.
    wxRichTextSpecialObjectTemplate* crossRef = registry ? registry->FindTemplate("cross-ref") : nullptr;
    const bool noSpecial = crossRef && crossRef->GetOptions().GetBool("NoSpecialFormatting");
    const bool noURLs = crossRef && crossRef->GetOptions().GetBool("NoURLs");

    // These cases go out as text with an ordinary link. They are every reference when plain ones
    // are asked for, the two heading formats that carry the outline level's framing, and bookmarks
    // shown by their text.
    if (noSpecial || (type == "heading" && (format == "category and number" || format == "full text")) ||
        (type == "bookmark" && (format == "text" || format == "full text"))) {
        if (!link.Contains("#"))
            link = "#" + link;
        // A link without words could not be seen or clicked, so nothing at all is written.
        if (value.empty())
            return wxString();
        if (linked && !noURLs)
            return "<text:a xlink:type=\"simple\" xlink:href=\"" + EscapeXmlAttribute(link) + "\">" + value +
                   "</text:a>";
        return value;
    }

    // A reference element names its target without the "#" that a hyperlink needs, which is the
    // opposite of the branch above.
    if (link.StartsWith("#"))
        link.Remove(0, 1);
    // Maps the dialog's formats to the words ODT knows. "Number" of a caption becomes "value",
    // since for captions that is the format for the bare number. A format with no match, such as
    // "as page style", leaves the name empty and the attribute is then omitted.
    wxString referenceFormat;
    if (format == "chapter" || format == "page" || format == "text")
        referenceFormat = format;
    else if (format == "full text")
        referenceFormat = "text";
    else if (format == "above/below")
        referenceFormat = "direction";
    else if (format == "number")
        referenceFormat = type == "sequence" ? "value" : "number";
    else if (format == "number no context")
        referenceFormat = "number-no-superior";
    else if (format == "number with context")
        referenceFormat = "number-all-superior";
    else if (format == "category and number")
        referenceFormat = "category-and-value";
    else if (format == "caption text")
        referenceFormat = "caption";
    // The element must fit the kind of mark the target has in the ODT text, or the word processor
    // will not find it. A heading can be marked either way, which is what "IsReference" tells. An
    // unknown type writes nothing.
    wxString element;
    if (type == "sequence")
        element = "text:sequence-ref";
    else if (type == "bookmark")
        element = "text:bookmark-ref";
    else if (type == "reference")
        element = "text:reference-ref";
    else if (type == "heading")
        element = special.GetProperty("IsReference") == "yes" ? "text:reference-ref" : "text:bookmark-ref";
    else
        return wxString();
    wxString markup = "<" + element;
    if (!referenceFormat.empty())
        markup << " text:reference-format=\"" << referenceFormat << "\"";
    markup << " text:ref-name=\"" << EscapeXmlAttribute(link) << "\">" << value << "</" << element << ">";
    return markup;
}

// Sequence.

qbRichTextSequenceFieldTemplate::qbRichTextSequenceFieldTemplate()
{
    InitKind("sequence", "Sequence");
}

int qbRichTextSequenceFieldTemplate::ApplyFormula(int counter, const wxString& formula)
{
    // Started from 4, an empty formula gives 5, "+2" gives 6, "-1" gives 3 and "10" gives 10. "+0"
    // repeats 4, for a second caption with the same number. A formula beginning with another
    // character leaves the counter at 4.
    if (formula.empty())
        return counter + 1;
    const wxUniChar first = formula[0];
    if (first == '+')
        return counter + static_cast<int>(LeadingInteger(formula.Mid(1)));
    if (first == '-')
        return counter - static_cast<int>(LeadingInteger(formula.Mid(1)));
    if (first >= '0' && first <= '9')
        return static_cast<int>(LeadingInteger(formula));
    return counter;
}

bool qbRichTextSequenceFieldTemplate::UpdateValue(const wxString&, tlProperties& properties)
{
    // The name is what links and references point to, so a caption gets one as soon as it is shown
    // or edited. A name that exists is kept, since replacing it would cut off the references to
    // it.
    if (properties.GetString("Field-Name").empty())
        properties.SetString("Field-Name", "seq-" + MakeRandomHexId());
    ShowValueOrNone(properties);
    return true;
}

bool qbRichTextSequenceFieldTemplate::UpdateObjectName(tlProperties& objectProperties)
{
    return !GetName().empty() && UpdateValue(GetName(), objectProperties);
}

bool qbRichTextSequenceFieldTemplate::GetFieldNameAndDescription(const wxString&, wxString& displayName,
                                                                 wxString& description) const
{
    displayName = _("Sequence");
    description = _("A field you can use for automatic numbering, for example of captions.");
    return true;
}

bool qbRichTextSequenceFieldTemplate::DefineProperties(tlProperties* objectProperties,
                                                       const wxString& typeName, tlProperties& properties,
                                                       tlProperties*, int)
{
    // The project's categories are offered, yet the list stays editable, so another category can
    // be typed. RefreshValue numbers a field only if its category has a definition.
    wxArrayString categories;
    if (qbProject* project = CurrentProject())
        categories = GetSequenceNames(project->GetProjectData().m_sequenceDefinitions);
    DefineProperty(properties, "Category", wxString("Illustration"), "editablechoice",
                   _("The category of the sequence, such as Illustration or Table."), categories);
    DefineProperty(properties, "Name", wxString(), wxString(), _("An identifier for this object."));
    DefineProperty(properties, "Number", wxString(), wxString(), _("The current sequence number."));
    DefineProperty(
        properties, "Formula", wxString(), "editablechoice",
        _("The formula for generating the next value in the sequence, such as 1, +1 or +0. Leave blank "
          "to increment the value."),
        Choices({"+1", "+0", "1"}));
    DefineProperty(properties, "Context", wxString(), wxString(), _("The context of the number."));
    DefineProperty(properties, "Value", wxString(), wxString(), _("The field value."));
    if (objectProperties)
        ObjectToProperties(*objectProperties, typeName, properties);
    return true;
}

bool qbRichTextSequenceFieldTemplate::RefreshValue(wxRichTextField* field, qbFieldUpdateContext& context)
{
    // The shared counters live in the context's definitions; without them a caption has nothing to
    // count with.
    if (!field || !context.m_sequences)
        return false;
    tlProperties properties = ReadFieldProperties(field);
    const wxString category = properties.GetString("Field-Category");
    const int index = FindSequenceDefinition(*context.m_sequences, category);
    // A category without a definition is left entirely alone: no number, and no new name either.
    if (index < 0)
        return false;
    wxRichTextSequenceDefinition& definition = context.m_sequences->Item(index);
    bool changed = false;

    wxString name = properties.GetString("Field-Name");
    // A second field of a name met earlier in this pass is a copy: it gets a name of its own.
    if (name.empty() || context.m_sequenceNamesThisPass.count(name)) {
        // The concordance is told at once, because references refreshed later in this pass look
        // the caption up by name.
        name = MakeRandomHexId();
        properties.SetString("Field-Name", name);
        context.ObjectRenamed(field, name);
        changed = true;
    }
    // Recorded after a possible renaming, so the name the field really carries is the one the next
    // copy is compared with.
    context.m_sequenceNamesThisPass.insert(name);

    // The formula is applied even when a restart is pending, and the restart below then overrides
    // it. After four figures in chapter 1 the first of chapter 2 goes to 5 and is set to 1; the
    // next gives 2.
    definition.m_runningCounter =
        ApplyFormula(definition.m_runningCounter, properties.GetString("Field-Formula"));
    // Erasing answers whether a restart was noted and consumes it in the same step, so it affects
    // only the first caption after the heading.
    if (context.m_pendingRestarts.erase(category))
        definition.m_runningCounter = 1;
    const wxString number = FormatCounterNumber(definition.m_runningCounter, definition.m_numberingStyle);
    wxString fieldContext;
    // A level below zero means that the sequence does not restart, and then it has no context.
    // Otherwise the context is the number of the last heading at that level with the separator:
    // heading "2" and separator "." give "2.".
    if (definition.m_restartAtLevel >= 0) {
        auto heading = context.m_headingNumbers.find(definition.m_restartAtLevel);
        if (heading != context.m_headingNumbers.end() && !heading->second.empty())
            fieldContext = heading->second + definition.m_chapterSeparator;
    }
    // The context is stored even where the caption does not show it, so that a reference with the
    // format "number with context" can still add it: the caption reads "4", the reference "2.4".
    const wxString value = definition.m_showChapterNumbering ? fieldContext + number : number;

    // All three parts are compared, because the context can change while the shown value stays the
    // same, namely where chapter numbering is hidden.
    if (value != properties.GetString(kValue) || fieldContext != properties.GetString("Field-Context") ||
        number != properties.GetString("Field-Number")) {
        properties.SetString("Field-Number", number);
        properties.SetString("Field-Context", fieldContext);
        properties.SetString(kValue, value);
        UpdateValue(GetName(), properties);
        changed = true;
    }
    // A field that was only renamed must be stored as well, hence one flag for both changes.
    if (changed)
        StoreFieldProperties(field, GetName(), properties);
    return changed;
}

wxString qbRichTextSequenceFieldTemplate::GetURL(wxRichTextObject* object) const
{
    // The caption acts as its own target: its identifier is offered as a bookmark link. Without a
    // name it cannot be linked to.
    const wxString name = ReadFieldProperties(object).GetString("Field-Name");
    return name.empty() ? wxString() : "bookmark:" + name;
}

void qbRichTextSequenceFieldTemplate::SetURL(wxRichTextObject* object, const wxString& url)
{
    // Takes a link in the form GetURL gives or a bare name; either way just the name is stored.
    if (object)
        object->GetProperties().SetProperty("Field-Name",
                                            url.Contains("bookmark:") ? url.AfterFirst(':') : url);
}

wxString qbRichTextSequenceFieldTemplate::GetHTMLStart(const wxRichTextSpecialObject& special,
                                                       wxRichTextObject*, int, wxRichTextParagraphLayoutBox*,
                                                       wxRichTextHTMLAdvHandler*)
{
    const wxString value = EscapedFieldValue(special);
    const wxString name = special.GetProperty("Field-Name");
    // Without an identifier there is no anchor to write, but the number must still appear in the
    // text.
    if (name.empty())
        return value;
    return "<a id=\"" + SafeName(name) + "\"></a>" + value;
}

wxString qbRichTextSequenceFieldTemplate::GetODTStart(const wxRichTextSpecialObject& special,
                                                      wxRichTextObject*, int, wxRichTextParagraphLayoutBox*,
                                                      wxRichTextODTHandler*)
{
    const wxString category = special.GetProperty("Field-Category");
    wxString formula = special.GetProperty("Field-Formula");
    // The word processor counts by itself and needs the step written out, so the empty formula
    // becomes the increment it stands for. For the category "Table" the attribute reads
    // "ooow:Table+1".
    if (formula.empty())
        formula = "+1";
    wxString numFormat;
    if (qbProject* project = CurrentProject()) {
        const wxRichTextSequenceDefinitionList& list = project->GetProjectData().m_sequenceDefinitions;
        const int index = FindSequenceDefinition(list, category);
        if (index >= 0) {
            const int style = list.Item(index).m_numberingStyle;
            // The style is a set of bits and the first match decides. If none matches, or there is
            // no project or definition, the attribute is left out rather than written empty.
            if (style & NumberFormatArabic)
                numFormat = "1";
            else if (style & NumberFormatLettersUpper)
                numFormat = "A";
            else if (style & NumberFormatLettersLower)
                numFormat = "a";
            else if (style & NumberFormatRomanUpper)
                numFormat = "I";
            else if (style & NumberFormatRomanLower)
                numFormat = "i";
        }
    }
    // Name and category are the user's text: escaped, so that a quote cannot end the attribute.
    return "<text:sequence text:ref-name=\"" + EscapeXmlAttribute(special.GetProperty("Field-Name")) +
           "\" text:name=\"" + EscapeXmlAttribute(category) + "\" text:formula=\"" +
           EscapeXmlAttribute("ooow:" + category + formula) + "\"" +
           (numFormat.empty() ? wxString() : " style:num-format=\"" + numFormat + "\"") + ">" +
           EscapedFieldValue(special) + "</text:sequence>";
}

// Print book page number.

qbRichTextPageMapNumFieldTemplate::qbRichTextPageMapNumFieldTemplate()
{
    // Marks where a page of the printed book begins. The number is typed by the user, not
    // computed, and it is shown in the editor through UpdateObjectName.
    InitKind("page", "Print book page number");
    SetExtraText("Page number");
}

namespace {

wxString PageIdentifier(const wxRichTextSpecialObject& special)
{
    // Two properties can hold the identifier. The field's own name has precedence and "Bookmark"
    // is read when that is empty.
    const wxString name = special.GetProperty("Field-Name");
    return name.empty() ? special.GetProperty("Bookmark") : name;
}

} // namespace

int qbRichTextPageMapNumFieldTemplate::GetExportFlags(const wxRichTextSpecialObject&,
                                                      wxRichTextObject* object, int formats) const
{
    // Without bit 0x10 among the formats the flags do not depend on the object. With it they
    // depend on the place: a field with something significant before it in its parent, or no
    // object at all, gets a different answer from one that stands first.
    if (!(formats & 0x10))
        return 265;
    if (!object || GetPreviousSignificantSibling(object))
        return 0x210;
    return 0x90;
}

wxString qbRichTextPageMapNumFieldTemplate::GetHTMLStart(const wxRichTextSpecialObject& special,
                                                         wxRichTextObject*, int,
                                                         wxRichTextParagraphLayoutBox*,
                                                         wxRichTextHTMLAdvHandler* writer)
{
    wxString id = PageIdentifier(special);
    const wxString number = special.GetProperty("Field-Page number");
    const bool dtbook = writer && writer->GetDTBookLevel() > 0;
    // A DTBook page number needs an id, so one is made from the number when the user gave none: 12
    // becomes "page_12". In the other formats a mark without an identifier is dropped, as no page
    // list could point to it.
    if (dtbook && id.empty() && !number.empty())
        id = "page_" + number;
    // The cleaning comes after the fallback, because the typed number may be other text than
    // digits.
    id = SafeName(id);
    if (id.empty())
        return wxString();
    if (dtbook) {
        const wxString type = special.GetProperty("Field-Type");
        return "<pagenum id=\"" + id + "\"" +
               (type.empty() ? wxString() : " page=\"" + EscapeXmlAttribute(type) + "\"") + ">" +
               Escaped(number) + "</pagenum>\n";
    }
    // The pagebreak type belongs to EPUB 3. For an earlier version a bare anchor marks the place,
    // and the number is not written into the text. Without a writer the newer form is used.
    if (writer && writer->m_epubVersion < 300)
        return "<a id=\"" + id + "\"></a>";
    return "<span epub:type=\"pagebreak\" id=\"" + id + "\" title=\"" + EscapeXmlAttribute(number) + "\"/>";
}

wxString qbRichTextPageMapNumFieldTemplate::GetODTStart(const wxRichTextSpecialObject& special,
                                                        wxRichTextObject*, int, wxRichTextParagraphLayoutBox*,
                                                        wxRichTextODTHandler* writer)
{
    // Registering the name with the writer is part of the test: where the writer refuses it, no
    // bookmark is written, since bookmark names in one document must not repeat.
    const wxString id = SafeName(PageIdentifier(special));
    if (id.empty() || (writer && !writer->AddBookmarkName(id)))
        return wxString();
    return "<text:bookmark text:name=\"" + id + "\"/>";
}

wxString qbRichTextPageMapNumFieldTemplate::GetURL(wxRichTextObject* object) const
{
    wxRichTextSpecialObject special;
    if (object)
        special.ReadFromObject(object);
    const wxString id = PageIdentifier(special);
    return id.empty() ? wxString() : "bookmark:" + id;
}

void qbRichTextPageMapNumFieldTemplate::SetURL(wxRichTextObject* object, const wxString& url)
{
    if (!object)
        return;
    const wxString id = url.Contains("bookmark:") ? url.AfterFirst(':') : url;
    // Both properties are written, because PageIdentifier prefers the first and would otherwise
    // hide a new "Bookmark" behind an old name.
    object->GetProperties().SetProperty("Field-Name", id);
    object->GetProperties().SetProperty("Bookmark", id);
}

bool qbRichTextPageMapNumFieldTemplate::UpdateValue(const wxString&, tlProperties&)
{
    return true;
}

bool qbRichTextPageMapNumFieldTemplate::GetFieldNameAndDescription(const wxString&, wxString& displayName,
                                                                   wxString& description) const
{
    displayName = _("Print book page number");
    description =
        _("The page number of the equivalent print book at this location. This is used in Epub export "
          "only.");
    return true;
}

bool qbRichTextPageMapNumFieldTemplate::DefineProperties(tlProperties* objectProperties,
                                                         const wxString& typeName, tlProperties& properties,
                                                         tlProperties*, int)
{
    DefineProperty(properties, "Page number", wxString(), wxString(),
                   _("The page number to show. Can be a number, roman numeral or other text."));
    DefineProperty(properties, "Name", wxString(), wxString(), _("An identifier for this object."));
    DefineProperty(properties, "Type", wxString(), "editablechoice",
                   _("A type for this page number. DAISY only."), Choices({"normal", "front", "special"}));
    DefineProperty(
        properties, "Section start", false, wxString(),
        _("If checked, this page number applies to the start of the section and therefore appears as "
          "a link to the overall HTML file without a bookmark."));
    if (objectProperties)
        ObjectToProperties(*objectProperties, typeName, properties);
    return true;
}

bool qbRichTextPageMapNumFieldTemplate::UpdateObjectName(tlProperties& objectProperties)
{
    if (GetName().empty())
        return false;
    UpdateValue(GetName(), objectProperties);
    const wxString number = objectProperties.GetString("Field-Page number");
    // The editor shows "page 12", or just "page" while no number has been typed, so the mark stays
    // visible.
    objectProperties.SetString(kNameOverride, number.empty() ? wxString("page") : "page " + number);
    return true;
}

// Variables.

namespace {

// The string table a variable source names: the project's or the global list, by name, else the
// configuration's choice, else "Variables". A project table that does not exist yet is made.
wxStringTable* ResolveVariableTable(const wxString& sourceText, qbProject* project)
{
    if (!project)
        return nullptr;
    // The lower-case copy serves for recognising the form, but the table's name is cut from the
    // original text, so that "Project-Table:Terms" looks for "Terms" as written.
    const wxString source = sourceText.Lower();
    bool global = false;
    wxString name;
    if (source == "global-table") {
        global = true;
    } else if (source.Contains("project-table:")) {
        name = sourceText.AfterFirst(':');
    } else if (source.Contains("global-table:")) {
        global = true;
        name = sourceText.AfterFirst(':');
    }
    // A source without a table name, an empty one included, leads to the table "Variables": in the
    // global list for "global-table", otherwise in the project.
    if (name.empty())
        name = "Variables";
    if (global) {
        const wxStringTables* tables = qbProject::GetGlobalStringTables();
        // A missing global table is not made; the caller gets null and has to do without it.
        return tables ? tables->FindTable(name) : nullptr;
    }
    wxStringTables& tables = project->GetProjectData().m_stringTables;
    if (wxStringTable* table = tables.FindTable(name))
        return table;
    // Making a table changes the project's data, so the project is marked as modified. Reading a
    // variable comes through here as well, not just writing one.
    project->SetModified(true);
    return tables.AddTable(wxStringTable(name));
}

bool IsMetadataSource(const wxString& source)
{
    const wxString lower = source.Lower();
    return lower == "metadata" || lower == "project-metadata";
}

wxString ReadVariable(const wxString& source, const wxString& name, qbProject* project, bool& known)
{
    // The flag tells a value read, even an empty one or a message, from no source at all. Without
    // a project or table it stays false, and the get-variable field then keeps its stored text
    // instead of being emptied.
    known = false;
    if (!project)
        return wxString();
    const wxString lower = source.Lower();
    wxString value;
    if (IsMetadataSource(source)) {
        known = true;
        if (GetMetadataValue(project, name, lower, value))
            return value;
        // A wrong name yields a text in brackets that counts as known, so it is shown in the
        // field, where the writer of the book can see it.
        return "(invalid metadata name " + name + ")";
    }
    if (lower == "statistics") {
        known = true;
        if (name == "project-filename")
            return project->GetFilename();
        return "(invalid statistics name " + name + ")";
    }
    wxStringTable* table = ResolveVariableTable(source, project);
    if (!table)
        return wxString();
    known = true;
    // Tested first, so that a variable that is missing can be told from one that is there.
    if (table->FindString(name) < 0)
        return "(" + name + " not found)";
    return table->GetString(name, false);
}

// Writes the value (or, for an "inc:" name, the counter) and answers what the field shows.
wxString WriteVariable(const wxString& source, const wxString& name, const wxString& value, bool firstPass,
                       qbProject* project)
{
    if (!project)
        return value;
    if (IsMetadataSource(source)) {
        wxString current;
        // Written only if the value is new or differs, so that refreshing a document again does
        // not touch metadata that already agree.
        if (!GetMetadataValue(project, name, source.Lower(), current) || current != value)
            SetMetadataValue(project, name, value);
        return value;
    }
    wxStringTable* table = ResolveVariableTable(source, project);
    if (!table)
        return value;
    if (!name.StartsWith("inc:")) {
        table->SetString(name, value);
        return value;
    }
    const wxString counter = name.AfterFirst(':');
    // The number typed in the field is the base, or the table's counter when the field is empty.
    const long base = LeadingInteger(value.empty() ? table->GetString(counter, true) : value);
    // Only the first pass counts up, since later passes meet the same field again. With a counter
    // of 4 and an empty field, pass 0 stores 5 in both table and field; pass 1 starts from the
    // field's 5 and leaves it.
    const wxString result = wxString::Format("%ld", firstPass ? base + 1 : base);
    table->SetString(counter, result);
    return result;
}

bool ApplySetVariable(tlProperties& properties, bool firstPass)
{
    const wxString name = properties.GetString("Field-Name");
    const wxString value = properties.GetString(kValue);
    // Without a name there is nothing to set, but a typed value is still shown. With neither name
    // nor value the answer is false.
    if (name.empty()) {
        if (value.empty())
            return false;
        ShowValue(properties);
        return true;
    }
    const wxString result =
        WriteVariable(properties.GetString("Field-Source"), name, value, firstPass, CurrentProject());
    // Differs only for a counter, where the field must take over the computed number: it is both
    // the text shown and the base for the next pass.
    if (result != value)
        properties.SetString(kValue, result);
    ShowValue(properties);
    return true;
}

} // namespace

qbRichTextVariableSetFieldTemplate::qbRichTextVariableSetFieldTemplate()
{
    InitKind("variable-set", "Set variable");
}

qbRichTextVariableGetFieldTemplate::qbRichTextVariableGetFieldTemplate()
    : qbRichTextVariableSetFieldTemplate("variable-get", "Get variable")
{
}

bool qbRichTextVariableSetFieldTemplate::UpdateValue(const wxString&, tlProperties& properties)
{
    // Passing false keeps editing and opening the dialog from advancing an "inc:" counter;
    // counting is left to the first pass of an update.
    return ApplySetVariable(properties, false);
}

bool qbRichTextVariableGetFieldTemplate::UpdateValue(const wxString&, tlProperties& properties)
{
    const wxString name = properties.GetString("Field-Name");
    if (name.empty()) {
        if (properties.GetString(kValue).empty())
            return false;
        ShowValue(properties);
        return true;
    }
    bool known = false;
    const wxString value = ReadVariable(properties.GetString("Field-Source"), name, CurrentProject(), known);
    // The stored value is replaced only if the source could be reached, so a document opened
    // without its project still shows the last text.
    if (known)
        properties.SetString(kValue, value);
    ShowValue(properties);
    return true;
}

bool qbRichTextVariableSetFieldTemplate::RefreshValue(wxRichTextField* field, qbFieldUpdateContext& context)
{
    tlProperties properties = ReadFieldProperties(field);
    const wxString old = properties.GetString(kValue);
    // Setting and getting share this method. A getter reads the table as the setters refreshed
    // before it have left it, so fields must be refreshed in reading order to see the value valid
    // at their place.
    if (IsSetter())
        ApplySetVariable(properties, context.m_pass == 0);
    else
        UpdateValue(GetName(), properties);
    if (properties.GetString(kValue) == old)
        return false;
    return StoreFieldProperties(field, GetName(), properties);
}

bool qbRichTextVariableSetFieldTemplate::UpdateObjectName(tlProperties& objectProperties)
{
    if (GetName().empty())
        return false;
    UpdateValue(GetName(), objectProperties);
    const wxString value = objectProperties.GetString(kValue);
    objectProperties.SetString(kNameOverride, value.empty() ? GetName() : value);
    return true;
}

bool qbRichTextVariableSetFieldTemplate::PropertyAffectsOthers(const tlProperties&,
                                                               const wxString& property) const
{
    // The names offered for "Name" are chosen by the source, as DefineProperties shows, so a new
    // source makes the rest of the dialog out of date.
    return property == "Source";
}

bool qbRichTextVariableSetFieldTemplate::GetFieldNameAndDescription(const wxString&, wxString& displayName,
                                                                    wxString& description) const
{
    displayName = _("Set variable");
    description = _("Sets a variable.");
    return true;
}

bool qbRichTextVariableGetFieldTemplate::GetFieldNameAndDescription(const wxString&, wxString& displayName,
                                                                    wxString& description) const
{
    displayName = _("Get variable");
    description = _("Gets the value of a variable.");
    return true;
}

bool qbRichTextVariableSetFieldTemplate::DefineProperties(tlProperties* objectProperties,
                                                          const wxString& typeName, tlProperties& properties,
                                                          tlProperties* dialogProperties, int)
{
    // The dialog works without a project too: the two general table sources and the metadata
    // entries are still offered, only the project's own tables are missing.
    qbProject* project = CurrentProject();
    wxArrayString sources = Choices({"project-table", "global-table"});
    if (project)
        for (const wxString& table : project->GetProjectData().m_stringTables.GetTableNames())
            sources.Add("project-table:" + table);
    if (const wxStringTables* global = qbProject::GetGlobalStringTables())
        for (const wxString& table : global->GetTableNames())
            sources.Add("global-table:" + table);
    sources.Add("metadata");
    sources.Add("project-metadata");
    if (!IsSetter())
        sources.Add("statistics");
    wxString help = _(
        "The source of the variable, such as a string table or metadata. Use project-table or "
        "project-table:<name> to specify a project table. Use global-table or global-table:<name> to specify "
        "a "
        "global table. If no table name is specified, the configuration option 'Project string table' or "
        "'Global string table' will be used. Failing that, a table called 'Variables' will be used. Use the "
        "source name 'metadata' to specify a metadata variable name, such as 'title' or 'author'.");
    if (!IsSetter())
        help +=
            " " + wxString(_("Use the source name 'statistics' to specify a statistic, such as word-count."));
    DefineProperty(properties, "Source", wxString(), "editablechoice", help, sources);

    // The names the chosen source offers.
    wxArrayString names;
    // The source comes from the dialog's present state, not from the stored field, so that a
    // source just chosen has its own names. Without that state the list stays empty and a name can
    // still be typed.
    const wxString source = dialogProperties ? dialogProperties->GetString("Field-Source") : wxString();
    if (IsMetadataSource(source)) {
        GetMetadataKeys(source.Lower(), names);
    } else if (source.Lower() == "statistics") {
        names =
            Choices({"configuration", "quobe-version", "operating-system", "project-filename", "word-count"});
    } else if (project && !source.empty()) {
        const wxString lower = source.Lower();
        const wxString tableName = lower.Contains("table:") ? source.AfterFirst(':') : wxString("Variables");
        if (const wxStringTable* table = project->GetProjectData().m_stringTables.FindTable(tableName))
            for (size_t i = 0; i < table->GetCount(); ++i)
                names.Add(table->GetName(i));
    }
    DefineProperty(properties, "Name", wxString(), "editablechoice", _("The variable name."), names);
    DefineProperty(properties, "Value", wxString(), wxString(), _("The variable value."));
    if (objectProperties) {
        // Goes through the virtual UpdateValue, so a setter writes its variable and a getter reads
        // it before the dialog is filled. An "inc:" counter does not move here.
        UpdateValue(GetName(), *objectProperties);
        ObjectToProperties(*objectProperties, typeName, properties);
    }
    return true;
}

wxString qbRichTextVariableSetFieldTemplate::GetHTMLStart(const wxRichTextSpecialObject& special,
                                                          wxRichTextObject*, int,
                                                          wxRichTextParagraphLayoutBox*,
                                                          wxRichTextHTMLAdvHandler*)
{
    // A value typed by the user, written as text rather than as markup.
    return EscapedFieldValue(special);
}

namespace {

bool CrossRefPlain()
{
    // The switch belongs to the cross-reference template, yet page references and variables follow
    // it too, so that one option makes all of them plain.
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    wxRichTextSpecialObjectTemplate* crossRef = registry ? registry->FindTemplate("cross-ref") : nullptr;
    return crossRef && crossRef->GetOptions().GetBool("NoSpecialFormatting");
}

} // namespace

wxString qbRichTextVariableSetFieldTemplate::GetODTStart(const wxRichTextSpecialObject& special,
                                                         wxRichTextObject*, int,
                                                         wxRichTextParagraphLayoutBox*, wxRichTextODTHandler*)
{
    const wxString value = EscapedFieldValue(special);
    // In the plain form the value goes out as ordinary text, and the word processor then cannot
    // recompute it.
    if (CrossRefPlain())
        return value;
    return "<text:variable-set text:name=\"" + EscapeXmlAttribute(special.GetProperty("Field-Name")) +
           "\" office:value=\"string\">" + value + "</text:variable-set>";
}

wxString qbRichTextVariableGetFieldTemplate::GetODTStart(const wxRichTextSpecialObject& special,
                                                         wxRichTextObject*, int,
                                                         wxRichTextParagraphLayoutBox*, wxRichTextODTHandler*)
{
    const wxString value = EscapedFieldValue(special);
    if (CrossRefPlain())
        return value;
    return "<text:variable-get text:name=\"" + EscapeXmlAttribute(special.GetProperty("Field-Name")) + "\">" +
           value + "</text:variable-get>";
}

// Soft hyphen.

qbRichTextSoftHyphenFieldTemplate::qbRichTextSoftHyphenFieldTemplate()
{
    // The field has no settings and no stored value; the short label "(-)" stands for it in the
    // editor, where the character itself would not be seen.
    InitKind("soft-hyphen", "Soft hyphen");
    if (wxRichTextFieldTypeSpecialObject* fieldType = GetFieldType())
        fieldType->SetLabelOverride("(-)");
}

bool qbRichTextSoftHyphenFieldTemplate::EditProperties(wxRichTextCtrl*, wxRichTextSpecialObject& special,
                                                       const wxRichTextRange&, wxRichTextObject*)
{
    if (!special.IsValid())
        return false;
    // There is nothing to edit, so the user is shown what the field does. True says that the
    // request has been handled.
    wxString display, description;
    GetFieldNameAndDescription(GetName(), display, description);
    wxMessageBox(display + "\n\n" + description, _("Message"), wxOK | wxCENTRE);
    return true;
}

wxString qbRichTextSoftHyphenFieldTemplate::GetHTMLStart(const wxRichTextSpecialObject&, wxRichTextObject*,
                                                         int, wxRichTextParagraphLayoutBox*,
                                                         wxRichTextHTMLAdvHandler*)
{
    return "&shy;";
}

wxString qbRichTextSoftHyphenFieldTemplate::GetODTStart(const wxRichTextSpecialObject&, wxRichTextObject*,
                                                        int, wxRichTextParagraphLayoutBox*,
                                                        wxRichTextODTHandler*)
{
    // U+00AD, the same character that the HTML entity names; it shows up as a hyphen only where a
    // line is broken at it.
    return wxString(wxUniChar(0x00AD));
}

bool qbRichTextSoftHyphenFieldTemplate::UpdateValue(const wxString&, tlProperties&)
{
    return true;
}

wxRichTextAttr qbRichTextSoftHyphenFieldTemplate::GetDefaultAttributes() const
{
    wxRichTextAttr attributes;
    // Used instead of the coloured background of other kinds, so that the mark stands out less
    // inside a word.
    attributes.SetBackgroundColour(*wxWHITE);
    return attributes;
}

bool qbRichTextSoftHyphenFieldTemplate::GetFieldNameAndDescription(const wxString&, wxString& displayName,
                                                                   wxString& description) const
{
    displayName = _("Soft hyphen");
    description =
        _("A soft hyphen is used to specify where a word should be broken if there is insufficient space "
          "on the line.");
    return true;
}

bool qbRichTextSoftHyphenFieldTemplate::DefineProperties(tlProperties*, const wxString&, tlProperties&,
                                                         tlProperties*, int)
{
    return true;
}

bool qbRichTextSoftHyphenFieldTemplate::UpdateObjectName(tlProperties& objectProperties)
{
    return !GetName().empty() && UpdateValue(GetName(), objectProperties);
}

bool qbRichTextSoftHyphenFieldTemplate::InsertFieldInteractively(wxRichTextCtrl* control, const wxString&)
{
    // Nothing has to be asked, so the field goes in at the caret directly, without the dialog.
    tlProperties properties;
    UpdateObjectName(properties);
    return WriteFieldAtCaret(control, properties);
}

// Page reference.

qbRichTextPageRefFieldTemplate::qbRichTextPageRefFieldTemplate()
{
    InitKind("page-ref", "Page ref");
}

bool qbRichTextPageRefFieldTemplate::GetFieldNameAndDescription(const wxString&, wxString& displayName,
                                                                wxString& description) const
{
    displayName = _("Page ref");
    description = _("A reference to a bookmark shown as a page reference in a printed book, and as a "
                    "hyperlink in an ebook.");
    return true;
}

bool qbRichTextPageRefFieldTemplate::DefineProperties(tlProperties* objectProperties,
                                                      const wxString& typeName, tlProperties& properties,
                                                      tlProperties*, int)
{
    // Two texts, one for each kind of book: GetODTStart reads the page link text and GetHTMLStart
    // the hyperlink text.
    DefineProperty(properties, "Page link text", wxString("on page"), wxString(),
                   _("The text to show in a printed book."));
    DefineProperty(properties, "Hyperlink text", wxString("here"), wxString(),
                   _("The text to show in an ebook."));
    DefineProperty(properties, "Link", wxString(), "xref",
                   _("The reference link to a document and bookmark."));
    DefineProperty(properties, "Value", wxString(), wxString(), _("The current page number or link text."));
    if (objectProperties)
        ObjectToProperties(*objectProperties, typeName, properties);
    return true;
}

bool qbRichTextPageRefFieldTemplate::UpdateValue(const wxString&, tlProperties& properties)
{
    // A new field has no value yet and borrows the e-book's text for display. An existing value is
    // left alone here; RefreshValue is the one that replaces it.
    if (properties.GetString(kValue).empty())
        properties.SetString(kValue, properties.GetString("Field-Hyperlink text"));
    ShowValueOrNone(properties);
    return true;
}

bool qbRichTextPageRefFieldTemplate::UpdateObjectName(tlProperties& objectProperties)
{
    return !GetName().empty() && UpdateValue(GetName(), objectProperties);
}

wxRichTextAttr qbRichTextPageRefFieldTemplate::GetDefaultAttributes() const
{
    wxRichTextAttr attributes;
    attributes.SetBackgroundColour(GetBackgroundColour());
    return attributes;
}

bool qbRichTextPageRefFieldTemplate::RefreshValue(wxRichTextField* field, qbFieldUpdateContext& context)
{
    if (!field)
        return false;
    tlProperties properties = ReadFieldProperties(field);
    // The target is not looked up: the text depends only on the field's setting and, in a build,
    // on the string table, which uses the setting as its key.
    wxString text = properties.GetString("Field-Hyperlink text");
    if (context.m_stringTable)
        text = context.m_stringTable->GetString(text, true);
    if (text == properties.GetString(kValue))
        return false;
    properties.SetString(kValue, text);
    UpdateValue(GetName(), properties);
    return StoreFieldProperties(field, GetName(), properties);
}

wxString qbRichTextPageRefFieldTemplate::GetURL(wxRichTextObject* object) const
{
    const wxString link = ReadFieldProperties(object).GetString("Field-Link");
    if (!link.empty() && !link.StartsWith("#") && !link.Contains("doc:"))
        return "doc:" + link;
    return link;
}

void qbRichTextPageRefFieldTemplate::SetURL(wxRichTextObject* object, const wxString& url)
{
    if (object)
        object->GetProperties().SetProperty("Field-Link", url.StartsWith("doc:") ? url.AfterFirst(':') : url);
}

// The texts and the link are the writer's own words: escaped, so that an "&" or a quote cannot break
// the page.
wxString qbRichTextPageRefFieldTemplate::GetHTMLStart(const wxRichTextSpecialObject& special,
                                                      wxRichTextObject*, int, wxRichTextParagraphLayoutBox*,
                                                      wxRichTextHTMLAdvHandler*)
{
    // The setting is read rather than Field-Value. Without a link the field would be a word
    // leading nowhere, so nothing is written then, whereas a missing text is replaced by "here".
    wxString text = special.GetProperty("Field-Hyperlink text");
    if (text.empty())
        text = "here";
    const wxString link = special.GetProperty("Field-Link");
    if (link.empty())
        return wxString();
    return "<a href=\"" + EscapeXmlAttribute(link) + "\">" + Escaped(text) + "</a>";
}

wxString qbRichTextPageRefFieldTemplate::GetODTStart(const wxRichTextSpecialObject& special,
                                                     wxRichTextObject*, int, wxRichTextParagraphLayoutBox*,
                                                     wxRichTextODTHandler*)
{
    wxString text = special.GetProperty("Field-Page link text");
    if (text.empty())
        text = "here";
    wxString link = special.GetProperty("Field-Link");
    // The plain form is an ordinary hyperlink to the bookmark, which needs the "#" in front. The
    // reference element below takes the bare name, so there the sign is removed.
    if (CrossRefPlain()) {
        if (!link.Contains("#"))
            link = "#" + link;
        return "<text:a xlink:type=\"simple\" xlink:href=\"" + EscapeXmlAttribute(link) + "\">" +
               Escaped(text) + "</text:a>";
    }
    if (link.StartsWith("#"))
        link.Remove(0, 1);
    return "<text:bookmark-ref text:reference-format=\"page\" text:ref-name=\"" + EscapeXmlAttribute(link) +
           "\">" + Escaped(text) + "</text:bookmark-ref>";
}

// Generated indexes.

namespace {

// A paragraph on its own with only this field is written without the paragraph around it.
const int kIndexExportFlags = 25;

// Visible content for what the word processor is to generate. It stays in the document until the
// indexes and fields are updated there, and it is shared by the index bodies and the chapter
// field.
const char* const kUpdateMe = "UPDATE ME";

// The paragraph styles of a level's match list: plain names as they stand, each pattern replaced by
// the sheet's paragraph styles whose names it matches, in sheet order.
wxArrayString SourceStyles(const wxString& matchStyle, wxRichTextStyleSheet& sheet)
{
    wxArrayString styles;
    // The list is separated by bars. For "Title|Heading*" the answer starts with "Title", taken as
    // it is and not checked against the sheet, followed by the sheet's styles whose names begin
    // with "Heading".
    for (const wxString& item : TokenizeTrimmed(matchStyle, "|")) {
        if (item.empty())
            continue;
        if (!item.Contains("*") && !item.Contains("?")) {
            styles.Add(item);
            continue;
        }
        for (size_t i = 0; i < sheet.GetParagraphStyleCount(); ++i) {
            const wxString& name = sheet.GetParagraphStyle(i)->GetName();
            if (name.Matches(item))
                styles.Add(name);
        }
    }
    return styles;
}

// A new one-column section style for a generated index; its name.
wxString AddIndexSection(wxRichTextODTHandler& writer)
{
    // The index element refers to its section style by name, so the style has to be known to the
    // writer before the markup that names it is finished.
    const wxString name = writer.MakeSectionStyleName("Section");
    writer.AddSectionStyle(wxRichTextSectionStyle(name, 1, 0));
    return name;
}

// The page settings of the field's paragraph carried onto the title, then a new section; its name.
wxString StartIndex(wxRichTextObject* field, wxRichTextODTHandler& writer, wxRichTextStyleSheet& sheet,
                    wxString& out, wxString& titleParagraphStyle)
{
    // The order matters: the title style name may be changed by the first call, and the output may
    // already hold an empty paragraph that has to stand before the index.
    qbRichTextTOCFieldTemplate::WritePageStyleParagraph(field, &writer, &sheet, out, titleParagraphStyle);
    return AddIndexSection(writer);
}

// The bookmark of the field's link, or the default name.
wxString IndexName(wxRichTextObject* field, const wxString& defaultName)
{
    // A link such as "#contents" on the field lets the user choose the index's name. An empty link
    // or one without a bookmark falls back to the name the caller gives.
    const wxString url = field ? GetObjectURL(field) : wxString();
    if (url.empty())
        return defaultName;
    wxRichTextLinkSpec link;
    link.Parse(url);
    return link.GetBookmark().empty() ? defaultName : link.GetBookmark();
}

// The title and the placeholder body the word processor replaces when it updates its indexes, and
// the paragraph that keeps the text after the index apart from it.
wxString IndexBody(const wxString& sectionStyle, const wxString& headName,
                   const wxString& titleParagraphStyle, const wxString& title, const wxString& element,
                   const wxRichTextODTHandler& writer)
{
    wxString out;
    out << "  <text:index-body>\n"
        << "    <text:index-title text:style-name=\"" << wxRichTextODTHandler::EscapeStyleName(sectionStyle)
        << "\" text:name=\"" << EscapeXmlAttribute(headName) << "\">\n"
        << "      <text:p text:style-name=\"" << wxRichTextODTHandler::EscapeStyleName(titleParagraphStyle)
        << "\">" << title << "</text:p>\n"
        << "    </text:index-title>\n"
        << "    <text:p text:style-name=\"Standard\">" << kUpdateMe << "</text:p>\n"
        << "  </text:index-body>\n"
        << "</" << element << ">\n";
    // Bound to the same writer setting as the empty paragraph in WritePageStyleParagraph, so the
    // paragraphs before and after an index are switched together.
    if (writer.GetPageBreakParagraph())
        out << "<text:p text:style-name=\"Standard\"></text:p>\n";
    return out;
}

} // namespace

qbRichTextTOCFieldTemplate::qbRichTextTOCFieldTemplate()
{
    InitKind("table-of-contents", "Table of contents");
}

int qbRichTextTOCFieldTemplate::GetExportFlags(const wxRichTextSpecialObject&, wxRichTextObject*, int) const
{
    return kIndexExportFlags;
}

bool qbRichTextTOCFieldTemplate::UpdateValue(const wxString&, tlProperties&)
{
    return true;
}

bool qbRichTextTOCFieldTemplate::GetFieldNameAndDescription(const wxString&, wxString& displayName,
                                                            wxString& description) const
{
    displayName = _("Table of contents");
    description = _("A table of contents. This is used in ODT export only.");
    return true;
}

bool qbRichTextTOCFieldTemplate::DefineProperties(tlProperties* objectProperties, const wxString& typeName,
                                                  tlProperties& properties, tlProperties*, int)
{
    wxArrayString names;
    if (qbProject* project = CurrentProject()) {
        // The definitions are offered by name, because the field stores only the name and
        // GetODTStart looks the definition up with it.
        const wxTablesOfContent& tables = project->GetProjectData().m_tablesOfContents;
        for (size_t i = 0; i < tables.GetCount(); ++i)
            names.Add(tables.GetItem(i).GetTOCInfo().m_name);
    }
    DefineProperty(properties, "TOC name", wxString("Table of Contents"), "choice",
                   _("The name of the table of contents to insert."), names);
    if (objectProperties)
        ObjectToProperties(*objectProperties, typeName, properties);
    return true;
}

// The contents page the build makes for a word processor names its definition in "TOC name"; a field
// inserted or edited in the editor keeps the name the dialog chose, which is read first.
wxString qbRichTextTOCFieldTemplate::GetTOCName(const wxRichTextSpecialObject& special)
{
    const wxString chosen = special.GetProperty("Field-TOC name");
    return chosen.empty() ? special.GetProperty("TOC name") : chosen;
}

wxString qbRichTextTOCFieldTemplate::GetHTMLStart(const wxRichTextSpecialObject&, wxRichTextObject*, int,
                                                  wxRichTextParagraphLayoutBox*, wxRichTextHTMLAdvHandler*)
{
    // The kind exists for the word processor; in HTML the field leaves no trace.
    return wxString();
}

void qbRichTextTOCFieldTemplate::WritePageStyleParagraph(wxRichTextObject* field,
                                                         wxRichTextODTHandler* writer,
                                                         wxRichTextStyleSheet* styleSheet, wxString& output,
                                                         wxString& paragraphStyleName)
{
    // The page settings sit on the paragraph around the field, and that paragraph is not written
    // itself. They would be lost if they were not moved to a style for the title. Without a
    // paragraph or writer the output and the style name stay unchanged.
    auto* paragraph = field ? wxDynamicCast(field->GetParent(), wxRichTextParagraph) : nullptr;
    if (!paragraph || !writer)
        return;
    const bool pageBreak = paragraph->GetAttributes().HasPageBreak();
    if (pageBreak && writer->GetPageBreakParagraph()) {
        // No empty paragraph is wanted after one that already stands empty before the index.
        wxRichTextObject* previous = nullptr;
        if (wxRichTextCompositeObject* container =
                wxDynamicCast(paragraph->GetParent(), wxRichTextCompositeObject)) {
            wxRichTextObjectList::compatibility_iterator node = container->GetChildren().Find(paragraph);
            if (node && node->GetPrevious())
                previous = node->GetPrevious()->GetData();
        }
        // In wxRichText an empty paragraph has a range of length 1, so a longer one holds
        // something. At the very start of the text there is no previous object, and the empty
        // paragraph is then written.
        if (!previous || previous->GetRange().GetLength() > 1)
            output << "<text:p text:style-name=\"Standard\"></text:p>\n";
    }
    const wxRichTextProperties& properties = paragraph->GetProperties();
    const wxString master = properties.GetPropertyString("MasterPageStyle");
    // -1 stands for no starting number, so that a start of 0 remains a real value.
    const long start =
        properties.HasProperty("PageStartNumber") ? properties.GetPropertyLong("PageStartNumber") : -1;
    // Nothing to carry over: the title keeps its own style and no new one is made.
    if (master.empty() && !pageBreak && start < 0)
        return;
    wxRichTextAttr attributes;
    if (pageBreak)
        attributes.SetPageBreak(true);
    const wxString description = !master.empty() ? wxString("Master Page")
                                 : start >= 0    ? wxString("Start Page Numbering")
                                                 : wxString();
    // The new style is based on the title style passed in and adds only the page settings, so the
    // title looks the same. Its properties carry the master page and the first page number.
    wxAutomaticStylesHelper helper(writer->GetBuffer());
    wxRichTextParagraphStyleDefinition* style = helper.CreateUniqueParagraphStyle(
        styleSheet, attributes, wxRichTextStyleApplyInfo(), paragraphStyleName, wxString(), description);
    if (!style)
        return;
    if (!master.empty())
        style->GetProperties().SetProperty("MasterPageStyle", master);
    if (start >= 0)
        style->GetProperties().SetProperty("PageStartNumber", start);
    // The name goes back through the reference, and IndexBody then uses it for the visible title.
    // The title template in the index source keeps the original style.
    paragraphStyleName = style->GetName();
}

wxString qbRichTextTOCFieldTemplate::GetODTStart(const wxRichTextSpecialObject& special,
                                                 wxRichTextObject* object, int, wxRichTextParagraphLayoutBox*,
                                                 wxRichTextODTHandler* writer)
{
    qbProject* project = CurrentProject();
    if (!project)
        return wxString();
    wxRichTextStyleSheet* sheet = writer ? writer->GetBufferStyleSheet() : nullptr;
    const wxString tocName = GetTOCName(special);
    const wxTableOfContents* table = project->GetProjectData().m_tablesOfContents.FindByName(tocName);
    // A missing definition, or a missing style sheet, is reported as a warning among the build's
    // messages. The field then writes nothing and the export goes on.
    if (!table || !sheet) {
        // The text is only marked for translation here and translated at the message, because the
        // message takes both the translated and the original wording.
        const char* const text =
            wxTRANSLATE("the table of contents \"%s\" was not found in the table of contents field.");
        ebEpubError message(ebEpubError::Warning, wxString());
        message.SetSource(ebEpubError::SourceProgram);
        message.SetText(wxString::Format(wxGetTranslation(text), tocName), wxString::Format(text, tocName));
        message.SetPosition(-1);
        message.FormatPrefix("Quobe");
        project->AddBuildMessage(message);
        return wxString();
    }
    const wxTOCInfo& settings = table->GetTOCInfo();
    // Keeps the levels within what is defined: a setting of 10 with three defined levels gives 3,
    // and a negative one gives 0. The loops below index the levels with this number.
    const int levels =
        std::min<int>(std::max(settings.m_maxLevels, 0), static_cast<int>(settings.GetLevelCount()));
    const wxString title = EscapeODTText(settings.m_title);
    wxString titleParagraphStyle = settings.m_titleStyle;
    const wxString headName = tocName + "_Head";
    const wxString name = IndexName(object, tocName);

    wxString out;
    WritePageStyleParagraph(object, writer, sheet, out, titleParagraphStyle);
    // The link template of each level refers to this character style, so it is added to the sheet
    // if it is missing, before the markup names it.
    if (!sheet->FindCharacterStyle("Index Link"))
        sheet->AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Index Link"));
    const wxString section = AddIndexSection(*writer);

    wxString element = "text:table-of-content";
    wxString source = "text:table-of-content-source";
    wxString entry = "text:table-of-content-entry-template";
    wxString extra;
    // A list other than the main table of contents is written as a user index, which needs its own
    // element names and an index name. The structure below is the same for both.
    if (settings.m_indexType != "table-of-contents") {
        element = "text:user-index";
        source = "text:user-index-source";
        entry = "text:user-index-entry-template";
        extra = " text:index-name=\"User-Defined\"";
    }
    const auto enc = &wxRichTextODTHandler::EscapeStyleName;
    out << "<" << element << " text:style-name=\"" << enc(section)
        << "\" text:protected=\"true\" text:name=\"" << EscapeXmlAttribute(name) << "\">\n"
        << "  <" << source << " text:outline-level=\"" << levels
        << "\" text:use-outline-level=\"false\" text:use-index-source-styles=\"true\"" << extra << ">\n"
        << "    <text:index-title-template text:style-name=\"" << enc(settings.m_titleStyle) << "\">" << title
        << "</text:index-title-template>\n";
    // ODT counts levels from 1 and the settings from 0. Each level's template gives number, text,
    // tab with leader character and page number, enclosed in a link to the heading.
    for (int i = 1; i <= levels; ++i) {
        const wxTOCLevelInfo& level = settings.GetLevel(static_cast<size_t>(i - 1));
        out << "    <" << entry << " text:outline-level=\"" << i << "\" text:style-name=\""
            << enc(level.m_styleName) << "\">\n"
            << "      <text:index-entry-link-start text:style-name=\"" << enc("Index Link") << "\"/>\n"
            << "      <text:index-entry-chapter/>\n"
            << "      <text:index-entry-text/>\n"
            << "      <text:index-entry-tab-stop style:type=\"right\" style:leader-char=\""
            << EscapeXmlAttribute(settings.m_leaderCharacter) << "\"/>\n"
            << "      <text:index-entry-page-number/>\n"
            << "      <text:index-entry-link-end/>\n"
            << "    </" << entry << ">\n";
    }
    // A loop of its own, since ODT wants the source styles after all the entry templates. They
    // tell which paragraph styles fill each level; the outline levels are switched off in the
    // source element above.
    for (int i = 1; i <= levels; ++i) {
        out << "    <text:index-source-styles text:outline-level=\"" << i << "\">\n";
        for (const wxString& style :
             SourceStyles(settings.GetLevel(static_cast<size_t>(i - 1)).m_matchStyle, *sheet))
            out << "    <text:index-source-style text:style-name=\"" << enc(style) << "\"/>\n";
        out << "    </text:index-source-styles>\n";
    }
    out << "  </" << source << ">\n";
    out << IndexBody(section, headName, titleParagraphStyle, title, element, *writer);
    return out;
}

qbRichTextAlphabeticalIndexFieldTemplate::qbRichTextAlphabeticalIndexFieldTemplate()
{
    InitKind("alphabetical-index", "Alphabetical index");
}

int qbRichTextAlphabeticalIndexFieldTemplate::GetExportFlags(const wxRichTextSpecialObject&,
                                                             wxRichTextObject*, int) const
{
    return kIndexExportFlags;
}

bool qbRichTextAlphabeticalIndexFieldTemplate::UpdateValue(const wxString&, tlProperties&)
{
    return true;
}

bool qbRichTextAlphabeticalIndexFieldTemplate::GetFieldNameAndDescription(const wxString&,
                                                                          wxString& displayName,
                                                                          wxString& description) const
{
    displayName = _("Alphabetical index");
    description = _("A dynamically-generated alphabetical index. This is used in ODT export only.");
    return true;
}

bool qbRichTextAlphabeticalIndexFieldTemplate::DefineProperties(tlProperties*, const wxString&, tlProperties&,
                                                                tlProperties*, int)
{
    return true;
}

wxString qbRichTextAlphabeticalIndexFieldTemplate::GetHTMLStart(const wxRichTextSpecialObject&,
                                                                wxRichTextObject*, int,
                                                                wxRichTextParagraphLayoutBox*,
                                                                wxRichTextHTMLAdvHandler*)
{
    return wxString();
}

wxString qbRichTextAlphabeticalIndexFieldTemplate::GetODTStart(const wxRichTextSpecialObject&,
                                                               wxRichTextObject* object, int,
                                                               wxRichTextParagraphLayoutBox*,
                                                               wxRichTextODTHandler* writer)
{
    qbProject* project = CurrentProject();
    wxRichTextStyleSheet* sheet = writer ? writer->GetBufferStyleSheet() : nullptr;
    if (!project || !sheet)
        return wxString();
    // The settings are the project's, not the field's, so two index fields in one book have the
    // same title and styles.
    const wxRichTextIndexInfo& settings = project->GetProjectData().m_indexInfo;
    const wxString title = EscapeODTText(settings.m_title);
    wxString titleParagraphStyle = settings.m_titleStyle;
    wxString out;
    const wxString section = StartIndex(object, *writer, *sheet, out, titleParagraphStyle);
    const wxString name = IndexName(object, "Alphabetical Index1");
    // The element name is kept in a variable because IndexBody closes the element that is opened
    // here; the two have to match.
    const wxString element = "text:alphabetical-index";
    const wxString entry = "text:alphabetical-index-entry-template";
    const auto enc = &wxRichTextODTHandler::EscapeStyleName;
    // Sort order, language and country are fixed, whatever the book's language.
    out << "<" << element << " text:style-name=\"" << enc(section)
        << "\" text:protected=\"true\" text:name=\"" << EscapeXmlAttribute(name) << "\">\n"
        << "  <text:alphabetical-index-source text:main-entry-style-name=\"Main_20_index_20_entry\""
        << " text:sort-algorithm=\"alphanumeric\" fo:language=\"en\" fo:country=\"GB\">\n"
        << "    <text:index-title-template text:style-name=\"" << enc(settings.m_titleStyle) << "\">" << title
        << "</text:index-title-template>\n"
        << "    <" << entry << " text:outline-level=\"separator\" text:style-name=\"Index_20_Separator\">"
        << "<text:index-entry-text/></" << entry << ">\n";
    // One template for each entry style, with its level counted from 1: the first style is for
    // main entries, the second for those below them.
    for (size_t i = 0; i < settings.m_entryStyles.GetCount(); ++i)
        out << "    <" << entry << " text:outline-level=\"" << (i + 1) << "\" text:style-name=\""
            << enc(settings.m_entryStyles[i]) << "\">\n"
            << "      <text:index-entry-text/>\n"
            << "      <text:index-entry-tab-stop style:type=\"right\" style:leader-char=\".\"/>\n"
            << "      <text:index-entry-page-number/>\n"
            << "    </" << entry << ">\n";
    out << "  </text:alphabetical-index-source>\n";
    // The title's name is fixed and does not follow a bookmark given for the index itself.
    out << IndexBody(section, "Alphabetical Index1_Head", titleParagraphStyle, title, element, *writer);
    return out;
}

// Bibliography.

qbRichTextBibliographyFieldTemplate::qbRichTextBibliographyFieldTemplate()
{
    // The steps of InitKind are repeated here because this kind derives from the library's class
    // and not from the program's base.
    SetName("bibliography");
    SetDisplayName("Bibliography");
    if (wxRichTextFieldTypeSpecialObject* fieldType =
            RegisterSpecialObjectFieldType(this, "bibliography", "bibliography", wxNullBitmap))
        fieldType->SetAttributes(GetDefaultAttributes());
}

int qbRichTextBibliographyFieldTemplate::GetExportFlags(const wxRichTextSpecialObject&, wxRichTextObject*,
                                                        int) const
{
    return kIndexExportFlags;
}

bool qbRichTextBibliographyFieldTemplate::UpdateValue(const wxString&, tlProperties&)
{
    return true;
}

bool qbRichTextBibliographyFieldTemplate::GetFieldNameAndDescription(const wxString&, wxString& displayName,
                                                                     wxString& description) const
{
    displayName = _("Bibliography");
    description = _("A bibliography. This is used in ODT export only.");
    return true;
}

bool qbRichTextBibliographyFieldTemplate::DefineProperties(tlProperties* objectProperties,
                                                           const wxString& typeName, tlProperties& properties,
                                                           tlProperties*, int)
{
    if (objectProperties)
        ObjectToProperties(*objectProperties, typeName, properties);
    return true;
}

wxString qbRichTextBibliographyFieldTemplate::GetHTMLStart(const wxRichTextSpecialObject&, wxRichTextObject*,
                                                           int, wxRichTextParagraphLayoutBox*,
                                                           wxRichTextHTMLAdvHandler*)
{
    return wxString();
}

wxString qbRichTextBibliographyFieldTemplate::GetODTStart(const wxRichTextSpecialObject&,
                                                          wxRichTextObject* object, int,
                                                          wxRichTextParagraphLayoutBox*,
                                                          wxRichTextODTHandler* writer)
{
    qbProject* project = CurrentProject();
    wxRichTextStyleSheet* sheet = writer ? writer->GetBufferStyleSheet() : nullptr;
    // Both are needed: the settings come from the project, and the title's page style may have to
    // be added to the sheet.
    if (!project || !sheet)
        return wxString();
    const wxRichTextBibInfo& settings = project->GetProjectData().m_bibInfo;
    const wxString title = EscapeODTText(settings.m_title);
    wxString titleParagraphStyle = settings.m_titleStyle;
    wxString out;
    const wxString section = StartIndex(object, *writer, *sheet, out, titleParagraphStyle);
    // The generated name keeps two bibliographies of one document apart; a bookmark given as the
    // field's link names the index instead, so that links can reach it, but not its title.
    const wxString generated = wxString::Format("Bibliography%s", MakeRandomHexId());
    const wxString headName = generated + "_Head";
    const wxString name = IndexName(object, generated);
    const wxString element = "text:bibliography";
    const wxString entry = "text:bibliography-entry-template";
    const auto enc = &wxRichTextODTHandler::EscapeStyleName;
    out << "<" << element << " text:style-name=\"" << enc(section)
        << "\" text:protected=\"true\" text:name=\"" << EscapeXmlAttribute(name) << "\">\n"
        << "  <text:bibliography-source>\n"
        << "    <text:index-title-template text:style-name=\"" << enc(settings.m_titleStyle) << "\">" << title
        << "</text:index-title-template>\n";
    // ODT keeps a separate template for each type of entry, so the same one is written for every
    // type in this list. A type left out would have no layout of its own in the generated
    // bibliography.
    const char* const types = "article,book,booklet,conference,custom1,custom2,custom3,custom4,custom5,email,"
                              "inbook,incollection,inproceedings,journal,manual,mastersthesis,misc,phdthesis,"
                              "proceedings,techreport,unpublished,www";
    // The pieces give an entry such as "ref1: Author, Title, 2001". The separators are fixed texts
    // and stay even where a field of the entry is empty.
    for (const wxString& type : wxSplit(types, ','))
        out << "    <" << entry << " text:bibliography-type=\"" << type << "\" text:style-name=\""
            << enc(settings.m_entryStyle) << "\">"
            << "<text:index-entry-bibliography text:bibliography-data-field=\"identifier\"/>"
            << "<text:index-entry-span>: </text:index-entry-span>"
            << "<text:index-entry-bibliography text:bibliography-data-field=\"author\"/>"
            << "<text:index-entry-span>, </text:index-entry-span>"
            << "<text:index-entry-bibliography text:bibliography-data-field=\"title\"/>"
            << "<text:index-entry-span>, </text:index-entry-span>"
            << "<text:index-entry-bibliography text:bibliography-data-field=\"year\"/>"
            << "</" << entry << ">\n";
    out << "  </text:bibliography-source>\n";
    out << IndexBody(section, headName, titleParagraphStyle, title, element, *writer);
    return out;
}

// Chapter.

qbRichTextChapterFieldTemplate::qbRichTextChapterFieldTemplate()
{
    InitKind("chapter", "Chapter");
}

int qbRichTextChapterFieldTemplate::GetExportFlags(const wxRichTextSpecialObject&, wxRichTextObject*,
                                                   int) const
{
    return 9;
}

bool qbRichTextChapterFieldTemplate::UpdateValue(const wxString&, tlProperties&)
{
    return true;
}

bool qbRichTextChapterFieldTemplate::GetFieldNameAndDescription(const wxString&, wxString& displayName,
                                                                wxString& description) const
{
    displayName = _("Chapter");
    description = _("The current chapter name and/or number.");
    return true;
}

bool qbRichTextChapterFieldTemplate::DefineProperties(tlProperties* objectProperties,
                                                      const wxString& typeName, tlProperties& properties,
                                                      tlProperties*, int)
{
    // The first field of the choice is the default, and the words are those ODT uses for its
    // display attribute, so GetODTStart can write the chosen one unchanged.
    DefineProperty(properties, "Display type", wxString("name"), "choice", _("How to display the chapter."),
                   wxSplit("name|number|number-and-name|plain-number|plain-number-and-name", '|'));
    DefineProperty(properties, "Outline level", 1L, wxString(), _("The outline level to use."));
    if (objectProperties)
        ObjectToProperties(*objectProperties, typeName, properties);
    return true;
}

wxString qbRichTextChapterFieldTemplate::GetHTMLStart(const wxRichTextSpecialObject&, wxRichTextObject*, int,
                                                      wxRichTextParagraphLayoutBox*,
                                                      wxRichTextHTMLAdvHandler*)
{
    return wxString();
}

wxString qbRichTextChapterFieldTemplate::GetODTStart(const wxRichTextSpecialObject& special,
                                                     wxRichTextObject*, int, wxRichTextParagraphLayoutBox*,
                                                     wxRichTextODTHandler*)
{
    // The level is stored as text, so it is read as a number and written again; this keeps other
    // characters out of the attribute.
    const long level = LeadingInteger(special.GetProperty("Field-Outline level"));
    return "<text:chapter text:display=\"" + EscapeXmlAttribute(special.GetProperty("Field-Display type")) +
           "\" text:outline-level=\"" + wxString::Format("%ld", level) + "\">" + kUpdateMe +
           "</text:chapter>";
}

// Registration.

void RegisterFieldTemplates(wxRichTextSpecialObjectTemplates& templates)
{
    // Creating a template also registers its field type, so this is meant to run once for a
    // registry. The kinds are later found by the names set in their constructors, as the
    // plain-reference switch is found under "cross-ref".
    wxRichTextSpecialObjectTemplates* registry = &templates;
    registry->Add(new qbRichTextDateFieldTemplate);
    registry->Add(new qbRichTextPageNumFieldTemplate);
    registry->Add(new qbRichTextPageCountFieldTemplate);
    registry->Add(new qbRichTextPageRefFieldTemplate);
    registry->Add(new qbRichTextCrossRefFieldTemplate);
    registry->Add(new qbRichTextSequenceFieldTemplate);
    registry->Add(new qbRichTextTOCFieldTemplate);
    registry->Add(new qbRichTextAlphabeticalIndexFieldTemplate);
    registry->Add(new qbRichTextPageMapNumFieldTemplate);
    registry->Add(new qbRichTextVariableSetFieldTemplate);
    registry->Add(new qbRichTextVariableGetFieldTemplate);
    registry->Add(new qbRichTextSoftHyphenFieldTemplate);
    registry->Add(new qbRichTextChapterFieldTemplate);
    registry->Add(new qbRichTextBibRefFieldTemplate);
    registry->Add(new qbRichTextBibliographyFieldTemplate);
}

wxRichTextField* AppendFieldOfKind(wxRichTextParagraph* paragraph, const wxString& kind,
                                   const std::vector<std::pair<wxString, wxString>>& properties)
{
    if (!paragraph)
        return nullptr;
    // The names are stored as given, so a caller has to write them with their prefix, such as
    // "Field-Link".
    wxRichTextSpecialObject special;
    special.SetTemplateName(kind);
    for (const auto& [name, value] : properties)
        special.GetProperties().SetString(name, value);
    // Lets the kind complete the properties before they are stored, for instance with the display
    // text or the identifier of a caption. An unknown kind, or no registry, still gives a field,
    // holding just the properties passed in.
    if (wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent())
        if (auto* fieldTemplate = wxDynamicCast(registry->FindTemplate(kind), wxRichTextMultiPurposeFieldTemplate))
            fieldTemplate->UpdateObjectName(special.GetProperties());
    auto* field = new wxRichTextField(kind, paragraph);
    special.WriteToProperties(field->GetProperties());
    // From here the paragraph owns the field, and the returned pointer is valid only as long as
    // the field stays in it.
    paragraph->AppendChild(field);
    return field;
}
