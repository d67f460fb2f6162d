#pragma once

// What the builders of the special pages share: questions asked with the progress window out of
// the way, the text of a page or section read from its editor or its stored content and written
// back, and the tests and titles every page uses.

#include "richtextutils/tsRichTextDocument.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "ui/wxProgressNotifier.h"

#include <wx/progdlg.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

#include <functional>

class qbBuildConfiguration;
class qbProject;
class qbSectionProperties;
class tsDocument;
class wxWindow;

// A message box through the project manager's prompt path, on the window's top-level parent.
int Ask(const wxString& message, const wxString& caption, long style, wxWindow* parent);
// Whether the configuration's section tags let the section into the book.
bool PassesSectionTags(const qbBuildConfiguration& configuration, const qbSectionProperties& properties);
// The title through the string table of the build or of the configuration.
wxString TranslatedTitle(qbProject& project, const qbBuildConfiguration* configuration, const wxString& title);
// Through the project manager when there is one, so that views and the navigator follow.
void DeleteSection(tsDocument* document);
// A special page that is missing: made at once, or after the question when interactive. Null when
// the user said no or cancelled, or when it could not be made (which an interactive run is told).
tsDocument* FindOrMakeSpecialPage(bool interactive, wxProgressNotifier* progress, wxWindow* parent,
                                  const wxString& caption, const wxString& question, const wxString& failure,
                                  const std::function<tsDocument*()>& make);

// A question asked during an update is asked with the progress window out of the way, and the
// window comes back afterwards.
class ProgressHidden
{
public:
    explicit ProgressHidden(wxProgressNotifier* progress)
    {
        auto* standard = wxDynamicCast(progress, wxStandardProgressNotifier);
        m_dialog = standard ? standard->GetDialog() : nullptr;
        if (m_dialog && m_dialog->IsShown())
            m_dialog->Hide();
        else
            m_dialog = nullptr;
    }
    ~ProgressHidden()
    {
        if (m_dialog)
            m_dialog->Show();
    }
    ProgressHidden(const ProgressHidden&) = delete;
    ProgressHidden& operator=(const ProgressHidden&) = delete;

private:
    wxProgressDialog* m_dialog = nullptr;
};

// The text of a rich-text document as an update rewrites it: read from the editor when the
// document is shown in one, else from its stored content, and written back the same way.
class DocumentText
{
public:
    explicit DocumentText(tsRichTextDocument* document) : m_document(document)
    {
        auto* view = wxDynamicCast(document->GetView(), tsRichTextDocumentView);
        m_ctrl = view ? view->GetEditorCtrl() : nullptr;
        if (m_ctrl) {
            m_buffer.Copy(m_ctrl->GetBuffer());
            m_read = true;
            return;
        }
        if (!document->IsLoaded())
            m_loadedHere = document->LoadContent() && document->IsLoaded();
        m_read = document->IsLoaded() && document->LoadIntoBuffer(m_buffer, nullptr);
    }
    ~DocumentText()
    {
        if (m_loadedHere && !m_document->IsModified())
            m_document->UnloadContent();
        m_buffer.SetStyleSheet(nullptr);
    }
    DocumentText(const DocumentText&) = delete;
    DocumentText& operator=(const DocumentText&) = delete;

    bool IsRead() const { return m_read; }
    wxRichTextBuffer& GetBuffer() { return m_buffer; }

    // In an editor the whole text is replaced as one action the user can undo.
    void Store(const wxString& actionName)
    {
        m_buffer.UpdateRanges();
        if (m_ctrl) {
            m_ctrl->SetFocusObject(&m_ctrl->GetBuffer());
            m_ctrl->BeginBatchUndo(actionName);
            m_ctrl->SelectAll();
            m_ctrl->DeleteSelection();
            m_ctrl->GetBuffer().InsertParagraphsWithUndo(0, m_buffer, m_ctrl, 0);
            m_ctrl->EndBatchUndo();
            m_ctrl->Refresh();
        } else {
            m_document->StoreFromBuffer(m_buffer);
        }
        m_document->SetModified(true);
    }

private:
    tsRichTextDocument* m_document;
    tsRichTextEditorCtrl* m_ctrl = nullptr;
    wxRichTextBuffer m_buffer;
    bool m_read = false;
    bool m_loadedHere = false;
};

class qbFixedLayoutDocument;
// Runs update on the text of each text box of a fixed-layout page, in box order, loading the page
// for the walk when needed; update answers whether it changed the text. A page whose text changed
// is marked modified; one loaded here and left unchanged is unloaded again.
void UpdateFixedLayoutTexts(qbFixedLayoutDocument& page,
                            const std::function<bool(wxRichTextBuffer&)>& update);
