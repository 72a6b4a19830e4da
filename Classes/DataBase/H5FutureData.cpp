/*
 * Builds the one process-wide store on first call and never deletes it.
 */
#include "Classes/DataBase/H5FutureData.h"

H5FutureData* H5FutureData::getInstance()
{
    static H5FutureData* instance = new H5FutureData();
    return instance;
}
