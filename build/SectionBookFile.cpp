// A book section converted for a build: its text, prepared for the writer on a working copy,
// becomes the section's page in the build's content folder.

#include "build/SectionBookFile.h"
#include "build/qbBookBuilder.h"

#include "build/DecodedSectionTexts.h"

#include "build/ebEpubGenerator.h"
#include "build/qbHTMLPageContext.h"
#include "documents/qbTextSectionScrap.h"
#include "project/ebEpubError.h"
#include "project/ebNavMap.h"
#include "project/qbLinkResolutionContext.h"
#include "project/ProjectBuildServices.h"
#include "build/qbBookGeneration.h"
#include "project/qbBookmarkRegistry.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSectionSourceMap.h"
#include "richtextutils/BufferWalkers.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "ui/wxProgressNotifier.h"

#include <wx/ffile.h>
#include <wx/intl.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

void AddSectionMessage(qbProject& project, int severity, const wxString& text, const wxString& untranslated,
                       const wxString& hint, int documentId)
{
    ebEpubError message(severity, wxString());
    message.SetSource(ebEpubError::SourceProgram);
    message.SetText(text, untranslated);
    message.FormatPrefix("Quobe");
    message.SetTip(hint);
    message.SetDocumentId(documentId);
    project.AddBuildMessage(message);
}

namespace {

// The number of the paragraph of the text that holds the object; -1 when it is not in the text.
int TopLevelParagraph(wxRichTextBuffer& buffer, wxRichTextObject* object)
{
    while (object && object->GetParent() && object->GetParent() != &buffer)
        object = object->GetParent();
    if (!object || object->GetParent() != &buffer)
        return -1;
    const int index = buffer.GetChildren().IndexOf(object);
    return index == wxNOT_FOUND ? -1 : index;
}

// Links to places in the project ("doc:" and a document id, with "," and a bookmark) become links to
// the pages this build writes: a place on this page keeps only its fragment. A link to a document
// without a page in this book cannot be followed by a reader: its text stays and the link goes.
void ResolveDocumentLinks(qbProject& project, ebEpubGenerator& generator, wxRichTextBuffer& buffer,
                          const wxString& pageFile, const wxString& title, int documentId,
                          const qbJoinedPageMap* joined = nullptr)
{
    // The places this section holds, and below the places its links ask for: the compile reports
    // every asked-for place that no section of the book holds once all are written.
    qbBookmarkRegistry& registry = project.GetBookmarkRegistry();
    {
        wxArrayString names;
        wxArrayString unused;
        CollectBufferObjects(&buffer, names, unused, false);
        for (const wxString& name : names)
            registry.RegisterBookmark(documentId, name, false);
    }
    VisitDocumentLinks(&buffer, [&](wxRichTextObject* object, wxRichTextLinkSpec& link,
                                    const wxString& linkTarget, bool parsed, long id, wxString& bookmark) {
        wxString file;
        if (parsed) {
            auto* target = wxDynamicCast(project.FindDocumentById(static_cast<int>(id)), qbRichTextScrap);
            const auto joinedTo = joined ? joined->find(id) : qbJoinedPageMap::const_iterator();
            if (joined && joinedTo != joined->end()) {
                file = joinedTo->second.first;
                // A section that went into another's page is reached at its own start.
                if (bookmark.empty())
                    bookmark = joinedTo->second.second;
            } else if (target && generator.GetFileLocations().FindHtmlFile(target->GetSafeFileName(), true) !=
                                     wxNOT_FOUND) {
                file = target->GetSafeFileName();
            }
        }
        if (file.empty()) {
            SetObjectURL(object, wxString());
            AddSectionMessage(
                project, ebEpubError::Warning,
                wxString::Format(_("the link to '%s' in document %s leads to no page of this book "
                                   "and was left out."),
                                 linkTarget, title),
                "the link to '%s' in document %s leads to no page of this book and was left out.", wxString(),
                documentId);
            return;
        }
        if (bookmark.empty()) {
            link.SetTarget(file);
        } else if (file == pageFile) {
            link.SetTarget("#" + bookmark);
            registry.AddReference(documentId, static_cast<int>(id), TopLevelParagraph(buffer, object),
                                  bookmark, wxString());
        } else {
            link.SetTarget(file + "#" + bookmark);
            registry.AddReference(documentId, static_cast<int>(id), TopLevelParagraph(buffer, object),
                                  bookmark, wxString());
            generator.m_crossPageLinks.push_back(
                {pageFile, file, bookmark, title, documentId, static_cast<int>(id)});
        }
        SetObjectURL(object, link.Format());
    });
}

// The places (bookmarks and ids) the text defines.
wxArrayString PlacesDefined(wxRichTextBuffer& buffer)
{
    wxArrayString names;
    wxArrayString texts;
    CollectBufferObjects(&buffer, names, texts, false);
    return names;
}

// True when the missing-bookmark report at the end of the compile will name this link's bookmark as
// missing: the link was recorded as a reference from this section to a section without it.
bool MissingBookmarkIsReported(const qbBookmarkRegistry& registry, int documentId, const wxString& bookmark)
{
    for (const qbBookmarkReference& reference : registry.GetReferences())
        if (reference.sourceId == documentId && reference.bookmark == bookmark &&
            !registry.HasBookmark(reference.targetId, bookmark))
            return true;
    return false;
}

// A link to a place the page does not hold would leave the book with an undefined fragment,
// which readers cannot follow: the text stays, the link goes. The text is one section's; places
// are those of the whole page. A bookmark the missing-bookmark report names gets its error there
// only: one fault, one message.
void DropLinksToMissingPlaces(qbProject& project, wxRichTextBuffer& buffer, const wxArrayString& places,
                              const wxString& title, int documentId)
{
    wxArrayString texts;
    wxArrayString targets;
    wxRichTextObjectPtrArray objects;
    CollectLinkTargets(&buffer, targets, texts, false, &objects);
    for (size_t i = 0; i < targets.GetCount() && i < objects.GetCount(); ++i) {
        if (!targets[i].StartsWith("#") || places.Index(targets[i].Mid(1)) != wxNOT_FOUND || !objects[i])
            continue;
        SetObjectURL(objects[i], wxString());
        if (MissingBookmarkIsReported(project.GetBookmarkRegistry(), documentId, targets[i].Mid(1)))
            continue;
        AddSectionMessage(
            project, ebEpubError::Warning,
            wxString::Format(_("the link to '%s' in document %s leads nowhere and was left out."),
                             targets[i].Mid(1), title),
            "the link to '%s' in document %s leads nowhere and was left out.", wxString(), documentId);
    }
}

// What a page must not carry into the book: links to places it does not hold; and what the user
// should know about it: no title, no content.
void CheckPageText(qbProject& project, const qbBuildConfiguration& configuration, wxRichTextBuffer& buffer,
                   const wxString& pageFile, const wxString& title, int documentId)
{
    DropLinksToMissingPlaces(project, buffer, PlacesDefined(buffer), title, documentId);
    if (title.Strip(wxString::both).empty())
        AddSectionMessage(project, ebEpubError::Warning,
                          wxString::Format(_("the section written to %s has no title."), pageFile),
                          "the section written to %s has no title.",
                          _("Give the section a title: readers show it in the contents."), documentId);

    // An empty body is not valid in Epub 2; the page gets an empty block instead.
    // The whole text is made only for a page that could be empty.
    if (configuration.GetEpubVersionNumber() < 3 && buffer.GetChildCount() <= 1 &&
        buffer.GetText().Strip(wxString::both).empty())
        AddSectionMessage(
            project, ebEpubError::Tip, wxString::Format(_("document %s has no content."), title),
            "document %s has no content.",
            _("An empty page is written for it. Remove the section or add text to it."), documentId);
}

// The options of "Suppress section breaks": "name: value" pairs separated by ";" or line ends; a
// name alone counts as present.
std::map<wxString, wxString> SuppressionParameters(const wxString& option)
{
    std::map<wxString, wxString> parameters;
    wxString text = option;
    text.Replace("\n", ";");
    for (wxString part : wxSplit(text, ';', 0)) {
        wxString name = part.BeforeFirst(':');
        wxString value = part.Find(':') == wxNOT_FOUND ? wxString() : part.AfterFirst(':');
        name.Trim().Trim(false);
        value.Trim().Trim(false);
        if (!name.empty())
            parameters[name.Lower()] = value;
    }
    return parameters;
}

bool MatchesPatterns(const wxString& name, const wxString& patterns)
{
    for (wxString pattern : wxSplit(patterns, '|', 0)) {
        pattern.Trim().Trim(false);
        if (!pattern.empty() && wxMatchWild(pattern, name, false))
            return true;
    }
    return false;
}

// Copies the paragraphs of the text to the end of the page's text.
void AppendParagraphs(wxRichTextBuffer& page, wxRichTextBuffer& text)
{
    for (wxRichTextObject* child : text.GetChildren())
        page.AppendChild(child->Clone());
}

// The text of an attribute value as written, with the markup's escapes undone.
wxString DecodeAttribute(const wxString& value)
{
    if (!value.Contains("&"))
        return value;
    wxString decoded;
    for (size_t i = 0; i < value.length(); ++i) {
        const size_t end = value[i] == '&' ? value.find(';', i) : wxString::npos;
        if (end == wxString::npos) {
            decoded << value[i];
            continue;
        }
        const wxString entity = value.Mid(i + 1, end - i - 1);
        unsigned long code = 0;
        if (entity == "amp")
            decoded << '&';
        else if (entity == "quot")
            decoded << '"';
        else if (entity == "apos")
            decoded << '\'';
        else if (entity == "lt")
            decoded << '<';
        else if (entity == "gt")
            decoded << '>';
        else if (entity.StartsWith("#x") && entity.Mid(2).ToULong(&code, 16) && code > 0 && code <= 0x10FFFF)
            decoded << wxUniChar(static_cast<wxUint32>(code));
        else if (entity.StartsWith("#") && entity.Mid(1).ToULong(&code, 10) && code > 0 && code <= 0x10FFFF)
            decoded << wxUniChar(static_cast<wxUint32>(code));
        else {
            decoded << value[i];
            continue;
        }
        i = end;
    }
    return decoded;
}

// One attribute of a start tag of a written page: where it starts (at the blank before its name)
// and ends (after its closing quote), and its decoded value.
struct PageAttribute
{
    wxString element;
    wxString name;
    wxString value;
    size_t start = 0;
    size_t end = 0;
};

// Every attribute of every start tag of the page, in order. Comments, declarations and
// processing instructions are passed over.
std::vector<PageAttribute> PageAttributes(const wxString& page)
{
    std::vector<PageAttribute> attributes;
    const size_t length = page.length();
    size_t i = page.find('<');
    while (i != wxString::npos && i + 1 < length) {
        const wxUniChar next = page[i + 1];
        if (page.compare(i, 4, "<!--") == 0) {
            const size_t close = page.find("-->", i + 4);
            i = close == wxString::npos ? close : page.find('<', close + 3);
            continue;
        }
        if (next == '!' || next == '?' || next == '/') {
            const size_t close = page.find('>', i);
            i = close == wxString::npos ? close : page.find('<', close);
            continue;
        }
        size_t at = i + 1;
        while (at < length && !wxIsspace(page[at]) && page[at] != '>' && page[at] != '/')
            ++at;
        const wxString element = page.Mid(i + 1, at - i - 1).Lower();
        while (at < length && page[at] != '>') {
            const size_t blank = at;
            while (at < length && (wxIsspace(page[at]) || page[at] == '/'))
                ++at;
            const size_t nameStart = at;
            while (at < length && !wxIsspace(page[at]) && page[at] != '=' && page[at] != '>' && page[at] != '/')
                ++at;
            if (at == nameStart)
                break;
            PageAttribute attribute;
            attribute.element = element;
            attribute.name = page.Mid(nameStart, at - nameStart).Lower();
            attribute.start = blank;
            while (at < length && wxIsspace(page[at]))
                ++at;
            if (at < length && page[at] == '=') {
                ++at;
                while (at < length && wxIsspace(page[at]))
                    ++at;
                if (at < length && (page[at] == '"' || page[at] == '\'')) {
                    const size_t close = page.find(page[at], at + 1);
                    if (close == wxString::npos)
                        return attributes;
                    attribute.value = DecodeAttribute(page.Mid(at + 1, close - at - 1));
                    at = close + 1;
                }
            }
            attribute.end = at;
            attributes.push_back(attribute);
        }
        i = at < length ? page.find('<', at) : wxString::npos;
    }
    return attributes;
}

bool ReadPage(const wxString& path, wxString& text)
{
    wxFFile file(path, "rb");
    return file.IsOpened() && file.ReadAll(&text, wxConvUTF8);
}

} // namespace

int RemoveUndefinedPageFragments(qbProject& project, ebEpubGenerator& generator)
{
    std::vector<ebCrossPageLink> links;
    links.swap(generator.m_crossPageLinks);
    if (links.empty())
        return 0;
    ebFileLocations& locations = generator.GetFileLocations();
    const wxString contentFolder = generator.GetContentFolder();
    auto pagePath = [&](const wxString& name) { return ebEpubGenerator::JoinPath(contentFolder, name); };

    // The places each target page defines, read from the page as written.
    std::map<wxString, std::set<wxString>> definedPlaces;
    std::map<wxString, wxString> targetTitles;
    // For each page holding links that lead nowhere: the link targets to take out.
    std::map<wxString, std::set<wxString>> undefined;
    int removed = 0;
    for (const ebCrossPageLink& link : links) {
        auto places = definedPlaces.find(link.targetPage);
        if (places == definedPlaces.end()) {
            wxString text;
            // A page that cannot be read is not judged: its links stay as they are.
            if (!ReadPage(pagePath(link.targetPage), text))
                continue;
            std::set<wxString> ids;
            for (const PageAttribute& attribute : PageAttributes(text))
                // Pages in simple HTML mark their places with named anchors.
                if (attribute.name == "id" || (attribute.element == "a" && attribute.name == "name"))
                    ids.insert(attribute.value);
            places = definedPlaces.emplace(link.targetPage, std::move(ids)).first;
            const int record = locations.FindHtmlFile(link.targetPage, true);
            targetTitles[link.targetPage] =
                record == wxNOT_FOUND ? link.targetPage : locations.m_htmlFiles[record].m_title;
        }
        if (places->second.count(link.bookmark))
            continue;
        const wxString target = link.targetPage + "#" + link.bookmark;
        if (!undefined[link.sourcePage].insert(target).second)
            continue;
        ++removed;
        // A bookmark its document does not have at all is reported once, by the missing-bookmark
        // report; this message is for places the document has that did not reach its page.
        if (link.targetId >= 0 && !project.GetBookmarkRegistry().HasBookmark(link.targetId, link.bookmark))
            continue;
        AddSectionMessage(
            project, ebEpubError::Warning,
            wxString::Format(_("the link to bookmark '%s' in document %s leads to no place in document %s, "
                               "so it was left out and its text kept."),
                             link.bookmark, link.sourceTitle, targetTitles[link.targetPage]),
            "the link to bookmark '%s' in document %s leads to no place in document %s, so it was left out "
            "and its text kept.",
            _("Add the bookmark to that document, or point the link at a bookmark that exists."),
            link.sourceId);
    }

    // The links lose their target; their text stays.
    for (const auto& [page, targets] : undefined) {
        const wxString path = pagePath(page);
        wxString text;
        if (!ReadPage(path, text))
            continue;
        wxString changed;
        size_t copied = 0;
        for (const PageAttribute& attribute : PageAttributes(text)) {
            if (attribute.element != "a" || attribute.name != "href" || !targets.count(attribute.value))
                continue;
            changed << text.Mid(copied, attribute.start - copied);
            copied = attribute.end;
        }
        changed << text.Mid(copied);
        wxFFile file(path, "wb");
        if (!file.IsOpened() || !file.Write(changed, wxConvUTF8) || !file.Close())
            return -1;
    }
    return removed;
}

bool SuppressSectionBreak(const qbBuildConfiguration& configuration, int depth, wxRichTextParagraph* first,
                          wxRichTextStyleSheet* styleSheet)
{
    if (!configuration.IsSuppressSectionBreaks())
        return false;
    const std::map<wxString, wxString> parameters =
        SuppressionParameters(configuration.GetString("Suppress section breaks"));
    const wxString style = first && first->GetAttributes().HasParagraphStyleName()
                               ? first->GetAttributes().GetParagraphStyleName()
                               : wxString();
    if (parameters.count("avoid-page-break") && !style.empty()) {
        if (MatchesPatterns(style, configuration.GetString("Styles suppressing page break before")))
            return true;
        wxRichTextParagraphStyleDefinition* definition =
            styleSheet ? styleSheet->FindParagraphStyle(style) : nullptr;
        if (definition && definition->GetStyle().HasPageBreak())
            return true;
    }
    const auto styles = parameters.find("styles");
    if (styles != parameters.end() && !style.empty() && MatchesPatterns(style, styles->second))
        return true;
    const auto depthParameter = parameters.find("document-depth");
    long wanted = 0;
    if (depthParameter != parameters.end() && depthParameter->second.ToLong(&wanted) && wanted > 1 &&
        depth >= wanted)
        return true;
    return false;
}

void PrepareSectionText(qbProject& project, qbTextSectionScrap& section, qbBuildConfiguration& configuration,
                        wxRichTextHTMLAdvHandler& writer, std::unique_ptr<wxRichTextBuffer>& text,
                        wxRichTextStyleSheet* styleSheet, const wxString& formatId)
{
    // The section itself is never changed by the build: everything happens on a working copy.
    bool read = false;
    // The sheet the update's copy was read with, for a section it put away.
    std::unique_ptr<wxRichTextStyleSheet> keptSheet;
    {
        qbDecodedSectionTexts* decoded = qbDecodedSectionTexts::GetCurrent();
        std::unique_ptr<wxRichTextBuffer> kept = decoded ? decoded->TakeUnread(section, keptSheet) : nullptr;
        bool loadedHere = false;
        if (!kept) {
            loadedHere = !section.IsLoaded() && section.LoadContent() && section.IsLoaded();
            bool leftLoaded = false;
            kept = decoded ? decoded->Take(section, leftLoaded) : nullptr;
            loadedHere = loadedHere || leftLoaded;
        }
        if (kept) {
            text = std::move(kept);
            read = true;
        } else {
            read = section.IsLoaded() && section.LoadIntoBuffer(*text, nullptr);
        }
        wxRichTextBuffer& buffer = *text;
        // Formatting applied by hand lives in automatic styles of the section's own sheet: the book's
        // sheet needs them, or the page names classes its style sheet has no rules for.
        if (read && styleSheet)
            MergeStyleSheetStyles(&buffer, keptSheet ? keptSheet.get() : section.GetStyleSheet(), styleSheet);
        if (loadedHere && !section.IsModified())
            section.UnloadContent();
    }
    wxRichTextBuffer& buffer = *text;
    if (!read) {
        AddSectionMessage(
            project, ebEpubError::Error,
            wxString::Format(_("the content of document %s could not be read, so its page is empty."),
                             section.GetTitle()),
            "the content of document %s could not be read, so its page is empty.", wxString(),
            section.GetId());
        buffer.DeleteChildren();
    }
    buffer.SetStyleSheet(styleSheet);
    buffer.UpdateRanges();

    qbSectionSourceMap sourceMap(section.GetTitle(), section.GetId());
    qbBookBuilder(project).PreprocessBuffer(sourceMap, configuration, buffer, styleSheet, &section, formatId, &writer);
}

void ReportContentLeftOut(qbProject& project, const wxRichTextHTMLAdvHandler& writer,
                          qbTextSectionScrap& section)
{
    const size_t dropped = writer.GetDroppedCharacterCount();
    if (dropped == 1)
        AddSectionMessage(
            project, ebEpubError::Warning,
            wxString::Format(_("a character that XHTML does not allow was left out of document %s."),
                             section.GetTitle()),
            "a character that XHTML does not allow was left out of document %s.", wxString(),
            section.GetId());
    else if (dropped > 1)
        AddSectionMessage(
            project, ebEpubError::Warning,
            wxString::Format(_("%d characters that XHTML does not allow were left out of document %s."),
                             static_cast<int>(dropped), section.GetTitle()),
            "%d characters that XHTML does not allow were left out of document %s.", wxString(),
            section.GetId());
    // The page names no picture file that was never written: the author has to hear of the picture.
    const size_t pictures = writer.GetSkippedImages().GetCount();
    if (pictures == 1)
        AddSectionMessage(
            project, ebEpubError::Warning,
            wxString::Format(_("a picture that could not be read was left out of document %s."),
                             section.GetTitle()),
            "a picture that could not be read was left out of document %s.", wxString(), section.GetId());
    else if (pictures > 1)
        AddSectionMessage(
            project, ebEpubError::Warning,
            wxString::Format(_("%d pictures that could not be read were left out of document %s."),
                             static_cast<int>(pictures), section.GetTitle()),
            "%d pictures that could not be read were left out of document %s.", wxString(),
            section.GetId());
}

bool WriteJoinedBookPages(qbProject& project, const std::vector<qbTextSectionScrap*>& sections,
                          wxRichTextHTMLAdvHandler& writer, qbBuildConfiguration& configuration,
                          qbHTMLPageContext& pageContext, ebEpubGenerator& generator,
                          wxRichTextStyleSheet* styleSheet, wxProgressNotifier* progress,
                          const wxString& formatId, qbJoinedPageMap& joined)
{
    ebFileLocations& locations = generator.GetFileLocations();
    // Every section's prepared text, and the first section of the page each one goes into.
    std::vector<std::unique_ptr<wxRichTextBuffer>> texts;
    std::vector<size_t> pageOf;
    std::vector<int> records;
    joined.clear();
    for (size_t i = 0; i < sections.size(); ++i) {
        qbTextSectionScrap& section = *sections[i];
        texts.push_back(std::make_unique<wxRichTextBuffer>());
        PrepareSectionText(project, section, configuration, writer, texts.back(), styleSheet, formatId);
        wxRichTextBuffer& text = *texts.back();
        const int record = locations.FindHtmlFile(section.GetSafeFileName(), true);
        records.push_back(record);
        auto* first = wxDynamicCast(text.GetChild(0), wxRichTextParagraph);
        const int depth = record == wxNOT_FOUND ? 1 : locations.m_htmlFiles[record].m_level;
        const bool joins = !pageOf.empty() && SuppressSectionBreak(configuration, depth, first, styleSheet);
        pageOf.push_back(joins ? pageOf.back() : i);
        if (joins) {
            // The section's start becomes a place in the page it joins.
            wxString anchor;
            if (first) {
                anchor = first->GetProperties().GetPropertyString("Id");
                if (anchor.empty()) {
                    anchor = wxString::Format("section_%d", section.GetId());
                    first->GetProperties().SetProperty("Id", anchor);
                }
            }
            joined[section.GetId()] = {sections[pageOf.back()]->GetSafeFileName(), anchor};
        }
    }

    for (size_t i = 0; i < sections.size(); ++i) {
        const wxString page = sections[pageOf[i]]->GetSafeFileName();
        ResolveDocumentLinks(project, generator, *texts[i], page, sections[i]->GetTitle(),
                             sections[i]->GetId(), &joined);
    }

    // Each section's links are checked against the places of its whole page, so that a message
    // names the section the link is in.
    for (size_t i = 0; i < sections.size(); ++i) {
        if (pageOf[i] != i)
            continue;
        wxArrayString places;
        for (size_t j = i; j < sections.size() && pageOf[j] == i; ++j)
            for (const wxString& place : PlacesDefined(*texts[j]))
                places.Add(place);
        for (size_t j = i; j < sections.size() && pageOf[j] == i; ++j)
            DropLinksToMissingPlaces(project, *texts[j], places, sections[j]->GetTitle(), sections[j]->GetId());
    }

    bool written = true;
    for (size_t i = 0; i < sections.size() && written; ++i) {
        if (pageOf[i] != i)
            continue;
        qbTextSectionScrap& section = *sections[i];
        const wxString fileName = section.GetSafeFileName();
        if (progress && !progress->Update(generator.m_progressValue++,
                                          wxString::Format(_("Generating %s..."), fileName), nullptr)) {
            qbBuildHost::Get().LogMessage(_("*** Cancelled by the user."), false);
            return false;
        }
        wxRichTextBuffer page;
        page.DeleteChildren();
        page.SetStyleSheet(styleSheet);
        for (size_t j = i; j < sections.size() && pageOf[j] == i; ++j)
            AppendParagraphs(page, *texts[j]);
        page.UpdateRanges();
        CheckPageText(project, configuration, page, fileName, section.GetTitle(), section.GetId());
        if (records[i] == wxNOT_FOUND)
            continue;
        ebHtmlFile& file = locations.m_htmlFiles[records[i]];
        written =
            qbBookBuilder(project).AssembleSectionPage(writer, configuration, pageContext, generator, section,
                                        *section.GetSectionProperties(), page, file, styleSheet, progress);
        page.SetStyleSheet(nullptr);
    }
    for (const auto& text : texts)
        text->SetStyleSheet(nullptr);
    if (!written)
        return false;
    // The joined sections' own files are not written: their records go.
    for (const auto& entry : joined) {
        auto* section =
            wxDynamicCast(project.FindDocumentById(static_cast<int>(entry.first)), qbRichTextScrap);
        const int record = section ? locations.FindHtmlFile(section->GetSafeFileName(), true) : wxNOT_FOUND;
        if (record != wxNOT_FOUND)
            locations.m_htmlFiles.RemoveAt(static_cast<size_t>(record));
    }
    return true;
}

bool JoinBookSections(qbProject& project, const std::vector<qbTextSectionScrap*>& sections,
                      wxRichTextHTMLAdvHandler& writer, qbBuildConfiguration& configuration,
                      ebEpubGenerator& generator, wxRichTextStyleSheet* styleSheet, const wxString& formatId,
                      const wxString& fileName, wxRichTextBuffer& book,
                      const std::function<void(qbTextSectionScrap&, wxRichTextBuffer&)>& mark,
                      wxProgressNotifier* progress)
{
    std::vector<std::unique_ptr<wxRichTextBuffer>> texts;
    qbJoinedPageMap joined;
    for (qbTextSectionScrap* section : sections) {
        if (progress && !progress->Update(generator.m_progressValue++,
                                          wxString::Format(_("Generating %s..."), section->GetTitle()), nullptr)) {
            qbBuildHost::Get().LogMessage(_("*** Cancelled by the user."), false);
            for (const auto& text : texts)
                text->SetStyleSheet(nullptr);
            return false;
        }
        texts.push_back(std::make_unique<wxRichTextBuffer>());
        PrepareSectionText(project, *section, configuration, writer, texts.back(), styleSheet, formatId);
        wxString anchor;
        if (auto* first = wxDynamicCast(texts.back()->GetChild(0), wxRichTextParagraph)) {
            anchor = first->GetProperties().GetPropertyString("Id");
            if (anchor.empty()) {
                anchor = wxString::Format("section_%d", section->GetId());
                first->GetProperties().SetProperty("Id", anchor);
            }
        }
        joined[section->GetId()] = {fileName, anchor};
    }
    wxArrayString places;
    for (size_t i = 0; i < sections.size(); ++i) {
        ResolveDocumentLinks(project, generator, *texts[i], fileName, sections[i]->GetTitle(), sections[i]->GetId(),
                             &joined);
        for (const wxString& place : PlacesDefined(*texts[i]))
            places.Add(place);
    }
    book.DeleteChildren();
    book.SetStyleSheet(styleSheet);
    for (size_t i = 0; i < sections.size(); ++i) {
        DropLinksToMissingPlaces(project, *texts[i], places, sections[i]->GetTitle(), sections[i]->GetId());
        if (mark)
            mark(*sections[i], *texts[i]);
        AppendParagraphs(book, *texts[i]);
        texts[i]->SetStyleSheet(nullptr);
    }
    book.UpdateRanges();
    return true;
}

bool WriteBookFile(qbTextSectionScrap& section, qbProject& project, int&, wxRichTextHTMLAdvHandler& writer,
                                       qbBuildConfiguration& configuration, qbHTMLPageContext& pageContext,
                                       ebEpubGenerator& generator, qbWrittenImages*, ebHtmlFile& file,
                                       std::vector<std::pair<ebHtmlFile, int>>&,
                                       wxRichTextStyleSheet* styleSheet, wxProgressNotifier* progress,
                                       const wxString& formatId, bool, wxString& manifestProperties)
{
    if (section.IsFixedLayout())
        return true;
    if (progress && !progress->Update(generator.m_progressValue++,
                                      wxString::Format(_("Generating %s..."), file.m_title), nullptr)) {
        qbBuildHost::Get().LogMessage(_("*** Cancelled by the user."), false);
        return false;
    }

    auto text = std::make_unique<wxRichTextBuffer>();
    PrepareSectionText(project, section, configuration, writer, text, styleSheet, formatId);
    wxRichTextBuffer& buffer = *text;
    ResolveDocumentLinks(project, generator, buffer, file.m_filename, section.GetTitle(), section.GetId());
    CheckPageText(project, configuration, buffer, file.m_filename, section.GetTitle(), section.GetId());

    const bool written = qbBookBuilder(project).AssembleSectionPage(writer, configuration, pageContext, generator, section,
                                                     section.GetProperties(), buffer, file, styleSheet, progress);
    if (section.GetProperties().m_usesSVG)
        manifestProperties << "svg ";
    if (section.GetProperties().m_scripted)
        manifestProperties << "scripted ";
    if (section.GetProperties().m_usesMathML)
        manifestProperties << "mathml ";
    manifestProperties.Trim();
    buffer.SetStyleSheet(nullptr);
    return written;
}
