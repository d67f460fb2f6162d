#pragma once

#include "richtextutils/RichTextAttributeRecord.h"
#include "richtextutils/StyleReferences.h"

#include <wx/arrstr.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <map>
#include <vector>

class wxRichTextCtrl;
class wxRichTextFastStyleSheet;
class wxWindow;

// The advanced-attributes record under the name the formatting code uses.
using wxRichTextStyleApplyInfo = RichTextAttributeRecord;

// Style-setting flags of our own, beside the toolkit's 0x01 to 0x80.
#ifndef wxRICHTEXT_SETSTYLE_REMOVE_URL
// Clear the links of the runs touched.
#define wxRICHTEXT_SETSTYLE_REMOVE_URL 0x100
#endif
#ifndef wxRICHTEXT_SETSTYLE_AUTOMATIC_ONLY
// Change only paragraphs and runs whose current style is automatic.
#define wxRICHTEXT_SETSTYLE_AUTOMATIC_ONLY 0x200
#endif
#ifndef wxRICHTEXT_SETSTYLE_KEEP_BOOKMARK
// When removing links, keep their bookmark part.
#define wxRICHTEXT_SETSTYLE_KEEP_BOOKMARK 0x400
#endif
#ifndef wxRICHTEXT_SETSTYLE_KEEP_URL
// When removing links, keep their target part.
#define wxRICHTEXT_SETSTYLE_KEEP_URL 0x800
#endif

// The style names a piece of content uses, each kind without duplicates.
class UsedStyleNames
{
public:
    void AddParagraphStyleName(const wxString& name) { AddName(m_paragraphStyleNames, name); }
    void AddCharacterStyleName(const wxString& name) { AddName(m_characterStyleNames, name); }
    void AddBoxStyleName(const wxString& name) { AddName(m_boxStyleNames, name); }
    void Merge(const UsedStyleNames& other);
    void Copy(const UsedStyleNames& other);
    void Clear();
    // Removes every automatic style of the sheet that is not listed; answers how many left it.
    int RemoveUnusedAutomaticStyles(wxRichTextStyleSheet* sheet) const;

    wxArrayString m_paragraphStyleNames;
    wxArrayString m_characterStyleNames;
    wxArrayString m_boxStyleNames;

private:
    static void AddName(wxArrayString& names, const wxString& name);
};

// How the helper finds the editor window hosting a control and that window's font-size offset. The editor
// container window installs this; without it no window is found and the offset is 0.
struct AutomaticStylesContainerWindowLink
{
    // True when the window is an editor container window; then `fontSizeOffset` is its offset.
    bool (*isContainerWindow)(wxWindow* window, int& fontSizeOffset) = nullptr;
};
void SetAutomaticStylesContainerWindowLink(const AutomaticStylesContainerWindowLink& link);

// The single road by which formatting changes: made for one command on a control, a buffer or a container,
// it gives every paragraph, run and box a style of the buffer's sheet, turning direct formatting into
// automatic styles (names containing "+") that hold the differences from a base style. It owns nothing.
class wxAutomaticStylesHelper
{
public:
    explicit wxAutomaticStylesHelper(wxRichTextCtrl* control);
    explicit wxAutomaticStylesHelper(wxRichTextBuffer* buffer);
    explicit wxAutomaticStylesHelper(wxRichTextParagraphLayoutBox* container);

    virtual ~wxAutomaticStylesHelper() = default;

    virtual bool ApplyStyleToRange(const wxRichTextRange& range, const wxRichTextAttr& attributes,
                                   const wxRichTextStyleApplyInfo& advanced, int flags);
    virtual bool ApplyStyleToRange(const wxRichTextRange& range, const wxRichTextAttr& attributes, int flags);

    virtual bool SetListStyle(const wxRichTextRange& range, const wxString& listStyleName, int flags,
                              int startNumber = 1, int level = -1);
    virtual bool SetListStyle(const wxRichTextRange& range, wxRichTextListStyleDefinition* listDef, int flags,
                              int startNumber = 1, int level = -1);
    virtual bool ClearListStyle(const wxRichTextRange& range, int flags);
    virtual bool NumberList(const wxRichTextRange& range, const wxString& listStyleName, int flags,
                            int startNumber = 1, int level = -1);
    virtual bool NumberList(const wxRichTextRange& range, wxRichTextListStyleDefinition* listDef, int flags,
                            int startNumber = 1, int level = -1);
    virtual bool PromoteList(int promotion, const wxRichTextRange& range, const wxString& listStyleName,
                             int flags, int level = -1);
    virtual bool PromoteList(int promotion, const wxRichTextRange& range,
                             wxRichTextListStyleDefinition* listDef, int flags, int level = -1);
    virtual bool DoNumberList(const wxRichTextRange& range, const wxRichTextRange& promotionRange,
                              int promotion, wxRichTextListStyleDefinition* listDef, int flags,
                              int startNumber = 1, int level = -1);
    virtual bool DoListify(const wxRichTextRange& range, const wxString& numberedListStyleName,
                           const wxString& bulletedListStyleName, int flags, bool listify);
    virtual bool Listify(const wxRichTextRange& range, const wxString& numberedListStyleName,
                         const wxString& bulletedListStyleName, int flags, bool listify);

    virtual bool SetStyleEx(const wxRichTextRange& range, const wxRichTextAttr& attributes,
                            const wxRichTextStyleApplyInfo& advanced, int flags);
    virtual bool SetStyleEx(const wxRichTextRange& range, const wxRichTextAttr& attributes, int flags);
    virtual bool ApplyStyleToSelection(const wxRichTextAttr& attributes,
                                       const wxRichTextStyleApplyInfo& advanced, int flags);
    virtual bool ApplyStyleToSelection(const wxRichTextAttr& attributes, int flags);

    virtual bool SetBoxStyle(const wxRichTextRange& range, wxRichTextBoxStyleDefinition* boxDef, int flags);
    virtual bool ApplyBoxStyle(wxRichTextBoxStyleDefinition* boxDef);
    virtual bool ApplyToDefaultStyle(const wxRichTextAttr& attributes);

    virtual bool DoConvertToAutomaticStyles(wxRichTextStyleSheet* sheet,
                                            wxRichTextParagraphLayoutBox* container, bool& changed,
                                            bool& created);
    virtual bool ConvertToAutomaticStyles();
    virtual bool DoApplyStyleSheet(wxRichTextStyleSheet* sheet, wxRichTextParagraphLayoutBox* container,
                                   wxRichTextFastStyleSheet& fastSheet, int& count);
    virtual bool ApplyStyleSheet(wxRichTextStyleSheet* sheet);
    virtual bool DoMergeAutomaticStyles(wxRichTextParagraphLayoutBox* container,
                                        wxArrayString& paragraphOldNames, wxArrayString& paragraphNewNames,
                                        wxArrayString& characterOldNames, wxArrayString& characterNewNames,
                                        wxRichTextFastStyleSheet& sourceSheet,
                                        wxRichTextFastStyleSheet& targetSheet);
    virtual bool MergeAutomaticStyles(wxRichTextStyleSheet* targetSheet);

    virtual wxString& DescribeStyle(wxString& text, const wxRichTextAttr& attributes,
                                    const wxRichTextStyleApplyInfo& advanced, const wxString& baseName,
                                    const wxString& givenName = wxString());
    virtual wxString& DescribeStyle(wxString& text, const wxRichTextAttr& attributes,
                                    const wxString& baseName, const wxString& givenName = wxString());

    virtual bool HasParagraphStyle(wxRichTextStyleSheet* sheet, const wxString& name);
    virtual bool HasCharacterStyle(wxRichTextStyleSheet* sheet, const wxString& name);
    virtual bool HasBoxStyle(wxRichTextStyleSheet* sheet, const wxString& name);

    // Find-or-create: an equal existing style, or a new one added to the sheet (`created` set). Null without
    // a sheet.
    wxRichTextParagraphStyleDefinition*
    FindOrCreateParagraphStyle(wxRichTextStyleSheet* sheet, const wxRichTextAttr& attributes,
                               const wxRichTextStyleApplyInfo& advanced, const wxString& baseName,
                               bool& created, const wxString& givenName = wxString(),
                               bool useGivenName = false, double fontScale = 0);
    wxRichTextParagraphStyleDefinition* FindOrCreateParagraphStyle(wxRichTextStyleSheet* sheet,
                                                                   const wxRichTextAttr& attributes,
                                                                   const wxString& baseName, bool& created);
    wxRichTextParagraphStyleDefinition* FindOrCreateParagraphStyle(const wxRichTextAttr& attributes,
                                                                   const wxRichTextStyleApplyInfo& advanced,
                                                                   const wxString& baseName, bool& created);
    // Always a new style, marked "UniqueName" so that nothing else reuses it.
    wxRichTextParagraphStyleDefinition*
    CreateUniqueParagraphStyle(wxRichTextStyleSheet* sheet, const wxRichTextAttr& attributes,
                               const wxRichTextStyleApplyInfo& advanced, const wxString& baseName,
                               const wxString& givenName = wxString(), const wxString& suffix = wxString(),
                               bool useGivenName = false);
    wxRichTextCharacterStyleDefinition*
    FindOrCreateCharacterStyle(wxRichTextStyleSheet* sheet, const wxRichTextAttr& attributes,
                               const wxRichTextStyleApplyInfo& advanced, const wxString& baseName,
                               bool& created, const wxString& givenName = wxString(),
                               bool useGivenName = false, const wxRichTextProperties* properties = nullptr);
    wxRichTextCharacterStyleDefinition* FindOrCreateCharacterStyle(wxRichTextStyleSheet* sheet,
                                                                   const wxRichTextAttr& attributes,
                                                                   const wxString& baseName, bool& created);
    wxRichTextCharacterStyleDefinition* FindOrCreateCharacterStyle(const wxRichTextAttr& attributes,
                                                                   const wxString& baseName, bool& created);
    // An ordinary (non-automatic) character style; with `partialProperties` only the passed properties must
    // match.
    wxRichTextCharacterStyleDefinition* FindOrCreateNamedCharacterStyle(
        wxRichTextStyleSheet* sheet, const wxRichTextAttr& attributes,
        const wxRichTextStyleApplyInfo& advanced, const wxString& baseName, bool& created,
        const wxString& givenName = wxString(), bool useGivenName = false,
        const wxRichTextProperties* properties = nullptr, bool partialProperties = false);
    wxRichTextBoxStyleDefinition* FindOrCreateBoxStyle(wxRichTextStyleSheet* sheet,
                                                       const wxRichTextAttr& attributes,
                                                       const wxString& baseName, bool& created);
    // Box styles named prefix and number, for exporters; `counter` keeps the number last used.
    wxRichTextBoxStyleDefinition*
    FindOrCreateNumberedBoxStyle(wxRichTextStyleSheet* sheet, const wxRichTextAttr& attributes,
                                 const wxString& prefix, bool& created, int& counter,
                                 const wxRichTextProperties* properties = nullptr);
    wxRichTextBoxStyleDefinition* CreateNumberedBoxStyle(wxRichTextStyleSheet* sheet,
                                                         const wxRichTextAttr& attributes,
                                                         const wxString& prefix, int& counter);
    // For importers: the named style itself, or an automatic style on it holding the differences.
    wxRichTextParagraphStyleDefinition* MatchParagraphStyle(wxRichTextStyleSheet* sheet,
                                                            const wxRichTextAttr& attributes,
                                                            const wxString& styleName, bool& created);

    // The control's selection in the toolkit's selection form (end one past the last position); with no
    // selection, the paragraph at the caret. (0, 0) when there is none or no control.
    wxRichTextRange GetRangeToFormat() const;
    // The consecutive paragraphs carrying the list style of the paragraph at the position; (-1, -1) when it
    // has none. `hasNumber` tells whether that paragraph has an explicit bullet number.
    wxRichTextRange GetListRange(long position, bool& hasNumber) const;

    // Sends the toolkit's style-sheet-changed event through the buffer to its handlers.
    static void NotifyStyleSheetChanged(wxRichTextBuffer* buffer, wxRichTextCtrl* control,
                                        wxRichTextStyleSheet* sheet);

    wxRichTextCtrl* GetControl() const { return m_control; }
    wxRichTextBuffer* GetBuffer() const { return m_buffer; }
    wxRichTextStyleSheet* GetStyleSheet() const { return m_buffer ? m_buffer->GetStyleSheet() : nullptr; }
    wxRichTextParagraphLayoutBox* GetContainer() const { return m_container; }
    void SetContainer(wxRichTextParagraphLayoutBox* container) { m_container = container; }
    wxWindow* GetContainerWindow() const { return m_containerWindow; }
    int GetFontSizeOffset() const { return m_fontSizeOffset; }
    void SetFontSizeOffset(int offset) { m_fontSizeOffset = offset; }
    // The container field, else the control's focus object, else the buffer.
    wxRichTextParagraphLayoutBox* GetWorkingContainer() const;

protected:
    wxRichTextParagraphStyleDefinition* NewParagraphStyle(wxRichTextStyleSheet* sheet,
                                                          const wxRichTextAttr& attributes,
                                                          const wxRichTextStyleApplyInfo& advanced,
                                                          const wxString& baseName, const wxString& givenName,
                                                          const wxString& suffix, bool useGivenName,
                                                          bool unique, double fontScale);

    wxRichTextCtrl* m_control = nullptr;
    wxRichTextBuffer* m_buffer = nullptr;
    wxRichTextParagraphLayoutBox* m_container = nullptr;
    wxWindow* m_containerWindow = nullptr;
    int m_fontSizeOffset = 0;
};

// The full description of a style ("Body + Bold + 12pt"), without a helper.
wxString& DescribeAttributes(wxString& text, const wxRichTextAttr& attributes, const wxString& baseName,
                             const wxString& givenName, int fontSizeOffset = 0);
// The full description with an advanced record and a font-size offset.
wxString& DescribeAttributesWithAdvanced(wxString& text, const wxRichTextAttr& attributes,
                                         const wxRichTextStyleApplyInfo& advanced, const wxString& baseName,
                                         const wxString& givenName, int fontSizeOffset);
// The kinds of attributes present only ("Current + Text Colour + Alignment").
wxString& DescribeAttributeKinds(wxString& text, const wxRichTextAttr& attributes);

// Clears the record, then fills it in document order with the automatic paragraph, character and box style
// names of the container, nested containers included.
void CollectAutomaticStyleNames(wxRichTextParagraphLayoutBox* container, UsedStyleNames& names);
void CollectAutomaticStyleNames(wxRichTextCtrl* control, UsedStyleNames& names);
// The paragraph and character names only; the lists are added to, not cleared.
void CollectAutomaticStyleNames(wxRichTextParagraphLayoutBox* container, wxArrayString& paragraphNames,
                                wxArrayString& characterNames);

// How often each paragraph and character style is used by the buffers among the objects (footnote notes
// too), a use counting for the style and each of its bases. Objects that are not buffers are ignored.
void CollectStyleUsage(wxRichTextStyleSheet* sheet, const std::vector<wxRichTextObject*>& containers,
                       std::map<wxString, int>& paragraphUsage, std::map<wxString, int>& characterUsage);
// Removes and deletes every paragraph and character style of the sheet that the buffers do not use.
// Answers how many were removed.
int RemoveStylesNotUsedIn(wxRichTextStyleSheet* sheet, const std::vector<wxRichTextObject*>& containers);
int RemoveStylesNotUsedIn(wxRichTextStyleSheet* sheet, wxRichTextParagraphLayoutBox* container);
