/*
 * Turns imported rich text into section documents of the project and afterwards points their links
 * at one another. A reader either hands over one buffer per section, or one long buffer that is
 * cut at a style, a text or a page break, with titles, parents and paragraph styles worked out on
 * the way. Each section takes the automatic styles and page settings it needs before its text is
 * stored. Links are resolved in a later pass, because a target may lie in a section made after the
 * one that refers to it.
 */
#include "import/ImportedSections.h"

#include "documents/qbTextSectionScrap.h"
#include "framework/tsDocumentLoadGuard.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsProjectManager.h"
#include "project/qbLinkResolutionContext.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/ContainerText.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/StyleSheetMerging.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "ui/wxProgressNotifier.h"

#include "foundation/wxStringMatch.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Line feed, tab, group separator, no-break space and em space count as blanks.
wxString BlankedText(const wxString& text)
{
    // Works on a copy and replaces character for character, then trims the ends. A tab, "One", a
    // line feed and "Two" become "One Two", while a paragraph of no-break spaces becomes empty.
    wxString result(text);
    for (wxString::iterator it = result.begin(); it != result.end(); ++it) {
        const wxUniChar c = *it;
        if (c == '\n' || c == '\t' || c == 29 || c == 160 || c == 8195)
            *it = ' ';
    }
    result.Trim(true).Trim(false);
    return result;
}

bool IsPlainText(wxRichTextObject* object)
{
    // The exact class is compared, so an object of a class derived from plain text does not count,
    // as it would with wxDynamicCast.
    return object && object->GetClassInfo() == CLASSINFO(wxRichTextPlainText);
}

// With a manager the section is made from its template, and a missing template means no section.
// Only when there is no manager is the document built by hand. The caller has to expect null.
qbTextSectionScrap* MakeSection(qbProject& project, const wxString& title, tsDocument* parent, tsDocument* before)
{
    tsProjectManager* manager = tsProjectManager::Get();
    tsDocumentTemplate* sectionTemplate =
        manager ? manager->FindDocumentTemplateByTypeName("text-section-document", &project) : nullptr;
    if (sectionTemplate) {
        // 18: not shown, and made for an import.
        return wxDynamicCast(manager->AddDocument(title, sectionTemplate, parent, before,
                                                  manager->GetActiveContainer(), nullptr, 18),
                             qbTextSectionScrap);
    }
    if (manager)
        return nullptr;
    // No program around it (a batch tool or a test): the document is placed directly.
    auto* section = new qbTextSectionScrap(title);
    section->SetProject(&project);
    // The section needs its own id before any text goes in, since link targets are recorded by
    // that id.
    section->SetId(project.TakeNextId());
    parent->AddChild(section, before);
    return section;
}

// One loop serves paragraph, character and list styles; the member pointers say how each kind is
// counted off, found and added. Named styles are passed over.
template <typename Definition> void CopyAutomaticStyles(wxRichTextStyleSheet* source, wxRichTextStyleSheet* target,
                                                         size_t count, Definition* (wxRichTextStyleSheet::*get)(size_t) const,
                                                         Definition* (wxRichTextStyleSheet::*find)(const wxString&, bool) const,
                                                         bool (wxRichTextStyleSheet::*add)(Definition*))
{
    for (size_t i = 0; i < count; ++i) {
        Definition* style = (source->*get)(i);
        if (!style || !IsAutomaticStyleName(style->GetName()))
            continue;
        // A definition the target already has is overwritten in place, so no second one of the
        // same name appears.
        if (Definition* existing = (target->*find)(style->GetName(), false))
            CopyStyleDefinition(existing, style);
        else {
            // The target sheet owns and deletes what is added to it, so it gets a copy and never
            // the source's own object.
            auto* copy = new Definition(style->GetName());
            CopyStyleDefinition(copy, style);
            (target->*add)(copy);
        }
    }
}

void CopyAutomaticStylesOf(wxRichTextStyleSheet* source, wxRichTextStyleSheet* target)
{
    if (!source || !target || source == target)
        return;
    CopyAutomaticStyles<wxRichTextParagraphStyleDefinition>(
        source, target, source->GetParagraphStyleCount(), &wxRichTextStyleSheet::GetParagraphStyle,
        &wxRichTextStyleSheet::FindParagraphStyle, &wxRichTextStyleSheet::AddParagraphStyle);
    CopyAutomaticStyles<wxRichTextCharacterStyleDefinition>(
        source, target, source->GetCharacterStyleCount(), &wxRichTextStyleSheet::GetCharacterStyle,
        &wxRichTextStyleSheet::FindCharacterStyle, &wxRichTextStyleSheet::AddCharacterStyle);
    CopyAutomaticStyles<wxRichTextListStyleDefinition>(
        source, target, source->GetListStyleCount(), &wxRichTextStyleSheet::GetListStyle,
        &wxRichTextStyleSheet::FindListStyle, &wxRichTextStyleSheet::AddListStyle);
}

// The section information the readers leave on the first paragraph.
void TakeSectionInformation(wxRichTextParagraphLayoutBox& buffer, qbSectionProperties& properties)
{
    // Must run before the buffer is stored: it moves the information into the section's properties
    // and strips it from the text.
    if (buffer.GetChildCount() == 0)
        return;
    auto* first = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    if (first) {
        wxRichTextProperties& own = first->GetProperties();
        const wxString masterPage = own.HasProperty("MasterPageStyle") ? own.GetPropertyString("MasterPageStyle")
                                                                        : wxString();
        // -1 stands for no number given. Zero is a valid start number, and a value that is not a
        // long is ignored.
        long startNumber = -1;
        if (own.HasProperty("PageStartNumber")) {
            const wxVariant value = own.GetProperty("PageStartNumber");
            if (value.GetType() == "long")
                startNumber = value.GetLong();
        }
        if (!masterPage.empty()) {
            properties.m_pageLayout.m_enabled = true;
            properties.m_pageLayout.m_pageStyleName = masterPage;
        }
        if (startNumber >= 0) {
            properties.m_pageLayout.m_usePageStartNumber = true;
            properties.m_pageLayout.m_pageStartNumber = static_cast<int>(startNumber);
        }
        if (own.HasProperty("GuideType"))
            properties.m_guideType = own.GetPropertyString("GuideType");
    }
    // The names are removed from every top-level paragraph although only the first one is read, so
    // none of them is stored with the text.
    for (wxRichTextObject* child : buffer.GetChildren()) {
        if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph)) {
            wxRichTextProperties& own = paragraph->GetProperties();
            for (const char* name : {"MasterPageStyle", "GuideType", "PageStartNumber", "SectionProperties"})
                own.Remove(name);
        }
    }
}

void ConvertNamedCharacterStylesIn(wxRichTextCompositeObject& container, wxAutomaticStylesHelper& helper,
                                   wxRichTextStyleSheet* sheet, int depth)
{
    // Boxes in boxes are walked to a fixed depth; imported content is flattened well before it.
    if (depth > 1000)
        return;
    for (wxRichTextObject* child : container.GetChildren()) {
        // Paragraphs and boxes are only walked through. Their own attributes stay as they are; the
        // conversion applies to the objects inside them.
        if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph)) {
            ConvertNamedCharacterStylesIn(*paragraph, helper, sheet, depth + 1);
            continue;
        }
        if (auto* box = wxDynamicCast(child, wxRichTextParagraphLayoutBox)) {
            ConvertNamedCharacterStylesIn(*box, helper, sheet, depth + 1);
            continue;
        }
        wxRichTextAttr attributes = child->GetAttributes();
        if (attributes.GetCharacterStyleName().empty())
            continue;
        // The link address is set aside before a style is looked up. Left in, it would become part
        // of the style, and two links that look alike would need two styles.
        const bool hadURL = attributes.HasURL();
        const wxString url = attributes.GetURL();
        wxRichTextAttr copy(attributes);
        copy.SetURL(wxString());
        copy.SetFlags(copy.GetFlags() & ~wxTEXT_ATTR_URL);
        copy.SetCharacterStyleName(wxString());
        copy.SetFlags(copy.GetFlags() & ~wxTEXT_ATTR_CHARACTER_STYLE_NAME);
        // If the style name was the only attribute, nothing is left to make a style of, and the
        // object ends without a character style.
        if (copy.GetFlags() != 0 && sheet) {
            bool created = false;
            if (wxRichTextCharacterStyleDefinition* style =
                    helper.FindOrCreateCharacterStyle(sheet, copy, wxString(), created)) {
                // The object takes the attributes of the style found or created, plus its name, so
                // text and sheet agree.
                copy = style->GetStyle();
                copy.SetCharacterStyleName(style->GetName());
            }
        }
        if (hadURL)
            copy.SetURL(url);
        child->SetAttributes(copy);
        if (auto* composite = wxDynamicCast(child, wxRichTextCompositeObject))
            ConvertNamedCharacterStylesIn(*composite, helper, sheet, depth + 1);
    }
}

// The pending title and heading of the section the splitter is gathering.
struct SplitState
{
    // Names the text that stands before the first split point.
    wxString pendingTitle = "Title Page";
    wxString pendingHeadingStyle;
    // Counts the sections closed so far; the next one's fallback title uses this plus one.
    int sectionCount = 0;
    int paragraphCount = 0;
    // The value of `paragraphCount` at the last heading. The difference of the two tells how far a
    // paragraph is from its heading: 1 for the first one with content after it, 2 for the next.
    int headingMark = 0;
    // True while the paragraph just handled had the split style, so that a run of such headings
    // does not make a section each.
    bool previousSplit = false;
};

} // namespace

// Nothing is trimmed here: a paragraph holding one space is not empty, nor is one holding only a
// picture. Null gives false.
bool IsEmptyTextParagraph(wxRichTextParagraph* paragraph)
{
    if (!paragraph)
        return false;
    for (wxRichTextObject* child : paragraph->GetChildren()) {
        if (!IsPlainText(child))
            return false;
    }
    return GetFieldsText(paragraph).empty();
}

// True for a paragraph without children as well, and says nothing about whether the text is blank.
bool IsTextOnlyParagraph(wxRichTextParagraph* paragraph)
{
    if (!paragraph)
        return false;
    for (wxRichTextObject* child : paragraph->GetChildren()) {
        if (!IsPlainText(child))
            return false;
    }
    return true;
}

// A buffer without children is blank. Anything at the top level that is not a paragraph makes it
// not blank, as does any object other than plain text.
bool IsBlankBuffer(wxRichTextParagraphLayoutBox& buffer)
{
    for (wxRichTextObject* child : buffer.GetChildren()) {
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        if (!paragraph || !IsTextOnlyParagraph(paragraph) || !BlankedText(GetFieldsText(paragraph)).empty())
            return false;
    }
    return true;
}

// 0 means no level and covers a missing sheet, an unknown style and a style that sets none, so
// callers can compare levels without asking first.
int GetStyleOutlineLevel(const wxString& styleName, wxRichTextStyleSheet* sheet)
{
    if (!sheet || styleName.empty())
        return 0;
    wxRichTextParagraphStyleDefinition* style = sheet->FindParagraphStyle(styleName);
    if (!style || !style->GetStyle().HasOutlineLevel())
        return 0;
    return style->GetStyle().GetOutlineLevel();
}

// Leaves a title that is already there. Otherwise it tries the first usable text, then the
// descriptions on pictures and other objects, and last a numbered name.
void MakeSectionTitleFromContent(wxRichTextParagraphLayoutBox& buffer, wxString& title, int number)
{
    if (!title.empty())
        return;
    for (wxRichTextObject* child : buffer.GetChildren()) {
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        if (!paragraph)
            continue;
        wxString text = GetFieldsText(paragraph);
        text.Trim(true).Trim(false);
        // A single character counts only if it is a letter or digit: "7" can be a title, a lone
        // "*" is passed over, and "**" is taken.
        if (text.empty() || !(wxIsalnum(text[0]) || text.length() > 1))
            continue;
        // A text of 200 characters becomes its first 150 and three dots, 153 in all.
        if (text.length() > 150)
            text = text.Left(150) + "...";
        title = text;
        return;
    }
    for (wxRichTextObject* child : buffer.GetChildren()) {
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        if (!paragraph)
            continue;
        for (wxRichTextObject* object : paragraph->GetChildren()) {
            for (const char* name : {"Alt", "Title", "TableTitle", "Description"}) {
                const wxRichTextProperties& properties = object->GetProperties();
                if (properties.HasProperty(name) && !properties.GetPropertyString(name).empty()) {
                    title = properties.GetPropertyString(name);
                    return;
                }
            }
        }
    }
    title = wxString::Format(_("Section %d"), number);
}

bool MergeStylesIntoSheet(const wxRichTextStyleSheet* source, wxRichTextStyleSheet* target, bool overwrite,
                          bool includeAutomatic)
{
    // Nothing to merge counts as success. Merging a sheet into itself is left out too.
    if (!source || !target || source == target)
        return true;
    // Named and automatic styles alike when asked; the filtered merge looks names up in the
    // target's base sheets as well.
    MergeStyleSheetsFiltered(source, target, overwrite, includeAutomatic, true);
    return true;
}

void ConvertNamedCharacterStyles(wxRichTextParagraphLayoutBox& buffer, const qbQuobeProjectData* importData,
                                 wxRichTextStyleSheet* sheet)
{
    // Does nothing unless the import discards the original styles, so named character styles
    // survive otherwise.
    if (!importData || !importData->m_importSettings.m_discardOriginalStyles)
        return;
    wxAutomaticStylesHelper helper(&buffer);
    ConvertNamedCharacterStylesIn(buffer, helper, sheet, 0);
}

qbTextSectionScrap* CreateImportedSection(const qbQuobeProjectData* importData, qbLinkResolutionContext* context,
                                          wxRichTextBuffer& buffer, wxRichTextStyleSheet* sheet,
                                          const wxString& title, tsDocument* parent, tsDocument* before, bool save)
{
    // The project is found through the parent, so a null parent or one outside such a project
    // gives no section.
    auto* project = parent ? wxDynamicCast(parent->GetProject(), qbProject) : nullptr;
    if (!project)
        return nullptr;
    qbTextSectionScrap* section = MakeSection(*project, title, parent, before);
    if (!section)
        return nullptr;
    section->SetLoaded(true);
    section->SetModified(true);
    // Comes after the section is made because the targets point at its id. A context that is not
    // collecting or has no name gets none here.
    if (context && context->IsCollecting() && !context->GetName().empty())
        context->AddDocumentTargets(buffer, wxString(), section->GetId());
    // The automatic styles go into the section's own sheet first, so the conversion further down
    // searches a sheet that already holds them.
    if (sheet)
        CopyAutomaticStylesOf(sheet, section->GetOwnStyleSheet());
    TakeSectionInformation(buffer, section->GetProperties());
    if (importData && importData->m_importSettings.m_discardOriginalStyles)
        ConvertNamedCharacterStyles(buffer, importData, section->GetOwnStyleSheet());
    // Stored only after the section information has been taken out and the character styles
    // converted, as both change the buffer.
    section->StoreFromBuffer(buffer);
    // Without `save` the section stays marked as modified, and writing it is left to the caller.
    if (save)
        section->SaveQuietly();
    return section;
}

// Walks the source once and copies paragraphs into a working buffer, which becomes a section
// whenever a split point is reached and once more at the end. False means there was nothing to
// import or the user cancelled; sections made before a cancel stay in `newDocuments`. On entry
// `headingStyles` must have an entry for each document already in that list, since both are read
// by the same index.
bool CreateSectionsFromBuffer(qbQuobeProjectData& settings, const std::vector<wxRichTextParagraph*>& pageBreaks,
                              bool resolveReferences, wxRichTextStyleSheet* targetSheet, tsDocument* parent,
                              wxProgressNotifier* notifier, tsDocumentList& newDocuments,
                              wxArrayString& headingStyles)
{
    wxRichTextBuffer& source = settings.m_buffer;
    const qbImportSettings& import = settings.m_importSettings;
    std::unique_ptr<wxRichTextStyleSheet> ownSheet;
    if (!source.GetStyleSheet() && targetSheet) {
        // A source without a sheet borrows a copy of the target's for the length of this call.
        ownSheet = std::make_unique<wxRichTextStyleSheet>(*targetSheet);
        source.SetStyleSheet(ownSheet.get());
    }
    // Declared after `ownSheet` and therefore destroyed before it, so the source lets go of the
    // borrowed sheet before it is deleted, on every return.
    struct SheetRelease
    {
        wxRichTextBuffer& buffer;
        bool owned;
        ~SheetRelease()
        {
            if (owned)
                buffer.SetStyleSheet(nullptr);
        }
    } release{source, ownSheet != nullptr};

    auto* project = parent ? wxDynamicCast(parent->GetProject(), qbProject) : nullptr;
    if (source.GetChildCount() == 0 || !project)
        return false;

    wxStringMatch matcher;
    if (import.m_splitMethod == qbImportSettings::SplitByText)
        matcher.SetPatterns(import.m_splitText, false);
    else if (import.m_splitMethod == qbImportSettings::SplitByStyle)
        matcher.SetPatterns(import.m_splitStyle, false);

    wxRichTextStyleSheet* bufferSheet = source.GetStyleSheet();
    // Only when the original styles are kept do they reach the target sheet; the buffer's sheet
    // properties replace the target's at the same time.
    if (!import.m_discardOriginalStyles && bufferSheet && targetSheet) {
        MergeStylesIntoSheet(bufferSheet, targetSheet, import.m_overrideDefaultStyles, true);
        targetSheet->SetProperties(bufferSheet->GetProperties());
    }

    qbLinkResolutionContext context;
    // The name must be set for targets to be recorded at all, since CreateImportedSection skips a
    // context without one.
    context.SetName(wxFileName(import.m_file).GetFullName());
    context.SetCollecting(resolveReferences);
    wxRichTextBuffer working;
    SplitState state;
    // Set when the split paragraph itself gave the pending title.
    bool titleFromSplit = false;

    // Compares pointers, so the list must hold the source buffer's own paragraphs and not copies
    // of them.
    const auto isPageBreak = [&pageBreaks](wxRichTextParagraph* paragraph) {
        return std::find(pageBreaks.begin(), pageBreaks.end(), paragraph) != pageBreaks.end();
    };

    // Closes the section gathered so far. It is called before the pending heading style changes,
    // so that still belongs to the section being closed. False means only that the user cancelled.
    const auto makeSection = [&](bool final) -> bool {
        wxString title = state.pendingTitle;
        // When the split paragraph has just supplied the pending title, that title belongs to the
        // section about to begin; the one being closed is named from its own content.
        if (!final && titleFromSplit)
            title.clear();
        MakeSectionTitleFromContent(working, title, state.sectionCount + 1);
        if (notifier && !notifier->UpdateDetail(wxString::Format(_("Creating section %s"), title), nullptr))
            return false;
        tsDocument* sectionParent = parent;
        if (import.m_splitMethod == qbImportSettings::SplitByStyle && import.m_preserveDocumentHierarchy) {
            const int level = GetStyleOutlineLevel(state.pendingHeadingStyle, targetSheet);
            // Looks back for the nearest section of the same or a lower outline level: the same
            // gives a sibling, a lower one a parent. For headings A (1), B (2), C (2), D (1) with
            // nothing before A, B goes under A, C joins B under A, and D passes over C and B to
            // stand beside A. If none fits, the given parent is used.
            for (size_t i = newDocuments.size(); i-- > 0;) {
                const int otherLevel = GetStyleOutlineLevel(headingStyles[i], targetSheet);
                if (otherLevel == level) {
                    sectionParent = newDocuments[i]->GetParent();
                    break;
                }
                if (otherLevel < level) {
                    sectionParent = newDocuments[i];
                    break;
                }
            }
        }
        wxRichTextStyleSheet* sheet = import.m_discardOriginalStyles ? targetSheet : source.GetStyleSheet();
        working.SetStyleSheet(sheet);
        if (qbTextSectionScrap* section =
                CreateImportedSection(&settings, &context, working, sheet, title, sectionParent, nullptr, true)) {
            newDocuments.push_back(section);
            // One entry is added for each document added, an empty one where the split is not by
            // style, so the two lists keep the same length.
            headingStyles.Add(import.m_splitMethod == qbImportSettings::SplitByStyle || final
                                  ? state.pendingHeadingStyle
                                  : wxString());
        }
        // The sheet is detached before the buffer is emptied for the next section; it belongs to
        // the source or the target, not to this buffer.
        working.SetStyleSheet(nullptr);
        working.Reset();
        working.Clear();
        ++state.sectionCount;
        return true;
    };

    for (wxRichTextObject* child : source.GetChildren()) {
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        if (!paragraph)
            continue;
        // `text` is trimmed and `emptyText` is not: a paragraph of blanks gives no title, yet is
        // not discarded as empty.
        const wxString text = BlankedText(GetFieldsText(paragraph));
        const bool emptyText = IsEmptyTextParagraph(paragraph);
        const bool textOnly = IsTextOnlyParagraph(paragraph);
        bool heading = false;
        bool copy = true;
        bool headingFromThis = false;
        // Happens after a split point that had no text, such as a page break on an empty
        // paragraph: the next paragraph with text becomes the title.
        if (state.pendingTitle.empty() && !text.empty()) {
            state.pendingTitle = text;
            heading = true;
            headingFromThis = true;
            state.paragraphCount = state.headingMark = 1;
        } else if (!emptyText) {
            ++state.paragraphCount;
        }

        if (import.m_splitMethod == qbImportSettings::SplitByStyle) {
            wxString styleName = paragraph->GetAttributes().GetParagraphStyleName();
            if (wxRichTextParagraphStyleDefinition* style =
                    targetSheet ? targetSheet->FindParagraphStyle(styleName) : nullptr) {
                const wxRichTextAttr& own = style->GetStyle();
                const long onlyBreak = wxTEXT_ATTR_PARAGRAPH_STYLE_NAME | wxTEXT_ATTR_PAGE_BREAK;
                // A style based on the split style counts as that style if it adds nothing but a
                // page break, or if the paragraph is a listed page break. A heading that merely
                // starts a new page thus still splits.
                if (style->GetBaseStyle() == import.m_splitStyle &&
                    ((own.GetFlags() & ~onlyBreak) == 0 || isPageBreak(paragraph)))
                    styleName = import.m_splitStyle;
            }
            if (!styleName.empty() && matcher.Matches(styleName)) {
                if (emptyText && textOnly && import.m_discardEmptyParagraphs)
                    copy = false;
                // Consecutive headings stay together: "Chapter 1" followed by "The Storm", both in
                // the split style, begin one section, and the later text becomes its title. A
                // buffer with only blank paragraphs is not closed either; they stay at the start
                // of the next section.
                if (working.GetChildCount() > 0 && !state.previousSplit && !IsBlankBuffer(working)) {
                    titleFromSplit = headingFromThis;
                    if (!makeSection(false))
                        return false;
                }
                if (!text.empty()) {
                    state.pendingTitle = text;
                    heading = true;
                    state.paragraphCount = state.headingMark = 1;
                }
                state.pendingHeadingStyle = styleName;
                state.previousSplit = true;
            } else {
                state.previousSplit = false;
            }
        } else if (import.m_splitMethod == qbImportSettings::SplitByText) {
            if (text.empty()) {
                if (textOnly && import.m_discardEmptyParagraphs)
                    copy = false;
            } else if (matcher.Matches(text)) {
                // Unlike the split by style, each matching paragraph closes what has been
                // gathered, even if the one before it matched too.
                if (working.GetChildCount() > 0) {
                    titleFromSplit = headingFromThis;
                    if (!makeSection(false))
                        return false;
                }
                state.pendingTitle = text;
                heading = true;
                state.paragraphCount = state.headingMark = 1;
            }
        } else {
            if (text.empty() && textOnly && import.m_discardEmptyParagraphs)
                copy = false;
            // Tested whether or not the paragraph is copied, so an empty paragraph that is
            // discarded still divides the text at its page break.
            if (isPageBreak(paragraph)) {
                if (working.GetChildCount() > 0) {
                    titleFromSplit = headingFromThis;
                    if (!makeSection(false))
                        return false;
                }
                // May be empty, which leaves the title to the next paragraph that has text.
                state.pendingTitle = text;
                if (!text.empty()) {
                    heading = true;
                    state.paragraphCount = state.headingMark = 1;
                }
            }
        }

        // Changes the source paragraph itself, because the copy for the section is cloned from it
        // afterwards. With heading, X, Y the counts less the mark are 0, 1 and 2, so X gets the
        // first paragraph style and Y the subsequent one.
        if (import.m_discardOriginalStyles) {
            wxString styleName;
            if (heading)
                styleName = import.m_chapterHeadingStyle;
            else if (state.paragraphCount - state.headingMark == 1)
                styleName = import.m_firstParagraphStyle;
            else
                styleName = import.m_subsequentParagraphStyle;
            if (!styleName.empty() && !qbImportSettings::IsNoStyle(styleName)) {
                wxRichTextAttr attributes = paragraph->GetAttributes();
                attributes.SetParagraphStyleName(styleName);
                paragraph->SetAttributes(attributes);
            }
        }
        if (emptyText && textOnly && import.m_discardEmptyParagraphs)
            copy = false;
        // Runs after any section was closed above, so the split paragraph opens the new section.
        // It is a clone because the working buffer deletes its children when cleared, while the
        // source keeps its own.
        if (copy)
            working.AppendChild(paragraph->Clone());
    }

    // Trailing empty paragraphs alone make no last section, but a paragraph with just a picture
    // does.
    bool anyContent = false;
    for (wxRichTextObject* child : working.GetChildren()) {
        if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph))
            anyContent = anyContent || !IsEmptyTextParagraph(paragraph);
    }
    if (anyContent) {
        titleFromSplit = false;
        if (!makeSection(true))
            return false;
    }

    if (context.IsCollecting() && !import.m_file.empty()) {
        if (notifier) {
            notifier->StartTask("Resolve references");
            notifier->Update(0, _("Resolving references..."), nullptr);
        }
        // Each section is read back from its document, as the working buffer was cleared after
        // each one, and is stored again only if a link changed.
        for (tsDocument* document : newDocuments) {
            auto* section = wxDynamicCast(document, qbTextSectionScrap);
            if (!section)
                continue;
            wxRichTextBuffer content;
            section->LoadIntoBuffer(content, nullptr);
            int rewritten = 0;
            context.ResolveLinks(content, wxString(), &rewritten);
            if (rewritten > 0) {
                section->StoreFromBuffer(content);
                section->SetModified(true);
                section->SaveQuietly();
            }
        }
    }
    return true;
}

// Goes over the documents twice: the first pass records the targets of every section, the second
// rewrites the links, so a link may point forwards as well as back. Without collecting there are
// no targets and nothing is done.
void ResolveImportedReferences(qbLinkResolutionContext& context, const tsDocumentList& documents,
                               wxProgressNotifier* notifier)
{
    if (!context.IsCollecting())
        return;
    context.SetName(wxString());
    if (notifier) {
        notifier->StartTask("Resolve references");
        notifier->Update(0, _("Resolving references..."), nullptr);
    }
    // What the first pass loads stays loaded for the second, which would otherwise read every
    // section from the project file again; each is let go as soon as the second pass is done with it.
    std::map<tsDocument*, std::unique_ptr<tsDocumentLoadGuard>> loaded;
    for (tsDocument* document : documents) {
        auto* section = wxDynamicCast(document, qbTextSectionScrap);
        if (!section)
            continue;
        if (notifier)
            notifier->UpdateDetail(wxString::Format(_("Adding bookmarks for %s"), section->GetTitle()), nullptr);
        auto guard = std::make_unique<tsDocumentLoadGuard>(section);
        wxRichTextBuffer content;
        section->LoadIntoBuffer(content, nullptr);
        // Sections without a file name are recorded too, so others can link to them, but the
        // second pass skips them and leaves their own links alone.
        context.AddDocumentTargets(content, section->GetProperties().m_fileName, section->GetId());
        // Only a section the second pass reads is kept.
        if (!section->GetProperties().m_fileName.empty())
            loaded[section] = std::move(guard);
    }
    for (tsDocument* document : documents) {
        auto* section = wxDynamicCast(document, qbTextSectionScrap);
        if (!section || section->GetProperties().m_fileName.empty())
            continue;
        // The guard is moved out of the map and dies at the end of this round, so the sections are
        // released one by one and not all at the end.
        const auto first = loaded.find(section);
        std::unique_ptr<tsDocumentLoadGuard> firstGuard;
        if (first != loaded.end())
            firstGuard = std::move(first->second);
        if (section->IsModified())
            section->SaveQuietly();
        if (notifier)
            notifier->UpdateDetail(wxString::Format(_("Resolving bookmarks for %s"), section->GetTitle()), nullptr);
        // Needed besides the guard from the first pass: if a document is listed twice, its second
        // round finds that one already taken.
        tsDocumentLoadGuard guard(section);
        wxRichTextBuffer content;
        section->LoadIntoBuffer(content, nullptr);
        // A section whose links all stay as they were is not stored again: its stored content
        // already is what storing would give.
        int rewritten = 0;
        context.ResolveLinks(content, section->GetProperties().m_fileName, &rewritten);
        if (rewritten > 0) {
            section->StoreFromBuffer(content);
            section->SetModified(true);
            section->SaveQuietly();
        }
    }
}
