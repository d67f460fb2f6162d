#pragma once

// A small, forgiving tokenizer for HTML, XHTML and XML-like text. It never rejects input: whatever the
// text, it gives a flat list of records in document order under one top-level record. Opening and
// closing tags are separate records; their nesting is found afterwards through pairing numbers.
//
// The list is flat on purpose: outside HTML may nest elements to any depth, and nothing here (parsing,
// numbering, copying, destruction) recurses once per level of the document.

#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>
#include <wx/wxcrt.h>

#include <cstddef>
#include <map>

enum
{
    wxSimpleHtmlTag_Text = 0,
    wxSimpleHtmlTag_TopLevel = 1,
    wxSimpleHtmlTag_Open = 2,
    wxSimpleHtmlTag_Close = 3,
    wxSimpleHtmlTag_Directive = 4,
    wxSimpleHtmlTag_Entity = 5,
    wxSimpleHtmlTag_StyleSheet = 6,
    wxSimpleHtmlTag_StyleRule = 7,
    wxSimpleHtmlTag_Unset = 8
};

class wxSimpleHtmlAttribute
{
public:
    wxSimpleHtmlAttribute(const wxString& name = wxString(), const wxString& value = wxString())
        : m_name(name), m_value(value)
    {
    }
    wxSimpleHtmlAttribute(const wxSimpleHtmlAttribute& other) : m_name(other.m_name), m_value(other.m_value) {}
    wxSimpleHtmlAttribute& operator=(const wxSimpleHtmlAttribute& other)
    {
        m_name = other.m_name;
        m_value = other.m_value;
        return *this;
    }

    const wxString& GetName() const { return m_name; }
    const wxString& GetValue() const { return m_value; }
    void SetName(const wxString& name) { m_name = name; }
    void SetValue(const wxString& value) { m_value = value; }
    wxSimpleHtmlAttribute* GetNext() const { return m_next; }
    void SetNext(wxSimpleHtmlAttribute* next) { m_next = next; }
    // The name alone when the value is empty, else name="value", nothing escaped.
    void Write(wxOutputStream& stream) const;

private:
    wxString m_name;
    wxString m_value;
    wxSimpleHtmlAttribute* m_next = nullptr;
};

class wxSimpleHtmlTag
{
public:
    wxSimpleHtmlTag();
    wxSimpleHtmlTag(const wxString& name, int kind);
    // A deep copy: name, kind, pairing number, parent link, attributes and children; no next link.
    wxSimpleHtmlTag(const wxSimpleHtmlTag& other);
    wxSimpleHtmlTag& operator=(const wxSimpleHtmlTag&) = delete;
    virtual ~wxSimpleHtmlTag();

    void Copy(const wxSimpleHtmlTag& other);

    // "TEXT" for a text record.
    const wxString& GetName() const;
    // A text record keeps its name.
    void SetName(const wxString& name)
    {
        if (m_kind != wxSimpleHtmlTag_Text)
            m_value = name;
    }
    int GetType() const { return m_kind; }
    void SetType(int kind) { m_kind = kind; }
    int GetLevel() const { return m_level; }
    void SetLevel(int level) { m_level = level; }
    // Empty for every record but text.
    const wxString& GetText() const;
    void SetText(const wxString& text)
    {
        if (m_kind == wxSimpleHtmlTag_Text)
            m_value = text;
    }
    // For a tag with children, the texts of its children joined.
    wxString GetContentText() const;
    bool NameIs(const wxString& name) const { return GetName().IsSameAs(name, false); }
    // The same for a literal, without making a string of it: the readers ask this of every token.
    bool NameIs(const wxChar* name) const { return wxStricmp(GetName().wc_str(), name) == 0; }
    bool NameIs(const char* name) const { return IsSameNoCase(GetName(), name); }
    // A name against an ASCII literal, without regard to case and without converting the literal.
    static bool IsSameNoCase(const wxString& text, const char* ascii);
    bool IsTextRecord() const { return m_kind == wxSimpleHtmlTag_Text || NameIs("TEXT"); }

    // Attribute look-ups compare names without regard to case.
    bool HasAttribute(const wxString& name) const;
    // The first attribute of that name has this value, without regard to case.
    bool HasAttribute(const wxString& name, const wxString& value) const;
    bool GetAttributeValue(const wxString& name, wxString& value) const;
    wxString GetAttributeValue(const wxString& name) const;
    wxSimpleHtmlAttribute* FindAttribute(const wxString& name) const;
    // The same for literal names, which every element is asked for.
    bool HasAttribute(const char* name) const { return FindAttribute(name) != nullptr; }
    bool GetAttributeValue(const char* name, wxString& value) const;
    wxString GetAttributeValue(const char* name) const;
    wxSimpleHtmlAttribute* FindAttribute(const char* name) const;
    void AddAttribute(const wxString& name, const wxString& value);
    size_t GetAttributeCount() const;
    wxSimpleHtmlAttribute* GetAttribute(size_t index) const;
    wxSimpleHtmlAttribute* GetFirstAttribute() const { return m_firstAttribute; }
    void ClearAttributes();

    // Takes ownership.
    void AppendTag(wxSimpleHtmlTag* child);
    size_t GetChildCount() const;
    wxSimpleHtmlTag* GetChild(size_t index) const;
    wxSimpleHtmlTag* GetFirstChild() const { return m_firstChild; }
    wxSimpleHtmlTag* GetLastChild() const { return m_lastChild; }
    void ClearChildren();
    wxSimpleHtmlTag* GetNext() const { return m_next; }
    void SetNext(wxSimpleHtmlTag* next) { m_next = next; }
    // The sibling before, kept by AppendTag so that looking back costs nothing.
    wxSimpleHtmlTag* GetPrevious() const { return m_previous; }
    wxSimpleHtmlTag* GetParent() const { return m_parent; }
    void SetParent(wxSimpleHtmlTag* parent) { m_parent = parent; }

    // The first tag after this one (this one excluded) with that name, without regard to case, and
    // with the attribute when one is named.
    wxSimpleHtmlTag* FindTag(const wxString& name, const wxString& attributeName = wxString()) const;
    static wxSimpleHtmlTag* FindPreviousSibling(wxSimpleHtmlTag* tag, wxSimpleHtmlTag* parent);
    static void SkipTextTags(wxSimpleHtmlTag*& tag);
    // Removes white space from the start of the text records after this one, up to the first that
    // keeps some text.
    void TrimFollowingWhitespace();
    // Removes one line feed from the start of the next text record (looking one further when that one
    // is empty).
    void RemoveFollowingNewline();
    // From the start tag on, the texts of the text records up to a closing tag of the name.
    static bool CollectTextUntilClose(wxSimpleHtmlTag* start, wxString& text, const wxString& name);
    // From an opening tag of the name numbered above the minimum, to the tag after its closing tag of
    // the same number; false (and the link unchanged, or null at the end) otherwise.
    static bool SkipToMatchingCloseTag(wxSimpleHtmlTag*& tag, const wxString& name, int minimum);

    // This tag and its children as text.
    void Write(wxOutputStream& stream) const;

private:
    // The name, or for a text record its text: a document has a record for every tag, text and
    // entity, and one string each keeps a large document's records within the memory a load may take.
    wxString m_value;
    int m_kind = wxSimpleHtmlTag_Unset;
    int m_level = 0;
    wxSimpleHtmlAttribute* m_firstAttribute = nullptr;
    wxSimpleHtmlAttribute* m_lastAttribute = nullptr;
    wxSimpleHtmlTag* m_firstChild = nullptr;
    wxSimpleHtmlTag* m_lastChild = nullptr;
    wxSimpleHtmlTag* m_next = nullptr;
    wxSimpleHtmlTag* m_previous = nullptr;
    wxSimpleHtmlTag* m_parent = nullptr;
};

class wxSimpleHtmlParser : public wxObject
{
public:
    wxSimpleHtmlParser() = default;
    ~wxSimpleHtmlParser() override;
    wxSimpleHtmlParser(const wxSimpleHtmlParser&) = delete;
    wxSimpleHtmlParser& operator=(const wxSimpleHtmlParser&) = delete;

    void Clear();
    // Always true.
    bool ParseString(const wxString& text);
    // The same, taking the text over rather than copying it.
    bool ParseString(wxString&& text);
    // Decodes in the named character set (empty: UTF-8), with replacement characters for bytes the
    // set cannot read; false when the file cannot be read, and the previous tree stays.
    bool ParseFile(const wxString& path, const wxString& encoding = wxString());
    bool ParseStream(wxInputStream& stream, const wxString& encoding = wxString());

    wxSimpleHtmlTag* GetTopLevelTag() const { return m_topLevel; }
    size_t GetTagCount() const { return m_tagCount; }
    // Parsing stops once this many records are made (0: no limit), and the parse is then truncated:
    // a reader of outside files refuses such a file rather than hold more records than memory allows.
    void SetMaxTags(size_t count) { m_maxTags = count; }
    bool IsTruncated() const { return m_truncated; }

    void Write(wxOutputStream& stream) const;
    bool WriteFile(const wxString& path) const;

private:
    wxUniChar CharAt(int position) const;
    bool IsWhitespace(int position) const;
    bool IsNameStart(int position) const;
    bool IsNameChar(int position) const;
    bool StartsWith(const wxChar* text) const;
    void SkipWhitespace();
    wxString ReadName();
    wxString ReadQuotedString();
    wxString ReadWord();
    void ReadAttributes(wxSimpleHtmlTag* tag);
    void Append(wxSimpleHtmlTag* tag);
    void ParseComment();
    void ParseDirective();
    void ParseCloseTag();
    void ParseOpenTag();
    void ParseEntity();
    void ParseText();

    wxSimpleHtmlTag* m_topLevel = nullptr;
    int m_position = 0;
    int m_length = 0;
    wxString m_text;
    const wxChar* m_chars = nullptr;
    wxSimpleHtmlTag* m_styleElement = nullptr;
    int m_preDepth = 0;
    size_t m_tagCount = 0;
    size_t m_maxTags = 0;
    bool m_truncated = false;
};

// Numbers opening and closing tags so that an element's two tags carry the same number.
class wxSimpleHtmlTagCounter
{
public:
    // The new count; a new name starts at 0.
    int Increment(const wxString& name);
    // The count before; 0, adding nothing, for an unknown name.
    int Decrement(const wxString& name);
    int GetCount(const wxString& name) const;
    void NumberTags(wxSimpleHtmlParser& parser);

private:
    // A map rather than the array a list of names suggests: a document may hold any number of
    // different names, and each lookup must stay cheap.
    std::map<wxString, int> m_counts;
};
