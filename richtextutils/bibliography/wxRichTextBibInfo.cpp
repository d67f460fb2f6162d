/*
 * Holds what a project stores about its bibliography: text, flag and number settings, the citation
 * databases and the formatting templates. The stream carries one run of keyed settings that
 * includes the database count, then the databases, then the template list, and reading relies on
 * that order. The two Ensure methods fill an empty list with a built-in database or template and
 * select it; Read replaces both lists, so those calls belong after it. Databases and templates are
 * owned copies, while the current template is kept as a name and looked up on demand.
 */
#include "richtextutils/bibliography/wxRichTextBibInfo.h"

#include "foundation/wxVariantStream.h"

#include <wx/datstrm.h>
#include <wx/stream.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextBibInfo, wxObject);

namespace {

// These texts serve both as the stored name and as the current selection, and so end up in saved
// projects. Changing one leaves projects already saved with the old name.
const char* const kInternalDatabase = "Internal Database";
const char* const kDefaultFormattingTemplate = "Default Formatting Template";

} // namespace

// The members are listed by hand, so a new setting has to be added here, in Write, in Read and, if
// it should count as a difference, in the comparison.
void wxRichTextBibInfo::Copy(const wxRichTextBibInfo& other)
{
    m_title = other.m_title;
    m_titleStyle = other.m_titleStyle;
    m_groupStyle = other.m_groupStyle;
    m_citationStyle = other.m_citationStyle;
    m_citationFormat = other.m_citationFormat;
    m_citationPrefix = other.m_citationPrefix;
    m_citationPostfix = other.m_citationPostfix;
    m_citationSeparator = other.m_citationSeparator;
    m_citationPersonSeparator = other.m_citationPersonSeparator;
    m_entryStyle = other.m_entryStyle;
    m_entryListStyle = other.m_entryListStyle;
    m_entryIdFormat = other.m_entryIdFormat;
    m_currentDatabases = other.m_currentDatabases;
    m_currentFormattingTemplate = other.m_currentFormattingTemplate;
    m_sortFields = other.m_sortFields;
    m_autoBuild = other.m_autoBuild;
    m_epubMarkup = other.m_epubMarkup;
    m_mergeCitations = other.m_mergeCitations;
    m_useList = other.m_useList;
    m_sortItems = other.m_sortItems;
    m_includeAllItems = other.m_includeAllItems;
    m_useCustomCitations = other.m_useCustomCitations;
    m_showCitations = other.m_showCitations;
    m_numberingStyle = other.m_numberingStyle;
    m_documentId = other.m_documentId;
    // The databases are cloned one by one because a unique_ptr cannot be copied. Clearing first
    // means that other must be a different object.
    m_databases.clear();
    for (const auto& database : other.m_databases)
        AddDatabase(*database);
    m_templates = other.m_templates;
}

// Settings are compared first, then the templates and the databases pair by pair in their order.
// m_documentId is copied and stored but not compared, so two objects that differ only in it count
// as equal.
bool wxRichTextBibInfo::operator==(const wxRichTextBibInfo& other) const
{
    const bool sameSettings =
        m_title == other.m_title && m_titleStyle == other.m_titleStyle && m_groupStyle == other.m_groupStyle &&
        m_citationStyle == other.m_citationStyle && m_citationFormat == other.m_citationFormat &&
        m_citationPrefix == other.m_citationPrefix && m_citationPostfix == other.m_citationPostfix &&
        m_citationSeparator == other.m_citationSeparator &&
        m_citationPersonSeparator == other.m_citationPersonSeparator && m_entryStyle == other.m_entryStyle &&
        m_entryListStyle == other.m_entryListStyle && m_entryIdFormat == other.m_entryIdFormat &&
        m_currentDatabases == other.m_currentDatabases &&
        m_currentFormattingTemplate == other.m_currentFormattingTemplate && m_sortFields == other.m_sortFields &&
        m_autoBuild == other.m_autoBuild && m_epubMarkup == other.m_epubMarkup &&
        m_mergeCitations == other.m_mergeCitations && m_useList == other.m_useList &&
        m_sortItems == other.m_sortItems && m_includeAllItems == other.m_includeAllItems &&
        m_useCustomCitations == other.m_useCustomCitations && m_showCitations == other.m_showCitations &&
        m_numberingStyle == other.m_numberingStyle;
    if (!sameSettings || m_databases.size() != other.m_databases.size() || m_templates != other.m_templates)
        return false;
    for (size_t i = 0; i < m_databases.size(); ++i)
        if (*m_databases[i] != *other.m_databases[i])
            return false;
    return true;
}

bool wxRichTextBibInfo::Write(wxOutputStream& stream) const
{
    {
        // The inner block ends the record stream over the settings before the databases, which are
        // each handed the bare stream, write to it.
        wxDataOutputStream data(stream, wxConvUTF8);
        wxVariantStream records(&stream, &data);
        records.WriteString(m_title, "bibliography-title");
        records.WriteString(m_titleStyle, "bibliography-title-style");
        records.WriteString(m_groupStyle, "bibliography-group-style");
        records.WriteString(m_citationStyle, "bibliography-citation-style");
        records.WriteString(m_citationFormat, "bibliography-citation-format");
        records.WriteString(m_citationPostfix, "bibliography-citation-postfix");
        records.WriteString(m_citationPrefix, "bibliography-citation-prefix");
        records.WriteString(m_citationPersonSeparator, "bibliography-citation-person-separator");
        records.WriteString(m_citationSeparator, "bibliography-citation-sep");
        records.WriteBool(m_mergeCitations, "bibliography-merge-citations");
        records.WriteString(m_entryStyle, "bibliography-entry-style");
        records.WriteString(m_entryListStyle, "bibliography-entry-list-style");
        records.WriteBool(m_useList, "bibliography-use-list");
        records.WriteString(m_sortFields, "bibliography-sort-fields");
        records.WriteBool(m_sortItems, "bibliography-sort-items");
        records.WriteBool(m_includeAllItems, "bibliography-include-all-items");
        records.WriteBool(m_useCustomCitations, "bibliography-use-custom-citations");
        records.WriteBool(m_showCitations, "bibliography-show-citations");
        records.WriteString(m_entryIdFormat, "bibliography-entry-id-format");
        // Read compares keys as exact text, so this spelling belongs to the stored format;
        // changing it on one side would leave the flag unread.
        records.WriteBool(m_autoBuild, "auto-build-bibliographys");
        records.WriteLong(m_numberingStyle, "bibliography-numbering-style");
        records.WriteLong(m_documentId, "bibliography-doc-id");
        records.WriteBool(m_epubMarkup, "epub-markup-for-bibliography");
        records.WriteString(m_currentDatabases, "current-db");
        records.WriteString(m_currentFormattingTemplate, "current-project-formatting-template");
        // The count travels in the settings run because Read needs it before it reaches the first
        // database.
        records.WriteLong(long(m_databases.size()), "bib-count");
        records.WriteEnd();
    }
    for (const auto& database : m_databases)
        database->Write(stream);
    m_templates.Write(stream);
    return true;
}

// A setting whose key is missing keeps the value it had before the call, while both lists are
// replaced.
bool wxRichTextBibInfo::Read(wxInputStream& stream)
{
    long count = 0;
    {
        wxDataInputStream data(stream, wxConvUTF8);
        wxVariantStream records(&stream, &data);
        wxVariant record;
        while (record.MakeNull(), records.ReadVariant(record)) {
            const wxString key = record.GetName();
            // Maps a text key to the member it fills. Text keys and flag keys do not overlap, so
            // at most one of the two pointers is set: for "bibliography-title", text points to
            // m_title and flag is null. An unknown key leaves both null, matches none of the
            // number keys below and is skipped.
            wxString* text = key == "bibliography-title"                       ? &m_title
                             : key == "bibliography-title-style"               ? &m_titleStyle
                             : key == "bibliography-group-style"               ? &m_groupStyle
                             : key == "bibliography-citation-style"            ? &m_citationStyle
                             : key == "bibliography-citation-format"           ? &m_citationFormat
                             : key == "bibliography-citation-prefix"           ? &m_citationPrefix
                             : key == "bibliography-citation-postfix"          ? &m_citationPostfix
                             : key == "bibliography-citation-sep"              ? &m_citationSeparator
                             : key == "bibliography-citation-person-separator" ? &m_citationPersonSeparator
                             : key == "bibliography-entry-style"               ? &m_entryStyle
                             : key == "bibliography-entry-list-style"          ? &m_entryListStyle
                             : key == "bibliography-entry-id-format"           ? &m_entryIdFormat
                             : key == "current-db"                             ? &m_currentDatabases
                             : key == "current-project-formatting-template"    ? &m_currentFormattingTemplate
                             : key == "bibliography-sort-fields"               ? &m_sortFields
                                                                               : nullptr;
            bool* flag = key == "auto-build-bibliographys"            ? &m_autoBuild
                         : key == "epub-markup-for-bibliography"      ? &m_epubMarkup
                         : key == "bibliography-merge-citations"      ? &m_mergeCitations
                         : key == "bibliography-use-list"             ? &m_useList
                         : key == "bibliography-sort-items"           ? &m_sortItems
                         : key == "bibliography-include-all-items"    ? &m_includeAllItems
                         : key == "bibliography-use-custom-citations" ? &m_useCustomCitations
                         : key == "bibliography-show-citations"       ? &m_showCitations
                                                                      : nullptr;
            if (text)
                *text = record.GetString();
            else if (flag)
                *flag = record.GetBool();
            else if (key == "bibliography-numbering-style")
                m_numberingStyle = int(record.GetLong());
            else if (key == "bibliography-doc-id")
                m_documentId = record.GetLong();
            else if (key == "bib-count")
                count = record.GetLong();
        }
    }
    m_databases.clear();
    // Databases stop where the stream does: a damaged count cannot fill memory with empty ones.
    for (long i = 0; i < count && stream.IsOk() && stream.CanRead(); ++i) {
        auto database = std::make_unique<wxRichTextBibRefDB>();
        database->Read(stream);
        m_databases.push_back(std::move(database));
    }
    m_databases.erase(std::remove_if(m_databases.begin(), m_databases.end(),
                                     [](const std::unique_ptr<wxRichTextBibRefDB>& database) {
                                         // Drops a database with an empty name and a count of 0; a
                                         // named one stays even when its count is 0. This runs
                                         // after the loop, so the dropped one has still been read
                                         // and the stream stands at the templates.
                                         return database->GetName().empty() && database->GetCount() == 0;
                                     }),
                      m_databases.end());
    m_templates.Read(stream);
    return true;
}

// Adds the built-in database only to an empty list and answers whether it did, so a second call
// changes nothing and returns false.
bool wxRichTextBibInfo::EnsureInternalDatabase()
{
    if (!m_databases.empty())
        return false;
    wxRichTextBibRefDB internal;
    internal.SetName(kInternalDatabase);
    // The fields and types have to be in place before AddDatabase, which stores a copy: later
    // changes to the local object would not reach it.
    internal.GetTemplate().SetDefaults();
    AddDatabase(internal);
    m_currentDatabases = kInternalDatabase;
    return true;
}

// Works like EnsureInternalDatabase, but for templates: a single template of whatever name keeps
// the built-in one out and leaves the selection alone.
bool wxRichTextBibInfo::EnsureDefaultFormattingTemplate()
{
    if (m_templates.GetCount() > 0)
        return false;
    wxRichTextBibFormattingTemplate formatting(kDefaultFormattingTemplate, wxString(), wxString());
    formatting.SetDefaultProgram();
    m_templates.Append(formatting);
    m_currentFormattingTemplate = kDefaultFormattingTemplate;
    return true;
}

// Falls back to the first template when the current name is empty or matches none. With templates
// "Short" and "Long" and the current name "Old", FindTemplate gives -1 and "Short" is returned.
// The result is null only when the list is empty, and it still belongs to the list.
wxRichTextBibFormattingTemplate* wxRichTextBibInfo::GetCurrentFormattingTemplate() const
{
    if (!m_currentFormattingTemplate.empty()) {
        const int at = m_templates.FindTemplate(m_currentFormattingTemplate);
        if (at >= 0)
            return m_templates.GetItem(size_t(at));
    }
    return m_templates.GetItem(0);
}

// Matches the exact name, case included. AddDatabase does not check for duplicates, so of two
// databases with equal names the first is found.
int wxRichTextBibInfo::FindDatabase(const wxString& name) const
{
    for (size_t i = 0; i < m_databases.size(); ++i)
        if (m_databases[i]->GetName() == name)
            return int(i);
    return -1;
}

// Stores a copy. The returned object belongs to this one, and its address survives further
// additions because the vector holds pointers.
wxRichTextBibRefDB* wxRichTextBibInfo::AddDatabase(const wxRichTextBibRefDB& database)
{
    m_databases.push_back(std::make_unique<wxRichTextBibRefDB>(database));
    return m_databases.back().get();
}

// An index past the end is ignored. Later databases move down one place, and m_currentDatabases
// keeps its text even if it named the removed one.
void wxRichTextBibInfo::RemoveDatabase(size_t index)
{
    if (index < m_databases.size())
        m_databases.erase(m_databases.begin() + std::ptrdiff_t(index));
}
