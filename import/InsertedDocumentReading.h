#pragma once

// The editor's Insert Text File command reads documents with the import's readers.
void InstallInsertedDocumentReading();
void RemoveInsertedDocumentReading();
