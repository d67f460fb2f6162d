#include "build/prepare/SpecialSections.h"

#include "build/BookSections.h"
#include "build/prepare/TagObjects.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/qbTagFilter.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsProjectManager.h"
#include "project/MessageLinks.h"
#include "project/qbBookGeneration.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/wxTableOfContents.h"
#include "richtextutils/StyledParagraphs.h"
#include "richtextutils/templates/FootnoteNumbering.h"
#include "richtextutils/templates/wxRichTextFootnotesInfo.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "ui/wxProgressNotifier.h"
#include "ui/wxStringTable.h"

#include <wx/intl.h>
#include <wx/progdlg.h>
#include <wx/window.h>

#include <memory>
#include <set>

const char* const kUpdateDocumentTask = "Update Document";

namespace {

const int kContentsHelpTopic = 1008;

int Ask(const wxString& message, const wxString& caption, long style, wxWindow* parent)
{
    wxWindow* top = parent ? wxGetTopLevelParent(parent) : nullptr;
    if (tsProjectManager* manager = tsProjectManager::Get())
        return manager->ShowMessage(message, caption, style, top);
    return tsProjectManager::ShowMessageBox(message, caption, style, top);
}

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

// Announces an update step in the "Update Document" task; false when the user cancelled.
bool Announce(wxProgressNotifier* progress, wxWindow* parent, int step, const wxString& message)
{
    if (!progress)
        return true;
    wxProgressNotifierTask* task = progress->FindTask(kUpdateDocumentTask);
    if (!task) {
        // The notifier of a generation was made for its own tasks: the update joins it.
        task = progress->AddTask(kUpdateDocumentTask);
        task->SetRange(5);
    }
    if (!progress->IsStarted())
        progress->Start(progress->GetDefaultParent() ? progress->GetDefaultParent() : parent, -1);
    progress->StartTask(task);
    return progress->Update(step, message, nullptr);
}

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

bool PassesSectionTags(const qbBuildConfiguration& configuration, const qbSectionProperties& properties)
{
    qbTagFilter filter;
    filter.AddIncludeTags(configuration.GetString("Include sections matching tags"));
    filter.AddExcludeTags(configuration.GetString("Exclude sections matching tags"));
    filter.AddItemTags(properties.m_sectionTags);
    return filter.Matches();
}

// Notes collected from this section that lie in content the configuration leaves out are taken
// off the list again.
void DropExcludedNotes(const wxRichTextBuffer& text, wxRichTextFootnoteArray& notes, size_t firstOfSection,
                       const wxRichTextFootnotesInfo& settings, const qbBuildConfiguration& configuration)
{
    wxRichTextBuffer filtered;
    filtered.Copy(text);
    if (ApplyConditionalContent(&filtered, &filtered, configuration) == 0)
        return;
    wxRichTextFootnoteArray kept;
    int counter = 1;
    settings.NumberFootnotes(counter, &filtered, 0, wxString(), kept, -1, -1, nullptr,
                             wxRichTextFootnotesInfo::NumberAsEndnotes, false, false);
    std::set<wxString> keptBookmarks;
    for (size_t i = 0; i < kept.GetCount(); ++i)
        keptBookmarks.insert(kept[i].m_bookmark1);
    for (size_t i = notes.GetCount(); i > firstOfSection; --i)
        if (!keptBookmarks.count(notes[i - 1].m_bookmark1))
            notes.RemoveAt(i - 1);
}

void ReportUnreadableSection(qbProject& project, const tsDocument& section)
{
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

wxString TranslatedTitle(qbProject& project, const qbBuildConfiguration* configuration, const wxString& title)
{
    if (const wxStringTable* inForce = project.GetStringTableInForce())
        return inForce->GetString(title);
    if (!configuration)
        return title;
    wxStringTable table;
    const wxStringTable* result = &table;
    if (!project.GetConfigurationStringTable(table, result, const_cast<qbBuildConfiguration*>(configuration),
                                             false) ||
        !result)
        return title;
    return result->GetString(title);
}

void DeleteSection(tsDocument* document)
{
    if (tsProjectManager* manager = tsProjectManager::Get()) {
        manager->DeleteDocument(document);
        return;
    }
    document->RemoveFromParent();
    document->DeleteDocument(0);
}

} // namespace

int CollectEndnotes(const tsDocumentList& documents, wxRichTextFootnoteArray& notes,
                    const wxRichTextFootnotesInfo& settings, wxRichTextStyleSheet* styleSheet,
                    qbProject* project, const qbBuildConfiguration* configuration)
{
    // In footnote mode every note stays with its section: the page has nothing to list.
    if (!settings.m_endnotesMode)
        return 0;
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
        if (guide == "toc" || guide == "index" || guide == "notes")
            continue;
        if (configuration && !PassesSectionTags(*configuration, properties))
            continue;
        ++ordinal;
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
        if (rewritten > 0)
            text.Store(_("Endnotes"));
    }
    return static_cast<int>(notes.GetCount() - before);
}

bool qbProject::WriteEndnotesPage(wxRichTextFootnotesInfo& settings, const wxRichTextFootnoteArray& notes,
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

    const wxString title = TranslatedTitle(*this, GetCurrentConfiguration(), settings.m_footnoteTitle);
    wxRichTextAttr titleLink;
    titleLink.SetURL("bookmark:endnotes");
    AppendStyledParagraph(buffer, settings.m_footnoteTitleStyle, title, titleLink);
    if (!title.empty() && document->GetTitle() != title)
        document->SetTitle(title);

    wxString previousSection;
    for (size_t i = 0; i < notes.GetCount(); ++i) {
        const wxRichTextFootnote& note = notes[i];
        if (!settings.m_endnotesGroupStyle.empty() && (i == 0 || note.m_sectionTitle != previousSection))
            AppendStyledParagraph(buffer, settings.m_endnotesGroupStyle, note.m_sectionTitle,
                                  wxRichTextAttr());
        previousSection = note.m_sectionTitle;
        AppendFootnoteBody(&buffer, settings, tlProperties(), note);
    }
    text.Store(_("Endnotes"));
    return true;
}

bool qbProject::BuildEndnotesPage(wxWindow* parent, bool interactive, wxProgressNotifier* progress,
                                  qbQuobeProjectData* data)
{
    qbQuobeProjectData& record = data ? *data : GetProjectData();
    wxRichTextFootnotesInfo& settings = record.m_footnotesInfo;
    tsDocument* page = FindEndnotesSection(*this);
    tsDocumentList sections;
    std::vector<int> depths;
    GetBookSections(sections, depths);

    const wxString caption = _("Build Endnotes Page");
    if (!page) {
        bool create = !interactive;
        if (interactive) {
            ProgressHidden hidden(progress);
            const int answer = Ask(_("Quobe could not find an endnotes section with the guide type "
                                     "'notes'.\nInsert a new endnotes document?"),
                                   caption, wxYES_NO | wxCANCEL | wxICON_QUESTION, parent);
            if (answer == wxCANCEL)
                return false;
            create = answer == wxYES;
        }
        if (create) {
            // Listed in the navigator but not opened: the update goes on with the page closed.
            page = CreateEndnotesSection(*this, _("Endnotes"), false);
            if (!page) {
                if (interactive) {
                    ProgressHidden hidden(progress);
                    Ask(_("Sorry, could not create endnotes page."), caption, wxOK | wxICON_INFORMATION,
                        parent);
                }
                return false;
            }
            settings.m_endnotesDocId = page->GetId();
            SetModified(true);
        }
        if (!page)
            return false;
    }

    qbBuildConfiguration* configuration = GetBuildConfiguration();
    if (!configuration)
        configuration = GetCurrentConfiguration();
    // The notes' own automatic styles stay with the notes rather than being merged into the
    // project's sheet as a side effect of a rebuild.
    wxRichTextStyleSheet* sheet = nullptr;
    wxRichTextFootnoteArray notes;
    // The first pass finds out whether there are notes at all; the second numbers them with the
    // page's id, so that every citation links to the page. Only the second reports unreadable
    // sections, so that each is reported once.
    if (CollectEndnotes(sections, notes, settings, sheet, nullptr, configuration) > 0) {
        settings.m_endnotesDocId = page->GetId();
        notes.Clear();
        const int count = CollectEndnotes(sections, notes, settings, sheet, this, configuration);
        const bool written = WriteEndnotesPage(settings, notes, page, data);
        if (written && interactive) {
            ProgressHidden hidden(progress);
            Ask(wxString::Format(_("Quobe found %d endnotes."), count), _("Endnotes Page Rebuilt"),
                wxOK | wxICON_INFORMATION, parent);
        }
        SetModified(true);
        return written;
    }

    if (interactive) {
        ProgressHidden hidden(progress);
        if (Ask(_("Quobe did not find any endnotes.\nDelete the existing endnotes page?"), caption,
                wxYES_NO | wxICON_QUESTION, parent) == wxYES) {
            DeleteSection(page);
            settings.m_endnotesDocId = -1;
            SetModified(true);
        }
    }
    return true;
}

bool qbProject::UpdateSpecialSections(wxWindow* parent, const qbUpdateOptions* options,
                                      wxProgressNotifier* progress, bool interactive)
{
    qbQuobeProjectData& data = GetProjectData();
    wxTablesOfContent& tables = data.m_tablesOfContents;
    qbUpdateOptions chosen;
    if (options) {
        chosen = *options;
    } else {
        chosen.index = data.m_indexInfo.m_autoBuild;
        chosen.endnotes = data.m_footnotesInfo.m_autoBuildFootnotes && data.m_footnotesInfo.m_endnotesMode;
        chosen.fields = data.m_outlineStyles.m_autoUpdate;
    }

    int step = 0;
    // Included content and fields share one option; there is no included content to refresh yet,
    // so that step only reports.
    if (chosen.fields && !Announce(progress, parent, step++, _("Updating includes...")))
        return false;
    if (chosen.endnotes) {
        if (!Announce(progress, parent, step++, _("Building endnotes...")))
            return false;
        BuildEndnotesPage(parent, interactive, progress);
    }
    if (chosen.bibliography && !Announce(progress, parent, step++, _("Building bibliography...")))
        return false;
    if (chosen.index && !Announce(progress, parent, step++, _("Building index...")))
        return false;
    if (chosen.fields) {
        if (!Announce(progress, parent, step++, _("Updating fields and numbering...")))
            return false;
        UpdateBookFields();
    }
    if (options && chosen.drawings && !Announce(progress, parent, step++, _("Updating drawing objects...")))
        return false;

    wxArrayString clashes;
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
            ebEpubError message(ebEpubError::Warning, wxString());
            message.SetSource(ebEpubError::SourceProgram);
            message.SetText(_("duplicate properties in your tables of contents"),
                            "duplicate properties in your tables of contents");
            message.FormatPrefix("Quobe");
            message.SetTip(listed + "\n\n" + correct);
            message.AddLink(MakeProjectPropertiesLink("Indexes"));
            message.AddLink(MakeHelpTopicLink(_("Building a table of contents"), kContentsHelpTopic));
            AddBuildMessage(message);
        }
    }

    for (size_t i = 0; i < tables.GetCount(); ++i) {
        const wxTOCInfo& info = tables.GetItem(i).GetTOCInfo();
        const bool wanted =
            options ? (i == 0 ? chosen.contents : chosen.customContents) : info.m_autoGenerateTable;
        if (wanted && !Announce(progress, parent, step, wxString::Format(_("Building %s..."), info.m_name)))
            return false;
    }
    return true;
}

bool qbProject::UpdateDocument(wxWindow* parent, qbUpdateOptions* options, wxProgressNotifier* progress,
                               bool interactive)
{
    if (options && interactive && options->drawings) {
        const int answer = Ask(_("Override existing PNG images?"), _("Update Drawing Objects"),
                               wxYES_NO | wxCANCEL | wxICON_QUESTION, parent);
        if (answer == wxCANCEL)
            return false;
        options->overwriteImages = answer == wxYES;
    }

    std::unique_ptr<wxProgressNotifier> own;
    wxProgressNotifier* notifier = progress;
    if (!notifier && !qbBuildHost::Get().IsQuietRun() && wxTheApp && wxTheApp->IsGUI()) {
        own = std::make_unique<wxStandardProgressNotifier>(
            wxString::Format(_("Updating document %s..."), GetTitle()), _("Updating Document"),
            wxPN_CAN_ABORT, parent);
        notifier = own.get();
    }
    if (notifier) {
        wxProgressNotifierTask* task = notifier->AddTask(kUpdateDocumentTask);
        task->SetRange(options ? 6 : 5);
        task->SetMessage(_("Updating document"));
    }

    // The steps translate titles through the configuration's string table while they run.
    wxStringTable table;
    const bool ownTable = !GetStringTableInForce();
    if (ownTable) {
        const wxStringTable* result = &table;
        GetConfigurationStringTable(table, result, GetCurrentConfiguration(), false);
        SetStringTableInForce(const_cast<wxStringTable*>(result));
    }
    const bool done = UpdateSpecialSections(parent, options, notifier, interactive);
    if (ownTable)
        SetStringTableInForce(nullptr);
    if (own)
        own->End();
    return done;
}

void InstallAutomaticBookUpdate()
{
    qbProject::SetContentPreparation([](qbProject& project, wxWindow* parent, wxProgressNotifier* progress) {
        return project.IsReadOnly() || project.UpdateSpecialSections(parent, nullptr, progress, false);
    });
}
