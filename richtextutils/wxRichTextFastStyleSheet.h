#pragma once

#include <wx/arrstr.h>
#include <wx/hashmap.h>
#include <wx/richtext/richtextstyles.h>

#include <unordered_map>

class RichTextAttributeRecord;
#include <vector>

// A hash index over one toolkit style sheet, for callers that look styles up by name many times (importers,
// the book compiler, automatic styles, style merging). It is not a style sheet: the attached sheet keeps
// owning its definitions and stays the object that is saved, shown and edited. Adds, removes and renames
// made through this object keep the index in step; after changes made to the sheet by other code, call
// RefreshIndex before the next lookup. Only the attached sheet's own styles are indexed, not those of
// sheets chained after it.
//
// When two styles of one kind share a name, the index finds the later one in the sheet's list (the
// toolkit's own search finds the earlier one).
class wxRichTextFastStyleSheet : public wxObject
{
    wxDECLARE_DYNAMIC_CLASS(wxRichTextFastStyleSheet);

public:
    explicit wxRichTextFastStyleSheet(wxRichTextStyleSheet* sheet = nullptr);
    ~wxRichTextFastStyleSheet() override = default;
    wxRichTextFastStyleSheet(const wxRichTextFastStyleSheet&) = delete;
    wxRichTextFastStyleSheet& operator=(const wxRichTextFastStyleSheet&) = delete;

    wxRichTextStyleSheet* GetStyleSheet() const { return m_sheet; }
    void SetStyleSheet(wxRichTextStyleSheet* sheet);
    void RefreshIndex();
    void Detach();
    void BuildIndex(wxRichTextStyleSheet* sheet);

    // The second argument matches the toolkit's signature and is ignored.
    wxRichTextCharacterStyleDefinition* FindCharacterStyle(const wxString& name, bool recurse = true) const;
    wxRichTextParagraphStyleDefinition* FindParagraphStyle(const wxString& name, bool recurse = true) const;
    wxRichTextListStyleDefinition* FindListStyle(const wxString& name, bool recurse = true) const;
    wxRichTextBoxStyleDefinition* FindBoxStyle(const wxString& name, bool recurse = true) const;
    // Paragraph, character, list, then box styles.
    wxRichTextStyleDefinition* FindStyle(const wxString& name) const;

    // The sheet takes the definition only when neither it nor a sheet chained after it has a style of that
    // kind and name; then the result is the toolkit's. When such a style exists the result is true, nothing
    // changes and the definition stays the caller's to free. False without an attached sheet.
    bool AddCharacterStyle(wxRichTextCharacterStyleDefinition* def);
    bool AddParagraphStyle(wxRichTextParagraphStyleDefinition* def);
    bool AddListStyle(wxRichTextListStyleDefinition* def);
    bool AddBoxStyle(wxRichTextBoxStyleDefinition* def);
    // Adds whatever the name, as the toolkit's kind-independent add does; the sheet takes the definition.
    bool AddStyle(wxRichTextStyleDefinition* def);

    // False when the definition is not in that kind's list of the attached sheet.
    bool RemoveCharacterStyle(wxRichTextStyleDefinition* def, bool deleteStyle = false);
    bool RemoveParagraphStyle(wxRichTextStyleDefinition* def, bool deleteStyle = false);
    bool RemoveListStyle(wxRichTextStyleDefinition* def, bool deleteStyle = false);
    bool RemoveBoxStyle(wxRichTextStyleDefinition* def, bool deleteStyle = false);
    bool RemoveStyle(wxRichTextStyleDefinition* def, bool deleteStyle = false);

    // The index only: the caller renames the definition itself.
    void RenameParagraphStyle(wxRichTextStyleDefinition* def, const wxString& oldName,
                              const wxString& newName);
    void RenameCharacterStyle(wxRichTextStyleDefinition* def, const wxString& oldName,
                              const wxString& newName);

    // Read through to the attached sheet: zero and null without one, null for an index out of range.
    size_t GetCharacterStyleCount() const;
    size_t GetParagraphStyleCount() const;
    size_t GetListStyleCount() const;
    size_t GetBoxStyleCount() const;
    size_t GetStyleCount() const;
    wxRichTextCharacterStyleDefinition* GetCharacterStyle(size_t n) const;
    wxRichTextParagraphStyleDefinition* GetParagraphStyle(size_t n) const;
    wxRichTextListStyleDefinition* GetListStyle(size_t n) const;
    wxRichTextBoxStyleDefinition* GetBoxStyle(size_t n) const;
    // Paragraph styles first, then character, list and box styles.
    wxRichTextStyleDefinition* GetStyle(size_t n) const;

    // The definition's attributes over those of its base styles, a nearer base winning over a farther one.
    // Base chains end at a missing or already visited name, so cycles are harmless.
    wxRichTextAttr GetStyleAttributes(const wxRichTextStyleDefinition* def) const;
    // The advanced attributes in force for the style: the drop-capitals settings of the nearest style in
    // its base chain that has any. Empty for a null definition.
    RichTextAttributeRecord GetAdvancedAttributesWithParents(const wxRichTextStyleDefinition* def) const;
    // The first non-empty value of the property along the named style's base chain; `kind` is the class
    // information of the character, paragraph, list or box style definition. The value is left alone when
    // the result is false.
    bool GetStylePropertyWithParents(const wxString& styleName, const wxString& propertyName,
                                     const wxClassInfo* kind, wxVariant& value) const;

private:
    using Index = std::unordered_map<wxString, wxRichTextStyleDefinition*, wxStringHash, wxStringEqual>;

    // The definition and its bases, nearest first, each base looked up by `find`.
    template <typename Find>
    std::vector<const wxRichTextStyleDefinition*> BaseChain(const wxRichTextStyleDefinition* def,
                                                            Find find) const;
    std::vector<const wxRichTextStyleDefinition*> BaseChain(const wxRichTextStyleDefinition* def,
                                                            bool boxStyles) const;
    wxRichTextStyleDefinition* Lookup(const wxString& prefix, const wxString& name) const;
    template <typename Def> bool AddOfKind(int kind, Def* def, bool (wxRichTextStyleSheet::*add)(Def*));
    bool RemoveOfKind(int kind, wxRichTextStyleDefinition* def, bool deleteStyle);
    void Unindex(int kind, const wxString& name, const wxRichTextStyleDefinition* def);

    Index m_index;
    wxRichTextStyleSheet* m_sheet = nullptr;
    mutable wxString m_key;
};

// Append the names of one kind's styles of the sheet itself (not of chained sheets) to the array, then sort
// the whole array; true when the array is not empty afterwards.
bool GetParagraphStyleNames(const wxRichTextStyleSheet* sheet, wxArrayString& names);
bool GetCharacterStyleNames(const wxRichTextStyleSheet* sheet, wxArrayString& names);
bool GetListStyleNames(const wxRichTextStyleSheet* sheet, wxArrayString& names);
bool GetBoxStyleNames(const wxRichTextStyleSheet* sheet, wxArrayString& names);

// Kind 1 character, 2 paragraph, 3 list, 4 box, anything else any kind in the toolkit's order; chained
// sheets are searched too.
wxRichTextStyleDefinition* FindStyleDefinition(int kind, const wxRichTextStyleSheet* sheet,
                                               const wxString& name);

// A name a writer typed, as a style is named: "+" marks the program's automatic styles, so each
// becomes "And".
wxString MakeStyleName(const wxString& name);
