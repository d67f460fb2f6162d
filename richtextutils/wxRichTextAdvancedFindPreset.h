#pragma once

// The criteria of one find or replace run and, under a name, a stored preset. It holds what the
// object test and the replacement of a single match read; the histories, the stream form and the
// preparation of the texts belong to the find dialog's own work and are not here yet.

#include <wx/arrstr.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <memory>

class wxRichTextAdvancedFindPreset : public wxObject
{
public:
    // Bits of the flags word.
    enum
    {
        FindText = 0x1,
        ReplaceText = 0x2,
        ReplaceParagraphStyle = 0x8,
        FindCharacterStyle = 0x10,
        ReplaceCharacterStyle = 0x20,
        AddPageBreak = 0x100,
        RemovePageBreak = 0x200,
        FindBookmark = 0x2000,
        FindURL = 0x8000,
        FindObjects = 0x20000,
        ReplaceListStyle = 0x80000,
        FindAllCharacterAttributes = 0x100000,
        ReplaceCharacterAttributes = 0x400000,
        ReplaceParagraphAttributes = 0x800000,
        RemoveCharacterAttributes = 0x1000000,
        RemoveParagraphAttributes = 0x2000000,
        FindAnyCharacterAttributes = 0x4000000,
        FindBoxStyle = 0x10000000,
        ReplaceBoxStyle = 0x20000000
    };
    // Bits of the object-flags word: the kinds of object looked for.
    enum
    {
        ObjectImage = 0x1,
        ObjectFootnote = 0x2,
        ObjectIndexEntry = 0x4,
        ObjectTable = 0x8,
        ObjectBox = 0x10,
        ObjectComment = 0x20,
        ObjectCondition = 0x40,
        ObjectMedia = 0x80,
        ObjectRule = 0x100
    };
    // Bits of the advanced-flags word.
    enum
    {
        ReplaceWithContent = 0x1
    };

    wxRichTextAdvancedFindPreset() { InitCriteria(); }
    wxRichTextAdvancedFindPreset(const wxRichTextAdvancedFindPreset&) = delete;
    wxRichTextAdvancedFindPreset& operator=(const wxRichTextAdvancedFindPreset&) = delete;

    void InitCriteria();

    bool GetMatchCase() const { return m_matchCase; }
    void SetMatchCase(bool matchCase) { m_matchCase = matchCase; }
    bool GetMatchRegEx() const { return m_matchRegEx; }
    void SetMatchRegEx(bool regEx) { m_matchRegEx = regEx; }

    wxUint32 GetFlags() const { return m_flags; }
    void SetFlags(wxUint32 flags) { m_flags = flags; }
    wxUint32 GetAdvancedFlags() const { return m_advancedFlags; }
    void SetAdvancedFlags(wxUint32 flags) { m_advancedFlags = flags; }
    wxUint32 GetObjectFlags() const { return m_objectFlags; }
    void SetObjectFlags(wxUint32 flags) { m_objectFlags = flags; }

    // The replacement text as prepared for use, and the sub-matches of the last expression match
    // (the whole match first).
    const wxString& GetProcessedReplaceText() const { return m_processedReplaceText; }
    void SetProcessedReplaceText(const wxString& text) { m_processedReplaceText = text; }
    const wxArrayString& GetCaptures() const { return m_captures; }
    void SetCaptures(const wxArrayString& captures) { m_captures = captures; }

    // "|"-separated pattern lists, or "(none)".
    const wxString& GetSearchCharacterStyle() const { return m_searchCharacterStyle; }
    void SetSearchCharacterStyle(const wxString& patterns) { m_searchCharacterStyle = patterns; }
    const wxString& GetSearchBoxStyle() const { return m_searchBoxStyle; }
    void SetSearchBoxStyle(const wxString& patterns) { m_searchBoxStyle = patterns; }
    // Names, or "(none)".
    const wxString& GetReplaceParagraphStyle() const { return m_replaceParagraphStyle; }
    void SetReplaceParagraphStyle(const wxString& name) { m_replaceParagraphStyle = name; }
    const wxString& GetReplaceListStyle() const { return m_replaceListStyle; }
    void SetReplaceListStyle(const wxString& name) { m_replaceListStyle = name; }
    const wxString& GetReplaceCharacterStyle() const { return m_replaceCharacterStyle; }
    void SetReplaceCharacterStyle(const wxString& name) { m_replaceCharacterStyle = name; }
    const wxString& GetReplaceBoxStyle() const { return m_replaceBoxStyle; }
    void SetReplaceBoxStyle(const wxString& name) { m_replaceBoxStyle = name; }

    wxRichTextAttr& GetSearchCharacterAttributes() { return m_searchCharacterAttributes; }
    const wxRichTextAttr& GetSearchCharacterAttributes() const { return m_searchCharacterAttributes; }
    wxRichTextAttr& GetReplaceCharacterAttributes() { return m_replaceCharacterAttributes; }
    const wxRichTextAttr& GetReplaceCharacterAttributes() const { return m_replaceCharacterAttributes; }
    wxRichTextAttr& GetRemoveCharacterAttributes() { return m_removeCharacterAttributes; }
    const wxRichTextAttr& GetRemoveCharacterAttributes() const { return m_removeCharacterAttributes; }
    wxRichTextAttr& GetReplaceParagraphAttributes() { return m_replaceParagraphAttributes; }
    const wxRichTextAttr& GetReplaceParagraphAttributes() const { return m_replaceParagraphAttributes; }
    wxRichTextAttr& GetRemoveParagraphAttributes() { return m_removeParagraphAttributes; }
    const wxRichTextAttr& GetRemoveParagraphAttributes() const { return m_removeParagraphAttributes; }

    // Named values; the object test reads "bookmark-name", "url-name", "comment-tag" and
    // "condition-tag".
    wxRichTextProperties& GetProperties() { return m_properties; }
    const wxRichTextProperties& GetProperties() const { return m_properties; }
    wxString GetPropertyText(const wxString& name) const
    {
        return m_properties.HasProperty(name) ? m_properties.GetPropertyString(name) : wxString();
    }

    // Formatted replacement content with its own style sheet; null when there is none.
    wxRichTextBuffer* GetReplaceBuffer() const { return m_replaceBuffer.get(); }
    wxRichTextStyleSheet* GetReplaceStyleSheet() const { return m_replaceStyleSheet.get(); }
    // Makes the buffer and its sheet when missing and returns the buffer, the sheet attached.
    wxRichTextBuffer& MakeReplaceBuffer();

private:
    bool m_matchCase = false;
    bool m_matchRegEx = false;
    wxUint32 m_flags = 0;
    wxUint32 m_advancedFlags = 0;
    wxUint32 m_objectFlags = 0;
    wxString m_processedReplaceText;
    wxArrayString m_captures;
    wxString m_searchCharacterStyle;
    wxString m_searchBoxStyle;
    wxString m_replaceParagraphStyle;
    wxString m_replaceListStyle;
    wxString m_replaceCharacterStyle;
    wxString m_replaceBoxStyle;
    wxRichTextAttr m_searchCharacterAttributes;
    wxRichTextAttr m_replaceCharacterAttributes;
    wxRichTextAttr m_removeCharacterAttributes;
    wxRichTextAttr m_replaceParagraphAttributes;
    wxRichTextAttr m_removeParagraphAttributes;
    wxRichTextProperties m_properties;
    // The sheet outlives the buffer that points at it.
    std::unique_ptr<wxRichTextStyleSheet> m_replaceStyleSheet;
    std::unique_ptr<wxRichTextBuffer> m_replaceBuffer;
};
