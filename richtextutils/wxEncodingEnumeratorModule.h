#pragma once

// The encoding and language tables' defaults, for settings that start from them before the tables
// themselves are built.
class wxEncodingEnumeratorModule
{
public:
    // The first entry of the encoding table: the default encoding.
    static int GetDefaultEncodingIndex() { return 0; }
    // The Windows language identifier of English (United Kingdom).
    static int GetDefaultLanguageId() { return 2057; }
};
