#pragma once

// Rich-text attributes as a run of named records: the main records (text and
// paragraph attributes, led by the flag word) and the box records. A run has no
// end record of its own; the caller writes one after it. The typed flag chooses
// the typed or the compact record form; utf8 only concerns compact string
// values (clear: the older 8-bit form).

#include <wx/arrstr.h>
#include <wx/datstrm.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/stream.h>
#include <wx/string.h>
#include <wx/variant.h>

class wxStringTable;

bool WriteAttributeRecords(const wxRichTextAttr& attributes, wxOutputStream& stream,
                           wxDataOutputStream& dataStream, bool typed);
inline bool WriteAttributeRecords(const wxRichTextAttr& attributes, wxOutputStream& stream,
                                  wxDataOutputStream& dataStream)
{
    return WriteAttributeRecords(attributes, stream, dataStream, false);
}
bool WriteBoxAttributeRecords(const wxRichTextAttr& attributes, wxOutputStream& stream,
                              wxDataOutputStream& dataStream, bool typed);
inline bool WriteBoxAttributeRecords(const wxRichTextAttr& attributes, wxOutputStream& stream,
                                     wxDataOutputStream& dataStream)
{
    return WriteBoxAttributeRecords(attributes, stream, dataStream, false);
}

// Applies one main record; false for a name that is not one. The streams are
// needed for the tab stops, which follow their record raw.
bool ReadAttributeRecord(wxRichTextAttr& attributes, const wxVariant& record, wxInputStream& stream,
                         wxDataInputStream& dataStream, const wxStringTable* fontTable);
// Applies one box record; false for a name it does not know.
bool ReadBoxAttributeRecord(wxRichTextAttr& attributes, const wxVariant& record);

// Both read until the end record (or until the data runs out) and drop records
// they do not know.
bool ReadAttributeRecords(wxRichTextAttr& attributes, wxInputStream& stream, wxDataInputStream& dataStream,
                          bool utf8, bool typed, const wxStringTable* fontTable);
inline bool ReadAttributeRecords(wxRichTextAttr& attributes, wxInputStream& stream,
                                 wxDataInputStream& dataStream)
{
    return ReadAttributeRecords(attributes, stream, dataStream, true, false, nullptr);
}
bool ReadBoxAttributeRecords(wxRichTextAttr& attributes, wxInputStream& stream, wxDataInputStream& dataStream,
                             bool utf8, bool typed);
inline bool ReadBoxAttributeRecords(wxRichTextAttr& attributes, wxInputStream& stream,
                                    wxDataInputStream& dataStream)
{
    return ReadBoxAttributeRecords(attributes, stream, dataStream, true, false);
}

// The face names the system has, every width, listed once per run of the program.
const wxArrayString& GetInstalledFontNames();

// The face itself when installed, else the first installed replacement the
// table offers, else the face unchanged.
wxString SubstituteInstalledFontName(const wxStringTable* fontTable, const wxString& faceName);

enum
{
    // The name as it is.
    kFontSubstituteNone = 0,
    // The first replacement even when none is installed.
    kFontSubstituteFirst = 1,
    // The name when installed, else an installed replacement.
    kFontSubstituteInstalled = 2
};

wxString SubstituteFontName(const wxString& faceName, const wxArrayString& installedNames, int method,
                            const wxString& fallbackName, const wxStringTable* exactTable,
                            const wxStringTable* partialTable);
