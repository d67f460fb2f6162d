// The registry of metadata elements the editor offers: the four standard elements, the language
// values built from the language table in two passes, and the relator list of both role
// attributes.
#include "project/ebElementTemplates.h"

#include <gtest/gtest.h>

namespace {

// Order and duplicates are kept, which the language test relies on: its expected values hold "fr"
// twice.
wxArrayString List(std::initializer_list<const char*> texts)
{
    wxArrayString list;
    for (const char* text : texts)
        list.Add(text);
    return list;
}

// The result refers into the registry passed in, so that registry must outlive it and stay
// unchanged while the reference is in use.
const ebAttributeTemplate& LanguageValue(const ebElementTemplates& templates)
{
    const ebElementTemplate* language = templates.Find("dc:language");
    EXPECT_NE(nullptr, language);
    return language->m_attributeSets[0].m_attributes[0];
}

TEST(ElementTemplatesTest, TheFourElementsComeInOrderWithTheirDefaultSets)
{
    ebElementTemplates templates;
    ebAddStandardElementTemplates(templates, wxArrayString(), wxArrayString());
    // An assert, because the loop below indexes four elements.
    ASSERT_EQ(4u, templates.m_elements.GetCount());
    const char* const names[] = {"dc:identifier", "dc:language", "dc:creator", "dc:contributor"};
    const char* const defaults[] = {"Ad hoc", "Language", "Author", "Contributor"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(names[i], templates.m_elements[i].m_name);
        ASSERT_NE(nullptr, templates.m_elements[i].GetDefaultSet()) << names[i];
        EXPECT_EQ(defaults[i], templates.m_elements[i].GetDefaultSet()->m_name);
    }
    EXPECT_EQ(nullptr, templates.Find("dc:title"));
    EXPECT_EQ(-1, templates.FindElement("dc:title"));

    const ebElementTemplate& identifier = *templates.Find("dc:identifier");
    wxArrayString sets;
    identifier.GetAttributeSetNames(sets);
    EXPECT_EQ(List({"ISBN", "EAN", "UUID", "Ad hoc"}), sets);
    // Ad hoc comes last of the four sets and is still the default one, so the default does not
    // follow from the position. Its one attribute is id, so it has no opf:scheme.
    const ebAttributeSet& adHoc = identifier.m_attributeSets[3];
    ASSERT_EQ(1u, adHoc.m_attributes.GetCount());
    EXPECT_EQ("id", adHoc.m_attributes[0].m_name);
    EXPECT_EQ("BookId", adHoc.m_attributes[0].m_defaultValue);
    wxArrayString values;
    wxArrayString labels;
    // Choices are collected over the sets: four sets give three values here. Labels run parallel
    // to values, so labels[2] belongs to UUID.
    identifier.GetAttributeChoices("opf:scheme", values, labels);
    EXPECT_EQ(List({"ISBN", "EAN", "UUID"}), values) << "one from each set that has the attribute";
    EXPECT_EQ("A unique 16 or 32-digit identifier", labels[2]);
    // A default value alone, such as BookId, does not count as a choice.
    EXPECT_FALSE(identifier.HasAttributeChoices("id"));

    // Without a table the language has its default and nothing to choose from.
    EXPECT_EQ("en", LanguageValue(templates).m_defaultValue);
    EXPECT_TRUE(LanguageValue(templates).m_choices.IsEmpty());
}

TEST(ElementTemplatesTest, LanguagesGivePrimaryCodesFirstThenEveryFullCode)
{
    ebElementTemplates templates;
    // Five rows give seven choices. The first pass takes the part before the hyphen, once each:
    // en, fr, de, with the second en from en-US skipped. The second pass adds the four full codes,
    // so fr appears again. The row with the empty code is left out of both passes together with
    // its label.
    ebAddStandardElementTemplates(templates, List({"en-GB", "", "en-US", "fr", "de-AT"}),
                                  List({"English (United Kingdom)", "Nameless entry",
                                        "English (United States)", "  French  ", "German (Austria)"}));
    const ebAttributeTemplate& value = LanguageValue(templates);
    EXPECT_EQ(List({"en", "fr", "de", "en-GB", "en-US", "fr", "de-AT"}), value.m_choices);
    // Primary labels lose the country in brackets and the outer spaces; full-code labels stay
    // exactly as the table has them, as "  French  " shows.
    EXPECT_EQ(List({"English", "French", "German", "English (United Kingdom)", "English (United States)",
                    "  French  ", "German (Austria)"}),
              value.m_choiceLabels);
}

TEST(ElementTemplatesTest, BothRoleAttributesOfferTheRelatorList)
{
    ebElementTemplates templates;
    ebAddStandardElementTemplates(templates, wxArrayString(), wxArrayString());
    for (const char* element : {"dc:creator", "dc:contributor"}) {
        SCOPED_TRACE(element);
        const ebElementTemplate* found = templates.Find(element);
        ASSERT_NE(nullptr, found);
        ASSERT_EQ(1u, found->m_attributeSets.GetCount());
        const ebAttributeSet& set = found->m_attributeSets[0];
        const int index = set.FindAttribute("opf:role");
        // The index is asserted first because the next line reads the attribute at 1 directly.
        ASSERT_EQ(1, index);
        const ebAttributeTemplate& role = set.m_attributes[1];
        EXPECT_EQ("aut", role.m_defaultValue);
        EXPECT_EQ("role", role.m_propertyName);
        ASSERT_EQ(221u, role.m_choices.GetCount());
        ASSERT_EQ(221u, role.m_choiceLabels.GetCount());
        EXPECT_TRUE(found->HasAttributeChoices("opf:role"));
        EXPECT_FALSE(found->HasAttributeChoices("Value"));
    }
    const wxArrayString& codes = ebGetRelatorCodes();
    const wxArrayString& terms = ebGetRelatorTerms();
    // Codes and terms are parallel lists, so a row added to or dropped from one of them would
    // shift the terms after it. These pairs and the two end codes below would show that.
    const std::pair<const char*, const char*> telling[] = {
        {"aut", "Author"},     {"edt", "Editor"},   {"ill", "Illustrator"},
        {"trl", "Translator"}, {"nrt", "Narrator"}, {"bkp", "Book producer"},
        {"oth", "Other"},      {"wit", "Witness"},  {"aft", "Author of afterword, colophon, etc."}};
    for (const auto& [code, term] : telling) {
        const int at = codes.Index(code, true);
        ASSERT_NE(wxNOT_FOUND, at) << code;
        EXPECT_EQ(term, terms[static_cast<size_t>(at)]);
    }
    EXPECT_EQ("acp", codes[0]);
    EXPECT_EQ("wit", codes.Last());
}

} // namespace
