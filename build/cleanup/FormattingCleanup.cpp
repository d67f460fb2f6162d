// Formatting Cleanup over the whole book: the options dialog, then every book section cleaned in
// turn, stored and saved when it changed, with one undo step for the whole run.

#include "build/cleanup/FormattingCleanup.h"
#include "build/cleanup/CleanupOptions.h"
#include "build/cleanup/DocumentRewrite.h"
#include "build/cleanup/qbAdvancedDocumentCleanupDialog.h"
#include "documents/fields/qbRichTextFieldTemplates.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectCommand.h"
#include "framework/tsProjectManager.h"
#include "project/qbLinkResolutionContext.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/busyinfo.h>
#include <wx/intl.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/window.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

const wxWindowID CleanupDialogId = 10000;
const wxWindowID OperationsDialogId = 10078;

// Bookmarks and paragraph anchors that no link, note or contents entry of the book points at go.
int RemoveUnusedBookmarks(qbProject& project, const tsDocumentList& documents, tsProjectCommand* command,
                          std::set<int>& recorded)
{
    // Two full passes over the sections share this one context. The first only gathers what is
    // pointed at, the second strips. They can't be merged, since a link in the last section may
    // point at a bookmark in the first.
    qbLinkResolutionContext context;
    ForEachDocumentText<qbTextSectionScrap>(documents, [&](qbTextSectionScrap* section, wxRichTextBuffer& buffer, int) {
        context.AddReferencedTargets(buffer, section->GetId(), 0);
    });
    const wxTablesOfContent& tables = project.GetProjectData().m_tablesOfContents;
    // Only the first table of contents is consulted, and from it only entries whose target
    // contains a comma. A target the links already put into the context is left as it is.
    if (tables.GetCount() > 0) {
        const ebNavMap& map = tables.GetItem(0).GetNavMap();
        for (size_t i = 0; i < map.GetCount(); ++i) {
            const wxString& target = map.GetItem(i).m_source;
            if (target.Contains(",") && !context.HasTarget(target))
                context.SetTarget(target, 1);
        }
    }
    int removed = 0;
    ForEachDocumentText<qbTextSectionScrap>(documents, [&](qbTextSectionScrap* section, wxRichTextBuffer& buffer, int) {
        const int count = context.StripUnusedBookmarks(buffer, section->GetId());
        // A section that lost nothing is neither stored nor recorded for undo, so its file and any
        // open editor stay untouched.
        if (count <= 0)
            return;
        removed += count;
        StoreRewrittenDocument(project, section, buffer, command, recorded);
    });
    return removed;
}

// Whether the object lies in the content of a note or another field rather than in the text.
bool InsideFieldContent(const wxRichTextObject* object, const wxRichTextObject* root)
{
    // The walk starts at the parent, so a field lying directly in the text does not count as
    // inside itself. For a bookmark in a paragraph of a note it meets the paragraph, then the
    // note's field, and answers true; for one in a plain paragraph it reaches the root and answers
    // false.
    for (const wxRichTextObject* parent = object->GetParent(); parent && parent != root;
         parent = parent->GetParent()) {
        if (wxDynamicCast(parent, wxRichTextField))
            return true;
    }
    return false;
}

// The object that carries the bookmark of that name in the text (not in a note): a bookmark
// object, or a paragraph anchored by its "Id". Null when there is none.
wxRichTextObject* FindBookmarkCarrier(wxRichTextBuffer& buffer, const wxString& name)
{
    wxRichTextObjectIterator walk;
    walk.Init(&buffer, wxRichTextObjectIterator::Descend | wxRichTextObjectIterator::AllObjects);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject()) {
        wxRichTextObject* object = walk.GetObject();
        // A bookmark object is matched by its bookmark name alone; the "Id" property counts only
        // for paragraphs.
        const bool carries = IsSpecialObject(object, "bookmark")
                                 ? wxRichTextBookmarkObjectTemplate::GetBookmarkName(
                                       wxRichTextSpecialObject(object, wxString())) == name
                                 : wxDynamicCast(object, wxRichTextParagraph) &&
                                       object->GetProperties().GetPropertyString("Id") == name;
        // A match inside a field does not end the search, so a later carrier of the same name in
        // the running text is still found.
        if (carries && !InsideFieldContent(object, &buffer))
            return object;
    }
    return nullptr;
}

// A print book page number: where the page of that name begins in the book.
wxRichTextField* MakePageNumberField(const wxString& page)
{
    // The caller gets a plain pointer and has to hand it to a paragraph, which then owns and
    // deletes it.
    auto* field = new wxRichTextField(wxEmptyString);
    wxRichTextProperties& properties = field->GetProperties();
    properties.SetProperty("object-name", wxString("page"));
    properties.SetProperty("FieldType", wxString("page"));
    properties.SetProperty("Field-Page number", page);
    properties.SetProperty("Field-Section start", false);
    return field;
}

// Cross-references that name a print book page put a page number field just in front of the
// bookmark they point at, in whichever section it is; each page name once per run.
int InsertPageNumberFields(qbProject& project, const tsDocumentList& documents, tsProjectCommand* command,
                           std::set<int>& recorded)
{
    struct Reference
    {
        wxString page;
        wxString bookmark;
        long documentId;
    };
    // References are gathered over the whole book before any is resolved, because one may stand in
    // an earlier section than the bookmark it names.
    std::vector<Reference> references;
    // Where each bookmark name first appears, for links that name no section.
    std::map<wxString, long> bookmarkSections;
    ForEachDocumentText<qbTextSectionScrap>(documents, [&](qbTextSectionScrap* section, wxRichTextBuffer& buffer, int) {
        wxRichTextObjectIterator walk;
        walk.Init(&buffer, wxRichTextObjectIterator::Descend | wxRichTextObjectIterator::AllObjects);
        for (bool on = walk.FirstObject(); on; on = walk.NextObject()) {
            wxRichTextObject* object = walk.GetObject();
            if (IsSpecialObject(object, "bookmark")) {
                const wxString name = wxRichTextBookmarkObjectTemplate::GetBookmarkName(
                    wxRichTextSpecialObject(object, wxString()));
                // emplace leaves an existing entry alone, so with "intro" in sections 4 and 9, met
                // in that order, the name stays with section 4. Paragraph anchors below share the
                // same map and the same rule.
                if (!name.empty() && !InsideFieldContent(object, &buffer))
                    bookmarkSections.emplace(name, section->GetId());
                continue;
            }
            if (wxDynamicCast(object, wxRichTextParagraph)) {
                const wxString id = object->GetProperties().GetPropertyString("Id");
                if (!id.empty() && !InsideFieldContent(object, &buffer))
                    bookmarkSections.emplace(id, section->GetId());
                continue;
            }
            // No InsideFieldContent test here: a cross-reference within a note counts as well.
            // Only the place it points at must lie in the running text.
            if (!IsSpecialObject(object, "cross-ref"))
                continue;
            const wxRichTextSpecialObject special(object, wxString());
            Reference reference;
            reference.page = special.GetProperty("Field-Page number");
            if (reference.page.empty() ||
                !qbRichTextCrossRefFieldTemplate::ParseCrossRefLink(special.GetProperty("Field-Link"),
                                                                    reference.bookmark, reference.documentId))
                continue;
            references.push_back(reference);
        }
    });

    // A section's text held open while references are resolved, so that several fields go into one
    // buffer and the section is stored once. An entry with a null buffer marks a document that
    // can't be used.
    struct Target
    {
        qbTextSectionScrap* section = nullptr;
        std::unique_ptr<wxRichTextBuffer> buffer;
        bool changed = false;
    };
    std::map<long, Target> targets;
    // Gives the section's buffer, loading it on first use, or null. The entry is made before the
    // checks, so a failure is remembered too: a second link to an unlisted document 7 finds the
    // empty entry and gives up at once. The returned pointer stays good while other sections are
    // added, since std::map does not move its elements.
    const auto textOf = [&](long documentId) -> Target* {
        auto found = targets.find(documentId);
        if (found != targets.end())
            return found->second.buffer ? &found->second : nullptr;
        Target& target = targets[documentId];
        // Only a book section: a link into some other document puts no page of the book there.
        const auto listed =
            std::find_if(documents.begin(), documents.end(),
                         [documentId](tsDocument* document) { return document->GetId() == documentId; });
        auto* section = listed == documents.end() ? nullptr : wxDynamicCast(*listed, qbTextSectionScrap);
        if (!section)
            return nullptr;
        if (!section->IsLoaded())
            section->LoadContent();
        if (!section->IsLoaded())
            return nullptr;
        // Pending edits are saved before the text is read: StoreRewrittenDocument later saves
        // without the editor's copy, and they would be missing from the result.
        if (section->IsModified())
            section->Save(tsSAVE_NO_PROMPT);
        auto buffer = std::make_unique<wxRichTextBuffer>();
        if (!section->LoadIntoBuffer(*buffer, nullptr)) {
            buffer->SetStyleSheet(nullptr);
            return nullptr;
        }
        target.section = section;
        target.buffer = std::move(buffer);
        return &target;
    };

    std::set<wxString> handled;
    int inserted = 0;
    for (const Reference& reference : references) {
        // A page counts as handled only once its field is in. If the first reference to page "12"
        // names a bookmark that can't be found, the second may still place it, and a third is then
        // skipped.
        if (handled.count(reference.page))
            continue;
        long documentId = reference.documentId;
        // -1 stands for a link that names no section; the first section carrying the bookmark is
        // taken instead.
        if (documentId == -1) {
            const auto known = bookmarkSections.find(reference.bookmark);
            if (known == bookmarkSections.end())
                continue;
            documentId = known->second;
        }
        Target* target = textOf(documentId);
        if (!target)
            continue;
        wxRichTextObject* carrier = FindBookmarkCarrier(*target->buffer, reference.bookmark);
        if (!carrier)
            continue;
        // A paragraph anchor is the paragraph itself: its page begins with it.
        auto* paragraph = wxDynamicCast(carrier, wxRichTextParagraph);
        // The field goes in front of the bookmark object itself, or in front of the first child of
        // an anchored paragraph. Null here means an anchored paragraph without children, where the
        // field is appended.
        wxRichTextObject* before =
            paragraph ? (paragraph->GetChildCount() ? paragraph->GetChild(0) : nullptr) : carrier;
        // The insertion needs a paragraph as the direct parent; a bookmark held by anything else
        // gets no field.
        if (!paragraph)
            paragraph = wxDynamicCast(carrier->GetParent(), wxRichTextParagraph);
        if (!paragraph)
            continue;
        // Created only when its paragraph is certain, so none of the early exits above leaves a
        // field without an owner.
        wxRichTextField* field = MakePageNumberField(reference.page);
        if (before)
            paragraph->InsertChild(field, before);
        else
            paragraph->AppendChild(field);
        // Inserting a child directly does not renumber the text positions, so the ranges are
        // recalculated before the buffer is searched again or stored.
        target->buffer->UpdateRanges();
        target->changed = true;
        handled.insert(reference.page);
        ++inserted;
    }
    // Storing waits until every reference is resolved and follows the book's order, not the order
    // of ids in the map. Sections that were loaded but got no field are not written.
    for (tsDocument* document : documents) {
        auto found = targets.find(document->GetId());
        if (found == targets.end() || !found->second.buffer)
            continue;
        Target& target = found->second;
        if (target.changed)
            StoreRewrittenDocument(project, target.section, *target.buffer, command, recorded);
        // The buffer does not own its style sheet; the pointer is dropped before the buffers are
        // destroyed with the map.
        target.buffer->SetStyleSheet(nullptr);
    }
    return inserted;
}

} // namespace

// Runs whatever operations the shared cleanup options have enabled and returns the number of
// changes, 0 for a read-only project or when nothing is enabled. It shows no dialog itself;
// CleanUpFormatting sets the options beforehand and reports afterwards.
int RunCleanupOperations(qbProject& project, wxString& log, wxWindow* parent)
{
    wxUnusedVar(parent);
    CreateCleanupOptionDefinitions();
    if (project.IsReadOnly() || NoCleanupOperationEnabled())
        return 0;
    project.Save(tsSAVE_NO_PROMPT);

    tsDocumentList documents;
    std::vector<int> depths;
    project.GetBookSections(documents, depths);
    wxRichTextStyleSheet* projectSheet = project.GetCurrentStyleSheet();

    // May be null, and the run then goes ahead without undo. All steps share the command and the
    // set of recorded ids, so a section changed by both the clean-up and the bookmark removal
    // keeps one snapshot, taken before the first change.
    tsProjectCommand* command = StartRewriteCommand(project, _("Formatting Cleanup"));
    std::set<int> recorded;

    // Styles the repairs make land in the project's sheet: the project must keep them with the text.
    const auto styleCount = [projectSheet]() {
        return projectSheet ? projectSheet->GetParagraphStyleCount() + projectSheet->GetCharacterStyleCount()
                            : size_t(0);
    };
    const size_t stylesBefore = styleCount();

    int total = 0;
    ForEachDocumentText<qbTextSectionScrap>(documents, [&](qbTextSectionScrap* section, wxRichTextBuffer& buffer, int converted) {
        // Objects converted while loading count as changes. With 0 repairs and 3 conversions the
        // section is still stored and the total grows by 3; otherwise the conversions would be
        // lost with the buffer.
        const int changes =
            CleanUpDocument(project, &buffer, projectSheet, section->GetStyleSheet(), log) + converted;
        buffer.SetStyleSheet(nullptr);
        if (changes <= 0)
            return;
        total += changes;
        StoreRewrittenDocument(project, section, buffer, command, recorded);
    });
    // This step and the next load the sections again, so they work on the text the previous step
    // stored. Bookmarks go first, and page number fields are then placed at those that remain.
    if (IsCleanupOperationEnabled(qbCleanup::RemoveUnusedBookmarks))
        total += RemoveUnusedBookmarks(project, documents, command, recorded);
    if (IsCleanupOperationEnabled(qbCleanup::InsertPageNumberFields))
        total += InsertPageNumberFields(project, documents, command, recorded);

    // Compared only after all steps have run: 50 styles before and 51 now means the sheet grew,
    // even if no section was rewritten.
    if (styleCount() != stylesBefore)
        project.SetModified(true);

    // The command is submitted or deleted here and must not be touched afterwards.
    FinishRewriteCommand(project, command);
    return total;
}

// True means the run took place, even with 0 changes. A read-only project, a cancelled dialog or
// an empty choice of operations gives false.
bool CleanUpFormatting(qbProject& project, wxWindow* parent)
{
    if (project.IsReadOnly())
        return false;
    // The options live outside this function and outlast it, so operations enabled by an earlier
    // run are switched off before the dialog opens.
    CreateCleanupOptionDefinitions();
    DisableCleanupOperations();

    qbQuobeProjectData& data = project.GetProjectData();
    // The dialog works on the shared options, so the project's stored substitution lists are
    // copied in first and read back once it closes.
    SetCleanupOptionString(qbCleanup::SubstituteMissingStyles, qbCleanup::ParagraphStyles,
                           data.m_missingParagraphStyleSubstitutions);
    SetCleanupOptionString(qbCleanup::SubstituteMissingStyles, qbCleanup::CharacterStyles,
                           data.m_missingCharacterStyleSubstitutions);

    int answer = wxID_CANCEL;
    {
        qbAdvancedDocumentCleanupDialog dialog(parent, CleanupDialogId, _("Document Cleanup"),
                                               project.GetCurrentStyleSheet(), AdvancedUndoIsOn());
        answer = dialog.ShowModal();
    }

    // The lists are kept whichever button closed the dialog.
    const wxString paragraphStyles =
        GetCleanupOptionString(qbCleanup::SubstituteMissingStyles, qbCleanup::ParagraphStyles);
    const wxString characterStyles =
        GetCleanupOptionString(qbCleanup::SubstituteMissingStyles, qbCleanup::CharacterStyles);
    // Compared before the assignments below, which would make both sides equal. A project whose
    // lists did not change is not marked as modified.
    if (paragraphStyles != data.m_missingParagraphStyleSubstitutions ||
        characterStyles != data.m_missingCharacterStyleSubstitutions)
        project.SetModified(true);
    data.m_missingParagraphStyleSubstitutions = paragraphStyles;
    data.m_missingCharacterStyleSubstitutions = characterStyles;

    if (answer != wxID_OK || NoCleanupOperationEnabled())
        return false;

    wxString log;
    int changes = 0;
    {
        // The message stays up as long as this object lives; the block ends it before the result
        // prompt appears.
        wxBusyInfo busy(_("Please wait, cleaning up book..."), parent);
        changes = RunCleanupOperations(project, log, parent);
    }
    tsProjectManager::Prompt(wxString::Format(_("Number of changes: %d"), changes), _("Formatting Cleanup"),
                             wxOK | wxICON_INFORMATION, parent);
    // The report follows the count only when the clean-up wrote something to the log; bookmark
    // removal and page number fields add nothing to it.
    if (!log.empty()) {
        qbDiagnosticsDialog report(parent, OperationsDialogId, _("Formatting Cleanup"), _("&Operations:"),
                                   log);
        report.ShowModal();
    }
    return true;
}
