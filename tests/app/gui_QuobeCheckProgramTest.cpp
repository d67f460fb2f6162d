// Checking the book with F8 in the real program: when the checker cannot run, the log says which tool
// is missing, where the program looked and which Debian package provides it; a book with errors
// fills the message window with the checker's findings; and configurations that cannot be checked
// as they are lead through the program's questions.
#include "QuobeProgramDriver.h"

#include "project/qbBuildConfiguration.h"

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

using namespace quobe::test::program;

namespace {

// A book the checker must reject: a zip whose first entry is not the media type and that has no
// container.
bool WriteBrokenBook(const wxString& path)
{
    wxFileOutputStream file(path);
    if (!file.IsOk())
        return false;
    wxZipOutputStream zip(file);
    zip.PutNextEntry("OPS/chapter.xhtml");
    const std::string page = "<html><body><p>Unfinished";
    zip.Write(page.data(), page.size());
    return zip.Close() && file.Close();
}

class QuobeCheck : public QuobeUserPath
{
public:
    // Waits until the log or a window shows the text; answers the last tree read.
    std::string WaitForText(ChildProcess& program, const std::string& text, int seconds = 60)
    {
        return WaitForTreeLine(program, text, seconds);
    }

protected:
    // A project of two short sections whose current configuration the setter shapes, with the program
    // started on it and the settings given.
    std::unique_ptr<ChildProcess> StartOnBook(const std::string& settings,
                                              const std::function<void(qbBuildConfiguration&)>& shape)
    {
        WriteUserConfig(settings);
        std::remove((ProbeFile() + ".answer").c_str());
        const bool made = MakeProjectWithSections(
            m_path, {wxT("Arrival"), wxT("Notes")}, [&shape](qbProject& project) {
                project.GetProjectData().m_basicInfo.SetTitle(wxT("Garden Walks"));
                if (qbBuildConfiguration* configuration = project.GetCurrentConfiguration())
                    shape(*configuration);
            });
        if (!made) {
            ADD_FAILURE() << "the project could not be made";
            return nullptr;
        }
        auto program = StartProbed({"Garden Walks.quobe"});
        if (WaitForTitle(*program, "Garden Walks - Quobe") != "Garden Walks - Quobe" ||
            !Contains(WaitForTreeLine(*program, "item \"Notes\""), "item \"Notes\"") ||
            !WaitForActiveMainWindow(*program)) {
            ADD_FAILURE() << "the program did not open the project\n" << program->Output();
            return nullptr;
        }
        return program;
    }

    void Close(ChildProcess& program)
    {
        // A configuration the program changed is kept.
        Xdo({"key", "ctrl+s"});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_TRUE(ProbeRequest(program, "close", ""));
        EXPECT_TRUE(program.WaitForExit(30)) << program.Output();
    }

    const wxString m_path = folder.File("work/Garden Walks.quobe");
    const wxString m_book = folder.File("work/Garden Walks.epub");
};

// The Epub configuration a writer checks: the Epub only, Kindle left out.
void EpubOnly(qbBuildConfiguration& configuration)
{
    configuration.SetAllFormatsEnabled(false);
    configuration.SetFormatEnabled("epub", true);
}

// F8 with the checker's command as the user set it: each missing tool is named with the place the
// program looked and its Debian package; a command naming a missing jar is run as it stands, never
// swapped for another; and a book with errors lists the checker's findings.
TEST_F(QuobeCheck, CheckKeyNamesWhatIsMissingOrListsTheFindings)
{
    const struct
    {
        const char* name;
        const char* command;
        std::vector<std::string> shown;
    } cases[] = {
        {"java missing", "/opt/missing-jre/bin/java -Xss1024k -jar \"/usr/share/java/epubcheck.jar\"",
         {"Java (/opt/missing-jre/bin/java) was not found in /opt/missing-jre/bin/java.",
          "openjdk-17-jre-headless", "Files/EpubCheckCommand"}},
        {"jar missing", "java -Xss1024k -jar \"/opt/missing-checker/epubcheck.jar\"",
         {"The EpubCheck program /opt/missing-checker/epubcheck.jar was not found.",
          "Debian package epubcheck", "Files/EpubCheckCommand"}},
        {"book with errors", "java -Xss1024k -jar \"/usr/share/java/epubcheck.jar\"",
         {"There were 3 messages for Garden Walks.epub",
          "ERROR (EpubCheck): PKG-006: Mimetype file entry is missing or is not the first file in the archive."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string settings = std::string("[Misc]\nKindleGenerationMode=2\n[Files]\nLastEpubCheckVersion=4.2.6\n"
                                                 "EpubCheckCommand=") +
                                     c.command + "\n";
        auto program = StartOnBook(settings, EpubOnly);
        ASSERT_TRUE(program);
        ASSERT_TRUE(WriteBrokenBook(m_book));
        Xdo({"key", "F8"});
        std::string tree = WaitForText(*program, c.shown[0], 120);
        for (int i = 0; i < 120 && Contains(WindowTree(*program), "Checking Ebook"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
        Screenshot(std::string("check-") + c.name + ".png");
        for (const std::string& text : c.shown)
            EXPECT_TRUE(Contains(tree, text)) << text << "\n" << tree;
        // Only a checker that ran reports findings; a missing tool gives no verdict.
        const bool ran = std::string(c.name) == "book with errors";
        EXPECT_EQ(ran, Contains(tree, "ERROR (EpubCheck)")) << tree;
        EXPECT_EQ(!ran, Contains(tree, "EpubCheck gave no verdict")) << tree;
        EXPECT_FALSE(Contains(tree, "Checking Ebook")) << tree;
        Close(*program);
        wxRemoveFile(m_book);
        wxRemoveFile(m_path);
    }
}

// One question or note F8 shows, and how the user answers it: the Kindle warning is the program's
// own dialog (with its "Display next time" box) and takes a key; the others are message boxes.
struct Prompt
{
    const char* text;
    bool messageBox;
    const char* answer;
};

// Configurations that cannot be checked as they stand: each F8 asks or explains through the
// program's dialogs, and the checker is not run.
TEST_F(QuobeCheck, CheckKeyExplainsConfigurationsItCannotCheck)
{
    const char* kindleWarning =
        "EpubCheck may generate spurious errors because optimised Kindle files have special syntax.";
    const struct
    {
        const char* name;
        const char* settings;
        std::function<void(qbBuildConfiguration&)> shape;
        std::vector<Prompt> prompts;
    } cases[] = {
        // A Kindle book is a Kindle target too: the warning comes first, then the offer to make the
        // Epub as well.
        {"Kindle only", "[Misc]\nKindleGenerationMode=1\n",
         [](qbBuildConfiguration& configuration) {
             configuration.SetAllFormatsEnabled(false);
             configuration.SetFormatEnabled("mobi", true);
         },
         {{kindleWarning, false, "Return"},
          {"on now?", true, "yes"},
          {"OK, now compile again before clicking Check.", true, ""}}},
        {"no Epub", "[Misc]\nKindleGenerationMode=2\n",
         [](qbBuildConfiguration& configuration) {
             configuration.SetAllFormatsEnabled(false);
             configuration.SetFormatEnabled("odt", true);
         },
         {{"Please choose a configuration that generates epub.", true, ""}}},
        {"optimised for Kindle, declined", "[Misc]\nKindleGenerationMode=2\n",
         [](qbBuildConfiguration& configuration) {
             EpubOnly(configuration);
             configuration.SetBool("Optimize for Kindle", true);
         },
         {{kindleWarning, false, "alt+n"}}},
        // Backing out of the warning is No as well.
        {"optimised for Kindle, escaped", "[Misc]\nKindleGenerationMode=2\n",
         [](qbBuildConfiguration& configuration) {
             EpubOnly(configuration);
             configuration.SetBool("Optimize for Kindle", true);
         },
         {{kindleWarning, false, "Escape"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto program = StartOnBook(c.settings, c.shape);
        ASSERT_TRUE(program);
        ASSERT_TRUE(WriteBrokenBook(m_book));
        Xdo({"key", "F8"});
        for (size_t shown = 0; shown < c.prompts.size(); ++shown) {
            const Prompt& prompt = c.prompts[shown];
            const std::string tree = WaitForTreeLine(*program, prompt.text, 60);
            Screenshot(std::string("check-") + c.name + "-" + std::to_string(shown) + ".png");
            ASSERT_TRUE(Contains(tree, prompt.text)) << tree;
            if (prompt.messageBox) {
                AnswerMessages(prompt.answer);
                ProbeRequestDone(*program, "answer");
            } else {
                Xdo({"search", "--name", "^Quobe$", "windowactivate", "--sync"});
                Xdo({"key", prompt.answer});
            }
            for (int i = 0; i < 40 && Contains(WindowTree(*program), prompt.text); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        ASSERT_TRUE(WaitForActiveMainWindow(*program));
        const std::string tree = WindowTree(*program);
        EXPECT_FALSE(Contains(tree, "Starting EpubCheck...")) << tree;
        Close(*program);
        wxRemoveFile(m_book);
        wxRemoveFile(m_path);
    }
}

} // namespace
