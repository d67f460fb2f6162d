#pragma once

// What the picture browser remembers between uses: the last folder, the folder shown as home, the
// window rectangle, the splitter position, the thumbnail cache and whether the browser is used instead of
// the plain file dialog. The application installs a subclass that keeps these in its settings.

#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/string.h>

class wxImageCache;

class wxImageBrowserSettings : public wxObject
{
public:
    wxImageBrowserSettings() = default;

    virtual void SetRect(const wxRect& rect) { m_rect = rect; }
    virtual wxRect GetRect() const { return m_rect; }
    virtual void SetFolder(const wxString& folder) { m_folder = folder; }
    virtual wxString GetFolder() const { return m_folder; }
    virtual void SetHomeFolder(const wxString& folder) { m_homeFolder = folder; }
    virtual wxString GetHomeFolder() const { return m_homeFolder; }
    virtual void SetSashPosition(int position) { m_sashPosition = position; }
    virtual int GetSashPosition() const { return m_sashPosition; }
    // Not owned.
    virtual void SetImageCache(wxImageCache* cache) { m_imageCache = cache; }
    virtual wxImageCache* GetImageCache() const { return m_imageCache; }
    virtual bool GetUseThumbnailBrowser() const { return m_useThumbnailBrowser; }
    virtual void SetUseThumbnailBrowser(bool use) { m_useThumbnailBrowser = use; }

private:
    wxRect m_rect{0, 0, 500, 400};
    wxString m_folder;
    wxString m_homeFolder;
    int m_sashPosition = 180;
    wxImageCache* m_imageCache = nullptr;
    bool m_useThumbnailBrowser = true;

    wxDECLARE_CLASS(wxImageBrowserSettings);
};
