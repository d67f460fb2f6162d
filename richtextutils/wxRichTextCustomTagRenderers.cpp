/*
 * Keeps a process-wide map from tag name to owned renderer; the pointers Find returns stay valid
 * until that tag is registered again or the map is cleared.
 */
#include "richtextutils/wxRichTextCustomTagRenderers.h"

#include <map>
#include <memory>

namespace {

std::map<wxString, std::unique_ptr<wxRichTextCustomTagRenderer>>& Renderers()
{
    // Built on the first call, so other static initialisers can already register.
    static std::map<wxString, std::unique_ptr<wxRichTextCustomTagRenderer>> renderers;
    return renderers;
}

} // namespace

void wxRichTextCustomTagRenderers::Register(const wxString& tag, wxRichTextCustomTagRenderer* renderer)
{
    if (renderer)
        Renderers()[tag].reset(renderer);
    else
        Renderers().erase(tag);
}

wxRichTextCustomTagRenderer* wxRichTextCustomTagRenderers::Find(const wxString& tag)
{
    auto found = Renderers().find(tag);
    return found == Renderers().end() ? nullptr : found->second.get();
}

void wxRichTextCustomTagRenderers::Clear()
{
    Renderers().clear();
}
