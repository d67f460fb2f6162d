/*
 * Builds repeatable books from a seeded number generator, as sections of a project or as HTML
 * pages. Each chapter is first drawn as a plan; one walk over the plan then drives a visitor that
 * writes either rich text or HTML, so equal seeds give both forms the same text. The order of the
 * random draws is thus part of the result: one draw more or less changes everything after it.
 * Another path fills a project with many short sections, and a wrapper sets up and takes down what
 * a new project on disk needs around a filling callback.
 */
#include "testbook/TestBook.h"

#include "documents/TextDocumentTypes.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectSQLStorage.h"
#include "project/ProjectDocumentTypes.h"
#include "project/qbModule.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsRootDocument.h"
#include "project/qbProject.h"
#include "richtextutils/ContainerText.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace quobe::bench {
namespace {

// Picked by index modulo the array size, so adding or removing a word changes the generated text,
// not only where that word stood. Entries are plain ASCII, as they are converted without naming an
// encoding.
const char* const kWords[] = {
    "the",      "of",       "and",      "a",        "to",       "in",       "was",      "he",       "that",
    "it",       "his",      "her",      "with",     "as",       "had",      "for",      "she",      "on",
    "at",       "by",       "not",      "but",      "from",     "they",     "were",     "which",    "this",
    "all",      "one",      "there",    "would",    "been",     "when",     "their",    "out",      "into",
    "some",     "them",     "could",    "time",     "more",     "what",     "about",    "then",     "over",
    "only",     "little",   "house",    "river",    "morning",  "window",   "letter",   "garden",   "silence",
    "question", "evening",  "road",     "remember", "quietly",  "suddenly", "between",  "without",  "against",
    "harbour",  "lantern",  "winter",   "summer",   "stranger", "kitchen",  "mountain", "promise",  "shadow",
    "whisper",  "journey",  "village",  "station",  "stairs",   "ancient",  "bright",   "careful",  "distant",
    "gentle",   "heavy",    "narrow",   "patient",  "restless", "weary",    "golden",   "walked",   "looked",
    "turned",   "listened", "answered", "waited",   "wondered", "noticed",  "carried",  "opened",   "closed",
    "followed", "smiled",   "laughed",  "hurried",  "thought",  "believed", "forgot",   "returned", "watched",
};
// These hold accented letters and so go through FromUTF8 where they are used.
const char* const kNames[] = {"Zoë",    "José",   "Renée",  "Björn", "François", "Chloé",
                              "Søren",  "Ines",   "Núñez",  "Anaïs", "Jürgen",   "Małgorzata",
                              "Dvořák", "Élodie", "Mateus", "Ørsted"};
// Pictures are numbered 0 to 5 in the code and picture-1.png to picture-6.png on disk.
const int kPictureCount = 6;

// A small linear congruential generator: the same sequence on every platform and library.
class Random
{
public:
    // The multiplication spreads neighbouring seeds apart, which matters because the list
    // generators are seeded with consecutive numbers. Seed 0 gives state 1.
    explicit Random(uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    uint32_t Next()
    {
        // Relies on unsigned arithmetic wrapping at 32 bits.
        m_state = m_state * 1664525u + 1013904223u;
        // Drops the low eight bits, which repeat after short periods in a generator of this kind.
        // Results are below 2^24.
        return m_state >> 8;
    }
    // Gives 0 to limit - 1. The limit must be positive, as it is the divisor.
    int Below(int limit) { return static_cast<int>(Next() % static_cast<uint32_t>(limit)); }

private:
    uint32_t m_state;
};

// One sentence: its words, and how it is emphasised (0 none, 1 emphasis, 2 strong).
struct Sentence
{
    wxString text;
    // Counts the words drawn; a dash between two words is not one of them.
    int words = 0;
    int emphasis = 0;
};

// Draws in a fixed order: length, quotation, then each word with the gap before it, then the
// ending and the emphasis. Moving a draw changes this sentence and all that follow from the same
// generator.
Sentence MakeSentence(Random& random)
{
    Sentence sentence;
    // 9 to 16 words.
    const int length = 9 + random.Below(8);
    const bool quoted = random.Below(6) == 0;
    wxString text = quoted ? wxString::FromUTF8("“") : wxString();
    for (int i = 0; i < length; ++i) {
        wxString word = random.Below(14) == 0 ? wxString::FromUTF8(kNames[random.Below(WXSIZEOF(kNames))])
                                              : wxString(kWords[random.Below(WXSIZEOF(kWords))]);
        // Works on characters, not bytes, so a name such as Élodie keeps its first letter whole.
        // For the one-letter word "a" the remainder is simply empty.
        if (i == 0)
            word = word.Left(1).Upper() + word.Mid(1);
        // The first word has no gap before it and makes no draw for one.
        if (i > 0)
            text += random.Below(25) == 0 ? wxString::FromUTF8(" — ") : wxString(" ");
        text += word;
    }
    // Of twelve outcomes one gives an ellipsis, one a question mark and ten a full stop.
    const int ending = random.Below(12);
    text += ending == 0 ? wxString::FromUTF8("…") : ending == 1 ? wxString("?") : wxString(".");
    if (quoted)
        text += wxString::FromUTF8("”");
    sentence.text = text;
    sentence.words = length;
    // One sentence in twenty on average is emphasised and one is strong; the other eighteen stay
    // plain.
    const int marked = random.Below(20);
    sentence.emphasis = marked == 0 ? 1 : marked == 1 ? 2 : 0;
    return sentence;
}

// A paragraph of several sentences.
std::vector<Sentence> MakeParagraph(Random& random)
{
    std::vector<Sentence> sentences;
    // 5 to 8 sentences, hence between 45 and 128 words.
    const int count = 5 + random.Below(4);
    for (int i = 0; i < count; ++i)
        sentences.push_back(MakeSentence(random));
    return sentences;
}

// The plan of one chapter, shared by the project and the HTML forms so that both hold the same
// text.
struct ChapterPlan
{
    wxString title;
    // Runs parallel to subheadingAt: entry i is the text that goes before paragraph
    // subheadingAt[i].
    std::vector<wxString> subheadings;
    // Paragraphs in order; a paragraph index where a subheading comes before it.
    std::vector<std::vector<Sentence>> paragraphs;
    // Must be ascending and below the paragraph count, because WalkPlan waits for one position at
    // a time and would never get past one it missed.
    std::vector<int> subheadingAt;
    std::vector<bool> footnoteAfter;
    // One entry for each paragraph; an empty string means that the paragraph has no footnote.
    std::vector<wxString> notes;
    bool table = false;
    bool list = false;
    bool pictures = false;
};

// Makes all the main generator's draws for a chapter, so that the generator stands at the same
// place for the next chapter whatever the visitor does with the plan.
ChapterPlan PlanChapter(int number, Random& random)
{
    ChapterPlan plan;
    plan.title = wxString::Format("Chapter %d", number);
    // 58 to 66 paragraphs.
    const int paragraphs = 58 + random.Below(9);
    for (int s = 0; s < 3; ++s) {
        // Places the subheadings at the quarters, rounded down: 58 paragraphs give 14, 29 and 43.
        // None falls on paragraph 0, so text always stands between the title and the first
        // subheading.
        plan.subheadingAt.push_back((s + 1) * paragraphs / 4);
        // Only the first word of the sentence is kept, but all its draws are used up.
        plan.subheadings.push_back(MakeSentence(random).text.BeforeFirst(' ') + " " +
                                   wxString(kWords[random.Below(WXSIZEOF(kWords))]));
    }
    for (int p = 0; p < paragraphs; ++p) {
        plan.paragraphs.push_back(MakeParagraph(random));
        const bool note = random.Below(9) == 0;
        plan.footnoteAfter.push_back(note);
        // The sentence is drawn only when there is a note, so the number of draws differs between
        // paragraphs.
        plan.notes.push_back(note ? MakeSentence(random).text : wxString());
    }
    // The extras depend on the chapter number alone and make no draw. Chapter 5 gets a list,
    // chapter 10 a list and pictures, chapter 20 all three; 200 chapters hold 10 tables, 40 lists
    // and 40 pictures.
    plan.table = number % 20 == 0;
    plan.list = number % 5 == 0;
    plan.pictures = number % 10 == 0;
    return plan;
}

// Size and red shade grow with the index, so the pictures differ: index 0 is 48 by 32 with red 0,
// index 5 is 88 by 52 with red 200. The green and blue ramps wrap round at 256.
wxImage MakePicture(int index)
{
    wxImage image(48 + 8 * index, 32 + 4 * index);
    const unsigned char shade = static_cast<unsigned char>(40 * index);
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            image.SetRGB(x, y, shade, static_cast<unsigned char>((x * 5) & 0xFF),
                         static_cast<unsigned char>(y * 7));
    return image;
}

// Sets the style by name only and leaves fonts and sizes to the style. The buffer owns the
// paragraph once it is appended.
void AddStyledParagraph(wxRichTextBuffer& buffer, const wxString& text, const wxString& style)
{
    wxRichTextAttr attr;
    attr.SetParagraphStyleName(style);
    buffer.AppendChild(new wxRichTextParagraph(text, &buffer, &attr));
}

// The text goes into a layout box, the footnote copies the box and writes itself to a special
// object, and that object is stored in a field. Only the field outlives the call; the paragraph
// owns it.
void AddFootnote(wxRichTextParagraph* paragraph, const wxString& noteText)
{
    wxRichTextParagraphLayoutBox note;
    note.AddParagraph(noteText);
    wxRichTextFootnote footnote;
    footnote.CopyFrom(&note);
    wxRichTextSpecialObject special;
    special.SetTemplateName("footnote");
    footnote.WriteToObject(special);
    auto* field = new wxRichTextField("footnote", paragraph);
    special.StoreInObject(field, true);
    // Naming the paragraph as parent in the constructor does not make the field its child; this
    // does.
    paragraph->AppendChild(field);
}

void AddProse(wxRichTextBuffer& buffer, const std::vector<Sentence>& sentences, const wxString& note,
              TestBookCounts& counts)
{
    auto* paragraph = new wxRichTextParagraph(&buffer);
    wxRichTextAttr body;
    body.SetParagraphStyleName("Body Text");
    paragraph->SetAttributes(body);
    for (size_t i = 0; i < sentences.size(); ++i) {
        const Sentence& sentence = sentences[i];
        wxRichTextAttr attr;
        if (sentence.emphasis == 1)
            attr.SetFontStyle(wxFONTSTYLE_ITALIC);
        else if (sentence.emphasis == 2)
            attr.SetFontWeight(wxFONTWEIGHT_BOLD);
        // Each sentence is a text run of its own, so emphasis covers exactly one sentence. The
        // separating space belongs to the later run and shares its emphasis, while the HTML form
        // puts it outside the tags.
        paragraph->AppendChild(new wxRichTextPlainText((i ? " " : "") + sentence.text, paragraph, &attr));
        // Footnote words are left out of this total.
        counts.words += sentence.words;
    }
    if (!note.empty()) {
        AddFootnote(paragraph, note);
        ++counts.footnotes;
    }
    buffer.AppendChild(paragraph);
    // Counts prose only, not headings, list items or table cells.
    ++counts.paragraphs;
}

void AddTable(wxRichTextBuffer& buffer, int chapter)
{
    // Every paragraph has a style, as the editor gives it.
    wxRichTextAttr body;
    body.SetParagraphStyleName("Body Text");
    auto* holder = new wxRichTextParagraph(&buffer, &body);
    auto* table = new wxRichTextTable(holder);
    // The size must agree with the row and column loops here and with the table in the HTML form.
    table->CreateTable(4, 3);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column) {
            wxRichTextCell* cell = table->GetCell(row, column);
            // The label names the place and the chapter: row 1, column 2 in chapter 40 gives
            // R2C3-40.
            cell->AddParagraph(wxString::Format("R%dC%d-%d", row + 1, column + 1, chapter));
            // Goes through all children, so a paragraph the cell had before this one gets the
            // style too.
            for (size_t i = 0; i < cell->GetChildCount(); ++i)
                if (auto* paragraph = wxDynamicCast(cell->GetChild(i), wxRichTextParagraph))
                    paragraph->GetAttributes().SetParagraphStyleName("Body Text");
        }
    holder->AppendChild(table);
    buffer.AppendChild(holder);
}

// Draws five sentences. The HTML form must draw as many from an equally seeded generator for the
// lists to match.
void AddList(wxRichTextBuffer& buffer, Random& random)
{
    for (int item = 0; item < 5; ++item) {
        wxRichTextAttr attr;
        attr.SetParagraphStyleName("Body Text");
        attr.SetListStyleName("Bullet List");
        attr.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_STANDARD);
        // In tenths of a millimetre: 6 mm to the bullet and 6 mm more to the text.
        attr.SetLeftIndent(60, 60);
        buffer.AppendChild(new wxRichTextParagraph(MakeSentence(random).text, &buffer, &attr));
    }
}

void AddPicture(wxRichTextBuffer& buffer, int index)
{
    wxRichTextAttr body;
    body.SetParagraphStyleName("Body Text");
    auto* paragraph = new wxRichTextParagraph(&buffer, &body);
    wxRichTextImageBlock block;
    wxImage image = MakePicture(index);
    // PNG keeps the pixels exactly, and the HTML form saves the same pictures in the same format.
    block.MakeImageBlockDefaultQuality(image, wxBITMAP_TYPE_PNG);
    auto* picture = new wxRichTextImage(block, paragraph);
    paragraph->AppendChild(picture);
    buffer.AppendChild(paragraph);
}

// The chapter's sections of the plan in their order, with the extras placed where a reader meets
// them: the list after the first subheading, the table after the second, the pictures after the
// third.
template <typename Visitor> void WalkPlan(const ChapterPlan& plan, Visitor&& visit)
{
    visit.Heading(plan.title);
    size_t nextSubheading = 0;
    for (size_t p = 0; p < plan.paragraphs.size(); ++p) {
        // The size test comes first, since after the last subheading there is no position left to
        // read.
        if (nextSubheading < plan.subheadingAt.size() &&
            static_cast<int>(p) == plan.subheadingAt[nextSubheading]) {
            visit.Subheading(plan.subheadings[nextSubheading]);
            if (nextSubheading == 0 && plan.list)
                visit.List();
            if (nextSubheading == 1 && plan.table)
                visit.Table();
            if (nextSubheading == 2 && plan.pictures)
                visit.Pictures();
            ++nextSubheading;
        }
        visit.Prose(plan.paragraphs[p], plan.notes[p]);
    }
}

} // namespace

// Adds one section a chapter and returns what was written. With makeSection the caller creates and
// attaches the section; without it the section is made here and put under the content folder. If
// makeSection gives null the work stops, so callers compare the chapter count with what they asked
// for; the other totals then already include the chapter that failed.
TestBookCounts MakeTestBook(qbProject& project, int chapters, unsigned seed,
                            const std::function<qbTextSectionScrap*(const wxString&)>& makeSection)
{
    TestBookCounts counts;
    project.EnsureRootFolders();
    tsDocument* content = project.GetContentFolder();
    if (!content && project.GetContentFolderId() != -1)
        content = project.FindDocumentById(project.GetContentFolderId());
    if (!content) {
        // A project without storage cannot make its folders the usual way.
        auto* folder = new tsThumbnailFolderDocument(_("Content"));
        folder->SetProject(&project);
        // The id has to be set before it is recorded as the content folder's id below.
        folder->SetId(project.TakeNextId());
        project.GetProjectRoot()->AddChild(folder, nullptr);
        project.SetContentFolderId(folder->GetId());
        content = folder;
    }
    ebBasicInfo& info = project.GetProjectData().m_basicInfo;
    info.SetTitle(wxString::FromUTF8("The Lantern at Søren’s Harbour"));
    Random random(seed);
    for (int number = 1; number <= chapters; ++number) {
        const ChapterPlan plan = PlanChapter(number, random);
        // Lists have their own generator for each chapter, so writing one does not move the main
        // sequence. With seed 1, the list of chapter 5 comes from seed 6.
        Random listRandom(seed + static_cast<unsigned>(number));
        wxRichTextBuffer buffer;
        // Holds references to this iteration's locals and must not outlive it. pictureBase is the
        // chapter number, which also labels the table cells.
        struct
        {
            wxRichTextBuffer& buffer;
            TestBookCounts& counts;
            Random& listRandom;
            int pictureBase;
            void Heading(const wxString& text) { AddStyledParagraph(buffer, text, "Heading 1"); }
            void Subheading(const wxString& text)
            {
                AddStyledParagraph(buffer, text, "Heading 2");
                ++counts.subheadings;
            }
            void List()
            {
                AddList(buffer, listRandom);
                ++counts.lists;
            }
            void Table()
            {
                AddTable(buffer, pictureBase);
                ++counts.tables;
            }
            void Pictures()
            {
                // Chapter 10 gets pictures 4 and 5; chapter 20 gets 2 and 3.
                AddPicture(buffer, pictureBase % kPictureCount);
                AddPicture(buffer, (pictureBase + 1) % kPictureCount);
                counts.pictures += 2;
            }
            void Prose(const std::vector<Sentence>& sentences, const wxString& note)
            {
                AddProse(buffer, sentences, note, counts);
            }
        } visitor{buffer, counts, listRandom, number};
        WalkPlan(plan, visitor);

        qbTextSectionScrap* section = nullptr;
        if (makeSection) {
            section = makeSection(plan.title);
            if (!section)
                break;
        } else {
            section = new qbTextSectionScrap(plan.title);
            section->SetProject(&project);
            section->SetId(project.TakeNextId());
            content->AddChild(section, nullptr);
        }
        section->SetLoaded(true);
        section->StoreFromBuffer(buffer);
        // A stored project saves only what is marked changed.
        if (makeSection)
            section->SetModified(true);
        ++counts.chapters;
    }
    return counts;
}

// Deletes a file already at the path before anything else, so an earlier project is gone even if
// the new one fails. The callback runs only once the root folders and the content folder exist; if
// it returns false, the final save is skipped and the result is false.
bool WriteNewProject(const wxString& path, const std::function<bool(qbProject&)>& fill)
{
    if (wxFileName::FileExists(path) && !wxRemoveFile(path))
        return false;
    qbModule module;
    tsModule::AddModule(&module);
    bool saved = false;
    {
        tsProjectManager manager;
        manager.SetBatchMode(true);
        if (RegisterProjectDocumentTypes(&manager) && RegisterTextDocumentTypes(&manager)) {
            tsProject::AddStorageHandler(new tsProjectSQLStorageHandler(wxT("quobe")));
            auto* project = wxDynamicCast(manager.CreateNewProject(path, false), qbProject);
            // The chain stops at the first failure, which also keeps a null project from being
            // used.
            saved = project && project->EnsureRootFolders() && project->GetContentFolder() && fill(*project) &&
                    project->Save(0);
            // Closed after a failure as well, and before the storage handlers are cleaned up.
            if (project)
                project->Close(true);
            tsProjectStorageHandler::CleanUpHandlers();
        }
    }
    // Comes after the inner block, so the manager is destroyed while the module is still
    // registered.
    tsModule::RemoveModule(&module);
    return saved;
}

// Needs a project with storage and a parent that is not null. The document is titled and attached
// before the storage initialises it. A null result can therefore mean that no document was made,
// or that one was attached but the storage refused it.
tsDocument* AddNewDocument(qbProject& project, const wxString& type, tsDocument* parent, const wxString& title)
{
    tsDocument* document = project.CreateDocumentOfType(type);
    if (!document)
        return nullptr;
    document->SetTitle(title);
    document->SetProject(&project);
    parent->AddChild(document, nullptr);
    if (!project.GetStorage()->InitialiseNewDocument(nullptr, &project, document, 0, nullptr))
        return nullptr;
    return document;
}

// Returns how many sections were made, which is below the number asked for if a folder or section
// could not be created. The seed is fixed, so equal arguments give equal text.
int MakeManySections(qbProject& project, int sections, int sectionsPerFolder, bool storeCounts,
                     const std::function<tsDocument*(const wxString&, tsDocument*, const wxString&)>& makeDocument)
{
    project.EnsureRootFolders();
    tsDocument* content = project.GetContentFolder();
    // A folder size below 1 is turned away because it is used as a divisor.
    if (!content || sectionsPerFolder < 1)
        return 0;
    Random random(7);
    tsDocument* folder = nullptr;
    int made = 0;
    for (; made < sections; ++made) {
        // True on the first pass, so there is a folder before any section. With 100 a folder, 250
        // sections give Part 1 to Part 3, the last holding 50.
        if (made % sectionsPerFolder == 0) {
            folder = makeDocument(wxT("html-folder-document"), content,
                                  wxString::Format("Part %d", made / sectionsPerFolder + 1));
            if (!folder)
                break;
        }
        auto* section = wxDynamicCast(
            makeDocument(wxT("text-section-document"), folder, wxString::Format("Scene %d", made + 1)),
            qbTextSectionScrap);
        // The cast passes null through, so this catches both a failed creation and a document of
        // another type.
        if (!section)
            break;
        wxRichTextBuffer buffer;
        AddStyledParagraph(buffer, section->GetTitle(), "Heading 2");
        // Needed only to call AddProse; its totals are dropped.
        TestBookCounts counts;
        const int paragraphs = 2 + random.Below(3);
        for (int p = 0; p < paragraphs; ++p)
            AddProse(buffer, MakeParagraph(random), wxString(), counts);
        section->SetLoaded(true);
        section->StoreFromBuffer(buffer);
        if (storeCounts) {
            // Appending children does not work out their text ranges, so this is done before the
            // count, which takes a range.
            buffer.UpdateRanges();
            long characters = 0;
            const int words =
                CountContainerWords(&buffer, wxString(), characters, wxRichTextRange(-1, -1), false);
            section->SetCachedCounts(words, static_cast<int>(characters));
        }
        section->SetModified(true);
    }
    return made;
}

// Writes the pictures, then the chapters, then the index. It stops at the first failure and leaves
// the files already written. Give it the seed and chapter count used for MakeTestBook to get the
// same book.
bool WriteTestBookHtml(const wxString& folder, int chapters, unsigned seed)
{
    if (!wxDirExists(folder) && !wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL))
        return false;
    for (int i = 0; i < kPictureCount; ++i) {
        if (!MakePicture(i).SaveFile(folder + wxString::Format("/picture-%d.png", i + 1), wxBITMAP_TYPE_PNG))
            return false;
    }
    auto escape = [](wxString text) {
        // The ampersand must go first, or the ones brought in by the next two lines would be
        // escaped again and "<" would end as "&amp;lt;". Quotes stay as they are, so the result
        // suits element text, not attribute values.
        text.Replace("&", "&amp;");
        text.Replace("<", "&lt;");
        text.Replace(">", "&gt;");
        return text;
    };
    wxString index = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"/><title>" +
                     escape(wxString::FromUTF8("The Lantern at Søren’s Harbour")) +
                     "</title></head><body>\n<ol>\n";
    Random random(seed);
    for (int number = 1; number <= chapters; ++number) {
        const ChapterPlan plan = PlanChapter(number, random);
        Random listRandom(seed + static_cast<unsigned>(number));
        // Filled by position below, so the order of the members matters. The escape function is a
        // member because a local struct cannot use the enclosing function's variables.
        struct
        {
            wxString html;
            wxString notes;
            int noteNumber = 0;
            Random& listRandom;
            int number;
            std::function<wxString(wxString)> escape;
            void Heading(const wxString& text) { html += "<h1>" + escape(text) + "</h1>\n"; }
            void Subheading(const wxString& text) { html += "<h2>" + escape(text) + "</h2>\n"; }
            void List()
            {
                html += "<ul>\n";
                for (int item = 0; item < 5; ++item)
                    html += "<li>" + escape(MakeSentence(listRandom).text) + "</li>\n";
                html += "</ul>\n";
            }
            void Table()
            {
                html += "<table>\n";
                for (int row = 0; row < 4; ++row) {
                    html += "<tr>";
                    for (int column = 0; column < 3; ++column)
                        html += wxString::Format("<td>R%dC%d-%d</td>", row + 1, column + 1, number);
                    html += "</tr>\n";
                }
                html += "</table>\n";
            }
            void Pictures()
            {
                for (int i = 0; i < 2; ++i)
                    html += wxString::Format("<p><img src=\"picture-%d.png\" alt=\"\"/></p>\n",
                                             (number + i) % kPictureCount + 1);
            }
            void Prose(const std::vector<Sentence>& sentences, const wxString& note)
            {
                html += "<p>";
                for (size_t i = 0; i < sentences.size(); ++i) {
                    const wxString text = escape(sentences[i].text);
                    html += i ? " " : "";
                    html += sentences[i].emphasis == 1   ? "<em>" + text + "</em>"
                            : sentences[i].emphasis == 2 ? "<strong>" + text + "</strong>"
                                                         : text;
                }
                if (!note.empty()) {
                    // Starts again in each chapter, so the ids are unique within a page. Note 1
                    // has the mark r1 and the text n1, each linking to the other.
                    ++noteNumber;
                    html += wxString::Format("<sup><a id=\"r%d\" href=\"#n%d\">%d</a></sup>", noteNumber,
                                             noteNumber, noteNumber);
                    // Collected apart from the body, as the notes are printed together at the end
                    // of the page.
                    notes += wxString::Format("<li id=\"n%d\">", noteNumber) + escape(note) +
                             wxString::Format(" <a href=\"#r%d\">&#8617;</a></li>\n", noteNumber);
                }
                html += "</p>\n";
            }
        } visitor{wxString(), wxString(), 0, listRandom, number, escape};
        // The visitor is passed by reference, so its html and notes can be read afterwards.
        WalkPlan(plan, visitor);
        const wxString name = wxString::Format("chapter-%04d.html", number);
        wxString page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"/><title>" +
                        escape(plan.title) + "</title></head><body>\n" + visitor.html;
        if (!visitor.notes.empty())
            page += "<section><ol>\n" + visitor.notes + "</ol></section>\n";
        page += "</body></html>\n";
        wxFFile file(folder + "/" + name, "wb");
        // The encoding must agree with the charset declared in the page head.
        if (!file.IsOpened() || !file.Write(page, wxConvUTF8))
            return false;
        index += "<li><a href=\"" + name + "\">" + escape(plan.title) + "</a></li>\n";
    }
    index += "</ol>\n</body></html>\n";
    // Written last, so a chapter that fails leaves no new index behind.
    wxFFile file(folder + "/index.html", "wb");
    return file.IsOpened() && file.Write(index, wxConvUTF8);
}

} // namespace quobe::bench
