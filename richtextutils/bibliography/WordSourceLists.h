#pragma once

// Word's source lists into citation databases. Word keeps its sources as "b:Sources" holding one
// "b:Source" per source, each field an element named "b:" and Word's field name, people as name
// lists: the writer's master list is such a file, and a Word document carries its sources as a
// part of the same form. The list is outside input, so it comes as a tree of the safe XML reader.

#include <wx/string.h>

class SafeXmlDocument;
class SafeXmlNode;
class wxRichTextBibInfo;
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

// Where Word keeps the writer's master source list: "Sources.xml" in "Microsoft/Bibliography"
// below the user's configuration folder (the roaming application data on Windows).
wxString GetWordMasterSourceListPath();
// The list at the path (normally the master list) as a new database of the bibliography settings,
// with the built-in template, named "Word Bibliography" or, when that is taken, the first free of
// "Word Bibliography 1", "Word Bibliography 2" ... The settings keep their own database first. Null
// when the file is missing or cannot be read as XML: `error` then says so for a message box, and
// the settings are unchanged. Fields without a counterpart here are listed in `messages`.
wxRichTextBibRefDB* ImportWordMasterSourceList(wxRichTextBibInfo& settings, const wxString& path,
                                               wxString& error, wxString& messages);
