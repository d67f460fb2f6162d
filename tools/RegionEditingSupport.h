#pragma once

// The region dialog for the fixed-layout page properties of the library below.
void InstallRegionEditingSupport();
void RemoveRegionEditingSupport();
