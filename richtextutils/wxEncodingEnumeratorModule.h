#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/module.h>

// The character sets a compiled help book's contents files can use, the languages with their codes
// and Windows language identifiers, and the toolkit's supported text encodings, for the choices
// that store them and the book writers that turn them back into names. The two tables are
// process-wide and empty until InitEncodingTables runs (the module does so at start-up); lookups
// that find nothing answer -1 or an empty string.
class wxEncodingEnumeratorModule : public wxModule
{
public:
    bool OnInit() override;
    void OnExit() override;

    // Builds both tables once; later calls change nothing.
    static void InitEncodingTables();

    static int GetCharsetCount();
    static wxArrayString GetCharsetDescriptions();
    static wxArrayInt GetCharsetValues();
    static wxString GetCharsetDescription(int index);
    static int GetCharsetValue(int index);
    static int GetCharsetIndexByDescription(const wxString& description);
    // The value 0 stands for both "UTF-8" and "ANSI": the first row, "UTF-8", is the one found.
    static int GetCharsetIndexByValue(int value);
    static wxString GetCharsetEncodingName(int value);
    // The value of the "UTF-8" row.
    static int GetDefaultCharset() { return 0; }
    // The first entry of the character-set table, for settings made before the tables exist.
    static int GetDefaultEncodingIndex() { return 0; }

    static int GetLanguageCount();
    static wxArrayString GetLanguageNames();
    static wxArrayString GetLanguageCodes();
    static wxArrayInt GetLanguageIds();
    static wxString GetLanguageName(int index);
    static wxString GetLanguageCode(int index);
    static int GetLanguageId(int index);
    static int GetLanguageIndexByName(const wxString& name);
    static int GetLanguageIndexById(int id);
    // The Windows language identifier of English (United Kingdom).
    static int GetDefaultLanguageId() { return 2057; }

    static int GetSupportedEncodingCount();
    static wxArrayString GetEncodingDescriptions();
    static wxArrayString GetEncodingNames();
    static wxString GetEncodingNameByIndex(int index);
    static wxString GetEncodingDescriptionByIndex(int index);
    // The position of the named encoding among the supported ones ("default": the toolkit's default
    // encoding); 0 when it is not among them.
    static int GetEncodingIndex(const wxString& name);
    static wxString GetEncodingDescriptionFromName(const wxString& name);
    static wxString GetEncodingNameFromDescription(const wxString& description);

private:
    wxDECLARE_DYNAMIC_CLASS(wxEncodingEnumeratorModule);
};
