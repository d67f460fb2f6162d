#pragma once

// Named page sizes for fixed-layout books, kept for the whole run and stored in the user's
// "pagesizes.dat". Width, height and margin stay the text the user typed: the openers of the page
// size dialog copy them into fields of their own, which parse them.

#include "foundation/wxImageBlock.h"

#include <wx/event.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxRichTextPageSizeDefinition : public wxObject
{
public:
    wxRichTextPageSizeDefinition() = default;
    wxRichTextPageSizeDefinition(const wxRichTextPageSizeDefinition& other) : wxObject() { Copy(other); }
    wxRichTextPageSizeDefinition(const wxString& name, const wxString& width, const wxString& height,
                                 const wxString& description, bool locked)
        : m_name(name), m_width(width), m_height(height), m_description(description), m_locked(locked)
    {
    }
    wxRichTextPageSizeDefinition& operator=(const wxRichTextPageSizeDefinition& other)
    {
        Copy(other);
        return *this;
    }
    ~wxRichTextPageSizeDefinition() override = default;

    void Copy(const wxRichTextPageSizeDefinition& other);
    // The image blocks compare by their bytes.
    bool operator==(const wxRichTextPageSizeDefinition& other) const;
    bool operator!=(const wxRichTextPageSizeDefinition& other) const { return !(*this == other); }

    wxString m_name;
    wxString m_width;
    wxString m_height;
    wxString m_margin;
    wxString m_description;
    // Stored and copied; nothing acts on these two yet.
    bool m_locked = false;
    bool m_enabled = true;
    bool m_useBackgroundImage = false;
    wxImageBlock m_backgroundImage;

private:
    wxDECLARE_DYNAMIC_CLASS(wxRichTextPageSizeDefinition);
};

using wxRichTextPageSizeDefinitionArray = std::vector<std::unique_ptr<wxRichTextPageSizeDefinition>>;

class wxRichTextPageSizeManager : public wxEvtHandler
{
public:
    wxRichTextPageSizeManager() = default;
    wxRichTextPageSizeManager(const wxRichTextPageSizeManager&) = delete;
    wxRichTextPageSizeManager& operator=(const wxRichTextPageSizeManager&) = delete;
    ~wxRichTextPageSizeManager() override = default;

    // False when the file cannot be opened.
    virtual bool LoadFile(const wxString& filename);
    // Replaces the definitions by those of the stream; a stream cut short still gives as many
    // definitions as its header announced, the missing ones with default values.
    virtual bool Read(wxInputStream& stream);
    // False when the file cannot be created.
    virtual bool SaveFile(const wxString& filename);
    virtual bool Write(wxOutputStream& stream);

    void AddStandardDefinitions();
    // Exact comparison, letter case included; -1 when none.
    int FindDefinition(const wxString& name) const;
    void AddDefinition(const wxRichTextPageSizeDefinition& definition);
    void DeleteDefinition(int index);
    void DeleteDefinition(const wxString& name);
    void Clear() { m_definitions.clear(); }
    // Letter case ignored.
    void SortByName();
    // Leaves the modified flag alone.
    void Copy(const wxRichTextPageSizeManager& other);

    size_t GetCount() const { return m_definitions.size(); }
    // Null beyond the list.
    wxRichTextPageSizeDefinition* GetDefinition(int index) const;
    wxRichTextPageSizeDefinitionArray& GetDefinitions() { return m_definitions; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

private:
    wxRichTextPageSizeDefinitionArray m_definitions;
    bool m_modified = false;

    wxDECLARE_CLASS(wxRichTextPageSizeManager);
};
