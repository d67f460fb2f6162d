#pragma once

// The project file an including section names, opened for the build's refresh of included
// content the way Import from Project opens one: read-only, from a private copy, so that the other
// writer's file and folder are never touched.

#include "build/qbBookGeneration.h"

#include <memory>

// None when the file cannot be opened as a project.
std::unique_ptr<qbIncludedProject> OpenIncludedSourceProject(const wxString& path);
