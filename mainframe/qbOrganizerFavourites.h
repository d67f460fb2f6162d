#pragma once

// The favourite project files of the organizer: full paths, most recently added first, kept in the
// configuration under "QuobeProject" as "file1" to "file100". The commands that open a project by
// looking for it add the project here, so that the organizer offers it next time.

#include <wx/arrstr.h>
#include <wx/string.h>

class wxConfigBase;
class wxWindow;

class qbOrganizerFavourites
{
public:
    static constexpr size_t kCapacity = 100;

    enum AddResult
    {
        Added,
        // A speech archive: not a favourite, and nothing to say about it.
        LeftOut,
        // Not one of the program's files.
        Refused
    };

    // Reads every "fileN" in order up to the first empty one; true.
    bool Load(wxConfigBase& config);
    // Writes all keys, empty ones past the last entry, so that a shorter list loses its old tail.
    bool Save(wxConfigBase& config) const;

    // A project or script goes first; a path already there in any case moves first, and a full list
    // loses its last entry. The file need not exist.
    AddResult Add(const wxString& path);
    // The first entry equal to the path exactly goes; false when there was none.
    bool Remove(const wxString& path);
    void Clear() { m_files.clear(); }

    const wxArrayString& GetFiles() const { return m_files; }

    // What the organizer says of a file it refuses.
    static wxString RefusalMessage(const wxString& path);

private:
    wxArrayString m_files;
};

// Adds the file to the favourites: through the organizer's page while it exists, else straight into
// the configuration. A file that is not one of the
// program's is refused with a message over the parent. False when nothing was added.
bool AddToOrganizerFavourites(wxConfigBase& config, const wxString& path, wxWindow* parent);
