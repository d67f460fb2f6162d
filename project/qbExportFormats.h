#pragma once

// The book formats the program can generate: each ties its user-visible name to the build option
// that switches it on, a short id used throughout the build code, a description and a file-dialog
// filter, and an Export menu command. The application fills one table at start-up, before any
// configuration defines its options; configurations find their format switches through it.

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class qbExportFormat : public wxObject
{
public:
    qbExportFormat() = default;
    qbExportFormat(const wxString& name, const wxString& optionName, const wxString& id,
                   const wxString& description, const wxString& fileFilter, const wxString& fileTypeName,
                   bool defaultOn);
    qbExportFormat(const qbExportFormat& other) = default;
    qbExportFormat& operator=(const qbExportFormat& other) = default;

    const wxString& GetName() const { return m_name; }
    const wxString& GetOptionName() const { return m_optionName; }
    const wxString& GetId() const { return m_id; }
    const wxString& GetDescription() const { return m_description; }
    const wxString& GetFileFilter() const { return m_fileFilter; }
    const wxString& GetFileTypeName() const { return m_fileTypeName; }
    bool GetDefault() const { return m_default; }
    int GetCommandId() const { return m_commandId; }
    void SetCommandId(int id) { m_commandId = id; }

private:
    wxString m_name;
    wxString m_optionName;
    wxString m_id;
    wxString m_description;
    wxString m_fileFilter;
    wxString m_fileTypeName;
    bool m_default = false;
    int m_commandId = -1;

    wxDECLARE_CLASS(qbExportFormat);
};

class qbExportFormats : public wxObject
{
public:
    // The first Export menu command; the formats take consecutive ids from it in table order.
    enum
    {
        FirstCommandId = 12500
    };

    qbExportFormats() { InitPresets(); }

    // Appends the ten formats, then numbers their commands.
    bool Init();
    void InitPresets();

    size_t GetCount() const { return m_formats.size(); }
    const qbExportFormat& operator[](size_t index) const { return *m_formats[index]; }
    // Stores a copy.
    void Add(const qbExportFormat& format);

    // Ids and names ignore case; null when nothing matches.
    const qbExportFormat* FindFormat(const wxString& id) const;
    const qbExportFormat* FindFormatByName(const wxString& name) const;
    const qbExportFormat* FindFormatByCommand(int commandId) const;
    // A preset name of earlier versions (exact) gives its format's name; any other name is returned.
    wxString ResolvePreset(const wxString& name) const;
    wxArrayString GetPresetsFor(const wxString& formatName) const;
    // Every format's name in table order, each followed by the names of its presets: the
    // configurations a new project can start with, one per name.
    wxArrayString GetNamesWithPresets() const;

    // The process's table. The application owns it and fills it at start-up; code that runs
    // without the application (tools, tests) finds it filled on first use.
    static qbExportFormats& Get();

private:
    std::vector<std::unique_ptr<qbExportFormat>> m_formats;
    wxArrayString m_presetNames;
    wxArrayString m_presetTargets;

    wxDECLARE_CLASS(qbExportFormats);
};
