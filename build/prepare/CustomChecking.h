#pragma once

// The writer's custom checks, made ready once for a whole buffer: the presets of the libraries the
// selection names, compiled for matching. A compile reports their matches as build messages; the
// inspector lists them.

#include "project/qbAdvancedFindPresetCollectionSource.h"
#include "richtextutils/wxRichTextAdvancedFindPreset.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"

#include <deque>
#include <memory>
#include <vector>

class qbProject;

// A selected library as prepared for one buffer.
struct qbCheckingLibrary
{
    int collection = 0;
    wxString collectionName;
    wxString name;
    std::vector<std::unique_ptr<wxRichTextAdvancedFindPreset>> presets;
    const wxRichTextAdvancedFindPresetLibrary* library = nullptr;
};

class qbCustomChecking
{
public:
    // The libraries whose collection name, "/" and library name match the "|"-separated selection,
    // case aside; only their enabled presets are kept.
    qbCustomChecking(qbProject& project, const wxString& selection);

    bool IsEmpty() const { return m_libraries.empty(); }
    std::deque<qbCheckingLibrary>& GetLibraries() { return m_libraries; }

    // Whether an exception of any selected library accepts this match of the preset.
    bool IsException(const wxRichTextAdvancedFindPreset& preset, const wxString& displayText,
                     const wxString& matchText, const wxString& paragraphText) const;

private:
    qbAdvancedFindPresetCollectionSource m_source;
    std::deque<qbCheckingLibrary> m_libraries;
};
