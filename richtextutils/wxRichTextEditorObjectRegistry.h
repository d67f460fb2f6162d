#pragma once

// What the author can insert from the editor's object lists: editor commands, field kinds and HTML tags,
// and the author's own tag objects. The program keeps one list for its palette; every project keeps its
// own, of which only the author's custom tags are stored with the project.

#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

#include <vector>

class wxDataInputStream;
class wxDataOutputStream;
class wxInputStream;
class wxOutputStream;

class wxRichTextEditorObjectRegistryItem : public wxObject
{
public:
    // What choosing the item does.
    enum
    {
        KindCommand = 1,
        KindCommandLike = 2,
        KindTag = 3,
        KindField = 4
    };

    wxRichTextEditorObjectRegistryItem() = default;
    wxRichTextEditorObjectRegistryItem(const wxRichTextEditorObjectRegistryItem& other) = default;
    wxRichTextEditorObjectRegistryItem& operator=(const wxRichTextEditorObjectRegistryItem& other) = default;

    bool operator==(const wxRichTextEditorObjectRegistryItem& other) const;
    bool operator!=(const wxRichTextEditorObjectRegistryItem& other) const { return !(*this == other); }

    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    // The name listed, and the key most look-ups use.
    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    // A tag item's HTML element, a field item's template name.
    const wxString& GetTagName() const { return m_tagName; }
    void SetTagName(const wxString& tag) { m_tagName = tag; }
    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& description) { m_description = description; }
    // The style given to new objects.
    const wxString& GetStyleName() const { return m_styleName; }
    void SetStyleName(const wxString& style) { m_styleName = style; }
    int GetCommandId() const { return m_commandId; }
    void SetCommandId(int id) { m_commandId = id; }
    // Only custom items are stored with a project.
    bool IsCustomTag() const { return m_isCustomTag; }
    void SetCustomTag(bool custom) { m_isCustomTag = custom; }
    // Given to new objects: a custom tag's attributes.
    const wxRichTextProperties& GetProperties() const { return m_properties; }
    wxRichTextProperties& GetProperties() { return m_properties; }
    void SetProperties(const wxRichTextProperties& properties) { m_properties = properties; }
    // How the item and its objects show in the editor.
    const wxRichTextAttr& GetAttributes() const { return m_attributes; }
    wxRichTextAttr& GetAttributes() { return m_attributes; }
    void SetAttributes(const wxRichTextAttr& attributes) { m_attributes = attributes; }
    int GetDisplayMode() const { return m_displayMode; }
    void SetDisplayMode(int mode) { m_displayMode = mode; }

    // Removes one trailing full stop: help texts end with one, list entries do not.
    void TrimDescription();

    // One record group; false when the stream fails.
    bool Write(wxOutputStream& stream, wxDataOutputStream& data) const;
    // Empties the properties first. False when the group is cut short or damaged; what arrived before
    // the damage is kept.
    bool Read(wxInputStream& stream, wxDataInputStream& data);

private:
    int m_kind = 0;
    wxString m_name;
    wxString m_tagName;
    wxString m_description;
    wxString m_styleName;
    int m_commandId = -1;
    bool m_isCustomTag = false;
    wxRichTextProperties m_properties;
    wxRichTextAttr m_attributes;
    int m_displayMode = 4;
};

// Owns its items.
class wxRichTextEditorObjectRegistry : public wxObject
{
public:
    wxRichTextEditorObjectRegistry() = default;
    wxRichTextEditorObjectRegistry(const wxRichTextEditorObjectRegistry& other);
    wxRichTextEditorObjectRegistry& operator=(const wxRichTextEditorObjectRegistry& other);
    ~wxRichTextEditorObjectRegistry() override;

    // The same items in the same order.
    bool operator==(const wxRichTextEditorObjectRegistry& other) const;
    bool operator!=(const wxRichTextEditorObjectRegistry& other) const { return !(*this == other); }

    // Exact, case-sensitive, first match.
    int FindItemIndex(const wxString& name) const;
    wxRichTextEditorObjectRegistryItem* FindItem(const wxString& name) const;
    wxRichTextEditorObjectRegistryItem* FindItemByTag(const wxString& tag) const;

    // Appends that many copies.
    void AddItem(const wxRichTextEditorObjectRegistryItem& item, size_t count = 1);
    // Deletes the item; an index out of range is ignored.
    void RemoveItem(size_t index);
    void Clear();
    void Copy(const wxRichTextEditorObjectRegistry& other);
    // By name, ignoring case.
    void SortItems();

    // Takes the other's custom items: with keepExisting an item of a name already here is skipped,
    // otherwise the one here is replaced and the new one goes to the end. True when any was taken.
    bool MergeCustomItems(const wxRichTextEditorObjectRegistry& other, bool keepExisting);

    bool HasCustomItems() const;
    // A header group with the number of custom items, then one group per custom item.
    bool WriteCustomItems(wxOutputStream& stream, wxDataOutputStream& data) const;
    // Items of a name already present are dropped. False when the header or an item group is cut short
    // or damaged; the items read whole before it are kept.
    bool ReadItems(wxInputStream& stream, wxDataInputStream& data);

    size_t GetCount() const { return m_items.size(); }
    wxRichTextEditorObjectRegistryItem* GetItem(size_t index) const { return m_items[index]; }

private:
    std::vector<wxRichTextEditorObjectRegistryItem*> m_items;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextEditorObjectRegistry);
};
