/*
 * Carries out, undoes and redoes changes to a project's settings by exchanging the record held in
 * the command state with the project's own. Do and Undo share one exchange routine and differ only
 * in which list of section properties they restore afterwards. While it runs, a file-wide counter
 * marks the change as in progress, and submitting a settings command is refused. A submission
 * takes over the states it is given, fills in the settings state, names the command and hands it
 * to the project's command processor.
 */
#include "project/qbProjectCommand.h"

#include "framework/DocumentSnapshots.h"
#include "project/ProjectAppServices.h"
#include "project/ProjectUndoServices.h"
#include "project/qbCommandProcessor.h"
#include "project/qbProject.h"

#include <wx/intl.h>
#include <wx/richtext/richtextbuffer.h>

#include <algorithm>

namespace {

const char* const kModificationDate = "Modification date";
const char* const kLastModifiedBy = "Last modified by";

// A count rather than a flag, so a nested exchange ending does not clear the mark of the outer
// one.
int g_applying = 0;

// Marks an exchange as running and suspends command recording for its lifetime. Being tied to
// scope, both are undone in reverse order on every way out, and copying is barred so that each
// start has exactly one end.
class ApplyingScope
{
public:
    ApplyingScope()
    {
        ++g_applying;
        tsProjectCommand::SuspendRecording();
    }
    ~ApplyingScope()
    {
        tsProjectCommand::ResumeRecording();
        --g_applying;
    }
    ApplyingScope(const ApplyingScope&) = delete;
    ApplyingScope& operator=(const ApplyingScope&) = delete;
};

// The names of the project's build configurations in their order.
wxArrayString ConfigurationNames(const qbProject* project)
{
    return project ? project->GetProjectData().m_configurations.GetNames() : wxArrayString();
}

wxString CurrentConfigurationName(const qbProject* project)
{
    const wxArrayString names = ConfigurationNames(project);
    const int index = project->GetCurrentConfigurationIndex();
    // An index outside the list, such as -1, gives an empty name.
    return index >= 0 && index < static_cast<int>(names.size()) ? names[index] : wxString();
}

// A scope without flags exchanges the whole record, so everything is refreshed as well.
bool IsSet(const qbProjectChangeFlags& flags, qbProjectChangeGroup group)
{
    return flags.MeansAll() || flags.Has(group);
}

tsDocument* ContentFolder(qbProject* project)
{
    // The folder the project already holds is preferred; otherwise it is looked up by its id,
    // where -1 means that there is none.
    if (tsDocument* folder = project->GetContentFolder())
        return folder;
    return project->GetContentFolderId() == -1 ? nullptr
                                               : project->FindDocumentById(project->GetContentFolderId());
}

} // namespace

qbDocumentPropertyChanges::qbDocumentPropertyChanges(int kind, int documentId, wxObject* properties)
    : m_kind(kind), m_documentId(documentId), m_properties(properties)
{
}

qbDocumentPropertyChanges::~qbDocumentPropertyChanges()
{
    delete m_properties;
}

qbProjectCommandState::qbProjectCommandState(const qbQuobeProjectData& data, const qbProjectUndoScope& scope,
                                             qbProject* project)
    : tsProjectCommandStateBase(qbSTATE_PROJECT_PROPERTIES), m_scope(scope), m_project(project)
{
    m_data.SetDefaults();
    m_data.Copy(data);
}

qbProjectCommandState::~qbProjectCommandState() = default;

bool qbProjectCommandState::IsApplying()
{
    return g_applying > 0;
}

bool qbProjectCommandState::Do()
{
    // After this exchange the state holds the replaced settings, which is what the next Undo
    // needs. Calls therefore have to alternate between Do and Undo.
    Apply(m_redoList);
    return true;
}

bool qbProjectCommandState::Undo()
{
    Apply(m_undoList);
    return true;
}

void qbProjectCommandState::Apply(const qbDocumentPropertyChangesList& restoreList)
{
    if (m_kind != qbSTATE_PROJECT_PROPERTIES || !m_project)
        return;
    // Declared before anything is changed and alive until the function returns, so the refreshes
    // and section restores below also count as part of this command.
    ApplyingScope applying;
    qbQuobeProjectData& current = m_project->GetProjectData();
    const qbProjectChangeFlags flags = m_scope.GetFlags();

    qbQuobeProjectData replaced;
    // Saved before the project's record is overwritten, and limited to the parts in the scope; it
    // becomes the held record further down.
    replaced.CopyFrom(current, flags);
    // The index, the name and the style sheet comparison must all be taken before the exchange,
    // since afterwards the project already has the new values.
    const int previousIndex = m_project->GetCurrentConfigurationIndex();
    const wxString previousConfiguration = CurrentConfigurationName(m_project);
    const bool scrapsSheetChanged = m_data.m_scrapsStyleSheet != current.m_scrapsStyleSheet;

    // Who changed the project last, and when, is history rather than a setting: it stays.
    std::vector<wxVariant> keptMetadata;
    // A label the project lacks is not kept, so a value for it in the incoming record is left as
    // it comes.
    for (const char* label : {kModificationDate, kLastModifiedBy}) {
        const int index = current.m_metadataProperties.Find(label);
        if (index != wxNOT_FOUND)
            keptMetadata.push_back(current.m_metadataProperties[index]);
    }

    current.CopyFrom(m_data, flags);
    for (const wxVariant& value : keptMetadata)
        current.m_metadataProperties.SetProperty(value);

    // The second half of the exchange: the held record is now the version just replaced.
    m_data.SetDefaults();
    m_data.Copy(replaced);

    m_project->SetModified(true);

    if (IsSet(flags, qbPROJECT_CHANGE_STYLES) || scrapsSheetChanged) {
        // The renames are applied before the documents are updated, and swapped only after both,
        // ready for the next exchange in the opposite direction.
        m_scope.ApplyStyleRenames(m_project);
        if (!m_scope.m_changedStyleSheets.IsEmpty())
            m_project->UpdateDocumentStyleSheets(m_scope.m_changedStyleSheets, true, nullptr);
        m_scope.SwapStyleRenames();
    }

    // The palette's inspector, the book files panel and the find dialog's presets would follow
    // the exchanged parts here; none of those windows exists yet.
    if (IsSet(flags, qbPROJECT_CHANGE_SHORTCUTS) || scrapsSheetChanged)
        qbProjectAppServices::Get().UpdateProjectCustomisations(m_project);

    if (IsSet(flags, qbPROJECT_CHANGE_CONFIGURATIONS) ||
        (!m_scope.m_configurationName.empty() && m_scope.m_configurationName != previousConfiguration)) {
        // A configuration named in the scope wins; otherwise the one that was current is looked up
        // again by name. If B was current at index 1 of A, B, C and the exchange gives B, A, C, it
        // is found at 0 and the index is set to 0.
        const wxString wanted =
            m_scope.m_configurationName.empty() ? previousConfiguration : m_scope.m_configurationName;
        const wxArrayString names = ConfigurationNames(m_project);
        // The search is case-sensitive. A name that is gone falls back to the first configuration,
        // or to -1 when the list is empty, which leaves the index alone.
        int index = names.Index(wanted, true);
        if (index == wxNOT_FOUND)
            index = names.IsEmpty() ? -1 : 0;
        // The current configuration follows its name, wherever the exchange moved it.
        if (index != -1 && index != previousIndex)
            m_project->SetCurrentConfigurationIndex(index);
        // The scope now remembers the configuration that was left, so the next exchange switches
        // back to it.
        if (!m_scope.m_configurationName.empty())
            m_scope.m_configurationName = previousConfiguration;
    }

    // The writing goals' footnote counting and the bibliography's sources decide whether the book
    // is counted again or its citations renewed; neither is part of the settings record yet.

    if (!restoreList.empty())
        RestoreSectionProperties(restoreList);
}

void qbProjectCommandState::RecordSectionProperties(qbProject* project, qbDocumentPropertyChangesList& list,
                                                    int kind)
{
    // Cleared before the checks, so a missing project or folder leaves an empty list rather than
    // old entries.
    list.clear();
    if (!project)
        return;
    tsDocument* folder = ContentFolder(project);
    if (!folder)
        return;
    std::vector<tsDocument*> documents;
    CollectDocumentTree(folder, documents);
    for (tsDocument* document : documents) {
        // The collected tree can contain the folder itself, which is not a section. Documents that
        // yield no copy of their properties are left out too.
        if (document == folder)
            continue;
        if (wxObject* properties =
                document ? qbProjectUndoServices::Get().CloneSectionProperties(document) : nullptr)
            list.push_back(std::make_unique<qbDocumentPropertyChanges>(kind, document->GetId(), properties));
    }
}

void qbProjectCommandState::PruneUnchangedDocuments()
{
    // The index advances only when an entry is kept, because erasing moves the next one into its
    // place. With sections 4, 7 and 9 in both lists and only 7 changed, 4 goes at index 0, 7 stays
    // there, and 9 goes at index 1, leaving 7 in each list.
    for (size_t i = 0; i < m_redoList.size();) {
        const qbDocumentPropertyChanges& after = *m_redoList[i];
        auto before = std::find_if(m_undoList.begin(), m_undoList.end(), [&after](const auto& entry) {
            return entry->GetDocumentId() == after.GetDocumentId();
        });
        // An entry without a counterpart, or without properties on either side, cannot be compared
        // and stays.
        if (before != m_undoList.end() && after.GetProperties() && (*before)->GetProperties() &&
            qbProjectUndoServices::Get().SectionPropertiesEqual(*after.GetProperties(),
                                                                *(*before)->GetProperties())) {
            m_undoList.erase(before);
            m_redoList.erase(m_redoList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void qbProjectCommandState::RestoreSectionProperties(const qbDocumentPropertyChangesList& list)
{
    for (const auto& entry : list) {
        // A section deleted since the change has nothing to take the properties back.
        tsDocument* document = m_project->FindDocumentById(entry->GetDocumentId());
        if (document && entry->GetProperties())
            qbProjectUndoServices::Get().RestoreSectionProperties(document, entry->GetKind(),
                                                                  *entry->GetProperties());
    }
}

qbProjectCommand::qbProjectCommand(const wxString& name, qbProject* project, bool doneAlready)
    : tsProjectCommand(name, doneAlready), m_project(project)
{
}

qbProjectCommand::qbProjectCommand(const wxString& name, const qbQuobeProjectData& data,
                                   const qbProjectUndoScope& scope, qbProject* project, bool doneAlready)
    : tsProjectCommand(name, doneAlready), m_project(project)
{
    AddState(new qbProjectCommandState(data, scope, project));
}

qbProjectCommandState* qbProjectCommand::GetPropertiesState() const
{
    // The command may carry states of other kinds, so the type is tested for each.
    for (tsProjectCommandStateBase* state : GetStates()) {
        if (auto* properties = dynamic_cast<qbProjectCommandState*>(state))
            return properties;
    }
    return nullptr;
}

bool qbProject::SubmitPropertiesCommand(const qbQuobeProjectData& other, const qbProjectUndoScope& scope,
                                        const wxString& name, bool doneAlready, qbProjectCommandState* state,
                                        std::vector<tsProjectCommandStateBase*>* extraStates)
{
    // Ownership is taken before any check, so a refused submission still frees the state and the
    // extras. The caller must not use them afterwards, whatever the result.
    std::unique_ptr<qbProjectCommandState> ownedState(state);
    std::vector<std::unique_ptr<tsProjectCommandStateBase>> ownedExtras;
    if (extraStates) {
        for (tsProjectCommandStateBase* extra : *extraStates)
            ownedExtras.emplace_back(extra);
        // Emptied so that the caller's list keeps no pointers to states it no longer owns.
        extraStates->clear();
    }
    // While a command is being undone or redone, the settings changes it causes are its own; a new
    // command now would also discard the commands after the current one, among them the one
    // running.
    if (qbProjectCommandState::IsApplying() || !GetCommandProcessor())
        return false;

    // A state passed in has its settings and scope overwritten, but keeps the section property
    // lists recorded in it.
    if (ownedState) {
        ownedState->GetData().SetDefaults();
        ownedState->GetData().Copy(other);
        ownedState->GetScope() = scope;
    } else {
        ownedState = std::make_unique<qbProjectCommandState>(other, scope, this);
    }
    auto* command = new qbProjectCommand(_("Edit Project Properties"), this, doneAlready);
    for (auto& extra : ownedExtras)
        command->AddState(extra.release());
    // The plain pointer is kept because the state is still needed for the description after the
    // command has received it.
    qbProjectCommandState* propertiesState = ownedState.release();
    command->AddState(propertiesState);

    // A given name is used as it is and no descriptions are worked out. Otherwise the differences
    // supply the name, and the general title remains when they yield none.
    if (!name.empty()) {
        command->SetName(name);
    } else {
        wxArrayString descriptions;
        wxArrayString names;
        wxString commandName;
        propertiesState->DescribeChanges(this, descriptions, names, commandName);
        if (!commandName.empty())
            command->SetName(commandName);
        propertiesState->GetDescriptions() = descriptions;
    }
    return GetCommandProcessor()->Submit(command, true);
}
