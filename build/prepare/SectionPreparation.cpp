/*
 * Turns the working copy of a section into the text that a format's writer receives, and reports
 * doubtful content on the way. One entry point runs the steps in a fixed order: drawings, tables
 * and fields, then conditional content, notes and citations, then links and generated content,
 * then accessibility markup, the paragraph checks and drop capitals. The steps share the buffer,
 * the project's build state and a table of paragraph numbers. Steps that add or remove paragraphs
 * make ranges and numbers stale, so both are rebuilt between them, before a later step or message
 * relies on them. Walks that lead to insertions collect their objects first and change the buffer
 * afterwards.
 */
#include "build/prepare/BookFields.h"
#include "build/qbBookBuilder.h"
#include "build/prepare/ContentChecks.h"
#include "build/prepare/GeneratedContent.h"
#include "build/prepare/LocatedMessage.h"
#include "build/prepare/TagObjects.h"

#include "documents/qbSectionProperties.h"
#include "build/HTMLHandlerConfiguration.h"
#include "documents/qbTextSectionScrap.h"
#include "project/MessageLinks.h"
#include "build/qbBookGeneration.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSectionSourceMap.h"
#include "richtextutils/DropCapsConversion.h"
#include "richtextutils/RichTextAttributeRecord.h"
#include "richtextutils/RichTextTableUtils.h"
#include "richtextutils/templates/FootnoteNumbering.h"
#include "richtextutils/templates/wxRichTextFootnotesInfo.h"
#include "richtextutils/templates/wxRichTextHRuleObjectTemplate.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextLineNumbers.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/intl.h>

#include <memory>
#include <set>
#include <vector>
#include <wx/richtext/richtextstyles.h>

namespace {

// Command ids of the menu commands that the messages offer.
const int kTextHighlightingCommand = 1549;
const int kFormattingCleanupCommand = 1266;
const int kPageBreakCommand = 7024;
const int kUpdateBookSectionsCommand = 1261;

// Stored as an ordinary character inside a plain text run, so a line break is found by looking at
// the run's text and not at the paragraph structure.
const wxUniChar kLineBreak = 29;

// Drawings converted as a build does it: only when the configuration's "SVG conversion" asks.
const int kDrawingsForBuild = 4;

// With the hint "Use a style." and the article "KB0239" the English result is "Use a style. See
// also KB0239."; the hint brings its own full stop.
wxString SeeAlso(const wxString& hint, const wxString& article)
{
    return hint + " " + _("See also") + " " + article + ".";
}

// The section's title, joined to the map's name for a buffer made of several sources.
wxString DisplayName(const qbSectionSourceMap& sourceMap, const tsDocument* document)
{
    return document ? sourceMap.QualifyMessage(document->GetTitle()) : sourceMap.GetName();
}

// Reports findings about one section under its display name. It keeps references to the source map
// and the line numbers, so both must outlive it; in return, rebuilding the same numbers object is
// enough to keep later messages on the right paragraphs.
class SectionChecks
{
public:
    SectionChecks(qbProject& project, const qbSectionSourceMap& sourceMap,
                  const wxRichTextLineNumbers& numbers, tsDocument* document)
        : m_project(project), m_place{sourceMap, numbers, document ? document->GetId() : -1},
          m_name(DisplayName(sourceMap, document))
    {
    }

    // A message about the section as a whole: no paragraph.
    void Whole(int severity, const wxString& text, const wxString& keyText, const wxString& hint)
    {
        // Needs no line numbers, so it can be called before they are built, as the title check
        // does. The caller passes finished texts, whereas Paragraph fills in the section's name
        // itself.
        ebEpubError message(severity, wxString());
        message.SetSource(ebEpubError::SourceProgram);
        message.SetText(text, keyText);
        message.FormatPrefix("Quobe");
        message.SetTip(hint);
        message.SetDocumentId(m_place.documentId);
        message.SetPosition(-1);
        m_project.AddBuildMessage(message);
    }

    void Paragraph(wxRichTextParagraph* paragraph, int severity, const char* format, const wxString& hint,
                   const wxArrayString& links)
    {
        // The format must hold one %s, which takes the section's display name. It arrives
        // untranslated, marked with wxTRANSLATE at the call, and is translated here.
        ebEpubError message = MakeLocatedMessage(m_place, paragraph, nullptr, severity,
                                                 wxString::Format(wxGetTranslation(format), m_name),
                                                 wxString(format), hint, links);
        // MakeLocatedMessage has set the object's range; clearing it makes the message point to
        // the paragraph as a whole instead of a stretch of text in it.
        message.SetStartAndLength(-1, -1);
        m_project.AddBuildMessage(message);
    }

    const wxString& GetName() const { return m_name; }

private:
    qbProject& m_project;
    qbMessagePlace m_place;
    wxString m_name;
};

// The first character of the title below 32 other than a tab or a carriage return; 0 for none.
wxUniChar FindInvalidTitleCharacter(const wxString& title)
{
    // A line feed counts as invalid, since of the control characters only tab and carriage return
    // are let through. The first hit ends the search, so a title with several bad characters
    // yields one message.
    for (wxUniChar c : title)
        if (c < 32 && c != '\t' && c != '\r')
            return c;
    return 0;
}

void AddChapterSeparator(wxRichTextBuffer& buffer, const qbBuildConfiguration& configuration,
                         wxRichTextStyleSheet* styleSheet, tsDocument* document, const wxString& format)
{
    // Sections that are not text sections get no separator, and neither does plain text output.
    // The format is compared in lower case here, so "TXT" counts as well.
    auto* section = wxDynamicCast(document, qbTextSectionScrap);
    if (!section || !styleSheet || !configuration.GetBool("Add chapter separators") ||
        format.Lower() == "txt")
        return;
    // The cover, title page, contents and index are not chapters, so nothing is put at their end.
    const wxString guide = section->GetProperties().m_guideType;
    if (guide == "cover" || guide == "title-page" || guide == "toc" || guide == "index")
        return;
    const wxString style = configuration.GetString("Chapter separator style");
    const wxString text = configuration.GetString("Chapter separator text");
    // The style must exist in the sheet in use: a name the sheet lacks drops the separator
    // altogether rather than adding an unstyled paragraph.
    if (style.empty() || text.empty() || !styleSheet->FindParagraphStyle(style))
        return;
    wxRichTextAttr attributes;
    attributes.SetParagraphStyleName(style);
    // The buffer owns the paragraph once it is appended. As this runs after the notes were
    // collected, the separator stands below them at the very end.
    auto* paragraph = new wxRichTextParagraph(text, &buffer, &attributes);
    buffer.AppendChild(paragraph);
    buffer.UpdateRanges();
}

// A heading numbered by its outline style shows its number as text, so that every writer keeps
// it; the bullet itself goes.
void MakeHeadingNumbersText(wxRichTextBuffer& buffer, const wxString& format)
{
    wxRichTextObjectIterator walk;
    walk.Init(&buffer, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstParagraph(); on; on = walk.NextParagraph()) {
        wxRichTextParagraph* paragraph = walk.GetParagraph();
        wxRichTextAttr& attributes = paragraph->GetAttributes();
        // Paragraphs with a list style are left alone, even with an outline level: their bullets
        // belong to a list and stay bullets.
        if (attributes.GetOutlineLevel() <= 0 || attributes.GetBulletText().empty() ||
            !attributes.GetListStyleName().empty())
            continue;
        // For OpenDocument no text is inserted, yet the bullet attributes are cleared below as for
        // the other formats.
        if (format != "odt") {
            // A bullet text of "2.1" becomes "2.1 " so that the number does not run into the
            // heading; one that already ends in a blank is used as it is.
            wxString number = attributes.GetBulletText();
            if (!number.EndsWith(" "))
                number += " ";
            auto* text = new wxRichTextPlainText(number, paragraph);
            if (paragraph->GetChildCount() > 0) {
                // The number copies the formatting of the heading's first child, so that it looks
                // like the words it precedes. An empty heading has no child to copy from and gets
                // the number as its single run.
                text->SetAttributes(paragraph->GetChild(0)->GetAttributes());
                paragraph->InsertChild(text, paragraph->GetChild(0));
            } else {
                paragraph->AppendChild(text);
            }
        }
        // Emptying the values is not enough: the flags say which attributes are present, so they
        // are taken off too. With them left on, a writer could still see a bullet and show the
        // number twice.
        attributes.SetBulletText(wxString());
        attributes.SetBulletStyle(0);
        attributes.SetBulletNumber(0);
        attributes.SetFlags(attributes.GetFlags() & ~(wxTEXT_ATTR_BULLET_STYLE | wxTEXT_ATTR_BULLET_NUMBER |
                                                      wxTEXT_ATTR_BULLET_TEXT));
    }
    buffer.UpdateRanges();
}

// Spans set outside the editor leave covered cells shown until a layout; the writers must not see
// them.
void UpdateTableVisibility(wxRichTextBuffer& buffer)
{
    // The tables are gathered before any is touched, so that changing which cells are shown cannot
    // disturb the walk. Nested tables are found too, because the walk descends.
    std::vector<wxRichTextTable*> tables;
    wxRichTextObjectIterator walk;
    walk.Init(&buffer, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject())
        if (auto* table = wxDynamicCast(walk.GetObject(), wxRichTextTable))
            tables.push_back(table);
    for (wxRichTextTable* table : tables)
        UpdateTableCellVisibility(table);
}

bool IsInHiddenCell(const wxRichTextObject* object)
{
    // The climb goes through every ancestor up to the buffer, so a paragraph in a table nested
    // inside a hidden cell counts as hidden even if its own cell is shown.
    for (const wxRichTextObject* up = object; up; up = up->GetParent())
        if (wxDynamicCast(up, wxRichTextCell) && !up->IsShown())
            return true;
    return false;
}

bool StartsWithLineBreak(const wxRichTextObject* child)
{
    // A child that is not plain text, such as an image or a field, makes this false, as does an
    // empty run; the length test also guards the access to the first character.
    auto* text = wxDynamicCast(child, wxRichTextPlainText);
    return text && !text->GetText().empty() && text->GetText()[0] == kLineBreak;
}

bool EndsWithLineBreak(const wxRichTextObject* child)
{
    auto* text = wxDynamicCast(child, wxRichTextPlainText);
    return text && !text->GetText().empty() && text->GetText().Last() == kLineBreak;
}

// Print page numbers shown in the text: before the top-level paragraph that holds a page marker
// goes a paragraph (boxed when the project names a box style the sheet has) with the number.
void ShowPageNumbers(qbProject& project, const qbBuildConfiguration& configuration, wxRichTextBuffer& buffer,
                     wxRichTextStyleSheet* sheet)
{
    if (!configuration.GetBool("Show page numbers"))
        return;
    const qbVisiblePageNumberSettings& settings = project.GetProjectData().m_visiblePageNumberSettings;
    // Holder and finished text are kept together and inserted after the walk, because new
    // paragraphs put in during it would change the children being walked.
    std::vector<std::pair<wxRichTextParagraph*, wxString>> markers;
    wxRichTextObjectIterator walk;
    walk.Init(&buffer, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstObject(); on && walk.IsInlineObject(); on = walk.NextObject()) {
        wxRichTextObject* object = walk.GetObject();
        if (object->GetProperties().GetPropertyString("object-name") != "page")
            continue;
        // A marker inside a table or box belongs to the top-level paragraph around it, so its
        // number goes before the whole table or box and not into it. Markers without a top-level
        // paragraph directly in this buffer are passed over.
        wxRichTextParagraph* holder = GetTopLevelParagraph(object);
        if (!holder || holder->GetParent() != &buffer)
            continue;
        // With the format string "[%PAGE%]" and a marker for page 12 the text becomes "[12]". A
        // format string without %PAGE% gives the same text for each marker.
        wxString text = settings.m_formatString;
        text.Replace("%PAGE%", object->GetProperties().GetPropertyString("Field-Page number"));
        markers.emplace_back(holder, text);
    }
    for (const auto& [holder, text] : markers) {
        wxRichTextAttr attributes;
        // The merged style gives the paragraph its look. When the sheet lacks the style, the
        // paragraph still carries the style's name, which is set after this because the assignment
        // replaces all attributes.
        if (wxRichTextParagraphStyleDefinition* style =
                sheet ? sheet->FindParagraphStyle(settings.m_paragraphStyle) : nullptr)
            attributes = style->GetStyleMergedWithBase(sheet);
        attributes.SetParagraphStyleName(settings.m_paragraphStyle);
        auto* paragraph = new wxRichTextParagraph(text, nullptr, &attributes);
        wxRichTextObject* inserted = paragraph;
        wxRichTextBoxStyleDefinition* boxStyle =
            sheet && !settings.m_boxStyle.empty() ? sheet->FindBoxStyle(settings.m_boxStyle) : nullptr;
        if (boxStyle) {
            // A box is an object within a paragraph, not a child of the buffer beside its
            // paragraphs. It therefore takes the number's paragraph as its content and is itself
            // wrapped in an outer paragraph, which is what goes into the buffer.
            auto* box = new wxRichTextBox;
            box->SetAttributes(boxStyle->GetStyle());
            box->GetAttributes().GetTextBoxAttr().SetBoxStyleName(settings.m_boxStyle);
            box->AppendChild(paragraph);
            auto* outer = new wxRichTextParagraph;
            outer->AppendChild(box);
            inserted = outer;
        }
        // Each insertion goes directly before the holder, so several markers in one paragraph keep
        // their order: numbers 12 and 13 end up as 12, 13, holder.
        buffer.InsertChild(inserted, holder);
    }
    if (!markers.empty())
        buffer.UpdateRanges();
}

void CheckParagraphs(qbProject& project, SectionChecks& checks, qbContentChecks& content, wxRichTextBuffer& buffer)
{
    qbBuildHost& host = qbBuildHost::Get();
    const bool lineBreakWarning = host.GetAdvancedSettingBool("Line break warning");
    // The settings' own default: the compile reports the count instead of each paragraph.
    const bool eachBlankParagraph =
        host.GetAdvancedSettingLong("Blank paragraphs warning threshold", 20) <= 1;
    const wxString styleHelp = MakeHelpTopicLink(_("All about style sheets"), 1005);
    wxRichTextObjectIterator walk;
    walk.Init(&buffer, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstParagraph(); on; on = walk.NextParagraph()) {
        wxRichTextParagraph* paragraph = walk.GetParagraph();
        auto* parent = wxDynamicCast(paragraph->GetParent(), wxRichTextCompositeObject);
        // A paragraph's range includes its own end position, so a length of 1 means no content.
        // The sole paragraph of a cell, box or buffer is not counted, since such a container needs
        // one, and neither are paragraphs in cells hidden by a span.
        const bool blank = paragraph->GetRange().GetLength() <= 1 && parent && parent->GetChildCount() > 1 &&
                           !IsInHiddenCell(paragraph);
        if (blank) {
            // The count runs on across the sections of the build and is kept whether or not each
            // paragraph gets its own message.
            ++project.GetBuildState().m_blankParagraphs;
            if (paragraph->GetAttributes().HasFontUnderlined() &&
                paragraph->GetAttributes().GetFontUnderlined())
                checks.Paragraph(
                    paragraph, ebEpubError::Tip,
                    wxTRANSLATE("blank paragraph with underlining found in document %s."),
                    SeeAlso(_("This could show as unexpected dashes in your compiled book. Please apply "
                              "another style - preferably do not use blank paragraphs at all."),
                            "KB0239"),
                    wxArrayString(1, &styleHelp));
            if (eachBlankParagraph) {
                wxArrayString links;
                // A command link can come back empty, in which case it is left out so that the
                // message shows no empty link.
                const wxString cleanup = MakeCommandLink(kFormattingCleanupCommand, "Formatting Cleanup");
                if (!cleanup.empty())
                    links.Add(cleanup);
                links.Add(MakeAdvancedSettingLink("Blank paragraphs warning threshold"));
                links.Add(styleHelp);
                checks.Paragraph(
                    paragraph, ebEpubError::Tip, wxTRANSLATE("blank paragraph found in document %s."),
                    SeeAlso(
                        _("Blank paragraphs are not reliable for specifying space; it is better to specify "
                          "after-paragraph and before-paragraph spacing in your styles. You can turn this "
                          "warning off by specifying a large number in the advanced setting 'Blank "
                          "paragraphs warning threshold', or you can see where all the blank paragraphs are "
                          "by setting the value to 1. You can use Formatting Cleanup to remove blank "
                          "paragraphs or replace them with appropriate styles."),
                        "KB0239"),
                    links);
            }
        }
        // Runs for blank paragraphs too. The content checks share the line numbers with the
        // messages here, so the buffer must not gain or lose paragraphs during this loop.
        content.CheckParagraph(paragraph, nullptr);
        // Notes the face set on the paragraph itself. The name serves as both key and value, so a
        // face used by many paragraphs is recorded once.
        if (paragraph->GetAttributes().HasFontFaceName()) {
            const wxString face = paragraph->GetAttributes().GetFontFaceName();
            project.GetBuildState().m_contentFontNames[face] = face;
        }
        if (lineBreakWarning && paragraph->GetChildCount() > 0) {
            const char* format = nullptr;
            // The start is tested first and the end only if that fails, so a paragraph with breaks
            // at both ends, or one holding nothing but a break, gives one message.
            if (StartsWithLineBreak(paragraph->GetChild(0)))
                format = wxTRANSLATE("line break at the start of a paragraph found in document %s.");
            else if (EndsWithLineBreak(paragraph->GetChild(paragraph->GetChildCount() - 1)))
                format = wxTRANSLATE("line break at the end of a paragraph found in document %s.");
            if (format) {
                wxArrayString links;
                const wxString highlighting = MakeCommandLink(kTextHighlightingCommand, "Text Highlighting");
                // The highlighting command is offered only while highlighting is off in the
                // editor.
                if (!host.GetAdvancedSettingBool("Misc/ShowEditorHighlighting") && !highlighting.empty())
                    links.Add(highlighting);
                links.Add(MakeAdvancedSettingLink("Line break warning"));
                checks.Paragraph(paragraph, ebEpubError::Tip, format, _("This might be accidental."), links);
            }
        }
    }
}

void CheckStartingPageBreak(qbProject& project, SectionChecks& checks, wxRichTextBuffer& buffer)
{
    // An empty buffer, or one whose first child is not a paragraph, has nothing to report. Page
    // breaks further down are not looked at.
    auto* first = buffer.GetChildCount() ? wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph) : nullptr;
    if (!first || !first->GetAttributes().HasPageBreak())
        return;
    wxArrayString links;
    const wxString style = first->GetAttributes().GetParagraphStyleName();
    wxRichTextStyleSheet* sheet = project.GetCurrentStyleSheet();
    // The link opens the paragraph's style when the sheet has it under that name. Without a style,
    // or with a name containing "+", it offers the page break command instead.
    if (!style.empty() && !style.Contains("+") && sheet && sheet->FindParagraphStyle(style))
        links.Add(MakeEditStyleLink(style, "P"));
    else
        links.Add(MakeCommandLink(kPageBreakCommand, "Insert Page Break"));
    links.Add(MakeHelpTopicLink(_("All about style sheets"), 1005));
    checks.Paragraph(
        first, ebEpubError::Tip, wxTRANSLATE("page break found at the start of document %s."),
        SeeAlso(_("A document always implies a page break before it, so an explicit page break is "
                  "unnecessary and can cause blank pages to be shown."),
                "KB0241"),
        links);
}

// Notes go at the end of the section unless OpenDocument makes native notes, or the text is
// Markdown, which has its own note syntax.
bool AppendsNotes(const qbBuildConfiguration& configuration, const wxString& format)
{
    // The answer decides both whether NumberNotes collects the notes and whether AddCitations
    // runs, so a section gets either both or neither. Formats other than "odt" and "txt" always
    // collect.
    if (format == "odt")
        return !configuration.GetBool("Special footnote formatting");
    if (format == "txt")
        return configuration.GetString("Text syntax") != "Markdown";
    return true;
}

wxString MakeCitationText(const wxRichTextFootnotesInfo& settings, const wxString& citation,
                          const wxString& order)
{
    switch (settings.m_referenceStyleCitation) {
    case wxRichTextFootnotesInfo::MarkBrackets:
        return "[" + citation + "]";
    case wxRichTextFootnotesInfo::MarkCustom: {
        // A single-character mark is repeated by the note's order: "*" with order "3" gives "***".
        // The order must be a number from 1 to 999; otherwise the mark is treated as a pattern, as
        // longer ones are, so "(%REF%)" with citation "4" gives "(4)".
        const wxString& custom = settings.m_endnotesCustomTextCitation;
        long repeat = 0;
        if (!order.empty() && custom.length() == 1 && order.ToLong(&repeat) && repeat > 0 && repeat < 1000)
            return wxString(custom[0], static_cast<size_t>(repeat));
        wxString text = custom;
        text.Replace("%REF%", citation);
        return text;
    }
    // Superscript comes here as well: its text is the bare citation, and AddCitations raises it
    // through the attributes.
    default:
        return citation;
    }
}

bool IsEdgeBlank(wxUniChar c)
{
    // 0xA0 is the no-break space, which a custom mark may use to keep the citation on the line of
    // the word before it.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0;
}

bool MakesHtmlFamily(const qbBuildConfiguration& configuration)
{
    return configuration.GetBool("Generate Epub") || configuration.GetBool("Generate HTML") ||
           configuration.GetBool("Generate Kindle");
}

// A paragraph styled "Normal" holding one start or end field of a "section" element; null when
// there is no element template.
wxRichTextParagraph* AppendNoteSectionField(wxRichTextBuffer& buffer, bool start, const wxString& tagId)
{
    // Returns before anything is added to the buffer if there are no templates, no "element"
    // template or no field, so a failure leaves no empty paragraph behind.
    wxRichTextSpecialObjectTemplates* templates = wxRichTextSpecialObjectTemplates::GetCurrent();
    auto* elements = templates
                         ? wxDynamicCast(templates->FindTemplate("element"), wxRichTextHTMLElementTemplate)
                         : nullptr;
    wxRichTextField* field = elements ? elements->CreateElementField("section", start, tagId) : nullptr;
    if (!field)
        return nullptr;
    // The type goes on the start field alone. The end field is matched to it by the tag id, so
    // both calls must pass the same one.
    if (start)
        field->GetProperties().SetProperty("Epub type", wxString("footnotes"));
    wxRichTextAttr attributes;
    attributes.SetParagraphStyleName("Normal");
    auto* paragraph = new wxRichTextParagraph(&buffer, &attributes);
    field->SetParent(paragraph);
    paragraph->AppendChild(field);
    buffer.AppendChild(paragraph);
    return paragraph;
}

// A paragraph styled "Normal" holding the rule drawn above the collected notes; null, and no
// paragraph, when there is no rule template.
wxRichTextParagraph* AppendNoteRule(wxRichTextBuffer& buffer, const wxRichTextHRuleInfo& rule)
{
    wxRichTextAttr attributes;
    attributes.SetParagraphStyleName("Normal");
    auto* paragraph = new wxRichTextParagraph(&buffer, &attributes);
    // The paragraph is not yet in the buffer at this point, so on failure it is still owned here
    // and has to be deleted.
    if (!AppendHRuleObject(wxRichTextSpecialObjectTemplates::GetCurrent(), paragraph, rule)) {
        delete paragraph;
        return nullptr;
    }
    buffer.AppendChild(paragraph);
    return paragraph;
}

// Numbers the section's notes across the book or per section and, when asked, collects them at
// its end. The paragraph opening the collected notes' section element, when there is one.
wxRichTextParagraph* NumberNotes(qbProject& project, wxRichTextBuffer& buffer,
                                 const qbBuildConfiguration& configuration, tsDocument* document,
                                 bool appendBlock)
{
    wxRichTextFootnotesInfo& settings = project.GetProjectData().m_footnotesInfo;
    qbBuildState& state = project.GetBuildState();
    const wxString tagId = wxRichTextHTMLElementTemplate::MakeTagId();
    // Numbering by chapter starts each section at 1; otherwise it goes on from where the previous
    // section stopped. If the last section left 8 as the next number, this one begins with 8, so
    // sections must be prepared in book order.
    int counter = settings.m_footnotesNumberingStyle == wxRichTextFootnotesInfo::NumberingByChapter
                      ? 1
                      : state.m_nextFootnoteNumber;
    wxRichTextFootnoteArray notes;
    // The numbering needs the document's title and id. Without a document the notes stay as they
    // are and the stored next number is not changed.
    if (!document)
        return nullptr;
    // In endnotes mode only the footnotes are numbered here; without it all notes are treated as
    // footnotes. The notes array receives what the block below appends.
    settings.NumberFootnotes(counter, &buffer, state.m_convertedTexts, document->GetTitle(), notes,
                             document->GetId(), document->GetId(), nullptr,
                             settings.m_endnotesMode ? wxRichTextFootnotesInfo::NumberOnlyFootnotes
                                                     : wxRichTextFootnotesInfo::NumberAllAsFootnotes,
                             false, true);
    // Stored even when the notes are not collected, so numbering across the book also holds for
    // formats with notes of their own.
    state.m_nextFootnoteNumber = counter;
    if (!appendBlock || notes.GetCount() == 0)
        return nullptr;
    const bool hide = configuration.GetBool("Hide footnotes");
    // The section element is limited to a version above 2, so 3.0 gets it and 2.0 does not; hidden
    // notes get neither the element nor the rule.
    const bool sectionElement =
        MakesHtmlFamily(configuration) && !hide && configuration.GetDouble("Epub version") > 2;
    wxRichTextParagraph* opening = sectionElement ? AppendNoteSectionField(buffer, true, tagId) : nullptr;
    if (!hide) {
        wxRichTextParagraph* rule = AppendNoteRule(buffer, settings.m_rule);
        // Without a section field the rule is the first thing of the notes, so it stands in as
        // their opening. With hidden notes there is neither, and null is returned although the
        // bodies are appended.
        if (!opening)
            opening = rule;
    }
    // AppendFootnoteBody takes the settings as they are, so these flags have to be set before the
    // loop. They are written into the project's own settings and stay there until the next section
    // sets them again.
    settings.m_epubTypeFootnoteMarkup = configuration.GetBool("Popup footnotes");
    settings.m_asideMarkup = hide;
    for (size_t i = 0; i < notes.GetCount(); ++i)
        AppendFootnoteBody(&buffer, settings, tlProperties(), notes.Item(i));
    // Closes the element opened above with the same tag id, after the last body; the pair has to
    // enclose all the notes.
    if (sectionElement)
        AppendNoteSectionField(buffer, false, tagId);
    buffer.UpdateRanges();
    return opening;
}

// Visible citations in front of every resolved note, each with a bookmark the note's back link
// reaches; notes never resolved are reported.
void AddCitations(qbProject& project, const qbMessagePlace& place, wxRichTextBuffer& buffer,
                  const qbBuildConfiguration& configuration)
{
    const wxRichTextFootnotesInfo& settings = project.GetProjectData().m_footnotesInfo;
    // Collected first, because the citations are inserted beside the notes in the paragraphs being
    // walked.
    std::vector<wxRichTextObject*> notes;
    wxRichTextObjectIterator walk;
    walk.Init(&buffer, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject()) {
        wxRichTextObject* object = walk.GetObject();
        if (IsSpecialObject(object, wxS("footnote")) &&
            (wxDynamicCast(object, wxRichTextField) || wxDynamicCast(object, wxRichTextImage)))
            notes.push_back(object);
    }
    // The same for every note of the section.
    const bool popup = configuration.GetBool(wxS("Popup footnotes"));
    const wxString citationLinkStyle =
        project.GetProjectData().m_linkStyles.GetCategoryLinkStyle(wxS("Footnote citation"));
    // Anchors already served: when two objects carry the same "Bookmark1", the first gets the
    // citation, since a second bookmark of that name would make the back link ambiguous.
    std::set<wxString> handled;
    for (wxRichTextObject* note : notes) {
        const wxRichTextProperties& properties = note->GetProperties();
        const wxString anchor = properties.GetPropertyString(wxS("Bookmark1"));
        // The anchor is the mark of a resolved note. Without it there is nothing for the note's
        // back link to reach, so the note is reported as an error and gets no citation, and the
        // loop goes on with the next one.
        if (anchor.empty()) {
            const char* text =
                wxTRANSLATE("this footnote has not been resolved. Please update endnotes before compiling.");
            wxArrayString links;
            const wxString update = MakeCommandLink(kUpdateBookSectionsCommand, "Update Book Sections");
            if (!update.empty())
                links.Add(update);
            AddLocatedMessage(project, place, note, nullptr, ebEpubError::Error, wxGetTranslation(text), text,
                              wxString(), links);
            continue;
        }
        if (!handled.insert(anchor).second)
            continue;
        wxString citation = MakeCitationText(settings, properties.GetPropertyString(wxS("Citation")),
                                             properties.GetPropertyString(wxS("Order")));
        // Blanks at the edges are split off so that they are neither linked nor raised. The mark "
        // %REF%" with citation "4" gives " 4", split into the leading " " and the citation "4". If
        // the text is all blanks, start stops at the end and everything goes into the leading
        // part.
        size_t start = 0;
        while (start < citation.length() && IsEdgeBlank(citation[start]))
            ++start;
        size_t end = citation.length();
        while (end > start && IsEdgeBlank(citation[end - 1]))
            --end;
        const wxString leading = citation.Left(start);
        const wxString trailing = citation.Mid(end);
        citation = citation.Mid(start, end - start);

        // The citation looks like the note object it stands before, less that object's character
        // style and link, which would otherwise show through in the new text.
        wxRichTextAttr attributes = note->GetAttributes();
        attributes.SetCharacterStyleName(wxString());
        attributes.SetURL(wxString());
        attributes.SetFlags(attributes.GetFlags() & ~(wxTEXT_ATTR_CHARACTER_STYLE_NAME | wxTEXT_ATTR_URL));
        if (settings.m_referenceStyleCitation == wxRichTextFootnotesInfo::MarkSuperscript) {
            // The effect and its flag are both needed: the flags say which effects are specified,
            // and an effect without its flag has no say. Other effects the note had are kept.
            attributes.SetTextEffects(attributes.GetTextEffects() | wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
            attributes.SetTextEffectFlags(attributes.GetTextEffectFlags() | wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
        }
        if (!settings.m_footnoteCitationStyle.empty() && settings.m_footnoteCitationStyle != "(none)")
            attributes.SetCharacterStyleName(settings.m_footnoteCitationStyle);
        wxRichTextLinkSpec link;
        // A note with "DocId2" 12 and "Bookmark2" "fn3" gives the target "doc:12,fn3", which is
        // where its body stands. ProcessLinks later picks the citation up like other linked text.
        link.SetTarget(wxString::Format("doc:%ld,%s", properties.GetPropertyLong(wxS("DocId2")),
                                        properties.GetPropertyString(wxS("Bookmark2"))));
        if (!citationLinkStyle.empty())
            link.SetLinkStyle(citationLinkStyle);
        attributes.SetURL(link.Format());

        // Insertion needs a paragraph as parent; a note held by anything else is passed over
        // before any text is created.
        auto* paragraph = wxDynamicCast(note->GetParent(), wxRichTextParagraph);
        if (!paragraph)
            continue;
        auto* text = new wxRichTextPlainText(citation, paragraph, &attributes);
        if (popup)
            text->GetProperties().SetProperty(wxS("noteref"), true);
        // Every piece is inserted directly before the note, so this order of calls gives leading
        // blanks, citation, trailing blanks, note. The blanks are plain runs without the
        // citation's attributes.
        if (!leading.empty())
            paragraph->InsertChild(new wxRichTextPlainText(leading, paragraph), note);
        paragraph->InsertChild(text, note);
        if (!trailing.empty())
            paragraph->InsertChild(new wxRichTextPlainText(trailing, paragraph), note);
        // The bookmark takes the anchor name from "Bookmark1" and is placed by reference to the
        // citation, which must therefore already be in the paragraph.
        InsertBookmarkObject(wxRichTextSpecialObjectTemplates::GetCurrent(), paragraph, anchor, text);
    }
    buffer.UpdateRanges();
}

// The formatting a configuration wants taken off link text: the character style named by "URL
// attribute removal style" with its bases, without a style name; nothing when there is none.
wxRichTextAttr LinkRemovalAttributes(const qbBuildConfiguration& configuration,
                                     wxRichTextStyleSheet* styleSheet)
{
    const wxString name = configuration.GetString("URL attribute removal style");
    wxRichTextCharacterStyleDefinition* def =
        styleSheet && !name.empty() && name != "(none)" ? styleSheet->FindCharacterStyle(name) : nullptr;
    if (!def)
        return wxRichTextAttr();
    // Merged with its bases so that inherited formatting is taken off as well. The name and its
    // flag are cleared because the result describes formatting to remove and must not pass for a
    // use of the style.
    wxRichTextAttr attributes = def->GetStyleMergedWithBase(styleSheet);
    attributes.SetCharacterStyleName(wxString());
    attributes.RemoveFlag(wxTEXT_ATTR_CHARACTER_STYLE_NAME);
    return attributes;
}

void ProcessLinks(qbProject& project, wxRichTextBuffer& buffer, const qbBuildConfiguration& configuration,
                  wxRichTextFastStyleSheet& fastSheet, const wxRichTextAttr& removal,
                  wxRichTextHTMLAdvHandler* handler)
{
    // Two lists are filled before either is handled, since handling a link may change the object
    // or its surroundings while the walk still depends on them.
    std::vector<wxRichTextObject*> links;
    std::vector<wxRichTextObject*> crossReferences;
    wxRichTextObjectIterator walk;
    walk.Init(&buffer, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject()) {
        wxRichTextObject* object = walk.GetObject();
        // Limited to direct children of paragraphs: the text runs, images and fields. A container
        // with a URL whose parent is something else is not treated as a link.
        if (!wxDynamicCast(object->GetParent(), wxRichTextParagraph))
            continue;
        // The URL is tested first, so a cross-reference field that also has a URL is handled as an
        // ordinary link and does not appear in both lists.
        if (object->GetAttributes().HasURL())
            links.push_back(object);
        else if (auto* field = wxDynamicCast(object, wxRichTextField); field && field->GetFieldType() == "cross-ref")
            crossReferences.push_back(object);
    }
    // Links go first, then cross-references. The latter are given the style sheet itself, and when
    // one reports a change the fast sheet's index is refreshed, so that the following lookups
    // match the sheet.
    for (wxRichTextObject* object : links)
        qbBookBuilder(project).ProcessLink(configuration, object, fastSheet, removal, handler);
    // A cross-reference carries its link in its properties: the writer gives it its link style's class.
    for (wxRichTextObject* field : crossReferences)
        if (qbBookBuilder(project).AssignCrossReferenceLinkStyle(field, fastSheet.GetStyleSheet(), &configuration,
                                                                handler))
            fastSheet.RefreshIndex();
}

bool RendersCaptions(const qbBuildConfiguration& configuration)
{
    // An empty value, "none" and "no" in any case mean off; any other value turns rendering on.
    const wxString value = configuration.GetString("Pre-render image captions").Lower();
    return !value.empty() && value != "none" && value != "no";
}

// Semantic markup the writer never typed, for the formats that carry it.
void AddAccessibilityMarkup(qbProject& project, const qbSectionSourceMap& sourceMap,
                            const qbBuildConfiguration& configuration, wxRichTextBuffer& buffer,
                            tsDocument* document, const wxString& format, wxRichTextParagraph* endMatter)
{
    // The format decides, not the configuration's Generate switches: "odt" and "txt" return here
    // with the buffer untouched.
    const bool daisy = format == "dtb";
    if (!daisy && format != "epub" && format != "html" && format != "mobi")
        return;
    const qbAccessibilitySettings& settings = project.GetProjectData().m_accessibilitySettings;
    if (settings.m_generatePhraseTags)
        qbBookBuilder(project).AddPhraseTags(&buffer);
    // A caption is either wrapped with its figure here or rendered into the image later by
    // PreprocessBuffer. The shared test keeps the two from both being applied.
    if (settings.m_useCaptions && !RendersCaptions(configuration))
        qbBookBuilder(project).WrapCaptionedFigures(document, configuration, buffer);
    // DAISY output gets sections whatever the version says; the others need an "Epub version"
    // above 2.
    if (settings.m_generateSections && (daisy || configuration.GetDouble("Epub version") > 2)) {
        wxRichTextLineNumbers numbers;
        // Built afresh because phrase tags and figures may just have changed the buffer, which
        // would leave the caller's numbers behind.
        numbers.Build(&buffer);
        // A chapter typed as a whole ("Epub type" among its advanced properties) sets the base level.
        wxString sectionType;
        if (auto* section = wxDynamicCast(document, qbRichTextScrap))
            if (const qbSectionProperties* properties = section->GetSectionProperties())
                sectionType = properties->m_advancedProperties.GetPropertyString("Epub type");
        qbBookBuilder(project).AddSectionTags(sourceMap, numbers, &buffer, document, sectionType, daisy, endMatter);
    }
}

// Drop capitals and small capitals exist only in the generated books: the letters they cover get
// a character style for the HTML-based formats, small-capital formatting for OpenDocument.
void ConvertDropCapitals(qbProject& project, const qbMessagePlace& place, wxRichTextBuffer& buffer,
                         wxRichTextStyleSheet* styleSheet, const qbBuildConfiguration& configuration,
                         const wxString& format, wxObject* outputHandler)
{
    // At most one of the two is true. The format "odt" rules out HTML; for another format the HTML
    // family wins, so "epub" with both Epub and ODT generation on takes the HTML path, and ODT is
    // chosen there only when no HTML-based output is on.
    const bool html =
        format != "odt" && (MakesHtmlFamily(configuration) || configuration.GetBool("Generate CHM"));
    const bool odt = format == "odt" || (!html && configuration.GetBool("Generate ODT"));
    if (!html && !odt)
        return;
    buffer.UpdateRanges();
    // The paragraphs are listed with their settings before any is converted, since conversion
    // splits runs and changes attributes that the walk passes through.
    std::vector<std::pair<wxRichTextParagraph*, RichTextAttributeRecord>> dropping;
    wxRichTextObjectIterator walk;
    walk.Init(&buffer, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstParagraph(); on; on = walk.NextParagraph()) {
        wxRichTextParagraph* paragraph = walk.GetParagraph();
        RichTextAttributeRecord record;
        ReadAdvancedAttributes(record, paragraph->GetProperties());
        // Drop capitals can be present in a paragraph's properties and yet switched off; both
        // conditions have to hold.
        if (record.HasDropCaps() && record.m_dropCapsEnabled)
            dropping.emplace_back(paragraph, record);
    }
    if (dropping.empty())
        return;
    // The page writer's own handler, so that class names come out as it writes them.
    std::unique_ptr<wxRichTextHTMLAdvHandler> ownHandler;
    // When the caller hands over a handler of another kind or none, one is made and configured
    // here. The unique_ptr sits outside the if block so that the handler lives until the last
    // paragraph is converted.
    wxRichTextHTMLAdvHandler* handler = wxDynamicCast(outputHandler, wxRichTextHTMLAdvHandler);
    if (html && !handler) {
        ownHandler = std::make_unique<wxRichTextHTMLAdvHandler>("HTML", "html", wxRICHTEXT_TYPE_HTML);
        ConfigureHTMLHandler(&project, &configuration, *ownHandler, wxString());
        handler = ownHandler.get();
    }
    const wxString css = configuration.GetString("Drop caps CSS");
    // The buffer's own sheet serves when no sheet was passed in.
    wxRichTextStyleSheet* sheet = styleSheet ? styleSheet : buffer.GetStyleSheet();
    for (auto& [paragraph, record] : dropping) {
        if (!html) {
            PrepareDropCapsForODT(buffer, paragraph, sheet, record);
            continue;
        }
        wxString reason;
        // A fault in the custom CSS is reported against the paragraph, but the conversion below
        // still goes ahead, so the message does not stop the section from being prepared.
        if (!ValidateDropCapsCSS(record.m_dropCapsCustomCSS, reason))
            AddLocatedMessage(project, place, paragraph, nullptr, ebEpubError::Error,
                              wxGetTranslation(reason), reason,
                              _("Please correct the style or paragraph formatting."), wxArrayString());
        PrepareDropCapsForHTML(buffer, paragraph, sheet, record, css, *handler);
    }
    buffer.UpdateRanges();
}

} // namespace

// Prepares one section's buffer in place for the given format. The order of steps is part of the
// contract: later ones work on what earlier ones inserted, and the numbers are rebuilt before
// messages depend on them. The buffer should be a working copy, since notes, citations, separators
// and markup are written into it. Problems go out as build messages; the result is true in every
// case.
bool qbBookBuilder::PreprocessBuffer(const qbSectionSourceMap& sourceMap,
                                 const qbBuildConfiguration& configuration, wxRichTextBuffer& buffer,
                                 wxRichTextStyleSheet* styleSheet, tsDocument* document,
                                 const wxString& format, wxObject* outputHandler)
{
    // Counted for buffers without a document too, and before the notes are numbered, because
    // NumberNotes passes this count on.
    ++m_project.GetBuildState().m_convertedTexts;
    // One object for the whole run: checks refers to it, so each later Build also updates the
    // positions its messages report. Until the first Build only messages about the whole section
    // may be sent.
    wxRichTextLineNumbers numbers;
    SectionChecks checks(m_project, sourceMap, numbers, document);

    if (document) {
        const wxString title = document->GetTitle();
        if (const wxUniChar bad = FindInvalidTitleCharacter(title)) {
            wxString shown = title;
            // All occurrences of the character are replaced by "*" so that the message can be
            // displayed. A character with code 31 is reported as 31 (hex 0x1F).
            shown.Replace(wxString(bad), "*");
            const int code = static_cast<int>(bad.GetValue());
            const char* text =
                wxTRANSLATE("the invalid character %d (hex 0x%X) was found in the document title: %s");
            checks.Whole(ebEpubError::Error, wxString::Format(wxGetTranslation(text), code, code, shown),
                         wxString::Format(text, code, code, shown), _("Please edit the document title."));
        }
    }

    // Drawing conversion and the tag check are both given these numbers, so they have to exist
    // first.
    numbers.Build(&buffer);
    ConvertDrawingObjects(configuration, sourceMap, document, buffer, nullptr, &numbers, kDrawingsForBuild);
    UpdateTableVisibility(buffer);
    UpdateAllFields(buffer);
    // Tags are checked before conditional content is applied, so the check sees the section with
    // its conditional parts as written.
    CheckTagPairs(sourceMap, &configuration, &buffer, numbers, &buffer, nullptr, styleSheet, document,
                  format);

    wxAutomaticStylesHelper styles(&buffer);
    const wxRichTextAttr linkRemoval = LinkRemovalAttributes(configuration, styleSheet);
    // Has to come before the numbering, so that notes are numbered in the text as the conditions
    // leave it.
    ApplyConditionalContent(&buffer, &buffer, configuration);
    const bool appendsNotes = AppendsNotes(configuration, format);
    // The returned paragraph belongs to the buffer and is used again much further down for the
    // section tags, so no step in between may delete it.
    wxRichTextParagraph* endMatter = NumberNotes(m_project, buffer, configuration, document, appendsNotes);
    if (appendsNotes) {
        // Collecting the notes has added paragraphs; AddCitations reports unresolved notes by
        // paragraph and needs current numbers.
        numbers.Build(&buffer);
        const qbMessagePlace place{sourceMap, numbers, document ? document->GetId() : -1};
        AddCitations(m_project, place, buffer, configuration);
    }
    // After the notes, so that the separator closes the section instead of standing between text
    // and notes.
    AddChapterSeparator(buffer, configuration, styleSheet, document, format);

    InsertCommentTexts(&buffer, styles, &configuration);
    // Created once and shared by the link, content and caption steps. It falls back to the
    // buffer's sheet, so the steps below ask it for the sheet and not the parameter, which may be
    // null.
    wxRichTextFastStyleSheet fastSheet(styleSheet ? styleSheet : buffer.GetStyleSheet());
    buffer.UpdateRanges();

    // Page markers are recognised by their object name, so they are read before the special
    // objects are expanded.
    ShowPageNumbers(m_project, configuration, buffer, fastSheet.GetStyleSheet());
    m_project.ExpandSpecialObjects(&buffer, format);
    buffer.UpdateRanges();
    // Follows the expansion and the citations, so links that either put into the buffer are
    // treated like those the writer made. The cast gives null for a handler that is not the HTML
    // one.
    ProcessLinks(m_project, buffer, configuration, fastSheet, linkRemoval,
                 wxDynamicCast(outputHandler, wxRichTextHTMLAdvHandler));
    InsertGeneratedContent(&buffer, &buffer, &configuration, fastSheet);
    buffer.UpdateRanges();
    if (format == "odt")
        ApplyOpenDocumentKeepRules(sourceMap, &configuration, &buffer, &numbers, styleSheet, document);

    // A length of 1 is the end position of a lone empty paragraph. The test comes after notes,
    // separator and generated content, so a section that received any of these is not empty.
    if (format != "odt" && format != "txt" && !sourceMap.IsWholeItem() &&
        buffer.GetOwnRange().GetLength() <= 1) {
        const char* text = wxTRANSLATE("document %s was empty. This will cause an EpubCheck error.");
        checks.Whole(ebEpubError::Warning, wxString::Format(wxGetTranslation(text), checks.GetName()),
                     wxString::Format(text, checks.GetName()), wxString());
    }

    // Given endMatter so that the section tags can tell where the collected notes begin; it is
    // null when there are none or no document.
    AddAccessibilityMarkup(m_project, sourceMap, configuration, buffer, document, format, endMatter);
    if (RendersCaptions(configuration))
        PreRenderImageCaptions(configuration, buffer, fastSheet.GetStyleSheet());

    m_project.BindSingleLetterWords(&configuration, buffer);
    // Heading numbers become text before the paragraph checks, so the checks see the headings as
    // they will be written.
    MakeHeadingNumbersText(buffer, format);
    numbers.Build(&buffer);
    {
        // The inner block ends the life of the content checks right after the walk, before the
        // later steps change the buffer and the numbers they refer to.
        qbContentChecks content(m_project, sourceMap, numbers, configuration, fastSheet, document, format);
        CheckParagraphs(m_project, checks, content, buffer);
    }
    CheckStartingPageBreak(m_project, checks, buffer);
    numbers.Build(&buffer);
    // Comes last among the changes to the text, because it splits the opening letters into runs of
    // their own, and the paragraph checks above should see whole words. The rebuilt numbers place
    // any message about faulty CSS.
    ConvertDropCapitals(m_project, qbMessagePlace{sourceMap, numbers, document ? document->GetId() : -1}, buffer,
                        styleSheet, configuration, format, outputHandler);

    // Steps above were handed the document as well as the buffer, so it may have been changed on
    // the way; an unmodified one is not written.
    if (document && document->IsModified())
        document->SaveQuietly();
    buffer.UpdateRanges();
    return true;
}
