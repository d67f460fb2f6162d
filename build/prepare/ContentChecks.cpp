/*
 * Walks the paragraphs of a section that is about to be built, reports problems to the project as
 * build messages and repairs some content on the way. A paragraph's link and string keys come
 * first, then its child objects, then its style, and custom checking last, so that the later
 * checks read the expanded text. The content of a note is sent back through the paragraph check
 * with the note as the enclosing object, and messages are then located at that object. Counters
 * and the names of styles already reported live in the project's build state, while bookmark names
 * and style sizes are kept by the checker itself. The integer results count changes made to the
 * content, not problems found.
 */
#include "build/prepare/ContentChecks.h"
#include "build/prepare/CustomChecking.h"

#include "build/BookSections.h"
#include "build/qbBookGeneration.h"
#include "documents/qbSectionProperties.h"
#include "documents/PresetApplication.h"
#include "documents/qbRichTextScrap.h"
#include "foundation/wxStringMatch.h"
#include "framework/tsDocument.h"
#include "project/MessageLinks.h"
#include "project/ProjectBuildServices.h"
#include "project/ebEpubError.h"
#include "project/qbAdvancedFindPresetCollectionSource.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSectionSourceMap.h"
#include "richtextutils/ImageObjectPasses.h"
#include "richtextutils/ContainerText.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/wxRichTextAdvancedFindPreset.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"
#include "richtextutils/wxRichTextLineNumbers.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>

#include <deque>
#include <vector>

namespace {

// These identifiers go straight into command and help links in the messages, so they have to agree
// with the commands and topics those links open.
const int kFormattingCleanupCommand = 1266;
const int kBookmarksHelpTopic = 1031;
const int kCustomCheckingHelpTopic = 1043;
// This code lies below 32 but is accepted in text, so CheckSpan has to exempt it by name from its
// invalid character test.
const wxUniChar kLineBreak = 29;
// Longer matched texts are cut in the hint.
const size_t kShownMatchLength = 300;
// The limit itself is still accepted: a table of 50 rows gives no tip, one of 51 does.
const int kLargeTableRows = 50;

// Starts with a comma because it is appended directly after the document label; outside a note it
// adds nothing.
wxString NoteSuffix(bool inNote)
{
    return inNote ? ", " + _("in a footnote") : wxString();
}

wxString CleanupLink()
{
    return MakeCommandLink(kFormattingCleanupCommand, "Formatting Cleanup");
}

// Empty strings are dropped, which lets a caller write a conditional link inline as either a link
// or an empty string, as CheckSpan does for its edit link.
wxArrayString Links(std::initializer_list<wxString> links)
{
    wxArrayString all;
    for (const wxString& link : links)
        if (!link.empty())
            all.Add(link);
    return all;
}

// Matches the two exact opaque colours and nothing near them: 0,0,0 and 255,255,255 pass, while
// 1,1,1 or a half transparent black do not. An invalid colour is rejected first, before its
// components are read.
bool IsStockBlackOrWhite(const wxColour& colour)
{
    if (!colour.IsOk() || colour.Alpha() != wxALPHA_OPAQUE)
        return false;
    const bool black = colour.Red() == 0 && colour.Green() == 0 && colour.Blue() == 0;
    const bool white = colour.Red() == 255 && colour.Green() == 255 && colour.Blue() == 255;
    return black || white;
}

bool IsBlack(const wxColour& colour)
{
    return colour.IsOk() && colour.Alpha() == wxALPHA_OPAQUE && colour.Red() == 0 && colour.Green() == 0 &&
           colour.Blue() == 0;
}

// The attribute flag alone is not enough, since it can be set while the colour itself is invalid;
// both have to hold before the colour is compared or reported.
bool GivesTextColour(const wxRichTextAttr& attributes)
{
    return attributes.HasTextColour() && attributes.GetTextColour().IsOk();
}

bool GivesBackgroundColour(const wxRichTextAttr& attributes)
{
    return attributes.HasBackgroundColour() && attributes.GetBackgroundColour().IsOk();
}

// Either sign is accepted, the flag or a name that is not empty, so attributes carrying just one
// of them still count as belonging to a list.
bool HasListStyle(const wxRichTextAttr& attributes)
{
    return attributes.HasListStyleName() || !attributes.GetListStyleName().empty();
}

// The first style up the base chain whose own attributes pass the test; null when none does.
// stoppedAtMissing tells whether the walk ended at a name the sheet does not have.
template <typename Find, typename Test>
wxRichTextStyleDefinition* FindDefiningStyle(const wxString& name, Find find, Test test, bool* stoppedAtMissing = nullptr)
{
    // Guards against styles based on each other. With A based on B and B based on A the walk tests
    // A and B, meets A again and returns null; stoppedAtMissing stays false, because no name was
    // missing.
    std::vector<wxString> visited;
    wxString current = name;
    if (stoppedAtMissing)
        *stoppedAtMissing = false;
    while (!current.empty()) {
        wxRichTextStyleDefinition* style = find(current);
        // The caller can tell two null results apart here: a name the sheet lacks sets the flag,
        // while a chain walked to its end without a match leaves it false. CheckParagraphColours
        // looks at the list style only in the second case.
        if (!style) {
            if (stoppedAtMissing)
                *stoppedAtMissing = true;
            return nullptr;
        }
        if (std::find(visited.begin(), visited.end(), current) != visited.end())
            return nullptr;
        visited.push_back(current);
        // The test sees the attributes the style itself holds, not those merged with its bases.
        // With merged attributes the first style would pass for a value it merely inherits, and
        // the style that needs editing would not be found.
        if (test(style->GetStyle()))
            return style;
        current = style->GetBaseStyle();
    }
    return nullptr;
}

// Shows where an inherited value comes from: for a style Body whose colour is set in its base
// Plain the label is "Body (=> Plain)". When the style defines the value itself, or no defining
// style was found, the plain name is returned.
wxString StyleLabel(const wxString& name, const wxRichTextStyleDefinition* defining)
{
    if (defining && defining->GetName() != name)
        return name + " (=> " + defining->GetName() + ")";
    return name;
}

// The cut shown in a custom-checking hint.
wxString ShownMatch(const wxString& text)
{
    // A match of 300 characters is shown whole; one of 301 becomes its first 300 characters and
    // three dots.
    return text.length() > kShownMatchLength ? text.Left(kShownMatchLength) + "..." : text;
}

// Its guide type says so, a table of contents is built into it, or it is the project's contents page.
bool IsContentsDocument(qbProject& project, qbRichTextScrap* section)
{
    // The three signs are tried in turn and one is enough. The section properties may be null, so
    // they are tested before the guide type is read.
    const qbSectionProperties* properties = section->GetSectionProperties();
    if (properties && properties->m_guideType == "toc")
        return true;
    if (project.GetProjectData().m_tablesOfContents.FindByDocumentId(section->GetId()))
        return true;
    return FindTableOfContentsDocument(project, nullptr, false) == section;
}

} // namespace

// A checker serves one document, or the book as a whole when the document is null: the label then
// falls back to the source map's name and the place gets document id -1. The configuration is read
// here once, so later changes to these options do not reach a checker that already exists.
qbContentChecks::qbContentChecks(qbProject& project, const qbSectionSourceMap& sourceMap,
                                 const wxRichTextLineNumbers& numbers, const qbBuildConfiguration& configuration,
                                 wxRichTextFastStyleSheet& styleSheet, tsDocument* document, const wxString& format)
    : m_project(project), m_sourceMap(sourceMap), m_numbers(numbers), m_configuration(configuration),
      m_styleSheet(styleSheet), m_document(document), m_format(format),
      m_label(document ? sourceMap.QualifyMessage(document->GetTitle()) : sourceMap.GetName()),
      m_place{sourceMap, numbers, document ? document->GetId() : -1}
{
    qbBuildHost& host = qbBuildHost::Get();
    m_epub = configuration.GetGenerateEpub();
    m_kindleTarget = configuration.IsKindleTarget();
    m_htmlFamily = configuration.GetGenerateKindle() || configuration.GetGenerateHTML() || m_epub;
    // Colour tips need three things at once: an HTML-based output, colour generation switched on
    // and the advanced setting for the warning. CheckParagraph and CheckSpan both test this one
    // flag.
    m_colourChecks = m_htmlFamily && configuration.GetBool("Generate colour") &&
                     host.GetAdvancedSettingBool("Colour warning");
    m_lineSpacing = configuration.GetBool("Generate line spacing");
    m_mp3 = configuration.IsFormatEnabled("mp3");
    m_currentSheet = project.GetCurrentStyleSheet();
    // This pointer is the switch for personalised text: ExpandStringKeys and the key handling in
    // CheckLink do nothing while it is null.
    if (configuration.GetBool("Replace strings in content"))
        m_stringTable = project.GetStringTableInForce();

    // A checker without content is dropped again, so that RunCustomChecking can tell from the
    // pointer alone that there is nothing to do and leaves before it recalculates ranges.
    const wxString selection = project.GetCustomCheckingSelection(&configuration);
    if (!selection.empty() && selection != "(none)" && host.IsCustomCheckingInCompile()) {
        m_custom = std::make_unique<qbCustomChecking>(project, selection);
        if (m_custom->IsEmpty())
            m_custom.reset();
    }
}

// Defined in this file, where CustomChecking.h is included, because destroying the owned custom
// checker needs its complete type.
qbContentChecks::~qbContentChecks() = default;

// The text is what the user reads, already translated, while the key text is the untranslated
// wording, in some calls with its values filled in and in others as the bare format. Setting
// wholeParagraph clears the start and length, so the message refers to the paragraph and not to a
// stretch inside it.
void qbContentChecks::Report(wxRichTextObject* object, wxRichTextObject* enclosing, int severity,
                             const wxString& text, const wxString& keyText, const wxString& hint,
                             const wxArrayString& links, bool wholeParagraph)
{
    ebEpubError message =
        MakeLocatedMessage(m_place, object, enclosing, severity, text, keyText, hint, links);
    if (wholeParagraph)
        message.SetStartAndLength(-1, -1);
    m_project.AddBuildMessage(message);
}

// The result adds up the changes its helpers count, and CheckNoteContent uses it to tell whether a
// note was altered. A paragraph that is hidden, has no parent or sits in a hidden parent is passed
// over with 0. A non-null enclosing object marks a paragraph inside a note.
int qbContentChecks::CheckParagraph(wxRichTextParagraph* paragraph, wxRichTextObject* enclosing)
{
    if (!paragraph || !paragraph->GetParent() || !paragraph->IsShown() || !paragraph->GetParent()->IsShown())
        return 0;
    int count = CheckLink(paragraph, enclosing, enclosing != nullptr);
    // Has to come before the children are visited: the span checks and the custom checking then
    // read the values from the string table and not the keys.
    count += ExpandStringKeys(paragraph);
    for (wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().GetFirst(); node;) {
        // The next node is fetched before the child is checked, so the walk does not depend on the
        // current node afterwards.
        wxRichTextObjectList::compatibility_iterator next = node->GetNext();
        count += CheckContentObject(node->GetData(), paragraph, enclosing, enclosing != nullptr);
        node = next;
    }

    qbBuildState& state = m_project.GetBuildState();
    const wxRichTextAttr& attributes = paragraph->GetAttributes();
    const wxString styleName = attributes.GetParagraphStyleName();
    // Null stands for two cases, no style name and a name the sheet does not have; the branches
    // below tell them apart by testing the name.
    wxRichTextParagraphStyleDefinition* style =
        styleName.empty() ? nullptr : m_styleSheet.FindParagraphStyle(styleName);
    // The order of the branches matters. An empty name and a failed lookup are both dealt with
    // before the last branch, which can therefore use the style without a null test.
    if (!m_styleSheet.GetStyleSheet() || !m_currentSheet) {
        // A project without any style sheet has no styles to find.
    } else if (styleName.empty() && enclosing) {
        // A note's own paragraphs are written with the note settings' style.
    } else if (styleName.empty()) {
        // Inside a table cell the message also gives the position, counted from 1 for the reader:
        // row 0 and column 2 appear as "row 1, col 3". If the parent is no cell, or the table
        // cannot give a position, the text stays as it is.
        wxString text = _("paragraph without a style in document ") + m_label;
        if (auto* cell = wxDynamicCast(paragraph->GetParent(), wxRichTextCell)) {
            int row = -1;
            int column = -1;
            auto* table = wxDynamicCast(cell->GetParent(), wxRichTextTable);
            if (table && table->GetCellRowColumnPosition(cell->GetRange().GetStart(), row, column))
                text += wxS(" ") + _("at") + wxS(" ") +
                        wxString::Format(wxS("row %d, col %d"), row + 1, column + 1);
        }
        Report(paragraph, enclosing, ebEpubError::Error, text, wxS("paragraph without a style in document"),
               wxString(), Links({CleanupLink()}), true);
    } else if (!style) {
        Report(paragraph, enclosing, ebEpubError::Error,
               wxString::Format(_("paragraph style %s was not found in document "), styleName) + m_label,
               wxS("paragraph style was not found in document"), wxString(), Links({CleanupLink()}), true);
    } else {
        if (m_colourChecks)
            CheckParagraphColours(paragraph, enclosing);
        // Counts a paragraph only if it has line spacing, the option is on and its style, bases
        // included, gives line spacing too. Spacing set on the paragraph alone does not count.
        if (attributes.HasLineSpacing() && m_lineSpacing &&
            m_styleSheet.GetStyleSheet() &&
            style->GetStyleMergedWithBase(m_styleSheet.GetStyleSheet()).HasLineSpacing()) {
            ++state.m_lineSpacedParagraphs;
            // One style name is kept as an example for the build. An automatic style, or one the
            // project's own sheet lacks, is not stored, so the field stays empty and the next
            // spaced paragraph tries again.
            if (state.m_lineSpacingStyle.empty()) {
                wxRichTextStyleDefinition* defining = FindDefiningStyle(
                    styleName, [this](const wxString& n) { return m_styleSheet.FindParagraphStyle(n); },
                    [](const wxRichTextAttr& a) { return a.HasLineSpacing(); });
                const wxString name = defining ? defining->GetName() : styleName;
                wxRichTextStyleSheet* current = m_currentSheet;
                if (!IsAutomaticStyleName(name) && current && current->FindParagraphStyle(name))
                    state.m_lineSpacingStyle = name;
            }
        }
        // The style was found in the sheet used for the build, but that sheet can hold styles the
        // project's current sheet does not. Those, and styles with automatic names, count as
        // direct formatting.
        wxRichTextStyleSheet* current = m_currentSheet;
        if (IsAutomaticStyleName(styleName) || (current && !current->FindParagraphStyle(styleName)))
            ++state.m_directlyFormattedParagraphs;
        else
            ++state.m_styledParagraphs;
        if (HasListStyle(attributes)) {
            ++state.m_listParagraphs;
            CheckListNumbering(paragraph, enclosing);
        } else if (attributes.HasBulletStyle() && !m_project.GetProjectData().m_outlineStyles.m_autoNumbering) {
            // wxTRANSLATE marks the literal for the translation catalogue but leaves it in the
            // source language. The same pointer can then be looked up for the visible text and
            // passed on unchanged as the key text.
            const char* format = wxTRANSLATE("'%s' paragraph with bullet but no list style in document %s.");
            Report(paragraph, enclosing, ebEpubError::Warning,
                   wxString::Format(wxGetTranslation(format), styleName, m_label), format, wxString(),
                   wxArrayString(), true);
        }
    }

    // Stands outside the chain above, so it also covers paragraphs whose style was not found and
    // those in notes. The prefix matches "TOC Entry 1" as well as "TOC Entry". The test for a
    // contents document comes last because it may search the project, and is reached just for
    // paragraphs with such a style.
    auto* section = wxDynamicCast(m_document, qbRichTextScrap);
    if (section && section->GetSectionProperties() && styleName.StartsWith(wxS("TOC Entry")) &&
        !IsContentsDocument(m_project, section)) {
        const char* format =
            wxTRANSLATE("the paragraph style '%s' was used outside of the table of contents in document '%s'.");
        Report(
            paragraph, enclosing, ebEpubError::Tip,
            wxString::Format(wxGetTranslation(format), styleName, m_label), format,
            WithSeeAlso(_("'TOC Entry' styles are intended for use within the contents page only. Using them "
                          "elsewhere may cause confusion when creating an advanced table of contents.") +
                            wxS(" ") +
                            _("To mark this document as the table of contents, edit the document properties "
                              "and set 'Guide type' to 'toc'."),
                        "KB0359"),
            wxArrayString(), true);
    }

    // Runs at the end, when links and string keys have been replaced, so presets match against the
    // text as it will be built.
    RunCustomChecking(paragraph, enclosing);
    return count;
}

// Runs the same test twice, for the text colour and for the background. A tip is given once for a
// style name, which is remembered in the build state and so holds across the documents checked
// with that state.
void qbContentChecks::CheckParagraphColours(wxRichTextParagraph* paragraph, wxRichTextObject* enclosing)
{
    const wxRichTextAttr& attributes = paragraph->GetAttributes();
    const wxString styleName = attributes.GetParagraphStyleName();
    qbBuildState& state = m_project.GetBuildState();
    auto check = [&](bool text) {
        const bool given = text ? GivesTextColour(attributes) : GivesBackgroundColour(attributes);
        const wxColour colour = text ? attributes.GetTextColour() : attributes.GetBackgroundColour();
        if (!given || !IsStockBlackOrWhite(colour))
            return;
        auto test = [text](const wxRichTextAttr& a) { return text ? GivesTextColour(a) : GivesBackgroundColour(a); };
        bool missing = false;
        wxRichTextStyleDefinition* defining = FindDefiningStyle(
            styleName, [this](const wxString& n) { return m_styleSheet.FindParagraphStyle(n); }, test, &missing);
        wxString reported = styleName;
        wxString label = StyleLabel(styleName, defining);
        wxString toEdit = defining ? defining->GetName() : styleName;
        wxString kind = wxS("P");
        // No style in the paragraph's chain sets the colour, so it may come from the list. This is
        // skipped if the chain broke off at a missing style, since the source cannot be told then.
        // If the list does not explain the colour either, the tip stays with the paragraph style.
        if (!defining && !missing && HasListStyle(attributes) && attributes.HasOutlineLevel()) {
            const wxString listName = attributes.GetListStyleName();
            wxRichTextListStyleDefinition* list = m_styleSheet.FindListStyle(listName);
            const int level = attributes.GetOutlineLevel();
            if (list && level >= 0 && level < 10 && m_styleSheet.GetStyleSheet()) {
                // The list's attributes, bases included, are the ground and those of the level are
                // laid over them, so a colour set on the level wins over one set on the list.
                wxRichTextAttr combined = list->GetStyleMergedWithBase(m_styleSheet.GetStyleSheet());
                if (const wxRichTextAttr* levelAttributes = list->GetLevelAttributes(level))
                    combined.Apply(*levelAttributes);
                const bool listGiven = text ? GivesTextColour(combined) : GivesBackgroundColour(combined);
                if (listGiven && IsStockBlackOrWhite(text ? combined.GetTextColour() : combined.GetBackgroundColour())) {
                    // From here on the list is what gets blamed, labelled and linked. Two
                    // paragraph styles that take their colour from the same list therefore lead to
                    // one tip, because the list name becomes the key in the reported set.
                    reported = label = toEdit = listName;
                    kind = wxS("L");
                }
            }
        }
        wxStringToStringHashMap& reportedSet =
            text ? state.m_reportedTextColourStyles : state.m_reportedBackgroundStyles;
        if (reportedSet.count(reported))
            return;
        reportedSet[reported] = reported;
        wxArrayString links;
        wxRichTextStyleSheet* current = m_currentSheet;
        // The link opens the style that sets the colour, not the one the paragraph names. It is
        // offered just for a style the user can edit: one without an automatic name that exists in
        // the project's current sheet, looked up as paragraph or list style according to the kind.
        if (!IsAutomaticStyleName(toEdit) && current &&
            (kind == wxS("P") ? current->FindParagraphStyle(toEdit) != nullptr
                              : current->FindListStyle(toEdit) != nullptr))
            links.Add(MakeEditStyleLink(toEdit, kind));
        links.Add(MakeConfigurationOptionLink(wxS("Generate colour")));
        links.Add(MakeAdvancedSettingLink(wxS("Colour warning")));
        links.Add(MakeFindParagraphAttributesLink(text ? wxTEXT_ATTR_TEXT_COLOUR : wxTEXT_ATTR_BACKGROUND_COLOUR));
        const char* format = text ? wxTRANSLATE("style %s in document %s has a hard-wired text colour.")
                                  : wxTRANSLATE("style %s in document %s has a hard-wired background colour.");
        Report(paragraph, enclosing, ebEpubError::Tip, wxString::Format(wxGetTranslation(format), label, m_label),
               format, wxString(), links, true);
    };
    check(true);
    check(false);
}

// Applies to EPUB output below version 3 that is not meant for Kindle, and to numbered items from
// 2 upwards that are not continuations. It looks back for the item that should come before this
// one and warns when the numbers do not follow on.
void qbContentChecks::CheckListNumbering(wxRichTextParagraph* paragraph, wxRichTextObject* enclosing)
{
    const wxRichTextAttr& attributes = paragraph->GetAttributes();
    const int bullet = attributes.GetBulletStyle();
    const bool numbered = (bullet & 0x1F) != 0;
    const int number = attributes.GetBulletNumber();
    if (m_format != wxS("epub") || m_kindleTarget || !numbered || !attributes.HasBulletNumber() ||
        number < 2 || m_configuration.GetEpubVersionNumber() >= 3 ||
        (bullet & wxTEXT_ATTR_BULLET_STYLE_CONTINUATION))
        return;
    // The outline level is used when set; otherwise the list style works it out from the left
    // indent. The fallback differs by caller: 0 for the paragraph being checked but -1 for earlier
    // ones, so an earlier paragraph whose level cannot be told is not taken for an item of level
    // 0.
    auto levelOf = [this](const wxRichTextAttr& a, int fallback) {
        if (a.HasOutlineLevel())
            return a.GetOutlineLevel();
        if (wxRichTextListStyleDefinition* list = m_styleSheet.FindListStyle(a.GetListStyleName()))
            return list->FindLevelForIndent(a.GetLeftIndent());
        return fallback;
    };
    const int level = levelOf(attributes, 0);
    const wxString listName = attributes.GetListStyleName();
    wxString previousList;
    bool report = true;
    auto* parent = wxDynamicCast(paragraph->GetParent(), wxRichTextCompositeObject);
    int index = parent ? parent->GetChildren().IndexOf(paragraph) : wxNOT_FOUND;
    // Looks back over the siblings, skipping continuations and items of other levels. After 1, 2
    // and a nested a, b, the item 3 passes over b and a, finds 2 and is accepted. A table or other
    // non-paragraph, or a paragraph without a list style, ends the search with the report still
    // due.
    for (int i = index - 1; parent && index != wxNOT_FOUND && i >= 0; --i) {
        auto* earlier = wxDynamicCast(parent->GetChild(i), wxRichTextParagraph);
        if (!earlier)
            break;
        const wxRichTextAttr& a = earlier->GetAttributes();
        // Tested before the list style on purpose: a continuation paragraph without a list style
        // is skipped, where the next test would end the search.
        if (a.HasBulletStyle() && (a.GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_CONTINUATION))
            continue;
        if (!HasListStyle(a))
            break;
        if (levelOf(a, -1) != level)
            continue;
        previousList = a.GetListStyleName();
        // Both conditions have to hold, the same list style and a number exactly one lower. Item 4
        // after item 2 is reported, and so is item 3 after a 2 from another list.
        report = !(previousList == listName && a.GetBulletNumber() == number - 1);
        break;
    }
    if (!report)
        return;
    wxString hint =
        WithSeeAlso(_("You have used non-contiguous list numbering, which requires the 'value' attribute to "
                      "be present even "
                      "though EpubCheck doesn't like it. You can remove the non-contiguous numbering, or you "
                      "can put up with "
                      "the EpubCheck error; but some distributors will reject books that fail EpubCheck.") +
                        wxS(" ") + _("Consider compiling an Epub 3 file."),
                    "KB0194");
    // The name is empty when the search found no earlier item at this level, and then there is no
    // second style to compare with.
    if (!previousList.empty() && previousList != listName)
        hint += wxS("\n") +
                wxString::Format(_("The previous paragraph had a different list style (%s) than the current "
                                   "paragraph (%s), so you might just need to re-apply a single list style "
                                   "to all items to fix this error."),
                                 previousList, listName);
    const char* format = wxTRANSLATE("non-contiguous list item in document %s.");
    Report(paragraph, enclosing, ebEpubError::Warning, wxString::Format(wxGetTranslation(format), m_label),
           format, hint, Links({MakeConfigurationOptionLink(wxS("Epub version"))}), true);
}

// Called for the children of a paragraph and, through CheckObjectContent, for the cells of a
// table, which pass along the paragraph holding the table. Text goes to CheckSpan and other
// objects to CheckGeometry; links, notes and object content follow for both.
int qbContentChecks::CheckContentObject(wxRichTextObject* object, wxRichTextParagraph* paragraph,
                                        wxRichTextObject* enclosing, bool inNote)
{
    if (!object)
        return 0;
    // A reference, not a copy: the trimmed URL below is written straight into the document.
    wxRichTextAttr& attributes = object->GetAttributes();
    if (attributes.HasURL() && attributes.GetURL().Contains(wxS(" "))) {
        wxString url = attributes.GetURL();
        // Removes spaces at the two ends only. Those inside the address are left for CheckLink,
        // which escapes them, so " a b " becomes "a b" here and "a%20b" there. Without the trim
        // the outer spaces would be escaped as well.
        url.Trim(true).Trim(false);
        attributes.SetURL(url);
    }
    const wxString characterStyle = attributes.HasCharacterStyleName() ? attributes.GetCharacterStyleName() : wxString();
    if (!characterStyle.empty() && m_styleSheet.GetStyleSheet() && m_currentSheet &&
        !m_styleSheet.FindCharacterStyle(characterStyle))
        Report(object, enclosing, ebEpubError::Error,
               wxString::Format(_("character style %s was not found in document "), characterStyle) +
                   m_label + NoteSuffix(inNote),
               wxS(" character style was not found in document "), wxString(), Links({CleanupLink()}), false);

    if (wxDynamicCast(object, wxRichTextPlainText))
        CheckSpan(object, paragraph, enclosing, inNote);
    else
        CheckGeometry(object, enclosing, inNote);

    int count = 0;
    // An object without URL, Id or special role has no bookmark to register and no address to
    // repair, so CheckLink is spared. Note content is reached from here too, as it belongs to
    // special objects.
    if (attributes.HasURL() || !object->GetProperties().GetPropertyString(wxS("Id")).empty() ||
        IsSpecialObject(object)) {
        count += CheckLink(object, enclosing, enclosing != nullptr);
        if (SpecialObjectHasContent(object)) {
            count += CheckNoteContent(object, enclosing);
        }
    }
    count += CheckObjectContent(object, paragraph, enclosing, inNote);
    return count;
}

// Gathers the formatting statistics of the build state and then looks for fixed black or white
// colours, tabs and control characters in one piece of text. The paragraph may be null, in which
// case empty attributes stand in for its own.
void qbContentChecks::CheckSpan(wxRichTextObject* span, wxRichTextParagraph* paragraph, wxRichTextObject* enclosing,
                                bool inNote)
{
    auto* text = wxDynamicCast(span, wxRichTextPlainText);
    const wxRichTextAttr& attributes = span->GetAttributes();
    // A copy, because the style's size is applied to it below; the paragraph in the document must
    // not gain that size as formatting of its own.
    wxRichTextAttr paragraphAttributes = paragraph ? paragraph->GetAttributes() : wxRichTextAttr();
    // A paragraph's text is sized by its style when the paragraph itself sets no size.
    if (!paragraphAttributes.HasFontSize() && !paragraphAttributes.GetParagraphStyleName().empty())
        paragraphAttributes.Apply(StyleSize(paragraphAttributes.GetParagraphStyleName()));
    qbBuildState& state = m_project.GetBuildState();
    const wxString styleName = attributes.HasCharacterStyleName() ? attributes.GetCharacterStyleName() : wxString();
    wxRichTextStyleSheet* current = m_currentSheet;
    // The same rule as for paragraphs: an automatic style name, or one the project's sheet lacks,
    // counts as direct formatting. A span without a character style does not.
    const bool direct = !styleName.empty() && (IsAutomaticStyleName(styleName) ||
                                               (current && !current->FindCharacterStyle(styleName)));
    ++state.m_textSpans;
    if (direct)
        ++state.m_directlyFormattedSpans;
    if (attributes.HasFontFaceName()) {
        if (direct)
            ++state.m_spansWithDirectFont;
        // The name is both key and value, so a font used by many spans is stored once.
        state.m_contentFontNames[attributes.GetFontFaceName()] = attributes.GetFontFaceName();
    }
    if (attributes.HasFontSize() && direct)
        ++state.m_spansWithDirectSize;
    // A span is counted in one of the two units at most. Its own size decides first, and just when
    // it has none does the paragraph's size, including the one taken from the style, count.
    if (attributes.HasFontPointSize())
        ++state.m_spansSizedInPoints;
    else if (attributes.HasFontPixelSize())
        ++state.m_spansSizedInPixels;
    else if (paragraphAttributes.HasFontPointSize())
        ++state.m_spansSizedInPoints;
    else if (paragraphAttributes.HasFontPixelSize())
        ++state.m_spansSizedInPixels;
    // The span's own point size goes before the paragraph's: text of 10 points in a 12 point
    // paragraph is not counted, while text without a size in that paragraph is.
    if (attributes.HasFontPointSize() ? attributes.GetFontSize() == 12
                                      : paragraphAttributes.HasFontPointSize() && paragraphAttributes.GetFontSize() == 12)
        ++state.m_spansOfStandardSize;

    if (m_colourChecks && !styleName.empty()) {
        auto defining = [this, &styleName](bool textColour) {
            return FindDefiningStyle(
                styleName, [this](const wxString& n) { return m_styleSheet.FindCharacterStyle(n); },
                [textColour](const wxRichTextAttr& a) {
                    return textColour ? GivesTextColour(a) : GivesBackgroundColour(a);
                });
        };
        auto links = [&](wxRichTextStyleDefinition* style, long flag) {
            const wxString toEdit = style ? style->GetName() : styleName;
            return Links({!IsAutomaticStyleName(toEdit) && current && current->FindCharacterStyle(toEdit)
                              ? MakeEditStyleLink(toEdit, wxS("C"))
                              : wxString(),
                          MakeConfigurationOptionLink(wxS("Generate colour")),
                          MakeFindParagraphAttributesLink(flag),
                          MakeAdvancedSettingLink(wxS("Colour warning"))});
        };
        // Read before either of the two text colour tips is given. A span in black within a
        // coloured paragraph can therefore get both the general tip and the Kindle tip, although
        // the first already records the style; later spans of that style get neither.
        const bool alreadyReported = state.m_reportedTextColourStyles.count(styleName) > 0;
        if (GivesTextColour(attributes) && IsStockBlackOrWhite(attributes.GetTextColour()) && !alreadyReported) {
            state.m_reportedTextColourStyles[styleName] = styleName;
            wxRichTextStyleDefinition* style = defining(true);
            const char* format = wxTRANSLATE("style %s in document %s has a hard-wired text colour.");
            Report(span, enclosing, ebEpubError::Tip,
                   wxString::Format(wxGetTranslation(format), StyleLabel(styleName, style), m_label), format,
                   wxString(), links(style, wxTEXT_ATTR_TEXT_COLOUR), false);
        }
        if (GivesBackgroundColour(attributes) && IsStockBlackOrWhite(attributes.GetBackgroundColour()) &&
            !state.m_reportedBackgroundStyles.count(styleName)) {
            state.m_reportedBackgroundStyles[styleName] = styleName;
            wxRichTextStyleDefinition* style = defining(false);
            const char* format = wxTRANSLATE("style %s in document %s has a hard-wired background colour.");
            Report(span, enclosing, ebEpubError::Tip,
                   wxString::Format(wxGetTranslation(format), StyleLabel(styleName, style), m_label), format,
                   wxString(), links(style, wxTEXT_ATTR_BACKGROUND_COLOUR), false);
        }
        // Concerns black text set by a character style over a paragraph of another colour, for
        // example a black word in a red paragraph. When the paragraph is black as well, or gives
        // no colour, there is nothing to override.
        if (m_kindleTarget && GivesTextColour(attributes) && IsBlack(attributes.GetTextColour()) &&
            GivesTextColour(paragraphAttributes) && !IsBlack(paragraphAttributes.GetTextColour()) &&
            !alreadyReported) {
            state.m_reportedTextColourStyles[styleName] = styleName;
            wxRichTextStyleDefinition* style = defining(true);
            const char* format = wxTRANSLATE("style %s in document %s may not override paragraph text colour on Kindle.");
            Report(span, enclosing, ebEpubError::Tip,
                   wxString::Format(wxGetTranslation(format), StyleLabel(styleName, style), m_label), format,
                   WithSeeAlso(_("Kindle devices may not show this text in black due to an Amazon bug where the colour "
                             "specified in the paragraph style is not overridden by black in the character style."),
                           "KB0429"),
                   links(style, wxTEXT_ATTR_TEXT_COLOUR), false);
        }
    }
    // Only a span the numbering knows can be located; looked up when there is something to report.
    auto numbered = [&] { return paragraph && m_numbers.GetNumber(enclosing ? enclosing : span) != -1; };
    if (m_htmlFamily && text && text->GetText().Contains(wxS("\t")) && numbered()) {
        const char* message = wxTRANSLATE("tabs are not supported in HTML-based ebooks. Please use indents instead.");
        const char* inNoteMessage = wxTRANSLATE("This tab is in a footnote.");
        Report(span, enclosing, ebEpubError::Warning,
               wxGetTranslation(message) + (inNote ? wxS(" ") + wxGetTranslation(inNoteMessage) : wxString()),
               wxString(message) + (inNote ? wxString(wxS(" ")) + inNoteMessage : wxString()), wxString(),
               Links({CleanupLink()}), false);
    }
    // A style with HTML in its name, on the span or its paragraph, turns the test for control
    // characters off.
    if (text && !styleName.Contains(wxS("HTML")) &&
        !paragraphAttributes.GetParagraphStyleName().Contains(wxS("HTML"))) {
        const wxString& content = text->GetText();
        for (size_t i = 0; i < content.length(); ++i) {
            const wxUniChar c = content[i];
            // Codes from 32 up pass, as do tab, carriage return and the line break code. Others
            // are reported in decimal and hexadecimal: a line feed reads as 10 (hex 0xA).
            if (c >= 32 || c == '\t' || c == '\r' || c == kLineBreak)
                continue;
            if (!numbered())
                break;
            const int code = static_cast<int>(c.GetValue());
            const char* format = wxTRANSLATE("the invalid character %d (hex 0x%X) was found.");
            ebEpubError message = MakeLocatedMessage(
                m_place, span, enclosing, ebEpubError::Error, wxString::Format(wxGetTranslation(format), code, code),
                wxString::Format(format, code, code), wxString(), wxArrayString());
            if (!enclosing && paragraph) {
                // The range in the message counts from the start of the paragraph. With the
                // paragraph at 100, the span at 120 and the character at index 4 it is 24. Inside
                // a note the message is located at the enclosing object, where such an offset
                // would mean nothing.
                const long at = span->GetRange().GetStart() - paragraph->GetRange().GetStart() + long(i);
                message.SetRange(at, at);
            }
            m_project.AddBuildMessage(message);
            // The first bad character is enough, so a span gives at most one of these errors
            // however many it holds.
            break;
        }
    }
}

// Looks a style up and merges it with its bases once for a name, then answers from the cache. An
// empty result is cached too, for a style that is unknown or sets no size. The result holds
// nothing but the size, so applying it in CheckSpan cannot bring a style's colour into the
// paragraph attributes compared there.
const wxRichTextAttr& qbContentChecks::StyleSize(const wxString& styleName)
{
    auto found = m_styleSizes.find(styleName);
    if (found != m_styleSizes.end())
        return found->second;
    wxRichTextAttr size;
    wxRichTextParagraphStyleDefinition* style = m_styleSheet.FindParagraphStyle(styleName);
    if (style && m_styleSheet.GetStyleSheet()) {
        const wxRichTextAttr merged = style->GetStyleMergedWithBase(m_styleSheet.GetStyleSheet());
        if (merged.HasFontPointSize())
            size.SetFontPointSize(merged.GetFontSize());
        else if (merged.HasFontPixelSize())
            size.SetFontPixelSize(merged.GetFontSize());
    }
    return m_styleSizes.emplace(styleName, size).first->second;
}

// Works on a copy of the attributes, and what becomes of the copy depends on the kind of object.
// An object that is neither box nor picture is left as it was, without a message.
void qbContentChecks::CheckGeometry(wxRichTextObject* object, wxRichTextObject* /*enclosing*/, bool inNote)
{
    // Zero sizes: a box simply loses them; a picture keeps them and is reported.
    wxRichTextAttr working = object->GetAttributes();
    wxArrayString zero;
    wxTextAttrSize& size = working.GetTextBoxAttr().GetSize();
    wxTextAttrSize& maxSize = working.GetTextBoxAttr().GetMaxSize();
    // The dimensions are references into the copy, so a reset changes the copy while the name is
    // collected for the message. A dimension that is not set at all is not a zero one.
    auto clearZero = [&zero](wxTextAttrDimension& dimension, const wxString& name) {
        if (dimension.IsValid() && dimension.GetValue() == 0) {
            zero.Add(name);
            dimension.Reset();
        }
    };
    clearZero(size.GetWidth(), _("width"));
    clearZero(size.GetHeight(), _("height"));
    clearZero(maxSize.GetWidth(), _("maximum width"));
    clearZero(maxSize.GetHeight(), _("maximum height"));
    if (zero.empty())
        return;
    if (wxDynamicCast(object, wxRichTextBox)) {
        // Writing the copy back is what removes the zero sizes from the box; for a picture the
        // copy is just thrown away.
        object->GetAttributes() = working;
    } else if (wxDynamicCast(object, wxRichTextImage)) {
        // Builds the readable list for the message: zero width and height are joined as
        // "width,height" and then spaced to "width, height".
        const wxString list = wxJoin(zero, ',', '\0');
        wxString joined = list;
        joined.Replace(wxS(","), wxS(", "));
        const char* format = wxTRANSLATE("image with zero %s, in document");
        Report(
            object, nullptr, ebEpubError::Warning,
            wxString::Format(wxGetTranslation(format), joined) + wxS(" ") + m_label + NoteSuffix(inNote),
            wxString::Format(format, joined) + wxS(" ") + m_label,
            _("Images with zero dimensions might not be visible. Click the image to show its properties, and "
              "clear the dimension."),
            wxArrayString(), false);
    }
}

// Holds the checks that depend on the kind of object: pictures, tables, boxes and media objects.
// The result counts box heights removed here and the changes made while checking table cells.
int qbContentChecks::CheckObjectContent(wxRichTextObject* object, wxRichTextParagraph* paragraph,
                                        wxRichTextObject* enclosing, bool inNote)
{
    int count = 0;
    // Compares the exact class, so types derived from the picture class are left out. Pictures are
    // not looked at when the mp3 format is enabled.
    if (object->GetClassInfo() == wxCLASSINFO(wxRichTextImage) && !m_mp3) {
        auto* image = static_cast<wxRichTextImage*>(object);
        const wxString name = object->GetProperties().GetPropertyString(wxS("Name"));
        const wxString named = name.empty() ? wxString() : wxS(" (") + name + wxS(")");
        wxSize pixels = StoredPictureSize(image);
        if (!image->GetImageBlock().IsOk() || pixels.x < 1 || pixels.y < 1) {
            if (!image->GetImageBlock().IsOk())
                Report(object, enclosing, ebEpubError::Error,
                       _("invalid image in document") + wxS(" ") + m_label + named + wxS("."),
                       wxS("invalid image in document"), wxString(), wxArrayString(), false);
        } else {
            // The size is judged after the configured limits. A picture of 4000 by 3000 with a
            // maximum width of 1000 and no maximum height is scaled by 0.25 to 1000 by 750, or
            // 0.75 megapixels, and gives no tip at the default threshold of 4.0; without the limit
            // it has 12 megapixels and does. Limits given in percent are no pixel counts and are
            // ignored.
            const long maxWidth = m_configuration.GetLong(wxS("Maximum image width"));
            const long maxHeight = m_configuration.GetLong(wxS("Maximum image height"));
            if ((maxWidth > 0 || maxHeight > 0) &&
                m_configuration.GetString(wxS("Maximum image units")) != wxS("Percent")) {
                const double scaleX = maxWidth > 0 && pixels.x > maxWidth ? double(maxWidth) / pixels.x : 1.0;
                const double scaleY = maxHeight > 0 && pixels.y > maxHeight ? double(maxHeight) / pixels.y : 1.0;
                // Taking the smaller factor keeps the proportions and satisfies both limits. A
                // limit that is not set or not exceeded contributes 1.0, and pictures of five
                // pixels or fewer in a direction are not scaled.
                const double scale = std::min(scaleX, scaleY);
                if (scale < 1.0 && pixels.x > 5 && pixels.y > 5)
                    pixels = wxSize(int(pixels.x * scale + 0.5), int(pixels.y * scale + 0.5));
            }
            const double megapixels = double(pixels.x) * pixels.y / 1000000.0;
            double threshold =
                qbBuildHost::Get().GetAdvancedSettingDouble(wxS("Large images warning threshold"), 4.0);
            // The threshold is inclusive: a picture of exactly 4.0 megapixels already gets the tip
            // at the default setting.
            if (megapixels >= threshold) {
                const char* format = wxTRANSLATE("large image found (%.1f megapixels) in document %s.");
                Report(object, enclosing, ebEpubError::Tip,
                       wxString::Format(wxGetTranslation(format), megapixels, m_label + named), format,
                       WithSeeAlso(
                           _("A very large image may display slowly or not at all on some viewers and may "
                             "contribute to unnecessarily large ebook files. Consider reducing the width of "
                             "your images, which you can do with the configuration settings 'Cover image "
                             "width' and 'Maximum image width'. Adjust when this tip is shown using the "
                             "advanced setting 'Large images warning threshold'."),
                           "KB0244"),
                       Links({MakeConfigurationOptionLink(wxS("Maximum image width")),
                              MakeInspectorLink(wxS("images")),
                              MakeAdvancedSettingLink(wxS("Large images warning threshold"))}),
                       false);
            }
        }
    }
    if (auto* table = wxDynamicCast(object, wxRichTextTable); table && object->GetClassInfo() == wxCLASSINFO(wxRichTextTable)) {
        // Checks the cells as objects, for their own style, link and size. The paragraphs inside
        // them are not entered here.
        for (size_t i = 0; i < table->GetChildCount(); ++i)
            count += CheckContentObject(table->GetChild(i), paragraph, enclosing, false);
        if (table->GetRowCount() > kLargeTableRows && (m_format == wxS("mobi") || m_kindleTarget) &&
            qbBuildHost::Get().GetAdvancedSettingBool(wxS("Large table warning"))) {
            const char* format = wxTRANSLATE("large table in document '%s' (%d rows).");
            Report(object, enclosing, ebEpubError::Tip,
                   wxString::Format(wxGetTranslation(format), m_label, table->GetRowCount()), format,
                   wxString(), Links({CleanupLink(), MakeAdvancedSettingLink(wxS("Large table warning"))}),
                   false);
        }
    } else if (auto* box = wxDynamicCast(object, wxRichTextBox)) {
        // The paragraphs of boxes and cells are walked by the caller with the section's paragraphs.
        (void)box;
    }
    // The exact class keeps table cells out, which derive from the box class, so their heights
    // stay. Removing a height changes the document and is counted.
    if (object->GetClassInfo() == wxCLASSINFO(wxRichTextBox) &&
        m_configuration.GetBool(wxS("Omit box height")) &&
        object->GetAttributes().GetTextBoxAttr().GetHeight().IsValid() && !IsFixedLayoutPageBox(paragraph)) {
        object->GetAttributes().GetTextBoxAttr().GetHeight().Reset();
        ++count;
    }
    if (!wxDynamicCast(object, wxRichTextPlainText) && IsSpecialObject(object) &&
        object->GetProperties().GetPropertyString(wxS("object-name")) == wxS("media-object") &&
        object->GetProperties().GetPropertyString(wxS("FileName")).empty()) {
        const char* format = wxTRANSLATE("empty media file name in document '%s'.");
        Report(object, enclosing, ebEpubError::Error, wxString::Format(wxGetTranslation(format), m_label), format,
               _("This will cause a validation error. Delete the media object or provide a file name."),
               wxArrayString(), false);
    }
    (void)inNote;
    return count;
}

bool qbContentChecks::IsFixedLayoutPageBox(wxRichTextParagraph* paragraph) const
{
    // In the OpenDocument book a fixed-layout page's shapes are the boxes of its top paragraphs,
    // each placed and sized as the page shows it: its height is the page's layout, not a guess that
    // could make flowing text overflow.
    const auto* page = wxDynamicCast(m_document, qbRichTextScrap);
    // The parent has to be the buffer itself, so a box nested in a cell or in another box does not
    // qualify and can still lose its height. A null paragraph gives false.
    return m_format == wxS("odt") && page && page->IsFixedLayout() && paragraph &&
           wxDynamicCast(paragraph->GetParent(), wxRichTextBuffer);
}

// A note inside a note keeps the outermost object as its location, because the enclosing object is
// handed down unchanged once it is set.
int qbContentChecks::CheckNoteContent(wxRichTextObject* object, wxRichTextObject* enclosing)
{
    wxRichTextObject* located = enclosing ? enclosing : object;
    int count = 0;
    VisitSpecialObjectContent(object, [&](wxRichTextParagraphLayoutBox& content) {
        // The ranges must be current before the paragraphs are checked, since positions in
        // messages and the custom searches are worked out from them.
        content.UpdateRanges();
        int inside = 0;
        for (size_t i = 0; i < content.GetChildCount();) {
            auto* paragraph = wxDynamicCast(content.GetChild(i), wxRichTextParagraph);
            const int result = paragraph ? CheckParagraph(paragraph, located) : 0;
            if (result == -1) {
                content.RemoveChild(paragraph, true);
                ++inside;
                continue;
            }
            inside += result;
            ++i;
        }
        count += inside;
        // Tells the visitor whether this content was changed.
        return inside > 0;
    });
    return count;
}

// A personalised book: the string table's keys in the text, its spans and their properties become
// the values for this build. Every span holding a "%" counts, whether or not a key was in it.
int qbContentChecks::ExpandStringKeys(wxRichTextParagraph* paragraph)
{
    if (!m_stringTable)
        return 0;
    // Covers the paragraph's own properties first; the loop then handles the text of its spans and
    // the properties of its children, whether or not they are text. Text is replaced in place,
    // which changes its length and leaves the paragraph's ranges behind.
    int count = qbProject::ExpandPropertyStringKeys(paragraph->GetProperties(), m_stringTable);
    for (wxRichTextObject* child : paragraph->GetChildren()) {
        if (auto* span = wxDynamicCast(child, wxRichTextPlainText); span && span->GetText().Contains(wxS("%"))) {
            span->SetText(qbProject::ExpandStringTableKeys(m_stringTable, span->GetText(), true));
            ++count;
        }
        count += qbProject::ExpandPropertyStringKeys(child->GetProperties(), m_stringTable);
    }
    return count;
}

// Does two jobs for a paragraph or an object: it repairs the address of the link and registers the
// names it carries as bookmarks. The result is 1 when the URL was rewritten and 0 otherwise; a
// duplicate bookmark is reported but not counted.
int qbContentChecks::CheckLink(wxRichTextObject* object, wxRichTextObject* enclosing, bool nested)
{
    if (!object)
        return 0;
    int changed = 0;
    // Bookmarks registered twice in a section: a name split over two neighbouring pieces of text
    // is one bookmark.
    wxString current;
    bool duplicate = false;
    const wxString id = object->GetProperties().GetPropertyString(wxS("Id"));
    if (!id.empty() && m_document) {
        // The insert both registers the name and tells whether it was there before. Names inside
        // notes are neither registered nor compared.
        if (!nested)
            duplicate = !m_names.insert(id).second;
        current = id;
    }
    const wxString url = object->GetAttributes().HasURL() ? object->GetAttributes().GetURL() : wxString();
    if (!url.empty() && !url.StartsWith(wxS("object:"))) {
        wxRichTextLinkSpec link(url);
        wxString target = link.GetTarget();
        bool targetChanged = false;
        if (!target.empty()) {
            // A key in a link arrives with its percent signs escaped: only the table's keys are
            // unescaped, so an escaped percent sign of the address's own stays escaped.
            if (m_stringTable && target.Contains(wxS("%"))) {
                // Works on a copy in which the keys of the table alone are unescaped. With a key
                // NAME, "%25NAME%25" becomes "%NAME%" and then its value, while "50%25" is no key
                // and stays. The result is compared with the original target, so a link without
                // keys is not rewritten.
                wxString keys = target;
                for (size_t i = 0; i < m_stringTable->GetCount(); ++i) {
                    const wxString name = m_stringTable->GetName(i);
                    keys.Replace(wxS("%25") + name + wxS("%25"), wxS("%") + name + wxS("%"));
                }
                const wxString expanded = qbProject::ExpandStringTableKeys(m_stringTable, keys, true);
                if (expanded != target) {
                    target = expanded;
                    targetChanged = true;
                }
            }
            if (!target.Contains(wxS("href=")) && !target.StartsWith(wxS("doc:")) &&
                target.Contains(wxS(" ")) && m_format != wxS("txt")) {
                target.Replace(wxS(" "), wxS("%20"));
                targetChanged = true;
            }
            if (target.StartsWith(wxS("www."))) {
                target = wxS("http://") + target;
                targetChanged = true;
            }
            if (target.StartsWith(wxS("http://http://"))) {
                target = target.Mid(7);
                targetChanged = true;
            }
            if (!target.StartsWith(wxS("doc:")) && !target.StartsWith(wxS("#"))) {
                const wxString lower = target.Lower();
                if (!lower.Contains(wxS("ftp://")) && !lower.Contains("http://") &&
                    !lower.Contains("https://") && !lower.Contains(wxS("mailto:"))) {
                    const char* format = wxTRANSLATE("the URL %s has a missing protocol in document %s.");
                    Report(object, enclosing, ebEpubError::Warning,
                           wxString::Format(wxGetTranslation(format), target, m_label),
                           wxString::Format(format, target, m_label),
                           _("A URL needs a prefix such as http:// or https://."), wxArrayString(), false);
                } else if (target == wxS("http://")) {
                    const char* format = wxTRANSLATE("the URL %s is missing an address in document %s.");
                    Report(object, enclosing, ebEpubError::Warning,
                           wxString::Format(wxGetTranslation(format), target, m_label),
                           wxString::Format(format, target, m_label), _("You forgot to type the URL address."),
                           wxArrayString(), false);
                }
            }
        }
        if (targetChanged) {
            link.SetTarget(target);
            SetObjectURL(object, link.Format());
            changed = 1;
        }
        const wxString bookmark = link.GetBookmark();
        // A bookmark equal to the object's own Id was registered above; inserting it again would
        // make the object a duplicate of itself.
        if (!bookmark.empty() && m_document && bookmark != id) {
            if (!nested)
                duplicate = !m_names.insert(bookmark).second || duplicate;
            current = bookmark;
        }
    }
    if (duplicate) {
        wxRichTextObject* previous = nullptr;
        if (auto* parent = wxDynamicCast(object->GetParent(), wxRichTextCompositeObject)) {
            const int index = parent->GetChildren().IndexOf(object);
            if (index > 0)
                previous = parent->GetChild(index - 1);
        }
        // Only the sibling directly before counts as the other half of a split bookmark. The same
        // name further back, or on the first child of its parent, is reported.
        const bool split = previous && previous->GetAttributes().HasURL() &&
                           wxRichTextLinkSpec(previous->GetAttributes().GetURL()).GetBookmark() == current;
        if (!split) {
            wxString hint;
            // Tells an object's identifier from a bookmark in a link, since the user edits them in
            // different places; for an identifier the way there depends on whether it is a
            // paragraph, text or another object.
            if (id == current) {
                hint = _("This bookmark is an object identifier, and therefore will not immediately be "
                         "visible.") +
                       wxS(" ");
                if (wxDynamicCast(object, wxRichTextParagraph))
                    hint += _("To edit this identifier, use the menu command Format | Paragraph, and then click on Advanced.");
                else if (wxDynamicCast(object, wxRichTextPlainText))
                    hint += _("To edit this identifier, use the menu command Format | Character, and then click on Advanced.");
                else
                    hint += _("To edit this identifier, click on the object, and then click on Advanced.");
            } else {
                hint = _("A bookmark may have been split in two by inserting new text. Click on the bookmarked text "
                         "to remove the redundant bookmarks.");
            }
            const char* format = wxTRANSLATE("the bookmark %s was used more than once in document %s.");
            Report(object, enclosing, ebEpubError::Warning,
                   wxString::Format(wxGetTranslation(format), current, m_label),
                   wxString::Format(format, current, m_label), WithSeeAlso(hint, "KB0174"),
                   Links({MakeInspectorLink(wxS("bookmarks")),
                          MakeHelpTopicLink(_("Working with bookmarks"), kBookmarksHelpTopic)}),
                   wxDynamicCast(object, wxRichTextParagraph) != nullptr);
        }
    }
    return changed;
}

// Tries the presets of the chosen libraries on the paragraph one after another and adds a message
// for each match that is not an exception. Positions in the search are offsets from the
// paragraph's start, not positions in the document.
void qbContentChecks::RunCustomChecking(wxRichTextParagraph* paragraph, wxRichTextObject* enclosing)
{
    if (!m_custom)
        return;
    // The string-table step may have changed the lengths of the paragraph's texts.
    long end = 0;
    paragraph->CalculateRange(paragraph->GetRange().GetStart(), end);
    const long length = paragraph->GetRange().GetEnd() - paragraph->GetRange().GetStart();
    wxString paragraphText;
    bool haveParagraphText = false;
    for (qbCheckingLibrary& library : m_custom->GetLibraries()) {
        for (auto& preset : library.presets) {
            long position = 0;
            // Below any position, so that a match at the paragraph's start does not end the search.
            long furthest = -1;
            while (position <= length) {
                long matchLength = 0;
                const long found = MatchInParagraph(paragraph, position, *preset, matchLength);
                if (found == -1)
                    break;
                // The full text is fetched at the first match and then kept for the remaining
                // presets, so a paragraph without matches does not pay for it.
                if (!haveParagraphText) {
                    paragraphText =
                        GetContainerTextWithFields(paragraph, paragraph->GetRange(), true, true, 0);
                    paragraphText.Replace("\n", wxString());
                    haveParagraphText = true;
                }
                // Turns the offset into a document position. With the paragraph at 200, a match at
                // 5 and of length 3, the text is read from 205 to 207. An empty match is treated
                // as one character long, otherwise the range would end before it starts.
                const long start = paragraph->GetRange().GetStart() + found;
                const wxString matchText = GetContainerTextWithFields(
                    paragraph, wxRichTextRange(start, start + std::max(matchLength, 1L) - 1), true, true, 1);
                const wxString displayText = preset->GetDisplayName();
                // An exception suppresses the message but not the search, which goes on behind it
                // with the same preset.
                if (!m_custom->IsException(*preset, displayText, matchText, paragraphText)) {
                    const wxString presetName = preset->GetName().empty() ? displayText : preset->GetName();
                    const wxString path = library.collectionName + "/" + library.name;
                    const char* format = wxTRANSLATE("match in document %s.");
                    wxString text = wxString::Format(wxGetTranslation(format), m_label);
                    if (!preset->GetMessage().empty())
                        text += " " + preset->GetMessage();
                    wxString hint = preset->GetMessage();
                    if (!preset->GetDetails().empty())
                        hint += (hint.empty() ? wxString() : wxString(" ")) + preset->GetDetails();
                    wxArrayString links;
                    // These links lead to changes of the presets, so a project that is read-only
                    // does not offer them.
                    if (!m_project.IsReadOnly()) {
                        links.Add(MakePresetEditLinks(library.collectionName, library.name, presetName));
                        links.Add(MakePresetExceptionLinks(library.collectionName, library.name, presetName));
                    }
                    links.Add(MakeConfigurationOptionLink("Custom checking"));
                    links.Add(MakePreferencesLink("Find & Replace"));
                    links.Add(MakeHelpTopicLink(_("Working with custom checking"), kCustomCheckingHelpTopic));
                    ebEpubError message = MakeLocatedMessage(m_place, paragraph, enclosing, preset->GetErrorLevel() + 1,
                                                             text, format, wxString(), links);
                    message.SetSource(ebEpubError::SourceCustom);
                    message.SetText(text, format);
                    message.FormatPrefix("Custom", "NOTICE");
                    if (!displayText.empty()) {
                        // The position is read from the finished message, which is why the hint is
                        // completed only now and set afterwards. It counts from 0 internally and
                        // from 1 for the reader, and -1 means that it is not known.
                        const wxString at = message.GetPosition() == -1
                                                ? wxString(_("unknown"))
                                                : wxString::Format("%d", message.GetPosition() + 1);
                        if (!hint.empty())
                            hint += "\n";
                        hint += matchText.empty()
                                    ? wxString::Format(_("Found match at paragraph %s"), at)
                                    : wxString::Format(_("Found '%s' at paragraph %s"), ShownMatch(matchText), at);
                        hint += " " + wxString::Format(_("using preset '%s' in library '%s'."), presetName, path);
                    }
                    message.SetTip(hint);
                    if (!enclosing)
                        message.SetRange(found, found + std::max(matchLength, 1L) - 1);
                    message.SetCustomText1(presetName);
                    message.SetTargetText(matchText);
                    message.SetCustomText2(paragraphText);
                    m_project.AddBuildMessage(message);
                }
                // Stops the preset when a match does not lie beyond the last one. Without this a
                // search that keeps returning the same place would not end.
                if (found <= furthest)
                    break;
                furthest = found;
                const wxUint32 flags = preset->GetFlags();
                // Text searches move on by one character, so overlapping matches are found; other
                // matches continue at their last character. A match at 10 of length 5 goes on at
                // 11 or at 14. Lengths of 0 and 1 have to take the first way, because the second
                // would not move the position past the match.
                if (flags == 0 || (flags & wxRichTextAdvancedFindPreset::FindText) || matchLength <= 1)
                    position = found + 1;
                else
                    position = found + matchLength - 1;
            }
        }
    }
}
