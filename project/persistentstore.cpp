/*
 * Supplies the store interface's constructor, which ignores its argument, and its destructor.
 */
#include "project/persistentstore.h"

CPersistentStore::CPersistentStore(CAppContext* app) {
    (void)app;
}

CPersistentStore::~CPersistentStore() = default;
