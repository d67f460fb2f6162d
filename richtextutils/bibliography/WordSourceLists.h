#pragma once

// Word's source lists into citation databases. Word keeps its sources as "b:Sources" holding one
// "b:Source" per source, each field an element named "b:" and Word's field name, people as name
// lists: the writer's master list is such a file, and a Word document carries its sources as a
// part of the same form. The list is outside input, so it comes as a tree of the safe XML reader.

#include <wx/string.h>

class SafeXmlDocument;
class SafeXmlNode;
class wxRichTextBibRef;
class wxRichTextBibRefDB;

// Appends one entry per source, whatever it holds, made from the database's template and filled
// from the source's fields. Fields Word names that have no counterpart here add a line each to
// the messages. Always true; a list without "b:Sources" adds nothing.
bool ImportWordSources(wxRichTextBibRefDB& database, const SafeXmlDocument& document, wxString& messages);
// Sets the entry's fields from the element's children; true when it set any.
bool ImportWordSourceFields(wxRichTextBibRefDB& database, wxRichTextBibRef& entry, const SafeXmlNode* element,
                            wxString& messages);
// The people of a "b:NameList", forenames first, joined by "; ".
wxString GetWordPersonList(const SafeXmlNode* nameList);
