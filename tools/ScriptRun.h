#pragma once

// Running a project automation script from end to end: load, parse and check it, then work through
// its sections (open, import or reimport a project, change it, compile its configurations,
// compact and close it) and log what was built. Every way of starting a script comes here.

#include <wx/string.h>

class qbProject;
class qbQuobeScriptSection;
class wxProgressNotifier;
class wxWindow;

// True when every section was worked through (some configurations may have failed to build);
// false when the script could not be loaded, parsed or validated, or a section ended the run.
// abortAlways: any failed build ends the run, whatever the sections say.
bool RunScriptFile(const wxString& path, wxWindow* parent, wxProgressNotifier* notifier, bool abortAlways);

// A script run by a tool or a pre- or post-compile command: in batch mode, ending at the first
// failed build.
bool RunScriptFromToolCommand(const wxString& path, wxWindow* parent);

// Collected messages: logged in batch mode, else shown in a dialog with the caption.
void ReportScriptMessages(const wxString& text, const wxString& caption, wxWindow* parent);

// The project's build messages as log lines, after a failed build in batch mode.
void LogBuildMessages(qbProject& project);

// The section's search commands over every book section of the project; true.
bool RunScriptSearches(const qbQuobeScriptSection& section, qbProject& project);
// The section's "objects.<picture name>.<property>" commands on the pictures of the project's text
// documents; each property that cannot be set, and each picture missing from a document named in
// the command, adds a line to the errors (emptied first). True.
bool SetScriptObjectProperties(const qbQuobeScriptSection& section, qbProject& project, wxString& errors);
// The section's "cleanup" entry: the keys its "options" lists switched on and its other parameters
// set in the clean-up table (each unknown one, and a malformed entry, reported), then the clean-up
// run over the project. False when the section has no entry, it is malformed, or a switched-on
// operation lacks a required field (reported as the clean-up dialog reports it, nothing cleaned).
bool RunScriptCleanup(const qbQuobeScriptSection& section, qbProject& project, wxWindow* parent);
// The section's deletesection commands; true.
bool DeleteScriptSections(const qbQuobeScriptSection& section, qbProject& project);
// The section's insertfile commands; false when a file could not be read.
bool InsertScriptFiles(const qbQuobeScriptSection& section, qbProject& project);
// The section's addresource commands: each existing file becomes a media document of the
// Resources folder, holding its bytes; true.
bool AddScriptResources(const qbQuobeScriptSection& section, qbProject& project);
// The section's addcode commands: each existing file becomes a code document of the Resources
// folder, holding its text; true.
bool AddScriptCodeFiles(const qbQuobeScriptSection& section, qbProject& project);

// The "documents.<title>.<property>" keys of the section on the project's book sections, renames
// first; a property that cannot be set adds a line starting "Warning" to the warnings. True.
bool ApplyDocumentProperties(const qbQuobeScriptSection& section, qbProject& project, wxString& warnings);
// One property of the book section of that title (or of the title a project string table gives
// for it); false when the name is no property or there is no such book section.
bool SetScriptDocumentProperty(qbProject& project, const wxString& property, const wxString& title,
                               const wxString& value);
// Splits "documents.<title>.<property>"; the title may hold dots. False for any other key.
bool SplitDocumentKey(const wxString& key, wxString& title, wxString& property);
