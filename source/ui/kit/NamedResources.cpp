#include "ui/kit/NamedResources.h"

#include <BinaryData.h>

#include <cstring>

const char* findNamedResource (const char* name, int& size)
{
    size = 0;

    if (name == nullptr || *name == 0)
        return nullptr;

    // The generated table selects by hash alone; confirm the name so that a colliding one
    // does not hand out another resource's bytes.
    int found = 0;
    const auto* data = BinaryData::getNamedResource (name, found);

    if (data == nullptr)
        return nullptr;

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        if (std::strcmp (BinaryData::namedResourceList[i], name) == 0)
        {
            size = found;
            return data;
        }
    }

    return nullptr;
}
