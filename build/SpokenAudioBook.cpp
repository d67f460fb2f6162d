/*
 * Turns the rich-text sections of a project's Content folder into speech source files and hands
 * them to the batch encoder, which speaks them into audio. A book build comes in through the
 * generator registered for "mp3": it frees the encoder, settles the sections, applies the speech
 * profile, checks the outside programs, writes the sources and starts the batch. The job record
 * filled while writing is what the archive and the encoder work from. The preview of one section
 * takes the same path with a folder of its own. The profile has to be applied before the markup
 * format is chosen and the sources are written, because both are given the engine it changes.
 */
#include "build/SpokenAudioBook.h"

#include "build/BookSections.h"
#include "build/PortableSpeechDocument.h"
#include "build/qbSpeechArchive.h"
#include "build/qbBookBuilder.h"
#include "build/qbBookGeneration.h"
#include "documents/qbCodeEditorDocument.h"
#include "documents/qbLexiconDocument.h"
#include "documents/qbMediaDocument.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"
#include "foundation/OutsidePrograms.h"
#include "foundation/qbTagFilter.h"
#include "framework/tsDocumentLoadGuard.h"
#include "framework/tsRootDocument.h"
#include "foundation/PathUtils.h"
#include "ui/wxProgressNotifier.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "formats/wxRichTextSSMLHandler.h"
#include "richtextutils/MarkupNames.h"
#include "richtextutils/wxImageFileRegistry.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSectionSourceMap.h"
#include "project/qbSpeechProfiles.h"
#include "speech/wxBatchTextToMP3Encoder.h"
#include "speech/wxTextToSpeech.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>

#include <set>

namespace {

const char* const kCaption = wxTRANSLATE("Text to Audio Conversion");

void Tell(const wxString& message)
{
    qbBuildHost::Get().ShowInformation(message);
}

// The sections the book can speak: the rich-text documents of the Content folder, in order.
std::vector<qbRichTextScrap*> SpeakableSections(qbProject& project)
{
    // An empty result stands both for a project whose content documents cannot be listed and for
    // one without rich-text documents; callers do not tell the two apart.
    std::vector<qbRichTextScrap*> sections;
    tsDocumentList documents;
    std::vector<int> depths;
    if (!GetContentDocuments(project, documents, depths))
        return sections;
    // The cast gives null for documents of other kinds, which are left out without a message. The
    // order of the list is kept, and the track order follows from it.
    for (tsDocument* document : documents)
        if (auto* section = wxDynamicCast(document, qbRichTextScrap))
            sections.push_back(section);
    return sections;
}

// One row for each kind of source file a section can be written as. The folder name is also the
// start of the name of the folder the files go into; an empty one means the book's own folder.
struct SourceFormat
{
    const char* name;
    const char* folder;
    const char* extension;
    const char* mimeType;
    // The speech-markup writer's mode; 0: an XHTML page through the book's HTML writer.
    int mode;
};

// The names are matched exactly, upper and lower case included, so "ssml" finds no row. HTML is
// the only row without a folder and with mode 0, and both facts steer code further down.
const SourceFormat kSourceFormats[] = {
    {"SSML", "SSML", "xml", "application/ssml+xml", wxRichTextSSMLHandler::ModeSSML},
    {"SAPI", "SAPI", "xml", "application/sapi+xml", wxRichTextSSMLHandler::ModeSAPI},
    {"Apple", "Apple", "txt", "application/text", wxRichTextSSMLHandler::ModeAppleCommands},
    {"Text", "Text", "txt", "application/text", wxRichTextSSMLHandler::ModePlainText},
    {"HTML", "", "xhtml", "application/xhtml+xml", 0},
};

const char* const kPortableDocumentType = "application/quobebinarydocument";

// One file of the speech files' lists; the guide type and title are a section's.
ebHtmlFile ListEntry(const wxString& path, const wxString& mimeType, const wxString& guideType = wxString(),
                     const wxString& title = wxString())
{
    ebHtmlFile entry(path);
    entry.m_mediaType = mimeType;
    entry.m_guideType = guideType;
    entry.m_title = title;
    return entry;
}

// The book's language for the writers: its metadata's, with the string table's keys filled in,
// else English.
wxString SpeechLanguage(qbProject& project)
{
    wxString language = project.GetProjectData().m_basicInfo.GetLanguage();
    if (project.GetStringTableInForce())
        language = qbProject::ExpandStringTableKeys(project.GetStringTableInForce(), language, false);
    // Trimming comes after the string table's keys are filled in, so a key that expands to blanks
    // also ends in the English default.
    language.Trim().Trim(false);
    return language.empty() ? wxString("en") : language;
}

// A section's XHTML page, its body written by the book's HTML writer; the pictures the writer
// saved go again afterwards, since an engine reads the text only.
bool WriteSpeechPage(qbProject& project, qbBuildConfiguration* configuration, wxRichTextBuffer& buffer,
                     const wxString& title, const wxString& path)
{
    wxRichTextHTMLAdvHandler writer("HTML", "html", 3);
    wxImageFileRegistry pictures;
    if (configuration)
        qbBookBuilder(project).ConfigureHTMLWriter(*configuration, writer, &pictures);
    // The configuration is applied first and may have set picture flags of its own, so the flags
    // are settled here afterwards. Pictures must go to files, since only then are they listed for
    // removal below, and the writer must leave out its header and footer because this function
    // writes the page's frame itself.
    writer.SetFlags((writer.GetFlags() & ~(wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_BASE64 |
                                           wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_MEMORY)) |
                    wxRICHTEXT_HANDLER_NO_HEADER_FOOTER | wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_FILES);
    writer.SetEncoding("UTF-8");
    writer.SetTemporaryFolder(wxFileName(path).GetPath() + "/Media");
    // This copy is escaped for the markup built below; the writer is given the plain value in the
    // next line.
    const wxString language = EscapeXmlAttribute(SpeechLanguage(project));
    writer.m_language = SpeechLanguage(project);
    wxMemoryOutputStream body;
    const bool made = writer.SaveFile(&buffer, body);
    // The pictures are removed before the result is looked at, so a failed write leaves none
    // behind either.
    for (const wxString& file : writer.GetImageFiles())
        if (wxFileName::FileExists(file))
            wxRemoveFile(file);
    if (!made)
        return false;
    wxString page;
    page << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         << "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"" << language << "\" lang=\"" << language
         << "\">\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n<title>"
         << EscapeXmlAttribute(title) << "</title>\n</head>\n<body>\n";
    const wxStreamBuffer* bytes = body.GetOutputStreamBuffer();
    // The stream's buffer has no closing zero, so the length has to be passed; the position after
    // the last write is the number of bytes written.
    page << wxString::FromUTF8(static_cast<const char*>(bytes->GetBufferStart()), bytes->GetIntPosition());
    page << "\n</body>\n</html>\n";
    wxFFile file(path, "wb");
    // Closing is part of the result: buffered bytes may only reach the disk then, and a full disk
    // would otherwise pass for success.
    return file.IsOpened() && file.Write(page, wxConvUTF8) && file.Close();
}

// Null for a name that is not in the table; each caller has to allow for that. The pointer leads
// into the constant table and stays valid for the whole run.
const SourceFormat* FindSourceFormat(const wxString& name)
{
    for (const SourceFormat& format : kSourceFormats)
        if (name == format.name)
            return &format;
    return nullptr;
}

// A section's text as the engine will read it: the build's working copy of its content, written
// by the speech-markup writer, which escapes every piece of text it is given.
bool WriteSpeechSource(qbProject& project, qbRichTextScrap& section, qbBuildConfiguration* configuration,
                       wxTextToSpeech& engine, const SourceFormat& format, const wxString& path,
                       const wxString& portablePath, const wxArrayString& lexiconFiles)
{
    // Keeps the section's content loaded while it is copied and written; the guard ends with this
    // function.
    tsDocumentLoadGuard loaded(&section);
    // The text is prepared with a copy of the section's style sheet, so changes made to styles
    // during the build do not reach the section itself.
    wxRichTextStyleSheet sheet;
    if (wxRichTextStyleSheet* own = section.GetOwnStyleSheet())
        sheet.Copy(*own);
    wxRichTextBuffer buffer;
    buffer.SetStyleSheet(&sheet);
    // The sheet is a local that the buffer only points at. The guard is declared last and so runs
    // first, taking the pointer back before the buffer and the sheet are destroyed, whichever
    // return is taken.
    struct SheetRelease
    {
        wxRichTextBuffer& m_buffer;
        ~SheetRelease() { m_buffer.SetStyleSheet(nullptr); }
    } release{buffer};
    if (!section.LoadIntoBuffer(buffer, nullptr))
        return false;
    // Without a configuration the text goes to the writer as it was loaded, with no build
    // preparation.
    if (configuration) {
        const qbSectionSourceMap source("(unknown)");
        qbBookBuilder(project).PreprocessBuffer(source, *configuration, buffer, &sheet, &section, "mp3");
    }
    // The HTML form has no speech options to record, so its portable document gets an empty set of
    // properties.
    if (format.mode == 0)
        return WriteSpeechPage(project, configuration, buffer, section.GetTitle(), path) &&
               (portablePath.empty() || WritePortableSpeechDocument(portablePath, buffer, wxRichTextProperties()));
    wxRichTextSSMLHandler writer;
    writer.m_language = SpeechLanguage(project);
    writer.SetMode(format.mode);
    writer.SetEngine(&engine);
    // Without a configuration or a profile the writer keeps its own settings, and no
    // pronunciations are applied.
    if (const wxProfileDocument* profile = configuration ? configuration->FindSpeechProfile(project) : nullptr) {
        const qbSpeechProfiles& profiles = project.GetProjectData().m_speechProfiles;
        profiles.ApplyToSpeechMarkupHandler(writer, *profile);
        ApplySpeechLexicons(writer, project.GetProjectRoot(), profiles, *profile);
    }
    // Only SSML names lexicon files in its markup; the other modes are given no list.
    if (format.mode == wxRichTextSSMLHandler::ModeSSML)
        writer.GetLexiconURIs() = lexiconFiles;
    writer.SetBaseFolder(wxFileName(path).GetPath());
    // The writer's answer alone is not relied on: the file also has to exist, because its path
    // goes on the encoder's list.
    if (!writer.SaveFile(&buffer, path) || !wxFileName::FileExists(path))
        return false;
    // The portable form keeps the prepared text and the options it was written with, for an
    // engine chosen later.
    return portablePath.empty() || WritePortableSpeechDocument(portablePath, buffer, writer.GetOptions());
}

// The last part of a stored name, when it is a name at all: nothing stored can lead out of the
// folder it is written into.
wxString BareFileName(wxString name)
{
    // Backslashes are turned first so that names stored on Windows are cut as well. "..\x\a.pls"
    // gives "a.pls", while "a/", "." and ".." give an empty string, which callers take as a reason
    // to skip the file.
    name.Replace("\\", "/");
    name = name.AfterLast('/');
    return name == "." || name == ".." ? wxString() : name;
}

// Goes by the extension alone, in any case: "Cover.PNG" counts as a picture, and a name without an
// extension does not.
bool IsPictureFileName(const wxString& name)
{
    static const char* const kPictures[] = {"jpg", "jpeg", "png", "gif", "bmp", "tif", "tiff",
                                            "svg", "webp", "ico", "xpm", "pcx", "pnm", "tga"};
    const wxString extension = wxFileName(name).GetExt().Lower();
    for (const char* picture : kPictures)
        if (extension == picture)
            return true;
    return false;
}

// Walks the whole tree below the document, the document itself included, and adds parents before
// their children. The pointers stay the project's own.
void CollectResourceDocuments(tsDocument* document, std::vector<tsDocument*>& found)
{
    if (wxDynamicCast(document, qbMediaDocument) || wxDynamicCast(document, qbCodeEditorDocument))
        found.push_back(document);
    for (tsDocument* child : document->GetChildren())
        CollectResourceDocuments(child, found);
}

// The profile's lexicons beside the speech markup, in each form the profile asks for; the names of
// the PLS files, which the markup names. A lexicon is written under the bare name it keeps, so that
// no name can lead out of the folder.
wxArrayString WriteSpeechLexiconFiles(qbProject& project, const qbBuildConfiguration* configuration,
                                      const wxString& folder, qbSpeechJobs& jobs)
{
    wxArrayString plsFiles;
    const wxProfileDocument* profile = configuration ? configuration->FindSpeechProfile(project) : nullptr;
    if (!profile)
        return plsFiles;
    const qbSpeechProfiles& profiles = project.GetProjectData().m_speechProfiles;
    const bool pls = profiles.GetPLSLexicon(*profile);
    const bool cereVoice = profiles.GetCereVoiceLexicon(*profile);
    const bool abbreviations = profiles.GetCereVoiceAbbreviations(*profile);
    if (!pls && !cereVoice && !abbreviations)
        return plsFiles;
    const wxString alphabets = profiles.GetLexiconAlphabets(*profile);
    // The profile's tags choose the lexicons. One whose bare name comes out empty is skipped, and
    // the folder is made only once there is a file to put into it.
    for (qbLexiconDocument* document :
         FindSpeechLexicons(project.GetProjectRoot(), profiles.GetLexiconTags(*profile))) {
        const wxTTSLexicon* lexicon = document->GetLexicon();
        const wxString name = BareFileName(lexicon->m_info.m_filename);
        if (name.empty())
            continue;
        if (!wxFileName::DirExists(folder))
            CreateDirectories(folder);
        const wxString path = folder + "/" + name;
        // The other two forms take the lexicon's name with a new extension: "names.pls" gives
        // "names.cplex" and "names.abbrev" beside it.
        wxString stem = path;
        RemoveFileExtension(stem);
        // A project's PLS code document of the same name was written and listed already.
        const auto registered = [&jobs](const wxString& file, const char* mimeType) {
            for (size_t i = 0; i < jobs.speechFileList.GetCount(); ++i)
                if (jobs.speechFileList[i].m_filename == file)
                    return;
            jobs.speechFileList.Add(ListEntry(file, mimeType));
            jobs.portableFileList.Add(ListEntry(file, mimeType));
        };
        // A form is listed only after its file was written. A failed save is passed over, so the
        // markup never names a file missing from the folder.
        if (pls && lexicon->SavePLSFile(path, alphabets)) {
            plsFiles.Add(name);
            registered(path, "application/pls+xml");
        }
        if (cereVoice && lexicon->SaveCereVoiceLexiconFile(stem + ".cplex", alphabets))
            registered(stem + ".cplex", "application/cerevoice-lexicon");
        if (abbreviations && lexicon->SaveCereVoiceAbbreviationsFile(stem + ".abbrev", alphabets))
            registered(stem + ".abbrev", "application/cerevoice-abbreviations");
    }
    return plsFiles;
}

// The application's encoder, once any batch it is running has been stopped with the user's
// consent; none when there is no encoder or the user keeps the running batch.
wxBatchTextToMP3Encoder* FreeEncoder()
{
    // Callers get an encoder that is not busy or null. The user has been told or has decided by
    // then, so a caller can simply give up on null.
    qbBuildHost& host = qbBuildHost::Get();
    wxBatchTextToMP3Encoder* encoder = host.GetSpeechEncoder();
    if (!encoder) {
        host.LogMessage(_("Sorry, speech output is not set up: no audio files can be made."), true);
        return nullptr;
    }
    if (encoder->IsBusy()) {
        if (!host.AskYesNo(_("An encoding is already in progress. Really stop the current encoding?")))
            return nullptr;
        encoder->Stop();
        host.LogMessage(_("*** Aborted audio file generation."), true);
    }
    return encoder;
}

class SpokenAudioGenerator : public qbBookGenerator
{
public:
    bool Generate(qbBookGenerationRequest& request) override
    {
        qbBuildHost& host = qbBuildHost::Get();
        // The advanced setting "Text to speech" turns the whole build off; it then ends as a
        // failure without a message.
        if (!request.project || !host.GetAdvancedSettingBool("Text to speech"))
            return false;
        wxBatchTextToMP3Encoder* encoder = FreeEncoder();
        if (!encoder)
            return false;
        qbProject& project = *request.project;
        project.ResetBuildLinkState();
        // A path in the request counts only when the flag says it was given. Otherwise the project
        // works one out and it is stored back in the request, where the caller can read it.
        if (!(request.flags & qbBUILD_GIVEN_PATH) || request.bookPath.empty())
            request.bookPath = project.GetBookFilePath(request.configuration, "mp3");

        // A selection that came with the request is used as it is. Only an empty one leads to the
        // dialog.
        wxArrayInt sections = request.selection;
        if (sections.IsEmpty()) {
            const std::vector<qbRichTextScrap*> all = SpeakableSections(project);
            wxArrayString titles;
            for (qbRichTextScrap* section : all)
                titles.Add(section->GetTitle());
            wxArrayInt ticked;
            if (!host.ChooseAudioSections(titles, ticked))
                return false;
            // The dialog answers with one entry per title in the order the titles were given, so
            // entry i belongs to section i. The second bound covers an answer shorter than the
            // list.
            for (size_t i = 0; i < all.size() && i < ticked.size(); ++i)
                if (ticked[i])
                    sections.Add(all[i]->GetId());
            if (sections.IsEmpty()) {
                Tell(_("Cannot generate audio if there are no HTML files in this project."));
                return false;
            }
        }
        const qbSpokenOutput output = ApplySpeechProfile(project, request.configuration, *encoder);
        wxTextToSpeech& engine = encoder->GetSpeechFacade();
        const wxString format = GetSpeechMarkupFormat(project, request.configuration, engine);
        // Checked before any file is written, so a missing speech program or LAME does not cost
        // the time of writing a whole book, nor the previous run's speech folder.
        if (!SetUpSpeechOutput(*encoder, output.mp3, output.bitRate))
            return false;
        qbSpeechJobs jobs;
        if (!PrepareSpeechFiles(project, engine, format, sections, request.configuration, request.progress,
                                request.bookPath, wxString(), jobs,
                                output.portableArchive ? qbSPEECH_PORTABLE_DOCUMENTS : 0))
            return false;
        // Packed before the encoder may delete the speech files it has spoken.
        if (output.archive)
            WriteBookSpeechArchive(project, request.configuration, engine, format, request.bookPath, jobs,
                                   output.portableArchive);
        // With neither audio kind wanted the markup is the book.
        if (!output.mp3 && !output.wav)
            return true;
        return StartAudioEncoding(*encoder, jobs, output.mp3, !output.keepSources, wxString(), true);
    }
};

} // namespace

// An unknown format gives an empty string.
wxString SpeechSourceExtension(const wxString& sourceFormat)
{
    const SourceFormat* format = FindSourceFormat(sourceFormat);
    return format ? wxString(format->extension) : wxString();
}

wxString SpeechSourceMimeType(const wxString& sourceFormat)
{
    const SourceFormat* format = FindSourceFormat(sourceFormat);
    return format ? wxString(format->mimeType) : wxString();
}

// Exports the project's own media and PLS files into the folder, adds each one to the written
// list, and returns just the names that are lexicons. Media that hold no file, pictures,
// filtered-out documents and disabled code documents are passed over.
wxArrayString WriteSpeechMediaResources(qbProject& project, const qbBuildConfiguration* configuration,
                                        const wxString& folder, std::vector<qbSpeechResourceFile>& written)
{
    wxArrayString lexicons;
    std::vector<tsDocument*> documents;
    if (tsDocument* resources = project.GetResourcesFolder())
        CollectResourceDocuments(resources, documents);
    // The folder is made when the first file needs it, so a project without such resources does
    // not create one.
    auto pathFor = [&](const wxString& name) {
        if (!wxFileName::DirExists(folder))
            CreateDirectories(folder);
        return folder + "/" + name;
    };
    for (tsDocument* document : documents) {
        tsDocumentLoadGuard loaded(document);
        if (auto* media = wxDynamicCast(document, qbMediaDocument)) {
            const qbMediaDocumentProperties& properties = media->GetProperties();
            const wxString name = BareFileName(properties.GetDataFileName());
            if (!media->HoldsEmbeddedFile() || name.empty() || IsPictureFileName(name))
                continue;
            qbTagFilter filter;
            if (configuration) {
                filter.AddIncludeTags(configuration->GetString("Include media documents matching tags"));
                filter.AddExcludeTags(configuration->GetString("Exclude media documents matching tags"));
            }
            filter.AddItemTags(properties.GetTags());
            // The export is the last condition on purpose: a document the tags exclude must not be
            // written at all.
            if (!filter.Matches() || !media->ExportFile(pathFor(name), &project))
                continue;
            written.push_back({name, properties.GetMimeType()});
            // A media document counts as a lexicon by its extension, in any case; a code document
            // below counts by its type.
            if (wxFileName(name).GetExt().Lower() == "pls")
                lexicons.Add(name);
        } else if (auto* code = wxDynamicCast(document, qbCodeEditorDocument)) {
            const wxString name = BareFileName(code->GetFileName());
            if (code->GetType() != "PLS" || !code->GetProperties().m_enabled || name.empty() ||
                !code->ExportFile(pathFor(name)))
                continue;
            written.push_back({name, "application/pls+xml"});
            lexicons.Add(name);
        }
    }
    return lexicons;
}

// For "/books/a.mp3", "SSML" with the suffix "-Preview" gives "/books/SSML-Preview". HTML has no
// folder name, so without a suffix it gets "/books" itself, and with one "/books/-Preview". An
// unknown format is treated like HTML.
wxString SpeechFolderFor(const wxString& bookPath, const wxString& sourceFormat, const wxString& suffix)
{
    const wxString bookFolder = wxFileName(bookPath).GetPath();
    const SourceFormat* format = FindSourceFormat(sourceFormat);
    const wxString name = format ? wxString(format->folder) : wxString();
    if (name.empty())
        return suffix.empty() ? bookFolder : bookFolder + "/" + suffix;
    return bookFolder + "/" + name + suffix;
}

// Lays the profile over the engine's settings and returns what the profile wants made. Without a
// profile the engine is left untouched and the defaults of the output record are returned.
qbSpokenOutput ApplySpeechProfile(qbProject& project, const qbBuildConfiguration* configuration,
                                  wxBatchTextToMP3Encoder& encoder)
{
    qbSpokenOutput output;
    const wxProfileDocument* profile = configuration ? configuration->FindSpeechProfile(project) : nullptr;
    if (!profile)
        return output;
    const qbSpeechProfiles& profiles = project.GetProjectData().m_speechProfiles;
    output.mp3 = profiles.GetGenerateMP3(*profile);
    output.wav = profiles.GetGenerateWAV(*profile);
    output.keepSources = profiles.GetKeepSourceFiles(*profile);
    output.bitRate = profiles.GetMP3BitRate(*profile);
    output.archive = profiles.GetGenerateArchive(*profile);
    // The portable form is a variant of the archive, so it counts only when an archive is wanted
    // at all.
    output.portableArchive = output.archive && profiles.GetGeneratePortableArchive(*profile);
    wxTextToSpeech& facade = encoder.GetSpeechFacade();
    wxTTSSpeechSettings settings;
    if (const wxTTSSpeechSettings* preferences = qbBuildHost::Get().GetSpeechSettings()) {
        settings = *preferences;
    } else {
        // Without preferences the engine's present state is what the profile is laid over.
        settings.m_engineName = facade.GetEngineName();
        settings.m_voice = facade.GetVoice();
        settings.m_voiceVariant = facade.GetVoiceVariant();
        settings.m_speed = facade.GetSpeed(wxTTS_UNIT_PERCENT);
        settings.m_volume = facade.GetVolume(wxTTS_UNIT_PERCENT);
        settings.m_pitch = facade.GetPitch(wxTTS_UNIT_PERCENT);
    }
    // The preferences were copied into a local, so the profile's values reach the engine but never
    // the user's stored preferences.
    profiles.ApplyToSpeechSettings(*profile, settings, &facade);
    wxString ignored;
    settings.Apply(&facade, ignored);
    return output;
}

bool SetUpSpeechOutput(wxBatchTextToMP3Encoder& encoder, bool mp3Wanted, int bitRate)
{
    qbBuildHost& host = qbBuildHost::Get();
    wxTTSHandler* engine = encoder.GetSpeechFacade().GetCurrentHandler();
    // The property is cleared on every run, so pronunciation substitutions are not left off by an
    // earlier use of the engine.
    if (engine)
        engine->SetProperty("No pronunciation substitutions", false);
    // An engine that is an outside program must be found before any file is written; the
    // settings may name it by its bare name, which the search path then has to hold.
    if (!engine || (engine->HasCapability(wxTTS_CAP_PROGRAM_LOCATION) &&
                    (engine->GetProgramLocation().empty() ||
                     !CanStartProgram(wxArrayString(1, engine->GetProgramLocation()))))) {
        if (engine && !engine->GetProgramLocation().empty())
            host.LogMessage(wxString::Format(_("*** Sorry, the speech program '%s' could not be found."),
                                             engine->GetProgramLocation()),
                            true);
        Tell(_("Please install the selected speech engine and set the executable path in Speech preferences."));
        return false;
    }
    // Without a path of its own LAME is the one on the search path (Debian package lame).
    const wxString lame = host.GetLamePath().empty() ? FindProgramInPath("lame") : host.GetLamePath();
    encoder.GetEncoder().GetSettings().m_lamePath = lame;
    // A bit rate of zero or below means none was given, and the MP3 preference is used.
    encoder.GetEncoder().GetSettings().m_bitRate = bitRate > 0 ? bitRate : host.GetMP3BitRate();
    // LAME is needed for MP3 only, so a preview or a WAV run goes on without it.
    if (mp3Wanted && (lame.empty() || !CanStartProgram(wxArrayString(1, lame)))) {
        Tell(_("To generate MP3, please install LAME and set the executable path in MP3 preferences."));
        return false;
    }
    return true;
}

// Fills the job record with one speech file for each chosen section, plus the lexicons and media
// beside them. False for an unknown format, a cancel, or when no section could be written. The
// record is emptied first, so nothing from an earlier run stays in it.
bool PrepareSpeechFiles(qbProject& project, wxTextToSpeech& engine, const wxString& sourceFormat,
                        const wxArrayInt& sections, qbBuildConfiguration* configuration,
                        wxProgressNotifier* progress, const wxString& bookPath, const wxString& suffix,
                        qbSpeechJobs& jobs, int options)
{
    const SourceFormat* format = FindSourceFormat(sourceFormat);
    if (!format)
        return false;
    if (progress)
        progress->Update(0, wxString(), nullptr);
    const wxString bookFolder = wxFileName(bookPath).GetPath();
    jobs = qbSpeechJobs();
    jobs.speechFolder = SpeechFolderFor(bookPath, sourceFormat, suffix);
    // The folder of the previous run goes with everything in it, but the book folder itself
    // holds other books and is never emptied.
    const bool ownFolder = jobs.speechFolder != bookFolder;
    jobs.ownFolder = ownFolder;
    if (ownFolder && wxFileName::DirExists(jobs.speechFolder))
        wxFileName::Rmdir(jobs.speechFolder, wxPATH_RMDIR_RECURSIVE);
    if (!wxFileName::DirExists(jobs.speechFolder))
        CreateDirectories(jobs.speechFolder);

    project.SetBuildConfiguration(configuration);
    // The project holds the configuration only while the files are written. The guard takes it
    // back on every return, the early ones included.
    struct ConfigurationRelease
    {
        qbProject& m_project;
        ~ConfigurationRelease() { m_project.SetBuildConfiguration(nullptr); }
    } release{project};

    std::vector<qbSpeechResourceFile> resourceFiles;
    const wxArrayString resourceLexicons =
        WriteSpeechMediaResources(project, configuration, jobs.speechFolder, resourceFiles);
    for (const qbSpeechResourceFile& file : resourceFiles) {
        jobs.speechFileList.Add(ListEntry(jobs.speechFolder + "/" + file.name, file.mediaType));
        jobs.portableFileList.Add(ListEntry(jobs.speechFolder + "/" + file.name, file.mediaType));
    }
    wxArrayString lexiconFiles;
    if (format->mode == wxRichTextSSMLHandler::ModeSSML) {
        // The exported lexicons are named in the markup only if the profile asks for PLS lexicons;
        // they lie in the folder and on the lists either way.
        const wxProfileDocument* profile = configuration ? configuration->FindSpeechProfile(project) : nullptr;
        if (profile && project.GetProjectData().m_speechProfiles.GetPLSLexicon(*profile))
            lexiconFiles = resourceLexicons;
        // A lexicon can come both from the resources and from the profile; the check keeps its
        // name from appearing twice in the markup.
        for (const wxString& name : WriteSpeechLexiconFiles(project, configuration, jobs.speechFolder, jobs))
            if (lexiconFiles.Index(name) == wxNOT_FOUND)
                lexiconFiles.Add(name);
    }
    wxArrayString usedNames;
    int counter = 1;
    // Runs over the whole Content folder before any section's text is prepared, with its own list
    // of names and its own counter, apart from the numbering of the audio files below.
    if (tsDocument* content = FindContentFolder(project))
        AssignSectionFileNames(project, content, configuration, usedNames, counter, true, nullptr, "ssml");
    bool cancelled = false;
    int step = 0;
    // The audio files are numbered among themselves: a section that is not spoken, being left out
    // of the format or not chosen, takes no number, so the tracks run 1, 2, 3 without gaps.
    std::set<wxString> givenNames;
    int number = 1;
    // Goes through the project's order and not that of the chosen ids, so tracks follow the book
    // however the sections were ticked.
    for (qbRichTextScrap* section : SpeakableSections(project)) {
        if (sections.Index(section->GetId()) == wxNOT_FOUND)
            continue;
        wxString ownFileName;
        wxString guideType;
        {
            // The section's properties are read under a guard that ends with this block, so the
            // two values needed later are copied out. A section without properties counts as
            // included.
            tsDocumentLoadGuard loaded(section);
            qbSectionProperties* properties = section->GetSectionProperties();
            if (properties && !properties->IncludesFormat("MP3"))
                continue;
            if (properties) {
                ownFileName = properties->m_fileName;
                guideType = properties->m_guideType;
            }
        }
        // Asked before the section is written: a refusal leaves the loop, and everything made so
        // far is cleared away below.
        if (progress &&
            !progress->Update(step++, wxString::Format(_("Writing speech for %s..."), section->GetTitle()), nullptr)) {
            cancelled = true;
            break;
        }
        const wxString fileName = project.MakeSectionFileName(
            configuration, [&](const wxString& candidate) { return givenNames.count(candidate) > 0; }, number,
            "ssml", ownFileName, section->GetTitle());
        // The name stays taken even if writing the section fails afterwards, so no later section
        // gets it.
        givenNames.insert(fileName);
        const wxString name = wxFileName(fileName).GetName();
        if (name.empty())
            continue;
        const wxString path = jobs.speechFolder + "/" + name + "." + format->extension;
        const wxString portablePath =
            (options & qbSPEECH_PORTABLE_DOCUMENTS) ? jobs.speechFolder + "/" + name + ".qdoc" : wxString();
        // A section that cannot be written is left out and the run goes on. It is not on any list,
        // so the track numbers close up behind it.
        if (!WriteSpeechSource(project, *section, configuration, engine, *format, path, portablePath, lexiconFiles))
            continue;
        // Sources, targets, titles and tags grow together, so one index means the same section in
        // all four. Something added to one of them without the others would pair audio with the
        // wrong text.
        jobs.sourceFiles.Add(path);
        jobs.speechFileList.Add(ListEntry(path, format->mimeType, guideType, section->GetTitle()));
        if (!portablePath.empty()) {
            jobs.portableFiles.Add(portablePath);
            jobs.portableFileList.Add(ListEntry(portablePath, kPortableDocumentType, guideType, section->GetTitle()));
        }
        // The audio goes into the book folder, not beside the markup, so it stays when the speech
        // folder is removed.
        jobs.targetFiles.Add(bookFolder + "/" + name + ".mp3");
        jobs.titles.Add(section->GetTitle());
        wxMP3TagInfo tag;
        tag.m_title = section->GetTitle();
        tag.m_artist = project.GetProjectData().m_basicInfo.GetAuthor();
        tag.m_genre = "Speech";
        // The source was added just above, so the count is this section's track number, starting
        // from 1.
        tag.m_trackNumber = int(jobs.sourceFiles.GetCount());
        jobs.tags.push_back(tag);
    }
    if (cancelled) {
        qbBuildHost::Get().LogMessage(_("*** Cancelled by the user."), false);
        for (const wxString& file : jobs.sourceFiles)
            wxRemoveFile(file);
        for (const wxString& file : jobs.portableFiles)
            wxRemoveFile(file);
        // A folder of the run's own goes whole. In the shared book folder only the listed speech
        // and portable files are removed, one by one.
        if (ownFolder)
            wxFileName::Rmdir(jobs.speechFolder, wxPATH_RMDIR_RECURSIVE);
        jobs = qbSpeechJobs();
        return false;
    }
    // The total is known only after the loop, since sections can drop out on the way. Three
    // written sections give tracks 1, 2 and 3 of 3.
    for (wxMP3TagInfo& tag : jobs.tags)
        tag.m_trackCount = int(jobs.tags.size());
    if (jobs.sourceFiles.IsEmpty()) {
        Tell(_("Cannot generate audio if there are no HTML files in this project."));
        return false;
    }
    if (!wxFileName::DirExists(bookFolder))
        CreateDirectories(bookFolder);
    return true;
}

// Packs the files the job record lists, so it has to follow the writing and come before the
// encoder deletes its sources. A failed save is logged and gives false; the book build goes on to
// the audio all the same.
bool WriteBookSpeechArchive(qbProject& project, qbBuildConfiguration* configuration, wxTextToSpeech& engine,
                            const wxString& sourceFormat, const wxString& bookPath, const qbSpeechJobs& jobs,
                            bool portable)
{
    const SourceFormat* format = FindSourceFormat(sourceFormat);
    if (!format)
        return false;
    qbSpeechArchive archive;
    archive.GetMetadata() = project.GetProjectData().m_basicInfo;
    // The book's own identifier comes first; the configuration's fills in only when the metadata
    // has none.
    if (archive.GetMetadata().GetIdentifier().empty() && configuration)
        archive.GetMetadata().SetIdentifier(configuration->GetString("Identifier"));
    archive.SetFolder(jobs.speechFolder);
    archive.SetPreferredSpeechEngine(engine.GetEngineName());
    archive.SetPreferredVoice(engine.GetVoice());
    archive.SetSourceFormat(portable ? wxString("Portable") : sourceFormat);
    // Every file lies in the speech folder, which the archive is made from.
    const ebHtmlFileArray& files = portable ? jobs.portableFileList : jobs.speechFileList;
    for (size_t i = 0; i < files.GetCount(); ++i) {
        // The entry is a copy, cut to its bare name because the archive is given the folder
        // separately: "/books/SSML/intro.xml" becomes "intro.xml". The job record keeps its full
        // paths.
        ebHtmlFile entry(files[i]);
        entry.m_filename = wxFileName(files[i].m_filename).GetFullName();
        archive.GetFiles().Add(entry);
    }
    wxFileName archivePath(bookPath);
    // The archive lies beside the book: "/books/a.mp3" gives "/books/a.sparch".
    archivePath.SetExt("sparch");
    if (archive.Save(archivePath.GetFullPath()))
        return true;
    qbBuildHost::Get().LogMessage(
        wxString::Format(_("*** Sorry, could not write the speech archive %s."), archivePath.GetFullPath()), true);
    return false;
}

// Starts the batch and returns while it may still be running: true means that it started, not that
// the audio is finished. What is to happen at its end is left with the host.
bool StartAudioEncoding(wxBatchTextToMP3Encoder& encoder, const qbSpeechJobs& jobs, bool encodeMP3,
                        bool deleteSources, const wxString& fileToOpen, bool intermediate)
{
    qbBuildHost& host = qbBuildHost::Get();
    // All targets are checked before the start, so a file held open by a player stops the run at
    // once and not in the middle of the book. Without MP3 the targets are not checked.
    if (encodeMP3)
        for (const wxString& target : jobs.targetFiles)
            // A folder in the way cannot be written over either.
            if ((wxFileName::FileExists(target) && !wxFileName::IsFileWritable(target)) ||
                wxFileName::DirExists(target)) {
                Tell(wxString::Format(_("Sorry, could not write to %s; it may be in use.\nPlease close any open "
                                        "media players."),
                                      wxFileName(target).GetFullName()));
                return false;
            }
    encoder.SetVerbosity(host.GetVerbosity());
    encoder.Init(jobs.sourceFiles, jobs.targetFiles, jobs.tags);
    wxString text;
    const bool started = encoder.Start(encodeMP3 ? wxBATCH_ENCODE_MP3 : 0, &text);
    // The encoder's text is logged for a successful start as well as for a failed one.
    if (!text.empty())
        host.LogMessage(text, false);
    if (started) {
        // The speech folder of a book holds only what the batch was made from; the book folder
        // itself, or markup the writer keeps, stays.
        const bool removable = jobs.ownFolder && deleteSources && intermediate;
        host.SetAudioBatchEnd(fileToOpen, removable ? jobs.speechFolder : wxString());
        host.AudioEncodingStarted(jobs.sourceFiles, deleteSources);
        return true;
    }
    Tell(_("Sorry, could not start encoding."));
    host.LogMessage(_("Reasons why audio generation might have failed include:"), true);
    host.LogMessage(_("    - Incorrect speech engine and/or LAME installation. Check they are on your system."), true);
    host.LogMessage(_("    - Incorrect specification of the speech engine and/or LAME binaries. Specify the full "
                      "executable path in each case."),
                    true);
    host.LogMessage(_("See the manual for more information on where to obtain speech engines such as eSpeak, and "
                      "LAME."),
                    true);
    return false;
}

// Makes a preview of one section: its markup is shown as text, or it is spoken and then opened.
// Showing the source needs no "Text to speech" setting but still goes through the encoder, since
// the engine decides the markup.
bool SpeakSection(qbProject& project, qbRichTextScrap& section, qbBuildConfiguration* configuration, int flags)
{
    qbBuildHost& host = qbBuildHost::Get();
    const bool showSource = (flags & qbSPEAK_SHOW_SOURCE) != 0;
    if (!showSource && !host.GetAdvancedSettingBool("Text to speech"))
        return false;
    wxBatchTextToMP3Encoder* encoder = FreeEncoder();
    if (!encoder)
        return false;
    ApplySpeechProfile(project, configuration, *encoder);
    wxTextToSpeech& engine = encoder->GetSpeechFacade();
    const wxString format = GetSpeechMarkupFormat(project, configuration, engine);
    // A preview is made without MP3, so LAME is not required.
    if (!SetUpSpeechOutput(*encoder, false))
        return false;
    qbSpeechJobs jobs;
    wxArrayInt only;
    only.Add(section.GetId());
    // The suffix gives the preview a folder of its own, so it neither clears nor overwrites the
    // speech files of a book build.
    if (!PrepareSpeechFiles(project, engine, format, only, configuration, nullptr,
                            project.GetBookFilePath(configuration, "mp3"), "-Preview", jobs))
        return false;
    if (jobs.sourceFiles.GetCount() > 1) {
        Tell(_("Sorry, more than one file to preview."));
        return false;
    }
    if (jobs.sourceFiles.IsEmpty())
        return false;
    if (showSource) {
        const wxString extension = wxFileName(jobs.sourceFiles[0]).GetExt().Lower();
        const wxString label = extension == "htm" || extension == "html" || extension == "xhtml"
                                   ? _("HTML files")
                                   : extension == "txt" ? _("Text files") : _("XML files");
        host.ShowTextFile(jobs.sourceFiles[0], label);
        return true;
    }
    // The preview's audio stays beside its markup, out of the way of the book's own files.
    wxString audio = jobs.sourceFiles[0];
    RemoveFileExtension(audio);
    // Only one section was written, so index 0 is the whole job.
    jobs.targetFiles[0] = audio + ".mp3";
    // The preview is heard as soon as it is made; its folder stays, holding it.
    const wxString heard = audio + (engine.HasCapability(wxTTS_CAP_AIFF) ? ".aiff" : ".wav");
    // The markup may be deleted after speaking, but the last argument marks this as no
    // intermediate run, which keeps the folder and the audio in it.
    return StartAudioEncoding(*encoder, jobs, false, true, heard, false);
}

// Until this has run, no generator from here answers for "mp3" books.
void InstallSpokenAudioGenerator()
{
    RegisterBookGenerator("mp3", std::make_unique<SpokenAudioGenerator>());
}

void RemoveSpokenAudioGenerator()
{
    // Registering null under the same key takes the generator out again; the key has to match the
    // one used when installing.
    RegisterBookGenerator("mp3", nullptr);
}
