#pragma once

// Table templates: named recipes that format a rich-text table, the table as a whole plus an
// ordered list of commands, each formatting a block of cells given by bounds that may name the
// table's last row or column. Templates live in a name-sorted collection; the application keeps
// one collection in its template manager, which the editor's table commands and the document
// clean-up take their templates from.

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxInputStream;
class wxOutputStream;
class wxRichTextStyleSheet;
class wxRichTextTable;
class wxRichTextXMLHelper;
class wxXmlNode;

// Which cells of a command's block are formatted. The values are stored in gallery files.
enum
{
    wxRICHTEXT_TABLE_TEMPLATE_CELLS_ALL = 0,
    wxRICHTEXT_TABLE_TEMPLATE_CELLS_ODD_COLUMNS = 1,
    wxRICHTEXT_TABLE_TEMPLATE_CELLS_EVEN_COLUMNS = 2,
    wxRICHTEXT_TABLE_TEMPLATE_CELLS_ODD_ROWS = 3,
    wxRICHTEXT_TABLE_TEMPLATE_CELLS_EVEN_ROWS = 4
};

// How the borders of a command's cell formatting are placed: around the block, or on every cell.
enum
{
    wxRICHTEXT_TABLE_TEMPLATE_BORDER_WHOLE_BLOCK = 0,
    wxRICHTEXT_TABLE_TEMPLATE_BORDER_INDIVIDUAL_CELLS = 1
};

class wxRichTextTableTemplateCommand
{
public:
    wxString m_name;
    // Each bound: a number from 1, or "$FIRSTCOL$", "$FIRSTROW$", "$LASTCOL$", "$LASTROW$".
    wxString m_firstColumn;
    wxString m_lastColumn;
    wxString m_firstRow;
    wxString m_lastRow;
    // Kept with the command; nothing depends on it.
    int m_commandType = 0;
    int m_cellSelection = wxRICHTEXT_TABLE_TEMPLATE_CELLS_ALL;
    int m_borderMode = wxRICHTEXT_TABLE_TEMPLATE_BORDER_WHOLE_BLOCK;
    wxRichTextAttr m_cellFormatting;
    wxRichTextAttr m_paragraphFormatting;
    wxString m_paragraphStyleName;
};

// The switches of one application of a template, and what it found.
class wxRichTextTableTemplateOptions
{
public:
    wxRichTextTableTemplateOptions() = default;
    // Only the switches and the command index are copied: the style sheet belongs to the caller and
    // the results to one application.
    wxRichTextTableTemplateOptions(const wxRichTextTableTemplateOptions& other) { CopySwitches(other); }
    wxRichTextTableTemplateOptions& operator=(const wxRichTextTableTemplateOptions& other)
    {
        CopySwitches(other);
        return *this;
    }
    void CopySwitches(const wxRichTextTableTemplateOptions& other);

    bool m_applyBorders = true;
    bool m_applyMargins = true;
    bool m_applyCellColour = true;
    bool m_applySize = true;
    bool m_applyParagraphStyle = true;
    bool m_keepExistingFormatting = false;
    // -1: every command; otherwise only the command at that index.
    int m_commandIndex = -1;
    // Where paragraph style names are looked up; not owned.
    wxRichTextStyleSheet* m_styleSheet = nullptr;

    // Results.
    int m_cellsWithoutParagraphFormatting = 0;
    wxArrayString m_missingParagraphStyles;
};

class wxRichTextTableTemplate : public wxObject
{
public:
    wxRichTextTableTemplate() = default;
    wxRichTextTableTemplate(const wxRichTextTableTemplate& other) : wxObject() { Copy(other); }
    wxRichTextTableTemplate& operator=(const wxRichTextTableTemplate& other)
    {
        Copy(other);
        return *this;
    }
    void Copy(const wxRichTextTableTemplate& other);

    // Nothing to apply: no commands and no table formatting.
    bool IsEmpty() const;
    // The first command of exactly that name; -1 when none.
    int FindCommand(const wxString& name) const;
    void AddCommand(const wxRichTextTableTemplateCommand& command) { m_commands.push_back(command); }
    void RemoveCommand(size_t index) { m_commands.erase(m_commands.begin() + static_cast<std::ptrdiff_t>(index)); }
    size_t GetCommandCount() const { return m_commands.size(); }
    wxRichTextTableTemplateCommand& GetCommand(size_t index) { return m_commands[index]; }
    const wxRichTextTableTemplateCommand& GetCommand(size_t index) const { return m_commands[index]; }

    // The bound for a table of that size: the words become numbers, then the leading integer is
    // read (no arithmetic; no digits give 0).
    static int EvaluateBound(const wxString& bound, int columns, int rows);

    // Formats the table in place; undo and redrawing are the caller's. Always true.
    bool Apply(wxRichTextTable* table, wxRichTextTableTemplateOptions& options) const;

    // One template element of a gallery file, at that nesting level (two spaces a level). Always true.
    bool ExportXML(wxRichTextXMLHelper& helper, wxOutputStream& stream, int level) const;
    // Fills the template from a template element: texts missing read as empty, numbers as 0; the
    // formatting read is merged into what the template holds. Always true.
    bool ImportXML(wxRichTextXMLHelper& helper, wxXmlNode* node);

    wxString m_name;
    wxString m_description;
    wxArrayString m_sampleText;
    int m_sampleColumns = 2;
    int m_sampleRows = 2;
    wxRichTextAttr m_tableFormatting;

private:
    std::vector<wxRichTextTableTemplateCommand> m_commands;
};

class wxRichTextTableTemplates : public wxObject
{
public:
    wxRichTextTableTemplates() = default;
    wxRichTextTableTemplates(const wxRichTextTableTemplates& other) : wxObject() { Copy(other); }
    wxRichTextTableTemplates& operator=(const wxRichTextTableTemplates& other)
    {
        Copy(other);
        return *this;
    }
    void Copy(const wxRichTextTableTemplates& other);

    size_t GetCount() const { return m_templates.size(); }
    wxRichTextTableTemplate* GetItem(size_t index) const { return m_templates[index].get(); }
    // Appends a copy.
    wxRichTextTableTemplate* Add(const wxRichTextTableTemplate& tableTemplate);
    void RemoveTemplate(size_t index);
    void Clear() { m_templates.clear(); }
    // The first template of exactly that name; -1 when none.
    int Find(const wxString& name) const;
    wxArrayString GetNames() const;
    // By name without regard to case.
    void SortByName();
    // Copies the templates whose names are not here yet, then sorts; the number added.
    int Merge(const wxRichTextTableTemplates& other);

    // Gallery files: the collection as UTF-8 XML. The file forms are false when the file cannot be
    // opened or written whole (a file saved over is replaced only once the new one is complete).
    virtual bool SaveFile(const wxString& filename);
    virtual bool Save(wxOutputStream& stream);
    virtual bool LoadFile(const wxString& filename);
    // False, with the templates kept, for a stream that is not XML; false, with none left, for XML
    // that is not a gallery. Sorted by name on every road.
    virtual bool Load(wxInputStream& stream);

private:
    std::vector<std::unique_ptr<wxRichTextTableTemplate>> m_templates;
};

// The application's templates. The one made with the application registers itself; Get answers it.
class wxRichTextTableTemplateManager : public wxObject
{
public:
    wxRichTextTableTemplateManager();
    ~wxRichTextTableTemplateManager() override;
    wxRichTextTableTemplateManager(const wxRichTextTableTemplateManager&) = delete;
    wxRichTextTableTemplateManager& operator=(const wxRichTextTableTemplateManager&) = delete;

    static wxRichTextTableTemplateManager* Get() { return sm_manager; }

    virtual void Clear() { m_templates.Clear(); }
    // Appends "Plain", "Borders", "Grid", "Blue Headers", "Blue Divisions" and "Grey Stripes", then
    // sorts by name; does not clear first.
    virtual void CreateStandardTemplates();
    // The gallery file's stream and file forms, on the given templates or the manager's own; false when
    // the file cannot be opened or created, the templates then unchanged by a load.
    virtual bool LoadTemplates(wxInputStream& stream, wxRichTextTableTemplates& templates);
    virtual bool LoadFile(const wxString& filename);
    virtual bool SaveTemplates(wxOutputStream& stream, wxRichTextTableTemplates& templates);
    virtual bool SaveFile(const wxString& filename);

    wxRichTextTableTemplates& GetTemplates() { return m_templates; }
    const wxRichTextTableTemplates& GetTemplates() const { return m_templates; }
    const wxString& GetFilename() const { return m_filename; }
    void SetFilename(const wxString& filename) { m_filename = filename; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

private:
    wxRichTextTableTemplates m_templates;
    bool m_modified = false;
    wxString m_filename = "Default.tablegallery";

    static wxRichTextTableTemplateManager* sm_manager;
};
