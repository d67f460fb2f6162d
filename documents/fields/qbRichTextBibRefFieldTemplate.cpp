/*
 * Turns bibliography citation fields into visible text and keeps their labels and entry data in
 * step with the current project. ExpandObject puts text runs in front of the field's object,
 * UpdateObjectName has the project format the citation and stores the label, PrepareEditing
 * refreshes the entry from the project's databases, and InsertFieldInteractively builds a new
 * field from a chosen entry. These four look up the current project and have a path for when there
 * is none. Entries pass between property sets and wxRichTextBibRef through temporary special
 * objects.
 */
#include "documents/fields/qbRichTextBibRefFieldTemplate.h"

#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "richtextutils/bibliography/wxRichTextBibInfo.h"
#include "richtextutils/bibliography/wxRichTextBibRef.h"
#include "richtextutils/bibliography/wxRichTextBibliographyNewRefDialog.h"
#include "richtextutils/tlProperties.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>

#include <memory>

namespace {

const char* const kCustomCitation = "Custom citation";
const char* const kExpanded = "_Expanded";

// Gives null when there is no manager, no current project or a project of another class, so
// callers must test the result.
qbProject* CurrentProject()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
}

wxRichTextBibRef EntryOf(const tlProperties& properties)
{
    wxRichTextSpecialObject special;
    special.GetProperties() = properties;
    wxRichTextBibRef entry;
    entry.ReadFromSpecialObject(special);
    return entry;
}

void WriteEntry(const wxRichTextBibRef& entry, tlProperties& properties)
{
    wxRichTextSpecialObject special;
    // Starting from a copy of the given properties carries over those the entry does not write
    // when the set is assigned back.
    special.GetProperties() = properties;
    entry.WriteToSpecialObject(special);
    properties = special.GetProperties();
}

// One run of citation text before the field, in the citation's character style and, when it has
// one, linked to its entry.
void InsertRun(wxRichTextParagraph* paragraph, wxRichTextObject* before, const wxString& text,
               const wxString& style, const wxString& url, const wxString& linkStyle, bool links)
{
    auto* run = new wxRichTextPlainText(text, paragraph);
    wxRichTextAttr attributes = before->GetAttributes();
    // The run takes the look of the field but not its link; otherwise a prefix, separator or
    // postfix would become a link whenever the field had one.
    attributes.SetFlags(attributes.GetFlags() & ~wxTEXT_ATTR_URL);
    attributes.SetURL(wxString());
    if (!style.empty())
        attributes.SetCharacterStyleName(style);
    if (!url.empty() && links) {
        wxRichTextLinkSpec link(url);
        if (!style.empty())
            link.SetCharacterStyle(style);
        if (!linkStyle.empty())
            link.SetLinkStyle(linkStyle);
        attributes.SetURL(link.Format());
    }
    run->SetAttributes(attributes);
    // Each run goes directly before the field, so the runs read in the order of the calls. The
    // paragraph owns the run from here on.
    paragraph->InsertChild(run, before);
}

} // namespace

// With a project, the custom text is used when the citation is empty, or when it is not empty
// itself and the project uses custom citations. Without one, the citation comes first and the
// custom text only fills in for an empty one. The result can be empty; UpdateObjectName then falls
// back to the template's name.
wxString qbRichTextBibRefFieldTemplate::GetCitationText(const tlProperties& objectProperties,
                                                         const qbProject* project)
{
    const wxString citation = objectProperties.GetString("Citation");
    const wxString custom = objectProperties.GetString(wxString("Field-") + kCustomCitation);
    if (project) {
        if (citation.empty() || (!custom.empty() && project->GetProjectData().m_bibInfo.m_useCustomCitations))
            return custom;
        return citation;
    }
    return citation.empty() ? custom : citation;
}

wxString qbRichTextBibRefFieldTemplate::GetHTMLStart(const wxRichTextSpecialObject&, wxRichTextObject*, int,
                                                     wxRichTextParagraphLayoutBox*, wxRichTextHTMLAdvHandler*)
{
    return wxString();
}

// Paths that write nothing also return true: expansion switched off, no parent paragraph, or
// citations hidden by the project. The pieces go in as prefix, citation, merged citations,
// postfix. A prefix "see ", citation "[1]", separator "; " and following citation "[2]" give "see
// [1]; [2]".
bool qbRichTextBibRefFieldTemplate::ExpandObject(wxRichTextSpecialObject& special, wxRichTextObject* object,
                                                 int)
{
    if (GetOptions().GetBool("NoExpansion"))
        return true;
    auto* paragraph = object ? wxDynamicCast(object->GetParent(), wxRichTextParagraph) : nullptr;
    if (!paragraph)
        return true;
    wxRichTextBibRef entry;
    entry.ReadFromSpecialObject(special);
    const wxString custom = entry.GetFieldString(kCustomCitation);

    qbProject* project = CurrentProject();
    const wxRichTextBibInfo* settings = project ? &project->GetProjectData().m_bibInfo : nullptr;
    if (settings && !settings->m_showCitations)
        return true;
    bool links = true;
    wxString linkStyle;
    if (project) {
        qbBuildConfiguration* configuration = project->GetBuildConfiguration();
        // The project's build configuration is preferred and the current one stands in for it;
        // with neither, links stay on.
        if (!configuration)
            configuration = project->GetCurrentConfiguration();
        if (configuration)
            links = configuration->GetBool("Generate URLs");
        linkStyle = project->GetProjectData().m_linkStyles.GetCategoryLinkStyle("Bibliographic citation");
    }

    wxString text = entry.GetCitation();
    bool usesCustom = false;
    // With no project, a non-empty custom citation is taken outright; with one, the setting must
    // allow it unless the citation is empty. Custom text stands alone: usesCustom suppresses the
    // prefix and postfix below.
    if (text.empty() || (!custom.empty() && (!settings || settings->m_useCustomCitations))) {
        text = custom;
        usesCustom = true;
    }
    const wxString style = object->GetProperties().GetPropertyString("Citation style");
    const wxString separator = settings ? settings->m_citationSeparator : wxString("; ");
    const bool merge = settings && settings->m_mergeCitations;

    if (!entry.GetCitationPrefix().empty() && !usesCustom)
        InsertRun(paragraph, object, entry.GetCitationPrefix(), style, wxString(), linkStyle, links);
    if (!text.empty())
        InsertRun(paragraph, object, text, style, entry.GetURL(), linkStyle, links);
    if (merge) {
        // The citations that follow this one directly are written here, after a separator.
        wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().Find(object);
        if (node)
            node = node->GetNext();
        for (; node; node = node->GetNext()) {
            wxRichTextObject* next = node->GetData();
            // The first sibling that is not this kind of field ends the group, so even a text run
            // holding one space keeps two citations apart.
            if (next->GetProperties().GetPropertyString("object-name") != GetName())
                break;
            wxRichTextSpecialObject nextSpecial;
            nextSpecial.ReadFromObject(next);
            wxRichTextBibRef following;
            following.ReadFromSpecialObject(nextSpecial);
            // A merged citation brings its text and link only; its own prefix and postfix are not
            // written here.
            wxString nextText = following.GetCitation();
            if (nextText.empty())
                nextText = following.GetFieldString(kCustomCitation);
            if (!text.empty()) {
                InsertRun(paragraph, object, separator, style, wxString(), linkStyle, links);
                InsertRun(paragraph, object, nextText, style, following.GetURL(), linkStyle, links);
            }
            next->GetProperties().SetProperty(kExpanded, true);
        }
    }
    if (!entry.GetCitationPostfix().empty() && !usesCustom)
        InsertRun(paragraph, object, entry.GetCitationPostfix(), style, wxString(), linkStyle, links);
    return true;
}

// There is no value to compute: the text shown for the field is set by UpdateObjectName, and the
// properties stay untouched.
bool qbRichTextBibRefFieldTemplate::UpdateValue(const wxString&, tlProperties&)
{
    return true;
}

bool qbRichTextBibRefFieldTemplate::UpdateObjectName(tlProperties& objectProperties)
{
    if (GetName().empty())
        return false;
    qbProject* project = CurrentProject();
    if (project) {
        wxRichTextBibRef entry = EntryOf(objectProperties);
        // Citation numbers below 1 are raised to 1 for formatting: 0 becomes 1, while 7 stays 7.
        project->GetProjectData().m_bibInfo.FormatCitation(entry, nullptr, std::max(1, entry.GetCitationNumber()));
        WriteEntry(entry, objectProperties);
    }
    wxString shown = GetCitationText(objectProperties, project);
    if (shown.empty())
        shown = GetName();
    objectProperties.SetString("FieldObjectNameOverride", shown);
    return true;
}

bool qbRichTextBibRefFieldTemplate::PrepareEditing(tlProperties& objectProperties)
{
    qbProject* project = CurrentProject();
    if (!project)
        return true;
    wxRichTextBibRef entry = EntryOf(objectProperties);
    const wxString shortName = entry.GetFieldString("Short name");
    const wxRichTextBibInfo& settings = project->GetProjectData().m_bibInfo;
    for (size_t i = 0; i < settings.GetDatabaseCount(); ++i) {
        const wxRichTextBibRefDB* database = settings.GetDatabase(i);
        // The databases are tried in order and the first that knows the short name supplies the
        // fields. With no match the properties stay as they were.
        const int at = database->FindEntry(shortName);
        if (at < 0)
            continue;
        entry.SetFields(database->GetItem(size_t(at))->GetFields());
        WriteEntry(entry, objectProperties);
        break;
    }
    return true;
}

bool qbRichTextBibRefFieldTemplate::InsertFieldInteractively(wxRichTextCtrl* control, const wxString& caption)
{
    qbProject* project = CurrentProject();
    if (!control || !project || project->GetProjectData().m_bibInfo.GetDatabaseCount() == 0)
        return wxRichTextBibRefFieldTemplate::InsertFieldInteractively(control, caption);
    wxRichTextBibliographyNewRefDialog dialog(wxGetTopLevelParent(control), 10000, _("Insert Citation"));
    dialog.SetBibInfo(&project->GetProjectData().m_bibInfo);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // The properties object from the dialog is owned here and deleted on return; the entry is
    // filled from it before that.
    std::unique_ptr<wxRichTextProperties> chosen(dialog.GetProperties());
    wxRichTextBibRef entry;
    entry.SetFields(*chosen);
    tlProperties objectProperties;
    WriteEntry(entry, objectProperties);
    // The formatted citation and label must be in the properties before they are handed over to be
    // written at the caret.
    UpdateObjectName(objectProperties);
    return WriteFieldAtCaret(control, objectProperties);
}

bool qbRichTextBibRefFieldTemplate::PropertyAffectsOthers(const tlProperties&, const wxString& property) const
{
    return property == "Type";
}
