#pragma once

// The process's special-object templates, found by name, and the settings library code asks the
// application for through them. The first registry made is the process-wide one.

#include <wx/hashmap.h>
#include <wx/object.h>
#include <wx/string.h>

#include <vector>

class wxRichTextSpecialObjectTemplate;

class wxRichTextSpecialObjectTemplates : public wxObject
{
public:
    wxRichTextSpecialObjectTemplates();
    ~wxRichTextSpecialObjectTemplates() override;

    // Takes ownership; the index is not updated.
    void Add(wxRichTextSpecialObjectTemplate* objectTemplate);
    // Maps each name to its last template.
    void BuildIndex();
    // Through the index once it has entries (no scan then), else the first of that name in order.
    wxRichTextSpecialObjectTemplate* FindTemplate(const wxString& name) const;
    // Deletes every template; the index keeps its entries, which then find nothing.
    void ClearTemplates();
    // Clones of the other's templates replace ours; the index is not rebuilt.
    wxRichTextSpecialObjectTemplates& operator=(const wxRichTextSpecialObjectTemplates& other);

    size_t GetCount() const { return m_templates.size(); }
    wxRichTextSpecialObjectTemplate* GetTemplate(size_t index) const { return m_templates[index]; }

    static wxRichTextSpecialObjectTemplates* GetCurrent();
    // Keeps the first registry ever set while it lives.
    static void SetCurrent(wxRichTextSpecialObjectTemplates* registry);

    // Named application settings; the base knows none.
    virtual wxString GetStringSetting(const wxString& name) const;
    virtual long GetLongSetting(const wxString& name) const;
    virtual bool GetBoolSetting(const wxString& name) const;
    virtual bool HasSetting(const wxString& name) const;
    // The text of the project's document of that name.
    virtual wxString GetDocumentText(const wxString& documentName) const;

private:
    WX_DECLARE_STRING_HASH_MAP(size_t, NameIndex);

    std::vector<wxRichTextSpecialObjectTemplate*> m_templates;
    NameIndex m_index;

    wxDECLARE_CLASS(wxRichTextSpecialObjectTemplates);
    wxRichTextSpecialObjectTemplates(const wxRichTextSpecialObjectTemplates&) = delete;
};

// Sets one option of a template for as long as it lives, e.g. a build's settings; with restore set,
// the option is removed again at the end. Does nothing when the template is unknown.
class wxRichTextTemplateOptionOverride
{
public:
    wxRichTextTemplateOptionOverride(const wxString& templateName, const wxString& optionName,
                                     const wxString& value, bool restore);
    wxRichTextTemplateOptionOverride(const wxString& templateName, const wxString& optionName, bool value,
                                     bool restore);
    // Without it a literal value would be taken as a bool.
    wxRichTextTemplateOptionOverride(const wxString& templateName, const wxString& optionName,
                                     const char* value, bool restore)
        : wxRichTextTemplateOptionOverride(templateName, optionName, wxString(value), restore)
    {
    }
    ~wxRichTextTemplateOptionOverride();

private:
    wxString m_optionName;
    wxString m_templateName;
    bool m_restore;

    wxDECLARE_NO_COPY_CLASS(wxRichTextTemplateOptionOverride);
};

class wxRichTextCtrl;

// A new object of the named template, with the template's defaults, written at the caret as one undoable
// step; a selection stays in the text. A template that asks to be edited on insertion opens its
// properties first and the object goes in only when the writer confirms. False when the template is
// missing or nothing was inserted.
bool InsertObjectByTemplateName(wxRichTextSpecialObjectTemplates* registry, wxRichTextCtrl* control,
                                const wxString& templateName);
