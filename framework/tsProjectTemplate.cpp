/*
 * Holds what makes up one kind of project and turns it into project objects, file-dialog filters
 * and stored window settings. Extensions enter through AddExtension, which keeps them in lower
 * case for HasExtension and GetFileFilter. The document templates form one owned list, which the
 * Find methods search in order, so the first match wins. Saving and loading walk the same list and
 * build the same configuration group for each template, so what one writes the other finds.
 */
#include "framework/tsProjectTemplate.h"

#include <wx/config.h>
#include <wx/intl.h>

wxIMPLEMENT_DYNAMIC_CLASS(tsProjectTemplate, wxObject);

// The default extension is stored as given but listed in lower case: "QUO" makes
// GetDefaultExtension answer "QUO" and the filter show "*.quo". The root template is only
// remembered; it joins the owned list through AddDocumentTemplate.
tsProjectTemplate::tsProjectTemplate(wxClassInfo* projectClass, const wxString& description,
                                     const wxString& typeName, const wxString& defaultExtension, int flags,
                                     tsDocumentTemplate* rootTemplate)
    : m_projectClass(projectClass), m_typeName(typeName), m_defaultExtension(defaultExtension),
      m_flags(flags), m_rootTemplate(rootTemplate)
{
    m_strings.Set(description, 0);
    AddExtension(defaultExtension);
}

tsProjectTemplate::~tsProjectTemplate()
{
    ClearDocumentTemplates();
}

wxObject* tsProjectTemplate::CreateProjectObject() const
{
    // CreateObject itself answers null for a class without a default constructor. The caller owns
    // the object; CreateProject deletes it when it has the wrong type.
    return m_projectClass ? m_projectClass->CreateObject() : nullptr;
}

void tsProjectTemplate::AddDocumentTemplate(tsDocumentTemplate* documentTemplate)
{
    if (documentTemplate)
        m_documentTemplates.Append(documentTemplate);
}

tsDocumentTemplate* tsProjectTemplate::FindDocumentTemplateByClass(wxClassInfo* documentClass) const
{
    for (tsDocumentTemplate* documentTemplate : m_documentTemplates) {
        if (documentTemplate->GetDocumentClass() == documentClass)
            return documentTemplate;
    }
    return nullptr;
}

tsDocumentTemplate* tsProjectTemplate::FindDocumentTemplateByType(const wxString& typeName) const
{
    for (tsDocumentTemplate* documentTemplate : m_documentTemplates) {
        if (documentTemplate->GetTypeName() == typeName)
            return documentTemplate;
    }
    return nullptr;
}

tsDocumentTemplate* tsProjectTemplate::FindDocumentTemplateByExtension(const wxString& extension) const
{
    for (tsDocumentTemplate* documentTemplate : m_documentTemplates) {
        if (documentTemplate->GetDefaultExtension() == extension)
            return documentTemplate;
    }
    return nullptr;
}

tsDocumentTemplate* tsProjectTemplate::FindDocumentTemplateByDescription(const wxString& description) const
{
    for (tsDocumentTemplate* documentTemplate : m_documentTemplates) {
        if (documentTemplate->GetDescription(0) == description)
            return documentTemplate;
    }
    return nullptr;
}

void tsProjectTemplate::ClearDocumentTemplates()
{
    // The list leaves its items alone unless told otherwise, so deletion is switched on just for
    // this Clear and off again afterwards. The root is reset because it may be one of the
    // templates deleted here.
    m_documentTemplates.DeleteContents(true);
    m_documentTemplates.Clear();
    m_documentTemplates.DeleteContents(false);
    m_rootTemplate = nullptr;
}

wxString tsProjectTemplate::SettingsGroup(const tsDocumentTemplate* documentTemplate) const
{
    // Descriptions "Plan" and "Note" give "DocumentTemplateSettings/Plan/Note". Settings saved
    // under an old description are therefore not found after it changes.
    return "DocumentTemplateSettings/" + GetString(0) + "/" + documentTemplate->GetDescription(0);
}

bool tsProjectTemplate::SaveDocumentTemplateSettings(wxConfigBase* config) const
{
    if (!config)
        return false;
    for (const tsDocumentTemplate* documentTemplate : m_documentTemplates) {
        const wxString group = SettingsGroup(documentTemplate);
        const wxRect& rect = documentTemplate->GetUndockedRect();
        config->Write(group + "/UniqueTabs", documentTemplate->GetUniqueTabs());
        config->Write(group + "/PromptToSave", documentTemplate->GetPromptToSave());
        config->Write(group + "/UndockedX", long(rect.x));
        config->Write(group + "/UndockedY", long(rect.y));
        config->Write(group + "/UndockedWidth", long(rect.width));
        config->Write(group + "/UndockedHeight", long(rect.height));
        config->Write(group + "/UndockedWindowStatus", long(documentTemplate->GetUndockedWindowState()));
    }
    return true;
}

bool tsProjectTemplate::LoadDocumentTemplateSettings(wxConfigBase* config)
{
    if (!config)
        return false;
    for (tsDocumentTemplate* documentTemplate : m_documentTemplates) {
        const wxString group = SettingsGroup(documentTemplate);
        // The current values serve as defaults, so a missing key leaves a flag as it was.
        bool uniqueTabs = documentTemplate->GetUniqueTabs();
        bool promptToSave = documentTemplate->GetPromptToSave();
        config->Read(group + "/UniqueTabs", &uniqueTabs, uniqueTabs);
        config->Read(group + "/PromptToSave", &promptToSave, promptToSave);
        documentTemplate->SetUniqueTabs(uniqueTabs);
        documentTemplate->SetPromptToSave(promptToSave);

        // Unlike the flags, these are replaced even when nothing is stored: missing keys give the
        // rectangle (-1, -1, -1, -1) and UndockedUnknown.
        long x = -1, y = -1, width = -1, height = -1, state = tsDocumentTemplate::UndockedUnknown;
        config->Read(group + "/UndockedX", &x, -1L);
        config->Read(group + "/UndockedY", &y, -1L);
        config->Read(group + "/UndockedWidth", &width, -1L);
        config->Read(group + "/UndockedHeight", &height, -1L);
        config->Read(group + "/UndockedWindowStatus", &state, long(tsDocumentTemplate::UndockedUnknown));
        documentTemplate->SetUndockedRect(wxRect(int(x), int(y), int(width), int(height)));
        documentTemplate->SetUndockedWindowState(int(state));
    }
    return true;
}

int tsProjectTemplate::GetStringCount() const
{
    return m_strings.GetCount();
}

wxString tsProjectTemplate::GetString(int index) const
{
    return m_strings.Get(index);
}

void tsProjectTemplate::SetString(const wxString& text, int index)
{
    m_strings.Set(text, index);
}

wxString tsProjectTemplate::GetDefaultExtension() const
{
    return m_defaultExtension;
}

wxString tsProjectTemplate::GetFileFilter() const
{
    wxString patterns;
    for (const wxString& extension : m_extensions) {
        if (!patterns.empty())
            patterns += ";";
        patterns += "*." + extension;
    }
    wxString description = GetString(0);
    // Only the first letter is raised: "sample project" with "quo" and "qub" gives "Sample project
    // files (*.quo;*.qub)|*.quo;*.qub". Left and Mid accept an empty description.
    description = description.Left(1).Upper() + description.Mid(1);
    return description + " " + _("files") + " (" + patterns + ")|" + patterns;
}

wxString tsProjectTemplate::GetTypeName() const
{
    return m_typeName;
}

int tsProjectTemplate::GetFlags() const
{
    return m_flags;
}

void tsProjectTemplate::AddExtension(const wxString& extension)
{
    const wxString lower = extension.Lower();
    // The test uses the lowered text, so "Quo" after "quo" adds nothing. The order of adding is
    // kept, which puts the constructor's default extension first in the filter.
    if (!lower.empty() && m_extensions.Index(lower) == wxNOT_FOUND)
        m_extensions.Add(lower);
}

bool tsProjectTemplate::HasExtension(const wxString& extension) const
{
    // Index compares exactly by default, so lowering the argument is what makes letter case
    // irrelevant.
    return !extension.empty() && m_extensions.Index(extension.Lower()) != wxNOT_FOUND;
}
