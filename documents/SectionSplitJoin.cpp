#include "documents/SectionSplitJoin.h"

#include <algorithm>

#include "documents/qbTextSectionScrap.h"
#include "framework/DocumentSnapshots.h"
#include "framework/tsProjectCommand.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectStorage.h"
#include "framework/tsView.h"
#include "project/qbLinkResolutionContext.h"
#include "project/qbProject.h"
#include "richtextutils/AutomaticStyles.h"
#include "richtextutils/BufferWalkers.h"
#include "richtextutils/wxRichTextObjectIterator.h"

#include <wx/intl.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <memory>

namespace {

// Recording stays suspended for the whole operation and resumes on every way out.
class RecordingPause
{
public:
    explicit RecordingPause(bool pause) : m_paused(pause)
    {
        if (m_paused)
            tsProjectCommand::SuspendRecording();
    }
    ~RecordingPause()
    {
        if (m_paused)
            tsProjectCommand::ResumeRecording();
    }
    RecordingPause(const RecordingPause&) = delete;
    RecordingPause& operator=(const RecordingPause&) = delete;

private:
    bool m_paused;
};

// The section's stored text; it is loaded first when it was not, and changes are saved first.
bool ReadSection(qbTextSectionScrap& section, wxRichTextBuffer& buffer)
{
    if (!section.IsLoaded() && !section.LoadContent())
        return false;
    if (tsView* view = section.GetView())
        view->TransferToDocument(&section);
    if (section.IsModified())
        section.Save(tsSAVE_NO_PROMPT | tsSAVE_KEEP_VIEW_EDITS);
    return section.LoadIntoBuffer(buffer, nullptr);
}

// The buffer becomes the section's text at once: saved, and shown by its editor when it is open.
void StoreSection(qbTextSectionScrap& section, wxRichTextBuffer& buffer)
{
    section.ReleaseBuffer();
    section.StoreFromBuffer(buffer);
    section.InvalidateCounts();
    section.SetModified(true);
    section.Save(tsSAVE_NO_PROMPT | tsSAVE_KEEP_VIEW_EDITS);
    if (tsView* view = section.GetView()) {
        view->ResetContent();
        view->UpdateFromDocument(&section);
    }
}

// Removes the top-level paragraphs whose start lies before the position (keepAfter) or at or
// after it (not keepAfter). An emptied text keeps one empty paragraph, as every editor text has.
void RemoveParagraphs(wxRichTextBuffer& buffer, long position, bool keepAfter)
{
    buffer.UpdateRanges();
    wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst();
    while (node) {
        wxRichTextObjectList::compatibility_iterator next = node->GetNext();
        wxRichTextObject* child = node->GetData();
        const bool before = child->GetRange().GetStart() < position;
        if (before == keepAfter)
            buffer.RemoveChild(child, true);
        node = next;
    }
    if (buffer.GetChildCount() == 0)
        buffer.AddParagraph(wxEmptyString);
    buffer.UpdateRanges();
    buffer.Invalidate(wxRICHTEXT_ALL);
}

wxArrayString NamedObjects(wxRichTextBuffer& buffer)
{
    wxArrayString names;
    wxArrayString texts;
    CollectBufferObjects(&buffer, names, texts, false);
    return names;
}

tsDocumentList BookSections(qbProject& project)
{
    tsDocumentList sections;
    std::vector<int> depths;
    project.GetBookSections(sections, depths, false, 9999);
    return sections;
}

// A new, empty book section under the parent before the given sibling; listed in the navigator
// when there is one.
qbTextSectionScrap* AddSection(qbProject& project, tsDocument* parent, tsDocument* before,
                               const wxString& title)
{
    std::unique_ptr<tsDocument> made(project.CreateDocumentOfType(wxT("text-section-document")));
    auto* section = wxDynamicCast(made.get(), qbTextSectionScrap);
    if (!section)
        return nullptr;
    made.release();
    section->SetTitle(title);
    section->SetProject(&project);
    section->AddToParent(parent, before);
    section->AttachToProject(&project, 0);
    if (!section->InitialiseNew(0, nullptr)) {
        section->RemoveFromParent();
        section->SetProject(nullptr);
        section->DeleteDocument(0);
        return nullptr;
    }
    if (tsProjectManager* manager = tsProjectManager::Get()) {
        if (parent->GetNavigatorData())
            manager->AddToNavigator(section, parent);
    }
    project.SetModified(true);
    return section;
}

// A step of a command that is carried out as it is added; without a command it is carried out
// and forgotten.
bool RunStep(tsProjectCommand* command, tsProjectCommandState* state)
{
    const bool done = state->Do();
    if (command && done)
        command->AddState(state);
    else
        delete state;
    return done;
}

// Before a link elsewhere is re-pointed, the command keeps that section as it was, so that undoing
// the split or join leaves no link to a section or bookmark that is gone again. The sections the
// command already restores or removes are passed over.
std::function<void(qbTextSectionScrap&)> KeepLinkingSections(qbProject& project, tsProjectCommand* command,
                                                             std::initializer_list<const tsDocument*> restored)
{
    if (!command)
        return nullptr;
    const std::vector<const tsDocument*> skipped(restored);
    return [&project, command, skipped](qbTextSectionScrap& section) {
        if (std::find(skipped.begin(), skipped.end(), &section) != skipped.end())
            return;
        const wxString before = GetDocumentUndoData(&project, &section);
        if (before.empty())
            return;
        auto* content = new tsProjectCommandState(tsSTATE_CONTENT, &project, &section);
        content->SetSnapshotFile(before);
        command->AddState(content);
    };
}

bool Submit(qbProject& project, tsProjectCommand* command)
{
    if (!command)
        return false;
    if (command->GetStates().empty() || !project.GetCommandProcessor()) {
        delete command;
        return false;
    }
    return tsProjectCommand::Submit(&project, command);
}

} // namespace

wxString ProposedSplitTitle(const wxString& selectedText, const wxString& paragraphText)
{
    wxString title = selectedText.empty() ? paragraphText : selectedText;
    for (wxChar blanked : {wxChar('\n'), wxChar('\r'), wxChar('\t'), wxChar(0x1D)})
        title.Replace(wxString(blanked), wxT(" "));
    if (title.Strip(wxString::both).empty())
        return _("Untitled");
    return title;
}

qbTextSectionScrap* SplitSectionAt(qbProject& project, qbTextSectionScrap& source, long position,
                                   const wxString& title, bool advancedUndo)
{
    RecordingPause pause(advancedUndo);
    tsDocument* parent = source.GetParent();
    if (position <= 0 || title.empty() || !parent)
        return nullptr;
    wxRichTextBuffer sourceText;
    if (!ReadSection(source, sourceText))
        return nullptr;
    // What undo puts back into the source, taken before anything changes.
    const bool recording = advancedUndo && project.GetCommandProcessor();
    const wxString beforeSplit = recording ? GetDocumentUndoData(&project, &source) : wxString();

    qbTextSectionScrap* added = AddSection(project, parent, source.GetNextSibling(), title);
    if (!added)
        return nullptr;
    added->SetLoaded(true);
    added->CopyContentFrom(source, true);
    if (added->GetTitle() != title)
        added->SetTitle(title);
    added->GetProperties().m_guideType = wxT("(none)");
    added->GetProperties().m_fileName.clear();
    added->SetModified(true);

    wxRichTextBuffer movedText;
    if (!added->LoadIntoBuffer(movedText, nullptr)) {
        added->Save(tsSAVE_NO_PROMPT);
        return nullptr;
    }
    RemoveParagraphs(movedText, position, true);
    const wxArrayString moved = NamedObjects(movedText);
    StoreSection(*added, movedText);

    tsProjectCommand* command = nullptr;
    if (recording) {
        command = new tsProjectCommand(_("Split Document"), true);
        if (!beforeSplit.empty()) {
            auto* content = new tsProjectCommandState(tsSTATE_CONTENT, &project, &source);
            content->SetSnapshotFile(beforeSplit);
            command->AddState(content);
        }
        command->AddState(new tsProjectCommandState(tsSTATE_ADD, &project, added));
    }

    RemoveParagraphs(sourceText, position, false);
    StoreSection(source, sourceText);

    // A link to the section as a whole leads to its start, which stays in the source.
    RelinkSectionLinks(project, BookSections(project), nullptr, moved, source.GetId(), added->GetId(), false,
                       KeepLinkingSections(project, command, {&source, added}));
    Submit(project, command);
    project.SetModified(true);
    return added;
}

tsDocument* NextDocumentInTree(tsDocument* document)
{
    if (!document)
        return nullptr;
    if (!document->GetChildren().empty())
        return document->GetChildren().front();
    for (tsDocument* at = document; at; at = at->GetParent()) {
        if (tsDocument* next = at->GetNextSibling())
            return next;
    }
    return nullptr;
}

bool JoinNextSection(qbProject& project, qbTextSectionScrap& section, bool advancedUndo)
{
    RecordingPause pause(advancedUndo);
    auto* next = wxDynamicCast(NextDocumentInTree(&section), qbTextSectionScrap);
    if (!next)
        return false;
    wxRichTextBuffer text;
    wxRichTextBuffer appended;
    if (!ReadSection(section, text) || !ReadSection(*next, appended))
        return false;

    const bool recording = advancedUndo && project.GetCommandProcessor();
    tsProjectCommand* command = recording ? new tsProjectCommand(_("Join Document"), true) : nullptr;
    if (command) {
        const wxString beforeJoin = GetDocumentUndoData(&project, &section);
        if (!beforeJoin.empty()) {
            auto* content = new tsProjectCommandState(tsSTATE_CONTENT, &project, &section);
            content->SetSnapshotFile(beforeJoin);
            command->AddState(content);
        }
    }

    // The appended text keeps its looks: the styles it uses come along into this section's sheet.
    wxRichTextStyleSheet* nextSheet = next->GetOwnStyleSheet();
    wxRichTextStyleSheet* ownSheet = section.GetOwnStyleSheet();
    if (nextSheet && ownSheet)
        CopyStyleSheetWithAutomaticStyles(nextSheet, &appended, ownSheet, section.GetProjectStyleSheet());

    const wxArrayString moved = NamedObjects(appended);
    AppendClonedChildren(&appended, &text);
    text.UpdateRanges();
    StoreSection(section, text);

    tsDocumentList others = BookSections(project);
    RelinkSectionLinks(project, others, next, moved, next->GetId(), section.GetId(), true,
                       KeepLinkingSections(project, command, {&section}));

    // The next section's own children come under this one, after its own, before it goes.
    const tsDocumentList children = next->GetChildren();
    for (tsDocument* child : children) {
        if (child->IsModified()) {
            if (tsView* view = child->GetView())
                view->TransferToDocument(child);
            child->Save(tsSAVE_NO_PROMPT | tsSAVE_KEEP_VIEW_EDITS);
        }
        RunStep(command, new tsProjectCommandState(tsSTATE_MOVE, &project, child, &section, nullptr));
    }
    RunStep(command, new tsProjectCommandState(tsSTATE_DELETE, &project, next));
    Submit(project, command);
    project.SetModified(true);
    return true;
}

int RelinkSectionLinks(qbProject&, const tsDocumentList& sections, tsDocument* excluded,
                       const wxArrayString& names, long oldId, long newId, bool startMoved,
                       const std::function<void(qbTextSectionScrap&)>& beforeChange)
{
    int changed = 0;
    for (tsDocument* document : sections) {
        auto* section = wxDynamicCast(document, qbTextSectionScrap);
        if (!section || document == excluded)
            continue;
        const bool wasLoaded = section->IsLoaded();
        wxRichTextBuffer buffer;
        if (!ReadSection(*section, buffer))
            continue;
        const int count = RetargetDocumentLinks(buffer, names, oldId, newId, startMoved);
        if (count > 0) {
            if (beforeChange)
                beforeChange(*section);
            StoreSection(*section, buffer);
            changed += count;
        }
        buffer.SetStyleSheet(nullptr);
        if (!wasLoaded && !section->GetView() && !section->IsModified())
            section->UnloadContent();
    }
    return changed;
}
