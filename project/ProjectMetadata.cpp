/*
 * Lists, reads and writes metadata by field key. Book keys are answered from the project's
 * ebBasicInfo. Standard project keys are first turned into a label, and their entry is stored
 * under that label; custom entries are stored under the key itself. Reader and writer both try the
 * standard table before the custom entries, so a custom entry named "notes" is hidden by the
 * standard one. Keys and categories compare exactly, letter case included.
 */
#include "project/ProjectMetadata.h"

#include "foundation/TextConversions.h"
#include "framework/tsProjectManager.h"
#include "project/qbProject.h"

#include <wx/richtext/richtextbuffer.h>

// These texts are the names the entries are stored under, so each has to stay equal to its label
// in kProjectKeys; otherwise code using the constant and fields using the key would reach
// different entries.
const char* const qbMETADATA_TITLE = "Title";
const char* const qbMETADATA_SUBJECT = "Subject";
const char* const qbMETADATA_CREATOR = "Creator";
const char* const qbMETADATA_ORIGINAL_CREATOR = "Original creator";
const char* const qbMETADATA_CREATION_DATE = "Creation date";

namespace {

const char* const kBookKeys[] = {"title",      "author",   "date",        "publisher",    "subject",
                                 "identifier", "language", "description", "contributors", "url",
                                 "rights",     "coverage", "format",      "relation"};

struct ProjectKey
{
    const char* key;
    const char* label;
};

const ProjectKey kProjectKeys[] = {
    {"title", "Title"},
    {"subject", "Subject"},
    {"language", "Language"},
    {"creator", "Creator"},
    {"original-creator", "Original creator"},
    {"modified-by", "Last modified by"},
    {"creation-date", "Creation date"},
    {"modification-date", "Modification date"},
    {"notes", "Notes"},
    {"version", "Version"},
    {"keywords", "Keywords"},
    {"tags", "Tags"},
};

bool IsBookKey(const wxString& key)
{
    for (const char* bookKey : kBookKeys) {
        if (key == bookKey)
            return true;
    }
    return false;
}

// Gives the label the entry is stored under, so "modified-by" gives "Last modified by". Null means
// the key is not a standard one, and the callers then turn to the custom entries.
const char* FindProjectLabel(const wxString& key)
{
    for (const ProjectKey& entry : kProjectKeys) {
        if (key == entry.key)
            return entry.label;
    }
    return nullptr;
}

} // namespace

wxString GetMetadataEntryText(const wxRichTextProperties& properties, const wxString& label)
{
    int index = properties.Find(label);
    if (index == wxNOT_FOUND)
        return wxString();
    const wxVariant& value = properties[index];
    // A date value needs its own formatting; GetString would give wxVariant's text form of it
    // instead of the ISO one.
    if (value.GetType() == "datetime")
        return FormatISODateTimeT(value.GetDateTime());
    return value.GetString();
}

void GetMetadataKeys(const wxString& category, wxArrayString& keys)
{
    if (category == "metadata") {
        for (const char* key : kBookKeys)
            keys.Add(key);
    } else if (category == "project-metadata") {
        for (const ProjectKey& entry : kProjectKeys)
            keys.Add(entry.key);
        // No project is passed in, so the custom names come from the manager's current one. With
        // no manager, or a current project of another class, the list ends after the standard
        // keys.
        tsProjectManager* manager = tsProjectManager::Get();
        tsProject* current = manager ? manager->GetCurrentProject() : nullptr;
        if (auto* project = wxDynamicCast(current, qbProject)) {
            const wxRichTextProperties& custom = project->GetProjectData().m_customMetadataProperties;
            for (size_t i = 0; i < custom.GetCount(); ++i)
                keys.Add(custom[i].GetName());
        }
    }
}

// On false, value is left untouched. A standard project key whose entry is absent still gives true
// with an empty text, whereas an absent custom key gives false.
bool GetMetadataValue(qbProject* project, const wxString& key, const wxString& category, wxString& value)
{
    if (!project)
        return false;
    const qbQuobeProjectData& data = project->GetProjectData();
    if (category == "metadata") {
        const ebBasicInfo& info = data.m_basicInfo;
        const struct
        {
            const char* key;
            wxString (ebBasicInfo::*get)() const;
        } bookKeys[] = {
            {"title", &ebBasicInfo::GetTitle},
            {"author", &ebBasicInfo::GetAuthor},
            {"date", &ebBasicInfo::GetDate},
            {"publisher", &ebBasicInfo::GetPublisher},
            {"subject", &ebBasicInfo::GetSubject},
            {"language", &ebBasicInfo::GetLanguage},
            {"description", &ebBasicInfo::GetDescription},
            {"contributors", &ebBasicInfo::GetContributors},
            {"url", &ebBasicInfo::GetURL},
            {"rights", &ebBasicInfo::GetRights},
            {"coverage", &ebBasicInfo::GetCoverage},
            {"format", &ebBasicInfo::GetFormat},
            {"relation", &ebBasicInfo::GetRelation},
        };
        for (const auto& entry : bookKeys) {
            if (key == entry.key) {
                // The inner parentheses are required: a call binds tighter than .*, so the member
                // pointer must be applied to info first.
                value = (info.*entry.get)();
                return true;
            }
        }
        if (key != "identifier")
            return false;
        // A book without an identifier of its own takes the current configuration's.
        value = info.GetIdentifier();
        if (!value.empty())
            return true;
        if (const qbBuildConfiguration* configuration = project->GetCurrentConfiguration()) {
            value = configuration->GetString("Identifier");
            // Only the text up to the first colon is dropped: "isbn:123" becomes "123", but
            // "urn:isbn:123" becomes "isbn:123".
            const int colon = value.Find(':');
            if (colon != wxNOT_FOUND)
                value = value.Mid(colon + 1);
        }
        return true;
    }
    if (category != "project-metadata")
        return false;
    if (const char* label = FindProjectLabel(key)) {
        value = GetMetadataEntryText(data.m_metadataProperties, label);
        return true;
    }
    if (data.m_customMetadataProperties.HasProperty(key)) {
        value = GetMetadataEntryText(data.m_customMetadataProperties, key);
        return true;
    }
    return false;
}

bool SetMetadataValue(qbProject* project, const wxString& key, const wxString& text)
{
    if (!project)
        return false;
    qbQuobeProjectData& data = project->GetProjectData();
    if (IsBookKey(key)) {
        // The book metadata record is written here once the project data holds it.
        return false;
    }
    if (const char* label = FindProjectLabel(key)) {
        // SetProperty stores a string, for the date entries too, so a later read returns this text
        // as it was written.
        data.m_metadataProperties.SetProperty(label, text);
    } else if (data.m_customMetadataProperties.HasProperty(key)) {
        data.m_customMetadataProperties.SetProperty(key, text);
    } else {
        return false;
    }
    project->SetModified(true);
    project->RefreshProjectDisplay();
    return true;
}

wxString GetProjectFileExtension(int formatIndex)
{
    // The table has one entry, so -1, 0 and 5 all give "quobe".
    static const char* const extensions[] = {"quobe"};
    if (formatIndex < 0 || formatIndex >= static_cast<int>(WXSIZEOF(extensions)))
        formatIndex = 0;
    return extensions[formatIndex];
}
