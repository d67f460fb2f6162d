/*
 * Refreshes the sections whose text is taken from a section of another project file.
 * UpdateIncludedContent goes through the book sections, passes over those that name no source and
 * lets CopyFromSource open the source project and copy the text. A refreshed section is saved
 * unless the project is read-only. A failure is reported for that section, as a dialog or as a
 * build message, and the loop goes on with the next.
 */
#include "build/qbBookBuilder.h"

#include "build/EpubBookChecks.h"
#include "build/prepare/SpecialSectionSupport.h"
#include "build/qbBookGeneration.h"
#include "documents/qbSectionProperties.h"
#include "documents/qbTextSectionScrap.h"
#include "project/MessageLinks.h"
#include "project/ebEpubError.h"
#include "project/qbProject.h"
#include "richtextutils/tsRichTextDocumentView.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <memory>

namespace {

// Both the file and the section must be named; an id of -1 stands for no section.
bool IncludesContent(const qbSectionProperties& properties)
{
    return !properties.m_includeFileName.empty() && properties.m_includeSectionId != -1;
}

// How messages name the source section: its title when one was stored, else its id.
wxString SourceDescription(const qbSectionProperties& properties)
{
    if (!properties.m_includeSectionTitle.empty())
        return "\"" + properties.m_includeSectionTitle + "\"";
    return wxString::Format("%ld", long(properties.m_includeSectionId));
}

// The source project is read from its file, so a section naming this very project would read
// back what this run is about to replace; each refresh would copy the last one's result.
bool IsThisProject(const qbProject& project, const wxString& path)
{
    const wxString own = project.GetFilename();
    // A project without a file name matches nothing. SameAs normalises both paths, so two
    // spellings of one file are recognised.
    return !own.empty() && wxFileName(own).SameAs(wxFileName(path));
}

// The text of the source section, copied into the section; the failure detail when it cannot be.
bool CopyFromSource(qbProject& project, qbTextSectionScrap& section, const wxString& path, wxString& detail)
{
    const qbSectionProperties& properties = section.GetProperties();
    // Checked before the file is opened, so the project never reads itself.
    if (IsThisProject(project, path)) {
        detail = wxString::Format(_("A document cannot include content from its own project %s."), path);
        return false;
    }
    // Holds the source project open until the copy is done; the section found in it below must not
    // be used after that.
    std::unique_ptr<qbIncludedProject> opened;
    // A missing file leaves this null and so ends in the same message as a file that cannot be
    // opened.
    if (wxFileName::FileExists(path))
        opened = qbBuildHost::Get().OpenIncludedProject(path);
    qbProject* source = opened ? opened->GetProject() : nullptr;
    if (!source) {
        detail = wxString::Format(_("Sorry, could not open file %s."), path);
        return false;
    }
    auto* from = wxDynamicCast(source->FindDocumentById(properties.m_includeSectionId), qbTextSectionScrap);
    if (!from || !from->IsBookSection()) {
        detail = wxString::Format(_("Could not find document %s."), SourceDescription(properties));
        return false;
    }
    // Success from LoadContent is not enough; the section must also report itself as loaded.
    if (!from->IsLoaded() && (!from->LoadContent() || !from->IsLoaded())) {
        detail = wxString::Format(_("Could not load %s."), SourceDescription(properties));
        return false;
    }
    section.CopyContentFrom(*from, false);
    return true;
}

} // namespace

// The result is true even when sections failed; failures show only in the dialogs or build
// messages. The progress window is used only to hide it while a dialog is open.
bool qbBookBuilder::UpdateIncludedContent(bool interactive, wxProgressNotifier* progress, wxWindow* parent)
{
    tsDocumentList sections;
    std::vector<int> depths;
    m_project.GetBookSections(sections, depths, false, 9999, false, false);
    const bool readOnly = m_project.IsReadOnly();
    const wxString hint = _("You may need to specify the source document again, via document properties.");
    // Kept untranslated, because the build message takes both the translated and the original
    // text.
    const char* const failure = "could not include content for document \"%s\".";

    for (tsDocument* document : sections) {
        auto* section = wxDynamicCast(document, qbTextSectionScrap);
        if (!section)
            continue;
        // A section not in memory is asked from the records stored before its text: almost none
        // includes content, and the pages decode the text later anyway.
        if (section->IsLoaded()) {
            // Pending edits of each loaded section are written first, including those of sections
            // that include nothing.
            if (section->IsModified() && !readOnly)
                section->Save(tsSAVE_NO_PROMPT);
        } else if (section->ReadStoredProperties() && !IncludesContent(section->GetProperties())) {
            // Skipped without decoding the text. If the stored properties cannot be read, the next
            // branch loads the section in full and decides from that.
            continue;
        } else if (!section->LoadContent() || !section->IsLoaded()) {
            continue;
        } else if (!IncludesContent(section->GetProperties())) {
            // Loaded only to look at its properties, so it is released again.
            section->UnloadContent();
            continue;
        }
        // Decides for sections that were already in memory; the other branches have checked this
        // by now.
        if (!IncludesContent(section->GetProperties()))
            continue;

        qbSectionProperties& properties = section->GetProperties();
        const wxString path = properties.GetIncludeFilePath(&m_project);
        wxString detail;
        if (CopyFromSource(m_project, *section, path, detail)) {
            // In a read-only project the copied text stays in memory only and no file is written.
            if (!readOnly) {
                // Stores the path that was actually found, so the next refresh starts from it.
                if (properties.m_includeFileName != path)
                    properties.m_includeFileName = path;
                section->SetModified(true);
                section->Save(tsSAVE_NO_PROMPT);
            }
            // An open editor holds its own copy of the text and would go on showing the old
            // content.
            if (auto* view = wxDynamicCast(section->GetView(), tsRichTextDocumentView))
                view->LoadEditorFromDocument();
            if (!interactive)
                qbBuildHost::Get().LogMessage(
                    wxString::Format(_("Included content from %s: \"%s\" in document \"%s\""), path,
                                     properties.m_includeSectionTitle, section->GetTitle()),
                    false);
            continue;
        }

        const wxString text = wxString::Format(wxGetTranslation(failure), section->GetTitle());
        if (interactive) {
            ProgressHidden hidden(progress);
            // The dialog shows only the general text and the hint; the detailed reason goes into
            // the tip of the build message.
            Ask(_("Warning") + ": " + text + "\n\n" + hint,
                wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Quobe"), wxOK | wxICON_INFORMATION, parent);
        } else {
            ebEpubError message(ebEpubError::Warning, wxString());
            message.SetSource(ebEpubError::SourceProgram);
            message.SetText(text, wxString::Format(failure, section->GetTitle()));
            message.FormatPrefix("Quobe");
            message.SetPosition(-1);
            message.SetDocumentId(section->GetId());
            message.SetTip(detail + "\n\n" + hint);
            // Leads to the document properties, where the hint tells the user to name the source
            // again.
            message.AddLink(MakeDocumentPropertiesLink(&m_project, section->GetId(), wxString()));
            m_project.AddBuildMessage(message);
        }
    }
    return true;
}
