#pragma once

// What a citation database says its entries may hold: the field descriptions (name, default value,
// help, choices, whether the field holds person names) and the citation types ("Article", "Book"
// ...) with the fields that matter for each. Entry editors build their rows from it, new entries
// take their fields from it and the citation texts learn from it which fields hold names.

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <memory>
#include <vector>

class wxInputStream;
class wxOutputStream;
class wxRichTextBibRef;
class wxVariantStream;

class wxRichTextBibFieldTemplate
{
public:
    wxRichTextBibFieldTemplate() { Init(); }
    wxRichTextBibFieldTemplate(const wxRichTextBibFieldTemplate& other) { Copy(other); }
    wxRichTextBibFieldTemplate& operator=(const wxRichTextBibFieldTemplate& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }
    virtual ~wxRichTextBibFieldTemplate() = default;

    void Init() { m_person = false; }
    void Copy(const wxRichTextBibFieldTemplate& other);
    bool operator==(const wxRichTextBibFieldTemplate& other) const;
    bool operator!=(const wxRichTextBibFieldTemplate& other) const { return !(*this == other); }

    // The default value is a variant named after the field: setting it renames the field. A field
    // without a default holds the null variant.
    const wxVariant& GetDefaultValue() const { return m_default; }
    void SetDefaultValue(const wxVariant& value) { m_default = value; }
    // Empty for the null variant.
    wxString GetDefaultValueAsString() const;
    wxString GetName() const { return m_default.GetName(); }
    void SetName(const wxString& name) { m_default.SetName(name); }
    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& text) { m_description = text; }
    // Choices separated by "|"; empty for free text.
    const wxString& GetValues() const { return m_values; }
    void SetValues(const wxString& text) { m_values = text; }
    const wxString& GetWordName() const { return m_wordName; }
    void SetWordName(const wxString& text) { m_wordName = text; }
    const wxString& GetOpenDocumentName() const { return m_openDocumentName; }
    void SetOpenDocumentName(const wxString& text) { m_openDocumentName = text; }
    bool IsPerson() const { return m_person; }
    void SetPerson(bool person) { m_person = person; }

    // One run of records closed by an end record; reading takes the keys in any order and skips
    // the unknown ones. Both answer true.
    virtual bool Write(wxVariantStream& records) const;
    virtual bool Read(wxVariantStream& records);

private:
    wxVariant m_default;
    wxString m_description;
    wxString m_values;
    wxString m_wordName;
    wxString m_openDocumentName;
    bool m_person = false;
};

class wxRichTextBibTypeDescription
{
public:
    wxRichTextBibTypeDescription() = default;
    wxRichTextBibTypeDescription(const wxString& typeName, const wxString& description)
        : m_typeName(typeName), m_description(description)
    {
    }
    virtual ~wxRichTextBibTypeDescription() = default;

    void Copy(const wxRichTextBibTypeDescription& other) { *this = other; }
    bool operator==(const wxRichTextBibTypeDescription& other) const;
    bool operator!=(const wxRichTextBibTypeDescription& other) const { return !(*this == other); }

    const wxString& GetTypeName() const { return m_typeName; }
    void SetTypeName(const wxString& name) { m_typeName = name; }
    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& text) { m_description = text; }
    // The fields an editor shows for an entry of this type, in order, and those it adds when asked
    // to show everything.
    const wxArrayString& GetImportantFields() const { return m_important; }
    wxArrayString& GetImportantFields() { return m_important; }
    const wxArrayString& GetOtherFields() const { return m_other; }
    wxArrayString& GetOtherFields() { return m_other; }
    // From a list separated by commas, names trimmed.
    void SetImportantFieldsFromList(const wxString& list);
    void SetOtherFieldsFromList(const wxString& list);

    virtual bool Write(wxVariantStream& records) const;
    virtual bool Read(wxVariantStream& records);

private:
    wxString m_typeName;
    wxString m_description;
    wxArrayString m_important;
    wxArrayString m_other;
};

class wxRichTextBibTypeDescriptions
{
public:
    wxRichTextBibTypeDescriptions() = default;
    wxRichTextBibTypeDescriptions(const wxRichTextBibTypeDescriptions& other) { Copy(other); }
    wxRichTextBibTypeDescriptions& operator=(const wxRichTextBibTypeDescriptions& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }
    virtual ~wxRichTextBibTypeDescriptions() = default;

    void Copy(const wxRichTextBibTypeDescriptions& other);
    bool operator==(const wxRichTextBibTypeDescriptions& other) const;
    bool operator!=(const wxRichTextBibTypeDescriptions& other) const { return !(*this == other); }

    // A count run, then each type's run. Reading replaces the list; a stream that ends early ends
    // the list there. Both answer true.
    virtual bool Write(wxOutputStream& stream) const;
    virtual bool Read(wxInputStream& stream);

    // Appends a type with no fields.
    wxRichTextBibTypeDescription* Add(const wxString& typeName, const wxString& description);
    wxRichTextBibTypeDescription* Append(const wxRichTextBibTypeDescription& type);
    // The first type of that name; -1 when none.
    int FindIndex(const wxString& typeName) const;
    wxArrayString GetTypeNames() const;
    size_t GetCount() const { return m_types.size(); }
    wxRichTextBibTypeDescription* GetItem(size_t index) const
    {
        return index < m_types.size() ? m_types[index].get() : nullptr;
    }
    void Clear() { m_types.clear(); }

private:
    std::vector<std::unique_ptr<wxRichTextBibTypeDescription>> m_types;
};

class wxRichTextBibDBTemplate
{
public:
    wxRichTextBibDBTemplate() = default;
    wxRichTextBibDBTemplate(const wxRichTextBibDBTemplate& other) { Copy(other); }
    wxRichTextBibDBTemplate& operator=(const wxRichTextBibDBTemplate& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }
    virtual ~wxRichTextBibDBTemplate() = default;

    void Copy(const wxRichTextBibDBTemplate& other);
    bool operator==(const wxRichTextBibDBTemplate& other) const;
    bool operator!=(const wxRichTextBibDBTemplate& other) const { return !(*this == other); }

    // The name and field count, then the types, then each field's run. Reading replaces the
    // template; a stream that ends early ends the lists there. Both answer true.
    virtual bool Write(wxOutputStream& stream) const;
    virtual bool Read(wxInputStream& stream);

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxRichTextBibTypeDescriptions& GetTypes() const { return m_types; }
    wxRichTextBibTypeDescriptions& GetTypes() { return m_types; }
    size_t GetFieldCount() const { return m_fields.size(); }
    wxRichTextBibFieldTemplate* GetField(size_t index) const
    {
        return index < m_fields.size() ? m_fields[index].get() : nullptr;
    }

    // A field whose default is the variant (named after the field).
    wxRichTextBibFieldTemplate* AddField(const wxVariant& defaultValue);
    // A field with a text default, possibly empty, and its help.
    wxRichTextBibFieldTemplate* AddField(const wxString& name, const wxString& description,
                                         const wxString& defaultText);
    wxRichTextBibTypeDescription* AddTypeDescription(const wxString& typeName, const wxString& description);
    // The first of that name.
    wxRichTextBibFieldTemplate* FindField(const wxString& name) const;
    int FindFieldIndex(const wxString& name) const;
    // Sets every described field of the entry to its default text (empty without a default);
    // fields the template does not describe stay.
    void InitialiseEntry(wxRichTextBibRef& entry) const;
    // Replaces the fields and types by the built-in ones (77 fields, 24 types); the name stays.
    void SetDefaults();
    // No fields and no types: a database then stores no template.
    bool IsEmpty() const { return m_fields.empty() && m_types.GetCount() == 0; }

private:
    std::vector<std::unique_ptr<wxRichTextBibFieldTemplate>> m_fields;
    wxRichTextBibTypeDescriptions m_types;
    wxString m_name;
};

// The names Word source lists give fields and source types beside ours, appended row by row to the
// two arrays so that equal positions belong together. A translation takes the first exact match
// in one array and the name at the same place in the other. Two Word names lead to "Journal" and
// to "Article" and "Web site", so the tables translate Word names to ours, not always back.
void GetWordFieldNames(wxArrayString& displayNames, wxArrayString& wordNames);
void GetWordTypeNames(wxArrayString& displayNames, wxArrayString& wordNames);
