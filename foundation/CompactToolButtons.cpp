#include "foundation/CompactToolButtons.h"

#include <wx/window.h>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace {

#ifdef __WXGTK__
// The toolkit's headers are not part of the build: the few functions are looked up in the running
// toolkit. The style is the display's, installed once, and reaches only toolbars that carry its name.
constexpr const char* kToolBarName = "compact-tool-buttons";
constexpr const char* kStyle = "#compact-tool-buttons button { padding: 1px; min-width: 0; }\n"
                               "#compact-tool-buttons separator { margin-left: 1px; margin-right: 1px; }";
constexpr unsigned kApplicationPriority = 600;

struct NativeStyle
{
    void (*setName)(void*, const char*) = nullptr;
    void* (*newProvider)() = nullptr;
    int (*loadProvider)(void*, const char*, long, void**) = nullptr;
    void* (*defaultScreen)() = nullptr;
    void (*addProvider)(void*, void*, unsigned) = nullptr;
    bool installed = false;

    NativeStyle()
    {
        setName = reinterpret_cast<void (*)(void*, const char*)>(dlsym(RTLD_DEFAULT, "gtk_widget_set_name"));
        newProvider = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "gtk_css_provider_new"));
        loadProvider = reinterpret_cast<int (*)(void*, const char*, long, void**)>(
            dlsym(RTLD_DEFAULT, "gtk_css_provider_load_from_data"));
        defaultScreen = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "gdk_screen_get_default"));
        addProvider = reinterpret_cast<void (*)(void*, void*, unsigned)>(
            dlsym(RTLD_DEFAULT, "gtk_style_context_add_provider_for_screen"));
        if (!setName || !newProvider || !loadProvider || !defaultScreen || !addProvider)
            return;
        void* screen = defaultScreen();
        void* provider = screen ? newProvider() : nullptr;
        if (!provider || !loadProvider(provider, kStyle, -1, nullptr))
            return;
        // The screen keeps the provider for the program's length.
        addProvider(screen, provider, kApplicationPriority);
        installed = true;
    }
};

const NativeStyle& Native()
{
    static const NativeStyle native;
    return native;
}
#endif

} // namespace

bool UseCompactToolButtons(wxWindow* toolBar)
{
#ifdef __WXGTK__
    void* widget = toolBar ? static_cast<void*>(toolBar->GetHandle()) : nullptr;
    if (!widget || !Native().installed)
        return false;
    Native().setName(widget, kToolBarName);
    return true;
#else
    (void)toolBar;
    return false;
#endif
}
