// The cover and the title of an Epub build: the configuration's cover design drawn into the book as
// its cover picture and page, and a title for a book whose metadata has none.

#include "build/EpubBookCover.h"
#include "build/qbBookBuilder.h"

#include "build/EpubBookChecks.h"
#include "build/ebEpubGenerator.h"
#include "foundation/PathUtils.h"
#include "project/MessageLinks.h"
#include "project/cdCoverDesign.h"
#include "project/ebBasicInfo.h"
#include "project/ebEpubError.h"
#include "build/qbBookGeneration.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "ui/wxStringTable.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace {

// The dot belongs to the name, so an extension is appended without one: "CoverDesign." and "jpg"
// give "CoverDesign.jpg".
const char* const kCoverBaseName = "CoverDesign.";

// The design's own picture when it is nothing but one picture: its bytes, type and size.
bool TakeDesignPicture(const cdCoverDesign& design, wxImageBlock& picture, wxSize& size)
{
    // A second object sends the design to the drawing code even when it is switched off. The two
    // results are set on success alone; on false the caller must not use them.
    if (design.GetObjectCount() != 1)
        return false;
    const cdGraphicObject& only = *design.GetObject(0);
    const wxImageBlock& block = only.m_style.m_backgroundImage;
    // The comparison leans on the order of the enumeration: background styles below
    // cdBACKGROUND_IMAGE count as not showing the picture.
    if (!only.m_enabled || only.m_type != cdOBJECT_GRAPHIC || !block.IsOk() || block.GetDataSize() == 0 ||
        only.m_style.m_backgroundStyle < cdBACKGROUND_IMAGE || !only.m_text.empty())
        return false;
    wxImage image;
    {
        // The picture is decoded just to prove that it is readable and to learn its size in
        // pixels; what gets written later is the block's own bytes. A failed load is no error, as
        // the design is then drawn instead, so the log stays quiet for this block.
        wxLogNull quiet;
        if (!block.Load(image) || !image.IsOk())
            return false;
    }
    picture = block;
    size = wxSize(image.GetWidth(), image.GetHeight());
    return true;
}

bool WriteBytes(const wxString& path, const unsigned char* data, size_t size)
{
    wxFile file;
    {
        wxLogNull quiet;
        // The second argument lets a picture of an earlier build be overwritten.
        if (!file.Create(path, true))
            return false;
    }
    return file.Write(data, size) == size && file.Close();
}

} // namespace

// Uses the design's own bytes where it can and draws the design otherwise. On success the path
// goes into m_coverImageFilename, where AddBookCover looks for it; on failure that field stays as
// it was and both sizes are -1. A width of 0 or less means that none is asked for. Formats other
// than "PNG" are drawn as JPEG, including "Original" when the design is more than one picture.
bool qbBookBuilder::RenderCoverImage(ebEpubGenerator& generator, cdCoverDesign& design, int quality,
                                 const wxString& format, int width, int& outWidth, int& outHeight)
{
    outWidth = -1;
    outHeight = -1;
    const bool png = format == "PNG";
    const wxBitmapType type = png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG;
    ebFileLocations& locations = generator.GetFileLocations();
    const wxString folder =
        locations.m_projectFolder.empty() ? generator.GetContentFolder() : locations.m_projectFolder;
    // The result of Mkdir is not looked at: if the folder cannot be made, saving the picture fails
    // below and the caller hears of it that way.
    if (!folder.empty() && !wxFileName::DirExists(folder)) {
        wxLogNull quiet;
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }

    // A design that is one picture of the wanted type and width goes in unchanged, as does any
    // such picture when the original is asked for.
    wxImageBlock picture;
    wxSize pictureSize;
    // With a JPEG wanted at width 1600, a JPEG of 1600 pixels goes in untouched, while one of 2000
    // is drawn again. "Original" accepts any type and ignores the width.
    if (TakeDesignPicture(design, picture, pictureSize) &&
        (format == "Original" ||
         (picture.GetImageType() == type && (width <= 0 || width == pictureSize.x)))) {
        // The extension comes from the picture, since "Original" may let in a type other than the
        // two this method draws; the wanted type is the fallback. If the bytes cannot be written,
        // control falls through to drawing.
        wxString extension = picture.GetExtension();
        if (extension.empty())
            extension = png ? "png" : "jpg";
        const wxString path = ebEpubGenerator::JoinPath(folder, kCoverBaseName + extension);
        if (WriteBytes(path, picture.GetData(), picture.GetDataSize())) {
            locations.m_coverImageFilename = path;
            outWidth = pictureSize.x;
            outHeight = pictureSize.y;
            return true;
        }
    }

    wxImage image;
    wxSize size;
    // The height is left as -1, the wx mark for an unspecified size, and so is a width of 0 or
    // less. The size that was really drawn comes back in the last argument.
    if (!m_project.RenderCoverDesign(image, design, wxSize(width > 0 ? width : -1, -1), &size))
        return false;
    image.SetOption(wxIMAGE_OPTION_QUALITY, quality);
    const wxString path = ebEpubGenerator::JoinPath(folder, wxString(kCoverBaseName) + (png ? "png" : "jpg"));
    bool saved = false;
    {
        wxLogNull quiet;
        saved = image.SaveFile(path, type);
    }
    // A failed save may leave part of a picture behind, which must not stay in the project folder
    // under the cover's name.
    if (!saved) {
        wxRemoveFile(path);
        return false;
    }
    locations.m_coverImageFilename = path;
    outWidth = size.x;
    outHeight = size.y;
    return true;
}

// The configuration may be null. A picture the generator already holds, from an import for
// example, is then still entered as the cover, but the background colour is left alone.
void AddBookCover(qbProject& project, ebEpubGenerator& generator, qbBuildConfiguration* configuration)
{
    ebEpubOptions& options = generator.GetOptions();
    ebFileLocations& locations = generator.GetFileLocations();
    if (configuration && configuration->HasCoverDesign()) {
        const wxString name = configuration->GetString("Cover design");
        // Without the design the book simply has no cover: a blank one would be worse.
        if (const cdCoverDesign* found = project.GetProjectData().m_coverDesigns.FindDesign(name)) {
            // Drawing refreshes derived values of the design; the project's own stays as saved.
            cdCoverDesign design(*found);
            int width = -1;
            int height = -1;
            wxArrayString links;
            links.Add(MakeProjectPropertiesLink("Cover"));
            if (!design.HasVisibleObjects()) {
                AddProgramBuildMessage(
                    project, ebEpubError::Warning,
                    wxString::Format(_("the cover design '%s' has nothing to draw, so the book has no cover."),
                                     name),
                    "the cover design '%s' has nothing to draw, so the book has no cover.",
                    _("Add a picture or text to the design, or choose another design in the configuration."),
                    links);
            } else if (!qbBookBuilder(project).RenderCoverImage(generator, design, 90, configuration->GetString("Cover image format"),
                                                 static_cast<int>(configuration->GetLong("Cover image width")),
                                                 width, height)) {
                AddProgramBuildMessage(
                    project, ebEpubError::Error,
                    wxString::Format(_("the cover design '%s' could not be drawn, so the book has no cover."),
                                     name),
                    "the cover design '%s' could not be drawn, so the book has no cover.", wxString(), links);
            } else {
                options.m_coverHTML = design.GetCustomHTML();
                options.m_coverWidth = width;
                options.m_coverHeight = height;
                wxString threshold = qbBuildHost::Get().GetAdvancedSettingString("Large images warning threshold");
                // ToCDouble takes a point as the decimal sign whatever the locale, so a threshold
                // typed as "2,5" is read as 2.5. An empty or unreadable threshold fails the
                // conversion, and no tip appears.
                threshold.Replace(",", ".");
                double megapixels = 0;
                // A cover of 2000 by 3000 pixels has 6.0 megapixels: a threshold of 6 gives the
                // tip, one of 6.5 does not. The cast comes before the multiplication, so a huge
                // picture cannot overflow an int.
                if (width > 0 && height > 0 && threshold.ToCDouble(&megapixels) &&
                    megapixels <= static_cast<double>(width) * height / 1000000.0) {
                    wxArrayString tipLinks;
                    tipLinks.Add(MakeConfigurationOptionLink("Cover image width"));
                    tipLinks.Add(MakeProjectPropertiesLink("Cover"));
                    tipLinks.Add(MakeAdvancedSettingLink("Large images warning threshold"));
                    AddProgramBuildMessage(
                        project, ebEpubError::Tip,
                        wxString::Format(_("large cover found (%.1f megapixels)."),
                                         static_cast<double>(width) * height / 1000000.0),
                        "large cover found (%.1f megapixels).",
                        _("A very large image may display slowly or not at all on some viewers and may "
                          "contribute to unnecessarily large ebook files. Consider reducing the width of your "
                          "images, which you can do with the configuration settings 'Cover image width' and "
                          "'Maximum image width'. Adjust when this tip is shown using the advanced setting "
                          "'Large images warning threshold'.") +
                            " " + _("See also") + " KB0244.",
                        tipLinks);
                }
            }
        }
    }
    if (locations.m_coverImageFilename.empty())
        return;
    wxString title = _("Cover");
    // The string table in force for the project goes before the program's own translation; an
    // empty answer keeps the translation.
    if (const wxStringTable* table = project.GetStringTableInForce()) {
        const wxString own = table->GetString("Cover", false);
        if (!own.empty())
            title = own;
    }
    // The picture joins the file list under its bare name, but stays out of the spine and of both
    // tables of contents, so that it is no reading page in its own right.
    ebHtmlFile file(wxFileName(locations.m_coverImageFilename).GetFullName());
    file.m_title = title;
    file.m_showInToc = false;
    file.m_showInNavMap = false;
    file.m_includeInSpine = false;
    locations.AddHtmlFile(file);
    if (configuration)
        options.m_coverBackgroundColour = configuration->GetString("Cover page background colour");
}

void EnsureBookTitle(qbProject& project, ebBasicInfo& info)
{
    wxString title = info.GetTitle();
    // Trim works on the local copy, so a title made of blanks counts as missing while one with
    // blanks around it stays in the metadata as entered.
    if (!title.Trim(true).Trim(false).empty())
        return;
    wxString name = project.GetName();
    name.Trim(true).Trim(false);
    if (name.empty())
        name = _("Untitled");
    // Blank title instances have to go first, or one could remain beside the new title.
    info.m_title.m_instances.Clear();
    info.SetTitle(name);
    wxArrayString links;
    links.Add(MakeProjectPropertiesLink("Metadata"));
    AddProgramBuildMessage(
        project, ebEpubError::Warning,
        wxString::Format(_("the book has no title, so the project name '%s' is used as its title."), name),
        "the book has no title, so the project name '%s' is used as its title.",
        _("Every Epub book needs a title. Enter the book's title in the project's metadata."), links);
}
