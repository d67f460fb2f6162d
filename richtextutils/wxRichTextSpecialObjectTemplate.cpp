/*
 * Builds wxRichTextField objects for one kind of special object and gives the default answers that
 * a concrete kind overrides. The data of a wxRichTextSpecialObject is written into the properties
 * of a field that carries the template's name, either directly in a container or through a
 * wxRichTextCtrl. AppendObject, ReplaceObject and InsertIntoControl call UpdateLabel before that
 * write, so whatever it sets travels with the field; CreateObject, InsertObject and WriteToControl
 * take the special object as const and store it as it stands. The remaining queries about look,
 * export and links mostly return a fixed neutral value, so a kind overrides just those in which it
 * differs.
 */
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"

#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/richtext/richtextctrl.h>
#include <wx/settings.h>

// The abstract form of the macro registers the class for wxDynamicCast without a factory function,
// which could not compile because Clone, EditProperties and GetMenuLabel are pure virtual.
wxIMPLEMENT_ABSTRACT_CLASS(wxRichTextSpecialObjectTemplate, wxObject);

namespace {

// One source for the content colour, so that the constructor's highlight attributes and
// GetDefaultContentAttributes start out equal.
wxColour ContentBackground()
{
    return wxColour(0xD9, 0xDA, 0xFF);
}

// Two hex digits for each channel, padded with a zero: (217, 218, 255) gives "#D9DAFF" and a
// channel of 8 gives "08". Alpha is dropped. GetHTMLPageStart runs AdjustColours first, so the
// channels read here belong to a colour that has been set.
wxString HtmlColour(const wxColour& colour)
{
    return wxString::Format("#%02X%02X%02X", colour.Red(), colour.Green(), colour.Blue());
}

} // namespace

wxRichTextSpecialObjectTemplate::wxRichTextSpecialObjectTemplate()
{
    m_contentAttributes.SetBackgroundColour(ContentBackground());
}

// The members start out default-constructed and Copy then assigns them. The wxObject base is built
// fresh instead of being copied from the other template.
wxRichTextSpecialObjectTemplate::wxRichTextSpecialObjectTemplate(const wxRichTextSpecialObjectTemplate& other)
    : wxObject()
{
    Copy(other);
}

wxRichTextSpecialObjectTemplate&
wxRichTextSpecialObjectTemplate::operator=(const wxRichTextSpecialObjectTemplate& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

// Returns the property as it sits in the default set, so the caller can go on configuring it. For
// a name already present that is the same tlProperty as before, which keeps pointers from earlier
// calls usable.
tlProperty* wxRichTextSpecialObjectTemplate::AddProperty(const wxString& name, const wxString& defaultValue,
                                                         const wxString& help)
{
    auto* property = new tlProperty(help, wxVariant(defaultValue, name));
    property->SetCategory(wxString());
    tlProperty* existing = m_defaultProperties.FindProperty(name);
    if (existing) {
        // In place: the definition replaces the old one, the default value with it.
        existing->Copy(*property);
        // Copy has taken over the contents, so the temporary is freed here; on the other path the
        // new property itself goes into the set and must not be deleted.
        delete property;
        return existing;
    }
    return m_defaultProperties.SetProperty(property);
}

// Shared by the copy constructor and the assignment operator, so a new data member has to be added
// here or copies of a template will lack it.
void wxRichTextSpecialObjectTemplate::Copy(const wxRichTextSpecialObjectTemplate& other)
{
    if (this == &other)
        return;
    m_name = other.m_name;
    m_displayName = other.m_displayName;
    m_description = other.m_description;
    m_defaultProperties = other.m_defaultProperties;
    m_options = other.m_options;
    m_bitmap = other.m_bitmap;
    // Just the pointer is copied: afterwards both templates refer to the same field type, and
    // neither deletes it.
    m_fieldType = other.m_fieldType;
    m_contentAttributes = other.m_contentAttributes;
}

// Returns null for an invalid special object and also for a template without a usable bitmap, so
// SetBitmap must come before the first object is created. The caller has to hand the field to a
// container or delete it.
wxRichTextObject* wxRichTextSpecialObjectTemplate::CreateObject(const wxRichTextSpecialObject& special,
                                                                const wxRichTextAttr& attributes)
{
    if (!special.IsValid() || !m_bitmap.IsOk())
        return nullptr;
    auto* field = new wxRichTextField(m_name);
    field->SetAttributes(attributes);
    // The properties are written straight into the new field's own set, so the field does not
    // refer back to the special object afterwards.
    special.WriteToProperties(field->GetProperties());
    return field;
}

// UpdateLabel is not called here, since the special object is const; a caller that wants fresh
// display properties has to update them beforehand. On a null result the container is unchanged.
wxRichTextObject* wxRichTextSpecialObjectTemplate::InsertObject(wxRichTextCompositeObject* container,
                                                                const wxRichTextSpecialObject& special,
                                                                wxRichTextObject* before,
                                                                const wxRichTextAttr& attributes)
{
    if (!container)
        return nullptr;
    wxRichTextObject* object = CreateObject(special, attributes);
    if (!object)
        return nullptr;
    // The toolkit's insertion puts an object in front of everything when `before` is not found.
    if (before && container->GetChildren().Find(before))
        container->InsertChild(object, before);
    else
        container->AppendChild(object);
    return object;
}

// Goes through the control instead of the buffer, and the control builds the field itself from the
// name and properties; CreateObject and its bitmap check are not involved.
bool wxRichTextSpecialObjectTemplate::WriteToControl(wxRichTextCtrl* control, const wxRichTextRange& range,
                                                     const wxRichTextSpecialObject& special,
                                                     const wxRichTextAttr& attributes)
{
    // The range (-1, -1) is the toolkit's "no range" value and names no place to insert at.
    if (!control || !special.IsValid() || range == wxRichTextRange(-1, -1))
        return false;
    wxRichTextProperties properties;
    special.WriteToProperties(properties);
    // The selection is dropped first, so the write is a plain insertion and not an action on
    // selected text. Only the start of the range counts: with (5, 9) the field goes in at 5 and
    // the text up to 9 stays.
    control->SelectNone();
    control->SetInsertionPoint(range.GetStart());
    control->WriteField(m_name, properties, attributes);
    return true;
}

// The special object is not const because UpdateLabel may change it; the caller sees those changes
// even when creation then fails and null is returned.
wxRichTextObject* wxRichTextSpecialObjectTemplate::AppendObject(wxRichTextCompositeObject* container,
                                                                wxRichTextSpecialObject& special,
                                                                const wxRichTextAttr& attributes)
{
    if (!container)
        return nullptr;
    UpdateLabel(special);
    wxRichTextObject* object = CreateObject(special, attributes);
    if (object)
        container->AppendChild(object);
    return object;
}

// Works on the buffer directly. Each check that can fail comes before the new field is allocated,
// so a null result leaves the old object in place and nothing to free. After success the pointer
// passed in is dangling and callers must go on with the returned field.
wxRichTextField* wxRichTextSpecialObjectTemplate::ReplaceObject(wxRichTextObject* object)
{
    // A null object, one without a parent and one whose parent is not a composite all end up as
    // null here.
    auto* parent = object ? wxDynamicCast(object->GetParent(), wxRichTextCompositeObject) : nullptr;
    if (!parent)
        return nullptr;
    wxRichTextSpecialObject special;
    if (!special.ReadFromObject(object) || !special.IsValid())
        return nullptr;
    // The object becomes one of this kind, whatever (or nothing) its old text named.
    special.SetTemplateName(m_name);
    // Runs after the template name is set, so an override sees the object as one of this kind
    // already.
    UpdateLabel(special);

    wxRichTextObjectList::compatibility_iterator node = parent->GetChildren().Find(object);
    if (!node)
        return nullptr;
    auto* field = new wxRichTextField(m_name);
    special.WriteToProperties(field->GetProperties());
    // Swapping the pointer inside the list node keeps the position among the siblings. The node
    // does not free what it held, hence the explicit delete below.
    node->SetData(field);
    // AppendChild and InsertChild would set the parent, but writing to the node bypasses them, so
    // it is set by hand.
    field->SetParent(parent);
    delete object;
    return field;
}

// The usual way to insert without a dialog: refresh the label, then write with empty attributes,
// so no formatting is imposed from here. Validity is tested first so that UpdateLabel overrides
// get a valid object.
bool wxRichTextSpecialObjectTemplate::InsertIntoControl(wxRichTextCtrl* control, const wxRichTextRange& range,
                                                        wxRichTextSpecialObject& special)
{
    if (!special.IsValid())
        return false;
    UpdateLabel(special);
    return WriteToControl(control, range, special, wxRichTextAttr());
}

// Starts from a special object made for this template and lays the spec over it. A string that is
// not a special-object spec is ignored, and the editor then opens on the template's own object.
// False can mean an invalid object as well as a result of false from EditProperties.
bool wxRichTextSpecialObjectTemplate::EditPropertiesFromSpec(wxRichTextCtrl* control,
                                                             const wxString& fieldTypeSpec,
                                                             const wxRichTextRange& range,
                                                             wxRichTextObject* object)
{
    wxRichTextSpecialObject special(this);
    if (IsSpecialObjectFieldType(fieldTypeSpec))
        special.ParseFieldTypeSpec(fieldTypeSpec);
    if (!special.IsValid())
        return false;
    return EditProperties(control, special, range, object);
}

bool wxRichTextSpecialObjectTemplate::CanEditProperties(wxRichTextObject*) const
{
    return true;
}

// With false, InsertObjectByTemplateName inserts at once; a kind that returns true gets its
// EditProperties called instead. That caller passes null, so an override must not rely on having
// an object.
bool wxRichTextSpecialObjectTemplate::EditOnInsert(wxRichTextObject*) const
{
    return false;
}

bool wxRichTextSpecialObjectTemplate::UsesLinkCursor(wxRichTextObject* WXUNUSED(object)) const
{
    return true;
}

bool wxRichTextSpecialObjectTemplate::HasTooltip(wxRichTextObject*) const
{
    return false;
}

wxString wxRichTextSpecialObjectTemplate::GetTooltipHTML(wxRichTextObject*, const wxColour&,
                                                         const wxColour&) const
{
    return wxString();
}

// Fills in just the colour that is not set; two valid colours come back untouched.
bool wxRichTextSpecialObjectTemplate::AdjustColours(wxColour& background, wxColour& text) const
{
    const bool backgroundOk = background.IsOk();
    const bool textOk = text.IsOk();
    if (backgroundOk && textOk)
        return true;
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour windowText = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    if (!backgroundOk && !textOk) {
        background = window;
        text = windowText;
    } else if (!backgroundOk) {
        // A text colour equal to the system's text colour is paired with the system window colour,
        // which keeps the user's theme. Otherwise the choice is black or white: where the system
        // text is black, white text gets a black background. Black text under a theme with light
        // text gets white.
        if (text == windowText)
            background = window;
        else
            background = text == *wxBLACK ? *wxWHITE : *wxBLACK;
    } else {
        // The mirror case: with a white window colour, a black background fails this test and gets
        // white text.
        if (background == window)
            text = windowText;
        else
            text = background == *wxBLACK ? *wxWHITE : *wxBLACK;
    }
    return true;
}

wxString wxRichTextSpecialObjectTemplate::GetHTMLPageStart(const wxColour& background,
                                                           const wxColour& text) const
{
    // AdjustColours writes through its references, so it works on copies and the caller's colours
    // stay as they were. Unset colours are therefore allowed as arguments.
    wxColour backgroundColour(background);
    wxColour textColour(text);
    AdjustColours(backgroundColour, textColour);
    return "<html><head><meta charset=\"UTF-8\"></head><body bgcolor=\"" + HtmlColour(backgroundColour) +
           "\" text=\"" + HtmlColour(textColour) + "\">";
}

bool wxRichTextSpecialObjectTemplate::HighlightsContent(wxRichTextObject*) const
{
    return false;
}

// Empty attributes, independent of the highlight attributes stored in the template; those are read
// through GetContentHighlightAttributes.
wxRichTextAttr wxRichTextSpecialObjectTemplate::GetContentAttributes(wxRichTextObject*) const
{
    return wxRichTextAttr();
}

bool wxRichTextSpecialObjectTemplate::IsVisible(wxRichTextObject*) const
{
    return true;
}

bool wxRichTextSpecialObjectTemplate::UsesCharacterStyle(wxRichTextObject*) const
{
    return false;
}

bool wxRichTextSpecialObjectTemplate::HasContent(wxRichTextObject*) const
{
    return false;
}

// No bits set by default. The CanExport functions below answer separately and do not consult these
// flags.
int wxRichTextSpecialObjectTemplate::GetExportFlags(const wxRichTextSpecialObject&, wxRichTextObject*,
                                                    int) const
{
    return 0;
}

// Export is off for the four formats until a kind opts in. The start and end functions are not
// tied to this answer, so a kind that overrides GetHTMLStart has to override this one too if it is
// to report HTML support; the same goes for ODT, text and SSML.
bool wxRichTextSpecialObjectTemplate::CanExportHTML(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return false;
}

bool wxRichTextSpecialObjectTemplate::CanExportODT(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return false;
}

bool wxRichTextSpecialObjectTemplate::CanExportText(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return false;
}

bool wxRichTextSpecialObjectTemplate::CanExportSSML(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return false;
}

wxString wxRichTextSpecialObjectTemplate::GetHTMLStart(const wxRichTextSpecialObject&, wxRichTextObject*, int,
                                                       wxRichTextParagraphLayoutBox*,
                                                       wxRichTextHTMLAdvHandler*)
{
    return wxString();
}

wxString wxRichTextSpecialObjectTemplate::GetHTMLEnd(const wxRichTextSpecialObject&, wxRichTextObject*, int)
{
    return wxString();
}

wxString wxRichTextSpecialObjectTemplate::GetODTStart(const wxRichTextSpecialObject&, wxRichTextObject*, int,
                                                      wxRichTextParagraphLayoutBox*, wxRichTextODTHandler*)
{
    return wxString();
}

wxString wxRichTextSpecialObjectTemplate::GetODTEnd(const wxRichTextSpecialObject&, wxRichTextObject*, int)
{
    return wxString();
}

wxString wxRichTextSpecialObjectTemplate::GetTextStart(const wxRichTextSpecialObject&, wxRichTextObject*, int)
{
    return wxString();
}

wxString wxRichTextSpecialObjectTemplate::GetTextEnd(const wxRichTextSpecialObject&, wxRichTextObject*, int)
{
    return wxString();
}

wxString wxRichTextSpecialObjectTemplate::GetSSMLStart(const wxRichTextSpecialObject&, wxRichTextObject*, int,
                                                       wxRichTextParagraphLayoutBox*, wxRichTextSSMLHandler*)
{
    return wxString();
}

wxString wxRichTextSpecialObjectTemplate::GetSSMLEnd(const wxRichTextSpecialObject&, wxRichTextObject*, int)
{
    return wxString();
}

bool wxRichTextSpecialObjectTemplate::ExpandObject(wxRichTextSpecialObject&, wxRichTextObject*, int)
{
    return false;
}

// The array is left untouched when the result is false, so a caller may pass one that already
// holds entries.
bool wxRichTextSpecialObjectTemplate::GetBookmarks(const wxRichTextSpecialObject&, wxArrayString&) const
{
    return false;
}

bool wxRichTextSpecialObjectTemplate::GetBookmarkPropertyNames(const wxRichTextSpecialObject&,
                                                               wxArrayString&) const
{
    return false;
}

bool wxRichTextSpecialObjectTemplate::IsFieldLike(wxRichTextObject*) const
{
    return true;
}

bool wxRichTextSpecialObjectTemplate::HasURL(wxRichTextObject*) const
{
    return false;
}

wxString wxRichTextSpecialObjectTemplate::GetURL(wxRichTextObject*) const
{
    return wxString();
}

// Does nothing, in step with HasURL returning false and GetURL returning an empty string; a kind
// with links overrides the three together.
void wxRichTextSpecialObjectTemplate::SetURL(wxRichTextObject*, const wxString&) {}

bool wxRichTextSpecialObjectTemplate::UpdateValue(const wxString&, tlProperties&)
{
    return false;
}

// Static, so it cannot ask a kind for its colour; GetDefaultAttributes puts the kind's own
// background over the one set here.
wxRichTextAttr wxRichTextSpecialObjectTemplate::GetSharedDefaultAttributes()
{
    wxRichTextAttr attributes;
    attributes.SetFontPointSize(8);
    attributes.SetFontFamily(wxFONTFAMILY_SWISS);
    attributes.SetFontStyle(wxFONTSTYLE_NORMAL);
    attributes.SetFontWeight(wxFONTWEIGHT_NORMAL);
    // wxTextAttr holds one size number and a flag for its unit; with the pixel flag off, the 8 is
    // read as points.
    attributes.RemoveFlag(wxTEXT_ATTR_FONT_PIXEL_SIZE);
    attributes.SetTextColour(*wxBLACK);
    attributes.SetBackgroundColour(wxColour(220, 220, 255));

    // A reference into the attributes, as is the padding below, so these calls change the result
    // directly. The border setters cover the four sides at once, while padding is set side by
    // side.
    wxTextAttrBorders& border = attributes.GetTextBoxAttr().GetBorder();
    border.SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
    border.SetWidth(1, wxTEXT_ATTR_UNITS_PIXELS);
    border.SetColour(wxColour(120, 120, 120));

    wxTextAttrDimensions& padding = attributes.GetTextBoxAttr().GetPadding();
    padding.GetLeft().SetValue(2, wxTEXT_ATTR_UNITS_PIXELS);
    padding.GetRight().SetValue(2, wxTEXT_ATTR_UNITS_PIXELS);
    padding.GetTop().SetValue(2, wxTEXT_ATTR_UNITS_PIXELS);
    padding.GetBottom().SetValue(2, wxTEXT_ATTR_UNITS_PIXELS);
    return attributes;
}

// GetBackgroundColour is virtual, so a kind that differs only in colour overrides that alone.
// Without an override the shared (220, 220, 255) becomes (225, 252, 255).
wxRichTextAttr wxRichTextSpecialObjectTemplate::GetDefaultAttributes() const
{
    wxRichTextAttr attributes = GetSharedDefaultAttributes();
    attributes.SetBackgroundColour(GetBackgroundColour());
    return attributes;
}

wxColour wxRichTextSpecialObjectTemplate::GetBackgroundColour() const
{
    return wxColour(225, 252, 255);
}

// Always built anew from the fixed colour; attributes given to SetContentHighlightAttributes do
// not show up here.
wxRichTextAttr wxRichTextSpecialObjectTemplate::GetDefaultContentAttributes() const
{
    wxRichTextAttr attributes;
    attributes.SetBackgroundColour(ContentBackground());
    return attributes;
}

bool wxRichTextSpecialObjectTemplate::DrawsAsText() const
{
    return false;
}

bool wxRichTextSpecialObjectTemplate::UsesSymbolHighlighting() const
{
    return true;
}

// Empty for kinds without a computed label. An override runs before the properties are written to
// the field, so changes made to the special object here are stored with it.
void wxRichTextSpecialObjectTemplate::UpdateLabel(wxRichTextSpecialObject&) {}

wxString wxRichTextSpecialObjectTemplate::GetObjectMenuLabel(const wxRichTextSpecialObject&) const
{
    return GetMenuLabel();
}
