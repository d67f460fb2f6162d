/*
 * Implements text fields whose shown value is kept in their own property set, and the dialog that
 * edits them. A template turns a property record into a field object, writes it at the caret,
 * changes it with undo, and supplies its text for export. The dialog asks the template for a list
 * of definitions, builds an editor for each one, and carries values back into a copy of the
 * object's properties. Definition names are bare, while the object stores them with the prefix
 * "Field-". Before a new or changed field is written, UpdateObjectName recomputes its value, so a
 * date field's text follows its date and format.
 */
#include "richtextutils/templates/wxRichTextMultiPurposeFieldTemplate.h"

#include "foundation/TextConversions.h"
#include "richtextutils/templates/ElementKindSupport.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>
#include <utility>

// The class information declared here is what wxDynamicCast relies on when
// GetMultiPurposeFieldNames and FindFieldTemplate pick the field kinds out of a registry that
// holds other templates too.
wxIMPLEMENT_CLASS(wxRichTextMultiPurposeFieldTemplate, wxRichTextSpecialObjectTemplate);
wxIMPLEMENT_CLASS(wxRichTextMultiPurposeFieldDialog, wxDialog);

namespace {

// PropertiesToObject adds this prefix to a definition's name and ObjectToProperties looks it up
// again, so changing it would cut existing fields off from their stored values.
const char* const kFieldPrefix = "Field-";
// The key of the text the field shows. UpdateValue writes it; GetTextStart and EscapedFieldValue
// read it.
const char* const kValue = "Field-Value";

// The format must consume exactly one int. For 7, "%02d" gives "07" and "%2d" gives a space and
// then 7.
wxString Padded(int value, const char* format)
{
    return wxString::Format(format, value);
}

} // namespace

// Escapes a copy, so the record itself keeps the plain text and can be escaped again for another
// export without doubling the entities.
wxString EscapedFieldValue(const wxRichTextSpecialObject& special)
{
    wxString value = special.GetProperty(kValue);
    EscapeXml(value);
    return value;
}

// Fills a pattern such as "$day$ $month-name$ $year$" from the date. Text outside the known
// keywords is kept as it stands, and an invalid date gives an empty string.
wxString FormatDateKeywords(const wxDateTime& date, const wxString& format)
{
    if (!date.IsValid())
        return wxString();
    wxString text = format;
    const wxDateTime::Tm tm = date.GetTm();
    // wxDateTime counts months from 0 for January, so the numeric keywords need one more, while
    // GetMonthName below takes the unshifted value.
    const int month = tm.mon + 1;
    // A pattern with "$am-pm$" turns afternoon hours to the 12-hour clock: 15 becomes 3, and 12
    // stays 12. Only this copy is reduced. The AM or PM entry tests tm.hour, since the reduced 3
    // would read as morning.
    int hour = tm.hour;
    if (text.Contains("$am-pm$") && hour > 12)
        hour -= 12;
    struct Keyword
    {
        const char* keyword;
        wxString value;
    };
    // Longer keywords that begin like shorter ones come first, so that "$day$" never eats into
    // "$day-zero-padded$" (the dollar signs keep them apart, but the order reads as the list does).
    const Keyword keywords[] = {
        {"$weekday$", wxDateTime::GetWeekDayName(date.GetWeekDay(), wxDateTime::Name_Full)},
        {"$weekday-abbrev$", wxDateTime::GetWeekDayName(date.GetWeekDay(), wxDateTime::Name_Abbr)},
        {"$month-name$", wxDateTime::GetMonthName(tm.mon, wxDateTime::Name_Full)},
        {"$month-name-abbrev$", wxDateTime::GetMonthName(tm.mon, wxDateTime::Name_Abbr)},
        {"$month-number$", Padded(month, "%d")},
        {"$month-number-zero-padded$", Padded(month, "%02d")},
        {"$month-number-space-padded$", Padded(month, "%2d")},
        {"$year$", Padded(tm.year, "%d")},
        {"$day$", Padded(tm.mday, "%d")},
        {"$day-zero-padded$", Padded(tm.mday, "%02d")},
        {"$day-space-padded$", Padded(tm.mday, "%2d")},
        {"$hour$", Padded(hour, "%d")},
        {"$hour-zero-padded$", Padded(hour, "%02d")},
        {"$hour-space-padded$", Padded(hour, "%2d")},
        {"$minute$", Padded(tm.min, "%d")},
        {"$minute-zero-padded$", Padded(tm.min, "%02d")},
        {"$minute-space-padded$", Padded(tm.min, "%2d")},
        {"$second$", Padded(tm.sec, "%d")},
        {"$second-zero-padded$", Padded(tm.sec, "%02d")},
        {"$second-space-padded$", Padded(tm.sec, "%2d")},
        {"$am-pm$", tm.hour > 11 ? wxString("PM") : wxString("AM")},
    };
    // Replace swaps each occurrence, so a keyword may appear more than once in the pattern. The
    // replacements run one after another over the same text.
    for (const Keyword& keyword : keywords)
        text.Replace(keyword.keyword, keyword.value);
    return text;
}

// Translates the same keyword pattern into an OpenDocument data style. The kind becomes part of
// the element name and the name becomes the style:name attribute. The pattern is scanned once from
// left to right: "$day$/$year$" gives a day element, a text element holding the slash, and a long
// year element.
wxString FormatDataStyle(const wxString& format, const wxString& kind, const wxString& name)
{
    // OpenDocument pads with zeros or not at all: a space-padded number is written unpadded.
    static const std::pair<const char*, const char*> elements[] = {
        {"$weekday$", "<number:day-of-week number:style=\"long\"/>"},
        {"$weekday-abbrev$", "<number:day-of-week/>"},
        {"$month-name$", "<number:month number:textual=\"true\" number:style=\"long\"/>"},
        {"$month-name-abbrev$", "<number:month number:textual=\"true\"/>"},
        {"$month-number$", "<number:month/>"},
        {"$month-number-zero-padded$", "<number:month number:style=\"long\"/>"},
        {"$month-number-space-padded$", "<number:month/>"},
        {"$year$", "<number:year number:style=\"long\"/>"},
        {"$day$", "<number:day/>"},
        {"$day-zero-padded$", "<number:day number:style=\"long\"/>"},
        {"$day-space-padded$", "<number:day/>"},
        {"$hour$", "<number:hours/>"},
        {"$hour-zero-padded$", "<number:hours number:style=\"long\"/>"},
        {"$hour-space-padded$", "<number:hours/>"},
        {"$minute$", "<number:minutes/>"},
        {"$minute-zero-padded$", "<number:minutes number:style=\"long\"/>"},
        {"$minute-space-padded$", "<number:minutes/>"},
        {"$second$", "<number:seconds/>"},
        {"$second-zero-padded$", "<number:seconds number:style=\"long\"/>"},
        {"$second-space-padded$", "<number:seconds/>"},
        {"$am-pm$", "<number:am-pm/>"},
    };
    wxString out;
    wxString literal;
    // Literal characters are gathered until a keyword or the end of the pattern, so a run such as
    // ", " becomes one text element instead of one per character. An empty run writes nothing,
    // which keeps adjacent keywords free of empty elements between them.
    const auto flushLiteral = [&]() {
        if (literal.empty())
            return;
        wxString escaped = literal;
        EscapeXml(escaped);
        out << "<number:text>" << escaped << "</number:text>";
        literal.clear();
    };
    // The loop header does not advance i. A match skips the whole keyword and otherwise one
    // character is consumed, so each pass moves on.
    for (size_t i = 0; i < format.length();) {
        bool matched = false;
        if (format[i] == '$')
            for (const auto& [keyword, element] : elements)
                if (format.compare(i, strlen(keyword), keyword) == 0) {
                    // The pending text stands before the keyword in the pattern, so it has to be
                    // written before the element.
                    flushLiteral();
                    out << element;
                    i += strlen(keyword);
                    matched = true;
                    break;
                }
        // A dollar sign that starts no known keyword lands here too and is kept as ordinary text.
        if (!matched)
            literal += format[i++];
    }
    // Text after the last keyword has no later match to push it out, so it is written here.
    flushLiteral();
    wxString escapedName = name;
    EscapeXml(escapedName);
    // The name goes into a quoted attribute, where a bare quote would end the value. This runs
    // after EscapeXml, because the ampersand of the entity would otherwise be escaped as well.
    escapedName.Replace("\"", "&quot;");
    return "<number:" + kind + " style:name=\"" + escapedName + "\">" + out + "</number:" + kind + ">";
}

// Lists the names in registry order, which decides the order of the dialog's chooser and which
// kind it starts with. A null registry gives an empty list.
wxArrayString GetMultiPurposeFieldNames(wxRichTextSpecialObjectTemplates* registry)
{
    wxArrayString names;
    for (size_t i = 0; registry && i < registry->GetCount(); ++i)
        if (wxDynamicCast(registry->GetTemplate(i), wxRichTextMultiPurposeFieldTemplate))
            names.Add(registry->GetTemplate(i)->GetName());
    return names;
}

// Appends the field kinds of the current registry, not just this template's own name, and leaves
// what the array already holds.
bool wxRichTextMultiPurposeFieldTemplate::GetFieldTypeNames(wxArrayString& names)
{
    for (const wxString& name : GetMultiPurposeFieldNames(wxRichTextSpecialObjectTemplates::GetCurrent()))
        names.Add(name);
    return true;
}

wxRichTextMultiPurposeFieldTemplate::wxRichTextMultiPurposeFieldTemplate() {}

// An invalid record gives null, so callers must test the result. The field is created under this
// template's name, takes the given attributes, and gets the record's contents in its own
// properties.
wxRichTextObject* wxRichTextMultiPurposeFieldTemplate::CreateObject(const wxRichTextSpecialObject& special,
                                                                    const wxRichTextAttr& attributes)
{
    if (!special.IsValid())
        return nullptr;
    auto* field = new wxRichTextField(GetName());
    field->SetAttributes(attributes);
    special.WriteToProperties(field->GetProperties());
    return field;
}

// Goes through a special object record so that the result has the form the dialog and
// ChangeFieldProperties work with. A null field gives the properties of a fresh record.
tlProperties wxRichTextMultiPurposeFieldTemplate::ReadFieldProperties(const wxRichTextObject* field)
{
    wxRichTextSpecialObject special;
    if (field)
        special.ReadFromObject(field);
    return special.GetProperties();
}

// Builds a record under this template's name and inserts a field from it. Returns false without a
// control, without a template name, or when the control creates no field.
bool wxRichTextMultiPurposeFieldTemplate::WriteFieldAtCaret(wxRichTextCtrl* control,
                                                            const tlProperties& objectProperties)
{
    if (!control || GetName().empty())
        return false;
    wxRichTextSpecialObject special;
    special.SetTemplateName(GetName());
    special.GetProperties() = objectProperties;
    // The "object-name" entry is dropped from the record's copy, so a name that came with the
    // properties is not passed on to the new field. The caller's set is untouched.
    special.GetProperties().Remove("object-name");
    wxRichTextProperties properties;
    special.WriteToProperties(properties);
    // Clears the selection without deleting the selected text, leaving just the caret to mark
    // where the field goes.
    control->SelectNone();
    return control->WriteField(GetName(), properties, wxRichTextAttr()) != nullptr;
}

// Gives an existing field a new set of properties. False means there was no field or nothing
// differed, and in that case no undo step is made.
bool wxRichTextMultiPurposeFieldTemplate::ChangeFieldProperties(wxRichTextCtrl* control,
                                                                wxRichTextObject* field,
                                                                const tlProperties& objectProperties)
{
    if (!field || ReadFieldProperties(field) == objectProperties)
        return false;
    wxRichTextSpecialObject special;
    special.SetTemplateName(GetName());
    special.GetProperties() = objectProperties;
    special.GetProperties().Remove("object-name");
    // Without a control there is no undo history to go through, so the field is written directly.
    if (!control) {
        special.WriteToProperties(field->GetProperties());
        return true;
    }
    // Here the field passed in is not written to. A copy carrying the new properties takes its
    // place through the undo helper, so callers should not go on using the old pointer as the
    // field in the document.
    return ReplaceObjectWithUndo(control, field, CopyObjectWithProperties(field, special),
                                 _("Change Object Properties"));
}

// Edits a placed field when an object is given, and otherwise just the record. Cancelling still
// returns true; false is kept for an invalid record. Work is done on a copy, so a cancelled dialog
// leaves both the field and the record as they were.
bool wxRichTextMultiPurposeFieldTemplate::EditProperties(wxRichTextCtrl* control,
                                                         wxRichTextSpecialObject& special,
                                                         const wxRichTextRange&, wxRichTextObject* object)
{
    if (!special.IsValid())
        return false;
    // A placed object wins over the record, since its own properties are what the later comparison
    // is made against.
    tlProperties edited = object ? ReadFieldProperties(object) : special.GetProperties();
    PrepareEditing(edited);
    wxWindow* parent = control ? wxGetTopLevelParent(control) : nullptr;
    // Kinds that offer the check box share one state for the length of the run.
    static bool showAll = false;
    const bool offered = UsesShowAllProperties();
    wxRichTextMultiPurposeFieldDialog dialog(parent, _("Field Properties"), this, edited, false, offered,
                                             showAll);
    const int answer = dialog.ShowModal();
    // Saved before the answer is looked at, so the check box state is remembered even after
    // Cancel. Kinds that do not offer the box must not overwrite the shared state.
    if (offered)
        showAll = dialog.GetShowAllProperties();
    if (answer != wxID_OK)
        return true;
    tlProperties changed = dialog.GetObjectProperties();
    // The comparison comes before UpdateObjectName, which writes further entries. In the other
    // order, pressing OK without a change could look like an edit and leave an undo step.
    if (object && changed != ReadFieldProperties(object)) {
        UpdateObjectName(changed);
        ChangeFieldProperties(control, object, changed);
    } else if (!object) {
        special.GetProperties() = changed;
    }
    return true;
}

int wxRichTextMultiPurposeFieldTemplate::GetExportFlags(const wxRichTextSpecialObject&, wxRichTextObject*,
                                                        int) const
{
    return 265;
}

bool wxRichTextMultiPurposeFieldTemplate::CanExportHTML(const wxRichTextSpecialObject&,
                                                        wxRichTextObject*) const
{
    return true;
}

bool wxRichTextMultiPurposeFieldTemplate::CanExportODT(const wxRichTextSpecialObject&,
                                                       wxRichTextObject*) const
{
    return true;
}

bool wxRichTextMultiPurposeFieldTemplate::CanExportText(const wxRichTextSpecialObject&,
                                                        wxRichTextObject*) const
{
    return true;
}

bool wxRichTextMultiPurposeFieldTemplate::CanExportSSML(const wxRichTextSpecialObject&,
                                                        wxRichTextObject*) const
{
    return true;
}

bool wxRichTextMultiPurposeFieldTemplate::UsesCharacterStyle(wxRichTextObject*) const
{
    return true;
}

// The record a writer hands over holds the object's properties; a caller with only the object
// placed still gets its value.
wxString wxRichTextMultiPurposeFieldTemplate::GetTextStart(const wxRichTextSpecialObject& special,
                                                           wxRichTextObject* object, int)
{
    const wxString value = special.GetProperty(kValue);
    if (!value.empty() || !object)
        return value;
    return object->GetProperties().GetPropertyString(kValue);
}

// Speaks the same text that GetTextStart gives, including its fallback to the object, and escapes
// it because SSML is XML.
wxString wxRichTextMultiPurposeFieldTemplate::GetSSMLStart(const wxRichTextSpecialObject& special,
                                                           wxRichTextObject* object, int context,
                                                           wxRichTextParagraphLayoutBox*,
                                                           wxRichTextSSMLHandler*)
{
    wxString text = GetTextStart(special, object, context);
    EscapeXml(text);
    return text;
}

// Adds the record's "Bookmark" entry if it has one. Without it the array is left alone and the
// result is false.
bool wxRichTextMultiPurposeFieldTemplate::GetBookmarks(const wxRichTextSpecialObject& special,
                                                       wxArrayString& bookmarks) const
{
    const wxString bookmark = special.GetProperty("Bookmark");
    if (bookmark.empty())
        return false;
    bookmarks.Add(bookmark);
    return true;
}

// Makes the first letter the menu's access key and capitalises it: a display name of "date"
// becomes "&Date". Without a display name the general label is used.
wxString wxRichTextMultiPurposeFieldTemplate::GetMenuLabel() const
{
    const wxString& label = GetDisplayName();
    if (label.empty())
        return _("&Field");
    return "&" + label.Left(1).Upper() + label.Mid(1);
}

// Recomputes the shown value of a "date" field from its date and format; other kinds are left
// alone. True does not mean that the value changed: a missing date or format also returns true and
// keeps the old value.
bool wxRichTextMultiPurposeFieldTemplate::UpdateValue(const wxString& fieldKind, tlProperties& properties)
{
    if (fieldKind != "date")
        return true;
    const wxString date = properties.GetString("Field-Date");
    if (date.empty())
        return true;
    wxString format = properties.GetString("Field-Date format");
    if (format.empty())
        return true;
    // The keywords follow the first "||"; a single "|" before it belongs to the text.
    const size_t keywords = format.find("||");
    // For "Short||$day$/$year$" the part from "$day$" on is kept. A format without the double bar
    // is used whole.
    if (keywords != wxString::npos)
        format = format.Mid(keywords + 2);
    format.Trim(true).Trim(false);
    wxDateTime parsed;
    wxString::const_iterator end;
    // A date that cannot be parsed is reported in the field's own text, so the writer sees it in
    // the document, and the method still returns true.
    if (!parsed.ParseDate(date, &end))
        properties.SetString(kValue, "invalid Date field");
    else
        properties.SetString(kValue, FormatDateKeywords(parsed, format));
    return true;
}

wxColour wxRichTextMultiPurposeFieldTemplate::GetBackgroundColour() const
{
    return wxColour(198, 198, 255);
}

// Works on the record in place. Besides the name entry this also refreshes the value, because
// UpdateObjectName does both.
void wxRichTextMultiPurposeFieldTemplate::UpdateLabel(wxRichTextSpecialObject& special)
{
    UpdateObjectName(special.GetProperties());
}

// False tells the dialog's kind chooser to fall back on the template's display name.
bool wxRichTextMultiPurposeFieldTemplate::GetFieldNameAndDescription(const wxString&, wxString&, wxString&) const
{
    return false;
}

// No definitions are added here, so a kind that relies on this gets a form that says the field has
// no properties.
bool wxRichTextMultiPurposeFieldTemplate::DefineProperties(tlProperties*, const wxString&, tlProperties&,
                                                           tlProperties*, int)
{
    return false;
}

// Copies each definition into the object's set under the prefixed key: "Date format" is stored as
// "Field-Date format". Entries with no matching definition are not touched, so properties hidden
// by the short list keep their values.
bool wxRichTextMultiPurposeFieldTemplate::PropertiesToObject(tlProperties& objectProperties,
                                                             const tlProperties& properties)
{
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        const tlProperty* property = properties.GetNth(static_cast<int>(i));
        wxVariant value = property->GetValue();
        const wxString name = kFieldPrefix + property->GetName();
        // The variant carries a name of its own, which has to match the key it is stored under.
        value.SetName(name);
        objectProperties.SetVariant(name, value);
    }
    return true;
}

bool wxRichTextMultiPurposeFieldTemplate::PrepareEditing(tlProperties&)
{
    return true;
}

// Recomputes the value and then records the template's name in the properties. Callers run it just
// before writing a field, so the stored text matches the chosen properties. A template without a
// name changes nothing and returns false.
bool wxRichTextMultiPurposeFieldTemplate::UpdateObjectName(tlProperties& objectProperties)
{
    if (GetName().empty())
        return false;
    UpdateValue(GetName(), objectProperties);
    objectProperties.SetString("FieldObjectNameOverride", GetName());
    return true;
}

// The reverse of PropertiesToObject: fills the definitions from the prefixed entries. A definition
// without a stored entry keeps the value it was defined with, which thus serves as its default.
bool wxRichTextMultiPurposeFieldTemplate::ObjectToProperties(const tlProperties& objectProperties,
                                                             const wxString&, tlProperties& properties)
{
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        tlProperty* property = properties.GetNth(static_cast<int>(i));
        const tlProperty* stored = objectProperties.FindProperty(kFieldPrefix + property->GetName());
        if (!stored)
            continue;
        const wxString name = property->GetName();
        // Booleans are kept as booleans whatever form the stored value took.
        if (property->GetValue().GetType() == "bool") {
            // A stored "Yes", "TRUE" or "1" becomes true, and other text becomes false. The
            // definition stays a bool, which is what makes BuildForm give it a check box.
            const wxString text = stored->GetValueAsString().Lower();
            property->SetValue(wxVariant(text == "1" || text == "true" || text == "yes", name));
        } else {
            // The copy is renamed to the bare name, since the stored variant may carry the
            // prefixed one.
            wxVariant value = stored->GetValue();
            value.SetName(name);
            property->SetValue(value);
        }
    }
    return true;
}

// Runs a whole insertion for one kind: PrepareInsertion may fill in properties or call it off,
// PrepareEditing adjusts them, the dialog edits them, and UpdateObjectName computes the value
// before the field is written. Returns true only when a field was placed.
bool wxRichTextMultiPurposeFieldTemplate::InsertFieldInteractively(wxRichTextCtrl* control,
                                                                   const wxString& caption)
{
    if (!control)
        return false;
    tlProperties objectProperties;
    if (!PrepareInsertion(control, caption, objectProperties))
        return false;
    PrepareEditing(objectProperties);
    wxRichTextMultiPurposeFieldDialog dialog(wxGetTopLevelParent(control), caption, this, objectProperties,
                                             false, UsesShowAllProperties(), false);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    tlProperties chosen = dialog.GetObjectProperties();
    wxRichTextMultiPurposeFieldTemplate* kind = dialog.GetFieldTemplate();
    kind->UpdateObjectName(chosen);
    return kind->WriteFieldAtCaret(control, chosen);
}

// True lets the insertion go on. The properties are left empty, so the form starts from the
// definitions alone.
bool wxRichTextMultiPurposeFieldTemplate::PrepareInsertion(wxRichTextCtrl*, const wxString&, tlProperties&)
{
    return true;
}

// False means no new value was chosen, and OnCustomEditor then leaves the editor as it is.
bool wxRichTextMultiPurposeFieldTemplate::EditCustomProperty(wxWindow*, tlProperties&, const tlProperty&,
                                                             const wxVariant&, wxVariant&)
{
    return false;
}

// With false, BuildForm puts an empty cell where the "..." button would go.
bool wxRichTextMultiPurposeFieldTemplate::HasCustomPropertyEditor(const tlProperty&) const
{
    return false;
}

// With false the dialog has no check box, and BuildForm then asks for the full list of properties.
bool wxRichTextMultiPurposeFieldTemplate::UsesShowAllProperties() const
{
    return false;
}

// With false, OnValueChanged stops early and the form is not rebuilt after a choice.
bool wxRichTextMultiPurposeFieldTemplate::PropertyAffectsOthers(const tlProperties&, const wxString&) const
{
    return false;
}

// With a field name, the insertion is left to that kind, and an unknown name returns false. With
// an empty name, one dialog offers the registered kinds and starts on the first with no
// properties. PrepareInsertion and PrepareEditing run only on the named path.
bool InsertMultiPurposeField(wxRichTextCtrl* control, const wxString& caption, const wxString& fieldName)
{
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    if (!control || !registry)
        return false;
    if (!fieldName.empty()) {
        auto* kind = wxDynamicCast(registry->FindTemplate(fieldName), wxRichTextMultiPurposeFieldTemplate);
        return kind && kind->InsertFieldInteractively(control, caption);
    }
    const wxArrayString names = GetMultiPurposeFieldNames(registry);
    if (names.empty())
        return false;
    auto* first = wxDynamicCast(registry->FindTemplate(names[0]), wxRichTextMultiPurposeFieldTemplate);
    wxRichTextMultiPurposeFieldDialog dialog(wxGetTopLevelParent(control), caption, first, tlProperties(),
                                             true);
    if (dialog.ShowModal() != wxID_OK || !dialog.GetFieldTemplate())
        return false;
    // The kind is read back from the dialog because the writer may have picked another than the
    // first. That kind must compute the value and write the field under its own name.
    wxRichTextMultiPurposeFieldTemplate* kind = dialog.GetFieldTemplate();
    tlProperties chosen = dialog.GetObjectProperties();
    kind->UpdateObjectName(chosen);
    return kind->WriteFieldAtCaret(control, chosen);
}

// The generic dialog.

namespace {

// Numbers above wxID_HIGHEST stay clear of the stock identifiers. The custom editor buttons take a
// run of their own, one per property index, so new fixed identifiers belong below its start.
enum
{
    ID_FIELD_KIND = wxID_HIGHEST + 1,
    ID_UPDATE_VALUE,
    ID_SHOW_ALL,
    ID_CUSTOM_EDITOR_FIRST = wxID_HIGHEST + 100
};

// Gives null without a registry, for an unknown name, or when the template found is not a field
// kind.
wxRichTextMultiPurposeFieldTemplate* FindFieldTemplate(const wxString& name)
{
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    return registry ? wxDynamicCast(registry->FindTemplate(name), wxRichTextMultiPurposeFieldTemplate)
                    : nullptr;
}

// Reads an editor as text whatever control it is. A check box gives "1" or "0", and CollectValues
// tests for that "1"; a window of another type gives an empty string.
wxString EditorValue(wxWindow* editor)
{
    if (auto* box = wxDynamicCast(editor, wxCheckBox))
        return box->GetValue() ? "1" : "0";
    if (auto* choice = wxDynamicCast(editor, wxChoice))
        return choice->GetStringSelection();
    if (auto* combo = wxDynamicCast(editor, wxComboBox))
        return combo->GetValue();
    if (auto* text = wxDynamicCast(editor, wxTextCtrl))
        return text->GetValue();
    return wxString();
}

// The counterpart of EditorValue, but more lenient for check boxes, which also accept "true" and
// "yes" in either case.
void SetEditorValue(wxWindow* editor, const wxString& value)
{
    if (auto* box = wxDynamicCast(editor, wxCheckBox)) {
        const wxString lower = value.Lower();
        box->SetValue(lower == "1" || lower == "true" || lower == "yes");
    } else if (auto* choice = wxDynamicCast(editor, wxChoice)) {
        // A stored value that the list does not offer is added to it. Otherwise it could not be
        // selected, and the next CollectValues would lose it.
        if (choice->FindString(value) == wxNOT_FOUND && !value.empty())
            choice->Append(value);
        choice->SetStringSelection(value);
    } else if (auto* combo = wxDynamicCast(editor, wxComboBox)) {
        // ChangeValue, unlike SetValue, sends no text event, so filling the form does not look
        // like typing.
        combo->ChangeValue(value);
    } else if (auto* text = wxDynamicCast(editor, wxTextCtrl)) {
        text->ChangeValue(value);
    }
}

} // namespace

// The properties are copied into the dialog, so the caller's set stays as it was and the result
// has to be fetched after OK. The order matters: the optional controls and the sizer must exist
// before BuildForm, which reads the check box and resizes the dialog through the sizer.
wxRichTextMultiPurposeFieldDialog::wxRichTextMultiPurposeFieldDialog(
    wxWindow* parent, const wxString& title, wxRichTextMultiPurposeFieldTemplate* fieldTemplate,
    const tlProperties& objectProperties, bool chooseKind, bool offerShowAll, bool showAll)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_template(fieldTemplate), m_objectProperties(objectProperties)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    if (chooseKind) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, _("&Field type:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                 5);
        m_kindChoice = new wxChoice(this, ID_FIELD_KIND);
        const wxArrayString names = GetMultiPurposeFieldNames(wxRichTextSpecialObjectTemplates::GetCurrent());
        for (const wxString& name : names) {
            wxRichTextMultiPurposeFieldTemplate* kind = FindFieldTemplate(name);
            wxString display, description;
            if (!kind->GetFieldNameAndDescription(name, display, description))
                display = kind->GetDisplayName();
            // The text shown may differ from the registered name, so that name travels along as
            // client data for OnKindChanged. The choice control owns and deletes it.
            m_kindChoice->Append(display, new wxStringClientData(name));
            if (kind == m_template)
                m_kindChoice->SetSelection(m_kindChoice->GetCount() - 1);
        }
        // Without a starting kind the first in the list is selected, and m_template is set with it
        // so that the chooser and the form agree.
        if (!m_template && m_kindChoice->GetCount() > 0) {
            m_kindChoice->SetSelection(0);
            m_template = FindFieldTemplate(names[0]);
        }
        row->Add(m_kindChoice, 1, wxEXPAND);
        top->Add(row, 0, wxEXPAND | wxALL, 10);
        m_kindChoice->Bind(wxEVT_CHOICE, &wxRichTextMultiPurposeFieldDialog::OnKindChanged, this);
    }
    // The property editors get a panel of their own, so BuildForm can destroy its children without
    // touching the chooser, the check box or the buttons.
    m_form = new wxPanel(this, wxID_ANY);
    m_form->SetMinSize(wxSize(440, -1));
    top->Add(m_form, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_UPDATE_VALUE, _("&Update Value")), 0, wxRIGHT, 20);
    if (offerShowAll) {
        m_showAll = new wxCheckBox(this, ID_SHOW_ALL, _("&Show all properties"));
        m_showAll->SetValue(showAll);
        m_showAll->SetToolTip(
            _("Check to show all available properties, clear to show only the important properties."));
        buttons->Add(m_showAll, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 20);
        m_showAll->Bind(wxEVT_CHECKBOX, &wxRichTextMultiPurposeFieldDialog::OnShowAll, this);
    }
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK);
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL));
    top->Add(buttons, 0, wxEXPAND | wxALL, 10);
    Bind(wxEVT_BUTTON, &wxRichTextMultiPurposeFieldDialog::OnUpdateValue, this, ID_UPDATE_VALUE);
    SetSizerAndFit(top);
    BuildForm();
    // Centring waits until BuildForm has given the dialog its final size.
    CentreOnParent();
}

// Throws the form away and builds it again from the template's definitions and m_objectProperties.
// Values typed but not collected are lost, so handlers that want to keep them call CollectValues
// first. Editor i belongs to definition i, and CollectValues and OnCustomEditor depend on that.
void wxRichTextMultiPurposeFieldDialog::BuildForm()
{
    // While this is set, OnValueChanged ignores events, so filling the editors cannot start
    // another rebuild.
    m_rebuilding = true;
    m_form->DestroyChildren();
    // The windows these pointers named have just been destroyed, so the list must be emptied
    // before it is used again.
    m_editors.clear();
    m_definitions.Clear();
    // The short list is requested only when the check box exists and is cleared; without the box
    // the full list is requested.
    if (m_template)
        m_template->DefineProperties(
            &m_objectProperties, m_template->GetName(), m_definitions, &m_objectProperties,
            !m_showAll || m_showAll->GetValue() ? wxRichTextMultiPurposeFieldTemplate::DefineAll
                                                : wxRichTextMultiPurposeFieldTemplate::DefineImportant);
    // Three columns: label, editor, and a "..." button or spacer. The editors' column takes the
    // extra width.
    auto* grid = new wxFlexGridSizer(3, 5, 5);
    grid->AddGrowableCol(1, 1);
    for (size_t i = 0; i < m_definitions.GetCount(); ++i) {
        const tlProperty* property = m_definitions.GetNth(static_cast<int>(i));
        const wxString value = property->GetValueAsString();
        wxWindow* editor = nullptr;
        auto* label = new wxStaticText(m_form, wxID_ANY, property->GetDisplayName() + ":");
        label->SetToolTip(property->GetHelp());
        if (property->GetValue().GetType() == "bool") {
            editor = new wxCheckBox(m_form, wxID_ANY, wxString());
            editor->Bind(wxEVT_CHECKBOX, &wxRichTextMultiPurposeFieldDialog::OnValueChanged, this);
        } else if (property->GetEditorKind() == "choice") {
            auto* choice =
                new wxChoice(m_form, wxID_ANY, wxDefaultPosition, wxDefaultSize, property->GetChoices());
            choice->Bind(wxEVT_CHOICE, &wxRichTextMultiPurposeFieldDialog::OnValueChanged, this);
            editor = choice;
        } else if (property->GetEditorKind() == "editablechoice") {
            // Only picking from the list is bound. Typing into the box sends no event here, and
            // the text is read at the next CollectValues.
            auto* combo = new wxComboBox(m_form, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                         property->GetChoices(), wxCB_DROPDOWN);
            combo->Bind(wxEVT_COMBOBOX, &wxRichTextMultiPurposeFieldDialog::OnValueChanged, this);
            editor = combo;
        } else {
            editor = new wxTextCtrl(m_form, wxID_ANY);
        }
        // The window's name links the editor to its property: GetShownValue, SetShownValue and
        // OnValueChanged go by it.
        editor->SetName(property->GetName());
        editor->SetToolTip(property->GetHelp());
        SetEditorValue(editor, value);
        m_editors.push_back(editor);
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(editor, 1, wxEXPAND);
        if (m_template && m_template->HasCustomPropertyEditor(*property)) {
            // The property's index is coded into the identifier, so the button for index 2 gets
            // ID_CUSTOM_EDITOR_FIRST + 2, and OnCustomEditor subtracts it again.
            auto* more = new wxButton(m_form, ID_CUSTOM_EDITOR_FIRST + static_cast<int>(i), "...",
                                      wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
            more->Bind(wxEVT_BUTTON, &wxRichTextMultiPurposeFieldDialog::OnCustomEditor, this);
            grid->Add(more, 0);
        } else {
            // Fills the third cell. Without it the next label would move up into this row and the
            // columns would shift.
            grid->AddSpacer(0);
        }
    }
    if (m_definitions.GetCount() == 0)
        grid->Add(new wxStaticText(m_form, wxID_ANY, _("This field has no properties.")));
    // SetSizer deletes the grid of the previous build.
    m_form->SetSizer(grid);
    // The best size is cached, so it is dropped before the dialog is measured again with the new
    // editors.
    m_form->InvalidateBestSize();
    // The dialog grows with the kind's list of properties.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Layout();
    m_rebuilding = false;
}

// Moves what the editors show into the definitions and from there into m_objectProperties. Values
// other than booleans are stored as text, whatever type the definition had before.
void wxRichTextMultiPurposeFieldDialog::CollectValues()
{
    for (size_t i = 0; i < m_editors.size() && i < m_definitions.GetCount(); ++i) {
        tlProperty* property = m_definitions.GetNth(static_cast<int>(i));
        const wxString text = EditorValue(m_editors[i]);
        const wxString name = property->GetName();
        if (property->GetValue().GetType() == "bool")
            property->SetValue(wxVariant(text == "1", name));
        else
            property->SetValue(wxVariant(text, name));
    }
    if (m_template)
        m_template->PropertiesToObject(m_objectProperties, m_definitions);
}

// wxDialog calls this when OK is pressed, before the dialog closes, so the properties are up to
// date when ShowModal returns wxID_OK.
bool wxRichTextMultiPurposeFieldDialog::TransferDataFromWindow()
{
    CollectValues();
    return true;
}

// Takes the bare property name, without the "Field-" prefix, and reads the editor itself, so
// uncollected typing is included. An unknown name gives an empty string.
wxString wxRichTextMultiPurposeFieldDialog::GetShownValue(const wxString& name) const
{
    for (wxWindow* editor : m_editors)
        if (editor->GetName() == name)
            return EditorValue(editor);
    return wxString();
}

// Changes only the editor; the properties follow at the next CollectValues. False means the form
// has no property of that name.
bool wxRichTextMultiPurposeFieldDialog::SetShownValue(const wxString& name, const wxString& value)
{
    for (wxWindow* editor : m_editors)
        if (editor->GetName() == name) {
            SetEditorValue(editor, value);
            return true;
        }
    return false;
}

// Starts the new kind with an empty set, so values entered for the former kind are not carried
// over. The form can be rebuilt at once, as the chooser sending the event is not one of its
// children.
void wxRichTextMultiPurposeFieldDialog::OnKindChanged(wxCommandEvent&)
{
    const int selection = m_kindChoice->GetSelection();
    auto* data =
        selection >= 0 ? static_cast<wxStringClientData*>(m_kindChoice->GetClientObject(selection)) : nullptr;
    if (!data)
        return;
    m_template = FindFieldTemplate(data->GetData());
    m_objectProperties.Clear();
    BuildForm();
}

// False when the dialog did not offer the box, so callers ask only if they offered it.
bool wxRichTextMultiPurposeFieldDialog::GetShowAllProperties() const
{
    return m_showAll && m_showAll->GetValue();
}

// What was typed so far is kept through the change of the list.
void wxRichTextMultiPurposeFieldDialog::OnShowAll(wxCommandEvent&)
{
    CollectValues();
    BuildForm();
}

// Collects first so that the value is computed from what is on screen, then rebuilds the form so
// that the computed value shows in its editor.
void wxRichTextMultiPurposeFieldDialog::OnUpdateValue(wxCommandEvent&)
{
    if (!m_template)
        return;
    CollectValues();
    m_template->UpdateValue(m_template->GetName(), m_objectProperties);
    BuildForm();
}

void wxRichTextMultiPurposeFieldDialog::OnCustomEditor(wxCommandEvent& event)
{
    const int index = event.GetId() - ID_CUSTOM_EDITOR_FIRST;
    tlProperty* property = m_definitions.GetNth(index);
    if (!m_template || !property || index >= static_cast<int>(m_editors.size()))
        return;
    // Collecting first lets the custom editor see the other values as typed, and makes the old
    // value read next the one now on screen. The definitions are changed in place, so the property
    // pointer stays good.
    CollectValues();
    const wxVariant oldValue = property->GetValue();
    wxVariant newValue = oldValue;
    // The new value goes into the editor alone and reaches the properties at the next
    // CollectValues. A null value is treated like a refusal.
    if (m_template->EditCustomProperty(this, m_objectProperties, *property, oldValue, newValue) &&
        !newValue.IsNull())
        SetEditorValue(m_editors[index], newValue.GetString());
}

// Rebuilds the form when the changed property alters what the others offer. The template is asked
// with the properties as last collected, before the new choice is in them.
void wxRichTextMultiPurposeFieldDialog::OnValueChanged(wxCommandEvent& event)
{
    event.Skip();
    if (m_rebuilding || !m_template)
        return;
    auto* editor = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!editor || !m_template->PropertyAffectsOthers(m_objectProperties, editor->GetName()))
        return;
    // Done now rather than in the deferred call, so the properties already hold the new choice
    // when the form is rebuilt from them.
    CollectValues();
    // The list is rebuilt after this event, not inside the handler of a control it destroys.
    CallAfter([this]() { BuildForm(); });
}
