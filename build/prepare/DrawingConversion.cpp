/*
 * Gives a drawing a PNG bitmap made from its SVG. ConvertDrawingSVGToPNG decides whether the
 * drawing needs one, writes the SVG to a temporary file, has ConvertSVGToPNG make the picture, and
 * stores the result in the drawing's field. ConvertSVGToPNG either calls the built-in renderer or
 * runs the command line that MakeSVGConversionCommand builds. The temporary files are removed at
 * the end, whether the conversion worked or not.
 */
#include "build/prepare/DrawingConversion.h"
#include "build/qbBookBuilder.h"

#include "foundation/AppFolders.h"
#include "foundation/OutsidePrograms.h"
#include "foundation/SVGPictures.h"
#include "foundation/SafeSave.h"
#include "build/qbBookGeneration.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "richtextutils/templates/wxRichTextDrawingInfo.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace {

wxString QuotedProgram(const wxString& program)
{
    // A command that starts with a quote is left whole, so it can carry arguments after its quoted
    // path. Any other command is taken as one path, spaces included.
    return program.StartsWith("\"") ? program : "\"" + program + "\"";
}

wxString Quoted(const wxString& path)
{
    return "\"" + path + "\"";
}

// A name for the temporary files of one drawing that cannot leave their folder.
wxString SafeBaseName(const wxString& name)
{
    // Backslashes are cut by hand because wxFileName splits only at the separators of the platform
    // it runs on. "C:\art\map:1.svg" becomes "map:1.svg", then "map:1", and the loop makes it
    // "map_1".
    wxString base = wxFileName(name.AfterLast('\\')).GetName();
    wxString safe;
    for (wxUniChar c : base)
        safe += (wxIsalnum(c) || c == '-' || c == '_' || c == ' ') ? c : wxUniChar('_');
    safe.Trim(true).Trim(false);
    // A name with nothing left after trimming still needs a file, hence "image". The cut to 100
    // characters keeps long drawing names within file name limits.
    return safe.empty() ? wxString("image") : safe.Left(100);
}

// The files of conversions live in a folder of this process, so that two builds running at once
// never convert into each other's files.
wxString ConversionFolder()
{
    const wxString temporary = GetTemporaryFolder();
    if (temporary.empty())
        return wxString();
    const wxString folder = temporary + "/svg-" + wxString::Format("%lu", wxGetProcessId());
    // Mode 0700 opens the folder to its owner only, and wxPATH_MKDIR_FULL creates missing parents
    // too. A folder left from an earlier conversion of this process is used again.
    if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL))
        return wxString();
    return folder;
}

} // namespace

wxString MakeSVGConversionCommand(const wxString& method, const wxString& command, const wxString& svgPath,
                                  const wxString& pngPath, const wxSize& size, const wxString& customOptions)
{
    // Both sides must be positive. wxDefaultSize is -1 by -1 and so adds no size options, and
    // neither does a half-given size such as 300 by -1.
    const bool sized = size.x > 0 && size.y > 0;
    wxString line;
    if (method == "ImageMagick") {
        line = QuotedProgram(command);
        if (sized)
            line << " -size " << size.x << "x" << size.y;
        // ImageMagick applies settings to the images read after them, so the size, the background
        // and the custom options all stand before the input file. A background of none keeps empty
        // areas transparent.
        line << " -synchronize -background none";
        if (!customOptions.empty())
            line << " " << customOptions;
        line << " " << Quoted(svgPath) << " " << Quoted(pngPath);
    } else if (method == "Inkscape") {
        // The options of the Inkscape that Linux distributions carry (1.0 and later), which
        // dropped the older -z, --export-png and --file.
        line = QuotedProgram(command);
        if (sized)
            line << " --export-width=" << size.x << " --export-height=" << size.y;
        line << " --export-background-opacity=0";
        if (!customOptions.empty())
            line << " " << customOptions;
        line << " --export-type=png --export-filename=" << Quoted(pngPath) << " " << Quoted(svgPath);
    } else if (method == "Custom") {
        // The template is used as it stands, and the paths go in without quotes. It must put its
        // own quotes around the keywords if paths may contain spaces.
        line = command;
        line.Replace("%INPUTFILENAME%", svgPath);
        line.Replace("%OUTPUTFILENAME%", pngPath);
        if (sized) {
            line.Replace("%WIDTH%", wxString::Format("%d", size.x));
            line.Replace("%HEIGHT%", wxString::Format("%d", size.y));
        }
        line.Replace("%CUSTOMOPTIONS%", customOptions);
    }
    return line;
}

bool ConvertSVGToPNG(const wxString& svgPath, const wxString& pngPath, const wxSize& size, wxString& error,
                     bool logToWindow, const qbBuildConfiguration* configuration)
{
    wxSize chosen = size;
    wxString customOptions;
    if (configuration) {
        int width = 0, height = 0, newWidth = 0, newHeight = 0;
        // A complete size from the caller wins; the configuration is asked only when one of the
        // two sides is missing.
        if (!(chosen.x > 0 && chosen.y > 0) &&
            configuration->GetSVGConversionSize(svgPath, width, height, newWidth, newHeight))
            chosen = wxSize(newWidth, newHeight);
        customOptions = configuration->GetString("SVG conversion custom options");
    }

    qbBuildHost& host = qbBuildHost::Get();
    const wxString method = host.GetSVGConversionMethod();
    const wxString command = host.GetSVGConversionCommand(method);
    // No command for the preferred method means the built-in renderer, whose answer is final: no
    // outside program is tried after it. The custom options play no part here.
    if (command.empty()) {
        wxString reason;
        if (RenderSVGToPNG(svgPath, pngPath, chosen, reason))
            return true;
        error << reason;
        return false;
    }
    const wxString line = MakeSVGConversionCommand(method, command, svgPath, pngPath, chosen, customOptions);
    if (line.empty())
        return false;
    if (logToWindow)
        host.LogMessage(line, false);
    wxString messages;
    wxArrayString lines;
    const bool started = RunCommandCaptured(line, wxString(), messages, &lines);
    if (logToWindow)
        for (const wxString& text : lines)
            host.LogMessage(text, false);
    if (!started) {
        if (logToWindow)
            host.LogMessage(_("*** Command failed."), true);
        error << wxString::Format(_("The SVG converter could not be started: %s"), line);
        return false;
    }
    return true;
}

// Returns 1 when the drawing got a new bitmap, else 0. In flags, 1 converts even when the
// configuration says "Never", 2 lets a forced conversion replace an existing bitmap, and 4 keeps
// the converter's output out of the log window.
int qbBookBuilder::ConvertDrawingSVGToPNG(const qbBuildConfiguration& configuration, wxRichTextObject* drawing,
                                      wxString& error, int flags)
{
    // An unset option reads as its default, "Never".
    const wxString when = configuration.GetString("SVG conversion");
    if ((when.empty() || when == "Never") && !(flags & 1))
        return 0;
    if (!drawing)
        return 0;
    wxRichTextDrawingInfo info;
    info.ReadFromField(drawing);
    // With a bitmap present and flags 0, "If bitmap absent" stops here, while a setting that is
    // neither this nor "Never" goes on and replaces the bitmap. With flags 1 the bitmap stays;
    // with 3 it is replaced.
    const bool hasBitmap = info.m_imageBlock.IsOk() && info.m_imageBlock.GetDataSize() > 0;
    // A forced conversion (Update Book Sections) replaces a picture only when told to, whatever
    // the configuration says; a build follows the configuration.
    if (hasBitmap && !(flags & 2) && (when == "If bitmap absent" || (flags & 1)))
        return 0;

    wxString svg = info.m_svg;
    // SVG held in the drawing itself is used first; a resource name matters only without it.
    if (svg.empty() && !info.m_svgResource.empty()) {
        // Projects keep no resource documents yet, so a named resource cannot be found.
        error << wxString::Format(_("Resource %s was not found when converting SVG."), info.m_svgResource);
        return 0;
    }
    if (svg.empty())
        return 0;

    const wxString folder = ConversionFolder();
    if (folder.empty()) {
        error << _("There is no temporary folder to convert SVG in.");
        return 0;
    }
    const wxString base = SafeBaseName(!info.m_svgResource.empty() ? info.m_svgResource : info.m_name);
    const wxString svgPath = folder + "/" + base + ".svg";
    const wxString pngPath = folder + "/" + base + ".png";
    // An old PNG of the same name must go first, or the existence check after the conversion would
    // take it for this run's result.
    if (wxFileName::FileExists(pngPath))
        wxRemoveFile(pngPath);

    // From here on failures only add to error and fall through, so that the clean-up at the end is
    // reached.
    int converted = 0;
    if (!SaveTextFile(svgPath, svg, "utf-8")) {
        error << wxString::Format(_("Sorry, could not write %s."), svgPath);
    } else if (ConvertSVGToPNG(svgPath, pngPath, wxDefaultSize, error, !(flags & 4), &configuration)) {
        // wxImage reads PNG only once a handler is registered. AddHandler takes ownership of it,
        // so it is added once and not deleted here.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        // A converter's broken output is reported below, once, not by the toolkit's own log.
        wxLogNull quiet;
        wxImage picture;
        if (!wxFileName::FileExists(pngPath)) {
            error << wxString::Format(_("%s was not created."), pngPath);
        } else if (!picture.LoadFile(pngPath, wxBITMAP_TYPE_PNG) || !picture.IsOk()) {
            error << wxString::Format(_("%s could not be read."), pngPath);
        } else {
            // The PNG file's bytes themselves, so that the book carries exactly what was made.
            wxRichTextImageBlock block;
            // The last argument turns off the conversion to JPEG, which would lose transparency.
            if (block.MakeImageBlock(pngPath, wxBITMAP_TYPE_PNG, picture, false)) {
                info.m_imageBlock = block;
                info.m_showImage = true;
                info.m_name = wxFileName(pngPath).GetFullName();
                // Until this call the changes exist only in info, so a conversion that fails
                // earlier leaves the drawing as it was.
                info.StoreInField(drawing);
                converted = 1;
            } else {
                error << wxString::Format(_("%s could not be read."), pngPath);
            }
        }
    }
    for (const wxString& path : {svgPath, pngPath})
        if (wxFileName::FileExists(path))
            wxRemoveFile(path);
    // Without a recursive flag Rmdir removes only an empty folder, so other files in it would
    // survive. The next conversion creates the folder again.
    wxFileName::Rmdir(folder);
    return converted;
}
