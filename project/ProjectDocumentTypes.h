#pragma once

// The project type of the program and the document kinds it is built from so far. The
// application registers them once, before the project manager is initialised (its root document
// takes its kind from here).

class tsProjectManager;

// Registers the "quobe-project" type (projects of class qbProject, files ".quobe") with the
// document kinds that exist: the root node above all projects, each project's root node and
// data root, and the folder kinds. Does nothing when the manager knows "quobe-project" already;
// false without a manager.
bool RegisterProjectDocumentTypes(tsProjectManager* manager);
