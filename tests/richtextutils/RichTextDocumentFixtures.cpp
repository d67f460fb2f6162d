#include "RichTextDocumentFixtures.h"

namespace quobe::test {

wxIMPLEMENT_DYNAMIC_CLASS(StoredRichTextDocument, tsRichTextDocument);

namespace {

FakeRichTextViews* g_views = nullptr;

} // namespace

FakeRichTextViews::FakeRichTextViews()
{
    g_views = this;
    tsRichTextLink::Functions functions;
    functions.isRichTextView = [](tsView* view) { return g_views && g_views->m_editors.count(view) > 0; };
    functions.getEditorBuffer = [](tsView* view) -> wxRichTextBuffer* {
        const auto found = g_views->m_editors.find(view);
        return found == g_views->m_editors.end() ? nullptr : found->second;
    };
    functions.applyStyleSheet = [](tsView* view, wxRichTextStyleSheet* sheet) {
        g_views->m_applied.emplace_back(view, sheet);
    };
    functions.mergeAutomaticStyles = [](tsView* view, wxRichTextStyleSheet* sheet) {
        g_views->m_merged.emplace_back(view, sheet);
        return true;
    };
    tsRichTextLink::SetFunctions(functions);
}

FakeRichTextViews::~FakeRichTextViews()
{
    tsRichTextLink::SetFunctions(tsRichTextLink::Functions());
    g_views = nullptr;
}

} // namespace quobe::test
