#include "foundation/PathUtils.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"

namespace {

// Longest file name, in bytes, that the usual Linux file systems accept.
const size_t kMaxFileNameBytes = 255;

size_t Utf8Length(const wxString& text)
{
    return text.utf8_str().length();
}

// The base cut (by whole characters) so that base, suffix, dot and extension fit in a name.
wxString FitBase(const wxString& base, const wxString& suffix, const wxString& extension)
{
    wxString fitted = base;
    const size_t rest = Utf8Length(suffix) + 1 + Utf8Length(extension);
    while (!fitted.empty() && Utf8Length(fitted) + rest > kMaxFileNameBytes)
        fitted.RemoveLast();
    return fitted;
}

} // namespace

bool qbProject::GetBookSections(tsDocumentList& list, std::vector<int>& depths, bool fixedLayoutOnly,
                                int maxDepth, bool withPictureFolders, bool withScraps)
{
    tsDocument* content = GetContentFolder();
    if (!content && GetContentFolderId() != -1)
        content = FindDocumentById(GetContentFolderId());
    if (!content)
        return true;
    return CollectSectionDocuments(list, depths, 0, content, fixedLayoutOnly, maxDepth, withPictureFolders,
                                   withScraps);
}

wxString qbProject::MakeSectionFileName(const qbBuildConfiguration* configuration,
                                        const wxArrayString& usedNames, int& counter, const wxString& format,
                                        const wxString& sectionFileName, const wxString& sectionTitle) const
{
    return MakeSectionFileName(
        configuration, [&](const wxString& name) { return usedNames.Index(name, true) != wxNOT_FOUND; }, counter,
        format, sectionFileName, sectionTitle);
}

wxString qbProject::MakeSectionFileName(const qbBuildConfiguration* configuration,
                                        const std::function<bool(const wxString&)>& isUsed, int& counter,
                                        const wxString& format, const wxString& sectionFileName,
                                        const wxString& sectionTitle) const
{
    wxString extension;
    if (format == "html")
        extension = GetHTMLFileExtension(configuration).Lower();
    else if (format == "txt" && configuration)
        extension = configuration->GetString("Text file extension");
    // The extension is the user's text too: it must not carry a separator into the name.
    extension = MakeSafeFilename(extension, false, true, false);
    while (extension.StartsWith("."))
        extension.Remove(0, 1);
    if (extension.empty())
        extension = "html";

    wxString projectFileName = GetBookFilePath(configuration, extension);
    const size_t slash = projectFileName.find_last_of("/\\");
    if (slash != wxString::npos)
        projectFileName = projectFileName.Mid(slash + 1);
    RemoveFileExtension(projectFileName);

    wxString name = configuration ? configuration->GetString("Section file name") : wxString();
    if (name.empty())
        name = "section-%SECTIONNUMBER%";
    if (name.Contains("%SECTIONNUMBER%")) {
        name.Replace("%SECTIONNUMBER%", wxString::Format("%04d", counter));
        ++counter;
    }
    name.Replace("%SECTIONFILENAME%", sectionFileName.empty() ? wxString("section") : sectionFileName);
    name.Replace("%SECTIONNAME%", sectionTitle);
    name.Replace("%PROJECTFILENAME%", projectFileName);
    name.Replace("%PROJECTTITLE%", GetProjectData().m_basicInfo.GetTitle());

    wxString base = MakeSafeFilename(name, format == "txt", true, false);
    const int dot = base.Find('.', true);
    if (dot != wxNOT_FOUND)
        base = base.Left(static_cast<size_t>(dot));
    // A leading dot would hide the file; a title of separators or dots alone leaves nothing to
    // name the file by.
    while (base.StartsWith("."))
        base.Remove(0, 1);
    // Nor does a name end in dots before its extension.
    while (base.EndsWith("."))
        base.RemoveLast();
    if (base.empty())
        base = "section";

    wxString candidate = FitBase(base, wxString(), extension) + "." + extension;
    for (int suffix = 1; isUsed(candidate); ++suffix) {
        const wxString tail = wxString::Format("_%d", suffix);
        candidate = FitBase(base, tail, extension) + tail + "." + extension;
    }
    return candidate;
}
