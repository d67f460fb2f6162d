#pragma once

// Records embedded in the application's settings whose behaviour belongs to
// other parts of the program: the pinboard look, the speech settings, the find
// dialog's remembered state and the panel colour. Each holds its own fields
// and defaults; the settings store loads and saves them.

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

class wxConfigBase;

class wxPinboardVisualProperties
{
public:
    wxPinboardVisualProperties() { SetDefaults(); }
    void SetDefaults();
    // Loads the background image from the file; false when it cannot be read.
    bool LoadBackgroundBitmap(const wxString& path, int imageType);

    wxString m_backgroundStyle;
    wxString m_backgroundBitmapPath;
    wxBitmap m_backgroundBitmap;
    wxColour m_backgroundColour;
    int m_shapeWidth = 200;
    int m_shapeHeight = 200;
    wxString m_shapeBackgroundStyle;
    wxString m_shapeBackgroundBitmapPath;
    wxColour m_shapeBackgroundColour;
    wxFont m_shapeFont;
    wxFont m_captionFont;
};

class wxRichTextAdvancedFindSettings
{
public:
    bool m_matchCase = false;
    bool m_matchWholeWord = false;
    bool m_matchRegEx = false;
    bool m_matchAccents = true;
    bool m_promptForNextDocument = true;
    bool m_showMore = false;
    bool m_showPresets = false;
    bool m_showPresetsDetails = false;
    wxArrayString m_searchHistory;
    wxArrayString m_replaceHistory;
};

class qbPanelColourSettings
{
public:
    qbPanelColourSettings() { SetDefaults(); }
    void SetDefaults();

    // Each key is applied only when it is in the store. Always true.
    bool Load(wxConfigBase* config);
    bool Save(wxConfigBase* config) const;

    bool GetUsePanelColour() const { return m_usePanelColour; }
    void SetUsePanelColour(bool use) { m_usePanelColour = use; }
    const wxColour& GetColour() const { return m_colour; }
    void SetColour(const wxColour& colour) { m_colour = colour; }

private:
    bool m_usePanelColour = false;
    wxColour m_colour;
};
