#include "framework/tsCustomObject.h"

#include "framework/FrameworkLinks.h"

wxIMPLEMENT_ABSTRACT_CLASS(tsCustomObject, wxObject);

namespace {

using StorageCall = bool (*)(tsProjectStorage*, tsProject*, tsCustomObject*, tsStorageContext&);

bool CallStorage(StorageCall call, tsCustomObject* object, tsStorageContext& context)
{
    tsProject* project = tsStorageLink::GetContextProject(context);
    if (!project)
        return false;
    tsProjectStorage* storage = tsProjectLink::GetStorage(project);
    return storage && call(storage, project, object, context);
}

} // namespace

bool tsCustomObject::LoadFromStorage(tsStorageContext& context)
{
    return CallStorage(&tsStorageLink::LoadCustomObject, this, context);
}

bool tsCustomObject::SaveToStorage(tsStorageContext& context)
{
    return CallStorage(&tsStorageLink::SaveCustomObject, this, context);
}

bool tsCustomObject::DeleteFromStorage(tsStorageContext& context)
{
    return CallStorage(&tsStorageLink::DeleteCustomObject, this, context);
}

bool tsCustomObject::ExistsInStorage(tsStorageContext& context)
{
    return CallStorage(&tsStorageLink::CustomObjectExists, this, context);
}
