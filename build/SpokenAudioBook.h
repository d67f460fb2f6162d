#pragma once

// The spoken-audio book ("mp3"): one speech-markup file per chosen section, spoken and encoded to
// MP3 by the application's batch encoder in the background. Registered with the format
// dispatcher at start-up.

#include "build/ebEpubGenerator.h"
#include "speech/wxMP3Encoder.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include <vector>

class qbBuildConfiguration;
class qbProject;
class qbRichTextScrap;
class wxBatchTextToMP3Encoder;
class wxProgressNotifier;
class wxTextToSpeech;

// What one run prepares, one entry per generated file in each list, in the same order.
struct qbSpeechJobs
{
    wxArrayString sourceFiles;
    wxArrayString targetFiles;
    wxArrayString titles;
    std::vector<wxMP3TagInfo> tags;
    wxString speechFolder;
    // With qbSPEECH_PORTABLE_DOCUMENTS: each section's portable speech document (".qdoc"), beside
    // its speech file.
    wxArrayString portableFiles;
    // The speech folder is the run's own, not the book folder.
    bool ownFolder = false;
    // What a package of the speech files carries, each file by its full path, MIME type, and for
    // a section its guide type and title: the section files with the media and lexicons they
    // need, and the media, lexicons and portable documents that stand for them.
    ebHtmlFileArray speechFileList;
    ebHtmlFileArray portableFileList;
};

enum
{
    qbSPEECH_PORTABLE_DOCUMENTS = 1
};

// A file the spoken build wrote beside the speech markup, with the media type it is listed under.
struct qbSpeechResourceFile
{
    wxString name;
    wxString mediaType;
};

// The project's media resources for the speech engine: every embedded, non-picture file of a media
// document that the configuration's media tags let through, and the text of every enabled code
// document of type "PLS", each written into the folder under its bare name (a name that would
// lead elsewhere is passed over). Answers the names of the PLS files among them.
wxArrayString WriteSpeechMediaResources(qbProject& project, const qbBuildConfiguration* configuration,
                                        const wxString& folder, std::vector<qbSpeechResourceFile>& written);

// The folder the speech-markup files of a source format go to: the book folder, then the
// format's folder name ("SSML", "SAPI", "Apple", "Text"; none for "HTML") and the suffix.
// The files' extension and MIME type: "xml" for SSML and SAPI, "txt" for Text and Apple,
// "xhtml" for HTML pages; empty for an unknown format.
wxString SpeechSourceExtension(const wxString& sourceFormat);
wxString SpeechSourceMimeType(const wxString& sourceFormat);

wxString SpeechFolderFor(const wxString& bookPath, const wxString& sourceFormat, const wxString& suffix);

// What the build's speech profile asks the spoken book to be; without a profile, MP3 only. The
// spoken WAV files stay only when no MP3 is made from them.
struct qbSpokenOutput
{
    bool mp3 = true;
    bool wav = false;
    bool keepSources = false;
    // A speech archive beside the book, of portable documents or of the speech files.
    bool archive = false;
    bool portableArchive = false;
    // -1: the preferences' bit rate.
    int bitRate = -1;
};

// Lays the configuration's speech profile over the speech preferences on the encoder's engine
// (engine, voice, variant, speed, volume, pitch) and says which outputs it asks for. Without a
// configuration or profile the engine is left alone.
qbSpokenOutput ApplySpeechProfile(qbProject& project, const qbBuildConfiguration* configuration,
                                  wxBatchTextToMP3Encoder& encoder);

// Checks that the engine's program and, when MP3 is wanted, LAME can be run, and gives the
// encoder the LAME program and the bit rate (above 0), else the settings' one. False after
// telling the user what is missing.
bool SetUpSpeechOutput(wxBatchTextToMP3Encoder& encoder, bool mp3Wanted, int bitRate = -1);

// Writes one speech-markup file per section (all rich-text sections of the Content folder when
// the list is empty) into the speech folder, which is emptied first unless it is the book folder
// itself: speech markup or plain text through the speech-markup writer, XHTML pages (pictures
// under "Media") through the book's HTML writer. The files are named by the configuration's
// "Section file name" pattern, numbered among the sections written only, and registered in the
// jobs' file lists. False, after telling the user, when nothing was written.
bool PrepareSpeechFiles(qbProject& project, wxTextToSpeech& engine, const wxString& sourceFormat,
                        const wxArrayInt& sections, qbBuildConfiguration* configuration,
                        wxProgressNotifier* progress, const wxString& bookPath, const wxString& suffix,
                        qbSpeechJobs& jobs, int options = 0);

// The speech archive (".sparch") beside the book: the speech files the jobs list (or their portable
// documents), the book's metadata (the configuration's identifier when the book has none), the
// engine and voice the facade is set to, and the format the files are in ("Portable" for portable
// documents). False, after logging why, when it could not be written.
bool WriteBookSpeechArchive(qbProject& project, qbBuildConfiguration* configuration, wxTextToSpeech& engine,
                            const wxString& sourceFormat, const wxString& bookPath, const qbSpeechJobs& jobs,
                            bool portable);

// Hands the jobs to the encoder and starts it. A target that exists and cannot be written stops
// the run before anything is encoded. When the batch ends the file to open (if any) is opened, and
// an intermediate speech folder of its own, whose markup is not kept, may be removed.
bool StartAudioEncoding(wxBatchTextToMP3Encoder& encoder, const qbSpeechJobs& jobs, bool encodeMP3,
                        bool deleteSources, const wxString& fileToOpen, bool intermediate);

// The editor's speech commands for one section, with the project's configuration: flag 1 writes
// the section's speech markup next to the book, into the source format's folder with "-Preview",
// and shows it; without it the section is spoken to an audio file in the background. False after
// telling the user why nothing was done.
enum
{
    qbSPEAK_SHOW_SOURCE = 1
};
bool SpeakSection(qbProject& project, qbRichTextScrap& section, qbBuildConfiguration* configuration, int flags);

void InstallSpokenAudioGenerator();
void RemoveSpokenAudioGenerator();
