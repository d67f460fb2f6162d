#pragma once

// The text format of a compile ("txt": plain text, Markdown and text bundles): registered with the
// format dispatcher at start-up.

#include <wx/arrstr.h>
#include <wx/string.h>

// Registers the text generator under "txt"; RemoveTextBookGenerator takes it away again.
void InstallTextBookGenerator();
void RemoveTextBookGenerator();

// A zip of the files under the names given, in that order, deflated and stamped with the build
// time, written under a staging name beside the archive and moved over it when complete. A source
// that does not exist is left out. False when the lists differ in length or the archive cannot
// be written; the previous archive is then untouched.
bool WriteTextArchive(const wxString& archivePath, const wxArrayString& files, const wxArrayString& names);

// The text bundle's description: its version, the type of its text, whether it is transient and
// where it came from, as JSON.
wxString MakeTextBundleInfo(int version, const wxString& type, bool transient, const wxString& creatorURL,
                            const wxString& creatorIdentifier, const wxString& sourceURL);
