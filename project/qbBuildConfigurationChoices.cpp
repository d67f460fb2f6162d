/*
 * Refills the choice lists of options whose entries depend on the project data and the
 * application's string tables. One method gathers names from the style sheets, cover designs and
 * tables, puts "(none)" in front where an option may be left unset, and hands each list to its
 * option by name. The style lists follow the sheet that "Style sheet" names at that moment, so
 * they are only current if the method runs again after that option changes.
 */
#include "project/qbBuildConfiguration.h"

#include "project/cdCoverDesign.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/tlProperties.h"
#include "richtextutils/wxStyleSheetDatabase.h"
#include "ui/wxStringTable.h"

#include <wx/richtext/richtextstyles.h>

namespace {

wxArrayString WithNone(const wxArrayString& names)
{
    wxArrayString choices;
    choices.Add("(none)");
    for (const wxString& name : names)
        choices.Add(name);
    return choices;
}

wxArrayString TableNames(const wxStringTables* tables)
{
    return tables ? tables->GetTableNames() : wxArrayString();
}

} // namespace

bool qbBuildConfiguration::UpdateOptionChoices(qbProject*, const qbQuobeProjectData& projectData)
{
    // An option name the schema lacks is skipped, so one missing option does not stop the others
    // from being filled.
    auto setChoices = [this](const char* option, const wxArrayString& choices) {
        if (tlProperty* found = FindOption(option))
            found->SetChoices(choices);
    };

    const wxStyleSheetDatabase& sheets = projectData.m_styleSheets;
    wxArrayString sheetNames;
    for (size_t i = 0; i < sheets.GetCount(); ++i)
        sheetNames.Add(sheets.GetSheet(i)->GetName());
    setChoices("Style sheet", sheetNames);

    wxArrayString designNames;
    for (size_t i = 0; i < projectData.m_coverDesigns.GetCount(); ++i)
        designNames.Add(projectData.m_coverDesigns.GetItem(i)->GetName());
    setChoices("Cover design", WithNone(designNames));

    const wxArrayString projectTables = WithNone(TableNames(&projectData.m_stringTables));
    setChoices("Project string table", projectTables);
    setChoices("Project hyphenation table", projectTables);
    // The application's tables may be absent; TableNames then gives an empty list and "(none)" is
    // the only choice left.
    const wxArrayString globalTables = WithNone(TableNames(qbProject::GetGlobalStringTables()));
    setChoices("Global string table", globalTables);
    setChoices("Global hyphenation table", globalTables);

    // Falls back from the sheet the option names to "Default Style Sheet", then to the first
    // sheet. With no sheet at all, the six style options below keep the choices they had.
    wxRichTextStyleSheet* sheet = FindOption("Style sheet") ? sheets.FindSheet(GetString("Style sheet")) : nullptr;
    if (!sheet)
        sheet = sheets.FindSheet("Default Style Sheet");
    if (!sheet && sheets.GetCount() > 0)
        sheet = sheets.GetSheet(0);
    if (sheet) {
        wxArrayString paragraphStyles;
        for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i)
            paragraphStyles.Add(sheet->GetParagraphStyle(i)->GetName());
        // Style names are offered in sorted order, unlike the sheet names above, which keep the
        // database's order.
        paragraphStyles.Sort();
        wxArrayString characterStyles;
        for (size_t i = 0; i < sheet->GetCharacterStyleCount(); ++i)
            characterStyles.Add(sheet->GetCharacterStyle(i)->GetName());
        characterStyles.Sort();
        for (const char* option : {"First paragraph style", "Normal paragraph style", "Chapter heading paragraph style",
                                   "Chapter separator style"})
            setChoices(option, paragraphStyles);
        setChoices("Comment style", characterStyles);
        setChoices("Comment content style", characterStyles);
    }

    // The preset libraries themselves do not exist yet: the fixed entries only.
    wxArrayString checking;
    for (const char* choice : {"(none)", "Global/*", "Project/*", "*"})
        checking.Add(choice);
    setChoices("Custom checking", checking);
    return true;
}
