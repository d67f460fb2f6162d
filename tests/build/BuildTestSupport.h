#pragma once

// What tests of the build road put in place of the application and of the format generators.

#include "build/qbBookBuilder.h"
#include "build/qbBookGeneration.h"
#include "documents/DocumentOutputServices.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "project/qbSectionSourceMap.h"
#include "project/wxTableOfContents.h"
#include "richtextutils/BookContentFixtures.h"
#include "richtextutils/templates/wxRichTextIndexInfo.h"
#include "ui/wxProgressNotifier.h"

#include <wx/regex.h>

#include <functional>
#include <vector>

namespace quobe::test {

// Records the log lines and messages a build produces, and answers the settings a test sets.
class RecordingHost : public qbBuildHost
{
public:
    int GetKindleGenerationMode() const override { return m_kindleMode; }
    void SetKindleGenerationMode(int mode) override { m_kindleMode = mode; }
    bool GetAdvancedSettingBool(const wxString& name) const override
    {
        return name == "Text to speech" && m_speech;
    }
    bool IsBatchRun() const override { return m_batch; }
    int GetChmContentsCharset() const override { return m_chmContentsCharset; }
    void LogMessage(const wxString& text, bool raise) override
    {
        // The time stamp is not part of what the tests compare.
        wxString line = text;
        wxRegEx stamp("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}", wxRE_EXTENDED);
        stamp.ReplaceAll(&line, "T");
        if (line.StartsWith("T "))
            line = line.Mid(2);
        m_log.push_back(line + (raise ? " [raised]" : ""));
    }
    void ShowInformation(const wxString& message) override { m_shown.push_back(message); }
    bool IsQuietRun() const override { return m_quiet; }
    int GetVerbosity() const override { return m_verbosity; }
    void SetVerbosity(int level) override { m_verbosity = level; }
    long GetUseCount() const override { return m_useCount; }
    bool ShouldPrompt(const wxString&) const override { return m_prompt; }
    void SetPrompt(const wxString&, bool on) override { m_prompt = on; }
    bool AskWithDisplayNextTime(const wxString& message, bool& displayNextTime) override
    {
        m_asked.push_back(message);
        displayNextTime = m_displayNextTime;
        return m_answerYes;
    }
    void ShowBuildMessages(qbProject*, const wxString& bookFile, const wxString&, bool notValidated) override
    {
        m_windowShows.push_back(bookFile + (notValidated ? " (reset)" : ""));
    }

    int m_kindleMode = 1;
    bool m_speech = true;
    bool m_batch = false;
    int m_chmContentsCharset = 0;
    std::vector<wxString> m_log;
    std::vector<wxString> m_shown;
    bool m_quiet = false;
    int m_verbosity = 1;
    long m_useCount = 0;
    bool m_prompt = true;
    bool m_answerYes = false;
    bool m_displayNextTime = true;
    std::vector<wxString> m_asked;
    std::vector<wxString> m_windowShows;
};

// A generator that notes each call (format, path, primary format, string table in force) and
// fails when asked to.
class TestGenerator : public qbBookGenerator
{
public:
    TestGenerator(const wxString& id, std::vector<wxString>& calls, wxString& failing)
        : m_id(id), m_calls(calls), m_failing(failing)
    {
    }
    bool Generate(qbBookGenerationRequest& request) override
    {
        wxString call = m_id;
        if (request.kind)
            call << request.kind;
        call << " " << request.bookPath;
        if (!request.primaryFormat.empty())
            call << " " << request.primaryFormat;
        if (request.project->GetBuildConfiguration() != request.configuration ||
            !request.project->GetStringTableInForce())
            call << " (nothing in force)";
        m_calls.push_back(call);
        if (onGenerate)
            onGenerate(request);
        return m_id != m_failing;
    }

    // Runs inside the generation, as a generator's own checks would.
    std::function<void(qbBookGenerationRequest&)> onGenerate;

private:
    wxString m_id;
    std::vector<wxString>& m_calls;
    wxString& m_failing;
};

// The build's preparation of each section's text (fields, keywords, the content checks), as the
// application installs it for the documents' own output.
class PreparingOutput : public qbDocumentOutputServices
{
public:
    void PrepareBufferForFormat(qbProject* project, const qbBuildConfiguration& configuration,
                                wxRichTextBuffer& buffer, wxRichTextStyleSheet& styleSheet,
                                qbRichTextScrap* document, const wxString& format) override
    {
        qbBookBuilder(*project).PreprocessBuffer(qbSectionSourceMap("(unknown)"), configuration, buffer,
                                                 &styleSheet, document, format);
    }
};

// Answers Cancel at the given report (1 for the first) and at every one after it.
class CancellingNotifier : public wxProgressNotifier
{
public:
    explicit CancellingNotifier(int cancelAt) : m_cancelAt(cancelAt) {}
    bool DoStart(wxWindow*, int) override { return true; }
    bool End() override { return true; }
    bool DoStartTask(int) override { return true; }
    bool Update(int, const wxString&, bool*) override { return ++m_reports < m_cancelAt; }
    bool Pulse(const wxString&, bool*) override { return ++m_reports < m_cancelAt; }
    bool UpdateDetail(const wxString&, bool*) override { return true; }

private:
    int m_cancelAt;
    int m_reports = 0;
};

// Has the update before every compile rewrite the first table's contents page (titled "Contents",
// its earlier text dropped) and, when asked, the index page (titled "Index") from its entries.
// The page is kept off its own list.
inline void RebuildSpecialPagesOnCompile(qbProject& project, qbRichTextScrap& contentsPage, bool index)
{
    qbQuobeProjectData& data = project.GetProjectData();
    wxTOCInfo& contents = data.m_tablesOfContents.GetItem(0).GetTOCInfo();
    contents.m_autoGenerateTable = true;
    contents.m_overwriteExistingText = true;
    contents.m_title = "Contents";
    contents.m_contentsPageId = contentsPage.GetId();
    contentsPage.GetSectionProperties()->m_guideType = "toc";
    contentsPage.GetSectionProperties()->m_showInContents = false;
    data.m_indexInfo.m_autoBuild = index;
    data.m_indexInfo.m_title = "Index";
}

// The title, author, language and identifier of the small book the build tests compile.
inline void SetGardenWalksMetadata(qbProject& project)
{
    ebBasicInfo& info = project.GetProjectData().m_basicInfo;
    info.SetTitle("Garden Walks");
    info.SetAuthor("Ann Lee");
    info.SetLanguage("en");
    info.SetIdentifier("urn:uuid:6c5c3f2e-1d2a-4b7e-9a0f-0123456789ab");
}

// An item of the second level of the "Bullet List" list.
inline void AppendInnerBullet(wxRichTextBuffer& buffer, const wxString& text)
{
    wxRichTextAttr inner;
    inner.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_STANDARD);
    inner.SetLeftIndent(120, 60);
    inner.SetListStyleName("Bullet List");
    inner.SetOutlineLevel(1);
    buffer.AddParagraph(text, &inner);
}

// "Back to where the roses grow.", the middle part a link to the bookmark of another section.
inline void AppendLinkBack(wxRichTextBuffer& buffer, long documentId, const wxString& bookmark)
{
    wxRichTextParagraph* link = Append(buffer, "Back to ");
    wxRichTextAttr url;
    url.SetURL(wxString::Format("doc:%ld,%s", documentId, bookmark));
    link->AppendChild(new wxRichTextPlainText("where the roses grow", link, &url));
    link->AppendChild(new wxRichTextPlainText(".", link));
}

} // namespace quobe::test
