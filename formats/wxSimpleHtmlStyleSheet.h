#pragma once

// A small CSS reader and rule store on the tag record of the HTML tokenizer: a sheet is a tag whose
// children are its rules; a rule's name is its selector and its attributes its declarations, in
// order. Rules with simple selectors (no combinator, attribute test, pseudo-class or namespace) merge
// into an earlier rule of the same name; any other rule stays separate under its exact name.

#include "formats/wxSimpleHtmlParser.h"

#include <wx/arrstr.h>
#include <wx/richtext/richtextbuffer.h>

#include <map>
#include <memory>
#include <utility>

class wxSimpleHtmlStyleRule : public wxSimpleHtmlTag
{
public:
    // The declarations text, when given, is parsed into the rule.
    explicit wxSimpleHtmlStyleRule(const wxString& name, const wxString& declarations = wxString(),
                                   bool flag = true);
    wxSimpleHtmlStyleRule(const wxSimpleHtmlStyleRule& other);
    wxSimpleHtmlStyleRule& operator=(const wxSimpleHtmlStyleRule&) = delete;
    ~wxSimpleHtmlStyleRule() override;

    // What the reader computed from the rule: attributes, the extra value (the caption side) and
    // extra properties ("CentreElement").
    bool HasRichTextAttributes() const { return m_attributes != nullptr; }
    void SetAttributes(const wxRichTextAttr& attributes);
    wxRichTextAttr GetAttributes() const;
    int GetExtraValue() const { return m_extraValue; }
    void SetExtraValue(int value) { m_extraValue = value; }
    const wxRichTextProperties& GetProperties() const { return m_properties; }
    void SetProperties(const wxRichTextProperties& properties) { m_properties = properties; }
    bool GetFlag() const { return m_flag; }
    // A rule of the reader's own defaults that no rule of the document has added to: the look a
    // browser gives the element, not one the document asks for.
    bool IsBuiltIn() const { return m_builtIn; }
    void SetBuiltIn(bool builtIn) { m_builtIn = builtIn; }

    // The first declaration of the property, or null.
    wxSimpleHtmlAttribute* Find(const wxString& property) const;
    bool HasDeclarations() const { return GetFirstAttribute() != nullptr; }

private:
    std::unique_ptr<wxRichTextAttr> m_attributes;
    bool m_flag = true;
    bool m_builtIn = false;
    int m_extraValue = 0;
    wxRichTextProperties m_properties;
};

class wxSimpleHtmlSelector
{
public:
    explicit wxSimpleHtmlSelector(const wxString& selector) : m_selector(selector) {}

    // Takes the item of a comma-separated group apart; false for a selector with a combinator.
    bool Parse(int index = 0);
    bool IsSimple() const;
    int GetSelectorCount() const;
    bool HasSeveralSelectors() const { return GetSelectorCount() > 1; }
    bool HasClass() const { return m_chosen.Find('.') != wxNOT_FOUND; }
    wxArrayString SplitClasses() const;
    wxString GetClassName() const;

    const wxString& GetChosenSelector() const { return m_chosen; }
    const wxString& GetElement() const { return m_element; }
    const wxString& GetNamespace() const { return m_namespace; }
    const wxString& GetAttributeName() const { return m_attributeName; }
    const wxString& GetAttributeValue() const { return m_attributeValue; }
    const wxString& GetPseudoClass() const { return m_pseudoClass; }
    bool IsClass() const { return m_isClass; }

private:
    wxString m_selector;
    wxString m_chosen;
    int m_index = 0;
    wxString m_element;
    wxString m_namespace;
    wxString m_attributeName;
    wxString m_attributeValue;
    wxString m_pseudoClass;
    bool m_isClass = false;
};

class wxSimpleHtmlStyleSheet : public wxSimpleHtmlTag
{
public:
    explicit wxSimpleHtmlStyleSheet(const wxString& name = "StyleSheet");

    // A new sheet with the built-in rules for body, p, h1 to h6, td, th, caption, center and
    // blockquote; the caller owns it.
    static wxSimpleHtmlStyleSheet* CreateDefaultStyleSheet();

    bool ParseStyleSheet(const wxString& css);
    // Replaces the rule's declarations by those of a style attribute's text.
    bool ParseDeclarations(wxSimpleHtmlStyleRule* rule, const wxString& declarations);
    // Takes ownership; merges into an existing rule of the same simple selector when asked.
    void AddRule(wxSimpleHtmlStyleRule* rule, bool merge);
    // Takes ownership and puts the rule last, without merging.
    void AppendRule(wxSimpleHtmlStyleRule* rule);
    // The first rule named exactly so, or "." and the name.
    wxSimpleHtmlStyleRule* FindRule(const wxString& name) const;
    static void MergeAttributes(wxSimpleHtmlStyleRule* target, const wxSimpleHtmlStyleRule* source);
    // A rule for an element's class attribute holding several classes: the declarations of each
    // class's rule (the class, or span., p., div. or img. and the class) in turn.
    wxSimpleHtmlStyleRule* CreateRuleForClasses(const wxString& classes, const wxString& name);
    wxSimpleHtmlStyleRule* FindRuleForClass(const wxString& className, wxArrayString& elements) const;
    // The rules in order.
    wxSimpleHtmlStyleRule* GetFirstRule() const;
    static wxSimpleHtmlStyleRule* GetNextRule(const wxSimpleHtmlStyleRule* rule);

    void SkipWhitespaceAndComments();

    // Outside CSS may hold any number of rules; beyond these the rest of a style sheet is not read.
    static constexpr size_t kMaxRules = 20000;
    static constexpr size_t kMaxDeclarations = 200000;
    // Rules or declarations were left out for the limits above.
    bool IsTruncated() const { return m_truncated; }

private:
    wxUniChar CharAt(int position) const;
    bool AtEnd() const { return m_position >= m_length; }
    bool StartsWithNoCase(const wxString& text) const;
    wxString ReadUntil(const wxString& stops, bool stopAtWhitespace);

    int m_position = -1;
    int m_length = 0;
    wxString m_text;
    // The first rule of each name, with its place in the list, so that look-ups stay cheap however
    // many rules a sheet holds.
    std::map<wxString, std::pair<size_t, wxSimpleHtmlStyleRule*>> m_index;
    size_t m_ruleCount = 0;
    size_t m_declarationCount = 0;
    bool m_truncated = false;
};
