#pragma once

// Turning the SVG of drawings into PNG pictures for books and readers that cannot show SVG: by
// the outside converter chosen in the preferences (ImageMagick, Inkscape or a command of the
// user's), or by the program's own renderer where no converter command is set.

#include <wx/gdicmn.h>
#include <wx/string.h>

class qbBuildConfiguration;

// The command line of the outside converter of the method ("ImageMagick", "Inkscape" or "Custom",
// whose command is a template with keywords); a size of wxDefaultSize is not given. The
// program's path is quoted unless it starts with a quote. Empty for another method.
wxString MakeSVGConversionCommand(const wxString& method, const wxString& command, const wxString& svgPath,
                                  const wxString& pngPath, const wxSize& size, const wxString& customOptions);

// Converts the SVG file into the PNG file with the preferred converter, or with the built-in
// renderer when the preferred one has no command set. An unspecified size is taken from the
// configuration's "SVG conversion scaling" (with its "SVG conversion custom options"), else the
// picture's own. With logToWindow the command and its output go to the log window. False, with
// the reason appended to error, when the converter could not be started or the renderer failed;
// whether a started converter made the PNG is for the caller to see.
bool ConvertSVGToPNG(const wxString& svgPath, const wxString& pngPath, const wxSize& size, wxString& error,
                     bool logToWindow, const qbBuildConfiguration* configuration);
