// quobe_make_templates OUTPUT-FOLDER SOURCE-FOLDER...: makes the program's own project templates at
// build time, one "<source folder name>.quobe" in the output folder per source folder. A source
// folder holds "template.ini" (Title, Description, Subject, Language) and one section a file
// ("*.md", in name order), written with the program's own styles. No window and no project manager are made (there is no display at build
// time); the exit status is 1 when any template could not be made, with the reason on stderr. The
// cover design templates "Default Cover.dtempl" and "Classic Cover.dtempl" are written beside them.

#include "documents/qbRichTextScrap.h"
#include "documents/qbTextSectionScrap.h"
#include "documents/qbTextSectionScrapView.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsProjectSQLStorage.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsModule.h"
#include "import/ImportedSections.h"
#include "project/cdCoverDesign.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"

#include <wx/dir.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/textfile.h>
#include <wx/wfstream.h>

#include <cstdio>
#include <memory>

namespace {

// The kinds of document a template holds, as the program registers them.
struct TemplateKinds
{
    TemplateKinds() : project(CLASSINFO(qbProject), "Quobe Project", "quobe-project", "quobe", true, nullptr)
    {
        project.AddDocumentTemplate(new tsDocumentTemplate(CLASSINFO(tsThumbnailFolderDocument), nullptr, "Folder",
                                                           "thumbnail-folder-document", "folder", true));
        project.AddDocumentTemplate(new qbRichTextScrapTemplate);
        project.AddDocumentTemplate(new qbTextSectionScrapTemplate(CLASSINFO(qbTextSectionScrapView)));
    }
    tsProjectTemplate project;
};

// A section's source: "# " starts the heading that is its title, "## " a heading under it, and
// every other line that is not empty a paragraph of text. The paragraphs carry the names of the
// program's own styles, so that a book made from the template has them and no others.
bool ReadSection(const wxString& path, wxRichTextBuffer& buffer, wxString& title)
{
    wxTextFile file;
    if (!file.Open(path, wxConvUTF8))
        return false;
    buffer.DeleteChildren();
    for (size_t i = 0; i < file.GetLineCount(); ++i) {
        wxString line = file[i];
        line.Trim(true).Trim(false);
        if (line.empty())
            continue;
        wxString style = "Body Text";
        if (line.StartsWith("## ", &line))
            style = "Heading 2";
        else if (line.StartsWith("# ", &line))
            style = "Heading 1";
        if (style == "Heading 1" && title.empty())
            title = line;
        auto* paragraph = new wxRichTextParagraph(line, &buffer);
        wxRichTextAttr attributes;
        attributes.SetParagraphStyleName(style);
        paragraph->SetAttributes(attributes);
        buffer.AppendChild(paragraph);
    }
    return !title.empty();
}

bool MakeTemplate(TemplateKinds& kinds, const wxString& outputFolder, const wxString& sourceFolder)
{
    const wxString name = wxFileName::DirName(sourceFolder).GetDirs().Last();
    const auto fail = [&name](const wxString& why) {
        fprintf(stderr, "%s: %s\n", static_cast<const char*>(name.utf8_str()), static_cast<const char*>(why.utf8_str()));
        return false;
    };
    wxFileInputStream detailsFile(sourceFolder + "/template.ini");
    if (!detailsFile.IsOk())
        return fail("no template.ini");
    wxFileConfig details(detailsFile);
    wxArrayString sections;
    wxDir::GetAllFiles(sourceFolder, &sections, "*.md", wxDIR_FILES);
    sections.Sort();
    if (sections.empty())
        return fail("no sections");

    const wxString path = outputFolder + "/" + name + ".quobe";
    auto project = std::make_unique<qbProject>();
    project->SetProjectTemplate(&kinds.project);
    project->Initialise();
    project->SetStorage(new tsProjectSQLStorage);
    if (!project->GetStorage()->CreateProjectFile(nullptr, project.get(), path, 0))
        return fail("could not be made");
    project->SetFilename(path);
    // Made here and so whole: saving writes its documents and index rather than asking for a file.
    project->SetLoaded(true);
    project->SetTitle(name);
    project->EnsureRootFolders();
    project->EnsureInitialConfigurations();
    qbQuobeProjectData& data = project->GetProjectData();
    if (data.m_styleSheets.GetCount() == 0)
        data.CreateDefaultStyleSheets();
    // A template says nothing of who writes the book or when: the new project fills those in.
    ebBasicInfo& info = data.m_basicInfo;
    info.SetTitle(details.Read("Title", name));
    info.SetLanguage(details.Read("Language", "en"));
    info.SetDescription(details.Read("Description", wxString()));
    info.SetSubject(details.Read("Subject", wxString()));
    for (const wxString& section : sections) {
        wxString title;
        wxRichTextBuffer buffer;
        if (!ReadSection(section, buffer, title) ||
            !CreateImportedSection(nullptr, nullptr, buffer, nullptr, title, project->GetContentFolder(), nullptr,
                                   true))
            return fail("the section " + section + " could not be made");
    }
    project->SetModified(true);
    const bool saved = project->Save(tsSAVE_NO_PROMPT);
    project->GetStorage()->CloseProjectFile(nullptr, project.get());
    return saved || fail("could not be saved");
}

// A text of the design, placed and sized in percentages of the cover, centred in its box.
cdGraphicObject CoverText(const wxString& name, const wxString& text, int y, int height, int points,
                          const wxColour& colour, bool bold)
{
    cdGraphicObject object(name, cdOBJECT_TEXT);
    object.m_horizPositionRule = cdPOSITION_PERCENTAGE;
    object.m_vertPositionRule = cdPOSITION_PERCENTAGE;
    object.m_horizSizeRule = cdPOSITION_PERCENTAGE;
    object.m_vertSizeRule = cdPOSITION_PERCENTAGE;
    object.m_x = 10;
    object.m_y = y;
    object.m_width = 80;
    object.m_height = height;
    object.m_text = text;
    object.m_style.m_backgroundStyle = cdBACKGROUND_TRANSPARENT;
    object.m_style.m_foregroundColour = colour;
    wxFontInfo font(points);
    font.Family(wxFONTFAMILY_ROMAN);
    if (bold)
        font.Bold();
    object.m_style.m_font = wxFont(font);
    return object;
}

// The program's cover design templates: the book's title and author, filled in from its details
// when the cover is drawn, on a plain ground.
bool MakeCoverTemplate(const wxString& outputFolder, const wxString& name, const wxColour& ground,
                       const wxColour& band, const wxColour& ink, int border)
{
    cdCoverDesign design;
    design.SetName(name);
    design.SetDefaultBackgroundColour(ground);
    design.SetDefaultTextColour(ink);
    cdGraphicObject background("Background", cdOBJECT_GRAPHIC);
    background.m_locked = true;
    background.m_width = 600;
    background.m_height = 900;
    background.m_style.m_backgroundColour = ground;
    if (border > 0) {
        background.m_style.m_borderMode = cdBORDER_DOUBLE;
        background.m_style.m_border1.m_colour = band;
        background.m_style.m_border1.m_size = border;
        background.m_style.m_border2.m_colour = ground;
        background.m_style.m_border2.m_size = border;
    }
    design.AddObject(background);
    cdGraphicObject stripe("Band", cdOBJECT_GRAPHIC);
    stripe.m_horizSizeRule = cdPOSITION_PERCENTAGE;
    stripe.m_vertPositionRule = cdPOSITION_PERCENTAGE;
    stripe.m_vertSizeRule = cdPOSITION_PERCENTAGE;
    stripe.m_horizPositionRule = cdPOSITION_PERCENTAGE;
    stripe.m_x = 10;
    stripe.m_y = 58;
    stripe.m_width = 80;
    stripe.m_height = 1;
    stripe.m_style.m_backgroundColour = band;
    design.AddObject(stripe);
    design.AddObject(CoverText("Title", "%TITLE%", 22, 34, 44, ink, true));
    design.AddObject(CoverText("Author", "%AUTHOR%", 64, 14, 26, ink, false));
    const wxString path = outputFolder + "/" + name + ".dtempl";
    if (!design.SaveTemplate(path, false, nullptr)) {
        fprintf(stderr, "%s: could not be written\n", static_cast<const char*>(path.utf8_str()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk() || argc < 3) {
        fprintf(stderr, "usage: quobe_make_templates OUTPUT-FOLDER SOURCE-FOLDER...\n");
        return 1;
    }
    wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    const wxString outputFolder = wxString::FromUTF8(argv[1]);
    if (!wxFileName::Mkdir(outputFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return 1;
    // The book module writes which folders are the book's Content, Resources and Scraps.
    qbModule module;
    tsModule::AddModule(&module);
    TemplateKinds kinds;
    int status = 0;
    if (!MakeCoverTemplate(outputFolder, "Default Cover", wxColour(31, 52, 84), wxColour(214, 170, 76),
                           wxColour(255, 255, 255), 0) ||
        !MakeCoverTemplate(outputFolder, "Classic Cover", wxColour(246, 240, 226), wxColour(122, 28, 36),
                           wxColour(40, 30, 28), 12))
        status = 1;
    for (int i = 2; i < argc; ++i)
        if (!MakeTemplate(kinds, outputFolder, wxString::FromUTF8(argv[i])))
            status = 1;
    tsModule::RemoveModule(&module);
    return status;
}
