// A book section converted for a build: its text, prepared for the writer on a working copy,
// becomes the section's page in the build's content folder.

#include "build/SectionBookFile.h"

#include "build/ebEpubGenerator.h"
#include "build/qbHTMLPageContext.h"
#include "documents/qbTextSectionScrap.h"
#include "project/ebEpubError.h"
#include "project/ebNavMap.h"
#include "project/qbBookGeneration.h"
#include "project/qbBookmarkRegistry.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSectionSourceMap.h"
#include "richtextutils/BufferWalkers.h"
#include "richtextutils/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "ui/wxProgressNotifier.h"

#include <wx/intl.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <memory>

namespace {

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
    wxArrayString targets;
    wxArrayString texts;
    wxRichTextObjectPtrArray objects;
    CollectLinkTargets(&buffer, targets, texts, false, &objects);
    for (size_t i = 0; i < targets.GetCount() && i < objects.GetCount(); ++i) {
        if (!targets[i].StartsWith("doc:") || !objects[i])
            continue;
        wxRichTextLinkSpec link(GetObjectURL(objects[i]));
        if (link.GetTarget() != targets[i])
            continue;
        long id = 0;
        wxString bookmark;
        wxString file;
        if (ParseDocumentLinkTarget(targets[i].AfterFirst(':'), id, bookmark)) {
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
            SetObjectURL(objects[i], wxString());
            AddSectionMessage(
                project, ebEpubError::Warning,
                wxString::Format(_("the link to '%s' in document %s leads to no page of this book "
                                   "and was left out."),
                                 targets[i], title),
                "the link to '%s' in document %s leads to no page of this book and was left out.", wxString(),
                documentId);
            continue;
        }
        if (bookmark.empty()) {
            link.SetTarget(file);
        } else {
            link.SetTarget((file == pageFile ? wxString() : file) + "#" + bookmark);
            registry.AddReference(documentId, static_cast<int>(id), TopLevelParagraph(buffer, objects[i]),
                                  bookmark, wxString());
        }
        SetObjectURL(objects[i], link.Format());
    }
}

// What a page must not carry into the book: links to places it does not hold; and what the user
// should know about it: no title, no content.
void CheckPageText(qbProject& project, const qbBuildConfiguration& configuration, wxRichTextBuffer& buffer,
                   const wxString& pageFile, const wxString& title, int documentId)
{
    // A link to a place the page does not hold would leave the book with an undefined fragment,
    // which readers cannot follow: the text stays, the link goes.
    {
        wxArrayString names;
        wxArrayString texts;
        CollectBufferObjects(&buffer, names, texts, false);
        wxArrayString targets;
        wxRichTextObjectPtrArray objects;
        CollectLinkTargets(&buffer, targets, texts, false, &objects);
        for (size_t i = 0; i < targets.GetCount() && i < objects.GetCount(); ++i) {
            if (!targets[i].StartsWith("#") || names.Index(targets[i].Mid(1)) != wxNOT_FOUND || !objects[i])
                continue;
            SetObjectURL(objects[i], wxString());
            AddSectionMessage(
                project, ebEpubError::Warning,
                wxString::Format(_("the link to '%s' in document %s leads nowhere and was left out."),
                                 targets[i].Mid(1), title),
                "the link to '%s' in document %s leads nowhere and was left out.", wxString(), documentId);
        }
    }
    if (title.Strip(wxString::both).empty())
        AddSectionMessage(project, ebEpubError::Warning,
                          wxString::Format(_("the section written to %s has no title."), pageFile),
                          "the section written to %s has no title.",
                          _("Give the section a title: readers show it in the contents."), documentId);

    // An empty body is not valid in Epub 2; the page gets an empty block instead.
    if (configuration.GetEpubVersionNumber() < 3 && buffer.GetText().Strip(wxString::both).empty() &&
        buffer.GetChildCount() <= 1)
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

} // namespace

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
                        wxRichTextHTMLAdvHandler& writer, wxRichTextBuffer& buffer,
                        wxRichTextStyleSheet* styleSheet, const wxString& formatId)
{
    // The section itself is never changed by the build: everything happens on a working copy.
    bool read = false;
    {
        const bool loadedHere = !section.IsLoaded() && section.LoadContent() && section.IsLoaded();
        read = section.IsLoaded() && section.LoadIntoBuffer(buffer, nullptr);
        if (loadedHere && !section.IsModified())
            section.UnloadContent();
    }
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
    project.PreprocessBuffer(sourceMap, configuration, buffer, styleSheet, &section, formatId, &writer);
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
        wxRichTextBuffer& text = *texts.back();
        PrepareSectionText(project, section, configuration, writer, text, styleSheet, formatId);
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
            project.AssembleSectionPage(writer, configuration, pageContext, generator, section,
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

bool qbTextSectionScrap::WriteBookFile(qbProject& project, int&, wxRichTextHTMLAdvHandler& writer,
                                       qbBuildConfiguration& configuration, qbHTMLPageContext& pageContext,
                                       ebEpubGenerator& generator, qbWrittenImages*, ebHtmlFile& file,
                                       std::vector<std::pair<ebHtmlFile, int>>&,
                                       wxRichTextStyleSheet* styleSheet, wxProgressNotifier* progress,
                                       const wxString& formatId, bool, wxString& manifestProperties)
{
    if (IsFixedLayout())
        return true;
    if (progress && !progress->Update(generator.m_progressValue++,
                                      wxString::Format(_("Generating %s..."), file.m_title), nullptr)) {
        qbBuildHost::Get().LogMessage(_("*** Cancelled by the user."), false);
        return false;
    }

    wxRichTextBuffer buffer;
    PrepareSectionText(project, *this, configuration, writer, buffer, styleSheet, formatId);
    ResolveDocumentLinks(project, generator, buffer, file.m_filename, GetTitle(), GetId());
    CheckPageText(project, configuration, buffer, file.m_filename, GetTitle(), GetId());

    const bool written = project.AssembleSectionPage(writer, configuration, pageContext, generator, *this,
                                                     m_properties, buffer, file, styleSheet, progress);
    if (written && writer.GetDroppedCharacterCount() > 0)
        AddSectionMessage(
            project, ebEpubError::Warning,
            wxString::Format(_("%d characters that XHTML does not allow were left out of document %s."),
                             static_cast<int>(writer.GetDroppedCharacterCount()), GetTitle()),
            "%d characters that XHTML does not allow were left out of document %s.", wxString(), GetId());
    if (m_properties.m_usesSVG)
        manifestProperties << "svg ";
    if (m_properties.m_scripted)
        manifestProperties << "scripted ";
    if (m_properties.m_usesMathML)
        manifestProperties << "mathml ";
    manifestProperties.Trim();
    buffer.SetStyleSheet(nullptr);
    return written;
}
