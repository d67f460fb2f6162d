#pragma once

// A snapshot of what a set of rich-text buffers offers for other text to refer to: bookmarks,
// reference objects, named fields, sequence fields and numbered headings, each an entry with its
// name, location and numbering; beside them, how often each paragraph, character, list and box
// style and each font face is used. A builder clears it, feeds it every buffer concerned (one call
// per buffer) and then indexes it for name lookups or completes its style counts. Entries point into
// the scanned buffers and are valid only while those live unchanged.

#include <wx/arrstr.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxRichTextObject;
class wxRichTextOutlineStyle;
class wxRichTextParagraphLayoutBox;
class wxRichTextStyleSheet;
class wxStringTable;

// The kinds are part of the interface: callers pass them to lookups.
enum
{
    wxRICHTEXT_CONCORDANCE_BOOKMARK = 1,
    wxRICHTEXT_CONCORDANCE_REFERENCE = 2,
    wxRICHTEXT_CONCORDANCE_FIELD = 3,
    wxRICHTEXT_CONCORDANCE_SEQUENCE = 4,
    wxRICHTEXT_CONCORDANCE_HEADING = 5
};

// What one scan collects.
enum
{
    wxRICHTEXT_CONCORDANCE_ANCHORS = 0x001,
    wxRICHTEXT_CONCORDANCE_FIELDS = 0x004,
    wxRICHTEXT_CONCORDANCE_HEADINGS = 0x008,
    wxRICHTEXT_CONCORDANCE_PARAGRAPH_STYLES = 0x010,
    wxRICHTEXT_CONCORDANCE_CHARACTER_STYLES = 0x020,
    wxRICHTEXT_CONCORDANCE_LIST_STYLES = 0x040,
    wxRICHTEXT_CONCORDANCE_BOX_STYLES = 0x080,
    wxRICHTEXT_CONCORDANCE_FONTS = 0x100
};

WX_DECLARE_STRING_HASH_MAP(int, wxRichTextConcordanceMap);

class wxRichTextConcordanceItem
{
public:
    virtual ~wxRichTextConcordanceItem() = default;

    // Copies all the counters and sets the level.
    void SetNumbering(const std::vector<int>& counters, int level);

    // A heading's level counters as they stood after it was counted; empty otherwise.
    std::vector<int> m_numbering;
    bool HasNumbering() const { return !m_numbering.empty(); }
    int m_level = 0;
    // Not owned. For an entry found inside a special object's content, the outermost special object
    // of the scanned buffer that holds it.
    wxRichTextObject* m_object = nullptr;
    wxString m_name;
    wxString m_location;
    wxString m_category;
    wxString m_value;
    int m_kind = 0;
    int m_section = -1;
    int m_position = -1;
    bool m_nested = false;
    bool m_isReference = false;
};

class wxRichTextConcordance
{
public:
    enum UsageMap
    {
        ParagraphStyles,
        CharacterStyles,
        ListStyles,
        BoxStyles,
        FontFaces
    };

    wxRichTextConcordance() = default;
    wxRichTextConcordance(const wxRichTextConcordance&) = delete;
    wxRichTextConcordance& operator=(const wxRichTextConcordance&) = delete;

    void Clear();

    // Scans one buffer: the section number is -1 outside sections; the buffer number counts the
    // buffers of one section from 0. The counters (one per outline level, ten when headings are
    // wanted, none to leave headings out) run on across the scans of one build.
    void AddBuffer(wxRichTextParagraphLayoutBox* buffer, int section, int bufferNumber,
                   const wxRichTextOutlineStyle* outline, std::vector<int>& counters, int flags);
    void ScanBuffer(wxRichTextParagraphLayoutBox* buffer, wxRichTextObject* outer, int section, int bufferNumber,
                    const wxRichTextOutlineStyle* outline, std::vector<int>& counters, bool nested, int position,
                    int flags);

    void Reindex();
    void IndexItem(int index);
    // The section and the kind may each be -1 for any; -1 when nothing is found.
    int FindItem(const wxString& name, int section = -1, int kind = -1) const;
    int FindItemByLocation(const wxString& location) const;
    // Negative when section a comes first in the order the sections were scanned.
    int CompareSectionOrder(int a, int b) const;

    // Counts every used style's ancestors too; true.
    bool AddBaseStyles(wxRichTextStyleSheet* sheet, int flags);
    wxArrayString GetUsedNames(UsageMap which) const;
    int GetUsageCount(UsageMap which, const wxString& name) const;

    size_t GetCount() const { return m_items.size(); }
    wxRichTextConcordanceItem& GetItem(size_t index) const { return *m_items[index]; }

    // The builder appends a section's number after each of its buffers is scanned.
    void AppendSectionOrder(int section);
    const std::vector<int>& GetSectionOrder() const { return m_sectionOrder; }
    int m_pass = 0;
    // Not owned; the build's, when the field update sets it.
    const wxStringTable* m_stringTable = nullptr;

private:
    void Count(UsageMap which, const wxString& name);
    void Append(std::unique_ptr<wxRichTextConcordanceItem> item);

    std::vector<std::unique_ptr<wxRichTextConcordanceItem>> m_items;
    wxRichTextConcordanceMap m_index;
    std::vector<int> m_sectionOrder;
    wxRichTextConcordanceMap m_usage[5];
};

// The name under which a scan files the object: its "Field-Name", else its "Id", else the bookmark
// part of its link; empty when it has none.
wxString GetConcordanceName(wxRichTextObject* object);

// The indices of the object's ancestors from the buffer down, each followed by "."; then the
// section and buffer numbers; then, with an outer object, "." and the outer object's path.
wxString GetObjectLocation(wxRichTextObject* object, wxRichTextParagraphLayoutBox* buffer,
                           wxRichTextObject* outer, int section, int bufferNumber);
// The index among the buffer's children of the top-level child that holds the object; -1 outside.
int GetTopLevelIndex(wxRichTextParagraphLayoutBox* buffer, wxRichTextObject* object);
// The paragraph's "Id"; else the anchor name of its first child that has one, the flag set when that
// child is a reference object; empty when none.
wxString GetHeadingAnchorName(wxRichTextObject* paragraph, bool& isReference);
