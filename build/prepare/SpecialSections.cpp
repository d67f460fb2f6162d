/*
 * Builds and rewrites the generated pages of a book: endnotes, index and tables of contents. An
 * update enters through UpdateDocument, which sets up progress and a string table and hands over
 * to UpdateSpecialSections, and that runs the chosen steps in a fixed order with the contents
 * tables last. Each page is made in two stages: a collecting pass walks the book's sections and
 * gathers notes, entries or headings, then a writing pass refills the page from that list.
 * Collecting may also change the sections themselves, so their text goes through DocumentText and
 * is stored back only when something changed. The project's data record carries the settings, page
 * ids and index entries from one stage to the next.
 */
#include "build/prepare/SpecialSections.h"
#include "build/qbBookBuilder.h"
#include "build/prepare/SpecialSectionSupport.h"

#include "build/BookNavigationMap.h"
#include "build/BookSections.h"
#include "build/prepare/TagObjects.h"
#include "build/qbBookGeneration.h"
#include "build/wxRichTextTableOfContentsProcessor.h"
#include "documents/qbFixedLayoutDocument.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/AccentFolding.h"
#include "foundation/StringHelpers.h"
#include "foundation/qbTagFilter.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsProjectManager.h"
#include "project/MessageLinks.h"
#include "project/ProjectStandardStyles.h"
#include "project/ebNavMap.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/wxTableOfContents.h"
#include "richtextutils/BufferWalkers.h"
#include "richtextutils/StyledParagraphs.h"
#include "richtextutils/templates/AlphabeticalIndex.h"
#include "richtextutils/templates/FootnoteNumbering.h"
#include "richtextutils/templates/wxRichTextFootnotesInfo.h"
#include "richtextutils/templates/wxRichTextIndexInfo.h"
#include "richtextutils/tlProperties.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "ui/wxProgressNotifier.h"
#include "ui/wxStringTable.h"

#include <wx/intl.h>
#include <wx/progdlg.h>
#include <wx/window.h>

#include <algorithm>
#include <memory>
#include <set>

// UpdateDocument adds its task under this name and Announce looks it up by the same name. If the
// two differed, Announce would add a second task of its own.
const char* const kUpdateDocumentTask = "Update Document";

// Shared with the other special pages.

int Ask(const wxString& message, const wxString& caption, long style, wxWindow* parent)
{
    wxWindow* top = parent ? wxGetTopLevelParent(parent) : nullptr;
    // Without a project manager the static message box is used, so the shared page builders can
    // still ask when no manager exists.
    if (tsProjectManager* manager = tsProjectManager::Get())
        return manager->ShowMessage(message, caption, style, top);
    return tsProjectManager::ShowMessageBox(message, caption, style, top);
}

bool PassesSectionTags(const qbBuildConfiguration& configuration, const qbSectionProperties& properties)
{
    // The filter is built afresh for each call, so a change to the configuration's tag lists or to
    // the section's tags takes effect at the next question.
    qbTagFilter filter;
    filter.AddIncludeTags(configuration.GetString("Include sections matching tags"));
    filter.AddExcludeTags(configuration.GetString("Exclude sections matching tags"));
    filter.AddItemTags(properties.m_sectionTags);
    return filter.Matches();
}

wxString TranslatedTitle(qbProject& project, const qbBuildConfiguration* configuration, const wxString& title)
{
    // The table in force wins over the configuration's. UpdateDocument puts one in force for the
    // length of an update, so the steps do not load a table for each title.
    if (const wxStringTable* inForce = project.GetStringTableInForce())
        return inForce->GetString(title);
    if (!configuration)
        return title;
    wxStringTable table;
    // The lookup below reads result and not table, because the call may leave result pointing at
    // another table or at nothing. The title is returned as given when no table can be had.
    const wxStringTable* result = &table;
    if (!project.GetConfigurationStringTable(table, result, const_cast<qbBuildConfiguration*>(configuration),
                                             false) ||
        !result)
        return title;
    return result->GetString(title);
}

void DeleteSection(tsDocument* document)
{
    // Callers must treat the pointer as gone after this call. Without a manager the document is
    // first taken out of its parent, so that the tree does not keep a deleted child.
    if (tsProjectManager* manager = tsProjectManager::Get()) {
        manager->DeleteDocument(document);
        return;
    }
    document->RemoveFromParent();
    document->DeleteDocument(0);
}

void UpdateFixedLayoutTexts(qbFixedLayoutDocument& page, const std::function<bool(wxRichTextBuffer&)>& update)
{
    // True only when the page was closed before and this call opened it. A page that was already
    // loaded is never unloaded here.
    const bool loadedHere = !page.IsLoaded() && page.LoadContent() && page.IsLoaded();
    bool changed = false;
    // The call to update stands left of the || on purpose: the other way round, the first changed
    // box would short-circuit the test and the remaining boxes would not be visited.
    for (size_t i = 0; i < page.GetShapeCount(); ++i)
        changed = update(page.GetTextShape(i)->m_buffer) || changed;
    // A changed page stays loaded, since its new text is so far held only in the text boxes in
    // memory.
    if (changed)
        page.SetModified(true);
    else if (loadedHere)
        page.UnloadContent();
}

tsDocument* FindOrMakeSpecialPage(bool interactive, wxProgressNotifier* progress, wxWindow* parent,
                                  const wxString& caption, const wxString& question, const wxString& failure,
                                  const std::function<tsDocument*()>& make)
{
    // The inner scope brings the progress window back before the page is made. No and Cancel are
    // treated alike, and a run that is not interactive goes straight to make.
    if (interactive) {
        ProgressHidden hidden(progress);
        if (Ask(question, caption, wxYES_NO | wxCANCEL | wxICON_QUESTION, parent) != wxYES)
            return nullptr;
    }
    tsDocument* page = make();
    if (!page && interactive) {
        ProgressHidden hidden(progress);
        Ask(failure, caption, wxOK | wxICON_INFORMATION, parent);
    }
    return page;
}


namespace {

const int kContentsHelpTopic = 1008;

// Announces an update step in the "Update Document" task; false when the user cancelled.
bool Announce(wxProgressNotifier* progress, wxWindow* parent, int step, const wxString& message)
{
    // An update without a notifier runs on silently, as true means carry on.
    if (!progress)
        return true;
    wxProgressNotifierTask* task = progress->FindTask(kUpdateDocumentTask);
    if (!task) {
        // The notifier of a generation was made for its own tasks: the update joins it.
        task = progress->AddTask(kUpdateDocumentTask);
        task->SetRange(5);
    }
    // The notifier is started at the first announced step, so an update with nothing to do opens
    // no progress window from here. Its own default parent goes before the one passed in.
    if (!progress->IsStarted())
        progress->Start(progress->GetDefaultParent() ? progress->GetDefaultParent() : parent, -1);
    progress->StartTask(task);
    // The answer of Update is the only sign of a cancel. Callers must stop on false, which is why
    // each step is announced before its work begins.
    return progress->Update(step, message, nullptr);
}

// Notes collected from this section that lie in content the configuration leaves out are taken
// off the list again.
void DropExcludedNotes(const wxRichTextBuffer& text, wxRichTextFootnoteArray& notes, size_t firstOfSection,
                       const wxRichTextFootnotesInfo& settings, const qbBuildConfiguration& configuration)
{
    // The exclusion is tried out on a copy, because ApplyConditionalContent edits the buffer it is
    // given and the section must keep its full text. A result of 0 means nothing was taken out, so
    // the list can stay as it is.
    wxRichTextBuffer filtered;
    filtered.Copy(text);
    if (ApplyConditionalContent(&filtered, &filtered, configuration) == 0)
        return;
    wxRichTextFootnoteArray kept;
    int counter = 1;
    // The notes are collected a second time from the filtered copy just to learn which bookmarks
    // survive; the counter and the ids of -1 matter to nobody. This needs the real numbering to
    // have run first, so that the copy holds the same bookmarks as the list.
    settings.NumberFootnotes(counter, &filtered, 0, wxString(), kept, -1, -1, nullptr,
                             wxRichTextFootnotesInfo::NumberAsEndnotes, false, false);
    std::set<wxString> keptBookmarks;
    for (size_t i = 0; i < kept.GetCount(); ++i)
        keptBookmarks.insert(kept[i].m_bookmark1);
    // Walking backwards keeps the remaining indexes valid while items are removed, and stopping at
    // firstOfSection leaves earlier sections alone. With firstOfSection 4 and 7 notes, items 6, 5
    // and 4 are tested.
    for (size_t i = notes.GetCount(); i > firstOfSection; --i)
        if (!keptBookmarks.count(notes[i - 1].m_bookmark1))
            notes.RemoveAt(i - 1);
}

void ReportUnreadableSection(qbProject& project, const tsDocument& section)
{
    // wxTRANSLATE only marks the text for the catalogue and leaves it in its original language, so
    // the message can carry both the translated and the untranslated wording.
    const char* text =
        wxTRANSLATE("the content of document %s could not be read, so its notes are not on the "
                    "endnotes page.");
    ebEpubError message(ebEpubError::Warning, wxString());
    message.SetSource(ebEpubError::SourceProgram);
    message.SetText(wxString::Format(wxGetTranslation(text), section.GetTitle()),
                    wxString::Format(text, section.GetTitle()));
    message.FormatPrefix("Quobe");
    message.SetDocumentId(section.GetId());
    project.AddBuildMessage(message);
}

} // namespace

// Numbers the notes of each section in book order and appends them to notes, which is not cleared
// here. The result counts only what this call added and kept after filtering. Sections may be
// rewritten on the way, as the numbering can change their citations.
int CollectEndnotes(const tsDocumentList& documents, wxRichTextFootnoteArray& notes,
                    const wxRichTextFootnotesInfo& settings, wxRichTextStyleSheet* styleSheet,
                    qbProject* project, const qbBuildConfiguration* configuration)
{
    // In footnote mode every note stays with its section: the page has nothing to list.
    if (!settings.m_endnotesMode)
        return 0;
    // With neither a configuration nor a project, no section tags or conditional content are
    // applied. BuildEndnotesPage passes its configuration in both passes, so the first, which has
    // no project, filters like the second.
    if (!configuration && project)
        configuration = project->GetCurrentConfiguration();
    const size_t before = notes.GetCount();
    int counter = 1;
    int ordinal = 0;
    for (tsDocument* document : documents) {
        auto* section = wxDynamicCast(document, qbRichTextScrap);
        if (!section || !section->GetSectionProperties())
            continue;
        DocumentText text(section);
        const qbSectionProperties& properties = *section->GetSectionProperties();
        const wxString& guide = properties.m_guideType;
        // Generated pages are passed over before they are counted. Without this the endnotes page
        // would be read as a source of notes for itself.
        if (guide == "toc" || guide == "index" || guide == "notes")
            continue;
        if (configuration && !PassesSectionTags(*configuration, properties))
            continue;
        // The ordinal grows before the content is known to be readable, so one unreadable section
        // does not shift those after it. For contents page, A, unreadable B and C, the ordinals
        // are A 1, B 2 and C 3.
        ++ordinal;
        // Numbering by chapter starts again at 1 in each section; in the other styles the counter
        // runs on from section to section.
        if (settings.m_endnotesNumberingStyle == wxRichTextFootnotesInfo::NumberingByChapter)
            counter = 1;
        // A section whose content cannot be read gives no notes; the others still do, and the
        // writer learns which section's notes are missing.
        if (!text.IsRead()) {
            if (project)
                ReportUnreadableSection(*project, *section);
            continue;
        }
        const size_t firstOfSection = notes.GetCount();
        const int rewritten =
            settings.NumberFootnotes(counter, &text.GetBuffer(), ordinal, section->GetTitle(), notes,
                                     section->GetId(), static_cast<int>(settings.m_endnotesDocId), styleSheet,
                                     wxRichTextFootnotesInfo::NumberAsEndnotes, false, true);
        if (configuration)
            DropExcludedNotes(text.GetBuffer(), notes, firstOfSection, settings, *configuration);
        // An unchanged section is not stored, as Store marks the document modified. That also lets
        // DocumentText unload a section it had opened itself.
        if (rewritten > 0)
            text.Store(_("Endnotes"));
    }
    return static_cast<int>(notes.GetCount() - before);
}

// Empties the page and writes it anew from the notes, so text typed into the page by hand does not
// survive a rebuild. The two markup switches are set in the caller's settings and stay set
// afterwards. A page that is not a rich-text document gives false.
bool qbBookBuilder::WriteEndnotesPage(wxRichTextFootnotesInfo& settings, const wxRichTextFootnoteArray& notes,
                                  tsDocument* page, const qbQuobeProjectData*)
{
    auto* document = wxDynamicCast(page, tsRichTextDocument);
    if (!document)
        return false;
    DocumentText text(document);
    wxRichTextBuffer& buffer = text.GetBuffer();
    buffer.DeleteChildren();
    settings.m_epubTypeFootnoteMarkup = true;
    settings.m_asideMarkup = false;

    const wxString title = TranslatedTitle(m_project, m_project.GetCurrentConfiguration(), settings.m_footnoteTitle);
    wxRichTextAttr titleLink;
    titleLink.SetURL("bookmark:endnotes");
    AppendStyledParagraph(buffer, settings.m_footnoteTitleStyle, title, titleLink);
    // The document takes the translated heading as its title, so the page and its name in the
    // project agree. An empty title never replaces the one it has.
    if (!title.empty() && document->GetTitle() != title)
        document->SetTitle(title);

    wxString previousSection;
    for (size_t i = 0; i < notes.GetCount(); ++i) {
        const wxRichTextFootnote& note = notes[i];
        // A group heading is written when a group style is set and the section title differs from
        // the note before. Titles A, A, B give headings before the first and third notes. The test
        // for i == 0 is needed because previousSection starts empty, and a first note with an
        // empty section title would otherwise get none.
        if (!settings.m_endnotesGroupStyle.empty() && (i == 0 || note.m_sectionTitle != previousSection))
            AppendStyledParagraph(buffer, settings.m_endnotesGroupStyle, note.m_sectionTitle,
                                  wxRichTextAttr());
        previousSection = note.m_sectionTitle;
        AppendFootnoteBody(&buffer, settings, tlProperties(), note);
    }
    text.Store(_("Endnotes"));
    return true;
}

// Finds or makes the page, collects the notes and then writes them. Finding no notes counts as
// success; false means the page is missing and was not made, or could not be written. When data is
// null, the project's own record is read and updated.
bool qbBookBuilder::BuildEndnotesPage(wxWindow* parent, bool interactive, wxProgressNotifier* progress,
                                  qbQuobeProjectData* data)
{
    qbQuobeProjectData& record = data ? *data : m_project.GetProjectData();
    wxRichTextFootnotesInfo& settings = record.m_footnotesInfo;
    tsDocument* page = FindEndnotesSection(m_project);
    tsDocumentList sections;
    std::vector<int> depths;
    m_project.GetBookSections(sections, depths);

    const wxString caption = _("Build Endnotes Page");
    if (!page) {
        // Listed in the navigator but not opened: the update goes on with the page closed.
        page = FindOrMakeSpecialPage(
            interactive, progress, parent, caption,
            _("Quobe could not find an endnotes section with the guide type 'notes'.\nInsert a new endnotes "
              "document?"),
            _("Sorry, could not create endnotes page."),
            [this] { return CreateEndnotesSection(m_project, _("Endnotes"), false); });
        if (!page)
            return false;
        // The id of the new page is recorded at once, since CollectEndnotes takes the target of
        // the citations from these settings and not from the page.
        settings.m_endnotesDocId = page->GetId();
        m_project.SetModified(true);
    }

    // The configuration of a running build goes before the one currently selected, so the notes
    // match what is being built.
    qbBuildConfiguration* configuration = m_project.GetBuildConfiguration();
    if (!configuration)
        configuration = m_project.GetCurrentConfiguration();
    // The notes' own automatic styles stay with the notes rather than being merged into the
    // project's sheet as a side effect of a rebuild.
    wxRichTextStyleSheet* sheet = nullptr;
    wxRichTextFootnoteArray notes;
    // The first pass finds out whether there are notes at all; the second numbers them with the
    // page's id, so that every citation links to the page. Only the second reports unreadable
    // sections, so that each is reported once.
    if (CollectEndnotes(sections, notes, settings, sheet, nullptr, configuration) > 0) {
        settings.m_endnotesDocId = page->GetId();
        // CollectEndnotes appends, so without clearing, 3 notes found in the first pass would be
        // listed as 6.
        notes.Clear();
        const int count = CollectEndnotes(sections, notes, settings, sheet, &m_project, configuration);
        const bool written = WriteEndnotesPage(settings, notes, page, data);
        if (written && interactive) {
            ProgressHidden hidden(progress);
            Ask(wxString::Format(_("Quobe found %d endnotes."), count), _("Endnotes Page Rebuilt"),
                wxOK | wxICON_INFORMATION, parent);
        }
        m_project.SetModified(true);
        return written;
    }

    if (interactive) {
        ProgressHidden hidden(progress);
        if (Ask(_("Quobe did not find any endnotes.\nDelete the existing endnotes page?"), caption,
                wxYES_NO | wxICON_QUESTION, parent) == wxYES) {
            DeleteSection(page);
            // The id is reset with the page, otherwise later passes would number citations with
            // the id of a deleted document.
            settings.m_endnotesDocId = -1;
            m_project.SetModified(true);
        }
    }
    return true;
}

namespace {

// Index entries of one text that lie in content the configuration leaves out are taken off its
// list again.
void DropExcludedIndexEntries(const wxRichTextBuffer& text, wxRichTextIndexEntries& entries,
                              const qbBuildConfiguration& configuration)
{
    // Works like DropExcludedNotes, but the list holds the entries of one text only, so it can be
    // walked to its start. The bookmarks are compared as plain names, so this must run before the
    // document prefix is added to them.
    wxRichTextBuffer filtered;
    filtered.Copy(text);
    if (ApplyConditionalContent(&filtered, &filtered, configuration) == 0)
        return;
    wxRichTextIndexEntries kept;
    int counter = 1;
    ::CollectIndexEntries(counter, &filtered, kept, -1, nullptr, false);
    std::set<wxString> keptBookmarks;
    for (size_t i = 0; i < kept.GetEntries().GetCount(); ++i)
        keptBookmarks.insert(kept.GetEntries()[i].m_bookmark);
    wxRichTextIndexEntryArray& list = entries.GetEntries();
    for (size_t i = list.GetCount(); i > 0; --i)
        if (!keptBookmarks.count(list[i - 1].m_bookmark))
            list.RemoveAt(i - 1);
}

// A section of the book that a build includes: configurations that do not permit links to absent
// content also leave out, for contents, what their section tags leave out.
bool IsListedSection(const qbBuildConfiguration* configuration, qbRichTextScrap& section, bool forContents)
{
    if (!configuration)
        return true;
    // A contents table may list sections the build leaves out when links to absent content are
    // permitted. The index passes false for forContents, so for it the sections are tested
    // whatever that option says.
    if (forContents && configuration->GetBool("Permit links to absent content"))
        return true;
    return IsSectionIncludedInBuild(*configuration, section);
}

// The first book section below a picture folder, following first children.
qbRichTextScrap* FirstSectionBelow(tsDocument* folder)
{
    // Only first children are followed; siblings are not searched. A folder whose first child is a
    // folder holding section S gives S, while a first child that is neither a section nor a parent
    // gives null.
    for (tsDocument* child = folder; child && !child->GetChildren().empty();) {
        child = child->GetChildren().front();
        if (auto* section = wxDynamicCast(child, qbRichTextScrap))
            return section;
    }
    return nullptr;
}

bool IsPictureFolder(const tsDocument* document)
{
    return wxDynamicCast(document, tsThumbnailFolderDocument) != nullptr;
}

void ReportContentsProblem(qbProject& project, const wxString& text, const wxString& untranslated)
{
    ebEpubError message(ebEpubError::Error, wxString());
    message.SetSource(ebEpubError::SourceProgram);
    message.SetText(text, untranslated);
    message.FormatPrefix("Quobe");
    message.AddLink(MakeProjectPropertiesLink("Indexes"));
    message.AddLink(MakeHelpTopicLink(_("Building a table of contents"), kContentsHelpTopic));
    project.AddBuildMessage(message);
}

} // namespace

// The same fallback serves the page's heading, the name of a newly made page and its own entry in
// the map, so an unnamed table is called the same in all three.
wxString ContentsTitle(const wxTOCInfo& settings)
{
    return settings.m_title.empty() ? wxString(_("Table of Contents")) : settings.m_title;
}

// Appends to entries and sorts the whole list at the end; the caller clears it first when starting
// afresh. The counter is not reset between sections. Unlike CollectEndnotes, this does not pass
// over the endnotes page, so entries placed there are collected.
int CollectIndexEntries(const tsDocumentList& documents, wxRichTextIndexEntries& entries,
                        const wxRichTextIndexInfo& settings, const qbBuildConfiguration* configuration)
{
    int counter = 1;
    int collected = 0;
    for (tsDocument* document : documents) {
        auto* section = wxDynamicCast(document, qbRichTextScrap);
        if (!section || !section->GetSectionProperties())
            continue;
        const wxString& guide = section->GetSectionProperties()->m_guideType;
        if (guide == "toc" || guide == "index" || !IsListedSection(configuration, *section, false))
            continue;
        DocumentText text(section);
        if (!text.IsRead())
            continue;
        // Each section gets a list of its own, so that filtering and prefixing touch its entries
        // alone and not those already gathered.
        wxRichTextIndexEntries own;
        const int rewritten =
            ::CollectIndexEntries(counter, &text.GetBuffer(), own, section->GetId(), nullptr, true);
        if (configuration)
            DropExcludedIndexEntries(text.GetBuffer(), own, *configuration);
        for (size_t i = 0; i < own.GetEntries().GetCount(); ++i) {
            wxRichTextIndexEntry entry = own.GetEntries()[i];
            // A bookmark name means something only within its document, so the section's id is put
            // in front. Bookmark "b3" in section 12 becomes "doc:12,b3".
            entry.m_bookmark = wxString::Format("doc:%ld,%s", long(section->GetId()), entry.m_bookmark);
            entries.GetEntries().Add(entry);
            ++collected;
        }
        if (rewritten > 0)
            text.Store(_("Index"));
    }
    SortIndexEntries(entries, settings);
    return collected;
}

// Refills the map from scratch and returns the number of entries added. matchedHeadings, when
// given, receives the number of headings found, which can differ from the entries since sections
// and picture folders may be listed by title.
int CollectContentsEntries(qbProject& project, const tsDocumentList& documents,
                           const std::vector<int>& depths, ebNavMap& map, const wxTOCInfo& settings,
                           int* matchedHeadings)
{
    if (matchedHeadings)
        *matchedHeadings = 0;
    map.m_items.Clear();
    const qbBuildConfiguration* configuration = project.GetCurrentConfiguration();
    int bookmarkCounter = 1;
    int added = 0;
    size_t index = 0;
    for (tsDocument* document : documents) {
        // Depths run parallel to the documents, and a missing one counts as 1. The index moves on
        // before any continue, otherwise a skipped document would shift the depths of those behind
        // it.
        const int depth = index < depths.size() ? depths[index] : 1;
        ++index;
        if (IsPictureFolder(document)) {
            if (!settings.m_alwaysAddEntryForSection)
                continue;
            // A picture folder has no text to link to, so its entry shows the folder's title but
            // points to the first section below it. A folder without such a section is left out.
            if (qbRichTextScrap* first = FirstSectionBelow(document)) {
                ebNavMapItem item(depth, document->GetTitle(), wxString::Format("%ld", long(first->GetId())));
                map.AddItem(item);
                ++added;
            }
            continue;
        }
        auto* section = wxDynamicCast(document, qbRichTextScrap);
        if (!section || !section->GetSectionProperties())
            continue;
        const qbSectionProperties& properties = *section->GetSectionProperties();
        // One flag is enough for the section to be scanned. Both are passed on in the scan, so a
        // section can be meant for the contents, the navigation map or both.
        if (!properties.m_showInContents && !properties.m_showInNavigationMap)
            continue;
        if (!IsListedSection(configuration, *section, true))
            continue;
        // Collects the headings of one text of the section; true when the text changed (bookmarks
        // added or duplicates of automatic ones removed) and must be stored back.
        int matched = 0;
        const auto scanText = [&](wxRichTextBuffer& buffer) {
            wxTOCSectionScan scan;
            scan.depth = depth;
            scan.documentId = section->GetId();
            scan.title = section->GetTitle();
            scan.showInToc = properties.m_showInContents;
            scan.showInNavMap = properties.m_showInNavigationMap;
            // The counter goes in and comes back out through the scan, so numbering runs on across
            // sections and across the boxes of a page.
            scan.bookmarkCounter = bookmarkCounter;
            wxArrayString texts;
            int duplicates = 0;
            CollectBufferObjects(&buffer, scan.namesInUse, texts, false, nullptr, &duplicates);
            int removed = 0;
            // The names are collected again after the removal. The first list still holds the
            // removed bookmarks, and they would wrongly count as names in use.
            if (duplicates > 0) {
                removed = RemoveAutomaticBookmarks(&buffer, wxString());
                scan.namesInUse.Clear();
                CollectBufferObjects(&buffer, scan.namesInUse, texts, false);
            }
            added += wxRichTextTableOfContentsProcessor::CollectSectionEntries(settings, buffer, map, scan);
            bookmarkCounter = scan.bookmarkCounter;
            // Left outside the lambda for the fixed-layout branch, which needs the heading count
            // of the box just scanned.
            matched = scan.matchedHeadings;
            if (matchedHeadings)
                *matchedHeadings += scan.matchedHeadings;
            return scan.changes > 0 || removed > 0;
        };
        // A fixed-layout page keeps its words in its text boxes, each scanned in turn. A box
        // without headings stands for the page by its title; the page is listed by title once, and
        // not at all when a box has headings.
        if (auto* page = wxDynamicCast(section, qbFixedLayoutDocument)) {
            bool anyHeading = false;
            std::vector<size_t> titleEntries;
            UpdateFixedLayoutTexts(*page, [&](wxRichTextBuffer& box) {
                // The map's size before the scan marks where this box's entries begin, so those of
                // a box without headings can be found again afterwards.
                const size_t before = map.GetCount();
                const bool changed = scanText(box);
                anyHeading = anyHeading || matched > 0;
                if (matched == 0)
                    for (size_t entry = before; entry < map.GetCount(); ++entry)
                        titleEntries.push_back(entry);
                return changed;
            });
            // Removal goes from the highest index down so that the lower ones stay valid. Title
            // entries at 5, 6 and 7 with no heading anywhere: 7 and 6 go and 5 stays. If a box had
            // headings, the limit is 0 and every title entry goes.
            for (size_t i = titleEntries.size(); i > (anyHeading ? 0 : 1); --i) {
                map.m_items.RemoveAt(titleEntries[i - 1]);
                --added;
            }
            continue;
        }
        DocumentText text(section);
        if (!text.IsRead())
            continue;
        if (scanText(text.GetBuffer()))
            text.Store(_("Table of Contents"));
    }
    if (settings.m_sort) {
        // Titles that differ only in case, accents and punctuation sort as equal.
        const auto key = [](const wxString& title) {
            return RemoveSortPunctuation(StripAccents(title)).Lower();
        };
        std::vector<std::unique_ptr<ebNavMapItem>>& items = map.m_items.Items();
        // The sort is stable, so entries with equal keys stay in book order. Only the pointers are
        // moved; each entry keeps its depth and target.
        std::stable_sort(items.begin(), items.end(),
                         [&key](const auto& a, const auto& b) { return key(a->m_title) < key(b->m_title); });
    }
    return added;
}

// Empties the page and writes the heading and the entries anew. The entries are used in the order
// given, as the sorting is done by CollectIndexEntries.
bool WriteIndexPage(qbProject& project, const wxRichTextIndexInfo& settings,
                    const wxRichTextIndexEntries& entries, tsDocument* page, const qbQuobeProjectData* data)
{
    auto* document = wxDynamicCast(page, tsRichTextDocument);
    if (!document)
        return false;
    const qbQuobeProjectData& record = data ? *data : project.GetProjectData();
    DocumentText text(document);
    wxRichTextBuffer& buffer = text.GetBuffer();
    buffer.DeleteChildren();

    const wxString title = TranslatedTitle(project, project.GetCurrentConfiguration(), settings.m_title);
    wxRichTextAttr titleLink;
    titleLink.SetURL("bookmark:index");
    AppendStyledParagraph(buffer, settings.m_titleStyle, title, titleLink);
    if (!title.empty() && document->GetTitle() != title)
        document->SetTitle(title);

    // The index builder looks up its link style by category, so only that one category is copied
    // from the record, which may be the caller's and not the project's.
    tlProperties linkStyles;
    linkStyles.SetString("Alphabetical index",
                         record.m_linkStyles.GetCategoryLinkStyle("Alphabetical index"));
    BuildAlphabeticalIndex(&buffer, linkStyles, entries, settings);
    text.Store(_("Index"));
    return true;
}

// With rescan the sections are read again and the stored entries replaced; without it the page is
// rebuilt from the entries already in the record. False means that there are entries but the page
// could not be made or written.
bool RebuildIndexPage(qbProject& project, wxWindow* parent, bool interactive, bool rescan,
                      wxProgressNotifier* progress, qbQuobeProjectData* data)
{
    qbQuobeProjectData& record = data ? *data : project.GetProjectData();
    // The words of cross references are the book's own.
    if (const wxStringTable* table = project.GetStringTableInForce()) {
        // The labels are set before the page is written, and they are not put back at the end.
        // Without a string table in force they stay as they were.
        SetSeeLabel(table->GetString("see"));
        SetSeeAlsoLabel(table->GetString("see also"));
    }
    tsDocument* page = FindIndexSection(project);
    int count = 0;
    if (rescan) {
        tsDocumentList sections;
        std::vector<int> depths;
        project.GetBookSections(sections, depths);
        // Cleared first because CollectIndexEntries appends, and a rebuild would otherwise list
        // each old entry again.
        record.m_indexEntries.GetEntries().Clear();
        count = CollectIndexEntries(sections, record.m_indexEntries, record.m_indexInfo,
                                    project.GetCurrentConfiguration());
        project.SetModified(true);
    } else {
        count = static_cast<int>(record.m_indexEntries.GetEntries().GetCount());
    }

    const wxString caption = _("Build Index Page");
    // The count is known before a page is made, so a book without entries gets no empty index
    // page. A run that is not interactive leaves an existing page untouched.
    if (count == 0) {
        if (interactive) {
            ProgressHidden hidden(progress);
            if (!page)
                Ask(_("Quobe did not find any index entries."), caption, wxOK | wxICON_INFORMATION, parent);
            else if (Ask(_("Quobe did not find any index entries.\nDelete the existing index page?"), caption,
                         wxYES_NO | wxICON_QUESTION, parent) == wxYES)
                DeleteSection(page);
        }
        return true;
    }

    if (!page) {
        const wxString title = record.m_indexInfo.m_title.empty() ? _("Index") : record.m_indexInfo.m_title;
        page = FindOrMakeSpecialPage(
            interactive, progress, parent, caption,
            _("Quobe could not find an index section with the guide type 'index'.\nInsert a new index document?"),
            _("Sorry, could not create index page."),
            [&project, &title] { return CreateIndexSection(project, title, false); });
        if (page)
            project.SetModified(true);
    }
    if (!page)
        return false;
    // The index styles are added to the project's sheet before the page that uses them is written.
    AddIndexStyles(project.GetCurrentStyleSheet());
    const bool written = WriteIndexPage(project, record.m_indexInfo, record.m_indexEntries, page, data);
    if (written && interactive) {
        ProgressHidden hidden(progress);
        Ask(wxString::Format(_("Quobe found %d entries."), count), _("Index Page Rebuilt"),
            wxOK | wxICON_INFORMATION, parent);
    }
    project.SetModified(true);
    return written;
}

// Writes the heading and the entries to the page. The map is not thinned out by the build's
// filter, but for the main table it gains or updates the entry of the contents page itself.
bool WriteContentsPage(qbProject& project, const wxTOCInfo& settings, tsDocument* page, ebNavMap& map)
{
    auto* document = wxDynamicCast(page, tsRichTextDocument);
    if (!document)
        return false;
    auto* section = wxDynamicCast(page, qbRichTextScrap);
    DocumentText text(document);
    wxRichTextBuffer& buffer = text.GetBuffer();
    // When existing text is kept, the heading and the table are added to what the page already
    // holds, so a second rebuild adds them again.
    if (settings.m_overwriteExistingText)
        buffer.DeleteChildren();
    // The page takes the guide type of its table, and the collecting passes recognise it by that:
    // a page marked "toc" is not searched for notes or index entries.
    if (section && section->GetSectionProperties())
        section->GetSectionProperties()->m_guideType = settings.m_guideType;

    const qbBuildConfiguration* configuration = project.GetCurrentConfiguration();
    const wxString title = TranslatedTitle(project, configuration, ContentsTitle(settings));
    wxRichTextAttr titleLink;
    titleLink.SetURL("bookmark:tableofcontents");
    // Like its title, a table made without its defaults has no title style; the page's heading
    // still needs one, or the book's check reports a paragraph without a style.
    AppendStyledParagraph(buffer, settings.m_titleStyle.empty() ? wxString("TOC Heading") : settings.m_titleStyle,
                          title, titleLink);
    if (!title.empty() && document->GetTitle() != title)
        document->SetTitle(title);

    // Sections this build leaves out are not listed; outside addresses and entries that name no
    // book section stay.
    ebNavMap shown(map);
    if (configuration) {
        // Entries are removed from the copy, so the table's own map stays complete, and the walk
        // goes backwards so that no entry is skipped after a removal.
        for (size_t i = shown.GetCount(); i > 0; --i) {
            const wxString& source = shown.GetItem(i - 1).m_source;
            if (source.StartsWith("http://") || source.StartsWith("https://"))
                continue;
            long id = 0;
            wxString bookmark;
            if (!ParseDocumentLinkTarget(source, id, bookmark))
                continue;
            auto* target = wxDynamicCast(project.FindDocumentById(static_cast<int>(id)), qbRichTextScrap);
            if (target && !IsSectionIncludedInBuild(*configuration, *target))
                shown.m_items.RemoveAt(i - 1);
        }
    }
    wxRichTextTableOfContentsProcessor::WriteEntries(project.GetProjectData().m_linkStyles, settings, shown,
                                                     buffer, page->GetId());
    text.Store(_("Table of Contents"));

    // Only the main table puts its page into the map; tables with another guide type leave it as
    // it is.
    if (settings.m_guideType == "toc") {
        int entry = map.FindItemForDocument(page->GetId());
        if (entry < 0) {
            // Before the entry of the first later section that has one.
            tsDocumentList sections;
            std::vector<int> depths;
            project.GetBookSections(sections, depths);
            size_t at = 0;
            bool after = false;
            for (tsDocument* later : sections) {
                if (later == page) {
                    after = true;
                    continue;
                }
                // Sections before the page are ignored, and the first later one found in the map
                // gives the place. With Cover at entry 0, then this page, then Chapter 1 at entry
                // 1, the page goes in at 1 and Chapter 1 moves to 2.
                const int found = after ? map.FindItemForDocument(later->GetId()) : -1;
                if (found >= 0) {
                    at = static_cast<size_t>(found);
                    break;
                }
            }
            // The entry goes in without a target; the assignment below fills it for new and
            // existing entries alike.
            map.m_items.Insert(ebNavMapItem(1, ContentsTitle(settings), wxString()), at);
            entry = static_cast<int>(at);
        }
        // The names are read after the page has been written, so they belong to the new text. For
        // page 40 with "top" as its first name the target is "40,top", and without any name it is
        // "40".
        wxArrayString names;
        wxArrayString texts;
        CollectBufferObjects(&text.GetBuffer(), names, texts, false);
        map.GetItem(static_cast<size_t>(entry)).m_source =
            names.IsEmpty() ? wxString::Format("%ld", long(page->GetId()))
                            : wxString::Format("%ld,%s", long(page->GetId()), names[0]);
    }
    return true;
}

// Cuts both lists down to the sections from the start id to the end id, both included; -1 leaves
// that side open. From ids 3, 7, 9, 12, a start of 7 and an end of 9 keep 7 and 9. A start id that
// is not in the list keeps nothing.
void RestrictSectionsToRange(const wxTOCInfo& settings, tsDocumentList& sections, std::vector<int>& depths)
{
    if (settings.m_rangeStartId == -1 && settings.m_rangeEndId == -1)
        return;
    tsDocumentList kept;
    std::vector<int> keptDepths;
    bool inRange = settings.m_rangeStartId == -1;
    size_t index = 0;
    for (tsDocument* document : sections) {
        const int depth = index < depths.size() ? depths[index] : 1;
        ++index;
        if (document->GetId() == settings.m_rangeStartId)
            inRange = true;
        if (inRange) {
            kept.push_back(document);
            keptDepths.push_back(depth);
        }
        // The end counts only once the range has begun. If the end section comes before the start
        // section, it is passed over and the range runs to the end of the book.
        if (document->GetId() == settings.m_rangeEndId && inRange)
            break;
    }
    sections = kept;
    depths = keptDepths;
}

// Builds one table and its page. False means that the page could not be made or that the user
// declined to go on after a problem with the levels. A book without entries gives true and leaves
// the page's text as it is.
bool BuildContentsPage(qbProject& project, wxTableOfContents& table, wxProgressNotifier* progress,
                       bool interactive, wxWindow* parent)
{
    wxTOCInfo& settings = table.GetTOCInfo();
    const wxString caption = _("Build Contents Page");
    tsDocument* page = FindTableOfContentsDocument(project, &settings, true);
    if (!page) {
        page = CreateContentsSection(project, ContentsTitle(settings), &settings, false);
        if (!page) {
            const char* text = wxTRANSLATE("Sorry, could not create contents page.");
            if (interactive) {
                ProgressHidden hidden(progress);
                Ask(wxGetTranslation(text), caption, wxOK | wxICON_INFORMATION, parent);
            } else {
                ReportContentsProblem(project, wxGetTranslation(text), text);
            }
            return false;
        }
        // The new page's id is kept in the table's settings, which are handed to
        // FindTableOfContentsDocument at the next update.
        settings.m_contentsPageId = page->GetId();
        project.SetModified(true);
    }

    tsDocumentList sections;
    std::vector<int> depths;
    project.GetBookSections(sections, depths, false, 9999, true, false);
    RestrictSectionsToRange(settings, sections, depths);

    // This is the table's own map, not a copy. Collecting replaces its contents, even when no
    // entries are found or the user then answers No.
    ebNavMap& map = table.GetNavMap();
    if (CollectContentsEntries(project, sections, depths, map, settings) > 0) {
        wxString message;
        wxString untranslated;
        if (!map.CheckLevels(message, untranslated)) {
            if (interactive) {
                ProgressHidden hidden(progress);
                if (Ask(message + "\n\n" +
                            _("Please run the Table of Contents Wizard to correct this. Continue?"),
                        _("Table of Contents Problem"), wxYES_NO | wxICON_QUESTION, parent) != wxYES)
                    return false;
            } else {
                // Nobody can answer here, so the problem goes into the build messages and the page
                // is still written.
                ReportContentsProblem(project, message, untranslated);
            }
        }
        if (wxDynamicCast(page, qbTextSectionScrap))
            WriteContentsPage(project, settings, page, map);
    }
    project.SetModified(true);
    return true;
}

// Runs the wanted steps one after another. Included content comes first, so notes and index
// entries within it are there to be collected, and the contents come last, so pages made by
// earlier steps can be listed. False means the user cancelled or declined; pages already rebuilt
// stay rebuilt.
bool qbBookBuilder::UpdateSpecialSections(wxWindow* parent, const qbUpdateOptions* options,
                                      wxProgressNotifier* progress, bool interactive)
{
    qbQuobeProjectData& data = m_project.GetProjectData();
    wxTablesOfContent& tables = data.m_tablesOfContents;
    qbUpdateOptions chosen;
    if (options) {
        chosen = *options;
    } else {
        // Without options the project's automatic settings decide. The contents choices are not
        // filled in here, because each table is then asked for its own setting in the last loop.
        chosen.index = data.m_indexInfo.m_autoBuild;
        chosen.endnotes = data.m_footnotesInfo.m_autoBuildFootnotes && data.m_footnotesInfo.m_endnotesMode;
        chosen.fields = data.m_outlineStyles.m_autoUpdate;
        chosen.bibliography = data.m_bibInfo.m_autoBuild;
    }

    // Only steps that run use up a number: with just endnotes and index chosen, they are steps 0
    // and 1.
    int step = 0;
    // Included content and fields share one option.
    if (chosen.fields) {
        if (!Announce(progress, parent, step++, _("Updating includes...")))
            return false;
        UpdateIncludedContent(interactive, progress, parent);
    }
    if (chosen.endnotes) {
        if (!Announce(progress, parent, step++, _("Building endnotes...")))
            return false;
        // The result is not looked at, so a page that could not be built does not keep the later
        // steps from running. Only a cancel at Announce stops the sequence.
        BuildEndnotesPage(parent, interactive, progress);
    }
    if (chosen.bibliography) {
        if (!Announce(progress, parent, step++, _("Building bibliography...")))
            return false;
        RebuildBibliographyPage(m_project, parent, interactive, progress);
    }
    if (chosen.index) {
        if (!Announce(progress, parent, step++, _("Building index...")))
            return false;
        RebuildIndexPage(m_project, parent, interactive, true, progress);
    }
    if (chosen.fields) {
        if (!Announce(progress, parent, step++, _("Updating fields and numbering...")))
            return false;
        UpdateBookFields();
    }
    if (options && chosen.drawings) {
        if (!Announce(progress, parent, step++, _("Updating drawing objects...")))
            return false;
        if (const qbBuildConfiguration* configuration = m_project.GetCurrentConfiguration())
            UpdateDrawingObjects(*configuration, options->overwriteImages ? 3 : 1);
    }

    wxArrayString clashes;
    // The check runs before any table is built, so a No leaves all the contents pages as they
    // were. The steps above have already been done by then.
    if (!tables.CheckForDuplicates(clashes)) {
        const wxString correct =
            _("Correct the duplicate properties and reset the document id for each table.");
        wxString listed;
        for (size_t i = 0; i < clashes.size(); ++i)
            listed << (i ? "\n\n" : "") << clashes[i];
        if (interactive) {
            ProgressHidden hidden(progress);
            if (Ask(listed + "\n\n" + correct + "\n\n" + _("Continue?"), _("Build Contents Page"),
                    wxYES_NO | wxICON_INFORMATION, parent) != wxYES)
                return false;
        } else {
            // A run without questions records the clash as a warning and goes on to build the
            // tables.
            ebEpubError message(ebEpubError::Warning, wxString());
            message.SetSource(ebEpubError::SourceProgram);
            message.SetText(_("duplicate properties in your tables of contents"),
                            "duplicate properties in your tables of contents");
            message.FormatPrefix("Quobe");
            message.SetTip(listed + "\n\n" + correct);
            message.AddLink(MakeProjectPropertiesLink("Indexes"));
            message.AddLink(MakeHelpTopicLink(_("Building a table of contents"), kContentsHelpTopic));
            m_project.AddBuildMessage(message);
        }
    }

    for (size_t i = 0; i < tables.GetCount(); ++i) {
        const wxTOCInfo& info = tables.GetItem(i).GetTOCInfo();
        // The first table follows the contents option and all further ones share customContents.
        // Without options, each table's own setting decides.
        const bool wanted =
            options ? (i == 0 ? chosen.contents : chosen.customContents) : info.m_autoGenerateTable;
        if (!wanted)
            continue;
        // The step is not advanced here, so any number of tables shares one position. In an
        // automatic update with all steps on, the earlier ones use 0 to 4 and the tables 5, which
        // is the end of the range.
        if (!Announce(progress, parent, step, wxString::Format(_("Building %s..."), info.m_name)))
            return false;
        BuildContentsPage(m_project, tables.GetItem(i), progress, interactive, parent);
    }
    return true;
}

// Prepares what the steps need, runs them and takes it down again. The progress notifier and the
// string table are each set up only when the caller has not provided them, and only what was set
// up here is ended or withdrawn.
bool qbBookBuilder::UpdateDocument(wxWindow* parent, qbUpdateOptions* options, wxProgressNotifier* progress,
                               bool interactive)
{
    if (options && interactive && options->drawings) {
        // Asked before anything is changed, so Cancel leaves the book as it was. The answer is
        // written into the caller's options, from which UpdateSpecialSections reads it.
        const int answer = Ask(_("Override existing PNG images?"), _("Update Drawing Objects"),
                               wxYES_NO | wxCANCEL | wxICON_QUESTION, parent);
        if (answer == wxCANCEL)
            return false;
        options->overwriteImages = answer == wxYES;
    }

    std::unique_ptr<wxProgressNotifier> own;
    wxProgressNotifier* notifier = progress;
    // A notifier is made only in a graphical program outside a quiet run. Otherwise the pointer
    // stays null, which Announce takes as nothing to show.
    if (!notifier && !qbBuildHost::Get().IsQuietRun() && wxTheApp && wxTheApp->IsGUI()) {
        own = std::make_unique<wxStandardProgressNotifier>(
            wxString::Format(_("Updating document %s..."), m_project.GetTitle()), _("Updating Document"),
            wxPN_CAN_ABORT, parent);
        notifier = own.get();
    }
    if (notifier) {
        wxProgressNotifierTask* task = notifier->AddTask(kUpdateDocumentTask);
        // With options there can be one step more, for the drawings, hence 6 and not 5.
        task->SetRange(options ? 6 : 5);
        task->SetMessage(_("Updating document"));
    }

    // The steps translate titles through the configuration's string table while they run.
    wxStringTable table;
    // A table already in force belongs to whoever set it, so it is neither replaced now nor
    // cleared at the end.
    const bool ownTable = !m_project.GetStringTableInForce();
    if (ownTable) {
        const wxStringTable* result = &table;
        m_project.GetConfigurationStringTable(table, result, m_project.GetCurrentConfiguration(), false);
        m_project.SetStringTableInForce(const_cast<wxStringTable*>(result));
    }
    const bool done = UpdateSpecialSections(parent, options, notifier, interactive);
    // The project holds a bare pointer that may lead to the local table above. It must be cleared
    // before this method returns, so no return may be added between setting it and this line.
    if (ownTable)
        m_project.SetStringTableInForce(nullptr);
    // Only a notifier made here is ended; one passed in may still have other tasks to show for its
    // caller.
    if (own)
        own->End();
    return done;
}
