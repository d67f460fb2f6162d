/*
 * Keeps a short list of project paths, newest first, and moves it between memory and a
 * wxConfigBase. Add checks the kind of file before it touches the list, while Load and Save map
 * list positions to numbered keys. AddToOrganizerFavourites leaves the work to the organizer page
 * if there is one, and otherwise loads, changes, saves and flushes a temporary list.
 */
#include "mainframe/qbOrganizerFavourites.h"

#include "mainframe/qbDocumentOrganizer.h"

#include "framework/ProjectFileRoutines.h"
#include "framework/tsProjectManager.h"

#include <wx/config.h>
#include <wx/intl.h>
#include <wx/toplevel.h>

namespace {

const wxString kGroup = wxS("/QuobeProject");

// Keys count from 1, so index 0 gives "/QuobeProject/file1". The leading slash makes the path
// absolute, whatever group the configuration is currently in.
wxString KeyOf(size_t index)
{
    return wxString::Format(wxS("%s/file%d"), kGroup, int(index + 1));
}

} // namespace

bool qbOrganizerFavourites::Load(wxConfigBase& config)
{
    m_files.clear();
    for (size_t i = 0; i < kCapacity; ++i) {
        const wxString path = config.Read(KeyOf(i), wxString());
        if (path.empty())
            break;
        m_files.Add(path);
    }
    return true;
}

bool qbOrganizerFavourites::Save(wxConfigBase& config) const
{
    for (size_t i = 0; i < kCapacity; ++i)
        config.Write(KeyOf(i), i < m_files.size() ? m_files[i] : wxString());
    return true;
}

qbOrganizerFavourites::AddResult qbOrganizerFavourites::Add(const wxString& path)
{
    const int kind = GetFileKind(path);
    if (kind == qbFILE_KIND_OTHER)
        return Refused;
    if (kind != qbFILE_KIND_PROJECT)
        return LeftOut;
    // The old entry goes before the capacity check, so adding a path again to a full list of 100
    // pushes nothing else out. The new spelling replaces the old one.
    for (size_t i = 0; i < m_files.size(); ++i)
        if (m_files[i].IsSameAs(path, false)) {
            m_files.RemoveAt(i);
            break;
        }
    if (m_files.size() >= kCapacity)
        m_files.RemoveAt(m_files.size() - 1);
    m_files.Insert(path, 0);
    return Added;
}

bool qbOrganizerFavourites::Remove(const wxString& path)
{
    const int index = m_files.Index(path, true);
    if (index == wxNOT_FOUND)
        return false;
    m_files.RemoveAt(index);
    return true;
}

wxString qbOrganizerFavourites::RefusalMessage(const wxString& path)
{
    return _("Sorry, this is not a Quobe file.") + wxS("\n") + path;
}

bool AddToOrganizerFavourites(wxConfigBase& config, const wxString& path, wxWindow* parent)
{
    // The page keeps the list it shows, and writes it when it changes.
    if (qbDocumentOrganizer* organizer = qbDocumentOrganizer::Get())
        return organizer->AddFile(path, true);
    qbOrganizerFavourites favourites;
    favourites.Load(config);
    const qbOrganizerFavourites::AddResult result = favourites.Add(path);
    if (result == qbOrganizerFavourites::Refused) {
        tsProjectManager::Prompt(qbOrganizerFavourites::RefusalMessage(path), _("Quobe"),
                                 wxOK | wxICON_INFORMATION, parent ? wxGetTopLevelParent(parent) : nullptr);
        return false;
    }
    // A file that is left out ends here without a message, and the configuration is not written.
    if (result != qbOrganizerFavourites::Added)
        return false;
    favourites.Save(config);
    config.Flush();
    return true;
}
