// The faces of a Word document imported into a project, as the writer's settings replace those the
// machine lacks: the method and the table of replacements come from the program's settings and its
// tables, read through the project manager, which needs a display.

#include "DocumentImportFixture.h"
#include "ImportTestFiles.h"

#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectManager.h"
#include "import/DocumentImport.h"
#include "ui/wxStringTable.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sstream.h>

#include <memory>
#include <string>

using namespace quobe::test;

namespace {

// A style of that name in a face no machine has.
std::string ChapterInAGoneFace(const std::string& styleName)
{
    const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    return MinimalWordPackage(
        "<?xml version=\"1.0\"?><w:document " + w +
            "><w:body><w:p><w:pPr><w:pStyle w:val=\"ChapterTitle\"/></w:pPr><w:r><w:t>Chapter</w:t></w:r></w:p>"
            "</w:body></w:document>",
        {{"word/styles.xml", "<?xml version=\"1.0\"?><w:styles " + w +
                                 "><w:style w:type=\"paragraph\" w:styleId=\"ChapterTitle\"><w:name w:val=\"" +
                                 styleName + "\"/><w:rPr><w:rFonts w:ascii=\"Gone Face\"/></w:rPr></w:style></w:styles>"}});
}

class WordFontsImportTest : public DocumentImportFixture
{
protected:
    // The face the imported style has, wherever the import put it. Each import brings a style of
    // its own: one the project already has keeps its face.
    wxString ImportedFace(const std::string& settingsText, const std::string& styleName)
    {
        const std::string bytes = ChapterInAGoneFace(styleName);
        {
            wxFFile file(In("chapter.docx"), "wb");
            if (!file.IsOpened() || file.Write(bytes.data(), bytes.size()) != bytes.size())
                return "(not written)";
        }
        std::unique_ptr<tsProjectManager> own;
        if (!tsProjectManager::Get())
            own = std::make_unique<tsProjectManager>();
        tsProjectManager* manager = tsProjectManager::Get();
        wxConfigBase* previous = manager->GetConfig();
        wxStringInputStream seeded(settingsText);
        wxFileConfig settings(seeded);
        manager->SetConfig(&settings, false);
        qbTextSectionScrap* section =
            ImportWordDocument(In("chapter.docx"), m_content, m_data, nullptr, nullptr, false, m_messages);
        manager->SetConfig(previous, false);
        if (!section)
            return "(not imported)";
        for (wxRichTextStyleSheet* sheet : {section->GetOwnStyleSheet(), m_project->FindStyleSheet("Default Style Sheet")})
            if (wxRichTextParagraphStyleDefinition* style = sheet ? sheet->FindParagraphStyle(styleName) : nullptr)
                return style->GetStyle().GetFontFaceName();
        return "(no style)";
    }
};

// The method "always" takes the table's first choice whether or not it is installed, so the rows
// hold on any machine.
TEST_F(WordFontsImportTest, TheWritersMethodAndTableReplaceTheFaces)
{
    wxStringTables tables;
    wxStringTable replacements("Word fonts");
    replacements.SetString("Gone Face", "Any Face, Other Face");
    tables.AddTable(replacements);
    const wxStringTables* before = qbProject::GetGlobalStringTables();
    qbProject::SetGlobalStringTables(&tables);

    struct Case
    {
        const char* what;
        std::string settings;
        const char* face;
    };
    const Case cases[] = {
        {"never", "[Misc]\nImportFontSubstitutionMethod=0\n[Files]\nFontSubstitutionTableNameFileImport=Word fonts\n",
         "Gone Face"},
        {"always, with the writer's table",
         "[Misc]\nImportFontSubstitutionMethod=1\n[Files]\nFontSubstitutionTableNameFileImport=Word fonts\n", "Any Face"},
        {"always, no table chosen", "[Misc]\nImportFontSubstitutionMethod=1\n", "Times New Roman"},
        {"always, a table the program does not have",
         "[Misc]\nImportFontSubstitutionMethod=1\n[Files]\nFontSubstitutionTableNameFileImport=Gone\n",
         "Times New Roman"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        EXPECT_EQ(ImportedFace(item.settings, std::string("Chapter ") + item.what), item.face) << m_messages;
    }
    qbProject::SetGlobalStringTables(before);
}

} // namespace
