/*
 * Places HTML elements in a rich text buffer as fields, one for the start tag and, where wanted,
 * one for the end, and turns them into markup on export. The two fields of a pair carry the same
 * tag name and normally a common TagId, by which the search functions join them again for editing,
 * deleting, selecting and exporting. The tag description registry supplies the rules of a tag:
 * block or inline, end tag or none, fallback, own editor. On HTML export one method writes both
 * opening and closing text, depending on the field it is given.
 */
#include "richtextutils/wxRichTextHTMLElementTemplate.h"

#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/templates/TemplateHelpers.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextHTMLPropertyDescription.h"
#include "richtextutils/wxRichTextHTMLTagDescription.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextEditorObjectRegistry.h"
#include "richtextutils/wxRichTextEnhancedFormattingDialogFactory.h"
#include "richtextutils/wxRichTextObjectPropertiesPage.h"
#include "richtextutils/wxRichTextTagPropertiesPage.h"
#include "richtextutils/templates/ElementKindSupport.h"
#include "formats/wxRichTextSSMLHandler.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextstyles.h>

namespace {

const wxString kTemplateName = "element";
const wxString kObjectName = "object-name";
const wxString kFieldType = "FieldType";
// Tag is the name shown in menus and dialogs, while ActualTag drives registry lookups, pairing and
// export. CreateElementField gives both the same text, but the code allows them to differ.
const wxString kTag = "Tag";
const wxString kActualTag = "ActualTag";
const wxString kNameOverride = "FieldObjectNameOverride";
const wxString kStartTag = "StartTag";
const wxString kEndTag = "EndTag";
// Has the same value on the start and the end of one pair; a field inserted alone may have none.
const wxString kTagId = "TagId";
const wxString kBookmark = "Bookmark";
const wxString kYes = "yes";

const size_t kTooltipValueLength = 200;

const int kBaseExportFlags = 0x19;
const int kCountedExportFlag = 0x20;

wxString Property(const wxRichTextObject* object, const wxString& name)
{
    return object ? object->GetProperties().GetPropertyString(name) : wxString();
}

// The container whose paragraphs hold the object.
wxRichTextParagraphLayoutBox* ContainerOf(const wxRichTextObject* object)
{
    return object ? object->GetParentContainer() : nullptr;
}

// Null for an empty tag, an unknown tag or when no registry is current, so each caller has to cope
// with a missing description.
wxRichTextHTMLTagDescription* FindTagDescription(const wxString& tag)
{
    wxRichTextHTMLTagDescriptionRegistry* registry = wxRichTextHTMLTagDescriptionRegistry::GetCurrent();
    return registry && !tag.empty() ? registry->FindTag(tag) : nullptr;
}

// A property's value as display text; a bool shows as the given word when true and as nothing when false.
wxString DisplayValue(const wxVariant& value, const wxString& trueText)
{
    if (value.GetType() == "bool")
        return value.GetBool() ? trueText : wxString();
    tlProperty property;
    property.SetValue(value);
    return property.GetValueAsString();
}

// The (name, value) pairs of the properties that have a description and a value, in list order.
std::vector<std::pair<wxString, wxString>> DescribedProperties(const wxRichTextProperties& properties,
                                                               const wxString& trueText)
{
    std::vector<std::pair<wxString, wxString>> pairs;
    wxRichTextHTMLPropertyDescriptionRegistry* registry = wxRichTextHTMLPropertyDescriptionRegistry::GetCurrent();
    if (!registry)
        return pairs;
    const wxRichTextVariantArray& values = properties.GetProperties();
    for (size_t i = 0; i < values.GetCount(); ++i) {
        // A false bool becomes empty text here and therefore drops out, just like a property
        // without a value.
        const wxString value = DisplayValue(values[i], trueText);
        if (!value.empty() && registry->FindDescription(values[i].GetName()))
            pairs.emplace_back(values[i].GetName(), value);
    }
    return pairs;
}

wxString EscapeTooltipValue(wxString value)
{
    // Shortening comes before escaping, so the cut cannot fall inside an entity and the limit
    // counts characters the user sees.
    if (value.length() > kTooltipValueLength)
        value = value.Left(kTooltipValueLength) + "...";
    // The ampersand has to go first, or it would escape the entities made by the next two lines
    // again: "a<b" must end as "a&lt;b", not "a&amp;lt;b".
    value.Replace("&", "&amp;");
    value.Replace("<", "&lt;");
    value.Replace(">", "&gt;");
    return value;
}

// Walks the inline objects below the root in document order from the start object (or the first one).
template <typename Visit>
void WalkObjects(wxRichTextObject* root, int flags, wxRichTextObject* start, Visit visit)
{
    wxRichTextObjectIterator iterator;
    if (!iterator.Init(root, flags))
        return;
    for (iterator.FirstObject(start); iterator.IsInlineObject(); iterator.NextObject()) {
        // The visitor returns true to go on and false to end the walk, usually because it has
        // found its object.
        if (!visit(iterator.GetObject()))
            return;
    }
}

// One pass of the id searches over the container, then, when that container is nested in another
// object, over the whole buffer.
wxRichTextField* FindById(wxRichTextObject* object, const wxString& marker, bool fromObject)
{
    wxRichTextParagraphLayoutBox* container = ContainerOf(object);
    if (!container)
        return nullptr;
    const wxString tag = Property(object, kActualTag);
    const wxString tagId = Property(object, kTagId);
    wxRichTextField* found = nullptr;
    auto visit = [&](wxRichTextObject* candidate) {
        auto* field = wxDynamicCast(candidate, wxRichTextField);
        // Ids are compared even when both are empty, so a field without a TagId pairs with the
        // first candidate of the same tag that has none either.
        if (field && Property(field, kActualTag) == tag && Property(field, marker) == kYes &&
            Property(field, kTagId) == tagId) {
            found = field;
            return false;
        }
        return true;
    };
    // An end is looked for from the object onwards; a start lies before its end, so that search
    // begins at the container's first object, which a null start object stands for.
    WalkObjects(container, 0, fromObject ? object : nullptr, visit);
    if (!found && container->GetParent()) {
        wxRichTextObject* buffer = container;
        // Climbs to the outermost object, so that the second walk, which descends into nested
        // objects, also reaches a partner in a different container.
        while (buffer->GetParent())
            buffer = buffer->GetParent();
        WalkObjects(buffer, wxRichTextObjectIterator::Descend, fromObject ? object : nullptr, visit);
    }
    return found;
}

// Whether only blank text, and element objects the tag does not count, lie on that side of the object.
bool IsAtParagraphEdge(wxRichTextObject* object, bool backwards)
{
    // An object that is not directly inside a paragraph has no neighbours to check and counts as
    // being at both edges.
    auto* paragraph = object ? wxDynamicCast(object->GetParent(), wxRichTextParagraph) : nullptr;
    if (!paragraph)
        return true;
    const wxRichTextHTMLTagDescription* description = FindTagDescription(Property(object, kActualTag));
    // The setting comes from the tag of the object being tested, not from the neighbouring tag
    // that is being judged.
    const bool tagsAreContent = description && description->GetOtherTagsAreContent();
    wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().Find(object);
    if (!node)
        return true;
    for (node = backwards ? node->GetPrevious() : node->GetNext(); node;
         node = backwards ? node->GetPrevious() : node->GetNext()) {
        wxRichTextObject* child = node->GetData();
        if (auto* text = wxDynamicCast(child, wxRichTextPlainText)) {
            if (!wxString(text->GetText()).Trim(true).Trim(false).empty())
                return false;
        } else if (child->GetProperties().HasProperty(kActualTag)) {
            if (tagsAreContent)
                return false;
        } else {
            // Anything that is neither plain text nor an element object, an image for example,
            // counts as content and ends the search.
            return false;
        }
    }
    return true;
}

} // namespace

wxRichTextHTMLElementTemplate::wxRichTextHTMLElementTemplate()
{
    InitElementTemplate();
}

// The field type is registered under the template's own name. Fields are later constructed with
// that name, and this is how they lead back to this template, so the two must stay equal.
void wxRichTextHTMLElementTemplate::InitElementTemplate()
{
    SetName(kTemplateName);
    SetDisplayName("Element");
    RegisterSpecialObjectFieldType(this, GetName(), _("element"), wxNullBitmap);
}

wxRichTextObject* wxRichTextHTMLElementTemplate::CreateObject(const wxRichTextSpecialObject& special,
                                                              const wxRichTextAttr& attributes)
{
    return CreateFieldOfTemplate(GetName(), special, attributes);
}

// Builds a detached field that belongs to the caller until it is put into a paragraph. An empty
// tagId leaves the property out altogether; null is returned when the template does not yield a
// valid special object.
wxRichTextField* wxRichTextHTMLElementTemplate::CreateElementField(const wxString& tag, bool isStart,
                                                                   const wxString& tagId)
{
    wxRichTextSpecialObject special;
    special.SetTemplate(this);
    special.InitFromTemplate(this);
    if (!special.IsValid())
        return nullptr;
    special.SetProperty(kTag, tag);
    special.SetProperty(kActualTag, tag);
    if (!tagId.empty())
        special.SetProperty(kTagId, tagId);
    special.SetProperty(kNameOverride, tag);
    special.SetProperty(isStart ? kStartTag : kEndTag, kYes);
    auto* field = new wxRichTextField(GetName());
    special.WriteToProperties(field->GetProperties());
    return field;
}

// Adds a paragraph holding nothing but the tag field, working on the buffer directly instead of
// through a control, so no undo step is submitted here. Returns the field, now owned by its
// paragraph, or null when the element template is not registered, the container is null or no
// field could be made.
wxRichTextField* InsertHTMLElementParagraph(const wxString& tag, bool isStart, wxRichTextParagraphLayoutBox* container,
                                               wxRichTextObject* before, const wxString& paragraphStyle,
                                               const wxString& epubType)
{
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    auto* elements = registry ? wxDynamicCast(registry->FindTemplate(kTemplateName), wxRichTextHTMLElementTemplate)
                              : nullptr;
    // The container is tested before the field is created, so a null container does not leave a
    // field without an owner.
    wxRichTextField* field = elements && container ? elements->CreateElementField(tag, isStart, wxString()) : nullptr;
    if (!field)
        return nullptr;
    if (!epubType.empty())
        field->GetProperties().SetProperty("Epub type", epubType);
    wxRichTextAttr attributes;
    attributes.SetParagraphStyleName(paragraphStyle);
    auto* paragraph = new wxRichTextParagraph(container, &attributes);
    paragraph->AppendChild(field);
    // An object that is not a direct child of this container cannot serve as the insertion point;
    // the paragraph then goes to the end.
    if (before && before->GetParent() == container)
        container->InsertChild(paragraph, before);
    else
        container->AppendChild(paragraph);
    return field;
}

wxString wxRichTextHTMLElementTemplate::MakeTagId()
{
    return MakeRandomHexId();
}

// Inserts a start field, an end field or both around a range. A bound of -1 leaves out that side,
// and -1 for both is refused. For the range 5 to 9 the start is written at 5, the end at 10, and
// the caret finishes at 6, between the two fields. The properties are taken by value because the
// start's markers are added to them.
bool wxRichTextHTMLElementTemplate::InsertElement(wxRichTextCtrl* control, const wxRichTextRange& range,
                                                  wxRichTextProperties properties,
                                                  const wxRichTextAttr& attributes)
{
    long start = range.GetStart();
    long end = range.GetEnd();
    if (!control || (start == -1 && end == -1))
        return false;
    if (!properties.HasProperty(kObjectName))
        properties.SetProperty(kObjectName, kTemplateName);
    control->SelectNone();

    // Only a full pair needs a common id and an undo batch; the batch lets a single undo take away
    // both fields.
    const bool both = start != -1 && end != -1;
    wxString tagId;
    if (both) {
        control->BeginBatchUndo(_("Insert Object"));
        tagId = MakeTagId();
    }
    if (start != -1) {
        control->SetInsertionPoint(start);
        properties.SetProperty(kStartTag, kYes);
        if (!tagId.empty())
            properties.SetProperty(kTagId, tagId);
        control->WriteField(GetName(), properties, attributes);
    }
    if (end != -1) {
        // The end field gets just the names that identify the element. Its other properties stay
        // on the start, which is the field that editing and attribute output rely on.
        wxRichTextProperties endProperties;
        for (const wxString& name : {kObjectName, kFieldType, kTag, kActualTag, kNameOverride})
            endProperties.SetProperty(name, properties.GetPropertyString(name));
        endProperties.SetProperty(kEndTag, kYes);
        if (!tagId.empty())
            endProperties.SetProperty(kTagId, tagId);
        // The start field just written occupies one position and has pushed the end of the range
        // along by one.
        if (start != -1)
            ++end;
        control->SetInsertionPoint(end);
        control->WriteField(GetName(), endProperties, attributes);
    }
    if (start != -1) {
        if (both)
            control->EndBatchUndo();
        // Leaves the caret right behind the start field, so that typing continues inside the
        // element.
        control->SetInsertionPoint(start + 1);
    } else {
        control->SetInsertionPoint(end + 1);
    }
    return true;
}

bool wxRichTextHTMLElementTemplate::WriteToControl(wxRichTextCtrl* control, const wxRichTextRange& range,
                                                   const wxRichTextSpecialObject& special,
                                                   const wxRichTextAttr& attributes)
{
    if (!special.IsValid() || range == wxRichTextRange(-1, -1))
        return false;
    wxRichTextProperties properties;
    special.WriteToProperties(properties);
    return InsertElement(control, range, properties, attributes);
}

// Chooses the editor: a tag whose description brings its own gets that one, and other tags,
// including those without a description, use the general dialog. The object is required because
// the tag is read from it.
bool wxRichTextHTMLElementTemplate::EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                                                   const wxRichTextRange& range, wxRichTextObject* object)
{
    if (!object)
        return false;
    wxRichTextHTMLTagDescription* description =
        FindTagDescription(object->GetProperties().GetPropertyString(kActualTag));
    if (description && description->HasCustomEditor())
        return description->EditProperties(this, control, special, range, object);
    return EditElementProperties(control, special, range, object);
}

namespace {

wxRichTextHTMLElementTemplate::ElementDialogRunner& ElementDialogRunnerHook()
{
    // A static inside a function is constructed on first use, so a runner can be set at any time
    // during start-up. While it is empty, the dialog is shown modally.
    static wxRichTextHTMLElementTemplate::ElementDialogRunner runner;
    return runner;
}

} // namespace

void wxRichTextHTMLElementTemplate::SetElementDialogRunner(ElementDialogRunner runner)
{
    ElementDialogRunnerHook() = std::move(runner);
}

// Runs the properties dialog and puts an edited copy in the object's place. An end field is
// redirected to its start, since that holds the properties. False means nothing could be edited or
// the dialog was not confirmed; when the user chooses deletion, the result is that of
// DeleteElement.
bool wxRichTextHTMLElementTemplate::EditElementProperties(wxRichTextCtrl* control, wxRichTextSpecialObject&,
                                                          const wxRichTextRange&, wxRichTextObject* object)
{
    if (!control || !object)
        return false;
    if (object->GetProperties().GetPropertyString(kEndTag) == kYes) {
        if (!wxDynamicCast(object, wxRichTextField))
            return false;
        // Only the end's own paragraph is searched, so an end whose start lies in another
        // paragraph is not edited from here.
        wxRichTextField* start = FindStartTagInParagraph(object);
        if (!start)
            return false;
        wxRichTextParagraphLayoutBox* container = start->GetParentContainer();
        // Selection positions are relative to the focused container, so the focus has to move
        // before the selection is set.
        if (container && container != control->GetFocusObject())
            control->SetFocusObject(container, false);
        // An object's range includes its last position, whereas the selection ends one past it,
        // hence the added 1.
        control->SetSelection(start->GetRange().GetStart(), start->GetRange().GetEnd() + 1);
        object = start;
    }
    const wxRichTextProperties& properties = object->GetProperties();
    const wxString actualTag = properties.GetPropertyString(kActualTag);
    wxRichTextEditorObjectRegistryItem item;
    item.SetName(properties.GetPropertyString(kTag));
    item.SetTagName(actualTag);
    item.SetStyleName(properties.GetPropertyString(wxS("Style")));

    wxRichTextHTMLTagDescription* description = FindTagDescription(actualTag);
    wxRichTextHTMLPropertyData data;
    if (description)
        data.SetGroupPatterns(description->GetPropertyGroups());
    // This copy stays untouched as the state before editing; the page works on its own copy, and
    // the two are compared once the dialog closes.
    data.FillFromProperties(properties, wxRichTextHTMLPropertyData::AllKinds);

    long pages = wxRichTextEnhancedFormattingDialogFactory::TagPropertiesPageId |
                 wxRichTextEnhancedFormattingDialogFactory::ObjectPropertiesPageId;
    // Formatting pages appear only for tags whose description asks for them. Without them the
    // dialog is given no attributes, and so none may be read back from it either.
    const bool formatting = description && description->GetDialogPages() != 0;
    if (formatting)
        pages |= description->GetDialogPages();
    const bool readOnly = !control->IsEditable();

    wxRichTextObjectPropertiesPage::SetBoldHeading(true);
    wxRichTextFormattingDialog dialog(pages, wxGetTopLevelParent(control), _("Object Properties"));
    dialog.SetObject(object);
    if (formatting)
        dialog.SetStyle(object->GetAttributes(), false);
    auto* propertiesPage = FindFormattingDialogPage<wxRichTextObjectPropertiesPage>(dialog);
    if (propertiesPage) {
        propertiesPage->SetObjectProperties(properties);
        propertiesPage->GetPropertyData() = data;
        propertiesPage->SetReadOnly(readOnly);
    }
    auto* tagPage = FindFormattingDialogPage<wxRichTextTagPropertiesPage>(dialog);
    if (tagPage) {
        tagPage->SetItem(item);
        tagPage->SetReadOnly(readOnly);
        tagPage->SetStyleSheet(control->GetBuffer().GetStyleSheet());
        int rows = wxRichTextTagPropertiesPage::EditStyle;
        // The tag name row helps only where the displayed name hides a different actual tag.
        if (item.GetName() != actualTag)
            rows |= wxRichTextTagPropertiesPage::ShowTagName;
        if (IsElementStart(object))
            rows |= wxRichTextTagPropertiesPage::ShowDeleteButton;
        tagPage->SetPageFlags(rows);
    }
    const int answer = ElementDialogRunnerHook() ? ElementDialogRunnerHook()(dialog) : dialog.ShowModal();
    if (answer == wxRichTextTagPropertiesPage::ID_DELETE_OBJECT)
        return DeleteElement(control, object);
    if (answer != wxID_OK)
        return false;
    // A read-only control accepts the confirmation as success but leaves the buffer alone.
    if (readOnly)
        return true;
    const bool itemChanged = tagPage && !(tagPage->GetItem() == item);
    const bool attributesChanged = formatting && !(dialog.GetAttributes() == object->GetAttributes());
    const bool dataChanged = propertiesPage && propertiesPage->GetPropertyData() != data;
    if (itemChanged || !formatting || attributesChanged || dataChanged) {
        // Changes go into a clone and the original stays as it is, which gives the undo step an
        // unaltered object to return to.
        wxRichTextObject* copy = object->Clone();
        if (attributesChanged)
            copy->SetAttributes(dialog.GetAttributes());
        if (propertiesPage)
            propertiesPage->GetPropertyData().ApplyToProperties(copy->GetProperties());
        // Written after the property data, so the style chosen on the tag page has the last word.
        // An empty style removes the property instead of storing an empty value.
        const wxString style = tagPage ? tagPage->GetItem().GetStyleName() : item.GetStyleName();
        if (style.empty())
            copy->GetProperties().Remove(wxS("Style"));
        else
            copy->GetProperties().SetProperty(wxS("Style"), style);
        ReplaceObjectWithUndo(control, object, copy, _("Change Object Properties"));
    }
    return true;
}

bool wxRichTextHTMLElementTemplate::CanEditProperties(wxRichTextObject*) const
{
    return true;
}

// End fields have no tooltip. For a start the whole page is built and tested for content, so this
// answer cannot disagree with GetTooltipHTML; the colours passed have no influence on whether it
// is empty.
bool wxRichTextHTMLElementTemplate::HasTooltip(wxRichTextObject* object) const
{
    if (!IsElementStart(object))
        return false;
    return !GetTooltipHTML(object, wxColour(0xFE, 0xFF, 0xBB), *wxBLACK).empty();
}

wxString wxRichTextHTMLElementTemplate::GetTooltipHTML(wxRichTextObject* object, const wxColour& background,
                                                       const wxColour& text) const
{
    if (!object)
        return wxString();
    // Properties without a description are not listed, and when none remain the result is empty
    // instead of a page with an empty table.
    const auto pairs = DescribedProperties(object->GetProperties(), "true");
    if (pairs.empty())
        return wxString();
    wxString html = GetHTMLPageStart(background, text);
    html += "<font size=-1>";
    html += "<table cellpadding=1 cellspacing=1>\n";
    for (const auto& pair : pairs)
        html += "<tr><td>" + pair.first + ":</td><td><b>" + EscapeTooltipValue(pair.second) + "</b></td></tr>";
    html += "</table>";
    html += "</font>";
    html += "</body></html>";
    return html;
}

// Adds to the caller's list without clearing it, and leaves it unchanged when it returns false.
bool wxRichTextHTMLElementTemplate::GetBookmarks(const wxRichTextSpecialObject& special,
                                                 wxArrayString& bookmarks) const
{
    const wxString bookmark = special.GetProperty(kBookmark);
    if (bookmark.empty())
        return false;
    bookmarks.Add(bookmark);
    return true;
}

wxString wxRichTextHTMLElementTemplate::GetMenuLabel() const
{
    return _("&Tag");
}

// Capitalises the first letter and makes it the menu's access key: "section" becomes "&Section".
// An object without a tag gets the general label.
wxString wxRichTextHTMLElementTemplate::GetObjectMenuLabel(const wxRichTextSpecialObject& special) const
{
    const wxString tag = special.GetProperty(kTag);
    if (tag.empty())
        return GetMenuLabel();
    return "&" + tag.Left(1).Upper() + tag.Mid(1);
}

wxColour wxRichTextHTMLElementTemplate::GetBackgroundColour() const
{
    return wxColour(253, 251, 204);
}

// Decides in which export pass a tag is written, so that block tags land outside the paragraph
// they sit in. Flags are added to a base: a counted block starts with 0x19 | 0x20, which is 0x39,
// before a pass is chosen. A tag without a description gets the base alone.
int wxRichTextHTMLElementTemplate::GetExportFlags(const wxRichTextSpecialObject& special,
                                                  wxRichTextObject* object, int) const
{
    const wxRichTextHTMLTagDescription* description = FindTagDescription(special.GetProperty(kActualTag));
    if (!description)
        return kBaseExportFlags;
    const bool isStart = special.GetProperty(kStartTag) == kYes;
    int flags = kBaseExportFlags;
    if (description->GetBlockFlags() & wxRichTextHTMLTagDescription::BlockCounted)
        flags |= kCountedExportFlag;
    // An inline element normally stays within its paragraph and needs no pass of its own. It is
    // treated like a block only when its partner is found under a different parent, because the
    // element then spans paragraphs.
    if (!description->IsBlockLevel()) {
        if (!wxDynamicCast(object, wxRichTextField) || !description->HasEndTag())
            return flags;
        wxRichTextObject* partner = isStart ? FindEndTagById(object) : FindStartTagById(object);
        if (!partner || partner->GetParent() == object->GetParent())
            return flags;
    }
    // The start of the paragraph is tested first, so a tag standing alone in its paragraph goes to
    // the first pass even if it is an end tag. With content on both sides, the kind of tag
    // decides.
    if (IsAtParagraphStart(object))
        return flags | ExportFirstPass;
    if (IsAtParagraphEnd(object))
        return flags | ExportThirdPass;
    return flags | (isStart ? ExportFirstPass : ExportThirdPass);
}

bool wxRichTextHTMLElementTemplate::CanExportHTML(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return true;
}

bool wxRichTextHTMLElementTemplate::CanExportODT(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return true;
}

bool wxRichTextHTMLElementTemplate::CanExportText(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return false;
}

bool wxRichTextHTMLElementTemplate::CanExportSSML(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return true;
}

// Writes the opening text for a start field and the closing text for an end field. A registered
// object handler replaces all of this for its tag. The tag name is worked out separately for each
// of the two fields, so a rule that changes it must give the same answer at both ends or the
// markup will not balance.
wxString wxRichTextHTMLElementTemplate::GetHTMLStart(const wxRichTextSpecialObject& special,
                                                     wxRichTextObject* object, int context,
                                                     wxRichTextParagraphLayoutBox* container,
                                                     wxRichTextHTMLAdvHandler* writer)
{
    const wxString actualTag = special.GetProperty(kActualTag);
    wxString result;
    if (wxRichTextHTMLObjectHandler* handler = wxRichTextHTMLAdvHandler::FindHTMLObjectHandler(actualTag))
        return handler->Write(result, wxDynamicCast(object, wxRichTextField), context, container, writer);

    // Without a writer, a temporary one with default settings serves for this call.
    wxRichTextHTMLAdvHandler defaults;
    if (!writer)
        writer = &defaults;
    const int savedMask = writer->GetCSSOutputMask();
    const wxRichTextHTMLTagDescription* description = FindTagDescription(actualTag);
    // An unknown tag writes nothing. This return and the one for an unsupported level come before
    // the CSS mask is changed, so they have nothing to restore.
    if (!description)
        return result;

    wxString tag = actualTag;
    const bool isStart = special.GetProperty(kStartTag) == kYes;
    // End objects carry no attributes: a level section closes with its start's level.
    const wxRichTextObject* levelSource = nullptr;
    if (special.GetProperties().FindProperty("Level"))
        levelSource = object;
    else if (!isStart && object && object->GetProperties().HasProperty("Level"))
        levelSource = object;
    else if (!isStart)
        levelSource = FindStartTagById(object);
    long level = 0;
    // In a DTBook the level becomes part of the tag name: a section with Level 2 is written as
    // "level2". CSS is switched off for such a tag by a mask of 0, which is undone further down.
    if (writer->GetDTBookLevel() >= 1 && actualTag == "section" && levelSource &&
        levelSource->GetProperties().HasProperty("Level")) {
        const wxString levelText = levelSource == object && special.GetProperties().FindProperty("Level")
                                       ? special.GetProperty("Level")
                                       : Property(levelSource, "Level");
        levelText.ToLong(&level);
        tag = wxString::Format("level%ld", level);
        writer->SetCSSOutputMask(0);
    } else if (writer->GetHTMLLevel() < description->GetMinHTMLLevel()) {
        // When the output level is too low, the fallback tag is used if there is one. Otherwise
        // the tag survives only if the description sets a secondary level and the writer reaches
        // it; -1 means it sets none. For a minimum of 5 and a writer at 4, a fallback of "div"
        // gives "div".
        if (!description->GetFallbackTag().empty()) {
            tag = description->GetFallbackTag();
        } else if (description->GetMinSecondaryLevel() == -1 ||
                   writer->GetSecondaryLevel() < description->GetMinSecondaryLevel()) {
            return result;
        }
    }

    // A span may not enclose whole paragraphs, so an element whose two fields have different
    // parents is written as a div. Each end looks up the other, which makes both reach the same
    // choice. The test follows the fallback step, so a fallback of "span" is covered as well.
    if (tag == "span" || tag == "speech" || tag == "pause") {
        tag = "span";
        wxRichTextObject* start = isStart ? object : FindStartTagById(object);
        wxRichTextObject* end = isStart ? FindEndTagById(object) : object;
        if (start && end && start->GetParent() != end->GetParent())
            tag = "div";
    }

    // A tag without an end is complete after this branch: it is either self-closing or gets its
    // closing tag at once. One with an end is pushed on the writer's stack of open elements, to be
    // popped when the end field arrives.
    if (isStart || !description->HasEndTag()) {
        wxRichTextProperties properties;
        special.WriteToProperties(properties);
        const wxRichTextAttr attributes = object ? object->GetAttributes() : wxRichTextAttr();
        result += WriteElementStartTag(description, properties, attributes, tag, context, container, writer,
                                       description->IsSelfClosing());
        if (description->HasEndTag())
            writer->PushOpenElement(tag, wxString());
        else if (!description->IsSelfClosing())
            result += "</" + tag + ">";
    } else {
        // The popped name is not used for the closing tag, which relies on the name computed
        // above; the pop keeps the stack in step with the push made for the start.
        writer->PopOpenElement();
        result += "</" + tag + ">";
    }

    // The writer goes on to other content, so the mask it came with has to be put back.
    writer->SetCSSOutputMask(savedMask);
    if (description->IsBlockLevel() || description->GetNewlineAfter())
        result += "\n";
    return result;
}

// Nothing is left to write here, since an end tag has its own field and GetHTMLStart closes the
// elements that lack one.
wxString wxRichTextHTMLElementTemplate::GetHTMLEnd(const wxRichTextSpecialObject&, wxRichTextObject*, int)
{
    return wxString();
}

// Assembles the opening tag in a fixed order: id, class, further attributes, then one style
// attribute gathered from several sources. A null description is allowed and means no restrictions
// on paragraph CSS; a null writer is replaced by one with defaults.
wxString wxRichTextHTMLElementTemplate::WriteElementStartTag(const wxRichTextHTMLTagDescription* description,
                                                             const wxRichTextProperties& properties,
                                                             const wxRichTextAttr& attributes,
                                                             const wxString& tag, int,
                                                             wxRichTextParagraphLayoutBox* buffer,
                                                             wxRichTextHTMLAdvHandler* writer, bool selfClosing)
{
    wxRichTextHTMLAdvHandler defaults;
    if (!writer)
        writer = &defaults;
    wxString text = "<" + tag;

    const wxString id = properties.GetPropertyString("Id");
    if (!id.empty())
        text += " id=\"" + writer->MakeValidHTMLId(id) + "\"";

    wxString cssClass;
    // One style provides the class, with paragraph styles before character styles and those before
    // box styles. The "Style" property counts only when the attributes name none of them.
    if (!attributes.GetParagraphStyleName().empty()) {
        cssClass = writer->MakeCSSClassName(attributes.GetParagraphStyleName(), "P_");
    } else if (!attributes.GetCharacterStyleName().empty()) {
        cssClass = writer->MakeCSSClassName(attributes.GetCharacterStyleName(), "C_");
    } else if (!attributes.GetTextBoxAttr().GetBoxStyleName().empty()) {
        cssClass = writer->MakeCSSClassName(attributes.GetTextBoxAttr().GetBoxStyleName(), "B_");
    } else {
        const wxString style = properties.GetPropertyString("Style");
        if (!style.empty()) {
            // The property does not say which kind of style it names, so the style sheet is asked,
            // paragraph styles first. The paragraph prefix also remains when there is no sheet or
            // the name is unknown.
            wxString prefix = "P_";
            wxRichTextStyleSheet* sheet = buffer ? buffer->GetStyleSheet() : nullptr;
            if (sheet && !sheet->FindParagraphStyle(style)) {
                if (sheet->FindCharacterStyle(style))
                    prefix = "C_";
                else if (sheet->FindBoxStyle(style))
                    prefix = "B_";
            }
            cssClass = writer->MakeCSSClassName(style, prefix);
        }
    }
    const wxString extraClass = properties.GetPropertyString("Class");
    // The extra class joins the style's class after a space, so the element ends up with both.
    if (!extraClass.empty())
        cssClass += (cssClass.empty() ? "" : " ") + extraClass;
    if (!cssClass.empty())
        text += " class=\"" + cssClass + "\"";

    // The returned attributes bring their own leading spaces, so none is added here.
    text += writer->WriteAttributeText(properties);

    wxString css = writer->PropertiesCSS(properties);
    // Puts a single space between non-empty parts: "color: red;" and "margin: 0;" give "color:
    // red; margin: 0;". Empty parts leave no gap.
    auto join = [&css](const wxString& more) {
        if (!more.empty())
            css += (css.empty() ? "" : " ") + more;
    };
    join(writer->CharacterCSS(attributes));
    if (!description || description->GetWriteParagraphStyle()) {
        const int mask = writer->GetCSSOutputMask();
        // If the element has no alignment of its own, the alignment bit is cleared for this one
        // call: a mask of 0x8F becomes 0x0F. The mask is restored right after, so the box CSS sees
        // the full setting.
        if (description && description->GetOmitDefaultAlignment() && !attributes.HasAlignment())
            writer->SetCSSOutputMask(mask & ~wxRichTextHTMLAdvHandler::CSSAlignment);
        join(writer->ParagraphCSS(attributes));
        writer->SetCSSOutputMask(mask);
    }
    join(writer->BoxCSS(attributes));
    css.Trim(true).Trim(false);
    if (!css.empty())
        text += " style=\"" + css + "\"";

    if (selfClosing)
        text += "/";
    text += ">";
    return text;
}

wxString wxRichTextHTMLElementTemplate::GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject*,
                                                    int, wxRichTextParagraphLayoutBox*, wxRichTextODTHandler*)
{
    // A possible line break becomes a zero-width space, which allows a break without showing
    // anything. Other tags leave no trace in ODT output.
    if (special.GetProperty(kActualTag) == "wbr")
        return wxString(wxUniChar(0x200B));
    return wxString();
}

wxString wxRichTextHTMLElementTemplate::GetODTEnd(const wxRichTextSpecialObject&, wxRichTextObject*, int)
{
    return wxString();
}

wxString wxRichTextHTMLElementTemplate::GetSSMLStart(const wxRichTextSpecialObject&, wxRichTextObject* object,
                                                     int context, wxRichTextParagraphLayoutBox*,
                                                     wxRichTextSSMLHandler* writer)
{
    // The speech writer decides from the object what to write; without a writer the element is
    // left out.
    return writer ? writer->WriteSpeechElement(this, context, object) : wxString();
}

bool IsAtParagraphStart(wxRichTextObject* object)
{
    return IsAtParagraphEdge(object, true);
}

bool IsAtParagraphEnd(wxRichTextObject* object)
{
    return IsAtParagraphEdge(object, false);
}

bool IsElementStart(const wxRichTextObject* object)
{
    return Property(object, kStartTag) == kYes;
}

bool IsElementEnd(const wxRichTextObject* object)
{
    return Property(object, kEndTag) == kYes;
}

// Finds the end that belongs to a start by counting nested elements of the same tag within the
// container. For start, start, end, end the depth runs 1, 2, 1, 0, so the fourth field matches the
// first. An end with the same non-empty TagId takes precedence over the count, which keeps pairs
// together when elements overlap.
wxRichTextField* FindMatchingEndTag(wxRichTextObject* start)
{
    wxRichTextParagraphLayoutBox* container = ContainerOf(start);
    if (!container)
        return nullptr;
    const wxString tagId = Property(start, kTagId);
    const wxString tag = Property(start, kActualTag);
    int depth = 0;
    wxRichTextField* candidate = nullptr;
    bool candidateTaken = false;
    wxRichTextField* matched = nullptr;
    WalkObjects(container, 0, start, [&](wxRichTextObject* object) {
        if (object == start) {
            depth = 1;
            return true;
        }
        if (Property(object, kActualTag) != tag)
            return true;
        if (IsElementStart(object)) {
            ++depth;
        } else if (IsElementEnd(object)) {
            --depth;
            const wxString objectId = Property(object, kTagId);
            // An equal id settles the matter at whatever depth it occurs and ends the walk.
            if (!objectId.empty() && objectId == tagId) {
                matched = wxDynamicCast(object, wxRichTextField);
                if (!matched)
                    matched = candidate;
                return false;
            }
            // Only the first end that brings the depth to zero is remembered. The walk still goes
            // on, because an end with the right id may follow.
            if (depth == 0 && !candidateTaken) {
                candidate = wxDynamicCast(object, wxRichTextField);
                candidateTaken = true;
            }
        }
        return true;
    });
    return matched ? matched : candidate;
}

// Unlike FindMatchingEndTag, this does not count nesting; it compares tag and id, and can leave
// the container to search the whole buffer.
wxRichTextField* FindEndTagById(wxRichTextObject* start)
{
    return FindById(start, kEndTag, true);
}

wxRichTextField* FindStartTagById(wxRichTextObject* end)
{
    return FindById(end, kStartTag, false);
}

// Goes backwards through the end's own paragraph to the nearest earlier start of the same tag.
// Null when the end is not directly in a paragraph or no start fits.
wxRichTextField* FindStartTagInParagraph(wxRichTextObject* end)
{
    auto* paragraph = end ? wxDynamicCast(end->GetParent(), wxRichTextParagraph) : nullptr;
    if (!paragraph)
        return nullptr;
    const wxString tag = Property(end, kActualTag);
    const wxString tagId = Property(end, kTagId);
    wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().Find(end);
    if (node)
        node = node->GetPrevious();
    for (; node; node = node->GetPrevious()) {
        auto* field = wxDynamicCast(node->GetData(), wxRichTextField);
        if (!field || Property(field, kActualTag) != tag || !IsElementStart(field))
            continue;
        const wxString fieldId = Property(field, kTagId);
        // A missing id on either side is accepted as a match; two ids that differ are not, and the
        // search moves on to an earlier start.
        if (tagId.empty() || fieldId.empty() || fieldId == tagId)
            return field;
    }
    return nullptr;
}

bool ElementHasEndTag(const wxRichTextObject* object)
{
    const wxRichTextHTMLTagDescription* description = FindTagDescription(Property(object, kActualTag));
    return description && description->HasEndTag();
}

// Removes a start together with its matching end in one undo batch, leaving the content between
// them in place. An object without a partner is removed alone.
bool DeleteElement(wxRichTextCtrl* control, wxRichTextObject* object)
{
    if (!control || !object)
        return false;
    auto* field = wxDynamicCast(object, wxRichTextField);
    wxRichTextField* partner = field ? FindMatchingEndTag(field) : nullptr;
    control->BeginBatchUndo(_("Delete Object"));
    // Remove takes positions within the focused container, so the focus must be on the one that
    // holds the object.
    if (wxRichTextParagraphLayoutBox* container = ContainerOf(object))
        control->SetFocusObject(container);
    // The end first, so that the start's position still holds when it goes.
    if (partner && partner != object) {
        // A field occupies one position, so removing from its start to the next position takes
        // exactly the field.
        const long partnerStart = partner->GetRange().GetStart();
        control->Remove(partnerStart, partnerStart + 1);
    }
    const long start = object->GetRange().GetStart();
    control->Remove(start, start + 1);
    control->EndBatchUndo();
    return true;
}

// Does the work of DeleteElement on a container without a control, and without an undo batch. The
// container must be the one holding the object, because the ranges are positions in it.
bool DeleteElementRanges(wxRichTextParagraphLayoutBox* container, wxRichTextObject* object)
{
    if (!container || !object)
        return false;
    wxRichTextField* partner = FindMatchingEndTag(object);
    // Copied before anything is deleted. The partner lies further on, so deleting it first leaves
    // these positions correct, and the ranges need updating just once at the end.
    const wxRichTextRange ownRange = object->GetRange();
    if (partner && partner != object)
        container->DeleteRange(partner->GetRange());
    container->DeleteRange(ownRange);
    container->UpdateRanges();
    return true;
}

// Selects from the start field through its end field, both included: fields at 4 and 9 give a
// selection from 4 to 10.
bool SelectElement(wxRichTextCtrl* control, wxRichTextObject* object)
{
    if (!control || !object)
        return false;
    wxRichTextParagraphLayoutBox* container = ContainerOf(object);
    if (container)
        control->SetFocusObject(container);
    const long position = object->GetRange().GetStart();
    control->SetInsertionPoint(position);
    wxRichTextField* end = wxDynamicCast(object, wxRichTextField) ? FindEndTagById(object) : nullptr;
    // A selection cannot reach into another container, so an end found elsewhere is ignored and
    // the object is selected alone.
    if (end && ContainerOf(end) == container)
        control->SetSelection(position, end->GetRange().GetStart() + 1);
    else
        control->SetSelection(position, position + 1);
    return true;
}

// Mode 1 gives the tag followed by its described properties, mode 3 the properties alone, and
// other modes the tag alone. A tag "section" whose one described property is Level 2 reads
// "section | level=2" in mode 1 and "level=2" in mode 3. Without properties, mode 1 falls back to
// the tag and mode 3 to an empty label.
wxString FormatElementLabel(const wxString& tag, int mode, const wxRichTextProperties& properties)
{
    if (mode != 1 && mode != 3)
        return tag;
    const wxString head = mode == 1 ? tag : wxString();
    wxString list;
    for (const auto& pair : DescribedProperties(properties, "yes")) {
        if (!list.empty())
            list += "; ";
        list += pair.first.Lower() + "=" + pair.second;
    }
    if (!head.empty() && !list.empty())
        return head + " | " + list;
    return list.empty() ? head : list;
}

// Replaces whatever the caller's attributes held with the shared defaults and returns the same
// object. The colour equals the one from GetBackgroundColour, so change both together.
wxRichTextAttr& MakeDefaultTagDisplayAttributes(wxRichTextAttr& attributes)
{
    attributes = wxRichTextSpecialObjectTemplate::GetSharedDefaultAttributes();
    attributes.SetBackgroundColour(wxColour(253, 251, 204));
    return attributes;
}
