#include "tools/qbStyleDeletionMultipleChoiceDialog.h"

#include "framework/DocumentSnapshots.h"
#include "framework/tsProject.h"
#include "framework/tsRootDocument.h"
#include "project/qbProject.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/tsRichTextDocument.h"
#include "tools/ebElementEditorDialog.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/sizer.h>

#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(qbStyleDeletionMultipleChoiceDialog, wxMultipleChoiceDialog);

namespace {

// The names of the kind's styles that some rich-text document of the project uses; a document read
// only for this is put away again, so that a long book is not kept whole in memory.
wxArrayString UsedStyleNames(qbProject& project, int kind)
{
    wxArrayString paragraphs;
    wxArrayString characters;
    wxArrayString boxes;
    wxArrayString lists;
    std::vector<tsDocument*> documents;
    if (tsDocument* root = project.GetProjectRoot())
        CollectDocumentTree(root, documents);
    for (tsDocument* document : documents) {
        auto* text = wxDynamicCast(document, tsRichTextDocument);
        if (!text)
            continue;
        // An open editor may hold styles its stored content does not have yet.
        if (wxRichTextBuffer* editor = text->GetEditorBuffer()) {
            CollectUsedStyleNames(editor, paragraphs, characters, boxes, lists);
            continue;
        }
        const bool wasLoaded = text->IsLoaded();
        if (!wasLoaded && !text->LoadContent())
            continue;
        wxRichTextBuffer buffer;
        if (text->LoadIntoBuffer(buffer, nullptr))
            CollectUsedStyleNames(&buffer, paragraphs, characters, boxes, lists);
        buffer.SetStyleSheet(nullptr);
        if (!wasLoaded && !text->GetView() && !text->IsModified())
            text->UnloadContent();
    }
    switch (kind) {
    case 1:
        return paragraphs;
    case 2:
        return characters;
    case 3:
        return lists;
    case 4:
        return boxes;
    default: {
        wxArrayString all = paragraphs;
        for (const wxArrayString* names : {&characters, &lists, &boxes})
            for (const wxString& name : *names)
                all.Add(name);
        return all;
    }
    }
}

} // namespace

void qbStyleDeletionMultipleChoiceDialog::Init()
{
    m_project = nullptr;
    m_styleSheet = nullptr;
    m_styleType = -1;
}

void qbStyleDeletionMultipleChoiceDialog::CreateControls()
{
    wxMultipleChoiceDialog::CreateControls();
    auto* unused = new wxButton(this, ID_CHECK_UNUSED, _("Check &Unused Styles"));
    ebSetControlHelp(unused, _("Click to check all styles not used in the project."));
    m_buttonColumn->Add(unused, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    unused->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CheckUnusedStyles(); });
}

void qbStyleDeletionMultipleChoiceDialog::CheckUnusedStyles()
{
    if (!m_project || !m_styleSheet || m_styleType < 0 || !m_checkList)
        return;
    const wxArrayString used = UsedStyleNames(*m_project, m_styleType);
    for (unsigned i = 0; i < m_checkList->GetCount(); ++i) {
        if (used.Index(m_checkList->GetString(i), true) == wxNOT_FOUND)
            m_checkList->Check(i, true);
    }
}
