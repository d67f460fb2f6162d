/*
 * Checks how a list of file types becomes a file dialog filter and how it answers whether an
 * extension is known. Both tests start from the same two types, and the second adds catch-all
 * patterns.
 */
#include "foundation/wxWildcardHelper.h"

#include <gtest/gtest.h>

namespace {

wxWildcardHelper TwoTypes()
{
    wxWildcardHelper helper;
    helper.Add("Text Files", "*.txt");
    helper.Add("HTML Files", "*.htm;*.html", wxWildcardHelper::kHidePatterns);
    return helper;
}

TEST(WildcardHelper, FilterListsEachTypeAndTheAllTypesEntryWhereAsked)
{
    struct Case
    {
        const char* label;
        int flags;
        const char* expected;
    };
    // The filter is a row of description|patterns pairs. An empty label adds no combined entry;
    // otherwise it joins the patterns of both types, last by default or first with kAllTypesFirst.
    // Hiding patterns only shortens the description, never the pattern half.
    const Case cases[] = {
        {"", 0, "Text Files (*.txt)|*.txt|HTML Files|*.htm;*.html"},
        {"Import Files", 0,
         "Text Files (*.txt)|*.txt|HTML Files|*.htm;*.html|Import Files (*.txt;*.htm;*.html)|*.txt;*.htm;*.html"},
        {"Import Files", wxWildcardHelper::kAllTypesFirst,
         "Import Files (*.txt;*.htm;*.html)|*.txt;*.htm;*.html|Text Files (*.txt)|*.txt|HTML Files|*.htm;*.html"},
        {"Import Files", wxWildcardHelper::kAllTypesFirst | wxWildcardHelper::kAllTypesHidePatterns,
         "Import Files|*.txt;*.htm;*.html|Text Files (*.txt)|*.txt|HTML Files|*.htm;*.html"},
    };
    const wxWildcardHelper helper = TwoTypes();
    for (const Case& c : cases)
        EXPECT_EQ(wxString(c.expected), helper.GetWildcard(c.label, c.flags)) << c.label << " " << c.flags;
    EXPECT_EQ("", wxWildcardHelper().GetWildcard());
}

TEST(WildcardHelper, KnownExtensionsIgnoreCaseAndTheCatchAllPatterns)
{
    wxWildcardHelper helper = TwoTypes();
    // If these patterns counted, doc would be known too. The whole extension must match, so xhtml
    // is not accepted for ending in html.
    helper.Add("All Files", "*.*");
    helper.Add("Anything", "*");
    struct Case
    {
        const char* extension;
        bool known;
    };
    const Case cases[] = {{"txt", true}, {"TXT", true}, {"html", true}, {"htm", true},
                          {"xhtml", false}, {"doc", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.known, helper.IsKnownExtension(c.extension)) << c.extension;
}

} // namespace
