/*
 * Resets the unit's error code, then registers each vector type under its stream number;
 * collection is registered for reading only.
 */
#include "vectors/startup.hpp"

#include "stream/registry.hpp"
#include "stream/typenumbers.hpp"
#include "vectors/collection.hpp"
#include "vectors/dynamat.hpp"
#include "vectors/dynavec.hpp"
#include "vectors/realitem.hpp"
#include "vectors/vecerror.hpp"

void init_vectors()
{
    vecerror = 0;
    register_type<realitem>(realitem_number);
    register_load_only<collection>(collection_number);
    register_type<dynavec>(dynavec_number);
    register_type<dynamat>(dynamat_number);
}
