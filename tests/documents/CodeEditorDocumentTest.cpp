// Source-code documents: the type tables, the stored record byte for byte against a checked-in
// file and every cut of it, reading text files in their encodings, writing them back, documents
// made from a file or a clipboard text, and copies.

#include "DocumentTestSupport.h"
#include "support/StreamFixture.h"

#include "documents/qbCodeEditorDocument.h"

#include <wx/ffile.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using namespace quobe::test;

// Reads in binary mode so that line ends arrive as they are on disk. A file that cannot be opened
// gives empty bytes, not an error.
Bytes FileBytes(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opening with "wb" empties an existing file, so table rows can reuse one name. The file is closed
// by its destructor on return, and the path comes back so that the call can stand inside another.
wxString WriteFile(const wxString& path, const Bytes& bytes)
{
    wxFFile file(path, "wb");
    file.Write(bytes.data(), bytes.size());
    return path;
}

TEST(CodeEditorTypes, MimeTypesLanguagesAndTypesFromNames)
{
    // For the type XML the file name's extension refines the MIME type, whatever its case:
    // drawing.SVG gives image/svg+xml, while data.xml gives text/xml. Type names themselves are
    // case sensitive, so "xml" gets neither a MIME type nor a language of its own. "JS" is known
    // as a language but has no MIME type.
    const struct
    {
        const char* type;
        const char* fileName;
        const char* mimeType;
        const char* language;
    } rows[] = {
        {"CSS", "", "text/css", "CSS"},
        {"JavaScript", "", "application/x-javascript", "JavaScript"},
        {"XHTML", "", "application/xhtml+xml", "HTML"},
        {"XML", "drawing.SVG", "image/svg+xml", "XML"},
        {"XML", "data.xml", "text/xml", "XML"},
        {"XML", "f.mathml", "application/mathml+xml", "XML"},
        {"XML", "s.smil", "application/smil+xml", "XML"},
        {"XML", "p.pls", "application/pls+xml", "XML"},
        {"SVG", "", "image/svg+xml", "XML"},
        {"SMIL", "", "application/smil+xml", "XML"},
        {"PLS", "", "application/pls+xml", "XML"},
        {"VTT", "", "text/vtt", "Default"},
        {"MATHML", "", "application/mathml+xml", "Default"},
        {"JS", "", "", "JavaScript"},
        {"xml", "data.xml", "", "Default"},
        {"", "", "", "Default"},
    };
    for (const auto& row : rows) {
        qbCodeEditorDocument document;
        document.SetType(row.type);
        document.SetFileName(row.fileName);
        EXPECT_EQ(row.mimeType, document.GetMimeType()) << row.type << " " << row.fileName;
        EXPECT_EQ(row.language, GetCodeEditorLanguage(row.type)) << row.type;
    }

    // The extension is compared without regard to case. A file ending in .xml, like one with no
    // extension, becomes XHTML and not XML.
    const struct
    {
        const char* path;
        const char* type;
    } names[] = {
        {"a.js", "JavaScript"}, {"B.JS", "JavaScript"}, {"c.javascript", "JavaScript"}, {"d.xhtml", "XHTML"},
        {"e.html", "XHTML"},    {"f.htm", "XHTML"},     {"g.css", "CSS"},              {"h.svg", "SVG"},
        {"i.smil", "SMIL"},     {"j.pls", "PLS"},       {"k.vtt", "VTT"},              {"l.xml", "XHTML"},
        {"noextension", "XHTML"},
    };
    for (const auto& row : names)
        EXPECT_EQ(row.type, GetCodeTypeFromFileName(row.path)) << row.path;

    // The order is part of the check. MATHML and JS, which the first table also tries, are not
    // among the types listed.
    EXPECT_EQ(wxSplit("CSS,JavaScript,XHTML,XML,SVG,SMIL,PLS,VTT", ','), GetCodeDocumentTypes());
    // Starts at -1 so that the function has to set it. Seven named filters take the positions 0 to
    // 6, which puts All Files at 7.
    int index = -1;
    EXPECT_EQ("HTML Files (*.htm;*.html;*.xhtml)|*.htm;*.html;*.xhtml|CSS Files (*.css)|*.css|JavaScript Files "
              "(*.js;*.javascript)|*.js;*.javascript|SVG Files (*.svg)|*.svg|SMIL Files (*.smil)|*.smil|Lexicon "
              "Files (*.pls)|*.pls|VTT Files (*.vtt)|*.vtt|All Files (*.*)|*.*",
              GetCodeFileWildcard(&index));
    EXPECT_EQ(7, index);
}

// Fills each stored field with a value that can be told apart. The flags alternate between false
// and true in the order they are written, so two swapped neighbours would show. It returns the
// document it was given, which lets the call stand inside WrittenBytes.
qbCodeEditorDocument& Filled(qbCodeEditorDocument& document)
{
    document.SetText(wxString::FromUTF8("body { color: red; }\n\xc3\xa9t\xc3\xa9\n"));
    document.SetInsertionPoint(12);
    qbCodeEditorDocumentProperties& p = document.GetProperties();
    p.m_type = "CSS";
    p.m_fileName = "styles/extra.css";
    p.m_encoding = "utf-8";
    p.m_configurations = "Epub,Kindle";
    p.m_enabled = false;
    p.m_scripted = true;
    p.m_usesMathML = false;
    p.m_usesSVG = true;
    p.m_usesRemoteResources = false;
    p.m_showInTOC = true;
    p.m_showInNavMap = false;
    p.m_includeInSpine = true;
    p.m_guideType = "text";
    p.m_tags = "print";
    return document;
}

TEST(CodeEditorRecord, WrittenInItsOrderAndReadBack)
{
    qbCodeEditorDocument document("extra.css");
    const Bytes written = WrittenBytes(Filled(document));
    // The expected record is spelled out key by key, so a change in the order, a key or a value
    // type fails here. Text is stored as UTF-8, where each accented letter takes two bytes.
    EXPECT_EQ(StringRecord("codeeditor-text", "body { color: red; }\n\xc3\xa9t\xc3\xa9\n") +
                  LongRecord("codeeditor-insertion-point", 12) + StringRecord("codeeditor-type", "CSS") +
                  StringRecord("codeeditor-filename", "styles/extra.css") +
                  StringRecord("codeeditor-encoding", "utf-8") +
                  StringRecord("codeeditor-configurations", "Epub,Kindle") + BoolRecord("codeeditor-enabled", false) +
                  BoolRecord("codeeditor-scripted", true) + BoolRecord("codeeditor-uses-mathml", false) +
                  BoolRecord("codeeditor-uses-svg", true) + BoolRecord("codeeditor-uses-remote-resources", false) +
                  BoolRecord("codeeditor-show-in-toc", true) + BoolRecord("codeeditor-show-in-navmap", false) +
                  BoolRecord("codeeditor-include-in-spine", true) + StringRecord("codeeditor-guide-type", "text") +
                  StringRecord("codeeditor-tags", "print") + kEnd,
              written);
    // The spelled-out record relies on the test helpers. The checked-in file does not, so it also
    // catches a change that alters the writer and the helpers alike.
    ExpectMatchesStreamFixture(std::vector<unsigned char>(written.begin(), written.end()),
                               "codeeditor-document.bin");

    qbCodeEditorDocument read;
    ASSERT_TRUE(ReadBytes(read, written));
    // The title is not compared, since the record has no key for it.
    EXPECT_EQ(document.GetProperties(), read.GetProperties());
    EXPECT_EQ(document.GetText(), read.GetText());
    EXPECT_EQ(12, read.GetInsertionPoint());
    EXPECT_EQ(written, WrittenBytes(read));
}

TEST(CodeEditorRecord, MissingOtherAndCutRecords)
{
    qbCodeEditorDocument read;
    // The unknown key "future" is skipped and reading goes on to the type after it. Keys that are
    // absent leave their defaults: insertion point 0 and enabled.
    ASSERT_TRUE(ReadBytes(read, StringRecord("future", "x") + StringRecord("codeeditor-type", "PLS") + kEnd));
    EXPECT_EQ("PLS", read.GetType());
    EXPECT_EQ(0, read.GetInsertionPoint());
    EXPECT_TRUE(read.GetProperties().m_enabled);

    qbCodeEditorDocument whole;
    const Bytes bytes = WrittenBytes(Filled(whole));
    // Tries each length from 0 up to one byte short of the whole record, so the cut falls inside
    // keys and values as well as between records. Reading reports success each time, and the
    // damage shows only as a warning.
    for (size_t length = 0; length < bytes.size(); ++length) {
        qbCodeEditorDocument cut("Cut");
        // Made anew for each cut, so the count below covers the warnings of that one read.
        LogCapture log;
        EXPECT_TRUE(ReadBytes(cut, bytes.substr(0, length))) << length;
        // Said once, naming the document; an empty stream is no damage.
        ASSERT_EQ(length > 0 ? 1u : 0u, log.m_warnings.size()) << "cut at " << length;
        if (length > 0)
            EXPECT_NE(wxNOT_FOUND, log.m_warnings[0].Find("code document Cut")) << length;
        // A field is what was written or its default, never anything else.
        EXPECT_TRUE(cut.GetText().empty() || cut.GetText() == whole.GetText()) << length;
        EXPECT_TRUE(cut.GetFileName().empty() || cut.GetFileName() == "styles/extra.css") << length;
        EXPECT_TRUE(cut.GetProperties().m_tags.empty() || cut.GetProperties().m_tags == "print") << length;
    }
}

TEST(CodeEditorRecord, UnloadingKeepsTheProperties)
{
    qbCodeEditorDocument document;
    Filled(document);
    // Set beforehand so that IsLoaded turning false is the work of UnloadContent.
    document.SetLoaded(true);
    EXPECT_TRUE(document.UnloadContent());
    EXPECT_FALSE(document.IsLoaded());
    EXPECT_EQ("CSS", document.GetType());
    EXPECT_EQ(12, document.GetInsertionPoint());
}

TEST(CodeEditorFiles, TextFilesInTheirEncodings)
{
    TempDir dir;
    // Reading turns \r\n into \n and gives the last line a break if it lacks one, but an empty
    // file stays empty. A byte order mark selects the encoding and is dropped from the text. An
    // XML declaration selects it too and stays in the text. The UTF-16 row passes its length, 6,
    // because the literal contains zero bytes that would otherwise end it early.
    const struct
    {
        const char* what;
        Bytes bytes;
        const char* encoding;
        const char* text;
    } rows[] = {
        {"last line without a break", "a\r\nb", "utf-8", "a\nb\n"},
        {"UTF-8 mark", "\xef\xbb\xbf\xc3\xa9\n", "utf-8", "\xc3\xa9\n"},
        {"declared Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\xe9</a>",
         "ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\xc3\xa9</a>\n"},
        {"UTF-16 mark", Bytes("\xff\xfe" "h\0i\0", 6), "utf-16le", "hi\n"},
        {"empty file", "", "utf-8", ""},
    };
    for (const auto& row : rows) {
        const wxString path = WriteFile(dir.File("in.txt"), row.bytes);
        // A value no row expects, so the empty file passes only if the text is really replaced.
        wxString text = "unchanged";
        // Goes in as utf-8 and comes out as the encoding that was found, so rows without a mark or
        // a declaration keep utf-8.
        wxString encoding = "utf-8";
        ASSERT_TRUE(LoadTextFileWithEncoding(path, text, encoding)) << row.what;
        EXPECT_EQ(wxString::FromUTF8(row.text), text) << row.what;
        EXPECT_EQ(row.encoding, encoding) << row.what;
    }

    wxString text = "unchanged";
    wxString encoding = "utf-8";
    EXPECT_FALSE(LoadTextFileWithEncoding(dir.File("absent.css"), text, encoding));
    EXPECT_EQ("unchanged", text);
    // A declaration naming an encoding nobody knows reads nothing, rather than guessing.
    const wxString odd = WriteFile(dir.File("odd.xml"), "<?xml version=\"1.0\" encoding=\"x-nonesuch\"?><a/>");
    // A failed load leaves the text alone but not the encoding: it comes back holding the declared
    // name. A caller must look at the result before using it.
    EXPECT_FALSE(LoadTextFileWithEncoding(odd, text, encoding));
    EXPECT_EQ("unchanged", text);
    EXPECT_EQ("x-nonesuch", encoding);
}

TEST(CodeEditorFiles, ImportAndExport)
{
    TempDir dir;
    // A type or file name that is already set wins over the imported path. If they are empty they
    // come from the path, so RUN.JS gives JavaScript. The title follows the file name, folder
    // included, and replaces "Untitled".
    const struct
    {
        const char* what;
        const char* file;
        const char* type;
        const char* fileName;
        const char* expectedType;
        const char* expectedFileName;
    } rows[] = {
        {"xml without a type", "data.xml", "", "", "XHTML", "data.xml"},
        {"a script in capitals", "RUN.JS", "", "", "JavaScript", "RUN.JS"},
        {"a kept type and a file name with its folder", "x.css", "PLS", "lexicons/names.pls", "PLS",
         "lexicons/names.pls"},
    };
    for (const auto& row : rows) {
        const wxString path = WriteFile(dir.File(row.file), "line one\nline two");
        qbCodeEditorDocument document("Untitled");
        document.SetType(row.type);
        document.SetFileName(row.fileName);
        ASSERT_TRUE(document.ImportFile(path)) << row.what;
        EXPECT_EQ(row.expectedType, document.GetType()) << row.what;
        EXPECT_EQ(row.expectedFileName, document.GetFileName()) << row.what;
        EXPECT_EQ(row.expectedFileName, document.GetTitle()) << row.what;
        EXPECT_EQ("utf-8", document.GetEncoding()) << row.what;
        // The file ends without a line break; the one after "line two" is added by the import.
        EXPECT_EQ("line one\nline two\n", document.GetText()) << row.what;
    }

    qbCodeEditorDocument latin;
    latin.SetLoaded(true);
    latin.SetText(wxString::FromUTF8("caf\xc3\xa9\n"));
    // In this encoding the accented letter is the single byte e9.
    latin.GetProperties().m_encoding = "ISO-8859-1";
    ASSERT_TRUE(latin.ExportFile(dir.File("latin.txt")));
    EXPECT_EQ("caf\xe9\n", FileBytes(dir.File("latin.txt")));
    // With no encoding set the export falls back on UTF-8, and the same letter takes the two bytes
    // c3 a9.
    latin.GetProperties().m_encoding.clear();
    ASSERT_TRUE(latin.ExportFile(dir.File("plain.txt")));
    EXPECT_EQ("caf\xc3\xa9\n", FileBytes(dir.File("plain.txt")));
}

TEST(CodeEditorTemplate, ClipboardTextGivesTitleAndText)
{
    qbCodeEditorDocumentTemplate codeTemplate;
    // The title is the first line without its surrounding blanks. Beyond forty characters it is
    // cut to forty and gets three dots: the second row has 41 and is cut, the third has exactly 40
    // and stays whole.
    const struct
    {
        const char* what;
        const char* text;
        const char* title;
    } rows[] = {
        {"blanks, carriage return and line feed", "  First line\r\nSecond line", "First line"},
        {"a long first line", "12345678901234567890123456789012345678901\nnext",
         "1234567890123456789012345678901234567890..."},
        {"exactly forty", "1234567890123456789012345678901234567890", "1234567890123456789012345678901234567890"},
    };
    for (const auto& row : rows) {
        // The caller owns the document that is returned, so it goes straight into a smart pointer.
        std::unique_ptr<tsDocument> made(codeTemplate.CreateDocumentFromText(row.text));
        auto* document = wxDynamicCast(made.get(), qbCodeEditorDocument);
        ASSERT_NE(nullptr, document) << row.what;
        EXPECT_EQ(row.title, document->GetTitle()) << row.what;
        document->SetLoaded(true);
        // The text is kept exactly as given, with its leading blanks and its \r\n, unlike text
        // read from a file.
        EXPECT_EQ(row.text, document->GetText()) << row.what;
        // The type stays empty; nothing is derived from the text.
        EXPECT_EQ("", document->GetType()) << row.what;
        EXPECT_TRUE(document->GetProperties().m_enabled) << row.what;
    }
}

// Adds the code document template to the project fixture, and a helper that puts a code document
// into the resources folder the way a new document is made: create, attach, then initialise.
class CodeEditorDocumentFileTest : public DocumentProjectTest
{
protected:
    CodeEditorDocumentFileTest() { m_template.AddDocumentTemplate(new qbCodeEditorDocumentTemplate); }

    // Returns the new document, which belongs to the project's folder, or null if it could not be
    // created or initialised. Null data asks for a blank document. The resources folder must exist
    // before the call.
    qbCodeEditorDocument* AddCode(qbProject& project, wxObject* data)
    {
        tsDocument* document = project.CreateDocumentOfType("codeeditor-document");
        if (!document)
            return nullptr;
        document->SetTitle("Untitled");
        document->SetProject(&project);
        // The document joins the folder before it is initialised, so a failed initialisation has
        // to take it out again.
        project.GetResourcesFolder()->AddChild(document, nullptr);
        if (!document->InitialiseNew(2, data)) {
            // Removal comes before the delete; otherwise the folder would keep a pointer to a
            // destroyed document.
            project.GetResourcesFolder()->RemoveChild(document);
            delete document;
            return nullptr;
        }
        return wxDynamicCast(document, qbCodeEditorDocument);
    }
};

TEST_F(CodeEditorDocumentFileTest, AnImportedFileIsKeptInTheProjectFile)
{
    const wxString path = m_dir.File("Code.quobe");
    std::unique_ptr<qbProject> project = Create(path);
    // AddCode uses the resources folder without checking it, so it is created first.
    project->EnsureResourcesFolder(true);
    const size_t before = project->GetResourcesFolder()->GetChildren().size();
    // Three paths that cannot be imported: an empty one, a file that does not exist and a folder.
    // The count taken before and after shows that none of them leaves a document behind.
    for (const wxString& bad : {wxString(), m_dir.File("absent.pls"), m_dir.Path()}) {
        qbCodeEditorDocumentData data(bad);
        EXPECT_EQ(nullptr, AddCode(*project, &data)) << bad;
    }
    EXPECT_EQ(before, project->GetResourcesFolder()->GetChildren().size());

    // Made without a dialog: the defaults.
    qbCodeEditorDocument* blank = AddCode(*project, nullptr);
    ASSERT_NE(nullptr, blank);
    EXPECT_EQ(qbCodeEditorDocumentProperties(), blank->GetProperties());

    qbCodeEditorDocumentData data(WriteFile(m_dir.File("names.pls"), "<lexicon/>"));
    // Set in the data that is handed over, to show that the import fills in type and title without
    // losing the other properties.
    data.m_properties.m_tags = "speech";
    qbCodeEditorDocument* code = AddCode(*project, &data);
    ASSERT_NE(nullptr, code);
    EXPECT_EQ("names.pls", code->GetTitle());
    EXPECT_EQ("PLS", code->GetType());
    EXPECT_EQ("speech", code->GetProperties().m_tags);
    // Moves the insertion point away from 0, so that the stored record differs from the default
    // there.
    code->SetInsertionPoint(3);
    code->SetModified(true);
    // The document is saved first and the project after it, so the project file is written with
    // the document's content already stored.
    ASSERT_TRUE(code->Save(tsSAVE_NO_PROMPT));
    project->SetModified(true);
    ASSERT_TRUE(project->Save(0));
    // Taken from the saved document as the yardstick for both the copy and the reopened document.
    const Bytes stored = WrittenBytes(*code);

    // A copy: the id advances, the copy is modified and has its own history.
    const int next = project->GetNextId();
    std::unique_ptr<qbCodeEditorDocument> copy(static_cast<qbCodeEditorDocument*>(code->Clone(project.get())));
    // If GetNextId gave 20, the copy has the id 21.
    EXPECT_EQ(next + 1, copy->GetId());
    EXPECT_TRUE(copy->IsModified());
    EXPECT_NE(code->GetCommandProcessor(), copy->GetCommandProcessor());
    EXPECT_EQ(stored, WrittenBytes(*copy));
    // The copy is owned by the test and not by the project's tree, so it is destroyed while the
    // project it was cloned for still exists.
    copy.reset();
    Close(project);

    project = Open(path);
    ASSERT_NE(nullptr, project);
    // The document is looked up again by its title, because the pointers obtained earlier belonged
    // to the project that was closed.
    auto* reopened = wxDynamicCast(Find(project->GetProjectRoot(), "names.pls"), qbCodeEditorDocument);
    ASSERT_NE(nullptr, reopened);
    // The source file held no line break. The one expected here was added on import and stored
    // with the text.
    EXPECT_EQ("<lexicon/>\n", reopened->GetText());
    EXPECT_EQ(stored, WrittenBytes(*reopened));
    Close(project);
}

} // namespace
