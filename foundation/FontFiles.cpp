/*
 * Checks a font file by letting fontconfig query it, and turns a failed check into a translated
 * message for the user.
 */
#include "foundation/FontFiles.h"

#include <wx/filename.h>
#include <wx/intl.h>

// The first declares what the second uses.
#include <fontconfig/fontconfig.h>

#include <fontconfig/fcfreetype.h>

bool IsReadableFontFile(const wxString& path)
{
    if (path.empty() || !wxFileName::FileExists(path))
        return false;
    const wxCharBuffer name = path.fn_str();
    int faces = 0;
    // Index 0 asks for the first face only; the face count is required by the call but not used.
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(name.data()), 0, nullptr, &faces);
    if (!pattern)
        return false;
    FcChar8* family = nullptr;
    const bool named =
        FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch && family && family[0] != '\0';
    // The family string belongs to the pattern, so it must be tested before this.
    FcPatternDestroy(pattern);
    return named;
}

wxString FontFileRefusal(const wxString& path)
{
    if (IsReadableFontFile(path))
        return wxString();
    return wxString::Format(_("Sorry, %s is not a font file that can be read: it is damaged, empty or not a "
                              "font at all."),
                            path);
}
