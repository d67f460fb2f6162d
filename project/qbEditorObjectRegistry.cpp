/*
 * Fills a project's insertion list in three passes: editor commands, multi-purpose field kinds,
 * then HTML tags. The passes share one set of names and skip a name already in the list, so an
 * earlier entry wins over a later one and a repeated call adds no duplicates. The field and tag
 * passes read the toolkit's current registries and fall away when those are not set.
 */
#include "project/qbEditorObjectRegistry.h"

#include "framework/tsProject.h"
#include "project/ProjectAppServices.h"
#include "richtextutils/templates/wxRichTextMultiPurposeFieldTemplate.h"
#include "richtextutils/wxRichTextHTMLTagDescription.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

wxIMPLEMENT_DYNAMIC_CLASS(qbEditorObjectRegistry, wxRichTextEditorObjectRegistry);

namespace {

struct StandardObject
{
    const char* name;
    int commandId;
};

// The editor commands that insert an object, under the names the lists show.
const StandardObject kStandardObjects[] = {
    {"image", 7020},
    {"symbol", 7018},
    {"url", 7021},
    {"page link", 7022},
    {"bookmark", 7023},
    {"page break", 7024},
    {"non-breaking space", 7029},
    {"non-breaking hyphen", 7030},
    {"index entry", 7025},
    {"footnote", 7026},
    {"rule", 7027},
    {"media object", 7028},
    {"html object", 7032},
    {"text box", 7059},
    {"table", 7060},
    {"drawing", 4692},
    {"caption", 15607},
    {"code formatting", 4708},
    {"field", 4691},
};

// The key of the list among the project's client data.
const char kProjectObjectsKey = 0;

// Help texts are sentences, list entries are not: surrounding blanks and one final full stop go,
// so " Inserts a table. " becomes "Inserts a table".
wxString ListDescription(const wxString& text)
{
    wxString description = text;
    description.Trim(true).Trim(false);
    if (description.EndsWith("."))
        description.RemoveLast();
    return description;
}

} // namespace

qbEditorObjectRegistry& qbEditorObjectRegistry::ForProject(tsProject& project)
{
    tsProjectClientDataStore& store = project.GetClientDataStore();
    // The address of the key identifies the entry, not its value. The cast gives null for a
    // missing entry or one of another class, and a new list is then stored.
    if (auto* registry = wxDynamicCast(store.GetClientData(&kProjectObjectsKey), qbEditorObjectRegistry))
        return *registry;
    auto* registry = new qbEditorObjectRegistry;
    store.SetClientData(&kProjectObjectsKey, registry);
    return *registry;
}

void qbEditorObjectRegistry::AddStandardObjects()
{
    for (const StandardObject& standard : kStandardObjects) {
        if (FindItemIndex(standard.name) >= 0)
            continue;
        wxRichTextEditorObjectRegistryItem item;
        item.SetKind(wxRichTextEditorObjectRegistryItem::KindCommand);
        item.SetName(standard.name);
        item.SetCommandId(standard.commandId);
        item.SetDescription(ListDescription(qbProjectAppServices::Get().GetCommandHelp(standard.commandId)));
        AddItem(item);
    }
    const wxRichTextHTMLTagDescriptionRegistry* tags = wxRichTextHTMLTagDescriptionRegistry::GetCurrent();
    wxRichTextSpecialObjectTemplates* templates = wxRichTextSpecialObjectTemplates::GetCurrent();
    // The field kinds, under their labels in lower case, before the tags.
    for (size_t i = 0; templates && i < templates->GetCount(); ++i) {
        // Templates of other classes are not field kinds and are passed over.
        auto* kind = wxDynamicCast(templates->GetTemplate(i), wxRichTextMultiPurposeFieldTemplate);
        if (!kind)
            continue;
        wxString label, description;
        if (!kind->GetFieldNameAndDescription(kind->GetName(), label, description))
            label = kind->GetDisplayName();
        // A field labelled "Table" becomes "table" and is skipped, since an item of that name is
        // already listed by the first pass.
        const wxString name = label.Lower();
        if (name.empty() || FindItemIndex(name) >= 0)
            continue;
        wxRichTextEditorObjectRegistryItem item;
        item.SetKind(wxRichTextEditorObjectRegistryItem::KindField);
        item.SetName(name);
        // The item is listed under its label, so the template's own name is kept here to identify
        // the kind.
        item.SetTagName(kind->GetName());
        item.SetDescription(ListDescription(description));
        item.SetAttributes(kind->GetDefaultAttributes());
        AddItem(item);
    }
    if (tags && templates) {
        for (size_t i = 0; i < tags->GetCount(); ++i) {
            const wxRichTextHTMLTagDescription* tag = tags->GetDescription(i);
            if (tag->IsHidden() || FindItemIndex(tag->GetTag()) >= 0)
                continue;
            const wxRichTextSpecialObjectTemplate* objectTemplate =
                templates->FindTemplate(tag->GetTemplateName());
            // The default attributes come from the template, so a tag without one is left out.
            if (!objectTemplate)
                continue;
            wxRichTextEditorObjectRegistryItem item;
            item.SetKind(wxRichTextEditorObjectRegistryItem::KindTag);
            item.SetName(tag->GetTag());
            item.SetTagName(tag->GetTag());
            item.SetDescription(ListDescription(tag->GetDescription()));
            item.SetAttributes(objectTemplate->GetDefaultAttributes());
            AddItem(item);
        }
    }
    // One sort after all passes covers the new items and those that were there before.
    SortItems();
}
