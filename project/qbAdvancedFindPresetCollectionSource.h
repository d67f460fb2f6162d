#pragma once

// The program's two preset collections: "Global", the user's own, kept by the application in the
// global presets file, and "Project", the open project's, stored with its data.

#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"

class qbProject;
class qbQuobeProjectData;

class qbAdvancedFindPresetCollectionSource : public wxRichTextAdvancedFindPresetCollectionSource
{
public:
    enum
    {
        BothCollections = 0,
        GlobalOnly = 1,
        ProjectOnly = 2
    };

    // Without project data the current project's collection is used.
    explicit qbAdvancedFindPresetCollectionSource(qbQuobeProjectData* projectData = nullptr,
                                                  int mode = BothCollections)
        : m_projectData(projectData), m_mode(mode)
    {
    }

    AdvancedFindPresetLibraryArray* GetCollection(int collection) const override;
    wxArrayString GetCollectionNames() const override;
    bool IsReadOnly(int collection) const override;
    wxRichTextStyleSheet* GetStyleSheet() const override;
    int NewLibrary(wxWindow* parent, int collection) override;
    bool DeleteLibrary(wxWindow* parent, int collection, int library) override;
    bool RenameLibrary(wxWindow* parent, int collection, int library) override;
    bool SaveCollection(int collection) override;
    bool SaveAll() override;

    // The application's global collection and the file it lives in; the application installs both
    // at start-up and clears them when it ends.
    static void SetGlobalCollection(AdvancedFindPresetLibraryArray* collection, const wxString& file);
    // False when the project's collection came in a part of its settings this version keeps whole
    // without reading it: a change would not be saved, so none is made.
    static bool CanStoreProjectCollection(const qbProject& project);
    // Loads the global file when it exists; a collection left without libraries gets an empty
    // "Default Presets". A damaged file gives a warning and the default collection, and is copied
    // aside first (its name and ".damaged"), since the next save of the global presets replaces it.
    static void LoadGlobalCollection(AdvancedFindPresetLibraryArray& collection, const wxString& file);

private:
    // "Project": marks the current project changed (a source with its own data leaves that to its
    // maker); "Global": writes the global presets file.
    void Store(const wxString& collectionName);
    qbProject* CurrentProject() const;

    qbQuobeProjectData* m_projectData;
    int m_mode;
};
