// The HTML elements the program offers out of the box.
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextHTMLTagDescription.h"

#include <wx/intl.h>

namespace {

// One row of the table below. Rows are filled by position, so a field added, removed or moved here
// needs the same change in all rows; two neighbouring bools swapped would still compile.
struct StandardTag
{
    const char* tag;
    // Compared with the HTML level being written: aside has 5 and the fallback div, so div stands
    // in for it at level 4.
    int minLevel;
    const char* fallback;
    // Takes the BlockLevel and BlockCounted bits. For figcaption, with 2, IsBlockLevel() gives 2 &
    // 1 = 0, so false; for div, with 1, it gives true.
    int blockFlags;
    bool hasEndTag;
    bool otherTagsAreContent;
    bool writeParagraphStyle;
    bool omitDefaultAlignment;
    int dialogPages;
    // Joined by "|"; empty for none.
    const char* furtherGroups;
    const char* description;
    // Appended after a blank; null for none.
    const char* secondDescription;
};

// wxTRANSLATE only marks the literal for the message catalogue and yields it unchanged. The lookup
// has to wait for InitStandardDescriptions, since these constants exist before a locale can be set
// up.
const char* const kSpeechAlias = wxTRANSLATE("An alias for span, but denoting speech markup.");
const char* const kSpanDescription =
    wxTRANSLATE("Sets properties for a range of content within a paragraph.");

// clang-format off
const StandardTag kStandardTags[] = {
    {"span", 4, "", 0, true, true, false, false, 0, "", kSpanDescription, nullptr},
    {"speech", 4, "", 0, true, true, false, false, 0, "", kSpanDescription, kSpeechAlias},
    {"pause", 4, "", 0, false, true, false, false, 0, "", wxTRANSLATE("Sets properties for a pause in speech."), kSpeechAlias},
    {"div", 4, "", 1, true, false, true, false, 0, "", wxTRANSLATE("Sets properties for a potentially large block of content."), nullptr},
    {"iframe", 5, "", 1, true, false, true, false, 960, "iframeattributes", wxTRANSLATE("Embeds a document inside the page."), nullptr},
    {"aside", 5, "div", 1, true, false, true, false, 0, "", wxTRANSLATE("An aside is used for content that is not in the normal flow of the document."), nullptr},
    {"nav", 5, "div", 1, true, false, true, false, 0, "", wxTRANSLATE("Indicates a set of navigational links."), nullptr},
    {"section", 5, "div", 1, true, false, true, false, 0, "", wxTRANSLATE("Sets properties for a section of content."), nullptr},
    {"figure", 5, "", 1, true, false, true, false, 0, "", wxTRANSLATE("Defines a figure."), nullptr},
    {"figcaption", 5, "", 2, true, false, true, true, 0, "", wxTRANSLATE("Defines a figure caption."), nullptr},
    {"details", 5, "", 0, true, false, true, true, 0, "", wxTRANSLATE("Defines a detailed description."), nullptr},
    {"summary", 5, "", 0, true, false, true, true, 0, "", wxTRANSLATE("Defines a summary within a detailed description."), nullptr},
    {"abbr", 4, "", 0, true, true, false, false, 0, "", wxTRANSLATE("Represents an abbreviation or acronym."), nullptr},
    {"em", 4, "", 0, true, true, false, false, 0, "", wxTRANSLATE("Renders emphasised text."), nullptr},
    {"strong", 4, "", 0, true, true, false, false, 0, "", wxTRANSLATE("Defines important text."), nullptr},
    {"code", 4, "", 0, true, true, false, false, 0, "", wxTRANSLATE("Defines a piece of computer code."), nullptr},
    {"samp", 4, "", 0, true, true, false, false, 0, "", wxTRANSLATE("Defines sample output from a computer program."), nullptr},
    {"kbd", 4, "", 0, true, true, false, false, 0, "", wxTRANSLATE("Defines keyboard input."), nullptr},
    {"var", 4, "", 0, true, true, false, false, 0, "", wxTRANSLATE("Defines a variable."), nullptr},
    {"dfn", 4, "", 0, true, true, false, false, 0, "", wxTRANSLATE("Defines an important term."), nullptr},
    {"output", 5, "", 0, true, true, true, false, 194, "outputattributes", wxTRANSLATE("Shows the output of a calculation. Place any default text between the tags."), nullptr},
    {"select", 5, "", 0, false, true, false, false, 194, "selectattributes|inputattributeslist|controlattributes*", wxTRANSLATE("A drop-down list of choices."), nullptr},
    {"button", 5, "", 0, false, true, false, false, 194, "buttonattributes|buttononlyattributes|imageattributes|controlattributes*|inputattributes*", wxTRANSLATE("A button."), nullptr},
    {"textarea", 5, "", 0, false, true, false, false, 194, "textareaattributes|textareaonlyattributes|controlattributes*", wxTRANSLATE("A control for entering text."), nullptr},
    {"meter", 5, "", 0, false, true, false, false, 194, "meterattributes|controlattributesform", wxTRANSLATE("A visual representation of an integer or fractional value."), nullptr},
    {"progress", 5, "", 0, false, true, false, false, 194, "progressattributes", wxTRANSLATE("A visual representation of the progress of a task. The value can be an integer or fractional value, with minimum value zero."), nullptr},
    {"input", 5, "", 0, false, true, false, false, 194, "inputattributes*|buttonattributes|imageattributes|textareaattributes|controlattributes*", wxTRANSLATE("An input field for entering data."), nullptr},
    {"form", 5, "", 0, true, false, true, false, 0, "formattributes", wxTRANSLATE("A form for grouping controls."), nullptr},
    {"canvas", 5, "", 0, false, true, true, false, 194, "canvasattributes", wxTRANSLATE("A canvas for drawing graphics using JavaScript."), nullptr},
    {"wbr", 5, "", 0, false, true, false, false, 0, "", wxTRANSLATE("A word break opportunity for splitting long lines containing no spaces."), nullptr},
};
// clang-format on

const char* const kCommonGroups[] = {"importantattributes", "languageattribute", "speechattributes",
                                     "advancedattributes",  "windowevents",      "keyboardevents",
                                     "mouseevents",         "formevents",        "speechproperties",
                                     "importantproperties"};

} // namespace

// Turns each table row into a description and appends it through AddTag. Nothing is cleared or
// checked for duplicates, so a second call would add every tag again, and FindTag would still
// return the first set. Call it before LoadSettings, which changes only tags already in the
// registry and would otherwise find none of these.
void wxRichTextHTMLTagDescriptionRegistry::InitStandardDescriptions()
{
    for (const StandardTag& row : kStandardTags) {
        // Translated at the time of the call, so a later change of language does not reach
        // descriptions already made.
        wxString description = wxGetTranslation(row.description);
        if (row.secondDescription)
            description << " " << wxGetTranslation(row.secondDescription);
        // The tag also serves as the name. What is not set below keeps the class defaults: not
        // hidden, automatic display mode, the template name "element" and no customisation.
        wxRichTextHTMLTagDescription tag(row.tag, row.tag, description);
        tag.SetFallbackTag(row.fallback);
        tag.SetMinHTMLLevel(row.minLevel);
        const wxString name(row.tag);
        // A word break has a second way into older readers.
        if (name == "wbr") {
            // The row for wbr has minimum level 5 and no fallback, so this is what lets it be
            // written at a lower main level once the second level is 4 or more. The other rows
            // keep -1, which turns this off.
            tag.SetMinSecondaryLevel(4);
            tag.SetSelfClosing(true);
        }
        tag.SetBlockFlags(row.blockFlags);
        tag.SetHasEndTag(row.hasEndTag);
        tag.SetNewlineAfter(name == "summary");
        tag.SetOtherTagsAreContent(row.otherTagsAreContent);
        tag.SetWriteParagraphStyle(row.writeParagraphStyle);
        tag.SetOmitDefaultAlignment(row.omitDefaultAlignment);
        tag.SetDialogPages(row.dialogPages);
        // The ten common groups come first, then the row's own: iframe ends up with 11 patterns,
        // button with 15.
        wxArrayString groups;
        for (const char* group : kCommonGroups)
            groups.Add(group);
        // The null escape character switches off wxSplit's backslash handling, so the text is cut
        // at each bar and nowhere else. Empty pieces are dropped, so a row without further groups
        // adds no blank pattern. An asterisk stays in the pattern as a wildcard.
        for (const wxString& group : wxSplit(row.furtherGroups, '|', '\0')) {
            if (!group.empty())
                groups.Add(group);
        }
        tag.SetPropertyGroups(groups);
        wxRichTextAttr attributes;
        // Fills in the look shared by the standard tags; the background for speech and pause is
        // set afterwards so that these defaults cannot overwrite it.
        MakeDefaultTagDisplayAttributes(attributes);
        if (name == "speech" || name == "pause")
            attributes.SetBackgroundColour(wxColour(204, 230, 255));
        tag.SetAttributes(attributes);
        AddTag(tag);
    }
}
