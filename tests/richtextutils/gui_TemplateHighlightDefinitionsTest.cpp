/*
 * Checks the two directions between template kinds and a symbol highlight manager:
 * AddTemplateHighlightDefinitions makes definitions from the kinds in a registry, and
 * ApplyHighlightDefinitions writes edited definitions back to the kinds and their field types. A
 * kind and its definition are matched by display name. The fixture adds four kinds, three of them
 * with a field type. Field types and the display mode are shared by the whole process, so TearDown
 * has to put both back for later tests.
 */
#include "richtextutils/TemplateHighlightDefinitions.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "richtextutils/wxRichTextSymbolHighlightManager.h"

#include "SpecialObjectFixtures.h"

#include <gtest/gtest.h>

namespace {

using quobe::test::TestObjectTemplate;

// A kind whose answers to the two highlighting questions are fixed at construction, so that each
// combination can be set up without a real object; the object passed to HighlightsContent is
// ignored.
class HighlightKind : public TestObjectTemplate
{
public:
    HighlightKind(const wxString& name, const wxString& displayName, bool withBitmap, bool highlightsContent,
                  bool usesHighlighting = true)
        : TestObjectTemplate(name, withBitmap), m_highlightsContent(highlightsContent),
          m_usesHighlighting(usesHighlighting)
    {
        SetDisplayName(displayName);
    }
    bool HighlightsContent(wxRichTextObject*) const override { return m_highlightsContent; }
    bool UsesSymbolHighlighting() const override { return m_usesHighlighting; }

    bool m_highlightsContent;
    bool m_usesHighlighting;
};

wxRichTextAttr Background(const wxColour& colour)
{
    wxRichTextAttr attributes;
    attributes.SetBackgroundColour(colour);
    return attributes;
}

class TemplateHighlightTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_previousMode = wxRichTextFieldTypeSpecialObject::GetFieldDisplayMode();
        m_note = Add(new HighlightKind("quobe-hl-note", "Note", true, true), "note");
        m_plain = Add(new HighlightKind("quobe-hl-plain", "Plain", false, false), "plain");
        m_hidden = Add(new HighlightKind("quobe-hl-hidden", "Hidden", true, false, false), "hidden");
        // This kind uses highlighting but has no field type, so no definition may be made for it.
        Add(new HighlightKind("quobe-hl-none", "No field type", true, false), wxEmptyString);
        m_note->GetFieldType()->SetLabelOverride("N");
    }
    void TearDown() override
    {
        wxRichTextFieldTypeSpecialObject::SetFieldDisplayMode(m_previousMode);
        // The fourth kind is left out because Add registered no field type for it.
        for (const char* name : {"quobe-hl-note", "quobe-hl-plain", "quobe-hl-hidden"})
            wxRichTextBuffer::RemoveFieldType(name);
    }

    // Registers a field type with the label unless the label is empty.
    HighlightKind* Add(HighlightKind* kind, const wxString& label)
    {
        // The field type is registered under the kind's name, the same name TearDown removes it
        // by. The label later serves as the symbol of the kind's definition.
        if (!label.empty())
            RegisterSpecialObjectFieldType(kind, kind->GetName(), label, kind->GetBitmap());
        m_registry.Add(kind);
        return kind;
    }

    wxRichTextSpecialObjectTemplates m_registry;
    wxRichTextSymbolHighlightManager m_manager;
    HighlightKind* m_note = nullptr;
    HighlightKind* m_plain = nullptr;
    HighlightKind* m_hidden = nullptr;
    int m_previousMode = 0;
};

TEST_F(TemplateHighlightTest, AddsALockedDefinitionPerHighlightedKindWithoutOne)
{
    // This definition already covers the Plain kind by name, so the call must neither replace it
    // nor add a second one.
    const wxRichTextSymbolHighlightDefinition own("Plain", "mine", Background(*wxRED));
    m_manager.AddDefinition(own);
    // The look is cleared so that the later check on the field type proves the call filled in the
    // kind's default attributes.
    m_note->GetFieldType()->SetAttributes(wxRichTextAttr());

    AddTemplateHighlightDefinitions(&m_manager, &m_registry);

    // One definition was there and one is added, for Note. Plain is already covered, Hidden does
    // not use highlighting and the last kind has no field type.
    ASSERT_EQ(2u, m_manager.GetCount());
    EXPECT_TRUE(*m_manager.GetDefinition(0) == own);
    const wxRichTextSymbolHighlightDefinition* note = m_manager.GetDefinition(1);
    EXPECT_EQ("Note", note->GetName());
    EXPECT_EQ("note", note->GetSymbol());
    // The replacement symbol comes from the label override N given in SetUp, while the symbol
    // stays the field type's label.
    EXPECT_EQ("N", note->GetReplacementSymbol());
    EXPECT_TRUE(note->GetLocked());
    EXPECT_TRUE(note->GetEnabled());
    EXPECT_TRUE(note->GetAttributes() == m_note->GetDefaultAttributes());
    EXPECT_TRUE(m_note->GetFieldType()->GetOwnAttributes() == m_note->GetDefaultAttributes());
    EXPECT_TRUE(note->GetContentAttributesEnabled());
    EXPECT_TRUE(note->GetContentAttributes() == m_note->GetDefaultContentAttributes());

    // A second run finds every kind covered.
    AddTemplateHighlightDefinitions(&m_manager, &m_registry);
    EXPECT_EQ(2u, m_manager.GetCount());
    // Either argument may be null; these calls only have to return.
    AddTemplateHighlightDefinitions(nullptr, &m_registry);
    AddTemplateHighlightDefinitions(&m_manager, nullptr);
}

TEST_F(TemplateHighlightTest, AppliesEditedDefinitionsToFieldTypesAndKinds)
{
    AddTemplateHighlightDefinitions(&m_manager, &m_registry);
    // Hidden gets no definition from the call above, so one is added by hand. The manager then
    // holds Note, Plain and Hidden.
    m_manager.AddDefinition(wxRichTextSymbolHighlightDefinition("Hidden", "h", Background(*wxCYAN)));
    for (size_t i = 0; i < m_manager.GetCount(); ++i) {
        wxRichTextSymbolHighlightDefinition* definition = m_manager.GetDefinition(i);
        definition->SetAttributes(Background(*wxGREEN));
        definition->SetReplacementSymbol(definition->GetName() + "!");
        definition->SetContentAttributes(Background(*wxBLUE));
        // Content attributes are switched on for every definition, so finding them off for Plain
        // afterwards shows that applying the definitions turned them off.
        definition->SetContentAttributesEnabled(true);
    }
    // A copy taken before anything is applied, to compare with at the end.
    const wxRichTextAttr hiddenLook = m_hidden->GetFieldType()->GetOwnAttributes();

    struct Case
    {
        int mode;
        int noteStyle;
        int plainStyle;
    };
    for (const Case& item : {Case{wxRichTextFieldTypeSpecialObject::DisplayIcons,
                                  wxRichTextFieldTypeStandard::wxRICHTEXT_FIELD_STYLE_NO_BORDER,
                                  wxRichTextFieldTypeStandard::wxRICHTEXT_FIELD_STYLE_RECTANGLE},
                             Case{wxRichTextFieldTypeSpecialObject::DisplayName,
                                  wxRichTextFieldTypeStandard::wxRICHTEXT_FIELD_STYLE_RECTANGLE,
                                  wxRichTextFieldTypeStandard::wxRICHTEXT_FIELD_STYLE_RECTANGLE}}) {
        // The mode is set before the definitions are applied. Note has a bitmap, so it goes from
        // no border in the first pass to a rectangle in the second, which shows that applying
        // again updates the style.
        wxRichTextFieldTypeSpecialObject::SetFieldDisplayMode(item.mode);
        ApplyHighlightDefinitions(&m_manager, &m_registry);
        EXPECT_EQ(item.noteStyle, m_note->GetFieldType()->GetDisplayStyle()) << item.mode;
        // Without a picture a kind always shows as a labelled box.
        EXPECT_EQ(item.plainStyle, m_plain->GetFieldType()->GetDisplayStyle()) << item.mode;
    }

    for (HighlightKind* kind : {m_note, m_plain}) {
        const wxRichTextSymbolHighlightDefinition* definition =
            m_manager.GetDefinition(static_cast<size_t>(m_manager.FindIndexByName(kind->GetDisplayName())));
        EXPECT_TRUE(kind->GetFieldType()->GetOwnAttributes() == Background(*wxGREEN));
        EXPECT_EQ(kind->GetDisplayName() + "!", kind->GetFieldType()->GetLabelOverride());
        EXPECT_TRUE(kind->GetContentHighlightAttributes() == Background(*wxBLUE));
        // Applying also writes to the definitions: content attributes stay enabled for Note, which
        // highlights its content, and are disabled for Plain, which does not.
        EXPECT_EQ(kind->m_highlightsContent, definition->GetContentAttributesEnabled());
        EXPECT_FALSE(definition->GetCanModifyVirtualAttributes());
    }
    // A kind outside symbol highlighting keeps its look even when a definition carries its name.
    EXPECT_TRUE(m_hidden->GetFieldType()->GetOwnAttributes() == hiddenLook);
    // Only the definitions of kinds that take part in highlighting have this flag cleared; the one
    // for Hidden keeps it.
    EXPECT_TRUE(m_manager.GetDefinition(static_cast<size_t>(m_manager.FindIndexByName("Hidden")))
                    ->GetCanModifyVirtualAttributes());
}

} // namespace
