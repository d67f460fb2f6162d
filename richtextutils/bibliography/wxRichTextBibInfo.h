#pragma once

// A project's bibliography settings: how citations look in the text, how the bibliography page is
// built, the project's citation databases (the first is its own, "Internal Database") and its
// formatting templates. Stored as one block of the project's property stream.

#include "richtextutils/bibliography/wxRichTextBibFormattingTemplate.h"
#include "richtextutils/bibliography/wxRichTextBibRefDB.h"

#include <wx/object.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxInputStream;
class wxOutputStream;

class wxRichTextBibInfo : public wxObject
{
public:
    wxRichTextBibInfo() = default;
    wxRichTextBibInfo(const wxRichTextBibInfo& other) : wxObject() { Copy(other); }
    wxRichTextBibInfo& operator=(const wxRichTextBibInfo& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }

    // Every setting, the document id included, and deep copies of the databases and templates.
    void Copy(const wxRichTextBibInfo& other);
    // Every setting but the bibliography document's id, the databases in order and the templates.
    bool operator==(const wxRichTextBibInfo& other) const;
    bool operator!=(const wxRichTextBibInfo& other) const { return !(*this == other); }

    // The settings up to an end record, then each database's block, then the templates' block.
    // Reading takes the settings in any order and skips unknown keys; databases that come back
    // without a name and without entries are dropped. Both answer true.
    bool Write(wxOutputStream& stream) const;
    bool Read(wxInputStream& stream);

    // Creates "Internal Database" with the built-in template when the project has no database;
    // true when it did (the project is then modified).
    bool EnsureInternalDatabase();
    // Adds "Default Formatting Template" with the built-in program when there is no template and
    // makes it current; true when it did.
    bool EnsureDefaultFormattingTemplate();
    // The template named current, else the first; null without templates.
    wxRichTextBibFormattingTemplate* GetCurrentFormattingTemplate() const;
    // The citation text of the entry from the citation format ("%SHORT NAME%", "%NUMBER%",
    // "%AUTHOR.SURNAMES%" ...), with the prefix and postfix; person fields come from the database's
    // template (the first database when none is given). Always true.
    bool FormatCitation(wxRichTextBibRef& entry, const wxRichTextBibRefDB* database, int number) const;
    // The position of the first database of exactly that name; -1 when none.
    int FindDatabase(const wxString& name) const;

    size_t GetDatabaseCount() const { return m_databases.size(); }
    wxRichTextBibRefDB* GetDatabase(size_t index) const
    {
        return index < m_databases.size() ? m_databases[index].get() : nullptr;
    }
    wxRichTextBibRefDB* AddDatabase(const wxRichTextBibRefDB& database);
    void RemoveDatabase(size_t index);
    const wxRichTextBibFormattingTemplates& GetFormattingTemplates() const { return m_templates; }
    wxRichTextBibFormattingTemplates& GetFormattingTemplates() { return m_templates; }

    wxString m_title = "Bibliography";
    wxString m_titleStyle = "Bibliography Heading";
    wxString m_groupStyle = "Bibliography Group";
    wxString m_citationStyle = "Citation";
    wxString m_citationFormat = "%SHORT NAME%";
    wxString m_citationPrefix = "[";
    wxString m_citationPostfix = "]";
    wxString m_citationSeparator = "; ";
    wxString m_citationPersonSeparator = "; ";
    wxString m_entryStyle = "Bibliography Entry";
    wxString m_entryListStyle = "Numbered List 1";
    wxString m_entryIdFormat = "%NUMBER%: ";
    // Names of the databases in use, separated by commas.
    wxString m_currentDatabases = "Internal Database";
    wxString m_currentFormattingTemplate = "(none)";
    wxString m_sortFields = "Author|Corporate author|Writer,Year,Short name,Title";
    bool m_autoBuild = false;
    bool m_epubMarkup = false;
    bool m_mergeCitations = false;
    bool m_useList = false;
    bool m_sortItems = false;
    bool m_includeAllItems = false;
    bool m_useCustomCitations = true;
    bool m_showCitations = true;
    int m_numberingStyle = 0;
    // The bibliography page's document; -1 when there is none.
    long m_documentId = -1;

private:
    std::vector<std::unique_ptr<wxRichTextBibRefDB>> m_databases;
    wxRichTextBibFormattingTemplates m_templates;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextBibInfo);
};
