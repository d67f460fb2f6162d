/*
 * Sets up the template of thumbnail folders, passing the lowest bit of flags to the base class as
 * a bool and starting the background at the system's window colour.
 */
#include "framework/tsThumbnailFolderTemplate.h"

#include <wx/settings.h>

tsThumbnailFolderTemplate::tsThumbnailFolderTemplate(wxClassInfo* documentClass, wxClassInfo* viewClass,
                                                     const wxString& description, const wxString& typeName,
                                                     const wxString& defaultExtension, int flags)
    : tsDocumentTemplate(documentClass, viewClass, description, typeName, defaultExtension, (flags & 1) != 0),
      m_backgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW))
{
    SetUniqueTabs(false);
}
