// Part of every GUI test program that links the framework: a document's save prompt is a modal
// dialog, and a test that reaches it unawares would wait for a click that never comes. The guard
// answers in its place and fails the test; tests of the prompt install their own answer.
#include "framework/tsSaveDocumentDialog.h"

#include <gtest/gtest.h>

namespace {

int FailUnexpectedPrompt(wxWindow*, const tsDocument* document, bool& alwaysSave)
{
    ADD_FAILURE() << "a document's save prompt was reached for \""
                  << (document ? document->GetTitle().utf8_string() : std::string()) << "\": save with "
                  << "tsSAVE_NO_PROMPT or answer the prompt in the test";
    alwaysSave = false;
    return wxID_SAVE;
}

class PromptGuard : public testing::Environment
{
public:
    void SetUp() override { tsSaveDocumentDialog::SetAskFunction(&FailUnexpectedPrompt); }
    void TearDown() override { tsSaveDocumentDialog::SetAskFunction(nullptr); }
};

[[maybe_unused]] testing::Environment* const g_promptGuard =
    testing::AddGlobalTestEnvironment(new PromptGuard);

} // namespace
