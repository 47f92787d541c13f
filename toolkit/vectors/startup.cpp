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
    register_type<realitem>(realitemnumber);
    register_load_only<collection>(collectionnumber);
    register_type<dynavec>(dynavecnumber);
    register_type<dynamat>(dynamatnumber);
}
