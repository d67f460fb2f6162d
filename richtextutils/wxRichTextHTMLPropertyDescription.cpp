/*
 * Keeps the descriptions of HTML and CSS properties and uses them to translate between an object's
 * stored properties, grid rows and written attributes. AddProperties copies described prototypes
 * into a row set and overlays the object's values; ApplyProperties takes the rows back, removing
 * emptied texts. For output, GetAttributeNameAndValue uses a description's own code generator if
 * it has one, else its HTML name and mapped value. The registry owns its descriptions, each
 * description owns its generator, and the registry constructed last is the one reached through
 * sm_current.
 */
#include "richtextutils/wxRichTextHTMLPropertyDescription.h"

#include "richtextutils/wxPropertyEditorData.h"
#include "formats/wxRichTextHTMLAdvHandler.h"

#include <wx/image.h>

wxRichTextHTMLPropertyDescriptionRegistry* wxRichTextHTMLPropertyDescriptionRegistry::sm_current = nullptr;

namespace {

// Passing the variant through a property gives the same text as the property's own
// GetValueAsString, whatever the variant's type.
wxString VariantText(const wxVariant& value)
{
    tlProperty property;
    property.SetValue(value);
    return property.GetValueAsString();
}

wxBitmap MakeRegistryPicture()
{
    // Three rows of a grid: a label cell and a value cell each.
    wxImage image(24, 24);
    // The alpha channel has to exist before SetAlpha is called below.
    image.InitAlpha();
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            // Horizontal lines fall at y = 3, 9, 15 and 21, which bound three rows of five pixels.
            // With the vertical lines at x = 2, 10 and 21, labels fill x = 3 to 9 and values x =
            // 11 to 20.
            const bool rowLine = (y - 3) % 6 == 0 && y >= 3 && y <= 21;
            const bool columnLine = (x == 2 || x == 10 || x == 21) && y >= 3 && y <= 21;
            if (rowLine && x >= 2 && x <= 21) {
                image.SetRGB(x, y, 0x40, 0x40, 0x80);
                image.SetAlpha(x, y, wxIMAGE_ALPHA_OPAQUE);
            } else if (columnLine) {
                image.SetRGB(x, y, 0x40, 0x40, 0x80);
                image.SetAlpha(x, y, wxIMAGE_ALPHA_OPAQUE);
            } else if (x > 2 && x < 21 && y > 3 && y < 21) {
                const bool label = x < 10;
                image.SetRGB(x, y, label ? 0xD9 : 0xFF, label ? 0xDA : 0xFF, 0xFF);
                image.SetAlpha(x, y, wxIMAGE_ALPHA_OPAQUE);
            } else {
                image.SetAlpha(x, y, wxIMAGE_ALPHA_TRANSPARENT);
            }
        }
    }
    return wxBitmap(image);
}

} // namespace

bool wxRichTextPhonemePropertyCodeGenerator::GenerateAttribute(
    const wxRichTextHTMLPropertyDescription& description, wxRichTextHTMLAdvHandler* writer,
    const wxRichTextProperties& objectProperties, const wxVariant& value, wxString& name, wxString& valueText)
{
    // The value passed in just decides whether to write anything; the text comes from the object's
    // two properties below.
    if (value.IsNull() || VariantText(value).empty())
        return false;
    // Both lists are read whichever attribute is being written, so the transcription and alphabet
    // attributes come from the same choice when the writer and properties are the same.
    const wxString phonemes = objectProperties.GetPropertyString("Phoneme");
    const wxString alphabets = objectProperties.GetPropertyString("Alphabet");
    wxArrayString chosenPhonemes;
    wxArrayString chosenAlphabets;
    const wxRichTextHTMLAdvHandler acceptsAll;
    // With no writer, a default-constructed handler makes the choice.
    const wxRichTextHTMLAdvHandler* chooser = writer ? writer : &acceptsAll;
    if (!chooser->ChoosePhonemes(phonemes, alphabets, chosenPhonemes, chosenAlphabets) ||
        chosenPhonemes.IsEmpty())
        return false;
    name = description.GetHTMLName();
    valueText = name == "ssml:ph" ? chosenPhonemes[0] : chosenAlphabets[0];
    return true;
}

wxRichTextHTMLPropertyDescription::wxRichTextHTMLPropertyDescription(const tlProperty& property, int kind,
                                                                     const wxString& htmlName)
    : m_property(property), m_kind(kind), m_htmlName(htmlName)
{
}

wxRichTextHTMLPropertyDescription::wxRichTextHTMLPropertyDescription(
    const wxRichTextHTMLPropertyDescription& other)
    : wxObject()
{
    Copy(other);
}

wxRichTextHTMLPropertyDescription&
wxRichTextHTMLPropertyDescription::operator=(const wxRichTextHTMLPropertyDescription& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

wxRichTextHTMLPropertyDescription::~wxRichTextHTMLPropertyDescription()
{
    delete m_codeGenerator;
}

void wxRichTextHTMLPropertyDescription::Copy(const wxRichTextHTMLPropertyDescription& other)
{
    m_property = other.m_property;
    m_kind = other.m_kind;
    m_htmlName = other.m_htmlName;
    m_minHTMLLevel = other.m_minHTMLLevel;
    m_choiceLabels = other.m_choiceLabels;
    m_choiceValues = other.m_choiceValues;
    // Each description needs a generator of its own, because its destructor deletes it; sharing
    // the pointer would delete it twice.
    SetCodeGenerator(other.m_codeGenerator ? other.m_codeGenerator->Clone() : nullptr);
}

// Takes ownership and deletes the generator held before; null leaves the description with none.
void wxRichTextHTMLPropertyDescription::SetCodeGenerator(wxRichTextHTMLPropertyCodeGenerator* generator)
{
    // Setting the generator already held must do nothing, or it would be deleted and then kept.
    if (generator == m_codeGenerator)
        return;
    delete m_codeGenerator;
    m_codeGenerator = generator;
}

wxRichTextHTMLPropertyDescriptionRegistry::wxRichTextHTMLPropertyDescriptionRegistry()
{
    sm_current = this;
}

wxRichTextHTMLPropertyDescriptionRegistry::~wxRichTextHTMLPropertyDescriptionRegistry()
{
    // Destroying an older registry leaves a newer one current. If A and then B were created,
    // deleting A keeps B, while deleting B leaves none rather than going back to A.
    if (sm_current == this)
        sm_current = nullptr;
    for (wxRichTextHTMLPropertyDescription* description : m_descriptions)
        delete description;
}

// Searches in the order of adding, so with duplicate names the first one added is found.
int wxRichTextHTMLPropertyDescriptionRegistry::FindDescriptionIndex(const wxString& name) const
{
    for (size_t i = 0; i < m_descriptions.size(); ++i) {
        if (m_descriptions[i]->GetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

wxRichTextHTMLPropertyDescription*
wxRichTextHTMLPropertyDescriptionRegistry::FindDescription(const wxString& name) const
{
    const int index = FindDescriptionIndex(name);
    return index == -1 ? nullptr : m_descriptions[index];
}

wxRichTextHTMLPropertyDescription* wxRichTextHTMLPropertyDescriptionRegistry::AddDescription(
    const wxRichTextHTMLPropertyDescription& description)
{
    // The caller's description is copied, and the returned pointer stays owned by the registry, so
    // it is valid until the registry is destroyed and must not be deleted.
    auto* copy = new wxRichTextHTMLPropertyDescription(description);
    if (!copy->GetHTMLName().empty()) {
        const wxString label =
            copy->GetKind() == wxRichTextHTMLPropertyDescription::KindCSS ? "CSS name:" : "HTML attribute:";
        // Help "Text colour." on a CSS description with the HTML name "color" becomes "Text
        // colour. CSS name: color".
        copy->GetProperty().SetHelp(copy->GetProperty().GetHelp() + " " + label + " " + copy->GetHTMLName());
    }
    m_descriptions.push_back(copy);
    return copy;
}

bool wxRichTextHTMLPropertyDescriptionRegistry::MatchesAnyPattern(const wxArrayString& patterns,
                                                                  const wxString& text)
{
    // No patterns means no restriction. Otherwise one match is enough, and a pattern with * or ?
    // has to cover the whole text: "speech*" takes "speechproperties" but not "myspeech".
    if (patterns.IsEmpty())
        return true;
    for (const wxString& pattern : patterns) {
        if (text.Matches(pattern))
            return true;
    }
    return false;
}

bool wxRichTextHTMLPropertyDescriptionRegistry::AddProperties(tlProperties& set,
                                                              const wxRichTextProperties& objectProperties,
                                                              int kindMask,
                                                              const wxArrayString& groupPatterns)
{
    for (const wxRichTextHTMLPropertyDescription* description : m_descriptions) {
        // Kinds are bits, so a mask can select several at once.
        if ((description->GetKind() & kindMask) == 0)
            continue;
        if (!MatchesAnyPattern(groupPatterns, description->GetProperty().GetGroup()))
            continue;
        // Starts from a copy of the prototype, so a property the object lacks shows the
        // description's default value.
        auto* property = new tlProperty(description->GetProperty());
        const int index = objectProperties.Find(description->GetName());
        if (index != wxNOT_FOUND) {
            wxVariant value = objectProperties[index];
            value.SetName(description->GetName());
            property->SetValue(value);
        }
        set.SetProperty(property);
    }
    // Runs after the loop so that it receives the complete set; the implementation below changes
    // nothing.
    UpdateChoices(set, &objectProperties);
    return true;
}

bool wxRichTextHTMLPropertyDescriptionRegistry::ApplyProperties(const tlProperties& set,
                                                                wxRichTextProperties& objectProperties,
                                                                const wxRichTextProperties*)
{
    // Worked out once before any row is written, so a change to "ActualTag" or "Input type" in
    // this same set does not affect which empty texts are kept.
    const wxArrayString required = GetRequiredProperties(objectProperties);
    for (wxList::compatibility_iterator node = set.GetList().GetFirst(); node; node = node->GetNext()) {
        const auto* property = static_cast<const tlProperty*>(node->GetData());
        const wxString name = property->GetName();
        // Rows without a description are skipped, leaving the object's property of that name as it
        // was.
        if (!FindDescription(name))
            continue;
        const wxVariant& value = property->GetValue();
        // Removal is for empty strings alone: a false or a zero is stored like other values, and a
        // required property is stored even when empty.
        if (value.GetType() == "string" && value.GetString().empty() && required.Index(name) == wxNOT_FOUND) {
            const int index = objectProperties.Find(name);
            if (index != wxNOT_FOUND)
                objectProperties.GetProperties().RemoveAt(index);
            continue;
        }
        // The row is const, so the name is set on a copy; SetProperty uses the variant's name to
        // find the entry to replace.
        wxVariant stored = value;
        stored.SetName(name);
        objectProperties.SetProperty(stored);
    }
    return true;
}

bool wxRichTextHTMLPropertyDescriptionRegistry::UpdateChoices(tlProperties&, const wxRichTextProperties*)
{
    return false;
}

bool wxRichTextHTMLPropertyDescriptionRegistry::GetDynamicChoices(const tlProperties&,
                                                                  const wxRichTextProperties*,
                                                                  const wxString&, wxArrayString&)
{
    return false;
}

bool wxRichTextHTMLPropertyDescriptionRegistry::GetBitmap(wxBitmap& bitmap, const wxString&,
                                                          const wxRichTextProperties*)
{
    bitmap = MakeRegistryPicture();
    return bitmap.IsOk();
}

wxArrayString wxRichTextHTMLPropertyDescriptionRegistry::GetRequiredProperties(
    const wxRichTextProperties& objectProperties) const
{
    wxArrayString required;
    // For an input element of type image, the alternative text stays in the object even when it is
    // empty.
    if (objectProperties.GetPropertyString(wxS("ActualTag")) == wxS("input") &&
        objectProperties.GetPropertyString(wxS("Input type")) == wxS("image"))
        required.Add("Image alt text");
    return required;
}

bool wxRichTextHTMLPropertyDescriptionRegistry::UsesPlainEditor(wxPropertyEditorData*,
                                                                tlProperty* property) const
{
    if (!property)
        return true;
    // The two choice kinds answer false; other kinds, and a null property, answer true.
    const wxString& kind = property->GetEditorKind();
    return kind != "choice" && kind != "editablechoice";
}

bool wxRichTextHTMLPropertyDescriptionRegistry::EditProperty(wxPropertyEditorData* data, wxWindow* parent,
                                                             tlProperty* property, const wxVariant& value,
                                                             wxVariant& newValue)
{
    // Hands the edit back to the data object. When that is a wxRichTextHTMLPropertyData already
    // editing through the registry, its flag sends this call on to the base-class editors.
    return data && data->EditPropertyValue(parent, property, value, newValue);
}

wxString wxRichTextHTMLPropertyDescriptionRegistry::MapChoiceValue(
    const wxRichTextHTMLPropertyDescription& description, const wxString& text)
{
    // Labels and values are paired by index. With labels "Yes", "No" and the one value "1", "Yes"
    // gives "1", while "No" has no partner and passes unchanged, as does text that is not a label.
    const int index = description.GetChoiceLabels().Index(text);
    if (index == wxNOT_FOUND || static_cast<size_t>(index) >= description.GetChoiceValues().GetCount())
        return text;
    return description.GetChoiceValues()[index];
}

bool wxRichTextHTMLPropertyDescriptionRegistry::GetAttributeNameAndValue(
    const wxRichTextHTMLPropertyDescription& description, wxRichTextHTMLAdvHandler* writer,
    const wxRichTextProperties& objectProperties, const wxVariant& value, wxString& name, wxString& valueText)
{
    // A generator replaces the fixed rule entirely, and its false means no attribute is written.
    // The fixed rule below returns true even when the text is empty.
    if (description.GetCodeGenerator())
        return description.GetCodeGenerator()->GenerateAttribute(description, writer, objectProperties, value,
                                                                 name, valueText);
    name = description.GetHTMLName();
    // Choice labels are looked up for string values only; other types are turned into text
    // directly.
    if (value.GetType() == "string")
        valueText = MapChoiceValue(description, value.GetString());
    else
        valueText = VariantText(value);
    return true;
}
