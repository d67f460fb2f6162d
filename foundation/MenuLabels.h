#pragma once

// Menu labels whose text and accelerator are translated apart, or whose accelerator is dropped
// when a translation lacks it.

#include <wx/string.h>

// The text, then a tab and the key when the key is not empty. The alternative key is accepted for
// the callers that pass one and is not used.
wxString MakeMenuLabel(const wxString& text, const wxString& key,
                       const wxString& alternativeKey = wxString());

// The translation of the label with its key; when that has no translation of its own and the
// interface speaks a language other than English, the translation of the label without the key,
// so that the item does not show a key the translator never saw.
wxString GetTranslatedMenuLabel(const wxString& labelWithKey, const wxString& labelWithoutKey);
