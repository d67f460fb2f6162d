// Pages of the writer's fragments, packed into the smallest Epub 2 and Epub 3 books, pass EpubCheck.
// Skipped where Java or EpubCheck is missing.

#include "BookXHTMLFixture.h"

#include "build/XHTMLPageHead.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace quobe::test {
namespace {

// Builds the same sample document once for each Epub mode, has the HTML writer turn it into a body
// fragment, and parses that as XML before anything is packed. The fragment is then zipped with
// hand-written package files and handed to the checker in a child process, whose exit status
// decides the result. FillBook supplies the content and PackBook the archive, while the fixture's
// Finish has to run between filling and writing. Both books and the checker's output land in one
// temporary folder.
const char* const kEpubCheck = "/usr/share/java/epubcheck.jar";
const char* const kJava = "/usr/bin/java";

// Headings, classes, ids, languages, inline formatting, lists, a table, boxes, a bookmark, a link to it
// and a note reference, with markup characters and a character XML forbids in the text.
void FillBook(BookBuffer& b)
{
    b.Add("Title", ParagraphStyle("Heading 1"));
    wxRichTextParagraph* intro = b.Add("Bonjour & <bienvenue>", ParagraphStyle("Body Text"));
    // This id is the target of the "#intro" link further down, which would dangle without it.
    intro->GetProperties().SetProperty("Id", wxString("intro"));
    intro->GetProperties().SetProperty("Language", wxString("fr"));
    // U+0001 is illegal in XML 1.0 even as a character reference, so escaping alone can't make the
    // italic run valid.
    b.Add(wxRichTextAttr(), {{"plain ", wxRichTextAttr()},
                             {"bold", Bold()},
                             {wxString("it") + wxUniChar(0x01) + "alic", Italic()},
                             {" styled", CharacterStyle("Emphasis")},
                             {" code", CharacterStyle("Code Sample")}});
    // The first run defines the bookmark and the next paragraph links to it by the same name. The
    // space in the name is deliberate test data, as neither XHTML 1.1 nor HTML5 permits one in an
    // id.
    b.Add(wxRichTextAttr(), {{"Mark", Link("bookmark:the mark")}, {" back to intro", Link("#intro")}});
    wxRichTextParagraph* note = b.Add(wxRichTextAttr(), {{"Note", Link("#the mark")}});
    // The property belongs on the text run that carries the link, not on the paragraph. With one
    // run passed to Add, the first child is that run.
    note->GetChildren().GetFirst()->GetData()->GetProperties().SetProperty("noteref", true);
    wxRichTextAttr numbered = ListItem("Numbered List", 0);
    numbered.SetBulletNumber(1);
    b.Add("One", numbered);
    b.Add("Inner", ListItem("Bullet List", 1));
    // Add works from its own copy of the attributes, so changing the number here leaves "One" at
    // 1. The list thus jumps from 1 to 4 across a nested bullet item.
    numbered.SetBulletNumber(4);
    b.Add("Four", numbered);
    // With no runs given, Add still puts an empty text run into the paragraph, so the table
    // becomes its second child.
    wxRichTextParagraph* holder = b.Add(wxRichTextAttr(), {});
    auto* table = new wxRichTextTable(holder);
    table->CreateTable(2, 2);
    holder->AppendChild(table);
    table->GetProperties().SetProperty("HeaderRows", 1L);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            // Whatever a new cell already holds is removed, leaving just the paragraph added next,
            // for example "c10" for row 1, column 0.
            table->GetCell(r, c)->DeleteChildren();
            b.Add(wxRichTextAttr(), {{wxString::Format("c%d%d", r, c), wxRichTextAttr()}},
                  table->GetCell(r, c));
        }
    // The empty string gives a box with no property, "Aside" sets a boolean, and "figure" is
    // stored as an Epub type. Each box follows the text "Box " inside the same paragraph, so block
    // content comes right after inline content.
    for (const char* kind : {"", "Aside", "figure"}) {
        wxRichTextParagraph* paragraph = b.Add(wxRichTextAttr(), {{"Box ", wxRichTextAttr()}});
        auto* box = new wxRichTextBox(paragraph);
        paragraph->AppendChild(box);
        if (wxString(kind) == "Aside")
            box->GetProperties().SetProperty("Aside", true);
        else if (*kind)
            box->GetProperties().SetProperty("Epub type", wxString(kind));
        b.Add(wxRichTextAttr(), {{"inside", wxRichTextAttr()}}, box);
    }
    // The document ends with a paragraph whose single run is empty.
    b.Add(wxString());
}

// Appends one UTF-8 entry. PutNextEntry takes ownership of the entry object and finishes the entry
// before it, so each call must write its content completely.
void AddEntry(wxZipOutputStream& zip, const wxString& name, const wxString& text, bool stored = false)
{
    auto* entry = new wxZipEntry(name);
    if (stored)
        entry->SetMethod(wxZIP_METHOD_STORE);
    zip.PutNextEntry(entry);
    // The length written is that of the encoded bytes, not of the string: "é" is one character but
    // two bytes.
    const wxScopedCharBuffer bytes = text.utf8_str();
    zip.Write(bytes.data(), bytes.length());
}

wxString PackBook(const wxString& folder, BookMode mode, const wxString& fragment)
{
    const bool epub3 = mode == BookMode::Epub3;
    const wxString path = wxFileName(folder, epub3 ? "book3.epub" : "book2.epub").GetFullPath();
    wxFileOutputStream file(path);
    wxZipOutputStream zip(file);
    // The container format requires the mimetype entry to come first and to be uncompressed, so
    // this call must stay ahead of the others.
    AddEntry(zip, "mimetype", "application/epub+zip", true);
    AddEntry(zip, "META-INF/container.xml",
             "<?xml version=\"1.0\"?><container version=\"1.0\" "
             "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles><rootfile "
             "full-path=\"OEBPS/content.opf\" "
             "media-type=\"application/oebps-package+xml\"/></rootfiles></container>");
    // In the Epub 2 book this value goes into both the package and the dtb:uid of toc.ncx, which
    // have to agree.
    const wxString identifier = "urn:uuid:12345678-1234-1234-1234-123456789012";
    wxString page;
    wxString opf;
    if (epub3) {
        // The epub prefix is declared on the root so that epub:type attributes in the fragment are
        // bound to a namespace.
        page << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<!DOCTYPE html>\n<html "
                "xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\">";
        // Epub 3 demands a dcterms:modified date and a manifest item marked "nav", neither of
        // which the Epub 2 package has.
        opf << "<?xml version=\"1.0\"?><package version=\"3.0\" xmlns=\"http://www.idpf.org/2007/opf\" "
               "unique-identifier=\"id\"><metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>T"
               "</dc:title><dc:language>en</dc:language><dc:identifier id=\"id\">"
            << identifier
            << "</dc:identifier><meta property=\"dcterms:modified\">2026-01-01T00:00:00Z</meta></metadata>"
               "<manifest><item id=\"p\" href=\"page.xhtml\" media-type=\"application/xhtml+xml\"/><item "
               "id=\"nav\" "
               "href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" "
               "properties=\"nav\"/></manifest><spine>"
               "<itemref idref=\"p\"/></spine></package>";
        AddEntry(
            zip, "OEBPS/nav.xhtml",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE html><html "
            "xmlns=\"http://www.w3.org/1999/xhtml\" "
            "xmlns:epub=\"http://www.idpf.org/2007/ops\"><head><title>n"
            "</title></head><body><nav epub:type=\"toc\"><ol><li><a href=\"page.xhtml\">P</a></li></ol></nav>"
            "</body></html>");
    } else {
        page << BuildHTMLProlog(nullptr, "utf-8") << "<html xmlns=\"http://www.w3.org/1999/xhtml\">";
        // The spine's toc attribute names the manifest id of toc.ncx, so the two must change
        // together.
        opf << "<?xml version=\"1.0\"?><package version=\"2.0\" xmlns=\"http://www.idpf.org/2007/opf\" "
               "unique-identifier=\"id\"><metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>T"
               "</dc:title><dc:language>en</dc:language><dc:identifier id=\"id\">"
            << identifier
            << "</dc:identifier></metadata><manifest><item id=\"p\" href=\"page.xhtml\" "
               "media-type=\"application/xhtml+xml\"/><item id=\"ncx\" href=\"toc.ncx\" "
               "media-type=\"application/x-dtbncx+xml\"/></manifest><spine toc=\"ncx\"><itemref idref=\"p\"/>"
               "</spine></package>";
        AddEntry(
            zip, "OEBPS/toc.ncx",
            "<?xml version=\"1.0\"?><ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" "
            "version=\"2005-1\"><head><meta name=\"dtb:uid\" content=\"" +
                identifier +
                "\"/></head><docTitle><text>T</text></docTitle><navMap><navPoint id=\"n\" "
                "playOrder=\"1\"><navLabel><text>P</text></navLabel><content src=\"page.xhtml\"/></navPoint>"
                "</navMap></ncx>");
    }
    page << "<head><title>t</title></head><body>\n" << fragment << "</body></html>\n";
    // The entry name must equal the full-path in container.xml. Links in the package are relative
    // to its folder, so "page.xhtml" resolves to OEBPS/page.xhtml.
    AddEntry(zip, "OEBPS/content.opf", opf);
    AddEntry(zip, "OEBPS/page.xhtml", page);
    // Closing the zip stream writes the central directory into the file stream, so it must come
    // before the file is closed. Both must be closed before another process reads the book.
    zip.Close();
    file.Close();
    return path;
}

TEST(BookXHTMLEpubCheck, Epub2AndEpub3PagesPass)
{
    if (!wxFileName::FileExists(kEpubCheck) || !wxFileName::FileExists(kJava))
        GTEST_SKIP() << "EpubCheck or Java is not installed";
    TempDir folder;
    for (BookMode mode : {BookMode::Epub2, BookMode::Epub3}) {
        BookBuffer book;
        FillBook(book);
        book.Finish();
        const wxString fragment = WriteFragment(mode, book.Buffer());
        // A fragment that isn't well formed ends the test here, with a parser message, before Java
        // is started.
        ASSERT_EQ("", CheckWellFormed(fragment, mode));
        const wxString path = PackBook(folder.Path(), mode, fragment);
        ChildOptions options;
        options.output = folder.File("epubcheck.txt").ToStdString();
        options.noInput = true;
        ChildProcess check(kJava, {"-jar", kEpubCheck, path.ToStdString()}, options);
        ASSERT_TRUE(check.WaitForExit(120));
        // EpubCheck exits with a non-zero status when it finds errors. A failed expectation
        // doesn't stop the loop, so the Epub 3 book is still checked after a bad Epub 2 one.
        EXPECT_EQ(0, check.Status()) << ModeName(mode) << "\n" << check.Output() << "\n" << fragment;
    }
}

} // namespace
} // namespace quobe::test
