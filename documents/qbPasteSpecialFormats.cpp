/*
 * Keeps an ordered list of format names and uses each name as the key for asking the clipboard and
 * for pasting. A default object holds the full list, while a cleared one serves as the container
 * that GetAvailableFormats fills. The order of kFormats is the order of preference, carried
 * through to the list shown and to FindFirstAvailable. A name added to the table also needs a
 * branch in IsFormatAvailable and one in PasteAs.
 */
#include "documents/qbPasteSpecialFormats.h"

#include "richtextutils/wxRichTextCtrlEx.h"

#include <wx/clipbrd.h>
#include <wx/intl.h>

namespace {

// The names are the labels too (translated when shown); these marks only let the catalogue see them.
const char* const kFormats[] = {wxTRANSLATE("Formatted text"),
                                wxTRANSLATE("Microsoft Word"),
                                wxTRANSLATE("OpenDocument Text"),
                                wxTRANSLATE("OpenDocument Formula"),
                                wxTRANSLATE("HTML"),
                                wxTRANSLATE("Plain text"),
                                wxTRANSLATE("PNG"),
                                wxTRANSLATE("Bitmap"),
                                wxTRANSLATE("SVG"),
                                wxTRANSLATE("MathML")};

bool Has(const wxDataFormat& format)
{
    return wxTheClipboard->IsSupported(format);
}

} // namespace

qbPasteSpecialFormats::qbPasteSpecialFormats()
{
    for (const char* name : kFormats)
        m_names.Add(wxString::FromUTF8(name));
}

bool qbPasteSpecialFormats::IsFormatAvailable(const wxString& name) const
{
    // Two private clipboard formats count as formatted text; either one is enough.
    if (name == wxS("Formatted text"))
        return Has(wxDataFormat(wxS("wxRichText"))) || Has(wxDataFormat(wxS("wxShape")));
    if (name == wxS("HTML"))
        return Has(wxDataFormat(wxDF_HTML));
    if (name == wxS("Plain text"))
        return Has(wxDataFormat(wxDF_TEXT)) || Has(wxDataFormat(wxDF_UNICODETEXT));
    if (name == wxS("PNG"))
        return Has(wxDataFormat(wxS("PNG")));
    if (name == wxS("Bitmap"))
        return Has(wxDataFormat(wxDF_BITMAP));
    // Word, OpenDocument, SVG and MathML have no importer in this version: offering them would let the
    // writer choose a paste that cannot happen.
    return false;
}

// Appends to the argument without clearing it, so the caller passes an emptied object.
void qbPasteSpecialFormats::GetAvailableFormats(qbPasteSpecialFormats& available) const
{
    // A clipboard the caller had already opened stays open; closing it here would cut off the
    // caller's own work with it.
    const bool wasOpen = wxTheClipboard->IsOpened();
    if (!wasOpen && !wxTheClipboard->Open())
        return;
    for (const wxString& name : m_names) {
        if (IsFormatAvailable(name))
            available.Add(name);
    }
    if (!wasOpen)
        wxTheClipboard->Close();
}

// Walks this object's names, so its order decides and not that of the argument.
wxString qbPasteSpecialFormats::FindFirstAvailable(const qbPasteSpecialFormats& available) const
{
    for (const wxString& name : m_names) {
        if (available.IndexOf(name) != wxNOT_FOUND)
            return name;
    }
    return wxString();
}

int qbPasteSpecialFormats::IndexOf(const wxString& name) const
{
    // Case matters, as it does in the comparisons of IsFormatAvailable and PasteAs.
    return m_names.Index(name, true);
}

void qbPasteSpecialFormats::GetDisplayNames(wxArrayString& names, bool translate) const
{
    for (const wxString& name : m_names)
        names.Add(translate ? wxGetTranslation(name) : name);
}

// Expects the untranslated name; a translated label matches no branch and gives false, as does a
// null control.
bool qbPasteSpecialFormats::PasteAs(const wxString& name, wxRichTextCtrlEx* ctrl, long position,
                                    int flags) const
{
    if (!ctrl)
        return false;
    if (name == wxS("Formatted text"))
        return (Has(wxDataFormat(wxS("wxRichText"))) || Has(wxDataFormat(wxS("wxShape")))) &&
               ctrl->PasteRichTextXML(position, flags);
    if (name == wxS("HTML"))
        return ctrl->PasteHTMLFromClipboard(position);
    if (name == wxS("Plain text"))
        return ctrl->PastePlainText(position, flags);
    if (name == wxS("PNG"))
        return ctrl->PastePNG(position, flags);
    if (name == wxS("Bitmap"))
        return ctrl->PasteBitmap(position, flags);
    return false;
}
