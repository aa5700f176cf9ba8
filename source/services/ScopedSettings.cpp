/*
 * The lock member is set up before the snapshot, so the values are read and later written back
 * under one lock; the destructor hands on only the differences.
 */
#include "services/ScopedSettings.h"

#include "services/SettingsStore.h"

ScopedSettings::ScopedSettings()
    : copyLock (SettingsStore::getInstance().lockCopy()),
      opened (SettingsStore::getInstance().currentValues())
{
    values.getAllProperties() = opened;
}

ScopedSettings::~ScopedSettings()
{
    if (values.changed)
        SettingsStore::getInstance().change (SettingsChangeList::between (opened, values.getAllProperties()));
}
