#pragma once

// Operations for installing the program: reading the index of distributions and their
// information files, unpacking and copying with a progress dialog, finding the version
// information of archives on disk, and writing the small files a portable installation needs.
//
// Nothing here is fetched over the network: a site is a local folder or a "file:" address (a
// mirror on a shared drive, say), and any other address counts as one that cannot be reached.
// Nothing here shows a message; callers do.

#include "tools/installation/wxDistribution.h"

#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/object.h>

class wxProgressDialog;
class wxWindow;

class wxInstallation : public wxObject
{
public:
    // Information and index files are small; anything larger is refused unread.
    static constexpr wxFileOffset kMaxInfoFileBytes = 1024 * 1024;

    // Reads the group of a local information file into the distribution; false when the file
    // is missing, too large, or has no "Name".
    static bool ReadDistributionFile(wxDistribution& distribution, const wxString& path, const wxString& group);

    // Appends the distributions the site's index lists whose file extension occurs in the
    // accepted-extensions text, each with its location set to the site and its file name.
    // False only when the index cannot be fetched.
    static bool DownloadDistributions(const wxString& site, const wxString& indexName, const wxString& extensions,
                                      wxDistributionArray& distributions, wxWindow* parent = nullptr);

    // Copies the file at a site's address into the local file, replacing it; false for an address
    // that is not local, a missing file, or one larger than the limit (0: no limit).
    static bool FetchFile(const wxString& address, const wxString& file, wxFileOffset maxBytes = 0);

    // Unpacks every file entry below the folder, in archive order. Before entry i (folders
    // counted) the progress dialog is updated with i and "Writing <name>"; its Cancel stops the
    // unpacking. A missing, damaged or hostile archive (names leading out of the folder, sizes
    // that lie) is refused before anything is written. What was written before a failure stays.
    static bool UnarchiveZip(const wxString& archive, const wxString& folder, wxProgressDialog* progress = nullptr);
    // The number of entries of the archive; 0 when it cannot be read.
    static size_t CountArchiveEntries(const wxString& archive);
    // Copies each file to the same place relative to the destination as it has relative to
    // the base folder, with progress as for unpacking.
    static bool CopyFiles(const wxString& baseFolder, const wxArrayString& files, const wxString& destination,
                          wxProgressDialog* progress = nullptr);

    // For the n-th archive of the folder matching the pattern (sorted by name, counting from 1),
    // the file "version_<n>.inf" in a new work folder receives its version information: the file beside it
    // named after the archive with ".inf" appended, else the first candidate entry found inside
    // it. The archives that had some and their version files are appended in step; true when
    // any was found.
    static bool FindVersionFiles(const wxString& folder, wxArrayString& archives, wxArrayString& versionFiles,
                                 const wxString& pattern, const wxArrayString& candidates);
    // Removes the files, and each work folder that held them once it is empty. Always true;
    // failures are ignored.
    static bool RemoveFiles(const wxArrayString& files);

    // A new folder of this run's own (mode 0700, a unique name) in the user's private temporary
    // folder, for what is fetched or unpacked on the way: fixed names in a shared folder would let
    // another user's link redirect them and two instances overwrite each other. Empty when none
    // can be made.
    static wxString MakeWorkFolder();

    // "[autorun]" and the "open=", "icon=" and "label=" lines of the values that are not empty.
    static bool WriteAutorunFile(const wxString& path, const wxString& open, const wxString& icon,
                                 const wxString& label);
    // The start-up file a portable installation reads: the settings' location, whether it runs
    // from the external drive, and the drive when one is given. Replaced whole or left as it was.
    static bool WriteStartupSettings(const wxString& path, const wxString& configLocation,
                                     bool runningFromExternalDrive, const wxString& drive);

private:
    static bool WriteTextFile(const wxString& path, const wxString& text);

    wxDECLARE_DYNAMIC_CLASS(wxInstallation);
};
