/*
 * Holds what the import commands know about file extensions: the wildcard for the file chooser,
 * and the choice of reader for a path. The two lists are written separately, so a new kind of file
 * has to be added to both. Nothing here opens a file.
 */
#include "import/ImportFileTypes.h"

#include "import/MarkdownFiles.h"

#include <wx/filename.h>
#include <wx/intl.h>

namespace {

bool IsImageExtension(const wxString& extension)
{
    // Compared exactly, so the extension must come in lower case and without its dot, as
    // GetImportKind passes it.
    for (const char* known : {"jpg", "jpeg", "gif", "bmp", "png", "xpm", "pcx", "tif", "tiff", "ico"})
        if (extension == known)
            return true;
    return false;
}

} // namespace

wxString GetImportFileFilter(int& count, bool withoutImages, wxArrayString* extensions)
{
    wxArrayString entries;
    entries.Add(_("Word Files (*.docx)|*.docx"));
    entries.Add(_("ODT Files (*.odt)|*.odt"));
    entries.Add(_("Epub Files (*.epub)|*.epub"));
    entries.Add(_("Kindle Files (*.mobi)|*.mobi"));
    entries.Add(_("HTML Files (*.htm;*.html;*.xhtml;*.shtml;*.xml)|*.htm;*.html;*.xhtml;*.shtml;*.xml"));
    entries.Add(_("Text Files (*.txt)|*.txt"));
    entries.Add(MakeFileFilter(GetMarkdownWildcard(), _("Markdown Files")));
    entries.Add(_("Textpack Files (*.textpack)|*.textpack"));
    entries.Add(_("HHP Files (*.hhp)|*.hhp"));
    entries.Add(_("CBZ Files (*.cbz)|*.cbz"));
    entries.Add(_("PDF Files (*.pdf)|*.pdf"));
    if (!withoutImages)
        entries.Add(_("Image Files (*.jpg;*.jpeg;*.png;*.gif;*.tiff)|*.jpg;*.jpeg;*.png;*.gif;*.tiff"));
    entries.Add(_("All Files (*.*)|*.*"));
    // Counted after the optional image entry, so it is 13 with images and 12 without; callers
    // check a remembered filter index against it.
    count = static_cast<int>(entries.size());
    if (extensions) {
        for (const char* extension : {"txt", "html", "htm", "shtml", "xml", "odt", "epub", "mobi", "docx", "hhp",
                                      "pdf", "cbz"})
            extensions->Add(extension);
        for (const wxString& extension : GetMarkdownExtensions())
            extensions->Add(extension);
        extensions->Add("textpack");
        if (!withoutImages)
            for (const char* extension : {"jpg", "jpeg", "png", "gif", "tiff"})
                extensions->Add(extension);
    }
    // Each entry already has a bar between its label and its patterns. The null escape character
    // makes wxJoin leave those bars alone; its default would put a backslash before them and break
    // the wildcard.
    return wxJoin(entries, '|', '\0');
}

qbImportKind GetImportKind(const wxString& path)
{
    const wxString extension = wxFileName(path).GetExt().Lower();
    if (extension == "txt")
        return qbImportKind::Text;
    // The substring test takes htm, html, xhtml and shtml in one go. Markdown files share the HTML
    // reader.
    if (extension.Contains("htm") || extension == "xml" || IsMarkdownFile(extension))
        return qbImportKind::HTML;
    if (extension == "hhp")
        return qbImportKind::HTMLHelp;
    if (extension == "odt" || extension == "docx")
        return qbImportKind::WordProcessor;
    if (extension == "epub" || extension == "cbz" || extension == "textpack")
        return qbImportKind::Ebook;
    if (IsImageExtension(extension))
        return qbImportKind::Image;
    return qbImportKind::Unknown;
}
