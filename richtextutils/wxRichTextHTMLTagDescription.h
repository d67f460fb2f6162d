#pragma once

// What each HTML element the author may place in the text is: how it is written at each HTML level,
// whether it has an end tag, which property groups apply, how its objects look in the editor and which
// template makes them; and the registry of all of them. The author's changes to how tags look are kept
// in a small settings file beside the other user data.

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <vector>

class wxRichTextCtrl;
class wxRichTextSpecialObject;
class wxRichTextSpecialObjectTemplate;

// Tag-specific editing behaviour, supplied by the editor's commands.
class wxRichTextHTMLTagCustomisation : public wxObject
{
public:
    virtual wxRichTextHTMLTagCustomisation* Clone() const = 0;
    virtual bool HasCustomEditor() const = 0;
    virtual bool EditProperties(wxRichTextSpecialObjectTemplate* objectTemplate, wxRichTextCtrl* control,
                                wxRichTextSpecialObject& special, const wxRichTextRange& range,
                                wxRichTextObject* object) = 0;
};

class wxRichTextHTMLTagDescription : public wxObject
{
public:
    // Bits of the block flags.
    enum
    {
        BlockLevel = 1,
        BlockCounted = 2
    };
    // Display modes: how the editor labels objects of the tag.
    enum
    {
        DisplayAllProperties = 1,
        DisplayTagName = 2,
        DisplayAutomatic = 4
    };

    wxRichTextHTMLTagDescription() = default;
    wxRichTextHTMLTagDescription(const wxString& name, const wxString& tag, const wxString& description);
    // The copy gets its own clone of the customisation.
    wxRichTextHTMLTagDescription(const wxRichTextHTMLTagDescription& other);
    wxRichTextHTMLTagDescription& operator=(const wxRichTextHTMLTagDescription& other);
    ~wxRichTextHTMLTagDescription() override;

    void Copy(const wxRichTextHTMLTagDescription& other);

    // The customisation's answers; false without one.
    virtual bool HasCustomEditor() const;
    virtual bool EditProperties(wxRichTextSpecialObjectTemplate* objectTemplate, wxRichTextCtrl* control,
                                wxRichTextSpecialObject& special, const wxRichTextRange& range,
                                wxRichTextObject* object);

    bool IsHidden() const { return m_hidden; }
    void SetHidden(bool hidden) { m_hidden = hidden; }
    // Whether neighbouring element objects count as content when deciding if an object stands at the
    // start or end of its paragraph.
    bool GetOtherTagsAreContent() const { return m_otherTagsAreContent; }
    void SetOtherTagsAreContent(bool content) { m_otherTagsAreContent = content; }
    bool GetWriteParagraphStyle() const { return m_writeParagraphStyle; }
    void SetWriteParagraphStyle(bool write) { m_writeParagraphStyle = write; }
    bool GetOmitDefaultAlignment() const { return m_omitDefaultAlignment; }
    void SetOmitDefaultAlignment(bool omit) { m_omitDefaultAlignment = omit; }
    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    // Written instead of the tag below the minimum HTML level.
    const wxString& GetFallbackTag() const { return m_fallbackTag; }
    void SetFallbackTag(const wxString& tag) { m_fallbackTag = tag; }
    const wxString& GetTag() const { return m_tag; }
    void SetTag(const wxString& tag) { m_tag = tag; }
    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& description) { m_description = description; }
    // Wildcard patterns naming the property groups that apply.
    const wxArrayString& GetPropertyGroups() const { return m_propertyGroups; }
    wxArrayString& GetPropertyGroups() { return m_propertyGroups; }
    void SetPropertyGroups(const wxArrayString& groups) { m_propertyGroups = groups; }
    // How the element's objects and content show in the editor.
    const wxRichTextAttr& GetAttributes() const { return m_attributes; }
    wxRichTextAttr& GetAttributes() { return m_attributes; }
    void SetAttributes(const wxRichTextAttr& attributes) { m_attributes = attributes; }
    int GetDisplayMode() const { return m_displayMode; }
    void SetDisplayMode(int mode) { m_displayMode = mode; }
    int GetMinHTMLLevel() const { return m_minHTMLLevel; }
    void SetMinHTMLLevel(int level) { m_minHTMLLevel = level; }
    // Without a fallback tag, the element is still written when the writer's second level reaches this;
    // -1 never.
    int GetMinSecondaryLevel() const { return m_minSecondaryLevel; }
    void SetMinSecondaryLevel(int level) { m_minSecondaryLevel = level; }
    int GetBlockFlags() const { return m_blockFlags; }
    void SetBlockFlags(int flags) { m_blockFlags = flags; }
    bool IsBlockLevel() const { return (m_blockFlags & BlockLevel) != 0; }
    bool HasEndTag() const { return m_hasEndTag; }
    void SetHasEndTag(bool hasEndTag) { m_hasEndTag = hasEndTag; }
    bool IsSelfClosing() const { return m_selfClosing; }
    void SetSelfClosing(bool selfClosing) { m_selfClosing = selfClosing; }
    bool GetNewlineAfter() const { return m_newlineAfter; }
    void SetNewlineAfter(bool newline) { m_newlineAfter = newline; }
    // Standard formatting-dialog pages offered when the element is edited.
    int GetDialogPages() const { return m_dialogPages; }
    void SetDialogPages(int pages) { m_dialogPages = pages; }
    const wxString& GetTemplateName() const { return m_templateName; }
    void SetTemplateName(const wxString& name) { m_templateName = name; }
    wxRichTextHTMLTagCustomisation* GetHandler() const { return m_handler; }
    // Takes ownership; the one held before is deleted.
    void SetHandler(wxRichTextHTMLTagCustomisation* handler);

private:
    bool m_hidden = false;
    bool m_otherTagsAreContent = true;
    bool m_writeParagraphStyle = true;
    bool m_omitDefaultAlignment = false;
    wxString m_name;
    wxString m_fallbackTag;
    wxString m_tag;
    wxString m_description;
    wxArrayString m_propertyGroups;
    wxRichTextAttr m_attributes;
    int m_displayMode = DisplayAutomatic;
    int m_minHTMLLevel = 5;
    int m_minSecondaryLevel = -1;
    int m_blockFlags = 0;
    bool m_hasEndTag = true;
    bool m_selfClosing = false;
    bool m_newlineAfter = false;
    int m_dialogPages = 0;
    wxString m_templateName = "element";
    wxRichTextHTMLTagCustomisation* m_handler = nullptr;
};

// Owns its entries: adding stores copies, removing deletes. Also serves as a stack of open elements.
class wxRichTextHTMLTagDescriptionArray
{
public:
    wxRichTextHTMLTagDescriptionArray() = default;
    wxRichTextHTMLTagDescriptionArray(const wxRichTextHTMLTagDescriptionArray& other);
    wxRichTextHTMLTagDescriptionArray& operator=(const wxRichTextHTMLTagDescriptionArray& other);
    ~wxRichTextHTMLTagDescriptionArray();

    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    wxRichTextHTMLTagDescription* Item(size_t index) const { return m_items[index]; }
    wxRichTextHTMLTagDescription* Last() const { return m_items.empty() ? nullptr : m_items.back(); }
    // Appends that many copies.
    void Add(const wxRichTextHTMLTagDescription& description, size_t copies = 1);
    // Deletes the entries from the index on; out-of-range parts are ignored.
    void RemoveAt(size_t index, size_t count = 1);
    void Clear();

private:
    std::vector<wxRichTextHTMLTagDescription*> m_items;
};

// The process's tag descriptions in insertion order. The registry made last is the current one until it
// is destroyed.
class wxRichTextHTMLTagDescriptionRegistry : public wxObject
{
public:
    wxRichTextHTMLTagDescriptionRegistry();
    ~wxRichTextHTMLTagDescriptionRegistry() override;

    // Exact, case-sensitive, first match; -1 when none.
    int FindTagIndex(const wxString& tag) const;
    wxRichTextHTMLTagDescription* FindTag(const wxString& tag) const;
    void AddTag(const wxRichTextHTMLTagDescription& description, size_t copies = 1);
    // Appends the built-in HTML elements the author may place, in their fixed order.
    void InitStandardDescriptions();

    // The display attributes and display modes of all tags. False when the file cannot be opened.
    bool SaveSettings(const wxString& path);
    bool SaveSettingsToStream(wxOutputStream& stream);
    // Tags the file names that the registry lacks are passed over; tags it does not name keep their
    // values. A missing, unreadable or damaged file leaves what could not be read as it was.
    bool LoadSettings(const wxString& path);
    bool LoadSettingsFromStream(wxInputStream& stream);

    size_t GetCount() const { return m_descriptions.GetCount(); }
    wxRichTextHTMLTagDescription* GetDescription(size_t index) const { return m_descriptions.Item(index); }
    const wxRichTextHTMLTagDescriptionArray& GetDescriptions() const { return m_descriptions; }
    wxRichTextHTMLTagDescriptionArray& GetDescriptions() { return m_descriptions; }

    // Set by the editor when a tag's appearance changed; cleared by saving and loading.
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // The settings file's name inside the user data folder.
    static wxString GetSettingsFileName() { return "tagsettings.dat"; }
    static wxRichTextHTMLTagDescriptionRegistry* GetCurrent() { return sm_current; }

private:
    wxRichTextHTMLTagDescriptionArray m_descriptions;
    bool m_modified = false;

    static wxRichTextHTMLTagDescriptionRegistry* sm_current;

    wxDECLARE_NO_COPY_CLASS(wxRichTextHTMLTagDescriptionRegistry);
};
