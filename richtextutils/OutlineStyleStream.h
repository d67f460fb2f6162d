#pragma once

// The outline styles as the project file keeps them: the list's block (the style count and the
// three flags), then one block per style (its name and item count, then one group of records per
// item). Levels are not stored: they follow the items' places.

class wxDataInputStream;
class wxDataOutputStream;
class wxInputStream;
class wxOutputStream;
class wxRichTextOutlineStyle;
class wxRichTextOutlineStyleList;

// True when the stream took it all.
bool WriteOutlineStyle(const wxRichTextOutlineStyle& style, wxOutputStream& stream, wxDataOutputStream& data);
bool WriteOutlineStyleList(const wxRichTextOutlineStyleList& list, wxOutputStream& stream,
                           wxDataOutputStream& data);
// Replace the items, or the styles and flags, with those of the blocks; each item starts from the
// defaults. Records they do not know are passed over. False when the blocks are cut short: what
// arrived whole stays.
bool ReadOutlineStyle(wxRichTextOutlineStyle& style, wxInputStream& stream, wxDataInputStream& data);
bool ReadOutlineStyleList(wxRichTextOutlineStyleList& list, wxInputStream& stream, wxDataInputStream& data);
