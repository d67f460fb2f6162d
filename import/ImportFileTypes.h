#pragma once

// The files the import commands offer and how each is handled, by its extension.

#include <wx/arrstr.h>
#include <wx/string.h>

// The file chooser's wildcard: one entry per kind, "All Files" last; `count` receives the number of
// entries and `extensions`, when given, the importable extensions.
wxString GetImportFileFilter(int& count, bool withoutImages, wxArrayString* extensions = nullptr);

enum class qbImportKind
{
    Text,
    HTML,
    HTMLHelp,
    WordProcessor,
    Ebook,
    Image,
    Unknown
};

// By the extension alone, in any case ("BOOK.EPUB" is an Epub).
qbImportKind GetImportKind(const wxString& path);
