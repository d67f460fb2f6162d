/*
 * Serves preset collections from two in-memory arrays, which a test can fill and inspect directly
 * because they are public. The flag given at construction decides whether the second one is
 * offered, and lookup and names both follow it. Saving reports success without writing anything,
 * while creating, deleting and renaming libraries report that nothing was done.
 */
#pragma once

// A preset source over collections the test owns: "Global", and "Project" when asked for, both
// writable, with no style sheet and no prompts.

#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"

namespace quobe::test {

class FindPresetTestSource : public wxRichTextAdvancedFindPresetCollectionSource
{
public:
    explicit FindPresetTestSource(bool withProject = false) : m_withProject(withProject) {}

    AdvancedFindPresetLibraryArray* GetCollection(int collection) const override
    {
        auto* self = const_cast<FindPresetTestSource*>(this);
        if (collection == 0)
            return &self->m_global;
        // Indexes match the order of GetCollectionNames: without the project, 1 gives null and
        // just one name is listed.
        return collection == 1 && m_withProject ? &self->m_project : nullptr;
    }
    wxArrayString GetCollectionNames() const override
    {
        wxArrayString names;
        names.Add("Global");
        if (m_withProject)
            names.Add("Project");
        return names;
    }
    bool IsReadOnly(int) const override { return false; }
    wxRichTextStyleSheet* GetStyleSheet() const override { return nullptr; }
    int NewLibrary(wxWindow*, int) override { return -1; }
    bool DeleteLibrary(wxWindow*, int, int) override { return false; }
    bool RenameLibrary(wxWindow*, int, int) override { return false; }
    bool SaveCollection(int) override { return true; }
    bool SaveAll() override { return true; }

    AdvancedFindPresetLibraryArray m_global;
    AdvancedFindPresetLibraryArray m_project;

private:
    bool m_withProject;
};

} // namespace quobe::test
