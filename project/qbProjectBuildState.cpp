/*
 * Keeps the records a project gathers during a build and works out which string table a build
 * uses. A configuration's two name lists are split at "|", looked up in the project's own tables
 * and in the program-wide ones, and either merged into the caller's table or answered with a
 * pointer to an existing one. The program-wide tables must be registered before a lookup can find
 * anything in them; until then every global name counts as not found.
 */
#include "foundation/StringHelpers.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "ui/wxStringTable.h"

namespace {

// Returns a reference to the static pointer itself, so the setter can assign through it. Only the
// pointer is kept, so the tables must outlive their registration.
const wxStringTables*& GlobalTables()
{
    static const wxStringTables* tables = nullptr;
    return tables;
}

wxArrayString SplitTableNames(const wxString& names)
{
    // Both an empty setting and "(none)" give an empty list, whereas "A|B" gives two names.
    if (names.empty() || names == "(none)")
        return wxArrayString();
    return TokenizeTrimmed(names, "|");
}

const wxStringTable* FindIn(const wxStringTables* tables, const wxString& name)
{
    return tables ? tables->FindTable(name) : nullptr;
}

void MergeNamedTables(wxStringTable& target, const wxStringTables* tables, const wxArrayString& names)
{
    // Names without a table are skipped silently. The tables are merged in the order listed.
    for (const wxString& name : names) {
        if (const wxStringTable* table = FindIn(tables, name))
            target.Merge(*table, true);
    }
}

void SetMetadataKeywords(wxStringTable& target, const ebBasicInfo& info)
{
    const struct
    {
        const char* name;
        wxString value;
    } keywords[] = {
        {"TITLE", info.GetTitle()},
        {"ID", info.GetIdentifier()},
        {"LANGUAGE", info.GetLanguage()},
        {"AUTHOR", info.GetAuthor()},
        {"CONTRIBUTORS", info.GetContributors()},
        {"PUBLISHER", info.GetPublisher()},
        {"URL", info.GetURL()},
        {"SUBJECT", info.GetSubject()},
        {"DESCRIPTION", info.GetDescription()},
        {"DATE", info.GetDate()},
        {"RIGHTS", info.GetRights()},
        {"COVERAGE", info.GetCoverage()},
        {"TYPE", info.GetType()},
        {"FORMAT", info.GetFormat()},
        {"SOURCE", info.GetSource()},
        {"RELATION", info.GetRelation()},
    };
    // Every keyword is set, even when the project has no value for it, so the entry then exists
    // with empty text.
    for (const auto& keyword : keywords)
        target.SetString(keyword.name, keyword.value);
}

} // namespace

void qbProject::BeginBuildMessages()
{
    // Builds can nest: at depth 0 the lists are cleared and the depth becomes 1, while a second
    // call inside it keeps the messages gathered so far and raises the depth to 2. The link state
    // is reset at each level.
    if (m_buildMessageDepth == 0) {
        m_buildMessagesComplete = false;
        m_buildMessages.Clear();
        m_allBuildMessages.Clear();
    }
    ResetBuildLinkState();
    ++m_buildMessageDepth;
}

void qbProject::AddUsedNames(const wxArrayString& names)
{
    // The name serves as its own key, so a repeated name leaves one entry.
    for (const wxString& name : names)
        m_buildState.m_usedFontNames[name] = name;
}

void qbProject::AddReportedBackgroundStyle(const wxString& name)
{
    m_buildState.m_reportedBackgroundStyles[name] = name;
}

void qbProject::SetGlobalStringTables(const wxStringTables* tables)
{
    GlobalTables() = tables;
}

const wxStringTables* qbProject::GetGlobalStringTables()
{
    return GlobalTables();
}

bool qbProject::BuildStringTable(wxStringTable& target, const wxStringTable*& result,
                                 const wxString& projectNames, const wxString& globalNames, bool keywords,
                                 const qbQuobeProjectData* data)
{
    // Without explicit data the project's current settings are used.
    const qbQuobeProjectData& projectData = data ? *data : m_data;
    const wxArrayString projectList = SplitTableNames(projectNames);
    const wxArrayString globalList = SplitTableNames(globalNames);
    const wxStringTables* globalTables = GetGlobalStringTables();
    // A single name may be answered by the stored table itself, which avoids a copy.
    const wxStringTable* singleProject =
        projectList.size() == 1 ? projectData.m_stringTables.FindTable(projectList[0]) : nullptr;
    const wxStringTable* singleGlobal =
        globalList.size() == 1 ? FindIn(globalTables, globalList[0]) : nullptr;

    // With keywords the result is always the target, because the metadata has to be written
    // somewhere. The order is metadata, global tables, then project tables, and entries already in
    // the target are not cleared first.
    if (keywords) {
        SetMetadataKeywords(target, projectData.m_basicInfo);
        MergeNamedTables(target, globalTables, globalList);
        MergeNamedTables(target, &projectData.m_stringTables, projectList);
        result = &target;
        return true;
    }
    // One project name and one global name need merging only when both are found. With just one of
    // them found, the branch below points straight at it.
    if (projectList.size() > 1 || globalList.size() > 1 || (singleProject && singleGlobal)) {
        while (target.GetCount() > 0)
            target.RemoveAt(target.GetCount() - 1);
        MergeNamedTables(target, globalTables, globalList);
        MergeNamedTables(target, &projectData.m_stringTables, projectList);
        result = &target;
    } else if (singleProject || singleGlobal) {
        // The result now points into the project's or the global tables, so it is valid only as
        // long as they are, and the target stays untouched. If neither table was found, the result
        // keeps whatever the caller put there.
        result = singleProject ? singleProject : singleGlobal;
    }
    return true;
}

bool qbProject::GetConfigurationStringTable(wxStringTable& target, const wxStringTable*& result,
                                            const qbBuildConfiguration* configuration, bool keywords,
                                            const qbQuobeProjectData* data)
{
    wxString projectNames;
    wxString globalNames;
    // Without a configuration both names stay empty, so only the metadata keywords can supply
    // entries.
    if (configuration) {
        projectNames = configuration->GetString("Project string table");
        globalNames = configuration->GetString("Global string table");
    }
    return BuildStringTable(target, result, projectNames, globalNames, keywords, data);
}
