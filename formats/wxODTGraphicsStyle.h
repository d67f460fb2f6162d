#pragma once

// The graphics style of an OpenDocument frame as the reader keeps it: the frame's box (borders,
// padding, margins, floating), its background, and where the word processor puts it across the line.

#include <wx/colour.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

class wxODTGraphicsStyle
{
public:
    enum HorizontalPosition
    {
        PositionUnset,
        PositionLeft,
        PositionCentre,
        PositionRight,
        PositionFromLeft,
        PositionFromRight
    };

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxString& GetParentName() const { return m_parent; }
    void SetParentName(const wxString& name) { m_parent = name; }

    wxRichTextAttr m_attributes;
    wxColour m_background;
    HorizontalPosition m_horizontalPosition = PositionUnset;

private:
    wxString m_name;
    wxString m_parent;
};
