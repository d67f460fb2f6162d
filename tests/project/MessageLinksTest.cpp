/*
 * Checks the HTML links put into messages and the splitting of such a link back into a command and
 * its argument. Each maker returns a lead-in and an anchor whose href is a command name, mostly
 * followed by a colon and an argument. The in-memory project supplies a real document for the
 * makers that look up a title by id; the splitting test works on plain strings and needs no
 * project.
 */
#include "InMemoryProject.h"

#include "documents/qbTextSectionScrap.h"
#include "project/MessageLinks.h"

#include <gtest/gtest.h>

namespace {

using MessageLinksTest = quobe::test::InMemoryProjectTest;

TEST_F(MessageLinksTest, EachMakerGivesItsLeadInAndAnchor)
{
    // The root folders have to exist before the content folder can serve as a parent.
    m_project.EnsureRootFolders();
    // The title holds an ampersand and angle brackets, so the rows that show it also check that it
    // is escaped.
    auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Notes & <Queries>");
    // The project hands out the id, so the expected strings are built from it instead of
    // containing a fixed number.
    const wxString id = wxString::Format("%d", section->GetId());
    // Visible text has its ampersands and angle brackets escaped but keeps its quotes, while the
    // href is left unescaped. The option link alone replaces quotes in its value with $QUOTE$, so
    // that they do not end the attribute. With an empty argument most makers move the whole phrase
    // into the anchor and keep the colon. An unknown document id, 9999, or a command without a
    // label gives an empty string.
    const struct
    {
        wxString made;
        wxString expected;
    } cases[] = {
        {MakeHtmlLink("A & <B> \"C\"", "x:\"y\""), "<a href=\"x:\"y\"\">A &amp; &lt;B&gt; \"C\"</a>"},
        {MakeConfigurationOptionLink("Page width"),
         "Edit configuration option <a href=\"edit-configuration-option:Page width\">Page width</a>"},
        {MakeSetConfigurationOptionLink("Kindle", "Fonts & faces", "say \"hi\" \"you\"", "Then <rebuild>."),
         "For configuration Kindle, <a href=\"set-configuration-option:Kindle|Fonts & faces|say "
         "$QUOTE$hi$QUOTE$ "
         "$QUOTE$you$QUOTE$\">set 'Fonts &amp; faces' to 'say \"hi\" \"you\"'</a>. Then &lt;rebuild&gt;."},
        {MakePreferencesLink("Helpers"), "Edit preferences <a href=\"show-preferences:Helpers\">Helpers</a>"},
        {MakePreferencesLink(""), "<a href=\"show-preferences:\">Edit preferences</a>"},
        {MakeAdvancedSettingLink("Colour warning"),
         "Edit advanced setting <a href=\"show-advanced-preferences:Colour warning\">Colour warning</a>"},
        {MakeAdvancedSettingLink(""), "<a href=\"show-advanced-preferences:\">Edit advanced settings</a>"},
        {MakeProjectPropertiesLink("Indexes"),
         "Edit project properties <a href=\"show-project-properties:Indexes\">Indexes</a>"},
        {MakeProjectPropertiesLink(""), "<a href=\"show-project-properties:\">Edit project properties</a>"},
        {MakeDocumentPropertiesLink(&m_project, section->GetId(), "Advanced"),
         "Edit properties for <a href=\"show-document-properties:" + id +
             ",Advanced\">Notes &amp; &lt;Queries&gt;</a>"},
        {MakeDocumentPropertiesLink(&m_project, 9999, ""), ""},
        {MakeShowDocumentLink(&m_project, section->GetId()),
         "Show document <a href=\"show-document:" + id + "\">Notes &amp; &lt;Queries&gt;</a>"},
        {MakeShowDocumentLink(&m_project, 9999), ""},
        {MakeEditStyleLink("Body", "P"), "Edit style <a href=\"edit-style:Body|P\">Body</a>"},
        {MakeEditStyleLink("Body", ""), "Edit style <a href=\"edit-style:Body\">Body</a>"},
        {MakeCommandLink(1260, "Rebuild Table of Contents"),
         "Perform command <a href=\"cmd:1260\">Rebuild Table of Contents</a>"},
        {MakeCommandLink(1266, ""), ""},
        {MakeHelpSearchLink("fonts"), "View help topic <a href=\"help-search:fonts\">fonts</a>"},
        {MakeHelpTopicLink("Uploading your book", 1013),
         "View help topic <a href=\"help-topic:1013\">Uploading your book</a>"},
        {MakeInspectorLink("bookmarks"),
         "<a href=\"show-inspector:bookmarks\">Show the Inspector (bookmarks)</a>"},
        {MakeInspectorLink(""), "<a href=\"show-inspector:\">Show the Inspector</a>"},
        {MakeFindParagraphStyleLink("Head"),
         "Find paragraph styles containing <a href=\"find-paragraph-style:Head\">Head</a>"},
        {MakeFindCharacterStyleLink("Em"),
         "Find character styles containing <a href=\"find-character-style:Em\">Em</a>"},
        {MakePresetEditLinks("Global", "Typos", "Double spaces"),
         "Edit <a href=\"edit-find-and-replace-preset:Global/Typos|Double spaces\">preset</a> / "
         "<a href=\"edit-find-and-replace-presets\">preset libraries</a>"},
        {MakePresetExceptionLinks("Project", "Typos", "Double spaces"),
         "Add <a href=\"add-preset-exception:Project/Typos|Double spaces\">exception</a> / "
         "<a href=\"add-bulk-preset-exceptions:Project/Typos\">bulk exceptions</a>"},
        {MakeBulkExceptionsLink("Global", "Typos"),
         "<a href=\"add-bulk-preset-exceptions:Global/Typos\">Add bulk exceptions</a>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.made);
    // Only the lead-in and the command are compared, which leaves open how the attribute flag is
    // written after the colon.
    EXPECT_TRUE(MakeFindParagraphAttributesLink(wxTEXT_ATTR_ALIGNMENT)
                    .StartsWith("Find paragraphs with <a href=\"find-paragraph-attributes-present:"));
}

// A suite of its own, since GoogleTest does not allow TEST and TEST_F under one suite name.
// Splitting at the first colon keeps later ones in the argument:
// "set-configuration-option:A|Time|10:30" gives "A|Time|10:30". A link with no colon is all
// command, and its argument is empty just as after a trailing colon.
TEST(MessageLinkSplitTest, TheCommandEndsAtTheFirstColon)
{
    const struct
    {
        const char* href;
        const char* command;
        const char* argument;
    } cases[] = {
        {"show-preferences:Helpers", "show-preferences", "Helpers"},
        {"edit-find-and-replace-presets", "edit-find-and-replace-presets", ""},
        {"set-configuration-option:A|Time|10:30", "set-configuration-option", "A|Time|10:30"},
        {"show-preferences:", "show-preferences", ""},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so no row can pass on a value left by the row before it.
        wxString command;
        wxString argument;
        SplitMessageLink(c.href, command, argument);
        EXPECT_EQ(c.command, command);
        EXPECT_EQ(c.argument, argument);
    }
}

} // namespace
