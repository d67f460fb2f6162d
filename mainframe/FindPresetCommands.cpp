#include "mainframe/FindPresetCommands.h"

#include "project/qbAdvancedFindPresetCollectionSource.h"
#include "richtextutils/wxRichTextAdvancedFindPresetManagerDialog.h"
#include "richtextutils/wxRichTextAdvancedFindPresetManagerPanel.h"

void EditFindPresetLibraries(wxWindow* parent)
{
    qbAdvancedFindPresetCollectionSource source;
    wxRichTextAdvancedFindPresetManagerDialog dialog;
    dialog.SetSource(&source);
    dialog.Create(parent);
    dialog.ShowModal();
    if (dialog.GetPanel()->IsModified())
        source.SaveAll();
}
