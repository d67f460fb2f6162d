/*
 * Turns a selection of checking libraries into presets ready for searching, and tells whether a
 * found match is excused. The constructor copies the enabled presets of each matching library and
 * prepares the copies, so the project's own presets stay unchanged. IsException reads the
 * exceptions from the original libraries through the stored pointers, so those libraries must stay
 * alive while this object is used.
 */
#include "build/prepare/CustomChecking.h"

#include "foundation/wxStringMatch.h"
#include "project/qbProject.h"

qbCustomChecking::qbCustomChecking(qbProject& project, const wxString& selection)
    : m_source(&project.GetProjectData())
{
    const wxStringMatch selected(selection.Lower(), "|");
    for (int c = 0; c < m_source.GetCollectionCount(); ++c) {
        const AdvancedFindPresetLibraryArray* libraries = m_source.GetCollection(c);
        if (!libraries)
            continue;
        const wxString collectionName = m_source.GetCollectionName(c);
        for (const auto& library : *libraries) {
            if (!selected.Matches((collectionName + "/" + library->GetName()).Lower()))
                continue;
            qbCheckingLibrary& prepared = m_libraries.emplace_back();
            prepared.collection = c;
            prepared.collectionName = collectionName;
            prepared.name = library->GetName();
            prepared.library = library.get();
            for (const auto& preset : library->GetPresets())
                if (preset->GetEnabled())
                    prepared.presets.push_back(std::make_unique<wxRichTextAdvancedFindPreset>(*preset));
            UpdatePresetFlagsQuietly(prepared.presets, false);
        }
    }
}

bool qbCustomChecking::IsException(const wxRichTextAdvancedFindPreset& preset, const wxString& displayText,
                 const wxString& matchText, const wxString& paragraphText) const
{
    for (const qbCheckingLibrary& library : m_libraries) {
        for (const auto& exception : library.library->GetExceptions()) {
            // An exception may name the preset by its own name or by the text shown for it.
            if (exception->m_presetName != preset.GetName() && exception->m_presetName != displayText)
                continue;
            const wxString& compared = exception->m_wholeParagraph ? paragraphText : matchText;
            // The whole text must be equal: with case ignored, "Colour" accepts "colour" but not
            // "colours".
            if (exception->m_matchCase ? compared == exception->m_text
                                       : compared.CmpNoCase(exception->m_text) == 0)
                return true;
        }
    }
    return false;
}
