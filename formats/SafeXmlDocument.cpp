/*
 * Reads XML through expat into a tree of linked nodes that the document owns. Both other ways of
 * loading end in the Load that takes a buffer, which feeds expat piece by piece while the
 * callbacks of SafeXmlBuilder add nodes. The builder's current node is the innermost open element:
 * new nodes are linked below it, and text is collected until the next tag. A callback that refuses
 * the input records a message and stops the parser, and Load then discards the partial tree. The
 * querying methods of SafeXmlNode only follow the finished links.
 */
#include "formats/SafeXmlDocument.h"

#include "foundation/TextDecoding.h"

#include <wx/intl.h>
#include <wx/wfstream.h>

#include <expat.h>

#include <string>

namespace {

// A negative length means that the text ends at its null character.
wxString FromUTF8(const XML_Char* text, int length = -1)
{
    const size_t size = length < 0 ? strlen(text) : size_t(length);
    return DecodeUTF8Lenient(text, size);
}

// Whole mebibytes are shown as such: 33554432 gives "32 MiB", while 1572864 stays "1572864 bytes".
wxString SizeText(size_t bytes)
{
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return wxString::Format(_("%zu MiB"), bytes / (1024 * 1024));
    return wxString::Format(_("%zu bytes"), bytes);
}

// Only XML's own four white space characters count, so a no-break space is content. Empty text
// gives true.
bool IsWhitespaceOnly(const wxString& text)
{
    for (wxUniChar c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return false;
    return true;
}

} // namespace

bool SafeXmlNode::HasAttribute(const wxString& name) const
{
    for (const auto& attribute : m_attributes)
        if (attribute.first == name)
            return true;
    return false;
}

// The fallback is for a missing attribute only; one that is present but empty gives the empty
// string.
wxString SafeXmlNode::GetAttribute(const wxString& name, const wxString& fallback) const
{
    for (const auto& attribute : m_attributes)
        if (attribute.first == name)
            return attribute.second;
    return fallback;
}

// Looks at direct children only, and skips text nodes.
SafeXmlNode* SafeXmlNode::FindChild(const wxString& name) const
{
    for (SafeXmlNode* child = m_firstChild; child; child = child->m_next)
        if (child->m_element && child->m_name == name)
            return child;
    return nullptr;
}

std::vector<SafeXmlNode*> SafeXmlNode::FindChildren(const wxString& name) const
{
    std::vector<SafeXmlNode*> children;
    for (SafeXmlNode* child = m_firstChild; child; child = child->m_next)
        if (child->m_element && child->m_name == name)
            children.push_back(child);
    return children;
}

wxString SafeXmlNode::GetContent() const
{
    // Walks the subtree with parent links rather than recursion: the depth is the file's to choose.
    wxString content;
    const SafeXmlNode* node = m_firstChild;
    while (node) {
        if (!node->m_element)
            content += node->m_text;
        if (node->m_firstChild) {
            node = node->m_firstChild;
            continue;
        }
        // Climbs until an ancestor has a next sibling. Reaching this node ends the walk, so its
        // own siblings are never read. For <a>x<b>y</b>z</a> the walk goes x, b, y, back up to b,
        // then z.
        while (node && node != this && !node->m_next)
            node = node->m_parent;
        if (!node || node == this)
            break;
        node = node->m_next;
    }
    return content;
}

// expat's callbacks and the state they share while one document is read.
struct SafeXmlBuilder
{
    SafeXmlDocument& document;
    XML_Parser parser;
    // A reference, like the document: both must outlive the builder, which lives within one Load.
    const wxString& displayName;
    SafeXmlNode* current = nullptr;
    int depth = 0;
    // UTF-8 text not yet made into a node, since expat may deliver one run of text in several
    // calls.
    std::string pendingText;
    wxString refusal;

    SafeXmlBuilder(SafeXmlDocument& target, XML_Parser xmlParser, const wxString& name)
        : document(target), parser(xmlParser), displayName(name)
    {
    }

    // Keeps the first message, as callbacks can still arrive after a stop and may refuse again.
    // The stop cannot be resumed, and makes XML_Parse report an error.
    void Stop(const wxString& message)
    {
        if (refusal.empty())
            refusal = message;
        XML_StopParser(parser, XML_FALSE);
    }

    SafeXmlNode* NewNode(bool element)
    {
        // Exactly m_maxNodes nodes are accepted; the next one is refused. Callers must be ready
        // for null.
        if (document.m_nodes.size() >= document.m_maxNodes) {
            Stop(wxString::Format(_("Sorry, %s holds more than %zu elements and texts."), displayName,
                                  document.m_maxNodes));
            return nullptr;
        }
        document.m_nodes.emplace_back();
        // Adding at the end of a deque leaves the other elements where they are, so the node
        // pointers in the tree stay valid.
        SafeXmlNode* node = &document.m_nodes.back();
        node->m_element = element;
        node->m_parent = current;
        if (current) {
            if (current->m_lastChild)
                current->m_lastChild->m_next = node;
            else
                current->m_firstChild = node;
            current->m_lastChild = node;
        }
        return node;
    }

    // Must run before current changes, or the text would land under the wrong element. White space
    // is judged on the whole joined run, so a blank piece between two words is kept.
    void FlushText()
    {
        if (pendingText.empty())
            return;
        wxString text = DecodeUTF8Lenient(pendingText.data(), pendingText.size());
        pendingText.clear();
        if (!current || (!document.m_keepWhitespace && IsWhitespaceOnly(text)))
            return;
        if (SafeXmlNode* node = NewNode(false))
            node->m_text = std::move(text);
    }

    static void OnStart(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        auto* self = static_cast<SafeXmlBuilder*>(data);
        self->FlushText();
        // The root has depth 1, so a limit of 1000 accepts 1000 nested elements and refuses the
        // next.
        if (++self->depth > self->document.m_maxDepth) {
            self->Stop(wxString::Format(_("Sorry, %s nests elements more than %d levels deep."),
                                        self->displayName, self->document.m_maxDepth));
            return;
        }
        SafeXmlNode* node = self->NewNode(true);
        if (!node)
            return;
        node->m_name = FromUTF8(name);
        // expat passes names and values in turn, ending with a null name.
        for (const XML_Char** attribute = attributes; attribute[0]; attribute += 2)
            node->m_attributes.emplace_back(FromUTF8(attribute[0]), FromUTF8(attribute[1]));
        // The first element is the root; the ones after it are reached through its links.
        if (!self->document.m_root)
            self->document.m_root = node;
        self->current = node;
    }

    static void OnEnd(void* data, const XML_Char*)
    {
        auto* self = static_cast<SafeXmlBuilder*>(data);
        // Text before the end tag still belongs to the element being closed. Once the root closes,
        // current is null.
        self->FlushText();
        --self->depth;
        if (self->current)
            self->current = self->current->m_parent;
    }

    static void OnText(void* data, const XML_Char* text, int length)
    {
        auto* self = static_cast<SafeXmlBuilder*>(data);
        if (self->current)
            self->pendingText.append(text, size_t(length));
    }

    // Called for parameter entities as well as general ones. Stopping at the declaration ends the
    // parse before a reference could be expanded.
    static void OnEntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                    const XML_Char*, const XML_Char*, const XML_Char*)
    {
        auto* self = static_cast<SafeXmlBuilder*>(data);
        self->Stop(wxString::Format(_("Sorry, %s declares entities in its document type, which is not accepted."),
                                    self->displayName));
    }

    // An entity nobody declared (or one declared in a DTD that is never read) stays as written.
    static void OnSkippedEntity(void* data, const XML_Char* name, int isParameterEntity)
    {
        auto* self = static_cast<SafeXmlBuilder*>(data);
        // The name comes without its marks, so nbsp is put back as "&nbsp;". Going through
        // pendingText joins it with the text on either side into one node.
        if (!isParameterEntity && self->current)
            self->pendingText += "&" + std::string(name) + ";";
    }

    static int OnExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        // This value makes expat fail the parse at the reference; nothing is opened here.
        return XML_STATUS_ERROR;
    }
};

void SafeXmlDocument::SetLimits(int maxDepth, size_t maxBytes, size_t maxNodes)
{
    m_maxDepth = maxDepth;
    m_maxBytes = maxBytes;
    m_maxNodes = maxNodes;
}

// Pointers to nodes of an earlier load are invalid after this. Limits and the white space choice
// stay, so the document can be used again.
void SafeXmlDocument::Clear()
{
    m_root = nullptr;
    m_nodes.clear();
    m_error.clear();
}

bool SafeXmlDocument::Load(const char* data, size_t size, const wxString& displayName)
{
    Clear();
    if (size > m_maxBytes) {
        m_error = wxString::Format(_("Sorry, %s is larger than %s."), displayName, SizeText(m_maxBytes));
        return false;
    }
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) {
        m_error = wxString::Format(_("Sorry, %s could not be read."), displayName);
        return false;
    }
    SafeXmlBuilder builder(*this, parser, displayName);
    XML_SetUserData(parser, &builder);
    XML_SetElementHandler(parser, SafeXmlBuilder::OnStart, SafeXmlBuilder::OnEnd);
    XML_SetCharacterDataHandler(parser, SafeXmlBuilder::OnText);
    XML_SetEntityDeclHandler(parser, SafeXmlBuilder::OnEntityDeclaration);
    XML_SetSkippedEntityHandler(parser, SafeXmlBuilder::OnSkippedEntity);
    XML_SetExternalEntityRefHandler(parser, SafeXmlBuilder::OnExternalEntity);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);

    // Fed in pieces so that a stop from a callback takes effect before the rest is read.
    constexpr size_t kPiece = 64 * 1024;
    bool ok = true;
    size_t offset = 0;
    // Runs once even for empty input, so that expat gets its final call and reports the error.
    // With 150000 bytes the pieces are 65536, 65536 and 18928, and only the third is marked as
    // last.
    do {
        const size_t piece = std::min(kPiece, size - offset);
        const bool last = offset + piece == size;
        if (XML_Parse(parser, data + offset, int(piece), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
            ok = false;
            break;
        }
        offset += piece;
    } while (offset < size);
    if (!ok || !builder.refusal.empty() || !m_root) {
        // A refusal goes first, because stopping also makes the parse fail, and expat's own
        // message would hide the reason. The line number and error code must be read before the
        // parser is freed.
        if (!builder.refusal.empty())
            m_error = builder.refusal;
        else if (!ok)
            m_error = wxString::Format(_("Sorry, %s is not well-formed XML (line %lu: %s)."), displayName,
                                       static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)),
                                       FromUTF8(XML_ErrorString(XML_GetErrorCode(parser))));
        else
            m_error = wxString::Format(_("Sorry, %s holds no XML element."), displayName);
        XML_ParserFree(parser);
        m_root = nullptr;
        m_nodes.clear();
        return false;
    }
    XML_ParserFree(parser);
    return true;
}

bool SafeXmlDocument::Load(wxInputStream& stream, const wxString& displayName)
{
    std::string bytes;
    if (!ReadStreamBytes(stream, m_maxBytes, bytes)) {
        // The buffer version of Load is not reached on this path, so the old tree has to be
        // cleared here.
        Clear();
        m_error = wxString::Format(_("Sorry, %s is larger than %s."), displayName, SizeText(m_maxBytes));
        return false;
    }
    // The bytes may go once this returns, as the nodes hold their own strings.
    return Load(bytes.data(), bytes.size(), displayName);
}

bool SafeXmlDocument::LoadFile(const wxString& path)
{
    wxFFileInputStream stream(path);
    if (!stream.IsOk()) {
        Clear();
        m_error = wxString::Format(_("Sorry, %s could not be opened."), path);
        return false;
    }
    return Load(stream, path);
}
