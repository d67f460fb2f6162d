/*
 * Keeps one table of function pointers for the whole process and forwards each call through it.
 * SetServices fills the table, and the other functions look up their own entry at the moment of
 * the call, so a later SetServices takes effect at once. An entry that is null gives a fixed
 * answer instead of a call.
 */
#include "project/ProjectUndoLinks.h"

namespace qbProjectUndoLink {

namespace {

Services& Current()
{
    // Built on first use with every pointer null, so the order in which other statics are
    // initialised does not matter.
    static Services services;
    return services;
}

} // namespace

void SetServices(const Services& services)
{
    // The whole struct is copied, so an entry left null in the new table drops the earlier one.
    Current() = services;
}

bool UnlimitedPropertiesUndo()
{
    return Current().unlimitedPropertiesUndo ? Current().unlimitedPropertiesUndo() : true;
}

bool AdvancedUndo()
{
    return Current().advancedUndo ? Current().advancedUndo() : true;
}

wxString GetCommandKeyText(int commandId)
{
    return Current().getCommandKeyText ? Current().getCommandKeyText(commandId) : wxString();
}

wxObject* CloneSectionProperties(tsDocument* document)
{
    // The && binds before the conditional, so a null document gives null without reaching the
    // callback.
    return document && Current().cloneSectionProperties ? Current().cloneSectionProperties(document)
                                                        : nullptr;
}

bool SectionPropertiesEqual(const wxObject& first, const wxObject& second)
{
    return Current().sectionPropertiesEqual && Current().sectionPropertiesEqual(first, second);
}

void RestoreSectionProperties(tsDocument* document, int kind, const wxObject& properties)
{
    if (document && Current().restoreSectionProperties)
        Current().restoreSectionProperties(document, kind, properties);
}

void ResetInspector(tsProject* project)
{
    if (Current().resetInspector)
        Current().resetInspector(project);
}

void RefreshEditorPalette(tsProject* project)
{
    if (Current().refreshEditorPalette)
        Current().refreshEditorPalette(project);
}

void ShowBookFiles(tsProject* project, int mode)
{
    if (Current().showBookFiles)
        Current().showBookFiles(project, mode);
}

int GetBookFilesConfigurationCount()
{
    return Current().getBookFilesConfigurationCount ? Current().getBookFilesConfigurationCount() : 0;
}

void SelectBookFilesConfiguration(int index)
{
    if (Current().selectBookFilesConfiguration)
        Current().selectBookFilesConfiguration(index);
}

void RefreshFindPresets(tsProject* project)
{
    if (Current().refreshFindPresets)
        Current().refreshFindPresets(project);
}

} // namespace qbProjectUndoLink
