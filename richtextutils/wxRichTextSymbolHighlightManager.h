#pragma once

// What the editor makes visible while text is edited (spaces, tabs, breaks, links, bookmarks, direct
// formatting ...): one definition per kind, held by a manager that finds them by symbol and by name and
// keeps them in the user's "highlighting.dat".

#include <wx/event.h>
#include <wx/hashmap.h>
#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <bitset>
#include <vector>

class wxRichTextSymbolHighlightDefinition : public wxObject
{
public:
    wxRichTextSymbolHighlightDefinition() = default;
    wxRichTextSymbolHighlightDefinition(const wxString& name, const wxString& symbol,
                                        const wxRichTextAttr& attributes,
                                        const wxString& description = wxEmptyString, bool locked = false);
    wxRichTextSymbolHighlightDefinition(const wxRichTextSymbolHighlightDefinition& other) = default;
    wxRichTextSymbolHighlightDefinition&
    operator=(const wxRichTextSymbolHighlightDefinition& other) = default;
    ~wxRichTextSymbolHighlightDefinition() override = default;

    void Copy(const wxRichTextSymbolHighlightDefinition& other) { *this = other; }
    bool operator==(const wxRichTextSymbolHighlightDefinition& other) const;
    bool operator!=(const wxRichTextSymbolHighlightDefinition& other) const { return !(*this == other); }

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    // A single character, or a word standing for a kind of object ("bookmark", "link" ...).
    const wxString& GetSymbol() const { return m_symbol; }
    void SetSymbol(const wxString& symbol) { m_symbol = symbol; }
    // Drawn in place of the symbol when not empty.
    const wxString& GetReplacementSymbol() const { return m_replacementSymbol; }
    void SetReplacementSymbol(const wxString& symbol) { m_replacementSymbol = symbol; }
    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& description) { m_description = description; }
    // A standard definition, whose name and symbol stay as they are.
    bool GetLocked() const { return m_locked; }
    void SetLocked(bool locked) { m_locked = locked; }
    bool GetEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    // Whether the user may edit the replacement symbol.
    bool GetReplacementSymbolEnabled() const { return m_replacementSymbolEnabled; }
    void SetReplacementSymbolEnabled(bool enabled) { m_replacementSymbolEnabled = enabled; }
    bool GetCanModifyVirtualAttributes() const { return m_canModifyVirtualAttributes; }
    void SetCanModifyVirtualAttributes(bool canModify) { m_canModifyVirtualAttributes = canModify; }
    // Painted over the symbol.
    const wxRichTextAttr& GetAttributes() const { return m_attributes; }
    wxRichTextAttr& GetAttributes() { return m_attributes; }
    void SetAttributes(const wxRichTextAttr& attributes) { m_attributes = attributes; }
    // For what the symbol stands over, such as commented text.
    const wxRichTextAttr& GetContentAttributes() const { return m_contentAttributes; }
    wxRichTextAttr& GetContentAttributes() { return m_contentAttributes; }
    void SetContentAttributes(const wxRichTextAttr& attributes) { m_contentAttributes = attributes; }
    // Whether the content style applies and may be edited.
    bool GetContentAttributesEnabled() const { return m_contentAttributesEnabled; }
    void SetContentAttributesEnabled(bool enabled) { m_contentAttributesEnabled = enabled; }

private:
    wxString m_name;
    wxString m_symbol;
    wxString m_replacementSymbol;
    wxString m_description;
    bool m_locked = false;
    bool m_enabled = true;
    bool m_replacementSymbolEnabled = true;
    bool m_canModifyVirtualAttributes = true;
    wxRichTextAttr m_attributes;
    wxRichTextAttr m_contentAttributes;
    bool m_contentAttributesEnabled = false;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextSymbolHighlightDefinition);
};

class wxRichTextSymbolHighlightManager : public wxEvtHandler
{
public:
    wxRichTextSymbolHighlightManager() = default;
    ~wxRichTextSymbolHighlightManager() override;

    // Exact, case-sensitive; -1 when none.
    int FindIndexByName(const wxString& name) const;
    // Through the indexes, so as of the last RebuildIndexes; disabled definitions are not found.
    wxRichTextSymbolHighlightDefinition* FindEnabledBySymbol(const wxString& symbol) const;
    // As FindEnabledBySymbol of the one-character string, without making the string for the characters
    // that no definition has as its symbol: asked for every character of a text laid out or drawn.
    wxRichTextSymbolHighlightDefinition* FindEnabledByCharacter(wxUniChar character) const;
    wxRichTextSymbolHighlightDefinition* FindEnabledByName(const wxString& name) const;

    // Appends a copy.
    void AddDefinition(const wxRichTextSymbolHighlightDefinition& definition);
    void DeleteDefinitionAt(size_t index);
    void ClearDefinitions();
    // A later definition wins a symbol or name it shares with an earlier one.
    void RebuildIndexes();
    // By name regardless of case; rebuilds the indexes.
    void Sort();

    size_t GetCount() const { return m_definitions.size(); }
    // Null for an index out of range.
    wxRichTextSymbolHighlightDefinition* GetDefinition(size_t index) const
    {
        return index < m_definitions.size() ? m_definitions[index] : nullptr;
    }

    // False when the file cannot be opened (the list is then unchanged). Saving replaces the file only
    // once the new one is complete.
    virtual bool LoadFile(const wxString& path);
    // Keeps the whole definitions read before the data ends or turns out damaged; the indexes are left
    // to the owner, who sorts afterwards.
    virtual bool LoadStream(wxInputStream& stream);
    virtual bool SaveFile(const wxString& path);
    virtual bool SaveStream(wxOutputStream& stream);

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified = true) { m_modified = modified; }

    // Registers this manager as the current one and clears its modified flag.
    void SetAsCurrent();
    static wxRichTextSymbolHighlightManager* GetCurrent() { return sm_current; }

private:
    WX_DECLARE_STRING_HASH_MAP(size_t, PositionIndex);

    // Positions left over from before a deletion find nothing.
    wxRichTextSymbolHighlightDefinition* FindEnabled(const PositionIndex& index, const wxString& key) const;

    std::vector<wxRichTextSymbolHighlightDefinition*> m_definitions;
    bool m_modified = false;
    PositionIndex m_symbolIndex;
    PositionIndex m_nameIndex;
    // The characters below 0x10000 that are the symbol of an indexed definition.
    std::bitset<0x10000> m_characterSymbols;

    static wxRichTextSymbolHighlightManager* sm_current;

    wxDECLARE_NO_COPY_CLASS(wxRichTextSymbolHighlightManager);
};
