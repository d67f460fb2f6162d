#pragma once

// Style sheets and style definitions as blocks of named records, in the typed
// or the compact form; every nested attribute run and end record of a block
// uses the form the writer was asked for. Loading adds to what a sheet holds
// and never fails: damaged data shows as missing content.

#include <wx/datstrm.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/stream.h>

class wxStringTable;

bool SaveStyleSheetRecords(const wxRichTextStyleSheet& sheet, wxOutputStream& stream,
                           wxDataOutputStream& dataStream, bool typed);
inline bool SaveStyleSheetRecords(const wxRichTextStyleSheet& sheet, wxOutputStream& stream,
                                  wxDataOutputStream& dataStream)
{
    return SaveStyleSheetRecords(sheet, stream, dataStream, false);
}

// Replaces the sheet's properties and adds the block's definitions to its own.
// The font table replaces face names of the definitions' own attributes.
bool LoadStyleSheetRecords(wxRichTextStyleSheet& sheet, wxInputStream& stream, wxDataInputStream& dataStream,
                           bool utf8, bool typed, const wxStringTable* fontTable);
inline bool LoadStyleSheetRecords(wxRichTextStyleSheet& sheet, wxInputStream& stream,
                                  wxDataInputStream& dataStream, const wxStringTable* fontTable)
{
    return LoadStyleSheetRecords(sheet, stream, dataStream, true, false, fontTable);
}

bool WriteStyleDefinition(const wxRichTextStyleDefinition& definition, wxOutputStream& stream,
                          wxDataOutputStream& dataStream, bool typed);
inline bool WriteStyleDefinition(const wxRichTextStyleDefinition& definition, wxOutputStream& stream,
                                 wxDataOutputStream& dataStream)
{
    return WriteStyleDefinition(definition, stream, dataStream, false);
}

// A new definition the caller owns, or none when the block names no known kind.
wxRichTextStyleDefinition* ReadStyleDefinition(wxInputStream& stream, wxDataInputStream& dataStream,
                                               bool utf8, bool typed, const wxStringTable* fontTable);
inline wxRichTextStyleDefinition* ReadStyleDefinition(wxInputStream& stream, wxDataInputStream& dataStream)
{
    return ReadStyleDefinition(stream, dataStream, true, false, nullptr);
}
