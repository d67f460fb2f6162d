#pragma once

// Tag types: the kinds of tag a project offers, each a name with a colour and a description, kept
// by the project's tag manager. Documents carry tags by name only.

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/event.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <vector>

class wxTagType : public wxObject
{
public:
    wxTagType() = default;
    wxTagType(const wxString& name, const wxColour& colour, const wxString& description = wxString());
    wxTagType(const wxTagType& other);
    wxTagType& operator=(const wxTagType& other) = default;
    ~wxTagType() override;

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& description) { m_description = description; }
    // Not IsOk() while unset.
    const wxColour& GetColour() const { return m_colour; }
    void SetColour(const wxColour& colour) { m_colour = colour; }

private:
    wxString m_name;
    wxString m_description;
    wxColour m_colour;

    wxDECLARE_DYNAMIC_CLASS(wxTagType);
};

class wxTagManager : public wxEvtHandler
{
public:
    wxTagManager() = default;
    ~wxTagManager() override;

    // Reads the list written by Save, replacing the current one.
    virtual bool Load(wxInputStream& stream);
    virtual bool Save(wxOutputStream& stream);

    // Appends a copy; the caller keeps its own object. No check for a name already there.
    void AddTagType(const wxTagType& tagType);
    // Index of the first type of exactly that name, -1 when none.
    int FindTagType(const wxString& name) const;
    void RemoveTagType(const wxString& name);
    // By name, ignoring case.
    void SortTagTypes();
    // One colour per tag: its type's colour, or white for a tag without a type or colour.
    bool GetTagColours(const wxArrayString& tags, std::vector<wxColour>& colours) const;
    // Adds a type (no colour, no description) for every tag name not known yet.
    void AddUnknownTags(const wxArrayString& tags);
    void Copy(const wxTagManager& other);
    void Clear();

    size_t GetCount() const { return m_tagTypes.size(); }
    wxTagType* Item(size_t index) const { return m_tagTypes[index]; }

private:
    std::vector<wxTagType*> m_tagTypes;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxTagManager);
};

// The tag types every new project starts with: "Important" (red), "Todo" (yellow) and "Later" (blue).
void AddDefaultTagTypes(wxTagManager& manager);
