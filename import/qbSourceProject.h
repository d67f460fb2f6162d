#pragma once

// Another project file opened to take things from: its settings and the documents of its Content
// and Resources folders. The file comes from outside and may be damaged, and it is never written
// to: the project is opened read-only from a private copy, so that neither the database engine's
// journal recovery nor the clean-up of files beside a project can touch the user's file or folder.
// It is never one of the user's open projects.

#include "project/qbProjectImportOptions.h"

#include <wx/string.h>

#include <wx/dynarray.h>

#include <memory>
#include <utility>
#include <vector>

class ebNavMap;
class qbProject;
class qbProjectUndoHelper;
class qbQuobeProjectData;
class tsDocument;
class tsProjectCommand;

// Copies about to join a project, each with the folder it goes under. The ids of each copied tree
// are kept beside its original's, so that links among the copies can name the copies.
class qbDocumentCopies
{
public:
    void Add(tsDocument* original, tsDocument* copy, tsDocument* parent);
    bool IsEmpty() const { return m_placed.empty(); }

    // Entries of the map that name an original ("<document id>[,<bookmark>]") name its copy. The
    // number of entries changed.
    int RemapNavigationMap(ebNavMap& map) const;

    // Rewrites the links, puts each copy under its folder, saves it and records it: in the undo
    // step of the settings when one is given, else in the command when one is given, else in a
    // command of that name of its own when the project records undo. The number of copies placed.
    int Place(qbProject& target, const wxString& commandName, tsProjectCommand* command,
              qbProjectUndoHelper* settingsStep = nullptr);

private:
    wxArrayLong m_oldIds;
    wxArrayLong m_newIds;
    std::vector<std::pair<tsDocument*, tsDocument*>> m_placed;
};

class qbSourceProject
{
public:
    // Opens the path when one is given.
    explicit qbSourceProject(qbProject* target, const wxString& path = wxString());
    ~qbSourceProject();

    qbSourceProject(const qbSourceProject&) = delete;
    qbSourceProject& operator=(const qbSourceProject&) = delete;

    // False, with nothing held and the reason in GetError ("Sorry, ..." naming the file), when the
    // file is no project this program reads.
    bool Open(const wxString& path);
    void Close();

    qbProject* GetSource() const { return m_source.get(); }
    qbProject* GetTarget() const { return m_target; }
    const wxString& GetError() const { return m_error; }

    // Each component the options do not leave out, from the source's settings into the target's.
    // Metadata in mode 2 keeps every item the target already has a value for.
    bool ImportProperties(qbQuobeProjectData& target, const qbProjectImportOptions& options);

    // Copies of the documents of the source's Content and/or Resources folders under the target's
    // (a missing Resources folder is made). Links between the copied documents name the copies. The
    // new documents are recorded in the command when one is given, else in a "Copy Documents"
    // command of their own when the target records undo; with a settings step, in that step. When
    // the target's first table of
    // contents has the source's navigation map (taken over with the tables of contents), its
    // entries name the copies too; a map of the target's own is left alone, since the target's
    // document ids may well be the same numbers as the source's. The number of documents copied.
    int CopyFolders(bool content, bool resources, tsProjectCommand* command = nullptr,
                    qbProjectUndoHelper* settingsStep = nullptr);

private:
    qbProject* m_target;
    std::unique_ptr<qbProject> m_source;
    // The private copy the source was opened from, removed on closing.
    wxString m_copyFolder;
    wxString m_error;
};
