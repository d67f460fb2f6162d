#pragma once

// A small command language written as XML under a root element "xi": set variables, branch on
// conditions, stop early and run commands that other code registers by name. The interpreter knows
// nothing of what its variables mean; a derived class keeps them and registers the commands that
// produce output (the bibliography's "write").

#include <wx/object.h>
#include <wx/string.h>
#include <wx/variant.h>

class wxRichTextBibliographyFormatInterpreter;
class wxRichTextPlainText;
class wxXmlDocument;
class wxXmlNode;
class xiInterpreter;

// What a command, a node or a list of nodes tells the caller. A handler's value other than stop or
// finish counts as continue.
enum xiResult
{
    xiRESULT_STOP = 0,
    xiRESULT_CONTINUE = 1,
    xiRESULT_FINISH = 2
};

class xiCommandHandler : public wxObject
{
public:
    explicit xiCommandHandler(const wxString& name = wxEmptyString) : m_name(name) {}

    // Runs the command of that element; the base command stops the program.
    virtual int ProcessCommand(wxXmlNode* element, xiInterpreter* interpreter);

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }

private:
    wxString m_name;

    wxDECLARE_CLASS(xiCommandHandler);
};

// Appends text runs (literal text and variables) to a bibliography interpreter's output.
class xiWriteCommandHandler : public xiCommandHandler
{
public:
    explicit xiWriteCommandHandler(const wxString& name = "write") : xiCommandHandler(name) {}

    int ProcessCommand(wxXmlNode* element, xiInterpreter* interpreter) override;

    // Gives one run its character style (a named style, or one made up from the attribute words
    // "strong", "emphasis" ...) and its link, from the child's attributes or those the write element
    // passes down.
    static void ApplyTextAttributes(wxXmlNode* child, wxRichTextPlainText* text, const wxString& inheritedStyle,
                                    const wxString& inheritedAttributes,
                                    wxRichTextBibliographyFormatInterpreter* interpreter);

private:
    wxDECLARE_CLASS(xiWriteCommandHandler);
};

class xiInterpreter : public wxObject
{
public:
    xiInterpreter();
    ~xiInterpreter() override;
    xiInterpreter(const xiInterpreter&) = delete;
    xiInterpreter& operator=(const xiInterpreter&) = delete;

    // Replace the program; false when the text is not well-formed XML, or nests deeper than any
    // template needs. The program is then empty and a run reports it.
    bool LoadFile(const wxString& path);
    bool LoadString(const wxString& text);
    // A deep copy of the other's program; the error text stays.
    void Copy(const xiInterpreter& other);

    // Messages of the runs so far, one a line. Runs only add to them.
    void AddError(const wxString& message);
    const wxString& GetErrors() const { return m_errors; }
    void ClearErrors() { m_errors.clear(); }

    wxXmlDocument* GetDocument() const { return m_document; }

    // Runs the program from its root; true unless a command failed (finishing early is success).
    virtual bool Run();
    virtual int ExecuteNode(wxXmlNode* node);
    virtual int ExecuteChildren(wxXmlNode* node);
    // The value of the expression that is the container's first child; the null variant when the
    // expression is faulty (with a message) or names nothing.
    virtual wxVariant EvaluateOperator(wxXmlNode* container);

    // The variable store; the base has none.
    virtual bool HasVariable(const wxString& name) const;
    virtual wxVariant GetVariable(const wxString& name) const;
    virtual void SetVariable(const wxString& name, const wxVariant& value);

    // The process-wide commands beyond the built-in ones; the registry owns what it is given.
    static void AddHandler(xiCommandHandler* handler);
    static void InsertHandler(xiCommandHandler* handler);
    // The first whose name equals the given one ignoring case.
    static xiCommandHandler* FindHandler(const wxString& name);
    static bool RemoveHandler(const wxString& name);
    static void CleanUpHandlers();

    // How deep elements may nest in a program; deeper programs are refused when loaded, so that
    // neither a run nor the toolkit's tree can exhaust the stack.
    static constexpr int kMaxDepth = 200;

private:
    bool TakeDocument(wxXmlDocument* document, bool loaded);
    int ExecuteIf(wxXmlNode* node);
    int ExecuteSet(wxXmlNode* node);

    wxXmlDocument* m_document = nullptr;
    wxString m_errors;

    wxDECLARE_CLASS(xiInterpreter);
};

// A value taken as a condition: booleans as they are, numbers when not zero, text "true", "yes" or
// "1" in any case; everything else, the null variant included, is false.
bool xiVariantToBool(const wxVariant& value);
// Text form of a value; empty for the null variant.
wxString xiVariantToString(const wxVariant& value);
