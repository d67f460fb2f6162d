/*
 * Loads a small XML program into a document tree and runs it by walking that tree recursively.
 * Loading ends in TakeDocument, which frees the old tree and refuses one that nests too deep; Run
 * then checks the root and passes it to ExecuteNode, which runs the built-in commands itself and
 * looks other names up in a process-wide handler registry. Result codes travel back up through
 * ExecuteChildren, so a stop or finish in a nested branch ends the whole program. Conditions are
 * evaluated to variants, and the length of the shared error text tells an operator whether one of
 * its operands failed.
 */
#include "richtextutils/bibliography/xiInterpreter.h"

#include "ui/XmlNodeText.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include <memory>
#include <vector>

wxIMPLEMENT_CLASS(xiCommandHandler, wxObject);
wxIMPLEMENT_CLASS(xiInterpreter, wxObject);

namespace {

// Built on first use, so that handlers can be registered during static initialisation in whatever
// order that happens.
std::vector<std::unique_ptr<xiCommandHandler>>& Registry()
{
    static std::vector<std::unique_ptr<xiCommandHandler>> handlers;
    return handlers;
}

// Depth of the deepest node below the root (the root is 1), without recursion.
int TreeDepth(wxXmlNode* root)
{
    int depth = 0;
    int deepest = 0;
    wxXmlNode* node = root;
    // With an "if" that holds a "cond", followed by a "set", under the root, depth runs 1, 2, 3,
    // climbs back to 2 at the "if" and is 2 again at the "set"; the result is 3.
    while (node) {
        ++depth;
        if (depth > deepest)
            deepest = depth;
        if (node->GetChildren()) {
            node = node->GetChildren();
            continue;
        }
        // Climb until a node has a next sibling.
        while (node && !node->GetNext() && node != root) {
            node = node->GetParent();
            --depth;
        }
        // Being back at the root ends the walk before GetNext, so siblings of the root are not
        // counted.
        if (!node || node == root)
            break;
        node = node->GetNext();
        // A sibling is on the same level: this cancels the increment at the top of the loop.
        --depth;
    }
    return deepest;
}

// Takes the tree apart leaf by leaf: the toolkit deletes children recursively, which a hostile
// nesting depth would turn into a stack overflow.
void DismantleTree(wxXmlNode* root)
{
    wxXmlNode* node = root;
    while (node) {
        if (node->GetChildren()) {
            node = node->GetChildren();
            continue;
        }
        // The root stays, now without children, for its owner to delete without deep recursion.
        if (node == root)
            break;
        wxXmlNode* parent = node->GetParent();
        // RemoveChild only unlinks the node, hence the delete; the parent then offers its next
        // child or has become a leaf itself.
        parent->RemoveChild(node);
        delete node;
        node = parent;
    }
}

// A missing attribute and an empty one both read as empty text; callers that must tell them apart
// ask HasAttribute first.
wxString Attribute(wxXmlNode* node, const wxString& name)
{
    return node->GetAttribute(name, wxEmptyString);
}

int Normalised(int code)
{
    return code == xiRESULT_STOP || code == xiRESULT_FINISH ? code : xiRESULT_CONTINUE;
}

// Values of different types are unequal and are not converted: the text "true" and a boolean true
// differ under "eq", although both hold as conditions.
bool SameVariants(const wxVariant& a, const wxVariant& b)
{
    if (a.GetType() != b.GetType())
        return false;
    return a == b;
}

} // namespace

bool xiVariantToBool(const wxVariant& value)
{
    if (value.IsNull())
        return false;
    const wxString type = value.GetType();
    if (type == "bool")
        return value.GetBool();
    if (type == "long")
        return value.GetLong() != 0;
    if (type == "double")
        return value.GetDouble() != 0.0;
    if (type == "longlong")
        return value.GetLongLong() != 0;
    if (type == "ulonglong")
        return value.GetULongLong() != 0;
    if (type == "char")
        return value.GetChar() != 0;
    if (type == "string") {
        // Only these words count: "YES" is true, but the text "2" is false although the number 2
        // is true, and blanks around a word make it false.
        const wxString text = value.GetString().Lower();
        return text == "true" || text == "yes" || text == "1";
    }
    return false;
}

wxString xiVariantToString(const wxVariant& value)
{
    return value.IsNull() ? wxString() : value.MakeString();
}

int xiCommandHandler::ProcessCommand(wxXmlNode*, xiInterpreter*)
{
    return xiRESULT_STOP;
}

xiInterpreter::xiInterpreter() = default;

xiInterpreter::~xiInterpreter()
{
    TakeDocument(nullptr, false);
}

// Takes ownership of the document whether or not it loaded, and frees the one held before, so node
// pointers into the old program are dead after this.
bool xiInterpreter::TakeDocument(wxXmlDocument* document, bool loaded)
{
    if (m_document) {
        if (m_document->GetRoot())
            DismantleTree(m_document->GetRoot());
        delete m_document;
    }
    m_document = document;
    if (!document)
        return false;
    // Text nodes count as a level too. A tree of 200 levels passes, one of 201 is taken apart and
    // its root detached, which leaves a document that Run rejects.
    if (loaded && document->GetRoot() && TreeDepth(document->GetRoot()) > kMaxDepth) {
        DismantleTree(document->GetRoot());
        delete document->DetachRoot();
        loaded = false;
    }
    return loaded;
}

bool xiInterpreter::LoadFile(const wxString& path)
{
    auto document = std::make_unique<wxXmlDocument>();
    bool loaded = false;
    {
        // The caller reports a program that does not load in its own words.
        wxLogNull quiet;
        // Opened while logging is off, because a file that cannot be opened logs a message as
        // well. A failed load still replaces the old program.
        wxFileInputStream stream(path);
        loaded = stream.IsOk() && document->Load(stream, "UTF-8");
    }
    return TakeDocument(document.release(), loaded);
}

bool xiInterpreter::LoadString(const wxString& text)
{
    auto document = std::make_unique<wxXmlDocument>();
    bool loaded = false;
    {
        wxLogNull quiet;
        wxStringInputStream stream(text);
        loaded = document->Load(stream, "UTF-8");
    }
    return TakeDocument(document.release(), loaded);
}

void xiInterpreter::Copy(const xiInterpreter& other)
{
    // The copy below is made before the old tree is freed, so copying onto itself would work, but
    // it would invalidate node pointers for nothing.
    if (&other == this)
        return;
    TakeDocument(other.m_document ? new wxXmlDocument(*other.m_document) : nullptr, false);
}

void xiInterpreter::AddError(const wxString& message)
{
    // The separator goes before each message but the first, so the text has no trailing line
    // break.
    if (!m_errors.empty())
        m_errors += "\n";
    m_errors += message;
}

bool xiInterpreter::Run()
{
    wxXmlNode* root = m_document ? m_document->GetRoot() : nullptr;
    if (!root) {
        AddError(_("No or bad document."));
        return false;
    }
    // Built-in names are compared with case, so "XI" is refused; only handler names ignore it.
    if (root->GetName() != "xi") {
        AddError(_("The top-level element must be 'xi'."));
        return false;
    }
    return ExecuteNode(root) != xiRESULT_STOP;
}

// Built-in names are tried before the registry, so a handler registered as "set" does not get an
// element spelled that way, though it does get one spelled "SET".
int xiInterpreter::ExecuteNode(wxXmlNode* node)
{
    const wxString name = node->GetName();
    if (name == "xi")
        return ExecuteChildren(node);
    if (name == "comment")
        return xiRESULT_CONTINUE;
    if (name == "if")
        return ExecuteIf(node);
    if (name == "set")
        return ExecuteSet(node);
    if (name == "finish")
        return xiRESULT_FINISH;
    if (xiCommandHandler* handler = FindHandler(name))
        return Normalised(handler->ProcessCommand(node, this));
    AddError(wxString::Format(_("Unrecognised command '%s'."), name));
    return xiRESULT_STOP;
}

int xiInterpreter::ExecuteChildren(wxXmlNode* node)
{
    // The load's default flags drop text that is only whitespace, so indentation between elements
    // does not turn up here as an unknown command.
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        const int code = ExecuteNode(child);
        if (code == xiRESULT_STOP || code == xiRESULT_FINISH)
            return code;
    }
    return xiRESULT_CONTINUE;
}

int xiInterpreter::ExecuteSet(wxXmlNode* node)
{
    if (!node->HasAttribute("name")) {
        AddError(wxString::Format(_("Missing attribute '%s' in operator '%s'."), "name", "set"));
        return xiRESULT_STOP;
    }
    // An empty attribute counts as present, so an empty "value" sets the variable to empty text.
    if (!node->HasAttribute("value-of") && !node->HasAttribute("value")) {
        AddError(wxString::Format(_("Missing attribute '%s' in operator '%s'."), "value/value-of", "set"));
        return xiRESULT_STOP;
    }
    const wxString name = Attribute(node, "name");
    const wxString valueOf = Attribute(node, "value-of");
    wxString value = Attribute(node, "value");
    // A "value-of" that is not empty wins over "value". The variable is copied as text: a number 5
    // becomes "5", and a name without a value becomes empty text with no error.
    if (!valueOf.empty())
        value = xiVariantToString(GetVariable(valueOf));
    SetVariable(name, wxVariant(value));
    return xiRESULT_CONTINUE;
}

int xiInterpreter::ExecuteIf(wxXmlNode* node)
{
    wxXmlNode* condition = FindXmlChildElement(node, "cond");
    if (!condition) {
        AddError(_("'If' command requires a 'cond' element."));
        return xiRESULT_STOP;
    }
    // Looked up before the condition is evaluated, so a missing "then" stops the program even
    // where the condition would be false.
    wxXmlNode* thenPart = FindXmlChildElement(node, "then");
    if (!thenPart) {
        AddError(_("'If' command requires a 'then' element."));
        return xiRESULT_STOP;
    }
    const wxVariant value = EvaluateOperator(condition);
    // The operator that gave no value has said why; the program cannot go on without one.
    if (value.IsNull())
        return xiRESULT_STOP;
    wxXmlNode* branch = xiVariantToBool(value) ? thenPart : FindXmlChildElement(node, "else");
    if (!branch)
        return xiRESULT_CONTINUE;
    return Normalised(ExecuteChildren(branch));
}

wxVariant xiInterpreter::EvaluateOperator(wxXmlNode* container)
{
    wxXmlNode* expression = container ? container->GetChildren() : nullptr;
    if (!expression)
        return wxVariant();
    // Literal text is passed on untrimmed.
    if (expression->GetType() == wxXML_TEXT_NODE || expression->GetType() == wxXML_CDATA_SECTION_NODE)
        return wxVariant(expression->GetContent());

    const wxString name = expression->GetName();
    if (name == "and" || name == "or" || name == "eq" || name == "neq") {
        // The operands are containers: the value is the first child inside each, and the
        // container's own name is not looked at. Those after the second are ignored.
        wxXmlNode* first = expression->GetChildren();
        wxXmlNode* second = first ? first->GetNext() : nullptr;
        if (!first || !second) {
            AddError(wxString::Format(_("Operator '%s' needs two arguments."), name));
            return wxVariant();
        }
        // Errors are only appended during evaluation, so a changed length means that one of the
        // operands failed. Both are evaluated even if the first decides the result, so that faults
        // in either are reported.
        const size_t before = m_errors.length();
        const wxVariant a = EvaluateOperator(first);
        const wxVariant b = EvaluateOperator(second);
        // A faulty operand spoils the whole expression; one that only names nothing counts as 0.
        if (m_errors.length() != before)
            return wxVariant();
        // Zero is false but not null, so an "if" takes its "else" branch and does not stop. This
        // holds for "neq" too: comparing with an unset variable is not true.
        if (a.IsNull() || b.IsNull())
            return wxVariant(0L);
        if (name == "and")
            return wxVariant(xiVariantToBool(a) && xiVariantToBool(b));
        if (name == "or")
            return wxVariant(xiVariantToBool(a) || xiVariantToBool(b));
        const bool same = SameVariants(a, b);
        return wxVariant(name == "eq" ? same : !same);
    }
    if (name == "not") {
        wxXmlNode* operand = expression->GetChildren();
        if (!operand) {
            AddError(wxString::Format(_("Operator '%s' needs one argument."), "not"));
            return wxVariant();
        }
        const size_t before = m_errors.length();
        const wxVariant a = EvaluateOperator(operand);
        if (m_errors.length() != before)
            return wxVariant();
        // Negating an unset variable gives false as well, not true.
        if (a.IsNull())
            return wxVariant(0L);
        return wxVariant(!xiVariantToBool(a));
    }
    if (name == "variable") {
        if (!expression->HasAttribute("name")) {
            AddError(wxString::Format(_("Missing attribute '%s' in operator '%s'."), "name", "variable"));
            return wxVariant();
        }
        return GetVariable(Attribute(expression, "name"));
    }
    if (name == "variable-eq" || name == "variable-neq") {
        for (const char* attribute : {"name", "value"}) {
            if (!expression->HasAttribute(attribute)) {
                AddError(wxString::Format(_("Missing attribute '%s' in operator '%s'."), attribute, name));
                return wxVariant();
            }
        }
        const wxVariant value = GetVariable(Attribute(expression, "name"));
        if (value.IsNull())
            return wxVariant(0L);
        // Unlike "eq", this compares text forms ignoring case: "Book" equals "book", and a number
        // 5 equals "5".
        const bool same = xiVariantToString(value).Lower() == Attribute(expression, "value").Lower();
        return wxVariant(name == "variable-eq" ? same : !same);
    }
    AddError(wxString::Format(_("Unrecognised operator '%s'."), name));
    return wxVariant();
}

bool xiInterpreter::HasVariable(const wxString&) const
{
    return false;
}

// An override should return null for an unknown name: with empty text instead, "variable-neq"
// against "x" would become true.
wxVariant xiInterpreter::GetVariable(const wxString&) const
{
    return wxVariant();
}

void xiInterpreter::SetVariable(const wxString&, const wxVariant&)
{
}

// Goes last, and the search takes the first match, so an earlier handler of the same name keeps
// precedence. The handler must come from new, as the registry deletes it.
void xiInterpreter::AddHandler(xiCommandHandler* handler)
{
    if (handler)
        Registry().emplace_back(handler);
}

// Goes first and so hides an older handler of the same name, which takes over again once this one
// is removed.
void xiInterpreter::InsertHandler(xiCommandHandler* handler)
{
    if (handler)
        Registry().emplace(Registry().begin(), handler);
}

// The pointer stays the registry's and is valid until that handler is removed or the registry is
// cleared.
xiCommandHandler* xiInterpreter::FindHandler(const wxString& name)
{
    const wxString wanted = name.Lower();
    for (const auto& handler : Registry())
        if (handler->GetName().Lower() == wanted)
            return handler.get();
    return nullptr;
}

bool xiInterpreter::RemoveHandler(const wxString& name)
{
    const wxString wanted = name.Lower();
    auto& handlers = Registry();
    for (auto it = handlers.begin(); it != handlers.end(); ++it) {
        if ((*it)->GetName().Lower() == wanted) {
            // Destroys the handler and invalidates the iterator, hence the immediate return; a
            // second one of the same name stays.
            handlers.erase(it);
            return true;
        }
    }
    return false;
}

void xiInterpreter::CleanUpHandlers()
{
    Registry().clear();
}
