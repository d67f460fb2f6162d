#pragma once

// Named values for the attribute records and the unit changes applied to
// measurements before export. Every writer and reader takes a typed flag: set,
// the typed record form (ended by "*END*"); clear, the compact form (ended by
// "END"). One stream keeps one form throughout.

#include <wx/colour.h>
#include <wx/datstrm.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/stream.h>
#include <wx/string.h>
#include <wx/variant.h>

class wxRichTextStyleSheet;

bool WriteNamedVariant(wxOutputStream& stream, wxDataOutputStream& dataStream, const wxVariant& variant,
                       bool typed);
bool WriteNamedInteger(wxOutputStream& stream, wxDataOutputStream& dataStream, const wxString& name,
                       long value, bool typed);
bool WriteNamedText(wxOutputStream& stream, wxDataOutputStream& dataStream, const wxString& name,
                    const wxString& value, bool typed);
// "#" and six upper-case hexadecimal digits.
bool WriteNamedColour(wxOutputStream& stream, wxDataOutputStream& dataStream, const wxString& name,
                      const wxColour& colour, bool typed);
// Writes nothing, and answers true, for a dimension without a valid value.
bool WriteNamedDimension(wxOutputStream& stream, wxDataOutputStream& dataStream, const wxString& name,
                         const wxTextAttrDimension& dimension, bool typed);
// The valid sides under baseName + "-left", "-right", "-top", "-bottom", in that order.
bool WriteNamedDimensions(wxOutputStream& stream, wxDataOutputStream& dataStream, const wxString& baseName,
                          const wxTextAttrDimensions& dimensions, bool typed);
bool WriteNamedEnd(wxOutputStream& stream, wxDataOutputStream& dataStream, bool typed);

// False at the end record and on a record that cannot be read. utf8 only
// concerns compact string values: clear, they are the older 8-bit form.
bool ReadNamedVariant(wxVariant& variant, wxInputStream& stream, wxDataInputStream& dataStream, bool utf8,
                      bool typed);

// Values from files are read leniently: a value of another type than expected
// converts where it can and is 0, false or empty otherwise (never an assertion).
long RecordValueToLong(const wxVariant& value);
bool RecordValueToBool(const wxVariant& value);
wxString RecordValueToString(const wxVariant& value);

// Keeps a record read from a file as a property, replacing one of the same
// name. A record whose name is empty (damaged, or not valid UTF-8) is dropped:
// the toolkit asserts on a property without a name.
void SetRecordProperty(wxRichTextProperties& properties, const wxVariant& record);

wxString ColourToText(const wxColour& colour);
// Red in bits 0-7, green 8-15, blue 16-23; 0 for the empty text and for text
// that names no colour.
unsigned long ColourFromText(const wxString& text);

// A colour as a record gives it: "#" and six hexadecimal digits, "rgb(r, g, b)", "rgba(r, g, b, a)",
// or a name the toolkit's colour table knows. False when the text gives no colour, and for a name
// while a ColourNamesDeferredScope lives on this thread.
bool ReadColourText(const wxString& text, wxColour& colour);
// Whether the text gives its colour by number, so that reading it needs no colour table.
bool IsNumericColourText(const wxString& text);

// For reading on a thread other than the window's. The toolkit's colour table hands out copies of
// its colours, whose reference counts are not atomic, so a name is not looked up while one of
// these lives: the colour is left unread and WasNameMet() tells the reader to let the calling
// thread read the whole again.
class ColourNamesDeferredScope
{
public:
    ColourNamesDeferredScope();
    ~ColourNamesDeferredScope();
    ColourNamesDeferredScope(const ColourNamesDeferredScope&) = delete;
    ColourNamesDeferredScope& operator=(const ColourNamesDeferredScope&) = delete;

    // The scope living on this thread, or null.
    static ColourNamesDeferredScope* GetCurrent();
    void NoteNameMet() { m_nameMet = true; }
    bool WasNameMet() const { return m_nameMet; }

private:
    ColourNamesDeferredScope* m_outer;
    bool m_nameMet = false;
};

// The value, a comma and the 16-bit flags word, e.g. "10,4097".
wxString DimensionToText(const wxTextAttrDimension& dimension);
// The inverse; without a comma the flags are 0, so the dimension is not valid.
wxTextAttrDimension DimensionFromText(const wxString& text);

// Font size, paragraph spacing and indents; answers how many values changed.
int ScaleTextAttributes(wxRichTextAttr& attributes, double pixelFactor, double scaleFactor,
                        double fontFactor);
// Absolute units scale by scaleFactor; pixels become tenths of a millimetre
// through pixelFactor; percentages stay.
bool ScaleDimension(wxTextAttrDimension& dimension, double pixelFactor, double scaleFactor);
// The four sides, and width and height, each as ScaleDimension.
void ScaleDimensions(wxTextAttrDimensions& dimensions, double pixelFactor, double scaleFactor);
void ScaleSize(wxTextAttrSize& size, double pixelFactor, double scaleFactor);
bool ScaleStyleSheet(wxRichTextStyleSheet* sheet, double pixelFactor, double scaleFactor, double fontFactor);
