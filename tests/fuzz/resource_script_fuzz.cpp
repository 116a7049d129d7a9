// Fuzz target of the resource-script reader: any text either reads as dialogs or is refused with the
// line to blame. What reads holds dialogs of distinct ids whose places and sizes fit the 16 bits of a
// dialog template, sizes not negative.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_driver.h"
#include "ui/dialog_template.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "%s:\n%s\n", what, text.c_str());
    std::abort();
}

bool fits(int x, int y, int cx, int cy)
{
    const auto unit = [](int v, int lowest) { return v >= lowest && v <= 32767; };
    return unit(x, -32768) && unit(y, -32768) && unit(cx, 0) && unit(cy, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<OzkResourceScript> script = ozkReadResourceScript(text, error);
    if (!script) {
        if (error.rfind("line ", 0) != 0)
            fail("refused without its line", error);
        return 0;
    }
    for (const OzkDialogTemplate& d : script->dialogs) {
        if (script->findDialog(d.id) != &d)
            fail("two dialogs share an id", text);
        if (!fits(d.x, d.y, d.cx, d.cy))
            fail("a dialog's place or size does not fit a template", text);
        for (const OzkDialogItemTemplate& item : d.items)
            if (!fits(item.x, item.y, item.cx, item.cy))
                fail("a control's place or size does not fit a template", text);
    }
    return 0;
}

// A seed is a script the host reads: it must read.
bool ozkFuzzCheckSeed(const std::string& bytes, const std::string& name)
{
    std::string error;
    if (ozkReadResourceScript(bytes, error))
        return true;
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    return false;
}
