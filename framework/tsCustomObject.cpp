/*
 * Passes an object's requests to load, save, delete or look itself up on to the storage of the
 * context's project, through one shared helper.
 */
#include "framework/tsCustomObject.h"

#include "framework/tsProject.h"
#include "framework/tsProjectStorage.h"

wxIMPLEMENT_ABSTRACT_CLASS(tsCustomObject, wxObject);

namespace {

using StorageCall = bool (tsProjectStorage::*)(tsProject*, tsCustomObject*, const tsStorageContext&);

bool CallStorage(StorageCall call, tsCustomObject* object, tsStorageContext& context)
{
    tsProject* project = context.GetProject();
    if (!project)
        return false;
    tsProjectStorage* storage = project->GetStorage();
    // The storage methods used here share one signature, so a member pointer can select which to
    // call. If the method is virtual, the call through the pointer still reaches the concrete
    // storage's own version.
    return storage && (storage->*call)(project, object, context);
}

} // namespace

bool tsCustomObject::LoadFromStorage(tsStorageContext& context)
{
    return CallStorage(&tsProjectStorage::LoadCustomObject, this, context);
}

bool tsCustomObject::SaveToStorage(tsStorageContext& context)
{
    return CallStorage(&tsProjectStorage::SaveCustomObject, this, context);
}

bool tsCustomObject::DeleteFromStorage(tsStorageContext& context)
{
    return CallStorage(&tsProjectStorage::DeleteCustomObject, this, context);
}

bool tsCustomObject::ExistsInStorage(tsStorageContext& context)
{
    return CallStorage(&tsProjectStorage::CustomObjectExists, this, context);
}
