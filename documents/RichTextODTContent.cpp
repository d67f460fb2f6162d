/*
 * Writes a document's rich text as OpenDocument body text, one buffer for each page of its spread.
 * WriteODTContent loads a page into a source buffer, PrepareODTBuffer fills the output buffer with
 * generated index objects or a copy of that content, and the styles are merged into the sheet
 * passed in. ApplyODTPageLayout then attaches bookmark, page break and page style to the first
 * paragraph before the handler writes the body. The export state links successive calls: its page
 * count decides on page breaks and its repeating page style carries over to later sections, so
 * documents must be written in their final order.
 */
#include "documents/DocumentOutputServices.h"
#include "documents/RichTextHTMLContent.h"
#include "documents/qbFixedLayoutDocument.h"
#include "documents/qbODTExportState.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"
#include "formats/wxRichTextODTHandler.h"
#include "framework/tsDocumentLoadGuard.h"
#include "project/MessageLinks.h"
#include "project/ProjectBuildServices.h"
#include "project/ebEpubError.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "richtextutils/AttributeConversions.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/txtstrm.h>

#include <memory>

namespace {

// Must hold the template names PrepareODTBuffer passes to AppendIndexObject: HoldsIndexObject
// recognises generated paragraphs by this list, and one it misses would get a section bookmark.
const char* const kIndexTemplates[] = {"table-of-contents", "bibliography", "alphabetical-index"};

// The index object of that template in a new "Normal" paragraph at the end of the target; none when
// the template is not installed.
wxRichTextObject* AppendIndexObject(wxRichTextBuffer& target, const wxString& templateName,
                                    const wxString& property, const wxString& value)
{
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    wxRichTextSpecialObjectTemplate* objectTemplate = registry ? registry->FindTemplate(templateName) : nullptr;
    // Tested before the paragraph is created, so a missing template leaves the target untouched
    // and the caller can fall back to the section's own content.
    if (!objectTemplate)
        return nullptr;
    // The target owns the paragraph once it is appended; the special object stays a local
    // description from which the template makes the inserted object.
    auto* paragraph = new wxRichTextParagraph(&target);
    paragraph->GetAttributes().SetParagraphStyleName("Normal");
    target.AppendChild(paragraph);
    wxRichTextSpecialObject special;
    special.SetTemplate(objectTemplate);
    special.InitFromTemplate(objectTemplate);
    if (!property.empty())
        special.SetProperty(property, value);
    return objectTemplate->InsertObject(paragraph, special, nullptr, wxRichTextAttr());
}

// Looks at the paragraph's direct children and compares their template names with the list above;
// without a registry nothing can be recognised and the answer is false.
bool HoldsIndexObject(wxRichTextParagraph* paragraph)
{
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    if (!registry)
        return false;
    for (wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        const wxRichTextSpecialObject special(registry, node->GetData());
        for (const char* name : kIndexTemplates)
            if (special.GetTemplateName() == name)
                return true;
    }
    return false;
}

// The first paragraph with content of the first shown cell that has any, row by row.
wxRichTextParagraph* FirstCellParagraph(wxRichTextTable* table)
{
    // Cells that are missing or not shown are passed over, so the bookmark does not land in a
    // place the reader cannot see.
    for (int row = 0; row < table->GetRowCount(); ++row)
        for (int column = 0; column < table->GetColumnCount(); ++column) {
            wxRichTextCell* cell = table->GetCell(row, column);
            if (!cell || !cell->IsShown())
                continue;
            for (wxRichTextObjectList::compatibility_iterator node = cell->GetChildren().GetFirst(); node;
                 node = node->GetNext()) {
                // A paragraph can have a text child of zero length, so having children is not
                // enough: its text must be non-empty as well. This reads by range, so the buffer's
                // ranges must be up to date.
                auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
                if (paragraph && !paragraph->GetChildren().IsEmpty() &&
                    !paragraph->GetTextForRange(paragraph->GetRange()).empty())
                    return paragraph;
            }
        }
    return nullptr;
}

// Puts the bookmark at the start of the paragraph's content. When the first child is a table, the
// bookmark goes into the table's first cell paragraph with text instead, and a table without text
// gets none.
void PlaceSectionBookmark(wxRichTextParagraph* paragraph, const wxString& name)
{
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    wxRichTextParagraph* target = paragraph;
    wxRichTextObjectList::compatibility_iterator first = paragraph->GetChildren().GetFirst();
    if (first) {
        if (auto* table = wxDynamicCast(first->GetData(), wxRichTextTable)) {
            target = FirstCellParagraph(table);
            if (!target)
                return;
        }
    }
    // A paragraph without children gives a null position, which is passed on as it is.
    wxRichTextObjectList::compatibility_iterator position = target->GetChildren().GetFirst();
    InsertBookmarkObject(registry, target, name, position ? position->GetData() : nullptr);
}

// The basic style of the generated text, without the display's font: the package names fonts only
// through styles, and a build must not depend on the machine's desktop or need one.
void SetODTBasicStyle(wxRichTextBuffer& buffer, wxRichTextStyleSheet& styleSheet)
{
    // Colour, indents and spacing are set explicitly, so the defaults are the same whatever the
    // style sheet says. A face name is added only when Normal sets some font attribute: a Normal
    // with just a font size gives Times New Roman, and one without font attributes gives no face
    // at all.
    wxRichTextAttr attributes;
    attributes.SetTextColour(*wxBLACK);
    attributes.SetLeftIndent(0, 0);
    attributes.SetRightIndent(0);
    attributes.SetParagraphSpacingBefore(0);
    attributes.SetParagraphSpacingAfter(0);
    if (const wxRichTextParagraphStyleDefinition* normal = styleSheet.FindParagraphStyle("Normal"))
        if (normal->GetStyle().HasFont())
            attributes.SetFontFaceName(normal->GetStyle().HasFontFaceName() ? normal->GetStyle().GetFontFaceName()
                                                                             : wxString("Times New Roman"));
    buffer.SetDefaultStyle(attributes);
    buffer.SetBasicStyle(attributes);
}

// Sizes, places, margins, padding and border widths of every box, pixels becoming tenths of a
// millimetre.
void ScaleBoxGeometry(wxRichTextParagraphLayoutBox& container, double pixelScale, double printedScale)
{
    // Descends into nested objects, so a box inside another box is reached too. Values are changed
    // in place, so a second call on the same buffer would scale them twice.
    wxRichTextObjectIterator walk;
    walk.Init(&container, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject()) {
        // The cast also accepts classes derived from wxRichTextBox, which include tables and their
        // cells; plain paragraphs and text are skipped.
        auto* box = wxDynamicCast(walk.GetObject(), wxRichTextBox);
        if (!box)
            continue;
        wxTextBoxAttr& geometry = box->GetAttributes().GetTextBoxAttr();
        ScaleSize(geometry.GetSize(), pixelScale, printedScale);
        ScaleSize(geometry.GetMinSize(), pixelScale, printedScale);
        ScaleSize(geometry.GetMaxSize(), pixelScale, printedScale);
        ScaleDimensions(geometry.GetPosition(), pixelScale, printedScale);
        ScaleDimensions(geometry.GetMargins(), pixelScale, printedScale);
        ScaleDimensions(geometry.GetPadding(), pixelScale, printedScale);
        // The sides are listed as pointers because the elements of an initializer list are const,
        // while the widths have to be modified.
        for (wxTextAttrBorder* side : {&geometry.GetBorder().GetLeft(), &geometry.GetBorder().GetRight(),
                                       &geometry.GetBorder().GetTop(), &geometry.GetBorder().GetBottom()})
            ScaleDimension(side->GetWidth(), pixelScale, printedScale);
    }
}

void AddPageStyleWarning(qbProject& project, const wxString& text, const wxString& untranslated,
                         const wxString& detail, const wxArrayString& links)
{
    // The translated text arrives with its names filled in, while the untranslated one is passed
    // by the callers as the bare pattern with its %s.
    ebEpubError message(ebEpubError::Warning, wxString());
    message.SetSource(ebEpubError::SourceProgram);
    message.SetText(text, untranslated);
    if (!detail.empty())
        message.SetTip(detail);
    for (const wxString& link : links)
        message.AddLink(link);
    message.FormatPrefix("Quobe");
    project.AddBuildMessage(message);
}

} // namespace

bool qbRichTextScrap::WriteODTContent(wxRichTextODTHandler& handler, wxOutputStream& stream,
                                      wxTextOutputStream& textStream, wxRichTextStyleSheet& styleSheet,
                                      qbODTExportState& state)
{
    // Without a project or a configuration nothing is written and the result is false; both are
    // needed for the switches read further down.
    auto* project = wxDynamicCast(GetProject(), qbProject);
    if (!project)
        return false;
    // While a build runs, the configuration it builds; else the project's current one.
    qbBuildConfiguration* configuration = project->GetBuildConfiguration();
    if (!configuration)
        configuration = project->GetCurrentConfiguration();
    if (!configuration)
        return false;

    // Held until the method returns, so it spans the content check and the loading of every page.
    tsDocumentLoadGuard loadGuard(this);
    // An empty document is written as one empty Normal paragraph. It does not raise the page
    // count, so when it comes first, the next document still starts without a page break. A
    // fixed-layout document goes through the page loop even when it has no content.
    if (!HasContent() && !IsFixedLayout()) {
        handler.BeginParagraph(textStream, "Normal");
        handler.EndParagraph(textStream);
        textStream.Flush();
        return true;
    }

    wxRichTextStyleSheet* ownSheet = GetOwnStyleSheet();
    for (int page = 0; page < GetPagesPerSpread(); ++page) {
        // Cleared of children because bookmark, page break and page style go to the first child: a
        // leftover empty paragraph would take them instead of the content.
        wxRichTextBuffer buffer;
        buffer.DeleteChildren();
        SetODTBasicStyle(buffer, styleSheet);
        // The buffer never owns a sheet here: the document's, a renamed copy, or the run's.
        struct SheetRelease
        {
            // Declared after the buffer and therefore destroyed before it, which detaches the
            // sheet while the buffer still exists, also when an exception leaves the loop body.
            wxRichTextBuffer& m_buffer;
            ~SheetRelease() { m_buffer.SetStyleSheet(nullptr); }
        } release{buffer};
        buffer.SetStyleSheet(ownSheet);

        // The run's sheet is attached to the source only while the units load; the source merely
        // supplies content and an anchor to PrepareODTBuffer.
        wxRichTextBuffer source;
        source.SetStyleSheet(&styleSheet);
        LoadAllUnits(&source, page);
        source.SetStyleSheet(nullptr);
        PrepareODTBuffer(buffer, source, styleSheet, GetSectionProperties(), state, *project, *configuration);

        // Owns the renamed copy when the substitutions need one. sourceSheet may point to it, so
        // the copy can be released only after the merge has read its styles.
        std::unique_ptr<wxRichTextStyleSheet> renamedSheet;
        wxRichTextStyleSheet* sourceSheet =
            ApplyOutputStyleSubstitutions(configuration, ownSheet, buffer, renamedSheet);
        MergeStyleSheetStyles(&buffer, sourceSheet, &styleSheet);
        renamedSheet.reset();
        // From here on the buffer resolves style names in the merged sheet, which now holds the
        // document's styles too. The ranges are renewed because FirstCellParagraph looks up text
        // by range.
        buffer.SetStyleSheet(&styleSheet);
        buffer.UpdateRanges();

        ApplyODTPageLayout(handler, buffer, styleSheet, GetSectionProperties(), state, *project, *configuration,
                           page == 0, GetId());
        // An optional hook that runs after the layout step and just before writing, so it sees the
        // buffer as it will be written.
        if (state.m_finishBuffer)
            state.m_finishBuffer(buffer);

        // The handler's list is emptied first so that it names this page's files alone; otherwise
        // files of earlier pages would be added to the state again.
        handler.ClearWrittenFiles();
        if (handler.WriteBufferBody(&buffer, stream))
            for (const wxString& file : handler.GetWrittenFiles())
                state.m_files.Add(file);
        // Counted after the page is handled, so the layout step sees the number of pages before
        // it. With a two-page spread as the first document, its pages see 0 and 1, and the next
        // document sees 2: all but the very first page may get a break.
        ++state.m_pageCount;
    }
    return true;
}

bool qbRichTextScrap::PrepareODTBuffer(wxRichTextBuffer& target, wxRichTextBuffer& source,
                                       wxRichTextStyleSheet&, qbSectionProperties* properties, qbODTExportState&,
                                       qbProject& project, const qbBuildConfiguration& configuration)
{
    // Without section properties the guide type is empty, which leaves a table of contents found
    // by document id as the one possible replacement.
    const wxString guideType = properties ? properties->m_guideType : wxString();
    bool replaced = false;

    const wxTablesOfContent& tables = project.GetProjectData().m_tablesOfContents;
    // A toc, loi or lot section looks for the table of its guide type first. Other sections, and
    // those without such a table, are matched by document id, so a page that holds a table without
    // declaring a guide type is still replaced.
    if (configuration.GetBool("Special table of contents formatting") && tables.GetCount() > 0) {
        wxTableOfContents* table = nullptr;
        if (guideType == "toc" || guideType == "loi" || guideType == "lot")
            table = tables.FindByGuideType(guideType);
        if (!table)
            table = tables.FindByDocumentId(GetId());
        if (table && AppendIndexObject(target, "table-of-contents", "TOC name", table->GetTOCInfo().m_name))
            replaced = true;
    }
    if (guideType == "bibliography" && configuration.GetBool("Special bibliography formatting") &&
        AppendIndexObject(target, "bibliography", wxString(), wxString()))
        replaced = true;
    if (guideType == "index" && configuration.GetBool("Special index formatting")) {
        // The index leads back to the bookmark its section starts with, when it has one.
        wxString bookmark;
        // The anchor is read from the source because the target has received none of the section's
        // content at this point.
        if (wxRichTextObjectList::compatibility_iterator first = source.GetChildren().GetFirst())
            if (auto* paragraph = wxDynamicCast(first->GetData(), wxRichTextParagraph))
                bookmark = GetParagraphAnchor(paragraph);
        wxString url;
        if (!bookmark.empty()) {
            wxRichTextLinkSpec link;
            link.SetBookmark(bookmark);
            url = link.Format();
        }
        // Without a link the property name is passed empty, which makes AppendIndexObject set no
        // property instead of an empty URL.
        if (AppendIndexObject(target, "alphabetical-index", url.empty() ? wxString() : wxString("URL"), url))
            replaced = true;
    }
    if (replaced)
        return true;
    // Reached when no index object was inserted, be it that the section is an ordinary one, the
    // option is off or the template is not installed. The result tells the two cases apart: true
    // for generated content, false for a copy.
    AppendClonedChildren(&source, &target);
    return false;
}

bool qbRichTextScrap::ApplyODTPageLayout(wxRichTextODTHandler&, wxRichTextBuffer& buffer,
                                         wxRichTextStyleSheet& styleSheet, qbSectionProperties* properties,
                                         qbODTExportState& state, qbProject& project,
                                         const qbBuildConfiguration& configuration, bool firstPage,
                                         long documentId)
{
    // Gives null for an empty buffer or when the first child is not a paragraph; the steps that
    // depend on the paragraph are then left out.
    auto firstParagraph = [&buffer]() -> wxRichTextParagraph* {
        wxRichTextObjectList::compatibility_iterator first = buffer.GetChildren().GetFirst();
        return first ? wxDynamicCast(first->GetData(), wxRichTextParagraph) : nullptr;
    };
    // One name per section, so that the package's bookmarks stay unique and links to a section's
    // start reach it.
    wxRichTextParagraph* paragraph = firstParagraph();
    // Only the spread's first page gets the name, since a second page would repeat it: document 42
    // has uniquesectionbmk_42 once. A paragraph with a generated index object is left without a
    // bookmark.
    if (firstPage && paragraph && !HoldsIndexObject(paragraph))
        PlaceSectionBookmark(paragraph, wxString::Format("uniquesectionbmk_%ld", documentId));

    qbDocumentOutputServices::Get().PrepareBufferForFormat(&project, configuration, buffer, styleSheet, this,
                                                           "odt");
    // Looked up again because the preparation works on the buffer itself and may have replaced its
    // first child, which would leave the earlier pointer dangling.
    paragraph = firstParagraph();
    // A fixed-layout page's boxes are measured in page pixels: on paper they take the text width.
    double pixelScale = 1, printedScale = 1;
    if (IsFixedLayout() && qbFixedLayoutDocument::GetPageScale(&configuration, pixelScale, printedScale))
        ScaleBoxGeometry(buffer, pixelScale, printedScale);

    if (state.m_pageCount > 0 && paragraph) {
        // An empty setting or "(none)" keeps all section breaks. When a break is suppressed, the
        // method ends before the page style too, because in OpenDocument a paragraph with a master
        // page starts a new page by itself.
        const wxString suppress = configuration.GetString("Suppress section breaks");
        if (!suppress.empty() && suppress != "(none)" &&
            qbDocumentOutputServices::Get().SuppressesSectionBreak(configuration, this, paragraph, &styleSheet))
            return true;
        paragraph->GetAttributes().SetPageBreak(true);
    }
    // Page breaks do not depend on this switch: the one set above stays when page styles are off.
    if (!configuration.GetBool("Use page styles"))
        return true;

    const wxRichTextMasterPageStyle* pageStyle = nullptr;
    // Mode 2 takes the style assigned to the document in the export state, mode 1 the one in the
    // section's own properties; with other values no page style is set.
    const int mode = project.GetProjectData().m_pageLayoutSettings.m_layoutMode;
    if (mode == 2) {
        const wxString assigned = state.GetAssignedPageStyle(documentId);
        if (!assigned.empty()) {
            pageStyle = state.FindMasterPageStyle(assigned);
            // An assigned style replaces the remembered one, or clears it when repeating is off.
            // With repeating on, "Chapter" assigned to one document also serves the unassigned
            // ones after it, until another document has its own style.
            state.m_repeatingPageStyle = state.m_repeatPageStyle ? assigned : wxString();
        } else if (state.m_repeatPageStyle && !state.m_repeatingPageStyle.empty()) {
            pageStyle = state.FindMasterPageStyle(state.m_repeatingPageStyle);
        }
    } else if (mode == 1 && properties) {
        const qbSectionPageLayout& layout = properties->m_pageLayout;
        if (layout.m_enabled && !layout.m_pageStyleName.empty()) {
            pageStyle = state.FindMasterPageStyle(layout.m_pageStyleName);
            if (pageStyle) {
                // Here each section decides whether its style goes on: one that does not repeat
                // clears the memory, so later sections without their own style get none.
                state.m_repeatingPageStyle = layout.m_repeatPageStyle ? layout.m_pageStyleName : wxString();
            } else {
                // A name that is not found gives a warning and no page style for this section. The
                // remembered style is left alone and can still serve later sections.
                wxArrayString links;
                links.Add(MakeDocumentPropertiesLink(&project, static_cast<int>(documentId), "Page"));
                links.Add(MakeProjectPropertiesLink("Page Layout"));
                links.Add(MakeHelpTopicLink(_("Creating OpenDocument files for print and PDF"), 1046));
                AddPageStyleWarning(
                    project,
                    wxString::Format(_("document %s refers to a page style (%s) that no longer exists."), GetTitle(),
                                     layout.m_pageStyleName),
                    "document %s refers to a page style (%s) that no longer exists.", wxString(), links);
            }
        } else if (!state.m_repeatingPageStyle.empty()) {
            pageStyle = state.FindMasterPageStyle(state.m_repeatingPageStyle);
        }
    }
    if (!pageStyle || !paragraph)
        return true;

    // Travels as a paragraph property, so it belongs to this paragraph and leaves the shared
    // paragraph style unchanged.
    paragraph->GetProperties().SetProperty("MasterPageStyle", pageStyle->m_name);
    // Levels count from 1 here: a chapter heading is level 1, body text has none.
    if (paragraph->GetAttributes().GetOutlineLevel() > 1) {
        // This is a warning only, and the page style set above stays. The link for editing is
        // added when the paragraph has a named style that is not an automatic one.
        wxArrayString links;
        const wxString styleName = paragraph->GetAttributes().GetParagraphStyleName();
        if (!styleName.empty() && !IsAutomaticStyleName(styleName))
            links.Add(MakeEditStyleLink(styleName, "P"));
        AddPageStyleWarning(
            project,
            wxString::Format(_("page styles may not work correctly for an outline level other than 1, in document %s."),
                             GetTitle()),
            "page styles may not work correctly for an outline level other than 1, in document %s.",
            _("Edit your heading style and set the outline level to 1.") + " " +
                _("Page styles are attached to the first paragraph in a section, and that paragraph must have an "
                  "outline level of 1."),
            links);
    }
    // Restarting at 1 takes precedence over the section's own start number. Both need a page
    // style, as sections without one have returned above. The values are of type long to select
    // that overload of SetProperty.
    if (documentId == state.m_restartNumberingId)
        paragraph->GetProperties().SetProperty("PageStartNumber", 1L);
    else if (properties && properties->m_pageLayout.m_usePageStartNumber)
        paragraph->GetProperties().SetProperty("PageStartNumber",
                                               static_cast<long>(properties->m_pageLayout.m_pageStartNumber));
    return true;
}
