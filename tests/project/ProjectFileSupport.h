#pragma once

// Typed records written out by hand, a log catcher, and real project files saved and opened
// through the project file storage.

#include "framework/tsDocumentTemplate.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectSQLStorage.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"
#include "project/qbProject.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
// The wrapper must come before the plain library, whose names it would otherwise clash with.
#include <wx/wxsqlite3.h>

#include <wx/log.h>
#include <wx/mstream.h>

#include <memory>
#include <string>
#include <vector>

namespace quobe::test {

using Bytes = std::string;

// The typed-record encoding written out by hand: little-endian lengths, longs as 8 bytes.
inline Bytes U32(wxUint32 value)
{
    Bytes bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

inline Bytes Text(const std::string& text)
{
    return U32(static_cast<wxUint32>(text.size())) + text;
}

inline Bytes StringRecord(const std::string& name, const std::string& value)
{
    return Text("string") + Text(name) + Text(value);
}

inline Bytes LongRecord(const std::string& name, wxInt64 value)
{
    Bytes bytes = Text("long") + Text(name);
    for (int i = 0; i < 8; ++i)
        bytes += static_cast<char>((static_cast<wxUint64>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

inline Bytes BoolRecord(const std::string& name, bool value)
{
    return Text("bool") + Text(name) + Bytes(1, value ? '\1' : '\0');
}

inline const Bytes kEnd = StringRecord("*END*", "*END*");

// The accessibility settings of a new project as their writer puts them out; their bytes are
// checked by hand with the settings themselves.
inline Bytes DefaultAccessibilityBlock();

// The fixed-layout settings of a new project, as their own group.
inline Bytes DefaultFixedLayoutGroup()
{
    return StringRecord("fixed-layout-page-width", "512") + StringRecord("fixed-layout-page-height", "800") +
           StringRecord("fixed-layout-page-margin", "20") + BoolRecord("fixed-layout", false) +
           LongRecord("fixed-layout-page-type", 0) + LongRecord("fixed-layout-initial-page-count", 2) +
           BoolRecord("fixed-layout-use-background-image", false) + kEnd;
}

inline Bytes Utf8(const wxString& text)
{
    return Bytes(text.utf8_str());
}

// What one of the project's writers puts out, and a reader run over bytes.
template <typename Write> Bytes WrittenBy(Write write)
{
    wxMemoryOutputStream out;
    EXPECT_TRUE(write(out));
    Bytes bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

inline Bytes DefaultAccessibilityBlock()
{
    return WrittenBy([](wxOutputStream& out) { return qbAccessibilitySettings().Write(out); });
}

// The index and footnote settings of a new project as their writers put them out; their bytes
// are checked with the settings themselves.
inline Bytes DefaultIndexInfoBlock()
{
    return WrittenBy([](wxOutputStream& out) { return wxRichTextIndexInfo().Write(out); });
}

inline Bytes DefaultFootnotesBlock()
{
    return WrittenBy([](wxOutputStream& out) { return wxRichTextFootnotesInfo().Write(out); });
}

// An empty list of index entries: its count, and no entry sections.
inline Bytes EmptyIndexEntriesBlock()
{
    return LongRecord("entries-count", 0) + kEnd;
}

// A project without shortcuts of its own: the count, and no shortcut records.
inline Bytes EmptyShortcutsBlock()
{
    return LongRecord("shortcuts-count", 0) + kEnd;
}

// The settings and the empty navigation map of a new project's first table of contents.
inline Bytes DefaultContentsBlocks()
{
    wxTablesOfContent tables;
    tables.EnsureOne();
    return WrittenBy([&tables](wxOutputStream& out) { return tables.GetItem(0).Write(out); });
}

// The default caption sequences of a new project.
inline Bytes DefaultSequencesBlock()
{
    wxRichTextSequenceDefinitionList sequences;
    SetDefaultSequenceDefinitions(sequences);
    return WrittenBy([&sequences](wxOutputStream& out) {
        wxDataOutputStream data(out, wxConvUTF8);
        return WriteSequenceDefinitions(sequences, out, data);
    });
}

// The import settings of a new project as their writer puts them out; their bytes are checked with
// the settings themselves.
inline Bytes DefaultImportSettingsBlock()
{
    return WrittenBy([](wxOutputStream& out) { return qbImportSettings().Write(out); });
}

// The five standard bullets in "Times New Roman", written out by hand.
inline Bytes StandardBulletsBlock()
{
    Bytes block = LongRecord("symbol-count", 5) + StringRecord("bullet-font", "Times New Roman") + kEnd;
    const std::pair<const char*, const char*> bullets[] = {{"standard/circle", "\xE2\x80\xA2"},
                                                           {"standard/circle-outline", "\xE2\x88\x98"},
                                                           {"standard/square", "\xE2\x96\xAA"},
                                                           {"standard/diamond", "\xEE\x80\x81"},
                                                           {"standard/triangle", "\xEE\x80\x8E"}};
    for (const auto& [name, value] : bullets)
        block += StringRecord("symbol-name", name) + StringRecord("symbol-value", value) + kEnd;
    return block;
}

// The page template every project starts with, written out by hand: the list is switched off.
inline Bytes DefaultAssetsBlock()
{
    const std::string page = "!{{{ PROLOG\n"
                             "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                             "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
                             "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n"
                             "!}}} PROLOG\n!{{{ HTML_OPEN\n"
                             "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">\n"
                             "!}}} HTML_OPEN\n<head>\n!{{{ HEAD\n"
                             "<meta http-equiv=\"Content-Type\" content=\"application/xhtml+xml; charset=utf-8\" />\n"
                             "<link rel=\"stylesheet\" type=\"text/css\" href=\"styles.css\" />\n"
                             "<title>Title</title>\n!}}} HEAD\n</head>\n<body>\n!{{{ BODY\n!}}} BODY\n"
                             "</body>\n</html>\n";
    return BoolRecord("assets-enabled", false) + LongRecord("assets-count", 1) +
           StringRecord("asset-name", "HTML Template") + StringRecord("asset-type", "XHTML") +
           StringRecord("asset-text", page) + StringRecord("asset-tags", "") + StringRecord("asset-configs", "") +
           StringRecord("asset-keyword", "TEMPLATE") + BoolRecord("asset-enabled", true) + kEnd + kEnd;
}

inline Bytes DefaultIndexAndNoteBlocks()
{
    return DefaultIndexInfoBlock() + DefaultFootnotesBlock() + DefaultImportSettingsBlock() + EmptyShortcutsBlock() +
           EmptyIndexEntriesBlock() + StandardBulletsBlock() + DefaultAssetsBlock();
}

template <typename Read> bool ReadBy(const Bytes& bytes, Read read)
{
    wxMemoryInputStream in(bytes.data(), bytes.size());
    return read(in);
}

class LogCapture : public wxLog
{
public:
    LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }

    std::vector<wxString> m_warnings;
    // Warnings and errors together with the messages meant for the user.
    std::vector<wxString> m_messages;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        if (level <= wxLOG_Warning)
            m_warnings.push_back(text);
        if (level <= wxLOG_Message)
            m_messages.push_back(text);
    }

private:
    wxLog* m_previous;
};

// A real project file, saved and opened through the project file storage.
class ProjectFileTest : public ::testing::Test
{
protected:
    ProjectFileTest() : m_template(CLASSINFO(qbProject), "Books", "quobe-project", "quobe", true, nullptr)
    {
        m_template.AddDocumentTemplate(new tsDocumentTemplate(CLASSINFO(tsThumbnailFolderDocument), nullptr,
                                                              "Folder", "thumbnail-folder-document", "folder",
                                                              true));
    }

    std::unique_ptr<qbProject> MakeProject()
    {
        auto project = std::make_unique<qbProject>();
        project->SetProjectTemplate(&m_template);
        project->Initialise();
        project->SetStorage(new tsProjectSQLStorage);
        // As a new project has it: opening a file without one would add it and so change the project.
        project->GetProjectData().m_configurations.AddDefaultConfiguration()->AssignNewIdentifier();
        return project;
    }

    std::unique_ptr<qbProject> Open(const wxString& path, int& result)
    {
        std::unique_ptr<qbProject> project = MakeProject();
        if (!project->GetStorage()->OpenProjectFile(nullptr, project.get(), path, result))
            return nullptr;
        project->SetFilename(path);
        project->SetLoaded(true);
        return project;
    }

    static void Close(std::unique_ptr<qbProject>& project)
    {
        project->GetStorage()->CloseProjectFile(nullptr, project.get());
        project.reset();
    }

    // A saved project with its root folders, given its settings by the caller.
    template <typename Configure> wxString SaveNew(Configure configure)
    {
        const wxString path = m_dir.File("Book.quobe");
        std::unique_ptr<qbProject> project = MakeProject();
        EXPECT_TRUE(project->GetStorage()->CreateProjectFile(nullptr, project.get(), path, 0));
        project->SetFilename(path);
        project->SetTitle("A Book");
        project->EnsureRootFolders();
        configure(*project);
        project->SetModified(true);
        EXPECT_TRUE(project->Save(0));
        Close(project);
        return path;
    }

    static Bytes IndexRow(const wxString& path)
    {
        wxSQLite3Database db;
        db.Open(path);
        wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT Data FROM ProjectIndex WHERE Id = 'index';");
        int length = 0;
        const unsigned char* blob = rows.NextRow() ? rows.GetBlob(0, length) : nullptr;
        return blob ? Bytes(reinterpret_cast<const char*>(blob), length) : Bytes();
    }

    static void SetIndexRow(const wxString& path, const Bytes& bytes)
    {
        wxSQLite3Database db;
        db.Open(path);
        wxSQLite3Statement statement =
            db.PrepareStatement("UPDATE ProjectIndex SET Data = ? WHERE Id = 'index';");
        statement.Bind(1, reinterpret_cast<const unsigned char*>(bytes.data()),
                       static_cast<int>(bytes.size()));
        statement.ExecuteUpdate();
    }

    void SetUp() override
    {
        tsProjectManager::SetMessageFunction(RecordMessage);
        Messages().clear();
        Answer() = wxYES;
    }
    void TearDown() override { tsProjectManager::SetMessageFunction(nullptr); }

    static std::vector<wxString>& Messages()
    {
        static std::vector<wxString> messages;
        return messages;
    }
    static int& Answer()
    {
        static int answer = wxYES;
        return answer;
    }
    static int RecordMessage(const wxString& message, const wxString&, long, wxWindow*)
    {
        Messages().push_back(message);
        return Answer();
    }

    tsProjectTemplate m_template;
    quobe::test::TempDir m_dir;
};

} // namespace quobe::test
