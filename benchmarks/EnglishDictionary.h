#pragma once

// The system's English dictionary for the benchmarks that check spelling (the engine stays not ready
// without it), with a personal word list of its own in a temporary file the caller removes.

#include "documents/qbMySpellInterface.h"

#include <wx/filename.h>

namespace quobe::bench {

inline void UseEnglishDictionary(qbMySpellInterface& engine)
{
    const wxString dictionary = wxT("/usr/share/hunspell/en_US.dic");
    if (wxFileName::FileExists(dictionary)) {
        SpellCheckOption affix(wxT("affix-file"), wxT(""), wxT("/usr/share/hunspell/en_US.aff"),
                               SpellCheckOption::KindText);
        SpellCheckOption words(wxT("dict-file"), wxT(""), dictionary, SpellCheckOption::KindText);
        engine.BeginOptionBatch();
        engine.ApplyOption(affix);
        engine.ApplyOption(words);
        engine.EndOptionBatch();
    }
    engine.GetPersonalWordList().SetFileName(wxFileName::CreateTempFileName(wxT("quobe-bench-words")));
}

} // namespace quobe::bench
