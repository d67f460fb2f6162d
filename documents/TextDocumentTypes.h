#pragma once

class tsProjectManager;

// Adds the rich-text and book-section document kinds to the "quobe-project" project type, which
// must be registered first. Answers false when it is not; registering twice adds nothing.
bool RegisterTextDocumentTypes(tsProjectManager* manager);
