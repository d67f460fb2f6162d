/*
 * Makes rich-text pages out of project data, each into a buffer that the caller owns. The title
 * page and the cover first empty that buffer and then add paragraphs, while the contents listing
 * adds to it without clearing it. The two that can fail make their checks before they add
 * anything, so a false result leaves no half-built page. Project data is read through copies
 * wherever a string table, a derived value or a translated title would change it.
 */
#include "build/GeneratedBookPages.h"

#include "build/BookNavigationMap.h"
#include "build/prepare/SpecialSections.h"
#include "build/wxRichTextTableOfContentsProcessor.h"
#include "documents/qbFixedLayoutDocument.h"
#include "documents/qbRichTextScrap.h"
#include "project/cdCoverDesign.h"
#include "project/ebBasicInfo.h"
#include "project/ebNavMap.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/wxTableOfContents.h"
#include "richtextutils/StyledParagraphs.h"
#include "ui/wxStringTable.h"

#include <wx/image.h>
#include <wx/intl.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <vector>

void FillTitlePage(qbProject& project, wxRichTextBuffer& buffer)
{
    // A copy, because the string table is set on it below and the project's own data must not take
    // that on.
    ebBasicInfo info = project.GetProjectData().m_basicInfo;
    info.SetStringTable(project.GetStringTableInForce());
    buffer.DeleteChildren();
    auto add = [&buffer](const wxString& text, const char* style) {
        // A field left empty gives no paragraph at all, so the page has no blank centred lines.
        if (text.empty())
            return;
        wxRichTextAttr attributes;
        attributes.SetParagraphStyleName(style);
        attributes.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
        buffer.AddParagraph(text, &attributes);
    };
    add(info.GetTitle(), "Heading 1");
    add(info.GetAuthor(), "Heading 2");
    // The lambda cannot catch this case itself: with the label in front, the text is never empty
    // and a lone "Contributions by" would be written.
    if (!info.GetContributors().empty())
        add(_("Contributions by") + " " + info.GetContributors(), "Heading 3");
    if (!info.GetPublisher().empty())
        add(_("Published by") + " " + info.GetPublisher(), "Heading 3");
    add(info.GetDate(), "Heading 3");
    buffer.UpdateRanges();
}

bool FillCoverPage(qbProject& project, const qbBuildConfiguration& configuration, wxRichTextBuffer& buffer)
{
    buffer.DeleteChildren();
    if (!configuration.GetGenerateCoverPage() || !configuration.HasCoverDesign())
        return false;
    const cdCoverDesign* found =
        project.GetProjectData().m_coverDesigns.FindDesign(configuration.GetString("Cover design"));
    if (!found)
        return false;
    // Drawing refreshes derived values of the design; the project's own stays as saved.
    cdCoverDesign design(*found);
    if (!design.HasVisibleObjects())
        return false;
    // The height is left unspecified as -1, and so is a width of zero or less; a setting of 800
    // gives wxSize(800, -1).
    const long width = configuration.GetLong("Cover image width");
    wxImage picture;
    if (!project.RenderCoverDesign(picture, design, wxSize(width > 0 ? static_cast<int>(width) : -1, -1)) ||
        !picture.IsOk())
        return false;
    // Any value other than exactly "PNG", an empty one included, gives JPEG, for which the 90
    // below is the quality.
    const wxBitmapType type =
        configuration.GetString("Cover image format") == "PNG" ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG;
    wxRichTextImageBlock block;
    if (!block.MakeImageBlock(picture, type, 90))
        return false;
    // The checks that can fail are all done by now. Each AppendChild hands the new object to its
    // parent, which then owns it.
    auto* paragraph = new wxRichTextParagraph(&buffer);
    buffer.AppendChild(paragraph);
    auto* image = new wxRichTextImage(block, paragraph);
    ebBasicInfo info = project.GetProjectData().m_basicInfo;
    info.SetStringTable(project.GetStringTableInForce());
    image->GetProperties().SetProperty("Alt", info.GetTitle());
    image->GetProperties().SetProperty("Name", wxString("CoverPage"));
    // The cover keeps the format the configuration chose for it.
    image->GetProperties().SetProperty("PreserveOriginalFormat", true);
    paragraph->AppendChild(image);
    // AppendChild does not work out text positions, so they are computed once the image is in.
    buffer.UpdateRanges();
    return true;
}

bool BuildUniqueSectionContents(qbProject& project, wxRichTextBuffer& buffer, wxRichTextStyleSheet* styleSheet)
{
    // The configuration being built, else the one the user has chosen.
    qbBuildConfiguration* configuration = project.GetBuildConfiguration();
    if (!configuration)
        configuration = project.GetCurrentConfiguration();
    const wxTablesOfContent& tables = project.GetProjectData().m_tablesOfContents;
    if (!configuration || tables.GetCount() == 0)
        return false;

    tsDocumentList sections;
    std::vector<int> depths;
    project.GetBookSections(sections, depths);
    // Only what the book holds: an entry for a section the build leaves out would lead nowhere.
    ebNavMap map;
    for (tsDocument* document : sections) {
        auto* section = wxDynamicCast(document, qbRichTextScrap);
        if (!section || wxDynamicCast(section, qbFixedLayoutDocument) ||
            !IsSectionIncludedInBuild(*configuration, *section))
            continue;
        // Level 1 for each entry keeps the listing flat however deep a section lies. A section
        // with id 42 gets "#uniquesectionbmk_42".
        map.AddItem(ebNavMapItem(1, section->GetTitle(), wxString::Format("#uniquesectionbmk_%ld",
                                                                          static_cast<long>(section->GetId()))));
    }

    wxTOCInfo settings = tables.GetItem(0).GetTOCInfo();
    wxStringTable table;
    const wxStringTable* strings = &table;
    if (project.GetConfigurationStringTable(table, strings, configuration, false) && strings)
        settings.m_title = strings->GetString(settings.m_title);

    // The buffer is first touched here, after the check that can return false.
    buffer.SetStyleSheet(styleSheet);
    wxRichTextAttr titleLink;
    titleLink.SetURL("bookmark:tableofcontents");
    // A table made without its defaults has no title style; the heading still needs one.
    AppendStyledParagraph(buffer, settings.m_titleStyle.empty() ? wxString("TOC Heading") : settings.m_titleStyle,
                          ContentsTitle(settings), titleLink);
    wxRichTextTableOfContentsProcessor::WriteEntries(project.GetProjectData().m_linkStyles, settings, map, buffer,
                                                     -1);
    buffer.UpdateRanges();
    return true;
}
