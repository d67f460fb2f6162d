// The cover of a book compiled in the real program: a project whose configuration names one of its
// cover designs gets, from F7, an Epub whose cover page shows that design.
#include "QuobeProgramDriver.h"

#include "project/cdCoverDesign.h"
#include "project/qbAccessibilitySettings.h"
#include "project/wxRichTextLinkStyles.h"
#include "ui/wxStringTable.h"

#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <map>
#include <sstream>

using namespace quobe::test::program;

namespace {

// A dark green cover with the book's title and author in light text and a gold band.
cdCoverDesign MeadowDesign()
{
    // The background goes in first and the band after it. The two overlap, and the compile test
    // reads the band's colour at a height where both lie, so the band has to end up on top of the
    // green.
    cdCoverDesign design;
    design.SetName(wxT("Meadow"));
    cdGraphicObject background(wxT("Background"), cdOBJECT_GRAPHIC);
    background.m_width = 600;
    background.m_height = 900;
    background.m_style.m_backgroundColour = wxColour(20, 80, 40);
    design.AddObject(background);
    cdGraphicObject band(wxT("Band"), cdOBJECT_GRAPHIC);
    // The band fills the rows 600 to 639 over the full width. It keeps its default left edge, so a
    // point such as (5, 620) lies in it.
    band.m_y = 600;
    band.m_width = 600;
    band.m_height = 40;
    band.m_style.m_backgroundColour = wxColour(230, 180, 40);
    design.AddObject(band);
    // Each tuple gives an object's name, its text, its top edge and its font size. With the common
    // height of 160 the title takes the rows 150 to 309 and the author 680 to 839, so neither
    // touches the band at 600 to 639. Both boxes start at x 40, which leaves the left margin free
    // of letters for reading plain colours.
    for (const auto& [name, text, y, size] :
         {std::tuple<const wxChar*, const wxChar*, int, int>{wxT("Title"), wxT("%TITLE%"), 150, 48},
          std::tuple<const wxChar*, const wxChar*, int, int>{wxT("Author"), wxT("%AUTHOR%"), 680, 28}}) {
        cdGraphicObject object(name, cdOBJECT_TEXT);
        object.m_x = 40;
        object.m_y = y;
        object.m_width = 520;
        object.m_height = 160;
        object.m_text = text;
        // A transparent box leaves the green around the letters, so the text objects add no
        // rectangle of their own to the picture.
        object.m_style.m_backgroundStyle = cdBACKGROUND_TRANSPARENT;
        object.m_style.m_foregroundColour = wxColour(250, 245, 220);
        object.m_style.m_font = wxFont(wxFontInfo(size).Family(wxFONTFAMILY_ROMAN).Bold());
        design.AddObject(object);
    }
    return design;
}

TEST_F(QuobeUserPath, CompileKeyGivesTheBookTheConfiguredCoverDesign)
{
    const wxString path = folder.File("work/Meadow Songs.quobe");
    const wxString book = folder.File("work/Meadow Songs.epub");
    // The callback fills the project before it is stored, and the program started further down
    // then opens that file. The test and the program share the file on disk and no objects in
    // memory.
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("First Song"), wxT("Second Song")}, [](qbProject& project) {
        qbQuobeProjectData& data = project.GetProjectData();
        data.m_basicInfo.SetTitle(wxT("Meadow Songs"));
        data.m_basicInfo.SetAuthor(wxT("Ann Lee"));
        data.m_basicInfo.SetLanguage(wxT("en"));
        data.m_coverDesigns.AddDesign(MeadowDesign());
        // Each configuration is given the same cover settings, so the outcome does not depend on
        // which of them F7 compiles.
        for (int i = 0; i < data.m_configurations.GetCount(); ++i) {
            data.m_configurations.GetItem(i)->SetString(wxT("Cover design"), wxT("Meadow"));
            // PNG keeps colours exactly, which is why the pixels below can be compared for
            // equality. With a lossy format such as JPEG they would need a tolerance, as in the
            // Kindle test further down.
            data.m_configurations.GetItem(i)->SetString(wxT("Cover image format"), wxT("PNG"));
        }
        project.SetModified(true);
    }));
    // The settings have to be in place before the program starts, since it is started once and is
    // expected to work with them from the beginning.
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartProbed({"Meadow Songs.quobe"});
    // The title and then the last section's tree item are awaited, so the project is loaded and
    // listed before F7 is sent. A key sent earlier could reach a window that has no project yet.
    ASSERT_EQ(WaitForTitle(*program, "Meadow Songs - Quobe"), "Meadow Songs - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Second Song\""), "item \"Second Song\""));

    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Screenshot("cover-compiled.png");
    std::map<std::string, std::string> entries = ZipEntries(book);
    // The entry is counted before it is read. Reading a missing name with the map's brackets would
    // insert an empty string, and the failure would then show up later as a bad picture rather
    // than as a missing entry.
    ASSERT_EQ(1u, entries.count("OPS/CoverDesign.png")) << program->Output();
    ASSERT_EQ(1u, entries.count("OPS/CoverPage.xhtml"));
    EXPECT_NE(std::string::npos, entries["OPS/CoverPage.xhtml"].find("src=\"CoverDesign.png\""));
    const std::string& picture = entries["OPS/CoverDesign.png"];
    // The stream reads straight from the string's memory and keeps no copy, so the map entry
    // behind the reference has to stay unchanged while the picture is decoded.
    wxMemoryInputStream bytes(picture.data(), picture.size());
    wxImage cover(bytes, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(cover.IsOk());
    EXPECT_EQ(wxSize(600, 900), cover.GetSize());
    // The point (5, 5) is above the band and left of the text boxes, so it shows the background
    // alone. Reading single points outside the text keeps the check independent of how fonts are
    // drawn on the machine.
    EXPECT_EQ(wxColour(20, 80, 40), wxColour(cover.GetRed(5, 5), cover.GetGreen(5, 5), cover.GetBlue(5, 5)));
    // Row 620 lies within the band's rows 600 to 639, and x 5 is left of the text. Gold here shows
    // that the band was drawn over the background and at its own height.
    EXPECT_EQ(wxColour(230, 180, 40),
              wxColour(cover.GetRed(5, 620), cover.GetGreen(5, 620), cover.GetBlue(5, 620)));
    // Kept beside the screenshots, to be looked at.
    const wxString shots =
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + wxT("/screenshots");
    cover.SaveFile(shots + wxT("/cover-design-in-book.png"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// F7 on a project with a link style, a pronunciation lexicon and a cover: the book passes the
// validator, the section's page carries its default link style for every link and links the
// lexicon, which the book holds.
TEST_F(QuobeUserPath, CompileKeyGivesThePagesTheirLinkStyleAndLexiconBesideTheCover)
{
    const wxString path = folder.File("work/Meadow Names.quobe");
    const wxString book = folder.File("work/Meadow Names.epub");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Names")}, [](qbProject& project) {
        qbQuobeProjectData& data = project.GetProjectData();
        data.m_basicInfo.SetTitle(wxT("Meadow Names"));
        data.m_basicInfo.SetAuthor(wxT("Ann Lee"));
        data.m_basicInfo.SetLanguage(wxT("en"));
        data.m_coverDesigns.AddDesign(MeadowDesign());
        for (int i = 0; i < data.m_configurations.GetCount(); ++i) {
            data.m_configurations.GetItem(i)->SetString(wxT("Cover design"), wxT("Meadow"));
            // Pronunciation lexicons linked from a page belong to EPUB 3, so the version is set
            // for each configuration that F7 might compile.
            data.m_configurations.GetItem(i)->SetString(wxT("Epub version"), wxT("3"));
        }
        wxRichTextLinkStyle quiet;
        quiet.m_name = wxT("Quiet");
        // The underlining of selector 0 is the one thing this style sets. The page is later
        // expected to carry it as the "a:link" rule with "text-decoration: none".
        quiet.GetSelector(0).m_underliningMode = wxRichTextLinkStyleSelector::ModeNone;
        data.m_linkStyles.AddLinkStyle(quiet);
        wxStringTable names(wxT("Names"));
        // The key is the written word and the value its pronunciation. The key is what the test
        // later looks for, as the grapheme in the book's lexicon.
        names.SetString(wxT("Ann"), wxT("\u00e6n"));
        data.m_stringTables.AddTable(names);
        auto lexicon = std::make_unique<qbEpubLexicon>();
        lexicon->m_type = 1;
        lexicon->m_language = wxT("en");
        // The lexicon refers to its words by the name of the string table, so this has to match
        // the name given to the table above. The language set here is also the ending of the
        // expected file name, "lexicon1-en.pls".
        lexicon->m_projectStringTable = wxT("Names");
        // The list takes over the lexicon through the move, and the local pointer is null
        // afterwards. Fields have to be set before this point.
        data.m_accessibilitySettings.m_lexicons.push_back(std::move(lexicon));

        auto* section = wxDynamicCast(FindTitled(project.GetProjectRoot(), wxT("Names")), qbTextSectionScrap);
        // The cast gives null both when no item has the title and when the item found is of
        // another type, so one check covers the two cases before the section is used.
        ASSERT_NE(nullptr, section);
        wxRichTextBuffer buffer;
        buffer.AddParagraph(wxT("Names"));
        wxRichTextAttr link;
        link.SetURL(wxT("https://example.org/names"));
        buffer.AddParagraph(wxT("Ann wrote the list."));
        // The paragraph just added is the buffer's last child, at index count minus one. The link
        // has to go into that paragraph as a text run of its own, because its URL must not cover
        // the words before it.
        auto* paragraph =
            wxDynamicCast(buffer.GetChild(buffer.GetChildCount() - 1), wxRichTextParagraph);
        // The paragraph owns the new run from here on and deletes it with its other children. The
        // attribute is passed by pointer, and the run carries just the URL, so any styling of the
        // link must come from the section.
        paragraph->AppendChild(new wxRichTextPlainText(wxT(" More names"), paragraph, &link));
        // Appending a child does not renumber the text positions. Without this step the ranges of
        // the paragraph and the buffer would not count the appended run when the section is
        // stored.
        buffer.UpdateRanges();
        section->SetLoaded(true);
        // The default link style is kept in the section's properties, apart from its text. The
        // link in the text names no style, so the rule found in the page can be traced to this
        // setting.
        section->GetProperties().m_defaultLinkStyle = wxT("Quiet");
        section->StoreFromBuffer(buffer);
        section->SetModified(true);
        project.SetModified(true);
    }));
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartProbed({"Meadow Names.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Meadow Names - Quobe"), "Meadow Names - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Names\""), "item \"Names\""));

    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Screenshot("link-style-lexicon-compiled.png");
    std::map<std::string, std::string> entries = ZipEntries(book);
    ASSERT_EQ(1u, entries.count("OPS/CoverPage.xhtml")) << ::testing::PrintToString(entries);
    ASSERT_EQ(1u, entries.count("OPS/lexicon1-en.pls"));
    EXPECT_TRUE(Contains(entries["OPS/lexicon1-en.pls"], "<grapheme>Ann</grapheme>"));
    std::string page;
    // The page is found by its words, so the test does not depend on the number in its file name.
    // Should several pages match, the last one by name is kept, and with no match the text stays
    // empty and the next check fails.
    for (const auto& [name, text] : entries)
        if (Contains(name, "section-") && Contains(text, "Ann wrote the list."))
            page = text;
    ASSERT_FALSE(page.empty()) << ::testing::PrintToString(entries);
    EXPECT_TRUE(Contains(page, "a:link { text-decoration: none; }")) << page;
    // The rule has to be written for links in general, with no class name marker left over in the
    // page's style text.
    EXPECT_FALSE(Contains(page, "$CLASSNAME$")) << page;
    // The page and the lexicon both lie in the OPS folder of the book, so the link is expected to
    // name the bare file with no path before it.
    EXPECT_TRUE(Contains(page, "<link rel=\"pronunciation\" type=\"application/pls+xml\" hreflang=\"en\" "
                               "href=\"lexicon1-en.pls\"/>"))
        << page;

    // The status starts at -1, so a zero must have been set by the call. When ValidateBook returns
    // false these checks are passed over and the test goes on. The report is searched as well, so
    // a warning fails the test even when the status is zero.
    int status = -1;
    std::string report;
    if (ValidateBook(book, status, report)) {
        EXPECT_EQ(0, status) << report;
        EXPECT_FALSE(Contains(report, "ERROR(")) << report;
        EXPECT_FALSE(Contains(report, "WARNING(")) << report;
    }
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// The first line of the tree after the prefix line that holds the part.
// The lines of the project properties dialog, as one text.
std::string PropertiesDialogLines(const std::string& tree)
{
    // LinesBelow gives separate lines. Joined again with line ends they form a smaller tree that
    // LineWithAll can search, which keeps a control of the same label in another window from being
    // taken for the dialog's.
    std::string text;
    for (const std::string& line : LinesBelow(tree, "top qbProjectPropertiesDialog"))
        text += line + "\n";
    return text;
}

// Closes the project properties shown in the tree with their OK button.
void ClickPropertiesOK(const std::string& tree)
{
    // The tree is cut at the dialog, so an OK button listed earlier for another window is not
    // picked. The tree must hold the dialog: without it, find gives npos and substr throws
    // std::out_of_range.
    const auto [x, y] = ClickPoint(OKButtonLine(tree.substr(tree.find("top qbProjectPropertiesDialog"))));
    // A fatal failure leaves this function but not the test that called it. That is why the calls
    // are wrapped in ASSERT_NO_FATAL_FAILURE, which stops the test as well.
    ASSERT_FALSE(x.empty()) << tree;
    Xdo({"mousemove", "--sync", x, y});
    Xdo({"click", "1"});
}

// Returns the first line holding the part, counted from the first place where the prefix occurs,
// with the prefix's own line included. The search runs on to the end of the tree and does not stop
// where that window's lines end. A missing prefix gives an empty stream, the loop reads nothing,
// and the result is an empty string, as it is when no line holds the part.
std::string LineAfter(const std::string& tree, const std::string& prefix, const std::string& part)
{
    const size_t start = tree.find(prefix);
    std::istringstream in(start == std::string::npos ? std::string() : tree.substr(start));
    std::string line;
    while (std::getline(in, line))
        if (Contains(line, part))
            return line;
    return std::string();
}

// F4 opens the project properties on the configurations; Design Cover opens them on the cover that
// the configuration names, with its picture; a design added there is in the saved project.
TEST_F(QuobeUserPath, DesignCoverAndF4OpenTheProjectPropertiesWhereTheyBelong)
{
    const wxString path = folder.File("work/Meadow Songs.quobe");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("First Song")}, [](qbProject& project) {
        qbQuobeProjectData& data = project.GetProjectData();
        data.m_basicInfo.SetTitle(wxT("Meadow Songs"));
        data.m_basicInfo.SetAuthor(wxT("Ann Lee"));
        // This design stands first in the list and is not the one the configurations name. If
        // Design Cover merely showed the first design, "Plain" would be chosen and the wait for
        // "Meadow" would fail.
        cdCoverDesign plain;
        plain.SetName(wxT("Plain"));
        data.m_coverDesigns.AddDesign(plain);
        data.m_coverDesigns.AddDesign(MeadowDesign());
        for (int i = 0; i < data.m_configurations.GetCount(); ++i)
            data.m_configurations.GetItem(i)->SetString(wxT("Cover design"), wxT("Meadow"));
        project.SetModified(true);
    }));
    auto program = StartProbed({"Meadow Songs.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Meadow Songs - Quobe"), "Meadow Songs - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"First Song\""), "item \"First Song\""));

    Xdo({"key", "F4"});
    std::string tree = WaitForTreeLine(*program, "top qbProjectPropertiesDialog");
    ASSERT_TRUE(Contains(tree, "top qbProjectPropertiesDialog")) << tree << program->Output();
    const std::string configurations =
        LineAfter(tree, "top qbProjectPropertiesDialog", "window qbConfigurationPanel");
    EXPECT_TRUE(Contains(configurations, "shown=1")) << tree;
    Screenshot("properties-from-f4.png");
    // The first dialog is closed and the main window awaited before the next command, so that the
    // second opening is a fresh one and its page does not come from the first.
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program, 30)) << WindowTree(*program);

    // 1270 is the command of Book > Design Cover, sent through the probe rather than by mouse or
    // key.
    ASSERT_TRUE(ProbeRequest(*program, "command", "1270"));
    // Waiting for the chosen design rather than for the dialog alone makes sure that the cover
    // page has been filled before its lines are read.
    tree = WaitForTreeLine(*program, "chosen=\"Meadow\"");
    ASSERT_TRUE(Contains(tree, "top qbProjectPropertiesDialog")) << tree << program->Output();
    EXPECT_TRUE(Contains(LineAfter(tree, "top qbProjectPropertiesDialog", "window qbPropertiesDialogCoverPage"),
                         "shown=1"))
        << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("properties-cover-page.png");

    const std::string add =
        LineAfter(tree, "top qbProjectPropertiesDialog", "tip=\"Add a cover design.\"");
    const auto [x, y] = ClickPoint(add);
    ASSERT_FALSE(x.empty()) << tree;
    Xdo({"mousemove", "--sync", x, y});
    Xdo({"click", "1"});
    tree = WaitForTreeLine(*program, "top wxTextEntryDialog");
    ASSERT_TRUE(Contains(tree, "top wxTextEntryDialog")) << tree;
    EXPECT_TRUE(Contains(LineStarting(tree, "top wxTextEntryDialog"), "New Cover Design")) << tree;
    // The keys go to whichever window has the focus, so the name is typed after the entry dialog
    // has been seen in the tree.
    Xdo({"type", "--delay", "40", "Dusk"});
    Xdo({"key", "Return"});
    tree = WaitForTreeLine(*program, "chosen=\"Dusk\"");
    ASSERT_TRUE(Contains(tree, "chosen=\"Dusk\"")) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("properties-cover-added.png");
    ASSERT_NO_FATAL_FAILURE(ClickPropertiesOK(tree));
    ASSERT_TRUE(WaitForActiveMainWindow(*program, 30)) << WindowTree(*program);

    // OK changes the open project, and saving writes it to the file. The main window has to be
    // active by now, as the key would otherwise go to the dialog.
    Xdo({"key", "ctrl+s"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    qbQuobeProjectData data;
    // The file is read after the program has ended, so the designs found come from what was saved.
    // "Meadow" is looked for too, because adding a design must not replace one that was there.
    ASSERT_TRUE(StoredProjectData(path, data));
    EXPECT_NE(nullptr, data.m_coverDesigns.FindDesign(wxT("Dusk")));
    EXPECT_NE(nullptr, data.m_coverDesigns.FindDesign(wxT("Meadow")));
}

// In a project without cover designs, Create From Image File makes the design the configuration
// names from the picture; the configuration's drop-down then offers the project's designs.
TEST_F(QuobeUserPath, CreateFromImageFileMakesTheFirstDesignAndTheConfigurationListsTheDesigns)
{
    const wxString path = folder.File("work/Bare.quobe");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("One")}));
    const wxString picture = folder.File("work/cover.png");
    // The test writes the picture itself, and wxImage can save a PNG only with its handler
    // registered. The lookup avoids a second registration, and wxImage owns the handler once it is
    // added.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image(300, 450);
    image.SetRGB(wxRect(0, 0, 300, 450), 30, 60, 150);
    ASSERT_TRUE(image.SaveFile(picture, wxBITMAP_TYPE_PNG));

    auto program = StartProbed({"Bare.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Bare - Quobe"), "Bare - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"One\""), "item \"One\""));
    // Book > Design Cover.
    ASSERT_TRUE(ProbeRequest(*program, "command", "1270"));
    std::string tree = WaitForTreeLine(*program, "Crea&te From Image File");
    // The ampersand belongs to the button's label, where it marks the access key, so the text has
    // to be matched with it. The search is limited to the dialog's own lines.
    const std::string create =
        LineWithAll(PropertiesDialogLines(tree), {"window wxButton", "Crea&te From Image File", " at="});
    ASSERT_FALSE(create.empty()) << tree;
    // No design is chosen at the start. The "Default Cover" seen later must therefore come from
    // the picture, and since no name is typed, the program supplies that name.
    EXPECT_TRUE(Contains(LineWithAll(tree, {"window wxChoice", "Select a cover"}), "chosen=\"\"")) << tree;
    const auto [x, y] = ClickPoint(create);
    Xdo({"mousemove", "--sync", x, y});
    Xdo({"click", "1"});
    ASSERT_NO_FATAL_FAILURE(ChooseFile(*program, "Browse for Image", Utf8(picture)));
    tree = WaitForTreeLine(*program, "chosen=\"Default Cover\"");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("cover-made-from-a-picture.png");
    ASSERT_TRUE(Contains(tree, "chosen=\"Default Cover\"")) << tree;

    // The configurations page: its "Cover design" row offers the design.
    // The dialog's own page list: the help palette has a "Configurations" item of its own.
    const std::string page =
        LineWithAll(TreeFrom(tree, "top qbProjectPropertiesDialog"), {"item \"Configurations\"", " at="});
    ASSERT_FALSE(page.empty()) << tree;
    const auto [px, py] = ClickPoint(page);
    Xdo({"mousemove", "--sync", px, py});
    Xdo({"click", "1"});
    WaitForTreeLine(*program, "window wxSearchCtrl");
    // The row is reached by typing its name after ctrl+f, which spares the test any scrolling
    // through the list. The tree is read again once it shows the row.
    Xdo({"key", "--clearmodifiers", "ctrl+f"});
    Xdo({"type", "--delay", "20", "Cover design"});
    tree = WaitForTreeLine(*program, "row=\"Cover design\"");
    const std::string row = LineWithAll(tree, {"row=\"Cover design\""});
    Screenshot("configuration-cover-design-row.png");
    // The test never sets this value. It shows that creating the design also made the
    // configuration name it.
    EXPECT_TRUE(Contains(row, "value=\"Default Cover\"")) << row;
    EXPECT_TRUE(Contains(row, "choices=\"(none)|Default Cover\"")) << row;

    ASSERT_NO_FATAL_FAILURE(ClickPropertiesOK(tree));
    ASSERT_TRUE(WaitForActiveMainWindow(*program, 30)) << WindowTree(*program);
    Xdo({"key", "ctrl+s"});
    EXPECT_EQ(WaitForTitle(*program, "Bare - Quobe"), "Bare - Quobe");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    qbQuobeProjectData data;
    ASSERT_TRUE(StoredProjectData(path, data));
    const cdCoverDesign* made = data.m_coverDesigns.FindDesign(wxT("Default Cover"));
    ASSERT_NE(nullptr, made);
    // A design of the right name could still be empty, so it is also checked to hold something
    // that can be seen.
    EXPECT_TRUE(made->HasVisibleObjects());
}

} // namespace

namespace {

// What calibre's ebook-meta says of a book, and the cover it takes out of it into cover.
std::string BookMetadata(const wxString& book, const wxString& cover)
{
    ChildOptions options;
    options.noInput = true;
    // The output file is named after the book, so reports on different books do not overwrite each
    // other.
    options.output = Utf8(book) + ".meta.txt";
    ChildProcess meta("/usr/bin/ebook-meta", {Utf8(book), "--get-cover=" + Utf8(cover)}, options);
    // The text returned on a timeout has no "Name : value" line, so MetadataLine finds nothing in
    // it and the caller's check fails with this text in its message.
    if (!meta.WaitForExit(120))
        return "(ebook-meta did not finish)";
    return meta.Output();
}

// The value of the "Name : value" line of ebook-meta's report, empty when it has none.
std::string MetadataLine(const std::string& report, const std::string& name)
{
    std::istringstream in(report);
    std::string line;
    while (std::getline(in, line)) {
        // A line counts when it starts with the name and has a colon, and the first such line
        // wins. "Title     : Meadow Tales" is cut after its first colon to " Meadow Tales", and
        // the leading blanks are then erased. Later colons stay in the value, and a value of
        // blanks alone becomes empty.
        if (line.rfind(name, 0) == 0 && line.find(':') != std::string::npos) {
            std::string value = line.substr(line.find(':') + 1);
            value.erase(0, value.find_first_not_of(' '));
            return value;
        }
    }
    return std::string();
}

} // namespace

// A writer's first F7 with Kindle books on and no KindleGen on the machine: the program makes the
// Kindle book with calibre's ebook-convert at once, rather than fail and ask for another compile,
// and the Kindle book carries the Epub's cover, its author and the first of its titles only.
TEST_F(QuobeUserPath, FirstCompileWithoutKindleGenMakesTheKindleBookWithCoverAuthorAndOneTitle)
{
    // Both tools are needed: the program converts with ebook-convert, and the test reads the
    // result with ebook-meta. Without either one the test is skipped rather than failed.
    if (!wxFileName::FileExists("/usr/bin/ebook-convert") || !wxFileName::FileExists("/usr/bin/ebook-meta"))
        GTEST_SKIP() << "calibre is not installed (scripts/setup-deps.sh installs it)";
    const wxString path = folder.File("work/Meadow Tales.quobe");
    const wxString epub = folder.File("work/Meadow Tales.epub");
    const wxString kindle = folder.File("work/Meadow Tales.mobi");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("First Tale")}, [](qbProject& project) {
        qbQuobeProjectData& data = project.GetProjectData();
        data.m_basicInfo.SetTitle(wxT("Meadow Tales"));
        data.m_basicInfo.m_title.AddInstance();
        // The second title exists only after AddInstance, at index 1. It is there to be left out:
        // the book's package must carry the first title and not this one.
        data.m_basicInfo.m_title.m_instances[1].SetValue(wxT("Value"), wxT("Tales of the Meadow"));
        data.m_basicInfo.SetAuthor(wxT("Ann Lee"));
        data.m_basicInfo.SetLanguage(wxT("en"));
        data.m_coverDesigns.AddDesign(MeadowDesign());
        for (int i = 0; i < data.m_configurations.GetCount(); ++i) {
            data.m_configurations.GetItem(i)->SetString(wxT("Cover design"), wxT("Meadow"));
            data.m_configurations.GetItem(i)->SetFormatEnabled(wxT("mobi"), true);
        }
        project.SetModified(true);
    }));
    // A new user's settings: the Kindle converter not decided, the KindleGen command as installed.
    WriteUserConfig("[Files]\nMobiGenCommand=kindlegen\n");
    auto program = StartProbed({"Meadow Tales.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Meadow Tales - Quobe"), "Meadow Tales - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"First Tale\""), "item \"First Tale\""));

    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, kindle, 240)) << WindowTree(*program) << program->Output();
    ASSERT_TRUE(WaitForFile(*program, epub, 30));
    const std::string said = WaitForTreeLine(*program, "configured calibre's ebook-convert", 30);
    Screenshot("kindle-first-compile.png");
    EXPECT_TRUE(Contains(said, "configured calibre's ebook-convert")) << WindowTree(*program);
    const std::string tree = WindowTree(*program);
    EXPECT_FALSE(Contains(tree, "Build failed")) << tree;
    EXPECT_FALSE(Contains(tree, "compiling your file again")) << tree;

    // The Epub made beside it is a Kindle target too: one title.
    const std::string package = ZipEntries(epub)["OPS/content.opf"];
    EXPECT_TRUE(Contains(package, ">Meadow Tales</dc:title>")) << package;
    EXPECT_FALSE(Contains(package, "Tales of the Meadow")) << package;

    const wxString cover = folder.File("work/kindle-cover.jpg");
    const std::string report = BookMetadata(kindle, cover);
    EXPECT_EQ("Meadow Tales", MetadataLine(report, "Title")) << report;
    // ebook-meta may add the sorting form of the name after the author, as in "Ann Lee [Lee,
    // Ann]". The first seven characters are exactly "Ann Lee".
    EXPECT_EQ("Ann Lee", MetadataLine(report, "Author(s)").substr(0, 7)) << report;
    wxImage picture;
    {
        // Loading errors are kept out of the log for this block alone. A failed load is still
        // caught, by the IsOk check after it.
        wxLogNull quiet;
        picture.LoadFile(cover);
    }
    ASSERT_TRUE(picture.IsOk()) << report;
    // The design's dark green, as the cover's top corner shows it.
    EXPECT_NEAR(20, picture.GetRed(5, 5), 12);
    // The cover is a JPEG here, which alters colours slightly, so a difference of up to 12 is
    // accepted: 68 to 92 for the green, and 8 to 32 for the red above.
    EXPECT_NEAR(80, picture.GetGreen(5, 5), 12);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
