#pragma once

// XML from outside files (an Epub's container, package document, NCX and navigation document, the
// parts of DOCX and ODT packages, lexicons, ComicInfo) read into a small tree, through expat with
// every door of the document type closed: a DOCTYPE may be there, but one that declares entities is
// refused, no external entity, DTD or schema is ever opened or fetched, and references to entities
// nobody declared stay in the text as written ("&nbsp;"). Elements nested more than the depth limit,
// input beyond the size limit and more nodes than the node limit are refused too.
//
// The toolkit's XML document is not used for such files: it recurses once per level when it saves,
// copies and destroys a tree, and a deep enough file takes the program down. Here the document owns
// every node in one flat store, so neither reading nor destruction recurses.
//
// Names are kept as written, prefix included ("dc:title", "epub:type"): namespaces are not resolved.

#include <wx/stream.h>
#include <wx/string.h>

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

class SafeXmlNode
{
public:
    bool IsElement() const { return m_element; }
    bool IsText() const { return !m_element; }
    // An element's name; empty for text.
    const wxString& GetName() const { return m_name; }
    // A text node's text (character data and CDATA sections, adjacent runs joined).
    const wxString& GetText() const { return m_text; }

    const std::vector<std::pair<wxString, wxString>>& GetAttributes() const { return m_attributes; }
    bool HasAttribute(const wxString& name) const;
    wxString GetAttribute(const wxString& name, const wxString& fallback = wxString()) const;

    SafeXmlNode* GetParent() const { return m_parent; }
    SafeXmlNode* GetFirstChild() const { return m_firstChild; }
    SafeXmlNode* GetNext() const { return m_next; }
    // The first child element of that name, or null.
    SafeXmlNode* FindChild(const wxString& name) const;
    // Every child element of that name, in order.
    std::vector<SafeXmlNode*> FindChildren(const wxString& name) const;
    // The texts of every text node below, in document order.
    wxString GetContent() const;

private:
    friend class SafeXmlDocument;
    friend struct SafeXmlBuilder;

    bool m_element = true;
    wxString m_name;
    wxString m_text;
    std::vector<std::pair<wxString, wxString>> m_attributes;
    SafeXmlNode* m_parent = nullptr;
    SafeXmlNode* m_firstChild = nullptr;
    SafeXmlNode* m_lastChild = nullptr;
    SafeXmlNode* m_next = nullptr;
};

class SafeXmlDocument
{
public:
    static constexpr int kDefaultMaxDepth = 1000;
    static constexpr size_t kDefaultMaxBytes = 32 * 1024 * 1024;
    static constexpr size_t kDefaultMaxNodes = 1000000;

    SafeXmlDocument() = default;
    SafeXmlDocument(const SafeXmlDocument&) = delete;
    SafeXmlDocument& operator=(const SafeXmlDocument&) = delete;

    void SetLimits(int maxDepth, size_t maxBytes, size_t maxNodes);
    // Text nodes holding only white space are dropped unless kept here (before Load).
    void SetKeepWhitespace(bool keep) { m_keepWhitespace = keep; }

    // `displayName` is what messages call the file. False, with GetError() set and no tree, when the
    // file is not well-formed, breaks a limit or declares entities.
    bool Load(const char* data, size_t size, const wxString& displayName);
    bool Load(wxInputStream& stream, const wxString& displayName);
    bool LoadFile(const wxString& path);

    SafeXmlNode* GetRoot() const { return m_root; }
    // Begins "Sorry," and names the file; empty after a successful load.
    const wxString& GetError() const { return m_error; }

private:
    friend struct SafeXmlBuilder;

    void Clear();

    std::deque<SafeXmlNode> m_nodes;
    SafeXmlNode* m_root = nullptr;
    int m_maxDepth = kDefaultMaxDepth;
    size_t m_maxBytes = kDefaultMaxBytes;
    size_t m_maxNodes = kDefaultMaxNodes;
    bool m_keepWhitespace = false;
    wxString m_error;
};
