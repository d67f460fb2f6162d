// Bookmarks added and removed in bulk in an editor control: the span tags and identifiers made, the
// names kept unique, what a selection limits, the summary, and one undo step per phase.
#include "documents/BulkBookmarks.h"

#include "richtextutils/ControlFixture.h"
#include "richtextutils/ElementFixtures.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>
#include <wx/cmdproc.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextctrl.h>

namespace {

// The tests build a small document, run ApplyBulkBookmarks on it and compare the text that Shown
// makes of the buffer, so one string covers tags, names, links and plain text together.
class BulkBookmarksTest : public quobe::test::RichTextControlTest
{
protected:
    void SetUp() override
    {
        RichTextControlTest::SetUp();
        // The current registry is one pointer for the whole program. It is remembered here because
        // m_registry belongs to this fixture and ends with it.
        m_previous = wxRichTextSpecialObjectTemplates::GetCurrent();
        m_registry.Add(new wxRichTextHTMLElementTemplate);
        m_registry.Add(new wxRichTextBookmarkObjectTemplate);
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_registry);
    }
    void TearDown() override
    {
        // Has to happen before m_registry is destroyed, or the program would go on pointing at a
        // registry that no longer exists.
        wxRichTextSpecialObjectTemplates::SetCurrent(m_previous);
        RichTextControlTest::TearDown();
    }

    // Paragraphs of plain text; the history starts empty.
    void Start(std::initializer_list<const char*> paragraphs)
    {
        control->Clear();
        wxRichTextBuffer& buffer = control->GetBuffer();
        // Clear leaves one empty paragraph behind. Removing it makes the paragraph numbers in the
        // tests exact and lets Start({}) give a buffer with no paragraphs at all.
        buffer.DeleteChildren();
        for (const char* text : paragraphs)
            buffer.AppendChild(new wxRichTextParagraph(text, &buffer));
        Settle();
    }
    // Must follow any change made directly to the buffer's objects, since such changes update
    // neither ranges nor layout. The ranges come first because the layout relies on them.
    void Settle()
    {
        control->GetBuffer().UpdateRanges();
        control->GetBuffer().Invalidate(wxRICHTEXT_ALL);
        control->LayoutContent();
        // With an empty history, UndoSteps afterwards counts only what the call under test has
        // added.
        control->GetCommandProcessor()->ClearCommands();
    }

    // Gives null if the child at the index is not a paragraph, so callers pass boxes whose direct
    // children are all paragraphs.
    static wxRichTextParagraph* Paragraph(wxRichTextParagraphLayoutBox& box, size_t index)
    {
        return wxDynamicCast(box.GetChild(index), wxRichTextParagraph);
    }
    // A field of the template with the properties, appended to the paragraph.
    static void AddField(wxRichTextParagraph* paragraph, const wxString& templateName,
                         std::initializer_list<std::pair<const char*, wxString>> values)
    {
        auto* field = new wxRichTextField(templateName, paragraph);
        // Shown tells a bookmark object from the other fields by this property.
        field->GetProperties().SetProperty("object-name", templateName);
        field->GetProperties().SetProperty("FieldType", templateName);
        for (const auto& [name, value] : values)
            field->GetProperties().SetProperty(name, value);
        paragraph->AppendChild(field);
    }
    static void AddText(wxRichTextParagraph* paragraph, const wxString& text, const wxString& url = wxString())
    {
        auto* run = new wxRichTextPlainText(text, paragraph);
        // SetURL also sets the flag that HasURL reads, so it is skipped for an empty address;
        // otherwise Shown would print "<>" before plain text.
        if (!url.empty()) {
            wxRichTextAttr attributes;
            attributes.SetURL(url);
            run->SetAttributes(attributes);
        }
        paragraph->AppendChild(run);
    }

    // Each paragraph's content: text as it stands, "[span#id]" and "[/span]" for span tags,
    // "{name}" for a bookmark object, "<url>text" for a linked run, paragraph ids as "#id:" first.
    wxString Shown(wxRichTextParagraphLayoutBox& box)
    {
        wxString shown;
        for (size_t p = 0; p < box.GetChildCount(); ++p) {
            wxRichTextParagraph* paragraph = Paragraph(box, p);
            if (p > 0)
                shown << "|";
            const wxString id = paragraph->GetProperties().GetPropertyString("Id");
            if (!id.empty())
                shown << "#" << id << ":";
            for (wxRichTextObject* child : paragraph->GetChildren()) {
                const wxRichTextProperties& properties = child->GetProperties();
                // A child that fits none of these branches, such as a text box, adds nothing to
                // the string. A test that wants a box's content calls Shown on the box itself.
                if (properties.GetPropertyString("object-name") == "bookmark")
                    shown << "{" << properties.GetPropertyString("URL") << "}";
                else if (properties.GetPropertyString("EndTag") == "yes")
                    shown << "[/span]";
                else if (properties.GetPropertyString("StartTag") == "yes")
                    shown << "[span#" << properties.GetPropertyString("Id") << "]";
                else if (auto* text = wxDynamicCast(child, wxRichTextPlainText)) {
                    if (child->GetAttributes().HasURL())
                        shown << "<" << child->GetAttributes().GetURL() << ">";
                    shown << text->GetText();
                }
            }
        }
        return shown;
    }
    wxString Shown() { return Shown(control->GetBuffer()); }

    // Undo only steps back in the history: an undone command stays in this list until the next one
    // is stored, so the number does not fall after an Undo.
    size_t UndoSteps() { return control->GetCommandProcessor()->GetCommands().GetCount(); }

    quobe::test::ElementRegistries m_descriptions;
    wxRichTextSpecialObjectTemplates m_registry;
    wxRichTextSpecialObjectTemplates* m_previous = nullptr;
};

// The other options keep their defaults. The tests rely on these to add, to remove nothing, and to
// leave existing identifiers in place.
qbBulkBookmarkOptions Adding(int operation, const wxString& prefix = "w")
{
    qbBulkBookmarkOptions options;
    options.operation = operation;
    options.prefix = prefix;
    return options;
}

} // namespace

TEST_F(BulkBookmarksTest, WordsAndSentencesAreWrappedInSpansWithFreshIdentifiersInOneUndoStep)
{
    const struct
    {
        // "w2" is taken by the first paragraph, so the words get w1, w3 and w4, and the sentences
        // w1 and w3. A full stop stays outside a word's span but inside a sentence's, and
        // "well-known" counts as one word.
        int operation;
        const char* expected;
        const char* summary;
    } cases[] = {
        {qbBulkBookmarkOptions::SpansAroundWords,
         "[span#w1]One[/span] [span#w3]two[/span].|[span#w4]well-known[/span]", "Added 3 spans."},
        {qbBulkBookmarkOptions::SpansAroundSentences, "[span#w1]One two.[/span]|[span#w3]well-known[/span]",
         "Added 2 spans."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        Start({"One two.", "well-known"});
        // A name the document already has is never given again.
        control->GetBuffer().GetChild(0)->GetProperties().SetProperty("Id", wxString("w2"));
        // Taken after the identifier is set. That change went straight to the object and is not in
        // the history, so Undo must bring back "#w2:" along with the bare text.
        const wxString before = Shown();
        const qbBulkBookmarkResult result = ApplyBulkBookmarks(control, Adding(c.operation));
        EXPECT_EQ(wxString("#w2:") + c.expected, Shown());
        EXPECT_EQ(c.summary, result.summary);
        EXPECT_TRUE(result.changed);
        // All spans of one run form a single command, which is why one Undo below is enough to
        // restore the whole document.
        EXPECT_EQ(1u, UndoSteps());
        EXPECT_EQ(_("Add Spans"), control->GetCommandProcessor()->GetCurrentCommand()->GetName());
        control->Undo();
        EXPECT_EQ(before, Shown());
    }

    // The prefix is taken literally, never as a format.
    Start({"a"});
    ApplyBulkBookmarks(control, Adding(qbBulkBookmarkOptions::SpansAroundWords, "x%d%s"));
    // The number is joined on after the prefix, giving "x%d%s" and then 1. A prefix used as a
    // format string would look for arguments that are not there.
    EXPECT_EQ("[span#x%d%s1]a[/span]", Shown());
}

TEST_F(BulkBookmarksTest, ASelectionLimitsTheFocusedTextButNotItsTextBoxes)
{
    Start({"alpha beta", "gamma delta", "epsilon"});
    // A text box in the last paragraph: its words are wrapped whatever the selection.
    wxRichTextParagraph* last = Paragraph(control->GetBuffer(), 2);
    auto* box = new wxRichTextBox(last);
    box->AddParagraph("inside");
    // The paragraph owns the box from here. Settle must run again, because the box was added after
    // Start had computed the ranges.
    last->AppendChild(box);
    Settle();
    // "alpha " is six characters long, so adding 6 to the paragraph's start gives the "b" of
    // "beta". The end is exclusive: 5 past the start of the second paragraph is just behind
    // "gamma".
    const long start = control->GetBuffer().GetChild(0)->GetRange().GetStart() + 6; // "beta"
    const long end = control->GetBuffer().GetChild(1)->GetRange().GetStart() + 5;   // after "gamma"
    control->SetSelection(start, end);
    const qbBulkBookmarkResult result = ApplyBulkBookmarks(control, Adding(qbBulkBookmarkOptions::SpansAroundWords));
    // Numbering runs on across the containers: w1 and w2 in the selected text, then w3 in the box.
    // "epsilon" shares its paragraph with the box but lies outside the selection, so it stays
    // bare.
    EXPECT_EQ("alpha [span#w1]beta[/span]|[span#w2]gamma[/span] delta|epsilon", Shown());
    EXPECT_EQ("[span#w3]inside[/span]", Shown(*box));
    EXPECT_EQ("Added 3 spans.", result.summary);
    EXPECT_EQ(2u, UndoSteps()) << "one step for the text and one for the box";
}

TEST_F(BulkBookmarksTest, RemovalTakesMatchingBookmarksOfEveryKindAsOneStepAndReportsBeforeTheAddition)
{
    Start({});
    wxRichTextBuffer& buffer = control->GetBuffer();
    auto* paragraph = new wxRichTextParagraph(wxString(), &buffer);
    buffer.AppendChild(paragraph);
    // The constructor puts a text run into the paragraph even for an empty string; it is removed
    // so that the fields below are the only children.
    paragraph->DeleteChildren();
    // An outer matching span around an inner one that does not match: the outer end goes, not the
    // inner one.
    AddField(paragraph, "element", {{"ActualTag", "span"}, {"StartTag", "yes"}, {"Id", "word1"}});
    AddText(paragraph, "a");
    AddField(paragraph, "element", {{"ActualTag", "span"}, {"StartTag", "yes"}, {"Id", "keep"}});
    AddText(paragraph, "b");
    AddField(paragraph, "element", {{"ActualTag", "span"}, {"EndTag", "yes"}});
    AddText(paragraph, "x");
    AddField(paragraph, "element", {{"ActualTag", "span"}, {"EndTag", "yes"}});
    AddField(paragraph, "bookmark", {{"URL", "bookmark:word2"}});
    AddField(paragraph, "bookmark", {{"URL", "bookmark:other"}});
    AddText(paragraph, "c", "bookmark:word3");
    // One address can hold several links parted by semicolons. Removing the bookmark part must
    // leave the web address in place, so this run keeps a link while "c" loses its only one.
    AddText(paragraph, "d", "https://example.org/;bookmark:word4");
    AddText(paragraph, "e", "bookmark:other2");
    buffer.AddParagraph("f");
    Settle();

    qbBulkBookmarkOptions options;
    options.remove = true;
    options.add = false;
    // A bar parts the alternatives, and a name needs to fit just one of them. "other" and "other2"
    // fit neither.
    options.pattern = "word*|nothing";
    qbBulkBookmarkResult result = ApplyBulkBookmarks(control, options);
    EXPECT_EQ("a[span#keep]b[/span]x{bookmark:other}c<https://example.org/>d<bookmark:other2>e|f", Shown());
    // Each tag counts for itself: the start and end of word1 make two, the word2 object one, and
    // the links to word3 and word4 two more.
    EXPECT_EQ("Removed 5 bookmarks.", result.summary);
    EXPECT_EQ(1u, UndoSteps());
    EXPECT_EQ(_("Reset Bookmarks"), control->GetCommandProcessor()->GetCurrentCommand()->GetName());
    // Brings back the complete document, so the next run starts from the same content with other
    // options.
    control->Undo();
    EXPECT_EQ("[span#word1]a[span#keep]b[/span]x[/span]{bookmark:word2}{bookmark:other}<bookmark:word3>c"
              "<https://example.org/;bookmark:word4>d<bookmark:other2>e|f",
              Shown());

    // Span tags only; then the addition's line follows the removal's.
    options.hiddenAndStandalone = false;
    // With hiddenAndStandalone off, the word2 object and the links to word3 and word4 survive.
    // Only the two tags of word1 go, which gives the count of 2 in the summary.
    options.add = true;
    options.operation = qbBulkBookmarkOptions::IdentifyParagraphs;
    options.prefix = "p";
    result = ApplyBulkBookmarks(control, options);
    EXPECT_EQ("#p1:a[span#keep]b[/span]x{bookmark:word2}{bookmark:other}<bookmark:word3>c"
              "<https://example.org/;bookmark:word4>d<bookmark:other2>e|#p2:f",
              Shown());
    EXPECT_EQ("Removed 2 bookmarks.\nAllocated 2 identifiers.", result.summary);

    // With both kinds switched off nothing is removed and no line says so.
    options.spanObjects = false;
    options.operation = qbBulkBookmarkOptions::IdentifyParagraphs;
    // The history already holds the steps of the run above, so the check compares with this count
    // and not with zero.
    const size_t steps = UndoSteps();
    result = ApplyBulkBookmarks(control, options);
    EXPECT_EQ("Allocated 0 identifiers.", result.summary) << "the paragraphs keep theirs";
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(steps, UndoSteps());
}

TEST_F(BulkBookmarksTest, AnIdentifierOnAnObjectIsClearedAndNothingMatchingMakesNoStep)
{
    Start({"x"});
    wxRichTextObject* run = Paragraph(control->GetBuffer(), 0)->GetChild(0);
    // The identifier sits on the text run itself, neither on a paragraph nor on a span tag, so
    // removal has to look at ordinary objects too.
    run->GetProperties().SetProperty("Id", wxString("word9"));
    qbBulkBookmarkOptions options;
    options.remove = true;
    options.add = false;
    options.pattern = "zzz*";
    qbBulkBookmarkResult result = ApplyBulkBookmarks(control, options);
    // The line appears even with a count of 0, because removal was asked for; "changed" is what
    // tells that the document stayed as it was.
    EXPECT_EQ("Removed 0 bookmarks.", result.summary);
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(0u, UndoSteps());
    // The question mark stands for one character, here the 9 of "word9".
    options.pattern = "word?";
    result = ApplyBulkBookmarks(control, options);
    EXPECT_EQ("Removed 1 bookmarks.", result.summary);
    EXPECT_TRUE(result.changed);
    // The run is fetched from the control again, so the check does not depend on the earlier
    // pointer still being part of the document.
    EXPECT_EQ(wxString(), Paragraph(control->GetBuffer(), 0)->GetChild(0)->GetProperties().GetPropertyString("Id"));
    EXPECT_EQ(0u, UndoSteps()) << "a cleared identifier leaves no step that would undo nothing";
}

TEST_F(BulkBookmarksTest, IdentifiersGoToSpanTagsAndParagraphsThatLackThemUnlessAskedToRenewThem)
{
    Start({"a", "b"});
    wxRichTextParagraph* first = Paragraph(control->GetBuffer(), 0);
    // Replaces the text from Start with two spans, the first named s1 and the second without a
    // name, to show which of them gets a new one.
    first->DeleteChildren();
    AddField(first, "element", {{"ActualTag", "span"}, {"StartTag", "yes"}, {"Id", "s1"}});
    AddText(first, "a");
    AddField(first, "element", {{"ActualTag", "span"}, {"EndTag", "yes"}});
    AddField(first, "element", {{"ActualTag", "span"}, {"StartTag", "yes"}});
    AddText(first, "b");
    AddField(first, "element", {{"ActualTag", "span"}, {"EndTag", "yes"}});
    Settle();

    qbBulkBookmarkOptions spans = Adding(qbBulkBookmarkOptions::IdentifySpans, "s");
    qbBulkBookmarkResult result = ApplyBulkBookmarks(control, spans);
    // s1 is in use, so the unnamed span gets the next free name, s2, and the summary counts that
    // one alone.
    EXPECT_EQ("[span#s1]a[/span][span#s2]b[/span]|b", Shown());
    EXPECT_EQ("Allocated 1 identifiers.", result.summary);
    EXPECT_EQ(_("Change Properties"), control->GetCommandProcessor()->GetCurrentCommand()->GetName());

    // Renewing gives every tag a new name, the old ones free for reuse.
    spans.keepExisting = false;
    spans.prefix = "t";
    ApplyBulkBookmarks(control, spans);
    EXPECT_EQ("[span#t1]a[/span][span#t2]b[/span]|b", Shown());
    control->Undo();
    // One step back leads to the names of the first run, s1 and s2, and not to the document as it
    // was built.
    EXPECT_EQ("[span#s1]a[/span][span#s2]b[/span]|b", Shown());

    const qbBulkBookmarkOptions paragraphs = Adding(qbBulkBookmarkOptions::IdentifyParagraphs, "s");
    result = ApplyBulkBookmarks(control, paragraphs);
    // Spans and paragraphs share one set of names: s1 and s2 belong to the spans, so the
    // paragraphs start at s3.
    EXPECT_EQ("#s3:[span#s1]a[/span][span#s2]b[/span]|#s4:b", Shown());
    EXPECT_EQ("Allocated 2 identifiers.", result.summary);
    const size_t steps = UndoSteps();
    // Every paragraph has a name by now, so a repeated run finds nothing to do and must not leave
    // an empty undo step.
    result = ApplyBulkBookmarks(control, paragraphs);
    EXPECT_EQ("Allocated 0 identifiers.", result.summary);
    EXPECT_EQ(steps, UndoSteps());
}

TEST_F(BulkBookmarksTest, AReadOnlyControlIsLeftAlone)
{
    Start({"a b"});
    control->SetEditable(false);
    const qbBulkBookmarkResult result = ApplyBulkBookmarks(control, Adding(qbBulkBookmarkOptions::SpansAroundWords));
    // An empty summary, and not a line with a count of 0, shows that the call gave up before
    // either phase began.
    EXPECT_EQ(wxString(), result.summary);
    EXPECT_EQ("a b", Shown());
}

namespace {

// Records the messages the code under test shows and answers each with OK at once.
class MessageAnswers : public wxModalDialogHook
{
public:
    // wxWidgets asks registered hooks before it shows a modal dialog. It keeps a plain pointer to
    // the hook, so the destructor has to unregister it.
    MessageAnswers() { Register(); }
    ~MessageAnswers() override { Unregister(); }
    std::vector<wxString> shown;

protected:
    // Any result other than wxID_NONE becomes the answer of ShowModal and the dialog never
    // appears. wxID_NONE lets dialogs that are not message boxes go on as usual.
    int Enter(wxDialog* dialog) override
    {
        auto* message = dynamic_cast<wxMessageDialog*>(dialog);
        if (!message)
            return wxID_NONE;
        shown.push_back(message->GetMessage());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

} // namespace

TEST_F(BulkBookmarksTest, TheDialogShowsTheChoicesAndRefusesAMissingPrefixOrPattern)
{
    qbBulkBookmarkManagementDialog dialog(frame);
    qbBulkBookmarkOptions options;
    options.remove = true;
    options.operation = qbBulkBookmarkOptions::IdentifyParagraphs;
    options.prefix = "para";
    options.pattern = "word*|auto*";
    options.spanObjects = false;
    options.keepExisting = false;
    dialog.SetOptions(options);
    // The options go through the controls and back, so a field that either direction forgets shows
    // up in the comparisons below.
    const qbBulkBookmarkOptions back = dialog.GetOptions();
    EXPECT_EQ(options.remove, back.remove);
    EXPECT_EQ(options.add, back.add);
    EXPECT_EQ(options.operation, back.operation);
    EXPECT_EQ(options.prefix, back.prefix);
    EXPECT_EQ(options.pattern, back.pattern);
    EXPECT_EQ(options.hiddenAndStandalone, back.hiddenAndStandalone);
    EXPECT_EQ(options.spanObjects, back.spanObjects);
    EXPECT_EQ(options.keepExisting, back.keepExisting);

    // Has to exist before the first failing Validate, whose modal message would otherwise hold up
    // the test.
    MessageAnswers messages;
    EXPECT_TRUE(dialog.Validate());
    options.prefix.clear();
    dialog.SetOptions(options);
    EXPECT_FALSE(dialog.Validate());
    // With adding switched off, the prefix that is still empty no longer matters, so this refusal
    // can only come from the missing pattern.
    options.add = false;
    options.pattern.clear();
    dialog.SetOptions(options);
    EXPECT_FALSE(dialog.Validate());
    options.remove = false;
    dialog.SetOptions(options);
    EXPECT_TRUE(dialog.Validate()) << "what is not asked for needs no text";
    // Two refusals left exactly two messages, so the two successful validations showed none.
    EXPECT_EQ((std::vector<wxString>{"Please enter an identifier prefix.", "Please enter an identifier pattern."}),
              messages.shown);
}
