/*
 * Switches a window's GTK scrollbars from overlay to permanent ones and tells which kind it has.
 * Both functions get the native widget through one shared table of toolkit functions, filled on
 * first use; in a build for another toolkit they simply answer false.
 */
#include "foundation/StillScrollbars.h"

#include <wx/window.h>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace {

#ifdef __WXGTK__
// The toolkit's headers are not part of the build: the few functions are looked up in the running
// toolkit, which has them from GTK 3.16 on.
struct NativeScrolledWindow
{
    // These pointers must match the C signatures: a type id is an unsigned long here and a
    // gboolean an int. A function that dlsym does not find stays null.
    unsigned long (*type)() = nullptr;
    int (*isA)(void*, unsigned long) = nullptr;
    void (*setOverlay)(void*, int) = nullptr;
    int (*getOverlay)(void*) = nullptr;

    NativeScrolledWindow()
    {
        type = reinterpret_cast<unsigned long (*)()>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_type"));
        isA = reinterpret_cast<int (*)(void*, unsigned long)>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
        setOverlay = reinterpret_cast<void (*)(void*, int)>(
            dlsym(RTLD_DEFAULT, "gtk_scrolled_window_set_overlay_scrolling"));
        getOverlay =
            reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_overlay_scrolling"));
    }

    // The window's native scrolled window, or null.
    void* Of(wxWindow* window) const
    {
        void* widget = window ? static_cast<void*>(window->GetHandle()) : nullptr;
        // The pointers are tested before isA and type are called. Demanding all four lets callers
        // use setOverlay and getOverlay without a test of their own.
        if (!widget || !type || !isA || !setOverlay || !getOverlay || !isA(widget, type()))
            return nullptr;
        return widget;
    }
};

const NativeScrolledWindow& Native()
{
    static const NativeScrolledWindow native;
    return native;
}
#endif

} // namespace

bool UseStillScrollbars(wxWindow* window)
{
#ifdef __WXGTK__
    void* scrolled = Native().Of(window);
    if (!scrolled)
        return false;
    Native().setOverlay(scrolled, 0);
    return true;
#else
    (void)window;
    return false;
#endif
}

bool HasOverlayScrollbars(wxWindow* window)
{
#ifdef __WXGTK__
    void* scrolled = Native().Of(window);
    return scrolled && Native().getOverlay(scrolled) != 0;
#else
    (void)window;
    return false;
#endif
}
