#pragma once

// The criteria of one find or replace run and, under a name, a stored preset: what the matcher, the
// object test and the replacement read, the block the record takes on a property stream, and the
// preparation of the typed texts for matching. The exception record, which keeps a match from being
// replaced or reported, is here too.

#include "richtextutils/RichTextAttributeRecord.h"

#include <wx/arrstr.h>
#include <wx/log.h>
#include <wx/regex.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <memory>
#include <unordered_set>

class wxVariantStream;

class wxRichTextAdvancedFindPreset : public wxObject
{
public:
    // Bits of the flags word.
    enum
    {
        FindText = 0x1,
        ReplaceText = 0x2,
        FindParagraphStyle = 0x4,
        ReplaceParagraphStyle = 0x8,
        FindCharacterStyle = 0x10,
        ReplaceCharacterStyle = 0x20,
        AddPageBreak = 0x100,
        RemovePageBreak = 0x200,
        FindBookmark = 0x2000,
        FindURL = 0x8000,
        FindObjects = 0x20000,
        FindListStyle = 0x40000,
        ReplaceListStyle = 0x80000,
        FindAllCharacterAttributes = 0x100000,
        FindAllParagraphAttributes = 0x200000,
        ReplaceCharacterAttributes = 0x400000,
        ReplaceParagraphAttributes = 0x800000,
        RemoveCharacterAttributes = 0x1000000,
        RemoveParagraphAttributes = 0x2000000,
        FindAnyCharacterAttributes = 0x4000000,
        FindAnyParagraphAttributes = 0x8000000,
        FindBoxStyle = 0x10000000,
        ReplaceBoxStyle = 0x20000000
    };
    // Groups of the flags word.
    enum : wxUint32
    {
        FindCriteriaMask = 0x1C36ACD5,
        RunLevelCriteriaMask = 0x1412A410,
        ReplaceFormattingMask = 0x23C95328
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

    wxRichTextAdvancedFindPreset()
    {
        InitCriteria();
        Init();
    }
    wxRichTextAdvancedFindPreset(const wxRichTextAdvancedFindPreset& other) : wxRichTextAdvancedFindPreset()
    {
        Copy(other);
    }
    wxRichTextAdvancedFindPreset& operator=(const wxRichTextAdvancedFindPreset& other)
    {
        Copy(other);
        return *this;
    }
    ~wxRichTextAdvancedFindPreset() override;

    void InitCriteria();
    void Init();
    // Empties the criteria; the histories, the two prompting switches, the compiled expression and
    // the identity fields stay.
    void ClearCriteria();

    // Processed texts, histories and captures aside.
    bool CriteriaEqual(const wxRichTextAdvancedFindPreset& other) const;
    bool operator==(const wxRichTextAdvancedFindPreset& other) const;
    bool operator!=(const wxRichTextAdvancedFindPreset& other) const { return !(*this == other); }

    void CopyCriteria(const wxRichTextAdvancedFindPreset& other);
    void AssignCriteria(const wxRichTextAdvancedFindPreset& other);
    void Copy(const wxRichTextAdvancedFindPreset& other);

    // Newest first, at most 50; false when nothing changed.
    bool AddToSearchHistory(const wxString& text);
    bool AddToReplaceHistory(const wxString& text);
    void ClearHistory()
    {
        m_searchHistory.clear();
        m_replaceHistory.clear();
    }
    // The two histories in their file ("search-count" and "replace-count" records, each followed
    // by its texts). False when the file cannot be made or opened; a failed load keeps both.
    bool SaveHistory(const wxString& fileName) const;
    bool LoadHistory(const wxString& fileName);
    const wxArrayString& GetSearchHistory() const { return m_searchHistory; }
    const wxArrayString& GetReplaceHistory() const { return m_replaceHistory; }

    // One block of typed records; always true.
    bool Write(wxVariantStream& stream) const;
    bool Read(wxVariantStream& stream);

    // The "~{...}" tokens expanded; the search side is folded first when accents do not matter.
    wxString ExpandTokens(const wxString& text, bool searchSide) const;
    // Makes the processed texts and the expression, and the find-text and replace-text bits. False
    // only for an expression that does not compile.
    bool UpdateFlags(bool forReplacing);

    bool HasFindText() const { return (m_flags & FindText) != 0; }
    bool IsReplacingText() const { return (m_flags & ReplaceText) != 0; }
    bool HasFindCriteria() const { return (m_flags & FindCriteriaMask) != 0; }
    bool HasRunLevelCriteria() const { return (m_flags & RunLevelCriteriaMask) != 0; }
    // Whether the set names this preset.
    bool HasExceptions(const std::unordered_set<std::wstring>& names) const;

    // The name, then ": " and the trimmed search text when it says something the name does not,
    // followed by the criteria summary the caller gives (the criteria menus make it).
    wxString GetDisplayName(const wxString& criteriaSummary = wxString()) const;
    // The criteria of one side in words, phrases joined by ", "; empty when there are none.
    wxString GetCriteriaDescription(bool findSide) const;
    // What the preset is known by in lists and reports: the name, then ": ", the trimmed search text
    // when it is not the name and the find side's criteria in words.
    wxString GetTitle() const;
    // One line of a list of presets as an HTML page: the title, "(disabled)" when it is, and with
    // details the message and details (or the description) in smaller grey text.
    wxString GetHTMLDescription(bool withDetails) const;

    // Identity.
    bool GetEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    int GetErrorLevel() const { return m_errorLevel; }
    void SetErrorLevel(int level) { m_errorLevel = level; }
    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& text) { m_description = text; }
    const wxString& GetDetails() const { return m_details; }
    void SetDetails(const wxString& text) { m_details = text; }
    const wxString& GetMessage() const { return m_message; }
    void SetMessage(const wxString& text) { m_message = text; }

    // Switches.
    bool GetMatchCase() const { return m_matchCase; }
    void SetMatchCase(bool matchCase) { m_matchCase = matchCase; }
    bool GetMatchWholeWord() const { return m_matchWholeWord; }
    void SetMatchWholeWord(bool wholeWord) { m_matchWholeWord = wholeWord; }
    bool GetMatchRegEx() const { return m_matchRegEx; }
    void SetMatchRegEx(bool regEx) { m_matchRegEx = regEx; }
    bool GetMatchAccents() const { return m_matchAccents; }
    void SetMatchAccents(bool accents) { m_matchAccents = accents; }
    bool GetPromptNextDocument() const { return m_promptNextDocument; }
    void SetPromptNextDocument(bool prompt) { m_promptNextDocument = prompt; }
    bool GetTakeFindTextFromSelection() const { return m_takeFindTextFromSelection; }
    void SetTakeFindTextFromSelection(bool take) { m_takeFindTextFromSelection = take; }

    wxUint32 GetFlags() const { return m_flags; }
    void SetFlags(wxUint32 flags) { m_flags = flags; }
    wxUint32 GetAdvancedFlags() const { return m_advancedFlags; }
    void SetAdvancedFlags(wxUint32 flags) { m_advancedFlags = flags; }
    wxUint32 GetObjectFlags() const { return m_objectFlags; }
    void SetObjectFlags(wxUint32 flags) { m_objectFlags = flags; }

    // The texts as typed and as prepared for use.
    const wxString& GetSearchText() const { return m_searchText; }
    void SetSearchText(const wxString& text) { m_searchText = text; }
    const wxString& GetReplaceText() const { return m_replaceText; }
    void SetReplaceText(const wxString& text) { m_replaceText = text; }
    const wxString& GetProcessedSearchText() const { return m_processedSearchText; }
    void SetProcessedSearchText(const wxString& text) { m_processedSearchText = text; }
    const wxString& GetProcessedReplaceText() const { return m_processedReplaceText; }
    void SetProcessedReplaceText(const wxString& text) { m_processedReplaceText = text; }

    // The compiled expression of the processed search text; null when there is none or it did not
    // compile. The sub-matches of the last expression match (the whole match first).
    wxRegEx* GetRegEx() const { return m_regEx.get(); }
    const wxArrayString& GetCaptures() const { return m_captures; }
    wxArrayString& GetCaptures() { return m_captures; }
    void SetCaptures(const wxArrayString& captures) { m_captures = captures; }

    // "|"-separated pattern lists, or "(none)".
    const wxString& GetSearchCharacterStyle() const { return m_searchCharacterStyle; }
    void SetSearchCharacterStyle(const wxString& patterns) { m_searchCharacterStyle = patterns; }
    const wxString& GetSearchParagraphStyle() const { return m_searchParagraphStyle; }
    void SetSearchParagraphStyle(const wxString& patterns) { m_searchParagraphStyle = patterns; }
    const wxString& GetSearchListStyle() const { return m_searchListStyle; }
    void SetSearchListStyle(const wxString& patterns) { m_searchListStyle = patterns; }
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
    wxRichTextAttr& GetSearchParagraphAttributes() { return m_searchParagraphAttributes; }
    const wxRichTextAttr& GetSearchParagraphAttributes() const { return m_searchParagraphAttributes; }
    wxRichTextAttr& GetReplaceCharacterAttributes() { return m_replaceCharacterAttributes; }
    const wxRichTextAttr& GetReplaceCharacterAttributes() const { return m_replaceCharacterAttributes; }
    wxRichTextAttr& GetRemoveCharacterAttributes() { return m_removeCharacterAttributes; }
    const wxRichTextAttr& GetRemoveCharacterAttributes() const { return m_removeCharacterAttributes; }
    wxRichTextAttr& GetReplaceParagraphAttributes() { return m_replaceParagraphAttributes; }
    const wxRichTextAttr& GetReplaceParagraphAttributes() const { return m_replaceParagraphAttributes; }
    wxRichTextAttr& GetRemoveParagraphAttributes() { return m_removeParagraphAttributes; }
    const wxRichTextAttr& GetRemoveParagraphAttributes() const { return m_removeParagraphAttributes; }

    // The paragraph settings the toolkit's attributes cannot hold (drop capitals).
    RichTextAttributeRecord& GetSearchParagraphAdvancedAttributes() { return m_searchParagraphAdvanced; }
    const RichTextAttributeRecord& GetSearchParagraphAdvancedAttributes() const { return m_searchParagraphAdvanced; }
    RichTextAttributeRecord& GetReplaceParagraphAdvancedAttributes() { return m_replaceParagraphAdvanced; }
    const RichTextAttributeRecord& GetReplaceParagraphAdvancedAttributes() const
    {
        return m_replaceParagraphAdvanced;
    }
    RichTextAttributeRecord& GetRemoveParagraphAdvancedAttributes() { return m_removeParagraphAdvanced; }
    const RichTextAttributeRecord& GetRemoveParagraphAdvancedAttributes() const { return m_removeParagraphAdvanced; }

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
    void DropReplaceContent();
    void CompileExpression();

    bool m_enabled = true;
    int m_errorLevel = 3;
    wxString m_name;
    wxString m_description;
    wxString m_details;
    wxString m_message;

    bool m_matchCase = false;
    bool m_matchWholeWord = false;
    bool m_matchRegEx = false;
    bool m_matchAccents = true;
    bool m_promptNextDocument = true;
    bool m_takeFindTextFromSelection = true;
    wxUint32 m_flags = 0;
    wxUint32 m_advancedFlags = 0;
    wxUint32 m_objectFlags = 0;

    wxString m_searchText;
    wxString m_replaceText;
    wxString m_processedSearchText;
    wxString m_processedReplaceText;
    std::unique_ptr<wxRegEx> m_regEx;
    wxArrayString m_captures;
    wxArrayString m_searchHistory;
    wxArrayString m_replaceHistory;

    wxString m_searchCharacterStyle;
    wxString m_searchParagraphStyle;
    wxString m_searchListStyle;
    wxString m_searchBoxStyle;
    wxString m_replaceParagraphStyle;
    wxString m_replaceListStyle;
    wxString m_replaceCharacterStyle;
    wxString m_replaceBoxStyle;
    wxRichTextAttr m_searchCharacterAttributes;
    wxRichTextAttr m_searchParagraphAttributes;
    wxRichTextAttr m_replaceCharacterAttributes;
    wxRichTextAttr m_removeCharacterAttributes;
    wxRichTextAttr m_replaceParagraphAttributes;
    wxRichTextAttr m_removeParagraphAttributes;
    RichTextAttributeRecord m_searchParagraphAdvanced;
    RichTextAttributeRecord m_replaceParagraphAdvanced;
    RichTextAttributeRecord m_removeParagraphAdvanced;
    wxRichTextProperties m_properties;
    // The sheet outlives the buffer that points at it.
    std::unique_ptr<wxRichTextStyleSheet> m_replaceStyleSheet;
    std::unique_ptr<wxRichTextBuffer> m_replaceBuffer;
};

// What keeps a preset's match from being replaced or reported: the match's text (or its whole
// paragraph's) equal to the exception's. The preset name "spelling" marks a word the spelling check
// accepts.
class wxRichTextAdvancedFindException : public wxObject
{
public:
    wxRichTextAdvancedFindException() { Init(); }
    wxRichTextAdvancedFindException(const wxString& presetName, const wxString& text, bool matchCase,
                                    bool wholeParagraph)
        : m_presetName(presetName), m_text(text), m_matchCase(matchCase), m_wholeParagraph(wholeParagraph)
    {
    }
    wxRichTextAdvancedFindException(const wxRichTextAdvancedFindException&) = default;
    wxRichTextAdvancedFindException& operator=(const wxRichTextAdvancedFindException&) = default;

    void Init()
    {
        m_matchCase = false;
        m_wholeParagraph = true;
    }

    bool operator==(const wxRichTextAdvancedFindException& other) const
    {
        return m_presetName == other.m_presetName && m_text == other.m_text && m_matchCase == other.m_matchCase &&
               m_wholeParagraph == other.m_wholeParagraph;
    }
    bool operator!=(const wxRichTextAdvancedFindException& other) const { return !(*this == other); }

    // One line of a list of exceptions as an HTML page: the preset's name with the text below it,
    // or the word alone for a spelling exception.
    wxString GetHTMLDescription() const;

    bool Write(wxVariantStream& stream) const;
    bool Read(wxVariantStream& stream);

    wxString m_presetName;
    wxString m_text;
    bool m_matchCase = false;
    bool m_wholeParagraph = true;
};

// UpdateFlags on every preset with logging off, so that stored presets with a broken expression stay
// quiet.
template <typename Presets> void UpdatePresetFlagsQuietly(Presets& presets, bool forReplacing)
{
    const bool wasLogging = wxLog::EnableLogging(false);
    for (auto& preset : presets)
        preset->UpdateFlags(forReplacing);
    wxLog::EnableLogging(wasLogging);
}
