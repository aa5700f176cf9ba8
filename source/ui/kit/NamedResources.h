#pragma once

/** The resources compiled into the deliverables, by name: "JetBrainsMonoRegular_ttf",
    "JetBrainsMonoBold_ttf", "JetBrainsMonoLight_ttf", "README_md" and "logoicon_svg".

    Returns the bytes and sets size, or returns nullptr and sets size to 0 for an empty, null
    or unknown name. A name that only shares its hash with a resource finds nothing.
*/
const char* findNamedResource (const char* name, int& size);
