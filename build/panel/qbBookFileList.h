#pragma once

// The book files that earlier builds left on disk, one record per file and configuration that
// produced it, as the control panel's Files page lists them.

#include "project/OwningArray.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/object.h>
#include <wx/string.h>

class qbBuildConfiguration;
class qbProject;

class qbBookFileListData : public wxObject
{
public:
    qbBookFileListData() = default;
    qbBookFileListData(const qbBookFileListData& other) = default;
    qbBookFileListData& operator=(const qbBookFileListData& other) = default;

    // Name and extension, no folder.
    wxString m_fileName;
    wxString m_folder;
    // The label of the format that produced the file ("EPUB", "MOBI", "SPARCH", ...).
    wxString m_type;
    wxString m_configuration;
    // The file's last modification; invalid when it could not be read.
    wxDateTime m_time;

private:
    wxDECLARE_DYNAMIC_CLASS(qbBookFileListData);
};

using qbBookFileListDataArray = OwningArray<qbBookFileListData>;

// The labels of the formats the configuration generates, in the order of the export formats, the
// speech archive right after the MP3 format, and "EPUB" last when only the Kindle build leaves an
// Epub file behind.
wxArrayString GetBookFileTypes(const qbBuildConfiguration& configuration, int kindleGenerationMode);
// The extension a book of that type is written with in the configuration.
wxString GetBookFileExtension(const qbProject& project, const qbBuildConfiguration& configuration,
                              const wxString& type);
// Appends a record for every book file that exists for every configuration of the project, in
// configuration order and then type order.
void CollectBookFiles(qbProject& project, int kindleGenerationMode, qbBookFileListDataArray& rows);
// Below 0 when the first row sorts before the second by that column (0 file, 1 type, 2 time,
// 3 configuration, 4 folder; letter case ignored); an unknown time sorts first.
int CompareBookFileRows(const qbBookFileListData& first, const qbBookFileListData& second, int column);
