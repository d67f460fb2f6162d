// Feeds arbitrary bytes to the reader of package XML. A tree it accepts is walked whole (content of
// the root, every attribute); a refusal must come with a message. Nothing may crash, assert, recurse
// per level or grow beyond the limits given here (run with -malloc_limit_mb).

#include "formats/SafeXmlDocument.h"
#include "fuzz/FuzzToolkit.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartToolkitForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SafeXmlDocument document;
    document.SetLimits(1000, 4 * 1024 * 1024, 100000);
    if (!document.Load(reinterpret_cast<const char*>(data), size, "fuzz.xml")) {
        if (!document.GetError().StartsWith("Sorry, ") || document.GetRoot())
            abort();
        return 0;
    }
    SafeXmlNode* root = document.GetRoot();
    if (!root || !root->IsElement())
        abort();
    root->GetContent();
    for (SafeXmlNode* child = root->GetFirstChild(); child; child = child->GetNext())
        for (const auto& attribute : child->GetAttributes())
            if (child->GetAttribute(attribute.first).empty() && !attribute.second.empty())
                abort();
    return 0;
}
