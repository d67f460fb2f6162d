#pragma once

#include "framework/tsDocumentTemplate.h"

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

class tsProject;
class wxConfigBase;

// One kind of project: the project class it makes, its descriptions and type
// name, the file extensions it owns, its file-dialog filter, and the document
// templates (owned) that projects of the kind may hold. It also keeps each
// document kind's window behaviour in the configuration.
class tsProjectTemplate : public wxObject
{
public:
    enum
    {
        MaxStrings = tsDescriptionTable::MaxEntries
    };

    // Flag bit: the template offers its file type in the open-file dialog.
    enum
    {
        Visible = 1
    };

    tsProjectTemplate() = default;
    // The default extension, lower-cased, starts the extension list.
    tsProjectTemplate(wxClassInfo* projectClass, const wxString& description, const wxString& typeName,
                      const wxString& defaultExtension, int flags, tsDocumentTemplate* rootTemplate);
    ~tsProjectTemplate() override;

    // A new project of the template's class; none when the class has no
    // default constructor or does not make a P. A template so that this file
    // needs only the project's name; callers include the project header.
    template <class P = tsProject> P* CreateProject() const
    {
        wxObject* object = CreateProjectObject();
        P* project = wxDynamicCast(object, P);
        if (!project)
            delete object;
        return project;
    }
    template <class P = tsProject> P* CreateProjectDefault() const { return CreateProject<P>(); }
    // A new project when the extension (any letter case) is one of the template's.
    template <class P = tsProject> P* CreateProjectForExtension(const wxString& extension) const
    {
        return HasExtension(extension) ? CreateProject<P>() : nullptr;
    }

    // Takes ownership.
    virtual void AddDocumentTemplate(tsDocumentTemplate* documentTemplate);
    // Exact class, not derived ones.
    virtual tsDocumentTemplate* FindDocumentTemplateByClass(wxClassInfo* documentClass) const;
    virtual tsDocumentTemplate* FindDocumentTemplateByType(const wxString& typeName) const;
    virtual tsDocumentTemplate* FindDocumentTemplateByExtension(const wxString& extension) const;
    virtual tsDocumentTemplate* FindDocumentTemplateByDescription(const wxString& description) const;
    // Deletes every document template and forgets the root document template.
    virtual void ClearDocumentTemplates();

    // Per document template, under "DocumentTemplateSettings/<this template's
    // description>/<the document template's description>/". False without a
    // configuration.
    virtual bool SaveDocumentTemplateSettings(wxConfigBase* config) const;
    virtual bool LoadDocumentTemplateSettings(wxConfigBase* config);

    virtual int GetStringCount() const;
    // Empty at or beyond the count.
    virtual wxString GetString(int index) const;
    virtual wxString GetDefaultExtension() const;
    // "Description files (*.ext1;*.ext2)|*.ext1;*.ext2"
    virtual wxString GetFileFilter() const;
    virtual wxString GetTypeName() const;
    virtual int GetFlags() const;

    // Raises the count to index + 1 when needed; indexes outside the table
    // are ignored.
    void SetString(const wxString& text, int index);
    wxString GetDescription(int index) const { return GetString(index); }
    wxString GetName() const { return GetTypeName(); }
    bool IsVisible() const { return (GetFlags() & Visible) != 0; }

    // Appended lower-cased; empty and already listed extensions are ignored.
    void AddExtension(const wxString& extension);
    const wxArrayString& GetExtensions() const { return m_extensions; }
    bool HasExtension(const wxString& extension) const;

    wxClassInfo* GetProjectClass() const { return m_projectClass; }
    tsDocumentTemplate* GetRootDocumentTemplate() const { return m_rootTemplate; }
    const tsDocumentTemplateList& GetDocumentTemplates() const { return m_documentTemplates; }

    // The project object made by the project class's factory, unchecked.
    wxObject* CreateProjectObject() const;

private:
    wxString SettingsGroup(const tsDocumentTemplate* documentTemplate) const;

    wxClassInfo* m_projectClass = nullptr;
    tsDescriptionTable m_strings;
    wxString m_typeName;
    wxString m_defaultExtension;
    wxArrayString m_extensions;
    int m_flags = 0;
    tsDocumentTemplate* m_rootTemplate = nullptr;
    tsDocumentTemplateList m_documentTemplates;

    wxDECLARE_DYNAMIC_CLASS(tsProjectTemplate);
    wxDECLARE_NO_COPY_CLASS(tsProjectTemplate);
};
