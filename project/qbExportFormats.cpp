/*
 * Holds the table of export formats and the preset names that stand for some of them. The
 * constructor fills only the presets; Init adds the formats and then numbers their commands, and
 * Get runs it when the table is still empty. The lookups walk the table in order and return
 * pointers that the table owns, so callers must not delete them.
 */
#include "project/qbExportFormats.h"

#include <wx/intl.h>

wxIMPLEMENT_CLASS(qbExportFormat, wxObject);
wxIMPLEMENT_CLASS(qbExportFormats, wxObject);

qbExportFormat::qbExportFormat(const wxString& name, const wxString& optionName, const wxString& id,
                               const wxString& description, const wxString& fileFilter,
                               const wxString& fileTypeName, bool defaultOn)
    : m_name(name), m_optionName(optionName), m_id(id), m_description(description), m_fileFilter(fileFilter),
      m_fileTypeName(fileTypeName), m_default(defaultOn)
{
}

bool qbExportFormats::Init()
{
    // The descriptions and filters are translated here and keep the language active at this
    // moment, while names, option names and ids stay fixed. The id need not match the file
    // extension: DAISY has "dtb" but files ending in .zip.
    Add(qbExportFormat("Epub", "Generate Epub", "epub",
                       _("The popular ebook format readable on many devices."),
                       _("Epub Files (*.epub)|*.epub"), "Epub files", true));
    Add(qbExportFormat("Kindle", "Generate Kindle", "mobi",
                       _("A format primarily used on the Amazon Kindle."), _("Kindle Files (*.mobi)|*.mobi"),
                       "Kindle files", false));
    Add(qbExportFormat("OpenDocument", "Generate ODT", "odt",
                       _("Open document format, for import into word processors."),
                       _("ODF Text Files (*.odt)|*.odt"), "OpenDocument text files", false));
    Add(qbExportFormat("Text", "Generate text", "txt", _("Plain text format."), _("Text Files (*.txt)|*.txt"),
                       "Text files", false));
    Add(qbExportFormat("HTML", "Generate HTML", "html", _("HTML format."),
                       _("HTML Files (*.html;*.htm;*.xhtml)|*.html;*.htm;*.xhtml"), "HTML files", false));
    Add(qbExportFormat("MP3", "Generate MP3", "mp3", _("Automated voiced version in MP3 format."),
                       _("MP3 Files (*.mp3)|*.mp3"), "MP3 files", false));
    Add(qbExportFormat("HTB", "Generate HTB", "htb", _("wxWidgets HTML Help format."),
                       _("HTB Files (*.htb)|*.htb"), "HTB files", false));
    Add(qbExportFormat("CHM", "Generate CHM", "chm", _("MS HTML Help format."), _("CHM Files (*.chm)|*.chm"),
                       "CHM files", false));
    Add(qbExportFormat("CBZ", "Generate CBZ", "cbz", _("CBZ zipped image format for comic books."),
                       _("CBZ Files (*.cbz)|*.cbz"), "CBZ files", false));
    Add(qbExportFormat("DAISY", "Generate DAISY", "dtb", _("DAISY 3 digital talking book format."),
                       _("DAISY Files (*.zip)|*.zip"), "DAISY 3 files", false));
    // Numbering by position gives Epub 12500 and DAISY, the tenth, 12509. A format added after
    // this loop keeps the id it came with, -1 by default.
    for (size_t i = 0; i < m_formats.size(); ++i)
        m_formats[i]->SetCommandId(FirstCommandId + static_cast<int>(i));
    return true;
}

void qbExportFormats::InitPresets()
{
    // Each pair is a preset and the name of its format. The two arrays run in parallel, so an
    // index found in one is used in the other.
    const char* const pairs[][2] = {
        {"Smashwords OpenDocument", "OpenDocument"}, {"Lulu Epub", "Epub"}, {"Epub 3", "Epub"}};
    for (const auto& pair : pairs) {
        m_presetNames.Add(pair[0]);
        m_presetTargets.Add(pair[1]);
    }
}

void qbExportFormats::Add(const qbExportFormat& format)
{
    // Each format is allocated separately, so pointers handed out earlier stay valid when the
    // vector grows.
    m_formats.push_back(std::make_unique<qbExportFormat>(format));
}

const qbExportFormat* qbExportFormats::FindFormat(const wxString& id) const
{
    for (const auto& format : m_formats) {
        if (format->GetId().IsSameAs(id, false))
            return format.get();
    }
    return nullptr;
}

const qbExportFormat* qbExportFormats::FindFormatByName(const wxString& name) const
{
    for (const auto& format : m_formats) {
        if (format->GetName().IsSameAs(name, false))
            return format.get();
    }
    return nullptr;
}

const qbExportFormat* qbExportFormats::FindFormatByCommand(int commandId) const
{
    for (const auto& format : m_formats) {
        if (format->GetCommandId() == commandId)
            return format.get();
    }
    return nullptr;
}

wxString qbExportFormats::ResolvePreset(const wxString& name) const
{
    // "Epub 3" gives "Epub", but "epub 3" differs in case and comes back unchanged. The result may
    // therefore be a name that no format has.
    const int index = m_presetNames.Index(name, true);
    return index == wxNOT_FOUND ? name : m_presetTargets[index];
}

wxArrayString qbExportFormats::GetPresetsFor(const wxString& formatName) const
{
    wxArrayString presets;
    for (size_t i = 0; i < m_presetNames.size(); ++i) {
        if (m_presetTargets[i].IsSameAs(formatName, false))
            presets.Add(m_presetNames[i]);
    }
    return presets;
}

wxArrayString qbExportFormats::GetNamesWithPresets() const
{
    wxArrayString names;
    // Epub comes first, then its two presets in the order they were added, then the next format;
    // ten formats and three presets make 13 names.
    for (const auto& format : m_formats) {
        names.Add(format->GetName());
        for (const wxString& preset : GetPresetsFor(format->GetName()))
            names.Add(preset);
    }
    return names;
}

qbExportFormats& qbExportFormats::Get()
{
    static qbExportFormats formats;
    // The count check keeps Init, which appends without looking for existing entries, from filling
    // the table twice.
    if (formats.GetCount() == 0)
        formats.Init();
    return formats;
}
