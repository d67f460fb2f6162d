// The project's font documents in an Epub: one "@font-face" rule each in the book's style sheet,
// the font file in the content folder (obfuscated when the book asks for it) and its record in the
// book's file list, so that the package lists it and the encryption list names it.

#include "build/EpubText.h"
#include "build/qbBookBuilder.h"
#include "build/ebEpubGenerator.h"
#include "documents/qbFontDocument.h"
#include "framework/tsRootDocument.h"
#include "project/ebEpubError.h"
#include "project/qbProject.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/txtstrm.h>

namespace {

void ReportUnwritableData(qbProject& project, const tsDocument& document)
{
    const char* pattern = wxTRANSLATE("the data in %s could not be written.");
    ebEpubError message(ebEpubError::Error, wxString());
    message.SetText(wxString::Format(wxGetTranslation(pattern), document.GetTitle()),
                    wxString::Format(pattern, document.GetTitle()));
    message.SetSource(ebEpubError::SourceProgram);
    message.FormatPrefix("Quobe");
    message.SetTip(_("The font or other data document is damaged; please import the data again."));
    message.SetDocumentId(document.GetId());
    project.AddBuildMessage(message);
}

// The stored bytes at their place in the content folder, the folders on the way made first.
bool WriteFontFile(qbFontDocument& font, const wxString& target)
{
    const wxString folder = wxFileName(target).GetPath();
    if (!folder.empty() && !wxFileName::DirExists(folder) &&
        !wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return false;
    return font.ExportFile(target);
}

} // namespace

bool qbBookBuilder::WriteEmbeddedFonts(wxTextOutputStream& stream, qbBuildConfiguration*,
                                   ebEpubGenerator& generator)
{
    if (!m_project.GetResourcesFolder())
        return true;
    tsDocumentList documents;
    m_project.FindDocumentsOfClass(documents, wxCLASSINFO(qbFontDocument), m_project.GetProjectRoot());
    const wxString contentFolder = generator.GetContentFolder();
    const bool obfuscate = generator.GetOptions().m_fontObfuscation == "IDPF";
    const wxString keyText = obfuscate ? MakeObfuscationKeyText(generator.GetBasicInfo()) : wxString();
    for (tsDocument* document : documents) {
        auto* font = static_cast<qbFontDocument*>(document);
        if (!font->IsLoaded())
            font->LoadContent();
        const qbFontDocumentProperties& properties = font->GetProperties();
        if (!properties.GetEmbed())
            continue;
        wxString path = properties.GetDataFileName();
        path.Replace("\\", "/");
        // A stored path that would leave the book's folder is damaged data, not a place to write.
        if (!StaysInsideContentFolder(path)) {
            ReportUnwritableData(m_project, *font);
            continue;
        }
        // A font that could not be written gets neither a rule nor a record: both would point the
        // book at a file it does not hold, which readers and the validator reject.
        const wxString target = ebEpubGenerator::JoinPath(contentFolder, path);
        if (!WriteFontFile(*font, target)) {
            ReportUnwritableData(m_project, *font);
            continue;
        }
        stream << MakeFontFaceRule(properties.GetFamily(), properties.GetStyle(), properties.GetWeight(),
                                   path);
        const bool obfuscated =
            obfuscate && ObfuscateFontFileInPlace(target, keyText) && wxFileName::FileExists(target);
        ebHtmlFile file(path);
        file.m_mediaType = properties.GetMimeType();
        file.m_showInToc = false;
        file.m_showInNavMap = false;
        file.m_includeInSpine = false;
        file.m_obfuscateFont = obfuscated;
        generator.GetFileLocations().AddHtmlFile(file);
    }
    return true;
}
