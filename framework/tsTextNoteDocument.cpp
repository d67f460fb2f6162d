/*
 * Stores a plain-text document in two parts: the text, as bytes through WriteContent and
 * ReadContent, and the font description, as named variants through SaveProperties and
 * LoadProperty. Loading replaces m_text, unloading empties it, and both saving and the HTML output
 * read from it. The base class handles its own properties before this class adds or looks for its
 * three.
 */
#include "framework/tsTextNoteDocument.h"

#include "framework/FrameworkText.h"
#include "framework/tsProjectManager.h"

#include <wx/intl.h>

#include <string>

wxIMPLEMENT_DYNAMIC_CLASS(tsTextNoteDocument, tsDocument);

namespace {

// Accepts a number stored either as a string or as a numeric variant. After false, value must not
// be used, so callers test the result before they assign.
bool PropertyToLong(const wxVariant& property, long& value)
{
    if (property.IsNull())
        return false;
    if (property.GetType() == wxT("string"))
        return property.GetString().ToLong(&value);
    return property.Convert(&value);
}

} // namespace

tsTextNoteDocument::tsTextNoteDocument(const wxString& title)
    : tsDocument(title), m_faceName(wxT("Arial")), m_pointSize(10), m_fontFamily(wxFONTFAMILY_SWISS),
      m_caretPosition(0)
{
    SetTypeName(wxT("text-document"));
    SetIconName(wxT("text"));
    SetDataFileExtension(wxT("fol"));
}

bool tsTextNoteDocument::WriteContent(wxOutputStream& stream)
{
    wxString text = m_text;
    text.Replace(wxT("\n"), wxT("\r\n"));
    const wxScopedCharBuffer utf8 = text.utf8_str();
    // An empty text writes no bytes, and ReadContent turns an empty stream back into an empty text
    // without calling the decoder.
    if (utf8.length() > 0)
        stream.Write(utf8.data(), utf8.length());
    return stream.IsOk();
}

bool tsTextNoteDocument::ReadContent(wxInputStream& stream)
{
    // Read as it comes rather than trusting a stated length, so a short stream allocates only what
    // it holds.
    std::string bytes;
    char chunk[8192];
    for (;;) {
        const size_t got = stream.Read(chunk, sizeof(chunk)).LastRead();
        if (got == 0)
            break;
        bytes.append(chunk, got);
    }
    if (bytes.empty()) {
        m_text.clear();
        return true;
    }
    wxString text;
    if (!DecodeTextWithEncoding(bytes.data(), bytes.size(), wxString(), text, _("this file")))
        return false;
    m_text = text;
    return true;
}

bool tsTextNoteDocument::UnloadContent()
{
    m_text.clear();
    SetLoaded(false);
    return true;
}

bool tsTextNoteDocument::SaveProperties(wxVariantArray& properties)
{
    if (!tsDocument::SaveProperties(properties))
        return false;
    properties.Add(wxVariant(m_faceName, wxT("facename")));
    properties.Add(wxVariant(static_cast<long>(m_pointSize), wxT("pointsize")));
    properties.Add(wxVariant(static_cast<long>(m_fontFamily), wxT("family")));
    return true;
}

bool tsTextNoteDocument::LoadProperty(const wxVariant& property)
{
    // The base class gets first claim on a name; false at the end means that neither class knows
    // it.
    if (tsDocument::LoadProperty(property))
        return true;
    const wxString name = property.GetName();
    long number = 0;
    if (name == wxT("facename")) {
        m_faceName = property.GetType() == wxT("string") ? property.GetString() : property.MakeString();
        return true;
    }
    if (name == wxT("pointsize")) {
        // A value that doesn't convert leaves the current size in place, yet the name still counts
        // as handled.
        if (PropertyToLong(property, number))
            m_pointSize = static_cast<int>(number);
        return true;
    }
    if (name == wxT("family")) {
        if (PropertyToLong(property, number))
            m_fontFamily = static_cast<int>(number);
        return true;
    }
    return false;
}

bool tsTextNoteDocument::WriteHtmlBody(wxTextOutputStream& stream, wxObject*, int)
{
    WriteTextAsHTML(stream, m_text);
    return true;
}

wxString tsTextNoteDocument::GetArtFileName() const
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetArtFileName(wxT("ArtText")) : wxString();
}
