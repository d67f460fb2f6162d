/*
 * Keeps the formatting programs of a bibliography as an ordered list, each with a name and a
 * description, and moves them to and from a stream of keyed records. The list writes a run that
 * holds the count, then has each template write its own run through the same record stream;
 * reading follows the same order. A built-in program gives a new template something to start from.
 * Templates are copied on the way in, so the list owns what it holds.
 */
#include "richtextutils/bibliography/wxRichTextBibFormattingTemplate.h"

#include "foundation/wxVariantStream.h"

#include <wx/datstrm.h>
#include <wx/stream.h>

#include <algorithm>

// The program is one literal joined from its lines. Unless FormatAsList is 1, it writes the number
// and ". " first. Each part after the title brings its own leading ", ", so a missing part leaves
// no stray separator: number 3, title "Trees" and year 1999 alone give "3. Trees, 1999."
wxString wxRichTextBibFormattingTemplate::GetDefaultProgram()
{
    // Each part of an entry is written only when the entry has it; the number is left to the list
    // numbering when the bibliography is a list.
    static const char* const program =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<xi version=\"1.0.0.0\">\n"
        "\n"
        "    <!-- Use the new variable Id so we can change it easily -->\n"
        "    <set name=\"Id\" value-of=\"Number\"/>\n"
        "\n"
        "    <!-- Specify the person separator -->\n"
        "    <set name=\"PersonSeparator\" value-of=\"; \"/>\n"
        "\n"
        "    <!-- A catch-all formatting clause -->\n"
        "    <write if-variable-neq=\"FormatAsList\" value=\"1\">\n"
        "        <variable name=\"Id\"/>\n"
        "        <text value=\". \"/>\n"
        "    </write>\n"
        "    <write if-variable-set=\"Title\">\n"
        "        <variable name=\"Title\"/>\n"
        "    </write>\n"
        "    <write if-variable-set=\"Book\">\n"
        "        <text value=\", \"/>\n"
        "        <variable name=\"Book\"/>\n"
        "    </write>\n"
        "    <write if-variable-set=\"Author\">\n"
        "        <text value=\", \"/>\n"
        "        <variable name=\"Author.surnameslast\"/>\n"
        "    </write>\n"
        "    <write if-variable-set=\"Corporate author\">\n"
        "        <text value=\", \"/>\n"
        "        <variable name=\"Corporate author\"/>\n"
        "    </write>\n"
        "    <write if-variable-set=\"Journal\">\n"
        "        <text value=\", \"/>\n"
        "        <variable name=\"Journal\"/>\n"
        "    </write>\n"
        "    <write if-variable-set=\"Year\">\n"
        "        <text value=\", \"/>\n"
        "        <variable name=\"Year\"/>\n"
        "    </write>\n"
        "    <write if-variable-set=\"City\">\n"
        "        <text value=\", \"/>\n"
        "        <variable name=\"City\"/>\n"
        "    </write>\n"
        "    <write>\n"
        "        <text value=\".\"/>\n"
        "    </write>\n"
        "    <finish/>\n"
        "</xi>\n";
    return wxString::FromUTF8(program);
}

void wxRichTextBibFormattingTemplate::SetDefaultProgram()
{
    m_program = GetDefaultProgram();
}

bool wxRichTextBibFormattingTemplate::Write(wxVariantStream& records) const
{
    records.WriteString(m_name, "name");
    records.WriteString(m_program, "xml");
    records.WriteString(m_description, "description");
    // Closes this template's run; without it the reader would go on into the next template and
    // overwrite these fields.
    records.WriteEnd();
    return true;
}

bool wxRichTextBibFormattingTemplate::Read(wxVariantStream& records)
{
    wxVariant record;
    // Emptying the variant before each read keeps the value and name of the previous record out of
    // the next one. A field whose key is absent keeps what it held before the call.
    while (record.MakeNull(), records.ReadVariant(record)) {
        const wxString key = record.GetName();
        if (key == "name")
            m_name = record.GetString();
        else if (key == "xml")
            m_program = record.GetString();
        else if (key == "description")
            m_description = record.GetString();
    }
    return true;
}

void wxRichTextBibFormattingTemplates::Copy(const wxRichTextBibFormattingTemplates& other)
{
    // The list is emptied before the other is walked, so other must not be this same list; the
    // assignment operator checks that first.
    m_templates.clear();
    for (const auto& formatting : other.m_templates)
        Append(*formatting);
}

bool wxRichTextBibFormattingTemplates::operator==(const wxRichTextBibFormattingTemplates& other) const
{
    if (m_templates.size() != other.m_templates.size())
        return false;
    // Compares the templates, not the pointers, and by position: the same templates in another
    // order make unequal lists.
    for (size_t i = 0; i < m_templates.size(); ++i)
        if (*m_templates[i] != *other.m_templates[i])
            return false;
    return true;
}

bool wxRichTextBibFormattingTemplates::Write(wxOutputStream& stream) const
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    records.WriteInt(int(m_templates.size()), "template-count");
    records.WriteEnd();
    for (const auto& formatting : m_templates)
        formatting->Write(records);
    return true;
}

bool wxRichTextBibFormattingTemplates::Read(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    long count = 0;
    wxVariant record;
    while (record.MakeNull(), records.ReadVariant(record))
        if (record.GetName() == "template-count")
            count = record.GetLong();
    m_templates.clear();
    // Templates stop where the stream does: a damaged count cannot fill memory with empty ones.
    for (long i = 0; i < count && stream.IsOk() && stream.CanRead(); ++i) {
        // A fresh template each turn, so that a key missing from one run cannot pick up the text
        // of the template before it.
        wxRichTextBibFormattingTemplate formatting;
        formatting.Read(records);
        Append(formatting);
    }
    return true;
}

int wxRichTextBibFormattingTemplates::FindTemplate(const wxString& name) const
{
    for (size_t i = 0; i < m_templates.size(); ++i)
        if (m_templates[i]->GetName() == name)
            return int(i);
    return -1;
}

wxArrayString wxRichTextBibFormattingTemplates::GetNames() const
{
    wxArrayString names;
    for (const auto& formatting : m_templates)
        names.Add(formatting->GetName());
    return names;
}

wxRichTextBibFormattingTemplate*
wxRichTextBibFormattingTemplates::Append(const wxRichTextBibFormattingTemplate& formatting)
{
    // The vector holds pointers, so the returned address stays good while the list grows, until
    // that template is removed.
    m_templates.push_back(std::make_unique<wxRichTextBibFormattingTemplate>(formatting));
    return m_templates.back().get();
}

void wxRichTextBibFormattingTemplates::RemoveAt(size_t position, size_t count)
{
    if (position >= m_templates.size())
        return;
    // Clamped to the list: with 3 templates, position 1 and count 5, end is min(3, 6) = 3 and
    // templates 1 and 2 go.
    const size_t end = std::min(m_templates.size(), position + count);
    m_templates.erase(m_templates.begin() + std::ptrdiff_t(position), m_templates.begin() + std::ptrdiff_t(end));
}
