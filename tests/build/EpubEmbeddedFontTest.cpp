// Font documents compiled into Epub 2 and Epub 3 books: the font file in the package, its
// "@font-face" rule, its manifest entry, the IDPF obfuscation with its encryption list when asked
// for, and the validator's verdict on the book.

#include "BuildTestSupport.h"
#include "build/qbBookBuilder.h"
#include "project/ProjectFileSupport.h"
#include "support/ZipFiles.h"

#include "EpubTestBook.h"
#include "build/EpubBookBuilder.h"
#include "build/EpubText.h"
#include "documents/qbFontDocument.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <map>
#include <memory>

namespace {

using namespace quobe::test;

// The tests need this file on the machine. Its base name returns in the expected package path
// "OPS/fonts/DejaVuSans.ttf", so another font here means changing those literals too.
const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kIdentifier = "urn:uuid:0f6c2d5e-8a1b-4c3d-9e7f-112233445566";

// Read in binary and through stream buffer iterators, so that no byte is translated or skipped as
// white space. A file that cannot be opened gives empty bytes, not a failure.
Bytes FileBytes(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<wxString, Bytes> ReadZip(const wxString& path)
{
    return ReadZipMembersByName(path);
}

// The IDPF mangling undone: the first 1040 bytes XORed with the SHA-1 of the identifier.
Bytes Deobfuscate(Bytes bytes, const wxString& identifier)
{
    // Kept in a named buffer so that the UTF-8 bytes are still alive while the digest is computed
    // from them.
    const wxScopedCharBuffer key = identifier.utf8_str();
    unsigned char digest[20];
    ComputeSHA1(reinterpret_cast<const unsigned char*>(key.data()), key.length(), digest);
    // The 20-byte digest is repeated along the data: byte 25 is XORed with digest[5], and 1040
    // bytes take 52 whole rounds. Data shorter than that is treated to its end. XOR is its own
    // inverse, so the same loop would also mangle a plain font.
    for (size_t i = 0; i < bytes.size() && i < 1040; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ digest[i % 20]);
    return bytes;
}

bool ValidatorInstalled()
{
    return wxFileName::FileExists("/usr/share/java/epubcheck.jar") && wxFileName::FileExists("/usr/bin/java");
}

class EpubEmbeddedFontTest : public ProjectFileTest
{
protected:
    // Builds a project on disk with one chapter and a configuration that compiles only an Epub.
    // The checks here are EXPECT, because the ASSERT macros return from the function and cannot be
    // used in a constructor.
    EpubEmbeddedFontTest() : m_configuration("Book", "")
    {
        m_template.AddDocumentTemplate(new tsFileDocumentTemplate(CLASSINFO(qbFontDocument), nullptr,
                                                                  "Font document", "font-document", "otf"));
        m_project = MakeProject();
        const wxString path = m_dir.File("Fonts.quobe");
        EXPECT_TRUE(m_project->GetStorage()->CreateProjectFile(nullptr, m_project.get(), path, 0));
        // The same path the storage was just created at. BookPath looks for the compiled book
        // beside it under the same base name.
        m_project->SetFilename(path);
        m_project->EnsureRootFolders();
        m_project->EnsureResourcesFolder(true);
        ebBasicInfo& info = m_project->GetProjectData().m_basicInfo;
        info.SetTitle("Fonts");
        info.SetAuthor("Ann Lee");
        info.SetLanguage("en");
        info.SetIdentifier(kIdentifier);
        // Everything is switched off first and then the one format on; the other way round would
        // leave no format enabled.
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("epub", true);
        m_configuration.SetBool("Embed fonts", true);
        m_host.m_kindleMode = 2;
        // The host, the generator and the message function are installed globally, and the host is
        // a member of this fixture. The destructor has to take all of them out again.
        qbBuildHost::Set(&m_host);
        InstallEpubBookGenerator();
        tsProjectManager::SetMessageFunction(&Answer);

        auto* section = new qbTextSectionScrap("Chapter");
        Adopt(section, m_project->GetContentFolder());
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        wxRichTextAttr heading;
        heading.SetParagraphStyleName("Heading 1");
        buffer.AddParagraph("Chapter", &heading);
        wxRichTextAttr face;
        face.SetFontFaceName("DejaVu Sans");
        // The range of this paragraph is kept so that only its characters get the face; the
        // heading stays without it. The test later looks for that face in the chapter's markup.
        const wxRichTextRange set = buffer.AddParagraph("Set in the embedded face.");
        buffer.UpdateRanges();
        buffer.SetStyle(set, face, wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
        StyleBareParagraphs(buffer);
        // Stored last, once the styles are complete, since the buffer is local and ends with the
        // constructor.
        section->StoreFromBuffer(buffer);
    }
    // The global hooks go before the members do; otherwise the build host pointer would outlive
    // m_host and reach into the next test.
    ~EpubEmbeddedFontTest() override
    {
        tsProjectManager::SetMessageFunction(nullptr);
        RemoveEpubBookGenerator();
        qbBuildHost::Set(nullptr);
        Close(m_project);
    }

    // Answers each message the project manager would show with OK, so that a test never waits for
    // a user.
    static int Answer(const wxString&, const wxString&, long, wxWindow*) { return wxOK; }

    // The document gets its project and a fresh id before it joins the tree, so it is never a
    // child without them.
    void Adopt(tsDocument* document, tsDocument* parent)
    {
        document->SetProject(m_project.get());
        document->SetId(m_project->TakeNextId());
        parent->AddChild(document, nullptr);
    }

    // The font is adopted before the import, so it already has its project and id when its data is
    // read. The returned pointer lets a test change the properties after a successful import.
    qbFontDocument* AddFont(const wxString& title, const wxString& path)
    {
        auto* font = new qbFontDocument(title);
        Adopt(font, m_project->GetResourcesFolder());
        font->SetLoaded(true);
        EXPECT_TRUE(font->ImportFile(path)) << path;
        return font;
    }

    bool Compile(bool check)
    {
        return qbBookBuilder(*m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), check, nullptr,
                                  nullptr);
    }

    wxString BookPath() const { return m_dir.File("Fonts.epub"); }

    std::vector<wxString> Messages()
    {
        std::vector<wxString> texts;
        ebEpubErrors& messages = m_project->GetAllBuildMessages();
        for (size_t i = 0; i < messages.GetCount(); ++i)
            texts.push_back(messages.Item(i).GetText());
        return texts;
    }

    std::unique_ptr<qbProject> m_project;
    qbBuildConfiguration m_configuration;
    RecordingHost m_host;
};

struct FontCase
{
    const char* version;
    const char* obfuscation;
};

// GoogleTest finds this by its name and the row's namespace and uses it in failure output instead
// of dumping the struct's bytes.
void PrintTo(const FontCase& row, std::ostream* out)
{
    *out << "Epub " << row.version << ", obfuscation " << row.obfuscation;
}

class EpubEmbeddedFontBookTest : public EpubEmbeddedFontTest, public testing::WithParamInterface<FontCase>
{
};

TEST_P(EpubEmbeddedFontBookTest, TheFontTravelsInTheBookAndTheValidatorPassesIt)
{
    ASSERT_TRUE(wxFileName::FileExists(kFontPath)) << "fonts-dejavu-core is not installed";
    const bool obfuscated = wxString(GetParam().obfuscation) == "IDPF";
    qbFontDocument* font = AddFont("DejaVu Sans", kFontPath);
    // Set explicitly because the "@font-face" rule is compared literally with this family and
    // style.
    font->GetProperties().SetFamily("DejaVu Sans");
    font->GetProperties().SetStyle("normal");
    m_configuration.SetString("Epub version", GetParam().version);
    m_configuration.SetString("Obfuscate fonts", GetParam().obfuscation);

    // The build runs the validator itself where it is installed; it must report no error.
    EXPECT_TRUE(Compile(ValidatorInstalled())) << ::testing::PrintToString(Messages());
    for (const wxString& text : Messages())
        EXPECT_FALSE(text.StartsWith("ERROR")) << text;

    std::map<wxString, Bytes> entries = ReadZip(BookPath());
    ASSERT_TRUE(entries.count("OPS/fonts/DejaVuSans.ttf"));
    const Bytes original = FileBytes(kFontPath);
    const Bytes& packed = entries["OPS/fonts/DejaVuSans.ttf"];
    // Mangling changes bytes but not their number. This is an ASSERT because the comparisons below
    // cut both strings at byte 1040.
    ASSERT_EQ(original.size(), packed.size());
    if (obfuscated) {
        // Three views of the same font: the head must differ, the tail must be untouched, and
        // undoing the XOR must give back the whole file.
        EXPECT_NE(original.substr(0, 1040), packed.substr(0, 1040));
        EXPECT_EQ(original.substr(1040), packed.substr(1040));
        EXPECT_TRUE(original == Deobfuscate(packed, kIdentifier)) << "the identifier's key restores the font";
        ASSERT_TRUE(entries.count("META-INF/encryption.xml"));
        const Bytes& encryption = entries["META-INF/encryption.xml"];
        EXPECT_NE(Bytes::npos, encryption.find("Algorithm=\"http://www.idpf.org/2008/embedding\""))
            << encryption;
        EXPECT_NE(Bytes::npos, encryption.find("URI=\"OPS/fonts/DejaVuSans.ttf\"")) << encryption;
    } else {
        EXPECT_TRUE(original == packed);
        EXPECT_FALSE(entries.count("META-INF/encryption.xml"));
    }
    for (const auto& [name, bytes] : entries)
        EXPECT_EQ(Bytes::npos, name.find("_obfuscated")) << name;

    const Bytes& css = entries["OPS/styles.css"];
    // Position 0, not merely found: the rule has to open the style sheet.
    EXPECT_EQ(0u, css.find("@font-face {\n  font-family: \"DejaVu Sans\";\n  font-style: normal;\n"
                           "  src: url(fonts/DejaVuSans.ttf);\n}\n"))
        << css;
    // Text the writer set in the face names it: the rule above is what makes it show.
    EXPECT_NE(Bytes::npos, entries["OPS/section-0001.xhtml"].find("font-family: 'DejaVu Sans';"))
        << entries["OPS/section-0001.xhtml"];
    const Bytes& opf = entries["OPS/content.opf"];
    EXPECT_NE(Bytes::npos,
              opf.find("href=\"fonts/DejaVuSans.ttf\" media-type=\"application/vnd.ms-opentype\""))
        << opf;

    // The validator run here as well, so that its verdict is read independently of the build.
    if (ValidatorInstalled()) {
        // Starts at -1 so that an exit code that was never set cannot pass for success.
        int exitCode = -1;
        wxString report;
        ASSERT_TRUE(RunEpubCheck(BookPath(), exitCode, report));
        EXPECT_EQ(0, exitCode) << report;
        // The separators belong to the search: " / 10 errors / " does not contain " / 0 errors /
        // ".
        EXPECT_TRUE(report.Contains(" / 0 errors / ")) << report;
        EXPECT_FALSE(report.Contains("ERROR")) << report;
        EXPECT_FALSE(report.Contains("FATAL")) << report;
    }
}

INSTANTIATE_TEST_SUITE_P(Books, EpubEmbeddedFontBookTest,
                         testing::Values(FontCase{"2", "(none)"}, FontCase{"2", "IDPF"},
                                         FontCase{"3", "(none)"}, FontCase{"3", "IDPF"}),
                         [](const testing::TestParamInfo<FontCase>& parameter) {
                             return std::string("Epub") + parameter.param.version +
                                    (wxString(parameter.param.obfuscation) == "IDPF" ? "Obfuscated" : "Plain");
                         });

// Three fonts share one source file and each is kept out differently: one by its embed flag, two
// by properties changed after a good import.
TEST_F(EpubEmbeddedFontTest, FontsLeftOutOrDamagedNeverReachTheBook)
{
    const wxString source = m_dir.File("Spare.ttf");
    ASSERT_TRUE(wxCopyFile(kFontPath, source));
    AddFont("Spare", source)->GetProperties().SetEmbed(false);
    qbFontDocument* escaping = AddFont("Escaping", source);
    // The name climbs two folders. The checks below look for the file in the project folder, in
    // the folder above it and among the entries of the book.
    escaping->GetProperties().SetDataFileName("../../escaped.ttf");
    qbFontDocument* lost = AddFont("Lost", source);
    lost->GetProperties().SetDataFileName("fonts/Lost.ttf");
    lost->GetProperties().SetDataId("file 999 1");
    m_configuration.SetString("Epub version", "3");

    // The result is not checked here; the test judges the book and the messages.
    Compile(false);
    std::map<wxString, Bytes> entries = ReadZip(BookPath());
    // Without this, a book that was never written would pass the checks for absent entries.
    ASSERT_FALSE(entries.empty());
    EXPECT_FALSE(entries.count("OPS/fonts/Spare.ttf"));
    EXPECT_FALSE(entries.count("OPS/fonts/Lost.ttf"));
    for (const auto& [name, content] : entries)
        EXPECT_EQ(Bytes::npos, name.find("escaped")) << name;
    EXPECT_FALSE(wxFileName::FileExists(m_dir.File("escaped.ttf")));
    EXPECT_FALSE(wxFileName::FileExists(wxFileName(m_dir.Path()).GetPath() + "/escaped.ttf"));
    const Bytes& css = entries["OPS/styles.css"];
    EXPECT_EQ(Bytes::npos, css.find("Spare")) << css;
    EXPECT_EQ(Bytes::npos, css.find("escaped")) << css;
    EXPECT_EQ(Bytes::npos, css.find("Lost")) << css;
    EXPECT_EQ(Bytes::npos, entries["OPS/content.opf"].find("fonts/")) << entries["OPS/content.opf"];

    std::vector<wxString> damaged;
    for (const wxString& text : Messages())
        if (text.Contains("could not be written"))
            damaged.push_back(text);
    // Exactly two: the font that is not embedded is left out without such a message. The count is
    // asserted before indexing, and the messages come in the order the fonts were added.
    ASSERT_EQ(2u, damaged.size()) << ::testing::PrintToString(Messages());
    EXPECT_TRUE(damaged[0].Contains("the data in Escaping could not be written.")) << damaged[0];
    EXPECT_TRUE(damaged[1].Contains("the data in Lost could not be written.")) << damaged[1];
}

} // namespace
