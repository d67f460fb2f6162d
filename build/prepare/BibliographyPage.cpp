/*
 * Gathers the citations of the book's sections into one collected database, stores the updated
 * citations back and lists the collected entries on the bibliography page. RebuildBibliographyPage
 * drives the run: it completes the settings, finds or makes the page, lets CollectCitations walk
 * the sections, puts the result into database 0 and has WriteBibliographyPage fill the page. When
 * the settings ask for sorting, the sections are walked a second time so that the citations show
 * the sorted numbers. UpdateChangedCitationsInSections works outside that run and brings citations
 * in line when the settings go from a previous to a current state.
 */
#include "build/prepare/SpecialSections.h"

#include "build/BookNavigationMap.h"
#include "build/BookSections.h"
#include "build/prepare/SpecialSectionSupport.h"
#include "build/prepare/TagObjects.h"
#include "documents/qbFixedLayoutDocument.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/StringHelpers.h"
#include "project/MessageLinks.h"
#include "project/ebEpubError.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "richtextutils/StyledParagraphs.h"
#include "richtextutils/bibliography/BibliographyGeneration.h"
#include "richtextutils/bibliography/wxRichTextBibInfo.h"
#include "richtextutils/bibliography/wxRichTextBibliographyFormatInterpreter.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <set>

namespace {

// Takes the message twice, translated and untranslated, both already formatted. A negative
// documentId leaves out the link to the document; a position of -1 is passed when no place in the
// text is known.
void ReportBibliographyProblem(qbProject& project, const wxString& text, const wxString& untranslated,
                               int documentId, int position)
{
    ebEpubError message(ebEpubError::Warning, wxString());
    message.SetSource(ebEpubError::SourceProgram);
    message.SetText(text, untranslated);
    message.FormatPrefix("Quobe");
    message.SetDocumentId(documentId);
    message.SetPosition(position);
    if (documentId >= 0)
        message.AddLink(MakeShowDocumentLink(&project, documentId));
    message.AddLink(MakeProjectPropertiesLink("Bibliography"));
    project.AddBuildMessage(message);
}

// The short names the build can find an entry for: those of the internal database and of the
// databases the settings name as current.
std::set<wxString> KnownShortNames(const wxRichTextBibInfo& settings)
{
    const wxArrayString current = TokenizeTrimmed(settings.m_currentDatabases, ",");
    std::set<wxString> names;
    for (size_t i = 0; i < settings.GetDatabaseCount(); ++i) {
        const wxRichTextBibRefDB* database = settings.GetDatabase(i);
        // Index 0 is the internal database and counts without being named. With "A, C" as the
        // current list, a database B at index 1 is skipped, while A and C contribute their names.
        if (i > 0 && current.Index(database->GetName()) == wxNOT_FOUND)
            continue;
        for (size_t j = 0; j < database->GetCount(); ++j)
            names.insert(database->GetItem(j)->GetFieldString("Short name"));
    }
    return names;
}

// A citation whose short name no database knows keeps the fields stored with it; the writer
// learns where it is, since its entry on the page may well be incomplete.
void ReportUnknownCitations(qbProject& project, wxRichTextObject* object, const std::set<wxString>& known,
                            const tsDocument& section)
{
    if (IsSpecialObject(object, "bib-ref")) {
        wxRichTextSpecialObject special;
        special.ReadFromObject(object);
        const wxString shortName = special.GetProperty("Field-Short name");
        // The lookup is by exact short name, so a name that differs only in case from the database
        // entry is reported as unknown.
        if (known.count(shortName) == 0) {
            const char* text =
                shortName.empty()
                    ? wxTRANSLATE("a citation in document %s names no entry: it has no short name.")
                    : wxTRANSLATE("the citation \"%s\" in document %s names no entry of the citation databases; "
                                  "the fields stored with the citation are used.");
            // The arguments must match the message picked above: the one for a missing short name
            // has a single %s, the other has two.
            const wxString translated = shortName.empty()
                                            ? wxString::Format(wxGetTranslation(text), section.GetTitle())
                                            : wxString::Format(wxGetTranslation(text), shortName, section.GetTitle());
            const wxString plain = shortName.empty() ? wxString::Format(text, section.GetTitle())
                                                     : wxString::Format(text, shortName, section.GetTitle());
            ReportBibliographyProblem(project, translated, plain, section.GetId(),
                                      static_cast<int>(object->GetRange().GetStart()));
        }
    }
    // Children are visited whether or not the object itself is a citation, so citations nested in
    // other composite objects are found too.
    if (auto* composite = wxDynamicCast(object, wxRichTextCompositeObject))
        for (wxRichTextObjectList::compatibility_iterator node = composite->GetChildren().GetFirst(); node;
             node = node->GetNext())
            ReportUnknownCitations(project, node->GetData(), known, section);
}

// What one collection over the book shares: one counter, one answer to the synchronisation
// question and the collected database.
struct CitationCollection
{
    // Each CollectCitations call makes a new collection, so a second pass over the book counts
    // from 1 again instead of going on from the first.
    unsigned int counter = 1;
    wxRichTextBibSyncChoice answer;
    int citations = 0;
};

} // namespace

// Returns the number of citations updated over all documents. Documents that are not rich text
// sections, or have no section properties, are passed over.
int UpdateChangedCitationsInSections(const tsDocumentList& documents, const wxRichTextBibInfo& previous,
                                     const wxRichTextBibInfo& current)
{
    int updated = 0;
    for (tsDocument* document : documents) {
        auto* section = wxDynamicCast(document, qbRichTextScrap);
        if (!section || !section->GetSectionProperties())
            continue;
        // A fixed layout page is also a qbRichTextScrap, so it has to be picked out here, before
        // the general route below. Its text sits in separate boxes, each updated as a buffer of
        // its own.
        if (auto* page = wxDynamicCast(section, qbFixedLayoutDocument)) {
            UpdateFixedLayoutTexts(*page, [&](wxRichTextBuffer& box) {
                const int count = UpdateChangedCitations(&box, previous, current);
                updated += count;
                return count > 0;
            });
            continue;
        }
        DocumentText text(section);
        if (!text.IsRead())
            continue;
        const int count = UpdateChangedCitations(&text.GetBuffer(), previous, current);
        // A section without an updated citation is not stored, which keeps this call from touching
        // documents that did not change.
        if (count > 0) {
            text.Store(_("Bibliography"));
            updated += count;
        }
    }
    return updated;
}

// Returns the citations counted over all sections, while collected receives the entries. Without a
// configuration it uses the project's build configuration, then the current one; if there is
// neither, no section or content is left out. The report flag controls only the messages, so a
// repeated pass can stay silent about problems already told.
int CollectCitations(qbProject& project, const tsDocumentList& documents, wxRichTextBibRefDB& collected,
                     wxRichTextBibInfo& settings, const qbBuildConfiguration* configuration, bool interactive,
                     wxWindow* parent, wxProgressNotifier* progress, bool report)
{
    if (!configuration)
        configuration = project.GetBuildConfiguration() ? project.GetBuildConfiguration()
                                                        : project.GetCurrentConfiguration();
    const std::set<wxString> known = KnownShortNames(settings);
    // The caller has to put the page's id into the settings before this call, since it is handed
    // to each citation update below.
    const long pageId = settings.m_documentId;
    CitationCollection collection;
    for (tsDocument* document : documents) {
        auto* section = wxDynamicCast(document, qbRichTextScrap);
        if (!section || !section->GetSectionProperties())
            continue;
        if (section->GetSectionProperties()->m_guideType == "toc")
            continue;
        if (configuration && !IsSectionIncludedInBuild(*configuration, *section))
            continue;
        DocumentText text(section);
        if (!text.IsRead()) {
            if (report) {
                const char* message = wxTRANSLATE(
                    "the content of document %s could not be read, so its citations are not in the bibliography.");
                ReportBibliographyProblem(project, wxString::Format(wxGetTranslation(message), section->GetTitle()),
                                          wxString::Format(message, section->GetTitle()), section->GetId(), -1);
            }
            continue;
        }
        // Comes before UpdateCitations works on the buffer, so the reported positions are those of
        // the text as it was read.
        if (report)
            ReportUnknownCitations(project, &text.GetBuffer(), known, *section);
        // Entries from this index on are taken as the ones this section added. Earlier ones were
        // cited by a previous section and are not candidates for removal below.
        const size_t before = collected.GetCount();
        const int rewritten = UpdateCitations(collection.counter, &text.GetBuffer(), settings, collected, pageId,
                                              interactive, parent, progress, collection.answer, true);
        // Entries cited only from content this build leaves out are not listed.
        if (configuration && collected.GetCount() > before) {
            // The conditions are applied to a copy, because the full text is what gets stored at
            // the end; filtering the buffer itself would delete the writer's left-out content from
            // the section.
            wxRichTextBuffer filtered;
            filtered.Copy(text.GetBuffer());
            if (ApplyConditionalContent(&filtered, &filtered, *configuration) > 0) {
                // The filtered copy is collected into a scratch database with its own counter and
                // answer, and without interaction, so the check neither advances the numbering of
                // the real collection nor asks the user anything.
                wxRichTextBibRefDB scratch;
                scratch.GetTemplate() = collected.GetTemplate();
                unsigned int scratchCounter = 1;
                wxRichTextBibSyncChoice scratchAnswer;
                UpdateCitations(scratchCounter, &filtered, settings, scratch, pageId, false, parent, progress,
                                scratchAnswer, false);
                // Runs backwards so that a removal does not shift the entries still to be checked.
                // With 3 entries before and 6 now, it looks at indexes 5, 4 and 3.
                for (size_t i = collected.GetCount(); i > before; --i) {
                    const wxString name = collected.GetItem(i - 1)->GetFieldString("Short name");
                    if (scratch.FindEntry(name) < 0)
                        collected.RemoveAt(i - 1);
                }
            }
        }
        // The count comes from the whole text, left-out content included, so it is independent of
        // the entries removed above.
        collection.citations += rewritten;
        if (rewritten > 0)
            text.Store(_("Bibliography"));
    }
    return collection.citations;
}

// Replaces the whole content of the page with the title and the entries. Returns false only when
// the page is not a rich text document; if no formatting template loads, a warning is logged, the
// page is stored with its title alone and the result is still true.
bool WriteBibliographyPage(qbProject& project, wxRichTextBibInfo& settings, const wxRichTextBibRefDB& collected,
                           tsDocument* page, const qbQuobeProjectData*)
{
    auto* document = wxDynamicCast(page, tsRichTextDocument);
    if (!document)
        return false;
    DocumentText text(document);
    wxRichTextBuffer& buffer = text.GetBuffer();
    buffer.DeleteChildren();

    qbBuildConfiguration* configuration =
        project.GetBuildConfiguration() ? project.GetBuildConfiguration() : project.GetCurrentConfiguration();
    const wxString title = TranslatedTitle(project, configuration, settings.m_title);
    wxRichTextAttr titleLink;
    titleLink.SetURL("bookmark:bibliography");
    AppendStyledParagraph(buffer, settings.m_titleStyle, title, titleLink);
    // An empty title leaves the document's name alone, and an equal one avoids a needless rename.
    if (!title.empty() && document->GetTitle() != title)
        document->SetTitle(title);

    settings.EnsureDefaultFormattingTemplate();
    wxRichTextBibliographyFormatInterpreter interpreter;
    wxString error;
    bool loaded = false;
    {
        // Log output is silenced only inside this block. The scope has to end before the warning
        // below, which would otherwise be swallowed as well.
        wxLogNull quiet;
        loaded = LoadBibliographyFormattingProgram(
            interpreter, settings, configuration ? configuration->GetString("Bibliography formatting template") : wxString(),
            error);
    }
    if (!loaded) {
        wxLogWarning("%s", _("Could not find a suitable formatting template or the template XML was invalid."));
    } else {
        interpreter.SetStyleSheet(project.GetCurrentStyleSheet());
        for (size_t i = 0; i < collected.GetCount(); ++i)
            AppendBibliographyEntry(&buffer, settings, *collected.GetItem(i), interpreter);
    }
    text.Store(_("Bibliography"));
    return true;
}

// A null data means the project's own record. Returns false when there is no page to write to or
// it could not be written; finding no citations counts as success.
bool RebuildBibliographyPage(qbProject& project, wxWindow* parent, bool interactive, wxProgressNotifier* progress,
                             qbQuobeProjectData* data)
{
    qbQuobeProjectData& record = data ? *data : project.GetProjectData();
    wxRichTextBibInfo& settings = record.m_bibInfo;
    // Must come first: the code below reads database 0 without checking that it exists.
    if (settings.EnsureInternalDatabase())
        project.SetModified(true);
    if (settings.EnsureDefaultFormattingTemplate())
        project.SetModified(true);
    if (EnsureBibliographyStyles(settings, project.GetCurrentStyleSheet(), 12))
        project.SetModified(true);

    wxRichTextBibRefDB collected;
    collected.GetTemplate() = settings.GetDatabase(0)->GetTemplate();
    if (collected.GetTemplate().GetFieldCount() == 0)
        collected.GetTemplate().SetDefaults();

    const wxString caption = _("Build Bibliography Page");
    tsDocument* page = FindBibliographySection(project);
    if (!page) {
        page = FindOrMakeSpecialPage(
            interactive, progress, parent, caption,
            _("Quobe could not find a bibliography section with the guide type 'bibliography'.\nInsert a new "
              "bibliography document?"),
            _("Sorry, could not create bibliography page."),
            [&project, &settings] { return CreateBibliographySection(project, settings.m_title, false); });
        if (!page)
            return false;
        project.SetModified(true);
    }
    // Set only now because the page may just have been created, and before collecting because
    // CollectCitations reads the id from the settings.
    settings.m_documentId = page->GetId();

    tsDocumentList sections;
    std::vector<int> depths;
    project.GetBookSections(sections, depths, false, 9999, false, false);
    const int citations =
        CollectCitations(project, sections, collected, settings, nullptr, interactive, parent, progress, true);
    // The first pass numbers in order of citation. If Smith is cited first and Adams second,
    // sorting by author puts Adams at 1 and Smith at 2, and the texts still show the old numbers
    // until the second pass. That pass does not report, so warnings are not doubled, and its count
    // is not used.
    if (citations > 0 && settings.m_sortItems) {
        // Numbers follow the sorted order, and a second pass shows them in the citations.
        collected.SortEntries(settings.m_sortFields);
        for (size_t i = 0; i < collected.GetCount(); ++i)
            collected.GetItem(i)->SetCitationNumber(int(i) + 1);
        CollectCitations(project, sections, collected, settings, nullptr, interactive, parent, progress, false);
    }
    // Done after the sorting, so that database 0 receives the entries in page order with their
    // final numbers.
    settings.GetDatabase(0)->ReplaceEntries(collected);

    if (citations > 0) {
        project.SetModified(true);
        const bool written = WriteBibliographyPage(project, settings, collected, page, data);
        if (written && interactive) {
            ProgressHidden hidden(progress);
            Ask(wxString::Format(_("Quobe found %d citations (%d unique)."), citations, int(collected.GetCount())),
                caption, wxOK | wxICON_INFORMATION, parent);
        }
        return written;
    }
    // Without citations the existing page is left as it is, unless the user agrees to delete it; a
    // run without interaction never deletes it.
    if (interactive) {
        ProgressHidden hidden(progress);
        if (Ask(_("Quobe did not find any citations.\nDelete the existing bibliography page?"), caption,
                wxYES_NO | wxICON_QUESTION, parent) == wxYES) {
            DeleteSection(page);
            // The id is cleared together with the page, so the settings do not keep pointing at a
            // deleted section.
            settings.m_documentId = -1;
        }
    }
    return true;
}
