#pragma once

// The small hand-written book the Epub writer tests build: three short XHTML sections, two
// pictures (one the cover), one obfuscated font, a style sheet, full metadata, a three-level
// navigation map and a page map.

#include "build/ebEpubGenerator.h"

#include <wx/string.h>

#include <string>
#include <vector>

namespace quobe::test {

// The seconds SOURCE_DATE_EPOCH is set to while a test book is built: 2026-12-17 08:00:00 UTC.
extern const char* const kTestBookEpoch;

// Sets SOURCE_DATE_EPOCH for the life of the object (or clears it with an empty value).
class ScopedBuildEpoch
{
public:
    explicit ScopedBuildEpoch(const char* seconds = kTestBookEpoch);
    ~ScopedBuildEpoch();
    ScopedBuildEpoch(const ScopedBuildEpoch&) = delete;
    ScopedBuildEpoch& operator=(const ScopedBuildEpoch&) = delete;

private:
    bool m_had = false;
    wxString m_previous;
};

// Writes the book's files under root/project and fills the generator for the version; the
// working folder is root/build and the book root/book.epub.
void PrepareTestBook(const wxString& root, int epubVersion, ebEpubGenerator& generator);

// The files of the working folder whose text the writer fixes, for the version.
std::vector<wxString> FixedTextFiles(int epubVersion);

// Empty when the XML file is well-formed (namespaces included), else expat's complaint.
std::string CheckXmlFile(const wxString& path);

// Runs EpubCheck on the book; the report goes into output. False when the validator is missing.
bool RunEpubCheck(const wxString& epubPath, int& exitCode, wxString& output);

} // namespace quobe::test
