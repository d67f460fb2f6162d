#pragma once

// Outside XML for the speech files (lexicons, alphabet descriptions) read as a stream of events.
// A document that declares entities is refused, nothing is ever loaded from outside, and size and
// nesting are limited, so that a hostile file can neither reach other files nor exhaust memory.

#include <wx/stream.h>
#include <wx/string.h>

#include <utility>
#include <vector>

class wxTTSXmlReader
{
public:
    using Attributes = std::vector<std::pair<wxString, wxString>>;

    virtual ~wxTTSXmlReader() = default;

    // False when the document cannot be read, is not well-formed or is refused.
    bool Parse(wxInputStream& stream);

    // The element depth: 1 inside the root.
    int GetDepth() const { return m_depth; }
    static wxString Find(const Attributes& attributes, const char* name);

protected:
    virtual void OnStart(const wxString& name, const Attributes& attributes) = 0;
    virtual void OnEnd(const wxString& /*name*/) {}
    virtual void OnText(const wxString& /*text*/) {}
    virtual void OnComment(const wxString& /*text*/) {}

private:
    friend struct wxTTSXmlReaderEvents;

    int m_depth = 0;
    bool m_refused = false;
    void* m_parser = nullptr;
};
