// gemhold_sheet OUT.png IN.png...: stacks the pipeline's review sheets into one contact sheet.

#include "ContactSheet.h"

#include <cairo.h>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: gemhold_sheet <out png> <sheet png>...\n";
        return 2;
    }
    const bool ok = art::StackSheets(std::vector<std::string>(argv + 2, argv + argc), argv[1]);
    cairo_debug_reset_static_data(); // release cairo's caches so leak checks see only our own memory
    return ok ? 0 : 1;
}
