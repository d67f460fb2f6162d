#pragma once

// A project of text documents that can hold children, with a storage that keeps the project's
// added and deleted lists as the project file's storage does, and a manager with structural undo
// on; for tests of undoable structure edits and the document clipboard.

#include "framework/tsDocument.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectStorage.h"
#include "support/TestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace quobe::test {

// Content is one counted UTF-8 text; the kind's type name is "text".
class TextDoc : public tsDocument
{
public:
    explicit TextDoc(const wxString& title = wxString(), const wxString& text = wxString());
    ~TextDoc() override;

    bool AcceptsChildren() const override { return m_acceptsChildren; }
    bool WriteHtmlBody(wxTextOutputStream&, wxObject*, int) override { return true; }
    bool WriteContent(wxOutputStream& stream) override;
    bool ReadContent(wxInputStream& stream) override;
    tsDocument* Clone(tsProject* project) override;

    wxString m_text;
    bool m_failWrite = false;
    bool m_acceptsChildren = true;

    static int s_alive;
};

// Saving always succeeds (the documents' content is kept in memory); the counts tell how often
// documents were saved. The savesWithIndex switch makes it a storage that keeps everything in the
// index.
class ListStorage : public tsProjectStorage
{
public:
    tsProjectStorage* CreateInstance() const override { return new ListStorage; }
    bool HasDocumentFiles() const override { return false; }
    bool SavesWithIndex() const override { return m_savesWithIndex; }
    bool CreateProjectFile(tsProjectManager*, tsProject*, const wxString&, int) override { return true; }
    bool OpenProjectFile(tsProjectManager*, tsProject*, const wxString&, int&) override { return true; }
    bool CloseProjectFile(tsProjectManager*, tsProject*, int) override { return true; }
    bool SaveProject(tsProjectManager*, tsProject*, int) override { return true; }
    bool SaveProjectIfModified(tsProjectManager*, tsProject*, bool) override { return true; }
    bool RevertProject(tsProjectManager*, tsProject*) override { return true; }
    bool SaveProjectAs(tsProjectManager*, tsProject*, const wxString&) override { return true; }
    wxUIntPtr ReservedValue() const override { return 0; }
    bool LoadDocument(tsProjectManager*, tsProject*, tsDocument*) override { return true; }
    bool SaveDocument(tsProjectManager*, tsProject*, tsDocument* document, int) override;
    bool InitialiseNewDocument(tsProjectManager*, tsProject*, tsDocument*, int, wxObject*) override
    {
        return m_initialiseAnswer;
    }
    bool MarkDocumentAdded(tsProjectManager*, tsProject* project, tsDocument* document) override;
    bool UnmarkDocumentAdded(tsProjectManager*, tsProject* project, tsDocument* document) override;
    bool MarkDocumentDeleted(tsProjectManager*, tsProject* project, tsDocument* document) override;
    bool UnmarkDocumentDeleted(tsProjectManager*, tsProject* project, tsDocument* document) override;
    bool PurgeDeletedObjects(tsProject*, const tsObjectIdFilter*) override { return true; }
    wxString GetDocumentObjectId(tsProjectManager*, tsProject*, const tsDocument*) override
    {
        return wxString();
    }
    bool LoadCustomObject(tsProject*, tsCustomObject*, const tsStorageContext&) override { return false; }
    bool SaveCustomObject(tsProject*, tsCustomObject*, const tsStorageContext&) override { return false; }
    bool DeleteCustomObject(tsProject*, tsCustomObject*, const tsStorageContext&) override { return false; }
    bool CustomObjectExists(tsProject*, tsCustomObject*, const tsStorageContext&) override { return false; }
    tsStorageContext CreateContext(tsProject* project, int) override
    {
        return tsStorageContext(project, "rows");
    }
    bool FindChildObjects(tsProject*, tsDocument*, wxArrayString&) override { return true; }
    bool CanStoreThumbnails(tsProjectManager*, tsProject*, int) override { return false; }
    bool LoadThumbnail(tsProjectManager*, tsProject*, tsDocument*, tsThumbnailBundle&) override
    {
        return false;
    }
    bool SaveThumbnail(tsProjectManager*, tsProject*, tsDocument*, const tsThumbnailBundle&) override
    {
        return false;
    }

    bool m_savesWithIndex = false;
    bool m_initialiseAnswer = true;
    int m_saves = 0;
};

// One line per document in pre-order: depth, id, title, locked flag and text; the shape, the ids
// and the content of a tree in one comparable string.
std::string DescribeTree(const tsDocument* root);

class CommandTestBase : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    TextDoc* AddText(tsDocument* parent, const wxString& title, const wxString& text = wxString());
    tsDocument* Root() const;
    std::string Tree() const { return DescribeTree(Root()); }
    // The "undodata" files in the temporary folder the tests use.
    std::vector<wxString> UndoFiles() const;
    wxCommandProcessor& History() const { return *m_project->GetCommandProcessor(); }
    bool IsListed(const wxArrayString& list, const tsDocument* document) const;

    static std::vector<std::string>& Messages();

    std::unique_ptr<TempDir> m_temp;
    wxString m_savedTemp;
    bool m_hadTemp = false;
    std::unique_ptr<tsProjectManager> m_manager;
    tsProject* m_project = nullptr;
};

} // namespace quobe::test
