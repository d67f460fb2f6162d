#include "app/spelling/AutoReplaceFile.h"

#include "richtextutils/wxRichTextAutoReplace.h"

#include <wx/filefn.h>
#include <wx/intl.h>

wxString DamagedAutoReplaceFileName(const wxString& path)
{
    return path + wxS(".damaged");
}

wxString LoadAutoReplaceFile(wxRichTextAutoReplaceDatabase& database, const wxString& path)
{
    if (!wxFileExists(path)) {
        database.AddDefaults();
        database.Save(path);
        return wxString();
    }
    if (!database.Load(path)) {
        database.AddDefaults();
        // The defaults are saved over it when the list is next edited: the file is kept for the user.
        const wxString kept = DamagedAutoReplaceFileName(path);
        if (!wxCopyFile(path, kept, true))
            return wxString::Format(
                _("Sorry, the auto-replace list %s could not be read; the default list is used."), path);
        return wxString::Format(_("Sorry, the auto-replace list %s could not be read; the default list is used, "
                                  "and the file is kept as %s."),
                                path, kept);
    }
    if (!database.WasLastLoadTruncated())
        return wxString();
    // The next save writes only what was read: the whole file is kept for the user first.
    const wxString kept = DamagedAutoReplaceFileName(path);
    if (!wxCopyFile(path, kept, true))
        return wxString::Format(_("Sorry, the auto-replace list %s is damaged (it ends too soon); the %u "
                                  "entries that could be read are used."),
                                path, static_cast<unsigned>(database.GetItems().GetCount()));
    return wxString::Format(_("Sorry, the auto-replace list %s is damaged (it ends too soon); the %u entries "
                              "that could be read are used, and the file is kept as %s."),
                            path, static_cast<unsigned>(database.GetItems().GetCount()), kept);
}
