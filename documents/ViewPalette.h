#pragma once

// A palette of the main window that works on one document view at a time: the editor palette on
// the active text view, the layout palette on a fixed-layout page, the storyboard palette on a
// storyboard. The frame keeps each palette on the current document's view at idle; a view that
// closes or goes away lets go of every palette attached to it, so that no palette keeps a view
// that no longer exists.

class tsView;

class qbViewPalette
{
public:
    qbViewPalette();
    virtual ~qbViewPalette();
    qbViewPalette(const qbViewPalette&) = delete;
    qbViewPalette& operator=(const qbViewPalette&) = delete;

    // Attaching another view replaces the first without a detach; null lets go of any view.
    virtual bool SetView(tsView* view) = 0;
    // Only the attached view is detached; any other view leaves the palette as it is.
    virtual bool DetachView(tsView* view) = 0;
    virtual tsView* GetView() const = 0;

    // Every palette attached to the view detaches it. Views call this as they close.
    static void ViewClosing(tsView* view);
    // The main window's editor palette, which a text view takes over when it is activated; none
    // until the main window has one, and none again once it goes.
    static qbViewPalette* GetEditorPalette();
    static void SetEditorPalette(qbViewPalette* palette);
};
