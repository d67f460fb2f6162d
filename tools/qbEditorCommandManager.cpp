/*
 * Extends the general command manager with a table of default file types and with ways to open a
 * file that need no ordinary command line. The table is merged by name into the types already
 * held, so a type that is present keeps its own commands. Two special forms of command line become
 * a URL for the browser launcher, and everything else goes to the base class. One launch check,
 * shared by all managers in the process, decides CanRunCommand and also guards the fall back to
 * the system's default application.
 */
#include "tools/qbEditorCommandManager.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace {

// The function-local static is built on first use, so a check can be installed whatever the order
// of static initialisation. The reference returned is the stored object itself, which lets
// SetLaunchCheck assign through it.
qbEditorCommandManager::LaunchCheck& Check()
{
    static qbEditorCommandManager::LaunchCheck check;
    return check;
}

// The extensions are separated by semicolons. An empty fallback leaves the fallback extensions of
// a type already present as they are.
struct BuiltInType
{
    const char* name;
    const char* extensions;
    int mediaType;
    const char* viewing;
    const char* editing;
    bool internal;
    const char* fallback;
};

const BuiltInType kBuiltInTypes[] = {
    {"HTML files", "html;htm;xhtml", wxEDITOR_MEDIA_EBOOK, "html", "txt", false, ""},
    {"XML files", "xml", wxEDITOR_MEDIA_EBOOK, "xml", "txt", false, ""},
    {"Text files", "txt", wxEDITOR_MEDIA_EBOOK, "txt", "txt", false, ""},
    {"Markdown files", "text;md;markdown;mdown;mkdn", wxEDITOR_MEDIA_EBOOK, "markdown", "markdown", false,
     "txt"},
    {"Image files", "jpg;jpeg;png;bmp;gif;tif;tiff", wxEDITOR_MEDIA_IMAGE, "png", "png", false, ""},
    {"SVG files", "svg", wxEDITOR_MEDIA_IMAGE, "svg", "svg", false, ""},
    {"MathML files", "mml", wxEDITOR_MEDIA_IMAGE, "mml", "mml", false, ""},
    {"PDF files", "pdf", wxEDITOR_MEDIA_DOCUMENT, "pdf", "pdf", false, ""},
    {"CSS files", "css", wxEDITOR_MEDIA_DOCUMENT, "txt", "txt", true, ""},
    {"Epub files", "epub", wxEDITOR_MEDIA_EBOOK, "epub", "epub", true, ""},
    {"Kindle files", "mobi", wxEDITOR_MEDIA_EBOOK, "mobi", "mobi", true, ""},
    {"OpenDocument text files", "odt", wxEDITOR_MEDIA_DOCUMENT, "odt", "odt", true, ""},
    {"HTB files", "htb", wxEDITOR_MEDIA_EBOOK, "htb", "htb", true, ""},
    {"CHM files", "chm", wxEDITOR_MEDIA_EBOOK, "chm", "chm", true, ""},
    {"CBZ files", "cbz", wxEDITOR_MEDIA_EBOOK, "cbz", "cbz", true, ""},
    {"TextPack files", "textpack", wxEDITOR_MEDIA_EBOOK, "textpack", "textpack", true, "zip"},
    {"Zip files", "zip", wxEDITOR_MEDIA_EBOOK, "zip", "zip", true, ""},
    {"MP3 files", "mp3", wxEDITOR_MEDIA_AUDIO, "mp3", "mp3", true, ""},
    {"WAV files", "wav", wxEDITOR_MEDIA_AUDIO, "wav", "wav", true, ""},
    {"DAISY OPF files", "opf", wxEDITOR_MEDIA_EBOOK, "opf", "opf", true, ""},
};

} // namespace

void qbEditorCommandManager::SetLaunchCheck(LaunchCheck check)
{
    Check() = std::move(check);
}

// Types are matched by name, so the rename has to come before the loop: the old type is then found
// as "Kindle files" and no second one is added.
void qbEditorCommandManager::AddBuiltInFileTypes()
{
    // Stores of earlier versions call Kindle books by their former name.
    if (wxEditorCommands* old = FindFileType("Mobipocket files"); old && !FindFileType("Kindle files"))
        old->SetName("Kindle files");
    for (const BuiltInType& builtIn : kBuiltInTypes) {
        if (wxEditorCommands* present = FindFileType(builtIn.name)) {
            // Only the Markdown row ("txt") and the TextPack row ("zip") get here with a fallback
            // to write.
            if (*builtIn.fallback) {
                present->SetFallbackEditorExtensions(builtIn.fallback);
                present->SetFallbackViewerExtensions(builtIn.fallback);
            }
            continue;
        }
        wxEditorCommands type(builtIn.name, wxEmptyString, builtIn.extensions, builtIn.mediaType);
        type.ResetCommands(builtIn.viewing, builtIn.editing, builtIn.internal);
        type.SetFallbackEditorExtensions(builtIn.fallback);
        type.SetFallbackViewerExtensions(builtIn.fallback);
        AddFileType(type);
    }
    SortFileTypes();
}

// For a.html, "edge" launches "microsoft-edge:a.html" and "app:foo" launches "foo:a.html". The
// word "edge" must be the whole line, in either case.
bool qbEditorCommandManager::DoRunCommand(const wxString& file, const wxEditorCommand& command, bool editing,
                                          const wxString& extension)
{
    const wxString line = command.GetCommand();
    wxString scheme;
    if (line.Lower() == "edge")
        scheme = "microsoft-edge";
    else if (line.BeforeFirst(':').Lower() == "app" && line.Contains(":"))
        scheme = line.AfterFirst(':');
    // BeforeFirst gives the whole line when there is no colon, hence the Contains test. Both "app"
    // and "app:" end up without a scheme and run as ordinary commands.
    if (scheme.empty())
        return wxEditorCommandManager::DoRunCommand(file, command, editing, extension);
    // Silences wx log messages until the function returns, so a failed launch shows only in the
    // result.
    wxLogNull noToolkitMessages;
    return wxLaunchDefaultBrowser(scheme + ":" + file);
}

bool qbEditorCommandManager::ShowNoCommandMessage(const wxString& file)
{
    // No command is involved, so the check gets no arguments. A refusal ends here without the
    // error message.
    if (Check() && !Check()(file, wxArrayString()))
        return false;
    if (wxLaunchDefaultApplication(file))
        return true;
    // The file name may hold percent signs, so the finished text is passed as an argument and not
    // as the format.
    wxLogError("%s",
               wxString::Format(_("Sorry, could not open %s."), file) + "\n" +
                   _("You need to install third-party software in order to view this file.\nFor example, to "
                     "view Epub files you can install Adobe Digital Editions.\nTo view Kindle files you can "
                     "install Kindle Previewer or Kindle for PC/Mac."));
    return false;
}

bool qbEditorCommandManager::CanRunCommand(const wxEditorCommand&, const wxArrayString& arguments,
                                           const wxString& file)
{
    return !Check() || Check()(file, arguments);
}
