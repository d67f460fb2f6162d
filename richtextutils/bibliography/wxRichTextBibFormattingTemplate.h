#pragma once

// The formatting templates of a project's bibliography: named programs in the small XML language
// that turns each entry into a paragraph of the bibliography page.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxInputStream;
class wxOutputStream;
class wxVariantStream;

class wxRichTextBibFormattingTemplate
{
public:
    wxRichTextBibFormattingTemplate() = default;
    wxRichTextBibFormattingTemplate(const wxString& name, const wxString& description, const wxString& program)
        : m_name(name), m_description(description), m_program(program)
    {
    }
    virtual ~wxRichTextBibFormattingTemplate() = default;

    void Copy(const wxRichTextBibFormattingTemplate& other) { *this = other; }
    bool operator==(const wxRichTextBibFormattingTemplate& other) const
    {
        return m_name == other.m_name && m_description == other.m_description && m_program == other.m_program;
    }
    bool operator!=(const wxRichTextBibFormattingTemplate& other) const { return !(*this == other); }

    // The program every project starts with: number, title, book, authors, journal, year, city.
    void SetDefaultProgram();
    static wxString GetDefaultProgram();

    // "name", "xml" and "description", then an end record; read in any order. Both answer true.
    virtual bool Write(wxVariantStream& records) const;
    virtual bool Read(wxVariantStream& records);

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& text) { m_description = text; }
    const wxString& GetProgram() const { return m_program; }
    void SetProgram(const wxString& program) { m_program = program; }

private:
    wxString m_name;
    wxString m_description;
    wxString m_program;
};

class wxRichTextBibFormattingTemplates
{
public:
    wxRichTextBibFormattingTemplates() = default;
    wxRichTextBibFormattingTemplates(const wxRichTextBibFormattingTemplates& other) { Copy(other); }
    wxRichTextBibFormattingTemplates& operator=(const wxRichTextBibFormattingTemplates& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }
    virtual ~wxRichTextBibFormattingTemplates() = default;

    void Copy(const wxRichTextBibFormattingTemplates& other);
    bool operator==(const wxRichTextBibFormattingTemplates& other) const;
    bool operator!=(const wxRichTextBibFormattingTemplates& other) const { return !(*this == other); }

    // A count run, then each template's run. Reading replaces the list; a stream that ends early
    // ends the list there. Both answer true.
    virtual bool Write(wxOutputStream& stream) const;
    virtual bool Read(wxInputStream& stream);

    // The first template of exactly that name; -1 when none.
    int FindTemplate(const wxString& name) const;
    wxArrayString GetNames() const;

    size_t GetCount() const { return m_templates.size(); }
    wxRichTextBibFormattingTemplate* GetItem(size_t index) const
    {
        return index < m_templates.size() ? m_templates[index].get() : nullptr;
    }
    wxRichTextBibFormattingTemplate* Append(const wxRichTextBibFormattingTemplate& formatting);
    // Deletes count templates from the position on, as many as there are.
    void RemoveAt(size_t position, size_t count = 1);
    void Clear() { m_templates.clear(); }

private:
    std::vector<std::unique_ptr<wxRichTextBibFormattingTemplate>> m_templates;
};
