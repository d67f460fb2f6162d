#pragma once

// Rewriting the stored text of many documents in one run (clean-up, applied presets): each text
// loaded for the time it takes, the changed ones stored and saved at once, with the text as it was
// kept for one undo step of the whole run.

#include "framework/tsDocument.h"

#include <wx/richtext/richtextbuffer.h>

#include <set>

class qbProject;
class qbRichTextScrap;
class tsProjectCommand;

// The advanced setting "Advanced undo": whole-project runs are one undoable step.
bool AdvancedUndoIsOn();

// The run's undo step, or none: with the setting off, without a command processor or while
// recording is suspended. The caller submits it with FinishRewriteCommand.
tsProjectCommand* StartRewriteCommand(qbProject& project, const wxString& name);
// Submits the step when a document went into it, else discards it.
void FinishRewriteCommand(qbProject& project, tsProjectCommand* command);

// The rewritten text becomes the document's content and is saved at once; an open editor shows it.
void StoreRewrittenDocument(qbProject& project, qbRichTextScrap* document, wxRichTextBuffer& buffer,
                            tsProjectCommand* command, std::set<int>& recorded);

// Every document of the kind in turn with its text in a buffer, loaded for the call when it was not
// and released again afterwards unless it is open or changed. The action also gets the number of
// objects the loading converted.
template <typename Kind, typename Action> void ForEachDocumentText(const tsDocumentList& documents, Action action)
{
    for (tsDocument* document : documents) {
        auto* text = wxDynamicCast(document, Kind);
        if (!text)
            continue;
        const bool wasLoaded = text->IsLoaded();
        if (!wasLoaded)
            text->LoadContent();
        if (!text->IsLoaded())
            continue;
        if (text->IsModified())
            text->Save(tsSAVE_NO_PROMPT);
        wxRichTextBuffer buffer;
        int converted = 0;
        if (text->LoadIntoBuffer(buffer, &converted))
            action(text, buffer, converted);
        buffer.SetStyleSheet(nullptr);
        if (!wasLoaded && !text->GetView() && !text->IsModified())
            text->UnloadContent();
    }
}
