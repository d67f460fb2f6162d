/*
 * Checks how the book builder prepares links before a section is written: which character style a
 * link gets, which targets are dropped and which formatting is taken off its text. The tests put
 * runs into one paragraph, let the builder work on them, then read the outcome from three places:
 * the run's attributes, its "LinkCharacterStyleName" property and the style sheet. The project's
 * link styles and the configuration's switches are the inputs, so a test sets them before it calls
 * the builder. The last test goes through PreprocessBuffer instead, to show that the same steps
 * work on a copy of the section.
 */
#include "framework/tsFolderDocument.h"
#include "build/qbBookBuilder.h"
#include "build/qbBookGeneration.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSectionSourceMap.h"
#include "project/wxRichTextLinkStyles.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextstyles.h>

#include <memory>

namespace {

class LinkStylesTest : public testing::Test
{
protected:
    // The buffer and the fast sheet are given the same style sheet, so a style the builder adds
    // through either can be found again through `sheet`. The paragraph belongs to the buffer once
    // it is appended.
    LinkStylesTest()
    {
        buffer.SetStyleSheet(sheet);
        paragraph = new wxRichTextParagraph(&buffer);
        buffer.AppendChild(paragraph);
        fastSheet.SetStyleSheet(sheet);
    }

    // The run starts with the URL as its sole attribute, so whatever else a test finds on it was
    // set by that test or by the builder. The paragraph owns the run, and runs of one test are
    // siblings in it.
    wxRichTextPlainText* Link(const wxString& url, const wxString& text = "here")
    {
        wxRichTextAttr attributes;
        attributes.SetURL(url);
        auto* run = new wxRichTextPlainText(text, paragraph, &attributes);
        paragraph->AppendChild(run);
        return run;
    }

    // An empty removal style has no attribute to match, so this form leaves the formatting of the
    // link text alone.
    int Process(wxRichTextObject* object) { return Process(object, wxRichTextAttr()); }
    // Each call uses a new builder, so nothing carries over between links except what is stored in
    // the project, the sheet and the run. The result counts changes to the run: 1 for a dropped
    // target, 1 for removed formatting, 2 for both.
    int Process(wxRichTextObject* object, const wxRichTextAttr& removal)
    {
        return qbBookBuilder(project).ProcessLink(configuration, object, fastSheet, removal, &handler);
    }

    // Looks the property up first, because GetPropertyString alone could not tell a missing
    // property from an empty one.
    static wxString LinkCharStyle(const wxRichTextObject* object)
    {
        const wxRichTextProperties& properties = object->GetProperties();
        return properties.Find("LinkCharacterStyleName") == -1
                   ? wxString("(none)")
                   : properties.GetPropertyString("LinkCharacterStyleName");
    }

    // Gives "(no style)" for an unknown name, so that a wrong name shows up as a readable mismatch
    // and not as a null access.
    wxString StyleProperty(const wxString& styleName, const wxString& property)
    {
        wxRichTextCharacterStyleDefinition* def = sheet->FindCharacterStyle(styleName);
        return def ? def->GetProperties().GetPropertyString(property) : wxString("(no style)");
    }

    // Returns a reference into the project, so a change made here is what the builder sees on its
    // next call.
    wxRichTextLinkStyles& LinkStyles() { return project.GetProjectData().m_linkStyles; }

    wxRichTextSpecialObjectTemplates templates;
    qbProject project;
    qbBuildConfiguration configuration;
    wxRichTextHTMLAdvHandler handler;
    // Initialised before the constructor body runs, which hands it to both the buffer and the fast
    // sheet.
    wxRichTextStyleSheet* sheet = new wxRichTextStyleSheet;
    wxRichTextBuffer buffer;
    wxRichTextParagraph* paragraph = nullptr;
    wxRichTextFastStyleSheet fastSheet;
};

// With no link styles defined and exact formatting not requested, the builder has nothing to
// assign. The zero style count at the end shows that no character style is left behind in the
// sheet either.
TEST_F(LinkStylesTest, WithoutLinkStylesOrExactFormattingALinkKeepsItsOwnFormatting)
{
    wxRichTextPlainText* link = Link("https://example.org");
    link->GetAttributes().SetFontWeight(wxFONTWEIGHT_BOLD);

    EXPECT_EQ(0, Process(link));
    EXPECT_EQ("(none)", LinkCharStyle(link));
    EXPECT_EQ("https://example.org", link->GetAttributes().GetURL());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, link->GetAttributes().GetFontWeight());
    EXPECT_EQ(0u, sheet->GetCharacterStyleCount());
}

// A URL attribute made of just a bookmark names a place and leads nowhere. Standard link styles
// exist and URL generation is off, so both steps would act here if the run counted as a link; 0
// and an untouched URL show that it does not.
TEST_F(LinkStylesTest, ObjectsWithoutATargetAreNoLinks)
{
    wxRichTextPlainText* plain = new wxRichTextPlainText("text", paragraph);
    paragraph->AppendChild(plain);
    wxRichTextPlainText* bookmarkOnly = Link("bookmark:top");
    LinkStyles().CreateStandardLinkStyles();
    configuration.SetBool("Generate URLs", false);

    EXPECT_EQ(0, Process(plain));
    EXPECT_EQ(0, Process(bookmarkOnly));
    EXPECT_EQ("bookmark:top", bookmarkOnly->GetAttributes().GetURL());
    EXPECT_EQ("(none)", LinkCharStyle(bookmarkOnly));
}

// AssignLinkStyle returns true when it had to create a character style and false when it found a
// fitting one. Each call has its own builder, so the reuse must come from the sheet and not from
// the builder's memory.
TEST_F(LinkStylesTest, LinksOfOneLinkStyleShareOneCharacterStyleCarryingItsCSS)
{
    LinkStyles().CreateStandardLinkStyles();
    wxRichTextPlainText* first = Link("https://example.org");
    wxRichTextPlainText* second = Link("http://example.com/page");
    wxRichTextPlainText* mail = Link("mailto:author@example.org");
    wxRichTextPlainText* internal = Link("doc:12,start");

    // One spec object serves all four links; Parse replaces its content with that of the next URL.
    wxRichTextLinkSpec spec(first->GetAttributes().GetURL());
    EXPECT_TRUE(qbBookBuilder(project).AssignLinkStyle(spec, first, sheet, &configuration, &handler));
    spec.Parse(second->GetAttributes().GetURL());
    EXPECT_FALSE(qbBookBuilder(project).AssignLinkStyle(spec, second, sheet, &configuration, &handler));
    spec.Parse(mail->GetAttributes().GetURL());
    EXPECT_FALSE(qbBookBuilder(project).AssignLinkStyle(spec, mail, sheet, &configuration, &handler));
    spec.Parse(internal->GetAttributes().GetURL());
    EXPECT_TRUE(qbBookBuilder(project).AssignLinkStyle(spec, internal, sheet, &configuration, &handler));

    // Web and mail addresses fall under the external link style and share a character style. The
    // document link needs a second one, whose name gets a number because the plain name is taken.
    EXPECT_EQ("Link Char Style", LinkCharStyle(first));
    EXPECT_EQ("Link Char Style", LinkCharStyle(second));
    EXPECT_EQ("Link Char Style", LinkCharStyle(mail));
    EXPECT_EQ("Link Char Style 1", LinkCharStyle(internal));
    EXPECT_EQ("External link", StyleProperty("Link Char Style", "LinkStyleName"));
    EXPECT_EQ("Internal link", StyleProperty("Link Char Style 1", "LinkStyleName"));
    // The four link states have the same declarations here, so they are joined into one rule. The
    // class name is still a placeholder in the stored property.
    EXPECT_EQ("a.$CLASSNAME$:link, a.$CLASSNAME$:visited, a.$CLASSNAME$:hover, a.$CLASSNAME$:active "
              "{ color: #0000FF; }\n",
              StyleProperty("Link Char Style", "ExtraCSS"));
    EXPECT_EQ(2u, sheet->GetCharacterStyleCount());
}

// A link style named in the URL comes before the one its category would give. If that name is
// disabled or unknown, the link gets no style at all; it does not fall back to the external link
// style, although that one is available.
TEST_F(LinkStylesTest, ALinksOwnLinkStyleWinsAndAnUnknownOrDisabledOneGivesNoStyle)
{
    LinkStyles().CreateStandardLinkStyles();
    wxRichTextLinkStyle quiet;
    quiet.m_name = "Quiet";
    // Selector 0 is the unvisited state and selector 2 is hover, as the expected CSS below shows.
    quiet.GetSelector(0).m_underliningMode = wxRichTextLinkStyleSelector::ModeNone;
    quiet.GetSelector(2).m_underliningMode = wxRichTextLinkStyleSelector::ModeSpecified;
    quiet.GetSelector(2).ApplyToAttributes();
    LinkStyles().AddLinkStyle(quiet);
    // Copied after the selectors are set, so "Off" differs from "Quiet" in name and enabled flag
    // alone, and the flag must be the reason it gives no style.
    wxRichTextLinkStyle off = quiet;
    off.m_name = "Off";
    off.m_enabled = false;
    LinkStyles().AddLinkStyle(off);

    wxRichTextPlainText* own = Link("https://example.org;linkstyle:Quiet");
    wxRichTextPlainText* disabled = Link("https://example.org;linkstyle:Off");
    wxRichTextPlainText* unknown = Link("https://example.org;linkstyle:Missing");
    Process(own);
    Process(disabled);
    Process(unknown);

    EXPECT_EQ("Link Char Style", LinkCharStyle(own));
    EXPECT_EQ("Quiet", StyleProperty("Link Char Style", "LinkStyleName"));
    // Now the states differ, so each gets its own rule, and a state without settings is written
    // with an empty body.
    EXPECT_EQ("a.$CLASSNAME$:link { text-decoration: none; }\n"
              "a.$CLASSNAME$:visited { }\n"
              "a.$CLASSNAME$:hover { text-decoration: underline; }\n"
              "a.$CLASSNAME$:active { }\n",
              StyleProperty("Link Char Style", "ExtraCSS").ToStdString());
    EXPECT_EQ("(none)", LinkCharStyle(disabled));
    EXPECT_EQ("(none)", LinkCharStyle(unknown));
}

// A link whose character style is already covered by a link style keeps that name, and no new
// style is made. The names used here are not even in the sheet, which stays empty to the end.
TEST_F(LinkStylesTest, ACharacterStyleALinkStyleAppliesToIsWrittenAsIs)
{
    LinkStyles().CreateStandardLinkStyles();
    // Clears the category's link style, so that a result can only come from the match on the
    // character style name.
    LinkStyles().SetCategoryLinkStyle("External link", wxString());
    // The list is split at semicolons and an asterisk stands for any ending: "Web Link" matches
    // the first entry, "Mail" the second.
    LinkStyles().GetLinkStyle(0).m_applyToStyles = "Web*; Mail";
    wxRichTextPlainText* styled = Link("https://example.org");
    styled->GetAttributes().SetCharacterStyleName("Web Link");
    wxRichTextPlainText* named = Link("https://example.org;charstyle:Mail");
    wxRichTextPlainText* automatic = Link("https://example.org");
    // Begins with "Web" and so would fit the pattern, yet a combined name of this form is not
    // accepted as a match.
    automatic->GetAttributes().SetCharacterStyleName("Web + Bold");

    Process(styled);
    Process(named);
    Process(automatic);
    EXPECT_EQ("Web Link", LinkCharStyle(styled));
    EXPECT_EQ("Mail", LinkCharStyle(named));
    EXPECT_EQ("(none)", LinkCharStyle(automatic));
    EXPECT_EQ(0u, sheet->GetCharacterStyleCount());
}

// No link style is defined in the project here, so the one that is found must have been built from
// the link's character style.
TEST_F(LinkStylesTest, ExactLinkFormattingMakesALinkStyleFromTheLinksCharacterStyle)
{
    auto* red = new wxRichTextCharacterStyleDefinition("Red Link");
    wxRichTextAttr redAttributes;
    redAttributes.SetTextColour(*wxRED);
    red->SetStyle(redAttributes);
    sheet->AddCharacterStyle(red);
    configuration.SetBool("Preserve exact link formatting", true);
    wxRichTextPlainText* link = Link("https://example.org");
    link->GetAttributes().SetCharacterStyleName("Red Link");
    wxRichTextPlainText* plain = Link("https://example.com");

    Process(link);
    Process(plain);
    // Read back and then checked by its beginning, which leaves the number at the end of the name
    // open.
    const wxString made = LinkCharStyle(link);
    EXPECT_TRUE(made.StartsWith("Link Char Style")) << made;
    EXPECT_TRUE(StyleProperty(made, "LinkStyleName").StartsWith("AutoLinkStyle"));
    EXPECT_TRUE(StyleProperty(made, "ExtraCSS").Contains("color: #FF0000;"))
        << StyleProperty(made, "ExtraCSS");
    // The colour has to be in the character style itself as well as in its CSS.
    EXPECT_EQ(*wxRED, sheet->FindCharacterStyle(made)->GetStyle().GetTextColour());
    // A link without a character style must not end up sharing the red one.
    EXPECT_NE(made, LinkCharStyle(plain));
    EXPECT_FALSE(StyleProperty(LinkCharStyle(plain), "ExtraCSS").Contains("color"));
}

// A cross-reference keeps its link in its properties; it takes the link style the project assigns
// to cross-references, and none when that is switched off or none is assigned.
TEST_F(LinkStylesTest, ACrossReferenceTakesTheProjectsCrossReferenceLinkStyle)
{
    LinkStyles().CreateStandardLinkStyles();
    auto* field = new wxRichTextField("cross-ref", paragraph);
    // The target is held in this property and not in a URL attribute, which is why
    // cross-references have an assigning method of their own.
    field->GetProperties().SetProperty("Field-Link", wxString("#pond"));
    paragraph->AppendChild(field);
    qbBookBuilder builder(project);

    // The standard link styles leave the cross-reference category without an assignment, so having
    // them is not enough.
    EXPECT_FALSE(builder.AssignCrossReferenceLinkStyle(field, sheet, &configuration, &handler));
    EXPECT_EQ("(none)", LinkCharStyle(field)) << "no link style is assigned to cross-references";

    wxRichTextLinkStyle crossReferences;
    crossReferences.m_name = "Quiet";
    LinkStyles().AddLinkStyle(crossReferences);
    // The category refers to the link style by name, so the name must match the style added just
    // before.
    LinkStyles().SetCategoryLinkStyle("Cross-reference", "Quiet");
    EXPECT_TRUE(builder.AssignCrossReferenceLinkStyle(field, sheet, &configuration, &handler));
    const wxString made = LinkCharStyle(field);
    EXPECT_TRUE(made.StartsWith("Link Char Style")) << made;
    EXPECT_EQ("Quiet", StyleProperty(made, "LinkStyleName"));

    // A new field is needed, because the first one already carries the property from the call
    // above.
    auto* later = new wxRichTextField("cross-ref", paragraph);
    paragraph->AppendChild(later);
    // The category still names "Quiet"; switching the style off is enough to stop the assignment.
    LinkStyles().GetLinkStyle(static_cast<size_t>(LinkStyles().FindLinkStyle("Quiet"))).m_enabled = false;
    EXPECT_FALSE(builder.AssignCrossReferenceLinkStyle(later, sheet, &configuration, &handler));
    EXPECT_EQ("(none)", LinkCharStyle(later));
}

// Same link and styles as would give "Link Char Style" with a handler; passing null for the
// handler skips the assignment and reports no change.
TEST_F(LinkStylesTest, WithoutAWriterNoLinkStyleIsAssigned)
{
    LinkStyles().CreateStandardLinkStyles();
    wxRichTextPlainText* link = Link("https://example.org");
    EXPECT_EQ(0, qbBookBuilder(project).ProcessLink(configuration, link, fastSheet, wxRichTextAttr(), nullptr));
    EXPECT_EQ("(none)", LinkCharStyle(link));
}

// The target and the bookmark share one URL attribute. From "doc:12,start;bookmark:start" the part
// before the semicolon goes and the bookmark stays, so links to this place keep working; with no
// bookmark the whole attribute is cleared, flag included.
TEST_F(LinkStylesTest, WithoutGeneratedURLsTargetsGoAndBookmarksStay)
{
    configuration.SetBool("Generate URLs", false);
    wxRichTextPlainText* toBookmark = Link("doc:12,start;bookmark:start");
    wxRichTextPlainText* external = Link("https://example.org");

    EXPECT_EQ(1, Process(toBookmark));
    EXPECT_EQ(1, Process(external));
    EXPECT_EQ("bookmark:start", toBookmark->GetAttributes().GetURL());
    EXPECT_FALSE(external->GetAttributes().HasURL());
    EXPECT_TRUE(external->GetAttributes().GetURL().empty());
}

// Formatting is compared attribute by attribute: what equals the removal style is taken off, what
// differs or is absent from it stays.
TEST_F(LinkStylesTest, TheRemovalStyleTakesItsFormattingOffTheLinkText)
{
    wxRichTextAttr removal;
    removal.SetTextColour(*wxBLUE);
    removal.SetFontUnderlined(true);

    wxRichTextPlainText* whole = Link("https://example.org");
    whole->GetAttributes().SetTextColour(*wxBLUE);
    whole->GetAttributes().SetFontUnderlined(true);
    whole->GetAttributes().SetCharacterStyleName("URL");
    wxRichTextPlainText* partial = Link("https://example.com");
    partial->GetAttributes().SetTextColour(*wxBLUE);
    partial->GetAttributes().SetFontWeight(wxFONTWEIGHT_BOLD);
    wxRichTextPlainText* other = Link("https://example.net");
    other->GetAttributes().SetTextColour(*wxGREEN);

    EXPECT_EQ(1, Process(whole, removal));
    // Comparing all flags at once also proves that the character style name is gone, not just
    // colour and underline.
    EXPECT_EQ(wxTEXT_ATTR_URL, whole->GetAttributes().GetFlags());
    EXPECT_EQ("https://example.org", whole->GetAttributes().GetURL());

    // The link is not underlined, yet its blue is still removed: a partial match is enough. Bold
    // is not in the removal style and survives.
    EXPECT_EQ(1, Process(partial, removal));
    const wxRichTextAttr& left = partial->GetAttributes();
    EXPECT_FALSE(left.HasTextColour());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, left.GetFontWeight());
    // The formatting left is carried by an automatic style of its own.
    wxRichTextCharacterStyleDefinition* automatic = sheet->FindCharacterStyle(left.GetCharacterStyleName());
    // Stops the test here if the style is missing, since the next lines dereference it.
    ASSERT_TRUE(automatic != nullptr) << left.GetCharacterStyleName();
    EXPECT_EQ(wxFONTWEIGHT_BOLD, automatic->GetStyle().GetFontWeight());
    EXPECT_FALSE(automatic->GetStyle().HasTextColour());
    EXPECT_EQ("https://example.com", left.GetURL());

    // Green is a colour too, but not the one to be removed, so nothing changes.
    EXPECT_EQ(0, Process(other, removal));
    EXPECT_EQ(*wxGREEN, other->GetAttributes().GetTextColour());

    configuration.SetBool("Generate URLs", false);
    wxRichTextPlainText* both = Link("https://example.org");
    both->GetAttributes().SetTextColour(*wxBLUE);
    // Dropping the target and removing the blue count separately, which makes 2 and leaves the run
    // without any attribute.
    EXPECT_EQ(2, Process(both, removal));
    EXPECT_EQ(0, both->GetAttributes().GetFlags());
}

// The road a writer takes: the working copy's links are styled and cleaned, the section's are not.
class LinkPreparationHost : public qbBuildHost
{
};

TEST_F(LinkStylesTest, PreparingASectionStylesTheLinksOfTheWorkingCopyOnly)
{
    LinkPreparationHost host;
    // The host is registered globally by address. It has to be unset before this local object goes
    // out of scope, and it is unset ahead of the assertions so that a failing one cannot leave it
    // behind.
    qbBuildHost::Set(&host);
    LinkStyles().CreateStandardLinkStyles();
    auto* urlStyle = new wxRichTextCharacterStyleDefinition("URL");
    wxRichTextAttr blue;
    blue.SetTextColour(*wxBLUE);
    urlStyle->SetStyle(blue);
    sheet->AddCharacterStyle(urlStyle);
    wxRichTextPlainText* link = Link("https://example.org");
    link->GetAttributes().SetTextColour(*wxBLUE);
    // The run was appended by hand, so the ranges are brought up to date before the buffer is
    // copied.
    buffer.UpdateRanges();

    wxRichTextBuffer working;
    // Copy clones the children, so `link` still points into the section's buffer afterwards.
    working.Copy(buffer);
    qbSectionSourceMap sourceMap{"(unknown)"};
    auto document = std::make_unique<tsFolderDocument>();
    document->SetTitle("Links");
    qbBookBuilder(project).PreprocessBuffer(sourceMap, configuration, working, sheet, document.get(), "epub", &handler);
    qbBuildHost::Set(nullptr);

    // The prepared link is reached by its position in the copy, since no pointer to it exists.
    auto* workingParagraph = wxDynamicCast(working.GetChild(0), wxRichTextParagraph);
    ASSERT_TRUE(workingParagraph);
    wxRichTextObject* prepared = workingParagraph->GetChild(0);
    EXPECT_EQ("Link Char Style", LinkCharStyle(prepared));
    EXPECT_EQ(wxTEXT_ATTR_URL, prepared->GetAttributes().GetFlags());
    // The section's own link must keep its colour and gain no property, or building a book would
    // alter the project.
    EXPECT_EQ("(none)", LinkCharStyle(link));
    EXPECT_EQ(*wxBLUE, link->GetAttributes().GetTextColour());
}

} // namespace
