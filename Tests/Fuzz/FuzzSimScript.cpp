// The headless runner's script.
#include "FuzzSupport.h"
#include "td/TDSimScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<TDSimCommand> commands;
    std::string error;
    // The commands and the error text are discarded; only crashes and sanitizer reports count.
    TDSimScript::Parse(fuzz::Text(data, size), commands, error);
    return 0;
}
